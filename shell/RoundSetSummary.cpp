/*
 * Keeps a summary of each round set (its display name, sort rank and round count), keyed by the
 * set's file name and saved through the property system as a compressed text file. Instance builds
 * the one cache in static storage on first use, loads it and registers an exit hook that saves and
 * destroys it; Replace lets another cache answer Instance instead. Load falls back to defaults
 * when the file cannot be read and then drops entries that have no key. Lookups by list index or
 * by file name find or create an entry, refreshing it from the set when one is at hand.
 */
#include "shell/RoundSetSummary.h"

#include <cstddef>
#include <cstdlib>
#include <new>

#include "foundation/DamagedFiles.h"
#include "foundation/File.h"
#include "foundation/LocalizedText.h"
#include "objects/ArrayProperty.h"
#include "objects/IntProperty.h"
#include "objects/ObjectProperty.h"
#include "objects/StringProperty.h"
#include "shell/RoundSet.h"
#include "shell/RoundSetList.h"
#include "shell/Stats.h"

namespace {

const char kCacheFile[] = "Roundsets.dat";
// Reads use the same compression and path flags as writes, and also read the whole file into
// memory.
const uint32_t kWriteFlags = kFileCompressed | kFileNativePath;
const uint32_t kReadFlags = kWriteFlags | kFileReadIntoMemory;

CProperty* NewText(const char* name, unsigned offset) {
    return new CJStringProperty(name, offset, sizeof(CJString), (CJString*)nullptr, CProperty::kEditable, "",
                                nullptr);
}

} // namespace

