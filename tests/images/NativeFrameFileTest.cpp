/*
 * Tests the native frame file format by saving frames into memory, loading them back either by
 * copying or by borrowing the file's memory in place, and checking that damaged or truncated files
 * are refused without touching the target frame. The helpers build every kind of frame (plain at 8
 * to 32 bits, one without pixels, run-length ones with layers), serialize it, and compare the
 * loaded frame with the original field by field and block by block. The layout the tests rely on
 * is a 36-byte header with flags at byte 12 and five block lengths from byte 16, then each
 * non-empty block followed by its row table of four bytes per row.
 */
#include "images/NativeFrameFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "images/Frame.h"
#include "images/RLEStream.h"
#include "../common/FrameFixtures.h"
#include "../foundation/TempFolder.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// Saves into a fresh memory buffer and copies out whatever bytes it holds afterwards. The save
// result is returned only when a pointer is given.
Bytes SaveToBytes(const CFrame& frame, int* result = nullptr) {
    CFile file;
    CMemFileBuf* buffer = new CMemFileBuf;
    EXPECT_TRUE(file.Open(buffer, kFileWrite | kFileCreate));
    const int saved = frame.Save(&file);
    if (result)
        *result = saved;
    return Bytes(buffer->GetData(), buffer->GetData() + buffer->GetLength());
}

// A file over bytes that stay put while a frame borrows them; exactly as many
// bytes are allocated as the file holds, so a read past its end is caught.
class CMemoryFrameFile {
public:
    // m_Bytes is declared before m_File, so the copy exists before the file opens over it and
    // outlives it. With inPlace set, the file is allowed to serve virtual reads, which is what
    // lets a load borrow the bytes.
    CMemoryFrameFile(const Bytes& bytes, bool inPlace) : m_Bytes(bytes) {
        CMemFileBuf* buffer = new CMemFileBuf;
        buffer->OpenReadOnly(m_Bytes.data(), m_Bytes.size());
        m_File.Open(buffer, kFileRead);
        m_File.SetShouldDoVirtualRead(inPlace);
    }
    CFile* File() { return &m_File; }
    // A pointer inside the file's bytes means the frame borrowed them rather than copying.
    bool Holds(const void* p) const {
        const uint8_t* at = static_cast<const uint8_t*>(p);
        return at >= m_Bytes.data() && at < m_Bytes.data() + m_Bytes.size();
    }

private:
    Bytes m_Bytes;
    CFile m_File;
};

// A run-length block starts with its own length word. The memcpy reads it without assuming
// alignment.
uint32_t LengthWord(const uint8_t* block) {
    uint32_t length;
    memcpy(&length, block, 4);
    return length;
}

// Moves an encoded frame's main block into another frame's layer.
void MoveIntoLayer(CFrame& from, CFrame& to, uint32_t layer) {
    // The layer takes over from's buffer and table, and from then gives them up so that only to
    // holds them; the detach happens only after the attach has succeeded.
    ASSERT_TRUE(to.AttachLayer(layer, from.GetBuffer(), from.GetYTable()));
    from.DetachPixelData();
}

struct FrameCase {
    const char*                     name;
    std::function<void(CFrame&)>    make;
};

