/*
 * Implements the file layer: CFile wraps one CFileBuf and adds text, lines, indentation and binary
 * values, while the CFileBuf lookup decides where a name comes from. A read tries archive entries
 * an enumeration chose, then the disk (the writable data folder where it holds the name, else the
 * data folder), then any other archive entry. A write resolves into the writable data folder when
 * one is set, and a plain file is replaced through a temporary. A compressed write collects its
 * bytes in memory, and the zlib record is written on Close. The data folder paths and the
 * open-file counters are globals shared by every instance.
 */
#include "foundation/File.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/Compression.h"
#include "foundation/FileBuf.h"
#include "foundation/PathUtils.h"
#include "foundation/TextHelpers.h"

// Every scalar operator writes and reads the host's bytes directly, so files only match the stored
// layout on a little-endian host.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "binary files are little-endian: add swaps here");

// Set once archives are mounted; together with an installed lookup, it is what makes ArchivesApply
// consult archives.
int32_t UsingZipFile = 0;
// The folder that data names resolve against; "." until the data path is set.
char pDataDir[256] = ".";
// Empty means there is no writable data folder, and writes then go into pDataDir itself.
char pWritableDataDir[256] = "";

// Every Open of any CFile raises the current count and records the peak; every Close and Discard
// lowers it.
int32_t CFile::m_CurNumFilesOpen = 0;
int32_t CFile::m_MaxNumFilesOpen = 0;
int32_t CFile::m_ShouldPrintToLoadOrderLog = 1;

namespace {

// A name starting with this prefix stands for a live in-memory buffer, not for a path.
const char kFileBufNamePrefix[] = "~CFileBuf 0x";
// Reads shorter than this many bytes are counted in m_SmallReadCount.
const uint32_t kSmallReadSize = 2000;
const uint32_t kCopyChunkSize = 524288;
const uint32_t kCompareChunkSize = 65536;
const uint32_t kMoveChunkSize = 65536;
// The number of candidates the available-name searches try before they give up.
const int kMaxAvailableNameTries = 1000000;

// Stays null until SetArchiveLookup installs one; ArchivesApply checks it before any archive is
// consulted.
CArchiveLookup*& ArchiveLookup() {
    static CArchiveLookup* s_pLookup = nullptr;
    return s_pLookup;
}

// fopen that refuses folders (which open for reading here) and, when the name
// is missing as written, tries it again resolved ignoring case.
FILE* OpenExistingFile(const char* path, const char* mode, uint32_t* blockSize, uint32_t* length) {
    FILE* stream = fopen(path, mode);
    if (!stream) {
        char resolved[kMaxPathLength];
        if (strlen(path) >= sizeof(resolved))
            return nullptr;
        strcpy(resolved, path);
        // Gives up when case resolution finds nothing, or finds the same spelling, since that
        // spelling has already failed.
        if (!findFileCase(resolved) || !strcmp(resolved, path))
            return nullptr;
        stream = fopen(resolved, mode);
        if (!stream)
            return nullptr;
    }
    struct stat info;
    // On this platform a folder opens for reading, so it is rejected by its type after the open.
    if (fstat(fileno(stream), &info) != 0 || S_ISDIR(info.st_mode)) {
        fclose(stream);
        return nullptr;
    }
    // The block the C library would choose, found by the same look; only a plain
    // file's size is its length.
    *blockSize = info.st_blksize > 0 ? uint32_t(info.st_blksize) : uint32_t(BUFSIZ);
    // Devices and pipes get no block size, and ProtectedOpen then sets up no read stream for them.
    if (!S_ISREG(info.st_mode))
        *blockSize = 0;
    *length = info.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : uint32_t(info.st_size);
    return stream;
}

// A buffer that creates or replaces the file. Appends and files that are not
// plain files (devices, pipes) are written as they stand; everything else is
// replaced through a temporary, so a failed or interrupted save keeps the old file.
CFileBuf* CreateFile(const char* path, bool append) {
    char resolved[kMaxPathLength];
    // A path that ResolvePathForWriting rejects gets no buffer.
    if (!ResolvePathForWriting(resolved, path))
        return nullptr;
    struct stat info;
    // A name that does not exist yet (stat fails) also goes through OpenReplacing, just like any
    // existing plain file.
    if (!append && (stat(resolved, &info) != 0 || S_ISREG(info.st_mode)))
        return CFileBuf::OpenReplacing(resolved);
    FILE* stream = fopen(resolved, append ? "ab" : "wb");
    if (!stream)
        return nullptr;
    // The file may be new, so every cached folder listing is dropped.
    ForgetFolderListings();
    CFileBuf* buffer = CFileBuf::AssignExistingFile(stream);
    buffer->SetOwnsStream(true);
    return buffer;
}

bool SameText(const char* a, const char* b) { return !strcmp(a, b); }

// What a disk read into memory found at a path.
enum CDiskRead { kDiskMissing, kDiskRead, kDiskFailed, kDiskNotPlain };

// A plain file read whole: one open, its size, one read, one close. Like
// OpenExistingFile, a name missing as written is tried again resolved ignoring
// case, and a folder counts as missing. Devices and pipes are left to streams.
CDiskRead ReadWholeDiskFile(const char* path, CMemFileBuf** out) {
    // O_CLOEXEC keeps the descriptor out of any program started while the file is open.
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        char resolved[kMaxPathLength];
        if (strlen(path) >= sizeof(resolved))
            return kDiskMissing;
        strcpy(resolved, path);
        if (!findFileCase(resolved) || !strcmp(resolved, path))
            return kDiskMissing;
        fd = open(resolved, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return kDiskMissing;
    }
    struct stat info;
    CDiskRead result = kDiskNotPlain;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        result = kDiskMissing;
    } else if (S_ISREG(info.st_mode)) {
        // Lengths are 32-bit in the file layer, as a stream's would be cut.
        const uint32_t length = info.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : uint32_t(info.st_size);
        // At least one byte is allocated, so an empty file still gets a buffer for CMemFileBuf to
        // hold.
        unsigned char* data = new unsigned char[length ? length : 1];
        uint32_t got = 0;
        while (got < length) {
            const ssize_t n = read(fd, data + got, length - got);
            // A read interrupted by a signal is repeated; a zero or failed read ends the loop with
            // got short of length.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += uint32_t(n);
        }
        if (got == length) {
            *out = new CMemFileBuf(data, length, true);
            result = kDiskRead;
        } else {
            delete[] data;
            result = kDiskFailed;           // a stream's read would have come back short too
        }
    }
    close(fd);
    return result;
}

