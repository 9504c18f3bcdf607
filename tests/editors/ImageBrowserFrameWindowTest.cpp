// The image browser frame window over two small object lists in a data folder
// of the test's own: the folders-only tree, construction in both scopes with
// and without an action, the three settings read and written as they change,
// the layout in both tree forms and the split bar's limits, folder choices
// with Ctrl and Alt, Backspace, activation with and without an action,
// "Load Now", switching lists, the wheel over the grid, and the window over
// the shipped sequences as a golden picture.

#include "editors/ImageBrowserFrameWindow.h"

#include <cstring>
#include <string>
#include <vector>

#include "editors/DirectoryTree.h"
#include "editors/ObjectEditor.h"
#include "foundation/Settings.h"
#include "framework/Sequence.h"
#include "objects/FileListList.h"
#include "objects/ImageBrowserItemBridge.h"
#include "objects/ObjectArrayTemplate.h"
#include "objects/ObjectFileArray.h"
#include "tests/editors/EditorDataFolder.h"
#include "tests/windows/TopLevelFixture.h"   // the counting command and the noted window
#include "windows/Button.h"
#include "windows/CheckBox.h"
#include "windows/ComboBox.h"
#include "windows/ListBox.h"
#include "windows/Static.h"

class CFwThing : public CObject {
    DECLARE_CLASS_INFO(CFwThing)
public:
                CFwThing()                      { InitProperties(); }
                ~CFwThing() override            { FreeProperties(); }
    static const char* GetSourceDataFileMask()  { return "FwThing"; }
};

DEFINE_CLASS_INFO(CFwThing, CObject, 1.0f, false)
void CFwThing::AddProperties() {}

namespace {

// Both lists are globals because SetUp registers them with CFileListList by pointer, so they must
// outlive each test. TearDown empties them, and the next SetUp rebuilds them from files.
CObjectArrayTemplate<CFwThing> g_FwThings;
CObjectArrayTemplate<CFwThing> g_FwOthers;

typedef std::vector<std::string> CNames;

// Every item a 60 x 40 box, so cells are easy to hit.
class CThingBoxBridge : public CImageBrowserItemBridge {
public:
    // The box bridge draws nothing but a filled 60 x 40 box at the given point and reports the
    // same fixed bounds, so the grid's cell sizes never depend on loaded pictures. Update has
    // nothing to animate.
    CThingBoxBridge(CVirtualTree* tree, unsigned int node) : CImageBrowserItemBridge(tree, node) {}
    void Draw(CFrameInterface* surface, CPoint* at) override {
        CRect box(at->x, at->y, at->x + 60, at->y + 40);
        surface->FillBox(&box, CColor(90, 160, 220, 255));
    }
    void Update(float) override {}
    void GetBoundingRect(CRect* out) override { out->SetRect(0, 0, 60, 40); }
};

// Factory given to both AddList calls, so every node of either list is shown through a fresh
// CThingBoxBridge.
CImageBrowserItemBridge* ThingBoxFactory(CVirtualTree* tree, unsigned int node) {
    return new CThingBoxBridge(tree, node);
}

// Used both as the window title and as the INI section that IniInt reads, so settings written by
// one window are read by the next window opened with this title.
const char kTitle[] = "Things Browser";

// The things list: two items at its root, a folder "Rocks" with a sub-folder
// "Deep", and a folder "Trees".
const char* const kThingFiles[] = {"Alpha", "Beta", "Rocks/Granite", "Rocks/Slate", "Rocks/Deep/Basalt",
                                   "Trees/Oak"};
// The second list: one item Gamma at its root and a folder Moss holding Lichen, so its root shows
// "[Moss]" then "Gamma".
const char* const kOtherFiles[] = {"Gamma", "Moss/Lichen"};

class ImageBrowserFrameWindowTest : public EditorDataFolderFixture {
protected:
    // Writes every file with the same empty CFwThing body, builds both lists from their folders,
    // then registers "Test Things" before "Test Others". That order makes the things list index 0
    // in the pop-up and the list chosen when none is passed.
    void SetUp() override {
        EditorDataFolderFixture::SetUp();
        // A fatal failure in the base fixture's SetUp ends this one early, before any file is
        // written under a folder that may not exist.
        if (HasFatalFailure())
            return;
        for (const char* name : kThingFiles)
            WriteFile(std::string("Browse/Things/") + name + ".FwThing", "CFwThing\r\n{\r\n}\r\n");
        for (const char* name : kOtherFiles)
            WriteFile(std::string("Browse/Others/") + name + ".FwThing", "CFwThing\r\n{\r\n}\r\n");
        g_FwThings.BuildObjectList(nullptr, "Browse/Things", 0);
        g_FwOthers.BuildObjectList(nullptr, "Browse/Others", 0);
        CFileListList::Instance().AddList("Test Things", "", &g_FwThings, &ThingBoxFactory, false);
        CFileListList::Instance().AddList("Test Others", "", &g_FwOthers, &ThingBoxFactory, false);
        // Six items prove every written file was found, including the one two folders deep.
        ASSERT_EQ(g_FwThings.GetNumItems(), 6u);
        ASSERT_NE(g_FwThings.GetVirtualTree(), nullptr);
        m_Command = 0;
    }
    // Open windows are closed before the lists are emptied, so no browser is left showing a list
    // whose items were just removed.
    void TearDown() override {
        if (Screen())
            Screen()->CloseAllChildren();
        g_FwThings.RemoveAll();
        g_FwOthers.RemoveAll();
        EditorDataFolderFixture::TearDown();
    }

    // A counting command is made only when an action is given, so a window without an action never
    // has a command. The Tick and the Draw let the window lay out and fill its grid before the
    // test inspects it.
    CImageBrowserFrameWindow* Open(CImageBrowserFrameWindow::CBrowsScope scope, const char* action,
                                   CObjectFileArray* list, const char* title = kTitle) {
        CImageBrowserFrameWindow* window = new CImageBrowserFrameWindow(
            Screen(), CJString(title), scope, action, action ? new CRunCountCommand(&m_Command) : nullptr, list);
        Screen()->OpenWindow(window, kWinPosKeep);
        Tick();
        Draw();
        return window;
    }

