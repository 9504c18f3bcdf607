// Palettes: the nearest-colour search every 8-bit conversion rests on, the
// inverse lookups that replace it in inner loops, a translucency table, and
// the best-palette quantiser on a photo-like image.
#include "images/ColorQuantizer.h"
#include "images/Frame.h"
#include "images/Palette.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void MakeScatteredPalette(CPalette* palette) {
    // Fills all 256 entries from a fixed-seed generator, taking red, green and blue from three
    // different bytes of the state, so every run searches the same scattered palette.
    palette->Allocate(kPaletteRGB);
    uint32_t state = 12345;
    for (uint32_t i = 0; i < 256; ++i) {
        state = state * 1103515245u + 12345u;
        palette->SetColorIndex(i, (state >> 8) & 255, (state >> 16) & 255, (state >> 24) & 255);
    }
}

void BM_NearestColourSearch(benchmark::State& state) {
    CPalette palette;
    MakeScatteredPalette(&palette);
    // Each iteration advances a generator and takes its low three bytes as the colour, so each
    // query asks for a different colour.
    uint32_t colour = 0;
    for (auto _ : state) {
        colour = colour * 1664525u + 1013904223u;
        benchmark::DoNotOptimize(palette.GetColorIndex(colour & 255, (colour >> 8) & 255, (colour >> 16) & 255, 1, 255));
    }
}
BENCHMARK(BM_NearestColourSearch);

void BM_LookupThroughInverse15(benchmark::State& state) {
    CPalette palette, inverse;
    MakeScatteredPalette(&palette);
    // Built once outside the loop with the same 1 and 255 passed to the direct search, so only the
    // table lookup is timed.
    inverse.InitializeInverseColorLookup(&palette, kPaletteInverse15, 1, 255);
    uint32_t colour = 0;
    for (auto _ : state) {
        colour = colour * 1664525u + 1013904223u;
        benchmark::DoNotOptimize(inverse.GetColorIndex(colour & 255, (colour >> 8) & 255, (colour >> 16) & 255, 0, 256));
    }
}
BENCHMARK(BM_LookupThroughInverse15);

void BM_BuildInverseLookup(benchmark::State& state) {
    CPalette palette, inverse;
    MakeScatteredPalette(&palette);
    // The argument is the palette operation itself, so one function times both the 15- and 16-bit
    // tables.
    const PaletteOperation_t kind = PaletteOperation_t(state.range(0));
    for (auto _ : state)
        inverse.InitializeInverseColorLookup(&palette, kind, 1, 255);
}
BENCHMARK(BM_BuildInverseLookup)->Arg(kPaletteInverse15)->Arg(kPaletteInverse16)->Unit(benchmark::kMillisecond);

void BM_BuildTranslucencyTable(benchmark::State& state) {
    CPalette palette, table;
    MakeScatteredPalette(&palette);
    for (auto _ : state)
        table.InitializeTranslucentLookup(&palette, 0.5f);
}
BENCHMARK(BM_BuildTranslucencyTable)->Unit(benchmark::kMillisecond);

// A 256 x 256 image of smooth gradients with a little noise, quantised to 254 colours.
void BM_BestPalette(benchmark::State& state) {
    CFrame frame;
    frame.Initialize(256, 256, 24);
    uint8_t* pixel = frame.GetBuffer();
    uint32_t noise = 1;
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x, pixel += 3) {
            noise = noise * 1664525u + 1013904223u;
            pixel[0] = uint8_t(x);
            pixel[1] = uint8_t(y);
            // Red follows x and green y; blue is their average plus 0..15 of noise, so x = 100, y
            // = 50 gives 75..90.
            pixel[2] = uint8_t((x + y) / 2 + ((noise >> 24) & 15));
        }
    std::unique_ptr<CColorHistogram> histogram(new CColorHistogram);
    CPalette palette;
    for (auto _ : state) {
        // Cleared each pass so counts from earlier iterations do not pile up; filling the
        // histogram is part of the timed work.
        histogram->Zero();
        histogram->Add(&frame);
        benchmark::DoNotOptimize(palette.GenerateFromColorHistogram(histogram.get(), 1, 254));
    }
}
BENCHMARK(BM_BestPalette)->Unit(benchmark::kMillisecond);

} // namespace
