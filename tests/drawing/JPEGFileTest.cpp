// JPEG files through CFile, the JPEG frame handler, the lossy body of the
// compressed frame cache and screenshots. No JPEG bytes are compared: they
// depend on libjpeg's release; pictures are compared by their pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "foundation/Compression.h"
#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "foundation/JString.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/ImageFileHandler.h"
#include "images/ScreenShot.h"
#include "tests/foundation/TempFolder.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// Quality 90 with halved chroma keeps smooth pictures within this of the original.
const int kTolerance = 16;

// A CFile over a memory buffer; the buffer stays readable after writing.
struct MemoryFile {
    // The buffer is kept apart from the file so that Contents can read every written byte,
    // whatever the file's current position.
    CMemFileBuf*    buffer = new CMemFileBuf;
    CFile           file;
    MemoryFile()                    { file.Open(buffer, kFileRead | kFileWrite); }
    // Writes the given bytes and rewinds to 0, so a decoder handed the file starts at its first
    // byte. An empty vector writes nothing and leaves an empty file.
    explicit MemoryFile(const Bytes& bytes) : MemoryFile() {
        if (!bytes.empty())
            file.Write(bytes.data(), uint32_t(bytes.size()));
        file.SeekAbsolute(0);
    }
    // Copies the whole buffer through its data pointer and length, not through the file, so the
    // file's position does not matter.
    Bytes           Contents() const { return Bytes(buffer->GetData(), buffer->GetData() + buffer->GetLength()); }
};

// A smooth picture of red, green, blue rows, the kind JPEG keeps well.
Bytes SmoothRGB(uint32_t width, uint32_t height) {
    Bytes rgb(size_t(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* px = &rgb[(size_t(y) * width + x) * 3];
            // Each channel is a linear ramp that integer division keeps inside 0 to 255. For a
            // 40-wide picture, red runs from 40 at x 0 to 40 + 39 * 160 / 40 = 196 at x 39. Blue
            // falls from 200 but stays above 80, because x + y is always below width + height.
            px[0] = uint8_t(40 + x * 160 / width);
            px[1] = uint8_t(60 + y * 150 / height);
            px[2] = uint8_t(200 - (x + y) * 120 / (width + height));
        }
    return rgb;
}

// Encodes into a fresh memory file and returns its bytes; the const_cast only satisfies the
// encoder's non-const pointer parameter. A failed encode is reported through EXPECT_TRUE, and
// whatever was written is still returned.
Bytes EncodeRGB(const Bytes& rgb, uint32_t width, uint32_t height, bool colour, int quality = 90) {
    MemoryFile memory;
    EXPECT_TRUE(RGBToJpegFile(&memory.file, const_cast<uint8_t*>(rgb.data()), width, height, colour, quality));
    return memory.Contents();
}

// Holds a decoder's output and frees its pixel block with free. Width and height start at 77 so a
// test can see whether a refusal really writes zero into them instead of leaving them alone.
struct Decoded {
    uint8_t*        bgr = nullptr;
    unsigned int    width = 77;
    unsigned int    height = 77;
    ~Decoded()      { free(bgr); }
};

// Decodes from position 0 of a memory file over the bytes; the tests read a null out->bgr as a
// refusal.
void Decode(const Bytes& bytes, Decoded* out) {
    MemoryFile memory(bytes);
    out->bgr = JpegFileToRGB(&memory.file, &out->width, &out->height);
}

// Largest difference between a decoded blue-green-red picture and red-green-blue rows.
int MaxError(const uint8_t* bgr, const Bytes& rgb) {
    int worst = 0;
    for (size_t i = 0; i < rgb.size(); i += 3)
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(bgr[i + 2 - c]) - int(rgb[i + c])));
    return worst;
}

} // namespace

// ---------------------------------------------------------------------------
// Decoding and encoding

TEST(JPEGFileTest, ColourRoundTripKeepsThePictureAndTurnsRedGreenBlueIntoBlueGreenRed) {
    const Bytes rgb = SmoothRGB(40, 24);
    Decoded picture;
    Decode(EncodeRGB(rgb, 40, 24, true), &picture);
    ASSERT_NE(picture.bgr, nullptr);
    EXPECT_EQ(picture.width, 40u);
    EXPECT_EQ(picture.height, 24u);
    // The bound checks both the channel swap and the loss. A decoder that kept red-green-blue
    // order would miss by 160 at the first pixel, where red is 40 and blue is 200.
    EXPECT_LE(MaxError(picture.bgr, rgb), kTolerance);
}

