// Who uses an asset and what it uses, over three small object lists in a data
// folder of the test's own (sheets name sequences, rounds name sheets and
// sequences) and a list of plain names: both finders' tables, the browser
// walking from entry to entry, its list choice and column widths kept in the
// settings, its layout when resized, the object editor's way in, and its picture.

#include <string>
#include <vector>

#include "editors/AssetDependencyBrowser.h"
#include "editors/ObjectEditor.h"
#include "foundation/Settings.h"
#include "foundation/TypedDynamicList.h"
#include "objects/FileListList.h"
#include "objects/ListProperty.h"
#include "objects/ObjectArrayTemplate.h"
#include "objects/ObjectFileArray.h"
#include "tests/editors/EditorDataFolder.h"
#include "windows/Button.h"
#include "windows/ComboBox.h"
#include "windows/ListBox.h"
#include "windows/ListHeader.h"

// Declared ahead so the global lists below can name these classes. The classes are defined after
// the lists because their properties point back at those lists.
class CDepTestSequence;
class CDepTestSheet;
class CDepTestRound;

// The asset lists of the test, and two lists that are not objects: one
// registered (tunes) and one that is no asset list at all (moods).
class CDepTestTuneList : public CObjectFileArray {
public:
    // Items exist only at indices 0 and 1, and any other index gives nullptr. GetJString wraps
    // whatever GetString returns.
    const char* GetString(uint32_t i) const override    { return i < 2 ? kNames[i] : nullptr; }
    CJString    GetJString(uint32_t i) const override   { return CJString(GetString(i)); }
    uint32_t    GetNumItems() const override            { return 2; }
    CJString    GetListName() const override            { return CJString("Test Tunes"); }
    // Index 0, "Calm", is what a round without a Tune line reads back as: the rounds Second and
    // Third name no tune, yet both show "Calm" in the tables.
    static constexpr const char* kNames[2] = {"Calm", "Loud"};
};

// Each list loads the objects of one class from its folder in SetUp. The CListProperty entries
// below store indices into these lists.
CObjectArrayTemplate<CDepTestSequence>  g_DepSequences;
CObjectArrayTemplate<CDepTestSheet>     g_DepSheets;
CObjectArrayTemplate<CDepTestRound>     g_DepRounds;
CDepTestTuneList                        g_DepTunes;
// Built once during static initialisation and never registered with CFileListList, so the finders
// have no asset list to report for the Mood property. First's "Mood=Merry" therefore appears in no
// table.
CDynamicList*                           g_DepMoods = [] {
    CDynamicList* moods = new CDynamicList;
    moods->Add("Gloomy", 0u);
    moods->Add("Merry", 1u);
    return moods;
}();

// Has no properties of its own, so a sequence is only ever the target of references, never their
// source. Its lower table in the browser stays empty.
class CDepTestSequence : public CObject {
    DECLARE_CLASS_INFO(CDepTestSequence)
public:
                CDepTestSequence()              { InitProperties(); }
                ~CDepTestSequence() override    { FreeProperties(); }
    // Matches the extension of the files SetUp writes under Deps/Sequences. The sheet and round
    // classes follow the same pattern with DepSheet and DepRound.
    static const char* GetSourceDataFileMask()  { return "DepSeq"; }
};
DEFINE_CLASS_INFO(CDepTestSequence, CObject, 1.0f, false)
void CDepTestSequence::AddProperties() {}

