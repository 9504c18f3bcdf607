// Source images: the TGA and RLA readers, the TGA writer, the handler registry,
// the filter chain and the compressed frame cache with building on demand.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "images/ImageFileHandler.h"
#include "images/RLEStream.h"
#include "images/GamePalette.h"
#include "tests/foundation/TempFolder.h"
#include "tests/images/ImageBytes.h"

using namespace ImageBytes;

namespace {

// Copies the generated bytes into the string form that WriteBytes takes, byte for byte, zeros
// included, so a made-up file can be put on disk unchanged.
std::string AsString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Reads a TGA straight from memory under a fixed name and asks for a frame of the given depth; the
// result is the reader's own success flag, and the frame is whatever the reader left in it.
bool ReadTGA(CFrame* frame, const Bytes& bytes, uint32_t depth) {
    CTGAFileIO io;
    return io.ReadBitsFromBuffer(frame, bytes.data(), uint32_t(bytes.size()), "test.tga", depth);
}

// The Y table gives each row's start counted in pixels, not bytes, so x is added before scaling by
// bytes per pixel: with 74 for row 2 of a 32-bit frame, pixel (3, 2) is at byte (74 + 3) * 4 =
// 308.
const uint8_t* Pixel(const CFrame& frame, uint32_t x, uint32_t y) {
    return frame.GetBuffer() + (size_t(frame.GetYTable()[y]) + x) * frame.GetBytesPerPixel();
}

// Moves a file's modification time relative to now, so a source can be made older or newer than
// its cache without waiting.
void SetTime(const std::string& path, int secondsFromNow) {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() +
                                               std::chrono::seconds(secondsFromNow));
}

} // namespace

// ---------------------------------------------------------------------------
// TGA reading

TEST(TGAReadTest, PlainAndRunLengthOfBothDepthsAndOriginsReadTheSamePicture) {
    // One picture is read sixteen ways: 2 file depths, plain or run-length, either origin, into a
    // 24- or 32-bit frame. Every way must give back the same pixels.
    const Picture picture = MakePicture(37, 5, 9);
    for (uint32_t bits : {24u, 32u})
        for (bool runLength : {false, true})
            for (bool top : {false, true})
                for (uint32_t depth : {24u, 32u}) {
                    // Labels any failure with the combination being read, since the same
                    // assertions run sixteen times.
                    SCOPED_TRACE(testing::Message() << bits << " bits, rle " << runLength << ", top " << top
                                                    << ", frame depth " << depth);
                    CFrame frame;
                    // A non-empty image ID means the reader has to skip those bytes between the
                    // 18-byte header and the pixels.
                    ASSERT_TRUE(ReadTGA(&frame, MakeTGA(picture, bits, runLength, top, "id"), depth));
                    ASSERT_EQ(frame.GetWidth(), 37u);
                    ASSERT_EQ(frame.GetHeight(), 5u);
                    // The frame takes the depth asked for, not the file's: a 24-bit file can fill
                    // a 32-bit frame and the other way round.
                    ASSERT_EQ(frame.GetBitDepth(), depth);
                    for (uint32_t y = 0; y < 5; ++y)
                        for (uint32_t x = 0; x < 37; ++x) {
                            const uint8_t* want = picture.At(x, y);
                            const uint8_t* got = Pixel(frame, x, y);
                            // Only blue, green and red are compared here, because a 24-bit frame
                            // holds no alpha and a 24-bit file carries none.
                            ASSERT_EQ(0, memcmp(want, got, 3)) << x << "," << y;
                            if (depth == 32) {
                                // A 24-bit file: pure black transparent, everything else opaque.
                                const uint32_t alpha = bits == 32 ? want[3]
                                                                  : ((want[0] | want[1] | want[2]) ? 255u : 0u);
                                // For a 24-bit file the expected alpha comes from the colour: 0
                                // only when blue, green and red are all 0, 255 when any of them is
                                // not.
                                ASSERT_EQ(got[3], alpha) << x << "," << y;
                            }
                        }
                }
}

// The 16-bit frame is checked only at the two packing extremes: all-zero black and all-ones white.
TEST(TGAReadTest, SixteenBitFramesArePacked565AndBlackGoesTransparentAt32) {
    Picture picture = MakePicture(4, 1, 0);
    // Zeroes all four bytes of pixel 0, alpha included, so both the 16-bit and the 32-bit load see
    // pure black.
    memset(picture.bgra.data(), 0, 4);                     // pixel 0 black
    const uint8_t white[4] = {255, 255, 255, 255};
    // Pixel 1 becomes white at full alpha. Its three colour bytes of 255 must fill all 16 bits
    // once packed 5-6-5.
    memcpy(&picture.bgra[4], white, 4);
    CFrame frame16;
    // Run-length, top-origin 24-bit file into a 16-bit frame, so the 565 packing is reached
    // through the packet decoder.
    ASSERT_TRUE(ReadTGA(&frame16, MakeTGA(picture, 24, true, true), 16));
    uint16_t pixels[2];
    // Copies the first two packed pixels out of the frame buffer. Four bytes is two 16-bit pixels.
    memcpy(pixels, frame16.GetBuffer(), 4);
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[1], 0xFFFF);
    CFrame frame32;
    // The same picture from a plain file into a 32-bit frame. Since a 24-bit file has no alpha,
    // the black pixel's alpha must come out 0.
    ASSERT_TRUE(ReadTGA(&frame32, MakeTGA(picture, 24, false, true), 32));
    EXPECT_EQ(Pixel(frame32, 0, 0)[3], 0);
    EXPECT_EQ(Pixel(frame32, 1, 0)[3], 255);
}

// Each case changes a single byte of an otherwise valid 3 by 2 header. The loader and the depth
// probe must both refuse every case.
TEST(TGAReadTest, RefusedHeadersAndDepths) {
    const Bytes good = MakeTGA(MakePicture(3, 2, 1), 24, false, true);
    struct Case { const char* what; size_t at; uint8_t value; };
    const Case cases[] = {
        {"colour-mapped", 1, 1}, {"grey image type", 2, 3}, {"16-bit pixels", 16, 16}, {"8-bit pixels", 16, 8},
        {"zero width", 12, 0},
    };
    // Offsets 1, 2 and 16 are the colour map type, the image type and the bits per pixel; offset
    // 12 is the low byte of the width.
    for (const Case& c : cases) {
        Bytes bad = good;
        bad[c.at] = c.value;
        // The width is 16 bits little-endian in bytes 12 and 13, so both are cleared to make it 0
        // whatever the high byte held.
        if (c.at == 12)
            bad[13] = 0;
        CFrame frame;
        EXPECT_FALSE(ReadTGA(&frame, bad, 32)) << c.what;
        CTGAFileIO io;
        // GetBitDepth reads only the header and must return 0 for the same cases the loader
        // refuses, so that probing and loading agree.
        EXPECT_EQ(io.GetBitDepth(bad.data(), uint32_t(bad.size())), 0u) << c.what;
    }
    CFrame frame;
    // A valid file still fails when the frame depth asked for is 12.
    EXPECT_FALSE(ReadTGA(&frame, good, 12)) << "a frame depth the reader cannot make";
}

