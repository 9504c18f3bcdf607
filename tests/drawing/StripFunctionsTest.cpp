/*
 * Checks the run-length strip routines that copy or fill one row of pixels (opaque, per-pixel
 * alpha, translucent, shadow, lookup and gamma forms across 8-, 15-, 16-, 24- and 32-bit pixels)
 * and the 64-entry tables of function pointers that blitters index by run length. The fixture
 * fills the shared lookup tables with seeded noise and sets the global alpha-multiply table and
 * gamma tables, so every strip that reads them draws something testable. Tests compare table
 * entries with their general strips, check exact mixed values, prove that no byte outside a run
 * changes, and repeat the 32-bit widening and blending at each instruction-set level. SetUp and
 * TearDown reset the globals that the tests change.
 */
#include "drawing/StripFunctions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "drawing/BlendArithmetic.h"
#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "drawing/PixelStrips.h"
#include "images/Color.h"
#include "images/Palette.h"

namespace {

// Shared tables filled with noise so every lookup family draws something distinct.
class StripFunctions : public ::testing::Test {
protected:
    // Runs before every test, so each test starts from the same seeded tables and the gamma steps
    // at zero, whatever an earlier test left behind.
    void SetUp() override {
        CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr);
        // A fixed seed keeps the noise, and so every expected value read back from the tables, the
        // same on every run.
        std::mt19937 random(17);
        CBlitType::Alpha20_80.Allocate(kPalettePairLookup);
        CBlitType::Alpha40_60.Allocate(kPalettePairLookup);
        // 65536 entries give one byte for each pair of 8-bit values; the lookup tests index them
        // as source * 256 + destination.
        m_Lookup.resize(65536);
        for (uint32_t i = 0; i < 65536; ++i) {
            CBlitType::Alpha20_80.GetData()[i] = uint8_t(random());
            CBlitType::Alpha40_60.GetData()[i] = uint8_t(random());
            m_Lookup[i] = uint8_t(random());
        }
        // The 8-bit lookup strips read the table through this global, so it must point at live
        // data while they run; TearDown clears it again.
        CGenericUsePaletteStrip::pCurLookup = m_Lookup.data();
        for (uint32_t i = 0; i < 256; ++i)
            CBlitType::p16BitGamePaletteLookup[i] = random() & 0xFFFF;
        // Entry 128 of the alpha-multiply tables is the current opacity for translucent strips;
        // the 16-bit goldens expect the half-way colour 0x7BEF from it.
        CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[128];
        // With both steps zero the increased-gamma strips must match the plain ones; a test that
        // sets other steps is undone here before the next test.
        SetGammaSteps(0, 0);
    }
    // Puts back the state that other code shares: the tables' memory is freed, the lookup pointer
    // is cleared and the alpha-multiply table returns to entry 255.
    void TearDown() override {
        CBlitType::Alpha20_80.Deallocate();
        CBlitType::Alpha40_60.Deallocate();
        CGenericUsePaletteStrip::pCurLookup = nullptr;
        CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[255];
    }
    // Linear gamma tables, each channel clamped and shifted into place.
    static void SetGammaSteps(int32_t five, int32_t six) {
        // Each table clamps its index to the channel's top value and then shifts it into place, so
        // an index up to 31 + 31 = 62 (red and blue) or 63 + 63 = 126 (green) stays in range; for
        // example, index 40 in the red table gives 31 << 11 = 0xF800.
        for (uint32_t i = 0; i < 64; ++i) {
            BNWIGC_RedWithAdd[i] = (i < 31 ? i : 31) << 11;
            BNWIGC_BlueWithAdd[i] = i < 31 ? i : 31;
        }
        for (uint32_t i = 0; i < 128; ++i)
            BNWIGC_GreenWithAdd[i] = (i < 63 ? i : 63) << 5;
        // The steps are added to each source channel before the table lookup.
        BNWIGC_GammaCorrection5BitAdd = five;
        BNWIGC_GammaCorrection6BitAdd = six;
    }
    // Backs pCurLookup; it lives as long as the fixture, so the pointer set in SetUp stays valid
    // for the whole test.
    std::vector<uint8_t> m_Lookup;
};

// Blends a single 16-bit pixel with the fill colour at one alpha and returns the result, so the
// mixing rules can be checked one value at a time; the default is the plain 5:6:5 alpha fill.
uint32_t FillAlpha16(uint32_t d, uint32_t p, unsigned char a, CFillAlphaStripFunc strip = &CFillAlphaStrip16To16::DoStrip) {
    uint16_t pixel = uint16_t(d);
    strip(&pixel, p, a, 1);
    return pixel;
}

// Chooses which of the four strip signatures a table entry or general strip is cast back to.
enum EKind { kCopy, kFill, kCopyAlpha, kFillAlpha };

// One table of fixed-length strips together with the general strip that its longer entries must
// hold.
struct CConstFamily {
    const char* name;
    EKind       kind;
    // Table and general strip are kept as untyped pointers so that all four kinds fit in one
    // array; Entry and RunStrip cast them back by kind.
    const void* table;          // the table's 64 entries
    const void* general;        // the general-length DoStrip
    // Bytes per pixel; they also size the random fill colour, so one byte gives a mask of (1 << 8)
    // - 1 = 0xFF.
    unsigned    sourceSize;
    unsigned    destSize;
};

