/*
 * Checks which blitter each global blit type registers, the effect of gamma correction, and tiling
 * through a frame's blit. Each type's table of expected depth and compression pairs is compared
 * with FindBlitFunction over every source and destination choice of four depths and four
 * compressions. Other tests compare function addresses to show which types reuse BlitNormal's
 * blitter. Gamma tests check the clamped setting, the shared step globals and
 * g_BlitTransColorBlend, then draw rows through the registered blitters and compare each channel
 * with a clamped-step formula. Gamma settings persist in global state, so each drawing test sets
 * its amount right before drawing.
 */
#include "drawing/BlitTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "drawing/PixelStrips.h"
#include "drawing/StripFunctions.h"
#include "drawing/UncompressedBlitters.h"
#include "images/Color.h"
#include "images/Frame.h"

namespace {

// Compression values used as the second and fourth key of a registration.
const uint32_t P = 0;                                   // plain pixels
const uint32_t R5 = kFrameRLE5Level;                    // run-length, five alpha levels
const uint32_t RA = kFrameRLEAlpha;                     // run-length, 8-bit alpha

// One registration key: source depth and compression, then destination depth and compression.
struct CPair { uint32_t sourceDepth, sourceCompression, destinationDepth, destinationCompression; };
// A type's name for trace output, the instance, and every pair it must find.
struct CRegistrations { const char* name; const CBlitType* blitType; std::vector<CPair> pairs; };

// What each blit type offers: every listed pair is found and no other.
const std::vector<CRegistrations>& RegisteredTypes() {
    // Built once on first call. Pair order does not matter because Listed scans the whole list.
    static const std::vector<CRegistrations> types = {
        { "BlitNormal", &BlitNormal,
          { {8, P, 8, P}, {8, P, 16, P}, {8, P, 24, P}, {8, P, 32, P}, {16, P, 8, P}, {16, P, 16, P},
            {16, P, 24, P}, {16, P, 32, P}, {24, P, 8, P}, {24, P, 16, P}, {24, P, 24, P}, {24, P, 32, P},
            {32, P, 16, P}, {32, P, 24, P}, {32, P, 32, P}, {8, R5, 8, P}, {8, R5, 16, P}, {16, RA, 16, P},
            {16, RA, 24, P}, {16, RA, 32, P} } },
        { "BlitTrans", &BlitTrans,
          { {8, P, 8, P}, {8, P, 16, P}, {8, P, 24, P}, {8, P, 32, P}, {16, P, 16, P}, {16, P, 24, P},
            {16, P, 32, P}, {24, P, 24, P}, {24, P, 32, P}, {32, P, 24, P}, {32, P, 32, P}, {32, P, 16, P},
            {8, R5, 8, P}, {8, R5, 16, P}, {16, RA, 16, P}, {16, RA, 32, P}, {24, RA, 24, P}, {24, RA, 32, P} } },
        { "BlitNormalTo555", &BlitNormalTo555,
          { {8, P, 16, P}, {16, P, 16, P}, {16, RA, 16, P}, {24, P, 16, P}, {32, P, 16, P} } },
        { "BlitNormalWithIncreasedGammaCorrection", &BlitNormalWithIncreasedGammaCorrection,
          { {8, P, 16, P}, {16, P, 16, P}, {24, P, 16, P}, {24, P, 24, P}, {24, P, 32, P}, {32, P, 16, P},
            {32, P, 24, P}, {32, P, 32, P}, {16, RA, 16, P} } },
        { "BlitNormalWithDecreasedGammaCorrection", &BlitNormalWithDecreasedGammaCorrection,
          { {8, P, 16, P}, {16, P, 16, P}, {24, P, 16, P}, {24, P, 24, P}, {24, P, 32, P}, {32, P, 16, P},
            {32, P, 24, P}, {32, P, 32, P} } },
        { "BlitNormalWithIncreasedGammaCorrectionTo555", &BlitNormalWithIncreasedGammaCorrectionTo555,
          { {8, P, 16, P}, {16, P, 16, P}, {24, P, 16, P}, {32, P, 16, P} } },
        { "BlitNormalWithDecreasedGammaCorrectionTo555", &BlitNormalWithDecreasedGammaCorrectionTo555,
          { {8, P, 16, P}, {16, P, 16, P}, {24, P, 16, P}, {32, P, 16, P} } },
        { "BlackBiasBlit", &BlackBiasBlit,
          { {8, P, 8, P}, {16, P, 16, P}, {32, P, 16, P}, {24, P, 24, P}, {32, P, 24, P}, {32, P, 32, P},
            {8, R5, 8, P}, {16, RA, 16, P}, {24, RA, 24, P} } },
        { "BlendTestLightBlit", &BlendTestLightBlit,
          { {8, P, 8, P}, {16, P, 16, P}, {32, P, 16, P}, {24, P, 24, P}, {32, P, 24, P}, {32, P, 32, P},
            {8, R5, 8, P}, {16, RA, 16, P}, {24, RA, 24, P} } },
        { "BlendAmplifyLightBlit", &BlendAmplifyLightBlit,
          { {8, P, 8, P}, {16, P, 16, P}, {24, P, 24, P}, {32, P, 24, P}, {32, P, 32, P}, {32, P, 16, P},
            {8, R5, 8, P}, {16, RA, 16, P}, {24, RA, 24, P} } },
        { "BlitAsShadowBlit", &BlitAsShadowBlit, { {16, RA, 16, P}, {16, RA, 32, P} } },
    };
    return types;
}

// The scaling and tiling types, whose blitters are registered separately.
const std::vector<CRegistrations>& ScalingAndTilingTypes() {
    // Uses the same pair rules as the table above; BlitNormalWrap's last pair has run-length alpha
    // compression on the destination.
    static const std::vector<CRegistrations> types = {
        { "BlitNormalScale", &BlitNormalScale,
          { {8, P, 8, P}, {8, P, 16, P}, {16, P, 16, P}, {24, P, 24, P}, {24, P, 32, P} } },
        { "BlitFilterScale", &BlitFilterScale, { {8, P, 8, P}, {16, P, 16, P}, {24, P, 24, P}, {32, P, 24, P} } },
        { "BlitNormalWrapSlow", &BlitNormalWrapSlow,
          { {8, P, 8, P}, {16, P, 16, P}, {24, P, 24, P}, {32, P, 32, P}, {24, P, 32, P}, {8, RA, 8, P},
            {16, RA, 16, P}, {24, RA, 24, P}, {24, RA, 32, P}, {8, P, 16, P}, {8, P, 24, P}, {8, P, 32, P},
            {16, P, 24, P}, {16, P, 32, P}, {24, P, 16, P}, {32, P, 16, P}, {32, P, 24, P}, {16, RA, 24, P},
            {16, RA, 32, P} } },
        { "BlitNormalWrap", &BlitNormalWrap,
          { {8, P, 8, P}, {16, P, 16, P}, {24, P, 24, P}, {32, P, 32, P}, {24, P, 32, P}, {16, P, 16, RA} } },
        { "BlitNormalWrapX", &BlitNormalWrapX, { {8, P, 8, P}, {16, P, 16, P}, {24, P, 24, P}, {24, P, 32, P} } },
        { "BlitNormalWrapY", &BlitNormalWrapY,
          { {8, P, 8, P}, {16, P, 16, P}, {24, P, 24, P}, {32, P, 32, P}, {24, P, 32, P} } },
    };
    return types;
}

// Linear scan; true when all four keys match one listed pair.
bool Listed(const std::vector<CPair>& pairs, uint32_t sd, uint32_t sc, uint32_t dd, uint32_t dc) {
    for (const CPair& p : pairs)
        if (p.sourceDepth == sd && p.sourceCompression == sc && p.destinationDepth == dd &&
            p.destinationCompression == dc)
            return true;
    return false;
}

void CheckRegistrations(const CRegistrations& type) {
    SCOPED_TRACE(type.name);
    // The equal count together with the full sweep below shows there are no extra or duplicate
    // registrations.
    EXPECT_EQ(type.blitType->GetNumBlitFunctions(), type.pairs.size());
    const uint32_t depths[] = { 8, 16, 24, 32 };
    // kFrameRLEMask appears in no table, so every type must refuse it on both sides.
    const uint32_t compressions[] = { P, R5, RA, kFrameRLEMask };
    // 4 × 4 × 4 × 4 = 256 lookups per type, each expected to succeed exactly when the pair is
    // listed.
    for (uint32_t sd : depths)
        for (uint32_t sc : compressions)
            for (uint32_t dd : depths)
                for (uint32_t dc : compressions) {
                    const bool listed = Listed(type.pairs, sd, sc, dd, dc);
                    EXPECT_EQ(type.blitType->FindBlitFunction(sd, sc, dd, dc) != nullptr, listed)
                        << sd << "/" << sc << " onto " << dd << "/" << dc;
                }
}

TEST(BlitTypes, EachTypeFindsExactlyTheDepthAndCompressionPairsItLists) {
    for (const CRegistrations& type : RegisteredTypes())
        CheckRegistrations(type);
    // Freshly constructed local instances already find their one pair, so these two types register
    // in their constructors.
    CBlitTransBlendMultColor mult;
    CBlitTransBlendAddColor add;
    CheckRegistrations({ "CBlitTransBlendMultColor", &mult, { {32, P, 32, P} } });
    CheckRegistrations({ "CBlitTransBlendAddColor", &add, { {32, P, 32, P} } });
    // Both register 32 onto 32 plain, but with different routines.
    EXPECT_NE(mult.FindBlitFunction(32, P, 32, P), add.FindBlitFunction(32, P, 32, P));
}

TEST(BlitTypes, ScalingAndTilingTypesFindExactlyTheirPairs) {
    for (const CRegistrations& type : ScalingAndTilingTypes())
        CheckRegistrations(type);
}

// Rows the other types share with BlitNormal use its very blitter; rows that
// differ must not.
TEST(BlitTypes, SharedRowsUseTheSameBlitterAndOwnRowsTheirOwn) {
    // sameAsNormal says whether the type's blitter for this pair is BlitNormal's own routine,
    // compared by address.
    struct Case { const CBlitType* blitType; CPair pair; bool sameAsNormal; };
    const Case cases[] = {
        { &BlitTrans, {8, R5, 8, P}, true },
        { &BlitTrans, {8, R5, 16, P}, true },
        { &BlitTrans, {16, RA, 16, P}, true },
        { &BlitTrans, {16, RA, 32, P}, true },
        { &BlitTrans, {16, P, 32, P}, true },
        { &BlitTrans, {8, P, 16, P}, false },
        { &BlackBiasBlit, {16, P, 16, P}, true },
        { &BlackBiasBlit, {24, P, 24, P}, true },
        { &BlackBiasBlit, {32, P, 32, P}, true },
        { &BlackBiasBlit, {16, RA, 16, P}, true },
        { &BlackBiasBlit, {8, R5, 8, P}, false },
        { &BlendAmplifyLightBlit, {16, RA, 16, P}, false },
        { &BlendAmplifyLightBlit, {8, R5, 8, P}, false },
        { &BlitAsShadowBlit, {16, RA, 16, P}, false },
        { &BlitAsShadowBlit, {16, RA, 32, P}, false },
        { &BlitNormalTo555, {16, RA, 16, P}, false },
        { &BlitNormalWithIncreasedGammaCorrection, {16, RA, 16, P}, false },
        { &BlitNormalWithIncreasedGammaCorrection, {8, P, 16, P}, true },
        { &BlitNormalWithIncreasedGammaCorrection, {24, P, 16, P}, true },
        { &BlitNormalWithDecreasedGammaCorrection, {24, P, 16, P}, false },
    };
    for (const Case& c : cases) {
        const CPair& p = c.pair;
        SCOPED_TRACE(testing::Message() << p.sourceDepth << "/" << p.sourceCompression << " onto "
                                        << p.destinationDepth);
        // Destination compression is always plain here, so each pair reads as source depth and
        // compression onto destination depth.
        const CBlitFunction own =
            c.blitType->FindBlitFunction(p.sourceDepth, p.sourceCompression, p.destinationDepth, 0);
        const CBlitFunction normal = BlitNormal.FindBlitFunction(p.sourceDepth, p.sourceCompression,
                                                                 p.destinationDepth, 0);
        // Each listed pair must exist before the addresses are compared, or a missing blitter
        // would read as equal to a missing one.
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own == normal, c.sameAsNormal);
    }
    // Sharing also crosses types: the black-bias and test-light types use one 8-bit run-length
    // blitter, and black bias reuses BlitTrans's 24-bit alpha one.
    EXPECT_EQ(BlackBiasBlit.FindBlitFunction(8, R5, 8, P), BlendTestLightBlit.FindBlitFunction(8, R5, 8, P));
    EXPECT_EQ(BlackBiasBlit.FindBlitFunction(24, RA, 24, P), BlitTrans.FindBlitFunction(24, RA, 24, P));
}

