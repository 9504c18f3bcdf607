// The list box's smooth scrolling, its scroll bar, its size in lines, the
// drawing of one frame and its tool tips.

#include "windows/ListBox.h"

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "foundation/Platform.h"
#include "foundation/VirtualArray.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "windows/ListHeader.h"

namespace {


// The clipping rectangle narrowed for a scope.
class CClipScope {
public:
    // Saves the frame's current clipping rectangle, intersects rect with it through ClipRect, and
    // installs the result. When ClipRect reports no overlap, the installed clip becomes the zero
    // rectangle instead.
    CClipScope(COffsetClippedProxyFrame* frame, const CRect& rect) : m_pFrame(frame) {
        frame->GetClippingRect(&m_Saved);
        CRect clip = rect;
        if (!CFrameInterface::ClipRect(&m_Saved, &clip))
            clip.SetRect(0, 0, 0, 0);
        // m_Empty is true for a zero or negative width or height, so callers can skip the print
        // call altogether.
        m_Empty = clip.Width() <= 0 || clip.Height() <= 0;
        frame->SetClippingRect(&clip);
    }
    // Puts back the rectangle saved at construction. Because scopes live on the stack, nested
    // scopes unwind in reverse order.
    ~CClipScope() { m_pFrame->SetClippingRect(&m_Saved); }
    bool IsEmpty() const { return m_Empty; }
    // Copying is deleted so that exactly one object restores the saved rectangle.
    CClipScope(const CClipScope&) = delete;
    CClipScope& operator=(const CClipScope&) = delete;

private:
    COffsetClippedProxyFrame* m_pFrame;
    CRect m_Saved;
    bool m_Empty = false;
};

// Indexed by IconFrame: 0 is used by DrawOpenIcon, 1 by DrawClosedIcon, and 2 by DrawLeafIcon.
const char* const kIconNames[3] = {"Folder Open Icon", "Folder Closed Icon", "File Icon"};

} // namespace

// Returns the next position one step closer to target. The distance is computed in 64 bits so int
// extremes cannot overflow. Farther than maxStep, it jumps to exactly maxStep short of target.
// Within minStep, it snaps to target. Otherwise it moves minStep. Example with min 4 and max 20:
// from 0 toward 100 gives 80, then 84, 88 … 96, then 100.
int MoveTowards(int current, int target, int minStep, int maxStep) {
    const int64_t distance = int64_t(target) - current;
    const int64_t length = distance < 0 ? -distance : distance;
    const int sign = distance < 0 ? -1 : 1;
    if (length > maxStep)
        return int(int64_t(target) - int64_t(sign) * maxStep);
    if (length <= minStep)
        return target;
    return current + sign * minStep;
}

// ---- Scrolling --------------------------------------------------------------------------------------

uint32_t CJListBox::GetMaxVScrollOffset() const {
    // Counts the lines beyond the visible ones and multiplies by the item height. Example: 30
    // lines, 10 visible and height 16 give 320. The comparison keeps the unsigned subtraction from
    // wrapping when every line fits.
    const uint32_t count = m_Lines.GetCount();
    return count > m_VisibleLines ? (count - m_VisibleLines) * uint32_t(GetItemHeight()) : 0;
}

// Clamps the request into 0..GetMaxVScrollOffset() and stores it only as the target. The shown
// offset reaches it step by step through Update.
void CJListBox::SetDesiredVScrollOffsetPixels(long offset) {
    const long most = long(GetMaxVScrollOffset());
    m_TargetScrollOffset = uint32_t(offset < 0 ? 0 : offset > most ? most : offset);
}

// Sets the shown offset at once and moves the bar's value with kDoNotNotifyParent, so the bar does
// not report this change to its parent.
void CJListBox::SetActualVScrollOffsetPixels(unsigned long offset) {
    m_ScrollOffset = uint32_t(offset);
    if (m_pScrollBar)
        m_pScrollBar->SetValue(float(offset), kDoNotNotifyParent);
}

