/*
 * Keeps an ordered registry of asset lists and runs bulk build, load and unload work over each of
 * them. The registry is a single function-local static that owns one heap record per registration.
 * Each record stores a list's name, auto-build path, list pointer, browser factory and unload
 * permission. Registering a list marks the list as registered, and removing it makes the list
 * forget its registrations. The first AddList also installs the static path-name lookup, so
 * objects can be traced to their file through whichever list holds them.
 */
#include "objects/FileListList.h"

#include <strings.h>

#include "foundation/Platform.h"
#include "objects/ObjectFileArray.h"
#include "objects/ObjectSaveHooks.h"

int32_t g_UnloadedEverything = 0;

namespace {

void Print(const char* text) { PrintProgress(text); }

} // namespace

// ---------------------------------------------------------------- the registry of asset lists

CFileListList& CFileListList::Instance() {
    // Built on the first call and destroyed at program exit, when the destructor drops every
    // record.
    static CFileListList s_Lists;
    return s_Lists;
}

CFileListList::~CFileListList() { RemoveAllLists(); }

void CFileListList::RemoveAllLists() {
    // Walks backwards and tells each non-null list to forget its registrations before its record
    // is deleted.
    for (uint32_t i = m_Lists.GetCount(); i-- > 0;) {
        if (m_Lists[i]->m_pList)
            m_Lists[i]->m_pList->ForgetRegistrations();
        delete m_Lists[i];
    }
    m_Lists.RemoveAll();
}

void CFileListList::RemoveList(CObjectFileArray* list) {
    // Every matching record is removed, not just the first. Walking backwards keeps RemoveByIndex
    // from shifting records that have not been checked yet.
    for (uint32_t i = m_Lists.GetCount(); i-- > 0;)
        if (m_Lists[i]->m_pList == list) {
            delete m_Lists[i];
            m_Lists.RemoveByIndex(i);
        }
    // Called once, after all of the list's records are gone, even if no record matched.
    if (list)
        list->ForgetRegistrations();
}

uint32_t CFileListList::AddList(const char* name, const char* autoBuildPath, CObjectFileArray* list,
                                CImageBrowserItemBridgeFactory factory, bool allowUnload) {
    // m_HookRegistered makes sure the path-name lookup is installed only once, however many lists
    // are added.
    if (!m_HookRegistered) {
        m_HookRegistered = 1;
        RegisterObjectPathNameFunc(SGetPropertyFilePathName);
    }
    CFileListInfo* info = new CFileListInfo;
    info->m_Name = name;
    info->m_AutoBuildPath = autoBuildPath;
    info->m_pList = list;
    info->m_Factory = factory;
    info->m_AllowUnload = allowUnload ? 1 : 0;
    if (list)
        list->NoteRegistered(true);
    return m_Lists.Add(info);
}

void CFileListList::TellEachListToBuildItselfNowIfItHasAnAutoBuildFromPathSet() {
    // Lists whose auto-build path is empty are skipped.
    for (uint32_t i = 0; i < m_Lists.GetCount(); ++i)
        if (!m_Lists[i]->m_AutoBuildPath.IsEmpty())
            m_Lists[i]->m_pList->BuildObjectList(nullptr, m_Lists[i]->m_AutoBuildPath.GetCharPtr(), 0);
}

void CFileListList::LoadAllItemsInAllLists(bool withReferences) {
    for (uint32_t i = 0; i < m_Lists.GetCount(); ++i) {
        CJString text;
        text.Format("Loading all items in the \"%s\" list %s", m_Lists[i]->m_Name.GetCharPtr(),
                    withReferences ? "and the items they reference" : "");
        Print(text.GetCharPtr());
        m_Lists[i]->m_pList->LoadAll(withReferences);
    }
}

void CFileListList::BuildAllItemsInAllLists(bool preload) { BuildAllItemsInAllListsExcept(preload, nullptr, nullptr, nullptr); }

void CFileListList::BuildAllItemsInAllListsExcept(bool preload, const char* a, const char* b, const char* c) {
    for (uint32_t i = 0; i < m_Lists.GetCount(); ++i) {
        const char* name = m_Lists[i]->m_Name.GetCharPtr();
        // Each excluded name is compared case-insensitively, and a null slot excludes nothing. For
        // example, a = "Sounds" skips a list named "sounds".
        if ((a && !strcasecmp(name, a)) || (b && !strcasecmp(name, b)) || (c && !strcasecmp(name, c)))
            continue;
        CJString text;
        text.Format("Build all items in the \"%s\" list %s", name, preload ? "and the items they reference" : "");
        Print(text.GetCharPtr());
        m_Lists[i]->m_pList->BuildAll(preload);
    }
}

