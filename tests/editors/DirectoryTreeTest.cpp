#include "editors/DirectoryTree.h"

#include <gtest/gtest.h>

#include "foundation/FileEnum.h"
#include "foundation/FileList.h"
#include "tests/foundation/ZipFixture.h"

class FileListTest : public ZipFixture {};

TEST_F(FileListTest, BuildStripsTheRootAndSortsAndTreesTheNames) {
    for (const char* name : {"Music/b.ogg", "Music/Sub/c.ogg", "Music/A.ogg"})
        WriteBytes(name, "1");
    CFileList list;
    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension("Music/", "ogg");
    ASSERT_EQ(list.BuildList(&inputs, CFileList::kSortedByName), 3u);
    EXPECT_STREQ(list.GetRootFolderPath(), "Music/");
    EXPECT_STREQ(list.GetSortedFilePartialPathName(0), "A.ogg");
    EXPECT_STREQ(list.GetSortedFilePartialPathName(1), "b.ogg");
    EXPECT_STREQ(list.GetSortedFilePartialPathName(2), "Sub/c.ogg");
    EXPECT_EQ(list.GetSortedFilePartialPathName(3), nullptr);
    EXPECT_STREQ(list.GetNextFileFullPathName(), "Music/A.ogg");
    EXPECT_STREQ(list.GetCurrentFilePartialPathName(), "A.ogg");
    CDirectoryTree* tree = static_cast<CDirectoryTree*>(list.GetVirtualTree());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetNumChildren(tree->GetRootNode()), 3u);   // two files and the folder Sub
    // A second build replaces the tree.
    ASSERT_EQ(list.BuildList(&inputs, CFileList::kAsFound), 3u);
    EXPECT_NE(list.GetVirtualTree(), nullptr);
}
