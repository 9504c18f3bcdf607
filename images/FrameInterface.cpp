/*
 * Gives the frame interface its shared helpers: rectangle and line clipping, overloads that build
 * rectangles or points and forward to the virtual drawing calls, colour gradients, and an outline
 * traced from run-length layers. The helpers decide only geometry and colour; pixels are written
 * through Line, FillBox, PSet, Blit and the other interface calls. Rectangles are half-open, so
 * right and bottom lie one past the last pixel, and calls to Line pass r - 1 and b - 1 as end
 * points. The outline keeps its per-row edges in one static table that every call clears and
 * reuses.
 */
#include "images/FrameInterface.h"

#include <cmath>

DEFINE_CLASS_INFO(CFrameInterface, CObject, 2.0f, true)

void CFrameInterface::AddProperties() {}

// The last value is 255 for BLACK and WHITE and 0 for NOTHING, so NOTHING differs from BLACK only
// there.
const CColor CFrameInterface::BLACK(0, 0, 0, 255);
const CColor CFrameInterface::WHITE(255, 255, 255, 255);
const CColor CFrameInterface::NOTHING(0, 0, 0, 0);

// Only stores the arguments; draw is kept as 1 or 0 and the drawn rectangle starts with zero size.
CBlitXParams::CBlitXParams(const CFrameInterface* source, float x, float y, float rotation, float scaleX, float scaleY,
                           const CColor& colour, uint32_t mode, float pivotX, float pivotY, bool draw)
    : m_Color(colour),
      m_Mode(mode),
      m_DrawnRect(0, 0, 0, 0),
      m_pSource(source),
      m_X(x),
      m_Y(y),
      m_Rotation(rotation),
      m_ScaleX(scaleX),
      m_ScaleY(scaleY),
      m_PivotX(pivotX),
      m_PivotY(pivotY),
      m_Draw(draw ? 1 : 0) {}

CShape2DRenderParams::CShape2DRenderParams()
    : m_Color(CFrameInterface::WHITE), m_Mode(0), m_DrawnRect(0, 0, 0, 0) {}

CFrameInterface::CFrameInterface() {
    InitProperties();
}

CFrameInterface::~CFrameInterface() {
    FreeProperties();
}

// The base form draws nothing and returns 0 whatever it is given.
int CFrameInterface::BlitX(const CFrameInterface*, float, float, float, float, float, const CColor&, uint32_t, float,
                           float) {
    return 0;
}

// ---------------------------------------------------------------------------
// Clipping

int CFrameInterface::ClipRect(const CRect* clip, CRect* rect) {
    // Each edge is pulled in only when it lies outside the clip, and emptiness is checked only
    // after a move. Example: rect left 2, right 8 against clip left 5 gives left 5 and result 1;
    // against clip left 9 it gives left 9 >= right 8 and result 0.
    if (rect->top < clip->top) {
        rect->top = clip->top;
        if (rect->top >= rect->bottom)
            return 0;
    }
    if (rect->bottom > clip->bottom) {
        rect->bottom = clip->bottom;
        if (rect->top >= rect->bottom)
            return 0;
    }
    if (rect->left < clip->left) {
        rect->left = clip->left;
        if (rect->left >= rect->right)
            return 0;
    }
    if (rect->right > clip->right) {
        rect->right = clip->right;
        if (rect->left >= rect->right)
            return 0;
    }
    return 1;
}

// The source loses exactly as many pixels on each side as the destination, so both stay the same
// size and aligned. Example: dest left -3 against clip left 0 moves source left on by 3. On a 0
// return both rectangles may already be partly changed.
int CFrameInterface::ClipRects(const CRect* clip, CRect* source, CRect* dest) {
    if (dest->top < clip->top) {
        source->top += clip->top - dest->top;
        dest->top = clip->top;
        if (dest->top >= dest->bottom)
            return 0;
    }
    if (dest->bottom > clip->bottom) {
        source->bottom -= dest->bottom - clip->bottom;
        dest->bottom = clip->bottom;
        if (dest->top >= dest->bottom)
            return 0;
    }
    if (dest->left < clip->left) {
        source->left += clip->left - dest->left;
        dest->left = clip->left;
        if (dest->left >= dest->right)
            return 0;
    }
    if (dest->right > clip->right) {
        source->right -= dest->right - clip->right;
        dest->right = clip->right;
        if (dest->left >= dest->right)
            return 0;
    }
    return 1;
}

