// The level editor's tool palette over the game on its shipped data, with a
// round set of three rounds made here (held in memory, so nothing is saved
// into the data folder): the order of the style buttons and their rows, the
// background chooser, the snap setting, the round navigator, the brick match,
// the two report lines, the menu table and the palette's picture.

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickBase.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickStyleSheet.h"
#include "bricks/BrickStyleSheetArray.h"
#include "editors/BrickPolygonEditor.h"
#include "editors/BrickToolPalette.h"
#include "editors/EditorTool.h"
#include "editors/ObjectEditor.h"
#include "editors/LevelEditor.h"
#include "playfield/DavUVidoza.h"
#include "foundation/PathUtils.h"
#include "foundation/Rand.h"
#include "foundation/Settings.h"
#include "framework/Command.h"
#include "framework/EventPump.h"
#include "framework/Sprite.h"
#include "images/Frame.h"
#include "objects/ClassInfo.h"
#include "objects/ObjectSaveHooks.h"
#include "objects/ProgramInfo.h"
#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "shell/RoundSet.h"
#include "shell/Stats.h"
#include "shell/Tutorial.h"
#include "shell/TutorialArray.h"
#include "tests/common/FrameClock.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PushedEvents.h"
#include "tests/common/ObjectText.h"
#include "tests/common/ProcessSettingsFile.h"
#include "tests/common/ProcessWindowPlaces.h"
#include "tests/integration/CaseProgramFolder.h"
#include "tests/integration/ProgramGameSuite.h"
#include "tests/integration/ShippedGame.h"
#include "windows/Button.h"
#include "windows/CheckBox.h"
#include "windows/ComboBox.h"
#include "windows/Menu.h"
#include "windows/ScreenWindow.h"
#include "windows/Static.h"

using namespace Integration;

namespace {

// The program folder comes before the game made in it.
struct CPaletteProgramFolder {
    CCaseProgramFolder m_Folder{"palette-program", {}};
};

// CPaletteProgramFolder is listed as the first base, so m_Folder is built before CProgramGame's
// constructor reads m_Folder.Folder(), and it is destroyed only after the game.
class CPaletteGame : private CPaletteProgramFolder, public CProgramGame {
public:
    CPaletteGame() : CProgramGame(m_Folder.Folder()) {}
};

// Compares the name that SplitPathName gives for each background's path with the file asked for,
// ignoring case. It returns the list index, or records a non-fatal failure and returns 0, so the
// case goes on using background 0.
uint32_t BackgroundNamed(const char* file) {
    CBackgroundDefinitionList& list = CBackgroundDefinitionList::Instance();
    for (uint32_t i = 0; i < list.GetNumItems(); ++i) {
        CJString name;
        CJString::SplitPathName(list.GetJString(i), nullptr, &name);
        if (name.CompareNoCase(file) == 0)
            return i;
    }
    ADD_FAILURE() << "no background " << file;
    return 0;
}

uint32_t Style(const char* name) {
    // Index 0 is taken as "no style" (ExpectedOrder skips it too), so both a failed lookup and a 0
    // fail the expectation and give back 0.
    const int index = CBrickStyleSheetArray::Instance().Find(name);
    EXPECT_GT(index, 0) << name;
    return index > 0 ? uint32_t(index) : 0;
}

const char* ClassOf(uint32_t sheet) {
    // The name of the brick class a sheet makes, or an empty string when the sheet or its class is
    // missing, so strcmp in ExpectedOrder never gets a null pointer.
    const CBrickStyleSheet* style = CBrickStyleSheetArray::Instance().GetObject(sheet);
    return style && style->GetBrickClass() ? style->GetBrickClass()->GetName() : "";
}

// A title as shown: without the hot-key marks.
std::string Shown(const CJWindow* window) {
    std::string shown;
    // Every '&' is dropped, so a title of "&File" compares as "File". A null title pointer gives
    // an empty string.
    for (const char* c = window->GetTitleJ().GetCharPtr(); c && *c; ++c)
        if (*c != '&')
            shown += *c;
    return shown;
}

// Each case runs on the suite's one game with a fresh player, its own settings file and window
// places, and the three rounds MakeRounds builds as the active set; TearDown puts back what SetUp
// replaced, in reverse order.
class BrickToolPaletteTest : public CProgramGameSuite<CPaletteGame> {
protected:
    // The game is made and drawn on a clock of the suite's own, from before it
    // is made: whatever reads the time (animations, fades, a caret) shows the
    // same moment on every run, however loaded the machine.
    static void SetUpTestSuite() {
        // Made before the base set-up creates the game, as the comment above requires.
        s_pClock = new CFrameClock;
        CProgramGameSuite<CPaletteGame>::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        // The game is torn down first and the clock deleted after it, so the clock outlives
        // everything the game built.
        CProgramGameSuite<CPaletteGame>::TearDownTestSuite();
        delete s_pClock;
        s_pClock = nullptr;
    }

    void SetUp() override {
        // Window places of this process's own: saved palette places of other tests never move it.
        m_pPlaces.reset(new CProcessWindowPlaces("Palette Test"));
        // Settings of this process's own: the "Editor"/"Snap" key the palette
        // writes is never another test program's at the same moment.
        m_pSettings.reset(new CProcessSettingsFile("Palette Test"));
        // Replace returns the stats that were in place, which TearDown puts back. The player added
        // here is the one the cases later reach through GetCurrentPlayer and
        // GetCurrentPlayerStats.
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Designer");
        // The editor's tutorial page opens on a player's first visit; these
        // cases are about the palette, which the designer has met before.
        const int editorPage = CTutorialArray::Instance().Find("Editor");
        // Find gives a positive index only for a known page; without one, no history is written
        // and the tutorial may open.
        if (editorPage > 0)
            CTutorialHistory::GetHistory(m_Stats.GetCurrentPlayer())->AddToHistory(uint32_t(editorPage));
        // The set that was active before, restored by both DropRounds and TearDown.
        m_pPreviousSet = CRoundSet::Active();
        MakeRounds();
        // Each case begins with no editor window, whatever an earlier case left open.
        Close();
    }
    void TearDown() override {
        // The editor and the root's other windows close, and the sprites are destroyed, before
        // DropRounds deletes the rounds. Bricks of those rounds have owner sprites (see Middle).
        Close();
        if (CJWindow* root = s_pGame->GetRootJWindow())
            root->CloseAllChildren();
        s_pGame->GetPlayfield()->DestryAllSprites();
        DropRounds();
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
        // Released last, after the editor and its palette are closed.
        m_pSettings.reset();
        m_pPlaces.reset();
    }

    // Three rounds of their own, the middle one in the underwater theme, as the active set.
    void MakeRounds(int firstRoundsRings = 5) {
        const uint32_t common = BackgroundNamed("Common");
        const uint32_t water = BackgroundNamed("Deep Water");
        m_pRounds[0] = NewRound("Shallows", common, firstRoundsRings);
        m_pRounds[1] = NewRound("Kelp Bed", water, 5);
        m_pRounds[2] = NewRound("Trench", common, 5);
        // The set is given the rounds by pointer. DropRounds deletes the set before the rounds
        // themselves.
        m_pSet = new CRoundSetSeparateFiles;
        for (CBrickLayout* round : m_pRounds)
            m_pSet->AddRound(round);
        CRoundSet::SetActive(m_pSet);
    }
    // Close and DestryAllSprites run first, so no editor or sprite is left on a round being
    // deleted. The earlier set is made active again before this one is deleted, so the active set
    // never points at a deleted object. Pointers are nulled, so a second call (TearDown after a
    // case's own DropRounds) deletes nothing twice.
    void DropRounds() {
        Close();
        s_pGame->GetPlayfield()->DestryAllSprites();
        CRoundSet::SetActive(m_pPreviousSet);
        delete m_pSet;
        m_pSet = nullptr;
        for (CBrickLayout*& round : m_pRounds) {
            delete round;
            round = nullptr;
        }
    }

