// "Roundsets.dat" from outside: the input is the round-set summary file in the
// working folder (the preferences folder), as it stands when the first byte is
// even, inside a compression record written by the file layer when it is odd.
// The cache is loaded as the program loads it; every entry is then found again
// by its own key (and the key in other case), the entry of every set of the
// round-set list is looked up by list index (refreshed from the set when that
// is loaded, made from it when it is new), the round-set menu fills its list
// from the cache and its order is asked of every pair of lines, and the cache
// is saved as the game saves it and read back: both must write the same text.
//
// The round and round-set lists are the sample data's, in a scratch copy. The
// sets are put away again after each input, so the next input meets them
// unloaded and its entries keep what the file said until a set is loaded.
// The copy leaves the user-made sample set out: its twelve rounds, read again
// for every input, would take four fifths of the harness's time, and a
// user-made set's reading has a harness of its own (shell_usermadesets).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bricks/RoundList.h"
#include "drawing/FontList.h"
#include "foundation/FileBuf.h"
#include "fuzz/FuzzDataFolder.h"
#include "fuzz/FuzzRefusal.h"
#include "fuzz/FuzzWorkFolder.h"
#include "objects/ObjectStream.h"
#include "shell/RoundSet.h"
#include "shell/RoundSetList.h"
#include "shell/RoundSetMenu.h"
#include "shell/RoundSetSummary.h"
#include "shell/Stats.h"
#include "windows/JWindow.h"

namespace {

const size_t kMaxFile = 0x10000;                        // a longer file adds nothing new
const uint32_t kMostEntriesLookedAt = 64;               // each entry costs the same: more add nothing new
const char kUserMadeSample[] = "Resources/Round Sets/Workshop Sample.BrixelonDR";

// Reachable from here while the file is read, so a refusal abandons nothing.
CRoundSetInfoCache* g_pCache = nullptr;
CRoundSetInfoCache* g_pReadBack = nullptr;
CSelectRoundSetMenu* g_pMenu = nullptr;
CRoundSetList* g_pSets = nullptr;
CStats* g_pStats = nullptr;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// Both caches' texts as the file holds them, without the compression record.
bool SameText(const CRoundSetInfoCache* a, const CRoundSetInfoCache* b) {
    CMemFileBuf* x = new CMemFileBuf;
    CMemFileBuf* y = new CMemFileBuf;
    CObjectStream first, second;
    first.Open(x, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
    second.Open(y, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
    a->WriteAscii(&first, true);
    b->WriteAscii(&second, true);
    first.Flush();
    second.Flush();
    return x->GetLength() == y->GetLength() && std::memcmp(x->GetData(), y->GetData(), x->GetLength()) == 0;
}

int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// Each entry found again by its key, in the case it was written and in capitals.
void FindByKeys(CRoundSetInfoCache* cache) {
    const uint32_t count = cache->GetNumItems();
    for (uint32_t i = 0; i < count && i < kMostEntriesLookedAt; ++i) {
        CRoundSetInfoCacheItem* entry = cache->m_RoundSets[i];
        Require(entry != nullptr && !entry->m_FileName.IsEmpty());
        const CJString key = entry->m_FileName;
        CRoundSetInfoCacheItem* found = cache->GetInfoForRoundSet(key);
        Require(found->m_FileName.CompareNoCase(key) == 0);
        CJString capitals = key;
        capitals.ToUpper();
        Require(cache->GetInfoForRoundSet(capitals)->m_FileName.CompareNoCase(key) == 0);
        Require(cache->GetNumItems() == count);         // a key that is there makes no entry
    }
}

void FindByListIndex(CRoundSetInfoCache* cache) {
    for (uint32_t i = 0; i < g_pSets->GetNumItems(); ++i) {
        CRoundSetInfoCacheItem* entry = cache->GetInfoForRoundSet(i);
        Require(entry->m_FileName.CompareNoCase(g_pSets->GetFileName(i)) == 0);
        if (CRoundSet* set = g_pSets->GetLoadedObject(i)) {
            Require(entry->m_SortRank == set->m_SortRank);
            Require(entry->m_TotalRoundsInSet == set->GetNumItems());
        }
    }
}

// The menu's lines sorted by the menu's order: it must be an order.
void FillMenu() {
    g_pMenu = new CSelectRoundSetMenu(nullptr, false);
    const CTypedDynamicList<unsigned>& items = g_pMenu->GetItems();
    const uint32_t lines = items.GetNumItems();
    Require(lines <= g_pSets->GetNumItems());
    for (uint32_t a = 0; a < lines; ++a)
        for (uint32_t b = 0; b < lines; ++b)
            for (int column = 0; column < 3; ++column) {
                void* nodeA = reinterpret_cast<void*>(uintptr_t(a));
                void* nodeB = reinterpret_cast<void*>(uintptr_t(b));
                const int ab = ListItemCompare(column, items.GetJString(a), items.GetJString(b), nullptr, nodeA, nodeB);
                const int ba = ListItemCompare(column, items.GetJString(b), items.GetJString(a), nullptr, nodeB, nodeA);
                Require(Sign(ab) == -Sign(ba));
                Require(a != b || ab == 0);
            }
    delete g_pMenu;
    g_pMenu = nullptr;
}

void ReadCache(const uint8_t* data, size_t size) {
    BrixFuzz::EnterWorkFolder();
    BrixFuzz::RemoveWorkFiles("", "Roundsets.dat");
    Require(BrixFuzz::WriteWorkFile("Roundsets.dat", data + 1, size - 1, data[0] & 1));
    g_pCache = new CRoundSetInfoCache;
    g_pCache->Load();
    CRoundSetInfoCache::Replace(g_pCache);
    FindByKeys(g_pCache);
    FindByListIndex(g_pCache);
    FillMenu();

    // Saved as the game saves it, and read back the same.
    Require(g_pCache->Save());
    g_pReadBack = new CRoundSetInfoCache;
    Require(g_pReadBack->Load());
    Require(SameText(g_pCache, g_pReadBack));
}

void Clean() {
    CRoundSetInfoCache::Replace(nullptr);
    delete g_pMenu;
    g_pMenu = nullptr;
    delete g_pCache;
    g_pCache = nullptr;
    delete g_pReadBack;
    g_pReadBack = nullptr;
    for (uint32_t i = 0; i < g_pSets->GetNumItems(); ++i)
        g_pSets->UnloadItem(i);
    BrixFuzz::LeaveWorkFolder();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!BrixFuzz::MakeScratchDataFolderNamed("brix-fuzz-roundsetcache", true) ||
        !BrixFuzz::MakeWorkFolder("brix-fuzz-roundsetcache-work"))
        std::abort();
    std::remove((std::string(BrixFuzz::ScratchFolder()) + "/" + kUserMadeSample).c_str());
    FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
    const int medium = FontList.Find("Fonts/Medium");
    if (medium >= 0)
        CJWindow::pGlobalSystemFont = FontList.GetObject(uint32_t(medium));
    CRoundList::Instance().BuildObjectList("Rounds", "Resources", 0);
    g_pSets = new CRoundSetList;
    g_pSets->BuildObjectList("Round Sets", "Resources", 0);
    g_pSets->DoDelayedSetupNowIfNotDoneAlready();
    // The players' statistics: a first run's, the guest alone.
    BrixFuzz::EnterWorkFolder();
    g_pStats = new CStats;
    g_pStats->Load();
    CStats::Replace(g_pStats);
    BrixFuzz::LeaveWorkFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kMaxFile)
        return 0;
    BrixFuzz::RunPlayerFile([&] { ReadCache(data, size); }, Clean);
    return 0;
}
