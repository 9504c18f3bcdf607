#include "images/RLEStream.h"

#include <cstdlib>
#include <cstring>

#include "foundation/Assert.h"
#include "foundation/ByteOrder.h"
#include "images/Frame.h"
#include "images/GamePalette.h"
#include "images/Palette.h"

uint32_t s_RLECopyFrameWidth = 0;

namespace {

inline uint32_t Min(uint32_t a, uint32_t b) { return a < b ? a : b; }

// Emits a pixel as it lies in memory; payloads are not aligned.
template <class Pixel>
inline void PutPixel(uint8_t* out, uint32_t& outLength, const Pixel& pixel) {
    memcpy(out + outLength, &pixel, sizeof(Pixel));
    outLength += sizeof(Pixel);
}

} // namespace

CFrame& GetRLECopyFrame() {
    static CFrame s_RLECopyFrame;
    return s_RLECopyFrame;
}

// ---------------------------------------------------------------------------
// Sameness tests

bool IsSame32As8NoAlpha::Test(const Pixel32& a, const Pixel32& b) {
    const CPalette& lookup = CGamePaletteTables::InvGamePalette15;
    return lookup.GetColorIndex(a.red, a.green, a.blue, 1, 255) == lookup.GetColorIndex(b.red, b.green, b.blue, 1, 255);
}

bool IsSame32As16NoAlpha::Test(const Pixel32& a, const Pixel32& b) {
    return CGamePaletteTables::RGBTo16Bit(a.red, a.green, a.blue) == CGamePaletteTables::RGBTo16Bit(b.red, b.green, b.blue);
}

bool IsSame32As16Alpha::Test(const Pixel32& a, const Pixel32& b) {
    return a.alpha == b.alpha && IsSame32As16NoAlpha::Test(a, b);
}

// ---------------------------------------------------------------------------
// Compressors

template <class Pixel, class Transparent, class Same, uint32_t Flag>
int CompressFuncTemplate<Pixel, Transparent, Same, Flag>::Compress(CFrame* frame) {
    if (!frame || frame->IsRunLength() || frame->GetBytesPerPixel() != sizeof(Pixel))
        return 0;
    const uint32_t width = frame->GetWidth();
    const uint32_t height = frame->GetHeight();
    const uint64_t plainSize = uint64_t(width) * height * sizeof(Pixel);
    if (plainSize && !frame->GetBuffer())
        return 0;
    // The worst row alternates one opaque pixel with one skip: never more than
    // twice the plain size, so one buffer serves the whole frame.
    uint64_t capacity = plainSize * 2;
    if (capacity < 1024)
        capacity = 1024;
    if (capacity > 0xFFFFFFFFull)
        return 0;
    uint8_t* work = static_cast<uint8_t*>(malloc(size_t(capacity)));
    if (!work)
        return 0;

    // A plain copy with rows at the width, whatever the source's scan width.
    CFrame& copy = GetRLECopyFrame();
    copy.Initialize(width, height, frame->GetBitDepth());
    if (plainSize) {
        const uint32_t* sourceTable = frame->GetYTable();
        const uint32_t* copyTable = copy.GetYTable();
        for (uint32_t y = 0; y < height; ++y)
            memcpy(copy.GetBuffer() + size_t(copyTable[y]) * sizeof(Pixel),
                   frame->GetBuffer() + size_t(sourceTable[y]) * sizeof(Pixel), size_t(width) * sizeof(Pixel));
    }
    s_RLECopyFrameWidth = width;

    uint32_t* table = CFrame::GetSLOffset(0, height);
    uint32_t outLength = kRLEHeaderSize;
    for (uint32_t y = 0; y < height; ++y) {
        table[y] = outLength;
        uint32_t x = 0;
        const Pixel* row = reinterpret_cast<const Pixel*>(copy.GetBuffer()) + copy.GetYTable()[y];
        CompressRLE(row, x, work, outLength, uint32_t(capacity));
    }
    CFilterRLEColor0::BytesSaved += uint32_t(plainSize) - outLength;

    memcpy(work, &outLength, sizeof(outLength));
    uint8_t* block = static_cast<uint8_t*>(malloc(outLength));
    if (!block) {
        free(work);
        CFrame::FreeSLOffset(&table);
        return 0;
    }
    memcpy(block, work, outLength);
    free(work);
    frame->SetRunLengthBlock(block, table, Flag);
    return 1;
}