    // A round of its own with a few bytes of thumbnail, its rings and a brick.
    CBrickLayout* NewRound(const char* name, uint32_t background, int rings) {
        CBrickLayout* round = new CBrickLayout;
        // The round is read from its text form, which gives its display name and a small thumbnail
        // entry with CRLF line ends. Its background and bricks are set only afterward.
        const std::string text = std::string("CBrickLayout\r\n{\r\n\tDisplay Name=") + name +
                                 "\r\n\tCompressed Thumbnail=4 bytes of binary in ASCII esc\r\n\t{\r\n\t\tJPEG\r\n\t}\r\n}\r\n";
        EXPECT_TRUE(ReadAsciiText(round, text));
        round->SetBackgroundType(background);
        // Rings are Coin bricks 60 apart along y 120. With 5 rings they stand at x 100, 160, 220,
        // 280 and 340. The Normal brick stands at (200, 220).
        for (int i = 0; i < rings; ++i)
            AddBrick(round, "Coin", 100.0f + 60.0f * float(i), 120.0f);
        AddBrick(round, "Common/Normal", 200.0f, 220.0f);
        return round;
    }
    static CBrickBase* AddBrick(CBrickLayout* round, const char* style, float x, float y) {
        // The brick is made through its sheet's class, with this file and line passed to New, then
        // tied to the sheet, placed, and handed to the round.
        const uint32_t index = Style(style);
        CBrickStyleSheet* sheet = CBrickStyleSheetArray::Instance().GetObject(index);
        CBrickBase* brick = static_cast<CBrickBase*>(sheet->GetBrickClass()->New(__FILE__, __LINE__));
        EXPECT_TRUE(brick->UseThisStyleSheet(index));
        brick->SetBrickPosition(CFPoint(x, y));
        round->AddBrick(brick);
        return brick;
    }

    // The editor on a round of the set, and its palette.
    CJBrickToolPalette* Open(uint32_t round) {
        // Any open editor is closed first. The round number given to the playfield counts from 0
        // (round 1 is shown as "2"). The static window pointer that Activate sets is the one every
        // case goes through; a null palette is returned when activation fails, and each case
        // asserts against it.
        Close();
        s_pGame->GetPlayfield()->EditorSetMasterRoundNumber(round, false);
        CBrickLayoutEditorWindow::Activate();
        CBrickLayoutEditorWindow* editor = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow;
        EXPECT_NE(editor, nullptr);
        return editor ? editor->GetPalette() : nullptr;
    }
    static void Close() {
        // The scope is held across Deactivate, as it is around every call in this suite that can
        // close or rebuild windows.
        CJWindow::CDeferredFreeScope update;
        CBrickLayoutEditorWindow::Deactivate();
    }

    // The sheets of the round's palette ordered from the rule itself.
    static std::vector<uint32_t> ExpectedOrder(uint32_t background) {
        const uint32_t common = BackgroundNamed("Common");
        CBrickStyleSheetArray& sheets = CBrickStyleSheetArray::Instance();
        std::vector<uint32_t> order;
        for (uint32_t i = 1; i < sheets.GetNumItems(); ++i) {     // never item 0, "no style"
            const CBrickStyleSheet* sheet = sheets.GetObject(i);
            if (sheet && sheet->GetBrickClass() &&
                (sheet->GetBackgroundSet() == common || sheet->GetBackgroundSet() == background))
                order.push_back(i);
        }
        std::sort(order.begin(), order.end(), [common](uint32_t a, uint32_t b) {
            const uint32_t setA = CBrickStyleSheetArray::Instance().GetObject(a)->GetBackgroundSet();
            const uint32_t setB = CBrickStyleSheetArray::Instance().GetObject(b)->GetBackgroundSet();
            // Only Common and the given background were kept, so when the sets differ exactly one
            // of them is Common, and setA == common says whether a goes first. When the background
            // is Common itself, the sets never differ.
            if (setA != setB)
                return setA == common;
            const int byName = strcmp(ClassOf(a), ClassOf(b));
            return byName != 0 ? byName < 0 : a < b;
        });
        return order;
    }
    // The pointer clear of the palette, in SDL and as the game sees it: the game
    // draws its own pointer where the last motion it took left it, which an
    // earlier case's clicks may have left over the palette (a warp to where
    // SDL already has the pointer makes no motion).
    static void PointerClearOfThePalette() {
        // The point is near the left edge, far from the palette at the top right. The warp moves
        // SDL's pointer, the pushed motion moves the game's own pointer, and ProcessSystemEvents
        // makes the game take that motion.
        SDL_WarpMouse(2, 598);
        PushMotion(2, 598);
        ProcessSystemEvents();
    }
    static std::vector<uint32_t> ShownOrder(const CJBrickToolPalette* palette) {
        // The sheet of each button in button order, compared whole against ExpectedOrder.
        std::vector<uint32_t> shown;
        for (uint32_t i = 0; i < palette->GetNumStyleButtons(); ++i)
            shown.push_back(palette->GetStyleSheetOfButton(i));
        return shown;
    }

