// Where windows lie: the three rectangles, the placement rules, growing to
// fit, rows of siblings and the positions saved in the editor's settings.

#include "windows/JWindow.h"

#include "drawing/Font.h"
#include "foundation/Settings.h"
#include "framework/Mouse.h"
#include "windows/ScreenWindow.h"

namespace {

// Each automatic bar takes this many pixels off the client width or height.
const int kScrollBarThickness = 15;

int Max(int a, int b) { return a > b ? a : b; }

// Whether a rule places relative to the sibling in front or to the window given.
bool UsesPreviousSibling(uint32_t rule) {
    // These rules take the sibling in front as the reference.
    switch (rule) {
    case 8: case 10: case 12: case 14: case 16: case 18: case 21: case 25: case 27: return true;
    default: return false;
    }
}
// These rules take the window passed in as the reference, and every previous-sibling rule counts
// as well.
bool UsesReference(uint32_t rule) {
    switch (rule) {
    case 7: case 9: case 11: case 13: case 15: case 17: case 20: case 24: case 26: return true;
    default: return UsesPreviousSibling(rule);
    }
}

} // namespace

// ---- Rectangles ---------------------------------------------------------------------------------

void CJWindow::SetPos(const CRect* rect) {
    // m_Pos is in the parent's scrolled coordinates; every other rectangle here is derived from
    // it.
    m_Pos = *rect;
    const int32_t scrollWidth = m_pScrollData ? m_pScrollData->m_VirtualWidth : 0;
    const int32_t scrollHeight = m_pScrollData ? m_pScrollData->m_VirtualHeight : 0;
    // Without scroll data, or with a zero virtual size, the virtual size is simply the window
    // size.
    m_VirtualWidth = scrollWidth ? scrollWidth : m_Pos.Width();
    m_VirtualHeight = scrollHeight ? scrollHeight : m_Pos.Height();

    m_ScreenRect = m_Pos;
    if (m_pParent) {
        // The screen rectangle is m_Pos moved to the parent's screen origin minus the parent's
        // scroll, so scrolling a parent moves its children on screen.
        m_ScreenRect.OffsetRect(m_pParent->m_ScreenRect.left - m_pParent->GetScrollX(),
                                m_pParent->m_ScreenRect.top - m_pParent->GetScrollY());
        // When the window shows nowhere within its parent's visible area, the visible rectangle
        // becomes all zeros, which DrawChildren treats as nothing to draw.
        if (!m_VisibleScreenRect.IntersectRect(&m_ScreenRect, &m_pParent->m_VisibleScreenRect))
            m_VisibleScreenRect.SetRect(0, 0, 0, 0);
    } else {
        // A root window is visible over its whole position.
        m_VisibleScreenRect = m_Pos;
    }
    m_ClipRect = m_VisibleScreenRect;
    // The clip rectangle uses the same scroll-minus-screen offset as drawing, so it is the visible
    // part in this window's own drawing coordinates.
    m_ClipRect.OffsetRect(GetScrollX() - m_ScreenRect.left, GetScrollY() - m_ScreenRect.top);

    // The bars are updated before the children are laid out. UpdateAutoScrollBars can call SetPos
    // again when it resets an offset.
    if (m_pScrollData && m_pScrollData->m_AutoScrollBarsEnabled)
        UpdateAutoScrollBars();
    // Each child is set again at its own position, which recomputes its screen, visible and clip
    // rectangles from this window's new ones.
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling)
        child->SetPos(&child->m_Pos);
}

void CJWindow::SetSize(int width, int height) {
    // Resizing keeps the top-left corner fixed.
    CRect rect(m_Pos.left, m_Pos.top, m_Pos.left + width, m_Pos.top + height);
    SetPos(&rect);
}

void CJWindow::SetWidth(int width) {
    SetSize(width, m_Pos.Height());
}

void CJWindow::SetHeight(int height) {
    SetSize(m_Pos.Width(), height);
}

void CJWindow::SetXYPos(int x, int y) {
    SetPosAndSize(x, y, m_Pos.Width(), m_Pos.Height());
}

void CJWindow::SetXPos(int x) {
    SetXYPos(x, m_Pos.top);
}

void CJWindow::SetYPos(int y) {
    SetXYPos(m_Pos.left, y);
}

void CJWindow::SetPosAndSize(int x, int y, int width, int height) {
    CRect rect(x, y, x + width, y + height);
    SetPos(&rect);
}

