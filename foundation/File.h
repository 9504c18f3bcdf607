#pragma once
// CFile: the one file type of the system. A name and a word of open flags find
// the bytes in the mounted archives, below the data folder or on disk; on top of
// its buffer the file offers text lines ("\r\n" and tab indenting), 16-bit text,
// little-endian binary scalars, length-prefixed strings and compression records.
// Sources: File.cpp; DataPath.cpp (the data path), FileEnum.cpp (enumeration).

#include <cstdint>

#include "foundation/JString.h"
#include "foundation/MemoryPool.h"

class CEnumerateFilesCallback;
class CFileBuf;
class CFileEnumInputs;

// Open flags; the values are fixed because callers across the system combine them.
enum : unsigned int {
    kFileCreate             = 0x0001,   // with write: create or truncate
    kFileWrite              = 0x0002,
    kFileRead               = 0x0004,
    kFileOwnArchiveHandle   = 0x0010,   // an archive member opens the archive file for itself
    kFileNativePath         = 0x0020,   // the name as given: no data folder, no archives
    kFileArchivesOnly       = 0x0040,
    kFileNoLoadOrderLog     = 0x0080,
    kFileCreateFolders      = 0x0100,   // create the missing folder chain and retry once
    kFileReadIntoMemory     = 0x0200,
    kFileOpenedByArchive    = 0x0400,
    kFileCompressed         = 0x0800,   // 0x802 writes a compression record at Close; 0x804 inflates one
    kFileClearReadOnly      = 0x1000,
    kFileAppend             = 0x2000,   // with create and write
    kFileEnumeratedOnly     = 0x8000,   // archive entries an enumeration marked
};

// What the file layer asks of the mounted archives. The archive tree installs
// one with CFile::SetArchiveLookup when it mounts; with none, archives are skipped.
class CArchiveLookup {
public:
    virtual             ~CArchiveLookup() {}
    virtual CFileBuf*   OpenAFileWithinArchive(const char* name, unsigned int flags) = 0;  // null: not held
    virtual bool        IsFileInArchive(const char* name, unsigned int flags) = 0;
    virtual bool        IsWritable(const char* name, bool* writable) = 0;   // false: no archive answered
    virtual uint64_t    GetModifiedFileTime(const char* name, unsigned int flags) = 0;
    virtual bool        IsNewer(const char* name, const char* otherPath) = 0;
    virtual const char* GetNameOfZipArchiveContainingPath(const char* name) = 0;  // null: none
};

extern int32_t  UsingZipFile;           // nonzero once an archive is mounted
extern char     pDataDir[256];          // the data-folder prefix, "." until the data path is set
extern char     pWritableDataDir[256];  // where writes by data name go when the data folder is read-only; "" for none

class CFile : public CPooledClassBase {
public:
                        CFile();
    virtual             ~CFile();                               // closes
    virtual bool        Close();                                // false when written bytes did not all reach the disk
    void                Discard();                              // closes; a file being replaced keeps its old content

    // Opening
    int                 Open(const char* name, unsigned int flags);     // 1 when open
    int                 Open(CFileBuf* buffer, unsigned int flags);     // takes the buffer
    bool                IsOpen() const                          { return m_pBuffer != nullptr; }
    const char*         GetFileName() const                     { return m_Name.GetCharPtr(); }
    int32_t             GetLineNumber() const                   { return m_LineCount; }
    bool                HasUnicodeHeader() const                { return m_IsUnicode != 0; }
    unsigned int        GetOpenFlags() const                    { return m_OpenFlags; }
    CFileBuf*           GetFileBuf() const                      { return m_pBuffer; }
    static unsigned int GetAdditionalFlagsFromPathName(const char* name);  // 0xA0 for native names, else 0

    // Raw access; without a buffer each answers 0 (-1 for the position)
    uint32_t            Read(void* data, unsigned int count);
    uint32_t            Write(const void* data, unsigned int count);
    uint32_t            Write(char c);
    int                 SeekRelative(int offset);
    int                 SeekAbsolute(int position);
    int32_t             GetPosition();
    uint32_t            GetLength() const;
    void                SetLength(unsigned long length);
    int                 GetCanDoVirtualRead() const;
    const unsigned char* VirtualRead(unsigned int count);       // null for disk and archive buffers
    void                SetShouldDoVirtualRead(bool should)     { m_ShouldDoVirtualRead = should ? 1 : 0; }
    bool                GetShouldDoVirtualRead() const          { return m_ShouldDoVirtualRead != 0; }
    unsigned char*      DetachBuffer();
    uint32_t            GetSmallReadCount() const               { return m_SmallReadCount; }
    uint32_t            GetVirtualReadTotal() const             { return m_VirtualReadTotal; }