    CStats                  m_Stats;
    // The stats in place before SetUp, restored in TearDown.
    CStats*                 m_pPreviousStats = nullptr;
    CRoundSetSeparateFiles* m_pSet = nullptr;
    CRoundSet*              m_pPreviousSet = nullptr;
    // Owned by the fixture: MakeRounds fills these, and DropRounds deletes them and sets them to
    // null.
    CBrickLayout*           m_pRounds[3] = {};
    std::unique_ptr<CProcessWindowPlaces> m_pPlaces;
    std::unique_ptr<CProcessSettingsFile> m_pSettings;
    // Shared by every case of the suite; it exists from before the game is made until after it is
    // gone.
    static inline CFrameClock* s_pClock = nullptr;
};

TEST_F(BrickToolPaletteTest, ControlsStandInTheirOrderAtTheTopRight) {
    CJBrickToolPalette* palette = Open(1);
    ASSERT_NE(palette, nullptr);
    // The right edge meets the root window's width and the top is 0, which puts the palette in the
    // top right corner.
    EXPECT_EQ(palette->GetPos().right, s_pGame->GetRootJWindow()->GetWidth());
    EXPECT_EQ(palette->GetPos().top, 0);
    EXPECT_EQ(palette->GetSnapDistance(), 6);

    const CRect& bar = palette->GetMenuBar()->GetPos();
    const CRect& prev = palette->GetPrevRoundButton()->GetPos();
    const CRect& number = palette->GetRoundButton()->GetPos();
    const CRect& next = palette->GetNextRoundButton()->GetPos();
    // The round navigator is one row below the menu bar: previous, number and next, from left to
    // right.
    EXPECT_GT(prev.top, bar.bottom);
    EXPECT_EQ(number.top, prev.top);
    EXPECT_GT(number.left, prev.left);
    EXPECT_GT(next.left, number.left);
    EXPECT_EQ(palette->GetPrevRoundButton()->GetTitleJ().GetCharacter(0), 0x25C4u);
    EXPECT_EQ(palette->GetNextRoundButton()->GetTitleJ().GetCharacter(0), 0x25BAu);
    EXPECT_EQ(Shown(palette->GetRoundButton()), "2") << "round numbers are shown from 1";
    EXPECT_EQ(palette->GetPrevRoundButton()->GetHotKey(), kKeyLeft);
    EXPECT_EQ(palette->GetNextRoundButton()->GetHotKey(), kKeyRight);
    // Round 1 has a round before it, so previous is enabled. Round 0, opened below, has none.
    EXPECT_TRUE(palette->GetPrevRoundButton()->IsEnabled());

    // The chooser's item data is the background's list index, and the chooser shows the round's
    // Deep Water background.
    EXPECT_EQ(palette->GetBackgroundChooser()->GetCurSelItem(), uintptr_t(BackgroundNamed("Deep Water")));
    EXPECT_STREQ(palette->GetBackgroundChooser()->GetCurSelString().GetCharPtr(), "Deep Water");
    EXPECT_EQ(Shown(palette->GetSelectedCountText()), "0");
    // SetSelectedCount writes the count into the text as a plain number.
    palette->SetSelectedCount(3);
    EXPECT_EQ(Shown(palette->GetSelectedCountText()), "3");
    EXPECT_EQ(palette->GetEdPolyBox()->GetHotKey(), 'P');
    // From here down, the controls stack in this order: polygon box, snap box, rings line, errors
    // line, then the first style button.
    EXPECT_GT(palette->GetSnapBox()->GetPos().top, palette->GetEdPolyBox()->GetPos().top);
    EXPECT_GT(palette->GetRingsText()->GetPos().top, palette->GetSnapBox()->GetPos().top);
    // The boxes stand in line with the labels' text, clear of the palette's edge.
    const CJStatic* label = palette->GetRingsText();
    for (const CJCheckBox* box : {palette->GetEdPolyBox(), palette->GetSnapBox()})
        EXPECT_EQ(box->GetPos().left, label->GetPos().left + label->GetSpaceAroundText() + 1) << Shown(box);
    EXPECT_GT(palette->GetErrorsText()->GetPos().top, palette->GetRingsText()->GetPos().top);
    ASSERT_GT(palette->GetNumStyleButtons(), 0u);
    EXPECT_GT(palette->GetStyleButton(0)->GetPos().top, palette->GetErrorsText()->GetPos().top);

    palette->GetLevelEditor()->EnterSelectMode(palette);    // a picker waits: no menus meanwhile
    EXPECT_FALSE(palette->GetMenuBar()->IsVisible());
    // Leaving select mode shows the menus again.
    palette->GetLevelEditor()->ExitSelectMode();
    EXPECT_TRUE(palette->GetMenuBar()->IsVisible());

    // Open closes the round-1 editor first, so the earlier palette pointer is not used again after
    // this.
    CJBrickToolPalette* first = Open(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Shown(first->GetRoundButton()), "1");
    EXPECT_FALSE(first->GetPrevRoundButton()->IsEnabled()) << "no round before the first";
}

TEST_F(BrickToolPaletteTest, StyleButtonsAreCommonFirstThenByClassNameThenIndex) {
    const uint32_t water = BackgroundNamed("Deep Water");
    CJBrickToolPalette* palette = Open(1);
    ASSERT_NE(palette, nullptr);
    const std::vector<uint32_t> shown = ShownOrder(palette);
    // The palette's order must equal the order worked out from the rule.
    EXPECT_EQ(shown, ExpectedOrder(water));
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.back(), Style("Yellow/Normal")) << "the round's own theme after every Common sheet";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0u), 0) << "no button paints bricks of no style";
    // Building the palette checks the first button and makes its sheet the current one.
    EXPECT_EQ(palette->GetCheckedButton(), 0);
    EXPECT_EQ(palette->GetCurrentStyleSheet(), int32_t(shown[0]));

    // The comparison itself: the theme of "Common" first, upper case before
    // lower case in class names, then the list index.
    struct CPair { const char* m_A; const char* m_B; int m_Sign; };
    const CPair pairs[] = {
        {"Common/Normal", "Yellow/Normal", -1},                     // Common before the theme
        {"Yellow/Normal", "Common/Normal", 1},
        {"Common/Armoured", "Common/Normal", -1},                   // CBrickArmoured < CBrickNormal
        {"Common/Magnet North", "Common/Magnet South", -1},         // one class: by index
        {"Common/Magnet South", "Common/Magnet North", 1},
        {"Common/Normal", "Common/Normal", 0},
    };
    for (const CPair& pair : pairs) {
        unsigned a = Style(pair.m_A), b = Style(pair.m_B);
        // The comparator takes pointers to the two indices. Only the sign of its result is
        // checked, folded to -1, 0 or 1 by (result > 0) - (result < 0); a result of 42, for
        // example, becomes 1.
        const int result = CompareBrickStyleSheetForPaletteSorting(&a, &b);
        EXPECT_EQ((result > 0) - (result < 0), pair.m_Sign) << pair.m_A << " vs " << pair.m_B;
    }
    // These check what the pairs rest on: Armoured and Normal differ in class, while the two
    // magnets share one class.
    EXPECT_STRNE(ClassOf(Style("Common/Armoured")), ClassOf(Style("Common/Normal")));
    EXPECT_STREQ(ClassOf(Style("Common/Magnet North")), ClassOf(Style("Common/Magnet South")));
}

TEST_F(BrickToolPaletteTest, ButtonsFormRowsOfFour) {
    CJBrickToolPalette* palette = Open(0);
    ASSERT_NE(palette, nullptr);
    // Nine buttons at least, so three rows are checked.
    ASSERT_GE(palette->GetNumStyleButtons(), 9u);
    const CRect first = palette->GetStyleButton(0)->GetPos();
    for (uint32_t i = 0; i < palette->GetNumStyleButtons(); ++i) {
        SCOPED_TRACE(i);
        const CRect& at = palette->GetStyleButton(i)->GetPos();
        // Button i is in row i / 4 and column i % 4. Button 9, for example, is second in the third
        // row: right of button 8, level with it, and below button 5's row.
        EXPECT_EQ(at.Width(), 41);
        EXPECT_EQ(at.Height(), 25);
        if (i % 4 == 0) {
            EXPECT_EQ(at.left, first.left) << "every fifth button starts a row under the first";
            if (i) {
                EXPECT_GE(at.top, palette->GetStyleButton(i - 4)->GetPos().bottom);
            }
        } else {
            const CRect& before = palette->GetStyleButton(i - 1)->GetPos();
            EXPECT_GE(at.left, before.right);
            EXPECT_EQ(at.bottom, before.bottom);
        }
    }
}

