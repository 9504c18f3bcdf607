/*
 * Draws a one-pixel anti-aliased line. RenderAALine turns the float end points into 16.16 fixed
 * point relative to the surface's upper-left offset, clips them against the clipping rectangle in
 * the same grid, and picks the inner loop for the surface depth. InnerDrawLine walks the major
 * axis one whole pixel at a time while carrying the minor coordinate in 16.16. It hands the two
 * pixels that straddle that coordinate to the depth's Mix, with weights that add up to 255.
 */
#include "drawing/LineDrawing.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "drawing/BlitType.h"
#include "foundation/Platform.h"
#include "images/Frame.h"

namespace {

const int32_t kOne = 0x10000;                          // 1.0 in 16.16

// Far coordinates are held where the 16.16 form still fits, so that the
// clipper, not an overflow, decides what is visible.
int32_t ToFixed(float value) {
    const float fixed = value * 65536.0f;
    // The negated test also catches NaN, which lands on the low bound. The bounds are plus or
    // minus 2^30, that is 16384 pixels; 3.5 becomes 229376.
    if (!(fixed > -1073741824.0f))
        return -1073741824;
    if (fixed > 1073741824.0f)
        return 1073741824;
    return int32_t(fixed);
}

// A clip edge in 16.16; edges of the largest frames are held in range.
int32_t EdgeToFixed(int32_t edge) {
    // The product is taken in 64 bits, so an edge of 40000 pixels (2,621,440,000 in 16.16)
    // saturates to INT32_MAX instead of wrapping.
    const int64_t fixed = int64_t(edge) * kOne;
    return fixed < INT32_MIN ? INT32_MIN : fixed > INT32_MAX ? INT32_MAX : int32_t(fixed);
}

// The slope as 16.16, never reaching past the far end over the whole run.
int32_t Slope(int32_t minor, int32_t major) {
    int32_t slope = divlong(minor, abs(major), 16);
    // The quotient is multiplied by the whole-pixel length of the run. If that overshoots |minor|,
    // the slope steps one unit toward zero: a quotient of 21846 over a 3-pixel run gives 65538 >
    // 65536, so it becomes 21845.
    if (std::llabs(int64_t(slope) * (major >> 16)) > std::llabs(int64_t(minor)))
        slope += slope > 0 ? -1 : 1;
    return slope;
}

// Floor division of a signed product by a power of two.
inline int32_t FloorShift(int32_t value, int shift) {
    // Rounds toward minus infinity without shifting a negative number: -33 with shift 5 gives
    // -((33 + 31) >> 5) = -2, which is floor(-33 / 32).
    return value >= 0 ? value >> shift : -((-value + (1 << shift) - 1) >> shift);
}

} // namespace

// ---------------------------------------------------------------------------
// Mixers

uint8_t CGetPixelWithAlpha8To8::Mix(uint8_t old, uint8_t colour, uint32_t weight) {
    const int w = int(weight);
    // Palette colours are blended in RGB by weight / 256, truncating toward zero. The result goes
    // back to an index through the 15-bit inverse palette, which the three rounding tables index
    // by summing per-channel entries.
    const int r0 = int(CBlitType::GamePalettIndexRedComponent[old]);
    const int g0 = int(CBlitType::GamePalettIndexGreenComponent[old]);
    const int b0 = int(CBlitType::GamePalettIndexBlueComponent[old]);
    const int r = r0 + w * (int(CBlitType::GamePalettIndexRedComponent[colour]) - r0) / 256;
    const int g = g0 + w * (int(CBlitType::GamePalettIndexGreenComponent[colour]) - g0) / 256;
    const int b = b0 + w * (int(CBlitType::GamePalettIndexBlueComponent[colour]) - b0) / 256;
    const uint8_t* inverse = CBlitType::InvGamePalette15.GetData();
    // Without inverse palette data the result is index 0.
    if (!inverse)
        return 0;
    return inverse[CBlitType::RoundingTable8To5BitShift10[r & 255] + CBlitType::RoundingTable8To5BitShift5[g & 255] +
                   CBlitType::RoundingTable8To5Bit[b & 255]];
}

