/*
 * Tests the palette class and the colour helpers that sit beside it, checking each answer against
 * a hand-worked value or a plain search. BruteForceNearest is the reference that the
 * nearest-colour and inverse-lookup tests compare against. Two fixed generators make the scattered
 * palette and the probe colours the same on every run. The lookup-table tests build grey palettes,
 * where each entry's index equals its level, so expected indices can be worked out by hand. The
 * file tests run in a temporary folder fixture and check the saved bytes as well as the round
 * trip.
 */
#include "images/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/File.h"
#include "images/Color.h"
#include "images/GamePalette.h"
#include "tests/foundation/TempFolder.h"

namespace {

// A probe colour, each channel 0..255.
struct Rgb {
    uint32_t red, green, blue;
};

// The weighted nearest colour of first .. end - 1, written out plainly.
uint32_t BruteForceNearest(const CPalette& palette, Rgb c, uint32_t first, uint32_t end) {
    // Starts above any reachable distance, so the first entry in the range always becomes the
    // best.
    uint64_t best = UINT64_MAX;
    uint32_t bestIndex = 0;
    for (uint32_t i = first; i < end; ++i) {
        uint32_t r, g, b;
        palette.GetRGB(i, &r, &g, &b);
        // Signed 64-bit differences keep the squares from going negative. The largest sum is 100 *
        // 255 * 255 = 6,502,500, well inside range.
        const int64_t dr = int64_t(r) - c.red, dg = int64_t(g) - c.green, db = int64_t(b) - c.blue;
        const uint64_t d = uint64_t(30 * dr * dr + 59 * dg * dg + 11 * db * db);
        // Strict less-than keeps the lowest index when distances tie, which is the tie rule the
        // first test expects from GetColorIndex.
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    // An empty range falls through with 0, the same answer the range case "an empty range answers
    // 0" expects from the class.
    return bestIndex;
}

// Entry i is grey i, entry 255 white; entry 0 black.
void MakeGreyPalette(CPalette* palette) {
    palette->Allocate(kPaletteRGB);
    for (uint32_t i = 0; i < 256; ++i)
        palette->SetColorIndex(i, i, i, i);
}

// A palette of scattered colours from a fixed generator.
void MakeScatteredPalette(CPalette* palette) {
    palette->Allocate(kPaletteRGB);
    // A fixed seed gives the same 256 colours on every run. The multiply wraps modulo 2^32, and
    // the low byte of the state is never used.
    uint32_t state = 12345;
    for (uint32_t i = 0; i < 256; ++i) {
        state = state * 1103515245u + 12345u;
        palette->SetColorIndex(i, (state >> 8) & 255, (state >> 16) & 255, (state >> 24) & 255);
    }
}

// Ten hand-picked colours (corners, grey and odd mixes), then 200 pseudo-random ones from a second
// fixed generator.
std::vector<Rgb> ProbeColours() {
    std::vector<Rgb> colours = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255},
                                {128, 128, 128}, {7, 200, 13}, {250, 3, 129}, {64, 32, 16}, {17, 99, 251}};
    uint32_t state = 777;
    for (int n = 0; n < 200; ++n) {
        state = state * 1664525u + 1013904223u;
        colours.push_back({(state >> 8) & 255, (state >> 16) & 255, (state >> 24) & 255});
    }
    return colours;
}

TEST(Palette, NearestColourPrefersExactMatchesAndTheLowerIndexOnTies) {
    CPalette palette;
    palette.Allocate(kPaletteRGB);
    // Every other entry is white, far from the probes, so only the four set entries can win.
    for (uint32_t i = 0; i < 256; ++i)
        palette.SetColorIndex(i, 255, 255, 255);
    palette.SetColorIndex(3, 100, 100, 100);
    palette.SetColorIndex(7, 100, 100, 100);
    palette.SetColorIndex(10, 90, 100, 100);
    palette.SetColorIndex(11, 110, 100, 100);
    EXPECT_EQ(palette.GetColorIndex(100, 100, 100, 0, 256), 3u);
    EXPECT_EQ(palette.GetColorIndex(100, 100, 100, 4, 256), 7u);
    EXPECT_EQ(palette.GetColorIndex(100, 100, 100, 8, 256), 10u);  // 10 and 11 tie
    // At 109 the entry at 110 is 30 * 1 = 30 away and the entry at 90 is 30 * 361 = 10830 away. At
    // 100 both were 30 * 100 = 3000 away, so the lower index won.
    EXPECT_EQ(palette.GetColorIndex(109, 100, 100, 8, 256), 11u);
    uint32_t r, g, b;
    palette.GetRGB(10, &r, &g, &b);
    EXPECT_EQ(r, 90u);
    EXPECT_EQ(g, 100u);
    EXPECT_EQ(b, 100u);
    // Three bytes per entry, so entry 10 occupies bytes 30..32.
    EXPECT_EQ(palette.GetData()[30], 100);          // stored blue, green, red
    EXPECT_EQ(palette.GetData()[32], 90);
}