int CJWindow::GetClientWidth() const {
    // Client width is the full width less the origin inset and, when present, the vertical bar.
    return m_Pos.Width() - GetOrigonLeft() - (GetVerticalScrollBar() ? kScrollBarThickness : 0);
}

int CJWindow::GetClientHeight() const {
    return m_Pos.Height() - GetOrigonTop() - (GetHorizontalScrollBar() ? kScrollBarThickness : 0);
}

// ---- Placement rules ----------------------------------------------------------------------------------

void CJWindow::Position(CWinPosType placement, CJWindow* relativeTo, int x, int y, unsigned int flags) {
    // This window's own child flags are added to those passed in.
    flags |= m_ChildFlags;
    uint32_t rule = placement;
    // Keep and any rule past the last known one do nothing: no move and no growing of the parent.
    if (rule == kWinPosKeep || rule > kWinPosCenteredOnPrevious)
        return;
    CJWindow* reference = UsesPreviousSibling(rule) ? m_pPrevSibling : relativeTo;
    if (UsesReference(rule) && !reference)
        rule = kWinPosTopLeft;                          // nothing to stack on: the first place

    const CJWindow* const parent = m_pParent;
    const int parentMargin = parent ? parent->m_Margin : 0;
    const int parentSpacing = parent ? parent->m_Spacing : 0;
    // When a coordinate is not given, it defaults to the parent's margin for edge rules, zero for
    // a few rules, and the parent's spacing otherwise; the y default differs only for rules 9, 10
    // and 22.
    int defaultX;
    if ((rule >= 1 && rule <= 4) || rule == 23)
        defaultX = parentMargin;
    else if (rule == 9 || rule == 10 || rule == 19 || rule == 22)
        defaultX = 0;
    else
        defaultX = parentSpacing;
    int defaultY = defaultX;
    if (rule == 9 || rule == 10)
        defaultY = parentSpacing;
    else if (rule == 22)
        defaultY = 1;
    // Given coordinates are in font units unless kPlacePixels is set, while defaults are already
    // pixels: with a unit of 6, x 2 becomes 12 pixels.
    const int unit = (flags & kPlacePixels) ? 1 : GetFontUnit();
    x = x == kNoCoordinate ? defaultX : x * unit;
    y = y == kNoCoordinate ? defaultY : y * unit;

    const int w = m_Pos.Width(), h = m_Pos.Height();
    const int pw = parent ? parent->m_Pos.Width() : 0;
    const int ph = parent ? parent->m_Pos.Height() : 0;
    const int pvw = parent ? parent->m_VisibleScreenRect.Width() : 0;
    const int pvh = parent ? parent->m_VisibleScreenRect.Height() : 0;
    const int ol = parent ? parent->GetOrigonLeft() : 0;
    const int ot = parent ? parent->GetOrigonTop() : 0;
    CRect r(0, 0, 0, 0);
    if (reference)
        r = reference->GetPos();

    int left = m_Pos.left, top = m_Pos.top;
    switch (rule) {
    // Rule 1 measures from the parent's origin; rules 2 to 4 measure from the parent's right or
    // bottom edge.
    case 1: left = x + ol; top = y + ot; break;
    case 2: left = pw - x - w; top = y + ot; break;
    case 3: left = pw - x - w; top = y; break;
    case 4: left = pw - x - w; top = ph - y - h; break;
    case 5:
        left = x + ol;
        top = y + ot;
        if (flags & kPlaceKeepInside) {
            // Kept inside the parent: a window narrower than the parent is clamped between 0 and
            // the parent width less its own, and one as wide or wider goes to 0.
            left = w < pw ? (left < 0 ? 0 : (left > pw - w ? pw - w : left)) : 0;
            top = h < ph ? (top < 0 ? 0 : (top > ph - h ? ph - h : top)) : 0;
        }
        break;
    case 6:
        // Centring uses the parent's visible size rather than its full size.
        left = (pvw - w) / 2;
        top = (pvh - h) / 2;
        if (top + h > pvh)
            top = pvh - h;                              // too tall: bottom-aligned
        break;
    // The reference-based rules place beside or below the reference's rectangle, which is in the
    // same parent coordinates as this window.
    case 7: case 8: left = r.left; top = r.bottom + y; break;
    case 9: case 10: left = r.right - w + x; top = r.bottom + y; break;
    case 11: case 12: left = (pvw - w) / 2; top = r.bottom + y; break;
    case 13: case 14: left = r.right + x; top = r.top; break;
    // Beside the reference and centred on its height: a 20-high window next to a 30-high reference
    // sits 5 pixels lower than the reference's top.
    case 15: case 16: left = r.right + x; top = r.top - (h - r.Height()) / 2; break;
    case 17: case 18: left = r.right + x; top = r.bottom - h; break;
    case 19:
        // Rule 19 takes the parent's full height and sits just beyond its right edge.
        SetHeight(ph);
        left = pw;
        top = 0;
        break;
    case 20: case 21: left = r.left - w - x; top = r.top; break;
    // Placement at the mouse moves the window itself, so the move below is skipped for it.
    case 22: PlaceAtMouse(x, y); break;
    case 23: left = x; top = ph - y - h; break;
    case 24: case 25: left = r.left + (r.Width() - w) / 2; top = r.top - h - y; break;
    case 26: case 27: left = r.left + (r.Width() - w) / 2; top = r.top + (r.Height() - h) / 2; break;
    default: break;
    }
    if (rule != kWinPosAtMouse)
        SetXYPos(left, top);

    // The parent grows to take in the window unless kPlaceNoGrow is set; kPlaceGrowNoMargin grows
    // it with no margin.
    if (!(flags & kPlaceNoGrow) && m_pParent)
        m_pParent->GrowToFit(this, (flags & kPlaceGrowNoMargin) ? 0 : kNoCoordinate);
}

