/*
 * Keeps a lazily built list of the named items of class T. BuildObjectList only records a root
 * folder and flags; the first call that needs names, a count, an object or the folder tree runs
 * Enumerate. Enumerate asks the file-array base for item names, makes one owned record per name,
 * then builds a folder tree. GetObject reads an item on first use through Load, which flags the
 * record while it reads, builds the path from the first source extension and keeps the result only
 * if it is a T. The hook structs choose E's static functions when E declares them, and
 * CObjectArrayTemplate adds making new items, which are appended and saved at once.
 */
#pragma once
// The object-file list of one item class T: the files of T below a root folder,
// named by their paths without extension, enumerated on first use and each read
// on first use. E names the class whose static hooks give the file extensions
// (normally T itself):
//   GetSourceDataFileMask()     "TGA,RLA"; empty when items have no file of their own (required)
//   GetNativeDataFileMask()     built data in the cache folder                 (default "property")
//   GetSaveExtension()          the file an item is saved in, without dot      (default null)
//   CountSourceFilesOrFolders() 0: items are files; 1: "-" folders with "Properties.txt" (default 0)

#include <cstdint>
#include <type_traits>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "foundation/PathUtils.h"
#include "foundation/Platform.h"
#include "objects/Object.h"
#include "objects/ObjectFileArray.h"

class CImageBrowserItemBridge;

// The record of one item; the list owns it and the object in it.
template <class T>
struct CObjectArrayTemplateItem : public CPooledClassBase {
    explicit            CObjectArrayTemplateItem(const CJString& name)
                            : m_Name(name), m_pObject(nullptr), m_Loading(0), m_Usage() {}
                        // Deleting a record deletes its object, so FreeList also frees every
                        // loaded object.
                        ~CObjectArrayTemplateItem()             { delete m_pObject; }
                        // Copying is deleted because two records would then delete the same
                        // object.
                        CObjectArrayTemplateItem(const CObjectArrayTemplateItem&) = delete;
    CObjectArrayTemplateItem& operator=(const CObjectArrayTemplateItem&) = delete;

    CJString            m_Name;                 // below the root folder, or from "." or "/" as it stands
    T*                  m_pObject;              // null while not loaded
    // Non-zero only inside Load(uint32_t). GetObject reports a loop when it finds this set, which
    // can happen only when a read reaches GetObject for the same item before it finishes.
    int32_t             m_Loading;              // set while the object is read
    // Usage bookkeeping, updated when the object is referenced, loaded, unloaded or preloaded.
    CObjectFileArrayItem m_Usage;
};

// The hooks of an extension class, with the defaults of a class that declares none.
namespace ObjectArrayHooks {

// The primary template is used when E has no static GetNativeDataFileMask; the void_t
// specialisation below is chosen only when E::GetNativeDataFileMask() is a valid expression.
template <class E, class = void>
struct CNativeMask { static const char* Get() { return "property"; } };
template <class E>
struct CNativeMask<E, std::void_t<decltype(E::GetNativeDataFileMask())>> {
    static const char* Get() { return E::GetNativeDataFileMask(); }
};

// Same detection for GetSaveExtension; the null default makes GetSaveExtensionWithDot fall back to
// the first source extension.
template <class E, class = void>
struct CSaveExtension { static const char* Get() { return nullptr; } };
template <class E>
struct CSaveExtension<E, std::void_t<decltype(E::GetSaveExtension())>> {
    static const char* Get() { return E::GetSaveExtension(); }
};

// Same detection for CountSourceFilesOrFolders; only an answer of exactly 1 makes HasFolderItems
// true.
template <class E, class = void>
struct CFolderCount { static int Get() { return 0; } };
template <class E>
struct CFolderCount<E, std::void_t<decltype(E::CountSourceFilesOrFolders())>> {
    static int Get() { return E::CountSourceFilesOrFolders(); }
};

} // namespace ObjectArrayHooks

template <class T, class E = T>
class CObjectArrayBaseTemplate : public CObjectFileArray {
public:
    typedef CObjectArrayTemplateItem<T> CItem;

                        CObjectArrayBaseTemplate();
                        CObjectArrayBaseTemplate(const char* listName, const char* autoBuildPath);
                        ~CObjectArrayBaseTemplate() override;   // items, their objects, then the folder tree

