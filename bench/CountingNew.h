#pragma once
// Replaces the global allocator of a benchmark program with one that counts
// every allocation in g_News, so a benchmark can report allocations per step.
// Include it from the program's one source file only.

#include <atomic>
#include <cstdint>
#include <cstdlib>

std::atomic<uint64_t> g_News{0};

void* operator new(size_t size) {
    ++g_News;
    void* p = malloc(size ? size : 1);
    if (!p)
        abort();                                        // the engine is built without exceptions
    return p;
}
void operator delete(void* p) noexcept              { free(p); }
void operator delete(void* p, size_t) noexcept      { free(p); }