// ---- Gamma correction -----------------------------------------------------------

Pixel32 SharedColour() { return g_BlitTransColorBlend; }

// The amount is clamped to 0..255. The 5-bit and 6-bit steps are that value shifted right by 3 and
// 2, e.g. 40 gives 5 and 10. The increasing types set the shared colour's channels to the amount
// and the decreasing types to 255 minus it, with alpha 255.
TEST(BlitTypes, GammaCorrectionIsClampedAndSetsItsFamilysStepsAndColour) {
    struct Case { int32_t amount; int32_t stored; };
    const Case cases[] = { {300, 255}, {-5, 0}, {40, 40}, {255, 255}, {0, 0}, {7, 7} };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // up and down are the channel values each family should leave in the one shared colour; it
        // is read back after every set because the next type overwrites it.
        const uint32_t up = uint32_t(c.stored), down = 255u - uint32_t(c.stored);

        BlitNormalWithIncreasedGammaCorrection.SetGammaCorrection(c.amount);
        EXPECT_EQ(BlitNormalWithIncreasedGammaCorrection.GetGammaCorrection(), c.stored);
        EXPECT_EQ(BNWIGC_GammaCorrection5BitAdd, c.stored >> 3);
        EXPECT_EQ(BNWIGC_GammaCorrection6BitAdd, c.stored >> 2);
        Pixel32 k = SharedColour();
        EXPECT_EQ(k.red, up); EXPECT_EQ(k.green, up); EXPECT_EQ(k.blue, up); EXPECT_EQ(k.alpha, 255);

        BlitNormalWithDecreasedGammaCorrection.SetGammaCorrection(c.amount);
        EXPECT_EQ(BlitNormalWithDecreasedGammaCorrection.GetGammaCorrection(), c.stored);
        EXPECT_EQ(CGammaTables::DecreasedStep5Bit565, c.stored >> 3);
        EXPECT_EQ(CGammaTables::DecreasedStep6Bit565, c.stored >> 2);
        k = SharedColour();
        EXPECT_EQ(k.red, down); EXPECT_EQ(k.green, down); EXPECT_EQ(k.blue, down); EXPECT_EQ(k.alpha, 255);

        BlitNormalWithIncreasedGammaCorrectionTo555.SetGammaCorrection(c.amount);
        EXPECT_EQ(BlitNormalWithIncreasedGammaCorrectionTo555.GetGammaCorrection(), c.stored);
        EXPECT_EQ(CGammaTables::IncreasedStep5Bit555, c.stored >> 3);
        EXPECT_EQ(SharedColour().green, up);

        BlitNormalWithDecreasedGammaCorrectionTo555.SetGammaCorrection(c.amount);
        EXPECT_EQ(BlitNormalWithDecreasedGammaCorrectionTo555.GetGammaCorrection(), c.stored);
        EXPECT_EQ(CGammaTables::DecreasedStep5Bit555, c.stored >> 3);
        EXPECT_EQ(SharedColour().red, down);
    }
    // The decreasing colour at 40, as the fixed-colour strips read it.
    BlitNormalWithDecreasedGammaCorrection.SetGammaCorrection(40);
    const Pixel32 k = SharedColour();
    EXPECT_EQ(k.blue, 215); EXPECT_EQ(k.green, 215); EXPECT_EQ(k.red, 215); EXPECT_EQ(k.alpha, 255);
}

