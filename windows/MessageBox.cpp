#include "windows/MessageBox.h"

#include "drawing/Font.h"
#include "framework/Command.h"
#include "foundation/LocalizedText.h"
#include "windows/Button.h"
#include "windows/Static.h"
#include "windows/WindowCommands.h"

namespace {

CTranslatedJString OKButtonLabel("OK", "the button of a message box");

enum : unsigned int { kReturnKey = 13, kEscapeKey = 27 };

// A wrap may break a line before the blank between two words: the blanks
// that would open a line go. A text that indents a line of its own keeps
// every blank.
CJString WithoutBlanksOpeningWrappedLines(const CJString& wrapped, const CJString& original) {
    if (original.FindString("\n ") >= 0)
        return wrapped;
    CJString out;
    bool lineStart = false;
    for (uint32_t i = 0; i < wrapped.GetLen(); ++i) {
        const unsigned short c = wrapped[i];
        if (lineStart && c == ' ')
            continue;
        lineStart = c == '\n';
        out += c;
    }
    return out;
}

} // namespace

CJMessageBox::CJMessageBox(const CJWindow* parent, const CJString* title, const CJString* text, CJWindow* openIn,
                           const CJString* buttonLabel, CCommand* command, bool closeAfterCommand)
    : CJFrameWindow(parent, title) {
    BuildBox(text, openIn, buttonLabel, command, closeAfterCommand);
}

CJMessageBox::CJMessageBox(const char* title, const char* text, CJWindow* parent)
    : CJFrameWindow(parent, CJString(title ? title : "")) {
    const CJString message(text ? text : "");
    BuildBox(&message, parent, nullptr, nullptr, false);
}

void CJMessageBox::BuildBox(const CJString* text, CJWindow* openIn, const CJString* buttonLabel, CCommand* command,
                            bool closeAfterCommand) {
    m_pFirstButton = nullptr;
    m_SameWidthButtons = 1;
    m_pText = nullptr;
    SetModalFlag(true);

    CJString shown(text ? *text : CJString());
    if (GetFont() && GetFont()->GetWidth(shown) > kWrapWidth)
        shown = WithoutBlanksOpeningWrappedLines(GetFont()->InsertNewLineCharsToWrapToBuffer(shown, kWrapWidth),
                                                 shown);
    m_pText = new CJStatic(this, shown);
    AddChild(m_pText, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);

    m_pFirstButton = new CJButton(this, buttonLabel ? *buttonLabel : CJString(OKButtonLabel), nullptr);
    if (command)
        m_pFirstButton->SetCommand(closeAfterCommand ? ThenMarkForClose(command) : command);
    AddChild(m_pFirstButton, kWinPosBelowPreviousCentered, nullptr, kNoCoordinate, kNoCoordinate, 0);
    m_pFirstButton->SetHotKey(int(kReturnKey));

    if (openIn) {
        openIn->AddChild(this, kWinPosCentered, nullptr, kNoCoordinate, kNoCoordinate, 0);
        openIn->ActivateChild(this);
    }
}

CCommand* CJMessageBox::ThenMarkForClose(CCommand* command) {
    CMultipleCommands* both = new CMultipleCommands(command);
    both->AddCommand(new CJWindowFunctionCommand(this, &CJWindow::MarkForClose));
    return both;
}

bool CJMessageBox::KeyDown(unsigned int key) {
    if (CJWindow::KeyDown(key) || CJWindow::ShortcutKeyDown(key))
        return true;
    if (key != kReturnKey && key != kEscapeKey)
        return false;
    if (m_pFirstButton)
        m_pFirstButton->ActivatedByShortcutMessage();  // may close the box: nothing of it is touched after
    return true;
}

bool CJMessageBox::ParentNotify(CJWindow* child, CNotifyMessage message) {
    if (message == kNotifyActivated) {
        Close();
        return true;
    }
    return CJFrameWindow::ParentNotify(child, message);
}

CJButton* CJMessageBox::AddButton(const CJString* label, CCommand* command) {
    CJButton* button = new CJButton(this, label ? *label : CJString(), nullptr);
    if (command)
        button->SetCommand(ThenMarkForClose(command));
    AddButton(button);
    return button;
}

void CJMessageBox::AddButton(CJWindow* button) {
    AddChild(button, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);
    // The row is laid out in sibling order from the first button on. Opening
    // the box brings its first button to the front, which leaves the text
    // between the buttons in the ring: the text goes behind them all.
    if (m_pText && m_pText->GetParent() == this)
        DeactivateChild(m_pText);
    if (m_pFirstButton)
        ArrangeDialogButtons(m_pFirstButton, button, 0, true, m_SameWidthButtons != 0, -999);
}
