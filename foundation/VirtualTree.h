#pragma once
// Virtual trees: the abstract tree of named nodes behind browsers and pickers.
// Nodes are opaque pointer-sized handles chosen by the implementing class.

#include <cstdint>

class CJString;
class CVirtualArray;

class CVirtualTree {
public:
    virtual                 ~CVirtualTree() {}

    virtual void*           GetRootNode() = 0;
    virtual void*           GetParentNode(void* node) = 0;
    virtual CJString        GetNodeText(void* node) = 0;
    virtual CJString        GetNodeDisplayText(void* node);             // the node's text
    virtual CJString        GetNodeFullTextWithParentText(void* node);  // "Art/Balls"; "" for the root
    virtual uint32_t        GetNumChildren(void* node) = 0;
    virtual void*           GetChild(void* node, uint32_t i) = 0;
    virtual CVirtualArray*  GetVirtualArray();                          // null
    virtual bool            IsSelectable(void* node);                   // true
    virtual bool            IsVisible(void* node);                      // true
    virtual bool            IsSelectable(uint32_t i);                   // false
    virtual void            ReBuild(CVirtualArray* list);               // files the list's items anew; nothing here
};

// The folder tree over a list's item names ("Art/Balls/Red" under "Art",
// "Balls") is the editors' browsing tree; they install its maker at start-up.
// With no maker installed a list has no folder tree.
typedef CVirtualTree* (*CFolderTreeMaker)(CVirtualArray* list);
CFolderTreeMaker            SetFolderTreeMaker(CFolderTreeMaker maker); // the previous maker; null: none
CVirtualTree*               MakeFolderTree(CVirtualArray* list);        // the caller owns it; null without a maker

// Any flat list as a tree of one level: the root (handle -1) carries the list's
// name, and every other handle is an item index. The list must outlive the bridge.
class CVirtualTreeToVirtualArrayBridge : public CVirtualTree {
public:
    explicit                CVirtualTreeToVirtualArrayBridge(CVirtualArray* array) : m_pArray(array) {}

    void*                   GetRootNode() override;
    void*                   GetParentNode(void* node) override;         // the root for every node
    CJString                GetNodeText(void* node) override;
    CJString                GetNodeDisplayText(void* node) override;
    uint32_t                GetNumChildren(void* node) override;
    void*                   GetChild(void* node, uint32_t i) override;
    CVirtualArray*          GetVirtualArray() override                  { return m_pArray; }
    bool                    IsSelectable(void* node) override;
    bool                    IsVisible(void* node) override;
    using CVirtualTree::IsSelectable;

    static void*            ItemNode(uint32_t i)        { return reinterpret_cast<void*>(uintptr_t(i)); }
    static uint32_t         ItemIndex(void* node)       { return uint32_t(reinterpret_cast<uintptr_t>(node)); }

private:
    CVirtualArray*          m_pArray;                                   // not owned
};