// One plain row drawn through a gamma type's registered blitter.
template <class S, class D>
std::vector<D> DrawRow(const CBlitType* blitType, uint32_t sourceDepth, uint32_t destinationDepth,
                       const std::vector<S>& pixels) {
    // A one-pixel-high row, so the rectangle covers all of it and the blit must pass
    // IsClippedBlit.
    const uint32_t n = uint32_t(pixels.size());
    CFrame source, destination;
    source.Initialize(n, 1, sourceDepth);
    destination.Initialize(n, 1, destinationDepth);
    memcpy(source.GetBuffer(), pixels.data(), n * sizeof(S));
    // 0x5A fill makes any pixel the blitter skips stand out against the expected values.
    memset(destination.GetBuffer(), 0x5A, n * sizeof(D));
    const CRect rect(0, 0, int32_t(n), 1);
    // Looks up the plain-to-plain blitter and calls it directly, skipping the blit type's cache.
    const CBlitFunction blit = blitType->FindBlitFunction(sourceDepth, 0, destinationDepth, 0);
    std::vector<D> out(n);
    // On a missing blitter the test is failed and a zeroed row returned, so the caller's
    // comparisons fail too instead of reading past the end.
    if (!blit) {
        ADD_FAILURE() << "no blitter";
        return out;
    }
    blit(&source, &rect, &destination, &rect, blitType);
    memcpy(out.data(), destination.GetBuffer(), n * sizeof(D));
    return out;
}

