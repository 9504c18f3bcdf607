#include "bricks/BrickNameCache.h"

CBrickNameCache BrickNameCache;

bool CBrickNameCache::Find(const char* name, CBrickBase** brick) const {
    for (uint32_t i = 0; i < m_Entries.GetCount(); ++i)
        if (m_Entries[i].name.CompareNoCase(name) == 0) {
            *brick = m_Entries[i].brick;
            return true;
        }
    return false;
}

void CBrickNameCache::Add(const char* name, CBrickBase* brick) {
    CEntry entry = {CJString(name), brick};
    m_Entries.Add(entry);
}

void CBrickNameCache::Clear() {
    m_Entries.RemoveAll();
}
