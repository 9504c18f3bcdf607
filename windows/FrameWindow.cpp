/*
 * Implements the framed window. Construction gets a frame skin from the theme, widens the window
 * to fit its title and records the resulting size as the minimum. Drawing puts the children
 * between the skin's background and foreground. The close button, transparency toggle and resize
 * grip are children made on demand; PlaceTitleBarButtons re-anchors them after every SetPos. A
 * left-button drag picks its resize edges once, when the press is offered, and stores them in the
 * grip. UserResizeWindow then applies the minimum size and warps the pointer onto any edge the
 * minimum stopped.
 */
#include "windows/FrameWindow.h"

#include "drawing/Font.h"
#include "foundation/LocalizedText.h"
#include "framework/Mouse.h"
#include "windows/Button.h"
#include "windows/ScreenWindow.h"
#include "windows/SkinTheme.h"
#include "windows/Resize.h"
#include "windows/WindowSkin.h"

namespace {

const CJString           CloseButtonLabel("X");
CTranslatedJString       CloseButtonToolTip("Close", "tool tip of a window's close button");
const CJString           TransparentButtonLabel("T");
const CJString           TransparentButtonToolTip("Transparent Background Toggle");

// Both title buttons are 13 pixels square, and the "T" sits kTitleButtonGap pixels left of the
// close button's left edge.
const int kTitleButtonSize = 13;
const int kTitleButtonGap = 5;                          // between the "T" and the close button
const unsigned int kEscapeKey = 27;

// The hover and the dragging cursor of an edge or corner; false for other combinations.
bool EdgeCursors(unsigned int flags, CJWindow::CMouseCursorType* hover, CJWindow::CMouseCursorType* dragging) {
    // The flags are the kResize bits: 1 left, 2 top, 4 right, 8 bottom. So 1 or 4 is a side edge
    // and 2 or 8 a top or bottom edge. 3 (left+top) and 12 (right+bottom) share one diagonal, and
    // 6 (top+right) and 9 (left+bottom) the other. Combinations such as 0 or 5 get no edge cursor.
    switch (flags) {
    case 1: case 4:     *hover = CJWindow::kCursorCanMoveX; *dragging = CJWindow::kCursorMovingX; return true;
    case 2: case 8:     *hover = CJWindow::kCursorCanMoveY; *dragging = CJWindow::kCursorMovingY; return true;
    case 3: case 12:    *hover = CJWindow::kCursorCanResize; *dragging = CJWindow::kCursorResizing; return true;
    case 6: case 9:     *hover = CJWindow::kCursorCanResizeOther; *dragging = CJWindow::kCursorResizingOther; return true;
    default:            return false;
    }
}

} // namespace

CJFrameWindow::CJFrameWindow(const CJWindow* parent) : CJSolidWindow(parent) {
    CommonConstructor();
}

CJFrameWindow::CJFrameWindow(const CJWindow* parent, const CJString& title) : CJSolidWindow(parent, title) {
    CommonConstructor();
}

CJFrameWindow::CJFrameWindow(const CJWindow* parent, const CJString* title) : CJSolidWindow(parent, title) {
    CommonConstructor();
}

// Shared by all three constructors. It runs after CJSolidWindow has stored the title, so the
// title's width can widen the window here.
void CJFrameWindow::CommonConstructor() {
    m_pCloseButton = nullptr;
    m_pResizeControl = nullptr;
    m_pTransparentButton = nullptr;
    m_Movable = 1;
    m_MinimumWidth = m_MinimumHeight = 0;
    // The pointer is null before the skin is made, so members that test m_pSkin see no skin while
    // CreateFrameWindowSkin runs.
    m_pSkin = nullptr;
    m_pSkin = GetSkinTheme()->CreateFrameWindowSkin(this);
    if (!GetTitleJ().IsEmpty() && GetFont()) {
        // The window only grows: to the title's pixel width plus 3 and to the font's height
        // without descenders. E.g. a 57-pixel title in a 40-wide window makes it 60 wide.
        const int titleWidth = int(GetFont()->GetWidth(GetTitleJ())) + 3;
        if (GetWidth() < titleWidth)
            SetWidth(titleWidth);
        const int height = int(GetFont()->GetHeightWithoutDecenders());
        if (GetHeight() < height)
            SetHeight(height);
    }
    SetSpaceAroundText(2);
    // The size after construction, but at least 10 by 10, becomes the floor SetPos keeps once a
    // grip exists. E.g. a 60 x 8 window gets a minimum of 60 x 10.
    m_MinimumWidth = uint32_t(GetWidth()) < 10u ? 10u : uint32_t(GetWidth());
    m_MinimumHeight = uint32_t(GetHeight()) < 10u ? 10u : uint32_t(GetHeight());
}

