#include "sound/SoundList.h"

#include <cstring>
#include <strings.h>

CSoundList::~CSoundList() {
    for (uint32_t i = m_Items.GetCount(); i-- > 0;)
        delete m_Items[i];
}

const char* CSoundList::GetString(uint32_t i) const {
    return i < m_Items.GetCount() ? m_Items[i]->m_Name.GetCharPtr() : nullptr;
}

CJString CSoundList::GetJString(uint32_t i) const {
    return i < m_Items.GetCount() ? m_Items[i]->m_Name : CJString();
}

CObjectFileArrayItem* CSoundList::GetItemData(uint32_t i) {
    return i < m_Items.GetCount() ? &m_Items[i]->m_Usage : nullptr;
}

int CSoundList::EnumerateFilesCallbackProcessFileCallBack(const char* name, CFileInfo*) {
    CSoundListItem* item = new CSoundListItem;
    item->m_Name = name;
    memset(&item->m_Usage, 0, sizeof(item->m_Usage));
    m_Changed = 1;
    return int(m_Items.Add(item));
}

int CSoundList::EnumerateFilesCallbackIsFileNameInList(const char* name) {
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        if (!strcasecmp(m_Items[i]->m_Name.GetCharPtr(), name))
            return 1;
    return 0;
}
