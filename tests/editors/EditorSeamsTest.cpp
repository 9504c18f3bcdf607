// What the editors install below themselves at start-up.

#include <gtest/gtest.h>

#include "editors/DirectoryTree.h"
#include "editors/LevelEditor.h"
#include "foundation/LevelEditorHook.h"
#include "editors/ObjectEditorHistory.h"
#include "foundation/FileList.h"
#include "foundation/VirtualTree.h"
#include "framework/LayeredSprite.h"
#include "images/Frame.h"
#include "objects/ObjectSaveHooks.h"
#include "playfield/PlayfieldServices.h"

namespace {

// Both hook tests use the same pattern: swap in null to read the hook installed at start-up, check
// it, then install it again.
TEST(EditorSeams, DeletedObjectsReachTheEditorHistoryAndListsGetDirectoryTrees) {
    const CObjectDeletedHook installed = SetObjectDeletedHook(nullptr);
    EXPECT_EQ(installed, &TellObjectEditorSomethingWasDeleted);
    SetObjectDeletedHook(installed);

    CFileList list;
    list.AddFile("Art/Balls/red", 1);
    list.AddFile("Art/blue", 1);
    // Both paths start with the folder Art, so the root gets that one folder, with Balls and blue
    // beneath it. The tree keeps a pointer to the list itself, so the list must outlive it, which
    // is why the tree is deleted before the list leaves scope.
    CVirtualTree* tree = MakeFolderTree(&list);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetVirtualArray(), &list);
    EXPECT_EQ(tree->GetNumChildren(tree->GetRootNode()), 1u);  // the folder Art
    delete tree;
}

TEST(EditorSeams, TheLayersBelowAskTheLevelEditorWhetherItIsOpen) {
    const CLevelEditorActiveHook installed = SetLevelEditorActiveHook(nullptr);
    EXPECT_EQ(installed, &IsLevelEditorActive);
    EXPECT_FALSE(LevelEditorIsActive());                // nothing installed: not open
    // A lambda without captures converts to the plain function pointer that the hook type takes.
    SetLevelEditorActiveHook([] { return true; });
    EXPECT_TRUE(LevelEditorIsActive());
    SetLevelEditorActiveHook(installed);
    EXPECT_FALSE(LevelEditorIsActive());                // no editor window exists yet
}

TEST(EditorSeams, LayeredSpritesDrawTheLevelEditorsMarksThroughItsHooks) {
    CSpriteEditorMarkHook underlay = nullptr, overlay = nullptr;
    // Both out-values start as null, so a getter that leaves one unset fails the comparison
    // instead of leaving it unread.
    GetLevelEditorSpriteMarkHooks(&underlay, &overlay);
    EXPECT_EQ(underlay, &LevelEditorDrawSpriteUnderlay);
    EXPECT_EQ(overlay, &LevelEditorDrawSpriteOverlay);
}

} // namespace

namespace {

TEST(EditorSeams, ThePlayfieldDrawsTheLevelEditorOnlyWhileItsWindowExists) {
    // Install returns the services it replaces, so the same swap-and-restore reads the installed
    // services. They are put back before Get is called.
    CPlayfieldEditorServices* installed = CPlayfieldEditorServices::Install(nullptr);
    ASSERT_NE(installed, nullptr);                      // the editor's, not the quiet default
    CPlayfieldEditorServices::Install(installed);
    EXPECT_FALSE(CPlayfieldEditorServices::Get()->HasLevelEditorWindow());
    CFrame frame;
    // An 8 by 8 frame at 32 bits is filled with one colour, so any pixel the draw call touched
    // would show up as a different value in the loop below.
    frame.Initialize(8, 8, 32);
    CRect whole(0, 0, 8, 8);
    const CColor ground(12, 34, 56, 255);
    frame.FillBox(&whole, ground);
    CPlayfieldEditorServices::Get()->EditorDrawBackgroundSprites(&frame, 1);   // no round: nothing
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            CColor c;
            frame.PPoint(x, y, &c);
            // Only red, green and blue are packed and compared; alpha is left out. The expected
            // value is 12·65536 + 34·256 + 56 = 795192.
            EXPECT_EQ(c.GetRed() << 16 | c.GetGreen() << 8 | c.GetBlue(), 12 << 16 | 34 << 8 | 56) << x << "," << y;
        }
}

} // namespace
