/*
 * Tests CFileList's sorted build and the folder tree it makes, then CDirectoryTree on its own over
 * a small list of names. CNameList supplies the names, display texts and one hidden and one
 * unselectable item, and Render walks a tree recursively into a compact text while checking each
 * child's parent link, so table cases can compare whole trees as strings. Further tests cover very
 * long and very deep paths, the answers a tree draws from its list, ReBuild after the list
 * changes, and FindOrAddNode on a bare node.
 */
#include "editors/DirectoryTree.h"

#include <gtest/gtest.h>

#include "foundation/FileEnum.h"
#include "foundation/FileList.h"
#include "tests/foundation/ZipFixture.h"

class FileListTest : public ZipFixture {};

// Each name has "Music/" stripped; "Sub/c.ogg" sorts after "b.ogg" although "S" comes before "b"
// in byte order, so the name sort ignores case.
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
    // Index 3 is past the end and gives null.
    EXPECT_EQ(list.GetSortedFilePartialPathName(3), nullptr);
    // The first call gives the first sorted entry with its root, while the current partial name is
    // the same entry without it.
    EXPECT_STREQ(list.GetNextFileFullPathName(), "Music/A.ogg");
    EXPECT_STREQ(list.GetCurrentFilePartialPathName(), "A.ogg");
    CDirectoryTree* tree = static_cast<CDirectoryTree*>(list.GetVirtualTree());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetNumChildren(tree->GetRootNode()), 3u);   // two files and the folder Sub
    // A second build replaces the tree.
    ASSERT_EQ(list.BuildList(&inputs, CFileList::kAsFound), 3u);
    EXPECT_NE(list.GetVirtualTree(), nullptr);
}

// ---------------------------------------------------------------------------
// The folder tree over a list's names.

#include <string>
#include <vector>

#include "foundation/JString.h"
#include "foundation/VirtualArray.h"

