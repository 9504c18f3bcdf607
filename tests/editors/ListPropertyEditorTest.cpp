// The list rows of the object editor over the lists of ListWorld.h: the
// buttons each list and property allow, choices written once and through the
// setter (the held item and folders write nothing), the rebuild after a
// choice, "Browse" and its "Select", the file "New" through the new-file
// dialog, the blank "New", "Edit" and the preview, and the row's picture.

#include <set>
#include <string>

#include "editors/ImageBrowser.h"
#include "editors/ImageBrowserFrameWindow.h"
#include "editors/ListPropertyEditor.h"
#include "editors/NewFileDialog.h"
#include "foundation/VirtualTree.h"
#include "objects/ImageBrowserItemBridge.h"
#include "objects/NewFileOptions.h"
#include "tests/editors/ListWorld.h"
#include "windows/Button.h"
#include "windows/ComboBox.h"
#include "windows/Edit.h"
#include "windows/ListBox.h"
#include "windows/PopUpListBox.h"

namespace {

// Fixture for the object editor's list rows. It adds helpers to find a row by property name, read
// a combo box or title, find a folder node by path, pick a pop-up line with the mouse, and list
// new files.
class ListPropertyEditorTest : public ListWorldFixture {
protected:
    // Finds the editor of the named property on the object and treats it as a list row. A test
    // asserts the result is not null before using it.
    static CListPropertyEditor* Row(const CObject* object, const char* name) {
        return static_cast<CListPropertyEditor*>(CObjectEditor::FindEditor(object, name, 0));
    }
    static std::string Shown(CJComboBox* combo) { return combo->GetCurSelString().GetCharPtr(); }
    static std::string Title(const CJWindow* window) { return window ? window->GetTitleASCII() : "<none>"; }
    // The folder node of the things' tree at that path ("Warm/Deep").
    static void* Folder(const char* path) {
        CVirtualTree* tree = g_LbThings.GetVirtualTree();
        void* node = tree->GetRootNode();
        std::string rest = path;
        // Walks one path part at a time. For "Warm/Deep", the first pass takes "Warm" with "Deep"
        // left over, and the second takes "Deep" with nothing left.
        while (!rest.empty()) {
            const std::string part = rest.substr(0, rest.find('/'));
            rest = rest.find('/') == std::string::npos ? "" : rest.substr(rest.find('/') + 1);
            void* found = nullptr;
            // Only a child that has children of its own counts as a folder. So an item, or an
            // empty folder, is never returned even if its name matches.
            for (uint32_t i = 0; i < tree->GetNumChildren(node) && !found; ++i)
                if (tree->GetNumChildren(tree->GetChild(node, i)) &&
                    part == tree->GetNodeText(tree->GetChild(node, i)).GetCharPtr())
                    found = tree->GetChild(node, i);
            // Any part that has no matching folder makes the whole lookup return null.
            if (!found)
                return nullptr;
            node = found;
        }
        return node;
    }
    // Opens the combo box's pop-up with its button and clicks the item's line, as the mouse does.
    void ChooseInPopUp(CJComboBox* combo, uintptr_t item) {
        // The down button opens the pop-up. Asserting on the result stops the test if no pop-up
        // list appeared.
        ClickOn(combo->GetDownButton());
        CJPopUpListBox* popUp = combo->GetPopUpList();
        ASSERT_NE(popUp, nullptr);
        // The item's folder is opened so that it has a line; its sorted position then gives that
        // line.
        popUp->ExpandToShowNode(reinterpret_cast<void*>(item));
        const uint32_t line = popUp->GetOriginalItemsSortedPosition(item);
        ASSERT_NE(line, CJListBox::kNoLine);
        // Thirty ticks and a draw let scrolling settle, so the item position read next matches
        // what is on screen.
        Tick(30);
        Draw();
        CPoint at;
        popUp->GetItemPos(line, &at);
        const CRect& r = popUp->GetScreenRect();
        // Clicks 10 pixels in from the line's left edge and halfway down its height. The point is
        // in screen coordinates: the pop-up's rectangle plus the item's offset.
        Click(kMouseButtonLeft, r.left + at.x + 10, r.top + at.y + popUp->GetItemHeight() / 2);
        Tick();
    }
    // Returns the paths present now that were not in the snapshot taken before.
    std::set<std::string> NewPaths(const std::set<std::string>& before) {
        std::set<std::string> added;
        for (const std::string& path : Everything())
            if (!before.count(path))
                added.insert(path);
        return added;
    }
};

TEST_F(ListPropertyEditorTest, EachRowOffersTheButtonsItsListAndPropertyAllow) {
    CLbTestKit* kit = Kit("Red");
    ASSERT_NE(kit, nullptr);
    // The Tunes list refuses blank items here, so the Tune row's blank "New" must exist but be
    // disabled.
    g_LbTunes.m_BlankAllowed = false;                   // the list says a blank item may not be added now
    OpenEditor(kit);
    struct {
        const char* row;
        bool        edit;
        const char* preview;                            // null: none
        bool        browse;
        bool        newFile;
        bool        newBlank;
        bool        blankEnabled;
        // Each row lists whether Edit, Preview, Browse, file New and blank New exist. It also
        // gives whether the blank New, and the choice, Browse and file New, are enabled.
        bool        enabled;                            // the choice, "Browse" and the file "New"
    } cases[] = {
        {"Thing", true, nullptr, true, true, false, false, true},
        {"Mood", false, nullptr, false, false, false, false, true},        // plain names, no asset list
        {"Tune", true, "Play", false, false, true, false, true},           // flat: no browsing; no new files
        {"Narrow Thing", false, nullptr, true, false, false, false, true}, // the property hides Edit and New
        {"Fixed Thing", true, nullptr, true, true, false, false, false},   // read-only: looked at, not chosen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        CListPropertyEditor* row = Row(kit, c.row);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->GetComboBox(), nullptr);
        EXPECT_EQ(row->GetEditButton() != nullptr, c.edit);
        EXPECT_EQ(Title(row->GetPreviewButton()), c.preview ? c.preview : "<none>");
        EXPECT_EQ(row->GetBrowseButton() != nullptr, c.browse);
        EXPECT_EQ(row->GetNewFileButton() != nullptr, c.newFile);
        EXPECT_EQ(row->GetNewBlankButton() != nullptr, c.newBlank);
        // Enabled states are checked only for buttons the row actually has.
        if (row->GetNewBlankButton()) {
            EXPECT_EQ(row->GetNewBlankButton()->IsEnabled(), c.blankEnabled);
        }
        if (row->GetNewFileButton()) {
            EXPECT_STREQ(row->GetNewFileButton()->GetTitleASCII(), "New");
            EXPECT_EQ(row->GetNewFileButton()->IsEnabled(), c.enabled);
        }
        if (row->GetBrowseButton()) {
            EXPECT_EQ(row->GetBrowseButton()->IsEnabled(), c.enabled);
        }
        if (row->GetEditButton()) {
            // Edit stays enabled on every row, including the read-only "Fixed Thing".
            EXPECT_TRUE(row->GetEditButton()->IsEnabled());
        }
        EXPECT_EQ(row->GetComboBox()->IsEnabled(), c.enabled);
    }
    // The held items, shown by their names.
    EXPECT_EQ(Shown(Row(kit, "Thing")->GetComboBox()), "Ember");
    EXPECT_EQ(Shown(Row(kit, "Mood")->GetComboBox()), "Merry");
    EXPECT_EQ(Shown(Row(kit, "Tune")->GetComboBox()), "Loud");
    EXPECT_EQ(Shown(Row(kit, "Fixed Thing")->GetComboBox()), "Old Spin");
    // The row's index value is the held item's index in the things list.
    EXPECT_EQ(Row(kit, "Thing")->GetIndexValue(), unsigned(Thing("Warm/Ember")));
    // Flags the property gives its row.
    EXPECT_TRUE(Row(kit, "Rebuilt Thing")->GetRebuildDialogWhenValueChanges());
    EXPECT_FALSE(Row(kit, "Thing")->GetRebuildDialogWhenValueChanges());
}

TEST_F(ListPropertyEditorTest, TheComboBoxTakesThePropertysWidthAndFilter) {
    CLbTestKit* kit = Kit("Red");
    OpenEditor(kit);
    CJComboBox* narrow = Row(kit, "Narrow Thing")->GetComboBox();
    CJComboBox* plain = Row(kit, "Thing")->GetComboBox();
    // The narrow property fixes its combo box at 90 pixels, while the plain row is wider.
    EXPECT_EQ(narrow->GetWidth(), 90);
    EXPECT_GT(plain->GetWidth(), 90);
    // The filter leaves "Old Spin" out of the narrow row only.
    ClickOn(narrow->GetDownButton());
    ASSERT_NE(narrow->GetPopUpList(), nullptr);
    EXPECT_EQ(narrow->GetPopUpList()->GetOriginalItemsSortedPosition(uintptr_t(Thing("Old Spin"))),
              CJListBox::kNoLine);
    EXPECT_NE(narrow->GetPopUpList()->GetOriginalItemsSortedPosition(uintptr_t(Thing("Spin"))), CJListBox::kNoLine);
    // The narrow pop-up is closed and a tick runs before the plain row's pop-up is opened.
    narrow->ClosePopUp(true);
    Tick();
    ClickOn(plain->GetDownButton());
    ASSERT_NE(plain->GetPopUpList(), nullptr);
    EXPECT_NE(plain->GetPopUpList()->GetOriginalItemsSortedPosition(uintptr_t(Thing("Old Spin"))),
              CJListBox::kNoLine);
}

TEST_F(ListPropertyEditorTest, AChoiceIsWrittenOnceThroughTheSetterAndTheHeldItemOrAFolderWritesNothing) {
    CLbTestKit* kit = Kit("Red");
    OpenEditor(kit);
    CListPropertyEditor* row = Row(kit, "Thing");
    // Writes are counted from this baseline, so each case gives the running total. For example,
    // "another item" makes 1, choosing it again stays at 1, and the sub-folder item makes 2.
    const int writes = kit->m_ThingWrites;
    struct {
        const char* what;
        uintptr_t   choice;
        int         writes;                             // more than before
        unsigned    value;
    } cases[] = {
        {"the held item again", uintptr_t(Thing("Warm/Ember")), 0, unsigned(Thing("Warm/Ember"))},
        {"a folder", reinterpret_cast<uintptr_t>(Folder("Warm/Deep")), 0, unsigned(Thing("Warm/Ember"))},
        {"another item", uintptr_t(Thing("Spin")), 1, unsigned(Thing("Spin"))},
        {"it again", uintptr_t(Thing("Spin")), 1, unsigned(Thing("Spin"))},
        {"one in a sub-folder", uintptr_t(Thing("Warm/Deep/Coal")), 2, unsigned(Thing("Warm/Deep/Coal"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A null folder would mean Folder found no path, so this guards the case before it is
        // used.
        ASSERT_NE(c.choice, 0u);
        row->GetComboBox()->SetCurSel(c.choice, kNotifyParentOfChange);
        // The same choice is reported a second time. The count still rises by at most one, so a
        // repeated report writes nothing more.
        row->ParentNotify(row->GetComboBox(), kNotifyValueChanged);     // a second report of the same choice
        EXPECT_EQ(kit->m_ThingWrites - writes, c.writes);
        EXPECT_EQ(kit->m_Thing, c.value);
    }
    // A list is told of a changed value only.
    CListPropertyEditor* tune = Row(kit, "Tune");
    // Index 1 is already held, so choosing it records no change in the list.
    tune->GetComboBox()->SetCurSel(1, kNotifyParentOfChange);          // "Loud", held
    EXPECT_TRUE(g_LbTunes.m_Changes.empty());
    // Choosing index 0 with the mouse writes 0 and tells the list of that one change.
    ChooseInPopUp(tune->GetComboBox(), 0);
    EXPECT_EQ(kit->m_Tune, 0u);
    EXPECT_EQ(g_LbTunes.m_Changes, std::vector<uint32_t>{0});
    // Without the rebuild flag, both the editor and the row stay the same objects.
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(), kit);   // no rebuild without the flag
    EXPECT_EQ(Row(kit, "Tune"), tune);
}

TEST_F(ListPropertyEditorTest, ARowThatRebuildsMakesTheEditorAnewAfterAChoice) {
    CLbTestKit* kit = Kit("Red");
    // The first editor is kept to show that a different one replaces it.
    CObjectEditor* editor = OpenEditor(kit);
    ChooseInPopUp(Row(kit, "Rebuilt Thing")->GetComboBox(), uintptr_t(Thing("Warm/Ember")));
    EXPECT_EQ(kit->m_RebuiltThing, unsigned(Thing("Warm/Ember")));
    ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    EXPECT_NE(CObjectEditor::m_pGlobalObjectEditor, editor);
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(), kit);
    // The row is looked up again in the rebuilt editor, and it shows the chosen item.
    EXPECT_EQ(Shown(Row(kit, "Rebuilt Thing")->GetComboBox()), "Ember");
}

TEST_F(ListPropertyEditorTest, BrowseOpensTheListsBrowserOnTheHeldItemAndSelectSetsThePropertyAndCloses) {
    CLbTestKit* kit = Kit("Red");
    OpenEditor(kit);
    CListPropertyEditor* row = Row(kit, "Thing");
    ClickOn(row->GetBrowseButton());
    Tick();
    CImageBrowserFrameWindow* browser = row->GetBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(Front(), browser);
    EXPECT_STREQ(browser->GetTitleASCII(), "Test Things Browser");
    EXPECT_TRUE(browser->GetModalFlag());
    // The browser covers only this row's list, has no list pop-up and starts on the held item.
    EXPECT_EQ(browser->GetScope(), CImageBrowserFrameWindow::kBrowseOneList);
    EXPECT_EQ(browser->GetListPopUp(), nullptr);
    EXPECT_EQ(browser->GetCurSel(), uintptr_t(Thing("Warm/Ember")));
    ASSERT_NE(browser->GetActionButton(), nullptr);
    EXPECT_STREQ(browser->GetActionButton()->GetTitleASCII(), "Select");
    EXPECT_TRUE(browser->GetActionButton()->IsEnabled());

    // A folder cell allows no "Select"; an item does.
    CImageBrowser* grid = browser->GetGrid();
    CVirtualTree* tree = g_LbThings.GetVirtualTree();
    // ~0u marks that no folder cell has been found yet. The first cell whose node has children is
    // a folder.
    uint32_t folderCell = ~0u;
    for (uint32_t i = 0; i < grid->GetNumItems() && folderCell == ~0u; ++i)
        if (tree->GetNumChildren(grid->GetItem(i)->m_pBridge->GetNodeHandle()))
            folderCell = i;
    ASSERT_NE(folderCell, ~0u);
    grid->SelectItemByListPosition(folderCell);
    EXPECT_FALSE(browser->GetActionButton()->IsEnabled());
    const int before = kit->m_ThingWrites;
    // Clicking the disabled "Select" leaves the browser open and adds no write.
    ClickOn(browser->GetActionButton());                // disabled: nothing
    EXPECT_TRUE(IsOnScreen(browser));
    EXPECT_EQ(kit->m_ThingWrites, before);

    // Selecting an item enables "Select" again. Clicking it writes the item once, closes the
    // browser and clears the row's link to it.
    browser->SetCurSel(uintptr_t(Thing("Warm/Deep/Coal")));
    EXPECT_TRUE(browser->GetActionButton()->IsEnabled());
    ClickOn(browser->GetActionButton());
    Tick();
    EXPECT_FALSE(IsOnScreen(browser));
    EXPECT_EQ(row->GetBrowser(), nullptr);
    EXPECT_EQ(kit->m_Thing, unsigned(Thing("Warm/Deep/Coal")));
    EXPECT_EQ(kit->m_ThingWrites, before + 1);
    EXPECT_EQ(Shown(row->GetComboBox()), "Coal");
}

TEST_F(ListPropertyEditorTest, ABrowserClosedWithoutSelectWritesNothingAndBrowsingOpensAgain) {
    CLbTestKit* kit = Kit("Red");
    OpenEditor(kit);
    CListPropertyEditor* row = Row(kit, "Thing");
    const int before = kit->m_ThingWrites;
    // The second round shows that Browse opens again after the first browser was dismissed.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ClickOn(row->GetBrowseButton());
        Tick();
        CImageBrowserFrameWindow* browser = row->GetBrowser();
        ASSERT_NE(browser, nullptr);
        // A selection is made but never confirmed, so Escape must discard it.
        browser->SetCurSel(uintptr_t(Thing("Spin")));
        Screen()->ActivateChild(browser);
        Type(SDLK_ESCAPE, 27);
        Tick(2);
        EXPECT_FALSE(IsOnScreen(browser));
        EXPECT_EQ(row->GetBrowser(), nullptr);          // the row heard the browser go
    }
    EXPECT_EQ(kit->m_ThingWrites, before);
    EXPECT_EQ(kit->m_Thing, unsigned(Thing("Warm/Ember")));
}

TEST_F(ListPropertyEditorTest, FileNewProposesTheChosenFolderAndMakesTheItemThroughTheDialog) {
    CLbTestKit* kit = Kit("Red");
    OpenEditor(kit);
    struct {
        const char* what;
        uintptr_t   choice;
        const char* location;
    } cases[] = {
        {"an item at the top", uintptr_t(Thing("Spin")), ""},
        {"an item in a folder", uintptr_t(Thing("Warm/Ember")), "Warm"},
        {"an item two folders down", uintptr_t(Thing("Warm/Deep/Coal")), "Warm/Deep"},
        {"a folder", reinterpret_cast<uintptr_t>(Folder("Warm/Deep")), "Warm/Deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CListPropertyEditor* row = Row(kit, "Thing");
        // The selection moves without notifying the row, so the property is not written. Only the
        // location proposed by "New" depends on it.
        row->GetComboBox()->SetCurSel(c.choice, kDoNotNotifyParent);
        ClickOn(row->GetNewFileButton());
        Tick();
        CNewFileDialog* dialog = static_cast<CNewFileDialog*>(Front());
        ASSERT_NE(dialog, nullptr);
        // ASSERT stops the case when the front window is not the new-file dialog, before its
        // controls are used.
        ASSERT_STREQ(dialog->GetTitleASCII(), "Create new LbTestThing");
        EXPECT_TRUE(dialog->GetModalFlag());
        EXPECT_STREQ(dialog->GetLocationEdit()->GetTitleASCII(), c.location);
        ClickOn(dialog->GetCancelButton());
        Tick();
        EXPECT_FALSE(IsOnScreen(dialog));
    }

    // Saved from a folder: the file is written there and the new item is held and edited.
    const std::set<std::string> before = Everything();
    CListPropertyEditor* row = Row(kit, "Thing");
    row->GetComboBox()->SetCurSel(reinterpret_cast<uintptr_t>(Folder("Warm/Deep")), kDoNotNotifyParent);
    ClickOn(row->GetNewFileButton());
    Tick();
    CNewFileDialog* dialog = static_cast<CNewFileDialog*>(Front());
    dialog->GetNameEdit()->SetTitle(CJString("Ash"));
    const int writes = kit->m_ThingWrites;
    ClickOn(dialog->GetSaveButton());
    Tick(2);
    EXPECT_FALSE(IsOnScreen(dialog));
    // Exactly one file is added, in the chosen folder.
    EXPECT_EQ(NewPaths(before), std::set<std::string>{"Lb/Things/Warm/Deep/Ash.LbThing"});
    const int made = Thing("Warm/Deep/Ash");
    ASSERT_GE(made, 0);
    // The five starting things plus "Ash" make six.
    EXPECT_EQ(g_LbThings.GetNumItems(), 6u);
    EXPECT_EQ(kit->m_Thing, unsigned(made));
    EXPECT_EQ(kit->m_ThingWrites, writes + 1);          // the combo box's notice wrote it; nothing twice
    ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    // The editor opens on the new item, and that item is also its file object.
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(), g_LbThings.GetCObject(uint32_t(made)));
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetFileObject(), g_LbThings.GetCObject(uint32_t(made)));
    EXPECT_EQ(g_LbThings.GetObject(uint32_t(made))->m_Size, 7);     // made with its defaults
}