    // Text output: "\r\n" line breaks, then one tab per indent level
    void                WriteString(const CJString& text);      // 16-bit units in a unicode file
    void                WriteString(const char* text);
    void                WriteLine(const char* text);            // null: the line break only
    void                WriteLine(const CJString& text);
    void                WriteStringUnicodeEnabled(const CJString* text);  // "UNICODE-HEX<" form in 8-bit files
    void                WriteLineUnicodeEnabled(const CJString* text);
    void                Indent();
    void                Exdent();                               // steps back over the last tab
    void                DisableIndenting()                      { m_IndentingEnabled = 0; }
    void                SetIndentingEnabled(bool enabled)       { m_IndentingEnabled = enabled ? 1 : 0; }
    bool                GetIndentingEnabled() const             { return m_IndentingEnabled != 0; }
    uint32_t            GetIndentLevel() const                  { return m_IndentLevel; }

    // Text input: CR, LF, CR LF and LF CR all end a line
    int                 ReadLine(CJString* line);               // 0 when no line is left
    int                 ReadLineSkippingBlankLines(CJString* line);
    int                 ReadLineIntoFixedSizeBuffer(char* out, unsigned int size);  // 0: no line, or it did not fit

    // Binary values, little-endian; bool is 4 bytes, 0 or 1. The 32-bit "long"
    // of the data formats is int32_t here. A short read leaves the target unchanged.
    CFile&              operator<<(char v);
    CFile&              operator<<(unsigned char v);
    CFile&              operator<<(int v);
    CFile&              operator<<(unsigned int v);
    CFile&              operator<<(int64_t v);
    CFile&              operator<<(uint64_t v);
    CFile&              operator<<(float v);
    CFile&              operator<<(bool v);                     // 4 bytes, 0 or 1
    CFile&              operator<<(long long v);
    CFile&              operator<<(unsigned long long v);
    CFile&              operator<<(double v);
    CFile&              operator<<(const char* text);           // 32-bit length, then the characters
    CFile&              operator>>(char& v);
    CFile&              operator>>(unsigned char& v);
    CFile&              operator>>(int& v);
    CFile&              operator>>(unsigned int& v);
    CFile&              operator>>(int64_t& v);
    CFile&              operator>>(uint64_t& v);
    CFile&              operator>>(float& v);
    CFile&              operator>>(bool& v);
    CFile&              operator>>(long long& v);
    CFile&              operator>>(unsigned long long& v);
    CFile&              operator>>(double& v);
    CFile&              operator>>(char* text);                 // the array must hold the longest string stored
    int                 ReadStringBin(char* out, unsigned int size);    // 0 when absent or too long for size
    int                 ReadDynamicStringBin(char** text);      // *text: new[]; 0 when closed or too long
    uint32_t            GetBytesLeft();                         // length minus position, 0 past the end
    // Set when a read since opening asked for more bytes than were left (a
    // string's length included), so a reader of damaged data can refuse it.
    bool                GetReadFellShort() const                { return m_ReadFellShort != 0; }
    void                SetReadFellShort()                      { m_ReadFellShort = 1; }
    // Set by a read into memory whose folder listing showed the file plain, as
    // named, with no killed save's temporary beside it (MayHaveAbandonedSave false).
    bool                GetKnownToHaveNoAbandonedSave() const   { return m_NoAbandonedSave != 0; }

    // Static operations on named files
    static int          Exists(const char* name, unsigned int flags = 0);
    static void         DropAbandonedSave(const char* name);    // a killed save's temporary of this file goes
    static bool         MayHaveAbandonedSave(const char* name); // false: this file certainly has no such temporary
    static int          IsWritable(const char* name, unsigned int flags = 0);
    static int          Delete(const char* name, unsigned int flags = 0);
    static int          DeleteDirIfEmptyRecursive(const char* name);
    static int          RenameToBackup(const char* name);
    static int          FolderExists(const char* name, unsigned int flags = 0);
    static int          CreateFolderRecursive(const char* name, unsigned int flags = 0);
    static int          IsNewer(const char* a, const char* b);
    static int          IsNewer(const char* a, unsigned int aFlags, const char* b, unsigned int bFlags);
    static uint64_t     GetModifiedFileTime(const char* name, unsigned int flags, int timeType);
    static int          SetModifiedFileTime(const char* name, unsigned long long time, unsigned int flags,
                                            unsigned int type);
    static bool         GetAvilableName(char* out, const char* pattern, unsigned int flags);
    static bool         GetAvailableName(char* out, const char* folder, const char* name,
                                         const char* extension, unsigned int flags);
    static CJString     GetNativeFileName(const char* name, unsigned int flags);
    static bool         IsFileInAnArchive(const char* name, unsigned int flags);
    static bool         IsLooseWritableFile(const char* name, unsigned int flags);  // on disk, writable, in no archive
    static void         MakeDataPathName(char* out, const char* name);
    static void         MakeDiskPathName(char* out, const char* name, unsigned int flags);  // the disk path the statics use
    static void         MakeWritableDiskPathName(char* out, const char* name, unsigned int flags);  // where a write goes
    // A read-only data folder's writes go to this folder instead ("" for none),
    // and what it holds is read before the data folder's own files.
    static void         SetWritableDataFolder(const char* folder);
    // A read of the name opens the writable data folder's copy (a file the
    // player's editing or the game wrote there, not the shipped one): its
    // disk path then in *path. False for a shipped file, an archive's member
    // the read prefers, or a name read outside the data folder.
    static bool         IsWritableDataCopy(const char* name, unsigned int flags, CJString* path);
    static int          Load(const char* name, void* data, unsigned long size);
    static int          Save(const char* name, const void* data, unsigned long size);
    static bool         Copy(const char* from, unsigned int fromFlags, const char* to, unsigned int toFlags,
                             void (*progress)(float));
    static void         ForceUsingZipFileFlag()                 { UsingZipFile = 1; }
    static const char*  GetCacheFolderName()                    { return "Cache"; }
    static void         SetArchiveLookup(CArchiveLookup* lookup);
    static CArchiveLookup* GetArchiveLookup();
    static bool         ArchivesApply(unsigned int flags);      // mounted, and the name is not native
    static bool         ShouldPrintToLoadOrderLog()             { return !m_ShouldPrintToLoadOrderLog; }

