/*
 * Encodes frames into run-length streams with a row table, changes the pixel size of those streams
 * in place, reads single pixels back and checks streams that come from outside. A stream is a
 * block that opens with its own length, followed by each row's operations: skips of transparent
 * pixels, fills of one payload pixel and copies of several. A table gives each row's offset in the
 * block. CompressFuncTemplate and the alpha split both write rows through EncodeRLERow, and the
 * split also moves partly transparent pixels to a layer of their own, with their alphas in
 * another. CRLEChangeBitDepth later rewrites payloads, and the readers and validators walk the
 * same operations.
 */
#include "images/RLEStream.h"

#include <cstdlib>
#include <cstring>

#include "foundation/Assert.h"
#include "foundation/ByteOrder.h"
#include "images/Frame.h"
#include "images/GamePalette.h"
#include "images/Palette.h"

// Row width for CompressRLE, which takes no width of its own; Compress sets it before its first
// row, and CompressRLE relies on that order.
uint32_t s_RLECopyFrameWidth = 0;

namespace {

inline uint32_t Min(uint32_t a, uint32_t b) { return a < b ? a : b; }

// One row's operations from x to width. clear(i): pixel i is transparent;
// same(i, j): pixels i and j of one visible run may share a fill;
// payload(out, n, i) writes the payload of n pixels from i, Bytes a pixel.
// Every encoder of the tree writes its rows here.
template <uint32_t Bytes, class Clear, class Same, class Payload>
void EncodeRLERow(uint32_t width, uint32_t& x, const Clear& clear, const Same& same, const Payload& payload,
                  uint8_t* out, uint32_t& outLength, uint32_t outCapacity) {
    const uint32_t minFill = CFilterRLEColor0::GetMinFillSize();
    // Above the longest fill no fill is ever emitted, and a copy that stopped
    // where one might begin would only split the row into one-pixel copies.
    const bool fillsPossible = minFill < kRLEMaxRun;
    while (x < width) {
        // Transparent pixels become skip ops of at most kRLEMaxSkip each; a longer gap takes
        // several.
        if (clear(x)) {
            uint32_t count = 1;
            while (count < kRLEMaxSkip && x + count < width && clear(x + count))
                ++count;
            BRIX_ASSERT(outLength + 1 <= outCapacity);
            out[outLength++] = uint8_t(kRLESkipOp + count);
            x += count;
            continue;
        }
        // The visible run ends at the next transparent pixel or at the row's end, and no fill or
        // copy crosses it.
        uint32_t runEnd = x + 1;
        while (runEnd < width && !clear(runEnd))
            ++runEnd;

        while (x < runEnd) {
            const uint32_t maxSame = Min(runEnd - x, kRLEMaxRun);
            uint32_t count = 1;
            while (count < maxSame && same(x, x + count))
                ++count;
            // A fill stores one payload pixel for count equal ones, so only more than minFill
            // equal pixels earn it. With a minimum of 2, the run A A A B C gives a fill of 3 A,
            // then a copy of B and C, since C starts no run of 2.
            if (count > minFill) {
                BRIX_ASSERT(outLength + 1 + Bytes <= outCapacity);
                out[outLength++] = uint8_t(count);
                payload(out + outLength, 1, x);
                outLength += Bytes;
                x += count;
                continue;
            }
            // Look ahead for the first pixel that starts a fill-sized run.
            uint32_t p = x + 1;
            // A copy stops before the first pixel that starts minFill equal pixels, at kRLEMaxRun
            // pixels, or at the run's end, whichever comes first.
            while (p < runEnd && p - x < kRLEMaxRun) {
                if (fillsPossible) {
                    const uint32_t limit = Min(minFill, runEnd - p);
                    uint32_t n = 1;
                    while (n < limit && same(p, p + n))
                        ++n;
                    if (n >= minFill)
                        break;
                }
                ++p;
            }
            BRIX_ASSERT(outLength + 1 + (p - x) * Bytes <= outCapacity);
            out[outLength++] = uint8_t(kRLECopyOp + (p - x));
            payload(out + outLength, p - x, x);
            outLength += (p - x) * Bytes;
            x = p;
        }
    }
}

} // namespace

CFrame& GetRLECopyFrame() {
    // One frame serves every call, and each Compress initialises it again; its contents hold only
    // until the next call.
    static CFrame s_RLECopyFrame;
    return s_RLECopyFrame;
}

// ---------------------------------------------------------------------------
// Sameness tests

