// JPEG data and lossy frame cache bodies from outside. The first byte picks the
// reader: even, the rest is a JPEG file read through a memory file (both the
// bare decoder and the frame handler); odd, the rest is a cache body from its
// flag byte on. libjpeg's errors come back as failures, never as refusals.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "images/Frame.h"
#include "images/ImageFileHandler.h"

namespace {

void Walk(const uint8_t* bytes, size_t count) {
    volatile uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum = sum + bytes[i];
}

void WalkFrame(const CFrame& frame) {
    if (frame.GetBuffer())
        Walk(frame.GetBuffer(), size_t(frame.GetWidth()) * frame.GetHeight() * frame.GetBytesPerPixel());
}

// A file over an exact copy of the bytes, so that a read past their end is seen.
struct SFuzzFile {
    uint8_t*    m_pBytes;
    CFile       m_File;
    SFuzzFile(const uint8_t* data, size_t size) : m_pBytes(static_cast<uint8_t*>(malloc(size ? size : 1))) {
        memcpy(m_pBytes, data, size);
        CMemFileBuf* buffer = new CMemFileBuf;
        buffer->OpenReadOnly(m_pBytes, size);
        m_File.Open(buffer, kFileRead);
    }
    ~SFuzzFile() {
        m_File.Close();
        free(m_pBytes);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 0x100000u)
        return 0;
    const bool cacheBody = data[0] & 1;
    ++data;
    --size;
    if (cacheBody) {
        SFuzzFile file(data, size);
        CFrame frame;
        if (frame.LoadCompressedFromOpenFile(&file.m_File)) {
            if (frame.GetBitDepth() != 32)
                std::abort();
            WalkFrame(frame);
        }
        return 0;
    }
    {
        SFuzzFile file(data, size);
        unsigned int width = 1, height = 1;
        uint8_t* pixels = JpegFileToRGB(&file.m_File, &width, &height);
        if (pixels) {
            if (!width || !height || width > 0xFFFF || height > 0xFFFF)
                std::abort();
            Walk(pixels, size_t(width) * height * 3);
            free(pixels);
        } else if (width || height) {
            std::abort();                                   // a failure leaves no size behind
        }
    }
    SFuzzFile file(data, size);
    CFrame frame;
    if (CJPEGFileIO::LoadJPEGFromOpenFile(&frame, &file.m_File))
        WalkFrame(frame);
    return 0;
}
