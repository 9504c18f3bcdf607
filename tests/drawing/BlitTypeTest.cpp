/*
 * Checks the base blit type that every blitter hangs from: the rectangle rule registered blitters
 * assert, the registry keyed by source and destination depth and compression, the per-object
 * lookup cache, and opacity in its float, 0–255 and six-level forms. It also checks the state
 * round trip and the class-wide tables and lookups that LoadAndSetGamePaletteFromBMP and
 * Set8To16BitLookups build. The file ends with the global list of seven named blit types. Tests
 * that build shared tables call LoadAndSetGamePaletteFromBMP first; the packing test also checks
 * the arithmetic used before those tables exist.
 */
#include "drawing/BlitType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "drawing/BlitTypes.h"
#include "foundation/FileBuf.h"
#include "tests/common/FakeSurface.h"

namespace {

// A derived type with nothing added, so each test gets a fresh blit type whose registry starts
// empty and whose cache is its own.
class CTestBlitType : public CBlitType {};

// Three distinct empty routines; their addresses are what FindBlitFunction hands back, so a test
// can tell which registration won.
void RoutineA(const CFrameInterface*, const CRect*, CFrameInterface*, const CRect*, const CBlitType*) {}
void RoutineB(const CFrameInterface*, const CRect*, CFrameInterface*, const CRect*, const CBlitType*) {}
void RoutineC(const CFrameInterface*, const CRect*, CFrameInterface*, const CRect*, const CBlitType*) {}

// The rectangles every blit function may rely on: ordered, inside their
// surfaces, and of one size unless the type stretches.
TEST(BlitType, ClippedRectanglesLieInsideBothSurfacesAndMatchInSize) {
    // A 10 by 6 source and a 20 by 8 destination, both with flags 0x40 and depth 16.
    CFakeSurface source(0x40, 16, 10, 6), destination(0x40, 16, 20, 8);
    // sameSize is the argument IsClippedBlit takes for whether the type needs equal sizes; clipped
    // is the expected answer.
    struct CCase { const char* name; CRect source; CRect destination; bool sameSize; bool clipped; };
    const CCase cases[] = {
        { "whole source at the destination's corner", CRect(0, 0, 10, 6), CRect(10, 2, 20, 8), true, true },
        { "empty rectangles", CRect(3, 3, 3, 3), CRect(0, 0, 0, 0), true, true },
        { "source past its right edge", CRect(1, 0, 11, 6), CRect(0, 0, 10, 6), true, false },
        { "destination past its bottom", CRect(0, 0, 10, 6), CRect(0, 3, 10, 9), true, false },
        { "negative corner", CRect(-1, 0, 9, 6), CRect(0, 0, 10, 6), true, false },
        { "reversed rectangle", CRect(5, 0, 4, 6), CRect(5, 0, 4, 6), true, false },
        { "sizes differ", CRect(0, 0, 10, 6), CRect(0, 0, 20, 8), true, false },
        { "sizes differ, stretching type", CRect(0, 0, 10, 6), CRect(0, 0, 20, 8), false, true },
    };
    // Empty rectangles pass, but a reversed one (left 5, right 4) fails. Unequal sizes pass only
    // when sameSize is false.
    for (const CCase& c : cases)
        EXPECT_EQ(IsClippedBlit(&source, &c.source, &destination, &c.destination, c.sameSize), c.clipped) << c.name;
}

#if defined(BRIX_SANITIZE)
// Built only under the sanitizing configuration, where a registered blitter asserts IsClippedBlit
// before drawing and the process dies with that message.
TEST(BlitTypeDeathTest, ARegisteredBlitterStopsOnAnUnclippedRectangle) {
    CFakeSurface source(0x40, 16, 10, 6), destination(0x40, 16, 20, 8);
    const CBlitFunction blit = BlitNormal.FindBlitFunction(16, 0, 16, 0);
    ASSERT_NE(blit, nullptr);
    // past runs from x 15 to 25 on a destination only 20 wide.
    const CRect inside(0, 0, 10, 6), past(15, 0, 25, 6);
    EXPECT_DEATH(blit(&source, &inside, &destination, &past, &BlitNormal), "assertion failed: IsClippedBlit");
}
#endif

// A registration is keyed by all four values: source depth, source compression, destination depth
// and destination compression.
TEST(BlitType, RegisteringTheSameKeysAgainReplacesTheRoutine) {
    CTestBlitType blitType;
    blitType.RegisterBlitFunction(16, 0, 16, 0, &RoutineA);
    blitType.RegisterBlitFunction(16, 4, 16, 0, &RoutineB);
    // The third call has the same four keys as the first, so it replaces RoutineA with RoutineC
    // and the count stays at 2.
    blitType.RegisterBlitFunction(16, 0, 16, 0, &RoutineC);
    EXPECT_EQ(blitType.GetNumBlitFunctions(), 2u);
    EXPECT_EQ(blitType.FindBlitFunction(16, 0, 16, 0), &RoutineC);
    EXPECT_EQ(blitType.FindBlitFunction(16, 4, 16, 0), &RoutineB);
    // A lookup differing in any one key finds nothing, even when the other three match a
    // registration.
    EXPECT_EQ(blitType.FindBlitFunction(16, 4, 32, 0), nullptr);
    EXPECT_EQ(blitType.FindBlitFunction(8, 0, 16, 0), nullptr);
}

// GetBlitFunction keeps the last flag pair and its answer, so only a change in depth or
// compression bits leads to a new registry search.
TEST(BlitType, TheCacheIgnoresFlagsOutsideDepthAndCompression) {
    CTestBlitType blitType;
    blitType.RegisterBlitFunction(16, 0, 16, 0, &RoutineA);
    blitType.RegisterBlitFunction(16, 4, 16, 0, &RoutineB);
    CFakeSurface source(0x40, 16), dest(0x40, 16);
    // Both surfaces' 0x40 flags packed into one 32-bit key, one per 16-bit half.
    EXPECT_EQ(blitType.GetSourceDestFrameFlags1616(&source, &dest), 0x00400040u);

    EXPECT_EQ(blitType.GetBlitFunction(&source, &dest), &RoutineA);
    // The fake surface counts reads of its depth; that count stands for how many times the
    // registry was searched.
    const int searches = source.m_DepthReads;
    EXPECT_GT(searches, 0);

    // Extra bits outside depth and compression leave the masked key unchanged, so the cached
    // RoutineA is returned and depth is not read.
    source.m_Flags = 0x40 | 0x200 | 0x400 | 0x4000 | 0x1;    // palette, colour-0 and borrowed bits
    dest.m_Flags = 0x40 | 0x1000;
    EXPECT_EQ(blitType.GetBlitFunction(&source, &dest), &RoutineA);
    EXPECT_EQ(source.m_DepthReads, searches);               // answered from the cache

    source.m_Flags = 0x40 | 0x4;                             // compression changed: searched again
    EXPECT_EQ(blitType.GetBlitFunction(&source, &dest), &RoutineB);
    EXPECT_EQ(source.m_DepthReads, searches + 1);

    dest.m_Flags = 0x80;                                     // destination depth changed
    dest.m_Depth = 24;
    // No routine is registered for 16 onto 24, yet the miss is still searched once and remembered.
    EXPECT_EQ(blitType.GetBlitFunction(&source, &dest), nullptr);
    EXPECT_EQ(source.m_DepthReads, searches + 2);
    EXPECT_EQ(blitType.GetBlitFunction(&source, &dest), nullptr);   // the null answer is cached too
    EXPECT_EQ(source.m_DepthReads, searches + 2);

    // One cache per blit type object, shared by every pair of surfaces of one kind.
    CFakeSurface otherSource(0x40 | 0x4 | 0x200, 16), otherDest(0x80 | 0x4000, 24);
    // Different surface objects whose masked flags equal the last key hit the same cache, so their
    // depth is never read.
    EXPECT_EQ(blitType.GetBlitFunction(&otherSource, &otherDest), nullptr);
    EXPECT_EQ(otherSource.m_DepthReads, 0);
}

// level255 is opacity × 255 rounded, e.g. 0.25 gives 63.75 and then 64; level6 is 5 − ((level255 ×
// 6) >> 8), so 64 gives 5 − 1 = 4. Values outside 0..1 are clamped, infinity goes to 1 and NaN to
// 0.
TEST(BlitType, OpacityIsKeptInItsThreeFormsAndClamped) {
    struct Case { float value; float opacity; uint32_t level255; uint32_t level6; };
    const Case cases[] = {
        { 1.0f, 1.0f, 255, 0 },
        { 0.0f, 0.0f, 0, 5 },
        { 0.5f, 0.5f, 128, 2 },                     // 127.5 rounds up
        { 0.25f, 0.25f, 64, 4 },
        { 1.5f, 1.0f, 255, 0 },
        { -0.25f, 0.0f, 0, 5 },
        { std::numeric_limits<float>::infinity(), 1.0f, 255, 0 },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f, 0, 5 },
    };
    CTestBlitType blitType;
    // A new blit type starts fully opaque: 1.0, 255 and six-level 0.
    EXPECT_EQ(blitType.GetOpacity(), 1.0f);
    EXPECT_EQ(blitType.GetOpacity255(), 255u);
    EXPECT_EQ(blitType.GetOpacity6Level(), 0u);
    for (const Case& c : cases) {
        blitType.SetOpacity(c.value);
        EXPECT_EQ(blitType.GetOpacity(), c.opacity) << c.value;
        EXPECT_EQ(blitType.GetOpacity255(), c.level255) << c.value;
        EXPECT_EQ(blitType.GetOpacity6Level(), c.level6) << c.value;
    }
}