class CDepTestSheet : public CObject {
    DECLARE_CLASS_INFO(CDepTestSheet)
public:
                CDepTestSheet()                 { InitProperties(); }
                ~CDepTestSheet() override       { FreeProperties(); }
    static const char* GetSourceDataFileMask()  { return "DepSheet"; }
    // Both fields hold an index into g_DepSequences, which the properties reach through offsetof.
    unsigned    m_Sequence;
    unsigned    m_Idle;
};
DEFINE_CLASS_INFO(CDepTestSheet, CObject, 1.0f, false)
void CDepTestSheet::AddProperties() {
    AddProperty2(new CListProperty("Sequence", offsetof(CDepTestSheet, m_Sequence), sizeof(unsigned),
                                   (unsigned*)nullptr, &g_DepSequences, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    // The tables report this property under this full name in their third column, while the sheet
    // files write its value under the key "Idle".
    AddProperty2(new CListProperty("Look/Idle", offsetof(CDepTestSheet, m_Idle), sizeof(unsigned), (unsigned*)nullptr,
                                   &g_DepSequences, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
}

class CDepTestRound : public CObject {
    DECLARE_CLASS_INFO(CDepTestRound)
public:
                CDepTestRound()                 { InitProperties(); }
                ~CDepTestRound() override       { FreeProperties(); }
    static const char* GetSourceDataFileMask()  { return "DepRound"; }
    unsigned    m_Sheet;
    unsigned    m_Backdrop;
    unsigned    m_Tune;
    unsigned    m_Mood;
};
DEFINE_CLASS_INFO(CDepTestRound, CObject, 1.0f, false)
void CDepTestRound::AddProperties() {
    // Three of the four properties point at lists registered in SetUp; Mood points at the
    // unregistered g_DepMoods.
    AddProperty2(new CListProperty("Sheet", offsetof(CDepTestRound, m_Sheet), sizeof(unsigned), (unsigned*)nullptr,
                                   &g_DepSheets, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CListProperty("Backdrop", offsetof(CDepTestRound, m_Backdrop), sizeof(unsigned),
                                   (unsigned*)nullptr, &g_DepSequences, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CListProperty("Tune", offsetof(CDepTestRound, m_Tune), sizeof(unsigned), (unsigned*)nullptr,
                                   &g_DepTunes, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CListProperty("Mood", offsetof(CDepTestRound, m_Mood), sizeof(unsigned), (unsigned*)nullptr,
                                   g_DepMoods, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
}

namespace {

typedef std::vector<std::string> CLines;

// Copies a finder's line list into a vector, so a whole table compares and prints with one
// EXPECT_EQ.
CLines LinesOf(CTypedDynamicList<unsigned int>& lines) {
    CLines all;
    for (uint32_t i = 0; i < lines.GetNumItems(); ++i)
        all.push_back(lines.GetString(i));
    return all;
}

// The lines a table shows, in its order.
CLines Shown(CJListBox* table) {
    CLines all;
    for (uint32_t i = 0; i < table->GetNumLines(); ++i)
        all.push_back(table->GetItemText(i).GetCharPtr());
    return all;
}

// Builds an object's text. Object("CDepTestSheet", {"Sequence=Spin"}) gives
// "CDepTestSheet\r\n{\r\n\tSequence=Spin\r\n}\r\n", and an empty value list gives just the braces.
std::string Object(const char* kind, const std::vector<std::string>& values) {
    std::string text = std::string(kind) + "\r\n{\r\n";
    for (const std::string& value : values)
        text += "\t" + value + "\r\n";
    return text + "}\r\n";
}

// Registry indices in CFileListList: SetUp builds the three object lists in this order and adds
// the tunes last, then checks the count and the name found at kRounds.
enum : unsigned { kSequences = 0, kSheets = 1, kRounds = 2, kTunes = 3 };

class AssetDependencyTest : public EditorDataFolderFixture {
protected:
    void SetUp() override {
        EditorDataFolderFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Three sequences, three sheets and three rounds are written. "!None" is a real file, so
        // it can be found and referred to like any other sequence.
        for (const char* name : {"!None", "Spin", "Warm/Ember"})
            WriteFile(std::string("Deps/Sequences/") + name + ".DepSeq", Object("CDepTestSequence", {}));
        WriteFile("Deps/Sheets/Stone.DepSheet", Object("CDepTestSheet", {"Sequence=Spin", "Idle=Warm/Ember"}));
        WriteFile("Deps/Sheets/Glass.DepSheet", Object("CDepTestSheet", {"Sequence=!None", "Idle=Spin"}));
        WriteFile("Deps/Sheets/Plain.DepSheet", Object("CDepTestSheet", {"Sequence=!None", "Idle=!None"}));
        WriteFile("Deps/Rounds/First.DepRound",
                  Object("CDepTestRound", {"Sheet=Stone", "Backdrop=Warm/Ember", "Tune=Loud", "Mood=Merry"}));
        WriteFile("Deps/Rounds/Second.DepRound", Object("CDepTestRound", {"Sheet=Glass", "Backdrop=!None"}));
        WriteFile("Deps/Rounds/Third.DepRound", Object("CDepTestRound", {"Sheet=Stone", "Backdrop=Spin"}));
        // Each build is given a folder that must already hold its files, so the lists are built
        // only after every file is written.
        g_DepSequences.BuildObjectList("Test Sequences", "Deps/Sequences", 0);
        g_DepSheets.BuildObjectList("Test Sheets", "Deps/Sheets", 0);
        g_DepRounds.BuildObjectList("Test Rounds", "Deps/Rounds", 0);
        CFileListList::Instance().AddList("Test Tunes", "", &g_DepTunes, nullptr, false);
        ASSERT_EQ(CFileListList::Instance().GetNumItems(), 4u);
        ASSERT_STREQ(CFileListList::Instance().GetString(kRounds), "Test Rounds");
    }
    // Windows are closed first, while the lists they show are still filled. The lists are then
    // emptied in the reverse of their building order.
    void TearDown() override {
        if (Screen())
            Screen()->CloseAllChildren();
        g_DepRounds.RemoveAll();
        g_DepSheets.RemoveAll();
        g_DepSequences.RemoveAll();
        EditorDataFolderFixture::TearDown();
    }

    // Opens a fresh browser in front of all other windows. The Tick lets the screen process it
    // before the caller looks at its controls.
    CAssetDependencyBrowserWindow* OpenBrowser() {
        CAssetDependencyBrowserWindow* browser = new CAssetDependencyBrowserWindow(Screen());
        Screen()->AddChildAsFirst(browser);
        browser->SetXYPos(20, 20);
        Tick();
        return browser;
    }
    // A double click on a line of a table, as the mouse makes it.
    void DoubleClickLine(CJListBox* table, uint32_t line) {
        // Drawing first brings the item positions up to date. The click lands 20 pixels into the
        // line and at half its height.
        Draw();
        CPoint at;
        table->GetItemPos(line, &at);
        const CRect& r = table->GetScreenRect();
        const int x = r.left + at.x + 20, y = r.top + at.y + table->GetItemHeight() / 2;
        // The pause separates this pair of clicks from clicks made just before, as when two calls
        // follow each other.
        Wait(350);
        for (int i = 0; i < 2; ++i) {
            Press(kMouseButtonLeft, x, y);
            Tick();
            Release(kMouseButtonLeft, x, y);
            Tick();
        }
    }
    // Maps a registry index such as kSheets to its list.
    static CObjectFileArray* List(unsigned index) { return CFileListList::Instance().GetListAt(index); }
};

// Each expected line is list name, item, property and path, tab-separated. Lines follow the
// registry order of lists, then item order: for Spin, both sheets come before the round, and Glass
// before Stone.
TEST_F(AssetDependencyTest, BackwardTableListsEveryReferrerInRegistryAndItemOrder) {
    struct {
        unsigned    list;
        const char* item;
        CLines      lines;
    } cases[] = {
        {kSequences, "Spin",
         {"Test Sheets\tGlass\tLook/Idle\tGlass", "Test Sheets\tStone\tSequence\tStone",
          "Test Rounds\tThird\tBackdrop\tThird"}},
        {kSequences, "Warm/Ember", {"Test Sheets\tStone\tLook/Idle\tStone", "Test Rounds\tFirst\tBackdrop\tFirst"}},
        {kSequences, "!None",                           // the placeholder's users are users all the same
         {"Test Sheets\tGlass\tSequence\tGlass", "Test Sheets\tPlain\tSequence\tPlain",
          "Test Sheets\tPlain\tLook/Idle\tPlain", "Test Rounds\tSecond\tBackdrop\tSecond"}},
        {kSheets, "Stone", {"Test Rounds\tFirst\tSheet\tFirst", "Test Rounds\tThird\tSheet\tThird"}},
        {kTunes, "Loud", {"Test Rounds\tFirst\tTune\tFirst"}},
        {kRounds, "Second", {}},                        // referred to by nothing
    };
    CAssetDependencyFinder finder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const int index = List(c.list)->Find(c.item);
        ASSERT_GE(index, 0);
        finder.FindAllReferencesTo(List(c.list), unsigned(index));
        EXPECT_EQ(LinesOf(finder.GetLines()), c.lines);
        // An assertion rather than an expectation, since the loop below indexes c.lines by the
        // finder's count.
        ASSERT_EQ(finder.GetNumReferences(), c.lines.size());
        for (uint32_t i = 0; i < finder.GetNumReferences(); ++i) {
            const CAssetDependencyFinder::CItem& hit = finder.GetReference(i);
            // Checks the reference record against the outer columns. For "Test
            // Sheets\tGlass\tLook/Idle\tGlass" it keeps "Test Sheets" and, from the last tab on,
            // "\tGlass", giving "Test Sheets\tGlass".
            EXPECT_EQ(std::string(hit.m_pList->GetListName().GetCharPtr()) + "\t" +
                          hit.m_pList->GetString(hit.m_Index),
                      c.lines[i].substr(0, c.lines[i].find('\t')) + c.lines[i].substr(c.lines[i].rfind('\t')));
        }
    }
    for (uint32_t i = 0; i < g_DepRounds.GetNumItems(); ++i)
        EXPECT_TRUE(g_DepRounds.ObjectIsLoaded(i));     // every object of every list was loaded
}

// Here the second column is the item's last path segment and the fourth its full name, as "Ember"
// against "Warm/Ember" shows. Round Second's Backdrop "!None" is left out like the sheets'
// "!None".
TEST_F(AssetDependencyTest, ForwardTableListsRegisteredAssetsButNotThePlaceholder) {
    struct {
        unsigned    list;
        const char* item;
        CLines      lines;
    } cases[] = {
        {kSheets, "Glass", {"Test Sequences\tSpin\tLook/Idle\tSpin"}},      // "!None" as item 0 left out
        {kSheets, "Plain", {}},
        {kSheets, "Stone", {"Test Sequences\tSpin\tSequence\tSpin", "Test Sequences\tEmber\tLook/Idle\tWarm/Ember"}},
        // the tune is a registered list's; the mood list is no asset list
        {kRounds, "First",
         {"Test Sheets\tStone\tSheet\tStone", "Test Sequences\tEmber\tBackdrop\tWarm/Ember",
          "Test Tunes\tLoud\tTune\tLoud"}},
        {kRounds, "Second", {"Test Sheets\tGlass\tSheet\tGlass", "Test Tunes\tCalm\tTune\tCalm"}},
    };
    CAssetForwardDependencyFinder finder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const int index = List(c.list)->Find(c.item);
        ASSERT_GE(index, 0);
        // The forward finder takes the object itself, so the list index goes through GetCObject
        // first.
        finder.FindAllAssetReferencesIn(List(c.list)->GetCObject(uint32_t(index)));
        EXPECT_EQ(LinesOf(finder.GetLines()), c.lines);
        EXPECT_EQ(finder.GetNumReferences(), c.lines.size());
    }
    // A null object clears the previous case's lines rather than keeping them.
    finder.FindAllAssetReferencesIn(nullptr);
    EXPECT_EQ(finder.GetLines().GetNumItems(), 0u);
}

TEST_F(AssetDependencyTest, DoubleClicksWalkFromTargetToTargetAcrossLists) {
    // The upper table lists who uses the target, and the lower table what the target uses. A
    // double click on a line makes that line's asset the new target.
    CAssetDependencyBrowserWindow* browser = OpenBrowser();
    browser->SelectedNewTargetAsset(kSequences, unsigned(g_DepSequences.Find("Spin")));
    Tick();
    // Choosing a target also selects its list in the combo box and its item in the item list.
    EXPECT_EQ(browser->GetListChoice()->GetCurSel(), int(kSequences));
    EXPECT_EQ(browser->GetItemList()->GetCurSel(), g_DepSequences.Find("Spin"));
    EXPECT_EQ(Shown(browser->GetUpperList()),
              (CLines{"Test Sheets\tGlass\tLook/Idle\tGlass", "Test Sheets\tStone\tSequence\tStone",
                      "Test Rounds\tThird\tBackdrop\tThird"}));
    EXPECT_EQ(Shown(browser->GetLowerList()), CLines{});

    DoubleClickLine(browser->GetUpperList(), 0);    // to the sheet "Glass"
    EXPECT_EQ(browser->GetListChoice()->GetCurSel(), int(kSheets));
    EXPECT_EQ(browser->GetCurrentList(), List(kSheets));
    EXPECT_EQ(browser->GetItemList()->GetCurSel(), g_DepSheets.Find("Glass"));
    EXPECT_EQ(Shown(browser->GetUpperList()), CLines{"Test Rounds\tSecond\tSheet\tSecond"});
    EXPECT_EQ(Shown(browser->GetLowerList()), CLines{"Test Sequences\tSpin\tLook/Idle\tSpin"});

    DoubleClickLine(browser->GetUpperList(), 0);    // to the round "Second"
    EXPECT_EQ(browser->GetListChoice()->GetCurSel(), int(kRounds));
    EXPECT_EQ(Shown(browser->GetUpperList()), CLines{});
    EXPECT_EQ(Shown(browser->GetLowerList()),
              (CLines{"Test Sheets\tGlass\tSheet\tGlass", "Test Tunes\tCalm\tTune\tCalm"}));

    DoubleClickLine(browser->GetLowerList(), 1);    // forward to a list without objects
    EXPECT_EQ(browser->GetListChoice()->GetCurSel(), int(kTunes));
    // Calm is item 0 of the tunes. Rounds Second and Third both read back with it, so both appear
    // in the upper table.
    EXPECT_EQ(browser->GetItemList()->GetCurSel(), 0);
    EXPECT_EQ(Shown(browser->GetUpperList()),
              (CLines{"Test Rounds\tSecond\tTune\tSecond", "Test Rounds\tThird\tTune\tThird"}));
    EXPECT_EQ(Shown(browser->GetLowerList()), CLines{});
    // The tunes have no objects, so there is nothing to open.
    EXPECT_FALSE(browser->GetEditButton()->IsEnabled());

    DoubleClickLine(browser->GetUpperList(), 0);    // back to the round, then to the sheet and its sequence
    DoubleClickLine(browser->GetLowerList(), 0);
    DoubleClickLine(browser->GetLowerList(), 0);
    EXPECT_EQ(browser->GetListChoice()->GetCurSel(), int(kSequences));
    EXPECT_EQ(browser->GetItemList()->GetCurSel(), g_DepSequences.Find("Spin"));
    EXPECT_TRUE(browser->GetEditButton()->IsEnabled());
}

TEST_F(AssetDependencyTest, ChoosingAListKeepsTheTablesAndIsRemembered) {
    CAssetDependencyBrowserWindow* browser = OpenBrowser();
    EXPECT_EQ(browser->GetListChoice()->GetCurSel(), 0);   // nothing remembered: the first list
    browser->SelectedNewTargetAsset(kSheets, unsigned(g_DepSheets.Find("Stone")));
    const CLines upper = Shown(browser->GetUpperList());
    ASSERT_EQ(upper.size(), 2u);

    // Notifying the parent makes the browser switch its item list to the rounds, with nothing
    // selected.
    browser->GetListChoice()->SetCurSel(kRounds, kNotifyParentOfChange);
    EXPECT_EQ(browser->GetCurrentList(), List(kRounds));
    EXPECT_EQ(browser->GetItemList()->GetCurSel(), -1);
    EXPECT_EQ(Shown(browser->GetUpperList()), upper);       // until an item is chosen
    browser->Close();
    Tick();

    // The reopened browser starts on the list chosen last, read back from the settings.
    browser = OpenBrowser();
    EXPECT_EQ(browser->GetListChoice()->GetCurSel(), int(kRounds));
    EXPECT_EQ(browser->GetCurrentList(), List(kRounds));
}

TEST_F(AssetDependencyTest, ColumnWidthsAreSharedAndKept) {
    CAssetDependencyBrowserWindow* browser = OpenBrowser();
    CJHeader* upper = browser->GetUpperHeader();
    ASSERT_EQ(upper->GetNumColumns(), 4u);
    // 120 + 120 + 90 = 330, the room the first three columns take from a fixed-width header. For a
    // fixed width of 520, the Path column would be 190.
    const int widths[] = {120, 120, 90, 190};
    const char* titles[] = {"Type", "Name", "Property", "Path"};
    for (uint32_t i = 0; i < 4; ++i) {
        // A header fitted to the window gives the last column what is left.
        const int expected = i == 3 && upper->GetFixedWidth() ? int(upper->GetFixedWidth()) - 330 : widths[i];
        EXPECT_EQ(upper->GetColumnWidth(i), expected);
        EXPECT_STREQ(upper->GetColumnName(i).GetCharPtr(), titles[i]);
        EXPECT_STREQ(browser->GetLowerHeader()->GetColumnName(i).GetCharPtr(), titles[i]);
    }
    // The Type column's 150 is written to the settings when the browser closes and read back into
    // both headers, as the checks below show.
    upper->SetColumnWidth(0, 150, true);
    browser->Close();
    Tick();
    EXPECT_EQ(ReadINIInt(CJWindow::INIFileName, CAssetDependencyBrowserWindow::SettingsSection(),
                         "Type Column Width", 0), 150);
    browser = OpenBrowser();
    EXPECT_EQ(browser->GetUpperHeader()->GetColumnWidth(0), 150);
    EXPECT_EQ(browser->GetLowerHeader()->GetColumnWidth(0), 150);
}

TEST_F(AssetDependencyTest, ResizingFollowsWithTheListsAndTheButton) {
    CAssetDependencyBrowserWindow* browser = OpenBrowser();
    const int itemLeft = browser->GetItemList()->GetPos().left;
    const int lowerHeight = browser->GetLowerList()->GetHeight();
    // Measured from the window's bottom edge, so the last check shows the button moving down with
    // the window.
    const int buttonGapBelow = browser->GetHeight() - browser->GetEditButton()->GetPos().bottom;
    browser->SetSize(browser->GetWidth() + 100, browser->GetHeight() + 60);
    // The width each control must reach: from the item list's left edge to one margin short of the
    // client area's right edge.
    const int width = browser->GetClientWidth() - browser->GetMargin() - itemLeft;
    for (CJWindow* w : {static_cast<CJWindow*>(browser->GetItemList()), static_cast<CJWindow*>(browser->GetUpperList()),
                        static_cast<CJWindow*>(browser->GetLowerList()), static_cast<CJWindow*>(browser->GetListChoice()),
                        static_cast<CJWindow*>(browser->GetUpperHeader()),
                        static_cast<CJWindow*>(browser->GetLowerHeader())})
        EXPECT_EQ(w->GetWidth(), width);
    // The last column ends exactly at the header's right edge, so it takes the extra width.
    EXPECT_EQ(browser->GetUpperHeader()->GetColumnX(3) + browser->GetUpperHeader()->GetColumnWidth(3), width);
    // All 60 extra pixels of height go to the lower table.
    EXPECT_EQ(browser->GetLowerList()->GetHeight(), lowerHeight + 60);
    EXPECT_EQ(browser->GetHeight() - browser->GetEditButton()->GetPos().bottom, buttonGapBelow);
}

TEST_F(AssetDependencyTest, EditOpensTheObjectAndEscapeCloses) {
    CAssetDependencyBrowserWindow* browser = OpenBrowser();
    // A sheet is chosen so the item list holds objects. Return on the focused item list then opens
    // the object editor on the chosen item.
    browser->SelectedNewTargetAsset(kSheets, unsigned(g_DepSheets.Find("Plain")));
    Screen()->ActivateChild(browser);
    browser->ActivateChild(browser->GetItemList());
    Type(SDLK_RETURN, 13);
    Tick(2);
    ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(), g_DepSheets.GetCObject(uint32_t(g_DepSheets.Find("Plain"))));
    // Destroyed so the check after Edit below sees no editor left over from this step.
    CObjectEditor::m_pGlobalObjectEditor->Destroy();
    Tick();

    browser->SelectedNewTargetAsset(kTunes, 1);     // no objects: nothing to edit
    browser->Edit();
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor, nullptr);

    Screen()->ActivateChild(browser);
    // Escape on the active browser closes it. The loop checks that the browser is no longer among
    // the screen's children.
    Type(SDLK_ESCAPE, 27);
    Tick(2);
    for (CJWindow* w = Screen()->GetFirstChild(); w; w = w->GetNextSibling())
        EXPECT_NE(w, browser);
}

TEST_F(AssetDependencyTest, TheObjectEditorOpensTheBrowserOnItsObject) {
    CObject* sheet = g_DepSheets.GetCObject(uint32_t(g_DepSheets.Find("Stone")));
    // Opened directly on the Stone sheet. The checks below require the browser it opens to target
    // Stone in the sheets list, with Stone's referrers in the upper table.
    CObjectEditor* editor = new CObjectEditor(Screen(), sheet, sheet, false);
    Screen()->AddChildAsFirst(editor);
    Tick();
    ASSERT_TRUE(editor->CanBrowsAssetDependencies());
    editor->DoBrowsAssetDependencies();
    Tick();
    CJWindow* front = Screen()->GetFirstChild();
    ASSERT_NE(front, nullptr);
    // The title is checked before the cast, so the cast is only reached when the front window
    // carries the browser's title.
    ASSERT_STREQ(front->GetTitleASCII(), "Asset Dependency Browser");
    CAssetDependencyBrowserWindow* browser = static_cast<CAssetDependencyBrowserWindow*>(front);
    EXPECT_EQ(browser->GetCurrentList(), List(kSheets));
    EXPECT_EQ(browser->GetItemList()->GetCurSel(), g_DepSheets.Find("Stone"));
    EXPECT_EQ(Shown(browser->GetUpperList()),
              (CLines{"Test Rounds\tFirst\tSheet\tFirst", "Test Rounds\tThird\tSheet\tThird"}));
}

TEST_F(AssetDependencyTest, PictureUnderTheShippedTheme) {
    CAssetDependencyBrowserWindow* browser = OpenBrowser();
    browser->SelectedNewTargetAsset(kSheets, unsigned(g_DepSheets.Find("Stone")));
    // Selecting the first sorted line without notifying the parent highlights it without making it
    // the target.
    browser->GetUpperList()->SetCurSelBySortedItemNumber(0, kDoNotNotifyParent);
    browser->SetPosAndSize(10, 4, 560, 590);            // the whole window on the 600-pixel screen
    Tick(30);                                           // smooth scrolling settles
    Draw();
    const CRect& at = browser->GetScreenRect();
    // CompareWithGolden returns an empty string when the cut-out matches the stored picture.
    EXPECT_EQ(CompareWithGolden(Cut(at.left, at.top, at.Width(), at.Height()),
                                "tests/editors/golden/asset_dependency_browser.png"), "");
}

} // namespace