namespace {

// One bit per side a point lies beyond; a point above and left of the box carries kAbove |
// kLeftOf.
enum : uint32_t { kAbove = 1, kRightOf = 2, kBelow = 4, kLeftOf = 8 };

// Integer coordinates are truncated toward zero after each float step.
inline int32_t  FromFloat(float v, int32_t)     { return int32_t(v); }
// The unused second argument only picks the overload from T.
inline float    FromFloat(float v, float)       { return v; }

// Clips to the half-open box left <= x < right, top <= y < bottom, so a moved end lands on right -
// 1 or bottom - 1.
template <class T>
struct CLineClipper {
    T left, top, right, bottom;

    bool Inside(T x, T y) const { return left <= x && x < right && top <= y && y < bottom; }

    uint32_t Code(T x, T y) const {
        uint32_t code = 0;
        if (y < top)        code |= kAbove;
        if (x >= right)     code |= kRightOf;
        if (y >= bottom)    code |= kBelow;
        if (x < left)       code |= kLeftOf;
        return code;
    }

    // Moves an end point with a non-zero code onto the rectangle, along the
    // line through the two original points.
    void Move(uint32_t code, T* x, T* y, T x1, T y1, T x2, T y2) const {
        // Clip has already rejected a vertical line with x outside, so here the code is kAbove or
        // kBelow; the horizontal case below mirrors it.
        if (x1 == x2) {
            *y = (code & kAbove) ? top : bottom - 1;
            return;
        }
        if (y1 == y2) {
            *x = (code & kLeftOf) ? left : right - 1;
            return;
        }
        // The differences in float: the ends may lie a whole integer range apart.
        const float m = (float(y2) - float(y1)) / (float(x2) - float(x1));
        const float b = float(y1) - m * float(x1);
        // Sides are tried in a fixed order and the first crossing inside the box wins. Example:
        // box 0..10, from (-2,-4) to (6,4): m 1, b -2; the code holds kAbove and kLeftOf, and the
        // top alone gives (2,0), so the left side is never tried.
        static const uint32_t kOrder[4] = { kAbove, kRightOf, kBelow, kLeftOf };
        for (uint32_t bit : kOrder) {
            if (!(code & bit))
                continue;
            T nx, ny;
            switch (bit) {
            case kAbove:    ny = top;        nx = FromFloat((float(ny) - b) / m, T()); break;
            case kRightOf:  nx = right - 1;  ny = FromFloat(m * float(nx) + b, T()); break;
            case kBelow:    ny = bottom - 1; nx = FromFloat((float(ny) - b) / m, T()); break;
            default:        nx = left;       ny = FromFloat(m * float(nx) + b, T()); break;
            }
            *x = nx;
            *y = ny;
            if (Inside(nx, ny))
                return;
        }
    }

    bool Clip(T* x1, T* y1, T* x2, T* y2) const {
        if (Inside(*x1, *y1) && Inside(*x2, *y2))
            return true;
        const uint32_t code1 = Code(*x1, *y1);
        const uint32_t code2 = Code(*x2, *y2);
        // A shared bit puts both ends beyond the same side, so no part of the line can be inside.
        if (code1 & code2)
            return false;
        // Both ends move along the line through the original points, so the second move does not
        // depend on the first.
        T nx1 = *x1, ny1 = *y1, nx2 = *x2, ny2 = *y2;
        if (code1)
            Move(code1, &nx1, &ny1, *x1, *y1, *x2, *y2);
        if (code2)
            Move(code2, &nx2, &ny2, *x1, *y1, *x2, *y2);
        // A moved end still outside means the line passes the box by a corner; the caller's points
        // are left unchanged.
        if (!Inside(nx1, ny1) || !Inside(nx2, ny2))
            return false;
        *x1 = nx1;
        *y1 = ny1;
        *x2 = nx2;
        *y2 = ny2;
        return true;
    }
};

} // namespace