template <class Pixel, class Transparent, class Same, uint32_t Flag>
void CompressFuncTemplate<Pixel, Transparent, Same, Flag>::CompressRLE(const Pixel* row, uint32_t& x, uint8_t* out,
                                                                     uint32_t& outLength, uint32_t outCapacity) {
    const uint32_t width = s_RLECopyFrameWidth;
    const uint32_t minFill = CFilterRLEColor0::GetMinFillSize();
    // Above the longest fill no fill is ever emitted, and a copy that stopped
    // where one might begin would only split the row into one-pixel copies.
    const bool fillsPossible = minFill < kRLEMaxRun;
    while (x < width) {
        if (Transparent::Test(row[x])) {
            uint32_t count = 1;
            while (count < kRLEMaxSkip && x + count < width && Transparent::Test(row[x + count]))
                ++count;
            BRIX_ASSERT(outLength + 1 <= outCapacity);
            out[outLength++] = uint8_t(kRLESkipOp + count);
            x += count;
            continue;
        }
        uint32_t runEnd = x + 1;
        while (runEnd < width && !Transparent::Test(row[runEnd]))
            ++runEnd;

        while (x < runEnd) {
            const uint32_t maxSame = Min(runEnd - x, kRLEMaxRun);
            uint32_t same = 1;
            while (same < maxSame && Same::Test(row[x], row[x + same]))
                ++same;
            if (same > minFill) {
                BRIX_ASSERT(outLength + 1 + sizeof(Pixel) <= outCapacity);
                out[outLength++] = uint8_t(same);
                PutPixel(out, outLength, row[x]);
                x += same;
                continue;
            }
            // Look ahead for the first pixel that starts a fill-sized run.
            uint32_t p = x + 1;
            while (p < runEnd && p - x < kRLEMaxRun) {
                if (fillsPossible) {
                    const uint32_t limit = Min(minFill, runEnd - p);
                    uint32_t count = 1;
                    while (count < limit && Same::Test(row[p], row[p + count]))
                        ++count;
                    if (count >= minFill)
                        break;
                }
                ++p;
            }
            BRIX_ASSERT(outLength + 1 + (p - x) * sizeof(Pixel) <= outCapacity);
            out[outLength++] = uint8_t(kRLECopyOp + (p - x));
            memcpy(out + outLength, row + x, size_t(p - x) * sizeof(Pixel));
            outLength += (p - x) * sizeof(Pixel);
            x = p;
        }
    }
}

template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As8NoAlpha, 2>;
template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As8NoAlpha, 4>;
template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As16NoAlpha, 4>;
template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As8Alpha, 4>;
template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As16Alpha, 4>;
template class CompressFuncTemplate<uint8_t, IsTotalyTransparent8, IsSame<uint8_t>, 2>;
template class CompressFuncTemplate<uint16_t, IsTotalyTransparent16, IsSame<uint16_t>, 4>;

// ---------------------------------------------------------------------------
// Converters. Input and output may overlap: each reads its pixel whole first.

void CPixel24To8::Convert(const uint8_t* in, uint8_t* out, const CPalette* palette) {
    const uint32_t blue = in[0], green = in[1], red = in[2];
    *out = uint8_t(palette ? palette->GetColorIndex(red, green, blue, 1, 255) : 0);
}

void CPixel32To8::Convert(const uint8_t* in, uint8_t* out, const CPalette* palette) {
    CPixel24To8::Convert(in, out, palette);
}

void CPixel24To16::Convert(const uint8_t* in, uint8_t* out, const CPalette*) {
    const uint16_t value = uint16_t(CGamePaletteTables::RGBTo16Bit(in[2], in[1], in[0]));
    memcpy(out, &value, sizeof(value));
}

void CPixel32To16Color::Convert(const uint8_t* in, uint8_t* out, const CPalette* palette) {
    CPixel24To16::Convert(in, out, palette);
}

void CPixel32To24Color::Convert(const uint8_t* in, uint8_t* out, const CPalette*) {
    const uint8_t blue = in[0], green = in[1], red = in[2];
    out[0] = blue;
    out[1] = green;
    out[2] = red;
}

void CPixel32ToAlpha::Convert(const uint8_t* in, uint8_t* out, const CPalette*) {
    *out = in[3];
}

