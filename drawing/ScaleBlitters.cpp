/*
 * Scales, filters, tiles and textures uncompressed frames, and registers these blits with a
 * CBlitType. Nearest-pixel scaling steps through source rows and columns in 16.16 fixed point and
 * hands each row to a strip class. Filtered scaling first converts the source rectangle to 5:6:5
 * through BlitNormal. It then zooms that picture with a Mitchell filter, a horizontal pass and
 * then a vertical one, inside one shared CFilterScaleInternal that caches its weights and buffers,
 * and draws the result back through BlitNormal. Tiling either repeats BlitNormal over a tile of
 * any size or masks the coordinates of power-of-two textures; one tiler rewrites a run-length
 * frame's pixels in place.
 */
#include "drawing/ScaleBlitters.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "images/Color.h"
#include "images/FrameFilter.h"
#include "images/RLEStream.h"

namespace {

// A rectangle with something in it that lies wholly inside a width x height surface.
bool RectInside(const CRect* rect, uint32_t width, uint32_t height) {
    // Right and bottom are cast to unsigned only after left >= 0 and left < right have shown them
    // positive. A 640 x 480 surface accepts the rectangle (0, 0, 640, 480) but not one whose right
    // is 641.
    return rect->left >= 0 && rect->top >= 0 && rect->left < rect->right && rect->top < rect->bottom &&
           uint32_t(rect->right) <= width && uint32_t(rect->bottom) <= height;
}

bool HasPixels(const CFrameInterface* surface) {
    // A surface with no buffer or no row table has nothing that PixelRow could address.
    return surface->GetBuffer() && surface->GetYTable();
}

template <class T> T* PixelRow(const CFrameInterface* surface, uint32_t y) {
    // The row table's entry is added to a T pointer, so it counts pixels of T, not bytes.
    return reinterpret_cast<T*>(surface->GetBuffer()) + surface->GetYTable()[y];
}

} // namespace

// ---------------------------------------------------------------------------
// Nearest-pixel scaling

template <class T>
void CScaleStrip<T>::DoStrip(T* destination, const T* source, uint32_t count, uint32_t step) {
    // fx is a 16.16 fixed-point source column. With step 0x8000 (half a source pixel per
    // destination pixel), four destination pixels read source columns 0, 0, 1 and 1.
    uint32_t fx = 0;
    for (uint32_t k = 0; k < count; ++k, fx += step)
        destination[k] = source[fx >> 16];
}

void CScaleStrip8To16::DoStrip(unsigned short* destination, const unsigned char* source, uint32_t count,
                               uint32_t step) {
    uint32_t fx = 0;
    for (uint32_t k = 0; k < count; ++k, fx += step)
        destination[k] = (unsigned short)CBlitType::p16BitGamePaletteLookup[source[fx >> 16]];
}

void CScaleStrip24To32::DoStrip(Pixel32* destination, const Pixel24* source, uint32_t count, uint32_t step) {
    uint32_t fx = 0;
    for (uint32_t k = 0; k < count; ++k, fx += step) {
        const Pixel24& p = source[fx >> 16];
        // Only the three colour members are written; the destination pixel's fourth member keeps
        // what it held.
        destination[k].blue = p.blue;
        destination[k].green = p.green;
        destination[k].red = p.red;
    }
}

template <class D, class S, class Strip>
void CScaleUncompressedToUncompressedInternal<D, S, Strip>::Blit(const CFrameInterface* source, const CRect* sourceRect,
                                                                 CFrameInterface* destination, const CRect* destRect,
                                                                 const CBlitType*) {
    // The source rectangle is not clipped for scaling types, so it is checked here.
    if (!HasPixels(source) || !HasPixels(destination) ||
        !RectInside(sourceRect, source->GetWidth(), source->GetHeight()) ||
        !RectInside(destRect, destination->GetWidth(), destination->GetHeight()))
        return;
    const uint32_t dw = uint32_t(destRect->Width()), dh = uint32_t(destRect->Height());
    const uint32_t sw = uint32_t(sourceRect->Width()), sh = uint32_t(sourceRect->Height());
    // RectInside has already ruled out an empty rectangle, so neither division is by zero. A
    // 100-pixel source row stretched to 200 gives stepX = (100 << 16) / 200 = 0x8000.
    const uint32_t stepX = (sw << 16) / dw;
    const uint32_t stepY = (sh << 16) / dh;
    uint32_t fy = 0;
    for (uint32_t j = 0; j < dh; ++j, fy += stepY) {
        // fy >> 16 stays below sh, because the last row reads (dh - 1) * stepY >> 16, which is
        // under (sh << 16) >> 16; so the source row never leaves the rectangle.
        const S* sourceRow = PixelRow<const S>(source, uint32_t(sourceRect->top) + (fy >> 16)) + sourceRect->left;
        D* destRow = PixelRow<D>(destination, uint32_t(destRect->top) + j) + destRect->left;
        Strip::DoStrip(destRow, sourceRow, dw, stepX);
    }
}

template <class S, class D, class O, class A>
void CScaleUncompressedToUncompressed<S, D, O, A>::Blit(const CFrameInterface* source, const CRect* sourceRect,
                                                        CFrameInterface* destination, const CRect* destRect,
                                                        const CBlitType* blitType) {
    // Exactly 1.0 runs strip O directly. Any other opacity first points the shared
    // pCurAlphaMullTable at the entry for GetOpacity255, then runs strip A. Each instantiation
    // below passes one strip as both O and A, so for them the two paths differ only in that
    // assignment.
    if (blitType->GetOpacity() == 1.0f) {
        CScaleUncompressedToUncompressedInternal<D, S, O>::Blit(source, sourceRect, destination, destRect, blitType);
        return;
    }
    CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[blitType->GetOpacity255()];
    CScaleUncompressedToUncompressedInternal<D, S, A>::Blit(source, sourceRect, destination, destRect, blitType);
}

// Explicit instantiations emit these strips and blitters here, so other files can name them
// without their definitions.
template class CScaleStrip<unsigned char>;
template class CScaleStrip<unsigned short>;
template class CScaleStrip<Pixel24>;
template class CScaleUncompressedToUncompressed<unsigned char, unsigned char, CScaleStrip<unsigned char>,
                                                CScaleStrip<unsigned char>>;
template class CScaleUncompressedToUncompressed<unsigned char, unsigned short, CScaleStrip8To16, CScaleStrip8To16>;
template class CScaleUncompressedToUncompressed<unsigned short, unsigned short, CScaleStrip<unsigned short>,
                                                CScaleStrip<unsigned short>>;
template class CScaleUncompressedToUncompressed<Pixel24, Pixel24, CScaleStrip<Pixel24>, CScaleStrip<Pixel24>>;
template class CScaleUncompressedToUncompressed<Pixel24, Pixel32, CScaleStrip24To32, CScaleStrip24To32>;

// ---------------------------------------------------------------------------
// Filtered scaling

