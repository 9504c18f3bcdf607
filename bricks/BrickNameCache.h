#pragma once
// Bricks already looked up by scripting name, misses included, so a script
// asking every update searches the brick list once per name. Emptied whenever
// any brick is made or destroyed, so an entry never outlives the bricks it was
// found among.

#include "foundation/Array.h"
#include "foundation/JString.h"

class CBrickBase;

class CBrickNameCache {
public:
                        CBrickNameCache();                  // room for 50 names

    bool                Find(const CJString& name, CBrickBase** brick) const;  // false: not cached
    bool                Find(const char* name, CBrickBase** brick) const    { return Find(CJString(name), brick); }
    void                Add(const CJString& name, CBrickBase* brick);       // null: known to be missing
    void                Add(const char* name, CBrickBase* brick)            { Add(CJString(name), brick); }
    void                Flush();
    uint32_t            GetCount() const                            { return m_Bricks.GetCount(); }

private:
    CArrayNonPOD<CJString> m_Names;                         // parallel to the bricks
    CArrayPOD<CBrickBase*> m_Bricks;
};

extern CBrickNameCache BrickNameCache;
