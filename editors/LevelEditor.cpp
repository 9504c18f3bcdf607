#include "editors/LevelEditor.h"

#include "backgrounds/BackgroundDefinition.h"
#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickLayout.h"
#include "editors/ObjectEditor.h"
#include "foundation/LevelEditorHook.h"
#include "foundation/Platform.h"
#include "framework/LayeredSprite.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "windows/ScreenWindow.h"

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

// Closes the open object editor and opens a new one on the object in front of
// the same parent (the screen window when none was open).
void ReopenObjectEditor(CObject* object, CObject* fileObject) {
    CJWindow* parent = CScreenWindow::Active();
    if (CObjectEditor* open = CObjectEditor::m_pGlobalObjectEditor) {
        if (open->GetParent())
            parent = open->GetParent();
        open->Destroy();
    }
    if (!parent || !object)
        return;
    CObjectEditor* editor = new CObjectEditor(parent, object, fileObject, true);
    parent->AddChildAsFirst(editor);
}

} // namespace

void ObjectEditorSaysToSelectObect(CObject* object, CObject* fileObject) { ReopenObjectEditor(object, fileObject); }

void ObjectEditorSaysToRefreshObjectEditorDialog(CObject* object, CObject* fileObject) {
    ReopenObjectEditor(object, fileObject);
}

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
