// The round-set page and the statistics window in the game on its shipped
// data: the page the main menu's Play leads to once the player is chosen,
// listing the shipped sets, and the window a game ended through the pause
// page opens on its difficulty with the game's line selected under the
// verdict. Each is drawn by the game into its buffer and held against its
// golden picture; under Xvfb the same frames are shown in a real window.

#include <gtest/gtest.h>

#include <string>

#include "drawing/BlitTypes.h"
#include "drawing/DirtyRectFrame.h"
#include "drawing/ScreenFrame.h"
#include "framework/EventPump.h"
#include "images/Frame.h"
#include "playfield/PlayerAI.h"
#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "shell/MainMenu.h"
#include "shell/PauseMenu.h"
#include "shell/PlayerSelectWindow.h"
#include "shell/RoundSet.h"
#include "shell/RoundSetMenu.h"
#include "shell/Stats.h"
#include "shell/StatsDisplayWindow.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/common/PushedEvents.h"
#include "tests/common/XvfbWindow.h"
#include "tests/integration/ProgramGameSuite.h"
#include "tests/integration/ShippedGame.h"
#include "tests/integration/GameBufferPicture.h"
#include "windows/Button.h"
#include "windows/ListBox.h"
#include "windows/OverlayText.h"

using namespace Integration;

namespace {

const float kStep = 1.0f / 60.0f;
const char kRoundSetGolden[] = "tests/integration/golden/round-set-menu.png";
const char kStatisticsGolden[] = "tests/integration/golden/statistics-after-game.png";

// A press as the screen's update makes it: windows closed meanwhile are freed
// when it is over.
void Press(CJButton* button) {
    ASSERT_NE(button, nullptr);
    CJWindow::CDeferredFreeScope update;
    button->Pressed();
}

// The child (at any depth) titled so without its hot-key marks, or null.
CJButton* FindButton(const CJWindow* window, const std::string& title) {
    for (CJWindow* child = window->GetFirstChild(); child; child = child->GetNextSibling()) {
        std::string shown;
        for (const char* c = child->GetTitleJ().GetCharPtr(); c && *c; ++c)
            if (*c != '&')
                shown += *c;
        if (shown == title)
            return static_cast<CJButton*>(child);
        if (CJButton* deeper = FindButton(child, title))
            return deeper;
    }
    return nullptr;
}

class StatsAndRoundSetPicture : public CProgramGameSuite<CProgramGame> {
protected:
    void SetUp() override {
        CloseWindows();
        s_pGame->SetModeLimbo();
        s_pGame->GetPlayfield()->DestryAllSprites();
        // The game plays the set the current player's selection names, as
        // the program does, not a set an earlier suite put in place.
        CRoundSet::SetActive(nullptr);
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.GetCurrentPlayer();                     // the guest of a first run
        m_Stats.AddPlayer("Marina");
        m_ShowedFocus = CJWindow::ShowFocusRect;
        CJWindow::ShowFocusRect = false;
    }
    void TearDown() override {
        CloseWindows();
        s_pGame->SetModeLimbo();
        s_pGame->GetPlayfield()->DestryAllSprites();
        s_pGame->Update(kStep);
        CJWindow::ShowFocusRect = m_ShowedFocus;
        CStats::Replace(m_pPreviousStats);
    }

    // The pages first: each gives back the page it hid, the main menu last.
    static void CloseWindows() {
        CStatsDisplayWindow::CloseOpen();
        for (int i = 0; i < 8; ++i) {
            CJWindow* front = Front();
            if (!front || front == CBrixelonMainMenu::GetLive())
                break;
            CJWindow::CDeferredFreeScope update;
            front->Close();
        }
        CBrixelonMainMenu::CloseIfOpen();
        if (CJWindow* root = s_pGame->GetRootJWindow())
            root->CloseAllChildren();
    }
    static void Run(int steps) {
        for (int i = 0; i < steps; ++i)
            s_pGame->Update(kStep);
    }
    static CJWindow* Front() {
        CJWindow* root = s_pGame->GetRootJWindow();
        return root ? root->GetFirstChild() : nullptr;
    }

