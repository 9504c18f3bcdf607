/*
 * Checks the run-length row streams: exact op bytes from the 8-, 16- and 32-bit compressors, a
 * pairwise reference encoder compared over random rows, the pixel readers over compressed frames,
 * the depth converters that rewrite payloads in place, and the checks for streams read from
 * outside. Each block begins with a 4-byte length word that counts the whole block, itself
 * included. After compression the frame's Y table holds each row's byte offset into that block, so
 * row 0 is at 4. Tests change the process-wide minimum fill size and byte counter, so the fixture
 * saves them before each test and restores them after.
 */
#include "images/RLEStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/Rand.h"
#include "images/Frame.h"
#include "images/GamePalette.h"
#include "images/Palette.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// Restores the process-wide settings a test changes.
class RLEStreamTest : public testing::Test {
protected:
    // Captures the static settings before a test body changes them.
    void SetUp() override {
        m_MinFill = CFilterRLEColor0::GetMinFillSize();
        m_BytesSaved = CFilterRLEColor0::BytesSaved;
    }
    // Puts the static settings back and frees the inverse 15-bit palette table that the 32-to-8
    // conversion test allocates.
    void TearDown() override {
        CFilterRLEColor0::SetMinFillSize(m_MinFill);
        CFilterRLEColor0::BytesSaved = m_BytesSaved;
        CGamePaletteTables::InvGamePalette15.Deallocate();
    }

    // Overwritten by SetUp before any test body runs.
    uint32_t m_MinFill = 8;
    uint32_t m_BytesSaved = 0;
};

// Reads the word in host byte order with memcpy, which matches how Block writes it; the literal
// {4, 0, 0, 0} in the empty-frame test assumes a little-endian host.
uint32_t LengthWord(const uint8_t* block) {
    uint32_t length;
    memcpy(&length, block, 4);
    return length;
}

// Copies exactly as many bytes as the length word claims, so any slack past the stream in the
// frame's buffer is ignored.
Bytes BlockBytes(const CFrame& frame) {
    const uint8_t* block = frame.GetBuffer();
    return Bytes(block, block + LengthWord(block));
}

// For a plain frame the Y table holds pixel offsets, so adding it to a Pixel pointer scales it by
// the pixel size. After compression the same table holds byte offsets, so this helper is only used
// before compressing.
template <class Pixel>
Pixel* Row(CFrame& frame, uint32_t y) {
    return reinterpret_cast<Pixel*>(frame.GetBuffer()) + frame.GetYTable()[y];
}

// Fields are set by name, so argument order stays red, green, blue, alpha whatever the struct's
// memory order; the payloads below show blue stored first.
Pixel32 P32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    Pixel32 p;
    p.blue = blue;
    p.green = green;
    p.red = red;
    p.alpha = alpha;
    return p;
}

// One row stream: the length word, then the given op bytes.
Bytes Block(const Bytes& ops) {
    // Leaves four bytes for the length word, which is 4 plus the op count, e.g. three ops give a
    // length of 7.
    Bytes block(4);
    const uint32_t length = uint32_t(4 + ops.size());
    memcpy(block.data(), &length, 4);
    block.insert(block.end(), ops.begin(), ops.end());
    return block;
}

Bytes Repeat(uint8_t value, size_t count) {
    return Bytes(count, value);
}

// Joins the parts in order into one byte vector.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// ---------------------------------------------------------------------------
// Byte-exact streams of one row

struct RowCase8 {
    const char* name;
    // Runs longer than this become fills; a run of exactly this length is copied, as the third
    // case shows.
    uint32_t    minFill;
    Bytes       pixels;
    // Only the bytes after the length word; Block adds the word.
    Bytes       ops;
};