// A pop-up at the pointer: it opens to the left of and above the pointer where
// the screen has no room, stays inside its parent, and the pointer follows
// when the parent's edges moved it.
void CJWindow::PlaceAtMouse(int x, int y) {
    const CPoint mouse = CMouse::Instance()->GetPosition();
    const int w = m_Pos.Width(), h = m_Pos.Height();
    const CJWindow* screen = GetScreenWindow();
    if (!screen)
        screen = GetRootParent();                       // a tree of its own: its root stands for the screen
    const int screenWidth = screen->m_Pos.Width(), screenHeight = screen->m_Pos.Height();
    int mx = mouse.x, my = mouse.y;
    // The window opens to the left when there is no room to the right and there is room to the
    // left: a screen 640 wide, a pointer at 600 and a width of 100 give 500.
    if (screenWidth - mx < w && mx - w >= 0)
        mx -= w;
    if (screenHeight - my < h && my - h >= 0)
        my -= h;
    int left = mx + x, top = my + y;
    const int unlimitedLeft = left, unlimitedTop = top;
    // The clamp to the parent's right and bottom comes before the clamp to zero, so a window
    // larger than its parent ends at 0.
    if (m_pParent) {
        const int pw = m_pParent->m_Pos.Width(), ph = m_pParent->m_Pos.Height();
        if (left + w > pw)
            left = pw - w;
        if (top + h > ph)
            top = ph - h;
        left = Max(left, 0);
        top = Max(top, 0);
    }
    SetXYPos(left, top);
    // When the parent's edges moved the window, the pointer moves by the same amount, back to left
    // minus x and top minus y, held at zero or above.
    if (left != unlimitedLeft || top != unlimitedTop)
        CMouse::Instance()->SetPosition(unsigned(Max(left - x, 0)), unsigned(Max(top - y, 0)));
}

void CJWindow::GrowToFit(CJWindow* child, int margin) {
    // A margin of kNoCoordinate means this window's own pixel margin; any other margin is in font
    // units.
    const int m = margin == kNoCoordinate ? m_Margin : margin * GetFontUnit();
    const int neededWidth = child->m_Pos.right + m;
    const int neededHeight = child->m_Pos.bottom + m;
    const int width = m_Pos.Width(), height = m_Pos.Height();
    if (uint32_t(neededWidth) <= uint32_t(width) && uint32_t(neededHeight) <= uint32_t(height))
        return;
    // The window only ever grows here, never shrinks, and keeps its top-left corner.
    SetSize(Max(width, neededWidth), Max(height, neededHeight));
    // Growth carries up the tree until a parent whose child flags include kPlaceNoGrow.
    if (m_pParent && !(m_pParent->m_ChildFlags & kPlaceNoGrow))
        m_pParent->GrowToFit(this, kNoCoordinate);
}

// ---- Moving within the parent and rows of siblings -----------------------------------------------------

void CJWindow::CenterHorizontally() {
    if (m_pParent)
        SetXPos((m_pParent->m_Pos.Width() - m_Pos.Width()) / 2);
}

void CJWindow::CenterVertically() {
    if (m_pParent)
        SetYPos((m_pParent->m_Pos.Height() - m_Pos.Height()) / 2);
}

