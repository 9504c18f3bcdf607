#include "drawing/RLEBlitters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "drawing/BlitTypes.h"
#include "drawing/PixelStrips.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/Palette.h"
#include "images/RLEStream.h"
#include "tests/drawing/RLETestImages.h"

namespace {

// ---- The blitters under test: the ones the blit types register ------------------

CBlitFunction Registered(const CBlitType& type, uint32_t sourceDepth, uint32_t kind, uint32_t destinationDepth) {
    const CBlitFunction function = type.FindBlitFunction(sourceDepth, kind, destinationDepth, 0);
    EXPECT_NE(function, nullptr) << sourceDepth << " to " << destinationDepth;
    return function;
}

CBlitFunction Alpha(uint32_t sourceDepth, uint32_t destinationDepth) {
    return Registered(BlitNormal, sourceDepth, kFrameRLEAlpha, destinationDepth);
}

CBlitFunction FiveLevel(const CBlitType& type, uint32_t destinationDepth) {
    return Registered(type, 8, kFrameRLE5Level, destinationDepth);
}

// The scan-line decoders themselves, below the registry.
typedef CDecopmpressOpaqueRLEStream<true, unsigned char, unsigned char, &CopyOpaqueStripFuncTable8To8,
                                    &FillOpaqueStripFuncTable8To8>
    COpaque8Clip;
typedef CDecopmpressOpaqueRLEStream<false, unsigned char, unsigned char, &CopyOpaqueStripFuncTable8To8,
                                    &FillOpaqueStripFuncTable8To8>
    COpaque8;
typedef CDecopmpressAlphaRLEStream<true, unsigned char, unsigned short, &CopyAlphaStripFuncTableAlphaOnly16To8,
                                   &FillAlphaStripFuncTableAlphaOnly16To8>
    CAlphaOnlyClip;

// ---- Reference arithmetic, written from the blend rules -------------------------

uint32_t RefMix565(uint32_t d, uint32_t s, uint32_t a) {
    auto field = [](int32_t dv, int32_t sv, int32_t step, int32_t scale) {
        // floor(step * (s - d) / scale) for a power-of-two scale
        const int32_t product = step * (sv - dv);
        const int32_t q = product >= 0 ? product / scale : -((-product + scale - 1) / scale);
        return dv + q;
    };
    const int32_t k = int32_t(a >> 3), g = int32_t(a >> 2);
    const int32_t r = field(int32_t(d >> 11), int32_t(s >> 11), k, 32);
    const int32_t gg = field(int32_t((d >> 5) & 63), int32_t((s >> 5) & 63), g, 64);
    const int32_t b = field(int32_t(d & 31), int32_t(s & 31), k, 32);
    return uint32_t(r << 11 | gg << 5 | b);
}
uint8_t RefMix24(uint8_t d, uint8_t s, uint32_t a) {
    return uint8_t(int32_t(d) + (int32_t(s) - int32_t(d)) * int32_t(a) / 256);   // C division truncates
}
uint32_t RefScale(uint32_t a, uint32_t opacity255) { return a * opacity255 / 255; }
uint32_t RefOpacity255(float opacity) { return uint32_t(opacity * 255.0f + 0.5f); }

// Where each pixel of a clipped blit lands: one rectangle pair per case, every edge clipped somewhere.
struct CClipCase {
    const char* name;
    CRect       source;
    int32_t     x;                                      // destination of the source rectangle's top-left
    int32_t     y;
};
std::vector<CClipCase> ClipCases(int32_t w, int32_t h) {
    return {
        { "whole", CRect(0, 0, w, h), 5, 4 },
        { "rows 5 on", CRect(0, 5, w, h), 5, 9 },
        { "left 1", CRect(1, 0, w, h), 6, 4 },
        { "left 3", CRect(3, 0, w, h), 8, 4 },
        { "left 10", CRect(10, 0, w, h), 15, 4 },
        { "right 1", CRect(0, 0, w - 1, h), 5, 4 },
        { "right 7", CRect(0, 0, w - 7, h), 5, 4 },
        { "top and bottom", CRect(0, 2, w, h - 3), 5, 6 },
        { "every side", CRect(4, 3, w - 5, h - 2), 9, 7 },
        { "one column", CRect(11, 1, 12, h - 1), 16, 5 },
    };
}

class RLEBlitters : public ::testing::Test {
protected:
    void SetUp() override {
        CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr);
        FillNoBlendStripTables();
        std::mt19937 random(5);
        CBlitType::Alpha20_80.Allocate(kPalettePairLookup);
        CBlitType::Alpha40_60.Allocate(kPalettePairLookup);
        m_Lookup.resize(65536);
        for (uint32_t i = 0; i < 65536; ++i) {
            CBlitType::Alpha20_80.GetData()[i] = uint8_t(random());
            CBlitType::Alpha40_60.GetData()[i] = uint8_t(random());
        }
        for (uint32_t i = 0; i < 256; ++i)
            CBlitType::p16BitGamePaletteLookup[i] = random() & 0xFFFF;
    }
    void TearDown() override {
        CBlitType::Alpha20_80.Deallocate();
        CBlitType::Alpha40_60.Deallocate();
        CGenericUsePaletteStrip::pCurLookup = nullptr;
        CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[255];
    }
    std::vector<uint8_t> m_Lookup;
};

