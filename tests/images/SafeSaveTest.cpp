// The savers of object files, frames and the image cache never leave a damaged
// file: not when the program is killed in the middle of a save, not when the
// disk is full. A read-only uncompressed TGA still loads.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/File.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "images/ImageFileHandler.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"
#include "objects/StringProperty.h"
#include "tests/foundation/ChildProcess.h"
#include "tests/foundation/TempFolder.h"
#include "tests/images/ImageBytes.h"

using namespace ImageBytes;

// A saved record: one long text, so that a save takes long enough to be hit.
class CTestSavedRecord : public CObject {
    DECLARE_CLASS_INFO(CTestSavedRecord)
public:
    // InitProperties in the constructor pairs with FreeProperties in the destructor.
    CTestSavedRecord()              { InitProperties(); }
    ~CTestSavedRecord() override    { FreeProperties(); }

    // The one long text whose bytes make up the object file.
    CJString        m_Text;
};

DEFINE_CLASS_INFO(CTestSavedRecord, CObject, 1.0f, false)
void CTestSavedRecord::AddProperties() {
    // Registers m_Text as the record's editable text property, located by its offset and size
    // within the object.
    AddProperty2(new CJStringProperty("Text", offsetof(CTestSavedRecord, m_Text), sizeof(CJString), (CJString*)nullptr,
                                      CProperty::kEditable, "", nullptr), __FILE__, __LINE__);
}

namespace {

// Relative paths, resolved inside the test's temporary folder.
const char kObjectFile[] = "Rounds/Record.txt";
const char kFrameFile[] = "Frames/Picture.frm";
const char kCacheFolder[] = "Pictures";
const char kCacheName[] = "Picture";

// Version v of everything saved: different bytes, and pixels that do not compress away.
struct CVersion {
    CTestSavedRecord    m_Record;
    CFrame              m_Frame;

    // Both the text and the pixels depend on v, so two versions differ in every file.
    explicit CVersion(uint32_t v) {
        std::string text;
        for (int i = 0; i < 1500; ++i)
            text += char('a' + (i * 7 + v) % 26);
        m_Record.m_Text = text.c_str();
        m_Frame.Initialize(32, 32, 32);
        // A linear congruential generator seeded from v gives noisy bytes that do not shrink under
        // compression.
        uint32_t state = 12345 + v * 777;
        for (uint32_t i = 0; i < 32u * 32u * 4u; ++i) {
            state = state * 1103515245u + 12345u;
            m_Frame.GetBuffer()[i] = uint8_t(state >> 16);
        }
    }

    // The three saves; false when any failed.
    bool Save() {
        // Each result is stored before combining, so all three saves run even when an earlier one
        // fails.
        const bool object = m_Record.WriteAscii(kObjectFile, 0);
        const bool frame = m_Frame.Save(kFrameFile, 0) != 0;
        const bool cache = m_Frame.SaveCompressed(kCacheFolder, kCacheName, 100, true);
        return object && frame && cache;
    }
};

// The cache file's path, as CFrame derives it from folder and name.
std::string CachePath() {
    CJString path;
    CFrame::GetCompressedPathAndName(&path, kCacheFolder, kCacheName);
    return path.GetCharPtr();
}

// Counts files ending in .saving anywhere under the current folder; names are appended
// space-separated for a failure message.
int CountTemporaries(std::string* names = nullptr) {
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
        if (entry.path().extension() == ".saving") {
            ++count;
            if (names)
                *names += entry.path().string() + " ";
        }
    return count;
}

} // namespace

class SavedFilesTest : public TempFolderTest {
protected:
    SavedFilesTest() : TempFolderTest(true) {}

    // Creates the folders the object and frame files go in.
    void SetUp() override {
        TempFolderTest::SetUp();
        std::filesystem::create_directories("Rounds");
        std::filesystem::create_directories("Frames");
    }

    // The bytes of the three files, in the order object, frame, cache.
    std::vector<std::string> Files() const { return {ReadBytes(kObjectFile), ReadBytes(kFrameFile), ReadBytes(CachePath())}; }
};