float Mitchell_filter(float x) {
    // A Mitchell-Netravali cubic with B = C = 1/3, scaled by 1/6, and zero from |x| = 2 on. At
    // offsets 0 and ±1 it gives about 0.889 and 0.056 each, so those three taps sum to 1.
    const float t = std::fabs(x);
    const float tt = t * t;
    if (t < 1.0f)
        return (7.0f * tt * t + -12.0f * tt + 5.3333335f) * 0.16666667f;
    if (t < 2.0f)
        return (-2.3333333f * tt * t + 12.0f * tt + -20.0f * t + 10.666667f) * 0.16666667f;
    return 0.0f;
}

// These tables are indexed by an overshoot index i that stands for the channel value i - 128, so
// filter ringing below 0 or above 255 still has an entry. The constructor fills them, and Instance
// runs it before any Zoom reads them.
uint32_t CFilterScaleInternal::RoundingTable8To5Bit[512];
namespace {
// The channel value, as a float, that an overshoot index stands for once packed
// to 5:6:5 and expanded again.
float s_Level5[512];
float s_Level6[512];
float s_Float5[32];                                     // pTable5BitTo8Bit as floats
float s_Float6[64];                                     // pTable6BitTo8Bit as floats
} // namespace
uint32_t CFilterScaleInternal::RoundingTable8To5BitShift11[512];
uint32_t CFilterScaleInternal::RoundingTable8To6BitShift5[512];

CFilterScaleInternal::CFilterScaleInternal()
    : m_pXContrib(nullptr), m_pYContrib(nullptr), m_XScale(0.0f), m_XDestSize(0), m_XSourceSize(0),
      m_YScale(0.0f), m_YDestSize(0), m_YSourceSize(0), m_pSourceRow(nullptr), m_SourceRowRoom(0),
      m_pPlanes(nullptr), m_PlanesRoom(0), m_pSums(nullptr), m_SumsRoom(0), m_pRows(nullptr), m_RowsRoom(0),
      m_pXTapIndices(nullptr), m_pXTapWeights(nullptr), m_XTapCount(0) {
    // 0.121568635 is 31/255 and 0.24705884 is 63/255; adding 0.5 before truncation rounds, then
    // the result is clamped. Index 383 (value 255) gives 31.5, clamped to 31; index 100 (value
    // -28) goes negative and becomes 0.
    for (int i = 0; i < 512; ++i) {
        const float v = float(i - 128);
        float five = v * 0.121568635f + 0.5f;
        five = five < 0.0f ? 0.0f : (five > 31.0f ? 31.0f : five);
        float six = v * 0.24705884f + 0.5f;
        six = six < 0.0f ? 0.0f : (six > 63.0f ? 63.0f : six);
        RoundingTable8To5Bit[i] = uint32_t(five);
        RoundingTable8To5BitShift11[i] = uint32_t(five) << 11;
        RoundingTable8To6BitShift5[i] = uint32_t(six) << 5;
        // The levels run the rounded field back through the 8-bit expansion tables, so each entry
        // is the value the packed 5:6:5 pixel shows when read again.
        s_Level5[i] = float(pTable5BitTo8Bit[uint32_t(five)]);
        s_Level6[i] = float(pTable6BitTo8Bit[uint32_t(six)]);
    }
    // One loop fills both: the 32 entries of the 5-bit table and all 64 of the 6-bit one.
    for (uint32_t i = 0; i < 64; ++i) {
        if (i < 32)
            s_Float5[i] = float(pTable5BitTo8Bit[i]);
        s_Float6[i] = float(pTable6BitTo8Bit[i]);
    }
}

CFilterScaleInternal::~CFilterScaleInternal() {
    // This object owns every list and buffer, and frees each of them once, here.
    FreeXContribList();
    FreeYContribList();
    free(m_pSourceRow);
    free(m_pPlanes);
    free(m_pSums);
    free(m_pRows);
}

CFilterScaleInternal& CFilterScaleInternal::Instance() {
    // A function-local static built on first use: one instance serves every filtered blit, so its
    // weight lists, scratch buffers and intermediate frame carry over between calls.
    static CFilterScaleInternal s_Zoom;
    return s_Zoom;
}

// count must be the number of entries the list was built with, since each entry owns its own
// contributor array; a null list is left alone.
void CFilterScaleInternal::FreeContribList(CContributorList*& list, uint32_t count) {
    if (!list)
        return;
    for (uint32_t i = 0; i < count; ++i)
        free(list[i].m_pContributors);
    free(list);
    list = nullptr;
}

void CFilterScaleInternal::FreeXContribList() {
    // The list is freed with m_XDestSize before that size is zeroed below. The zeroed sizes and
    // scale make the next Zoom's comparison fail, so the list is built again.
    FreeContribList(m_pXContrib, m_XDestSize);
    free(m_pXTapIndices);
    free(m_pXTapWeights);
    m_pXTapIndices = nullptr;
    m_pXTapWeights = nullptr;
    m_XTapCount = 0;
    m_XDestSize = m_XSourceSize = 0;
    m_XScale = 0.0f;
}

void CFilterScaleInternal::FreeYContribList() {
    FreeContribList(m_pYContrib, m_YDestSize);
    m_YDestSize = m_YSourceSize = 0;
    m_YScale = 0.0f;
}

CFilterScaleInternal::CContributorList* CFilterScaleInternal::BuildContribList(uint32_t sourceSize, uint32_t destSize,
                                                                              float scale) {
    // calloc takes at least one entry, so even a zero destSize gives a non-null list, and every
    // entry starts with a null contributor pointer.
    CContributorList* list = static_cast<CContributorList*>(calloc(destSize ? destSize : 1, sizeof(CContributorList)));
    const bool shrinking = scale < 1.0f;
    // width is the filter's half-width in source pixels, and room bounds how many whole pixels
    // fall within center ± width. Enlarging keeps a reach of 2 and 5 taps; halving (scale 0.5)
    // stretches the reach to 4 and room to 9.
    const float width = shrinking ? 2.0f / scale : 2.0f;
    const uint32_t room = shrinking ? uint32_t(2.0f * width + 1.0f) : 5;
    for (uint32_t i = 0; i < destSize; ++i) {
        // Destination pixel i is centred on source position i / scale, with no half-pixel shift.
        // At scale 2, pixel 3 centres on 1.5 and takes source pixels 0 to 3.
        const float center = float(i) / scale;
        const int32_t left = int32_t(std::ceil(center - width));
        const int32_t right = int32_t(std::floor(center + width));
        CContributorList& entry = list[i];
        entry.m_pContributors = static_cast<CContributor*>(malloc(sizeof(CContributor) * (room ? room : 1)));
        entry.m_Count = 0;
        for (int32_t j = left; j <= right && entry.m_Count < room; ++j) {
            // When shrinking, the kernel is stretched by 1/scale and its weights are multiplied by
            // scale, so the wider window adds up to about the same total.
            const float weight = shrinking ? Mitchell_filter((center - float(j)) * scale) * scale
                                           : Mitchell_filter(center - float(j));
            // Taps past either edge are mirrored without repeating the edge pixel: with sourceSize
            // 10, j = -1 reads 1, j = 10 reads 9 and j = 11 reads 8.
            int32_t n = j < 0 ? -j : (j >= int32_t(sourceSize) ? 2 * int32_t(sourceSize) - j - 1 : j);
            // A source narrower than the filter mirrors past its far edge too; keep those inside it.
            n = n < 0 ? 0 : (n >= int32_t(sourceSize) ? int32_t(sourceSize) - 1 : n);
            entry.m_pContributors[entry.m_Count].m_Index = uint32_t(n);
            entry.m_pContributors[entry.m_Count].m_Weight = weight;
            ++entry.m_Count;
        }
    }
    return list;
}

