/*
 * Builds name lists and play lists from a file enumeration. CFile::EnumerateFiles pushes each name
 * into a receiver, either a CFileNameArray through CEnumerateFilesCallbackTemplate or a CFileList
 * through CFileListEnumerateCallback. Before taking a name, the enumeration asks the receiver
 * whether it already holds it, and a case-ignoring CFileNameSet answers without a scan. A
 * CFileList keeps its items in the order found and plays them through m_PlayOrder, a separate
 * array of item indices. Sorting, shuffling, forcing and removal edit only that index array, and
 * m_NextPlay marks the next position to play.
 */
#include "foundation/FileList.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "foundation/Rand.h"
#include "foundation/VirtualTree.h"

// ---------------------------------------------------------------- name arrays

CFileNameArray::~CFileNameArray() { Zero(); }

// The items are deleted here because m_Items holds raw owned pointers. Clearing also empties the
// name set, so the set matches the names again.
void CFileNameArray::Zero() {
    for (uint32_t i = m_Items.GetCount(); i-- > 0;)
        delete m_Items[i];
    m_Items.RemoveAll();
    m_Names.Zero();
    m_NamesCurrent = 1;
}

uint32_t CFileNameArray::BuildList(CFileEnumInputs* inputs, unsigned int flags) {
    Zero();
    m_NamesCurrent = 1;
    CEnumerateFilesCallbackTemplate<CFileNameArray> receiver(this);
    return CFile::EnumerateFiles(&receiver, inputs, flags);
}

// The name also goes into m_Names so that a later copy of it, in any case, is refused. Info may be
// null, and then size and time are 0. The return value is the new item's index.
int CFileNameArray::EnumerateFilesCallbackProcessFileCallBack(const char* name, CFileInfo* info) {
    CItem* item = new CItem;
    item->m_Name = name;
    item->m_Size = info ? info->m_Size : 0;
    item->m_Time = info ? info->m_LastWriteTime : 0;
    m_Names.Add(name);
    return int(m_Items.Add(item));
}

// Once a strip has edited the names, the set no longer holds them, so the lookup falls back to a
// linear case-ignoring scan.
int CFileNameArray::EnumerateFilesCallbackIsFileNameInList(const char* name) {
    if (m_NamesCurrent)
        return m_Names.Contains(name) ? 1 : 0;
    // The names were edited since the build: look through them.
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        if (!strcasecmp(m_Items[i]->m_Name.GetCharPtr(), name))
            return 1;
    return 0;
}

void CFileNameArray::ForgetNameSet() {
    m_Names.Zero();
    m_NamesCurrent = 0;
}

// The extensions are tried in order on the same name. With "gz" then "tar", "a.tar.gz" loses ".gz"
// and then ".tar", leaving "a".
void CFileNameArray::StripExtensionFromFileNames(CFileEnumInputs* inputs) {
    ForgetNameSet();
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        for (uint32_t e = 0; e < inputs->GetNumExtensions(); ++e) {
            CJString dotted(".");
            dotted += inputs->GetpExtension(e);
            m_Items[i]->m_Name.StripSufixIfPresent(dotted);
        }
}

void CFileNameArray::StripBaseFolderFromFileNames(CFileEnumInputs* inputs) {
    const char* base = inputs->GetpLookInPath();
    // A null or empty base edits nothing, so the name set stays usable.
    if (!base || !*base)
        return;
    ForgetNameSet();
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        m_Items[i]->m_Name.StripPrefixIfPresent(base);
}

int CFileNameArray::CompairFileNames(const char* a, const char* b) { return strcasecmp(a, b); }

namespace {

// Each element is a CItem pointer, read here as a CJString pointer; the static_assert in Sort
// keeps that valid. The context carries the comparison function.
int CompareNameItems(const void* a, const void* b, void* context) {
    typedef int (*Compare)(const char*, const char*);
    const CJString* x = *static_cast<const CJString* const*>(a);
    const CJString* y = *static_cast<const CJString* const*>(b);
    return reinterpret_cast<Compare>(context)(x->GetCharPtr(), y->GetCharPtr());
}

} // namespace

void CFileNameArray::Sort(int (*compare)(const char*, const char*)) {
    static_assert(offsetof(CItem, m_Name) == 0, "the comparison reads the name at the item's start");
    if (!compare)
        compare = CompairFileNames;
    // Only the item pointers are reordered, so sizes and times stay with their names.
    if (m_Items.GetCount() > 1)
        SortArrayItems(m_Items.GetItems(), m_Items.GetCount(), sizeof(CItem*), CompareNameItems,
                       reinterpret_cast<void*>(compare));
}