// Jumps without animation. The input is capped at 0x7FFFFFFF first so the long cast cannot turn
// negative. Target and shown offset end up equal, so Update does nothing until a new target is
// set.
void CJListBox::SetVScrollOffsetPixels(unsigned long offset) {
    SetDesiredVScrollOffsetPixels(long(offset > 0x7FFFFFFFul ? 0x7FFFFFFFul : offset));
    SetActualVScrollOffsetPixels(m_TargetScrollOffset);
}

// Runs at the end of every DrawList. Each call moves the shown offset by kSmoothScrollStep. If the
// target is more than one item height away, it first jumps to within one item height.
void CJListBox::Update() {
    if (m_ScrollOffset == m_TargetScrollOffset)
        return;
    SetActualVScrollOffsetPixels(
        uint32_t(MoveTowards(int(m_ScrollOffset), int(m_TargetScrollOffset), kSmoothScrollStep, GetItemHeight())));
}

// ---- The scroll bar ---------------------------------------------------------------------------------

CJScrollBar* CJListBox::CreateScrollBar() { return new CJScrollBar(this, CJScrollBar::kVertical); }

// A zero-sized window is left alone. A bar is built only when some lines are hidden, more than one
// line is visible and there are several lines. Otherwise an owned bar is removed, while an
// external bar is kept. The member is cleared before Destroy, so it never points at a destroyed
// bar.
void CJListBox::FixScrollBar() {
    if (GetWidth() <= 0 || GetHeight() <= 0)
        return;
    const uint32_t count = m_Lines.GetCount();
    if (m_VisibleLines < count && m_VisibleLines > 1 && count > 1) {
        BuildScrollBar();
    } else if (m_pScrollBar && !m_ExternalScrollBar) {
        CJScrollBar* const bar = m_pScrollBar;
        m_pScrollBar = nullptr;
        bar->Destroy();
    }
}

// For an owned bar, m_LayoutActive is cleared while the list narrows by the bar's width. If that
// resize reaches SetPos, it returns before recounting lines or calling FixScrollBar. An existing
// owned bar is only resized to the list height.
void CJListBox::BuildScrollBar() {
    if (!m_ExternalScrollBar) {
        if (!m_pScrollBar) {
            SetMargin(0);
            const uint32_t layout = m_LayoutActive;
            m_LayoutActive = 0;
            CJScrollBar* const bar = CreateScrollBar();
            SetWidth(GetWidth() - bar->GetWidth());
            m_pScrollBar = bar;
            AddChild(bar, kWinPosRightOfParent, nullptr, kNoCoordinate, kNoCoordinate, 0);
            m_LayoutActive = layout;
        } else if (m_pScrollBar->GetHeight() != GetHeight()) {
            m_pScrollBar->SetSize(m_pScrollBar->GetWidth(), GetHeight());
        }
    }
    // Configures owned and external bars alike. The range runs from 0 to the maximum offset, an
    // arrow step is one item, a page is the list height, and the value is the shown offset.
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(0.0f, float(GetMaxVScrollOffset()));
        m_pScrollBar->SetSmallStep(float(GetItemHeight()));
        m_pScrollBar->SetPageStep(float(GetHeight()));
        m_pScrollBar->SetValue(float(m_ScrollOffset), kDoNotNotifyParent);
    }
}

// An owned bar is destroyed and built anew. An external bar is kept and only reconfigured by
// BuildScrollBar.
void CJListBox::RebuildScrollBar() {
    if (m_pScrollBar && !m_ExternalScrollBar) {
        CJScrollBar* const bar = m_pScrollBar;
        m_pScrollBar = nullptr;
        bar->Destroy();
    }
    BuildScrollBar();
}

// The previous bar is destroyed only when the list owns it and it differs from the new one. The
// flag decides whether FixScrollBar and RebuildScrollBar may destroy the new bar later.
void CJListBox::SetScrollBar(CJScrollBar* bar, bool external) {
    if (m_pScrollBar && m_pScrollBar != bar && !m_ExternalScrollBar)
        m_pScrollBar->Destroy();
    m_pScrollBar = bar;
    m_ExternalScrollBar = external ? 1 : 0;
}

// ---- Size -------------------------------------------------------------------------------------------

