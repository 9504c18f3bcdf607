/*
 * Exercises the path layer: case-insensitive lookups that rewrite a path to the names stored on
 * disk, a cache of folder listings with rules for when a listing is trusted, reads answered from a
 * listing, and snapshots that freeze listings. It also covers creating the preferences folder, and
 * helpers for folder chains, backups, copies, permissions, file times and path text. Tests run on
 * relative paths inside a TempFolderTest folder and use its WriteBytes, ReadBytes and OnDisk
 * helpers. Several tests change files or folder times with plain system calls, behind the cache's
 * back, to see when the cache notices.
 */
#include "foundation/PathUtils.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdlib>
#include <fcntl.h>
#include <cstring>
#include <unistd.h>
#include <ctime>
#include <string>
#include <sys/stat.h>

#include "foundation/JString.h"
#include "TempFolder.h"

namespace {

class PathUtils : public TempFolderTest {};

// findFileCase rewrites the buffer in place and returns 1 when the path was found; the path must
// fit in kMaxPathLength together with its terminator.
std::string Resolved(const char* path, int* result) {
    char buffer[kMaxPathLength];
    strcpy(buffer, path);
    *result = findFileCase(buffer);
    return buffer;
}

TEST_F(PathUtils, FindFileCaseRewritesToTheStoredNames) {
    // The test relies on WriteBytes creating the Data and Frames folders along the way.
    WriteBytes("Data/Frames/Ball.tga", "");
    mkdir("Data/Sounds", 0700);
    // Resolution rewrites every segment to its stored case, turns backslashes into forward
    // slashes, keeps a trailing slash, and keeps ".." while fixing the folder before it, so
    // "Data/sounds/../" becomes "Data/Sounds/../". A missing segment anywhere, or an empty path,
    // gives 0, and the buffer is then left unchecked.
    struct { const char* asked; int found; const char* resolved; } cases[] = {
        { "data/FRAMES", 1, "Data/Frames" },
        { "Data/Frames", 1, "Data/Frames" },
        { "DATA/frames/ball.TGA", 1, "Data/Frames/Ball.tga" },
        { "data\\frames\\BALL.tga", 1, "Data/Frames/Ball.tga" },
        { "data/frames/", 1, "Data/Frames/" },
        { "data/frames/missing.tga", 0, nullptr },
        // Folders that are there as written, and a name below them in another case.
        { "Data/Frames/BALL.TGA", 1, "Data/Frames/Ball.tga" },
        { "Data/Frames/missing.tga", 0, nullptr },
        { "Data/Frames/missing/ball.tga", 0, nullptr },
        { "Data/sounds/../Frames/ball.tga", 1, "Data/Sounds/../Frames/Ball.tga" },
        { "Data/Sounds/../FRAMES/ball.tga", 1, "Data/Sounds/../Frames/Ball.tga" },
        { "Data\\Frames/ball.tga", 1, "Data/Frames/Ball.tga" },
        { "nothing/frames", 0, nullptr },
        { "", 0, nullptr },
    };
    for (const auto& c : cases) {
        int found = -1;
        const std::string resolved = Resolved(c.asked, &found);
        EXPECT_EQ(found, c.found) << c.asked;
        if (c.resolved) {
            EXPECT_EQ(resolved, c.resolved) << c.asked;
        }
    }
    // FileExists resolves case the same way, and the empty path counts as an existing folder.
    EXPECT_TRUE(FileExists("data/FRAMES"));
    EXPECT_TRUE(FolderExists(""));
    EXPECT_FALSE(FileExists("data/frames/missing.tga"));

    // searchForCase fixes the last segment against its folder: "sOUNDS" becomes "Sounds", while
    // "Data" is already right.
    char last[kMaxPathLength] = "Data/sOUNDS";
    EXPECT_EQ(searchForCase(last), 1);
    EXPECT_STREQ(last, "Data/Sounds");
}

TEST_F(PathUtils, CachedListingsSeeNewEntries) {
    mkdir("Folder", 0700);
    EXPECT_FALSE(FileExists("folder/New.txt"));         // lists and caches Folder
    WriteBytes("Folder/new.txt", "");                  // behind the cache's back, maybe in the same clock tick
    // The earlier miss cached a listing without new.txt; the file must still be found, so a
    // listing made this close to the folder's change time is not trusted for a miss.
    EXPECT_TRUE(FileExists("folder/New.txt"));

    // A folder whose time moved on is listed again, however old the time.
    timespec old[2] = { { 0, UTIME_OMIT }, { 1000000000, 0 } };
    // The first entry keeps the access time; the second moves the change time far into the past,
    // which differs from the cached time, so the next miss lists Folder again.
    ASSERT_EQ(utimensat(AT_FDCWD, "Folder", old, 0), 0);
    EXPECT_FALSE(FileExists("folder/later.txt"));
    WriteBytes("Folder/Later.txt", "");
    EXPECT_TRUE(FileExists("folder/later.txt"));

    // Files this system creates are seen at once.
    CFile file;
    // A file created through CFile enters the cache at once, and "folder" resolves to the existing
    // Folder rather than making a new lower-case one.
    ASSERT_TRUE(file.Open("folder/Made.txt", kFileCreate | kFileWrite));
    file.Close();
    EXPECT_TRUE(OnDisk("Folder/Made.txt"));
    EXPECT_TRUE(FileExists("FOLDER/made.TXT"));

    // Of names that differ only in case, the one with the same case wins.
    WriteBytes("Folder/twin.TXT", "");
    WriteBytes("Folder/Twin.txt", "");
    // Both twin.TXT and Twin.txt match case-insensitively; the exact spelling asked for is the one
    // chosen.
    char path[kMaxPathLength] = "FOLDER/Twin.txt";
    ASSERT_EQ(findFileCase(path), 1);
    EXPECT_STREQ(path, "Folder/Twin.txt");
}

// A folder changed behind the cache's back with its time put back: the listing
// is trusted when it was made well after that time, and a miss looks again
// while the listing is in doubt (made within a moment of the time, or before
// it). Both for a file system of fine times and for one of whole seconds.
TEST_F(PathUtils, AListingIsTrustedOnlyWhenMadeWellAfterItsFolderChanged) {
    timespec now;
    ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &now), 0);
    // Past times put the listing well after the change, so it is trusted and the new file stays
    // unseen. Times 5 seconds ahead make the listing earlier than the change, so a miss lists
    // again and finds the file. Fractional and whole-second times cover both kinds of file system.
    const struct { const char* folder; timespec time; bool seen; } cases[] = {
        {"Fine Past", {1000000000, 123456789}, false},
        {"Whole Past", {1000000000, 0}, false},
        {"Fine Ahead", {now.tv_sec + 5, 123456789}, true},
        {"Whole Ahead", {now.tv_sec + 5, 0}, true},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(mkdir(c.folder, 0700), 0);
        const timespec times[2] = {{0, UTIME_OMIT}, c.time};
        ASSERT_EQ(utimensat(AT_FDCWD, c.folder, times, 0), 0);
        const std::string name = std::string(c.folder) + "/late.TXT";
        EXPECT_FALSE(FileExists(name.c_str())) << c.folder;     // listed
        WriteBytes(std::string(c.folder) + "/Late.txt", "");
        ASSERT_EQ(utimensat(AT_FDCWD, c.folder, times, 0), 0);  // as if its time had not moved on
        // The folder's time was put back, so only the doubt rule can make the cache look again.
        EXPECT_EQ(FileExists(name.c_str()), c.seen) << c.folder;
    }
}

