#pragma once
// The push button: a child window that shows its title or images through a
// button skin made by its theme, reacts to the mouse and to its hot key, runs
// its command (or tells its parent, code 0) when pressed, clicks, shows a tool
// tip and may belong to a group ring. The ring is a circular list through
// m_pNextInGroup: checking one member (SetValue) unchecks the others and makes
// it the group's only Tab stop. Radio buttons and the toggling radio button
// are push buttons whose value is their checked state.
//
// Press states: idle -> held (left down inside) -> released inside (a press)
// or outside (nothing) -> idle; held -> dragging (a drag accepted past 4
// pixels) -> idle on the release. With auto-repeat the screen window presses
// the held button after 0.5 s and then every 0.03 s, and the release adds no
// press of its own.

#include <cstdint>

#include "foundation/JString.h"
#include "foundation/Point.h"
#include "windows/JWindow.h"

class CButtonSkin;
class CCommand;
class CFrame;
class CFrameInterface;

class CJButton : public CJWindow {
public:
    explicit                CJButton(const CJWindow* parent);
                            CJButton(const CJWindow* parent, const CJString* title, CJButton* group);
                            CJButton(const CJWindow* parent, const char* title, CJButton* group);
                            CJButton(const CJWindow* parent, const CJString& title, CJButton* group);
                            ~CJButton() override;       // the skin and the three commands with it

    // ---- CJWindow's operations ------------------------------------------------------------------
    void                    Draw(COffsetClippedProxyFrame* frame) override;    // the skin, then the children
    bool                    GetLooksDisabled() const override   { return m_LooksDisabled != 0; }
    bool                    MouseDoubleClick(CMouseButtonNumber button, const CPoint* position, bool* alsoPress) override;
    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;
    bool                    MouseUp(CMouseButtonNumber button, CPoint* position) override;
    bool                    MouseDownAutoRepeat(CMouseButtonNumber button, CPoint* position) override;  // a press
    bool                    MouseMoved(CPoint* position, CPoint* delta, CSequence** cursor) override;
    bool                    KeyDown(unsigned int key) override;     // space and the ring, in the level editor
    bool                    ActivatedByShortcutMessage() override;  // pressed when enabled
    void                    AutoSetEnabled() override;              // the command's test decides
    bool                    UpdateToolTip(const CPoint* position) override;
    bool                    GetWantsHotkey() override           { return true; }

    // ---- Its own operations, in slot order ---------------------------------------------------------
    virtual bool            HandleSkinMessage(CMessage* message);  // the skin's answer; false without one
    virtual void            FixSize();                  // the skin fits the button to its title
    virtual void            SetJustification(unsigned int justification)   { m_Justification = justification; }
    virtual void            SetValue(unsigned int value);   // in a ring: checked unchecks the others
    virtual unsigned int    GetValue() const            { return m_Value; }
    virtual bool            WasPressed();               // once per press since the last call
    virtual void            Pressed();                  // the sound, then PressedSilent
    virtual void            PressedSilent();            // the latch, the flash, the command or the parent told
    virtual bool            IsLocalPointInImpage(const CPoint& point, CFrameInterface* image);  // opaque there
    virtual void            PlayPressedSound();         // "UI/Button Action.wav"
    virtual void            PlayHoverSound()            {}
    virtual bool            IsLocalPointInPolygon(const CPoint&)    { return false; }

    // ---- Commands (owned; the old one deleted) ------------------------------------------------------
    void                    SetCommand(CCommand* command);
    void                    SetDoubleClickCommand(CCommand* command);
    void                    SetRightClickCommand(CCommand* command);
    CCommand*               GetCommand() const          { return m_pCommand; }
    bool                    HasCommand() const          { return m_pCommand != nullptr; }

    // ---- Tool tips ---------------------------------------------------------------------------------
    // A highlight length of 0 with a start other than -1 becomes 1.
    void                    SetToolTip(const CJString* text, unsigned int highlightStart, CToolTipOption option,
                                       unsigned int highlightLength);
    void                    SetToolTip(const char* text, unsigned int highlightStart, CToolTipOption option,
                                       unsigned int highlightLength);
    // A null text gives an empty one; nothing highlighted.
    void                    SetToolTip(const CJString* text, CToolTipOption option);
    void                    SetToolTip(const char* text, CToolTipOption option);
    const CJString&         GetToolTip() const          { return m_ToolTip; }
    int32_t                 GetToolTipHighlightStart() const    { return m_ToolTipHighlightStart; }
    uint32_t                GetToolTipHighlightLength() const   { return m_ToolTipHighlightLength; }

    // ---- Images ------------------------------------------------------------------------------------
    // The button takes the image's size plus the space around text; a pressed
    // image drops that space and the focus frame. A titled button without a
    // tool tip shows its title as one.
    void                    SetImage(CFrame* image, bool pressedImage, bool centre);
    // Three images round their hot spots; placed, their hot spots fall on (x, y).
    void                    SetImages(CFrame* image, CFrame* pressed, CFrame* frame, bool placeAtImage, int x, int y);
    void                    SetDisabledImage(CFrame* image)     { m_pDisabledImage = image; }
    void                    SetForceTextOverlay(bool force);    // and no tool tip
    bool                    GetForceTextOverlay() const { return m_ForceTextOverlay != 0; }

