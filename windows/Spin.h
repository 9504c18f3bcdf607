#pragma once
// The spin control: a numbers-only edit with an up and a down arrow beside it,
// the numeric field of the property editors and option windows. The arrows
// (held, they repeat), the Up and Down keys, the mouse wheel and a vertical
// drag with the right button change the number by a step, clamped to the
// range with the error sound; the range 0 ... 0 is unlimited and a number
// typed into the edit is kept as typed. Every change runs the optional
// command and tells the parent (kNotifyValueChanged).
//
// The value is the edit's text: the title operations and the value getters
// act on the edit.

#include "foundation/JString.h"
#include "windows/JWindow.h"

class CCommand;
class CJButton;
class CJEdit;

class CJSpin : public CJWindow {
public:
    explicit                CJSpin(const CJWindow* parent);    // as wide as "19999"
                            CJSpin(const CJWindow* parent, const char* title, const char* widthText);
                            CJSpin(const CJWindow* parent, const CJString& title, const char* widthText);
                            ~CJSpin() override;         // the command with it

    bool                    MouseUp(CMouseButtonNumber button, CPoint* position) override;
    bool                    MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons,
                                         CSequence** cursor) override;  // right button: up adds
    bool                    MouseWheelMoved(int delta, CPoint* position) override;
    bool                    KeyDown(unsigned int key) override;            // Up and Down press the arrows
    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;
    void                    ActivateChild(CJWindow* child) override;       // always the edit
    void                    SetTitle(const CJString& title) override;      // the edit's
    const char*             GetTitleASCII() const override;
    const CJString&         GetTitleJ() const override;
    int32_t                 GetIntValue() const override;
    float                   GetFloatValue() const override;
    bool                    UpdateToolTip(const CPoint* position) override;

    void                    SetToolTip(const CJString& text, CToolTipOption option);
    void                    SetValueChangedCommand(CCommand* command);    // owned; the old one deleted
    void                    SetRange(float minValue, float maxValue);     // 0 and 0: unlimited
    void                    SetStep(float step)                 { m_Step = step; }

    void                    Increment();                // one step up
    void                    Decrement();
    void                    Adjust(float delta);        // clamped, then ValueChanged
    void                    ValueChanged();             // the command, then the parent told

    CJEdit*                 GetEdit() const                     { return m_pEdit; }
    CJButton*               GetUpButton() const                 { return m_pUpButton; }
    CJButton*               GetDownButton() const               { return m_pDownButton; }
    float                   GetMinValue() const                 { return m_MinValue; }
    float                   GetMaxValue() const                 { return m_MaxValue; }
    float                   GetStep() const                     { return m_Step; }
    const CJString&         GetToolTip() const                  { return m_ToolTip; }

protected:
    void                    CommonConstructor(const char* widthText);

    CJEdit*                 m_pEdit;                    // a child
    CJButton*               m_pUpButton;                // a child
    CJButton*               m_pDownButton;              // a child
    float                   m_MinValue;                 // both 0: unlimited
    float                   m_MaxValue;
    float                   m_Step;
    CCommand*               m_pValueChangedCommand;     // owned
    CJString                m_ToolTip;
    CToolTipOption          m_ToolTipOption;
};
