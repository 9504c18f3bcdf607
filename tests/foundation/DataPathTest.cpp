#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "foundation/File.h"
#include "foundation/ZipArchive.h"
#include "tests/foundation/ZipFixture.h"

// A program folder "prog" with a program file "Game" and a data folder "Data".
class DataPathTest : public ZipFixture {
protected:
    void SetUp() override {
        ZipFixture::SetUp();
        // Gives the program file leading bytes of its own, so an archive appended later starts at
        // a nonzero offset.
        WriteBytes("prog/Game", "\x7F" "ELF not really a program\n");
        WriteBytes("prog/Data/loose.txt", "loose");
    }

    void Mount(CFile::CUseDatFileOption dat = CFile::kUseDatFile,
               CFile::CEnumerateAndUseZipFilesOption zips = CFile::kEnumerateAndUseZipFiles) {
        // The folder and program path are passed as absolute paths, which the working-folder test
        // relies on after its chdir.
        CFile::SetDataPathFrom(AbsolutePath("prog").c_str(), AbsolutePath("prog/Game").c_str(), "Data", dat, zips);
    }

    // Appends an archive of the members to the program file, its offsets adjusted.
    void AppendArchiveToProgram(const std::vector<std::pair<std::string, std::string>>& members) {
        MakeZip("app.zip", "stage/app", members);
        WriteBytes("prog/Game", ReadBytes("prog/Game") + ReadBytes("app.zip"));
        // zip -A adjusts the offsets in the appended archive to allow for the program bytes in
        // front of it, so the archive can be read from inside the program file.
        ASSERT_TRUE(Shell("zip -q -A prog/Game"));
    }
};

TEST_F(DataPathTest, ProgramArchiveThenDataZipThenDataDat) {
    MakeZip("prog/Data.ZIP", "stage/zipped", {{"x.txt", "from Data.ZIP"}});
    MakeZip("prog/Data.DAT", "stage/dat", {{"x.txt", "from Data.DAT"}});
    AppendArchiveToProgram({{"x.txt", "from the program"}});
    Mount();
    EXPECT_EQ(UsingZipFile, 1);
    EXPECT_EQ(ReadAll("x.txt"), "from the program");
    EXPECT_EQ(CZipArchiveTree::GetpZipArchiveTree()->GetNumRoots(), 1u);   // the others are not tried
    CFile::CloseDataPath();
    EXPECT_EQ(UsingZipFile, 0);

    // Overwriting the program file removes the appended archive, so the next mount falls back to
    // Data.ZIP.
    WriteBytes("prog/Game", "\x7F" "ELF without an archive\n");
    Mount();
    EXPECT_EQ(ReadAll("x.txt"), "from Data.ZIP");
    CFile::CloseDataPath();

    std::remove("prog/Data.ZIP");
    Mount();
    EXPECT_EQ(ReadAll("x.txt"), "from Data.DAT");
    CFile::CloseDataPath();

    // The dat-file option leaves every archive beside the program alone.
    Mount(CFile::kDontUseDatFile);
    EXPECT_EQ(UsingZipFile, 0);
    EXPECT_EQ(ReadAll("x.txt"), "<none>");
    EXPECT_EQ(ReadAll("loose.txt"), "loose");
}

TEST_F(DataPathTest, QxdArchivesMountSortedIgnoringCaseAndTheLastWins) {
    MakeZip("prog/B.QXD", "stage/b", {{"q.txt", "from B"}});
    MakeZip("prog/a.QXD", "stage/a", {{"q.txt", "from a"}, {"only-a.txt", "only in a"}});
    MakeZip("prog/Data.ZIP", "stage/zipped", {{"q.txt", "from Data.ZIP"}, {"base.txt", "base"}});
    Mount();
    // There are three roots, both QXD archives plus Data.ZIP. Sorted ignoring case, a.QXD mounts
    // before B.QXD, so B's q.txt wins, while names found in only one archive stay visible.
    EXPECT_EQ(CZipArchiveTree::GetpZipArchiveTree()->GetNumRoots(), 3u);
    EXPECT_EQ(ReadAll("q.txt"), "from B");
    EXPECT_EQ(ReadAll("only-a.txt"), "only in a");
    EXPECT_EQ(ReadAll("base.txt"), "base");
}

