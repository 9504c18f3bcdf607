/*
 * Tests the record format of CZLibCompressor: a 0x01 tag byte, then the compressed and
 * uncompressed sizes as little-endian 32-bit words, then the zlib stream. Expected records are
 * built here from zlib's own compress2 output, so the layout is pinned byte for byte rather than
 * only by a round trip. Damaged records go both to ReadAndDecompress, which must refuse them and
 * leave the output size untouched, and to a CFile opened with kFileCompressed, which must hand
 * back the raw bytes.
 */
#include "foundation/Compression.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <zlib.h>

#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "TempFolder.h"

namespace {

// Builds the 4-byte little-endian form of v, as the record header stores its sizes; 3000 gives B8
// 0B 00 00.
std::string LittleEndian32(uint32_t v) {
    const char bytes[4] = { char(v), char(v >> 8), char(v >> 16), char(v >> 24) };
    return std::string(bytes, 4);
}

// What zlib itself makes of the bytes at the level.
std::string Deflated(const std::string& data, int level) {
    // compressBound gives the most output zlib may need, so compress2 cannot run out of room; size
    // comes back as the bytes actually written and trims the string.
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, 0);
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(&out[0]), &size,
                        reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()), level), Z_OK);
    out.resize(size);
    return out;
}

// The buffer is not freed here: each caller passes it to CFile::Open. It is rewound so that
// reading starts at the first byte, and an empty input leaves a zero-length buffer.
CMemFileBuf* BufferHolding(const std::string& bytes) {
    CMemFileBuf* buffer = new CMemFileBuf;
    if (!bytes.empty())
        buffer->Write(bytes.data(), uint32_t(bytes.size()));
    buffer->SeekAbsolute(0);
    return buffer;
}

std::string Contents(CFile& file) {
    const uint32_t length = file.GetLength();
    file.SeekAbsolute(0);
    std::string bytes(length, 0);
    if (length)
        file.Read(&bytes[0], length);
    return bytes;
}

TEST(CZLibCompressor, RecordsByteForByte) {
    std::string pattern;
    for (int i = 0; i < 5000; ++i)
        pattern += char('a' + i % 7 + (i / 500));
    struct { const char* name; std::string data; unsigned int level; } cases[] = {
        { "empty at 6", "", 6 },
        { "empty at 9", "", 9 },
        { "text at 6", "hello hello hello hello", 6 },
        { "pattern at 6", pattern, 6 },
        { "pattern at 9", pattern, 9 },
    };
    for (const auto& c : cases) {
        CFile file;
        file.Open(new CMemFileBuf, kFileWrite);
        CZLibCompressor compressor;
        ASSERT_EQ(compressor.CompressAndWrite(&file, reinterpret_cast<const unsigned char*>(c.data.data()),
                                              c.data.size(), c.level), 1) << c.name;
        const std::string stream = Deflated(c.data, int(c.level));
        // For the 23-byte text case the header is 01, then the stream length, then 17 00 00 00.
        const std::string expected = std::string(1, '\x01') + LittleEndian32(uint32_t(stream.size())) +
                                     LittleEndian32(uint32_t(c.data.size())) + stream;
        EXPECT_EQ(Contents(file), expected) << c.name;

        file.SeekAbsolute(0);
        // 0xDEAD is a sentinel: the read must overwrite it with the real size, including 0 for the
        // empty cases.
        uint32_t size = 0xDEAD;
        unsigned char* back = compressor.ReadAndDecompress(&file, &size);
        ASSERT_NE(back, nullptr) << c.name;
        EXPECT_EQ(size, c.data.size());
        EXPECT_EQ(std::string(reinterpret_cast<char*>(back), size), c.data);
        delete[] back;
    }
    // The empty stream at the default level, pinned.
    EXPECT_EQ(Deflated("", 6), std::string("\x78\x9C\x03\x00\x00\x00\x00\x01", 8));
}

