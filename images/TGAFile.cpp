/*
 * Reads and writes TGA images for the frame image code. Reading starts with ReadTGAInfo, which
 * parses and vets the 18-byte header. LowLevelReadTGABitsFromBuffer then sizes the frame and walks
 * the rows. Each row is either taken straight from the file or first expanded by Decompress, and
 * ConvertLine turns its blue-green-red(-alpha) pixels into the frame's depth. Writing goes through
 * InternalSave, which first brings the frame to a plain 8, 24 or 32-bit buffer. It then writes the
 * header, plus a 256-entry palette for 8-bit, and encodes each row with CompressLine, bottom row
 * first.
 */
#include <cstdlib>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/File.h"
#include "foundation/Platform.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FrameBlitHooks.h"
#include "images/GamePalette.h"
#include "images/ImageFileHandler.h"

DEFINE_CLASS_INFO(CTGAFileIO, CFrameImageIO, 1.0f, false)

void CTGAFileIO::AddProperties() {}

// The prototype is a function-local static, so it is built on the first call and the pointer
// handed to the registry stays valid for the rest of the program.
void RegisterTGAFrameImageIO() {
    static CTGAFileIO s_Prototype;
    CFrameImageIO::RegisterNewFileTypeHandler(&s_Prototype);
}

namespace {

// A TGA header has a fixed size; the image ID, when present, follows it and is skipped by length.
enum { kTGAHeaderSize = 18 };

// Fields in their file order; each 16-bit field is stored little-endian and is decoded with
// LoadLE16 rather than by copying the struct, so padding and host byte order play no part.
struct STargaHeader {
    uint8_t     m_IdLength;
    uint8_t     m_ColorMapType;
    uint8_t     m_ImageType;
    uint16_t    m_ColorMapFirst;
    uint16_t    m_ColorMapLength;
    uint8_t     m_ColorMapEntrySize;
    uint16_t    m_XOrigin;
    uint16_t    m_YOrigin;
    uint16_t    m_Width;
    uint16_t    m_Height;
    uint8_t     m_PixelDepth;
    uint8_t     m_Descriptor;
};

// True when the header is one this reader takes: true colour of 24 or 32
// bits, plain or run-length, and a picture of at least one pixel.
bool ReadTGAInfo(const uint8_t* bytes, uint32_t length, STargaHeader* header) {
    if (!bytes || length < kTGAHeaderSize)
        return false;
    header->m_IdLength = bytes[0];
    header->m_ColorMapType = bytes[1];
    header->m_ImageType = bytes[2];
    // Offsets are those of the TGA layout: bytes 3 to 7 describe the colour map, 8 to 11 the
    // origin, 12 to 15 the size, 16 the bits per pixel and 17 the descriptor.
    header->m_ColorMapFirst = LoadLE16(bytes + 3);
    header->m_ColorMapLength = LoadLE16(bytes + 5);
    header->m_ColorMapEntrySize = bytes[7];
    header->m_XOrigin = LoadLE16(bytes + 8);
    header->m_YOrigin = LoadLE16(bytes + 10);
    header->m_Width = LoadLE16(bytes + 12);
    header->m_Height = LoadLE16(bytes + 14);
    header->m_PixelDepth = bytes[16];
    header->m_Descriptor = bytes[17];
    return header->m_ColorMapType == 0 &&
           (header->m_ImageType == 2 || header->m_ImageType == 10 || header->m_ImageType == 9) &&
           (header->m_PixelDepth == 24 || header->m_PixelDepth == 32) && header->m_Width && header->m_Height;
}

// One run-length line into line; source moves past it. False when the data end
// first or a packet crosses the line's end: the file is damaged.
bool Decompress(const uint8_t** source, const uint8_t* end, uint8_t* line, uint32_t width, uint32_t bytesPerPixel) {
    const uint8_t* at = *source;
    uint32_t done = 0;
    while (done < width) {
        if (at >= end)
            return false;
        const uint8_t packet = *at++;
        // The low seven bits hold the pixel count minus one and the top bit marks a run: 0x82 is a
        // run of 3 copies of one pixel, 0x02 is 3 raw pixels.
        const uint32_t count = (packet & 127u) + 1;
        if (done + count > width)
            return false;
        // A run stores one pixel however long it is; a raw packet stores every pixel, so 3 raw
        // 24-bit pixels need 9 bytes.
        const uint32_t needed = (packet & 128) ? bytesPerPixel : count * bytesPerPixel;
        // Checked before any copy, so a packet cut short by the end of the buffer is never read
        // past the end.
        if (uint32_t(end - at) < needed)
            return false;
        if (packet & 128) {
            for (uint32_t i = 0; i < count; ++i)
                memcpy(line + (done + i) * bytesPerPixel, at, bytesPerPixel);
        } else {
            memcpy(line + done * bytesPerPixel, at, needed);
        }
        at += needed;
        done += count;
    }
    *source = at;
    return true;
}

// Converts one row of width pixels, fileBytes apart in the file, into the frame's depth. The file
// holds blue, green, red (and alpha at 4 bytes), and 24 and 32-bit frames keep that order.
void ConvertLine(const uint8_t* from, uint32_t fileBytes, uint8_t* to, uint32_t depth, uint32_t width,
                 const CPalette* palette) {
    for (uint32_t x = 0; x < width; ++x, from += fileBytes) {
        const uint32_t blue = from[0];
        const uint32_t green = from[1];
        const uint32_t red = from[2];
        switch (depth) {
        case 32:
            to[0] = uint8_t(blue);
            to[1] = uint8_t(green);
            to[2] = uint8_t(red);
            // A 24-bit source gives no alpha, so an opaque 255 is made up, except that pure black
            // becomes 0 and reads as transparent.
            to[3] = fileBytes == 4 ? from[3] : ((blue | green | red) ? 255 : 0);
            to += 4;
            break;
        case 24:
            to[0] = uint8_t(blue);
            to[1] = uint8_t(green);
            to[2] = uint8_t(red);
            to += 3;
            break;
        case 16: {
            // Stored through memcpy because the destination row may not be aligned for a 16-bit
            // write.
            const uint16_t pixel = uint16_t(CGamePaletteTables::RGBTo16Bit(red, green, blue));
            memcpy(to, &pixel, 2);
            to += 2;
            break;
        }
        // Any other depth is treated as 8-bit: black is index 0 and every other colour is looked
        // up in the palette.
        default:
            *to++ = (blue | green | red) ? uint8_t(palette->GetColorIndex(red, green, blue, 1, 256)) : 0;
            break;
        }
    }
}

}  // namespace

