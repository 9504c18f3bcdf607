#pragma once
// The base of every object-file list: a named list whose items carry a usage
// record, so that the asset-list registry can load, build, sweep and unload all
// lists alike. The item classes' lists derive from it (through the templates of
// ObjectArrayTemplate.h) and supply the items; the sound list derives directly.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "foundation/VirtualArray.h"
#include "objects/FileListList.h"

class CClassInfo;
class CNewFileOptions;
class CObject;
class CRemapList;
class CVirtualTree;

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

// What one enumeration of an object-file list searches for.
struct CObjectFileEnumeration {
    const char*         m_pListName;            // for the progress line
    const char*         m_pRoot;                // "Resources", or "Resources|Fonts" to search one sub-folder
    unsigned int        m_Flags;                // enumeration flags
    const char*         m_pSourceMask;          // "TGA,RLA"; empty for folder items
    const char*         m_pNativeMask;          // built data in the cache folder; may be empty
    bool                m_FolderItems;          // items are "-" folders, not files
    const char*         m_pAdditionalLocation;  // a folder outside the data folder; may be null
};

class CObjectFileArray : public CSimpleVirtualArray {
public:
                        CObjectFileArray();
                        ~CObjectFileArray() override;           // leaves the asset-list registry

    using CSimpleVirtualArray::Find;
    int                 Find(const char* name, uint32_t hint = kArrayAbsent) const override;  // then the legacy names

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
    void                BuildAll(bool preload);                             // each item once, by the build log
    void                UnloadAllItems();
    void                UnloadNonreferencedItems();
    void                UnloadItemsNotUsedRecently(float seconds);          // 0 or less: 180 seconds
    void                SetAlwaysKeepLoadedFlagsForAllCurentlyLoadedItems();
    void                AddRemapLegacyNameEntry(const char* legacyName, const char* currentName);

    // The asset-list registry keeps count of the records it holds for the list.
    void                NoteRegistered(bool registered)     { m_Registrations += registered ? 1 : -1; }
    void                ForgetRegistrations()               { m_Registrations = 0; }

protected:
    // Services of the item-class lists that do not depend on the item class.
    // Enumerates by the request: root and enumeration folders, and the item
    // names, cleaned, sorted ignoring case and without duplicates.
    static void         EnumerateItemNames(const CObjectFileEnumeration& request, CJString* root,
                                           CJString* enumerationFolder, CArrayNonPOD<CJString>* names);
    [[noreturn]] static void ReportLoadingLoop(const CJString& name);
    // An item's file that a read takes from the writable data folder is the
    // player's copy: read with refusals returned. One that cannot be read is
    // set aside (the player told) and null answered, so that the shipped file
    // is read in its place; what the refused read had shown the slot goes.
    static CObject*     ReadWritableDataCopy(const CJString& path, uint32_t flags, CObject** slot, bool references);
    static void         MakeItemFolderAndFile(const CJString& root, const CJString& name, CJString* folder,
                                              CJString* file);
    static void         MakeItemSavePath(const CJString& root, const CJString& name, const CJString& saveExtension,
                                         bool folderItems, CJString* out);
    static CVirtualTree* NewFolderTree(CVirtualArray* list);
    static void         RebuildFolderTree(CVirtualTree* tree, CVirtualArray* list);
    static void         DeleteFolderTree(CVirtualTree* tree);
    static bool         SaveNewObject(const CObject* object);
    static CNewFileOptions* NewObjectFileOptions(const CJString& root, const CJString& saveExtension,
                                                 CClassInfo* classInfo);
    static CJString     GetNewFileName(CNewFileOptions* options, const CJString& saveExtension,
                                       CClassInfo** chosenClass);   // the item name; the class to make
    void                AddToRegistry(const char* listName, const char* autoBuildPath,
                                      CImageBrowserItemBridgeFactory factory);
    CJString            GetRegisteredName();                        // the registry's name; empty when none

private:
    CRemapList*         m_pLegacyNames;                             // made on first entry; owned
    int32_t             m_Registrations;
};
