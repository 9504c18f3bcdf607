/*
 * Checks the nearest-pixel scalers, the filtered scalers, any-size and power-of-two tiling, the
 * texturing of run-length frames, and the helpers that register them. Each test fills frames with
 * seeded noise and keeps a second frame initialised from the destination before drawing. It runs
 * the blit function that a blit type picks for the frame pair. Then it compares every destination
 * pixel either with a reference computed here or, outside the drawn area, with the kept frame. The
 * fixture sets the shared palette lookup and requires BlitNormal's plain copies, because several
 * paths and references end in them. Tests that change shared state (BlitNormal's registrations and
 * opacity, the installed 8-bit depth change) put it back before they end.
 */
#include "drawing/ScaleBlitters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "drawing/RLEBlitters.h"
#include "images/Frame.h"
#include "images/RLEStream.h"
#include "tests/drawing/RLETestImages.h"

namespace {

// A bare blit type for calling blit functions directly. A fresh instance holds just what a
// register helper adds, as the registration test counts.
class CTestBlitType : public CBlitType {};
// Scaling types take rectangles of different sizes, so the frame's blit leaves the source rectangle alone.
class CTestScaleType : public CBlitType {
public:
    // Only the tests that draw through CFrame::Blit need this. The others call the blit function
    // themselves, and that call skips the frame's size check.
    bool DebugRequiresSameSizeSourceAndDest() const override { return false; }
};

// ---------------------------------------------------------------------------
// Frames and pixels

template <class T> T& Px(const CFrame& frame, uint32_t x, uint32_t y) {
    // Y-table entries are offsets in pixels, not bytes, so indexing a T pointer with entry plus x
    // lands on the pixel. T must have the frame's pixel size. Returning a reference lets tests
    // write source pixels as well as read them.
    return reinterpret_cast<T*>(frame.GetBuffer())[frame.GetYTable()[y] + x];
}

// One seed always gives the same bytes, so a failing pixel can be reproduced from the seed in the
// test.
void MakeNoiseFrame(CFrame* frame, uint32_t width, uint32_t height, uint32_t depth, uint32_t seed) {
    frame->Initialize(width, height, depth);
    FillNoise(frame, seed);
}

bool SamePixel(const CFrame& a, uint32_t ax, uint32_t ay, const CFrame& b, uint32_t bx, uint32_t by) {
    // Both frames must share a depth: the byte count comes from a alone and is applied to b's
    // offsets too.
    const uint32_t bytes = a.GetBytesPerPixel();
    return memcmp(a.GetBuffer() + (a.GetYTable()[ay] + ax) * bytes, b.GetBuffer() + (b.GetYTable()[by] + bx) * bytes,
                  bytes) == 0;
}

// ---------------------------------------------------------------------------
// The filtered and tiling paths finish through BlitNormal's own plain copies and
// conversions, so those must be registered.

void RequireNormal(uint32_t sd, uint32_t sc, uint32_t dd) {
    // A failed assertion returns only from this helper. It still records a fatal failure, so gtest
    // runs no test body after SetUp, and the streamed depths name the missing pair.
    ASSERT_NE(BlitNormal.FindBlitFunction(sd, sc, dd, 0), nullptr) << sd << " > " << dd;
}

class ScaleBlitters : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before the lookup is overwritten, so the values set next are the ones the 8-to-16
        // checks read.
        CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr);
        // The multiplier is odd, so the product modulo 65536 gives a different value for each of
        // the 256 indices, with index 0 mapping to 0. A wrong palette index therefore shows up as
        // a wrong colour.
        for (uint32_t i = 0; i < 256; ++i)
            CBlitType::p16BitGamePaletteLookup[i] = (i * 0x9E37u) & 0xFFFF;
        // Same-depth copies at all four depths, the conversions into 16 and 24 bits, and the
        // run-length alpha 16-bit copy, as used by the filtered and tiling references.
        RequireNormal(8, 0, 8);
        RequireNormal(16, 0, 16);
        RequireNormal(24, 0, 24);
        RequireNormal(32, 0, 32);
        RequireNormal(8, 0, 16);
        RequireNormal(24, 0, 16);
        RequireNormal(32, 0, 16);
        RequireNormal(16, 0, 24);
        RequireNormal(16, kFrameRLEAlpha, 16);
        // BlitNormal is shared by all tests, so it is set to full opacity here. Its copies in the
        // reference paths then reproduce pixels without blending.
        BlitNormal.SetOpacity(1.0f);
    }
};

// ---------------------------------------------------------------------------
// Nearest-pixel scaling

struct CScaleCase {
    // The two depths choose the registered pair. The frame sizes and rectangles are separate, so a
    // case can draw part of a frame onto part of another. Any opacity other than 1 also checks
    // that the translucency table is selected.
    const char* name;
    uint32_t    sourceDepth, destDepth;
    uint32_t    sw, sh;
    CRect       sourceRect;
    uint32_t    dw, dh;
    CRect       destRect;
    float       opacity;
};

// The cases cover enlarging, shrinking, odd ratios, rectangles offset inside both frames, and the
// 8-to-16 and 24-to-32 conversions.
const CScaleCase kScaleCases[] = {
    { "16 up 2x",               16, 16,  4,  4, CRect(0, 0, 4, 4),    8,  8, CRect(0, 0, 8, 8),    1.0f },
    { "16 down, odd, offset",   16, 16, 13,  9, CRect(2, 1, 13, 8),  10,  6, CRect(3, 2, 8, 5),    1.0f },
    { "16 translucent",         16, 16,  7,  5, CRect(0, 0, 7, 5),   12, 12, CRect(1, 1, 12, 10),  0.5f },
    { "8 up, odd",               8,  8,  5,  3, CRect(1, 0, 4, 3),   11,  9, CRect(0, 2, 11, 9),   1.0f },
    { "8 to 16",                 8, 16,  9,  9, CRect(0, 0, 9, 9),    6, 14, CRect(0, 0, 5, 14),   1.0f },
    { "24 down 0.5x",           24, 24, 16, 16, CRect(0, 0, 16, 16),  8,  8, CRect(0, 0, 8, 8),    1.0f },
    { "24 to 32 keeps alpha",   24, 32,  6,  7, CRect(1, 2, 6, 7),   17, 13, CRect(2, 1, 17, 12),  1.0f },
};

