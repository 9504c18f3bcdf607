/*
 * Shows one of several pages at a time beneath a row of tabs. AddPage adds a page as a child below
 * the tab row, makes it current, hides the one before it and gives all pages the widest width.
 * CalculateButtonRects lays the tabs out from the page titles and slides them together when the
 * row is too wide; SetPos redoes that layout and resizes every page. Clicks on a tab and Ctrl+Tab
 * both go through ActivatePage, which swaps the shown page. Draw paints the tabs, then the
 * children, then a frame around the page that opens under the current tab.
 */
#include "windows/TabControl.h"

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "framework/EngineMessages.h"
#include "framework/Keyboard.h"
#include "objects/GamePlugIn.h"

namespace {

// The key value and modifier scan codes that KeyDown checks for Ctrl+Tab and Ctrl+Shift+Tab.
enum : unsigned int {
    kTabKey = 9,
    kLeftControlScanCode = 29, kRightControlScanCode = 285,
    kLeftShiftScanCode = 42, kRightShiftScanCode = 54
};

// Opacity given to every tab except the current one while it is drawn.
const float kOtherTabOpacity = 0.8f;

int Max(int a, int b) { return a > b ? a : b; }
int Min(int a, int b) { return a < b ? a : b; }

// The clip of a drawing cut to a rectangle for a scope, and put back after.
class CClipScope {
public:
    // The new clip is the intersection of the saved clip and the given rectangle. When they do not
    // meet, the rectangle collapses to zero size instead of inverting. For example, a saved clip
    // of 0 to 100 across and a given span of 120 to 200 yield 120 to 120.
    CClipScope(COffsetClippedProxyFrame* frame, const CRect& within) : m_pFrame(frame) {
        frame->GetClippingRect(&m_Saved);
        CRect clip(Max(m_Saved.left, within.left), Max(m_Saved.top, within.top), Min(m_Saved.right, within.right),
                   Min(m_Saved.bottom, within.bottom));
        if (clip.right < clip.left)
            clip.right = clip.left;
        if (clip.bottom < clip.top)
            clip.bottom = clip.top;
        frame->SetClippingRect(&clip);
    }
    ~CClipScope() { m_pFrame->SetClippingRect(&m_Saved); }
    CClipScope(const CClipScope&) = delete;
    CClipScope& operator=(const CClipScope&) = delete;

private:
    COffsetClippedProxyFrame* m_pFrame;
    CRect m_Saved;
};


bool EitherDown(unsigned int left, unsigned int right) {
    return CKeyboard::ModifierKeyIsDown(left) || CKeyboard::ModifierKeyIsDown(right);
}

} // namespace

CJTabControl::CJTabControl(const CJWindow* parent)
    : CJWindow(parent, CJString("~CJTabControl")), m_HasTabButtons(0), m_PageCount(0), m_TabRowHeight(0),
      m_CurrentPage(0), m_TabOverlap(0) {
    SetTargetable(true);
    SetMargin(0);
    SetHasTabButtons(true);
}

CJTabControl::~CJTabControl() {
    m_Pages.RemoveAll();
    m_TabRects.RemoveAll();
}

// The tab row height is the font's line height plus the space on both sides plus 2. For example,
// 12 and 2 give 18. With tabs off, or with no font yet, the row height is 0.
void CJTabControl::SetHasTabButtons(bool has) {
    m_HasTabButtons = has ? 1 : 0;
    m_TabRowHeight = 0;
    if (has && m_pFont)
        m_TabRowHeight = uint32_t(m_pFont->GetHeightBetweenBottomAndTopLine() + 2 * m_SpaceAroundText + 2);
}

unsigned int CJTabControl::AddPage(CJWindow* page) {
    const unsigned int index = m_Pages.Add(page);
    m_PageCount = m_Pages.GetCount();
    if (m_HasTabButtons) {
        // One rectangle per page, left unset here and filled in by CalculateButtonRects.
        m_TabRects.RemoveAll();
        m_TabRects.AddUninitializedItems(m_PageCount);
    }
    AddChild(page, kWinPosClientOffset, nullptr, 0, int(m_TabRowHeight), kPlacePixels);
    // Each new page becomes current and hides its predecessor, so after every add only the newest
    // page is visible.
    if (index > 0)
        m_Pages[index - 1]->ShowWindow(0, kKeepActivation);
    m_CurrentPage = index;
    if (m_HasTabButtons)
        CalculateButtonRects();
    // All pages are widened to the widest page's width, keeping their positions and heights.
    int widest = 0;
    for (uint32_t i = 0; i < m_PageCount; ++i)
        widest = Max(widest, m_Pages[i]->GetWidth());
    for (uint32_t i = 0; i < m_PageCount; ++i) {
        const CRect& at = m_Pages[i]->GetPos();
        m_Pages[i]->SetPosAndSize(at.left, at.top, widest, at.Height());
    }
    return index;
}