// The tests index this list directly (0, 1, 3, 7 and 8), so its order matters. The offsets include
// -32768 to reach the end of the 16-bit range.
const std::vector<FrameCase>& FrameCases() {
    static const std::vector<FrameCase> cases = {
        { "plain 8-bit 10 x 3", [](CFrame& f) { f.Initialize(10, 3, 8); FillPattern(f, 1); f.SetUpperLeftOffset(-4, -2); } },
        { "plain 16-bit 5 x 4", [](CFrame& f) { f.Initialize(5, 4, 16); FillPattern(f, 2); } },
        { "plain 24-bit 7 x 3", [](CFrame& f) { f.Initialize(7, 3, 24); FillPattern(f, 3); f.SetUpperLeftOffset(3, -32768); } },
        { "plain 32-bit 6 x 5", [](CFrame& f) { f.Initialize(6, 5, 32); FillPattern(f, 4); } },
        { "plain 32-bit one row", [](CFrame& f) { f.Initialize(6, 1, 32); FillPattern(f, 5); } },
        { "no pixels, a size and an offset", [](CFrame& f) { f.Initialize(7, 5, 12); f.SetUpperLeftOffset(-9, 11); } },
        { "five-level from 8 bits", [](CFrame& f) { MakeFiveLevel8(f); f.SetUpperLeftOffset(-10, -2); } },
        { "five-level 32-bit with layer 80 only", [](CFrame& f) {
              // The main block is a five-level encoding of a half-clear frame. Layer 80 is a
              // second encoding with alpha 200 and one more clear pixel, while layers 20, 40 and
              // 60 stay empty.
              f.Initialize(16, 3, 32);
              FillHalfClear32(f, 255);
              CCompress32Five::Compress(&f);
              CFrame layer;
              layer.Initialize(16, 3, 32);
              FillHalfClear32(layer, 200);
              Row<Pixel32>(layer, 2)[15].alpha = 0;
              CCompress32Five::Compress(&layer);
              MoveIntoLayer(layer, f, 0x80);
          } },
        { "8-bit alpha at 16 bits, colour and alpha layers", [](CFrame& f) {
              // The main block is compressed 32 to 16, then rewritten in place to 16-bit colour.
              // Colour and alpha frames go into layers 80 and 60, and the depth flags are set to
              // 16 last.
              f.Initialize(12, 4, 32);
              FillHalfClear32(f, 255);
              CCompress32As16::Compress(&f);
              CRLEChangeBitDepth<CPixel32To16Color, CSkipBlackDoNothing>::Compress(f.GetBuffer(), f.GetYTable(), 12, 4,
                                                                                   true, nullptr, nullptr);
              CFrame colour, alpha;
              MakeColourAndAlpha(colour, alpha);
              MoveIntoLayer(colour, f, 0x80);
              MoveIntoLayer(alpha, f, 0x60);
              f.SetDepthFlags(16);
          } },
    };
    return cases;
}

void ExpectSameFrame(const CFrame& expected, const CFrame& actual) {
    ASSERT_EQ(actual.GetWidth(), expected.GetWidth());
    ASSERT_EQ(actual.GetHeight(), expected.GetHeight());
    EXPECT_EQ(actual.GetUpperLeftOffsetX(), expected.GetUpperLeftOffsetX());
    EXPECT_EQ(actual.GetUpperLeftOffsetY(), expected.GetUpperLeftOffsetY());
    EXPECT_EQ(actual.GetShiftX(), expected.GetShiftX());
    EXPECT_EQ(actual.GetShiftY(), expected.GetShiftY());
    // A loaded frame may carry the borrowed flag; all its other flags must match.
    EXPECT_EQ(actual.GetFlags() & ~kFrameBorrowed, expected.GetFlags());
    const uint32_t height = expected.GetHeight();
    if (!expected.IsRunLength()) {
        ASSERT_EQ(actual.GetBuffer() == nullptr, expected.GetBuffer() == nullptr);
        if (!expected.GetBuffer())
            return;
        EXPECT_EQ(actual.GetScanWidth(), expected.GetScanWidth());
        const uint32_t rowBytes = expected.GetWidth() * expected.GetBytesPerPixel();
        // Rows are compared at their y-table starts, which are counted in pixels and so are
        // multiplied by bytes per pixel.
        for (uint32_t y = 0; y < height; ++y)
            EXPECT_EQ(memcmp(actual.GetBuffer() + actual.GetYTable()[y] * actual.GetBytesPerPixel(),
                             expected.GetBuffer() + expected.GetYTable()[y] * expected.GetBytesPerPixel(), rowBytes),
                      0) << "row " << y;
        return;
    }
    // The main block followed by layers 20, 40, 60 and 80. Each must be present in both frames or
    // in neither, and must agree in length word, in its bytes up to that length, and in its table.
    const uint8_t* a[5] = { actual.GetBuffer(), actual.GetBuffer20(), actual.GetBuffer40(), actual.GetBuffer60(),
                            actual.GetBuffer80() };
    const uint8_t* e[5] = { expected.GetBuffer(), expected.GetBuffer20(), expected.GetBuffer40(),
                            expected.GetBuffer60(), expected.GetBuffer80() };
    const uint32_t* at[5] = { actual.GetYTable(), actual.GetYTable20(), actual.GetYTable40(), actual.GetYTable60(),
                              actual.GetYTable80() };
    const uint32_t* et[5] = { expected.GetYTable(), expected.GetYTable20(), expected.GetYTable40(),
                              expected.GetYTable60(), expected.GetYTable80() };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(a[i] == nullptr, e[i] == nullptr);
        if (!e[i])
            continue;
        ASSERT_EQ(LengthWord(a[i]), LengthWord(e[i]));
        EXPECT_EQ(memcmp(a[i], e[i], LengthWord(e[i])), 0);
        EXPECT_EQ(memcmp(at[i], et[i], height * 4), 0);
    }
    EXPECT_TRUE(IsValidRunLengthFrame(&actual));
}

