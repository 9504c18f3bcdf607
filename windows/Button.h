#pragma once
// The push button: a child window that shows its title or images through a
// button skin made by its theme. So far it holds the state its skin draws
// from (held, under the mouse, pushed flash, value, images, centring,
// justification, the disabled look) and draws through its skin; input,
// commands, groups, sounds and tool tips grow here with the rest of it.

#include <cstdint>

#include "foundation/JString.h"
#include "foundation/Point.h"
#include "windows/JWindow.h"

class CButtonSkin;
class CCommand;
class CFrame;

class CJButton : public CJWindow {
public:
    explicit                CJButton(const CJWindow* parent);
                            CJButton(const CJWindow* parent, const CJString* title, CJButton* group);
                            CJButton(const CJWindow* parent, const char* title, CJButton* group);
                            CJButton(const CJWindow* parent, const CJString& title, CJButton* group);
                            ~CJButton() override;       // the skin with it

    void                    Draw(COffsetClippedProxyFrame* frame) override;    // the skin, then the children
    bool                    GetLooksDisabled() const override   { return m_LooksDisabled != 0; }

    virtual bool            HandleSkinMessage(CMessage* message);  // the skin's answer; false without one
    virtual void            FixSize();                  // the skin fits the button to its title
    virtual void            SetJustification(unsigned int justification)   { m_Justification = justification; }
    virtual void            SetValue(unsigned int value)    { m_Value = value; }
    virtual unsigned int    GetValue() const            { return m_Value; }
    virtual bool            WasPressed();               // once per press since the last call
    virtual void            Pressed();                  // the sound, then PressedSilent
    virtual void            PressedSilent();            // the command, else the parent told (code 0)
    virtual void            PlayPressedSound();

    bool                    ActivatedByShortcutMessage() override;  // pressed when enabled

    // Commands (owned; the old one deleted).
    void                    SetCommand(CCommand* command);
    CCommand*               GetCommand() const          { return m_pCommand; }
    bool                    HasCommand() const          { return m_pCommand != nullptr; }
    // Tool tips: a null text gives an empty one.
    void                    SetToolTip(const CJString* text, CToolTipOption option);
    void                    SetToolTip(const char* text, CToolTipOption option);
    const CJString&         GetToolTip() const          { return m_ToolTip; }

    // The states the skins read.
    bool                    ShowsPressed() const;       // held with the mouse over it, flashed, or a value
    bool                    IsMouseOver() const         { return m_MouseOver != 0; }
    bool                    IsMouseButtonHeld() const   { return m_MouseButtonHeld != 0; }
    bool                    GetPressedFlash() const     { return m_PressedFlash != 0; }
    unsigned int            GetJustification() const    { return m_Justification; }
    CFrame*                 GetImage() const            { return m_pImage; }
    CFrame*                 GetPressedImage() const     { return m_pPressedImage; }
    CFrame*                 GetHoverImage() const       { return m_pFrameImage; }  // drawn instead of the border
    CFrame*                 GetDisabledImage() const    { return m_pDisabledImage; }
    bool                    GetCenterImage() const      { return m_CenterImage != 0; }
    bool                    GetForceTextOverlay() const { return m_ForceTextOverlay != 0; }
    CButtonSkin*            GetSkin() const             { return m_pSkin; }

    void                    SetLooksDisabled(bool looks)    { m_LooksDisabled = looks ? 1 : 0; }
    void                    SetForceTextOverlay(bool force) { m_ForceTextOverlay = force ? 1 : 0; }
    void                    SetImagePointers(CFrame* image, CFrame* pressed, CFrame* hover, CFrame* disabled,
                                             bool centre);  // stored as they are; nothing resized

    // Pointer states, as the input handlers leave them.
    void                    SetMouseOver(bool over)         { m_MouseOver = over ? 1 : 0; }
    void                    SetMouseButtonHeld(bool held)   { m_MouseButtonHeld = held ? 1 : 0; }
    void                    SetPressedFlash(bool flash)     { m_PressedFlash = flash ? 1 : 0; }

protected:
    void                    CommonConstructor(CJButton* group);

    CPoint                  m_PressPoint;               // where the left button went down, local
    int32_t                 m_DragEnabled;
    int32_t                 m_LooksDisabled;
    uint8_t                 m_MouseButtonHeld;
    uint8_t                 m_MouseOver;
    uint8_t                 m_WasPressed;
    uint8_t                 m_PressedFlash;             // the pushed look for the next drawing
    uint32_t                m_Value;
    uint32_t                m_Justification;            // 0 left, 1 centre, 2 right
    CJButton*               m_pNextInGroup;
    CFrame*                 m_pImage;                   // not owned
    CFrame*                 m_pPressedImage;
    CFrame*                 m_pFrameImage;
    CFrame*                 m_pDisabledImage;
    int32_t                 m_CenterImage;
    CJString                m_ToolTip;
    CToolTipOption          m_ToolTipOption;
    int32_t                 m_ToolTipHighlightStart;
    uint32_t                m_ToolTipHighlightLength;
    int32_t                 m_AutoRepeat;
    CCommand*               m_pCommand;                 // owned
    CCommand*               m_pDoubleClickCommand;      // owned
    CCommand*               m_pRightClickCommand;       // owned
    int32_t                 m_ForceTextOverlay;
    int32_t                 m_HitTestImagePixels;
    CButtonSkin*            m_pSkin;                    // owned
};