TEST(Palette, AllocateKeepsTheKindHeldAndSetCopiesOnlyRealData) {
    CPalette palette;
    palette.Allocate(kPaletteIndexLookup);
    // A freshly allocated index lookup holds the identity ramp.
    EXPECT_EQ(palette.GetData()[200], 200);         // identity ramp
    palette.GetData()[200] = 5;
    // Allocating the kind already held keeps the edited byte.
    palette.Allocate(kPaletteIndexLookup);
    EXPECT_EQ(palette.GetData()[200], 5);
    // Switching kind refills the larger RGB table with i % 256, so byte 700 reads 188.
    palette.Allocate(kPaletteRGB);
    EXPECT_EQ(palette.GetData()[200], 200);
    EXPECT_EQ(palette.GetData()[700], 700 % 256);

    CPalette empty;
    // Copying from a palette that holds nothing leaves the target's kind and data as they were.
    palette.Set(&empty);
    EXPECT_EQ(palette.GetKind(), kPaletteRGB);
    EXPECT_EQ(palette.GetData()[200], 200);

    CPalette copy;
    copy.Set(&palette);
    // != compares contents. The copy has equal bytes in its own buffer, so editing it afterwards
    // makes them differ.
    EXPECT_FALSE(copy != palette);
    EXPECT_NE(copy.GetData(), palette.GetData());
    copy.GetData()[1] = 99;
    EXPECT_TRUE(copy != palette);
    EXPECT_EQ(GetPaletteSize(kPaletteInverse16), 65536u);
    // A kind the size function does not know gets size 0.
    EXPECT_EQ(GetPaletteSize(PaletteOperation_t(9)), 0u);
}

TEST(Palette, AnEmptyLookupAnswersIndex0) {
    // The shared game tables are never built in this test program, so both answer 0 whatever the
    // colour.
    EXPECT_EQ(CGamePaletteTables::InvGamePalette15.GetColorIndex(255, 0, 0, 0, 256), 0u);
    EXPECT_EQ(CGamePaletteTables::InvGamePalette16.GetColorIndex(255, 0, 0, 0, 256), 0u);
}

TEST(Palette, NearestColourWeighsChannelsAndHonoursTheRange) {
    CPalette palette;
    palette.Allocate(kPaletteRGB);
    for (uint32_t i = 0; i < 256; ++i)
        palette.SetColorIndex(i, 0, 0, 0);
    palette.SetColorIndex(0, 10, 20, 30);
    palette.SetColorIndex(3, 10, 20, 30);
    palette.SetColorIndex(7, 10, 20, 30);
    palette.SetColorIndex(9, 100, 100, 100);
    palette.SetColorIndex(11, 100, 100, 104);       // as far from (100, 100, 102) as entry 9
    palette.SetColorIndex(13, 50, 50, 60);           // weighted 1100
    palette.SetColorIndex(14, 50, 55, 50);           // weighted 1475
    palette.SetColorIndex(15, 56, 50, 50);           // weighted 1080: nearest, though the farthest apart

    struct Case {
        const char* what;
        Rgb colour;
        uint32_t first, end, expected;
    } cases[] = {
        {"index 0 counts when the range holds it", {10, 20, 30}, 0, 256, 0},
        {"a match outside the range is skipped", {10, 20, 30}, 4, 256, 7},
        {"equal distances keep the lower index", {100, 100, 102}, 1, 256, 9},
        {"channels weigh 30, 59 and 11", {50, 50, 50}, 1, 256, 15},
        {"an empty range answers 0", {10, 20, 30}, 5, 5, 0},
    };
    // Each failure message names the case through its description string.
    for (const Case& c : cases)
        EXPECT_EQ(palette.GetColorIndex(c.colour.red, c.colour.green, c.colour.blue, c.first, c.end), c.expected)
            << c.what;
}

