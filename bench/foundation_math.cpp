// Table-driven trigonometry and square root against the C library, side by side.
#include "foundation/TableMath.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Calls per timed batch; every benchmark walks the same 1024 inputs, so the table and library
// versions see identical data.
constexpr int kCount = 1024;

struct CInputs {
    float angles[kCount];                              // a little beyond one turn either way
    float ys[kCount];
    float xs[kCount];
    float positives[kCount];
    CInputs() {
        // A fixed seed makes the inputs repeat on every run.
        uint32_t seed = 12345;
        // A 32-bit linear congruential step that wraps modulo 2^32; the top 24 bits scaled by
        // 2^-24 give [0, 1), the largest value just under 1.
        auto next = [&seed]() {                        // [0, 1)
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) * (1.0f / 16777216.0f);
        };
        for (int i = 0; i < kCount; ++i) {
            // Scaled ranges: angles in [-8, 8), ys and xs in [-100, 100), and positives in [0,
            // 10000), so square roots never see a negative input.
            angles[i] = next() * 16.0f - 8.0f;
            ys[i] = next() * 200.0f - 100.0f;
            xs[i] = next() * 200.0f - 100.0f;
            positives[i] = next() * 10000.0f;
        }
    }
};

const CInputs& Inputs() {
    // Built once on first use, outside any timed loop.
    static const CInputs inputs;
    return inputs;
}

void BM_MMSinCos(benchmark::State& state) {
    const CInputs& in = Inputs();
    for (auto _ : state) {
        float sum = 0.0f;
        // Results are summed and the sum passed to DoNotOptimize so no call can be dropped; items
        // processed counts single calls, 1024 per iteration.
        for (int i = 0; i < kCount; ++i) {
            float s, c;
            MMSinCos(in.angles[i], &s, &c);
            sum += s + c;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_LibmSinCos(benchmark::State& state) {
    const CInputs& in = Inputs();
    for (auto _ : state) {
        float sum = 0.0f;
        // std::sin and std::cos take their float overloads here, two calls against the single
        // MMSinCos call.
        for (int i = 0; i < kCount; ++i)
            sum += std::sin(in.angles[i]) + std::cos(in.angles[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_MMATan2(benchmark::State& state) {
    const CInputs& in = Inputs();
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kCount; ++i)
            sum += MMATan2(in.ys[i], in.xs[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_LibmATan2(benchmark::State& state) {
    const CInputs& in = Inputs();
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kCount; ++i)
            sum += std::atan2(in.ys[i], in.xs[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_MMSqrt(benchmark::State& state) {
    const CInputs& in = Inputs();
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kCount; ++i)
            sum += MMSqrt(in.positives[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_LibmSqrt(benchmark::State& state) {
    const CInputs& in = Inputs();
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kCount; ++i)
            sum += std::sqrt(in.positives[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_MMSinCos);
BENCHMARK(BM_LibmSinCos);
BENCHMARK(BM_MMATan2);
BENCHMARK(BM_LibmATan2);
BENCHMARK(BM_MMSqrt);
BENCHMARK(BM_LibmSqrt);

} // namespace
