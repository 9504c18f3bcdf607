/*
 * Checks CFrame's pixel, line, box, fill, palette-lookup and scan operations at 8, 16, 24 and 32
 * bits by drawing through the frame's calls and reading the raw buffer back. At, Get16 and Set16
 * address a pixel as the Y table's row start plus x, times the bytes per pixel, ignoring the
 * upper-left offset, while PSet, PPoint, Line and FillBox take offset coordinates. Run-length
 * frames made by CCompress8 and CCompress16 are read and hit-tested, and drawing must leave them
 * unchanged. Tests that map colours through a lookup run under GreyGamePalette; the others expect
 * no game palette.
 */
#include "images/Frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "foundation/Rand.h"
#include "images/RLEStream.h"
#include "tests/common/PngWriter.h"
#include "tests/images/GreyGamePalette.h"

namespace {

// Widening to size_t before adding x keeps the row start plus x and the multiply from wrapping in
// 32 bits.
uint8_t* At(CFrame& frame, uint32_t x, uint32_t y) {
    return frame.GetBuffer() + (size_t(frame.GetYTable()[y]) + x) * frame.GetBytesPerPixel();
}

// memcpy reads the two bytes without assuming the address is aligned for uint16_t.
uint16_t Get16(CFrame& frame, uint32_t x, uint32_t y) {
    uint16_t v;
    memcpy(&v, At(frame, x, y), 2);
    return v;
}

void Set16(CFrame& frame, uint32_t x, uint32_t y, uint16_t v) {
    memcpy(At(frame, x, y), &v, 2);
}

// No masking: red and blue must be under 32 and green under 64, or the fields overlap.
uint16_t Pack565(uint32_t r, uint32_t g, uint32_t b) {
    return uint16_t((r << 11) | (g << 5) | b);
}

// SetFromIndex marks the index known; with no game palette the channels are black, so 8-bit
// drawing writes exactly this index.
CColor Indexed(uint32_t index) {
    CColor c(0, 0, 0, 255);
    c.SetFromIndex(index);
    return c;
}

// The set pixels of a plain 8-bit frame, as (x, y) pairs.
std::set<std::pair<uint32_t, uint32_t>> SetPixels8(CFrame& frame) {
    // A pixel counts as set when its byte is non-zero.
    std::set<std::pair<uint32_t, uint32_t>> out;
    for (uint32_t y = 0; y < frame.GetHeight(); ++y)
        for (uint32_t x = 0; x < frame.GetWidth(); ++x)
            if (*At(frame, x, y))
                out.insert({ x, y });
    return out;
}


// ---------------------------------------------------------------------------
// Pixels

TEST(FrameDrawing, PSetWritesEachDepthsFormAndPPointReadsItBack) {
    const CColor colour(30, 20, 10, 40);
    const uint32_t v16 = colour.Get16();
    // What PPoint answers per depth: the stored 16-bit word, 0xRRGGBB at 24 bits, and alpha in the
    // top byte at 32; colour reads widen 16-bit fields through the tables and give alpha 255 below
    // 32 bits.
    struct { uint32_t depth; uint32_t plain; uint32_t red, green, blue, alpha; } cases[] = {
        { 16, v16, pTable5BitTo8Bit[v16 >> 11], pTable6BitTo8Bit[(v16 >> 5) & 63], pTable5BitTo8Bit[v16 & 31], 255 },
        { 24, 0x1E140A, 30, 20, 10, 255 },
        { 32, 0x281E140A, 30, 20, 10, 40 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        CFrame frame;
        frame.Initialize(4, 3, c.depth);
        // With offset (-2, -1) the frame covers x from -2 to 1 and y from -1 to 1, so (2, 0) and
        // (-3, 0) both miss.
        frame.SetUpperLeftOffset(-2, -1);
        frame.PSet(-2, -1, colour);                   // pixel (0, 0)
        frame.PSet(2, 0, colour);                     // offset x + width: outside
        frame.PSet(-3, 0, colour);
        EXPECT_EQ(frame.PPoint(-2, -1), c.plain);
        EXPECT_EQ(frame.PPoint(-1, -1), 0u);
        EXPECT_EQ(frame.PPoint(2, 0), 0u);
        CColor read(1, 1, 1, 1);
        EXPECT_EQ(frame.PPoint(-2, -1, &read), 1u);
        EXPECT_EQ(read.GetRed(), c.red);
        EXPECT_EQ(read.GetGreen(), c.green);
        EXPECT_EQ(read.GetBlue(), c.blue);
        EXPECT_EQ(read.GetAlpha(), c.alpha);
        EXPECT_EQ(frame.PPoint(2, 0, &read), 0u);     // outside: transparent black
        EXPECT_EQ(read.GetAlpha(), 0u);
        EXPECT_EQ(read.GetRed(), 0u);
        // Only pixel (0, 0) may be non-zero: both missed PSet calls wrote nothing.
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 4; ++x)
                EXPECT_EQ(frame.PPoint(int32_t(x) - 2, int32_t(y) - 1) != 0, x == 0 && y == 0);
    }
}

TEST(FrameDrawing, ThirtyTwoBitPixelsReadBackInStoredChannelOrder) {
    CFrame frame;
    frame.Initialize(2, 2, 32);
    const uint8_t stored[4] = { 10, 20, 30, 40 };     // blue, green, red, alpha
    memcpy(At(frame, 1, 1), stored, 4);
    CColor c(0, 0, 0, 0);
    // Inside the frame PPoint answers 1 and unpacks the bytes as blue, green, red, alpha.
    ASSERT_EQ(frame.PPoint(1, 1, &c), 1u);
    EXPECT_EQ(c.GetRed(), 30u);
    EXPECT_EQ(c.GetGreen(), 20u);
    EXPECT_EQ(c.GetBlue(), 10u);
    EXPECT_EQ(c.GetAlpha(), 40u);
    const uint8_t alphaOnly[4] = { 0, 0, 0, 1 };      // any byte counts as set
    memcpy(At(frame, 0, 0), alphaOnly, 4);
    EXPECT_TRUE(frame.Touching(0, 0));
    EXPECT_FALSE(frame.Touching(1, 0));
}

TEST(FrameDrawing, EightBitPixelsWriteIndicesAndOrBits) {
    CFrame frame;
    frame.Initialize(3, 2, 8);
    frame.PSet(1, 1, Indexed(7));
    frame.PSet8(2, 0, 0x105);                         // the low byte
    frame.POr8(2, 0, 0x30);
    frame.POr8(3, 0, 0xFF);                           // outside
    frame.PSet8(0, 2, 9);
    // 0x105 was cut to 5 and then ORed with 0x30, giving 0x35; the writes at x 3 and y 2 fell
    // outside the 3 by 2 frame.
    EXPECT_EQ(frame.PPoint(1, 1), 7u);
    EXPECT_EQ(frame.PPoint(2, 0), 0x35u);
    EXPECT_EQ(SetPixels8(frame), (std::set<std::pair<uint32_t, uint32_t>>{ { 1, 1 }, { 2, 0 } }));
    CColor read(1, 1, 1, 1);
    EXPECT_EQ(frame.PPoint(1, 1, &read), 1u);
    EXPECT_EQ(read.Get8(), 7u);
    EXPECT_TRUE(read.IsIndexKnown());
}

TEST(FrameDrawing, RunLengthFramesAreReadAndHitTestedButNeverWritten) {
    CFrame frame;
    frame.Initialize(20, 3, 8);
    for (uint32_t x = 4; x < 16; ++x)
        *At(frame, x, 1) = 6;                         // a fill run
    *At(frame, 2, 2) = 9;
    // With offset -10, frame x is buffer x minus 10: the run 4..15 lies at -6..5 and pixel (2, 2)
    // at (-8, 2).
    frame.SetUpperLeftOffset(-10, 0);
    // Compress answers 1 and turns the frame into run-length form, which the remaining calls read
    // in place.
    ASSERT_EQ(CCompress8::Compress(&frame), 1);
    ASSERT_TRUE(frame.IsRunLength());
    EXPECT_TRUE(frame.Touching(-6, 1));
    EXPECT_TRUE(frame.Touching(5, 1));
    EXPECT_FALSE(frame.Touching(6, 1));
    EXPECT_TRUE(frame.Touching(-8, 2));
    EXPECT_FALSE(frame.Touching(-10, 0));
    EXPECT_FALSE(frame.Touching(10, 1));              // past the width
    EXPECT_NE(frame.PPoint(-8, 2), 0u);
    EXPECT_EQ(frame.PPoint(-7, 2), 0u);
    CColor read(1, 1, 1, 1);
    EXPECT_EQ(frame.PPoint(-8, 2, &read), 1u);
    EXPECT_EQ(read.Get8(), 9u);
    // Inside the frame a transparent run-length pixel still answers 1, with index 0.
    EXPECT_EQ(frame.PPoint(-7, 2, &read), 1u);
    EXPECT_EQ(read.Get8(), 0u);

    // Every drawing call below must leave a run-length frame exactly as it was, compared through
    // its RGBA rendering.
    const std::vector<unsigned char> before = FrameToRGBA(&frame);
    frame.PSet(-7, 2, Indexed(3));
    frame.FillBox(-10, 0, 10, 3, Indexed(3));
    frame.Line(-10, 0, 9, 2, Indexed(3));
    frame.Fill(Indexed(3));
    EXPECT_EQ(FrameToRGBA(&frame), before);
}

TEST(FrameDrawing, SixteenBitRunLengthFramesReadTheirColourStream) {
    CFrame frame;
    frame.Initialize(12, 2, 16);
    const uint16_t colour = Pack565(31, 32, 0);
    for (uint32_t x = 3; x < 6; ++x)
        Set16(frame, x, 1, colour);
    ASSERT_EQ(CCompress16::Compress(&frame), 1);
    ASSERT_EQ(frame.GetFlags() & kFrameRLEMask, kFrameRLEAlpha);
    EXPECT_TRUE(frame.Touching(4, 1));
    EXPECT_FALSE(frame.Touching(6, 1));
    EXPECT_NE(frame.PPoint(5, 1), 0u);
    EXPECT_EQ(frame.PPoint(2, 1), 0u);
    CColor read(0, 0, 0, 0);
    // Red 31 widens to 255, and green 32 goes through the 6-bit table.
    ASSERT_EQ(frame.PPoint(3, 1, &read), 1u);
    EXPECT_EQ(read.GetRed(), 255u);
    EXPECT_EQ(read.GetGreen(), pTable6BitTo8Bit[32]);
    EXPECT_EQ(read.GetBlue(), 0u);
    EXPECT_EQ(read.GetAlpha(), 255u);
    ASSERT_EQ(frame.PPoint(0, 0, &read), 1u);       // uncovered: transparent
    EXPECT_EQ(read.GetAlpha(), 0u);
}

TEST(FrameDrawing, RandomTouchingPositionsLieOnTheShape) {
    CFrame frame;
    frame.Initialize(16, 16, 32);
    frame.SetUpperLeftOffset(-8, -8);
    CPoint at(99, 99);
    EXPECT_FALSE(frame.GetRandomTouchingPos(&at));    // fully transparent: 30 misses
    // Even after the misses the position written lies inside the frame's offset bounds.
    EXPECT_TRUE(at.x >= -8 && at.x < 8 && at.y >= -8 && at.y < 8);

    frame.FillBox(-8, -8, 8, 8, CColor(1, 2, 3, 255));
    // Seeding LocalRand makes the twenty draws repeatable.
    LocalRand.Seed(7u);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(frame.GetRandomTouchingPos(&at));
        EXPECT_TRUE(at.x >= -8 && at.x < 8 && at.y >= -8 && at.y < 8);
    }
    CFrame empty;
    EXPECT_FALSE(empty.GetRandomTouchingPos(&at));
}