TEST_F(PathUtils, ListedEntriesGiveTheirKindsByExactName) {
    WriteBytes("Folder/File.txt", "");
    mkdir("Folder/Sub", 0700);
    // The link is reported as a link, not as the file it points at.
    ASSERT_EQ(symlink("File.txt", "Folder/Link.txt"), 0);
    const char* names[] = { "File.txt", "Sub", "Link.txt", "file.txt", "Missing.txt" };
    int types[5];
    ASSERT_TRUE(LookUpListedEntries("Folder", names, types, 5));
    EXPECT_EQ(types[0], DT_REG);
    EXPECT_EQ(types[1], DT_DIR);
    EXPECT_EQ(types[2], DT_LNK);
    EXPECT_EQ(types[3], kListedAbsent);                 // exact names only
    EXPECT_EQ(types[4], kListedAbsent);
    // A missing folder and a path to a plain file both give false.
    EXPECT_FALSE(LookUpListedEntries("Missing", names, types, 1));
    EXPECT_FALSE(LookUpListedEntries("Folder/File.txt", names, types, 1));

    // An entry made behind the cache's back, maybe in the same clock tick, is seen.
    WriteBytes("Folder/Missing.txt", "");
    // Passing names + 4 with a count of 1 asks only about Missing.txt, whose kind goes into
    // types[0].
    ASSERT_TRUE(LookUpListedEntries("Folder", names + 4, types, 1));
    EXPECT_EQ(types[0], DT_REG);
}