TEST(JPEGFileTest, AGreyFileDecodesToEqualChannelsOfTheWeightedGrey) {
    const Bytes rgb = SmoothRGB(16, 16);
    Decoded picture;
    Decode(EncodeRGB(rgb, 16, 16, false), &picture);
    ASSERT_NE(picture.bgr, nullptr);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        ASSERT_EQ(picture.bgr[i], picture.bgr[i + 1]) << i;
        ASSERT_EQ(picture.bgr[i], picture.bgr[i + 2]) << i;
        // A grey file holds one channel, and these are the usual luma weights. At the first pixel,
        // (40, 60, 200) gives 11.96 + 35.22 + 22.8 = 69.98, truncated to 69, and the decoded byte
        // must lie within 4 of it.
        const int grey = int(0.299 * rgb[i] + 0.587 * rgb[i + 1] + 0.114 * rgb[i + 2]);
        EXPECT_NEAR(picture.bgr[i], grey, 4) << i;
    }
}

TEST(JPEGFileTest, DamagedAndOversizedInputIsRefusedWithNoPicture) {
    const Bytes good = EncodeRGB(SmoothRGB(320, 240), 320, 240, true);   // half lies in the scan data
    // The start-of-frame marker's height and width fields.
    size_t sof = 0;
    // Finds the first FF C0 pair, the baseline start-of-frame marker. Its segment holds a two-byte
    // length and a precision byte, so sof + 5 and 6 are the height and sof + 7 and 8 the width,
    // each big-endian. A match at offset 0 cannot occur because the file opens with the
    // start-of-image marker, so 0 can mean not found.
    for (size_t i = 0; i + 1 < good.size(); ++i)
        if (good[i] == 0xFF && good[i + 1] == 0xC0) {
            sof = i;
            break;
        }
    ASSERT_NE(sof, 0u);
    // Copies the good file and patches only its declared size, so the scan data stay those of a
    // 320 by 240 picture.
    auto withSize = [&](uint16_t width, uint16_t height) {
        Bytes bytes = good;
        bytes[sof + 5] = uint8_t(height >> 8);
        bytes[sof + 6] = uint8_t(height);
        bytes[sof + 7] = uint8_t(width >> 8);
        bytes[sof + 8] = uint8_t(width);
        return bytes;
    };
    // The oversized case declares 10000 by 10000, which is 100 million pixels, while its scan data
    // stay intact.
    struct Case {
        const char* name;
        Bytes       bytes;
    } cases[] = {
        {"empty", Bytes()},
        {"cut at half", Bytes(good.begin(), good.begin() + good.size() / 2)},
        {"not a JPEG", Bytes(300, 0x42)},
        {"more than 64 million pixels", withSize(10000, 10000)},
    };
    // Each case goes through both entry points. The plain decoder must return null and zero both
    // sizes, and the frame loader must return false and leave no buffer.
    for (const Case& c : cases) {
        Decoded picture;
        Decode(c.bytes, &picture);
        EXPECT_EQ(picture.bgr, nullptr) << c.name;
        EXPECT_EQ(picture.width, 0u) << c.name;
        EXPECT_EQ(picture.height, 0u) << c.name;
        CFrame frame;
        // The frame starts with a 3 by 3 buffer, so the check below shows that a refused load
        // empties the frame rather than keeping its old pixels.
        frame.Initialize(3, 3, 24);
        MemoryFile memory(c.bytes);
        EXPECT_FALSE(CJPEGFileIO::LoadJPEGFromOpenFile(&frame, &memory.file)) << c.name;
        EXPECT_EQ(frame.GetBuffer(), nullptr) << c.name;
    }
}