// The property names are the keys stored in the file, so renaming one stops older files from
// filling that field.
DEFINE_CLASS_INFO(CRoundSetInfoCacheItem, CObject, 1.0f, false)
void CRoundSetInfoCacheItem::AddProperties() {
    typedef CRoundSetInfoCacheItem C;
    AddProperty2(NewText("File Name", offsetof(C, m_FileName)), __FILE__, __LINE__);
    AddProperty2(NewText("Display Name", offsetof(C, m_DisplayName)), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Sort Rank", offsetof(C, m_SortRank), sizeof(int), nullptr, CProperty::kEditable, 0,
                                  nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Total Rounds In Set", offsetof(C, m_TotalRoundsInSet), sizeof(unsigned int),
                                   nullptr, CProperty::kEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
}

// Only the values taken from the set change; the key m_FileName stays as the entry was made.
void CRoundSetInfoCacheItem::Update(CRoundSet* set) {
    m_DisplayName = set->GetName();
    m_SortRank = set->m_SortRank;
    m_TotalRoundsInSet = set->GetNumItems();
}

// One array property holds the entries, each stored as an object property of the item class.
DEFINE_CLASS_INFO(CRoundSetInfoCache, CObject, 1.0f, false)
void CRoundSetInfoCache::AddProperties() {
    typedef CRoundSetInfoCache C;
    AddProperty2(NewArrayProperty<CRoundSetInfoCacheItem*>(
                     "Round Sets", offsetof(C, m_RoundSets), "m_RoundSets",
                     new CPObjectProperty("Round Set", 0, sizeof(CObject*), nullptr,
                                          CRoundSetInfoCacheItem::SGetClassInfo(), CProperty::kEditable, nullptr,
                                          nullptr),
                     CProperty::kEditable),
                 __FILE__, __LINE__);
}

namespace {

// The cache lives in static storage and is destroyed by an exit hook after its
// last save, never by a static destructor.
alignas(CRoundSetInfoCache) unsigned char s_Storage[sizeof(CRoundSetInfoCache)];
// s_pCache is the file's cache, built in s_Storage; s_pReplacement, when set, takes its place for
// Instance and IsLoaded.
CRoundSetInfoCache* s_pCache = nullptr;
CRoundSetInfoCache* s_pReplacement = nullptr;

// Runs only as the exit hook, which Instance registers after building s_pCache. The destructor is
// called by hand because the object was placement-constructed, and the pointer is cleared so that
// IsLoaded stops counting it.
void SaveAndDestroy() {
    s_pCache->Save();
    s_pCache->~CRoundSetInfoCache();
    s_pCache = nullptr;
}

} // namespace

CRoundSetInfoCache* CRoundSetInfoCache::Instance() {
    if (s_pReplacement)
        return s_pReplacement;
    if (!s_pCache) {
        s_pCache = ::new (s_Storage) CRoundSetInfoCache;
        s_pCache->Load();
        // The hook is registered after Load, so the exit save writes whatever Load left, including
        // the defaults after a failed read.
        atexit(SaveAndDestroy);
    }
    return s_pCache;
}

bool CRoundSetInfoCache::IsLoaded() { return s_pReplacement || s_pCache; }

// Returns the previous replacement so that the caller can put it back; passing null makes Instance
// return the file's cache again. Replace neither saves nor deletes either cache.
CRoundSetInfoCache* CRoundSetInfoCache::Replace(CRoundSetInfoCache* cache) {
    CRoundSetInfoCache* previous = s_pReplacement;
    s_pReplacement = cache;
    return previous;
}

// Checking IsLoaded first stops a save from building and loading the cache only to write it back.
// With a replacement set, the replacement is written to the same file.
void CRoundSetInfoCache::SaveIfLoaded() {
    if (IsLoaded())
        Instance()->Save();
}

namespace {

CTranslatedJString CacheSetAsideString("The round sets' summary is made again.",
                                       "what the game did when the round sets' summary file could not be read");

// Carries the cache in and the read result out through the void pointer that
// RunWithRefusalsReturned passes to its callback.
struct CCacheRead {
    CRoundSetInfoCache* m_pCache;
    bool        m_Read;
};

void ReadCacheFile(void* context) {
    CCacheRead* read = static_cast<CCacheRead*>(context);
    read->m_Read = read->m_pCache->ReadAscii(kCacheFile, kReadFlags);
}

} // namespace

// A missing file resets the cache and returns false without setting anything aside. An existing
// file that the reader refuses or fails on is set aside, the cache is reset, and false is
// returned. m_Read starts out false so that a refused call, which never sets it, still counts as a
// failure.
bool CRoundSetInfoCache::Load() {
    // The player's own file: one that cannot be read is set aside and the
    // summary is made again as the sets are met.
    CCacheRead read = {this, false};
    const bool exists = CFile::Exists(kCacheFile, kFileNativePath);
    if (!exists || !RunWithRefusalsReturned(ReadCacheFile, &read) || !read.m_Read) {
        if (exists)
            SetAsideDamagedFile(kCacheFile, CacheSetAsideString.GetCharPtr());
        ResetToDefault();
    }
    const bool ok = read.m_Read;
    // Entries without a key could never be found again: dropped.
    for (uint32_t i = m_RoundSets.GetCount(); i-- > 0;)
        if (!m_RoundSets[i] || m_RoundSets[i]->m_FileName.IsEmpty()) {
            // Walking from the end means RemoveByIndex shifts only entries already checked: with
            // three entries and index 1 empty, i visits 2, then 1 (removed, the old 2 moves down),
            // then 0.
            delete m_RoundSets[i];
            m_RoundSets.RemoveByIndex(i);
        }
    return ok;
}

bool CRoundSetInfoCache::Save() const {
    if (DoesFileHaveReadOnlyAttribute(kCacheFile))
        SetFileReadOnlyAttribute(kCacheFile, false);
    const bool written = WriteAscii(kCacheFile, kWriteFlags);
    if (!written)
        ReportFailedSave(kCacheFile);
    return written;
}

// Finds or creates the entry by the set's file name, then refreshes it only when the list already
// has that set loaded.
CRoundSetInfoCacheItem* CRoundSetInfoCache::GetInfoForRoundSet(uint32_t roundSet) {
    CRoundSetList* list = CRoundSetList::Instance();
    CRoundSetInfoCacheItem* item = GetInfoForRoundSet(list->GetFileName(roundSet));
    if (CRoundSet* set = list->GetLoadedObject(roundSet))
        item->Update(set);
    return item;
}

// Case-insensitive linear search, so "A.dat" and "a.DAT" share one entry. Entries are dereferenced
// without a null check, which relies on Load having dropped null ones. A new entry gets defaults
// and the key, is filled from the set the list returns for that name when there is one, and is
// appended at the end.
CRoundSetInfoCacheItem* CRoundSetInfoCache::GetInfoForRoundSet(const CJString& key) {
    for (uint32_t i = 0; i < m_RoundSets.GetCount(); ++i)
        if (m_RoundSets[i]->m_FileName.CompareNoCase(key) == 0)
            return m_RoundSets[i];
    CRoundSetInfoCacheItem* item = new CRoundSetInfoCacheItem;
    item->ResetToDefault();
    item->m_FileName = key;
    CRoundSetList* list = CRoundSetList::Instance();
    if (CRoundSet* set = list->GetObject(uint32_t(list->FindNoFail(key))))
        item->Update(set);
    m_RoundSets.Add(item);
    return item;
}
