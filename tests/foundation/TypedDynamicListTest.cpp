/*
 * Checks CTypedDynamicList, which keeps a typed value beside each named item, and the bridge that
 * shows any CVirtualArray as a one-level CVirtualTree. It also checks how CVirtualTree builds a
 * node's full path text. Each test builds its own list, so items added in order sit at indices 0,
 * 1, 2, and so on. Name lookups are checked through both the C-string and the CJString overloads.
 * The bridge tests rely on the root handle having all bits set and on each child handle being the
 * item's index.
 */
#include "foundation/TypedDynamicList.h"
#include "foundation/VirtualTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads the names only through the base CVirtualArray interface, so one helper serves lists of any
// value type; the result keeps the list's index order.
std::vector<std::string> Names(const CVirtualArray& list) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < list.GetNumItems(); ++i)
        names.push_back(list.GetString(i));
    return names;
}

TEST(TypedDynamicList, NewItemsAreSelectableWithoutToolTipInOrder) {
    CTypedDynamicList<unsigned int> list;
    // Add returns the new item's index. An Add with no value stores a zero, as the check on
    // GetData(0) shows, and a new item starts selectable with an empty tooltip.
    EXPECT_EQ(list.Add("a"), 0);
    EXPECT_EQ(list.Add(CJString("b"), 7u), 1);
    EXPECT_EQ(list.Add("c", 9u), 2);
    ASSERT_EQ(list.GetNumItems(), 3u);
    EXPECT_EQ(list.GetData(0), 0u);
    EXPECT_EQ(list.GetData(1), 7u);
    EXPECT_TRUE(list.IsSelectable(2));
    EXPECT_TRUE(list.GetToolTip(2).IsEmpty());
    // An index past the last item gives a null string rather than an error.
    EXPECT_EQ(list.GetString(3), nullptr);
    EXPECT_STREQ(list.GetJString(1).GetCharPtr(), "b");

    list.SetToolTip(1, CJString("tip"));
    list.SetIsSelectable(1, false);
    EXPECT_STREQ(list.GetToolTip(1).GetCharPtr(), "tip");
    EXPECT_FALSE(list.IsSelectable(1));
    // GetpJString hands out the stored string itself, so writing through it renames the item in
    // place.
    list.GetpJString(0)->Set("renamed");
    EXPECT_STREQ(list.GetString(0), "renamed");
}

TEST(TypedDynamicList, FindByNameHintThenEveryItemThenFileName) {
    CDynamicList list;
    list.Add("a", 1u);
    list.Add("b", 2u);
    // Names match without regard to case. "B" with no hint finds 1. A right hint (1) or a wrong
    // one (0) still finds 1, and a hint past the end (5) is ignored, so "A" finds 0. "x/b" finds
    // "b" by its file-name part, and "c" gives -1.
    const struct { const char* name; uint32_t hint; int expected; } cases[] = {
        {"B", kArrayAbsent, 1}, {"b", 1, 1}, {"B", 0, 1}, {"A", 5, 0}, {"x/b", kArrayAbsent, 1},
        {"c", kArrayAbsent, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.Find(c.name, c.hint), c.expected) << c.name;
        EXPECT_EQ(list.Find(CJString(c.name), c.hint), c.expected) << c.name << " (CJString)";
    }
    // With an unsigned argument, Find searches the stored values, not the names: 2u is item 1's
    // value. FindData with a value no item holds returns -1.
    EXPECT_EQ(list.Find(2u), 1);
    EXPECT_EQ(list.FindData(3u), -1);
}