TEST_F(SavedFilesTest, AKillInTheMiddleOfASaveLeavesTheOldOrTheNewFile) {
    CVersion first(1), second(2);
    // The second version is saved first and the first version last, so both versions' bytes are
    // known and the disk holds the first.
    ASSERT_TRUE(second.Save());
    const std::vector<std::string> secondBytes = Files();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(first.Save());
    // Kills fall anywhere within a round of saving, measured here.
    const long round = long(std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - start).count());
    const std::vector<std::string> firstBytes = Files();
    for (size_t i = 0; i < 3; ++i)
        ASSERT_NE(firstBytes[i], secondBytes[i]);

    unsigned int seed = 26;
    int hitMidSave = 0;
    for (int kill = 0; kill < 200; ++kill) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        // Flushes stdio buffers so the child does not write the parent's pending output a second
        // time.
        fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child alternates the two versions forever; exit codes 3 and 4 mark a failed save or
        // a failed pipe write.
        if (child == 0) {
            // Ready once a first round is done: the kills then fall among saves.
            close(ready[0]);
            for (uint32_t n = 0;; ++n) {
                if (!(n % 2 ? first : second).Save())
                    _exit(3);
                const char go = 1;
                if (n == 0 && write(ready[1], &go, 1) != 1)
                    _exit(4);
            }
        }
        close(ready[1]);
        char go = 0;
        // Blocks until the child has finished its first round.
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        // rand_r with a local seed keeps the delays reproducible from run to run.
        usleep(useconds_t(rand_r(&seed) % (round + 1)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Reaps the child so each round starts with no leftover process.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself, code " << WEXITSTATUS(status);
        const std::vector<std::string> now = Files();
        for (size_t i = 0; i < 3; ++i)
            ASSERT_TRUE(now[i] == firstBytes[i] || now[i] == secondBytes[i])
                << "kill " << kill << ", file " << i << ": " << now[i].size() << " bytes";
        // A leftover temporary shows that this kill landed during a save.
        hitMidSave += CountTemporaries() ? 1 : 0;
    }
    // The next save takes over whatever temporary a killed save left.
    ASSERT_TRUE(second.Save());
    std::string left;
    EXPECT_EQ(CountTemporaries(&left), 0) << left;
    EXPECT_EQ(Files(), secondBytes);
    // The test's own check: some kills did land inside a save.
    EXPECT_GT(hitMidSave, 0);
}

TEST_F(SavedFilesTest, AFullDiskFailsEverySaveAndKeepsTheOldFiles) {
    CVersion first(1), second(2);
    ASSERT_TRUE(first.Save());
    const std::vector<std::string> firstBytes = Files();
    struct Case {
        const char* what;
        std::function<bool()> save;
    } cases[] = {
        {"object file", [&] { return second.m_Record.WriteAscii(kObjectFile, 0); }},
        {"frame", [&] { return second.m_Frame.Save(kFrameFile, 0) != 0; }},
        {"image cache", [&] { return second.m_Frame.SaveCompressed(kCacheFolder, kCacheName, 100, true); }},
    };
    for (const Case& c : cases) {
        // Each save runs in a child, so the file size limit never reaches the parent.
        const int saved = RunInChild([&] {
            LimitFileSize(1024);               // below every one of the three files
            return c.save() ? 1 : 0;
        });
        EXPECT_EQ(saved, 0) << c.what;
    }
    // All three files keep the first version, and no temporaries are left behind.
    EXPECT_EQ(Files(), firstBytes);
    EXPECT_EQ(CountTemporaries(), 0);
}

TEST_F(SavedFilesTest, AWriteProtectedUncompressedTGALoadsAndIsLeftAlone) {
    // The super-user ignores permission bits, so read-only files would prove nothing.
    if (!CanDropSuperUser())
        GTEST_SKIP() << "running as the super-user without the right to change user: permission bits do not apply";
    // The root stays writable so that the test can create Art.
    ASSERT_EQ(chmod(m_Root.c_str(), 0755), 0);
    const Picture picture = MakePicture(40, 3, 5);
    const Bytes plain = MakeTGA(picture, 32, false, false);
    WriteBytes("Art/Plain.tga", std::string(plain.begin(), plain.end()));
    ASSERT_EQ(chmod("Art/Plain.tga", 0444), 0);
    // With the file and its folder read-only, any rewrite or temporary in Art would fail.
    ASSERT_EQ(chmod("Art", 0555), 0);
    // The child drops super-user before loading; return codes 2 to 5 mark which step failed.
    const int loaded = RunInChild([&] {
        if (!DropSuperUser())
            return 2;
        CFrameImageIO* io = CFrameImageIO::CreateCompatibleImageIOForExistingFile("Art", "Plain", 0);
        if (!io)
            return 3;
        CFrameFilter empty;
        CFrame frame;
        const bool ok = io->LoadAndProcessFrame(&frame, &empty, 0);
        delete io;
        if (!ok || frame.GetWidth() != 40 || frame.GetHeight() != 3)
            return 4;
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 40; ++x)
                if (memcmp(frame.GetBuffer() + (size_t(frame.GetYTable()[y]) + x) * 4, picture.At(x, y), 4))
                    return 5;
        return 0;
    });
    // Makes Art writable again so the temporary folder can be removed.
    chmod("Art", 0755);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(ReadBytes("Art/Plain.tga"), std::string(plain.begin(), plain.end()));   // not rewritten
}
