/*
 * Checks how enumeration merges loose files under the data folder with members of one mounted root
 * archive, and how a play list orders and shuffles names. Each FileEnumTest case writes disk
 * files, mounts root.zip through MountRoot, then fills a CFileEnumInputs with a look-in folder,
 * extensions, a recursion mode and a report flag, and compares the sorted names that Enumerate
 * returns. The FileListTest cases drive CFileList directly: AddFile fills it, and successive
 * GetNextFilePartialPathName calls walk it in an order that RandomizeList or a forced name
 * changes.
 */
#include "foundation/FileEnum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/FileList.h"
#include "foundation/JString.h"
#include "foundation/Rand.h"
#include "tests/foundation/FileEnumFixture.h"

// Res/a.txt exists both on disk and in the archive, and Res/b.txt only in the archive. Two names
// come back, and the size 6 is that of the disk text "disk a", not the archive's.
TEST_F(FileEnumTest, DiskFileAndArchiveMemberOfTheSameNameGiveOneName) {
    WriteBytes("Res/a.txt", "disk a");
    MountRoot({{"Res/a.txt", "archive a"}, {"Res/b.txt", "archive b"}});
    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension("Res/", "txt");
    CFileNameArray names;
    ASSERT_EQ(names.BuildList(&inputs, 0), 2u);
    EXPECT_STREQ(names.GetFileNameCharPtr(0), "Res/a.txt");   // the disk comes first
    EXPECT_EQ(names.GetFileSize(0), 6u);
    EXPECT_STREQ(names.GetFileNameCharPtr(1), "Res/b.txt");
    EXPECT_NE(names.GetLastWriteFileTime(1), 0u);            // archive members carry their time
    // The member the enumeration skipped is unmarked, so the disk file wins the open.
    EXPECT_EQ(ReadAll("Res/a.txt"), "disk a");
    EXPECT_EQ(ReadAll("Res/b.txt"), "archive b");
    // The rough count gives 3, one more than the 2 names BuildList kept, so it still counts the
    // duplicate a.txt from both sources.
    EXPECT_EQ(CFile::RoughCountFiles(&inputs, 0), 3u);
    // Stripping the look-in folder "Res/" and then the extension leaves bare names in the order
    // BuildList produced, since Names does not sort.
    names.StripBaseFolderFromFileNames(&inputs);
    names.StripExtensionFromFileNames(&inputs);
    EXPECT_EQ(Names(names), (std::vector<std::string>{"a", "b"}));
}

// Names under a dash folder such as "-old" disappear only in kRecurseSkipDashFolders, while a dash
// file name like "-x.txt" stays in every mode. "Res/v1.2/skipped.txt" appears in no mode, and
// "Other/no.txt" lies outside the look-in folder.
TEST_F(FileEnumTest, RecursionModesAndDashFoldersOnDiskAndInArchives) {
    for (const char* name : {"Res/z.txt", "Res/-x.txt", "Res/-old/x.txt", "Res/keep/y.txt", "Res/keep/deeper/w.txt",
                             "Res/v1.2/skipped.txt"})
        WriteBytes(name, "d");
    MountRoot({{"Res/-ax.txt", "a"}, {"Res/-old/ax.txt", "a"}, {"Res/keep/ay.txt", "a"}, {"Res/az.TXT", "a"},
               {"Res/keep/-old/aw.txt", "a"}, {"Other/no.txt", "a"}});
    struct Case {
        CRecurseFoldersFlags mode;
        std::vector<std::string> expected;
    } cases[] = {
        {kRecurseAllFolders,
         {"Res/-ax.txt", "Res/-old/ax.txt", "Res/-old/x.txt", "Res/-x.txt", "Res/az.TXT", "Res/keep/-old/aw.txt",
          "Res/keep/ay.txt", "Res/keep/deeper/w.txt", "Res/keep/y.txt", "Res/z.txt"}},
        {kRecurseSkipDashFolders,
         {"Res/-ax.txt", "Res/-x.txt", "Res/az.TXT", "Res/keep/ay.txt", "Res/keep/deeper/w.txt", "Res/keep/y.txt",
          "Res/z.txt"}},
        // Without subfolders on disk; an archive's members are found at every depth.
        {kRecurseNoSubfolders,
         {"Res/-ax.txt", "Res/-old/ax.txt", "Res/-x.txt", "Res/az.TXT", "Res/keep/-old/aw.txt", "Res/keep/ay.txt",
          "Res/z.txt"}},
    };
    for (const Case& test : cases) {
        CFileEnumInputs inputs;
        // The look-in and the extension differ in case from what is stored, and the extension has
        // a leading dot, yet ".txt" files and "az.TXT" all match.
        inputs.SetFileLookInAndExtension("res/", ".TXT");
        inputs.SetRecurseOptions(test.mode);
        std::vector<std::string> found = Enumerate(&inputs);
        // The disk reports the look-in path as given, the archive as stored.
        for (std::string& name : found)
            if (name.compare(0, 4, "res/") == 0)
                name.replace(0, 4, "Res/");
        EXPECT_EQ(Sorted(found), test.expected) << "mode " << test.mode;
    }
    CFileEnumInputs bare;
    bare.SetFileLookInAndExtension("Res/", "txt");
    bare.SetRecurseOptions(kRecurseNoSubfolders);
    // kReportNameOnly drops every folder, so archive members found below subfolders (aw.txt,
    // ax.txt, ay.txt) sit beside the top-level names.
    bare.SetPathAndNameFlag(kReportNameOnly);
    EXPECT_EQ(Sorted(Enumerate(&bare)),
              (std::vector<std::string>{"-ax.txt", "-x.txt", "aw.txt", "ax.txt", "ay.txt", "az.TXT", "z.txt"}));
}