    // The main menu's Play, then the current player's button: the round-set
    // page, its fade over.
    static CSelectRoundSetMenu* OpenRoundSetPage() {
        s_pGame->ActivatMainMenu();
        CBrixelonMainMenu* menu = CBrixelonMainMenu::GetLive();
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return nullptr;
        Run(2);
        Press(menu->GetPlayButton());
        Run(2);
        CJWindow* front = Front();
        EXPECT_NE(front, nullptr);
        if (!front || std::string(front->GetTitleJ().GetCharPtr()) != "Select Player")
            return nullptr;
        CPlayerSelectWindow* players = static_cast<CPlayerSelectWindow*>(front);
        CJButton* marina = FindButton(players, "Marina");
        EXPECT_NE(marina, nullptr);
        if (!marina)
            return nullptr;
        Press(marina);
        Run(60);
        front = Front();
        if (!front || std::string(front->GetTitleJ().GetCharPtr()) != "Select Round Set")
            return nullptr;
        return static_cast<CSelectRoundSetMenu*>(front);
    }

    // A game on Hard from the first round, some points scored, ended through
    // the pause page's "Abort Game" and its box's "End Game"; the statistics
    // window it opens, its fade over.
    static CStatsDisplayWindow* PlayAndEndAGame() {
        s_pGame->StartNewGame(kDifficultyHard, 0);
        EXPECT_EQ(s_pGame->GetMode(), CBrixelon::kModeGame);
        Run(900);
        s_pGame->GetPlayfield()->AddToScore(12345);
        s_pGame->CharTyped(27);
        CJWindow* page = Front();
        EXPECT_NE(page, nullptr);
        if (!page || CBrixelonPauseMenu::GetNumOpen() == 0)
            return nullptr;
        Press(static_cast<CBrixelonPauseMenu*>(page)->GetAbortGameButton());
        CJButton* end = Front() ? FindButton(Front(), "End Game") : nullptr;
        EXPECT_NE(end, nullptr) << "the box asks first, with points to lose";
        if (!end)
            return nullptr;
        Press(end);
        for (int i = 0; i < 1200 && !CStatsDisplayWindow::GetOpen(); ++i)
            s_pGame->Update(kStep);
        Run(60);
        return CStatsDisplayWindow::GetOpen();
    }

    // One frame of the game with the pointer in a far corner, and neither the
    // playfield's sprites nor a round's name behind the window's glass, where
    // they would cross its text; the window's rectangle of the buffer.
    static void DrawWindow(const CJWindow* window, CFrame* out) {
        PushMotion(790, 590);
        ProcessSystemEvents();
        s_pGame->Update(kStep);
        s_pGame->GetPlayfield()->DestryAllSprites();
        SeedElectricityArcs(126);
        COverlayText::Instance()->Clear();
        s_pGame->GetpGameBufferFrame()->SetAllBuffersDirty();
        s_pGame->Draw();
        OpaqueCopy(window->GetVisibleScreenRect(), out);
    }

    // The buffer shown in the real window and read back from the X server: at
    // full brightness, the window's rectangle matches what the buffer holds.
    static void ExpectTheServerShows(const CJWindow* window, const CFrame& picture, const char* name) {
        CScreenFrame* screen = CScreenFrame::Instance();
        screen->SetGammaCorrection(1.0f);
        screen->DoGammaFadeUp(0.001f, CScreenFrame::kFadeByUpdate);
        screen->Update(1.0f);
        CFrame shown;
        ASSERT_TRUE(PresentAndGrab(s_pGame->GetpGameBufferFrame(), &shown));
        EXPECT_FALSE(WriteTestPicture(&shown, name).empty());
        const CRect& at = window->GetVisibleScreenRect();
        uint32_t differing = 0;
        for (int32_t y = 0; y < at.Height(); ++y) {
            const uint8_t* server = shown.GetBuffer() + (size_t(shown.GetYTable()[at.top + y]) + size_t(at.left)) * 4;
            const uint8_t* drawn = picture.GetBuffer() + size_t(picture.GetYTable()[y]) * 4;
            for (int32_t x = 0; x < at.Width(); ++x)
                differing += server[x * 4] != drawn[x * 4] || server[x * 4 + 1] != drawn[x * 4 + 1] ||
                             server[x * 4 + 2] != drawn[x * 4 + 2];
        }
        EXPECT_EQ(differing, 0u);
    }

