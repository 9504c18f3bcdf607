/*
 * Implements the buffers beneath CFile: a stdio-stream disk buffer, a write path that replaces a
 * file through a locked temporary and a rename, a registry that turns live buffers into pseudo
 * file names, a load-order log hook, an in-memory buffer, and CRC-32 helpers. A disk buffer either
 * wraps a stream it owns, such as one made by OpenReplacing, or one lent by AssignExistingFile.
 * Close either commits a pending replacement or closes the stream, and it reports whether written
 * bytes got out. A replacing write goes to "<folder>.<name>.saving" under an exclusive flock, then
 * fsync, a rename over the target and a folder sync; Discard drops the temporary instead. Folder
 * listings are forgotten after each such change.
 */
#include "foundation/FileBuf.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/Array.h"
#include "foundation/File.h"
#include "foundation/JString.h"
#include "foundation/PathUtils.h"
#include "foundation/TextHelpers.h"

namespace {

// A pseudo name is this prefix, eight hex digits of the registry id, a slash and an optional name:
// id 26 with "a.txt" gives "~CFileBuf 0x0000001A/a.txt".
const char kFileBufNamePrefix[] = "~CFileBuf 0x";
// The prefix length without its terminating zero, as strncmp needs it for the match.
const uint32_t kFileBufNamePrefixLen = sizeof(kFileBufNamePrefix) - 1;

const unsigned char kCR = 13;
const unsigned char kLF = 10;

// Live buffers that a pseudo name stands for. Ids only grow, so a stale name
// never reaches a newer buffer.
struct CFileBufRegistryEntry {
    // Nonzero, and never reused during a run.
    uint32_t    m_Id;
    // Not owned: the registry never deletes it, and the buffer's destructor removes its own entry.
    CFileBuf*   m_pBuffer;
};

struct CFileBufRegistry {
    CArrayPOD<CFileBufRegistryEntry> m_Entries;
    // Starts at 1, so a buffer's m_RegistryId of 0 means unregistered, and a parsed id of 0 is
    // refused.
    uint32_t    m_NextId = 1;

    static CFileBufRegistry* Instance() {
        // Kept for the whole run: buffers may be destroyed by other statics at exit.
        static CFileBufRegistry* s_pRegistry = new CFileBufRegistry;
        return s_pRegistry;
    }
    // Linear search; the entry's index, or kArrayAbsent when no entry has the id.
    uint32_t Find(uint32_t id) const {
        for (uint32_t i = 0; i < m_Entries.GetCount(); ++i)
            if (m_Entries[i].m_Id == id)
                return i;
        return kArrayAbsent;
    }
};

bool IsLineBreak(unsigned char c) { return c == kCR || c == kLF; }

} // namespace

// Depth of nested load sessions; LoadOrderLogAddFile reports only while this is zero.
int32_t CFileBuf::LoadOrderLogSessionsActive = 0;
// The reporter for loaded file names; while it is null nothing is reported.
void (*CFileBuf::ErrorMessageFuncPtr)(const char*) = nullptr;

// ---------------------------------------------------------------- disk buffer

CFileBuf::CFileBuf()
    : m_pStream(nullptr), m_OwnsStream(0), m_RegistryId(0), m_Written(0), m_WriteFailed(0), m_pTargetPath(nullptr),
      m_pTempPath(nullptr), m_pStreamBlock(nullptr), m_OpenLength(0), m_HasOpenLength(0) {}

// Close runs first, so a replacement still pending is committed rather than dropped; unregistering
// afterwards keeps pseudo names from reaching a destroyed buffer.
CFileBuf::~CFileBuf() {
    Close();
    if (m_RegistryId) {
        CFileBufRegistry* registry = CFileBufRegistry::Instance();
        const uint32_t i = registry->Find(m_RegistryId);
        if (i != kArrayAbsent)
            registry->m_Entries.RemoveByIndex(i);
    }
}

// A disk buffer answers 0 here; CMemFileBuf answers 1.
int CFileBuf::IsBuffered() { return 0; }

// A zero count changes nothing. Any real write marks the stream written, and a short one sets
// m_WriteFailed, which makes Close or the commit report false.
uint32_t CFileBuf::Write(const void* data, unsigned int count) {
    if (!m_pStream || !count)
        return 0;
    m_Written = 1;
    const uint32_t written = uint32_t(fwrite(data, 1, count, m_pStream));
    if (written != count)
        m_WriteFailed = 1;
    return written;
}

// fread gives fewer bytes at the end of the file or on an error.
uint32_t CFileBuf::Read(void* data, unsigned int count) {
    if (!m_pStream || !count)
        return 0;
    return uint32_t(fread(data, 1, count, m_pStream));
}

int CFileBuf::SeekRelative(int offset) {
    if (!m_pStream)
        return 0;
    return fseek(m_pStream, offset, SEEK_CUR) == 0 ? 1 : 0;
}

int CFileBuf::SeekAbsolute(int position) {
    if (!m_pStream)
        return 0;
    return fseek(m_pStream, position, SEEK_SET) == 0 ? 1 : 0;
}

// -1 without a stream; ftell's own -1 on error passes through unchanged.
int32_t CFileBuf::GetPosition() {
    if (!m_pStream)
        return -1;
    return int32_t(ftell(m_pStream));
}