// Where the file puts the tables: borrowed in place only when all are aligned.
bool TablesAligned(const Bytes& file, uint32_t height) {
    // Walks the file layout: for each non-empty block, the table that follows it must start on a
    // multiple of 4. For example, 10 x 3 at 8 bits puts its table at 36 + 30 = 66, which is not
    // aligned, while 6 x 5 at 32 bits puts it at 36 + 120 = 156, which is. A file with no blocks
    // returns false.
    size_t at = kFrameFileHeaderSize;
    bool any = false;
    for (int i = 0; i < 5; ++i) {
        uint32_t length;
        memcpy(&length, &file[16 + 4 * i], 4);
        if (!length)
            continue;
        any = true;
        at += length;
        if (at % 4)
            return false;
        at += 4 * height;
    }
    return any;
}

// Every pixel of a loaded frame is reachable without leaving its blocks.
void TouchEveryPixel(const CFrame& frame) {
    // A run-length frame is checked for validity, and at 8 bits every pixel is also fetched
    // through the run-length reader. Because the file holds exactly its own bytes, any read past
    // the end shows up.
    if (frame.IsRunLength()) {
        EXPECT_TRUE(IsValidRunLengthFrame(&frame));
        if (frame.GetBitDepth() == 8)
            for (uint32_t y = 0; y < frame.GetHeight(); ++y)
                for (uint32_t x = 0; x < frame.GetWidth(); ++x)
                    CGetRLEPixel<uint8_t, GetPixel8>::GetPixel(frame.GetBuffer(), frame.GetYTable(), frame.GetWidth(), x, y);
        return;
    }
    if (!frame.GetBuffer())
        return;
    // volatile keeps the reads from being optimized away.
    volatile uint32_t sum = 0;
    for (uint32_t y = 0; y < frame.GetHeight(); ++y)
        for (uint32_t i = 0; i < frame.GetWidth() * frame.GetBytesPerPixel(); ++i)
            sum = sum + frame.GetBuffer()[frame.GetYTable()[y] * frame.GetBytesPerPixel() + i];
}

// A frame a refused load must leave as it was.
void MakeWitness(CFrame& frame) {
    // The pixel byte and the offset are the marks that IsWitness checks afterwards.
    frame.Initialize(2, 2, 8);
    frame.GetBuffer()[3] = 42;
    frame.SetUpperLeftOffset(1, 1);
}

bool IsWitness(const CFrame& frame) {
    return frame.GetWidth() == 2 && frame.GetHeight() == 2 && frame.GetBitDepth() == 8 && !frame.IsRunLength() &&
           frame.GetBuffer()[3] == 42 && frame.GetUpperLeftOffsetX() == 1;
}

// ---------------------------------------------------------------------------

TEST(NativeFrameFile, TheTenByThreeExampleIsLittleEndian) {
    CFrame frame;
    frame.Initialize(10, 3, 8);
    for (uint32_t i = 0; i < 30; ++i)
        frame.GetBuffer()[i] = uint8_t(100 + i);
    frame.SetUpperLeftOffset(-4, -2);
    const Bytes bytes = SaveToBytes(frame);
    // 36 header bytes, 30 pixel bytes and a 12-byte table make 78 bytes.
    Bytes expected = { 0x35, 0x08, 0x04, 0x00, 0x02, 0x00, 0x0A, 0x00, 0x03, 0x00, 0x00, 0x00,
                       0x20, 0x00, 0x00, 0x00,                          // flags: depth 8
                       0x1E, 0x00, 0x00, 0x00 };                        // main length 30
    expected.resize(36, 0);                                             // four empty layers
    for (uint32_t i = 0; i < 30; ++i)
        expected.push_back(uint8_t(100 + i));
    // Row starts 0, 10 and 20 are counted in pixels.
    const Bytes table = { 0, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0 };
    expected.insert(expected.end(), table.begin(), table.end());
    EXPECT_EQ(bytes.size(), 78u);
    EXPECT_EQ(bytes, expected);
}

