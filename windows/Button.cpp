#include "windows/Button.h"

#include "framework/EngineMessages.h"
#include "objects/GamePlugIn.h"
#include "objects/Message.h"
#include "windows/WindowCommands.h"
#include "windows/SkinTheme.h"
#include "windows/WindowSkin.h"

CJButton::CJButton(const CJWindow* parent) : CJWindow(parent) {
    CommonConstructor(nullptr);
}

CJButton::CJButton(const CJWindow* parent, const CJString* title, CJButton* group) : CJWindow(parent, title) {
    CommonConstructor(group);
}

CJButton::CJButton(const CJWindow* parent, const char* title, CJButton* group) : CJWindow(parent, title) {
    CommonConstructor(group);
}

CJButton::CJButton(const CJWindow* parent, const CJString& title, CJButton* group) : CJWindow(parent, title) {
    CommonConstructor(group);
}

void CJButton::CommonConstructor(CJButton* group) {
    m_PressPoint.Set(0, 0);
    m_DragEnabled = 0;
    m_LooksDisabled = 0;
    m_MouseButtonHeld = 0;
    m_MouseOver = 0;
    m_WasPressed = 0;
    m_PressedFlash = 0;
    m_Value = 0;
    m_Justification = 1;
    m_pNextInGroup = nullptr;
    m_pImage = nullptr;
    m_pPressedImage = nullptr;
    m_pFrameImage = nullptr;
    m_pDisabledImage = nullptr;
    m_CenterImage = 0;
    m_ToolTipOption = kToolTipFloating;
    m_ToolTipHighlightStart = 0;
    m_ToolTipHighlightLength = 0;
    m_AutoRepeat = 0;
    m_pCommand = nullptr;
    m_pDoubleClickCommand = nullptr;
    m_pRightClickCommand = nullptr;
    m_ForceTextOverlay = 0;
    m_HitTestImagePixels = 1;
    m_pSkin = nullptr;

    SetToolTipWithChildren(true);
    SetHotKeyActsOnItself(true);
    SetAlwaysFramed(true);
    m_pSkin = GetSkinTheme()->CreateButtonSkin(this);
    FixSize();

    if (!group) {
        SetTargetable(true);
        return;
    }
    group->SetTargetable(false);
    m_pNextInGroup = group->m_pNextInGroup;
    group->m_pNextInGroup = this;
    if (!m_pNextInGroup)
        m_pNextInGroup = group;
}

CJButton::~CJButton() {
    delete m_pSkin;
    delete m_pCommand;
    delete m_pDoubleClickCommand;
    delete m_pRightClickCommand;
}

bool CJButton::ShowsPressed() const {
    return (m_MouseButtonHeld && m_MouseOver) || m_PressedFlash || GetValue() != 0;
}

void CJButton::SetImagePointers(CFrame* image, CFrame* pressed, CFrame* hover, CFrame* disabled, bool centre) {
    m_pImage = image;
    m_pPressedImage = pressed;
    m_pFrameImage = hover;
    m_pDisabledImage = disabled;
    m_CenterImage = centre ? 1 : 0;
}

bool CJButton::HandleSkinMessage(CMessage* message) {
    return m_pSkin ? m_pSkin->HandleMessage(message) : false;
}

void CJButton::FixSize() {
    if (m_pSkin)
        m_pSkin->CalculateSize();
}

void CJButton::Draw(COffsetClippedProxyFrame* frame) {
    if (m_pSkin)
        m_pSkin->Draw(frame);
    m_PressedFlash = 0;
    CJWindow::Draw(frame);
}

// ---- Presses and commands --------------------------------------------------------------------------

bool CJButton::WasPressed() {
    const bool pressed = m_WasPressed != 0;
    m_WasPressed = 0;
    return pressed;
}

void CJButton::Pressed() {
    PlayPressedSound();
    PressedSilent();
}

void CJButton::PressedSilent() {
    m_WasPressed = 1;
    if (IsVisibleRecursive())
        m_PressedFlash = 1;
    if (m_pCommand)
        m_pCommand->Execute();
    else
        NotifyParent(kNotifyActivated);
}

void CJButton::PlayPressedSound() {
    CPlaySoundMessage sound("UI/Button Action.wav");
    CGamePlugInManager::Instance()->HandleMessage(&sound);
}

bool CJButton::ActivatedByShortcutMessage() {
    if (!IsEnabled())
        return false;
    Pressed();
    return true;
}

void CJButton::SetCommand(CCommand* command) {
    ReplaceCommand(&m_pCommand, command);
}

void CJButton::SetToolTip(const CJString* text, CToolTipOption option) {
    m_ToolTip = text ? *text : CJString();
    m_ToolTipOption = option;
    m_ToolTipHighlightStart = -1;
}

void CJButton::SetToolTip(const char* text, CToolTipOption option) {
    const CJString copy(text ? text : "");
    SetToolTip(&copy, option);
}
