/*
 * Gives CVirtualArray its default behaviour and its name lookups, and it handles fatal not-found
 * and duplicate reports. It also manages a reusable pool of list IDs and a process-wide item-added
 * callback. Lookup comes in three forms: a hinted linear scan, a binary search for sorted lists,
 * and a fallback that matches only the file-name part of paths. CSimpleVirtualArray chooses
 * between binary and linear search with IsSorted. CIndexLookupVirtualArray views a source list
 * through an index array. CStaticContentsList reads fixed tables of string pointers, with optional
 * code and legacy-name columns, and the code-table lists build on it.
 */
#include "foundation/VirtualArray.h"

#include <cstring>
#include <strings.h>

#include "foundation/JString.h"
#include "foundation/List.h"
#include "foundation/PerformanceMonitor.h"
#include "foundation/Platform.h"
#include "foundation/TextHelpers.h"

// FindSpecial1 times each item test in the legacy scan, and FindFailing is entered and left at
// once for each legacy miss. Find wraps CSimpleVirtualArray's C-string lookup.
CPerformanceMonitor VirtualArray_FindFailing_PMonInstance("VirtualArray_FindFailing");
CPerformanceMonitor VirtualArray_FindSpecial1_PMonInstance("VirtualArray_FindSpecial1");
CPerformanceMonitor VirtualArray_FindSpecial2_PMonInstance("VirtualArray_FindSpecial2");
CPerformanceMonitor VirtualArray_Find_PMonInstance("VirtualArray_Find", kPMonNotRecursive, 2.0f);

// The lowest ID never yet issued; lower IDs are either in use or held in the available pool.
uint32_t CVirtualArray::sm_NexListIdToIssue = 0;

// Named as the referencing source in not-found reports.
CJString LastPropertyFileOpened("Program.EXE");

namespace {

// A function-local static, so the sink is initialized on first use whatever order the statics of
// other files are built in.
CItemAddedSink& ItemAddedSink() {
    static CItemAddedSink s_Sink = nullptr;
    return s_Sink;
}

// IDs given back out of order, reused last first. Never destroyed, so a list
// that is itself a static can still give its ID back at exit.
CArrayPOD<uint32_t>& AvailableListIDs() {
    static CArrayPOD<uint32_t>* s_pIDs = new CArrayPOD<uint32_t>;
    return *s_pIDs;
}

// A null on either side never matches, not even null against null; strcasecmp folds ASCII letters
// only.
bool EqualNoCase(const char* a, const char* b) {
    return a && b && strcasecmp(a, b) == 0;
}

// The 8-bit text of a name; file names never carry 16-bit text, so wider units are folded.
CJString NarrowName(const CJString& name) {
    if (!name.IsUnicode())
        return name;
    CJString narrow(name);
    narrow.ConvertToASCII();
    return narrow;
}

// Whether the file-name part of item equals fileName (which holds no separator),
// ignoring case. Compared from the end: a miss usually costs a few characters
// instead of a walk over the whole path.
bool FileNamePartEquals(const char* item, const char* fileName, size_t fileLength) {
    // For item "art/trees/Oak.bmp" and fileName "oak.bmp" (7), tail is "Oak.bmp" after a '/', so
    // it matches. For "bigoak.bmp", tail[-1] is 'g', so it does not.
    const size_t length = strlen(item);
    if (length < fileLength)
        return false;
    const char* tail = item + length - fileLength;
    if (tail != item && tail[-1] != '/' && tail[-1] != '\\')
        return false;
    return strncasecmp(tail, fileName, fileLength) == 0;
}

// Names a non-empty folder unless it is the list's own name.
bool ShowsFolder(const char* folder, const CJString& listName) {
    // A folder equal to the list name is left out so the report does not repeat it.
    return folder && folder[0] && strcasecmp(folder, listName.GetCharPtr()) != 0;
}

// The same probes for both name forms; compare(i) is the item's order against the name.
template <class Compare>
int BinarySearch(uint32_t n, uint32_t hint, bool bang, Compare compare) {
    if (n == 0)
        return -1;
    // A name starting with '!' ignores the hint and makes index 0 the first probe.
    if (bang)
        hint = 0;
    int32_t lo = 0;
    int32_t hi = int32_t(n) - 1;
    // With no usable hint, the first probe is the midpoint: n = 10 probes index 4.
    int32_t probe = hint < n ? int32_t(hint) : (int32_t(n) - 1) / 2;
    while (lo <= hi) {
        const int order = compare(uint32_t(probe));
        if (order == 0)
            return probe;
        // A negative order means the item sorts before the name, so the search moves up. The items
        // must be sorted by the same case-insensitive order.
        if (order < 0)
            lo = probe + 1;
        else
            hi = probe - 1;
        // After the first probe, the search halves the remaining range as usual.
        probe = (lo + hi) / 2;
    }
    return -1;
}

} // namespace

