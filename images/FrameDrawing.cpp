// The frame's own pixel-level drawing: single pixels (run-length frames read
// too), hit tests, lines, boxes, fills, the palette box and the scans for the
// used area. The pixel-writing operations are for plain frames; handed a
// run-length frame they draw nothing rather than write into its streams.

#include "images/Frame.h"

#include <cmath>
#include <cstring>
#include <emmintrin.h>

#include "foundation/Rand.h"
#include "images/FrameBlitHooks.h"
#include "images/GamePalette.h"
#include "images/RLEStream.h"

namespace {

// Division by 2^shift rounded toward minus infinity, for signed channel steps.
inline int32_t FloorShift(int32_t value, int shift) {
    // An arithmetic shift would round negatives toward minus infinity too, but right-shifting a
    // negative value is implementation-defined, so the magnitude is rounded up instead. Example:
    // -3 with shift 5 gives -((3 + 31) >> 5) = -1, which is floor(-3/32).
    return value >= 0 ? value >> shift : -((-value + (1 << shift) - 1) >> shift);
}

// A translucent colour over a box of 32-bit pixels, the alpha byte kept:
// p + floor((c - p) * a / 256) is (p * (256 - a) + c * a) >> 8, which stays
// within 16 bits, so the pixels go four at a step in 16-bit lanes, and the
// last one to three of a row (a border's column is one) the same way alone.
void BlendBox32(uint8_t* bits, const uint32_t* yTable, const CRect& box, const CColor& colour, uint32_t alpha) {
    // FillBox passes alpha in 8..247 only, so keep lies in 9..248 and each lane's p * keep + c *
    // alpha stays at most 255 * 256.
    const uint32_t keep = 256 - alpha;
    const uint32_t blue = colour.GetBlue() * alpha, green = colour.GetGreen() * alpha, red = colour.GetRed() * alpha;
    // The fourth lane of each pixel, its alpha byte, has weight 256 and nothing added, so (a *
    // 256) >> 8 gives back a unchanged.
    const __m128i weights = _mm_setr_epi16(short(keep), short(keep), short(keep), 256,
                                           short(keep), short(keep), short(keep), 256);
    // Example with alpha 128: a channel of 100 under a colour channel of 200 gives (100 * 128 +
    // 200 * 128) >> 8 = 150.
    const __m128i added = _mm_setr_epi16(short(blue), short(green), short(red), 0,
                                         short(blue), short(green), short(red), 0);
    const __m128i zero = _mm_setzero_si128();
    // The low eight bytes are widened to 16-bit lanes against zero, weighted, summed with the
    // colour term, and shifted back down by 8.
    auto blend = [&](__m128i pixels) {               // up to two pixels, in the low 8 bytes
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), weights), added), 8);
    };
    const int32_t count = box.Width();
    for (int32_t y = box.top; y < box.bottom; ++y) {
        // yTable gives each row's first pixel index; times 4 gives the byte address for 32-bit
        // pixels.
        uint8_t* p = bits + (size_t(yTable[y]) + box.left) * 4;
        int32_t x = 0;
        // Sixteen bytes hold four pixels: the low pair goes through blend and the high pair
        // through the same arithmetic after unpackhi. The saturating pack then brings all four
        // back to bytes.
        for (; x + 4 <= count; x += 4, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i high = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), weights), added), 8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(blend(v), high));
        }
        // The remainder is taken as one pair and then one pixel. Example: a width of 7 takes one
        // step of four, one of two and one single.
        if (x + 2 <= count) {
            const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(blend(v), zero));
            x += 2;
            p += 8;
        }
        if (x < count) {
            int32_t word;
            // memcpy moves the lone pixel in and out of an int without an unaligned or type-punned
            // access.
            memcpy(&word, p, 4);
            word = _mm_cvtsi128_si32(_mm_packus_epi16(blend(_mm_cvtsi32_si128(word)), zero));
            memcpy(p, &word, 4);
        }
    }
}