// WriteState writes the opacity as a float, so a raw float appended after it reads back as a
// second state.
TEST(BlitType, StateIsTheOpacityAndReadingItBackClampsIt) {
    CTestBlitType a, b;
    a.SetOpacity(0.75f);
    CMemFileBuf buffer;
    a.WriteState(&buffer);
    const float tooMuch = 3.0f;
    // 3.0 is out of range, so the second ReadState must clamp it to 1.0.
    buffer.Write(&tooMuch, sizeof(tooMuch));
    buffer.SeekAbsolute(0);
    b.ReadState(&buffer);
    EXPECT_EQ(b.GetOpacity(), 0.75f);
    // 0.75 × 255 = 191.25, which rounds to 191.
    EXPECT_EQ(b.GetOpacity255(), 191u);
    b.ReadState(&buffer);
    EXPECT_EQ(b.GetOpacity(), 1.0f);
    // The remap palette is the blit type's own, embedded in it: each blit type
    // answers its own, empty until a derived type fills it.
    const char* object = reinterpret_cast<const char*>(&b);
    // The remap palette's bytes lie inside the object itself, so two blit types never share one.
    const char* palette = reinterpret_cast<const char*>(b.GetRemapPalette());
    ASSERT_NE(b.GetRemapPalette(), nullptr);
    EXPECT_GE(palette, object);
    EXPECT_LE(palette + sizeof(CPalette), object + sizeof(b));
    EXPECT_NE(a.GetRemapPalette(), b.GetRemapPalette());
    EXPECT_FALSE(b.GetRemapPalette()->HasData());
}

