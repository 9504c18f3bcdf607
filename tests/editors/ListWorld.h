#pragma once
// The lists the list browser and the list rows are tried on, in a data folder
// of the test's own:
// - "Test Things": an object list with folders ("!None", "Old Spin", "Spin",
//   "Warm/Ember", "Warm/Deep/Coal"), new-file options and a bridge factory,
//   so every button a list allows is offered;
// - "Test Kits": the objects edited, whose list rows name things (one of them
//   read-only), moods and tunes;
// - "Test Chimes": a registered list of plain names (no objects, no new files);
// - the moods: a flat list of names that is no asset list at all;
// - the tunes: a flat list of objects that can preview and add blank items,
//   filed under a kit (their root parent), telling what it was asked.

#include <string>
#include <vector>

#include "editors/ObjectEditor.h"
#include "foundation/TypedDynamicList.h"
#include "objects/FileListList.h"
#include "objects/ListFilter.h"
#include "objects/ObjectArrayTemplate.h"
#include "objects/ObjectFileArray.h"
#include "tests/editors/EditorDataFolder.h"

class CLbTestThing : public CObject {
    DECLARE_CLASS_INFO(CLbTestThing)
public:
                CLbTestThing()                  { InitProperties(); }
                ~CLbTestThing() override        { FreeProperties(); }
    static const char* GetSourceDataFileMask()  { return "LbThing"; }
    static const char* GetSaveExtension()       { return "LbThing"; }
    int         m_Size;
};

class CLbTestKit : public CObject {
    DECLARE_CLASS_INFO(CLbTestKit)
public:
                CLbTestKit()                    { InitProperties(); }
                ~CLbTestKit() override          { FreeProperties(); }
    static const char* GetSourceDataFileMask()  { return "Kit"; }
    static const char* GetSaveExtension()       { return "Kit"; }
    // Counts the writes of "Thing": a choice goes through the property's setter.
    unsigned    SetThing(unsigned value)        { ++m_ThingWrites; m_Thing = value; return value; }

    unsigned    m_Thing;
    unsigned    m_Mood;
    unsigned    m_Tune;
    unsigned    m_RebuiltThing;
    unsigned    m_NarrowThing;
    unsigned    m_FixedThing;
    int         m_ThingWrites = 0;
};

// Leaves out every item whose name holds "Old".
class CLbNoOldFilter : public CListFilter {
public:
    bool ShouldItemBeIncluded(CVirtualArray* list, unsigned int index) const override {
        const char* name = list->GetString(index);
        return !name || !strstr(name, "Old");
    }
};

class CLbTuneList : public CSimpleVirtualArray {
public:
                ~CLbTuneList() override         { Clear(); }
    void        Clear();                        // no items, no owner, nothing heard
    void        Reset()                         { Clear(); Add("Calm"); Add("Loud"); }

    const char* GetString(uint32_t i) const override    { return i < m_Names.size() ? m_Names[i].c_str() : nullptr; }
    CJString    GetJString(uint32_t i) const override   { return CJString(GetString(i)); }
    uint32_t    GetNumItems() const override            { return uint32_t(m_Names.size()); }
    CJString    GetListName() const override            { return CJString("Test Tunes"); }
    bool        ContainsCObjects() const override       { return true; }
    CObject*    GetCObject(uint32_t i) const override   { return i < m_Objects.size() ? m_Objects[i] : nullptr; }
    CObject*    GetRootParentCObject(uint32_t) const override  { return m_pOwner; }
    bool        CanPreview() const override             { return true; }
    const char* GetPreviewButtonName() const override   { return "Play"; }
    void        Preview(uint32_t i) override            { m_Previews.push_back(i); }
    void        NotifyPreviewValueChanged(uint32_t i) override  { m_Changes.push_back(i); }
    bool        CanAddBlank(bool* enabled) override     { *enabled = m_BlankAllowed; return true; }
    int         Add(const char* name) override;
    int         Add(const CJString& name) override      { return Add(name.GetCharPtr()); }
    using CVirtualArray::CanAddBlank;

    std::vector<std::string>    m_Names;
    std::vector<CLbTestThing*>  m_Objects;      // owned
    CObject*                    m_pOwner = nullptr;
    bool                        m_BlankAllowed = true;
    std::vector<uint32_t>       m_Previews;
    std::vector<uint32_t>       m_Changes;      // NotifyPreviewValueChanged
};

// A registered asset list of plain names.
class CLbChimeList : public CObjectFileArray {
public:
    const char* GetString(uint32_t i) const override    { return i < 2 ? kNames[i] : nullptr; }
    CJString    GetJString(uint32_t i) const override   { return CJString(GetString(i)); }
    uint32_t    GetNumItems() const override            { return 2; }
    CJString    GetListName() const override            { return CJString("Test Chimes"); }
    static constexpr const char* kNames[2] = {"Bell", "Gong"};
};

extern CObjectArrayTemplate<CLbTestThing>   g_LbThings;
extern CObjectArrayTemplate<CLbTestKit>     g_LbKits;
extern CLbChimeList                         g_LbChimes;
extern CDynamicList*                        g_LbMoods;
extern CLbTuneList                          g_LbTunes;

// The text bridge of a thing: its name in the first font.
CImageBrowserItemBridge* LbThingBridgeFactory(CVirtualTree* tree, unsigned int node);

class ListWorldFixture : public EditorDataFolderFixture {
protected:
    enum : unsigned { kThings = 0, kKits = 1, kChimes = 2 };   // places in the registry

    void SetUp() override;
    void TearDown() override;

    CLbTestKit* Kit(const char* name) {
        const int index = g_LbKits.Find(name);
        return index >= 0 ? g_LbKits.GetObject(uint32_t(index)) : nullptr;
    }
    static int Thing(const char* name) { return g_LbThings.Find(name); }
    // A press and release on the middle of a window, through the event pump.
    void ClickOn(CJWindow* window) {
        Draw();
        const CRect& r = window->GetVisibleScreenRect();
        Click(kMouseButtonLeft, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    bool IsOnScreen(const CJWindow* window) {
        for (CJWindow* w = Screen()->GetFirstChild(); w; w = w->GetNextSibling())
            if (w == window)
                return true;
        return false;
    }
    CJWindow* Front() { return Screen()->GetFirstChild(); }
    CObjectEditor* OpenEditor(CObject* object) {
        CObjectEditor* editor = new CObjectEditor(Screen(), object, object, false);
        Screen()->AddChildAsFirst(editor);
        Tick();
        return editor;
    }
};