TEST_F(ScaleBlitters, NearestScalingTakesTheFixedPointSampleOfEachDestinationPixel) {
    // The blit function is called directly, so no frame size check runs and the plain test type is
    // enough.
    CTestBlitType type;
    RegisterScaleBlitters(type);
    for (const CScaleCase& c : kScaleCases) {
        SCOPED_TRACE(c.name);
        CFrame source, dest, before;
        MakeNoiseFrame(&source, c.sw, c.sh, c.sourceDepth, 11);
        MakeNoiseFrame(&dest, c.dw, c.dh, c.destDepth, 12);
        before.Initialize(&dest);
        type.SetOpacity(c.opacity);
        // Cleared before the draw, so the check below sees the table chosen by this blit, not one
        // left over from an earlier case.
        CBlitType::pCurAlphaMullTable = nullptr;
        // The function is looked up from the depths and compression of the two frames, so a
        // missing registration fails here rather than crashing in the call.
        const CBlitFunction f = type.GetBlitFunction(&source, &dest);
        ASSERT_NE(f, nullptr);
        f(&source, &c.sourceRect, &dest, &c.destRect, &type);
        // At any opacity below 1, the blit must leave the shared table pointer on the entry for
        // the type's opacity expressed out of 255.
        if (c.opacity != 1.0f) {
            EXPECT_EQ(CBlitType::pCurAlphaMullTable, CBlitType::pAlphaMullTable[type.GetOpacity255()]);
        }

        // A 16.16 fixed-point step of source extent over destination extent. For "16 down, odd,
        // offset" the source is 11 wide onto 5, so stepX = (11 << 16) / 5 = 144179.
        const uint32_t stepX = (uint32_t(c.sourceRect.Width()) << 16) / uint32_t(c.destRect.Width());
        const uint32_t stepY = (uint32_t(c.sourceRect.Height()) << 16) / uint32_t(c.destRect.Height());
        for (uint32_t y = 0; y < c.dh; ++y) {
            for (uint32_t x = 0; x < c.dw; ++x) {
                // Noise outside the destination rectangle must survive the blit byte for byte.
                const bool inside = int32_t(x) >= c.destRect.left && int32_t(x) < c.destRect.right &&
                                    int32_t(y) >= c.destRect.top && int32_t(y) < c.destRect.bottom;
                if (!inside) {
                    ASSERT_TRUE(SamePixel(dest, x, y, before, x, y)) << x << "," << y;
                    continue;
                }
                // The sample is the truncated source offset of each destination column, not its
                // centre. For "16 down, odd, offset", x = 7 gives (4 * 144179) >> 16 = 8, so sx =
                // 2 + 8 = 10. For "16 up 2x", x = 5 gives (5 * 32768) >> 16 = 2.
                const uint32_t sx = uint32_t(c.sourceRect.left) + (((x - c.destRect.left) * stepX) >> 16);
                const uint32_t sy = uint32_t(c.sourceRect.top) + (((y - c.destRect.top) * stepY) >> 16);
                // Every same-depth case, the half-opacity one included, expects the exact source
                // bytes at the sampled position.
                if (c.sourceDepth == c.destDepth) {
                    ASSERT_TRUE(SamePixel(dest, x, y, source, sx, sy)) << x << "," << y;
                } else if (c.sourceDepth == 8) {
                    // 8-bit sources become 16-bit pixels through the palette lookup filled in
                    // SetUp.
                    ASSERT_EQ(Px<unsigned short>(dest, x, y),
                              CBlitType::p16BitGamePaletteLookup[Px<unsigned char>(source, sx, sy)]);
                } else {
                    // For 24 to 32 bits, the three colour bytes come from the source while the
                    // alpha byte keeps the destination's old value.
                    const Pixel24& s = Px<Pixel24>(source, sx, sy);
                    const Pixel32& d = Px<Pixel32>(dest, x, y);
                    ASSERT_EQ(std::make_tuple(d.blue, d.green, d.red, d.alpha),
                              std::make_tuple(s.blue, s.green, s.red, Px<Pixel32>(before, x, y).alpha));
                }
            }
        }
    }
}

TEST_F(ScaleBlitters, NearestScalingRepeatsBlocksAndHonoursTheSourceTop) {
    // This test draws through CFrame::Blit, which would reject a 4x4 source onto an 8x8
    // destination without the scaling type's override.
    CTestScaleType type;
    RegisterScaleBlitters(type);
    CFrame source, dest;
    MakeNoiseFrame(&source, 4, 4, 16, 3);
    dest.Initialize(8, 8, 16);
    CRect sourceRect(0, 0, 4, 4), destRect(0, 0, 8, 8);
    // At exactly 2x each source pixel becomes a 2x2 block, so destination (x, y) reads source (x /
    // 2, y / 2).
    ASSERT_EQ(dest.Blit(&source, &sourceRect, &destRect, &type), 1);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            ASSERT_EQ(Px<unsigned short>(dest, x, y), Px<unsigned short>(source, x / 2, y / 2));

    CFrame strip;
    strip.Initialize(4, 2, 16);
    const CRect fromRow2(0, 2, 4, 4), twoRows(0, 0, 4, 2);
    // The source rectangle starts at row 2 with a 1:1 step. Strip row 0 must therefore come from
    // source row 2, which shows the scaler adds the rectangle's top instead of starting at row 0.
    type.GetBlitFunction(&source, &strip)(&source, &fromRow2, &strip, &twoRows, &type);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(Px<unsigned short>(strip, x, y), Px<unsigned short>(source, x, y + 2));
}

TEST_F(ScaleBlitters, NearestScalingThroughAClippedBlitAndRefusingOutsideSources) {
    CTestScaleType type;
    RegisterScaleBlitters(type);
    CFrame source, dest, before;
    MakeNoiseFrame(&source, 16, 16, 16, 5);
    MakeNoiseFrame(&dest, 8, 8, 16, 6);
    before.Initialize(&dest);

    // Clipping moves the source with the destination: source (2, 0, 10, 16) onto (0, 0, 8, 8).
    CRect sourceRect(0, 0, 16, 16), destRect(-2, 0, 14, 8);
    // The destination rectangle sticks out 2 columns left and 6 right of the 8-wide frame. The
    // frame's Blit clips it and rewrites sourceRect through the pointer, which the next line reads
    // back.
    ASSERT_EQ(dest.Blit(&source, &sourceRect, &destRect, &type), 1);
    EXPECT_EQ(sourceRect, CRect(2, 0, 10, 16));
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            ASSERT_EQ(Px<unsigned short>(dest, x, y), Px<unsigned short>(source, 2 + x, y * 2));

    // A clip that leaves the source rectangle inverted or outside the source draws nothing.
    dest.Initialize(&before);
    // An inverted rectangle, a left edge at -1, a right edge one past the 16-wide source, and a
    // zero-width one. These reach the blitter without the frame's clipping, so the scaler itself
    // must refuse each of them.
    const CRect cases[] = { CRect(4, 4, 0, 0), CRect(-1, 0, 8, 8), CRect(0, 0, 17, 16), CRect(10, 10, 10, 12) };
    for (const CRect& outside : cases) {
        const CRect to(0, 0, 8, 8);
        type.GetBlitFunction(&source, &dest)(&source, &outside, &dest, &to, &type);
        EXPECT_EQ(ComparePixels(dest, before), 0u);
    }
}

// ---------------------------------------------------------------------------
// Filtered scaling

TEST(FilterScale, MitchellKernelValues) {
    // The kernel's value at the centre and at one pixel away, its symmetry, a support ending at
    // two pixels, and a negative value between one and two.
    EXPECT_FLOAT_EQ(Mitchell_filter(0.0f), 8.0f / 9.0f);
    EXPECT_NEAR(Mitchell_filter(1.0f), 1.0f / 18.0f, 1e-6f);
    EXPECT_NEAR(Mitchell_filter(-1.0f), 1.0f / 18.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Mitchell_filter(0.5f), Mitchell_filter(-0.5f));
    // Exactly zero from two on, so tap lists can stop at the reach without losing weight.
    EXPECT_EQ(Mitchell_filter(2.0f), 0.0f);
    EXPECT_EQ(Mitchell_filter(-3.5f), 0.0f);
    EXPECT_LT(Mitchell_filter(1.5f), 0.0f);        // the negative lobe
}

