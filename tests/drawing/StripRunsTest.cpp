// The whole-run forms of the hot strips against the same strips drawn one pixel at a
// time (which takes the plain per-pixel path), and the 24-to-32 strips against the
// 24-to-24 ones drawn into each pixel's first three bytes, as the run-length decoders
// used to. Rows of every length 0..70 start at every byte offset 0..3, so the vector
// steps, their remainders and unaligned loads and stores all get exercised.

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "drawing/BlendArithmetic.h"
#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "drawing/PixelStrips.h"
#include "drawing/StripFunctions.h"
#include "images/Color.h"
#include "images/Palette.h"

namespace {

// Upper bound on the row length in pixels, inclusive; each length from 0 up to it is drawn
// kRowsPerLength times, each time with a fresh random row.
const unsigned kLongest = 70;
// Each row also gets its own random destination and source offsets from MakeRow, so the draws for
// one length spread over the sixteen offset pairs.
const unsigned kRowsPerLength = 12;

// Random bytes with many 0 and 255 alphas and equal channels, where the mixes turn.
uint8_t RandomByte(std::mt19937& random) {
    // The low three bits pick the case and the higher bits give the value, so one draw yields
    // both: 1 in 8 bytes is 0, 1 in 8 is 255, 1 in 8 falls in 250..255, and the other 5 in 8 take
    // bits 8..15.
    const uint32_t r = random();
    switch (r & 7) {
    case 0: return 0;
    case 1: return 255;
    case 2: return uint8_t(250 + (r >> 8) % 6);
    default: return uint8_t(r >> 8);
    }
}

// One random row to draw; copying it gives a second row with identical bytes, so two drawing forms
// can run from the same start.
struct CRowCase {
    unsigned                count;
    // Adds 0..3 bytes after the front guard bytes, so the first pixel is often not aligned to its
    // size.
    unsigned                destinationOffset;
    unsigned                sourceOffset;
    std::vector<uint8_t>    destination;            // the row with 8 guard bytes each side
    std::vector<uint8_t>    source;
    // Holds one mask byte per pixel, which the alpha-copy pairs read through AlphaOf; it has the
    // same 8 spare bytes on each side but no offset.
    std::vector<uint8_t>    alpha;
};

// Sizes each buffer as 8 guard bytes, the offset, the row and 8 more guard bytes, then fills every
// byte, guards included, with random values. For example, count 5 with 4-byte destination pixels
// and offset 3 gives 16 + 3 + 20 = 39 bytes.
CRowCase MakeRow(std::mt19937& random, unsigned count, unsigned destinationSize, unsigned sourceSize) {
    CRowCase c;
    c.count = count;
    c.destinationOffset = random() % 4;
    c.sourceOffset = random() % 4;
    c.destination.resize(16 + c.destinationOffset + count * destinationSize);
    c.source.resize(16 + c.sourceOffset + count * sourceSize);
    c.alpha.resize(16 + count);
    for (uint8_t& b : c.destination)
        b = RandomByte(random);
    for (uint8_t& b : c.source)
        b = RandomByte(random);
    for (uint8_t& b : c.alpha)
        b = RandomByte(random);
    return c;
}

// Row starts skip the 8 front guard bytes plus the random offset; the mask row skips only the
// guards.
uint8_t* DestinationOf(CRowCase& c)         { return c.destination.data() + 8 + c.destinationOffset; }
const uint8_t* SourceOf(const CRowCase& c)  { return c.source.data() + 8 + c.sourceOffset; }
const uint8_t* AlphaOf(const CRowCase& c)   { return c.alpha.data() + 8; }

// One strip kind: draws the row either whole or pixel by pixel, through any strip pair.
struct CStripUnderTest {
    // This text names the gtest parameter and heads each failure message.
    const char* name;
    // Bytes per pixel in the row buffers; a sourceSize of 0 marks a fill entry.
    unsigned    destinationSize;
    unsigned    sourceSize;
    // Both forms take the same row, fill pixel and run alpha and ignore what their strip does not
    // use, so the test can call every kind the same way.
    void        (*whole)(CRowCase& c, uint32_t pixel, uint8_t runAlpha);
    void        (*perPixel)(CRowCase& c, uint32_t pixel, uint8_t runAlpha);
};

// Pixel-pair strips take typed pointers, a count and three more arguments, passed here as null and
// zeros; this form draws all count pixels in one call.
template <class Strip, class D, class S>
void PixelWhole(CRowCase& c, uint32_t, uint8_t) {
    Strip::DoStrip(reinterpret_cast<D*>(DestinationOf(c)), reinterpret_cast<const S*>(SourceOf(c)), c.count, nullptr,
                   0, 0);
}
// Steps by the pixel types' sizes, the same sizes the PIXEL entries give MakeRow, so the single
// calls cover exactly the row's bytes.
template <class Strip, class D, class S>
void PixelSingly(CRowCase& c, uint32_t, uint8_t) {
    for (unsigned i = 0; i < c.count; ++i)
        Strip::DoStrip(reinterpret_cast<D*>(DestinationOf(c) + i * sizeof(D)),
                       reinterpret_cast<const S*>(SourceOf(c) + i * sizeof(S)), 1, nullptr, 0, 0);
}

// Run strips: Whole draws the row in one call, Single one pixel a call, DestStep and
// SourceStep bytes apart.
template <class Whole, class Single, unsigned DestStep, unsigned SourceStep>
struct CRunPair {
    // The macros pass the entry's byte sizes as DestStep and SourceStep, so CopySingly walks
    // exactly the bytes MakeRow laid out.
    static void Copy(CRowCase& c, uint32_t, uint8_t) { Whole::DoStrip(DestinationOf(c), SourceOf(c), c.count); }
    static void CopySingly(CRowCase& c, uint32_t, uint8_t) {
        for (unsigned i = 0; i < c.count; ++i)
            Single::DoStrip(DestinationOf(c) + i * DestStep, SourceOf(c) + i * SourceStep, 1);
    }
};
template <class Whole, class Single, unsigned DestStep>
struct CFillPair {
    // Fills draw the random pixel value in place of a source row; the source buffer still exists
    // but is never passed.
    static void Fill(CRowCase& c, uint32_t pixel, uint8_t) { Whole::DoStrip(DestinationOf(c), pixel, c.count); }
    static void FillSingly(CRowCase& c, uint32_t pixel, uint8_t) {
        for (unsigned i = 0; i < c.count; ++i)
            Single::DoStrip(DestinationOf(c) + i * DestStep, pixel, 1);
    }
};
template <class Whole, class Single, unsigned DestStep, unsigned SourceStep>
struct CCopyAlphaPair {
    // The mask has one byte per pixel, so the single form advances it by one byte each step,
    // whatever the pixel size.
    static void Copy(CRowCase& c, uint32_t, uint8_t) {
        Whole::DoStrip(DestinationOf(c), SourceOf(c), AlphaOf(c), c.count);
    }
    static void CopySingly(CRowCase& c, uint32_t, uint8_t) {
        for (unsigned i = 0; i < c.count; ++i)
            Single::DoStrip(DestinationOf(c) + i * DestStep, SourceOf(c) + i * SourceStep, AlphaOf(c) + i, 1);
    }
};
template <class Whole, class Single, unsigned DestStep>
struct CFillAlphaPair {
    // The run alpha a is the same for every pixel, so drawing one pixel at a time must give the
    // same bytes as the whole call.
    static void Fill(CRowCase& c, uint32_t pixel, uint8_t a) { Whole::DoStrip(DestinationOf(c), pixel, a, c.count); }
    static void FillSingly(CRowCase& c, uint32_t pixel, uint8_t a) {
        for (unsigned i = 0; i < c.count; ++i)
            Single::DoStrip(DestinationOf(c) + i * DestStep, pixel, a, 1);
    }
};

// Each macro builds a table entry named by the whole strip's type name as text, with the pair's
// static functions as its two drawing forms.
#define COPY(Whole, Single, D, S)       { #Whole, D, S, &CRunPair<Whole, Single, D, S>::Copy, \
                                          &CRunPair<Whole, Single, D, S>::CopySingly }