// Cuts of one good file: one that loses only its end-of-image marker (or its
// last byte) still holds every line of the picture and decodes exactly as the
// whole file does; one cut anywhere inside its scan data is refused, however
// little of the data is missing.
TEST(JPEGFileTest, OnlyTheEndMarkerMayBeMissing) {
    const Bytes rgb = SmoothRGB(96, 64);
    const Bytes good = EncodeRGB(rgb, 96, 64, true);
    ASSERT_GT(good.size(), 400u);
    // These checks confirm the encoder ended with FF and the end-of-image marker, so cutting two
    // bytes removes exactly that marker.
    ASSERT_EQ(good[good.size() - 2], 0xFF);
    ASSERT_EQ(good[good.size() - 1], JPEG_EOI);
    // Where the scan data begin: after the start-of-scan segment.
    size_t scan = 0;
    for (size_t i = 0; i + 3 < good.size(); ++i)
        if (good[i] == 0xFF && good[i + 1] == 0xDA) {
            // The start-of-scan length counts its own two bytes but not the marker, so i + 2 +
            // length is the first byte of entropy-coded data. For example, a length of 12 found at
            // i = 600 puts scan at 614.
            scan = i + 2 + (size_t(good[i + 2]) << 8 | good[i + 3]);
            break;
        }
    ASSERT_NE(scan, 0u);
    // The end marker's two bytes are left out, so scan + scanBytes is where that marker begins.
    const size_t scanBytes = good.size() - 2 - scan;
    ASSERT_GT(scanBytes, 100u);
    Decoded whole;
    Decode(good, &whole);
    ASSERT_NE(whole.bgr, nullptr);

    // keep is how many leading bytes survive. size - 10 removes the two marker bytes and eight
    // scan bytes, and scan + 1 leaves a single byte of scan data.
    const struct { const char* name; size_t keep; bool decodes; } cases[] = {
        { "whole", good.size(), true },
        { "without its end marker", good.size() - 2, true },
        { "without the marker's last byte", good.size() - 1, true },
        { "the last 8 bytes of scan data gone", good.size() - 10, false },
        { "cut in the middle of the scan data", scan + scanBytes / 2, false },
        { "cut just after the scan header", scan + 1, false },
    };
    for (const auto& c : cases) {
        const Bytes bytes(good.begin(), good.begin() + c.keep);
        Decoded picture;
        Decode(bytes, &picture);
        CFrame frame;
        MemoryFile memory(bytes);
        // The frame has no buffer at this point; on refusal it must still have none.
        const bool loaded = CJPEGFileIO::LoadJPEGFromOpenFile(&frame, &memory.file);
        if (!c.decodes) {
            EXPECT_EQ(picture.bgr, nullptr) << c.name;
            EXPECT_EQ(picture.width, 0u) << c.name;
            EXPECT_FALSE(loaded) << c.name;
            EXPECT_EQ(frame.GetBuffer(), nullptr) << c.name;
            continue;
        }
        ASSERT_NE(picture.bgr, nullptr) << c.name;
        ASSERT_EQ(picture.width, 96u) << c.name;
        ASSERT_EQ(picture.height, 64u) << c.name;
        // A decodable cut must give the very bytes of the whole file over all 96 * 64 * 3 of them,
        // not merely a close picture.
        EXPECT_EQ(memcmp(picture.bgr, whole.bgr, size_t(96) * 64 * 3), 0) << c.name;
        EXPECT_TRUE(loaded) << c.name;
        EXPECT_EQ(frame.GetWidth(), 96u) << c.name;
    }
}

TEST(JPEGFileTest, DecodingStartsAtTheFilesPosition) {
    const Bytes rgb = SmoothRGB(24, 8);
    // With the file left at 37, the decoder must begin there. Reading from offset 0 would meet the
    // filler instead of the start-of-image marker.
    Bytes bytes(37, 0xD9);                                  // another file's bytes in front
    const Bytes jpeg = EncodeRGB(rgb, 24, 8, true);
    bytes.insert(bytes.end(), jpeg.begin(), jpeg.end());
    MemoryFile memory(bytes);
    memory.file.SeekAbsolute(37);
    Decoded picture;
    picture.bgr = JpegFileToRGB(&memory.file, &picture.width, &picture.height);
    ASSERT_NE(picture.bgr, nullptr);
    EXPECT_EQ(picture.width, 24u);
    EXPECT_LE(MaxError(picture.bgr, rgb), kTolerance);
}

