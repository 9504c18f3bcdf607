// Scaling and tiling, side by side with SDL 1.2's SDL_SoftStretch (nearest
// only) and pixman's scaled SRC composite (nearest and bilinear filters).
//
// Names: <kind>/<who>/<depth>/<factor %>. The source is a 256 x 256 picture;
// 2x draws 512 x 512, 0.5x draws 128 x 128. Our 32-bit nearest row scales a
// 24-bit source onto 32 bits and our 32-bit filtered row a 32-bit source onto
// 24 bits, the pairs those blit types serve. Tiling fills an 800 x 600 surface
// with a 64 x 64 tile (power-of-two tiler) or a 100 x 75 one (any-size tiler),
// against pixman's repeat-normal SRC composite of the same tile.

#include <benchmark/benchmark.h>

#include <SDL/SDL.h>
#include <pixman.h>

#include <cstring>
#include <random>
#include <string>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "drawing/ScaleBlitters.h"
#include "images/Frame.h"

namespace {

// A blit type that answers false to DebugRequiresSameSizeSourceAndDest, as every blit here draws
// into a rectangle of another size than its source: 256 x 256 onto 512 x 512, or a 64 x 64 tile
// onto 800 x 600.
class CBenchType : public CBlitType {
public:
    bool DebugRequiresSameSizeSourceAndDest() const override { return false; }
};

// Side of the square source picture in pixels; Scaled derives every destination side from it.
const int kSource = 256;

// Each byte is the low byte of one draw from a Mersenne Twister seeded with seed, so every run
// draws the same pictures.
void Noise(uint8_t* bytes, size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(random());
}

// Fills scan width times bytes per pixel for each row, so every byte the frame allocates gets
// noise, not only the visible pixels.
void NoiseFrame(CFrame* frame, uint32_t width, uint32_t height, uint32_t depth, uint32_t seed) {
    frame->Initialize(width, height, depth);
    Noise(frame->GetBuffer(), size_t(frame->GetScanWidth()) * height * frame->GetBytesPerPixel(), seed);
}

// The filtered and any-size paths convert and draw through BlitNormal's own
// plain copies.
void EnsureBlitNormal() {
    CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr);
}

// Destination side for a factor in percent, multiplied before dividing so the integer result is
// exact: 200 gives 512 and 50 gives 128.
int Scaled(int factor) { return kSource * factor / 100; }

// ---------------------------------------------------------------------------
// Ours

void OursScale(benchmark::State& state, bool filtered, int depth, int factor) {
    EnsureBlitNormal();
    CBenchType type;
    if (filtered)
        RegisterFilterScaleBlitters(type);
    else
        RegisterScaleBlitters(type);
    // Pairs the depths each family serves: for depth 32, nearest scales 24 onto 32 and filtered
    // scales 32 onto 24; for depth 16, both scale 16 onto 16.
    const uint32_t sourceDepth = filtered ? uint32_t(depth) : (depth == 32 ? 24u : 16u);
    const uint32_t destDepth = filtered ? (depth == 32 ? 24u : 16u) : uint32_t(depth);
    CFrame source, dest;
    NoiseFrame(&source, kSource, kSource, sourceDepth, 1);
    NoiseFrame(&dest, uint32_t(Scaled(factor)), uint32_t(Scaled(factor)), destDepth, 2);
    const CRect from(0, 0, kSource, kSource), to(0, 0, Scaled(factor), Scaled(factor));
    // A null result means no registered blitter serves this pair of frames, so the run is skipped
    // instead of calling it.
    const CBlitFunction blit = type.GetBlitFunction(&source, &dest);
    if (!blit) {
        state.SkipWithError("no blit function");
        return;
    }
    for (auto _ : state) {
        blit(&source, &from, &dest, &to, &type);
        benchmark::ClobberMemory();
    }
    // Items are destination pixels: at 200 % each iteration counts 512 x 512 = 262144.
    state.SetItemsProcessed(state.iterations() * int64_t(Scaled(factor)) * Scaled(factor));
}

void OursTile(benchmark::State& state, bool pow2, int depth) {
    EnsureBlitNormal();
    CBenchType type;
    if (pow2)
        RegisterWrapPow2Blitters(type);
    else
        RegisterWrapAnyBlitters(type);
    CFrame tile, dest;
    // Tile sides are 64 x 64 for the power-of-two tiler and 100 x 75 for the any-size one; tile
    // and surface share one depth.
    NoiseFrame(&tile, pow2 ? 64 : 100, pow2 ? 64 : 75, uint32_t(depth), 3);
    NoiseFrame(&dest, 800, 600, uint32_t(depth), 4);
    // Both rectangles span the whole 800 x 600 surface, which is larger than the tile, so one call
    // covers the surface with repeats of it.
    const CRect from(0, 0, 800, 600), to(0, 0, 800, 600);
    const CBlitFunction blit = type.GetBlitFunction(&tile, &dest);
    for (auto _ : state) {
        blit(&tile, &from, &dest, &to, &type);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 800 * 600);
}

// ---------------------------------------------------------------------------
// SDL 1.2

