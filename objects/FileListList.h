#pragma once
// CFileListList, the registry of every asset list of the game, through which
// the object-file lists are built, loaded and unloaded together.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "foundation/VirtualArray.h"

class CImageBrowserItemBridge;
class CObject;
class CObjectFileArray;
class CVirtualTree;

typedef CImageBrowserItemBridge* (*CImageBrowserItemBridgeFactory)(CVirtualTree* tree, unsigned int index);

// One registered asset list.
struct CFileListInfo {
    CJString                        m_Name;
    CJString                        m_AutoBuildPath;
    CObjectFileArray*               m_pList;
    CImageBrowserItemBridgeFactory  m_Factory;
    int32_t                         m_AllowUnload;
};

extern int32_t g_UnloadedEverything;    // 1 once every list was unloaded

// The registry of every asset list, in registration order; its item names are the list names.
class CFileListList : public CSimpleVirtualArray {
public:
    static CFileListList&   Instance();

    uint32_t                AddList(const char* name, const char* autoBuildPath, CObjectFileArray* list,
                                    CImageBrowserItemBridgeFactory factory, bool allowUnload);  // the index
    void                    TellEachListToBuildItselfNowIfItHasAnAutoBuildFromPathSet();
    void                    LoadAllItemsInAllLists(bool withReferences);
    void                    BuildAllItemsInAllLists(bool preload);
    void                    BuildAllItemsInAllListsExcept(bool preload, const char* a, const char* b, const char* c);
    void                    UnloadAllLists();                           // the last list first
    void                    UnloadItemsNotUsedRecently(float seconds);  // lists that allow it
    void                    UnloadNonreferencedItems()                  {}
    void                    ClearAllIsReferencedFlags();
    void                    SetAlwaysKeepLoadedFlagsForAllCurentlyLoadedItems();
    void                    SetListAllowUnload(CObjectFileArray* list, bool allow);
    bool                    GetAlwaysKeepLoaded() const                 { return m_AllKeptLoaded != 0; }

    CFileListInfo*          GetListInfo(CObjectFileArray* list);        // null when not registered
    int                     GetListIndex(CObjectFileArray* list);       // -1 when not registered
    int                     GetListIndexOfArray(const CVirtualArray* list) const;   // -1: no record holds it
    CObjectFileArray*       GetListAt(uint32_t i) const;                // null past the end
    CFileListInfo*          GetListInfoAt(uint32_t i) const;            // null past the end
    bool                    FindAssetIndex(CObject* object, unsigned int* list, unsigned int* item);
    bool                    GetPropertyFilePathName(const CObject* object, CJString* path);
    static bool             SGetPropertyFilePathName(const CObject* object, CJString* path);
    const char*             GetString(uint32_t i) const override;       // the list's name; null past the end
    CJString                GetJString(uint32_t i) const override;
    uint32_t                GetNumItems() const override                { return m_Lists.GetCount(); }
    void                    RemoveAllLists();                           // forgets every record
    void                    RemoveList(CObjectFileArray* list);         // every record of the list

private:
                            CFileListList() : m_AllKeptLoaded(0), m_HookRegistered(0) {}
                            ~CFileListList() override;

    CArrayPOD<CFileListInfo*> m_Lists;                                  // owned
    int32_t                 m_AllKeptLoaded;
    int32_t                 m_HookRegistered;
};

// A static object whose construction asks a list to register itself.
class CListRegisterer {
public:
                            CListRegisterer(CObjectFileArray* list, const char* name, const char* path);
};
