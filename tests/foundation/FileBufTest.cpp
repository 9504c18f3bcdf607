/*
 * Tests the CFileBuf family: line reading on disk and in memory, the growth and ownership rules of
 * CMemFileBuf, seeks and reads that stay in bounds, CRC-32, buffers addressed through a pseudo
 * file name, and the load-order log. Disk buffers come from CFile opening a file in a temporary
 * folder, and memory buffers from CMemFileBuf over the same bytes. One table of cases therefore
 * shows where the two line rules differ.
 */
#include "foundation/FileBuf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/File.h"
#include "foundation/JString.h"
#include "TempFolder.h"

namespace {

using Lines = std::vector<std::string>;

Lines ReadAllLines(CFileBuf* buffer) {
    Lines lines;
    CJString line;
    // The loop stops at 100 lines, so a reader that never reports the end gives a mismatch rather
    // than a hang.
    while (buffer->ReadLine(&line) && lines.size() < 100)
        lines.push_back(line.GetCharPtr());
    return lines;
}

struct LineCase {
    const char* name;
    std::string bytes;
    // Lines expected from a disk buffer and from a memory buffer, which split the same bytes
    // differently.
    Lines disk;
    Lines memory;
};

const std::string kLongLine(300, 'q');
const std::string kEdge78(78, 'e');     // the break straddles the first 80-byte chunk

const LineCase kLineCases[] = {
    { "MixedBreaks", "a\r\nb\n\rc\r\rd", { "a", "b", "c", "", "d" }, { "a", "b", "", "c", "", "d" } },
    { "CrLfLfIsOneBreakOnDisk", "a\r\n\nb", { "a", "b" }, { "a", "", "b" } },
    { "CrCrLfIsOneBreakOnDisk", "a\r\r\nb", { "a", "b" }, { "a", "", "b" } },
    { "LfCr", "a\n\rb", { "a", "b" }, { "a", "", "b" } },
    { "LoneCr", "a\rb", { "a", "b" }, { "a", "b" } },
    { "LoneLf", "a\nb", { "a", "b" }, { "a", "b" } },
    { "NoBreak", "x", { "x" }, { "x" } },
    { "TrailingBreak", "a\r\n", { "a" }, { "a" } },
    { "Empty", "", {}, {} },
    { "LongerThanAChunk", kLongLine + "\r\nz", { kLongLine, "z" }, { kLongLine, "z" } },
    { "BreakAtChunkEnd", kEdge78 + "\r\n\nb", { kEdge78, "b" }, { kEdge78, "", "b" } },
    { "LongLastLine", kLongLine, { kLongLine }, { kLongLine } },
};

class FileBufLines : public TempFolderTest {};

TEST_F(FileBufLines, DiskAndMemoryLineRulesOnTheSameBytes) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.name);
        WriteBytes("lines.txt", c.bytes);
        CFile file;
        ASSERT_TRUE(file.Open("lines.txt", kFileRead));
        EXPECT_EQ(ReadAllLines(file.GetFileBuf()), c.disk);
        EXPECT_EQ(file.GetPosition(), int32_t(c.bytes.size()));

        CMemFileBuf memory;
        memory.OpenReadOnly(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(ReadAllLines(&memory), c.memory);
    }
}

TEST(CMemFileBuf, UnicodeLines) {
    const unsigned short onlyMark[] = { 0xFEFF };
    CMemFileBuf mark;
    mark.OpenReadOnly(reinterpret_cast<const unsigned char*>(onlyMark), sizeof(onlyMark));
    CJString line("old");
    // A text holding only the byte-order mark still yields one empty line, which replaces "old",
    // before the end is reported.
    EXPECT_EQ(mark.ReadUnicodeLine(&line), 1);
    EXPECT_TRUE(line.IsEmpty());
    EXPECT_EQ(mark.ReadUnicodeLine(&line), 0);

    const unsigned short text[] = { 0xFEFF, 'h', 0x263A, '\r', '\n', '\n', 'b' };
    CMemFileBuf buffer;
    buffer.OpenReadOnly(reinterpret_cast<const unsigned char*>(text), sizeof(text));
    ASSERT_EQ(buffer.ReadUnicodeLine(&line), 1);
    ASSERT_TRUE(line.IsUnicode());
    // The mark is consumed and is not part of the line, so 'h' and the character 0x263A give
    // length 2.
    EXPECT_EQ(line.GetLen(), 2u);
    EXPECT_EQ(line.GetCharacter(1), 0x263A);
    ASSERT_EQ(buffer.ReadUnicodeLine(&line), 1);
    // CR LF counts as one break, so the LF that follows it on its own gives this empty line.
    EXPECT_TRUE(line.IsEmpty());
    ASSERT_EQ(buffer.ReadUnicodeLine(&line), 1);
    EXPECT_EQ(line.Compare("b"), 0);
    EXPECT_EQ(buffer.ReadUnicodeLine(&line), 0);

    CMemFileBuf empty;
    EXPECT_EQ(empty.ReadLine(&line), 0);
    EXPECT_EQ(empty.ReadUnicodeLine(&line), 0);
}

