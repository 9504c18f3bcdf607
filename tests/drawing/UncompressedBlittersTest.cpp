/*
 * Checks the uncompressed blitters: for each source and destination depth a blit type registers, a
 * small random frame is drawn through a rectangle, and every destination pixel is compared with
 * the value Expected computes from the drawing rules, both inside the rectangle and, unchanged,
 * around it. Each Entry pairs a blit type and depth pair with the rule used at full opacity and
 * the one used below it, and the first test also proves that exactly the listed pairs have a blit
 * function. The fixture builds a random game palette, a random source palette and a random
 * 65,536-byte pair table for the two light blit types, and TearDown restores opacity, palettes and
 * the alpha row so each test starts alike. Further tests cover the opacity just under one, drawing
 * with no game palette, the tables built from the game palette, and the 16-bit alpha-plane mix.
 */
#include "drawing/UncompressedBlitters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "drawing/BlitTypes.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/Palette.h"

namespace {

// Expected pixels are computed here from the drawing rules, not read back from
// the strips' own tables (except the palette-derived lookups, whose contents
// are the game palette's business).
enum Rule {
    // Each rule names one pixel formula in Expected; kSingle24, kFaded32 and kSingle16 also scale
    // the source alpha or the mix by the blit type's 0-255 opacity.
    kCopy, kSkip0, kLookup64K, kMix80_20, kPal, kPalSkip0, kInv16, kWiden, kWidenSkip0, kInv15, kRound16,
    kWide24To32, kTrunc16, kNoBlend24, kBlend24, kSingle24, kBlend16, kBlend32, kFaded32, kSingle32, kSingle16
};

// One registered pairing: the blit type, its source and destination depths in bits, the rule
// expected at opacity 1.0 (opaque) and the one expected at any lower opacity (singleAlpha).
struct Entry {
    CBlitType*  blitType;
    const char* name;
    uint32_t    sourceDepth, destinationDepth;
    Rule        opaque, singleAlpha;
};

// Widen a 5- or 6-bit channel to 8 bits, rounded to nearest: W5(31) is 255, W5(16) is (4080 + 16)
// / 31 = 132.
uint32_t W5(uint32_t v) { return (v * 255 + 16) / 31; }
uint32_t W6(uint32_t v) { return (v * 255 + 32) / 63; }
uint32_t R5(uint32_t c) { return (c * 62 + 255) / 510; }    // round(c * 31 / 255); never a tie
uint32_t R6(uint32_t c) { return (c * 126 + 255) / 510; }
// Rounds each channel and packs red into bits 11-15, green 5-10, blue 0-4; Pack565(0, 0, 8) has
// blue R5(8) = 751 / 510 = 1, so 0x0001.
uint32_t Pack565(uint32_t r, uint32_t g, uint32_t b) { return (R5(r) << 11) | (R6(g) << 5) | R5(b); }
// Division by 256 rounded toward negative infinity, where C++ division alone rounds toward zero:
// FloorDiv256(-1) is -1, not 0.
int32_t  FloorDiv256(int32_t x) { return x >= 0 ? x / 256 : -((-x + 255) / 256); }
uint32_t Byte(uint32_t v, int i) { return (v >> (8 * i)) & 255; }
// Blue goes in the low byte and alpha in the high one, the same positions Byte reads as channels 0
// to 3.
uint32_t Bgra(uint32_t b, uint32_t g, uint32_t r, uint32_t a) { return b | (g << 8) | (r << 16) | (a << 24); }

// Copies a pixel of 1 to 4 bytes into a zeroed value, so a 24-bit pixel read this way has 0 in its
// fourth byte.
uint32_t Get(const uint8_t* p, uint32_t bytes) { uint32_t v = 0; memcpy(&v, p, bytes); return v; }

class UncompressedBlitters : public ::testing::Test {
protected:
    // All palettes and the pair table come from one fixed seed, so a failing pixel repeats from
    // run to run.
    void SetUp() override {
        CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr);
        std::mt19937 random(130);
        CPalette palette;
        palette.Allocate(kPaletteRGB);
        for (uint32_t i = 0; i < 256; ++i)
            palette.SetColorIndex(i, random() & 255, random() & 255, random() & 255);
        palette.SetColorIndex(3, 0, 0, 0);                  // black stays drawable in 16 bits
        CBlitType::SetGamePalette(&palette, 0, nullptr);
        m_SourcePalette.Allocate(kPaletteRGB);
        for (uint32_t i = 0; i < 256; ++i)
            m_SourcePalette.SetColorIndex(i, random() & 255, random() & 255, random() & 255);
        // m_Remap keeps a copy of the pair table so kLookup64K can compute expected values without
        // reading the blit types' own palettes.
        m_Remap.resize(65536);
        for (uint8_t& b : m_Remap) b = uint8_t(random());
        // Both light blit types get the same pair-lookup palette, one byte for each source and
        // destination index pair.
        for (CBlitType* type : { static_cast<CBlitType*>(&BlackBiasBlit), static_cast<CBlitType*>(&BlendAmplifyLightBlit) }) {
            type->GetRemapPalette()->Allocate(kPalettePairLookup);
            memcpy(type->GetRemapPalette()->GetData(), m_Remap.data(), 65536);
        }
    }
    // Undoes what a test may leave on the shared blit types: opacity back to 1.0, remap and game
    // palettes freed, tables rebuilt from the now empty game palette, and the current alpha row
    // back to row 255.
    void TearDown() override {
        for (CBlitType* type : { static_cast<CBlitType*>(&BlitNormal), static_cast<CBlitType*>(&BlitTrans),
                                 static_cast<CBlitType*>(&BlackBiasBlit), static_cast<CBlitType*>(&BlendAmplifyLightBlit) }) {
            type->SetOpacity(1.0f);
            type->GetRemapPalette()->Deallocate();
        }
        CBlitType::GetGamePalette()->Deallocate();
        CBlitType::BuildGamePaletteTables();
        CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[255];
    }

