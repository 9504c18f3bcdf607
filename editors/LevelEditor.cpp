#include "editors/LevelEditor.h"

#include "foundation/Platform.h"
#include "images/FrameOverlayOptions.h"

bool IsLevelEditorActive() {
    return false;
}

// Overlays draw their editing guides while the level editor is open.
static CKickStart s_InstallLevelEditorHook([] { SetLevelEditorActiveHook(&IsLevelEditorActive); });
