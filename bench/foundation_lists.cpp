// Finding names in a 10,000-item list: present names, missing names (the costly
// case: every item is compared twice, by whole name and by file-name part),
// the hint and the sorted search; and the price of a monitor left switched off.
#include "foundation/JString.h"
#include "foundation/PerformanceMonitor.h"
#include "foundation/TypedDynamicList.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr uint32_t kItems = 10000;

void MakeName(char* out, size_t size, uint32_t i) {
    std::snprintf(out, size, "Art/Bricks/Brick%05u.tga", i);
}

CDynamicList* TheList() {
    static CDynamicList* s_pList = [] {
        CDynamicList* list = new CDynamicList;
        char name[64];
        for (uint32_t i = 0; i < kItems; ++i) {
            MakeName(name, sizeof name, i);
            list->Add(name, i);
        }
        return list;
    }();
    return s_pList;
}

// The same names (made in order, so sorted), found by halving.
class CSortedNames : public CSimpleVirtualArray {
public:
    CSortedNames() { SetSorted(true); }
    const char* GetString(uint32_t i) const override { return TheList()->GetString(i); }
    CJString GetJString(uint32_t i) const override { return TheList()->GetJString(i); }
    uint32_t GetNumItems() const override { return TheList()->GetNumItems(); }
};

// The name of item state.range(0) of the list.
void BM_FindPresent(benchmark::State& state) {
    CDynamicList* list = TheList();
    char name[64];
    MakeName(name, sizeof name, uint32_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(list->Find(name));
}
BENCHMARK(BM_FindPresent)->Arg(0)->Arg(kItems / 2)->Arg(kItems - 1);

void BM_FindPresentWithRightHint(benchmark::State& state) {
    CDynamicList* list = TheList();
    char name[64];
    MakeName(name, sizeof name, kItems - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(list->Find(name, kItems - 1));
}
BENCHMARK(BM_FindPresentWithRightHint);

// Found only by its file-name part, after a full walk.
void BM_FindByLegacyName(benchmark::State& state) {
    CDynamicList* list = TheList();
    for (auto _ : state)
        benchmark::DoNotOptimize(list->Find("Old/Brick05000.tga"));
}
BENCHMARK(BM_FindByLegacyName);

void BM_FindMissing(benchmark::State& state) {
    CDynamicList* list = TheList();
    for (auto _ : state)
        benchmark::DoNotOptimize(list->Find("Art/Bricks/NoSuchBrick.tga"));
}
BENCHMARK(BM_FindMissing);

void BM_SortedFindPresent(benchmark::State& state) {
    CSortedNames sorted;
    char name[64];
    MakeName(name, sizeof name, 7777);
    for (auto _ : state)
        benchmark::DoNotOptimize(sorted.Find(name));
}
BENCHMARK(BM_SortedFindPresent);

// A sorted miss still ends in the linear file-name search.
void BM_SortedFindMissing(benchmark::State& state) {
    CSortedNames sorted;
    for (auto _ : state)
        benchmark::DoNotOptimize(sorted.Find("Art/Bricks/NoSuchBrick.tga"));
}
BENCHMARK(BM_SortedFindMissing);

void BM_SortedFindBinSearchOnlyMissing(benchmark::State& state) {
    CSortedNames sorted;
    for (auto _ : state)
        benchmark::DoNotOptimize(sorted.FindBinSearchOnly("Art/Bricks/NoSuchBrick.tga"));
}
BENCHMARK(BM_SortedFindBinSearchOnlyMissing);

CPerformanceMonitor Bench_PMonInstance("Bench_Disabled");

// Profiling is off unless switched on: Enter and Exit should cost a load and a branch each.
void BM_DisabledMonitorEnterExit(benchmark::State& state) {
    for (auto _ : state) {
        Bench_PMonInstance.Enter();
        benchmark::ClobberMemory();
        Bench_PMonInstance.Exit();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DisabledMonitorEnterExit);

void BM_EmptyBracketForComparison(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::ClobberMemory();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EmptyBracketForComparison);

} // namespace