    // Gives the destination pixel a rule makes of source value s over destination value d at
    // destination depth dd; opacity is the blit type's 0-255 opacity.
    uint32_t Expected(Rule rule, uint32_t dd, uint32_t s, uint32_t d, uint32_t opacity) const {
        const CPalette& game = *CBlitType::GetGamePalette();
        switch (rule) {
        case kCopy:     return s;
        case kSkip0:    return s == 0 ? d : s;
        // The source index picks the row of the table and the destination index the column.
        case kLookup64K: return m_Remap[s * 256 + d];
        // This mix table is indexed the other way round, destination row first.
        case kMix80_20: return CBlitType::Alpha20_80.GetData()[d * 256 + s];
        case kPalSkip0:
            if (s == 0)
                return d;
            // fall through
        case kPal: {
            uint32_t r, g, b;
            // Onto 16 bits index 0 is the colour key and stays 0, and the game palette gives the
            // colour; black would pack to 0, the key, so blue is raised to 8, which packs to
            // 0x0001.
            if (dd == 16) {
                if (s == 0)
                    return 0;
                game.GetRGB(s, &r, &g, &b);
                if (r == 0 && g == 0 && b == 0)
                    b = 8;
                return Pack565(r, g, b);
            }
            // Onto 24 and 32 bits the colour comes from the source frame's own palette; 32-bit
            // pixels get alpha 255, and a 24-bit one, read as three bytes, has 0 on top.
            m_SourcePalette.GetRGB(s, &r, &g, &b);
            return Bgra(b, g, r, dd == 32 ? 255 : 0);
        }
        // The 5:6:5 fields return to 8-bit steps with their low bits zero (red 31 becomes 248)
        // before the nearest palette index is searched.
        case kInv16:    return game.GetColorIndex((s >> 11) * 8, ((s >> 5) & 63) * 4, (s & 31) * 8, 1, 256);
        // Each 24-bit channel is first rounded to 5 bits and then scaled by 8, so green keeps no
        // sixth bit here.
        case kInv15:    return game.GetColorIndex(R5(Byte(s, 2)) * 8, R5(Byte(s, 1)) * 8, R5(Byte(s, 0)) * 8, 1, 256);
        case kWidenSkip0:
            if (s == 0)
                return d;
            // fall through
        case kWiden:    return Bgra(W5(s & 31), W6((s >> 5) & 63), W5(s >> 11), dd == 32 ? 255 : 0);
        case kRound16:  return Pack565(Byte(s, 2), Byte(s, 1), Byte(s, 0));
        case kWide24To32: return s | 0xFF000000u;
        // Plain truncation, unlike kRound16: a red byte of 255 gives 31, one of 7 gives 0.
        case kTrunc16:  return ((Byte(s, 2) >> 3) << 11) | ((Byte(s, 1) >> 2) << 5) | (Byte(s, 0) >> 3);
        case kNoBlend24: return s & 0xFFFFFF;
        case kBlend24: case kBlend32: case kFaded32: case kSingle24: {
            uint32_t a = Byte(s, 3);
            if (rule == kFaded32) {
                // kBlend32 by the alpha through the opacity row.
                a = a * opacity / 255;
                if (a > 252)
                    return s | 0xFF000000u;
                if (a == 0)
                    return d;
            } else if (rule == kSingle24) {
                // The clear cutoff is tested on the unscaled alpha, the opaque cutoff (above 250)
                // on the scaled one.
                if (a <= 5)
                    return d;
                a = a * opacity / 255;
                if (a > 250)
                    return s & 0xFFFFFF;
            } else if (a > 252) {
                return rule == kBlend32 ? (s | 0xFF000000u) : (s & 0xFFFFFF);
            } else if (a == 0) {
                return d;
            }
            // Each colour channel steps a / 255 of the way from d toward s, truncated toward zero:
            // d 100, s 200, a 128 gives 150, and d 200, s 100 gives 150 as well.
            uint32_t out = 0;
            for (int c = 0; c < 3; ++c)
                out |= uint32_t(int32_t(Byte(d, c)) + int32_t(a) * (int32_t(Byte(s, c)) - int32_t(Byte(d, c))) / 255)
                       << (8 * c);
            // A 32-bit destination's coverage also rises toward 255 by the same share; kBlend24
            // leaves the top byte 0.
            if (rule == kBlend32 || rule == kFaded32)
                out |= (Byte(d, 3) + a * (255 - Byte(d, 3)) / 255) << 24;
            return out;
        }
        case kBlend16: {
            // The alpha is taken as x 255 / 256, so 255 becomes 254 and still mixes; the
            // destination is widened, mixed at 8 bits a channel and rounded back to 5:6:5.
            const int32_t a = int32_t(Byte(s, 3) * 255 >> 8);
            const int32_t dr = int32_t(W5(d >> 11)), dg = int32_t(W6((d >> 5) & 63)), db = int32_t(W5(d & 31));
            return Pack565(uint32_t(dr + a * (int32_t(Byte(s, 2)) - dr) / 255),
                           uint32_t(dg + a * (int32_t(Byte(s, 1)) - dg) / 255),
                           uint32_t(db + a * (int32_t(Byte(s, 0)) - db) / 255));
        }
        case kSingle32: {
            const uint32_t a = Byte(s, 3) * opacity / 255;
            if (a <= 7)
                return d;
            if (a > 247)
                return s;
            uint32_t out = 0;
            for (int c = 0; c < 3; ++c)
                out |= uint32_t(int32_t(Byte(d, c)) + FloorDiv256((int32_t(Byte(s, c)) - int32_t(Byte(d, c))) *
                                                                   int32_t(a))) << (8 * c);
            return out;
        }
        case kSingle16: {
            // Red and blue move opacity >> 3 thirty-seconds of the way, green opacity >> 2
            // sixty-fourths, rounded toward negative infinity; at opacity 255 that is 31/32 and
            // 63/64, so a trace of the destination remains.
            const int32_t g = int32_t(opacity >> 2), k = int32_t(opacity >> 3);
            auto step = [](int32_t dv, int32_t sv, int32_t w, int32_t one) {
                const int32_t x = w * (sv - dv);
                return dv + (x >= 0 ? x / one : -((-x + one - 1) / one));
            };
            const int32_t r = step(int32_t(d >> 11), int32_t(s >> 11), k, 32);
            const int32_t gg = step(int32_t((d >> 5) & 63), int32_t((s >> 5) & 63), g, 64);
            const int32_t b = step(int32_t(d & 31), int32_t(s & 31), k, 32);
            return uint32_t((r << 11) | (gg << 5) | b);
        }
        }
        return 0;
    }

