/*
 * Keeps one list of sound items built from a folder scan: the file enumeration calls back into the
 * list to add bare items, then BuildFileList strips the folder from each name, gives each item a
 * sound set for delayed loading, sorts the items by name ignoring case and builds the folder tree.
 * Lookups go through Find, which falls back to the other sound extension and then to legacy names.
 * The loading and unloading hooks of the object-file list decode a sound or swap it for a fresh
 * delayed one. One play watcher is shared by every list.
 */
#include "sound/SoundList.h"

#include <cstring>
#include <strings.h>

#include "foundation/File.h"
#include "foundation/FileEnum.h"
#include "foundation/FileList.h"
#include "foundation/PathUtils.h"
#include "foundation/PerformanceMonitor.h"
#include "sound/Sound.h"
#include "sound/SoundDevice.h"

CSoundList SoundList;

namespace {

// One watcher for every CSoundList, because it is file-static and not a member.
CSoundList::CPlayWatcher s_PlayWatcher = nullptr;     // see SetPlayWatcher

// Times each lookup that has to retry with the swapped extension.
CPerformanceMonitor s_ReFindingMonitor("SoundReFinding");
// Counts names that no fallback found, through an empty Enter/Exit pair.
CPerformanceMonitor s_NeverFoundMonitor("SoundReFinding_NeverFound");

// The path is folder + "/" + name, e.g. "Sounds" and "Electric/Catch.wav" give
// "Sounds/Electric/Catch.wav". It answers null when there is no device or the device makes no
// sound, and callers keep that null in the item.
CSound* NewDelayedSound(const CJString& folder, const CJString& name) {
    CSoundDevice* device = CSoundDevice::Instance();
    CSound* sound = device ? device->CreateSound() : nullptr;
    if (sound) {
        CJString path = folder;
        path += "/";
        path += name;
        sound->Load(path.GetCharPtr(), false, kSoundLoadDelayed, 0);
    }
    return sound;
}

// A null sound is skipped, so items whose sound was never made can be freed.
void DestroySound(CSound* sound) {
    if (sound)
        CSoundDevice::Instance()->DestroySound(sound);
}

} // namespace

// GetFileExtension points into name, so extension - name is the stem length. "Electric/Catch.WAV"
// copies the 14 characters "Electric/Catch" and appends ".ogg", because the comparison ignores
// case.
bool SwapSoundExtension(const char* name, CJString* swapped) {
    const char* extension = GetFileExtension(name);
    const char* other = !strcasecmp(extension, ".wav") ? ".ogg" : !strcasecmp(extension, ".ogg") ? ".wav" : nullptr;
    if (!other)
        return false;
    swapped->Set("");
    swapped->Concatenate(name, uint32_t(extension - name));
    *swapped += other;
    return true;
}


CSoundList::CSoundList() : m_pTree(nullptr), m_Changed(0) {}

CSoundList::CSoundList(const char* listName, const char* folder, const char* extension)
    : m_pTree(nullptr), m_Changed(0) {
    BuildFileList(listName, folder, extension, nullptr);
}

// Items and their sounds go first, then the tree that was built over them.
CSoundList::~CSoundList() {
    FreeList();
    DeleteFolderTree(m_pTree);
}

// Each sound is given back to the device before its item is deleted.
void CSoundList::FreeList() {
    for (uint32_t i = m_Items.GetCount(); i-- > 0;) {
        DestroySound(m_Items[i]->m_pSound);
        delete m_Items[i];
    }
    m_Items.RemoveAll();
}

uint32_t CSoundList::BuildFileList(const char* listName, const char* folder, const char* extension,
                                   const char* additionalExtension) {
    m_Folder = folder;
    CFileListList::Instance().AddList(listName, nullptr, this, nullptr, false);
    char folderPath[1024];
    // An empty file name gives the folder with a trailing separator, which is what the prefix
    // stripping below expects.
    AppendFileNameToDirectoryName(folderPath, folder, "");
    m_FolderPath = folderPath;
    // Old items are dropped only after the new folder is recorded, so a rebuild replaces the whole
    // list.
    FreeList();

    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension(m_FolderPath.GetCharPtr(), GetFileExtension(extension));
    if (additionalExtension)
        inputs.AppendAdditionalExtension(GetFileExtension(additionalExtension));
    CEnumerateFilesCallbackTemplate<CSoundList> receiver(this);
    CFile::EnumerateFiles(&receiver, &inputs, 0);

    // The enumeration hands in names that still carry the folder path. Stripping it leaves names
    // such as "Electric/Catch.wav", and only then is each item's sound made.
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i) {
        CSoundListItem* item = m_Items[i];
        item->m_Name.StripPrefixIfPresent(m_FolderPath);
        item->m_pSound = NewDelayedSound(m_Folder, item->m_Name);
    }
    m_Items.QSort(SoundItemCompare);
    // Sorting is flagged only after QSort, because every enumeration callback cleared the flag.
    SetSorted(true);
    if (m_pTree)
        RebuildFolderTree(m_pTree, this);
    else
        m_pTree = NewFolderTree(this);
    return m_Items.GetCount();
}

