/*
 * This file tracks, for each virtual list, which item indices of a stream have been seen and which
 * current index each one maps to. CRemapList is a separate name-to-index table, searched in order
 * without regard to case. Each CRemapListIndexList keeps (old, new) pairs sorted by old index, so
 * lookups binary-search and Set inserts in place. The manager keeps one such record per list ID
 * and drops all of them on ReInit, including when a list reports an added item.
 */
#include "objects/RemapListIndex.h"

#include "foundation/JString.h"
#include "foundation/VirtualArray.h"
#include "objects/Message.h"

// One extra name of a list item.
struct CRemapListEntry {
    CJString            m_Name;
    uint32_t            m_Index;
};

// ---------------------------------------------------------------------------

CRemapList::~CRemapList() {
    // DestroyAll deletes the entries that Add allocated one by one.
    m_Entries.DestroyAll();
}

void CRemapList::Add(const char* name, uint32_t index) {
    CRemapListEntry* entry = new CRemapListEntry;
    entry->m_Name = name;
    entry->m_Index = index;
    m_Entries.Add(entry);
}

// The search is linear and case-insensitive; the first match wins, and -1 means no entry has that
// name.
int CRemapList::Find(const char* name) const {
    for (uint32_t i = 0; i < m_Entries.GetCount(); ++i)
        if (m_Entries[i]->m_Name.CompareNoCase(name) == 0)
            return int(m_Entries[i]->m_Index);
    return -1;
}

// ---------------------------------------------------------------------------

CRemapListIndexList::CRemapListIndexList(uint32_t count, CVirtualArray* list) : m_Count(count), m_pList(list) {}

// The copy shares the same list pointer and count and takes its own copy of the pairs.
CRemapListIndexList::CRemapListIndexList(const CRemapListIndexList* other)
    : m_Count(other->m_Count), m_pList(other->m_pList) {
    m_Entries.Set(&other->m_Entries);
}