    // Set on every 8-bit source frame; kPal reads it for 24- and 32-bit destinations.
    CPalette                m_SourcePalette;
    std::vector<uint8_t>    m_Remap;
};

// Random bytes first, then the cases the rules branch on: a zero pixel (colour key, or a clear
// 32-bit pixel) wherever x + y is a multiple of 4, and on 32-bit frames alpha 255 or 253 on two of
// every five diagonals, 253 sitting just above the 252 cutoff.
void FillRandom(CFrame* frame, std::mt19937* random) {
    const uint32_t bytes = frame->GetBitDepth() / 8;
    for (uint32_t y = 0; y < frame->GetHeight(); ++y)
        for (uint32_t x = 0; x < frame->GetWidth(); ++x) {
            uint8_t* p = frame->GetBuffer() + (frame->GetYTable()[y] + x) * bytes;
            for (uint32_t i = 0; i < bytes; ++i)
                p[i] = uint8_t((*random)());
            // Colour keys, clear pixels and opaque ones must all occur.
            if ((x + y) % 4 == 0)
                memset(p, 0, bytes);
            else if (bytes == 4 && (x + 2 * y) % 5 == 0)
                p[3] = 255;
            else if (bytes == 4 && (x + 2 * y) % 5 == 1)
                p[3] = 253;
        }
}

