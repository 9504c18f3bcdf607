/*
 * Proxy frames stand in for another frame, the target, and pass drawing calls on to it. The plain
 * proxy forwards each call unchanged, and the other proxies derive from it and override only the
 * calls they alter. The offset proxy subtracts its offset from incoming coordinates, and the
 * clipped proxy trims rectangles, lines and points to its own rectangle. The offset-clipped proxy
 * does both in that order, keeping an offset proxy and a clipped proxy as members that hold the
 * data. The opacity proxy scales alpha by its opacity, and most forwards dereference the target
 * without a check, so one must be set before drawing.
 */
#include "drawing/ProxyFrame.h"

#include "drawing/BlitType.h"

DEFINE_CLASS_INFO(CProxyFrame, CFrameInterface, 1.0f, false)
DEFINE_CLASS_INFO(COffsetProxyFrame, CProxyFrame, 0.0f, false)
DEFINE_CLASS_INFO(CClippedProxyFrame, CProxyFrame, 0.0f, false)
DEFINE_CLASS_INFO(COffsetClippedProxyFrame, CProxyFrame, 1.0f, false)
DEFINE_CLASS_INFO(COpacityProxyFrame, CProxyFrame, 1.0f, false)

void CProxyFrame::AddProperties() {}
void COffsetProxyFrame::AddProperties() {}
void CClippedProxyFrame::AddProperties() {}
void COffsetClippedProxyFrame::AddProperties() {}
void COpacityProxyFrame::AddProperties() {}

namespace {

// Shifts a copy, so callers whose rectangle is const leave it as it was; for example,
// (10,10,20,20) moved by -5,-3 gives (5,7,15,17).
CRect Moved(const CRect* rect, int32_t dx, int32_t dy) {
    CRect out = *rect;
    out.OffsetRect(dx, dy);
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// Plain proxy: every call forwarded

CProxyFrame::CProxyFrame(CFrameInterface* target) : m_pTarget(target) {}
// The target is not deleted here; the proxy only points at it.
CProxyFrame::~CProxyFrame() {}

// The proxy adds 4 to its target's size, and a proxy with no target reports 4; this is the only
// forward here that checks for a null target.
uint32_t CProxyFrame::GetMemorySize() const {
    return (m_pTarget ? m_pTarget->GetMemorySize() : 0) + 4;
}

int CProxyFrame::Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* blitType) {
    return m_pTarget->Blit(source, sourceRect, destRect, blitType);
}

int CProxyFrame::BlitX(const CBlitXParams& params)              { return m_pTarget->BlitX(params); }
int CProxyFrame::RenderShape2D(Marvokine::CShape2D* shape, const CShape2DRenderParams& params) {
    return m_pTarget->RenderShape2D(shape, params);
}
void CProxyFrame::Erase()                                       { m_pTarget->Erase(); }
void CProxyFrame::Erase(const CRect* rect)                      { m_pTarget->Erase(rect); }
void CProxyFrame::Fill(const CColor& colour)                    { m_pTarget->Fill(colour); }
void CProxyFrame::Fill8(uint32_t index)                         { m_pTarget->Fill8(index); }
void CProxyFrame::FillBox(const CRect* rect, const CColor& colour) { m_pTarget->FillBox(rect, colour); }
uint32_t CProxyFrame::GetBitDepth() const                       { return m_pTarget->GetBitDepth(); }
uint32_t CProxyFrame::GetBytesPerPixel() const                  { return m_pTarget->GetBytesPerPixel(); }
uint8_t* CProxyFrame::GetBuffer(const CRect* rect) const        { return m_pTarget->GetBuffer(rect); }
uint8_t* CProxyFrame::GetBuffer() const                         { return m_pTarget->GetBuffer(); }
uint8_t* CProxyFrame::GetBuffer20() const                       { return m_pTarget->GetBuffer20(); }
uint8_t* CProxyFrame::GetBuffer40() const                       { return m_pTarget->GetBuffer40(); }
uint8_t* CProxyFrame::GetBuffer60() const                       { return m_pTarget->GetBuffer60(); }
uint8_t* CProxyFrame::GetBuffer80() const                       { return m_pTarget->GetBuffer80(); }
void CProxyFrame::GetClippingRect(CRect* out) const             { m_pTarget->GetClippingRect(out); }
// Asked of the target rather than returning the target itself, so through a chain of proxies the
// call ends at the last frame's own answer.
CFrameInterface* CProxyFrame::GetFinalTarget()                  { return m_pTarget->GetFinalTarget(); }
uint32_t CProxyFrame::GetFlags() const                          { return m_pTarget->GetFlags(); }
uint32_t CProxyFrame::GetDataGeneration() const                 { return m_pTarget->GetDataGeneration(); }
void CProxyFrame::NoteDataChanged()                             { m_pTarget->NoteDataChanged(); }
uint32_t CProxyFrame::GetHeight() const                         { return m_pTarget->GetHeight(); }
uint32_t CProxyFrame::GetScanWidth() const                      { return m_pTarget->GetScanWidth(); }
uint8_t CProxyFrame::GetShiftX() const                          { return m_pTarget->GetShiftX(); }
uint8_t CProxyFrame::GetShiftY() const                          { return m_pTarget->GetShiftY(); }
int CProxyFrame::GetUpperLeftOffsetX() const                    { return m_pTarget->GetUpperLeftOffsetX(); }
int CProxyFrame::GetUpperLeftOffsetY() const                    { return m_pTarget->GetUpperLeftOffsetY(); }
uint32_t CProxyFrame::GetWidth() const                          { return m_pTarget->GetWidth(); }
uint32_t* CProxyFrame::GetYTable() const                        { return m_pTarget->GetYTable(); }
uint32_t* CProxyFrame::GetYTable20() const                      { return m_pTarget->GetYTable20(); }
uint32_t* CProxyFrame::GetYTable40() const                      { return m_pTarget->GetYTable40(); }
uint32_t* CProxyFrame::GetYTable60() const                      { return m_pTarget->GetYTable60(); }
uint32_t* CProxyFrame::GetYTable80() const                      { return m_pTarget->GetYTable80(); }

void CProxyFrame::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour) {
    m_pTarget->Line(x1, y1, x2, y2, colour);
}

void CProxyFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) {
    m_pTarget->LineFloat(x1, y1, x2, y2, colour, width);
}

uint32_t CProxyFrame::PPoint(int32_t x, int32_t y) const        { return m_pTarget->PPoint(x, y); }
uint32_t CProxyFrame::PPoint(int32_t x, int32_t y, CColor* out) const { return m_pTarget->PPoint(x, y, out); }
void CProxyFrame::PSet(int32_t x, int32_t y, const CColor& colour) { m_pTarget->PSet(x, y, colour); }
bool CProxyFrame::Touching(int32_t x, int32_t y) const          { return m_pTarget->Touching(x, y); }
void CProxyFrame::TransBox(const CRect* rect, CPalette* lookup) { m_pTarget->TransBox(rect, lookup); }
// Only the pointer is replaced. Proxies that keep state read from the target, such as the clipped
// proxy's rectangle, override this to refresh it.
void CProxyFrame::SetTarget(CFrameInterface* target)            { m_pTarget = target; }

// ---------------------------------------------------------------------------
// Offset proxy

COffsetProxyFrame::COffsetProxyFrame() : m_OffsetX(0), m_OffsetY(0) {}
// The offset is read from the point once, so later changes to the point do not reach the proxy.
COffsetProxyFrame::COffsetProxyFrame(CFrameInterface* target, CPoint* offset)
    : CProxyFrame(target), m_OffsetX(offset->x), m_OffsetY(offset->y) {}
COffsetProxyFrame::COffsetProxyFrame(CFrameInterface* target, int x, int y)
    : CProxyFrame(target), m_OffsetX(x), m_OffsetY(y) {}
COffsetProxyFrame::~COffsetProxyFrame() {}

