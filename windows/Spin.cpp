/*
 * Builds a number entry from an edit with two arrow buttons stacked to its right. Arrows, keys 6
 * and 10, the wheel and a right-button drag all go through Adjust. Adjust adds a step to the
 * edit's value, clamps it when a range is set, writes it back and calls ValueChanged, which runs
 * the optional command and notifies the parent. Titles and values are read from the edit, and the
 * focus always stays in it.
 */
#include "windows/Spin.h"

#include <initializer_list>

#include "drawing/Font.h"
#include "framework/Command.h"
#include "windows/Button.h"
#include "windows/Edit.h"

namespace {

enum : unsigned int { kUpKey = 6, kDownKey = 10 };

// Unicode code points used as the arrows' one-character titles.
const unsigned short kArrowUp = 0x25B2;
const unsigned short kArrowDown = 0x25BC;

} // namespace

CJSpin::CJSpin(const CJWindow* parent) : CJWindow(parent) {
    CommonConstructor("19999");
}

CJSpin::CJSpin(const CJWindow* parent, const char* title, const char* widthText) : CJWindow(parent) {
    CommonConstructor(widthText);
    SetTitle(CJString(title));
}

CJSpin::CJSpin(const CJWindow* parent, const CJString& title, const char* widthText) : CJWindow(parent) {
    CommonConstructor(widthText);
    SetTitle(title);
}

// The spin owns the value-changed command.
CJSpin::~CJSpin() {
    delete m_pValueChangedCommand;
    m_pValueChangedCommand = nullptr;
}

void CJSpin::CommonConstructor(const char* widthText) {
    // The pointers are cleared first because SetTitle and the getters test m_pEdit. The edit
    // exists before the constructors call SetTitle, so a title lands in the edit.
    m_pEdit = nullptr;
    m_pUpButton = nullptr;
    m_pDownButton = nullptr;
    m_MinValue = 0.0f;
    m_MaxValue = 0.0f;
    m_Step = 1.0f;
    m_pValueChangedCommand = nullptr;
    m_ToolTipOption = kToolTipFloating;
    SetTargetable(true);
    SetAlwaysFramed(true);
    SetSpacing(0);

    // The spin hugs its parts: no margin round them.
    const unsigned int flags = kPlacePixels | kPlaceGrowNoMargin;
    CJEdit* const edit = new CJEdit(this);
    edit->SetTargetable(false);
    edit->SetAlwaysFramed(false);
    edit->SetNumbersOnly(true);
    if (CFont* font = GetFont())
        edit->SetWidth(int(font->GetWidth(widthText ? widthText : "19999")) + 4);
    AddChild(edit, kWinPosKeep, nullptr, 0, 0, flags);
    m_pEdit = edit;

    // The arrows: held, they press again and again; the edit keeps the focus.
    const int h = GetHeight();
    for (CJButton** arrow : {&m_pUpButton, &m_pDownButton}) {
        CJButton* const button = new CJButton(this, CJString(arrow == &m_pUpButton ? kArrowUp : kArrowDown, 1),
                                              nullptr);
        button->SetTargetable(false);
        button->SetAlwaysFramed(false);
        button->SetSize(h * 3 / 4, (h + 2) / 2);
        button->SetAutoRepeat(true);
        // Up goes right of the edit and down below up.
        AddChild(button, arrow == &m_pUpButton ? kWinPosRightOfPrevious : kWinPosBelowPrevious, nullptr, 0, 0,
                 flags);
        *arrow = button;
    }

    // A range of 0 to 0 means no clamping in Adjust.
    SetRange(0.0f, 0.0f);
    m_pEdit->SetRange(0.0f, 0.0f);
    ActivateChild(m_pEdit);
}

// ---- The value --------------------------------------------------------------------------------------

// The edit keeps no range of its own: a typed number stands as typed.
void CJSpin::SetRange(float minValue, float maxValue) {
    m_MinValue = minValue;
    m_MaxValue = maxValue;
}

// Takes ownership and deletes the previous command; passing the current one again deletes nothing.
void CJSpin::SetValueChangedCommand(CCommand* command) {
    if (command == m_pValueChangedCommand)
        return;
    delete m_pValueChangedCommand;
    m_pValueChangedCommand = command;
}

void CJSpin::Increment() { Adjust(m_Step); }

void CJSpin::Decrement() { Adjust(-m_Step); }