TEST_F(BrickToolPaletteTest, ChangingTheBackgroundRebuildsTheButtonsAndChecksTheFirst) {
    const uint32_t water = BackgroundNamed("Deep Water");
    CJBrickToolPalette* palette = Open(0);
    ASSERT_NE(palette, nullptr);
    ASSERT_GE(palette->GetNumStyleButtons(), 4u);
    const uint32_t before = palette->GetNumStyleButtons();
    // Pressed checks button 3 and makes its sheet the current one.
    palette->GetStyleButton(3)->Pressed();
    EXPECT_EQ(palette->GetCheckedButton(), 3);
    EXPECT_EQ(palette->GetCurrentStyleSheet(), int32_t(palette->GetStyleSheetOfButton(3)));

    {
        CJWindow::CDeferredFreeScope update;
        // With kNotifyParentOfChange the chooser tells the palette. The palette then sets the
        // round's background and rebuilds its buttons, as the next lines check.
        palette->GetBackgroundChooser()->SetCurSel(water, kNotifyParentOfChange);
    }
    EXPECT_EQ(m_pRounds[0]->GetBackgroundType(), water);
    // With the shipped data, Deep Water's palette has one sheet more than the palette of a Common
    // round.
    EXPECT_EQ(palette->GetNumStyleButtons(), before + 1);
    EXPECT_EQ(ShownOrder(palette), ExpectedOrder(water));
    // A rebuilt palette checks button 0 again, not the earlier index 3, and its sheet becomes the
    // current one.
    EXPECT_EQ(palette->GetCheckedButton(), 0);
    EXPECT_EQ(palette->GetStyleButton(0)->GetValue(), 1u);
    EXPECT_EQ(palette->GetCurrentStyleSheet(), int32_t(palette->GetStyleSheetOfButton(0)));
}

// Over the screen's right column the rows of style buttons never reach down
// over the message board's lines: once a background with more styles is
// chosen (or the first again) the rows grow longer instead, the palette
// keeping its right edge and its buttons' order.
TEST_F(BrickToolPaletteTest, RowsGrowLongerRatherThanReachOverTheMessageBoard) {
    CJBrickToolPalette* palette = Open(0);
    ASSERT_NE(palette, nullptr);
    const uint32_t count = palette->GetNumStyleButtons();
    // More than eight buttons, so the last row is at least the third.
    ASSERT_GT(count, 8u);
    const int right = palette->GetScreenRect().right;
    // The last button's screen bottom and top before any change. The board is filled up to these
    // marks, and rebuilt rows are measured against them.
    const int lastBottom = palette->GetStyleButton(count - 1)->GetScreenRect().bottom;
    const int rowTop = palette->GetStyleButton(count - 1)->GetScreenRect().top;
    // The game's board, holding lines enough to reach up to where the last row stands.
    CDavUVidoza* board = CDavUVidoza::Instance();
    ASSERT_NE(board, nullptr);
    board->Clear();
    const CJString line("Round 1");
    // Lines are added, at most 12, until the board's text top rises above the last row's top. The
    // checks below then require it to lie within 60 pixels above that row, so the board really
    // reaches where the last row stood.
    for (int i = 0; i < 12 && board->GetTextTop() >= rowTop; ++i)
        board->AddLine(&line, CDavUVidoza::kMedium);
    ASSERT_LT(board->GetTextTop(), rowTop);
    ASSERT_GT(board->GetTextTop(), rowTop - 60);
    const uint32_t first = uint32_t(m_pRounds[0]->GetBackgroundType());
    // Deep Water first, then the first round's own background again. Each time the chooser's
    // notice rebuilds the rows, and they must end above the board's text and higher than before,
    // keep the right edge, stay on screen and keep reading order.
    for (uint32_t background : {BackgroundNamed("Deep Water"), first}) {
        {
            CJWindow::CDeferredFreeScope update;
            palette->GetBackgroundChooser()->SetCurSel(background, kNotifyParentOfChange);
        }
        const uint32_t now = palette->GetNumStyleButtons();
        ASSERT_GE(now, count) << background;
        EXPECT_LE(palette->GetStyleButton(now - 1)->GetScreenRect().bottom, board->GetTextTop()) << background;
        EXPECT_LT(palette->GetStyleButton(now - 1)->GetScreenRect().bottom, lastBottom) << background;
        EXPECT_EQ(palette->GetScreenRect().right, right) << background;
        EXPECT_GE(palette->GetScreenRect().left, 0) << background;
        for (uint32_t i = 1; i < now; ++i) {
            const CRect& a = palette->GetStyleButton(i - 1)->GetPos();
            const CRect& b = palette->GetStyleButton(i)->GetPos();
            // Reading order means each button is lower than the one before it, or on the same row
            // and further right.
            EXPECT_TRUE(b.top > a.top || (b.top == a.top && b.left > a.left)) << background << " button " << i;
        }
    }
    // The board belongs to the game, so it is emptied for later cases.
    board->Clear();
    Close();
}

TEST_F(BrickToolPaletteTest, SnapToolWritesItsSettingAtOnce) {
    // Written before the editor opens, because the palette reads the setting when it is built.
    WriteINIInt(ConfigFile.GetFileName(), "Editor", "Snap", 1);
    CJBrickToolPalette* palette = Open(0);
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->GetSnap());
    EXPECT_EQ(palette->GetSnapBox()->GetValue(), 1u);
    palette->GetSnapBox()->Pressed();
    EXPECT_FALSE(palette->GetSnap());
    // The default given to ReadINIInt is the opposite of the value expected, so a missing key
    // fails the check.
    EXPECT_EQ(ReadINIInt(ConfigFile.GetFileName(), "Editor", "Snap", 1), 0) << "written before the editor closes";
    palette->GetSnapBox()->Pressed();
    EXPECT_EQ(ReadINIInt(ConfigFile.GetFileName(), "Editor", "Snap", 0), 1);
    // A third press leaves snap off, for the editor opened next to read.
    palette->GetSnapBox()->Pressed();

    palette = Open(0);
    ASSERT_NE(palette, nullptr);
    EXPECT_FALSE(palette->GetSnap()) << "the next editor reads it";
}

TEST_F(BrickToolPaletteTest, NextRoundWaitsUntilThePlayerHasCompletedTheRound) {
    CJBrickToolPalette* palette = Open(1);
    ASSERT_NE(palette, nullptr);
    // The player has not completed round 1, so next is disabled.
    EXPECT_FALSE(palette->GetNextRoundButton()->IsEnabled());
    {
        CJWindow::CDeferredFreeScope update;
        // The activation is sent to the palette directly, so this checks that the palette itself
        // refuses the move, not only the button's enabled state.
        palette->ParentNotify(palette->GetNextRoundButton(), kNotifyActivated);
    }
    EXPECT_EQ(s_pGame->GetPlayfield()->GetRoundNumber(), 1u) << "the editor stays on the round";

    // Completion is recorded by the round's index counting from 0. Completing round 1 opens the
    // way on to round 2.
    m_Stats.GetCurrentPlayerStats()->SetRoundWasCompleted(1);
    // Reopened so the buttons are built from the changed stats.
    palette = Open(1);
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->GetNextRoundButton()->IsEnabled());
    {
        CJWindow::CDeferredFreeScope update;
        palette->ParentNotify(palette->GetNextRoundButton(), kNotifyActivated);
    }
    EXPECT_EQ(s_pGame->GetPlayfield()->GetRoundNumber(), 2u);
    ASSERT_NE(CBrickLayoutEditorWindow::pBrickLayoutEditorWindow, nullptr);

    m_Stats.GetCurrentPlayerStats()->SetRoundWasCompleted(2);
    // Fetched anew from the editor window instead of using the pointer held before the move to
    // round 2.
    palette = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow->GetPalette();
    // Round 2 is the last of the three, so completing it still leaves next disabled.
    EXPECT_FALSE(palette->GetNextRoundButton()->IsEnabled()) << "no round after the last";
}