// All five lengths are zero, so nothing follows the header. Loading still replaces the witness,
// leaving no pixels and a zero width but keeping the stored offset.
TEST(NativeFrameFile, AFrameWithoutPixelsIsTheHeaderAlone) {
    CFrame frame;
    frame.SetUpperLeftOffset(-3, 6);
    const Bytes bytes = SaveToBytes(frame);
    ASSERT_EQ(bytes.size(), 36u);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.end()), Bytes(20, 0));
    CMemoryFrameFile file(bytes, false);
    CFrame loaded;
    MakeWitness(loaded);
    ASSERT_EQ(loaded.Load(file.File()), 1);
    EXPECT_EQ(loaded.GetBuffer(), nullptr);
    EXPECT_EQ(loaded.GetWidth(), 0u);
    EXPECT_EQ(loaded.GetUpperLeftOffsetX(), -3);
    EXPECT_EQ(loaded.GetUpperLeftOffsetY(), 6);
}

TEST(NativeFrameFile, ARunLengthFrameStoresItsBlocksWithTheirOwnLengths) {
    CFrame frame;
    FrameCases()[7].make(frame);                    // five-level with layer 80 only
    const Bytes bytes = SaveToBytes(frame);
    uint32_t lengths[5];
    memcpy(lengths, &bytes[16], 20);
    EXPECT_EQ(lengths[0], LengthWord(frame.GetBuffer()));
    EXPECT_EQ(lengths[1], 0u);
    EXPECT_EQ(lengths[2], 0u);
    EXPECT_EQ(lengths[3], 0u);
    EXPECT_EQ(lengths[4], LengthWord(frame.GetBuffer80()));
    // Each non-empty block is followed by a three-row table of 12 bytes.
    EXPECT_EQ(bytes.size(), 36u + lengths[0] + 12 + lengths[4] + 12);
}

TEST(NativeFrameFile, EveryKindOfFrameComesBackByCopyAndByBorrowing) {
    for (const FrameCase& c : FrameCases()) {
        SCOPED_TRACE(c.name);
        CFrame frame;
        c.make(frame);
        int saved = 0;
        const Bytes bytes = SaveToBytes(frame, &saved);
        ASSERT_EQ(saved, 1);
        for (bool inPlace : { false, true }) {
            SCOPED_TRACE(inPlace ? "borrowed" : "copied");
            CMemoryFrameFile file(bytes, inPlace);
            CFrame loaded;
            ASSERT_EQ(loaded.Load(file.File()), 1);
            ExpectSameFrame(frame, loaded);
            // The test's rule: a load borrows only in place, with at least two rows and with every
            // table aligned.
            const bool borrowed = inPlace && frame.GetHeight() >= 2 && TablesAligned(bytes, frame.GetHeight());
            EXPECT_EQ(loaded.IsBorrowed(), borrowed);
            if (loaded.GetBuffer()) {
                EXPECT_EQ(file.Holds(loaded.GetBuffer()), borrowed);
            }
            // Saving the loaded frame again must reproduce the file byte for byte, whether it was
            // copied or borrowed.
            EXPECT_EQ(SaveToBytes(loaded), bytes);  // a borrowed frame saves as what it came from
        }
    }
}

TEST(NativeFrameFile, AVersionOtherThanFiveIsRefused) {
    CFrame frame;
    FrameCases()[0].make(frame);
    Bytes bytes = SaveToBytes(frame);
    // Byte 0 holds the version; the character '5' is the only one accepted.
    for (uint8_t version : { uint8_t('4'), uint8_t('6'), uint8_t(0) }) {
        bytes[0] = version;
        CMemoryFrameFile file(bytes, false);
        CFrame loaded;
        MakeWitness(loaded);
        EXPECT_EQ(loaded.Load(file.File()), 0);
        EXPECT_TRUE(IsWitness(loaded));
    }
}

TEST(NativeFrameFile, EveryTruncatedFileIsRefused) {
    for (const FrameCase& c : FrameCases()) {
        SCOPED_TRACE(c.name);
        CFrame frame;
        c.make(frame);
        const Bytes bytes = SaveToBytes(frame);
        // Every shorter prefix, down to the empty file at cut 0, must fail in both modes and leave
        // the witness intact.
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            for (bool inPlace : { false, true }) {
                CMemoryFrameFile file(Bytes(bytes.begin(), bytes.begin() + cut), inPlace);
                CFrame loaded;
                MakeWitness(loaded);
                ASSERT_EQ(loaded.Load(file.File()), 0) << "cut at " << cut;
                ASSERT_TRUE(IsWitness(loaded));
            }
        }
    }
}

