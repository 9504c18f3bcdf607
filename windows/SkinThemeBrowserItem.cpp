/*
 * Builds a theme's preview and keeps it live: the constructor builds the example at once, Update
 * counts down and rebuilds it, and Draw lends it to the active screen window only while drawing.
 * RefreshExample gives the new window its theme through a short-lived specifier, deleted once the
 * window has taken the theme.
 */
#include "windows/SkinThemeBrowserItem.h"

#include "drawing/ProxyFrame.h"
#include "windows/Button.h"
#include "windows/CheckBox.h"
#include "windows/Edit.h"
#include "windows/FrameWindow.h"
#include "windows/ScreenWindow.h"
#include "windows/SkinTheme.h"
#include "windows/Static.h"

CSkinThemeBrowserItem::CSkinThemeBrowserItem(CVirtualTree* tree, unsigned int index)
    : CImageBrowserItemBridge(tree, index), m_Index(index), m_pExample(nullptr), m_Countdown(0.0f) {
    RefreshExample();
}

CSkinThemeBrowserItem::~CSkinThemeBrowserItem() {
    delete m_pExample;
}

void CSkinThemeBrowserItem::RefreshExample() {
    delete m_pExample;
    CThemeSpecifier* specifier = new CThemeSpecifier(m_Index);
    m_pExample = new CJFrameWindow(specifier, "Window");
    CJButton* button = new CJButton(m_pExample, "Button", nullptr);
    m_pExample->AddChild(button, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);
    m_pExample->AddChild(new CJCheckBox(m_pExample, "Check Box", nullptr), kWinPosRightOfPrevious, nullptr,
                         kNoCoordinate, kNoCoordinate, 0);
    m_pExample->AddChild(new CJStatic(m_pExample, "Static Text"), kWinPosBelow, button, kNoCoordinate,
                         kNoCoordinate, 0);
    m_pExample->AddChild(new CJEdit(m_pExample, CJString("Text Edit")), kWinPosRightOfPrevious, nullptr,
                         kNoCoordinate, kNoCoordinate, 0);
    // Each rebuild restarts the countdown; with 0.1-second frames it runs 0.25, 0.15, 0.05, then
    // -0.05, and the third frame rebuilds.
    m_Countdown = kRefreshSeconds;
    delete specifier;
}

void CSkinThemeBrowserItem::Update(float seconds) {
    m_Countdown -= seconds;
    if (m_Countdown <= 0.0f)
        RefreshExample();
    m_pExample->Update(seconds);
}

void CSkinThemeBrowserItem::Draw(CFrameInterface* target, CPoint* position) {
    COffsetClippedProxyFrame surface(target);
    CScreenWindow* screen = CScreenWindow::Active();
    if (screen)
        screen->AddChild(m_pExample, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, 0);
    m_pExample->SetXYPos(position->x, position->y);
    m_pExample->SetupOffsetAndClipForDrawingThisWindow(&surface);     // the offset of the window's place
    m_pExample->Draw(&surface);
    if (screen)
        screen->RemoveChild(m_pExample);
}

void CSkinThemeBrowserItem::GetBoundingRect(CRect* out) {
    // A 200 by 100 window gives (-50, -50, 250, 150).
    out->SetRect(-kBorder, -kBorder, m_pExample->GetWidth() + kBorder, m_pExample->GetHeight() + kBorder);
}

CImageBrowserItemBridge* SkinThemeToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index) {
    return new CSkinThemeBrowserItem(tree, index);
}
