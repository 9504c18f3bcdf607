/*
 * Checks the row routines that convert, blend, tint, key and gamma-correct runs of pixels against
 * values worked by hand; each is called as DoStrip(destination, source, count, table, 0, 0).
 * Before each test the fixture loads the game palette. Afterwards it puts back the two globals
 * some strips read, the current alpha multiply row and the shared blend colour
 * g_BlitTransColorBlend, so a test that changes them cannot leak into the next. The later tests
 * switch the instruction-set level with SetStripLevel. They require every level the processor
 * offers to write exactly what the plain level writes, including the bytes around the row.
 */
#include "drawing/PixelStrips.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "drawing/BlendArithmetic.h"
#include "drawing/BlitType.h"
#include "drawing/StripFunctions.h"
#include "images/Color.h"

namespace {

class PixelStrips : public ::testing::Test {
protected:
    void SetUp() override    { CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr); }
    void TearDown() override {
        // Tests below point pCurAlphaMullTable at rows 7, 128 and 248; putting it back on row 255
        // means the next test starts from the same row whatever the last one chose.
        CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[255];
        g_BlitTransColorBlend = Pixel32{ 0, 0, 0, 0 };
    }
};

TEST_F(PixelStrips, SixteenToFifteenMatchesPixelByPixelAtEveryAlignment) {
    std::mt19937 random(16);
    // Only offsets 0 and 2, so the destination stays on 16-bit boundaries but sits either on or
    // off a 4-byte boundary; the source always starts 2 bytes in. Counts 0 to 11 cover the empty
    // row and odd tails.
    for (unsigned offset = 0; offset < 4; offset += 2) {
        for (unsigned count = 0; count < 12; ++count) {
            alignas(4) uint8_t source[40], row[40], before[40];
            for (uint8_t& b : source) b = uint8_t(random());
            for (uint8_t& b : before) b = uint8_t(random());
            memcpy(row, before, sizeof row);
            // The rows are handed over as 16-bit pointers, as a blitter does with any frame row.
            C16To15Strip::DoStrip(reinterpret_cast<unsigned short*>(row + offset),
                                  reinterpret_cast<const unsigned short*>(source + 2), count, nullptr, 0, 0);
            // Each written pixel must equal the one-pixel To555 conversion of its own source
            // pixel.
            for (unsigned i = 0; i < count; ++i)
                ASSERT_EQ(LoadPixel16(row + offset + 2 * i), To555(LoadPixel16(source + 2 + 2 * i)))
                    << offset << " " << count << " " << i;
            const unsigned end = offset + 2 * count;
            // The bytes before the row, and those from its end to the buffer's end, must keep
            // their random values, so no path may write outside count pixels.
            ASSERT_EQ(memcmp(row, before, offset), 0);
            ASSERT_EQ(memcmp(row + end, before + end, sizeof row - end), 0);
        }
    }
    // Worked pair: all bits set stays all set in 5:5:5 (0x7FFF), and green at its 6-bit maximum
    // with red and blue zero becomes green at its 5-bit maximum, 0x03E0.
    alignas(4) uint16_t white[2] = { 0xFFFF, 0x07E0 }, out[2];
    C16To15Strip::DoStrip(out, white, 2, nullptr, 0, 0);
    EXPECT_EQ(out[0], 0x7FFF);
    EXPECT_EQ(out[1], 0x03E0);
}

TEST_F(PixelStrips, NoBlendThirtyTwoToSixteenAndFifteenTruncateInSourceOrder) {
    // Pixel32 fields run blue, green, red, alpha, as the first case shows with blue 0xFF landing
    // in the low five bits. Third pixel: blue 0x07 >> 3 = 0, green 0x0B >> 2 = 2, red 0xFF >> 3 =
    // 31; in 5:5:5 green 0x0B >> 3 = 1. Alpha plays no part.
    const Pixel32 source[3] = { { 0xFF, 0, 0, 0 }, { 0, 0xFF, 0, 9 }, { 0x07, 0x0B, 0xFF, 255 } };
    uint16_t row[3];
    CNoBlend32To16Strip::DoStrip(row, source, 3, nullptr, 0, 0);
    EXPECT_EQ(row[0], 0x001F);
    EXPECT_EQ(row[1], 0x07E0);
    EXPECT_EQ(row[2], (31u << 11) | (2u << 5) | 0u);
    CNoBlend32To15Strip::DoStrip(row, source, 3, nullptr, 0, 0);
    EXPECT_EQ(row[0], 0x001F);
    EXPECT_EQ(row[1], 0x03E0);
    EXPECT_EQ(row[2], (31u << 10) | (1u << 5) | 0u);
}

