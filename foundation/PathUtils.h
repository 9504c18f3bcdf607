#pragma once
// Native path and file utilities: the per-user preferences folder, names looked
// up ignoring case on a case-sensitive disk, existence and writability, folder
// creation and removal, copies and backups, file times, and path text.
// Paths use "/"; "\" is read as a separator too. Built paths are limited to
// kMaxPathLength - 1 characters, and every char* output must hold kMaxPathLength.

#include <cstdint>

class CJString;

constexpr uint32_t kMaxPathLength = 1024;

// Preferences folder: $XDG_DATA_HOME/Brixelon, else $HOME/.local/share/Brixelon.
extern char GPrefPath[kMaxPathLength];
bool        MakePrefPathName(char* out, uint32_t size);    // from the environment now; creates nothing
bool        BuildPrefPath(char* out, uint32_t size);       // the same, creating missing levels with mode 0700
bool        makePrefPath();                                 // once per run into GPrefPath
int         ChdirToPrefPath();                              // chdir's result; -1 without a folder

// Case-insensitive resolution; both rewrite the path with the names as stored.
int         searchForCase(char* path);                      // 1 when the last component was found
int         findFileCase(char* path);                       // 1 when the whole path resolves
void        ForgetFolderListings();                         // drops the cached folder listings
// While one lives, a folder whose listing was checked against the disk once is
// taken as unchanged by others: a batch of reads from one folder asks the disk
// about the folder once. This process's own changes drop the listings as ever.
class CFolderListingSnapshot {
public:
                CFolderListingSnapshot();
                ~CFolderListingSnapshot();
                CFolderListingSnapshot(const CFolderListingSnapshot&) = delete;
    CFolderListingSnapshot& operator=(const CFolderListingSnapshot&) = delete;
};
// The kinds (dirent d_type values) of the entries of folder named exactly as
// given, from its cached listing; kListedAbsent for a name it does not hold.
// False when the folder cannot be listed.
constexpr int kListedAbsent = -1;
bool        LookUpListedEntries(const char* folder, const char* const* names, int* types, uint32_t count);
// A file read whole beside its folder's cached listing: the name is found
// ignoring case as findFileCase finds it, the file opened through the folder's
// kept handle and read, and types[0] and types[1] give, as LookUpListedEntries
// would, the kinds of the entries named exactly as the file and as also (another
// name in that folder, or null). kListedUnlisted: the listing cannot answer, ask
// the disk; kListedNotPlain: a device or pipe, which a stream must read.
enum CListedRead { kListedUnlisted, kListedMissing, kListedRead, kListedFailed, kListedNotPlain };
CListedRead ReadListedFile(const char* path, const char* also, unsigned char** data, uint32_t* length, int* types);
bool        ResolvePathForWriting(char* out, const char* path);    // the file as stored, else its folder resolved
bool        FileExists(const char* path);
bool        FolderExists(const char* path);                 // "" is the working folder

// Tests, creation and removal.
bool        FileIsWritable(const char* path);               // the file and its folder take writes; a missing file: its folder
bool        DoesFileHaveReadOnlyAttribute(const char* path);   // not writable by us, or no owner write bit
int         SetFileReadOnlyAttribute(const char* path, bool readOnly);   // chmod's result; 0 when missing
int         CreateDirectoryRecursive(const char* path);     // 1 when the whole chain exists
int         DeleteDirIfEmptyRecursive(const char* path);    // 1 when a folder was removed
void        DeleteAllFilesInSpecifiedPath(const CJString& folder, bool clearReadOnly);
int         FileRenameToBackup(const char* path);           // to "Backup/<path>.BAK"
int         CopyFileOsDirct(const char* from, const char* to, bool failIfExists);
void        CopyAllFiles(const CJString& from, unsigned int fromFlags, const CJString& to,
                         unsigned int toFlags, CJString* extension);
bool        GetAvilableFileName(char* out, const char* pattern);   // pattern takes one int; false when none
void        GetTempFilePathName(char* out, const char* prefix);    // always ""

// File times: 100-nanosecond ticks since 1601-01-01.
enum CFileTimeType { kFileTimeModified = 0, kFileTimeAccessed = 2 };
uint64_t    GetCurrentDateAndTime();
uint64_t    GetFileTime(const char* path, CFileTimeType type);     // 0 when missing
int         SetFileTime(const char* path, unsigned long long time, unsigned int which);  // 2 access, 4 or 1 modified
int         FileIsNewer(const char* a, const char* b);      // a modified after b, to the disk's nanosecond
uint64_t    FileTimeFromPosixTime(int64_t seconds);
int64_t     PosixTimeFromFileTime(uint64_t time);
uint64_t    GetFileTimeFromDosDateTime(unsigned short date, unsigned short time);  // local time
void        GetDosDateTimeFromFileTime(unsigned long long time, unsigned short* date, unsigned short* dosTime);
void        GetCurrentDosFileDateAndTime(unsigned short* date, unsigned short* dosTime);

// Path text.
void        MakePathName(char* out, const char* folder, const char* name);
void        MakePathName(char* out, const char* folder, const char* name, const char* more);
void        MakePathName(char* out, const char* folder, const char* name, const char* more, const char* more2);
void        AppendFileNameToDirectoryName(char* out, const char* folder, const char* name);
void        AppendFileNameToDirectoryNameNative(char* out, const char* folder, const char* name);   // "\"
void        AppendPathSeparatorIfNeeded(char* path);
void        AppendNativePathSeparatorIfNeeded(char* path);
void        StripFileNameFromPathName(char* path);         // cuts after the last separator
const char* GetFileExtension(const char* path);            // its ".", or the end of the text
char*       GetFileExtension(char* path);
void        SetFileExtension(char* path, const char* extension);   // "" removes it; the "." is optional
void        RemoveTrailingSlash(char* path);
bool        DoesFilenameHaveAbsolutePath(const char* path);