// The whole file is in bytes; a file whose data end before its last line is
// refused, and so is one too short to hold the picture its header claims.
static int LowLevelReadTGABitsFromBuffer(CFrame* frame, const uint8_t* bytes, uint32_t length,
                                         const CPalette* palette, uint32_t depth) {
    STargaHeader header;
    if (!ReadTGAInfo(bytes, length, &header))
        return 0;
    const uint32_t width = header.m_Width;
    const uint32_t height = header.m_Height;
    // 3 or 4, since ReadTGAInfo only accepts 24 and 32 bits.
    const uint32_t fileBytes = header.m_PixelDepth / 8u;
    const uint32_t lineBytes = width * fileBytes;
    // The image ID field of m_IdLength bytes sits between header and pixels and is skipped.
    const uint32_t dataStart = kTGAHeaderSize + header.m_IdLength;
    if (length < dataStart)
        return 0;
    const uint64_t dataBytes = length - dataStart;
    const bool runLength = header.m_ImageType == 10;
    // A run packet of one header byte and one pixel covers at most 128 pixels.
    const uint64_t pixels = uint64_t(width) * height;
    // Example: 100 by 50 at 24 bits needs 15000 raw bytes. Run-length data needs at least (5000 +
    // 127) / 128 = 40 packets of 4 bytes, so 160 bytes.
    if (runLength ? dataBytes < (pixels + 127) / 128 * (1 + fileBytes) : dataBytes < pixels * fileBytes)
        return 0;
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return 0;
    // An existing plain buffer of the same size is reused; anything else is released and
    // reallocated.
    const bool keep = frame->GetBuffer() && !frame->IsRunLength() && frame->GetWidth() == width &&
                      frame->GetHeight() == height;
    if (!keep)
        frame->DeallocateBits();
    // A kept buffer keeps its own depth, so the depth asked for only applies when the buffer is
    // made anew.
    frame->Initialize(width, height, keep ? frame->GetBitDepth() : depth);
    if (!frame->GetBuffer())
        return 0;
    const uint32_t frameDepth = frame->GetBitDepth();
    // Used only by the 8-bit conversion.
    if (!palette)
        palette = &CGamePaletteTables::InvGamePalette15;
    // Descriptor bit 5 set means the first stored row is the top one; otherwise rows run bottom up
    // and file row 0 lands in frame row height-1.
    const bool topOrigin = (header.m_Descriptor & 0x20) != 0;
    const uint8_t* source = bytes + dataStart;
    const uint8_t* end = bytes + length;
    // Holds one expanded row; the raw path reads from the file buffer directly and needs none.
    uint8_t* line = runLength ? static_cast<uint8_t*>(malloc(size_t(lineBytes) * 2)) : nullptr;
    const uint32_t frameBytes = frame->GetBytesPerPixel();
    for (uint32_t r = 0; r < height; ++r) {
        const uint32_t row = topOrigin ? r : height - 1 - r;
        const uint8_t* pixels = source;
        if (runLength) {
            if (!Decompress(&source, end, line, width, fileBytes)) {
                free(line);
                return 0;
            }
            pixels = line;
        } else {
            source += lineBytes;
        }
        // The Y table gives each row's start in pixels, so it is scaled by the frame's bytes per
        // pixel to get a byte address.
        ConvertLine(pixels, fileBytes, frame->GetBuffer() + size_t(frame->GetYTable()[row]) * frameBytes, frameDepth,
                    width, palette);
    }
    free(line);
    return 1;
}