void CFilterScaleInternal::SetUpXContribList(uint32_t sourceSize, uint32_t destSize, float scale) {
    FreeXContribList();
    m_pXContrib = BuildContribList(sourceSize, destSize, scale);
    // The same lists at one length, short ones ending in taps of weight +0.0f:
    // adding +0.0f to a finite sum leaves it as it was (a -0.0f becomes +0.0f,
    // which rounds the same), so every column still sums to the same value.
    uint32_t taps = 1;
    // taps is the longest list, and at least 1, so every destination column gets the same number
    // of slots in the flat arrays.
    for (uint32_t i = 0; i < destSize; ++i)
        taps = m_pXContrib[i].m_Count > taps ? m_pXContrib[i].m_Count : taps;
    const size_t total = size_t(taps) * (destSize ? destSize : 1);
    m_pXTapIndices = static_cast<uint32_t*>(malloc(sizeof(uint32_t) * total));
    // Each weight is stored four times, one per lane, so a tap's weight loads as one CFloat4 that
    // multiplies a pixel's red, green, blue, 0 vector. The byte count is a multiple of 16, as
    // aligned_alloc requires.
    m_pXTapWeights = static_cast<float*>(aligned_alloc(16, sizeof(float) * 4 * total));
    for (uint32_t i = 0; i < destSize; ++i) {
        const CContributorList& entry = m_pXContrib[i];
        for (uint32_t c = 0; c < taps; ++c) {
            const size_t at = size_t(i) * taps + c;
            const bool real = c < entry.m_Count;
            // A padding slot points at source column 0 with weight 0, so it reads a real pixel
            // that adds nothing.
            m_pXTapIndices[at] = real ? entry.m_pContributors[c].m_Index : 0;
            for (uint32_t lane = 0; lane < 4; ++lane)
                m_pXTapWeights[at * 4 + lane] = real ? entry.m_pContributors[c].m_Weight : 0.0f;
        }
    }
    // Stored only after the arrays are filled; FilterRow walks m_XTapCount slots for each column.
    m_XTapCount = taps;
    m_XScale = scale;
    m_XDestSize = destSize;
    m_XSourceSize = sourceSize;
}

void CFilterScaleInternal::SetUpYContribList(uint32_t sourceSize, uint32_t destSize, float scale) {
    FreeYContribList();
    m_pYContrib = BuildContribList(sourceSize, destSize, scale);
    m_YScale = scale;
    m_YDestSize = destSize;
    m_YSourceSize = sourceSize;
}

namespace {

// GCC vector extensions: four lanes that add, multiply and compare element by element.
typedef float CFloat4 __attribute__((vector_size(16)));
typedef int32_t CInt4 __attribute__((vector_size(16)));

// Four sums, each rounded into the overshoot tables' index: 0 for anything at or
// below -128.5 (and NaN), 511 from 382.5 up.
inline CInt4 OvershootIndex4(CFloat4 sum) {
    // The 0.5 makes the truncation below round to nearest, and the 128 shifts the value into the
    // tables' index. A sum of 255 becomes 383.5 and index 383; a sum of -3 becomes 125.5 and index
    // 125.
    const CFloat4 v = sum + 0.5f + 128.0f;
    const CFloat4 zero = { 0.0f, 0.0f, 0.0f, 0.0f }, top = { 511.0f, 511.0f, 511.0f, 511.0f };
    const CFloat4 positive = v > zero ? v : zero;               // NaN fails the test too
    return __builtin_convertvector(positive < top ? positive : top, CInt4);
}

inline unsigned short Pack(uint32_t red, uint32_t green, uint32_t blue) {
    // The three fields never overlap, so adding them equals OR-ing them. Indices 383, 383 and 383
    // (value 255 each) give (31 << 11) + (63 << 5) + 31 = 0xFFFF.
    return (unsigned short)(CFilterScaleInternal::RoundingTable8To5BitShift11[red] +
                            CFilterScaleInternal::RoundingTable8To6BitShift5[green] +
                            CFilterScaleInternal::RoundingTable8To5Bit[blue]);
}

// memcpy reads four floats from any address, with no alignment or aliasing requirement; Store4
// does the same for writing.
inline CFloat4 Load4(const float* at) {
    CFloat4 v;
    memcpy(&v, at, sizeof(v));
    return v;
}

inline void Store4(float* at, CFloat4 v) {
    memcpy(at, &v, sizeof(v));
}

} // namespace

namespace {

// One row of the horizontal pass through a fixed number of taps per column, so
// the tap loop unrolls and its exit is never mispredicted.
template <uint32_t kTaps>
void FilterRow(const uint32_t* indices, const CFloat4* weights, uint32_t count, const CFloat4* line, uint32_t dw,
               unsigned short* out, float* red, float* green, float* blue) {
    // kTaps 0 means the count is read at run time. Either way, each column's taps lie
    // consecutively, n to a column, as SetUpXContribList laid them out.
    const uint32_t n = kTaps ? kTaps : count;
    for (uint32_t x = 0; x < dw; ++x, indices += n, weights += n) {
        CFloat4 sum = { 0.0f, 0.0f, 0.0f, 0.0f };
        // line holds each source pixel as red, green, blue, 0, and each weight is four equal
        // lanes. One multiply-add therefore runs the three channels side by side, in tap order.
        for (uint32_t c = 0; c < n; ++c)
            sum += weights[c] * line[indices[c]];
        const CInt4 at = OvershootIndex4(sum);
        // The same rounded indices give both the packed intermediate pixel and the plane values,
        // so the vertical pass reads exactly what that pixel holds once expanded; lane 3 goes
        // unused.
        out[x] = Pack(uint32_t(at[0]), uint32_t(at[1]), uint32_t(at[2]));
        red[x] = s_Level5[at[0]];
        green[x] = s_Level6[at[1]];
        blue[x] = s_Level5[at[2]];
    }
}

void FilterRowAnyTaps(const uint32_t* indices, const CFloat4* weights, uint32_t count, const CFloat4* line,
                      uint32_t dw, unsigned short* out, float* red, float* green, float* blue) {
    // Any scale of 1 or more gives 5 taps, since column 0's window from -2 to 2 already fills
    // room; halving gives 9. Counts without a case take the loop that reads count at run time.
    switch (count) {
    case 4:  FilterRow<4>(indices, weights, count, line, dw, out, red, green, blue); break;
    case 5:  FilterRow<5>(indices, weights, count, line, dw, out, red, green, blue); break;
    case 8:  FilterRow<8>(indices, weights, count, line, dw, out, red, green, blue); break;
    case 9:  FilterRow<9>(indices, weights, count, line, dw, out, red, green, blue); break;
    default: FilterRow<0>(indices, weights, count, line, dw, out, red, green, blue); break;
    }
}

} // namespace

