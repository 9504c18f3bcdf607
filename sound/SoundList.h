#pragma once
// The list of the game's sound effects: every ".wav" and ".ogg" file below one
// folder, each with a sound that is made at once and read on first use (or all
// together by PreLoadAll during the loading screen). The game names a sound by
// its path below the folder, "Electric/Catch.wav", with either extension
// whatever the file's format. As an object-file list it takes part in browsing,
// preview ("Play") and the loading and unloading of every asset list.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "objects/ObjectFileArray.h"

class CSound;
class CVirtualTree;
struct CFileInfo;

// One sound of the list.
struct CSoundListItem {
    CJString                m_Name;                                     // below the folder, with extension
    CSound*                 m_pSound;                                   // owned through the device; may be null
    CObjectFileArrayItem    m_Usage;
};

class CSoundList : public CObjectFileArray {
public:
                            CSoundList();
                            CSoundList(const char* listName, const char* folder, const char* extension);
                            ~CSoundList() override;

    // Lists the folder's files of the extension (and the additional one), each
    // with a sound given a delayed load; the count.
    uint32_t                BuildFileList(const char* listName, const char* folder, const char* extension,
                                          const char* additionalExtension = nullptr);
    void                    FreeList();                                 // every sound and item

    using CObjectFileArray::Find;
    int                     Find(const char* name, uint32_t hint = kArrayAbsent) const override;  // ".wav"/".ogg" alike
    CSound*                 GetSound(uint32_t index);                   // null past the end; marks the item used
    CSound*                 GetSound(const char* name);
    bool                    Play(const char* name);                     // false only for an unknown sound
    bool                    Play(uint32_t index);
    // Told of each sound the list starts, by its index: what a tool or a test
    // follows of what is heard. Null for none; the previous one is returned.
    typedef void            (*CPlayWatcher)(uint32_t index);
    static CPlayWatcher     SetPlayWatcher(CPlayWatcher watcher);
    CSound*                 LockPrivateCopyOf(int index);               // the caller destroys it through the device
    void                    UnlockPrivateCopyOf(int index);
    void                    PreLoadAll();
    void                    PreLoadTemp(const char* name);
    void                    PreLoadAndNeverUnload(const char* name);
    void                    GetFullPathName(uint32_t index, CJString* out) const;  // empty past the end
    void                    GetFullPathName(const char* name, CJString* out) const;
    static int              SoundItemCompare(CSoundListItem** a, CSoundListItem** b);  // names, ignoring case

    // The list interface
    const char*             GetString(uint32_t i) const override;       // null past the end
    CJString                GetJString(uint32_t i) const override;
    CJString                GetListName() const override                { return CJString("Sound List"); }
    bool                    ObjectIsLoaded(uint32_t i) const override;
    CVirtualTree*           GetVirtualTree() override                   { return m_pTree; }
    void                    PreloadItemNow(uint32_t i) const override;
    bool                    CanPreview() const override                 { return true; }
    const char*             GetPreviewButtonName() const override       { return "Play"; }
    void                    Preview(uint32_t i) override;
    void                    NotifyPreviewValueChanged(uint32_t i) override;
    uint32_t                GetNumItems() const override                { return m_Items.GetCount(); }
    CObjectFileArrayItem*   GetItemData(uint32_t i) override;
    CObject*                LoadItem(uint32_t i) override;              // decodes the sound; no object
    void                    UnloadItem(uint32_t i) override;            // ready to load again on next use
    uint32_t                GetItemsMemorySize(uint32_t i) const;       // decoded bytes
    // The copies the sounds keep for overlapping plays, all sounds together. A
    // sound's chain grows only while every copy in it plays at once under the
    // device's limit, and its copies are used again, so each chain stays
    // within that limit: the count rises to what the game's busiest moments
    // needed and stays there.
    uint32_t                GetNumCopies() const;

    // Receiver of an enumeration (through CEnumerateFilesCallbackTemplate)
    uint32_t                EnumerateFilesCallbackGetCount() const      { return GetNumItems(); }
    int                     EnumerateFilesCallbackProcessFileCallBack(const char* name, CFileInfo* info);  // new index
    int                     EnumerateFilesCallbackIsFileNameInList(const char* name);  // 1 when listed, ignoring case

    bool                    GetChanged() const                          { return m_Changed != 0; }
    void                    SetChanged(bool changed)                    { m_Changed = changed ? 1 : 0; }

private:
    CJString                m_FolderPath;                               // the folder with a trailing "/"
    CArrayPOD<CSoundListItem*> m_Items;                                 // owned
    CVirtualTree*           m_pTree;                                    // owned
    CJString                m_Folder;
    int32_t                 m_Changed;
};

extern CSoundList SoundList;        // the game's list, built over "Sounds"

// The name with ".wav" and ".ogg" swapped; false for any other extension.
bool SwapSoundExtension(const char* name, CJString* swapped);
