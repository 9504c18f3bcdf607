/*
 * Checks CZipArchive and CZipArchiveTree against real zip files made and read through the
 * ZipFixture helpers. An archive opens with a prefix that decides which paths it answers, a
 * read-only or writable flag, and a choice between opening at once and opening on first use.
 * Members are then opened by case-insensitive name as handles for CFile. The byte helpers read and
 * patch little-endian fields of the zip records, so damaged archives can be built from a good one.
 * Rewritten archives are checked with the external unzip tool. The death tests expect fatal errors
 * to exit with code 255 after a SYSTEM MESSAGE line.
 */
#include "foundation/ZipArchive.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "foundation/FileEnum.h"
#include "foundation/Platform.h"
#include "tests/foundation/ZipFixture.h"

namespace {

// Zip fields store the low byte first; bytes 0x34, 0x12 give 0x1234. Casting each char to unsigned
// char stops bytes of 0x80 and above from sign-extending.
uint16_t Get16(const std::string& bytes, size_t at) {
    return uint16_t((unsigned char)bytes[at] | ((unsigned char)bytes[at + 1] << 8));
}

// Writes the low byte first, the inverse of Get16.
void Put16(std::string& bytes, size_t at, uint16_t value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

// Joins two 16-bit halves, the low half first, for 4-byte fields.
uint32_t Get32(const std::string& bytes, size_t at) { return Get16(bytes, at) | (uint32_t(Get16(bytes, at + 2)) << 16); }

void Put32(std::string& bytes, size_t at, uint32_t value) {
    Put16(bytes, at, uint16_t(value));
    Put16(bytes, at + 2, uint16_t(value >> 16));
}

// 768 bytes holding each value from 0 to 255 three times, so a stored member must keep zero, CR,
// LF and high bytes unchanged.
std::string EveryByte() {
    std::string bytes;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 256; ++i)
            bytes += char(i);
    return bytes;
}

} // namespace

class ZipArchiveTest : public ZipFixture {
protected:
    // Opens the archive at once (kept open, read-only) by absolute path.
    bool OpenNow(CZipArchive* archive, const std::string& name, const char* prefix = "",
                 CZipArchive::CWriteOption writable = CZipArchive::kReadOnly) {
        // OpenArchive returns nonzero on success, and false opens the file at once rather than on
        // first use.
        return archive->OpenArchive(AbsolutePath(name).c_str(), writable, prefix, false, kFileNativePath) != 0;
    }
};

TEST_F(ZipArchiveTest, MembersReadBackWhenLocalAndDirectoryExtraFieldsDiffer) {
    const std::string binary = EveryByte();
    MakeZip("t.zip", "src", {{"a.txt", "first\r\nsecond"}, {"Sub/b.bin", binary}, {"c.txt", ""}});
    // The premise: this zip tool writes a longer extra field locally than in the directory.
    const std::string bytes = ReadBytes("t.zip");
    // The central directory is found by its signature. Offset 28 is the extra-field length of the
    // first local header, which starts at 0, and central + 30 is the same field in the directory
    // record, per the zip format.
    const size_t central = bytes.find(std::string("PK\1\2", 4));
    ASSERT_NE(central, std::string::npos);
    ASSERT_NE(Get16(bytes, 28), Get16(bytes, central + 30));

    CZipArchive archive;
    ASSERT_TRUE(OpenNow(&archive, "t.zip"));
    EXPECT_EQ(archive.GetNumEntries(), 3u);
    // Member names match without regard to case ("sub/B.BIN"). A missing, empty or null name gives
    // null.
    EXPECT_EQ(ReadAll(archive.OpenAFileWithinArchive("a.txt", kFileRead)), "first\r\nsecond");
    EXPECT_EQ(ReadAll(archive.OpenAFileWithinArchive("sub/B.BIN", kFileRead)), binary);
    EXPECT_EQ(ReadAll(archive.OpenAFileWithinArchive("c.txt", kFileRead)), "");
    EXPECT_EQ(archive.OpenAFileWithinArchive("missing.txt", kFileRead), nullptr);
    EXPECT_EQ(archive.OpenAFileWithinArchive("", kFileRead), nullptr);
    EXPECT_EQ(archive.OpenAFileWithinArchive(nullptr, kFileRead), nullptr);

    // Lines follow the disk rule; an own handle reads the same bytes.
    CFile file;
    // The handle from OpenAFileWithinArchive is passed straight to CFile::Open. ReadLine splits at
    // CR LF and drops it, as it does for files on disk.
    ASSERT_TRUE(file.Open(archive.OpenAFileWithinArchive("A.TXT", kFileRead | kFileOwnArchiveHandle), kFileRead));
    CJString line;
    ASSERT_TRUE(file.ReadLine(&line));
    EXPECT_STREQ(line.GetCharPtr(), "first");
    ASSERT_TRUE(file.ReadLine(&line));
    EXPECT_STREQ(line.GetCharPtr(), "second");
    EXPECT_FALSE(file.ReadLine(&line));
}