TEST_F(RLEStreamTest, EightBitRowsEncodeToTheExpectedOps) {
    const Bytes distinct = { 1, 2, 3, 4, 5 };
    // Op bytes as these cases spell them: below 0x40 a fill of that count followed by one pixel,
    // 0x40 plus n a copy of n pixels, 0x80 plus n a skip of n transparent pixels. With minimum
    // fill 2, {1, 2, 3, 3, 3, 0, 0, 4} becomes copy 2 (0x42, 1, 2), fill 3 (0x03, 3), skip 2
    // (0x82), copy 1 (0x41, 4). A skip of 130 splits into 127 (0xFF) and 3 (0x83).
    const RowCase8 cases[] = {
        { "70 equal pixels: fill 63, then the 7 left are no more than 8", 8, Repeat(9, 70),
          Cat({ { 0x3F, 9, 0x47 }, Repeat(9, 7) }) },
        { "10 equal then 5 distinct: a fill, then a copy", 8, Cat({ Repeat(7, 10), distinct }),
          { 0x0A, 7, 0x45, 1, 2, 3, 4, 5 } },
        { "a run of exactly the minimum fill is copied", 8, Repeat(6, 8), Cat({ { 0x48 }, Repeat(6, 8) }) },
        { "minimum fill 64: copies of the longest run, never a fill", 64, Repeat(9, 70),
          Cat({ { 0x7F }, Repeat(9, 63), { 0x47 }, Repeat(9, 7) }) },
        { "a copy stops where a fill-sized run begins", 2, { 1, 2, 3, 3, 3, 0, 0, 4 },
          { 0x42, 1, 2, 0x03, 3, 0x82, 0x41, 4 } },
        { "skips between opaque runs", 8, { 0, 0, 0, 5, 0, 6, 6 }, { 0x83, 0x41, 5, 0x81, 0x42, 6, 6 } },
        { "a skip longer than 127 is split", 8, Repeat(0, 130), { 0xFF, 0x83 } },
        { "a copy longer than 63 is split", 8, [] { Bytes b; for (int i = 0; i < 65; ++i) b.push_back(uint8_t(1 + i % 2)); return b; }(),
          Cat({ { 0x7F }, [] { Bytes b; for (int i = 0; i < 63; ++i) b.push_back(uint8_t(1 + i % 2)); return b; }(),
                { 0x42, 2, 1 } }) },
    };
    // Each case sets its own minimum fill; TearDown restores the saved one once the whole loop is
    // done.
    for (const RowCase8& c : cases) {
        SCOPED_TRACE(c.name);
        CFilterRLEColor0::SetMinFillSize(c.minFill);
        CFrame frame;
        // One row as wide as the case's pixel count, at 8 bits a pixel, so the memcpy fills the
        // row exactly.
        frame.Initialize(uint32_t(c.pixels.size()), 1, 8);
        memcpy(frame.GetBuffer(), c.pixels.data(), c.pixels.size());
        // A return of 1 means the frame's buffer now holds the block and its Y table holds byte
        // offsets.
        ASSERT_EQ(CCompress8::Compress(&frame), 1);
        // The 8-bit compressor marks the frame with the five-level kind and the 8-bit depth.
        EXPECT_EQ(frame.GetFlags() & (kFrameRLEMask | kFrameDepthMask), uint32_t(kFrameRLE5Level | kFrameDepth8));
        EXPECT_EQ(frame.GetYTable()[0], 4u);
        EXPECT_EQ(BlockBytes(frame), Block(c.ops));
        // Compressor output must also pass the check used for streams from outside.
        EXPECT_TRUE(IsValidRunLengthFrame(&frame));
    }
}

// The frame is never written, and the expected two skips show all 200 pixels read as transparent:
// 127 (0xFF), then 200 − 127 = 73, which is 0x80 + 73 = 0xC9.
TEST_F(RLEStreamTest, TwoHundredTransparentPixelsAreTwoSkips) {
    CFrame frame;
    frame.Initialize(200, 1, 32);
    ASSERT_EQ(CCompress32Five::Compress(&frame), 1);
    EXPECT_EQ(BlockBytes(frame), Block({ 0xFF, 0xC9 }));
    EXPECT_EQ(frame.GetBitDepth(), 32u);            // the converters change the depth, not the compressor
}

// A 0 by 0 frame still gets a block: the length word 4 and no rows.
TEST_F(RLEStreamTest, AnEmptyFrameIsTheLengthWordAlone) {
    CFrame frame;
    frame.Initialize(0, 0, 32);
    ASSERT_EQ(CCompress32As16::Compress(&frame), 1);
    ASSERT_NE(frame.GetBuffer(), nullptr);
    EXPECT_EQ(BlockBytes(frame), Bytes({ 4, 0, 0, 0 }));
    // The frame counts as run-length even with no rows.
    EXPECT_TRUE(frame.IsRunLength());
}

TEST_F(RLEStreamTest, SixteenBitPayloadsAreLittleEndianAndRowsFollowTheTable) {
    CFrame frame;
    frame.Initialize(4, 2, 16);
    uint16_t* row0 = Row<uint16_t>(frame, 0);
    uint16_t* row1 = Row<uint16_t>(frame, 1);
    row0[2] = 0x1234;
    row0[3] = 0xABCD;
    row1[0] = row1[1] = row1[2] = row1[3] = 0x0102;
    // With minimum fill 3, row 0 is skip 2 (0x82) and copy 2 (0x42, four payload bytes low byte
    // first), six bytes in all, so row 1 starts at 4 + 6 = 10. Row 1's four equal pixels, 4 > 3,
    // give fill 4 (0x04, 02 01).
    CFilterRLEColor0::SetMinFillSize(3);
    ASSERT_EQ(CCompress16::Compress(&frame), 1);
    // The 16-bit compressor marks the alpha kind, not the five-level one.
    EXPECT_EQ(frame.GetFlags() & kFrameRLEMask, uint32_t(kFrameRLEAlpha));
    EXPECT_EQ(BlockBytes(frame), Block({ 0x82, 0x42, 0x34, 0x12, 0xCD, 0xAB, 0x04, 0x02, 0x01 }));
    EXPECT_EQ(frame.GetYTable()[0], 4u);
    EXPECT_EQ(frame.GetYTable()[1], 10u);
}