TEST(CMemFileBuf, GrowsByHalfAtLeastFour) {
    // Growth adds the larger of half the capacity and 4, unless more is needed. 10 to 11 gives 15,
    // 2 to 3 gives 2 + 4 = 6, and 100 to 400 goes straight to 400 because 150 is too little.
    struct { uint32_t from, need, expect; } cases[] = { { 10, 11, 15 }, { 0, 1, 4 }, { 2, 3, 6 }, { 100, 400, 400 } };
    for (const auto& c : cases) {
        CMemFileBuf buffer;
        if (c.from)
            buffer.Open(new unsigned char[c.from], c.from);
        EXPECT_EQ(buffer.GetCapacity(), c.from);
        buffer.Expand(c.need);
        EXPECT_EQ(buffer.GetCapacity(), c.expect) << c.from << " -> " << c.need;
    }
}

TEST(CMemFileBuf, WritesGrowAndKeepContent) {
    CMemFileBuf buffer;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(buffer.Write(&i, sizeof(i)), sizeof(i));
    EXPECT_EQ(buffer.GetLength(), 4000u);
    ASSERT_TRUE(buffer.SeekAbsolute(4 * 500));
    int v = 7;
    ASSERT_EQ(buffer.Write(&v, 4), 4u);     // overwrite in the middle keeps the length
    EXPECT_EQ(buffer.GetLength(), 4000u);
    buffer.SeekAbsolute(4 * 499);
    int got[2];
    ASSERT_EQ(buffer.Read(got, 8), 8u);
    EXPECT_EQ(got[0], 499);
    EXPECT_EQ(got[1], 7);

    CMemFileBuf copy;
    // Copy matches the content, and one byte written to the copy makes the two differ, so the copy
    // does not share the original's storage.
    copy.Copy(&buffer);
    EXPECT_TRUE(copy.IsTheSameAs(&buffer));
    copy.SeekAbsolute(0);
    copy.Write("x", 1);
    EXPECT_FALSE(copy.IsTheSameAs(&buffer));
}

TEST(CMemFileBuf, ReadsSeeksAndVirtualReadsStayInside) {
    const unsigned char bytes[] = { 1, 2, 3, 4, 5 };
    CMemFileBuf buffer;
    buffer.OpenReadOnly(bytes, sizeof(bytes));
    unsigned char out[8] = {};
    EXPECT_EQ(buffer.Read(out, 8), 5u);
    EXPECT_EQ(buffer.Read(out, 8), 0u);

    // Each row is a seek, whether it succeeds, and the position after it. A failed seek leaves the
    // position where it was. With 5 bytes, 5 is a valid position but 6 and -1 are not.
    struct { bool absolute; int value; int ok; int32_t at; } seeks[] = {
        { true, 5, 1, 5 },  { true, 6, 0, 5 },  { true, -1, 0, 5 }, { true, 2, 1, 2 },
        { false, 3, 1, 5 }, { false, 1, 0, 5 }, { false, -6, 0, 5 }, { false, -5, 1, 0 },
    };
    for (const auto& s : seeks) {
        const int ok = s.absolute ? buffer.SeekAbsolute(s.value) : buffer.SeekRelative(s.value);
        EXPECT_EQ(ok, s.ok) << (s.absolute ? "absolute " : "relative ") << s.value;
        EXPECT_EQ(buffer.GetPosition(), s.at);
    }
    buffer.SeekAbsolute(3);
    // VirtualRead answers a pointer into the buffer and moves past the bytes only when all of them
    // remain; at 3 of 5, asking for 3 fails without moving.
    EXPECT_EQ(buffer.VirtualRead(3), nullptr);
    EXPECT_EQ(buffer.GetPosition(), 3);
    const unsigned char* at = buffer.VirtualRead(2);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at[0], 4);
    EXPECT_EQ(buffer.GetPosition(), 5);
}

TEST(CMemFileBuf, ACallersBlockIsNeverGrownOrFreed) {
    unsigned char block[6] = { 'a', 'b', 'c', 'd', '#', '#' };
    {
        // Passing false keeps the block with the caller: its 4 bytes are the whole capacity, so a
        // write stops at its end.
        CMemFileBuf buffer(block, 4, false);
        buffer.SeekAbsolute(2);
        EXPECT_EQ(buffer.Write("XYZW", 4), 2u);     // only what fits the block
        EXPECT_EQ(buffer.GetCapacity(), 4u);
        EXPECT_EQ(buffer.GetLength(), 4u);
    }   // destroyed: the stack block must not be freed (the sanitizer would tell)
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 6), "abXY##");

    const unsigned char constant[] = "const";
    CMemFileBuf readOnly;
    readOnly.OpenReadOnly(constant, 5);
    EXPECT_EQ(readOnly.Write("x", 1), 0u);
    unsigned char* detached = readOnly.DetachBuffer();     // a copy the caller may free
    ASSERT_NE(detached, nullptr);
    EXPECT_NE(detached, constant);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(detached), 5), "const");
    delete[] detached;
}