// ---------------------------------------------------------------------------
// CVirtualArray

CVirtualArray::~CVirtualArray() {
    // An ID exists only if GetListID was called, so lists that never needed one return nothing to
    // the pool.
    if (m_ListID != kArrayAbsent) {
        ReturnListIDToPoolOfAvailabaleIDs(m_ListID);
        m_ListID = kArrayAbsent;
    }
}

CJString* CVirtualArray::GetpJString(uint32_t) { return nullptr; }

const CJString& CVirtualArray::GetToolTip(uint32_t) const {
    // One shared empty string, so the returned reference stays valid for lists without tool tips.
    static const CJString s_Empty;
    return s_Empty;
}

CJString CVirtualArray::GetDisplayString(uint32_t i) const { return GetJString(i); }
void CVirtualArray::SetToolTip(uint32_t, const CJString&) {}

// Tries the hint, then every item in order, then the file-name-only fallback.
int CVirtualArray::Find(const char* name, uint32_t hint) const {
    const uint32_t n = GetNumItems();
    if (hint < n && EqualNoCase(GetString(hint), name))
        return int(hint);
    for (uint32_t i = 0; i < n; ++i)
        if (EqualNoCase(GetString(i), name))
            return int(i);
    return FindLegacyName(name);
}

int CVirtualArray::Find(const CJString& name, uint32_t hint) const {
    const uint32_t n = GetNumItems();
    if (hint < n && GetJString(hint).CompareNoCase(name) == 0)
        return int(hint);
    for (uint32_t i = 0; i < n; ++i)
        if (GetJString(i).CompareNoCase(name) == 0)
            return int(i);
    return FindLegacyName(name);
}

int CVirtualArray::FindNoFail(const char* name, uint32_t hint) const {
    const int found = Find(name, hint);
    if (found != -1)
        return found;
    // The report names the missing item before it is handed to FatalError.
    CJString report = GetNotFoundReport(name);
    FatalError("Fatal Not Found Error", report);
}

int CVirtualArray::FindNoFail(const CJString& name, uint32_t hint) const {
    const int found = Find(name, hint);
    if (found != -1)
        return found;
    // The name is narrowed so that the 8-bit report text can hold it.
    CJString report = GetNotFoundReport(NarrowName(name).GetCharPtr());
    FatalError("Fatal Not Found Error", report);
}

CJString CVirtualArray::GetNotFoundReport(const char* name) const {
    CJString text;
    text.Format("The game is looking for some data or a file but can not find it.  The item we are looking for is \"%s\"", name);
    const CJString listName = GetListName();
    const char* folder = GetRootFolderPath();
    // The location clause has three cases: the list name with its folder where the folder adds
    // something, the folder alone, or nothing.
    if (!listName.IsEmpty()) {
        text.AppendFormat(" which should be in the \"%s\" list", listName.GetCharPtr());
        if (ShowsFolder(folder, listName))
            text.AppendFormat(" located in the \"%s\" folder", folder);
    } else if (folder && folder[0]) {
        text.AppendFormat(" which should be in the \"%s\" folder", folder);
    }

    const uint32_t n = GetNumItems();
    if (n != 0) {
        text.AppendFormat("\r\n\r\nThat list does contain the following items but \"%s\" is missing:", name);
        // At most ten items are listed, numbered from 0, with "..." when more exist: 25 items show
        // 0 to 9, then "...".
        const uint32_t shown = n < 10 ? n : 10;
        for (uint32_t i = 0; i < shown; ++i) {
            const char* item = GetString(i);
            text.AppendFormat("\r\n %d) %s", int(i), item ? item : "");
        }
        if (n > 10)
            text += "\r\n ...";
    } else {
        text += "\r\n\r\n***List contains no items*** ";
    }

    // The same source text fills both explanation paragraphs below.
    const char* source = LastPropertyFileOpened.GetCharPtr();
    if (LastPropertyFileOpened.IsEmpty())
        text += "\r\n\r\nThe item was referenced by an unknown source";
    else
        text.AppendFormat("\r\n\r\nThe item was referenced by \"%s\"", source);

    text += "\r\n\r\nThis could mean:";
    text.AppendFormat("\r\n\r\n   A) You recently got a new file, some art or a new proram EXE, possible \"%s\", and the new file "
                      "requires some other new file, \"%s\", to make them work.  You should be able to get these other files "
                      "by doing a get.  It is also possable that someone else did not check these files in yet.  If doing a "
                      "get doesn't fix the problem them find out who changed \"%s\" and ask them to add the new \"%s\" files.",
                      source, name, source, name);
    text += "\r\n\r\n or";
    text.AppendFormat("\r\n\r\n   B) You (or someone else) deleted \"%s\" but it is being used by \"%s\".  You need to un-delete "
                      "\"%s\" or manually edit the text for \"%s\" to make it no longer reference \"%s\"",
                      name, source, name, source, name);
    return text;
}

