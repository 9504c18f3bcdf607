/*
 * Builds vector paths for the rasterizer, keeps a rasterizer row table on each frame it draws
 * into, and draws outlines as one-pixel float lines. A path holds two parallel arrays: one command
 * per MoveTo, LineTo or curve call, and that command's points appended in order, so a reader walks
 * the commands and takes 1, 2 or 3 points for each. The frame property is looked up or made
 * through the frame cache and re-attached on every lookup, so its rows follow the frame's current
 * pixels. Circles, ovals and wedges all go through DrawArc, whose segment count comes from
 * GetArcSegmentCount.
 */
#include "drawing/VectorShapes.h"

#include <agg_rendering_buffer.h>

#include "drawing/FrameCache.h"
#include "foundation/Platform.h"
#include "foundation/TableMath.h"
#include "images/FrameInterface.h"
#include "objects/ObjectProperty.h"

// ---------------------------------------------------------------------------
// Paths

namespace Marvokine {

CShape2D::CShape2D(CWindingRule rule, unsigned int reservePoints) : m_WindingRule(rule) {
    // A zero reservation leaves the point array at whatever size it starts with; otherwise the
    // storage is grown before the first point is added.
    if (reservePoints)
        m_Points.GrowToSize(reservePoints);
}

CShape2D::~CShape2D() {}

void CShape2D::GetIntBounds(CRect* out) const {
    out->top = 0;
}

void CShape2D::GetFloatBounds(CFRect* out) const {
    out->top = 0.0f;
}

void CShape2D::MoveTo(const CFPoint& p) {
    m_Commands.Add(kMove);
    m_Points.Add(p);
}

void CShape2D::MoveTo(float x, float y) {
    MoveTo(CFPoint(x, y));
}

void CShape2D::LineTo(const CFPoint& p) {
    m_Commands.Add(kLine);
    m_Points.Add(p);
}

void CShape2D::LineTo(float x, float y) {
    LineTo(CFPoint(x, y));
}

void CShape2D::QuadCurveTo(float cx, float cy, float x, float y) {
    m_Commands.Add(kQuadCurve);
    m_Points.Add(CFPoint(cx, cy));
    m_Points.Add(CFPoint(x, y));
}

void CShape2D::CubicCurveTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    m_Commands.Add(kCubicCurve);
    m_Points.Add(CFPoint(c1x, c1y));
    m_Points.Add(CFPoint(c2x, c2y));
    m_Points.Add(CFPoint(x, y));
}

void CShape2D::Close() {
    // An empty path has no first point to return to.
    if (!m_Points.GetCount())
        return;
    // The point is copied out before LineTo adds to the same array, which may move its storage.
    const CFPoint first = m_Points[0];
    LineTo(first);
}

void CShape2D::Empty() {
    // Both counts go to zero together, so the two arrays never fall out of step.
    m_Points.SetNumItems(0);
    m_Commands.SetNumItems(0);
}

void CShape2D::Copy(const CShape2D& other) {
    // Copying onto itself would empty the source before reading it, so that case returns at once.
    if (&other == this)
        return;
    Empty();
    // Each array is grown to the source's count first, so the adds that follow keep the source's
    // order without growing again.
    m_Points.GrowToSize(other.m_Points.GetCount());
    for (const CFPoint& p : other.m_Points)
        m_Points.Add(p);
    m_Commands.GrowToSize(other.m_Commands.GetCount());
    for (unsigned int command : other.m_Commands)
        m_Commands.Add(command);
    m_WindingRule = other.m_WindingRule;
}

} // namespace Marvokine

// ---------------------------------------------------------------------------
// Rendering buffer of a frame

DEFINE_CLASS_INFO(CAggRenderingBufferFrameProperty, CObject, 1.0f, false)

void CAggRenderingBufferFrameProperty::AddProperties() {}

namespace {
CKickStart s_RegisterAggRenderingBuffer(&RegisterAggRenderingBufferFramePropertyDynamicProperties);
}

// The row table is made at once but starts unattached; it points at rows only after Attach.
CAggRenderingBufferFrameProperty::CAggRenderingBufferFrameProperty() : m_pBuffer(new CAggRowBuffer) {}

CAggRenderingBufferFrameProperty::~CAggRenderingBufferFrameProperty() {
    delete m_pBuffer;
}

CPObjectProperty* CAggRenderingBufferFrameProperty::GetProperty() {
    // Made on the first call and kept for the process; the same property is handed both to the
    // frame-cache registration and to every cache lookup.
    static CPObjectProperty* s_Property =
        new CPObjectProperty("Agg Rendering Buffer Frame Property", 0, sizeof(CObject*), nullptr,
                             CAggRenderingBufferFrameProperty::SGetClassInfo(), CProperty::kNotEditable, nullptr,
                             nullptr);
    return s_Property;
}

void RegisterAggRenderingBufferFramePropertyDynamicProperties() {
    // Registers the property with the frame cache, so frames can carry this object.
    RegisterFrameCacheProperty(CAggRenderingBufferFrameProperty::GetProperty());
}

CAggRenderingBufferFrameProperty*
CAggRenderingBufferFrameProperty::GetAggRenderingBufferFrameProperty(const CFrameInterface* frame) {
    CAggRenderingBufferFrameProperty* value =
        GetOrMakeFrameCache<CAggRenderingBufferFrameProperty>(GetProperty(), frame);
    // Attached on every lookup, not only when made, because the frame's pixels or size may have
    // changed since the last draw.
    if (value)
        value->Attach(frame);
    return value;
}