// ReadWholeDiskFile through the folder's cached listing, which also tells
// whether a killed save's temporary lies beside the file; the disk itself is
// asked when the listing cannot answer.
CDiskRead ReadWholeListedFile(const char* path, CMemFileBuf** out, bool* noAbandonedSave) {
    char temporary[kMaxPathLength];
    const char* also = nullptr;
    // This is the temporary a replacing save would use beside the file; its bare name is asked
    // about in the same listing.
    if (CFileBuf::MakeTemporaryPath(temporary, path))
        also = GetFileNameFromPathName(temporary);
    unsigned char* data = nullptr;
    uint32_t length = 0;
    int types[2];
    // Translates the listing's answer into the disk answers that the callers act on.
    static const CDiskRead kResults[] = { kDiskMissing, kDiskMissing, kDiskRead, kDiskFailed, kDiskNotPlain };
    const CListedRead found = ReadListedFile(path, also, &data, &length, types);
    // A folder the cache has not listed is read straight from disk.
    if (found == kListedUnlisted)
        return ReadWholeDiskFile(path, out);
    // Only a listed read can report that no save was abandoned: the file must be a plain file, and
    // the listing must show no temporary beside it.
    if (found == kListedRead) {
        *out = new CMemFileBuf(data, length, true);
        *noAbandonedSave = also && types[0] == DT_REG && types[1] == kListedAbsent;
    }
    return kResults[found];
}

} // namespace

// Both take the name as saving does: below the data folder unless it is native.
bool CFile::MayHaveAbandonedSave(const char* name) {
    char path[kMaxPathLength];
    MakeWritableDiskPathName(path, name, 0);
    return CFileBuf::MayHaveAbandonedReplacement(path);
}

void CFile::DropAbandonedSave(const char* name) {
    char path[kMaxPathLength], resolved[kMaxPathLength];
    MakeWritableDiskPathName(path, name, 0);
    // The temporary is dropped only after the path resolves for writing, the same resolution a
    // save itself would use.
    if (CFileBuf::MayHaveAbandonedReplacement(path) && ResolvePathForWriting(resolved, path))
        CFileBuf::DropAbandonedReplacement(resolved);
}

// ---------------------------------------------------------------- lookup

CFileBuf* CFileBuf::NewOpen(const char* name, unsigned int flags) {
    // Archives are consulted only when they are mounted, a lookup is installed and the name is not
    // native.
    const bool archives = CFile::ArchivesApply(flags);
    CArchiveLookup* lookup = ArchiveLookup();
    // Only reads enter the load order log, and only when neither the flag nor the global switch
    // keeps them out.
    if ((flags & kFileRead) && !(flags & kFileNoLoadOrderLog) && CFile::ShouldPrintToLoadOrderLog())
        LoadOrderLogAddFile(name);
    CFileBuf* buffer = nullptr;
    if (flags & kFileWrite) {
        // A write without create updates an existing disk file in place; archive members are not
        // opened this way.
        if (!(flags & kFileCreate)) {
            if (!(flags & kFileArchivesOnly))
                buffer = ProtectedOpen(name, flags);
        } else if (strchr(name, ';')) {
            // "archive;member": appending a member to an archive is not supported.
            buffer = nullptr;
        } else {
            // Creating tries the archives first when they apply, then the disk, unless the flags
            // allow archives only.
            if (archives)
                buffer = lookup->OpenAFileWithinArchive(name, flags);
            if (!buffer && !(flags & kFileArchivesOnly))
                buffer = ProtectedOpen(name, flags);
        }
    } else if (flags & kFileRead) {
        // Entries an enumeration chose win over the disk; the disk wins over the rest.
        if (archives)
            buffer = lookup->OpenAFileWithinArchive(name, flags | kFileEnumeratedOnly);
        if (!buffer && !(flags & kFileArchivesOnly))
            buffer = ProtectedOpen(name, flags);
        // The second archive pass drops kFileEnumeratedOnly, so any member of that name is still
        // found, but only after the disk.
        if (!buffer && archives)
            buffer = lookup->OpenAFileWithinArchive(name, flags & ~kFileEnumeratedOnly);
    }
    // Whichever source made the buffer, closing it also closes its stream.
    if (buffer)
        buffer->m_OwnsStream = 1;
    return buffer;
}

// NewOpen's lookup for a read of the whole file: an archive member is read from
// the archive's open handle, a disk file in one read without a stream.
CMemFileBuf* CFileBuf::NewReadWhole(const char* name, unsigned int flags, bool* noAbandonedSave) {
    // Callers that do not ask about abandoned saves get a local flag, so the code below can always
    // write through the pointer.
    bool clean = false;
    if (!noAbandonedSave)
        noAbandonedSave = &clean;
    *noAbandonedSave = false;
    const bool archives = CFile::ArchivesApply(flags);
    CArchiveLookup* lookup = ArchiveLookup();
    if (!(flags & kFileNoLoadOrderLog) && CFile::ShouldPrintToLoadOrderLog())
        LoadOrderLogAddFile(name);
    CFileBuf* opened = nullptr;
    if (archives)
        opened = lookup->OpenAFileWithinArchive(name, flags | kFileEnumeratedOnly);
    // The disk is read whole; a data name first goes through the cached listing at its resolved
    // path.
    if (!opened && !(flags & kFileArchivesOnly)) {
        CMemFileBuf* read = nullptr;
        char path[kMaxPathLength];
        CFile::MakeDiskPathName(path, name, flags);
        CDiskRead found = kDiskMissing;
        if (!(flags & kFileNativePath))
            found = ReadWholeListedFile(path, &read, noAbandonedSave);
        // A miss, or a native name, is tried again on the disk with the name exactly as written.
        if (found == kDiskMissing)
            found = ReadWholeDiskFile(name, &read);
        if (found == kDiskRead)
            return read;
        // A disk file that read short ends the lookup, and no archive is tried after it.
        if (found == kDiskFailed)
            return nullptr;
        // Devices and pipes open as streams and are then copied into memory below.
        if (found == kDiskNotPlain)
            opened = ProtectedOpen(name, flags);
    }
    if (!opened && archives)
        opened = lookup->OpenAFileWithinArchive(name, flags & ~kFileEnumeratedOnly);
    if (!opened)
        return nullptr;
    opened->m_OwnsStream = 1;
    // The opened buffer is wrapped in a CFile so that CMemFileBuf::CreateFromFile can copy it into
    // memory.
    CFile file;
    file.Open(opened, flags);
    return CMemFileBuf::CreateFromFile(&file);
}