template <class Converter, class Hook>
void CRLEChangeBitDepth<Converter, Hook>::Compress(uint8_t* block, uint32_t* table, uint32_t width, uint32_t height,
                                                   bool keepOps, CErrorDifuseDither*, CPalette* palette) {
    static_assert(int(Converter::kOut) <= int(Converter::kIn), "the payload must not grow in place");
    if (!block)
        return;
    uint32_t write = kRLEHeaderSize;
    for (uint32_t y = 0; y < height; ++y) {
        uint32_t read = table[y];
        table[y] = write;
        uint32_t pos = 0;
        while (pos < width) {
            const uint32_t op = block[read++];
            if (keepOps)
                block[write++] = uint8_t(op);
            uint32_t n;
            if (op & kRLESkipOp) {
                n = op & kRLEMaxSkip;
                if (!n)
                    break;
            } else {
                n = op & kRLEMaxRun;
                if (!n)
                    break;
                const uint32_t pixels = (op & kRLECopyOp) ? n : 1;
                for (uint32_t i = 0; i < pixels; ++i) {
                    BRIX_ASSERT(write <= read);            // in place: never overtakes the reader
                    Converter::Convert(block + read, block + write, palette);
                    Hook::Apply(block + write);
                    read += Converter::kIn;
                    write += Converter::kOut;
                }
            }
            pos += n;
        }
    }
    memcpy(block, &write, sizeof(write));
}

template class CRLEChangeBitDepth<CPixel24To8, CSkipBlackDoNothing>;
template class CRLEChangeBitDepth<CPixel32To8, CSkipBlackDoNothing>;
template class CRLEChangeBitDepth<CPixel24To16, CSkipBlackDoNothing>;
template class CRLEChangeBitDepth<CPixel32To16Color, CSkipBlackDoNothing>;
template class CRLEChangeBitDepth<CPixel32To24Color, CSkipBlackDoNothing>;
template class CRLEChangeBitDepth<CPixel32ToAlpha, CSkipBlackDoNothing>;

// ---------------------------------------------------------------------------
// Readers

uint32_t GetPixel16::Found(const uint8_t* p) {
    uint16_t value;
    memcpy(&value, p, sizeof(value));
    return value;
}

template <class Pixel, class Result>
uint32_t CGetRLEPixel<Pixel, Result>::GetPixel(const uint8_t* block, const uint32_t* table, uint32_t width, uint32_t x,
                                               uint32_t y) {
    if (!block || !table)
        return 0;
    const uint8_t* at = block + table[y];
    uint32_t pos = 0;
    while (pos < width) {
        const uint32_t op = *at++;
        if (op & kRLESkipOp) {
            const uint32_t n = op & kRLEMaxSkip;
            pos += n;
            if (!n || pos > x)
                return 0;
            continue;
        }
        const uint32_t n = op & kRLEMaxRun;
        if (!n)
            return 0;
        const uint32_t end = pos + n;
        if (op & kRLECopyOp) {
            if (end > x)
                return Result::Found(at + (x - pos) * sizeof(Pixel));
            at += n * sizeof(Pixel);
        } else {
            if (end > x)
                return Result::Found(at);
            at += sizeof(Pixel);
        }
        pos = end;
    }
    return 0;
}

template class CGetRLEPixel<uint8_t, CPixelIsSet<uint8_t>>;
template class CGetRLEPixel<uint16_t, CPixelIsSet<uint16_t>>;
template class CGetRLEPixel<Pixel24, CPixelIsSet<Pixel24>>;
template class CGetRLEPixel<uint8_t, GetPixel8>;
template class CGetRLEPixel<uint16_t, GetPixel16>;

template <class Pixel>
uint32_t CGetRLEAlphaPixel<Pixel>::GetPixel(const uint8_t* colourBlock, const uint32_t* colourTable,
                                            const uint8_t* alphaBlock, const uint32_t* alphaTable, uint32_t width,
                                            uint32_t x, uint32_t y) {
    if (!colourBlock || !colourTable || !alphaBlock || !alphaTable)
        return 0;
    const uint8_t* at = colourBlock + colourTable[y];
    const uint8_t* alpha = alphaBlock + alphaTable[y];
    uint32_t pos = 0;
    while (pos < width) {
        const uint32_t op = *at++;
        if (op & kRLESkipOp) {
            const uint32_t n = op & kRLEMaxSkip;
            pos += n;
            if (!n || pos > x)
                return 0;
            continue;
        }
        const uint32_t n = op & kRLEMaxRun;
        if (!n)
            return 0;
        const uint32_t end = pos + n;
        if (op & kRLECopyOp) {
            if (end > x)
                return alpha[x - pos];
            at += n * sizeof(Pixel);
            alpha += n;
        } else {
            if (end > x)
                return alpha[0];
            at += sizeof(Pixel);
            alpha += 1;
        }
        pos = end;
    }
    return 0;
}

template class CGetRLEAlphaPixel<uint16_t>;

// ---------------------------------------------------------------------------
// Checks for streams from outside