void* CFilterScaleInternal::Reserve(void*& buffer, size_t& room, size_t bytes) {
    // Grows only: a buffer already large enough is returned as it is, contents included. A bigger
    // request frees the old buffer, so its contents are lost.
    if (bytes <= room && buffer)
        return buffer;
    free(buffer);
    // Rounded up to a multiple of 16, as aligned_alloc requires: a request of 100 bytes reserves
    // 112, and one of 0 bytes reserves 16.
    room = (bytes + 15) & ~size_t(15);
    buffer = aligned_alloc(16, room ? room : 16);
    return buffer;
}

void CFilterScaleInternal::Zoom(CFrameInterface* destination, const CFrameInterface* source) {
    // Zoom needs 16-bit frames on both sides, with pixels and nonzero sizes; anything else returns
    // without drawing.
    const uint32_t dw = destination->GetWidth(), dh = destination->GetHeight();
    const uint32_t sw = source->GetWidth(), sh = source->GetHeight();
    if (!dw || !dh || !sw || !sh || !HasPixels(destination) || !HasPixels(source) ||
        destination->GetBitDepth() != 16 || source->GetBitDepth() != 16)
        return;
    // This object is also the intermediate frame, dw wide and sh high. It is re-initialized only
    // when its size or depth differs or it has no buffer, so zooms of the same size reuse it.
    if (GetWidth() != dw || GetHeight() != sh || GetBitDepth() != 16 || !GetBuffer())
        Initialize(dw, sh, 16);
    const float scaleX = float(dw) / float(sw);
    const float scaleY = float(dh) / float(sh);
    // The weight lists are rebuilt only when the scale or either size differs from the cached one;
    // the float scales are compared exactly.
    if (!m_pXContrib || scaleX != m_XScale || dw != m_XDestSize || sw != m_XSourceSize)
        SetUpXContribList(sw, dw, scaleX);
    if (!m_pYContrib || scaleY != m_YScale || dh != m_YDestSize || sh != m_YSourceSize)
        SetUpYContribList(sh, dh, scaleY);

    // Every sum below is a per-channel sum of weight * value in contributor
    // order from 0.0f, as one pixel at a time would add it: the vectors only run
    // channels or neighbouring pixels side by side, never reorder a sum.
    const size_t stride = (size_t(dw) + 7) & ~size_t(7);
    // stride rounds dw up to a multiple of 8, so the columns pass's eight-wide steps never run
    // past a row: dw 13 gives a stride of 16. One reserve holds the red, green and blue planes,
    // each stride * sh floats.
    const size_t planeSize = stride * sh;
    float* planes = static_cast<float*>(Reserve(m_pPlanes, m_PlanesRoom, sizeof(float) * planeSize * 3));
    // The rows pass must run first, because it fills the planes that the columns pass reads.
    ZoomRows(source, dw, stride, planes, planes + planeSize, planes + 2 * planeSize);
    ZoomColumns(destination, stride, planes, planes + planeSize, planes + 2 * planeSize);
}

// Horizontal pass, row by row into the intermediate image (this frame) and the
// three planes at stride floats a row; the planes' padding columns are zeroed.
void CFilterScaleInternal::ZoomRows(const CFrameInterface* source, uint32_t dw, size_t stride, float* planeRed,
                                    float* planeGreen, float* planeBlue) {
    const uint32_t sw = source->GetWidth(), sh = source->GetHeight();
    const unsigned short* sourceBits = reinterpret_cast<const unsigned short*>(source->GetBuffer());
    const uint32_t* sourceTable = source->GetYTable();
    unsigned short* middleBits = reinterpret_cast<unsigned short*>(GetBuffer());
    const uint32_t* middleTable = GetYTable();
    // One CFloat4 per source pixel, holding the current row's expanded red, green and blue with a
    // zero fourth lane.
    CFloat4* line = static_cast<CFloat4*>(Reserve(m_pSourceRow, m_SourceRowRoom, sizeof(CFloat4) * sw));

    // The intermediate 5:6:5 pixels are also kept expanded, as the vertical pass reads them.
    for (uint32_t y = 0; y < sh; ++y) {
        const unsigned short* row = sourceBits + sourceTable[y];
        for (uint32_t x = 0; x < sw; ++x) {
            const unsigned short p = row[x];
            // Red is the top 5 bits, green the middle 6 and blue the low 5; each is expanded
            // through the float copies of the 8-bit tables.
            line[x] = CFloat4{ s_Float5[p >> 11], s_Float6[(p >> 5) & 63], s_Float5[p & 31], 0.0f };
        }
        float* red = planeRed + y * stride;
        float* green = planeGreen + y * stride;
        float* blue = planeBlue + y * stride;
        FilterRowAnyTaps(m_pXTapIndices, reinterpret_cast<const CFloat4*>(m_pXTapWeights), m_XTapCount, line, dw, middleBits + middleTable[y], red, green, blue);
        // Zeroing the padding makes the columns pass sum zeros there; those sums lie past dw and
        // are never packed.
        for (size_t x = dw; x < stride; ++x)
            red[x] = green[x] = blue[x] = 0.0f;
    }
}