CFileBuf* CFileBuf::ProtectedOpen(const char* name, unsigned int flags) {
    const bool native = (flags & kFileNativePath) != 0;
    const bool write = (flags & kFileWrite) != 0;
    char path[kMaxPathLength];
    // A write always resolves into the writable data folder when one is set; a read prefers that
    // folder only where it holds the name.
    if (write)
        CFile::MakeWritableDiskPathName(path, name, flags);
    else
        CFile::MakeDiskPathName(path, name, flags);
    // The read-only attribute is cleared only when the caller asks for it, and only for writes.
    if ((flags & (kFileClearReadOnly | kFileWrite)) == (kFileClearReadOnly | kFileWrite) &&
        DoesFileHaveReadOnlyAttribute(path))
        SetFileReadOnlyAttribute(path, false);
    FILE* stream = nullptr;
    uint32_t blockSize = 0, length = 0;
    if (write && (flags & (kFileCreate | kFileAppend))) {
        const bool append = (flags & kFileAppend) != 0;
        CFileBuf* created = CreateFile(path, append);
        // The writable data folder holds only what was written: the folders a
        // shipped file lies in are made there as they are needed.
        const bool intoWritableData = *pWritableDataDir && !(flags & kFileNativePath) &&
                                      !(CFile::GetAdditionalFlagsFromPathName(name) & kFileNativePath);
        // When a create fails, the missing folders are made and the create is tried once more,
        // provided the flags ask for it or the file goes into the writable data folder; an
        // existing path is not retried.
        if (!created && ((flags & kFileCreateFolders) || intoWritableData) && !FileExists(path)) {
            char folder[kMaxPathLength];
            strcpy(folder, path);
            StripFileNameFromPathName(folder);
            RemoveTrailingSlash(folder);
            if (*folder && CreateDirectoryRecursive(folder))
                created = CreateFile(path, append);
        }
        return created;
    } else {
        // Updating an existing file opens it read-write without truncating it.
        const char* mode = write ? "r+b" : "rb";
        // A data name is tried at its resolved path first; the name as written is the fallback,
        // and for a native name it is the only try.
        if (!native)
            stream = OpenExistingFile(path, mode, &blockSize, &length);
        if (!stream) {
            if ((flags & (kFileClearReadOnly | kFileWrite)) == (kFileClearReadOnly | kFileWrite) &&
                DoesFileHaveReadOnlyAttribute(name))
                SetFileReadOnlyAttribute(name, false);
            stream = OpenExistingFile(name, mode, &blockSize, &length);
        }
    }
    if (!stream)
        return nullptr;
    CFileBuf* buffer = new CFileBuf;
    buffer->m_pStream = stream;
    buffer->m_OwnsStream = 1;
    // Only a file opened for reading that has a block size (a plain file) gets a read stream with
    // the block size and length found at open.
    if (!write && blockSize)
        buffer->SetReadStream(blockSize, length);
    return buffer;
}

// ---------------------------------------------------------------- opening and closing

CFile::CFile()
    : m_pBuffer(nullptr), m_IndentLevel(0), m_IndentingEnabled(1), m_OpenFlags(0), m_SmallReadCount(0),
      m_VirtualReadTotal(0), m_ShouldDoVirtualRead(0), m_IsUnicode(0), m_LineCount(0), m_ReadFellShort(0), m_NoAbandonedSave(0) {}

// Closing on destruction finishes any pending compressed write and frees the buffer.
CFile::~CFile() { Close(); }

unsigned int CFile::GetAdditionalFlagsFromPathName(const char* name) {
    // Null names and names of fewer than two characters never count as native.
    if (!name || !name[0] || !name[1])
        return 0;
    // For example, "/tmp/a", "./a" and drive forms such as "C:x" count as native and stay out of
    // the load order log, while "data/a" gets no extra flags.
    if (name[0] == '/' || name[0] == '\\' || (name[0] == '.' && name[1] == '/') || name[1] == ':')
        return kFileNativePath | kFileNoLoadOrderLog;
    return 0;
}

// Each Open calls this, so counts, the Unicode mark and the short-read flag never carry over from
// the previous file.
void CFile::ResetCounters() {
    m_SmallReadCount = 0;
    m_VirtualReadTotal = 0;
    m_LineCount = 0;
    m_IsUnicode = 0;
    m_ReadFellShort = 0;
    m_NoAbandonedSave = 0;
}

// The mark is looked at where the file stands, which a fresh open without
// appending knows to be its start; the buffer's position does not move.
void CFile::CheckHasUnicodeHeader(bool atStart) {
    m_IsUnicode = 0;
    if (!m_pBuffer)
        return;
    const int32_t at = atStart ? 0 : m_pBuffer->GetPosition();
    unsigned char mark[2];
    // When there is no position (negative), the mark is read at the start of the file.
    const uint32_t got = m_pBuffer->ReadAt(mark, 2, uint32_t(at < 0 ? 0 : at));
    // 0xFEFF as one little-endian unit.
    m_IsUnicode = got == 2 && mark[0] == 0xFF && mark[1] == 0xFE ? 1 : 0;
}

// Adopts the buffer: the CFile owns it from here on and deletes it on Close. A null buffer leaves
// the file closed and answers 0.
int CFile::Open(CFileBuf* buffer, unsigned int flags) {
    Close();
    ResetCounters();
    if (!buffer)
        return 0;
    m_pBuffer = buffer;
    m_OpenFlags = flags;
    if (++m_CurNumFilesOpen > m_MaxNumFilesOpen)
        m_MaxNumFilesOpen = m_CurNumFilesOpen;
    return 1;
}

