#pragma once
// The folder tree over a list's item names: "Art/Balls/Red" is the item Red
// in the folder Balls inside the folder Art. Only "/" separates folders;
// folders match ignoring case and keep the spelling they first appeared with;
// a name ending in "/" files under the text before it. A node handle below
// the item count is that item (its index); any other is a folder node (whose
// address is never that small). A folder lists its items, in list order,
// before its sub-folders, in order of first appearance. The list owns its tree
// and rebuilds it after items were added or removed. Installed at start-up as
// the lists' folder-tree maker (MakeFolderTree).

#include <cstdint>

#include "foundation/JString.h"
#include "foundation/List.h"
#include "foundation/VirtualTree.h"

// One folder.
struct CDirectoryTreeNode {
                            CDirectoryTreeNode() : m_pParent(nullptr) {}
                            ~CDirectoryTreeNode();      // and every sub-folder
                            CDirectoryTreeNode(const CDirectoryTreeNode&) = delete;
    CDirectoryTreeNode&     operator=(const CDirectoryTreeNode&) = delete;

    // The sub-folder whose name is exactly these length characters, ignoring case; null when none.
    CDirectoryTreeNode*     Find(const char* name, unsigned int length);
    // Walks a "/"-separated folder path down from here, making missing
    // folders; empty components (a leading, doubled or trailing "/") are
    // skipped, so an empty path answers this folder.
    CDirectoryTreeNode*     FindOrAddNode(const char* path);
    void                    DestroySubFolders();

    CJString                m_Name;                     // one path component; the root's is the list's name
    CList<CDirectoryTreeNode*> m_SubFolders;            // owned
    CList<unsigned int>     m_Items;                    // item indexes, in list order
    CDirectoryTreeNode*     m_pParent;                  // null for the root
};

class CDirectoryTree : public CVirtualTree {
public:
    explicit                CDirectoryTree(CVirtualArray* array);   // built at once
                            ~CDirectoryTree() override;

    void                    ReBuild(CVirtualArray* array) override; // empties, then files every item anew

    void*                   GetRootNode() override              { return &m_Root; }
    void*                   GetParentNode(void* node) override; // an item's folder; null for the root
    CJString                GetNodeText(void* node) override;   // an item's name after its last "/" or "\"
    CJString                GetNodeDisplayText(void* node) override;    // the same from the display string
    uint32_t                GetNumChildren(void* node) override;    // 0 for an item
    void*                   GetChild(void* node, uint32_t i) override;  // items first, then sub-folders
    CVirtualArray*          GetVirtualArray() override          { return m_pArray; }
    bool                    IsSelectable(void* node) override;  // folders always; items as the list says
    bool                    IsVisible(void* node) override;
    using CVirtualTree::IsSelectable;

    CDirectoryTreeNode*     GetLeafsParentNode(unsigned int index);    // made when missing
    bool                    IsItem(void* node) const            { return uintptr_t(node) < m_ItemCount; }
    uint32_t                GetItemIndex(void* node) const;     // -1 for a folder
    static void*            ItemNode(uint32_t index)            { return reinterpret_cast<void*>(uintptr_t(index)); }
    uint32_t                GetItemCount() const                { return m_ItemCount; }

private:
    CVirtualArray*          m_pArray;                   // not owned
    uint32_t                m_ItemCount;                // the list's count at the last build
    CDirectoryTreeNode      m_Root;
};
