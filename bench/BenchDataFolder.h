#pragma once
// The data folder a benchmark reads: BRIX_DATA_DIR when it is set, else the
// repository's own data/.

#include <cstdlib>
#include <string>

inline std::string BenchDataFolder() {
    if (const char* data = std::getenv("BRIX_DATA_DIR"))
        return data;
    return BRIX_SOURCE_DIR "/data";
}