    // Names and state; the reads run the delayed enumeration first.
    const char*         GetString(uint32_t i) const override;
    CJString            GetJString(uint32_t i) const override;
    CJString            GetListName() const override;           // empty when none was given
    const char*         GetRootFolderPath() const override      { return m_RootFolder.GetCharPtr(); }
    // Neither the index nor the delayed setup is checked here, so callers must pass an index of a
    // list that has already been enumerated.
    bool                ObjectIsLoaded(uint32_t i) const override   { return m_Items[i]->m_pObject != nullptr; }
    bool                ObjectIsLoading(uint32_t i) const override  { return m_Items[i]->m_Loading != 0; }
    CVirtualTree*       GetVirtualTree() override;
    void                PreloadItemNow(uint32_t i) const override;  // -1 ignored
    bool                CanPreview() const override             { return false; }
    // Drops the items and their objects but leaves m_BuildPending as it is.
    void                RemoveAll() override                    { FreeList(); }
    uint32_t            GetNumItems() const override;

    // The object-file list operations
    CObjectFileArrayItem* GetItemData(uint32_t i) override      { return &m_Items[i]->m_Usage; }
    // Loads on demand; an index past the end gives item 0's object.
    CObject*            LoadItem(uint32_t i) override           { return GetObject(i); }
    void                UnloadItem(uint32_t i) override;
    CClassInfo*         GetClassInfo() override                 { return T::SGetClassInfo(); }
    bool                GetPropertyFilePathName(const CObject* object, CJString* path) override;
    int                 GetObjectIndexForPObject(const CObject* object) override;
    // Also true before any BuildObjectList, because m_BuildPending starts at 0.
    bool                ListHasBeenEnumerated() override        { return !m_BuildPending; }
    void                BuildObjectList(const char* listName, const char* rootFolder, unsigned int flags) override;
    void                RegisterList(const char* listName, const char* autoBuildPath) override;

    // What a derived list may change
    virtual T*          Load(const char* folder, const char* file, T** slot);  // one object file
    virtual CImageBrowserItemBridgeFactory GetImageBrowserBridgeFactory()   { return nullptr; }
    virtual void        Load(uint32_t i);                       // when neither loaded nor loading
    virtual void        ForceLoadNow(uint32_t)                  {}
    virtual void        GetPropertyFilePathNameForItem(uint32_t i, CJString* out);
    virtual bool        GetShouldEnableReferencesWhenLoading()  { return false; }
    virtual const char* GetAdditionalNonDataPathLocationToFindFiles()   { return nullptr; }
    virtual uint32_t    GetAdditionalReadAsciiFileFlags()       { return 0; }
    virtual void        FreeList();                             // destroys every item, the last first
    virtual T*          Load(const char*, const char*)          { return nullptr; }
    virtual void        ItemsEnumerated()                       {}  // the items named, before the folder tree is made

    void                DoDelayedSetupNowIfNotDoneAlready();
    bool                GetIsDoneInitializing() const           { return !m_BuildPending; }
    uint32_t            GetNum()                                { return GetNumItems(); }
    T*                  GetObject(uint32_t i);                  // loaded on first use; item 0 past the end
    T*                  operator[](uint32_t i)                  { return GetObject(i); }
    T*                  GetObject(const char* name)             { return GetObject(uint32_t(FindNoFail(name))); }
    T*                  GetObject(const CJString& name)         { return GetObject(uint32_t(FindNoFail(name))); }
    int                 GetObjectIndex(const char* name);       // 0 when unknown
    // Does not run the delayed setup; while a build is pending it answers -1.
    int                 GetObjectIndexU(const T* object) const; // -1 when no item holds it
    int                 GetObjectIndexS(const T* object) const  { return GetObjectIndexU(object); }
    CItem*              GetObjectArrayItem(uint32_t i);         // loads the object; null for an empty list
    void                PreloadAllItemsNow();
    void                ForceLoadAllNow();
    CImageBrowserItemBridge* NewImageBrowserItemBridge(uint32_t i);
    CJString            GetSaveExtensionWithDot();
    uint32_t            AddObjectToList(T* object, const char* name);   // the new index