// How many of this process's open files are the given file.
int HandlesOn(const std::string& path) {
    // Counts the descriptors in /proc/self/fd whose link resolves to the same file as path. When
    // read_symlink or equivalent fails, that entry is not counted.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::equivalent(std::filesystem::read_symlink(entry.path(), error), path, error))
            ++count;
    }
    return count;
}

TEST_F(ZipArchiveTest, MembersAreReadFromTheOneOpenArchive) {
    std::vector<std::pair<std::string, std::string>> members;
    for (int i = 0; i < 20; ++i)
        members.push_back({"m" + std::to_string(i) + ".txt", std::string(size_t(i) * 37, char('a' + i))});
    MakeZip("t.zip", "src", members);
    CZipArchive archive;
    // true opens the archive on first use: no handle exists until a member is read. After that
    // exactly one handle stays open through all forty reads.
    ASSERT_TRUE(archive.OpenArchive(AbsolutePath("t.zip").c_str(), CZipArchive::kWritable, "", true,
                                    kFileNativePath));
    EXPECT_EQ(HandlesOn(AbsolutePath("t.zip")), 0);     // mounted to be read later
    for (int round = 0; round < 2; ++round)
        for (const auto& member : members) {
            EXPECT_EQ(ReadAll(archive.OpenAFileWithinArchive(member.first.c_str(), kFileRead)), member.second);
            EXPECT_EQ(HandlesOn(AbsolutePath("t.zip")), 1) << member.first;
        }

    // A rewrite replaces the file: the members read afterwards come from the new one.
    CFile file;
    // kFileCreate with kFileWrite rewrites the member. After Close, reads of both the rewritten
    // member and the untouched m19 come from the new file, still through one handle.
    ASSERT_TRUE(file.Open(archive.OpenAFileWithinArchive("m3.txt", kFileCreate | kFileWrite), kFileWrite));
    file.WriteString("rewritten");
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ReadAll(archive.OpenAFileWithinArchive("m3.txt", kFileRead)), "rewritten");
    EXPECT_EQ(ReadAll(archive.OpenAFileWithinArchive("m19.txt", kFileRead)), members[19].second);
    EXPECT_EQ(HandlesOn(AbsolutePath("t.zip")), 1);
}

// Small members come through bytes read ahead of them; members of every size,
// read in any order and by parts, must read back exactly, whatever window their
// bytes start, end or straddle.
TEST_F(ZipArchiveTest, MembersOfAnySizeReadBackInAnyOrder) {
    // Sizes lie just below and above 16384 and beyond 65536, and they repeat every eight members.
    const size_t sizes[] = { 0, 1, 300, 5000, 16383, 16385, 40000, 70000 };
    std::vector<std::pair<std::string, std::string>> members;
    for (int i = 0; i < 40; ++i) {
        std::string bytes(sizes[size_t(i) % (sizeof(sizes) / sizeof(sizes[0]))], '\0');
        for (size_t k = 0; k < bytes.size(); ++k)
            bytes[k] = char((k * 31 + size_t(i) * 7) & 0xFF);
        members.push_back({"m" + std::to_string(100 + i) + ".bin", bytes});
    }
    MakeZip("t.zip", "src", members);
    CZipArchive archive;
    ASSERT_TRUE(OpenNow(&archive, "t.zip"));
    // The members are read forwards, then backwards, then at stride 17. Because 17 and 40 share no
    // factor, the stride pass reads every member once more in scattered order.
    std::vector<size_t> order;
    for (size_t i = 0; i < members.size(); ++i)
        order.push_back(i);
    for (size_t i = members.size(); i-- > 0;)
        order.push_back(i);
    for (size_t i = 0; i < members.size(); ++i)
        order.push_back((i * 17) % members.size());
    for (size_t i : order)
        EXPECT_EQ(ReadAll(archive.OpenAFileWithinArchive(members[i].first.c_str(), kFileRead)), members[i].second)
            << members[i].first;

    // A member read in pieces from the back, each piece where it belongs.
    const std::string& big = members[7].second;
    CFile file;
    ASSERT_TRUE(file.Open(archive.OpenAFileWithinArchive(members[7].first.c_str(), kFileRead), kFileRead));
    std::string pieces(big.size(), '\0');
    for (size_t end = big.size(); end > 0;) {
        const size_t start = end > 999 ? end - 999 : 0;
        ASSERT_TRUE(file.SeekAbsolute(int(start)));
        ASSERT_EQ(file.Read(&pieces[start], uint32_t(end - start)), uint32_t(end - start));
        end = start;
    }
    EXPECT_EQ(pieces, big);
}