TEST_F(DataPathTest, DataFolderZipsServeTheirFolderBeforeRootArchives) {
    MakeZip("inner.zip", "stage/inner", {{"p.txt", "packed twice"}});
    MakeZip("prog/Data.ZIP", "stage/zipped", {{"Sounds/x.wav", "root x"}, {"Sounds/y.wav", "root y"}});
    // A zip inside the root archive is mounted through the archives.
    ASSERT_TRUE(Shell("cp inner.zip stage/zipped/Packs.zip && cd stage/zipped && zip -q -0 ../../prog/Data.ZIP Packs.zip"));
    MakeZip("prog/Data/Sounds.zip", "stage/sounds", {{"x.wav", "sounds x"}});
    MakeZip("prog/Data/Music/Extra.zip", "stage/extra", {{"e.ogg", "extra e"}});
    MakeZip("prog/Data/cache/y.zip", "stage/cachey", {{"z.txt", "cached"}});
    Mount();

    EXPECT_EQ(ReadAll("Sounds/x.wav"), "sounds x");
    EXPECT_EQ(ReadAll("sounds/X.WAV"), "sounds x");
    // The deepest covering archive answers alone: Sounds.zip has no y.wav, the root archive does.
    EXPECT_EQ(ReadAll("Sounds/y.wav"), "root y");
    EXPECT_EQ(ReadAll("Music/Extra/e.ogg"), "extra e");
    EXPECT_EQ(ReadAll("x.wav"), "<none>");
    EXPECT_EQ(ReadAll("Packs/p.txt"), "packed twice");
    // y.zip lies in a subfolder of the data folder and is not mounted, so its member is neither
    // readable nor reported as inside an archive.
    EXPECT_EQ(ReadAll("cache/y/z.txt"), "<none>");
    EXPECT_FALSE(CFile::IsFileInAnArchive("cache/y/z.txt", 0));

    // The zip-files option leaves the data folder's archives alone.
    CFile::CloseDataPath();
    Mount(CFile::kUseDatFile, CFile::kDontEnumerateZipFiles);
    EXPECT_EQ(ReadAll("Sounds/x.wav"), "root x");
}

TEST_F(DataPathTest, EverythingStaysReadableAfterTheWorkingFolderMoves) {
    MakeZip("prog/Data.ZIP", "stage/zipped", {{"x.txt", "from Data.ZIP"}});
    MakeZip("prog/Data/Sounds.zip", "stage/sounds", {{"x.wav", "sounds x"}});
    Mount();
    WriteBytes("prefs/marker", "");
    // Changing the working folder after mounting checks that the mounted paths do not depend on
    // it.
    ASSERT_EQ(chdir(AbsolutePath("prefs").c_str()), 0);
    // Sounds.zip is read on first use, which comes only now.
    EXPECT_EQ(ReadAll("Sounds/x.wav"), "sounds x");
    EXPECT_EQ(ReadAll("x.txt"), "from Data.ZIP");
    EXPECT_EQ(ReadAll("loose.txt"), "loose");
    EXPECT_TRUE(CFile::Exists("Sounds/x.wav"));
}

TEST_F(DataPathTest, MountingTwiceEndsTheProgram) {
    MakeZip("prog/Data.ZIP", "stage/zipped", {{"x.txt", "from Data.ZIP"}});
    Mount();
    ASSERT_EQ(UsingZipFile, 1);
    // A second mount without CloseDataPath must end the process with code 255, which the death
    // test observes in a child.
    EXPECT_EXIT(Mount(), testing::ExitedWithCode(255), "");
}