void CFileListList::UnloadAllLists() {
    // The flag is raised before any list unloads and is never cleared here.
    g_UnloadedEverything = 1;
    // Unloads run from the last registered list to the first.
    for (uint32_t i = m_Lists.GetCount(); i-- > 0;) {
        CJString text;
        text.Format("Disposing of all items in the \"%s\" list...", m_Lists[i]->m_Name.GetCharPtr());
        Print(text.GetCharPtr());
        m_Lists[i]->m_pList->UnloadAllItems();
    }
    Print("Finished disposing of all items in all lists.");
}

void CFileListList::UnloadItemsNotUsedRecently(float seconds) {
    for (uint32_t i = 0; i < m_Lists.GetCount(); ++i)
        if (m_Lists[i]->m_AllowUnload)
            m_Lists[i]->m_pList->UnloadItemsNotUsedRecently(seconds);
}

void CFileListList::ClearAllIsReferencedFlags() {
    for (uint32_t i = 0; i < m_Lists.GetCount(); ++i)
        m_Lists[i]->m_pList->ClearAllIsReferencedFlags();
}

void CFileListList::SetAlwaysKeepLoadedFlagsForAllCurentlyLoadedItems() {
    // Records that the flag was applied, so GetAlwaysKeepLoaded reports it.
    m_AllKeptLoaded = 1;
    for (uint32_t i = 0; i < m_Lists.GetCount(); ++i)
        m_Lists[i]->m_pList->SetAlwaysKeepLoadedFlagsForAllCurentlyLoadedItems();
}

void CFileListList::SetListAllowUnload(CObjectFileArray* list, bool allow) {
    if (CFileListInfo* info = GetListInfo(list))
        info->m_AllowUnload = allow ? 1 : 0;
}

CFileListInfo* CFileListList::GetListInfo(CObjectFileArray* list) {
    const int i = GetListIndex(list);
    // Matches only the first record that holds the list.
    return i < 0 ? nullptr : m_Lists[uint32_t(i)];
}

int CFileListList::GetListIndex(CObjectFileArray* list) {
    for (uint32_t i = 0; i < m_Lists.GetCount(); ++i)
        if (m_Lists[i]->m_pList == list)
            return int(i);
    return -1;
}

// The list a list property names is only known as a plain list; the records tell whether it is an asset list.
int CFileListList::GetListIndexOfArray(const CVirtualArray* list) const {
    // A null list returns -1 without scanning any record.
    for (uint32_t i = 0; list && i < m_Lists.GetCount(); ++i)
        if (static_cast<const CVirtualArray*>(m_Lists[i]->m_pList) == list)
            return int(i);
    return -1;
}

CObjectFileArray* CFileListList::GetListAt(uint32_t i) const {
    return i < m_Lists.GetCount() ? m_Lists[i]->m_pList : nullptr;
}

CFileListInfo* CFileListList::GetListInfoAt(uint32_t i) const {
    return i < m_Lists.GetCount() ? m_Lists[i] : nullptr;
}

bool CFileListList::FindAssetIndex(CObject* object, unsigned int* list, unsigned int* item) {
    for (uint32_t i = 0; i < m_Lists.GetCount(); ++i) {
        // The first list that knows the object wins. The out-parameters are left untouched when no
        // list does.
        const int found = m_Lists[i]->m_pList->GetObjectIndexForPObject(object);
        if (found >= 0) {
            *list = i;
            *item = unsigned(found);
            return true;
        }
    }
    return false;
}

bool CFileListList::GetPropertyFilePathName(const CObject* object, CJString* path) {
    // Stops at the first list that fills in the path.
    for (uint32_t i = 0; i < m_Lists.GetCount(); ++i)
        if (m_Lists[i]->m_pList->GetPropertyFilePathName(object, path))
            return true;
    return false;
}

bool CFileListList::SGetPropertyFilePathName(const CObject* object, CJString* path) {
    // A static forwarder gives AddList a plain function to register, and it always asks the
    // singleton.
    return Instance().GetPropertyFilePathName(object, path);
}

const char* CFileListList::GetString(uint32_t i) const {
    return i < m_Lists.GetCount() ? m_Lists[i]->m_Name.GetCharPtr() : nullptr;
}

CJString CFileListList::GetJString(uint32_t i) const {
    return i < m_Lists.GetCount() ? m_Lists[i]->m_Name : CJString();
}

CListRegisterer::CListRegisterer(CObjectFileArray* list, const char* name, const char* path) {
    // Only forwards the name and path to the list's own RegisterList.
    list->RegisterList(name, path);
}