// Both the plain and the run-length form are cut to every shorter length, from 0 bytes to one
// short of the whole, and each cut must be refused.
TEST(TGAReadTest, CutFilesAndLyingSizesAreRefused) {
    for (bool runLength : {false, true}) {
        const Bytes whole = MakeTGA(MakePicture(29, 6, 3), 32, runLength, false);
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            CFrame frame;
            EXPECT_FALSE(ReadTGA(&frame, Bytes(whole.begin(), whole.begin() + long(cut)), 32))
                << "rle " << runLength << " cut at " << cut;
        }
        // A header claiming a huge picture over a few bytes of data.
        Bytes lying = whole;
        // Width and height both become 65535, a claim of about 4.3 billion pixels over data sized
        // for 29 by 6.
        lying[12] = lying[13] = lying[14] = lying[15] = 0xFF;
        CFrame frame;
        EXPECT_FALSE(ReadTGA(&frame, lying, 32));
        // After the refusal the frame holds no buffer, so no allocation sized from the lying
        // header is left behind.
        EXPECT_EQ(frame.GetBuffer(), nullptr);
    }
}

// Starts from a plain 4 by 2 header, switches it to run-length (type 10) and keeps only the 18
// header bytes, so the packets below are the whole pixel data.
TEST(TGAReadTest, APacketCrossingTheEndOfALineFailsTheLoad) {
    Picture picture = MakePicture(4, 2, 0);
    Bytes header = MakeTGA(picture, 24, false, true);
    header[2] = 10;
    header.resize(18);
    struct Case {
        const char* what;
        Bytes packets;
    } cases[] = {
        {"a run of six pixels on a line of four", {0x80 | 5, 1, 2, 3, 0x80 | 1, 1, 2, 3}},
        {"a raw packet of five pixels", {4, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 0x80 | 3, 1, 2, 3}},
        {"the second line overruns", {0x80 | 3, 1, 2, 3, 0x80 | 2, 1, 2, 3, 0x80 | 2, 1, 2, 3}},
    };
    // In each case the packets hold enough pixels overall, but one packet reaches past the end of
    // a line. The reader must refuse it, not carry it on to the next line.
    for (const Case& c : cases) {
        Bytes bytes = header;
        bytes.insert(bytes.end(), c.packets.begin(), c.packets.end());
        // The zero padding means the data does not simply run out, so running out of bytes cannot
        // be the reason for the refusal.
        bytes.resize(bytes.size() + 16, 0);                // enough bytes that only the packet is at fault
        CFrame frame;
        EXPECT_FALSE(ReadTGA(&frame, bytes, 32)) << c.what;
    }
}

// ---------------------------------------------------------------------------
// TGA writing

class TGAWriteTest : public TempFolderTest {};

// Row 0 gives 200 equal pixels and then one more, which must be split at the 128-pixel limit. Row
// 1 gives all-different pixels for raw packets.
TEST_F(TGAWriteTest, RowsAreRunLengthPacketsOfAtMost128BottomFirst) {
    CFrame frame;
    frame.Initialize(201, 2, 24);
    uint8_t* bits = frame.GetBuffer();
    for (uint32_t x = 0; x < 201; ++x) {
        bits[x * 3] = 7;                                    // bottom row: 200 equal pixels, then one other
        // Row 1's red is x, so no two neighbours match and the whole row is written as raw
        // packets.
        bits[201 * 3 + x * 3 + 2] = uint8_t(x);             // top row... row 1 is the bottom
    }
    // The last pixel of row 0 gets a different blue, ending the run of 200 and leaving it a single
    // raw pixel.
    bits[200 * 3] = 9;
    CTGAFileIO io;
    // io.Save writes into the temporary folder of the fixture, and ReadBytes reads the file back
    // by the same relative name.
    ASSERT_TRUE(io.Save(&frame, "out.tga", 0));
    const std::string file = ReadBytes("out.tga");
    ASSERT_GE(file.size(), 18u);
    // Type 10 is run-length true colour, the same value MakeTGA writes when runLength is set.
    EXPECT_EQ(uint8_t(file[2]), 10);
    EXPECT_EQ(uint8_t(file[16]), 24);
    // Descriptor 0 means no alpha bits and no top-origin flag, so the rows are stored bottom
    // first.
    EXPECT_EQ(uint8_t(file[17]), 0);
    // The first row written is the bottom one (frame row 1): all raw pixels of increasing red.
    // Frame row 0 follows: a run of 128, a run of 72, a raw single pixel.
    const size_t row0 = file.size() - (4 + 4 + 4);
    EXPECT_EQ(uint8_t(file[row0]), 0x80 | 127);
    EXPECT_EQ(uint8_t(file[row0 + 4]), 0x80 | 71);
    EXPECT_EQ(uint8_t(file[row0 + 8]), 0);
    CFrame back;
    // The saved file is read back and compared with the frame over 201 * 2 * 3 bytes.
    ASSERT_TRUE(ReadTGA(&back, Bytes(file.begin(), file.end()), 24));
    EXPECT_EQ(0, memcmp(back.GetBuffer(), frame.GetBuffer(), 201 * 2 * 3));
}

// At 8 bits a pair of equal pixels is written raw, while at 32 bits a pair becomes a run. An 8-bit
// frame also gets a 256-entry grey colour map.
TEST_F(TGAWriteTest, PairsRunAtTrueColourButNotAt8BitsAndAn8BitFrameGetsAGreyMap) {
    CFrame frame8;
    frame8.Initialize(3, 1, 8);
    memset(frame8.GetBuffer(), 5, 2);
    frame8.GetBuffer()[2] = 6;
    CTGAFileIO io;
    ASSERT_TRUE(io.Save(&frame8, "eight.tga", 0));
    const std::string eight = ReadBytes("eight.tga");
    // 18 header bytes, 256 map entries of 3 bytes, then a raw packet of two pixels (1 + 2 bytes)
    // and a raw packet of one (1 + 1). The two equal 5s are not a run.
    ASSERT_EQ(eight.size(), 18u + 768u + 1u + 2u + 1u + 1u);
    // Colour map type 1, and at byte 2 the image type 9: run-length colour-mapped.
    EXPECT_EQ(uint8_t(eight[1]), 1);
    EXPECT_EQ(uint8_t(eight[2]), 9);
    // Map entry 200 starts at byte 18 + 3 * 200. On a grey ramp its first component equals its
    // index.
    EXPECT_EQ(uint8_t(eight[18 + 3 * 200]), 200);          // grey ramp
    EXPECT_EQ(uint8_t(eight[18 + 768]), 1);                 // raw packet of two (the limit), then the last
    CFrame frame32;
    frame32.Initialize(2, 1, 32);
    // Two identical 32-bit pixels, every byte 0x44.
    memset(frame32.GetBuffer(), 0x44, 8);
    ASSERT_TRUE(io.Save(&frame32, "pair.tga", 0));
    const std::string pair = ReadBytes("pair.tga");
    // 0x81 is a run packet of two, so at 32 bits even a pair is written as a run.
    EXPECT_EQ(uint8_t(pair[18]), 0x81);
}

