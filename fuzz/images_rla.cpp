// RLA files from outside: the whole input as a file in memory. Every outcome
// must be a clean one: a refusal without pixels or channels, or a 32-bit frame
// of the active area's size whose every pixel can be read, with depth and
// normals channel frames of the same size.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "images/Frame.h"
#include "images/FrameChannel.h"
#include "images/ImageFileHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x400000u)
        return 0;
    uint8_t* bytes = static_cast<uint8_t*>(malloc(size ? size : 1));  // exact, so a read past the end is seen
    memcpy(bytes, data, size);
    CFrame frame;
    if (CRLAFileIO::ReadRLAFromBuffer(&frame, bytes, uint32_t(size))) {
        if (frame.GetBitDepth() != 32 || !frame.GetBuffer())
            std::abort();
        volatile uint32_t sum = 0;
        for (uint32_t y = 0; y < frame.GetHeight(); ++y)
            for (uint32_t i = 0; i < frame.GetWidth() * 4; ++i)
                sum = sum + frame.GetBuffer()[size_t(frame.GetYTable()[y]) * 4 + i];
        const CFrame* channels[2] = { CFrameChannelList::GetChannel(&frame, CFrameChannel::kZBuffer),
                                      CFrameChannelList::GetChannel(&frame, CFrameChannel::kNormals) };
        for (const CFrame* channel : channels) {
            if (!channel)
                continue;
            if (channel->GetWidth() != frame.GetWidth() || channel->GetHeight() != frame.GetHeight() ||
                !channel->GetBuffer())
                std::abort();
            const uint32_t bytesPerPixel = channel->GetBytesPerPixel();
            for (uint32_t y = 0; y < channel->GetHeight(); ++y)
                for (uint32_t i = 0; i < channel->GetWidth() * bytesPerPixel; ++i)
                    sum = sum + channel->GetBuffer()[size_t(channel->GetYTable()[y]) * bytesPerPixel + i];
        }
    } else if (frame.GetBuffer() || CFrameChannelList::GetChannel(&frame, CFrameChannel::kZBuffer) ||
               CFrameChannelList::GetChannel(&frame, CFrameChannel::kNormals)) {
        std::abort();                                       // a refused file leaves no pixels and no channels
    }
    free(bytes);
    return 0;
}