// The file's bits per pixel, or 0 for a header this reader refuses.
uint32_t CTGAFileIO::GetBitDepth(const uint8_t* bytes, uint32_t length) {
    STargaHeader header;
    return ReadTGAInfo(bytes, length, &header) ? header.m_PixelDepth : 0;
}

bool CTGAFileIO::ReadBitsFromBuffer(CFrame* frame, const uint8_t* bytes, uint32_t length, const char*,
                                    uint32_t depth) {
    // No palette is passed, so 8-bit frames use the default inverse game palette.
    if (!LowLevelReadTGABitsFromBuffer(frame, bytes, length, nullptr, depth))
        return false;
    frame->SetStates(frame->GetWidth(), 1);
    return true;
}

// True unless the file opens and starts with an accepted run-length (type 10) header. A missing or
// unreadable file also counts as needing a resave. Twenty bytes cover the 18-byte header, and a
// shorter read fails ReadTGAInfo.
bool CTGAFileIO::SourceNeedsToBeResaved(const char* path) {
    uint8_t bytes[20];
    CFile file;
    if (!file.Open(path, kFileRead))
        return true;
    const uint32_t got = file.Read(bytes, sizeof bytes);
    STargaHeader header;
    return !ReadTGAInfo(bytes, got, &header) || header.m_ImageType != 10;
}

// ---------------------------------------------------------------------------
// Writing: always run-length, rows bottom first.

namespace {

// Counts how many of the following pixels equal the first, up to limit. For A A A B it returns 2
// when limit is 3.
uint32_t GetSameLength(const uint8_t* pixel, uint32_t bytes, uint32_t limit) {
    uint32_t same = 0;
    while (same < limit && !memcmp(pixel, pixel + (same + 1) * bytes, bytes))
        ++same;
    return same;
}

// Counts pixels up to limit, starting with the first, until one equals the pixel before it. For B
// C D D it returns 3 when limit is 3.
uint32_t GetDifLength(const uint8_t* pixel, uint32_t bytes, uint32_t limit) {
    uint32_t count = 1;
    while (count < limit && memcmp(pixel + (count - 1) * bytes, pixel + count * bytes, bytes))
        ++count;
    return count;
}

// The packets of one row; the encoded length.
uint32_t CompressLine(const uint8_t* row, uint32_t width, uint32_t bytes, uint8_t* out) {
    uint8_t* at = out;
    uint32_t x = 0;
    while (x < width) {
        const uint32_t left = width - x;
        // At most 127 further pixels, so a run covers at most 128 and fits the seven-bit count;
        // the last pixel of a row has limit 0.
        const uint32_t limit = left - 1 < 127 ? left - 1 : 127;
        const uint8_t* pixel = row + x * bytes;
        const uint32_t same = GetSameLength(pixel, bytes, limit);
        // Runs need one repeat for wider pixels but two at 8 bits, where a two-pixel run would
        // save nothing over raw.
        if (same >= (bytes == 1 ? 2u : 1u)) {
            *at++ = uint8_t(0x80 | same);
            memcpy(at, pixel, bytes);
            at += bytes;
            x += same + 1;
            continue;
        }
        // 8-bit raw packets take limit pixels whatever they hold.
        uint32_t count = bytes == 1 ? limit : GetDifLength(pixel, bytes, limit);
        // Only reached with limit 0, at the row's last pixel, which then goes out as a one-pixel
        // raw packet.
        if (!count)
            count = 1;
        *at++ = uint8_t(count - 1);
        memcpy(at, pixel, size_t(count) * bytes);
        at += size_t(count) * bytes;
        x += count;
    }
    return uint32_t(at - out);
}

// A 16-bit frame as 24 bits, through the channel-widening tables.
void WidenTo24(const CFrame* frame, CFrame* out) {
    out->Initialize(frame->GetWidth(), frame->GetHeight(), 24);
    for (uint32_t y = 0; y < frame->GetHeight(); ++y) {
        const uint16_t* from = reinterpret_cast<const uint16_t*>(frame->GetBuffer()) + frame->GetYTable()[y];
        uint8_t* to = out->GetBuffer() + size_t(out->GetYTable()[y]) * 3;
        for (uint32_t x = 0; x < frame->GetWidth(); ++x, to += 3) {
            const uint32_t pixel = from[x];
            to[0] = uint8_t(pTable5BitTo8Bit[pixel & 31]);
            to[1] = uint8_t(pTable6BitTo8Bit[(pixel >> 5) & 63]);
            to[2] = uint8_t(pTable5BitTo8Bit[pixel >> 11]);
        }
    }
}

}  // namespace

