// The plain-pixel blitters against a plain copy of the same bytes, SDL 1.2's
// software blitter and pixman's compositing (SRC and OVER), on one 640 x 480
// image per case. pixman is asked for the same work as ours: SRC where we convert
// or copy, OVER where we blend by the source's alpha (and by the opacity through a
// solid mask). The last benchmark, Ratios, reports each case's Brixelon time
// divided by each other's time (above 1: Brixelon is slower), both the median
// over the repetitions (--benchmark_repetitions), the statistic the report gives;
// bench/ratio_table.py prints the same table from the JSON report.
#include <benchmark/benchmark.h>

#include "bench/common/BenchTiming.h"
#include <pixman.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "drawing/BlitTypes.h"
#include "framework/RLEOverlay.h"
#include "drawing/UncompressedBlitters.h"
#include "images/Frame.h"
#include "images/Palette.h"

namespace {

// Every picture is 640 by 480; DestinationBytes counts these visible pixels only, not any scan
// padding.
const int kWidth = 640, kHeight = 480;

// One blit to time: the two depths size the frames, and blitType and opacity choose our routine.
// The blit type is a shared object, so Brixelon sets its opacity before timing and puts it back to
// 1 afterwards.
struct CCase {
    const char* name;
    uint32_t    sourceDepth, destinationDepth;
    CBlitType*  blitType;
    float       opacity;
    pixman_op_t pixmanOp;                                   // pixman's operator doing our work
};

// Each case here gets four contenders (brixelon, memcpy, sdl, pixman) and one Ratios row. For the
// 0.5 opacity case, SDL gets a surface alpha of 0.5 * 255 + 0.5 = 128 and pixman a solid mask of
// alpha 32767.
const CCase kCases[] = {
    { "16to16_copy", 16, 16, &BlitNormal, 1.0f, PIXMAN_OP_SRC },
    { "32to16_convert", 32, 16, &BlitNormal, 1.0f, PIXMAN_OP_SRC },
    { "32to32_pixel_alpha", 32, 32, &BlitTrans, 1.0f, PIXMAN_OP_OVER },
    { "8to16_palette", 8, 16, &BlitNormal, 1.0f, PIXMAN_OP_SRC },
    { "16to16_opacity_0.5", 16, 16, &BlitNormal, 0.5f, PIXMAN_OP_SRC },
};

// Paths with no like-for-like contender: timed on their own.
const CCase kOwnCases[] = {
    { "32to24_pixel_alpha", 32, 24, &BlitTrans, 1.0f, PIXMAN_OP_OVER },
    { "32to24_opacity_0.5", 32, 24, &BlitTrans, 0.5f, PIXMAN_OP_OVER },
    { "32to32_opacity_0.5", 32, 32, &BlitTrans, 0.5f, PIXMAN_OP_OVER },
    { "16to16_alpha_plane", 16, 16, &BlitNormal, 1.0f, PIXMAN_OP_OVER },
};

// Seconds per iteration of each repetition of each benchmark.
std::map<std::string, std::vector<double>>& Times() {
    // A function-local static, so the map exists whenever the first registered benchmark reaches
    // it. Keys are "case/contender", and each repetition appends one value.
    static std::map<std::string, std::vector<double>> times;
    return times;
}

// Seconds per iteration of the timed loop, kept for the ratios.
template <class F>
void Timed(benchmark::State& state, const std::string& key, F body) {
    // Our own clock runs around the whole loop, so the figure includes the loop's overhead. With
    // zero iterations nothing is stored, which avoids dividing by zero. For example, 0.5 s over
    // 1,000 iterations stores 0.0005.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (state.iterations())
        Times()[key].push_back(seconds / double(state.iterations()));
}

// The same source and destination pictures for every contender.
struct CImages {
    CFrame                  source, destination;
    CPalette                palette;
    explicit CImages(const CCase& c) {
        // The fixed seed makes every contender of a case draw the same sequence. So the same
        // palette and the same source and destination bytes come out each time.
        std::mt19937 random(7);
        CPalette game;
        game.Allocate(kPaletteRGB);
        for (uint32_t i = 0; i < 256; ++i)
            game.SetColorIndex(i, random() & 255, random() & 255, random() & 255);
        CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr);
        // The lookups are built from the random game palette before the frame palette copies it.
        // SDL and pixman later read that copy, so all three see the same colours.
        CBlitType::Set8To16BitLookups(&game);              // the 8-to-16 lookups; no 8-bit tables needed
        palette.Set(&game);
        source.Initialize(kWidth, kHeight, c.sourceDepth);
        destination.Initialize(kWidth, kHeight, c.destinationDepth);
        // Fills whole scans, padding included. The bytes per pixel come from depth / 8, so 24 bits
        // gives 3.
        const size_t sourceBytes = size_t(source.GetScanWidth()) * kHeight * (c.sourceDepth / 8);
        for (size_t i = 0; i < sourceBytes; ++i)
            source.GetBuffer()[i] = uint8_t(random());
        const size_t destinationBytes = size_t(destination.GetScanWidth()) * kHeight * (c.destinationDepth / 8);
        for (size_t i = 0; i < destinationBytes; ++i)
            destination.GetBuffer()[i] = uint8_t(random());
    }
    // Used for SetBytesProcessed by every contender, so their throughput figures share one byte
    // count.
    size_t DestinationBytes() const { return size_t(kWidth) * kHeight * (destination.GetBitDepth() / 8); }
};