// Runs every clip case of one run-length source onto a noisy destination of the
// given depth, comparing each destination pixel with reference(destination bytes,
// source column, source row), which edits the bytes of a drawn pixel in place.
template <class Reference>
void CheckAgainstReference(const CFrame& source, uint32_t depth, CBlitFunction blit, const CBlitType* type,
                           Reference reference, const char* what) {
    const int32_t w = int32_t(source.GetWidth()), h = int32_t(source.GetHeight());
    for (const CClipCase& c : ClipCases(w, h)) {
        CFrame destination;
        destination.Initialize(uint32_t(w + 12), uint32_t(h + 10), depth);
        FillNoise(&destination, 99);
        CFrame expected;
        expected.Initialize(uint32_t(w + 12), uint32_t(h + 10), depth);
        FillNoise(&expected, 99);
        const CRect destRect(c.x, c.y, c.x + c.source.Width(), c.y + c.source.Height());
        blit(&source, &c.source, &destination, &destRect, type);
        const uint32_t bytes = depth / 8;
        for (int32_t y = c.source.top; y < c.source.bottom; ++y) {
            for (int32_t x = c.source.left; x < c.source.right; ++x) {
                const int32_t dx = x - c.source.left + c.x, dy = y - c.source.top + c.y;
                reference(expected.GetBuffer() + (expected.GetYTable()[dy] + uint32_t(dx)) * bytes, x, y);
            }
        }
        ASSERT_EQ(0, ComparePixels(expected, destination)) << what << ", case " << c.name;
    }
}

// ---- Scan-line decoding ---------------------------------------------------------

// A destination row of 24 bytes, preset to 0xEE, and a decoder call on it.
struct CRow {
    unsigned char pixels[24];
    CRow() { memset(pixels, 0xEE, sizeof(pixels)); }
};

TEST_F(RLEBlitters, DecoderEdgeExamples) {
    struct CExample {
        const char*                 name;
        std::vector<unsigned char>  stream;
        int32_t                     sourceLeft;
        int32_t                     left;
        int32_t                     right;
        std::vector<int>            expected;           // columns 0..23, -1 untouched (0xEE)
    };
    const int E = -1;
    const std::vector<CExample> examples = {
        // Source column 0 lands at column 7 when L = 10 and the source rectangle starts at 3.
        { "copy 5 across the left edge", { 0x45, 1, 2, 3, 4, 5, 0x80 + 20 }, 3, 10, 20,
          { E, E, E, E, E, E, E, E, E, E, 4, 5, E, E, E, E, E, E, E, E, E, E, E, E } },
        { "fill 3 ending on the left edge", { 3, 9, 0x43, 7, 8, 6, 0x80 + 20 }, 3, 10, 20,
          { E, E, E, E, E, E, E, E, E, E, 7, 8, 6, E, E, E, E, E, E, E, E, E, E, E } },
        { "copy 6 across the right edge", { 0x80 + 18, 0x46, 1, 2, 3, 4, 5, 6 }, 0, 0, 20,
          { E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, 1, 2, E, E, E, E } },
        { "skip past the right edge", { 0x43, 1, 2, 3, 0x80 + 30, 0x42, 5, 5 }, 0, 0, 20,
          { 1, 2, 3, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E } },
        { "fill paints the stored index", { 4, 0xC3, 0x80 + 16 }, 0, 0, 20,
          { 0xC3, 0xC3, 0xC3, 0xC3, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E } },
        { "count 0 ops draw nothing", { 0x40, 0, 0x77, 0x42, 1, 2, 0x80 + 18 }, 0, 0, 20,
          { 1, 2, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E } },
        { "fill 6 across both edges", { 0x80 + 2, 6, 0x33, 0x80 + 12 }, 4, 3, 4,
          { E, E, E, 0x33, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E } },
    };
    for (const CExample& e : examples) {
        CRow row;
        const CRect source(e.sourceLeft, 0, e.sourceLeft + (e.right - e.left), 1);
        const CRect dest(e.left, 0, e.right, 1);
        COpaque8Clip::ParseAndDraw(e.stream.data(), nullptr, &source, row.pixels, &dest);
        for (int i = 0; i < 24; ++i)
            EXPECT_EQ(e.expected[i] < 0 ? 0xEE : e.expected[i], row.pixels[i]) << e.name << ", column " << i;
    }
}

TEST_F(RLEBlitters, UnclippedDecoderDrawsTheWholeLine) {
    const std::vector<unsigned char> stream = { 0x82, 0x42, 1, 2, 0, 9, 3, 7, 0x81, 0x80 + 4 };
    CRow row;
    const CRect source(0, 0, 12, 1), dest(2, 0, 14, 1);
    COpaque8::ParseAndDraw(stream.data(), nullptr, &source, row.pixels, &dest);
    const int E = 0xEE;
    const int expected[16] = { E, E, E, E, 1, 2, 7, 7, 7, E, E, E, E, E, E, E };
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(expected[i], row.pixels[i]) << "column " << i;
}