TEST(JPEGFileTest, EncoderRefusals) {
    Bytes rgb = SmoothRGB(8, 8);
    MemoryFile memory;
    // Null pixels, zero width and zero height are each refused. The length staying 0 after all
    // three shows none of them wrote anything.
    EXPECT_FALSE(RGBToJpegFile(&memory.file, nullptr, 8, 8, true, 90));
    EXPECT_FALSE(RGBToJpegFile(&memory.file, rgb.data(), 0, 8, true, 90));
    EXPECT_FALSE(RGBToJpegFile(&memory.file, rgb.data(), 8, 0, true, 90));
    EXPECT_EQ(memory.buffer->GetLength(), 0u);
    // This file was never opened, so both the colour path and the grey path must report the failed
    // writes.
    CFile closed;                                           // every write falls short
    EXPECT_FALSE(RGBToJpegFile(&closed, rgb.data(), 8, 8, true, 90));
    EXPECT_FALSE(RGBToJpegFile(&closed, rgb.data(), 8, 8, false, 90));
}

// ---------------------------------------------------------------------------
// The frame handler

TEST(JPEGFileIOTest, SavingFramesOfEveryKind) {
    // A pure red frame at each depth the built-in encoder draws from.
    for (uint32_t depth : {24u, 32u, 16u}) {
        // Each depth is filled with opaque red. When loaded back the frame is 24 bits in blue,
        // green, red order, so px[2] is red, and the margin of 12 covers the JPEG loss.
        CFrame red;
        red.Initialize(16, 8, depth);
        red.Fill(CColor(255, 0, 0, 255));
        MemoryFile memory;
        ASSERT_TRUE(CJPEGFileIO::SaveJPEGToOpenFile(&red, &memory.file, 90, CJPEGFileIO::kExternalOrBuiltInEncoder))
            << depth;
        memory.file.SeekAbsolute(0);
        CFrame back;
        ASSERT_TRUE(CJPEGFileIO::LoadJPEGFromOpenFile(&back, &memory.file)) << depth;
        EXPECT_EQ(back.GetBitDepth(), 24u);
        EXPECT_EQ(back.GetWidth(), 16u);
        EXPECT_EQ(back.GetHeight(), 8u);
        for (uint32_t i = 0; i < 16 * 8; ++i) {
            const uint8_t* px = back.GetBuffer() + i * 3;
            ASSERT_LE(px[0], 12) << depth << " " << i;       // blue
            ASSERT_LE(px[1], 12) << depth << " " << i;
            ASSERT_GE(px[2], 240) << depth << " " << i;      // red stays red
        }
    }
    // The external encoder alone: the converter is absent, nothing is written.
    CFrame frame;
    frame.Initialize(8, 8, 24);
    MemoryFile memory;
    // The save fails and the buffer's length stays 0, so not one byte is written.
    EXPECT_FALSE(CJPEGFileIO::SaveJPEGToOpenFile(&frame, &memory.file, 90, CJPEGFileIO::kExternalEncoderOnly));
    EXPECT_EQ(memory.buffer->GetLength(), 0u);
    CFrame empty;
    // An uninitialised frame has no pixels and is refused even when the built-in encoder may be
    // used.
    EXPECT_FALSE(CJPEGFileIO::SaveJPEGToOpenFile(&empty, &memory.file, 90, CJPEGFileIO::kExternalOrBuiltInEncoder));
}

TEST(JPEGFileIOTest, HandlerAnswersAndReadingFromABuffer) {
    CJPEGFileIO io;
    EXPECT_STREQ(io.GetExtensionWithDot(), ".JPG");
    EXPECT_FALSE(io.MustAlwaysLoadFromSource());
    EXPECT_FALSE(io.SourceNeedsToBeResaved("x.jpg"));
    EXPECT_EQ(io.GetBitDepth(nullptr, 0), 24u);
    // Creating a handler for .JPG yields null, even though CJPEGFileIO reads that extension.
    EXPECT_EQ(CFrameImageIO::CreateImageIOForExtension(".JPG"), nullptr);     // never a source image
    const Bytes jpeg = EncodeRGB(SmoothRGB(21, 5), 21, 5, true);
    CFrame frame;
    EXPECT_TRUE(io.ReadBitsFromBuffer(&frame, jpeg.data(), uint32_t(jpeg.size()), "x.jpg", 24));
    EXPECT_EQ(frame.GetWidth(), 21u);
    // Half the bytes ends inside the scan data. The failed read also empties the frame that held
    // the 21-wide picture, so its width returns to 0.
    EXPECT_FALSE(io.ReadBitsFromBuffer(&frame, jpeg.data(), uint32_t(jpeg.size() / 2), "x.jpg", 24));
    EXPECT_EQ(frame.GetWidth(), 0u);
}

