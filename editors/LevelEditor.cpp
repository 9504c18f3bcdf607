#include "editors/LevelEditor.h"

#include "backgrounds/BackgroundDefinition.h"
#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickLayout.h"
#include "foundation/LevelEditorHook.h"
#include "foundation/Platform.h"
#include "framework/LayeredSprite.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"

bool IsLevelEditorActive() {
    return false;
}

void LevelEditorDrawSpriteUnderlay(CFrameInterface*, CSprite*) {}

void LevelEditorDrawSpriteOverlay(CFrameInterface*, CSprite*) {}

void EditorDrawBackgroundSprites(CFrameInterface* frame, uint32_t layer) {
    CPlayfield* playfield = CPlayfield::Instance();
    const CBrickLayout* round = playfield ? playfield->GetBrickLayout() : nullptr;
    if (!round)
        return;
    if (const CBackgroundDefinition* theme = CBackgroundDefinitionList::Instance().GetObject(round->GetBackgroundType()))
        theme->EditorDraw(frame, layer);
}

void LevelEditorDrawUnderlay(CFrameInterface*) {}

void LevelEditorDrawOverlay(CFrameInterface*) {}

namespace {

// What the playfield draws of the editor while its window exists.
class CLevelEditorPlayfieldServices : public CPlayfieldEditorServices {
public:
    bool HasLevelEditorWindow() override                            { return IsLevelEditorActive(); }
    void EditorDrawBackgroundSprites(CFrameInterface* frame, uint32_t layer) override {
        ::EditorDrawBackgroundSprites(frame, layer);
    }
    void LevelEditorDrawUnderlay(CFrameInterface* frame) override   { ::LevelEditorDrawUnderlay(frame); }
    void LevelEditorDrawOverlay(CFrameInterface* frame) override    { ::LevelEditorDrawOverlay(frame); }
};

CLevelEditorPlayfieldServices s_PlayfieldServices;

// The layers below ask through their hooks.
CKickStart s_InstallLevelEditorHook([] {
    SetLevelEditorActiveHook(&IsLevelEditorActive);
    SetLevelEditorSpriteMarkHooks(&LevelEditorDrawSpriteUnderlay, &LevelEditorDrawSpriteOverlay);
    CPlayfieldEditorServices::Install(&s_PlayfieldServices);
});

} // namespace
