/*
 * Implements a scroll bar window and its image-drawn variant. CalculateAllPositionRects rebuilds
 * the part rectangles from the bar's size and ends by calling CalculateThumbPositionRects. That
 * method sizes and places the thumb from the range and value and stores m_PixelsPerUnit, which the
 * thumb drag divides by. Input changes the value through SetValue, which pins it, moves the thumb
 * and, when asked, notifies the parent and scrolls the linked window. The press handlers share
 * m_PressedPart: MouseDown sets it, MouseDownAutoRepeat and MouseMoved act on it, MouseUp clears
 * it, and Draw sinks the pressed arrow. CJImageScrollBar overrides the layout and drawing hooks
 * and falls back to the plain drawing wherever an image is missing.
 */
#include "windows/ScrollBar.h"

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "images/Frame.h"
#include "images/FrameInterface.h"

namespace {

// Characters printed on the plain arrow buttons, each as a one-character CJString. Draw picks the
// up and down pair for a vertical bar and the left and right pair for a horizontal one.
const unsigned short kArrowUp = 0x25B2;
const unsigned short kArrowDown = 0x25BC;
const unsigned short kArrowLeft = 0x25C4;
const unsigned short kArrowRight = 0x25BA;

} // namespace

// Starts with range 0 to 1000, value 0, small step 1 and page step 10, unlinked and not
// auto-shown. The default size is kThickness across and 415 along.
CJScrollBar::CJScrollBar(const CJWindow* parent, COrientation orientation)
    : CJWindow(parent, "~CJScrollBar"), m_TrackRect(0, 0, 0, 0), m_UpButtonRect(0, 0, 0, 0),
      m_DownButtonRect(0, 0, 0, 0), m_ThumbRect(0, 0, 0, 0), m_Orientation(orientation), m_MinValue(0.0f),
      m_MaxValue(1000.0f), m_Value(0.0f), m_SmallStep(1.0f), m_PageStep(10.0f), m_PixelsPerUnit(0.0f),
      m_PressedPart(kPartNone), m_pLinkedWindow(nullptr), m_AutoShow(0) {
    const CRect rect = IsVertical() ? CRect(0, 0, kThickness, 415) : CRect(0, 0, 415, kThickness);
    // Lays the bar out with the base layout. KeepOnLinkedParent returns at once because no window
    // is linked yet.
    CJScrollBar::SetPos(&rect);
}

CJScrollBar::~CJScrollBar() {}

void CJScrollBar::SetPos(const CRect* rect) {
    // The order matters: the base moves the window, the part rectangles are rebuilt from the new
    // size, and only then may a linked parent move and stretch the bar, which rebuilds them once
    // more.
    CJWindow::SetPos(rect);
    CalculateAllPositionRects();
    KeepOnLinkedParent();
}

void CJScrollBar::SetSize(int width, int height) {
    // Keeps the top-left corner and resizes through SetPos, so the layout and the linked-parent
    // rule both run.
    const CRect rect(GetPos().left, GetPos().top, GetPos().left + width, GetPos().top + height);
    SetPos(&rect);
}

void CJScrollBar::SetAutoShow(bool on) {
    // Recomputing the thumb applies auto-show at once: the bar hides when the range is below 1 and
    // shows otherwise.
    m_AutoShow = on ? 1 : 0;
    CalculateThumbPositionRects();
}

// A bar linked to the window it stands in keeps to that window's client area
// as the window scrolls: along its whole side, at the client area's edge. Each
// edge is compared with the edge of the client area including its origin, so
// a bar already standing there (the window's automatic bars) stays put.
void CJScrollBar::KeepOnLinkedParent() {
    CJWindow* const parent = GetParent();
    // Only a bar whose linked window is also its parent follows it; a bar linked to any other
    // window stays where it is.
    if (!m_pLinkedWindow || m_pLinkedWindow != parent)
        return;
    const int32_t scrollX = parent->GetScrollX(), scrollY = parent->GetScrollY();
    const int32_t originLeft = parent->GetOrigonLeft(), originTop = parent->GetOrigonTop();
    CRect place = GetPos();
    if (IsVertical()) {
        // Example for a vertical bar with origin (0,0), scroll (0,40) and a client area 200 wide
        // and 300 high. The top goes to 40 and the edge is 200. A 15-wide bar at left 100 moves to
        // left 185, so its right is 200; one at left 200 stays. The bottom becomes 340.
        place.OffsetRect(0, scrollY + originTop - place.top);
        const int32_t edge = originLeft + parent->GetClientWidth() + scrollX;
        if (place.right != edge && place.left != edge)
            place.OffsetRect(edge - place.Width() - place.left, 0);
        place.bottom = place.top + parent->GetClientHeight();
    } else {
        place.OffsetRect(scrollX + originLeft - place.left, 0);
        const int32_t edge = originTop + parent->GetClientHeight() + scrollY;
        if (place.bottom != edge && place.top != edge)
            place.OffsetRect(0, edge - place.Height() - place.top);
        place.right = place.left + parent->GetClientWidth();
    }
    // An unchanged place skips the base SetPos and the relayout.
    if (place == GetPos())
        return;
    CJWindow::SetPos(&place);
    CalculateAllPositionRects();
}