// The rounds' files, in a folder of the test's own, while a case names them.
class CRoundFiles {
public:
    // The path function is registered once per process, guarded by the static flag. From then on
    // it answers for whatever rounds the live instance has put in s_Files. mkdtemp replaces the
    // XXXXXX in place and creates the folder, and round i gets the file "Round i.Brixelon" inside
    // it.
    explicit CRoundFiles(CBrickLayout* const* rounds) {
        static bool registered = false;
        if (!registered) {
            RegisterObjectPathNameFunc(&PathOf);
            registered = true;
        }
        char folder[] = "/tmp/palette-rounds-XXXXXX";
        EXPECT_NE(mkdtemp(folder), nullptr);
        m_Folder = folder;
        for (int i = 0; i < 3; ++i)
            s_Files[i] = {rounds[i], m_Folder + "/Round " + std::to_string(i) + ".Brixelon"};
    }
    // The files and the folder are removed, and s_Files is cleared so that PathOf answers false
    // for every round in later cases.
    ~CRoundFiles() {
        for (auto& file : s_Files) {
            std::remove(file.second.c_str());
            file = {};
        }
        rmdir(m_Folder.c_str());
    }
    static const std::string& Path(int i) { return s_Files[i].second; }

private:
    // Writes the file path of one of the three rounds and returns true. For any other object, null
    // included, it returns false and leaves the path alone.
    static bool PathOf(const CObject* object, CJString* path) {
        for (const auto& file : s_Files)
            if (object && object == file.first) {
                *path = file.second.c_str();
                return true;
            }
        return false;
    }
    // Static because the registered function is a plain function with no instance. A second live
    // CRoundFiles would overwrite the first one's entries.
    static inline std::pair<const CObject*, std::string> s_Files[3];
    std::string m_Folder;
};