CJFrameWindow::~CJFrameWindow() {
    // The skin is owned and deleted here; the base destructors then destroy the children.
    delete m_pSkin;
    m_pSkin = nullptr;
    if (CScreenWindow* screen = GetScreenWindow())
        screen->ClearToolTip();                         // it may be one of this window's
}

// A destroy deferred to the end of the update takes the window out of the
// tree at once, so the tool tip (perhaps one of its own children's) is
// cleared here, while the screen window can still be found.
void CJFrameWindow::Destroy() {
    // A window already pending free returns at once from the base Destroy, so the tool tip is
    // cleared only on the first call.
    if (!IsPendingFree())
        if (CScreenWindow* screen = GetScreenWindow())
            screen->ClearToolTip();
    CJSolidWindow::Destroy();
}

// ---- Drawing ----------------------------------------------------------------------------------------

void CJFrameWindow::Draw(COffsetClippedProxyFrame* frame) {
    DrawBackground(frame);
    CJWindow::Draw(frame);
    DrawForeground(frame);
}

void CJFrameWindow::DrawBackground(COffsetClippedProxyFrame* frame) {
    // Without a skin nothing is drawn behind the children.
    if (m_pSkin)
        m_pSkin->DrawBackground(frame);
}

void CJFrameWindow::DrawForeground(COffsetClippedProxyFrame* frame) {
    if (m_pSkin)
        m_pSkin->DrawForeground(frame);
}

CFont* CJFrameWindow::GetTitleFont() {
    // Without a skin the title falls back to the window's own font.
    return m_pSkin ? m_pSkin->GetTitleFont() : GetFont();
}

int CJFrameWindow::GetTopOverhang() const {
    return m_pSkin ? m_pSkin->GetTopOverhang() : 0;
}

int CJFrameWindow::GetOrigonTop() const {
    return m_pSkin ? m_pSkin->GetOrigonTop() : 0;
}

// ---- The title-bar buttons and the grip ---------------------------------------------------------------

void CJFrameWindow::AddCloseButton() {
    if (m_pCloseButton)
        return;
    m_pCloseButton = new CJButton(this, CloseButtonLabel, nullptr);
    m_pCloseButton->SetSize(kTitleButtonSize, kTitleButtonSize);
    m_pCloseButton->SetTargetable(false);
    m_pCloseButton->SetToolTip(&CloseButtonToolTip, kToolTipFloating);
    // Placed 2 pixels in from the top right of the whole window; kPlaceNoGrow keeps the window
    // from growing to take the button.
    AddChild(m_pCloseButton, kWinPosTopRightOfWhole, nullptr, 2, 2, kPlaceNoGrow);
}

void CJFrameWindow::AddTransparentToggleButton() {
    if (m_pTransparentButton)
        return;
    m_pTransparentButton = new CJToggleRadioButton(this, TransparentButtonLabel, nullptr);
    m_pTransparentButton->SetSize(kTitleButtonSize, kTitleButtonSize);
    m_pTransparentButton->SetTargetable(false);
    // The toggle starts out showing the window's current transparency flag.
    m_pTransparentButton->SetValue(GetTransparentBackgroundFlag() ? 1u : 0u);
    m_pTransparentButton->SetToolTip(&TransparentButtonToolTip, kToolTipFloating);
    AddChild(m_pTransparentButton, kWinPosTopRightOfWhole, nullptr, 2, 2, kPlaceNoGrow);
    // The toggle moves left of the close button only when that button already exists; otherwise it
    // waits for PlaceTitleBarButtons. E.g. a close button at left 180 puts the 13-wide toggle at
    // 180 - 13 - 5 = 162.
    if (m_pCloseButton)
        m_pTransparentButton->SetXPos(m_pCloseButton->GetPos().left - m_pTransparentButton->GetWidth() -
                                      kTitleButtonGap);
}