// These defaults describe a list with no name, folder or objects. Adding returns -1, and editing
// calls do nothing until a derived class overrides them.
CJString CVirtualArray::GetListName() const { return CJString(); }
const char* CVirtualArray::GetRootFolderPath() const { return nullptr; }
bool CVirtualArray::ContainsCObjects() const { return false; }
CObject* CVirtualArray::GetCObject(uint32_t) const { return nullptr; }
CClassInfo* CVirtualArray::GetCObjectsClassInfo(uint32_t) const { return nullptr; }
CObject* CVirtualArray::GetRootParentCObject(uint32_t i) const { return GetCObject(i); }
bool CVirtualArray::ObjectIsLoaded(uint32_t) const { return false; }
bool CVirtualArray::ObjectIsLoading(uint32_t) const { return false; }
CVirtualTree* CVirtualArray::GetVirtualTree() { return nullptr; }
void CVirtualArray::PreloadItemNow(uint32_t) const {}
bool CVirtualArray::CanPreview() const { return false; }
const char* CVirtualArray::GetPreviewButtonName() const { return ""; }
void CVirtualArray::Preview(uint32_t) {}
void CVirtualArray::NotifyPreviewValueChanged(uint32_t) {}
void CVirtualArray::RemoveAll() {}
int CVirtualArray::Add(const char*) { return -1; }
int CVirtualArray::Add(const CJString&) { return -1; }
CNewFileOptions* CVirtualArray::AlocateAndSetNewFileOptions() { return nullptr; }
int CVirtualArray::AddUsingNewFileOptions(CNewFileOptions*) { return -1; }
bool CVirtualArray::CanAddBlank(bool*) { return false; }
void CVirtualArray::Remove(uint32_t) {}
void CVirtualArray::Swap(uint32_t, uint32_t) {}

uint32_t CVirtualArray::GetNumItems() const {
    uint32_t n = 0;
    // Calls GetString until it returns null, so each call costs a full walk, and a null item in
    // the middle ends the count there.
    while (GetString(n))
        ++n;
    return n;
}

bool CVirtualArray::IsSelectable(uint32_t) { return true; }
void CVirtualArray::SetIsSelectable(uint32_t, bool) {}
bool CVirtualArray::IsVisible(uint32_t) { return true; }

int CVirtualArray::FindBinSearchOnly(const char* name, uint32_t hint) const {
    // Null item text and a null name both compare as "".
    return BinarySearch(GetNumItems(), hint, name && name[0] == '!', [&](uint32_t i) {
        const char* item = GetString(i);
        return strcasecmp(item ? item : "", name ? name : "");
    });
}

int CVirtualArray::FindBinSearchOnly(const CJString& name, uint32_t hint) const {
    // The '!' test reads the first character through GetCharElse0.
    return BinarySearch(GetNumItems(), hint, name.GetCharElse0(0) == '!', [&](uint32_t i) {
        return GetJString(i).CompareNoCase(name);
    });
}

int CVirtualArray::FindBinSearchThenLegacy(const char* name, uint32_t hint) const {
    // A miss here falls back to the linear legacy scan, so an absent name still costs a full walk.
    const int found = FindBinSearchOnly(name, hint);
    return found != -1 ? found : FindLegacyName(name);
}

int CVirtualArray::FindBinSearchThenLegacy(const CJString& name, uint32_t hint) const {
    const int found = FindBinSearchOnly(name, hint);
    return found != -1 ? found : FindLegacyName(name);
}