void CJListBox::SetPos(const CRect* rect) {
    // While layout is active, the lines that fit are the inner height divided by the item height.
    // Example: height 100, border 2 and item 16 give 96 / 16 = 6.
    CJWindow::SetPos(rect);
    if (!m_LayoutActive)
        return;
    const int inside = GetHeight() - 2 * GetTopBoarderHeight();
    m_LinesThatFit = inside > 0 ? uint32_t(inside / GetItemHeight()) : 0;
    RecalculateVisibleLines();
    // An owned bar whose right edge no longer meets the list's width is moved back to the right
    // edge, keeping its top.
    if (m_pScrollBar && !m_ExternalScrollBar && m_pScrollBar->GetPos().right != GetWidth()) {
        const int x = GetWidth() - m_pScrollBar->GetWidth();
        m_pScrollBar->SetXYPos(x, m_pScrollBar->GetPos().top);
    }
    FixScrollBar();
}

// Sets the fit count directly, then the height to match. Example: n = 6, item 16 and border 2 give
// 6 × 16 + 4 = 100.
void CJListBox::SetHeightInItems(unsigned long n) {
    m_LinesThatFit = uint32_t(n);
    RecalculateVisibleLines();
    const uint32_t layout = m_LayoutActive;
    m_LayoutActive = 0;                         // the height below gives the same count
    SetHeight(GetItemHeight() * int(n) + 2 * GetTopBoarderHeight());
    m_LayoutActive = layout;
    if (m_pScrollBar && !m_ExternalScrollBar && m_pScrollBar->GetHeight() != GetHeight())
        m_pScrollBar->SetSize(m_pScrollBar->GetWidth(), GetHeight());
    FixScrollBar();
}

// The width is the smaller of the widest item and the requested width, plus a border on each side
// and one pixel.
void CJListBox::FixWidth() {
    const uint32_t width = m_MaxItemWidth < m_RequestedWidth ? m_MaxItemWidth : m_RequestedWidth;
    SetWidth(int(width) + 2 * GetTopBoarderHeight() + 1);
}

void CJListBox::GetItemPos(unsigned int line, CPoint* out) const {
    const int border = GetTopBoarderHeight();
    out->Set(border, border + int(int64_t(line) * GetItemHeight() - int64_t(m_ScrollOffset)));
}

// ---- Icons ------------------------------------------------------------------------------------------

CFrame* CJListBox::IconFrame(int which) {
    // Looked up by name once for the program (again only when the list changed).
    static CFrameList* s_pList[3] = {nullptr, nullptr, nullptr};
    // The statics cache, per icon, the list searched and the index found. The search is repeated
    // when the list pointer changes, when the index is out of range, or when it is negative. A
    // missing icon is therefore searched for again on every call.
    static int s_Index[3] = {-1, -1, -1};
    CFrameList* const list = s_pFrameListWithUIElements;
    // Without the UI frame list, every icon is null, and BlitCentred then draws nothing.
    if (!list)
        return nullptr;
    if (s_pList[which] != list || s_Index[which] < 0 || uint32_t(s_Index[which]) >= list->GetNumItems()) {
        s_pList[which] = list;
        s_Index[which] = list->Find(kIconNames[which]);
    }
    if (s_Index[which] < 0)
        return nullptr;
    return list->GetObject(uint32_t(s_Index[which]));
}

// Returns the widest of the three icons, or 0 when none is found. DrawList uses this as the width
// of the icon column.
int CJListBox::GetMaxIconWidth() {
    int widest = 0;
    for (int i = 0; i < 3; ++i)
        if (CFrame* icon = IconFrame(i))
            if (int(icon->GetWidth()) > widest)
                widest = int(icon->GetWidth());
    return widest;
}

namespace {

// Centres the icon on (x, y) with a transparent blit. Example: an icon 7 wide at x = 10 covers
// 7..14. A null icon draws nothing.
void BlitCentred(COffsetClippedProxyFrame* frame, CFrame* icon, int x, int y) {
    if (!icon)
        return;
    const int width = int(icon->GetWidth()), height = int(icon->GetHeight());
    CRect source(0, 0, width, height);
    CRect dest(x - width / 2, y - height / 2, x - width / 2 + width, y - height / 2 + height);
    frame->Blit(icon, &source, &dest, &BlitTrans);
}

} // namespace