// Opacity 255 maps to level 0 and 0 to level 5. At 128, (128 × 6) >> 8 = 3, which gives level 2.
TEST(BlitType, SharedTablesAreBuiltOnceAtStartUp) {
    EXPECT_EQ(CBlitType::pOpacityLookup256LevelTo6Level[255], 0u);
    EXPECT_EQ(CBlitType::pOpacityLookup256LevelTo6Level[0], 5u);
    EXPECT_EQ(CBlitType::pOpacityLookup256LevelTo6Level[128], 2u);
    for (uint32_t i = 0; i < 256; ++i)
        EXPECT_EQ(CBlitType::pOpacityLookup256LevelTo6Level[i], 5 - ((i * 6) >> 8));

    // Null arguments still make the call build the shared tables, and it returns 0.
    EXPECT_EQ(CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr), 0);
    for (uint32_t i = 0; i < 256; ++i) {
        // Each table entry is i scaled to 31 or 63 and rounded to the nearest value; e.g. i = 128
        // gives 128 × 31 / 255 = 15.56, so 16. The shifted tables hold the same value moved to its
        // bit place in a packed colour.
        const uint32_t five = uint32_t(std::lround(i * 31.0 / 255.0));
        const uint32_t six = uint32_t(std::lround(i * 63.0 / 255.0));
        EXPECT_EQ(CBlitType::RoundingTable8To5Bit[i], five) << i;
        EXPECT_EQ(CBlitType::RoundingTable8To5BitShift5[i], five << 5);
        EXPECT_EQ(CBlitType::RoundingTable8To5BitShift10[i], five << 10);
        EXPECT_EQ(CBlitType::RoundingTable8To5BitShift11[i], five << 11);
        EXPECT_EQ(CBlitType::RoundingTable8To6BitShift5[i], six << 5) << i;
    }
    // The alpha table holds the floored product a × b / 255, so 255 acts as 1.
    for (uint32_t a = 0; a < 256; a += 15)
        for (uint32_t b = 0; b < 256; b += 5)
            EXPECT_EQ(CBlitType::pAlphaMullTable[a][b], a * b / 255);
    EXPECT_EQ(CBlitType::pAlphaMullTable[255][255], 255u);
    EXPECT_EQ(CBlitType::pAlphaMullTable[128][255], 128u);
}

