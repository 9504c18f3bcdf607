#pragma once
// The round-set menu's summary of every set, kept in "Roundsets.dat" in the
// working folder, so that the menu shows the sets' names, round counts and
// ranks without reading every set's file. An entry is brought up to date
// whenever its set happens to be loaded; a set seen for the first time is
// loaded once to fill its entry.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "objects/Object.h"

class CRoundSet;

class CRoundSetInfoCacheItem : public CObject {
    DECLARE_CLASS_INFO(CRoundSetInfoCacheItem)
public:
                        CRoundSetInfoCacheItem()            { InitProperties(); }
                        ~CRoundSetInfoCacheItem() override  { FreeProperties(); }

    void                Update(CRoundSet* set);             // the set's name, rank and round count

    CJString            m_FileName;                         // "File Name", the key: the set's file name
    CJString            m_DisplayName;                      // "Display Name"
    int                 m_SortRank;                         // "Sort Rank"
    uint32_t            m_TotalRoundsInSet;                 // "Total Rounds In Set"
};

class CRoundSetInfoCache : public CObject {
    DECLARE_CLASS_INFO(CRoundSetInfoCache)
public:
                        CRoundSetInfoCache()                { InitProperties(); }
                        ~CRoundSetInfoCache() override      { FreeProperties(); }

    static CRoundSetInfoCache* Instance();                  // loaded on first use; saved and destroyed at exit
    static bool         IsLoaded();
    static CRoundSetInfoCache* Replace(CRoundSetInfoCache* cache);  // Instance answers it from now on (null: the file's); the previous
    static void         SaveIfLoaded();                     // the quit path's save

    // False when the file could not be read: an empty cache. An unreadable
    // file is kept aside as "Roundsets.dat.damaged" and the player is told.
    bool                Load();
    bool                Save() const;                       // false when not written: the old file stays, the player is told

    CRoundSetInfoCacheItem* GetInfoForRoundSet(uint32_t roundSet);      // a round-set list index
    CRoundSetInfoCacheItem* GetInfoForRoundSet(const CJString& key);    // by file name
    uint32_t            GetNumItems() const                 { return m_RoundSets.GetCount(); }

    CArrayPOD<CRoundSetInfoCacheItem*> m_RoundSets;         // "Round Sets", owned, in the order made
};