void CJListBox::DrawOpenIcon(COffsetClippedProxyFrame* frame, int x, int y) { BlitCentred(frame, IconFrame(0), x, y); }
void CJListBox::DrawClosedIcon(COffsetClippedProxyFrame* frame, int x, int y) { BlitCentred(frame, IconFrame(1), x, y); }

void CJListBox::DrawLeafIcon(COffsetClippedProxyFrame* frame, int x, int y) {
    // Leaves use the open-folder icon when m_LeavesAsOpenFolders is set.
    BlitCentred(frame, IconFrame(m_LeavesAsOpenFolders ? 0 : 2), x, y);
}

// ---- Connectors -------------------------------------------------------------------------------------

void CJListBox::DrawEndConnector(COffsetClippedProxyFrame* frame, int x, int y, int, bool) {
    // i is half the indent and h half the item height. The line runs down from the row's top to
    // its middle, then right to the full indent. DrawList uses this at a line's own depth when its
    // bit in m_LastChildBits is set.
    const int i = GetIndentPixels() / 2, h = GetItemHeight() / 2;
    frame->Line(x + i, y, x + i, y + h, m_ForegroundColor);
    frame->Line(x + i, y + h, x + 2 * i, y + h, m_ForegroundColor);
}

// Runs from the middle down to 2h, which is one pixel short of the row's bottom when the item
// height is odd, plus the same horizontal arm.
void CJListBox::DrawStartConnector(COffsetClippedProxyFrame* frame, int x, int y, int, bool) {
    const int i = GetIndentPixels() / 2, h = GetItemHeight() / 2;
    frame->Line(x + i, y + h, x + i, y + 2 * h, m_ForegroundColor);
    frame->Line(x + i, y + h, x + 2 * i, y + h, m_ForegroundColor);
}

// A full-height vertical line plus the horizontal arm, used at a line's own depth when neither the
// end nor the start case applies.
void CJListBox::DrawMiddleConnector(COffsetClippedProxyFrame* frame, int x, int y, int, bool) {
    const int i = GetIndentPixels() / 2, h = GetItemHeight() / 2;
    frame->Line(x + i, y, x + i, y + 2 * h, m_ForegroundColor);
    frame->Line(x + i, y + h, x + 2 * i, y + h, m_ForegroundColor);
}

// A vertical line only, drawn at ancestor levels whose bit in m_LastChildBits is clear.
void CJListBox::DrawLineConnector(COffsetClippedProxyFrame* frame, int x, int y, int, bool) {
    const int i = GetIndentPixels() / 2;
    frame->Line(x + i, y, x + i, y + GetItemHeight(), m_ForegroundColor);
}

// ---- Drawing ----------------------------------------------------------------------------------------

void CJListBox::Draw(COffsetClippedProxyFrame* frame) { DrawList(frame, kShadeSunk); }

// A bar with another parent, or one that starts right of the rectangle, leaves it unchanged.
void CJListBox::ClipOffScrollBar(CRect* rect) const {
    // Only the bar inside the list's right edge takes room from the lines.
    if (m_pScrollBar && m_pScrollBar->GetParent() == this && m_pScrollBar->GetPos().left < rect->right)
        rect->right = m_pScrollBar->GetPos().left;
}

// Fills one row between the side borders starting at y, stopping at an owned scroll bar. Nothing
// is drawn while the list looks disabled.
void CJListBox::DrawSelectionRect(COffsetClippedProxyFrame* frame, unsigned int y) {
    if (GetLooksDisabled())
        return;
    const int border = GetTopBoarderHeight();
    CRect box(border, int(y), GetVirtualWidth() - border, int(y) + GetItemHeight());
    ClipOffScrollBar(&box);
    frame->FillBox(&box, m_SelectColor);
}

// With no header, or a negative column, the text is left-justified.
CJustification CJListBox::GetColumnJustification(int column) const {
    return m_pHeader && column >= 0 ? m_pHeader->GetColumnJustification(unsigned(column)) : kJustifyLeft;
}

