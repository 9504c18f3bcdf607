/*
 * Builds the object editor's rows for text, script-target names, booleans and points, and
 * registers their makers by property-editor kind at start-up. Each editor creates its controls in
 * AddControls on the pane from GetWindow(). Until then its control pointers are null, so
 * ParentNotify, SetEnabled and Refresh do nothing. A change reported by a control is written
 * straight back into the instance data, through the property's text form for text and check boxes
 * and through the raw member for points. Refresh reads the stored value back into the controls.
 */
#include "editors/TextPropertyEditors.h"

#include <cstring>
#include <type_traits>

#include "editors/LevelEditor.h"
#include "editors/ObjectEditor.h"
#include "editors/PickLayerPartWindow.h"
#include "foundation/LocalizedText.h"
#include "foundation/Platform.h"
#include "bricks/ScriptReferenceToTarget.h"
#include "foundation/Array.h"
#include "playfield/Playfield.h"
#include "windows/Button.h"
#include "windows/CheckBox.h"
#include "windows/Edit.h"
#include "windows/Spin.h"
#include "windows/Static.h"

// Sample texts used only to size the edit at construction; the real text is set as the title
// afterwards.
const char* CTextPropertyEditor::sm_WidthExample = "Max Edit Field Width Example Text WWW";
const char* CTextPropertyEditor::sm_EmptyExample = "Let's give them some room";

CTextPropertyEditor::CTextPropertyEditor(const CProperty* property, const CProperty* parent, CObjectEditor* editor,
                                         CInstanceData* data)
    : CPropertyEditor(property, parent, editor, data), m_pEdit(nullptr) {}

void CTextPropertyEditor::AddControls(bool enabled) {
    CJWindow* pane = GetWindow();
    CJString text;
    m_pProperty->GetValueAsAscii(m_pData, text);
    if (text.IsEmpty()) {
        // An empty value still gets a usable width: the edit is sized by the sample text, then its
        // title is cleared so the sample never shows.
        m_pEdit = new CJEdit(pane, CJString(sm_EmptyExample));
        m_pEdit->SetTitle(CJString(""));
    } else {
        // Sized by the example, so long texts do not stretch the page.
        m_pEdit = new CJEdit(pane, CJString(sm_WidthExample));
        m_pEdit->SetTitle(text);
    }
    m_pEdit->SetEnabled(enabled);
    pane->AddChild(m_pEdit, kWinPosRightOfPrevious);
}

void CTextPropertyEditor::WriteEditText() {
    // The previous flag is saved and put back, rather than set to 1, so a caller that had
    // validation off keeps it off.
    const int32_t validation = CLocalizedText::s_ValidationEnabled;
    CLocalizedText::s_ValidationEnabled = 0;
    SetPropertyFromAscii(m_pEdit->GetTitleASCII());
    CLocalizedText::s_ValidationEnabled = validation;
}

bool CTextPropertyEditor::ParentNotify(CJWindow* window, unsigned int code) {
    // Only a value change from this editor's own edit is taken; anything else returns false so
    // other handlers can see it.
    if (!m_pEdit || window != m_pEdit || code != kNotifyValueChanged)
        return false;
    WriteEditText();
    return true;
}

void CTextPropertyEditor::SetEnabled(bool enabled) {
    if (m_pEdit)
        m_pEdit->SetEnabled(enabled);
}

// Reads the stored text again, so a value changed elsewhere, or one the setter altered, replaces
// what was typed.
void CTextPropertyEditor::Refresh() {
    if (!m_pEdit)
        return;
    CJString text;
    m_pProperty->GetValueAsAscii(m_pData, text);
    m_pEdit->SetTitle(text);
}

CScriptTargetPropertyEditor::CScriptTargetPropertyEditor(const CProperty* property, const CProperty* parent,
                                                         CObjectEditor* editor, CInstanceData* data)
    : CTextPropertyEditor(property, parent, editor, data), m_pPickButton(nullptr), m_pQuantityButton(nullptr) {}

// Puts the edit, the Pick button and the quantity button in one row, in that order.
void CScriptTargetPropertyEditor::AddControls(bool enabled) {
    CTextPropertyEditor::AddControls(enabled);
    CJWindow* pane = GetWindow();
    m_pPickButton = new CJButton(pane, CScriptTargetProperty::PickButtonLabel, nullptr);
    m_pPickButton->SetEnabled(enabled);
    pane->AddChild(m_pPickButton, kWinPosRightOfPrevious);
    // The quantity label is first formatted for a count of 0 only to create the button;
    // UpdateQuantity sets the real count and the enabled state.
    m_QuantityText.Format(CScriptTargetProperty::QuantityFormat, 0);
    m_pQuantityButton = new CJButton(pane, m_QuantityText.GetCharPtr(), nullptr);
    // The quantity button does not take the enabled argument; UpdateQuantity enables it only when
    // at least one brick matches.
    pane->AddChild(m_pQuantityButton, kWinPosRightOfPrevious);
    UpdateQuantity();
}