    static void         GetSourceExtensionList(CArrayNonPOD<CJString>* out);   // each with its dot
    // True only when E's folder-count hook returns exactly 1.
    static bool         HasFolderItems()                        { return ObjectArrayHooks::CFolderCount<E>::Get() == 1; }

protected:
    // Lets const readers run the delayed setup and load objects, both of which change the list.
    CObjectArrayBaseTemplate<T, E>* Mutable() const             { return const_cast<CObjectArrayBaseTemplate<T, E>*>(this); }

    // Each record is deleted by FreeList, and its object goes with it.
    CArrayPOD<CItem*>   m_Items;                                // owned
    // Filled by EnumerateItemNames; item paths for loading and saving are built from it.
    CJString            m_RootFolder;
    CJString            m_EnumerationFolder;
    // The caller's string must outlive the list.
    const char*         m_pListName;                            // not copied
    // Replaced after each enumeration and on every AddObjectToList rebuild, and deleted by the
    // destructor.
    CVirtualTree*       m_pFolderTree;                          // owned
    int32_t             m_Enumerated;
    // Non-zero from BuildObjectList until the next call that runs the delayed setup.
    int32_t             m_BuildPending;
    // The folder and flags BuildObjectList recorded, used only when Enumerate runs.
    CJString            m_PendingRootFolder;
    uint32_t            m_PendingFlags;

private:
    void                Enumerate();
};

// Adds making new items and the items as plain objects.
template <class T, class E = T>
class CObjectArrayTemplate : public CObjectArrayBaseTemplate<T, E> {
public:
    typedef CObjectArrayBaseTemplate<T, E> CBase;

                        CObjectArrayTemplate() {}
                        CObjectArrayTemplate(const char* listName, const char* autoBuildPath)
                            : CBase(listName, autoBuildPath) {}

    bool                ContainsCObjects() const override       { return true; }
    // Goes through Mutable because loading changes the list; an index past the end gives item 0's
    // object.
    CObject*            GetCObject(uint32_t i) const override   { return this->Mutable()->GetObject(i); }
    CClassInfo*         GetCObjectsClassInfo(uint32_t i) const override;
    using CBase::Add;
    int                 Add(const CJString& name) override;     // a new default object, saved at once
    CNewFileOptions*    AlocateAndSetNewFileOptions() override; // null without a save extension
    int                 AddUsingNewFileOptions(CNewFileOptions* options) override;

private:
    // Shared by Add and AddUsingNewFileOptions; classInfo may name a class derived from T.
    int                 AddNewObject(const CJString& name, CClassInfo* classInfo);
};

// ---------------------------------------------------------------------------
// CObjectArrayBaseTemplate

template <class T, class E>
CObjectArrayBaseTemplate<T, E>::CObjectArrayBaseTemplate()
    : m_pListName(nullptr), m_pFolderTree(nullptr), m_Enumerated(0), m_BuildPending(0), m_PendingFlags(0) {}

template <class T, class E>
CObjectArrayBaseTemplate<T, E>::CObjectArrayBaseTemplate(const char* listName, const char* autoBuildPath)
    : CObjectArrayBaseTemplate() {
    RegisterList(listName, autoBuildPath);
}

template <class T, class E>
CObjectArrayBaseTemplate<T, E>::~CObjectArrayBaseTemplate() {
    // FreeList may be replaced by a derived list, which is gone by now: the template's own runs.
    CObjectArrayBaseTemplate<T, E>::FreeList();
    // The tree goes after the items, and DeleteFolderTree also receives null when no enumeration
    // ever built a tree.
    DeleteFolderTree(m_pFolderTree);
}

template <class T, class E>
void CObjectArrayBaseTemplate<T, E>::RegisterList(const char* listName, const char* autoBuildPath) {
    m_pListName = listName;
    AddToRegistry(listName, autoBuildPath, GetImageBrowserBridgeFactory());
}

template <class T, class E>
void CObjectArrayBaseTemplate<T, E>::BuildObjectList(const char* listName, const char* rootFolder,
                                                     unsigned int flags) {
    // Only records the request; nothing is read until DoDelayedSetupNowIfNotDoneAlready runs. A
    // second call before that replaces the folder and flags. A call after an enumeration makes the
    // next read enumerate again, freeing every item and loaded object.
    m_BuildPending = 1;
    m_PendingRootFolder = rootFolder;
    m_PendingFlags = flags;
    // A null name keeps the earlier name and registration.
    if (listName) {
        m_pListName = listName;
        AddToRegistry(listName, nullptr, GetImageBrowserBridgeFactory());
    }
}

