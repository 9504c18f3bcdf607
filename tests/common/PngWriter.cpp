/*
 * Turns a frame's pixel memory into row-major 8-bit RGBA and wraps that in a minimal PNG.
 * FrameToRGBA either reads each pixel through the frame's row table or decodes a per-row op
 * stream, with PutPixel converting one pixel of the frame's depth. WritePng adds a filter byte per
 * row, deflates the rows with zlib and emits IHDR, IDAT and IEND chunks, the form ReadTestPng
 * accepts. WriteTestPicture only chooses the folder and file name.
 */
#include "tests/common/PngWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <zlib.h>

#include "foundation/FileBuf.h"
#include "images/Color.h"
#include "images/FrameInterface.h"
#include "images/Palette.h"

namespace {

void PutRGBA(std::vector<unsigned char>& rgba, size_t pixel, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    rgba[pixel * 4 + 0] = (unsigned char)r;
    rgba[pixel * 4 + 1] = (unsigned char)g;
    rgba[pixel * 4 + 2] = (unsigned char)b;
    rgba[pixel * 4 + 3] = (unsigned char)a;
}

// One pixel of the frame's depth, read from its bytes.
void PutPixel(std::vector<unsigned char>& rgba, size_t pixel, const uint8_t* p, uint32_t depth, const CPalette* palette,
              int alpha) {
    // The output vector is zero-filled, so depths not handled here leave transparent black.
    switch (depth) {
    case 8: {
        uint32_t r = p[0], g = p[0], b = p[0];
        // Index 0 is always transparent; other indices fall back to a grey of their own value
        // unless an RGB palette with data gives the colour.
        if (!p[0]) {
            PutRGBA(rgba, pixel, 0, 0, 0, 0);
            break;
        }
        if (palette && palette->GetKind() == kPaletteRGB && palette->HasData())
            palette->GetRGB(p[0], &r, &g, &b);
        PutRGBA(rgba, pixel, r, g, b, 255);
        break;
    }
    case 16: {
        uint16_t v;
        memcpy(&v, p, 2);
        // The 16-bit pixel is packed 5:6:5, so 0xF800 takes red from pTable5BitTo8Bit[31] and
        // green and blue from entry 0. Alpha comes from the plane byte, or is opaque when -1 was
        // passed.
        PutRGBA(rgba, pixel, pTable5BitTo8Bit[v >> 11], pTable6BitTo8Bit[(v >> 5) & 63], pTable5BitTo8Bit[v & 31],
                alpha < 0 ? 255 : uint32_t(alpha));
        break;
    }
    case 24:
        // Frame bytes are stored blue, green, red, so they are swapped into RGBA order.
        PutRGBA(rgba, pixel, p[2], p[1], p[0], 255);
        break;
    case 32:
        PutRGBA(rgba, pixel, p[2], p[1], p[0], p[3]);
        break;
    default:
        break;
    }
}

void PutBigEndian(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back((unsigned char)(v >> 24));
    out.push_back((unsigned char)(v >> 16));
    out.push_back((unsigned char)(v >> 8));
    out.push_back((unsigned char)v);
}

// Length, type, data, then the CRC-32 of type and data.
void PutChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    PutBigEndian(out, uint32_t(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBigEndian(out, CalculateCRC32(body.data(), uint32_t(body.size())));
}

} // namespace

std::vector<unsigned char> FrameToRGBA(const CFrameInterface* frame) {
    const uint32_t width = frame->GetWidth(), height = frame->GetHeight();
    const uint8_t* bits = frame->GetBuffer();
    const uint32_t* table = frame->GetYTable();
    const uint32_t depth = frame->GetBitDepth();
    const uint32_t bytes = depth / 8;
    // A frame without a buffer, row table or size, or with a depth under 8 bits, gives an empty
    // vector, which WritePng treats as failure.
    if (!bits || !table || !width || !height || !bytes)
        return {};
    std::vector<unsigned char> rgba(size_t(width) * height * 4, 0);
    const CPalette* palette = frame->GetPaletteIfAllocated();
    // With neither of these flag bits set, table[y] is the pixel index of row y's start, so pixel
    // (x, y) begins at byte (table[y] + x) * bytes. 16-bit frames also take an alpha byte from
    // GetBuffer80 at the same index.
    if (!(frame->GetFlags() & 0x6)) {
        const uint8_t* plane = depth == 16 ? frame->GetBuffer80() : nullptr;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                const size_t at = size_t(table[y]) + x;
                PutPixel(rgba, size_t(y) * width + x, bits + at * bytes, depth, palette, plane ? plane[at] : -1);
            }
        return rgba;
    }
    uint32_t blockLength;
    // Otherwise the first four bytes give the stream's length, and table[y] is the byte offset
    // where row y's ops begin; no op is read at or past that length.
    memcpy(&blockLength, bits, 4);
    for (uint32_t y = 0; y < height; ++y) {
        uint32_t at = table[y], x = 0;
        while (x < width && at < blockLength) {
            const uint8_t op = bits[at++];
            // An op with 0x80 skips its low 7 bits of pixels, leaving them transparent. With 0x40,
            // its low 6 bits count literal pixels that follow. Otherwise the byte itself counts
            // repeats of the one pixel after it: 0x83 skips 3, 0x42 copies the next two pixels,
            // and 0x05 paints one pixel five times.
            const uint32_t count = (op & 0x80) ? (op & 0x7F) : (op & 0x40) ? (op & 0x3F) : op;
            // A zero count or a run past the row's width ends that row, leaving the rest
            // transparent.
            if (!count || x + count > width)
                break;
            if (op & 0x80) {
                x += count;
            } else if (op & 0x40) {
                for (uint32_t i = 0; i < count; ++i, at += bytes)
                    PutPixel(rgba, size_t(y) * width + x++, bits + at, depth, palette, -1);
            } else {
                for (uint32_t i = 0; i < count; ++i)
                    PutPixel(rgba, size_t(y) * width + x++, bits + at, depth, palette, -1);
                at += bytes;
            }
        }
    }
    return rgba;
}

