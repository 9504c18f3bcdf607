#pragma once
// Zip archives of stored members: the program file's appended archive, the data
// archives beside the program and the archives inside the data folder. An archive
// keeps its members in a name index sorted ignoring case and opens them as file
// buffers; a writable archive can rewrite one member in place. Every mounted
// archive hangs in one process-wide tree of folder nodes, the CArchiveLookup the
// file layer asks.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "foundation/JString.h"

class CEnumerateFilesCallback;
class CFileEnumInputs;

// End-record signatures: "PK" 5 6 and the variant "QX" 5 6, read little-endian.
enum : uint32_t {
    kZipEndSignature        = 0x06054B50,
    kZipEndSignatureQX      = 0x06055851,
    kZipDirectorySignature  = 0x02014B50,
    kZipLocalSignature      = 0x04034B50,
};

// The 42 bytes of a directory record after its signature.
struct CZipDirectoryRecord {
    uint16_t    m_VersionMadeBy;
    uint16_t    m_VersionNeeded;
    uint16_t    m_Flags;
    uint16_t    m_Method;
    uint16_t    m_Time;
    uint16_t    m_Date;
    uint32_t    m_CRC32;
    uint32_t    m_CompressedSize;
    uint32_t    m_UncompressedSize;
    uint16_t    m_NameLength;
    uint16_t    m_ExtraLength;
    uint16_t    m_CommentLength;
    uint16_t    m_DiskNumber;
    uint16_t    m_InternalAttributes;
    uint32_t    m_ExternalAttributes;
    uint32_t    m_LocalHeaderOffset;
};

// One member: its name behind the archive's prefix, its directory record and
// where its bytes begin (read from its own local header on first use).
struct CFileEntry {
    char*               m_pName;                // prefix + member name, new[]
    CZipDirectoryRecord m_Record;
    uint32_t            m_DataStart;            // 0 until the local header was read
    int32_t             m_Open;                 // a member buffer shares the archive's handle
    int32_t             m_Enumerated;           // an enumeration accepted it
};

class CZipArchive;

// A member open as a file buffer; positions are relative to the member's bytes.
class CZipFileBuf : public CFileBuf {
public:
                        CZipFileBuf();
                        ~CZipFileBuf() override;                // closes

    bool                PrivateOpen(CZipArchive* archive, CFileEntry* entry, unsigned int flags);

    uint32_t            Write(const void* data, unsigned int count) override;
    uint32_t            Read(void* data, unsigned int count) override;
    uint32_t            ReadAt(void* data, unsigned int count, uint32_t position) override;   // member positions
    int                 SeekRelative(int offset) override;      // inside [0, size) only
    int                 SeekAbsolute(int position) override;    // 0 through size
    int32_t             GetPosition() override;                 // -1 without an entry
    uint32_t            GetLength() const override;
    void                SetLength(unsigned long length) override;
    bool                Close() override;                       // a written member gets its CRC and header; false: not saved
    void                Discard() override;                     // a rewrite is abandoned: the old archive stays
    int                 ReadLine(CJString* line) override;      // the disk line rule over the member
    using CFileBuf::ReadLine;

private:
    CFile*              File() const;

    int32_t             m_OwnHandle;
    uint32_t            m_Position;
    CFileEntry*         m_pEntry;
    CFile*              m_pOwnFile;                             // with an own handle; else the archive's
    CZipArchive*        m_pArchive;
    unsigned int        m_Flags;
};

// A buffer over an archive file with a base offset, for appending a member. The
// append itself is not supported: opening always fails.
class CFileAppendedToZipArchiveFileBuf : public CFileBuf {
public:
    bool                OpenArchiveAndAppend(const char* archive, const char* member);  // false

