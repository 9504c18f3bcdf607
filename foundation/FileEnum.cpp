/*
 * Lists files or folders for the file layer. CFileEnumInputs holds the look-in path, the mode and
 * up to kMaxExtensions extensions. BuildFileList reads the named disk folder once per extension,
 * hands each match to a CEnumerateFilesCallback, then walks subfolders by calling itself with a
 * copy of the inputs. CFile::EnumerateFiles runs that walk over the writable data folder and then
 * the data folder, or over the given path alone for native paths, and then asks the zip archive
 * tree with the same inputs. ProcessFile drops names that IsFileNameInList already holds;
 * CEnumerateFilesToStaticArray keeps the rest in fixed-width slots, and CFileNameSet is a separate
 * case-insensitive hash set of copied names.
 */
#include "foundation/FileEnum.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <initializer_list>
#include <strings.h>
#include <sys/stat.h>

#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "foundation/Platform.h"
#include "foundation/ZipArchive.h"

// ---------------------------------------------------------------- inputs

void CFileEnumInputs::Init() {
    m_RecurseFlags = kRecurseSkipDashFolders;
    m_FilesOrFolders = kEnumerateFiles;
    m_PathAndName = kReportPathAndName;
    m_pLookInPath = nullptr;
    m_pFolderPrefix = "";
    for (uint32_t i = 0; i < kMaxExtensions; ++i)
        m_Extensions[i].Empty();
    // With no extension appended, BuildFileList lists nothing in the folder itself and only
    // recurses; each Set call below puts exactly one extension in.
    m_NumExtensions = 0;
}

void CFileEnumInputs::SetFileLookInAndExtension(const char* folder, const char* extension) {
    m_FilesOrFolders = kEnumerateFiles;
    m_pFolderPrefix = "";
    m_pLookInPath = folder;
    // Resets the list so the given extension is the only one; AppendAdditionalExtension can then
    // add more.
    m_NumExtensions = 0;
    AppendAdditionalExtension(extension);
}

void CFileEnumInputs::SetFolderLookIn(const char* folder, bool dashFoldersOnly) {
    m_FilesOrFolders = kEnumerateFolders;
    // With "-" as prefix, only folder names starting with a dash are reported.
    m_pFolderPrefix = dashFoldersOnly ? "-" : "";
    m_pLookInPath = folder;
    m_NumExtensions = 0;
    // One empty extension makes the listing loop run once, and an empty extension matches every
    // name.
    AppendAdditionalExtension("");
}

void CFileEnumInputs::AppendAdditionalExtension(const char* extension) {
    // Past kMaxExtensions, further extensions are dropped without notice.
    if (m_NumExtensions >= kMaxExtensions)
        return;
    if (!extension)
        extension = "";
    // ".txt" and "txt" are stored alike; only one leading dot is removed.
    if (*extension == '.')
        ++extension;
    m_Extensions[m_NumExtensions++] = extension;
}

// ---------------------------------------------------------------- callbacks

int CEnumerateFilesCallback::ProcessFile(const char* name, uint32_t size, uint64_t time) {
    // A name already listed, for example the same file found under both data folders or through
    // two extensions, is not passed on and gives 0; ProcessFileCallBack's return value is ignored.
    if (IsFileNameInList(name))
        return 0;
    CFileInfo info = {size, time};
    ProcessFileCallBack(name, &info);
    return 1;
}

CEnumerateFilesToStaticArray::CEnumerateFilesToStaticArray(char* names, uint32_t* sizes, uint32_t slotSize,
                                                           uint32_t maxCount)
    : m_pNames(names), m_pSizes(sizes), m_SlotSize(slotSize), m_MaxCount(maxCount), m_Count(0) {}

int CEnumerateFilesToStaticArray::ProcessFileCallBack(const char* name, CFileInfo* info) {
    // m_SlotSize counts the terminator: with slots of 32, a 31-character name fits and a
    // 32-character name goes to FatalError.
    if (strlen(name) + 1 > m_SlotSize) {
        CJString text;
        text.Format("\"%s\" is an illegal file name because it is more than %d characters long", name,
                    int(m_SlotSize) - 1);
        FatalError("Illegal file name", text);
    }
    // Once all m_MaxCount slots are taken, further names are dropped and -1 is returned.
    if (m_Count >= m_MaxCount)
        return -1;
    strcpy(m_pNames + size_t(m_Count) * m_SlotSize, name);
    if (m_pSizes)
        m_pSizes[m_Count] = info->m_Size;
    // Returns the slot index used; m_Count then equals the number of stored names.
    return int(m_Count++);
}

