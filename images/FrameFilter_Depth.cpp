// The depth change of the filter chain and the error diffusion it dithers with.

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "images/GamePalette.h"
#include "foundation/Point.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "images/Palette.h"
#include "images/RLEStream.h"

namespace {

// The game palette and its 15-bit inverse lookup; false while either is empty,
// as it is unless the game sets a palette: nothing may then be read from them.
bool GetGamePaletteTables(CPalette** palette, CPalette** lookup) {
    CPalette* game = CGamePaletteTables::GetGamePalette();
    CPalette* inverse = &CGamePaletteTables::InvGamePalette15;
    if (!game->HasData() || game->GetKind() != kPaletteRGB || !inverse->HasData())
        return false;
    *palette = game;
    *lookup = inverse;
    return true;
}

inline uint32_t ToByte(float x) {
    // Halves away from zero; x lies in 0..1.
    const uint32_t value = uint32_t(x * 255.0f + 0.5f);
    return value > 255 ? 255 : value;
}

// channel / 255 for every byte, computed once.
struct CByteFractions {
    float m_Values[256];
    CByteFractions() {
        for (uint32_t i = 0; i < 256; ++i)
            m_Values[i] = float(i) / 255.0f;
    }
};
const CByteFractions s_Fractions;

// Truncation to the 5:6:5 levels, each level given back as a fraction of full scale.
inline void Quantise565(float& red, float& green, float& blue) {
    red = float(int32_t(red * 31.0f)) * 0.032258064f;
    green = float(int32_t(green * 63.0f)) * 0.015873017f;
    blue = float(int32_t(blue * 31.0f)) * 0.032258064f;
}

// One pixel through the 16-bit error diffusion: its 8-bit channels at 5:6:5 precision.
inline void DitherPixelTo565(const uint8_t* bgr, CErrorDifuseDither* dither, uint32_t* red, uint32_t* green,
                             uint32_t* blue) {
    float r = s_Fractions.m_Values[bgr[2]], g = s_Fractions.m_Values[bgr[1]], b = s_Fractions.m_Values[bgr[0]];
    dither->AdjustForPreviousError(r, g, b);
    Quantise565(r, g, b);
    while (dither->CalculateNewError(r, g, b))
        Quantise565(r, g, b);
    *red = ToByte(r);
    *green = ToByte(g);
    *blue = ToByte(b);
}

inline void Put16(uint8_t* at, uint32_t value) {
    const uint16_t pixel = uint16_t(value);
    memcpy(at, &pixel, sizeof(pixel));
}

// An 8-bit channel rounded to 5 or 6 bits: (v x 31 + 127) / 255 with the
// division done exactly by shifts, which equals the blit types' rounding tables.
inline uint32_t Round8To5(uint32_t v) {
    const uint32_t x = v * 31 + 127;
    return (x + 1 + (x >> 8)) >> 8;
}

inline uint32_t Round8To6(uint32_t v) {
    const uint32_t x = v * 63 + 127;
    return (x + 1 + (x >> 8)) >> 8;
}

#if defined(__SSE2__)
// Eight blue, green, red, alpha pixels at a time; the count packed (a multiple
// of 8). In 16-bit lanes (v x 249 + 1014) >> 11 and (v x 253 + 505) >> 10 equal
// Round8To5 and Round8To6 for every byte, and leave the field already in place.
inline uint32_t Pack8BgraTo565(const uint8_t* from, uint16_t* out, uint32_t n) {
    const __m128i byteMask = _mm_set1_epi32(0xFF);
    const __m128i scale5 = _mm_set1_epi16(249), bias5 = _mm_set1_epi16(1014);
    const __m128i scale6 = _mm_set1_epi16(253), bias6 = _mm_set1_epi16(505);
    const __m128i redField = _mm_set1_epi16(short(0xF800)), greenField = _mm_set1_epi16(0x07E0);
    uint32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + size_t(i) * 4));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + size_t(i) * 4 + 16));
        const __m128i blue = _mm_packs_epi32(_mm_and_si128(lo, byteMask), _mm_and_si128(hi, byteMask));
        const __m128i green = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(lo, 8), byteMask),
                                              _mm_and_si128(_mm_srli_epi32(hi, 8), byteMask));
        const __m128i red = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(lo, 16), byteMask),
                                            _mm_and_si128(_mm_srli_epi32(hi, 16), byteMask));
        const __m128i r = _mm_and_si128(_mm_add_epi16(_mm_mullo_epi16(red, scale5), bias5), redField);
        const __m128i g =
            _mm_and_si128(_mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(green, scale6), bias6), 5), greenField);
        const __m128i b = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(blue, scale5), bias5), 11);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_or_si128(r, g), b));
    }
    return i;
}
#endif