// ---------------------------------------------------------------------------
// Lines

TEST(FrameDrawing, LinesStepTheLongerAxisAndDrawBothEnds) {
    typedef std::set<std::pair<uint32_t, uint32_t>> Points;
    // (0,0) to (3,1) steps x, the longer axis, and moves y half way; reversing the ends gives the
    // same pixels, a one-point line draws its pixel, and a line wholly outside the 6 by 4 frame
    // draws nothing.
    struct { int32_t x1, y1, x2, y2; Points expected; } cases[] = {
        { 0, 0, 3, 1, { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 1 } } },
        { 3, 1, 0, 0, { { 3, 1 }, { 2, 1 }, { 1, 0 }, { 0, 0 } } },
        { 1, 0, 2, 3, { { 1, 0 }, { 1, 1 }, { 2, 2 }, { 2, 3 } } },
        { 2, 2, 2, 2, { { 2, 2 } } },
        { 4, 0, 4, 2, { { 4, 0 }, { 4, 1 }, { 4, 2 } } },
        { -3, 1, 9, 1, { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 5, 1 } } },   // clipped
        { 10, 0, 20, 5, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        CFrame frame;
        frame.Initialize(6, 4, 8);
        frame.Line(c.x1, c.y1, c.x2, c.y2, Indexed(5));
        EXPECT_EQ(SetPixels8(frame), c.expected);
    }
}