// ---- Layout -----------------------------------------------------------------------------------------

void CJScrollBar::CalculateAllPositionRects() {
    const int32_t width = GetWidth(), height = GetHeight();
    // t is the thickness across the bar. Each arrow is a t by t square, the up one at the top-left
    // corner and the down one at the bottom-right, and the track lies between them. For a vertical
    // 15 x 415 bar: up (0,0,15,15), down (0,400,15,415), track (0,15,15,400).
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
    // The thumb starts as the whole track. Its cross-axis extent therefore always matches the
    // track's, and it stays the whole track on the early returns.
    m_ThumbRect = m_TrackRect;
    const float range = m_MaxValue - m_MinValue;
    // Auto-show is decided before the early returns, so an empty range still hides the bar.
    if (m_AutoShow)
        ShowWindow(range >= 1.0f ? 1 : 0, kKeepActivation);
    const int32_t length = IsVertical() ? m_TrackRect.Height() : m_TrackRect.Width();
    // Nothing to travel (an empty or reversed range, or a track too short for
    // a thumb): the thumb fills the track and a drag moves nothing.
    m_PixelsPerUnit = 0.0f;
    if (length <= 0 || !(range > 0.0f))
        return;
    // The thumb's share of the track is length / (range + length). Example: a 385-pixel track with
    // range 1000 gives 385*385/1385 = 107 pixels, 278 pixels of travel and 0.278 pixels per unit.
    // A value of 500 then puts the thumb 139 pixels down the track.
    int32_t thumb = int32_t(float(length) * float(length) / (range + float(length)));
    if (thumb < 4)
        thumb = 4;
    // With a positive range only a track of 4 pixels or less reaches this, after the minimum size.
    // The thumb then fills the track and m_PixelsPerUnit stays 0, so dragging moves nothing.
    if (thumb >= length)
        return;
    m_PixelsPerUnit = float(length - thumb) / range;
    // The offset is truncated, so the thumb moves only in whole pixels while the value keeps its
    // fraction.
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
    // The thumb is tested before the track because it lies inside it. With an empty range the
    // thumb fills the track, so every track point reports kPartThumb.
    if (m_ThumbRect.PtInRect(point->x, point->y))
        return kPartThumb;
    if (m_UpButtonRect.PtInRect(point->x, point->y))
        return kPartUp;
    if (m_DownButtonRect.PtInRect(point->x, point->y))
        return kPartDown;
    if (!m_TrackRect.PtInRect(point->x, point->y))
        return kPartNone;
    // A track point level with or before the thumb's leading edge pages toward the start; any
    // other track point pages toward the end.
    const bool before = IsVertical() ? point->y <= m_ThumbRect.top : point->x <= m_ThumbRect.left;
    return before ? kPartPageUp : kPartPageDown;
}

uint32_t CJScrollBar::GetPartAtScreenPos(const CPoint* position) const {
    // Removes the bar's screen corner and adds its scroll offset, giving the same space the part
    // rectangles use.
    const CPoint local(position->x - GetScreenRect().left + GetScrollX(),
                       position->y - GetScreenRect().top + GetScrollY());
    return GetPartAtLocalPos(&local);
}

