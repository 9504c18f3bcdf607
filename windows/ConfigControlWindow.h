#pragma once
// The controls dialog "Controls Configuration": the bindings of one control
// configuration on one tab page per action group, each a button with the
// action's name and the readable binding beside it. Pressing a button
// captures the next input as its binding (one capture step per drawn frame,
// the screen window's updates stopped meanwhile); Delete and Backspace clear
// it. A pop-up chooses the controller; "Reset To Default Controls", OK (saves
// only when something changed) and Cancel (asks " Yes "/" No " first when
// something changed, then restores the bindings the dialog opened with).

#include <cstdint>

#include "foundation/TypedDynamicList.h"
#include "windows/Button.h"
#include "windows/MenuWindow.h"

class CControlConfiguration;
class CJPopUpMenu;
class CJStatic;
class CJTabControl;

class CConfigControlButton : public CJButton {
public:
                            CConfigControlButton(const CJWindow* parent, bool captureAllowed);
                            ~CConfigControlButton() override;

    void                    Draw(COffsetClippedProxyFrame* frame) override;    // a capture step first
    bool                    KeyDown(unsigned int key) override;     // Delete and Backspace clear the binding
    void                    Pressed() override;                     // starts a capture when allowed
    virtual void            Update();                   // one capture step while capturing

    void                    BindTo(CControlConfiguration* configuration, unsigned int action);
    void                    CreateStatic();             // the binding text, right of the button in its parent
    void                    FixStaticText();

    CJStatic*               GetStatic() const           { return m_pStatic; }
    unsigned int            GetAction() const           { return m_Action; }
    bool                    IsCapturing() const         { return m_Capturing; }

private:
    CJStatic*               m_pStatic;                  // a sibling
    CControlConfiguration*  m_pConfiguration;           // not owned
    uint32_t                m_Action;
    bool                    m_Capturing;
    bool                    m_CaptureAllowed;
};

class CConfigControlWindow : public CMenuWindow {
public:
                            CConfigControlWindow(const CJWindow* parent, CControlConfiguration* configuration,
                                                 bool captureAllowed);
                            ~CConfigControlWindow() override;

    void                    Draw(COffsetClippedProxyFrame* frame) override;    // a lost controller noticed first
    bool                    Close() override;           // false while a confirmation is asked
    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    void                    ChangePage();               // the controller reconnected, every button rebound
    void                    UpdateActionNames();        // every button rebound
    CJWindow*               GetPage(const CJString& group);     // made when missing
    void                    BuildJoyList();
    void                    FreeJoyList();

    CControlConfiguration*  GetConfiguration() const    { return m_pConfiguration; }
    uint32_t                GetNumButtons() const       { return m_ButtonCount; }
    CConfigControlButton*   GetButton(uint32_t action) const    { return m_ppButtons[action]; }
    CJTabControl*           GetTabControl() const       { return m_pTabControl; }
    CJButton*               GetResetButton() const      { return m_pResetButton; }
    CJButton*               GetOkButton() const         { return m_pOkButton; }
    CJButton*               GetCancelButtonWindow() const   { return m_pCancelButtonWindow; }
    CJPopUpMenu*            GetControllerMenu() const   { return m_pControllerMenu; }
    const CDynamicList&     GetControllerEntries() const    { return m_JoyList; }

private:
    CControlConfiguration*  m_pConfiguration;           // not owned
    CConfigControlButton**  m_ppButtons;                // one per action; children of the pages
    uint32_t                m_ButtonCount;
    CJTabControl*           m_pTabControl;
    CJButton*               m_pResetButton;
    CJButton*               m_pOkButton;
    CJButton*               m_pCancelButtonWindow;
    uint32_t                m_JoyCount;
    CDynamicList            m_JoyList;                  // each entry's joystick index; -1: the mouse
    CJPopUpMenu*            m_pControllerMenu;
    uint32_t                m_SelectedJoy;
    bool                    m_CaptureAllowed;
    uint32_t                m_ShownJoystick;            // the controller the pages show
};

// "Do you really want to lose your changes?" with " Yes " and " No ".
class CConfirmCancelWindow : public CMenuWindow {
public:
                            CConfirmCancelWindow(const CJWindow* parent, CConfigControlWindow* dialog);
                            ~CConfirmCancelWindow() override;

    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    CJButton*               GetYesButton() const        { return m_pYesButton; }
    CJButton*               GetNoButton() const         { return m_pNoButton; }

private:
    CJButton*               m_pYesButton;
    CJButton*               m_pNoButton;
    CConfigControlWindow*   m_pDialog;                  // not owned
};
