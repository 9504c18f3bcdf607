#pragma once
// The object editor's back history: a bounded stack of the objects edited
// before, each with its file object and the page and scroll offset it was
// left at. Its entries are plain pointers, so an object about to be deleted
// empties the history first (installed at start-up as the object-deleted
// hook): Back never reaches a freed object.

#include <cstdint>

#include "foundation/List.h"

class CObject;

class CObjectEditorHistory {
public:
    struct CEntry {
        CObject*            m_pObject;
        CObject*            m_pFileObject;
        uint32_t            m_Page;
        uint32_t            m_Scroll;
    };

    explicit                CObjectEditorHistory(uint32_t capacity);

    void                    Push(CObject* object, CObject* fileObject, uint32_t page, uint32_t scroll);  // the oldest out when full
    bool                    Pop();                      // false when empty
    void                    SetCurPage(uint32_t page, uint32_t scroll);     // the top entry's; nothing when empty
    void                    Reset();
    void                    Remove(const CObject* object);  // any entry naming it empties the whole stack
    void                    ThowOutOldest();            // the others move down by one

    uint32_t                GetCount() const            { return m_Count; }
    uint32_t                GetCapacity() const         { return m_Capacity; }
    const CEntry*           GetTop() const              { return m_Count ? &m_Entries[m_Count - 1] : nullptr; }
    const CEntry&           GetEntry(uint32_t i) const  { return m_Entries[i]; }   // 0: the oldest

private:
    CList<CEntry>           m_Entries;                  // room for capacity entries; the first count in use
    uint32_t                m_Capacity;
    uint32_t                m_Count;
};

void                        TellObjectEditorSomethingWasDeleted(const CObject* object);     // nothing for null