TEST_F(ZipArchiveTest, MemberBufferSeeksStayInsideTheMember) {
    MakeZip("t.zip", "src", {{"a.txt", "abcdef"}, {"b.txt", "XYZ"}});
    CZipArchive archive;
    ASSERT_TRUE(OpenNow(&archive, "t.zip"));
    CFile file;
    ASSERT_TRUE(file.Open(archive.OpenAFileWithinArchive("a.txt", kFileRead), kFileRead));
    // A member's length is its own size. Seeking to 6, the end, is allowed and a read there
    // returns 0, while 7 is refused. From 2, a relative seek of 4 would land on the end and is
    // refused; 3 reaches 5, which holds 'f'.
    EXPECT_EQ(file.GetLength(), 6u);
    EXPECT_TRUE(file.SeekAbsolute(6));
    char c = 0;
    EXPECT_EQ(file.Read(&c, 1), 0u);
    EXPECT_FALSE(file.SeekAbsolute(7));
    EXPECT_TRUE(file.SeekAbsolute(2));
    EXPECT_FALSE(file.SeekRelative(4));         // the end itself is refused
    EXPECT_TRUE(file.SeekRelative(3));
    EXPECT_EQ(file.Read(&c, 1), 1u);
    EXPECT_EQ(c, 'f');
    char rest[16];
    EXPECT_TRUE(file.SeekAbsolute(4));
    EXPECT_EQ(file.Read(rest, sizeof(rest)), 2u);  // never into the next member
}

TEST_F(ZipArchiveTest, QXVariantOpensAndARewriteKeepsIt) {
    MakeZip("t.zip", "src", {{"a.txt", "alpha"}, {"b.txt", "beta"}, {"c.txt", "gamma"}});
    std::string bytes = ReadBytes("t.zip");
    // The end record has no comment here, so it starts 22 bytes before the end of the file. Its
    // two signature bytes "PK" become "QX".
    bytes[bytes.size() - 22] = 'Q';
    bytes[bytes.size() - 21] = 'X';
    WriteBytes("t.zip", bytes);

    CZipArchive archive;
    ASSERT_TRUE(OpenNow(&archive, "t.zip", "", CZipArchive::kWritable));
    // GetEndSignature reports which signature the open found.
    EXPECT_EQ(archive.GetEndSignature(), uint32_t(kZipEndSignatureQX));
    EXPECT_EQ(ReadAll(archive.OpenAFileWithinArchive("b.txt", kFileRead)), "beta");
    {
        CFile file;
        ASSERT_TRUE(file.Open(archive.OpenAFileWithinArchive("a.txt", kFileCreate | kFileWrite), kFileWrite));
        file.WriteString("a longer alpha");
    }
    const std::string written = ReadBytes("t.zip");
    EXPECT_EQ(written.substr(written.size() - 22, 4), std::string("QX\5\6", 4));
    EXPECT_EQ(ReadAll(archive.OpenAFileWithinArchive("a.txt", kFileRead)), "a longer alpha");
    EXPECT_EQ(ReadAll(archive.OpenAFileWithinArchive("c.txt", kFileRead)), "gamma");
}