void Brixelon(benchmark::State& state, const CCase& c) {
    CImages images(c);
    const CRect rect(0, 0, kWidth, kHeight);
    // Restoring 1.0 afterwards matters because later cases share the same BlitNormal or BlitTrans
    // object.
    c.blitType->SetOpacity(c.opacity);
    Timed(state, std::string(c.name) + "/brixelon", [&] {
        images.destination.BlitFast(&images.source, &rect, &rect, c.blitType);
        benchmark::ClobberMemory();
    });
    c.blitType->SetOpacity(1.0f);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(images.DestinationBytes()));
}

// A 16-bit frame drawn through its own byte-per-pixel alpha plane.
void BrixelonAlphaPlane(benchmark::State& state, const CCase& c) {
    CImages images(c);
    const CRect rect(0, 0, kWidth, kHeight);
    // The plane has one byte per pixel of each scan. A different seed keeps it apart from the
    // image bytes.
    uint8_t* plane = images.source.AllocateAlphaPlane();
    std::mt19937 random(11);
    for (size_t i = 0; i < size_t(images.source.GetScanWidth()) * kHeight; ++i)
        plane[i] = uint8_t(random());
    // The blitter the alpha-plane blit type registers for 16 to 16 bits.
    static const CBlitNormalUsingAlphaChanel s_UsingAlpha;
    // Looked up once, outside the timing, so the timed loop calls the routine with no dispatch.
    const CBlitFunction blit = s_UsingAlpha.FindBlitFunction(16, 0, 16, 0);
    Timed(state, std::string(c.name) + "/brixelon", [&] {
        blit(&images.source, &rect, &images.destination, &rect, c.blitType);
        benchmark::ClobberMemory();
    });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(images.DestinationBytes()));
}

// The plain-copy baseline: zeros of the destination's size copied into its buffer.
void Memcpy(benchmark::State& state, const CCase& c) {
    CImages images(c);
    const size_t bytes = images.DestinationBytes();
    std::string copy(bytes, '\0');
    Timed(state, std::string(c.name) + "/memcpy", [&] {
        memcpy(images.destination.GetBuffer(), copy.data(), bytes);
        benchmark::ClobberMemory();
    });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// Wraps the frame's own buffer in an SDL surface. 16 bits gets 5-6-5 masks, and 32 bits gets 8-8-8
// masks with an alpha mask only for pixel alpha. 8 and 24 bits keep zero masks. The pitch is in
// bytes, so a 640-pixel 16-bit scan gives 1280.
SDL_Surface* MakeSurface(const CFrame& frame, const CPalette* palette, bool pixelAlpha) {
    const int depth = int(frame.GetBitDepth());
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (depth == 16)
        r = 0xF800, g = 0x07E0, b = 0x001F;
    else if (depth == 32)
        r = 0x00FF0000, g = 0x0000FF00, b = 0x000000FF, a = pixelAlpha ? 0xFF000000 : 0;
    SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(frame.GetBuffer(), int(frame.GetWidth()), int(frame.GetHeight()),
                                                    depth, int(frame.GetScanWidth() * frame.GetBitDepth() / 8),
                                                    r, g, b, a);
    // Only the 8-bit source needs colours; its entries come from the same palette our blitter
    // uses.
    if (depth == 8 && palette) {
        SDL_Color colours[256];
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t red, green, blue;
            palette->GetRGB(i, &red, &green, &blue);
            colours[i] = SDL_Color{ Uint8(red), Uint8(green), Uint8(blue), 0 };
        }
        SDL_SetColors(surface, colours, 0, 256);
    }
    return surface;
}

void Sdl(benchmark::State& state, const CCase& c) {
    CImages images(c);
    // Only BlitTrans from 32 bits blends by the source's own alpha. SDL_SRCALPHA on a surface with
    // an alpha mask does that, while the opacity case uses a per-surface alpha and a plain copy
    // switches blending off.
    const bool pixelAlpha = c.blitType == &BlitTrans && c.sourceDepth == 32;
    SDL_Surface* source = MakeSurface(images.source, &images.palette, pixelAlpha);
    SDL_Surface* destination = MakeSurface(images.destination, nullptr, false);
    if (pixelAlpha)
        SDL_SetAlpha(source, SDL_SRCALPHA, 255);
    else if (c.opacity < 1.0f)
        SDL_SetAlpha(source, SDL_SRCALPHA, Uint8(c.opacity * 255.0f + 0.5f));
    else
        SDL_SetAlpha(source, 0, 255);
    Timed(state, std::string(c.name) + "/sdl", [&] {
        // The rectangles are rebuilt each pass because SDL_BlitSurface writes the clipped
        // rectangle back into the destination rectangle.
        SDL_Rect from = { 0, 0, Uint16(kWidth), Uint16(kHeight) }, to = from;
        SDL_BlitSurface(source, &from, destination, &to);
        benchmark::ClobberMemory();
    });
    SDL_FreeSurface(source);
    SDL_FreeSurface(destination);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(images.DestinationBytes()));
}

