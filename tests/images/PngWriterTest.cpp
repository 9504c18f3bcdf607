/*
 * Tests the PNG writer used by the test suite by reading its output back as a decoder would.
 * ReadChunks walks the file's chunks and checks each CRC with zlib, and Inflate unpacks the image
 * data so individual pixels can be compared. The tests cover 32-bit frames, conversion of 8-, 16-
 * and 24-bit and run-length frames to RGBA bytes, and refusal of empty frames or unwritable paths.
 * Where the `file` command exists, it is asked to identify the written file.
 */
#include "tests/common/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <zlib.h>

#include "images/Frame.h"

namespace {

// PNG stores lengths, CRCs and sizes most-significant byte first.
uint32_t BigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

struct Chunk {
    std::string                 type;
    std::vector<unsigned char>  data;
};

// Reads a PNG file the way a decoder would, checking every chunk's CRC with
// zlib's own CRC-32 and inflating the image data.
std::vector<Chunk> ReadChunks(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const unsigned char signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    EXPECT_GE(file.size(), 8u);
    EXPECT_EQ(memcmp(file.data(), signature, 8), 0);
    std::vector<Chunk> chunks;
    size_t at = 8;
    // Each chunk is a length, a 4-byte type, the data and a 4-byte CRC: 12 bytes plus the data.
    // The CRC covers type and data only, so it starts 4 bytes in.
    while (at + 12 <= file.size()) {
        const uint32_t length = BigEndian(&file[at]);
        EXPECT_LE(at + 12 + length, file.size());
        if (at + 12 + length > file.size())
            break;
        const uint32_t crc = uint32_t(crc32(0L, &file[at + 4], 4 + length));
        EXPECT_EQ(crc, BigEndian(&file[at + 8 + length])) << "chunk at " << at;
        chunks.push_back({ std::string(reinterpret_cast<const char*>(&file[at + 4]), 4),
                           std::vector<unsigned char>(file.begin() + at + 8, file.begin() + at + 8 + length) });
        at += 12 + length;
    }
    // Landing exactly on the end shows there are no trailing bytes.
    EXPECT_EQ(at, file.size());
    return chunks;
}

std::vector<unsigned char> Inflate(const std::vector<unsigned char>& packed, size_t size) {
    // One spare byte lets a stream longer than expected show up in the caller's size check. The
    // resize keeps only the bytes produced.
    std::vector<unsigned char> raw(size + 1);
    uLongf rawSize = uLongf(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &rawSize, packed.data(), uLong(packed.size())), Z_OK);
    raw.resize(rawSize);
    return raw;
}

TEST(PngWriter, WritesAFileADecoderAccepts) {
    CFrame frame;
    frame.Initialize(5, 3, 32);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 5; ++x) {
            // The y table gives each row's starting pixel; 32-bit pixels are 4 bytes in blue,
            // green, red, alpha order.
            uint8_t* p = frame.GetBuffer() + (frame.GetYTable()[y] + x) * 4;
            p[0] = uint8_t(10 * x);                      // blue
            p[1] = uint8_t(50 * y);                      // green
            p[2] = 200;                                  // red
            p[3] = uint8_t(x == 0 ? 0 : 255);
        }
    const std::string path = WriteTestPicture(&frame, "PngWriter32");
    ASSERT_FALSE(path.empty());

    const std::vector<Chunk> chunks = ReadChunks(path);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    ASSERT_EQ(chunks[0].data.size(), 13u);
    EXPECT_EQ(BigEndian(&chunks[0].data[0]), 5u);
    EXPECT_EQ(BigEndian(&chunks[0].data[4]), 3u);
    EXPECT_EQ(chunks[0].data[8], 8);                     // bits per channel
    EXPECT_EQ(chunks[0].data[9], 6);                     // RGBA

    // Each PNG row is one filter byte plus 5 * 4 bytes, 21 in all, so row 2 starts at byte 42.
    const std::vector<unsigned char> raw = Inflate(chunks[1].data, 3 * (1 + 5 * 4));
    ASSERT_EQ(raw.size(), 3u * (1 + 5 * 4));
    const unsigned char* row2 = &raw[2 * 21];
    EXPECT_EQ(row2[0], 0);                               // filter byte
    const unsigned char* pixel = row2 + 1 + 3 * 4;       // (3, 2)
    // PNG order is red, green, blue, alpha: red 200, green 50 * 2 = 100, blue 10 * 3 = 30.
    EXPECT_EQ(pixel[0], 200);
    EXPECT_EQ(pixel[1], 100);
    EXPECT_EQ(pixel[2], 30);
    EXPECT_EQ(pixel[3], 255);
    EXPECT_EQ(raw[1 + 3], 0);                            // (0, 0) transparent

    // This check runs only where the `file` command is installed.
    if (system("command -v file >/dev/null 2>&1") == 0) {
        const std::string command = "file -b '" + path + "'";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char line[256] = {};
        const bool read = fgets(line, sizeof(line), pipe) != nullptr;
        pclose(pipe);
        ASSERT_TRUE(read);
        EXPECT_NE(std::string(line).find("PNG image data, 5 x 3, 8-bit/color RGBA"), std::string::npos) << line;
    }
}