const char* CFileNameArray::GetString(uint32_t i) const {
    return i < m_Items.GetCount() ? m_Items[i]->m_Name.GetCharPtr() : nullptr;
}

CJString CFileNameArray::GetJString(uint32_t i) const {
    return i < m_Items.GetCount() ? m_Items[i]->m_Name : CJString();
}

// ---------------------------------------------------------------- play lists

int CFileListEnumerateCallback::ProcessFileCallBack(const char* name, CFileInfo* info) {
    // The name goes into this receiver's own set, so the enumeration refuses a later duplicate.
    // The item's index is the last one after AddFile.
    m_Names.Add(name);
    m_pList->AddFile(name, info ? info->m_Size : 0);
    return int(m_pList->GetNumItems() - 1);
}

CFileList::CFileList()
    : m_NextPlay(0), m_LastReturned(kArrayAbsent), m_Order(kAsFound), m_pTree(nullptr), m_Building(0) {
    m_Root[0] = 0;
}

CFileList::~CFileList() {
    Empty();
    delete m_pTree;
}

// m_LastReturned and the tree are kept. A shuffle after a rebuild still avoids the index returned
// last, and BuildList replaces the tree.
void CFileList::Empty() {
    for (uint32_t i = m_Items.GetCount(); i-- > 0;)
        delete m_Items[i];
    m_Items.RemoveAll();
    m_PlayOrder.RemoveAll();
    m_NextPlay = 0;
}

uint32_t CFileList::BuildList(CFileEnumInputs* inputs, CFlags order, int (*compare)(const void*, const void*),
                              unsigned int flags) {
    m_Building = 1;
    // The root is truncated to fit m_Root. Each partial path is later joined back onto this root.
    snprintf(m_Root, sizeof(m_Root), "%s", inputs->GetpLookInPath() ? inputs->GetpLookInPath() : "");
    Empty();
    CFileListEnumerateCallback receiver(this);
    CFile::EnumerateFiles(&receiver, inputs, flags);
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i) {
        CJString& name = m_Items[i]->m_PartialName;
        // The slash is stripped only when the root itself was. With root "music", "music/a/b.mp3"
        // becomes "a/b.mp3".
        if (*m_Root && name.StripPrefixIfPresent(m_Root))
            name.StripPrefixIfPresent("/");
    }
    m_Order = order;
    switch (order) {
    case kRandom:
        RandomizeList();
        break;
    case kSortedByName:
        SortList(FileNameCompare);
        break;
    case kSortedByCaller:
        SortList(compare ? compare : FileNameCompare);
        break;
    // For kAsFound, AddFile has already made the play order the identity.
    default:
        break;
    }
    // A new build replaces the tree of the last one (none without the editors).
    delete m_pTree;
    // The tree is built after the names are stripped and ordered.
    m_pTree = MakeFolderTree(this);
    m_Building = 0;
    return m_Items.GetCount();
}

void CFileList::AddFile(const char* name, uint32_t size) {
    CFileListItem* item = new CFileListItem;
    item->m_PartialName = name;
    item->m_Size = size;
    // The index that m_Items.Add returns is appended to the play order, so a new file plays last.
    m_PlayOrder.Add(m_Items.Add(item));
}

void CFileList::RemoveFile(uint32_t i) {
    if (i >= m_Items.GetCount())
        return;
    delete m_Items[i];
    m_Items.RemoveByIndex(i);
    // Removing the item shifts every later index down by one. The walk runs backwards so
    // RemoveByIndex skips no entry. Example: order [2,0,1] with next=2, removing item 0, gives
    // [1,0] with next=1, so the file due next, old item 1, is still next.
    for (uint32_t k = m_PlayOrder.GetCount(); k-- > 0;) {
        if (m_PlayOrder[k] == i) {
            m_PlayOrder.RemoveByIndex(k);
            if (k < m_NextPlay)
                --m_NextPlay;
        } else if (m_PlayOrder[k] > i) {
            --m_PlayOrder[k];
        }
    }
    if (m_LastReturned == i)
        m_LastReturned = kArrayAbsent;
    else if (m_LastReturned != kArrayAbsent && m_LastReturned > i)
        --m_LastReturned;
}

// The arguments are the item pointers themselves, as ComparePlayOrder passes them, not pointers to
// array slots.
int CFileList::FileNameCompare(const void* a, const void* b) {
    return strcasecmp(static_cast<const CFileListItem*>(a)->m_PartialName.GetCharPtr(),
                      static_cast<const CFileListItem*>(b)->m_PartialName.GetCharPtr());
}

