// The transparent mask, the fonts' blit type, below full opacity: the kinds of
// frame the glyph cache makes (plain 32-bit pixels with straight alpha at a
// 32-bit default depth, 16-bit run-length frames with 8-bit alpha at a 16-bit
// one) drawn onto 16- and 32-bit surfaces at the opacities the window toolkit's
// disabled look sets, each destination pixel against arithmetic written from
// the blend rules; then real glyphs printed faded onto an opaque 32-bit screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/PixelStrips.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "tests/drawing/RLETestImages.h"
#include "tests/images/FontFixture.h"

namespace {

// ---- Reference arithmetic ---------------------------------------------------------

uint32_t RefOpacity255(float opacity) { return uint32_t(opacity * 255.0f + 0.5f); }
// Entry a of opacity row L: floor(a x L / 255).
uint32_t RefRow(uint32_t opacity255, uint32_t a) { return a * opacity255 / 255; }
// A step of a x (s - d) / 255 toward s, truncated toward zero.
uint8_t RefTrunc255(uint32_t d, uint32_t s, uint32_t a) {
    return uint8_t(int32_t(d) + int32_t(a) * (int32_t(s) - int32_t(d)) / 255);
}
// The 5:6:5 mix: red and blue move (a >> 3) / 32 of the way, green (a >> 2) / 64, floored.
uint32_t RefMix565(uint32_t d, uint32_t s, uint32_t a) {
    auto field = [](int32_t dv, int32_t sv, int32_t step, int32_t scale) {
        const int32_t product = step * (sv - dv);
        return dv + (product >= 0 ? product / scale : -((-product + scale - 1) / scale));
    };
    const int32_t k = int32_t(a >> 3), g = int32_t(a >> 2);
    return uint32_t(field(int32_t(d >> 11), int32_t(s >> 11), k, 32) << 11 |
                    field(int32_t((d >> 5) & 63), int32_t((s >> 5) & 63), g, 64) << 5 |
                    field(int32_t(d & 31), int32_t(s & 31), k, 32));
}

// A plain 32-bit pixel over a 32-bit one by alpha a: colours step toward the
// source, the coverage toward opaque; above 252 the source itself, opaque.
void RefOver32(uint8_t* d, const Pixel32& s, uint32_t a) {
    if (a > 252) {
        d[0] = s.blue, d[1] = s.green, d[2] = s.red, d[3] = 255;
    } else if (a) {
        d[0] = RefTrunc255(d[0], s.blue, a);
        d[1] = RefTrunc255(d[1], s.green, a);
        d[2] = RefTrunc255(d[2], s.red, a);
        d[3] = RefTrunc255(d[3], 255, a);
    }
}

// The source kinds and the destination depths, each with its rule.
enum ESourceKind { kPlain32, kRunLength16 };

struct CKindCase {
    const char* m_Name;
    ESourceKind m_Kind;
    uint32_t    m_Depth;                                // of the destination
};

const CKindCase kKindCases[] = {
    { "plain 32 onto 32", kPlain32, 32 },
    { "plain 32 onto 16", kPlain32, 16 },
    { "run-length 16 onto 16", kRunLength16, 16 },
    { "run-length 16 onto 32", kRunLength16, 32 },
};

const float kOpacities[] = { 1.0f, 0.999f, 0.6f, 0.4f, 0.0f };

const uint32_t kSeed = 12, kWidth = 37, kHeight = 21;

Pixel32 SourcePixel(int32_t x, int32_t y) {
    return AlphaTestPixel(kSeed, kWidth, x, y);
}

// What one source pixel p makes of the destination bytes d at the opacity.
void Reference(const CKindCase& c, float opacity, const Pixel32& p, uint8_t* d) {
    const uint32_t o = RefOpacity255(opacity);
    const bool full = opacity == 1.0f;
    if (c.m_Kind == kPlain32 && c.m_Depth == 32) {
        RefOver32(d, p, full ? p.alpha : RefRow(o, p.alpha));
    } else if (c.m_Kind == kPlain32) {
        // No translucent form onto 16 bits: the source alpha (as x 255 / 256) at
        // every opacity, over the destination widened to 8 bits a channel.
        uint16_t v;
        memcpy(&v, d, 2);
        const uint32_t a = (uint32_t(p.alpha) * 255) >> 8;
        v = uint16_t(CBlitType::RGBTo16Bit(RefTrunc255(pTable5BitTo8Bit[v >> 11], p.red, a),
                                           RefTrunc255(pTable6BitTo8Bit[(v >> 5) & 63], p.green, a),
                                           RefTrunc255(pTable5BitTo8Bit[v & 31], p.blue, a)));
        memcpy(d, &v, 2);
    } else if (!p.alpha) {
        // Not in the run-length frame: left alone.
    } else if (c.m_Depth == 16) {
        const uint32_t s = CBlitType::RGBTo16Bit(p.red, p.green, p.blue) & 0xFFFF;
        uint16_t v;
        memcpy(&v, d, 2);
        if (full)
            v = uint16_t(p.alpha == 255 ? s : RefMix565(v, s, p.alpha));
        else
            v = uint16_t(RefMix565(v, s, RefRow(o, p.alpha)));
        memcpy(d, &v, 2);
    } else {
        // The widened 5:6:5 colour over the destination with straight alpha; into a
        // transparent destination pixel the colour and alpha as they stand.
        const uint32_t s16 = CBlitType::RGBTo16Bit(p.red, p.green, p.blue);
        const uint32_t s[3] = { pTable5BitTo8Bit[s16 & 31], pTable6BitTo8Bit[(s16 >> 5) & 63],
                                pTable5BitTo8Bit[(s16 >> 11) & 31] };
        const uint32_t sa = full ? p.alpha : RefRow(o, p.alpha), da = d[3];
        if (sa == 0 && da != 0)
            return;
        if (sa == 255 || da == 0) {
            for (int k = 0; k < 3; ++k)
                d[k] = uint8_t(s[k]);
            d[3] = uint8_t(sa);
            return;
        }
        const uint32_t under = da * (255 - sa), total = sa * 255 + under;
        for (int k = 0; k < 3; ++k)
            d[k] = uint8_t((s[k] * sa * 255 + d[k] * under) / total);
        d[3] = uint8_t(total / 255);
    }
}

void MakeSource(ESourceKind kind, CFrame* source) {
    if (kind == kPlain32)
        MakePlain32(source, SourcePixel, kWidth, kHeight, [](const Pixel32&) { return true; });
    else
        MakeAlphaTestFrame(source, kWidth, kHeight, 16, kSeed);
}

// A noisy destination, or an opaque screen (the same with every alpha byte 255).
void MakeDestination(CFrame* frame, uint32_t depth, bool opaque) {
    frame->Initialize(kWidth + 12, kHeight + 10, depth);
    FillNoise(frame, 77);
    if (opaque && depth == 32)
        for (uint32_t y = 0; y < frame->GetHeight(); ++y)
            for (uint32_t x = 0; x < frame->GetWidth(); ++x)
                frame->GetBuffer()[(frame->GetYTable()[y] + x) * 4 + 3] = 255;
}

class TransparentMaskOpacity : public ::testing::Test {
protected:
    void SetUp() override { CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr); }
    void TearDown() override {
        BlitTrans.SetOpacity(1.0f);
        CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[255];
    }
};