// The caller's destination rectangle is moved in place and comes back in target coordinates. For
// example, with offset (100,50), (110,60,120,70) reaches the target as (10,10,20,20).
int COffsetProxyFrame::Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                            const CBlitType* blitType) {
    destRect->OffsetRect(-m_OffsetX, -m_OffsetY);
    return GetTarget()->Blit(source, sourceRect, destRect, blitType);
}

// Works on a copy, so the caller's parameters keep their position; the offset goes on as a float.
int COffsetProxyFrame::BlitX(const CBlitXParams& params) {
    CBlitXParams moved = params;
    moved.m_X += float(-m_OffsetX);
    moved.m_Y += float(-m_OffsetY);
    return GetTarget()->BlitX(moved);
}

void COffsetProxyFrame::FillBox(const CRect* rect, const CColor& colour) {
    const CRect moved = Moved(rect, -m_OffsetX, -m_OffsetY);
    GetTarget()->FillBox(&moved, colour);
}

void COffsetProxyFrame::TransBox(const CRect* rect, CPalette* lookup) {
    const CRect moved = Moved(rect, -m_OffsetX, -m_OffsetY);
    GetTarget()->TransBox(&moved, lookup);
}

// Unlike Blit, this moves a copy, so the caller's rectangle is unchanged.
void COffsetProxyFrame::Erase(CRect* rect) {
    const CRect moved = Moved(rect, -m_OffsetX, -m_OffsetY);
    GetTarget()->Erase(&moved);
}

// This is the reverse of the drawing calls: the target's clip is in target coordinates, and adding
// the offset gives proxy coordinates. For example, (0,0,640,480) with offset (100,50) reads
// (100,50,740,530).
void COffsetProxyFrame::GetClippingRect(CRect* out) const {
    GetTarget()->GetClippingRect(out);
    out->OffsetRect(m_OffsetX, m_OffsetY);
}

// Only this proxy's own offset is reported; the target's offset is not added in, unlike in the
// offset-clipped proxy.
int COffsetProxyFrame::GetUpperLeftOffsetX() const              { return m_OffsetX; }
int COffsetProxyFrame::GetUpperLeftOffsetY() const              { return m_OffsetY; }

void COffsetProxyFrame::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour) {
    GetTarget()->Line(x1 - m_OffsetX, y1 - m_OffsetY, x2 - m_OffsetX, y2 - m_OffsetY, colour);
}

void COffsetProxyFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) {
    const float ox = float(m_OffsetX), oy = float(m_OffsetY);
    GetTarget()->LineFloat(x1 - ox, y1 - oy, x2 - ox, y2 - oy, colour, width);
}

uint32_t COffsetProxyFrame::PPoint(int32_t x, int32_t y) const {
    return GetTarget()->PPoint(x - m_OffsetX, y - m_OffsetY);
}

uint32_t COffsetProxyFrame::PPoint(int32_t x, int32_t y, CColor* out) const {
    return GetTarget()->PPoint(x - m_OffsetX, y - m_OffsetY, out);
}

void COffsetProxyFrame::PSet(int32_t x, int32_t y, const CColor& colour) {
    GetTarget()->PSet(x - m_OffsetX, y - m_OffsetY, colour);
}

bool COffsetProxyFrame::Touching(int32_t x, int32_t y) const {
    return GetTarget()->Touching(x - m_OffsetX, y - m_OffsetY);
}

// ---------------------------------------------------------------------------
// Clipped proxy

CClippedProxyFrame::CClippedProxyFrame() : m_Clip(0, 0, 0, 0) {}

// The target's clip is copied once. Later changes to it do not alter m_Clip, though
// GetClippingRect still intersects with the target's current clip.
CClippedProxyFrame::CClippedProxyFrame(CFrameInterface* target) : CProxyFrame(target) {
    target->GetClippingRect(&m_Clip);
}

CClippedProxyFrame::~CClippedProxyFrame() {}

void CClippedProxyFrame::SetTarget(CFrameInterface* target) {
    CProxyFrame::SetTarget(target);
    target->GetClippingRect(&m_Clip);
}