TEST(FrameDrawing, LinesUseEachDepthsFormAndTheOffset) {
    const CColor colour(200, 100, 50, 128);
    for (uint32_t depth : { 16u, 24u, 32u }) {
        SCOPED_TRACE(depth);
        CFrame frame;
        frame.Initialize(5, 5, depth);
        frame.SetUpperLeftOffset(10, 10);
        // With offset (10, 10) the line runs from buffer (0, 4) to (4, 0); (10, 10) is buffer (0,
        // 0), off the line.
        frame.Line(10, 14, 14, 10, colour);
        CColor read(0, 0, 0, 0);
        for (int32_t i = 0; i < 5; ++i) {
            ASSERT_EQ(frame.PPoint(10 + i, 14 - i, &read), 1u);
            EXPECT_EQ(read.GetAlpha(), depth == 32 ? 128u : 255u);
        }
        EXPECT_EQ(frame.PPoint(10, 10), 0u);
        // The middle pixel holds the colour's own stored form: Get16 at 16 bits, otherwise the
        // first three or four bytes of Get32.
        if (depth == 16)
            EXPECT_EQ(Get16(frame, 2, 2), colour.Get16());
        else
            EXPECT_EQ(memcmp(At(frame, 2, 2), &colour.Get32(), depth / 8), 0);
    }
}

