// The combo box and its pop-up list, and a session through the window test
// driver over a dialog with a header list of 200 files in a tree and a combo
// box: folders opened by keys, type-ahead, sorting by the header twice, the
// combo box opened, moved in and cancelled, with the notices and pictures.

#include "windows/ComboBox.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "drawing/Font.h"
#include "drawing/ScreenFrame.h"
#include "framework/EventPump.h"
#include "tests/common/PngWriter.h"
#include "tests/common/XvfbWindow.h"
#include "tests/windows/ListFixtures.h"
#include "windows/Button.h"
#include "windows/FrameWindow.h"
#include "windows/ListHeader.h"
#include "windows/PopUpListBox.h"

namespace {

class ComboBoxControl : public ListFixture {
protected:
    // Places a combo box over the given items at (x, y) in the dialog, (20, 20) unless told
    // otherwise.
    CJComboBox* NewCombo(CVirtualArray* items, int x = 20, int y = 20) {
        CJComboBox* combo = new CJComboBox(m_pDialog, items, 60, nullptr);
        return Place(combo, x, y);
    }
    // The current selection's text as a std::string, so it can be compared with a literal.
    static std::string Display(const CJComboBox* combo) { return combo->GetCurSelString().GetCharPtr(); }
};

TEST_F(ComboBoxControl, TheDisplayIsAOneLineListBesideADownButton) {
    CTestList list({"red", "green", "blue"});
    CJComboBox* combo = NewCombo(&list);
    CJListBox* display = combo->GetDisplayList();
    ASSERT_NE(display, nullptr);
    ASSERT_NE(combo->GetDownButton(), nullptr);
    EXPECT_TRUE(display->GetSingleLineDisplay());
    EXPECT_FALSE(display->IsTargetable());
    EXPECT_TRUE(combo->IsTargetable());
    // The first character of the down button's title is U+25BC, a down-pointing triangle.
    EXPECT_EQ(combo->GetDownButton()->GetTitleJ().GetCharacter(0), 0x25BC);
    EXPECT_EQ(display->GetVisibleLines(), 1u);
    EXPECT_LE(display->GetPos().right, combo->GetDownButton()->GetPos().right);
    // The items were given as red, green, blue but show sorted.
    EXPECT_EQ(Lines(display), "blue|green|red|");               // sorted
    // kDoNotNotifyParent keeps this set-up out of the recorded codes.
    combo->SetCurSel(1, kDoNotNotifyParent);
    EXPECT_EQ(Display(combo), "green");
    EXPECT_EQ(combo->GetCurSel(), 1);
}

TEST_F(ComboBoxControl, F4OpensThePopUpAndEscapeBringsTheOldChoiceBack) {
    CTestList list(Numbered("item", 30));
    CJComboBox* combo = NewCombo(&list);
    combo->SetCurSel(5, kDoNotNotifyParent);
    Key(SDLK_F4);
    CJPopUpListBox* popUp = combo->GetPopUpList();
    ASSERT_NE(popUp, nullptr);
    // The pop-up is a modal child of the screen, not of the dialog.
    EXPECT_EQ(popUp->GetParent(), Screen());
    EXPECT_TRUE(popUp->GetModalFlag());
    EXPECT_EQ(popUp->GetVisibleLines(), 14u);                   // a flat list shows 14 lines
    // It opens directly under the combo box, with the two left edges lined up.
    EXPECT_EQ(popUp->GetScreenRect().top, combo->GetScreenRect().bottom);
    EXPECT_EQ(popUp->GetScreenRect().left, combo->GetScreenRect().left);
    EXPECT_EQ(popUp->GetCurSel(), 5);
    Key(SDLK_DOWN);
    Key(SDLK_DOWN);
    EXPECT_EQ(popUp->GetCurSel(), 7);
    EXPECT_EQ(Display(combo), "item7");                         // sorted: ... item5, item6, item7
    // Each arrow move in the open pop-up sends the parent a code 1, so two moves give {1, 1}.
    EXPECT_EQ(m_pCodes->m_Codes, std::vector<int>({1, 1}));
    // Escape, given with character 27, closes the pop-up, restores selection 5 and sends one more
    // code 1.
    Key(SDLK_ESCAPE, 27);
    EXPECT_EQ(combo->GetPopUpList(), nullptr);
    EXPECT_EQ(combo->GetCurSel(), 5);
    EXPECT_EQ(m_pCodes->m_Codes, std::vector<int>({1, 1, 1}));
}

TEST_F(ComboBoxControl, ReturnChoosesAndAPressOutsideCancels) {
    CTestList list({"a", "b", "c", "d"});
    CJComboBox* combo = NewCombo(&list);
    combo->SetCurSel(0, kDoNotNotifyParent);
    // Down on a closed combo box opens the pop-up and moves one item at once.
    Key(SDLK_DOWN);                                             // opens and moves at once
    ASSERT_NE(combo->GetPopUpList(), nullptr);
    EXPECT_EQ(Display(combo), "b");
    Key(SDLK_RETURN, 13);
    EXPECT_EQ(combo->GetPopUpList(), nullptr);
    EXPECT_EQ(Display(combo), "b");
    // Return sends code 0 after the move's 1.
    EXPECT_EQ(m_pCodes->m_Codes, std::vector<int>({1, 0}));
    Key(SDLK_F4);
    Key(SDLK_DOWN);
    EXPECT_EQ(Display(combo), "c");
    // (700, 500) is outside both the dialog and the pop-up.
    Click(kMouseButtonLeft, 700, 500);                          // outside: the old choice back
    EXPECT_EQ(combo->GetPopUpList(), nullptr);
    EXPECT_EQ(Display(combo), "b");
}

TEST_F(ComboBoxControl, NearTheBottomThePopUpOpensAbove) {
    CTestList list(Numbered("item", 10));
    // The dialog now sits low, at y 400 and 190 high, so a combo box at y 150 has no room for the
    // list below it.
    m_pDialog->SetPosAndSize(100, 400, 500, 190);
    CJComboBox* combo = NewCombo(&list, 20, 150);
    Key(SDLK_F4);
    CJPopUpListBox* popUp = combo->GetPopUpList();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->GetScreenRect().bottom, combo->GetScreenRect().top);
}