namespace {

// A list of names, with display texts and hidden or unselectable items of its own.
class CNameList : public CSimpleVirtualArray {
public:
    explicit CNameList(std::vector<std::string> names) : m_Names(std::move(names)) {}
    // An index past the end gives null rather than reading outside the vector.
    const char* GetString(uint32_t i) const override { return i < m_Names.size() ? m_Names[i].c_str() : nullptr; }
    CJString GetJString(uint32_t i) const override { return CJString(GetString(i)); }
    uint32_t GetNumItems() const override { return uint32_t(m_Names.size()); }
    CJString GetListName() const override { return CJString("Names"); }
    // The "Shown " prefix lets a test tell display texts from plain names.
    CJString GetDisplayString(uint32_t i) const override { return CJString(("Shown " + m_Names[i]).c_str()); }
    bool IsSelectable(uint32_t i) override { return i != m_Unselectable; }
    bool IsVisible(uint32_t i) override { return i != m_Hidden; }
    std::vector<std::string> m_Names;
    // kArrayAbsent as the default means no item is unselectable and none hidden until a test sets
    // one.
    uint32_t m_Unselectable = kArrayAbsent;
    uint32_t m_Hidden = kArrayAbsent;
};

// The tree as text: "Root{item folder{...}}", each item as its text and index.
std::string Render(CDirectoryTree* tree, void* node) {
    // Recurses once per folder level, so Render's depth follows the tree's.
    std::string text = tree->GetNodeText(node).GetCharPtr();
    if (tree->IsItem(node))
        return text + "#" + std::to_string(tree->GetItemIndex(node));
    text += "{";
    for (uint32_t i = 0; i < tree->GetNumChildren(node); ++i) {
        void* child = tree->GetChild(node, i);
        // Checked at every level, so one rendering proves every parent link.
        EXPECT_EQ(tree->GetParentNode(child), node) << "a child's parent is the node that lists it";
        text += (i ? " " : "") + Render(tree, child);
    }
    return text + "}";
}

TEST(DirectoryTree, FoldersListTheirItemsFirstAndMatchIgnoringCase) {
    // A 300-character folder name must come through whole.
    const std::string longFolder(300, 'L');
    // Each case gives names in list order and the rendering expected. In the second case the items
    // m#1 and n#3 come first, then the folders in the order they were first met, z before a, so
    // folders are not sorted. In the backslash case "a\\b" stays at the root yet shows as "b".
    struct CCase {
        const char*              what;
        std::vector<std::string> names;
        std::string              tree;
    } cases[] = {
        {"items before folders, case ignored", {"a", "x/b", "x/y/c", "X/d"}, "Names{a#0 x{b#1 d#3 y{c#2}}}"},
        {"whatever the name order", {"z/q", "m", "a/b", "n"}, "Names{m#1 n#3 z{q#0} a{b#2}}"},
        {"the first spelling stays", {"Art/a", "ART/b", "art/Sub/c", "aRT/sub/d"}, "Names{Art{a#0 b#1 Sub{c#2 d#3}}}"},
        {"a name ending in a slash files under the text before it", {"x/", "x/y/", "q"}, "Names{q#2 x{#0 y{#1}}}"},
        {"a backslash does not separate but ends the shown text", {"a\\b", "c/d\\e"}, "Names{b#0 c{e#1}}"},
        {"leading, doubled and trailing slashes make no empty folders", {"/x", "a//b", "a/c//"}, "Names{x#0 a{b#1 c{#2}}}"},
        {"dots are names like any other", {"../up", "./here"}, "Names{..{up#0} .{here#1}}"},
        {"an empty list", {}, "Names{}"},
        {"a folder name of 300 characters", {longFolder + "/leaf"}, "Names{" + longFolder + "{leaf#0}}"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        CNameList list(c.names);
        // The tree reads the list once, at construction.
        CDirectoryTree tree(&list);
        EXPECT_EQ(Render(&tree, tree.GetRootNode()), c.tree);
        // Only the root has no parent.
        EXPECT_EQ(tree.GetParentNode(tree.GetRootNode()), nullptr);
    }
}

TEST(DirectoryTree, NamesOfAnyLengthAreFiledWhole) {
    // 5,000 characters: 999 folders deep, and one folder name of that length.
    std::string deep;
    for (int i = 0; i < 999; ++i)
        deep += "abcd/";
    deep += "leaf";
    const std::string wide = std::string(4995, 'w') + "/leaf";
    // 999 times "abcd/" is 4995 characters, and "leaf" brings it to 4999.
    ASSERT_EQ(deep.size(), 4999u);
    CNameList list({deep, wide});
    CDirectoryTree tree(&list);
    // ItemNode makes an item's node from its index alone; the full text joins every parent's name
    // back into the whole path.
    EXPECT_EQ(tree.GetNodeFullTextWithParentText(CDirectoryTree::ItemNode(0)).GetCharPtr(), deep);
    EXPECT_EQ(tree.GetNodeFullTextWithParentText(CDirectoryTree::ItemNode(1)).GetCharPtr(), wide);
    CDirectoryTreeNode* folder = tree.GetLeafsParentNode(1);
    EXPECT_EQ(folder->m_Name.GetLen(), 4995u);
    EXPECT_EQ(folder->m_pParent, tree.GetRootNode());
    uint32_t depth = 0;
    // Climbing from the leaf's folder until the root's null parent counts one step per folder
    // level.
    for (CDirectoryTreeNode* node = tree.GetLeafsParentNode(0); node->m_pParent; node = node->m_pParent)
        ++depth;
    EXPECT_EQ(depth, 999u);
}

TEST(DirectoryTree, ItemsAnswerTheListsDisplayTextsAndFlagsAndARebuildFollowsTheList) {
    CNameList list({"Balls/Red", "Balls/Blue", "Top"});
    // Item 0 unselectable and item 1 hidden, so each flag can be seen to come from the list.
    list.m_Unselectable = 0;
    list.m_Hidden = 1;
    CDirectoryTree tree(&list);
    EXPECT_EQ(tree.GetVirtualArray(), &list);
    void* red = CDirectoryTree::ItemNode(0);
    void* balls = tree.GetLeafsParentNode(0);
    // For a name with a folder only the part after the last slash is shown: "Shown Balls/Red"
    // gives "Red", while "Shown Top" stays whole.
    EXPECT_STREQ(tree.GetNodeDisplayText(red).GetCharPtr(), "Red") << "the display string's file-name part";
    EXPECT_STREQ(tree.GetNodeDisplayText(CDirectoryTree::ItemNode(2)).GetCharPtr(), "Shown Top");
    EXPECT_STREQ(tree.GetNodeDisplayText(balls).GetCharPtr(), "Balls");
    EXPECT_FALSE(tree.IsSelectable(red));
    EXPECT_TRUE(tree.IsVisible(red));
    EXPECT_TRUE(tree.IsSelectable(CDirectoryTree::ItemNode(1)));
    EXPECT_FALSE(tree.IsVisible(CDirectoryTree::ItemNode(1)));
    // The folder is selectable and visible, whatever the flags of its items.
    EXPECT_TRUE(tree.IsSelectable(balls));
    EXPECT_TRUE(tree.IsVisible(balls));
    EXPECT_EQ(tree.GetNumChildren(red), 0u);
    // A folder has no item index.
    EXPECT_EQ(tree.GetItemIndex(balls), kArrayAbsent);
    EXPECT_STREQ(tree.GetNodeText(tree.GetRootNode()).GetCharPtr(), "Names");

    // The list becomes "Balls/Blue", "Top", "Balls/Deep/Green", at indices 0, 1 and 2, as the
    // rendering below shows.
    list.m_Names.push_back("Balls/Deep/Green");
    list.m_Names.erase(list.m_Names.begin());           // the old first item gone
    EXPECT_EQ(tree.GetItemCount(), 3u) << "the tree keeps its count until rebuilt";
    // ReBuild reads the changed list again from scratch.
    tree.ReBuild(&list);
    EXPECT_EQ(Render(&tree, tree.GetRootNode()), "Names{Top#1 Balls{Blue#0 Deep{Green#2}}}");
}

TEST(DirectoryTree, FindOrAddNodeWalksAndMakesFolders) {
    CDirectoryTreeNode root;
    // Any folder missing along the path is made: a, then b, then c.
    CDirectoryTreeNode* c = root.FindOrAddNode("a/b/c");
    EXPECT_STREQ(c->m_Name.GetCharPtr(), "c");
    // Lookup ignores case, so the same node comes back and nothing is added.
    EXPECT_EQ(root.FindOrAddNode("A/B/C"), c);
    // An empty path names the node itself.
    EXPECT_EQ(root.FindOrAddNode(""), &root);
    // The root still has only "a", so the upper-case path made no second folder.
    EXPECT_EQ(root.m_SubFolders.GetCount(), 1u);
    EXPECT_EQ(root.Find("ab", 1), root.m_SubFolders[0]) << "the given length, not the text's";
    // A length of 0 matches no folder, and "abc" at length 3 does not match the folder "a".
    EXPECT_EQ(root.Find("a", 0), nullptr);
    EXPECT_EQ(root.Find("abc", 3), nullptr);
}

} // namespace