// Vertical pass from the planes into the destination, every row of it.
void CFilterScaleInternal::ZoomColumns(CFrameInterface* destination, size_t stride, const float* planeRed,
                                       const float* planeGreen, const float* planeBlue) {
    // These are the width and height that Zoom checked and built the Y list for, so m_pYContrib
    // has an entry for every row y.
    const uint32_t dw = destination->GetWidth(), dh = destination->GetHeight();
    unsigned short* destBits = reinterpret_cast<unsigned short*>(destination->GetBuffer());
    const uint32_t* destTable = destination->GetYTable();
    // Eight destination pixels of a row at a time, each summing
    // its column's contributors in list order.
    float* sums = static_cast<float*>(Reserve(m_pSums, m_SumsRoom, sizeof(float) * stride * 3));
    float* sumRed = sums;
    float* sumGreen = sums + stride;
    float* sumBlue = sums + 2 * stride;
    for (uint32_t y = 0; y < dh; ++y) {
        const CContributorList& entry = m_pYContrib[y];
        const uint32_t count = entry.m_Count;
        // For each row, the contributors' source row indices become float offsets into a plane;
        // each index is below sh because of the clamp in BuildContribList.
        size_t* offsets = static_cast<size_t*>(Reserve(m_pRows, m_RowsRoom, sizeof(size_t) * (count ? count : 1)));
        for (uint32_t c = 0; c < count; ++c)
            offsets[c] = size_t(entry.m_pContributors[c].m_Index) * stride;
        // stride is a multiple of 8, so x + 8 never passes it. Each channel sums eight columns as
        // two four-lane vectors, in contributor order.
        for (size_t x = 0; x < stride; x += 8) {
            CFloat4 r0 = { 0.0f, 0.0f, 0.0f, 0.0f }, g0 = r0, b0 = r0, r1 = r0, g1 = r0, b1 = r0;
            for (uint32_t c = 0; c < count; ++c) {
                const float weight = entry.m_pContributors[c].m_Weight;
                const size_t at = offsets[c] + x;
                r0 += weight * Load4(planeRed + at);
                g0 += weight * Load4(planeGreen + at);
                b0 += weight * Load4(planeBlue + at);
                r1 += weight * Load4(planeRed + at + 4);
                g1 += weight * Load4(planeGreen + at + 4);
                b1 += weight * Load4(planeBlue + at + 4);
            }
            Store4(sumRed + x, r0);
            Store4(sumGreen + x, g0);
            Store4(sumBlue + x, b0);
            Store4(sumRed + x + 4, r1);
            Store4(sumGreen + x + 4, g1);
            Store4(sumBlue + x + 4, b1);
        }
        unsigned short* out = destBits + destTable[y];
        // Four sums are packed at a time, but only n of them are written. For dw 13, the step at x
        // 12 writes one pixel, and its read of sums 12 to 15 stays inside a stride of 16.
        for (uint32_t x = 0; x < dw; x += 4) {
            const CInt4 red = OvershootIndex4(Load4(sumRed + x));
            const CInt4 green = OvershootIndex4(Load4(sumGreen + x));
            const CInt4 blue = OvershootIndex4(Load4(sumBlue + x));
            const uint32_t n = dw - x < 4 ? dw - x : 4;
            for (uint32_t i = 0; i < n; ++i)
                out[x + i] = Pack(uint32_t(red[i]), uint32_t(green[i]), uint32_t(blue[i]));
        }
    }
}

template <class D, class S, class Strip>
void CFilterScaleUncompressedToUncompressedInternal<D, S, Strip>::Blit(const CFrameInterface* source, const CRect*,
                                                                       CFrameInterface* destination,
                                                                       const CRect* destRect, const unsigned char*) {
    // Only the destination rectangle gates the call. Zoom then scales the whole source onto the
    // whole destination frame, and the source rectangle goes unused.
    if (!RectInside(destRect, destination->GetWidth(), destination->GetHeight()))
        return;
    CFilterScaleInternal::Instance().Zoom(destination, source);
}

template class CFilterScaleUncompressedToUncompressedInternal<unsigned short, unsigned short,
                                                              CScaleStrip<unsigned short>>;

namespace {

// The zoomed 5:6:5 picture dithered onto the game palette; without a game
// palette the picture stays 16-bit and nothing is drawn.
void DitherZoomedTo8Bit(CFrame* frame) {
    CFilterChangeBitDepth change(true, 8);
    change.ProcessFrame(frame, nullptr);
}

// The default hook; SetFilterScaleChangeTo8Bit replaces it, and a null hook makes every 8-bit
// filtered blit return without drawing.
CFilterScaleChangeTo8BitFunction s_ChangeTo8Bit = &DitherZoomedTo8Bit;

// Every filtered blit: the source rectangle to 5:6:5, zoomed to the destination
// rectangle's size, back to the destination's depth at its upper-left corner.
void FilterScaleBlit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                     const CRect* destRect, bool to8Bit) {
    // Both rectangles must lie inside their frames and be non-empty, so the sizes taken below are
    // all positive.
    if (!HasPixels(source) || !RectInside(sourceRect, source->GetWidth(), source->GetHeight()) ||
        !RectInside(destRect, destination->GetWidth(), destination->GetHeight()))
        return;
    if (to8Bit && !s_ChangeTo8Bit)
        return;
    const uint32_t sw = uint32_t(sourceRect->Width()), sh = uint32_t(sourceRect->Height());
    const uint32_t dw = uint32_t(destRect->Width()), dh = uint32_t(destRect->Height());
    // Both work frames stay between blits: a fresh picture of any size is a fresh
    // page-mapped block, and mapping it costs more than the zoom.
    static CFrame s_Sixteen, s_Zoomed;
    CFrame& sixteen = s_Sixteen;
    sixteen.Initialize(sw, sh, 16);
    const CRect wholeSource(0, 0, int32_t(sw), int32_t(sh));
    // BlitNormal's function from the source's depth onto 16 bits copies the source rectangle to
    // the corner of sixteen; with no such function, nothing is drawn.
    const CBlitFunction toSixteen = BlitNormal.GetBlitFunction(source, &sixteen);
    if (!toSixteen)
        return;
    toSixteen(source, sourceRect, &sixteen, &wholeSource, &BlitNormal);

    CFrame& zoomed = s_Zoomed;
    zoomed.Initialize(dw, dh, 16);
    const CRect wholeDest(0, 0, int32_t(dw), int32_t(dh));
    // Zoom scales all of sixteen onto all of zoomed; the null fills the unused last parameter.
    CFilterScaleUncompressedToUncompressedInternal<unsigned short, unsigned short, CScaleStrip<unsigned short>>::Blit(
        &sixteen, &wholeSource, &zoomed, &wholeDest, nullptr);
    if (to8Bit) {
        // The hook must leave zoomed at 8 bits; otherwise the blit stops without drawing anything.
        s_ChangeTo8Bit(&zoomed);
        if (zoomed.GetBitDepth() != 8)
            return;
    }
    const CBlitFunction draw = BlitNormal.GetBlitFunction(&zoomed, destination);
    if (!draw)
        return;
    // at has the same corners as destRect, since dw and dh were taken from it.
    const CRect at(destRect->left, destRect->top, destRect->left + int32_t(dw), destRect->top + int32_t(dh));
    draw(&zoomed, &wholeDest, destination, &at, &BlitNormal);
}

} // namespace

// Takes effect on the next 8-bit filtered blit. The previous hook is not returned, so read it
// first with GetFilterScaleChangeTo8Bit in order to restore it later.
void SetFilterScaleChangeTo8Bit(CFilterScaleChangeTo8BitFunction change) {
    s_ChangeTo8Bit = change;
}

CFilterScaleChangeTo8BitFunction GetFilterScaleChangeTo8Bit() {
    return s_ChangeTo8Bit;
}

// Only the 8-bit form passes true, which adds the palette step. The 24-bit and 32-bit forms also
// pass through the 16-bit 5:6:5 picture, so their results keep only 5:6:5 precision.
void CFilterScaleUncompressed8BitToUncompressed8Bit::Blit(const CFrameInterface* source, const CRect* sourceRect,
                                                          CFrameInterface* destination, const CRect* destRect,
                                                          const CBlitType*) {
    FilterScaleBlit(source, sourceRect, destination, destRect, true);
}

