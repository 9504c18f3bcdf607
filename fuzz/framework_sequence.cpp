// A sequence's data from outside: the first byte chooses the reader, the rest
// is a file in memory: 0 binary object data (the frames after the settings),
// 1 the ".Sequence" cache (its text record, then the packed image). A clean
// refusal is a false result; a read sequence is walked frame by frame.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/FileBuf.h"
#include "framework/Sequence.h"
#include "fuzz/FuzzRefusal.h"
#include "images/Frame.h"
#include "objects/ObjectStream.h"

namespace {

enum { kBinary = 0, kCache = 1 };

// Reachable from here while the data is read, so a refusal abandons nothing.
CSequence*      g_pSequence = nullptr;
CObjectStream*  g_pStream = nullptr;

void Walk(const CSequence& sequence) {
    volatile uint32_t sum = 0;
    for (uint32_t i = 0; i < sequence.GetTotalFrames(); ++i) {
        const CFrame* frame = sequence.GetpFrame(i);
        if (!frame)
            continue;
        CRect rect;
        frame->GetClippingRect(&rect);
        sum = sum + uint32_t(rect.Width()) + frame->GetMemorySize();
    }
    CRect bounds;
    sequence.GetBoundingRect(&bounds);
    sum = sum + uint32_t(bounds.left);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 0x400000u)
        return 0;
    const int reader = data[0];
    if (reader != kBinary && reader != kCache)
        return 0;
    BrixFuzz::RunRefusable(
        [&] {
            unsigned char* bytes = new unsigned char[size > 1 ? size - 1 : 1];  // exact, so an over-read is seen
            memcpy(bytes, data + 1, size - 1);
            CMemFileBuf* buffer = new CMemFileBuf;
            buffer->Open(bytes, size - 1);
            g_pStream = new CObjectStream;
            g_pStream->Open(buffer, kFileRead, CObjectStream::kReferencesOff);
            g_pSequence = new CSequence;
            const bool read = reader == kBinary ? g_pSequence->ReadBin(g_pStream)
                                                : g_pSequence->LoadCompressedSequenceFromOpenFile(g_pStream);
            if (read)
                Walk(*g_pSequence);
            else if (reader == kBinary && g_pSequence->GetTotalFrames())
                std::abort();                                       // a refused read kept frames
        },
        [&] {
            delete g_pSequence;
            g_pSequence = nullptr;
            delete g_pStream;
            g_pStream = nullptr;
        });
    return 0;
}