// With no font, nothing is printed. With no header or a single column, the whole text is printed
// clipped to the list minus the scroll bar. Otherwise the text is split at tab characters (code
// 9), one piece per header column.
void CJListBox::PrintText(COffsetClippedProxyFrame* frame, int x, int y, const CJString& text) {
    CFont* const font = GetFont();
    if (!font)
        return;
    CRect area(0, 0, GetVirtualWidth(), GetVirtualHeight());
    ClipOffScrollBar(&area);
    if (!m_pHeader || m_pHeader->GetNumColumns() < 2) {
        const CClipScope clip(frame, area);
        if (!clip.IsEmpty())
            font->Print(frame, x, y, text);
        return;
    }
    const int margin = m_pHeader->GetTextMargin();
    const uint32_t length = text.GetLen();
    uint32_t start = 0;
    int left = x;
    // Example with three columns: "a\tb" prints "a", then "b" and stops. "a\t" prints "a" and then
    // an empty piece. Pieces beyond the last column are never drawn.
    for (uint32_t column = 0; column < m_pHeader->GetNumColumns() && start <= length; ++column) {
        uint32_t end = start;
        while (end < length && text.GetCharacter(end) != 9)
            ++end;
        const int width = m_pHeader->GetColumnWidth(column);
        CRect cell(left, area.top, left + width, area.bottom);
        if (CFrameInterface::ClipRect(&area, &cell)) {
            const CClipScope clip(frame, cell);
            const CJustification justification = GetColumnJustification(int(column));
            // The x position by justification is: left edge plus margin, the column's middle, or
            // the header's RightTextEdge.
            int at = left + margin;
            if (justification == kJustifyCenter)
                at = left + width / 2;
            else if (justification == kJustifyRight)
                at = m_pHeader->RightTextEdge(left, width);
            if (!clip.IsEmpty())
                font->Print(frame, at, y, text.Mid(start, end - start), justification,
                            m_pHeader->GetColumnMonoSpaced(column) ? unsigned(kMonoSpacedDigits) : 0u);
        }
        left += width;
        if (end >= length)
            break;
        start = end + 1;
    }
}

// Lines that cannot be selected are drawn at half opacity, through opacity scopes on both blit
// types while this call runs.
void CJListBox::PrintTextLine(COffsetClippedProxyFrame* frame, int x, int y, int indent, int halfSpace, int line) {
    const bool dim = !IsLineSelectable(uint32_t(line));
    const CBlitOpacityScope normal(&BlitNormal, 0.5f, dim);
    const CBlitOpacityScope trans(&BlitTrans, 0.5f, dim);
    PrintText(frame, x + indent, y + halfSpace, GetItemText(unsigned(line)));
}

