// What the editors install below themselves at start-up: the shell's
// close-the-editors hook, through which quitting saves what the open object
// editor edits, and the maker of the picture windows the menus and the
// tutorial window show (a windowed browsable image).

#include "editors/ObjectEditor.h"
#include "editors/WindowedBrowsableImage.h"
#include "foundation/Platform.h"
#include "shell/EditorHooks.h"
#include "windows/BrowsableImageFactory.h"

namespace {

class CEditorsHooks : public CEditorHooks {
public:
    void CloseAllEditors() override {
        if (CObjectEditor* editor = CObjectEditor::m_pGlobalObjectEditor)
            editor->Destroy();
    }
};

CEditorsHooks s_Hooks;

CKickStart s_InstallEditorHooks([] {
    CEditorHooks::Install(&s_Hooks);
    SetBrowsableImageFactory(&CWindowedBrowsableImage::MakeForSequence);
});

} // namespace