#define FILL(Whole, Single, D)          { #Whole, D, 0, &CFillPair<Whole, Single, D>::Fill, \
                                          &CFillPair<Whole, Single, D>::FillSingly }
#define COPY_ALPHA(Whole, Single, D, S) { #Whole, D, S, &CCopyAlphaPair<Whole, Single, D, S>::Copy, \
                                          &CCopyAlphaPair<Whole, Single, D, S>::CopySingly }
#define FILL_ALPHA(Whole, Single, D)    { #Whole, D, 0, &CFillAlphaPair<Whole, Single, D>::Fill, \
                                          &CFillAlphaPair<Whole, Single, D>::FillSingly }
// Pixel sizes come from sizeof of the given pixel types.
#define PIXEL(Strip, D, S)              { #Strip, sizeof(D), sizeof(S), &PixelWhole<Strip, D, S>, \
                                          &PixelSingly<Strip, D, S> }

// For the 24-to-32 entries the reference is a different strip: it steps 4 bytes a pixel but comes
// from the 24-to-24 family, so the whole strip must leave every byte it does not draw as it found
// it.
const CStripUnderTest kStrips[] = {
    // 16 to 16 mixes, whole against pixel by pixel.
    COPY_ALPHA(CCopyAlphaStrip16To16, CCopyAlphaStrip16To16, 2, 2),
    FILL_ALPHA(CFillAlphaStrip16To16, CFillAlphaStrip16To16, 2),
    COPY(CCopyTranslucentOpaqueStrip16To16, CCopyTranslucentOpaqueStrip16To16, 2, 2),
    FILL(CFillTranslucentOpaqueStrip16To16, CFillTranslucentOpaqueStrip16To16, 2),
    COPY_ALPHA(CCopyTranslucentAlphaStrip16To16, CCopyTranslucentAlphaStrip16To16, 2, 2),
    FILL_ALPHA(CFillTranslucentAlphaStrip16To16, CFillTranslucentAlphaStrip16To16, 2),
    COPY_ALPHA(CCopyAlphaStripAsShadow16To16, CCopyAlphaStripAsShadow16To16, 2, 2),
    // The shadow onto 32-bit pixels: four a step against one at a time.
    COPY(CCopyOpaqueStripAsShadow16To32, CCopyOpaqueStripAsShadow16To32, 4, 2),
    FILL(CFillOpaqueStripAsShadow16To32, CFillOpaqueStripAsShadow16To32, 4),
    FILL_ALPHA(CFillAlphaStripAsShadow16To32, CFillAlphaStripAsShadow16To32, 4),
    // 24-bit colour onto 32-bit pixels against the 24-to-24 strips a pixel at a time.
    COPY(CCopyOpaqueStrip24To32, CCopyOpaqueStrip24To24, 4, 3),
    FILL(CFillOpaqueStrip24To32, CFillOpaqueStrip24To24, 4),
    COPY_ALPHA(CCopyAlphaStrip24To32, CCopyAlphaStrip24To24, 4, 3),
    FILL_ALPHA(CFillAlphaStrip24To32, CFillAlphaStrip24To24, 4),
    COPY(CCopyTranslucentOpaqueStrip24To32, CCopyTranslucentOpaqueStrip24To24, 4, 3),
    FILL(CFillTranslucentOpaqueStrip24To32, CFillTranslucentOpaqueStirp24To24, 4),
    COPY_ALPHA(CCopyTranslucentAlphaStrip24To32, CCopyTranslucentAlphaStrip24To24, 4, 3),
    FILL_ALPHA(CFillTranslucentAlphaStrip24To32, CFillTranslucentAlphaStrip24To24, 4),
    // Pixel-pair strips.
    PIXEL(CCopySingleAlphaStrip16To16, unsigned short, unsigned short),
    PIXEL(C32To32Strip, Pixel32, Pixel32),
    PIXEL(CNoBlend32To16Strip, unsigned short, Pixel32),
    PIXEL(C32To24Strip, Pixel24, Pixel32),
    PIXEL(CSingleAlpha32To24Strip, Pixel24, Pixel32),
    PIXEL(CSingleAlpha32To32Strip, Pixel32, Pixel32),
    PIXEL(C8To16Strip, unsigned short, unsigned char),
};