// The 32-bit sameness tests decide which neighbours a fill may merge.
TEST_F(RLEStreamTest, ThirtyTwoBitSamenessFollowsTheTargetDepth) {
    // Two colours with one 5:6:5 value, alternating; the second alpha differs.
    const Pixel32 a = P32(8, 4, 8, 200), b = P32(9, 4, 9, 255);
    struct Case {
        const char* name;
        // The compressor under test; each one uses its own sameness rule.
        int (*compress)(CFrame*);
        // 0x0A is a fill of all ten pixels, 0x4A a copy of all ten.
        uint8_t firstOp;
    } cases[] = {
        { "16-bit colour ignores alpha and low bits: one fill", &CCompress32As16::Compress, 0x0A },
        { "16-bit with alpha: the alphas differ, one copy", &CCompress32As16Alpha::Compress, 0x4A },
        { "8-bit alpha layer never fills", &CCompress32As8Alpha::Compress, 0x4A },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFrame frame;
        frame.Initialize(10, 1, 32);
        for (uint32_t x = 0; x < 10; ++x)
            Row<Pixel32>(frame, 0)[x] = x % 2 ? b : a;
        // No minimum fill is set here, so the saved default applies.
        ASSERT_EQ(c.compress(&frame), 1);
        const Bytes block = BlockBytes(frame);
        ASSERT_GE(block.size(), 9u);
        EXPECT_EQ(block[4], c.firstOp);
        EXPECT_EQ(Bytes(block.begin() + 5, block.begin() + 9), Bytes({ 8, 4, 8, 200 }));  // the first pixel as stored
        // A fill stores one 4-byte pixel, 4 + 1 + 4 = 9 bytes; a copy stores all ten, 4 + 1 + 40 =
        // 45.
        EXPECT_EQ(block.size(), c.firstOp < 0x40 ? 9u : 4u + 1 + 40);
    }
}

// The ops of one row as the encoding rules give them, every sameness asked of
// the two pixels themselves: the reference for the encoder's shortcuts.
template <class Same>
Bytes ReferenceRow(const std::vector<Pixel32>& row, uint32_t minFill) {
    Bytes out;
    const uint32_t width = uint32_t(row.size());
    auto put = [&out](const Pixel32& p) { out.insert(out.end(), { p.blue, p.green, p.red, p.alpha }); };
    // A pixel is transparent only when its alpha is 0, whatever its colour bytes hold.
    for (uint32_t x = 0; x < width;) {
        if (!row[x].alpha) {
            uint32_t count = 1;
            // One skip op covers at most kRLEMaxSkip pixels; longer gaps take several ops.
            while (count < kRLEMaxSkip && x + count < width && !row[x + count].alpha)
                ++count;
            out.push_back(uint8_t(kRLESkipOp + count));
            x += count;
            continue;
        }
        // runEnd marks where the opaque stretch ends; fills and copies never cross a transparent
        // pixel.
        uint32_t runEnd = x + 1;
        while (runEnd < width && row[runEnd].alpha)
            ++runEnd;
        while (x < runEnd) {
            uint32_t same = 1;
            // Counts the pixels after x that Same calls equal to row[x], capped by the stretch's
            // end and by kRLEMaxRun.
            while (same < std::min<uint32_t>(runEnd - x, kRLEMaxRun) && Same::Test(row[x], row[x + same]))
                ++same;
            // Strictly more than minFill makes a fill; a run of exactly minFill falls through to a
            // copy.
            if (same > minFill) {
                out.push_back(uint8_t(same));
                put(row[x]);
                x += same;
                continue;
            }
            // A copy grows until some p starts a run of at least minFill same pixels; the inner
            // count stops at minFill, so it never looks further than it must. A run of exactly
            // minFill still ends the copy, and the next pass then copies it on its own.
            uint32_t p = x + 1;
            // When minFill is at least kRLEMaxRun, no run can exceed it, so no fill can happen and
            // the search is skipped.
            for (; p < runEnd && p - x < kRLEMaxRun && minFill < kRLEMaxRun; ++p) {
                uint32_t count = 1;
                while (count < std::min(minFill, runEnd - p) && Same::Test(row[p], row[p + count]))
                    ++count;
                if (count >= minFill)
                    break;
            }
            if (minFill >= kRLEMaxRun)
                p = std::min<uint32_t>(runEnd, x + kRLEMaxRun);
            // The copy op carries its count, then every pixel in blue, green, red, alpha order.
            out.push_back(uint8_t(kRLECopyOp + (p - x)));
            for (uint32_t i = x; i < p; ++i)
                put(row[i]);
            x = p;
        }
    }
    return out;
}

