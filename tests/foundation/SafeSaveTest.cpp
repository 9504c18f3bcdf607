// Saving replaces a file through a temporary beside it: the old file survives
// every failure, and no temporary stays behind.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "foundation/PathUtils.h"
#include "foundation/ZipArchive.h"
#include "tests/foundation/ChildProcess.h"
#include "tests/foundation/ZipFixture.h"

namespace {

// Every test seeds the file with this text, so reading it back afterwards shows the old file
// survived.
const char kOld[] = "the old contents";

ino_t InodeOf(const std::string& path) {
    struct stat info;
    // Returns 0 when stat fails, so a missing file compares as inode 0.
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Names in the folder that are left-over temporaries.
int CountTemporaries(const std::string& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // A name must be longer than the seven-byte suffix, so a file called just ".saving" is not
        // counted; temporaries look like ".x.dat.saving".
        if (name.size() > 7 && name.compare(name.size() - 7, 7, ".saving") == 0)
            ++count;
    }
    return count;
}

// Opens, writes and closes; true only when every step succeeded.
bool SaveBytes(const char* name, const std::string& bytes, unsigned int flags = 0) {
    CFile file;
    if (!file.Open(name, flags | kFileCreate | kFileWrite))
        return false;
    // The write is checked before Close runs, and `file.Close() && written` calls Close first, so
    // the file is closed even when the write came up short.
    const bool written = file.Write(bytes.data(), uint32_t(bytes.size())) == bytes.size();
    return file.Close() && written;
}

} // namespace

class SafeSaveTest : public ZipFixture {
protected:
    SafeSaveTest() : ZipFixture(true) {}
};

// Case-insensitive lookup, append mode and permission bits are all checked against the
// replace-by-rename save.
TEST_F(SafeSaveTest, ASaveReplacesTheFileKeepingItsModeAndLeavesNoTemporary) {
    WriteBytes("Saves/x.dat", kOld);
    ASSERT_EQ(chmod("Saves/x.dat", 0640), 0);
    const ino_t before = InodeOf("Saves/x.dat");
    EXPECT_TRUE(SaveBytes("Saves/x.dat", "new"));
    EXPECT_EQ(ReadBytes("Saves/x.dat"), "new");
    EXPECT_NE(InodeOf("Saves/x.dat"), before);                 // a new file renamed over, never the old one cut
    struct stat info;
    ASSERT_EQ(stat("Saves/x.dat", &info), 0);
    // The 07777 mask keeps the permission and special bits and drops the file-type bits, so the
    // replacement must carry the old 0640 mode.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(CountTemporaries("Saves"), 0);

    // A file named with other case is the one replaced; a new name is created.
    EXPECT_TRUE(SaveBytes("SAVES/X.DAT", "upper"));
    // Reading under the original spelling proves the upper-case save matched and replaced the
    // existing file rather than creating a second one.
    EXPECT_EQ(ReadBytes("Saves/x.dat"), "upper");
    EXPECT_TRUE(SaveBytes("Saves/y.dat", "fresh"));
    EXPECT_EQ(ReadBytes("Saves/y.dat"), "fresh");
    EXPECT_EQ(CountTemporaries("Saves"), 0);

    // Appending still writes to the file itself.
    CFile log;
    // With kFileAppend the save appends to the existing bytes, which a fresh temporary could not
    // hold.
    ASSERT_TRUE(log.Open("Saves/y.dat", kFileCreate | kFileWrite | kFileAppend));
    log.WriteString("+more");
    EXPECT_TRUE(log.Close());
    EXPECT_EQ(ReadBytes("Saves/y.dat"), "fresh+more");
}

