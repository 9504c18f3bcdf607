// The main menu: its button column from "Main Menu Options" under the options'
// theme, the buttons' actions, and the hover game driven by pushed mouse
// events on the frame clock.

#include "shell/MainMenu.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bricks/BrickBallSteering.h"
#include "objects/GeneralObjectArray.h"
#include "playfield/BallAI.h"
#include "tests/common/BrickFixtures.h"
#include "shell/MainMenuOptions.h"
#include "shell/NewGameMenu.h"
#include "shell/RoundSet.h"
#include "shell/Stats.h"
#include "tests/common/ObjectText.h"
#include "tests/common/TestGame.h"
#include "tests/windows/ControlFixture.h"

namespace {

// A game that keeps the pattern names the menu asks for.
class CPatternGame : public CTestGame {
public:
    // Records every pattern name the menu asks for, in order, so the tests can check both the
    // count and the names.
    void ChangeMenuAnimation(const char* name) override { m_Asked.push_back(name); }
    std::vector<std::string> m_Asked;
};

// A playfield with the sample bricks' styles, set up and torn down by the test.
class CBrickWorldHolder : public BrickFixtures::BrickWorld {
public:
    // The holder is never run by gtest itself: TestBody is empty, and Start and Stop reach the
    // fixture's protected SetUp and TearDown.
    void TestBody() override {}
    void Start()                { SetUp(); }
    void Stop()                 { TearDown(); }
    CPlayfield& Playfield()     { return m_Playfield; }
    CBrickTeleporter* Exit(float x, float y) {
        return At<CBrickTeleporter>("Common/Teleporter Blue Exit", x, y);
    }
};

class MainMenuTest : public ControlFixture {
protected:
    // The fixture's own dialog is closed, because these tests open the menu as their window.
    // Statistics and the round set are swapped for the test's objects, and TearDown restores them
    // in reverse order.
    void SetUp() override {
        ControlFixture::SetUp();
        // A fatal failure in the base SetUp leaves no dialog to close.
        if (HasFatalFailure())
            return;
        m_pDialog->Close();
        m_pDialog = nullptr;
        UseBrixelonTheme();
        // The pages it opens read statistics and the round set of the test's own.
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_pPreviousSet = CRoundSet::Active();
        CRoundSet::SetActive(&m_Set);
    }
    void TearDown() override {
        // Children are closed and one frame is ticked so the closing is processed before the
        // globals it may still read are put back.
        Screen()->CloseAllChildren();
        Tick();
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
        CGeneralObjectArray::Instance().RemoveAll();
        ControlFixture::TearDown();
    }

    // Options read from text; the general object from now on.
    static void UseOptions(const char* body) {
        CMainMenuOptions* options = new CMainMenuOptions;
        ASSERT_TRUE(ReadAsciiText(options, (std::string("CMainMenuOptions\n{\n") + body + "}\n").c_str()));
        // The array is cleared first, so the "Main Menu Options" entry that Instance finds is the
        // new one.
        CGeneralObjectArray::Instance().RemoveAll();
        CGeneralObjectArray::Instance().AddObjectToList(options, "Main Menu Options");
        ASSERT_EQ(CMainMenuOptions::Instance(), options);
    }

    CBrixelonMainMenu* OpenMenu() {
        CBrixelonMainMenu* menu = CBrixelonMainMenu::Create();
        Screen()->OpenWindow(menu, kWinPosKeep);
        // One tick lets the screen process the opening before a test looks at the menu's layout.
        Tick();
        return menu;
    }