// Packs count pixels of Bytes bytes (blue, green, red first) to 5:6:5 in place.
// Each chunk is packed aside and then stored: the packed pixels land behind the
// wider ones still to be read.
template <uint32_t Bytes>
void PackTo565InPlace(uint8_t* buffer, uint32_t count) {
    uint32_t start = 0;
#if defined(__SSE2__)
    // Eight pixels are read whole before their sixteen bytes are stored, and
    // the store ends where the pixels just read began: nothing unread is overwritten.
    if (Bytes == 4)
        start = Pack8BgraTo565(buffer, reinterpret_cast<uint16_t*>(buffer), count);
#endif
    enum : uint32_t { kChunk = 256 };
    uint16_t packed[kChunk];
    for (; start < count; start += kChunk) {
        const uint32_t n = count - start < kChunk ? count - start : kChunk;
        const uint8_t* from = buffer + size_t(start) * Bytes;
        uint32_t i = 0;
        for (; i < n; ++i) {
            const uint8_t* p = from + i * Bytes;
            packed[i] = uint16_t((Round8To5(p[2]) << 11) | (Round8To6(p[1]) << 5) | Round8To5(p[0]));
        }
        memcpy(buffer + size_t(start) * 2, packed, size_t(n) * 2);
    }
}

uint32_t PixelCount(const CFrame* frame) {
    return frame->GetWidth() * frame->GetHeight();
}

// The layers of a run-length frame, each with its block and table.
struct CLayer {
    uint8_t*    m_pBlock;
    uint32_t*   m_pTable;
};

CLayer Layer(const CFrame* frame, uint32_t layer) {
    switch (layer) {
    case 0x20:  return { frame->GetBuffer20(), frame->GetYTable20() };
    case 0x40:  return { frame->GetBuffer40(), frame->GetYTable40() };
    case 0x60:  return { frame->GetBuffer60(), frame->GetYTable60() };
    case 0x80:  return { frame->GetBuffer80(), frame->GetYTable80() };
    default:    return { frame->GetBuffer(), frame->GetYTable() };
    }
}

template <class Converter>
void ConvertLayer(CFrame* frame, uint32_t layer, bool keepOps, CPalette* palette) {
    const CLayer at = Layer(frame, layer);
    CRLEChangeBitDepth<Converter, CSkipBlackDoNothing>::Compress(at.m_pBlock, at.m_pTable, frame->GetWidth(),
                                                                frame->GetHeight(), keepOps, nullptr, palette);
}

} // namespace

// ---------------------------------------------------------------------------
// Error diffusion

CErrorDifuseDither::CErrorDifuseDither(uint32_t width, float strength, CPalette* palette, CPalette* lookup)
    : m_Width(width ? width : 1),
      m_HistoryLength(m_Width + 1),
      m_Position(0),
      m_Column(0),
      m_PixelColumn(0),
      m_pRedError(static_cast<float*>(calloc(m_HistoryLength, sizeof(float)))),
      m_pGreenError(static_cast<float*>(calloc(m_HistoryLength, sizeof(float)))),
      m_pBlueError(static_cast<float*>(calloc(m_HistoryLength, sizeof(float)))),
      m_Wanted{0, 0, 0},
      m_Given{0, 0, 0},
      m_Strength(strength),
      m_StrengthSquared(strength * strength),
      m_Retried(0),
      m_pPalette(palette),
      m_pLookup(lookup) {}

CErrorDifuseDither::~CErrorDifuseDither() {
    free(m_pRedError);
    free(m_pGreenError);
    free(m_pBlueError);
}

