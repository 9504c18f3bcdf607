#include "windows/FrameWindow.h"

#include "drawing/Font.h"
#include "windows/Button.h"
#include "windows/SkinTheme.h"
#include "windows/WindowSkin.h"

CJFrameWindow::CJFrameWindow(const CJWindow* parent) : CJWindow(parent) {
    CommonConstructor();
}

CJFrameWindow::CJFrameWindow(const CJWindow* parent, const CJString& title) : CJWindow(parent, title) {
    CommonConstructor();
}

CJFrameWindow::CJFrameWindow(const CJWindow* parent, const CJString* title) : CJWindow(parent, title) {
    CommonConstructor();
}

void CJFrameWindow::CommonConstructor() {
    m_pCloseButton = nullptr;
    m_Movable = 1;
    m_pSkin = nullptr;
    m_pSkin = GetSkinTheme()->CreateFrameWindowSkin(this);
    if (!GetTitleJ().IsEmpty() && GetFont()) {
        const int titleWidth = int(GetFont()->GetWidth(GetTitleJ())) + 3;
        if (GetWidth() < titleWidth)
            SetWidth(titleWidth);
        const int height = int(GetFont()->GetHeightWithoutDecenders());
        if (GetHeight() < height)
            SetHeight(height);
    }
    SetSpaceAroundText(2);
    m_MinimumWidth = uint32_t(GetWidth()) < 10u ? 10u : uint32_t(GetWidth());
    m_MinimumHeight = uint32_t(GetHeight()) < 10u ? 10u : uint32_t(GetHeight());
}

CJFrameWindow::~CJFrameWindow() {
    delete m_pSkin;
    m_pSkin = nullptr;
}

void CJFrameWindow::Draw(COffsetClippedProxyFrame* frame) {
    DrawBackground(frame);
    CJWindow::Draw(frame);
    DrawForeground(frame);
}

void CJFrameWindow::DrawBackground(COffsetClippedProxyFrame* frame) {
    if (m_pSkin)
        m_pSkin->DrawBackground(frame);
}

void CJFrameWindow::DrawForeground(COffsetClippedProxyFrame* frame) {
    if (m_pSkin)
        m_pSkin->DrawForeground(frame);
}

CFont* CJFrameWindow::GetTitleFont() {
    return m_pSkin ? m_pSkin->GetTitleFont() : GetFont();
}

int CJFrameWindow::GetOrigonTop() const {
    return m_pSkin ? m_pSkin->GetOrigonTop() : 0;
}

void CJFrameWindow::AddCloseButton() {
    if (m_pCloseButton)
        return;
    m_pCloseButton = new CJButton(this, "X", nullptr);
    m_pCloseButton->SetSize(13, 13);
    m_pCloseButton->SetTargetable(false);
    AddChild(m_pCloseButton, kWinPosTopRightOfWhole, nullptr, 2, 2, kPlaceNoGrow);
}