    uint32_t            Write(const void* data, unsigned int count) override;
    uint32_t            Read(void* data, unsigned int count) override;
    int                 SeekRelative(int offset) override;
    int                 SeekAbsolute(int position) override;    // adds the base
    int32_t             GetPosition() override;                 // less the base
    uint32_t            GetLength() const override;             // less the base
    void                SetLength(unsigned long length) override;   // adds the base
    bool                Close() override;                       // nothing

private:
    CFile               m_File;
    uint32_t            m_Base = 0;
};

CFileBuf*   ZipFileOpenCreateAppendToArchive(const char* archive, const char* member);  // always null

// One zip archive file.
class CZipArchive : public CPooledClassBase {
public:
    enum CWriteOption { kReadOnly = 0, kWritable = 1 };

                        CZipArchive();
                        ~CZipArchive();                         // closes; pending changes are lost

    int                 OpenArchive(const char* path, CWriteOption writable, const char* prefix,
                                    bool readLater, unsigned int fileFlags);    // 1 when usable
    void                CloseArchive();

    CFileBuf*           OpenAFileWithinArchive(const char* name, unsigned int flags);   // null: not held
    bool                IsFileInArchive(const char* name, unsigned int flags);
    bool                IsWritable(const char* name, bool* writable);   // false: not a member
    bool                IsNewer(const char* name, const char* otherPath);   // the archive file itself
    uint64_t            GetModifiedFileTime(const char* name, unsigned int flags);
    void                EnumerateFiles(CEnumerateFilesCallback* callback, CFileEnumInputs* inputs);
    void                ShowOpenFiles() {}

    bool                IncrementOpenFileCount();               // false when the file cannot be reopened
    bool                DecrementOpenFileCount();               // commits a changed archive; false when that failed
    void                AbandonChanges();                       // drops a rewrite in progress
    bool                GetLastCommitSucceeded() const          { return m_LastCommitSucceeded != 0; }

    // Member buffers' access to the archive file
    CFile*              GetFile() const                         { return m_pFile; }
    const char*         GetPath() const                         { return m_pPath ? m_pPath : ""; }
    const char*         GetPrefix() const                       { return m_pPrefix ? m_pPrefix : ""; }
    unsigned int        GetFileFlags() const                    { return m_FileFlags; }
    uint32_t            GetEndSignature() const                 { return m_EndSignature; }
    uint32_t            GetNumEntries() const                   { return m_Entries.GetCount(); }
    const CFileEntry*   GetEntry(uint32_t i) const              { return m_Entries[i]; }  // physical order
    bool                WriteLocalFileHeader(const CFileEntry* entry);
    void                MarkChanged()                           { m_Changed = 1; }
    void                ReleasePrivateHandle()                  { --m_PrivateOpenCount; }
    bool                ResolveDataStart(CFileEntry* entry, CFile* file);   // false for a damaged member
    uint32_t            ReadArchiveBytes(CFile* file, void* data, uint32_t count, uint32_t at);  // through the window

    CFileEntry*         GetCorrectFileEntry(const char* name, uint32_t* insertAt = nullptr) const;
    bool                AvailablePathInfoMatches(const char* name) const;

private:
    void                DropFile();                             // closes the handle; the window goes with it
    bool                EnsureDirectoryRead();                  // fatal when it cannot be read
    bool                ReadCentralDirector();
    bool                ReadEndRecord(uint32_t* total, uint32_t* directoryOffset, uint32_t* directorySize);
    bool                AddDirectoryEntries(const unsigned char* directory, uint32_t directorySize,
                                            uint32_t directoryOffset, uint32_t total);
    bool                OpenArchiveFile(unsigned int extraFlags);
    void                Sort();
    bool                EnableWrites();
    bool                MoveFileEntryToEndOfArchive(CFileEntry* entry);
    uint32_t            GetEndOfMembers();                      // 0 when a member is damaged
    bool                CommitChangesAndDisableWrites();
    bool                WriteCentrialDirectory();
    bool                WriteACentrialDirectoryEntry(const CFileEntry* entry);
    bool                WriteCentrialDirectoryEnd(uint32_t start, uint32_t end);
    const char*         MemberName(const CFileEntry* entry) const;  // without the prefix
    void                EnumerateOneExtension(CEnumerateFilesCallback* callback, CFileEnumInputs* inputs,
                                              const char* extension);