void CErrorDifuseDither::AdjustForPreviousError(float& red, float& green, float& blue) {
    m_Given[0] = red;
    m_Given[1] = green;
    m_Given[2] = blue;
    red -= m_pRedError[m_Position];
    green -= m_pGreenError[m_Position];
    blue -= m_pBlueError[m_Position];
    m_pRedError[m_Position] = m_pGreenError[m_Position] = m_pBlueError[m_Position] = 0.0f;
    m_Position = GetHistoryindex(m_Position + 1);
    m_PixelColumn = m_Column;
    m_Column = m_Column + 1 < m_Width ? m_Column + 1 : 0;
    red = PinValue(red, 0.0f, 1.0f);
    green = PinValue(green, 0.0f, 1.0f);
    blue = PinValue(blue, 0.0f, 1.0f);
    m_Wanted[0] = red;
    m_Wanted[1] = green;
    m_Wanted[2] = blue;
    m_Retried = 0;
}

bool CErrorDifuseDither::CalculateNewError(float& red, float& green, float& blue) {
    const float dr = red - m_Given[0], dg = green - m_Given[1], db = blue - m_Given[2];
    if (!m_Retried && dr * dr + dg * dg + db * db > m_StrengthSquared) {
        // Too far from what the picture asked for: the diffused error is dropped for this pixel.
        m_Retried = 1;
        red = m_Wanted[0] = m_Given[0];
        green = m_Wanted[1] = m_Given[1];
        blue = m_Wanted[2] = m_Given[2];
        return true;
    }
    const float error[3] = { red - m_Wanted[0], green - m_Wanted[1], blue - m_Wanted[2] };
    float* planes[3] = { m_pRedError, m_pGreenError, m_pBlueError };
    // The slot at the position belongs to the next pixel; the pixel below lies a row on.
    const uint32_t next = m_Position;
    const uint32_t below = GetHistoryindex(next + m_Width - 1);
    const uint32_t belowRight = GetHistoryindex(next + m_Width);
    const bool first = m_PixelColumn == 0;
    const bool last = m_PixelColumn + 1 == m_Width;
    for (int c = 0; c < 3; ++c) {
        planes[c][next] += error[c] * (7.0f / 16.0f);
        planes[c][below] += error[c] * (5.0f / 16.0f);
        if (!first)                                     // then the row is at least two wide
            planes[c][GetHistoryindex(next + m_Width - 2)] += error[c] * (3.0f / 16.0f);
        if (!last)
            planes[c][belowRight] += error[c] * (1.0f / 16.0f);
    }
    return false;
}

uint32_t CErrorDifuseDither::Dither(float red, float green, float blue) {
    AdjustForPreviousError(red, green, blue);
    uint32_t index;
    do {
        index = m_pLookup ? m_pLookup->GetColorIndex(ToByte(red), ToByte(green), ToByte(blue), 1, 256) : 0;
        uint32_t r = 0, g = 0, b = 0;
        if (m_pPalette)
            m_pPalette->GetRGB(index, &r, &g, &b);
        red = float(r) / 255.0f;
        green = float(g) / 255.0f;
        blue = float(b) / 255.0f;
    } while (CalculateNewError(red, green, blue));
    return index;
}

void DitherStripTo16(Pixel32* pixels, uint32_t count, CErrorDifuseDither* dither) {
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t red, green, blue;
        DitherPixelTo565(&pixels[i].blue, dither, &red, &green, &blue);
        pixels[i].red = uint8_t(red);
        pixels[i].green = uint8_t(green);
        pixels[i].blue = uint8_t(blue);
    }
}

void DitherStripTo8(Pixel32* pixels, uint32_t count, CErrorDifuseDither* dither) {
    const CPalette* game = CGamePaletteTables::GetGamePalette();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t index = dither->Dither(float(pixels[i].red) / 255.0f, float(pixels[i].green) / 255.0f,
                                              float(pixels[i].blue) / 255.0f);
        uint32_t red = 0, green = 0, blue = 0;
        game->GetRGB(index, &red, &green, &blue);
        pixels[i].red = uint8_t(red);
        pixels[i].green = uint8_t(green);
        pixels[i].blue = uint8_t(blue);
    }
}