TEST(TypedDynamicList, FindByValueIsExact) {
    CTypedDynamicList<float> floats;
    floats.Add("one", 1.0f);
    floats.Add("two and a half", 2.5f);
    floats.Add("again", 2.5f);
    // Values compare exactly and the first match wins: 2.5 is stored at both 1 and 2, so the
    // result is 1.
    EXPECT_EQ(floats.Find(2.5f), 1);
    EXPECT_EQ(floats.Find(3.0f), -1);

    CTypedDynamicList<double> doubles;
    doubles.Add("third", 1.0 / 3.0);
    EXPECT_EQ(doubles.FindData(1.0 / 3.0), 0);
    // 0.333333333 differs from 1.0/3.0 in its low bits, and with no tolerance the exact compare
    // misses.
    EXPECT_EQ(doubles.FindData(0.333333333), -1);

    CTypedDynamicList<long long> wide;
    wide.Add("low", 5);
    // 2^40 + 5 has the same low 32 bits as 5. Getting 1 here and 0 for 5LL therefore shows the
    // whole 64-bit value is stored and compared.
    wide.Add("high", (1LL << 40) + 5);
    EXPECT_EQ(wide.Find((1LL << 40) + 5), 1);
    EXPECT_EQ(wide.Find(5LL), 0);
    EXPECT_EQ(wide.GetData(1), (1LL << 40) + 5);
}

TEST(TypedDynamicList, CopyTakesNamesAndDataOnly) {
    CTypedDynamicList<double> list;
    list.Add("first", 1.5);
    list.Add("second", 2.5);
    list.SetIsSelectable(0, false);
    list.SetToolTip(0, CJString("hint"));

    // Building from a pointer to another list copies names and values. The unselectable flag and
    // the tooltip set on the source come back as defaults in the copy.
    CTypedDynamicList<double> copy(&list);
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(copy.GetData(0), 1.5);
    EXPECT_EQ(copy.GetData(1), 2.5);
    EXPECT_TRUE(copy.IsSelectable(0));
    EXPECT_TRUE(copy.GetToolTip(0).IsEmpty());
}

TEST(TypedDynamicList, RemoveSwapAndRemoveAllKeepTheOthersInOrder) {
    CTypedDynamicList<unsigned int> list;
    list.Add("a", 1u);
    list.Add("b", 2u);
    list.Add("c", 3u);
    list.Add("d", 4u);
    // Removing an item moves the later items down one place in their order.
    list.Remove(0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "c", "d"}));
    // Swap exchanges names and values together: index 0 becomes "d" with value 4, and "B" is then
    // found at 2.
    list.Swap(0, 2);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"d", "c", "b"}));
    EXPECT_EQ(list.GetData(0), 4u);
    EXPECT_EQ(list.Find("B"), 2);
    list.RemoveAll();
    EXPECT_EQ(list.GetNumItems(), 0u);
    // After RemoveAll, indices start again at 0.
    EXPECT_EQ(list.Add("again"), 0);
}

TEST(TypedDynamicList, ThroughTheVirtualArrayInterface) {
    // Every call here goes through the base pointer, so Add, Find, Remove and GetString run the
    // list's overrides.
    CVirtualArray* list = new CTypedDynamicList<float>;
    EXPECT_EQ(list->Add("x"), 0);
    EXPECT_EQ(list->Add(CJString("y")), 1);
    EXPECT_EQ(list->Find("Y"), 1);
    list->Remove(0);
    EXPECT_STREQ(list->GetString(0), "y");
    delete list;                                // items and list go back to their pools
}

// A list with a name, as the bridge shows at its root.
class CSoundsList : public CDynamicList {
public:
    // The bridge shows this name as the text of its root node.
    CJString GetListName() const override { return CJString("Sounds"); }
};

