/*
 * Makes the object editor's rows for the two array property kinds: arrays of values and arrays of
 * embedded objects. Every point where the kinds differ goes through the overload set in the
 * anonymous namespace, so one template serves both. MakeArrayRows, installed as each kind's maker,
 * adds a count row with delete and insert buttons, a row per editable element property, and an
 * append row. The count row follows which element row holds the focus by watching the object
 * editor's value-changed notices. A delete, insert or append changes the array, then rebuilds the
 * whole dialog, which destroys these editors. Everything needed afterwards is therefore copied
 * into locals first, and the focus is put back by element data and property.
 */
#include "editors/ArrayPropertyEditors.h"

#include "editors/ObjectEditor.h"
#include "foundation/Platform.h"
#include "framework/EventPump.h"
#include "foundation/VirtualArray.h"
#include "objects/ClassInfo.h"
#include "objects/Object.h"
#include "windows/Button.h"
#include "windows/Static.h"

namespace {

// What differs between arrays of values and arrays of embedded objects.
CInstanceData* ElementData(const CPropertyArrayProperty* array, CInstanceData* data, uint32_t i) {
    // A value array's element is its own instance data.
    return array->GetElement(data, i);
}
CInstanceData* ElementData(const CObjectArrayProperty* array, CInstanceData* data, uint32_t i) {
    // An object array's element is an object, so the rows edit that object's instance data.
    return InstanceDataOf(array->GetElement(data, i));
}
const char* ElementName(const CPropertyArrayProperty* array) {
    return array->GetElementProperty()->GetName();
}
const char* ElementName(const CObjectArrayProperty* array) {
    return array->GetElementClass()->GetName();
}
// A value element is edited by one property; an object element by one row per property of its
// class.
uint32_t NumElementProperties(const CPropertyArrayProperty*) { return 1; }
uint32_t NumElementProperties(const CObjectArrayProperty* array) {
    return array->GetElementClass()->GetPropertyCount();
}
const CProperty* ElementProperty(const CPropertyArrayProperty* array, uint32_t) {
    return array->GetElementProperty();
}
const CProperty* ElementProperty(const CObjectArrayProperty* array, uint32_t i) {
    return array->GetElementClass()->GetProperty(i);
}
const CProperty* FirstRemembered(const CPropertyArrayProperty* array) { return array->GetElementProperty(); }
const CProperty* FirstRemembered(const CObjectArrayProperty* array) {
    const CClassInfo* c = array->GetElementClass();
    // For an object element's class, the property at index 1 is remembered when the class has more
    // than one, otherwise the only one, or null for a class with none. For example, a class with
    // three properties gives its second.
    return c->GetPropertyCount() > 1 ? c->GetProperty(1) : c->GetPropertyCount() ? c->GetProperty(0) : nullptr;
}
void Append(const CPropertyArrayProperty* array, CInstanceData* data) { array->AddItem(data); }
// Object arrays are given the current count as the position, so the new element goes at the end.
void Append(const CObjectArrayProperty* array, CInstanceData* data) { array->AddItem(data, array->GetCount(data)); }

} // namespace

template <class A>
CTopArrayPropertyEditor<A>::CTopArrayPropertyEditor(const A* property, const CProperty* parent,
                                                    CObjectEditor* editor, CInstanceData* data)
    : CPropertyEditor(property, parent, editor, data),
      m_pArrayProperty(property),
      m_pLastElementProperty(FirstRemembered(property)),
      m_pCount(nullptr),
      m_pDeleteButton(nullptr),
      m_pInsertButton(nullptr),
      m_Enabled(true),
      m_CurrentIndex(-1) {}

template <class A>
void CTopArrayPropertyEditor<A>::AddControls(bool enabled) {
    m_Enabled = enabled;
    CJWindow* pane = GetWindow();
    CJString count;
    count.Format("%u", m_pArrayProperty->GetCount(m_pData));
    m_pCount = new CJStatic(pane, count);
    m_pCount->SetEnabled(enabled);
    pane->AddChild(m_pCount, kWinPosRightOfPreviousCentered);
    m_pDeleteButton = new CJButton(pane, "&Del&ete Slot", nullptr);
    m_pDeleteButton->SetHotKey(kKeyDelete);
    pane->AddChild(m_pDeleteButton, kWinPosRightOfPrevious);
    m_pInsertButton = new CJButton(pane, "&Ins& Slot Before", nullptr);
    m_pInsertButton->SetHotKey(kKeyInsert);
    pane->AddChild(m_pInsertButton, kWinPosRightOfPrevious);
    // Sets the buttons' first state; with no element current yet they start disabled.
    ApplyButtonStates();
}