    int32_t             m_DirectoryRead;
    int32_t             m_Changed;
    int32_t             m_OpenForWriting;
    CFile*              m_pFile;
    char*               m_pPath;
    char*               m_pPrefix;
    uint32_t            m_PrefixLength;
    CArrayPOD<CFileEntry*> m_Entries;                           // by local-header offset, owned
    CArrayPOD<uint32_t> m_NameIndex;                            // entry indices by name, ignoring case
    int32_t             m_OpenCount;
    int32_t             m_PrivateOpenCount;
    unsigned int        m_FileFlags;
    uint32_t            m_EndSignature;
    int32_t             m_Writable;
    int32_t             m_LastCommitSucceeded;
    unsigned char*      m_pWindow;                              // archive bytes read ahead, new[]
    uint32_t            m_WindowStart;                          // their position in the archive
    uint32_t            m_WindowLength;                         // 0: none
};

// A folder of the archive tree: child folders and at most one archive serving it.
class CDirectoryNode : public CPooledClassBase {
public:
                        CDirectoryNode(CDirectoryNode* parent, const char* name);
                        ~CDirectoryNode();                      // children and archive too

    CDirectoryNode*     FindChild(const char* name, uint32_t length) const;    // ignoring case
    CDirectoryNode*     AddChild(const char* name, uint32_t length);
    void                DeleteChild(CDirectoryNode* child);    // with its subtree
    CDirectoryNode*     GetParent() const                       { return m_pParent; }
    CZipArchive*        GetArchive() const                      { return m_pArchive; }
    void                SetArchive(CZipArchive* archive)        { m_pArchive = archive; }
    const CJString&     GetName() const                         { return m_Name; }
    CJString            GetFullPath() const;                    // "Music/Extra" from the root
    void                EnumerateAllFilesInAllArchives(CEnumerateFilesCallback* callback, CFileEnumInputs* inputs);
    CZipArchive*        GetCoveringArchive(const char* name);   // the deepest archive along the folders

private:
    CDirectoryNode*     m_pParent;
    CJString            m_Name;
    CArrayPOD<CDirectoryNode*> m_Children;                      // owned
    CZipArchive*        m_pArchive;                             // owned, may be null
};

// Every mounted archive, searched from the last mounted root to the first.
class CZipArchiveTree : public CArchiveLookup {
public:
    enum CIsNewTree { kJoinLastTree = 0, kNewTree = 1 };

    static CZipArchiveTree* GetpZipArchiveTree();               // the one tree; destroyed at exit
                        ~CZipArchiveTree() override;

    int                 AddArchiveToTree(const char* archive, CIsNewTree newTree, CZipArchive::CWriteOption writable,
                                         const char* prefix, bool readLater, unsigned int fileFlags);
    void                CloseAndReset();                        // every root, the last first
    uint32_t            GetNumRoots() const                     { return m_Roots.GetCount(); }
    void                EnumerateFiles(CEnumerateFilesCallback* callback, CFileEnumInputs* inputs) const;

    CFileBuf*           OpenAFileWithinArchive(const char* name, unsigned int flags) override;
    bool                IsFileInArchive(const char* name, unsigned int flags) override;
    bool                IsWritable(const char* name, bool* writable) override;
    uint64_t            GetModifiedFileTime(const char* name, unsigned int flags) override;
    bool                IsNewer(const char* name, const char* otherPath) override;
    const char*         GetNameOfZipArchiveContainingPath(const char* name) override;

private:
                        CZipArchiveTree() {}

    CArrayPOD<CDirectoryNode*> m_Roots;                         // owned, in mounting order
};