template <class T, class E>
void CObjectArrayBaseTemplate<T, E>::DoDelayedSetupNowIfNotDoneAlready() {
    if (!m_BuildPending)
        return;
    // The flag is cleared before Enumerate, so calls made during enumeration that reach the
    // delayed setup do not start a second enumeration.
    m_BuildPending = 0;
    Enumerate();
}

template <class T, class E>
void CObjectArrayBaseTemplate<T, E>::Enumerate() {
    // The request keeps a char pointer into this string, so listName must live until
    // EnumerateItemNames returns.
    const CJString listName = GetListName();
    m_Enumerated = 1;
    // Every earlier record and loaded object is freed here, so pointers to objects handed out
    // before a re-enumeration are no longer valid.
    FreeList();
    CObjectFileEnumeration request;
    request.m_pListName = listName.GetCharPtr();
    request.m_pRoot = m_PendingRootFolder.GetCharPtr();
    request.m_Flags = m_PendingFlags;
    request.m_pSourceMask = E::GetSourceDataFileMask();
    request.m_pNativeMask = ObjectArrayHooks::CNativeMask<E>::Get();
    request.m_FolderItems = HasFolderItems();
    request.m_pAdditionalLocation = GetAdditionalNonDataPathLocationToFindFiles();
    CArrayNonPOD<CJString> names;
    // The order of the returned names becomes the item indexes.
    EnumerateItemNames(request, &m_RootFolder, &m_EnumerationFolder, &names);
    m_Items.GrowToSize(names.GetCount());
    for (uint32_t i = 0; i < names.GetCount(); ++i)
        m_Items.Add(new CItem(names[i]));
    // Derived lists see every item named, but no folder tree exists yet.
    ItemsEnumerated();
    // Marks the list sorted; AddObjectToList clears this when it appends.
    SetSorted(true);
    // The old tree is deleted and the pointer cleared before a new tree is built over the new
    // items.
    DeleteFolderTree(m_pFolderTree);
    m_pFolderTree = nullptr;
    m_pFolderTree = NewFolderTree(this);
}

template <class T, class E>
const char* CObjectArrayBaseTemplate<T, E>::GetString(uint32_t i) const {
    // Const readers trigger the delayed setup too; unlike GetObject, an index past the end gives
    // null.
    Mutable()->DoDelayedSetupNowIfNotDoneAlready();
    return i < m_Items.GetCount() ? m_Items[i]->m_Name.GetCharPtr() : nullptr;
}

template <class T, class E>
CJString CObjectArrayBaseTemplate<T, E>::GetJString(uint32_t i) const {
    Mutable()->DoDelayedSetupNowIfNotDoneAlready();
    return i < m_Items.GetCount() ? m_Items[i]->m_Name : CJString();
}

template <class T, class E>
CJString CObjectArrayBaseTemplate<T, E>::GetListName() const {
    // A stored name wins; otherwise the registered name is used.
    if (m_pListName)
        return CJString(m_pListName);
    return Mutable()->GetRegisteredName();
}

template <class T, class E>
uint32_t CObjectArrayBaseTemplate<T, E>::GetNumItems() const {
    Mutable()->DoDelayedSetupNowIfNotDoneAlready();
    return m_Items.GetCount();
}

template <class T, class E>
CVirtualTree* CObjectArrayBaseTemplate<T, E>::GetVirtualTree() {
    DoDelayedSetupNowIfNotDoneAlready();
    return m_pFolderTree;
}

template <class T, class E>
T* CObjectArrayBaseTemplate<T, E>::GetObject(uint32_t i) {
    DoDelayedSetupNowIfNotDoneAlready();
    // An empty list gives null. Any index past the end falls back to item 0, so with 3 items
    // GetObject(7) returns item 0's object.
    const uint32_t count = m_Items.GetCount();
    if (!count)
        return nullptr;
    if (i >= count)
        i = 0;
    CItem* item = m_Items[i];
    // If ReportLoadingLoop returns, Load(i) below returns at once because the item is flagged, so
    // the nested caller gets whatever the reader has put into the slot so far, possibly null.
    if (item->m_Loading)
        ReportLoadingLoop(item->m_Name);
    if (!item->m_pObject)
        Load(i);
    // Counted on every access, whether loaded or not, even when the read failed and null is
    // returned.
    item->m_Usage.ObjectWasReferenced();
    return item->m_pObject;
}

