/*
 * Sizes and draws text labels and bevelled boxes. A label's constructor sets defaults, builds its
 * skin and gives it one text line of height. SetTitle then measures the text in one of three
 * layouts, and Draw prints it in the same layouts: wrapped within a maximum width, several lines,
 * or one line. SetMaxSize and SetFont run SetTitle again on the current text. A box either keeps
 * its given size or refits its free dimensions to the parent whenever it is positioned.
 */
#include "windows/Static.h"

#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "windows/SkinTheme.h"
#include "windows/WindowSkin.h"

// ---- The label -----------------------------------------------------------------------------------

CJStatic::CJStatic(const CJWindow* parent) : CJWindow(parent) {
    CommonConstructor(CJString());
}

CJStatic::CJStatic(const CJWindow* parent, const char* text) : CJWindow(parent) {
    // A null pointer gives an empty label.
    CommonConstructor(CJString(text ? text : ""));
}

CJStatic::CJStatic(const CJWindow* parent, const CJString* text) : CJWindow(parent) {
    CommonConstructor(text ? *text : CJString());
}

CJStatic::CJStatic(const CJWindow* parent, const CJString& text) : CJWindow(parent) {
    CommonConstructor(text);
}

// Every constructor runs this. The first size is zero wide and one line high, so the one-line
// branch of SetTitle, which only widens, starts from nothing. With no font, no size is set here.
void CJStatic::CommonConstructor(const CJString& text) {
    m_ToolTipOption = kToolTipFloating;
    m_ToolTipPosition = kToolTipWhereTheScreenChooses;
    m_MultiLine = 0;
    m_AutoSize = 1;
    m_MaxWidth = m_MaxHeight = kNoLimit;
    m_Justification = kJustifyLeft;
    for (uint32_t& margin : m_WrapMargins)
        margin = 0;
    m_AskingWantsHotkey = false;
    m_pSkin = nullptr;
    m_pSkin = GetSkinTheme()->CreateStaticTextSkin(this);
    const int s = GetSpaceAroundText();
    if (CFont* font = GetFont())
        SetSize(0, font->GetHeightBetweenBottomAndTopLine() + 2 * s + 2);
    m_MaxWidth = m_MaxHeight = kNoLimit;               // SetMaxSize without a text to apply yet
    SetTitle(text);
}

CJStatic::~CJStatic() {
    delete m_pSkin;
}

void CJStatic::SetMaxSize(unsigned int maxWidth, unsigned int maxHeight) {
    m_MaxWidth = maxWidth;
    m_MaxHeight = maxHeight;
    // SetTitle re-measures the current text, so both new limits take effect at once.
    SetTitle(m_Title);
}

void CJStatic::SetWrapMargins(unsigned int firstLeft, unsigned int firstRight, unsigned int otherJustification,
                              unsigned int otherLeft, unsigned int otherRight) {
    m_WrapMargins[0] = firstLeft;
    m_WrapMargins[1] = firstRight;
    m_WrapMargins[2] = otherJustification;
    m_WrapMargins[3] = otherLeft;
    m_WrapMargins[4] = otherRight;
}

int CJStatic::WrapWidth() const {
    // For example, a maximum width of 200 with 3 pixels of space gives 200 - 6 - 2 = 192. Anything
    // at or below zero becomes 1.
    const int width = int(m_MaxWidth) - 2 * GetSpaceAroundText() - 2;
    return width > 0 ? width : 1;
}

