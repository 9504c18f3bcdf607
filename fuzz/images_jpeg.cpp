// JPEG data and lossy frame cache bodies from outside. Bit 0 of the first byte
// picks the reader: clear, the rest is a JPEG file read through a memory file,
// by the bare decoder (bit 1 clear) or the frame handler (bit 1 set); set, the
// rest is a cache body from its flag byte on. libjpeg's errors come back as
// failures, never as refusals.
//
// A picture is decoded at the size its header claims, whatever follows: a few
// bytes claiming millions of pixels decode into grey at full cost, and teach
// nothing a small picture does not. So a picture is decoded only up to a size
// its bytes could carry; a larger claim is left undecoded unless it is beyond
// the reader's own limit, which the reader refuses from the header alone.

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <jpeglib.h>
}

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

const uint64_t kFewPixels = 16384;         // any picture of up to 128 x 128
const uint64_t kPixelsPerByte = 16;        // and a larger one as its bytes grow

struct SHeaderError {
    jpeg_error_mgr  m_Manager;              // first: libjpeg sees only this
    std::jmp_buf    m_Jump;
};

void JumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<SHeaderError*>(info->err)->m_Jump, 1);
}

void Quiet(j_common_ptr) {}

// The pixels the JPEG header at bytes claims, or 0 when libjpeg reads no header.
uint64_t ClaimedPixels(const uint8_t* bytes, size_t size) {
    jpeg_decompress_struct info;
    SHeaderError error;
    info.err = jpeg_std_error(&error.m_Manager);
    error.m_Manager.error_exit = JumpBack;
    error.m_Manager.output_message = Quiet;
    volatile uint64_t pixels = 0;
    jpeg_create_decompress(&info);
    if (size && setjmp(error.m_Jump) == 0) {
        jpeg_mem_src(&info, const_cast<unsigned char*>(bytes), static_cast<unsigned long>(size));
        if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK)
            pixels = uint64_t(info.image_width) * info.image_height;
    }
    jpeg_destroy_decompress(&info);
    return pixels;
}

bool WorthDecoding(const uint8_t* jpeg, size_t size, size_t inputSize) {
    const uint64_t pixels = ClaimedPixels(jpeg, size);
    return pixels <= kFewPixels + kPixelsPerByte * inputSize || pixels > kJpegMostPixels;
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
    const uint8_t mode = data[0];
    ++data;
    --size;
    if (mode & 1) {
        // The flag byte and the JPEG data's length come before a lossy body's picture.
        if (size >= 5 && data[0] == 0 && !WorthDecoding(data + 5, size - 5, size))
            return 0;
        SFuzzFile file(data, size);
        CFrame frame;
        if (frame.LoadCompressedFromOpenFile(&file.m_File)) {
            if (frame.GetBitDepth() != 32)
                std::abort();
            WalkFrame(frame);
        }
        return 0;
    }
    if (!WorthDecoding(data, size, size))
        return 0;
    SFuzzFile file(data, size);
    if (mode & 2) {
        CFrame frame;
        if (CJPEGFileIO::LoadJPEGFromOpenFile(&frame, &file.m_File))
            WalkFrame(frame);
        else if (frame.GetBuffer())
            std::abort();                                   // a failure leaves the frame empty
        return 0;
    }
    unsigned int width = 1, height = 1;
    uint8_t* pixels = JpegFileToRGB(&file.m_File, &width, &height);
    if (pixels) {
        if (!width || !height || width > 0xFFFF || height > 0xFFFF)
            std::abort();
        Walk(pixels, size_t(width) * height * 3);
        free(pixels);
    } else if (width || height) {
        std::abort();                                       // a failure leaves no size behind
    }
    return 0;
}