TEST(JPEGFileIOTest, TheSampleLogoLoads) {
    CFrame logo;
    const std::string path = std::string(BRIX_SOURCE_DIR) + "/data/Resources/Pictures/Logo.JPG";
    // The logo is a file on disk with a known size of 168 by 80, and it loads as 24 bits.
    ASSERT_TRUE(CJPEGFileIO::LoadJPEG(&logo, path.c_str(), kFileNativePath));
    EXPECT_EQ(logo.GetWidth(), 168u);
    EXPECT_EQ(logo.GetHeight(), 80u);
    EXPECT_EQ(logo.GetBitDepth(), 24u);
    EXPECT_FALSE(CJPEGFileIO::LoadJPEG(&logo, "/no/such/Logo.JPG", kFileNativePath));
}

class JPEGFilesTest : public TempFolderTest {};

TEST_F(JPEGFilesTest, SaveJPEGWritesAFileAndFailsWhenItCannotOpenOne) {
    CFrame frame;
    frame.Initialize(10, 6, 24);
    frame.Fill(CColor(20, 200, 90, 255));
    CJPEGFileIO io;
    ASSERT_TRUE(io.Save(&frame, "Saved.jpg", kFileNativePath | kFileWrite | kFileCreate));
    CFrame back;
    ASSERT_TRUE(CJPEGFileIO::LoadJPEG(&back, "Saved.jpg", kFileNativePath));
    EXPECT_EQ(back.GetWidth(), 10u);
    // The folder does not exist, so the file cannot be created and SaveJPEG returns false.
    EXPECT_FALSE(CJPEGFileIO::SaveJPEG(&frame, "No Folder/Saved.jpg", 90, kFileNativePath | kFileWrite | kFileCreate,
                                       CJPEGFileIO::kExternalOrBuiltInEncoder));
}

// ---------------------------------------------------------------------------
// The lossy body of the compressed frame cache

namespace {

// A 32-bit frame with smooth colour and the given alphas along its first row.
void MakeSprite(CFrame* frame, uint32_t width, uint32_t height, const std::vector<uint8_t>& alphas) {
    frame->Initialize(width, height, 32);
    const Bytes rgb = SmoothRGB(width, height);
    // Bytes go in blue, green, red, alpha order, so each row-major RGB source pixel is swapped.
    // Only the first alphas.size() pixels take the given alphas; the rest get 255.
    for (uint32_t i = 0; i < width * height; ++i) {
        uint8_t* px = frame->GetBuffer() + i * 4;
        px[0] = rgb[i * 3 + 2];
        px[1] = rgb[i * 3 + 1];
        px[2] = rgb[i * 3];
        px[3] = i < alphas.size() ? alphas[i] : 255;
    }
}

// A cache body as the built-in encoder would make it: flag, length, JPEG, alpha record.
Bytes LossyBody(CFrame* frame) {
    // The flag byte 0 marks the JPEG kind of body. SaveJPEGEncoded then appends the rest and must
    // return 1.
    MemoryFile memory;
    const uint8_t flag = 0;
    memory.file.Write(&flag, 1);
    EXPECT_EQ(CFrame::SaveJPEGEncoded(frame, &memory.file, 90, CJPEGFileIO::kExternalOrBuiltInEncoder), 1);
    return memory.Contents();
}

// Reads four bytes as little-endian, so 10 02 00 00 gives 0x210 = 528.
uint32_t U32At(const Bytes& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

} // namespace

TEST(FrameCacheJPEGTest, ALossyBodyLoadsBackWithQuantisedAlpha) {
    CFrame sprite;
    MakeSprite(&sprite, 20, 12, {255, 3, 100, 252, 0});
    const Bytes body = LossyBody(&sprite);
    // The length sits at offset 1, right after the flag byte, and the alpha record starts at 1 +
    // length.
    const uint32_t length = U32At(body, 1);
    EXPECT_EQ(body[1 + length], 1);                         // the alpha record follows the JPEG data
    MemoryFile memory(body);
    CFrame back;
    ASSERT_TRUE(back.LoadCompressedFromOpenFile(&memory.file));
    EXPECT_EQ(back.GetBitDepth(), 32u);
    ASSERT_EQ(back.GetWidth(), 20u);
    ASSERT_EQ(back.GetHeight(), 12u);
    // Alphas come back quantised: 255 and 0 stay exact, while 3, 100 and 252 return as 8, 96 and
    // 255. The colour channels are only held to the JPEG tolerance.
    const uint8_t alphas[5] = {255, 8, 96, 255, 0};
    int worst = 0;
    for (uint32_t i = 0; i < 20 * 12; ++i) {
        const uint8_t* px = back.GetBuffer() + i * 4;
        EXPECT_EQ(px[3], i < 5 ? alphas[i] : 255) << i;
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(px[c]) - int(sprite.GetBuffer()[i * 4 + c])));
    }
    EXPECT_LE(worst, kTolerance);
}

