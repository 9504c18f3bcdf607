/*
 * Implements the controls dialog. Each CConfigControlButton is bound to one action of a
 * CControlConfiguration. Pressing it starts a capture, and every later Draw runs one Update step
 * until CaptureActionConfig reports the capture done; the button then tells the dialog through
 * kNotifyValueChanged. CConfigControlWindow saves a backup of the bindings, builds one tab page
 * per action group plus a controller pop-up, and in ParentNotify routes Reset, OK and Cancel. When
 * the bindings differ from the backup, Close opens a CConfirmCancelWindow, whose Yes button
 * restores the backup and destroys the dialog.
 */
#include "windows/ConfigControlWindow.h"

#include <cstdio>

#include "drawing/Font.h"
#include "foundation/LocalizedText.h"
#include "foundation/Platform.h"
#include "framework/ControlConfiguration.h"
#include "framework/EngineMessages.h"
#include "framework/GameBase.h"
#include "framework/JoyStick.h"
#include "windows/ComboBox.h"
#include "windows/ScreenWindow.h"
#include "windows/SolidWindow.h"
#include "windows/Static.h"
#include "windows/TabControl.h"

CTranslatedJString ControlConfigWindowTitle("Controls Configuration");
CTranslatedJString ResetToDefaultsButtonLabel("Reset To Default Controls");
CTranslatedJString ConfContOkayButtonLabel("    OK    ");
CTranslatedJString ConfContCancelButtonLabel(" CANCEL ");
CTranslatedJString ControllerString("Controller:");
CTranslatedJString NoJoystickListEntry("Mouse");
CTranslatedJString DefaultJoystickName("Joystick #");
CTranslatedJString PromptToLooseChangesMessage("Do you really want to lose your changes?");
CTranslatedJString YesButtonLabel(" Yes ");
CTranslatedJString NoButtonLabel(" No ");

namespace {

enum : unsigned int {
    kDeleteKey = 17, kBackspaceKey = 8,
    kBlinkBit = 0x200,                                  // the capturing button blinks about every half second
    kMaxTabHeight = 300,
    // The data of the "Mouse" entry in the controller list; BuildJoyList compares it with the
    // configuration's joystick number.
    kNoJoystick = ~0u
};

} // namespace

// ---- The binding button -------------------------------------------------------------------------------

CConfigControlButton::CConfigControlButton(const CJWindow* parent, bool captureAllowed)
    : CJButton(parent, CJString(), nullptr), m_pStatic(nullptr), m_pConfiguration(nullptr), m_Action(0),
      m_Capturing(false), m_CaptureAllowed(captureAllowed) {}

// Pressed stopped the screen window's updates, so a button destroyed in the middle of a capture
// starts them again here; otherwise they would stay stopped.
CConfigControlButton::~CConfigControlButton() {
    if (m_Capturing) {
        if (CScreenWindow* screen = CScreenWindow::Active())
            screen->EnableUpdates();
    }
}

// Without a configuration the title and the binding text are both empty.
void CConfigControlButton::BindTo(CControlConfiguration* configuration, unsigned int action) {
    m_pConfiguration = configuration;
    m_Action = action;
    SetTitle(configuration ? configuration->GetActionDisplayName(action) : CJString());
    FixStaticText();
}

