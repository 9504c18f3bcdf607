#include "editors/ObjectEditorHistory.h"

#include "foundation/Platform.h"
#include "objects/ObjectSaveHooks.h"

namespace {

void InstallObjectDeletedHook() { SetObjectDeletedHook(TellObjectEditorSomethingWasDeleted); }

CKickStart InstallObjectDeletedHookAtStartUp(InstallObjectDeletedHook);

} // namespace

// No object editor keeps a history yet; this is where it will forget the object.
void TellObjectEditorSomethingWasDeleted(const CObject*) {}