// Sets a folder's time well back, as installed data has it.
void Settle(const char* folder) {
    // Setting the time far back puts any later listing of the folder well after its change, so
    // that listing is trusted.
    timespec old[2] = { { 0, UTIME_OMIT }, { 1000000000, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, folder, old, 0), 0);
}

std::string ListedRead(const char* path, const char* also, CListedRead* result, int* types) {
    unsigned char* data = nullptr;
    uint32_t length = 0;
    *result = ReadListedFile(path, also, &data, &length, types);
    // ReadListedFile hands over a new[] buffer, which this helper frees; "(none)" marks a null
    // buffer, so it cannot be confused with an empty file.
    std::string bytes = data ? std::string(reinterpret_cast<char*>(data), length) : "(none)";
    delete[] data;
    return bytes;
}

TEST_F(PathUtils, ListedReadsGiveTheFileAndTheKindsBesideIt) {
    const std::string big(40000, 'b');                  // more than one block of the first read
    // Nothing changes behind the cache in this loop, so both folders must give the same answers;
    // Settled differs only in its old time.
    for (const char* folder : { "Changed", "Settled" }) {
        SCOPED_TRACE(folder);
        const std::string at = std::string(folder) + "/";
        WriteBytes(at + "Item.txt", "item");
        WriteBytes(at + "Big.txt", big);
        WriteBytes(at + "Empty.txt", "");
        WriteBytes(at + ".Item.txt.saving", "");
        mkdir((at + "Sub").c_str(), 0700);
        // A FIFO gives an entry that is neither a plain file nor a folder.
        ASSERT_EQ(mkfifo((at + "Pipe").c_str(), 0600), 0);
        if (!strcmp(folder, "Settled"))
            Settle(folder);
        // types[0] is the kind of the named entry and types[1] the kind of also, both matched by
        // exact name: "ITEM.txt" is still read case-insensitively, but its exact name is absent. A
        // folder reads as missing with kind DT_DIR, a FIFO reads as not plain, and an empty file
        // reads as read with a non-null empty buffer.
        struct { const char* name; const char* also; CListedRead result; std::string bytes; int type, alsoType; } cases[] = {
            { "Item.txt", ".Item.txt.saving", kListedRead, "item", DT_REG, DT_REG },
            { "ITEM.txt", "Big.txt", kListedRead, "item", kListedAbsent, DT_REG },
            { "Big.txt", ".Big.txt.saving", kListedRead, big, DT_REG, kListedAbsent },
            { "Empty.txt", nullptr, kListedRead, "", DT_REG, kListedAbsent },
            { "Missing.txt", nullptr, kListedMissing, "(none)", kListedAbsent, kListedAbsent },
            { "Sub", nullptr, kListedMissing, "(none)", DT_DIR, kListedAbsent },
            { "Pipe", nullptr, kListedNotPlain, "(none)", DT_FIFO, kListedAbsent },
        };
        for (const auto& c : cases) {
            CListedRead result;
            int types[2];
            EXPECT_EQ(ListedRead((at + c.name).c_str(), c.also, &result, types), c.bytes) << c.name;
            EXPECT_EQ(result, c.result) << c.name;
            EXPECT_EQ(types[0], c.type) << c.name;
            EXPECT_EQ(types[1], c.alsoType) << c.name;
        }
    }
    // What the listing cannot answer is left to the disk.
    CListedRead result;
    int types[2];
    // A missing folder, a path through a plain file and a ".." segment cannot be answered from a
    // listing, so the caller must go to the disk.
    ListedRead("Nowhere/Item.txt", nullptr, &result, types);
    EXPECT_EQ(result, kListedUnlisted);
    ListedRead("Settled/Item.txt/Inside", nullptr, &result, types);
    EXPECT_EQ(result, kListedUnlisted);
    ListedRead("Settled/..", nullptr, &result, types);
    EXPECT_EQ(result, kListedUnlisted);
}