void CAggRenderingBufferFrameProperty::Attach(const CFrameInterface* frame) {
    // A frame re-made at the same address may have a new size or row length,
    // so all four are compared before the rows are trusted.
    uint8_t* pixels = frame->GetBuffer();
    const unsigned width = frame->GetWidth();
    const unsigned height = frame->GetHeight();
    // The row length in bytes: for example a scan width of 640 pixels at 4 bytes per pixel gives a
    // stride of 2560.
    const int stride = int(frame->GetScanWidth() * frame->GetBytesPerPixel());
    if (m_pBuffer->buf() == pixels && m_pBuffer->width() == width && m_pBuffer->height() == height &&
        m_pBuffer->stride() == stride)
        return;
    if (!pixels || !width || !height) {                 // no rows to point at
        m_pBuffer->attach(nullptr, 0, 0, 0);
        return;
    }
    m_pBuffer->attach(pixels, width, height, stride);
}

// ---------------------------------------------------------------------------
// Outlines

uint32_t GetArcSegmentCount(float radius, float aspect) {
    // The larger of the two radii sets the count: radius 100 with aspect 0.5 uses 100.
    const float horizontal = radius;
    const float vertical = radius * aspect;
    float larger = horizontal > vertical ? horizontal : vertical;
    // Held before the conversion: a huge or undefined radius still gives a count.
    if (!(larger >= 0.0f))
        larger = 0.0f;
    if (larger > 1000.0f)
        larger = 1000.0f;
    // Roughly one line per 4 pixels of radius, held between 10 and 25 lines: radius 20 gives 5, so
    // 10; radius 60 gives 15; radius 1000 gives 250, so 25. A NaN or negative radius becomes 0
    // above and so gives 10.
    const int32_t n = int32_t(larger) / 4;
    return uint32_t(n < 10 ? 10 : n > 25 ? 25 : n);
}

void DrawArc(CFrameInterface* surface, const CFPoint& centre, float radius, float aspect, const CColor& colour,
             float startAngle, float endAngle, bool wedge) {
    const uint32_t n = GetArcSegmentCount(radius, aspect);
    // The sweep is split into n equal steps. The angle may run either way, so endAngle below
    // startAngle draws the arc backwards.
    const float step = (endAngle - startAngle) / float(n);
    auto pointAt = [&](float a) {
        // Only the vertical offset is scaled by aspect, so aspect 1 draws a circle and aspect 0.5
        // an oval half as tall as it is wide.
        return CFPoint(centre.x + MMCos(a) * radius, centre.y + MMSin(a) * radius * aspect);
    };
    float angle = startAngle;
    CFPoint previous = pointAt(angle);
    // For a wedge, a radius is drawn to the arc's start here and another to its end after the
    // loop, closing the slice.
    if (wedge)
        surface->LineFloat(centre.x, centre.y, previous.x, previous.y, colour, 1.0f);
    // Draws n lines through n + 1 points, the last being exactly startAngle + n steps.
    for (uint32_t i = 0; i < n; ++i) {
        angle += step;
        const CFPoint next = pointAt(angle);
        surface->LineFloat(previous.x, previous.y, next.x, next.y, colour, 1.0f);
        previous = next;
    }
    if (wedge)
        surface->LineFloat(centre.x, centre.y, previous.x, previous.y, colour, 1.0f);
}

void DrawOval(CFrameInterface* surface, const CFPoint& centre, float radius, float aspect, const CColor& colour) {
    // A full turn of about 2π radians, drawn with no radii.
    DrawArc(surface, centre, radius, aspect, colour, 0.0f, 6.283186f, false);
}

void DrawCircle(CFrameInterface* surface, const CFPoint& centre, float radius, const CColor& colour) {
    DrawOval(surface, centre, radius, 1.0f, colour);
}

void DrawWedge(CFrameInterface* surface, const CFPoint& centre, float radius, float aspect, const CColor& colour,
               float startAngle, float endAngle) {
    DrawArc(surface, centre, radius, aspect, colour, startAngle, endAngle, true);
}

void DrawArrow(CFrameInterface* surface, const CFPoint& from, float angle, float aspect, const CColor& colour) {
    const float kHeadAngle = 2.5307276f;               // 145 degrees
    // The shaft is 30 pixels long before rotation; its vertical part is scaled by aspect, as the
    // arcs are.
    CFPoint shaft(30.0f, 0.0f);
    shaft.Rotate(angle);
    CFPoint tip(from.x + shaft.x, from.y + shaft.y * aspect);
    CFPoint start = from;
    surface->LineFloat(&start, &tip, colour, 1.0f);
    const float turns[2] = { kHeadAngle, -kHeadAngle };
    // Two head strokes, 10 pixels each, are turned 145 degrees either side of the shaft's
    // direction, so they point back from the tip.
    for (float turn : turns) {
        CFPoint head(10.0f, 0.0f);
        head.Rotate(angle + turn);
        CFPoint end(tip.x + head.x, tip.y + head.y * aspect);
        surface->LineFloat(&tip, &end, colour, 1.0f);
    }
}