// Counts the bricks matching the edit's current text, not the stored value, so it follows typing
// at once; e.g. two bricks with the name give 2.
int CScriptTargetPropertyEditor::CountBricks() const {
    const CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield || !m_pEdit)
        return 0;
    CArrayPOD<CBrickBase*> bricks;
    playfield->FindBricksByScriptingName(m_pEdit->GetTitleJ(), &bricks);
    return int(bricks.GetCount());
}

void CScriptTargetPropertyEditor::UpdateQuantity() {
    if (!m_pQuantityButton)
        return;
    const int count = CountBricks();
    // With no bricks the button reads the count 0 and is disabled, so it cannot start an empty
    // selection.
    m_QuantityText.Format(CScriptTargetProperty::QuantityFormat, count);
    m_pQuantityButton->SetTitle(m_QuantityText);
    m_pQuantityButton->SetEnabled(count > 0);
}

bool CScriptTargetPropertyEditor::ParentNotify(CJWindow* window, unsigned int code) {
    if (!m_pEdit)
        return false;
    if (window == m_pEdit && code == kNotifyValueChanged) {
        // The text is stored first, then counted again, so the button label matches the name just
        // written.
        WriteEditText();
        UpdateQuantity();
        return true;
    }
    if (window == m_pPickButton && code == kNotifyActivated) {
        // Over the level editor, the front-most of its children; nothing while none is open.
        CJPickLayerPartWindow::Open(m_pObjectEditor, m_pEdit, ObjectOf(m_pData));
        return true;
    }
    if (window == m_pQuantityButton && code == kNotifyActivated) {
        // The bricks are found first; closing the object editor destroys this
        // editor, so nothing of it is touched afterwards.
        CArrayPOD<CBrickBase*> bricks;
        if (const CPlayfield* playfield = CPlayfield::Instance())
            playfield->FindBricksByScriptingName(m_pEdit->GetTitleJ(), &bricks);
        // Close comes after the search; the bricks array is a local and the level editor is
        // reached through a static, so neither depends on this editor surviving.
        m_pObjectEditor->Close();
        if (CBrickLayoutEditorWindow* level = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow)
            level->SelectAllFromArray(bricks);
        return true;
    }
    return false;
}

CCheckBoxPropertyEditor::CCheckBoxPropertyEditor(const CProperty* property, const CProperty* parent,
                                                 CObjectEditor* editor, CInstanceData* data)
    : CPropertyEditor(property, parent, editor, data), m_pBox(nullptr) {}

// Any text other than "0" or empty counts as set: "1" gives true, while "0" and "" give false.
bool CCheckBoxPropertyEditor::StoredValue() const {
    CJString text;
    m_pProperty->GetValueAsAscii(m_pData, text);       // "1" when set (any mask bit of a bit)
    return strcmp(text.GetCharPtr(), "0") != 0 && !text.IsEmpty();
}

void CCheckBoxPropertyEditor::AddControls(bool enabled) {
    CJWindow* pane = GetWindow();
    m_pBox = new CJCheckBox(pane);
    m_pBox->SetEnabled(enabled);
    pane->AddChild(m_pBox, kWinPosRightOfPreviousCentered);
    // Refresh sets the tick from the stored value, so the box matches the data before any click.
    Refresh();
}

bool CCheckBoxPropertyEditor::ParentNotify(CJWindow* window, unsigned int code) {
    if (!m_pBox || window != m_pBox || code != kNotifyActivated)
        return false;
    // The tick is written as "1" or "0" through the text form so the property's own setter decides
    // what is stored.
    const bool wanted = m_pBox->GetValue() != 0;
    SetPropertyFromAscii(wanted ? "1" : "0");
    // A setter that declined or changed the value: the whole window shows what is stored.
    if (StoredValue() != wanted)
        RebuildPropertyEditorDialog();                  // this editor is gone afterwards
    // True is returned without reading any member, since the rebuild may already have destroyed
    // this editor.
    return true;
}

void CCheckBoxPropertyEditor::SetEnabled(bool enabled) {
    if (m_pBox)
        m_pBox->SetEnabled(enabled);
    if (m_pLabel)
        m_pLabel->SetEnabled(enabled);
}

void CCheckBoxPropertyEditor::Refresh() {
    if (m_pBox)
        m_pBox->SetValue(StoredValue() ? 1 : 0);
}

template <class T>
CPointPropertyEditorTemplate<T>::CPointPropertyEditorTemplate(const CPointKind* property, const CProperty* parent,
                                                              CObjectEditor* editor, CInstanceData* data)
    : CPropertyEditor(property, parent, editor, data),
      m_pPointProperty(property),
      m_pXText(nullptr),
      m_pX(nullptr),
      m_pYText(nullptr),
      m_pY(nullptr) {}