TEST(FrameCacheJPEGTest, AnAlphaRecordOfTheWrongLengthOrAMissingOneIsRefused) {
    CFrame sprite;
    MakeSprite(&sprite, 9, 7, {});
    const Bytes good = LossyBody(&sprite);
    // This is where the alpha record starts, the same offset checked in the previous test.
    const size_t alphaAt = 1 + U32At(good, 1);
    // Each pass replaces the record with a zlib stream of 62, 64 or 0 alpha bytes where 9 * 7 = 63
    // are needed. Every pass must be refused and leave the frame with no buffer.
    for (int delta : {-1, 1, -63}) {
        Bytes bytes(good.begin(), good.begin() + alphaAt);
        MemoryFile memory(bytes);
        // Seeking to the end makes the new record follow the kept JPEG part instead of overwriting
        // it.
        memory.file.SeekAbsolute(int32_t(bytes.size()));
        const std::vector<uint8_t> alpha(size_t(9 * 7 + delta), 255);
        CZLibCompressor compressor;
        ASSERT_TRUE(compressor.CompressAndWrite(&memory.file, alpha.data(), alpha.size(), 9));
        memory.file.SeekAbsolute(0);
        CFrame back;
        EXPECT_FALSE(back.LoadCompressedFromOpenFile(&memory.file)) << delta;
        EXPECT_EQ(back.GetBuffer(), nullptr) << delta;
    }
    // Byte 4 is the top byte of the little-endian length, so 0x7F makes the length far larger than
    // the body. A length of 3 points back inside the length field itself. Flag 2 is neither the
    // JPEG kind 0 nor the lossless kind 1.
    struct Case {
        const char* name;
        Bytes       bytes;
    } cases[] = {
        {"no alpha record", Bytes(good.begin(), good.begin() + alphaAt)},
        {"length past the end", [&] { Bytes b = good; b[4] = 0x7F; return b; }()},
        {"length inside itself", [&] { Bytes b = good; b[1] = 3; b[2] = b[3] = b[4] = 0; return b; }()},
        {"unknown body kind", [&] { Bytes b = good; b[0] = 2; return b; }()},
    };
    for (const Case& c : cases) {
        MemoryFile memory(c.bytes);
        CFrame back;
        EXPECT_FALSE(back.LoadCompressedFromOpenFile(&memory.file)) << c.name;
    }
}

TEST(FrameCacheJPEGTest, TheJPEGBodyMustBeFivePercentSmallerAfterAnAllowance) {
    struct Case {
        uint32_t jpeg, lossless;
        bool     chosen;
    } cases[] = {
        {9300, 10000, false},                               // exactly 10,000 in single precision
        {9299, 10000, true},
        {0x7FFFFFFF, 4000000, false},                       // the length a failed JPEG counts
        {0, 211, true},
        {0, 210, false},
    };
    // The cases pin the boundary. 9299 JPEG bytes against 10000 lossless bytes are chosen, but
    // 9300 are not. With an empty JPEG, the lossless body must reach 211 bytes. 0x7FFFFFFF is not
    // chosen against 4,000,000.
    for (const Case& c : cases)
        EXPECT_EQ(CFrame::JPEGBodyIsChosen(c.jpeg, c.lossless), c.chosen) << c.jpeg << " " << c.lossless;
}