int CFile::Open(const char* name, unsigned int flags) {
    Close();
    m_Name = name;
    ResetCounters();

    // TakeFileBufFromFileName hands the buffer over to this file, whereas Exists only looks it up.
    if (name && !strncmp(name, kFileBufNamePrefix, sizeof(kFileBufNamePrefix) - 1)) {
        // A pseudo name must name a live buffer; it is never read as an address.
        CFileBuf* buffer = CFileBuf::TakeFileBufFromFileName(name);
        if (!Open(buffer, flags))
            return 0;
        CheckHasUnicodeHeader();
        return 1;
    }

    // A compressed write collects everything in memory, and the record goes to the named target
    // only when the file is closed.
    if ((flags & (kFileCompressed | kFileWrite)) == (kFileCompressed | kFileWrite)) {
        Open(new CMemFileBuf, flags);
        m_CompressedTarget = name;
        return 1;
    }

    // A compressed read opens the file plainly, without kFileReadIntoMemory, and then swaps the
    // buffer for the decompressed bytes.
    if ((flags & (kFileCompressed | kFileRead)) == (kFileCompressed | kFileRead)) {
        if (!Open(name, flags & ~(kFileCompressed | kFileReadIntoMemory)))
            return 0;
        // The Unicode mark is taken from the raw file, because the reopen below resets it.
        const int32_t unicode = m_IsUnicode;
        CZLibCompressor compressor;
        uint32_t size = 0;
        unsigned char* data = compressor.ReadAndDecompress(this, &size);
        // A file that is not a record stays open as it is, rewound so that the caller reads its
        // plain bytes.
        if (data)
            Open(new CMemFileBuf(data, size, true), flags);
        else
            SeekAbsolute(0);
        // The inner opens changed the name and flags, so both are set back to what the caller
        // asked for.
        m_Name = name;
        m_OpenFlags = flags;
        m_IsUnicode = unicode;
        return 1;
    }

    if (flags & kFileReadIntoMemory) {
        // Plain reads take the whole file at once; anything else goes through a buffer first.
        const unsigned int inner = flags & ~kFileReadIntoMemory;
        CMemFileBuf* buffer = nullptr;
        bool noAbandonedSave = false;
        // Only a pure read of a real name takes the single-read path; any write, create, append or
        // compressed flag sends the file through CreateFromFile.
        if (name && *name && (inner & (kFileRead | kFileWrite | kFileCreate | kFileAppend | kFileCompressed)) == kFileRead)
            buffer = CFileBuf::NewReadWhole(name, inner | GetAdditionalFlagsFromPathName(name), &noAbandonedSave);
        else
            buffer = CMemFileBuf::CreateFromFile(name, inner);
        if (!Open(buffer, flags))
            return 0;
        m_Name = name;
        m_NoAbandonedSave = noAbandonedSave ? 1 : 0;
        CheckHasUnicodeHeader();
        return 1;
    }

    // A null or empty name opens nothing.
    if (!name || !*name)
        return 0;
    // Native names get their extra flags here, so NewOpen skips both archives and the load order
    // log for them.
    flags |= GetAdditionalFlagsFromPathName(name);
    CFileBuf* buffer = CFileBuf::NewOpen(name, flags);
    if (!buffer)
        return 0;
    m_pBuffer = buffer;
    m_OpenFlags = flags;
    if (++m_CurNumFilesOpen > m_MaxNumFilesOpen)
        m_MaxNumFilesOpen = m_CurNumFilesOpen;
    // An appended file is checked where it stands, not at its start.
    CheckHasUnicodeHeader(!(flags & kFileAppend));
    return 1;
}

// Writes the memory buffer as one compression record into the target. Nothing
// is written when compression fails, so an older file survives a failed save.
bool CFile::FinishCompressedWrite() {
    CMemFileBuf* content = static_cast<CMemFileBuf*>(m_pBuffer);
    CZLibCompressor compressor;
    unsigned char* compressed = nullptr;
    // Compression level 6 of zlib's 0 to 9 range.
    const uint32_t compressedSize =
        compressor.Compress(&compressed, content->GetData(), content->GetLength(), 6);
    // A zero size means zlib failed; in that case the target is never opened.
    if (!compressedSize)
        return false;
    const unsigned int targetFlags = m_OpenFlags & ~kFileCompressed;
    CFile target;
    // The target opens with the caller's flags minus kFileCompressed, so the record takes the
    // plain write paths.
    bool ok = target.Open(m_CompressedTarget.GetCharPtr(), targetFlags) != 0;
    if (ok) {
        ok = compressor.WriteRecord(&target, compressed, compressedSize, content->GetLength()) != 0;
        // Without truncation an older, longer file would keep its tail.
        if (ok && !(targetFlags & (kFileCreate | kFileAppend)))
            target.SetLength(uint32_t(target.GetPosition()));
        // A failed record write discards the target rather than closing it, which for a replacing
        // create leaves the old file in place.
        if (ok)
            ok = target.Close();
        else
            target.Discard();
    }
    delete[] compressed;
    return ok;
}

bool CFile::Close() {
    if (!m_pBuffer)
        return true;
    bool ok = true;
    // The compressed record goes out before the memory buffer is freed, because the record is read
    // from that buffer.
    if (!m_CompressedTarget.IsEmpty()) {
        ok = FinishCompressedWrite();
        m_CompressedTarget.Empty();
    }
    --m_CurNumFilesOpen;
    CFileBuf* buffer = m_pBuffer;
    m_pBuffer = nullptr;
    // The buffer is closed even when the record failed, and the result is false if either step
    // failed.
    ok = buffer->Close() && ok;
    delete buffer;
    return ok;
}

// Unlike Close, this writes nothing to a compressed target and discards the buffer instead of
// closing it.
void CFile::Discard() {
    if (!m_pBuffer)
        return;
    m_CompressedTarget.Empty();
    --m_CurNumFilesOpen;
    CFileBuf* buffer = m_pBuffer;
    m_pBuffer = nullptr;
    buffer->Discard();
    delete buffer;
}

// ---------------------------------------------------------------- raw access

uint32_t CFile::Read(void* data, unsigned int count) {
    if (!m_pBuffer)
        return 0;
    // Short reads set m_ReadFellShort, which stays set until the next Open resets it.
    if (count < kSmallReadSize)
        ++m_SmallReadCount;
    const uint32_t got = m_pBuffer->Read(data, count);
    if (got < count)
        m_ReadFellShort = 1;
    return got;
}

uint32_t CFile::Write(const void* data, unsigned int count) { return m_pBuffer ? m_pBuffer->Write(data, count) : 0; }
uint32_t CFile::Write(char c) { return Write(&c, 1); }
int CFile::SeekRelative(int offset) { return m_pBuffer ? m_pBuffer->SeekRelative(offset) : 0; }
int CFile::SeekAbsolute(int position) { return m_pBuffer ? m_pBuffer->SeekAbsolute(position) : 0; }
// Answers -1 when closed, and GetBytesLeft treats that as nothing left.
int32_t CFile::GetPosition() { return m_pBuffer ? m_pBuffer->GetPosition() : -1; }
uint32_t CFile::GetLength() const { return m_pBuffer ? m_pBuffer->GetLength() : 0; }
int CFile::GetCanDoVirtualRead() const { return m_pBuffer ? m_pBuffer->GetCanDoVirtualRead() : 0; }
unsigned char* CFile::DetachBuffer() { return m_pBuffer ? m_pBuffer->DetachBuffer() : nullptr; }

void CFile::SetLength(unsigned long length) {
    if (m_pBuffer)
        m_pBuffer->SetLength(length);
}

