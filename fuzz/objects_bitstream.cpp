// The bit stream from outside: a stream holding exactly the input's bytes,
// read block by block through named block readers the way a recorded demo is
// played back. Unknown block or item names are refused through FatalError.

#include <cstdint>

#include "foundation/JString.h"
#include "fuzz/BitStreamBlocks.h"
#include "fuzz/FuzzRefusal.h"
#include "objects/NetworkMessageStream.h"
#include "objects/ObjectStream.h"

namespace {

const uint32_t kMaxBlocks = 4096;

// Reachable from here while the blocks are read, so a refusal abandons nothing.
CNetworkMessageStream* g_pStream = nullptr;

void ReadBlocks(const uint8_t* data, size_t size) {
    g_pStream->FillBuffer(data, uint32_t(size));
    for (uint32_t i = 0; i < kMaxBlocks && g_pStream->BlockReady(); ++i)
        if (!g_pStream->ReadNextBlock())
            break;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFu)
        return 0;
    g_pStream = new CNetworkMessageStream;
    g_pStream->RegisterAllBlockReaders(BrixFuzzBlocks::kMask);
    BRIX_FUZZ_GUARDED(ReadBlocks(data, size));
    delete g_pStream;
    g_pStream = nullptr;
    BrixFuzzBlocks::ClearState();
    LastPropertyFileOpened = "Program.EXE";     // a refused name report leaves its own behind
    return 0;
}