// Alpha bytes go with literal pixels one each and with fill runs one per run,
// also for the pixels cut off at the edges; skips have none.
TEST_F(RLEBlitters, AlphaDecoderKeepsTheAlphaBytesInStep) {
    // 16-bit colours (never read by the alpha-only strips) and their alpha bytes.
    const std::vector<unsigned char> stream = { 0x45, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0,   // copy 5
                                                0x82,                               // skip 2
                                                5, 9, 0,                            // fill 5
                                                0x42, 1, 0, 1, 0,                   // copy 2
                                                0x80 + 10 };
    const std::vector<unsigned char> alpha = { 10, 11, 12, 13, 14, 20, 30, 31 };
    const int E = 0xEE;
    struct CCut { int32_t sourceLeft, left, right; std::vector<int> expected; };
    const std::vector<CCut> cuts = {
        { 0, 0, 24, { 10, 11, 12, 13, 14, E, E, 20, 20, 20, 20, 20, 30, 31, E, E, E, E, E, E, E, E, E, E } },
        // The copy straddles the left edge by 3: the strip starts with the fourth byte.
        { 3, 3, 24, { E, E, E, 13, 14, E, E, 20, 20, 20, 20, 20, 30, 31, E, E, E, E, E, E, E, E, E, E } },
        // Cut inside the fill: the fill's byte is still used, the copy after it reads its own.
        { 9, 9, 13, { E, E, E, E, E, E, E, E, E, 20, 20, 20, 30, E, E, E, E, E, E, E, E, E, E, E } },
        // Everything left of the last copy stepped over.
        { 13, 13, 14, { E, E, E, E, E, E, E, E, E, E, E, E, E, 31, E, E, E, E, E, E, E, E, E, E } },
    };
    for (const CCut& cut : cuts) {
        CRow row;
        const CRect source(cut.sourceLeft, 0, cut.sourceLeft + (cut.right - cut.left), 1);
        const CRect dest(cut.left, 0, cut.right, 1);
        CAlphaOnlyClip::ParseAndDraw(stream.data(), alpha.data(), &source, row.pixels, &dest);
        for (int i = 0; i < 24; ++i)
            EXPECT_EQ(cut.expected[i], row.pixels[i]) << "left " << cut.left << ", column " << i;
    }
}

// ---- 8-bit alpha frames against the plain reference ----------------------------

TEST_F(RLEBlitters, Alpha16To16MatchesThePlainMixAtEveryOpacity) {
    CFrame source;
    MakeAlphaTestFrame(&source, 40, 24, 16, 7);
    for (float opacity : { 1.0f, 0.999f, 0.5f, 0.2f, 0.0f }) {
        BlitNormal.SetOpacity(opacity);
        const uint32_t o = RefOpacity255(opacity);
        auto reference = [&](uint8_t* d, int32_t x, int32_t y) {
            const Pixel32 p = AlphaTestPixel(7, 40, x, y);
            if (!p.alpha)
                return;
            const uint32_t s = CBlitType::RGBTo16Bit(p.red, p.green, p.blue) & 0xFFFF;
            uint16_t v;
            memcpy(&v, d, 2);
            uint32_t result;
            if (opacity == 1.0f)
                result = p.alpha == 255 ? s : RefMix565(v, s, p.alpha);
            else
                result = RefMix565(v, s, RefScale(p.alpha, o));
            v = uint16_t(result);
            memcpy(d, &v, 2);
        };
        CheckAgainstReference(source, 16, Alpha(16, 16), &BlitNormal, reference, "16 to 16");
    }
    BlitNormal.SetOpacity(1.0f);
}

// Onto 32-bit pixels a sprite's opaque pixels are its widened colours and its soft
// ones go over the destination with straight alpha; below full opacity every pixel
// goes over, its alpha through the opacity's mix row. Into a transparent
// destination the soft pixels are their colours and alpha as they stand.
TEST_F(RLEBlitters, Alpha16To32DrawsSoftPixelsOverTheDestination) {
    CFrame source;
    MakeAlphaTestFrame(&source, 33, 20, 16, 8);
    auto widened = [](const Pixel32& p, uint8_t* out) {
        const uint32_t s = CBlitType::RGBTo16Bit(p.red, p.green, p.blue);
        out[0] = uint8_t(pTable5BitTo8Bit[s & 31]);
        out[1] = uint8_t(pTable6BitTo8Bit[(s >> 5) & 63]);
        out[2] = uint8_t(pTable5BitTo8Bit[(s >> 11) & 31]);
    };
    for (float opacity : { 1.0f, 0.5f }) {
        BlitNormal.SetOpacity(opacity);
        auto reference = [&](uint8_t* d, int32_t x, int32_t y) {
            const Pixel32 p = AlphaTestPixel(8, 33, x, y);
            if (!p.alpha)
                return;
            uint8_t s[3];
            widened(p, s);
            const uint32_t sa = opacity == 1.0f ? p.alpha
                                                : CBlitType::pAlphaMullTable[BlitNormal.GetOpacity255()][p.alpha];
            const uint32_t da = d[3];
            if (sa == 0)
                return;
            if (sa == 255 || da == 0) {
                memcpy(d, s, 3);
                d[3] = uint8_t(sa);
                return;
            }
            const uint32_t under = da * (255 - sa), total = sa * 255 + under;
            for (int c = 0; c < 3; ++c)
                d[c] = uint8_t((s[c] * sa * 255 + d[c] * under) / total);
            d[3] = uint8_t(total / 255);
        };
        CheckAgainstReference(source, 32, Alpha(16, 32), &BlitNormal, reference, "16 to 32");
    }
    BlitNormal.SetOpacity(1.0f);

    CFrame empty;
    empty.Initialize(33, 20, 32);
    memset(empty.GetBuffer(), 0, size_t(empty.GetYTable()[19] + 33) * 4);
    empty.Blit(&source, 0, 0, &BlitNormal);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 33; ++x) {
            const Pixel32 p = AlphaTestPixel(8, 33, x, y);
            const uint8_t* d = empty.GetBuffer() + (empty.GetYTable()[y] + uint32_t(x)) * 4;
            uint8_t expected[4] = { 0, 0, 0, 0 };
            if (p.alpha) {
                widened(p, expected);
                expected[3] = p.alpha;
            }
            ASSERT_EQ(0, memcmp(d, expected, 4)) << x << ", " << y;
        }
}