TEST_F(PixelStrips, ThirtyTwoToTwentyFourBlendsBelow253AndSkipsZero) {
    struct CCase { uint8_t alpha; uint8_t d, s, expected; };
    // Each case sends one grey pixel through with destination d, source s and a source alpha.
    // Alpha 253 and up copies and 0 leaves; values between mix by alpha / 255 with truncation,
    // e.g. 255 * 1 / 255 = 1.
    const CCase cases[] = {
        { 252, 0, 100, 98 },        // 25,200 / 255 truncated
        { 252, 100, 0, 2 },         // the step toward zero is truncated too
        { 252, 0, 255, 252 },
        { 253, 0, 100, 100 },       // copied
        { 0, 40, 100, 40 },         // left
        { 1, 0, 255, 1 },
    };
    for (const CCase& c : cases) {
        const Pixel32 source = { c.s, c.s, c.s, c.alpha };
        Pixel24 row = { c.d, c.d, c.d };
        C32To24Strip::DoStrip(&row, &source, 1, nullptr, 0, 0);
        EXPECT_EQ(row.blue, c.expected) << int(c.alpha) << " " << int(c.d) << " " << int(c.s);
        EXPECT_EQ(row.red, c.expected);
    }
}

TEST_F(PixelStrips, ThirtyTwoToSixteenAtAlphaZeroLeavesEveryDestination) {
    // The row starts one byte into a byte vector, so every 16-bit pixel sits at an odd address.
    // Its 65,536 pixels hold each 16-bit value once, so alpha 0 is checked against every possible
    // destination.
    std::vector<uint8_t> row(2 * 65536 + 1);
    std::vector<Pixel32> source(65536);
    std::mt19937 random(32);
    for (uint32_t i = 0; i < 65536; ++i) {
        StorePixel16(&row[1 + 2 * i], i);
        source[i] = Pixel32{ uint8_t(random()), uint8_t(random()), uint8_t(random()), 0 };
    }
    C32To16Strip::DoStrip(reinterpret_cast<unsigned short*>(&row[1]), source.data(), 65536, nullptr, 0, 0);
    for (uint32_t i = 0; i < 65536; ++i)
        ASSERT_EQ(LoadPixel16(&row[1 + 2 * i]), i);
    // Full alpha reaches 254 / 255 of the way: white over black is one step short.
    uint16_t black = 0;
    const Pixel32 white = { 255, 255, 255, 255 };
    C32To16Strip::DoStrip(&black, &white, 1, nullptr, 0, 0);
    EXPECT_EQ(black, CBlitType::RGBTo16Bit(254, 254, 254));
}

// The opacity is chosen by pointing pCurAlphaMullTable at a row of pAlphaMullTable. Halfway case:
// 10 + ((200 - 10) * 128 >> 8) = 105, 20 + (80 * 128 >> 8) = 60, 30 + (21 * 128 >> 8) = 40.
TEST_F(PixelStrips, SingleAlphaThirtyTwoUsesTheOpacityRow) {
    const Pixel32 source = { 200, 100, 51, 255 };
    struct CCase { uint32_t opacity; Pixel32 expected; };
    const CCase cases[] = {
        { 7, { 10, 20, 30, 40 } },          // left
        { 248, { 200, 100, 51, 255 } },     // copied with its alpha
        { 128, { 105, 60, 40, 0 } },        // halfway, rounded down, alpha cleared
    };
    for (const CCase& c : cases) {
        CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[c.opacity];
        Pixel32 row = { 10, 20, 30, 40 };
        CSingleAlpha32To32Strip::DoStrip(&row, &source, 1, nullptr, 0, 0);
        EXPECT_EQ(memcmp(&row, &c.expected, 4), 0) << c.opacity;
    }
    // Rounding down, not toward zero, on a falling channel.
    CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[128];
    const Pixel32 dark = { 0, 0, 0, 255 };
    Pixel32 row = { 3, 3, 3, 3 };
    // 3 + (-3 * 128 >> 8) = 3 + (-384 >> 8) = 3 - 2 = 1, whereas truncating -1.5 toward zero would
    // leave 2.
    CSingleAlpha32To32Strip::DoStrip(&row, &dark, 1, nullptr, 0, 0);
    EXPECT_EQ(row.blue, 1);
}

