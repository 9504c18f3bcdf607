#include "windows/ScrollBar.h"

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "images/Frame.h"

namespace {

const unsigned short kArrowUp = 0x25B2;
const unsigned short kArrowDown = 0x25BC;
const unsigned short kArrowLeft = 0x25C4;
const unsigned short kArrowRight = 0x25BA;

} // namespace

CJScrollBar::CJScrollBar(const CJWindow* parent, COrientation orientation)
    : CJWindow(parent, "~CJScrollBar"), m_TrackRect(0, 0, 0, 0), m_UpButtonRect(0, 0, 0, 0),
      m_DownButtonRect(0, 0, 0, 0), m_ThumbRect(0, 0, 0, 0), m_Orientation(orientation), m_MinValue(0.0f),
      m_MaxValue(1000.0f), m_Value(0.0f), m_SmallStep(1.0f), m_PageStep(10.0f), m_PixelsPerUnit(0.0f),
      m_PressedPart(kPartNone), m_pLinkedWindow(nullptr), m_AutoShow(0) {
    const CRect rect = IsVertical() ? CRect(0, 0, kThickness, 415) : CRect(0, 0, 415, kThickness);
    CJScrollBar::SetPos(&rect);
}

CJScrollBar::~CJScrollBar() {}

void CJScrollBar::SetPos(const CRect* rect) {
    CJWindow::SetPos(rect);
    CalculateAllPositionRects();
}

// ---- Layout -----------------------------------------------------------------------------------------

void CJScrollBar::CalculateAllPositionRects() {
    const int32_t width = GetWidth(), height = GetHeight();
    const int32_t t = IsVertical() ? width : height;
    if (IsVertical())
        m_TrackRect.SetRect(0, t, width, height - t);
    else
        m_TrackRect.SetRect(t, 0, width - t, height);
    m_UpButtonRect.SetRect(0, 0, t, t);
    m_DownButtonRect.SetRect(width - t, height - t, width, height);
    CalculateThumbPositionRects();
}

void CJScrollBar::CalculateThumbPositionRects() {
    m_ThumbRect = m_TrackRect;
    const float range = m_MaxValue - m_MinValue;
    if (m_AutoShow)
        ShowWindow(range >= 1.0f ? 1 : 0, kKeepActivation);
    const int32_t length = IsVertical() ? m_TrackRect.Height() : m_TrackRect.Width();
    if (length <= 0 || !(range > 0.0f)) {
        // Nothing to travel: the thumb fills the track and the value stays put.
        m_PixelsPerUnit = 0.0f;
        return;
    }
    int32_t thumb = int32_t(float(length) * float(length) / (range + float(length)));
    if (thumb < 4)
        thumb = 4;
    m_PixelsPerUnit = float(length - thumb) / range;
    const int32_t start = int32_t((m_Value - m_MinValue) * m_PixelsPerUnit);
    if (IsVertical()) {
        m_ThumbRect.top = m_TrackRect.top + start;
        m_ThumbRect.bottom = m_ThumbRect.top + thumb;
    } else {
        m_ThumbRect.left = m_TrackRect.left + start;
        m_ThumbRect.right = m_ThumbRect.left + thumb;
    }
}

uint32_t CJScrollBar::GetPartAtLocalPos(const CPoint* point) const {
    if (m_ThumbRect.PtInRect(point->x, point->y))
        return kPartThumb;
    if (m_UpButtonRect.PtInRect(point->x, point->y))
        return kPartUp;
    if (m_DownButtonRect.PtInRect(point->x, point->y))
        return kPartDown;
    if (!m_TrackRect.PtInRect(point->x, point->y))
        return kPartNone;
    const bool before = IsVertical() ? point->y <= m_ThumbRect.top : point->x <= m_ThumbRect.left;
    return before ? kPartPageUp : kPartPageDown;
}

// ---- Value ------------------------------------------------------------------------------------------

void CJScrollBar::PinCurValue() {
    if (m_Value > m_MaxValue)
        m_Value = m_MaxValue;
    if (m_Value < m_MinValue)
        m_Value = m_MinValue;
}

void CJScrollBar::SetRange(float minValue, float maxValue) {
    m_MinValue = minValue;
    m_MaxValue = maxValue;
    CalculateThumbPositionRects();
    PinCurValue();
}

void CJScrollBar::SetValue(float value, CNotifyParentOption option) {
    if (value == m_Value)
        return;
    m_Value = value;
    PinCurValue();
    CalculateThumbPositionRects();
    if (option != kNotifyParentOfChange)
        return;
    NotifyParent(kNotifyValueChanged);
    if (m_pLinkedWindow) {
        // The window scrolls by whole pixels; the bar keeps the fraction.
        if (IsVertical())
            m_pLinkedWindow->SetYScrollOffset(int(m_Value));
        else
            m_pLinkedWindow->SetXScrollOffset(int(m_Value));
    }
}