// Adds delta and clamps into 0..top; e.g. Step(30, 5, 31) is 31 and Step(2, −5, 31) is 0.
uint32_t Step(uint32_t c, int32_t delta, uint32_t top) {
    const int32_t v = int32_t(c) + delta;
    return v < 0 ? 0u : (v > int32_t(top) ? top : uint32_t(v));
}

TEST(BlitTypes, FiveFiveFiveGammaTypesRaiseAndLowerEachChannelBy5BitSteps) {
    std::vector<uint16_t> row;
    for (uint32_t i = 0; i < 40; ++i)
        row.push_back(uint16_t(i * 1637u + (i & 1) * 0xF81Fu));    // 5:6:5 values over the whole range
    for (int32_t amount : { 8, 77, 200, 255 }) {
        SCOPED_TRACE(amount);
        // The step is the amount shifted right by 3: 8 gives 1, 77 gives 9, 255 gives 31, and 31
        // saturates every channel.
        const int32_t step = amount >> 3;
        BlitNormalWithIncreasedGammaCorrectionTo555.SetGammaCorrection(amount);
        const std::vector<uint16_t> raised = DrawRow<uint16_t, uint16_t>(&BlitNormalWithIncreasedGammaCorrectionTo555,
                                                                         16, 16, row);
        BlitNormalWithDecreasedGammaCorrectionTo555.SetGammaCorrection(amount);
        const std::vector<uint16_t> lowered = DrawRow<uint16_t, uint16_t>(&BlitNormalWithDecreasedGammaCorrectionTo555,
                                                                          16, 16, row);
        for (size_t i = 0; i < row.size(); ++i) {
            // The source's 6-bit green loses its lowest bit on the way to 5:5:5.
            const uint32_t r = row[i] >> 11, g = (row[i] >> 6) & 31, b = row[i] & 31;
            EXPECT_EQ(raised[i], (Step(r, step, 31) << 10) | (Step(g, step, 31) << 5) | Step(b, step, 31)) << i;
            EXPECT_EQ(lowered[i], (Step(r, -step, 31) << 10) | (Step(g, -step, 31) << 5) | Step(b, -step, 31)) << i;
        }
    }
}