void CJStatic::SetTitle(const CJString& text) {
    // The base title is replaced only when the text differs. Sizing still runs, which is what lets
    // SetMaxSize and SetFont pass m_Title back in.
    if (text.Compare(m_Title) != 0)
        CJWindow::SetTitle(text);
    CFont* font = GetFont();
    if (!m_AutoSize || !font)
        return;
    const int s = GetSpaceAroundText();
    const CJustification justification = CJustification(m_Justification);
    if (m_MaxWidth != kNoLimit) {
        const unsigned int wrap = unsigned(WrapWidth());
        const int width = int(font->GetMaxWidthMultiLineWrappedWithMargins(
            m_Title, wrap, s, justification, m_WrapMargins[0], m_WrapMargins[1], CJustification(m_WrapMargins[2]),
            m_WrapMargins[3], m_WrapMargins[4]));
        const int height = font->GetHeightMultiLineWrappedWithMargins(
            m_Title, wrap, s, justification, m_WrapMargins[0], m_WrapMargins[1], CJustification(m_WrapMargins[2]),
            m_WrapMargins[3], m_WrapMargins[4]);
        SetSize(width + 2 * s + 2, height + 2 * s + 2);
    } else if (m_Title.FindCharacter('\n') >= 0) {
        m_MultiLine = 1;
        // The line spacing is twice a fifth of the height without descenders, the same value Draw
        // prints with. For example, 12 gives 2 * 2 = 4.
        const int spacing = 2 * int(font->GetHeightWithoutDecenders() / 5);
        SetSize(int(font->GetWidthMultiLine(m_Title)) + 2 * s + 2, font->GetHeightMultiLine(m_Title, spacing) + 2 * s + 2);
    } else {
        // One line only ever widens the label, and sets its height with it. An empty title is
        // measured as "XXX", so a blank label still has width.
        m_MultiLine = 0;
        const int width = int(m_Title.IsEmpty() ? font->GetWidth("XXX") : font->GetWidth(m_Title)) + 2 * s;
        if (width > GetWidth())
            SetSize(width, font->GetHeightBetweenBottomAndTopLine() + 2 * s + 2);
    }
    if (m_MaxHeight != kNoLimit && int(m_MaxHeight) < GetHeight())
        SetSize(GetWidth(), int(m_MaxHeight));
}

void CJStatic::SetFont(CFont* font) {
    CJWindow::SetFont(font);
    // Zeroed so that a smaller font can also shrink a one-line label, which SetTitle alone would
    // only widen.
    SetSize(0, 0);
    SetTitle(m_Title);
}

void CJStatic::SetToolTip(const CJString& text, CToolTipOption option, CToolTipPosition position) {
    m_ToolTip = text;
    m_ToolTipOption = option;
    m_ToolTipPosition = position;
}

void CJStatic::Draw(COffsetClippedProxyFrame* frame) {
    CFont* font = GetFont();
    const int s = GetSpaceAroundText();
    const CJustification justification = CJustification(m_Justification);
    if (font && m_MaxWidth != kNoLimit) {
        font->PrintMultiLineWrappedWithMargins(frame, s, s + 1, m_Title, unsigned(WrapWidth()), s, justification,
                                               m_WrapMargins[0], m_WrapMargins[1], CJustification(m_WrapMargins[2]),
                                               m_WrapMargins[3], m_WrapMargins[4]);
    } else if (font) {
        int x = s;
        if (justification == kJustifyCenter)
            x = GetWidth() / 2;
        else if (justification == kJustifyRight)
            x = GetWidth() - s - 1;
        // At the pitch the label is sized for, so the lines keep apart and the
        // last one ends at the bottom margin.
        if (m_MultiLine)
            font->PrintMultiLine(frame, x, s + 1, m_Title, 2 * int(font->GetHeightWithoutDecenders() / 5),
                                 justification);
        else
            DrawTitle(frame, x, s + 1, justification);
    }
    CJWindow::Draw(frame);
}

// True when the next sibling is a Tab stop that wants no hot key itself. The flag makes the answer
// false if the question comes back to this label while it is still under way.
bool CJStatic::GetWantsHotkey() {
    if (m_AskingWantsHotkey)
        return false;
    m_AskingWantsHotkey = true;
    CJWindow* next = GetNextSibling();
    const bool wants = next && next->IsTargetable() && !next->GetWantsHotkey();
    m_AskingWantsHotkey = false;
    return wants;
}

bool CJStatic::IsTextCutOff() {
    CFont* font = GetFont();
    // Only a single unwrapped line counts as cut off; wrapped and multi-line labels report false.
    return font && !m_MultiLine && m_MaxWidth == kNoLimit && !m_Title.IsEmpty() &&
           int(font->GetWidth(m_Title)) > GetWidth();
}