TEST_F(RLEStreamTest, ThirtyTwoBitEncodingsMatchThePairwiseRulesOverRandomRows) {
    // Few colours and alphas, so runs, near-same colours and gaps of every length occur.
    const Pixel32 palette[] = { P32(0, 0, 0, 0), P32(8, 4, 8, 200), P32(9, 4, 9, 200), P32(9, 4, 9, 255),
                                P32(200, 30, 7, 255), P32(0, 0, 0, 0), P32(201, 31, 6, 255) };
    // A fixed seed makes each failing width and minimum fill reproducible.
    CRand random;
    random.Seed(55);
    // Minimum fills 62 to 64 cover the edge where fills become impossible.
    for (uint32_t minFill : { 1u, 2u, 3u, 5u, 8u, 62u, 63u, 64u }) {
        CFilterRLEColor0::SetMinFillSize(minFill);
        for (int trial = 0; trial < 40; ++trial) {
            const uint32_t width = 1 + random.Rand(300);
            const uint32_t stretch = 1 + random.Rand(80);   // how long a colour tends to last
            std::vector<Pixel32> row(width);
            for (uint32_t x = 0; x < width; ++x)
                row[x] = x && random.Rand(stretch) ? row[x - 1] : palette[random.Rand(7)];
            SCOPED_TRACE(testing::Message() << "min fill " << minFill << ", width " << width);
            struct Case {
                int (*compress)(CFrame*);
                Bytes expected;
            } cases[] = {
                { &CCompress32As16::Compress, ReferenceRow<IsSame32As16NoAlpha>(row, minFill) },
                { &CCompress32As16Alpha::Compress, ReferenceRow<IsSame32As16Alpha>(row, minFill) },
                { &CCompress32As8Alpha::Compress, ReferenceRow<IsSame32As8Alpha>(row, minFill) },
            };
            for (const Case& c : cases) {
                CFrame frame;
                frame.Initialize(width, 1, 32);
                std::copy(row.begin(), row.end(), Row<Pixel32>(frame, 0));
                ASSERT_EQ(c.compress(&frame), 1);
                const Bytes block = BlockBytes(frame);
                // Only the ops after the length word are compared; the reference has no length
                // word.
                ASSERT_EQ(Bytes(block.begin() + 4, block.end()), c.expected);
            }
        }
    }
}

// Starts the counter at 1000 to show the compressor adds to it rather than resetting it.
TEST_F(RLEStreamTest, BytesSavedAddsPlainSizeMinusStreamLength) {
    CFilterRLEColor0::BytesSaved = 1000;
    CFrame frame;
    frame.Initialize(70, 2, 8);                     // two rows of transparency: one skip each
    ASSERT_EQ(CCompress8::Compress(&frame), 1);
    // Plain size is 70 × 2 × 1 = 140 bytes; the stream is the length word plus one skip op per
    // row, since 70 ≤ 127, so 6 bytes.
    EXPECT_EQ(CFilterRLEColor0::BytesSaved, 1000u + 140 - (4 + 1 + 1));
}

TEST_F(RLEStreamTest, CompressRefusesFramesItCannotEncode) {
    CFrame wrongDepth;
    wrongDepth.Initialize(4, 4, 16);
    // A 16-bit frame is refused by the 8-bit compressor and stays plain.
    EXPECT_EQ(CCompress8::Compress(&wrongDepth), 0);
    EXPECT_FALSE(wrongDepth.IsRunLength());

    CFrame encoded;
    encoded.Initialize(4, 4, 8);
    ASSERT_EQ(CCompress8::Compress(&encoded), 1);
    const Bytes before = BlockBytes(encoded);
    // Compressing an already compressed frame returns 0 and leaves the block unchanged byte for
    // byte.
    EXPECT_EQ(CCompress8::Compress(&encoded), 0);
    EXPECT_EQ(BlockBytes(encoded), before);
}

TEST_F(RLEStreamTest, MinimumFillSizeIsAtLeastOne) {
    // A minimum fill of 0 is raised to 1.
    CFilterRLEColor0::SetMinFillSize(0);
    EXPECT_EQ(CFilterRLEColor0::GetMinFillSize(), 1u);
}

// ---------------------------------------------------------------------------
// Readers over compressed frames

// Rows of random runs: transparency, flat stretches and noise.
template <class Pixel>
void FillWithRuns(CFrame& frame, CRand& rand, Pixel (*make)(CRand&)) {
    // Each row is built from runs of 1 to 90 pixels: kind 0 transparent, kind 1 one flat value,
    // kind 2 a fresh value per pixel; a run is cut short at the row's end.
    for (uint32_t y = 0; y < frame.GetHeight(); ++y) {
        Pixel* row = Row<Pixel>(frame, y);
        uint32_t x = 0;
        while (x < frame.GetWidth()) {
            uint32_t run = 1 + rand.Rand(90);
            const uint32_t kind = rand.Rand(3);
            const Pixel flat = make(rand);
            for (; run && x < frame.GetWidth(); --run, ++x)
                row[x] = kind == 0 ? Pixel() : kind == 1 ? flat : make(rand);
        }
    }
}

// Values start at 1 so that only kind-0 runs give transparent pixels.
uint8_t Make8(CRand& rand) { return uint8_t(1 + rand.Rand(255)); }
uint16_t Make16(CRand& rand) { return uint16_t(1 + rand.Rand(65535)); }

