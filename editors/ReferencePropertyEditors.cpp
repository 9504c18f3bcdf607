#include "editors/ReferencePropertyEditors.h"

#include "editors/ObjectEditor.h"
#include "foundation/Platform.h"
#include "framework/Clipboard.h"
#include "objects/ClassInfo.h"
#include "objects/ListProperty.h"
#include "windows/ComboBox.h"
#include "windows/ScrollBar.h"

namespace {

const char* const kNone = "(none)";

// The base class's name without its leading "C", the word friendly names drop.
CJString BaseWord(const CClassInfo* base) {
    const char* name = base ? base->GetName() : "";
    return CJString(name[0] == 'C' ? name + 1 : name);
}

} // namespace

CPClassInfoPropertyEditor::CPClassInfoPropertyEditor(const CPClassInfoProperty* property, const CProperty* parent,
                                                     CObjectEditor* editor, CInstanceData* data)
    : CPropertyEditor(property, parent, editor, data),
      m_pClassProperty(property),
      m_Enabled(true),
      m_pComboBox(nullptr) {}

CClassInfo* CPClassInfoPropertyEditor::Current() const {
    return m_pClassProperty->Member<CClassInfo*>(m_pData);
}

void CPClassInfoPropertyEditor::AddControls(bool enabled) {
    m_Enabled = enabled;
    m_ClassNames.RemoveAll();
    m_DisplayTexts.RemoveAll();
    m_ClassNames.Add(kNone);
    m_DisplayTexts.Add(kNone);
    CClassInfo* base = m_pClassProperty->GetBaseClass();
    const CJString word = BaseWord(base);
    CClassInfoList& classes = GetClassInfoList();
    // The base class itself too: a concrete base is a value the member may hold.
    for (uint32_t i = 0; i < classes.GetNumItems(); ++i) {
        CClassInfo* c = classes.GetClassInfo3(i);
        if (!c || c->IsAbstract() || !c->IsA(base))
            continue;
        CJString friendly;
        c->GetFriendlyName(friendly, word.GetCharPtr());
        m_DisplayTexts.Add(friendly);
        m_ClassNames.Add(c->GetName());
    }
    CJWindow* pane = GetWindow();
    m_pComboBox = new CJComboBox(pane, &m_DisplayTexts, 999999, nullptr);
    m_pComboBox->SetEnabled(enabled);
    pane->AddChild(m_pComboBox, kWinPosRightOfPrevious);
    Refresh();
}

void CPClassInfoPropertyEditor::Refresh() {
    if (!m_pComboBox)
        return;
    CClassInfo* current = Current();
    const int index = current ? m_ClassNames.Find(current->GetName()) : 0;
    m_pComboBox->SetCurSel(uintptr_t(index < 0 ? 0 : index), kDoNotNotifyParent);
}

void CPClassInfoPropertyEditor::Store(CClassInfo* classInfo) {
    m_pClassProperty->SetInternalValue(m_pData, classInfo);
    Refresh();
}

bool CPClassInfoPropertyEditor::ParentNotify(CJWindow* window, unsigned int code) {
    if (!m_pComboBox || window != m_pComboBox || code != kNotifyValueChanged)
        return false;
    const int chosen = m_pComboBox->GetCurSel();
    if (chosen <= 0 || uint32_t(chosen) >= m_ClassNames.GetNumItems())
        m_pClassProperty->SetInternalValue(m_pData, nullptr);
    else
        m_pClassProperty->SetInternalValue(m_pData, GetClassInfoList().Find(m_ClassNames.GetString(uint32_t(chosen)),
                                                                            nullptr));
    return true;
}

bool CPClassInfoPropertyEditor::Copy(bool onlyAsk) {
    CClassInfo* current = Current();
    if (!current)
        return false;
    if (!onlyAsk)
        CClipboard::Instance()->SetText(CJString(current->GetName()));
    return true;
}

bool CPClassInfoPropertyEditor::Paste(bool onlyAsk) {
    CJString text;
    if (!CClipboard::Instance()->GetText(&text))
        return false;
    CClassInfo* named = nullptr;
    if (!text.IsEmpty()) {
        named = GetClassInfoList().Find(text.GetCharPtr(), nullptr);
        if (!named)
            return false;
    }
    if (onlyAsk)
        return true;
    if (named)
        SetPropertyFromAscii(text.GetCharPtr());
    else
        m_pClassProperty->SetInternalValue(m_pData, nullptr);
    Refresh();
    return true;
}

bool CPClassInfoPropertyEditor::Delete(bool onlyAsk) {
    if (!Current())
        return false;
    if (!onlyAsk)
        Store(nullptr);
    return true;
}

bool CPClassInfoPropertyEditor::Cut(bool onlyAsk) {
    if (!Copy(onlyAsk))
        return false;
    return Delete(onlyAsk);
}

void CPClassInfoPropertyEditor::SetEnabled(bool enabled) {
    m_Enabled = enabled;
    if (m_pComboBox)
        m_pComboBox->SetEnabled(enabled);
}

namespace {

void MakeClassInfo(CObjectEditor* editor, CInstanceData* data, const CProperty* property, const CProperty* parent,
                   const char* label) {
    // Only the class-info kind names this editor kind.
    editor->AddPropertyEditor(new CPClassInfoPropertyEditor(static_cast<const CPClassInfoProperty*>(property),
                                                            parent, editor, data), label);
}

CKickStart s_InstallReferenceEditors([] { InstallReferencePropertyEditors(); });

} // namespace

void InstallReferencePropertyEditors() {
    SetPropertyEditorMaker(kPropertyEditorClassInfo, &MakeClassInfo);
}
