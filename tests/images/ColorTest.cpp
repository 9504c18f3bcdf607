/*
 * Checks CColor's conversions between channel values, 16-bit 5-6-5 words, floats and palette
 * indices, and the flags that record whether a colour was set fast or accurately and whether its
 * 8-bit index is already known. The widening tables are checked against a closed rounding formula,
 * and the setters are checked to keep the 32-, 24- and 16-bit forms in step and to drop a cached
 * index. Index lookups are tested with no game palette and under GamePaletteTest, which installs a
 * mostly grey palette before each test and empties it afterwards. Blend and BlendColors are
 * checked for how they round halves.
 */
#include "images/Color.h"

#include <gtest/gtest.h>

#include "images/GamePalette.h"
#include "images/Palette.h"

namespace {

// Fills the shared game palette for one test and empties it afterwards.
class GamePaletteTest : public testing::Test {
protected:
    // Every entry starts as grey 200 so only the three set below are near the test colours; index
    // 7 is one blue step from index 0, which lets the accurate search show that index 0 is
    // skipped.
    void SetUp() override {
        CPalette palette;
        palette.Allocate(kPaletteRGB);
        for (uint32_t i = 0; i < 256; ++i)
            palette.SetColorIndex(i, 200, 200, 200);
        palette.SetColorIndex(0, 10, 20, 30);          // exact, but index 0 is never answered
        palette.SetColorIndex(7, 10, 20, 31);
        palette.SetColorIndex(9, 40, 50, 60);
        // Installing the palette also builds InvGamePalette15, the inverse table the fast path
        // uses, which one test deallocates to reach the index 0 answer.
        CGamePaletteTables::SetGamePalette(&palette, 0, nullptr);
    }
    // Allocating kPaletteNone empties the shared palette, so tests outside this fixture, such as
    // the one reading index 42, run with no game palette.
    void TearDown() override { CGamePaletteTables::GetGamePalette()->Allocate(kPaletteNone); }
};

TEST(Color, WideningTablesRoundToTheNearestEightBitValue) {
    // Both tables scale to 0..255 rounded to nearest: 5-bit index 11 gives (2805 + 16) / 31 = 91
    // and 6-bit index 1 gives 287 / 63 = 4, while 6-bit index 62 gives 15842 / 63 = 251.
    for (uint32_t i = 0; i < 32; ++i)
        EXPECT_EQ(pTable5BitTo8Bit[i], (i * 255 + 16) / 31) << i;
    for (uint32_t i = 0; i < 64; ++i)
        EXPECT_EQ(pTable6BitTo8Bit[i], (i * 255 + 32) / 63) << i;
    EXPECT_EQ(pTable5BitTo8Bit[11], 91u);
    EXPECT_EQ(pTable5BitTo8Bit[31], 255u);
    EXPECT_EQ(pTable6BitTo8Bit[1], 4u);
    EXPECT_EQ(pTable6BitTo8Bit[62], 251u);
}

TEST(Color, SixteenBitValuesWidenThroughTheTables) {
    struct Case { unsigned short value; uint32_t red, green, blue; };
    // 0x0841 has red 1, green 2 and blue 1, which the tables widen to 8, 8 and 8; 11 << 11 fills
    // only the red field; 0x07E0 is a full green field.
    const Case cases[] = {
        { 0xFFFF, 255, 255, 255 },
        { 0x0841, 8, 8, 8 },
        { 11 << 11, 91, 0, 0 },
        { 0x07E0, 0, 255, 0 },
        { 0x0000, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        CColor colour(1, 2, 3, 4);
        colour.SetFrom16Bit(c.value);
        EXPECT_EQ(colour.GetRed(), c.red) << c.value;
        EXPECT_EQ(colour.GetGreen(), c.green) << c.value;
        EXPECT_EQ(colour.GetBlue(), c.blue) << c.value;
        EXPECT_EQ(colour.GetAlpha(), 255u) << c.value;
        EXPECT_TRUE(colour.IsFast());
    }
}

TEST(Color, EverySetterKeepsThe32And24And16BitFormsTogether) {
    CColor colour(0, 0, 0, 0);
    colour.SetFast(1, 2, 3, 4);
    // Get32 lies in memory as blue, green, red, alpha, and Get24 as the same first three bytes.
    const uint8_t* bytes32 = reinterpret_cast<const uint8_t*>(&colour.Get32());
    EXPECT_EQ(bytes32[0], 3);
    EXPECT_EQ(bytes32[1], 2);
    EXPECT_EQ(bytes32[2], 1);
    EXPECT_EQ(bytes32[3], 4);
    const uint8_t* bytes24 = reinterpret_cast<const uint8_t*>(&colour.Get24());
    EXPECT_EQ(bytes24[0], 3);
    EXPECT_EQ(bytes24[1], 2);
    EXPECT_EQ(bytes24[2], 1);

    // Steps of 17 reach 0 through 255; the 16-bit form must equal RGBTo16Bit of the same channels,
    // and the fast flag must be cleared.
    for (uint32_t v = 0; v < 256; v += 17) {
        colour.SetAccurate(v, 255 - v, v / 2, 9);
        EXPECT_EQ(colour.Get16(), CGamePaletteTables::RGBTo16Bit(v, 255 - v, v / 2)) << v;
        EXPECT_FALSE(colour.IsFast());
    }
    // 266 keeps 10, 532 keeps 20, 0x1FF keeps 255 and 0x100 leaves alpha 0.
    colour.SetFast(256 + 10, 512 + 20, 0x1FF, 0x100);   // low 8 bits only
    EXPECT_EQ(colour.GetRed(), 10u);
    EXPECT_EQ(colour.GetGreen(), 20u);
    EXPECT_EQ(colour.GetBlue(), 255u);
    EXPECT_EQ(colour.GetAlpha(), 0u);
}

TEST(Color, FloatsAreScaledWithRoundingAndOutOfRangeValuesStayDefined) {
    CColor colour(0, 0, 0, 0);
    colour.SetFromFloats(1, 1, 1, 1);
    EXPECT_EQ(colour.GetRed(), 255u);
    EXPECT_EQ(colour.GetGreen(), 255u);
    EXPECT_EQ(colour.GetBlue(), 255u);
    EXPECT_EQ(colour.GetAlpha(), 255u);
    // 0.5 times 255 is 127.5 and rounds to 128, 0.25 gives 63.75 and rounds to 64, and -1 ends at
    // 0 rather than wrapping.
    colour.SetFromFloats(0.5f, 0, 0, 1);
    EXPECT_EQ(colour.GetRed(), 128u);
    EXPECT_EQ(colour.GetGreen(), 0u);
    colour.SetFromFloats(-1.0f, 0.25f, 0, 1);
    EXPECT_EQ(colour.GetRed(), 0u);
    EXPECT_EQ(colour.GetGreen(), 64u);
}

TEST(Color, ResetsSetTheIndexTheyPromise) {
    CColor colour(10, 20, 30, 40);
    // SetBlackIndex1 leaves only kIndexKnown in the flags, with index 1 and alpha 255, so
    // CalculateColor8 answers without any palette.
    colour.SetBlackIndex1();
    EXPECT_EQ(colour.GetFlags(), uint32_t(CColor::kIndexKnown));
    EXPECT_EQ(colour.CalculateColor8(), 1u);        // no search: the index is known
    EXPECT_EQ(colour.Get8(), 1);
    EXPECT_EQ(colour.GetAlpha(), 255u);

    colour.ZeroToIndex0();
    EXPECT_EQ(colour.GetFlags(), uint32_t(CColor::kIndexKnown));
    EXPECT_EQ(colour.Get8(), 0);

    colour.SetBlackIndex1();
    colour.Zero();                                  // an explicit index 0, still marked known
    EXPECT_TRUE(colour.IsIndexKnown());
    EXPECT_EQ(colour.Get8(), 0);
    EXPECT_EQ(colour.GetRed(), 0u);
    EXPECT_EQ(colour.GetAlpha(), 255u);
    EXPECT_EQ(colour.Get16(), 0);
}

TEST(Color, AChangeOfChannelsForgetsTheCachedIndex) {
    CColor colour(0, 0, 0, 255);
    colour.SetBlackIndex1();
    // Each channel setter clears the known flag that SetBlackIndex1 set, so a stale index is never
    // answered for new channels.
    colour.SetFast(200, 100, 50, 255);
    EXPECT_FALSE(colour.IsIndexKnown());
    EXPECT_TRUE(colour.IsFast());
    colour.SetBlackIndex1();
    colour.SetAccurate(200, 100, 50, 255);
    EXPECT_FALSE(colour.IsIndexKnown());
    colour.SetBlackIndex1();
    colour.SetFrom16Bit(0xF800);
    EXPECT_FALSE(colour.IsIndexKnown());
}

TEST(Color, AFastColourWithoutAnInverseLookupAnswersIndex0) {
    CColor colour(40, 50, 60, 255);
    EXPECT_TRUE(colour.IsFast());
    EXPECT_FALSE(colour.IsIndexKnown());
    // With no game palette there is no inverse table, so the fast path answers 0 and still marks
    // the index known, caching it.
    EXPECT_EQ(colour.CalculateColor8(), 0u);
    EXPECT_TRUE(colour.IsIndexKnown());
}

TEST(Color, TheDefaultColourIsOpaqueAndNotYetIndexed) {
    const CColor colour;
    EXPECT_EQ(colour.GetAlpha(), 255u);
    EXPECT_EQ(colour.GetFlags(), 0u);
    EXPECT_EQ(colour.Get16(), CGamePaletteTables::RGBTo16Bit(colour.GetRed(), colour.GetGreen(), colour.GetBlue()));
}

TEST_F(GamePaletteTest, AnAccurateColourSearchesTheGamePaletteButNeverAnswersIndex0) {
    CColor colour(0, 0, 0, 255);
    // (10,20,30) equals index 0 exactly but index 7, one blue step away, is answered; (41,50,60)
    // is one red step from index 9 and far from the grey entries.
    colour.SetAccurate(10, 20, 30, 255);
    EXPECT_EQ(colour.CalculateColor8(), 7u);
    colour.SetAccurate(41, 50, 60, 255);
    EXPECT_EQ(colour.CalculateColor8(), 9u);
    colour.SetFast(41, 50, 60, 255);                // fast: the inverse lookup the game palette built
    EXPECT_EQ(colour.CalculateColor8(), 9u);
    CGamePaletteTables::InvGamePalette15.Deallocate();       // no lookup: index 0
    colour.SetFast(41, 50, 60, 255);
    EXPECT_EQ(colour.CalculateColor8(), 0u);
}

TEST_F(GamePaletteTest, AColourFromAnIndexTakesTheEntryAndKeepsTheIndex) {
    CColor colour(0, 0, 0, 0);
    // The entry's channels are copied, alpha becomes 255 and both the fast and known flags are
    // set, so CalculateColor8 answers 9 without searching.
    colour.SetFromIndex(9);
    EXPECT_EQ(colour.GetRed(), 40u);
    EXPECT_EQ(colour.GetGreen(), 50u);
    EXPECT_EQ(colour.GetBlue(), 60u);
    EXPECT_EQ(colour.GetAlpha(), 255u);
    EXPECT_TRUE(colour.IsIndexKnown());
    EXPECT_TRUE(colour.IsFast());
    EXPECT_EQ(colour.CalculateColor8(), 9u);
}

TEST(Color, AColourFromAnIndexWithoutAGamePaletteIsBlackWithThatIndex) {
    CColor colour(1, 2, 3, 4);
    colour.SetFromIndex(42);
    EXPECT_EQ(colour.GetRed() + colour.GetGreen() + colour.GetBlue(), 0u);
    EXPECT_TRUE(colour.IsIndexKnown());
    EXPECT_EQ(colour.Get8(), 42);
}

TEST(Color, BlendRoundsHalvesAwayFromZero) {
    struct Case { int from, to; float t; int expected; };
    // Halves go away from zero: 0 to -3 at 0.5 is -1.5 and gives -2, and 100 to 50 at 0.25 is 87.5
    // and gives 88.
    const Case cases[] = {
        { 0, 255, 0.5f, 128 },
        { 10, 0, 0.5f, 5 },
        { 0, -3, 0.5f, -2 },
        { 0, 3, 0.5f, 2 },
        { 17, 200, 0.0f, 17 },
        { 17, 200, 1.0f, 200 },
        { -40, 90, 1.0f, 90 },
        { 100, 50, 0.25f, 88 },                     // 87.5
    };
    for (const Case& c : cases)
        EXPECT_EQ(Blend(c.from, c.to, c.t), c.expected) << c.from << " " << c.to << " " << c.t;

    const Pixel24 from = { 10, 0, 255 };            // blue, green, red
    const Pixel24 to = { 20, 255, 0 };
    Pixel24 out = { 1, 1, 1 };
    // Channels round the same way: blue 10 to 20 gives 15, and green 0 to 255 and red 255 to 0
    // both reach 127.5 and give 128.
    BlendColors(from, to, 0.5f, &out);
    EXPECT_EQ(out.blue, 15);
    EXPECT_EQ(out.green, 128);
    EXPECT_EQ(out.red, 128);
}

} // namespace
