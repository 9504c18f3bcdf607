// List and class properties from outside: a table object's text file, or the
// binary data of its list indices and class read one after another.
#include "fuzz/FuzzTableHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const s_Properties[] = {"Sound", "Music", "Kind", "Sound", nullptr};
    return BrixFuzz::RunTableHarness(data, size, s_Properties);
}