// Three sources, in order: the length cached by SetReadStream, fstat for an unwritten regular file
// (clamped to 0xFFFFFFFF), and finally a seek to the end and back to the old position.
uint32_t CFileBuf::GetLength() const {
    if (!m_pStream)
        return 0;
    // A plain file nothing was written to is as long as the system says; written
    // bytes may still wait in the stream's buffer, so then ask the stream.
    if (m_HasOpenLength && !m_Written)
        return m_OpenLength;
    struct stat info;
    if (!m_Written && fstat(fileno(m_pStream), &info) == 0 && S_ISREG(info.st_mode))
        return info.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : uint32_t(info.st_size);
    const long here = ftell(m_pStream);
    if (here < 0 || fseek(m_pStream, 0, SEEK_END) != 0)
        return 0;
    const long end = ftell(m_pStream);
    fseek(m_pStream, here, SEEK_SET);
    return end < 0 ? 0 : uint32_t(end);
}

// The flush puts buffered bytes into the file before it is cut. Marking the buffer written stops
// GetLength from using stale cached or fstat lengths, and a failure is kept for Close to report.
void CFileBuf::SetLength(unsigned long length) {
    if (!m_pStream)
        return;
    m_Written = 1;
    if (fflush(m_pStream) != 0 || ftruncate(fileno(m_pStream), off_t(length)) != 0)
        m_WriteFailed = 1;
}

// A written stream reports whether its buffered bytes went out; a replacing
// buffer commits only when every step before succeeded.
bool CFileBuf::Close() {
    // A buffer that was never written, or that holds a borrowed stream, closes with true; a
    // borrowed stream is forgotten but not closed.
    bool ok = true;
    if (m_pTargetPath) {
        ok = CommitReplacement();
    } else if (m_pStream && m_OwnsStream) {
        const bool flushed = fclose(m_pStream) == 0;
        ok = !m_Written || (flushed && !m_WriteFailed);
    }
    m_pStream = nullptr;
    m_OwnsStream = 0;
    m_Written = m_WriteFailed = 0;
    // The stream's block is freed only after fclose, because the stream uses it as its buffer up
    // to that point.
    free(m_pStreamBlock);
    m_pStreamBlock = nullptr;
    m_HasOpenLength = 0;
    return ok;
}

// Preconditions are an owned stream, no block yet and a nonzero size. setvbuf must come before any
// other I/O on the stream. The recorded length lets GetLength answer without a system call until
// something is written.
bool CFileBuf::SetReadStream(uint32_t blockSize, uint32_t length) {
    if (!m_pStream || !m_OwnsStream || m_pStreamBlock || !blockSize)
        return false;
    m_OpenLength = length;
    m_HasOpenLength = 1;
    unsigned char* block = static_cast<unsigned char*>(malloc(blockSize));
    if (!block || setvbuf(m_pStream, reinterpret_cast<char*>(block), _IOFBF, blockSize) != 0) {
        free(block);
        return false;
    }
    m_pStreamBlock = block;
    return true;
}

// The temporary is dropped first; otherwise Close would commit it over the target.
void CFileBuf::Discard() {
    if (m_pTargetPath)
        DropReplacement();
    Close();
}