// Flipped bits anywhere: each file either loads as a frame whose every pixel
// can be reached inside its blocks, or is refused and leaves the frame alone.
TEST(NativeFrameFile, FlippedBytesNeverLeadOutsideTheFile) {
    for (const FrameCase& c : FrameCases()) {
        SCOPED_TRACE(c.name);
        CFrame frame;
        c.make(frame);
        const Bytes bytes = SaveToBytes(frame);
        for (size_t at = 0; at < bytes.size(); ++at) {
            for (uint8_t mask : { uint8_t(0x01), uint8_t(0x10), uint8_t(0x80), uint8_t(0xFF) }) {
                Bytes damaged = bytes;
                damaged[at] ^= mask;
                // A length over kFrameFileMaxBlock exits the process instead of failing, so those
                // damaged files are skipped here.
                bool tooLong = false;
                for (int i = 0; i < 5; ++i) {
                    uint32_t length;
                    memcpy(&length, &damaged[16 + 4 * i], 4);
                    tooLong |= length > kFrameFileMaxBlock;
                }
                if (tooLong)
                    continue;                       // that ends the program (tested below)
                for (bool inPlace : { false, true }) {
                    CMemoryFrameFile file(damaged, inPlace);
                    CFrame loaded;
                    MakeWitness(loaded);
                    if (loaded.Load(file.File()))
                        TouchEveryPixel(loaded);
                    else
                        ASSERT_TRUE(IsWitness(loaded)) << "byte " << at;
                }
            }
        }
    }
}

