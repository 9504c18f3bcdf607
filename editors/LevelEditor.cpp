#include "editors/LevelEditor.h"

#include "foundation/LevelEditorHook.h"
#include "foundation/Platform.h"

bool IsLevelEditorActive() {
    return false;
}

// The layers below ask through their hook.
static CKickStart s_InstallLevelEditorHook([] { SetLevelEditorActiveHook(&IsLevelEditorActive); });
