// Transformed sprites onto an 800 x 600 32-bit frame: 32, 64 and 128 pixel
// soft-alpha sprites rotated 30 degrees and scaled 1.5 through CFrame::BlitX
// (untinted, tinted, additive; nearest and bilinear), against stock AGG 2.6
// (pixfmt_bgra32 with its own image spans) and pixman OVER with the same
// affine transform. Counter "sprites_per_60Hz_frame": how many such blits fit
// in 1/60 s. BM_BlitXSetupOnly: a blit that only computes its rectangle (the
// set-up cost). Thick lines of width 3: CFrame::LineFloat against AGG's solid
// renderer with its own pixel format.
#include "drawing/VectorShapes.h"
#include "images/Frame.h"
#include "drawing/FrameTransform.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <agg_image_accessors.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>
#include <agg_span_image_filter_rgba.h>
#include <agg_span_interpolator_linear.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Size of the shared target frame; the AGG and pixman runs wrap its buffer with a stride of kWidth
// * 4 bytes.
const uint32_t kWidth = 800, kHeight = 600;
// Degrees, and a scale used on both axes, passed to BlitX and built into SpriteTransform, so all
// three drawers use the same placement.
const float kAngle = 30.0f, kScale = 1.5f;

// Alpha falls with the distance d from the centre, scaled so that 1 is the inscribed circle: full
// inside 0.8, none from 1 on, and linear between, so d = 0.9 gives (1 - 0.9) * 5 = 0.5, alpha 127.
void MakeSprite(CFrame* sprite, uint32_t size) {
    sprite->Initialize(size, size, 32);
    const float c = (float(size) - 1.0f) * 0.5f;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            // Indexes rows as size * 4 bytes, so it relies on the frame having no row padding.
            uint8_t* p = sprite->GetBuffer() + (y * size + x) * 4;
            const float d = std::sqrt((float(x) - c) * (float(x) - c) + (float(y) - c) * (float(y) - c)) / c;
            const float a = d >= 1.0f ? 0.0f : d < 0.8f ? 1.0f : (1.0f - d) * 5.0f;
            // Premultiplied-free colours; pixman reads them as premultiplied, which costs it nothing.
            p[0] = uint8_t(x * 255 / size);
            p[1] = uint8_t(y * 255 / size);
            p[2] = 180;
            p[3] = uint8_t(a * 255.0f);
        }
}

// One target and three sprites of 32, 64 and 128 pixels (32 << i), shared by every benchmark; the
// target is never erased, so each run draws over what earlier runs left.
struct CScene {
    CFrame  m_Target;
    CFrame  m_Sprites[3];
    CScene() {
        m_Target.Initialize(kWidth, kHeight, 32);
        for (int i = 0; i < 3; ++i)
            MakeSprite(&m_Sprites[i], 32u << i);
    }
};

CScene& Scene() {
    static CScene s_Scene;
    return s_Scene;
}

// The counter is iterations / 60, marked as a rate, so the library divides it by the elapsed
// seconds: 6000 blits in 0.1 s give 60000 per second, which is 1000 per 1/60 s.
void Report(benchmark::State& state) {
    state.counters["sprites_per_60Hz_frame"] = benchmark::Counter(double(state.iterations()) / 60.0,
                                                                  benchmark::Counter::kIsRate);
}