// The given rectangle replaces the one read from the target, and it is taken in target
// coordinates.
void CClippedProxyFrame::SetTarget(CFrameInterface* target, const CRect* rect) {
    CProxyFrame::SetTarget(target);
    m_Clip = *rect;
}

// Yields the overlap of the proxy's rectangle and the target's current clip. When they do not
// meet, out is collapsed to zero width and height at its top-left corner.
void CClippedProxyFrame::GetClippingRect(CRect* out) const {
    CRect targetClip;
    GetTarget()->GetClippingRect(&targetClip);
    if (!out->IntersectRect(&m_Clip, &targetClip)) {
        out->right = out->left;
        out->bottom = out->top;
    }
}

// Measured from m_Clip alone, not from its overlap with the target's clip. An inverted rectangle
// gives 0 rather than a huge unsigned value; for example, left 10 and right 5 gives 0.
uint32_t CClippedProxyFrame::GetWidth() const {
    return m_Clip.right > m_Clip.left ? uint32_t(m_Clip.right - m_Clip.left) : 0;
}

uint32_t CClippedProxyFrame::GetHeight() const {
    return m_Clip.bottom > m_Clip.top ? uint32_t(m_Clip.bottom - m_Clip.top) : 0;
}

// When ClipRects leaves nothing, this returns 0 without calling the target; otherwise the caller's
// rectangles go on as ClipRects left them.
int CClippedProxyFrame::Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                             const CBlitType* blitType) {
    if (!ClipRects(&m_Clip, sourceRect, destRect))
        return 0;
    return GetTarget()->Blit(source, sourceRect, destRect, blitType);
}

// The caller's rectangle is clipped in place, and the cast selects the target's const-pointer
// Erase.
void CClippedProxyFrame::Erase(CRect* rect) {
    if (ClipRect(&m_Clip, rect))
        GetTarget()->Erase(const_cast<const CRect*>(rect));
}

// A copy is clipped, since the caller's rectangle is const.
void CClippedProxyFrame::FillBox(const CRect* rect, const CColor& colour) {
    CRect clipped = *rect;
    if (ClipRect(&m_Clip, &clipped))
        GetTarget()->FillBox(&clipped, colour);
}

void CClippedProxyFrame::TransBox(const CRect* rect, CPalette* lookup) {
    CRect clipped = *rect;
    if (ClipRect(&m_Clip, &clipped))
        GetTarget()->TransBox(&clipped, lookup);
}

// ClipLine trims the parameter copies, so the caller's coordinates are never changed.
void CClippedProxyFrame::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour) {
    if (ClipLine(&m_Clip, &x1, &y1, &x2, &y2))
        GetTarget()->Line(x1, y1, x2, y2, colour);
}

void CClippedProxyFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) {
    // The integer clip is widened to floats so that the float line can be trimmed against the same
    // edges.
    const CFRect clip(float(m_Clip.left), float(m_Clip.top), float(m_Clip.right), float(m_Clip.bottom));
    if (ClipLine(&clip, &x1, &y1, &x2, &y2))
        GetTarget()->LineFloat(x1, y1, x2, y2, colour, width);
}

// A point outside the clip reads 0, which cannot be told apart from a pixel whose value is 0.
uint32_t CClippedProxyFrame::PPoint(int32_t x, int32_t y) const {
    return m_Clip.PtInRect(x, y) ? GetTarget()->PPoint(x, y) : 0;
}

uint32_t CClippedProxyFrame::PPoint(int32_t x, int32_t y, CColor* out) const {
    return m_Clip.PtInRect(x, y) ? GetTarget()->PPoint(x, y, out) : 0;
}

void CClippedProxyFrame::PSet(int32_t x, int32_t y, const CColor& colour) {
    if (m_Clip.PtInRect(x, y))
        GetTarget()->PSet(x, y, colour);
}

