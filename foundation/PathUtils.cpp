#include "foundation/PathUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/Array.h"
#include "foundation/File.h"
#include "foundation/JString.h"
#include "foundation/TextHelpers.h"

char GPrefPath[kMaxPathLength];

namespace {

const uint64_t kTicksPerSecond = 10000000ull;
const int64_t kSecondsFrom1601To1970 = 11644473600ll;
const uint32_t kCopyBlockSize = 10240;
const uint32_t kMaxCachedFolders = 256;
const time_t kRacyListingSeconds = 2;
const int64_t kRacyFineNanoseconds = 1000000;          // a millisecond

int64_t Nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// ASCII-only, so two names that compare equal always have the same length.
int CompareNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const int d = (unsigned char)FoldCase(*a) - (unsigned char)FoldCase(*b);
        if (d || !*a)
            return d;
    }
}

bool CopyPath(char* out, const char* path) {
    if (!path)
        return false;
    const size_t n = strlen(path);
    if (n >= kMaxPathLength)
        return false;
    memcpy(out, path, n + 1);
    return true;
}

bool PathExistsAsWritten(const char* path) { return access(path, F_OK) == 0; }

// The folder part of a path, "." when there is none and "/" for a name at the root.
void FolderPartOf(char* out, const char* path) {
    CopyPath(out, path);
    char* last = nullptr;
    for (char* p = out; *p; ++p)
        if (IsSeparator(*p))
            last = p;
    if (!last)
        strcpy(out, ".");
    else if (last == out)
        out[1] = 0;
    else
        *last = 0;
}

// One folder's entry names, sorted ignoring case, valid while the folder's
// identity and modification time stay the same.
struct CFolderListing {
    CJString            m_Folder;
    dev_t               m_Device = 0;
    ino_t               m_Inode = 0;
    timespec            m_Modified = {};
    time_t              m_ListedAt = 0;
    timespec            m_ListedAtCoarse = {};          // the clock file times are taken from, before the listing
    char*               m_pNames = nullptr;
    CArrayPOD<uint32_t> m_Sorted;                       // offsets into m_pNames
    CArrayPOD<unsigned char> m_Types;                   // the entries' kinds as the listing gave them, by m_Sorted
    uint32_t            m_LastUse = 0;
    int                 m_Fd = -1;                      // the folder opened, for opening its files by their names
    uint32_t            m_Snapshot = 0;                 // the snapshot in which the folder was last looked at

    ~CFolderListing() {
        delete[] m_pNames;
        CloseFolder();
    }

    void CloseFolder() {
        if (m_Fd >= 0)
            close(m_Fd);
        m_Fd = -1;
    }

    // The index into m_Sorted of the entry Find answers; -1 when there is none.
    int32_t FindIndex(const char* name) const {
        int32_t found = -1;
        for (uint32_t i = LowerBound(name); i < m_Sorted.GetCount(); ++i) {
            const char* entry = m_pNames + m_Sorted[i];
            if (CompareNoCase(entry, name) != 0)
                break;
            if (!strcmp(entry, name))
                return int32_t(i);
            if (found < 0)
                found = int32_t(i);
        }
        return found;
    }

    // Whether the folder may have changed since the listing without its time
    // moving on. A file system that keeps times finer than a microsecond stamps
    // a later change no earlier than the coarse clock read before the listing,
    // so only a listing within a millisecond of the folder's time is in doubt;
    // one of coarser times (whole seconds, two seconds) is for two seconds.
    bool IsRacy() const {
        if (m_Modified.tv_nsec % 1000 != 0)
            return Nanoseconds(m_ListedAtCoarse) - Nanoseconds(m_Modified) < kRacyFineNanoseconds;
        return m_ListedAt - m_Modified.tv_sec < kRacyListingSeconds;
    }

