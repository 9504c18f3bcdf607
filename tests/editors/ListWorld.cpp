/*
 * Sets up the shared world for ListWorldFixture's list tests: global thing and kit object lists
 * read from files written into the test's data folder, a registered chime list, a flat mood list
 * and an owned tune list. SetUp writes five thing files and two kit files, then builds both object
 * lists from them. It registers the chimes third and files the tunes under the "Blue" kit.
 * CLbTestKit's properties hold these globals by address, so the lists must stay filled while any
 * kit editor is open; TearDown therefore closes windows before emptying them.
 */
#include "tests/editors/ListWorld.h"

#include "drawing/FontList.h"
#include "drawing/ImageBrowserItemBridges.h"
#include "editors/ObjectEditorHistory.h"
#include "foundation/VirtualTree.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"

CObjectArrayTemplate<CLbTestThing>  g_LbThings;
CObjectArrayTemplate<CLbTestKit>    g_LbKits;
CLbChimeList                        g_LbChimes;
CLbTuneList                         g_LbTunes;
// Built once during static initialization, before any test runs, with each name added together
// with a value; every fixture sees the same two moods.
CDynamicList*                       g_LbMoods = [] {
    CDynamicList* moods = new CDynamicList;
    moods->Add("Gloomy", 0u);
    moods->Add("Merry", 1u);
    return moods;
}();

namespace {

// Kept at namespace scope so the filter handed to the "Narrow Thing" property outlives
// AddProperties.
const CLbNoOldFilter s_NoOld;

// An editable list property that stores an unsigned choice at offset in the kit and has no setter;
// rebuild is passed through as the last constructor argument.
CListProperty* KitListProperty(const char* name, unsigned offset, CVirtualArray* list, bool rebuild) {
    return new CListProperty(name, offset, sizeof(unsigned), nullptr, list, CProperty::kEditable, nullptr, nullptr,
                             rebuild);
}

} // namespace

DEFINE_CLASS_INFO(CLbTestThing, CObject, 1.0f, false)
void CLbTestThing::AddProperties() {
    AddProperty2(new CIntProperty("Size", offsetof(CLbTestThing, m_Size), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 7, nullptr, 0, 0), __FILE__, __LINE__);
}

DEFINE_CLASS_INFO(CLbTestKit, CObject, 1.0f, false)
void CLbTestKit::AddProperties() {
    // "Thing" alone passes SetThing as its setter, so each choice made in an editor goes through
    // it and raises m_ThingWrites.
    AddProperty2(new CListProperty("Thing", offsetof(CLbTestKit, m_Thing), sizeof(unsigned), nullptr, &g_LbThings,
                                   CProperty::kEditable, nullptr,
                                   static_cast<CListPropertyABC::CSetter>(&CLbTestKit::SetThing), false),
                 __FILE__, __LINE__);
    AddProperty2(KitListProperty("Mood", offsetof(CLbTestKit, m_Mood), g_LbMoods, false), __FILE__, __LINE__);
    AddProperty2(KitListProperty("Tune", offsetof(CLbTestKit, m_Tune), &g_LbTunes, false), __FILE__, __LINE__);
    // The same thing list as "Thing", but with the rebuild flag set.
    AddProperty2(KitListProperty("Rebuilt Thing", offsetof(CLbTestKit, m_RebuiltThing), &g_LbThings, true),
                 __FILE__, __LINE__);
    // A 90-wide combo without the edit or create-new buttons, listing only things whose names lack
    // "Old".
    CListProperty* narrow = KitListProperty("Narrow Thing", offsetof(CLbTestKit, m_NarrowThing), &g_LbThings, false);
    narrow->m_EditorComboWidth = 90;
    narrow->m_ShowEditAsset = false;
    narrow->m_ShowCreateNewAsset = false;
    narrow->SetListFilter(&s_NoOld);
    AddProperty2(narrow, __FILE__, __LINE__);
    // Read-only, so its row shows the choice but cannot change it; each kit file sets it to "Old
    // Spin".
    AddProperty2(new CListProperty("Fixed Thing", offsetof(CLbTestKit, m_FixedThing), sizeof(unsigned), nullptr,
                                   &g_LbThings, CProperty::kReadOnly, nullptr, nullptr, false),
                 __FILE__, __LINE__);
}