bool CClippedProxyFrame::Touching(int32_t x, int32_t y) const {
    return m_Clip.PtInRect(x, y) && GetTarget()->Touching(x, y);
}

// ---------------------------------------------------------------------------
// Offset-clipped proxy: the members hold the offset and the clip as data; the
// outer object draws on its target itself.

COffsetClippedProxyFrame::COffsetClippedProxyFrame() {}

// SetTarget wires up the internal chain, so a frame made this way is ready for drawing.
COffsetClippedProxyFrame::COffsetClippedProxyFrame(CFrameInterface* target) {
    SetTarget(target);
}

COffsetClippedProxyFrame::~COffsetClippedProxyFrame() {}

// GetUpperLeftOffsetX adds in the target's offset, so subtracting it gives back the frame's own
// offset, the form SetUpperLeftOffset takes. For example, an own offset of 30 and a target offset
// of 10 read as 40 and are saved as 30. The clip is saved in frame coordinates, as SetClippingRect
// expects.
CSavedOffsetAndClip::CSavedOffsetAndClip(COffsetClippedProxyFrame* frame) : m_pFrame(frame) {
    m_OffsetX = frame->GetUpperLeftOffsetX() - frame->GetTarget()->GetUpperLeftOffsetX();
    m_OffsetY = frame->GetUpperLeftOffsetY() - frame->GetTarget()->GetUpperLeftOffsetY();
    frame->GetClippingRect(&m_Clip);
}

// The offset must be restored first, because SetClippingRect converts the rectangle by the offset
// that is current at the time.
void CSavedOffsetAndClip::Restore() const {
    m_pFrame->SetUpperLeftOffset(m_OffsetX, m_OffsetY);
    m_pFrame->SetClippingRect(&m_Clip);
}

// m_Offset forwards to m_Clipped, which forwards to the target, while the outer frame also points
// at the target and draws on it directly. m_Clipped.SetTarget copies the target's clip, so any
// clip set earlier is replaced.
void COffsetClippedProxyFrame::SetTarget(CFrameInterface* target) {
    m_Offset.CProxyFrame::SetTarget(&m_Clipped);
    m_Clipped.SetTarget(target);
    CProxyFrame::SetTarget(target);
}

// The stored clip stays in target coordinates, so a later change of offset shifts the clip this
// frame reports.
void COffsetClippedProxyFrame::SetUpperLeftOffset(int x, int y) {
    m_Offset.SetOffset(x, y);
}

// The clip is stored in target coordinates. For example, with offset (20,10), the rectangle
// (20,10,120,110) is stored as (0,0,100,100).
void COffsetClippedProxyFrame::SetClippingRect(const CRect* rect) {
    const CRect moved = Moved(rect, -m_Offset.GetOffsetX(), -m_Offset.GetOffsetY());
    m_Clipped.SetClippingRect(&moved);
}

// This is the stored clip intersected with the target's current clip, in target coordinates.
void COffsetClippedProxyFrame::GetEffectiveClip(CRect* out) const {
    m_Clipped.GetClippingRect(out);
}

// Takes target coordinates; callers subtract the offset before asking.
bool COffsetClippedProxyFrame::IsInside(int32_t x, int32_t y) const {
    CRect clip;
    GetEffectiveClip(&clip);
    return clip.PtInRect(x, y);
}

void COffsetClippedProxyFrame::GetClippingRect(CRect* out) const {
    GetEffectiveClip(out);
    out->OffsetRect(m_Offset.GetOffsetX(), m_Offset.GetOffsetY());
}

// The size is that of the stored clip, not of its overlap with the target's clip.
uint32_t COffsetClippedProxyFrame::GetWidth() const             { return m_Clipped.GetWidth(); }
uint32_t COffsetClippedProxyFrame::GetHeight() const            { return m_Clipped.GetHeight(); }

// The own offset is added to the target's, so offsets accumulate through nested frames.
int COffsetClippedProxyFrame::GetUpperLeftOffsetX() const {
    return m_Offset.GetOffsetX() + GetTarget()->GetUpperLeftOffsetX();
}