    // The centre uses integer division: a rect with left 10 and right 21 gives x 15.
    static CPoint Centre(const CJWindow* window) {
        const CRect& r = window->GetScreenRect();
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Each tick is one frame of the test's clock. The tests below treat 4 frames as too short for
    // a hover and 8 or more as long enough.
    void RestOn(const CJWindow* window, uint32_t frames) {
        const CPoint at = Centre(window);
        MoveTo(at.x, at.y);
        Tick(frames);
    }

    CStats              m_Stats;
    CStats*             m_pPreviousStats = nullptr;
    CRoundSetUserMade   m_Set;
    CRoundSet*          m_pPreviousSet = nullptr;

    // Without an other-games button, the edit button takes the third slot in the column.
    static std::vector<CJButton*> Column(const CBrixelonMainMenu* menu) {
        std::vector<CJButton*> column = {menu->GetPlayButton(), menu->GetHighScoresButton()};
        column.push_back(menu->GetOtherGamesButton() ? menu->GetOtherGamesButton() : menu->GetEditButton());
        column.push_back(menu->GetOptionsButton());
        column.push_back(menu->GetExitButton());
        return column;
    }
};

}  // namespace

// For each case, the first button's top is at y, and each button's left is x minus half its width
// in integer division, so a width of 101 at x 400 gives 350. Each gap equals the button's font
// unit, and widths differ only when stretching is off.
TEST_F(MainMenuTest, TheColumnStartsAtTheFirstPositionAndIsCentredOnItsXWithOrWithoutStretching) {
    struct Case { const char* stretch; int x, y; };
    const Case cases[] = {{"1", 400, 236}, {"0", 400, 236}, {"0", 251, 40}, {"1", 600, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("stretch ") + c.stretch + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        UseOptions((std::string("\tJWindow Skin Theme=Brixelon\n\tFirst Button Position=") + std::to_string(c.x) +
                    "," + std::to_string(c.y) + "\n\tStretch All Buttons To Widest Width=" + c.stretch + "\n")
                       .c_str());
        CBrixelonMainMenu* menu = OpenMenu();
        const std::vector<CJButton*> column = Column(menu);
        // No channel address is set, so the editor takes the third slot.
        ASSERT_NE(menu->GetEditButton(), nullptr) << "no channel address: the editor takes the place";
        EXPECT_EQ(menu->GetOtherGamesButton(), nullptr);
        EXPECT_EQ(column[0]->GetPos().top, c.y);
        bool widthsDiffer = false;
        for (size_t i = 0; i < column.size(); ++i) {
            const CRect& r = column[i]->GetPos();
            EXPECT_EQ(r.left, c.x - r.Width() / 2) << "button " << i;
            if (i) {
                const int gap = r.top - column[i - 1]->GetPos().bottom;
                EXPECT_EQ(gap, column[i]->GetFontUnit()) << "one unit below button " << i - 1;
                widthsDiffer |= r.Width() != column[0]->GetPos().Width();
            }
        }
        EXPECT_EQ(widthsDiffer, c.stretch[0] == '0');
        menu->Close();
        Tick();
    }
}

TEST_F(MainMenuTest, HotKeysMarkTheirLettersAndTheHotAreasComeFromTheOptions) {
    UseOptions("\tJWindow Skin Theme=Brixelon\n\tFirst Button Position=400,236\n"
               "\tPower-up Buttons=Array\n\t{\n\t\tItem Count=2\n"
               "\t\tPower-up Button=CMainMenuPowerupButton\n\t\t{\n\t\t\tPosition=700,10\n"
               "\t\t\tSize=40,30\n\t\t}\n"
               "\t\tPower-up Button=CMainMenuPowerupButton\n\t\t{\n\t\t\tPosition=5,6\n\t\t}\n\t}\n");
    CBrixelonMainMenu* menu = OpenMenu();
    EXPECT_EQ(menu->GetWidth(), 800);
    EXPECT_EQ(menu->GetHeight(), 600);
    struct Case { CJButton* button; const char* title; uint32_t key; };
    // The hot key index is the marked letter's position: 5 in "High Scores" is S, 6 in "Level
    // Editor" is E, and 1 in "Exit" is x.
    const Case cases[] = {{menu->GetPlayButton(), "Play Game", 0}, {menu->GetHighScoresButton(), "High Scores", 5},
                          {menu->GetEditButton(), "Level Editor", 6}, {menu->GetOptionsButton(), "Options", 0},
                          {menu->GetExitButton(), "Exit", 1}};
    for (const Case& c : cases) {
        EXPECT_STREQ(c.button->GetTitleJ().GetCharPtr(), c.title);
        EXPECT_EQ(c.button->GetHotKeyIndex(), c.key) << c.title;
    }
    EXPECT_EQ(menu->GetDefaultButton(), menu->GetPlayButton());
    EXPECT_EQ(menu->GetFirstChild() ? menu->GetPlayButton()->IsActive() : false, true);

    // The logo button has a fixed rect, 76 x 26 at (37,544), whatever the options say.
    EXPECT_EQ(menu->GetLogoButton()->GetPos(), CRect(37, 544, 37 + 76, 544 + 26));
    EXPECT_FALSE(menu->GetLogoButton()->IsTargetable()) << "the arrows skip invisible buttons";
    ASSERT_EQ(menu->GetNumPowerupButtons(), 2u);
    EXPECT_EQ(menu->GetPowerupButton(0)->GetPos(), CRect(700, 10, 740, 40));
    // The second power-up has no Size, so it takes 10 x 10 from (5,6), ending at (15,16).
    EXPECT_EQ(menu->GetPowerupButton(1)->GetPos(), CRect(5, 6, 15, 16)) << "the default size is 10 x 10";
    EXPECT_TRUE(menu->GetPowerupButton(0)->HasCommand());
    // GetLive reports the menu that is open, and becomes null after it closes (checked later).
    EXPECT_EQ(CBrixelonMainMenu::GetLive(), menu);
}

TEST_F(MainMenuTest, RestingATenthOfASecondOnAButtonAsksForItsPatternOncePerVisit) {
    UseOptions("\tJWindow Skin Theme=Brixelon\n\tFirst Button Position=400,236\n");
    CPatternGame game;
    // The pointer already on Play as the menu opens.
    CBrixelonMainMenu* menu = CBrixelonMainMenu::Create();
    // Eight pixels below Play's top at 236, so the pointer is inside the button.
    const CPoint play(400, 236 + 8);
    MoveTo(play.x, play.y);
    // This tick comes before the opening, so the pointer is already over Play when the menu first
    // sees it.
    Tick();
    Screen()->OpenWindow(menu, kWinPosKeep);
    // Forty frames of rest over Play still ask for nothing, because the button under the pointer
    // at the start is skipped until the pointer leaves it.
    Tick(40);
    EXPECT_TRUE(game.m_Asked.empty()) << "the button under the pointer at the start waits until it is left";

    // Quick passes over every button: under a tenth of a second on each.
    for (CJButton* button : Column(menu))
        RestOn(button, 4);
    EXPECT_TRUE(game.m_Asked.empty());

    RestOn(menu->GetHighScoresButton(), 8);
    ASSERT_EQ(game.m_Asked.size(), 1u);
    EXPECT_EQ(game.m_Asked[0], "Score");
    // A further 60 frames on the same button bring no second request.
    Tick(60);
    EXPECT_EQ(game.m_Asked.size(), 1u) << "staying changes nothing more";

    struct Case { const CJWindow* window; const char* name; };
    // Each button is visited after a different one, so every visit is a new one, and 10 frames is
    // over the threshold.
    const Case cases[] = {{menu->GetPlayButton(), "Start"}, {menu->GetEditButton(), "Other Games"},
                          {menu->GetOptionsButton(), "Options"}, {menu->GetExitButton(), "Exit"},
                          {menu->GetLogoButton(), "Marvokine"}};
    for (const Case& c : cases) {
        game.m_Asked.clear();
        RestOn(c.window, 10);
        ASSERT_EQ(game.m_Asked.size(), 1u) << c.name;
        EXPECT_EQ(game.m_Asked[0], c.name);
    }
    game.m_Asked.clear();
    MoveTo(200, 450);                                   // empty space has no pattern
    Tick(20);
    EXPECT_TRUE(game.m_Asked.empty());
}

// While another window is in front, the menu is inactive and a 20-frame rest over Options asks for
// no pattern.
TEST_F(MainMenuTest, NothingRunsWhileAnotherWindowIsInFront) {
    UseOptions("\tJWindow Skin Theme=Brixelon\n\tFirst Button Position=400,236\n");
    CPatternGame game;
    CBrixelonMainMenu* menu = OpenMenu();
    Tick(10);
    CJWindow* box = new CJFrameWindow(Screen(), CJString("In Front"));
    box->SetPosAndSize(600, 500, 100, 50);
    Screen()->OpenWindow(box, kWinPosKeep);
    Tick();
    ASSERT_FALSE(menu->IsActive());
    RestOn(menu->GetOptionsButton(), 20);
    EXPECT_TRUE(game.m_Asked.empty());
    box->Close();
    Tick();
}

// Play opens the "Select Player" page and takes the menu out of the window tree, and closing the
// page puts the menu back. Exit pushes an SDL quit event and closes the menu.
TEST_F(MainMenuTest, PlayHidesTheMenuBehindThePlayerSelectionAndExitClosesItAndQuits) {
    UseOptions("\tJWindow Skin Theme=Brixelon\n\tFirst Button Position=400,236\n");
    CBrixelonMainMenu* menu = OpenMenu();
    Tick(10);
    const CPoint play = Centre(menu->GetPlayButton());
    Click(kMouseButtonLeft, play.x, play.y);
    CJWindow* page = Screen()->GetFirstChild();
    ASSERT_NE(page, menu);
    CMenuWindow* players = static_cast<CMenuWindow*>(page);
    EXPECT_STREQ(players->GetTitleJ().GetCharPtr(), "Select Player");
    EXPECT_EQ(players->GetHiddenWindow(), menu) << "the menu waits out of the tree";
    EXPECT_EQ(menu->GetParent(), nullptr);
    players->Close();
    Tick();
    ASSERT_EQ(Screen()->GetFirstChild(), menu) << "closing the page shows the menu again";

    const CPoint exit = Centre(menu->GetExitButton());
    Click(kMouseButtonLeft, exit.x, exit.y);
    SDL_Event quit;
    // SDL_GETEVENT takes the quit event off the queue, so it does not reach later tests.
    EXPECT_EQ(SDL_PeepEvents(&quit, 1, SDL_GETEVENT, SDL_QUITMASK), 1) << "the program asked to quit";
    Tick();
    EXPECT_EQ(CBrixelonMainMenu::GetLive(), nullptr);
}

// The game closes the menu while a page it hid is open (the program ending,
// a demo starting): the page lets the menu go, and closing the page later
// shows nothing and touches no freed menu.
TEST_F(MainMenuTest, ClosingTheMenuWhileAPageHidesItLeavesThePageNothingToShow) {
    UseOptions("\tJWindow Skin Theme=Brixelon\n\tFirst Button Position=400,236\n");
    const struct {
        const char* page;
        // A member-function pointer lets both pages share the same steps.
        CJButton* (CBrixelonMainMenu::*button)() const;
    } cases[] = {
        {"Select Player", &CBrixelonMainMenu::GetPlayButton},
        {"Options", &CBrixelonMainMenu::GetOptionsButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        CBrixelonMainMenu* menu = OpenMenu();
        Tick(10);
        const CPoint at = Centre((menu->*c.button)());
        Click(kMouseButtonLeft, at.x, at.y);
        CMenuWindow* page = static_cast<CMenuWindow*>(Screen()->GetFirstChild());
        ASSERT_NE(page, nullptr);
        ASSERT_NE(static_cast<CJWindow*>(page), menu);
        EXPECT_STREQ(page->GetTitleJ().GetCharPtr(), c.page);
        ASSERT_EQ(page->GetHiddenWindow(), menu);

        // Closing the menu while a page hides it must clear the page's hold on the menu.
        CBrixelonMainMenu::CloseIfOpen();
        Tick();
        EXPECT_EQ(CBrixelonMainMenu::GetLive(), nullptr);
        EXPECT_EQ(page->GetHiddenWindow(), nullptr) << "the page still holds the closed menu";
        // Escape is sent both as its key and as character 27, which closes the page.
        Type(SDLK_ESCAPE, 27);
        Tick();
        EXPECT_EQ(Screen()->GetFirstChild(), nullptr) << "the page closed and showed nothing";
        // Clears whatever is left before the next case opens a fresh menu.
        Screen()->CloseAllChildren();
        Tick();
    }
}

// A left click on empty space launches a ball from the exit brick toward the click, at kBallSpeed.
// After eight balls, each new one kills the oldest, so the list grows but only eight stay alive.
TEST_F(MainMenuTest, ClicksOnEmptySpaceLaunchBallsFromAnExitKeepingAtMostEight) {
    UseOptions("\tJWindow Skin Theme=Brixelon\n\tFirst Button Position=400,236\n");
    CBrickWorldHolder world;
    world.Start();
    CBrixelonMainMenu* menu = OpenMenu();
    CSpriteList* balls = world.Playfield().GetBallList();

    // No exit has been placed yet, so this click has no place to launch from.
    Click(kMouseButtonLeft, 200, 450);
    EXPECT_EQ(balls->GetNum(), 0u) << "no exit in the pattern: nothing";

    CBrickTeleporter* exit = world.Exit(500, 100);
    const CFPoint from = exit->GetOwnerSprite()->m_Position;
    const CPoint logo = Centre(menu->GetLogoButton());
    // The logo is a button, so a click on it launches nothing, and neither does the right click on
    // empty space.
    Click(kMouseButtonLeft, logo.x, logo.y);
    Click(kMouseButtonRight, 200, 450);
    EXPECT_EQ(balls->GetNum(), 0u) << "a click on a button or a right click launches nothing";

    Click(kMouseButtonLeft, 200, 450);
    ASSERT_EQ(balls->GetNum(), 1u);
    CSprite* first = balls->GetFirst();
    EXPECT_EQ(first->m_Position, from);
    // The ball's last position is set to its start, so it is not drawn from somewhere else.
    EXPECT_EQ(first->GetLastPosition(), from) << "no streak from where the ball was made";
    // The expected velocity is the unit vector from the exit to the click, scaled by kBallSpeed.
    const float dx = 200.0f - from.x, dy = 450.0f - from.y, length = std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(first->m_Velocity.x, dx / length * CBrixelonMainMenu::kBallSpeed, 1e-4f);
    EXPECT_NEAR(first->m_Velocity.y, dy / length * CBrixelonMainMenu::kBallSpeed, 1e-4f);
    EXPECT_TRUE(exit->IsActivated());

    // Clicks 2 to 8 bring the count to exactly eight live balls.
    for (int click = 2; click <= 8; ++click)
        Click(kMouseButtonLeft, 100 + click * 20, 500);
    EXPECT_EQ(balls->GetNum(), 8u);
    EXPECT_FALSE(first->IsDead());
    Click(kMouseButtonLeft, 300, 520);
    // The killed ball stays in the list, so the list holds nine while only eight are alive.
    EXPECT_EQ(balls->GetNum(), 9u);
    EXPECT_TRUE(first->IsDead()) << "the ninth ball takes the oldest one's place";
    uint32_t live = 0;
    for (CSprite* s = balls->GetFirst(); s; s = s->m_pNext)
        live += !s->IsDead();
    EXPECT_EQ(live, 8u);

    // A click right on the exit sends the ball straight up instead of nowhere.
    menu->LaunchBall(CPoint(int(from.x), int(from.y)));
    // The test takes the tail of the list as the newest ball.
    CSprite* last = balls->GetFirst();
    while (last->m_pNext)
        last = last->m_pNext;
    ASSERT_TRUE(std::isfinite(last->m_Velocity.x) && std::isfinite(last->m_Velocity.y));
    EXPECT_FLOAT_EQ(last->m_Velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(last->m_Velocity.y, -CBrixelonMainMenu::kBallSpeed);
    world.Stop();
}

// The pointer rests at (700,560), outside the 200 x 200 region cut at (300,200). An empty string
// from CompareWithGolden means the region matched the stored image.
TEST_F(MainMenuTest, TheMenuDrawsOnlyItsButtonsUnderTheBrixelonTheme) {
    UseOptions("\tJWindow Skin Theme=Brixelon\n\tFirst Button Position=400,236\n"
               "\tStretch All Buttons To Widest Width=1\n");
    OpenMenu();
    MoveTo(700, 560);
    Tick(2);
    Draw();
    EXPECT_EQ(CompareWithGolden(Cut(300, 200, 200, 200), "tests/shell/golden/main_menu_brixelon.png"), "");
}