TEST(FilterScale, ContributorListsStayInsideTheSourceAndSumToOne) {
    CFilterScaleInternal zoom;
    zoom.SetUpXContribList(2, 4, 2.0f);
    const CFilterScaleInternal::CContributorList* list = zoom.GetXContribList();
    ASSERT_NE(list, nullptr);
    // Destination 0 centres on source 0: j = -2 .. 2, mirrored to 1, 1, 0, 1, 1.
    ASSERT_EQ(list[0].m_Count, 5u);
    const uint32_t mirrored[5] = { 1, 1, 0, 1, 1 };
    for (uint32_t c = 0; c < 5; ++c)
        EXPECT_EQ(list[0].m_pContributors[c].m_Index, mirrored[c]);
    // The middle tap lies on the centre, and its weight is the unscaled kernel at zero because the
    // scale is at least 1.
    EXPECT_FLOAT_EQ(list[0].m_pContributors[2].m_Weight, Mitchell_filter(0.0f));

    // The cases include enlarging, plain halving, odd ratios, a strong shrink of 37 to 5, and 3 to
    // 1.
    struct { uint32_t source, dest; } cases[] = { { 2, 4 }, { 1, 7 }, { 9, 23 }, { 20, 10 }, { 37, 5 }, { 3, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " -> " << c.dest);
        const float scale = float(c.dest) / float(c.source);
        zoom.SetUpYContribList(c.source, c.dest, scale);
        const CFilterScaleInternal::CContributorList* y = zoom.GetYContribList();
        // A shrink widens the reach to 2 / scale on each side. For 37 to 5 the scale is about
        // 0.135, the reach about 14.8, and room = uint32(29.6 + 1) = 30. An enlargement never
        // exceeds 5 taps.
        const uint32_t room = scale < 1.0f ? uint32_t(2.0f * (2.0f / scale) + 1.0f) : 5;
        for (uint32_t i = 0; i < c.dest; ++i) {
            ASSERT_LE(y[i].m_Count, room);
            float sum = 0.0f;
            for (uint32_t k = 0; k < y[i].m_Count; ++k) {
                // Mirroring and clamping at the edges must keep every index inside the source
                // line.
                ASSERT_LT(y[i].m_pContributors[k].m_Index, c.source);
                sum += y[i].m_pContributors[k].m_Weight;
            }
            // The weights of each destination pixel must sum to one within 0.01, or a flat colour
            // would brighten or darken.
            EXPECT_NEAR(sum, 1.0f, 0.01f);
        }
    }
    // After freeing, the X list getter must answer null, so a freed list is not used again.
    zoom.FreeXContribList();
    zoom.FreeYContribList();
    EXPECT_EQ(zoom.GetXContribList(), nullptr);
}

// The filter written out directly from the kernel: weights of every source
// index within reach of each destination centre, edges mirrored.
struct CReferenceTap { uint32_t index; float weight; };
// Builds, for each destination index, the list of (source index, weight) taps straight from the
// kernel, in order of rising j. The centre is i / scale, with no half-pixel shift. For 20 to 10
// (scale 0.5, reach 4), i = 3 centres on 6 and takes j = 2..10. Both ends weigh
// Mitchell_filter(±2) * 0.5 = 0, but they are still listed.
std::vector<std::vector<CReferenceTap>> ReferenceTaps(uint32_t sourceSize, uint32_t destSize) {
    const float scale = float(destSize) / float(sourceSize);
    const float reach = scale < 1.0f ? 2.0f / scale : 2.0f;
    std::vector<std::vector<CReferenceTap>> taps(destSize);
    for (uint32_t i = 0; i < destSize; ++i) {
        const float centre = float(i) / scale;
        for (int32_t j = int32_t(std::ceil(centre - reach)); j <= int32_t(std::floor(centre + reach)); ++j) {
            // Mirrored once at the near edge; what still lies outside takes the last pixel.
            int32_t n = j < 0 ? -j : (j >= int32_t(sourceSize) ? 2 * int32_t(sourceSize) - j - 1 : j);
            // Wide reaches can overshoot even after mirroring. With a 1-pixel source and j = -2,
            // the mirror gives 2, which clamps to 0.
            n = std::max(0, std::min(int32_t(sourceSize) - 1, n));
            // A shrink stretches the kernel by 1 / scale and scales its height by scale, so its
            // area, and the tap sum, stays near one.
            const float w = scale < 1.0f ? Mitchell_filter((centre - float(j)) * scale) * scale
                                         : Mitchell_filter(centre - float(j));
            taps[i].push_back({ uint32_t(n), w });
        }
    }
    return taps;
}

// round(c * levels / 255) with the factor in single precision, c rounded and clamped to 0..255 first.
uint32_t Quantise(float v, uint32_t levels) {
    // Adding 128 before the int cast keeps values above -128 positive, so truncation works as
    // floor and v rounds half up. The clamp to 0..255 then removes filter overshoot.
    const float c = std::max(0.0f, std::min(255.0f, float(int32_t(v + 0.5f + 128.0f) - 128)));
    // The float factors are the single-precision values of levels / 255. For c = 128 and levels
    // 63, 128 * 0.24705884 + 0.5 = 32.12, giving 32. For c = 255 and levels 31, the result is 31,
    // and min caps any product that rounds above.
    return std::min(levels, uint32_t(c * (levels == 31 ? 0.121568635f : 0.24705884f) + 0.5f));
}

uint16_t FilterSample(const std::vector<CReferenceTap>& taps, const std::vector<uint16_t>& line) {
    float r = 0, g = 0, b = 0;
    for (const CReferenceTap& t : taps) {
        // The taps are summed in list order. Floating-point sums depend on that order, and the
        // random-size test compares results exactly.
        const uint16_t p = line[t.index];
        // Each 5:6:5 field is widened to 8 bits through the library tables before weighting: red
        // from the top 5 bits, green from the middle 6, blue from the low 5.
        r += t.weight * float(pTable5BitTo8Bit[p >> 11]);
        g += t.weight * float(pTable6BitTo8Bit[(p >> 5) & 63]);
        b += t.weight * float(pTable5BitTo8Bit[p & 31]);
    }
    return uint16_t((Quantise(r, 31) << 11) | (Quantise(g, 63) << 5) | Quantise(b, 31));
}

// The reference result of filtering the rectangle of a 16-bit frame to dw x dh.
std::vector<uint16_t> ReferenceZoom(const CFrame& source, const CRect& rect, uint32_t dw, uint32_t dh) {
    // Filters in two passes. Each source row is filtered horizontally into middle (dw by sh), and
    // each column of middle is then filtered vertically. Middle holds quantised 5:6:5 pixels, so
    // the second pass starts from the same rounded values the blitter is expected to keep between
    // its passes.
    const uint32_t sw = uint32_t(rect.Width()), sh = uint32_t(rect.Height());
    const auto tapsX = ReferenceTaps(sw, dw), tapsY = ReferenceTaps(sh, dh);
    std::vector<uint16_t> middle(size_t(dw) * sh), out(size_t(dw) * dh), line;
    for (uint32_t y = 0; y < sh; ++y) {
        line.clear();
        for (uint32_t x = 0; x < sw; ++x)
            line.push_back(Px<unsigned short>(source, rect.left + x, rect.top + y));
        for (uint32_t x = 0; x < dw; ++x)
            middle[y * dw + x] = FilterSample(tapsX[x], line);
    }
    for (uint32_t x = 0; x < dw; ++x) {
        line.clear();
        for (uint32_t y = 0; y < sh; ++y)
            line.push_back(middle[y * dw + x]);
        for (uint32_t y = 0; y < dh; ++y)
            out[y * dw + x] = FilterSample(tapsY[y], line);
    }
    return out;
}

// Fields of two 5:6:5 pixels differ by at most one step each.
bool Near565(uint16_t a, uint16_t b) {
    // Compares red, green and blue as separate fields, allowing one step in each.
    return std::abs(int(a >> 11) - int(b >> 11)) <= 1 && std::abs(int((a >> 5) & 63) - int((b >> 5) & 63)) <= 1 &&
           std::abs(int(a & 31) - int(b & 31)) <= 1;
}