int COffsetClippedProxyFrame::GetUpperLeftOffsetY() const {
    return m_Offset.GetOffsetY() + GetTarget()->GetUpperLeftOffsetY();
}

// As in the clipped proxy, the caller's rectangles are changed in place, first moved and then
// trimmed.
int COffsetClippedProxyFrame::Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                                   const CBlitType* blitType) {
    destRect->OffsetRect(-m_Offset.GetOffsetX(), -m_Offset.GetOffsetY());
    CRect clip;
    GetEffectiveClip(&clip);
    if (!ClipRects(&clip, sourceRect, destRect))
        return 0;
    return GetTarget()->Blit(source, sourceRect, destRect, blitType);
}

// Only the position is moved here; unlike Blit, nothing is clipped before the call reaches the
// target.
int COffsetClippedProxyFrame::BlitX(const CBlitXParams& params) {
    CBlitXParams moved = params;
    moved.m_X += float(-m_Offset.GetOffsetX());
    moved.m_Y += float(-m_Offset.GetOffsetY());
    return GetTarget()->BlitX(moved);
}

// The caller's rectangle is moved and clipped in place, unlike FillBox, which works on a copy.
void COffsetClippedProxyFrame::Erase(CRect* rect) {
    rect->OffsetRect(-m_Offset.GetOffsetX(), -m_Offset.GetOffsetY());
    CRect clip;
    GetEffectiveClip(&clip);
    if (ClipRect(&clip, rect))
        GetTarget()->Erase(const_cast<const CRect*>(rect));
}

void COffsetClippedProxyFrame::FillBox(const CRect* rect, const CColor& colour) {
    CRect moved = Moved(rect, -m_Offset.GetOffsetX(), -m_Offset.GetOffsetY());
    CRect clip;
    GetEffectiveClip(&clip);
    if (ClipRect(&clip, &moved))
        GetTarget()->FillBox(&moved, colour);
}

void COffsetClippedProxyFrame::TransBox(const CRect* rect, CPalette* lookup) {
    CRect moved = Moved(rect, -m_Offset.GetOffsetX(), -m_Offset.GetOffsetY());
    CRect clip;
    GetEffectiveClip(&clip);
    if (ClipRect(&clip, &moved))
        GetTarget()->TransBox(&moved, lookup);
}

// The offset is removed before clipping, because the effective clip is in target coordinates.
void COffsetClippedProxyFrame::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour) {
    const int32_t ox = m_Offset.GetOffsetX(), oy = m_Offset.GetOffsetY();
    x1 -= ox;
    y1 -= oy;
    x2 -= ox;
    y2 -= oy;
    CRect clip;
    GetEffectiveClip(&clip);
    if (ClipLine(&clip, &x1, &y1, &x2, &y2))
        GetTarget()->Line(x1, y1, x2, y2, colour);
}

void COffsetClippedProxyFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) {
    const float ox = float(m_Offset.GetOffsetX()), oy = float(m_Offset.GetOffsetY());
    x1 -= ox;
    y1 -= oy;
    x2 -= ox;
    y2 -= oy;
    CRect clip;
    GetEffectiveClip(&clip);
    const CFRect fclip(float(clip.left), float(clip.top), float(clip.right), float(clip.bottom));
    if (ClipLine(&fclip, &x1, &y1, &x2, &y2))
        GetTarget()->LineFloat(x1, y1, x2, y2, colour, width);
}

uint32_t COffsetClippedProxyFrame::PPoint(int32_t x, int32_t y) const {
    x -= m_Offset.GetOffsetX();
    y -= m_Offset.GetOffsetY();
    return IsInside(x, y) ? GetTarget()->PPoint(x, y) : 0;
}

uint32_t COffsetClippedProxyFrame::PPoint(int32_t x, int32_t y, CColor* out) const {
    x -= m_Offset.GetOffsetX();
    y -= m_Offset.GetOffsetY();
    return IsInside(x, y) ? GetTarget()->PPoint(x, y, out) : 0;
}