TEST_F(ZipArchiveTest, CommittedRewriteIsAValidZip) {
    MakeZip("t.zip", "src", {{"a.txt", "alpha"}, {"Sub/b.txt", "beta"}, {"c.txt", "gamma"}});
    {
        CZipArchive archive;
        ASSERT_TRUE(archive.OpenArchive(AbsolutePath("t.zip").c_str(), CZipArchive::kWritable, "", true, kFileNativePath));
        // The file is declared after the archive, so it is destroyed first, and the open rewrite
        // of c.txt ends before the archive closes.
        CFile file;
        ASSERT_TRUE(file.Open(archive.OpenAFileWithinArchive("a.txt", kFileCreate | kFileWrite), kFileWrite));
        // While one member is open no other may be rewritten.
        EXPECT_EQ(archive.OpenAFileWithinArchive("c.txt", kFileCreate | kFileWrite), nullptr);
        file.WriteString("rewritten alpha, longer than before");
        file.Close();
        // The moved member is last in the file; the name index still finds every member.
        EXPECT_STREQ(archive.GetEntry(archive.GetNumEntries() - 1)->m_pName, "a.txt");
        EXPECT_EQ(ReadAll(archive.OpenAFileWithinArchive("SUB/B.TXT", kFileRead)), "beta");
        // A second rewrite of the member now last, shorter this time.
        ASSERT_TRUE(file.Open(archive.OpenAFileWithinArchive("c.txt", kFileCreate | kFileWrite), kFileWrite));
        file.WriteString("g");
    }
    // unzip -t checks every member's stored CRC and size, so the headers and the directory written
    // by the rewrites must agree.
    EXPECT_TRUE(Shell("unzip -tq t.zip"));
    EXPECT_TRUE(Shell("unzip -p t.zip a.txt | grep -qx 'rewritten alpha, longer than before'"));
    EXPECT_TRUE(Shell("test \"$(unzip -p t.zip c.txt)\" = g"));
    EXPECT_TRUE(Shell("test \"$(unzip -p t.zip Sub/b.txt)\" = beta"));

    // A read-only archive refuses the rewrite.
    CZipArchive readOnly;
    ASSERT_TRUE(OpenNow(&readOnly, "t.zip"));
    // A read-only archive refuses create-and-write and returns null.
    EXPECT_EQ(readOnly.OpenAFileWithinArchive("a.txt", kFileCreate | kFileWrite), nullptr);
}