TEST(FrameCacheJPEGTest, TheCacheChoosesItsBodyAndNeverEncodesAJPEGWhenLosslessIsForced) {
    // A smooth opaque picture that JPEG stores in far fewer bytes.
    CFrame picture;
    MakeSprite(&picture, 96, 64, {});
    for (uint32_t i = 0; i < 96 * 64; ++i)
        picture.GetBuffer()[i * 4] = uint8_t(picture.GetBuffer()[i * 4] ^ ((i * 2654435761u) >> 29));
    // The encoder setting and the force flag belong to CFrame as a whole. The encoder is saved
    // here and restored, and the force flag is reset after the loop.
    const uint32_t savedEncoder = CFrame::GetCacheJPEGEncoder();
    struct Case {
        const char* name;
        uint32_t    encoder;
        bool        forced;
        bool        forcedEverywhere;
        uint8_t     flag;
    } cases[] = {
        {"the cache's own encoder is the absent converter", CJPEGFileIO::kExternalEncoderOnly, false, false, 1},
        {"built-in encoder, smaller JPEG", CJPEGFileIO::kExternalOrBuiltInEncoder, false, false, 0},
        {"lossless forced by the caller", CJPEGFileIO::kExternalOrBuiltInEncoder, true, false, 1},
        {"lossless forced for the run", CJPEGFileIO::kExternalOrBuiltInEncoder, false, true, 1},
    };
    for (const Case& c : cases) {
        CFrame::SetCacheJPEGEncoder(c.encoder);
        CFrame::SetForceLossLess(c.forcedEverywhere);
        MemoryFile memory;
        EXPECT_TRUE(picture.SaveCompressedToOpenFile(&memory.file, 80, c.forced)) << c.name;
        const Bytes body = memory.Contents();
        ASSERT_FALSE(body.empty()) << c.name;
        // The first byte tells which body was written: 0 for JPEG and 1 for lossless. Only the
        // built-in encoder with nothing forced gives 0.
        EXPECT_EQ(body[0], c.flag) << c.name;
        memory.file.SeekAbsolute(0);
        CFrame back;
        // Whichever kind was written, the body must load back at full width.
        ASSERT_TRUE(back.LoadCompressedFromOpenFile(&memory.file)) << c.name;
        EXPECT_EQ(back.GetWidth(), 96u) << c.name;
    }
    CFrame::SetForceLossLess(false);
    CFrame::SetCacheJPEGEncoder(savedEncoder);
}

// ---------------------------------------------------------------------------
// Screenshots

