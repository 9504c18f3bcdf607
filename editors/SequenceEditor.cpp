/*
 * Adds a sequence page to the object editor, plus a menu command that exports the sequence. The
 * kick-start registers AddSequenceEditor as the maker for the sequence class. That maker adds the
 * page and, when the object is a sequence and the editor has a menu bar, a "File" menu whose one
 * command exports the sequence and reports the outcome in a message box. Attatch builds the pane's
 * controls and the preview item, and ParentNotify routes activations of those controls to the
 * item; before Attatch the item is null and nothing is handled.
 */
#include "editors/SequenceEditor.h"

#include <unistd.h>

#include "editors/FontEditor.h"
#include "editors/WindowedBrowsableImage.h"
#include "foundation/LocalizedText.h"
#include "foundation/PathUtils.h"
#include "foundation/Platform.h"
#include "framework/Command.h"
#include "framework/EventPump.h"
#include "framework/Sequence.h"
#include "framework/SequenceBrowserItem.h"
#include "framework/SequenceOfCoordinates.h"
#include "objects/CustomEditorMaker.h"
#include "windows/Button.h"
#include "windows/CheckBox.h"
#include "windows/Menu.h"

namespace {

constexpr unsigned short kPlaySign = 0x25BA;           // a right-pointing pointer

CTranslatedJString AVICaption("Save As AVI", "the caption of the sequence export's message boxes");
CTranslatedJString AVIWrittenMessage("The pictures and the movie were saved in the folder");
CTranslatedJString AVINoFramesMessage("Nothing was saved: the sequence has no pictures.");
CTranslatedJString AVINoSourceMessage("Nothing was saved: the sequence was not read from a folder of images, so "
                                      "there is no folder to name the movie after.");
CTranslatedJString AVINotWrittenMessage("Nothing was saved: this folder could not be written");

// The menu item's action: the export of the sequence shown, and a message
// box in the editor that says where it went or why nothing did.
class CSaveSequenceAsAVICommand : public CCommand {
public:
                CSaveSequenceAsAVICommand(CObjectEditor* editor, CSequence* sequence)
                    : m_pEditor(editor), m_pSequence(sequence) {}

    void        Execute() override {
                    CJString folder;
                    // folder receives the name of the export's folder. Both the written and the
                    // not-written messages follow it with the full path.
                    const CSequence::CAVIExport result = m_pSequence->SaveToAVI(&folder);
                    CJString text;
                    switch (result) {
                    case CSequence::kAVIWritten:
                    case CSequence::kAVINotWritten:
                        // For example, folder "Clip" with working folder "/work" gives the
                        // message, ":\n" and "/work/Clip".
                        text = result == CSequence::kAVIWritten ? AVIWrittenMessage : AVINotWrittenMessage;
                        text += ":\n";
                        text += WorkingFolderPath(folder);
                        break;
                    // The two remaining outcomes name no folder, since nothing was made.
                    case CSequence::kAVINoFrames:
                        text = AVINoFramesMessage;
                        break;
                    case CSequence::kAVINoSourceFolder:
                        text = AVINoSourceMessage;
                        break;
                    }
                    m_pEditor->MessageBox(AVICaption, text);
                }

private:
    // The export's folder is named from the working folder.
    static CJString WorkingFolderPath(const CJString& folder) {
        char working[kMaxPathLength];
        CJString path;
        // If getcwd fails, for example because the working folder is longer than kMaxPathLength,
        // the path is just the folder name.
        if (getcwd(working, sizeof(working))) {
            path = working;
            path += "/";
        }
        path += folder;
        return path;
    }

    CObjectEditor* m_pEditor;                           // owns the menu that owns this
    CSequence*  m_pSequence;                            // the edited one
};

// The page, and a "File" menu after the editor's own whose one item exports
// the sequence as a movie.
void AddSequenceEditor(CObject* object, CObjectEditor* editor) {
    editor->AddCustomEditor(new CSequenceEditor);
    CSequence* sequence = TemplateSafeCast<CSequence>(object);
    CJMenuBar* bar = editor->GetMenuBar();
    // Without a sequence or a menu bar only the page is added, and no menu is added.
    if (!sequence || !bar)
        return;
    CJTextMenuItem* file = new CJTextMenuItem(bar, "File", nullptr, 0);
    CJPullDownMenu* pullDown = new CJPullDownMenu(editor);
    // The command keeps the editor and the sequence so that it can export and then report in that
    // editor.
    pullDown->AddItem(new CJTextMenuItem(pullDown, "Save As AVI", new CSaveSequenceAsAVICommand(editor, sequence), 0));
    file->SetSubMenu(pullDown, false);
    bar->AddItem(file);
}

// When the kick-start runs, the lambda makes AddSequenceEditor the editor maker for the sequence
// class, so an object editor on a sequence gets this page and menu.
CKickStart s_InstallSequenceEditor([] { SetCustomEditorMaker(CSequence::SGetClassInfo(), &AddSequenceEditor); });

} // namespace