// 0xF800 is full red and 0x07E0 full green in 565 packing. Each must come back as 255 in its
// 24-bit channel.
TEST_F(TGAWriteTest, ASixteenBitFrameIsSavedAs24Bits) {
    CFrame frame;
    frame.Initialize(2, 1, 16);
    const uint16_t pixels[2] = {0xF800, 0x07E0};
    memcpy(frame.GetBuffer(), pixels, 4);
    CTGAFileIO io;
    ASSERT_TRUE(io.Save(&frame, "wide.tga", 0));
    const std::string file = ReadBytes("wide.tga");
    EXPECT_EQ(uint8_t(file[16]), 24);
    CFrame back;
    ASSERT_TRUE(ReadTGA(&back, Bytes(file.begin(), file.end()), 24));
    // Red is byte 2 of a pixel. A full 5-bit red must widen to 255, not to 248.
    EXPECT_EQ(Pixel(back, 0, 0)[2], 255);
    EXPECT_EQ(Pixel(back, 1, 0)[1], 255);
}

// ---------------------------------------------------------------------------
// RLA reading

namespace {
// For x = 0 gives 0. Otherwise it packs 1023 into bits 20 to 29, 512 into bits 10 to 19 and 1 into
// bits 0 to 9. The extra channels get these values, so the reader has to step over real data.
uint32_t NormalValue(uint32_t x, uint32_t) {
    return x == 0 ? 0 : (1023u << 20) | (512u << 10) | 1u;
}
} // namespace

// A width of 150 is more than one 128-byte literal packet, so each plane of a line takes more than
// one packet.
TEST(RLAReadTest, ColourAndMatteGoToThe32BitFrameBottomLineLast) {
    const Picture picture = MakePicture(150, 4, 2);
    // No extra channels, one, two, or all thirteen letters. Each letter adds planes after the
    // matte that must not disturb the colour.
    for (const char* channels : {"", "G", "ZN", "ZEOUNRCBIGTVW"}) {
        CFrame frame;
        // MakeRLA writes the bottom line first, and the frame must still come out top-down,
        // matching picture.At row for row.
        const Bytes bytes = MakeRLA(picture, channels, 8, &NormalValue);
        ASSERT_TRUE(CRLAFileIO::ReadRLAFromBuffer(&frame, bytes.data(), uint32_t(bytes.size()))) << channels;
        ASSERT_EQ(frame.GetBitDepth(), 32u);
        ASSERT_EQ(frame.GetWidth(), 150u);
        ASSERT_EQ(frame.GetHeight(), 4u);
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 150; ++x)
                ASSERT_EQ(0, memcmp(Pixel(frame, x, y), picture.At(x, y), 4)) << channels << " " << x << "," << y;
    }
}

TEST(RLAReadTest, RefusesOtherChannelDepthsCutFilesAndLyingSizes) {
    const Picture picture = MakePicture(20, 3, 4);
    CFrame frame;
    // 16 bits per channel in header field 658 is refused even though the planes are laid out as
    // 8-bit data.
    const Bytes sixteen = MakeRLA(picture, "", 16);
    EXPECT_FALSE(CRLAFileIO::ReadRLAFromBuffer(&frame, sixteen.data(), uint32_t(sixteen.size())));
    // A Z channel adds extra planes, so cuts also land inside channel data that the reader only
    // skips.
    const Bytes whole = MakeRLA(picture, "Z");
    for (size_t cut = 0; cut < whole.size(); ++cut)
        EXPECT_FALSE(CRLAFileIO::ReadRLAFromBuffer(&frame, whole.data(), uint32_t(cut))) << cut;
    Bytes lying = whole;
    // Bytes 10 and 11 hold the active window's right edge. 0x7FFF means 32768 pixels a line over
    // planes that hold 20.
    PutBE16(lying, 10, 0x7FFF);                                      // a much wider active area
    EXPECT_FALSE(CRLAFileIO::ReadRLAFromBuffer(&frame, lying.data(), uint32_t(lying.size())));
    lying = whole;
    // The first line-table entry sits right after the 740-byte header.
    PutBE32(lying, 740, 0x7FFFFFFF);                                 // a line offset past the end
    EXPECT_FALSE(CRLAFileIO::ReadRLAFromBuffer(&frame, lying.data(), uint32_t(lying.size())));
    lying = whole;
    // A bottom edge of 5 claims six lines, but the table was written for three.
    PutBE16(lying, 14, 5);                                           // taller than its line table
    EXPECT_FALSE(CRLAFileIO::ReadRLAFromBuffer(&frame, lying.data(), uint32_t(lying.size())));
}

// The letters after "(" map to bits in the order MakeRLA uses: Z is bit 0, N bit 4, W bit 12, so
// "ZN" gives 0x11. Other characters add nothing, and with no letters the result is 0.
TEST(RLAReadTest, ChannelLettersAndNormals) {
    EXPECT_EQ(CRLAFileIO::ChannelsFromString("rgba"), 0u);
    EXPECT_EQ(CRLAFileIO::ChannelsFromString("x ("), 0u);
    EXPECT_EQ(CRLAFileIO::ChannelsFromString("x (ZN?"), 0x11u);
    EXPECT_EQ(CRLAFileIO::ChannelsFromString("(W"), 1u << 12);
    CFrame normals;
    normals.Initialize(2, 1, 24);
    const uint32_t values[2] = {0, (1023u << 20) | (512u << 10) | 1u};
    // Unpacks the 10-bit fields of each value into the 24-bit frame: the top field goes to red,
    // the middle one to green, the low one to blue.
    CRLAFileIO::DecompressRlaVectors(values, 2, 0, &normals);
    EXPECT_EQ(Pixel(normals, 0, 0)[2], 0);
    EXPECT_EQ(Pixel(normals, 1, 0)[2], 255);                // 1023 becomes 255, not 256
    // 512 of 1023 gives green 128, and a low field of 1 gives blue 0.
    EXPECT_EQ(Pixel(normals, 1, 0)[1], 128);
    EXPECT_EQ(Pixel(normals, 1, 0)[0], 0);
}

// ---------------------------------------------------------------------------
// BMP writing and reading

class BMPFileTest : public TempFolderTest {};

