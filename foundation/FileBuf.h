#pragma once
// File buffers: the byte store under every open CFile. The base class is the
// disk buffer over a C stream; CMemFileBuf keeps its bytes in one growable
// block; archive members derive their own. Also the CRC-32 of the zip format
// and the load-order log hook that the file opener consults.
// Sources: FileBuf.cpp; File.cpp (opening a buffer by name).

#include <cstdint>
#include <cstdio>

#include "foundation/MemoryPool.h"

class CFile;
class CJString;
class CMemFileBuf;

// A file on disk reached through a C stream. Every operation on a buffer without
// a stream does nothing and answers its neutral value.
class CFileBuf : public CPooledClassBase {
public:
                        CFileBuf();
    virtual             ~CFileBuf();                            // closes first

    virtual int         IsBuffered();                           // 1 for memory buffers
    virtual uint32_t    Write(const void* data, unsigned int count);    // bytes written
    virtual uint32_t    Read(void* data, unsigned int count);           // bytes read
    virtual uint32_t    ReadAt(void* data, unsigned int count, uint32_t position);  // bytes read; the position stays
    virtual int         SeekRelative(int offset);               // 1 on success
    virtual int         SeekAbsolute(int position);             // 1 on success
    virtual int32_t     GetPosition();                          // -1 without stream
    virtual uint32_t    GetLength() const;
    virtual void        SetLength(unsigned long length);        // truncates or extends
    virtual bool        Close();                                // false when written bytes may not have reached the disk
    virtual void        Discard();                              // closes dropping what was written, where it can
    virtual int         GetCanDoVirtualRead() const;
    virtual const unsigned char* VirtualRead(unsigned int count);  // null: read instead
    virtual unsigned char* DetachBuffer();                      // the block, freed by the caller with delete[]
    virtual int         ReadLine(CJString* line);               // disk line rule; 0 when nothing is left
    virtual int         ReadUnicodeLine(CJString* line);        // 0: not supported on disk
    virtual int         ReadLine(char* out, unsigned int size); // 0: not supported

    static CFileBuf*    AssignExistingFile(FILE* stream);       // not owned: closing only forgets it
    FILE*               DetachFilePtr();                        // an owned stream, handed over; else null
    uint32_t            CalculateCRC32();                       // whole content; leaves the position at the end
    void                SetOwnsStream(bool owns)                { m_OwnsStream = owns ? 1 : 0; }
    FILE*               GetStream() const                       { return m_pStream; }
    // An owned stream just opened for reading, not read yet, with what the open
    // found: it reads through a block of that size of its own, and its length is
    // the one found. The C library then asks the system nothing before its first
    // read, and neither does GetLength.
    bool                SetReadStream(uint32_t blockSize, uint32_t length);

    // Opening by name: the lookup of the file layer (archives, data folder, disk).
    static CFileBuf*    NewOpen(const char* name, unsigned int flags);
    static CFileBuf*    ProtectedOpen(const char* name, unsigned int flags);   // disk only
    // The same lookup for reading, into memory; *noAbandonedSave as CFile::GetKnownToHaveNoAbandonedSave.
    static CMemFileBuf* NewReadWhole(const char* name, unsigned int flags, bool* noAbandonedSave = nullptr);

    // Replacing a file safely: the bytes go to a temporary file beside the path,
    // and Close checks every write, flushes and syncs it, renames it over the
    // path and syncs the folder. A failure at any step leaves the old file as
    // it was and removes the temporary; Discard does the same on purpose.
    static CFileBuf*    OpenReplacing(const char* path);        // null: refused or not creatable
    bool                IsReplacing() const                     { return m_pTargetPath != nullptr; }
    // The one temporary name of a path (".name.saving" beside it); false, and out
    // empty, when it would not fit kMaxPathLength.
    static bool         MakeTemporaryPath(char* out, const char* path);
    static void         DropAbandonedReplacement(const char* path);        // removes a dead save's temporary
    static bool         MayHaveAbandonedReplacement(const char* path);     // false: certainly none, from the folder listing