// This returns the first position whose old index is not below old. Example: with old indices [2,
// 5, 9], old 5 gives 1, old 6 gives 2 and old 10 gives 3.
uint32_t CRemapListIndexList::FindPlace(uint32_t old) const {
    uint32_t low = 0, high = m_Entries.GetCount();
    while (low < high) {
        // Writing the midpoint as low plus half the distance keeps low + high from overflowing.
        const uint32_t middle = low + (high - low) / 2;
        if (m_Entries[middle].m_Old < old)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void CRemapListIndexList::Set(uint32_t old, uint32_t value) {
    const uint32_t at = FindPlace(old);
    // An existing pair is overwritten, so each old index appears at most once and the order stays
    // sorted.
    if (at < m_Entries.GetCount() && m_Entries[at].m_Old == old)
        m_Entries[at].m_New = value;
    else
        m_Entries.InsertAt(at, CEntry{old, value});
}

bool CRemapListIndexList::AddMapping(uint32_t old, const char* name, CVirtualArray* list) {
    const int found = list->Find(name);
    // A name the list lacks, or an old index at or past the count the header gave, adds nothing.
    if (found == -1 || old >= m_Count)
        return false;
    Set(old, uint32_t(found));
    return true;
}

uint32_t CRemapListIndexList::GetNewIndex(uint32_t old) const {
    const uint32_t at = FindPlace(old);
    // 0 is returned both when there is no pair and when the pair maps to 0; GetWasSent tells these
    // cases apart.
    return at < m_Entries.GetCount() && m_Entries[at].m_Old == old ? m_Entries[at].m_New : 0;
}

void CRemapListIndexList::SetWasSent(uint32_t old) {
    // This stores the pair (old, 0) and overwrites any earlier mapping. Example: AddMapping of 3
    // to 7 followed by SetWasSent(3) makes GetNewIndex(3) return 0.
    if (old < m_Count)
        Set(old, 0);
}

bool CRemapListIndexList::GetWasSent(uint32_t old) const {
    const uint32_t at = FindPlace(old);
    // Any pair counts, whether AddMapping or SetWasSent made it.
    return at < m_Entries.GetCount() && m_Entries[at].m_Old == old;
}

// ---------------------------------------------------------------------------

CRemapListIndexManager::~CRemapListIndexManager() {
    m_Lists.DestroyAll();
}

CRemapListIndexManager& CRemapListIndexManager::operator=(const CRemapListIndexManager& other) {
    if (this == &other)
        return *this;
    // This record set is emptied first, so afterwards it has exactly as many slots as the other.
    m_Lists.DestroyAll();
    m_Lists.RemoveAll();
    for (uint32_t i = 0; i < other.m_Lists.GetCount(); ++i) {
        const CRemapListIndexList* record = other.m_Lists[i];
        // Empty slots stay null, so each record keeps its list ID as its index.
        m_Lists.Add(record ? new CRemapListIndexList(record) : nullptr);
    }
    return *this;
}

bool CRemapListIndexManager::HandleMessage(CMessage* message) {
    // Other message types return false, so they are left for other handlers.
    if (message->GetTypeID() != CItemAddedToVirtualArrayMessage::s_MessageID)
        return false;
    ReInit();
    return true;
}

// Every record goes, whatever the list: the callers start a recording or a
// playback, or a list has just changed, and a record kept from before would
// map the next stream's indices through the last one's names.
void CRemapListIndexManager::ReInit() {
    // The slots are nulled but kept, so the count and the places of later IDs do not change.
    for (uint32_t i = 0; i < m_Lists.GetCount(); ++i) {
        delete m_Lists[i];
        m_Lists[i] = nullptr;
    }
}

// A list ID is given back when its list is destroyed and may then be issued to
// another list: a record made for a different list counts as absent.
CRemapListIndexList* CRemapListIndexManager::GetRecord(CVirtualArray* list) const {
    const uint32_t id = list->GetListID();
    if (id >= m_Lists.GetCount())
        return nullptr;
    CRemapListIndexList* record = m_Lists[id];
    return record && record->GetList() == list ? record : nullptr;
}

bool CRemapListIndexManager::GetListHeaderHasBeenSent(CVirtualArray* list) const {
    return GetRecord(list) != nullptr;
}

void CRemapListIndexManager::SetListHeaderHasBeenSent(CVirtualArray* list, uint32_t count) {
    const uint32_t id = list->GetListID();
    // The array is padded with nulls up to the ID. Example: ID 4 with 2 slots adds three nulls, so
    // slot 4 exists.
    while (m_Lists.GetCount() <= id)
        m_Lists.Add(nullptr);
    // Any record already in the slot is replaced, whatever list it was made for, so each new
    // header starts with no pairs.
    delete m_Lists[id];
    m_Lists[id] = new CRemapListIndexList(count, list);
}

bool CRemapListIndexManager::GetListItemHasBeenSent(CVirtualArray* list, uint32_t i) const {
    const CRemapListIndexList* record = GetRecord(list);
    return record && record->GetWasSent(i);
}

void CRemapListIndexManager::SetListItemHasBeenSent(CVirtualArray* list, uint32_t i) {
    // If the list's header was never sent, the item is not recorded.
    if (CRemapListIndexList* record = GetRecord(list))
        record->SetWasSent(i);
}

bool CRemapListIndexManager::AddMapping(CVirtualArray* list, uint32_t i, const char* name) {
    CRemapListIndexList* record = GetRecord(list);
    return record && record->AddMapping(i, name, list);
}

uint32_t CRemapListIndexManager::GetOldListSize(CVirtualArray* list) const {
    const CRemapListIndexList* record = GetRecord(list);
    // With no record for the list, the old size is 0.
    return record ? record->GetNumOldItems() : 0;
}

uint32_t CRemapListIndexManager::GetNewIndex(CVirtualArray* list, uint32_t i) const {
    const CRemapListIndexList* record = GetRecord(list);
    return record ? record->GetNewIndex(i) : 0;
}
