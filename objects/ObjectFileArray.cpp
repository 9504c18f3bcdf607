/*
 * Provides the shared base for lists of objects kept as files: per-item usage records, name lookup
 * with a legacy-name fallback, bulk load, build and unload passes, and helper services that
 * item-class lists call to enumerate names, build paths and set up new files. The base versions of
 * GetItemData, LoadItem, UnloadItem and GetClassInfo return empty results, so the bulk passes act
 * only through what a derived list supplies. Usage records hold use counts and tick times that the
 * unload sweeps read. The destructor removes the list from the global file-list registry only
 * while m_Registrations is positive.
 */
#include "objects/ObjectFileArray.h"

#include <cmath>

#include "foundation/DamagedFiles.h"
#include "foundation/DataBuildTracker.h"
#include "foundation/File.h"
#include "foundation/FileEnum.h"
#include "foundation/LocalizedText.h"
#include "foundation/PathUtils.h"
#include "foundation/Platform.h"
#include "foundation/TextHelpers.h"
#include "foundation/VirtualTree.h"
#include "objects/ClassInfo.h"
#include "objects/Object.h"
#include "objects/FileListList.h"
#include "objects/NewFileOptions.h"
#include "objects/ObjectSaveHooks.h"
#include "objects/RemapListIndex.h"

namespace {

// Used as the list-name key in the build tracker to mark a whole list as built; each single item
// is instead logged under the list's own name.
const char kAllItemsInList[] = "All Items in list";

void Print(const char* text) { PrintProgress(text); }

// Takes every name it is handed: names found twice (on disk and in an archive,
// or under two extensions) are removed once the list is sorted.
class CItemNameCollector : public CEnumerateFilesCallback {
public:
    // Keeps only a pointer, so the array must outlive the collector.
    explicit            CItemNameCollector(CArrayNonPOD<CJString>* names) : m_pNames(names) {}

    uint32_t            GetCount() const override               { return m_pNames->GetCount(); }
    // File information is ignored; only the name is appended.
    int                 ProcessFileCallBack(const char* name, CFileInfo*) override {
                            return int(m_pNames->Add(CJString(name)));
                        }
    int                 IsFileNameInList(const char*) override  { return 0; }
    bool                GetWantsFileSizes() const override      { return false; }

private:
    CArrayNonPOD<CJString>* m_pNames;
};

// "TGA,RLA" gives ".TGA" and ".RLA"; an empty mask gives none.
void SplitMask(const char* mask, CArrayNonPOD<CJString>* extensions) {
    // Each pass takes the text up to the next comma or the end; a trailing comma, as in "TGA,",
    // leaves mask at an empty string and ends the loop, so no bare "." is added.
    while (mask && *mask) {
        const char* comma = strchr(mask, ',');
        const uint32_t length = comma ? uint32_t(comma - mask) : uint32_t(strlen(mask));
        CJString extension(".");
        extension.Concatenate(mask, length);
        extensions->Add(extension);
        mask = comma ? comma + 1 : nullptr;
    }
}

// In folder mode the extension is ignored and subfolders of look are listed; otherwise files of
// look with the given extension (passed without its dot) are listed.
void EnumerateInto(CArrayNonPOD<CJString>* names, const CJString& look, const char* extension, bool folders,
                   unsigned int flags) {
    CItemNameCollector collector(names);
    CFileEnumInputs inputs;
    if (folders)
        inputs.SetFolderLookIn(look.GetCharPtr(), true);
    else
        inputs.SetFileLookInAndExtension(look.GetCharPtr(), extension);
    inputs.SetRecurseOptions(kRecurseSkipDashFolders);
    CFile::EnumerateFiles(&collector, &inputs, flags);
}

// Extensions are tried in order, so with ".TGA" then ".RLA" the name "a.TGA.RLA" loses only ".RLA"
// and stays "a.TGA".
void StripExtensions(CJString& name, const CArrayNonPOD<CJString>& extensions) {
    for (uint32_t e = 0; e < extensions.GetCount(); ++e)
        name.StripSufixIfPresent(extensions[e]);
}

// Case-insensitive, so the sort places "Foo" and "foo" side by side and the later compaction keeps
// only one of them.
int CompareNames(CJString* a, CJString* b) { return a->CompareNoCase(*b); }

// A name that begins with '.', '/' or '\' is used as a path as it stands instead of being joined
// to the list root; an empty name yields 0 and counts as inside.
bool IsOutsideDataName(const CJString& name) {
    const unsigned short c = name.GetCharElse0(0);
    return c == '.' || c == '/' || c == '\\';
}

} // namespace