    // ---- Hit testing -------------------------------------------------------------------------------
    bool                    IsScreenPointInControl(const CPoint* screenPoint);
    bool                    IsLocalPointInControl(const CPoint& point);    // the pressed image's pixels when asked

    // ---- Behaviour switches ------------------------------------------------------------------------
    void                    SetAutoRepeat(bool on)      { m_AutoRepeat = on ? 1 : 0; }
    bool                    GetAutoRepeat() const       { return m_AutoRepeat != 0; }
    void                    SetDragEnabled(bool on)     { m_DragEnabled = on ? 1 : 0; }
    bool                    GetDragEnabled() const      { return m_DragEnabled != 0; }
    void                    SetHitTestImagePixels(bool on)  { m_HitTestImagePixels = on ? 1 : 0; }
    CJButton*               GetNextInGroup() const      { return m_pNextInGroup; }   // null: in no ring
    bool                    IsInRing() const            { return m_pNextInGroup && m_pNextInGroup != this; }

    // ---- The states the skins read -----------------------------------------------------------------
    bool                    ShowsPressed() const;       // held with the mouse over it, flashed, or a value
    bool                    IsMouseOver() const         { return m_MouseOver != 0; }
    bool                    IsMouseButtonHeld() const   { return m_MouseButtonHeld != 0; }
    bool                    GetPressedFlash() const     { return m_PressedFlash != 0; }
    unsigned int            GetJustification() const    { return m_Justification; }
    CFrame*                 GetImage() const            { return m_pImage; }
    CFrame*                 GetPressedImage() const     { return m_pPressedImage; }
    CFrame*                 GetHoverImage() const       { return m_pFrameImage; }  // drawn instead of the border
    CFrame*                 GetFrameImage() const       { return m_pFrameImage; }
    CFrame*                 GetDisabledImage() const    { return m_pDisabledImage; }
    bool                    GetCenterImage() const      { return m_CenterImage != 0; }
    CButtonSkin*            GetSkin() const             { return m_pSkin; }

    void                    SetLooksDisabled(bool looks)    { m_LooksDisabled = looks ? 1 : 0; }
    void                    SetImagePointers(CFrame* image, CFrame* pressed, CFrame* hover, CFrame* disabled,
                                             bool centre);  // stored as they are; nothing resized

    // Pointer states, as the input handlers leave them (pictures of a state).
    void                    SetMouseOver(bool over)         { m_MouseOver = over ? 1 : 0; }
    void                    SetMouseButtonHeld(bool held)   { m_MouseButtonHeld = held ? 1 : 0; }
    void                    SetPressedFlash(bool flash)     { m_PressedFlash = flash ? 1 : 0; }

protected:
    void                    CommonConstructor(CJButton* group);
    void                    TitleAsToolTip();           // when the button has none and a title
    void                    FitToImages(int width, int height);

    CPoint                  m_PressPoint;               // where the left button went down, local and scrolled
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
    int32_t                 m_ToolTipHighlightStart;    // -1: nothing highlighted
    uint32_t                m_ToolTipHighlightLength;
    int32_t                 m_AutoRepeat;
    CCommand*               m_pCommand;                 // owned
    CCommand*               m_pDoubleClickCommand;      // owned
    CCommand*               m_pRightClickCommand;       // owned
    int32_t                 m_ForceTextOverlay;
    int32_t                 m_HitTestImagePixels;
    CButtonSkin*            m_pSkin;                    // owned
};

// A member of a ring that stays checked when pressed again (outside a ring it
// toggles); its hot key does nothing while it is checked.
class CJRadioButton : public CJButton {
public:
                            CJRadioButton(const CJWindow* parent, const char* title, CJButton* group)
                                : CJButton(parent, title, group) {}
                            CJRadioButton(const CJWindow* parent, const CJString& title, CJButton* group)
                                : CJButton(parent, title, group) {}
                            CJRadioButton(const CJWindow* parent, const CJString* title, CJButton* group)
                                : CJButton(parent, title, group) {}

    void                    Pressed() override;
    void                    PlayPressedSound() override;    // "UI/Button Switch.wav"
    bool                    ActivatedByShortcutMessage() override;
    bool                    IsAToggle() const override  { return true; }
};

// A radio button that a second press unchecks, leaving its ring with none checked.
class CJToggleRadioButton : public CJButton {
public:
                            CJToggleRadioButton(const CJWindow* parent, const CJString& title, CJButton* group)
                                : CJButton(parent, title, group) {}

    void                    Pressed() override;
    void                    PlayPressedSound() override;    // "UI/Button Switch.wav"
    bool                    IsAToggle() const override  { return true; }
};

// The switch click of check boxes and radio buttons, offered to the game plug-ins.
void PlayButtonSwitchSound();
