// Run-length alpha sprites drawn onto plain surfaces, side by side with SDL 1.2's
// RLE-accelerated alpha blit and pixman's OVER of the same sprite.
//
// Names: <who>/<depth>/<size>/<opacity %>/<clipped>. The sprite is a disc with a
// soft alpha edge; 16-bit surfaces take the 16-bit run-length frame, 32-bit
// surfaces the 24-bit one (the blending family for that depth). SDL 1.2 ignores
// the surface alpha of a sprite with per-pixel alpha, so its 50 % rows draw at
// full strength; pixman takes the opacity as a solid mask. Clipped: 8 columns
// off each side and 8 rows off the top.

#include <benchmark/benchmark.h>

#include <SDL/SDL.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "drawing/RLEBlitters.h"
#include "images/Frame.h"
#include "tests/drawing/RLETestImages.h"

namespace {

const int kSurface = 256;

// A disc filling the sprite with a four-pixel soft edge, coloured by position.
Pixel32 SpritePixel(int size, int x, int y) {
    const float c = (float(size) - 1.0f) * 0.5f;
    const float dx = float(x) - c, dy = float(y) - c;
    const float edge = c - std::sqrt(dx * dx + dy * dy);
    const float a = edge >= 4.0f ? 1.0f : (edge <= 0.0f ? 0.0f : edge / 4.0f);
    Pixel32 p;
    p.alpha = uint8_t(a * 255.0f + 0.5f);
    p.red = uint8_t(x * 255 / size);
    p.green = uint8_t(y * 255 / size);
    p.blue = uint8_t(128 + (x ^ y) % 64);
    if (!p.alpha)
        p.red = p.green = p.blue = 0;
    return p;
}

CRect SourceRect(int size, bool clipped) {
    return clipped ? CRect(8, 8, size - 8, size) : CRect(0, 0, size, size);
}

void Ours(benchmark::State& state, int depth, int size, float opacity, bool clipped) {
    CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr);
    CFrame sprite;
    MakeAlphaFrameFrom(&sprite, uint32_t(size), uint32_t(size), depth == 16 ? 16 : 24,
                       [=](int32_t x, int32_t y) { return SpritePixel(size, x, y); });
    CFrame surface;
    surface.Initialize(kSurface, kSurface, uint32_t(depth));
    FillNoise(&surface, 1);
    BlitNormal.SetOpacity(opacity);
    const CRect source = SourceRect(size, clipped);
    const CRect dest(40, 40, 40 + source.Width(), 40 + source.Height());
    // The blending blitter the system registers for the sprite and surface (the
    // translucent type's: the normal type serves no 24-bit run-length source),
    // drawn at the normal type's opacity.
    const CBlitFunction blit = BlitTrans.FindBlitFunction(depth == 16 ? 16 : 24, kFrameRLEAlpha, uint32_t(depth), 0);
    for (auto _ : state) {
        blit(&sprite, &source, &surface, &dest, &BlitNormal);
        benchmark::ClobberMemory();
    }
    BlitNormal.SetOpacity(1.0f);
}

void Sdl(benchmark::State& state, int depth, int size, float, bool clipped) {
    SDL_Surface* sprite = SDL_CreateRGBSurface(SDL_SWSURFACE, size, size, 32, 0x00FF0000, 0x0000FF00, 0x000000FF,
                                               0xFF000000);
    for (int y = 0; y < size; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(sprite->pixels) + y * sprite->pitch);
        for (int x = 0; x < size; ++x) {
            const Pixel32 p = SpritePixel(size, x, y);
            row[x] = uint32_t(p.alpha) << 24 | uint32_t(p.red) << 16 | uint32_t(p.green) << 8 | p.blue;
        }
    }
    SDL_SetAlpha(sprite, SDL_SRCALPHA | SDL_RLEACCEL, 255);
    SDL_Surface* surface = depth == 16
        ? SDL_CreateRGBSurface(SDL_SWSURFACE, kSurface, kSurface, 16, 0xF800, 0x07E0, 0x001F, 0)
        : SDL_CreateRGBSurface(SDL_SWSURFACE, kSurface, kSurface, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    const CRect r = SourceRect(size, clipped);
    SDL_Rect source = { Sint16(r.left), Sint16(r.top), Uint16(r.Width()), Uint16(r.Height()) };
    for (auto _ : state) {
        SDL_Rect dest = { 40, 40, 0, 0 };
        SDL_BlitSurface(sprite, &source, surface, &dest);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(surface);
    SDL_FreeSurface(sprite);
}

void Pixman(benchmark::State& state, int depth, int size, float opacity, bool clipped) {
    std::vector<uint32_t> spriteBits(size_t(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Pixel32 p = SpritePixel(size, x, y);
            // premultiplied, as pixman expects
            spriteBits[size_t(y) * size + x] = uint32_t(p.alpha) << 24 | uint32_t(p.red * p.alpha / 255) << 16 |
                                              uint32_t(p.green * p.alpha / 255) << 8 | uint32_t(p.blue * p.alpha / 255);
        }
    }
    pixman_image_t* sprite = pixman_image_create_bits(PIXMAN_a8r8g8b8, size, size, spriteBits.data(), size * 4);
    std::vector<uint32_t> surfaceBits(size_t(kSurface) * kSurface, 0x12345678);
    pixman_image_t* surface = pixman_image_create_bits(depth == 16 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8, kSurface,
                                                       kSurface, surfaceBits.data(), kSurface * 4);
    pixman_image_t* mask = nullptr;
    if (opacity != 1.0f) {
        const pixman_color_t grey = { 0, 0, 0, uint16_t(opacity * 65535.0f) };
        mask = pixman_image_create_solid_fill(&grey);
    }
    const CRect r = SourceRect(size, clipped);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, sprite, mask, surface, r.left, r.top, 0, 0, 40, 40, r.Width(),
                                 r.Height());
        benchmark::ClobberMemory();
    }
    if (mask)
        pixman_image_unref(mask);
    pixman_image_unref(surface);
    pixman_image_unref(sprite);
}

void RegisterAll() {
    for (int depth : { 16, 32 }) {
        for (int size : { 32, 64, 128 }) {
            for (float opacity : { 1.0f, 0.5f }) {
                for (bool clipped : { false, true }) {
                    char suffix[64];
                    snprintf(suffix, sizeof(suffix), "/%d/%d/%d/%s", depth, size, int(opacity * 100.0f),
                             clipped ? "clipped" : "whole");
                    benchmark::RegisterBenchmark((std::string("Ours") + suffix).c_str(), Ours, depth, size, opacity,
                                                 clipped);
                    benchmark::RegisterBenchmark((std::string("SDL") + suffix).c_str(), Sdl, depth, size, opacity,
                                                 clipped);
                    benchmark::RegisterBenchmark((std::string("Pixman") + suffix).c_str(), Pixman, depth, size,
                                                 opacity, clipped);
                }
            }
        }
    }
}

const bool sm_Registered = (RegisterAll(), true);

}  // namespace