const unsigned char* CFile::VirtualRead(unsigned int count) {
    if (!m_pBuffer)
        return nullptr;
    m_VirtualReadTotal += count;
    return m_pBuffer->VirtualRead(count);
}

uint32_t CFile::GetBytesLeft() {
    const int32_t at = GetPosition();
    const uint32_t length = GetLength();
    // A position at or past the end counts as nothing left, rather than as a wrapped-around large
    // number.
    if (at < 0 || uint32_t(at) >= length)
        return 0;
    return length - uint32_t(at);
}

// ---------------------------------------------------------------- text output

void CFile::WriteString(const CJString& text) {
    // A file with the Unicode mark gets 16-bit units, and a narrow file gets Unicode text
    // converted down to ASCII.
    if (m_IsUnicode) {
        CJString wide(text);
        wide.ConvertToUnicode();
        Write(wide.GetUnicodePtr(), wide.GetLen() * 2);
    } else if (text.IsUnicode()) {
        CJString narrow(text);
        narrow.ConvertToASCII();
        Write(narrow.GetCharPtr(), narrow.GetLen());
    } else {
        Write(text.GetCharPtr(), text.GetLen());
    }
}

void CFile::WriteString(const char* text) {
    if (!text)
        return;
    if (!m_IsUnicode) {
        Write(text, uint32_t(strlen(text)));
        return;
    }
    for (; *text; ++text) {
        // Each byte is widened by zero extension to one 16-bit unit.
        const unsigned short unit = (unsigned char)*text;
        Write(&unit, 2);
    }
}

void CFile::WriteIndent() {
    if (!m_IndentingEnabled || !m_IndentLevel)
        return;
    // The tabs of a deep level go out in a few writes, not one a tab.
    static const char kTabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
    // At most 16 tabs go out per write: a level of 20 writes 16 tabs, then the last 4 of kTabs.
    const uint32_t most = sizeof(kTabs) - 1;
    for (uint32_t left = m_IndentLevel; left;) {
        const uint32_t n = left < most ? left : most;
        // kTabs + most - n points at the last n tabs, so the string ends right after them.
        WriteString(kTabs + most - n);
        left -= n;
    }
}

void CFile::WriteLine(const char* text) {
    WriteString(text);
    // The next line's indent is written right after the break, so whatever is written next starts
    // indented.
    WriteString("\r\n");
    WriteIndent();
    ++m_LineCount;
}

void CFile::WriteLine(const CJString& text) {
    WriteString(text);
    // A null text writes only the line break and the indent.
    WriteLine(static_cast<const char*>(nullptr));
}

void CFile::WriteStringUnicodeEnabled(const CJString* text) {
    // A narrow file cannot hold Unicode text, so it gets the text through EncodeUnicodeAsHex
    // instead.
    if (text->IsUnicode() && !m_IsUnicode)
        WriteString(text->EncodeUnicodeAsHex());
    else
        WriteString(*text);
}

void CFile::WriteLineUnicodeEnabled(const CJString* text) {
    WriteStringUnicodeEnabled(text);
    WriteLine("");
}

void CFile::Indent() {
    if (!m_IndentingEnabled)
        return;
    ++m_IndentLevel;
    // The new level's tab is written at once, since WriteLine already wrote the indent for the
    // current line.
    WriteString("\t");
}

void CFile::Exdent() {
    if (!m_IndentingEnabled || m_IndentLevel == 0)
        return;
    --m_IndentLevel;
    // Steps back over the last tab so that the next write overwrites it; this relies on that tab
    // (one byte, or two in a Unicode file) being the last thing written.
    SeekRelative(m_IsUnicode ? -2 : -1);
}

// ---------------------------------------------------------------- text input

int CFile::ReadLine(CJString* line) {
    if (!m_pBuffer)
        return 0;
    int got;
    if (m_IsUnicode) {
        got = m_pBuffer->ReadUnicodeLine(line);
        // Lines holding only ASCII characters are made narrow, so callers see plain strings even
        // from a Unicode file.
        if (got && line->IsUnicode() && line->GetContainsOnlyAsciiCharacters())
            line->ConvertToASCII();
    } else {
        got = m_pBuffer->ReadLine(line);
    }
    if (got)
        ++m_LineCount;
    return got;
}

int CFile::ReadLineSkippingBlankLines(CJString* line) {
    while (ReadLine(line))
        if (!line->IsAllWhiteSpace())
            return 1;
    return 0;
}

int CFile::ReadLineIntoFixedSizeBuffer(char* out, unsigned int size) {
    CJString line;
    if (!ReadLine(&line))
        return 0;
    if (line.IsUnicode())
        line.ConvertToASCII();
    const uint32_t length = line.GetLen();
    // The line plus its terminator must fit: a 9-character line needs a size of 10. A longer line
    // has already been read past and answers 0.
    if (length + 1 > size)
        return 0;
    memcpy(out, line.GetCharPtr(), length + 1);
    return 1;
}

// ---------------------------------------------------------------- binary values

template <class T>
CFile& CFile::WriteScalar(T v) {
    // Writes the host byte order, which the static_assert pins to little-endian.
    Write(&v, sizeof(v));
    return *this;
}

template <class T>
CFile& CFile::ReadScalar(T& v) {
    T read;
    // A short read leaves v unchanged, and Read has already marked the file as having fallen
    // short.
    if (Read(&read, sizeof(read)) == sizeof(read))
        v = read;
    return *this;
}

CFile& CFile::operator<<(char v) { return WriteScalar(v); }
CFile& CFile::operator<<(unsigned char v) { return WriteScalar(v); }
// int and unsigned are written as exactly 32 bits, whatever the host's int size.
CFile& CFile::operator<<(int v) { return WriteScalar(int32_t(v)); }
CFile& CFile::operator<<(unsigned int v) { return WriteScalar(uint32_t(v)); }
CFile& CFile::operator<<(int64_t v) { return WriteScalar(v); }
CFile& CFile::operator<<(uint64_t v) { return WriteScalar(v); }
CFile& CFile::operator<<(float v) { return WriteScalar(v); }
// A bool takes four bytes, 1 or 0, matching operator>>(bool&).
CFile& CFile::operator<<(bool v) { return WriteScalar(uint32_t(v ? 1 : 0)); }
CFile& CFile::operator<<(long long v) { return WriteScalar(v); }
CFile& CFile::operator<<(unsigned long long v) { return WriteScalar(v); }
CFile& CFile::operator<<(double v) { return WriteScalar(v); }

CFile& CFile::operator<<(const char* text) {
    // A string is stored as a 32-bit length followed by its bytes with no terminator; null writes
    // as length 0.
    const uint32_t length = text ? uint32_t(strlen(text)) : 0;
    WriteScalar(length);
    if (length)
        Write(text, length);
    return *this;
}