TEST_F(PathUtils, ASnapshotLooksAtEachFolderOnce) {
    WriteBytes("Folder/A.txt", "a");
    WriteBytes("Folder/B.txt", "b");
    Settle("Folder");
    CListedRead result;
    int types[2];
    {
        // While the snapshot lives, each folder's listing is taken once and reused without
        // checking the folder's time.
        CFolderListingSnapshot snapshot;
        EXPECT_EQ(ListedRead("Folder/A.txt", nullptr, &result, types), "a");
        // Changes behind the cache's back are not looked for until the snapshot ends.
        ASSERT_EQ(unlink("Folder/B.txt"), 0);
        WriteBytes("Folder/C.txt", "c");
        ListedRead("Folder/B.txt", nullptr, &result, types);
        EXPECT_EQ(result, kListedUnlisted);             // listed, but gone: the disk is asked
        EXPECT_EQ(types[0], DT_REG);                    // as the listing the snapshot holds has it
        ListedRead("Folder/C.txt", nullptr, &result, types);
        EXPECT_EQ(result, kListedUnlisted);             // not listed, but maybe come since: the disk is asked
        CFile whole;
        ASSERT_TRUE(whole.Open("Folder/C.txt", kFileRead | kFileReadIntoMemory));
        EXPECT_EQ(whole.GetLength(), 1u);
        whole.Close();
        // This system's own changes are seen at once.
        CFile file;
        ASSERT_TRUE(file.Open("Folder/D.txt", kFileCreate | kFileWrite));
        file.Close();
        EXPECT_EQ(ListedRead("Folder/D.txt", nullptr, &result, types), "");
        EXPECT_EQ(result, kListedRead);
    }
    // Once the snapshot ends, the folder's time has moved on because of the unlink and the writes,
    // so it is listed again: C is read and B is missing.
    EXPECT_EQ(ListedRead("Folder/C.txt", nullptr, &result, types), "c");
    ListedRead("Folder/B.txt", nullptr, &result, types);
    EXPECT_EQ(result, kListedMissing);
}