bool IsSame32As8NoAlpha::Test(const Pixel32& a, const Pixel32& b) {
    // Two colours count as the same when the game palette table gives them one index; the range 1
    // to 255 keeps the transparent index 0 out wherever the table is searched.
    const CPalette& lookup = CGamePaletteTables::InvGamePalette15;
    return lookup.GetColorIndex(a.red, a.green, a.blue, 1, 255) == lookup.GetColorIndex(b.red, b.green, b.blue, 1, 255);
}

bool IsSame32As16NoAlpha::Test(const Pixel32& a, const Pixel32& b) {
    return CGamePaletteTables::RGBTo16Bit(a.red, a.green, a.blue) == CGamePaletteTables::RGBTo16Bit(b.red, b.green, b.blue);
}

bool IsSame32As16Alpha::Test(const Pixel32& a, const Pixel32& b) {
    // Alpha must match exactly, while colour need match only at 16 bits.
    return a.alpha == b.alpha && IsSame32As16NoAlpha::Test(a, b);
}

// ---------------------------------------------------------------------------
// Compressors

template <class Pixel, class Transparent, class Same, uint32_t Flag>
int CompressFuncTemplate<Pixel, Transparent, Same, Flag>::Compress(CFrame* frame) {
    // A frame that is already run-length, or whose pixel size differs from Pixel, is left
    // untouched and gives 0.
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
    // The 1024-byte floor gives tiny and empty frames room for the header.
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

    // One offset per row, each pointing at that row's first op in the block.
    uint32_t* table = CFrame::GetSLOffset(0, height);
    // Rows start after the header, which takes the final length once every row is written.
    uint32_t outLength = kRLEHeaderSize;
    for (uint32_t y = 0; y < height; ++y) {
        table[y] = outLength;
        uint32_t x = 0;
        const Pixel* row = reinterpret_cast<const Pixel*>(copy.GetBuffer()) + copy.GetYTable()[y];
        CompressRLE(row, x, work, outLength, uint32_t(capacity));
    }
    // The saving is measured against the plain pixel size of the frame.
    CFilterRLEColor0::BytesSaved += uint32_t(plainSize) - outLength;

    memcpy(work, &outLength, sizeof(outLength));
    // The stream is copied into a block of its exact length, which the frame takes with the table
    // under Flag; on failure the work buffer and table are freed and 0 is returned.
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
    // The payload copies pixels exactly as they lie in the row.
    EncodeRLERow<sizeof(Pixel)>(
        s_RLECopyFrameWidth, x, [row](uint32_t i) { return Transparent::Test(row[i]); },
        [row](uint32_t i, uint32_t j) { return Same::Test(row[i], row[j]); },
        [row](uint8_t* to, uint32_t n, uint32_t i) { memcpy(to, row + i, n * sizeof(Pixel)); }, out, outLength,
        outCapacity);
}

// Only these combinations of pixel type, transparency test, sameness test and flag are compiled
// here; another needs a line of its own.
template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As8NoAlpha, 2>;
template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As8NoAlpha, 4>;
template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As16NoAlpha, 4>;
template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As8Alpha, 4>;
template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As16Alpha, 4>;
template class CompressFuncTemplate<uint8_t, IsTotalyTransparent8, IsSame<uint8_t>, 2>;
template class CompressFuncTemplate<uint16_t, IsTotalyTransparent16, IsSame<uint16_t>, 4>;

// ---------------------------------------------------------------------------
// The 8-bit alpha kind's split, encoded in one pass