CFile& CFile::operator>>(char& v) { return ReadScalar(v); }
CFile& CFile::operator>>(unsigned char& v) { return ReadScalar(v); }
CFile& CFile::operator>>(int& v) { return ReadScalar(v); }
CFile& CFile::operator>>(unsigned int& v) { return ReadScalar(v); }
CFile& CFile::operator>>(float& v) { return ReadScalar(v); }
CFile& CFile::operator>>(long long& v) { return ReadScalar(v); }
CFile& CFile::operator>>(unsigned long long& v) { return ReadScalar(v); }
CFile& CFile::operator>>(double& v) { return ReadScalar(v); }

CFile& CFile::operator>>(int64_t& v) { return ReadScalar(v); }
CFile& CFile::operator>>(uint64_t& v) { return ReadScalar(v); }

CFile& CFile::operator>>(bool& v) {
    uint32_t read;
    // Any non-zero four-byte value reads as true.
    if (Read(&read, 4) == 4)
        v = read != 0;
    return *this;
}

CFile& CFile::operator>>(char* text) {
    errno = 0;
    uint32_t length;
    // A length beyond the bytes left is treated as damage: nothing more is read, errno is set to
    // ERANGE and the read counts as short.
    if (Read(&length, 4) != 4 || length > GetBytesLeft()) {
        m_ReadFellShort = 1;
        errno = ERANGE;
        return *this;
    }
    // Read may return less than length, so the terminator goes right after what was actually read.
    text[Read(text, length)] = 0;
    return *this;
}

int CFile::ReadStringBin(char* out, unsigned int size) {
    errno = 0;
    uint32_t length;
    if (Read(&length, 4) != 4 || length > GetBytesLeft()) {
        m_ReadFellShort = 1;
        errno = ERANGE;
        return 0;
    }
    // Widened to 64 bits so that length + 1 cannot wrap; for example, size 10 with length 10 gives
    // 11 > 10 and is refused.
    if (uint64_t(length) + 1 > size) {
        // Present but too long for the caller: step over it so the next value reads right.
        SeekRelative(int(length));
        errno = ERANGE;
        return 0;
    }
    out[Read(out, length)] = 0;
    return 1;
}

int CFile::ReadDynamicStringBin(char** text) {
    if (!m_pBuffer)
        return 0;
    errno = 0;
    uint32_t length;
    if (Read(&length, 4) != 4 || length > GetBytesLeft()) {
        m_ReadFellShort = 1;
        errno = ERANGE;
        return 0;
    }
    // The old string is freed only after the length has been checked, so a refused read leaves the
    // caller's string as it was.
    delete[] *text;
    *text = new char[size_t(length) + 1];
    (*text)[Read(*text, length)] = 0;
    return 1;
}

CFile& operator<<(CFile& file, const CJString& text) {
    // Unicode text is narrowed first, since the binary string form holds bytes only.
    if (text.IsUnicode()) {
        CJString narrow(text);
        narrow.ConvertToASCII();
        return file << narrow.GetCharPtr();
    }
    return file << text.GetCharPtr();
}

CFile& operator>>(CFile& file, CJString& text) {
    errno = 0;
    uint32_t length;
    if (file.Read(&length, 4) != 4 || length > file.GetBytesLeft()) {
        file.SetReadFellShort();
        errno = ERANGE;
        return file;
    }
    // A zero length empties the string without allocating.
    if (!length) {
        text.Empty();
        return file;
    }
    CJString read(length);
    char* bytes = read.GetBuffer(length);
    // The length is set to what was actually read, so a short read gives a shorter string.
    read.ReleaseBuffer(file.Read(bytes, length));
    text = read;
    return file;
}

// ---------------------------------------------------------------- static operations

void CFile::SetArchiveLookup(CArchiveLookup* lookup) { ArchiveLookup() = lookup; }
CArchiveLookup* CFile::GetArchiveLookup() { return ArchiveLookup(); }

bool CFile::ArchivesApply(unsigned int flags) {
    // The test ArchivesApply makes decides whether any method here asks the archive lookup at all.
    return UsingZipFile && ArchiveLookup() && !(flags & kFileNativePath);
}

// With a writable data folder, a name it holds is read from there; one only
// the data folder holds is read from the data folder; a name neither holds
// stands in the writable one, where it would be made.
void CFile::MakeDataPathName(char* out, const char* name) {
    // With no writable folder, every data name lives in pDataDir.
    if (!*pWritableDataDir) {
        MakePathName(out, pDataDir, name);
        return;
    }
    char probe[kMaxPathLength];
    MakePathName(out, pWritableDataDir, name);
    strcpy(probe, out);
    // findFileCase works on the copy in probe, so out keeps the spelling as it was composed.
    if (findFileCase(probe))
        return;
    char shipped[kMaxPathLength];
    MakePathName(shipped, pDataDir, name);
    strcpy(probe, shipped);
    // The shipped path is likewise copied as composed, not in the case findFileCase found.
    if (findFileCase(probe))
        strcpy(out, shipped);
}

void CFile::MakeDiskPathName(char* out, const char* name, unsigned int flags) {
    flags |= GetAdditionalFlagsFromPathName(name);
    if (flags & kFileNativePath)
        MakePathName(out, "", name);
    else
        MakeDataPathName(out, name);
}

// Unlike MakeDiskPathName, a data name always goes into the writable folder when one is set,
// whether or not it exists there.
void CFile::MakeWritableDiskPathName(char* out, const char* name, unsigned int flags) {
    flags |= GetAdditionalFlagsFromPathName(name);
    if (flags & kFileNativePath)
        MakePathName(out, "", name);
    else if (*pWritableDataDir)
        MakePathName(out, pWritableDataDir, name);
    else
        MakePathName(out, pDataDir, name);
}

void CFile::SetWritableDataFolder(const char* folder) {
    // The folder is cut to fit pWritableDataDir, and null clears it; listings are dropped because
    // names now resolve elsewhere.
    snprintf(pWritableDataDir, sizeof(pWritableDataDir), "%s", folder ? folder : "");
    ForgetFolderListings();
}

