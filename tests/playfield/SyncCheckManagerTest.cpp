// The sync check manager: a run recorded and checked against itself, one
// different value raising the flag for good, the leading marker, the file's
// byte order, and the two mends: no file means values are ignored, and a
// value past the end of the file is a mismatch.

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "foundation/File.h"
#include "playfield/SyncCheckManager.h"

namespace {

const std::string kPath = std::string(BRIX_TEST_HOME) + "/sync-check-" + std::to_string(getpid()) + ".bin";

void CheckSequence(float f, unsigned int u, int i) {
    CheckSyncFunc<float>(f);
    CheckSyncFunc<unsigned int>(u);
    CheckSyncFunc<int>(i);
}

struct SyncCheckManagerTest : testing::Test {
    void Record() {
        CFile file;
        ASSERT_TRUE(file.Open(kPath.c_str(), kFileCreate | kFileWrite | kFileNativePath));
        SyncCheckManager.WriteToFile(&file);
        CheckSequence(0.5f, 7u, -3);
        CheckSequence(1.25f, 0xFFFFFFFFu, 40000);
        file.Close();
        SyncCheckManager.WriteToFile(nullptr);
    }
    void TearDown() override { SyncCheckManager.WriteToFile(nullptr); }
};

} // namespace

TEST_F(SyncCheckManagerTest, TheManagerIsTheSinkAndStartsRecordingWithoutAFile) {
    EXPECT_EQ(CSyncCheckSink::Get(), &SyncCheckManager);
    CSyncCheckManager fresh;                            // installs itself, as the global one did
    EXPECT_TRUE(fresh.GetRecording());
    EXPECT_EQ(fresh.GetFile(), nullptr);
    EXPECT_FALSE(fresh.GetMismatch());
    CheckSequence(1.0f, 2u, 3);                         // no file: ignored
    EXPECT_FALSE(fresh.GetMismatch());
    CSyncCheckSink::Install(&SyncCheckManager);
}

TEST_F(SyncCheckManagerTest, ARunCheckedAgainstItsOwnRecordingMatches) {
    Record();
    const unsigned char expected[] = { 1, 0, 0, 0, 0, 0, 0, 0x3F, 7, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF };
    unsigned char bytes[16] = {};
    {
        CFile written;                                  // a 1, then 0.5f, 7 and -3, little-endian
        ASSERT_TRUE(written.Open(kPath.c_str(), kFileRead | kFileNativePath));
        EXPECT_EQ(written.GetLength(), 28u);
        ASSERT_EQ(written.Read(bytes, sizeof bytes), 16u);
    }
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 16), std::string(reinterpret_cast<const char*>(expected), 16));

    CFile file;
    ASSERT_TRUE(file.Open(kPath.c_str(), kFileRead | kFileNativePath));
    SyncCheckManager.ReadFromFile(&file);
    EXPECT_FALSE(SyncCheckManager.GetRecording());
    CheckSequence(0.5f, 7u, -3);
    CheckSequence(1.25f, 0xFFFFFFFFu, 40000);
    EXPECT_FALSE(SyncCheckManager.GetMismatch());
}

TEST_F(SyncCheckManagerTest, OneDifferentValueRaisesTheFlagForGood) {
    const struct { float f; unsigned int u; int i; } firsts[] = {
        { 0.5000001f, 7u, -3 }, { 0.5f, 8u, -3 }, { 0.5f, 7u, 3 },
    };
    Record();
    for (const auto& first : firsts) {
        CFile file;
        ASSERT_TRUE(file.Open(kPath.c_str(), kFileRead | kFileNativePath));
        SyncCheckManager.ReadFromFile(&file);
        CheckSequence(first.f, first.u, first.i);
        EXPECT_TRUE(SyncCheckManager.GetMismatch());
        CheckSequence(1.25f, 0xFFFFFFFFu, 40000);       // equal values do not clear it
        EXPECT_TRUE(SyncCheckManager.GetMismatch());
    }
}

TEST_F(SyncCheckManagerTest, AFileWithoutTheLeadingOneMismatchesAtOnce) {
    const unsigned char two[] = { 2, 0, 0, 0 };
    {
        CFile written;
        ASSERT_TRUE(written.Open(kPath.c_str(), kFileCreate | kFileWrite | kFileNativePath));
        written.Write(two, sizeof two);
    }
    CFile file;
    ASSERT_TRUE(file.Open(kPath.c_str(), kFileRead | kFileNativePath));
    SyncCheckManager.ReadFromFile(&file);
    EXPECT_TRUE(SyncCheckManager.GetMismatch());
}

TEST_F(SyncCheckManagerTest, AValuePastTheEndOfTheFileIsAMismatch) {
    Record();
    CFile file;
    ASSERT_TRUE(file.Open(kPath.c_str(), kFileRead | kFileNativePath));
    SyncCheckManager.ReadFromFile(&file);
    CheckSequence(0.5f, 7u, -3);
    CheckSequence(1.25f, 0xFFFFFFFFu, 40000);
    EXPECT_FALSE(SyncCheckManager.GetMismatch());
    CheckSyncFunc<unsigned int>(0u);                    // the file holds nothing more
    EXPECT_TRUE(SyncCheckManager.GetMismatch());
}