// ---- Every source kind, destination depth and opacity -------------------------------

TEST_F(TransparentMaskOpacity, EachFontSourceKindFadesByItsRuleOnEveryDepth) {
    // Where the source's top-left lands: whole, and cut by the left and top edges.
    const int32_t places[][2] = { { 5, 4 }, { -3, -2 } };
    for (const CKindCase& c : kKindCases) {
        CFrame source;
        MakeSource(c.m_Kind, &source);
        for (float opacity : kOpacities) {
            for (bool opaque : { false, true }) {
                for (const auto& place : places) {
                    SCOPED_TRACE(testing::Message() << c.m_Name << ", opacity " << opacity
                                                    << (opaque ? ", opaque screen" : ", noise") << ", at "
                                                    << place[0] << "," << place[1]);
                    CFrame destination, expected;
                    MakeDestination(&destination, c.m_Depth, opaque);
                    MakeDestination(&expected, c.m_Depth, opaque);
                    const uint32_t bytes = c.m_Depth / 8;
                    for (int32_t y = 0; y < int32_t(kHeight); ++y)
                        for (int32_t x = 0; x < int32_t(kWidth); ++x) {
                            const int32_t dx = x + place[0], dy = y + place[1];
                            if (dx >= 0 && dy >= 0)
                                Reference(c, opacity, SourcePixel(x, y),
                                          expected.GetBuffer() + (expected.GetYTable()[dy] + uint32_t(dx)) * bytes);
                        }
                    BlitTrans.SetOpacity(opacity);
                    destination.Blit(&source, place[0], place[1], &BlitTrans);
                    BlitTrans.SetOpacity(1.0f);
                    ASSERT_EQ(0u, ComparePixels(expected, destination));
                }
            }
        }
    }
}

