// What the editors install below themselves at start-up.

#include <gtest/gtest.h>

#include "editors/DirectoryTree.h"
#include "editors/ObjectEditorHistory.h"
#include "foundation/FileList.h"
#include "foundation/VirtualTree.h"
#include "objects/ObjectSaveHooks.h"

namespace {

TEST(EditorSeams, DeletedObjectsReachTheEditorHistoryAndListsGetDirectoryTrees) {
    const CObjectDeletedHook installed = SetObjectDeletedHook(nullptr);
    EXPECT_EQ(installed, &TellObjectEditorSomethingWasDeleted);
    SetObjectDeletedHook(installed);

    CFileList list;
    list.AddFile("Art/Balls/red", 1);
    list.AddFile("Art/blue", 1);
    CVirtualTree* tree = MakeFolderTree(&list);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetVirtualArray(), &list);
    EXPECT_EQ(tree->GetNumChildren(tree->GetRootNode()), 1u);  // the folder Art
    delete tree;
}

} // namespace
