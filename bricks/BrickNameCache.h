#pragma once
// Bricks already looked up by scripting name, misses included, so a script
// asking every update searches the brick list once per name. Emptied when a
// round's bricks change.

#include "foundation/Array.h"
#include "foundation/JString.h"

class CBrickBase;

class CBrickNameCache {
public:
    bool                Find(const char* name, CBrickBase** brick) const;   // false: not cached
    void                Add(const char* name, CBrickBase* brick);          // null: known to be missing
    void                Clear();
    uint32_t            GetCount() const                            { return m_Entries.GetCount(); }

private:
    struct CEntry {
        CJString        name;
        CBrickBase*     brick;
    };
    CArrayNonPOD<CEntry> m_Entries;
};

extern CBrickNameCache BrickNameCache;
