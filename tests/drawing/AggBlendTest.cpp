// The engine's AGG pixel formats and image spans, checked against the blend and
// sampling rules written out here, byte by byte.
#include "drawing/AggBlend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

// A one-row 32-bit image and the row table AGG reads.
struct Row {
    // The buffer points into this Row's own vector, one row high, with a stride of the whole
    // vector: 8 bytes give 2 pixels and a stride of 8. Whatever a pixel format writes therefore
    // shows up in pixels.
    Bytes                           pixels;
    agg::engine_rendering_buffer    buffer;
    explicit Row(const Bytes& bytes) : pixels(bytes) {
        buffer.attach(pixels.data(), unsigned(pixels.size() / 4), 1, int(pixels.size()));
    }
};

// The four bytes are copied into the colour in memory order, so the cases below list bytes as they
// will sit in the row, not as named channels.
agg::rgba8 Bytes4(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    agg::rgba8 c;
    const uint8_t bytes[4] = {b0, b1, b2, b3};
    memcpy(static_cast<void*>(&c), bytes, 4);
    return c;
}

// The blend rule the cases are checked against, with w in 16-bit fixed point where 65536 is full
// weight. Example: Blend(200, 10, 1275) = (190 * 1275 + 10 * 65536) >> 16 = 897610 >> 16 = 13.
int Blend(int s, int d, int w) {
    return ((s - d) * w + d * 65536) >> 16;
}

} // namespace

// Each case's weight is 255 times its cover, so covers of 4 and 5 give 1020 and 1275, either side
// of the point where the pixel is left alone. In the half-cover case Blend(0, 255, 32640) =
// 8388480 >> 16 = 127, just under 128. In the tinted cases each channel is the colour times the
// tint's channel, shifted right by 8: 100 * 255 >> 8 = 99. In the additive case the third byte is
// 100 + (582930 >> 16) = 108, while the first two overflow and are held at 255.
TEST(AggBlendTest, PixelFormatsBlendAsTheirRulesSay) {
    const Bytes destination = {10, 20, 30, 40};
    const agg::rgba8 colour = Bytes4(200, 100, 50, 255);
    const agg::rgba8 white = Bytes4(255, 255, 255, 255);
    const agg::rgba8 tint = Bytes4(128, 255, 64, 255);
    enum Format { kUntinted, kTinted, kAdditive };
    struct Case {
        const char* name;
        Format      format;
        agg::rgba8  multiplier;
        agg::rgba8  colour;
        uint8_t     cover;
        Bytes       destination;
        Bytes       expected;
    } cases[] = {
        {"weight 1020 is skipped", kUntinted, white, colour, 4, destination, destination},
        {"weight 1275 blends, alpha kept", kUntinted, white, colour, 5, destination,
         {uint8_t(Blend(200, 10, 1275)), uint8_t(Blend(100, 20, 1275)), uint8_t(Blend(50, 30, 1275)), 40}},
        {"opaque full cover copies four bytes", kUntinted, white, colour, 255, destination, {200, 100, 50, 255}},
        {"half cover rounds down", kUntinted, white, Bytes4(0, 0, 0, 255), 128, {255, 255, 255, 9},
         {uint8_t(Blend(0, 255, 255 * 128)), uint8_t(Blend(0, 255, 255 * 128)), uint8_t(Blend(0, 255, 255 * 128)), 9}},
        {"tinted at 64770 writes the tint and keeps alpha", kTinted, tint, colour, 255, destination,
         {uint8_t(200 * 128 >> 8), uint8_t(100 * 255 >> 8), uint8_t(50 * 64 >> 8), 40}},
        {"tinted below the snap blends the tint", kTinted, Bytes4(128, 255, 64, 128), colour, 255, destination,
         {uint8_t(Blend(100, 10, 32512)), uint8_t(Blend(99, 20, 32512)), uint8_t(Blend(12, 30, 32512)), 40}},
        {"tinted weight skips faint pixels", kTinted, Bytes4(255, 255, 255, 4), colour, 255, destination,
         destination},
        {"additive saturates at 255", kAdditive, white, Bytes4(200, 200, 10, 255), 255, {100, 100, 100, 7},
         {255, 255, uint8_t(100 + ((9 * 64770) >> 16)), 7}},
    };
    for (const Case& c : cases) {
        // A fresh row for each case, so no case sees bytes another case blended.
        Row row(c.destination);
        const uint8_t covers[1] = {c.cover};
        switch (c.format) {
        case kUntinted: {
            // This format takes no multiplier, so the case's multiplier plays no part here.
            agg::pixel_formats_rgba32_mult_blend_white_no_alpha format(row.buffer);
            format.blend_color_hspan(0, 0, 1, &c.colour, covers, 0);
            break;
        }
        case kTinted: {
            agg::pixel_formats_rgba32_mult_blend format(row.buffer, c.multiplier);
            format.blend_color_hspan(0, 0, 1, &c.colour, covers, 0);
            break;
        }
        case kAdditive: {
            agg::pixel_formats_rgba32_add_blend format(row.buffer, c.multiplier);
            format.blend_color_hspan(0, 0, 1, &c.colour, covers, 0);
            break;
        }
        }
        EXPECT_EQ(row.pixels, c.expected) << c.name;
    }
}

