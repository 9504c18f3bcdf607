#include "editors/ColorPickerWindow.h"

#include "drawing/ProxyFrame.h"
#include "foundation/JString.h"

CSelectedColorControl::CSelectedColorControl(const CJWindow* parent)
    : CJWindow(parent, "~CSelectedColorControl"), m_Color(255, 255, 255, 255) {
    SetSize(20, 20);
}

void CSelectedColorControl::Draw(COffsetClippedProxyFrame* frame) {
    const int w = GetWidth(), h = GetHeight();
    CRect whole(0, 0, w, h);
    frame->FillBox(&whole, m_Color);
    const CColor& shadow = GetShadowColor();
    frame->Line(0, 0, w - 1, 0, shadow);
    frame->Line(w - 1, 0, w - 1, h - 1, shadow);
    frame->Line(w - 1, h - 1, 0, h - 1, shadow);
    frame->Line(0, h - 1, 0, 0, shadow);
}

CColorPickerWindow::CColorPickerWindow(const CJWindow* parent)
    : CJFrameWindow(parent, CJString("Color")), m_pSwatch(nullptr), m_pBoundColor(nullptr) {
    AddCloseButton();
    m_pSwatch = new CSelectedColorControl(this);
    AddChild(m_pSwatch, kWinPosTopLeft);
}

void CColorPickerWindow::SetColor(const CColor& colour) {
    m_pSwatch->SetColor(colour);
}

void CColorPickerWindow::BindToData(CColor* colour) {
    m_pBoundColor = colour;
    if (colour)
        SetColor(*colour);
}
