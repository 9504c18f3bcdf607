/*
 * Tests CFile over disk files and memory buffers: the little-endian binary stream operators, text
 * lines with indenting and 16-bit text, how names resolve against the data folder and an archive
 * lookup, compressed files, and the static helpers for times, names, copying and moving bytes.
 * Disk cases derive from TempFolderTest and use its WriteBytes, ReadBytes and OnDisk helpers.
 * CFileLookup installs a CFakeArchives object with CFile::SetArchiveLookup and sets UsingZipFile,
 * undoing both in TearDown. kReadModes repeats checks through a stream and through a whole-file
 * memory read.
 */
#include "foundation/File.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "foundation/FileBuf.h"
#include "foundation/JString.h"
#include "foundation/PathUtils.h"
#include "TempFolder.h"

namespace {

class CFileTest : public TempFolderTest {};

// Formats each byte as two uppercase hex digits followed by a space, then drops the last space, so
// "abc" gives "61 62 63" and empty input gives "". The buffer of four holds two digits, a space
// and the terminator.
std::string Hex(const std::string& bytes) {
    std::string out;
    char two[4];
    for (unsigned char c : bytes) {
        snprintf(two, sizeof(two), "%02X ", c);
        out += two;
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

// The bytes a memory file holds after the writer ran.
template <class Writer>
std::string BytesWrittenBy(Writer write) {
    CFile file;
    file.Open(new CMemFileBuf, kFileWrite);
    write(file);
    const uint32_t length = file.GetLength();
    // Rewinds so the whole written length can be read back into a string of exactly that size.
    file.SeekAbsolute(0);
    std::string bytes(length, 0);
    file.Read(&bytes[0], length);
    return bytes;
}

// Every value is written little-endian. Strings and CJString are written as a 4-byte length
// followed by their characters with no terminator, bool as a 4-byte 0 or 1, and char as a single
// byte.
TEST(CFileBinary, LittleEndianLayouts) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    } cases[] = {
        { "string abc", BytesWrittenBy([](CFile& f) { f << "abc"; }), "03 00 00 00 61 62 63" },
        { "empty CJString", BytesWrittenBy([](CFile& f) { f << CJString(); }), "00 00 00 00" },
        { "CJString", BytesWrittenBy([](CFile& f) { f << CJString("hi"); }), "02 00 00 00 68 69" },
        { "bool true", BytesWrittenBy([](CFile& f) { f << true; }), "01 00 00 00" },
        { "bool false", BytesWrittenBy([](CFile& f) { f << false; }), "00 00 00 00" },
        { "int -2", BytesWrittenBy([](CFile& f) { f << int(-2); }), "FE FF FF FF" },
        { "unsigned", BytesWrittenBy([](CFile& f) { f << 0x01020304u; }), "04 03 02 01" },
        { "float 1", BytesWrittenBy([](CFile& f) { f << 1.0f; }), "00 00 80 3F" },
        { "double 1", BytesWrittenBy([](CFile& f) { f << 1.0; }), "00 00 00 00 00 00 F0 3F" },
        { "long long", BytesWrittenBy([](CFile& f) { f << 0x0102030405060708ll; }), "08 07 06 05 04 03 02 01" },
        { "char", BytesWrittenBy([](CFile& f) { f << 'z'; }), "7A" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(c.bytes), c.expected) << c.name;
}

// Values come back in the order written; "text" is read into a fixed array through the same
// length-prefixed form that wrote it.
TEST(CFileBinary, ValuesReadBack) {
    CFile file;
    file.Open(new CMemFileBuf, kFileWrite);
    file << true << false << int(-7) << 3.5f << 2.25 << 0x7FFFFFFFFFFFll << "text" << CJString("more");
    file.SeekAbsolute(0);
    bool t = false, f = true;
    int i = 0;
    float fl = 0;
    double d = 0;
    long long ll = 0;
    char text[16];
    CJString more;
    file >> t >> f >> i >> fl >> d >> ll >> text >> more;
    EXPECT_TRUE(t);
    EXPECT_FALSE(f);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(fl, 3.5f);
    EXPECT_EQ(d, 2.25);
    EXPECT_EQ(ll, 0x7FFFFFFFFFFFll);
    EXPECT_STREQ(text, "text");
    EXPECT_EQ(more.Compare("more"), 0);
    int untouched = 42;
    file >> untouched;                          // nothing left: the value stays
    EXPECT_EQ(untouched, 42);
}

TEST(CFileBinary, OverlongStringLengthsLeaveTheTargetUnchanged) {
    // A length of 1000 with three bytes behind it.
    const std::string bytes = std::string("\xE8\x03\x00\x00", 4) + "abc";
    CFile file;
    // Each call refills a new buffer with the same bytes, so every read form starts from position
    // 0 of identical input.
    auto reopen = [&] {
        CMemFileBuf* buffer = new CMemFileBuf;
        buffer->Write(bytes.data(), uint32_t(bytes.size()));
        buffer->SeekAbsolute(0);
        file.Open(buffer, kFileRead);
    };

    reopen();
    CJString text("kept");
    // Three bytes cannot satisfy a length of 1000. The read sets errno to ERANGE, keeps "kept",
    // and leaves the position just past the 4-byte length.
    file >> text;
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(text.Compare("kept"), 0);
    EXPECT_EQ(file.GetPosition(), 4);

    reopen();
    char fixed[8] = "kept";
    file >> fixed;
    EXPECT_EQ(errno, ERANGE);
    EXPECT_STREQ(fixed, "kept");

    reopen();
    char* dynamic = new char[5];
    strcpy(dynamic, "kept");
    // The dynamic form returns 0 and leaves the caller's existing allocation and its text in
    // place.
    EXPECT_EQ(file.ReadDynamicStringBin(&dynamic), 0);
    EXPECT_EQ(errno, ERANGE);
    EXPECT_STREQ(dynamic, "kept");
    delete[] dynamic;

    reopen();
    char small[2];
    // A two-byte target also fails on the same input.
    EXPECT_EQ(file.ReadStringBin(small, sizeof(small)), 0);

    // A length that fits is read, and the error number is cleared.
    CFile good;
    CMemFileBuf* buffer = new CMemFileBuf;
    const std::string ok = std::string("\x02\x00\x00\x00", 4) + "hi";
    buffer->Write(ok.data(), uint32_t(ok.size()));
    buffer->SeekAbsolute(0);
    good.Open(buffer, kFileRead);
    // errno is set beforehand so the test can see the successful read reset it to 0.
    errno = ERANGE;
    char* read = nullptr;
    // On success it returns 1 and allocates the string, which the caller frees with delete[].
    EXPECT_EQ(good.ReadDynamicStringBin(&read), 1);
    EXPECT_EQ(errno, 0);
    EXPECT_STREQ(read, "hi");
    delete[] read;
}

// Indent and Exdent change the number of tabs written at the start of each line, Exdent stops at
// level 0, and DisableIndenting stops tabs for later lines. GetLineNumber counts the lines
// written.
TEST_F(CFileTest, LinesIndentingAndLineCount) {
    CFile file;
    ASSERT_TRUE(file.Open("out.txt", kFileCreate | kFileWrite));
    file.Indent();
    file.Indent();
    file.WriteLine("a");
    EXPECT_EQ(file.GetPosition(), 7);           // TAB TAB a CR LF TAB TAB
    file.Indent();
    file.Exdent();
    // Indent followed by Exdent returns to level two, so "b" also gets two tabs.
    file.WriteLine("b");
    file.Exdent();
    file.Exdent();
    file.Exdent();                              // already at level 0: nothing to step over
    file.WriteLine(CJString("c"));
    file.DisableIndenting();
    file.Indent();
    file.WriteLine("d");
    EXPECT_EQ(file.GetLineNumber(), 3 + 1);
    file.Close();
    EXPECT_EQ(ReadBytes("out.txt"), "\t\ta\r\n\t\tb\r\nc\r\nd\r\n");

    ASSERT_TRUE(file.Open("out.txt", kFileRead));
    CJString line;
    std::vector<std::string> lines;
    // Reopening the same object replaces the write with a read. Tabs stay part of each line, and
    // only CR LF is removed.
    while (file.ReadLineSkippingBlankLines(&line))
        lines.push_back(line.GetCharPtr());
    EXPECT_EQ(lines, (std::vector<std::string>{ "\t\ta", "\t\tb", "c", "d" }));
    EXPECT_EQ(file.GetLineNumber(), 4);

    ASSERT_TRUE(file.Open("out.txt", kFileRead));
    char fits[8], tooSmall[3];
    EXPECT_EQ(file.ReadLineIntoFixedSizeBuffer(tooSmall, sizeof(tooSmall)), 0);   // "\t\ta" needs 4
    // The failed read still moves past the first line, so this read gives the second one.
    EXPECT_EQ(file.ReadLineIntoFixedSizeBuffer(fits, sizeof(fits)), 1);
    EXPECT_STREQ(fits, "\t\tb");
}

// A file that starts with the mark 0xFEFF counts as Unicode when opened again. WriteLine then
// stores 16-bit units, line ends included.
TEST_F(CFileTest, UnicodeFilesWriteAndReadUnits) {
    CFile file;
    ASSERT_TRUE(file.Open("wide.txt", kFileCreate | kFileWrite));
    const unsigned short mark = 0xFEFF;
    // The two-byte mark lands on disk as FF FE, as the final hex check shows.
    file.Write(&mark, 2);
    file.Close();
    ASSERT_TRUE(file.Open("wide.txt", kFileWrite));
    ASSERT_TRUE(file.HasUnicodeHeader());
    file.SeekAbsolute(2);
    const unsigned short smile[] = { 's', 0x263A, 0 };
    file.WriteLine(CJString(smile));
    file.WriteLine("x");
    file.Close();
    // Traced: 's' is 73 00, 0x263A is 3A 26, CR LF is 0D 00 0A 00, and "x" adds 78 00 and another
    // CR LF.
    EXPECT_EQ(Hex(ReadBytes("wide.txt")), "FF FE 73 00 3A 26 0D 00 0A 00 78 00 0D 00 0A 00");

    // Only a memory buffer reads 16-bit lines.
    ASSERT_TRUE(file.Open("wide.txt", kFileRead | kFileReadIntoMemory));
    CJString line;
    // The first line keeps its 16-bit form, and GetCharacter(1) is its second unit, the 0x263A
    // character.
    ASSERT_TRUE(file.ReadLine(&line));
    EXPECT_TRUE(line.IsUnicode());
    EXPECT_EQ(line.GetCharacter(1), 0x263A);
    ASSERT_TRUE(file.ReadLine(&line));
    EXPECT_FALSE(line.IsUnicode());             // narrowed: every unit fits 8 bits
    EXPECT_EQ(line.Compare("x"), 0);
    EXPECT_FALSE(file.ReadLine(&line));

    // Sixteen-bit text in an 8-bit file travels in its hex form.
    ASSERT_TRUE(file.Open("narrow.txt", kFileCreate | kFileWrite));
    const CJString wide(smile);
    // Writing 16-bit text to a file without the mark produces a line starting with "UNICODE-HEX<";
    // only that prefix is checked.
    file.WriteLineUnicodeEnabled(&wide);
    file.Close();
    const std::string narrow = ReadBytes("narrow.txt");
    EXPECT_EQ(narrow.compare(0, 12, "UNICODE-HEX<"), 0) << narrow;
}

// 0xA0 is added for names such as "/abs", "\abs", "./rel" and "c:x". A lone "/", an empty name, a
// dotted name like ".x" and plain relative names add nothing.
TEST_F(CFileTest, NativeNamesAddTheirFlags) {
    struct { const char* name; unsigned int flags; } cases[] = {
        { "/abs", 0xA0 }, { "\\abs", 0xA0 }, { "./rel", 0xA0 }, { "c:x", 0xA0 },
        { "/", 0 }, { "x", 0 }, { "", 0 }, { "data/x", 0 }, { ".x", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFile::GetAdditionalFlagsFromPathName(c.name), c.flags) << c.name;
}

// Reading through a stream and reading the whole file into memory find the same file.
const unsigned int kReadModes[] = { kFileRead, kFileRead | kFileReadIntoMemory };

// Every failed open returns false and leaves the CFile closed: a read gives 0 bytes, the position
// is -1, and Close still returns true.
TEST_F(CFileTest, OpeningFailsCleanly) {
    CFile file;
    mkdir("folder", 0700);
    for (const unsigned int read : kReadModes) {
        EXPECT_FALSE(file.Open("", read));
        EXPECT_FALSE(file.Open(static_cast<const char*>(nullptr), read));
        EXPECT_FALSE(file.Open("missing.txt", read));
        EXPECT_FALSE(file.Open("folder", read));        // a folder is not a file
        EXPECT_FALSE(file.Open("FOLDER", read));
    }
    EXPECT_FALSE(file.Open("x.txt", 0));                // neither read nor write
    // A name containing ';' is refused for creation, and no such file appears on disk.
    EXPECT_FALSE(file.Open("a.zip;b.txt", kFileCreate | kFileWrite));
    EXPECT_FALSE(OnDisk("a.zip;b.txt"));
    EXPECT_EQ(file.Read(nullptr, 4), 0u);
    EXPECT_EQ(file.GetPosition(), -1);
    EXPECT_TRUE(file.Close());
}

TEST_F(CFileTest, NamesResolveIgnoringCaseAndTheDataFolderComesFirst) {
    WriteBytes("Data/Frames/Ball.txt", "in data");
    WriteBytes("x.txt", "beside");
    WriteBytes("Data/x.txt", "below data");
    WriteBytes("only beside.txt", "as given");
    mkdir("Data/Folder.txt", 0700);
    WriteBytes("Folder.txt", "a file beside a folder of its name");
    CFile file;
    CJString line;
    for (const unsigned int read : kReadModes) {
        // pDataDir is a global buffer set with strcpy. With "." the name "data/FRAMES/ball.TXT"
        // still finds "Data/Frames/Ball.txt", so each part of the path matches ignoring case.
        strcpy(pDataDir, ".");
        ASSERT_TRUE(file.Open("data/FRAMES/ball.TXT", read));
        file.ReadLine(&line);
        EXPECT_EQ(line.Compare("in data"), 0);

        // A relative name is tried below the data folder first, then as given.
        strcpy(pDataDir, "Data");
        // x.txt exists both under Data and beside it; the copy under Data wins.
        ASSERT_TRUE(file.Open("x.txt", read));
        file.ReadLine(&line);
        EXPECT_EQ(line.Compare("below data"), 0);
        ASSERT_TRUE(file.Open("./x.txt", read));         // native: never below the data folder
        file.ReadLine(&line);
        EXPECT_EQ(line.Compare("beside"), 0);
        // Not present under Data, so it is found as given, with case ignored.
        ASSERT_TRUE(file.Open("ONLY BESIDE.txt", read));
        file.ReadLine(&line);
        EXPECT_EQ(line.Compare("as given"), 0);
        ASSERT_TRUE(file.Open("folder.txt", read));      // the folder below the data folder is passed over
        file.ReadLine(&line);
        EXPECT_EQ(line.Compare("a file beside a folder of its name"), 0);
        // GetLength gives the 7 bytes of "in data".
        ASSERT_TRUE(file.Open("frames/ball.txt", read));
        EXPECT_EQ(file.GetLength(), 7u);
        file.Close();
    }

    // Creating writes below the data folder, into the folder as stored.
    ASSERT_TRUE(file.Open("FRAMES/new.txt", kFileCreate | kFileWrite));
    file.Close();
    EXPECT_TRUE(OnDisk("Data/Frames/new.txt"));
}

// Missing parent folders are made only with kFileCreateFolders. kFileAppend writes after the old
// content, and a write open without kFileCreate overwrites from the start, so "ON" over "onetwo"
// gives "ONetwo".
TEST_F(CFileTest, CreatingMakesMissingFoldersOnlyWhenAsked) {
    CFile file;
    EXPECT_FALSE(file.Open("a/b/c.txt", kFileCreate | kFileWrite));
    ASSERT_TRUE(file.Open("a/b/c.txt", kFileCreate | kFileWrite | kFileCreateFolders));
    file.WriteString("one");
    file.Close();
    ASSERT_TRUE(file.Open("a/b/c.txt", kFileCreate | kFileWrite | kFileAppend));
    file.WriteString("two");
    file.Close();
    EXPECT_EQ(ReadBytes("a/b/c.txt"), "onetwo");
    ASSERT_TRUE(file.Open("a/b/c.txt", kFileWrite));      // existing file, no truncation
    file.WriteString("ON");
    file.Close();
    EXPECT_EQ(ReadBytes("a/b/c.txt"), "ONetwo");
}

// kFileClearReadOnly makes a 0444 file writable again, checked here through the owner-write bit.
TEST_F(CFileTest, ClearReadOnlyBeforeWriting) {
    WriteBytes("locked.txt", "old");
    chmod("locked.txt", 0444);
    CFile file;
    ASSERT_TRUE(file.Open("locked.txt", kFileCreate | kFileWrite | kFileClearReadOnly));
    file.Close();
    struct stat info;
    ASSERT_EQ(stat("locked.txt", &info), 0);
    EXPECT_TRUE(info.st_mode & S_IWUSR);
}

// A compressed write is held in memory until Close. The stored layout is a byte of value 1, then
// two 32-bit sizes: the packed byte count after this 9-byte header, and the unpacked count. Here
// the unpacked count is 100 lines of 19 characters plus CR LF, so 2100.
TEST_F(CFileTest, CompressedWriteAppearsOnlyAtClose) {
    CFile file;
    ASSERT_TRUE(file.Open("packed.dat", kFileCreate | kFileWrite | kFileCompressed));
    for (int i = 0; i < 100; ++i)
        file.WriteLine("the same line again");
    EXPECT_FALSE(OnDisk("packed.dat"));
    EXPECT_TRUE(file.Close());
    const std::string stored = ReadBytes("packed.dat");
    ASSERT_GT(stored.size(), 9u);
    EXPECT_EQ(stored[0], 1);
    uint32_t sizes[2];
    memcpy(sizes, stored.data() + 1, 8);
    EXPECT_EQ(sizes[0], stored.size() - 9);
    EXPECT_EQ(sizes[1], 100u * 21);

    // Reading with kFileCompressed unpacks the data, so GetLength reports the 2100 unpacked bytes,
    // not the stored size.
    ASSERT_TRUE(file.Open("packed.dat", kFileRead | kFileCompressed));
    EXPECT_EQ(file.GetLength(), 2100u);
    CJString line;
    int lines = 0;
    while (file.ReadLine(&line)) {
        EXPECT_EQ(line.Compare("the same line again"), 0);
        ++lines;
    }
    EXPECT_EQ(lines, 100);

    // An unwritten compressed file that is never closed leaves nothing.
    {
        // The object lives on the heap so the disk can be checked both before and right after its
        // destructor runs.
        CFile* abandoned = new CFile;
        ASSERT_TRUE(abandoned->Open("never.dat", kFileCreate | kFileWrite | kFileCompressed));
        abandoned->WriteString("data");
        EXPECT_FALSE(OnDisk("never.dat"));
        delete abandoned;           // closing here is the only way it reaches the disk
        EXPECT_TRUE(OnDisk("never.dat"));
    }
}

// Opening into a missing folder succeeds because nothing is written yet. The failure shows at
// Close, which returns false and creates no folder.
TEST_F(CFileTest, CompressedWriteReportsALostTarget) {
    CFile file;
    ASSERT_TRUE(file.Open("no/such/folder/packed.dat", kFileCreate | kFileWrite | kFileCompressed));
    file.WriteString("content");
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(OnDisk("no"));

    WriteBytes("source.txt", "content");
    // Copy with kFileCompressed fails the same way for a missing folder, and succeeds for a folder
    // that exists.
    EXPECT_FALSE(CFile::Copy("source.txt", 0, "no/such/packed.dat", kFileCompressed, nullptr));
    EXPECT_TRUE(CFile::Copy("source.txt", 0, "packed.dat", kFileCompressed, nullptr));
    // The first stored byte is the same value 1 that the compressed writer puts in front.
    EXPECT_EQ(ReadBytes("packed.dat")[0], 1);
}

// Content that is not a valid compressed record opens with kFileCompressed at position 0 and reads
// back byte for byte. This includes plain text, the marker followed by junk, a lone marker byte
// and an empty file.
TEST_F(CFileTest, CompressedReadOfOtherContentReadsItAsItIs) {
    const std::string cases[] = { "plain text", std::string("\x01 not a record at all", 21), "\x01", "" };
    for (const std::string& bytes : cases) {
        WriteBytes("raw.dat", bytes);
        CFile file;
        ASSERT_TRUE(file.Open("raw.dat", kFileRead | kFileCompressed)) << bytes;
        EXPECT_EQ(file.GetPosition(), 0);
        std::string back(file.GetLength(), 0);
        if (!back.empty()) {
            EXPECT_EQ(file.Read(&back[0], uint32_t(back.size())), back.size());
        }
        EXPECT_EQ(back, bytes);
    }
}

// An archive side that holds one name, marked or not by an enumeration.
class CFakeArchives : public CArchiveLookup {
public:
    // Records the flags of every call. It returns a read-only buffer over the 12 bytes "from
    // archive" only for "shared.txt" in any case; when kFileEnumeratedOnly is set, it answers only
    // while m_Marked is true.
    CFileBuf* OpenAFileWithinArchive(const char* name, unsigned int flags) override {
        m_Asked.push_back(flags);
        if (CompareNoCase(name, "shared.txt") || ((flags & kFileEnumeratedOnly) && !m_Marked))
            return nullptr;
        CMemFileBuf* buffer = new CMemFileBuf;
        buffer->OpenReadOnly(reinterpret_cast<const unsigned char*>("from archive"), 12);
        return buffer;
    }
    bool IsFileInArchive(const char* name, unsigned int) override { return !CompareNoCase(name, "shared.txt"); }
    // Always reports not writable, and returns whether the name is "shared.txt".
    bool IsWritable(const char* name, bool* writable) override {
        *writable = false;
        return !CompareNoCase(name, "shared.txt");
    }
    // Every name reports time 1234, and IsNewer is always true.
    uint64_t GetModifiedFileTime(const char*, unsigned int) override { return 1234; }
    bool IsNewer(const char*, const char*) override { return true; }
    // Names "Data.zip" as the native file for shared.txt, and null for any other name.
    const char* GetNameOfZipArchiveContainingPath(const char* name) override {
        return CompareNoCase(name, "shared.txt") ? nullptr : "Data.zip";
    }
    // Returns 0 on a match, so the callers above negate it.
    static int CompareNoCase(const char* a, const char* b) { return strcasecmp(a, b); }

    // Tells OpenAFileWithinArchive whether to answer requests that carry kFileEnumeratedOnly.
    bool m_Marked = false;
    // Flags of each OpenAFileWithinArchive call in order, so a test can see whether and how the
    // archives were asked.
    std::vector<unsigned int> m_Asked;
};

class CFileLookup : public CFileTest {
protected:
    // Installs the fake archives and sets UsingZipFile. It then writes a disk copy of shared.txt
    // with different text, so each read shows which source answered.
    void SetUp() override {
        CFileTest::SetUp();
        CFile::SetArchiveLookup(&m_Archives);
        UsingZipFile = 1;
        WriteBytes("shared.txt", "from disk");
    }
    // Removes the flag and the lookup before the base TearDown, so later tests see no archives.
    void TearDown() override {
        UsingZipFile = 0;
        CFile::SetArchiveLookup(nullptr);
        CFileTest::TearDown();
    }
    std::string ReadFirstLine(const char* name, unsigned int flags) {
        CFile file;
        if (!file.Open(name, flags))
            return "<none>";
        CJString line;
        file.ReadLine(&line);
        return line.GetCharPtr();
    }
    CFakeArchives m_Archives;
};

// An entry marked by enumeration beats the disk, and the disk beats an unmarked entry. Any archive
// entry is used when the disk has none or kFileArchivesOnly is set. Native names and
// kFileNativePath never ask the archives, and with UsingZipFile at 0 neither does a relative name.
TEST_F(CFileLookup, MarkedEntriesThenDiskThenEveryArchive) {
    for (const unsigned int read : kReadModes) {
        // Restores the state that the end of the previous pass changed.
        UsingZipFile = 1;
        WriteBytes("shared.txt", "from disk");
        m_Archives.m_Marked = true;
        EXPECT_EQ(ReadFirstLine("shared.txt", read), "from archive");
        m_Archives.m_Marked = false;
        m_Archives.m_Asked.clear();
        EXPECT_EQ(ReadFirstLine("shared.txt", read), "from disk");
        // An unmarked read asks the archives once, with kFileRead and kFileEnumeratedOnly; the
        // memory flag of the second pass is not passed on.
        EXPECT_EQ(m_Archives.m_Asked, std::vector<unsigned int>{kFileRead | kFileEnumeratedOnly});
        EXPECT_EQ(ReadFirstLine("shared.txt", read | kFileArchivesOnly), "from archive");
        // With the disk copy gone, the archive is the only source.
        std::remove("shared.txt");
        EXPECT_EQ(ReadFirstLine("shared.txt", read), "from archive");
        // kFileArchivesOnly fails for a name that no archive holds.
        EXPECT_EQ(ReadFirstLine("other.txt", read | kFileArchivesOnly), "<none>");

        WriteBytes("shared.txt", "from disk");
        m_Archives.m_Marked = true;
        m_Archives.m_Asked.clear();
        EXPECT_EQ(ReadFirstLine("./shared.txt", read), "from disk");      // native: archives skipped
        EXPECT_EQ(ReadFirstLine("shared.txt", read | kFileNativePath), "from disk");
        EXPECT_TRUE(m_Archives.m_Asked.empty());

        UsingZipFile = 0;
        EXPECT_EQ(ReadFirstLine("shared.txt", read), "from disk");
        EXPECT_TRUE(m_Archives.m_Asked.empty());
    }
}

// With no disk copy, every static question about shared.txt is answered from the archive lookup. A
// loose name that does not exist still counts as writable, and its native name is given the "./"
// prefix.
TEST_F(CFileLookup, StaticQuestionsAskTheArchivesToo) {
    std::remove("shared.txt");
    EXPECT_TRUE(CFile::Exists("shared.txt"));
    EXPECT_TRUE(CFile::IsFileInAnArchive("shared.txt", 0));
    EXPECT_FALSE(CFile::IsWritable("shared.txt"));
    EXPECT_TRUE(CFile::IsWritable("loose.txt"));
    EXPECT_EQ(CFile::GetModifiedFileTime("shared.txt", 0, kFileTimeModified), 1234u);
    EXPECT_EQ(CFile::GetNativeFileName("shared.txt", 0).Compare("Data.zip"), 0);
    EXPECT_EQ(CFile::GetNativeFileName("loose.txt", 0).Compare("./loose.txt"), 0);
}

// Times count 10,000,000 units per second, so the new file is five seconds newer. IsNewer is false
// when the other file is missing.
TEST_F(CFileTest, StaticHelpers) {
    WriteBytes("old.txt", "old");
    WriteBytes("new.txt", "new");
    const uint64_t second = 10000000ull;
    const uint64_t base = FileTimeFromPosixTime(1000000000);
    ASSERT_TRUE(CFile::SetModifiedFileTime("old.txt", base, 0, 4));
    ASSERT_TRUE(CFile::SetModifiedFileTime("new.txt", base + 5 * second, 0, 4));
    EXPECT_TRUE(CFile::IsNewer("new.txt", "old.txt"));
    EXPECT_FALSE(CFile::IsNewer("old.txt", "new.txt"));
    EXPECT_FALSE(CFile::IsNewer("new.txt", "missing.txt"));
    EXPECT_EQ(CFile::GetModifiedFileTime("NEW.txt", 0, kFileTimeModified), base + 5 * second);

    // Exists and Delete match names ignoring case.
    EXPECT_TRUE(CFile::Exists("OLD.TXT"));
    EXPECT_FALSE(CFile::Exists("gone.txt"));
    EXPECT_TRUE(CFile::Delete("Old.txt"));
    EXPECT_FALSE(CFile::Exists("old.txt"));

    WriteBytes("Shot 00.tga", "");
    WriteBytes("Shot 01.tga", "");
    char name[kMaxPathLength];
    // The number is filled into the pattern, skipping 00 and 01 because those files exist, so the
    // first free name is "Shot 02.tga".
    ASSERT_TRUE(CFile::GetAvilableName(name, "Shot %02d.tga", 0));
    EXPECT_STREQ(name, "Shot 02.tga");
    // The folder form returns the name without folder or extension; "Shot 00" is free inside
    // "Shots".
    ASSERT_TRUE(CFile::GetAvailableName(name, "Shots", "Shot %02d", ".tga", 0));
    EXPECT_STREQ(name, "Shot 00");
    WriteBytes("fixed.txt", "");
    EXPECT_FALSE(CFile::GetAvilableName(name, "fixed.txt", 0));    // no number: one name only

    const char payload[] = "0123456789";
    // Save writes exactly 10 bytes, with no terminator.
    ASSERT_TRUE(CFile::Save("save.bin", payload, 10));
    char back[10];
    EXPECT_TRUE(CFile::Load("save.bin", back, 10));
    EXPECT_EQ(std::string(back, 10), "0123456789");
    EXPECT_FALSE(CFile::Load("save.bin", back, 9));                 // the size must match

    // A trailing slash is accepted, both levels are made, and FolderExists matches ignoring case.
    EXPECT_TRUE(CFile::CreateFolderRecursive("Deep/Er/"));
    EXPECT_TRUE(CFile::FolderExists("deep/er/"));
    EXPECT_FALSE(CFile::FolderExists("deep/not"));
}

// Collects each fraction passed to the copy progress callback.
std::vector<float> g_Progress;
void RecordProgress(float f) { g_Progress.push_back(f); }

// Copying 1,200,000 bytes calls the callback with 0, then before each chunk with bytes done over
// the total, then with 1. Index 2, the call before the second chunk, therefore gives a first chunk
// of 524,288 bytes.
TEST_F(CFileTest, CopiesAndComparesContent) {
    std::string big(1200000, 0);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i % 253);
    WriteBytes("big.bin", big);
    g_Progress.clear();
    // kFileCreateFolders lets the copy make the missing "Copies" folder.
    ASSERT_TRUE(CFile::Copy("big.bin", 0, "Copies/big.bin", kFileCreateFolders, RecordProgress));
    EXPECT_EQ(ReadBytes("Copies/big.bin"), big);
    // 0, then before each of three chunks, then 1.
    ASSERT_EQ(g_Progress.size(), 5u);
    EXPECT_EQ(g_Progress.front(), 0.0f);
    EXPECT_EQ(g_Progress[2], 524288.0f / 1200000.0f);
    EXPECT_EQ(g_Progress.back(), 1.0f);

    CFile a, b;
    ASSERT_TRUE(a.Open("big.bin", kFileRead));
    // Opened by a name in different case, for read and write, so one byte can be changed
    // afterwards.
    ASSERT_TRUE(b.Open("copies/BIG.bin", kFileRead | kFileWrite));
    EXPECT_TRUE(a.FilesContentsAreIdentical(&b));
    // One changed byte at 700000 is enough for the comparison to fail.
    b.SeekAbsolute(700000);
    b.Write('!');
    EXPECT_FALSE(a.FilesContentsAreIdentical(&b));
}

// Bytes are moved only when the target is not after the source. Tracing {2,5,3}: "567" from
// position 5 overwrites positions 2 to 4, giving "0156756789". A move toward the end returns 0 and
// leaves the file unchanged, and equal positions or a count of 0 succeed with nothing changed.
TEST_F(CFileTest, MoveBytesWithinFileTowardTheStartOnly) {
    struct { unsigned long to, from, count; int result; const char* after; } cases[] = {
        { 2, 5, 3, 1, "0156756789" },
        { 4, 4, 3, 1, "0123456789" },
        { 1, 5, 0, 1, "0123456789" },
        { 5, 2, 3, 0, "0123456789" },
        { 0, 8, 5, 0, "0123456789" },       // a short read moves nothing
    };
    for (const auto& c : cases) {
        WriteBytes("move.bin", "0123456789");
        CFile file;
        ASSERT_TRUE(file.Open("move.bin", kFileRead | kFileWrite));
        EXPECT_EQ(file.MoveBytesWithinFile(c.to, c.from, c.count), c.result) << c.to << " " << c.from;
        file.Close();
        EXPECT_EQ(ReadBytes("move.bin"), c.after);
    }
    // Chunked: a move longer than one chunk.
    std::string big(200000, 0);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 13);
    WriteBytes("move.bin", big);
    CFile file;
    ASSERT_TRUE(file.Open("move.bin", kFileRead | kFileWrite));
    // Source and target overlap in all but 990 bytes, and the result must still equal the original
    // tail from offset 1000.
    EXPECT_TRUE(file.MoveBytesWithinFile(10, 1000, 199000));
    file.Close();
    EXPECT_EQ(ReadBytes("move.bin").substr(10, 199000), big.substr(1000));
}

// A whole-file memory read supports VirtualRead, which returns pointers into the loaded bytes and
// adds each request to GetVirtualReadTotal. A request past the end gives null, and after the
// failed reopen m_CurNumFilesOpen is 0.
TEST_F(CFileTest, WholeFileIntoMemory) {
    WriteBytes("Mem.txt", "one\ntwo");
    CFile file;
    ASSERT_TRUE(file.Open("mem.txt", kFileRead | kFileReadIntoMemory));
    EXPECT_TRUE(file.GetCanDoVirtualRead());
    const unsigned char* bytes = file.VirtualRead(3);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 3), "one");
    EXPECT_EQ(file.GetVirtualReadTotal(), 3u);
    EXPECT_EQ(file.VirtualRead(10), nullptr);       // more than is left
    EXPECT_FALSE(file.Open("missing.txt", kFileRead | kFileReadIntoMemory));
    EXPECT_EQ(CFile::m_CurNumFilesOpen, 0);
}

} // namespace
