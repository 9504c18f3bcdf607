// Pool allocation against malloc for small sizes under LIFO churn.
#include "foundation/MemoryPool.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Blocks held at once; all of them are taken before any is freed.
constexpr int kLive = 64;

void BM_PoolChurn(benchmark::State& state) {
    // The block size comes from the argument: 8, 24, 64 or 200 bytes.
    const size_t size = size_t(state.range(0));
    CMemoryPoolArray* pools = CMemoryPoolArray::Instance();
    void* live[kLive];
    for (auto _ : state) {
        for (int i = 0; i < kLive; ++i)
            live[i] = pools->Allocate(size);
        benchmark::DoNotOptimize(live);
        // Frees run from last to first, so each one returns the most recently allocated block
        // still live.
        for (int i = kLive; i-- > 0;)
            pools->Free(live[i], size);
    }
    state.SetItemsProcessed(state.iterations() * kLive);
}

void BM_MallocChurn(benchmark::State& state) {
    const size_t size = size_t(state.range(0));
    void* live[kLive];
    for (auto _ : state) {
        for (int i = 0; i < kLive; ++i)
            live[i] = std::malloc(size);
        benchmark::DoNotOptimize(live);
        for (int i = kLive; i-- > 0;)
            std::free(live[i]);
    }
    state.SetItemsProcessed(state.iterations() * kLive);
}

// Each size runs in both the pool and the malloc version, so the rows compare pairwise.
BENCHMARK(BM_PoolChurn)->Arg(8)->Arg(24)->Arg(64)->Arg(200);
BENCHMARK(BM_MallocChurn)->Arg(8)->Arg(24)->Arg(64)->Arg(200);

} // namespace