// Every inverse lookup answers what a search of the palette answers for the
// colour its cell stands for.
TEST(Palette, InverseLookupsAgreeWithABruteForceSearch) {
    CPalette palette;
    MakeScatteredPalette(&palette);
    CPalette inverse15, inverse16;
    // Both tables are built from entries 1..254 only, which is why BruteForceNearest below is
    // given the range 1, 255.
    inverse15.InitializeInverseColorLookup(&palette, kPaletteInverse15, 1, 255);
    inverse16.InitializeInverseColorLookup(&palette, kPaletteInverse16, 1, 255);
    ASSERT_EQ(inverse15.GetKind(), kPaletteInverse15);
    ASSERT_EQ(inverse16.GetKind(), kPaletteInverse16);

    for (const Rgb& c : ProbeColours()) {
        const uint32_t v15 = CGamePaletteTables::RGBTo15Bit(c.red, c.green, c.blue);
        // The 15-bit value holds red in bits 10..14, green in 5..9 and blue in 0..4. Each 5-bit
        // field times 8 gives the colour the cell represents, e.g. a field of 31 becomes 248.
        const Rgb cell15 = {((v15 >> 10) & 31) * 8, ((v15 >> 5) & 31) * 8, (v15 & 31) * 8};
        EXPECT_EQ(inverse15.GetColorIndex(c.red, c.green, c.blue, 0, 256), BruteForceNearest(palette, cell15, 1, 255))
            << c.red << "," << c.green << "," << c.blue;
        const uint32_t v16 = CGamePaletteTables::RGBTo16Bit(c.red, c.green, c.blue);
        // The 16-bit value gives green 6 bits, scaled by 4, while red and blue stay 5 bits scaled
        // by 8.
        const Rgb cell16 = {((v16 >> 11) & 31) * 8, ((v16 >> 5) & 63) * 4, (v16 & 31) * 8};
        EXPECT_EQ(inverse16.GetColorIndex(c.red, c.green, c.blue, 0, 256), BruteForceNearest(palette, cell16, 1, 255))
            << c.red << "," << c.green << "," << c.blue;
    }
}

TEST(Palette, TheOnDemandLookupSearchesOncePerCellAndNeverAnswersZero) {
    CPalette palette;
    MakeScatteredPalette(&palette);
    CPalette lazy;
    // Building the on-demand kind keeps a pointer to its source and leaves every cell zero. The
    // checks below read the whole table to confirm it.
    lazy.InitializeInverseColorLookup(&palette, kPaletteInverse15Lazy, 0, 256);
    ASSERT_EQ(lazy.GetSource(), &palette);
    for (uint32_t i = 0; i < GetPaletteSize(kPaletteInverse15Lazy); ++i)
        ASSERT_EQ(lazy.GetData()[i], 0) << i;

    std::vector<Rgb> colours;
    // Only the first probe to reach each 15-bit cell is kept. Later probes in the same cell would
    // get that cell's stored answer rather than a search for their own colour.
    std::vector<bool> seen(32768);
    for (const Rgb& c : ProbeColours()) {
        const uint32_t cell = CGamePaletteTables::RGBTo15Bit(c.red, c.green, c.blue);
        if (!seen[cell]) {
            seen[cell] = true;
            colours.push_back(c);
        }
    }
    std::vector<uint32_t> first;
    for (const Rgb& c : colours) {
        const uint32_t index = lazy.GetColorIndex(c.red, c.green, c.blue, 0, 256);
        // The search uses the requesting colour itself, not the cell's colour, and covers entries
        // 1..254 only.
        EXPECT_EQ(index, BruteForceNearest(palette, c, 1, 255));
        EXPECT_NE(index, 0u);
        first.push_back(index);
    }
    // Once answered, a cell no longer looks at its source.
    for (uint32_t i = 0; i < 256; ++i)
        palette.SetColorIndex(i, 0, 0, 0);
    for (size_t n = 0; n < colours.size(); ++n)
        EXPECT_EQ(lazy.GetColorIndex(colours[n].red, colours[n].green, colours[n].blue, 0, 256), first[n]);
}