// The faded transparent mask keeps an opaque 32-bit screen opaque, draws
// nothing at opacity 0, and at the top row (0.999) what full opacity draws.
TEST_F(TransparentMaskOpacity, OntoAnOpaque32BitScreenFadingNeverUncoversIt) {
    for (ESourceKind kind : { kPlain32, kRunLength16 }) {
        CFrame source;
        MakeSource(kind, &source);
        CFrame untouched, full, top;
        MakeDestination(&untouched, 32, true);
        MakeDestination(&full, 32, true);
        MakeDestination(&top, 32, true);
        full.Blit(&source, 2, 3, &BlitTrans);
        BlitTrans.SetOpacity(0.999f);
        top.Blit(&source, 2, 3, &BlitTrans);
        EXPECT_EQ(0u, ComparePixels(full, top)) << kind;
        for (float opacity : { 0.6f, 0.4f, 0.0f }) {
            CFrame faded;
            MakeDestination(&faded, 32, true);
            BlitTrans.SetOpacity(opacity);
            faded.Blit(&source, 2, 3, &BlitTrans);
            for (uint32_t y = 0; y < faded.GetHeight(); ++y)
                for (uint32_t x = 0; x < faded.GetWidth(); ++x)
                    ASSERT_EQ(faded.GetBuffer()[(faded.GetYTable()[y] + x) * 4 + 3], 255)
                        << kind << ", opacity " << opacity << " at " << x << "," << y;
            if (opacity == 0.0f)
                EXPECT_EQ(0u, ComparePixels(untouched, faded)) << kind;
            else
                EXPECT_NE(0u, ComparePixels(untouched, faded)) << kind;
        }
        BlitTrans.SetOpacity(1.0f);
    }
}

