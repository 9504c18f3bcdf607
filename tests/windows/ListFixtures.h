/*
 * CTestList keeps its texts in a vector and rebuilds its selectability and tip vectors whenever an
 * item is added or removed. CTestTree reads those texts through the list and turns each
 * '/'-separated prefix into a folder node, handing out node handles as integers cast to pointers.
 * Folder nodes and parents are computed only in Rebuild, so a tree must be rebuilt after its list
 * changes. CFragmentFilter tests substrings. CCodeDialog records notice codes before passing them
 * on, and ListFixture opens it in SetUp as the parent of every control a test builds.
 */
#pragma once
// What the list, header and combo box tests share: a flat list of texts with
// per-item selectability and tool tips, a folder tree over such a list
// ("Art/Balls/Red" lies in "Art", "Balls"; folder nodes follow the items), a
// filter by a text fragment, and a fixture that builds lists in the control
// dialog and reads their lines back.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/JString.h"
#include "foundation/VirtualArray.h"
#include "foundation/VirtualTree.h"
#include "objects/ListFilter.h"
#include "tests/windows/ControlFixture.h"
#include "windows/ListBox.h"

// A list of texts, with a selectability flag and a tool tip kept per item in vectors of the same
// length.
class CTestList : public CVirtualArray {
public:
    explicit CTestList(std::vector<std::string> texts = {}) : m_Texts(std::move(texts)) { Sync(); }

    // An index past the end gives nullptr instead of failing; GetJString turns that into an empty
    // string.
    const char* GetString(uint32_t i) const override { return i < m_Texts.size() ? m_Texts[i].c_str() : nullptr; }
    CJString GetJString(uint32_t i) const override { return CJString(GetString(i) ? GetString(i) : ""); }
    uint32_t GetNumItems() const override { return uint32_t(m_Texts.size()); }
    // The match is exact and case-sensitive and the hint is ignored, so the first equal text wins;
    // -1 when none matches.
    int Find(const char* name, uint32_t) const override {
        for (size_t i = 0; i < m_Texts.size(); ++i)
            if (m_Texts[i] == name)
                return int(i);
        return -1;
    }
    int Find(const CJString& name, uint32_t hint) const override { return Find(name.GetCharPtr(), hint); }
    // An index past the end counts as not selectable.
    bool IsSelectable(uint32_t i) override { return i < m_Selectable.size() && m_Selectable[i]; }
    // Past the end, this returns a reference to the member empty tip, which stays valid as long as
    // the list does.
    const CJString& GetToolTip(uint32_t i) const override { return i < m_Tips.size() ? m_Tips[i] : m_NoTip; }
    void RemoveAll() override { m_Texts.clear(); Sync(); }
    int Add(const char* name) override { m_Texts.push_back(name); Sync(); return int(m_Texts.size() - 1); }
    void Remove(uint32_t i) override { m_Texts.erase(m_Texts.begin() + i); Sync(); }
    // Swap does not call Sync, so selectability and tips stay with the positions, not with the
    // swapped texts.
    void Swap(uint32_t i, uint32_t j) override { std::swap(m_Texts[i], m_Texts[j]); }

    // Neither setter checks bounds, so i must be below the item count; the value lasts only until
    // the next Add, Remove or RemoveAll.
    void SetSelectable(uint32_t i, bool on) { m_Selectable[i] = on; }
    void SetTip(uint32_t i, const char* tip) { m_Tips[i] = CJString(tip); }

    // Public so that CTestTree can read the full paths.
    std::vector<std::string> m_Texts;

private:
    // Each change of size resets every item to selectable with an empty tip, discarding earlier
    // SetSelectable and SetTip calls.
    void Sync() {
        m_Selectable.assign(m_Texts.size(), true);
        m_Tips.assign(m_Texts.size(), CJString());
    }
    std::vector<bool> m_Selectable;
    std::vector<CJString> m_Tips;
    CJString m_NoTip;
};

// The folder tree over a list of path names: item nodes are the item indices,
// folder node k is (item count + k); the root is -1. The display text of an
// item is the part after its last '/'.
class CTestTree : public CVirtualTree {
public:
    // The list is not owned and must outlive the tree.
    explicit CTestTree(CTestList* list) : m_pList(list) { Rebuild(); }

