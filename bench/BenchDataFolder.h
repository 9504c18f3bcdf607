#pragma once
// The data folder a benchmark reads: BRIX_DATA_DIR when it is set, else the
// repository's own data/ as the build's folder shows it, whose "Cache" is the
// build's own.

#include <cstdlib>
#include <string>

inline std::string BenchDataFolder() {
    if (const char* data = std::getenv("BRIX_DATA_DIR"))
        return data;
    return BRIX_BENCH_DATA;
}
