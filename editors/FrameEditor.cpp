/*
 * Registers the frame's page maker at start-up. Attatch takes the frame from the object or else
 * from the edited object, adds the "Preview:" label, and places a browsable-image window showing
 * that frame beside it.
 */
#include "editors/FrameEditor.h"

#include "editors/FontEditor.h"
#include "editors/WindowedBrowsableImage.h"
#include "foundation/Platform.h"
#include "framework/FrameBrowserItem.h"
#include "images/Frame.h"
#include "objects/CustomEditorMaker.h"

namespace {

void AddFrameEditor(CObject*, CObjectEditor* editor) {
    editor->AddCustomEditor(new CFrameEditor);
}

CKickStart s_InstallFrameEditor([] { SetCustomEditorMaker(CFrame::SGetClassInfo(), &AddFrameEditor); });

} // namespace

CFrameEditor::CFrameEditor() : CCustomEditor(nullptr), m_pEditedFrame(nullptr), m_pImageWindow(nullptr) {}

void CFrameEditor::Attatch(CJWindow* pane, CJWindow* previous, CObject* object, CObject* edited) {
    m_pEditedFrame = TemplateSafeCast<CFrame>(object);
    if (!m_pEditedFrame)
        m_pEditedFrame = TemplateSafeCast<CFrame>(edited);
    AddPreviewLabel(pane, previous);
    m_pImageWindow = new CWindowedBrowsableImage(pane);
    // The window draws the frame through a frame browser item, the same path the image browser
    // takes.
    m_pImageWindow->SetItem(new CFrameBrowserItem(m_pEditedFrame));
    pane->AddChild(m_pImageWindow, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
}