TEST(Palette, LookupsThatWereNeverBuiltAnswerZero) {
    CPalette none, fade;
    // A default palette and a plain index lookup have no inverse table to answer from.
    EXPECT_EQ(none.GetColorIndex(10, 20, 30, 0, 256), 0u);
    fade.Allocate(kPaletteIndexLookup);
    EXPECT_EQ(fade.GetColorIndex(10, 20, 30, 0, 256), 0u);
    CPalette other;
    // Asking InitializeInverseColorLookup for an index-lookup kind just allocates that kind, with
    // its identity ramp.
    other.InitializeInverseColorLookup(&none, kPaletteIndexLookup, 0, 256);
    EXPECT_EQ(other.GetKind(), kPaletteIndexLookup);
    EXPECT_EQ(other.GetData()[7], 7);
}

TEST(Palette, FadeTablesDarkenThroughLightnessAndLeaveTheEndsAlone) {
    CPalette grey;
    MakeGreyPalette(&grey);
    CPalette fade;
    // A level of 128 on each channel leaves every grey where it is, so the table is the identity.
    fade.InitializeFadeLookup(&grey, 128, 128, 128, 1, 255, 1, 255, nullptr);
    for (uint32_t i = 0; i < 256; ++i)
        EXPECT_EQ(fade.GetData()[i], i) << i;

    // At 64 each grey is halved. Entry 0 and entry 255 keep themselves even though 255 halves to
    // 127.5.
    fade.InitializeFadeLookup(&grey, 64, 64, 64, 1, 255, 1, 255, nullptr);
    EXPECT_EQ(fade.GetData()[0], 0);
    EXPECT_EQ(fade.GetData()[255], 255);
    // Only even indices are checked: odd ones halve to a level exactly between two entries.
    for (uint32_t i = 2; i < 255; i += 2)
        EXPECT_EQ(fade.GetData()[i], i / 2) << i;

    // A search palette other than the source gives its own indices.
    CPalette search;
    search.Allocate(kPaletteRGB);
    for (uint32_t i = 0; i < 256; ++i)
        search.SetColorIndex(i, 255 - i, 255 - i, 255 - i);
    // With a reversed grey search palette, entry 200 fades to level 100, which sits at index 255 -
    // 100 = 155.
    fade.InitializeFadeLookup(&grey, 64, 64, 64, 1, 255, 0, 256, &search);
    EXPECT_EQ(fade.GetData()[200], 255 - 100);
}

TEST(Palette, TranslucencyMixesSourceOverDestinationAndShinesEntryZeroWhite) {
    CPalette grey;
    MakeGreyPalette(&grey);
    CPalette table;
    table.InitializeTranslucentLookup(&grey, 0.5f);
    ASSERT_EQ(table.GetKind(), kPalettePairLookup);
    const uint8_t* mix = table.GetData();
    // Rows are the source index and columns the destination index: 0.5 * 100 + 0.5 * 50 = 75.
    EXPECT_EQ(mix[100 * 256 + 50], 75);
    EXPECT_EQ(mix[51 * 256 + 50], 50);              // 50.5 is truncated
    // Source 200 over destination 0 gives 100.
    EXPECT_EQ(mix[200 * 256 + 0], 100);
    // The row for entry 0 matches the row for white entry 255.
    for (uint32_t d = 0; d < 256; ++d)
        EXPECT_EQ(mix[0 * 256 + d], mix[255 * 256 + d]) << d;

    // Light mode: a colour mixes by its own brightness, so black adds nothing.
    table.InitializeTranslucentLookup(&grey, 0.0f);
    // With 0.0 the row for entry 0 returns each destination 1..254 unchanged.
    for (uint32_t d = 1; d < 255; ++d)
        EXPECT_EQ(table.GetData()[0 * 256 + d], d) << d;
    EXPECT_EQ(table.GetData()[255 * 256 + 10], 254);  // white at full weight, searched in 1..254
}