void CFilterScaleUncompressed16BitToUncompressed16Bit::Blit(const CFrameInterface* source, const CRect* sourceRect,
                                                            CFrameInterface* destination, const CRect* destRect,
                                                            const CBlitType*) {
    FilterScaleBlit(source, sourceRect, destination, destRect, false);
}

void CFilterScaleUncompressed24BitToUncompressed24Bit::Blit(const CFrameInterface* source, const CRect* sourceRect,
                                                            CFrameInterface* destination, const CRect* destRect,
                                                            const CBlitType*) {
    FilterScaleBlit(source, sourceRect, destination, destRect, false);
}

void CFilterScaleUncompressed32BitToUncompressed24Bit::Blit(const CFrameInterface* source, const CRect* sourceRect,
                                                            CFrameInterface* destination, const CRect* destRect,
                                                            const CBlitType*) {
    FilterScaleBlit(source, sourceRect, destination, destRect, false);
}

// ---------------------------------------------------------------------------
// Tiling of any size

void WrapAnyToAny(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                  const CRect* destRect, const CBlitType* blitType) {
    // The tile is the source's clipping rectangle moved back by the frame's upper-left offset;
    // each copy is drawn tw by th pixels.
    CRect tile;
    source->GetClippingRect(&tile);
    tile.OffsetRect(-source->GetUpperLeftOffsetX(), -source->GetUpperLeftOffsetY());
    const int32_t tw = tile.Width(), th = tile.Height();
    const int32_t dw = destRect->Width(), dh = destRect->Height();
    if (tw <= 0 || th <= 0 || dw <= 0 || dh <= 0)
        return;
    const CBlitFunction draw = BlitNormal.GetBlitFunction(source, destination);
    if (!draw)
        return;
    // Whole tiles left of or above the rectangle would be clipped away anyway.
    int32_t startX = -sourceRect->left, startY = -sourceRect->top;
    // Tile 0 sits at -sourceRect.left, so destination column destRect.left lines up with offset
    // sourceRect.left into the tile. A negative start advances by whole tiles: with tw 64 and
    // sourceRect.left 150, the start becomes -150 + 128 = -22.
    if (startX < 0)
        startX += ((-startX) / tw) * tw;
    if (startY < 0)
        startY += ((-startY) / th) * th;
    // BlitNormal is shared, so the caller's opacity is lent to it for the loop and its own is
    // restored afterwards; every tile is drawn through it.
    const float previous = BlitNormal.GetOpacity();
    BlitNormal.SetOpacity(blitType->GetOpacity());
    for (int32_t y = startY; y < dh; y += th) {
        for (int32_t x = startX; x < dw; x += tw) {
            CRect from(tile);
            CRect to(destRect->left + x, destRect->top + y, destRect->left + x + tw, destRect->top + y + th);
            // ClipRects cuts from and to against destRect; a tile it rejects is skipped.
            if (CFrameInterface::ClipRects(destRect, &from, &to))
                draw(source, &from, destination, &to, &BlitNormal);
        }
    }
    BlitNormal.SetOpacity(previous);
}

// ---------------------------------------------------------------------------
// Power-of-two tiling

template <class T>
void CBlitWrapXStripPowerOfTwoSameSourceDest<T>::DoStrip(T* destination, const T* source, uint32_t count, uint32_t x,
                                                         uint32_t mask) {
    // Copies up to the tile's right edge, then wraps to column 0. With mask 63, x 60 and count 10,
    // four pixels come from columns 60 to 63 and six from 0 to 5.
    while (count) {
        const uint32_t sx = x & mask;
        uint32_t n = mask + 1 - sx;
        if (n > count)
            n = count;
        memcpy(destination, source + sx, n * sizeof(T));
        destination += n;
        x += n;
        count -= n;
    }
}

void CBlitWrapXStripPowerOfTwo24To32::DoStrip(Pixel32* destination, const Pixel24* source, uint32_t count, uint32_t x,
                                              uint32_t mask) {
    for (uint32_t k = 0; k < count; ++k) {
        const Pixel24& p = source[(x + k) & mask];
        // The fourth member is set to 255; unlike CScaleStrip24To32, this strip writes all four
        // members.
        destination[k] = Pixel32{ p.blue, p.green, p.red, 255 };
    }
}

template <class T>
void CWrapYCopyStrip<T>::DoStrip(T* destination, const T* source, uint32_t count) {
    // A straight copy; the caller picks the wrapped row and keeps the columns inside the source.
    memcpy(destination, source, count * sizeof(T));
}

void CWrapYCopyStrip24To32::DoStrip(Pixel32* destination, const Pixel24* source, uint32_t count) {
    for (uint32_t k = 0; k < count; ++k)
        destination[k] = Pixel32{ source[k].blue, source[k].green, source[k].red, 255 };
}

template <class S, class D, class Strip>
void CWrapUncompressedToUncompressed<S, D, Strip>::Blit(const CFrameInterface* source, const CRect* sourceRect,
                                                        CFrameInterface* destination, const CRect* destRect,
                                                        const CBlitType*) {
    if (!HasPixels(source) || !HasPixels(destination) || destRect->Width() <= 0 || destRect->Height() <= 0)
        return;
    // With shift 6 the mask is 63. Coordinates are cast to unsigned before masking, so a negative
    // one wraps as well: -1 becomes 63.
    const uint32_t maskX = (1u << source->GetShiftX()) - 1, maskY = (1u << source->GetShiftY()) - 1;
    const uint32_t dw = uint32_t(destRect->Width()), dh = uint32_t(destRect->Height());
    for (uint32_t j = 0; j < dh; ++j) {
        const S* row = PixelRow<const S>(source, (uint32_t(sourceRect->top) + j) & maskY);
        Strip::DoStrip(PixelRow<D>(destination, uint32_t(destRect->top) + j) + destRect->left, row, dw,
                       uint32_t(sourceRect->left), maskX);
    }
}

template <class S, class D, class Strip>
void CWrapXUncompressedToUncompressed<S, D, Strip>::Blit(const CFrameInterface* source, const CRect* sourceRect,
                                                         CFrameInterface* destination, const CRect* destRect,
                                                         const CBlitType*) {
    if (!HasPixels(source) || !HasPixels(destination) || destRect->Width() <= 0 || destRect->Height() <= 0)
        return;
    const uint32_t maskX = (1u << source->GetShiftX()) - 1;
    const int32_t height = int32_t(source->GetHeight());
    const uint32_t dw = uint32_t(destRect->Width());
    for (int32_t j = 0; j < destRect->Height(); ++j) {
        // Rows are not wrapped: those outside the source are left undrawn.
        const int32_t sy = sourceRect->top + j;
        if (sy < 0 || sy >= height)
            continue;
        Strip::DoStrip(PixelRow<D>(destination, uint32_t(destRect->top + j)) + destRect->left,
                       PixelRow<const S>(source, uint32_t(sy)), dw, uint32_t(sourceRect->left), maskX);
    }
}