TEST(CZLibCompressor, AZlibErrorWritesNoRecord) {
    CFile file;
    file.Open(new CMemFileBuf, kFileWrite);
    CZLibCompressor compressor;
    const unsigned char data[] = "some data";
    // 42 is not a zlib level, so compression fails, and no part of a record may reach the file.
    EXPECT_EQ(compressor.CompressAndWrite(&file, data, sizeof(data), 42), 0);   // no such level
    EXPECT_EQ(file.GetLength(), 0u);
    // out starts as a non-null dummy, so the check below proves that Compress clears it on
    // failure.
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    EXPECT_EQ(compressor.Compress(&out, data, sizeof(data), 42), 0u);
    EXPECT_EQ(out, nullptr);
}

class CZLibRecordFiles : public TempFolderTest {};

TEST_F(CZLibRecordFiles, DamagedRecordsFailCleanly) {
    const std::string data(3000, 'x');
    const std::string stream = Deflated(data, 9);
    auto record = [&](uint32_t compressed, uint32_t uncompressed, const std::string& body) {
        return std::string(1, '\x01') + LittleEndian32(compressed) + LittleEndian32(uncompressed) + body;
    };
    std::string corrupt = stream;
    // One byte in the middle and one near the start of the stream are flipped, damaging the
    // deflate data so that inflating it fails.
    corrupt[corrupt.size() / 2] ^= 0x55;
    corrupt[2] ^= 0x55;
    struct { const char* name; std::string bytes; } cases[] = {
        { "not a record", "\x02 something else" },
        { "header cut short", std::string("\x01\x10\x00\x00", 4) },
        { "data cut short", record(uint32_t(stream.size()), 3000, stream.substr(0, stream.size() / 2)) },
        { "compressed size beyond the file", record(0x7FFFFFFF, 3000, stream) },
        { "uncompressed size too small", record(uint32_t(stream.size()), 2999, stream) },
        { "uncompressed size too large", record(uint32_t(stream.size()), 3001, stream) },
        { "uncompressed size absurd", record(uint32_t(stream.size()), 0xFFFFFFF0u, stream) },
        { "corrupt stream", record(uint32_t(corrupt.size()), 3000, corrupt) },
        { "empty", "" },
    };
    for (const auto& c : cases) {
        CFile file;
        file.Open(BufferHolding(c.bytes), kFileRead);
        CZLibCompressor compressor;
        // 77 is a sentinel: on each refusal the size must be left as it was.
        uint32_t size = 77;
        EXPECT_EQ(compressor.ReadAndDecompress(&file, &size), nullptr) << c.name;
        EXPECT_EQ(size, 77u) << c.name;

        // Opened as a compressed file, damaged content reads as it is.
        WriteBytes("damaged.dat", c.bytes);
        CFile opened;
        ASSERT_TRUE(opened.Open("damaged.dat", kFileRead | kFileCompressed)) << c.name;
        EXPECT_EQ(opened.GetPosition(), 0) << c.name;
        EXPECT_EQ(Contents(opened), c.bytes) << c.name;
    }
    // The honest record still reads, and inflates when opened.
    CFile file;
    file.Open(BufferHolding(record(uint32_t(stream.size()), 3000, stream)), kFileRead);
    uint32_t size = 0;
    unsigned char* back = CZLibCompressor().ReadAndDecompress(&file, &size);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(size, 3000u);
    delete[] back;
    WriteBytes("honest.dat", record(uint32_t(stream.size()), 3000, stream));
    ASSERT_TRUE(file.Open("honest.dat", kFileRead | kFileCompressed));
    EXPECT_EQ(Contents(file), data);
}

TEST(CZLibCompressor, WasErrorAcceptsOkEndAndDictionary) {
    EXPECT_FALSE(CZLibCompressor::WasError(Z_OK));
    EXPECT_FALSE(CZLibCompressor::WasError(Z_STREAM_END));
    EXPECT_FALSE(CZLibCompressor::WasError(Z_NEED_DICT));
    EXPECT_TRUE(CZLibCompressor::WasError(Z_DATA_ERROR));
    EXPECT_TRUE(CZLibCompressor::WasError(Z_BUF_ERROR));
}

} // namespace
