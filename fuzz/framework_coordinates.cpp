// Coordinate sequences from outside, text or binary (see fuzz/FuzzObjectFile.h),
// as a sequence's "Properties.txt" carries them. Every point read is looked
// at, and placing one past the end pads the list to the frame count.

#include <cstdint>
#include <cstdlib>

#include "framework/SequenceOfCoordinates.h"
#include "fuzz/FuzzObjectFile.h"

namespace {

void Check(CSequenceOfCoordinates* coordinates) {
    volatile uint32_t sum = 0;
    const uint32_t count = coordinates->GetCount();
    for (uint32_t i = 0; i < count; ++i)
        sum = sum + uint32_t(coordinates->GetCoordinate(i).x) + uint32_t(coordinates->GetCoordinate(i).y);
    if (count < 4096) {
        coordinates->SetCoordinate(count + 2, CPoint(1, 2), count + 3);
        if (coordinates->GetCount() != count + 3 || !coordinates->HasCoordinate(count + 2))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return BrixFuzz::RunObjectFileHarness<CSequenceOfCoordinates>(data, size, Check);
}