static bool InternalSave(CFrame* frame, const char* path, uint32_t fileFlags) {
    // Plain 16-bit frames are widened to 24 bits and saved through the same path, since 16 is not
    // a depth the writer produces.
    if (frame->GetBitDepth() == 16 && !frame->IsRunLength() && frame->GetBuffer()) {
        CFrame wide;
        WidenTo24(frame, &wide);
        return InternalSave(&wide, path, fileFlags);
    }
    CFrame expanded;
    // Run-length frames are first blitted into an ordinary frame of the same depth so rows can be
    // addressed through the Y table.
    if (frame->IsRunLength()) {
        expanded.Initialize(frame->GetWidth(), frame->GetHeight(), frame->GetBitDepth());
        const CRect sourceRect(0, 0, int32_t(frame->GetWidth()), int32_t(frame->GetHeight()));
        if (!expanded.BlitFast(frame, &sourceRect, &sourceRect, GetFrameBlitHooks().m_pCopyBlitType))
            return false;
        frame = &expanded;
    }
    const uint32_t depth = frame->GetBitDepth();
    if (!frame->GetBuffer() || !frame->GetWidth() || !frame->GetHeight())
        return false;
    // Refused before anything is opened, so an existing file is never touched.
    if (depth != 8 && depth != 24 && depth != 32)
        return false;
    CFile file;
    if (!file.Open(path, fileFlags | kFileWrite | kFileCreate))
        return false;
    // 8-bit frames are written as colour-mapped run-length (type 9) and the others as true-colour
    // run-length (type 10).
    const bool mapped = depth == 8;
    const uint32_t width = frame->GetWidth();
    const uint32_t height = frame->GetHeight();
    // Colour map length is bytes 5 and 6, little-endian, so 0 and 1 give 256 entries of 24 bits
    // each. A descriptor of 0 marks the rows as stored bottom first.
    const uint8_t header[kTGAHeaderSize] = {
        0, uint8_t(mapped ? 1 : 0), uint8_t(mapped ? 9 : 10), 0, 0, 0, uint8_t(mapped ? 1 : 0),
        uint8_t(mapped ? 24 : 0), 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8), uint8_t(height),
        uint8_t(height >> 8), uint8_t(depth), 0 };
    bool written = file.Write(header, kTGAHeaderSize) == kTGAHeaderSize;
    if (mapped) {
        // 256 entries of 3 bytes; with no palette allocated, a grey ramp is written where entry i
        // is (i, i, i).
        uint8_t map[768];
        const CPalette* palette = frame->GetPaletteIfAllocated();
        if (palette && palette->GetData()) {
            memcpy(map, palette->GetData(), sizeof map);
        } else {
            for (uint32_t i = 0; i < 256; ++i)
                map[i * 3] = map[i * 3 + 1] = map[i * 3 + 2] = uint8_t(i);
        }
        written = written && file.Write(map, sizeof map) == sizeof map;
    }
    const uint32_t bytes = depth / 8;
    // Each packet writes one header byte plus at most its pixels, so a row needs at most
    // width*(1+bytes), which width*bytes*2 covers.
    uint8_t* out = static_cast<uint8_t*>(malloc(size_t(width) * bytes * 2 + 2));
    // Starts at the last frame row to match the bottom-first descriptor, and stops at the first
    // failed write.
    for (uint32_t y = height; written && y-- > 0;) {
        const uint8_t* row = frame->GetBuffer() + size_t(frame->GetYTable()[y]) * bytes;
        const uint32_t length = CompressLine(row, width, bytes, out);
        written = file.Write(out, length) == length;
    }
    free(out);
    if (!written) {
        // A failed write discards the file instead of closing it, so no partial image is kept.
        file.Discard();
        return false;
    }
    return file.Close();
}

bool CTGAFileIO::Save(CFrame* frame, const char* path, uint32_t fileFlags) {
    return InternalSave(frame, path, fileFlags);
}