// One positioned read beside the stream: its position and buffer stay as they
// were. Buffers of other kinds, and a stream with writes that may not have
// reached the file yet, seek there, read and seek back.
uint32_t CFileBuf::ReadAt(void* data, unsigned int count, uint32_t position) {
    // A zero count reads nothing.
    if (!count)
        return 0;
    // pread goes to the descriptor and skips the stream's buffer, so it is used only on a stream
    // with no unflushed writes.
    if (!m_pStream || m_Written) {
        const int32_t at = GetPosition();
        // When the current position is unknown (-1), nothing is read and nothing is restored.
        const uint32_t got = at >= 0 && SeekAbsolute(int(position)) ? Read(data, count) : 0;
        if (at >= 0)
            SeekAbsolute(at);
        return got;
    }
    const int fd = fileno(m_pStream);
    unsigned char* at = static_cast<unsigned char*>(data);
    uint32_t got = 0;
    while (got < count) {
        // pread leaves the file offset alone. The loop retries on EINTR and stops at the end or on
        // an error, so the result can fall short of count.
        const ssize_t n = pread(fd, at + got, count - got, off_t(position) + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += uint32_t(n);
    }
    return got;
}

// Disk buffers offer no in-memory view, detachable block or line reader of these forms;
// CMemFileBuf overrides them.
int CFileBuf::GetCanDoVirtualRead() const { return 0; }
const unsigned char* CFileBuf::VirtualRead(unsigned int) { return nullptr; }
unsigned char* CFileBuf::DetachBuffer() { return nullptr; }
int CFileBuf::ReadUnicodeLine(CJString*) { return 0; }
int CFileBuf::ReadLine(char*, unsigned int) { return 0; }

// The new buffer borrows the stream: Close will not fclose it, and DetachFilePtr answers null for
// it.
CFileBuf* CFileBuf::AssignExistingFile(FILE* stream) {
    CFileBuf* buffer = new CFileBuf;
    buffer->m_pStream = stream;
    buffer->m_OwnsStream = 0;
    return buffer;
}

// Afterwards the buffer no longer owns the stream, so its Close only forgets it.
FILE* CFileBuf::DetachFilePtr() {
    if (!m_OwnsStream)
        return nullptr;
    m_OwnsStream = 0;
    // A block of its own goes with the stream and lives as long as the process.
    m_pStreamBlock = nullptr;
    return m_pStream;
}

// Reads from offset 0 to the length in chunks of at most 64 KiB. For example, 150000 bytes go as
// 65536, 65536 and 18928. A read that returns 0 stops early, and the position is left wherever
// reading ended.
uint32_t CFileBuf::CalculateCRC32() {
    SeekAbsolute(0);
    uint32_t left = GetLength();
    const uint32_t scratchSize = left < 65536 ? left : 65536;
    // At least one byte is allocated, so an empty file still gets a valid array.
    unsigned char* scratch = new unsigned char[scratchSize ? scratchSize : 1];
    uint32_t crc = InitCRC32();
    while (left) {
        const uint32_t want = left < scratchSize ? left : scratchSize;
        const uint32_t got = Read(scratch, want);
        if (!got)
            break;
        crc = UpdateCRC32(crc, scratch, got);
        left -= got;
    }
    delete[] scratch;
    return FinishCRC32(crc);
}

// The disk line rule: the line ends at the first CR or LF; CR LF, LF CR, CR CR LF
// and CR LF LF each count as one break. Bytes are taken one at a time from the
// stream's own buffer, so the position is exact without seeking back.
int CFileBuf::ReadLine(CJString* line) {
    // A 16-bit string is emptied completely; an 8-bit one keeps its allocation, which is reused
    // below.
    if (line->IsUnicode())
        line->Empty();
    else
        line->EmptyContentsButPreserveBuffer();
    if (!m_pStream)
        return 0;
    // The buffer starts at no fewer than 80 characters and doubles whenever it fills; a
    // 200-character line grows it from 80 to 160 to 320.
    uint32_t capacity = line->GetAvailableSpaceLeftInBuffer();
    if (capacity < 80)
        capacity = 80;
    char* text = line->GetBuffer(capacity);
    uint32_t length = 0;
    int c;
    while ((c = getc_unlocked(m_pStream)) != EOF && c != kCR && c != kLF) {
        if (length == capacity) {
            capacity *= 2;
            text = line->GetBuffer(capacity);
        }
        text[length++] = char(c);
    }
    // The end of the file with nothing read means no line is left; the terminator keeps the buffer
    // a valid empty string.
    if (c == EOF && length == 0) {
        text[0] = 0;
        return 0;
    }
    line->ReleaseBuffer(length);
    if (c == EOF)
        return 1;               // the last line, without a break, ends the file
    // Reads past the break byte to fold a two-byte break into one.
    const int next = getc_unlocked(m_pStream);
    if (next == EOF)
        return 1;
    if (c == kCR && IsLineBreak((unsigned char)next)) {
        const int third = getc_unlocked(m_pStream);
        if (third == kLF)
            return 1;           // CR CR LF or CR LF LF
        if (next == kLF) {      // CR LF
            if (third != EOF)
                ungetc(third, m_pStream);
            return 1;
        }
        // CR CR, then something else: only the first CR is the break.
        fseek(m_pStream, third == EOF ? -1 : -2, SEEK_CUR);
        return 1;
    }
    if (c == kLF && next == kCR)
        return 1;               // LF CR
    // Any other byte belongs to the next line.
    ungetc(next, m_pStream);
    return 1;
}

// ---------------------------------------------------------------- replacing a file

namespace {

// The folder part of a path ("." for a bare name).
void FolderOfPath(char* out, const char* path) {
    // out must hold path. "a/b/c" gives "a/b", "/x" gives "/", and "c" gives ".".
    strcpy(out, path);
    char* slash = strrchr(out, '/');
    if (!slash)
        strcpy(out, ".");
    else if (slash == out)
        out[1] = 0;
    else
        *slash = 0;
}

// Makes a rename in the folder durable. Folders that cannot be synced (some
// file systems refuse) are taken as synced: the rename itself has happened.
void SyncFolder(const char* path) {
    // A path too long for the buffer is not synced at all.
    char folder[kMaxPathLength];
    if (strlen(path) >= sizeof(folder))
        return;
    FolderOfPath(folder, path);
    // O_DIRECTORY makes the open fail when the folder part names something else.
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// Opens the temporary for writing, holding a lock on it so that two writers of
// the same path never share it. A temporary left by a writer that died is
// unlocked and simply taken over.
int OpenLockedTemporary(const char* temporary) {
    // At most four attempts. A lock held by someone else fails at once. An open never follows a
    // link at the temporary's name.
    for (int tries = 0; tries < 4; ++tries) {
        const int fd = open(temporary, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0)
            return -1;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            return -1;
        }
        // Another writer may have renamed it away between the open and the lock.
        struct stat held, named;
        // The locked file must still be the one under the name; when a committing writer renamed
        // it away, the loop opens the new one.
        if (fstat(fd, &held) == 0 && stat(temporary, &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            // Truncating clears whatever a dead writer left. The returned descriptor keeps the
            // flock for as long as it stays open.
            if (ftruncate(fd, 0) == 0)
                return fd;
            close(fd);
            return -1;
        }
        close(fd);
    }
    return -1;
}

// A new[] copy; CommitReplacement and DropReplacement free it with delete[].
char* CopyText(const char* text) {
    char* copy = new char[strlen(text) + 1];
    strcpy(copy, text);
    return copy;
}

} // namespace

// "dir/save.dat" gives "dir/.save.dat.saving", and a bare "a" gives ".a.saving". When the result
// would not fit in kMaxPathLength, out is emptied and the answer is false.
bool CFileBuf::MakeTemporaryPath(char* out, const char* path) {
    const char* slash = strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    const int folderLength = int(name - path);
    // A cut name would be another file's.
    const int length = snprintf(out, kMaxPathLength, "%.*s.%s.saving", folderLength, path, name);
    if (length >= 0 && uint32_t(length) < kMaxPathLength)
        return true;
    out[0] = 0;
    return false;
}

// Almost always there is none: a plain file (not a link, whose temporary would
// lie beside its target) whose cached folder listing holds no temporary has none.
bool CFileBuf::MayHaveAbandonedReplacement(const char* path) {
    // The 8 covers the added "." and ".saving". Paths that cannot be checked get the cautious
    // answer, true.
    if (!path || !*path || strlen(path) + 8 >= kMaxPathLength)
        return true;
    char folder[kMaxPathLength], temporary[kMaxPathLength];
    FolderOfPath(folder, path);
    if (!MakeTemporaryPath(temporary, path))
        return true;
    const char* names[2] = { GetFileNameFromPathName(path), GetFileNameFromPathName(temporary) };
    int types[2];
    // True unless the listing succeeds, shows the file itself as a regular entry (so a link or a
    // missing file answers true) and lists the temporary as absent.
    return !LookUpListedEntries(folder, names, types, 2) || types[0] != DT_REG || types[1] != kListedAbsent;
}

// A save that is skipped (the file already holds what it would write) still
// clears away the temporary a killed save left; a live writer's is left alone.
void CFileBuf::DropAbandonedReplacement(const char* path) {
    if (!path || !*path || strlen(path) + 8 >= kMaxPathLength)
        return;
    if (!MayHaveAbandonedReplacement(path))
        return;
    char target[kMaxPathLength];
    strcpy(target, path);
    // Resolves links, as OpenReplacing does, so the temporary beside the real target is the one
    // found.
    if (char* real = realpath(path, nullptr)) {
        if (strlen(real) < sizeof(target))
            strcpy(target, real);
        free(real);
    }
    char temporary[kMaxPathLength];
    if (!MakeTemporaryPath(temporary, target))
        return;
    const int fd = open(temporary, O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    // The lock is granted only when no live writer holds the temporary; only then is it removed
    // and the cached listings forgotten.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        unlink(temporary);
        ForgetFolderListings();
    }
    close(fd);
}

// Writes go to the temporary; Close commits them over the target, and Discard drops them. Null for
// an unusable path, a folder, a file this process may not write, a temporary locked by a live
// writer, or any failure to open.
CFileBuf* CFileBuf::OpenReplacing(const char* path) {
    if (!path || !*path || strlen(path) + 8 >= kMaxPathLength)
        return nullptr;
    char target[kMaxPathLength];
    strcpy(target, path);
    struct stat info;
    // lstat, not stat, so that a link is seen as a link.
    bool exists = lstat(target, &info) == 0;
    if (exists && S_ISLNK(info.st_mode)) {
        // The file a link points to is the one replaced; the link stays.
        char* real = realpath(target, nullptr);
        if (real && strlen(real) < sizeof(target))
            strcpy(target, real);
        free(real);
        exists = stat(target, &info) == 0;
    }
    if (exists && (S_ISDIR(info.st_mode) || access(target, W_OK) != 0))
        return nullptr;                 // a folder, or a file this process may not change
    char temporary[kMaxPathLength];
    if (!MakeTemporaryPath(temporary, target))
        return nullptr;                 // a link to a path too long to save beside
    const int fd = OpenLockedTemporary(temporary);
    if (fd < 0)
        return nullptr;
    // The replacement keeps the old file's permission bits after the rename; a new file gets 0666
    // less the umask.
    if (exists)
        fchmod(fd, info.st_mode & 07777);
    // fdopen does not truncate; the temporary is already empty from OpenLockedTemporary.
    FILE* stream = fdopen(fd, "w+b");
    if (!stream) {
        unlink(temporary);
        close(fd);
        return nullptr;
    }
    CFileBuf* buffer = new CFileBuf;
    buffer->m_pStream = stream;
    buffer->m_OwnsStream = 1;
    buffer->m_pTargetPath = CopyText(target);
    buffer->m_pTempPath = CopyText(temporary);
    return buffer;
}

// No write may have failed or left a stream error, and flush and fsync put the data on disk before
// the rename, so the target changes from the old bytes to the complete new ones in a single step.
// On any failure the temporary is removed and the target stays untouched.
bool CFileBuf::CommitReplacement() {
    bool ok = m_pStream && !m_WriteFailed && !ferror(m_pStream) && fflush(m_pStream) == 0 &&
              fsync(fileno(m_pStream)) == 0;
    // The lock is held until the rename is done, so no other writer takes the temporary meanwhile.
    ok = ok && rename(m_pTempPath, m_pTargetPath) == 0;
    if (!ok)
        unlink(m_pTempPath);
    if (m_pStream && fclose(m_pStream) != 0)
        ok = false;                     // after a rename the bytes were synced already: only report
    // The folder sync makes the rename itself durable.
    if (ok)
        SyncFolder(m_pTargetPath);
    m_pStream = nullptr;
    delete[] m_pTargetPath;
    delete[] m_pTempPath;
    m_pTargetPath = m_pTempPath = nullptr;
    ForgetFolderListings();
    return ok;
}

// Unlinking happens while the stream still holds the lock, so no other writer can take the
// temporary in between.
void CFileBuf::DropReplacement() {
    unlink(m_pTempPath);
    if (m_pStream)
        fclose(m_pStream);
    m_pStream = nullptr;
    m_OwnsStream = 0;
    delete[] m_pTargetPath;
    delete[] m_pTempPath;
    m_pTargetPath = m_pTempPath = nullptr;
    ForgetFolderListings();
}

// ---------------------------------------------------------------- pseudo names

CJString CFileBuf::GetFileBufAsFileName(CFileBuf* buffer, const char* name) {
    // Registers the buffer on its first call; later calls reuse the same id. The caller keeps
    // ownership of the buffer.
    CFileBufRegistry* registry = CFileBufRegistry::Instance();
    if (!buffer->m_RegistryId) {
        CFileBufRegistryEntry entry = { registry->m_NextId++, buffer };
        registry->m_Entries.Add(entry);
        buffer->m_RegistryId = entry.m_Id;
    }
    CJString text;
    text.Format("%s%08X/%s", kFileBufNamePrefix, buffer->m_RegistryId, name ? name : "");
    return text;
}

// Only the prefix is matched; the digits are checked by GetFileBufFromFileName.
bool CFileBuf::IsFileBufFileName(const char* name) {
    return name && !strncmp(name, kFileBufNamePrefix, kFileBufNamePrefixLen);
}

CFileBuf* CFileBuf::GetFileBufFromFileName(const char* name) {
    if (!IsFileBufFileName(name))
        return nullptr;
    // Exactly eight hex digits of either case must follow; any other character gives null, and so
    // does an id of 0.
    const char* digits = name + kFileBufNamePrefixLen;
    uint32_t id = 0;
    for (uint32_t i = 0; i < 8; ++i) {
        const char c = digits[i];
        uint32_t v;
        if (c >= '0' && c <= '9')
            v = uint32_t(c - '0');
        else if (c >= 'A' && c <= 'F')
            v = uint32_t(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            v = uint32_t(c - 'a' + 10);
        else
            return nullptr;
        id = id << 4 | v;
    }
    if (!id)
        return nullptr;
    CFileBufRegistry* registry = CFileBufRegistry::Instance();
    const uint32_t i = registry->Find(id);
    return i == kArrayAbsent ? nullptr : registry->m_Entries[i].m_pBuffer;
}

// Unregisters the buffer, so the name stops resolving and its destructor finds no entry; the
// caller now owns the buffer.
CFileBuf* CFileBuf::TakeFileBufFromFileName(const char* name) {
    CFileBuf* buffer = GetFileBufFromFileName(name);
    if (buffer) {
        CFileBufRegistry* registry = CFileBufRegistry::Instance();
        registry->m_Entries.RemoveByIndex(registry->Find(buffer->m_RegistryId));
        buffer->m_RegistryId = 0;
    }
    return buffer;
}

void CFileBuf::DeleteFileBufReferencedInFileName(const char* name) {
    // The destructor removes the registry entry; an unknown name deletes null, which does nothing.
    delete GetFileBufFromFileName(name);
}

// ---------------------------------------------------------------- load-order log

void CFileBuf::LoadOrderLogBeginLoadSession(const char* name) {
    // Sessions nest: each begin needs a matching LoadOrderLogEndSession.
    ++LoadOrderLogSessionsActive;
    LoadOrderLogAddMessage(name);
}

void CFileBuf::LoadOrderLogEndSession() {
    --LoadOrderLogSessionsActive;
    // The last session to end gets a different message from inner ones.
    LoadOrderLogAddMessage(LoadOrderLogSessionsActive > 0 ? "section done" : "END of all active section");
}

// Messages go nowhere; only LoadOrderLogAddFile reaches the reporter.
void CFileBuf::LoadOrderLogAddMessage(const char*) {}

// Reports a file only outside every session, and never a name containing "Music/".
void CFileBuf::LoadOrderLogAddFile(const char* name) {
    if (LoadOrderLogSessionsActive > 0 || !ErrorMessageFuncPtr || !name)
        return;
    if (strstr(name, "Music/"))
        return;
    ErrorMessageFuncPtr(name);
}

void CFileBuf::SetLoadOrderLogErrorMessageFunction(void (*report)(const char*)) {
    ErrorMessageFuncPtr = report;
}

// ---------------------------------------------------------------- memory buffer

CMemFileBuf::CMemFileBuf()
    : m_Position(0), m_Length(0), m_Capacity(0), m_pData(nullptr), m_OwnsData(0), m_ReadOnly(0) {}

// Open takes ownership; owns then overrides it, so a caller's block can be borrowed.
CMemFileBuf::CMemFileBuf(unsigned char* data, unsigned long length, bool owns)
    : m_Position(0), m_Length(0), m_Capacity(0), m_pData(nullptr), m_OwnsData(0), m_ReadOnly(0) {
    Open(data, length);
    m_OwnsData = owns ? 1 : 0;
}

CMemFileBuf::~CMemFileBuf() { Close(); }

// Any earlier block is released first. The length and capacity both become length, and the block
// is owned by default.
void CMemFileBuf::Open(unsigned char* data, unsigned long length) {
    Close();
    m_pData = data;
    m_Length = m_Capacity = uint32_t(length);
    m_Position = 0;
    m_OwnsData = 1;
}

// The block is neither owned nor writable: every Write answers 0.
void CMemFileBuf::OpenReadOnly(const unsigned char* data, unsigned long length) {
    Open(const_cast<unsigned char*>(data), length);
    m_OwnsData = 0;
    m_ReadOnly = 1;
}

void CMemFileBuf::Create(unsigned long capacity) {
    Close();
    Expand(capacity);
}

// Grows to the largest of needed, one and a half times the capacity, and the capacity plus 4:
// capacity 100 needing 101 gives 150, and 0 needing 1 gives 4. Past 32 bits the size falls back to
// needed. A caller's block is never replaced, and the bytes up to the length are copied over.
void CMemFileBuf::Expand(unsigned long needed) {
    if (m_Capacity >= needed)
        return;
    if (m_pData && !m_OwnsData)
        return;
    uint64_t capacity = needed;
    const uint64_t half = uint64_t(m_Capacity) + m_Capacity / 2;
    const uint64_t four = uint64_t(m_Capacity) + 4;
    if (half > capacity)
        capacity = half;
    if (four > capacity)
        capacity = four;
    if (capacity > 0xFFFFFFFFu)
        capacity = needed;
    unsigned char* block = new unsigned char[capacity];
    if (m_pData) {
        memcpy(block, m_pData, m_Length);
        delete[] m_pData;
    }
    m_pData = block;
    m_Capacity = uint32_t(capacity);
    m_OwnsData = 1;
}

// Keeps the block and its capacity for reuse.
void CMemFileBuf::Zero() {
    m_Length = 0;
    m_Position = 0;
}

// Copies from position 0, leaving the position at the end of the copied bytes.
void CMemFileBuf::Copy(const CMemFileBuf* other) {
    Zero();
    if (other->m_Length)
        Write(other->m_pData, other->m_Length);
}

// A buffer without data is never the same as another, not even another empty one.
int CMemFileBuf::IsTheSameAs(const CMemFileBuf* other) const {
    if (!m_pData || !other->m_pData || m_Length != other->m_Length)
        return 0;
    return memcmp(m_pData, other->m_pData, m_Length) == 0 ? 1 : 0;
}

int CMemFileBuf::IsBuffered() { return 1; }

// A write whose end would pass 32 bits fails whole. Writing past the length extends it.
uint32_t CMemFileBuf::Write(const void* data, unsigned int count) {
    if (m_ReadOnly || !count)
        return 0;
    uint64_t end = uint64_t(m_Position) + count;
    if (end > 0xFFFFFFFFu)
        return 0;
    if (end > m_Capacity)
        Expand(uint32_t(end));
    // A caller's block never grows: only what fits is written.
    if (end > m_Capacity)
        end = m_Capacity;
    const uint32_t written = uint32_t(end - m_Position);
    if (end > m_Length)
        m_Length = uint32_t(end);
    if (written)
        memcpy(m_pData + m_Position, data, written);
    m_Position += written;
    return written;
}

uint32_t CMemFileBuf::Read(void* data, unsigned int count) {
    if (m_Position >= m_Length)
        return 0;
    const uint32_t left = m_Length - m_Position;
    const uint32_t n = count < left ? count : left;
    memcpy(data, m_pData + m_Position, n);
    m_Position += n;
    return n;
}

// The target must lie from 0 to the length inclusive; otherwise the result is 0 and the position
// stays.
int CMemFileBuf::SeekRelative(int offset) {
    const int64_t target = int64_t(m_Position) + offset;
    if (target < 0 || target > int64_t(m_Length))
        return 0;
    m_Position = uint32_t(target);
    return 1;
}

// With no stream, the base Close answers true.
bool CMemFileBuf::Close() {
    if (m_OwnsData)
        delete[] m_pData;
    m_pData = nullptr;
    m_Position = m_Length = m_Capacity = 0;
    m_OwnsData = 0;
    m_ReadOnly = 0;
    return CFileBuf::Close();
}

int CMemFileBuf::GetCanDoVirtualRead() const { return 1; }

// The pointer aims into the block and stays valid only while the block lives. With fewer bytes
// left than count the answer is null and the position stays.
const unsigned char* CMemFileBuf::VirtualRead(unsigned int count) {
    if (m_Position > m_Length || count > m_Length - m_Position)
        return nullptr;
    const unsigned char* at = m_pData + m_Position;
    m_Position += count;
    return at;
}

// An owned block goes to the caller, and a borrowed one is copied first; the buffer ends up closed
// and empty, and null comes back when there was no data.
unsigned char* CMemFileBuf::DetachBuffer() {
    unsigned char* block = m_pData;
    if (block && !m_OwnsData) {
        // The caller frees what it gets: never hand out a block this buffer does not own.
        block = new unsigned char[m_Length ? m_Length : 1];
        memcpy(block, m_pData, m_Length);
    }
    m_OwnsData = 0;
    Close();
    return block;
}

// The line runs up to its first CR or LF; after it, one CR is skipped and then one LF, so "a\r\nb"
// gives "a" and then "b".
int CMemFileBuf::ReadLine(CJString* line) {
    if (m_Position >= m_Length)
        return 0;
    const unsigned char* start = m_pData + m_Position;
    const unsigned char* end = m_pData + m_Length;
    // The line ends at its first CR or LF, whichever comes first.
    const unsigned char* lf = static_cast<const unsigned char*>(memchr(start, kLF, size_t(end - start)));
    const unsigned char* limit = lf ? lf : end;
    const unsigned char* cr = static_cast<const unsigned char*>(memchr(start, kCR, size_t(limit - start)));
    const unsigned char* p = cr ? cr : limit;
    if (p > start)
        line->Set(reinterpret_cast<const char*>(start), uint32_t(p - start));
    else
        line->Empty();
    if (p < end && *p == kCR)
        ++p;
    if (p < end && *p == kLF)
        ++p;
    m_Position = uint32_t(p - m_pData);
    return 1;
}

// Units are compared in host byte order. A 0xFEFF unit at the start of any line is skipped, and a
// trailing odd byte is never part of a line.
int CMemFileBuf::ReadUnicodeLine(CJString* line) {
    if (m_Position >= m_Length || m_Length - m_Position < 2)
        return 0;
    // Units may sit at odd offsets: copy them out instead of reading in place.
    auto unitAt = [this](uint32_t at) {
        unsigned short u;
        memcpy(&u, m_pData + at, 2);
        return u;
    };
    if (unitAt(m_Position) == 0xFEFF)
        m_Position += 2;
    uint32_t p = m_Position;
    while (p + 2 <= m_Length && unitAt(p) != kCR && unitAt(p) != kLF)
        p += 2;
    const uint32_t units = (p - m_Position) / 2;
    if (units) {
        unsigned short* text = line->GetUnicodeBuffer(units);
        memcpy(text, m_pData + m_Position, size_t(units) * 2);
        line->ReleaseBuffer(units);
    } else {
        line->Empty();
    }
    if (p + 2 <= m_Length && unitAt(p) == kCR)
        p += 2;
    if (p + 2 <= m_Length && unitAt(p) == kLF)
        p += 2;
    m_Position = p;
    return 1;
}

// Reads the whole file from its start into a block the new buffer owns; a short read gives null.
// The file's position ends past what was read.
CMemFileBuf* CMemFileBuf::CreateFromFile(CFile* file) {
    file->SeekAbsolute(0);
    const uint32_t length = file->GetLength();
    unsigned char* data = new unsigned char[length ? length : 1];
    if (length && file->Read(data, length) != length) {
        delete[] data;
        return nullptr;
    }
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->Open(data, length);
    return buffer;
}

// The file is opened with flags and closed once copied; null when it will not open.
CMemFileBuf* CMemFileBuf::CreateFromFile(const char* name, unsigned int flags) {
    CFile file;
    if (!file.Open(name, flags))
        return nullptr;
    CMemFileBuf* buffer = CreateFromFile(&file);
    file.Close();
    return buffer;
}

// ---------------------------------------------------------------- CRC-32

const uint32_t crc_32_tab[256] = {
    0x00000000, 0x77073096, 0xEE0E612C, 0x990951BA, 0x076DC419, 0x706AF48F,
    0xE963A535, 0x9E6495A3, 0x0EDB8832, 0x79DCB8A4, 0xE0D5E91E, 0x97D2D988,
    0x09B64C2B, 0x7EB17CBD, 0xE7B82D07, 0x90BF1D91, 0x1DB71064, 0x6AB020F2,
    0xF3B97148, 0x84BE41DE, 0x1ADAD47D, 0x6DDDE4EB, 0xF4D4B551, 0x83D385C7,
    0x136C9856, 0x646BA8C0, 0xFD62F97A, 0x8A65C9EC, 0x14015C4F, 0x63066CD9,
    0xFA0F3D63, 0x8D080DF5, 0x3B6E20C8, 0x4C69105E, 0xD56041E4, 0xA2677172,
    0x3C03E4D1, 0x4B04D447, 0xD20D85FD, 0xA50AB56B, 0x35B5A8FA, 0x42B2986C,
    0xDBBBC9D6, 0xACBCF940, 0x32D86CE3, 0x45DF5C75, 0xDCD60DCF, 0xABD13D59,
    0x26D930AC, 0x51DE003A, 0xC8D75180, 0xBFD06116, 0x21B4F4B5, 0x56B3C423,
    0xCFBA9599, 0xB8BDA50F, 0x2802B89E, 0x5F058808, 0xC60CD9B2, 0xB10BE924,
    0x2F6F7C87, 0x58684C11, 0xC1611DAB, 0xB6662D3D, 0x76DC4190, 0x01DB7106,
    0x98D220BC, 0xEFD5102A, 0x71B18589, 0x06B6B51F, 0x9FBFE4A5, 0xE8B8D433,
    0x7807C9A2, 0x0F00F934, 0x9609A88E, 0xE10E9818, 0x7F6A0DBB, 0x086D3D2D,
    0x91646C97, 0xE6635C01, 0x6B6B51F4, 0x1C6C6162, 0x856530D8, 0xF262004E,
    0x6C0695ED, 0x1B01A57B, 0x8208F4C1, 0xF50FC457, 0x65B0D9C6, 0x12B7E950,
    0x8BBEB8EA, 0xFCB9887C, 0x62DD1DDF, 0x15DA2D49, 0x8CD37CF3, 0xFBD44C65,
    0x4DB26158, 0x3AB551CE, 0xA3BC0074, 0xD4BB30E2, 0x4ADFA541, 0x3DD895D7,
    0xA4D1C46D, 0xD3D6F4FB, 0x4369E96A, 0x346ED9FC, 0xAD678846, 0xDA60B8D0,
    0x44042D73, 0x33031DE5, 0xAA0A4C5F, 0xDD0D7CC9, 0x5005713C, 0x270241AA,
    0xBE0B1010, 0xC90C2086, 0x5768B525, 0x206F85B3, 0xB966D409, 0xCE61E49F,
    0x5EDEF90E, 0x29D9C998, 0xB0D09822, 0xC7D7A8B4, 0x59B33D17, 0x2EB40D81,
    0xB7BD5C3B, 0xC0BA6CAD, 0xEDB88320, 0x9ABFB3B6, 0x03B6E20C, 0x74B1D29A,
    0xEAD54739, 0x9DD277AF, 0x04DB2615, 0x73DC1683, 0xE3630B12, 0x94643B84,
    0x0D6D6A3E, 0x7A6A5AA8, 0xE40ECF0B, 0x9309FF9D, 0x0A00AE27, 0x7D079EB1,
    0xF00F9344, 0x8708A3D2, 0x1E01F268, 0x6906C2FE, 0xF762575D, 0x806567CB,
    0x196C3671, 0x6E6B06E7, 0xFED41B76, 0x89D32BE0, 0x10DA7A5A, 0x67DD4ACC,
    0xF9B9DF6F, 0x8EBEEFF9, 0x17B7BE43, 0x60B08ED5, 0xD6D6A3E8, 0xA1D1937E,
    0x38D8C2C4, 0x4FDFF252, 0xD1BB67F1, 0xA6BC5767, 0x3FB506DD, 0x48B2364B,
    0xD80D2BDA, 0xAF0A1B4C, 0x36034AF6, 0x41047A60, 0xDF60EFC3, 0xA867DF55,
    0x316E8EEF, 0x4669BE79, 0xCB61B38C, 0xBC66831A, 0x256FD2A0, 0x5268E236,
    0xCC0C7795, 0xBB0B4703, 0x220216B9, 0x5505262F, 0xC5BA3BBE, 0xB2BD0B28,
    0x2BB45A92, 0x5CB36A04, 0xC2D7FFA7, 0xB5D0CF31, 0x2CD99E8B, 0x5BDEAE1D,
    0x9B64C2B0, 0xEC63F226, 0x756AA39C, 0x026D930A, 0x9C0906A9, 0xEB0E363F,
    0x72076785, 0x05005713, 0x95BF4A82, 0xE2B87A14, 0x7BB12BAE, 0x0CB61B38,
    0x92D28E9B, 0xE5D5BE0D, 0x7CDCEFB7, 0x0BDBDF21, 0x86D3D2D4, 0xF1D4E242,
    0x68DDB3F8, 0x1FDA836E, 0x81BE16CD, 0xF6B9265B, 0x6FB077E1, 0x18B74777,
    0x88085AE6, 0xFF0F6A70, 0x66063BCA, 0x11010B5C, 0x8F659EFF, 0xF862AE69,
    0x616BFFD3, 0x166CCF45, 0xA00AE278, 0xD70DD2EE, 0x4E048354, 0x3903B3C2,
    0xA7672661, 0xD06016F7, 0x4969474D, 0x3E6E77DB, 0xAED16A4A, 0xD9D65ADC,
    0x40DF0B66, 0x37D83BF0, 0xA9BCAE53, 0xDEBB9EC5, 0x47B2CF7F, 0x30B5FFE9,
    0xBDBDF21C, 0xCABAC28A, 0x53B39330, 0x24B4A3A6, 0xBAD03605, 0xCDD70693,
    0x54DE5729, 0x23D967BF, 0xB3667A2E, 0xC4614AB8, 0x5D681B02, 0x2A6F2B94,
    0xB40BBE37, 0xC30C8EA1, 0x5A05DF1B, 0x2D02EF8D,
};

// The running value starts with all bits set.
uint32_t InitCRC32() { return 0xFFFFFFFFu; }

// Each byte is XORed with the low 8 bits of the running value to pick a table entry, which is then
// XORed with the value shifted right by 8.
uint32_t UpdateCRC32(uint32_t crc, const void* bytes, uint32_t count) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    for (uint32_t i = 0; i < count; ++i)
        crc = crc_32_tab[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

// The final value is the bit inverse of the running one.
uint32_t FinishCRC32(uint32_t crc) { return ~crc; }

// With count 0 the result is ~0xFFFFFFFF, that is 0.
uint32_t CalculateCRC32(const void* bytes, uint32_t count) {
    return FinishCRC32(UpdateCRC32(InitCRC32(), bytes, count));
}