TEST_F(ZipArchiveTest, DamagedArchivesAreRefused) {
    MakeZip("good.zip", "src", {{"a.txt", "alpha"}, {"b.txt", "beta"}});
    const std::string good = ReadBytes("good.zip");
    // With no comment, the end record is the last 22 bytes. Offset 16 inside it holds the start of
    // the central directory, per the zip format.
    const size_t end = good.size() - 22;
    const size_t central = Get32(good, end + 16);
    // Each lambda patches one field named by its label. e is the end record, where 10 holds the
    // total record count, 16 the directory start and 20 the comment length. c is the first
    // directory record, where 20 and 24 hold the two member sizes, 28 and 30 the name and extra
    // lengths, and 42 the local-header offset.
    struct Case {
        const char* what;
        void (*damage)(std::string&, size_t end, size_t central);
    } cases[] = {
        {"shorter than an end record", [](std::string& b, size_t, size_t) { b.resize(10); }},
        {"comment after the end record", [](std::string& b, size_t, size_t) { b += "note"; }},
        {"comment length claimed", [](std::string& b, size_t e, size_t) { Put16(b, e + 20, 4); }},
        {"directory offset past the end", [](std::string& b, size_t e, size_t) { Put32(b, e + 16, uint32_t(b.size())); }},
        {"directory offset all bits", [](std::string& b, size_t e, size_t) { Put32(b, e + 16, 0xFFFFFFFF); }},
        {"name running past the directory", [](std::string& b, size_t, size_t c) { Put16(b, c + 28, 0xFFFF); }},
        {"extra running past the directory", [](std::string& b, size_t, size_t c) { Put16(b, c + 30, 0xFFFF); }},
        {"member size past the directory", [](std::string& b, size_t, size_t c) {
             // Both sizes stay equal here, so only their size past the directory is at fault, not
             // a mismatch.
             Put32(b, c + 20, 0x7FFFFFF0);
             Put32(b, c + 24, 0x7FFFFFF0);
         }},
        {"stored sizes that differ", [](std::string& b, size_t, size_t c) { Put32(b, c + 20, 1); }},
        {"local header offset past the directory", [](std::string& b, size_t, size_t c) { Put32(b, c + 42, 0xFFFFFF00); }},
        {"fewer records than claimed", [](std::string& b, size_t e, size_t) { Put16(b, e + 10, 3); }},
        {"directory offset into the members", [](std::string& b, size_t e, size_t) { Put32(b, e + 16, 4); }},
        {"empty member name", [](std::string& b, size_t, size_t c) { Put16(b, c + 28, 0); }},
    };
    for (const Case& test : cases) {
        std::string bytes = good;
        test.damage(bytes, end, central);
        WriteBytes("bad.zip", bytes);
        CZipArchive archive;
        // A refused archive holds no entries, so a failed open leaves no partial directory behind.
        EXPECT_FALSE(OpenNow(&archive, "bad.zip")) << test.what;
        EXPECT_EQ(archive.GetNumEntries(), 0u) << test.what;
    }

    // A member whose own header lies is refused alone; the others still read.
    struct MemberCase {
        const char* what;
        void (*damage)(std::string&);
    } members[] = {
        {"local signature", [](std::string& b) { b[0] = 'X'; }},
        {"local extra past the end", [](std::string& b) { Put16(b, 28, 0xFFFF); }},
        {"local method compressed", [](std::string& b) { Put16(b, 8, 8); }},
    };
    for (const MemberCase& test : members) {
        std::string bytes = good;
        test.damage(bytes);
        WriteBytes("bad.zip", bytes);
        CZipArchive archive;
        ASSERT_TRUE(OpenNow(&archive, "bad.zip")) << test.what;
        EXPECT_EQ(archive.OpenAFileWithinArchive("a.txt", kFileRead), nullptr) << test.what;
        EXPECT_EQ(ReadAll(archive.OpenAFileWithinArchive("b.txt", kFileRead)), "beta") << test.what;
    }
}

TEST_F(ZipArchiveTest, EmptyArchiveOpensWithNoMembers) {
    // The smallest archive: the end-record signature followed by 18 zero bytes, meaning no records
    // and no comment.
    WriteBytes("empty.zip", std::string("PK\5\6", 4) + std::string(18, '\0'));
    CZipArchive archive;
    ASSERT_TRUE(OpenNow(&archive, "empty.zip"));
    EXPECT_EQ(archive.GetNumEntries(), 0u);
    EXPECT_EQ(archive.OpenAFileWithinArchive("a.txt", kFileRead), nullptr);
    EXPECT_FALSE(archive.IsFileInArchive("a.txt", 0));
}

// A prefix of "Music/" answers only names that start with it, matched without regard to case, so a
// bare "a.ogg" is not answered. A prefix of "/" answers names as they are stored.
TEST_F(ZipArchiveTest, PrefixDecidesWhichNamesAnArchiveAnswers) {
    MakeZip("Music.zip", "src", {{"a.ogg", "music a"}});
    MakeZip("Root.zip", "root", {{"a.ogg", "root a"}, {"Music/b.ogg", "root b"}});
    CZipArchive music, root;
    ASSERT_TRUE(OpenNow(&music, "Music.zip", "Music/"));
    ASSERT_TRUE(OpenNow(&root, "Root.zip", "/"));
    EXPECT_EQ(ReadAll(music.OpenAFileWithinArchive("Music/a.ogg", kFileRead)), "music a");
    EXPECT_EQ(ReadAll(music.OpenAFileWithinArchive("MUSIC/A.OGG", kFileRead)), "music a");
    EXPECT_EQ(music.OpenAFileWithinArchive("a.ogg", kFileRead), nullptr);
    EXPECT_FALSE(music.IsFileInArchive("a.ogg", 0));
    EXPECT_EQ(ReadAll(root.OpenAFileWithinArchive("a.ogg", kFileRead)), "root a");
    EXPECT_EQ(ReadAll(root.OpenAFileWithinArchive("Music/b.ogg", kFileRead)), "root b");
}