int CEnumerateFilesToStaticArray::IsFileNameInList(const char* name) {
    // Linear, case-insensitive scan, so "A.TXT" and "a.txt" count as one name; each new name costs
    // a pass over all stored ones.
    for (uint32_t i = 0; i < m_Count; ++i)
        if (!strcasecmp(m_pNames + size_t(i) * m_SlotSize, name))
            return 1;
    return 0;
}

// ---------------------------------------------------------------- name set

uint32_t CFileNameSet::Hash(const char* name) {
    // 32-bit FNV-1a over lowercased bytes, so names differing only in case hash alike, matching
    // the strcasecmp compare.
    uint32_t hash = 2166136261u;
    for (; *name; ++name)
        hash = (hash ^ uint32_t(tolower((unsigned char)*name))) * 16777619u;
    return hash;
}

bool CFileNameSet::Contains(const char* name) const {
    const uint32_t capacity = m_Slots.GetCount();
    if (!capacity)
        return false;
    // Capacity is a power of two, so the mask wraps the probe; Add keeps at most half the slots
    // filled, so the probe always meets an empty slot and the loop ends.
    for (uint32_t i = Hash(name) & (capacity - 1);; i = (i + 1) & (capacity - 1)) {
        if (!m_Slots[i])
            return false;
        if (!strcasecmp(m_Slots[i], name))
            return true;
    }
}

void CFileNameSet::Grow() {
    const uint32_t capacity = m_Slots.GetCount();
    CArrayPOD<char*> old;
    old.Set(&m_Slots);
    // 64 slots on the first growth, then doubling, which keeps the capacity a power of two.
    const uint32_t wider = capacity ? capacity * 2 : 64;
    m_Slots.RemoveAll();
    m_Slots.GrowToSize(wider);
    m_Slots.SetNumItems(wider);
    memset(m_Slots.GetItems(), 0, sizeof(char*) * wider);
    // The stored pointers are reinserted, not copied, so each name string stays owned by the set.
    for (uint32_t i = 0; i < old.GetCount(); ++i) {
        if (!old[i])
            continue;
        uint32_t at = Hash(old[i]) & (wider - 1);
        while (m_Slots[at])
            at = (at + 1) & (wider - 1);
        m_Slots[at] = old[i];
    }
}

void CFileNameSet::Add(const char* name) {
    // Keeps the count at most half the capacity: with 32 names in 64 slots, the 33rd Add gives 66
    // > 64 and the table grows to 128 first; on an empty set, 2 > 0 grows it to 64.
    if ((m_Count + 1) * 2 > m_Slots.GetCount())
        Grow();
    const uint32_t capacity = m_Slots.GetCount();
    uint32_t at = Hash(name) & (capacity - 1);
    // No duplicate check: adding a name already present stores a second copy, so callers test
    // Contains first.
    while (m_Slots[at])
        at = (at + 1) & (capacity - 1);
    const size_t length = strlen(name);
    m_Slots[at] = new char[length + 1];
    memcpy(m_Slots[at], name, length + 1);
    ++m_Count;
}

void CFileNameSet::Zero() {
    // Empty slots hold null, which delete[] ignores; after this the next Add grows back to 64
    // slots.
    for (uint32_t i = 0; i < m_Slots.GetCount(); ++i)
        delete[] m_Slots[i];
    m_Slots.RemoveAll();
    m_Count = 0;
}

// ---------------------------------------------------------------- disk walker

// An extension may itself hold dots ("Object.txt", "FONT.TXT"): the name must
// end with "." and the whole extension, which for a one-part extension is the
// text after the last dot.
bool FileNameHasExtension(const char* name, const char* extension) {
    // A null or empty extension matches any name.
    if (!extension || !*extension)
        return true;
    const size_t nameLength = strlen(name);
    const size_t extensionLength = strlen(extension);
    if (nameLength < extensionLength + 1)
        return false;
    const char* tail = name + nameLength - extensionLength;
    // "big.FONT.TXT" with "font.txt" matches: the tail "FONT.TXT" follows a dot and compares equal
    // ignoring case; "fonttxt" with "txt" fails because 't' precedes the tail.
    return tail[-1] == '.' && !strcasecmp(tail, extension) && !strchr(tail, '/');
}