bool CFrameInterface::ClipLine(const CRect* clip, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
    const CLineClipper<int32_t> clipper{clip->left, clip->top, clip->right, clip->bottom};
    return clipper.Clip(x1, y1, x2, y2);
}

// The float box is half-open too: a point exactly on right or bottom counts as outside.
bool CFrameInterface::ClipLine(const CFRect* clip, float* x1, float* y1, float* x2, float* y2) {
    const CLineClipper<float> clipper{clip->left, clip->top, clip->right, clip->bottom};
    return clipper.Clip(x1, y1, x2, y2);
}

// ---------------------------------------------------------------------------
// Convenience forms

int CFrameInterface::Blit(const CFrameInterface* source, int32_t x, int32_t y, const CBlitType* blitType) {
    // The source's whole clipping rectangle is drawn, shifted by x and y; nothing is clipped here.
    CRect sourceRect;
    source->GetClippingRect(&sourceRect);
    CRect destRect = sourceRect;
    destRect.OffsetRect(x, y);
    return Blit(source, &sourceRect, &destRect, blitType);
}

int CFrameInterface::Blit(const CFrameInterface* source, int32_t x, int32_t y, const CRect* clip,
                          const CBlitType* blitType) {
    CRect sourceRect;
    source->GetClippingRect(&sourceRect);
    CRect destRect = sourceRect;
    destRect.OffsetRect(x, y);
    // A destination wholly outside clip draws nothing and returns 0.
    if (!ClipRects(clip, &sourceRect, &destRect))
        return 0;
    return Blit(source, &sourceRect, &destRect, blitType);
}

int CFrameInterface::Blit(const CFrameInterface* source, CRect* sourceRect, int32_t x, int32_t y,
                          const CBlitType* blitType) {
    CRect destRect = *sourceRect;
    destRect.OffsetRect(x, y);
    return Blit(source, sourceRect, &destRect, blitType);
}

void CFrameInterface::Erase(int32_t l, int32_t t, int32_t r, int32_t b) {
    const CRect rect(l, t, r, b);
    Erase(&rect);
}

void CFrameInterface::FillBox(int32_t l, int32_t t, int32_t r, int32_t b, const CColor& colour) {
    const CRect rect(l, t, r, b);
    FillBox(&rect, colour);
}

void CFrameInterface::TransBox(int32_t l, int32_t t, int32_t r, int32_t b, CPalette* lookup) {
    // Reversed edges draw nothing; equal ones still reach the rectangle form.
    if (l > r || t > b)
        return;
    const CRect rect(l, t, r, b);
    TransBox(&rect, lookup);
}

void CFrameInterface::Box(int32_t l, int32_t t, int32_t r, int32_t b, const CColor& colour) {
    if (l > r) {
        const int32_t swap = l;
        l = r;
        r = swap;
    }
    if (t > b) {
        const int32_t swap = t;
        t = b;
        b = swap;
    }
    // Four strips one pixel thick along the inside of the half-open box, corners painted twice.
    // Example: (2,3,6,8) fills rows 3 and 7 from x 2 to 5 and columns 2 and 5 from y 3 to 7.
    FillBox(l, t, r, t + 1, colour);
    FillBox(l, b - 1, r, b, colour);
    FillBox(l, t, l + 1, b, colour);
    FillBox(r - 1, t, r, b, colour);
}

void CFrameInterface::Box(const CRect* rect, const CColor& colour) {
    Box(rect->left, rect->top, rect->right, rect->bottom, colour);
}

void CFrameInterface::Box3DShade(const CRect* rect, const CColor& light, const CColor& dark) {
    const int32_t l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    // Drawing order decides the corners: top-right ends dark, bottom-left light.
    Line(l, t, r - 1, t, light);
    Line(l, b - 1, r - 1, b - 1, dark);
    Line(l, t, l, b - 1, light);
    Line(r - 1, t, r - 1, b - 1, dark);
}

void CFrameInterface::Line(const CPoint* from, const CPoint* to, const CColor& colour) {
    Line(from->x, from->y, to->x, to->y, colour);
}