// The shadow of a 16-bit sprite on the 32-bit game buffer: every pixel under
// the sprite darkened by the shadow's share of its alpha, nothing else touched.
TEST_F(RLEBlitters, ShadowOnto32BitsDarkensUnderTheSpriteByItsAlpha) {
    CFrame source;
    MakeAlphaTestFrame(&source, 33, 20, 16, 8);
    auto reference = [&](uint8_t* d, int32_t x, int32_t y) {
        const Pixel32 p = AlphaTestPixel(8, 33, x, y);
        const uint32_t strength = p.alpha * 100u / 255u;
        for (int c = 0; c < 3; ++c)
            d[c] = uint8_t(d[c] - (d[c] * strength + 255) / 256);
    };
    CheckAgainstReference(source, 32, Registered(BlitAsShadowBlit, 16, kFrameRLEAlpha, 32), &BlitAsShadowBlit,
                          reference, "shadow 16 to 32");
}

TEST_F(RLEBlitters, Alpha24To24And24To32MatchThePlainMix) {
    CFrame source;
    MakeAlphaTestFrame(&source, 30, 18, 24, 9);
    for (float opacity : { 1.0f, 0.6f }) {
        BlitNormal.SetOpacity(opacity);
        const uint32_t o = RefOpacity255(opacity);
        auto reference = [&](uint8_t* d, int32_t x, int32_t y) {
            const Pixel32 p = AlphaTestPixel(9, 30, x, y);
            if (!p.alpha)
                return;
            const uint8_t s[3] = { p.blue, p.green, p.red };
            const uint32_t a = opacity == 1.0f ? p.alpha : RefScale(p.alpha, o);
            for (int c = 0; c < 3; ++c)
                d[c] = (opacity == 1.0f && p.alpha == 255) ? s[c] : RefMix24(d[c], s[c], a);
        };
        // The normal type serves no 24-bit run-length source: the translucent
        // type registers the 24-bit blitters, drawn here at the normal type's opacity.
        CheckAgainstReference(source, 24, Registered(BlitTrans, 24, kFrameRLEAlpha, 24), &BlitNormal, reference,
                              "24 to 24");
        CheckAgainstReference(source, 32, Registered(BlitTrans, 24, kFrameRLEAlpha, 32), &BlitNormal, reference,
                              "24 to 32");
    }
    BlitNormal.SetOpacity(1.0f);
}

// Draws source at every strip level for each clip case and opacity, each level's
// pixels against the plain level's.
void CheckWidePathsAgainstPlain(const CFrame& source, const std::vector<CClipCase>& cases,
                                const std::vector<float>& opacities, const char* what) {
    const CBlitFunction blit = Registered(BlitTrans, 24, kFrameRLEAlpha, 32);
    const EStripLevel saved = GetStripLevel();
    const int32_t w = int32_t(source.GetWidth()), h = int32_t(source.GetHeight());
    for (float opacity : opacities) {
        BlitNormal.SetOpacity(opacity);
        for (const CClipCase& c : cases) {
            const CRect destRect(c.x, c.y, c.x + c.source.Width(), c.y + c.source.Height());
            CFrame expected;
            expected.Initialize(uint32_t(w + 12), uint32_t(h + 10), 32);
            FillNoise(&expected, 7);
            SetStripLevel(kStripPlain);
            blit(&source, &c.source, &expected, &destRect, &BlitNormal);
            for (int level = kStripPlain + 1; level <= GetBestStripLevel(); ++level) {
                CFrame destination;
                destination.Initialize(uint32_t(w + 12), uint32_t(h + 10), 32);
                FillNoise(&destination, 7);
                SetStripLevel(EStripLevel(level));
                blit(&source, &c.source, &destination, &destRect, &BlitNormal);
                ASSERT_EQ(0, ComparePixels(expected, destination))
                    << what << " width " << w << " opacity " << opacity << " level " << level << " case " << c.name;
            }
        }
    }
    SetStripLevel(saved);
    BlitNormal.SetOpacity(1.0f);
}

// Every column range of a narrow frame, with rows cut at the top and bottom.
std::vector<CClipCase> EveryColumnRange(int32_t w, int32_t h) {
    std::vector<CClipCase> cases;
    for (int32_t l = 0; l < w; ++l)
        for (int32_t r = l + 1; r <= w; ++r)
            cases.push_back({ "columns", CRect(l, (l + r) % 2, r, h - r % 2), 5 + l, 4 });
    return cases;
}