template <class T>
void CPointPropertyEditorTemplate<T>::AddControls(bool enabled) {
    CJWindow* pane = GetWindow();
    // Each label gets a positive horizontal offset of one font unit, in pixels, and each spin a
    // negative one; this keeps the two label-and-spin pairs visually grouped.
    const int gap = pane->GetFontUnit();                // a fifth of the font's height
    m_pXText = new CJStatic(pane, "X:");
    pane->AddChild(m_pXText, kWinPosRightOfPreviousCentered, nullptr, gap, kNoCoordinate, kPlacePixels);
    m_pX = new CJSpin(pane, "", "10000");
    m_pX->SetEnabled(enabled);
    pane->AddChild(m_pX, kWinPosRightOfPreviousCentered, nullptr, -gap, kNoCoordinate, kPlacePixels);
    m_pYText = new CJStatic(pane, "Y:");
    pane->AddChild(m_pYText, kWinPosRightOfPreviousCentered, nullptr, gap, kNoCoordinate, kPlacePixels);
    m_pY = new CJSpin(pane, "", "10000");
    m_pY->SetEnabled(enabled);
    pane->AddChild(m_pY, kWinPosRightOfPreviousCentered, nullptr, -gap, kNoCoordinate, kPlacePixels);
    Refresh();
}

template <class T>
bool CPointPropertyEditorTemplate<T>::ParentNotify(CJWindow* window, unsigned int code) {
    // Only the X spin is checked for null; both spins are created together in AddControls.
    if (!m_pX || (window != m_pX && window != m_pY) || code != kNotifyValueChanged)
        return false;
    // Either spin's change writes the whole point, reading X and Y together, so both coordinates
    // always come from the current spins.
    typename CPointKind::CValue point;
    // The test is a compile-time constant, but both branches must still compile for int32_t and
    // float; integer spins are converted to T.
    if (std::is_floating_point<T>::value) {
        point.x = T(m_pX->GetFloatValue());
        point.y = T(m_pY->GetFloatValue());
    } else {
        point.x = T(m_pX->GetIntValue());
        point.y = T(m_pY->GetIntValue());
    }
    // The point is stored directly through SetInternalValue, bypassing the text form used by the
    // other editors.
    m_pPointProperty->SetInternalValue(m_pData, &point);
    return true;
}

template <class T>
void CPointPropertyEditorTemplate<T>::SetEnabled(bool enabled) {
    if (m_pX) {
        m_pX->SetEnabled(enabled);
        m_pY->SetEnabled(enabled);
    }
}

template <class T>
void CPointPropertyEditorTemplate<T>::Refresh() {
    if (!m_pX)
        return;
    // Reads the member in place from the instance data; floats use %g, so 2.5 shows as "2.5" and
    // 3.0 as "3".
    const typename CPointKind::CValue& point = m_pPointProperty->template Member<typename CPointKind::CValue>(m_pData);
    CJString x, y;
    if (std::is_floating_point<T>::value) {
        x.Format("%g", double(point.x));
        y.Format("%g", double(point.y));
    } else {
        x << int(point.x);
        y << int(point.y);
    }
    m_pX->SetTitle(x);
    m_pY->SetTitle(y);
}

// The template members are defined only in this file, so these two instantiations are the only
// point types other files can link against.
template class CPointPropertyEditorTemplate<int32_t>;
template class CPointPropertyEditorTemplate<float>;

namespace {

// Each maker creates its editor and hands it to the object editor under the given label.
void MakeText(CObjectEditor* editor, CInstanceData* data, const CProperty* property, const CProperty* parent,
              const char* label) {
    editor->AddPropertyEditor(new CTextPropertyEditor(property, parent, editor, data), label);
}

void MakeScriptTarget(CObjectEditor* editor, CInstanceData* data, const CProperty* property,
                      const CProperty* parent, const char* label) {
    editor->AddPropertyEditor(new CScriptTargetPropertyEditor(property, parent, editor, data), label);
}

void MakeCheckBox(CObjectEditor* editor, CInstanceData* data, const CProperty* property, const CProperty* parent,
                  const char* label) {
    editor->AddPropertyEditor(new CCheckBoxPropertyEditor(property, parent, editor, data), label);
}

// The point kinds name editor kinds of their own, so the down-casts are sound.
template <class T>
void MakePoint(CObjectEditor* editor, CInstanceData* data, const CProperty* property, const CProperty* parent,
               const char* label) {
    editor->AddPropertyEditor(new CPointPropertyEditorTemplate<T>(static_cast<const CPointPropertyTemplate<T>*>(property),
                                                                  parent, editor, data), label);
}

// A file-scope static object whose lambda calls InstallTextPropertyEditors, so the makers are
// registered without an explicit call.
CKickStart s_InstallTextEditors([] { InstallTextPropertyEditors(); });

} // namespace

// Points and float points share MakePoint, instantiated for int32_t and for float respectively.
void InstallTextPropertyEditors() {
    SetPropertyEditorMaker(kPropertyEditorText, &MakeText);
    SetPropertyEditorMaker(kPropertyEditorCheckBox, &MakeCheckBox);
    SetPropertyEditorMaker(kPropertyEditorScriptTarget, &MakeScriptTarget);
    SetPropertyEditorMaker(kPropertyEditorPoint, &MakePoint<int32_t>);
    SetPropertyEditorMaker(kPropertyEditorFPoint, &MakePoint<float>);
}