TEST(BlitType, ColoursPackToFifteenAndSixteenBitsWithAndWithoutTables) {
    // Each test runs in its own process, so the tables are unbuilt here first.
    const bool built = CBlitType::RoundingTable8To5Bit[128] != 0;
    if (!built) {
        EXPECT_EQ(CBlitType::RGBTo16Bit(255, 255, 255), 0xFFFFu);
        EXPECT_EQ(CBlitType::RGBTo16Bit(8, 8, 8), 0x0841u);
        // Before the tables exist, each channel adds half a step and then shifts, so 4, 2, 4 packs
        // to 1, 1, 1.
        EXPECT_EQ(CBlitType::RGBTo16Bit(4, 2, 4), 0x0821u);    // (4 + 4) >> 3 = 1, (2 + 2) >> 2 = 1
        EXPECT_EQ(CBlitType::RGBTo15Bit(255, 255, 255), 0x7FFFu);
    }
    CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr);
    EXPECT_EQ(CBlitType::RGBTo16Bit(255, 255, 255), 0xFFFFu);
    EXPECT_EQ(CBlitType::RGBTo16Bit(8, 8, 8), 0x0841u);
    // With the tables, 4 × 31 / 255 = 0.49 and 2 × 63 / 255 = 0.49 both round to 0. For 8, 8, 8
    // both paths give 1, 2, 1.
    EXPECT_EQ(CBlitType::RGBTo16Bit(4, 2, 4), 0u);              // rounded to the nearest step
    EXPECT_EQ(CBlitType::RGBTo16Bit(255, 0, 0), 0xF800u);
    EXPECT_EQ(CBlitType::RGBTo15Bit(255, 255, 255), 0x7FFFu);
    EXPECT_EQ(CBlitType::RGBTo15Bit(0, 255, 0), 0x03E0u);
}