TEST(Palette, AmplifyLightScalesTheDestinationByTheLight) {
    CPalette grey;
    MakeGreyPalette(&grey);
    CPalette table;
    table.InitializeAmplifyLightLookup(&grey);
    const uint8_t* lit = table.GetData();
    // Rows are the light entry and columns the destination entry. The result is destination * (1 +
    // light / 255): 51 gives 100 * 1.2 = 120.
    EXPECT_EQ(lit[0 * 256 + 100], 100);             // black light: unchanged
    EXPECT_EQ(lit[255 * 256 + 100], 200);           // white light doubles
    EXPECT_EQ(lit[255 * 256 + 200], 254);           // capped at 255, searched in 1..254
    EXPECT_EQ(lit[51 * 256 + 100], 120);            // 1.2 times
}

TEST(Palette, TestLightBrightensByAThirdOfTheLightsLightness) {
    CPalette palette;
    palette.Allocate(kPaletteRGB);
    for (uint32_t i = 0; i < 256; ++i)
        palette.SetColorIndex(i, 0, 0, 0);
    // Entries 0 and 6..255 stay black, so only entries 1..5 can be answers.
    palette.SetColorIndex(1, 255, 255, 255);
    palette.SetColorIndex(2, 85, 85, 85);
    palette.SetColorIndex(3, 200, 40, 40);
    palette.SetColorIndex(4, 40, 40, 200);
    palette.SetColorIndex(5, 1, 1, 1);
    CPalette table;
    table.InitializeTestLightLookup(&palette);
    const uint8_t* lit = table.GetData();
    // A black light leaves each colour as it was.
    for (uint32_t d = 1; d <= 4; ++d)
        EXPECT_EQ(lit[5 * 256 + d], d) << d;
    // White is 255, a third of which is 85, so white light over near-black destination 5 lands on
    // entry 2.
    EXPECT_EQ(lit[1 * 256 + 5], 2);                 // white over black: a third grey
}

TEST(Palette, HueCorrectionMovesAColourWithinTheTolerance) {
    CPalette palette;
    palette.Allocate(kPaletteRGB);
    for (uint32_t i = 0; i < 256; ++i)
        palette.SetColorIndex(i, 128, 128, 128);
    palette.SetColorIndex(20, 255, 0, 0);
    palette.SetColorIndex(21, 0, 255, 0);
    palette.SetColorIndex(22, 0, 0, 255);
    CPalette unused;
    uint32_t index = 999;
    // The receiver's own data is never allocated. The search runs in the palette passed in, and
    // the index comes back through the pointer.
    EXPECT_TRUE(unused.HueCorrectColor(255, 0, 0, 0.0f, 120.0f, 5.0f, &palette, &index));
    EXPECT_EQ(index, 21u);
    // Blue sits at hue 240, within 5 of 238, so it moves to hue 0 and lands on red entry 20.
    EXPECT_TRUE(unused.HueCorrectColor(0, 0, 255, 238.0f, 0.0f, 5.0f, &palette, &index));
    EXPECT_EQ(index, 20u);
    index = 999;
    // Green's hue 120 is not within 5 of 0, so the call fails and leaves the index untouched.
    EXPECT_FALSE(unused.HueCorrectColor(0, 255, 0, 0.0f, 240.0f, 5.0f, &palette, &index));
    EXPECT_EQ(index, 999u);
}