// gtest calls this to print a parameter, so failures name the strip instead of dumping its bytes.
void PrintTo(const CStripUnderTest& strip, std::ostream* out) { *out << strip.name; }

class StripRuns : public ::testing::TestWithParam<CStripUnderTest> {
protected:
    // Resets the palette state, then installs the 8-to-16 lookups from a fixed-seed palette, so
    // every run sees the same colours.
    void SetUp() override {
        CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr);
        // The palette strips draw through lookups of distinct colours, so a wrong index shows.
        std::mt19937 random(77);
        CPalette colours;
        colours.Allocate(kPaletteRGB);
        for (uint32_t i = 0; i < 256; ++i)
            colours.SetColorIndex(i, random() & 255, random() & 255, random() & 255);
        CBlitType::Set8To16BitLookups(&colours);
    }
    // Puts back multiply table 255, since the test body switches the current table for each
    // opacity, and resets the palette for the next test.
    void TearDown() override {
        CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[255];
        CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr);
    }
};

// Every instruction-set level the strips may use here, the plain one first.
std::vector<EStripLevel> StripLevelsHere() {
    std::vector<EStripLevel> levels;
    // Relies on the levels being consecutive enum values from kStripPlain up to the best one this
    // machine reports.
    for (int level = kStripPlain; level <= GetBestStripLevel(); ++level)
        levels.push_back(EStripLevel(level));
    return levels;
}

