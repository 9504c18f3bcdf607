#pragma once
// Lists built by enumeration: CFileNameArray (names with sizes and times) and
// CFileList (a play list of files below a root folder, played in order, sorted
// or shuffled). The registry of the asset lists is objects/FileListList.h.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/FileEnum.h"
#include "foundation/JString.h"
#include "foundation/VirtualArray.h"

class CVirtualTree;

// Names of an enumeration with their sizes and times, in the order reported.
class CFileNameArray : public CSimpleVirtualArray {
public:
                            CFileNameArray() {}
                            ~CFileNameArray() override;

    uint32_t                BuildList(CFileEnumInputs* inputs, unsigned int flags);   // empties first; the count
    void                    StripExtensionFromFileNames(CFileEnumInputs* inputs);
    void                    StripBaseFolderFromFileNames(CFileEnumInputs* inputs);
    void                    Sort(int (*compare)(const char*, const char*) = nullptr);  // strcasecmp when none
    static int              CompairFileNames(const char* a, const char* b);

    CJString                GetFileNameString(uint32_t i) const         { return m_Items[i]->m_Name; }
    const char*             GetFileNameCharPtr(uint32_t i) const        { return m_Items[i]->m_Name.GetCharPtr(); }
    uint32_t                GetFileSize(uint32_t i) const               { return m_Items[i]->m_Size; }
    uint64_t                GetLastWriteFileTime(uint32_t i) const      { return m_Items[i]->m_Time; }
    const char*             GetString(uint32_t i) const override;       // null past the end
    CJString                GetJString(uint32_t i) const override;
    uint32_t                GetNumItems() const override                { return m_Items.GetCount(); }
    void                    Zero();

    // Receiver of an enumeration (through CEnumerateFilesCallbackTemplate)
    virtual uint32_t        EnumerateFilesCallbackGetCount() const      { return GetNumItems(); }
    virtual int             EnumerateFilesCallbackProcessFileCallBack(const char* name, CFileInfo* info);
    virtual int             EnumerateFilesCallbackIsFileNameInList(const char* name);  // ignoring case

private:
    struct CItem {
        CJString            m_Name;
        uint32_t            m_Size;
        uint64_t            m_Time;
    };
    CArrayPOD<CItem*>       m_Items;                                    // owned
    void                    ForgetNameSet();

    CFileNameSet            m_Names;                                    // every name, while none was edited
    int32_t                 m_NamesCurrent = 1;
};

// One file of a play list: its name below the list's root.
struct CFileListItem {
    CJString                m_PartialName;
    uint32_t                m_Size;
};

// A play list of the files below one root folder.
class CFileList : public CSimpleVirtualArray {
public:
    enum CFlags { kAsFound = 0, kRandom = 1, kSortedByName = 2, kSortedByCaller = 3 };

                            CFileList();
                            ~CFileList() override;                      // with its folder tree

    uint32_t                BuildList(CFileEnumInputs* inputs, CFlags order,
                                      int (*compare)(const void*, const void*) = nullptr,
                                      unsigned int flags = 0);          // the count
    const char*             GetNextFilePartialPathName(const char* forced = nullptr);  // null for an empty list
    const char*             GetNextFileFullPathName(const char* forced = nullptr);
    void                    RandomizeList();                            // never first with the item played last
    void                    SortList(int (*compare)(const void*, const void*));  // over CFileListItem pointers
    static int              FileNameCompare(const void* a, const void* b);      // partial names, ignoring case

    const char*             GetCurrentFilePartialPathName() const;      // the one returned last; null before
    const char*             GetFilePartialPathName(uint32_t i) const    { return m_Items[i]->m_PartialName.GetCharPtr(); }
    const char*             GetFileFullPathName(uint32_t i) const;      // in the shared path buffer
    const char*             GetSortedFilePartialPathName(uint32_t i) const;   // the i-th in play order
    const char*             GetFullPathNameFromPartialPathName(const char* partial) const;
    const char*             GetString(uint32_t i) const override;       // null past the end
    CJString                GetJString(uint32_t i) const override;
    uint32_t                GetNumItems() const override                { return m_Items.GetCount(); }
    const char*             GetRootFolderPath() const override          { return m_Root; }
    CVirtualTree*           GetVirtualTree() override;
    void                    AddFile(const char* name, uint32_t size);
    void                    RemoveFile(uint32_t i);
    uint32_t                GetPlayPosition() const                     { return m_NextPlay; }

private:
    void                    Empty();

    char                    m_Root[256];
    CArrayPOD<CFileListItem*> m_Items;                                  // owned
    CArrayPOD<uint32_t>     m_PlayOrder;                                // item indices
    uint32_t                m_NextPlay;
    uint32_t                m_LastReturned;                             // -1 at first
    CFlags                  m_Order;
    CVirtualTree*           m_pTree;                                    // owned; replaced by each build; may be null
    int32_t                 m_Building;
};

// Adds each name with its size to a play list, once.
class CFileListEnumerateCallback : public CEnumerateFilesCallback {
public:
    explicit                CFileListEnumerateCallback(CFileList* list) : m_pList(list) {}

    uint32_t                GetCount() const override                   { return m_pList->GetNumItems(); }
    int                     ProcessFileCallBack(const char* name, CFileInfo* info) override;
    int                     IsFileNameInList(const char* name) override { return m_Names.Contains(name) ? 1 : 0; }

private:
    CFileList*              m_pList;
    CFileNameSet            m_Names;
};