// The table's name is turned into a string for the failure trace.
#define COPY(Table, General, S, D)   { #Table, kCopy, Table, reinterpret_cast<const void*>(&General::DoStrip), S, D }
#define FILL(Table, General, S, D)   { #Table, kFill, Table, reinterpret_cast<const void*>(&General::DoStrip), S, D }
#define COPYA(Table, General, S, D)  { #Table, kCopyAlpha, Table, reinterpret_cast<const void*>(&General::DoStrip), S, D }
#define FILLA(Table, General, S, D)  { #Table, kFillAlpha, Table, reinterpret_cast<const void*>(&General::DoStrip), S, D }
// Builds the eight opaque, alpha and translucent copy and fill families for one pixel-format
// suffix. FTO gives the translucent opaque fill's general strip by name instead of by the suffix
// pattern.
#define EIGHT(Suffix, FTO, S) \
    COPY(CopyOpaqueStripFuncTable##Suffix, CCopyOpaqueStrip##Suffix, S, S), \
    FILL(FillOpaqueStripFuncTable##Suffix, CFillOpaqueStrip##Suffix, S, S), \
    COPYA(CopyAlphaStripFuncTable##Suffix, CCopyAlphaStrip##Suffix, S, S), \
    FILLA(FillAlphaStripFuncTable##Suffix, CFillAlphaStrip##Suffix, S, S), \
    COPY(CopyTranslucentOpaqueStripFuncTable##Suffix, CCopyTranslucentOpaqueStrip##Suffix, S, S), \
    FILL(FillTranslucentOpaqueStripFuncTable##Suffix, FTO, S, S), \
    COPYA(CopyTranslucentAlphaStripFuncTable##Suffix, CCopyTranslucentAlphaStrip##Suffix, S, S), \
    FILLA(FillTranslucentAlphaStripFuncTable##Suffix, CFillTranslucentAlphaStrip##Suffix, S, S)

// Ten 8-bit families and three blocks of eight, 34 families in all; every one has equal source and
// destination sizes.
const CConstFamily kConstFamilies[] = {
    COPY(CopyOpaqueStripFuncTable8To8, CCopyOpaqueStrip8To8, 1, 1),
    FILL(FillOpaqueStripFuncTable8To8, CFillOpaqueStrip8To8, 1, 1),
    COPY(CopyStripFuncTable8To8Mix80_20, CCopyStrip8To8Mix80_20, 1, 1),
    FILL(FillStripFuncTable8To8Mix80_20, CFillStrip8To8Mix80_20, 1, 1),
    COPY(CopyStripFuncTable8To8Mix60_40, CCopyStrip8To8Mix60_40, 1, 1),
    FILL(FillStripFuncTable8To8Mix60_40, CFillStrip8To8Mix60_40, 1, 1),
    COPY(CopyStripFuncTable8To8Mix40_60, CCopyStrip8To8Mix40_60, 1, 1),
    FILL(FillStripFuncTable8To8Mix40_60, CFillStrip8To8Mix40_60, 1, 1),
    COPY(CopyStripFuncTable8To8Mix20_80, CCopyStrip8To8Mix20_80, 1, 1),
    FILL(FillStripFuncTable8To8Mix20_80, CFillStrip8To8Mix20_80, 1, 1),
    EIGHT(16To16, CFillTranslucentOpaqueStrip16To16, 2),
    EIGHT(16To15, CFillTranslucentOpaqueStrip16To15, 2),
    EIGHT(24To24, CFillTranslucentOpaqueStirp24To24, 3),
};

// Runs one strip of any signature; pixel and alpha stand in where the kind needs them.
void RunStrip(EKind kind, const void* function, uint8_t* d, const uint8_t* s, const uint8_t* a, unsigned pixel,
              unsigned count) {
    // Fill kinds take the colour as a number and not a source row, and the alpha fill takes one
    // alpha byte, a[0], for the whole run.
    switch (kind) {
    case kCopy:      reinterpret_cast<CCopyStripFunc>(function)(d, s, count); break;
    case kFill:      reinterpret_cast<CFillStripFunc>(function)(d, pixel, count); break;
    case kCopyAlpha: reinterpret_cast<CCopyAlphaStripFunc>(function)(d, s, a, count); break;
    case kFillAlpha: reinterpret_cast<CFillAlphaStripFunc>(function)(d, pixel, a[0], count); break;
    }
}

// Reads entry n through the pointer type that matches the family's kind, since the four tables
// hold different function types.
const void* Entry(const CConstFamily& family, unsigned n) {
    switch (family.kind) {
    case kCopy:      return reinterpret_cast<const void*>(static_cast<const CCopyStripFunc*>(family.table)[n]);
    case kFill:      return reinterpret_cast<const void*>(static_cast<const CFillStripFunc*>(family.table)[n]);
    case kCopyAlpha: return reinterpret_cast<const void*>(static_cast<const CCopyAlphaStripFunc*>(family.table)[n]);
    case kFillAlpha: return reinterpret_cast<const void*>(static_cast<const CFillAlphaStripFunc*>(family.table)[n]);
    }
    // Reached only for a kind outside the enum; the caller's ASSERT_NE then stops that case.
    return nullptr;
}

// The seed is apart from the fixture's, so the rows and colours here don't repeat the table noise.
TEST_F(StripFunctions, FixedLengthEntriesDrawWhatTheGeneralStripDraws) {
    std::mt19937 random(4140);
    for (const CConstFamily& family : kConstFamilies) {
        // Entries 1 to 16 are the fixed-length strips; the four offsets move the start through
        // every alignment within a 4-byte word.
        for (unsigned n = 1; n <= 16; ++n) {
            for (unsigned offset = 0; offset < 4; ++offset) {
                SCOPED_TRACE(testing::Message() << family.name << " n=" << n << " offset=" << offset);
                // The widest case, offset 3 with 16 pixels of 3 bytes, ends at byte 51 of 80, and
                // the alpha bytes end at 19 of 20, so even a strip that ran past its count would
                // stay inside these arrays.
                uint8_t source[80], alpha[20], before[80], fixed[80], general[80];
                for (uint8_t& b : source) b = uint8_t(random());
                for (uint8_t& b : alpha) b = uint8_t(random());
                for (uint8_t& b : before) b = uint8_t(random());
                // The colour fits the source pixel size, so a fill cannot depend on bits that the
                // strip should drop.
                const unsigned pixel = random() & ((1u << (8 * family.sourceSize)) - 1);
                memcpy(fixed, before, sizeof before);
                memcpy(general, before, sizeof before);
                // Entry n is meant to draw exactly n pixels.
                const void* entry = Entry(family, n);
                ASSERT_NE(entry, nullptr);
                // A fixed-length entry ignores its count; the general strip obeys it.
                RunStrip(family.kind, entry, fixed + offset, source + offset, alpha + offset, pixel, n + 7);
                // Both runs start from the same bytes, so comparing the whole buffers also catches
                // a write outside the run by the fixed entry.
                RunStrip(family.kind, family.general, general + offset, source + offset, alpha + offset, pixel, n);
                ASSERT_EQ(memcmp(fixed, general, sizeof fixed), 0);
                // Only the general strip's result is checked against the untouched margins; a
                // fixed entry is already known to match it byte for byte.
                const unsigned end = offset + n * family.destSize;
                EXPECT_EQ(memcmp(general, before, offset), 0);
                EXPECT_EQ(memcmp(general + end, before + end, sizeof before - end), 0);
            }
        }
        // Entries past 16 hold the general strip after start-up.
        EXPECT_EQ(Entry(family, 17), family.general) << family.name;
        // 63 is the last entry of a 64-entry table.
        EXPECT_EQ(Entry(family, 63), family.general) << family.name;
    }
}

// Spot checks of the tables as start-up left them, one pattern per table family.
TEST_F(StripFunctions, TablesHoldTheirStripsAfterStartUp) {
    // Entries up to 16 hold the template strip fixed to that length; entry 40 holds the general
    // strip.
    EXPECT_EQ(CopyAlphaStripFuncTable16To16[5], &CConstCopyAlphaStrip16To16<5>::DoStrip);
    EXPECT_EQ(CopyAlphaStripFuncTable16To16[40], &CCopyAlphaStrip16To16::DoStrip);
    // In these tables entry 0 holds the general strip, not a fixed one.
    EXPECT_EQ(CopyOpaqueStripFuncTable8To16[0], &CCopyOpaqueStrip8To16::DoStrip);
    EXPECT_EQ(FillAlphaStripFuncTable16To32NoBlend[0], &CFillAlphaStrip16To32NoBlend::DoStrip);
    EXPECT_EQ(CopyOpaqueStripFuncTableBlackBias8To8Mix40_60[9], &CCopyOpaqueStripLookup64K8To8Mix40_60::DoStrip);
    EXPECT_EQ(FillAlphaWhite[63], &CFillAlphaStrip16To16White::DoStrip);
    // The clamp table passes values up to 255 through and caps higher ones, here 511.
    EXPECT_EQ(g_Clamp512To255[200], 200u);
    EXPECT_EQ(g_Clamp512To255[511], 255u);
    // The shadow is drawn at its own strength at any opacity: no entry a blitter can reach is empty.
    for (unsigned n = 1; n < kStripTableSize; ++n) {
        EXPECT_EQ(CopyTranslucentOpaqueStripFuncTableAsShadow16To16[n], &CCopyOpaqueStripAsShadow16To16::DoStrip);
        EXPECT_EQ(FillTranslucentOpaqueStripFuncTableAsShadow16To16[n], &CFillOpaqueStripAsShadow16To16::DoStrip);
        EXPECT_EQ(CopyTranslucentAlphaStripFuncTableAsShadow16To16[n], &CCopyAlphaStripAsShadow16To16::DoStrip);
        EXPECT_EQ(FillTranslucentAlphaStripFuncTableAsShadow16To16[n], &CFillAlphaStripAsShadow16To16::DoStrip);
    }
    // Entry 0 draws nothing.
    uint8_t row[4] = { 1, 2, 3, 4 };
    // Full alpha ensures that an unchanged row comes from entry 0 itself and not from a
    // transparent mix.
    const uint8_t source[4] = { 9, 9, 9, 9 }, alpha[2] = { 255, 255 };
    // The count 2 is ignored by this entry, which draws no pixels.
    CopyAlphaStripFuncTable16To16[0](row, source, alpha, 2);
    // This entry is the general strip, so the count 0 is what keeps it from drawing.
    CopyOpaqueStripFuncTable8To16[0](row, source, 0);
    // The four row bytes were 1, 2, 3 and 4, which add up to 10 only if neither call changed any
    // of them.
    EXPECT_EQ(row[0] + row[1] + row[2] + row[3], 10);
}

// Filling the tables a second time must leave the same entries, so fillers can run more than once
// without breaking blitters.
TEST_F(StripFunctions, FillersCanRunAgain) {
    FillBlitTransStripTables();
    FillAsShadowStripTables();
    FillNoBlendStripTables();
    FillIncreasedGammaStripTables();
    EXPECT_EQ(CopyAlphaStripFuncTable16To16[5], &CConstCopyAlphaStrip16To16<5>::DoStrip);
    EXPECT_EQ(FillAlphaStripFuncTableNoBlend16To16[1], &CFillAlphaStripNoBlend16To16::DoStrip);
    EXPECT_EQ(CopyAlphaIncreasedGammaStripFuncTable16To16[0], &CCopyAlphaIncreasedGammaStrip16To16::DoStrip);
}

// 0x7BEF holds red 15, green 31 and blue 15, half of 31 and 63 rounded down, reached from either
// end at alpha 128.
TEST_F(StripFunctions, SixteenBitMixGoldens) {
    EXPECT_EQ(FillAlpha16(0x0000, 0xFFFF, 128), 0x7BEFu);
    EXPECT_EQ(FillAlpha16(0xFFFF, 0x0000, 128), 0x7BEFu);
    // 0xF7DE holds red 30, green 62 and blue 30, one step below white in each channel.
    EXPECT_EQ(FillAlpha16(0x0000, 0xFFFF, 255), 0xF7DEu);     // full alpha stops short of white
    EXPECT_EQ(FillAlpha16(0xFFFF, 0x0000, 255), 0x0000u);     // but reaches black
    std::mt19937 random(5);
    for (int i = 0; i < 1000; ++i) {
        const uint32_t d = random() & 0xFFFF, s = random() & 0xFFFF;
        // Alpha 0 leaves any destination exactly as it was.
        ASSERT_EQ(FillAlpha16(d, s, 0), d);
        // Every channel stays between its two inputs.
        const uint32_t m = Mix565(d, s, random() & 0xFF);
        for (uint32_t mask : { 0xF800u, 0x07E0u, 0x001Fu }) {
            const uint32_t lo = std::min(d & mask, s & mask), hi = std::max(d & mask, s & mask);
            ASSERT_GE(m & mask, lo);
            ASSERT_LE(m & mask, hi);
        }
    }
    // At opacity 128 the translucent opaque fill is the alpha fill at 128.
    uint16_t row[3] = { 0, 0, 0 };
    // Entry 3 draws three pixels at the current opacity; SetUp made that entry 128, so each pixel
    // must equal the alpha fill at 128.
    FillTranslucentOpaqueStripFuncTable16To16[3](row, 0xFFFF, 3);
    EXPECT_EQ(row[0], 0x7BEF);
    EXPECT_EQ(row[2], 0x7BEF);
}

// The 16To15 strips take 5:6:5 source colours and write 5:5:5 destination pixels.
TEST_F(StripFunctions, FiveFiveFiveMixesKeepTheDestinationFormat) {
    std::mt19937 random(6);
    for (int i = 0; i < 1000; ++i) {
        // Any value below 0x8000 is a valid 5:5:5 pixel, and alpha 0 must return it bit for bit.
        const uint32_t w = random() & 0x7FFF;
        ASSERT_EQ(FillAlpha16(w, random() & 0xFFFF, 0, &CFillAlphaStrip16To15::DoStrip), w);
    }
    // Full alpha toward black reaches 0 here as well.
    EXPECT_EQ(FillAlpha16(0x7FFF, 0x0000, 255, &CFillAlphaStrip16To15::DoStrip), 0x0000u);
    uint16_t row[2];
    CFillOpaqueStrip16To15::DoStrip(row, 0xFFFF, 2);
    EXPECT_EQ(row[1], 0x7FFF);
    // 0x07E0 holds the full 6-bit green 63, and dropping its lowest bit gives 31 in the 5-bit
    // field, that is 0x03E0.
    CFillOpaqueStrip16To15::DoStrip(row, 0x07E0, 1);          // only the lowest green bit is lost
    EXPECT_EQ(row[0], 0x03E0);
}

// Filling n pixels of one colour must equal copying a row of n copies of that colour, both opaque
// and at a shared alpha.
TEST_F(StripFunctions, FillMatchesCopyOfARowOfThePixel) {
    std::mt19937 random(7);
    // The 8To16 pair has no alpha forms, so its alpha members are null and that half of the check
    // is skipped.
    struct CPair { CFillStripFunc fill; CCopyStripFunc copy; CFillAlphaStripFunc fillAlpha; CCopyAlphaStripFunc copyAlpha; unsigned size; };
    const CPair pairs[] = {
        { CFillOpaqueStrip16To16::DoStrip, CCopyOpaqueStrip16To16::DoStrip, CFillAlphaStrip16To16::DoStrip, CCopyAlphaStrip16To16::DoStrip, 2 },
        { CFillTranslucentOpaqueStrip16To16::DoStrip, CCopyTranslucentOpaqueStrip16To16::DoStrip, CFillTranslucentAlphaStrip16To16::DoStrip, CCopyTranslucentAlphaStrip16To16::DoStrip, 2 },
        { CFillOpaqueStrip16To15::DoStrip, CCopyOpaqueStrip16To15::DoStrip, CFillAlphaStrip16To15::DoStrip, CCopyAlphaStrip16To15::DoStrip, 2 },
        { CFillOpaqueStrip24To24::DoStrip, CCopyOpaqueStrip24To24::DoStrip, CFillAlphaStrip24To24::DoStrip, CCopyAlphaStrip24To24::DoStrip, 3 },
        { CFillTranslucentOpaqueStirp24To24::DoStrip, CCopyTranslucentOpaqueStrip24To24::DoStrip, CFillTranslucentAlphaStrip24To24::DoStrip, CCopyTranslucentAlphaStrip24To24::DoStrip, 3 },
        { CFillOpaqueStrip8To16::DoStrip, CCopyOpaqueStrip8To16::DoStrip, nullptr, nullptr, 1 },
        { CFillOpaqueStrip16To32::DoStrip, CCopyOpaqueStrip16To32::DoStrip, CFillAlphaStrip16To32NoBlend::DoStrip, CCopyAlphaStrip16To32NoBlend::DoStrip, 2 },
    };
    for (size_t k = 0; k < sizeof pairs / sizeof pairs[0]; ++k) {
        const CPair& pair = pairs[k];
        // Counts 1, 4 and so on up to 37, so the widest run, 37 pixels of 3 bytes, still fits in
        // the 200-byte source.
        for (unsigned count = 1; count < 40; count += 3) {
            SCOPED_TRACE(testing::Message() << "pair " << k << " count " << count);
            // The colour is masked to the source size so that its bytes, written into the row,
            // give exactly the pixel that the fill receives.
            const unsigned pixel = random() & ((1u << (8 * pair.size)) - 1);
            uint8_t source[200], byFill[300], byCopy[300], alpha[64];
            for (unsigned i = 0; i < count; ++i)
                memcpy(source + 1 + i * pair.size, &pixel, pair.size);    // little-endian pixel bytes
            const uint8_t a = uint8_t(random());
            memset(alpha, a, sizeof alpha);
            for (uint8_t& b : byFill) b = uint8_t(random());
            memcpy(byCopy, byFill, sizeof byCopy);
            // Both destinations start one byte into a shared random buffer, so the strip starts
            // off word alignment.
            pair.fill(byFill + 1, pixel, count);
            pair.copy(byCopy + 1, source + 1, count);
            ASSERT_EQ(memcmp(byFill, byCopy, sizeof byCopy), 0);
            if (pair.fillAlpha) {
                // The alpha pass starts at +3 on top of the opaque result, a second alignment,
                // with every alpha byte equal to the fill's one alpha.
                pair.fillAlpha(byFill + 3, pixel, a, count);
                pair.copyAlpha(byCopy + 3, source + 1, alpha, count);
                ASSERT_EQ(memcmp(byFill, byCopy, sizeof byCopy), 0);
            }
        }
    }
}

// Fills must write exactly count pixels of the stated width and nothing beyond them.
TEST_F(StripFunctions, FillsPaintOnlyThePixelBitsAndCount) {
    uint8_t row8[6] = { 7, 7, 7, 7, 7, 7 };
    CFillOpaqueStrip8To8::DoStrip(row8 + 1, 0xAB, 4);
    EXPECT_EQ(row8[0], 7);
    EXPECT_EQ(row8[1], 0xAB);
    EXPECT_EQ(row8[4], 0xAB);
    EXPECT_EQ(row8[5], 7);
    uint8_t row24[7] = { 0, 0, 0, 0, 0, 0, 9 };
    // 24-bit pixels are written low byte first, so 0x332211 becomes 0x11, 0x22 and 0x33 in memory.
    CFillOpaqueStrip24To24::DoStrip(row24, 0x332211, 2);
    const uint8_t expected24[7] = { 0x11, 0x22, 0x33, 0x11, 0x22, 0x33, 9 };
    EXPECT_EQ(memcmp(row24, expected24, 7), 0);
    // Five 16-bit pixels from an address that is not a multiple of 4 touch no sixth.
    alignas(4) uint8_t row16[16];
    // 0x5A marks the bytes that must survive; the five pixels take bytes 2 to 11.
    memset(row16, 0x5A, sizeof row16);
    // Entry 5 is the fixed five-pixel strip, here starting at an address that is 2 more than a
    // multiple of 4.
    FillOpaqueStripFuncTable16To16[5](row16 + 2, 0x1234, 5);
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(LoadPixel16(row16 + 2 + 2 * i), 0x1234u);
    EXPECT_EQ(row16[0], 0x5A);
    EXPECT_EQ(row16[12], 0x5A);
    EXPECT_EQ(row16[13], 0x5A);
}

// Copy and fill must give the same blend, so 0x3264C8 is the source bytes 200, 100 and 50 written
// low byte first.
TEST_F(StripFunctions, TwentyFourBitMixGoldens) {
    struct CCase { unsigned char alpha; uint8_t b, g, r; };
    // The bytes fit d + (s - d) * a / 256 rounded down: blue at 128 is 10 + 190 * 128 / 256 = 105,
    // and at 255 it stops at 199, below the source's 200; alpha 1 leaves the byte unchanged.
    const CCase cases[] = { { 128, 105, 60, 40 }, { 255, 199, 99, 49 }, { 1, 10, 20, 30 }, { 0, 10, 20, 30 } };
    const uint8_t source[3] = { 200, 100, 50 };
    for (const CCase& c : cases) {
        uint8_t copy[3] = { 10, 20, 30 }, fill[3] = { 10, 20, 30 };
        CCopyAlphaStrip24To24::DoStrip(copy, source, &c.alpha, 1);
        CFillAlphaStrip24To24::DoStrip(fill, 0x3264C8, c.alpha, 1);
        const uint8_t expected[3] = { c.b, c.g, c.r };
        EXPECT_EQ(memcmp(copy, expected, 3), 0) << int(c.alpha);
        EXPECT_EQ(memcmp(fill, expected, 3), 0) << int(c.alpha);
    }
}

TEST_F(StripFunctions, WideningWritesBlueGreenRedBytes) {
    // 0xF800 is pure red; 0x0841 holds red 1, green 2 and blue 1.
    const uint16_t source[2] = { 0xF800, 0x0841 };
    uint8_t row24[6];
    CCopyOpaqueStrip16To24::DoStrip(row24, source, 2);
    // Each pixel is written blue, green, red: full red widens to 255, and channels 1, 2 and 1
    // widen to 8, since (255 + 16) / 31 = 8 and (2 * 255 + 32) / 63 = 8.
    const uint8_t expected24[6] = { 0, 0, 255, 8, 8, 8 };
    EXPECT_EQ(memcmp(row24, expected24, 6), 0);
    uint8_t row32[8];
    // The no-blend alpha copy stores each pixel's own alpha as the fourth byte, even 0.
    const unsigned char alpha[2] = { 77, 0 };
    CCopyAlphaStrip16To32NoBlend::DoStrip(row32, source, alpha, 2);
    EXPECT_EQ(row32[2], 255);
    EXPECT_EQ(row32[3], 77);
    EXPECT_EQ(row32[7], 0);
    // The opaque copy writes the same colour bytes with 255 as the fourth byte.
    CCopyOpaqueStrip16To32::DoStrip(row32, source, 2);
    EXPECT_EQ(row32[3], 255);
    EXPECT_EQ(row32[7], 255);
}

// Every 5:6:5 value widens to the tables' bytes and an opaque alpha at every
// instruction-set level, over every run length to 40 at two alignments, and no
// byte past the run is touched.
// Opaque pixels take 255 as their fourth byte, soft ones their alpha byte; both
// over every value, and over short runs at two offsets with nothing outside touched.
TEST_F(StripFunctions, WideningTo32BitsGivesTheTablesBytesAtEveryLevel) {
    // The extra 64 entries let the short runs read past index 3 without running off the vector.
    std::vector<uint16_t> source(65536 + 64);
    std::vector<uint8_t> alpha(source.size());
    for (uint32_t i = 0; i < source.size(); ++i) {
        // 40503 is odd, so multiplying by it modulo 65536 is a one-to-one map over 16-bit values.
        source[i] = uint16_t(i * 40503u);                   // every value once in the first 65536
        alpha[i] = uint8_t(i * 7 + 3);
    }
    // Each channel is scaled to 0-255 with rounding to nearest; for example, blue 16 gives (16 *
    // 255 + 16) / 31 = 132.
    std::vector<uint32_t> expected(source.size());
    for (uint32_t i = 0; i < source.size(); ++i) {
        const uint32_t v = source[i];
        expected[i] = ((v & 31) * 255 + 16) / 31 | (((v >> 5 & 63) * 255 + 32) / 63) << 8 |
                      (((v >> 11) * 255 + 16) / 31) << 16;
    }
    // The alpha copy must carry its alpha byte into the top byte, and the opaque copy must put 255
    // there.
    auto want = [&](bool soft, uint32_t i) { return expected[i] | uint32_t(soft ? alpha[i] : 255) << 24; };
    auto widen = [&](bool soft, uint32_t* row, uint32_t from, unsigned count) {
        if (soft)
            CCopyAlphaStrip16To32NoBlend::DoStrip(row, source.data() + from, alpha.data() + from, count);
        else
            CCopyOpaqueStrip16To32::DoStrip(row, source.data() + from, count);
    };
    // The strip level is global, so the one in use before the test is saved and set back after the
    // loop.
    const EStripLevel saved = GetStripLevel();
    // Each level from the plain code up to the best this processor supports is set in turn and
    // must give the same bytes.
    for (int level = kStripPlain; level <= GetBestStripLevel(); ++level) {
        SetStripLevel(EStripLevel(level));
        for (bool soft : {false, true}) {
            std::vector<uint32_t> row(source.size());
            widen(soft, row.data(), 0, 65536);
            for (uint32_t i = 0; i < 65536; ++i)
                ASSERT_EQ(row[i], want(soft, i)) << "level " << level << " soft " << soft << " at " << i;
            // Offset 1 shifts the destination by one 32-bit word, and counts 0 to 40 cover short
            // runs and the leftovers after whole vector steps.
            for (unsigned offset = 0; offset < 2; ++offset)
                for (unsigned count = 0; count <= 40; ++count) {
                    // The sentinel value shows any write outside the run.
                    std::vector<uint32_t> short_(64, 0x12345678u);
                    widen(soft, short_.data() + offset, 3, count);
                    for (unsigned i = 0; i < 64; ++i) {
                        const bool inside = i >= offset && i < offset + count;
                        ASSERT_EQ(short_[i], inside ? want(soft, 3 + i - offset) : 0x12345678u)
                            << "level " << level << " soft " << soft << " offset " << offset << " count " << count
                            << " at " << i;
                    }
                }
        }
    }
    // Later tests use whatever level is set here.
    SetStripLevel(saved);
}

// The amplify strips raise each destination channel by an amount that grows with the source
// channel; a zero destination stays zero.
TEST_F(StripFunctions, AmplifyBrightensEachChannelBySource) {
    auto amplify = [](uint32_t d, uint32_t s) {
        uint16_t pixel = uint16_t(d);
        CFillOpaqueStripAmplify16To16::DoStrip(&pixel, s, 1);
        return uint32_t(pixel);
    };
    EXPECT_EQ(amplify(0x0000, 0xFFFF), 0x0000u);
    EXPECT_EQ(amplify(0xFFFF, 0x0000), 0xFFDFu);            // only the lowest green bit goes
    // With red 16 in the destination, source red 1 gives 17, 15 gives 24, and 31 gives the 5-bit
    // top of 31.
    EXPECT_EQ(amplify(16u << 11, 1u << 11) >> 11, 17u);
    EXPECT_EQ(amplify(16u << 11, 15u << 11) >> 11, 24u);
    EXPECT_EQ(amplify(16u << 11, 31u << 11) >> 11, 31u);
    // The red and the blue field are raised by the same rule: 16 with source 15 becomes 24 in
    // both.
    uint16_t row[2] = { 16u << 11, 16 };
    const uint16_t source[2] = { 15u << 11, 15 };
    CopyOpaqueStripFuncTableAmplify16To16[2](row, source, 2);
    EXPECT_EQ(row[0], 24u << 11);
    EXPECT_EQ(row[1], 24);
}

// The opaque shadow ignores the source colour: white under sources 0x1234 and 0x0001 both becomes
// 0x9CD3, which is red 19, green 38 and blue 19.
TEST_F(StripFunctions, ShadowDarkensTowardBlack) {
    uint16_t row[3] = { 0xFFFF, 0xFFFF, 0xFFFF };
    const uint16_t source[3] = { 0x1234, 0xFFFF, 0x0001 };
    CCopyOpaqueStripAsShadow16To16::DoStrip(row, source, 3);
    EXPECT_EQ(row[0], 0x9CD3);
    EXPECT_EQ(row[2], 0x9CD3);
    // The alpha fill at 255 equals a mix toward black with 99 as the mix value, while the
    // opacity-1.0 copy below uses 100.
    EXPECT_EQ(FillAlpha16(0xFFFF, 0x1234, 255, &CFillAlphaStripAsShadow16To16::DoStrip), Mix565(0xFFFF, 0, 99));
    uint16_t copied = 0xFFFF;
    const unsigned char full = 255;
    // With opacity 1.0 the alpha copy at full alpha darkens by the mix value 100.
    BlitAsShadowBlit.SetOpacity(1.0f);
    CCopyAlphaStripAsShadow16To16::DoStrip(&copied, source, &full, 1);
    EXPECT_EQ(copied, Mix565(0xFFFF, 0, 100));
    // After the call the current alpha-multiply table is entry 100; TearDown sets it back to entry
    // 255.
    EXPECT_EQ(BlitAsShadowBlit.GetOpacity(), 1.0f);
    EXPECT_EQ(CBlitType::pCurAlphaMullTable, CBlitType::pAlphaMullTable[100]);
}

// Onto 32-bit pixels each colour byte loses ceil(byte x strength / 256), the
// strength 100 for opaque pixels and alpha x 100 / 255 for soft ones; the
// fourth byte and the source colour play no part.
TEST_F(StripFunctions, ShadowOnto32BitsDarkensEachColourByteAndKeepsTheFourth) {
    // Five sources of different colours, all of which must give the same darkened bytes.
    const uint16_t source[5] = { 0x1234, 0xFFFF, 0x0000, 0x8000, 0x0001 };
    uint8_t row[5 * 4];
    for (int i = 0; i < 5; ++i) {
        // The fourth byte differs per pixel so that any write to it would show.
        const uint8_t pixel[4] = { 255, 128, 1, uint8_t(40 * i) };
        memcpy(row + 4 * i, pixel, 4);
    }
    CCopyOpaqueStripAsShadow16To32::DoStrip(row, source, 5);       // four a step and one more
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row[4 * i + 0], 155);                             // 255 - ceil(99.6)
        EXPECT_EQ(row[4 * i + 1], 78);                              // 128 - 50
        EXPECT_EQ(row[4 * i + 2], 0);                               // 1 - ceil(0.39)
        EXPECT_EQ(row[4 * i + 3], 40 * i);
    }
    struct Case { uint8_t alpha, expected; };
    // For example at alpha 128, 255 - ceil(255 * 50 / 256) = 255 - 50 = 205; at alpha 2 the
    // strength rounds to 0 and the byte stays 255.
    const Case cases[] = { {255, 155}, {128, 205}, {3, 254}, {2, 255} };   // strengths 100, 50, 1, 0
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alpha));
        // The copy is checked on its first byte and the fill on its third; the fourth byte 7 must
        // stay in both.
        uint8_t copied[4] = { 255, 255, 255, 7 }, filled[4] = { 255, 255, 255, 7 };
        CCopyAlphaStripAsShadow16To32::DoStrip(copied, source, &c.alpha, 1);
        CFillAlphaStripAsShadow16To32::DoStrip(filled, 0x1234, c.alpha, 1);
        EXPECT_EQ(copied[0], c.expected);
        EXPECT_EQ(filled[2], c.expected);
        EXPECT_EQ(copied[3], 7);
        EXPECT_EQ(filled[3], 7);
    }
}

// Straight-alpha over, against the general formula at every source alpha: over
// an opaque destination (its own quicker form), a half-covered one and an empty one.
TEST_F(StripFunctions, Over32MixesByStraightAlpha) {
    // A straightforward form of the blend for reference: the colour weights are the source alpha
    // times 255 and the destination alpha times the uncovered part.
    auto general = [](uint32_t d, uint32_t s) {
        const uint32_t sa = s >> 24, da = d >> 24;
        // An opaque source or an empty destination gives the source unchanged, so no division is
        // needed there.
        if (sa == 255 || da == 0)
            return s;
        if (sa == 0)
            return d;
        // sa is at least 1 here, so total is at least 255 and the division is safe.
        const uint32_t under = da * (255 - sa), total = sa * 255 + under;
        uint32_t out = (total / 255) << 24;
        for (int shift = 0; shift < 24; shift += 8)
            out |= ((((s >> shift) & 0xFF) * sa * 255 + ((d >> shift) & 0xFF) * under) / total) << shift;
        return out;
    };
    // 4 destination alphas, 256 source alphas and 3 colour patterns give 3072 compared blends, and
    // the destination colour stays fixed.
    for (uint32_t da : { 255u, 128u, 1u, 0u })
        for (uint32_t sa = 0; sa < 256; ++sa)
            for (uint32_t colours : { 0x00FF00u, 0x123456u, 0xFFFFFFu }) {
                const uint32_t d = da << 24 | 0x80C010u, s = sa << 24 | colours;
                ASSERT_EQ(Over32(d, s), general(d, s)) << "da " << da << " sa " << sa;
            }
    // Half white over black: under = 255 * 127 = 32385, total = 65025, alpha 65025 / 255 = 255,
    // and each colour is 255 * 128 * 255 / 65025 = 128.
    EXPECT_EQ(Over32(0xFF000000u, 0x80FFFFFFu), 0xFF808080u);      // half white over black
    EXPECT_EQ(Over32(0x00123456u, 0x40ABCDEFu), 0x40ABCDEFu);      // into an empty pixel as it stands
    EXPECT_EQ(Over32(0xFF123456u, 0x00ABCDEFu), 0xFF123456u);      // nothing of a clear pixel
}

// The run forms (four a step, and eight a step where the processor has AVX2)
// against Over32 pixel by pixel, over every length 0-70 at four alignments; most
// pixels below opaque (the quick forms), some not.
TEST_F(StripFunctions, OverRun32MatchesOver32PixelByPixel) {
    // The four offsets move the destination through every byte alignment, and lengths up to 70
    // cover whole vector steps and their leftovers.
    std::mt19937 random(32);
    for (unsigned offset = 0; offset < 4; ++offset)
        for (unsigned count = 0; count <= 70; ++count) {
            // Four pixels more than the run, so that the highest offset still fits.
            std::vector<uint8_t> whole(4 * (count + 4)), single;
            std::vector<uint32_t> source(count + 1);
            for (size_t i = 0; i < whole.size(); i += 4) {
                // Destination pixels are forced opaque unless random() % 8 is 0, so about one in
                // eight keeps a random alpha.
                const uint32_t pixel = uint32_t(random()) | (random() % 8 ? 0xFF000000u : 0u);
                memcpy(&whole[i], &pixel, 4);
            }
            for (uint32_t& pixel : source)
                pixel = uint32_t(random());
            single = whole;
            std::vector<uint8_t> wide = whole;
            OverRun32(whole.data() + 4 * offset, source.data(), count);
            // The AVX2 form runs only where the processor supports it; its result is handed to
            // OverRun32, and the copy must match the same per-pixel reference.
            if (GetBestStripLevel() >= kStripAVX2) {
                uint8_t* const d = wide.data() + 4 * offset;
                OverRun32(d, source.data(), count, OverRun32AVX2(d, source.data(), count));
            }
            // The reference goes pixel by pixel through Over32 with word loads and stores, so an
            // unaligned offset is no problem.
            for (unsigned i = 0; i < count; ++i) {
                uint8_t* d = single.data() + 4 * (offset + i);
                StoreWord32(d, Over32(LoadWord32(d), source[i]));
            }
            ASSERT_EQ(whole, single) << "count " << count << " offset " << offset;
            if (GetBestStripLevel() >= kStripAVX2) {
                ASSERT_EQ(wide, single) << "AVX2, count " << count << " offset " << offset;
            }
        }
}

// The white strips ignore colour and alpha, the alpha-only strips write only coverage, and the
// no-blend strips ignore alpha.
TEST_F(StripFunctions, WhiteAlphaOnlyAndNoBlendIgnoreWhatTheyShould) {
    uint16_t row[3] = { 1, 2, 3 };
    const unsigned char zero[3] = { 0, 0, 0 };
    // The alpha bytes are all zero, yet each of the three pixels becomes 0xFFFF.
    CopyAlphaWhite[3](row, row, zero, 3);
    EXPECT_EQ(row[0] + row[1] + row[2], 3 * 0xFFFF);
    row[1] = 5;
    FillAlphaWhite[1](row + 1, 0, 0, 1);
    EXPECT_EQ(row[1], 0xFFFF);

    // Fills the no-blend and alpha-only tables before their entries are called here.
    FillNoBlendStripTables();
    uint8_t plane[3] = { 0, 0, 0 };
    const unsigned char alpha[3] = { 10, 20, 30 };
    const uint16_t colours[3] = { 0x1111, 0x2222, 0x3333 };
    // The alpha-only strips write one coverage byte per pixel: 255 for an opaque copy, the alpha
    // byte for an alpha copy, and the given alpha for a fill.
    CopyOpaqueStripFuncTableAlphaOnly16To8[2](plane, colours, 2);
    EXPECT_EQ(plane[1], 255);
    CopyAlphaStripFuncTableAlphaOnly16To8[3](plane, colours, alpha, 3);
    EXPECT_EQ(plane[2], 30);
    FillAlphaStripFuncTableAlphaOnly16To8[1](plane, 0x1111, 44, 1);
    EXPECT_EQ(plane[0], 44);
    // At alpha 0 the no-blend strips still write the source colour or the fill colour outright.
    CopyAlphaStripFuncTableNoBlend16To16[3](row, colours, zero, 3);
    EXPECT_EQ(row[2], 0x3333);
    FillAlphaStripFuncTableNoBlend16To16[3](row, 0x4444, 0, 3);
    EXPECT_EQ(row[0], 0x4444);
}

// Each result is looked up at source * 256 + destination in the noise tables, so the expected byte
// shows exactly which index was read.
TEST_F(StripFunctions, LookupStripsIndexSourceRowAndDestinationColumn) {
    uint8_t row[2] = { 3, 200 };
    const uint8_t source[2] = { 7, 9 };
    // Sources 7 and 9 select the rows and the destination bytes 3 and 200 select the columns.
    CCopyOpaqueStripLookup64K8To8::DoStrip(row, source, 2);
    EXPECT_EQ(row[0], m_Lookup[7 * 256 + 3]);
    EXPECT_EQ(row[1], m_Lookup[9 * 256 + 200]);
    row[0] = 3;
    // The fill colour 9 plays no part, so the read is at column 3 of row 0.
    CFillOpaqueStripLookup64K8To8Mix60_40::DoStrip(row, 9, 1);    // the row offsets are all 0
    EXPECT_EQ(row[0], m_Lookup[3]);
    row[0] = 3;
    CCopyStrip8To8Mix40_60::DoStrip(row, source, 1);
    EXPECT_EQ(row[0], CBlitType::Alpha40_60.GetData()[7 * 256 + 3]);
    row[0] = 3;
    // This fill reads Alpha20_80 with the destination as the row and the fill colour as the
    // column, 3 * 256 + 7.
    CFillStrip8To8Mix80_20::DoStrip(row, 7, 1);
    EXPECT_EQ(row[0], CBlitType::Alpha20_80.GetData()[3 * 256 + 7]);
}

// With the steps at zero from SetUp, the increased-gamma alpha fill must equal the plain one over
// 200 random cases.
TEST_F(StripFunctions, IncreasedGammaStepsShiftTheSourceBeforeMixing) {
    std::mt19937 random(8);
    for (int i = 0; i < 200; ++i) {
        const uint32_t d = random() & 0xFFFF, s = random() & 0xFFFF;
        const unsigned char a = uint8_t(random());
        ASSERT_EQ(FillAlpha16(d, s, a, &CFillAlphaIncreasedGammaStrip16To16::DoStrip), FillAlpha16(d, s, a));
    }
    // The largest steps push every channel to its top: red and blue reach index 31 or more, green
    // 63 or more, and the tables clamp them to white.
    SetGammaSteps(31, 63);
    uint16_t row[2] = { 0, 0x1234 };
    const uint16_t source[2] = { 0x0000, 0x0841 };
    // Black and a dim source both come out 0xFFFF once the steps have been added.
    CCopyOpaqueIncreasedGammaStrip16To16::DoStrip(row, source, 2);
    EXPECT_EQ(row[0], 0xFFFF);
    EXPECT_EQ(row[1], 0xFFFF);
    // The source is raised to white first and then mixed at the weight that the current
    // alpha-multiply table, entry 128, gives for alpha 128.
    EXPECT_EQ(FillAlpha16(0x0000, 0x0000, 128, &CFillTranslucentAlphaIncreasedGammaStrip16To16::DoStrip),
              Mix565(0, 0xFFFF, CBlitType::pCurAlphaMullTable[128]));
}

} // namespace