// The writer's bytes, checked field by field: a 54-byte header, 24 bits a
// pixel, rows bottom first, each padded with zeros to a multiple of 4 bytes.
// Widths 1 to 4 give every amount of padding; every depth is written as 24 bits.
TEST_F(BMPFileTest, WrittenAs24BitsBottomUpWithRowsPaddedToFourBytes) {
    // A row takes 3 bytes per pixel, so widths 1, 2, 3, 4 and 5 need 1, 2, 3, 0 and 1 padding
    // bytes. The depths cover 32, 24 and 16 bits.
    const struct { uint32_t width, height, depth, padding; } cases[] = {
        { 1, 3, 32, 1 }, { 2, 2, 24, 2 }, { 3, 2, 32, 3 }, { 4, 1, 24, 0 }, { 5, 2, 16, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.depth << " bits");
        CFrame frame;
        frame.Initialize(c.width, c.height, c.depth);
        ASSERT_NE(frame.GetBuffer(), nullptr);
        // Pixel (x, y): blue 8x, green 40y + 16, red 200, as the depth holds it.
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x)
                frame.PSet(int(x), int(y), CColor(200, 40 * y + 16, 8 * x, 255));
        CBMPFileIO io;
        ASSERT_TRUE(io.Save(&frame, "Out.BMP", 0));
        const std::string bytes = ReadBytes("Out.BMP");
        // Bytes per file row with padding, e.g. width 5: 15 + 1 = 16.
        const uint32_t row = c.width * 3 + c.padding;
        ASSERT_EQ(row % 4, 0u);
        // The file is exactly the 54-byte header plus the rows; for 5 by 2 that is 54 + 32 = 86
        // bytes.
        ASSERT_EQ(bytes.size(), 54u + row * c.height);
        // Little-endian 32-bit read from the written bytes.
        auto u32 = [&](size_t at) { return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
                                           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24; };
        auto u16 = [&](size_t at) { return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8; };
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        // The file-size field must match the real length.
        EXPECT_EQ(u32(2), bytes.size());
        // Pixel data starts right after the 14-byte file header and the 40-byte info header.
        EXPECT_EQ(u32(10), 54u);
        EXPECT_EQ(u32(14), 40u);
        EXPECT_EQ(u32(18), c.width);
        EXPECT_EQ(u32(22), c.height);                       // positive: bottom-up
        EXPECT_EQ(u16(26), 1u);
        EXPECT_EQ(u16(28), 24u);
        EXPECT_EQ(u32(30), 0u);                             // uncompressed
        // The image-size field counts the padding bytes too.
        EXPECT_EQ(u32(34), row * c.height);
        for (uint32_t y = 0; y < c.height; ++y) {
            // File row height - 1 - y holds frame row y, so frame row 0 is the last row in the
            // file.
            const size_t start = 54 + size_t(c.height - 1 - y) * row;  // the bottom row first
            for (uint32_t x = 0; x < c.width; ++x) {
                CColor want;
                // The expected colour is read back from the frame, not taken from the PSet values,
                // because a 16-bit frame keeps fewer bits than it was given.
                frame.PPoint(int(x), int(y), &want);
                EXPECT_EQ(uint8_t(bytes[start + x * 3]), want.GetBlue()) << x << "," << y;
                EXPECT_EQ(uint8_t(bytes[start + x * 3 + 1]), want.GetGreen()) << x << "," << y;
                EXPECT_EQ(uint8_t(bytes[start + x * 3 + 2]), want.GetRed()) << x << "," << y;
            }
            // Every padding byte must be zero.
            for (uint32_t p = 0; p < c.padding; ++p)
                EXPECT_EQ(bytes[start + c.width * 3 + p], 0) << "padding of row " << y;
        }
        // Read back: the same colours, opaque.
        CFrame back;
        // The probe reports 24 bits from the header alone, whatever depth the frame had.
        ASSERT_EQ(io.GetBitDepth(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size())), 24u);
        ASSERT_TRUE(io.ReadBitsFromBuffer(&back, reinterpret_cast<const uint8_t*>(bytes.data()),
                                          uint32_t(bytes.size()), "Out.BMP", 24));
        ASSERT_EQ(back.GetWidth(), c.width);
        ASSERT_EQ(back.GetHeight(), c.height);
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x) {
                CColor want, got;
                frame.PPoint(int(x), int(y), &want);
                back.PPoint(int(x), int(y), &got);
                EXPECT_EQ(got.GetRed(), want.GetRed()) << x << "," << y;
                EXPECT_EQ(got.GetGreen(), want.GetGreen()) << x << "," << y;
                EXPECT_EQ(got.GetBlue(), want.GetBlue()) << x << "," << y;
            }
    }
}

// Files written by hand: top-down rows, 32 bits with and without alpha, and
// the refusals (compressed, other depths, rows past the end, no frame to write).
TEST_F(BMPFileTest, ReadsEitherRowOrderAndRefusesWhatItCannotHold) {
    // Builds a bare 54-byte header with the given fields in front of the given pixel bytes. A
    // negative height goes in as its two's complement, which marks top-down rows.
    auto make = [](int32_t width, int32_t height, uint32_t bits, uint32_t compression, const Bytes& pixels) {
        Bytes out(54, 0);
        out[0] = 'B';
        out[1] = 'M';
        // Writes v into n bytes starting at at, low byte first.
        auto put = [&](size_t at, uint32_t v, int n) { for (int i = 0; i < n; ++i) out[at + i] = uint8_t(v >> (8 * i)); };
        put(2, uint32_t(54 + pixels.size()), 4);
        put(10, 54, 4);
        put(14, 40, 4);
        put(18, uint32_t(width), 4);
        put(22, uint32_t(height), 4);
        put(26, 1, 2);
        put(28, bits, 2);
        put(30, compression, 4);
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    };
    // Two rows of one pixel: blue then red, in file order.
    const Bytes rows24 = { 255, 0, 0, 0, 0, 0, 255, 0 };
    // The fourth bytes differ, 128 then 64, so the alpha read shows which file row ended up on
    // top.
    const Bytes rows32 = { 255, 0, 0, 128, 0, 0, 255, 64 };
    // All fourth bytes are zero. The expected alpha of 255 below shows the reader treats such
    // bytes as unused and makes the pixels opaque.
    const Bytes rows32NoAlpha = { 255, 0, 0, 0, 0, 0, 255, 0 };
    // topRed and topAlpha are what frame row 0 must hold. Bottom-up puts the second file row (red,
    // alpha 64) on top; top-down puts the first (blue).
    const struct { const char* name; Bytes file; uint32_t depth; uint32_t topRed, topAlpha; } readable[] = {
        { "24-bit bottom-up", make(1, 2, 24, 0, rows24), 24, 255, 255 },
        { "24-bit top-down", make(1, -2, 24, 0, rows24), 24, 0, 255 },
        { "32-bit with alpha", make(1, 2, 32, 0, rows32), 32, 255, 64 },
        { "32-bit, fourth bytes unused", make(1, 2, 32, 0, rows32NoAlpha), 32, 255, 255 } };
    CBMPFileIO io;
    for (const auto& r : readable) {
        CFrame frame;
        ASSERT_EQ(io.GetBitDepth(r.file.data(), uint32_t(r.file.size())), r.depth) << r.name;
        ASSERT_TRUE(io.ReadBitsFromBuffer(&frame, r.file.data(), uint32_t(r.file.size()), "x.BMP", r.depth)) << r.name;
        ASSERT_EQ(frame.GetHeight(), 2u) << r.name;
        EXPECT_EQ(Pixel(frame, 0, 0)[2], r.topRed) << r.name;
        // The other row holds the other colour, so its red is the complement: 0 or 255.
        EXPECT_EQ(Pixel(frame, 0, 1)[2], 255u - r.topRed) << r.name;
        // Alpha is checked only when the frame came out at 32 bits.
        if (frame.GetBitDepth() == 32) {
            EXPECT_EQ(Pixel(frame, 0, 0)[3], r.topAlpha) << r.name;
        }
    }
    // The cases: compression 1, 8 bits per pixel, a height of 3 over two rows of data, a width of
    // 0, no "BM" signature, and a header cut to 4 bytes.
    const struct { const char* name; Bytes file; } refused[] = {
        { "run-length compressed", make(1, 2, 24, 1, rows24) },
        { "8 bits a pixel", make(1, 2, 8, 0, rows24) },
        { "rows past the end", make(1, 3, 24, 0, rows24) },
        { "no width", make(0, 2, 24, 0, rows24) },
        { "not a bitmap", Bytes(60, 'x') },
        { "header cut", Bytes{ 'B', 'M', 0, 0 } } };
    for (const auto& r : refused) {
        CFrame frame;
        // As with TGA, the probe returns 0 wherever the loader refuses.
        EXPECT_EQ(io.GetBitDepth(r.file.data(), uint32_t(r.file.size())), 0u) << r.name;
        EXPECT_FALSE(io.ReadBitsFromBuffer(&frame, r.file.data(), uint32_t(r.file.size()), "x.BMP", 24)) << r.name;
    }
    // A frame never initialised has nothing to save. The save fails and leaves no file behind.
    CFrame empty;
    EXPECT_FALSE(io.Save(&empty, "Empty.BMP", 0));
    EXPECT_FALSE(OnDisk("Empty.BMP"));
}