TEST_F(SafeSaveTest, TheNewBytesAppearOnlyAtClose) {
    WriteBytes("x.dat", kOld);
    CFile file;
    ASSERT_TRUE(file.Open("x.dat", kFileCreate | kFileWrite));
    file.WriteString("half written");
    EXPECT_EQ(ReadBytes("x.dat"), kOld);
    // While the writer is open, exactly one temporary holds the half-written bytes.
    EXPECT_EQ(CountTemporaries("."), 1);
    file.Discard();                                             // a writer that gives up keeps the old file
    EXPECT_EQ(ReadBytes("x.dat"), kOld);
    EXPECT_EQ(CountTemporaries("."), 0);
    // Discard also closes the file.
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(SafeSaveTest, FailuresKeepTheOldFileAndRemoveTheTemporary) {
    // Asked once, before any case runs, whether this process may give up super-user rights.
    const bool canDrop = CanDropSuperUser();
    // The test folder must be reachable by the unprivileged user.
    ASSERT_EQ(chmod(m_Root.c_str(), 0755), 0);
    // 256 KiB, far past the 1024-byte size limit of the full-disk case, so that write must fail.
    const std::string big(256 * 1024, 'n');
    struct Case {
        const char* what;
        bool needsUnprivileged;
        std::function<void()> setUp;        // in the parent
        std::function<bool()> fault;        // in the child, before the save
    } cases[] = {
        {"a full disk", false, [] {}, [] { LimitFileSize(1024); return true; }},
        {"a write-protected folder", true, [] { chmod("Saves", 0555); }, [] { return DropSuperUser(); }},
        {"a read-only file", true, [] { chmod("Saves/x.dat", 0444); }, [] { return DropSuperUser(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a way to drop privileges the protection cases would succeed as super-user, so
        // they are skipped while the full-disk case still runs.
        if (c.needsUnprivileged && !canDrop)
            continue;                       // reported below
        // Each case starts from a fresh folder, since the previous case may have changed its
        // modes.
        std::filesystem::remove_all("Saves");
        WriteBytes("Saves/x.dat", kOld);
        chmod("Saves", 0755);
        c.setUp();
        // The fault runs in a child so the size limit and the changed user never reach the test
        // process; 2 means the fault could not be set, 1 the save claimed success, 0 it reported
        // failure.
        const int saved = RunInChild([&] {
            if (!c.fault())
                return 2;
            return SaveBytes("Saves/x.dat", big) ? 1 : 0;
        });
        // Permissions are restored before checking, so the reads, the temporary count and the next
        // case's removal all work.
        chmod("Saves", 0755);
        EXPECT_EQ(saved, 0) << "the save must answer false";
        EXPECT_EQ(ReadBytes("Saves/x.dat"), kOld);
        EXPECT_EQ(CountTemporaries("Saves"), 0);
    }
    // The skip comes after the loop so the full-disk case is still reported as run.
    if (!canDrop)
        GTEST_SKIP() << "protection cases not run: the super-user's writes pass permission bits and this "
                        "process may not change its user";
}

TEST_F(SafeSaveTest, CloseOfAWrittenDeviceReportsTheLostBytes) {
    CFile file;
    // /dev/full accepts the open but fails every write with "no space left on device".
    ASSERT_TRUE(file.Open("/dev/full", kFileCreate | kFileWrite));
    const std::string bytes(100, 'x');
    file.Write(bytes.data(), uint32_t(bytes.size()));           // kept in the stream's buffer until the close
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(OnDisk("/dev/.full.saving"));                  // a device is written as it stands, never replaced
    // A compressed write whose target cannot take the record reports it too.
    ASSERT_TRUE(file.Open("/dev/full", kFileCreate | kFileWrite | kFileCompressed));
    file.WriteString("some text to compress");
    EXPECT_FALSE(file.Close());
}

TEST_F(SafeSaveTest, ALeftOverTemporaryIsTakenOverButALiveOneIsNot) {
    WriteBytes("x.dat", kOld);
    // A stale temporary that no one holds a lock on; the save takes it over and removes it.
    WriteBytes(".x.dat.saving", "left by a writer that died");
    EXPECT_TRUE(SaveBytes("x.dat", "new"));
    EXPECT_EQ(ReadBytes("x.dat"), "new");
    EXPECT_EQ(CountTemporaries("."), 0);

    // Another writer of the same file holds its temporary: this save is refused
    // and neither the file nor the other writer's temporary is touched.
    WriteBytes(".x.dat.saving", "busy");
    // flock locks belong to each open file description, so this second open conflicts with the
    // save's own lock even inside the same process.
    const int held = open(".x.dat.saving", O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    // The save must be refused, leaving both the saved file and the other writer's temporary as
    // they were.
    EXPECT_FALSE(SaveBytes("x.dat", "newer"));
    EXPECT_EQ(ReadBytes("x.dat"), "new");
    EXPECT_EQ(ReadBytes(".x.dat.saving"), "busy");
    close(held);
}

TEST_F(SafeSaveTest, ALinkKeepsPointingAtTheReplacedFile) {
    WriteBytes("Real/x.dat", kOld);
    // The relative target is resolved from the link's folder, here the current one.
    ASSERT_EQ(symlink("Real/x.dat", "link.dat"), 0);
    EXPECT_TRUE(SaveBytes("link.dat", "through the link"));
    struct stat info;
    ASSERT_EQ(lstat("link.dat", &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadBytes("Real/x.dat"), "through the link");
    // The temporary must be gone from both the target's folder and the link's folder.
    EXPECT_EQ(CountTemporaries("Real") + CountTemporaries("."), 0);
}

// Through a link whose target's path is too long for its temporary beside it,
// the save is refused: a cut temporary name would be another file's, here one
// that happens to exist with that name.
TEST_F(SafeSaveTest, ALinkToAPathTooLongForItsTemporaryIsRefused) {
    std::string folder = AbsolutePath("Deep");
    // The target path comes out four bytes short of kMaxPathLength, while its temporary adds a
    // leading dot and ".saving", eight bytes more, so the temporary's name cannot fit.
    const size_t wanted = kMaxPathLength - 4 - std::string("/x.dat").size();   // the file's path 1020 long
    while (folder.size() < wanted)
        folder += "/" + std::string(std::min<size_t>(200, wanted - folder.size() - 1), 'd');
    ASSERT_EQ(folder.size(), wanted);
    std::filesystem::create_directories(folder);
    const std::string real = folder + "/x.dat";
    ASSERT_LT(real.size(), size_t(kMaxPathLength));
    // Both checks pin the case down: the file's own path fits, and its temporary's path does not.
    ASSERT_GE(real.size() + 8, size_t(kMaxPathLength));
    WriteBytes("Deep/placeholder", "");
    {
        FILE* file = fopen(real.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        fputs(kOld, file);
        fclose(file);
    }
    // What the temporary's name would have been cut to.
    const std::string cut = (folder + "/.x.dat.saving").substr(0, kMaxPathLength - 1);
    {
        FILE* file = fopen(cut.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        fputs("someone else's", file);
        fclose(file);
    }
    ASSERT_EQ(symlink(real.c_str(), "link.dat"), 0);
    EXPECT_FALSE(SaveBytes("link.dat", "through the link"));
    // Clears any temporary the refused save may have recorded for the link before the contents are
    // checked.
    CFileBuf::DropAbandonedReplacement("link.dat");
    auto contents = [](const std::string& path) {
        std::string text;
        if (FILE* file = fopen(path.c_str(), "rb")) {
            char buffer[64];
            text.assign(buffer, fread(buffer, 1, sizeof buffer, file));
            fclose(file);
        }
        return text;
    };
    EXPECT_EQ(contents(real), kOld);
    EXPECT_EQ(contents(cut), "someone else's");
}

TEST_F(SafeSaveTest, WritabilityAsksTheFolderToo) {
    if (!CanDropSuperUser())
        GTEST_SKIP() << "running as the super-user without the right to change user: permission bits do not apply";
    ASSERT_EQ(chmod(m_Root.c_str(), 0755), 0);
    WriteBytes("Locked/x.dat", kOld);
    WriteBytes("Open/x.dat", kOld);
    ASSERT_EQ(chmod("Locked/x.dat", 0666), 0);
    ASSERT_EQ(chmod("Open/x.dat", 0666), 0);
    ASSERT_EQ(chmod("Open", 0777), 0);
    ASSERT_EQ(chmod("Locked", 0555), 0);
    const int answers = RunInChild([] {
        if (!DropSuperUser())
            return 255;
        // One bit per question, so a single exit code carries all four answers; 255 means the
        // child could not change user.
        return (CFile::IsWritable("Locked/x.dat") ? 1 : 0) | (CFile::IsWritable("Locked/new.dat") ? 2 : 0) |
               (CFile::IsWritable("Open/x.dat") ? 4 : 0) | (CFile::IsWritable("Open/new.dat") ? 8 : 0);
    });
    chmod("Locked", 0755);
    // Only the open folder's answers hold: a writable file inside a read-only folder counts as not
    // writable, because its replacement could not be created there.
    EXPECT_EQ(answers, 4 | 8);
}

// ---------------------------------------------------------------- zip member rewrites

TEST_F(SafeSaveTest, AZipRewriteBuildsTheNewArchiveBesideTheOld) {
    MakeZip("t.zip", "src", {{"a.txt", "alpha"}, {"b.txt", "beta"}});
    const ino_t before = InodeOf("t.zip");
    CZipArchive archive;
    ASSERT_TRUE(archive.OpenArchive(AbsolutePath("t.zip").c_str(), CZipArchive::kWritable, "", true, kFileNativePath));
    CFile file;
    ASSERT_TRUE(file.Open(archive.OpenAFileWithinArchive("a.txt", kFileCreate | kFileWrite), kFileWrite));
    file.WriteString("a new alpha");
    // While a member is being written, the new archive is built in a temporary beside the old one.
    EXPECT_EQ(CountTemporaries("."), 1);
    EXPECT_TRUE(Shell("test \"$(unzip -p t.zip a.txt)\" = alpha"));     // the old archive until the commit
    EXPECT_TRUE(file.Close());
    // A changed inode shows the archive was replaced by a rename at Close.
    EXPECT_NE(InodeOf("t.zip"), before);
    EXPECT_EQ(CountTemporaries("."), 0);
    // unzip -t checks every member's CRC.
    EXPECT_TRUE(Shell("unzip -tq t.zip"));
    EXPECT_TRUE(Shell("test \"$(unzip -p t.zip a.txt)\" = 'a new alpha'"));

    // A rewrite given up leaves the archive as it was, and it still reads.
    ASSERT_TRUE(file.Open(archive.OpenAFileWithinArchive("b.txt", kFileCreate | kFileWrite), kFileWrite));
    file.WriteString("dropped");
    file.Discard();
    EXPECT_EQ(CountTemporaries("."), 0);
    // The same archive object still reads the unchanged member after the discarded rewrite.
    EXPECT_EQ(ReadAll(archive.OpenAFileWithinArchive("b.txt", kFileRead)), "beta");
    EXPECT_EQ(ReadAll(archive.OpenAFileWithinArchive("a.txt", kFileRead)), "a new alpha");
}

TEST_F(SafeSaveTest, AZipRewriteOnAFullDiskKeepsTheOldArchive) {
    // The 3000-byte member makes the archive big enough that the limit of its size plus 100 lets
    // the rewrite start but cannot take the 64 KiB member.
    MakeZip("t.zip", "src", {{"a.txt", "alpha"}, {"b.txt", std::string(3000, 'b')}});
    const std::string old = ReadBytes("t.zip");
    const std::string big(64 * 1024, 'n');
    const std::string path = AbsolutePath("t.zip");
    // Codes 2 and 3 mark setup failures, kept apart from 0, the save reporting its failure.
    const int saved = RunInChild([&] {
        LimitFileSize(old.size() + 100);
        CZipArchive archive;
        if (!archive.OpenArchive(path.c_str(), CZipArchive::kWritable, "", true, kFileNativePath))
            return 2;
        CFile file;
        if (!file.Open(archive.OpenAFileWithinArchive("a.txt", kFileCreate | kFileWrite), kFileWrite))
            return 3;
        file.Write(big.data(), uint32_t(big.size()));
        return file.Close() ? 1 : 0;
    });
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(ReadBytes("t.zip"), old);
    EXPECT_EQ(CountTemporaries("."), 0);
}

TEST_F(SafeSaveTest, AZipRewriteKilledAtRandomLeavesAnArchiveThatMounts) {
    std::vector<std::pair<std::string, std::string>> members;
    for (int i = 0; i < 20; ++i)
        members.push_back({"m" + std::to_string(i) + ".txt", std::string(2000 + i * 100, char('a' + i))});
    MakeZip("t.zip", "src", members);
    const std::string path = AbsolutePath("t.zip");
    // A fixed seed for rand_r makes the kill delays the same on every run.
    unsigned int seed = 26;
    for (int kill = 0; kill < 50; ++kill) {
        // Flushing before fork keeps buffered output from being printed twice, once by each
        // process.
        fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Rewrites members over and over, each a version its content names.
            CZipArchive archive;
            if (!archive.OpenArchive(path.c_str(), CZipArchive::kWritable, "", true, kFileNativePath))
                _exit(2);
            // The loop never ends by itself; the child leaves only when killed or through exit
            // codes 2 to 4, which the check on its status reports.
            for (int round = 0;; ++round) {
                const std::string name = "m" + std::to_string(round % 20) + ".txt";
                CFile file;
                if (!file.Open(archive.OpenAFileWithinArchive(name.c_str(), kFileCreate | kFileWrite), kFileWrite))
                    _exit(3);
                // Rewrites range from "version N" up to 1800 more dots, so the archive's size
                // changes from one rewrite to the next.
                const std::string text = "version " + std::to_string(round) + std::string(size_t(round % 7) * 300, '.');
                file.Write(text.data(), uint32_t(text.size()));
                if (!file.Close())
                    _exit(4);
            }
        }
        // The kill lands after 0 to 3999 microseconds, at a different step of a rewrite each time.
        usleep(useconds_t(rand_r(&seed) % 4000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, code " << WEXITSTATUS(status);
        // Every tenth kill, a full CRC check by unzip runs on top of the quicker reads below.
        if (kill % 10 == 9) {
            ASSERT_TRUE(Shell("unzip -tq t.zip")) << "kill " << kill;     // every CRC too, now and then
        }

        CZipArchive archive;
        ASSERT_TRUE(archive.OpenArchive(path.c_str(), CZipArchive::kReadOnly, "", false, kFileNativePath))
            << "kill " << kill;
        ASSERT_EQ(archive.GetNumEntries(), 20u);
        for (int i = 0; i < 20; ++i) {
            const std::string name = "m" + std::to_string(i) + ".txt";
            const std::string text = ReadAll(archive.OpenAFileWithinArchive(name.c_str(), kFileRead));
            const bool original = text == members[size_t(i)].second;
            // Each member must read back whole, as either its original bytes or some rewrite.
            ASSERT_TRUE(original || text.compare(0, 8, "version ") == 0) << "kill " << kill << " " << name;
        }
    }
    EXPECT_TRUE(Shell("unzip -tq t.zip"));
}