void CJScrollBar::SetFromWindow(CJWindow* window) {
    if (IsVertical()) {
        const int32_t virtualHeight = window->GetVirtualHeight();
        const int32_t height = window->GetHeight();
        if (virtualHeight && window->GetScrollY() + height > virtualHeight)
            window->SetYScrollOffset(virtualHeight - height);
        if (virtualHeight <= height) {
            SetRange(0.0f, 0.0f);
            SetValue(0.0f, kNotifyParentOfChange);
            return;
        }
        SetRange(0.0f, float(virtualHeight - height));
        SetValue(float(window->GetScrollY()), kDoNotNotifyParent);
        m_PageStep = float(height);
    } else {
        // Content narrower than the window gives an empty range rather than a reversed one.
        const int32_t width = window->GetWidth();
        const int32_t extra = window->GetVirtualWidth() - width;
        SetRange(0.0f, float(extra > 0 ? extra : 0));
        SetValue(float(window->GetScrollX()), kDoNotNotifyParent);
        m_PageStep = float(width);
    }
    m_SmallStep = 10.0f;
}

// ---- Input ------------------------------------------------------------------------------------------

bool CJScrollBar::MouseWheelMoved(int delta, CPoint*) {
    SetValue(m_Value - float(delta) * m_SmallStep * 12.0f, kNotifyParentOfChange);
    return true;
}

// ---- Drawing ----------------------------------------------------------------------------------------

void CJScrollBar::DrawButton(COffsetClippedProxyFrame* frame, CRect* rect, const CJString& text,
                             CBox3DShadeDirection direction) {
    if (rect->Width() <= 0 || rect->Height() <= 0)
        return;
    const int32_t push = direction == kShadeSunk ? 1 : 0;
    if (!GetTransparentBackgroundFlag()) {
        if (CFrame* background = GetCurrentBackground()) {
            // A free-standing bar lines its texture up with its parent's; the
            // automatic bars of a window tile from their own corner.
            CRect source = *rect;
            if (m_pLinkedWindow != GetParent())
                source.OffsetRect(GetPos().left, GetPos().top);
            CRect dest = *rect;
            frame->Blit(background, &source, &dest, &BlitNormalWrap);
        }
    }
    Box3DShade(GetFont(), frame, rect, GetHighlightColor(), GetShadowColor(), direction, 15, kShadeNormal);
    if (!text.IsEmpty() && GetFont()) {
        const int32_t x = (rect->left + rect->right) / 2 + push;
        const int32_t y = rect->top + 2 + push;
        GetFont()->Print(frame, x, y, text, kJustifyCenter);
    }
}

void CJScrollBar::DrawBackground(COffsetClippedProxyFrame* frame, CRect* rect, const CColor& color1,
                                 const CColor& color2, CBox3DShadeDirection direction) {
    DrawButton(frame, rect, CJString(), kShadeRaised);
    if (frame->GetBitDepth() == 8)
        frame->TransBox(rect, &DarkenTable);
    else
        frame->FillBox(rect, DarkenColor);
    Box3DShade(GetFont(), frame, rect, color1, color2, direction, 15, kShadeNormal);
}

void CJScrollBar::DrawUpButton(COffsetClippedProxyFrame* frame, CRect* rect, const CJString& text,
                               CBox3DShadeDirection direction) {
    DrawButton(frame, rect, text, direction);
}

void CJScrollBar::DrawDownButton(COffsetClippedProxyFrame* frame, CRect* rect, const CJString& text,
                                 CBox3DShadeDirection direction) {
    DrawButton(frame, rect, text, direction);
}

void CJScrollBar::DrawThumbButton(COffsetClippedProxyFrame* frame, CRect* rect) {
    DrawButton(frame, rect, CJString(), kShadeRaised);
}

void CJScrollBar::Draw(COffsetClippedProxyFrame* frame) {
    CRect track = m_TrackRect, up = m_UpButtonRect, down = m_DownButtonRect, thumb = m_ThumbRect;
    // Local rectangles drawn in the bar's own scrolled coordinates.
    const int32_t sx = GetScrollX(), sy = GetScrollY();
    track.OffsetRect(sx, sy);
    up.OffsetRect(sx, sy);
    down.OffsetRect(sx, sy);
    thumb.OffsetRect(sx, sy);
    DrawBackground(frame, &track, GetShadowColor(), GetHighlightColor(), kShadeSunk);
    const unsigned short upArrow = IsVertical() ? kArrowUp : kArrowLeft;
    const unsigned short downArrow = IsVertical() ? kArrowDown : kArrowRight;
    DrawUpButton(frame, &up, CJString(upArrow, 1), m_PressedPart == kPartUp ? kShadeSunk : kShadeRaised);
    DrawDownButton(frame, &down, CJString(downArrow, 1), m_PressedPart == kPartDown ? kShadeSunk : kShadeRaised);
    DrawThumbButton(frame, &thumb);
}
