/*
 * Builds the folder tree behind a list's browser from its item names. ReBuild clears the root,
 * records the array and its count, then files each item index, in order, into the folder that
 * GetLeafsParentNode finds or makes through FindOrAddNode, which walks the path one component at a
 * time with the case-blind Find. Every query after that takes a node handle and checks IsItem
 * first: a handle below the count goes to the array by index, and any other is cast to a folder.
 * Both the count and the array must stay as they were at the last ReBuild for item handles to keep
 * their meaning.
 */
#include "editors/DirectoryTree.h"

#include <cstring>
#include <strings.h>

#include "foundation/Platform.h"
#include "foundation/VirtualArray.h"

namespace {

// The maker the lists call to build their tree; each call gives a new tree that is built at once
// from the list.
CVirtualTree* MakeDirectoryTree(CVirtualArray* list) { return new CDirectoryTree(list); }

void InstallFolderTreeMaker() { SetFolderTreeMaker(MakeDirectoryTree); }

// This static CKickStart object is what runs InstallFolderTreeMaker at start-up.
CKickStart InstallFolderTreeMakerAtStartUp(InstallFolderTreeMaker);

// Only for handles that IsItem has already turned away; an item handle is an index, not an
// address.
CDirectoryTreeNode* Folder(void* node) { return static_cast<CDirectoryTreeNode*>(node); }

// The text after the last "/" or "\" of a name.
CJString FileNamePart(const CJString& name) {
    const char* text = name.GetCharPtr();
    const char* part = text;
    for (const char* c = text; *c; ++c)
        if (*c == '/' || *c == '\\')
            part = c + 1;
    // A name with no separator comes back as it is; "Art/" yields an empty string, because the
    // part starts after its last character.
    return part == text ? name : CJString(part);
}

} // namespace

// ---------------------------------------------------------------------------
// CDirectoryTreeNode

CDirectoryTreeNode::~CDirectoryTreeNode() { DestroySubFolders(); }

// The sub-folders are owned, so DestroyAll frees the whole subtree, since each folder's destructor
// does the same one level down.
void CDirectoryTreeNode::DestroySubFolders() { m_SubFolders.DestroyAll(); }

CDirectoryTreeNode* CDirectoryTreeNode::Find(const char* name, unsigned int length) {
    for (CDirectoryTreeNode* folder : m_SubFolders)
        if (folder->m_Name.GetLen() == length && !strncasecmp(folder->m_Name.GetCharPtr(), name, length))
            return folder;
    return nullptr;
}

// Example: "Art//Balls" finds or makes Art, skips the empty part between the two slashes, then
// finds or makes Balls under Art and returns Balls.
CDirectoryTreeNode* CDirectoryTreeNode::FindOrAddNode(const char* path) {
    CDirectoryTreeNode* node = this;
    while (path && *path) {
        const char* slash = strchr(path, '/');
        const unsigned int length = slash ? unsigned(slash - path) : unsigned(strlen(path));
        if (length) {
            CDirectoryTreeNode* folder = node->Find(path, length);
            if (!folder) {
                // A new folder keeps the spelling of the path that first needed it; later case
                // variants then match it through Find.
                folder = new CDirectoryTreeNode;
                folder->m_Name.Set(path, length);
                folder->m_pParent = node;
                node->m_SubFolders.Add(folder);
            }
            node = folder;
        }
        path = slash ? slash + 1 : nullptr;
    }
    return node;
}

// ---------------------------------------------------------------------------
// CDirectoryTree

CDirectoryTree::CDirectoryTree(CVirtualArray* array) : m_pArray(nullptr), m_ItemCount(0) { ReBuild(array); }

CDirectoryTree::~CDirectoryTree() {}

void CDirectoryTree::ReBuild(CVirtualArray* array) {
    // Folders are cleared before m_pArray and m_ItemCount change, so no stale folder outlives the
    // build.
    m_Root.DestroySubFolders();
    m_Root.m_Items.RemoveAll();
    m_pArray = array;
    // Set before the loop, because GetLeafsParentNode reads m_pArray and m_ItemCount.
    m_ItemCount = array ? array->GetNumItems() : 0;
    m_Root.m_Name = array ? array->GetListName() : CJString();
    // Items are filed in index order, so each folder's m_Items stays in list order.
    for (uint32_t i = 0; i < m_ItemCount; ++i)
        GetLeafsParentNode(i)->m_Items.Add(i);
}

CDirectoryTreeNode* CDirectoryTree::GetLeafsParentNode(unsigned int index) {
    // An index out of range, or no array at all, falls back to the root.
    const char* name = m_pArray && index < m_ItemCount ? m_pArray->GetString(index) : nullptr;
    const char* slash = name ? strrchr(name, '/') : nullptr;
    if (!slash)
        return &m_Root;
    // The folder part in a string of its own: names have no length limit.
    const CJString folder(name, uint32_t(slash - name));
    // Example: "Art/Balls/Red" gives the folder path "Art/Balls"; a name with no "/" stays in the
    // root.
    return m_Root.FindOrAddNode(folder.GetCharPtr());
}

uint32_t CDirectoryTree::GetItemIndex(void* node) const {
    return IsItem(node) ? uint32_t(uintptr_t(node)) : kArrayAbsent;
}

void* CDirectoryTree::GetParentNode(void* node) {
    // An item's folder is found again from its name; after ReBuild that folder already exists, so
    // nothing new is made.
    return IsItem(node) ? GetLeafsParentNode(GetItemIndex(node)) : Folder(node)->m_pParent;
}

CJString CDirectoryTree::GetNodeText(void* node) {
    if (!IsItem(node))
        return Folder(node)->m_Name;
    return FileNamePart(m_pArray->GetJString(GetItemIndex(node)));
}

CJString CDirectoryTree::GetNodeDisplayText(void* node) {
    if (!IsItem(node))
        return Folder(node)->m_Name;
    return FileNamePart(m_pArray->GetDisplayString(GetItemIndex(node)));
}

uint32_t CDirectoryTree::GetNumChildren(void* node) {
    if (IsItem(node))
        return 0;
    // Example: 2 items and 3 sub-folders give 5 children; indexes 0 and 1 are the items, 2 to 4
    // the sub-folders.
    return Folder(node)->m_Items.GetCount() + Folder(node)->m_SubFolders.GetCount();
}

void* CDirectoryTree::GetChild(void* node, uint32_t i) {
    if (IsItem(node))
        return nullptr;
    CDirectoryTreeNode* folder = Folder(node);
    const uint32_t items = folder->m_Items.GetCount();
    if (i < items)
        return ItemNode(folder->m_Items[i]);
    // Indexes past both lists return null rather than reading out of range.
    return i - items < folder->m_SubFolders.GetCount() ? folder->m_SubFolders[i - items] : nullptr;
}

bool CDirectoryTree::IsSelectable(void* node) {
    return IsItem(node) ? m_pArray->IsSelectable(GetItemIndex(node)) : true;
}

bool CDirectoryTree::IsVisible(void* node) {
    return IsItem(node) ? m_pArray->IsVisible(GetItemIndex(node)) : true;
}
