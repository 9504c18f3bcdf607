/*
 * Reads and writes uncompressed BMP images of 24 or 32 bits a pixel for the frame image registry.
 * ReadBMPInfo checks the headers and works out the row layout; both GetBitDepth and
 * ReadBitsFromBuffer rely on it, so a file either passes every check or is refused before any
 * pixel is touched. Reading copies each file row into a fresh frame of the same depth, turning
 * bottom-up files the right way up. Save expands a run-length frame through the blit hooks first,
 * then writes 24-bit rows bottom first, with GetBGR turning each pixel of a 32, 24, 16 or 8-bit
 * frame into blue, green, red.
 */
#include <cstdlib>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/File.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FrameBlitHooks.h"
#include "images/ImageFileHandler.h"
#include "images/Palette.h"

DEFINE_CLASS_INFO(CBMPFileIO, CFrameImageIO, 1.0f, false)

void CBMPFileIO::AddProperties() {}

// The prototype is a function-local static, so it lives for the whole program and the registry can
// keep its address.
void RegisterBMPFrameImageIO() {
    static CBMPFileIO s_Prototype;
    CFrameImageIO::RegisterNewFileTypeHandler(&s_Prototype);
}

namespace {

enum {
    kBMPFileHeaderSize  = 14,
    kBMPInfoHeaderSize  = 40,                           // BITMAPINFOHEADER
    kBMPDataOffset      = kBMPFileHeaderSize + kBMPInfoHeaderSize,
    kBMPPlainRGB        = 0,                            // no compression
    kBMPMostSide        = 0xFFFF                        // a frame's sides are 16-bit
};

// What a readable file's headers say: uncompressed 24 or 32 bits a pixel.
struct SBMPInfo {
    uint32_t    m_DataOffset;
    uint32_t    m_Width;
    uint32_t    m_Height;
    uint32_t    m_BitsPerPixel;
    bool        m_TopDown;                              // a negative height: the first row is the top one
    uint32_t    m_RowBytes;                             // padded to 4 bytes
};

// Fields are read little-endian. The first length check covers the info size at offset 14; the
// second covers every field up to offset 34 before any of them is read. An info header longer than
// 40 bytes is accepted, as long as the pixel data starts after it.
bool ReadBMPInfo(const uint8_t* bytes, uint32_t length, SBMPInfo* info) {
    if (length < kBMPFileHeaderSize + 16 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const uint32_t infoSize = LoadLE32(bytes + 14);
    if (infoSize < kBMPInfoHeaderSize || length < kBMPFileHeaderSize + kBMPInfoHeaderSize)
        return false;
    const int32_t width = int32_t(LoadLE32(bytes + 18));
    const int32_t height = int32_t(LoadLE32(bytes + 22));
    const uint32_t planes = LoadLE16(bytes + 26);
    info->m_BitsPerPixel = LoadLE16(bytes + 28);
    const uint32_t compression = LoadLE32(bytes + 30);
    if (planes != 1 || compression != kBMPPlainRGB || (info->m_BitsPerPixel != 24 && info->m_BitsPerPixel != 32))
        return false;
    // A height down to -0xFFFF is allowed and marks rows stored top first; zero sizes and sides
    // past 16 bits are refused.
    if (width <= 0 || width > kBMPMostSide || height == 0 || height < -kBMPMostSide || height > kBMPMostSide)
        return false;
    info->m_Width = uint32_t(width);
    info->m_TopDown = height < 0;
    info->m_Height = uint32_t(height < 0 ? -height : height);
    info->m_DataOffset = LoadLE32(bytes + 10);
    // For example, width 5 at 24 bits gives 15 + 3 = 18, masked down to 16. The end check
    // multiplies in 64 bits because rowBytes times height can pass 32 bits.
    info->m_RowBytes = (info->m_Width * (info->m_BitsPerPixel / 8) + 3) & ~3u;
    // Every row must lie inside the file.
    return info->m_DataOffset >= kBMPFileHeaderSize + infoSize &&
           uint64_t(info->m_DataOffset) + uint64_t(info->m_RowBytes) * info->m_Height <= length;
}

// One pixel of a plain frame as blue, green, red.
void GetBGR(const CFrame* frame, const uint8_t* row, uint32_t x, uint8_t* out) {
    // 24 and 32-bit pixels are already blue, green, red in their first three bytes; any alpha byte
    // is dropped.
    switch (frame->GetBitDepth()) {
    case 32:
    case 24:
        memcpy(out, row + size_t(x) * frame->GetBytesPerPixel(), 3);
        break;
    // 5:6:5 with blue in the low bits, widened by the shared tables; 0xFFFF gives 255, 255, 255.
    case 16: {
        uint16_t pixel;
        memcpy(&pixel, row + size_t(x) * 2, 2);
        out[0] = uint8_t(pTable5BitTo8Bit[pixel & 31]);
        out[1] = uint8_t(pTable6BitTo8Bit[(pixel >> 5) & 63]);
        out[2] = uint8_t(pTable5BitTo8Bit[pixel >> 11]);
        break;
    }
    // Any other depth is read as one byte an index: a palette entry if the frame has one,
    // otherwise a grey of that value.
    default: {
        uint32_t red = 0, green = 0, blue = 0;
        if (const CPalette* palette = frame->GetPaletteIfAllocated())
            palette->GetRGB(row[x], &red, &green, &blue);
        else
            red = green = blue = row[x];
        out[0] = uint8_t(blue);
        out[1] = uint8_t(green);
        out[2] = uint8_t(red);
        break;
    }
    }
}

}  // namespace

// Returns 0 for any file ReadBMPInfo refuses, so a nonzero answer is always 24 or 32.
uint32_t CBMPFileIO::GetBitDepth(const uint8_t* bytes, uint32_t length) {
    SBMPInfo info;
    return ReadBMPInfo(bytes, length, &info) ? info.m_BitsPerPixel : 0;
}

bool CBMPFileIO::ReadBitsFromBuffer(CFrame* frame, const uint8_t* bytes, uint32_t length, const char*,
                                    uint32_t) {
    SBMPInfo info;
    if (!ReadBMPInfo(bytes, length, &info))
        return false;
    const uint32_t fileBytes = info.m_BitsPerPixel / 8;
    // A 32-bit file whose fourth bytes are all 0 leaves them unused: opaque.
    bool hasAlpha = false;
    // The scan stops at the first nonzero fourth byte; 24-bit files skip it entirely.
    for (uint32_t y = 0; fileBytes == 4 && y < info.m_Height && !hasAlpha; ++y) {
        const uint8_t* row = bytes + info.m_DataOffset + size_t(y) * info.m_RowBytes;
        for (uint32_t x = 0; x < info.m_Width && !hasAlpha; ++x)
            hasAlpha = row[x * 4 + 3] != 0;
    }
    // The old bits are freed first, so the frame takes the file's size and depth even if it held
    // something else.
    frame->DeallocateBits();
    frame->Initialize(info.m_Width, info.m_Height, fileBytes == 4 ? 32 : 24);
    if (!frame->GetBuffer())
        return false;
    const uint32_t frameBytes = frame->GetBytesPerPixel();
    for (uint32_t y = 0; y < info.m_Height; ++y) {
        // Bottom-up files store the last row first: with height 3, frame row 0 takes file row 2.
        const uint32_t fileRow = info.m_TopDown ? y : info.m_Height - 1 - y;
        const uint8_t* from = bytes + info.m_DataOffset + size_t(fileRow) * info.m_RowBytes;
        // The frame's row start comes from its Y table, a pixel offset, scaled by the bytes per
        // pixel.
        uint8_t* to = frame->GetBuffer() + size_t(frame->GetYTable()[y]) * frameBytes;
        for (uint32_t x = 0; x < info.m_Width; ++x, from += fileBytes, to += frameBytes) {
            memcpy(to, from, 3);
            if (frameBytes == 4)
                to[3] = hasAlpha ? from[3] : 255;
        }
    }
    frame->SetStates(frame->GetWidth(), 1);
    return true;
}

// 24 bits a pixel whatever the frame's depth, rows bottom first, each padded
// to 4 bytes.
bool CBMPFileIO::Save(CFrame* frame, const char* path, uint32_t fileFlags) {
    // A run-length frame has no plain rows to read, so it is blitted into a plain frame of the
    // same size and depth; without a copy blit hook the save fails.
    CFrame expanded;
    if (frame->IsRunLength()) {
        const CFrameBlitHooks& hooks = GetFrameBlitHooks();
        if (!hooks.m_pCopyBlitType)
            return false;
        expanded.Initialize(frame->GetWidth(), frame->GetHeight(), frame->GetBitDepth());
        const CRect rect(0, 0, int32_t(frame->GetWidth()), int32_t(frame->GetHeight()));
        if (!expanded.BlitFast(frame, &rect, &rect, hooks.m_pCopyBlitType))
            return false;
        frame = &expanded;
    }
    const uint32_t width = frame->GetWidth();
    const uint32_t height = frame->GetHeight();
    // Refused before anything is opened, so an existing file is never touched.
    if (!frame->GetBuffer() || !width || !height || width > kBMPMostSide || height > kBMPMostSide)
        return false;
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * height;
    // Zero-filled, so every header field not set below is written as 0.
    uint8_t header[kBMPDataOffset] = {};
    header[0] = 'B';
    header[1] = 'M';
    StoreLE32(header + 2, kBMPDataOffset + imageBytes);
    StoreLE32(header + 10, kBMPDataOffset);
    StoreLE32(header + 14, kBMPInfoHeaderSize);
    StoreLE32(header + 18, width);
    StoreLE32(header + 22, height);                     // positive: bottom-up
    StoreLE16(header + 26, 1);
    StoreLE16(header + 28, 24);
    StoreLE32(header + 30, kBMPPlainRGB);
    StoreLE32(header + 34, imageBytes);
    StoreLE32(header + 38, 2835);                       // 72 dots an inch
    StoreLE32(header + 42, 2835);
    CFile file;
    if (!file.Open(path, fileFlags | kFileWrite | kFileCreate))
        return false;
    bool written = file.Write(header, kBMPDataOffset) == kBMPDataOffset;
    // calloc keeps the padding bytes past width * 3 at zero in every row; a failed allocation
    // stops the loop and fails the save.
    uint8_t* out = static_cast<uint8_t*>(calloc(rowBytes, 1));
    const uint32_t frameBytes = frame->GetBytesPerPixel();
    // Counts down from height with an unsigned test-then-decrement, so the bottom row (height - 1)
    // is written first and row 0 last.
    for (uint32_t y = height; written && out && y-- > 0;) {
        const uint8_t* row = frame->GetBuffer() + size_t(frame->GetYTable()[y]) * frameBytes;
        for (uint32_t x = 0; x < width; ++x)
            GetBGR(frame, row, x, out + x * 3);
        written = file.Write(out, rowBytes) == rowBytes;
    }
    written = written && out;
    free(out);
    // On a short write or a failed allocation the file is discarded rather than closed.
    if (!written) {
        file.Discard();
        return false;
    }
    // The result of Close decides success, so a failing final flush still reports false.
    return file.Close();
}