// The next and the previous round chosen on the palette after an edit: the
// edited round is in its file, the edit with it.
TEST_F(BrickToolPaletteTest, SwitchingRoundsAfterAnEditSavesTheEditedRound) {
    CRoundFiles files(m_pRounds);
    // Completing round 1 enables next while round 1 is open. Previous is enabled anyway.
    m_Stats.GetCurrentPlayerStats()->SetRoundWasCompleted(1);
    // Next moves the brick 7 right and lands on round 2; previous moves it 5 left and lands on
    // round 0.
    const struct { const char* name; bool next; uint32_t after; float dx; } cases[] = {
        {"next", true, 2, 7.0f},
        {"previous", false, 0, -5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CJBrickToolPalette* palette = Open(1);
        ASSERT_NE(palette, nullptr);
        CBrickLayoutEditorWindow* editor = palette->GetLevelEditor();
        CBrickLayout* round = CBrickLayoutEditorWindow::GetEditedRound();
        ASSERT_NE(round, nullptr);
        // NewRound adds the Normal brick after every ring, so it is the last brick.
        const uint32_t last = round->GetNumBricks() - 1;    // the round's one normal brick
        CBrickBase* brick = round->GetBrick(last);
        const float x = brick->GetBrickPosition().x;
        editor->SelectBrick(brick, kSelectBrickReplace);
        // The dx values are whole numbers, so int(c.dx) loses nothing.
        editor->MoveSelectedBricks(int(c.dx), 0);
        // Round 1's file is removed first, so finding it afterwards shows the switch wrote it.
        std::remove(CRoundFiles::Path(1).c_str());
        CJButton* button = c.next ? palette->GetNextRoundButton() : palette->GetPrevRoundButton();
        ASSERT_TRUE(button->IsEnabled());
        {
            CJWindow::CDeferredFreeScope update;
            palette->ParentNotify(button, kNotifyActivated);
        }
        EXPECT_EQ(s_pGame->GetPlayfield()->GetRoundNumber(), c.after);
        CBrickLayout saved;
        ASSERT_TRUE(saved.ReadAscii(CRoundFiles::Path(1).c_str(), 0)) << "the edited round was saved";
        ASSERT_EQ(saved.GetNumBricks(), last + 1);
        // For example, the brick at x 200 moved 7 right must be saved at x 207.
        EXPECT_EQ(saved.GetBrick(last)->GetBrickPosition().x, x + c.dx);
        // The name shows the file holds round 1, the edited round, and not the round switched to.
        EXPECT_STREQ(saved.GetDisplayName().c_str(), "Kelp Bed");
        Close();
    }
}

TEST_F(BrickToolPaletteTest, BrickMatchingChecksOnlyButtonsOfThePalette) {
    CJBrickToolPalette* palette = Open(0);
    ASSERT_NE(palette, nullptr);
    ASSERT_GE(palette->GetNumStyleButtons(), 3u);
    // Button 2 is checked first, so a match that is refused shows as no change.
    palette->GetStyleButton(2)->Pressed();
    CBrickLayout scratch;
    CBrickBase* themed = AddBrick(&scratch, "Yellow/Normal", 0.0f, 0.0f);
    // Yellow/Normal is a Deep Water sheet, and round 0's Common palette has no button for it.
    palette->SelectBrickMatching(themed);
    EXPECT_EQ(palette->GetCheckedButton(), 2) << "a style the palette does not show leaves the checked button";

    CBrickBase* normal = AddBrick(&scratch, "Common/Normal", 0.0f, 0.0f);
    palette->SelectBrickMatching(normal);
    ASSERT_GE(palette->GetCheckedButton(), 0);
    // The matching button becomes the only one checked; button 2 goes off.
    EXPECT_EQ(palette->GetStyleSheetOfButton(uint32_t(palette->GetCheckedButton())), Style("Common/Normal"));
    EXPECT_EQ(palette->GetStyleButton(uint32_t(palette->GetCheckedButton()))->GetValue(), 1u);
    EXPECT_EQ(palette->GetStyleButton(2)->GetValue(), 0u);
}

TEST_F(BrickToolPaletteTest, ReportLinesSayWhatTheRoundLacks) {
    // Rings taken away from round 0's five, Coin bricks added to the chosen round, a display name
    // to set (null keeps the round's own), and the two lines expected.
    struct CCase {
        const char* m_Name;
        uint32_t    m_Round;
        int         m_RingsRemoved;
        int         m_RingsAdded;
        const char* m_DisplayName;
        const char* m_Rings;
        const char* m_Errors;
    };
    const CCase cases[] = {
        {"a clean round", 0, 0, 0, nullptr, "Rings:5", "Errors:none"},
        {"too few rings", 0, 1, 0, nullptr, "Rings:4", "Errors:missing rings"},
        {"findings before missing rings", 0, 1, 0, "Unnamed Round", "Rings:4", "Errors:Unnamed Round, missing rings"},
        {"extra rings are fine before the last round", 1, 0, 1, nullptr, "Rings:6", "Errors:none"},
        {"extra rings on the last round", 2, 0, 1, nullptr, "Rings:6", "Errors:Last round has extra rings"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // The rounds are rebuilt for each case because counts and names differ. DropRounds also
        // closes the previous case's editor.
        DropRounds();
        // For example, removing one ring gives round 0 5 - 1 = 4 rings.
        MakeRounds(5 - c.m_RingsRemoved);
        CBrickLayout* round = m_pRounds[c.m_Round];
        for (int i = 0; i < c.m_RingsAdded; ++i)
            AddBrick(round, "Coin", 500.0f, 300.0f);
        if (c.m_DisplayName)
            round->SetDisplayName(c.m_DisplayName);
        CJBrickToolPalette* palette = Open(c.m_Round);
        ASSERT_NE(palette, nullptr);
        palette->UpdateValidationReport();
        EXPECT_EQ(Shown(palette->GetRingsText()), c.m_Rings);
        EXPECT_EQ(Shown(palette->GetErrorsText()), c.m_Errors);
        // The errors line spans the palette's inside, from margin to margin.
        EXPECT_EQ(palette->GetErrorsText()->GetWidth(), palette->GetWidth() - 2 * palette->GetMargin());
    }
}

TEST_F(BrickToolPaletteTest, TheReportFollowsTheRoundEverySecond) {
    CJBrickToolPalette* palette = Open(0);
    ASSERT_NE(palette, nullptr);
    palette->UpdateValidationReport();
    EXPECT_EQ(Shown(palette->GetRingsText()), "Rings:5");
    m_pRounds[0]->SetDisplayName("Unnamed Round");
    AddBrick(m_pRounds[0], "Coin", 500.0f, 300.0f);
    // Half a second alone leaves the report unchanged; another 0.6 makes 1.1 seconds, past one,
    // and the report follows the round.
    palette->Update(0.5f);
    EXPECT_EQ(Shown(palette->GetRingsText()), "Rings:5") << "not before the second is over";
    palette->Update(0.6f);
    EXPECT_EQ(Shown(palette->GetRingsText()), "Rings:6");
    // Round 0 is not the last round, so its sixth ring is not an error and only the name is
    // reported.
    EXPECT_EQ(Shown(palette->GetErrorsText()), "Errors:Unnamed Round");
}

// A report longer than the palette is wide wraps inside it, the style buttons
// making room below it; once short again, all stands where it was built.
TEST_F(BrickToolPaletteTest, AReportWiderThanThePaletteWrapsAndTheButtonsMakeRoomForIt) {
    // Round 2 is the last round, where an extra ring is reported.
    CJBrickToolPalette* palette = Open(2);
    ASSERT_NE(palette, nullptr);
    CJStatic* report = palette->GetErrorsText();
    const int inside = palette->GetWidth() - 2 * palette->GetMargin();
    palette->UpdateValidationReport();
    ASSERT_EQ(Shown(report), "Errors:none");
    const CRect oneLine = report->GetPos();
    const CRect button = palette->GetStyleButton(0)->GetPos();
    const int height = palette->GetHeight();

    // The last round named "Unnamed Round" with a ring too many: a line wider than the palette.
    m_pRounds[2]->SetDisplayName("Unnamed Round");
    AddBrick(m_pRounds[2], "Coin", 500.0f, 300.0f);
    palette->UpdateValidationReport();
    EXPECT_EQ(Shown(report), "Errors:Unnamed Round, Last round has extra rings");
    // Measured with the report's own font, to be sure this case really needs wrapping.
    ASSERT_GT(int(report->GetFont()->GetWidth(report->GetTitleJ())), inside) << "the line is wider than the palette";
    EXPECT_EQ(report->GetWidth(), inside);
    EXPECT_EQ(report->GetMaxWidth(), unsigned(inside)) << "the line wraps at the palette's inside";
    EXPECT_EQ(report->GetPos().top, oneLine.top);
    const int grown = report->GetPos().bottom - oneLine.bottom;
    EXPECT_GT(grown, 0) << "the report takes more than one line";
    for (uint32_t i = 0; i < palette->GetNumStyleButtons(); ++i)
        EXPECT_EQ(palette->GetStyleButton(i)->GetPos().top >= report->GetPos().bottom, true) << "button " << i;
    // Every button moves down by exactly the report's growth. If the report grows by 14 pixels,
    // for example, button 0 stands 14 pixels lower.
    EXPECT_EQ(palette->GetStyleButton(0)->GetPos().top, button.top + grown);
    EXPECT_EQ(palette->GetHeight(), height + grown) << "the palette grows by the lines added";

    // The round mended: the report is one line again and everything stands where it was built.
    m_pRounds[2]->SetDisplayName("Trench");
    // The extra ring is the last brick added. It is deleted, then its entry is taken out of the
    // array by hand.
    CArrayPOD<CBrickBase*>& bricks = m_pRounds[2]->GetBrickArray();
    delete bricks[bricks.GetCount() - 1];
    bricks.RemoveByIndex(bricks.GetCount() - 1);
    palette->UpdateValidationReport();
    EXPECT_EQ(Shown(report), "Errors:none");
    // Once the report is back to one line, the report, the buttons and the palette's height return
    // exactly to their first values.
    EXPECT_EQ(report->GetPos(), oneLine);
    EXPECT_EQ(palette->GetStyleButton(0)->GetPos(), button);
    EXPECT_EQ(palette->GetHeight(), height);
}

TEST_F(BrickToolPaletteTest, EdPolyFollowsThePolygonToolOfTheEditor) {
    // Added before the editor opens, so the editor shows it from the start.
    CBrickBase* path = AddBrick(m_pRounds[0], "Path Polygon", 300.0f, 300.0f);
    CJBrickToolPalette* palette = Open(0);
    ASSERT_NE(palette, nullptr);
    CBrickLayoutEditorWindow* editor = palette->GetLevelEditor();
    // The box's enabled state and value change only on Update, when the palette looks at the
    // editor.
    palette->Update(CShippedGame::kStep);
    EXPECT_FALSE(palette->GetEdPolyBox()->IsEnabled()) << "nothing selected";
    ASSERT_NE(editor->GetBrickPolygonEditor(), nullptr) << "the level editor window's own polygon tool";

    editor->SelectBrick(path, kSelectBrickReplace);
    palette->Update(CShippedGame::kStep);
    EXPECT_TRUE(palette->GetEdPolyBox()->IsEnabled()) << "a path brick keeps its own outline";
    palette->GetEdPolyBox()->Pressed();
    // Checking the box makes the editor window's polygon tool its custom tool.
    EXPECT_EQ(editor->GetCustomTool(), static_cast<CEditorTool*>(editor->GetBrickPolygonEditor()));

    palette->GetEdPolyBox()->Pressed();
    EXPECT_EQ(editor->GetCustomTool(), nullptr) << "unchecked: the standard tool";

    palette->GetEdPolyBox()->Pressed();
    ASSERT_NE(editor->GetCustomTool(), nullptr);
    editor->SelectBrick(nullptr, kSelectBrickReplace);  // the tool goes off by itself
    palette->Update(CShippedGame::kStep);
    EXPECT_EQ(palette->GetEdPolyBox()->GetValue(), 0u) << "the box follows the tool";
    EXPECT_FALSE(palette->GetEdPolyBox()->IsEnabled());
}

TEST_F(BrickToolPaletteTest, PaletteCommandsOpenTheirWindowsOverTheEditor) {
    CJBrickToolPalette* palette = Open(0);
    ASSERT_NE(palette, nullptr);
    CBrickLayoutEditorWindow* editor = palette->GetLevelEditor();

    // The properties open on the edited round, which is round 0's layout.
    palette->DoOpenLevelProperties();
    ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(), m_pRounds[0]);
    EXPECT_EQ(editor->GetFirstChild(), CObjectEditor::m_pGlobalObjectEditor) << "in front of the editor's children";

    // A sheet's properties take over the one global object editor in place of the round.
    OpenPropertiesForBrickStyleSheet(Style("Common/Normal"));
    ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(),
              CBrickStyleSheetArray::Instance().GetObject(Style("Common/Normal")));
    {
        CJWindow::CDeferredFreeScope update;
        // Closed so that the browsers below are counted against a known set of the editor's
        // children.
        editor->CloseObjectPropertyEditor();
    }

    typedef void (CJBrickToolPalette::*COpen)();
    const COpen browsers[] = {&CJBrickToolPalette::DoOpenAssetDependencyBrowser, &CJBrickToolPalette::DoOpenListBrowser,
                              &CJBrickToolPalette::DoOpenImageBrowser};
    for (COpen open : browsers) {
        // Each browser must add exactly one child to the editor and come in front of the palette.
        const uint32_t before = editor->GetNumChildren();
        (palette->*open)();
        EXPECT_EQ(editor->GetNumChildren(), before + 1) << "each browser is added to the editor";
        // In front of the palette and whole on the screen, its ornament too.
        const CJWindow* browser = editor->GetFirstChild();
        ASSERT_NE(browser, palette);
        const CRect& at = browser->GetPos();
        EXPECT_GE(at.left, 0);
        // The top may not rise above the ornament's overhang, so the ornament stays on the screen.
        EXPECT_GE(at.top, browser->GetTopOverhang());
        EXPECT_LE(at.right, editor->GetWidth());
        // Only a browser that fits must keep its bottom on screen; a taller one is placed with its
        // top showing.
        if (at.Height() + browser->GetTopOverhang() <= editor->GetHeight())
            EXPECT_LE(at.bottom, editor->GetHeight());
        else
            EXPECT_EQ(at.top, browser->GetTopOverhang()) << "taller than the screen: its top shows";
    }
}