// For each entry a 5 x 3 block from source (1,1) is drawn at destination (3,2) at three opacities,
// and all 9 x 6 destination pixels are checked.
TEST_F(UncompressedBlitters, EveryRegisteredPairDrawsItsRulePixelByPixel) {
    const Entry entries[] = {
        { &BlitNormal, "Normal", 8, 8, kCopy, kMix80_20 },          { &BlitNormal, "Normal", 8, 16, kPal, kPal },
        { &BlitNormal, "Normal", 8, 24, kPal, kPal },               { &BlitNormal, "Normal", 8, 32, kPal, kPal },
        { &BlitNormal, "Normal", 16, 8, kInv16, kInv16 },           { &BlitNormal, "Normal", 16, 16, kCopy, kSingle16 },
        { &BlitNormal, "Normal", 16, 24, kWiden, kWiden },          { &BlitNormal, "Normal", 16, 32, kWiden, kWiden },
        { &BlitNormal, "Normal", 24, 8, kInv15, kInv15 },           { &BlitNormal, "Normal", 24, 16, kRound16, kRound16 },
        { &BlitNormal, "Normal", 24, 24, kCopy, kCopy },            { &BlitNormal, "Normal", 24, 32, kWide24To32, kWide24To32 },
        { &BlitNormal, "Normal", 32, 16, kTrunc16, kTrunc16 },      { &BlitNormal, "Normal", 32, 24, kNoBlend24, kSingle24 },
        { &BlitNormal, "Normal", 32, 32, kCopy, kCopy },
        { &BlitTrans, "Trans", 8, 8, kSkip0, kSkip0 },              { &BlitTrans, "Trans", 8, 16, kPalSkip0, kPalSkip0 },
        { &BlitTrans, "Trans", 8, 24, kPalSkip0, kPalSkip0 },       { &BlitTrans, "Trans", 8, 32, kPalSkip0, kPalSkip0 },
        { &BlitTrans, "Trans", 16, 16, kSkip0, kSkip0 },            { &BlitTrans, "Trans", 16, 24, kWidenSkip0, kWidenSkip0 },
        { &BlitTrans, "Trans", 16, 32, kWiden, kWiden },            { &BlitTrans, "Trans", 24, 24, kCopy, kCopy },
        { &BlitTrans, "Trans", 24, 32, kWide24To32, kWide24To32 },  { &BlitTrans, "Trans", 32, 24, kBlend24, kSingle24 },
        { &BlitTrans, "Trans", 32, 32, kBlend32, kFaded32 },        { &BlitTrans, "Trans", 32, 16, kBlend16, kBlend16 },
    };
    // The six pairs of each light blit type are appended, so the registration check below covers
    // them too.
    std::vector<Entry> all(std::begin(entries), std::end(entries));
    for (CBlitType* type : { static_cast<CBlitType*>(&BlackBiasBlit), static_cast<CBlitType*>(&BlendAmplifyLightBlit) }) {
        const Entry light[] = {
            { type, "Light", 8, 8, kLookup64K, kLookup64K },        { type, "Light", 16, 16, kCopy, kSingle16 },
            { type, "Light", 32, 16, kBlend16, kBlend16 },          { type, "Light", 24, 24, kCopy, kCopy },
            { type, "Light", 32, 24, kBlend24, kSingle24 },         { type, "Light", 32, 32, kCopy, kCopy },
        };
        all.insert(all.end(), std::begin(light), std::end(light));
    }

    // Exactly these plain pairs are registered.
    for (CBlitType* type : { static_cast<CBlitType*>(&BlitNormal), static_cast<CBlitType*>(&BlitTrans),
                             static_cast<CBlitType*>(&BlackBiasBlit),
                             static_cast<CBlitType*>(&BlendAmplifyLightBlit), static_cast<CBlitType*>(&BlitAsShadowBlit) })
        for (uint32_t sd = 8; sd <= 32; sd += 8)
            for (uint32_t dd = 8; dd <= 32; dd += 8) {
                // A pair not in the list, such as any of BlitAsShadowBlit, which has no entries,
                // must have no blit function.
                bool listed = false;
                for (const Entry& e : all)
                    listed |= e.blitType == type && e.sourceDepth == sd && e.destinationDepth == dd;
                EXPECT_EQ(type->FindBlitFunction(sd, 0, dd, 0) != nullptr, listed) << sd << " to " << dd;
            }

    std::mt19937 random(4130);
    // A non-null pCurLookup set before each blit lets the check below see that the palette strips
    // cleared it.
    static unsigned char sentinel[1];
    for (const Entry& e : all) {
        // 0.999 stores opacity 255 yet must still select the single-alpha rule; 0.5 exercises a
        // real fade.
        for (float opacity : { 1.0f, 0.999f, 0.5f }) {
            SCOPED_TRACE(testing::Message() << e.name << " " << e.sourceDepth << " to " << e.destinationDepth
                                            << " at " << opacity);
            CFrame source, destination;
            source.Initialize(7, 5, e.sourceDepth);
            destination.Initialize(9, 6, e.destinationDepth);
            FillRandom(&source, &random);
            FillRandom(&destination, &random);
            if (e.sourceDepth == 8)
                source.SetPalette(&m_SourcePalette);
            const uint32_t sb = e.sourceDepth / 8, db = e.destinationDepth / 8;
            // Snapshot of the whole destination, scan width times 6 rows, taken before drawing;
            // both the expected values inside the block and the unchanged pixels around it come
            // from it.
            const std::vector<uint8_t> before(destination.GetBuffer(),
                                              destination.GetBuffer() + destination.GetScanWidth() * 6 * db);
            const CRect sourceRect(1, 1, 6, 4), destinationRect(3, 2, 8, 5);
            e.blitType->SetOpacity(opacity);
            CGenericUsePaletteStrip::pCurLookup = sentinel;
            ASSERT_EQ(destination.BlitFast(&source, &sourceRect, &destinationRect, e.blitType), 1);
            // For these palette rules the blit must leave pCurLookup null again.
            const bool paletteInstance = e.opaque == kLookup64K || (e.opaque == kPal && e.destinationDepth > 16) ||
                                         (e.opaque == kPalSkip0 && e.destinationDepth > 16);
            if (paletteInstance) {
                EXPECT_EQ(CGenericUsePaletteStrip::pCurLookup, nullptr);
            }
            CGenericUsePaletteStrip::pCurLookup = nullptr;

            // The rule follows the float opacity, not opacity255, which is 255 at 0.999 as well.
            const Rule rule = opacity == 1.0f ? e.opaque : e.singleAlpha;
            const uint32_t opacity255 = e.blitType->GetOpacity255();
            for (int32_t y = 0; y < 6; ++y)
                for (int32_t x = 0; x < 9; ++x) {
                    const uint32_t at = (destination.GetYTable()[y] + uint32_t(x)) * db;
                    const uint32_t d = Get(&before[at], db);
                    uint32_t want = d;
                    // Inside the destination rectangle (3,2)-(8,5) each pixel reads the source at
                    // the same offset from (1,1): destination (3,2) takes source (1,1).
                    if (x >= 3 && x < 8 && y >= 2 && y < 5) {
                        const uint32_t sx = uint32_t(x - 3 + 1), sy = uint32_t(y - 2 + 1);
                        const uint32_t s = Get(source.GetBuffer() + (source.GetYTable()[sy] + sx) * sb, sb);
                        want = Expected(rule, e.destinationDepth, s, d, opacity255);
                    }
                    ASSERT_EQ(Get(destination.GetBuffer() + at, db), want) << "pixel " << x << "," << y;
                }
        }
    }
}