bool CJStatic::UpdateToolTip(const CPoint* position) {
    // The tip is the cut-off title, then a line break, then the label's own tool tip, with either
    // part alone if the other is empty. With neither, the base class decides.
    const bool cut = IsTextCutOff();
    CJString tip;
    if (cut)
        tip = m_Title;
    if (!m_ToolTip.IsEmpty()) {
        if (!tip.IsEmpty())
            tip += "\n";
        tip += m_ToolTip;
    }
    if (tip.IsEmpty())
        return CJWindow::UpdateToolTip(position);
    // Unless the text is cut off or the tip is asked to sit over the text, the screen places the
    // tip (-1, -1).
    if (!cut && m_ToolTipPosition != kToolTipOverText) {
        SetScreenToolTip(m_ToolTipOption, tip, -1, -1);
        return true;
    }
    // Laid where Draw prints the text. For example, a right-justified label from 100 to 200 with
    // space 3 and a 150-wide tip gives x = 200 - 3 - 150 - 1 = 46, which is clamped to 100.
    const int s = GetSpaceAroundText();
    CFont* font = GetFont();
    const int tipWidth = font ? int(font->GetWidthMultiLine(tip)) : 0;
    const int y = m_ScreenRect.top + s + 1;
    int x = m_ScreenRect.left + s;
    if (m_Justification == kJustifyCenter) {
        x = (m_ScreenRect.left + m_ScreenRect.right) / 2 - tipWidth / 2;
    } else if (m_Justification == kJustifyRight) {
        x = m_ScreenRect.right - s - tipWidth - 1;
        if (x < m_ScreenRect.left)
            x = m_ScreenRect.left;
    }
    SetScreenToolTip(m_ToolTipOption, tip, x, y);
    return true;
}

// ---- The box ---------------------------------------------------------------------------------------

CJStaticBox::CJStaticBox(const CJWindow* parent, int width, int height)
    : CJWindow(parent), m_FixedWidth(width), m_FixedHeight(height) {
    if (width != 0 && height != 0)
        SetSize(width, height);
    else
        FixSize();
}

// A zero fixed dimension spans the parent from 1 to its size less 1, so a parent 300 wide gives 1
// to 299. With no parent the span is 1 to 3. The base SetPos runs only on a change.
void CJStaticBox::FixSize() {
    CRect wanted = m_Pos;
    if (m_FixedWidth == 0) {
        wanted.left = 1;
        wanted.right = 1 + (m_pParent ? m_pParent->GetWidth() - 2 : 2);
    } else {
        wanted.right = wanted.left + m_FixedWidth;
    }
    if (m_FixedHeight == 0) {
        wanted.top = 1;
        wanted.bottom = 1 + (m_pParent ? m_pParent->GetHeight() - 2 : 2);
    } else {
        wanted.bottom = wanted.top + m_FixedHeight;
    }
    if (!(wanted == m_Pos))
        CJWindow::SetPos(&wanted);
}

void CJStaticBox::SetPos(const CRect* rect) {
    CJWindow::SetPos(rect);
    // A free dimension is fitted back to the parent after every move, so callers cannot change it.
    if (m_FixedWidth == 0 || m_FixedHeight == 0)
        FixSize();
}

void CJStaticBox::Draw(COffsetClippedProxyFrame* frame) {
    CJWindow::Draw(frame);
    const int w = GetWidth(), h = GetHeight();
    // One pixel thin either way: a single line in the shadow colour instead of a bevel.
    if (w == 1 || h == 1) {
        frame->Line(0, 0, w - 1, h - 1, m_ShadowColor);
        return;
    }
    CFont* font = GetFont();
    // One ring per fifth of the font height without descenders, or one ring with no font. The loop
    // stops before any ring under 3 pixels. Top and left edges are darkened; right and bottom
    // edges are brightened.
    const int rings = font ? int(font->GetHeightWithoutDecenders() / 5) : 1;
    const bool palette = frame->GetBitDepth() == 8;     // 8-bit screens shade through the fade tables
    for (int i = 0; i < rings; ++i) {
        const int left = i, top = i, right = w - 1 - i, bottom = h - 1 - i;
        if (right - left + 1 < 3 || bottom - top + 1 < 3)
            break;
        const CRect topEdge(left, top, right, top + 1), leftEdge(left, top + 1, left + 1, bottom);
        const CRect rightEdge(right, top, right + 1, bottom + 1), bottomEdge(left, bottom, right, bottom + 1);
        if (palette) {
            frame->TransBox(&topEdge, &DarkenTable);
            frame->TransBox(&leftEdge, &DarkenTable);
            frame->TransBox(&rightEdge, &BrightenTable);
            frame->TransBox(&bottomEdge, &BrightenTable);
        } else {
            frame->FillBox(&topEdge, DarkenColor);
            frame->FillBox(&leftEdge, DarkenColor);
            frame->FillBox(&rightEdge, BrightenColor);
            frame->FillBox(&bottomEdge, BrightenColor);
        }
    }
}