uint16_t CGetPixelWithAlpha16To16::Mix(uint16_t old, uint16_t colour, uint32_t weight) {
    // The 8-bit weight is cut to the field width, 0..31 for red and blue and 0..63 for green, so
    // weight 255 stops short of the colour. Red 0 toward 31 with w5 = 31 gives 961 >> 5 = 30.
    const int w5 = int(weight >> 3);
    const int w6 = int(weight >> 2);
    const int r0 = old >> 11, g0 = (old >> 5) & 63, b0 = old & 31;
    // Since w5 and w6 stay below 32 and 64 and FloorShift rounds down, each field ends between its
    // old value and the colour's, so the packing needs no masks.
    const int r = r0 + FloorShift(w5 * ((colour >> 11) - r0), 5);
    const int g = g0 + FloorShift(w6 * (((colour >> 5) & 63) - g0), 6);
    const int b = b0 + FloorShift(w5 * ((colour & 31) - b0), 5);
    return uint16_t((r << 11) | (g << 5) | b);
}

Pixel24 CGetPixelWithAlpha24To24::Mix(Pixel24 old, Pixel24 colour, uint32_t weight) {
    const int w = int(weight);
    Pixel24 out;
    // Integer division truncates toward zero: weight 255 from 0 toward 255 gives 254.
    out.blue = uint8_t(old.blue + w * (colour.blue - old.blue) / 256);
    out.green = uint8_t(old.green + w * (colour.green - old.green) / 256);
    out.red = uint8_t(old.red + w * (colour.red - old.red) / 256);
    return out;
}

Pixel32 CGetPixelWithAlpha32To32::Mix(Pixel32 old, Pixel32 colour, uint32_t weight) {
    // The colour's own alpha scales the weight before the 255-based mix, so alpha 255 with weight
    // 128 gives a = 127; the old alpha byte is kept.
    const int a = int((colour.alpha * weight) >> 8);
    Pixel32 out = old;
    out.blue = uint8_t(old.blue + a * (colour.blue - old.blue) / 255);
    out.green = uint8_t(old.green + a * (colour.green - old.green) / 255);
    out.red = uint8_t(old.red + a * (colour.red - old.red) / 255);
    return out;
}

// ---------------------------------------------------------------------------
// Inner loop

