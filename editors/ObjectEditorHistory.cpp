/*
 * Holds the back history in a list filled to its capacity once, with the count marking the top;
 * pushing onto a full stack first slides every entry down to drop the oldest. At start-up,
 * TellObjectEditorSomethingWasDeleted is installed as the object-deleted hook and clears the whole
 * stack when any entry names the object.
 */
#include "editors/ObjectEditorHistory.h"

#include "editors/ObjectEditor.h"
#include "foundation/Platform.h"
#include "objects/ObjectSaveHooks.h"

namespace {

void InstallObjectDeletedHook() { SetObjectDeletedHook(TellObjectEditorSomethingWasDeleted); }

CKickStart InstallObjectDeletedHookAtStartUp(InstallObjectDeletedHook);

} // namespace

// A zero capacity becomes one, so Push always has a slot, and every slot exists from here on.
CObjectEditorHistory::CObjectEditorHistory(uint32_t capacity) : m_Capacity(capacity ? capacity : 1), m_Count(0) {
    const CEntry empty = {nullptr, nullptr, 0, 0};
    for (uint32_t i = 0; i < m_Capacity; ++i)
        m_Entries.Add(empty);
}

void CObjectEditorHistory::ThowOutOldest() {
    if (!m_Count)
        return;
    for (uint32_t i = 1; i < m_Count; ++i)
        m_Entries[i - 1] = m_Entries[i];
    --m_Count;
}

void CObjectEditorHistory::Push(CObject* object, CObject* fileObject, uint32_t page, uint32_t scroll) {
    if (m_Count == m_Capacity)
        ThowOutOldest();
    // After ThowOutOldest a full stack holds capacity minus one, so with capacity 100 the slot
    // written is 99.
    CEntry& entry = m_Entries[m_Count++];
    entry.m_pObject = object;
    entry.m_pFileObject = fileObject;
    entry.m_Page = page;
    entry.m_Scroll = scroll;
}

bool CObjectEditorHistory::Pop() {
    if (!m_Count)
        return false;
    --m_Count;
    return true;
}

void CObjectEditorHistory::SetCurPage(uint32_t page, uint32_t scroll) {
    if (!m_Count)
        return;
    m_Entries[m_Count - 1].m_Page = page;
    m_Entries[m_Count - 1].m_Scroll = scroll;
}

void CObjectEditorHistory::Reset() { m_Count = 0; }

void CObjectEditorHistory::Remove(const CObject* object) {
    for (uint32_t i = 0; i < m_Count; ++i) {
        if (m_Entries[i].m_pObject == object || m_Entries[i].m_pFileObject == object) {
            Reset();
            return;
        }
    }
}

void TellObjectEditorSomethingWasDeleted(const CObject* object) {
    if (object)
        CObjectEditor::History.Remove(object);
}