bool CFile::IsWritableDataCopy(const char* name, unsigned int flags, CJString* path) {
    if (!name || !*pWritableDataDir)
        return false;
    flags |= GetAdditionalFlagsFromPathName(name);
    if (flags & kFileNativePath)
        return false;
    // A member an enumeration chose wins on reading, so the writable copy is not what reads see.
    if (ArchivesApply(flags) && ArchiveLookup()->IsFileInArchive(name, flags | kFileEnumeratedOnly))
        return false;
    char disk[kMaxPathLength];
    MakeDataPathName(disk, name);
    const size_t folder = strlen(pWritableDataDir);
    // The path must lie inside the folder itself: "/w/data/a" counts as inside "/w/data", while
    // "/w/data2/a" does not.
    if (strncmp(disk, pWritableDataDir, folder) != 0 || (disk[folder] != '/' && disk[folder] != '\0'))
        return false;
    // The file must also exist there, not merely be where it would be made.
    if (!findFileCase(disk))
        return false;
    if (path)
        *path = disk;
    return true;
}

int CFile::Exists(const char* name, unsigned int flags) {
    // Asking must not use up the buffer a pseudo name stands for.
    if (name && !strncmp(name, kFileBufNamePrefix, sizeof(kFileBufNamePrefix) - 1))
        return CFileBuf::GetFileBufFromFileName(name) ? 1 : 0;
    CFile file;
    // A name exists when a read open succeeds, from the disk or an archive; only the native flag
    // is kept from the caller.
    return file.Open(name, (flags & kFileNativePath) | kFileRead | kFileNoLoadOrderLog);
}

int CFile::IsWritable(const char* name, unsigned int flags) {
    flags |= GetAdditionalFlagsFromPathName(name);
    bool writable = false;
    // When an archive knows the name, it alone decides.
    if (ArchivesApply(flags) && ArchiveLookup()->IsWritable(name, &writable))
        return writable ? 1 : 0;
    char path[kMaxPathLength];
    MakeWritableDiskPathName(path, name, flags);
    if (FileIsWritable(path))
        return 1;
    // A file of the writable data folder may need its folders made first.
    if (!*pWritableDataDir || (flags & kFileNativePath) || FileExists(path))
        return 0;
    // Walks up toward the root, and the first folder that exists decides by whether it may be
    // written. For example, /w/d/a/b/c.cfg with only /w/d present strips to b, then a, then tests
    // /w/d.
    for (size_t length = strlen(path); length;) {
        StripFileNameFromPathName(path);
        RemoveTrailingSlash(path);
        const size_t shorter = strlen(path);
        // Stops when stripping no longer shortens the path, so a root or a bare name cannot loop.
        if (shorter >= length)
            break;
        if (shorter && FileExists(path))
            return access(path, W_OK) == 0 ? 1 : 0;
        length = shorter;
    }
    return 0;
}

int CFile::Delete(const char* name, unsigned int flags) {
    char path[kMaxPathLength];
    MakeWritableDiskPathName(path, name, flags);
    // The path's case is fixed first; a name that does not exist deletes nothing and answers 0.
    if (!findFileCase(path))
        return 0;
    const bool removed = unlink(path) == 0;
    // Listings are forgotten after every attempt, so no cached listing still names a removed file.
    ForgetFolderListings();
    return removed ? 1 : 0;
}

int CFile::DeleteDirIfEmptyRecursive(const char* name) {
    char path[kMaxPathLength];
    MakeWritableDiskPathName(path, name, 0);
    return ::DeleteDirIfEmptyRecursive(path);
}

int CFile::RenameToBackup(const char* name) {
    char path[kMaxPathLength];
    MakeWritableDiskPathName(path, name, 0);
    return FileRenameToBackup(path);
}

int CFile::FolderExists(const char* name, unsigned int flags) {
    char path[kMaxPathLength];
    MakeDiskPathName(path, name, flags);
    RemoveTrailingSlash(path);
    return ::FolderExists(path) ? 1 : 0;
}

int CFile::CreateFolderRecursive(const char* name, unsigned int flags) {
    char path[kMaxPathLength];
    MakeWritableDiskPathName(path, name, flags);
    RemoveTrailingSlash(path);
    // A folder that already exists counts as success.
    return ::FolderExists(path) || CreateDirectoryRecursive(path) ? 1 : 0;
}

int CFile::IsNewer(const char* a, const char* b) { return IsNewer(a, 0, b, 0); }

int CFile::IsNewer(const char* a, unsigned int aFlags, const char* b, unsigned int bFlags) {
    char pathA[kMaxPathLength], pathB[kMaxPathLength];
    MakeDiskPathName(pathA, a, aFlags);
    MakeDiskPathName(pathB, b, bFlags);
    // The disk times decide first; if they do not say newer, an archive holding a may still be
    // newer than b's disk file.
    if (FileIsNewer(pathA, pathB))
        return 1;
    if (ArchivesApply(aFlags | GetAdditionalFlagsFromPathName(a)))
        return ArchiveLookup()->IsNewer(a, pathB) ? 1 : 0;
    return 0;
}

uint64_t CFile::GetModifiedFileTime(const char* name, unsigned int flags, int timeType) {
    char path[kMaxPathLength];
    MakeDiskPathName(path, name, flags);
    // Any time type other than accessed asks for the modification time.
    const uint64_t time = GetFileTime(path, timeType == kFileTimeAccessed ? kFileTimeAccessed : kFileTimeModified);
    // A zero time (no disk file) falls back to the archive when archives apply.
    if (time || !ArchivesApply(flags | GetAdditionalFlagsFromPathName(name)))
        return time;
    return ArchiveLookup()->GetModifiedFileTime(name, flags);
}

int CFile::SetModifiedFileTime(const char* name, unsigned long long time, unsigned int flags, unsigned int type) {
    char path[kMaxPathLength];
    MakeWritableDiskPathName(path, name, flags);
    return ::SetFileTime(path, time, type);
}

bool CFile::GetAvilableName(char* out, const char* pattern, unsigned int flags) {
    char previous[kMaxPathLength] = "";
    // For example, the pattern "shot%03d.png" tries shot000.png, shot001.png and so on, and
    // answers the first one that does not exist.
    for (int i = 0; i < kMaxAvailableNameTries; ++i) {
        char candidate[kMaxPathLength], path[kMaxPathLength];
        // A candidate too long for the buffer ends the search with no name.
        if (uint32_t(snprintf(candidate, sizeof(candidate), pattern, i)) >= sizeof(candidate))
            break;
        if (i > 0 && SameText(candidate, previous))
            break;          // a pattern without a number names one file only
        MakeDiskPathName(path, candidate, flags);
        if (!FileExists(path)) {
            // A native result is answered as its disk path, and a data name as the candidate
            // itself.
            strcpy(out, (flags | GetAdditionalFlagsFromPathName(candidate)) & kFileNativePath ? path : candidate);
            return true;
        }
        strcpy(previous, candidate);
    }
    *out = 0;
    return false;
}