namespace {

// An 800 x 600 game-buffer picture: gradients under a few boxes.
void DrawGameBuffer(CFrame* frame) {
    // Pixels are packed 5-6-5: red follows x, green follows y, and blue follows x + y over 799 +
    // 599 = 1398. At the far corner (799, 599) they reach 31, 63 and 31.
    frame->Initialize(800, 600, 16);
    for (uint32_t y = 0; y < 600; ++y)
        for (uint32_t x = 0; x < 800; ++x) {
            const uint16_t pixel = uint16_t(((x * 31 / 799) << 11) | ((y * 63 / 599) << 5) | ((x + y) * 31 / 1398));
            memcpy(frame->GetBuffer() + (size_t(y) * 800 + x) * 2, &pixel, 2);
        }
    const CRect boxes[] = {CRect(100, 100, 300, 180), CRect(420, 260, 700, 520), CRect(40, 400, 200, 590)};
    const CColor colours[] = {CColor(250, 240, 40, 255), CColor(30, 40, 200, 255), CColor(240, 240, 240, 255)};
    for (int i = 0; i < 3; ++i)
        frame->FillBox(&boxes[i], colours[i]);
}

// The picture in a JPEG file as plain libjpeg reads it: red, green, blue rows.
bool DecodeWithStdio(const std::string& path, Bytes* rgb, uint32_t* width, uint32_t* height) {
    // Reads through plain libjpeg with a stdio source, apart from the code under test. libjpeg's
    // standard error handler ends the process on a bad file, so false comes only from a file that
    // will not open.
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    // Asking for RGB before decompression starts makes the output three bytes a pixel, which
    // matches the resize below.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    *width = info.output_width;
    *height = info.output_height;
    rgb->resize(size_t(*width) * *height * 3);
    while (info.output_scanline < info.output_height) {
        // Each scanline is decoded straight into its place in the output, at offset scanline *
        // width * 3.
        JSAMPROW row = rgb->data() + size_t(info.output_scanline) * *width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    fclose(f);
    return true;
}

// Peak signal to noise against the 16-bit picture widened to 8 bits a channel.
double PSNR(const CFrame& frame, const Bytes& rgb) {
    double sum = 0;
    for (uint32_t i = 0; i < frame.GetWidth() * frame.GetHeight(); ++i) {
        uint16_t pixel;
        memcpy(&pixel, frame.GetBuffer() + i * 2, 2);
        const int r5 = pixel >> 11, g6 = (pixel >> 5) & 63, b5 = pixel & 31;
        // Each field is widened by repeating its top bits in the low ones. Red 31 becomes 248 | 7
        // = 255, and 16 becomes 128 | 4 = 132, so full scale maps to 255.
        const int want[3] = {(r5 << 3) | (r5 >> 2), (g6 << 2) | (g6 >> 4), (b5 << 3) | (b5 >> 2)};
        for (int c = 0; c < 3; ++c) {
            const double d = double(rgb[i * 3 + c]) - want[c];
            sum += d * d;
        }
    }
    // Identical pictures give a mean error of 0 and an infinite result, which meets any lower
    // bound.
    const double mse = sum / (double(frame.GetWidth()) * frame.GetHeight() * 3);
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

} // namespace

class ScreenShotTest : public TempFolderTest {};

TEST_F(ScreenShotTest, EachPatternNumbersItsShotsAndTheyDecodeCloseToTheGameBuffer) {
    CFrame buffer;
    DrawGameBuffer(&buffer);
    // Each pattern keeps its own count: two saves must be named 00 and then 01, so the second save
    // never overwrites the first.
    for (const char* pattern : {"Brixelon Screen Shot %02d.jpg", "Brixelon Win Screen %02d.jpg"}) {
        for (int i = 0; i < 2; ++i) {
            CJString name;
            ASSERT_TRUE(SaveScreenShotFile(pattern, &buffer, &name)) << pattern;
            char expected[64];
            snprintf(expected, sizeof(expected), pattern, i);
            EXPECT_STREQ(name.GetCharPtr(), expected);
            Bytes rgb;
            uint32_t width = 0, height = 0;
            ASSERT_TRUE(DecodeWithStdio(expected, &rgb, &width, &height)) << expected;
            EXPECT_EQ(width, 800u);
            EXPECT_EQ(height, 600u);
            // The JPEG must stay within 35 decibels of the widened 16-bit picture.
            EXPECT_GE(PSNR(buffer, rgb), 35.0) << expected;
        }
    }
}

TEST_F(ScreenShotTest, ATGAPatternSavesA32BitTGA) {
    CFrame buffer;
    buffer.Initialize(40, 30, 16);
    buffer.Fill(CColor(255, 0, 0, 255));
    CJString name;
    ASSERT_TRUE(SaveScreenShotFile("Brixelon Screen Shot %02d.TGA", &buffer, &name));
    EXPECT_STREQ(name.GetCharPtr(), "Brixelon Screen Shot 00.TGA");
    const std::string bytes = ReadBytes("Brixelon Screen Shot 00.TGA");
    ASSERT_GE(bytes.size(), 18u);
    // Offset 16 of the 18-byte TGA header is the pixel depth, so the 16-bit buffer must be written
    // widened to 32 bits.
    EXPECT_EQ(uint8_t(bytes[16]), 32);                      // bits per pixel
    // A null buffer is refused.
    EXPECT_FALSE(SaveScreenShotFile("Brixelon Screen Shot %02d.jpg", nullptr, &name));
}