    static CVirtualTree* Tree() { return g_FwThings.GetVirtualTree(); }
    // In these trees an item's node handle is its index in the list, cast to a pointer. Cells
    // depends on this when it turns a node back into an index for GetString. A name that is not
    // found fails the EXPECT and yields a handle made from -1.
    static void* Item(const char* name) {
        const int index = g_FwThings.Find(name);
        EXPECT_GE(index, 0) << name;
        return reinterpret_cast<void*>(uintptr_t(index));
    }
    // A folder node is reached as the parent of one of its items, because the tests know folders
    // only by the files inside them.
    static void* Folder(const char* item) { return Tree()->GetParentNode(Item(item)); }

    // What the grid shows: "^" for the way up (the parent of the folder the
    // folder list shows), "[name]" for another folder, an item's list name.
    static CNames Cells(CImageBrowserFrameWindow* window) {
        // A node with no children counts as an item, so an empty folder would be misread as one.
        // Every folder in both lists holds at least one file.
        CNames cells;
        CImageBrowser* grid = window->GetGrid();
        CVirtualTree* tree = window->GetDataSourceTree();
        void* shown = SelectedFolder(window);
        // At the root the folder list's selection is the root itself. Its parent is taken as the
        // way up, so no "^" appears unless the grid shows that parent.
        void* up = shown ? tree->GetParentNode(shown) : nullptr;
        for (uint32_t i = 0; i < grid->GetNumItems(); ++i) {
            void* node = grid->GetItem(i)->m_pBridge->GetNodeHandle();
            if (tree->GetNumChildren(node) == 0)
                cells.push_back(tree->GetVirtualArray()->GetString(uint32_t(reinterpret_cast<uintptr_t>(node))));
            else if (node == up)
                cells.push_back("^");
            else
                cells.push_back("[" + std::string(tree->GetNodeText(node).GetCharPtr()) + "]");
        }
        return cells;
    }
    static void* SelectedFolder(CImageBrowserFrameWindow* window) {
        CJListBox* folders = window->GetFolderList();
        // With no selected line there is no folder to report, and the caller gets null.
        if (folders->GetSelectedLine() == CJListBox::kNoLine)
            return nullptr;
        return folders->GetLine(folders->GetSelectedLine()).m_pNode;
    }