TEST(NativeFrameFile, DamagedHeadersAndTablesAreRefused) {
    CFrame plain, encoded;
    FrameCases()[1].make(plain);                    // plain 16-bit 5 x 4
    FrameCases()[8].make(encoded);                  // 8-bit alpha with layers
    const Bytes plainBytes = SaveToBytes(plain), encodedBytes = SaveToBytes(encoded);
    auto setU32 = [](Bytes& b, size_t at, uint32_t v) { memcpy(&b[at], &v, 4); };
    // Five pixels by four rows at two bytes each gives 40.
    const uint32_t plainLength = 5 * 4 * 2;
    struct Case {
        const char*                 name;
        bool                        runLength;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        { "both run-length kinds", true, [&](Bytes& b) { b[12] |= 0x2; } },
        { "two depths", false, [&](Bytes& b) { b[12] |= 0x80; } },
        { "no depth but pixels", false, [&](Bytes& b) { b[12] &= ~0x40; } },
        { "a plain frame with a layer", false, [&](Bytes& b) {
              // Gives the fifth length (layer 80) an 8-byte block and appends that block plus a
              // four-row table of 16 bytes, so the file is complete but a plain frame has a layer.
              setU32(b, 32, 8);
              b.insert(b.end(), 8 + 16, 0);
          } },
        { "a plain frame with a depth and an area but no pixels", false, [&](Bytes& b) { setU32(b, 16, 0); } },
        { "a plain block too short for its rows", false, [&](Bytes& b) {
              // Shortens both the stated length and the block by 2 bytes, so the file stays
              // consistent but the block no longer holds its rows.
              setU32(b, 16, plainLength - 2);
              b.erase(b.begin() + 36, b.begin() + 38);
          } },
        { "a plain table that is not rows of one scan width", false,
          [&](Bytes& b) { setU32(b, 36 + plainLength + 8, 11); } },
        { "a plain scan width below the width", false, [&](Bytes& b) {
              // Row starts 0, 4, 8 and 12 imply a scan width of 4 for a frame 5 pixels wide.
              for (uint32_t y = 0; y < 4; ++y)
                  setU32(b, 36 + plainLength + 4 * y, y * 4);
          } },
        { "a block's length word that disagrees", true, [&](Bytes& b) { b[36] ^= 1; } },
        { "a row offset past its block", true, [&](Bytes& b) {
              uint32_t mainLength;
              memcpy(&mainLength, &b[16], 4);
              // The second table entry is set to the block's length, one past its last byte.
              setU32(b, 36 + mainLength + 4, mainLength);
          } },
        { "an alpha layer without its colour layer", true, [&](Bytes& b) {
              // Drop layer 80: the last block and its table.
              uint32_t length80;
              // Layer 80 is the last block, and its table is 16 bytes for four rows.
              memcpy(&length80, &b[32], 4);
              b.resize(b.size() - length80 - 16);
              setU32(b, 32, 0);
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = c.runLength ? encodedBytes : plainBytes;
        c.damage(damaged);
        for (bool inPlace : { false, true }) {
            CMemoryFrameFile file(damaged, inPlace);
            CFrame loaded;
            MakeWitness(loaded);
            EXPECT_EQ(loaded.Load(file.File()), 0);
            EXPECT_TRUE(IsWitness(loaded));
        }
    }
}

TEST(NativeFrameFile, AStoredBorrowedBitIsNotTakenOver) {
    CFrame frame;
    FrameCases()[1].make(frame);
    Bytes bytes = SaveToBytes(frame);
    // Byte 13 is the high byte of the flags.
    bytes[13] |= 0x40;                              // 0x4000
    CMemoryFrameFile file(bytes, false);
    CFrame loaded;
    ASSERT_EQ(loaded.Load(file.File()), 1);
    EXPECT_FALSE(loaded.IsBorrowed());             // its own copy: freed with it
    ExpectSameFrame(frame, loaded);
}

// Encoding a borrowed frame leaves the file's memory alone and owns the result.
TEST(NativeFrameFile, ABorrowedFrameIsEncodedIntoItsOwnBlock) {
    CFrame frame;
    // 36 + 120 puts the table at 156, which is aligned, so the in-place load borrows.
    FrameCases()[3].make(frame);                    // plain 32-bit 6 x 5, tables aligned
    const Bytes bytes = SaveToBytes(frame);
    CMemoryFrameFile file(bytes, true);
    CFrame loaded;
    ASSERT_EQ(loaded.Load(file.File()), 1);
    ASSERT_TRUE(loaded.IsBorrowed());
    uint8_t spare[8] = {};
    uint32_t spareTable[2] = {};
    // A borrowed frame refuses to attach a layer.
    EXPECT_FALSE(loaded.AttachLayer(0x80, spare, spareTable));   // borrowed layers are never freed
    ASSERT_EQ(CCompress32As8Alpha::Compress(&loaded), 1);
    EXPECT_FALSE(loaded.IsBorrowed());
    EXPECT_FALSE(file.Holds(loaded.GetBuffer()));
    EXPECT_TRUE(IsValidRunLengthFrame(&loaded));
}

TEST(NativeFrameFileDeathTest, ABlockOverTheLimitEndsTheProgram) {
    CFrame frame;
    FrameCases()[0].make(frame);
    Bytes bytes = SaveToBytes(frame);
    // Stored as layer 20's length, which is the first length checked after the main block.
    const uint32_t tooLong = kFrameFileMaxBlock + 1;
    memcpy(&bytes[20], &tooLong, 4);
    EXPECT_EXIT(
        {
            CMemoryFrameFile file(bytes, false);
            CFrame loaded;
            loaded.Load(file.File());
        },
        testing::ExitedWithCode(255),
        "Fatal Error loading a frame .*The \\*\\.frm file is corrupt, change the FRAME_FILE_VERSION number\\.");
}

TEST(NativeFrameFile, AFrameTooLargeToLoadIsNotSaved) {
    CFrame frame;
    // 2000 x 2001 x 4 bytes exceeds the block limit, so nothing is written and the save returns 0.
    frame.Initialize(2000, 2001, 32);               // 16,008,000 bytes
    int saved = 1;
    const Bytes bytes = SaveToBytes(frame, &saved);
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(bytes.empty());
    frame.Initialize(2000, 2000, 32);               // exactly the limit
    // 2000 x 2000 x 4 is 16,000,000 bytes, exactly the limit, plus a 2000-row table of 8000 bytes.
    EXPECT_EQ(SaveToBytes(frame, &saved).size(), 36u + 16000000 + 8000);
    EXPECT_EQ(saved, 1);
}

class NativeFrameFileOnDisk : public TempFolderTest {};

TEST_F(NativeFrameFileOnDisk, SaveByNameMakesTheFoldersAndLoadReadsItBack) {
    CFrame frame;
    FrameCases()[8].make(frame);
    // Saving by name creates the missing Frames and Sub folders.
    ASSERT_EQ(frame.Save("./Frames/Sub/test.frm", 0), 1);
    CFile file;
    ASSERT_TRUE(file.Open("./Frames/Sub/test.frm", kFileRead));
    CFrame loaded;
    ASSERT_EQ(loaded.Load(&file), 1);
    ExpectSameFrame(frame, loaded);

    WriteBytes("plain.txt", "x");
    // A path through an ordinary file cannot become a folder, so the save fails with 0.
    EXPECT_EQ(frame.Save("./plain.txt/test.frm", 0), 0);
}

} // namespace
