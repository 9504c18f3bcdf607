// Blit-type dispatch: a run of blits between surfaces of one kind is answered
// from the one-entry cache; alternating kinds pay a search of the registry.
// Also the cost of a blit that reaches a routine through CFrame::Blit.
#include "drawing/BlitType.h"
#include "images/Frame.h"

#include <benchmark/benchmark.h>

namespace {

class CBenchBlitType : public CBlitType {};

void Nothing(const CFrameInterface*, const CRect*, CFrameInterface*, const CRect*, const CBlitType*) {}

// A blit type with the registrations of a typical type: about twenty pairs.
CBenchBlitType* MakeBlitType() {
    static CBenchBlitType s_BlitType;
    static bool s_Filled = false;
    if (!s_Filled) {
        const uint32_t depths[4] = { 8, 16, 24, 32 };
        for (uint32_t s : depths)
            for (uint32_t d : depths)
                s_BlitType.RegisterBlitFunction(s, 0, d, 0, &Nothing);
        s_BlitType.RegisterBlitFunction(8, 2, 8, 0, &Nothing);
        s_BlitType.RegisterBlitFunction(8, 2, 16, 0, &Nothing);
        s_BlitType.RegisterBlitFunction(16, 4, 16, 0, &Nothing);
        s_BlitType.RegisterBlitFunction(16, 4, 32, 0, &Nothing);
        s_Filled = true;
    }
    return &s_BlitType;
}

void BM_DispatchSameKinds(benchmark::State& state) {
    CBenchBlitType* blitType = MakeBlitType();
    CFrame source, dest;
    source.Initialize(16, 16, 16);
    dest.Initialize(64, 64, 16);
    for (auto _ : state)
        benchmark::DoNotOptimize(blitType->GetBlitFunction(&source, &dest));
}
BENCHMARK(BM_DispatchSameKinds);

void BM_DispatchAlternatingKinds(benchmark::State& state) {
    CBenchBlitType* blitType = MakeBlitType();
    CFrame source8, source32, dest;
    source8.Initialize(16, 16, 8);
    source32.Initialize(16, 16, 32);
    dest.Initialize(64, 64, 16);
    bool flip = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(blitType->GetBlitFunction(flip ? &source8 : &source32, &dest));
        flip = !flip;
    }
}
BENCHMARK(BM_DispatchAlternatingKinds);

void BM_FrameBlitToRoutine(benchmark::State& state) {
    CBenchBlitType* blitType = MakeBlitType();
    CFrame source, dest;
    source.Initialize(32, 32, 16);
    dest.Initialize(640, 480, 16);
    int32_t x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dest.Blit(&source, x, 100, blitType));
        x = (x + 7) % 700 - 40;
    }
}
BENCHMARK(BM_FrameBlitToRoutine);

} // namespace