namespace {

// The folder to list for a base path: the base itself, found ignoring case.
void ResolveFolder(char* out, const char* base) {
    // An empty base lists the current folder.
    if (!*base) {
        strcpy(out, ".");
        return;
    }
    snprintf(out, kMaxPathLength, "%s", base);
    RemoveTrailingSlash(out);
    // A base of just "/" loses its only character to RemoveTrailingSlash and is restored as the
    // root.
    if (!*out)
        strcpy(out, "/");
    findFileCase(out);
}

// What an entry of a folder being read is, following links as stat does. The
// entry is looked up in the open folder, not walked to from the root again.
bool StatEntry(DIR* dir, const dirent* entry, struct stat* info) {
    // Flag 0 follows symbolic links, so a link to a folder counts as a folder.
    return fstatat(dirfd(dir), entry->d_name, info, 0) == 0;
}

// A kind the folder's listing states for sure: no link, no file system that leaves it open.
bool ListedAs(const dirent* entry, unsigned char type) { return entry->d_type == type; }

bool FolderHoldsExtension(const char* folder, const char* extension) {
    DIR* dir = opendir(folder);
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        // A dot is required even for an empty extension, so a dotless file never qualifies its
        // folder.
        if (!FileNameHasExtension(entry->d_name, extension) || !strrchr(entry->d_name, '.'))
            continue;
        struct stat info;
        // Only a regular file counts, so a folder named "x.txt" does not.
        if (StatEntry(dir, entry, &info) && S_ISREG(info.st_mode)) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

} // namespace

void BuildFileList(CEnumerateFilesCallback* callback, CFileEnumInputs* inputs, unsigned int stripExtension,
                   const char* subExtension, unsigned int stripLength) {
    const char* look = inputs->GetpLookInPath() ? inputs->GetpLookInPath() : "";
    char base[kMaxPathLength];
    snprintf(base, sizeof(base), "%s", look);
    char* cut = base;
    for (char* p = base; *p; ++p)
        if (*p == '/' || *p == '\\')
            cut = p + 1;
    *cut = 0;
    const uint32_t baseLength = uint32_t(strlen(base));
    // Skips the first stripLength characters, clamped to the base length: base "/game/data/fonts/"
    // with stripLength 11 reports "fonts/name".
    const char* reportedBase = base + (stripLength < baseLength ? stripLength : baseLength);
    char folder[kMaxPathLength];
    ResolveFolder(folder, base);
    const bool folders = inputs->GetFilesOrFolders() == kEnumerateFolders;
    const char* folderPrefix = inputs->GetpFolderPrefix() ? inputs->GetpFolderPrefix() : "";
    const size_t folderPrefixLength = strlen(folderPrefix);
    const bool sizes = callback->GetWantsFileSizes();

    // The folder is read once per extension, so a name matching two extensions reaches ProcessFile
    // twice.
    for (uint32_t e = 0; e < inputs->GetNumExtensions(); ++e) {
        const char* extension = inputs->GetpExtension(e);
        DIR* dir = opendir(folder);
        // A folder that cannot be opened ends the call: nothing is listed and no subfolder is
        // walked.
        if (!dir)
            return;
        while (const dirent* entry = readdir(dir)) {
            const char* name = entry->d_name;
            if (!strcmp(name, ".") || !strcmp(name, ".."))
                continue;
            if (folders && strncmp(name, folderPrefix, folderPrefixLength))
                continue;
            if (*extension && (!strrchr(name, '.') || !FileNameHasExtension(name, extension)))
                continue;
            // A listed folder is skipped in file mode before any stat is paid for.
            if (!folders && ListedAs(entry, DT_DIR))
                continue;
            struct stat info;
            if (!folders && !sizes && ListedAs(entry, DT_REG))
                info.st_size = 0;           // a file, and no one reads its size
            else if (!StatEntry(dir, entry, &info) || S_ISDIR(info.st_mode) != folders)
                continue;
            // A folder is kept only when it directly holds a regular file with subExtension.
            if (folders && subExtension) {
                char path[kMaxPathLength];
                MakePathName(path, folder, name);
                if (!FolderHoldsExtension(path, subExtension))
                    continue;
            }
            char reported[kMaxPathLength];
            if (inputs->GetPathAndNameFlag() == kReportNameOnly)
                snprintf(reported, sizeof(reported), "%s", name);
            else
                snprintf(reported, sizeof(reported), "%s%s", reportedBase, name);
            // Cuts at the last dot unless a '/' follows it: "fonts/big.txt" becomes "fonts/big",
            // "a.d/readme" stays.
            if (stripExtension)
                if (char* dot = strrchr(reported, '.'))
                    if (!strchr(dot, '/'))
                        *dot = 0;
            // Sizes above 0xFFFFFFFF are clamped to it; the time passed is always 0.
            const uint32_t size = info.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : uint32_t(info.st_size);
            callback->ProcessFile(reported, size, 0);
        }
        closedir(dir);
    }

    const CRecurseFoldersFlags recurse = inputs->GetRecurseFoldersFlag();
    if (recurse == kRecurseNoSubfolders)
        return;
    // A file search for the single extension "zip" skips subfolders named "cache" in any case.
    const bool zipSearch = !folders && inputs->GetNumExtensions() == 1 && !strcasecmp(inputs->GetpExtension(0), "zip");
    DIR* dir = opendir(folder);
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        // A subfolder whose name holds a dot is never walked.
        if (strchr(name, '.'))
            continue;
        if (recurse == kRecurseSkipDashFolders && name[0] == '-')
            continue;
        if (zipSearch && !strcasecmp(name, "cache"))
            continue;
        struct stat info;
        // The listing type decides when it says regular file or folder; otherwise stat, following
        // links, must report a folder.
        if (ListedAs(entry, DT_REG) || (!ListedAs(entry, DT_DIR) && (!StatEntry(dir, entry, &info) || !S_ISDIR(info.st_mode))))
            continue;
        char subLook[kMaxPathLength];
        // Built from the unresolved base, so ResolveFolder fixes case again at each level; a path
        // that would be cut short is skipped.
        if (uint32_t(snprintf(subLook, sizeof(subLook), "%s%s/", base, name)) >= sizeof(subLook))
            continue;
        // The copy keeps mode, extensions and flags, and stripLength stays the same, so names
        // carry the subfolder, as in "fonts/big/x.txt".
        CFileEnumInputs sub(*inputs);
        sub.ChangeLookIn(subLook);
        BuildFileList(callback, &sub, stripExtension, subExtension, stripLength);
    }
    closedir(dir);
}