    // The first entry not below name, ignoring case.
    uint32_t LowerBound(const char* name) const {
        uint32_t lo = 0, hi = m_Sorted.GetCount();
        while (lo < hi) {
            const uint32_t mid = (lo + hi) / 2;
            if (CompareNoCase(m_pNames + m_Sorted[mid], name) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

    // The entry equal to name ignoring case; the one with the very same case when there are several.
    const char* Find(const char* name) const {
        const int32_t i = FindIndex(name);
        return i < 0 ? nullptr : m_pNames + m_Sorted[uint32_t(i)];
    }

    // The kind of the entry named exactly name; kListedAbsent when there is none.
    int FindExactType(const char* name) const {
        for (uint32_t i = LowerBound(name); i < m_Sorted.GetCount(); ++i) {
            const char* entry = m_pNames + m_Sorted[i];
            if (CompareNoCase(entry, name) != 0)
                break;
            if (!strcmp(entry, name))
                return m_Types[i];
        }
        return kListedAbsent;
    }
};

// Listed entries sort as (name offset, kind) pairs, the offset in the low word.
int CompareListedPairs(const void* a, const void* b, void* names) {
    const char* base = static_cast<const char*>(names);
    uint64_t x, y;
    memcpy(&x, a, sizeof(x));
    memcpy(&y, b, sizeof(y));
    return CompareNoCase(base + uint32_t(x), base + uint32_t(y));
}

class CFolderListingCache {
public:
    static CFolderListingCache* Instance() {
        // Kept for the whole run so that lookups from other statics' destructors still work.
        static CFolderListingCache* s_pCache = new CFolderListingCache;
        return s_pCache;
    }

    // The stored name of an entry of folder, ignoring case; null when there is none.
    // A listing is kept while the folder's identity and time stay the same. A
    // folder changed within a moment of its listing may have changed again
    // without its time moving on (file times are coarse), so a miss in such a
    // listing lists the folder again.
    const char* Find(const char* folder, const char* name, bool* listed) {
        bool fresh;
        CFolderListing* listing = Listing(folder, &fresh);
        *listed = listing != nullptr;
        if (!listing)
            return nullptr;
        const char* stored = listing->Find(name);
        if (stored || fresh || !listing->IsRacy())
            return stored;
        if (!Relist(listing, folder))
            *listed = false;
        return *listed ? listing->Find(name) : nullptr;
    }

    // The kinds of entries named exactly as given, with the same rule for misses.
    bool FindExactTypes(const char* folder, const char* const* names, int* types, uint32_t count) {
        bool fresh;
        CFolderListing* listing = Listing(folder, &fresh);
        if (!listing)
            return false;
        bool missed = false;
        for (uint32_t i = 0; i < count; ++i)
            missed |= (types[i] = listing->FindExactType(names[i])) == kListedAbsent;
        if (missed && !fresh && listing->IsRacy()) {
            if (!Relist(listing, folder))
                return false;
            for (uint32_t i = 0; i < count; ++i)
                types[i] = listing->FindExactType(names[i]);
        }
        return true;
    }

    // Reads a plain file of folder whole (see ReadListedFile).
    CListedRead Read(const char* folder, const char* name, const char* also, unsigned char** data,
                     uint32_t* length, int* types) {
        bool fresh, unlooked;
        CFolderListing* listing = Listing(folder, &fresh, &unlooked);
        if (!listing)
            return kListedUnlisted;
        int32_t at = LookUp(listing, name, also, types);
        if ((types[0] == kListedAbsent || (also && types[1] == kListedAbsent)) && !fresh && listing->IsRacy()) {
            if (!Relist(listing, folder))
                return kListedUnlisted;
            at = LookUp(listing, name, also, types);
        }
        // A name a snapshot's listing lacks may have come since: the disk is asked.
        if (at < 0)
            return unlooked ? kListedUnlisted : kListedMissing;
        const int fd = OpenFolder(listing, folder);
        if (fd < 0)
            return kListedUnlisted;
        // Not blocking: a pipe put where a file was is found out, not waited on.
        const int file = openat(fd, listing->m_pNames + listing->m_Sorted[uint32_t(at)],
                                O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (file < 0)
            return kListedUnlisted;         // the slow road says why
        // A plain file in a settled listing whose folder has not changed since is
        // still that plain file: it is read without asking its size first.
        const bool settled = listing->m_Types[uint32_t(at)] == DT_REG && !listing->IsRacy();
        const CListedRead result = settled ? ReadSettled(file, data, length) : ReadLooked(file, data, length);
        close(file);
        return result;
    }

    void BeginSnapshot() {
        if (m_SnapshotDepth++ == 0)
            ++m_Snapshot;
    }
    void EndSnapshot() { --m_SnapshotDepth; }

    void ForgetAll() {
        m_pLast = nullptr;
        m_pOpen = nullptr;
        m_Listings.DestroyAll();
        m_Listings.RemoveAll();
    }

private:
    // The current listing of folder, listed now when there is none or the folder
    // changed (*fresh then); null when folder is not a folder that can be listed.
    CFolderListing* Listing(const char* folder, bool* fresh, bool* unlooked = nullptr) {
        *fresh = false;
        if (unlooked)
            *unlooked = false;
        ++m_Clock;
        // Files are mostly looked up folder by folder: the last folder asked is tried first.
        CFolderListing* listing = nullptr;
        if (m_pLast && m_pLast->m_Folder.Compare(folder) == 0)
            listing = m_pLast;
        for (uint32_t i = 0; !listing && i < m_Listings.GetCount(); ++i)
            if (m_Listings[i]->m_Folder.Compare(folder) == 0)
                listing = m_Listings[i];
        // Within a snapshot a folder looked at once is not looked at again.
        if (listing && m_SnapshotDepth && listing->m_Snapshot == m_Snapshot) {
            listing->m_LastUse = m_Clock;
            m_pLast = listing;
            if (unlooked)
                *unlooked = true;
            return listing;
        }
        struct stat info;
        if (stat(folder, &info) != 0 || !S_ISDIR(info.st_mode))
            return nullptr;
        const bool current = listing && listing->m_Device == info.st_dev && listing->m_Inode == info.st_ino &&
                             listing->m_Modified.tv_sec == info.st_mtim.tv_sec &&
                             listing->m_Modified.tv_nsec == info.st_mtim.tv_nsec;
        if (current) {
            listing->m_LastUse = m_Clock;
            listing->m_Snapshot = m_Snapshot;
            m_pLast = listing;
            return listing;
        }
        if (!listing)
            listing = NewSlot();
        listing->m_Folder = folder;
        listing->m_Device = info.st_dev;
        listing->m_Inode = info.st_ino;
        listing->m_Modified = info.st_mtim;
        listing->m_LastUse = m_Clock;
        listing->m_Snapshot = m_Snapshot;
        *fresh = true;
        if (!Relist(listing, folder))
            return nullptr;
        m_pLast = listing;
        return listing;
    }

    // The entry Find answers for name, and the kinds of the entries named exactly name and also.
    static int32_t LookUp(const CFolderListing* listing, const char* name, const char* also, int* types) {
        const int32_t at = listing->FindIndex(name);
        // FindIndex answers the entry of the very same name whenever there is one.
        const bool exact = at >= 0 && !strcmp(listing->m_pNames + listing->m_Sorted[uint32_t(at)], name);
        types[0] = exact ? listing->m_Types[uint32_t(at)] : kListedAbsent;
        types[1] = also ? listing->FindExactType(also) : kListedAbsent;
        return at;
    }

    // The listing's folder, kept open; only the last folder read from stays open.
    int OpenFolder(CFolderListing* listing, const char* folder) {
        if (listing->m_Fd >= 0)
            return listing->m_Fd;
        if (m_pOpen && m_pOpen != listing)
            m_pOpen->CloseFolder();
        m_pOpen = nullptr;
        const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat info;
        if (fd < 0)
            return -1;
        // The folder opened must be the one listed, not one put in its place since.
        if (fstat(fd, &info) != 0 || info.st_dev != listing->m_Device || info.st_ino != listing->m_Inode) {
            close(fd);
            return -1;
        }
        listing->m_Fd = fd;
        m_pOpen = listing;
        return fd;
    }

    // Lengths are 32-bit in the file layer.
    static uint32_t Clamp(off_t size) { return size > 0xFFFFFFFF ? 0xFFFFFFFFu : uint32_t(size); }

    // Reads length bytes into data after the got already there; false when the file fell short.
    static bool ReadRest(int file, unsigned char* data, uint32_t got, uint32_t length) {
        while (got < length) {
            const ssize_t n = read(file, data + got, length - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            got += uint32_t(n);
        }
        return true;
    }

    // A plain file known to be one: a read short of the block asked for is its end.
    static CListedRead ReadSettled(int file, unsigned char** data, uint32_t* length) {
        unsigned char first[16384];
        ssize_t n;
        do
            n = read(file, first, sizeof(first));
        while (n < 0 && errno == EINTR);
        if (n < 0 && errno != EAGAIN)
            return errno == EISDIR ? kListedMissing : kListedFailed;
        if (n <= 0)
            return ReadLooked(file, data, length);     // empty, or no longer a plain file
        if (size_t(n) < sizeof(first)) {
            *length = uint32_t(n);
            *data = new unsigned char[n ? size_t(n) : 1];
            memcpy(*data, first, size_t(n));
            return kListedRead;
        }
        struct stat info;
        if (fstat(file, &info) != 0)
            return kListedFailed;
        const uint32_t size = Clamp(info.st_size);
        if (size < sizeof(first))
            return kListedFailed;           // it shrank under us, as a short read would tell
        unsigned char* bytes = new unsigned char[size];
        memcpy(bytes, first, sizeof(first));
        if (!ReadRest(file, bytes, sizeof(first), size)) {
            delete[] bytes;
            return kListedFailed;
        }
        *data = bytes;
        *length = size;
        return kListedRead;
    }

    // Any other entry: its kind and size come from the open file.
    static CListedRead ReadLooked(int file, unsigned char** data, uint32_t* length) {
        struct stat info;
        if (fstat(file, &info) != 0 || S_ISDIR(info.st_mode))
            return kListedMissing;
        if (!S_ISREG(info.st_mode))
            return kListedNotPlain;
        const uint32_t size = Clamp(info.st_size);
        unsigned char* bytes = new unsigned char[size ? size : 1];
        if (!ReadRest(file, bytes, 0, size)) {
            delete[] bytes;
            return kListedFailed;
        }
        *data = bytes;
        *length = size;
        return kListedRead;
    }

    // Reads the folder again; a folder that cannot be read loses its listing.
    bool Relist(CFolderListing* listing, const char* folder) {
        clock_gettime(CLOCK_REALTIME_COARSE, &listing->m_ListedAtCoarse);
        listing->m_ListedAt = time(nullptr);
        if (Fill(listing, folder))
            return true;
        Forget(listing);
        return false;
    }

    CFolderListing* NewSlot() {
        if (m_Listings.GetCount() >= kMaxCachedFolders) {
            uint32_t oldest = 0;
            for (uint32_t i = 1; i < m_Listings.GetCount(); ++i)
                if (m_Listings[i]->m_LastUse < m_Listings[oldest]->m_LastUse)
                    oldest = i;
            if (m_pLast == m_Listings[oldest])
                m_pLast = nullptr;
            if (m_pOpen == m_Listings[oldest])
                m_pOpen = nullptr;
            m_Listings.DestroyByIndex(oldest);
        }
        CFolderListing* listing = new CFolderListing;
        m_Listings.Add(listing);
        return listing;
    }

    void Forget(CFolderListing* listing) {
        if (m_pLast == listing)
            m_pLast = nullptr;
        if (m_pOpen == listing)
            m_pOpen = nullptr;
        const uint32_t i = m_Listings.Find(listing);
        if (i != kArrayAbsent)
            m_Listings.DestroyByIndex(i);
    }

    static bool Fill(CFolderListing* listing, const char* folder) {
        DIR* dir = opendir(folder);
        if (!dir)
            return false;
        CArrayPOD<char> names;
        CArrayPOD<uint32_t> offsets;
        CArrayPOD<unsigned char> types;
        while (const dirent* entry = readdir(dir)) {
            if (!strcmp(entry->d_name, ".") || !strcmp(entry->d_name, ".."))
                continue;
            const uint32_t n = uint32_t(strlen(entry->d_name)) + 1;
            offsets.Add(names.GetCount());
            types.Add(entry->d_type);
            const uint32_t at = names.GetCount();
            names.GrowToFit(at + n);
            names.SetNumItems(at + n);
            memcpy(names.GetItems() + at, entry->d_name, n);
        }
        closedir(dir);
        delete[] listing->m_pNames;
        listing->m_pNames = new char[names.GetCount() ? names.GetCount() : 1];
        if (names.GetCount())
            memcpy(listing->m_pNames, names.GetItems(), names.GetCount());
        // The kinds travel with their names: sort (offset, kind) pairs packed in one word.
        const uint32_t count = offsets.GetCount();
        CArrayPOD<uint64_t> pairs;
        pairs.GrowToSize(count);
        for (uint32_t i = 0; i < count; ++i)
            pairs.Add(uint64_t(offsets[i]) | uint64_t(types[i]) << 32);
        if (count > 1)
            SortArrayItems(pairs.GetItems(), count, sizeof(uint64_t), CompareListedPairs, listing->m_pNames);
        listing->m_Sorted.SetNumItems(0);
        listing->m_Types.SetNumItems(0);
        listing->m_Sorted.GrowToSize(count);
        listing->m_Types.GrowToSize(count);
        for (uint32_t i = 0; i < count; ++i) {
            listing->m_Sorted.Add(uint32_t(pairs[i]));
            listing->m_Types.Add((unsigned char)(pairs[i] >> 32));
        }
        return true;
    }

    CArrayPOD<CFolderListing*> m_Listings;
    CFolderListing*            m_pLast = nullptr;       // the listing found last
    CFolderListing*            m_pOpen = nullptr;       // the listing whose folder is open
    uint32_t                   m_SnapshotDepth = 0;     // snapshots open now
    uint32_t                   m_Snapshot = 1;          // the number of the latest snapshot
    uint32_t                   m_Clock = 0;
};

// Creates one folder with owner-only access, whatever the process's mask.
bool MakeFolder(const char* path) {
    if (mkdir(path, 0700) != 0)
        return errno == EEXIST;
    chmod(path, 0700);
    ForgetFolderListings();
    return true;
}

// The home folder: $HOME, else the password database's entry for this user.
bool GetHomeFolder(char* out, uint32_t size) {
    const char* home = getenv("HOME");
    if (home && *home)
        return uint32_t(snprintf(out, size, "%s", home)) < size;
    passwd entry;
    passwd* found = nullptr;
    char scratch[16384];
    if (getpwuid_r(getuid(), &entry, scratch, sizeof(scratch), &found) != 0 || !found ||
        !found->pw_dir || !*found->pw_dir)
        return false;
    return uint32_t(snprintf(out, size, "%s", found->pw_dir)) < size;
}

} // namespace

// A resolved copy of a path whose last component may not exist yet: the
// existing file as stored, or the resolved folder and the name as given.
bool ResolvePathForWriting(char* out, const char* path) {
    if (!CopyPath(out, path))
        return false;
    if (findFileCase(out))
        return true;
    CopyPath(out, path);
    char* name = const_cast<char*>(GetFileNameFromPathName(out));
    if (name == out)
        return true;
    const char separator = name[-1];
    name[-1] = 0;
    if (*out)
        findFileCase(out);
    name[-1] = separator;
    return true;
}

namespace {

void BoundedJoin(char* out, const char* folder, const char* name, char separator,
                 const char* more, const char* more2) {
    char joined[kMaxPathLength];
    size_t n = 0;
    auto append = [&](const char* s) {
        for (; s && *s && n < kMaxPathLength - 1; ++s)
            joined[n++] = *s;
    };
    append(folder);
    if (n > 0 && !IsSeparator(joined[n - 1]) && n < kMaxPathLength - 1)
        joined[n++] = separator;
    append(name);
    append(more);
    append(more2);
    joined[n] = 0;
    memcpy(out, joined, n + 1);
}

} // namespace

// ---------------------------------------------------------------- preferences folder

bool MakePrefPathName(char* out, uint32_t size) {
    char base[kMaxPathLength];
    const char* data = getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (data && data[0] == '/') {
        if (uint32_t(snprintf(base, sizeof(base), "%s", data)) >= sizeof(base))
            return false;
    } else {
        char home[kMaxPathLength];
        if (!GetHomeFolder(home, sizeof(home)))
            return false;
        if (uint32_t(snprintf(base, sizeof(base), "%s/.local/share", home)) >= sizeof(base))
            return false;
    }
    return uint32_t(snprintf(out, size, "%s/Brixelon", base)) < size;
}

bool BuildPrefPath(char* out, uint32_t size) {
    char path[kMaxPathLength];
    if (!MakePrefPathName(path, sizeof(path)) || strlen(path) >= size)
        return false;
    // Every settings value is looked up below it: once it is there, one look does.
    if (PathExistsAsWritten(path)) {
        strcpy(out, path);
        return true;
    }
    for (char* p = path + 1; *p; ++p) {
        if (*p != '/')
            continue;
        *p = 0;
        const bool ok = PathExistsAsWritten(path) || MakeFolder(path);
        *p = '/';
        if (!ok)
            return false;
    }
    if (!PathExistsAsWritten(path) && !MakeFolder(path))
        return false;
    strcpy(out, path);
    return true;
}

bool makePrefPath() {
    static bool s_Made = false;
    if (!s_Made)
        s_Made = BuildPrefPath(GPrefPath, sizeof(GPrefPath));
    return s_Made;
}

int ChdirToPrefPath() {
    if (!makePrefPath())
        return -1;
    return chdir(GPrefPath);
}

// ---------------------------------------------------------------- case-insensitive resolution

void ForgetFolderListings() { CFolderListingCache::Instance()->ForgetAll(); }

CFolderListingSnapshot::CFolderListingSnapshot() { CFolderListingCache::Instance()->BeginSnapshot(); }
CFolderListingSnapshot::~CFolderListingSnapshot() { CFolderListingCache::Instance()->EndSnapshot(); }

bool LookUpListedEntries(const char* folder, const char* const* names, int* types, uint32_t count) {
    return CFolderListingCache::Instance()->FindExactTypes(*folder ? folder : ".", names, types, count);
}

CListedRead ReadListedFile(const char* path, const char* also, unsigned char** data, uint32_t* length, int* types) {
    types[0] = types[1] = kListedAbsent;
    if (!path || strlen(path) >= kMaxPathLength || strchr(path, '\\'))
        return kListedUnlisted;
    const char* name = GetFileNameFromPathName(path);
    if (!*name || !strcmp(name, ".") || !strcmp(name, "..") || (also && (!*also || strchr(also, '/'))))
        return kListedUnlisted;
    char folder[kMaxPathLength];
    FolderPartOf(folder, path);
    return CFolderListingCache::Instance()->Read(folder, name, also, data, length, types);
}

int searchForCase(char* path) {
    char folder[kMaxPathLength];
    if (!path || strlen(path) >= kMaxPathLength)
        return 0;
    FolderPartOf(folder, path);
    char* name = const_cast<char*>(GetFileNameFromPathName(path));
    if (!*name)
        return 0;
    bool listed;
    const char* stored = CFolderListingCache::Instance()->Find(folder, name, &listed);
    if (!stored)
        return 0;
    memcpy(name, stored, strlen(stored));
    return 1;
}

// Resolves the last component of path against its folder's listing.
static bool ResolveLastComponent(char* path) {
    char* name = const_cast<char*>(GetFileNameFromPathName(path));
    if (!*name)
        return true;                        // "a//b" or a trailing separator
    if (!strcmp(name, ".") || !strcmp(name, ".."))
        return PathExistsAsWritten(path);
    char folder[kMaxPathLength];
    FolderPartOf(folder, path);
    bool listed;
    const char* stored = CFolderListingCache::Instance()->Find(folder, name, &listed);
    if (!listed)
        return PathExistsAsWritten(path);   // a folder we may pass through but not list
    if (!stored)
        return false;
    memcpy(name, stored, strlen(stored));
    return true;
}

// Where the case of path's names must be looked for: past the deepest folder
// that exists as written, whose names then resolve to themselves, so a missing
// setting costs a look at its own folder, not one at each folder above it. A
// path holding a backslash is walked whole: its separators are rewritten.
static char* FirstNameToResolve(char* path) {
    if (strchr(path, '\\'))
        return path + 1;
    for (char* p = path + strlen(path); --p > path;) {
        if (*p != '/')
            continue;
        *p = 0;
        const bool exists = PathExistsAsWritten(path);
        *p = '/';
        if (exists)
            return p + 1;
    }
    return path + 1;
}

int findFileCase(char* path) {
    if (!path || !*path)
        return 0;
    if (PathExistsAsWritten(path))
        return 1;
    for (char* p = FirstNameToResolve(path);; ++p) {
        if (*p && !IsSeparator(*p))
            continue;
        const bool last = !*p;
        *p = 0;
        const bool found = ResolveLastComponent(path);
        if (!last)
            *p = '/';
        if (!found)
            return 0;
        if (last)
            return 1;
    }
}

bool FileExists(const char* path) {
    char copy[kMaxPathLength];
    return CopyPath(copy, path) && findFileCase(copy);
}

bool FolderExists(const char* path) {
    if (!path)
        return false;
    return FileExists(*path ? path : ".");
}

// ---------------------------------------------------------------- tests, creation, removal

// A file is saved by replacing it from its folder, so both must take writes.
bool FileIsWritable(const char* path) {
    char resolved[kMaxPathLength];
    if (!CopyPath(resolved, path))
        return false;
    char folder[kMaxPathLength];
    if (findFileCase(resolved)) {
        FolderPartOf(folder, resolved);
        return access(resolved, W_OK) == 0 && access(folder, W_OK) == 0;
    }
    FolderPartOf(folder, path);
    return findFileCase(folder) && access(folder, W_OK) == 0;
}

// Read-only: this process cannot write it, or its owner has no write permission
// (which the super-user's access test would not show).
bool DoesFileHaveReadOnlyAttribute(const char* path) {
    char resolved[kMaxPathLength];
    struct stat info;
    if (!CopyPath(resolved, path) || !findFileCase(resolved) || stat(resolved, &info) != 0)
        return false;
    return access(resolved, W_OK) != 0 || !(info.st_mode & S_IWUSR);
}

int SetFileReadOnlyAttribute(const char* path, bool readOnly) {
    char resolved[kMaxPathLength];
    if (!CopyPath(resolved, path) || !findFileCase(resolved))
        return 0;
    struct stat info;
    if (stat(resolved, &info) != 0)
        return -1;
    const mode_t mode = readOnly ? (info.st_mode & ~mode_t(0222)) : (info.st_mode | S_IWUSR);
    return chmod(resolved, mode & 07777);
}

int CreateDirectoryRecursive(const char* path) {
    char work[kMaxPathLength];
    if (!CopyPath(work, path) || !*work)
        return 0;
    for (char* p = work + 1; *p; ++p) {
        if (!IsSeparator(*p))
            continue;
        *p = 0;
        const bool ok = PathExistsAsWritten(work) || searchForCase(work) || MakeFolder(work);
        *p = '/';
        if (!ok)
            return 0;
    }
    if (IsSeparator(work[strlen(work) - 1]))
        return 1;
    return PathExistsAsWritten(work) || searchForCase(work) || MakeFolder(work) ? 1 : 0;
}

int DeleteDirIfEmptyRecursive(const char* path) {
    char work[kMaxPathLength];
    if (!CopyPath(work, path))
        return 0;
    int removed = 0;
    for (size_t i = strlen(work); i-- > 1;) {
        if (!IsSeparator(work[i]))
            continue;
        work[i] = 0;
        char folder[kMaxPathLength];
        strcpy(folder, work);
        if (findFileCase(folder)) {
            char scc[kMaxPathLength];
            MakePathName(scc, folder, "vssver.scc");
            unlink(scc);
            if (rmdir(folder) == 0)
                removed = 1;
        }
    }
    if (removed)
        ForgetFolderListings();
    return removed;
}

void DeleteAllFilesInSpecifiedPath(const CJString& folder, bool clearReadOnly) {
    DIR* dir = opendir(folder.GetCharPtr());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        char path[kMaxPathLength];
        MakePathName(path, folder.GetCharPtr(), entry->d_name);
        struct stat info;
        if (stat(path, &info) != 0 || S_ISDIR(info.st_mode))
            continue;
        if (clearReadOnly && access(path, W_OK) != 0)
            chmod(path, (info.st_mode | S_IWUSR) & 07777);
        unlink(path);
    }
    closedir(dir);
    ForgetFolderListings();
}

int FileRenameToBackup(const char* path) {
    char resolved[kMaxPathLength];
    if (!CopyPath(resolved, path) || !findFileCase(resolved) || !FileIsWritable(resolved))
        return 0;
    char backup[kMaxPathLength];
    if (uint32_t(snprintf(backup, sizeof(backup), "Backup/%s.BAK", resolved)) >= sizeof(backup))
        return 0;
    char folder[kMaxPathLength];
    FolderPartOf(folder, backup);
    if (!CreateDirectoryRecursive(folder))
        return 0;
    char target[kMaxPathLength];
    ResolvePathForWriting(target, backup);
    unlink(target);
    const bool moved = rename(resolved, target) == 0;
    ForgetFolderListings();
    return moved ? 1 : 0;
}

int CopyFileOsDirct(const char* from, const char* to, bool failIfExists) {
    char source[kMaxPathLength], target[kMaxPathLength];
    if (!CopyPath(source, from) || !findFileCase(source) || !ResolvePathForWriting(target, to))
        return 0;
    const int in = open(source, O_RDONLY);
    if (in < 0)
        return 0;
    struct stat info;
    if (fstat(in, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(in);
        return 0;
    }
    const int out = open(target, O_WRONLY | O_CREAT | (failIfExists ? O_EXCL : O_TRUNC), info.st_mode & 07777);
    if (out < 0) {
        close(in);
        return 0;
    }
    ForgetFolderListings();
    char block[kCopyBlockSize];
    uint64_t copied = 0;
    for (;;) {
        const ssize_t got = read(in, block, sizeof(block));
        if (got <= 0)
            break;
        if (write(out, block, size_t(got)) != got)
            break;
        copied += uint64_t(got);
    }
    close(in);
    const bool closed = close(out) == 0;
    if (!closed || copied != uint64_t(info.st_size)) {
        unlink(target);
        return 0;
    }
    return 1;
}

void CopyAllFiles(const CJString& from, unsigned int fromFlags, const CJString& to, unsigned int toFlags,
                  CJString* extension) {
    char folder[kMaxPathLength];
    CFile::MakeDiskPathName(folder, from.GetCharPtr(), fromFlags);
    findFileCase(folder);
    DIR* dir = opendir(folder);
    if (!dir)
        return;
    const char* wanted = extension && !extension->IsEmpty() ? extension->GetCharPtr() : nullptr;
    if (wanted && *wanted == '.')
        ++wanted;
    while (const dirent* entry = readdir(dir)) {
        char path[kMaxPathLength];
        MakePathName(path, folder, entry->d_name);
        struct stat info;
        if (stat(path, &info) != 0 || S_ISDIR(info.st_mode))
            continue;
        if (wanted) {
            const char* dot = strrchr(entry->d_name, '.');
            if (!dot || CompareNoCase(dot + 1, wanted) != 0)
                continue;
        }
        char source[kMaxPathLength], target[kMaxPathLength];
        MakePathName(source, from.GetCharPtr(), entry->d_name);
        MakePathName(target, to.GetCharPtr(), entry->d_name);
        CFile::Copy(source, fromFlags, target, toFlags, nullptr);
    }
    closedir(dir);
}

bool GetAvilableFileName(char* out, const char* pattern) {
    char previous[kMaxPathLength] = "";
    for (int i = 0; i < 1000000; ++i) {
        char candidate[kMaxPathLength];
        if (uint32_t(snprintf(candidate, sizeof(candidate), pattern, i)) >= sizeof(candidate))
            return false;
        // A pattern without a number names one file only.
        if (i > 0 && !strcmp(candidate, previous))
            break;
        if (!FileExists(candidate)) {
            strcpy(out, candidate);
            return true;
        }
        strcpy(previous, candidate);
    }
    *out = 0;
    return false;
}

void GetTempFilePathName(char* out, const char*) { *out = 0; }

// ---------------------------------------------------------------- times

uint64_t FileTimeFromPosixTime(int64_t seconds) {
    return uint64_t(seconds + kSecondsFrom1601To1970) * kTicksPerSecond;
}

int64_t PosixTimeFromFileTime(uint64_t time) {
    return int64_t(time / kTicksPerSecond) - kSecondsFrom1601To1970;
}

uint64_t GetCurrentDateAndTime() { return FileTimeFromPosixTime(int64_t(time(nullptr))); }

uint64_t GetFileTime(const char* path, CFileTimeType type) {
    char resolved[kMaxPathLength];
    struct stat info;
    if (!CopyPath(resolved, path) || !findFileCase(resolved) || stat(resolved, &info) != 0)
        return 0;
    return FileTimeFromPosixTime(int64_t(type == kFileTimeAccessed ? info.st_atime : info.st_mtime));
}

int SetFileTime(const char* path, unsigned long long time, unsigned int which) {
    char resolved[kMaxPathLength];
    struct stat info;
    if (!CopyPath(resolved, path) || !findFileCase(resolved) || stat(resolved, &info) != 0)
        return 0;
    timespec times[2] = { info.st_atim, info.st_mtim };
    timespec given;
    given.tv_sec = time_t(PosixTimeFromFileTime(time));
    given.tv_nsec = long(time % kTicksPerSecond) * 100;
    if (which & 2)
        times[0] = given;
    if (which & 5)
        times[1] = given;
    return utimensat(AT_FDCWD, resolved, times, 0) == 0 ? 1 : 0;
}

int FileIsNewer(const char* a, const char* b) {
    if (!a || !b || strchr(a, '*'))
        return 0;
    char ra[kMaxPathLength], rb[kMaxPathLength];
    struct stat ia, ib;
    if (!CopyPath(ra, a) || !CopyPath(rb, b) || !findFileCase(ra) || !findFileCase(rb) ||
        stat(ra, &ia) != 0 || stat(rb, &ib) != 0)
        return 0;
    // To the nanosecond the disk keeps: by whole seconds, a source changed within
    // the second its built data was written would leave that data taken as current.
    if (ia.st_mtim.tv_sec != ib.st_mtim.tv_sec)
        return ia.st_mtim.tv_sec > ib.st_mtim.tv_sec ? 1 : 0;
    return ia.st_mtim.tv_nsec > ib.st_mtim.tv_nsec ? 1 : 0;
}

uint64_t GetFileTimeFromDosDateTime(unsigned short date, unsigned short dosTime) {
    tm local = {};
    local.tm_sec = 2 * (dosTime & 31);
    local.tm_min = (dosTime >> 5) & 63;
    local.tm_hour = dosTime >> 11;
    local.tm_mday = date & 31;
    local.tm_mon = ((date >> 5) & 15) - 1;
    local.tm_year = 1980 + (date >> 9) - 1900;
    local.tm_isdst = -1;
    return FileTimeFromPosixTime(int64_t(mktime(&local)));
}

void GetDosDateTimeFromFileTime(unsigned long long time, unsigned short* date, unsigned short* dosTime) {
    const time_t seconds = time_t(PosixTimeFromFileTime(time));
    tm local;
    if (!localtime_r(&seconds, &local) || local.tm_year < 80 || local.tm_year > 80 + 127) {
        *date = 0;
        *dosTime = 0;
        return;
    }
    *date = (unsigned short)((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    *dosTime = (unsigned short)(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
}

void GetCurrentDosFileDateAndTime(unsigned short* date, unsigned short* dosTime) {
    GetDosDateTimeFromFileTime(GetCurrentDateAndTime(), date, dosTime);
}

// ---------------------------------------------------------------- path text

void MakePathName(char* out, const char* folder, const char* name) {
    BoundedJoin(out, folder, name, '/', nullptr, nullptr);
}

void MakePathName(char* out, const char* folder, const char* name, const char* more) {
    BoundedJoin(out, folder, name, '/', more, nullptr);
}

void MakePathName(char* out, const char* folder, const char* name, const char* more, const char* more2) {
    BoundedJoin(out, folder, name, '/', more, more2);
}

void AppendFileNameToDirectoryName(char* out, const char* folder, const char* name) {
    BoundedJoin(out, folder, name, '/', nullptr, nullptr);
}

void AppendFileNameToDirectoryNameNative(char* out, const char* folder, const char* name) {
    BoundedJoin(out, folder, name, '\\', nullptr, nullptr);
}

void AppendPathSeparatorIfNeeded(char* path) { BoundedJoin(path, path, "", '/', nullptr, nullptr); }

void AppendNativePathSeparatorIfNeeded(char* path) { BoundedJoin(path, path, "", '\\', nullptr, nullptr); }

void StripFileNameFromPathName(char* path) {
    *const_cast<char*>(GetFileNameFromPathName(path)) = 0;
}

const char* GetFileExtension(const char* path) {
    const char* name = GetFileNameFromPathName(path);
    const char* dot = strrchr(name, '.');
    return dot ? dot : name + strlen(name);
}

char* GetFileExtension(char* path) {
    return const_cast<char*>(GetFileExtension(static_cast<const char*>(path)));
}

void SetFileExtension(char* path, const char* extension) {
    char* at = GetFileExtension(path);
    *at = 0;
    if (!extension || !*extension)
        return;
    size_t n = size_t(at - path);
    if (*extension != '.' && n < kMaxPathLength - 1)
        path[n++] = '.';
    for (; *extension && n < kMaxPathLength - 1; ++extension)
        path[n++] = *extension;
    path[n] = 0;
}

void RemoveTrailingSlash(char* path) {
    const size_t n = strlen(path);
    if (n && IsSeparator(path[n - 1]))
        path[n - 1] = 0;
}

bool DoesFilenameHaveAbsolutePath(const char* path) { return path && IsSeparator(path[0]); }