// ---------------------------------------------------------------------------
// Usage record

void CObjectFileArrayItem::ObjectWasReferenced() {
    // The tick stored here is what UnloadItemsNotUsedRecently subtracts from the current tick to
    // measure idle time.
    m_LastUsed = GetSystemTickCount();
    ++m_UsesSinceLoad;
    ++m_TotalUses;
}

// The per-residency use count restarts on each load, while the load count keeps accumulating.
void CObjectFileArrayItem::ObjectWasLoaded() {
    m_UsesSinceLoad = 0;
    ++m_LoadCount;
}

// Unloading drops the keep-loaded, referenced and preloaded flags, so a reloaded item must be
// marked again; the lifetime counters are kept.
void CObjectFileArrayItem::ObjectWasUnloaded() {
    m_AlwaysKeepLoaded = 0;
    m_IsReferenced = 0;
    m_Preloaded = 0;
    ++m_UnloadCount;
}

// ---------------------------------------------------------------------------
// The list base

CObjectFileArray::CObjectFileArray() : m_pLegacyNames(nullptr), m_Registrations(0) {}

// m_pLegacyNames is owned by the list and created lazily, so it may be null here.
CObjectFileArray::~CObjectFileArray() {
    if (m_Registrations > 0)
        CFileListList::Instance().RemoveList(this);
    delete m_pLegacyNames;
}

// Base defaults: with no item records, every flag query returns false and the flag setters and
// sweeps change nothing.
CObjectFileArrayItem* CObjectFileArray::GetItemData(uint32_t) { return nullptr; }
CObject* CObjectFileArray::LoadItem(uint32_t) { return nullptr; }
void CObjectFileArray::UnloadItem(uint32_t) {}
CClassInfo* CObjectFileArray::GetClassInfo() { return nullptr; }
bool CObjectFileArray::GetPropertyFilePathName(const CObject*, CJString*) { return false; }
int CObjectFileArray::GetObjectIndexForPObject(const CObject*) { return -1; }
bool CObjectFileArray::ListHasBeenEnumerated() { return true; }
void CObjectFileArray::BuildObjectList(const char*, const char*, unsigned int) {}
void CObjectFileArray::RegisterList(const char*, const char*) {}

// Current names win; only on a miss is the legacy remap consulted, and it returns the index
// recorded when that legacy entry was added.
int CObjectFileArray::Find(const char* name, uint32_t hint) const {
    const int found = CSimpleVirtualArray::Find(name, hint);
    if (found != -1 || !m_pLegacyNames)
        return found;
    return m_pLegacyNames->Find(name);
}

void CObjectFileArray::AddRemapLegacyNameEntry(const char* legacyName, const char* currentName) {
    // The current name's index is looked up when the entry is made and stored with the legacy
    // name; the remap itself is created on first use.
    const int index = FindNoFail(currentName);
    if (!m_pLegacyNames)
        m_pLegacyNames = new CRemapList;
    m_pLegacyNames->Add(legacyName, uint32_t(index));
}

// Items without a record are skipped; after this, items that a caller marks again as referenced
// survive UnloadNonreferencedItems and the rest are dropped.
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
    // The snapshot must live across the whole loop so each folder listing is reused for every item
    // instead of being read again.
    CFolderListingSnapshot snapshot;        // each folder of the list is looked at once
    for (uint32_t i = 0; i < GetNumItems(); ++i) {
        LoadItem(i);
        if (preload)
            PreloadItemNow(i);
    }
}

// Only items that were read are logged as built, and the list as a whole only
// when every item was: a file that failed is tried again by the next build.
void CObjectFileArray::BuildAll(bool preload) {
    // If the whole list is already logged as built, nothing is loaded. Otherwise each item that
    // was not loaded and not yet logged is loaded, logged on success and unloaded again, so memory
    // returns to how it was. Example: with three items where the second fails, items one and three
    // are logged, the list is not, and the next build loads only the second.
    CDataBuildTracker& log = CDataBuildTracker::Instance();
    const CJString listName = GetListName();
    if (log.HasFileBeenSuccessfullyLoaded(kAllItemsInList, listName))
        return;
    bool everyItemBuilt = true;
    CFolderListingSnapshot snapshot;
    for (uint32_t i = 0; i < GetNumItems(); ++i) {
        const bool wasLoaded = ObjectIsLoaded(i);
        if (!wasLoaded) {
            const CJString itemName = GetJString(i);
            if (!log.HasFileBeenSuccessfullyLoaded(listName.GetCharPtr(), itemName)) {
                if (LoadItem(i))
                    log.LogSuccessfulLoad(listName.GetCharPtr(), itemName);
                else
                    everyItemBuilt = false;
            }
        }
        if (preload)
            PreloadItemNow(i);
        if (!wasLoaded)
            UnloadItem(i);
    }
    if (everyItemBuilt)
        log.LogSuccessfulLoad(kAllItemsInList, listName);
}

