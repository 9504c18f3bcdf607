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
        CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[255];
        g_BlitTransColorBlend = Pixel32{ 0, 0, 0, 0 };
    }
};

TEST_F(PixelStrips, SixteenToFifteenMatchesPixelByPixelAtEveryAlignment) {
    std::mt19937 random(16);
    for (unsigned offset = 0; offset < 4; offset += 2) {
        for (unsigned count = 0; count < 12; ++count) {
            alignas(4) uint8_t source[40], row[40], before[40];
            for (uint8_t& b : source) b = uint8_t(random());
            for (uint8_t& b : before) b = uint8_t(random());
            memcpy(row, before, sizeof row);
            // The rows are handed over as 16-bit pointers, as a blitter does with any frame row.
            C16To15Strip::DoStrip(reinterpret_cast<unsigned short*>(row + offset),
                                  reinterpret_cast<const unsigned short*>(source + 2), count, nullptr, 0, 0);
            for (unsigned i = 0; i < count; ++i)
                ASSERT_EQ(LoadPixel16(row + offset + 2 * i), To555(LoadPixel16(source + 2 + 2 * i)))
                    << offset << " " << count << " " << i;
            const unsigned end = offset + 2 * count;
            ASSERT_EQ(memcmp(row, before, offset), 0);
            ASSERT_EQ(memcmp(row + end, before + end, sizeof row - end), 0);
        }
    }
    alignas(4) uint16_t white[2] = { 0xFFFF, 0x07E0 }, out[2];
    C16To15Strip::DoStrip(out, white, 2, nullptr, 0, 0);
    EXPECT_EQ(out[0], 0x7FFF);
    EXPECT_EQ(out[1], 0x03E0);
}

TEST_F(PixelStrips, NoBlendThirtyTwoToSixteenAndFifteenTruncateInSourceOrder) {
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
    CSingleAlpha32To32Strip::DoStrip(&row, &dark, 1, nullptr, 0, 0);
    EXPECT_EQ(row.blue, 1);
}

TEST_F(PixelStrips, MultBlendTintsBySharedColour) {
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
