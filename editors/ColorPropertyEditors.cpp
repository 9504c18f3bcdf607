#include "editors/ColorPropertyEditors.h"

#include "editors/LevelEditor.h"
#include "editors/ObjectEditor.h"
#include "foundation/Platform.h"
#include "foundation/VirtualArray.h"
#include "objects/BitVectorProperty.h"
#include "windows/Button.h"
#include "windows/CheckBox.h"

CBitVectorPropertyEditor::CBitVectorPropertyEditor(const CBitVectorProperty* property, const CProperty* parent,
                                                   CObjectEditor* editor, CInstanceData* data)
    : CPropertyEditor(property, parent, editor, data),
      m_pBitsProperty(property),
      m_NumFlags(0),
      m_ppBoxes(nullptr),
      m_ppEditButtons(nullptr) {}

CBitVectorPropertyEditor::~CBitVectorPropertyEditor() {
    delete[] m_ppBoxes;
    delete[] m_ppEditButtons;
}

void CBitVectorPropertyEditor::AddControls(bool enabled) {
    CJWindow* pane = GetWindow();
    CVirtualArray* names = m_pBitsProperty->GetList();
    m_NumFlags = names ? names->GetNumItems() : 0;
    if (!m_NumFlags)
        return;
    const bool editButtons = names->ContainsCObjects() && m_pBitsProperty->GetEditable() == CProperty::kEditable;
    m_ppBoxes = new CJCheckBox*[m_NumFlags];
    m_ppEditButtons = editButtons ? new CJButton*[m_NumFlags] : nullptr;
    for (unsigned int i = 0; i < m_NumFlags; ++i) {
        CJCheckBox* box = new CJCheckBox(pane, names->GetJString(i), nullptr);
        box->SetEnabled(enabled);
        if (i == 0)
            pane->AddChild(box, kWinPosRightOfPrevious);
        else
            pane->AddChild(box, kWinPosBelow, m_ppBoxes[i - 1]);
        m_ppBoxes[i] = box;
        if (editButtons) {
            m_ppEditButtons[i] = new CJButton(pane, EditButtonLabel.IsEmpty() ? "Edit" : EditButtonLabel.GetCharPtr(),
                                              nullptr);
            pane->AddChild(m_ppEditButtons[i], kWinPosRightOfCentered, box);
        }
    }
    Refresh();
}

bool CBitVectorPropertyEditor::ParentNotify(CJWindow* window, unsigned int code) {
    if (code != kNotifyActivated)
        return false;
    for (unsigned int i = 0; i < m_NumFlags; ++i) {
        if (m_ppEditButtons && window == m_ppEditButtons[i]) {
            // The object editor is closed and another opened: nothing of this editor afterwards.
            if (CObject* object = m_pBitsProperty->GetList()->GetCObject(i))
                ObjectEditorSaysToSelectObect(object, object);
            return true;
        }
        if (window == m_ppBoxes[i]) {
            if (m_ppBoxes[i]->GetValue())
                m_pBitsProperty->SetBit(m_pData, i);
            else
                m_pBitsProperty->ClearBit(m_pData, i);
            return true;
        }
    }
    return false;
}

void CBitVectorPropertyEditor::SetEnabled(bool enabled) {
    for (unsigned int i = 0; i < m_NumFlags; ++i)
        m_ppBoxes[i]->SetEnabled(enabled);
}

void CBitVectorPropertyEditor::SetBitsEnabled(unsigned int mask) {
    for (unsigned int i = 0; i < m_NumFlags; ++i)
        m_ppBoxes[i]->SetEnabled(i < 32 && (mask >> i) & 1u);
}

void CBitVectorPropertyEditor::Refresh() {
    for (unsigned int i = 0; i < m_NumFlags; ++i)
        m_ppBoxes[i]->SetValue(m_pBitsProperty->IsBitSet(m_pData, i) ? 1u : 0u);
}

namespace {

void MakeBitVector(CObjectEditor* editor, CInstanceData* data, const CProperty* property, const CProperty* parent,
                   const char* label) {
    // Only the bit-vector kind names this editor kind.
    editor->AddPropertyEditor(new CBitVectorPropertyEditor(static_cast<const CBitVectorProperty*>(property), parent,
                                                           editor, data), label);
}

CKickStart s_InstallColorEditors([] { InstallColorPropertyEditors(); });

} // namespace

void InstallColorPropertyEditors() {
    SetPropertyEditorMaker(kPropertyEditorBitVector, &MakeBitVector);
}