// The faded 32-bit strip on each processor path, every run length from 0 to 40
// at four alignments, against the rule pixel by pixel (and nothing around the run).
TEST_F(TransparentMaskOpacity, TheFaded32BitStripMatchesTheRuleOnEveryPath) {
    std::mt19937 random(3);
    const EStripLevel saved = GetStripLevel();
    for (uint32_t row : { 0u, 102u, 153u, 254u, 255u }) {
        CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[row];
        for (int level = kStripPlain; level <= GetBestStripLevel(); ++level) {
            SetStripLevel(EStripLevel(level));
            for (unsigned offset = 0; offset < 4; ++offset)
                for (unsigned count = 0; count <= 40; ++count) {
                    std::vector<Pixel32> source(48), before(48);
                    for (size_t i = 0; i < source.size(); ++i) {
                        const uint32_t v = random(), w = random();
                        // Runs of clear, solid and soft pixels, as glyphs have.
                        const uint32_t kind = (i / 5 + w) % 3;
                        const uint8_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(w >> 24);
                        source[i] = Pixel32{ uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), alpha };
                        before[i] = Pixel32{ uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(v >> 24) };
                    }
                    std::vector<Pixel32> expected = before, drawn = before;
                    for (unsigned i = 0; i < count; ++i)
                        RefOver32(reinterpret_cast<uint8_t*>(&expected[offset + i]), source[i + 3],
                                  RefRow(row, source[i + 3].alpha));
                    CTranslucent32To32Strip::DoStrip(drawn.data() + offset, source.data() + 3, count, nullptr, 0, 0);
                    ASSERT_EQ(memcmp(drawn.data(), expected.data(), drawn.size() * sizeof(Pixel32)), 0)
                        << "row " << row << ", level " << level << ", offset " << offset << ", count " << count;
                }
        }
    }
    SetStripLevel(saved);
}

// ---- Real glyphs --------------------------------------------------------------------

class FadedGlyphs : public FontFixture {
protected:
    void TearDown() override {
        BlitTrans.SetOpacity(1.0f);
        FontFixture::TearDown();
    }
};

// A line printed with the toolkit's disabled opacities onto a dark opaque 32-bit
// screen, with glyphs made at either default depth: the screen stays opaque, the
// ink is no brighter than the opacity's share of the way to its colour, a lower
// opacity gives dimmer ink, and opacity 0 prints nothing.
TEST_F(FadedGlyphs, PrintedTextDimsWithTheOpacityOnAnOpaqueScreen) {
    const uint8_t background[3] = { 66, 44, 10 };                  // blue, green, red
    for (uint32_t depth : { 32u, 16u }) {
        CFrame::SetDefaultGraphicBitDepth(depth);
        CFont font;
        font.SetGeneratedColor(CColor(255, 240, 200, 255));
        ASSERT_NE(font.GetFrame('D'), nullptr);
        EXPECT_EQ(font.GetFrame('D')->GetBitDepth(), depth);
        uint32_t previousRed = 256;
        for (float opacity : { 1.0f, 0.6f, 0.4f, 0.0f }) {
            SCOPED_TRACE(testing::Message() << "glyphs at " << depth << " bits, opacity " << opacity);
            CFrame screen;
            screen.Initialize(120, 40, 32);
            for (uint32_t y = 0; y < 40; ++y)
                for (uint32_t x = 0; x < 120; ++x) {
                    uint8_t* p = screen.GetBuffer() + (screen.GetYTable()[y] + x) * 4;
                    memcpy(p, background, 3);
                    p[3] = 255;
                }
            BlitTrans.SetOpacity(opacity);
            font.Print(&screen, 4, 8, "Disabled");
            BlitTrans.SetOpacity(1.0f);
            uint32_t brightestRed = 0, changed = 0;
            for (uint32_t y = 0; y < 40; ++y)
                for (uint32_t x = 0; x < 120; ++x) {
                    const uint8_t* p = screen.GetBuffer() + (screen.GetYTable()[y] + x) * 4;
                    ASSERT_EQ(p[3], 255) << x << "," << y;
                    changed += memcmp(p, background, 3) != 0;
                    brightestRed = std::max<uint32_t>(brightestRed, p[2]);
                }
            // Red goes from 10 toward 255: at most the opacity's share of the way.
            const uint32_t limit = 10 + uint32_t(opacity * 245.0f) + 1;
            EXPECT_LE(brightestRed, limit);
            if (opacity == 1.0f) {
                EXPECT_GE(brightestRed, 250u);
            }
            if (opacity == 0.0f) {
                EXPECT_EQ(changed, 0u);
            } else {
                EXPECT_GT(changed, 20u);
                EXPECT_LT(brightestRed, previousRed);
            }
            previousRed = brightestRed;
        }
    }
}

} // namespace