// Both end points drawn; the longer axis steps every pixel.
template <class T>
void InerDrawLine(uint8_t* bits, const uint32_t* yTable, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const T& value) {
    if (!bits)
        return;
    T* const base = reinterpret_cast<T*>(bits);
    // Bresenham stepping over already-clipped, frame-relative end points; no bounds are checked
    // here. When dx equals dy the x-major branch is taken.
    const int32_t dx = x2 > x1 ? x2 - x1 : x1 - x2;
    const int32_t dy = y2 > y1 ? y2 - y1 : y1 - y2;
    const int32_t sx = x2 >= x1 ? 1 : -1;
    const int32_t sy = y2 >= y1 ? 1 : -1;
    if (dx < dy) {
        // The error starts at half the major length, so the minor step happens near the midpoint.
        // Example: (0,0) to (4,2) plots (0,0), (1,1), (2,1), (3,2), (4,2).
        int32_t err = dy >> 1;
        int32_t x = x1;
        for (int32_t y = y1;; y += sy) {
            base[yTable[y] + x] = value;
            if (y == y2)
                break;
            err += dx;
            if (err >= dy) {
                err -= dy;
                x += sx;
            }
        }
    } else {
        int32_t err = dx >> 1;
        int32_t y = y1;
        for (int32_t x = x1;; x += sx) {
            base[yTable[y] + x] = value;
            if (x == x2)
                break;
            err += dy;
            if (err >= dx) {
                err -= dx;
                y += sy;
            }
        }
    }
}

// Fills a box that is already clipped and frame-relative, with right and bottom exclusive; yTable
// turns a row into its first pixel index.
template <class T>
void FillRows(uint8_t* bits, const uint32_t* yTable, const CRect& box, const T& value) {
    // Bounds and value in locals: the stores cannot change them, so each row
    // runs as one tight (vectorised) loop.
    T* const base = reinterpret_cast<T*>(bits);
    const T fill = value;
    const int32_t left = box.left, bottom = box.bottom, width = box.right - box.left;
    for (int32_t y = box.top; y < bottom; ++y) {
        T* const p = base + yTable[y] + left;
        for (int32_t x = 0; x < width; ++x)
            p[x] = fill;
    }
}

// Moves a 5:6:5 pixel toward the colour: red and blue by (alpha >> 3) / 32,
// green by (alpha >> 2) / 64 of the distance, on the field values.
inline uint16_t Blend16(uint32_t pixel, uint32_t colour, uint32_t alpha) {
    // alpha >> 3 gives 0..31 for the 5-bit fields and alpha >> 2 gives 0..63 for green. The result
    // always lies between the pixel and the colour: red 31 toward 0 at alpha 128 is 31 +
    // floor(-496/32) = 15.
    const int32_t a5 = int32_t(alpha >> 3), a6 = int32_t(alpha >> 2);
    const int32_t pr = int32_t(pixel >> 11), pg = int32_t((pixel >> 5) & 63), pb = int32_t(pixel & 31);
    const int32_t cr = int32_t(colour >> 11), cg = int32_t((colour >> 5) & 63), cb = int32_t(colour & 31);
    const int32_t r = pr + FloorShift((cr - pr) * a5, 5);
    const int32_t g = pg + FloorShift((cg - pg) * a6, 6);
    const int32_t b = pb + FloorShift((cb - pb) * a5, 5);
    return uint16_t((r << 11) | (g << 5) | b);
}

// The scaled channel values of the 24-bit palette box, kept for the last factor.
uint8_t  s_TransBoxTable[256];
// The factor starts at 0 with the table zero-initialised, which is already the table for a factor
// of 0, so only a change of factor rebuilds it.
float    s_TransBoxFactor = 0.0f;

typedef CGetRLEPixel<uint8_t, CPixelIsSet<uint8_t>>     CCovers8;
typedef CGetRLEPixel<uint16_t, CPixelIsSet<uint16_t>>   CCovers16;
typedef CGetRLEPixel<Pixel24, CPixelIsSet<Pixel24>>     CCovers24;

} // namespace

// ---------------------------------------------------------------------------
// Pixels

void CFrame::PSet(int32_t x, int32_t y, const CColor& colour) {
    // Coordinates are in the frame's positioned space; the upper-left offset is subtracted before
    // the bounds test, and points outside are ignored.
    if (!m_pBits || IsRunLength())
        return;
    x -= m_UpperLeftOffsetX;
    y -= m_UpperLeftOffsetY;
    if (x < 0 || y < 0 || x >= int32_t(m_Width) || y >= int32_t(m_Height))
        return;
    // The pixel index is scaled by 3 or 4 to reach the bytes of the wider depths.
    const uint32_t at = m_pYTable[y] + uint32_t(x);
    switch (m_Flags & kFrameDepthMask) {
    case kFrameDepth8:  m_pBits[at] = uint8_t(colour.CalculateColor8()); break;
    case kFrameDepth16: reinterpret_cast<uint16_t*>(m_pBits)[at] = colour.Get16(); break;
    case kFrameDepth24: memcpy(m_pBits + size_t(at) * 3, &colour.Get24(), 3); break;
    case kFrameDepth32: memcpy(m_pBits + size_t(at) * 4, &colour.Get32(), 4); break;
    default:            break;
    }
}