TEST_F(ScaleBlitters, FilteredScalingMatchesTheKernelPixelByPixel) {
    // "down to one pixel" fills a single pixel at (1, 1) of a 3x3 frame. "from one pixel" enlarges
    // a 1x1 rectangle, so every tap clamps onto the same source pixel.
    struct { const char* name; uint32_t sw, sh; CRect sourceRect; uint32_t dw, dh; CRect destRect; } cases[] = {
        { "2x up",            13,  9, CRect(0, 0, 13, 9),   26, 18, CRect(0, 0, 26, 18) },
        { "0.5x down",        20, 14, CRect(0, 0, 20, 14),  10,  7, CRect(0, 0, 10, 7) },
        { "odd, part of both", 12, 10, CRect(3, 2, 10, 7),  15, 11, CRect(2, 4, 13, 7) },
        { "down to one pixel", 9,  9, CRect(0, 0, 9, 9),     3,  3, CRect(1, 1, 2, 2) },
        { "from one pixel",    4,  4, CRect(1, 1, 2, 2),     5,  5, CRect(0, 0, 5, 5) },
    };
    CTestBlitType type;
    RegisterFilterScaleBlitters(type);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFrame source, dest, before;
        MakeNoiseFrame(&source, c.sw, c.sh, 16, 21);
        MakeNoiseFrame(&dest, c.dw, c.dh, 16, 22);
        before.Initialize(&dest);
        // The function comes from the 16-to-16 pair that RegisterFilterScaleBlitters adds.
        type.GetBlitFunction(&source, &dest)(&source, &c.sourceRect, &dest, &c.destRect, &type);
        const uint32_t w = uint32_t(c.destRect.Width()), h = uint32_t(c.destRect.Height());
        // The reference is built at the destination rectangle's size and indexed relative to its
        // corner below.
        const std::vector<uint16_t> expected = ReferenceZoom(source, c.sourceRect, w, h);
        for (uint32_t y = 0; y < c.dh; ++y) {
            for (uint32_t x = 0; x < c.dw; ++x) {
                const int32_t rx = int32_t(x) - c.destRect.left, ry = int32_t(y) - c.destRect.top;
                if (rx < 0 || ry < 0 || rx >= int32_t(w) || ry >= int32_t(h)) {
                    ASSERT_TRUE(SamePixel(dest, x, y, before, x, y)) << x << "," << y;
                    continue;
                }
                // The blitter must agree bit for bit here; the one-step tolerance applies only in
                // the uniform-colour test.
                ASSERT_EQ(Px<unsigned short>(dest, x, y), expected[size_t(ry) * w + rx]) << x << "," << y;
            }
        }
    }
}

// The vectorised zoom against the reference over many random sizes, shrinks to a
// few pixels (hundreds of taps) and stretches, widths off every vector multiple,
// the shared zoom reusing its work space from larger and smaller calls; half the
// sources are black-and-white checkers, which overshoot to both clamps. Summing
// the vertical taps backwards changes only a handful of these millions of pixels.
TEST_F(ScaleBlitters, FilteredScalingMatchesTheKernelOverRandomSizes) {
    std::mt19937 random(1234);
    // Returns a number from low to high, both included, from the seeded generator, so a failing
    // size can be reproduced.
    auto pick = [&](uint32_t low, uint32_t high) { return low + uint32_t(random() % (high - low + 1)); };
    for (uint32_t n = 0; n < 120; ++n) {
        const uint32_t fw = pick(1, 300), fh = pick(1, 300);
        const uint32_t left = pick(0, fw - 1), top = pick(0, fh - 1);
        // The rectangle starts inside the frame and is at least one pixel wide and tall.
        const CRect rect(int32_t(left), int32_t(top), int32_t(pick(left + 1, fw)), int32_t(pick(top + 1, fh)));
        // Every fifth pass makes the width 1 to 4 and every seventh the height. Squeezing up to
        // 300 source pixels into so few gives reaches of hundreds of pixels.
        const uint32_t dw = n % 5 == 0 ? pick(1, 4) : pick(1, 600), dh = n % 7 == 0 ? pick(1, 4) : pick(1, 600);
        SCOPED_TRACE(::testing::Message() << fw << "x" << fh << " rect " << rect.left << "," << rect.top << ","
                                          << rect.right << "," << rect.bottom << " to " << dw << "x" << dh);
        CFrame source, dest;
        MakeNoiseFrame(&source, fw, fh, 16, 100 + n);
        // Odd passes replace the noise with a one-pixel checkerboard of black and white, whose
        // kernel overshoot reaches both ends of the 0..255 clamp.
        if (n % 2)
            for (uint32_t y = 0; y < fh; ++y)
                for (uint32_t x = 0; x < fw; ++x)
                    Px<unsigned short>(source, x, y) = ((x + y) & 1) ? 0xFFFF : 0x0000;
        dest.Initialize(dw, dh, 16);
        const CRect to(0, 0, int32_t(dw), int32_t(dh));
        // The 16-bit zoom is called with no blit type at all; this path needs none.
        CFilterScaleUncompressed16BitToUncompressed16Bit::Blit(&source, &rect, &dest, &to, nullptr);
        const std::vector<uint16_t> expected = ReferenceZoom(source, rect, dw, dh);
        for (uint32_t y = 0; y < dh; ++y)
            for (uint32_t x = 0; x < dw; ++x)
                ASSERT_EQ(Px<unsigned short>(dest, x, y), expected[size_t(y) * dw + x]) << x << "," << y;
    }
}

TEST_F(ScaleBlitters, FilteredScalingKeepsAUniformColour) {
    CTestBlitType type;
    RegisterFilterScaleBlitters(type);
    const uint16_t colours[] = { 0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x8410, 0x3A6B };
    for (uint16_t colour : colours) {
        // From 11x7, size 3 shrinks both ways, 8 shrinks one way and enlarges the other, and 31
        // enlarges both.
        for (uint32_t size : { 3u, 8u, 31u }) {
            CFrame source, dest;
            source.Initialize(11, 7, 16);
            for (uint32_t y = 0; y < 7; ++y)
                for (uint32_t x = 0; x < 11; ++x)
                    Px<unsigned short>(source, x, y) = colour;
            dest.Initialize(size, size, 16);
            const CRect from(0, 0, 11, 7), to(0, 0, int32_t(size), int32_t(size));
            CFilterScaleUncompressed16BitToUncompressed16Bit::Blit(&source, &from, &dest, &to, &type);
            for (uint32_t y = 0; y < size; ++y)
                for (uint32_t x = 0; x < size; ++x)
                    ASSERT_TRUE(Near565(Px<unsigned short>(dest, x, y), colour)) << colour << " at " << x << "," << y;
        }
    }
}

// 24- and 32-bit filtered blits go through 5:6:5: the same result as converting
// with BlitNormal, filtering at 16 bits and converting back with BlitNormal.
TEST_F(ScaleBlitters, FilteredScalingOfOtherDepthsPassesThrough565) {
    CTestBlitType type;
    RegisterFilterScaleBlitters(type);
    for (uint32_t depth : { 24u, 32u }) {
        SCOPED_TRACE(depth);
        CFrame source, dest;
        MakeNoiseFrame(&source, 14, 10, depth, 31);
        // Both sources are drawn onto 24 bits, so this exercises the 24-to-24 and 32-to-24 pairs.
        MakeNoiseFrame(&dest, 9, 23, 24, 32);
        CFrame expected;
        // Taken before the filtered blit, so the reference keeps the old noise outside the
        // rectangle, and the whole-frame comparison also checks that nothing outside it changed.
        expected.Initialize(&dest);
        const CRect from(1, 2, 13, 9), to(2, 1, 9, 22);
        type.GetBlitFunction(&source, &dest)(&source, &from, &dest, &to, &type);

        CFrame sixteen, zoomed;
        // Sized like the 12x7 source rectangle and the 7x21 destination rectangle, so each stage
        // of the reference fills its whole frame.
        sixteen.Initialize(12, 7, 16);
        zoomed.Initialize(7, 21, 16);
        const CRect whole(0, 0, 12, 7), wholeZoom(0, 0, 7, 21);
        // BlitNormal converts the rectangle to 5:6:5, the 16-bit zoom filters it, and BlitNormal
        // converts the result into the rectangle of the copy.
        BlitNormal.GetBlitFunction(&source, &sixteen)(&source, &from, &sixteen, &whole, &BlitNormal);
        CFilterScaleUncompressed16BitToUncompressed16Bit::Blit(&sixteen, &whole, &zoomed, &wholeZoom, &type);
        BlitNormal.GetBlitFunction(&zoomed, &expected)(&zoomed, &wholeZoom, &expected, &to, &BlitNormal);
        EXPECT_EQ(ComparePixels(dest, expected), 0u);
    }
}