TEST(ColourSpaces, KnownColoursConvertBothWays) {
    // Hue is in degrees. Saturation, value and lightness are 0..1.
    struct Case {
        float r, g, b;
        float h, sv, v;                              // HSV
        float sl, l;                                 // HSL saturation and lightness
    } cases[] = {
        {1, 0, 0, 0, 1, 1, 1, 0.5f},
        {0, 1, 0, 120, 1, 1, 1, 0.5f},
        {0, 0, 1, 240, 1, 1, 1, 0.5f},
        {1, 0, 1, 300, 1, 1, 1, 0.5f},
        {0.5f, 0.5f, 0.5f, 0, 0, 0.5f, 0, 0.5f},
        {0, 0, 0, 0, 0, 0, 0, 0},
        {1, 0.5f, 0, 30, 1, 1, 1, 0.5f},
        {0.2f, 0.4f, 0.8f, 220, 0.75f, 0.8f, 0.6f, 0.5f},
    };
    // Worked row (0.2, 0.4, 0.8): max 0.8 and min 0.2 give value 0.8 and HSV saturation 0.6 / 0.8
    // = 0.75. Lightness is 0.5 and HSL saturation is 0.6. Blue is the maximum, so hue = 240 + 60 *
    // (0.2 - 0.4) / 0.6 = 220.
    for (const Case& c : cases) {
        float h, s, v, r, g, b;
        RGB_to_HSV(c.r, c.g, c.b, &h, &s, &v);
        EXPECT_NEAR(h, c.h, 1e-3f);
        EXPECT_NEAR(s, c.sv, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        HSV_to_RGB(h, s, v, &r, &g, &b);
        EXPECT_NEAR(r, c.r, 1e-5f);
        EXPECT_NEAR(g, c.g, 1e-5f);
        EXPECT_NEAR(b, c.b, 1e-5f);
        RGB_to_HSL(c.r, c.g, c.b, &h, &s, &v);
        EXPECT_NEAR(h, c.h, 1e-3f);
        EXPECT_NEAR(s, c.sl, 1e-5f);
        EXPECT_NEAR(v, c.l, 1e-5f);
        HSL_to_RGB(h, s, v, &r, &g, &b);
        EXPECT_NEAR(r, c.r, 1e-5f);
        EXPECT_NEAR(g, c.g, 1e-5f);
        EXPECT_NEAR(b, c.b, 1e-5f);
    }
}

TEST(ColourSpaces, HueEdgesOfHSV) {
    float r0, g0, b0, r, g, b;
    HSV_to_RGB(0.0f, 0.5f, 0.8f, &r0, &g0, &b0);
    // Hue 360 must give exactly the colour of hue 0.
    HSV_to_RGB(360.0f, 0.5f, 0.8f, &r, &g, &b);
    EXPECT_EQ(r, r0);
    EXPECT_EQ(g, g0);
    EXPECT_EQ(b, b0);
    // A hue just below 360 still gives a colour: the one of hue 0.
    r = g = b = -1.0f;
    // The float just below 360 must still produce a colour; the channels are preset to -1 to show
    // they were written.
    HSV_to_RGB(std::nextafter(360.0f, 0.0f), 0.5f, 0.8f, &r, &g, &b);
    EXPECT_NEAR(r, r0, 1e-5f);
    EXPECT_NEAR(g, g0, 1e-5f);
    EXPECT_NEAR(b, b0, 1e-5f);
    // A hue outside the circle writes nothing.
    r = g = b = -1.0f;
    // Hues below 0 or above 360 leave the outputs at their preset -1.
    HSV_to_RGB(-10.0f, 0.5f, 0.8f, &r, &g, &b);
    EXPECT_EQ(r, -1.0f);
    HSV_to_RGB(400.0f, 0.5f, 0.8f, &r, &g, &b);
    EXPECT_EQ(r, -1.0f);
    EXPECT_EQ(b, -1.0f);
}

TEST(ColourSpaces, HSLSubValueWrapsTheHueOnce) {
    // With 0.2 and 0.8, hue 30 lies on the rising edge: 0.2 + 0.6 * 30 / 60 = 0.5.
    EXPECT_FLOAT_EQ(HSLSubValue(0.2f, 0.8f, 30.0f), 0.5f);
    // 390 wraps down by 360 to 30.
    EXPECT_FLOAT_EQ(HSLSubValue(0.2f, 0.8f, 390.0f), 0.5f);
    EXPECT_FLOAT_EQ(HSLSubValue(0.2f, 0.8f, -150.0f), 0.5f);    // 210: falling edge
    // Hues from 60 up to 180 give the upper value; from 240 on, the lower.
    EXPECT_FLOAT_EQ(HSLSubValue(0.2f, 0.8f, 100.0f), 0.8f);
    EXPECT_FLOAT_EQ(HSLSubValue(0.2f, 0.8f, 300.0f), 0.2f);
    float r = 2, g = -1, b = 0.5f;
    // Each channel is clamped to 0..1, and values already inside are kept.
    ColorPinFunctionTruncate(&r, &g, &b);
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(g, 0.0f);
    EXPECT_EQ(b, 0.5f);
}

TEST(ColourSpaces, AverageHueWrapsOnItsOwnCircle) {
    EXPECT_NEAR(AverageHue(10.0f, 0.5f, 340.0f, 0.5f), 3.936f, 1e-3f);
    EXPECT_NEAR(AverageHue(340.0f, 0.5f, 10.0f, 0.5f), 3.936f, 1e-3f);
    // Without wrapping the result is the weighted mean. For example, 100 * 0.25 + 200 * 0.75 =
    // 175.
    EXPECT_NEAR(AverageHue(10.0f, 0.5f, 30.0f, 0.5f), 20.0f, 1e-4f);
    EXPECT_NEAR(AverageHue(100.0f, 0.25f, 200.0f, 0.75f), 175.0f, 1e-4f);
}

TEST(UnPremultiplying, FixAlpha32DividesByAlphaAndKeepsBlackDrawable) {
    struct Case {
        Pixel32 in;
        float alpha;
        Pixel32 out;
    } cases[] = {
        {{0, 0, 0, 77}, 0.5f, {1, 0, 0, 77}},
        {{200, 50, 100, 9}, 0.5f, {255, 100, 200, 9}},
        {{10, 20, 30, 255}, 0.0f, {0, 0, 0, 255}},
        {{10, 20, 30, 255}, -1.0f, {0, 0, 0, 255}},
        {{3, 2, 1, 255}, 1.0f, {3, 2, 1, 255}},
        {{1, 1, 1, 0}, 0.4f, {3, 3, 3, 0}},             // 2.5 rounds up
    };
    for (const Case& c : cases) {
        // The first three fields are divided by alpha, capped at 255 and rounded; the fourth is
        // copied. An alpha of 0 or below gives zeros. An all-zero colour comes out with its first
        // field set to 1.
        const Pixel32 out = FixAlpha32(&c.in, c.alpha);
        EXPECT_EQ(out.blue, c.out.blue);
        EXPECT_EQ(out.green, c.out.green);
        EXPECT_EQ(out.red, c.out.red);
        EXPECT_EQ(out.alpha, c.out.alpha);
    }
}

TEST(UnPremultiplying, RemoveBlackBlendingLowersTheAlphaToTheBrightestChannel) {
    unsigned char r = 200, g = 80, b = 40;
    // Channels are scaled so the brightest reaches 255: 80 * 255 / 200 = 102 and 40 * 255 / 200 =
    // 51.
    RemoveBlackBlending(&r, &g, &b, 0.5f);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 102);
    EXPECT_EQ(b, 51);

    r = 100, g = 50, b = 25;
    RemoveBlackBlending(&r, &g, &b, 1.0f);
    EXPECT_EQ(r, 100);
    EXPECT_EQ(g, 50);
    EXPECT_EQ(b, 25);

    r = 0, g = 0, b = 60;
    // A lone nonzero channel is lifted to 255 whatever the alpha passed in.
    RemoveBlackBlending(&r, &g, &b, 0.0f);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 255);

    r = g = b = 0;
    // All-black input must stay black rather than be scaled.
    RemoveBlackBlending(&r, &g, &b, 0.0f);
    EXPECT_EQ(r + g + b, 0);
}

