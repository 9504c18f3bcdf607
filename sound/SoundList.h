#pragma once
// The list of the game's sounds. An enumeration of the sound folders fills it
// with names; each sound is read when first played.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "objects/ObjectFileArray.h"

struct CFileInfo;

// One sound of the list: its name and usage, not yet loaded.
struct CSoundListItem {
    CJString                m_Name;
    CObjectFileArrayItem    m_Usage;
};

class CSoundList : public CObjectFileArray {
public:
                            CSoundList() : m_Changed(0) {}
                            ~CSoundList() override;

    const char*             GetString(uint32_t i) const override;       // null past the end
    CJString                GetJString(uint32_t i) const override;
    uint32_t                GetNumItems() const override                { return m_Items.GetCount(); }
    CObjectFileArrayItem*   GetItemData(uint32_t i) override;

    // Receiver of an enumeration (through CEnumerateFilesCallbackTemplate)
    uint32_t                EnumerateFilesCallbackGetCount() const      { return GetNumItems(); }
    int                     EnumerateFilesCallbackProcessFileCallBack(const char* name, CFileInfo* info);  // new index
    int                     EnumerateFilesCallbackIsFileNameInList(const char* name);  // 1 when listed, ignoring case

    bool                    GetChanged() const                          { return m_Changed != 0; }
    void                    SetChanged(bool changed)                    { m_Changed = changed ? 1 : 0; }

private:
    CArrayPOD<CSoundListItem*> m_Items;                                 // owned
    int32_t                 m_Changed;
};