namespace {

struct CPlayOrderSort {
    CFileListItem* const*   m_pItems;
    int                   (*m_Compare)(const void*, const void*);
};

int ComparePlayOrder(const void* a, const void* b, void* context) {
    const CPlayOrderSort* sort = static_cast<const CPlayOrderSort*>(context);
    return sort->m_Compare(sort->m_pItems[*static_cast<const uint32_t*>(a)],
                           sort->m_pItems[*static_cast<const uint32_t*>(b)]);
}

} // namespace

// The order is rebuilt as the identity and then sorted by comparing the items behind the indices.
// m_Items is unchanged.
void CFileList::SortList(int (*compare)(const void*, const void*)) {
    m_PlayOrder.SetNumItems(0);
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        m_PlayOrder.Add(i);
    CPlayOrderSort sort = {m_Items.GetItems(), compare};
    if (m_PlayOrder.GetCount() > 1)
        SortArrayItems(m_PlayOrder.GetItems(), m_PlayOrder.GetCount(), sizeof(uint32_t), ComparePlayOrder, &sort);
    m_NextPlay = 0;
}

void CFileList::RandomizeList() {
    const uint32_t n = m_Items.GetCount();
    do {
        m_PlayOrder.SetNumItems(0);
        for (uint32_t i = 0; i < n; ++i)
            m_PlayOrder.Add(i);
        // Each position swaps with the position that LocalRand.Rand(n) returns.
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t j = LocalRand.Rand(n);
            const uint32_t swap = m_PlayOrder[i];
            m_PlayOrder[i] = m_PlayOrder[j];
            m_PlayOrder[j] = swap;
        }
    } while (n >= 2 && m_PlayOrder[0] == m_LastReturned);
    m_NextPlay = 0;
}

const char* CFileList::GetNextFilePartialPathName(const char* forced) {
    const uint32_t n = m_PlayOrder.GetCount();
    if (!n)
        return nullptr;
    // At the end of a pass the position wraps to 0, and a random list is shuffled again first.
    if (m_NextPlay >= n) {
        if (m_Order == kRandom)
            RandomizeList();
        m_NextPlay = 0;
    }
    // The forced item is moved to the next position and returned now. Example: order [3,1,4] with
    // next=2, forcing item 3, gives [1,3,4] with next=1; it returns 3 and then plays 4.
    if (forced) {
        const int found = Find(forced);
        if (found >= 0) {
            const uint32_t at = m_PlayOrder.Find(uint32_t(found));
            if (at != kArrayAbsent) {
                m_PlayOrder.RemoveByIndex(at);
                if (at < m_NextPlay)
                    --m_NextPlay;
                *m_PlayOrder.InsertAt(m_NextPlay) = uint32_t(found);
            }
        }
    }
    m_LastReturned = m_PlayOrder[m_NextPlay++];
    return m_Items[m_LastReturned]->m_PartialName.GetCharPtr();
}

const char* CFileList::GetNextFileFullPathName(const char* forced) {
    const char* partial = GetNextFilePartialPathName(forced);
    return partial ? GetFullPathNameFromPartialPathName(partial) : nullptr;
}

const char* CFileList::GetFullPathNameFromPartialPathName(const char* partial) const {
    // A function-static buffer is shared by every list, so each call overwrites the last result.
    static char s_Path[kMaxPathLength];
    MakePathName(s_Path, m_Root, partial);
    return s_Path;
}

const char* CFileList::GetCurrentFilePartialPathName() const {
    // The bound test also rejects the absent value and an index left stale by removals.
    return m_LastReturned < m_Items.GetCount() ? m_Items[m_LastReturned]->m_PartialName.GetCharPtr() : nullptr;
}

const char* CFileList::GetFileFullPathName(uint32_t i) const {
    return GetFullPathNameFromPartialPathName(GetFilePartialPathName(i));
}

const char* CFileList::GetSortedFilePartialPathName(uint32_t i) const {
    return i < m_PlayOrder.GetCount() ? GetFilePartialPathName(m_PlayOrder[i]) : nullptr;
}

const char* CFileList::GetString(uint32_t i) const {
    return i < m_Items.GetCount() ? m_Items[i]->m_PartialName.GetCharPtr() : nullptr;
}

CJString CFileList::GetJString(uint32_t i) const {
    return i < m_Items.GetCount() ? m_Items[i]->m_PartialName : CJString();
}

// May be null.
CVirtualTree* CFileList::GetVirtualTree() { return m_pTree; }