// 0.999 stores opacity 255 but selects the single-alpha strip: that 32-to-24 rule skips a clear
// pixel, while at 1.0 the opaque rule copies its colour regardless of alpha.
TEST_F(UncompressedBlitters, AnOpacityJustBelowOneTakesTheSingleAlphaPath) {
    CFrame source, destination;
    source.Initialize(1, 1, 32);
    destination.Initialize(1, 1, 24);
    const uint8_t pixel[4] = { 10, 20, 30, 0 };             // clear: ignored by the opaque rule only
    memcpy(source.GetBuffer(), pixel, 4);
    const CRect rect(0, 0, 1, 1);
    BlitNormal.SetOpacity(0.999f);
    ASSERT_EQ(BlitNormal.GetOpacity255(), 255u);
    destination.BlitFast(&source, &rect, &rect, &BlitNormal);
    // The clear source pixel leaves the destination at 0, and the current alpha row stays row 255.
    EXPECT_EQ(Get(destination.GetBuffer(), 3), 0u);
    EXPECT_EQ(CBlitType::pCurAlphaMullTable, CBlitType::pAlphaMullTable[255]);
    BlitNormal.SetOpacity(1.0f);
    destination.BlitFast(&source, &rect, &rect, &BlitNormal);
    // Blue 10, green 20 and red 30 in the three bytes, read back as 0x1E140A.
    EXPECT_EQ(Get(destination.GetBuffer(), 3), 0x1E140Au);
}

