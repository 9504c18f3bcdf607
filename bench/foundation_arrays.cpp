// Growing arrays one item at a time, the way the system fills them: pooled
// POD arrays against heap lists, and removal from the front of a pointer array.
#include "foundation/Array.h"
#include "foundation/List.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ArrayPODAddPointers(benchmark::State& state) {
    const uint32_t n = uint32_t(state.range(0));
    for (auto _ : state) {
        CArrayPOD<void*> array;
        for (uint32_t i = 0; i < n; ++i)
            array.Add(&array);
        benchmark::DoNotOptimize(array.GetItems());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_ListAddPointers(benchmark::State& state) {
    const uint32_t n = uint32_t(state.range(0));
    for (auto _ : state) {
        CList<void*> list;
        for (uint32_t i = 0; i < n; ++i)
            list.Add(&list);
        benchmark::DoNotOptimize(list.GetItems());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_ArrayPODRemoveFront(benchmark::State& state) {
    const uint32_t n = uint32_t(state.range(0));
    CArrayPOD<uint32_t> array;
    for (auto _ : state) {
        state.PauseTiming();
        array.SetNumItems(n);
        state.ResumeTiming();
        while (array.GetCount())
            array.RemoveByIndex(0);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_ArrayPODAddPointers)->Arg(8)->Arg(60)->Arg(1000);
BENCHMARK(BM_ListAddPointers)->Arg(8)->Arg(60)->Arg(1000);
BENCHMARK(BM_ArrayPODRemoveFront)->Arg(60)->Arg(1000);

} // namespace