TEST_F(ListPropertyEditorTest, BlankNewAddsAnItemHoldsItAndEditsItUnderItsRootParent) {
    CLbTestKit* kit = Kit("Red");
    OpenEditor(kit);
    CListPropertyEditor* row = Row(kit, "Tune");
    ASSERT_NE(row->GetNewBlankButton(), nullptr);
    ASSERT_TRUE(row->GetNewBlankButton()->IsEnabled());
    ClickOn(row->GetNewBlankButton());
    Tick();
    // Tunes grows from two items to three, and the row holds the new index 2.
    ASSERT_EQ(g_LbTunes.GetNumItems(), 3u);
    EXPECT_EQ(kit->m_Tune, 2u);
    ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(), g_LbTunes.GetCObject(2));
    // The blank item is edited with the list's owner as its file object.
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetFileObject(), g_LbTunes.m_pOwner);
}

TEST_F(ListPropertyEditorTest, EditOpensTheHeldObjectAndThePreviewButtonPlaysTheHeldItem) {
    CLbTestKit* kit = Kit("Red");
    OpenEditor(kit);
    // Preview plays the held item, 1, and records no change to the list.
    ClickOn(Row(kit, "Tune")->GetPreviewButton());
    EXPECT_EQ(g_LbTunes.m_Previews, std::vector<uint32_t>{1});       // "Loud"
    EXPECT_TRUE(g_LbTunes.m_Changes.empty());

    ClickOn(Row(kit, "Thing")->GetEditButton());
    Tick();
    CObject* ember = g_LbThings.GetCObject(uint32_t(Thing("Warm/Ember")));
    ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(), ember);
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetFileObject(), ember);
}