TEST_P(StripRuns, WholeRowsMatchPixelByPixel) {
    const CStripUnderTest& strip = GetParam();
    std::mt19937 random(1234);
    // Fill entries have source size 0; one byte per pixel still gives MakeRow a source buffer and
    // keeps the random draws in step.
    const unsigned sourceSize = strip.sourceSize ? strip.sourceSize : 1;
    // The strip level is global state, so it is saved here and set back after the loops.
    const EStripLevel saved = GetStripLevel();
    for (EStripLevel level : StripLevelsHere())
    for (uint32_t opacity : { 255u, 128u, 77u, 3u }) {
        for (unsigned count = 0; count <= kLongest; ++count) {
            for (unsigned r = 0; r < kRowsPerLength; ++r) {
                // The current opacity is global too, chosen by indexing the multiply tables; 255
                // is the value TearDown restores.
                CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[opacity];
                CRowCase whole = MakeRow(random, count, strip.destinationSize, sourceSize);
                // An exact copy, offsets and guard bytes included, so both forms start from
                // identical bytes.
                CRowCase single = whole;
                const uint32_t pixel = random();
                const uint8_t runAlpha = RandomByte(random);
                // The whole form runs at the level under test, while the reference always runs at
                // the plain level, so every level is checked against the same per-pixel path.
                SetStripLevel(level);
                strip.whole(whole, pixel, runAlpha);
                SetStripLevel(kStripPlain);
                strip.perPixel(single, pixel, runAlpha);
                // Comparing the whole vectors also checks the guard and offset bytes, so a write
                // outside the row fails as well.
                ASSERT_EQ(whole.destination, single.destination)
                    << strip.name << " level " << level << " count " << count << " opacity " << opacity
                    << " destination offset " << whole.destinationOffset << " source offset "
                    << whole.sourceOffset;
            }
        }
    }
    SetStripLevel(saved);
}

INSTANTIATE_TEST_SUITE_P(HotStrips, StripRuns, ::testing::ValuesIn(kStrips),
                         [](const ::testing::TestParamInfo<CStripUnderTest>& info) {
                             return std::string(info.param.name + 1);   // the name without its C
                         });