bool CJScrollBar::ClipScrollBarFromRect(CRect& rect, const CPoint& origin) const {
    CRect bar = GetScreenRect();
    // Moves the bar's screen rectangle into the caller's coordinates, whose origin lies at origin
    // on the screen. Rectangles that only share an edge count as touching.
    bar.OffsetRect(-origin.x, -origin.y);
    if (rect.right < bar.left || rect.left > bar.right || rect.bottom < bar.top || rect.top > bar.bottom)
        return false;
    if (IsVertical()) {
        // For a vertical bar only the left or right edge is cut, the left tested first. The edge
        // moves one pixel past the bar but never past the opposite edge. Example: rect
        // (0,0,300,100) and bar (285,0,300,415) give a right edge of 284. A rectangle spanning the
        // bar with both edges outside it stays whole and gives false.
        if (rect.left >= bar.left && rect.left <= bar.right) {
            rect.left = bar.right + 1 < rect.right ? bar.right + 1 : rect.right;
            return true;
        }
        if (rect.right >= bar.left && rect.right <= bar.right) {
            rect.right = bar.left - 1 > rect.left ? bar.left - 1 : rect.left;
            return true;
        }
        return false;
    }
    // A horizontal bar cuts the top or bottom edge the same way.
    if (rect.top >= bar.top && rect.top <= bar.bottom) {
        rect.top = bar.bottom + 1 < rect.bottom ? bar.bottom + 1 : rect.bottom;
        return true;
    }
    if (rect.bottom >= bar.top && rect.bottom <= bar.bottom) {
        rect.bottom = bar.top - 1 > rect.top ? bar.top - 1 : rect.top;
        return true;
    }
    return false;
}

// ---- Value ------------------------------------------------------------------------------------------

void CJScrollBar::PinCurValue() {
    // Max is applied before min, so with a reversed range the value ends at the minimum: min 10,
    // max 0 and value 5 give 0, then 10.
    if (m_Value > m_MaxValue)
        m_Value = m_MaxValue;
    if (m_Value < m_MinValue)
        m_Value = m_MinValue;
}

void CJScrollBar::SetRange(float minValue, float maxValue) {
    m_MinValue = minValue;
    m_MaxValue = maxValue;
    // Recomputing the thumb also applies auto-show for the new range.
    CalculateThumbPositionRects();
    PinCurValue();
}

