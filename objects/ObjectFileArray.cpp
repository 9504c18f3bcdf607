#include "objects/ObjectFileArray.h"

#include <cmath>

#include "drawing/SystemSurfacePrinter.h"
#include "foundation/JString.h"
#include "foundation/Platform.h"
#include "foundation/TextHelpers.h"

void CObjectFileArrayItem::ObjectWasReferenced() {
    m_LastUsed = GetSystemTickCount();
    ++m_UsesSinceLoad;
    ++m_TotalUses;
}

void CObjectFileArrayItem::ObjectWasLoaded() {
    m_UsesSinceLoad = 0;
    ++m_LoadCount;
}

void CObjectFileArrayItem::ObjectWasUnloaded() {
    m_AlwaysKeepLoaded = 0;
    m_IsReferenced = 0;
    m_Preloaded = 0;
    ++m_UnloadCount;
}

CObjectFileArrayItem* CObjectFileArray::GetItemData(uint32_t) { return nullptr; }
CObject* CObjectFileArray::LoadItem(uint32_t) { return nullptr; }
void CObjectFileArray::UnloadItem(uint32_t) {}
CClassInfo* CObjectFileArray::GetClassInfo() { return nullptr; }
bool CObjectFileArray::GetPropertyFilePathName(const CObject*, CJString*) { return false; }
int CObjectFileArray::GetObjectIndexForPObject(const CObject*) { return -1; }
bool CObjectFileArray::ListHasBeenEnumerated() { return true; }
void CObjectFileArray::BuildObjectList(const char*, const char*, unsigned int) {}
void CObjectFileArray::RegisterList(const char*, const char*) {}

void CObjectFileArray::ClearAllIsReferencedFlags() {
    for (uint32_t i = 0; i < GetNumItems(); ++i)
        if (CObjectFileArrayItem* item = GetItemData(i)) {
            item->m_IsReferenced = 0;
            item->m_Preloaded = 0;
        }
}

bool CObjectFileArray::GetIsReferencedFlag(uint32_t i) {
    CObjectFileArrayItem* item = GetItemData(i);
    return item && item->m_IsReferenced;
}

bool CObjectFileArray::GetAlwaysKeepLoadedFlag(uint32_t i) {
    CObjectFileArrayItem* item = GetItemData(i);
    return item && item->m_AlwaysKeepLoaded;
}

void CObjectFileArray::SetAlwaysKeepLoadedFlag(uint32_t i, bool keep) {
    if (CObjectFileArrayItem* item = GetItemData(i))
        item->m_AlwaysKeepLoaded = keep ? 1 : 0;
}

void CObjectFileArray::LoadAll(bool preload) {
    for (uint32_t i = 0; i < GetNumItems(); ++i) {
        LoadItem(i);
        if (preload)
            PreloadItemNow(i);
    }
}

void CObjectFileArray::BuildAll(bool preload) {
    for (uint32_t i = 0; i < GetNumItems(); ++i) {
        const bool wasLoaded = ObjectIsLoaded(i);
        if (!wasLoaded)
            LoadItem(i);
        if (preload)
            PreloadItemNow(i);
        if (!wasLoaded)
            UnloadItem(i);
    }
}

void CObjectFileArray::UnloadAllItems() {
    if (!ListHasBeenEnumerated())
        return;
    for (uint32_t i = 0; i < GetNumItems(); ++i)
        if (ObjectIsLoaded(i))
            UnloadItem(i);
}

void CObjectFileArray::UnloadNonreferencedItems() {
    for (uint32_t i = 0; i < GetNumItems(); ++i) {
        CObjectFileArrayItem* item = GetItemData(i);
        if (item && !item->m_IsReferenced && !item->m_AlwaysKeepLoaded && ObjectIsLoaded(i))
            UnloadItem(i);
    }
}

void CObjectFileArray::UnloadItemsNotUsedRecently(float seconds) {
    if (seconds <= 0.0f)
        seconds = 180.0f;
    const uint32_t threshold = uint32_t(lroundf(seconds * 1000.0f));
    const uint32_t now = GetSystemTickCount();
    uint32_t count = 0;
    CJString names;
    for (uint32_t i = 1; i < GetNumItems(); ++i) {
        CObjectFileArrayItem* item = GetItemData(i);
        if (!item || !ObjectIsLoaded(i) || item->m_AlwaysKeepLoaded || item->m_LockCount ||
            uint32_t(now - item->m_LastUsed) < threshold)
            continue;
        UnloadItem(i);
        ++count;
        names += GetFileNameFromPathName(GetJString(i).GetCharPtr());
        names += ",";
    }
    if (!count)
        return;
    CJString text;
    text.Format("<><> Unloaded %d Assets: ", int(count));
    text += names;
    CSystemSurfacePrinter::Instance()->Print(text.GetCharPtr(), true, 0);
}

void CObjectFileArray::SetAlwaysKeepLoadedFlagsForAllCurentlyLoadedItems() {
    for (uint32_t i = 0; i < GetNumItems(); ++i)
        if (ObjectIsLoaded(i))
            SetAlwaysKeepLoadedFlag(i, true);
}