    // A click on the folder list's line of a folder, with the modifiers held.
    void ClickFolder(CImageBrowserFrameWindow* window, void* folder, SDLMod mod = KMOD_NONE) {
        // The folder's ancestors are expanded first, because a collapsed branch has no line to
        // click. An ASSERT here ends only this helper, so the calling test carries on.
        CJListBox* folders = window->GetFolderList();
        folders->ExpandToShowNode(folder);
        const uint32_t line = folders->GetOriginalItemsSortedPosition(reinterpret_cast<uintptr_t>(folder));
        ASSERT_NE(line, CJListBox::kNoLine);
        // Drawing before GetItemPos keeps the line positions current after the expansion. The
        // click lands 30 pixels into the line and halfway down it.
        Draw();
        CPoint at;
        folders->GetItemPos(line, &at);
        const CRect& r = folders->GetScreenRect();
        Hold(mod);
        Click(kMouseButtonLeft, r.left + at.x + 30, r.top + at.y + folders->GetItemHeight() / 2);
        // The modifiers are released after the click, so later clicks and keys in the same test
        // arrive without Ctrl or Alt held.
        Hold(KMOD_NONE);
    }
    // The screen point in the middle of the grid's cell that shows the node.
    static CPoint CellPoint(CImageBrowserFrameWindow* window, void* node) {
        // The layout is calculated first so m_Rect is current. Cell rects are in the grid's
        // content coordinates, so the scroll is subtracted: a cell spanning x 10 to 70 in a grid
        // whose screen left is 150, scrolled 0, gives x = 150 + 40 = 190.
        CImageBrowser* grid = window->GetGrid();
        grid->CalculateLayout();
        const int position = grid->GetListPositionIndexFromNode(reinterpret_cast<uintptr_t>(node));
        EXPECT_GE(position, 0);
        // A node that is not in the grid fails the EXPECT and falls back to item 0, so the helper
        // still returns a point.
        const CRect& cell = grid->GetItem(uint32_t(position < 0 ? 0 : position))->m_Rect;
        const CRect& r = grid->GetScreenRect();
        return CPoint(r.left + (cell.left + cell.right) / 2 - grid->GetScrollX(),
                      r.top + (cell.top + cell.bottom) / 2 - grid->GetScrollY());
    }
    // Pauses, then makes two press and release pairs at the cell's centre. A Tick follows each
    // event so the window handles it before the next one arrives.
    void DoubleClickCell(CImageBrowserFrameWindow* window, void* node) {
        Draw();
        const CPoint p = CellPoint(window, node);
        Wait(350);
        for (int i = 0; i < 2; ++i) {
            Press(kMouseButtonLeft, p.x, p.y);
            Tick();
            Release(kMouseButtonLeft, p.x, p.y);
            Tick();
        }
    }
    void ClickCell(CImageBrowserFrameWindow* window, void* node) {
        Draw();
        const CPoint p = CellPoint(window, node);
        Click(kMouseButtonLeft, p.x, p.y);
    }
    // Drags the split bar by dx pixels, in steps as a hand would.
    void DragSplitBar(CImageBrowserFrameWindow* window, int dx) {
        const CPoint from = Middle(window->GetSplitBar());
        Wait(350);
        Press(kMouseButtonLeft, from.x, from.y);
        Tick();
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            MoveTo(from.x + dx * i / steps, from.y);
            Tick();
        }
        Release(kMouseButtonLeft, from.x + dx, from.y);
        Tick();
    }
    // Integer centre of a window's screen rect, used as a click point for buttons, the bar and the
    // grid.
    static CPoint Middle(const CJWindow* window) {
        const CRect& r = window->GetScreenRect();
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void ClickOn(const CJWindow* window) {
        const CPoint p = Middle(window);
        Click(kMouseButtonLeft, p.x, p.y);
    }
    // The default -12345 is a value no setting here takes, so a key that was never written shows
    // up plainly in a failed comparison.
    static int IniInt(const char* key, int otherwise = -12345) {
        return ReadINIInt(CJWindow::INIFileName, kTitle, key, otherwise);
    }

    // Counts the runs of the counting command given to windows opened with an action. SetUp resets
    // it for each test.
    int m_Command = 0;
};

// ---- The folders-only tree -------------------------------------------------------------------------------

TEST_F(ImageBrowserFrameWindowTest, APrunedTreeShowsOnlyTheFoldersInTheViewedTreesOrder) {
    // The pruned view wraps the things tree. Each case lists a node's children as the pruned view
    // should give them, in the viewed tree's order.
    CPrunedTree pruned(Tree());
    void* root = Tree()->GetRootNode();
    void* rocks = Folder("Rocks/Granite");
    void* deep = Folder("Rocks/Deep/Basalt");
    void* trees = Folder("Trees/Oak");
    struct {
        void*               node;
        std::vector<void*>  children;
    } cases[] = {
        {root, {rocks, trees}},         // the items Alpha and Beta are hidden
        {rocks, {deep}},
        {deep, {}},
        {trees, {}},
        {Item("Alpha"), {}},            // an item has no children at all
    };
    // For each node the count is checked first, then each child, then the first index past the
    // end, which must give null.
    for (const auto& c : cases) {
        ASSERT_EQ(pruned.GetNumChildren(c.node), c.children.size());
        for (uint32_t i = 0; i < c.children.size(); ++i)
            EXPECT_EQ(pruned.GetChild(c.node, i), c.children[i]);
        EXPECT_EQ(pruned.GetChild(c.node, uint32_t(c.children.size())), nullptr) << "past the end";
    }
    // The rest passes through.
    EXPECT_EQ(pruned.GetRootNode(), root);
    // Parent, names, array and the two flags come straight from the viewed tree, unchanged by
    // pruning.
    EXPECT_EQ(pruned.GetParentNode(deep), rocks);
    EXPECT_STREQ(pruned.GetNodeText(deep).GetCharPtr(), "Deep");
    EXPECT_STREQ(pruned.GetNodeFullTextWithParentText(deep).GetCharPtr(), "Rocks/Deep");
    EXPECT_EQ(pruned.GetVirtualArray(), static_cast<CVirtualArray*>(&g_FwThings));
    EXPECT_TRUE(pruned.IsSelectable(rocks));
    EXPECT_TRUE(pruned.IsVisible(rocks));
}

// ---- Construction and settings -----------------------------------------------------------------------------

TEST_F(ImageBrowserFrameWindowTest, ConstructionInBothScopesWithAndWithoutAnAction) {
    // All four pairings of scope and action, so every optional control is checked both present and
    // absent.
    struct {
        CImageBrowserFrameWindow::CBrowsScope scope;
        const char*                           action;
    } cases[] = {
        {CImageBrowserFrameWindow::kBrowseOneList, nullptr},
        {CImageBrowserFrameWindow::kBrowseOneList, "Select"},
        {CImageBrowserFrameWindow::kBrowseAllLists, nullptr},
        {CImageBrowserFrameWindow::kBrowseAllLists, "Select"},
    };
    for (const auto& c : cases) {
        // The scope is printed as its number, so a failing case names its pairing.
        SCOPED_TRACE(std::to_string(c.scope) + (c.action ? " with an action" : " without an action"));
        CImageBrowserFrameWindow* window = Open(c.scope, c.action, &g_FwThings);
        // Every window opened through Open takes this rect, which gives the 600-pixel width that
        // the split bar limits below are derived from.
        EXPECT_EQ(window->GetPos(), CRect(20, 20, 620, 420));
        // The list pop-up exists only when all lists are browsed. The status text and action
        // button exist only with an action.
        EXPECT_EQ(window->GetListPopUp() != nullptr, c.scope == CImageBrowserFrameWindow::kBrowseAllLists);
        EXPECT_EQ(window->GetStatusText() != nullptr, c.action != nullptr);
        EXPECT_EQ(window->GetActionButton() != nullptr, c.action != nullptr);
        if (c.action) {
            EXPECT_STREQ(window->GetActionButton()->GetTitleASCII(), c.action);
            EXPECT_FALSE(window->GetActionButton()->IsEnabled()) << "nothing is selected yet";
        }
        if (window->GetListPopUp()) {
            EXPECT_STREQ(window->GetListPopUp()->GetCurSelString().GetCharPtr(), "Test Things");
            // The pop-up sits above the folder list, not beside it, in the full tree form.
            EXPECT_LT(window->GetListPopUp()->GetPos().bottom, window->GetFolderList()->GetPos().top);
        }
        // The defaults: the bar at 130, the full tree, loading in the background.
        EXPECT_EQ(window->GetSplitBar()->GetPos().left, 130);
        EXPECT_TRUE(window->GetSplitBar()->IsVisible());
        EXPECT_FALSE(window->GetPopupTree());
        EXPECT_EQ(window->GetAutoLoadCheckBox()->GetValue(), 1u);
        EXPECT_TRUE(window->GetGrid()->GetAutoLoad());
        // The root of the list: its two folders as cells, then its two items; the grid is active.
        EXPECT_EQ(SelectedFolder(window), Tree()->GetRootNode());
        EXPECT_EQ(Cells(window), (CNames{"[Rocks]", "[Trees]", "Alpha", "Beta"}));
        EXPECT_TRUE(window->GetGrid()->IsActive());
        EXPECT_EQ(window->GetCurSel(), CImageBrowser::kNoNode);
        // Closing and ticking removes this window before the next case opens another with the same
        // title.
        window->Close();
        Tick();
    }
}

TEST_F(ImageBrowserFrameWindowTest, WithoutAListTheFirstRegisteredListIsBrowsed) {
    // A null list in the all-lists scope browses the first registered list, which SetUp made "Test
    // Things".
    CImageBrowserFrameWindow* window = Open(CImageBrowserFrameWindow::kBrowseAllLists, nullptr, nullptr);
    EXPECT_EQ(window->GetDataSourceTree(), Tree());
    EXPECT_STREQ(window->GetListPopUp()->GetCurSelString().GetCharPtr(), "Test Things");
}

TEST_F(ImageBrowserFrameWindowTest, SavedSettingsAreReadAndEachIsWrittenAsItChanges) {
    // The three keys are written under the window's title before it opens, so the constructor
    // reads them rather than the defaults.
    WriteINIInt(CJWindow::INIFileName, kTitle, "Split Bar Pos", 200);
    WriteINIInt(CJWindow::INIFileName, kTitle, "Popup Tree", 1);
    WriteINIInt(CJWindow::INIFileName, kTitle, "Auto Load", 0);
    CImageBrowserFrameWindow* window = Open(CImageBrowserFrameWindow::kBrowseOneList, nullptr, &g_FwThings);
    EXPECT_TRUE(window->GetPopupTree());
    // With the pop-up tree on, the split bar is hidden, yet its saved position is still applied to
    // it.
    EXPECT_FALSE(window->GetSplitBar()->IsVisible());
    EXPECT_EQ(window->GetSplitBar()->GetPos().left, 200);
    EXPECT_EQ(window->GetAutoLoadCheckBox()->GetValue(), 0u);
    EXPECT_FALSE(window->GetGrid()->GetAutoLoad());

    // The toggle back to the full tree, clicked.
    ClickOn(window->GetTreeToggle());
    EXPECT_FALSE(window->GetPopupTree());
    EXPECT_EQ(IniInt("Popup Tree"), 0);
    EXPECT_EQ(window->GetTreeToggle()->GetTitleJ().GetLen(), 1u);
    EXPECT_EQ(window->GetTreeToggle()->GetTitleJ()[0], 0x25C4u);
    ClickOn(window->GetTreeToggle());
    EXPECT_EQ(IniInt("Popup Tree"), 1);
    EXPECT_EQ(window->GetTreeToggle()->GetTitleJ()[0], 0x25BCu);

    // "Auto Load" clicked on: written and passed to the grid.
    ClickOn(window->GetAutoLoadCheckBox());
    EXPECT_EQ(window->GetAutoLoadCheckBox()->GetValue(), 1u);
    EXPECT_EQ(IniInt("Auto Load"), 1);
    EXPECT_TRUE(window->GetGrid()->GetAutoLoad());
    ClickOn(window->GetAutoLoadCheckBox());
    EXPECT_EQ(IniInt("Auto Load"), 0);
    EXPECT_FALSE(window->GetGrid()->GetAutoLoad());

    // The bar, dragged in the full tree form.
    ClickOn(window->GetTreeToggle());
    DragSplitBar(window, 40);
    EXPECT_EQ(window->GetSplitBar()->GetPos().left, 240);
    EXPECT_EQ(IniInt("Split Bar Pos"), 240);

    // Another window of the same title starts where this one left off.
    window->Close();
    Tick();
    window = Open(CImageBrowserFrameWindow::kBrowseOneList, nullptr, &g_FwThings);
    EXPECT_EQ(window->GetSplitBar()->GetPos().left, 240);
    EXPECT_FALSE(window->GetPopupTree());
    EXPECT_FALSE(window->GetGrid()->GetAutoLoad());
}

TEST_F(ImageBrowserFrameWindowTest, ASavedBarPositionOutsideTheWindowIsKeptInsideForTheLayout) {
    // The window is 600 wide and the bar is kept between 20 and 580. So -50 and 0 become 20, 300
    // stays, and 590 and 5000 become 580, while the saved value is left as it was.
    struct {
        int saved;
        int left;
    } cases[] = {{-50, 20}, {0, 20}, {300, 300}, {590, 580}, {5000, 580}};
    for (const auto& c : cases) {
        WriteINIInt(CJWindow::INIFileName, kTitle, "Split Bar Pos", c.saved);
        CImageBrowserFrameWindow* window = Open(CImageBrowserFrameWindow::kBrowseOneList, nullptr, &g_FwThings);
        EXPECT_EQ(window->GetSplitBar()->GetPos().left, c.left) << c.saved;
        // Even at the limits, both columns keep a positive width and the grid ends inside the
        // window.
        EXPECT_GT(window->GetFolderList()->GetWidth(), 0);
        EXPECT_GT(window->GetGrid()->GetWidth(), 0);
        EXPECT_LE(window->GetGrid()->GetPos().right, window->GetWidth());
        EXPECT_EQ(IniInt("Split Bar Pos"), c.saved) << "only a drag writes it";
        window->Close();
        Tick();
    }
}

TEST_F(ImageBrowserFrameWindowTest, WithNoAssetListAtAllTheWindowIsEmptyAndQuiet) {
    // With every list removed, the all-lists window has no tree, no folder lines and no cells.
    // Backspace then does nothing, the window stays first on the screen, no command runs and the
    // action button stays disabled.
    CFileListList::Instance().RemoveAllLists();
    CImageBrowserFrameWindow* window = Open(CImageBrowserFrameWindow::kBrowseAllLists, "Select", nullptr);
    EXPECT_EQ(window->GetDataSourceTree(), nullptr);
    EXPECT_EQ(window->GetFolderList()->GetNumLines(), 0u);
    EXPECT_EQ(window->GetGrid()->GetNumItems(), 0u);
    window->Activate();
    Type(SDLK_BACKSPACE, 8);
    Tick();
    EXPECT_EQ(m_Command, 0);
    EXPECT_EQ(Screen()->GetFirstChild(), window);
    EXPECT_FALSE(window->GetActionButton()->IsEnabled());
}

// ---- Layout --------------------------------------------------------------------------------------------------

TEST_F(ImageBrowserFrameWindowTest, TheSplitBarStopsTwentyPixelsFromEitherSide) {
    // The 600-pixel window gives the bar a range of 20 to 580, twenty pixels from each side.
    CImageBrowserFrameWindow* window = Open(CImageBrowserFrameWindow::kBrowseOneList, "Select", &g_FwThings);
    CSplitBarVertical* bar = window->GetSplitBar();
    EXPECT_EQ(bar->GetRangeMinimum(), 20);
    EXPECT_EQ(bar->GetRangeMaximum(), 580);
    struct {
        int dx;
        int left;
    } cases[] = {{-130, 20}, {-30, 20}, {45, 65}, {600, 580}, {10, 580}, {-80, 500}};
    for (const auto& c : cases) {
        DragSplitBar(window, c.dx);
        EXPECT_EQ(bar->GetPos().left, c.left) << c.dx;
        // Each left-button drag writes the bar position at once, and the two columns are laid out
        // against the bar's edges.
        EXPECT_EQ(IniInt("Split Bar Pos"), c.left);
        // The folder column ends at the bar; the grid starts at its right edge.
        EXPECT_EQ(window->GetFolderList()->GetPos().right, c.left);
        EXPECT_EQ(window->GetGrid()->GetPos().left, bar->GetPos().right);
    }
    // A drag with the right button moves nothing.
    const CPoint from = Middle(bar);
    Wait(350);
    Press(kMouseButtonRight, from.x, from.y);
    Tick();
    MoveTo(from.x - 100, from.y);
    Tick();
    Release(kMouseButtonRight, from.x - 100, from.y);
    Tick();
    EXPECT_EQ(bar->GetPos().left, 500);
    // Narrowed, the window keeps the bar's range inside it.
    CRect narrower(20, 20, 420, 420);
    window->SetPos(&narrower);
    EXPECT_EQ(bar->GetRangeMaximum(), 380);
    EXPECT_LE(bar->GetPos().right, window->GetWidth());
}

TEST_F(ImageBrowserFrameWindowTest, ControlsAreLaidOutInBothTreeForms) {
    for (auto scope : {CImageBrowserFrameWindow::kBrowseOneList, CImageBrowserFrameWindow::kBrowseAllLists}) {
        SCOPED_TRACE(scope);
        CImageBrowserFrameWindow* window = Open(scope, "Select", &g_FwThings);
        // hm is the window's margin and vm its spacing. H is the client height less a margin above
        // and below, the height every column shares.
        const int hm = window->GetMargin(), vm = window->GetSpacing();
        const int H = window->GetClientHeight() - 2 * hm;
        // The top-left control is the list pop-up when there is one, otherwise the folder list.
        // Every column is measured from its top and left.
        CJWindow* first = window->GetListPopUp() ? static_cast<CJWindow*>(window->GetListPopUp())
                                                 : window->GetFolderList();
        const int top = first->GetPos().top, left = first->GetPos().left;
        EXPECT_EQ(top, window->GetOrigonTop() + hm);
        EXPECT_EQ(left, hm);
        const CRect folders = window->GetFolderList()->GetPos();
        const CRect bar = window->GetSplitBar()->GetPos();
        const CRect toggle = window->GetTreeToggle()->GetPos();
        const CRect grid = window->GetGrid()->GetPos();
        const CRect status = window->GetStatusText()->GetPos();
        const CRect action = window->GetActionButton()->GetPos();
        // One row of status text plus its spacing is taken from the grid's height in both forms.
        const int statusRow = status.Height() + vm;

        // The full form: a column up to the bar, the toggle over the bar, the grid right of it.
        EXPECT_EQ(folders.left, left);
        // The folder column ends at 130, the default bar position. Below the pop-up, when there is
        // one, it loses the pop-up's height and one spacing.
        EXPECT_EQ(folders.right, 130);
        if (window->GetListPopUp()) {
            const CRect popUp = window->GetListPopUp()->GetPos();
            EXPECT_EQ(popUp.Width(), 130 - left);
            EXPECT_EQ(folders.top, popUp.bottom + vm);
            EXPECT_EQ(folders.Height(), H - (popUp.Height() + vm));
        } else {
            EXPECT_EQ(folders.top, top);
            EXPECT_EQ(folders.Height(), H);
        }
        // The toggle sits at the bar's left, as wide as the bar, and the bar takes the rest of the
        // column beneath it.
        EXPECT_EQ(toggle.left, 130);
        EXPECT_EQ(toggle.top, top);
        EXPECT_EQ(toggle.Width(), bar.Width());
        EXPECT_EQ(bar.top, toggle.bottom);
        EXPECT_EQ(bar.Height(), H - toggle.Height());
        EXPECT_EQ(grid.left, bar.right);
        EXPECT_EQ(grid.top, top);
        EXPECT_EQ(grid.right, window->GetWidth() - hm);
        EXPECT_EQ(grid.Height(), H - statusRow);
        // The status text starts under the grid and leaves room for the action button plus a
        // spacing at its right.
        EXPECT_EQ(status.left, grid.left);
        EXPECT_EQ(status.top, grid.bottom + vm);
        EXPECT_EQ(status.Width(), grid.Width() - (action.Width() + vm));
        EXPECT_EQ(action.left, status.right + vm);
        EXPECT_EQ(action.top, status.top);
        EXPECT_LE(action.bottom, window->GetHeight());

        // The title bar: "Load Now" and "Auto Load" left of the transparency toggle, as high as it.
        const CRect t = window->GetTransparentToggleButton()->GetPos();
        const CRect loadNow = window->GetLoadNowButton()->GetPos();
        const CRect autoLoad = window->GetAutoLoadCheckBox()->GetPos();
        EXPECT_EQ(loadNow.right, t.left - vm);
        EXPECT_EQ(loadNow.top, t.top);
        EXPECT_EQ(loadNow.Height(), t.Height());
        EXPECT_EQ(autoLoad.right, loadNow.left - vm);
        EXPECT_EQ(autoLoad.Height(), t.Height());

        // The one-line form: the folder list as high as the toggle, the grid below across the window.
        ClickOn(window->GetTreeToggle());
        ASSERT_TRUE(window->GetPopupTree());
        const CRect line = window->GetFolderList()->GetPos();
        const CRect square = window->GetTreeToggle()->GetPos();
        const CRect wide = window->GetGrid()->GetPos();
        EXPECT_FALSE(window->GetSplitBar()->IsVisible());
        EXPECT_EQ(line.top, top);
        EXPECT_EQ(line.left, window->GetListPopUp() ? window->GetListPopUp()->GetPos().right + vm : left);
        EXPECT_EQ(line.Height(), square.Height());
        EXPECT_EQ(square.Width(), square.Height());
        EXPECT_EQ(square.left, line.right + vm);
        EXPECT_EQ(square.top, line.top);
        EXPECT_EQ(wide.left, left);
        EXPECT_EQ(wide.top, line.bottom + vm);
        EXPECT_EQ(wide.Width(), window->GetWidth() - 2 * hm);
        EXPECT_EQ(wide.Height(), H - (line.Height() + vm) - statusRow);
        EXPECT_EQ(window->GetStatusText()->GetPos().top, wide.bottom + vm);

        // Resized, it lays out again.
        CRect bigger(20, 20, 720, 520);
        window->SetPos(&bigger);
        EXPECT_EQ(window->GetGrid()->GetPos().right, 700 - hm);
        EXPECT_EQ(window->GetSplitBar()->GetRangeMaximum(), 680);
        // The toggle writes "Popup Tree", so leaving it on would open the next window of the same
        // title in the one-line form.
        ClickOn(window->GetTreeToggle());                // back to the full form for the next window
        window->Close();
        Tick();
    }
}

// ---- Folders ------------------------------------------------------------------------------------------------

TEST_F(ImageBrowserFrameWindowTest, FolderChoicesShowAddOrGatherAsTheModifiersSay) {
    CImageBrowserFrameWindow* window = Open(CImageBrowserFrameWindow::kBrowseOneList, nullptr, &g_FwThings);
    void* rocks = Folder("Rocks/Granite");
    void* trees = Folder("Trees/Oak");
    void* root = Tree()->GetRootNode();

    // A plain choice: the way up, the sub-folders, then the folder's own items.
    ClickFolder(window, rocks);
    EXPECT_EQ(SelectedFolder(window), rocks);
    EXPECT_EQ(Cells(window), (CNames{"^", "[Deep]", "Rocks/Granite", "Rocks/Slate"}));

    // Ctrl adds the next folder's contents to what is shown.
    ClickFolder(window, trees, KMOD_LCTRL);
    EXPECT_EQ(SelectedFolder(window), trees);
    EXPECT_EQ(Cells(window).size(), 6u);
    EXPECT_EQ(Cells(window).back(), "Trees/Oak");
    EXPECT_EQ(window->GetGrid()->GetItem(0)->m_pBridge->GetNodeHandle(), root) << "the first way up stays";

    // Alt: every item of the whole sub-tree, no folder cells; the right Alt as well.
    ClickFolder(window, root, KMOD_LALT);
    EXPECT_EQ(Cells(window), (CNames{"Alpha", "Beta", "Rocks/Granite", "Rocks/Slate", "Rocks/Deep/Basalt",
                                     "Trees/Oak"}));
    ClickFolder(window, rocks, KMOD_RALT);
    EXPECT_EQ(Cells(window), (CNames{"Rocks/Granite", "Rocks/Slate", "Rocks/Deep/Basalt"}));
    // Ctrl and Alt together: the sub-tree added to what is shown.
    ClickFolder(window, trees, SDLMod(KMOD_RCTRL | KMOD_LALT));
    EXPECT_EQ(Cells(window), (CNames{"Rocks/Granite", "Rocks/Slate", "Rocks/Deep/Basalt", "Trees/Oak"}));
}

TEST_F(ImageBrowserFrameWindowTest, BackspaceClimbsOneFolderAndDoesNothingAtTheRoot) {
    CImageBrowserFrameWindow* window = Open(CImageBrowserFrameWindow::kBrowseOneList, nullptr, &g_FwThings);
    void* deep = Folder("Rocks/Deep/Basalt");
    void* rocks = Folder("Rocks/Granite");
    void* root = Tree()->GetRootNode();
    // Clicking a folder leaves the folder list active. The click on a cell makes the grid the
    // active control again before Backspace is typed.
    ClickFolder(window, deep);
    ASSERT_EQ(Cells(window), (CNames{"^", "Rocks/Deep/Basalt"}));
    ClickCell(window, Item("Rocks/Deep/Basalt"));   // the grid active again, as after opening

    struct {
        void*  folder;
        CNames cells;
    } steps[] = {
        {rocks, {"^", "[Deep]", "Rocks/Granite", "Rocks/Slate"}},
        {root, {"[Rocks]", "[Trees]", "Alpha", "Beta"}},
        {root, {"[Rocks]", "[Trees]", "Alpha", "Beta"}},    // at the root nothing changes
    };
    for (const auto& step : steps) {
        Type(SDLK_BACKSPACE, 8);
        Tick();
        EXPECT_EQ(SelectedFolder(window), step.folder);
        EXPECT_EQ(Cells(window), step.cells);
    }
    // A double click on the way up climbs as well.
    ClickFolder(window, deep);
    DoubleClickCell(window, rocks);
    EXPECT_EQ(SelectedFolder(window), rocks);
}

// ---- Activation ----------------------------------------------------------------------------------------------

TEST_F(ImageBrowserFrameWindowTest, WithAnActionAFolderOpensAndAnItemRunsItAndCloses) {
    bool gone = false;
    // The noted window sets gone when it is destroyed, which shows whether an action closed it.
    CImageBrowserFrameWindow* window = new CNotedWindow<CImageBrowserFrameWindow>(
        &gone, Screen(), CJString(kTitle), CImageBrowserFrameWindow::kBrowseOneList, "Select",
        static_cast<CCommand*>(new CRunCountCommand(&m_Command)), static_cast<CObjectFileArray*>(&g_FwThings));
    Screen()->OpenWindow(window, kWinPosKeep);
    Tick();

    // A folder cell selected: the action is not allowed; its name in the status text.
    void* rocks = Folder("Rocks/Granite");
    // Selecting a folder cell sets the current selection to that node, keeps the action disabled
    // and shows the folder's own name. A double click then opens the folder without running the
    // command.
    ClickCell(window, rocks);
    EXPECT_EQ(window->GetCurSel(), reinterpret_cast<uintptr_t>(rocks));
    EXPECT_FALSE(window->GetActionButton()->IsEnabled());
    EXPECT_STREQ(window->GetStatusText()->GetTitleASCII(), "Rocks");
    DoubleClickCell(window, rocks);
    EXPECT_EQ(SelectedFolder(window), rocks);
    EXPECT_EQ(m_Command, 0);
    EXPECT_FALSE(gone);

    // An item: allowed, shown by its file name; "Select" runs the command and closes.
    ClickCell(window, Item("Rocks/Slate"));
    EXPECT_TRUE(window->GetActionButton()->IsEnabled());
    EXPECT_STREQ(window->GetStatusText()->GetTitleASCII(), "Slate");
    ClickOn(window->GetActionButton());
    EXPECT_EQ(m_Command, 1);
    EXPECT_TRUE(gone);

    // A double click on an item does the same; Return in the grid too.
    for (int byKey = 0; byKey < 2; ++byKey) {
        window = new CNotedWindow<CImageBrowserFrameWindow>(
            &gone, Screen(), CJString(kTitle), CImageBrowserFrameWindow::kBrowseOneList, "Select",
            static_cast<CCommand*>(new CRunCountCommand(&m_Command)), static_cast<CObjectFileArray*>(&g_FwThings));
        Screen()->OpenWindow(window, kWinPosKeep);
        Tick();
        if (byKey) {
            ClickCell(window, Item("Beta"));
            Type(SDLK_RETURN, 13);
            Tick();
        } else {
            DoubleClickCell(window, Item("Alpha"));
        }
        EXPECT_EQ(m_Command, 2 + byKey);
        EXPECT_TRUE(gone);
    }
}

// A command that closes the window it was given to, as a caller's own command may.
class CCloseWindowCommand : public CCommand {
public:
    explicit CCloseWindowCommand(int* runs) : m_pRuns(runs) {}
    void Execute() override {
        ++*m_pRuns;
        m_pWindow->Close();
    }
    CJWindow* m_pWindow = nullptr;

private:
    int* m_pRuns;
};

TEST_F(ImageBrowserFrameWindowTest, ACommandThatClosesTheWindowItselfIsSafeEvenOutsideAnUpdate) {
    bool gone = false;
    CCloseWindowCommand* command = new CCloseWindowCommand(&m_Command);
    CImageBrowserFrameWindow* window = new CNotedWindow<CImageBrowserFrameWindow>(
        &gone, Screen(), CJString(kTitle), CImageBrowserFrameWindow::kBrowseOneList, "Select",
        static_cast<CCommand*>(command), static_cast<CObjectFileArray*>(&g_FwThings));
    // The window takes the command in its constructor, so the command can learn its window only
    // afterwards.
    command->m_pWindow = window;
    Screen()->OpenWindow(window, kWinPosKeep);
    Tick();
    // An item is selected first, so that Activate runs the command rather than opening a folder.
    window->SetCurSel(reinterpret_cast<uintptr_t>(Item("Beta")));
    window->Activate();                             // called directly: no update holds the frees back
    EXPECT_EQ(m_Command, 1);
    EXPECT_TRUE(gone);
}

TEST_F(ImageBrowserFrameWindowTest, WithoutAnActionAnItemOpensTheObjectEditorOnItsObject) {
    CImageBrowserFrameWindow* window = Open(CImageBrowserFrameWindow::kBrowseOneList, nullptr, &g_FwThings);
    // The global editor must start out absent, so the one found afterwards was opened by the
    // double click.
    ASSERT_EQ(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    // Every item is loaded before the double click, and the editor's object is compared with the
    // one the list holds for Beta.
    window->GetGrid()->ForceLoadAllNow();
    DoubleClickCell(window, Item("Beta"));
    ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(),
              g_FwThings.GetCObject(uint32_t(g_FwThings.Find("Beta"))));
    EXPECT_EQ(window->GetParent(), Screen()) << "the window stays open";
    EXPECT_EQ(m_Command, 0);
    // Escape closes the browser.
    CObjectEditor::m_pGlobalObjectEditor->Close();
    Tick();
    Screen()->ActivateChild(window);
    Type(SDLK_ESCAPE, 27);
    Tick();
    EXPECT_EQ(Screen()->GetFirstChild(), nullptr);
}

// ---- Loading and lists ---------------------------------------------------------------------------------------

TEST_F(ImageBrowserFrameWindowTest, LoadNowIsEnabledOnlyWhilePlaceholdersWait) {
    // With Auto Load off, the root's items stay unloaded until "Load Now" is pressed.
    WriteINIInt(CJWindow::INIFileName, kTitle, "Auto Load", 0);
    CImageBrowserFrameWindow* window = Open(CImageBrowserFrameWindow::kBrowseOneList, nullptr, &g_FwThings);
    // This list's pictures come from its factory, so unloaded items wait as placeholders.
    CImageBrowser* grid = window->GetGrid();
    ASSERT_TRUE(grid->SomeItemsNotLoaded());
    EXPECT_TRUE(window->GetLoadNowButton()->IsEnabled());
    ClickOn(window->GetLoadNowButton());
    EXPECT_FALSE(grid->SomeItemsNotLoaded());
    EXPECT_FALSE(window->GetLoadNowButton()->IsEnabled());
    // What the grid shows is loaded; the other folders' items are not.
    for (const char* name : kThingFiles)
        EXPECT_EQ(g_FwThings.ObjectIsLoaded(uint32_t(g_FwThings.Find(name))), !strchr(name, '/')) << name;
    // A folder with placeholders enables it again.
    ClickFolder(window, Folder("Rocks/Granite"));
    Tick();
    EXPECT_TRUE(window->GetLoadNowButton()->IsEnabled());
}

TEST_F(ImageBrowserFrameWindowTest, ThePopUpSwitchesListsInTheSameWindow) {
    CImageBrowserFrameWindow* window = Open(CImageBrowserFrameWindow::kBrowseAllLists, nullptr, &g_FwThings);
    CJPopUpMenu* lists = window->GetListPopUp();
    // Index 1 is "Test Others", the second list SetUp registered. With notification, the same
    // window switches its tree, pruned tree and grid source to that list.
    lists->SetCurSel(1, kNotifyParentOfChange);
    Tick();
    EXPECT_EQ(window->GetDataSourceTree(), g_FwOthers.GetVirtualTree());
    EXPECT_EQ(window->GetPrunedTree()->GetViewedTree(), g_FwOthers.GetVirtualTree());
    EXPECT_EQ(window->GetGrid()->GetDataSource(), static_cast<CVirtualArray*>(&g_FwOthers));
    EXPECT_EQ(Cells(window), (CNames{"[Moss]", "Gamma"}));
    EXPECT_EQ(window->GetFolderList()->GetNumLines(), 2u) << "the root and Moss";
    EXPECT_EQ(Screen()->GetFirstChild(), window);
    // Switching back to index 0 restores the things list's root view, already updated when
    // SetCurSel returns, with no Tick between.
    lists->SetCurSel(0, kNotifyParentOfChange);
    EXPECT_EQ(Cells(window), (CNames{"[Rocks]", "[Trees]", "Alpha", "Beta"}));
}

TEST_F(ImageBrowserFrameWindowTest, RefreshingFindsANewItemInItsFolder) {
    CImageBrowserFrameWindow* window = Open(CImageBrowserFrameWindow::kBrowseOneList, nullptr, &g_FwThings);
    // Selecting an item also selects its folder in the folder list.
    window->SetCurSel(reinterpret_cast<uintptr_t>(Item("Rocks/Slate")));
    EXPECT_EQ(SelectedFolder(window), Folder("Rocks/Slate"));
    EXPECT_EQ(window->GetCurSel(), reinterpret_cast<uintptr_t>(Item("Rocks/Slate")));
    // The refresh moves the selection to Oak and shows Oak's folder, Trees, with just its way up
    // and its one item.
    window->RefreshDataSourceAndSetCurSel(reinterpret_cast<uintptr_t>(Item("Trees/Oak")));
    EXPECT_EQ(SelectedFolder(window), Folder("Trees/Oak"));
    EXPECT_EQ(Cells(window), (CNames{"^", "Trees/Oak"}));
    EXPECT_EQ(window->GetCurSel(), reinterpret_cast<uintptr_t>(Item("Trees/Oak")));
}

TEST_F(ImageBrowserFrameWindowTest, TheWheelOverTheGridScrollsTheGridWhicheverControlIsActive) {
    CImageBrowserFrameWindow* window = Open(CImageBrowserFrameWindow::kBrowseOneList, nullptr, &g_FwThings);
    CRect small(20, 20, 320, 270);
    window->SetPos(&small);                         // one cell to a row
    CImageBrowser* grid = window->GetGrid();
    // The click leaves the folder list active, yet the wheel over the grid must still scroll the
    // grid.
    ClickFolder(window, Tree()->GetRootNode());     // the folder list now active
    ASSERT_TRUE(window->GetFolderList()->IsActive());
    ASSERT_GT(grid->GetVirtualHeight(), grid->GetHeight()) << "something to scroll";
    const CPoint over = Middle(grid);
    MoveTo(over.x, over.y);
    Tick();
    // The wheel turn must leave the grid scrolled down from the top, so its vertical scroll is
    // above zero.
    Wheel(false);
    Tick();
    EXPECT_GT(grid->GetScrollY(), 0);
}

// ---- The picture ------------------------------------------------------------------------------------------------

TEST_F(ImageBrowserFrameWindowTest, TheWindowOverTheShippedSequences) {
    // The shipped sequences are built from the resources. The selection is made from the found
    // index of one known sequence.
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    const int capsule = DefaultSequenceList.Find("Capsules/Expand");
    ASSERT_GE(capsule, 0);
    // The bar where a designer left it, wide enough for every folder's name.
    WriteINIInt(CJWindow::INIFileName, "Image Browser", "Split Bar Pos", 206);
    CImageBrowserFrameWindow* window = new CImageBrowserFrameWindow(
        Screen(), CJString("Image Browser"), CImageBrowserFrameWindow::kBrowseAllLists, "Select",
        new CRunCountCommand(&m_Command), &DefaultSequenceList);
    Screen()->OpenWindow(window, kWinPosKeep);
    window->SetCurSel(uintptr_t(capsule));
    // Everything is loaded so no placeholder appears in the picture. The pointer is moved to (5,
    // 5), outside the window that starts at (20, 20).
    window->ForceLoadAllNow();
    MoveTo(5, 5);
    Tick();
    Draw();
    // An empty result from CompareWithGolden means the cut region matched the stored picture.
    EXPECT_EQ(CompareWithGolden(Cut(10, 10, 620, 420), "tests/editors/golden/image_browser_frame_window.png"), "");
    // The folder tree in one line beside the list pop-up, the grid across the window below.
    ClickOn(window->GetTreeToggle());
    MoveTo(5, 5);
    Tick();
    Draw();
    EXPECT_EQ(CompareWithGolden(Cut(10, 10, 620, 420), "tests/editors/golden/image_browser_frame_window_one_line.png"),
              "");
    window->Close();
    Tick();
    // DefaultSequenceList is emptied after the window closes, since the list is shared beyond this
    // test.
    DefaultSequenceList.RemoveAll();
}

} // namespace