// Each pixel of a compressed frame is read back through both the value reader and the set-or-clear
// reader, at 8 and 16 bits. The minimum fills of 1, 8 and 64 give streams rich in fills, the
// default mix, and copies only.
TEST_F(RLEStreamTest, ReadersReturnEveryPixelOfARandomFrame) {
    CRand rand;
    rand.Seed(16);
    for (uint32_t minFill : { 1u, 8u, 64u }) {
        SCOPED_TRACE(minFill);
        CFilterRLEColor0::SetMinFillSize(minFill);

        CFrame plain8, frame8;
        plain8.Initialize(300, 7, 8);
        FillWithRuns<uint8_t>(plain8, rand, &Make8);
        frame8.Initialize(300, 7, 8);
        // Compress replaces the frame's buffer, so the copy is taken first and plain8 stays as the
        // reference.
        memcpy(frame8.GetBuffer(), plain8.GetBuffer(), 300 * 7);
        ASSERT_EQ(CCompress8::Compress(&frame8), 1);
        ASSERT_TRUE(IsValidRunLengthFrame(&frame8));

        CFrame plain16, frame16;
        plain16.Initialize(300, 7, 16);
        FillWithRuns<uint16_t>(plain16, rand, &Make16);
        frame16.Initialize(300, 7, 16);
        memcpy(frame16.GetBuffer(), plain16.GetBuffer(), 300 * 7 * 2);
        ASSERT_EQ(CCompress16::Compress(&frame16), 1);
        ASSERT_TRUE(IsValidRunLengthFrame(&frame16));

        for (uint32_t y = 0; y < 7; ++y) {
            for (uint32_t x = 0; x < 300; ++x) {
                const uint8_t p8 = Row<uint8_t>(plain8, y)[x];
                const uint16_t p16 = Row<uint16_t>(plain16, y)[x];
                ASSERT_EQ((CGetRLEPixel<uint8_t, GetPixel8>::GetPixel(frame8.GetBuffer(), frame8.GetYTable(), 300, x, y)),
                          p8) << x << "," << y;
                // The set-or-clear reader gives all ones for any non-zero pixel and 0 for a
                // transparent one.
                ASSERT_EQ((CGetRLEPixel<uint8_t, CPixelIsSet<uint8_t>>::GetPixel(frame8.GetBuffer(), frame8.GetYTable(),
                                                                                  300, x, y)),
                          p8 ? 0xFFFFFFFFu : 0u);
                ASSERT_EQ((CGetRLEPixel<uint16_t, GetPixel16>::GetPixel(frame16.GetBuffer(), frame16.GetYTable(), 300, x,
                                                                        y)),
                          p16) << x << "," << y;
                ASSERT_EQ((CGetRLEPixel<uint16_t, CPixelIsSet<uint16_t>>::GetPixel(frame16.GetBuffer(),
                                                                                    frame16.GetYTable(), 300, x, y)),
                          p16 ? 0xFFFFFFFFu : 0u);
            }
        }
        // Past the row's end every pixel is transparent.
        EXPECT_EQ((CGetRLEPixel<uint8_t, GetPixel8>::GetPixel(frame8.GetBuffer(), frame8.GetYTable(), 300, 300, 0)), 0u);
    }
}

// A hand-built row: skip 2, fill 5 of 0xAA, copy 2 (1, 2), fill 3 of 0xBB, skip 1, thirteen pixels
// in all. The table's second entry is never read, since the row is 0.
TEST_F(RLEStreamTest, ReaderFindsTheFillValueInsideAFill) {
    const Bytes block = Block({ 0x82, 0x05, 0xAA, 0x42, 0x01, 0x02, 0x03, 0xBB, 0x81 });
    const uint32_t table[2] = { 4, 0 };
    const uint32_t expected[13] = { 0, 0, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 1, 2, 0xBB, 0xBB, 0xBB, 0 };
    for (uint32_t x = 0; x < 13; ++x)
        EXPECT_EQ((CGetRLEPixel<uint8_t, GetPixel8>::GetPixel(block.data(), table, 13, x, 0)), expected[x]) << x;
    // A 24-bit row: skip 1, then fill 2 of one 3-byte pixel, so x = 2 lies in the fill and x = 0
    // in the skip.
    const Bytes pixel24 = Block({ 0x81, 0x02, 1, 2, 3 });
    EXPECT_EQ((CGetRLEPixel<Pixel24, CPixelIsSet<Pixel24>>::GetPixel(pixel24.data(), table, 3, 2, 0)), 0xFFFFFFFFu);
    EXPECT_EQ((CGetRLEPixel<Pixel24, CPixelIsSet<Pixel24>>::GetPixel(pixel24.data(), table, 3, 0, 0)), 0u);
    // A null block reads as transparent.
    EXPECT_EQ((CGetRLEPixel<uint8_t, GetPixel8>::GetPixel(nullptr, table, 13, 2, 0)), 0u);
}

// ---------------------------------------------------------------------------
// Depth converters