// With no extension set nothing is found; an empty extension finds every file, including one with
// no extension; additional extensions add to the first.
TEST_F(FileEnumTest, ExtensionsDecideWhatMatches) {
    WriteBytes("Res/a.txt", "1");
    WriteBytes("Res/b.dat", "1");
    WriteBytes("Res/noext", "1");
    MountRoot({{"Res/c.txt", "1"}, {"Res/d.bin", "1"}});
    CFileEnumInputs none;
    none.ChangeLookIn("Res/");
    EXPECT_TRUE(Enumerate(&none).empty());
    CFileEnumInputs every;
    every.SetFileLookInAndExtension("Res/", "");
    EXPECT_EQ(Enumerate(&every),
              (std::vector<std::string>{"Res/a.txt", "Res/b.dat", "Res/c.txt", "Res/d.bin", "Res/noext"}));
    CFileEnumInputs two;
    two.SetFileLookInAndExtension("Res/", "txt");
    // A leading dot is accepted here as well as the bare "txt" used above.
    two.AppendAdditionalExtension(".bin");
    EXPECT_EQ(Enumerate(&two), (std::vector<std::string>{"Res/a.txt", "Res/c.txt", "Res/d.bin"}));
    // Six more appends go past the limit, and the count ends at kMaxExtensions, so appends beyond
    // it are not kept.
    for (int i = 0; i < 6; ++i)
        two.AppendAdditionalExtension("x");
    EXPECT_EQ(two.GetNumExtensions(), uint32_t(CFileEnumInputs::kMaxExtensions));
}

// SetFolderLookIn reports dash folders rather than files: "-Big", present on disk and in the
// archive, is listed once, "Plain" and "Sub" are not listed, and "-Deep" is found below the plain
// folder "Sub".
TEST_F(FileEnumTest, FoldersModeReportsDashFoldersOnce) {
    WriteBytes("Res/-Big/Properties.txt", "1");
    WriteBytes("Res/Plain/Properties.txt", "1");
    MountRoot({{"Res/-Big/Properties.txt", "1"}, {"Res/-Small/Properties.txt", "1"}, {"Res/Sub/-Deep/p.txt", "1"}});
    CFileEnumInputs inputs;
    inputs.SetFolderLookIn("Res/", true);
    EXPECT_EQ(Enumerate(&inputs), (std::vector<std::string>{"Res/-Big", "Res/-Small", "Res/Sub/-Deep"}));
    inputs.SetPathAndNameFlag(kReportNameOnly);
    EXPECT_EQ(Enumerate(&inputs), (std::vector<std::string>{"-Big", "-Deep", "-Small"}));
}

// A folder named cache in any letter case is left out, whether at the top or nested, and the
// ".ZIP" extension still matches "zip".
TEST_F(FileEnumTest, ZipSearchSkipsCacheFolders) {
    for (const char* name : {"a.zip", "cache/y.zip", "CACHE/w.zip", "Sub/b.ZIP", "Sub/Cache/c.zip"})
        WriteBytes(name, "not read");
    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension("", "zip");
    inputs.SetRecurseOptions(kRecurseAllFolders);
    // The sort is byte order, so "Sub/b.ZIP" (capital S) comes before "a.zip".
    EXPECT_EQ(Enumerate(&inputs), (std::vector<std::string>{"Sub/b.ZIP", "a.zip"}));
}