bool CFile::GetAvailableName(char* out, const char* folder, const char* name, const char* extension,
                             unsigned int flags) {
    char previous[kMaxPathLength] = "";
    for (int i = 0; i < kMaxAvailableNameTries; ++i) {
        char part[kMaxPathLength], candidate[kMaxPathLength], path[kMaxPathLength];
        if (uint32_t(snprintf(part, sizeof(part), name, i)) >= sizeof(part))
            break;
        if (i > 0 && SameText(part, previous))
            break;
        // Only the numbered part is answered, without the folder or the extension.
        MakePathName(candidate, folder, part, extension);
        MakeDiskPathName(path, candidate, flags);
        if (!FileExists(path)) {
            strcpy(out, part);
            return true;
        }
        strcpy(previous, part);
    }
    *out = 0;
    return false;
}

CJString CFile::GetNativeFileName(const char* name, unsigned int flags) {
    // A name inside an archive is answered as the path of the archive that holds it.
    if (ArchivesApply(flags | GetAdditionalFlagsFromPathName(name)))
        if (const char* archive = ArchiveLookup()->GetNameOfZipArchiveContainingPath(name))
            return CJString(archive);
    char path[kMaxPathLength];
    MakeDiskPathName(path, name, flags);
    return CJString(path);
}

bool CFile::IsFileInAnArchive(const char* name, unsigned int flags) {
    return ArchivesApply(flags | GetAdditionalFlagsFromPathName(name)) &&
           ArchiveLookup()->IsFileInArchive(name, flags);
}

// What may be written back after a read without touching installed archives:
// a file that exists on disk, may be written, and that no mounted archive holds
// (an archive member may hide or stand in for it).
bool CFile::IsLooseWritableFile(const char* name, unsigned int flags) {
    if (!name || !*name || IsFileInAnArchive(name, flags))
        return false;
    // A name no archive holds is judged on disk: it must exist there and be writable, or be a data
    // name while a writable data folder is set.
    flags |= GetAdditionalFlagsFromPathName(name);
    char path[kMaxPathLength];
    MakeDiskPathName(path, name, flags);
    // A shipped file of a read-only data folder is written back into the writable one.
    return FileExists(path) && (FileIsWritable(path) || (*pWritableDataDir && !(flags & kFileNativePath)));
}

int CFile::Load(const char* name, void* data, unsigned long size) {
    CFile file;
    if (!file.Open(name, kFileRead))
        return 0;
    // The file must be exactly size bytes long; any other length answers 0 without reading.
    return file.GetLength() == size && file.Read(data, uint32_t(size)) == size ? 1 : 0;
}

int CFile::Save(const char* name, const void* data, unsigned long size) {
    CFile file;
    if (!file.Open(name, kFileCreate | kFileWrite))
        return 0;
    // A short write discards the file, so a replacing create leaves the old contents; otherwise
    // Close decides the result.
    return file.Write(data, uint32_t(size)) == size ? file.Close() : (file.Discard(), 0);
}

bool CFile::Copy(const char* from, unsigned int fromFlags, const char* to, unsigned int toFlags,
                 void (*progress)(float)) {
    CFile source;
    if (!source.Open(from, fromFlags | kFileRead))
        return false;
    return source.CopyTo(to, toFlags, progress);
}

// ---------------------------------------------------------------- two open files

bool CFile::CopyTo(CFile* target, void (*progress)(float)) {
    // Both files are rewound, so the whole source is copied to the start of the target.
    SeekAbsolute(0);
    target->SeekAbsolute(0);
    const uint32_t length = GetLength();
    if (progress)
        progress(0.0f);
    // The buffer holds the smaller of the length and 512 KiB, and at least one byte.
    unsigned char* chunk = new unsigned char[length < kCopyChunkSize ? (length ? length : 1) : kCopyChunkSize];
    uint32_t remaining = length;
    bool ok = true;
    while (remaining && ok) {
        // Progress reports the fraction done before each chunk; for a 1 MiB file that is 0 and
        // 0.5, then 1 at the end.
        if (progress)
            progress(float(length - remaining) / float(length));
        const uint32_t n = remaining < kCopyChunkSize ? remaining : kCopyChunkSize;
        ok = Read(chunk, n) == n && target->Write(chunk, n) == n;
        remaining -= n;
    }
    delete[] chunk;
    if (progress)
        progress(1.0f);
    return ok;
}

bool CFile::CopyTo(const char* name, unsigned int flags, void (*progress)(float)) {
    CFile target;
    if (!target.Open(name, flags | kFileCreate | kFileWrite))
        return false;
    // A failed copy discards the target, so a replacing create keeps any older file.
    if (!CopyTo(&target, progress)) {
        target.Discard();
        return false;
    }
    return target.Close();
}

int CFile::FilesContentsAreIdentical(CFile* other) {
    const uint32_t length = GetLength();
    // Different lengths answer 0 without reading anything.
    if (length != other->GetLength())
        return 0;
    SeekAbsolute(0);
    other->SeekAbsolute(0);
    const uint32_t chunkSize = length < kCompareChunkSize ? (length ? length : 1) : kCompareChunkSize;
    unsigned char* mine = new unsigned char[chunkSize];
    unsigned char* theirs = new unsigned char[chunkSize];
    int same = 1;
    for (uint32_t left = length; left && same;) {
        const uint32_t n = left < chunkSize ? left : chunkSize;
        same = Read(mine, n) == n && other->Read(theirs, n) == n && !memcmp(mine, theirs, n);
        left -= n;
    }
    delete[] mine;
    delete[] theirs;
    return same;
}

int CFile::MoveBytesWithinFile(unsigned long to, unsigned long from, unsigned long count) {
    if (to == from || count == 0)
        return 1;
    // Only moves toward the start are handled: copying forward chunk by chunk over an overlapping
    // range would overwrite source bytes before they are read.
    if (to > from)
        return 0;
    const uint32_t chunkSize = count < kMoveChunkSize ? uint32_t(count) : kMoveChunkSize;
    unsigned char* chunk = new unsigned char[chunkSize];
    int ok = 1;
    // For example, moving 100000 bytes from 70000 to 0 copies 65536 bytes and then 34464, reading
    // each chunk before its target range is written.
    for (unsigned long done = 0; done < count && ok;) {
        const uint32_t n = count - done < chunkSize ? uint32_t(count - done) : chunkSize;
        ok = SeekAbsolute(int(from + done)) && Read(chunk, n) == n &&
             SeekAbsolute(int(to + done)) && Write(chunk, n) == n;
        done += n;
    }
    delete[] chunk;
    return ok;
}
