// What the editors install below themselves at start-up: the shell's
// hooks, through which the tinker options read their values once the game has
// named its settings file and quitting saves what the open object editor
// edits, and the maker of the picture windows the menus and the
// tutorial window show (a windowed browsable image).

#include "editors/LevelEditor.h"
#include "editors/ObjectEditor.h"
#include "editors/RoundSetEditor.h"
#include "editors/TinkerOptions.h"
#include "editors/WindowedBrowsableImage.h"
#include "foundation/Platform.h"
#include "shell/EditorHooks.h"
#include "windows/BrowsableImageFactory.h"

namespace {

class CEditorsHooks : public CEditorHooks {
public:
    void LoadSettings() override {
        CTinkerOptionsList::Instance().LoadInitialValuesFromConfigFile();
    }
    void ActivateLevelEditor() override     { CBrickLayoutEditorWindow::Activate(); }
    void DeactivateLevelEditor() override   { CBrickLayoutEditorWindow::Deactivate(); }
    bool IsLevelEditorActive() override     { return ::IsLevelEditorActive(); }
    // The object editor saves its file first; the level editor's polygon
    // tool goes off, saving a reshaped style sheet; the round-set editor
    // saves its set; last the level editor saves its round. Shutdown or not.
    void CloseAllEditors() override {
        if (CObjectEditor* editor = CObjectEditor::m_pGlobalObjectEditor)
            editor->Destroy();
        if (CBrickLayoutEditorWindow* level = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow)
            level->SelectCustomTool(nullptr);
        if (CRoundSetEditorWindow* sets = CRoundSetEditorWindow::GetOpen())
            sets->Destroy();
        CBrickLayoutEditorWindow::Deactivate();
    }
};

CEditorsHooks s_Hooks;

CKickStart s_InstallEditorHooks([] {
    CEditorHooks::Install(&s_Hooks);
    SetBrowsableImageFactory(&CWindowedBrowsableImage::MakeForSequence);
});

} // namespace