// ---------------------------------------------------------------------------
// The handler registry

TEST(ImageFileHandlerTest, ExtensionsAreFoundIgnoringCase) {
    // Exactly three handlers, in registration order RLA, TGA, BMP, each reporting its extension in
    // upper case with the dot.
    ASSERT_EQ(CFrameImageIO::GetNumberOfRegisteredFileExtensions(), 3u);
    EXPECT_STREQ(CFrameImageIO::GetRegisteredFileExtensionWithDot(0), ".RLA");
    EXPECT_STREQ(CFrameImageIO::GetRegisteredFileExtensionWithDot(1), ".TGA");
    EXPECT_STREQ(CFrameImageIO::GetRegisteredFileExtensionWithDot(2), ".BMP");
    // The lookup ignores case and returns a new handler that the caller deletes.
    CFrameImageIO* bmp = CFrameImageIO::CreateImageIOForExtension(".bmp");
    ASSERT_NE(bmp, nullptr);
    EXPECT_STREQ(bmp->GetExtensionWithDot(), ".BMP");
    delete bmp;
    CFrameImageIO* tga = CFrameImageIO::CreateImageIOForExtension(".tga");
    ASSERT_NE(tga, nullptr);
    EXPECT_STREQ(tga->GetExtensionWithDot(), ".TGA");
    delete tga;
    // An extension with no handler gives nullptr.
    EXPECT_EQ(CFrameImageIO::CreateImageIOForExtension(".JPG"), nullptr);
    // The path is built as folder, "/", name and the handler's upper-case extension, whatever case
    // was passed in.
    CFrameImageIO* rla = CFrameImageIO::CreateCompatibleImageIOForExtension("Some/Folder", "Name", ".rla");
    ASSERT_NE(rla, nullptr);
    EXPECT_STREQ(rla->GetPath().GetCharPtr(), "Some/Folder/Name.RLA");
    delete rla;
}

class ImageFileHandlerFilesTest : public TempFolderTest {};

// Two source files of one name with different extensions make the lookup end the process.
// EXPECT_EXIT runs it in a child process and checks exit code 255 and the message.
TEST_F(ImageFileHandlerFilesTest, TwoSourcesOfOneNameAreFatal) {
    WriteBytes("F/Same.TGA", AsString(MakeTGA(MakePicture(2, 2, 0), 24, true, false)));
    WriteBytes("F/Same.RLA", AsString(MakeRLA(MakePicture(2, 2, 0))));
    EXPECT_EXIT(CFrameImageIO::CreateCompatibleImageIOForExistingFile("F", "Same", 0), testing::ExitedWithCode(255),
                "has more than one image file of the same name");
}

// A plain TGA is reported as needing a resave before loading. After one load it is stored
// run-length, no longer needs it, and still holds the same pixels.
TEST_F(ImageFileHandlerFilesTest, AnUncompressedTGAIsRewrittenRunLengthOnLoad) {
    const Picture picture = MakePicture(40, 3, 5);
    WriteBytes("F/Plain.tga", AsString(MakeTGA(picture, 32, false, false)));
    CFrameImageIO* io = CFrameImageIO::CreateCompatibleImageIOForExistingFile("F", "Plain", 0);
    ASSERT_NE(io, nullptr);
    EXPECT_TRUE(io->SourceNeedsToBeResaved(io->GetPath().GetCharPtr()));
    // A chain with no nodes, so the rewritten file can be compared with the source picture
    // unchanged.
    CFrameFilter empty;
    CFrame frame;
    EXPECT_TRUE(io->LoadAndProcessFrame(&frame, &empty, 0));
    EXPECT_FALSE(io->SourceNeedsToBeResaved(io->GetPath().GetCharPtr()));
    const std::string rewritten = ReadBytes("F/Plain.tga");
    // Image type 10 shows the file on disk was replaced with its run-length form.
    EXPECT_EQ(uint8_t(rewritten[2]), 10);
    CFrame back;
    ASSERT_TRUE(ReadTGA(&back, Bytes(rewritten.begin(), rewritten.end()), 32));
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 40; ++x)
            ASSERT_EQ(0, memcmp(Pixel(back, x, y), picture.At(x, y), 4));
    delete io;
}

// The read buffer size is a class-wide value. After loading the big file and then a small one it
// must still hold at least the big file's size.
TEST_F(ImageFileHandlerFilesTest, TheSharedReadBufferOnlyGrows) {
    WriteBytes("F/Big.TGA", AsString(MakeTGA(MakePicture(300, 40, 1), 32, true, true)));
    WriteBytes("F/Small.TGA", AsString(MakeTGA(MakePicture(3, 4, 1), 32, true, true)));
    CFrameFilter empty;
    for (const char* name : {"Big", "Small"}) {
        CFrameImageIO* io = CFrameImageIO::CreateCompatibleImageIOForExistingFile("F", name, 0);
        CFrame frame;
        EXPECT_TRUE(io->LoadAndProcessFrame(&frame, &empty, 0));
        delete io;
    }
    EXPECT_GE(CFrameImageIO::GetReadBufferSize(), ReadBytes("F/Big.TGA").size());
}

// ---------------------------------------------------------------------------
// The filter chain

namespace {
// Starts at GetNext(), so the chain object itself, which stands as the head, is never listed; only
// the nodes added to it are.
std::vector<int> Types(const CFrameFilter& chain) {
    std::vector<int> types;
    for (CFrameFilter* at = chain.GetNext(); at; at = at->GetNext())
        types.push_back(at->GetType());
    return types;
}
} // namespace

// Add refuses a type already present, kNone, kSubtract and the out-of-range 13. Nodes come out in
// ascending type order whatever order they were added in: three adds give 2, 3, 6.
TEST(FrameFilterTest, NodesStaySortedAndUnique) {
    CFrameFilter chain;
    EXPECT_TRUE(chain.Add(CFrameFilter::kRemoveDeadAlpha));
    EXPECT_TRUE(chain.Add(CFrameFilter::kCenterHotSpot));
    EXPECT_TRUE(chain.Add(CFrameFilter::kCropColor0));
    EXPECT_FALSE(chain.Add(CFrameFilter::kCropColor0));
    EXPECT_FALSE(chain.Add(CFrameFilter::kNone));
    EXPECT_FALSE(chain.Add(CFrameFilter::kSubtract));
    EXPECT_FALSE(chain.Add(CFrameFilter::FilterType(13)));
    EXPECT_EQ(Types(chain), (std::vector<int>{2, 3, 6}));
    // The depth to load changes what Add does. At 16 bits kBlackBias also brings in type 7, while
    // at 8 bits it comes alone (type 4 only, below).
    chain.SetDepthToLoad(16);
    EXPECT_TRUE(chain.Add(CFrameFilter::kBlackBias));       // above 8 bits brings the blending remover
    EXPECT_EQ(Types(chain), (std::vector<int>{2, 3, 4, 6, 7}));
    // Removing a type that is present succeeds once; the second try fails because it is gone. That
    // shows kRemoveDeadAlpha is type 3.
    EXPECT_TRUE(chain.Remove(CFrameFilter::kRemoveDeadAlpha));
    EXPECT_FALSE(chain.Remove(CFrameFilter::kRemoveDeadAlpha));
    EXPECT_EQ(Types(chain), (std::vector<int>{2, 4, 6, 7}));
    CFrameFilter copy;
    chain.Copy(&copy);
    EXPECT_EQ(Types(copy), Types(chain));
    // Once locked, both Add and Remove fail, even Remove of a type the copy holds.
    copy.Lock();
    EXPECT_FALSE(copy.Add(CFrameFilter::kZeroAlphaOnBlack));
    EXPECT_FALSE(copy.Remove(CFrameFilter::kCropColor0));
    CFrameFilter eight;
    eight.SetDepthToLoad(8);
    EXPECT_TRUE(eight.Add(CFrameFilter::kBlackBias));
    EXPECT_EQ(Types(eight), (std::vector<int>{4}));
}