// Arguments: sprite size index (0..2), colour kind (0 untinted, 1 tinted, 2 additive), bilinear (0/1).
void BM_BlitX(benchmark::State& state) {
    CScene& scene = Scene();
    const CFrame& sprite = scene.m_Sprites[state.range(0)];
    const uint32_t kind = uint32_t(state.range(1));
    // Set from the third argument and put back to 0 afterwards, so later benchmarks in the process
    // start from 0.
    g_RenderWithFiltering = uint32_t(state.range(2));
    // Kind 1 passes (255, 200, 120, 200) as the colour, kind 2 passes white with the additive mode
    // flag, and kind 0 passes white with mode 0.
    const CColor colour = kind == 1 ? CColor(255, 200, 120, 200) : CFrameInterface::WHITE;
    const uint32_t mode = kind == 2 ? uint32_t(CBlitXParams::kAdditive) : 0u;
    // Pivot at the sprite's centre, matching SpriteTransform's first translation.
    const float half = float(sprite.GetWidth()) * 0.5f;
    for (auto _ : state) {
        CBlitXParams params(&sprite, 400.0f, 300.0f, kAngle, kScale, kScale, colour, mode, half, half, true);
        scene.m_Target.BlitX(params);
    }
    g_RenderWithFiltering = 0;
    Report(state);
}
BENCHMARK(BM_BlitX)->ArgsProduct({{0, 1, 2}, {0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_BlitXSetupOnly(benchmark::State& state) {
    CScene& scene = Scene();
    const CFrame& sprite = scene.m_Sprites[1];
    for (auto _ : state) {
        // Same placement as BM_BlitX with the 64-pixel sprite and pivot 32, but with false as the
        // last argument.
        CBlitXParams params(&sprite, 400.0f, 300.0f, kAngle, kScale, kScale, CFrameInterface::WHITE, 0, 32, 32, false);
        scene.m_Target.BlitX(params);
        // Keeps the computed rectangle live so the set-up is not optimised away.
        benchmark::DoNotOptimize(params.m_DrawnRect);
    }
}
BENCHMARK(BM_BlitXSetupOnly)->Unit(benchmark::kMicrosecond);

// Each *= applies its step after the ones before it: centre the sprite on the origin, scale,
// rotate, then move the centre to (400, 300).
agg::trans_affine SpriteTransform(float size) {
    agg::trans_affine transform;
    transform *= agg::trans_affine_translation(-size * 0.5, -size * 0.5);
    transform *= agg::trans_affine_scaling(kScale);
    transform *= agg::trans_affine_rotation(kAngle * agg::pi / 180.0);
    transform *= agg::trans_affine_translation(400, 300);
    return transform;
}

// Stock AGG: its own bgra32 pixel format and image spans, clipped source accessor.
template <bool Bilinear>
void BM_StockAgg(benchmark::State& state) {
    CScene& scene = Scene();
    CFrame& sprite = scene.m_Sprites[state.range(0)];
    const double size = sprite.GetWidth();
    agg::rendering_buffer target(scene.m_Target.GetBuffer(), kWidth, kHeight, int(kWidth * 4));
    agg::rendering_buffer source(sprite.GetBuffer(), unsigned(size), unsigned(size), int(size * 4));
    typedef agg::pixfmt_bgra32 pixfmt;
    pixfmt targetFormat(target), sourceFormat(source);
    agg::renderer_base<pixfmt> base(targetFormat);
    agg::rasterizer_scanline_aa<> rasterizer;
    agg::scanline_u8 scanline;
    agg::span_allocator<agg::rgba8> allocator;
    // Reads outside the sprite return the transparent colour given below instead of memory past
    // the source.
    typedef agg::image_accessor_clip<pixfmt> accessor;
    typedef agg::span_interpolator_linear<> interpolator_type;
    for (auto _ : state) {
        // Rebuilt and inverted on every iteration, so the set-up is timed just as BlitX's is; the
        // interpolator maps each destination pixel back through the inverse.
        const agg::trans_affine transform = SpriteTransform(float(size));
        agg::trans_affine inverse = transform;
        inverse.invert();
        interpolator_type interpolator(inverse);
        accessor images(sourceFormat, agg::rgba8(0, 0, 0, 0));
        // The sprite's four corners, once transformed, make the polygon that is rasterised, so
        // spans are generated only for pixels the sprite covers.
        double corners[4][2] = {{0, 0}, {size, 0}, {size, size}, {0, size}};
        rasterizer.reset();
        for (int i = 0; i < 4; ++i) {
            transform.transform(&corners[i][0], &corners[i][1]);
            if (i == 0)
                rasterizer.move_to_d(corners[i][0], corners[i][1]);
            else
                rasterizer.line_to_d(corners[i][0], corners[i][1]);
        }
        if (Bilinear) {
            agg::span_image_filter_rgba_bilinear<accessor, interpolator_type> spans(images, interpolator);
            agg::render_scanlines_aa(rasterizer, scanline, base, allocator, spans);
        } else {
            agg::span_image_filter_rgba_nn<accessor, interpolator_type> spans(images, interpolator);
            agg::render_scanlines_aa(rasterizer, scanline, base, allocator, spans);
        }
    }
    Report(state);
}
BENCHMARK_TEMPLATE(BM_StockAgg, false)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_StockAgg, true)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// pixman OVER with the same transform (its matrix maps destination to source).
template <bool Bilinear>
void BM_Pixman(benchmark::State& state) {
    CScene& scene = Scene();
    CFrame& sprite = scene.m_Sprites[state.range(0)];
    const int size = int(sprite.GetWidth());
    // Wraps the frames' buffers in place with no copy, so pixman draws into the same shared
    // target.
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, int(kWidth), int(kHeight),
                                                      reinterpret_cast<uint32_t*>(scene.m_Target.GetBuffer()),
                                                      int(kWidth * 4));
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, size, size,
                                                      reinterpret_cast<uint32_t*>(sprite.GetBuffer()), size * 4);
    agg::trans_affine inverse = SpriteTransform(float(size));
    inverse.invert();
    pixman_transform_t matrix;
    pixman_transform_init_identity(&matrix);
    // AGG's sx, shx, tx and shy, sy, ty rows fill pixman's first two matrix rows in fixed point;
    // the third row stays as the identity left it.
    matrix.matrix[0][0] = pixman_double_to_fixed(inverse.sx);
    matrix.matrix[0][1] = pixman_double_to_fixed(inverse.shx);
    matrix.matrix[0][2] = pixman_double_to_fixed(inverse.tx);
    matrix.matrix[1][0] = pixman_double_to_fixed(inverse.shy);
    matrix.matrix[1][1] = pixman_double_to_fixed(inverse.sy);
    matrix.matrix[1][2] = pixman_double_to_fixed(inverse.ty);
    pixman_image_set_transform(source, &matrix);
    pixman_image_set_filter(source, Bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    // For 64 pixels, reach is 64 * 1.5 * 0.75 = 72, a little past the true half diagonal of 67.9,
    // so left 328, top 228 and extent 145 enclose the drawn sprite.
    const double reach = size * kScale * 0.75;              // half the rotated, scaled diagonal
    const int left = int(400 - reach), top = int(300 - reach), extent = int(2 * reach) + 1;
    // Source and destination origins are equal, so destination pixel (x, y) samples the sprite at
    // the inverse transform of (x, y); outside the sprite, pixman's default repeat of none gives
    // transparent, which OVER leaves unchanged.
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, target, left, top, 0, 0, left, top, extent,
                                 extent);
    pixman_image_unref(source);
    pixman_image_unref(target);
    Report(state);
}
BENCHMARK_TEMPLATE(BM_Pixman, false)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Pixman, true)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Sixteen lines of width 3 across the frame.
void BM_ThickLines(benchmark::State& state) {
    // Each line starts 3 pixels further right and ends 5 further left than the one before, all
    // drawn over the shared target.
    CScene& scene = Scene();
    const CColor colour(240, 200, 60, 255);
    for (auto _ : state)
        for (int i = 0; i < 16; ++i)
            scene.m_Target.LineFloat(10.0f + i * 3.0f, 20.0f, 700.0f - i * 5.0f, 560.0f, colour, 3.0f);
}
BENCHMARK(BM_ThickLines)->Unit(benchmark::kMicrosecond);