// A stand-in for the dithered depth change: the high byte of each pixel.
void HighByteTo8(CFrame* frame) {
    // All high bytes are read before the frame is set up again at 8 bits, since the 16-bit pixels
    // cannot be read after that.
    std::vector<uint8_t> bytes;
    for (uint32_t y = 0; y < frame->GetHeight(); ++y)
        for (uint32_t x = 0; x < frame->GetWidth(); ++x)
            bytes.push_back(uint8_t(Px<unsigned short>(*frame, x, y) >> 8));
    const uint32_t w = frame->GetWidth(), h = frame->GetHeight();
    frame->Initialize(w, h, 8);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            Px<unsigned char>(*frame, x, y) = bytes[y * w + x];
}

TEST_F(ScaleBlitters, FilteredScalingOf8BitImagesEndsInTheDepthChange) {
    CTestBlitType type;
    RegisterFilterScaleBlitters(type);
    CFrame source, dest, before;
    MakeNoiseFrame(&source, 10, 10, 8, 41);
    MakeNoiseFrame(&dest, 6, 6, 8, 42);
    before.Initialize(&dest);
    const CRect from(0, 0, 10, 10), to(1, 1, 6, 6);
    // The installed function is kept so it can be put back at the end for the tests that follow.
    const CFilterScaleChangeTo8BitFunction installed = GetFilterScaleChangeTo8Bit();
    // With no depth change installed, the 8-bit filtered path must leave the destination
    // untouched.
    SetFilterScaleChangeTo8Bit(nullptr);
    type.GetBlitFunction(&source, &dest)(&source, &from, &dest, &to, &type);
    EXPECT_EQ(ComparePixels(dest, before), 0u);     // no depth change: nothing drawn

    SetFilterScaleChangeTo8Bit(&HighByteTo8);
    type.GetBlitFunction(&source, &dest)(&source, &from, &dest, &to, &type);
    CFrame sixteen, zoomed;
    sixteen.Initialize(10, 10, 16);
    zoomed.Initialize(5, 5, 16);
    const CRect whole(0, 0, 5, 5);
    // The expected result is built the same way: palette to 16 bits through BlitNormal, then the
    // 10x10 rectangle filtered to 5x5.
    BlitNormal.GetBlitFunction(&source, &sixteen)(&source, &from, &sixteen, &from, &BlitNormal);
    CFilterScaleUncompressed16BitToUncompressed16Bit::Blit(&sixteen, &from, &zoomed, &whole, &type);
    for (uint32_t y = 0; y < 6; ++y)
        for (uint32_t x = 0; x < 6; ++x)
            EXPECT_EQ(Px<unsigned char>(dest, x, y),
                      x && y ? uint8_t(Px<unsigned short>(zoomed, x - 1, y - 1) >> 8) : Px<unsigned char>(before, x, y));
    // Reached even when a check above fails, because those checks are EXPECTs, which do not leave
    // the test.
    SetFilterScaleChangeTo8Bit(installed);
}

TEST_F(ScaleBlitters, FilteredScalingRefusesRectanglesOutsideTheFrames) {
    CFrame source, dest, before;
    MakeNoiseFrame(&source, 8, 8, 16, 51);
    MakeNoiseFrame(&dest, 8, 8, 16, 52);
    before.Initialize(&dest);
    CTestBlitType type;
    const CRect good(0, 0, 8, 8);
    // A left edge at -1, a right edge past the 8-wide frame, a zero width, and an inverted
    // rectangle.
    const CRect bad[] = { CRect(-1, 0, 8, 8), CRect(0, 0, 9, 8), CRect(0, 0, 0, 8), CRect(5, 5, 2, 2) };
    for (const CRect& r : bad) {
        // Each bad rectangle is tried as the source, as the destination, and through the internal
        // template with no type. Nothing must be written in any of the twelve calls.
        CFilterScaleUncompressed16BitToUncompressed16Bit::Blit(&source, &r, &dest, &good, &type);
        CFilterScaleUncompressed16BitToUncompressed16Bit::Blit(&source, &good, &dest, &r, &type);
        CFilterScaleUncompressedToUncompressedInternal<unsigned short, unsigned short, CScaleStrip<unsigned short>>::Blit(
            &source, &good, &dest, &r, nullptr);
    }
    EXPECT_EQ(ComparePixels(dest, before), 0u);
}

// ---------------------------------------------------------------------------
// Tiling of any size

// Reference: the tile repeats from the source corner's image on the rectangle's
// corner; a corner outside the source leaves its first band as it was.
template <class T>
void CheckWrapAny(const CFrame& dest, const CFrame& before, const CFrame& source, const CRect& sourceRect,
                  const CRect& destRect) {
    const int32_t tw = int32_t(source.GetWidth()), th = int32_t(source.GetHeight());
    for (int32_t y = 0; y < int32_t(dest.GetHeight()); ++y) {
        for (int32_t x = 0; x < int32_t(dest.GetWidth()); ++x) {
            // Maps a destination pixel to the source's own coordinates, with the corner of the
            // source rectangle on the corner of the destination rectangle. In the first case, x =
            // 2 gives rx = 3 and x = 9 gives rx = 10, which wraps to 0.
            const int32_t rx = x - destRect.left + sourceRect.left, ry = y - destRect.top + sourceRect.top;
            const bool inside = x >= destRect.left && x < destRect.right && y >= destRect.top && y < destRect.bottom;
            // A negative rx or ry falls in the band before the first whole tile, which must stay
            // as it was.
            if (!inside || rx < 0 || ry < 0) {
                ASSERT_TRUE(SamePixel(dest, x, y, before, x, y)) << x << "," << y;
                continue;
            }
            ASSERT_EQ(memcmp(&Px<T>(dest, x, y), &Px<T>(source, rx % tw, ry % th), sizeof(T)), 0) << x << "," << y;
        }
    }
}

TEST_F(ScaleBlitters, WrapAnyRepeatsTheWholeSourceFromTheCorner) {
    // The cases cover a corner inside the source, a negative corner, a corner beyond the source
    // size, and a tiny 3x4 tile, at 8, 16 and 32 bits.
    struct { uint32_t depth; uint32_t sw, sh; CRect sourceRect; CRect destRect; } cases[] = {
        { 16, 10, 10, CRect(3, 0, 28, 9),     CRect(2, 1, 27, 10) },     // tiles at -3, 7, 17
        { 16,  7,  5, CRect(-4, -2, 20, 20),  CRect(0, 0, 24, 22) },     // negative corner: bands left bare
        { 8,   9,  6, CRect(23, 14, 40, 30),  CRect(4, 3, 21, 19) },     // corner beyond the size
        { 32,  3,  4, CRect(1, 1, 30, 30),    CRect(0, 0, 29, 23) },
    };
    CTestBlitType type;
    RegisterWrapAnyBlitters(type);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " bits, corner " << c.sourceRect.left << "," << c.sourceRect.top);
        CFrame source, dest, before;
        MakeNoiseFrame(&source, c.sw, c.sh, c.depth, 61);
        MakeNoiseFrame(&dest, 32, 24, c.depth, 62);
        before.Initialize(&dest);
        type.GetBlitFunction(&source, &dest)(&source, &c.sourceRect, &dest, &c.destRect, &type);
        if (c.depth == 8)
            CheckWrapAny<unsigned char>(dest, before, source, c.sourceRect, c.destRect);
        else if (c.depth == 16)
            CheckWrapAny<unsigned short>(dest, before, source, c.sourceRect, c.destRect);
        else
            CheckWrapAny<Pixel32>(dest, before, source, c.sourceRect, c.destRect);
    }
}