// From 24-bit to 32-bit, raising adds the amount and clamps at 255, while lowering scales by 255 −
// amount, here 191, then shifts right 8; e.g. 200 × 191 >> 8 = 149.
TEST(BlitTypes, TwentyFourBitSourcesOnThirtyTwoBitsAreBrightenedAndDarkenedByTheCorrection) {
    std::vector<Pixel24> row;
    for (uint32_t i = 0; i < 24; ++i)
        row.push_back(Pixel24{ uint8_t(i * 11), uint8_t(250 - i * 7), uint8_t(i * 5 + 100) });
    BlitNormalWithIncreasedGammaCorrection.SetGammaCorrection(64);
    const std::vector<Pixel32> raised = DrawRow<Pixel24, Pixel32>(&BlitNormalWithIncreasedGammaCorrection, 24, 32, row);
    BlitNormalWithDecreasedGammaCorrection.SetGammaCorrection(64);
    const std::vector<Pixel32> lowered = DrawRow<Pixel24, Pixel32>(&BlitNormalWithDecreasedGammaCorrection, 24, 32, row);
    for (size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(i);
        // Channels are named, not taken by offset, so field order in the pixel types does not
        // matter.
        const uint8_t in[3] = { row[i].blue, row[i].green, row[i].red };
        const uint8_t up[3] = { raised[i].blue, raised[i].green, raised[i].red };
        const uint8_t down[3] = { lowered[i].blue, lowered[i].green, lowered[i].red };
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(up[k], Step(in[k], 64, 255));
            EXPECT_EQ(down[k], (uint32_t(in[k]) * 191u) >> 8);
        }
        // The 24-bit source has no alpha, and the blitter writes 0 there.
        EXPECT_EQ(raised[i].alpha, 0);
        EXPECT_EQ(lowered[i].alpha, 0);
    }
}

