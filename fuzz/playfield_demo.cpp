// Recorded demos ("Demo.Demo") from outside: the whole file handed to the demo
// recorder's playback as the game hands it, then read block by block through the
// recorder's own block readers (sprites drawn from the sample data's sequences,
// sounds, electricity, re-initialisation) onto a 16-bit playback surface. Unknown
// block or item names are refused through FatalError.

#include <cstdint>
#include <cstring>

#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "fuzz/FuzzDataFolder.h"
#include "fuzz/FuzzRefusal.h"
#include "images/Frame.h"
#include "objects/NetworkMessageStream.h"
#include "objects/ObjectStream.h"
#include "playfield/DemoRecorder.h"

namespace {

const uint32_t kMaxBlocks = 4096;

CFrame* g_pSurface = nullptr;

void ReadBlocks(CNetworkMessageStream* stream) {
    for (uint32_t i = 0; i < kMaxBlocks && stream->BlockReady(); ++i)
        if (!stream->ReadNextBlock())
            break;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BrixFuzz::UseScratchDataFolder("/tmp/brix-fuzz-demo-XXXXXX", 16);
    g_pSurface = new CFrame;
    g_pSurface->Initialize(800, 600, 16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x100000u)
        return 0;
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    {
        unsigned char* bytes = new unsigned char[size ? size : 1];     // exact; the buffer frees it
        if (size)
            std::memcpy(bytes, data, size);
        CFile demo;
        demo.Open(new CMemFileBuf(bytes, uint32_t(size), true), kFileRead);
        recorder->StartPlayback(g_pSurface, &demo);
    }
    BRIX_FUZZ_GUARDED(ReadBlocks(recorder->GetStream()));
    recorder->StopPlayback();
    recorder->GetStream()->Reset();
    LastPropertyFileOpened = "Program.EXE";     // a refused name report leaves its own behind
    return 0;
}