// A texture at one depth tiled onto a frame at another (a 16-bit skin texture
// under a 32-bit game screen): every tile lands as BlitNormal draws it alone.
TEST_F(ScaleBlitters, WrapAnyTilesAcrossDepthsAsBlitNormalDrawsEachTile) {
    const uint32_t pairs[][2] = { { 16, 32 }, { 16, 24 }, { 8, 32 }, { 8, 16 }, { 32, 16 }, { 24, 16 }, { 32, 24 } };
    const CRect sourceRect(2, 1, 31, 23), destRect(3, 2, 32, 24);  // tiles at 1, 7, ... across, 1, 6, ... down
    for (const auto& pair : pairs) {
        SCOPED_TRACE(testing::Message() << pair[0] << " bits onto " << pair[1]);
        // The plain blit for the same pair draws the expected tiles one at a time.
        const CBlitFunction normal = BlitNormal.FindBlitFunction(pair[0], 0, pair[1], 0);
        ASSERT_NE(normal, nullptr);
        CFrame source, tiled, expected;
        MakeNoiseFrame(&source, 6, 5, pair[0], 81);
        MakeNoiseFrame(&tiled, 36, 28, pair[1], 82);
        expected.Initialize(&tiled);
        // The shared any-size tiling type must itself offer a function for each cross-depth pair.
        const CBlitFunction wrap = BlitNormalWrapSlow.GetBlitFunction(&source, &tiled);
        ASSERT_NE(wrap, nullptr) << "the any-size tiler serves the pair";
        wrap(&source, &sourceRect, &tiled, &destRect, &BlitNormalWrapSlow);
        // The same picture tile by tile, each tile clipped to the rectangle.
        for (int32_t y = destRect.top - 1; y < destRect.bottom; y += 5) {
            for (int32_t x = destRect.left - 2; x < destRect.right; x += 6) {
                CRect from(0, 0, 6, 5), to(x, y, x + 6, y + 5);
                // Trims each tile's rectangles to destRect and draws only the tiles for which it
                // returns true.
                if (CFrameInterface::ClipRects(&destRect, &from, &to))
                    normal(&source, &from, &expected, &to, &BlitNormal);
            }
        }
        size_t differing = 0;
        for (uint32_t y = 0; y < 28; ++y)
            for (uint32_t x = 0; x < 36; ++x)
                differing += SamePixel(tiled, x, y, expected, x, y) ? 0 : 1;
        EXPECT_EQ(differing, 0u);
    }
}

TEST_F(ScaleBlitters, WrapAnyTilesRunLengthSourcesThroughTheirBlitter) {
    // Opaque and transparent pixels only: each tile pixel is the stored one or untouched.
    CFrame source;
    // Alpha is forced to 0 or 255, so MakeAlphaFrameFromLayers puts every visible pixel in the
    // main layer. Each destination pixel then either takes the stored colour or keeps its noise.
    MakeAlphaFrameFrom(&source, 11, 6, 16, [](int32_t x, int32_t y) {
        Pixel32 p = AlphaTestPixel(7, 11, x, y);
        p.alpha = p.alpha ? 255 : 0;
        return p;
    });
    CFrame dest, before;
    MakeNoiseFrame(&dest, 30, 20, 16, 71);
    before.Initialize(&dest);
    CTestBlitType type;
    RegisterWrapAnyBlitters(type);
    const CRect sourceRect(5, 2, 31, 20), destRect(2, 1, 28, 19);
    type.GetBlitFunction(&source, &dest)(&source, &sourceRect, &dest, &destRect, &type);
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 30; ++x) {
            uint32_t set = 0, stored = 0;
            if (x >= destRect.left && x < destRect.right && y >= destRect.top && y < destRect.bottom) {
                // The same corner mapping as the tiling reference, wrapped by the 11x6 tile:
                // destination x = 2 reads source column 5.
                const uint32_t sx = uint32_t(x - 2 + 5) % 11, sy = uint32_t(y - 1 + 2) % 6;
                // Reads the source's run-length data directly: first whether the pixel is set,
                // then its stored 16-bit colour.
                set = CGetRLEPixel<uint16_t, CPixelIsSet<uint16_t>>::GetPixel(source.GetBuffer(), source.GetYTable(),
                                                                             11, sx, sy);
                stored = CGetRLEPixel<uint16_t, GetPixel16>::GetPixel(source.GetBuffer(), source.GetYTable(), 11, sx, sy);
            }
            // A set pixel shows its stored colour; an unset one leaves the noise there.
            ASSERT_EQ(Px<unsigned short>(dest, x, y), set ? stored : Px<unsigned short>(before, x, y))
                << x << "," << y;
        }
    }
}

// -1 can never be an opacity, so it shows that the recorder was never called.
float g_OpacitySeen = -1.0f;
void RecordOpacity(const CFrameInterface*, const CRect*, CFrameInterface*, const CRect*, const CBlitType* type) {
    g_OpacitySeen = type->GetOpacity();
    // The tiler must draw each tile through BlitNormal and pass BlitNormal as the type.
    EXPECT_EQ(type, &BlitNormal);
}

TEST_F(ScaleBlitters, WrapAnyDrawsAtItsOwnOpacityAndRestoresBlitNormals) {
    // A pair BlitNormal never serves, so the recorder stands alone; it is taken
    // out again at the end, for the tests that list what BlitNormal serves.
    const CBlitFunction before = BlitNormal.FindBlitFunction(32, 0, 8, 0);
    BlitNormal.RegisterBlitFunction(32, 0, 8, 0, &RecordOpacity);
    CFrame source, dest;
    source.Initialize(4, 4, 32);
    dest.Initialize(8, 8, 8);
    CTestBlitType type;
    // Two different opacities tell the tiler's own opacity apart from BlitNormal's.
    type.SetOpacity(0.25f);
    BlitNormal.SetOpacity(0.75f);
    const CRect sourceRect(0, 0, 8, 8), destRect(0, 0, 8, 8);
    WrapAnyToAny(&source, &sourceRect, &dest, &destRect, &type);
    // The tile draws must run at the tiling type's opacity, even though BlitNormal is the type
    // passed to them.
    EXPECT_EQ(g_OpacitySeen, 0.25f);
    // The tiler must restore BlitNormal's previous opacity once it finishes.
    EXPECT_EQ(BlitNormal.GetOpacity(), 0.75f);
    // Back to full opacity for the tests that follow, which draw references through BlitNormal.
    BlitNormal.SetOpacity(1.0f);

    CFrame empty;                                   // no tile at all: nothing drawn, no endless loop
    g_OpacitySeen = -1.0f;
    // A frame with no size has no tile to repeat, so the tiler must return without calling the
    // recorder.
    WrapAnyToAny(&empty, &sourceRect, &dest, &destRect, &type);
    EXPECT_EQ(g_OpacitySeen, -1.0f);
    BlitNormal.RegisterBlitFunction(32, 0, 8, 0, before);
}

// ---------------------------------------------------------------------------
// Power-of-two tiling

template <class S, class D>
void CheckPow2(const CFrame& dest, const CFrame& before, const CFrame& source, const CRect& sourceRect,
               const CRect& destRect, bool wrapX, bool wrapY) {
    // The masks come from the frame's shifts. The case noted as taken as 8 x 8 shows a 12x10
    // source wrapping with a mask of 7.
    const int32_t mx = (1 << source.GetShiftX()) - 1, my = (1 << source.GetShiftY()) - 1;
    for (int32_t y = 0; y < int32_t(dest.GetHeight()); ++y) {
        for (int32_t x = 0; x < int32_t(dest.GetWidth()); ++x) {
            int32_t sx = x - destRect.left + sourceRect.left, sy = y - destRect.top + sourceRect.top;
            bool drawn = x >= destRect.left && x < destRect.right && y >= destRect.top && y < destRect.bottom;
            // Masking wraps negative coordinates as well: -5 & 15 = 11. Without wrapping, a
            // coordinate outside the source leaves its pixel untouched.
            if (wrapX)
                sx &= mx;
            else
                drawn = drawn && sx >= 0 && sx < int32_t(source.GetWidth());
            if (wrapY)
                sy &= my;
            else
                drawn = drawn && sy >= 0 && sy < int32_t(source.GetHeight());
            if (!drawn) {
                ASSERT_TRUE(SamePixel(dest, x, y, before, x, y)) << x << "," << y;
                continue;
            }
            const S& s = Px<S>(source, sx, sy);
            const D& d = Px<D>(dest, x, y);
            // 24 to 32 bits copies the three colour bytes and sets alpha to 255.
            if (sizeof(S) == 3 && sizeof(D) == 4) {
                ASSERT_EQ(memcmp(&d, &s, 3), 0) << x << "," << y;
                ASSERT_EQ(reinterpret_cast<const uint8_t*>(&d)[3], 255);
            } else {
                ASSERT_EQ(memcmp(&d, &s, sizeof(S)), 0) << x << "," << y;
            }
        }
    }
}