// A tiled background names a source rectangle larger than its 4 x 4 tile; the
// frame's blit must hand it over whole so the tile repeats.
TEST(BlitTypes, TilingThroughAFrameRepeatsTheSourceBeyondItsSize) {
    CFrame tile, dest;
    tile.Initialize(4, 4, 16);
    dest.Initialize(10, 6, 16);
    // GetYTable gives each row's offset in pixels, so rows with padding are still addressed
    // correctly.
    auto at = [](CFrame& frame, int x, int y) -> uint16_t& {
        return reinterpret_cast<uint16_t*>(frame.GetBuffer())[frame.GetYTable()[y] + x];
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            at(tile, x, y) = uint16_t(0x100 * y + x + 1);
    for (const CBlitType* type : { static_cast<const CBlitType*>(&BlitNormalWrap),
                                   static_cast<const CBlitType*>(&BlitNormalWrapSlow) }) {
        // The frame's scan width, 6 rows and 2 bytes per 16-bit pixel.
        memset(dest.GetBuffer(), 0, size_t(dest.GetScanWidth()) * 6 * 2);
        // A 10 by 6 source starting at (1, 2) runs past the 4 by 4 tile in both directions.
        CRect sourceRect(1, 2, 11, 8), destRect(0, 0, 10, 6);
        // A return of 1 shows the frame took the rectangle whole rather than refusing or cutting
        // it to the tile.
        ASSERT_EQ(dest.Blit(&tile, &sourceRect, &destRect, type), 1);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(at(dest, x, y), at(tile, (x + 1) % 4, (y + 2) % 4)) << x << "," << y;
    }
}

} // namespace