// A 150 x 24 diamond wider than the longest run, soft for 8 pixels at its edge.
void MakeDiamond(CFrame* frame, uint32_t depth) {
    MakeAlphaFrameFrom(frame, 150, 24, depth, [](int32_t x, int32_t y) {
        const int32_t edge = 60 - std::abs(x - 75) - std::abs(y - 12);
        Pixel32 p = { uint8_t(x * 7), uint8_t(y * 11), uint8_t(x ^ y), 0 };
        p.alpha = uint8_t(edge <= 0 ? 0 : edge >= 8 ? 255 : edge * 31);
        if (!p.alpha)
            p.red = p.green = p.blue = 0;
        return p;
    });
}

// A 40 x 16 frame whose translucent layer also covers main-layer pixels.
void MakeOverlappingLayers(CFrame* frame, uint32_t depth) {
    MakeAlphaFrameFromLayers(
        frame, 40, 16, depth, [](int32_t x, int32_t y) { return AlphaTestPixel(3, 40, x, y); },
        [](int32_t x, int32_t y) {
            Pixel32 p = AlphaTestPixel(4, 40, x, y);
            p.alpha = uint8_t(1 + (x * 5 + y) % 254);
            return p;
        });
}

// The one-pass form of the 24-to-32 blit (wide instruction sets) and the form made
// for every draw, against the plain table-driven one, on runs short and
// long: a noisy frame of short runs, a soft disc wider than the longest run and a
// ramp through every alpha, at full and part opacity, every clip case.
TEST_F(RLEBlitters, Alpha24To32WidePathsMatchThePlainOne) {
    CFrame noisy, disc;
    MakeAlphaTestFrame(&noisy, 30, 18, 24, 9);
    MakeDiamond(&disc, 24);
    // Every alpha against every opacity below: the wide path scales alphas by arithmetic.
    CFrame ramp;
    MakeAlphaFrameFrom(&ramp, 256, 12, 24, [](int32_t x, int32_t y) {
        return Pixel32{ uint8_t(x * 5 + y), uint8_t(255 - x), uint8_t(x * 3), uint8_t((x + 85 * y) & 255) };
    });
    const std::vector<float> opacities = { 1.0f, 0.999f, 0.6f, 0.5f, 0.2f, 0.01f };
    for (const CFrame* source : { &noisy, &disc, &ramp })
        CheckWidePathsAgainstPlain(*source, ClipCases(int32_t(source->GetWidth()), int32_t(source->GetHeight())),
                                   opacities, "");
}

// The form joins a row's runs into groups of eight: row y % 71 holds
// an opaque span of that length (0..70) at every alignment, soft spans before and
// after it and a second span behind a gap, so spans end at every place in a group
// and groups are pulled left at the frame's right edge; cut at every column up to
// nine from either side.
TEST_F(RLEBlitters, Alpha24To32FormMatchesThePlainOneOverEveryRunLength) {
    const int32_t w = 100;
    CFrame spans;
    MakeAlphaFrameFrom(&spans, uint32_t(w), 142, 24, [](int32_t x, int32_t y) {
        const int32_t length = y % 71, start = 1 + (y / 71) * 3 + length % 8;
        const int32_t softBefore = length % 3, softAfter = length % 11;
        Pixel32 p = { uint8_t(x * 13 + y), uint8_t(y * 7), uint8_t(x ^ (y * 3)), 0 };
        if (x >= start && x < start + length)
            p.alpha = 255;
        else if (x >= start - softBefore && x < start + length + softAfter)
            p.alpha = uint8_t(1 + (x * 37 + y * 11) % 254);
        else if (x >= 90 && x < 90 + length % 10)
            p.alpha = x % 3 ? 255 : 128;                  // against the right edge
        if (!p.alpha)
            p.red = p.green = p.blue = 0;
        return p;
    });
    std::vector<CClipCase> cases = ClipCases(w, 142);
    for (int32_t cut = 1; cut <= 9; ++cut) {
        cases.push_back({ "left cut", CRect(cut, 0, w, 142), 5 + cut, 4 });
        cases.push_back({ "right cut", CRect(0, 3, w - cut, 142), 5, 4 });
        cases.push_back({ "both cut", CRect(cut, 0, w - cut, 140), 5 + cut, 4 });
    }
    CheckWidePathsAgainstPlain(spans, cases, { 1.0f, 0.999f, 0.5f }, "spans");
}

// Frames the form treats apart: narrower than a group (drawn from the stream) and
// just wide enough (every group pulled inside), one without a main layer, and one
// whose translucent layer also covers main-layer pixels (mixed over them after).
TEST_F(RLEBlitters, Alpha24To32FormMatchesThePlainOneOnNarrowAndLayeredFrames) {
    for (uint32_t width = 1; width <= 12; ++width) {
        CFrame narrow;
        MakeAlphaTestFrame(&narrow, width, 7, 24, 40 + width);
        CheckWidePathsAgainstPlain(narrow, EveryColumnRange(int32_t(width), 7), { 1.0f, 0.5f }, "narrow");
    }
    CFrame noMain;
    MakeAlphaTestFrame(&noMain, 30, 18, 24, 9, false);
    CheckWidePathsAgainstPlain(noMain, ClipCases(30, 18), { 1.0f, 0.3f }, "no main layer");
    CFrame both;
    MakeOverlappingLayers(&both, 24);
    CheckWidePathsAgainstPlain(both, ClipCases(40, 16), { 1.0f, 0.3f }, "both layers");
}