void CFrame::PSet8(int32_t x, int32_t y, uint32_t index) {
    if (!m_pBits || IsRunLength())
        return;
    x -= m_UpperLeftOffsetX;
    y -= m_UpperLeftOffsetY;
    if (x < 0 || y < 0 || x >= int32_t(m_Width) || y >= int32_t(m_Height))
        return;
    *GetpPointFast8(uint32_t(x), uint32_t(y)) = uint8_t(index);
}

void CFrame::POr8(int32_t x, int32_t y, uint32_t bits) {
    if (!m_pBits || IsRunLength())
        return;
    x -= m_UpperLeftOffsetX;
    y -= m_UpperLeftOffsetY;
    if (x < 0 || y < 0 || x >= int32_t(m_Width) || y >= int32_t(m_Height))
        return;
    *GetpPointFast8(uint32_t(x), uint32_t(y)) |= uint8_t(bits);
}

// Returns the stored value rather than a colour: an index, a 5:6:5 word, bytes packed with the
// third byte highest, or the raw 32-bit word. Anything outside the frame reads as 0.
uint32_t CFrame::PPoint(int32_t x, int32_t y) const {
    if (!m_pBits)
        return 0;
    x -= m_UpperLeftOffsetX;
    y -= m_UpperLeftOffsetY;
    if (x < 0 || y < 0 || x >= int32_t(m_Width) || y >= int32_t(m_Height))
        return 0;
    const uint32_t px = uint32_t(x), py = uint32_t(y);
    const uint32_t depth = m_Flags & kFrameDepthMask;
    // The five streams are ORed, so the result is nonzero when any of them reports the pixel.
    if (m_Flags & kFrameRLE5Level) {
        // Five-level streams carry palette indices; read at any other depth
        // they would be walked with the wrong pixel size.
        if (depth != kFrameDepth8)
            return 0;
        return CCovers8::GetPixel(m_pBits, m_pYTable, m_Width, px, py) |
               CCovers8::GetPixel(m_pBits80, m_pYTable80, m_Width, px, py) |
               CCovers8::GetPixel(m_pBits60, m_pYTable60, m_Width, px, py) |
               CCovers8::GetPixel(m_pBits40, m_pYTable40, m_Width, px, py) |
               CCovers8::GetPixel(m_pBits20, m_pYTable20, m_Width, px, py);
    }
    if (m_Flags & kFrameRLEAlpha) {
        if (depth != kFrameDepth16)
            return 0;
        return CCovers16::GetPixel(m_pBits, m_pYTable, m_Width, px, py) |
               CCovers16::GetPixel(m_pBits80, m_pYTable80, m_Width, px, py);
    }
    const uint32_t at = m_pYTable[py] + px;
    switch (depth) {
    case kFrameDepth8:  return m_pBits[at];
    case kFrameDepth16: return reinterpret_cast<const uint16_t*>(m_pBits)[at];
    case kFrameDepth24: {
        const uint8_t* p = m_pBits + size_t(at) * 3;
        return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
    case kFrameDepth32: {
        uint32_t word;
        memcpy(&word, m_pBits + size_t(at) * 4, 4);
        return word;
    }
    default:            return 0;
    }
}

uint32_t CFrame::PPoint(int32_t x, int32_t y, CColor* out) const {
    x -= m_UpperLeftOffsetX;
    y -= m_UpperLeftOffsetY;
    // Out of range or without bits, the colour becomes all zero and 0 is returned; a return of 1
    // means out was set.
    if (!m_pBits || x < 0 || y < 0 || x >= int32_t(m_Width) || y >= int32_t(m_Height)) {
        out->SetFast(0, 0, 0, 0);
        return 0;
    }
    const uint32_t px = uint32_t(x), py = uint32_t(y);
    const uint32_t depth = m_Flags & kFrameDepthMask;
    if (m_Flags & kFrameRLE5Level) {
        if (depth != kFrameDepth8)
            return 0;
        typedef CGetRLEPixel<uint8_t, GetPixel8> CIndex;
        // The streams are tried in order m_pBits, 80, 60, 40, 20, and the first nonzero index is
        // taken. A pixel empty in all five gives index 0.
        uint32_t index = CIndex::GetPixel(m_pBits, m_pYTable, m_Width, px, py);
        if (!index)
            index = CIndex::GetPixel(m_pBits80, m_pYTable80, m_Width, px, py);
        if (!index)
            index = CIndex::GetPixel(m_pBits60, m_pYTable60, m_Width, px, py);
        if (!index)
            index = CIndex::GetPixel(m_pBits40, m_pYTable40, m_Width, px, py);
        if (!index)
            index = CIndex::GetPixel(m_pBits20, m_pYTable20, m_Width, px, py);
        out->SetFromIndex(index);
        return 1;
    }
    if (m_Flags & kFrameRLEAlpha) {
        if (depth != kFrameDepth16)
            return 0;
        typedef CGetRLEPixel<uint16_t, GetPixel16> CValue;
        uint32_t value = CValue::GetPixel(m_pBits, m_pYTable, m_Width, px, py);
        uint32_t alpha = 255;
        // A zero in the main stream means the pixel is not opaque there, so alpha comes from the
        // 80 and 60 streams. The value is read from the 80 stream only when that alpha is nonzero.
        if (!value) {
            alpha = CGetRLEAlphaPixel<uint16_t>::GetPixel(m_pBits80, m_pYTable80, m_pBits60, m_pYTable60, m_Width,
                                                          px, py);
            if (alpha)
                value = CValue::GetPixel(m_pBits80, m_pYTable80, m_Width, px, py);
        }
        // The 5-bit and 6-bit fields are widened to 8 bits through lookup tables.
        out->SetFast(pTable5BitTo8Bit[value >> 11], pTable6BitTo8Bit[(value >> 5) & 63], pTable5BitTo8Bit[value & 31],
                     alpha);
        return 1;
    }
    const uint32_t at = m_pYTable[py] + px;
    switch (depth) {
    case kFrameDepth8:
        out->SetFromIndex(m_pBits[at]);
        return 1;
    case kFrameDepth16: {
        const uint32_t value = reinterpret_cast<const uint16_t*>(m_pBits)[at];
        out->SetFast(pTable5BitTo8Bit[value >> 11], pTable6BitTo8Bit[(value >> 5) & 63], pTable5BitTo8Bit[value & 31],
                     255);
        return 1;
    }
    case kFrameDepth24: {
        // The three bytes are handed over in reverse memory order with alpha 255; the 32-bit case
        // also passes its fourth byte as alpha.
        const uint8_t* p = m_pBits + size_t(at) * 3;
        out->SetFast(p[2], p[1], p[0], 255);
        return 1;
    }
    case kFrameDepth32: {
        const uint8_t* p = m_pBits + size_t(at) * 4;
        out->SetFast(p[2], p[1], p[0], p[3]);
        return 1;
    }
    default:
        return 0;
    }
}

bool CFrame::Touching(int32_t x, int32_t y) const {
    if (!m_pBits)
        return false;
    // Plain frames count any nonzero stored value; only run-length frames need the stream walk
    // below.
    if (!IsRunLength())
        return PPoint(x, y) != 0;
    x -= m_UpperLeftOffsetX;
    y -= m_UpperLeftOffsetY;
    if (x < 0 || y < 0 || x >= int32_t(m_Width) || y >= int32_t(m_Height))
        return false;
    const uint32_t px = uint32_t(x), py = uint32_t(y);
    const uint32_t depth = m_Flags & kFrameDepthMask;
    if (m_Flags & kFrameRLE5Level) {
        if (depth != kFrameDepth8)
            return false;
        // The || operators stop at the first stream covering the pixel, so later streams are not
        // walked.
        return CCovers8::GetPixel(m_pBits, m_pYTable, m_Width, px, py) ||
               CCovers8::GetPixel(m_pBits80, m_pYTable80, m_Width, px, py) ||
               CCovers8::GetPixel(m_pBits60, m_pYTable60, m_Width, px, py) ||
               CCovers8::GetPixel(m_pBits40, m_pYTable40, m_Width, px, py) ||
               CCovers8::GetPixel(m_pBits20, m_pYTable20, m_Width, px, py);
    }
    // Two-stream run-length frames at 8, 16 and 24 bits check the main and 80 streams; a 32-bit
    // run-length frame never touches.
    switch (depth) {
    case kFrameDepth8:
        return CCovers8::GetPixel(m_pBits, m_pYTable, m_Width, px, py) ||
               CCovers8::GetPixel(m_pBits80, m_pYTable80, m_Width, px, py);
    case kFrameDepth16:
        return CCovers16::GetPixel(m_pBits, m_pYTable, m_Width, px, py) ||
               CCovers16::GetPixel(m_pBits80, m_pYTable80, m_Width, px, py);
    case kFrameDepth24:
        return CCovers24::GetPixel(m_pBits, m_pYTable, m_Width, px, py) ||
               CCovers24::GetPixel(m_pBits80, m_pYTable80, m_Width, px, py);
    default:
        return false;
    }
}

bool CFrame::GetRandomTouchingPos(CPoint* out) const {
    bool touching = false;
    // Up to 30 random samples over the frame's area. When none touches, out still holds the last
    // sampled point and false is returned.
    for (int attempt = 0; attempt < 30 && !touching; ++attempt) {
        const int32_t r1 = int32_t(LocalRand.Rand(uint32_t(m_Width)));
        const int32_t r2 = int32_t(LocalRand.Rand(uint32_t(m_Height)));
        out->x = m_UpperLeftOffsetX + r1;
        out->y = m_UpperLeftOffsetY + r2;
        touching = Touching(out->x, out->y);
    }
    return touching;
}

// ---------------------------------------------------------------------------
// Lines

void CFrame::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour) {
    if (!m_pBits || IsRunLength())
        return;
    CRect clip;
    GetClippingRect(&clip);
    // Clipping happens in positioned coordinates before the offset is removed, so InerDrawLine can
    // write without bounds checks.
    if (!ClipLine(&clip, &x1, &y1, &x2, &y2))
        return;
    x1 -= m_UpperLeftOffsetX;
    x2 -= m_UpperLeftOffsetX;
    y1 -= m_UpperLeftOffsetY;
    y2 -= m_UpperLeftOffsetY;
    switch (m_Flags & kFrameDepthMask) {
    case kFrameDepth8:  InerDrawLine<uint8_t>(m_pBits, m_pYTable, x1, y1, x2, y2, uint8_t(colour.CalculateColor8())); break;
    case kFrameDepth16: InerDrawLine<uint16_t>(m_pBits, m_pYTable, x1, y1, x2, y2, colour.Get16()); break;
    case kFrameDepth24: InerDrawLine<Pixel24>(m_pBits, m_pYTable, x1, y1, x2, y2, colour.Get24()); break;
    case kFrameDepth32: InerDrawLine<Pixel32>(m_pBits, m_pYTable, x1, y1, x2, y2, colour.Get32()); break;
    default:            break;
    }
}

