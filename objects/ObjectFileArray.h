#pragma once
// The base of every object-file list: a named list whose items carry a usage
// record, so that the asset-list registry can load, build, sweep and unload all
// lists alike. The item classes' lists derive from it and supply the items.

#include <cstdint>

#include "foundation/VirtualArray.h"

class CClassInfo;
class CJString;
class CObject;

// How an item has been used since it was loaded; all zero when made.
struct CObjectFileArrayItem {
    uint32_t            m_LastUsed;             // millisecond tick of the last reference
    uint32_t            m_UsesSinceLoad;
    uint32_t            m_TotalUses;
    uint32_t            m_LoadCount;
    uint32_t            m_UnloadCount;
    uint32_t            m_LockCount;            // a locked item is never swept
    int32_t             m_AlwaysKeepLoaded;
    int32_t             m_IsReferenced;
    int32_t             m_Preloaded;

    void                ObjectWasReferenced();
    void                ObjectWasLoaded();
    void                ObjectWasUnloaded();
};

class CObjectFileArray : public CSimpleVirtualArray {
public:
    virtual CObjectFileArrayItem* GetItemData(uint32_t i);                  // null here
    virtual CObject*    LoadItem(uint32_t i);                               // null here
    virtual void        UnloadItem(uint32_t i);                             // nothing here
    virtual void        ClearAllIsReferencedFlags();                        // also clears preloaded
    virtual bool        GetIsReferencedFlag(uint32_t i);
    virtual bool        GetAlwaysKeepLoadedFlag(uint32_t i);
    virtual void        SetAlwaysKeepLoadedFlag(uint32_t i, bool keep);
    virtual CClassInfo* GetClassInfo();                                     // null here
    virtual bool        GetPropertyFilePathName(const CObject* object, CJString* path);  // false here
    virtual int         GetObjectIndexForPObject(const CObject* object);    // -1 here
    virtual bool        ListHasBeenEnumerated();                            // true here
    virtual void        BuildObjectList(const char* listName, const char* rootFolder, unsigned int flags);
    virtual void        RegisterList(const char* listName, const char* autoBuildPath);

    void                LoadAll(bool preload);
    void                BuildAll(bool preload);                             // reads every item not loaded yet once
    void                UnloadAllItems();
    void                UnloadNonreferencedItems();
    void                UnloadItemsNotUsedRecently(float seconds);          // 0 or less: 180 seconds
    void                SetAlwaysKeepLoadedFlagsForAllCurentlyLoadedItems();
};