TEST_F(ComboBoxControl, TheWheelOverTheClosedComboStepsOneItem) {
    CTestList list({"a", "b", "c"});
    CJComboBox* combo = NewCombo(&list);
    combo->SetCurSel(1, kDoNotNotifyParent);
    CPoint at(combo->GetScreenRect().left + 5, combo->GetScreenRect().top + 5);
    // A wheel step of -1 moves one item down and +1 one item up; both report that they handled the
    // wheel and send a code 1.
    EXPECT_TRUE(combo->MouseWheelMoved(-1, &at));
    EXPECT_EQ(Display(combo), "c");
    EXPECT_TRUE(combo->MouseWheelMoved(1, &at));
    EXPECT_EQ(Display(combo), "b");
    EXPECT_EQ(m_pCodes->m_Codes, std::vector<int>({1, 1}));
}

TEST_F(ComboBoxControl, ATreePopUpIsTwentyLinesAndOpensFoldersInPlace) {
    // Two folders of 12 long-named files, plus one loose item, so the closed tree shows three
    // lines.
    std::vector<std::string> texts;
    for (const char* folder : {"alpha", "beta"})
        for (int i = 0; i < 12; ++i)
            texts.push_back(std::string(folder) + "/a rather long file name number " + std::to_string(i));
    texts.push_back("loose");
    CTestList list(texts);
    CTestTree tree(&list);
    CJComboBox* combo = new CJComboBox(m_pDialog, &tree, 60, nullptr);
    Place(combo, 20, 20);
    combo->PopUp();
    CJPopUpListBox* popUp = combo->GetPopUpList();
    ASSERT_NE(popUp, nullptr);
    // A tree pop-up fits 20 lines, where a flat list gets 14.
    EXPECT_EQ(popUp->GetLinesThatFit(), 20u);
    const int narrow = popUp->GetWidth();
    popUp->SetCurSelBySortedItemNumber(0, kDoNotNotifyParent);
    Key(SDLK_RIGHT);                                            // folders open in place
    // 15 is the three closed lines plus the opened folder's 12 files.
    EXPECT_EQ(popUp->GetNumLines(), 15u);
    // The pop-up widens to fit the long file names but stays within 800 pixels.
    EXPECT_GT(popUp->GetWidth(), narrow);
    EXPECT_LE(popUp->GetScreenRect().right, 800);
    EXPECT_NE(combo->GetPopUpList(), nullptr);
}