template <class A>
void CTopArrayPropertyEditor<A>::ApplyButtonStates() {
    const bool on = m_Enabled && m_CurrentIndex >= 0;
    // Only the delete button is checked: AddControls makes both buttons together.
    if (m_pDeleteButton) {
        m_pDeleteButton->SetEnabled(on);
        m_pInsertButton->SetEnabled(on);
    }
}

template <class A>
void CTopArrayPropertyEditor<A>::SetupForEditorDialogRebuild(CObjectEditor* objectEditor, const A* property,
                                                             CInstanceData* data, const CProperty* elementProperty,
                                                             int index) {
    // The editor passed in may not outlive the rebuild, so the rebuilt one is read from the global
    // pointer.
    objectEditor->RebuildDialog();                      // every row is new from here on
    CObjectEditor* rebuilt = CObjectEditor::m_pGlobalObjectEditor;
    if (!rebuilt)
        return;
    CPropertyEditor* focus = nullptr;
    // An index inside the new count focuses that element's row for the remembered property. An
    // index of -1 focuses a row of the array itself, looked up with 1 where element rows use 0. An
    // index at or past the count leaves the focus as the rebuild set it.
    if (index >= 0 && uint32_t(index) < property->GetCount(data))
        focus = CObjectEditor::FindEditor(ElementData(property, data, uint32_t(index)), elementProperty, 0);
    else if (index < 0)
        focus = CObjectEditor::FindEditor(data, property, 1);
    if (focus)
        rebuilt->SetCurPropertyEditor(focus);
}

template <class A>
bool CTopArrayPropertyEditor<A>::ParentNotify(CJWindow* window, unsigned int code) {
    if (window == static_cast<CJWindow*>(m_pObjectEditor) && code == kNotifyValueChanged) {
        CPropertyEditor* current = m_pObjectEditor->GetCurPropertyEditor();
        // When the focus is on another row, the element whose instance data it edits becomes
        // current, or -1 if it belongs to no element. The property it edits is remembered so the
        // focus can return to the same column after a rebuild.
        if (current && current != this) {
            m_CurrentIndex = -1;
            const uint32_t count = m_pArrayProperty->GetCount(m_pData);
            for (uint32_t i = 0; i < count; ++i)
                if (ElementData(m_pArrayProperty, m_pData, i) == current->GetData()) {
                    m_CurrentIndex = int(i);
                    m_pLastElementProperty = current->GetProperty();
                    break;
                }
        }
        // The focus on this row's own buttons (a press on one of them) keeps
        // the element they are to act on.
        ApplyButtonStates();
        return true;
    }
    // Buttons act only on a current element and only after AddControls has made them.
    if (code != kNotifyActivated || m_CurrentIndex < 0 || !m_pDeleteButton)
        return false;
    // Rebuilding destroys this editor: everything needed is taken first.
    CObjectEditor* objectEditor = m_pObjectEditor;
    const A* property = m_pArrayProperty;
    CInstanceData* data = m_pData;
    const CProperty* elementProperty = m_pLastElementProperty;
    int index = m_CurrentIndex;
    const uint32_t count = property->GetCount(data);
    if (window == m_pDeleteButton) {
        property->RemoveItem(data, uint32_t(index));
        // After a delete the focus keeps the same index, which now holds the next element, except
        // at the end. For example, count 3 at index 2 leaves two elements and moves to index 1.
        // Count 1 leaves none and moves to -1, the array's own row.
        if (count - 1 == 0)
            index = -1;
        else if (uint32_t(index) >= count - 1)
            index = int(count - 2);
    } else if (window == m_pInsertButton) {
        // The index is kept, so after the rebuild the focus lands on whichever element now sits at
        // that position.
        property->SetCount(data, count + 1, uint32_t(index));
    } else {
        return false;
    }
    // Called while this editor still exists, before the rebuild destroys it.
    ValueChanged();
    SetupForEditorDialogRebuild(objectEditor, property, data, elementProperty, index);
    return true;
}

template <class A>
void CTopArrayPropertyEditor<A>::SetEnabled(bool enabled) {
    m_Enabled = enabled;
    if (m_pCount)
        m_pCount->SetEnabled(enabled);
    ApplyButtonStates();
}

template <class A>
void CTopArrayPropertyEditor<A>::Refresh() {
    if (!m_pCount)
        return;
    CJString count;
    count.Format("%u", m_pArrayProperty->GetCount(m_pData));
    // Only the count text is refreshed; element rows change only through a rebuild.
    m_pCount->SetTitle(count);
}

template <class A>
CAddNewElementPropertyEditor<A>::CAddNewElementPropertyEditor(const A* property, const CProperty* parent,
                                                              CObjectEditor* editor, CInstanceData* data,
                                                              CTopArrayPropertyEditor<A>* top)
    : CPropertyEditor(property, parent, editor, data), m_pArrayProperty(property), m_pAppendButton(nullptr),
      m_pTop(top) {}

