#pragma once
// Pieces around the anti-aliased rasterizer: the vector path a surface fills
// (CShape2D), the rasterizer's row table kept on each frame it draws into, and
// outlines (circles, ovals, arcs, wedges, arrows) drawn as one-pixel float lines.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/MemoryPool.h"
#include "foundation/Point.h"
#include "objects/Object.h"

class CColor;
class CFrameInterface;
class CPObjectProperty;
namespace agg {
typedef unsigned char int8u;
template <class T> class row_ptr_cache;
}

namespace Marvokine {

// A path of move, line, quadratic and cubic commands over float points. Each
// command's points follow the previous command's in the point array.
class CShape2D : public CPooledClassBase {
public:
    enum CWindingRule : uint32_t {
        kEvenOdd        = 0,
        kNonZero        = 1
    };
    enum : uint32_t {
        kMove           = 0,                            // 1 point
        kLine           = 1,                            // 1 point
        kQuadCurve      = 2,                            // control, end
        kCubicCurve     = 3                             // control, control, end
    };

                            CShape2D(CWindingRule rule, unsigned int reservePoints);
    virtual                 ~CShape2D();
                            CShape2D(const CShape2D&) = delete;         // copy with Copy
    CShape2D&               operator=(const CShape2D&) = delete;

    virtual void            GetIntBounds(CRect* out) const;             // computes nothing: top := 0
    virtual void            GetFloatBounds(CFRect* out) const;          // computes nothing: top := 0

    void                    MoveTo(const CFPoint& p);
    void                    MoveTo(float x, float y);
    void                    LineTo(const CFPoint& p);
    void                    LineTo(float x, float y);
    void                    QuadCurveTo(float cx, float cy, float x, float y);
    void                    CubicCurveTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    void                    Close();                    // a line back to the path's very first point
    void                    Empty();                    // keeps the storage
    void                    Copy(const CShape2D& other);

    CWindingRule            GetWindingRule() const      { return m_WindingRule; }
    uint32_t                GetNumPoints() const        { return m_Points.GetCount(); }
    uint32_t                GetNumCommands() const      { return m_Commands.GetCount(); }
    const CFPoint*          GetPoints() const           { return m_Points.GetItems(); }
    const unsigned int*     GetCommands() const         { return m_Commands.GetItems(); }

private:
    CWindingRule            m_WindingRule;
    CArrayPOD<CFPoint>      m_Points;
    CArrayPOD<unsigned int> m_Commands;
};

} // namespace Marvokine

typedef agg::row_ptr_cache<agg::int8u> CAggRowBuffer;

// The rasterizer's rendering buffer over a frame's rows, carried by the frame
// as the dynamic property "Agg Rendering Buffer Frame Property".
class CAggRenderingBufferFrameProperty : public CObject {
    DECLARE_CLASS_INFO(CAggRenderingBufferFrameProperty)
public:
                            CAggRenderingBufferFrameProperty();         // unattached
                            ~CAggRenderingBufferFrameProperty() override;

    // Made on first use; attached again whenever the frame's pixels, size or
    // row length changed since the last call.
    static CAggRenderingBufferFrameProperty* GetAggRenderingBufferFrameProperty(const CFrameInterface* frame);
    static CPObjectProperty* GetProperty();

    CAggRowBuffer*          GetRenderingBuffer() const  { return m_pBuffer; }

private:
    void                    Attach(const CFrameInterface* frame);

    CAggRowBuffer*          m_pBuffer;                  // owned
};

void RegisterAggRenderingBufferFramePropertyDynamicProperties();

// Outlines of one-pixel lines through the surface's LineFloat; angles in
// radians, aspect = vertical radius / horizontal radius.
void DrawCircle(CFrameInterface* surface, const CFPoint& centre, float radius, const CColor& colour);
void DrawOval(CFrameInterface* surface, const CFPoint& centre, float radius, float aspect, const CColor& colour);
void DrawWedge(CFrameInterface* surface, const CFPoint& centre, float radius, float aspect, const CColor& colour,
               float startAngle, float endAngle);
void DrawArc(CFrameInterface* surface, const CFPoint& centre, float radius, float aspect, const CColor& colour,
             float startAngle, float endAngle, bool wedge);
void DrawArrow(CFrameInterface* surface, const CFPoint& from, float angle, float aspect, const CColor& colour);
uint32_t GetArcSegmentCount(float radius, float aspect);   // 10 .. 25 lines per arc