int CVirtualArray::FindLegacyName(const char* name) const {
    return FindLegacyName(CJString(name));
}

int CVirtualArray::FindLegacyName(const CJString& name) const {
    // Only the file-name part of the name is compared. For example, "textures\Oak.bmp" reduces to
    // "Oak.bmp" and finds the item "art/oak.bmp".
    const CJString narrow = NarrowName(name);
    const char* fileName = GetFileNameFromPathName(narrow.GetCharPtr());
    const size_t fileLength = strlen(fileName);
    const uint32_t n = GetNumItems();
    for (uint32_t i = 0; i < n; ++i) {
        VirtualArray_FindSpecial1_PMonInstance.Enter();
        const char* item = GetString(i);
        const bool same = item && FileNamePartEquals(item, fileName, fileLength);
        VirtualArray_FindSpecial1_PMonInstance.Exit();
        if (same)
            return int(i);
    }
    // The empty enter and exit only mark that a legacy search missed.
    VirtualArray_FindFailing_PMonInstance.Enter();
    VirtualArray_FindFailing_PMonInstance.Exit();
    return -1;
}

bool CVirtualArray::CanAddBlank() { return false; }

uint32_t CVirtualArray::GetListID() {
    // The ID is assigned on first request and is kept until the destructor returns it.
    if (m_ListID == kArrayAbsent)
        m_ListID = AllocateNewListID();
    return m_ListID;
}

void CVirtualArray::SendItemAddedNotificationMessage(uint32_t i) {
    if (CItemAddedSink sink = ItemAddedSink())
        sink(this, i);
}

// There is one sink for every list; the previous sink is returned so a caller can restore it.
CItemAddedSink CVirtualArray::SetItemAddedSink(CItemAddedSink sink) {
    const CItemAddedSink previous = ItemAddedSink();
    ItemAddedSink() = sink;
    return previous;
}

// Compares every pair of file-name parts, ignoring case, so "a/Oak.bmp" and "b/oak.BMP" clash; the
// first clash found is reported.
void CVirtualArray::AssertThatEachFileNameIsUnique() const {
    const uint32_t n = GetNumItems();
    for (uint32_t i = 0; i < n; ++i) {
        const char* a = GetString(i);
        if (!a)
            continue;
        const char* fileA = GetFileNameFromPathName(a);
        for (uint32_t j = i + 1; j < n; ++j) {
            const char* b = GetString(j);
            if (!b || strcasecmp(fileA, GetFileNameFromPathName(b)) != 0)
                continue;
            CJString text("Found two items with the same name.\r\n\r\n");
            text << a << "\r\n" << b;
            const CJString listName = GetListName();
            if (!listName.IsEmpty()) {
                text.AppendFormat("\r\n\r\nThe problem is in the \"%s\" list", listName.GetCharPtr());
                const char* folder = GetRootFolderPath();
                if (ShowsFolder(folder, listName))
                    text.AppendFormat(" located in the \"%s\" folder", folder);
            }
            FatalError("Fatal Error", text);
        }
    }
}

uint32_t CVirtualArray::AllocateNewListID() {
    CArrayPOD<uint32_t>& available = AvailableListIDs();
    if (available.GetCount() != 0) {
        // IDs are reused last returned first: after 5 and then 2 are returned, the next two
        // allocations give 2, then 5.
        const uint32_t id = available[available.GetCount() - 1];
        available.RemoveByIndex(available.GetCount() - 1);
        return id;
    }
    return sm_NexListIdToIssue++;
}

void CVirtualArray::ReturnListIDToPoolOfAvailabaleIDs(uint32_t id) {
    // Giving back the newest ID lowers the counter instead of pooling it. With 0, 1 and 2 issued,
    // returning 2 sets the counter to 2, and returning 0 pools 0.
    if (id + 1 == sm_NexListIdToIssue)
        sm_NexListIdToIssue = id;
    else
        AvailableListIDs().Add(id);
}

// ---------------------------------------------------------------------------
// CSimpleVirtualArray

int CSimpleVirtualArray::Find(const char* name, uint32_t hint) const {
    VirtualArray_Find_PMonInstance.Enter();
    // Sorted lists use binary search then the legacy scan; other lists use the hinted linear scan
    // through the CJString form.
    const int found = IsSorted() ? FindBinSearchThenLegacy(name, hint) : CVirtualArray::Find(CJString(name), hint);
    VirtualArray_Find_PMonInstance.Exit();
    return found;
}

