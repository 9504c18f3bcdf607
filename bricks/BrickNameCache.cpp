/*
 * Caches brick lookups by name in two parallel arrays, searched linearly and case-insensitively
 * from the start. Add appends without checking for an existing name, so Find returns the earliest
 * entry. Flush empties both arrays.
 */
#include "bricks/BrickNameCache.h"

CBrickNameCache BrickNameCache;

namespace {
const uint32_t kInitialCapacity = 50;
}

CBrickNameCache::CBrickNameCache() {
    m_Names.GrowToSize(kInitialCapacity);
    m_Bricks.GrowToSize(kInitialCapacity);
}

bool CBrickNameCache::Find(const CJString& name, CBrickBase** brick) const {
    for (uint32_t i = 0; i < m_Bricks.GetCount(); ++i)
        if (m_Names[i].CompareNoCase(name) == 0) {
            *brick = m_Bricks[i];
            return true;
        }
    return false;
}

void CBrickNameCache::Add(const CJString& name, CBrickBase* brick) {
    m_Names.Add(name);
    m_Bricks.Add(brick);
}

void CBrickNameCache::Flush() {
    m_Names.RemoveAll();
    m_Bricks.SetNumItems(0);
}