struct CPow2Case {
    uint32_t    sd, dd, sw, sh;
    CRect       sourceRect, destRect;
};

// The helper pointer chooses which tiling registration is tested. The destination is always 40x30
// noise, so undrawn areas can be checked.
template <class S, class D>
void RunPow2(void (*registerHelper)(CBlitType&), bool wrapX, bool wrapY, const CPow2Case& c) {
    SCOPED_TRACE(testing::Message() << c.sd << " to " << c.dd << ", " << c.sw << "x" << c.sh << " from "
                                    << c.sourceRect.left << "," << c.sourceRect.top);
    CTestBlitType type;
    registerHelper(type);
    CFrame source, dest, before;
    MakeNoiseFrame(&source, c.sw, c.sh, c.sd, 81);
    MakeNoiseFrame(&dest, 40, 30, c.dd, 82);
    before.Initialize(&dest);
    const CBlitFunction f = type.GetBlitFunction(&source, &dest);
    ASSERT_NE(f, nullptr);
    f(&source, &c.sourceRect, &dest, &c.destRect, &type);
    CheckPow2<S, D>(dest, before, source, c.sourceRect, c.destRect, wrapX, wrapY);
}

TEST_F(ScaleBlitters, PowerOfTwoTilingMasksCoordinates) {
    // 64 x 64 from corner (60, 0) onto 8 columns: source columns 60..63 then 0..3.
    RunPow2<unsigned short, unsigned short>(&RegisterWrapPow2Blitters, true, true,
                                            { 16, 16, 64, 64, CRect(60, 0, 68, 10), CRect(0, 0, 8, 10) });
    // Negative corners, a corner far beyond a 12x10 source, tall and narrow tiles, and a 2x2 tile.
    const CPow2Case both[] = {
        { 16, 16, 16,  8, CRect(-5, -70, 30, 0),   CRect(3, 2, 38, 29) },
        { 16, 16, 12, 10, CRect(130, 200, 160, 230), CRect(0, 0, 30, 30) },   // taken as 8 x 8
        { 8,   8,  4, 32, CRect(1, 3, 40, 30),     CRect(0, 0, 39, 27) },
        { 24, 24,  8,  4, CRect(-9, 6, 20, 30),    CRect(10, 5, 30, 29) },
        { 32, 32,  2,  2, CRect(0, 1, 37, 28),     CRect(1, 1, 38, 28) },
    };
    for (const CPow2Case& c : both) {
        switch (c.sd) {
        case 8:  RunPow2<unsigned char, unsigned char>(&RegisterWrapPow2Blitters, true, true, c); break;
        case 16: RunPow2<unsigned short, unsigned short>(&RegisterWrapPow2Blitters, true, true, c); break;
        case 24: RunPow2<Pixel24, Pixel24>(&RegisterWrapPow2Blitters, true, true, c); break;
        default: RunPow2<Pixel32, Pixel32>(&RegisterWrapPow2Blitters, true, true, c); break;
        }
    }
    // The one cross-depth pair this helper registers.
    RunPow2<Pixel24, Pixel32>(&RegisterWrapPow2Blitters, true, true,
                              { 24, 32, 16, 16, CRect(-3, 7, 30, 30), CRect(2, 2, 35, 25) });
}

TEST_F(ScaleBlitters, PowerOfTwoTilingInOneDirection) {
    // x only: rows come straight from the source; rows outside it stay bare.
    RunPow2<unsigned char, unsigned char>(&RegisterWrapXPow2Blitters, true, false,
                                          { 8, 8, 8, 30, CRect(-5, 3, 30, 25), CRect(0, 0, 35, 22) });
    RunPow2<unsigned short, unsigned short>(&RegisterWrapXPow2Blitters, true, false,
                                            { 16, 16, 16, 10, CRect(70, -2, 100, 20), CRect(5, 1, 35, 23) });
    RunPow2<Pixel24, Pixel24>(&RegisterWrapXPow2Blitters, true, false,
                              { 24, 24, 4, 20, CRect(1, 0, 30, 20), CRect(0, 0, 29, 20) });
    RunPow2<Pixel24, Pixel32>(&RegisterWrapXPow2Blitters, true, false,
                              { 24, 32, 8, 20, CRect(3, 0, 30, 20), CRect(0, 5, 27, 25) });
    // y only: columns straight; columns outside the source stay bare.
    RunPow2<unsigned char, unsigned char>(&RegisterWrapYPow2Blitters, false, true,
                                          { 8, 8, 30, 8, CRect(2, -9, 30, 20), CRect(0, 0, 28, 29) });
    RunPow2<unsigned short, unsigned short>(&RegisterWrapYPow2Blitters, false, true,
                                            { 16, 16, 20, 4, CRect(-3, 50, 30, 70), CRect(4, 4, 37, 24) });
    RunPow2<Pixel24, Pixel24>(&RegisterWrapYPow2Blitters, false, true,
                              { 24, 24, 40, 16, CRect(0, 5, 40, 30), CRect(0, 0, 40, 25) });
    RunPow2<Pixel32, Pixel32>(&RegisterWrapYPow2Blitters, false, true,
                              { 32, 32, 40, 2, CRect(10, 1, 40, 30), CRect(0, 0, 30, 29) });
    RunPow2<Pixel24, Pixel32>(&RegisterWrapYPow2Blitters, false, true,
                              { 24, 32, 40, 8, CRect(1, 3, 40, 30), CRect(1, 1, 40, 28) });
}

// ---------------------------------------------------------------------------
// Texturing a run-length image