TEST(VirtualTreeBridge, ShowsAFlatListAsOneLevel) {
    CSoundsList list;
    list.Add("Boom.wav");
    list.Add("Sfx/Zap.wav");
    list.Add("Pop.wav");
    list.SetIsSelectable(2, false);

    // The bridge wraps the list without copying it; GetVirtualArray hands back the same pointer.
    CVirtualTreeToVirtualArrayBridge bridge(&list);
    void* root = bridge.GetRootNode();
    // An all-bits-set root handle is a value no item index reaches, so plain indices can serve as
    // child handles.
    EXPECT_EQ(root, reinterpret_cast<void*>(~uintptr_t(0)));
    EXPECT_STREQ(bridge.GetNodeText(root).GetCharPtr(), "Sounds");
    EXPECT_STREQ(bridge.GetNodeDisplayText(root).GetCharPtr(), "Sounds");
    // The root has no full text. An item's full text is its whole name: "Sfx/Zap.wav" is not split
    // into levels.
    EXPECT_TRUE(bridge.GetNodeFullTextWithParentText(root).IsEmpty());
    ASSERT_EQ(bridge.GetNumChildren(root), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        void* child = bridge.GetChild(root, i);
        EXPECT_EQ(CVirtualTreeToVirtualArrayBridge::ItemIndex(child), i);
        EXPECT_EQ(bridge.GetParentNode(child), root);
        EXPECT_EQ(bridge.GetNumChildren(child), 0u);
        // Items have no children, and asking one for a child hands back the root handle.
        EXPECT_EQ(bridge.GetChild(child, 0), root);
    }
    void* one = bridge.GetChild(root, 1);
    EXPECT_STREQ(bridge.GetNodeText(one).GetCharPtr(), "Sfx/Zap.wav");
    EXPECT_STREQ(bridge.GetNodeDisplayText(one).GetCharPtr(), "Sfx/Zap.wav");
    EXPECT_STREQ(bridge.GetNodeFullTextWithParentText(one).GetCharPtr(), "Sfx/Zap.wav");
    EXPECT_TRUE(bridge.IsSelectable(one));
    // Item 2 was marked unselectable above, and the bridge passes that flag through.
    EXPECT_FALSE(bridge.IsSelectable(bridge.GetChild(root, 2)));
    EXPECT_TRUE(bridge.IsSelectable(root));     // the root is no item to ask the list about
    EXPECT_TRUE(bridge.IsVisible(root));
    EXPECT_EQ(bridge.GetVirtualArray(), &list);
}

// Art / Balls / Red: handles are indices into a parent table; 0 is the root.
class CFolderTree : public CVirtualTree {
public:
    // Handles are indices cast to pointers. kParent maps each index to its parent's index. Nodes 0
    // to 2 each have one child, and GetChild ignores its index argument and returns the next node.
    void* GetRootNode() override { return Node(0); }
    void* GetParentNode(void* node) override { return Node(kParent[Index(node)]); }
    CJString GetNodeText(void* node) override { return CJString(kText[Index(node)]); }
    uint32_t GetNumChildren(void* node) override { return Index(node) < 3 ? 1 : 0; }
    void* GetChild(void* node, uint32_t) override { return Node(Index(node) + 1); }

private:
    static void* Node(uintptr_t i) { return reinterpret_cast<void*>(i); }
    static uintptr_t Index(void* node) { return reinterpret_cast<uintptr_t>(node); }
    // Index 0 names itself as its parent.
    static constexpr uintptr_t kParent[4] = {0, 0, 1, 2};
    static constexpr const char* kText[4] = {"root", "Art", "Balls", "Red"};
};

TEST(VirtualTree, FullTextJoinsTheAncestorsBelowTheRoot) {
    CFolderTree tree;
    void* art = tree.GetChild(tree.GetRootNode(), 0);
    void* balls = tree.GetChild(art, 0);
    void* red = tree.GetChild(balls, 0);
    // Full text joins ancestor texts with '/', starting at the level below the root. For Red the
    // walk is Red to Balls to Art, giving "Art/Balls/Red"; the root's "root" is left out.
    EXPECT_STREQ(tree.GetNodeFullTextWithParentText(art).GetCharPtr(), "Art");
    EXPECT_STREQ(tree.GetNodeFullTextWithParentText(balls).GetCharPtr(), "Art/Balls");
    EXPECT_STREQ(tree.GetNodeFullTextWithParentText(red).GetCharPtr(), "Art/Balls/Red");
    EXPECT_STREQ(tree.GetNodeDisplayText(red).GetCharPtr(), "Red");
    EXPECT_TRUE(tree.IsSelectable(red));
    // The uint32_t overload is inherited. For 0 it reports false, while the node Red reports true.
    EXPECT_FALSE(tree.IsSelectable(uint32_t(0)));
    // A tree that is not built over a list reports no virtual array.
    EXPECT_EQ(tree.GetVirtualArray(), nullptr);
}

} // namespace