// ---------------------------------------------------------------------------
// Boxes and fills

TEST(FrameDrawing, AnInvertedBoxIsFilledAsItsOrderedCorners) {
    CFrame frame;
    frame.Initialize(12, 12, 8);
    const CRect inverted(10, 10, 0, 0);
    // FillBox orders the corners first, so (10,10,0,0) fills x and y from 0 to 9, the right and
    // bottom edges being exclusive.
    frame.FillBox(&inverted, Indexed(4));
    for (uint32_t y = 0; y < 12; ++y)
        for (uint32_t x = 0; x < 12; ++x)
            EXPECT_EQ(*At(frame, x, y), (x < 10 && y < 10) ? 4 : 0) << x << "," << y;
    frame.FillBox8(10, 10, 0, 0, 9);                  // not reordered: nothing
    frame.FillBox8(-5, 11, 3, 30, 9);                 // clipped
    // The clipped box keeps row 11 only, as the frame is 12 high, and x 0 to 2.
    EXPECT_EQ(*At(frame, 0, 11), 9);
    EXPECT_EQ(*At(frame, 2, 11), 9);
    EXPECT_EQ(*At(frame, 3, 11), 0);
    EXPECT_EQ(*At(frame, 5, 5), 4);
}

TEST(FrameDrawing, ThirtyTwoBitBoxesSkipNearlyClearAndWriteNearlyOpaque) {
    const uint8_t start[4] = { 100, 200, 0, 77 };     // blue, green, red, alpha
    // At alpha 100, blue 100 toward 50 gives 100 + floor(-5000/256) = 80, green 200 toward 0 gives
    // 121, and red 0 toward 255 gives floor(25500/256) = 99.
    struct { uint32_t alpha; uint8_t expected[4]; } cases[] = {
        { 5,   { 100, 200, 0, 77 } },                 // below 8: unchanged
        { 7,   { 100, 200, 0, 77 } },
        { 100, { 80, 121, 99, 77 } },                 // p + floor((c - p) a / 256), alpha kept
        { 247, { 51, 7, 246, 77 } },
        { 248, { 50, 0, 255, 248 } },                 // above 247: the colour, alpha included
        { 250, { 50, 0, 255, 250 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        CFrame frame;
        frame.Initialize(3, 3, 32);
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 3; ++x)
                memcpy(At(frame, x, y), start, 4);
        // The box from (1,1) to (3,3) covers pixels 1 and 2, so (0,0) must keep its start bytes.
        frame.FillBox(1, 1, 3, 3, CColor(255, 0, 50, c.alpha));
        EXPECT_EQ(memcmp(At(frame, 2, 2), c.expected, 4), 0)
            << int(At(frame, 2, 2)[0]) << " " << int(At(frame, 2, 2)[1]) << " " << int(At(frame, 2, 2)[2]) << " "
            << int(At(frame, 2, 2)[3]);
        EXPECT_EQ(memcmp(At(frame, 0, 0), start, 4), 0);
    }
}

// Rows of every width up to 13 (whole groups of four and the pixels after
// them), every translucent alpha, over varied pixels: each colour byte
// p + floor((c - p) a / 256), the alpha byte and the pixels beside the box kept.
TEST(FrameDrawing, ThirtyTwoBitTranslucentBoxesOfEveryWidthFollowTheRule) {
    const uint8_t colour[3] = { 9, 250, 128 };          // blue, green, red
    for (uint32_t width = 1; width <= 13; ++width)
        for (uint32_t alpha = 8; alpha <= 247; ++alpha) {
            CFrame frame;
            frame.Initialize(width + 2, 2, 32);
            for (uint32_t y = 0; y < 2; ++y)
                for (uint32_t x = 0; x < width + 2; ++x)
                    for (uint32_t k = 0; k < 4; ++k)
                        At(frame, x, y)[k] = uint8_t((x * 37 + y * 101 + k * 59 + alpha * 13) & 255);
            CFrame before;
            before.Initialize(width + 2, 2, 32);
            for (uint32_t y = 0; y < 2; ++y)
                for (uint32_t x = 0; x < width + 2; ++x)
                    memcpy(At(before, x, y), At(frame, x, y), 4);
            frame.FillBox(1, 0, int32_t(width) + 1, 1, CColor(colour[2], colour[1], colour[0], alpha));
            for (uint32_t y = 0; y < 2; ++y)
                for (uint32_t x = 0; x < width + 2; ++x) {
                    const uint8_t* was = At(before, x, y);
                    const uint8_t* now = At(frame, x, y);
                    const bool inside = y == 0 && x >= 1 && x <= width;
                    for (uint32_t k = 0; k < 4; ++k) {
                        int32_t expected = was[k];
                        if (inside && k < 3) {
                            const int32_t step = (int32_t(colour[k]) - was[k]) * int32_t(alpha);
                            // Integer division truncates toward zero, so a negative step is
                            // floored by negating, adding 255 and dividing: -5000 gives -20, not
                            // -19.
                            expected = was[k] + (step >= 0 ? step / 256 : -((-step + 255) / 256));
                        }
                        ASSERT_EQ(int32_t(now[k]), expected)
                            << "width " << width << " alpha " << alpha << " pixel " << x << "," << y << " byte " << k;
                    }
                }
        }
}

TEST(FrameDrawing, SixteenBitBoxesBlendEachFieldTowardTheColour) {
    // 5-bit fields move by (c - p) times alpha >> 3 over 32, and green by (c - p) times alpha >> 2
    // over 64, each floored.
    struct { uint32_t alpha; uint16_t expected; } cases[] = {
        { 255, Pack565(31, 0, 0) },
        { 100, Pack565(24, 24, 6) },                  // red +floor(11*12/32), green floor(-40*25/64), blue floor(-10*12/32)
        { 7,   Pack565(20, 39, 10) },                 // alpha >> 3 is 0; green moves by floor(-40/64)
        { 0,   Pack565(20, 40, 10) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        CFrame frame;
        frame.Initialize(2, 1, 16);
        Set16(frame, 0, 0, Pack565(20, 40, 10));
        Set16(frame, 1, 0, Pack565(20, 40, 10));
        // The box covers pixel 0 only; pixel 1 must keep its colour.
        const CRect box(0, 0, 1, 1);
        frame.FillBox(&box, CColor(255, 0, 0, c.alpha));
        EXPECT_EQ(Get16(frame, 0, 0), c.expected);
        EXPECT_EQ(Get16(frame, 1, 0), Pack565(20, 40, 10));
    }
}

TEST(FrameDrawing, FillsAndErasesCoverWhatTheySay) {
    CFrame frame;
    frame.Initialize(6, 4, 24);
    // Offset (-3, -2) makes the frame span x -3..2 and y -2..1.
    frame.SetUpperLeftOffset(-3, -2);
    frame.Fill(CColor(1, 2, 3, 255));
    EXPECT_EQ(frame.PPoint(2, 1), 0x010203u);
    CFrame other;
    other.Initialize(2, 2, 8);
    other.SetUpperLeftOffset(-1, -1);
    frame.Erase(&other, 0, 0);                        // covers (-1, -1) .. (1, 1)
    for (int32_t y = -2; y < 2; ++y)
        for (int32_t x = -3; x < 3; ++x)
            EXPECT_EQ(frame.PPoint(x, y) == 0, x >= -1 && x < 1 && y >= -1 && y < 1) << x << "," << y;
    // Fill8 writes the byte into every byte of the buffer, so a 24-bit pixel reads 0x111111.
    frame.Fill8(0x11);
    EXPECT_EQ(frame.PPoint(-3, -2), 0x111111u);
    EXPECT_EQ(frame.PPoint(2, 1), 0x111111u);
    frame.Erase();
    EXPECT_FALSE(frame.HasBitsSet());
}

TEST(FrameDrawing, EightBitPaletteBoxesMapIndicesThroughTheLookup) {
    CFrame frame;
    frame.Initialize(4, 1, 8);
    for (uint32_t x = 0; x < 4; ++x)
        *At(frame, x, 0) = uint8_t(x + 1);
    CPalette lookup;
    lookup.Allocate(kPaletteIndexLookup);
    for (uint32_t i = 0; i < 256; ++i)
        lookup.GetData()[i] = uint8_t(i + 10);
    // The box covers x 1 and 2 only, whose indices 2 and 3 map to 12 and 13.
    frame.TransBox(1, 0, 3, 1, &lookup);
    EXPECT_EQ(*At(frame, 0, 0), 1);
    EXPECT_EQ(*At(frame, 1, 0), 12);
    EXPECT_EQ(*At(frame, 2, 0), 13);
    EXPECT_EQ(*At(frame, 3, 0), 4);
    CPalette empty;
    frame.TransBox(0, 0, 4, 1, &empty);               // no table: nothing
    EXPECT_EQ(*At(frame, 0, 0), 1);
}

TEST(FrameDrawing, DeepPaletteBoxesNeedAGamePalette) {
    CFrame frame;
    frame.Initialize(2, 1, 24);
    frame.Fill(CColor(200, 200, 200, 255));
    CPalette lookup;
    lookup.Allocate(kPaletteIndexLookup);
    lookup.GetData()[128] = 64;
    // The test relies on no game palette being installed; a deep frame then ignores the lookup.
    ASSERT_FALSE(CGamePaletteTables::GetGamePalette()->HasData());
    frame.TransBox(0, 0, 2, 1, &lookup);
    EXPECT_EQ(frame.PPoint(0, 0), 0xC8C8C8u);
}

TEST_F(GreyGamePalette, DeepPaletteBoxesScaleByTheLookupsMidGrey) {
    struct { uint32_t midGreyTo; uint32_t pixel24, expected24; uint16_t expected16; } cases[] = {
        { 128, 0xC9FF10, 0xC9FF10, Pack565(31, 63, 31) },   // identity: unchanged, black at alpha 0
        { 64,  0xC9FF10, 0x658008, Pack565(16, 32, 16) },   // half: 201 to 101 (half away), black at 127
        { 192, 0xC9FF10, 0xFFFF18, Pack565(31, 63, 31) },   // 1.5: white at alpha 25 on white
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.midGreyTo);
        CPalette lookup;
        MakeLookup(&lookup, c.midGreyTo);
        CFrame deep;
        deep.Initialize(3, 1, 24);
        deep.Fill(CColor(c.pixel24 >> 16, (c.pixel24 >> 8) & 255, c.pixel24 & 255, 255));
        // The box covers pixels 1 and 2 of the three-pixel row, so pixel 0 must keep its fill.
        deep.TransBox(1, 0, 3, 1, &lookup);
        EXPECT_EQ(deep.PPoint(0, 0), c.pixel24);
        EXPECT_EQ(deep.PPoint(2, 0), c.expected24);

        CFrame shallow;
        shallow.Initialize(3, 1, 16);
        shallow.Fill(CColor(255, 255, 255, 255));
        shallow.TransBox(1, 0, 3, 1, &lookup);
        EXPECT_EQ(Get16(shallow, 0, 0), Pack565(31, 63, 31));
        EXPECT_EQ(Get16(shallow, 2, 0), c.expected16);
    }
    // Brightening black: white at alpha 25 moves red and blue by 3/32, green by 6/64.
    CPalette lookup;
    // Alpha 25 gives 25 >> 3 = 3 for red and blue, so floor(31 * 3 / 32) = 2, and 25 >> 2 = 6 for
    // green, so floor(63 * 6 / 64) = 5.
    MakeLookup(&lookup, 192);
    CFrame shallow;
    shallow.Initialize(1, 1, 16);
    Set16(shallow, 0, 0, 0);
    shallow.TransBox(0, 0, 1, 1, &lookup);
    EXPECT_EQ(Get16(shallow, 0, 0), Pack565(2, 5, 2));
}

// ---------------------------------------------------------------------------
// Scans

TEST(FrameDrawing, BitsSetCountsIndicesBytesOrAlphaByDepth) {
    // 8-bit and 24-bit pixels count through any byte, a 32-bit pixel only through its alpha byte.
    struct { uint32_t depth; uint8_t bytes[4]; bool set; } cases[] = {
        { 8,  { 1 },            true },
        { 24, { 0, 0, 1 },      true },
        { 32, { 9, 9, 9, 0 },   false },              // colour without alpha
        { 32, { 0, 0, 0, 1 },   true },
        { 16, { 0xFF, 0xFF },   false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        CFrame frame;
        frame.Initialize(5, 4, c.depth);
        EXPECT_FALSE(frame.HasBitsSet());
        // Only the last pixel is written, so the scan must reach the buffer's end.
        memcpy(At(frame, 4, 3), c.bytes, c.depth / 8);    // the last pixel
        EXPECT_EQ(frame.HasBitsSet(), c.set);
    }
    CFrame empty;
    EXPECT_FALSE(empty.HasBitsSet());
}

TEST(FrameDrawing, TheUsedRectangleFindsEverySetPixel) {
    // At 32 bits a pixel counts when alpha is at least 8; right and bottom are exclusive, so pixel
    // (4,7) gives (4,7,5,8), and alpha 7 leaves the zero rectangle.
    struct { uint32_t alpha; CRect expected; } cases[] = {
        { 8, CRect(4, 7, 5, 8) },
        { 7, CRect(0, 0, 0, 0) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        CFrame frame;
        frame.Initialize(10, 10, 32);
        frame.SetUpperLeftOffset(-3, -3);             // ignored at 32 bits
        const uint8_t pixel[4] = { 255, 255, 255, uint8_t(c.alpha) };
        memcpy(At(frame, 4, 7), pixel, 4);
        const uint8_t faint[4] = { 255, 255, 255, 7 };
        // The faint pixel at (0,0), alpha 7, must never widen the rectangle.
        memcpy(At(frame, 0, 0), faint, 4);
        CRect out(9, 9, 9, 9);
        frame.GetNot0Rect(&out);
        EXPECT_EQ(out, c.expected);
    }
    CFrame frame;
    frame.Initialize(8, 6, 8);
    *At(frame, 2, 1) = 1;
    *At(frame, 6, 4) = 1;
    *At(frame, 0, 3) = 1;
    CRect out;
    frame.GetNot0Rect(&out);
    // Pixels at x 0..6 and y 1..4 give (0,1,7,5); setting (7,5) reaches the full (0,1,8,6).
    EXPECT_EQ(out, CRect(0, 1, 7, 5));
    *At(frame, 7, 5) = 3;
    frame.GetNot0Rect(&out);
    EXPECT_EQ(out, CRect(0, 1, 8, 6));
    CFrame empty;
    empty.GetNot0Rect(&out);
    EXPECT_EQ(out, CRect(0, 0, 0, 0));
}

TEST(FrameDrawing, ColourZeroUseIsScannedOnceAndCached) {
    CFrame frame;
    frame.Initialize(3, 2, 8);
    memset(frame.GetBuffer(), 5, 6);
    // The first call scans, finds no zero byte and sets kFrameColor0Known; later edits are not
    // rescanned, so the cached false stays.
    EXPECT_FALSE(frame.UseColor0());
    EXPECT_TRUE(frame.GetFlags() & kFrameColor0Known);
    *At(frame, 2, 1) = 0;
    EXPECT_FALSE(frame.UseColor0());                  // the cached answer
    CFrame other;
    other.Initialize(3, 2, 8);
    memset(other.GetBuffer(), 5, 6);
    *At(other, 2, 1) = 0;
    // The same pixels with one zero, scanned fresh, give true and set kFrameUsesColor0.
    EXPECT_TRUE(other.UseColor0());
    EXPECT_TRUE(other.GetFlags() & kFrameUsesColor0);
}

TEST(FrameDrawing, TheAverageColourIsTheNearestEntryOfTheMeanTableColour) {
    // 768 bytes hold 256 RGB triples; indices 1 and 2 are (10,20,30) and (30,40,50), whose mean
    // over four pixels is (20,30,40), matching entry 5 exactly against entry 6's blue of 60 and
    // the white rest.
    unsigned char table[768] = {};
    const unsigned char one[3] = { 10, 20, 30 }, two[3] = { 30, 40, 50 };
    memcpy(table + 3, one, 3);
    memcpy(table + 6, two, 3);
    CPalette palette;
    palette.Allocate(kPaletteRGB);
    for (uint32_t i = 0; i < 256; ++i)
        palette.SetColorIndex(i, 255, 255, 255);
    palette.SetColorIndex(5, 20, 30, 40);
    palette.SetColorIndex(6, 21, 30, 60);
    CFrame frame;
    frame.Initialize(2, 2, 8);
    *At(frame, 0, 0) = 1;
    *At(frame, 1, 0) = 1;
    *At(frame, 0, 1) = 2;
    *At(frame, 1, 1) = 2;
    EXPECT_EQ(frame.GetAverageColor(&palette, table), 5);
    CFrame empty;                                     // no pixels: transparent black, no division
    EXPECT_EQ(empty.GetAverageColor(&palette, table), 0);
    CFrame flat;
    flat.Initialize(0, 3, 8);
    // A zero-width frame is handled like the empty one.
    EXPECT_EQ(flat.GetAverageColor(&palette, table), 0);
}

} // namespace