template <class A>
void CAddNewElementPropertyEditor<A>::AddControls(bool enabled) {
    CJWindow* pane = GetWindow();
    CJString title;
    // The button is titled from the element property's or class's name in lower case, for example
    // "<new health slot>" for an element named "Health".
    title.Format("<new %s slot>", ElementName(m_pArrayProperty));
    title.ToLower();
    m_pAppendButton = new CJButton(pane, title.GetCharPtr(), nullptr);
    m_pAppendButton->SetEnabled(enabled);
    pane->AddChild(m_pAppendButton, kWinPosRightOfPrevious);
}

template <class A>
bool CAddNewElementPropertyEditor<A>::ParentNotify(CJWindow* window, unsigned int code) {
    if (!m_pAppendButton || window != m_pAppendButton || code != kNotifyActivated)
        return false;
    CObjectEditor* objectEditor = m_pObjectEditor;
    const A* property = m_pArrayProperty;
    CInstanceData* data = m_pData;
    // The top row's remembered property keeps the focus in the column the user last edited;
    // without a top row the first-remembered rule applies.
    const CProperty* elementProperty = m_pTop ? m_pTop->GetLastElementProperty() : FirstRemembered(property);
    Append(property, data);
    if (m_pTop)
        m_pTop->ValueChanged();
    // The focus goes to the appended element, the last one: appending to an empty array focuses
    // index 0.
    CTopArrayPropertyEditor<A>::SetupForEditorDialogRebuild(objectEditor, property, data, elementProperty,
                                                            int(property->GetCount(data)) - 1);
    return true;
}

template <class A>
void CAddNewElementPropertyEditor<A>::SetEnabled(bool enabled) {
    if (m_pAppendButton)
        m_pAppendButton->SetEnabled(enabled);
}

// The member templates are defined in this file, so both array kinds are instantiated here for
// users elsewhere.
template class CTopArrayPropertyEditor<CPropertyArrayProperty>;
template class CTopArrayPropertyEditor<CObjectArrayProperty>;
template class CAddNewElementPropertyEditor<CPropertyArrayProperty>;
template class CAddNewElementPropertyEditor<CObjectArrayProperty>;

namespace {

template <class A>
void MakeArrayRows(CObjectEditor* editor, CInstanceData* data, const CProperty* property, const CProperty* parent,
                   const char* label) {
    // Only the array kind A itself reaches its maker.
    const A* array = static_cast<const A*>(property);
    CVirtualArray* names = array->GetItemNames();
    CTopArrayPropertyEditor<A>* top = nullptr;
    // An array with item names has a fixed set of slots: it gets no count row and no append row,
    // so it cannot be resized here.
    if (!names) {
        CJString countLabel;
        countLabel.Format("%s Count", label ? label : array->GetName());
        top = new CTopArrayPropertyEditor<A>(array, parent, editor, data);
        editor->AddPropertyEditor(top, countLabel.GetCharPtr());
    }
    const uint32_t count = array->GetCount(data);
    for (uint32_t i = 0; i < count; ++i) {
        CInstanceData* element = ElementData(array, data, i);
        // Rows go element by element, then property by property, so an object array shows each
        // element's properties together.
        for (uint32_t p = 0; p < NumElementProperties(array); ++p) {
            const CProperty* elementProperty = ElementProperty(array, p);
            if (elementProperty->GetEditable() == CProperty::kNotEditable)
                continue;
            CJString rowLabel;
            // Named arrays label rows by item name and property; with fewer names than elements,
            // or none, the label is the property name and a count from 1, as in "Health 1".
            if (names && i < names->GetNumItems())
                rowLabel.Format("%s %s", names->GetString(i), elementProperty->GetName());
            else
                rowLabel.Format("%s %u", elementProperty->GetName(), i + 1);
            elementProperty->CreateEditor(editor, element, parent, rowLabel.GetCharPtr());
        }
    }
    if (!names)
        editor->AddPropertyEditor(new CAddNewElementPropertyEditor<A>(array, parent, editor, data, top), "");
}

// A namespace-scope object is handed a lambda that installs the makers.
CKickStart s_InstallArrayEditors([] { InstallArrayPropertyEditors(); });

} // namespace

void InstallArrayPropertyEditors() {
    // Sets the static maker pointer of each array kind to its own instantiation of MakeArrayRows.
    CPropertyArrayProperty::sm_pArrayEditorMaker = &MakeArrayRows<CPropertyArrayProperty>;
    CObjectArrayProperty::sm_pArrayEditorMaker = &MakeArrayRows<CObjectArrayProperty>;
}