int CSoundList::SoundItemCompare(CSoundListItem** a, CSoundListItem** b) {
    return (*a)->m_Name.CompareNoCase((*b)->m_Name);
}

// A binary search is used only while the list is sorted. A miss then tries the swapped extension
// with a full scan, e.g. "Electric/Catch.ogg" finds "Electric/Catch.wav", and after that the
// legacy names. The result is -1 when all three fail.
int CSoundList::Find(const char* name, uint32_t hint) const {
    int found = IsSorted() ? FindBinSearchOnly(name, hint) : CObjectFileArray::Find(name, hint);
    if (found != -1)
        return found;
    CJString swapped;
    if (SwapSoundExtension(name, &swapped)) {
        CMonitorScope scope(s_ReFindingMonitor);
        found = CObjectFileArray::Find(swapped.GetCharPtr(), kArrayAbsent);
    }
    if (found == -1)
        found = FindLegacyName(name);
    if (found == -1) {
        s_NeverFoundMonitor.Enter();
        s_NeverFoundMonitor.Exit();
    }
    return found;
}

// Marks the item referenced for the unload bookkeeping and tells the sound its slot in the list.
CSound* CSoundList::GetSound(uint32_t index) {
    if (index >= m_Items.GetCount())
        return nullptr;
    CSoundListItem* item = m_Items[index];
    item->m_Usage.ObjectWasReferenced();
    if (item->m_pSound)
        item->m_pSound->SetSoundListIndex(index);
    return item->m_pSound;
}

CSound* CSoundList::GetSound(const char* name) {
    if (!m_Items.GetCount())
        return nullptr;
    // An unknown name gives -1, which becomes 0xFFFFFFFF here and so returns null through the
    // range check.
    return GetSound(uint32_t(Find(name, kArrayAbsent)));
}

bool CSoundList::Play(const char* name) {
    if (!m_Items.GetCount())
        return false;
    const int index = Find(name, kArrayAbsent);
    return index >= 0 && Play(uint32_t(index));
}

// The watcher is static, so it hears plays from every list. Keep the returned one to restore it.
CSoundList::CPlayWatcher CSoundList::SetPlayWatcher(CPlayWatcher watcher) {
    CPlayWatcher previous = s_PlayWatcher;
    s_PlayWatcher = watcher;
    return previous;
}

// The watcher is called before the sound starts. The result is true whenever a sound exists,
// whatever sound->Play answers.
bool CSoundList::Play(uint32_t index) {
    CSound* sound = GetSound(index);
    if (!sound)
        return false;
    if (s_PlayWatcher)
        s_PlayWatcher(index);
    sound->Play(1);
    return true;
}

// The lock count rises only when both the listed sound and the copy exist. A negative index wraps
// past the end and gives null.
CSound* CSoundList::LockPrivateCopyOf(int index) {
    CSound* listed = GetSound(uint32_t(index));
    if (!listed)
        return nullptr;
    CSound* copy = CSoundDevice::Instance()->CreateSound();
    if (!copy)
        return nullptr;
    copy->Copy(listed);                 // deferred until first use when the listed sound is not loaded
    ++m_Items[uint32_t(index)]->m_Usage.m_LockCount;
    return copy;
}

// Out-of-range indexes and a count already at zero are ignored, so extra unlocks cannot make the
// count negative.
void CSoundList::UnlockPrivateCopyOf(int index) {
    if (uint32_t(index) < m_Items.GetCount() && m_Items[uint32_t(index)]->m_Usage.m_LockCount)
        --m_Items[uint32_t(index)]->m_Usage.m_LockCount;
}

void CSoundList::PreLoadAll() {
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        if (m_Items[i]->m_pSound)
            m_Items[i]->m_pSound->ForceLoad(kForceLoadDecode);
}

