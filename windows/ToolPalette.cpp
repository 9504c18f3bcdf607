/*
 * Draws a frame window with a grip strip of two raised bars, 7 pixels apart, along its left or top
 * edge, over the frame skin. Only on the strip's side is the children's origin pushed in by 8 font
 * units. Margin and spacing come from the font unit at construction.
 */
#include "windows/ToolPalette.h"

CJToolPalette::CJToolPalette(const CJWindow* parent, COrientation orientation)
    : CJFrameWindow(parent), m_Orientation(orientation) {
    SetMargin(2 * GetFontUnit());
    SetSpacing(GetFontUnit());
}

int CJToolPalette::GetOrigonLeft() const {
    return m_Orientation == kGripLeft ? 8 * GetFontUnit() : 0;
}

int CJToolPalette::GetOrigonTop() const {
    return m_Orientation == kGripTop ? 8 * GetFontUnit() : 0;
}

void CJToolPalette::Draw(COffsetClippedProxyFrame* frame) {
    DrawBackground(frame);
    CJWindow::Draw(frame);
}

void CJToolPalette::DrawBackground(COffsetClippedProxyFrame* frame) {
    CJFrameWindow::DrawBackground(frame);
    CRect bar;
    int stepX = 0, stepY = 0;
    if (m_Orientation == kGripLeft) {
        bar.SetRect(3, 1, 9, GetVirtualHeight() - 1);
        stepX = 7;
    } else if (m_Orientation == kGripTop) {
        bar.SetRect(1, 3, GetVirtualWidth() - 1, 9);
        stepY = 7;
    } else {
        return;
    }
    // The first bar spans 3 to 9 across the strip; the second is offset by 7, to 10 to 16. Any
    // other orientation returned earlier with only the skin drawn.
    for (int i = 0; i < 2; ++i) {
        Box3DShade(GetFont(), frame, &bar, GetHighlightColor(), GetShadowColor(), kShadeRaised, 15, kShadeNormal);
        bar.OffsetRect(stepX, stepY);
    }
}