// Both multipliers are all zero, yet solid fills still draw the colour. At cover 255 the first
// pixel takes all four colour bytes. At cover 128 the second pixel blends with w = 32640 and keeps
// its alpha of 40. The additive line adds 200 * 65025 >> 16 = 198 to 10, giving 208.
TEST(AggBlendTest, SolidFillsIgnoreTheMultiplier) {
    const agg::rgba8 colour = Bytes4(200, 100, 50, 255);
    const uint8_t covers[2] = {255, 128};
    Row tinted(Bytes{10, 20, 30, 40, 10, 20, 30, 40});
    agg::pixel_formats_rgba32_mult_blend format(tinted.buffer, Bytes4(0, 0, 0, 0));
    format.blend_solid_hspan(0, 0, 2, colour, covers);
    const int w = 255 * 128;
    EXPECT_EQ(tinted.pixels, (Bytes{200, 100, 50, 255, uint8_t(Blend(200, 10, w)), uint8_t(Blend(100, 20, w)),
                                    uint8_t(Blend(50, 30, w)), 40}));
    Row added(Bytes{10, 20, 30, 40});
    agg::pixel_formats_rgba32_add_blend add(added.buffer, Bytes4(0, 0, 0, 0));
    add.blend_hline(0, 0, 1, colour, 255);
    EXPECT_EQ(added.pixels, (Bytes{uint8_t(10 + ((200 * 65025) >> 16)), uint8_t(20 + ((100 * 65025) >> 16)),
                                   uint8_t(30 + ((50 * 65025) >> 16)), 40}));
}

namespace {

// Samples of a 3 x 2 source through an image span on the given transform
// (destination to source), at destination row 0 from x.
template <class Span>
Bytes Sample(agg::trans_affine toSource, int x, unsigned count) {
    // Three pixels a row, two rows, 12 bytes a row. The spans only read it, so one static copy
    // serves every call.
    static Bytes source = {10, 20, 30, 255, 40, 50, 60, 200, 70, 80, 90, 100,
                           11, 21, 31, 250, 41, 51, 61, 150, 71, 81, 91, 50};
    agg::engine_rendering_buffer buffer(source.data(), 3, 2, 12);
    // The transform maps destination to source, so a translation of (0, 2) samples source row 2,
    // which is below the last row.
    agg::engine_span_interpolator interpolator(toSource);
    Span span(buffer, interpolator);
    std::vector<agg::rgba8> colours(count);
    // prepare comes before generate, which fills count colours starting at destination (x, 0).
    span.prepare();
    span.generate(colours.data(), x, 0, count);
    Bytes out(count * 4);
    // Colours back to bytes in memory order, the reverse of Bytes4.
    memcpy(out.data(), static_cast<const void*>(colours.data()), out.size());
    return out;
}

} // namespace

TEST(AggBlendTest, NearestSamplingTakesThePixelInsideAndTransparentBlackOutside) {
    // Starting at x = -1, the five samples cover one pixel left of the source, its three columns,
    // and one pixel right of it.
    const Bytes row = Sample<agg::span_image_filter_rgba32_nn_fast>(agg::trans_affine(), -1, 5);
    EXPECT_EQ(row, (Bytes{0, 0, 0, 0, 10, 20, 30, 255, 40, 50, 60, 200, 70, 80, 90, 100, 0, 0, 0, 0}));
    // Below the last row is outside too.
    EXPECT_EQ(Sample<agg::span_image_filter_rgba32_nn_fast>(agg::trans_affine_translation(0, 2), 0, 1),
              (Bytes{0, 0, 0, 0}));
}

// With the identity transform each sample lands on a pixel centre, so it takes that pixel alone.
TEST(AggBlendTest, BilinearSamplingIsExactAtCentresAndFadesAcrossTheEdge) {
    EXPECT_EQ(Sample<agg::span_image_filter_rgba32_bilinear_fast>(agg::trans_affine(), 0, 3),
              (Bytes{10, 20, 30, 255, 40, 50, 60, 200, 70, 80, 90, 100}));
    // Half a pixel left of the first column: half of it and half of nothing.
    const Bytes half = Sample<agg::span_image_filter_rgba32_bilinear_fast>(agg::trans_affine_translation(-0.5, 0), 0, 1);
    // Half of the pixel plus half of transparent black. The first byte is (32768 * 11) >> 16 = 5
    // and the alpha is 128.
    EXPECT_EQ(half, (Bytes{uint8_t((32768 + 32768 * 10) >> 16), uint8_t((32768 + 32768 * 20) >> 16),
                           uint8_t((32768 + 32768 * 30) >> 16), uint8_t((32768 + 32768 * 255) >> 16)}));
    // Between two columns of the top row, in the interior fast path.
    const Bytes between =
        Sample<agg::span_image_filter_rgba32_bilinear_fast>(agg::trans_affine_translation(0.5, 0.5), 0, 1);
    // Each of the four neighbours weighs a quarter, 16384, and 32768 is half a unit added before
    // the shift. The first byte is (32768 + 16384 * 102) >> 16 = 26 and the alpha is 214.
    const int w = 128 * 128;
    EXPECT_EQ(between[0], uint8_t((32768 + w * (10 + 40 + 11 + 41)) >> 16));
    EXPECT_EQ(between[3], uint8_t((32768 + w * (255 + 200 + 250 + 150)) >> 16));
    // A whole pixel beyond the edge is transparent black.
    EXPECT_EQ(Sample<agg::span_image_filter_rgba32_bilinear_fast>(agg::trans_affine(), -2, 1), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Sample<agg::span_image_filter_rgba32_bilinear_fast>(agg::trans_affine(), 4, 1), (Bytes{0, 0, 0, 0}));
}