TEST_F(PixelStrips, MultBlendTintsBySharedColour) {
    // With a white tint at alpha 255 each source channel is scaled by 255 >> 8 and alpha is
    // written 0. At tint alpha 128 the destination moves toward the scaled source (blue 200
    // becomes 199) by 127 / 256 and keeps its alpha 40.
    g_BlitTransColorBlend = Pixel32{ 255, 255, 255, 255 };
    const Pixel32 source = { 200, 100, 51, 255 };
    Pixel32 row = { 10, 20, 30, 40 };
    C32To32StripMultBlend::DoStrip(&row, &source, 1, nullptr, 0, 0);
    const Pixel32 full = { uint8_t(200 * 255 >> 8), uint8_t(100 * 255 >> 8), uint8_t(51 * 255 >> 8), 0 };
    EXPECT_EQ(memcmp(&row, &full, 4), 0);
    g_BlitTransColorBlend = Pixel32{ 255, 255, 255, 128 };     // a = 127: mixed, alpha left
    row = Pixel32{ 10, 20, 30, 40 };
    C32To32StripMultBlend::DoStrip(&row, &source, 1, nullptr, 0, 0);
    EXPECT_EQ(row.blue, 10 + ((199 - 10) * 127 >> 8));
    EXPECT_EQ(row.alpha, 40);
    g_BlitTransColorBlend = Pixel32{ 255, 255, 255, 8 };       // a = 7: left
    row = Pixel32{ 10, 20, 30, 40 };
    C32To32StripMultBlend::DoStrip(&row, &source, 1, nullptr, 0, 0);
    EXPECT_EQ(row.blue, 10);
}

} // namespace