    // Enumeration below the data folder (or a native folder with 0x20): the disk
    // first, then the mounted archives; the receiver's count is the result.
    static uint32_t     EnumerateFiles(CEnumerateFilesCallback* callback, CFileEnumInputs* inputs, unsigned int flags);
    static uint32_t     EnumerateFiles(CFileEnumInputs* inputs, char* names, uint32_t* sizes, unsigned int slotSize,
                                       unsigned int maxCount, unsigned int flags);   // names in fixed slots
    static uint32_t     RoughCountFiles(CFileEnumInputs* inputs, unsigned int flags);  // duplicates counted

    // The data folder and the archives mounted from the program folder. A nonzero
    // dat-file option skips the archives beside the program, a nonzero zip option
    // those in the data folder. Mounting twice ends the program.
    enum CPrintToLoadOrderLog { kDontPrintToLoadOrderLog = 0, kPrintToLoadOrderLog = 1 };
    enum CUseDatFileOption { kUseDatFile = 0, kDontUseDatFile = 1 };
    enum CEnumerateAndUseZipFilesOption { kEnumerateAndUseZipFiles = 0, kDontEnumerateZipFiles = 1 };
    static void         SetDataPath(const char* name, CPrintToLoadOrderLog log = kDontPrintToLoadOrderLog,
                                    CUseDatFileOption dat = kUseDatFile,
                                    CEnumerateAndUseZipFilesOption zips = kEnumerateAndUseZipFiles);
    static void         SetDataPathFrom(const char* programFolder, const char* programFile, const char* name,
                                        CUseDatFileOption dat = kUseDatFile,
                                        CEnumerateAndUseZipFilesOption zips = kEnumerateAndUseZipFiles);
    static void         CloseDataPath();                        // unmounts everything

    // Operations on two open files
    bool                CopyTo(CFile* target, void (*progress)(float));   // false on a short read or write
    bool                CopyTo(const char* name, unsigned int flags, void (*progress)(float));
    int                 FilesContentsAreIdentical(CFile* other);
    int                 MoveBytesWithinFile(unsigned long to, unsigned long from, unsigned long count);

    static int32_t      m_CurNumFilesOpen;
    static int32_t      m_MaxNumFilesOpen;
    static int32_t      m_ShouldPrintToLoadOrderLog;

private:
    void                CheckHasUnicodeHeader(bool atStart = false);
    void                ResetCounters();
    void                WriteIndent();
    bool                FinishCompressedWrite();
    template <class T> CFile& WriteScalar(T v);
    template <class T> CFile& ReadScalar(T& v);

    CFileBuf*           m_pBuffer;
    uint32_t            m_IndentLevel;
    int32_t             m_IndentingEnabled;
    unsigned int        m_OpenFlags;
    uint32_t            m_SmallReadCount;
    uint32_t            m_VirtualReadTotal;
    int32_t             m_ShouldDoVirtualRead;
    int32_t             m_IsUnicode;
    CJString            m_Name;
    CJString            m_CompressedTarget;
    int32_t             m_LineCount;
    int32_t             m_ReadFellShort;
    int32_t             m_NoAbandonedSave;
};

// Length-prefixed 8-bit text, as binary object data stores strings.
CFile&      operator<<(CFile& file, const CJString& text);
CFile&      operator>>(CFile& file, CJString& text);    // too long for the file: ERANGE, string unchanged
