/*
 * Gives the base row its shared plumbing. It forwards the window lookup and dialog rebuilds to the
 * object editor, and it supplies cut, copy, paste and delete that work on the property's text
 * value. These four work only when UseAsciiForClipboard says yes, and the base says no, so a
 * subclass must turn them on. Copy and Delete decline an empty value, Paste declines when the
 * clipboard yields no text, and Cut is Copy followed by Delete.
 */
#include "editors/PropertyEditor.h"

#include "editors/ObjectEditor.h"
#include "foundation/JString.h"
#include "framework/Clipboard.h"
#include "objects/Object.h"
#include "objects/Property.h"

CPropertyEditor::CPropertyEditor(const CProperty* property, const CProperty* parent, CObjectEditor* editor,
                                 CInstanceData* data)
    : m_pLabel(nullptr), m_pObjectEditor(editor), m_pData(data), m_pProperty(property), m_pParentProperty(parent) {}

CPropertyEditor::~CPropertyEditor() {}

CJWindow* CPropertyEditor::GetWindow() const { return m_pObjectEditor->GetCatagoryWindow(this); }

void CPropertyEditor::SetPropertyFromAscii(const char* text) { m_pProperty->SetValueFromAscii(m_pData, text, nullptr); }

void CPropertyEditor::RebuildPropertyEditorDialog() { m_pObjectEditor->RebuildDialog(); }

bool CPropertyEditor::UseAsciiForClipboard() { return false; }

bool CPropertyEditor::Copy(bool onlyAsk) {
    if (!UseAsciiForClipboard())
        return false;
    CJString text;
    // The value is read even when only asked, so the answer to the question matches what a real
    // copy would do.
    m_pProperty->GetValueAsAscii(m_pData, text);
    if (text.IsEmpty())
        return false;
    if (onlyAsk)
        return true;
    CClipboard::Instance()->SetText(text);
    return true;
}

bool CPropertyEditor::Paste(bool onlyAsk) {
    if (!UseAsciiForClipboard())
        return false;
    CJString text;
    if (!CClipboard::Instance()->GetText(&text))
        return false;
    if (onlyAsk)
        return true;
    m_pProperty->SetValueFromAscii(m_pData, text.GetCharPtr(), nullptr);
    // The controls are reloaded from the data, so they show the value as the property parsed it
    // rather than the raw pasted text.
    Refresh();
    return true;
}

bool CPropertyEditor::Delete(bool onlyAsk) {
    if (!UseAsciiForClipboard())
        return false;
    CJString text;
    m_pProperty->GetValueAsAscii(m_pData, text);
    if (text.IsEmpty())
        return false;
    if (onlyAsk)
        return true;
    // Clearing means writing the empty text through the property's own parser.
    m_pProperty->SetValueFromAscii(m_pData, "", nullptr);
    Refresh();
    return true;
}

bool CPropertyEditor::Cut(bool onlyAsk) {
    // onlyAsk passes through, so a question neither fills the clipboard nor clears the value.
    if (!UseAsciiForClipboard() || !Copy(onlyAsk))
        return false;
    Delete(onlyAsk);
    return true;
}