// Gives each test its own temporary folder, with ReadBytes and WriteBytes working inside it.
class PaletteFiles : public TempFolderTest {};

TEST_F(PaletteFiles, AnRGBPaletteRoundTripsAsItsBareTable) {
    CPalette palette;
    MakeScatteredPalette(&palette);
    palette.SetColorIndex(0, 253, 254, 255);       // starts like a UTF-16 mark: must stay data
    // An RGB palette is saved as exactly its 768 table bytes, with no header.
    ASSERT_TRUE(palette.Save("game.pal", 0));
    const std::string bytes = ReadBytes("game.pal");
    ASSERT_EQ(bytes.size(), 768u);
    EXPECT_EQ(memcmp(bytes.data(), palette.GetData(), 768), 0);

    CPalette loaded;
    loaded.Allocate(kPaletteIndexLookup);
    // Loading replaces the kind previously held with the kind requested.
    ASSERT_TRUE(loaded.Load("game.pal", kPaletteRGB));
    EXPECT_EQ(loaded.GetKind(), kPaletteRGB);
    EXPECT_FALSE(loaded != palette);
}

TEST_F(PaletteFiles, ArraysRoundTripThroughFilesAndMemory) {
    CPalette saved[3];
    for (uint32_t n = 0; n < 3; ++n) {
        saved[n].Allocate(kPaletteIndexLookup);
        for (uint32_t i = 0; i < 256; ++i)
            saved[n].GetData()[i] = uint8_t(i * (n + 3));
    }
    // Saves this element and the two after it in one file, 256 bytes each.
    ASSERT_TRUE(saved[0].SaveArray(3, "fades.pal"));
    std::string bytes = ReadBytes("fades.pal");
    ASSERT_EQ(bytes.size(), 3u * 256);

    CPalette loaded[3];
    ASSERT_TRUE(loaded[0].LoadArray(3, "fades.pal", kPaletteIndexLookup));
    CPalette fromMemory[3];
    unsigned char* cursor = reinterpret_cast<unsigned char*>(&bytes[0]);
    // Reading from memory moves the cursor past exactly the bytes consumed.
    ASSERT_TRUE(fromMemory[0].LoadArray(3, &cursor, kPaletteIndexLookup));
    EXPECT_EQ(cursor, reinterpret_cast<unsigned char*>(&bytes[0]) + bytes.size());
    for (uint32_t n = 0; n < 3; ++n) {
        EXPECT_FALSE(loaded[n] != saved[n]) << n;
        EXPECT_FALSE(fromMemory[n] != saved[n]) << n;
    }

    // Through an open file, after other data.
    {
        CFile file;
        // The inner scope ends this writer before the file is reopened for reading.
        ASSERT_TRUE(file.Open("mixed.bin", kFileWrite | kFileCreate));
        file << 42;
        // Saves two tables starting at saved[1], so the file holds saved[1] and saved[2] after the
        // int.
        ASSERT_TRUE(saved[1].SaveArray(2, &file));
    }
    CFile file;
    ASSERT_TRUE(file.Open("mixed.bin", kFileRead));
    int header = 0;
    file >> header;
    EXPECT_EQ(header, 42);
    // Loading continues from where the int read stopped.
    ASSERT_TRUE(loaded[0].LoadArray(2, &file, kPaletteIndexLookup));
    EXPECT_FALSE(loaded[0] != saved[1]);
    EXPECT_FALSE(loaded[1] != saved[2]);
}