TEST(CRC32, MatchesTheZipCrc) {
    // 0xCBF43926 for "123456789" is the standard CRC-32 check value, and empty input gives 0.
    EXPECT_EQ(CalculateCRC32("abc", 3), 0x352441C2u);
    EXPECT_EQ(CalculateCRC32("", 0), 0u);
    EXPECT_EQ(CalculateCRC32("123456789", 9), 0xCBF43926u);
}

class FileBufCrc : public TempFolderTest {};

TEST_F(FileBufCrc, WholeContentInChunksForEveryBufferKind) {
    std::string bytes(100000, 0);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 251);
    const uint32_t expected = CalculateCRC32(bytes.data(), uint32_t(bytes.size()));
    WriteBytes("crc.bin", bytes);
    CFile disk;
    ASSERT_TRUE(disk.Open("crc.bin", kFileRead));
    EXPECT_EQ(disk.GetFileBuf()->CalculateCRC32(), expected);
    EXPECT_EQ(disk.GetPosition(), 100000);

    CMemFileBuf memory;
    memory.OpenReadOnly(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    EXPECT_EQ(memory.CalculateCRC32(), expected);
}

TEST(CFileBufPseudoName, NamesOnlyALiveBuffer) {
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->Write("skip line", 9);
    buffer->SeekAbsolute(5);
    // The pseudo name is "~CFileBuf 0x", the buffer's address in hex, a slash and the given name.
    // With eight hex digits, the slash lands at index 20.
    const CJString name = CFileBuf::GetFileBufAsFileName(buffer, "notes.txt");
    EXPECT_EQ(name.ComparePartial("~CFileBuf 0x", 12), 0);
    EXPECT_EQ(name.FindString("/notes.txt"), 20);
    EXPECT_EQ(CFileBuf::GetFileBufFromFileName(name.GetCharPtr()), buffer);
    EXPECT_TRUE(CFile::Exists(name.GetCharPtr()));      // asking does not use it up

    CFile file;
    ASSERT_TRUE(file.Open(name.GetCharPtr(), kFileRead));
    CJString line;
    ASSERT_TRUE(file.ReadLine(&line));
    // The buffer's position of 5 is kept, so the first line read is what follows "skip ", not the
    // whole text.
    EXPECT_EQ(line.Compare("line"), 0);                 // from the buffer's own position
    file.Close();                                       // the file owned it and destroyed it

    EXPECT_EQ(CFileBuf::GetFileBufFromFileName(name.GetCharPtr()), nullptr);
    EXPECT_FALSE(file.Open(name.GetCharPtr(), kFileRead));
    // Names holding an address that is not a live buffer, a zero address, bad hex digits, or no
    // slash at all are refused.
    for (const char* forged : { "~CFileBuf 0x12345678/x", "~CFileBuf 0x00000000/x", "~CFileBuf 0xZZZZZZZZ/x",
                                "~CFileBuf 0x12" }) {
        EXPECT_EQ(CFileBuf::GetFileBufFromFileName(forged), nullptr) << forged;
        EXPECT_FALSE(file.Open(forged, kFileRead)) << forged;
    }

    CMemFileBuf* other = new CMemFileBuf;
    const CJString otherName = CFileBuf::GetFileBufAsFileName(other, "x");
    CFileBuf::DeleteFileBufReferencedInFileName(otherName.GetCharPtr());
    EXPECT_EQ(CFileBuf::GetFileBufFromFileName(otherName.GetCharPtr()), nullptr);
}

std::vector<std::string> g_Logged;
void RecordLoggedFile(const char* name) { g_Logged.push_back(name); }

TEST(CFileBufLoadOrderLog, ReportsFilesOutsideSessionsExceptMusic) {
    g_Logged.clear();
    CFileBuf::SetLoadOrderLogErrorMessageFunction(RecordLoggedFile);
    // Outside any session, each added file is reported except those under Music, and inside the
    // session nothing is reported.
    CFileBuf::LoadOrderLogAddFile("Data/a.txt");
    CFileBuf::LoadOrderLogAddFile("Music/b.ogg");
    CFileBuf::LoadOrderLogBeginLoadSession("Setup Game");
    CFileBuf::LoadOrderLogAddFile("Data/c.txt");
    CFileBuf::LoadOrderLogEndSession();
    CFileBuf::SetLoadOrderLogErrorMessageFunction(nullptr);
    EXPECT_EQ(g_Logged, std::vector<std::string>{ "Data/a.txt" });
    EXPECT_EQ(CFileBuf::LoadOrderLogSessionsActive, 0);
}

} // namespace
