// Transformed draws of frames from outside: a frame CFrame::Load accepts is
// drawn through CFrame::BlitX rotated, scaled, mirrored and tinted onto 16- and
// 32-bit surfaces, measured only and drawn. Input: the draw's numbers (x, y,
// rotation in degrees, scale x, scale y, pivot x, pivot y as little-endian
// floats; the tint as four bytes; the mode byte), then the frame file. Any
// float is taken as it stands (NaN, infinities, huge and tiny scales), as a
// property read from a file may hold it. Surfaces are plain frames of exactly
// their size, so a write past a clip is seen.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "drawing/BlitType.h"
#include "fuzz/FuzzFrameFile.h"
#include "images/Color.h"
#include "images/Frame.h"

namespace {

const uint32_t kSurfaceWidth = 64;
const uint32_t kSurfaceHeight = 48;
const uint32_t kMostPixels = 1u << 16;                      // larger frames cost time and find nothing more
const size_t   kParameterBytes = 7 * 4 + 4 + 1;

float FloatAt(const uint8_t* data, int index) {
    float value;
    std::memcpy(&value, data + 4 * index, 4);
    return value;
}

void Draw(const CFrame& frame, const uint8_t* numbers) {
    static bool s_Palette = (CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr), true);
    (void)s_Palette;
    const uint8_t* tint = numbers + 7 * 4;
    const CColor colour(tint[0], tint[1], tint[2], tint[3]);
    const uint32_t mode = numbers[7 * 4 + 4] & 7;
    for (uint32_t depth : {16u, 32u}) {
        CFrame surface;
        surface.Initialize(kSurfaceWidth, kSurfaceHeight, depth);
        std::memset(surface.GetBuffer(), 0x3C, size_t(kSurfaceWidth) * kSurfaceHeight * depth / 8);
        for (bool draw : {false, true}) {
            CBlitXParams params(&frame, FloatAt(numbers, 0), FloatAt(numbers, 1), FloatAt(numbers, 2),
                                FloatAt(numbers, 3), FloatAt(numbers, 4), colour, mode, FloatAt(numbers, 5),
                                FloatAt(numbers, 6), draw);
            surface.BlitX(params);
        }
    }
}

}  // namespace

// Leaks on refusal paths: the report that ends the program is made on the heap,
// and the jump back from FatalError skips its destructors.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:FatalError\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kParameterBytes || size > 0x400000u)
        return 0;
    const CFrame* frame = BrixFuzz::LoadFrameFile(false, data + kParameterBytes, size - kParameterBytes);
    if (frame && frame->GetBuffer() && uint64_t(frame->GetWidth()) * frame->GetHeight() <= kMostPixels)
        BRIX_FUZZ_GUARDED(Draw(*frame, data));
    BrixFuzz::ReleaseFrameFile();
    return 0;
}
