// The image filters that finish every loaded picture: the 32- to 16-bit depth
// change (plain and dithered) against pixman's SRC composite into r5g6b5 and
// SDL_ConvertSurface to a 5:6:5 surface, the whole default chain per sprite,
// and the mip-map halving against pixman's bilinear SRC composite at scale 0.5.
// Sizes: a 128 x 128 sprite and an 800 x 600 picture.
//
// The depth change works in place, so every iteration of every contender first
// copies the 32-bit source into its working buffer; the copy alone is measured
// as "copy" to show how much of each figure it is.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <pixman.h>

#include <cstring>
#include <string>
#include <vector>

#include "drawing/BlitType.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "images/MipMapFrameProperty.h"

namespace {

struct CSize {
    const char* name;
    uint32_t width, height;
};

const CSize kSizes[] = { { "sprite128", 128, 128 }, { "picture800x600", 800, 600 } };

// A picture with smooth colours and a soft-edged disc of alpha, like a rendered sprite.
std::vector<uint8_t> MakePicture(uint32_t width, uint32_t height) {
    // Four bytes per pixel with rows packed and no padding, so the vector's size is also the byte
    // count each contender copies per iteration. For 800 x 600 that is 1,920,000 bytes.
    std::vector<uint8_t> bgra(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = &bgra[(size_t(y) * width + x) * 4];
            // Each pixel's centre is mapped to the range -0.5 to 0.5 on each axis. The disc
            // therefore stays centred, and on a picture that isn't square it stretches into an
            // oval.
            const float dx = (float(x) + 0.5f) / float(width) - 0.5f, dy = (float(y) + 0.5f) / float(height) - 0.5f;
            // The result is 3.6 at the centre before the clamp. It drops to exactly 1 at a squared
            // distance of 0.1625, since 0.45 - 0.325 = 0.125 and 0.125 times 8 is 1. It reaches 0
            // at 0.225, so the soft edge is a thin ring.
            float coverage = (0.45f - (dx * dx + dy * dy) * 2.0f) * 8.0f;
            coverage = coverage < 0 ? 0 : coverage > 1 ? 1 : coverage;
            // The colour bytes are gradients. The uint8_t casts wrap, so the third byte cycles: x
            // + y = 100 gives 300, which is stored as 44.
            p[0] = uint8_t(x * 255 / width);
            p[1] = uint8_t(y * 255 / height);
            p[2] = uint8_t((x + y) * 3);
            p[3] = uint8_t(coverage * 255.0f);
        }
    return bgra;
}

// Baseline: only the restoring copy that every in-place contender also pays each iteration.
// Subtracting it from their figures leaves the conversion alone.
void Copy(benchmark::State& state, CSize size) {
    const std::vector<uint8_t> picture = MakePicture(size.width, size.height);
    std::vector<uint8_t> work(picture.size());
    for (auto _ : state) {
        memcpy(work.data(), picture.data(), picture.size());
        benchmark::DoNotOptimize(work.data());
    }
}

void DepthChange(benchmark::State& state, CSize size, bool dither) {
    const std::vector<uint8_t> picture = MakePicture(size.width, size.height);
    CFrame frame;
    frame.Initialize(size.width, size.height, 32);
    CFilterChangeBitDepth change(dither, 16);
    for (auto _ : state) {
        // The conversion rewrites this buffer in place, so every pass starts again from a fresh
        // 32-bit copy of the picture.
        memcpy(frame.GetBuffer(), picture.data(), picture.size());
        frame.SetDepthFlags(32);                         // the buffer keeps its 32-bit size
        change.ProcessFrame(&frame, nullptr);
        benchmark::DoNotOptimize(frame.GetBuffer());
    }
}

// pixman reads the vector's memory directly. The memcpy from the untouched `picture` into `source`
// each iteration matches the copy the in-place filter pays, which keeps the figures comparable.
void PixmanTo565(benchmark::State& state, CSize size) {
    std::vector<uint8_t> source = MakePicture(size.width, size.height);
    const std::vector<uint8_t> picture = source;
    pixman_image_t* from = pixman_image_create_bits(PIXMAN_a8r8g8b8, int(size.width), int(size.height),
                                                    reinterpret_cast<uint32_t*>(source.data()),
                                                    int(size.width * 4));
    // With no bits given, pixman allocates the 16-bit destination itself, and it is reused on
    // every iteration.
    pixman_image_t* to = pixman_image_create_bits(PIXMAN_r5g6b5, int(size.width), int(size.height), nullptr, 0);
    for (auto _ : state) {
        memcpy(source.data(), picture.data(), picture.size());
        // SRC replaces the destination pixels outright, converting a8r8g8b8 to r5g6b5. The alpha
        // byte has nowhere to go in this destination.
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, int(size.width),
                                 int(size.height));
        benchmark::DoNotOptimize(pixman_image_get_data(to));
    }
    pixman_image_unref(from);
    pixman_image_unref(to);
}