TEST(PngWriter, EveryDepthBecomesRGBA) {
    CFrame eight, sixteen, twentyFour;
    eight.Initialize(2, 1, 8);
    eight.GetBuffer()[1] = 3;
    CPalette palette;
    palette.Allocate(kPaletteRGB);
    palette.SetColorIndex(3, 11, 22, 33);
    eight.SetPalette(&palette);
    // Index 0 comes out as all zeros; index 3 takes its palette colour at full alpha.
    EXPECT_EQ(FrameToRGBA(&eight), (std::vector<unsigned char>{ 0, 0, 0, 0, 11, 22, 33, 255 }));

    sixteen.Initialize(2, 1, 16);
    const uint16_t pixels[2] = { 0xF800, 0x0841 };
    memcpy(sixteen.GetBuffer(), pixels, 4);
    // 0x0841 holds red 1, green 2 (6 bits) and blue 1, which scale to 1 * 8, 2 * 4 and 1 * 8, all
    // 8.
    EXPECT_EQ(FrameToRGBA(&sixteen), (std::vector<unsigned char>{ 255, 0, 0, 255, 8, 8, 8, 255 }));
    sixteen.AllocateAlphaPlane()[1] = 77;
    // Once an alpha plane exists its bytes replace the full alpha: the untouched first byte gives
    // 0 and the second gives 77.
    EXPECT_EQ(FrameToRGBA(&sixteen), (std::vector<unsigned char>{ 255, 0, 0, 0, 8, 8, 8, 77 }));

    twentyFour.Initialize(1, 1, 24);
    twentyFour.GetBuffer()[0] = 1;                        // blue
    twentyFour.GetBuffer()[2] = 3;                        // red
    EXPECT_EQ(FrameToRGBA(&twentyFour), (std::vector<unsigned char>{ 3, 0, 1, 255 }));

    CFrame empty;
    // An empty frame is refused, and so is a path inside a folder that does not exist.
    EXPECT_FALSE(WritePng(&empty, "/nonexistent/never.png"));
    EXPECT_FALSE(WritePng(&twentyFour, "/nonexistent-folder/never.png"));
}

TEST(PngWriter, RunLengthFramesShowTheirMainStream) {
    // One row of four 16-bit pixels: skip 1, fill 2 with red, copy 1 green.
    std::vector<uint8_t> block = { 0, 0, 0, 0, 0x81, 2, 0x00, 0xF8, 0x41, 0xE0, 0x07 };
    const uint32_t length = uint32_t(block.size());
    // The first four bytes of the block hold the block's own length, 11.
    memcpy(block.data(), &length, 4);
    uint32_t table[2] = { 4, 4 };
    CFrame frame;
    frame.AttachBorrowedData(block.data(), table, 4, 1, kFrameRLEAlpha | kFrameDepth16);
    // The skipped pixel comes out as all zeros.
    EXPECT_EQ(FrameToRGBA(&frame), (std::vector<unsigned char>{ 0, 0, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255,
                                                               0, 255, 0, 255 }));
}

} // namespace