// One-pixel anti-aliased lines below 32 bits; the thick 32-bit line is still to come.
void CFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) {
    if (!m_pBits || IsRunLength())
        return;
    // Both kinds of line are drawn by installed hooks, and with no hook nothing is drawn. width
    // reaches only the thick-line hook.
    if (m_Flags & kFrameDepth32) {
        if (GetFrameBlitHooks().m_pDrawThickLine)
            GetFrameBlitHooks().m_pDrawThickLine(this, x1, y1, x2, y2, colour, width);
    } else if (GetFrameBlitHooks().m_pDrawAALine)
        GetFrameBlitHooks().m_pDrawAALine(this, x1, y1, x2, y2, colour);
}

// ---------------------------------------------------------------------------
// Boxes and fills

void CFrame::FillBox(const CRect* rect, const CColor& colour) {
    if (!m_pBits || IsRunLength())
        return;
    CRect box = *rect;
    // Reversed corners are swapped, so (10,0)-(0,5) fills the same box as (0,0)-(10,5); right and
    // bottom stay exclusive.
    if (box.left > box.right) {
        const int32_t t = box.left;
        box.left = box.right;
        box.right = t;
    }
    if (box.top > box.bottom) {
        const int32_t t = box.top;
        box.top = box.bottom;
        box.bottom = t;
    }
    CRect clip;
    GetClippingRect(&clip);
    // A box that ends up empty after clipping returns before any offset or fill.
    if (!ClipRect(&clip, &box) || box.left >= box.right || box.top >= box.bottom)
        return;
    box.OffsetRect(-m_UpperLeftOffsetX, -m_UpperLeftOffsetY);
    const uint32_t alpha = colour.GetAlpha();
    switch (m_Flags & kFrameDepthMask) {
    case kFrameDepth8:
        FillRows<uint8_t>(m_pBits, m_pYTable, box, uint8_t(colour.CalculateColor8()));
        break;
    case kFrameDepth24:
        FillRows<Pixel24>(m_pBits, m_pYTable, box, colour.Get24());
        break;
    case kFrameDepth16:
        // Only full alpha is a plain store at 16 bits. Lower alphas blend each pixel, and at alpha
        // 0 Blend16 leaves pixels unchanged.
        if (alpha == 255) {
            FillRows<uint16_t>(m_pBits, m_pYTable, box, colour.Get16());
            break;
        }
        for (int32_t y = box.top; y < box.bottom; ++y) {
            uint16_t* p = reinterpret_cast<uint16_t*>(m_pBits) + m_pYTable[y] + box.left;
            for (int32_t x = box.left; x < box.right; ++x, ++p)
                *p = Blend16(*p, colour.Get16(), alpha);
        }
        break;
    case kFrameDepth32:
        // Nearly clear draws nothing and nearly opaque draws the colour itself.
        if (alpha < 8)
            break;
        if (alpha > 247) {
            // As whole words: the row loop then runs as wide stores.
            uint32_t word;
            // Get32 yields a Pixel32, so its bytes are copied into a word; FillRows<uint32_t> then
            // stores whole words.
            memcpy(&word, &colour.Get32(), sizeof(word));
            FillRows<uint32_t>(m_pBits, m_pYTable, box, word);
            break;
        }
        BlendBox32(m_pBits, m_pYTable, box, colour, alpha);
        break;
    default:
        break;
    }
}