// The form is kept with the frame: a frame made again (new blocks, perhaps at the
// old addresses) draws its new pixels, and a destination of another row length
// takes its own group offsets.
TEST_F(RLEBlitters, Alpha24To32FormFollowsTheFramesBlocksAndRowLength) {
    const CBlitFunction blit = Registered(BlitTrans, 24, kFrameRLEAlpha, 32);
    const EStripLevel saved = GetStripLevel();
    CFrame sprite;
    for (uint32_t seed : { 21u, 22u, 23u }) {
        MakeAlphaTestFrame(&sprite, 40, 12, 24, seed);
        for (uint32_t destinationWidth : { 48u, 64u, 48u }) {
            const CRect source(0, 0, 40, 12);
            const CRect destRect(3, 2, 43, 14);
            CFrame expected, destination;
            expected.Initialize(destinationWidth, 16, 32);
            destination.Initialize(destinationWidth, 16, 32);
            FillNoise(&expected, seed);
            FillNoise(&destination, seed);
            SetStripLevel(kStripPlain);
            blit(&sprite, &source, &expected, &destRect, &BlitNormal);
            SetStripLevel(GetBestStripLevel());
            blit(&sprite, &source, &destination, &destRect, &BlitNormal);
            ASSERT_EQ(0, ComparePixels(expected, destination)) << "seed " << seed << " width " << destinationWidth;
        }
    }
    SetStripLevel(saved);
}

// The 16-to-32 blit draws the frame's ready spans; the stream's decode is the
// reference: frames with runs long and short, without a main layer and with a
// translucent layer over main-layer pixels, every clip case and column range, at
// full and half opacity, destinations of two row lengths, and a frame made again
// with new pixels.
TEST_F(RLEBlitters, Alpha16To32SpansMatchTheStreamsDecode) {
    const CBlitFunction blit = Registered(BlitNormal, 16, kFrameRLEAlpha, 32);
    ASSERT_EQ(blit, &BlitRLEAlpha16To32);
    auto check = [&](const CFrame& source, const std::vector<CClipCase>& cases, const char* what) {
        const int32_t w = int32_t(source.GetWidth()), h = int32_t(source.GetHeight());
        for (float opacity : { 1.0f, 0.5f }) {
            BlitNormal.SetOpacity(opacity);
            for (const CClipCase& c : cases) {
                for (int32_t extra : { 12, 40 }) {
                    const CRect destRect(c.x, c.y, c.x + c.source.Width(), c.y + c.source.Height());
                    CFrame expected, destination;
                    expected.Initialize(uint32_t(w + extra), uint32_t(h + 10), 32);
                    destination.Initialize(uint32_t(w + extra), uint32_t(h + 10), 32);
                    FillNoise(&expected, 3);
                    FillNoise(&destination, 3);
                    BlitRLEAlpha16To32FromStream(&source, &c.source, &expected, &destRect, &BlitNormal);
                    blit(&source, &c.source, &destination, &destRect, &BlitNormal);
                    ASSERT_EQ(0, ComparePixels(expected, destination))
                        << what << " opacity " << opacity << " case " << c.name << " row " << w + extra;
                }
            }
        }
        BlitNormal.SetOpacity(1.0f);
    };
    CFrame disc;
    MakeDiamond(&disc, 16);
    check(disc, ClipCases(150, 24), "disc");
    for (uint32_t seed : { 9u, 10u }) {
        CFrame noisy;
        MakeAlphaTestFrame(&noisy, 13, 7, 16, seed);
        check(noisy, EveryColumnRange(13, 7), "noisy");
    }
    CFrame noMain;
    MakeAlphaTestFrame(&noMain, 30, 18, 16, 9, false);
    check(noMain, ClipCases(30, 18), "no main layer");
    CFrame both;
    MakeOverlappingLayers(&both, 16);
    check(both, ClipCases(40, 16), "both layers");
    CFrame remade;
    for (uint32_t seed : { 21u, 22u }) {
        MakeAlphaTestFrame(&remade, 40, 12, 16, seed);
        check(remade, ClipCases(40, 12), "made again");
    }
}

// The decoders draw the plain 16-bit family's runs in line, without a call through
// the strip tables: every run length 0..63 at every pixel alignment of a 16-byte
// word, against the table's own strip, for each of the eight tables and at full
// and part opacity (the translucent four read the blit's opacity row).
template <CCopyStripFunc (*Table)[64]>
void CopyInline(uint16_t* d, const uint16_t* s, const uint8_t*, uint8_t, int32_t m) {
    DrawRLECopyRun<uint16_t, uint16_t, CCopyStripFunc, Table>(d, reinterpret_cast<const unsigned char*>(s), m);
}
template <CCopyStripFunc (*Table)[64]>
void CopyThroughTable(uint16_t* d, const uint16_t* s, const uint8_t*, uint8_t, int32_t m) {
    (*Table)[m](d, s, unsigned(m));
}
template <CFillStripFunc (*Table)[64]>
void FillInline(uint16_t* d, const uint16_t* s, const uint8_t*, uint8_t, int32_t m) {
    DrawRLEFillRun<uint16_t, uint16_t, CFillStripFunc, Table>(d, s[0], m);
}
template <CFillStripFunc (*Table)[64]>
void FillThroughTable(uint16_t* d, const uint16_t* s, const uint8_t*, uint8_t, int32_t m) {
    (*Table)[m](d, s[0], unsigned(m));
}
template <CCopyAlphaStripFunc (*Table)[64]>
void CopyAlphaInline(uint16_t* d, const uint16_t* s, const uint8_t* a, uint8_t, int32_t m) {
    DrawRLECopyRun<uint16_t, uint16_t, CCopyAlphaStripFunc, Table>(d, reinterpret_cast<const unsigned char*>(s), m,
                                                                   a);
}
template <CCopyAlphaStripFunc (*Table)[64]>
void CopyAlphaThroughTable(uint16_t* d, const uint16_t* s, const uint8_t* a, uint8_t, int32_t m) {
    (*Table)[m](d, s, a, unsigned(m));
}
template <CFillAlphaStripFunc (*Table)[64]>
void FillAlphaInline(uint16_t* d, const uint16_t* s, const uint8_t*, uint8_t runAlpha, int32_t m) {
    DrawRLEFillRun<uint16_t, uint16_t, CFillAlphaStripFunc, Table>(d, s[0], m, runAlpha);
}
template <CFillAlphaStripFunc (*Table)[64]>
void FillAlphaThroughTable(uint16_t* d, const uint16_t* s, const uint8_t*, uint8_t runAlpha, int32_t m) {
    (*Table)[m](d, s[0], runAlpha, unsigned(m));
}