void CObjectFileArray::UnloadAllItems() {
    // Returns without touching any item while the list reports it has not been enumerated.
    if (!ListHasBeenEnumerated())
        return;
    for (uint32_t i = 0; i < GetNumItems(); ++i)
        if (ObjectIsLoaded(i))
            UnloadItem(i);
}

void CObjectFileArray::UnloadNonreferencedItems() {
    for (uint32_t i = 0; i < GetNumItems(); ++i) {
        CObjectFileArrayItem* item = GetItemData(i);
        // An item survives if it has no record, is marked referenced, or is set to stay loaded.
        if (item && !item->m_IsReferenced && !item->m_AlwaysKeepLoaded && ObjectIsLoaded(i))
            UnloadItem(i);
    }
}

// Item 0 stands in for any missing index, so it is never swept.
void CObjectFileArray::UnloadItemsNotUsedRecently(float seconds) {
    // Zero or negative input selects 180 seconds, which gives a threshold of 180000 ticks.
    if (seconds <= 0.0f)
        seconds = 180.0f;
    const uint32_t threshold = uint32_t(lroundf(seconds * 1000.0f));
    // Idle time is now minus m_LastUsed in unsigned arithmetic, so a counter that wrapped still
    // gives the right gap: a last use at 4294967000 and now at 500 gives 796.
    const uint32_t now = GetSystemTickCount();
    uint32_t count = 0;
    CJString names;
    for (uint32_t i = 1; i < GetNumItems(); ++i) {
        CObjectFileArrayItem* item = GetItemData(i);
        // Locked items, items set to stay loaded, items without a record and items idle less than
        // the threshold are all kept.
        if (!item || !ObjectIsLoaded(i) || item->m_AlwaysKeepLoaded || item->m_LockCount ||
            uint32_t(now - item->m_LastUsed) < threshold)
            continue;
        UnloadItem(i);
        ++count;
        // Only the file-name part of each path goes into the report, each followed by a comma.
        names += GetFileNameFromPathName(GetJString(i).GetCharPtr());
        names += ",";
    }
    if (!count)
        return;
    CJString text;
    text.Format("<><> Unloaded %d Assets: ", int(count));
    text += names;
    Print(text.GetCharPtr());
}

void CObjectFileArray::SetAlwaysKeepLoadedFlagsForAllCurentlyLoadedItems() {
    for (uint32_t i = 0; i < GetNumItems(); ++i)
        if (ObjectIsLoaded(i))
            SetAlwaysKeepLoadedFlag(i, true);
}

// ---------------------------------------------------------------------------
// Services of the item-class lists

