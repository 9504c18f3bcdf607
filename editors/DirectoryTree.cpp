#include "editors/DirectoryTree.h"

#include <cstring>
#include <strings.h>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "foundation/Platform.h"
#include "foundation/VirtualArray.h"

namespace {

CVirtualTree* MakeDirectoryTree(CVirtualArray* list) { return new CDirectoryTree(list); }

void InstallFolderTreeMaker() { SetFolderTreeMaker(MakeDirectoryTree); }

CKickStart InstallFolderTreeMakerAtStartUp(InstallFolderTreeMaker);

} // namespace

struct CDirectoryTreeNode {
    CJString                        m_Name;
    CDirectoryTreeNode*             m_pParent = nullptr;
    CArrayPOD<CDirectoryTreeNode*>  m_Children;
    uint32_t                        m_Item = kArrayAbsent;      // -1 for a folder

    ~CDirectoryTreeNode() {
        for (uint32_t i = m_Children.GetCount(); i-- > 0;)
            delete m_Children[i];
    }

    CDirectoryTreeNode* Add(const char* name, uint32_t length, uint32_t item) {
        CDirectoryTreeNode* child = new CDirectoryTreeNode;
        child->m_Name.Set(name, length);
        child->m_pParent = this;
        child->m_Item = item;
        m_Children.Add(child);
        return child;
    }

    CDirectoryTreeNode* Folder(const char* name, uint32_t length) {
        for (uint32_t i = 0; i < m_Children.GetCount(); ++i) {
            CDirectoryTreeNode* child = m_Children[i];
            if (child->m_Item == kArrayAbsent && child->m_Name.GetLen() == length &&
                !strncasecmp(child->m_Name.GetCharPtr(), name, length))
                return child;
        }
        return Add(name, length, kArrayAbsent);
    }
};

CDirectoryTree::CDirectoryTree(CVirtualArray* list) : m_pList(list), m_pRoot(nullptr) { ReBuild(list); }

CDirectoryTree::~CDirectoryTree() { delete m_pRoot; }

void CDirectoryTree::ReBuild(CVirtualArray* list) {
    delete m_pRoot;
    m_pList = list;
    m_pRoot = new CDirectoryTreeNode;
    if (!list)
        return;
    m_pRoot->m_Name = list->GetListName();
    for (uint32_t i = 0; i < list->GetNumItems(); ++i) {
        const char* name = list->GetString(i);
        if (!name)
            continue;
        CDirectoryTreeNode* node = m_pRoot;
        const char* part = name;
        for (const char* slash; (slash = strpbrk(part, "/\\")) != nullptr; part = slash + 1)
            if (slash > part)
                node = node->Folder(part, uint32_t(slash - part));
        node->Add(part, uint32_t(strlen(part)), i);
    }
}

void* CDirectoryTree::GetRootNode() { return m_pRoot; }
void* CDirectoryTree::GetParentNode(void* node) { return static_cast<CDirectoryTreeNode*>(node)->m_pParent; }
CJString CDirectoryTree::GetNodeText(void* node) { return static_cast<CDirectoryTreeNode*>(node)->m_Name; }
uint32_t CDirectoryTree::GetNumChildren(void* node) { return static_cast<CDirectoryTreeNode*>(node)->m_Children.GetCount(); }
void* CDirectoryTree::GetChild(void* node, uint32_t i) { return static_cast<CDirectoryTreeNode*>(node)->m_Children[i]; }
uint32_t CDirectoryTree::GetItemIndex(void* node) const { return static_cast<CDirectoryTreeNode*>(node)->m_Item; }