namespace {

class PixelStripGoldens : public PixelStrips {};

TEST_F(PixelStripGoldens, SingleAlphaSixteenBitMixFloorsBothWays) {
    // At row 128 the 5:6:5 channels meet at 15, 31 and 15 from either side: 0 + (31 * 128 >> 8) =
    // 15 and 31 + (-31 * 128 >> 8) = 31 - 16 = 15, which packs to 0x7BEF.
    CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[128];
    uint16_t row[2] = { 0x0000, 0xFFFF };
    const uint16_t source[2] = { 0xFFFF, 0x0000 };
    CCopySingleAlphaStrip16To16::DoStrip(row, source, 2, nullptr, 0, 0);
    EXPECT_EQ(row[0], 0x7BEF);
    EXPECT_EQ(row[1], 0x7BEF);
}

TEST_F(PixelStripGoldens, ThirtyTwoBitRulesKeepTheirThresholdsAndAlphaBytes) {
    // Single alpha onto 24 bits: alpha 5 or less never draws; at opacity 128 alpha 255 weighs 128.
    CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[128];
    Pixel24 row24[2] = { { 50, 50, 50 }, { 0, 0, 0 } };
    const Pixel32 source24[2] = { { 200, 200, 200, 5 }, { 255, 255, 255, 255 } };
    CSingleAlpha32To24Strip::DoStrip(row24, source24, 2, nullptr, 0, 0);
    EXPECT_EQ(row24[0].blue, 50);
    EXPECT_EQ(row24[1].blue, 128);                          // 128 * 255 / 255

    // Transparent 32 onto 32: blends by source alpha, clear leaves, opaque copies.
    Pixel32 row32[3] = { { 0, 0, 0, 0 }, { 10, 10, 10, 77 }, { 0, 0, 0, 255 } };
    const Pixel32 source32[3] = { { 200, 100, 50, 252 }, { 99, 99, 99, 0 }, { 1, 2, 3, 253 } };
    C32To32Strip::DoStrip(row32, source32, 3, nullptr, 0, 0);
    // Over a black destination the result is the scaled source: 200 * 252 / 255 = 197.6, 100 * 252
    // / 255 = 98.8 and 50 * 252 / 255 = 49.4, each truncated. The source alpha 252 is written as
    // well.
    EXPECT_EQ(row32[0].blue, 197);
    EXPECT_EQ(row32[0].green, 98);
    EXPECT_EQ(row32[0].red, 49);
    EXPECT_EQ(row32[0].alpha, 252);
    EXPECT_EQ(row32[1].blue, 10);
    EXPECT_EQ(row32[1].alpha, 77);
    EXPECT_EQ(row32[2].red, 3);
    EXPECT_EQ(row32[2].alpha, 255);

    // Add blend: white tint at full alpha adds 98 of 100 and limits at 255; dest alpha kept.
    g_BlitTransColorBlend = Pixel32{ 255, 255, 255, 255 };
    Pixel32 added[1] = { { 200, 10, 0, 33 } };
    const Pixel32 grey[1] = { { 100, 100, 100, 255 } };
    C32To32StripAddBlend::DoStrip(added, grey, 1, nullptr, 0, 0);
    // Blue 200 + 98 is held at 255, green 10 + 98 = 108, red 0 + 98 = 98.
    EXPECT_EQ(added[0].blue, 255);
    EXPECT_EQ(added[0].green, 108);
    EXPECT_EQ(added[0].red, 98);
    EXPECT_EQ(added[0].alpha, 33);
    g_BlitTransColorBlend = Pixel32{ 255, 255, 255, 0 };  // a clear tint draws nothing
    C32To32StripAddBlend::DoStrip(added, grey, 1, nullptr, 0, 0);
    EXPECT_EQ(added[0].green, 108);
}

TEST_F(PixelStripGoldens, FixedColourStripsAddOrMultiplyAndWriteAlphaZero) {
    g_BlitTransColorBlend = Pixel32{ 30, 20, 10, 255 };    // blue 30, green 20, red 10
    const Pixel32 source[1] = { { 100, 240, 250, 77 } };
    Pixel32 out32[1] = { { 1, 1, 1, 1 } };
    // Each channel gets the tint added and is limited: red 250 + 10 and green 240 + 20 both reach
    // 260 and hold at 255, blue 100 + 30 = 130. The source alpha 77 is ignored and 0 is written.
    C32To32StripNoPixelAlphaFixedColorAddNoAlpha::DoStrip(out32, source, 1, nullptr, 0, 0);
    EXPECT_EQ(out32[0].red, 255);
    EXPECT_EQ(out32[0].green, 255);
    EXPECT_EQ(out32[0].blue, 130);
    EXPECT_EQ(out32[0].alpha, 0);
    Pixel24 out24[1];
    // The blend form multiplies each channel by the tint and shifts right 8, so red 250 * 10 >> 8
    // = 9.
    C32To24StripNoPixelAlphaFixedColorBlendNoAlpha::DoStrip(out24, source, 1, nullptr, 0, 0);
    EXPECT_EQ(out24[0].red, (250 * 10) >> 8);
    EXPECT_EQ(out24[0].green, (240 * 20) >> 8);
    EXPECT_EQ(out24[0].blue, (100 * 30) >> 8);
    uint16_t out16[1];
    // The 16- and 15-bit forms must match packing the same limited sums.
    C32To16StripNoPixelAlphaFixedColorAddNoAlpha::DoStrip(out16, source, 1, nullptr, 0, 0);
    EXPECT_EQ(out16[0], CBlitType::RGBTo16Bit(255, 255, 130));
    C32To15StripNoPixelAlphaFixedColorAddNoAlpha::DoStrip(out16, source, 1, nullptr, 0, 0);
    EXPECT_EQ(out16[0], CBlitType::RGBTo15Bit(255, 255, 130));
}

TEST_F(PixelStripGoldens, GammaStripsStepEachChannelThroughTheirTables) {
    // Fill builds the tables, then the step globals are set by hand and set back to 0 at the end.
    // The second source pixel is red 2, green 5, blue 30 in 5:6:5.
    CGammaTables::Fill();
    CGammaTables::IncreasedStep5Bit555 = 4;
    CGammaTables::DecreasedStep5Bit555 = 4;
    CGammaTables::DecreasedStep5Bit565 = 4;
    CGammaTables::DecreasedStep6Bit565 = 8;
    const uint16_t source[2] = { 0xFFFF, (2u << 11) | (5u << 5) | 30u };
    uint16_t out[2];
    CIncreasedGamma16To15Strip::DoStrip(out, source, 2, nullptr, 0, 0);
    EXPECT_EQ(out[0], 0x7FFF);                              // 5:5:5 first, then limited at 31
    EXPECT_EQ(out[1], (6u << 10) | (6u << 5) | 31u);        // green 5 becomes 2 in 5:5:5
    CDecreasedGamma16To15Strip::DoStrip(out, source, 2, nullptr, 0, 0);
    // Decreasing subtracts the step: 31 - 4 = 27 per channel. In the second pixel red 2 and green
    // 2 fall below 4 and read 0, and blue 30 - 4 = 26.
    EXPECT_EQ(out[0], (27u << 10) | (27u << 5) | 27u);
    EXPECT_EQ(out[1], (0u << 10) | (0u << 5) | 26u);        // below the step reads 0
    CCopyOpaqueDecreasedGammaStrip16To16::DoStrip(out, source, 2, nullptr, 0, 0);
    // Staying in 5:6:5, green uses its own step of 8: 63 - 8 = 55, and green 5 - 8 reads 0.
    EXPECT_EQ(out[0], (27u << 11) | (55u << 5) | 27u);
    EXPECT_EQ(out[1], (0u << 11) | (0u << 5) | 26u);
    CGammaTables::IncreasedStep5Bit555 = CGammaTables::DecreasedStep5Bit555 = 0;
    CGammaTables::DecreasedStep5Bit565 = CGammaTables::DecreasedStep6Bit565 = 0;
}

TEST_F(PixelStripGoldens, KeysMinimaAndWideningKeepTheirSpecialValues) {
    uint8_t low[2] = { 200, 40 };
    const uint8_t high[2] = { 40, 200 };
    // The 8-bit strip keeps the lower value of each pair.
    CMinAlphaStrip8To8::DoStrip(low, high, 2, nullptr, 0, 0);
    EXPECT_EQ(low[0], 40);
    EXPECT_EQ(low[1], 40);
    uint16_t keyed[2] = { 0x1111, 0x2222 };
    const uint16_t keys[2] = { 0x0000, 0x0001 };
    // A source value of 0 is a key that leaves the destination alone; any other value, even 1, is
    // copied.
    CSkipColor0Strip<unsigned short>::DoStrip(keyed, keys, 2, nullptr, 0, 0);
    EXPECT_EQ(keyed[0], 0x1111);
    EXPECT_EQ(keyed[1], 0x0001);
    Pixel32 wide[1] = { { 9, 9, 9, 9 } };
    C16To32Strip::DoStrip(wide, keys, 1, nullptr, 0, 0);
    EXPECT_EQ(wide[0].red, 0);
    EXPECT_EQ(wide[0].alpha, 255);
    unsigned char table[768] = {};
    // The table holds three bytes per index. Entry 7 starts at byte 21, so blue reads table[21]
    // and red reads table[23].
    table[3 * 7] = 1, table[3 * 7 + 1] = 2, table[3 * 7 + 2] = 3;
    const uint8_t indices[2] = { 7, 0 };
    Pixel32 pal[2] = { { 5, 5, 5, 5 }, { 5, 5, 5, 5 } };
    C8To32StripSkip0::DoStrip(pal, indices, 2, table, 0, 0);
    EXPECT_EQ(pal[0].blue, 1);
    EXPECT_EQ(pal[0].red, 3);
    EXPECT_EQ(pal[0].alpha, 255);
    EXPECT_EQ(pal[1].blue, 5);                              // index 0 keyed out
    C8To32Strip::DoStrip(pal, indices, 2, nullptr, 0, 0);  // no table: nothing drawn
    EXPECT_EQ(pal[1].blue, 5);
}

} // namespace

