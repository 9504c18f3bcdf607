// TGA files from outside: the whole input as a file in memory, read into frames
// of each depth the reader makes. A clean refusal is a false result or the
// corrupt-line report; a decoded frame is walked whole.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/FuzzRefusal.h"
#include "images/Frame.h"
#include "images/ImageFileHandler.h"

namespace {

// Reachable from here while the file is read, so a refusal abandons nothing.
CFrame*         g_pFrame = nullptr;
CTGAFileIO*     g_pReader = nullptr;
uint8_t*        g_pBytes = nullptr;

void Walk(const CFrame& frame) {
    if (!frame.GetBuffer())
        return;
    volatile uint32_t sum = 0;
    const uint32_t rowBytes = frame.GetWidth() * frame.GetBytesPerPixel();
    for (uint32_t y = 0; y < frame.GetHeight(); ++y)
        for (uint32_t i = 0; i < rowBytes; ++i)
            sum = sum + frame.GetBuffer()[size_t(frame.GetYTable()[y]) * frame.GetBytesPerPixel() + i];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x400000u)
        return 0;
    g_pBytes = static_cast<uint8_t*>(malloc(size ? size : 1));     // exact, so a read past the end is seen
    memcpy(g_pBytes, data, size);
    g_pReader = new CTGAFileIO;
    const uint32_t depth = g_pReader->GetBitDepth(g_pBytes, uint32_t(size));
    static const uint32_t kDepths[] = {32, 24, 16};
    for (uint32_t frameDepth : kDepths) {
        // A refusal's report and the reader's line buffer are left behind by the
        // jump: only runs that end normally are checked for leaks.
        bool read = false;
        BrixFuzz::RunRefusable(
            [&] {
                g_pFrame = new CFrame;
                read = g_pReader->ReadBitsFromBuffer(g_pFrame, g_pBytes, uint32_t(size), "fuzz.tga", frameDepth);
                if (read) {
                    if (!depth)
                        std::abort();                       // a file the header check refuses was read
                    Walk(*g_pFrame);
                }
            },
            [&] {
                delete g_pFrame;
                g_pFrame = nullptr;
            });
    }
    delete g_pReader;
    g_pReader = nullptr;
    free(g_pBytes);
    g_pBytes = nullptr;
    return 0;
}
