/*
 * Implements the function command's calls and the composite command, which owns a list of
 * commands, runs them in order and combines their tests.
 */
#include "framework/Command.h"

void CFunctionCommand::Execute() {
    m_Execute();
}

bool CFunctionCommand::GetCanExecute() {
    // Without a test the action counts as always available.
    return m_CanExecute ? m_CanExecute() : true;
}

CMultipleCommands::CMultipleCommands(CCommand* first) {
    AddCommand(first);
}

CMultipleCommands::~CMultipleCommands() {
    // Deleted from the last added to the first.
    for (uint32_t i = m_Commands.GetCount(); i-- > 0;)
        delete m_Commands[i];
    m_Commands.RemoveAll();
}

void CMultipleCommands::AddCommand(CCommand* command) {
    // A null command would only wait to crash the first Execute.
    if (command)
        m_Commands.Add(command);
}

void CMultipleCommands::Execute() {
    for (uint32_t i = 0; i < m_Commands.GetCount(); ++i)
        m_Commands[i]->Execute();
}

bool CMultipleCommands::GetCanExecute() {
    // Stops at the first false, so later commands' tests are not asked.
    for (uint32_t i = 0; i < m_Commands.GetCount(); ++i)
        if (!m_Commands[i]->GetCanExecute())
            return false;
    return true;
}

bool CMultipleCommands::GetHasCanExecuteFunction() const {
    // Returns true at the first command that has a test.
    for (uint32_t i = 0; i < m_Commands.GetCount(); ++i)
        if (m_Commands[i]->GetHasCanExecuteFunction())
            return true;
    return false;
}