namespace {

// Source pixels whose alpha comes in runs of clear, solid (255 and 253) and mixed,
// so whole groups of each kind meet the wide paths as well as groups that mix them.
std::vector<Pixel32> AlphaRuns(std::mt19937& random, size_t count) {
    std::vector<Pixel32> pixels(count);
    size_t i = 0;
    while (i < count) {
        // Each run is 1 to 19 pixels of one kind: kind 0 gives alpha 0, kind 1 alternates 253 and
        // 255, and kinds 2 and 3 take a random alpha byte.
        const uint32_t kind = random() % 4, run = 1 + random() % 19;
        for (uint32_t k = 0; k < run && i < count; ++k, ++i) {
            const uint32_t value = random();
            const uint8_t alpha = kind == 0 ? 0 : kind == 1 ? (k & 1 ? 255 : 253) : uint8_t(value >> 24);
            pixels[i] = Pixel32{ uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), alpha };
        }
    }
    return pixels;
}

// Every instruction-set level the strips can use here, the plain one first.
std::vector<EStripLevel> LevelsHere() {
    std::vector<EStripLevel> levels;
    // Walks kStripPlain up to GetBestStripLevel inclusive, treating the levels as consecutive
    // integers.
    for (int level = kStripPlain; level <= GetBestStripLevel(); ++level)
        levels.push_back(EStripLevel(level));
    return levels;
}

