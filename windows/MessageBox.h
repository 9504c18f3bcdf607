#pragma once
// The modal message box: a text (wrapped past 500 pixels) over a row of
// buttons. Every error, confirmation and notice of the program is one. Its
// first button has Return as its hot key, and Return and Escape press it
// whatever else the box holds. A button without a command closes the box at
// once; a button with a command runs it and, when asked to, closes the box
// at its next update. Nothing waits for the box: the caller goes on and hears
// of the choice only through the commands.

#include <cstdint>

#include "windows/FrameWindow.h"

class CCommand;
class CJStatic;

class CJMessageBox : public CJFrameWindow {
public:
    enum : uint32_t { kWrapWidth = 500 };              // pixels; a wider text is wrapped

    // openIn: adds the box centred there and activates it (null: the caller
    // opens it); buttonLabel null: "OK"; command null: the button only closes
    // the box; closeAfterCommand: the box closes at its next update after the command.
                            CJMessageBox(const CJWindow* parent, const CJString* title, const CJString* text,
                                         CJWindow* openIn, const CJString* buttonLabel, CCommand* command,
                                         bool closeAfterCommand);
    // The same with 8-bit texts; the parent is also where the box opens.
                            CJMessageBox(const char* title, const char* text, CJWindow* parent);

    bool                    KeyDown(unsigned int key) override;
    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    // A further button; with a command the box always closes after it. The row
    // from the first button on is laid out again along the bottom.
    CJButton*               AddButton(const CJString* label, CCommand* command);
    void                    AddButton(CJWindow* button);

    CJButton*               GetFirstButton() const      { return m_pFirstButton; }
    CJStatic*               GetTextWindow() const       { return m_pText; }
    void                    SetSameWidthButtons(bool same)  { m_SameWidthButtons = same ? 1 : 0; }

private:
    void                    BuildBox(const CJString* text, CJWindow* openIn, const CJString* buttonLabel,
                                     CCommand* command, bool closeAfterCommand);
    CCommand*               ThenMarkForClose(CCommand* command);    // the command, then the box marked

    CJButton*               m_pFirstButton;             // a child
    uint32_t                m_SameWidthButtons;
    CJStatic*               m_pText;                    // a child
};