struct CInlineRunCase {
    const char* name;
    void        (*inlineRun)(uint16_t*, const uint16_t*, const uint8_t*, uint8_t, int32_t);
    void        (*tableRun)(uint16_t*, const uint16_t*, const uint8_t*, uint8_t, int32_t);
};
#define BRIX_INLINE_CASE(Kind, Table) { #Table, &Kind##Inline<&Table>, &Kind##ThroughTable<&Table> }
const CInlineRunCase kInlineRuns[] = {
    BRIX_INLINE_CASE(Copy, CopyOpaqueStripFuncTable16To16),
    BRIX_INLINE_CASE(Fill, FillOpaqueStripFuncTable16To16),
    BRIX_INLINE_CASE(CopyAlpha, CopyAlphaStripFuncTable16To16),
    BRIX_INLINE_CASE(FillAlpha, FillAlphaStripFuncTable16To16),
    BRIX_INLINE_CASE(Copy, CopyTranslucentOpaqueStripFuncTable16To16),
    BRIX_INLINE_CASE(Fill, FillTranslucentOpaqueStripFuncTable16To16),
    BRIX_INLINE_CASE(CopyAlpha, CopyTranslucentAlphaStripFuncTable16To16),
    BRIX_INLINE_CASE(FillAlpha, FillTranslucentAlphaStripFuncTable16To16),
};
#undef BRIX_INLINE_CASE

TEST_F(RLEBlitters, Inline16To16RunsMatchTheirTablesStrips) {
    std::mt19937 random(55);
    // Alphas lean on 0, 255 and their neighbours, where the mixes turn.
    auto alphaByte = [&random]() {
        const uint32_t r = random();
        return uint8_t((r & 3) == 0 ? 0 : (r & 3) == 1 ? 255 - (r >> 8) % 3 : r >> 8);
    };
    const int32_t kGuard = 8;
    for (uint32_t opacity : { 255u, 128u, 3u }) {
        CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[opacity];
        for (const CInlineRunCase& run : kInlineRuns) {
            for (int32_t m = 0; m < 64; ++m) {
                for (int32_t offset = 0; offset < 8; ++offset) {
                    std::vector<uint16_t> source(size_t(m + 1 + offset)), expected(size_t(m + 2 * kGuard + offset));
                    std::vector<uint8_t> alpha(size_t(m + 1));
                    for (uint16_t& v : source)
                        v = uint16_t(random());
                    for (uint16_t& v : expected)
                        v = uint16_t(random());
                    for (uint8_t& a : alpha)
                        a = alphaByte();
                    const uint8_t runAlpha = alphaByte();
                    std::vector<uint16_t> actual = expected;
                    run.tableRun(expected.data() + kGuard + offset, source.data() + offset, alpha.data(), runAlpha,
                                 m);
                    run.inlineRun(actual.data() + kGuard + offset, source.data() + offset, alpha.data(), runAlpha,
                                  m);
                    ASSERT_EQ(expected, actual) << run.name << " length " << m << " offset " << offset
                                                << " opacity " << opacity;
                }
            }
        }
    }
    CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[255];
}

TEST_F(RLEBlitters, MissingLayersAreNotDrawn) {
    CFrame onlyTranslucent;
    MakeAlphaTestFrame(&onlyTranslucent, 20, 10, 16, 3, false);
    auto reference = [&](uint8_t* d, int32_t x, int32_t y) {
        const Pixel32 p = AlphaTestPixel(3, 20, x, y);
        if (!p.alpha || p.alpha == 255)
            return;
        uint16_t v;
        memcpy(&v, d, 2);
        v = uint16_t(RefMix565(v, CBlitType::RGBTo16Bit(p.red, p.green, p.blue) & 0xFFFF, p.alpha));
        memcpy(d, &v, 2);
    };
    CheckAgainstReference(onlyTranslucent, 16, Alpha(16, 16), &BlitNormal, reference, "translucent only");

    CFrame neither;
    neither.Initialize(20, 10, 16);
    neither.SetRunLengthBlock(nullptr, nullptr, kFrameRLEAlpha);
    CheckAgainstReference(neither, 16, Alpha(16, 16), &BlitNormal, [](uint8_t*, int32_t, int32_t) {},
                          "no layers");
}

