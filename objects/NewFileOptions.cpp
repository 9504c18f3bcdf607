/*
 * Connects the new-file options to the hooks the editors install, held in one static pointer:
 * dialogs are made and the save command run and deleted only through it, and with no hooks
 * installed these calls return null or do nothing.
 */
#include "objects/NewFileOptions.h"

#include "foundation/Assert.h"

CNewFileDialogHooks* CNewFileDialogHooks::s_pHooks = nullptr;

void CNewFileDialogHooks::Install(CNewFileDialogHooks* hooks) { s_pHooks = hooks; }

// Passing null hands the current command to the hooks for deletion.
CNewFileOptions::~CNewFileOptions() { SetSaveCommand(nullptr); }

CJWindow* CNewFileOptions::CreateNewFileDialog(CJWindow* parent) {
    CNewFileDialogHooks* hooks = CNewFileDialogHooks::Get();
    return hooks ? hooks->MakeDialog(*this, parent) : nullptr;
}

// Only the editors hand out commands, and they installed the hooks before.
void CNewFileOptions::SetSaveCommand(CCommand* command) {
    // Setting the same command again must not delete the one still held.
    if (command == m_pSaveCommand)
        return;
    CCommand* previous = m_pSaveCommand;
    m_pSaveCommand = command;
    if (previous) {
        CNewFileDialogHooks* hooks = CNewFileDialogHooks::Get();
        BRIX_ASSERT(hooks);
        if (hooks)
            hooks->DeleteCommand(previous);
    }
}

void CNewFileOptions::RunSaveCommand() {
    CNewFileDialogHooks* hooks = CNewFileDialogHooks::Get();
    if (m_pSaveCommand && hooks)
        hooks->RunCommand(m_pSaveCommand);
}

// Object lists get the dialog that also offers the class choice.
CJWindow* CNewFileOptionsCObject::CreateNewFileDialog(CJWindow* parent) {
    CNewFileDialogHooks* hooks = CNewFileDialogHooks::Get();
    return hooks ? hooks->MakeObjectDialog(*this, parent) : nullptr;
}