void CJFrameWindow::AddResizeControl() {
    if (m_pResizeControl)
        return;
    m_pResizeControl = new CJResize(this);
    // The grip sits at the bottom right, one pixel in horizontally, and does not grow the window.
    AddChild(m_pResizeControl, kWinPosBottomRight, nullptr, 1, 0, kPlaceNoGrow);
}

// Repeats the placement the Add methods used, because top-right and bottom-right anchors shift
// with each width and height change. It also resyncs the toggle's value with the transparency
// flag.
void CJFrameWindow::PlaceTitleBarButtons() {
    if (m_pCloseButton)
        m_pCloseButton->Position(kWinPosTopRightOfWhole, nullptr, 2, 2, kPlaceNoGrow);
    if (m_pTransparentButton) {
        m_pTransparentButton->Position(kWinPosTopRightOfWhole, nullptr, 2, 2, kPlaceNoGrow);
        if (m_pCloseButton)
            m_pTransparentButton->SetXPos(m_pCloseButton->GetPos().left - m_pTransparentButton->GetWidth() -
                                          kTitleButtonGap);
        m_pTransparentButton->SetValue(GetTransparentBackgroundFlag() ? 1u : 0u);
    }
    if (m_pResizeControl)
        m_pResizeControl->Position(kWinPosBottomRight, nullptr, 1, 0, kPlaceNoGrow);
}

void CJFrameWindow::SetPos(const CRect* rect) {
    CRect wanted(*rect);
    // The minimum applies only to a window with a grip. A negative width would pass the unsigned
    // test as a huge value, so it is checked on its own. Either way the left edge stays and the
    // right edge becomes left + minimum, e.g. left 100, right 120, minimum 60 gives right 160.
    if (m_pResizeControl) {
        if (uint32_t(wanted.Width()) < m_MinimumWidth || wanted.Width() < 0)
            wanted.right = wanted.left + int(m_MinimumWidth);
        if (uint32_t(wanted.Height()) < m_MinimumHeight || wanted.Height() < 0)
            wanted.bottom = wanted.top + int(m_MinimumHeight);
    }
    CJWindow::SetPos(&wanted);
    // Every move or resize re-anchors the buttons and grip to the new corners.
    PlaceTitleBarButtons();
}

bool CJFrameWindow::ParentNotify(CJWindow* child, CNotifyMessage message) {
    // Only activation of this window's own close or toggle button is handled here. Other messages
    // and other children go to the base, which passes them up the tree.
    if (message == kNotifyActivated && child) {
        if (child == m_pCloseButton) {
            Close();
            return true;
        }
        if (child == m_pTransparentButton) {
            // CJWindow's setter passes the new flag on to every child.
            SetTransparentBackgroundFlag(!GetTransparentBackgroundFlag());
            return true;
        }
    }
    return CJWindow::ParentNotify(child, message);
}

// A window with a close button closes on Escape when neither a child nor the
// window itself took the key: a player without a mouse is never held on it.
bool CJFrameWindow::KeyDown(unsigned int key) {
    if (CJSolidWindow::KeyDown(key))
        return true;
    // Anything but Escape is declined. So is Escape when there is no close button or it is
    // disabled, leaving the key free for the parent.
    if (key != kEscapeKey || !m_pCloseButton || !m_pCloseButton->IsEnabled())
        return false;
    // The button is activated as if clicked, so closing runs through ParentNotify and Close like a
    // mouse click.
    m_pCloseButton->ActivatedByShortcutMessage();
    return true;
}

// ---- Resizing -------------------------------------------------------------------------------------------