// The only non-zero bytes are alphas in columns 10 to 19 and rows 5 to 9, so the crop keeps 10 by
// 5 pixels. The offset moves by (10, 5): -20 + 10 = -10 and -15 + 5 = -10.
TEST(FrameFilterTest, CropKeepsVisiblePixelsInPlaceAndEmptiesAnInvisibleFrame) {
    CFrame frame;
    frame.Initialize(40, 30, 32);
    frame.SetUpperLeftOffset(-20, -15);
    for (uint32_t y = 5; y < 10; ++y)
        for (uint32_t x = 10; x < 20; ++x)
            frame.GetBuffer()[(y * 40 + x) * 4 + 3] = uint8_t(x * 10 + y);
    CFrameFilter chain;
    chain.Add(CFrameFilter::kCropColor0);
    EXPECT_TRUE(chain.Filter(&frame));
    EXPECT_EQ(frame.GetWidth(), 10u);
    EXPECT_EQ(frame.GetHeight(), 5u);
    EXPECT_EQ(frame.GetUpperLeftOffsetX(), -10);
    EXPECT_EQ(frame.GetUpperLeftOffsetY(), -10);
    // Frame pixel (0, 0) was (10, 5): alpha 10 * 10 + 5 = 105. Pixel (9, 4) was (19, 9): 199.
    EXPECT_EQ(Pixel(frame, 0, 0)[3], 105);
    EXPECT_EQ(Pixel(frame, 9, 4)[3], 199);
    CFrame clear;
    clear.Initialize(8, 8, 32);
    // With nothing visible the crop still succeeds but frees the buffer.
    EXPECT_TRUE(chain.Filter(&clear));
    EXPECT_EQ(clear.GetBuffer(), nullptr);
}

// Pixels are blue, green, red, alpha. Colours are scaled up by 255 / alpha and capped at 255, e.g.
// green 50 at alpha 128 becomes 100 and red 100 becomes 199. A tiny alpha of 4 is cleared while 5
// is kept.
TEST(FrameFilterTest, AlphaFiltersAndHotSpot) {
    CFrame frame;
    frame.Initialize(6, 1, 32);
    const uint8_t pixels[6][4] = {{0, 50, 100, 128}, {1, 1, 1, 4}, {9, 9, 9, 5}, {0, 0, 0, 255}, {3, 3, 3, 0},
                                  {200, 200, 200, 100}};
    memcpy(frame.GetBuffer(), pixels, sizeof pixels);
    CFrameFilter chain;
    chain.Add(CFrameFilter::kRemoveDeadAlpha);
    chain.Add(CFrameFilter::kRemoveBlackBlending);
    EXPECT_TRUE(chain.Filter(&frame));
    const uint8_t want[6][4] = {{0, 100, 199, 128}, {1, 1, 1, 0}, {255, 255, 255, 5}, {0, 0, 0, 255},
                                {3, 3, 3, 0}, {255, 255, 255, 100}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(0, memcmp(Pixel(frame, uint32_t(i), 0), want[i], 4)) << i;
    CFrame twentyFour;
    twentyFour.Initialize(2, 1, 24);
    // A 24-bit frame fails the same chain.
    EXPECT_FALSE(chain.Filter(&twentyFour));                 // 32-bit filters refuse other depths
    CFrame odd;
    // 31 by 20 gives a hot spot of (-15, -10). The odd width's half is rounded down.
    odd.Initialize(31, 20, 8);
    CFrameFilter centre;
    centre.Add(CFrameFilter::kCenterHotSpot);
    EXPECT_TRUE(centre.Filter(&odd));
    EXPECT_EQ(odd.GetUpperLeftOffsetX(), -15);
    EXPECT_EQ(odd.GetUpperLeftOffsetY(), -10);
}

// ---------------------------------------------------------------------------
// The compressed frame cache and building on demand

class FrameCacheTest : public TempFolderTest {};

// The cache file begins with the two offsets as little-endian 32-bit values (-16 as F0 FF FF FF,
// -8 as F8 FF FF FF). The pixels come back exactly.
TEST_F(FrameCacheTest, LosslessCacheKeepsEveryPixelAndTheOffsets) {
    CFrame frame;
    frame.Initialize(2, 1, 32);
    const uint8_t pixels[8] = {30, 20, 10, 255, 29, 20, 12, 0};
    memcpy(frame.GetBuffer(), pixels, 8);
    frame.SetUpperLeftOffset(-16, -8);
    ASSERT_TRUE(frame.SaveCompressed("Art", "Two", 65, true));
    const std::string file = ReadBytes("Cache/Art/Two.Frame");
    EXPECT_EQ(file.substr(0, 9), std::string("\xF0\xFF\xFF\xFF\xF8\xFF\xFF\xFF\x01", 9));
    CFrame back;
    ASSERT_TRUE(back.LoadCompressed("Art", "Two"));
    EXPECT_EQ(back.GetUpperLeftOffsetX(), -16);
    EXPECT_EQ(back.GetUpperLeftOffsetY(), -8);
    EXPECT_EQ(0, memcmp(back.GetBuffer(), pixels, 8));
    // Alphas after the first are quantised.
    CFrame alphas;
    // Four pixels with given alphas, colours left zero. Only the first alpha, 3, survives as is;
    // 3, 100 and 252 after it come back as 8, 96 and 255.
    alphas.Initialize(4, 1, 32);
    const uint8_t quantised[4] = {3, 3, 100, 252};
    for (int i = 0; i < 4; ++i)
        alphas.GetBuffer()[i * 4 + 3] = quantised[i];
    ASSERT_TRUE(alphas.SaveCompressed("Art", "Alphas", 65, true));
    ASSERT_TRUE(back.LoadCompressed("Art", "Alphas"));
    const uint8_t expected[4] = {3, 8, 96, 255};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back.GetBuffer()[i * 4 + 3], expected[i]) << i;
}

// Every truncation of a valid cache is refused.
TEST_F(FrameCacheTest, DamagedCachesAreRefused) {
    CFrame frame;
    frame.Initialize(5, 4, 32);
    ASSERT_TRUE(frame.SaveCompressed("Art", "Cut", 65, true));
    const std::string whole = ReadBytes("Cache/Art/Cut.Frame");
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        WriteBytes("Cache/Art/Cut.Frame", whole.substr(0, cut));
        CFrame back;
        EXPECT_FALSE(back.LoadCompressed("Art", "Cut")) << cut;
    }
    std::string lying = whole;
    // The failed load also leaves no buffer behind.
    lying[lying.size() - 4] = 9;                             // a height the planes do not hold
    WriteBytes("Cache/Art/Cut.Frame", lying);
    CFrame back;
    EXPECT_FALSE(back.LoadCompressed("Art", "Cut"));
    EXPECT_EQ(back.GetBuffer(), nullptr);
}