// With the game palette freed and the tables rebuilt, drawing into 8 bits from 8, 16 and 24 bits
// still returns 1 but changes no byte; the 8-bit source draws at 0.5 so its mix rule is the one
// reached.
TEST_F(UncompressedBlitters, WithoutAGamePaletteEightBitDestinationsAndMixesDrawNothing) {
    CBlitType::GetGamePalette()->Deallocate();
    CBlitType::BuildGamePaletteTables();
    EXPECT_FALSE(CBlitType::InvGamePalette16.HasData());
    EXPECT_FALSE(CBlitType::Alpha20_80.HasData());
    std::mt19937 random(8);
    for (uint32_t depth : { 8u, 16u, 24u }) {
        CFrame source, destination;
        source.Initialize(4, 3, depth);
        destination.Initialize(4, 3, 8);
        FillRandom(&source, &random);
        FillRandom(&destination, &random);
        const std::vector<uint8_t> before(destination.GetBuffer(), destination.GetBuffer() + 12);
        const CRect rect(0, 0, 4, 3);
        BlitNormal.SetOpacity(depth == 8 ? 0.5f : 1.0f);
        ASSERT_EQ(destination.BlitFast(&source, &rect, &rect, &BlitNormal), 1);
        EXPECT_EQ(std::vector<uint8_t>(destination.GetBuffer(), destination.GetBuffer() + 12), before) << depth;
    }
    // The light blits need a full 65,536-byte table: a 768-byte palette is no table.
    CFrame source, destination;
    source.Initialize(2, 1, 8);
    destination.Initialize(2, 1, 8);
    source.GetBuffer()[0] = 5, source.GetBuffer()[1] = 6;
    source.SetPalette(&m_SourcePalette);
    // With its remap palette freed, the light blit leaves both destination bytes at 0 and
    // pCurLookup null.
    BlackBiasBlit.GetRemapPalette()->Deallocate();
    const CRect rect(0, 0, 2, 1);
    destination.BlitFast(&source, &rect, &rect, &BlackBiasBlit);
    EXPECT_EQ(destination.GetBuffer()[0], 0);
    EXPECT_EQ(destination.GetBuffer()[1], 0);
    EXPECT_EQ(CGenericUsePaletteStrip::pCurLookup, nullptr);
}