int CSimpleVirtualArray::Find(const CJString& name, uint32_t hint) const {
    return IsSorted() ? FindBinSearchThenLegacy(name, hint) : CVirtualArray::Find(name, hint);
}

// ---------------------------------------------------------------------------
// CIndexLookupVirtualArray

uint32_t CIndexLookupVirtualArray::GetNumItems() const {
    // A missing source or index array gives an empty list instead of a fault.
    return m_pSource && m_pIndices ? m_pIndices->GetCount() : 0;
}

const char* CIndexLookupVirtualArray::GetString(uint32_t i) const {
    if (i >= GetNumItems())
        return nullptr;
    // Item i is the source item whose index is stored at position i.
    return m_pSource->GetString((*m_pIndices)[i]);
}

CJString CIndexLookupVirtualArray::GetJString(uint32_t i) const {
    if (i >= GetNumItems())
        return CJString();
    return m_pSource->GetJString((*m_pIndices)[i]);
}

// ---------------------------------------------------------------------------
// CStaticContentsList

CStaticContentsList::CStaticContentsList(const char* const* strings, uint32_t strideBytes,
                                         const uint32_t* codes, const char* const* legacyNames)
    : m_pStrings(strings), m_pLegacyNames(legacyNames), m_pCodes(codes), m_StrideBytes(strideBytes), m_Count(0) {
    // Rows are counted up to the first null text pointer, so the table must end with one; a null
    // table gives 0 items.
    while (m_pStrings && RowText(m_Count))
        ++m_Count;
}

const char* CStaticContentsList::RowText(uint32_t i) const {
    // The three columns are fields of one row type, so each column steps by the row size. With a
    // stride of 24, row 2 lies at byte 48.
    return *reinterpret_cast<const char* const*>(reinterpret_cast<const char*>(m_pStrings) + size_t(i) * m_StrideBytes);
}

const char* CStaticContentsList::GetLegacyName(uint32_t i) const {
    if (!m_pLegacyNames)
        return nullptr;
    return *reinterpret_cast<const char* const*>(reinterpret_cast<const char*>(m_pLegacyNames) + size_t(i) * m_StrideBytes);
}

uint32_t CStaticContentsList::GetCode(uint32_t i) const {
    // With no code column, a row's code is its index.
    if (!m_pCodes)
        return i;
    return *reinterpret_cast<const uint32_t*>(reinterpret_cast<const char*>(m_pCodes) + size_t(i) * m_StrideBytes);
}

CJString CStaticContentsList::GetJString(uint32_t i) const {
    return CJString(RowText(i));
}

int CStaticContentsList::Find(const char* name, uint32_t hint) const {
    // Exact text is tried first, then the legacy-name column, then the file-name-only fallback.
    if (hint < m_Count && EqualNoCase(RowText(hint), name))
        return int(hint);
    for (uint32_t i = 0; i < m_Count; ++i)
        if (EqualNoCase(RowText(i), name))
            return int(i);
    if (m_pLegacyNames)
        for (uint32_t i = 0; i < m_Count; ++i)
            if (EqualNoCase(GetLegacyName(i), name))
                return int(i);
    return CVirtualArray::FindLegacyName(name);
}

// Searched as the C-string form is: a caller holding a CJString must find the same rows.
int CStaticContentsList::Find(const CJString& name, uint32_t hint) const {
    return Find(NarrowName(name).GetCharPtr(), hint);
}

// ---------------------------------------------------------------------------
// Code tables

CCodeTableList::CCodeTableList(const CCodeStringTable* table)
    : CStaticContentsList(&table->m_pText, sizeof(CCodeStringTable), &table->m_Code, &table->m_pLegacyText) {}

// Only the text column is passed, so GetCode gives the index and no legacy names are searched.
// Codes are read from m_pTable instead.
CCodeTableListNotOrdered::CCodeTableListNotOrdered(const CCodeStringTable* table)
    : CStaticContentsList(&table->m_pText, sizeof(CCodeStringTable)), m_pTable(table) {}

int CCodeTableListNotOrdered::GetIndexForCode(uint32_t code) const {
    // A linear scan up to the null-text row; with duplicate codes, the first row holding the code
    // wins.
    for (uint32_t i = 0; m_pTable[i].m_pText; ++i)
        if (m_pTable[i].m_Code == code)
            return int(i);
    return -1;
}