static bool IsPlain32WithPixels(const CFrame* frame) {
    return frame->GetBuffer() && frame->GetBitDepth() == 32 && !frame->IsRunLength();
}

bool DitherFrameTo16(CFrame* frame) {
    if (!IsPlain32WithPixels(frame))
        return false;
    // A strength no distance in the unit cube reaches: the error is always diffused.
    CErrorDifuseDither dither(frame->GetWidth(), 100.8f, nullptr, nullptr);
    for (uint32_t y = 0; y < frame->GetHeight(); ++y)
        DitherStripTo16(reinterpret_cast<Pixel32*>(frame->GetBuffer()) + frame->GetYTable()[y], frame->GetWidth(),
                        &dither);
    return true;
}

bool DitherFrameTo8(CFrame* frame) {
    CPalette* palette;
    CPalette* lookup;
    if (!IsPlain32WithPixels(frame) || !GetGamePaletteTables(&palette, &lookup))
        return false;
    CErrorDifuseDither dither(frame->GetWidth(), 0.5f, palette, lookup);
    for (uint32_t y = 0; y < frame->GetHeight(); ++y)
        DitherStripTo8(reinterpret_cast<Pixel32*>(frame->GetBuffer()) + frame->GetYTable()[y], frame->GetWidth(),
                       &dither);
    return true;
}

// ---------------------------------------------------------------------------
// The depth change

CFilterChangeBitDepth::CFilterChangeBitDepth(bool dither, uint32_t depth)
    : CFrameFilter(kChangeBitDepth), m_Depth(depth), m_Dither(dither ? 1 : 0) {}

bool CFilterChangeBitDepth::ProcessFrame(CFrameInterface* frameInterface, const CRect*) {
    CFrame* frame = TemplateSafeCast<CFrame>(frameInterface);
    // Borrowed pixels belong to a file image and are never rewritten.
    if (!frame || frame->IsBorrowed())
        return false;
    if (!frame->GetBuffer()) {
        frame->SetDepthFlags(m_Depth);
        return true;
    }
    if (frame->GetBitDepth() == m_Depth)
        return true;
    CPalette* lookup = &CGamePaletteTables::InvGamePalette15;
    switch (m_Depth) {
    case 8:     return ChangeTo8Bit(frame, lookup);
    case 16:    return ChangeTo16Bit(frame, lookup);
    case 24:    return ChangeTo24Bit(frame, lookup);
    default:    return true;                            // a 32-bit target converts nothing
    }
}

bool CFilterChangeBitDepth::ChangeTo8Bit(CFrame* frame, CPalette*) {
    CPalette* palette;
    CPalette* lookup;
    if (!GetGamePaletteTables(&palette, &lookup))
        return false;
    const uint32_t flags = frame->GetFlags();
    const uint32_t depth = frame->GetBitDepth();
    if (!(flags & kFrameRLEMask))
        return depth == 8 ? true : ChangeUnCompressedTo8Bit(frame, lookup);
    if (!(flags & kFrameRLE5Level))
        return false;
    if (depth == 24) {
        ConvertLayer<CPixel24To8>(frame, 0, true, lookup);
    } else if (depth == 32) {
        static const uint32_t kFiveLevelLayers[5] = { 0, 0x80, 0x60, 0x40, 0x20 };
        for (uint32_t layer : kFiveLevelLayers)
            ConvertLayer<CPixel32To8>(frame, layer, true, lookup);
    } else {
        return false;
    }
    frame->SetDepthFlags(8);
    return true;
}

bool CFilterChangeBitDepth::ChangeUnCompressedTo8Bit(CFrame* frame, CPalette*) {
    CPalette* palette;
    CPalette* lookup;
    const uint32_t bytes = frame->GetBytesPerPixel();
    if (frame->IsRunLength() || bytes < 2 || !frame->GetBuffer() || !GetGamePaletteTables(&palette, &lookup))
        return false;
    CErrorDifuseDither dither(frame->GetWidth(), 0.5f, palette, lookup);
    const uint8_t* from = frame->GetBuffer();
    uint8_t* to = frame->GetBuffer();
    for (uint32_t i = PixelCount(frame); i; --i, from += bytes) {
        uint32_t red, green, blue;
        if (bytes == 2) {
            uint16_t pixel;
            memcpy(&pixel, from, sizeof(pixel));
            red = pTable5BitTo8Bit[pixel >> 11];
            green = pTable6BitTo8Bit[(pixel >> 5) & 63];
            blue = pTable5BitTo8Bit[pixel & 31];
        } else {
            blue = from[0];
            green = from[1];
            red = from[2];
        }
        *to++ = uint8_t(m_Dither ? dither.Dither(float(red) / 255.0f, float(green) / 255.0f, float(blue) / 255.0f)
                                 : lookup->GetColorIndex(red, green, blue, 1, 255));
    }
    frame->SetDepthFlags(8);
    return true;
}