// The 32-bit blend divides by 255 with a multiply and shift: every alpha against
// every source byte and a spread of destinations, in one row the vector path takes.
TEST(StripRunsArithmetic, Blend32To32MatchesTheChannelMixForEveryAlpha) {
    // One pixel for each alpha, source and destination case: 256 × 256 × 18 destination values (0,
    // 15, …, 255) gives 1,179,648 pixels, drawn in one call.
    std::vector<Pixel32> source, destination, expected;
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t s = 0; s < 256; ++s) {
            for (uint32_t d = 0; d < 256; d += 15) {
                // The three colour channels differ (s, 255 − s, s ^ 0x5A), so a channel swap
                // shows; the source alpha byte is the mixing alpha a.
                source.push_back(Pixel32{ uint8_t(s), uint8_t(255 - s), uint8_t(s ^ 0x5A), uint8_t(a) });
                destination.push_back(Pixel32{ uint8_t(d), uint8_t(d), uint8_t(255 - d), uint8_t(d ^ 0x33) });
                Pixel32 e = destination.back();
                // Expected rule: alphas 253..255 replace the pixel with the source at alpha 255,
                // alpha 0 leaves the destination unchanged, and the values between mix each colour
                // channel and move the alpha byte toward 255 by a.
                if (a > 252) {
                    e = source.back();
                    e.alpha = 255;
                } else if (a != 0) {
                    e.blue = MixChannelTrunc255(e.blue, source.back().blue, a);
                    e.green = MixChannelTrunc255(e.green, source.back().green, a);
                    e.red = MixChannelTrunc255(e.red, source.back().red, a);
                    e.alpha = MixChannelTrunc255(e.alpha, 255, a);
                }
                expected.push_back(e);
            }
        }
    }
    C32To32Strip::DoStrip(destination.data(), source.data(), unsigned(source.size()), nullptr, 0, 0);
    // Compares raw bytes, so the result must match the truncating channel mix exactly, with no
    // rounding differences.
    ASSERT_EQ(0, memcmp(destination.data(), expected.data(), expected.size() * sizeof(Pixel32)));
}

} // namespace

namespace {

// The shared 16-bit run mix against its pixel-by-pixel definition, for each source
// and alpha kind.
template <bool FromRow, EBlendAlpha Kind>
void CheckMix565Run(std::mt19937& random) {
    // Each row shares one fill, run alpha and multiply table between the two calls, so only the
    // code path differs.
    for (unsigned count = 0; count <= kLongest; ++count) {
        for (unsigned r = 0; r < kRowsPerLength; ++r) {
            CRowCase run = MakeRow(random, count, 2, 2);
            CRowCase plain = run;
            // A random 16-bit fill value, as wide as one 2-byte pixel.
            const uint32_t fill = random() & 0xFFFF;
            const uint32_t runAlpha = RandomByte(random);
            // One of the 256 multiply tables, picked at random for each row.
            const uint32_t* row = CBlitType::pAlphaMullTable[random() % 256];
            Mix565Run<FromRow, Kind>(DestinationOf(run), SourceOf(run), fill, AlphaOf(run), runAlpha, row, count);
            Mix565RunPlain<FromRow, Kind>(DestinationOf(plain), SourceOf(plain), fill, AlphaOf(plain), runAlpha, row,
                                          count);
            // The compare includes the guard bytes, so a write past either end of the run fails
            // too.
            ASSERT_EQ(run.destination, plain.destination) << "count " << count << " from row " << FromRow
                                                          << " alpha kind " << int(Kind);
        }
    }
}

TEST(StripRunsArithmetic, Mix565RunMatchesThePixelByPixelMix) {
    // This test is outside the fixture, so it resets the palette state itself, as SetUp does.
    CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr);
    // One generator feeds all six checks in order, so each combination gets different rows, yet
    // every run of the test draws the same ones.
    std::mt19937 random(99);
    CheckMix565Run<true, kRunAlpha>(random);
    CheckMix565Run<true, kPixelAlpha>(random);
    CheckMix565Run<true, kPixelAlphaThroughRow>(random);
    CheckMix565Run<false, kRunAlpha>(random);
    CheckMix565Run<false, kPixelAlpha>(random);
    CheckMix565Run<false, kPixelAlphaThroughRow>(random);
}

} // namespace
