// CRand draws per second beside std::mt19937 doing the same draws.
#include "foundation/Rand.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

const int kDraws = 1024;    // draws per timed batch

// Both generators start from seed 12345 and keep their state across iterations, so each batch
// continues the same sequence.
void BM_CRandRange(benchmark::State& state) {
    CRand r;
    r.Seed(12345u);
    for (auto _ : state) {
        uint32_t sum = 0;
        // The sum only keeps the draws from being optimized away; the uint32_t total may wrap
        // without effect on the timing.
        for (int i = 0; i < kDraws; ++i)
            sum += r.Rand(1000u);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}

void BM_Mt19937Range(benchmark::State& state) {
    std::mt19937 r(12345u);
    for (auto _ : state) {
        uint32_t sum = 0;
        // The library side reduces its raw output with % 1000 to reach the same range.
        for (int i = 0; i < kDraws; ++i)
            sum += uint32_t(r()) % 1000u;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}

void BM_CRandFloat(benchmark::State& state) {
    CRand r;
    r.Seed(12345u);
    for (auto _ : state) {
        float sum = 0.0f;
        // Floats between -1 and 1 on both sides, the library reaching them through
        // uniform_real_distribution.
        for (int i = 0; i < kDraws; ++i)
            sum += r.Rand(-1.0f, 1.0f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}

void BM_Mt19937Float(benchmark::State& state) {
    std::mt19937 r(12345u);
    // The distribution is made once, outside the timed loop.
    std::uniform_real_distribution<float> range(-1.0f, 1.0f);
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kDraws; ++i)
            sum += range(r);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}

void BM_CRandCoin(benchmark::State& state) {
    CRand r;
    r.Seed(12345u);
    for (auto _ : state) {
        int heads = 0;
        // Heads are counted at weight 0.3, against bernoulli_distribution(0.3) in the library
        // version.
        for (int i = 0; i < kDraws; ++i)
            heads += r.FlipWeightedCoin(0.3f);
        benchmark::DoNotOptimize(heads);
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}

void BM_Mt19937Coin(benchmark::State& state) {
    std::mt19937 r(12345u);
    std::bernoulli_distribution coin(0.3);
    for (auto _ : state) {
        int heads = 0;
        for (int i = 0; i < kDraws; ++i)
            heads += coin(r);
        benchmark::DoNotOptimize(heads);
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}

} // namespace

// Registration sits outside the namespace; the functions are still reachable here because the
// unnamed namespace belongs to this file.
BENCHMARK(BM_CRandRange);
BENCHMARK(BM_Mt19937Range);
BENCHMARK(BM_CRandFloat);
BENCHMARK(BM_Mt19937Float);
BENCHMARK(BM_CRandCoin);
BENCHMARK(BM_Mt19937Coin);