void CJTabControl::CalculateButtonRects() {
    m_TabOverlap = 0;
    // Skipped when the rectangle count does not match the page count, which leaves the tabs
    // undrawn and unclickable.
    if (!m_HasTabButtons || m_TabRects.GetCount() != m_PageCount)
        return;
    int x = 0;
    for (uint32_t i = 0; i < m_PageCount; ++i) {
        const int width = (m_pFont ? int(m_pFont->GetWidth(m_Pages[i]->GetTitleJ())) : 0) + 2 * m_SpaceAroundText + 2;
        m_TabRects[i].SetRect(x, 0, x + width, int(m_TabRowHeight));
        x += width;
    }
    const int W = GetWidth();
    if (m_PageCount < 2 || W <= 0)
        return;
    // When the row overruns the width, tab i moves left by excess * i / gaps. For example, 3 tabs
    // ending at 260 in a control 200 wide give excess 60, shifts of 30 and 60, and a row ending at
    // exactly 200. m_TabOverlap keeps the per-gap share.
    const int excess = m_TabRects[m_PageCount - 1].right - W;
    if (excess <= 0)
        return;
    const int gaps = int(m_PageCount - 1);
    m_TabOverlap = uint32_t(excess / gaps);
    for (uint32_t i = 1; i < m_PageCount; ++i)
        m_TabRects[i].OffsetRect(-(excess * int(i) / gaps), 0);
}

void CJTabControl::SetPos(const CRect* rect) {
    CJWindow::SetPos(rect);
    if (m_PageCount == 0)
        return;
    if (m_HasTabButtons)
        CalculateButtonRects();
    // Pages fill the full width and whatever height remains below the tab row, never less than 0.
    const int height = GetHeight() - int(m_TabRowHeight);
    for (uint32_t i = 0; i < m_PageCount; ++i)
        m_Pages[i]->SetSize(GetWidth(), height > 0 ? height : 0);
}

void CJTabControl::GrowUp() {
    for (CJWindow* child = m_pFirstChild; child; child = child->GetNextSibling())
        GrowToFit(child, kNoCoordinate);
}

// ---- Switching pages --------------------------------------------------------------------------------

void CJTabControl::ActivatePage(unsigned int page, bool silent) {
    // An out-of-range index or the current page does nothing, and plays no sound either.
    if (page >= m_PageCount || page == m_CurrentPage)
        return;
    if (!silent) {
        CPlaySoundMessage sound("UI/Button Switch.wav");
        CGamePlugInManager::Instance()->HandleMessage(&sound);
    }
    // The new page is shown and activated before the old page is hidden.
    CJWindow* const shown = m_Pages[page];
    shown->ShowWindow(1, kKeepActivation);
    ActivateChild(shown);
    m_Pages[m_CurrentPage]->ShowWindow(0, kKeepActivation);
    m_CurrentPage = page;
}

void CJTabControl::ActivatePageP(CJWindow* page) {
    // Always silent; a window that is not a page is ignored.
    const uint32_t index = m_Pages.Find(page);
    if (index != kArrayAbsent)
        ActivatePage(index, true);
}

void CJTabControl::ActivateNextPage(bool silent) {
    if (m_PageCount > 0)
        ActivatePage((m_CurrentPage + 1) % m_PageCount, silent);
}

void CJTabControl::ActivatePrevPage(bool silent) {
    // Wraps around. For example, with 3 pages and page 0 current, the previous page is (0 + 3 - 1)
    // % 3 = 2.
    if (m_PageCount > 0)
        ActivatePage((m_CurrentPage + m_PageCount - 1) % m_PageCount, silent);
}

// ---- Input ----------------------------------------------------------------------------------------------