void CObjectFileArray::EnumerateItemNames(const CObjectFileEnumeration& request, CJString* root,
                                          CJString* enumerationFolder, CArrayNonPOD<CJString>* names) {
    // Source files are searched first; only if none are found are the built files in the cache
    // folder searched. Names are then made relative and stripped of extensions, names from an
    // additional location are appended, and the result is sorted with case-insensitive duplicates
    // removed.
    CJString progress("Enumerating ");
    progress += request.m_pListName;
    progress += "...";
    Print(progress.GetCharPtr());

    CArrayNonPOD<CJString> extensions;
    SplitMask(request.m_pSourceMask, &extensions);
    names->RemoveAll();

    // "Resources|Fonts": names stay relative to Resources, only Resources/Fonts is searched.
    *root = request.m_pRoot;
    *enumerationFolder = *root;
    // Example: for "Resources|Fonts" the bar is at 9, the search folder becomes "Resources/Fonts"
    // and root becomes "Resources".
    const int32_t bar = root->FindCharacter('|');
    if (bar >= 0) {
        enumerationFolder->ReplaceString(uint32_t(bar), 1, CJString("/"));
        *root = root->Mid(0, uint32_t(bar));
    }
    CJString look, base;
    // Both paths are built with an empty file name; base is later removed as a prefix from each
    // enumerated name.
    look.MakePathName(enumerationFolder->GetCharPtr(), "");
    base.MakePathName(root->GetCharPtr(), "");

    // Folder items are listed once; file items once per extension, the +1 skipping the stored
    // leading dot.
    if (request.m_FolderItems)
        EnumerateInto(names, look, "", true, request.m_Flags);
    else
        for (uint32_t e = 0; e < extensions.GetCount(); ++e)
            EnumerateInto(names, look, extensions[e].GetCharPtr() + 1, false, request.m_Flags);

    // Without source data the built data in the cache folder name the items.
    const CArrayNonPOD<CJString>* strip = &extensions;
    CArrayNonPOD<CJString> native;
    // With a native mask only that extension is stripped from cache names; with none an empty
    // extension is passed and the source extensions are still stripped.
    if (!names->GetCount()) {
        CJString cacheLook, cacheBase;
        cacheLook.MakePathName(CFile::GetCacheFolderName(), enumerationFolder->GetCharPtr());
        cacheLook.MakePathName(cacheLook.GetCharPtr(), "");
        cacheBase.MakePathName(CFile::GetCacheFolderName(), base.GetCharPtr());
        look = cacheLook;
        base = cacheBase;
        const char* nativeMask = request.m_pNativeMask ? request.m_pNativeMask : "";
        if (*nativeMask) {
            CJString extension;
            extension.Format(".%s", nativeMask);
            native.Add(extension);
            strip = &native;
        }
        EnumerateInto(names, look, nativeMask, false, request.m_Flags);
    }

    for (uint32_t i = 0; i < names->GetCount(); ++i) {
        CJString& name = (*names)[i];
        name.StripPrefixIfPresent(base);
        StripExtensions(name, *strip);
        // Searches backwards from the end for the last '/', so "Fonts/-Bold" gives a slash at 5,
        // last is 6, and the '-' is removed to give "Fonts/Bold"; a name without a slash is
        // checked at 0.
        const int32_t slash = name.FindCharacter('/', name.GetLen() ? name.GetLen() - 1 : 0, false);
        const uint32_t last = slash < 0 ? 0 : uint32_t(slash + 1);
        if (name.GetCharElse0(last) == '-')
            name.RemovePartOfString(last, 1);
    }

    // Further items outside the data folder keep their whole path.
    if (request.m_pAdditionalLocation && *request.m_pAdditionalLocation) {
        // These names keep their native full path: neither the base nor a leading '-' is removed,
        // only the source extensions.
        const CJString location(request.m_pAdditionalLocation);
        CArrayNonPOD<CJString> outside;
        for (uint32_t e = 0; e < extensions.GetCount(); ++e)
            EnumerateInto(&outside, location, extensions[e].GetCharPtr() + 1, false,
                          request.m_Flags | kFileNativePath);
        for (uint32_t i = 0; i < outside.GetCount(); ++i) {
            StripExtensions(outside[i], extensions);
            names->Add(outside[i]);
        }
    }

    if (names->GetCount() > 1) {
        names->QSort(CompareNames);
        // Compacts in place after the sort: each name is compared with the last kept one, so ["a",
        // "A", "b"] keeps 2 names.
        uint32_t kept = 1;
        for (uint32_t i = 1; i < names->GetCount(); ++i)
            if ((*names)[i].CompareNoCase((*names)[kept - 1]) != 0)
                (*names)[kept++] = (*names)[i];
        names->SetNumItems(kept);
    }
}

namespace {

CTranslatedJString CopySetAsideString("The game's own file is read in its place.",
                                      "what the game did when a data file the player's editing saved could not be read");

// Bundles arguments and result so the read can run through a void* callback.
struct CCopyRead {
    CJString        m_Path;
    uint32_t        m_Flags;
    CObject**       m_pSlot;
    bool            m_References;
    CObject*        m_pObject;
};

void ReadCopy(void* context) {
    CCopyRead* read = static_cast<CCopyRead*>(context);
    read->m_pObject = CObject::NewAndLoad(&read->m_Path, read->m_Flags, true, read->m_pSlot, read->m_References);
}

} // namespace

// Returns null without reading when the path is not a writable data copy. Success needs both a
// true result from RunWithRefusalsReturned and a non-null object; otherwise any object left in the
// slot is deleted and the slot cleared, then the copy file is set aside with the message that the
// game's own file is read in its place.
CObject* CObjectFileArray::ReadWritableDataCopy(const CJString& path, uint32_t flags, CObject** slot, bool references) {
    CJString copy;
    if (!CFile::IsWritableDataCopy(path.GetCharPtr(), flags, &copy))
        return nullptr;
    CCopyRead read = {path, flags, slot, references, nullptr};
    if (RunWithRefusalsReturned(ReadCopy, &read) && read.m_pObject)
        return read.m_pObject;
    if (slot) {
        delete *slot;
        *slot = nullptr;
    }
    SetAsideDamagedFile(copy.GetCharPtr(), CopySetAsideString.GetCharPtr());
    return nullptr;
}

