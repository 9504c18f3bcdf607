#pragma once
// One-pixel anti-aliased lines with sub-pixel end points, mixed straight into
// a plain frame's pixels: each step along the major axis writes the two pixels
// that straddle the exact minor coordinate, weighted by its fraction.

#include <cstdint>

#include "images/Color.h"

class CFrameInterface;

// Draws from (x1, y1) to (x2, y2) in surface coordinates; any depth but 8, 16,
// 24 and 32 bits draws nothing.
void RenderAALine(CFrameInterface* surface, float x1, float y1, float x2, float y2, const CColor& colour);

// Pixel mixers: old moved toward the line colour by weight 0 .. 255.
struct CGetPixelWithAlpha8To8 {
    static uint8_t      Mix(uint8_t old, uint8_t colour, uint32_t weight);
};
struct CGetPixelWithAlpha16To16 {
    static uint16_t     Mix(uint16_t old, uint16_t colour, uint32_t weight);
};
struct CGetPixelWithAlpha24To24 {
    static Pixel24      Mix(Pixel24 old, Pixel24 colour, uint32_t weight);
};
struct CGetPixelWithAlpha32To32 {
    static Pixel32      Mix(Pixel32 old, Pixel32 colour, uint32_t weight);   // alpha byte kept
};

// The inner loop of one depth; end points in 16.16 pixel-grid coordinates,
// already clipped to the surface.
template <class Getter, class Pixel>
class CInnerDrawLine {
public:
    static void         InnerDrawLine(CFrameInterface* surface, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                      Pixel colour);
};