// Maps depth to pixman's format: 8 bits to c8 with an indexed palette, 16 to r5g6b5, and 32 to
// a8r8g8b8. The stride is given in bytes, like SDL's pitch.
pixman_image_t* MakePixmanImage(const CFrame& frame, pixman_indexed_t* indexed) {
    pixman_format_code_t format = PIXMAN_r5g6b5;
    if (frame.GetBitDepth() == 8)
        format = PIXMAN_c8;
    else if (frame.GetBitDepth() == 32)
        format = PIXMAN_a8r8g8b8;
    pixman_image_t* image = pixman_image_create_bits(format, int(frame.GetWidth()), int(frame.GetHeight()),
                                                     reinterpret_cast<uint32_t*>(frame.GetBuffer()),
                                                     int(frame.GetScanWidth() * frame.GetBitDepth() / 8));
    if (indexed)
        pixman_image_set_indexed(image, indexed);
    return image;
}

void Pixman(benchmark::State& state, const CCase& c) {
    const pixman_op_t op = c.pixmanOp;
    CImages images(c);
    // Static storage keeps the table alive for as long as the images that point to it. Every entry
    // is made opaque, so palette colours never blend.
    static pixman_indexed_t indexed;
    memset(&indexed, 0, sizeof(indexed));
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t red, green, blue;
        images.palette.GetRGB(i, &red, &green, &blue);
        indexed.rgba[i] = 0xFF000000u | (red << 16) | (green << 8) | blue;
    }
    pixman_image_t* source = MakePixmanImage(images.source, c.sourceDepth == 8 ? &indexed : nullptr);
    pixman_image_t* destination = MakePixmanImage(images.destination, nullptr);
    pixman_image_t* mask = nullptr;
    if (c.opacity < 1.0f) {
        // pixman colour channels are 16-bit, so 0.5 becomes 32767. The solid mask scales the
        // source by that alpha under SRC or OVER.
        const pixman_color_t half = { 0, 0, 0, uint16_t(c.opacity * 65535.0f) };
        mask = pixman_image_create_solid_fill(&half);
    }
    Timed(state, std::string(c.name) + "/pixman", [&] {
        pixman_image_composite32(op, source, mask, destination, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    });
    if (mask)
        pixman_image_unref(mask);
    pixman_image_unref(source);
    pixman_image_unref(destination);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(images.DestinationBytes()));
}

// Registered after every timing benchmark, so it runs last and reads the stored times; its single
// iteration does no work. The ratio is our median time over theirs: 2 ms against 1 ms gives x_sdl
// = 2. A contender with no times gives a median of 0, so its ratio is reported as 0.
void Ratios(benchmark::State& state, const CCase& c) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Times().size());
    const double own = Median(Times()[std::string(c.name) + "/brixelon"]);
    for (const char* other : { "memcpy", "sdl", "pixman" }) {
        const double theirs = Median(Times()[std::string(c.name) + "/" + other]);
        state.counters[std::string("x_") + other] = theirs > 0.0 ? own / theirs : 0.0;
    }
}

int RegisterAll() {
    for (const CCase& c : kCases) {
        const std::string name = c.name;
        benchmark::RegisterBenchmark((name + "/brixelon").c_str(), Brixelon, c);
        benchmark::RegisterBenchmark((name + "/memcpy").c_str(), Memcpy, c);
        benchmark::RegisterBenchmark((name + "/sdl").c_str(), Sdl, c);
        benchmark::RegisterBenchmark((name + "/pixman").c_str(), Pixman, c);
    }
    for (const CCase& c : kOwnCases) {
        // Among the own cases, only the 16-to-16 entry has both depths 16, and it takes the
        // alpha-plane path.
        const bool plane = c.sourceDepth == 16 && c.destinationDepth == 16;
        benchmark::RegisterBenchmark((std::string(c.name) + "/brixelon").c_str(), plane ? BrixelonAlphaPlane : Brixelon,
                                     c);
    }
    // Ratios are registered only for kCases, since the own cases have no contenders to divide by.
    for (const CCase& c : kCases)
        benchmark::RegisterBenchmark((std::string("Ratios/") + c.name).c_str(), Ratios, c)->Iterations(1);
    return 0;
}

// Initialising this namespace-scope value runs RegisterAll during static initialisation, before
// the benchmarks are run.
const int s_Registered = RegisterAll();

} // namespace
