#pragma once
// The browsing tree over a list's item names: a folder node for every folder
// named before a "/", each item under its folder. The list owns its tree.
// Installed at start-up as the lists' folder-tree maker (MakeFolderTree).

#include <cstdint>

#include "foundation/VirtualTree.h"

struct CDirectoryTreeNode;

class CDirectoryTree : public CVirtualTree {
public:
    explicit            CDirectoryTree(CVirtualArray* list);   // built at once
                        ~CDirectoryTree() override;

    void                ReBuild(CVirtualArray* list) override;  // empties, then files every item anew

    void*               GetRootNode() override;
    void*               GetParentNode(void* node) override;     // null for the root
    CJString            GetNodeText(void* node) override;       // the last name component
    uint32_t            GetNumChildren(void* node) override;
    void*               GetChild(void* node, uint32_t i) override;
    CVirtualArray*      GetVirtualArray() override              { return m_pList; }
    uint32_t            GetItemIndex(void* node) const;         // -1 for a folder

private:
    CVirtualArray*      m_pList;                                // not owned
    CDirectoryTreeNode* m_pRoot;
};