// All alphas are set to 255, so the cache's alpha quantising cannot change the pixels compared
// below.
TEST_F(FrameCacheTest, BuildsWhenMissingUsesTheCacheWhileCurrentAndRebuildsWhenTheSourceIsNewer) {
    Picture picture = MakePicture(12, 6, 1);
    for (size_t i = 3; i < picture.bgra.size(); i += 4)
        picture.bgra[i] = 255;
    WriteBytes("Art/Ball.TGA", AsString(MakeTGA(picture, 32, true, true)));
    // Backdating the source makes the cache written by this first load newer than it.
    SetTime("Art/Ball.TGA", -100);
    CFrameFilter chain;
    CFrame frame;
    ASSERT_TRUE(frame.LoadAndBuildIfRequired("Art", "Ball", &chain, true, 0));
    ASSERT_TRUE(OnDisk("Cache/Art/Ball.Frame"));
    EXPECT_EQ(frame.GetWidth(), 12u);
    EXPECT_EQ(0, memcmp(Pixel(frame, 5, 2), picture.At(5, 2), 4));

    // An older source with other pixels: the cache is used as it stands.
    Picture other = MakePicture(12, 6, 77);
    for (size_t i = 3; i < other.bgra.size(); i += 4)
        other.bgra[i] = 255;
    WriteBytes("Art/Ball.TGA", AsString(MakeTGA(other, 32, true, true)));
    SetTime("Art/Ball.TGA", -100);
    CFrame cached;
    ASSERT_TRUE(cached.LoadAndBuildIfRequired("Art", "Ball", &chain, true, 0));
    EXPECT_EQ(0, memcmp(Pixel(cached, 5, 2), picture.At(5, 2), 4));

    // Newer: rebuilt from the source.
    SetTime("Art/Ball.TGA", +100);
    CFrame rebuilt;
    ASSERT_TRUE(rebuilt.LoadAndBuildIfRequired("Art", "Ball", &chain, true, 0));
    EXPECT_EQ(0, memcmp(Pixel(rebuilt, 5, 2), other.At(5, 2), 4));

    // Changed half a second after its cache was written, within the same second: rebuilt all the same.
    WriteBytes("Art/Ball.TGA", AsString(MakeTGA(picture, 32, true, true)));
    // Both stamps are set exactly on one whole second, source 5000000 units after the cache. Only
    // a comparison finer than a whole second sees the source as newer.
    const uint64_t second = FileTimeFromPosixTime(1500000000);
    // Both calls report 1 here, and the check depends on it: otherwise the stamps would not be the
    // ones just set.
    ASSERT_EQ(SetFileTime("Cache/Art/Ball.Frame", second + 1000000, 1), 1);
    ASSERT_EQ(SetFileTime("Art/Ball.TGA", second + 6000000, 1), 1);
    CFrame changed;
    ASSERT_TRUE(changed.LoadAndBuildIfRequired("Art", "Ball", &chain, true, 0));
    EXPECT_EQ(0, memcmp(Pixel(changed, 5, 2), picture.At(5, 2), 4)) << "the cache of the older pixels was used";
}

// Art/-Logo.TGA (7 wide) and Art/Logo.TGA (3 wide) both answer the name Logo, and the width shows
// the dashed one was read.
TEST_F(FrameCacheTest, ADashedSourceIsPreferredAndRLAIsAlwaysRebuilt) {
    WriteBytes("Art/-Logo.TGA", AsString(MakeTGA(MakePicture(7, 2, 1), 24, true, true)));
    WriteBytes("Art/Logo.TGA", AsString(MakeTGA(MakePicture(3, 3, 1), 24, true, true)));
    CFrameFilter chain;
    CFrame logo;
    ASSERT_TRUE(logo.LoadAndBuildIfRequired("Art", "Logo", &chain, true, 0));
    EXPECT_EQ(logo.GetWidth(), 7u);

    // The RLA is replaced by a wider one and backdated below its cache, yet the next load gives
    // width 6: an RLA source does not go by file times.
    WriteBytes("Art/Glow.RLA", AsString(MakeRLA(MakePicture(4, 4, 1))));
    CFrame glow;
    ASSERT_TRUE(glow.LoadAndBuildIfRequired("Art", "Glow", &chain, true, 0));
    SetTime("Art/Glow.RLA", -100);
    WriteBytes("Art/Glow.RLA", AsString(MakeRLA(MakePicture(6, 4, 1))));
    SetTime("Art/Glow.RLA", -100);
    CFrame again;
    ASSERT_TRUE(again.LoadAndBuildIfRequired("Art", "Glow", &chain, true, 0));
    EXPECT_EQ(again.GetWidth(), 6u);
}

TEST_F(FrameCacheTest, LoadsEndAtTheScreenDepthRunLengthEncoded) {
    // A 16-bit screen: the cache holds the plain picture, every load finishes
    // it as an 8-bit alpha run-length frame at 16 bits.
    const uint32_t old = CFrame::GetReferenceToDefaultGraphicBitDepth();
    // The default screen depth is class-wide, so it is saved before and restored at the end, or
    // later tests would run at 16 bits.
    CFrame::SetDefaultGraphicBitDepth(16);
    Picture picture = MakePicture(6, 3, 5);
    for (size_t i = 3; i < picture.bgra.size(); i += 4)
        picture.bgra[i] = 255;
    // Pixel (0, 0) gets alpha 0. It must come out as packed value 0, and no opaque pixel may pack
    // to 0.
    picture.bgra[3] = 0;                                 // one clear pixel
    WriteBytes("Art/Chip.TGA", AsString(MakeTGA(picture, 32, true, true)));
    for (int load = 0; load < 2; ++load) {               // built, then from the cache
        CFrame frame;
        ASSERT_TRUE(frame.LoadAndBuildIfRequired("Art", "Chip", nullptr, true, 0)) << load;
        // Both the building load and the cached load must end as an alpha run-length frame at 16
        // bits.
        EXPECT_EQ(frame.GetFlags() & (kFrameRLEMask | kFrameDepthMask), kFrameRLEAlpha | kFrameDepth16) << load;
        EXPECT_TRUE(IsValidRunLengthFrame(&frame));
        // Frame pixel (x, y) is picture pixel (x - left, y - top), using the frame's clipping
        // rectangle.
        const CRect rect = [&] { CRect r; frame.GetClippingRect(&r); return r; }();
        for (uint32_t y = 0; y < frame.GetHeight(); ++y)
            for (uint32_t x = 0; x < frame.GetWidth(); ++x) {
                const uint8_t* p = picture.At(x - uint32_t(rect.left), y - uint32_t(rect.top));
                // The expected value is the plain 565 packing for an opaque pixel and 0 for a
                // clear one.
                const uint32_t want = p[3] ? CGamePaletteTables::RGBTo16Bit(p[2], p[1], p[0]) : 0;
                const uint32_t got = CGetRLEPixel<uint16_t, GetPixel16>::GetPixel(frame.GetBuffer(),
                                                                                  frame.GetYTable(),
                                                                                  frame.GetWidth(), x, y);
                // Opaque colours are dithered: within a step of the plain packing.
                EXPECT_NEAR(int(got >> 11), int(want >> 11), 1) << x << "," << y;
                // Green's six bits are checked with the same tolerance. Blue is left out; only "is
                // zero" is compared exactly below.
                EXPECT_NEAR(int((got >> 5) & 63), int((want >> 5) & 63), 1) << x << "," << y;
                EXPECT_EQ(got == 0, want == 0) << x << "," << y;
            }
    }
    CFrame::GetReferenceToDefaultGraphicBitDepth() = old;
}