// Every control stays null until Attatch; ParentNotify checks the item and the coordinates box
// before using them.
CSequenceEditor::CSequenceEditor()
    : CCustomEditor("Image"), m_pHotSpotBox(nullptr), m_pCoordinatesBox(nullptr), m_pPlayButton(nullptr),
      m_pPauseButton(nullptr), m_pPreviousButton(nullptr), m_pNextButton(nullptr), m_pPreview(nullptr),
      m_pItem(nullptr) {}

void CSequenceEditor::Attatch(CJWindow* pane, CJWindow* below, CObject* object, CObject*) {
    CSequence* sequence = TemplateSafeCast<CSequence>(object);
    AddPreviewLabel(pane, below);

    m_pHotSpotBox = new CJCheckBox(pane, "Show Hot Spot", nullptr);
    pane->AddChild(m_pHotSpotBox, kWinPosRightOfPrevious);
    // The coordinates box is made only for a sequence that carries a sequence of coordinates;
    // otherwise it stays null.
    if (sequence && CSequenceOfCoordinates::GetSequenceOfCoordinates(sequence)) {
        m_pCoordinatesBox = new CJCheckBox(pane, "Show Coordinates", nullptr);
        pane->AddChild(m_pCoordinatesBox, kWinPosRightOfPrevious);
    }

    CJString play;
    play += kPlaySign;
    m_pPlayButton = new CJRadioButton(pane, play, nullptr);
    m_pPlayButton->SetToolTip("Play", CJWindow::kToolTipToDisplayWindow);
    // Play starts a new row below the hot-spot box, and the later controls line up to its right.
    pane->AddChild(m_pPlayButton, kWinPosBelow, m_pHotSpotBox);
    m_pPauseButton = new CJRadioButton(pane, "||", m_pPlayButton);
    m_pPauseButton->SetToolTip("Pause", CJWindow::kToolTipToDisplayWindow);
    pane->AddChild(m_pPauseButton, kWinPosRightOfPrevious);
    // The radios start on play.
    m_pPlayButton->SetValue(1);
    m_pPreviousButton = new CJButton(pane, "|<", nullptr);
    // The Left and Right keys step backward and forward.
    m_pPreviousButton->SetHotKey(kKeyLeft);
    m_pPreviousButton->SetToolTip("Previous", CJWindow::kToolTipToDisplayWindow);
    pane->AddChild(m_pPreviousButton, kWinPosRightOfPrevious);
    m_pNextButton = new CJButton(pane, ">|", nullptr);
    m_pNextButton->SetHotKey(kKeyRight);
    m_pNextButton->SetToolTip("Next", CJWindow::kToolTipToDisplayWindow);
    pane->AddChild(m_pNextButton, kWinPosRightOfPrevious);

    m_pPreview = new CWindowedBrowsableImage(pane);
    m_pItem = new CSequenceBrowserItem(sequence);
    m_pPreview->SetItem(m_pItem);
    // The preview goes below the play row.
    pane->AddChild(m_pPreview, kWinPosBelow, m_pPlayButton);
}

bool CSequenceEditor::ParentNotify(CJWindow* child, CNotifyMessage message) {
    // Only activations are handled.
    if (message != kNotifyActivated || !child || !m_pItem)
        return false;
    if (child == m_pHotSpotBox) {
        m_pItem->SetShowHotSpot(m_pHotSpotBox->GetValue() != 0);
    } else if (m_pCoordinatesBox && child == m_pCoordinatesBox) {
        m_pItem->SetShowCoordinates(m_pCoordinatesBox->GetValue() != 0);
    } else if (child == m_pPlayButton) {
        m_pItem->Play();
    } else if (child == m_pPauseButton) {
        m_pItem->Pause();
    } else if (child == m_pPreviousButton || child == m_pNextButton) {
        // Stepping first pauses the item and moves the radios to pause, so the controls show the
        // stopped state.
        m_pItem->Pause();
        m_pPauseButton->SetValue(1);
        if (child == m_pPreviousButton)
            m_pItem->PreviousFrame();
        else
            m_pItem->NextFrame();
    } else {
        // A child not made here is reported as not handled.
        return false;
    }
    return true;
}