bool IsValidRLEStream(const uint8_t* block, uint32_t length, const uint32_t* table, uint32_t width, uint32_t height,
                      uint32_t pixelSize) {
    if (!block || length < kRLEHeaderSize || !pixelSize || (height && !table))
        return false;
    for (uint32_t y = 0; y < height; ++y) {
        uint32_t at = table[y];
        if (at < kRLEHeaderSize || at > length)
            return false;
        uint32_t pos = 0;
        while (pos < width) {
            if (at >= length)
                return false;
            const uint32_t op = block[at++];
            uint32_t n;
            if (op & kRLESkipOp) {
                n = op & kRLEMaxSkip;
            } else {
                n = op & kRLEMaxRun;
                const uint64_t payload = uint64_t((op & kRLECopyOp) ? n : 1) * pixelSize;
                if (payload > length - at)
                    return false;
                at += uint32_t(payload);
            }
            if (!n || n > width - pos)
                return false;
            pos += n;
        }
    }
    return true;
}

bool IsValidRLEAlphaLayer(const uint8_t* colourBlock, const uint32_t* colourTable, uint32_t colourPixelSize,
                          const uint32_t* alphaTable, uint32_t alphaLength, uint32_t width, uint32_t height) {
    if (!colourBlock || (height && (!colourTable || !alphaTable)) || alphaLength < kRLEHeaderSize)
        return false;
    for (uint32_t y = 0; y < height; ++y) {
        // The colour stream is valid: its ops say how many alpha bytes the row holds.
        const uint8_t* at = colourBlock + colourTable[y];
        uint32_t pos = 0;
        uint64_t needed = 0;
        while (pos < width) {
            const uint32_t op = *at++;
            if (op & kRLESkipOp) {
                pos += op & kRLEMaxSkip;
                continue;
            }
            const uint32_t n = op & kRLEMaxRun;
            const uint32_t pixels = (op & kRLECopyOp) ? n : 1;
            at += pixels * colourPixelSize;
            needed += pixels;
            pos += n;
        }
        const uint32_t start = alphaTable[y];
        if (start < kRLEHeaderSize || start > alphaLength || needed > alphaLength - start)
            return false;
    }
    return true;
}

bool IsValidRunLengthData(uint32_t flags, uint32_t width, uint32_t height, const uint8_t* const blocks[5],
                          const uint32_t* const tables[5], const uint32_t lengths[5]) {
    const uint32_t kind = flags & kFrameRLEMask;
    if ((kind != kFrameRLE5Level && kind != kFrameRLEAlpha) || DepthBitCount(flags) != 1 || !blocks[0])
        return false;
    for (int i = 0; i < 5; ++i) {
        if (!blocks[i]) {
            if (lengths[i])
                return false;
            continue;
        }
        if (lengths[i] < kRLEHeaderSize || LoadLE32(blocks[i]) != lengths[i] || (height && !tables[i]))
            return false;
    }
    const uint32_t pixelSize = BytesPerPixelOfFlags(flags);
    // Until a 32-bit frame's depth changes, its alpha layer is still a colour stream.
    const bool bareAlpha = kind == kFrameRLEAlpha && !(flags & kFrameDepth32);
    if (kind == kFrameRLEAlpha && (blocks[3] == nullptr) != (blocks[4] == nullptr))
        return false;
    for (int i = 0; i < 5; ++i) {
        if (!blocks[i] || (bareAlpha && i == 3))
            continue;
        if (!IsValidRLEStream(blocks[i], lengths[i], tables[i], width, height, pixelSize))
            return false;
    }
    if (bareAlpha && blocks[3] &&
        !IsValidRLEAlphaLayer(blocks[4], tables[4], pixelSize, tables[3], lengths[3], width, height))
        return false;
    return true;
}

bool IsValidRunLengthFrame(const CFrameInterface* frame) {
    const uint8_t* const blocks[5] = { frame->GetBuffer(), frame->GetBuffer20(), frame->GetBuffer40(),
                                       frame->GetBuffer60(), frame->GetBuffer80() };
    const uint32_t* const tables[5] = { frame->GetYTable(), frame->GetYTable20(), frame->GetYTable40(),
                                        frame->GetYTable60(), frame->GetYTable80() };
    uint32_t lengths[5];
    for (int i = 0; i < 5; ++i)
        lengths[i] = blocks[i] ? LoadLE32(blocks[i]) : 0;
    return IsValidRunLengthData(frame->GetFlags(), frame->GetWidth(), frame->GetHeight(), blocks, tables, lengths);
}
