#include "editors/LevelEditor.h"

#include "foundation/LevelEditorHook.h"
#include "foundation/Platform.h"
#include "framework/LayeredSprite.h"

bool IsLevelEditorActive() {
    return false;
}

void LevelEditorDrawSpriteUnderlay(CFrameInterface*, CSprite*) {}

void LevelEditorDrawSpriteOverlay(CFrameInterface*, CSprite*) {}

// The layers below ask through their hooks.
static CKickStart s_InstallLevelEditorHook([] {
    SetLevelEditorActiveHook(&IsLevelEditorActive);
    SetLevelEditorSpriteMarkHooks(&LevelEditorDrawSpriteUnderlay, &LevelEditorDrawSpriteOverlay);
});