unsigned int CJFrameWindow::GetResizeFlags(const CPoint* point) const {
    // Bands are counted in font units, a fifth of the font's height without descenders: edges are
    // 2 units and corner zones 6. E.g. a 15-pixel font gives unit 3, edge 6, corner 18.
    const int fifth = GetFontUnit();
    const int edge = 2 * fifth;
    const int corner = 6 * fifth;
    const int w = GetWidth(), h = GetHeight();
    const int x = point->x, y = point->y;
    unsigned int flags = 0;
    // In a window narrower than two edge bands, a point can set both left and right, or top and
    // bottom.
    if (x <= edge)
        flags |= kResizeLeft;
    if (y <= edge)
        flags |= kResizeTop;
    if (x >= w - edge)
        flags |= kResizeRight;
    if (y >= h - edge)
        flags |= kResizeBottom;
    // Near a corner the crossing edge's band widens.
    if (x <= corner && (flags & (kResizeTop | kResizeBottom)))
        flags |= kResizeLeft;
    if (y <= corner && (flags & (kResizeLeft | kResizeRight)))
        flags |= kResizeTop;
    if (x >= w - corner && (flags & (kResizeTop | kResizeBottom)))
        flags |= kResizeRight;
    if (y >= h - corner && (flags & (kResizeLeft | kResizeRight)))
        flags |= kResizeBottom;
    return flags;
}

void CJFrameWindow::UserResizeWindow(CRect* rect, unsigned int flags, CPoint* mouse) {
    const CRect requested(*rect);
    SetPos(rect);
    *rect = GetPos();                                   // the minimum may have enlarged it
    // If SetPos kept the rectangle as asked, no edge was stopped and the pointer stays where it
    // is.
    if (*rect == requested)
        return;
    // These are the differences the minimum forced; they are negative when the window came out
    // larger. E.g. asking for width 40 with a minimum of 60 gives dw = -20.
    const int dw = requested.Width() - rect->Width();
    const int dh = requested.Height() - rect->Height();
    CPoint pointer(*mouse);
    if (flags & kResizeLeft) {
        // SetPos keeps the left edge and moves the right one, but a left-edge drag must keep the
        // right edge instead. So the window shifts by dw, e.g. 20 pixels left for dw -20, and the
        // pointer moves with it onto the stopped edge.
        SetXPos(GetPos().left + dw);
        pointer.x += dw;
    }
    if (flags & kResizeTop) {
        SetYPos(GetPos().top + dh);
        pointer.y += dh;
    }
    // For the right or bottom edge the window already sits right. The pointer went past the edge
    // the minimum extended and is pushed out onto it, e.g. 20 pixels right for dw -20.
    if (flags & kResizeRight)
        pointer.x -= dw;
    if (flags & kResizeBottom)
        pointer.y -= dh;
    // Coordinates are clamped at zero because the mouse position is unsigned; the caller's point
    // is updated to the warped position.
    CMouse::Instance()->SetPosition(unsigned(pointer.x < 0 ? 0 : pointer.x), unsigned(pointer.y < 0 ? 0 : pointer.y));
    *mouse = pointer;
}

// ---- The mouse ------------------------------------------------------------------------------------------

bool CJFrameWindow::MouseDown(CMouseButtonNumber button, CPoint* position) {
    if (CJWindow::MouseDown(button, position))
        return true;
    return m_ScreenRect.PtInRect(position);             // never through to what lies behind
}

bool CJFrameWindow::MouseDoubleClick(CMouseButtonNumber button, const CPoint* position, bool* alsoPress) {
    if (CJWindow::MouseDoubleClick(button, position, alsoPress))
        return true;
    // A double click outside the window's screen rectangle is left for others to handle.
    if (!m_ScreenRect.PtInRect(position))
        return false;
    CPoint point(*position);
    // The double click is also replayed as a press, so a drag can start from it. alsoPress reports
    // whether the base took that press.
    if (CJWindow::MouseDown(button, &point) && alsoPress)
        *alsoPress = true;
    return true;
}