// Five-level 32-bit frame: 3 clear, 12 of colour A, then B, C, A, 2 clear.
// Colours differ in blue only, so the 15-bit lookup used as a sameness test
// (an identity ramp here) tells them apart.
TEST_F(RLEStreamTest, ThirtyTwoToEightKeepsOpsAndShrinksEachPayloadPixelByThree) {
    // The inverse 15-bit table must be allocated before the five-level 32-bit compressor runs;
    // TearDown frees it.
    CGamePaletteTables::InvGamePalette15.Allocate(kPaletteInverse15);
    const Pixel32 a = P32(0, 0, 240, 255), b = P32(0, 0, 80, 255), c = P32(0, 0, 160, 255);
    CFrame frame;
    frame.Initialize(20, 2, 32);
    for (uint32_t y = 0; y < 2; ++y) {
        Pixel32* row = Row<Pixel32>(frame, y);
        for (uint32_t x = 3; x < 15; ++x)
            row[x] = a;
        row[15] = b;
        row[16] = c;
        row[17] = a;
    }
    // With the default minimum fill of 8, each row is skip 3, fill 12 of A (12 > 8), copy 3 (B, C,
    // A), skip 2.
    ASSERT_EQ(CCompress32Five::Compress(&frame), 1);
    const Bytes before = BlockBytes(frame);
    const Bytes rowOps32 = Cat({ { 0x83, 0x0C, 240, 0, 0, 255, 0x43, 80, 0, 0, 255, 160, 0, 0, 255, 240, 0, 0, 255,
                                   0x82 } });
    ASSERT_EQ(before, Block(Cat({ rowOps32, rowOps32 })));

    CPalette palette;
    palette.Allocate(kPaletteRGB);
    // Every other entry is set to white, so only entries 1 to 3 match the three blues.
    for (uint32_t i = 0; i < 256; ++i)
        palette.SetColorIndex(i, 255, 255, 255);
    palette.SetColorIndex(1, 0, 0, 240);
    palette.SetColorIndex(2, 0, 0, 80);
    palette.SetColorIndex(3, 0, 0, 160);
    // Converts in place, keeping the ops; each 4-byte payload pixel becomes its 1-byte palette
    // index, here 1, 2 and 3.
    CRLEChangeBitDepth<CPixel32To8, CSkipBlackDoNothing>::Compress(frame.GetBuffer(), frame.GetYTable(), 20, 2, true,
                                                                   nullptr, &palette);
    const Bytes rowOps8 = { 0x83, 0x0C, 1, 0x43, 2, 3, 1, 0x82 };
    // Each row has four payload pixels, one in the fill and three in the copy, each shrinking by 3
    // bytes: 2 × 4 × 3 = 24 bytes fewer.
    EXPECT_EQ(LengthWord(frame.GetBuffer()), before.size() - 2 * 4 * 3);   // four payload pixels a row
    EXPECT_EQ(BlockBytes(frame), Block(Cat({ rowOps8, rowOps8 })));
    EXPECT_EQ(frame.GetYTable()[0], 4u);
    // Row 1 now starts right after row 0's eight op bytes, at 4 + 8 = 12.
    EXPECT_EQ(frame.GetYTable()[1], 4u + rowOps8.size());
}