TEST(BlitType, EightBitLookupsKeepIndex0TransparentAndBlackDrawable) {
    CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr);
    CPalette palette;
    palette.Allocate(kPaletteRGB);
    // Index 0 is set to white to show it still maps to 0, the transparent value, whatever its
    // colour.
    palette.SetColorIndex(0, 255, 255, 255);
    palette.SetColorIndex(5, 0, 0, 0);
    palette.SetColorIndex(6, 255, 0, 0);
    CBlitType::Set8To16BitLookups(&palette);
    EXPECT_EQ(CBlitType::p16BitGamePaletteLookup[0], 0u);
    EXPECT_EQ(CBlitType::p15BitGamePaletteLookup[0], 0u);
    // Black at index 5 becomes 1 rather than 0, so it still draws and is not treated as
    // transparent.
    EXPECT_EQ(CBlitType::p16BitGamePaletteLookup[5], 1u);
    EXPECT_EQ(CBlitType::p15BitGamePaletteLookup[5], 1u);
    EXPECT_EQ(CBlitType::p16BitGamePaletteLookup[6], 0xF800u);
    EXPECT_EQ(CBlitType::p15BitGamePaletteLookup[6], 0x7C00u);

    // SetGamePalette copies into the global GamePalette, and GetGamePalette returns that global,
    // not the argument.
    CBlitType::SetGamePalette(&palette, 0, nullptr);
    EXPECT_FALSE(*CBlitType::GetGamePalette() != palette);
    EXPECT_EQ(CBlitType::GetGamePalette(), &GamePalette);
    // Leaves the global game palette unallocated again.
    CBlitType::GetGamePalette()->Allocate(kPaletteNone);
}

TEST(BlitType, FastByteFillSetsTheLowByte) {
    unsigned char bytes[6] = { 1, 1, 1, 1, 1, 1 };
    // Only the low byte of the 32-bit value, 0xA7, is written, to exactly 4 bytes; the bytes on
    // either side keep 1.
    CBlitType::FastByteFill(bytes + 1, 0x1A7, 4);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0xA7);
    EXPECT_EQ(bytes[4], 0xA7);
    EXPECT_EQ(bytes[5], 1);
}

// The list is a single global instance filled at start-up in this order, and indices follow that
// order.
TEST(BlitTypeList, TheSevenNamesKeepTheirOrderAndAreFoundIgnoringCase) {
    CBlitTypeList* list = CBlitTypeList::Instance();
    ASSERT_EQ(list->GetNumItems(), 7u);
    struct Case { const char* name; CBlitType* blitType; };
    const Case cases[] = {
        { "Normal Scale", &BlitNormalScale },
        { "Normal", &BlitNormal },
        { "Blend Black Bias", &BlackBiasBlit },
        { "Blend Test Light", &BlendTestLightBlit },
        { "Blit As Shadow", &BlitAsShadowBlit },
        { "Blend Amplify Light", &BlendAmplifyLightBlit },
        { "Transparent Mask", &BlitTrans },
    };
    for (uint32_t i = 0; i < 7; ++i) {
        EXPECT_STREQ(list->GetString(i), cases[i].name);
        EXPECT_EQ(list->GetBlitType(i), cases[i].blitType) << cases[i].name;
        // Find takes a case-blind name and returns its index, or −1 when no name matches.
        EXPECT_EQ(list->Find(cases[i].name), int(i));
    }
    EXPECT_EQ(list->Find("transparent mask"), 6);
    EXPECT_EQ(list->Find("NORMAL"), 1);
    EXPECT_EQ(list->Find("Normal Filter Scale"), -1);
    // Registering again finds each name already listed, so the count stays at seven.
    RegisterAllBlitters();                          // a second start-up adds nothing
    EXPECT_EQ(list->GetNumItems(), 7u);
}

TEST(BlitTypeList, OnlyTheScalingTypeTakesRectanglesOfDifferentSizes) {
    // Of the three types checked, only the scaling type accepts a source and destination of
    // different sizes.
    EXPECT_FALSE(BlitNormalScale.DebugRequiresSameSizeSourceAndDest());
    EXPECT_TRUE(BlitNormal.DebugRequiresSameSizeSourceAndDest());
    EXPECT_TRUE(BlitTrans.DebugRequiresSameSizeSourceAndDest());
    EXPECT_EQ(BlitNormal.GetOpacity(), 1.0f);
}

} // namespace