void CJWindow::CenterVerticallyWithSibling(const CJWindow* sibling) {
    // The sibling's m_Pos is compared directly, so it must share this window's parent.
    SetYPos(sibling->m_Pos.top + (sibling->m_Pos.Height() - m_Pos.Height()) / 2);
}

void CJWindow::MoveToLeftEdgeOfParent() {
    if (m_pParent)
        SetXPos(m_pParent->m_Margin);
}

void CJWindow::MoveToRightEdgeOfParent() {
    if (m_pParent)
        SetXPos(m_pParent->m_Pos.Width() - m_pParent->m_Margin - m_Pos.Width());
}

void CJWindow::PinWidth(unsigned int pixels) {
    // The width is only ever reduced, never widened.
    if (m_Pos.Width() > int(pixels))
        SetWidth(int(pixels));
}

void CJWindow::PinWidth(const char* text) {
    // The text is measured in this window's font; without a font nothing changes.
    if (m_pFont)
        PinWidth(m_pFont->GetWidth(text));
}

void CJWindow::StretchAllToWidestWidth(CJWindow* last, CJustification justification) {
    // The range runs from this window to last inclusive; a null last runs to the end of the
    // sibling list.
    CJWindow* const end = last ? last->m_pNextSibling : nullptr;
    int widest = 0;
    for (CJWindow* w = this; w && w != end; w = w->m_pNextSibling)
        widest = Max(widest, w->m_Pos.Width());
    for (CJWindow* w = this; w && w != end; w = w->m_pNextSibling) {
        const int growth = widest - w->m_Pos.Width();
        int left = w->m_Pos.left;
        // Justification 1 grows the window equally both ways and 2 grows it to the left; anything
        // else keeps the left edge. Widest 80, width 60 and centred move the left edge 10 to the
        // left.
        if (justification == 1)
            left -= growth / 2;
        else if (justification == 2)
            left -= growth;
        w->SetPosAndSize(left, w->m_Pos.top, widest, w->m_Pos.Height());
    }
}

void CJWindow::PadRowToWidth(CJWindow* last, int width) {
    // The shortfall is measured from this window's left edge to the last window's right edge; a
    // row already that wide or wider is left alone.
    const int extra = width - (last->m_Pos.right - m_Pos.left);
    if (extra < 1)
        return;
    CJWindow* const end = last->m_pNextSibling;
    int count = 0;
    for (CJWindow* w = this; w && w != end; w = w->m_pNextSibling)
        ++count;
    // The extra width is shared evenly and the remainder goes to the last window: 12 pixels over 5
    // windows give 2 each and 4 to the last.
    const int share = extra / count;
    int shift = 0;
    for (CJWindow* w = this; w && w != end; w = w->m_pNextSibling) {
        const int growth = w == last ? extra - (count - 1) * share : share;
        w->SetPosAndSize(w->m_Pos.left + shift, w->m_Pos.top, w->m_Pos.Width() + growth, w->m_Pos.Height());
        // Each window is shifted by the growth of all the windows before it, so the gaps between
        // them stay the same.
        shift += growth;
    }
}

void CJWindow::ArrangeDialogButtons(CJWindow* first, CJWindow* last, int leftOffset, bool bottomAlign,
                                    bool stretch, int spacing) {
    // A spacing of -999 means this window's own spacing.
    if (spacing == -999)
        spacing = m_Spacing;
    if (stretch)
        first->StretchAllToWidestWidth(last, CJustification(0));
    CJWindow* const end = last->m_pNextSibling;
    int total = 0, count = 0;
    for (CJWindow* w = first; w && w != end; w = w->m_pNextSibling) {
        total += w->m_Pos.Width();
        ++count;
    }
    total += spacing * (count - 1);
    // The row is centred in the width right of leftOffset: a width of 300, an offset of 0 and a
    // row of 170 start at 65.
    int left = (m_Pos.Width() - leftOffset - total) / 2 + leftOffset;
    // The bottom row sits one margin above this window's bottom edge, using the first window's
    // height for every window.
    const int top = m_Pos.Height() - first->m_Pos.Height() - m_Margin;
    for (CJWindow* w = first; w && w != end; w = w->m_pNextSibling) {
        w->SetXYPos(left, bottomAlign ? top : w->m_Pos.top);
        left += w->m_Pos.Width() + spacing;
    }
}

// ---- Saved positions ----------------------------------------------------------------------------------