void COffsetClippedProxyFrame::PSet(int32_t x, int32_t y, const CColor& colour) {
    x -= m_Offset.GetOffsetX();
    y -= m_Offset.GetOffsetY();
    if (IsInside(x, y))
        GetTarget()->PSet(x, y, colour);
}

bool COffsetClippedProxyFrame::Touching(int32_t x, int32_t y) const {
    x -= m_Offset.GetOffsetX();
    y -= m_Offset.GetOffsetY();
    return IsInside(x, y) && GetTarget()->Touching(x, y);
}

// ---------------------------------------------------------------------------
// Opacity proxy

COpacityProxyFrame::COpacityProxyFrame() : m_Opacity(1.0f) {}
COpacityProxyFrame::COpacityProxyFrame(CFrameInterface* target, float opacity)
    : CProxyFrame(target), m_Opacity(opacity) {}
COpacityProxyFrame::~COpacityProxyFrame() {}

uint32_t COpacityProxyFrame::FadeAlpha(uint32_t alpha) const {
    const float product = float(alpha) * m_Opacity;
    const float rounded = product < 0.0f ? product - 0.5f : product + 0.5f;
    // Held in range: an opacity above 1 must not wrap a bright colour to clear.
    if (!(rounded > 0.0f))
        return 0;
    if (rounded >= 255.0f)
        return 255;
    return uint32_t(rounded);
}

// Red, green and blue pass through unchanged; only the alpha is scaled.
CColor COpacityProxyFrame::Faded(const CColor& colour) const {
    return CColor(colour.GetRed(), colour.GetGreen(), colour.GetBlue(), FadeAlpha(colour.GetAlpha()));
}

// An opacity of zero or below draws nothing and returns 0 without calling the target. Otherwise
// the blit type's own opacity is scaled for this call; for example, 0.8 under a proxy opacity of
// 0.5 blits at 0.4.
int COpacityProxyFrame::Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                             const CBlitType* blitType) {
    if (m_Opacity <= 0.0f)
        return 0;
    // Blit types are shared named objects: the product lives only for this call.
    CBlitType* type = const_cast<CBlitType*>(blitType);
    // The old value is kept so that exactly it goes back afterwards, not a product divided out
    // again.
    const float opacity = type->GetOpacity();
    type->SetOpacity(opacity * m_Opacity);
    const int result = GetTarget()->Blit(source, sourceRect, destRect, blitType);
    type->SetOpacity(opacity);
    return result;
}

// BlitX carries no blit type, so here the fade goes into the alpha of the parameters' colour on a
// copy.
int COpacityProxyFrame::BlitX(const CBlitXParams& params) {
    if (m_Opacity <= 0.0f)
        return 0;
    CBlitXParams faded = params;
    faded.m_Color.SetAccurate(params.m_Color.GetRed(), params.m_Color.GetGreen(), params.m_Color.GetBlue(),
                              FadeAlpha(params.m_Color.GetAlpha()));
    return GetTarget()->BlitX(faded);
}

// Every colour call below passes nothing at an opacity of zero or below, and otherwise passes the
// colour with its alpha faded.
void COpacityProxyFrame::Fill(const CColor& colour) {
    if (m_Opacity > 0.0f)
        GetTarget()->Fill(Faded(colour));
}

void COpacityProxyFrame::FillBox(const CRect* rect, const CColor& colour) {
    if (m_Opacity > 0.0f)
        GetTarget()->FillBox(rect, Faded(colour));
}

void COpacityProxyFrame::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour) {
    if (m_Opacity > 0.0f)
        GetTarget()->Line(x1, y1, x2, y2, Faded(colour));
}

void COpacityProxyFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) {
    if (m_Opacity > 0.0f)
        GetTarget()->LineFloat(x1, y1, x2, y2, Faded(colour), width);
}

void COpacityProxyFrame::PSet(int32_t x, int32_t y, const CColor& colour) {
    if (m_Opacity > 0.0f)
        GetTarget()->PSet(x, y, Faded(colour));
}