void CFrameInterface::LineFloat(const CFPoint* from, const CFPoint* to, const CColor& colour, float width) {
    LineFloat(from->x, from->y, to->x, to->y, colour, width);
}

void CFrameInterface::LineFloat(const CFPoint& from, const CFPoint& to, const CColor& colour, float width) {
    LineFloat(from.x, from.y, to.x, to.y, colour, width);
}

namespace {

// Halves round away from zero: 2.5 gives 3, 191.25 gives 191.
inline uint32_t RoundChannel(float v) {
    return uint32_t(int32_t(v >= 0.0f ? v + 0.5f : v - 0.5f));
}

} // namespace

// Each step adds an equal share of the difference: the first line has the start
// colour exactly, the last start + (n - 1) / n of the difference.
void CFrameInterface::FillBoxVertGradient(const CRect* rect, const CColor& from, const CColor& to) {
    const int32_t n = rect->bottom - rect->top;
    // An empty or inverted rectangle draws nothing, which also keeps n from being a zero divisor.
    if (n <= 0)
        return;
    // Only red, green and blue blend; every line is opaque. Example: 4 rows from 0 to 255 step
    // 63.75 and draw 0, 64, 128 and 191.
    float red = from.Get24().red, green = from.Get24().green, blue = from.Get24().blue;
    const float stepRed = (float(to.Get24().red) - red) / float(n);
    const float stepGreen = (float(to.Get24().green) - green) / float(n);
    const float stepBlue = (float(to.Get24().blue) - blue) / float(n);
    for (int32_t y = rect->top; y < rect->bottom; ++y) {
        const CColor colour(RoundChannel(red), RoundChannel(green), RoundChannel(blue), 255);
        Line(rect->left, y, rect->right - 1, y, colour);
        red += stepRed;
        green += stepGreen;
        blue += stepBlue;
    }
}

void CFrameInterface::FillBoxHorizontalGradient(const CRect* rect, const CColor& from, const CColor& to) {
    const int32_t n = rect->right - rect->left;
    if (n <= 0)
        return;
    float red = from.Get24().red, green = from.Get24().green, blue = from.Get24().blue;
    const float stepRed = (float(to.Get24().red) - red) / float(n);
    const float stepGreen = (float(to.Get24().green) - green) / float(n);
    const float stepBlue = (float(to.Get24().blue) - blue) / float(n);
    for (int32_t x = rect->left; x < rect->right; ++x) {
        const CColor colour(RoundChannel(red), RoundChannel(green), RoundChannel(blue), 255);
        Line(x, rect->top, x, rect->bottom - 1, colour);
        red += stepRed;
        green += stepGreen;
        blue += stepBlue;
    }
}

// ---------------------------------------------------------------------------
// Outline

namespace {

// Rows past this count are neither cleared nor traced.
const uint32_t kOutlineRows = 512;
// With right 0 a row reads empty until an opaque run lowers left and raises right.
const int32_t  kNoLeftEdge = 999;

struct CRowEdges {
    int32_t left;                                       // leading transparent pixels
    int32_t right;                                      // end of the last opaque run
    bool    IsEmpty() const { return left >= right; }
};

// Widens each row's edges by one run-length layer. A damaged row (a zero-length
// op or a run past the width) stops that row's walk.
void WidenEdges(const uint8_t* block, const uint32_t* table, uint32_t rows, uint32_t width, uint32_t pixelBytes,
                CRowEdges* edges) {
    if (!block || !table)
        return;
    // The block's first four bytes bound every offset read; a row stops once its offset reaches
    // that value.
    const uint32_t blockLength = *reinterpret_cast<const uint32_t*>(block);
    for (uint32_t y = 0; y < rows; ++y) {
        uint32_t at = table[y];
        uint32_t x = 0;
        while (x < width && at < blockLength) {
            const uint8_t op = block[at++];
            uint32_t count;
            uint32_t payload;
            bool opaque = true;
            // High bit: a transparent skip of the low seven bits' count, with no pixel bytes after
            // it.
            if (op & 0x80) {
                count = op & 0x7F;
                payload = 0;
                opaque = false;
            } else if (op & 0x40) {
                count = op & 0x3F;
                payload = count * pixelBytes;
            } else {
                count = op;
                payload = pixelBytes;
            }
            // Example: width 10, x 8 and count 3 would end at 11, so this row's walk stops.
            if (count == 0 || x + count > width)
                break;
            // Only runs with pixel data widen the edges, so leading and trailing transparency
            // stays outside the outline.
            if (opaque) {
                if (int32_t(x) < edges[y].left)
                    edges[y].left = int32_t(x);
                if (int32_t(x + count) > edges[y].right)
                    edges[y].right = int32_t(x + count);
            }
            x += count;
            at += payload;
        }
    }
}

} // namespace