TEST_F(ZipArchiveTest, TreeSearchesTheDeepestCoveringArchiveOfTheLastRootFirst) {
    MakeZip("Root.zip", "root", {{"Music/a.ogg", "root a"}, {"x.txt", "root x"}});
    MakeZip("Music.zip", "music", {{"a.ogg", "music a"}});
    // The tree is shared by the whole process. kNewTree adds a separate root for each archive, and
    // the missing file adds nothing, which leaves two roots.
    CZipArchiveTree* tree = CZipArchiveTree::GetpZipArchiveTree();
    ASSERT_TRUE(tree->AddArchiveToTree(AbsolutePath("Root.zip").c_str(), CZipArchiveTree::kNewTree,
                                       CZipArchive::kReadOnly, "", false, kFileNativePath));
    ASSERT_TRUE(tree->AddArchiveToTree(AbsolutePath("Music.zip").c_str(), CZipArchiveTree::kNewTree,
                                       CZipArchive::kWritable, "Music/", true, kFileNativePath));
    EXPECT_FALSE(tree->AddArchiveToTree(AbsolutePath("missing.zip").c_str(), CZipArchiveTree::kNewTree,
                                        CZipArchive::kReadOnly, "", false, kFileNativePath));
    EXPECT_EQ(tree->GetNumRoots(), 2u);
    // With UsingZipFile set, the plain paths read below are answered from the archives in the
    // tree.
    UsingZipFile = 1;
    // "Music/a.ogg" exists in both archives. It is read from Music.zip, the later root, whose
    // deeper prefix covers the path.
    EXPECT_EQ(ReadAll("Music/a.ogg"), "music a");
    EXPECT_EQ(ReadAll("x.txt"), "root x");
    EXPECT_TRUE(CFile::IsFileInAnArchive("music/A.ogg", 0));
    bool writable = false;
    // Returns whether an archive holds the path and writes that archive's writable flag through
    // the pointer.
    EXPECT_TRUE(tree->IsWritable("Music/a.ogg", &writable));
    EXPECT_TRUE(writable);
    EXPECT_TRUE(tree->IsWritable("x.txt", &writable));
    EXPECT_FALSE(writable);
    EXPECT_STREQ(tree->GetNameOfZipArchiveContainingPath("Music/a.ogg"), AbsolutePath("Music.zip").c_str());
    EXPECT_EQ(tree->GetNameOfZipArchiveContainingPath("x.txt"), nullptr);   // only the last root answers
    // A member read from an archive reports a nonzero modified time.
    EXPECT_NE(CFile::GetModifiedFileTime("Music/a.ogg", 0, kFileTimeModified), 0u);
}

TEST(ZipArchiveDeathTest, CompressedMembersAndUnreadableDirectoriesAreFatal) {
    // One folder per process: builds running side by side must not share it.
    const std::string folder = testing::TempDir() + "brix-zip-death-" + std::to_string(getpid());
    // zip -9 deflates the repetitive text, giving a compressed member. bad.zip is plain text with
    // no zip records at all.
    ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "' && cd '" + folder +
                           "' && printf 'aaaaaaaaaaaaaaaaaaaaaaaaaaaa' > a.txt && zip -q -9 deflated.zip a.txt" +
                           " && printf 'not a zip at all, just text' > bad.zip").c_str()),
              0);
    const std::string deflated = folder + "/deflated.zip";
    const std::string bad = folder + "/bad.zip";
    // Opening at once reads the directory, meets the compressed member and exits through the fatal
    // message.
    EXPECT_EXIT(
        {
            CZipArchive archive;
            archive.OpenArchive(deflated.c_str(), CZipArchive::kReadOnly, "", false, kFileNativePath);
        },
        testing::ExitedWithCode(255), "SYSTEM MESSAGE: Compressed Zip File Found");
    // Read later: the damage shows only when a member is first asked for.
    EXPECT_EXIT(
        {
            CZipArchive archive;
            if (archive.OpenArchive(bad.c_str(), CZipArchive::kWritable, "Bad/", true, kFileNativePath))
                archive.OpenAFileWithinArchive("Bad/a.txt", kFileRead);
        },
        testing::ExitedWithCode(255), "SYSTEM MESSAGE: FATAL ERROR IN ZIP \\.\\.\\. There is something wrong with");
    // The deaths happen in child processes, so this clean-up still runs in the test process.
    std::system(("rm -rf '" + folder + "'").c_str());
}