void CFrame::FillBox8(int32_t l, int32_t t, int32_t r, int32_t b, uint32_t index) {
    if (!m_pBits || IsRunLength())
        return;
    CRect box(l, t, r, b);
    CRect clip;
    GetClippingRect(&clip);
    if (!ClipRect(&clip, &box) || box.left >= box.right || box.top >= box.bottom)
        return;
    box.OffsetRect(-m_UpperLeftOffsetX, -m_UpperLeftOffsetY);
    // Meant for 8-bit frames; at other depths the bytes of the box's pixels.
    const uint32_t bytesPerPixel = GetBytesPerPixel();
    // The index's low byte is set across every byte of the box's rows, so a pixel wider than one
    // byte gets that byte repeated.
    for (int32_t y = box.top; y < box.bottom; ++y)
        memset(m_pBits + (size_t(m_pYTable[y]) + box.left) * bytesPerPixel, int(index & 255),
               size_t(box.Width()) * bytesPerPixel);
}

void CFrame::Fill(const CColor& colour) {
    if (!m_pBits || IsRunLength())
        return;
    // Whole rows of the scan width, so the padding of each row is filled too.
    const CRect all(0, 0, int32_t(GetScanWidth()), int32_t(m_Height));
    switch (m_Flags & kFrameDepthMask) {
    case kFrameDepth8:  FillRows<uint8_t>(m_pBits, m_pYTable, all, uint8_t(colour.CalculateColor8())); break;
    case kFrameDepth16: FillRows<uint16_t>(m_pBits, m_pYTable, all, colour.Get16()); break;
    case kFrameDepth24: FillRows<Pixel24>(m_pBits, m_pYTable, all, colour.Get24()); break;
    case kFrameDepth32: FillRows<Pixel32>(m_pBits, m_pYTable, all, colour.Get32()); break;
    default:            break;
    }
}

