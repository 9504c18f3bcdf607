// The list browser over the lists of ListWorld.h: the first list or the
// remembered one, "Edit" only for lists of objects, the location "New"
// proposes (the selected folder, or the selected item's folder), the item made
// through the new-file dialog and selected, nothing new for a list without
// new-file options, the keys, the layout when resized, and its picture.

#include <set>
#include <string>

#include "editors/ListBrowser.h"
#include "editors/NewFileDialog.h"
#include "foundation/Settings.h"
#include "foundation/VirtualTree.h"
#include "objects/NewFileOptions.h"
#include "tests/editors/ListWorld.h"
#include "windows/Button.h"
#include "windows/ComboBox.h"
#include "windows/Edit.h"
#include "windows/ListBox.h"

namespace {

// Fixture for the list browser tests. It builds on the ListWorld lists and adds helpers that open
// a browser, pick a line as a user would, read the shown lines in order, and open the new-file
// dialog through the "New" button.
class ListBrowserTest : public ListWorldFixture {
protected:
    // Each call makes a fresh browser on the test screen, puts it first among the screen's
    // children and places it at 20,20. One tick runs before it is returned, so tests start from a
    // window that has already been handled.
    CListBrowserWindow* OpenBrowser() {
        CListBrowserWindow* browser = new CListBrowserWindow(Screen());
        Screen()->AddChildAsFirst(browser);
        browser->SetXYPos(20, 20);
        Tick();
        return browser;
    }
    // Selects the line of an item (its index) or of a folder (a path ending in "/").
    static void SelectLine(CListBrowserWindow* browser, const std::string& what) {
        CJListBox* items = browser->GetItemList();
        // Every folder is opened first so that items inside closed folders have a line to find.
        // Without this, paths such as "Warm/Deep/Coal" would never match.
        items->ExpandAll();
        for (uint32_t line = 0; line < items->GetNumLines(); ++line) {
            // The original item number tells items from folders. A number below the list's item
            // count is an item, with five items meaning numbers 0 to 4; any other number is read
            // as a folder line.
            const uintptr_t item = items->GetItemsOriginalItemNumber(line);
            const bool isItem = item < g_LbThings.GetNumItems();
            // An item is matched by its own string, such as "Warm/Ember". A folder is matched by
            // its full path with its parents plus a trailing "/", so "Warm/Deep/" names the folder
            // and never an item.
            const std::string text = isItem ? g_LbThings.GetString(uint32_t(item))
                                            : std::string(items->GetDataSource()
                                                              ->GetNodeFullTextWithParentText(items->GetLine(line).m_pNode)
                                                              .GetCharPtr()) + "/";
            if (text == what) {
                // The parent is notified, so the browser reacts exactly as it does to a selection
                // made by the user.
                items->SetCurSelBySortedItemNumber(line, kNotifyParentOfChange);
                return;
            }
        }
        // A missing line records a failure but lets the test go on, so later expectations still
        // report.
        ADD_FAILURE() << "no line " << what;
    }
    // Returns the text of every line in display order, so a test can compare the whole visible
    // tree at once.
    static std::vector<std::string> Lines(CJListBox* list) {
        std::vector<std::string> all;
        for (uint32_t i = 0; i < list->GetNumLines(); ++i)
            all.push_back(list->GetItemText(i).GetCharPtr());
        return all;
    }
    // Clicks "New" and returns the front window only when its title starts with "Create new ". The
    // rfind at position 0 is a prefix test. Null means no new-file dialog appeared.
    CNewFileDialog* OpenNewDialog(CListBrowserWindow* browser) {
        ClickOn(browser->GetNewButton());
        Tick();
        CJWindow* front = Front();
        if (!front || std::string(front->GetTitleASCII()).rfind("Create new ", 0) != 0)
            return nullptr;
        return static_cast<CNewFileDialog*>(front);
    }
};

TEST_F(ListBrowserTest, OpensOnTheFirstListByFoldersAndEditsOnlyObjects) {
    CListBrowserWindow* browser = OpenBrowser();
    EXPECT_STREQ(browser->GetTitleASCII(), "List Browser");
    // With no remembered list, the choice starts on the first list, kThings, shown as a tree over
    // that list's virtual tree with nothing selected.
    EXPECT_EQ(browser->GetListChoice()->GetCurSel(), int(kThings));
    EXPECT_EQ(browser->GetCurrentList(), static_cast<CVirtualArray*>(&g_LbThings));
    EXPECT_FALSE(browser->GetItemList()->ShowsFlatList());
    EXPECT_EQ(browser->GetItemList()->GetDataSource(), g_LbThings.GetVirtualTree());
    EXPECT_EQ(browser->GetItemList()->GetSelectedLine(), CJListBox::kNoLine);
    // Five items fit a tree opened whole, each level sorted by name.
    EXPECT_EQ(Lines(browser->GetItemList()),
              (std::vector<std::string>{"!None", "Old Spin", "Spin", "Warm", "Deep", "Coal", "Ember"}));
    // A list of objects that has new-file options allows both "Edit" and "New".
    EXPECT_TRUE(browser->GetEditButton()->IsEnabled());
    EXPECT_TRUE(browser->CanANewItemBeAdded());
    EXPECT_TRUE(browser->GetNewButton()->IsEnabled());

    // Choosing through the combo box with notification makes the browser switch lists, as a user's
    // choice would.
    browser->GetListChoice()->SetCurSel(kChimes, kNotifyParentOfChange);
    EXPECT_EQ(browser->GetCurrentList(), static_cast<CVirtualArray*>(&g_LbChimes));
    EXPECT_EQ(Lines(browser->GetItemList()), (std::vector<std::string>{"Bell", "Gong"}));
    // Chimes has no new-file options, so "Edit" is off, no new item can be added, and no options
    // object exists.
    EXPECT_FALSE(browser->GetEditButton()->IsEnabled());
    EXPECT_FALSE(browser->CanANewItemBeAdded());
    EXPECT_EQ(browser->GetNewFileOptions(), nullptr);
}

TEST_F(ListBrowserTest, TheChosenListIsRememberedAcrossOpeningsAndAnUnknownOneFallsBackToTheFirst) {
    CListBrowserWindow* browser = OpenBrowser();
    browser->GetListChoice()->SetCurSel(kKits, kNotifyParentOfChange);
    // The buffer starts empty, so a failed read leaves "" and the comparison below fails clearly.
    char stored[101] = "";
    // The remembered choice is stored under "Selected List" in the browser's settings section. It
    // is kept as the list's name, "Test Kits", not as its index.
    ReadINIString(CJWindow::INIFileName, CListBrowserWindow::SettingsSection(), "Selected List", stored,
                  sizeof(stored));
    EXPECT_STREQ(stored, "Test Kits");
    // The tick after Close lets the window actually leave before the next browser is opened.
    browser->Close();
    Tick();

    browser = OpenBrowser();
    EXPECT_EQ(browser->GetListChoice()->GetCurSel(), int(kKits));
    EXPECT_EQ(browser->GetCurrentList(), static_cast<CVirtualArray*>(&g_LbKits));
    browser->Close();
    Tick();

    // A stored name that matches no list makes the browser fall back to the first list, kThings.
    WriteINIString(CJWindow::INIFileName, CListBrowserWindow::SettingsSection(), "Selected List", "Gone Away");
    browser = OpenBrowser();
    EXPECT_EQ(browser->GetListChoice()->GetCurSel(), int(kThings));
    EXPECT_EQ(browser->GetCurrentList(), static_cast<CVirtualArray*>(&g_LbThings));
}

TEST_F(ListBrowserTest, NewProposesTheSelectedFolderOrTheSelectedItemsFolder) {
    CListBrowserWindow* browser = OpenBrowser();
    struct {
        const char* line;                               // null: nothing selected
        const char* location;
    } cases[] = {
        {nullptr, ""},
        {"Spin", ""},
        {"Warm/Ember", "Warm"},
        {"Warm/Deep/Coal", "Warm/Deep"},
        {"Warm/", "Warm"},
        {"Warm/Deep/", "Warm/Deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "(none)");
        // Only the first case runs with nothing selected. After that, each case replaces the
        // selection made by the one before.
        if (c.line)
            SelectLine(browser, c.line);
        CNewFileDialog* dialog = OpenNewDialog(browser);
        ASSERT_NE(dialog, nullptr);
        EXPECT_STREQ(dialog->GetTitleASCII(), "Create new LbTestThing");
        EXPECT_TRUE(dialog->GetModalFlag());
        EXPECT_STREQ(dialog->GetLocationEdit()->GetTitleASCII(), c.location);
        // Cancel closes the dialog and writes nothing, so the next case opens a new dialog from
        // the new selection.
        ClickOn(dialog->GetCancelButton());
        Tick();
        EXPECT_FALSE(IsOnScreen(dialog));
    }
}

TEST_F(ListBrowserTest, NewMakesTheItemInTheProposedFolderAndSelectsIt) {
    CListBrowserWindow* browser = OpenBrowser();
    const char* names[] = {"Ash", "Cinder"};            // twice: the options made anew the second time
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // A snapshot of the paths that exist before saving, compared afterwards to find exactly
        // what the save added.
        const std::set<std::string> before = Everything();
        // The folder is selected again on each round, because the save moves the selection to the
        // new item.
        SelectLine(browser, "Warm/Deep/");
        CNewFileDialog* dialog = OpenNewDialog(browser);
        ASSERT_NE(dialog, nullptr);
        dialog->GetNameEdit()->SetTitle(CJString(name));
        ClickOn(dialog->GetSaveButton());
        Tick(2);
        EXPECT_FALSE(IsOnScreen(dialog));
        const std::string item = std::string("Warm/Deep/") + name;
        // Thing gives the item's index, or a negative number when no item has that path.
        const int made = Thing(item.c_str());
        ASSERT_GE(made, 0);
        std::set<std::string> added;
        for (const std::string& path : Everything())
            if (!before.count(path))
                added.insert(path);
        // The only new path is the item's own file, so the save leaves no temporary file behind.
        EXPECT_EQ(added, std::set<std::string>{"Lb/Things/" + item + ".LbThing"});   // no temporary left
        CJListBox* items = browser->GetItemList();
        ASSERT_NE(items->GetSelectedLine(), CJListBox::kNoLine);
        // The selected line maps back to the new item's index, and it shows the bare name.
        EXPECT_EQ(items->GetItemsOriginalItemNumber(items->GetSelectedLine()), uintptr_t(made));
        EXPECT_STREQ(items->GetCurSelString().GetCharPtr(), name);
        EXPECT_NE(browser->GetNewFileOptions(), nullptr);
    }
    // The five starting items plus "Ash" and "Cinder" make seven.
    EXPECT_EQ(g_LbThings.GetNumItems(), 7u);
    // The new item carries an m_Size of 7, the value it is made with.
    EXPECT_EQ(g_LbThings.GetObject(uint32_t(Thing("Warm/Deep/Ash")))->m_Size, 7);
}

TEST_F(ListBrowserTest, AListWithoutNewFileOptionsOpensNoDialog) {
    CListBrowserWindow* browser = OpenBrowser();
    browser->GetListChoice()->SetCurSel(kChimes, kNotifyParentOfChange);
    // Selects the first line, so a selected item is present when "New" is tried.
    browser->GetItemList()->SetCurSelBySortedItemNumber(0, kNotifyParentOfChange);
    EXPECT_EQ(OpenNewDialog(browser), nullptr);
    // Calling both steps directly also does nothing for this list: the browser stays in front and
    // Chimes keeps its two items.
    browser->DoOpenNewItemOptionsDialog();
    browser->DoCreateNewFromOptions();
    Tick();
    EXPECT_EQ(Front(), browser);
    EXPECT_EQ(g_LbChimes.GetNumItems(), 2u);
}

TEST_F(ListBrowserTest, EditAndReturnOpenTheSelectedObjectAndEscapeCloses) {
    CListBrowserWindow* browser = OpenBrowser();
    // With a folder selected, Edit opens no editor.
    SelectLine(browser, "Warm/");                       // a folder: nothing to edit
    browser->Edit();
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor, nullptr);

