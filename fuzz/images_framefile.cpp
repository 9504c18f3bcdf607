// Native frame files from outside: CFrame::Load over a memory file holding
// exactly the input's bytes, by copy or borrowing the file's bytes in place.
// The first byte chooses; the rest is the file. A loaded frame is walked
// whole: every plain pixel byte, or every pixel of every run-length stream
// through the pixel readers, one column past the width included.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/FuzzFrameFile.h"
#include "images/Frame.h"
#include "images/RLEStream.h"

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// Each reader walks its row from the start, so a wide frame is sampled: at
// most about 64 rows and columns of each, the last ones and one past the width
// always among them.
uint32_t Step(uint32_t count) {
    return 1 + count / 64;
}

uint32_t Next(uint32_t at, uint32_t count) {
    return at + Step(count) < count ? at + Step(count) : (at < count - 1 ? count - 1 : count);
}

template <class Pixel, class Result>
void ReadStream(const uint8_t* block, const uint32_t* table, uint32_t width, uint32_t height) {
    volatile uint32_t sum = 0;
    for (uint32_t y = 0; y < height; y = Next(y, height))
        for (uint32_t x = 0; x <= width; x = Next(x, width + 1))
            sum = sum + CGetRLEPixel<Pixel, Result>::GetPixel(block, table, width, x, y);
}

void ReadRunLength(const CFrame& frame) {
    Require(IsValidRunLengthFrame(&frame));
    const uint32_t width = frame.GetWidth();
    const uint32_t height = frame.GetHeight();
    const uint8_t* blocks[5] = { frame.GetBuffer(), frame.GetBuffer20(), frame.GetBuffer40(), frame.GetBuffer60(),
                                 frame.GetBuffer80() };
    const uint32_t* tables[5] = { frame.GetYTable(), frame.GetYTable20(), frame.GetYTable40(), frame.GetYTable60(),
                                  frame.GetYTable80() };
    // An 8-bit alpha frame below 32 bits keeps a bare alpha layer at 60, no stream.
    const bool bareAlpha = (frame.GetFlags() & kFrameRLEAlpha) && frame.GetBitDepth() != 32;
    for (int i = 0; i < 5; ++i) {
        if (!blocks[i] || (bareAlpha && i == 3))
            continue;
        switch (frame.GetBitDepth()) {
        case 8:
            ReadStream<uint8_t, GetPixel8>(blocks[i], tables[i], width, height);
            ReadStream<uint8_t, CPixelIsSet<uint8_t>>(blocks[i], tables[i], width, height);
            break;
        case 16:
            ReadStream<uint16_t, GetPixel16>(blocks[i], tables[i], width, height);
            ReadStream<uint16_t, CPixelIsSet<uint16_t>>(blocks[i], tables[i], width, height);
            break;
        case 24:
            ReadStream<Pixel24, CPixelIsSet<Pixel24>>(blocks[i], tables[i], width, height);
            break;
        default:
            break;
        }
    }
    if (bareAlpha && blocks[3] && frame.GetBitDepth() == 16) {
        volatile uint32_t sum = 0;
        for (uint32_t y = 0; y < height; y = Next(y, height))
            for (uint32_t x = 0; x <= width; x = Next(x, width + 1))
                sum = sum + CGetRLEAlphaPixel<uint16_t>::GetPixel(blocks[4], tables[4], blocks[3], tables[3], width,
                                                                  x, y);
    }
}

void ReadPlain(const CFrame& frame) {
    if (!frame.GetBuffer())
        return;
    const uint32_t bytesPerPixel = frame.GetBytesPerPixel();
    volatile uint32_t sum = 0;
    for (uint32_t y = 0; y < frame.GetHeight(); ++y)
        for (uint32_t i = 0; i < frame.GetWidth() * bytesPerPixel; ++i)
            sum = sum + frame.GetBuffer()[frame.GetYTable()[y] * bytesPerPixel + i];
}

}  // namespace

// Leaks on refusal paths: the report that ends the program is made on the heap,
// and the jump back from FatalError skips its destructors.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:FatalError\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 0x400000u)
        return 0;
    if (const CFrame* frame = BrixFuzz::LoadFrameFile((data[0] & 1) != 0, data + 1, size - 1)) {
        if (frame->IsRunLength())
            ReadRunLength(*frame);
        else
            ReadPlain(*frame);
    }
    BrixFuzz::ReleaseFrameFile();
    return 0;
}