TEST_F(ScaleBlitters, TexturingRewritesStoredColoursAndKeepsShapeAndAlpha) {
    CFrame dest;
    // A 37x13 frame with a main layer, a translucent colour layer in the 80 slot, and alpha bytes
    // in the 60 slot.
    MakeAlphaTestFrame(&dest, 37, 13, 16, 91);
    // The first four bytes of a run-length block hold its length, as CopyRLEBlock also reads it.
    const uint32_t alphaLength = *reinterpret_cast<const uint32_t*>(dest.GetBuffer60());
    std::vector<uint8_t> alphaBefore(dest.GetBuffer60(), dest.GetBuffer60() + alphaLength);
    std::vector<uint32_t> mainSet, partSet;
    for (uint32_t y = 0; y < 13; ++y) {
        for (uint32_t x = 0; x < 37; ++x) {
            // Records which pixels are set in each colour layer, so the shape can be compared
            // after texturing.
            mainSet.push_back(CGetRLEPixel<uint16_t, CPixelIsSet<uint16_t>>::GetPixel(dest.GetBuffer(), dest.GetYTable(), 37, x, y));
            partSet.push_back(CGetRLEPixel<uint16_t, CPixelIsSet<uint16_t>>::GetPixel(dest.GetBuffer80(), dest.GetYTable80(), 37, x, y));
        }
    }
    CFrame texture;
    MakeNoiseFrame(&texture, 16, 8, 16, 92);
    for (uint32_t y = 0; y < 8; ++y)                  // no texel is 0, so a rewritten pixel always reads as set
        for (uint32_t x = 0; x < 16; ++x)
            Px<unsigned short>(texture, x, y) |= 1;
    CTestBlitType type;
    RegisterWrapPow2Blitters(type);
    // The texture corner is (21, -3), so destination (x, y) takes texel ((x + 21) & 15, (y - 3) &
    // 7). For (0, 0) that is (5, 5).
    const CRect sourceRect(21, -3, 58, 10), destRect(0, 0, 37, 13);
    const CBlitFunction f = type.GetBlitFunction(&texture, &dest);
    // For an uncompressed 16-bit texture onto an alpha run-length 16-bit frame, the registration
    // must choose this texturing function.
    ASSERT_EQ(f, &CWrapUncompressedToCompressedAlpha8_16To16::Blit);
    f(&texture, &sourceRect, &dest, &destRect, &type);

    // Texturing must not touch the alpha bytes.
    EXPECT_EQ(memcmp(dest.GetBuffer60(), alphaBefore.data(), alphaLength), 0);
    uint32_t rewritten = 0;
    for (uint32_t y = 0; y < 13; ++y) {
        for (uint32_t x = 0; x < 37; ++x) {
            const uint32_t want = Px<unsigned short>(texture, (x + 21) & 15, (y - 3) & 7);
            const uint32_t main = CGetRLEPixel<uint16_t, GetPixel16>::GetPixel(dest.GetBuffer(), dest.GetYTable(), 37, x, y);
            const uint32_t part = CGetRLEPixel<uint16_t, GetPixel16>::GetPixel(dest.GetBuffer80(), dest.GetYTable80(), 37, x, y);
            const uint32_t i = y * 37 + x;
            // Set and unset pixels must stay as they were in both layers; only set pixels take the
            // texel.
            ASSERT_EQ(main != 0, mainSet[i] != 0) << x << "," << y;
            ASSERT_EQ(part != 0, partSet[i] != 0) << x << "," << y;
            if (mainSet[i]) {
                ASSERT_EQ(main, want) << x << "," << y;
            }
            if (partSet[i]) {
                ASSERT_EQ(part, want) << x << "," << y;
            }
            rewritten += (mainSet[i] != 0) + (partSet[i] != 0);
        }
    }
    // Ensures the picture has enough set pixels that the colour checks above test something.
    EXPECT_GT(rewritten, 100u);
}

// A frame textured again after a draw onto 32-bit pixels draws its new colours:
// the texturing tells the frame its blocks were rewritten, so what the draw kept
// of them is made again.
TEST_F(ScaleBlitters, ATexturedFrameDrawsItsNewColoursOntoThirtyTwoBits) {
    CFrame dest;
    MakeAlphaTestFrame(&dest, 37, 13, 16, 91);
    CFrame texture;
    MakeNoiseFrame(&texture, 16, 8, 16, 92);
    CTestBlitType type;
    RegisterWrapPow2Blitters(type);
    const CBlitFunction wrap = type.GetBlitFunction(&texture, &dest);
    ASSERT_EQ(wrap, &CWrapUncompressedToCompressedAlpha8_16To16::Blit);
    const CRect whole(0, 0, 37, 13);
    // Three texture offsets give three different colourings of the same frame.
    for (int32_t left : { 0, 5, 11 }) {
        const CRect sourceRect(left, 0, left + 37, 13);
        const uint32_t generation = dest.GetDataGeneration();
        wrap(&texture, &sourceRect, &dest, &whole, &type);
        // Each texturing must move the frame's data generation.
        EXPECT_NE(dest.GetDataGeneration(), generation);
        CFrame expected, drawn;
        expected.Initialize(37, 13, 32);
        drawn.Initialize(37, 13, 32);
        // Expected comes from the stream-reading draw and drawn from the ordinary draw. From the
        // second pass on, drawn follows an earlier draw of the same frame, so a match shows that
        // the new generation made it use the new colours.
        BlitRLEAlpha16To32FromStream(&dest, &whole, &expected, &whole, &BlitNormal);
        BlitRLEAlpha16To32(&dest, &whole, &drawn, &whole, &BlitNormal);
        ASSERT_EQ(0, ComparePixels(expected, drawn)) << "texture at " << left;
    }
}

// ---------------------------------------------------------------------------
// Registrations

typedef std::tuple<uint32_t, uint32_t, uint32_t, uint32_t> CPairKey;

// Probes 4 depths and 3 compression codes on each side, 144 lookups in all. A pair with any other
// code would not appear here, but the count check in the test would still catch it.
std::set<CPairKey> RegisteredPairs(const CBlitType& type) {
    std::set<CPairKey> pairs;
    for (uint32_t sd : { 8u, 16u, 24u, 32u })
        for (uint32_t sc : { 0u, 2u, 4u })
            for (uint32_t dd : { 8u, 16u, 24u, 32u })
                for (uint32_t dc : { 0u, 2u, 4u })
                    if (type.FindBlitFunction(sd, sc, dd, dc))
                        pairs.insert(CPairKey(sd, sc, dd, dc));
    return pairs;
}

TEST(ScaleBlitterRegistrations, EachHelperAddsExactlyItsPairs) {
    struct {
        const char*             name;
        void                    (*helper)(CBlitType&);
        std::set<CPairKey>      pairs;
    } cases[] = {
        { "nearest", &RegisterScaleBlitters,
          { { 8, 0, 8, 0 }, { 8, 0, 16, 0 }, { 16, 0, 16, 0 }, { 24, 0, 24, 0 }, { 24, 0, 32, 0 } } },
        { "filtered", &RegisterFilterScaleBlitters,
          { { 8, 0, 8, 0 }, { 16, 0, 16, 0 }, { 24, 0, 24, 0 }, { 32, 0, 24, 0 } } },
        { "wrap any", &RegisterWrapAnyBlitters,
          { { 8, 0, 8, 0 }, { 16, 0, 16, 0 }, { 24, 0, 24, 0 }, { 32, 0, 32, 0 }, { 24, 0, 32, 0 },
            { 8, 4, 8, 0 }, { 16, 4, 16, 0 }, { 24, 4, 24, 0 }, { 24, 4, 32, 0 },
            { 8, 0, 16, 0 }, { 8, 0, 24, 0 }, { 8, 0, 32, 0 }, { 16, 0, 24, 0 }, { 16, 0, 32, 0 },
            { 24, 0, 16, 0 }, { 32, 0, 16, 0 }, { 32, 0, 24, 0 }, { 16, 4, 24, 0 }, { 16, 4, 32, 0 } } },
        { "wrap", &RegisterWrapPow2Blitters,
          { { 8, 0, 8, 0 }, { 16, 0, 16, 0 }, { 24, 0, 24, 0 }, { 32, 0, 32, 0 }, { 24, 0, 32, 0 },
            { 16, 0, 16, 4 } } },
        { "wrap x", &RegisterWrapXPow2Blitters,
          { { 8, 0, 8, 0 }, { 16, 0, 16, 0 }, { 24, 0, 24, 0 }, { 24, 0, 32, 0 } } },
        { "wrap y", &RegisterWrapYPow2Blitters,
          { { 8, 0, 8, 0 }, { 16, 0, 16, 0 }, { 24, 0, 24, 0 }, { 32, 0, 32, 0 }, { 24, 0, 32, 0 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestBlitType type;
        c.helper(type);
        // The count must equal the expected set, so each pair is registered once and nothing
        // outside the probed codes is added.
        EXPECT_EQ(type.GetNumBlitFunctions(), c.pairs.size());
        EXPECT_EQ(RegisteredPairs(type), c.pairs);
    }
    CTestBlitType any;
    RegisterWrapAnyBlitters(any);
    // Run-length sources are tiled by WrapAnyToAny itself.
    EXPECT_EQ(any.FindBlitFunction(16, 4, 16, 0), &WrapAnyToAny);
    CTestBlitType filtered;
    RegisterFilterScaleBlitters(filtered);
    // 32-to-24 filtering has its own function; the pass-through-5:6:5 test compares its result.
    EXPECT_EQ(filtered.FindBlitFunction(32, 0, 24, 0), &CFilterScaleUncompressed32BitToUncompressed24Bit::Blit);
}

} // namespace