bool CJTabControl::MouseDown(CMouseButtonNumber button, CPoint* position) {
    if (m_HasTabButtons && button == kMouseButtonLeft) {
        // Screen coordinates are turned into control coordinates that include the scroll. Any left
        // click in the tab row is consumed, even between tabs.
        const CPoint at(position->x - m_ScreenRect.left + GetScrollX(), position->y - m_ScreenRect.top + GetScrollY());
        if (at.y < int(m_TabRowHeight)) {
            for (uint32_t i = m_PageCount; i-- > 0;)    // the later of two overlapping tabs wins
                if (m_TabRects[i].PtInRect(&at)) {
                    ActivatePage(i, false);
                    break;
                }
            return true;
        }
    }
    return CJWindow::MouseDown(button, position);
}

bool CJTabControl::KeyDown(unsigned int key) {
    // Ctrl+Tab moves to the next page and Ctrl+Shift+Tab to the previous one, both with the switch
    // sound.
    if (m_HasTabButtons && key == kTabKey && EitherDown(kLeftControlScanCode, kRightControlScanCode)) {
        if (EitherDown(kLeftShiftScanCode, kRightShiftScanCode))
            ActivatePrevPage(false);
        else
            ActivateNextPage(false);
        return true;
    }
    return CJWindow::KeyDown(key);
}

// ---- Drawing ----------------------------------------------------------------------------------------------

void CJTabControl::Draw(COffsetClippedProxyFrame* frame) {
    const int space = m_SpaceAroundText;
    if (m_HasTabButtons && m_pFont && m_TabRects.GetCount() == m_PageCount) {
        for (uint32_t i = 0; i < m_PageCount; ++i) {
            const bool current = i == m_CurrentPage;
            // Other tabs sit 1 pixel lower and are faded. Their text inset shrinks by the overlap,
            // so space 4 with overlap 30 gives an inset of 0.
            CRect tab = m_TabRects[i];
            // The current tab shows whole; the others hide under the tab after them.
            CRect within(tab.left, 0, GetVirtualWidth(), int(m_TabRowHeight) + 1);
            if (!current && i + 1 < m_PageCount)
                within.right = Min(within.right, m_TabRects[i + 1].left);
            // The tab right after the current one is clipped from the current tab's right edge, so
            // the current tab stays uncovered.
            if (i > 0 && i == m_CurrentPage + 1)
                within.left = Max(within.left, m_TabRects[m_CurrentPage].right);
            int inset = space;
            if (!current) {
                tab.top += 1;
                inset = Max(space - int(m_TabOverlap), 0);
            }
            const CBlitOpacityScope fade(&BlitTrans, kOtherTabOpacity, !current);
            const CClipScope clip(frame, within);
            Box3DShade(m_pFont, frame, &tab, m_HighlightColor, m_ShadowColor, kShadeRaised, 7,
                       current ? kShadeStrong : kShadeNormal);
            m_pFont->Print(frame, tab.left + inset + 1, tab.top + space + 1, m_Pages[i]->GetTitleJ());
        }
    }
    CJWindow::Draw(frame);
    if (!m_HasTabButtons || m_PageCount == 0 || m_TabRects.GetCount() != m_PageCount)
        return;
    const int width = GetVirtualWidth(), top = int(m_TabRowHeight);
    const CRect page(0, top, width, GetVirtualHeight());
    Box3DShade(m_pFont, frame, &page, m_HighlightColor, m_ShadowColor, kShadeRaised, 13, kShadeStrong);
    // The top edge stops at the current tab, which opens into its page.
    const CRect& current = m_TabRects[m_CurrentPage];
    // A first-page tab leaves nothing to the left to redraw. On the right, the redraw happens only
    // while the current tab ends inside the control.
    if (m_CurrentPage > 0) {
        const CClipScope clip(frame, CRect(0, top, current.left, GetVirtualHeight()));
        Box3DShade(m_pFont, frame, &page, m_HighlightColor, m_ShadowColor, kShadeRaised, 2, kShadeStrong);
    }
    if (current.right < width) {
        const CClipScope clip(frame, CRect(current.right, top, width, GetVirtualHeight()));
        Box3DShade(m_pFont, frame, &page, m_HighlightColor, m_ShadowColor, kShadeRaised, 2, kShadeStrong);
    }
}
