// Array properties from outside: a table object's text file, or the binary
// data of its value, string, table, list-index and object arrays in turn.
#include "fuzz/FuzzTableHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const s_Properties[] = {"Values", "Names", "Seasons", "Sounds", "Bricks", nullptr};
    return BrixFuzz::RunTableHarness(data, size, s_Properties);
}