void CJWindow::LoadPosition(const char* section, bool withSize) {
    // A copy: the title may change before the destructor saves under this name.
    m_PositionSection = section ? CJString(section) : m_Title;
    // The saved section name and the size flag stay with the window for saving later.
    m_HasPositionSection = true;
    m_PositionFlag = withSize ? 1 : 0;
    const CJString name(m_PositionSection);
    const char* const file = INIFileName;

    if (withSize) {
        // The current size is the default, and any non-positive stored size is ignored.
        const int w = ReadINIInt(file, name.GetCharPtr(), "Width", m_Pos.Width());
        const int h = ReadINIInt(file, name.GetCharPtr(), "Height", m_Pos.Height());
        if (w > 0 && h > 0)
            SetSize(w, h);
    }
    int x = ReadINIInt(file, name.GetCharPtr(), "Position X", m_Pos.left);
    int y = ReadINIInt(file, name.GetCharPtr(), "Position Y", m_Pos.top);
    // The stored visibility and transparency default to the window's current state.
    const bool shown = ReadINIInt(file, name.GetCharPtr(), "Show Window", m_Visible ? 1 : 0) != 0;
    SetTransparentBackgroundFlag(ReadINIInt(file, name.GetCharPtr(), "Transparent Window",
                                            int(m_TransparentBackground)) != 0);

    // Never wholly outside what the parent shows, nor off the screen.
    const int w = m_Pos.Width(), h = m_Pos.Height();
    if (m_pParent) {
        // This is the screen position of the parent's content origin, which turns stored parent
        // coordinates into screen ones.
        const int sx = m_pParent->m_ScreenRect.left - m_pParent->GetScrollX();
        const int sy = m_pParent->m_ScreenRect.top - m_pParent->GetScrollY();
        const CRect& v = m_pParent->m_VisibleScreenRect;
        // A window stored wholly to the right of what the parent shows is brought back so its
        // right edge meets the visible right edge; the other three tests do the same for the other
        // sides.
        if (x + sx > v.right)
            x = v.right - sx - w;
        if (y + sy > v.bottom)
            y = v.bottom - sy - h;
        if (x + w + sx < v.left)
            x = v.left - sx;
        if (y + h + sy < v.top)
            y = v.top - sy;
    } else if (const CScreenWindow* screen = CScreenWindow::Active()) {
        const int screenWidth = screen->GetWidth();
        const int screenHeight = screen->GetHeight();
        // With no parent, the screen rules apply: only a window wholly off the left or top goes to
        // 0, and one starting past the right or bottom edge is pulled back so it ends at that
        // edge.
        if (x + w < 0)
            x = 0;
        if (x > screenWidth - 1)
            x = screenWidth - w;
        if (y + h < 0)
            y = 0;
        if (y > screenHeight - 1)
            y = screenHeight - h;
    }
    // The window moves only when the stored position differs from the current one.
    if (x != m_Pos.left || y != m_Pos.top)
        SetXYPos(x, y);
    // Visibility changes only when the stored flag differs, so a window already in that state is
    // not activated or hidden again.
    if (shown != m_Visible)
        ShowWindow(shown ? 1 : 0, kMoveActivation);

    // Never exactly over another window: cascade.
    while (m_pParent && m_pParent->HasChildAtScreenPos(&m_ScreenRect, this))
        SetXYPos(m_Pos.left + 10, m_Pos.top + 10);
}

void CJWindow::SavePosition(const char* section, bool withSize) {
    // The section falls back to the current title, not to the name stored by LoadPosition.
    const CJString name(section ? CJString(section) : m_Title);
    const char* const file = INIFileName;
    // The keys match those LoadPosition reads, and size is written only when asked, as it is read
    // only when asked.
    if (withSize) {
        WriteINIInt(file, name.GetCharPtr(), "Width", m_Pos.Width());
        WriteINIInt(file, name.GetCharPtr(), "Height", m_Pos.Height());
    }
    WriteINIInt(file, name.GetCharPtr(), "Position X", m_Pos.left);
    WriteINIInt(file, name.GetCharPtr(), "Position Y", m_Pos.top);
    WriteINIInt(file, name.GetCharPtr(), "Show Window", m_Visible ? 1 : 0);
    WriteINIInt(file, name.GetCharPtr(), "Transparent Window", int(m_TransparentBackground));
}

void CJWindow::RestorePosition() {
    // A hidden window skips its whole subtree; the base version only passes the call down to its
    // children.
    if (!IsVisible())
        return;
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling)
        child->RestorePosition();
}
