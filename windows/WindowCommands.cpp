/*
 * Runs parent notifications and manages the commands and enabled flags of controls.
 */
#include "windows/WindowCommands.h"

void CParentNotifyCommand::Execute() {
    if (m_pTarget)
        m_pTarget->ParentNotify(m_pChild, m_Message);
}

void AutoSetEnabledFromCommand(CJWindow* control, CCommand* command) {
    if (command && command->GetHasCanExecuteFunction())
        control->SetEnabled(command->GetCanExecute());
}

void ReplaceCommand(CCommand** slot, CCommand* command) {
    // Replacing a command with itself returns early; deleting first would leave the slot pointing
    // at freed memory.
    if (*slot == command)
        return;
    delete *slot;
    *slot = command;
}