class PrefPath : public TempFolderTest {
protected:
    // Returns the permission bits, or 0xFFFF when stat fails, so a missing path never matches
    // 0700.
    static unsigned Mode(const std::string& path) {
        struct stat info;
        return stat(path.c_str(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0xFFFF;
    }
    ScopedEnvironmentVariable m_Home{"HOME"}, m_Data{"XDG_DATA_HOME"};
};

TEST_F(PrefPath, EveryCreatedLevelIsOwnerOnly) {
    // With mask 022 a plain mkdir gives 0755, so 0700 on every level shows each level is made
    // owner-only whatever the mask.
    const mode_t previousMask = umask(022);     // a plain mkdir would give 0755 here
    // Case 1 uses HOME with no XDG_DATA_HOME and must create HOME itself; case 2 uses an absolute
    // XDG_DATA_HOME; case 3 has a relative XDG_DATA_HOME, which is ignored in favour of HOME.
    // Absolute values are placed under the temporary root.
    struct { const char* home; const char* data; const char* expected; const char* created[4]; } cases[] = {
        { "/h1", nullptr, "/h1/.local/share/Brixelon", { "/h1", "/h1/.local", "/h1/.local/share", nullptr } },
        { "/h2", "/x/y", "/x/y/Brixelon", { "/x", "/x/y", "/x/y/Brixelon", nullptr } },
        { "/h3", "relative/data", "/h3/.local/share/Brixelon", { "/h3/.local", nullptr } },
    };
    for (const auto& c : cases) {
        setenv("HOME", (m_Root + c.home).c_str(), 1);
        if (c.data && c.data[0] == '/')
            setenv("XDG_DATA_HOME", (m_Root + c.data).c_str(), 1);
        else if (c.data)
            setenv("XDG_DATA_HOME", c.data, 1);
        else
            unsetenv("XDG_DATA_HOME");
        char path[kMaxPathLength];
        ASSERT_TRUE(BuildPrefPath(path, sizeof(path))) << c.expected;
        EXPECT_EQ(path, m_Root + c.expected);
        EXPECT_EQ(Mode(path), 0700u) << path;
        for (const char* const* level = c.created; *level; ++level)
            EXPECT_EQ(Mode(m_Root + *level), 0700u) << *level;
        // Existing levels are left as they are; a second call changes nothing.
        ASSERT_TRUE(BuildPrefPath(path, sizeof(path)));
        EXPECT_EQ(path, m_Root + c.expected);
    }
    umask(previousMask);
}

TEST_F(PrefPath, HomeFromThePasswordDatabaseWithoutHome) {
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    char path[kMaxPathLength];
    // With neither variable set, the name still ends in the data path and starts with '/'.
    ASSERT_TRUE(MakePrefPathName(path, sizeof(path)));
    const std::string text = path;
    const std::string tail = "/.local/share/Brixelon";
    ASSERT_GT(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(text[0], '/');

    char tiny[8];
    setenv("HOME", "/a/very/long/home", 1);
    // The buffer is too small, so the call fails rather than writing a shortened path.
    EXPECT_FALSE(MakePrefPathName(tiny, sizeof(tiny)));      // never cut short
}

TEST_F(PathUtils, CreateAndDeleteFolderChains) {
    mkdir("A", 0700);
    // The existing A is reused case-insensitively, so b and c are made inside it and no lower-case
    // a appears.
    EXPECT_EQ(CreateDirectoryRecursive("a/b/c"), 1);
    EXPECT_TRUE(OnDisk("A/b/c"));
    EXPECT_FALSE(OnDisk("a"));
    EXPECT_EQ(CreateDirectoryRecursive("a/b/c"), 1);      // already there
    WriteBytes("blocker", "");
    // A plain file where a folder is needed makes creation fail with 0.
    EXPECT_EQ(CreateDirectoryRecursive("blocker/sub"), 0);

    WriteBytes("x/y/file.txt", "");
    WriteBytes("x/y/vssver.scc", "");
    std::remove("x/y/file.txt");
    WriteBytes("x/keep.txt", "");
    // The argument is a file path: its folder and then each parent are removed while empty. y
    // still holds vssver.scc yet is removed, so that file does not count as content; x stays
    // because of keep.txt.
    EXPECT_EQ(DeleteDirIfEmptyRecursive("x/y/file.txt"), 1);
    EXPECT_FALSE(OnDisk("x/y"));
    EXPECT_TRUE(OnDisk("x/keep.txt"));
    std::remove("x/keep.txt");
    EXPECT_EQ(DeleteDirIfEmptyRecursive("x/y/file.txt"), 1);
    EXPECT_FALSE(OnDisk("x"));
    // With nothing left to remove, the call returns 0.
    EXPECT_EQ(DeleteDirIfEmptyRecursive("x/y/file.txt"), 0);
}

TEST_F(PathUtils, BackupsAndCopies) {
    WriteBytes("save.dat", "saved");
    WriteBytes("Backup/save.dat.BAK", "older");
    // The source is found case-insensitively and moved to Backup/save.dat.BAK, replacing the older
    // backup; a missing source gives 0.
    EXPECT_EQ(FileRenameToBackup("SAVE.dat"), 1);
    EXPECT_FALSE(OnDisk("save.dat"));
    EXPECT_EQ(ReadBytes("Backup/save.dat.BAK"), "saved");
    EXPECT_EQ(FileRenameToBackup("save.dat"), 0);

    WriteBytes("Source.bin", std::string(25000, 'k'));
    chmod("Source.bin", 0640);
    EXPECT_EQ(CopyFileOsDirct("source.bin", "copy.bin", false), 1);
    EXPECT_EQ(ReadBytes("copy.bin"), std::string(25000, 'k'));
    struct stat info;
    ASSERT_EQ(stat("copy.bin", &info), 0);
    // The copy keeps the source's 0640 mode.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // COPY.bin matches the existing copy.bin case-insensitively, so it counts as an existing
    // target.
    EXPECT_EQ(CopyFileOsDirct("source.bin", "COPY.bin", true), 0);     // refuses the existing target
    EXPECT_EQ(CopyFileOsDirct("missing.bin", "other.bin", false), 0);
    // A failed copy leaves no target behind.
    EXPECT_FALSE(OnDisk("other.bin"));

    WriteBytes("From/a.txt", "a");
    WriteBytes("From/b.TXT", "b");
    WriteBytes("From/c.dat", "c");
    mkdir("From/sub", 0700);
    mkdir("To", 0700);
    CJString extension("txt");
    // The extension match ignores case, so b.TXT is copied; c.dat and the sub folder are not.
    CopyAllFiles(CJString("From"), 0, CJString("To"), 0, &extension);
    EXPECT_TRUE(OnDisk("To/a.txt"));
    EXPECT_TRUE(OnDisk("To/b.TXT"));
    EXPECT_FALSE(OnDisk("To/c.dat"));
    EXPECT_FALSE(OnDisk("To/sub"));

    DeleteAllFilesInSpecifiedPath(CJString("From"), true);
    EXPECT_FALSE(OnDisk("From/a.txt"));
    // The files are deleted, but the subfolder stays.
    EXPECT_TRUE(OnDisk("From/sub"));
}

TEST_F(PathUtils, WritabilityAndTheReadOnlyState) {
    WriteBytes("file.txt", "");
    EXPECT_TRUE(FileIsWritable("FILE.txt"));
    EXPECT_TRUE(FileIsWritable("new.txt"));             // missing, but its folder exists
    EXPECT_FALSE(FileIsWritable("nofolder/new.txt"));
    EXPECT_FALSE(DoesFileHaveReadOnlyAttribute("file.txt"));
    // Setting read-only clears every write bit, and clearing it gives the owner write access back.
    EXPECT_EQ(SetFileReadOnlyAttribute("file.txt", true), 0);
    struct stat info;
    ASSERT_EQ(stat("file.txt", &info), 0);
    EXPECT_EQ(info.st_mode & 0222, 0u);
    EXPECT_TRUE(DoesFileHaveReadOnlyAttribute("File.txt"));
    EXPECT_EQ(SetFileReadOnlyAttribute("file.txt", false), 0);
    ASSERT_EQ(stat("file.txt", &info), 0);
    EXPECT_TRUE(info.st_mode & S_IWUSR);
    EXPECT_FALSE(DoesFileHaveReadOnlyAttribute("file.txt"));
    // A missing file also returns 0.
    EXPECT_EQ(SetFileReadOnlyAttribute("missing.txt", true), 0);
}

TEST_F(PathUtils, FileTimes) {
    WriteBytes("a.txt", "");
    WriteBytes("b.txt", "");
    // 1234567 ticks are a fraction of a second, just as the 1000000 ticks below are a tenth of
    // one.
    const uint64_t t = FileTimeFromPosixTime(1300000000) + 1234567;     // with a fraction of a second
    ASSERT_EQ(SetFileTime("A.txt", t, 4), 1);
    // The modified time comes back in whole seconds, with the fraction dropped.
    EXPECT_EQ(GetFileTime("a.txt", kFileTimeModified), FileTimeFromPosixTime(1300000000));
    ASSERT_EQ(SetFileTime("a.txt", FileTimeFromPosixTime(1200000000), 2), 1);
    // Setting the access time leaves the modified time as it was.
    EXPECT_EQ(GetFileTime("a.txt", kFileTimeAccessed), FileTimeFromPosixTime(1200000000));
    EXPECT_EQ(GetFileTime("a.txt", kFileTimeModified), FileTimeFromPosixTime(1300000000));   // kept
    EXPECT_EQ(GetFileTime("missing.txt", kFileTimeModified), 0u);
    EXPECT_EQ(SetFileTime("missing.txt", t, 4), 0);

    ASSERT_EQ(SetFileTime("b.txt", FileTimeFromPosixTime(1300000001), 1), 1);
    EXPECT_EQ(FileIsNewer("b.txt", "a.txt"), 1);
    EXPECT_EQ(FileIsNewer("a.txt", "b.txt"), 0);
    // Within one second: a file written after the other is newer all the same.
    ASSERT_EQ(SetFileTime("b.txt", t + 1000000, 1), 1);                   // a tenth of a second after a.txt
    // FileIsNewer compares below the second: b, set 1000000 ticks after a's time, wins even though
    // both read back as the same second.
    EXPECT_EQ(FileIsNewer("b.txt", "a.txt"), 1);
    EXPECT_EQ(FileIsNewer("a.txt", "b.txt"), 0);
    ASSERT_EQ(SetFileTime("b.txt", t, 1), 1);
    EXPECT_EQ(FileIsNewer("b.txt", "a.txt"), 0) << "the same moment is not newer";
    // A wildcard name and a missing file both give 0.
    EXPECT_EQ(FileIsNewer("*.txt", "a.txt"), 0);
    EXPECT_EQ(FileIsNewer("b.txt", "missing.txt"), 0);

    // Converting the zero point there and back returns 0, and the next line pins the fixed value
    // that point maps to.
    EXPECT_EQ(PosixTimeFromFileTime(FileTimeFromPosixTime(0)), 0);
    EXPECT_EQ(FileTimeFromPosixTime(0), 116444736000000000ull);
}

TEST(PathTimes, DosDateAndTime) {
    tm midnight = {};
    midnight.tm_year = 80;
    midnight.tm_mday = 1;
    // tm_isdst of -1 lets mktime decide daylight saving, so the expected value is local midnight
    // on the day that the zero DOS date denotes.
    midnight.tm_isdst = -1;
    const uint64_t expected = FileTimeFromPosixTime(int64_t(mktime(&midnight)));
    // The date packs the year offset in bits 9 and up, the month in bits 5 to 8 and the day in
    // bits 0 to 4; a zero year with month 1 and day 1 is the earliest date, and a time of 0 is
    // midnight.
    EXPECT_EQ(GetFileTimeFromDosDateTime((0 << 9) | (1 << 5) | 1, 0), expected);

    // 2004-07-15 13:45:30 and back.
    const unsigned short date = (24 << 9) | (7 << 5) | 15;
    // The time packs hours from bit 11, minutes from bit 5 and halved seconds in bits 0 to 4, so
    // 15 stands for 30 seconds.
    const unsigned short dosTime = (13 << 11) | (45 << 5) | 15;
    const uint64_t time = GetFileTimeFromDosDateTime(date, dosTime);
    unsigned short d = 1, t = 1;
    GetDosDateTimeFromFileTime(time, &d, &t);
    EXPECT_EQ(d, date);
    EXPECT_EQ(t, dosTime);
    // A time before the DOS range gives a zero date.
    GetDosDateTimeFromFileTime(FileTimeFromPosixTime(0) - 1, &d, &t);   // before 1980: no DOS time
    EXPECT_EQ(d, 0);
}

TEST(PathText, BuildingAndTakingApart) {
    // A separator is added only when the folder does not already end in one of either kind; an
    // empty folder gives the bare name, and an empty name leaves the trailing separator.
    struct { const char* folder; const char* name; const char* expected; } joins[] = {
        { "Data", "x.txt", "Data/x.txt" }, { "Data/", "x.txt", "Data/x.txt" }, { "Data\\", "x", "Data\\x" },
        { "", "x.txt", "x.txt" }, { "Data", "", "Data/" },
    };
    char out[kMaxPathLength];
    for (const auto& j : joins) {
        MakePathName(out, j.folder, j.name);
        EXPECT_STREQ(out, j.expected) << j.folder << " + " << j.name;
    }
    // An extension is appended as given, or from a separate dot argument, with the same result.
    MakePathName(out, "Data", "x", ".txt");
    EXPECT_STREQ(out, "Data/x.txt");
    MakePathName(out, "Data", "x", ".", "txt");
    EXPECT_STREQ(out, "Data/x.txt");
    // The native form joins with a backslash.
    AppendFileNameToDirectoryNameNative(out, "Data", "x");
    EXPECT_STREQ(out, "Data\\x");
    strcpy(out, "Data");
    AppendPathSeparatorIfNeeded(out);
    // The second call sees the trailing slash and adds nothing.
    AppendPathSeparatorIfNeeded(out);
    EXPECT_STREQ(out, "Data/");
    strcpy(out, "Data");
    MakePathName(out, out, "self");                 // the output may be the folder
    EXPECT_STREQ(out, "Data/self");
    std::string longName(2000, 'n');
    MakePathName(out, "Data", longName.c_str());
    EXPECT_EQ(strlen(out), kMaxPathLength - 1);     // cut at the limit, never past it

    // GetFileExtension returns from the last dot of the last segment, dot included, so dots in
    // folder names are ignored and only .gz of .tar.gz comes back. StripFileNameFromPathName keeps
    // the trailing separator, and a bare name strips to empty.
    struct { const char* path; const char* extension; const char* stripped; } parts[] = {
        { "a/b.c/file.txt", ".txt", "a/b.c/" }, { "a/b.c/file", "", "a/b.c/" },
        { "a\\x.tar.gz", ".gz", "a\\" }, { "plain", "", "" },
    };
    for (const auto& p : parts) {
        EXPECT_STREQ(GetFileExtension(p.path), p.extension) << p.path;
        strcpy(out, p.path);
        StripFileNameFromPathName(out);
        EXPECT_STREQ(out, p.stripped) << p.path;
    }
    strcpy(out, "dir.d/name.txt");
    // A missing dot is added, an existing extension is replaced, and an empty extension removes
    // the dot as well.
    SetFileExtension(out, "BAK");
    EXPECT_STREQ(out, "dir.d/name.BAK");
    SetFileExtension(out, ".tga");
    EXPECT_STREQ(out, "dir.d/name.tga");
    SetFileExtension(out, "");
    EXPECT_STREQ(out, "dir.d/name");
    strcpy(out, "a/b/");
    RemoveTrailingSlash(out);
    // Once no slash trails, the call changes nothing.
    RemoveTrailingSlash(out);
    EXPECT_STREQ(out, "a/b");
    // A leading slash of either kind counts as absolute.
    EXPECT_TRUE(DoesFilenameHaveAbsolutePath("/x"));
    EXPECT_TRUE(DoesFilenameHaveAbsolutePath("\\x"));
    EXPECT_FALSE(DoesFilenameHaveAbsolutePath("x/y"));

    char available[kMaxPathLength];
    // %d is filled with the first free number; nothing exists in that folder, so 0 is used.
    EXPECT_TRUE(GetAvilableFileName(available, "/nonexistent-folder/shot%d.tga"));
    EXPECT_STREQ(available, "/nonexistent-folder/shot0.tga");
    // Here the temporary name comes back empty.
    GetTempFilePathName(available, "x");
    EXPECT_STREQ(available, "");
}

} // namespace