void SDLConvertTo565(benchmark::State& state, CSize size) {
    std::vector<uint8_t> source = MakePicture(size.width, size.height);
    const std::vector<uint8_t> picture = source;
    // The surface uses the vector's memory, so the copy in each iteration refreshes its pixels.
    // The zero alpha mask makes SDL treat the source as opaque RGB.
    SDL_Surface* from = SDL_CreateRGBSurfaceFrom(source.data(), int(size.width), int(size.height), 32,
                                                 int(size.width * 4), 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    // The 5:6:5 target format is built by hand. memset leaves the blue shift, the alpha shift and
    // the palette at zero. Each loss is 8 minus the channel's bits, so red keeps its top 5 bits
    // and lands at shift 11, inside mask 0xF800.
    SDL_PixelFormat format;
    memset(&format, 0, sizeof(format));
    format.BitsPerPixel = 16;
    format.BytesPerPixel = 2;
    format.Rloss = 3;
    format.Gloss = 2;
    format.Bloss = 3;
    format.Aloss = 8;
    format.Rshift = 11;
    format.Gshift = 5;
    format.Rmask = 0xF800;
    format.Gmask = 0x07E0;
    format.Bmask = 0x001F;
    format.alpha = 255;
    for (auto _ : state) {
        memcpy(source.data(), picture.data(), picture.size());
        // A new surface is allocated and freed on every iteration, so allocation is part of this
        // figure.
        SDL_Surface* converted = SDL_ConvertSurface(from, &format, SDL_SWSURFACE);
        benchmark::DoNotOptimize(converted->pixels);
        SDL_FreeSurface(converted);
    }
    SDL_FreeSurface(from);
}

// The default chain of a 16-bit screen on a fresh sprite: dead alpha, crop,
// black blending, run-length split with dithering, depth change.
void DefaultChain(benchmark::State& state, CSize size) {
    // This is set before the default filter is copied, so the copy is the 16-bit screen's chain.
    // The setting stays at 16 for the benchmarks that run later.
    CFrame::SetDefaultGraphicBitDepth(16);
    const std::vector<uint8_t> picture = MakePicture(size.width, size.height);
    CFrameFilter chain;
    CFrame::GetDefaultFilter()->Copy(&chain);
    for (auto _ : state) {
        // Each pass gets a fresh 32-bit frame, as a newly loaded sprite would have, so its
        // allocation is timed as well.
        CFrame frame;
        frame.Initialize(size.width, size.height, 32);
        memcpy(frame.GetBuffer(), picture.data(), picture.size());
        chain.Filter(&frame);
        benchmark::DoNotOptimize(frame.GetBuffer());
    }
}

// The halving never changes the source, so it is filled once outside the loop, and `half` is
// rewritten on each pass.
void DownSample(benchmark::State& state, CSize size) {
    const std::vector<uint8_t> picture = MakePicture(size.width, size.height);
    CFrame source, half;
    source.Initialize(size.width, size.height, 32);
    memcpy(source.GetBuffer(), picture.data(), picture.size());
    for (auto _ : state) {
        CMipMapFrameProperty::DownSample2X(&half, &source);
        benchmark::DoNotOptimize(half.GetBuffer());
    }
}

void PixmanHalfBilinear(benchmark::State& state, CSize size) {
    std::vector<uint8_t> source = MakePicture(size.width, size.height);
    pixman_image_t* from = pixman_image_create_bits(PIXMAN_a8r8g8b8, int(size.width), int(size.height),
                                                    reinterpret_cast<uint32_t*>(source.data()),
                                                    int(size.width * 4));
    // Integer halves: 128 x 128 becomes 64 x 64, and 800 x 600 becomes 400 x 300.
    pixman_image_t* to =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, int(size.width / 2), int(size.height / 2), nullptr, 0);
    pixman_transform_t transform;
    // pixman's transform maps destination coordinates to source coordinates, so a scale of 2
    // shrinks the image. For example, output pixel centre (10.5, 10.5) samples source point (21,
    // 21), and bilinear filtering averages source pixels 20 and 21 on each axis.
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(2.0), pixman_double_to_fixed(2.0));
    pixman_image_set_transform(from, &transform);
    pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // PAD extends the edge pixels to any bilinear sample that falls past the border, instead of
    // reading transparent black there.
    pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, int(size.width / 2),
                                 int(size.height / 2));
        benchmark::DoNotOptimize(pixman_image_get_data(to));
    }
    pixman_image_unref(from);
    pixman_image_unref(to);
}

struct CRegister {
    // This constructor runs during static initialisation, so every dynamic registration below
    // exists before the benchmark library starts running benchmarks.
    CRegister() {
        CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr);     // the rounding tables, as at start-up
        for (const CSize& size : kSizes) {
            const std::string name(size.name);
            // Each name and extra argument is bound when registered. This gives seven benchmarks
            // per size, fourteen in all, plus the one after the loop.
            benchmark::RegisterBenchmark(("To16/" + name + "/copy").c_str(), Copy, size);
            benchmark::RegisterBenchmark(("To16/" + name + "/filter").c_str(), DepthChange, size, false);
            benchmark::RegisterBenchmark(("To16/" + name + "/filter_dither").c_str(), DepthChange, size, true);
            benchmark::RegisterBenchmark(("To16/" + name + "/pixman_src").c_str(), PixmanTo565, size);
            benchmark::RegisterBenchmark(("To16/" + name + "/SDL_ConvertSurface").c_str(), SDLConvertTo565, size);
            benchmark::RegisterBenchmark(("DownSample2X/" + name + "/filter").c_str(), DownSample, size);
            benchmark::RegisterBenchmark(("DownSample2X/" + name + "/pixman_bilinear").c_str(), PixmanHalfBilinear,
                                         size);
        }
        // Only the 128 x 128 sprite runs through the default chain.
        benchmark::RegisterBenchmark("DefaultChain16/sprite128", DefaultChain, kSizes[0]);
    }
} s_Register;

} // namespace