template <class T, class E>
void CObjectArrayBaseTemplate<T, E>::Load(uint32_t i) {
    // Unlike GetObject, the index is not clamped, so i must be below the count.
    if (!m_Items.GetCount())
        return;
    CItem* item = m_Items[i];
    // Already loaded, or being read: returning here also stops a nested read of the same item.
    if (item->m_pObject || item->m_Loading)
        return;
    // Set before the read, so a nested GetObject for this item sees the loop.
    item->m_Loading = 1;
    CJString folder, file;
    MakeItemFolderAndFile(m_RootFolder, item->m_Name, &folder, &file);
    // The slot is the record's own object pointer, so a partly read object is visible to nested
    // requests while the read runs.
    T* object = Load(folder.GetCharPtr(), file.GetCharPtr(), &item->m_pObject);
    // Overwrites what the reader left in the slot with the typed result, which is null when the
    // read failed or produced another class.
    item->m_pObject = object;
    item->m_Loading = 0;
    // Counted as loaded even when the result is null.
    item->m_Usage.ObjectWasLoaded();
}

template <class T, class E>
T* CObjectArrayBaseTemplate<T, E>::Load(const char* folder, const char* file, T** slot) {
    CJString path;
    {
        CArrayNonPOD<CJString> extensions;
        GetSourceExtensionList(&extensions);
        // Uses the first source extension, so the mask "TGA,RLA" gives ".TGA"; with an empty mask,
        // "" is passed as the extension.
        path.MakePathName(folder, file, extensions.GetCount() ? extensions[0].GetCharPtr() : "");
    }
    // A file the reader refuses ends the read here: its path goes with it.
    const CFatalErrorRelease forgetPath(CFatalErrorRelease::ForgetText, &path);
    // The reader shows the object to the list through the slot before it reads
    // its values; a T is a CObject at the same address (single inheritance).
    CObject* object = ReadWritableDataCopy(path, GetAdditionalReadAsciiFileFlags(), reinterpret_cast<CObject**>(slot),
                                           GetShouldEnableReferencesWhenLoading());
    // A null result from the writable-copy read falls back to reading the path itself, with true
    // passed for NewAndLoad's resave argument.
    if (!object)
        object = CObject::NewAndLoad(&path, GetAdditionalReadAsciiFileFlags(), true,
                                     reinterpret_cast<CObject**>(slot), GetShouldEnableReferencesWhenLoading());
    // A file naming a class that is no T would hand out a wrong object: it counts as unreadable.
    T* typed = TemplateSafeCast<T>(object);
    // The wrong-class object is deleted and the slot cleared, so the record never holds it; the
    // caller then stores null.
    if (object && !typed) {
        *slot = nullptr;
        delete object;
    }
    return typed;
}

template <class T, class E>
void CObjectArrayBaseTemplate<T, E>::UnloadItem(uint32_t i) {
    // The index is not range checked.
    DoDelayedSetupNowIfNotDoneAlready();
    if (!m_Items.GetCount())
        return;
    CItem* item = m_Items[i];
    if (!item->m_pObject)
        return;
    T* object = item->m_pObject;
    // The record is cleared before the delete, so a GetObjectIndexU lookup made during the
    // object's destructor finds no item holding it.
    item->m_pObject = nullptr;
    delete object;
    item->m_Usage.ObjectWasUnloaded();
    item->m_Loading = 0;
}

template <class T, class E>
void CObjectArrayBaseTemplate<T, E>::PreloadItemNow(uint32_t i) const {
    CObjectArrayBaseTemplate<T, E>* self = Mutable();
    self->DoDelayedSetupNowIfNotDoneAlready();
    // kArrayAbsent is the -1 the declaration mentions.
    if (!m_Items.GetCount() || i == kArrayAbsent)
        return;
    CItem* item = m_Items[i];
    // Marked referenced before the load, so the flag is set even when the read fails.
    item->m_Usage.m_IsReferenced = 1;
    T* object = self->GetObject(i);
    // PreloadNow runs at most once per record while m_Preloaded stays set; a failed load still
    // sets the flag.
    if (!item->m_Usage.m_Preloaded) {
        item->m_Usage.m_Preloaded = 1;
        if (object)
            object->PreloadNow();
    }
}