bool CFilterChangeBitDepth::ChangeTo16Bit(CFrame* frame, CPalette*) {
    const uint32_t flags = frame->GetFlags();
    const uint32_t depth = frame->GetBitDepth();
    if (flags & kFrameRLEMask) {
        if (!(flags & kFrameRLEAlpha))
            return false;
        if (depth == 24) {
            // Layer 60 became bare alpha when the colour went to 24 bits.
            ConvertLayer<CPixel24To16>(frame, 0, true, nullptr);
            ConvertLayer<CPixel24To16>(frame, 0x80, true, nullptr);
        } else if (depth == 32) {
            ConvertLayer<CPixel32To16Color>(frame, 0, true, nullptr);
            ConvertLayer<CPixel32To16Color>(frame, 0x80, true, nullptr);
            ConvertLayer<CPixel32ToAlpha>(frame, 0x60, false, nullptr);
        } else {
            return false;
        }
        frame->SetDepthFlags(16);
        return true;
    }
    if (depth != 24 && depth != 32)
        return false;
    // In place: a 16-bit pixel never reaches past the wider one it replaces.
    const uint32_t bytes = depth / 8;
    const uint8_t* from = frame->GetBuffer();
    uint8_t* to = frame->GetBuffer();
    if (m_Dither) {
        CErrorDifuseDither dither(frame->GetWidth(), 0.5f, nullptr, nullptr);
        for (uint32_t i = PixelCount(frame); i; --i, from += bytes, to += 2) {
            uint32_t red, green, blue;
            DitherPixelTo565(from, &dither, &red, &green, &blue);
            Put16(to, CGamePaletteTables::RGBTo16Bit(red, green, blue));
        }
    } else if (CGamePaletteTables::RoundingTable8To5Bit[128]) {
        if (bytes == 4)
            PackTo565InPlace<4>(frame->GetBuffer(), PixelCount(frame));
        else
            PackTo565InPlace<3>(frame->GetBuffer(), PixelCount(frame));
    } else {
        // Before the rounding tables exist the blit types pack another way: follow them.
        for (uint32_t i = PixelCount(frame); i; --i, from += bytes, to += 2)
            Put16(to, CGamePaletteTables::RGBTo16Bit(from[2], from[1], from[0]));
    }
    frame->SetDepthFlags(16);
    return true;
}

bool CFilterChangeBitDepth::ChangeTo24Bit(CFrame* frame, CPalette*) {
    const uint32_t flags = frame->GetFlags();
    if (frame->GetBitDepth() != 32)
        return false;
    if (flags & kFrameRLEMask) {
        if (!(flags & kFrameRLEAlpha))
            return false;
        ConvertLayer<CPixel32To24Color>(frame, 0, true, nullptr);
        ConvertLayer<CPixel32To24Color>(frame, 0x80, true, nullptr);
        ConvertLayer<CPixel32ToAlpha>(frame, 0x60, false, nullptr);
        frame->SetDepthFlags(24);
        return true;
    }
    const uint32_t count = PixelCount(frame);
    const uint8_t* pixel = frame->GetBuffer();
    // Any transparency keeps the frame 32-bit: 24 bits would lose it.
    for (uint32_t i = 0; i < count; ++i)
        if (pixel[i * 4 + 3] < 250)
            return true;
    uint8_t* to = frame->GetBuffer();
    for (uint32_t i = 0; i < count; ++i, to += 3)
        memmove(to, pixel + i * 4, 3);
    frame->SetDepthFlags(24);
    return true;
}