// ---- Five-level frames --------------------------------------------------------

TEST_F(RLEBlitters, FiveLevelLayersMoveToWeakerMixesWithOpacity) {
    CFrame source;
    MakeFiveLevelTestFrame(&source, 36, 20, 4, 0xFF);
    const uint8_t* strong = CBlitType::Alpha20_80.GetData();   // [d * 256 + s]: 80 % source
    const uint8_t* middle = CBlitType::Alpha40_60.GetData();
    // Opacities 1.0 down to 0.1 cover the six levels: 0, 1, 2, 3, 4 and 5 (nothing drawn).
    for (float opacity : { 1.0f, 0.8f, 0.6f, 0.45f, 0.25f, 0.1f }) {
        BlitNormal.SetOpacity(opacity);
        const uint32_t level = BlitNormal.GetOpacity6Level();
        auto reference8 = [&](uint8_t* d, int32_t x, int32_t y) {
            uint32_t layer;
            const uint8_t s = FiveLevelTestPixel(4, 36, x, y, &layer);
            if (!s || layer + level > 4)
                return;
            switch (layer + level) {
            case 0: *d = s; break;
            case 1: *d = strong[*d * 256 + s]; break;
            case 2: *d = middle[*d * 256 + s]; break;
            case 3: *d = middle[s * 256 + *d]; break;
            default: *d = strong[s * 256 + *d]; break;
            }
        };
        CheckAgainstReference(source, 8, FiveLevel(BlitNormal, 8), &BlitNormal, reference8, "8 to 8");
        auto reference16 = [&](uint8_t* d, int32_t x, int32_t y) {
            uint32_t layer;
            const uint8_t s = FiveLevelTestPixel(4, 36, x, y, &layer);
            if (s && layer + level <= 4) {
                const uint16_t v = uint16_t(CBlitType::p16BitGamePaletteLookup[s]);
                memcpy(d, &v, 2);
            }
        };
        CheckAgainstReference(source, 16, FiveLevel(BlitNormal, 16), &BlitNormal, reference16, "8 to 16");
    }
    BlitNormal.SetOpacity(1.0f);
}

TEST_F(RLEBlitters, FiveLevelFrameWithoutSomeLayersDrawsTheOthers) {
    CFrame source;
    MakeFiveLevelTestFrame(&source, 24, 12, 6, 0x1 | 0x2 | 0x4 | 0x10);   // no 40 layer
    BlitNormal.SetOpacity(1.0f);
    const uint8_t* strong = CBlitType::Alpha20_80.GetData();
    const uint8_t* middle = CBlitType::Alpha40_60.GetData();
    auto reference = [&](uint8_t* d, int32_t x, int32_t y) {
        uint32_t layer;
        const uint8_t s = FiveLevelTestPixel(6, 24, x, y, &layer);
        if (!s || layer == 3)
            return;
        const uint8_t mixed[5] = { s, strong[*d * 256 + s], middle[*d * 256 + s], 0, strong[s * 256 + *d] };
        *d = mixed[layer];
    };
    CheckAgainstReference(source, 8, FiveLevel(BlitNormal, 8), &BlitNormal, reference, "no 40 layer");
}

// The palette-driven strips read the blit type's own remap table, published before they run.
TEST_F(RLEBlitters, FiveLevelPublishesTheBlitTypesLookup) {
    CFrame source;
    MakeFiveLevelTestFrame(&source, 20, 10, 2, 0x1);
    CPalette* remap = BlackBiasBlit.GetRemapPalette();
    remap->Allocate(kPalettePairLookup);
    std::mt19937 random(3);
    for (uint32_t i = 0; i < 65536; ++i)
        remap->GetData()[i] = uint8_t(random());
    CGenericUsePaletteStrip::pCurLookup = nullptr;
    const uint8_t* table = remap->GetData();
    auto reference = [&](uint8_t* d, int32_t x, int32_t y) {
        uint32_t layer;
        const uint8_t s = FiveLevelTestPixel(2, 20, x, y, &layer);
        if (s && layer == 0)
            *d = table[s * 256 + *d];
    };
    CheckAgainstReference(source, 8, FiveLevel(BlackBiasBlit, 8), &BlackBiasBlit, reference, "black bias");
    EXPECT_EQ(table, CGenericUsePaletteStrip::pCurLookup);
    remap->Deallocate();
}

// A lookup blit type with no pair table, or a table of a shorter kind, draws
// nothing (it read through a null or short table before).
TEST_F(RLEBlitters, FiveLevelWithoutAWholeLookupDrawsNothing) {
    CFrame source;
    MakeFiveLevelTestFrame(&source, 20, 10, 2, 0x1 | 0x2 | 0x10);
    CPalette* remap = BlendAmplifyLightBlit.GetRemapPalette();
    const auto nothing = [](uint8_t*, int32_t, int32_t) {};
    for (PaletteOperation_t kind : { kPaletteNone, kPaletteIndexLookup, kPaletteInverse15 }) {
        SCOPED_TRACE(int(kind));
        if (kind == kPaletteNone)
            remap->Deallocate();
        else
            remap->Allocate(kind);
        CheckAgainstReference(source, 8, FiveLevel(BlendAmplifyLightBlit, 8), &BlendAmplifyLightBlit, nothing,
                              "no pair table");
        remap->Deallocate();
    }
}

}  // namespace