template <class T, class E>
void CObjectArrayBaseTemplate<T, E>::PreloadAllItemsNow() {
    // The count is re-read on every pass, and the first call triggers enumeration.
    for (uint32_t i = 0; i < GetNumItems(); ++i)
        PreloadItemNow(i);
}

template <class T, class E>
void CObjectArrayBaseTemplate<T, E>::ForceLoadAllNow() {
    DoDelayedSetupNowIfNotDoneAlready();
    CFolderListingSnapshot snapshot;        // each folder of the list is looked at once
    // Reads every item not yet loaded; items whose read fails keep a null object.
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        GetObject(i);
}

template <class T, class E>
void CObjectArrayBaseTemplate<T, E>::FreeList() {
    // Each record's destructor deletes its object, then the emptied array keeps no stale pointers.
    m_Items.DestroyAll();
    m_Items.RemoveAll();
}

template <class T, class E>
int CObjectArrayBaseTemplate<T, E>::GetObjectIndex(const char* name) {
    DoDelayedSetupNowIfNotDoneAlready();
    // An unknown name gives 0, the same as the first item, so callers cannot tell the two apart.
    const int found = Find(name);
    return found < 0 ? 0 : found;
}

template <class T, class E>
int CObjectArrayBaseTemplate<T, E>::GetObjectIndexU(const T* object) const {
    // An unbuilt list answers -1 without enumerating, so this const lookup never starts reads.
    if (m_BuildPending)
        return -1;
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        if (m_Items[i]->m_pObject == object)
            return int(i);
    return -1;
}

template <class T, class E>
int CObjectArrayBaseTemplate<T, E>::GetObjectIndexForPObject(const CObject* object) {
    if (m_BuildPending || !object)
        return -1;
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        if (static_cast<const CObject*>(m_Items[i]->m_pObject) == object)
            return int(i);
    return -1;
}

template <class T, class E>
typename CObjectArrayBaseTemplate<T, E>::CItem* CObjectArrayBaseTemplate<T, E>::GetObjectArrayItem(uint32_t i) {
    DoDelayedSetupNowIfNotDoneAlready();
    if (!m_Items.GetCount())
        return nullptr;
    // Called to load the object into the record before the record is returned.
    GetObject(i);
    return m_Items[i];
}

template <class T, class E>
void CObjectArrayBaseTemplate<T, E>::GetPropertyFilePathNameForItem(uint32_t i, CJString* out) {
    DoDelayedSetupNowIfNotDoneAlready();
    // The path comes from the root folder, the item name, the save extension and the folder-item
    // flag; i is not checked.
    MakeItemSavePath(m_RootFolder, m_Items[i]->m_Name, GetSaveExtensionWithDot(), HasFolderItems(), out);
}

template <class T, class E>
bool CObjectArrayBaseTemplate<T, E>::GetPropertyFilePathName(const CObject* object, CJString* path) {
    // Objects that are not a T are rejected before searching, and a pending build answers false
    // rather than enumerating.
    if (m_BuildPending || !object || !object->IsA(T::SGetClassInfo()))
        return false;
    const int i = GetObjectIndexForPObject(object);
    if (i < 0)
        return false;
    GetPropertyFilePathNameForItem(uint32_t(i), path);
    return true;
}

template <class T, class E>
CImageBrowserItemBridge* CObjectArrayBaseTemplate<T, E>::NewImageBrowserItemBridge(uint32_t i) {
    DoDelayedSetupNowIfNotDoneAlready();
    const CImageBrowserItemBridgeFactory factory = GetImageBrowserBridgeFactory();
    // No bridge without both a factory and a folder tree.
    return factory && m_pFolderTree ? factory(m_pFolderTree, i) : nullptr;
}

template <class T, class E>
void CObjectArrayBaseTemplate<T, E>::GetSourceExtensionList(CArrayNonPOD<CJString>* out) {
    const char* mask = E::GetSourceDataFileMask();
    // Splits the comma list: "TGA,RLA" adds ".TGA" then ".RLA", a trailing comma adds nothing, and
    // ",," adds a lone ".". A null or empty mask adds nothing, and out is appended to without
    // being cleared.
    while (mask && *mask) {
        const char* comma = strchr(mask, ',');
        const uint32_t length = comma ? uint32_t(comma - mask) : uint32_t(strlen(mask));
        CJString extension(".");
        extension.Concatenate(mask, length);
        out->Add(extension);
        mask = comma ? comma + 1 : nullptr;
    }
}