TEST_F(ComboBoxControl, LosingTheActivationClosesThePopUpKeepingItsChoice) {
    CTestList list({"a", "b", "c"});
    CJComboBox* combo = NewCombo(&list);
    combo->SetCurSel(0, kDoNotNotifyParent);
    Key(SDLK_DOWN);
    ASSERT_NE(combo->GetPopUpList(), nullptr);
    {
        const CJWindow::CDeferredFreeScope scope;               // as the screen window's update holds one
        Screen()->ActivateChild(m_pCodes);
        EXPECT_EQ(combo->GetPopUpList(), nullptr);
    }
    // Losing the activation keeps the choice made by Down, unlike Escape or a press outside.
    EXPECT_EQ(Display(combo), "b");
    Tick();
}

TEST_F(ComboBoxControl, APopUpMenuOpensWhenItsDisplayIsPressed) {
    CTestList list({"Open", "Save", "Close"});
    CJPopUpMenu* menu = new CJPopUpMenu(m_pDialog, &list, 60, nullptr);
    Place(menu, 20, 20);
    EXPECT_TRUE(menu->GetIsAPopUpMenu());
    // A pop-up menu's display is not a single-line display, unlike a combo box's.
    EXPECT_FALSE(menu->GetDisplayList()->GetSingleLineDisplay());
    const CRect& display = menu->GetDisplayList()->GetScreenRect();
    Click(kMouseButtonLeft, display.left + 5, display.top + 5);
    EXPECT_NE(menu->GetPopUpList(), nullptr);
    // A plain combo box ignores a press on its display.
    CJComboBox* combo = NewCombo(&list, 20, 120);
    const CRect& plain = combo->GetDisplayList()->GetScreenRect();
    // The press outside first closes the menu's modal pop-up, so the next press reaches the plain
    // combo box.
    Click(kMouseButtonLeft, 700, 500);
    Click(kMouseButtonLeft, plain.left + 5, plain.top + 5);
    EXPECT_EQ(combo->GetPopUpList(), nullptr);
}

TEST_F(ComboBoxControl, TheCaretBlinksAfterTheTypedTextOnlyWhileActive) {
    CTestList list({"apple", "banana"});
    CJComboBox* combo = NewCombo(&list);
    combo->SetCurSel(0, kDoNotNotifyParent);
    // Typed text goes to the active combo box's display list.
    Text("ap");
    ASSERT_TRUE(combo->GetDisplayList()->IsActive());
    const CRect& at = combo->GetDisplayList()->GetScreenRect();
    // Sets the caret's phase, draws, and copies the display's pixels at 4 bytes each.
    auto picture = [&](bool shown) {
        CaretPhase(shown);
        Draw();
        CFrame* cut = Cut(at.left, at.top, at.Width(), at.Height());
        return std::vector<uint8_t>(cut->GetBuffer(), cut->GetBuffer() + at.Width() * at.Height() * 4);
    };
    const std::vector<uint8_t> on = picture(true), off = picture(false);
    EXPECT_NE(on, off);
    // Placing a new combo box activates it, which takes the activation from the first one.
    NewCombo(&list, 20, 120);                                   // placed and activated: the first one is not
    ASSERT_FALSE(combo->GetDisplayList()->IsActive());
    // With its display inactive, the caret phase no longer changes the first combo box's picture.
    EXPECT_EQ(picture(true), picture(false));
}

// ---- The driver session ----------------------------------------------------------------------------