void CFrameInterface::DrawOutLine(CFrameInterface* source, int32_t x, int32_t y, const CColor& colour) {
    // One table for the one drawing thread.
    static CRowEdges s_Edges[kOutlineRows];
    const int32_t originX = x + source->GetUpperLeftOffsetX();
    const int32_t originY = y + source->GetUpperLeftOffsetY();
    const uint32_t height = source->GetHeight();
    const uint32_t rows = height < kOutlineRows ? height : kOutlineRows;
    for (uint32_t i = 0; i < rows; ++i)
        s_Edges[i] = CRowEdges{kNoLeftEdge, 0};

    const uint32_t flags = source->GetFlags();
    // Without flag bits 0x2 or 0x4 no layers are walked; lines run from the origin to origin plus
    // width and height around the whole frame.
    if (!(flags & 0x6)) {
        const int32_t right = originX + int32_t(source->GetWidth());
        const int32_t bottom = originY + int32_t(height);
        Line(originX, originY, right, originY, colour);
        Line(right, originY, right, bottom, colour);
        Line(originX, bottom, right, bottom, colour);
        Line(originX, originY, originX, bottom, colour);
        return;
    }

    const uint32_t depthBytes = source->GetBytesPerPixel();
    // Other byte counts fall back to 1 so run payloads are still stepped over.
    const uint32_t pixelBytes = depthBytes >= 1 && depthBytes <= 4 ? depthBytes : 1;
    const uint32_t width = source->GetWidth();
    // Each row ends with the union of the opaque spans of the main pixels, layer 80 and, with flag
    // 0x2, layer 60.
    WidenEdges(source->GetBuffer(), source->GetYTable(), rows, width, pixelBytes, s_Edges);
    WidenEdges(source->GetBuffer80(), source->GetYTable80(), rows, width, pixelBytes, s_Edges);
    if (flags & 0x2)
        WidenEdges(source->GetBuffer60(), source->GetYTable60(), rows, width, pixelBytes, s_Edges);

    // Starting empty makes the first non-empty row draw its whole span as the top edge.
    CRowEdges previous{kNoLeftEdge, 0};
    for (uint32_t row = 0; row < rows; ++row) {
        const CRowEdges& edges = s_Edges[row];
        const int32_t py = originY + int32_t(row);
        if (edges.IsEmpty()) {
            // The first empty row below a shape closes it with the previous row's span.
            if (!previous.IsEmpty())
                Line(originX + previous.left, py, originX + previous.right - 1, py, colour);
        } else if (previous.IsEmpty()) {
            Line(originX + edges.left, py, originX + edges.right - 1, py, colour);
        } else {
            const int32_t newLeft = originX + edges.left, oldLeft = originX + previous.left;
            // Left edge moved out or stayed: the step goes on the row above plus this row's edge
            // pixel, else along this row. Example: old left 5, new left 3 draws 3 to 5 at py - 1
            // and a dot at 3.
            if (newLeft <= oldLeft) {
                Line(newLeft, py - 1, oldLeft, py - 1, colour);
                PSet(newLeft, py, colour);
            } else {
                Line(oldLeft, py, newLeft, py, colour);
            }
            // right is one past the last opaque pixel, hence the minus one; the right side mirrors
            // the left.
            const int32_t newRight = originX + edges.right - 1, oldRight = originX + previous.right - 1;
            if (newRight > oldRight) {
                Line(oldRight, py - 1, newRight, py - 1, colour);
                PSet(newRight, py, colour);
            } else {
                Line(newRight, py, oldRight, py, colour);
            }
        }
        previous = edges;
    }
}
