// The image browser: cell metrics and the flow of cells into rows as tables,
// keys and clicks with the notifications the parent hears, the context menu
// behind the editor features, lazy loading spaced on the test's clock, the
// plain bridges, and the grid over the shipped frames and sequences as
// golden pictures (also scrolled by the wheel in a real window under Xvfb).

#include "editors/ImageBrowser.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "drawing/BlitTypes.h"
#include "drawing/ImageBrowserItemBridges.h"
#include "editors/DirectoryTree.h"
#include "framework/EventPump.h"
#include "framework/Sequence.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "objects/ImageBrowserItemBridge.h"
#include "tests/common/PngWriter.h"
#include "tests/common/XvfbWindow.h"
#include "tests/windows/TopLevelFixture.h"
#include "windows/Menu.h"
#include "drawing/ScreenFrame.h"

namespace {

// ---- Fixtures ------------------------------------------------------------------------------

// Bridges over fixed rectangles: the factory makes item i over g_Rects[i].
std::vector<CRect> g_Rects;
// Counts calls to BoxFactory and is reset in SetUp. The lazy-loading tests read it to tell
// placeholder cells, which never call the factory, from real cells.
int g_BridgesMade = 0;

// A bridge whose bounding rectangle is exactly the one it was given. A test sets a picture's size,
// and its hot spot offset, directly through the rectangle's corners.
class CBoxBridge : public CImageBrowserItemBridge {
public:
    CBoxBridge(CVirtualTree* tree, unsigned int node, const CRect& rect)
        : CImageBrowserItemBridge(tree, node), m_Rect(rect) {}
    // at is the hot spot's place on the surface. A rectangle with a negative left or top therefore
    // draws up or left of that point.
    void Draw(CFrameInterface* surface, CPoint* at) override {
        CRect box = m_Rect;
        box.OffsetRect(at->x, at->y);
        surface->FillBox(&box, CColor(90, 160, 220, 255));
    }
    void Update(float) override {}
    void GetBoundingRect(CRect* out) override { *out = m_Rect; }

private:
    CRect m_Rect;
};

CImageBrowserItemBridge* BoxFactory(CVirtualTree* tree, unsigned int index) {
    ++g_BridgesMade;
    // Item index i gets g_Rects[i]. An index past the end gets a 10 x 10 box, so a test that sets
    // fewer rectangles than it has items still builds every cell.
    return new CBoxBridge(tree, index, index < g_Rects.size() ? g_Rects[index] : CRect(0, 0, 10, 10));
}

// A list of named items whose objects load on demand, each load taking the
// test clock's milliseconds given for it; its folder tree is a directory tree.
class CGridList : public CSimpleVirtualArray {
public:
    // Every item starts loaded or unloaded alike, with a load time of zero. Tests that care assign
    // m_LoadMs afterwards, one entry per name.
    explicit CGridList(std::vector<std::string> names, bool loaded = true)
        : m_Names(std::move(names)), m_Loaded(m_Names.size(), loaded), m_LoadMs(m_Names.size(), 0) {
        // The directory tree reads the names as slash-separated paths. The list owns the tree and
        // deletes it in its destructor.
        m_pTree = new CDirectoryTree(this);
    }
    ~CGridList() override { delete m_pTree; }
    const char* GetString(uint32_t i) const override { return i < m_Names.size() ? m_Names[i].c_str() : nullptr; }
    CJString GetJString(uint32_t i) const override { return CJString(GetString(i)); }
    uint32_t GetNumItems() const override { return uint32_t(m_Names.size()); }
    CJString GetListName() const override { return CJString("Grid Things"); }
    CVirtualTree* GetVirtualTree() override { return m_pTree; }
    bool ContainsCObjects() const override { return true; }
    bool ObjectIsLoaded(uint32_t i) const override { return i < m_Loaded.size() && m_Loaded[i]; }
    // Never hands out an object. The first call for an unloaded item advances the test clock by
    // that item's load time, marks it loaded and records its index. A test can then see both the
    // order of loads and how long each seemed to take. Later calls for the same item cost nothing.
    CObject* GetCObject(uint32_t i) const override {
        if (i < m_Loaded.size() && !m_Loaded[i]) {
            WindowTestDriver_Wait(m_LoadMs[i]);
            m_Loaded[i] = true;
            m_Loads.push_back(i);
        }
        return nullptr;
    }
    static void WindowTestDriver_Wait(uint32_t ms) { CFrameClock::AdvanceMilliseconds(ms); }