// Draws each line as a quadrilateral: the segment pushed out 1.5 pixels, half the width, both ways
// along its unit normal.
void BM_ThickLinesStockAgg(benchmark::State& state) {
    CScene& scene = Scene();
    agg::rendering_buffer target(scene.m_Target.GetBuffer(), kWidth, kHeight, int(kWidth * 4));
    agg::pixfmt_bgra32 format(target);
    agg::renderer_base<agg::pixfmt_bgra32> base(format);
    agg::renderer_scanline_aa_solid<agg::renderer_base<agg::pixfmt_bgra32>> renderer(base);
    renderer.color(agg::rgba8(240, 200, 60, 255));
    agg::rasterizer_scanline_aa<> rasterizer;
    agg::scanline_u8 scanline;
    for (auto _ : state)
        for (int i = 0; i < 16; ++i) {
            const double x1 = 10.0 + i * 3.0, y1 = 20.0, x2 = 700.0 - i * 5.0, y2 = 560.0;
            const double length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
            // For the first line, 690 across and 540 down give a length of 876.2, so the offset is
            // (-0.92, 1.18).
            const double nx = -(y2 - y1) / length * 1.5, ny = (x2 - x1) / length * 1.5;
            rasterizer.reset();
            rasterizer.move_to_d(x1 - nx, y1 - ny);
            rasterizer.line_to_d(x2 - nx, y2 - ny);
            rasterizer.line_to_d(x2 + nx, y2 + ny);
            rasterizer.line_to_d(x1 + nx, y1 + ny);
            // Fills the quadrilateral in the solid colour with anti-aliased coverage.
            agg::render_scanlines(rasterizer, scanline, renderer);
        }
}
BENCHMARK(BM_ThickLinesStockAgg)->Unit(benchmark::kMicrosecond);

}  // namespace