bool WritePng(const CFrameInterface* frame, const char* path) {
    const std::vector<unsigned char> rgba = FrameToRGBA(frame);
    if (rgba.empty())
        return false;
    const uint32_t width = frame->GetWidth(), height = frame->GetHeight();
    std::vector<unsigned char> raw;
    // Every PNG row is a filter byte 0 followed by width * 4 bytes, so a 2-pixel row takes 9
    // bytes.
    raw.reserve(size_t(height) * (width * 4 + 1));
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);                                   // filter: none
        raw.insert(raw.end(), rgba.begin() + size_t(y) * width * 4, rgba.begin() + size_t(y + 1) * width * 4);
    }
    // compressBound gives the worst-case deflated size, so compress has room for any input; the
    // buffer is trimmed to the real size afterwards.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress(packed.data(), &packedSize, raw.data(), uLong(raw.size())) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<unsigned char> png = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    std::vector<unsigned char> header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header.insert(header.end(), { 8, 6, 0, 0, 0 });      // 8 bits, RGBA, deflate, adaptive filters, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});

    FILE* file = fopen(path, "wb");
    if (!file)
        return false;
    const bool written = fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose's result is checked as well, since buffered bytes may only fail to reach the file
    // when it is closed.
    return fclose(file) == 0 && written;
}

std::string WriteTestPicture(const CFrameInterface* frame, const char* name) {
    const char* home = getenv("HOME");
    // An unset or empty HOME puts the folder under the current directory; if the folder cannot be
    // created, WritePng fails and the result is empty.
    std::filesystem::path folder = std::filesystem::path(home && *home ? home : ".") / "test-pictures";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = (folder / (std::string(name) + ".png")).string();
    return WritePng(frame, path.c_str()) ? path : std::string();
}