bool CJFrameWindow::MouseUp(CMouseButtonNumber button, CPoint* position) {
    return CJWindow::MouseUp(button, position) ? true : false;
}

bool CJFrameWindow::MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons, CSequence** cursor) {
    // Only the left button (bit 1) moves or resizes; drags with other buttons go straight to the
    // base.
    if (!(buttons & 1u))
        return CJWindow::MouseDragged(position, delta, buttons, cursor);
    // Before the window has captured the left button, this call is the offer of the drag. Outside
    // the window it is refused; inside, the grip's edges are set from the press point, converted
    // to window coordinates with scrolling included.
    if (!(m_CapturedButtons & 1u)) {
        // The offer made at the press: the edges are chosen here for the whole drag.
        if (!m_ScreenRect.PtInRect(position))
            return false;
        if (m_pResizeControl) {
            const CPoint local(position->x - m_ScreenRect.left + GetScrollX(),
                               position->y - m_ScreenRect.top + GetScrollY());
            m_pResizeControl->SetResizeFlags(GetResizeFlags(&local));
        }
    }
    // Non-zero grip flags mean this drag resizes; the grip keeps the flags chosen at the press for
    // the whole drag.
    if (m_pResizeControl && m_pResizeControl->GetResizeFlags()) {
        const unsigned int flags = m_pResizeControl->GetResizeFlags();
        CMouseCursorType hover, dragging;
        // The cursor changes only for the edge and corner combinations EdgeCursors knows.
        if (cursor && EdgeCursors(flags, &hover, &dragging))
            *cursor = GetStandardCursor(dragging);
        // Each flagged edge moves by the drag delta. E.g. flags 9 (left+bottom) with delta (5, -3)
        // move the left edge by 5 and the bottom by -3.
        CRect rect(GetPos());
        if (flags & kResizeLeft)
            rect.left += delta->x;
        if (flags & kResizeTop)
            rect.top += delta->y;
        if (flags & kResizeRight)
            rect.right += delta->x;
        if (flags & kResizeBottom)
            rect.bottom += delta->y;
        UserResizeWindow(&rect, flags, position);
        return true;
    }
    // When not resizing, a movable window follows the drag by its delta.
    if (m_Movable) {
        SetXYPos(GetPos().left + delta->x, GetPos().top + delta->y);
        return true;
    }
    return CJWindow::MouseDragged(position, delta, buttons, cursor);
}

CSequence* CJFrameWindow::GetMouseCursor(const CPoint* position) {
    // Edge cursors appear only with a grip, matching the edges MouseDragged will resize.
    if (m_pResizeControl) {
        CMouseCursorType hover, dragging;
        if (EdgeCursors(GetResizeFlags(position), &hover, &dragging))
            return GetStandardCursor(hover);
    }
    return CJWindow::GetMouseCursor(position);
}

void CJFrameWindow::FitWidthToHeading() {
    CFont* font = GetTitleFont();
    if (!font || GetTitleJ().IsEmpty())
        return;
    const int kGap = 12;
    // The buttons stand at fixed distances from the right edge, border included.
    int buttons = 0;
    // Of the buttons present, the one furthest from the right edge decides the reserve. E.g. a "T"
    // at 162 in a 200-wide window reserves 38.
    const CJWindow* titleButtons[2] = {m_pCloseButton, m_pTransparentButton};
    for (const CJWindow* button : titleButtons)
        if (button && GetWidth() - button->GetPos().left > buttons)
            buttons = GetWidth() - button->GetPos().left;
    // The same room is reserved on both sides so the centred heading stays clear. E.g. a 100-pixel
    // title with a 38-pixel reserve needs 100 + 2 * (38 + 12) = 200.
    const int needed = int(font->GetWidth(GetTitleJ())) + 2 * (buttons + kGap);
    // The minimum only ever grows here, so a later user resize cannot undo the fit.
    if (uint32_t(needed) > m_MinimumWidth)
        m_MinimumWidth = uint32_t(needed);
    if (GetWidth() < needed)
        SetWidth(needed);
}