    std::vector<std::string>    m_Names;
    // mutable because GetCObject is const yet records each load.
    mutable std::vector<bool>   m_Loaded;
    std::vector<uint32_t>       m_LoadMs;
    mutable std::vector<uint32_t> m_Loads;          // item indexes in load order
    CDirectoryTree*             m_pTree;
};

// The grid's parent: counts what it hears.
class CGridHost : public CJWindow {
public:
    explicit CGridHost(const CJWindow* parent) : CJWindow(parent, "Grid Host") {}
    // Every message is claimed, but only value-changed and activated ones are counted.
    bool ParentNotify(CJWindow*, CNotifyMessage message) override {
        if (message == kNotifyValueChanged)
            ++changed;
        else if (message == kNotifyActivated)
            ++activated;
        return true;
    }
    int changed = 0;
    int activated = 0;
};

class ImageBrowsers : public TopLevelFixture {
protected:
    // g_Rects and g_BridgesMade are globals, so each test clears them first. This keeps one test's
    // rectangles and counts out of the next.
    void SetUp() override {
        TopLevelFixture::SetUp();
        UseShippedTheme();
        g_Rects.clear();
        g_BridgesMade = 0;
    }
    // A host at (40, 40) holding a grid of the given client size at its top-left.
    CImageBrowser* OpenGrid(int width, int height) {
        m_pHost = new CGridHost(Screen());
        // The host is 40 pixels larger than the grid each way. For example, OpenGrid(400, 300)
        // puts the host at (40, 40)-(480, 380).
        CRect at(40, 40, 40 + width + 40, 40 + height + 40);
        m_pHost->SetPos(&at);
        Screen()->AddChild(m_pHost);
        CImageBrowser* grid = new CImageBrowser(m_pHost);
        grid->SetSize(width, height);
        m_pHost->AddChild(grid, kWinPosTopLeft, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
        m_pHost->ActivateChild(grid);
        return grid;
    }
    // Fills the grid with the root's items of the list, one box bridge each.
    static void Fill(CImageBrowser* grid, CGridList* list) {
        grid->SetDataSource(list);
        // Adds only the root node's items. Folder cells come only from AddAllFoldersInTreeNode,
        // which this does not call.
        grid->AddAllItemsInTreeNode(BoxFactory, list->m_pTree, list->m_pTree->GetRootNode(), false);
    }
    CJPullDownMenu* OpenMenu() {
        // A pop-up menu opens as a child of the screen, placed in front. Anything in front other
        // than the host is taken to be that menu, so this returns null once the menu has closed.
        CJWindow* front = Screen()->GetFirstChild();
        return front && front != m_pHost ? static_cast<CJPullDownMenu*>(front) : nullptr;
    }
    // The menu's item titled so, or null.
    static CJWindow* MenuItem(CJPullDownMenu* menu, const char* title) {
        return menu ? menu->FindChildNamed(title) : nullptr;
    }

    CGridHost* m_pHost = nullptr;
};

// ---- Cells ---------------------------------------------------------------------------------

TEST_F(ImageBrowsers, ACellIsItsBridgeWidenedToEightyAndFramedWithItsCaptionBelow) {
    CFont* font = Font();
    const int fontHeight = int(font->GetHeight());
    // Each case gives a bridge rectangle and the cell it should make. A bridge narrower than 80 is
    // padded by half its shortfall on each side, then 2 pixels of frame go on every side. For the
    // empty rectangle the pad is 40, so width = 0 + 80 + 4 = 84, hot spot x = 0 + 40 + 2 = 42, y =
    // 0 + 2, and picture height = 0 + 4. The inverted rectangle must measure just like the empty
    // one.
    struct CCase {
        const char* what;
        CRect       rect;
        uint32_t    width;
        int         hotX, hotY;
        uint32_t    pictureHeight;                      // without the caption
    } cases[] = {
        {"an empty rectangle", CRect(0, 0, 0, 0), 84, 42, 2, 4},
        {"an inverted rectangle", CRect(10, 3, 5, 9), 84, 42, 2, 4},
        {"one pixel wide: an odd shortfall leaves it a pixel short", CRect(0, 0, 1, 10), 83, 41, 2, 14},
        {"79 wide: the half of one is none", CRect(0, 0, 79, 6), 83, 2, 2, 10},
        {"80 wide is not widened", CRect(-40, -20, 40, 20), 84, 42, 22, 44},
        {"wider than 80 round its hot spot", CRect(-20, -30, 100, 20), 124, 22, 32, 54},
    };
    CGridList list({"Art/Short"});
    // For the one-pixel box the shortfall of 79 halves to 39, giving 1 + 78 + 4 = 83 with hot spot
    // 39 + 2 = 41. At 79 wide the half of 1 is 0, giving 83 and 2. Wider boxes keep their width:
    // -20..100 gives 120 + 4 = 124, with hot spot 20 + 2, 30 + 2 and height 50 + 4.
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A bridge with no tree has no caption, so its cell height is the picture alone. The same
        // rectangle over the list's tree adds exactly one font height for the one-line caption.
        CImageBrowserItem bare(font, new CBoxBridge(nullptr, 0, c.rect));
        EXPECT_EQ(bare.m_Width, c.width);
        EXPECT_EQ(bare.m_HotSpotX, c.hotX);
        EXPECT_EQ(bare.m_HotSpotY, c.hotY);
        EXPECT_EQ(bare.m_Height, c.pictureHeight) << "no tree: no caption";
        EXPECT_EQ(bare.m_CaptionLines, 0u);
        CImageBrowserItem named(font, new CBoxBridge(list.m_pTree, 0, c.rect));
        EXPECT_STREQ(named.m_Caption.GetCharPtr(), "Short") << "the file-name part";
        EXPECT_EQ(named.m_CaptionLines, 1u);
        EXPECT_EQ(named.m_Height, c.pictureHeight + uint32_t(fontHeight));
        EXPECT_EQ(named.m_ExtraHeight, 0u);
    }
    // A caption wider than its cell wraps onto more lines, each a font height.
    CGridList wordy({"Folder/A caption of many words that wraps in a narrow cell"});
    // A 10 x 10 box widens to an 84-pixel cell, too narrow for this caption. The line count must
    // match the font's own wrapping at that width. The height is the 10 + 4 picture plus one font
    // height per line.
    CImageBrowserItem wrapped(font, new CBoxBridge(wordy.m_pTree, 0, CRect(0, 0, 10, 10)));
    EXPECT_GE(wrapped.m_CaptionLines, 3u);
    EXPECT_EQ(wrapped.m_CaptionLines,
              font->NumStringsIfWrapped("A caption of many words that wraps in a narrow cell", wrapped.m_Width));
    EXPECT_EQ(wrapped.m_Height, 14u + uint32_t(fontHeight) * wrapped.m_CaptionLines);
}

// ---- Layout --------------------------------------------------------------------------------

TEST_F(ImageBrowsers, CellsFlowIntoRowsAlignedAtTheBottomOfTheirRow) {
    CImageBrowser* grid = OpenGrid(400, 300);
    // Cells start one margin in from the left and the top. The content's height ends one margin
    // below the last row.
    const int m = grid->GetMargin();
    ASSERT_GT(m, 0);
    const int room = grid->GetClientWidth() - 2 * m;    // between the margins
    struct CCase {
        const char*         what;
        std::vector<int>    widths;                     // cell widths (bridges 4 narrower)
        std::vector<int>    heights;
        std::vector<int>    lefts;                      // left edges; rows are checked against the cells' heights
    };
    // Bridges of width w - 4 give cells of width w (when w >= 84).
    const int half = room / 2;
    // half and room - half add up to the room exactly, so in the first case the second cell starts
    // at m + half. Adding a pixel to the second cell overflows the room, so it wraps to the left
    // margin of a new row.
    const CCase cases[] = {
        {"two cells filling the room exactly stay in one row", {half, room - half}, {40, 40},
         {m, m + half}},
        {"one pixel more and the second starts a row", {half, room - half + 1}, {40, 40}, {m, m}},
        {"a first cell wider than the window is still placed", {room + 200, 100}, {40, 30}, {m, m}},
        {"a row is as tall as its tallest cell", {100, 100, room}, {30, 60, 20}, {m, m + 100, m}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> names;
        g_Rects.clear();
        for (size_t i = 0; i < c.widths.size(); ++i) {
            names.push_back("Cell " + std::to_string(i));
            // Bridges are 4 smaller than the wanted cell, so the 2-pixel frame on each side brings
            // them back to the listed size. These widths are all at least 80, so none is widened.
            g_Rects.push_back(CRect(0, 0, c.widths[i] - 4, c.heights[i] - 4));
        }
        CGridList list(names);
        grid->SetDataSource(&list);
        // AddItem appends by list index, so cell i is list item i. Adding cells leaves the layout
        // invalid until CalculateLayout runs.
        for (uint32_t i = 0; i < names.size(); ++i)
            grid->AddItem(BoxFactory, i);
        // Captions add their own height: measured instead of assumed.
        std::vector<int> cellHeights;
        for (uint32_t i = 0; i < grid->GetNumItems(); ++i)
            cellHeights.push_back(int(grid->GetItem(i)->m_Height));
        EXPECT_FALSE(grid->IsLayoutValid());
        grid->CalculateLayout();
        EXPECT_TRUE(grid->IsLayoutValid());
        // Rows are tracked while walking the cells. A cell whose top differs from the current
        // row's top starts a new row, which must begin exactly where the previous row's tallest
        // cell ends. In the last case, cells of 30 and 60 share the first row, so the room-wide
        // third cell starts at m plus the 60-high cell's full height, caption included.
        int rowTop = m, rowHeight = 0, contentBottom = m;
        for (uint32_t i = 0; i < grid->GetNumItems(); ++i) {
            const CRect& r = grid->GetItem(i)->m_Rect;
            EXPECT_EQ(r.left, c.lefts[i]) << "cell " << i;
            if (r.top != rowTop) {
                rowTop += rowHeight;
                rowHeight = 0;
            }
            EXPECT_EQ(r.top, rowTop) << "cell " << i;
            rowHeight = std::max(rowHeight, cellHeights[i]);
            EXPECT_EQ(r.Width(), c.widths[i]);
        }
        contentBottom = rowTop + rowHeight + m;
        // Every cell of a row ends at the row's bottom; the difference is its extra height.
        for (uint32_t i = 0; i < grid->GetNumItems(); ++i) {
            const CImageBrowserItem* cell = grid->GetItem(i);
            EXPECT_EQ(cell->m_Rect.Height(), int(cell->m_Height + cell->m_ExtraHeight));
        }
        ASSERT_NE(grid->GetScrollData(), nullptr);
        EXPECT_EQ(grid->GetScrollData()->m_VirtualHeight, contentBottom);
        // Clearing the source between cases leaves the next case's AddItem calls starting from no
        // cells.
        grid->SetDataSource(nullptr);
    }
    // With no cells the content is the margin alone.
    CGridList none({});
    grid->SetDataSource(&none);
    grid->CalculateLayout();
    ASSERT_NE(grid->GetScrollData(), nullptr);
    EXPECT_EQ(grid->GetScrollData()->m_VirtualHeight, m);
}

// ---- Keys, clicks and the menu -------------------------------------------------------------

TEST_F(ImageBrowsers, ArrowKeysMoveInListOrderClaimedAtTheEndsAndUnhandledWithoutCells) {
    CImageBrowser* grid = OpenGrid(400, 300);
    g_Rects.assign(3, CRect(0, 0, 20, 20));
    CGridList list({"One", "Two", "Three"});
    // kArrayAbsent means no selection in both from and to. Up and Left step back in list order,
    // and Down and Right step forward, not by rows. At either end the key is still claimed, but
    // nothing moves and the host hears nothing. changed counts a value-changed notice per real
    // move; activated counts a Return on a selection.
    struct CCase {
        const char*     what;
        uint32_t        cells;
        uint32_t        from;                           // -1: none selected
        unsigned int    key;
        bool            handled;
        uint32_t        to;
        int             changed, activated;
    } cases[] = {
        {"Up without cells", 0, kArrayAbsent, kKeyUp, false, kArrayAbsent, 0, 0},
        {"Down without cells", 0, kArrayAbsent, kKeyDown, false, kArrayAbsent, 0, 0},
        {"Return without cells", 0, kArrayAbsent, kKeyReturn, false, kArrayAbsent, 0, 0},
        {"Up without a selection takes the first", 3, kArrayAbsent, kKeyUp, true, 0, 1, 0},
        {"Left without a selection takes the first", 3, kArrayAbsent, kKeyLeft, true, 0, 1, 0},
        {"Down without a selection takes the last", 3, kArrayAbsent, kKeyDown, true, 2, 1, 0},
        {"Right without a selection takes the last", 3, kArrayAbsent, kKeyRight, true, 2, 1, 0},
        {"Up at the first is claimed and idle", 3, 0, kKeyUp, true, 0, 0, 0},
        {"Left at the first is claimed and idle", 3, 0, kKeyLeft, true, 0, 0, 0},
        {"Down at the last is claimed and idle", 3, 2, kKeyDown, true, 2, 0, 0},
        {"Right at the last is claimed and idle", 3, 2, kKeyRight, true, 2, 0, 0},
        {"Up goes back one", 3, 1, kKeyUp, true, 0, 1, 0},
        {"Right goes on one", 3, 1, kKeyRight, true, 2, 1, 0},
        {"Return with a selection activates", 3, 1, kKeyReturn, true, 1, 0, 1},
        {"Return without a selection is not handled", 3, kArrayAbsent, kKeyReturn, false, kArrayAbsent, 0, 0},
        {"another key is not handled", 3, 1, 'a', false, 1, 0, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets the source and then adds its own cells. The expected results assume the
        // grid holds only that case's cells.
        grid->SetDataSource(&list);
        for (uint32_t i = 0; i < c.cells; ++i)
            grid->AddItem(BoxFactory, i);
        grid->SelectItemByListPosition(c.from);
        // The counters are zeroed after selecting, which keeps the selection's own notification
        // out of the case's counts.
        m_pHost->changed = m_pHost->activated = 0;
        // KeyDown returns whether the grid claimed the key. An unclaimed key is left for other
        // windows.
        EXPECT_EQ(grid->KeyDown(c.key), c.handled);
        EXPECT_EQ(grid->GetSelectedPosition(), c.to);
        EXPECT_EQ(m_pHost->changed, c.changed);
        EXPECT_EQ(m_pHost->activated, c.activated);
    }
}

TEST_F(ImageBrowsers, ClicksSelectAndTheMenuFollowsTheSelectionAndTheFeatures) {
    CImageBrowser* grid = OpenGrid(400, 300);
    // Two 60 x 40 boxes. Each widens to an 84-wide cell, so both fit in the first row.
    g_Rects.assign(2, CRect(0, 0, 60, 40));
    CGridList list({"Left One", "Right One"});
    Fill(grid, &list);
    grid->CalculateLayout();
    const CRect& screen = grid->GetScreenRect();
    // m_Rect is in the grid's own coordinates, so the grid's screen corner is added for clicks.
    // The empty point at (200, 250) lies below that single row.
    const CRect second = grid->GetItem(1)->m_Rect;
    const CPoint onSecond(screen.left + second.left + 10, screen.top + second.top + 10);
    const CPoint empty(screen.left + 200, screen.top + 250);

    Click(kMouseButtonLeft, onSecond.x, onSecond.y);
    EXPECT_EQ(grid->GetSelectedPosition(), 1u);
    // Position and current selection agree here because the cells are the root's items in list
    // order, with no folder cells ahead of them.
    EXPECT_EQ(grid->GetCurSel(), 1u);
    EXPECT_STREQ(grid->GetSelectionName().GetCharPtr(), "Right One");
    EXPECT_EQ(m_pHost->changed, 1);

    // A right click on a cell selects it and opens the menu with "Open" enabled; "Open" activates.
    Click(kMouseButtonRight, onSecond.x, onSecond.y);
    CJPullDownMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    CJWindow* open = MenuItem(menu, "Open");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->IsEnabled());
    ASSERT_NE(MenuItem(menu, "Brows Asset Dependencies"), nullptr) << "no game object: every feature offered";
    EXPECT_TRUE(MenuItem(menu, "Brows Asset Dependencies")->IsEnabled());
    EXPECT_EQ(menu->GetNumItems(), 2u) << "a list without new-file options offers no creation";
    const int activatedBefore = m_pHost->activated;
    // Running "Open" must send the host one activation, the same notice Return sends.
    ClickOn(open);
    EXPECT_EQ(m_pHost->activated, activatedBefore + 1);
    EXPECT_EQ(OpenMenu(), nullptr) << "running an item closes the menu";

    // A right click on empty space clears the selection (still telling the host) and opens the menu with
    // "Open" and the dependency browser disabled.
    m_pHost->changed = 0;
    Click(kMouseButtonRight, empty.x, empty.y);
    EXPECT_EQ(grid->GetSelectedPosition(), kArrayAbsent);
    EXPECT_EQ(grid->GetCurSel(), CImageBrowser::kNoNode);
    EXPECT_EQ(m_pHost->changed, 1);
    menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(MenuItem(menu, "Open"), nullptr);
    EXPECT_FALSE(MenuItem(menu, "Open")->IsEnabled());
    EXPECT_FALSE(MenuItem(menu, "Brows Asset Dependencies")->IsEnabled());
    menu->Close();

    // A double click on a cell activates; Ctrl+R opens the menu from the keyboard.
    m_pHost->activated = 0;
    // The wait keeps this press from pairing with the earlier clicks. A Tick after each press and
    // release lets the pump deliver them one at a time.
    Wait(400);
    Press(kMouseButtonLeft, onSecond.x, onSecond.y);
    Tick();
    Release(kMouseButtonLeft, onSecond.x, onSecond.y);
    Tick();
    Press(kMouseButtonLeft, onSecond.x, onSecond.y);
    Tick();
    Release(kMouseButtonLeft, onSecond.x, onSecond.y);
    Tick();
    EXPECT_EQ(m_pHost->activated, 1);
    // The context-menu key is claimed and the menu opens at once. This holds even after the source
    // is cleared and no cell remains.
    EXPECT_TRUE(grid->KeyDown(CImageBrowser::kKeyContextMenu));
    ASSERT_NE(OpenMenu(), nullptr);
    OpenMenu()->Close();
    grid->SetDataSource(nullptr);
    EXPECT_TRUE(grid->KeyDown(CImageBrowser::kKeyContextMenu)) << "also with no cells";
    ASSERT_NE(OpenMenu(), nullptr);
    OpenMenu()->Close();
}

// ---- Lazy loading --------------------------------------------------------------------------

TEST_F(ImageBrowsers, PlaceholdersLoadOneAtATimeSpacedByTwiceTheirLoadTime) {
    CImageBrowser* grid = OpenGrid(400, 300);
    g_Rects.assign(4, CRect(0, 0, 30, 30));
    // All four items start unloaded. A takes 120 ms and B 7 s of test clock, so the spacing after
    // each can be checked.
    CGridList list({"A", "B", "C", "D"}, false);
    list.m_LoadMs = {120, 7000, 10, 10};
    Fill(grid, &list);
    ASSERT_EQ(grid->GetNumItems(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        // The fill alone makes a placeholder cell over each node, in order, without calling the
        // factory.
        EXPECT_EQ(grid->GetItem(i)->m_NotLoaded, 1u);
        EXPECT_EQ(grid->GetItem(i)->m_pBridge->GetNode(), i);
    }
    EXPECT_EQ(g_BridgesMade, 0) << "placeholders stand in until their load";
    EXPECT_STREQ(grid->GetItem(2)->m_Caption.GetCharPtr(), "C") << "a placeholder is captioned with its item";
    // The first load is scheduled 1500 ms after the fill.
    EXPECT_EQ(grid->GetNextLoadTime(), Now() + 1500);

    const uint32_t start = Now();
    // The steps chain as follows. A loads at 1500, and its 120 ms load moves the clock to 1620, so
    // B is due 240 ms later, at 1860. B's 7000 ms load ends at 8860; twice 7 s would be 14 s, but
    // the gap is capped at 10 s, so C is due at 18860.
    struct CStep {
        uint32_t    at;                                 // ms after the fill
        size_t      loads;                              // loads done after the update at that time
    } steps[] = {
        {1499, 0},
        {1500, 1},                                      // A, 120 ms: the next 240 ms after it ends
        {1500 + 120 + 239, 1},
        {1500 + 120 + 240, 2},                          // B, 7 s: the next at most 10 s after
        {1500 + 120 + 240 + 7000 + 9999, 2},
        {1500 + 120 + 240 + 7000 + 10000, 3},
    };
    for (const CStep& step : steps) {
        SCOPED_TRACE(step.at);
        // Waiting in 1 ms steps lands exactly on each time. The Update that follows does the one
        // load that is due, if any.
        while (Now() < start + step.at)
            Wait(1);
        grid->Update(0.0f);
        EXPECT_EQ(list.m_Loads.size(), step.loads);
    }
    EXPECT_EQ(list.m_Loads, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(grid->GetItem(0)->m_NotLoaded, 0u);
    EXPECT_EQ(g_BridgesMade, 3);
    EXPECT_TRUE(grid->SomeItemsNotLoaded());
    // Loads the remaining D at once, whatever the schedule. Its real cell is a 30-pixel box
    // widened to 80, plus the frame.
    grid->ForceLoadAllNow();
    EXPECT_FALSE(grid->SomeItemsNotLoaded());
    EXPECT_EQ(list.m_Loads.size(), 4u);
    EXPECT_EQ(grid->GetItem(3)->m_Width, 34u + 50u) << "the real cell's metrics";
}

TEST_F(ImageBrowsers, TheSelectedPlaceholderLoadsAtOnceAndThenTheSelectedOrHoveredFirst) {
    CImageBrowser* grid = OpenGrid(400, 300);
    g_Rects.assign(4, CRect(0, 0, 30, 30));
    CGridList list({"A", "B", "C", "D"}, false);
    Fill(grid, &list);
    // Fill had scheduled a load. Turning auto-load off must clear it, so even 5 s later Update
    // loads nothing.
    grid->SetAutoLoad(false);
    EXPECT_EQ(grid->GetNextLoadTime(), 0u) << "switching off cancels the pending load";
    Wait(5000);
    grid->Update(0.0f);
    EXPECT_TRUE(list.m_Loads.empty());
    grid->SelectItemByListPosition(2);
    EXPECT_EQ(list.m_Loads, (std::vector<uint32_t>{2})) << "selected: loaded at once, auto-load off";
    EXPECT_EQ(grid->GetItem(2)->m_NotLoaded, 0u);
    EXPECT_EQ(grid->GetCurSel(), 2u);

    // Switched on, a load is due at the next update: the selected one is loaded, so the hovered one goes first.
    grid->SelectItemByListPosition(kArrayAbsent);
    // Layout runs here so that D's rectangle is known before the pointer moves onto it.
    grid->CalculateLayout();
    const CRect& screen = grid->GetScreenRect();
    const CRect& d = grid->GetItem(3)->m_Rect;
    MoveTo(screen.left + d.left + 5, screen.top + d.top + 5);
    Tick();
    Draw();                                             // the hovered cell is noted while drawing
    EXPECT_EQ(grid->GetHoveredPosition(), 3u);
    grid->SetAutoLoad(true);
    ASSERT_NE(grid->GetNextLoadTime(), 0u);
    grid->Update(0.0f);
    EXPECT_EQ(list.m_Loads, (std::vector<uint32_t>{2, 3}));
    // These loads take no clock time, so 20 ms is enough for the next load to be due. Nothing
    // unloaded is selected or hovered, so the load falls to A, the first unloaded item in list
    // order.
    Wait(20);
    grid->Update(0.0f);
    EXPECT_EQ(list.m_Loads, (std::vector<uint32_t>{2, 3, 0})) << "then the first not loaded";
}

TEST_F(ImageBrowsers, ListsWithoutPicturesNeverShowPlaceholders) {
    CImageBrowser* grid = OpenGrid(400, 300);
    // The items are unloaded, but the no-image factory's bridges need no picture, so nothing is
    // scheduled or loaded.
    CGridList list({"Names/First", "Names/Second"}, false);
    grid->SetDataSource(&list);
    // Both names share the "Names" folder, found as item 0's parent.
    void* folder = list.m_pTree->GetLeafsParentNode(0);
    grid->AddAllItemsInTreeNode(NoImageBrowserBridgeFactory, list.m_pTree, folder, false);
    ASSERT_EQ(grid->GetNumItems(), 2u);
    EXPECT_FALSE(grid->SomeItemsNotLoaded());
    EXPECT_EQ(grid->GetNextLoadTime(), 0u);
    EXPECT_TRUE(list.m_Loads.empty());
    CRect rect;
    grid->GetItem(0)->m_pBridge->GetBoundingRect(&rect);
    // The no-image bridge is 1000 wide and has no height. With the frame its cell is 1004 wide,
    // more than the 400-pixel grid, so each cell takes a row of its own.
    EXPECT_EQ(rect.Width(), 1000);
    EXPECT_EQ(grid->GetItem(0)->m_Width, 1004u);
    grid->CalculateLayout();
    EXPECT_NE(grid->GetItem(0)->m_Rect.top, grid->GetItem(1)->m_Rect.top) << "one caption a row";
}

// ---- Folders -------------------------------------------------------------------------------

TEST_F(ImageBrowsers, AFolderShowsTheWayUpThenItsSubFoldersThenItsItems) {
    CImageBrowser* grid = OpenGrid(500, 300);
    g_Rects.assign(4, CRect(0, 0, 30, 30));
    // Under Art are the folders Balls and Ships and the item Blue, which is list item 2. "Top"
    // sits in the root.
    CGridList list({"Top", "Art/Balls/Red", "Art/Blue", "Art/Ships/Long"});
    grid->SetDataSource(&list);
    CDirectoryTree* tree = list.m_pTree;
    void* art = tree->GetLeafsParentNode(2);
    // Folders go in before items, so cells 0 to 2 are the way up and the two sub-folders, and cell
    // 3 is Blue.
    grid->AddAllFoldersInTreeNode(tree, art);
    grid->AddAllItemsInTreeNode(BoxFactory, tree, art, false);
    EXPECT_STREQ(grid->GetCurrentFolder().GetCharPtr(), "Art");
    ASSERT_EQ(grid->GetNumItems(), 4u);
    // The way-up and folder cells draw these frames from the default frame list, found by name.
    CFrame* up = DefaultFrameList.GetObject(uint32_t(DefaultFrameList.Find("Parent Folder")));
    CFrame* folder = DefaultFrameList.GetObject(uint32_t(DefaultFrameList.Find("Large Folder")));
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(static_cast<CFrameImageBrowserItemBridge*>(grid->GetItem(0)->m_pBridge)->GetFrame(), up);
    // The way-up cell stands for the parent node, here the root.
    EXPECT_EQ(grid->GetItem(0)->m_pBridge->GetNodeHandle(), tree->GetRootNode());
    EXPECT_EQ(static_cast<CFrameImageBrowserItemBridge*>(grid->GetItem(1)->m_pBridge)->GetFrame(), folder);
    EXPECT_STREQ(grid->GetItem(1)->m_Caption.GetCharPtr(), "Balls");
    EXPECT_STREQ(grid->GetItem(2)->m_Caption.GetCharPtr(), "Ships");
    EXPECT_STREQ(grid->GetItem(3)->m_Caption.GetCharPtr(), "Blue");
    EXPECT_EQ(grid->GetItem(3)->m_pBridge->GetNode(), 2u);
    // Selecting by node finds folders and items alike.
    grid->SetCurSel(reinterpret_cast<uintptr_t>(tree->GetLeafsParentNode(1)));
    EXPECT_EQ(grid->GetSelectedPosition(), 1u);
    grid->SetCurSel(2u);
    EXPECT_EQ(grid->GetSelectedPosition(), 3u);
    grid->SetCurSel(0u);                                // "Top" is not shown here
    EXPECT_EQ(grid->GetSelectedPosition(), kArrayAbsent);
    EXPECT_EQ(grid->GetListPositionIndexFromNode(CImageBrowser::kNoNode), -1);

    // The root has no way up.
    grid->RemoveAll();
    grid->AddAllFoldersInTreeNode(tree, tree->GetRootNode());
    ASSERT_EQ(grid->GetNumItems(), 1u);
    EXPECT_STREQ(grid->GetItem(0)->m_Caption.GetCharPtr(), "Art");
    EXPECT_STREQ(grid->GetCurrentFolder().GetCharPtr(), "");
}

// ---- The plain bridges ---------------------------------------------------------------------

TEST_F(ImageBrowsers, ThePlainBridgesDrawWhatTheySayTheyCover) {
    CFont* font = Font();
    // The text bridge's box starts at 0, 0 and spans the string's width and one font height. With
    // no font it has no width.
    CTextImageBrowserItemBridge text(nullptr, 0, CJString("Not Loaded"), font);
    CRect rect;
    text.GetBoundingRect(&rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, int(font->GetWidth("Not Loaded")));
    EXPECT_EQ(rect.bottom, int(font->GetHeight()));
    CTextImageBrowserItemBridge fontless(nullptr, 0, CJString("x"), nullptr);
    fontless.GetBoundingRect(&rect);
    EXPECT_EQ(rect.Width(), 0);

    CFrame tile;
    tile.Initialize(6, 4, 32);
    tile.Fill(CColor(250, 20, 20, 255));
    // The frame bridge covers the frame's size. Drawn at (5, 7), the 6 x 4 tile fills x 5..10 and
    // y 7..10. So (10, 10) is red and (12, 12) is still black.
    CFrameImageBrowserItemBridge frame(nullptr, 0, &tile);
    frame.GetBoundingRect(&rect);
    EXPECT_EQ(rect.Width(), 6);
    EXPECT_EQ(rect.Height(), 4);
    CFrame target;
    target.Initialize(20, 20, 32);
    target.Fill(CColor(0, 0, 0, 255));
    CPoint at(5, 7);
    frame.Draw(&target, &at);
    CColor inside, outside, printed;
    target.PPoint(10, 10, &inside);
    target.PPoint(12, 12, &outside);
    EXPECT_EQ(inside.GetRed(), 250u);
    EXPECT_EQ(outside.GetRed(), 0u);
    // The text's hot spot is its upper-left corner: ink right of and below the point, none above it.
    CFrame page;
    page.Initialize(200, 40, 32);
    page.Fill(CColor(0, 0, 0, 255));
    CPoint left(10, 12);
    text.Draw(&page, &left);
    // A pixel whose channels sum to more than 150 counts as ink. Ink above row 12 or left of
    // column 10 goes into inkAbove, which must stay zero.
    int inkAbove = 0, inkBelow = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            page.PPoint(x, y, &printed);
            if (printed.GetRed() + printed.GetGreen() + printed.GetBlue() > 150)
                (y < 12 || x < 10 ? inkAbove : inkBelow) += 1;
        }
    EXPECT_EQ(inkAbove, 0);
    EXPECT_GT(inkBelow, 20);

    // The no-image bridge is 1000 wide with zero height and keeps its node. The factory's bridge
    // does not claim a mouse press.
    CNoImageBrowserItemBridge none(nullptr, 3);
    none.GetBoundingRect(&rect);
    EXPECT_EQ(rect.right, 1000);
    EXPECT_EQ(rect.bottom, 0);
    CImageBrowserItemBridge* made = NoImageBrowserBridgeFactory(nullptr, 7);
    EXPECT_EQ(made->GetNode(), 7u);
    CPoint local(0, 0);
    EXPECT_FALSE(made->MouseDown(0, &local));
    // The factory's bridge belongs to the caller, hence the delete.
    delete made;
}

// ---- The grid over the shipped data --------------------------------------------------------

class ImageBrowserPictures : public ImageBrowsers {
protected:
    // The parent fixture tears down first. Then the sequence list, which the sequence case filled,
    // is emptied so later tests start without those sequences.
    void TearDown() override {
        ImageBrowsers::TearDown();
        DefaultSequenceList.RemoveAll();
    }
    // The screen's pixels from (x, y), w x h.
    CFrame* Cut(int x, int y, int w, int h) {
        m_Cut.Initialize(uint32_t(w), uint32_t(h), 32);
        m_Cut.Blit(Frame(), -x, -y, &BlitNormal);
        return &m_Cut;
    }
    // A 600 x 400 grid on the screen at (20, 20) showing the folder that holds
    // the named item of the list, every thumbnail loaded.
    CImageBrowser* ShowFolderOf(CVirtualArray* list, const char* item) {
        CImageBrowser* grid = new CImageBrowser(Screen());
        Screen()->AddChild(grid, kWinPosTopLeft, nullptr, 20, 20, kPlacePixels | kPlaceNoGrow);
        grid->SetSize(600, 400);
        grid->SetDataSource(list);
        CVirtualTree* tree = list->GetVirtualTree();
        // Find gives the item's list index, which also serves as its node in the tree. Its parent
        // is the folder shown.
        const int index = list->Find(item);
        EXPECT_GE(index, 0) << item;
        void* folder = tree->GetParentNode(reinterpret_cast<void*>(uintptr_t(index)));
        grid->AddAllFoldersInTreeNode(tree, folder);
        // The list's registered record supplies the bridge factory. A list that is not registered
        // passes a null factory.
        CFileListInfo* record = CFileListList::Instance().GetListInfoAt(
            uint32_t(CFileListList::Instance().GetListIndexOfArray(list)));
        grid->AddAllItemsInTreeNode(record ? record->m_Factory : nullptr, tree, folder, false);
        // Every thumbnail is loaded at once so the picture does not depend on lazy-load timing.
        grid->ForceLoadAllNow();
        EXPECT_FALSE(grid->SomeItemsNotLoaded());
        return grid;
    }

    CFrame m_Cut;
};

TEST_F(ImageBrowserPictures, TheShippedFramesAndSequencesAsThumbnails) {
    // The frames: the way up first, then every frame, one selected and one under the pointer.
    CImageBrowser* frames = ShowFolderOf(&DefaultFrameList, "Frames/Ball");
    EXPECT_STREQ(frames->GetCurrentFolder().GetCharPtr(), "Frames");
    frames->SetCurSel(uintptr_t(DefaultFrameList.Find("Frames/Ball")));
    frames->CalculateLayout();
    const CRect& paddle = frames->GetItem(uint32_t(frames->GetListPositionIndexFromNode(
                                                  uintptr_t(DefaultFrameList.Find("Frames/Channel Logo")))))->m_Rect;
    // The hovered cell is found by its node, and the pointer goes 8 pixels inside it.
    MoveTo(frames->GetScreenRect().left + paddle.left + 8, frames->GetScreenRect().top + paddle.top + 8);
    Tick();
    Draw();
    // The 620 x 420 cut from (10, 10) takes in the 600 x 400 grid at (20, 20), with 10 pixels all
    // round.
    EXPECT_EQ(CompareWithGolden(Cut(10, 10, 620, 420), "tests/editors/golden/image_browser_frames.png"), "");
    frames->Destroy();

    // The capsules' sequences, each at its first frame.
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    CImageBrowser* capsules = ShowFolderOf(&DefaultSequenceList, "Capsules/Expand");
    EXPECT_STREQ(capsules->GetCurrentFolder().GetCharPtr(), "Capsules");
    // The pointer is parked at (5, 5), outside the grid, so no cell shows a hover.
    MoveTo(5, 5);
    Tick();
    Draw();
    EXPECT_EQ(CompareWithGolden(Cut(10, 10, 620, 420), "tests/editors/golden/image_browser_sequences.png"), "");
    capsules->Destroy();
}

// The grid in a real window under Xvfb, scrolled by the wheel as the X server reports it.
class ImageBrowserUnderXvfb : public ImageBrowserPictures {};

TEST_F(ImageBrowserUnderXvfb, TheWheelScrollsTheGridInARealWindow) {
    BRIX_RUN_UNDER_XVFB("ImageBrowserUnderXvfb.*");
    // The default bit depth is set to 16 before the real screen opens.
    CFrame::SetDefaultGraphicBitDepth(16);
    CScreenFrame* screen = CScreenFrame::Instance();
    ASSERT_TRUE(OpenRealScreen());
    // The window tree draws into the real screen frame until the end of the test restores the
    // test's own frame.
    Screen()->SetDestFrame(screen);
    CImageBrowser* grid = ShowFolderOf(&DefaultFrameList, "Frames/Ball");
    const CRect& at = grid->GetScreenRect();
    // Over the grid's scroll bar: the wheel reaches the grid, and no cell shows a hover that would move with it.
    MoveTo(at.right - 4, (at.top + at.bottom) / 2);
    Tick();
    // The window's pixels as X shows them.
    auto shown = [&](CFrame* out) {
        CRect whole(0, 0, int(screen->GetWidth()), int(screen->GetHeight()));
        screen->FillBox(&whole, CColor(24, 28, 36, 255));
        Screen()->Draw();
        screen->Flip();
        return GrabScreenWindow(out);
    };
    CFrame before, scrolled, back;
    ASSERT_TRUE(shown(&before));
    EXPECT_EQ(grid->GetScrollY(), 0);
    Wheel(false);
    Tick();
    const int down = grid->GetScrollY();
    EXPECT_GT(down, 0) << "the wheel turned toward the user scrolls the grid down";
    ASSERT_TRUE(shown(&scrolled));
    EXPECT_NE(WriteTestPicture(&scrolled, "xvfb-image-browser-scrolled"), "");
    // What the grid showed moves up by the scroll, unchanged: a line across the pictures, read before and after.
    ASSERT_LT(down, 300);
    const int y = at.top + 320;
    std::set<uint32_t> colours;
    int same = 0;
    for (int x = at.left + 10; x < at.left + 560; ++x) {
        CColor was, now;
        before.PPoint(x, y, &was);
        scrolled.PPoint(x, y - down, &now);
        // Colours are packed into one RGB number only to count the distinct ones along the line.
        colours.insert(was.GetRed() << 16 | was.GetGreen() << 8 | was.GetBlue());
        same += was.GetRed() == now.GetRed() && was.GetGreen() == now.GetGreen() && was.GetBlue() == now.GetBlue();
    }
    EXPECT_GT(colours.size(), 4u) << "the line crosses a picture";
    EXPECT_EQ(same, 550);
    Wheel(true);
    Tick();
    EXPECT_EQ(grid->GetScrollY(), 0);
    ASSERT_TRUE(shown(&back));
    int restored = 0;
    for (int x = at.left + 10; x < at.left + 560; ++x) {
        CColor was, now;
        before.PPoint(x, y, &was);
        back.PPoint(x, y, &now);
        restored += was.GetRed() == now.GetRed() && was.GetGreen() == now.GetGreen() && was.GetBlue() == now.GetBlue();
    }
    EXPECT_EQ(restored, 550) << "scrolled back up, the grid shows as before";
    // The screen goes back to drawing into the test's frame before the grid is destroyed.
    Screen()->SetDestFrame(Frame());
    grid->Destroy();
}

} // namespace