    // For {"Art/Balls/Red", "Top"} (2 items): "Art" becomes folder node 2 under the root,
    // "Art/Balls" becomes node 3 named "Balls" under node 2, item 0 goes under node 3, and item 1
    // goes under the root.
    void Rebuild() {
        m_Folders.clear();
        m_FolderIds.clear();
        m_Children.clear();
        const uint32_t items = m_pList->GetNumItems();
        for (uint32_t i = 0; i < items; ++i) {
            const std::string path = m_pList->m_Texts[i];
            uintptr_t parent = Root();
            size_t start = 0;
            // Each pass takes the prefix up to the next '/', searching from just after the
            // previous one.
            for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
                const std::string folder = path.substr(0, slash);
                auto found = m_FolderIds.find(folder);
                uintptr_t id;
                if (found == m_FolderIds.end()) {
                    // Folder ids start right after the item indices, so they never collide with an
                    // item.
                    id = items + m_Folders.size();
                    m_FolderIds[folder] = id;
                    // The map key is the whole prefix, so "A/X" and "B/X" are distinct folders;
                    // the stored name is only the last segment.
                    m_Folders.push_back({folder.substr(start), parent});
                    m_Children[parent].push_back(id);
                } else {
                    id = found->second;
                }
                parent = id;
                start = slash + 1;
            }
            m_Children[parent].push_back(i);
            m_ItemParents[i] = parent;
        }
    }
    // All bits set, so the root can equal no item or folder id.
    static uintptr_t Root() { return ~uintptr_t(0); }
    static void* N(uintptr_t id) { return reinterpret_cast<void*>(id); }
    static uintptr_t Id(void* node) { return reinterpret_cast<uintptr_t>(node); }
    uintptr_t FolderNode(const std::string& path) const { return m_FolderIds.at(path); }

    void* GetRootNode() override { return N(Root()); }
    // The root is its own parent, items answer from m_ItemParents, and folders answer from their
    // stored parent.
    void* GetParentNode(void* node) override {
        const uintptr_t id = Id(node);
        if (id == Root())
            return N(Root());
        if (id < m_pList->GetNumItems())
            return N(m_ItemParents[id]);
        const uintptr_t folder = id - m_pList->GetNumItems();
        // A folder id beyond the known folders falls back to the root.
        return folder < m_Folders.size() ? N(m_Folders[folder].second) : N(Root());
    }
    CJString GetNodeText(void* node) override {
        const uintptr_t id = Id(node);
        if (id == Root())
            return CJString("Root");
        if (id < m_pList->GetNumItems()) {
            const std::string& path = m_pList->m_Texts[id];
            const size_t slash = path.rfind('/');
            return CJString(slash == std::string::npos ? path.c_str() : path.c_str() + slash + 1);
        }
        return CJString(m_Folders[id - m_pList->GetNumItems()].first.c_str());
    }
    uint32_t GetNumChildren(void* node) override {
        auto found = m_Children.find(Id(node));
        return found == m_Children.end() ? 0 : uint32_t(found->second.size());
    }
    // i must be below GetNumChildren(node).
    void* GetChild(void* node, uint32_t i) override { return N(m_Children[Id(node)][i]); }
    CVirtualArray* GetVirtualArray() override { return m_pList; }
    // Folders are always selectable; items defer to the list.
    bool IsSelectable(void* node) override {
        const uintptr_t id = Id(node);
        return id >= m_pList->GetNumItems() || m_pList->IsSelectable(uint32_t(id));
    }

private:
    CTestList* m_pList;
    // Indexed by folder id minus the item count.
    std::vector<std::pair<std::string, uintptr_t>> m_Folders;   // name, parent
    std::map<std::string, uintptr_t> m_FolderIds;
    std::map<uintptr_t, std::vector<uintptr_t>> m_Children;
    std::map<uintptr_t, uintptr_t> m_ItemParents;
};

// Items whose text holds a fragment; folders whose path holds another.
class CFragmentFilter : public CListFilter {
public:
    CFragmentFilter(const char* item, const char* folder) : m_Item(item), m_Folder(folder) {}
    // Plain substring search, so an empty fragment includes everything.
    bool ShouldItemBeIncluded(CVirtualArray* list, unsigned int index) const override {
        return std::string(list->GetString(index)).find(m_Item) != std::string::npos;
    }
    bool ShouldFolderBeIncluded(const CJString& folder) const override {
        return std::string(folder.GetCharPtr()).find(m_Folder) != std::string::npos;
    }
    std::string m_Item, m_Folder;
};

// A dialog that writes down every notice with its code.
class CCodeDialog : public CNoticeDialog {
public:
    explicit CCodeDialog(const CJWindow* parent) : CNoticeDialog(parent) {}
    // Notices without a child and first-drawn notices are left out of m_Codes, but every notice
    // still reaches the base dialog.
    bool ParentNotify(CJWindow* child, CNotifyMessage message) override {
        if (child && message != kNotifyFirstDrawn)
            m_Codes.push_back(int(message));
        return CNoticeDialog::ParentNotify(child, message);
    }
    std::vector<int> m_Codes;
};

class ListFixture : public ControlFixture {
protected:
    // On a fatal failure in the base, m_pCodes stays null and the plain dialog remains in use.
    void SetUp() override {
        ControlFixture::SetUp();
        if (HasFatalFailure())
            return;
        // A dialog that keeps the codes, in front of the plain one.
        m_pCodes = new CCodeDialog(Screen());
        m_pCodes->SetFont(Font());
        m_pCodes->SetPosAndSize(100, 100, 500, 300);
        Screen()->OpenWindow(m_pCodes, kWinPosKeep);
        // From here on, controls placed in m_pDialog get the recording dialog as their parent.
        m_pDialog = m_pCodes;
    }

    // The lines' texts, folders marked "+" (open) or ">" (closed), indented by depth.
    static std::string Lines(const CJListBox* list) {
        std::string text;
        for (uint32_t i = 0; i < list->GetNumLines(); ++i) {
            const CJListLineItem& line = list->GetLine(i);
            text += std::string(line.m_Depth, ' ');
            if (line.m_HasChildren)
                text += line.m_Expanded ? "+" : ">";
            text += list->GetItemText(i).GetCharPtr();
            text += "|";
        }
        return text;
    }
    // Numbered("Ball", 2) gives {"Ball0", "Ball1"}.
    static std::vector<std::string> Numbered(const char* stem, int count) {
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i)
            texts.push_back(stem + std::to_string(i));
        return texts;
    }
    // Keys as the keyboard types them.
    void Key(SDLKey sym, uint16_t unicode = 0, SDLMod mod = KMOD_NONE) {
        Type(sym, unicode, mod);
        Tick();
    }
    void Text(const char* text) {
        for (const char* c = text; *c; ++c)
            Key(SDLKey(*c >= 'A' && *c <= 'Z' ? *c + 32 : *c), uint16_t(*c));
    }

    CCodeDialog* m_pCodes = nullptr;
};