SDL_Surface* NoiseSurface(int width, int height, int depth, uint32_t seed) {
    // 565 masks at 16 bits and 8-8-8 with no alpha at 32; the noise covers pitch times height
    // bytes.
    SDL_Surface* s = depth == 16 ? SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0xF800, 0x07E0, 0x001F, 0)
                                 : SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    Noise(static_cast<uint8_t*>(s->pixels), size_t(s->pitch) * height, seed);
    return s;
}

void SdlStretch(benchmark::State& state, int depth, int factor) {
    SDL_Surface* source = NoiseSurface(kSource, kSource, depth, 1);
    SDL_Surface* dest = NoiseSurface(Scaled(factor), Scaled(factor), depth, 2);
    SDL_Rect from{ 0, 0, Uint16(kSource), Uint16(kSource) };
    SDL_Rect to{ 0, 0, Uint16(Scaled(factor)), Uint16(Scaled(factor)) };
    for (auto _ : state) {
        // Both surfaces come from NoiseSurface at one depth, because SDL_SoftStretch stretches
        // only between surfaces of the same pixel size.
        SDL_SoftStretch(source, &from, dest, &to);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(Scaled(factor)) * Scaled(factor));
    SDL_FreeSurface(source);
    SDL_FreeSurface(dest);
}

// ---------------------------------------------------------------------------
// pixman

pixman_image_t* NoiseImage(int width, int height, int depth, uint32_t seed) {
    // With null bits and stride 0, pixman allocates the buffer itself; get_data and get_stride
    // then hand that memory to the noise fill.
    pixman_image_t* image =
        pixman_image_create_bits(depth == 16 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8, width, height, nullptr, 0);
    Noise(reinterpret_cast<uint8_t*>(pixman_image_get_data(image)), size_t(pixman_image_get_stride(image)) * height,
          seed);
    return image;
}

void PixmanScale(benchmark::State& state, bool bilinear, int depth, int factor) {
    pixman_image_t* source = NoiseImage(kSource, kSource, depth, 1);
    pixman_image_t* dest = NoiseImage(Scaled(factor), Scaled(factor), depth, 2);
    pixman_transform_t transform;
    // pixman's transform maps destination to source, so the scale is the inverse of the factor: at
    // 200 % each destination pixel steps 0.5 source pixels, and at 50 % it steps 2.
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(100.0 / factor),
                                pixman_double_to_fixed(100.0 / factor));
    pixman_image_set_transform(source, &transform);
    pixman_image_set_filter(source, bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    // Samples past the source edge, which bilinear reaches on the last row and column, take the
    // edge pixel instead of reading as transparent.
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, dest, 0, 0, 0, 0, 0, 0, Scaled(factor),
                                 Scaled(factor));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(Scaled(factor)) * Scaled(factor));
    pixman_image_unref(source);
    pixman_image_unref(dest);
}

void PixmanTile(benchmark::State& state, bool pow2, int depth) {
    pixman_image_t* tile = NoiseImage(pow2 ? 64 : 100, pow2 ? 64 : 75, depth, 3);
    pixman_image_t* dest = NoiseImage(800, 600, depth, 4);
    // Reads past the tile's edge wrap back into it, so the SRC composite fills all 800 x 600
    // pixels with copies of the tile.
    pixman_image_set_repeat(tile, PIXMAN_REPEAT_NORMAL);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, tile, nullptr, dest, 0, 0, 0, 0, 0, 0, 800, 600);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 800 * 600);
    pixman_image_unref(tile);
    pixman_image_unref(dest);
}

// For each depth, this registers five scale runs at 200 % and five at 50 %, plus four tile runs:
// 28 benchmarks in all, with names like Nearest/Ours/32/200.
void RegisterAll() {
    for (int depth : { 16, 32 }) {
        for (int factor : { 200, 50 }) {
            const std::string tail = "/" + std::to_string(depth) + "/" + std::to_string(factor);
            benchmark::RegisterBenchmark(("Nearest/Ours" + tail).c_str(), OursScale, false, depth, factor);
            benchmark::RegisterBenchmark(("Nearest/SDL_SoftStretch" + tail).c_str(), SdlStretch, depth, factor);
            benchmark::RegisterBenchmark(("Nearest/pixman" + tail).c_str(), PixmanScale, false, depth, factor);
            benchmark::RegisterBenchmark(("Filtered/Ours" + tail).c_str(), OursScale, true, depth, factor);
            benchmark::RegisterBenchmark(("Filtered/pixman_bilinear" + tail).c_str(), PixmanScale, true, depth,
                                         factor);
        }
        const std::string d = "/" + std::to_string(depth);
        benchmark::RegisterBenchmark(("Tile64/Ours" + d).c_str(), OursTile, true, depth);
        benchmark::RegisterBenchmark(("Tile64/pixman" + d).c_str(), PixmanTile, true, depth);
        benchmark::RegisterBenchmark(("Tile100x75/Ours" + d).c_str(), OursTile, false, depth);
        benchmark::RegisterBenchmark(("Tile100x75/pixman" + d).c_str(), PixmanTile, false, depth);
    }
}

// Runs RegisterAll during static initialisation, before the benchmark main starts.
const int kRegistered = (RegisterAll(), 0);

} // namespace