void CJScrollBar::SetValue(float value, CNotifyParentOption option) {
    // Compares the value as passed, before pinning. An equal value returns with no relayout and no
    // notification.
    if (value == m_Value)
        return;
    m_Value = value;
    PinCurValue();
    CalculateThumbPositionRects();
    // kDoNotNotifyParent stops here, after the thumb has moved. SetFromWindow uses it, so reading
    // a window's offset writes nothing back to that window.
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

// Range 0 ... 0 and value 0; a value that was not 0 is told as changed (the
// range alone would pin it silently).
void CJScrollBar::EmptyAndTell() {
    // Example: value 35 and range 0 to 100. SetRange(0,0) pins the value to 0 without telling
    // anyone; restoring 35 makes SetValue(0) see a change, so the parent hears of it and a linked
    // window scrolls back to 0.
    const float previous = m_Value;
    SetRange(0.0f, 0.0f);
    m_Value = previous;
    SetValue(0.0f, kNotifyParentOfChange);
}

void CJScrollBar::SetFromWindow(CJWindow* window) {
    if (IsVertical()) {
        const int32_t virtualHeight = window->GetVirtualHeight();
        const int32_t height = window->GetHeight();
        // Example: virtual height 1000, height 300, scroll 800. The offset becomes 700, the range
        // 0 to 700, the value 700 and the page step 300. A virtual height of 0 skips the pull-back
        // and empties the bar.
        if (virtualHeight && window->GetScrollY() + height > virtualHeight)
            window->SetYScrollOffset(virtualHeight - height);
        if (virtualHeight <= height) {
            EmptyAndTell();
            return;
        }
        SetRange(0.0f, float(virtualHeight - height));
        SetValue(float(window->GetScrollY()), kDoNotNotifyParent);
        m_PageStep = float(height);
    } else {
        // Content no wider than the window: nothing to scroll, as above
        // (rather than a reversed range).
        const int32_t width = window->GetWidth();
        if (window->GetVirtualWidth() <= width) {
            EmptyAndTell();
            return;
        }
        SetRange(0.0f, float(window->GetVirtualWidth() - width));
        SetValue(float(window->GetScrollX()), kDoNotNotifyParent);
        m_PageStep = float(width);
    }
    // The small step of 10 is set only when there is something to scroll; the empty case returns
    // before reaching it.
    m_SmallStep = 10.0f;
}

// ---- Input ------------------------------------------------------------------------------------------

bool CJScrollBar::MouseDown(CMouseButtonNumber button, CPoint* position) {
    if (button != kMouseButtonLeft)
        return true;                                    // claimed, nothing more
    const uint32_t part = GetPartAtScreenPos(position);
    float value = m_Value;
    switch (part) {
    case kPartUp:       value -= m_SmallStep; break;
    case kPartDown:     value += m_SmallStep; break;
    case kPartPageUp:   value -= m_PageStep; break;
    case kPartPageDown: value += m_PageStep; break;
    case kPartThumb:    m_PressedPart = kPartThumb; return true;    // the drag begins
    default:            return true;                    // the bar's edge outside the track
    }
    // Recorded so Draw shows this arrow sunk and MouseDownAutoRepeat knows which part to repeat.
    m_PressedPart = part;
    SetValue(value, kNotifyParentOfChange);
    // Asks for auto-repeats of this press, which arrive at MouseDownAutoRepeat. A thumb press asks
    // for none.
    RequestMouseAutoRepeats(0, 0);
    return true;
}

// A held press repeats its part while the pointer stays on it: paging stops
// once the thumb reaches the pointer (which then holds the thumb), and never
// turns round to page back.
bool CJScrollBar::MouseDownAutoRepeat(CMouseButtonNumber button, CPoint* position) {
    if (button != kMouseButtonLeft || m_PressedPart == kPartNone || m_PressedPart == kPartThumb)
        return true;
    const uint32_t part = GetPartAtScreenPos(position);
    // Example: paging down while the thumb approaches the pointer. Once a repeat finds the thumb
    // under the pointer, the press becomes a thumb press: later repeats stop, and moving the mouse
    // drags the thumb.
    if (part == kPartThumb && (m_PressedPart == kPartPageUp || m_PressedPart == kPartPageDown)) {
        m_PressedPart = kPartThumb;
        return true;
    }
    // A pointer now over another part, such as past the thumb on the far side, repeats nothing.
    // This is what keeps paging from turning back.
    if (part != m_PressedPart)
        return true;
    // A repeat is handled as a new press of the same part.
    return MouseDown(button, position);
}

bool CJScrollBar::MouseUp(CMouseButtonNumber button, CPoint*) {
    // Gives false when no press of this bar is in progress; a release of any other button is not
    // claimed.
    if (button != kMouseButtonLeft || m_PressedPart == kPartNone)
        return false;
    // Clearing the part ends a drag or a repeat and lets the arrow draw raised again.
    m_PressedPart = kPartNone;
    return true;
}

bool CJScrollBar::MouseMoved(CPoint*, CPoint* delta, CSequence** cursor) {
    if (m_PressedPart != kPartThumb)
        return false;
    if (cursor)
        *cursor = GetStandardCursor(IsVertical() ? kCursorMovingY : kCursorMovingX);
    // A null delta moves nothing, but the cursor is still set above.
    const int32_t moved = delta ? (IsVertical() ? delta->y : delta->x) : 0;
    // Divides pixels by m_PixelsPerUnit: at 0.278 pixels per unit, a 10-pixel move adds about 36
    // and keeps the fraction. With no travel (0) the drag changes nothing.
    if (moved && m_PixelsPerUnit > 0.0f)
        SetValue(m_Value + float(moved) / m_PixelsPerUnit, kNotifyParentOfChange);
    return true;
}

// One notch up (a positive delta) scrolls 12 small steps toward the start.
bool CJScrollBar::MouseWheelMoved(int delta, CPoint*) {
    // Example: a delta of 1 with the small step of 10 from SetFromWindow subtracts 120; a delta of
    // -1 adds 120.
    SetValue(m_Value - float(delta) * m_SmallStep * 12.0f, kNotifyParentOfChange);
    return true;
}

CSequence* CJScrollBar::GetMouseCursor(const CPoint* position) {
    // Takes the position relative to the bar's corner, not the screen positions the press handlers
    // get, and adds the scroll offset as GetPartAtScreenPos does.
    const CPoint local(position->x + GetScrollX(), position->y + GetScrollY());
    const bool vertical = IsVertical();
    CMouseCursorType type = kCursorNormal;
    switch (GetPartAtLocalPos(&local)) {
    case kPartThumb:    type = vertical ? kCursorCanMoveY : kCursorCanMoveX; break;
    case kPartUp:       type = vertical ? kCursorUnbound15 : kCursorUnbound19; break;
    case kPartDown:     type = vertical ? kCursorUnbound17 : kCursorUnbound21; break;
    case kPartPageUp:   type = vertical ? kCursorPageUp : kCursorPageLeft; break;
    case kPartPageDown: type = vertical ? kCursorPageDown : kCursorPageRight; break;
    default:            break;
    }
    // Outside every part the type stays kCursorNormal.
    return GetStandardCursor(type);
}

// ---- Drawing ----------------------------------------------------------------------------------------

void CJScrollBar::DrawButton(COffsetClippedProxyFrame* frame, CRect* rect, const CJString& text,
                             CBox3DShadeDirection direction) {
    // Empty rectangles, such as the thumb of a zero-length track, draw nothing.
    if (rect->Width() <= 0 || rect->Height() <= 0)
        return;
    // A sunk button draws its text one pixel right and down.
    const int32_t push = direction == kShadeSunk ? 1 : 0;
    if (!GetTransparentBackgroundFlag()) {
        // A free-standing bar lines its texture up with its parent's; the
        // automatic bars of a window tile from their own corner.
        CRect source = *rect;
        if (m_pLinkedWindow != GetParent())
            source.OffsetRect(GetPos().left, GetPos().top);
        TileCurrentBackground(frame, source, *rect, false);
    }
    Box3DShade(GetFont(), frame, rect, GetHighlightColor(), GetShadowColor(), direction, 15, kShadeNormal);
    // Text needs a font; without one the button is only the background and the bevel.
    if (!text.IsEmpty() && GetFont()) {
        const int32_t x = (rect->left + rect->right) / 2 + push;
        const int32_t y = rect->top + 2 + push;
        GetFont()->Print(frame, x, y, text, kJustifyCenter);
    }
}

void CJScrollBar::DrawBackground(COffsetClippedProxyFrame* frame, CRect* rect, const CColor& color1,
                                 const CColor& color2, CBox3DShadeDirection direction) {
    // The track first gets a plain raised button as its base. It is then darkened, through a table
    // on 8-bit frames and by filling with DarkenColor on others. Last comes the bevel in the
    // caller's colours and direction.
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
    // Works on copies, so the scroll offsets leave the stored rectangles untouched.
    CRect track = m_TrackRect, up = m_UpButtonRect, down = m_DownButtonRect, thumb = m_ThumbRect;
    // Local rectangles drawn in the bar's own scrolled coordinates.
    const int32_t sx = GetScrollX(), sy = GetScrollY();
    track.OffsetRect(sx, sy);
    up.OffsetRect(sx, sy);
    down.OffsetRect(sx, sy);
    thumb.OffsetRect(sx, sy);
    // The track is drawn first and the thumb last, over it. The track is sunk with the shadow
    // colour first and the highlight second.
    DrawBackground(frame, &track, GetShadowColor(), GetHighlightColor(), kShadeSunk);
    const unsigned short upArrow = IsVertical() ? kArrowUp : kArrowLeft;
    const unsigned short downArrow = IsVertical() ? kArrowDown : kArrowRight;
    // Only the pressed arrow draws sunk; the thumb always draws raised, even during a drag.
    DrawUpButton(frame, &up, CJString(upArrow, 1), m_PressedPart == kPartUp ? kShadeSunk : kShadeRaised);
    DrawDownButton(frame, &down, CJString(downArrow, 1), m_PressedPart == kPartDown ? kShadeSunk : kShadeRaised);
    DrawThumbButton(frame, &thumb);
}

// ---- The image scroll bar ---------------------------------------------------------------------------

CJImageScrollBar::CJImageScrollBar(const CJWindow* parent, COrientation orientation)
    : CJScrollBar(parent, orientation), m_pUpArrow(nullptr), m_pDownArrow(nullptr), m_pUpArrowPressed(nullptr),
      m_pDownArrowPressed(nullptr), m_pThumb(nullptr), m_DrawBorder(0), m_BorderColor(0, 0, 0, 255) {
    // The base laid the bar out before this class existed; once more as an image bar.
    CalculateAllPositionRects();
}

CJImageScrollBar::~CJImageScrollBar() {}

void CJImageScrollBar::SetUpButtonFrames(CFrame* normal, CFrame* pressed) {
    m_pUpArrow = normal;
    m_pUpArrowPressed = pressed;
    // The arrow images give the layout, so it is rebuilt. It uses them only once both arrows have
    // a normal image.
    CalculateAllPositionRects();
}

void CJImageScrollBar::SetDownButtonFrames(CFrame* normal, CFrame* pressed) {
    m_pDownArrow = normal;
    m_pDownArrowPressed = pressed;
    CalculateAllPositionRects();
}

// No relayout is needed: the thumb's size comes from the range, not from the image.
void CJImageScrollBar::SetThumbFrame(CFrame* frame) { m_pThumb = frame; }

void CJImageScrollBar::SetDrawBoarder(const CColor& color) {
    m_DrawBorder = 1;
    m_BorderColor = color;
}

void CJImageScrollBar::CalculateAllPositionRects() {
    // If either arrow image is missing, the plain square layout is used.
    if (!m_pUpArrow || !m_pDownArrow) {
        CJScrollBar::CalculateAllPositionRects();
        return;
    }
    const int32_t width = GetWidth(), height = GetHeight();
    const int32_t upWidth = int32_t(m_pUpArrow->GetWidth()), upHeight = int32_t(m_pUpArrow->GetHeight());
    const int32_t downWidth = int32_t(m_pDownArrow->GetWidth()), downHeight = int32_t(m_pDownArrow->GetHeight());
    // Example for a vertical 15 x 415 bar with arrows 15 x 12 and 15 x 14: up (0,0,15,12), down
    // (0,401,15,415), track (0,12,15,401). The images' widths are not checked against the bar's.
    if (IsVertical())
        m_TrackRect.SetRect(0, upHeight, width, height - downHeight);
    else
        m_TrackRect.SetRect(upWidth, 0, width - downWidth, height);
    m_UpButtonRect.SetRect(0, 0, upWidth, upHeight);
    m_DownButtonRect.SetRect(width - downWidth, height - downHeight, width, height);
    CalculateThumbPositionRects();
}

// The thumb is sized exactly as in the base class.
void CJImageScrollBar::CalculateThumbPositionRects() { CJScrollBar::CalculateThumbPositionRects(); }

void CJImageScrollBar::DrawBackground(COffsetClippedProxyFrame* frame, CRect* rect, const CColor&, const CColor&,
                                      CBox3DShadeDirection) {
    // The colours and direction are ignored. Without a border set, the track draws nothing and
    // leaves whatever lies behind it.
    if (m_DrawBorder)
        frame->Box(rect, m_BorderColor);
}

CFrame* CJImageScrollBar::ArrowImage(CFrame* normal, CFrame* pressed, CBox3DShadeDirection direction) {
    // A pressed look without a pressed image shows the normal one. A null result makes the caller
    // fall back to the plain button.
    if (direction == kShadeSunk && pressed)
        return pressed;
    return normal;
}

void CJImageScrollBar::DrawUpButton(COffsetClippedProxyFrame* frame, CRect* rect, const CJString& text,
                                    CBox3DShadeDirection direction) {
    CFrame* const image = ArrowImage(m_pUpArrow, m_pUpArrowPressed, direction);
    if (!image) {
        CJScrollBar::DrawUpButton(frame, rect, text, direction);
        return;
    }
    // Blitted unscaled at the rectangle's corner with BlitTrans. When both arrows are set, the
    // rectangle has the image's size.
    static_cast<CFrameInterface*>(frame)->Blit(image, rect->left, rect->top, &BlitTrans);
}

void CJImageScrollBar::DrawDownButton(COffsetClippedProxyFrame* frame, CRect* rect, const CJString& text,
                                      CBox3DShadeDirection direction) {
    CFrame* const image = ArrowImage(m_pDownArrow, m_pDownArrowPressed, direction);
    if (!image) {
        CJScrollBar::DrawDownButton(frame, rect, text, direction);
        return;
    }
    static_cast<CFrameInterface*>(frame)->Blit(image, rect->left, rect->top, &BlitTrans);
}

void CJImageScrollBar::DrawThumbButton(COffsetClippedProxyFrame* frame, CRect* rect) {
    // Without a thumb image, the plain raised button is drawn.
    if (!m_pThumb) {
        CJScrollBar::DrawThumbButton(frame, rect);
        return;
    }
    if (rect->Width() <= 0 || rect->Height() <= 0)
        return;
    // The source is as large as the thumb, not the image, so the image is not scaled. How the
    // source is filled beyond the image's edge is left to BlitNormalWrapSlow.
    CRect source(0, 0, rect->Width(), rect->Height());
    CRect dest = *rect;
    frame->Blit(m_pThumb, &source, &dest, &BlitNormalWrapSlow);
}