// Declared const, but the item is changed through the pointer it holds. The item is flagged
// referenced even when it has no sound.
void CSoundList::PreloadItemNow(uint32_t i) const {
    if (i >= m_Items.GetCount())
        return;
    CSoundListItem* item = m_Items[i];
    if (item->m_pSound) {
        item->m_pSound->ForceLoad(kForceLoadDecode);
        item->m_pSound->SetSoundListIndex(i);
    }
    item->m_Usage.m_IsReferenced = 1;
}

void CSoundList::PreLoadTemp(const char* name) {
    const int index = Find(name, kArrayAbsent);
    if (index != -1)
        PreloadItemNow(uint32_t(index));
}

// Uses the same load as PreLoadTemp, plus the flag that keeps the unload pass away from this item.
void CSoundList::PreLoadAndNeverUnload(const char* name) {
    const int index = Find(name, kArrayAbsent);
    if (index == -1)
        return;
    PreloadItemNow(uint32_t(index));
    SetAlwaysKeepLoadedFlag(uint32_t(index), true);
}

// Decodes in place and always returns null: the sound lives in the item, not in a separate object.
CObject* CSoundList::LoadItem(uint32_t i) {
    if (i < m_Items.GetCount() && m_Items[i]->m_pSound)
        m_Items[i]->m_pSound->ForceLoad(kForceLoadDecode);
    return nullptr;
}

// Instead of unloading the sound, this replaces it with a fresh delayed-load sound, so the next
// GetSound reads the file again. Items that are not loaded are left alone.
void CSoundList::UnloadItem(uint32_t i) {
    if (i >= m_Items.GetCount())
        return;
    CSoundListItem* item = m_Items[i];
    if (!item->m_pSound || !item->m_pSound->GetLoaded())
        return;
    item->m_Usage.ObjectWasUnloaded();
    DestroySound(item->m_pSound);
    item->m_pSound = NewDelayedSound(m_Folder, item->m_Name);
}

bool CSoundList::ObjectIsLoaded(uint32_t i) const {
    return i < m_Items.GetCount() && m_Items[i]->m_pSound && m_Items[i]->m_pSound->GetLoaded();
}

uint32_t CSoundList::GetItemsMemorySize(uint32_t i) const {
    return i < m_Items.GetCount() && m_Items[i]->m_pSound ? m_Items[i]->m_pSound->GetDataSize() : 0;
}

// Each chain starts at the sound's next copy, so the listed sounds themselves are not counted.
uint32_t CSoundList::GetNumCopies() const {
    uint32_t copies = 0;
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        for (const CSound* copy = m_Items[i]->m_pSound ? m_Items[i]->m_pSound->GetNextCopy() : nullptr; copy;
             copy = copy->GetNextCopy())
            ++copies;
    return copies;
}

// Plays directly, so the play watcher is not told and the item is not marked used.
void CSoundList::Preview(uint32_t i) {
    if (i < m_Items.GetCount() && m_Items[i]->m_pSound)
        m_Items[i]->m_pSound->Play(1);
}

void CSoundList::NotifyPreviewValueChanged(uint32_t i) { Preview(i); }

void CSoundList::GetFullPathName(uint32_t index, CJString* out) const {
    if (index >= m_Items.GetCount()) {
        out->Set("");
        return;
    }
    *out = m_FolderPath;
    *out += m_Items[index]->m_Name;
}

// An unknown name wraps past the end and yields an empty path.
void CSoundList::GetFullPathName(const char* name, CJString* out) const {
    GetFullPathName(uint32_t(Find(name, kArrayAbsent)), out);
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

// The item's sound stays null until BuildFileList makes it after the enumeration. Each addition
// marks the list unsorted and changed.
int CSoundList::EnumerateFilesCallbackProcessFileCallBack(const char* name, CFileInfo*) {
    CSoundListItem* item = new CSoundListItem;
    item->m_Name = name;
    item->m_pSound = nullptr;
    memset(&item->m_Usage, 0, sizeof(item->m_Usage));
    SetSorted(false);
    m_Changed = 1;
    return int(m_Items.Add(item));
}

// A linear scan ignoring case, so names differing only in case count as listed.
int CSoundList::EnumerateFilesCallbackIsFileNameInList(const char* name) {
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        if (!strcasecmp(m_Items[i]->m_Name.GetCharPtr(), name))
            return 1;
    return 0;
}
