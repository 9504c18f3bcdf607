#pragma once
// File enumeration: the parameters of a search for files (or folders) below a
// folder, on disk and in the mounted archives at once, and the callback protocol
// through which a receiver takes the names. A receiver that already holds a name
// refuses it, so a disk file hides an archive member of the same name.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"

enum CRecurseFoldersFlags : uint32_t {
    kRecurseAllFolders      = 0,
    kRecurseSkipDashFolders = 1,                // folders whose names begin with "-" are left out
    kRecurseNoSubfolders    = 2,
};

enum CPathAndNameFlags : uint32_t {
    kReportPathAndName      = 0,                // relative to the folder searched from
    kReportNameOnly         = 1,
};

enum : uint32_t { kEnumerateFiles = 0, kEnumerateFolders = 1 };

// The parameters of one enumeration. The look-in path is not copied.
class CFileEnumInputs {
public:
    enum { kMaxExtensions = 5 };

                        CFileEnumInputs()                       { Init(); }
    void                Init();
    void                SetFileLookInAndExtension(const char* folder, const char* extension);
    void                SetFolderLookIn(const char* folder, bool dashFoldersOnly);
    void                AppendAdditionalExtension(const char* extension);  // a leading "." is dropped
    void                ChangeLookIn(const char* folder)        { m_pLookInPath = folder; }
    void                SetRecurseOptions(CRecurseFoldersFlags flags) { m_RecurseFlags = flags; }
    void                SetPathAndNameFlag(CPathAndNameFlags flag)  { m_PathAndName = flag; }
    void                SetFolderPrefix(const char* prefix)     { m_pFolderPrefix = prefix ? prefix : ""; }

    const char*         GetpLookInPath() const                  { return m_pLookInPath; }
    const char*         GetpFolderPrefix() const                { return m_pFolderPrefix; }
    uint32_t            GetNumExtensions() const                { return m_NumExtensions; }
    const char*         GetpExtension(unsigned int i) const     { return m_Extensions[i].GetCharPtr(); }
    uint32_t            GetFilesOrFolders() const               { return m_FilesOrFolders; }
    CRecurseFoldersFlags GetRecurseFoldersFlag() const          { return m_RecurseFlags; }
    CPathAndNameFlags   GetPathAndNameFlag() const              { return m_PathAndName; }

private:
    CRecurseFoldersFlags m_RecurseFlags;
    uint32_t            m_FilesOrFolders;
    CPathAndNameFlags   m_PathAndName;
    const char*         m_pLookInPath;
    const char*         m_pFolderPrefix;
    CJString            m_Extensions[kMaxExtensions];
    uint32_t            m_NumExtensions;
};

struct CFileInfo {
    uint32_t            m_Size;
    uint64_t            m_LastWriteTime;        // file time; 0 for files found on disk
};

// The receiver of an enumeration.
class CEnumerateFilesCallback {
public:
    virtual uint32_t    GetCount() const = 0;
    virtual int         ProcessFileCallBack(const char* name, CFileInfo* info) = 0;
    virtual int         IsFileNameInList(const char* name) = 0;
    // A receiver that never reads the sizes spares the disk walk a look at every file.
    virtual bool        GetWantsFileSizes() const               { return true; }

    int                 ProcessFile(const char* name, uint32_t size, uint64_t time);  // 1 when taken

protected:
                        ~CEnumerateFilesCallback() {}
};

// Counts every name, duplicates included: an upper bound for sizing.
class CRoughFileCounter : public CEnumerateFilesCallback {
public:
    uint32_t            GetCount() const override               { return m_Count; }
    int                 ProcessFileCallBack(const char*, CFileInfo*) override { return int(m_Count++); }
    int                 IsFileNameInList(const char*) override  { return 0; }

private:
    uint32_t            m_Count = 0;
};

// Copies names into the caller's fixed slots; a name too long for a slot is fatal.
class CEnumerateFilesToStaticArray : public CEnumerateFilesCallback {
public:
                        CEnumerateFilesToStaticArray(char* names, uint32_t* sizes, uint32_t slotSize,
                                                     uint32_t maxCount);

    uint32_t            GetCount() const override               { return m_Count; }
    int                 ProcessFileCallBack(const char* name, CFileInfo* info) override;
    int                 IsFileNameInList(const char* name) override;   // ignoring case

private:
    char*               m_pNames;
    uint32_t*           m_pSizes;               // may be null
    uint32_t            m_SlotSize;
    uint32_t            m_MaxCount;
    uint32_t            m_Count;
};

// Forwards the protocol to an owner's EnumerateFilesCallback... members.
template <class T>
class CEnumerateFilesCallbackTemplate : public CEnumerateFilesCallback {
public:
    explicit            CEnumerateFilesCallbackTemplate(T* owner) : m_pOwner(owner) {}

    uint32_t            GetCount() const override               { return m_pOwner->EnumerateFilesCallbackGetCount(); }
    int                 ProcessFileCallBack(const char* name, CFileInfo* info) override {
                            return m_pOwner->EnumerateFilesCallbackProcessFileCallBack(name, info);
                        }
    int                 IsFileNameInList(const char* name) override {
                            return m_pOwner->EnumerateFilesCallbackIsFileNameInList(name);
                        }

private:
    T*                  m_pOwner;
};

// A set of names compared ignoring case, so that receivers of thousands of
// names find duplicates without scanning.
class CFileNameSet {
public:
                        CFileNameSet() {}
                        ~CFileNameSet()                         { Zero(); }
                        CFileNameSet(const CFileNameSet&) = delete;
    CFileNameSet&       operator=(const CFileNameSet&) = delete;

    bool                Contains(const char* name) const;
    void                Add(const char* name);                  // no check for a duplicate
    void                Zero();

private:
    void                Grow();
    static uint32_t     Hash(const char* name);

    CArrayPOD<char*>    m_Slots;                                // new[] copies; null when free
    uint32_t            m_Count = 0;
};

// The disk walker behind every enumeration: reports the entries below the look-in
// path, names shorn of their first stripLength characters.
void        BuildFileList(CEnumerateFilesCallback* callback, CFileEnumInputs* inputs, unsigned int stripExtension,
                          const char* subExtension, unsigned int stripLength);
bool        FileNameHasExtension(const char* name, const char* extension);  // ignoring case; "" matches all