template <class T, class E>
CJString CObjectArrayBaseTemplate<T, E>::GetSaveExtensionWithDot() {
    DoDelayedSetupNowIfNotDoneAlready();
    // A save-extension hook wins, so "txt" gives ".txt". Otherwise the first source extension is
    // used, and with neither the result is "." alone.
    if (const char* save = ObjectArrayHooks::CSaveExtension<E>::Get()) {
        CJString extension(".");
        extension += save;
        return extension;
    }
    CArrayNonPOD<CJString> extensions;
    GetSourceExtensionList(&extensions);
    return extensions.GetCount() ? extensions[0] : CJString(".");
}

template <class T, class E>
uint32_t CObjectArrayBaseTemplate<T, E>::AddObjectToList(T* object, const char* name) {
    DoDelayedSetupNowIfNotDoneAlready();
    // The record takes ownership of the object, and the item goes at the end, so its index is the
    // old count.
    CItem* item = new CItem(CJString(name));
    item->m_pObject = object;
    const uint32_t index = m_Items.Add(item);
    // Appending breaks the order Enumerate marked as sorted.
    SetSorted(false);
    // The tree is rebuilt so the new item appears in it.
    RebuildFolderTree(m_pFolderTree, this);
    return index;
}

// ---------------------------------------------------------------------------
// CObjectArrayTemplate

template <class T, class E>
CClassInfo* CObjectArrayTemplate<T, E>::GetCObjectsClassInfo(uint32_t i) const {
    const CObject* object = this->Mutable()->GetObject(i);
    // This can be a subclass of T, since AddUsingNewFileOptions may create a derived class.
    return object ? object->GetClassInfo() : nullptr;
}

template <class T, class E>
int CObjectArrayTemplate<T, E>::Add(const CJString& name) {
    return AddNewObject(name, T::SGetClassInfo());
}

template <class T, class E>
int CObjectArrayTemplate<T, E>::AddNewObject(const CJString& name, CClassInfo* classInfo) {
    this->DoDelayedSetupNowIfNotDoneAlready();
    CJString itemName(name);
    // Strips the save extension, so "Foo.txt" with the save extension ".txt" becomes the item
    // "Foo".
    itemName.StripSufixIfPresent(this->GetSaveExtensionWithDot());
    T* object = TemplateSafeCast<T>(classInfo ? classInfo->New(nullptr, ~0u) : nullptr);
    // A null class, a failed creation or an object that is not a T gives -1, and nothing is
    // listed.
    if (!object)
        return -1;
    // Reset before it is listed and saved.
    object->ResetToDefault();
    const uint32_t index = this->AddObjectToList(object, itemName.GetCharPtr());
    // Called after the object is listed, when GetPropertyFilePathName can already find its item
    // and build its path.
    CObjectFileArray::SaveNewObject(object);
    return int(index);
}

template <class T, class E>
CNewFileOptions* CObjectArrayTemplate<T, E>::AlocateAndSetNewFileOptions() {
    this->DoDelayedSetupNowIfNotDoneAlready();
    return CObjectFileArray::NewObjectFileOptions(this->m_RootFolder, this->GetSaveExtensionWithDot(),
                                                  T::SGetClassInfo());
}

template <class T, class E>
int CObjectArrayTemplate<T, E>::AddUsingNewFileOptions(CNewFileOptions* options) {
    this->DoDelayedSetupNowIfNotDoneAlready();
    if (!options)
        return -1;
    CClassInfo* classInfo = nullptr;
    // classInfo is filled by GetNewFileName; if it stays null, AddNewObject returns -1.
    const CJString name = CObjectFileArray::GetNewFileName(options, this->GetSaveExtensionWithDot(), &classInfo);
    const int index = AddNewObject(name, classInfo);
    // Only a successful add here sends the added notification; a plain Add sends none.
    if (index >= 0)
        this->SendItemAddedNotificationMessage(uint32_t(index));
    return index;
}
