#include "editors/SequenceEditor.h"

#include "editors/FontEditor.h"
#include "editors/WindowedBrowsableImage.h"
#include "foundation/Platform.h"
#include "framework/EventPump.h"
#include "framework/Sequence.h"
#include "framework/SequenceBrowserItem.h"
#include "framework/SequenceOfCoordinates.h"
#include "objects/CustomEditorMaker.h"
#include "windows/Button.h"
#include "windows/CheckBox.h"

namespace {

constexpr unsigned short kPlaySign = 0x25BA;           // a right-pointing pointer

void AddSequenceEditor(CObject*, CObjectEditor* editor) {
    editor->AddCustomEditor(new CSequenceEditor);
}

CKickStart s_InstallSequenceEditor([] { SetCustomEditorMaker(CSequence::SGetClassInfo(), &AddSequenceEditor); });

} // namespace

CSequenceEditor::CSequenceEditor()
    : CCustomEditor("Image"), m_pHotSpotBox(nullptr), m_pCoordinatesBox(nullptr), m_pPlayButton(nullptr),
      m_pPauseButton(nullptr), m_pPreviousButton(nullptr), m_pNextButton(nullptr), m_pPreview(nullptr),
      m_pItem(nullptr) {}

void CSequenceEditor::Attatch(CJWindow* pane, CJWindow* below, CObject* object, CObject*) {
    CSequence* sequence = TemplateSafeCast<CSequence>(object);
    AddPreviewLabel(pane, below);

    m_pHotSpotBox = new CJCheckBox(pane, "Show Hot Spot", nullptr);
    pane->AddChild(m_pHotSpotBox, kWinPosRightOfPrevious);
    if (sequence && CSequenceOfCoordinates::GetSequenceOfCoordinates(sequence)) {
        m_pCoordinatesBox = new CJCheckBox(pane, "Show Coordinates", nullptr);
        pane->AddChild(m_pCoordinatesBox, kWinPosRightOfPrevious);
    }

    CJString play;
    play += kPlaySign;
    m_pPlayButton = new CJRadioButton(pane, play, nullptr);
    m_pPlayButton->SetToolTip("Play", CJWindow::kToolTipToDisplayWindow);
    pane->AddChild(m_pPlayButton, kWinPosBelow, m_pHotSpotBox);
    m_pPauseButton = new CJRadioButton(pane, "||", m_pPlayButton);
    m_pPauseButton->SetToolTip("Pause", CJWindow::kToolTipToDisplayWindow);
    pane->AddChild(m_pPauseButton, kWinPosRightOfPrevious);
    m_pPlayButton->SetValue(1);
    m_pPreviousButton = new CJButton(pane, "|<", nullptr);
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
    pane->AddChild(m_pPreview, kWinPosBelow, m_pPlayButton);
}

bool CSequenceEditor::ParentNotify(CJWindow* child, CNotifyMessage message) {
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
        m_pItem->Pause();
        m_pPauseButton->SetValue(1);
        if (child == m_pPreviousButton)
            m_pItem->PreviousFrame();
        else
            m_pItem->NextFrame();
    } else {
        return false;
    }
    return true;
}