template <class Getter, class Pixel>
void CInnerDrawLine<Getter, Pixel>::InnerDrawLine(CFrameInterface* surface, int32_t x1, int32_t y1, int32_t x2,
                                                  int32_t y2, Pixel colour) {
    // Returns without drawing when the surface has no buffer or no row table; rows[y] is the
    // offset of row y in Pixel elements.
    Pixel* pixels = reinterpret_cast<Pixel*>(surface->GetBuffer());
    const uint32_t* rows = surface->GetYTable();
    if (!pixels || !rows)
        return;

    // The clipping rectangle in the pixel grid bounds the tested path.
    CRect clip;
    surface->GetClippingRect(&clip);
    // The rectangle moves by the negated upper-left offset, the same shift RenderAALine gave the
    // end points.
    clip.OffsetRect(-surface->GetUpperLeftOffsetX(), -surface->GetUpperLeftOffsetY());
    // put checks the rectangle only when tested is set; otherwise it writes at rows[y] + x
    // unchecked.
    auto put = [&](int32_t x, int32_t y, uint32_t weight, bool tested) {
        if (tested && !(clip.left <= x && x < clip.right && clip.top <= y && y < clip.bottom))
            return;
        Pixel* p = pixels + rows[y] + x;
        *p = Getter::Mix(*p, colour, weight);
    };

    const int32_t dx = x2 - x1;
    const int32_t dy = y2 - y1;
    // |dx| >= |dy| makes x the major axis, so a 45-degree line walks along x; the 64-bit widening
    // keeps llabs clear of INT32_MIN.
    if (std::llabs(int64_t(dx)) >= std::llabs(int64_t(dy))) {
        // Swapping the ends makes the major coordinate rise, so the loop can count up.
        if (dx < 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const int32_t slope = Slope(y2 - y1, x2 - x1);
        const int32_t m1 = y1 >> 16, m2 = y2 >> 16;
        const int32_t height = int32_t(surface->GetHeight());
        // Checks are skipped only when both end rows are above 0 and at least three rows from the
        // bottom, leaving room for row r + 1. Because Slope never overshoots the far end, the rows
        // in between stay inside those bounds.
        const bool tested = !(m1 > 0 && m1 + 2 < height && m2 > 0 && m2 + 2 < height);
        int32_t y = y1;
        for (int32_t c = x1 >> 16, last = x2 >> 16; c <= last; ++c, y += slope) {
            // A y below zero reads as row 0 rather than a negative row.
            const int32_t r = y < 0 ? 0 : y >> 16;
            // f holds the top eight bits of the fraction. y = 0x28000 (2.5) gives r = 2 and f =
            // 128, so row 2 gets weight 127 and row 3 gets 128.
            const uint32_t f = uint32_t(y >> 8) & 255;
            put(c, r, 255 - f, tested);
            put(c, r + 1, f, tested);
        }
    } else {
        if (dy < 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        // Same walk with the axes swapped: y is major and x carries the 16.16 column.
        const int32_t slope = Slope(x2 - x1, y2 - y1);
        const int32_t m1 = x1 >> 16, m2 = x2 >> 16;
        const int32_t width = int32_t(surface->GetWidth());
        const bool tested = !(m1 > 0 && m1 + 2 < width && m2 > 0 && m2 + 2 < width);
        int32_t x = x1;
        for (int32_t r = y1 >> 16, last = y2 >> 16; r <= last; ++r, x += slope) {
            const int32_t c = x < 0 ? 0 : x >> 16;
            const uint32_t f = uint32_t(x >> 8) & 255;
            put(c, r, 255 - f, tested);
            put(c + 1, r, f, tested);
        }
    }
}

// Explicit instantiations let the header declare the template while its body stays here;
// RenderAALine calls exactly these four.
template class CInnerDrawLine<CGetPixelWithAlpha8To8, uint8_t>;
template class CInnerDrawLine<CGetPixelWithAlpha16To16, uint16_t>;
template class CInnerDrawLine<CGetPixelWithAlpha24To24, Pixel24>;
template class CInnerDrawLine<CGetPixelWithAlpha32To32, Pixel32>;

// ---------------------------------------------------------------------------

void RenderAALine(CFrameInterface* surface, float x1, float y1, float x2, float y2, const CColor& colour) {
    CRect clip;
    surface->GetClippingRect(&clip);
    const int32_t ulx = surface->GetUpperLeftOffsetX();
    const int32_t uly = surface->GetUpperLeftOffsetY();

    // The end points move into the surface's grid before conversion, so the clip and the inner
    // loop both see coordinates without the offset.
    int32_t fx1 = ToFixed(x1 - float(ulx));
    int32_t fy1 = ToFixed(y1 - float(uly));
    int32_t fx2 = ToFixed(x2 - float(ulx));
    int32_t fy2 = ToFixed(y2 - float(uly));

    const CRect grid(EdgeToFixed(clip.left - ulx), EdgeToFixed(clip.top - uly), EdgeToFixed(clip.right - ulx),
                     EdgeToFixed(clip.bottom - uly));
    // ClipLine adjusts the 16.16 values in place. A false result means no part of the line is
    // inside, and nothing is drawn.
    if (!CFrameInterface::ClipLine(&grid, &fx1, &fy1, &fx2, &fy2))
        return;

    // Only the 8, 16, 24 and 32-bit cases draw; any other depth falls to default.
    switch (surface->GetFlags() & kFrameDepthMask) {
    case kFrameDepth8: {
        const uint8_t index = uint8_t(colour.IsIndexKnown() ? colour.Get8() : colour.CalculateColor8());
        // At 8 bits each end point loses its fraction bits before the walk, which rounds a
        // negative coordinate down.
        const int32_t whole = int32_t(0xFFFF0000u);
        CInnerDrawLine<CGetPixelWithAlpha8To8, uint8_t>::InnerDrawLine(surface, fx1 & whole, fy1 & whole,
                                                                       fx2 & whole, fy2 & whole, index);
        break;
    }
    case kFrameDepth16:
        CInnerDrawLine<CGetPixelWithAlpha16To16, uint16_t>::InnerDrawLine(surface, fx1, fy1, fx2, fy2, colour.Get16());
        break;
    case kFrameDepth24:
        CInnerDrawLine<CGetPixelWithAlpha24To24, Pixel24>::InnerDrawLine(surface, fx1, fy1, fx2, fy2, colour.Get24());
        break;
    case kFrameDepth32:
        CInnerDrawLine<CGetPixelWithAlpha32To32, Pixel32>::InnerDrawLine(surface, fx1, fy1, fx2, fy2, colour.Get32());
        break;
    default:
        break;
    }
}