void CConfigControlButton::CreateStatic() {
    // The placeholder is replaced by FixStaticText below, so it only gives the static its starting
    // size.
    m_pStatic = new CJStatic(this, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");     // sizes it for long bindings
    // Added to the button's parent (a page) as a sibling right of the button; with no parent it is
    // not placed.
    if (CJWindow* parent = GetParent())
        parent->AddChild(m_pStatic, kWinPosRightOf, this, kNoCoordinate, kNoCoordinate, 0);
    FixStaticText();
}

void CConfigControlButton::FixStaticText() {
    if (!m_pStatic)
        return;
    CJString text;
    if (m_pConfiguration)
        m_pConfiguration->GetActionText(m_Action, text);
    m_pStatic->SetTitleJ(text);
}

// A capture starts only with a configuration and when captures are allowed; the base Pressed runs
// in every case.
void CConfigControlButton::Pressed() {
    if (m_pConfiguration && m_CaptureAllowed) {
        CJWindow::ShowFocusRect = true;
        m_Capturing = true;
        if (CScreenWindow* screen = GetScreenWindow())
            screen->DisableUpdates();
    }
    CJButton::Pressed();
}

void CConfigControlButton::Update() {
    if (!m_Capturing)
        return;
    unsigned int result = 0;
    // CaptureActionConfig returns true once the capture is finished. A result of 1 ends it without
    // notifying the parent; any other result notifies it, so the dialog rebinds every button.
    if (m_pConfiguration->CaptureActionConfig(m_Action, &result)) {
        if (CScreenWindow* screen = GetScreenWindow())
            screen->EnableUpdates();
        m_Capturing = false;
        // Clears the blink value that Draw set while capturing.
        SetValue(0u);
        FixStaticText();
        if (result != 1)
            NotifyParent(kNotifyValueChanged);
    } else {
        FixStaticText();                                // the keys so far show at once
    }
}

void CConfigControlButton::Draw(COffsetClippedProxyFrame* frame) {
    // Runs the capture step first, so a capture that finishes in this frame is drawn without the
    // blink.
    Update();
    if (m_Capturing)
        SetValue((GetSystemTickCount() & kBlinkBit) ? 1u : 0u);
    CJButton::Draw(frame);
}

bool CConfigControlButton::KeyDown(unsigned int key) {
    // Only keys the base button leaves unhandled can clear the binding.
    if (CJButton::KeyDown(key))
        return true;
    // A binding is cleared only where a press captures a new one: the dialog
    // opened without capture would otherwise lose it until Reset or Cancel.
    if ((key == kDeleteKey || key == kBackspaceKey) && m_pConfiguration && m_CaptureAllowed) {
        // All zeros stand for an empty binding.
        m_pConfiguration->SetActionConfig(m_Action, 0, 0, 0, 0);
        FixStaticText();
        return true;
    }
    return false;
}

// ---- The dialog ---------------------------------------------------------------------------------------

CConfigControlWindow::CConfigControlWindow(const CJWindow* parent, CControlConfiguration* configuration,
                                           bool captureAllowed)
    : CMenuWindow(parent, CJString(ControlConfigWindowTitle)), m_pConfiguration(configuration), m_ppButtons(nullptr),
      m_ButtonCount(0), m_pTabControl(nullptr), m_pResetButton(nullptr), m_pOkButton(nullptr),
      m_pCancelButtonWindow(nullptr), m_JoyCount(0), m_pControllerMenu(nullptr), m_SelectedJoy(0),
      m_CaptureAllowed(captureAllowed), m_ShownJoystick(configuration->GetJoystickNumber()) {
    // Saved before anything changes, so Close and OK compare against the bindings the dialog
    // opened with, and Yes in the confirmation restores them.
    configuration->SaveCurrentConfigurationAsBackup();

    m_pTabControl = new CJTabControl(this);
    m_ButtonCount = configuration->GetNumActions();
    // Allocates at least one slot even when there are no actions.
    m_ppButtons = new CConfigControlButton*[m_ButtonCount ? m_ButtonCount : 1];
    for (uint32_t action = 0; action < m_ButtonCount; ++action) {
        // GetPage finds the group's page or makes a new one, so actions of the same group share a
        // page in action order.
        CJWindow* page = GetPage(configuration->GetActionGroupName(action));
        CConfigControlButton* button = new CConfigControlButton(this, captureAllowed);
        // The first button of a page goes top-left and each later one goes below the previous one.
        page->AddChild(button, page->HasChild() ? kWinPosBelowPrevious : kWinPosTopLeft, nullptr, kNoCoordinate,
                       kNoCoordinate, 0);
        button->BindTo(configuration, action);
        m_ppButtons[action] = button;
    }

    // The order matters: button sizes are fixed, then the buttons on each page are stretched to
    // the widest one, and only then are the statics placed right of those final widths.
    for (uint32_t action = 0; action < m_ButtonCount; ++action)
        m_ppButtons[action]->FixSize();
    for (uint32_t i = 0; i < m_pTabControl->GetPageCount(); ++i)
        if (CJWindow* first = m_pTabControl->GetPage(i)->GetFirstChild())
            first->StretchAllToWidestWidth(nullptr, CJustification(0));
    for (uint32_t action = 0; action < m_ButtonCount; ++action)
        m_ppButtons[action]->CreateStatic();
    // A page's virtual size is its farthest child edge plus the margin; for example, a bottom of
    // 480 with a margin of 8 gives a height of 488. Pages taller than the tab control get scroll
    // bars.
    for (uint32_t i = 0; i < m_pTabControl->GetPageCount(); ++i) {
        CJWindow* page = m_pTabControl->GetPage(i);
        int right = 0, bottom = 0;
        for (CJWindow* child = page->GetFirstChild(); child; child = child->GetNextSibling()) {
            right = child->GetPos().right > right ? child->GetPos().right : right;
            bottom = child->GetPos().bottom > bottom ? child->GetPos().bottom : bottom;
        }
        page->SetVirtualSize(right + page->GetMargin(), bottom + page->GetMargin());
        page->SetAutoScrollBarsEnabled(true);
    }

    // The tab control grows to fit its pages and is then clamped to 300 pixels, so tall pages
    // scroll instead.
    m_pTabControl->GrowUp();
    if (m_pTabControl->GetHeight() > int(kMaxTabHeight))
        m_pTabControl->SetHeight(int(kMaxTabHeight));
    if (m_pTabControl->GetPageCount())
        m_pTabControl->ActivatePage(0);
    // Added as the first child, so the children added after it stack below it.
    AddChildAsFirst(m_pTabControl, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);
    GrowToFit(m_pTabControl, kNoCoordinate);

    // The game may supply an extra window for the dialog; nothing is added when there is no game
    // or it returns no window.
    CGetConfigControlWindowPluginMessage ask(this, this);
    if (pTheGame)
        pTheGame->HandleMessage(&ask);
    if (CJWindow* extra = ask.GetWindow())
        AddChild(extra, kWinPosBelowPreviousCentered, nullptr, kNoCoordinate, kNoCoordinate, 0);

    CJStatic* controller = new CJStatic(this, CJString(ControllerString));
    AddChild(controller, kWinPosBelowPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    BuildJoyList();
    m_pControllerMenu = new CJPopUpMenu(this, &m_JoyList, 100, nullptr);
    AddChild(m_pControllerMenu, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    // Widens the pop-up so its right edge lines up with the tab control: a tab right of 400 and a
    // menu left of 120 give a width of 280. A non-positive result keeps the width of 100.
    const int width = m_pTabControl->GetPos().right - m_pControllerMenu->GetPos().left;
    if (width > 0)
        m_pControllerMenu->SetWidth(width);
    // Shows the current controller without notifying, so ParentNotify does not reload the
    // bindings.
    m_pControllerMenu->SetCurSel(m_SelectedJoy, kDoNotNotifyParent);

    m_pResetButton = new CJButton(this, CJString(ResetToDefaultsButtonLabel), nullptr);
    AddChild(m_pResetButton, kWinPosBelowPreviousCentered, nullptr, kNoCoordinate, kNoCoordinate, 0);
    m_pOkButton = new CJButton(this, CJString(ConfContOkayButtonLabel), nullptr);
    AddChild(m_pOkButton, kWinPosBelowPreviousCentered, nullptr, kNoCoordinate, kNoCoordinate, 0);
    // OK and Cancel share the centre line: OK half its width to the left, with a small even gap.
    const int gap = int(float(GetFontUnit() * 5) * 0.4f) & ~1;
    m_pOkButton->SetXPos(m_pOkButton->GetPos().left - m_pOkButton->GetWidth() / 2 + gap);
    m_pCancelButtonWindow = new CJButton(this, CJString(ConfContCancelButtonLabel), nullptr);
    AddChild(m_pCancelButtonWindow, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);

    // Reconnects the controller and rebinds every button, so titles and binding texts match the
    // shown controller.
    ChangePage();
    SetDefaultButton(m_pOkButton);
    SetCancelButton(m_pCancelButtonWindow);
}

CConfigControlWindow::~CConfigControlWindow() {
    // Frees only the pointer array; the buttons themselves are not deleted here.
    delete[] m_ppButtons;
    FreeJoyList();
}

// Pages are matched by an exact title comparison; a new page is titled with the group and appended
// to the tab control.
CJWindow* CConfigControlWindow::GetPage(const CJString& group) {
    for (uint32_t i = 0; i < m_pTabControl->GetPageCount(); ++i)
        if (m_pTabControl->GetPage(i)->GetTitleJ().Compare(group) == 0)
            return m_pTabControl->GetPage(i);
    CJSolidWindow* page = new CJSolidWindow(this, group);
    m_pTabControl->AddPage(page);
    return page;
}

void CConfigControlWindow::BuildJoyList() {
    FreeJoyList();
    const unsigned int current = m_pConfiguration->GetJoystickNumber();
    // "Mouse" always comes first, and it stays selected when the current controller is not found
    // in the loop.
    m_JoyList.Add(CJString(NoJoystickListEntry), kNoJoystick);
    m_SelectedJoy = 0;
    const unsigned int devices = CJoyStick::GetNumDevices();
    // When the current controller's index is past the device count, the loop is extended so that
    // it still appears. For example, with 2 devices and current 4, last is 5 and index 4 is listed
    // even if it is not connected.
    const unsigned int last = current != kNoJoystick && current >= devices ? current + 1 : devices;
    for (unsigned int index = 0; index < last; ++index) {
        if (index != current && !CJoyStick::DeviceIsConnected(index))
            continue;
        CJString name;
        CJoyStick::GetDeviceName(index, name);
        char number[32];
        CJString entry;
        // An unnamed device at index 0 becomes "Joystick #1"; a named one at index 1 becomes "2: "
        // followed by its name.
        if (name.IsEmpty()) {
            snprintf(number, sizeof(number), "%u", index + 1);
            entry = CJString(DefaultJoystickName);
            entry += number;
        } else {
            snprintf(number, sizeof(number), "%u: ", index + 1);
            entry = CJString(number);
            entry += name;
        }
        // Add returns the entry's position, which becomes the pop-up selection when the entry is
        // the current controller.
        const int at = m_JoyList.Add(entry, index);
        if (index == current)
            m_SelectedJoy = uint32_t(at);
    }
    m_JoyCount = m_JoyList.GetNumItems();
}

void CConfigControlWindow::FreeJoyList() {
    m_JoyList.RemoveAll();
    m_JoyCount = 0;
}

void CConfigControlWindow::UpdateActionNames() {
    for (uint32_t action = 0; action < m_ButtonCount; ++action)
        m_ppButtons[action]->BindTo(m_pConfiguration, action);
}

void CConfigControlWindow::ChangePage() {
    m_pConfiguration->ReconnectJoystickAndReloadIfJoystickChanged();
    m_ShownJoystick = m_pConfiguration->GetJoystickNumber();
    UpdateActionNames();
}

// Each frame the configuration checks for a controller reconnecting, and the buttons are rebound
// whenever the joystick number differs from the one shown.
void CConfigControlWindow::Draw(COffsetClippedProxyFrame* frame) {
    m_pConfiguration->UpdateAutoReconnectJoystick();
    if (m_pConfiguration->GetJoystickNumber() != m_ShownJoystick)
        ChangePage();
    CMenuWindow::Draw(frame);
}

bool CConfigControlWindow::Close() {
    // With unsaved differences, the dialog stays open behind a modal confirmation, and false tells
    // the caller it did not close.
    if (m_pConfiguration->IsCurrentDifferentThanBackup()) {
        CConfirmCancelWindow* confirm = new CConfirmCancelWindow(this, this);
        OpenModalWindow(confirm, kWinPosCentered);
        return false;
    }
    Destroy();
    return true;
}

bool CConfigControlWindow::ParentNotify(CJWindow* child, CNotifyMessage message) {
    if (message == kNotifyActivated) {
        if (child == m_pOkButton) {
            // OK saves only when something changed, but it closes the dialog in both cases.
            if (m_pConfiguration->IsCurrentDifferentThanBackup())
                m_pConfiguration->Save();
            Destroy();
            return true;
        }
        if (child == m_pCancelButtonWindow) {
            // Cancel goes through Close, so the confirmation rules apply to it too.
            Close();
            return true;
        }
        if (child == m_pResetButton) {
            m_pConfiguration->ResetToDefault();
            ChangePage();
            return true;
        }
    } else if (message == kNotifyValueChanged) {
        if (child == m_pControllerMenu) {
            const int selected = m_pControllerMenu->GetCurSel();
            // The range check skips a selection of −1 (none) and any position outside the list,
            // yet the pages are still refreshed.
            if (selected >= 0 && uint32_t(selected) < m_JoyList.GetNumItems()) {
                // The switch names the controller's own section at once, so
                // its bindings are read from there now.
                m_pConfiguration->SetJoystickNumber(m_JoyList.GetData(uint32_t(selected)));
                m_pConfiguration->Load();
            }
            ChangePage();
            return true;
        }
        // Any other value change comes from a binding button finishing a capture.
        ChangePage();                                   // a capture may have taken another action's binding
        return true;
    }
    return CMenuWindow::ParentNotify(child, message);
}

// ---- The confirmation ---------------------------------------------------------------------------------

CConfirmCancelWindow::CConfirmCancelWindow(const CJWindow* parent, CConfigControlWindow* dialog)
    : CMenuWindow(parent, CJString(ControlConfigWindowTitle)), m_pYesButton(nullptr), m_pNoButton(nullptr),
      m_pDialog(dialog) {
    CJStatic* text = new CJStatic(this, CJString(PromptToLooseChangesMessage));
    AddChild(text, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);
    m_pYesButton = new CJButton(this, CJString(YesButtonLabel), nullptr);
    AddChild(m_pYesButton, kWinPosBelowPreviousCentered, nullptr, kNoCoordinate, kNoCoordinate, 0);
    m_pNoButton = new CJButton(this, CJString(NoButtonLabel), nullptr);
    AddChild(m_pNoButton, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    // No is the active, default and cancel button, so Enter and Escape both keep the changes and
    // leave the dialog open.
    ActivateChild(m_pNoButton);
    SetDefaultButton(m_pNoButton);
    SetCancelButton(m_pNoButton);
    AutoAssignHotKeys();
}

CConfirmCancelWindow::~CConfirmCancelWindow() {}

bool CConfirmCancelWindow::ParentNotify(CJWindow* child, CNotifyMessage message) {
    if (message == kNotifyActivated && (child == m_pYesButton || child == m_pNoButton)) {
        CConfigControlWindow* const dialog = m_pDialog;     // this box may be gone after its own close
        const bool yes = child == m_pYesButton;
        Close();
        // Yes puts back the bindings the dialog opened with and destroys the dialog; No only
        // closes this box.
        if (yes) {
            dialog->GetConfiguration()->ResetToBackup();
            dialog->Destroy();
        }
        return true;
    }
    return CMenuWindow::ParentNotify(child, message);
}