TEST_F(PaletteFiles, MissingAndTruncatedFilesAreRefusedAndLeaveTheRamp) {
    CPalette palette;
    // A failed load still leaves an RGB palette holding the i % 256 ramp.
    EXPECT_FALSE(palette.Load("absent.pal", kPaletteRGB));
    EXPECT_EQ(palette.GetKind(), kPaletteRGB);
    EXPECT_EQ(palette.GetData()[767], 767 % 256);

    WriteBytes("short.pal", std::string(700, '\x11'));
    // Even starting from the empty kind, the short file is refused and the ramp is put in place.
    palette.Allocate(kPaletteNone);
    EXPECT_FALSE(palette.Load("short.pal", kPaletteRGB));
    ASSERT_EQ(palette.GetKind(), kPaletteRGB);
    for (uint32_t i = 0; i < 768; ++i)
        ASSERT_EQ(palette.GetData()[i], i % 256) << i;

    // An array file that ends inside its second table: the first is read, the rest refused.
    WriteBytes("short-array.pal", std::string(256, '\x22') + std::string(100, '\x33'));
    CPalette array[3];
    // The first table is read from the first 256 bytes. The others fail and keep the identity ramp
    // of the requested kind.
    EXPECT_FALSE(array[0].LoadArray(3, "short-array.pal", kPaletteIndexLookup));
    EXPECT_EQ(array[0].GetData()[9], 0x22);
    for (uint32_t n = 1; n < 3; ++n) {
        ASSERT_EQ(array[n].GetKind(), kPaletteIndexLookup);
        EXPECT_EQ(array[n].GetData()[9], 9) << n;
    }
    EXPECT_FALSE(array[0].LoadArray(1, "absent.pal", kPaletteIndexLookup));
}

} // namespace