    // Pseudo names that stand for a live buffer, "~CFileBuf 0x%08X/name". The
    // number is a registry id, never an address; an unknown id names nothing.
    static CJString     GetFileBufAsFileName(CFileBuf* buffer, const char* name);
    static bool         IsFileBufFileName(const char* name);        // has the form of a pseudo name
    static CFileBuf*    GetFileBufFromFileName(const char* name);   // null when not a live buffer's name
    static void         DeleteFileBufReferencedInFileName(const char* name);
    static CFileBuf*    TakeFileBufFromFileName(const char* name);  // as Get, and the name stops naming it

    // Load-order log: names of files read outside any load session go to the report function.
    static void         LoadOrderLogBeginLoadSession(const char* name);
    static void         LoadOrderLogEndSession();
    static void         LoadOrderLogAddMessage(const char* message);  // does nothing
    static void         LoadOrderLogAddFile(const char* name);
    static void         SetLoadOrderLogErrorMessageFunction(void (*report)(const char*));
    static int32_t      LoadOrderLogSessionsActive;
    static void       (*ErrorMessageFuncPtr)(const char*);

protected:
    FILE*               m_pStream;
    int32_t             m_OwnsStream;

private:
    bool                CommitReplacement();
    void                DropReplacement();

    uint32_t            m_RegistryId;                           // 0 until a pseudo name is made for it
    int32_t             m_Written;                              // a write was made on the stream
    int32_t             m_WriteFailed;                          // a write came back short
    char*               m_pTargetPath;                          // replacing: the path renamed over, new[]
    char*               m_pTempPath;                            // replacing: the temporary written, new[]
    unsigned char*      m_pStreamBlock;                         // the stream's own read block, freed after it closes
    uint32_t            m_OpenLength;                           // a read stream's length at its open
    int32_t             m_HasOpenLength;
};

// A buffer over one block of memory that grows by half its capacity. A block the
// buffer does not own is never grown, freed or written past its capacity.
class CMemFileBuf : public CFileBuf {
public:
                        CMemFileBuf();
                        CMemFileBuf(unsigned char* data, unsigned long length, bool owns);
                        ~CMemFileBuf() override;

    void                Open(unsigned char* data, unsigned long length);           // owned from now on
    void                OpenReadOnly(const unsigned char* data, unsigned long length);  // refuses writes
    void                Create(unsigned long capacity);
    void                Expand(unsigned long needed);
    void                Zero();                                 // empty, block kept
    void                Copy(const CMemFileBuf* other);
    int                 IsTheSameAs(const CMemFileBuf* other) const;

    int                 IsBuffered() override;
    uint32_t            Write(const void* data, unsigned int count) override;
    uint32_t            Read(void* data, unsigned int count) override;
    int                 SeekRelative(int offset) override;      // 0 outside [0, length]
    int                 SeekAbsolute(int position) override {  // 0 outside [0, length]
        if (position < 0 || uint32_t(position) > m_Length)
            return 0;
        m_Position = uint32_t(position);
        return 1;
    }
    int32_t             GetPosition() override                  { return int32_t(m_Position); }
    uint32_t            GetLength() const override              { return m_Length; }
    bool                Close() override;
    int                 GetCanDoVirtualRead() const override;
    const unsigned char* VirtualRead(unsigned int count) override;  // null when fewer bytes are left
    unsigned char*      DetachBuffer() override;
    int                 ReadLine(CJString* line) override;      // memory line rule
    int                 ReadUnicodeLine(CJString* line) override;
    using CFileBuf::ReadLine;

    uint32_t            GetCapacity() const                     { return m_Capacity; }
    const unsigned char* GetData() const                        { return m_pData; }
    bool                GetOwnsData() const                     { return m_OwnsData != 0; }

    static CMemFileBuf* CreateFromFile(CFile* file);            // the whole content, read in one call
    static CMemFileBuf* CreateFromFile(const char* name, unsigned int flags);  // null when the open fails

private:
    uint32_t            m_Position;
    uint32_t            m_Length;
    uint32_t            m_Capacity;
    unsigned char*      m_pData;                                // array new
    int32_t             m_OwnsData;
    int32_t             m_ReadOnly;
};

// CRC-32 of the zip format (reflected, polynomial 0xEDB88320).
extern const uint32_t crc_32_tab[256];
uint32_t    InitCRC32();                                        // 0xFFFFFFFF
uint32_t    UpdateCRC32(uint32_t crc, const void* bytes, uint32_t count);
uint32_t    FinishCRC32(uint32_t crc);                          // the complement
uint32_t    CalculateCRC32(const void* bytes, uint32_t count);