namespace {

// Marks a transparent pixel among the keys. No real key reaches it: palette indexes, 5:6:5 colours
// with an alpha above bit 16, and 0x80000000 plus a column all stay below it.
const uint32_t kClearKey = 0xFFFFFFFF;

// Sameness of colour at an 8-bit target: one game-palette index. Neighbouring
// pixels mostly share their colour, and the palette search is slow.
class CColourKey {
public:
    // The starting colour lies outside the 24 bits a packed colour uses, so the first pixel always
    // runs the search.
    CColourKey() : m_LastColour(0xFFFFFFFF), m_LastKey(0) {}
    uint32_t Of(const Pixel32& p) {
        const uint32_t colour = uint32_t(p.blue) | uint32_t(p.green) << 8 | uint32_t(p.red) << 16;
        if (colour != m_LastColour) {
            m_LastColour = colour;
            m_LastKey = CGamePaletteTables::InvGamePalette15.GetColorIndex(p.red, p.green, p.blue, 1, 255);
        }
        return m_LastKey;
    }

private:
    uint32_t m_LastColour;
    uint32_t m_LastKey;
};

// A layer's row with nothing visible: its skips alone.
void PutClearRow(uint32_t width, uint8_t* out, uint32_t& outLength) {
    // A width above kRLEMaxSkip takes several skips, the last holding the remainder; a width of 0
    // writes nothing.
    for (uint32_t left = width; left;) {
        const uint32_t count = Min(left, kRLEMaxSkip);
        out[outLength++] = uint8_t(kRLESkipOp + count);
        left -= count;
    }
}

// A block grown to the worst case, then cut to its length.
uint8_t* ShrinkBlock(uint8_t* block, uint32_t length) {
    // The length header goes in before the resize, so if realloc fails, the larger block returned
    // already holds it and stays usable.
    memcpy(block, &length, sizeof(length));
    uint8_t* shrunk = static_cast<uint8_t*>(realloc(block, length));
    return shrunk ? shrunk : block;
}

// One layer being written: its block, table and length, and the payload
// pixels it holds (what its 32-bit form would weigh).
struct CLayerOut {
    uint8_t*    m_pBlock = nullptr;
    uint32_t*   m_pTable = nullptr;
    // Starts past the header, as Compress's rows do.
    uint32_t    m_Length = kRLEHeaderSize;
    // Counts payload pixels only; a fill counts one, however many pixels it covers.
    uint32_t    m_Pixels = 0;

