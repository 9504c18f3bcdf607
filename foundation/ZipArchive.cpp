/*
 * Reads stored, uncompressed zip archives, lets a member be rewritten in place, and mounts
 * archives in a tree of folders so that a file path finds the archive that covers it. CZipArchive
 * reads the end record and the directory once and keeps its entries sorted by local header offset.
 * Beside them it keeps an index ordered by name, ignoring case, that lookups search by halving. It
 * hands out CZipFileBuf readers that share one handle and a read-ahead window. Writing a member
 * moves it to the end of a working copy, and the directory is written anew when the last shared
 * reader closes. CDirectoryNode and CZipArchiveTree map path prefixes to archives, searching the
 * newest root first.
 */
#include "foundation/ZipArchive.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "foundation/ByteOrder.h"
#include "foundation/FileEnum.h"
#include "foundation/PathUtils.h"
#include "foundation/Platform.h"
#include "foundation/TextHelpers.h"

namespace {

const uint32_t kEndRecordSize = 22;
const uint32_t kDirectoryRecordSize = 46;
const uint32_t kLocalHeaderSize = 30;
const uint16_t kFlagDataDescriptor = 0x0008;
const uint32_t kLargestArchive = 0x7FFFFFFF;     // positions are signed 32-bit in the file layer
const uint32_t kArchiveWindowSize = 64 * 1024;  // read ahead for small members
const unsigned char kCR = 13, kLF = 10;

// Record writers: store at the cursor and step past.
void Put16(unsigned char*& p, uint16_t v) {
    StoreLE16(p, v);
    p += 2;
}

void Put32(unsigned char*& p, uint32_t v) {
    StoreLE32(p, v);
    p += 4;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Length of the folder part of a path: up to and including its last separator.
uint32_t FolderPartLength(const char* name) {
    // Includes the last separator, and either slash counts. "Art/Balls/Red.png" gives 10, and
    // "Red.png" gives 0.
    uint32_t length = 0;
    for (uint32_t i = 0; name[i]; ++i)
        if (IsSeparator(name[i]))
            length = i + 1;
    return length;
}

bool BeginsWithNoCase(const char* text, const char* start, uint32_t length) {
    return strncasecmp(text, start, length) == 0;
}

// Sorts by where each local header lies, so m_Entries follows the file's layout and the last entry
// is the last member in the file.
int CompareEntryOffsets(const void* a, const void* b) {
    const uint32_t x = (*static_cast<CFileEntry* const*>(a))->m_Record.m_LocalHeaderOffset;
    const uint32_t y = (*static_cast<CFileEntry* const*>(b))->m_Record.m_LocalHeaderOffset;
    return x < y ? -1 : x > y ? 1 : 0;
}

// The items sorted are indices into the entry array passed as context; two indices compare by
// their entries' full names, ignoring case.
int CompareEntryNamesIndirect(const void* a, const void* b, void* context) {
    CFileEntry* const* entries = static_cast<CFileEntry* const*>(context);
    return strcasecmp(entries[*static_cast<const uint32_t*>(a)]->m_pName,
                      entries[*static_cast<const uint32_t*>(b)]->m_pName);
}

void FreeEntry(CFileEntry* entry) {
    delete[] entry->m_pName;
    delete entry;
}

} // namespace

// ---------------------------------------------------------------- member buffers

CZipFileBuf::CZipFileBuf()
    : m_OwnHandle(0), m_Position(0), m_pEntry(nullptr), m_pOwnFile(nullptr), m_pArchive(nullptr), m_Flags(0) {}

CZipFileBuf::~CZipFileBuf() { Close(); }

// A reader opened with kFileOwnArchiveHandle uses its private handle; every other buffer reads
// through the archive's shared handle.
CFile* CZipFileBuf::File() const { return m_OwnHandle ? m_pOwnFile : m_pArchive->GetFile(); }

// Binds the buffer to one member. On any failure it leaves the archive and entry null, so later
// reads answer 0 and Close leaves the archive alone.
bool CZipFileBuf::PrivateOpen(CZipArchive* archive, CFileEntry* entry, unsigned int flags) {
    m_pArchive = archive;
    m_pEntry = entry;
    m_Flags = flags;
    m_Position = 0;
    // A member being rewritten goes through the archive's writable handle.
    if ((flags & kFileOwnArchiveHandle) && !(flags & kFileWrite)) {
        // The private handle is a separate read-only open of the archive's path, and it is not
        // counted in the archive's shared open count.
        m_pOwnFile = new CFile;
        if (!m_pOwnFile->Open(archive->GetPath(), archive->GetFileFlags() | kFileRead | kFileOpenedByArchive) ||
            !archive->ResolveDataStart(entry, m_pOwnFile)) {
            delete m_pOwnFile;
            m_pOwnFile = nullptr;
            m_pArchive = nullptr;
            m_pEntry = nullptr;
            return false;
        }
        m_OwnHandle = 1;
        return true;
    }
    // Counting this reader keeps EnableWrites refused while it is open; the call also opens the
    // shared handle if there is none yet.
    if (!archive->IncrementOpenFileCount()) {
        m_pArchive = nullptr;
        m_pEntry = nullptr;
        return false;
    }
    // m_Open is raised before the data start is resolved, so a failure can undo both counts
    // together.
    ++entry->m_Open;
    if (!archive->ResolveDataStart(entry, archive->GetFile())) {
        --entry->m_Open;
        archive->DecrementOpenFileCount();
        m_pArchive = nullptr;
        m_pEntry = nullptr;
        return false;
    }
    return true;
}

uint32_t CZipFileBuf::Read(void* data, unsigned int count) {
    if (!m_pEntry)
        return 0;
    // Reads stop at the member's size. At position 90 of a 100-byte member, a 256-byte request
    // reads 10 bytes; at 100 it reads none.
    const uint32_t size = m_pEntry->m_Record.m_UncompressedSize;
    const uint32_t left = m_Position < size ? size - m_Position : 0;
    const uint32_t n = count < left ? count : left;
    if (!n)
        return 0;
    // Member positions are offsets from m_DataStart, which the open resolved.
    const uint32_t got = m_pArchive->ReadArchiveBytes(File(), data, n, m_pEntry->m_DataStart + m_Position);
    m_Position += got;
    return got;
}

// Has the same bound as Read but works at the given position and leaves m_Position unmoved.
uint32_t CZipFileBuf::ReadAt(void* data, unsigned int count, uint32_t position) {
    if (!m_pEntry)
        return 0;
    const uint32_t size = m_pEntry->m_Record.m_UncompressedSize;
    const uint32_t left = position < size ? size - position : 0;
    const uint32_t n = count < left ? count : left;
    return n ? m_pArchive->ReadArchiveBytes(File(), data, n, m_pEntry->m_DataStart + position) : 0;
}

// Only buffers opened with kFileWrite write. Bytes go straight to the file at the member's data
// start plus the position.
uint32_t CZipFileBuf::Write(const void* data, unsigned int count) {
    if (!m_pEntry || !(m_Flags & kFileWrite) || !count)
        return 0;
    // The sum is widened to 64 bits so it cannot wrap before the limit check.
    if (uint64_t(m_pEntry->m_DataStart) + m_Position + count > kLargestArchive)
        return 0;
    CFile* file = File();
    if (!file->SeekAbsolute(int(m_pEntry->m_DataStart + m_Position)))
        return 0;
    const uint32_t written = file->Write(data, count);
    m_Position += written;
    // Sizes only grow here. Compressed and uncompressed sizes stay equal, as the directory reader
    // demands of stored members.
    if (m_Position > m_pEntry->m_Record.m_UncompressedSize) {
        m_pEntry->m_Record.m_UncompressedSize = m_Position;
        m_pEntry->m_Record.m_CompressedSize = m_Position;
    }
    return written;
}

// A target before 0, or at or past the size, is refused and the position is unchanged; 1 means the
// seek moved.
int CZipFileBuf::SeekRelative(int offset) {
    if (!m_pEntry)
        return 0;
    const int64_t to = int64_t(m_Position) + offset;
    if (to < 0 || to >= int64_t(m_pEntry->m_Record.m_UncompressedSize))
        return 0;
    m_Position = uint32_t(to);
    return 1;
}

// Seeking to exactly the size is allowed, which leaves the buffer at the end of the member.
int CZipFileBuf::SeekAbsolute(int position) {
    if (!m_pEntry || position < 0 || uint32_t(position) > m_pEntry->m_Record.m_UncompressedSize)
        return 0;
    m_Position = uint32_t(position);
    return 1;
}

// An unbound buffer answers -1.
int32_t CZipFileBuf::GetPosition() { return m_pEntry ? int32_t(m_Position) : -1; }

// An unbound buffer answers all bits set.
uint32_t CZipFileBuf::GetLength() const { return m_pEntry ? m_pEntry->m_Record.m_UncompressedSize : 0xFFFFFFFFu; }

// Works only on writable buffers. It changes the recorded sizes, not the file, and pulls the
// position back when it lies past the new length.
void CZipFileBuf::SetLength(unsigned long length) {
    if (!m_pEntry || !(m_Flags & kFileWrite))
        return;
    m_pEntry->m_Record.m_UncompressedSize = uint32_t(length);
    m_pEntry->m_Record.m_CompressedSize = uint32_t(length);
    if (m_Position > length)
        m_Position = uint32_t(length);
}

// Finishes a written member by recording its CRC and rewriting its local header. It then gives
// back either the private handle or the shared count. Because it unbinds the buffer, a second
// Close only closes the base buffer.
bool CZipFileBuf::Close() {
    bool ok = true;
    if (m_pArchive && m_pEntry) {
        if (m_Flags & kFileWrite) {
            // The CRC is computed first because the local header written next carries it.
            m_pEntry->m_Record.m_CRC32 = CalculateCRC32();
            if (!m_pArchive->WriteLocalFileHeader(m_pEntry))
                m_pArchive->AbandonChanges();
        }
        if (m_OwnHandle) {
            delete m_pOwnFile;
            m_pOwnFile = nullptr;
            m_OwnHandle = 0;
            m_pArchive->ReleasePrivateHandle();
        } else {
            --m_pEntry->m_Open;
            // When this is the last shared reader, this call may commit the whole rewrite.
            ok = m_pArchive->DecrementOpenFileCount();
        }
        // A member written to an archive that was not rewritten did not reach the disk.
        if ((m_Flags & kFileWrite) && !m_pArchive->GetLastCommitSucceeded())
            ok = false;
    }
    m_pArchive = nullptr;
    m_pEntry = nullptr;
    return CFileBuf::Close() && ok;
}

// Abandons the rewrite, then clears the write flag so that Close neither records a CRC nor reports
// the abandoned commit as a failure.
void CZipFileBuf::Discard() {
    if (m_pArchive && m_pEntry && (m_Flags & kFileWrite))
        m_pArchive->AbandonChanges();
    m_Flags &= ~kFileWrite;                         // nothing is left to finish
    Close();
}

// The disk line rule over the member's bytes: CR, LF, CR LF, LF CR, CR CR LF and
// CR LF LF each end one line.
int CZipFileBuf::ReadLine(CJString* line) {
    line->Empty();
    if (!m_pEntry || m_Position >= m_pEntry->m_Record.m_UncompressedSize)
        return 0;
    const uint32_t start = m_Position;
    CArrayPOD<char> text;
    unsigned char chunk[256];
    unsigned char brk = 0;
    // Collects bytes up to the first CR or LF, reading 256 at a time; brk keeps whichever break
    // byte was found, and 0 means none yet.
    while (!brk) {
        const uint32_t got = Read(chunk, sizeof(chunk));
        if (!got)
            break;
        uint32_t i = 0;
        while (i < got && chunk[i] != kCR && chunk[i] != kLF)
            ++i;
        if (i) {
            const uint32_t had = text.GetCount();
            text.GrowToFit(had + i);
            text.SetNumItems(had + i);
            memcpy(text.GetItems() + had, chunk, i);
        }
        if (i < got)
            brk = chunk[i];
    }
    // A line with no bytes gets an empty string, never a null pointer.
    line->Set(text.GetItems() ? text.GetItems() : "", text.GetCount());
    if (!brk)
        return 1;               // the last line, without a break, ends the member
    // The chunked read went past the break, so the reader seeks back to just after it and looks at
    // up to two more bytes to see how many belong to the break.
    const uint32_t at = start + text.GetCount();
    unsigned char next[2] = {0, 0};
    SeekAbsolute(int(at + 1));
    const uint32_t got = Read(next, 2);
    uint32_t consumed = 1;
    const bool nextIsBreak = got >= 1 && (next[0] == kCR || next[0] == kLF);
    // CR CR LF and CR LF LF take 3 bytes; CR LF and LF CR take 2. CR CR and LF LF take 1, which
    // leaves the second byte to end an empty line.
    if (brk == kCR && nextIsBreak && got == 2 && next[1] == kLF)
        consumed = 3;
    else if (nextIsBreak && next[0] != brk)
        consumed = 2;
    SeekAbsolute(int(at + consumed));
    return 1;
}

// ---------------------------------------------------------------- appending (not supported)

bool CFileAppendedToZipArchiveFileBuf::OpenArchiveAndAppend(const char*, const char*) { return false; }
uint32_t CFileAppendedToZipArchiveFileBuf::Write(const void* data, unsigned int count) { return m_File.Write(data, count); }
uint32_t CFileAppendedToZipArchiveFileBuf::Read(void* data, unsigned int count) { return m_File.Read(data, count); }
int CFileAppendedToZipArchiveFileBuf::SeekRelative(int offset) { return m_File.SeekRelative(offset); }
// Positions are offsets from m_Base in the underlying file.
int CFileAppendedToZipArchiveFileBuf::SeekAbsolute(int position) { return m_File.SeekAbsolute(position + int(m_Base)); }
int32_t CFileAppendedToZipArchiveFileBuf::GetPosition() { return m_File.GetPosition() - int32_t(m_Base); }
uint32_t CFileAppendedToZipArchiveFileBuf::GetLength() const { return m_File.GetLength() - m_Base; }
void CFileAppendedToZipArchiveFileBuf::SetLength(unsigned long length) { m_File.SetLength(length + m_Base); }
bool CFileAppendedToZipArchiveFileBuf::Close() { return true; }

// OpenArchiveAndAppend answers false, so this deletes the buffer and returns null.
CFileBuf* ZipFileOpenCreateAppendToArchive(const char* archive, const char* member) {
    CFileAppendedToZipArchiveFileBuf* buffer = new CFileAppendedToZipArchiveFileBuf;
    if (buffer->OpenArchiveAndAppend(archive, member))
        return buffer;
    delete buffer;
    return nullptr;
}

// ---------------------------------------------------------------- archives

CZipArchive::CZipArchive()
    : m_DirectoryRead(0), m_Changed(0), m_OpenForWriting(0), m_pFile(nullptr), m_pPath(nullptr),
      m_pPrefix(nullptr), m_PrefixLength(0), m_OpenCount(0), m_PrivateOpenCount(0), m_FileFlags(0),
      m_EndSignature(kZipEndSignature), m_Writable(0), m_LastCommitSucceeded(1), m_pWindow(nullptr),
      m_WindowStart(0), m_WindowLength(0) {}

// Closing frees entries and strings; the read-ahead window is freed only here.
CZipArchive::~CZipArchive() {
    CloseArchive();
    delete[] m_pWindow;
}

// Emptying the window along with the handle stops a later read from being served bytes of the
// dropped file.
void CZipArchive::DropFile() {
    delete m_pFile;
    m_pFile = nullptr;
    m_WindowLength = 0;
}

// Small members are read through one window of the archive read ahead in a
// single positioned read: a member's header and bytes, and the members laid
// out after it, which loads in name order mostly ask for next. Only the
// archive's own read handle fills it; a rewrite reads and writes the file itself.
uint32_t CZipArchive::ReadArchiveBytes(CFile* file, void* data, uint32_t count, uint32_t at) {
    CFileBuf* buffer = file ? file->GetFileBuf() : nullptr;
    if (!buffer)
        return 0;
    // Reads on other handles, reads during a rewrite, and reads over a quarter window (16 KB)
    // bypass the window.
    if (file != m_pFile || m_OpenForWriting || count > kArchiveWindowSize / 4)
        return buffer->ReadAt(data, count, at);
    // A read that does not lie wholly inside the window refills it from at. With the window at
    // 1000 holding 65536 bytes, a 30-byte read at 66530 ends at 66560, past 66536, so the window
    // refills from 66530.
    if (at < m_WindowStart || uint64_t(at) + count > uint64_t(m_WindowStart) + m_WindowLength) {
        if (!m_pWindow)
            m_pWindow = new unsigned char[kArchiveWindowSize];
        m_WindowStart = at;
        m_WindowLength = buffer->ReadAt(m_pWindow, kArchiveWindowSize, at);
    }
    // Near the end of the file the window holds fewer bytes, so the copy is cut to what it holds.
    const uint32_t inside = at - m_WindowStart;
    const uint32_t left = inside < m_WindowLength ? m_WindowLength - inside : 0;
    const uint32_t n = count < left ? count : left;
    memcpy(data, m_pWindow + inside, n);
    return n;
}

// Closes any earlier archive and keeps copies of the path and the prefix, where a null prefix or
// "/" means none. The directory is read now, unless readLater leaves it to EnsureDirectoryRead on
// first use.
int CZipArchive::OpenArchive(const char* path, CWriteOption writable, const char* prefix, bool readLater,
                             unsigned int fileFlags) {
    CloseArchive();
    m_pPath = AllocateDString(path ? path : "", __FILE__, __LINE__);
    if (!prefix || !strcmp(prefix, "/"))
        prefix = "";
    m_pPrefix = AllocateDString(prefix, __FILE__, __LINE__);
    m_PrefixLength = uint32_t(strlen(prefix));
    m_Writable = writable == kWritable ? 1 : 0;
    m_FileFlags = fileFlags;
    if (readLater)
        return 1;
    return ReadCentralDirector() ? 1 : 0;
}

// Frees every entry and both strings and clears counts and flags. The window buffer, m_Writable
// and the file flags are kept.
void CZipArchive::CloseArchive() {
    DropFile();
    for (uint32_t i = 0; i < m_Entries.GetCount(); ++i)
        FreeEntry(m_Entries[i]);
    m_Entries.RemoveAll();
    m_NameIndex.RemoveAll();
    delete[] m_pPath;
    delete[] m_pPrefix;
    m_pPath = m_pPrefix = nullptr;
    m_PrefixLength = 0;
    m_DirectoryRead = m_Changed = m_OpenForWriting = 0;
    m_OpenCount = m_PrivateOpenCount = 0;
    m_EndSignature = kZipEndSignature;
}

// Opens the shared handle once, and later calls reuse it. A failed open leaves no handle behind.
bool CZipArchive::OpenArchiveFile(unsigned int extraFlags) {
    if (m_pFile)
        return true;
    m_pFile = new CFile;
    if (m_pFile->Open(GetPath(), m_FileFlags | extraFlags))
        return true;
    DropFile();
    return false;
}

// Entry names carry the mount prefix; the member's name inside the archive is whatever follows it.
const char* CZipArchive::MemberName(const CFileEntry* entry) const { return entry->m_pName + m_PrefixLength; }

// Reads the end record and the directory. Every count, size and offset is
// checked against the file before it is used: a damaged archive is refused,
// never read out of bounds.
// The directory record's fields after its signature, at p.
static void DecodeDirectoryRecord(const unsigned char* p, CZipDirectoryRecord* record) {
    // p points just past the 4-byte signature, so each offset here is 4 less than in the record.
    record->m_VersionMadeBy = LoadLE16(p);
    record->m_VersionNeeded = LoadLE16(p + 2);
    record->m_Flags = LoadLE16(p + 4);
    record->m_Method = LoadLE16(p + 6);
    record->m_Time = LoadLE16(p + 8);
    record->m_Date = LoadLE16(p + 10);
    record->m_CRC32 = LoadLE32(p + 12);
    record->m_CompressedSize = LoadLE32(p + 16);
    record->m_UncompressedSize = LoadLE32(p + 20);
    record->m_NameLength = LoadLE16(p + 24);
    record->m_ExtraLength = LoadLE16(p + 26);
    record->m_CommentLength = LoadLE16(p + 28);
    record->m_DiskNumber = LoadLE16(p + 30);
    record->m_InternalAttributes = LoadLE16(p + 32);
    record->m_ExternalAttributes = LoadLE32(p + 34);
    record->m_LocalHeaderOffset = LoadLE32(p + 38);
}

namespace {

// Frees the directory buffer through the pointer's address and nulls the pointer, so the later
// delete[] of it does nothing.
void DeleteDirectory(void* directory) {
    unsigned char*& bytes = *static_cast<unsigned char**>(directory);
    delete[] bytes;
    bytes = nullptr;
}

} // namespace

// Discards any entries and opens the shared handle. It reads the end record, then the whole
// directory in one read, and builds the entries. On failure it frees them and drops the handle,
// and m_DirectoryRead stays 0, so the next use tries again.
bool CZipArchive::ReadCentralDirector() {
    for (uint32_t i = 0; i < m_Entries.GetCount(); ++i)
        FreeEntry(m_Entries[i]);
    m_Entries.RemoveAll();
    m_NameIndex.RemoveAll();
    m_DirectoryRead = 0;
    if (!OpenArchiveFile(kFileRead | kFileOpenedByArchive))
        return false;
    bool ok = false;
    unsigned char* directory = nullptr;
    const CFatalErrorRelease dropDirectory(DeleteDirectory, &directory);   // a refused record abandons the read
    uint32_t total = 0, directoryOffset = 0, directorySize = 0;
    if (ReadEndRecord(&total, &directoryOffset, &directorySize)) {
        if (directorySize)
            directory = new unsigned char[directorySize];
        // An empty directory needs no read, and AddDirectoryEntries then accepts it only when the
        // claimed total is 0.
        ok = (!directorySize || (m_pFile->SeekAbsolute(int(directoryOffset)) &&
                                 m_pFile->Read(directory, directorySize) == directorySize)) &&
             AddDirectoryEntries(directory, directorySize, directoryOffset, total);
    }
    delete[] directory;
    if (!ok) {
        for (uint32_t i = 0; i < m_Entries.GetCount(); ++i)
            FreeEntry(m_Entries[i]);
        m_Entries.RemoveAll();
        DropFile();
        return false;
    }
    m_DirectoryRead = 1;
    // Sorting also builds m_NameIndex, which every lookup needs.
    Sort();
    return true;
}

// The end record at the very end of the file: how many records the directory
// holds and where it lies; the directory runs up to the end record.
bool CZipArchive::ReadEndRecord(uint32_t* total, uint32_t* directoryOffset, uint32_t* directorySize) {
    // Files over 0x7FFFFFFF bytes are refused because positions are signed 32-bit.
    const uint32_t length = m_pFile->GetLength();
    if (length < kEndRecordSize || length > kLargestArchive)
        return false;
    unsigned char end[kEndRecordSize];
    if (!m_pFile->SeekAbsolute(int(length - kEndRecordSize)) || m_pFile->Read(end, kEndRecordSize) != kEndRecordSize)
        return false;
    const uint32_t signature = LoadLE32(end);
    if (signature != kZipEndSignature && signature != kZipEndSignatureQX)
        return false;
    *total = LoadLE16(end + 10);
    *directoryOffset = LoadLE32(end + 16);
    // A comment would put the record elsewhere; one claimed here means the bytes lie.
    if (LoadLE16(end + 20) != 0 || *directoryOffset == 0xFFFFFFFF || *directoryOffset > length - kEndRecordSize)
        return false;
    // The signature is kept so the rewritten end record uses the same one. The directory size is
    // what lies between its offset and the end record: a 1000-byte file with its directory at 800
    // gives 1000 - 22 - 800 = 178.
    m_EndSignature = signature;
    *directorySize = length - kEndRecordSize - *directoryOffset;
    return true;
}

// One entry per directory record; false when a record is damaged or the
// directory holds fewer records than the end record claims.
bool CZipArchive::AddDirectoryEntries(const unsigned char* directory, uint32_t directorySize,
                                      uint32_t directoryOffset, uint32_t total) {
    // Reserves no more entries than the bytes could hold at 46 each, so a huge claimed total
    // cannot force a huge allocation.
    m_Entries.GrowToSize(total < directorySize / kDirectoryRecordSize ? total : directorySize / kDirectoryRecordSize);
    uint32_t at = 0;
    // Stops at the claimed total, at the end of the bytes, or at the first bytes without the
    // directory signature; the count check after the loop decides whether that is enough.
    while (m_Entries.GetCount() < total && at + 4 <= directorySize && LoadLE32(directory + at) == kZipDirectorySignature) {
        if (at + kDirectoryRecordSize > directorySize)
            return false;
        CZipDirectoryRecord record;
        DecodeDirectoryRecord(directory + at + 4, &record);
        const uint32_t recordSize =
            kDirectoryRecordSize + record.m_NameLength + record.m_ExtraLength + record.m_CommentLength;
        // Nameless records are refused, since every entry is found by name.
        if (at + recordSize > directorySize || record.m_NameLength == 0)
            return false;
        // Any method other than stored is reported through FatalError, naming the archive.
        if (record.m_Method != 0) {
            CJString text;
            text.Format("%s has been created using an unsupported type of compression.  All zip archives must be "
                        "created with compression set to none or a type of compression supported by the game "
                        "engine.", GetPath());
            FatalError("Compressed Zip File Found", text);
        }
        // Stored bytes are as long as the content, and lie before the directory.
        if (record.m_CompressedSize != record.m_UncompressedSize ||
            uint64_t(record.m_LocalHeaderOffset) + kLocalHeaderSize + record.m_UncompressedSize > directoryOffset)
            return false;
        // The entry's name is the mount prefix followed by the member name, so lookups use full
        // paths. Prefix "Art/" and member "Red.png" give "Art/Red.png".
        CFileEntry* entry = new CFileEntry;
        entry->m_pName = new char[m_PrefixLength + record.m_NameLength + 1];
        memcpy(entry->m_pName, m_pPrefix, m_PrefixLength);
        memcpy(entry->m_pName + m_PrefixLength, directory + at + kDirectoryRecordSize, record.m_NameLength);
        entry->m_pName[m_PrefixLength + record.m_NameLength] = 0;
        entry->m_Record = record;
        // A data start of 0 means unresolved; it is read from the local header on first open.
        entry->m_DataStart = 0;
        entry->m_Open = 0;
        entry->m_Enumerated = 0;
        m_Entries.Add(entry);
        at += recordSize;
    }
    // An end record that claims more records than the directory holds (an
    // appended archive whose offsets were never adjusted, say) is damaged.
    return m_Entries.GetCount() == total;
}

// Builds two orders: entries by file offset, and an index of their positions by name. The index
// must be rebuilt whenever entries move.
void CZipArchive::Sort() {
    const uint32_t n = m_Entries.GetCount();
    if (n > 1)
        SortArrayItems(m_Entries.GetItems(), n, sizeof(CFileEntry*), CompareEntryOffsets);
    m_NameIndex.SetNumItems(0);
    m_NameIndex.GrowToSize(n);
    for (uint32_t i = 0; i < n; ++i)
        m_NameIndex.Add(i);
    if (n > 1)
        SortArrayItems(m_NameIndex.GetItems(), n, sizeof(uint32_t), CompareEntryNamesIndirect, m_Entries.GetItems());
}

// Reads the directory on first need; a failed read is reported through FatalError, naming the
// archive.
bool CZipArchive::EnsureDirectoryRead() {
    if (m_DirectoryRead || ReadCentralDirector())
        return true;
    CJString text;
    text.Format("There is something wrong with %s.  It may be an empty or damaged archive.", GetPath());
    FatalError("FATAL ERROR IN ZIP", text);
}

// Where the member's bytes begin, from its own local header: other zip tools
// write a different extra field there than in the directory.
bool CZipArchive::ResolveDataStart(CFileEntry* entry, CFile* file) {
    // 0 is safe as the unresolved mark, because a real data start lies at least 30 bytes past its
    // header's offset.
    if (entry->m_DataStart)
        return true;
    unsigned char header[kLocalHeaderSize];
    const uint32_t offset = entry->m_Record.m_LocalHeaderOffset;
    // The local header must carry its signature and the same method as the directory record.
    if (!file || !file->GetFileBuf() ||
        ReadArchiveBytes(file, header, kLocalHeaderSize, offset) != kLocalHeaderSize ||
        LoadLE32(header) != kZipLocalSignature || LoadLE16(header + 8) != entry->m_Record.m_Method)
        return false;
    // The start is the header offset + 30 + the local name length (bytes 26-27) + the local extra
    // length (28-29). A header at 100 with a 9-byte name and no extra field gives 139.
    const uint64_t start = uint64_t(offset) + kLocalHeaderSize + LoadLE16(header + 26) + LoadLE16(header + 28);
    // The member's bytes must fit inside the file.
    if (start + entry->m_Record.m_UncompressedSize > file->GetLength())
        return false;
    entry->m_DataStart = uint32_t(start);
    return true;
}

// Lower-bound halving over the name index. insertAt gets the first position whose name is not
// below name, and EnumerateOneExtension starts its prefix range there. With names "a" and "c", "b"
// gives insertAt 1 and null.
CFileEntry* CZipArchive::GetCorrectFileEntry(const char* name, uint32_t* insertAt) const {
    uint32_t lo = 0, hi = m_NameIndex.GetCount();
    while (lo < hi) {
        const uint32_t mid = (lo + hi) / 2;
        if (strcasecmp(m_Entries[m_NameIndex[mid]]->m_pName, name) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (insertAt)
        *insertAt = lo;
    if (lo < m_NameIndex.GetCount() && !strcasecmp(m_Entries[m_NameIndex[lo]]->m_pName, name))
        return m_Entries[m_NameIndex[lo]];
    return nullptr;
}

// The name's folder part must be at least as long as the prefix and begin with it. With prefix
// "Art/", "Art/Red.png" passes with a folder part of 4, and "Artwork.png" fails with 0.
bool CZipArchive::AvailablePathInfoMatches(const char* name) const {
    return FolderPartLength(name) >= m_PrefixLength && BeginsWithNoCase(name, GetPrefix(), m_PrefixLength);
}

// Finds the member by full name. With kFileCreate it empties the member and moves it to the end of
// the working copy before opening it for writing; any failure there abandons the rewrite.
CFileBuf* CZipArchive::OpenAFileWithinArchive(const char* name, unsigned int flags) {
    if (!name || !*name || !EnsureDirectoryRead() || !AvailablePathInfoMatches(name) || !m_Entries.GetCount())
        return nullptr;
    CFileEntry* entry = GetCorrectFileEntry(name);
    // With kFileEnumeratedOnly, only members that the last enumeration's callback accepted can be
    // opened.
    if (!entry || ((flags & kFileEnumeratedOnly) && !entry->m_Enumerated))
        return nullptr;
    if (flags & kFileCreate) {
        if (!(flags & kFileWrite) || !EnableWrites())
            return nullptr;
        // With the member moved last, it can grow without touching any other member's bytes.
        if (!MoveFileEntryToEndOfArchive(entry)) {
            AbandonChanges();
            return nullptr;
        }
        CZipDirectoryRecord& record = entry->m_Record;
        record.m_CompressedSize = record.m_UncompressedSize = 0;
        record.m_ExtraLength = 0;
        record.m_CRC32 = 0;
        record.m_Method = 0;
        record.m_Flags &= uint16_t(~kFlagDataDescriptor);
        record.m_NameLength = uint16_t(strlen(MemberName(entry)));
        // The new local header has no extra field, so the data follows the header and name. A
        // header at 5000 with a 9-byte name gives data at 5039.
        entry->m_DataStart = record.m_LocalHeaderOffset + kLocalHeaderSize + record.m_NameLength;
        // m_Changed makes the commit write the directory anew.
        m_Changed = 1;
        if (!WriteLocalFileHeader(entry)) {
            AbandonChanges();
            return nullptr;
        }
    }
    CZipFileBuf* buffer = new CZipFileBuf;
    if (buffer->PrivateOpen(this, entry, flags))
        return buffer;
    delete buffer;
    return nullptr;
}

bool CZipArchive::IsFileInArchive(const char* name, unsigned int) {
    return EnsureDirectoryRead() && AvailablePathInfoMatches(name) && GetCorrectFileEntry(name);
}

bool CZipArchive::IsWritable(const char* name, bool* writable) {
    if (!EnsureDirectoryRead() || !AvailablePathInfoMatches(name) || !GetCorrectFileEntry(name))
        return false;
    char path[kMaxPathLength];
    // Writability is that of the archive file on disk, which all its members share.
    CFile::MakeDiskPathName(path, GetPath(), m_FileFlags);
    *writable = m_Writable && FileIsWritable(path);
    return true;
}

// Compares the archive file's time on disk; the member name is not used.
bool CZipArchive::IsNewer(const char*, const char* otherPath) {
    char path[kMaxPathLength];
    CFile::MakeDiskPathName(path, GetPath(), m_FileFlags);
    return FileIsNewer(path, otherPath) != 0;
}

// A member's time comes from its DOS date and time. A name under the prefix but absent from the
// archive gets the archive file's time.
uint64_t CZipArchive::GetModifiedFileTime(const char* name, unsigned int) {
    if (!EnsureDirectoryRead() || !AvailablePathInfoMatches(name))
        return 0;
    if (const CFileEntry* entry = GetCorrectFileEntry(name))
        return GetFileTimeFromDosDateTime(entry->m_Record.m_Date, entry->m_Record.m_Time);
    char path[kMaxPathLength];
    CFile::MakeDiskPathName(path, GetPath(), m_FileFlags);
    return GetFileTime(path, kFileTimeModified);
}

// The count keeps EnableWrites refused while shared readers are open.
bool CZipArchive::IncrementOpenFileCount() {
    if (!OpenArchiveFile(kFileRead | kFileOpenedByArchive))
        return false;
    ++m_OpenCount;
    return true;
}

// Any pending change commits at once. Once no shared reader remains, a rewrite still open is
// committed too.
bool CZipArchive::DecrementOpenFileCount() {
    if (m_OpenCount > 0)
        --m_OpenCount;
    bool ok = true;
    if (m_Changed)
        ok = CommitChangesAndDisableWrites();
    // The reading handle stays open for the next member; a rewrite ends with its last member.
    if (!m_OpenCount && m_OpenForWriting)
        ok = CommitChangesAndDisableWrites() && ok;
    return ok;
}

// ---------------------------------------------------------------- rewriting a member

// A rewrite works on a copy of the archive beside it, renamed over the archive
// when the rewrite commits: an interrupted or failed rewrite leaves the old
// archive whole and mountable.
bool CZipArchive::EnableWrites() {
    // Refused while any reader is open, because the shared handle is about to be replaced.
    if (!m_Writable || m_OpenCount || m_PrivateOpenCount)
        return false;
    // Already rewriting, so the working copy is kept.
    if (m_OpenForWriting && m_pFile)
        return true;
    // The shared read handle is closed before the copy is made, and the window is emptied with it.
    DropFile();
    CFile source;
    if (!source.Open(CFileBuf::ProtectedOpen(GetPath(), m_FileFlags | kFileRead | kFileOpenedByArchive), kFileRead))
        return false;
    CFileBuf* copy =
        CFileBuf::ProtectedOpen(GetPath(), m_FileFlags | kFileRead | kFileWrite | kFileCreate | kFileOpenedByArchive);
    if (!copy)
        return false;
    m_pFile = new CFile;
    m_pFile->Open(copy, kFileRead | kFileWrite | kFileCreate);
    // Copies the whole archive into the working file. On failure the copy is discarded and no
    // handle remains.
    if (!source.CopyTo(m_pFile, nullptr)) {
        m_pFile->Discard();
        DropFile();
        return false;
    }
    m_OpenForWriting = 1;
    // A new rewrite starts with no failed commit on record.
    m_LastCommitSucceeded = 1;
    return true;
}

// Drops the copy being rewritten. The entries were changed for it, so the
// directory is read again from the old archive on next use.
void CZipArchive::AbandonChanges() {
    if (!m_OpenForWriting)
        return;
    if (m_pFile)
        m_pFile->Discard();
    DropFile();
    m_OpenForWriting = 0;
    m_Changed = 0;
    // Writers that close later see the failure through GetLastCommitSucceeded.
    m_LastCommitSucceeded = 0;
    m_DirectoryRead = 0;
}

// Entries are in offset order, so the last one's data end is where the members end. A last member
// with data at 139 and 50 bytes gives 189. It answers 0 when there are no entries or the last
// header will not resolve, and callers treat 0 as failure.
uint32_t CZipArchive::GetEndOfMembers() {
    const uint32_t n = m_Entries.GetCount();
    if (!n)
        return 0;
    CFileEntry* last = m_Entries[n - 1];
    if (!ResolveDataStart(last, m_pFile))
        return 0;
    return last->m_DataStart + last->m_Record.m_CompressedSize;
}

// Slides every later member down over the entry's bytes and puts the entry's header at the freed
// end. With the entry at 100, the next header at 200 and the members ending at 1000, bytes
// 200..1000 move to 100. Later offsets then drop by 100, and the entry goes to 900.
bool CZipArchive::MoveFileEntryToEndOfArchive(CFileEntry* entry) {
    const uint32_t n = m_Entries.GetCount();
    const uint32_t at = m_Entries.Find(entry);
    if (at == kArrayAbsent)
        return false;
    if (at == n - 1)
        return true;
    const uint32_t end = GetEndOfMembers();
    const uint32_t from = m_Entries[at + 1]->m_Record.m_LocalHeaderOffset;
    const uint32_t gap = from - entry->m_Record.m_LocalHeaderOffset;
    // A gap of 0, or an end before the next header, means the offsets do not fit together.
    if (!end || !gap || end < from)
        return false;
    if (!m_pFile->MoveBytesWithinFile(entry->m_Record.m_LocalHeaderOffset, from, end - from))
        return false;
    for (uint32_t i = at + 1; i < n; ++i) {
        CFileEntry* later = m_Entries[i];
        later->m_Record.m_LocalHeaderOffset -= gap;
        // Data starts still at 0 stay unresolved and are read later from the moved headers.
        if (later->m_DataStart)
            later->m_DataStart -= gap;
    }
    entry->m_Record.m_LocalHeaderOffset = end - gap;
    entry->m_DataStart = 0;
    // The offset order changed, so both orders are rebuilt.
    Sort();
    return true;
}

// Writes the recorded extra length but no extra bytes; the create path sets that length to 0, so
// the data follows the name. The name written has the mount prefix stripped.
bool CZipArchive::WriteLocalFileHeader(const CFileEntry* entry) {
    if (!m_pFile)
        return false;
    const CZipDirectoryRecord& r = entry->m_Record;
    unsigned char header[kLocalHeaderSize];
    unsigned char* p = header;
    Put32(p, kZipLocalSignature);
    Put16(p, r.m_VersionNeeded);
    Put16(p, r.m_Flags);
    Put16(p, r.m_Method);
    Put16(p, r.m_Time);
    Put16(p, r.m_Date);
    Put32(p, r.m_CRC32);
    Put32(p, r.m_CompressedSize);
    Put32(p, r.m_UncompressedSize);
    Put16(p, r.m_NameLength);
    Put16(p, r.m_ExtraLength);
    const char* name = MemberName(entry);
    return m_pFile->SeekAbsolute(int(r.m_LocalHeaderOffset)) && m_pFile->Write(header, kLocalHeaderSize) == kLocalHeaderSize &&
           m_pFile->Write(name, r.m_NameLength) == r.m_NameLength;
}

// Extra and comment lengths are written as 0 and none of those bytes follow, so each record is 46
// bytes plus the name.
bool CZipArchive::WriteACentrialDirectoryEntry(const CFileEntry* entry) {
    const CZipDirectoryRecord& r = entry->m_Record;
    unsigned char record[kDirectoryRecordSize];
    unsigned char* p = record;
    Put32(p, kZipDirectorySignature);
    Put16(p, r.m_VersionMadeBy);
    Put16(p, r.m_VersionNeeded);
    Put16(p, r.m_Flags);
    Put16(p, r.m_Method);
    Put16(p, r.m_Time);
    Put16(p, r.m_Date);
    Put32(p, r.m_CRC32);
    Put32(p, r.m_CompressedSize);
    Put32(p, r.m_UncompressedSize);
    Put16(p, r.m_NameLength);
    Put16(p, 0);
    Put16(p, 0);
    Put16(p, r.m_DiskNumber);
    Put16(p, r.m_InternalAttributes);
    Put32(p, r.m_ExternalAttributes);
    Put32(p, r.m_LocalHeaderOffset);
    return m_pFile->Write(record, kDirectoryRecordSize) == kDirectoryRecordSize &&
           m_pFile->Write(MemberName(entry), r.m_NameLength) == r.m_NameLength;
}

// Both disk numbers are 0. Both 16-bit count fields hold the entry count, followed by the
// directory's size and its offset, with no comment.
bool CZipArchive::WriteCentrialDirectoryEnd(uint32_t start, uint32_t end) {
    unsigned char record[kEndRecordSize];
    unsigned char* p = record;
    Put32(p, m_EndSignature);
    Put16(p, 0);
    Put16(p, 0);
    Put16(p, uint16_t(m_Entries.GetCount()));
    Put16(p, uint16_t(m_Entries.GetCount()));
    Put32(p, end - start);
    Put32(p, start);
    Put16(p, 0);
    return m_pFile->Write(record, kEndRecordSize) == kEndRecordSize;
}

// The directory goes right after the last member's bytes and the end record after it. The file is
// then cut after the end record, so none of the old trailing bytes remain.
bool CZipArchive::WriteCentrialDirectory() {
    const uint32_t start = GetEndOfMembers();
    if (!start || !m_pFile->SeekAbsolute(int(start)))
        return false;
    for (uint32_t i = 0; i < m_Entries.GetCount(); ++i)
        if (!WriteACentrialDirectoryEntry(m_Entries[i]))
            return false;
    const uint32_t end = uint32_t(m_pFile->GetPosition());
    if (!WriteCentrialDirectoryEnd(start, end))
        return false;
    m_pFile->SetLength(end + kEndRecordSize);
    return true;
}

// Writes the directory if anything changed, then closes the working copy, which ends the rewrite.
// Whether the close succeeded is recorded for the writers' Close. A failed close leaves the
// directory to be read again.
bool CZipArchive::CommitChangesAndDisableWrites() {
    if (!m_OpenForWriting)
        return true;
    // A missing handle or a failed directory write abandons the rewrite.
    if (!m_pFile || (m_Changed && !WriteCentrialDirectory())) {
        AbandonChanges();
        return false;
    }
    m_Changed = 0;
    const bool ok = m_pFile->Close();
    DropFile();
    m_OpenForWriting = 0;
    m_LastCommitSucceeded = ok ? 1 : 0;
    if (!ok)
        m_DirectoryRead = 0;
    return ok;
}

// ---------------------------------------------------------------- enumeration

void CZipArchive::EnumerateFiles(CEnumerateFilesCallback* callback, CFileEnumInputs* inputs) {
    if (!EnsureDirectoryRead())
        return;
    const char* look = inputs->GetpLookInPath() ? inputs->GetpLookInPath() : "";
    const uint32_t lookLength = uint32_t(strlen(look));
    // Members are listed only when the look-in path and the prefix agree over the shorter of the
    // two. With prefix "Art/", look-in "" and "Art/Balls/" pass and "Sound/" fails.
    const uint32_t shorter = lookLength < m_PrefixLength ? lookLength : m_PrefixLength;
    if (!BeginsWithNoCase(look, GetPrefix(), shorter))
        return;
    // One pass per extension; an empty extension matches every file.
    for (uint32_t i = 0; i < inputs->GetNumExtensions(); ++i)
        EnumerateOneExtension(callback, inputs, inputs->GetpExtension(i));
}

// Walks the name index from the first name not below the look-in path, and stops at the first name
// that no longer begins with it, so only that range is visited.
void CZipArchive::EnumerateOneExtension(CEnumerateFilesCallback* callback, CFileEnumInputs* inputs,
                                        const char* extension) {
    const char* look = inputs->GetpLookInPath() ? inputs->GetpLookInPath() : "";
    const uint32_t lookLength = uint32_t(strlen(look));
    const CRecurseFoldersFlags recurse = inputs->GetRecurseFoldersFlag();
    const bool bare = inputs->GetPathAndNameFlag() == kReportNameOnly;
    const char* folderPrefix = inputs->GetpFolderPrefix() ? inputs->GetpFolderPrefix() : "";
    const uint32_t folderPrefixLength = uint32_t(strlen(folderPrefix));
    uint32_t k = 0;
    GetCorrectFileEntry(look, &k);
    char previous[kMaxPathLength] = "";
    // Members stored together share their times; the local-time conversion is slow.
    uint32_t lastDosTime = 0xFFFFFFFF;
    uint64_t lastTime = 0;
    for (; k < m_NameIndex.GetCount(); ++k) {
        CFileEntry* entry = m_Entries[m_NameIndex[k]];
        const char* name = entry->m_pName;
        if (!BeginsWithNoCase(name, look, lookLength))
            break;
        const char* rest = name + lookLength;
        if (inputs->GetFilesOrFolders() == kEnumerateFiles) {
            const uint32_t nameLength = uint32_t(strlen(name));
            if (!nameLength || IsSeparator(name[nameLength - 1]))
                continue;       // a folder record, not a file
            if (*extension && !FileNameHasExtension(name, extension))
                continue;
            // Only the dash rule limits members: an archive's files are found at
            // every depth in the other modes, its subfolders being part of it.
            bool skip = false;
            // With the dash rule, a member is skipped when any folder segment after the look-in
            // path starts with '-'. With look-in "Art/", "Art/-old/Red.png" is skipped and
            // "Art/Balls/Red.png" is not.
            for (const char* segment = rest; !skip && recurse == kRecurseSkipDashFolders;) {
                const char* slash = strchr(segment, '/');
                if (!slash)
                    break;
                if (*segment == '-')
                    skip = true;
                segment = slash + 1;
            }
            if (skip)
                continue;
            // The date sits in the high half and the time in the low, so equal values mean equal
            // times.
            const uint32_t dosTime = (uint32_t(entry->m_Record.m_Date) << 16) | entry->m_Record.m_Time;
            if (dosTime != lastDosTime) {
                lastDosTime = dosTime;
                lastTime = GetFileTimeFromDosDateTime(entry->m_Record.m_Date, entry->m_Record.m_Time);
            }
            // The callback's answer is kept on the entry and checked by opens with
            // kFileEnumeratedOnly.
            entry->m_Enumerated = callback->ProcessFile(bare ? GetFileNameFromPathName(name) : name,
                                                        entry->m_Record.m_UncompressedSize, lastTime);
            continue;
        }
        // Folder mode reports each folder path below the look-in path whose segment begins with
        // the folder prefix. With look-in "Art/", member "Art/Balls/Red.png" reports "Art/Balls".
        // A path equal to the one just reported is not reported again.
        for (const char* segment = rest;;) {
            const char* slash = strchr(segment, '/');
            if (!slash)
                break;
            const uint32_t segmentLength = uint32_t(slash - segment);
            if (segmentLength && !strncasecmp(segment, folderPrefix, folderPrefixLength) &&
                segmentLength >= folderPrefixLength) {
                char path[kMaxPathLength];
                const uint32_t pathLength = uint32_t(slash - name);
                // Paths too long for the buffer are not reported.
                if (pathLength < sizeof(path)) {
                    memcpy(path, name, pathLength);
                    path[pathLength] = 0;
                    if (strcasecmp(path, previous)) {
                        strcpy(previous, path);
                        // With names only, the report starts at the segment, so "Art/Balls" is
                        // reported as "Balls".
                        callback->ProcessFile(bare ? path + (segment - name) : path, 0, 0);
                    }
                }
            }
            // No-subfolder mode stops after the first folder level. Dash mode stops at a dash
            // folder, which is still reported when it matches the prefix.
            if (recurse == kRecurseNoSubfolders || (recurse == kRecurseSkipDashFolders && *segment == '-'))
                break;
            segment = slash + 1;
        }
    }
}

// ---------------------------------------------------------------- folder nodes

CDirectoryNode::CDirectoryNode(CDirectoryNode* parent, const char* name)
    : m_pParent(parent), m_Name(name), m_pArchive(nullptr) {}

// Each node owns its children and its archive; the children are deleted last first.
CDirectoryNode::~CDirectoryNode() {
    for (uint32_t i = m_Children.GetCount(); i-- > 0;)
        delete m_Children[i];
    m_Children.RemoveAll();
    delete m_pArchive;
}

// Compares a length-limited segment, ignoring case, and only a child of exactly that length
// matches.
CDirectoryNode* CDirectoryNode::FindChild(const char* name, uint32_t length) const {
    for (uint32_t i = 0; i < m_Children.GetCount(); ++i) {
        const CJString& child = m_Children[i]->m_Name;
        if (child.GetLen() == length && !strncasecmp(child.GetCharPtr(), name, length))
            return m_Children[i];
    }
    return nullptr;
}

// The name is length-limited, so one segment of a longer path can be stored directly.
CDirectoryNode* CDirectoryNode::AddChild(const char* name, uint32_t length) {
    CDirectoryNode* child = new CDirectoryNode(this, "");
    child->m_Name.Set(name, length);
    m_Children.Add(child);
    return child;
}

// A node that is not among the children is left alone; otherwise it and its subtree are deleted.
void CDirectoryNode::DeleteChild(CDirectoryNode* child) {
    const uint32_t i = m_Children.Find(child);
    if (i == kArrayAbsent)
        return;
    m_Children.RemoveByIndex(i);
    delete child;
}

// The root's path is empty. Root, then "Art", then "Balls" gives "Art/Balls".
CJString CDirectoryNode::GetFullPath() const {
    if (!m_pParent)
        return CJString();
    CJString path = m_pParent->GetFullPath();
    if (!path.IsEmpty())
        path += "/";
    path += m_Name;
    return path;
}

// Walks the name's folder segments down from this node, keeping the deepest archive met, and stops
// at the first segment with no node. With archives at the root and at "Art", "Art/Balls/Red.png"
// gives the "Art" archive and "Sound/x.wav" the root's. Empty segments are skipped.
CZipArchive* CDirectoryNode::GetCoveringArchive(const char* name) {
    CDirectoryNode* node = this;
    CZipArchive* covering = m_pArchive;
    const uint32_t folderLength = FolderPartLength(name);
    for (uint32_t at = 0; at < folderLength;) {
        uint32_t end = at;
        while (end < folderLength && !IsSeparator(name[end]))
            ++end;
        if (end > at) {
            node = node->FindChild(name + at, end - at);
            if (!node)
                break;
            if (node->m_pArchive)
                covering = node->m_pArchive;
        }
        at = end + 1;
    }
    return covering;
}

// Visits folders on the way to the look-in path or below it, and in folder mode reports folders
// below it. Then it lists this node's own archive. With look-in "Art/Balls/", child "Art" compares
// as "Art/" over 4 characters and is visited.
void CDirectoryNode::EnumerateAllFilesInAllArchives(CEnumerateFilesCallback* callback, CFileEnumInputs* inputs) {
    const char* look = inputs->GetpLookInPath() ? inputs->GetpLookInPath() : "";
    const uint32_t lookLength = uint32_t(strlen(look));
    const char* folderPrefix = inputs->GetpFolderPrefix() ? inputs->GetpFolderPrefix() : "";
    const CRecurseFoldersFlags recurse = inputs->GetRecurseFoldersFlag();
    for (uint32_t i = 0; i < m_Children.GetCount(); ++i) {
        CDirectoryNode* child = m_Children[i];
        const char* childName = child->m_Name.GetCharPtr();
        CJString path = child->GetFullPath();
        // Only folders on the way to the look-in path or below it.
        CJString folder = path;
        folder += "/";
        const uint32_t shorter = folder.GetLen() < lookLength ? folder.GetLen() : lookLength;
        if (!BeginsWithNoCase(folder.GetCharPtr(), look, shorter))
            continue;
        if (inputs->GetFilesOrFolders() == kEnumerateFolders && folder.GetLen() > lookLength &&
            !strncasecmp(childName, folderPrefix, strlen(folderPrefix)))
            callback->ProcessFile(inputs->GetPathAndNameFlag() == kReportNameOnly ? childName : path.GetCharPtr(), 0, 0);
        // Descent follows the recurse flag; no-subfolder mode does not descend.
        if (recurse == kRecurseAllFolders || (recurse == kRecurseSkipDashFolders && childName[0] != '-'))
            child->EnumerateAllFilesInAllArchives(callback, inputs);
    }
    if (m_pArchive)
        m_pArchive->EnumerateFiles(callback, inputs);
}

// ---------------------------------------------------------------- the tree

CZipArchiveTree* CZipArchiveTree::GetpZipArchiveTree() {
    // One tree for the whole process, made on first use.
    static CZipArchiveTree s_Tree;
    return &s_Tree;
}

// Unregisters the tree from CFile if it is the archive lookup now in use, before the archives are
// freed.
CZipArchiveTree::~CZipArchiveTree() {
    if (CFile::GetArchiveLookup() == this)
        CFile::SetArchiveLookup(nullptr);
    CloseAndReset();
}

// Mounts an archive at the node the prefix names, under a new root or under the newest one; a node
// that already holds an archive refuses a second. On failure, a new root is deleted, or the
// folders made by this call are removed, starting at the first one made.
int CZipArchiveTree::AddArchiveToTree(const char* archive, CIsNewTree newTree, CZipArchive::CWriteOption writable,
                                      const char* prefix, bool readLater, unsigned int fileFlags) {
    const bool isNew = newTree == kNewTree || !m_Roots.GetCount();
    CDirectoryNode* root = isNew ? new CDirectoryNode(nullptr, "") : m_Roots[m_Roots.GetCount() - 1];
    CDirectoryNode* node = root;
    CDirectoryNode* firstMade = nullptr;
    // A null prefix or "/" mounts at the root.
    const char* walk = prefix && strcmp(prefix, "/") ? prefix : "";
    while (*walk) {
        const char* slash = walk;
        while (*slash && !IsSeparator(*slash))
            ++slash;
        const uint32_t length = uint32_t(slash - walk);
        if (length) {
            CDirectoryNode* child = node->FindChild(walk, length);
            if (!child) {
                child = node->AddChild(walk, length);
                if (!firstMade)
                    firstMade = child;
            }
            node = child;
        }
        // Repeated separators give empty segments, which are skipped.
        walk = *slash ? slash + 1 : slash;
    }
    CZipArchive* zip = nullptr;
    if (!node->GetArchive()) {
        zip = new CZipArchive;
        if (!zip->OpenArchive(archive, writable, prefix, readLater, fileFlags)) {
            delete zip;
            zip = nullptr;
        }
    }
    if (!zip) {
        if (isNew) {
            delete root;
        } else if (firstMade) {
            // Folders made for nothing would show up in folder enumerations.
            firstMade->GetParent()->DeleteChild(firstMade);
        }
        return 0;
    }
    node->SetArchive(zip);
    if (isNew)
        m_Roots.Add(root);
    // The tree becomes CFile's archive lookup once any archive mounts.
    CFile::SetArchiveLookup(this);
    return 1;
}

// Deleting a root deletes its nodes and their archives.
void CZipArchiveTree::CloseAndReset() {
    for (uint32_t i = m_Roots.GetCount(); i-- > 0;)
        delete m_Roots[i];
    m_Roots.RemoveAll();
}

// Each root, newest first, enumerates from the deepest archive node along the look-in path's
// folders. If no node there has an archive but every folder exists, it enumerates from the node
// the path names; otherwise the root adds nothing.
void CZipArchiveTree::EnumerateFiles(CEnumerateFilesCallback* callback, CFileEnumInputs* inputs) const {
    const char* look = inputs->GetpLookInPath() ? inputs->GetpLookInPath() : "";
    const uint32_t folderLength = FolderPartLength(look);
    for (uint32_t r = m_Roots.GetCount(); r-- > 0;) {
        CDirectoryNode* node = m_Roots[r];
        CDirectoryNode* deepest = node->GetArchive() ? node : nullptr;
        bool named = true;
        for (uint32_t at = 0; at < folderLength;) {
            uint32_t end = at;
            while (end < folderLength && !IsSeparator(look[end]))
                ++end;
            if (end > at) {
                node = node->FindChild(look + at, end - at);
                if (!node) {
                    named = false;
                    break;
                }
                if (node->GetArchive())
                    deepest = node;
            }
            at = end + 1;
        }
        if (deepest)
            deepest->EnumerateAllFilesInAllArchives(callback, inputs);
        else if (named)
            node->EnumerateAllFilesInAllArchives(callback, inputs);
    }
}

// Newest root first. A root whose covering archive cannot open the name falls through to older
// roots.
CFileBuf* CZipArchiveTree::OpenAFileWithinArchive(const char* name, unsigned int flags) {
    for (uint32_t r = m_Roots.GetCount(); r-- > 0;)
        if (CZipArchive* archive = m_Roots[r]->GetCoveringArchive(name))
            if (CFileBuf* buffer = archive->OpenAFileWithinArchive(name, flags))
                return buffer;
    return nullptr;
}

bool CZipArchiveTree::IsFileInArchive(const char* name, unsigned int flags) {
    // The first root with a covering archive decides, even when that archive lacks the name.
    for (uint32_t r = m_Roots.GetCount(); r-- > 0;)
        if (CZipArchive* archive = m_Roots[r]->GetCoveringArchive(name))
            return archive->IsFileInArchive(name, flags);
    return false;
}

bool CZipArchiveTree::IsWritable(const char* name, bool* writable) {
    for (uint32_t r = m_Roots.GetCount(); r-- > 0;)
        if (CZipArchive* archive = m_Roots[r]->GetCoveringArchive(name))
            return archive->IsWritable(name, writable);
    return false;
}

uint64_t CZipArchiveTree::GetModifiedFileTime(const char* name, unsigned int flags) {
    for (uint32_t r = m_Roots.GetCount(); r-- > 0;)
        if (CZipArchive* archive = m_Roots[r]->GetCoveringArchive(name))
            return archive->GetModifiedFileTime(name, flags);
    return 0;
}

// Only an archive mounted under a non-empty prefix answers; archives mounted at the root are
// passed over.
bool CZipArchiveTree::IsNewer(const char* name, const char* otherPath) {
    for (uint32_t r = m_Roots.GetCount(); r-- > 0;) {
        CZipArchive* archive = m_Roots[r]->GetCoveringArchive(name);
        if (archive && *archive->GetPrefix())
            return archive->IsNewer(name, otherPath);
    }
    return false;
}

// Only the newest root is asked. It gives the covering archive's path when that archive holds the
// name.
const char* CZipArchiveTree::GetNameOfZipArchiveContainingPath(const char* name) {
    if (!m_Roots.GetCount())
        return nullptr;
    CZipArchive* archive = m_Roots[m_Roots.GetCount() - 1]->GetCoveringArchive(name);
    return archive && archive->IsFileInArchive(name, 0) ? archive->GetPath() : nullptr;
}