    CStats      m_Stats;
    CStats*     m_pPreviousStats = nullptr;
    bool        m_ShowedFocus = true;
};

// By eye: the four shipped sets under the header Name/Rounds/Completed, the
// standard set first and selected, the buttons below.
TEST_F(StatsAndRoundSetPicture, TheRoundSetPageListsTheShippedSetsAsTheGoldenShows) {
    CSelectRoundSetMenu* page = OpenRoundSetPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetList()->GetNumLines(), 4u);
    CFrame picture;
    DrawWindow(page, &picture);
    WriteTestPicture(&picture, "integration-round-set-menu");
    EXPECT_EQ(CompareWithGolden(&picture, kRoundSetGolden), "");
}

// By eye: the Hard page in front, Marina's game of 12,345 points selected
// above the verdict, the tabs above and Close below.
TEST_F(StatsAndRoundSetPicture, AGameEndedFromThePausePageShowsItsLineAsTheGoldenShows) {
    CStatsDisplayWindow* window = PlayAndEndAGame();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetActivePage(), 2u + kDifficultyHard);
    ASSERT_NE(window->GetEntry(), nullptr) << "the finished game is in the history";
    EXPECT_EQ(window->GetEntry()->m_PointsScored, 12345u);
    CFrame picture;
    DrawWindow(window, &picture);
    WriteTestPicture(&picture, "integration-statistics-after-game");
    EXPECT_EQ(CompareWithGolden(&picture, kStatisticsGolden), "");
}

// The game is made only in the run under Xvfb.
class StatsAndRoundSetPictureUnderXvfb : public CUnderXvfbOnly<StatsAndRoundSetPicture> {
protected:
    static bool OpenWindowedScreen() {
        if (!OpenRealScreen(32))
            return false;
        for (int i = 0; i < 10; ++i)
            ProcessSystemEvents();
        s_pGame->ChangedResolution();
        return true;
    }
};

TEST_F(StatsAndRoundSetPictureUnderXvfb, TheWindowShowsTheRoundSetPageAsTheGoldenShows) {
    BRIX_RUN_UNDER_XVFB("StatsAndRoundSetPictureUnderXvfb.TheWindowShowsTheRoundSetPageAsTheGoldenShows");
    ASSERT_TRUE(OpenWindowedScreen());
    CSelectRoundSetMenu* page = OpenRoundSetPage();
    ASSERT_NE(page, nullptr);
    CFrame picture;
    DrawWindow(page, &picture);
    EXPECT_EQ(CompareWithGolden(&picture, kRoundSetGolden), "");
    ExpectTheServerShows(page, picture, "xvfb-round-set-menu");
}

TEST_F(StatsAndRoundSetPictureUnderXvfb, TheWindowShowsTheStatisticsAfterAGameAsTheGoldenShows) {
    BRIX_RUN_UNDER_XVFB("StatsAndRoundSetPictureUnderXvfb.TheWindowShowsTheStatisticsAfterAGameAsTheGoldenShows");
    ASSERT_TRUE(OpenWindowedScreen());
    CStatsDisplayWindow* window = PlayAndEndAGame();
    ASSERT_NE(window, nullptr);
    CFrame picture;
    DrawWindow(window, &picture);
    EXPECT_EQ(CompareWithGolden(&picture, kStatisticsGolden), "");
    ExpectTheServerShows(window, picture, "xvfb-statistics-after-game");
}

} // namespace