TEST_F(ListPropertyEditorTest, EnablingTouchesTheChoiceAndBrowseAndRefreshShowsTheValue) {
    CLbTestKit* kit = Kit("Red");
    OpenEditor(kit);
    CListPropertyEditor* row = Row(kit, "Thing");
    // Disabling turns off the choice and Browse, but leaves Edit on.
    row->SetEnabled(false);
    EXPECT_FALSE(row->GetComboBox()->IsEnabled());
    EXPECT_FALSE(row->GetBrowseButton()->IsEnabled());
    EXPECT_TRUE(row->GetEditButton()->IsEnabled());     // looking at an asset edits no value here
    row->SetEnabled(true);
    EXPECT_TRUE(row->GetComboBox()->IsEnabled());
    EXPECT_TRUE(row->GetBrowseButton()->IsEnabled());

    // The kit's value is changed directly, and Refresh reads it back into the combo box.
    kit->m_Thing = unsigned(Thing("Old Spin"));
    row->Refresh();
    EXPECT_EQ(Shown(row->GetComboBox()), "Old Spin");
    kit->m_Thing = 99;                                  // past the list: nothing shown
    row->Refresh();
    // ~0 as the current item means nothing is selected.
    EXPECT_EQ(row->GetComboBox()->GetCurSelItem(), ~uintptr_t(0));
    // The kit is left holding a valid item index after the out-of-range case.
    kit->m_Thing = unsigned(Thing("Spin"));
}

TEST_F(ListPropertyEditorTest, RowsPictureUnderTheShippedTheme) {
    CLbTestKit* kit = Kit("Red");
    CObjectEditor* editor = OpenEditor(kit);
    // The editor is placed at a fixed position, so the cut-out picture lines up with the golden
    // image.
    editor->SetXYPos(20, 20);
    MoveTo(1, 598);                                     // the pointer over no control
    // Thirty ticks let scrolling settle before the frame is drawn and compared.
    Tick(30);
    Draw();
    const CRect& at = editor->GetScreenRect();
    EXPECT_EQ(CompareWithGolden(Cut(at.left, at.top, at.Width(), at.Height()),
                                "tests/editors/golden/list_property_rows.png"), "");
}

} // namespace
