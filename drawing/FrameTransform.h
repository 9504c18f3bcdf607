#pragma once
// Transformed drawing onto 32-bit frames through the anti-aliased rasterizer:
// images rotated, scaled, mirrored, tinted or added (the transformed path of
// CFrame::BlitX) and thick lines (CFrame::LineFloat at 32 bits).

#include <cstdint>

#include "foundation/Point.h"
#include "images/Color.h"

class CFrame;
class CFrameInterface;

extern uint32_t g_NumPixelsBlitted;             // source pixels drawn by BlitX, a statistic
extern uint32_t g_RenderWithFiltering;          // either non-zero: bilinear image spans
extern uint32_t g_ForceRenderWithFiltering;

// The source's pixels (pivot in source pixels, angle in radians) drawn at (x, y);
// drawn receives the touched destination rectangle, also when draw is false.
void        DrawImage(CFrameInterface* destination, const CFrameInterface* source, float x, float y, float pivotX,
                      float pivotY, float scaleX, float scaleY, float angle, Pixel32 colour, bool additive,
                      CRect* drawn, bool draw);
void        DrawThickLine(CFrame* frame, float x1, float y1, float x2, float y2, const CColor& colour, float width);