// The list counts as enabled only if it and every ancestor are enabled. When dimmed, the icon and
// shading blits are drawn at reduced opacity.
void CJListBox::DrawList(COffsetClippedProxyFrame* frame, CBox3DShadeDirection direction) {
    bool enabled = true;
    for (const CJWindow* window = this; window; window = window->GetParent())
        enabled = enabled && window->IsEnabled();
    const bool dimmed = !enabled || GetLooksDisabled();
    const CBlitOpacityScope trans(&BlitTrans, 0.4f, dimmed);
    const CBlitOpacityScope blackBias(&BlackBiasBlit, 0.6f, dimmed);

    CFont* const font = GetFont();
    // In single-line or tooltip-follows-selection mode, icons and indentation are dropped.
    const bool plain = m_SingleLineDisplay || m_ToolTipFollowsSelection;
    const int iconWidth = m_HasFolders && !plain ? GetMaxIconWidth() : 0;
    const int indent = plain ? 0 : GetIndentPixels();
    const int border = GetTopBoarderHeight();
    const int itemHeight = GetItemHeight();
    const uint32_t count = m_Lines.GetCount();
    const uint32_t now = GetSystemTickCount();

    if (m_Border) {
        const CRect whole(0, 0, GetVirtualWidth(), GetVirtualHeight());
        Box3DShade(font, frame, &whole, m_HighlightColor, m_ShadowColor, direction, 15, kShadeNormal);
    }

    CRect inside(border, border, GetVirtualWidth() - border, GetVirtualHeight() - border);
    {
        // The selection, match highlight, caret and every line are clipped to the inside of the
        // border.
        const CClipScope clip(frame, inside);
        if (m_Selection < count) {
            const CJListLineItem& selected = m_Lines[m_Selection];
            const int x = border + int(selected.m_Depth + m_ExtraIndentLevels) * indent + iconWidth;
            const int y = border + int(int64_t(m_Selection) * itemHeight - int64_t(m_ScrollOffset));
            // In a one-line view, the selection box is skipped unless the list has exactly one
            // line.
            if (m_VisibleLines > 1 || count == 1)
                DrawSelectionRect(frame, unsigned(y));
            // Typed search text is cleared once older than kTypedTextLifetime ticks.
            if (m_TypedText.ContainsSomething() && now - m_TypedTime > kTypedTextLifetime)
                ResetTypedCharsString();
            const CJString text = GetItemText(m_Selection);
            const uint32_t typed = m_TypedText.GetLen();
            int caretX = x;
            // Highlights the typed match between the widths font->GetWidth gives for
            // m_MatchPosition and for m_MatchPosition + typed. The caret then sits after the
            // match.
            if (font && typed) {
                const int from = x + int(font->GetWidth(text, m_MatchPosition));
                const int to = x + int(font->GetWidth(text, m_MatchPosition + typed));
                const CRect match(from, y, to, y + itemHeight);
                frame->FillBox(&match, m_HighlightColor);
                caretX = to;
            }
            // The caret blinks with one bit of the tick count. It appears only in an active,
            // undimmed single-line display showing one line.
            if (m_SingleLineDisplay && IsActive() && !dimmed && m_VisibleLines == 1 && (now & kCaretBlinkBit)) {
                const CRect caret(caretX, 1, caretX + 1, GetVirtualHeight() - 2);
                frame->FillBox(&caret, m_HighlightColor);
            }
        } else if (m_TypedText.ContainsSomething() && now - m_TypedTime > kTypedTextLifetime) {
            ResetTypedCharsString();
        }

        // Finds the lines that touch the inner height. Example: offset 40, height 16 and inner 96
        // give first 2, last (96 + 40 + 15) / 16 = 9, and y starting at border − 8, so the top row
        // is partly hidden.
        const uint32_t first = m_ScrollOffset / uint32_t(itemHeight);
        uint32_t last = uint32_t((int64_t(GetNonBoarderHeight()) + m_ScrollOffset + itemHeight - 1) / itemHeight);
        if (last > count)
            last = count;
        int y = border - int(int64_t(m_ScrollOffset) - int64_t(first) * itemHeight);
        // Without extra indent levels, depth 0 gets no connector column, so connectors start at
        // level 1.
        const uint32_t firstLevel = m_ExtraIndentLevels == 0 ? 1 : 0;
        uint32_t previousDepth = 0;
        for (uint32_t i = first; i < last; ++i, y += itemHeight) {
            const CJListLineItem& line = m_Lines[i];
            PrintTextLine(frame, border, y, int(line.m_Depth + m_ExtraIndentLevels) * indent + iconWidth,
                          int(m_SpaceBetweenLines / 2), int(i));
            if (m_HasFolders && !plain) {
                if (iconWidth) {
                    // The icon is centred in the icon column after the line's depth indent, which
                    // leaves out m_ExtraIndentLevels, unlike the text.
                    const int cx = border + int(line.m_Depth) * indent + iconWidth / 2;
                    const int cy = y + itemHeight / 2;
                    if (!line.m_HasChildren)
                        DrawLeafIcon(frame, cx, cy);
                    else if (!line.m_Expanded)
                        DrawClosedIcon(frame, cx, cy);
                    else
                        DrawOpenIcon(frame, cx, cy);
                }
                const bool leaf = !line.m_HasChildren;
                // At the line's own depth, the end connector is drawn if the last-child bit is
                // set. Otherwise a start connector is drawn if enabled and the row above is
                // shallower and on screen. Otherwise a middle connector is drawn. Levels from 32
                // up count as having a clear bit.
                for (uint32_t j = firstLevel; j <= line.m_Depth; ++j) {
                    const int x = border + int(j - firstLevel) * indent;
                    const bool bit = j < 32 && (line.m_LastChildBits & (1u << j));
                    if (j == line.m_Depth) {
                        if (bit)
                            DrawEndConnector(frame, x, y, int(j), leaf);
                        else if (m_StartConnectors && i > first && previousDepth < line.m_Depth)
                            DrawStartConnector(frame, x, y, int(j), leaf);
                        else
                            DrawMiddleConnector(frame, x, y, int(j), leaf);
                    } else if (!bit) {
                        DrawLineConnector(frame, x, y, int(j), leaf);
                    }
                }
            }
            // Remembered so the next row can choose a start connector.
            previousDepth = line.m_Depth;
        }
    }
    // Children are drawn after the clip scope has restored the full clip. Update then advances
    // smooth scrolling by one step per drawn frame.
    CJWindow::Draw(frame);
    Update();
}

