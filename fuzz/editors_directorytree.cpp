// The folder tree over a list's names: the input is the names, one a line
// (any bytes but NUL; separators, "..", letter case and length as they come).
// Whatever the names, walking the tree from its root reaches every item
// exactly once, under the folder its name's folder part names (empty parts
// dropped, letter case ignored); every folder is reached once, has a name
// without "/" unlike its siblings' names, is told apart from items by its
// handle, and is its children's parent.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "editors/DirectoryTree.h"
#include "foundation/Array.h"
#include "foundation/JString.h"
#include "foundation/VirtualArray.h"

namespace {

const size_t kMaxInput = 8 * 1024;                  // file paths are shorter still
const uint32_t kMaxNames = 2000;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// The names as a list.
class CNameLines : public CSimpleVirtualArray {
public:
    CNameLines(const char* text, size_t size) {
        const char* end = text + size;
        for (const char* line = text; line <= end && m_Names.GetCount() < kMaxNames;) {
            const char* stop = static_cast<const char*>(memchr(line, '\n', size_t(end - line)));
            if (!stop)
                stop = end;
            m_Names.Add(CJString(line, uint32_t(stop - line)));
            line = stop + 1;
        }
    }
    const char* GetString(uint32_t i) const override { return i < m_Names.GetCount() ? m_Names[i].GetCharPtr() : nullptr; }
    CJString GetJString(uint32_t i) const override { return i < m_Names.GetCount() ? m_Names[i] : CJString(); }
    uint32_t GetNumItems() const override { return m_Names.GetCount(); }

private:
    CArrayNonPOD<CJString> m_Names;
};

// The folder part of a name as the tree files it: the text before the last
// "/", without empty components, each component lower-cased.
CJString ExpectedFolder(const char* name) {
    CJString out;
    const char* last = strrchr(name, '/');
    if (!last)
        return out;
    for (const char* part = name; part < last;) {
        const char* stop = static_cast<const char*>(memchr(part, '/', size_t(last - part)));
        if (!stop)
            stop = last;
        if (stop > part) {
            if (!out.IsEmpty())
                out += "/";
            out.Concatenate(part, uint32_t(stop - part));
        }
        part = stop + 1;
    }
    return out;
}

struct CWalk {
    CDirectoryTree*     m_pTree;
    CArrayPOD<uint32_t> m_Seen;                         // visits per item
    uint32_t            m_Folders = 0;
};

void Walk(CWalk* walk, void* folder, uint32_t depth) {
    CDirectoryTree* tree = walk->m_pTree;
    Require(!tree->IsItem(folder));
    Require(depth < 100000);
    ++walk->m_Folders;
    const uint32_t children = tree->GetNumChildren(folder);
    bool inFolders = false;
    for (uint32_t i = 0; i < children; ++i) {
        void* child = tree->GetChild(folder, i);
        Require(tree->GetParentNode(child) == folder);
        if (tree->IsItem(child)) {
            Require(!inFolders);                        // items come before sub-folders
            const uint32_t index = tree->GetItemIndex(child);
            Require(index < walk->m_Seen.GetCount());
            ++walk->m_Seen[index];
            // Filed under the folder its name names.
            const CJString expected = ExpectedFolder(tree->GetVirtualArray()->GetString(index));
            const CJString filed = tree->GetNodeFullTextWithParentText(folder);
            Require(expected.GetLen() == filed.GetLen() &&
                    !strncasecmp(expected.GetCharPtr(), filed.GetCharPtr(), expected.GetLen()));
            continue;
        }
        inFolders = true;
        const CJString name = tree->GetNodeText(child);
        Require(!name.IsEmpty() && !strchr(name.GetCharPtr(), '/'));
        for (uint32_t j = 0; j < i; ++j) {
            void* sibling = tree->GetChild(folder, j);
            if (!tree->IsItem(sibling))
                Require(strcasecmp(tree->GetNodeText(sibling).GetCharPtr(), name.GetCharPtr()) != 0);
        }
        Walk(walk, child, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput || memchr(data, 0, size))
        return 0;                                       // list names hold no NUL
    CNameLines names(reinterpret_cast<const char*>(data), size);
    CDirectoryTree tree(&names);
    CWalk walk;
    walk.m_pTree = &tree;
    for (uint32_t i = 0; i < names.GetNumItems(); ++i)
        walk.m_Seen.Add(0u);
    Require(tree.GetParentNode(tree.GetRootNode()) == nullptr);
    Walk(&walk, tree.GetRootNode(), 0);
    for (uint32_t i = 0; i < names.GetNumItems(); ++i)
        Require(walk.m_Seen[i] == 1);
    // A rebuild over the same names gives the same shape.
    const uint32_t folders = walk.m_Folders;
    tree.ReBuild(&names);
    CWalk again;
    again.m_pTree = &tree;
    for (uint32_t i = 0; i < names.GetNumItems(); ++i)
        again.m_Seen.Add(0u);
    Walk(&again, tree.GetRootNode(), 0);
    Require(again.m_Folders == folders);
    return 0;
}