// The tables SetUp's palette left behind are of the right kinds, and the per-index component
// arrays match palette entry 200.
TEST_F(UncompressedBlitters, SettingTheGamePaletteBuildsTheEightBitTables) {
    EXPECT_EQ(CBlitType::InvGamePalette15.GetKind(), kPaletteInverse15);
    EXPECT_EQ(CBlitType::InvGamePalette16.GetKind(), kPaletteInverse16);
    EXPECT_EQ(CBlitType::Alpha20_80.GetKind(), kPalettePairLookup);
    EXPECT_EQ(CBlitType::Alpha40_60.GetKind(), kPalettePairLookup);
    const CPalette& game = *CBlitType::GetGamePalette();
    uint32_t r, g, b;
    game.GetRGB(200, &r, &g, &b);
    EXPECT_EQ(CBlitType::GamePalettIndexRedComponent[200], r);
    EXPECT_EQ(CBlitType::GamePalettIndexGreenComponent[200], g);
    EXPECT_EQ(CBlitType::GamePalettIndexBlueComponent[200], b);
    // A colour of the palette maps back to an index of the same colour, never to 0.
    const uint32_t value = (r >> 3 << 11) | (g >> 2 << 5) | (b >> 3);
    const uint32_t index = CBlitType::InvGamePalette16.GetData()[value];
    EXPECT_NE(index, 0u);
    EXPECT_EQ(index, game.GetColorIndex(r >> 3 << 3, g >> 2 << 2, b >> 3 << 3, 1, 256));
    for (uint32_t i = 0; i < 256; ++i) {
        // 80 % products are whole multiples of 256 below 65,536, and 20 % products never exceed 40
        // % ones; entry 100 of the 60 % table is 60 shifted left by 8.
        ASSERT_EQ(CBlitType::TransMul80Shift8[i] % 256, 0u);
        ASSERT_LT(CBlitType::TransMul80Shift8[i], 65536u);
        ASSERT_LE(CBlitType::TransMul20Shift8[i], CBlitType::TransMul40Shift8[i]);
    }
    EXPECT_EQ(CBlitType::TransMul60Shift8[100], 60u << 8);
    // Drawing a source of index i over itself at 20 % keeps i when the mix lands on its own colour.
    EXPECT_EQ(CBlitType::Alpha20_80.GetData()[200 * 256 + 200], CBlitType::Alpha40_60.GetData()[200 * 256 + 200]);
}