// Runs one strip over rows of 0 to 70 pixels at four alignments, once per level,
// and checks each level's row (and the bytes around it) against the plain one's.
template <class D, class Strip>
void CheckEveryLevelAgainstPlain(uint32_t seed) {
    std::mt19937 random(seed);
    const size_t room = 80;
    // The level found on entry is put back at the end, so later tests run at that level.
    const EStripLevel saved = GetStripLevel();
    for (unsigned offset = 0; offset < 4; ++offset) {
        for (unsigned count = 0; count <= 70; ++count) {
            const std::vector<Pixel32> source = AlphaRuns(random, room);
            std::vector<D> before(room);
            for (D& d : before)
                for (size_t b = 0; b < sizeof(D); ++b)
                    reinterpret_cast<uint8_t*>(&d)[b] = uint8_t(random());
            std::vector<D> expected = before;
            SetStripLevel(kStripPlain);
            // The source starts 3 - offset elements in, so source and destination alignment change
            // in opposite directions. The plain level's output for each length and offset is the
            // reference.
            Strip::DoStrip(expected.data() + offset, source.data() + (3 - offset), count, nullptr, 0, 0);
            for (EStripLevel level : LevelsHere()) {
                std::vector<D> row = before;
                SetStripLevel(level);
                Strip::DoStrip(row.data() + offset, source.data() + (3 - offset), count, nullptr, 0, 0);
                // All 80 elements are compared, so a level that writes outside the count pixels or
                // skips a tail fails.
                ASSERT_EQ(memcmp(row.data(), expected.data(), room * sizeof(D)), 0)
                    << "level " << level << " offset " << offset << " count " << count;
            }
        }
    }
    SetStripLevel(saved);
}

} // namespace

TEST_F(PixelStrips, WidePathsMatchThePlainStripOverEveryLengthAndAlignment) {
    // Covers an alpha-blending strip and a truncating 32-to-16 pack.
    CheckEveryLevelAgainstPlain<Pixel32, C32To32Strip>(32);
    CheckEveryLevelAgainstPlain<uint16_t, CNoBlend32To16Strip>(16);
}

TEST_F(PixelStrips, StripLevelIsCappedAtTheProcessorsBest) {
    const EStripLevel saved = GetStripLevel();
    // Asking for kStripAVX2 must yield GetBestStripLevel, and kStripPlain must be kept exactly.
    SetStripLevel(kStripAVX2);
    EXPECT_EQ(GetStripLevel(), GetBestStripLevel());
    SetStripLevel(kStripPlain);
    EXPECT_EQ(GetStripLevel(), kStripPlain);
    SetStripLevel(saved);
}

TEST_F(PixelStrips, RowCopiesOfEveryShortLengthCopyExactlyTheirBytes) {
    std::mt19937 random(5);
    for (size_t offset = 0; offset < 4; ++offset) {
        // Lengths 0 to 300 bytes at four destination offsets against a source 3 bytes in; the
        // bytes on either side must keep their values.
        for (size_t n = 0; n <= 300; ++n) {
            uint8_t source[310], row[310], before[310];
            for (uint8_t& b : source) b = uint8_t(random());
            for (uint8_t& b : before) b = uint8_t(random());
            memcpy(row, before, sizeof row);
            CopyRowBytes(row + offset, source + 3, n);
            ASSERT_EQ(memcmp(row + offset, source + 3, n), 0) << offset << " " << n;
            ASSERT_EQ(memcmp(row, before, offset), 0);
            ASSERT_EQ(memcmp(row + offset + n, before + offset + n, sizeof row - offset - n), 0);
        }
    }
}