    void Free() {
        free(m_pBlock);
        m_pBlock = nullptr;
        CFrame::FreeSLOffset(&m_pTable);
    }
};

// Keys per pixel: kClearKey transparent, equal keys may share a fill. At 16
// bits a key holds the 5:6:5 colour, and a partial pixel's alpha above it.
// With To16 the payloads are written as the depth change to 16 bits leaves
// them: 5:6:5 colours, the partial alphas alone in their own block.
template <bool To16>
bool EncodeSplit(CFrame* frame, uint32_t target, uint32_t dead, uint32_t opaque) {
    const uint32_t width = frame->GetWidth();
    const uint32_t height = frame->GetHeight();
    const uint64_t pixelCount = uint64_t(width) * height;
    constexpr uint32_t payloadBytes = To16 ? 2 : sizeof(Pixel32);
    // Each operation covers a pixel at least: an op byte and a payload per pixel.
    const uint64_t capacity = kRLEHeaderSize + pixelCount * (1 + payloadBytes);
    // An empty frame is refused before anything is allocated, and so is a frame whose 32-bit size
    // or worst-case block passes 32 bits.
    if (!pixelCount || pixelCount * sizeof(Pixel32) > 0xFFFFFFFFull || capacity > 0xFFFFFFFFull)
        return false;
    // main takes pixels with alpha above opaque, partial those above dead up to opaque, and alphas
    // the partial pixels' alpha bytes; pixels at or below dead are skips in both layers.
    CLayerOut main, partial, alphas;
    main.m_pBlock = static_cast<uint8_t*>(malloc(size_t(capacity)));
    partial.m_pBlock = static_cast<uint8_t*>(malloc(size_t(capacity)));
    if (To16)
        alphas.m_pBlock = static_cast<uint8_t*>(malloc(size_t(kRLEHeaderSize + pixelCount)));
    // One row of keys for each layer, rebuilt on every row.
    uint32_t* keys = static_cast<uint32_t*>(malloc(size_t(width) * 2 * sizeof(uint32_t)));
    if (!main.m_pBlock || !partial.m_pBlock || (To16 && !alphas.m_pBlock) || !keys) {
        main.Free();
        partial.Free();
        alphas.Free();
        free(keys);
        return false;
    }
    main.m_pTable = CFrame::GetSLOffset(0, height);
    partial.m_pTable = CFrame::GetSLOffset(0, height);
    if (To16)
        alphas.m_pTable = CFrame::GetSLOffset(0, height);
    uint32_t* mainKeys = keys;
    uint32_t* partialKeys = keys + width;
    CColourKey colourKey;
    const Pixel32* pixels = reinterpret_cast<const Pixel32*>(frame->GetBuffer());
    const uint32_t* rows = frame->GetYTable();
    for (uint32_t y = 0; y < height; ++y) {
        const Pixel32* row = pixels + rows[y];
        uint32_t mainCount = 0, partialCount = 0;
        // The key scheme follows target and the payload format follows To16, so EncodeAlphaSplit32
        // can pair 16-bit keys with 32-bit payloads.
        if (target == 16) {
            // Without branches: the classes change at every edge of a glyph's ink.
            for (uint32_t x = 0; x < width; ++x) {
                const Pixel32 p = row[x];
                const uint32_t alpha = p.alpha;
                const uint32_t colour = CGamePaletteTables::RGBTo16Bit(p.red, p.green, p.blue);
                const bool isMain = alpha > opaque, isPartial = alpha > dead && !isMain;
                mainKeys[x] = isMain ? colour : kClearKey;
                // With the alpha above the colour, partial pixels share a fill only when both
                // alpha and colour match.
                partialKeys[x] = isPartial ? alpha << 16 | colour : kClearKey;
                mainCount += isMain;
                partialCount += isPartial;
            }
        } else {
            for (uint32_t x = 0; x < width; ++x) {
                const uint32_t alpha = row[x].alpha;
                const bool isMain = alpha > opaque, isPartial = alpha > dead && !isMain;
                mainKeys[x] = isMain ? colourKey.Of(row[x]) : kClearKey;
                // A partial pixel of an 8-bit target never fills: a key of its own.
                partialKeys[x] = isPartial ? 0x80000000u | x : kClearKey;
                mainCount += isMain;
                partialCount += isPartial;
            }
        }
        // Both layers get an offset on every row, even a row with nothing visible, which gets
        // skips alone.
        main.m_pTable[y] = main.m_Length;
        partial.m_pTable[y] = partial.m_Length;
        if (To16)
            alphas.m_pTable[y] = alphas.m_Length;
        for (int layer = 0; layer < 2; ++layer) {
            CLayerOut& out = layer ? partial : main;
            const uint32_t* rowKeys = layer ? partialKeys : mainKeys;
            if (!(layer ? partialCount : mainCount)) {
                PutClearRow(width, out.m_pBlock, out.m_Length);
                continue;
            }
            uint32_t x = 0;
            const auto clear = [rowKeys](uint32_t i) { return rowKeys[i] == kClearKey; };
            const auto same = [rowKeys](uint32_t i, uint32_t j) { return rowKeys[i] == rowKeys[j]; };
            const auto payload = [&, row, rowKeys, layer](uint8_t* to, uint32_t n, uint32_t i) {
                // Fills call this with n of 1, so m_Pixels and the alpha bytes count payload
                // pixels, not covered pixels.
                out.m_Pixels += n;
                if (!To16) {
                    memcpy(to, row + i, n * sizeof(Pixel32));
                    return;
                }
                for (uint32_t k = 0; k < n; ++k) {
                    // The low 16 bits of either layer's key are the 5:6:5 colour, whatever alpha
                    // sits above them.
                    const uint16_t colour = uint16_t(rowKeys[i + k]);
                    memcpy(to + 2 * k, &colour, 2);
                }
                if (layer) {
                    // The alphas follow the partial layer's payload order, one byte per payload
                    // pixel, which is the layout CGetRLEAlphaPixel walks.
                    for (uint32_t k = 0; k < n; ++k)
                        alphas.m_pBlock[alphas.m_Length + k] = row[i + k].alpha;
                    alphas.m_Length += n;
                }
            };
            EncodeRLERow<payloadBytes>(width, x, clear, same, payload, out.m_pBlock, out.m_Length,
                                       uint32_t(capacity));
        }
    }
    free(keys);

    // Counted as the split frames encoded one by one at 32 bits would count:
    // the partial layer twice.
    const uint32_t plainSize = uint32_t(pixelCount * sizeof(Pixel32));
    // Example: at 16 bits, a main layer of 150 bytes with 60 payload pixels weighs 150 + 60 * 2 =
    // 270 at 32 bits, so on a 10 × 10 frame (400 plain bytes) it saves 130.
    const uint32_t widening = sizeof(Pixel32) - payloadBytes;
    CFilterRLEColor0::BytesSaved += plainSize - (main.m_Length + main.m_Pixels * widening);
    // The main layer becomes the frame's own block under kFrameRLEAlpha whether or not there are
    // partial pixels.
    frame->SetRunLengthBlock(ShrinkBlock(main.m_pBlock, main.m_Length), main.m_pTable, kFrameRLEAlpha);
    // Without partial pixels no layers are attached, and their memory goes.
    if (!partial.m_Pixels) {
        partial.Free();
        alphas.Free();
    } else {
        CFilterRLEColor0::BytesSaved += 2 * (plainSize - (partial.m_Length + partial.m_Pixels * widening));
        partial.m_pBlock = ShrinkBlock(partial.m_pBlock, partial.m_Length);
        if (To16) {
            alphas.m_pBlock = ShrinkBlock(alphas.m_pBlock, alphas.m_Length);
        } else {
            // Until the depth change the alpha layer is a copy of the partial one.
            free(alphas.m_pBlock);
            alphas.m_pBlock = static_cast<uint8_t*>(malloc(partial.m_Length));
            alphas.m_pTable = CFrame::GetSLOffset(0, height);
            if (alphas.m_pBlock) {
                memcpy(alphas.m_pBlock, partial.m_pBlock, partial.m_Length);
                memcpy(alphas.m_pTable, partial.m_pTable, sizeof(uint32_t) * (height < 2 ? 2 : height));
            }
        }
        // The partial layer goes in at 0x80 and its alphas at 0x60; if the alpha copy got no
        // memory or the partial layer is not attached, both are freed.
        if (alphas.m_pBlock && frame->AttachLayer(0x80, partial.m_pBlock, partial.m_pTable)) {
            frame->AttachLayer(0x60, alphas.m_pBlock, alphas.m_pTable);
        } else {
            partial.Free();
            alphas.Free();
        }
    }
    if (To16)
        frame->SetDepthFlags(16);
    return true;
}

bool IsPlain32(const CFrame* frame) {
    return frame && !frame->IsRunLength() && frame->GetBitDepth() == 32 && frame->GetBuffer();
}

} // namespace

