#pragma once
// Transformed drawing onto 32-bit frames through the anti-aliased rasterizer:
// images rotated, scaled, mirrored, tinted or added (the transformed path of
// CFrame::BlitX) and thick lines (CFrame::LineFloat at 32 bits).

#include <cstdint>

#include "foundation/Point.h"
#include "images/Color.h"

class CFrame;
class CFrameInterface;
namespace Marvokine { class CShape2D; }

extern uint32_t g_NumPixelsBlitted;             // source pixels drawn by BlitX, a statistic
extern uint32_t g_RenderWithFiltering;          // either non-zero: bilinear image spans
extern uint32_t g_ForceRenderWithFiltering;

// The source's pixels (pivot in source pixels, angle in radians) drawn at (x, y);
// drawn receives the touched destination rectangle, also when draw is false.
void        DrawImage(CFrameInterface* destination, const CFrameInterface* source, float x, float y, float pivotX,
                      float pivotY, float scaleX, float scaleY, float angle, Pixel32 colour, bool additive,
                      CRect* drawn, bool draw);
void        DrawThickLine(CFrame* frame, float x1, float y1, float x2, float y2, const CColor& colour, float width);
// The quadrilateral DrawThickLine fills (the shape emptied first).
void        MakeThickLineShape(float x1, float y1, float x2, float y2, float width, Marvokine::CShape2D* shape);

// What receives a shape's coverage span by span: covers holds one cover (0 to
// 255) a pixel, or is null when every pixel of the span has cover.
class CCoverageSink {
public:
    virtual void AddSpan(int32_t x, int32_t y, uint32_t length, const uint8_t* covers, uint8_t cover) = 0;

protected:
    ~CCoverageSink() = default;
};

// The coverage a solid fill of the shape gives on a 32-bit frame of width x
// height (CFrame::RenderShape2DOnFrame's spans, nothing blended), and the
// rectangle that fill reports as drawn.
CRect       RecordShape2DCoverage(Marvokine::CShape2D* shape, uint32_t width, uint32_t height, CCoverageSink* sink);
