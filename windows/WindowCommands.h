#pragma once
// The commands that call windows: a member of a window, and a notification
// handed to a window's parent as if the child had sent it. Also what every
// control that holds commands shares: following its command's test in
// AutoSetEnabled, and replacing a command it owns.

#include "framework/Command.h"
#include "windows/JWindow.h"

// Calls a member of a window (not owned); the optional test is another member.
// A derived window's own members are taken as they are.
class CJWindowFunctionCommand : public CObjectFunctionCommand<CJWindow> {
public:
                        CJWindowFunctionCommand(CJWindow* window, CExecute execute, CCanExecute canExecute = nullptr)
                            : CObjectFunctionCommand<CJWindow>(window, execute, canExecute) {}
    template <class W>
                        CJWindowFunctionCommand(W* window, void (W::*execute)(), bool (W::*canExecute)() = nullptr)
                            : CObjectFunctionCommand<CJWindow>(window, static_cast<CExecute>(execute),
                                                               static_cast<CCanExecute>(canExecute)) {}
};

// Calls the target's ParentNotify(child, message): a control's command can
// tell a dialog that a child was chosen without the child doing anything.
class CParentNotifyCommand : public CCommand {
public:
                        CParentNotifyCommand(CJWindow* target, CJWindow* child, CNotifyMessage message)
                            : m_pTarget(target), m_pChild(child), m_Message(message) {}

    void                Execute() override;             // nothing without a target

private:
    CJWindow*           m_pTarget;                      // not owned
    CJWindow*           m_pChild;                       // not owned; may be null
    CNotifyMessage      m_Message;
};

// A control's AutoSetEnabled: a command with a test decides the control's
// enabled flag; without a command or a test the flag is left as it is.
void AutoSetEnabledFromCommand(CJWindow* control, CCommand* command);

// Puts a command into a control's slot, deleting the one it held (unless it
// is the same command).
void ReplaceCommand(CCommand** slot, CCommand* command);
