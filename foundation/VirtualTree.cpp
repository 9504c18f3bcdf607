/*
 * Supplies the default behaviour of virtual trees, a process-wide hook for making a list's folder
 * tree, and the bridge that shows a flat list as a tree of one level. SetFolderTreeMaker stores
 * the maker in a function-local static, and MakeFolderTree reads it from there, so no tree is made
 * until a maker has been installed. The bridge uses the all-bits-set handle as its root and every
 * other handle as an item index, and it answers each node question by asking the list about that
 * item.
 */
#include "foundation/VirtualTree.h"

#include "foundation/JString.h"
#include "foundation/VirtualArray.h"

namespace {

// The root handle, all bits set, matching the header's -1; every other handle is an item index
// cast to a pointer by ItemNode.
void* const kBridgeRoot = reinterpret_cast<void*>(~uintptr_t(0));

CFolderTreeMaker& FolderTreeMaker() {
    // A function-local static holds the maker, so it is null until SetFolderTreeMaker runs,
    // whatever order static objects start in.
    static CFolderTreeMaker s_Maker = nullptr;
    return s_Maker;
}

} // namespace

CFolderTreeMaker SetFolderTreeMaker(CFolderTreeMaker maker) {
    const CFolderTreeMaker previous = FolderTreeMaker();
    FolderTreeMaker() = maker;
    return previous;
}

CVirtualTree* MakeFolderTree(CVirtualArray* list) {
    const CFolderTreeMaker maker = FolderTreeMaker();
    return maker ? maker(list) : nullptr;
}

void CVirtualTree::ReBuild(CVirtualArray*) {}

CJString CVirtualTree::GetNodeDisplayText(void* node) { return GetNodeText(node); }

// Recurses up to the root. For "Red" under "Balls" under "Art" under the root, the parent call
// yields "Art/Balls", then "/" and "Red" give "Art/Balls/Red". A child of the root gets no leading
// separator.
CJString CVirtualTree::GetNodeFullTextWithParentText(void* node) {
    void* root = GetRootNode();
    if (node == root)
        return CJString();
    CJString text;
    void* parent = GetParentNode(node);
    if (parent != root) {
        text = GetNodeFullTextWithParentText(parent);
        text += "/";
    }
    text += GetNodeText(node);
    return text;
}

CVirtualArray* CVirtualTree::GetVirtualArray() { return nullptr; }
bool CVirtualTree::IsSelectable(void*) { return true; }
bool CVirtualTree::IsVisible(void*) { return true; }
// The index form answers false unless a tree overrides it; only the node form defaults to true.
bool CVirtualTree::IsSelectable(uint32_t) { return false; }

void* CVirtualTreeToVirtualArrayBridge::GetRootNode() { return kBridgeRoot; }
void* CVirtualTreeToVirtualArrayBridge::GetParentNode(void*) { return kBridgeRoot; }

CJString CVirtualTreeToVirtualArrayBridge::GetNodeText(void* node) {
    // The root's text is the list's name; any other node reads the list item at ItemIndex(node).
    return node == kBridgeRoot ? m_pArray->GetListName() : m_pArray->GetJString(ItemIndex(node));
}

CJString CVirtualTreeToVirtualArrayBridge::GetNodeDisplayText(void* node) {
    return node == kBridgeRoot ? m_pArray->GetListName() : m_pArray->GetDisplayString(ItemIndex(node));
}

// Only the root has children, one per list item; items are leaves.
uint32_t CVirtualTreeToVirtualArrayBridge::GetNumChildren(void* node) {
    return node == kBridgeRoot ? m_pArray->GetNumItems() : 0;
}

void* CVirtualTreeToVirtualArrayBridge::GetChild(void* node, uint32_t i) {
    // A child index is valid only on the root; asking an item for a child gives the root back.
    return node == kBridgeRoot ? ItemNode(i) : kBridgeRoot;
}

// The root is no item of the list: asking the list about index -1 would read past its items.
bool CVirtualTreeToVirtualArrayBridge::IsSelectable(void* node) {
    return node == kBridgeRoot || m_pArray->IsSelectable(ItemIndex(node));
}

bool CVirtualTreeToVirtualArrayBridge::IsVisible(void* node) {
    return node == kBridgeRoot || m_pArray->IsVisible(ItemIndex(node));
}