// ---- Tool tips --------------------------------------------------------------------------------------

int CJListBox::GetColumnUnderMouse(const CPoint* point, unsigned int* columnLeft) const {
    if (columnLeft)
        *columnLeft = 0;
    if (!m_pHeader || m_pHeader->GetNumColumns() < 2)
        return 0;
    // Converts the screen point into the list's scrolled coordinates before asking the header.
    const CPoint local(point->x - m_ScreenRect.left + GetScrollX(), point->y - m_ScreenRect.top + GetScrollY());
    const int column = m_pHeader->GetColumnUnderMouse(&local);
    if (column >= 0 && columnLeft)
        *columnLeft = unsigned(m_pHeader->GetColumnX(unsigned(column)));
    return column;
}

// The data source's own tip wins. Next comes the line's text, or its column's piece, but only when
// it does not fit. Otherwise the base window decides.
bool CJListBox::UpdateToolTip(const CPoint* position) {
    if (!m_ToolTips || !m_pDataSource)
        return CJWindow::UpdateToolTip(position);
    unsigned int columnLeft = 0;
    const int column = GetColumnUnderMouse(position, &columnLeft);
    // With m_ToolTipFollowsSelection, the tip describes the selected line wherever the mouse is.
    const uint32_t line = m_ToolTipFollowsSelection ? m_Selection : GetItemUnderMouse(position);
    if (column < 0 || line >= m_Lines.GetCount())
        return CJWindow::UpdateToolTip(position);
    void* const node = m_Lines[line].m_pNode;
    CVirtualArray* const array = m_pDataSource->GetVirtualArray();
    // The line's node pointer is read as an integer index into the virtual array and used only
    // when below its item count.
    const uintptr_t item = reinterpret_cast<uintptr_t>(node);
    if (array && item < array->GetNumItems()) {
        const CJString& tip = array->GetToolTip(uint32_t(item));
        if (tip.ContainsSomething()) {
            SetScreenToolTip(kToolTipToDisplayWindow, tip, -1, -1);
            return true;
        }
    }
    CJString text = GetItemText(line);
    int room = GetWidth();
    const bool columns = m_pHeader && m_pHeader->GetNumColumns() >= 2;
    if (columns) {
        CJString part;
        ListItemExtractColumnText(text, &part, column);
        text = part;
        room = m_pHeader->GetColumnWidth(unsigned(column));
    }
    CFont* const font = GetFont();
    // Text fits when its width plus both borders is at most the room. Example: text 90 wide with
    // border 2 fits in a 94-pixel column, so no tip is shown.
    if (text.IsEmpty() || !font || int(font->GetWidth(text)) + 2 * GetTopBoarderHeight() <= room)
        return CJWindow::UpdateToolTip(position);
    CPoint at;
    GetItemPos(line, &at);
    // The floating tip sits at the line's screen position, shifted right to its column and two
    // pixels down.
    SetScreenToolTip(kToolTipFloating, text, m_ScreenRect.left + at.x + int(columnLeft), m_ScreenRect.top + at.y + 2);
    return true;
}