template <class S, class D, class Strip>
void CBlitUncompressedWrapYTemplatePowerOfTwo<S, D, Strip>::Blit(const CFrameInterface* source, const CRect* sourceRect,
                                                                 CFrameInterface* destination, const CRect* destRect,
                                                                 const CBlitType*) {
    if (!HasPixels(source) || !HasPixels(destination) || destRect->Width() <= 0 || destRect->Height() <= 0)
        return;
    // Columns are not wrapped: only those inside the source are drawn.
    int32_t first = 0, last = destRect->Width();
    // Example: with source width 100, sourceRect.left -10 and destination width 50, first is 10
    // and last stays 50, so destination columns 10 to 49 show source columns 0 to 39.
    if (sourceRect->left < 0)
        first = -sourceRect->left;
    if (sourceRect->left + last > int32_t(source->GetWidth()))
        last = int32_t(source->GetWidth()) - sourceRect->left;
    if (first >= last)
        return;
    const uint32_t maskY = (1u << source->GetShiftY()) - 1;
    for (int32_t j = 0; j < destRect->Height(); ++j) {
        // The row wraps through maskY, and the column start sourceRect.left + first is never
        // negative.
        const S* row = PixelRow<const S>(source, uint32_t(sourceRect->top + j) & maskY) + sourceRect->left + first;
        Strip::DoStrip(PixelRow<D>(destination, uint32_t(destRect->top + j)) + destRect->left + first, row,
                       uint32_t(last - first));
    }
}

template class CBlitWrapXStripPowerOfTwoSameSourceDest<unsigned char>;
template class CBlitWrapXStripPowerOfTwoSameSourceDest<unsigned short>;
template class CBlitWrapXStripPowerOfTwoSameSourceDest<Pixel24>;
template class CBlitWrapXStripPowerOfTwoSameSourceDest<Pixel32>;
template class CWrapYCopyStrip<unsigned char>;
template class CWrapYCopyStrip<unsigned short>;
template class CWrapYCopyStrip<Pixel24>;
template class CWrapYCopyStrip<Pixel32>;

// ---------------------------------------------------------------------------
// Texturing a run-length image

void ApplyWarpEffectRLE16Bit(uint8_t* block, const uint32_t* yTable, uint32_t width, uint32_t height,
                             const CFrameInterface* source, const CPoint& start) {
    // Paints a power-of-two 16-bit texture into a run-length stream in place: the skips and run
    // lengths stay, and only the pixel values change.
    if (!block || !yTable || !HasPixels(source))
        return;
    const uint32_t maskX = (1u << source->GetShiftX()) - 1, maskY = (1u << source->GetShiftY()) - 1;
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned short* row = PixelRow<const unsigned short>(source, (uint32_t(start.y) + y) & maskY);
        // Row y's stream starts yTable[y] bytes into block, and its texture row is start.y + y,
        // wrapped.
        uint8_t* at = block + yTable[y];
        uint32_t pos = 0;
        while (pos < width) {
            const uint32_t op = *at++;
            if (op & kRLESkipOp) {
                const uint32_t n = op & kRLEMaxSkip;
                // A skip or run of length 0 ends that row's walk early.
                if (!n)
                    break;
                pos += n;
                continue;
            }
            const uint32_t n = op & kRLEMaxRun;
            if (!n)
                break;
            const uint32_t x = uint32_t(start.x) + pos;
            // A literal run takes n texture columns in turn. A fill run holds one pixel, so its
            // whole length shows the texture column where it starts: a fill of 5 at pos 10 shows
            // column start.x + 10 five times.
            if (op & kRLECopyOp) {
                // memcpy writes the two bytes at any alignment within the byte stream.
                for (uint32_t i = 0; i < n; ++i, at += 2)
                    memcpy(at, &row[(x + i) & maskX], 2);
            } else {
                memcpy(at, &row[x & maskX], 2);
                at += 2;
            }
            pos += n;
        }
    }
}

void CWrapUncompressedToCompressedAlpha8_16To16::Blit(const CFrameInterface* source, const CRect* sourceRect,
                                                      CFrameInterface* destination, const CRect* destRect,
                                                      const CBlitType*) {
    if (!HasPixels(source) || source->GetBitDepth() != 16)
        return;
    // The texture lines up with the plain tiler of the same type: destination
    // column X shows source column sourceRect.left + (X - destRect.left).
    const CPoint start(sourceRect->left - destRect->left, sourceRect->top - destRect->top);
    // Both the main stream and the Buffer80 stream are textured over the frame's full size; the
    // Buffer60 stream is left as it is.
    const uint32_t w = destination->GetWidth(), h = destination->GetHeight();
    ApplyWarpEffectRLE16Bit(destination->GetBuffer(), destination->GetYTable(), w, h, source, start);
    ApplyWarpEffectRLE16Bit(destination->GetBuffer80(), destination->GetYTable80(), w, h, source, start);
    // The pixels were rewritten in place, so the frame is told that its data changed.
    destination->NoteDataChanged();
}

// ---------------------------------------------------------------------------
// Registrations

namespace {

// kPlain means no flag; kAlpha puts kFrameRLEAlpha in a registration's flag slot.
enum : uint32_t { kPlain = 0, kAlpha = kFrameRLEAlpha };

template <class T> using CSameWrap = CBlitWrapXStripPowerOfTwoSameSourceDest<T>;

} // namespace

void RegisterScaleBlitters(CBlitType& type) {
    // Each registration names the source depth and flags, then the destination depth and flags,
    // then the function.
    type.RegisterBlitFunction(8, kPlain, 8, kPlain,
        &CScaleUncompressedToUncompressed<unsigned char, unsigned char, CScaleStrip<unsigned char>,
                                          CScaleStrip<unsigned char>>::Blit);
    type.RegisterBlitFunction(8, kPlain, 16, kPlain,
        &CScaleUncompressedToUncompressed<unsigned char, unsigned short, CScaleStrip8To16, CScaleStrip8To16>::Blit);
    type.RegisterBlitFunction(16, kPlain, 16, kPlain,
        &CScaleUncompressedToUncompressed<unsigned short, unsigned short, CScaleStrip<unsigned short>,
                                          CScaleStrip<unsigned short>>::Blit);
    type.RegisterBlitFunction(24, kPlain, 24, kPlain,
        &CScaleUncompressedToUncompressed<Pixel24, Pixel24, CScaleStrip<Pixel24>, CScaleStrip<Pixel24>>::Blit);
    type.RegisterBlitFunction(24, kPlain, 32, kPlain,
        &CScaleUncompressedToUncompressed<Pixel24, Pixel32, CScaleStrip24To32, CScaleStrip24To32>::Blit);
}