TEST_F(FrameCacheTest, AChainThatDithersMakesEveryLoadDither) {
    // Builds the rounding tables first, as at start-up, before the 16-bit conversion uses them.
    CGamePaletteTables::BuildRoundingTables();        // the rounding tables, as at start-up
    const uint32_t old = CFrame::GetReferenceToDefaultGraphicBitDepth();
    CFrame::SetDefaultGraphicBitDepth(16);
    Picture picture = MakePicture(32, 4, 9);
    for (size_t i = 3; i < picture.bgra.size(); i += 4)
        picture.bgra[i] = 255;
    WriteBytes("Art/Sky.TGA", AsString(MakeTGA(picture, 32, true, true)));
    // Each chain type is checked on a build and then on a load from the cache.
    for (CFrameFilter::FilterType type : { CFrameFilter::kChangeBitDepth, CFrameFilter::kChangeBitDepthDither }) {
        CFrameFilter chain;
        chain.Add(type);
        for (int load = 0; load < 2; ++load) {           // built, then from the cache
            CFrame frame;
            ASSERT_TRUE(frame.LoadAndBuildIfRequired("Art", "Sky", &chain, true, 0));
            // Neither conversion uses run-length here: the flags show a plain 16-bit frame.
            ASSERT_EQ(frame.GetFlags() & (kFrameRLEMask | kFrameDepthMask), kFrameDepth16);
            uint32_t packedAsIs = 0;
            for (uint32_t y = 0; y < 4; ++y)
                for (uint32_t x = 0; x < 32; ++x) {
                    const uint8_t* p = picture.At(x, y);
                    packedAsIs += *reinterpret_cast<const uint16_t*>(Pixel(frame, x, y)) ==
                                  CGamePaletteTables::RGBTo16Bit(p[2], p[1], p[0]);
                }
            // The plain conversion matches RGBTo16Bit on all 32 * 4 = 128 pixels. Dithering must
            // move at least 29 of them off it.
            if (type == CFrameFilter::kChangeBitDepth)
                EXPECT_EQ(packedAsIs, 128u) << load;
            else
                EXPECT_LT(packedAsIs, 100u) << load;     // the error moved many pixels a level
        }
    }
    CFrame::GetReferenceToDefaultGraphicBitDepth() = old;
}

// Two programs sharing a cache may build one frame at the same moment: the one
// that finds the other writing the cache file still has its frame, with the
// pixels the cache gives everyone else (its quantised alphas, not the source's).
TEST_F(FrameCacheTest, ABuildWhoseCacheIsBeingWrittenElsewhereKeepsTheFrameTheCacheWouldGive) {
    // The first build leaves a cache file. Its pixels, with the cache's quantising, are what a
    // normal load gives.
    const Picture picture = MakePicture(48, 48, 3);
    WriteBytes("Art/Tile.TGA", AsString(MakeTGA(picture, 32, true, true)));
    CFrameFilter chain;
    CFrame cached;
    ASSERT_TRUE(cached.LoadAndBuildIfRequired("Art", "Tile", &chain, true, 0));
    ASSERT_TRUE(OnDisk("Cache/Art/Tile.Frame"));
    std::filesystem::remove("Cache/Art/Tile.Frame");

    // Another writer holds the cache file's temporary.
    const int other = open("Cache/Art/.Tile.Frame.saving", O_RDWR | O_CREAT, 0666);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    CFrame built;
    // The build still succeeds even though it cannot write the cache.
    EXPECT_TRUE(built.LoadAndBuildIfRequired("Art", "Tile", &chain, true, 0));
    close(other);
    // No cache file appears while the other writer holds the temporary.
    EXPECT_FALSE(OnDisk("Cache/Art/Tile.Frame"));
    ASSERT_EQ(built.GetWidth(), 48u);
    ASSERT_EQ(built.GetHeight(), 48u);
    uint32_t differing = 0, fromTheSource = 0;
    for (uint32_t y = 0; y < 48; ++y)
        for (uint32_t x = 0; x < 48; ++x) {
            // Every pixel must match the cached frame, so a build whose cache write was blocked
            // gives the same result as a normal load.
            differing += memcmp(Pixel(built, x, y), Pixel(cached, x, y), 4) != 0;
            fromTheSource += memcmp(Pixel(built, x, y), picture.At(x, y), 4) == 0;
        }
    EXPECT_EQ(differing, 0u);
    // At least one pixel must differ from the source, or matching the cache would not show the
    // cache step ran.
    EXPECT_LT(fromTheSource, 48u * 48u) << "the cache keeps the source's pixels: the case shows nothing";
}

// Returns a new 32-bit frame the caller deletes, or nullptr when no source of that name exists.
TEST_F(FrameCacheTest, NewAndLoadMakesAFrameOrNothing) {
    WriteBytes("Art/Ball.TGA", AsString(MakeTGA(MakePicture(5, 5, 1), 32, true, true)));
    CFrameFilter chain;
    CFrame* frame = CFrame::NewAndLoadAndBuildIfRequired("Art", "Ball", &chain, true, 0, nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetBitDepth(), 32u);
    delete frame;
    EXPECT_EQ(CFrame::NewAndLoadAndBuildIfRequired("Art", "Missing", &chain, true, 0, nullptr), nullptr);
}

TEST(FrameHooksTest, ListHooks) {
    // The source mask and save extension are fixed strings. With no source files in the temporary
    // folder the count is 0.
    EXPECT_STREQ(CFrame::GetSourceDataFileMask(), "TGA,RLA");
    EXPECT_STREQ(CFrame::GetSaveExtension(), "txt");
    EXPECT_EQ(CFrame::CountSourceFilesOrFolders(), 0);
    // Compression and default depth are class-wide, so both are saved here and restored before the
    // test ends.
    const bool compression = CFrame::GetDoCompression();
    const uint32_t depth = CFrame::GetReferenceToDefaultGraphicBitDepth();
    CFrame::SetDoCompression(true);
    // With compression on, the native mask is "FRAME" at the depth set then. With it off, the mask
    // follows the default depth, as the table below gives.
    EXPECT_STREQ(CFrame::GetNativeDataFileMask(), "FRAME");
    CFrame::SetDoCompression(false);
    const std::pair<uint32_t, const char*> masks[] = {{8, "frm"}, {16, "frm16"}, {24, "frm24"}, {32, "frm32"}};
    for (const auto& m : masks) {
        CFrame::SetDefaultGraphicBitDepth(m.first);
        EXPECT_STREQ(CFrame::GetNativeDataFileMask(), m.second);
    }
    CFrame::SetDefaultGraphicBitDepth(depth);
    CFrame::SetDoCompression(compression);
    // The default chain holds types 3, 6, 7, 8 and 11 in ascending order, listed from its first
    // node.
    EXPECT_EQ(Types(*CFrame::GetDefaultFilter()), (std::vector<int>{3, 6, 7, 8, 11}));
}