void CFrame::Fill8(uint32_t index) {
    if (!m_pBits || IsRunLength())
        return;
    // One memset over the first m_Width * m_Height * bytes-per-pixel bytes, counted from the start
    // of the bits.
    memset(m_pBits, int(index & 255), size_t(m_Width) * m_Height * GetBytesPerPixel());
}

void CFrame::Erase(const CFrame* other, int32_t x, int32_t y) {
    const int32_t left = x + other->GetUpperLeftOffsetX();
    const int32_t top = y + other->GetUpperLeftOffsetY();
    // The other frame's own offset is added to (x, y), so the erased rectangle is where that frame
    // would sit when drawn there.
    const CRect rect(left, top, left + int32_t(other->GetWidth()), top + int32_t(other->GetHeight()));
    Erase(&rect);
}

void CFrame::TransBox(const CRect* rect, CPalette* lookup) {
    // The lookup is read as a table of 256 bytes.
    if (!m_pBits || IsRunLength() || !lookup || !lookup->HasData() || GetPaletteSize(lookup->GetKind()) < 256)
        return;
    CRect box = *rect;
    CRect clip;
    GetClippingRect(&clip);
    if (!ClipRect(&clip, &box) || box.left >= box.right || box.top >= box.bottom)
        return;
    box.OffsetRect(-m_UpperLeftOffsetX, -m_UpperLeftOffsetY);
    const uint32_t depth = m_Flags & kFrameDepthMask;
    const uint8_t* table = lookup->GetData();
    if (depth == kFrameDepth8) {
        for (int32_t y = box.top; y < box.bottom; ++y) {
            uint8_t* p = m_pBits + m_pYTable[y] + box.left;
            for (int32_t x = box.left; x < box.right; ++x, ++p)
                *p = table[*p];
        }
        return;
    }
    if (depth != kFrameDepth16 && depth != kFrameDepth24)
        return;
    // How the lookup darkens or brightens a mid grey of the game palette. Without
    // a game palette (or with a black mid grey) there is nothing to measure.
    const CPalette* game = CGamePaletteTables::GetGamePalette();
    if (!game->HasData() || game->GetKind() != kPaletteRGB)
        return;
    // The low byte of the game palette's index for (128,128,128), which keeps the entry reads
    // inside its 256 entries.
    const uint32_t m = game->GetColorIndex(128, 128, 128, 0, 256) & 255;
    const uint8_t* entries = game->GetData();
    if (!entries[m * 3])
        return;
    // Compares the first byte of the grey's entry with that of the entry the lookup maps it to.
    // Example: 128 mapped to an entry starting 64 gives f = 0.5.
    const float f = float(entries[table[m] * 3]) / float(entries[m * 3]);
    if (depth == kFrameDepth24) {
        if (f != s_TransBoxFactor) {
            for (uint32_t v = 0; v < 256; ++v) {
                const float scaled = std::round(float(v) * f);
                // Each byte value is scaled and rounded, saturating at 255; with f = 0.5, a byte
                // of 200 becomes 100.
                s_TransBoxTable[v] = scaled >= 255.0f ? 255 : uint8_t(scaled);
            }
            s_TransBoxFactor = f;
        }
        for (int32_t y = box.top; y < box.bottom; ++y) {
            uint8_t* p = m_pBits + (size_t(m_pYTable[y]) + box.left) * 3;
            for (int32_t i = 0; i < box.Width() * 3; ++i, ++p)
                *p = s_TransBoxTable[*p];
        }
        return;
    }
    // 16-bit frames get the factor as an overlay through FillBox, which clips the rectangle
    // itself. f = 2 gives white at min(1, 0.2) * 255 = 51, and f = 0.5 gives black at alpha 127.
    if (f > 1.0f) {
        const float amount = std::fmin(1.0f, (f - 1.0f) * 0.2f);
        FillBox(rect, CColor(255, 255, 255, uint32_t(amount * 255.0f)));
    } else {
        FillBox(rect, CColor(0, 0, 0, uint32_t((1.0f - f) * 255.0f)));
    }
}