// The pointer as the program's frames see it: events pumped, one step, one drawing.
class BrickToolPaletteEvents : public BrickToolPaletteTest {
protected:
    // Each frame advances the suite's clock, takes pending events, steps the game by one fixed
    // step and draws.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            CFrameClock::Advance();
            ProcessSystemEvents();
            s_pGame->Update(CShippedGame::kStep);
            s_pGame->Draw();
        }
    }
    // The press and the release are taken in separate frames, with a motion to the point first, so
    // the game sees the pointer there before the button goes down.
    void Click(uint8_t button, CPoint at) {
        CFrameClock::AdvanceMilliseconds(400);
        PushMotion(uint16_t(at.x), uint16_t(at.y));
        PushButton(SDL_MOUSEBUTTONDOWN, button, uint16_t(at.x), uint16_t(at.y));
        Frame();
        PushButton(SDL_MOUSEBUTTONUP, button, uint16_t(at.x), uint16_t(at.y));
        Frame();
    }
    // The bounding box is relative to the sprite's integer position. Position (100, 200) with box
    // (-20, -10, 20, 10), for example, gives (100, 200).
    static CPoint Middle(const CBrickBase* brick) {
        const CSprite* sprite = brick->GetOwnerSprite();
        CRect box;
        sprite->GetBoundingRect(&box);
        return CPoint(sprite->m_IntPosition.x + (box.left + box.right) / 2,
                      sprite->m_IntPosition.y + (box.top + box.bottom) / 2);
    }
    static CPoint Centre(const CJWindow* window) {
        const CRect& at = window->GetScreenRect();
        return CPoint((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    }
};

TEST_F(BrickToolPaletteEvents, TheMiddleButtonPicksOnlyStylesOfThePalette) {
    CBrickBase* themed = AddBrick(m_pRounds[0], "Yellow/Normal", 120.0f, 300.0f);
    CBrickBase* normal = AddBrick(m_pRounds[0], "Common/Normal", 260.0f, 300.0f);
    CJBrickToolPalette* palette = Open(0);
    ASSERT_NE(palette, nullptr);
    // Two frames first, so the bricks have sprites and the palette is drawn before any click.
    Frame(2);
    palette->GetStyleButton(2)->Pressed();
    ASSERT_NE(themed->GetOwnerSprite(), nullptr);

    Click(SDL_BUTTON_MIDDLE, Middle(themed));
    EXPECT_EQ(palette->GetCheckedButton(), 2) << "the Deep Water style is not in a Common round's palette";

    Click(SDL_BUTTON_MIDDLE, Middle(normal));
    ASSERT_GE(palette->GetCheckedButton(), 0);
    // A middle click on a brick whose style is in the palette makes that style current.
    EXPECT_EQ(palette->GetCurrentStyleSheet(), int32_t(Style("Common/Normal")));
}

TEST_F(BrickToolPaletteEvents, ClickingSnapToolWritesTheSettingAtOnce) {
    WriteINIInt(ConfigFile.GetFileName(), "Editor", "Snap", 1);
    CJBrickToolPalette* palette = Open(0);
    ASSERT_NE(palette, nullptr);
    Frame(2);
    Click(SDL_BUTTON_LEFT, Centre(palette->GetSnapBox()));
    EXPECT_FALSE(palette->GetSnap());
    EXPECT_EQ(ReadINIInt(ConfigFile.GetFileName(), "Editor", "Snap", 1), 0);
    // Each click also reaches the level editor, whose snap setting follows the box.
    EXPECT_FALSE(palette->GetLevelEditor()->GetShouldSnap());
    Click(SDL_BUTTON_LEFT, Centre(palette->GetSnapBox()));
    EXPECT_EQ(ReadINIInt(ConfigFile.GetFileName(), "Editor", "Snap", 0), 1);
    EXPECT_TRUE(palette->GetLevelEditor()->GetShouldSnap());
}

// One row of the menu table: its title as shown, whether its command has a
// can-run test, and the item's hot key (0: none); a separator is "-".
struct CMenuRow {
    const char* m_Title;
    bool        m_HasTest;
    int         m_HotKey;
};

std::vector<std::pair<std::string, std::vector<CMenuRow>>> ExpectedMenus(bool documentation) {
    // The Editor Documentation item is present only when documentation is true, and it sits
    // between the other two Help items.
    std::vector<CMenuRow> help = {{"Quick Start - Editor Basics", false, 0}};
    if (documentation)
        help.push_back({"Editor Documentation", false, 0});
    help.push_back({"Game Documentation", false, 0});
    return {
        {"File", {{"Select/Create Round Set", false, 0}, {"-", false, 0}, {"Test Play Round (F6)", false, 0},
                  {"Test Play Round with markers (F7)", false, 0}, {"-", false, 0}, {"Exit", false, 0}}},
        {"Edit", {{"Edit Brick Properties (Ctrl+Enter)", true, kKeyReturn}, {"-", false, 0},
                  {"Cut (Ctrl+X)", false, 0}, {"Copy (Ctrl+C)", false, 0}, {"Paste (Ctrl+V)", false, 0},
                  {"Delete (Del)", false, 0}, {"-", false, 0},
                  {"Paste Replacement Plug-In  (Ctrl++)", true, '+'},
                  {"Remove All Plug-Ins ", true, 0}, {"Disable Spawning by Brick Layer", true, 0},
                  {"Enable Spawning by Brick Layer", true, 0}, {"Autoselect Starfish Type", true, 0},
                  {"-", false, 0}, {"Edit Round Set (Ctrl+`)", false, '`'}, {"-", false, 0},
                  {"Edit Level Properties (Ctrl+M)", false, 'M'}, {"Display Power-Up Weight", false, 'W'},
                  {"-", false, 0}, {"Asset Dependency Browser", false, 'A'}, {"List Browser", false, 'L'},
                  {"Image Browser", false, 'B'}}},
        {"Select", {{"All With Same Name", true, 'N'}, {"All With Same Brick Style", true, 'S'},
                    {"All With Same Brick Type", true, 'T'}, {"All With Same Plug-Ins", true, 'I'}, {"-", false, 0},
                    {"All With References to This", true, 'R'}}},
        {"Align", {{"Align Left (Ctrl+4)", true, '4'}, {"Align Right (Ctrl+6)", true, '6'},
                   {"Align Center", true, 0}, {"-", false, 0}, {"Align Top (Ctrl+8)", true, '8'},
                   {"Align Bottom (Ctrl+2)", true, '2'}, {"Align Center (Ctrl+5)", true, '5'}, {"-", false, 0},
                   {"Space Evenly", true, 'E'}, {"-", false, 0}, {"Bring Forward (Ctrl+Page Up)", true, kKeyPageUp},
                   {"Bring To Front (Ctrl+Home)", true, kKeyHome}, {"Send To Back (Ctrl+End)", true, kKeyEnd},
                   {"Send Backward (Ctrl+Page Down)", true, kKeyPageDown}}},
        {"Help", help},
    };
}

void ExpectMenus(const CJBrickToolPalette* palette, bool documentation) {
    const auto expected = ExpectedMenus(documentation);
    const CJMenuBar* bar = palette->GetMenuBar();
    ASSERT_EQ(bar->GetNumItems(), expected.size());
    size_t m = 0;
    // Headings are walked as the menu bar's sibling windows in order, and each heading's rows the
    // same way. A separator is checked only for being one; any other row is checked for its title,
    // for having a command, for whether that command has a can-run test, and for the hot key where
    // the table gives one.
    for (const CJWindow* child = bar->GetFirstChild(); child; child = child->GetNextSibling(), ++m) {
        const CJMenuItem* heading = static_cast<const CJMenuItem*>(child);
        EXPECT_EQ(Shown(heading), expected[m].first);
        const CJMenu* menu = heading->GetSubMenu();
        ASSERT_NE(menu, nullptr) << expected[m].first;
        const std::vector<CMenuRow>& rows = expected[m].second;
        EXPECT_EQ(menu->GetNumItems(), rows.size()) << expected[m].first;
        size_t r = 0;
        // r < rows.size() keeps the table from being read past its end when a menu holds more
        // items; the count check above reports that case.
        for (const CJWindow* row = menu->GetFirstChild(); row && r < rows.size(); row = row->GetNextSibling(), ++r) {
            const CJMenuItem* item = static_cast<const CJMenuItem*>(row);
            SCOPED_TRACE(expected[m].first + " / " + rows[r].m_Title);
            if (std::string(rows[r].m_Title) == "-") {
                EXPECT_TRUE(item->IsSeparator());
                continue;
            }
            EXPECT_EQ(Shown(item), rows[r].m_Title);
            ASSERT_NE(item->GetCommand(), nullptr);
            EXPECT_EQ(item->GetCommand()->GetHasCanExecuteFunction(), rows[r].m_HasTest);
            if (rows[r].m_HotKey) {
                EXPECT_EQ(item->GetHotKey(), int8_t(rows[r].m_HotKey));
            }
        }
    }
}

TEST_F(BrickToolPaletteTest, MenusHoldTheirItemsInOrder) {
    // The configured address is saved, then emptied so the Help menu lacks the editor
    // documentation item. It is written back at the end.
    CJString address;
    CChannelConfig::Instance().GetString("Level Editor Documentation URL", &address);
    CChannelConfig::Instance().WriteString("Level Editor Documentation URL", "");
    CJBrickToolPalette* palette = Open(0);
    ASSERT_NE(palette, nullptr);
    ExpectMenus(palette, false);

    // Items that need a selection cannot run without one.
    const CJMenu* align = static_cast<const CJMenuItem*>(palette->GetMenuBar()->GetFirstChild()
                                                             ->GetNextSibling()->GetNextSibling()->GetNextSibling())
                              ->GetSubMenu();
    ASSERT_NE(align, nullptr);
    CCommand* alignLeft = static_cast<const CJMenuItem*>(align->GetFirstChild())->GetCommand();
    // Nothing is selected, so Align Left cannot run.
    EXPECT_FALSE(alignLeft->GetCanExecute());

    // With an address set, the reopened palette carries the extra Help item.
    CChannelConfig::Instance().WriteString("Level Editor Documentation URL", "https://example.org/editor");
    palette = Open(0);
    ASSERT_NE(palette, nullptr);
    ExpectMenus(palette, true);
    CChannelConfig::Instance().WriteString("Level Editor Documentation URL", address);
}

TEST_F(BrickToolPaletteTest, PaletteOverTheRoundLooksRight) {
    // Snap is on, so the picture shows the snap box checked.
    WriteINIInt(ConfigFile.GetFileName(), "Editor", "Snap", 1);
    PointerClearOfThePalette();
    NetRand.Seed(0x9a1e);                               // the theme's creatures at places of their own
    LocalRand.Seed(0x7e77);
    CJBrickToolPalette* palette = Open(0);
    ASSERT_NE(palette, nullptr);
    // The checked button, the selected count and the report are set before drawing, so the picture
    // shows each of them.
    palette->GetStyleButton(1)->Pressed();
    palette->SetSelectedCount(2);
    palette->UpdateValidationReport();
    s_pGame->Draw();
    CFrame picture;
    // Only the palette's screen rectangle is copied. An empty string back means it matches the
    // stored picture.
    OpaqueCopy(palette->GetScreenRect(), &picture);
    EXPECT_EQ(CompareWithGolden(&picture, "tests/editors/golden/brick_tool_palette.png"), "");
}

// The File menu open over the palette, its items over its own background.
TEST_F(BrickToolPaletteTest, TheFileMenuOpenOverThePalette) {
    PointerClearOfThePalette();
    NetRand.Seed(0x9a1e);
    LocalRand.Seed(0x7e77);
    CJBrickToolPalette* palette = Open(0);
    ASSERT_NE(palette, nullptr);
    CJMenuItem* file = static_cast<CJMenuItem*>(palette->GetMenuBar()->FindChildNamed("File"));
    ASSERT_NE(file, nullptr);
    file->Execute();
    // Executing the heading opens its menu as the first child of the active screen window.
    CJWindow* menu = CScreenWindow::Active()->GetFirstChild();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->FindChildNamed("Exit"), nullptr) << "the File menu in front of every window";
    s_pGame->Draw();
    const CRect& a = palette->GetScreenRect();
    const CRect& b = menu->GetScreenRect();
    // The smallest rectangle holding both the palette and the open menu.
    const CRect both(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom));
    CFrame picture;
    OpaqueCopy(both, &picture);
    EXPECT_EQ(CompareWithGolden(&picture, "tests/editors/golden/palette_file_menu.png"), "");
    // Closed so no menu stays open over later cases.
    static_cast<CJMenu*>(menu)->CloseAll();
}

// The image browser opened from the palette's Edit menu: in front of the
// palette and whole on the screen.
TEST_F(BrickToolPaletteTest, TheImageBrowserOpenedFromTheEditor) {
    PointerClearOfThePalette();
    NetRand.Seed(0x9a1e);
    LocalRand.Seed(0x7e77);
    CJBrickToolPalette* palette = Open(0);
    ASSERT_NE(palette, nullptr);
    palette->DoOpenImageBrowser();
    CBrickLayoutEditorWindow* editor = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow;
    ASSERT_NE(editor->GetFirstChild(), palette);
    s_pGame->Draw();
    // The browser with its ornament and the palette beside it; the playing
    // field's moving parts left out.
    const CRect& at = editor->GetFirstChild()->GetScreenRect();
    CFrame picture;
    // The top is raised by the overhang, so the browser's ornament above it is in the picture.
    OpaqueCopy(CRect(at.left, at.top - editor->GetFirstChild()->GetTopOverhang(), 800, at.bottom), &picture);
    EXPECT_EQ(CompareWithGolden(&picture, "tests/editors/golden/image_browser_from_editor.png"), "");
}

} // namespace