    SelectLine(browser, "Spin");
    // The browser and then its item list are made active, so the Return key reaches the list.
    Screen()->ActivateChild(browser);
    browser->ActivateChild(browser->GetItemList());
    Type(SDLK_RETURN, 13);
    Tick(2);
    ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(), g_LbThings.GetCObject(uint32_t(Thing("Spin"))));
    // The editor is destroyed and a tick runs, so the global editor pointer can only refer to the
    // next editor opened.
    CObjectEditor::m_pGlobalObjectEditor->Destroy();
    Tick();

    SelectLine(browser, "Warm/Ember");
    ClickOn(browser->GetEditButton());
    Tick();
    ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(),
              g_LbThings.GetCObject(uint32_t(Thing("Warm/Ember"))));
    CObjectEditor::m_pGlobalObjectEditor->Destroy();
    Tick();

    // Escape goes to the active browser and closes it.
    Screen()->ActivateChild(browser);
    Type(SDLK_ESCAPE, 27);
    Tick(2);
    EXPECT_FALSE(IsOnScreen(browser));
}

TEST_F(ListBrowserTest, ResizingWidensTheListsAndKeepsTheButtonsAtTheBottom) {
    CListBrowserWindow* browser = OpenBrowser();
    // The list's left edge, its height, the gap under the buttons and the button row are measured
    // before the resize.
    const int itemLeft = browser->GetItemList()->GetPos().left;
    const int itemHeight = browser->GetItemList()->GetHeight();
    const int gapBelow = browser->GetHeight() - browser->GetEditButton()->GetPos().bottom;
    const int newTop = browser->GetNewButton()->GetPos().top;
    EXPECT_EQ(browser->GetEditButton()->GetPos().top, newTop);     // one row
    browser->SetSize(browser->GetWidth() + 120, browser->GetHeight() + 60);
    // The lists must reach the right margin. For example, their width is the client width, minus
    // the margin, minus the list's unchanged left edge.
    const int width = browser->GetClientWidth() - browser->GetMargin() - itemLeft;
    EXPECT_EQ(browser->GetItemList()->GetWidth(), width);
    EXPECT_EQ(browser->GetListChoice()->GetWidth(), width);
    // The item list takes all 60 extra pixels of height, so the buttons move down by the same
    // amount.
    EXPECT_EQ(browser->GetItemList()->GetHeight(), itemHeight + 60);
    EXPECT_EQ(browser->GetHeight() - browser->GetEditButton()->GetPos().bottom, gapBelow);
    EXPECT_EQ(browser->GetNewButton()->GetPos().top, browser->GetEditButton()->GetPos().top);
}

TEST_F(ListBrowserTest, PictureUnderTheShippedTheme) {
    CListBrowserWindow* browser = OpenBrowser();
    SelectLine(browser, "Warm/Ember");
    MoveTo(1, 598);                                     // the pointer over no control
    Tick(30);                                           // smooth scrolling settles
    Draw();
    // The browser's own screen rectangle is cut out and compared with the golden image. An empty
    // result means the two match.
    const CRect& at = browser->GetScreenRect();
    EXPECT_EQ(CompareWithGolden(Cut(at.left, at.top, at.Width(), at.Height()),
                                "tests/editors/golden/list_browser.png"), "");
}

} // namespace