// Plane 0 leaves 0x1234; plane 255 moves white 31/32 and 63/64 of the way over black (red and blue
// 30, green 62: 0xF7DE); plane 128 moves black halfway over white, red 31 - 16 = 15, green 63 - 32
// = 31, giving 0x7BEF.
TEST_F(UncompressedBlitters, TheAlphaPlaneMixesEveryPixelByItsPlaneValue) {
    CFrame source, destination;
    source.Initialize(3, 1, 16);
    destination.Initialize(3, 1, 16);
    uint8_t* plane = source.AllocateAlphaPlane();
    const uint16_t pixels[3] = { 0xFFFF, 0xFFFF, 0x0000 };
    const uint16_t under[3] = { 0x1234, 0x0000, 0xFFFF };
    memcpy(source.GetBuffer(), pixels, 6);
    memcpy(destination.GetBuffer(), under, 6);
    plane[0] = 0, plane[1] = 255, plane[2] = 128;
    const CRect rect(0, 0, 3, 1);
    CUncompressedWithAlphaToUncompressed<unsigned short, unsigned short, CMemCopyStrip<unsigned short> >::Blit(
        &source, &rect, &destination, &rect, &BlitNormal);
    uint16_t out[3];
    memcpy(out, destination.GetBuffer(), 6);
    EXPECT_EQ(out[0], 0x1234);
    EXPECT_EQ(out[1], 0xF7DE);
    EXPECT_EQ(out[2], 0x7BEF);                             // halfway down, steps rounded down
}

// Rows wide enough for the whole-run mix, from an inner rectangle of a wider source.
TEST_F(UncompressedBlitters, TheAlphaPlaneMixesWideRowsAsEachPixelAlone) {
    // 37 pixels a row, drawn from source (3,1) to destination (2,0); the plane holds 255 at every
    // seventh entry, 0 at every other fifth one and random values elsewhere.
    CFrame source, destination;
    source.Initialize(45, 4, 16);
    destination.Initialize(41, 3, 16);
    uint8_t* plane = source.AllocateAlphaPlane();
    std::mt19937 random(5);
    // The plane is indexed like the pixels, by scan width times row plus column.
    for (uint32_t i = 0; i < source.GetScanWidth() * 4; ++i) {
        plane[i] = uint8_t(i % 7 == 0 ? 255 : i % 5 == 0 ? 0 : random());
        const uint16_t pixel = uint16_t(random());
        memcpy(source.GetBuffer() + 2 * i, &pixel, 2);
    }
    for (uint32_t i = 0; i < destination.GetScanWidth() * 3 * 2; ++i)
        destination.GetBuffer()[i] = uint8_t(random());
    std::vector<uint8_t> expected(destination.GetBuffer(), destination.GetBuffer() + destination.GetScanWidth() * 6);
    const CRect from(3, 1, 40, 4), to(2, 0, 39, 3);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 37; ++x) {
            const uint32_t at = source.GetScanWidth() * uint32_t(y + 1) + uint32_t(x + 3);
            const uint32_t s = Get(source.GetBuffer() + 2 * at, 2), a = plane[at];
            uint8_t* d = expected.data() + 2 * (destination.GetScanWidth() * uint32_t(y) + uint32_t(x + 2));
            const uint32_t under = Get(d, 2);
            // Red and blue move a / 8 thirty-seconds of the way, green a / 4 sixty-fourths, rounded down.
            const int32_t k = int32_t(a >> 3), g = int32_t(a >> 2);
            const int32_t r = int32_t(under >> 11), gr = int32_t((under >> 5) & 63), b = int32_t(under & 31);
            // Written over 256: 8 x k / 256 is k / 32 and 4 x g / 256 is g / 64, floored by
            // FloorDiv256 as in the three-pixel test.
            const int32_t mixed = ((r + FloorDiv256(8 * k * (int32_t(s >> 11) - r))) << 11) |
                                  ((gr + FloorDiv256(4 * g * (int32_t((s >> 5) & 63) - gr))) << 5) |
                                  (b + FloorDiv256(8 * k * (int32_t(s & 31) - b)));
            const uint16_t m = uint16_t(mixed);
            memcpy(d, &m, 2);
        }
    }
    CUncompressedWithAlphaToUncompressed<unsigned short, unsigned short, CMemCopyStrip<unsigned short> >::Blit(
        &source, &from, &destination, &to, &BlitNormal);
    // Every destination byte must match, including those outside the target rectangle, which
    // expected keeps as they were.
    EXPECT_EQ(0, memcmp(expected.data(), destination.GetBuffer(), expected.size()));
}

} // namespace