// ---------------------------------------------------------------- CFile's enumeration

uint32_t CFile::EnumerateFiles(CEnumerateFilesCallback* callback, CFileEnumInputs* inputs, unsigned int flags) {
    const char* look = inputs->GetpLookInPath() ? inputs->GetpLookInPath() : "";
    char path[kMaxPathLength];
    // The path is used as given with stripLength 0, so reported names start with the look path's
    // folder part.
    if (flags & kFileNativePath) {
        CFileEnumInputs disk(*inputs);
        snprintf(path, sizeof(path), "%s", look);
        disk.ChangeLookIn(path);
        BuildFileList(callback, &disk, 0, nullptr, 0);
    } else {
        // What the writable data folder holds first: it stands in for the
        // data folder's file of the same name.
        for (const char* folder : { static_cast<const char*>(pWritableDataDir), static_cast<const char*>(pDataDir) }) {
            const size_t dataLength = strlen(folder);
            // An empty writable data folder is skipped; the data folder is always listed.
            if (!dataLength && folder == pWritableDataDir)
                continue;
            // A separator is added only when the folder lacks a trailing slash, and stripLength
            // counts it: "/game/data" with "fonts/" gives "/game/data/fonts/" and strips 11.
            const bool slashed = dataLength && (folder[dataLength - 1] == '/' || folder[dataLength - 1] == '\\');
            snprintf(path, sizeof(path), slashed ? "%s%s" : "%s/%s", folder, look);
            CFileEnumInputs disk(*inputs);
            disk.ChangeLookIn(path);
            BuildFileList(callback, &disk, 0, nullptr, uint32_t(dataLength + (slashed ? 0 : 1)));
        }
    }
    if (UsingZipFile && !(flags & kFileNativePath))
        CZipArchiveTree::GetpZipArchiveTree()->EnumerateFiles(callback, inputs);
    // The result is the callback's own count, not the number of names offered to it.
    return callback->GetCount();
}

uint32_t CFile::EnumerateFiles(CFileEnumInputs* inputs, char* names, uint32_t* sizes, unsigned int slotSize,
                               unsigned int maxCount, unsigned int flags) {
    CEnumerateFilesToStaticArray receiver(names, sizes, slotSize, maxCount);
    return EnumerateFiles(&receiver, inputs, flags);
}

uint32_t CFile::RoughCountFiles(CFileEnumInputs* inputs, unsigned int flags) {
    CRoughFileCounter counter;
    return EnumerateFiles(&counter, inputs, flags);
}