// The session over a header list of 200 files in a tree and a combo box; in a
// real window the open combo box is read back from the X server instead of
// being compared with its golden picture.
class ListSession : public ComboBoxControl {
protected:
    // With a null screen the pictures are checked against golden files; with a real screen the
    // open combo box is read back from a screenshot instead.
    void Run(CScreenFrame* realScreen) {
        CSkinTheme* theme = UseBrixelonTheme();
        ASSERT_NE(theme, nullptr);
        if (realScreen)
            CFrame::SetDefaultGraphicBitDepth(16);              // the game's screen
        CJWindow::SetFrameLists(&DefaultFrameList, CJWindow::s_pFrameListWithUITextures);
        m_pDialog->SetSkinTheme(theme);
        CJFrameWindow* window = new CJFrameWindow(m_pDialog, CJString("Files"));
        window->SetPosAndSize(0, 0, 460, 280);
        // The window is added, activated and flagged active, so its children receive the keys
        // below.
        m_pDialog->AddChild(window, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        m_pDialog->ActivateChild(window);
        window->SetActiveFlag(true);

        // 200 files in four folders: "name\tsize\ttype".
        static const char* const kFolders[] = {"docs", "music", "pictures", "sounds"};
        static const char* const kStems[] = {"zebra", "abacus", "able", "moon", "river", "cloud", "stone", "abyss",
                                             "delta", "harbor"};
        std::vector<std::string> texts;
        for (int i = 0; i < 200; ++i) {
            // Line i is folder i%4, then stem i%10 followed by i, size (i*7919)%100000, and type
            // "Picture" when i divides by 3. For i = 112: "docs/able112", size 86928, "Text".
            const std::string name = std::string(kStems[i % 10]) + std::to_string(i);
            texts.push_back(std::string(kFolders[i % 4]) + "/" + name + "\t" +
                            std::to_string((i * 7919) % 100000) + "\t" + (i % 3 ? "Text" : "Picture"));
        }
        CTestList files(texts);
        CTestTree tree(&files);
        CJHeader* header = new CJHeader(window);
        header->SetWidth(300);
        const CJString name("Name"), size("Size"), type("Type");
        // Three columns of 140, 80 and 80 fill the header's 300 pixels.
        header->AddColumn(&name, 140, nullptr, kJustifyLeft, kColumnText, kSortAscending);
        header->AddColumn(&size, 80, nullptr, kJustifyRight, kColumnNumeric, kSortAscending);
        header->AddColumn(&type, 80, nullptr, kJustifyLeft, kColumnText, kSortAscending);
        header->SetColumnMonoSpaced(1, true);
        window->AddChild(header, kWinPosClientOffset, nullptr, 10, 8, kPlacePixels | kPlaceNoGrow);
        CJListBox* list = new CJListBox(window, &tree, nullptr, 120, CJListBox::kSorted);
        window->AddChild(list, kWinPosClientOffset, nullptr, 10, 8 + header->GetHeight(),
                         kPlacePixels | kPlaceNoGrow);
        list->SetWidth(300);
        list->SetHeightInItems(10);
        // With the header attached, clicks on its titles sort this list.
        list->SetHeader(header);
        CTestList colours({"Red", "Green", "Blue", "Amber", "Violet", "Teal"});
        CJComboBox* combo = new CJComboBox(window, &colours, 50, nullptr);
        window->AddChild(combo, kWinPosClientOffset, nullptr, 320, 8, kPlacePixels | kPlaceNoGrow);
        combo->SetCurSel(0, kDoNotNotifyParent);                // "Red"
        window->ActivateChild(list);
        ASSERT_TRUE(list->IsActive());

        // Open the first folder by the keyboard and type "ab".
        Key(SDLK_DOWN);
        EXPECT_STREQ(list->GetCurSelString().GetCharPtr(), "docs");
        Key(SDLK_RIGHT);
        // 4 folder lines plus docs' 50 files, since every fourth of the 200 lines falls in docs.
        EXPECT_EQ(list->GetNumLines(), 4u + 50u);
        // In docs, i is a multiple of 4, so i%10 is even and only the stems zebra, able, river,
        // stone and delta occur. "ab" can therefore match only the able files, and among them
        // able112 sorts first as text.
        Text("ab");
        EXPECT_STREQ(list->GetCurSelString().GetCharPtr(), "able112\t86928\tText");
        EXPECT_STREQ(list->GetTypedText().GetCharPtr(), "ab");

        // Sort by size twice: ascending, then reversed; the folder's files stay in it.
        const int sizeTitle = header->GetScreenRect().left + 180;
        const int titleY = header->GetScreenRect().top + 3;
        Click(kMouseButtonLeft, sizeTitle, titleY);
        EXPECT_EQ(header->GetSortColumn(), 1u);
        // Reads column 1 of a line and turns it into a number.
        auto sizeOf = [&](uint32_t line) {
            CJString column;
            ListItemExtractColumnText(list->GetItemText(line), &column, 1);
            return column.Atol();
        };
        EXPECT_LT(sizeOf(1), sizeOf(2));
        Click(kMouseButtonLeft, sizeTitle, titleY);
        EXPECT_EQ(header->GetColumnSortOrder(1), kSortDescending);
        EXPECT_GT(sizeOf(1), sizeOf(2));
        for (uint32_t line = 2; line < 51; ++line)
            EXPECT_GE(sizeOf(line - 1), sizeOf(line)) << line;
        // Sorting keeps the selection on the same file.
        EXPECT_STREQ(list->GetCurSelString().GetCharPtr(), "able112\t86928\tText");
        if (!realScreen) {
            Draw();
            // An empty result means the cut matched the golden picture.
            EXPECT_EQ(CompareWithGolden(Cut(100, 100, 460, 280), "tests/windows/golden/list_session_brixelon.png"), "");
        }

        // The combo box: opened by F4, moved by arrows, cancelled by Escape.
        window->ActivateChild(combo);
        m_pCodes->m_Codes.clear();
        m_pCodes->m_Notices.clear();
        Key(SDLK_F4);
        ASSERT_NE(combo->GetPopUpList(), nullptr);
        Key(SDLK_DOWN);
        EXPECT_STREQ(combo->GetCurSelString().GetCharPtr(), "Teal");   // sorted: Amber Blue Green Red Teal Violet
        Key(SDLK_DOWN);
        EXPECT_STREQ(combo->GetCurSelString().GetCharPtr(), "Violet");
        EXPECT_EQ(m_pCodes->m_Codes, std::vector<int>({1, 1}));
        if (realScreen) {
            // The whole real screen is filled with one colour, then the tree is drawn and flipped,
            // so the shot holds only this frame.
            CRect whole(0, 0, int(realScreen->GetWidth()), int(realScreen->GetHeight()));
            realScreen->FillBox(&whole, CColor(24, 28, 36, 255));
            Screen()->Draw();
            realScreen->Flip();
            CFrame shot;
            ASSERT_TRUE(GrabScreenWindow(&shot));
            EXPECT_NE(WriteTestPicture(&shot, "xvfb-list-session"), "");
            // The pop-up's selection bar, in its select colour, under its last line.
            CJPopUpListBox* popUp = combo->GetPopUpList();
            CPoint at;
            // The selected line's offset inside the pop-up; the pixel sampled is 2 right and 1
            // down from it.
            popUp->GetItemPos(popUp->GetSelectedLine(), &at);
            CColor pixel;
            shot.PPoint(popUp->GetScreenRect().left + at.x + 2, popUp->GetScreenRect().top + at.y + 1, &pixel);
            const CColor& select = popUp->GetSelectColor();
            // A tolerance of 12 per channel allows for colour lost on the 16-bit screen.
            EXPECT_NEAR(int(pixel.GetRed()), int(select.GetRed()), 12);
            EXPECT_NEAR(int(pixel.GetGreen()), int(select.GetGreen()), 12);
            EXPECT_NEAR(int(pixel.GetBlue()), int(select.GetBlue()), 12);
        } else {
            Draw();
            EXPECT_EQ(CompareWithGolden(Cut(100, 100, 460, 280), "tests/windows/golden/combo_open_brixelon.png"), "");
        }
        // Escape restores "Red" and sends the third code 1.
        Key(SDLK_ESCAPE, 27);
        EXPECT_EQ(combo->GetPopUpList(), nullptr);
        EXPECT_STREQ(combo->GetCurSelString().GetCharPtr(), "Red");
        EXPECT_EQ(m_pCodes->m_Codes, std::vector<int>({1, 1, 1}));
    }
};

TEST_F(ListSession, AHeaderTreeListAndAComboBoxThroughTheDriver) { Run(nullptr); }

TEST_F(ListSession, TheSameSessionInARealWindowUnderXvfb) {
    BRIX_RUN_UNDER_XVFB("ListSession.TheSameSessionInARealWindowUnderXvfb");
    CFrame::SetDefaultGraphicBitDepth(16);
    CScreenFrame* screen = CScreenFrame::Instance();
    ASSERT_TRUE(OpenRealScreen());
    // With Unicode enabled, SDL 1.2 key events carry their characters, which the typed text in the
    // session needs.
    SDL_EnableUNICODE(1);
    // The real screen is the drawing destination only for this run, and the fixture's frame is put
    // back afterwards.
    Screen()->SetDestFrame(screen);
    Run(screen);
    Screen()->SetDestFrame(Frame());
}

} // namespace