void RegisterFilterScaleBlitters(CBlitType& type) {
    // Every filtered form goes through FilterScaleBlit; 32-bit sources are registered only onto 24
    // bits.
    type.RegisterBlitFunction(8, kPlain, 8, kPlain, &CFilterScaleUncompressed8BitToUncompressed8Bit::Blit);
    type.RegisterBlitFunction(16, kPlain, 16, kPlain, &CFilterScaleUncompressed16BitToUncompressed16Bit::Blit);
    type.RegisterBlitFunction(24, kPlain, 24, kPlain, &CFilterScaleUncompressed24BitToUncompressed24Bit::Blit);
    type.RegisterBlitFunction(32, kPlain, 24, kPlain, &CFilterScaleUncompressed32BitToUncompressed24Bit::Blit);
}

void RegisterWrapAnyBlitters(CBlitType& type) {
    // WrapAnyToAny draws through BlitNormal, so a pair here draws only where BlitNormal has a
    // function for it; otherwise GetBlitFunction gives null and nothing is drawn.
    type.RegisterBlitFunction(8, kPlain, 8, kPlain, &WrapAnyToAny);
    type.RegisterBlitFunction(16, kPlain, 16, kPlain, &WrapAnyToAny);
    type.RegisterBlitFunction(24, kPlain, 24, kPlain, &WrapAnyToAny);
    type.RegisterBlitFunction(32, kPlain, 32, kPlain, &WrapAnyToAny);
    type.RegisterBlitFunction(24, kPlain, 32, kPlain, &WrapAnyToAny);
    type.RegisterBlitFunction(8, kAlpha, 8, kPlain, &WrapAnyToAny);
    type.RegisterBlitFunction(16, kAlpha, 16, kPlain, &WrapAnyToAny);
    type.RegisterBlitFunction(24, kAlpha, 24, kPlain, &WrapAnyToAny);
    type.RegisterBlitFunction(24, kAlpha, 32, kPlain, &WrapAnyToAny);
    // Each tile goes through BlitNormal, so the tiler serves BlitNormal's depth
    // changes as well: a texture kept at 16 bits tiles onto a 32-bit screen.
    type.RegisterBlitFunction(8, kPlain, 16, kPlain, &WrapAnyToAny);
    type.RegisterBlitFunction(8, kPlain, 24, kPlain, &WrapAnyToAny);
    type.RegisterBlitFunction(8, kPlain, 32, kPlain, &WrapAnyToAny);
    type.RegisterBlitFunction(16, kPlain, 24, kPlain, &WrapAnyToAny);
    type.RegisterBlitFunction(16, kPlain, 32, kPlain, &WrapAnyToAny);
    type.RegisterBlitFunction(24, kPlain, 16, kPlain, &WrapAnyToAny);
    type.RegisterBlitFunction(32, kPlain, 16, kPlain, &WrapAnyToAny);
    type.RegisterBlitFunction(32, kPlain, 24, kPlain, &WrapAnyToAny);
    type.RegisterBlitFunction(16, kAlpha, 24, kPlain, &WrapAnyToAny);
    type.RegisterBlitFunction(16, kAlpha, 32, kPlain, &WrapAnyToAny);
}

void RegisterWrapPow2Blitters(CBlitType& type) {
    // Power-of-two tiling that wraps both axes: equal depths copy runs with memcpy, and 24 onto 32
    // converts pixel by pixel.
    type.RegisterBlitFunction(8, kPlain, 8, kPlain,
        &CWrapUncompressedToUncompressed<unsigned char, unsigned char, CSameWrap<unsigned char>>::Blit);
    type.RegisterBlitFunction(16, kPlain, 16, kPlain,
        &CWrapUncompressedToUncompressed<unsigned short, unsigned short, CSameWrap<unsigned short>>::Blit);
    type.RegisterBlitFunction(24, kPlain, 24, kPlain,
        &CWrapUncompressedToUncompressed<Pixel24, Pixel24, CSameWrap<Pixel24>>::Blit);
    type.RegisterBlitFunction(32, kPlain, 32, kPlain,
        &CWrapUncompressedToUncompressed<Pixel32, Pixel32, CSameWrap<Pixel32>>::Blit);
    type.RegisterBlitFunction(24, kPlain, 32, kPlain,
        &CWrapUncompressedToUncompressed<Pixel24, Pixel32, CBlitWrapXStripPowerOfTwo24To32>::Blit);
    // A 16-bit texture onto a 16-bit frame flagged kAlpha is painted into the frame's run-length
    // streams rather than copied.
    type.RegisterBlitFunction(16, kPlain, 16, kAlpha, &CWrapUncompressedToCompressedAlpha8_16To16::Blit);
}

void RegisterWrapXPow2Blitters(CBlitType& type) {
    // The same strips as the tiler that wraps both axes, but here rows are not wrapped.
    type.RegisterBlitFunction(8, kPlain, 8, kPlain,
        &CWrapXUncompressedToUncompressed<unsigned char, unsigned char, CSameWrap<unsigned char>>::Blit);
    type.RegisterBlitFunction(16, kPlain, 16, kPlain,
        &CWrapXUncompressedToUncompressed<unsigned short, unsigned short, CSameWrap<unsigned short>>::Blit);
    type.RegisterBlitFunction(24, kPlain, 24, kPlain,
        &CWrapXUncompressedToUncompressed<Pixel24, Pixel24, CSameWrap<Pixel24>>::Blit);
    type.RegisterBlitFunction(24, kPlain, 32, kPlain,
        &CWrapXUncompressedToUncompressed<Pixel24, Pixel32, CBlitWrapXStripPowerOfTwo24To32>::Blit);
}

void RegisterWrapYPow2Blitters(CBlitType& type) {
    // Wraps rows only, through plain row copies.
    type.RegisterBlitFunction(8, kPlain, 8, kPlain,
        &CBlitUncompressedWrapYTemplatePowerOfTwo<unsigned char, unsigned char, CWrapYCopyStrip<unsigned char>>::Blit);
    type.RegisterBlitFunction(16, kPlain, 16, kPlain,
        &CBlitUncompressedWrapYTemplatePowerOfTwo<unsigned short, unsigned short,
                                                  CWrapYCopyStrip<unsigned short>>::Blit);
    type.RegisterBlitFunction(24, kPlain, 24, kPlain,
        &CBlitUncompressedWrapYTemplatePowerOfTwo<Pixel24, Pixel24, CWrapYCopyStrip<Pixel24>>::Blit);
    type.RegisterBlitFunction(32, kPlain, 32, kPlain,
        &CBlitUncompressedWrapYTemplatePowerOfTwo<Pixel32, Pixel32, CWrapYCopyStrip<Pixel32>>::Blit);
    // A 24-bit texture onto 32 bits is copied opaque, as the other tilers do.
    type.RegisterBlitFunction(24, kPlain, 32, kPlain,
        &CBlitUncompressedWrapYTemplatePowerOfTwo<Pixel24, Pixel32, CWrapYCopyStrip24To32>::Blit);
}