void CJSpin::Adjust(float delta) {
    float value = m_pEdit->GetFloatValue() + delta;
    // Clamping is skipped only when both bounds are zero, and each clamp plays the error sound.
    // For example, a range of 0 to 10 with 9.5 + 1 gives 10.5, which sounds and becomes 10.
    if (m_MinValue != 0.0f || m_MaxValue != 0.0f) {
        if (value < m_MinValue) {
            CJEdit::PlayErrorSound();
            value = m_MinValue;
        }
        if (value > m_MaxValue) {
            CJEdit::PlayErrorSound();
            value = m_MaxValue;
        }
    }
    m_pEdit->SetFloatValue(value);
    ValueChanged();
}

void CJSpin::ValueChanged() {
    // The command runs before the parent hears of the change.
    if (m_pValueChangedCommand)
        m_pValueChangedCommand->Execute();
    NotifyParent(kNotifyValueChanged);
}

// ---- Titles -----------------------------------------------------------------------------------------

void CJSpin::SetTitle(const CJString& title) {
    // Without an edit, the window's own title is used.
    if (m_pEdit)
        m_pEdit->SetTitle(title);
    else
        CJWindow::SetTitle(title);
}

const char* CJSpin::GetTitleASCII() const {
    return m_pEdit ? m_pEdit->GetTitleASCII() : CJWindow::GetTitleASCII();
}

const CJString& CJSpin::GetTitleJ() const {
    return m_pEdit ? m_pEdit->GetTitleJ() : CJWindow::GetTitleJ();
}

int32_t CJSpin::GetIntValue() const {
    return m_pEdit ? m_pEdit->GetIntValue() : CJWindow::GetIntValue();
}

float CJSpin::GetFloatValue() const {
    return m_pEdit ? m_pEdit->GetFloatValue() : CJWindow::GetFloatValue();
}

// ---- Input ------------------------------------------------------------------------------------------

bool CJSpin::ParentNotify(CJWindow* child, CNotifyMessage message) {
    // Edit messages are consumed here: a value change runs ValueChanged without clamping, and
    // other messages go on to the parent as if from the spin.
    if (child && child == m_pEdit) {
        if (message == kNotifyValueChanged)
            ValueChanged();                             // typed: kept as typed
        else
            NotifyParent(message);
        return true;
    }
    // Any message from an arrow moves the value, so each auto-repeat press counts as one step.
    if (child && child == m_pUpButton) {
        Increment();
        return true;
    }
    if (child && child == m_pDownButton) {
        Decrement();
        return true;
    }
    return CJWindow::ParentNotify(child, message);
}

// The argument is ignored; the edit is always the one activated.
void CJSpin::ActivateChild(CJWindow*) {
    // Clicking an arrow leaves the caret in the number.
    if (m_pEdit)
        CJWindow::ActivateChild(m_pEdit);
}

// Keys 6 and 10 press the arrows as their shortcuts would.
bool CJSpin::KeyDown(unsigned int key) {
    if (key == kUpKey) {
        m_pUpButton->ActivatedByShortcutMessage();
        return true;
    }
    if (key == kDownKey) {
        m_pDownButton->ActivatedByShortcutMessage();
        return true;
    }
    return CJWindow::KeyDown(key);
}

// A delta of 0 or below counts as down.
bool CJSpin::MouseWheelMoved(int delta, CPoint*) {
    if (delta >= 1)
        m_pUpButton->ActivatedByShortcutMessage();
    else
        m_pDownButton->ActivatedByShortcutMessage();
    return true;
}

bool CJSpin::MouseUp(CMouseButtonNumber button, CPoint* position) {
    return CJWindow::MouseUp(button, position);
}

bool CJSpin::MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons, CSequence** cursor) {
    // The base gets the drag first, and only a right-button drag adjusts.
    if (CJWindow::MouseDragged(position, delta, buttons, cursor))
        return true;
    if (!(buttons & (1u << kMouseButtonRight)))
        return false;
    if (cursor)
        *cursor = GetStandardCursor(kCursorMovingY);
    if (delta && delta->y != 0)
        Adjust(-float(delta->y) * m_Step);              // up adds
    return true;
}

// ---- Tool tip ---------------------------------------------------------------------------------------

void CJSpin::SetToolTip(const CJString& text, CToolTipOption option) {
    m_ToolTip = text;
    m_ToolTipOption = option;
}

bool CJSpin::UpdateToolTip(const CPoint* position) {
    // An empty stored tip leaves the tip to the base; otherwise the stored text shows with its
    // stored option.
    if (m_ToolTip.IsEmpty())
        return CJWindow::UpdateToolTip(position);
    SetScreenToolTip(m_ToolTipOption, m_ToolTip, -1, -1);
    return true;
}