bool EncodeAlphaSplit32(CFrame* frame, uint32_t target, uint32_t dead, uint32_t opaque) {
    // A target other than 8 or 16, or a frame that is not plain 32-bit with a buffer, gives false
    // and leaves the frame untouched.
    return IsPlain32(frame) && (target == 8 || target == 16) && EncodeSplit<false>(frame, target, dead, opaque);
}

bool EncodeAlphaSplit32To16(CFrame* frame, uint32_t dead, uint32_t opaque) {
    return IsPlain32(frame) && EncodeSplit<true>(frame, 16, dead, opaque);
}

// ---------------------------------------------------------------------------
// Converters. Input and output may overlap: each reads its pixel whole first.

void CPixel24To8::Convert(const uint8_t* in, uint8_t* out, const CPalette* palette) {
    // In memory a pixel is blue, green, red; a null palette maps every pixel to index 0.
    const uint32_t blue = in[0], green = in[1], red = in[2];
    *out = uint8_t(palette ? palette->GetColorIndex(red, green, blue, 1, 255) : 0);
}

void CPixel32To8::Convert(const uint8_t* in, uint8_t* out, const CPalette* palette) {
    // The alpha byte plays no part: the first three bytes are converted as a 24-bit pixel.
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

// Only the alpha byte survives, one byte per pixel.
void CPixel32ToAlpha::Convert(const uint8_t* in, uint8_t* out, const CPalette*) {
    *out = in[3];
}

template <class Converter, class Hook>
void CRLEChangeBitDepth<Converter, Hook>::Compress(uint8_t* block, uint32_t* table, uint32_t width, uint32_t height,
                                                   bool keepOps, CErrorDifuseDither*, CPalette* palette) {
    static_assert(int(Converter::kOut) <= int(Converter::kIn), "the payload must not grow in place");
    if (!block)
        return;
    // Rows are rewritten front to back in the same block. Each row's old offset is read from the
    // table before its new one replaces it, and since no pixel grows, the writer stays at or
    // behind the reader.
    uint32_t write = kRLEHeaderSize;
    for (uint32_t y = 0; y < height; ++y) {
        uint32_t read = table[y];
        table[y] = write;
        uint32_t pos = 0;
        while (pos < width) {
            const uint32_t op = block[read++];
            // Without keepOps only payloads remain, so CPixel32ToAlpha leaves one alpha byte per
            // payload pixel, the layout CGetRLEAlphaPixel and IsValidRLEAlphaLayer expect.
            if (keepOps)
                block[write++] = uint8_t(op);
            uint32_t n;
            if (op & kRLESkipOp) {
                n = op & kRLEMaxSkip;
                // A zero count ends the walk of that row.
                if (!n)
                    break;
            } else {
                n = op & kRLEMaxRun;
                if (!n)
                    break;
                // A fill converts its single payload pixel and a copy converts n; from 32 to 16
                // bits, a copy of 3 shrinks from 1 + 12 bytes to 1 + 6.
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
    // The header takes the new length, while the allocation keeps its old size.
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
    // memcpy reads the two bytes whatever their alignment in the stream.
    memcpy(&value, p, sizeof(value));
    return value;
}

template <class Pixel, class Result>
uint32_t CGetRLEPixel<Pixel, Result>::GetPixel(const uint8_t* block, const uint32_t* table, uint32_t width, uint32_t x,
                                               uint32_t y) {
    // Walks row y's ops until the one covering column x. With ops skip 3 then fill 4 of P, column
    // 5 falls in the fill (columns 3 to 6) and gives P, column 1 falls in the skip and gives 0,
    // and a column at or past the width gives 0.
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
    // Alpha bytes advance in step with payload pixels: one per copied pixel and one per fill, so
    // all the pixels of a fill share one alpha.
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
    // Every row must start inside the block after the header, and every op and payload must lie
    // within length. The counts must sum to exactly the width, because a zero count, or one that
    // passes the width, fails.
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
                // Sized in 64 bits so that the count times a large pixel size cannot wrap before
                // the comparison.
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
        // Example: a row of fill 5 then copy 3 needs 1 + 3 = 4 alpha bytes from its start.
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
        // Only the row's start and its byte count are checked against the alpha block, not the
        // values it holds.
        const uint32_t start = alphaTable[y];
        if (start < kRLEHeaderSize || start > alphaLength || needed > alphaLength - start)
            return false;
    }
    return true;
}

bool IsValidRunLengthData(uint32_t flags, uint32_t width, uint32_t height, const uint8_t* const blocks[5],
                          const uint32_t* const tables[5], const uint32_t lengths[5]) {
    const uint32_t kind = flags & kFrameRLEMask;
    // Only the 5-level and alpha kinds pass, with a DepthBitCount of 1 and a main block.
    if ((kind != kFrameRLE5Level && kind != kFrameRLEAlpha) || DepthBitCount(flags) != 1 || !blocks[0])
        return false;
    // A missing block must claim length 0. A present one must hold at least the header, give its
    // own length in its first four bytes, and have a row table when the frame has rows.
    for (int i = 0; i < 5; ++i) {
        if (!blocks[i]) {
            if (lengths[i])
                return false;
            continue;
        }
        if (lengths[i] < kRLEHeaderSize || LoadLE32(blocks[i]) != lengths[i] || (height && !tables[i]))
            return false;
    }
    // Every layer is checked at the pixel size the flags give.
    const uint32_t pixelSize = BytesPerPixelOfFlags(flags);
    // Until a 32-bit frame's depth changes, its alpha layer is still a colour stream.
    const bool bareAlpha = kind == kFrameRLEAlpha && !(flags & kFrameDepth32);
    // An alpha frame carries blocks 3 and 4 together or neither.
    if (kind == kFrameRLEAlpha && (blocks[3] == nullptr) != (blocks[4] == nullptr))
        return false;
    for (int i = 0; i < 5; ++i) {
        if (!blocks[i] || (bareAlpha && i == 3))
            continue;
        if (!IsValidRLEStream(blocks[i], lengths[i], tables[i], width, height, pixelSize))
            return false;
    }
    // Block 4's ops decide how many alpha bytes block 3 needs, so block 4 must already have passed
    // the loop above.
    if (bareAlpha && blocks[3] &&
        !IsValidRLEAlphaLayer(blocks[4], tables[4], pixelSize, tables[3], lengths[3], width, height))
        return false;
    return true;
}

bool IsValidRunLengthFrame(const CFrameInterface* frame) {
    // The lengths come from each block's own header, so every stream is held to the size it
    // claims.
    const uint8_t* const blocks[5] = { frame->GetBuffer(), frame->GetBuffer20(), frame->GetBuffer40(),
                                       frame->GetBuffer60(), frame->GetBuffer80() };
    const uint32_t* const tables[5] = { frame->GetYTable(), frame->GetYTable20(), frame->GetYTable40(),
                                        frame->GetYTable60(), frame->GetYTable80() };
    uint32_t lengths[5];
    for (int i = 0; i < 5; ++i)
        lengths[i] = blocks[i] ? LoadLE32(blocks[i]) : 0;
    return IsValidRunLengthData(frame->GetFlags(), frame->GetWidth(), frame->GetHeight(), blocks, tables, lengths);
}