// EnumerateFiles writes names into the caller's table of rows of the given width, stops at the row
// count, and fills sizes when an array is given. Here 2 rows cap the result at 2, and the first
// size is the 5 bytes of "12345".
TEST_F(FileEnumTest, StaticArrayTakesNamesOnceUpToItsCount) {
    for (const char* name : {"Res/a.txt", "Res/b.txt", "Res/c.txt"})
        WriteBytes(name, "12345");
    MountRoot({{"Res/A.TXT", "1"}});
    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension("Res/", "txt");
    char names[2][16];
    uint32_t sizes[2] = {0, 0};
    EXPECT_EQ(CFile::EnumerateFiles(&inputs, &names[0][0], sizes, 16, 2, 0), 2u);
    EXPECT_EQ(sizes[0], 5u);
    // Rows of 8 bytes leave room for 7 characters, so the 9-character "Res/a.txt" ends the process
    // with code 255 and the message matched by this pattern.
    EXPECT_EXIT(
        {
            char tiny[4][8];
            CFile::EnumerateFiles(&inputs, &tiny[0][0], nullptr, 8, 4, 0);
        },
        testing::ExitedWithCode(255),
        "SYSTEM MESSAGE: Illegal file name \\.\\.\\. \"Res/.\\.txt\" is an illegal file name because it is more than 7 "
        "characters long");
}


// ---------------------------------------------------------------- play lists

class FileListTest : public ZipFixture {};


// With a fixed seed, each group of three calls after RandomizeList plays every item once. No name
// is played twice in a row, including where one pass ends and the next one begins.
TEST_F(FileListTest, RandomListNeverRepeatsAnItemAcrossAReshuffle) {
    LocalRand.Seed(12345);
    CFileList list;
    for (const char* name : {"a", "b", "c"})
        list.AddFile(name, 1);
    list.RandomizeList();
    std::string previous;
    for (int cycle = 0; cycle < 200; ++cycle) {
        std::vector<std::string> played;
        for (int i = 0; i < 3; ++i) {
            const std::string name = list.GetNextFilePartialPathName();
            EXPECT_NE(name, previous) << "cycle " << cycle;
            previous = name;
            played.push_back(name);
        }
        EXPECT_EQ(Sorted(played), (std::vector<std::string>{"a", "b", "c"})) << "cycle " << cycle;
    }
    CFileList empty;
    // An empty list gives a null pointer, not a name.
    EXPECT_EQ(empty.GetNextFilePartialPathName(), nullptr);
}

// Forcing a name plays it at once and moves it to just after the items already played: forcing "A"
// after a, b and c turns the order a, b, c, d into b, c, a, d. The forced name is matched ignoring
// case.
TEST_F(FileListTest, ForcedNameIsPlayedNextAndTheOthersKeepTheirOrder) {
    CFileList list;
    for (const char* name : {"a", "b", "c", "d"})
        list.AddFile(name, 1);
    EXPECT_STREQ(list.GetNextFilePartialPathName(), "a");
    EXPECT_STREQ(list.GetNextFilePartialPathName(), "b");
    EXPECT_STREQ(list.GetNextFilePartialPathName(), "c");
    EXPECT_STREQ(list.GetNextFilePartialPathName("A"), "a");
    EXPECT_STREQ(list.GetNextFilePartialPathName(), "d");
    std::vector<std::string> order;
    for (uint32_t i = 0; i < 4; ++i)
        order.push_back(list.GetSortedFilePartialPathName(i));
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "a", "d"}));
    EXPECT_STREQ(list.GetNextFilePartialPathName(), "b");   // an ordered list starts again
    // Forcing "d" right after "b" plays it next, and the following call resumes with "c".
    EXPECT_STREQ(list.GetNextFilePartialPathName("d"), "d");
    EXPECT_STREQ(list.GetNextFilePartialPathName(), "c");
    // After removal three names remain and GetString(0) is "b"; an index equal to the count gives
    // null.
    list.RemoveFile(0);
    EXPECT_EQ(list.GetNumItems(), 3u);
    EXPECT_STREQ(list.GetString(0), "b");
    EXPECT_EQ(list.GetString(3), nullptr);
}

