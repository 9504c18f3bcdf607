#pragma once
// Names standing in for list indices when the list on the other side may
// differ: extra names for the items of a list (CRemapList), and, per bit-stream
// direction, which lists and items were announced and what each of the
// writer's indices stands for here (CRemapListIndexManager).

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/List.h"
#include "objects/GamePlugIn.h"

class CMessage;
class CVirtualArray;
struct CRemapListEntry;

// A table of extra names for the items of a list, searched in the order added.
class CRemapList {
public:
                        CRemapList() {}
                        ~CRemapList();
                        CRemapList(const CRemapList&) = delete;
    CRemapList&         operator=(const CRemapList&) = delete;

    void                Add(const char* name, uint32_t index);
    int                 Find(const char* name) const;   // the first entry's index, ignoring case; -1 when none
    uint32_t            GetNumEntries() const           { return m_Entries.GetCount(); }

private:
    CList<CRemapListEntry*> m_Entries;                  // owned
};

// One list's record in one direction: the writer's count of items, and for
// each of the writer's (old) indices announced so far, 0 on the sending side or
// the local index of the item of that name on the receiving side. Only the
// announced indices are kept, in order: a stream names a few items of a list
// that may hold thousands, so a record costs what was announced, not the count.
class CRemapListIndexList {
public:
                        CRemapListIndexList(uint32_t count, CVirtualArray* list);
    explicit            CRemapListIndexList(const CRemapListIndexList* other);
                        CRemapListIndexList(const CRemapListIndexList&) = delete;
    CRemapListIndexList& operator=(const CRemapListIndexList&) = delete;

    bool                AddMapping(uint32_t old, const char* name, CVirtualArray* list);  // false: name not in list
    uint32_t            GetNewIndex(uint32_t old) const;    // 0 when nothing was received for old
    uint32_t            GetNumOldItems() const          { return m_Count; }
    void                SetWasSent(uint32_t old);
    bool                GetWasSent(uint32_t old) const;     // sent or received; false past the end
    CVirtualArray*      GetList() const                 { return m_pList; }

private:
    struct CEntry {
        uint32_t        m_Old;
        uint32_t        m_New;
    };

    uint32_t            FindPlace(uint32_t old) const;  // the first entry not below old
    void                Set(uint32_t old, uint32_t value);

    CList<CEntry>       m_Entries;                      // by old index, ascending
    uint32_t            m_Count;                        // the writer's count
    CVirtualArray*      m_pList;                        // not owned
};

// What one direction of a bit stream has announced, per list, indexed by list
// ID. Any list announcing an added item makes every manager start afresh.
class CRemapListIndexManager : public CGamePlugIn {
public:
                        CRemapListIndexManager() {}
                        ~CRemapListIndexManager() override;
    CRemapListIndexManager& operator=(const CRemapListIndexManager& other);   // deep copy of every record

    bool                HandleMessage(CMessage* message) override;  // item added: ReInit, true
    void                ReInit();                       // forgets every record

    bool                GetListHeaderHasBeenSent(CVirtualArray* list) const;
    void                SetListHeaderHasBeenSent(CVirtualArray* list, uint32_t count);   // a new record
    bool                GetListItemHasBeenSent(CVirtualArray* list, uint32_t i) const;
    void                SetListItemHasBeenSent(CVirtualArray* list, uint32_t i);
    bool                AddMapping(CVirtualArray* list, uint32_t i, const char* name);
    uint32_t            GetOldListSize(CVirtualArray* list) const;  // 0 without a record
    uint32_t            GetNewIndex(CVirtualArray* list, uint32_t i) const;  // 0 without a record

private:
    CRemapListIndexList* GetRecord(CVirtualArray* list) const;  // null when the list has none

    CArrayPOD<CRemapListIndexList*> m_Lists;            // owned; null: not announced
};