void CObjectFileArray::ReportLoadingLoop(const CJString& name) {
    CJString text("Got stuck in an infinite loop while trying to load \"");
    text += name;
    text += "\".  This is usually caused by that file refering to itself.  The actions in this file need to be "
            "re-scripted to go through a canned object or relay or some other indirect method";
    // FatalError receives the full message naming the file that loops on itself.
    FatalError("Fatal Error", text);
}

void CObjectFileArray::MakeItemFolderAndFile(const CJString& root, const CJString& name, CJString* folder,
                                             CJString* file) {
    CJString path;
    // Outside names are used as the whole path; others are joined to root before the path is split
    // into folder and file.
    if (IsOutsideDataName(name))
        path = name;
    else
        path.MakePathName(root.GetCharPtr(), name.GetCharPtr());
    CJString::SplitPathName(path, folder, file);
}

void CObjectFileArray::MakeItemSavePath(const CJString& root, const CJString& name, const CJString& saveExtension,
                                        bool folderItems, CJString* out) {
    // Folder items save to a Properties.txt file in a dash folder named after the item; outside
    // names only get the extension appended; other names are joined to root with the extension.
    if (folderItems) {
        out->MakeDashFolderPathName(root.GetCharPtr(), name.GetCharPtr(), "Properties.txt", nullptr);
    } else if (IsOutsideDataName(name)) {
        *out = name;
        *out += saveExtension;
    } else {
        out->MakePathName(root.GetCharPtr(), name.GetCharPtr(), saveExtension.GetCharPtr());
    }
}

CVirtualTree* CObjectFileArray::NewFolderTree(CVirtualArray* list) { return MakeFolderTree(list); }

void CObjectFileArray::RebuildFolderTree(CVirtualTree* tree, CVirtualArray* list) {
    // A null tree is ignored.
    if (tree)
        tree->ReBuild(list);
}

// Takes ownership of the tree made by NewFolderTree.
void CObjectFileArray::DeleteFolderTree(CVirtualTree* tree) { delete tree; }

bool CObjectFileArray::SaveNewObject(const CObject* object) { return SaveObjectProperties(object); }

CNewFileOptions* CObjectFileArray::NewObjectFileOptions(const CJString& root, const CJString& saveExtension,
                                                        CClassInfo* classInfo) {
    // An extension shorter than two characters, such as "" or ".", gives no options; otherwise
    // classInfo is dereferenced and must be non-null, and the caller owns the returned object.
    if (saveExtension.GetLen() < 2)
        return nullptr;
    CNewFileOptionsCObject* options = new CNewFileOptionsCObject;
    options->m_RootFolder = root;                       // the location, below it, starts as the folder itself
    options->m_Extension = saveExtension;
    options->m_Kind = classInfo->GetNameNoC();
    options->m_pBaseClass = classInfo;
    // Base and chosen class both start as classInfo, so GetNewFileName falls back to the base only
    // if m_pClass is later cleared.
    options->m_pClass = classInfo;
    return options;
}

// The lists hand out only their own option kind, so the options are the object-file kind.
CJString CObjectFileArray::GetNewFileName(CNewFileOptions* options, const CJString& saveExtension,
                                          CClassInfo** chosenClass) {
    CNewFileOptionsCObject* objectOptions = static_cast<CNewFileOptionsCObject*>(options);
    // A set path takes precedence over the bare name; the save extension is then removed from the
    // result.
    CJString name = options->m_Path.IsEmpty() ? options->m_Name : options->m_Path;
    name.StripSufixIfPresent(saveExtension);
    *chosenClass = objectOptions->m_pClass ? objectOptions->m_pClass : objectOptions->m_pBaseClass;
    return name;
}

void CObjectFileArray::AddToRegistry(const char* listName, const char* autoBuildPath,
                                     CImageBrowserItemBridgeFactory factory) {
    // Registers this list with the global registry under listName, along with the auto-build path
    // and factory.
    CFileListList::Instance().AddList(listName, autoBuildPath, this, factory, false);
}

CJString CObjectFileArray::GetRegisteredName() {
    // Returns an empty string while the list is unregistered or the registry holds no info for it.
    if (m_Registrations <= 0)
        return CJString();
    const CFileListInfo* info = CFileListList::Instance().GetListInfo(this);
    return info ? info->m_Name : CJString();
}