TEST_F(RLEStreamTest, ConvertersWriteTheirPayloadForm) {
    // One row: skip 1, fill 3 of P, copy 2 of P and Q.
    const Bytes source = Block({ 0x81, 0x03, 50, 100, 200, 77, 0x42, 50, 100, 200, 77, 255, 255, 255, 128 });
    // RGBTo16Bit takes red first, so (200, 100, 50) is P's colour.
    const uint16_t p16 = uint16_t(CGamePaletteTables::RGBTo16Bit(200, 100, 50)), q16 = uint16_t(CGamePaletteTables::RGBTo16Bit(255, 255, 255));
    struct Case {
        const char* name;
        void (*convert)(uint8_t*, uint32_t*, uint32_t, uint32_t, bool, CErrorDifuseDither*, CPalette*);
        // When false, the ops are dropped and only each payload pixel's alpha byte is written: the
        // fill gives one 77, the copy gives 77 and 128.
        bool keepOps;
        Bytes expected;
    } cases[] = {
        { "32 to 16", &CRLEChangeBitDepth<CPixel32To16Color, CSkipBlackDoNothing>::Compress, true,
          { 0x81, 0x03, uint8_t(p16), uint8_t(p16 >> 8), 0x42, uint8_t(p16), uint8_t(p16 >> 8), uint8_t(q16),
            uint8_t(q16 >> 8) } },
        { "32 to 24", &CRLEChangeBitDepth<CPixel32To24Color, CSkipBlackDoNothing>::Compress, true,
          { 0x81, 0x03, 50, 100, 200, 0x42, 50, 100, 200, 255, 255, 255 } },
        { "32 to bare alpha", &CRLEChangeBitDepth<CPixel32ToAlpha, CSkipBlackDoNothing>::Compress, false,
          { 77, 77, 128 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes block = source;
        uint32_t table[2] = { 4, 0 };
        // Width 6 is 1 + 3 + 2 pixels; no dither and no palette are passed.
        c.convert(block.data(), table, 6, 1, c.keepOps, nullptr, nullptr);
        EXPECT_EQ(Bytes(block.begin(), block.begin() + LengthWord(block.data())), Block(c.expected));
        // The row offset stays at 4 in every form.
        EXPECT_EQ(table[0], 4u);
    }
    // 24 to 16 and 24 to 8 read three bytes a pixel.
    Bytes block24 = Block({ 0x02, 50, 100, 200 });
    uint32_t table[2] = { 4, 0 };
    CRLEChangeBitDepth<CPixel24To16, CSkipBlackDoNothing>::Compress(block24.data(), table, 2, 1, true, nullptr, nullptr);
    EXPECT_EQ(Bytes(block24.begin(), block24.begin() + 7), Block({ 0x02, uint8_t(p16), uint8_t(p16 >> 8) }));
    Bytes null24 = Block({ 0x02, 50, 100, 200 });
    table[0] = 4;
    CRLEChangeBitDepth<CPixel24To8, CSkipBlackDoNothing>::Compress(null24.data(), table, 2, 1, true, nullptr, nullptr);
    EXPECT_EQ(Bytes(null24.begin(), null24.begin() + 6), Block({ 0x02, 0 }));  // without a palette: index 0
}

TEST_F(RLEStreamTest, ConvertingAnEmptyFrameWritesTheLengthWordAlone) {
    // A zero-height block: the length word is rewritten to 4 whatever it held.
    Bytes block = { 99, 0, 0, 0 };
    CRLEChangeBitDepth<CPixel32To8, CSkipBlackDoNothing>::Compress(block.data(), nullptr, 10, 0, true, nullptr, nullptr);
    EXPECT_EQ(LengthWord(block.data()), 4u);
    // With a null block the call is expected simply to return.
    CRLEChangeBitDepth<CPixel32To8, CSkipBlackDoNothing>::Compress(nullptr, nullptr, 10, 1, true, nullptr, nullptr);
}

// The whole 8-bit alpha form from a 32-bit layer: compressed twice, one copy
// to 16-bit colour, the other to bare alpha; the alpha reader pairs them.
TEST_F(RLEStreamTest, AlphaReaderPairsTheColourStreamWithItsAlphaBytes) {
    CFrame colour, alpha;
    // Both frames get the same pixels; row 0 stays transparent. Row 1 is skip 2, four pixels whose
    // alphas 42 to 45 differ, skip 1, and five equal pixels.
    for (CFrame* f : { &colour, &alpha }) {
        f->Initialize(12, 2, 32);
        Pixel32* row = Row<Pixel32>(*f, 1);
        for (uint32_t x = 2; x < 6; ++x)
            row[x] = P32(10, 20, 30, uint8_t(40 + x));   // a copy of 4 (alphas differ)
        for (uint32_t x = 7; x < 12; ++x)
            row[x] = P32(10, 20, 30, 99);                // a fill of 5
    }
    // With minimum fill 2, the four differing pixels are a copy of 4 and the five equal ones a
    // fill of 5.
    CFilterRLEColor0::SetMinFillSize(2);
    ASSERT_EQ(CCompress32As16Alpha::Compress(&colour), 1);
    ASSERT_EQ(CCompress32As16Alpha::Compress(&alpha), 1);
    CRLEChangeBitDepth<CPixel32To16Color, CSkipBlackDoNothing>::Compress(colour.GetBuffer(), colour.GetYTable(), 12, 2,
                                                                         true, nullptr, nullptr);
    // The alpha frame is converted without ops, leaving only alpha bytes that pair with the colour
    // stream's payload pixels.
    CRLEChangeBitDepth<CPixel32ToAlpha, CSkipBlackDoNothing>::Compress(alpha.GetBuffer(), alpha.GetYTable(), 12, 2,
                                                                       false, nullptr, nullptr);
    // Row 0 adds nothing; row 1 adds four bytes for the copy and one for the fill: 4 + 4 + 1 = 9.
    EXPECT_EQ(LengthWord(alpha.GetBuffer()), 4u + 4 + 1);
    // Checks that the alpha bytes line up with the colour layer's two rows.
    EXPECT_TRUE(IsValidRLEAlphaLayer(colour.GetBuffer(), colour.GetYTable(), 2, alpha.GetYTable(),
                                     LengthWord(alpha.GetBuffer()), 12, 2));
    for (uint32_t x = 0; x < 12; ++x) {
        const uint32_t expected = x >= 2 && x < 6 ? 40 + x : x >= 7 ? 99 : 0;
        EXPECT_EQ(CGetRLEAlphaPixel<uint16_t>::GetPixel(colour.GetBuffer(), colour.GetYTable(), alpha.GetBuffer(),
                                                        alpha.GetYTable(), 12, x, 1),
                  expected) << x;
        EXPECT_EQ(CGetRLEAlphaPixel<uint16_t>::GetPixel(colour.GetBuffer(), colour.GetYTable(), alpha.GetBuffer(),
                                                        alpha.GetYTable(), 12, x, 0),
                  0u);
    }
    // Without an alpha layer, the reader gives 0.
    EXPECT_EQ(CGetRLEAlphaPixel<uint16_t>::GetPixel(colour.GetBuffer(), colour.GetYTable(), nullptr, nullptr, 12, 3, 1),
              0u);
}

// ---------------------------------------------------------------------------
// Checks for streams from outside

TEST_F(RLEStreamTest, StreamCheckRefusesRowsThatLeaveTheRowOrTheBlock) {
    struct Case {
        const char* name;
        // The ops after the length word, checked against width 6, height 1 and 1 byte a pixel.
        Bytes       ops;
        // Below 4 the row starts inside the length word; the five-byte block {0x86} ends before
        // offset 6.
        uint32_t    rowOffset;
        // Valid only when the ops cover exactly six pixels and stay inside the block.
        bool        valid;
    } cases[] = {
        { "skip, fill and copy covering the width", { 0x82, 0x03, 7, 0x41, 8 }, 4, true },
        { "a skip of 0", { 0x80, 0x86 }, 4, false },
        { "a fill of 0", { 0x00, 7, 0x86 }, 4, false },
        { "a copy of 0", { 0x40, 0x86 }, 4, false },
        { "a run past the row's end", { 0x82, 0x05, 7 }, 4, false },
        { "a skip past the row's end", { 0x87 }, 4, false },
        { "a copy's payload past the block", { 0x82, 0x44, 1, 2, 3 }, 4, false },
        { "a fill's payload past the block", { 0x85, 0x01 }, 4, false },
        { "the row ends before the width", { 0x82, 0x02, 7 }, 4, false },
        { "a row offset inside the length word", { 0x86 }, 3, false },
        { "a row offset past the block", { 0x86 }, 6, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes block = Block(c.ops);
        const uint32_t table[1] = { c.rowOffset };
        EXPECT_EQ(IsValidRLEStream(block.data(), uint32_t(block.size()), table, 6, 1, 1), c.valid);
    }
    // The payload size counts: the same ops with 2-byte pixels run out of block.
    const Bytes block = Block({ 0x82, 0x03, 7, 0x41, 8 });
    const uint32_t table[1] = { 4 };
    EXPECT_FALSE(IsValidRLEStream(block.data(), uint32_t(block.size()), table, 6, 1, 2));
}

TEST_F(RLEStreamTest, FrameCheckRefusesInconsistentLayers) {
    CFrame frame;
    frame.Initialize(8, 2, 16);
    // One opaque pixel in row 0; the rest of the frame stays transparent.
    Row<uint16_t>(frame, 0)[3] = 5;
    ASSERT_EQ(CCompress16::Compress(&frame), 1);
    ASSERT_TRUE(IsValidRunLengthFrame(&frame));

    // Up to five layers are passed side by side; only layer 0 is set here.
    const uint8_t* blocks[5] = { frame.GetBuffer(), nullptr, nullptr, nullptr, nullptr };
    const uint32_t* tables[5] = { frame.GetYTable(), nullptr, nullptr, nullptr, nullptr };
    uint32_t lengths[5] = { LengthWord(frame.GetBuffer()), 0, 0, 0, 0 };
    const uint32_t flags = frame.GetFlags();
    // Flags taken from the frame itself, with the block's own length, pass.
    EXPECT_TRUE(IsValidRunLengthData(flags, 8, 2, blocks, tables, lengths));
    EXPECT_FALSE(IsValidRunLengthData(flags | kFrameRLE5Level, 8, 2, blocks, tables, lengths));   // both kinds
    EXPECT_FALSE(IsValidRunLengthData(flags | kFrameDepth8, 8, 2, blocks, tables, lengths));      // two depths
    EXPECT_FALSE(IsValidRunLengthData(flags & ~kFrameDepthMask, 8, 2, blocks, tables, lengths));  // no depth
    EXPECT_FALSE(IsValidRunLengthData(flags, 9, 2, blocks, tables, lengths));                     // another width
    lengths[0] += 1;                                                        // length word disagrees
    EXPECT_FALSE(IsValidRunLengthData(flags, 8, 2, blocks, tables, lengths));
    // Puts the length back so the next cases fail only for their own reason.
    lengths[0] -= 1;
    // An alpha layer without its colour layer, and a length for a missing block.
    blocks[3] = frame.GetBuffer();
    tables[3] = frame.GetYTable();
    lengths[3] = lengths[0];
    EXPECT_FALSE(IsValidRunLengthData(flags, 8, 2, blocks, tables, lengths));
    // The block is now missing, yet lengths[3] still holds a length.
    blocks[3] = nullptr;
    EXPECT_FALSE(IsValidRunLengthData(flags, 8, 2, blocks, tables, lengths));
}

} // namespace