// Deletes the owned objects, then returns every field to a fresh list's state: no owner, blanks
// allowed, and no previews or change notices recorded.
void CLbTuneList::Clear() {
    for (CLbTestThing* object : m_Objects)
        delete object;
    m_Objects.clear();
    m_Names.clear();
    m_pOwner = nullptr;
    m_BlankAllowed = true;
    m_Previews.clear();
    m_Changes.clear();
}

int CLbTuneList::Add(const char* name) {
    // A null or empty name becomes "Tune N", with N one past the current count. After Reset's
    // "Calm" and "Loud", Add("") adds "Tune 3". Names and objects grow together, so index i names
    // object i.
    m_Names.push_back(name && *name ? name : "Tune " + std::to_string(m_Names.size() + 1));
    m_Objects.push_back(new CLbTestThing);
    m_Objects.back()->ResetToDefault();
    return int(m_Names.size() - 1);
}

// Takes the first loaded font, or null when none is loaded, and passes the node number to
// GetNodeText as a pointer-sized key.
CImageBrowserItemBridge* LbThingBridgeFactory(CVirtualTree* tree, unsigned int node) {
    CFont* font = FontList.GetNumItems() ? FontList.GetObject(0u) : nullptr;
    return new CTextImageBrowserItemBridge(tree, node, tree->GetNodeText(reinterpret_cast<void*>(uintptr_t(node))),
                                           font);
}

namespace {

std::string ThingText(int size) { return "CLbTestThing\r\n{\r\n\tSize=" + std::to_string(size) + "\r\n}\r\n"; }

std::string KitText(const char* thing, const char* mood, const char* tune) {
    return std::string("CLbTestKit\r\n{\r\n\tThing=") + thing + "\r\n\tMood=" + mood + "\r\n\tTune=" + tune +
           "\r\n\tRebuilt Thing=Spin\r\n\tNarrow Thing=Spin\r\n\tFixed Thing=Old Spin\r\n}\r\n";
}

} // namespace

void ListWorldFixture::SetUp() {
    EditorDataFolderFixture::SetUp();
    if (HasFatalFailure())
        return;
    CObjectEditor::History.Reset();
    // Each thing is written with Size equal to its index here, so "!None" has 0 and
    // "Warm/Deep/Coal" has 4.
    const char* things[] = {"!None", "Old Spin", "Spin", "Warm/Ember", "Warm/Deep/Coal"};
    for (size_t i = 0; i < sizeof(things) / sizeof(things[0]); ++i)
        WriteFile(std::string("Lb/Things/") + things[i] + ".LbThing", ThingText(int(i)));
    WriteFile("Lb/Kits/Red.Kit", KitText("Warm/Ember", "Merry", "Loud"));
    WriteFile("Lb/Kits/Blue.Kit", KitText("Spin", "Gloomy", "Calm"));
    g_LbThings.BuildObjectList("Test Things", "Lb/Things", 0);
    g_LbKits.BuildObjectList("Test Kits", "Lb/Kits", 0);
    CFileListList& registry = CFileListList::Instance();
    registry.AddList("Test Chimes", "", &g_LbChimes, nullptr, false);
    // The registry must hold exactly three lists, with things first and chimes third to match
    // kThings and kChimes, before the factory is attached.
    ASSERT_EQ(registry.GetNumItems(), 3u);
    ASSERT_STREQ(registry.GetString(kThings), "Test Things");
    ASSERT_STREQ(registry.GetString(kChimes), "Test Chimes");
    registry.GetListInfo(&g_LbThings)->m_Factory = &LbThingBridgeFactory;
    ASSERT_EQ(g_LbThings.GetNumItems(), 5u);
    // The tunes are filed under the blue kit, which the kit list saves.
    g_LbTunes.Reset();
    const int blue = g_LbKits.Find("Blue");
    ASSERT_GE(blue, 0);
    g_LbTunes.m_pOwner = g_LbKits.GetObject(uint32_t(blue));
}

void ListWorldFixture::TearDown() {
    if (Screen())
        Screen()->CloseAllChildren();               // the object editor saves its kit while the lists are there
    // History and lists are emptied only once the windows using them are gone; things go after the
    // kits whose rows list them.
    CObjectEditor::History.Reset();
    g_LbTunes.Clear();
    g_LbKits.RemoveAll();
    g_LbThings.RemoveAll();
    EditorDataFolderFixture::TearDown();
}