// ---------------------------------------------------------------------------
// Scans

bool CFrame::HasBitsSet() const {
    if (!m_pBits || IsRunLength())
        return false;
    const uint32_t depth = m_Flags & kFrameDepthMask;
    // Rows are read through yTable, so padding past m_Width is ignored. At 16 bits the default
    // case returns false.
    for (uint32_t y = 0; y < m_Height; ++y) {
        switch (depth) {
        case kFrameDepth8:
        case kFrameDepth24: {
            const uint32_t bytes = m_Width * (depth == kFrameDepth8 ? 1 : 3);
            const uint8_t* p = m_pBits + size_t(m_pYTable[y]) * (depth == kFrameDepth8 ? 1 : 3);
            for (uint32_t i = 0; i < bytes; ++i)
                if (p[i])
                    return true;
            break;
        }
        // At 32 bits only the alpha byte counts, so opaque black is set and transparent colour is
        // not.
        case kFrameDepth32: {
            const uint8_t* p = m_pBits + size_t(m_pYTable[y]) * 4;
            for (uint32_t x = 0; x < m_Width; ++x)
                if (p[x * 4 + 3])
                    return true;
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

void CFrame::GetNot0Rect(CRect* out) const {
    out->SetRect(0, 0, 0, 0);
    if (!m_pBits || !m_Width || !m_Height)
        return;
    // Plain 32-bit frames count a pixel only when its alpha exceeds 7; other frames count any
    // nonzero PPoint.
    const bool alphaOnly = (m_Flags & kFrameDepth32) && !IsRunLength();
    auto isSet = [&](uint32_t x, uint32_t y) -> bool {
        if (alphaOnly)
            return m_pBits[(size_t(m_pYTable[y]) + x) * 4 + 3] > 7;
        return PPoint(int32_t(x), int32_t(y)) != 0;
    };
    auto rowSet = [&](uint32_t y) {
        for (uint32_t x = 0; x < m_Width; ++x)
            if (isSet(x, y))
                return true;
        return false;
    };
    auto columnSet = [&](uint32_t x, uint32_t top, uint32_t bottom) {
        for (uint32_t y = top; y < bottom; ++y)
            if (isSet(x, y))
                return true;
        return false;
    };
    // The result is frame-relative with right and bottom exclusive. Example: set pixels only at
    // (2,3) and (5,4) give (2,3,6,5).
    uint32_t top = 0;
    while (top < m_Height && !rowSet(top))
        ++top;
    if (top == m_Height)
        return;
    // The top scan found a set row, so the bottom, left and right scans each stop at or before it
    // and need no bound.
    uint32_t bottom = m_Height;
    while (!rowSet(bottom - 1))
        --bottom;
    uint32_t left = 0;
    while (!columnSet(left, top, bottom))
        ++left;
    uint32_t right = m_Width;
    while (!columnSet(right - 1, top, bottom))
        --right;
    out->SetRect(int32_t(left), int32_t(top), int32_t(right), int32_t(bottom));
}

bool CFrame::UseColor0() const {
    if (m_Flags & kFrameColor0Known)
        return (m_Flags & kFrameUsesColor0) != 0;
    if (!m_pBits || IsRunLength() || !(m_Flags & kFrameDepth8))
        return false;
    // The known bit is set even when no zero is found, so a later call returns the cached false.
    // Non-8-bit and run-length frames return false without caching.
    uint32_t flags = m_Flags | kFrameColor0Known;
    for (uint32_t y = 0; y < m_Height && !(flags & kFrameUsesColor0); ++y)
        if (memchr(m_pBits + m_pYTable[y], 0, m_Width))
            flags |= kFrameUsesColor0;
    // The answer is a cache of the pixels, not part of the frame's value.
    const_cast<CFrame*>(this)->m_Flags = flags;
    return (flags & kFrameUsesColor0) != 0;
}

uint8_t CFrame::GetAverageColor(CPalette* palette, const unsigned char* table) const {
    // An empty frame has no average: transparent black.
    const uint32_t count = uint32_t(m_Width) * m_Height;
    if (!m_pBits || IsRunLength() || !(m_Flags & kFrameDepth8) || !count || !palette || !table)
        return 0;
    // Sums are 64-bit because one channel of a 4096 x 4096 frame can reach 255 * 16777216, past 32
    // bits.
    uint64_t sums[3] = { 0, 0, 0 };
    for (uint32_t y = 0; y < m_Height; ++y) {
        const uint8_t* p = m_pBits + m_pYTable[y];
        for (uint32_t x = 0; x < m_Width; ++x) {
            const uint8_t* entry = table + p[x] * 3;
            sums[0] += entry[0];
            sums[1] += entry[1];
            sums[2] += entry[2];
        }
    }
    // Each channel mean truncates, so two pixels whose entries start 10 and 21 give 15; the
    // palette then picks the index for the mean colour.
    return uint8_t(palette->GetColorIndex(uint32_t(sums[0] / count), uint32_t(sums[1] / count),
                                          uint32_t(sums[2] / count), 0, 256));
}

// ---------------------------------------------------------------------------
// Transformed blits and shapes

