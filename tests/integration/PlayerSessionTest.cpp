// The way into a game through the player pages on the shipped data: a new
// player made by typing a name and saved into "Stats.dat" before the guest,
// chosen, and a checkpoint started; a suspended game resumed from the resume
// page with the round, lives and score it was left with; and the ship of the
// current player changed in the running game by the player editor.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "framework/EventPump.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "playfield/PlayerAI.h"
#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "shell/MainMenu.h"
#include "shell/NewGameMenu.h"
#include "shell/PlayerEditWindow.h"
#include "shell/PlayerSelectWindow.h"
#include "shell/ResumeGameMenu.h"
#include "shell/RoundSet.h"
#include "shell/RoundSetList.h"
#include "shell/RoundSetMenu.h"
#include "shell/Stats.h"
#include "tests/common/PushedEvents.h"
#include "tests/integration/SampleRoundSet.h"
#include "tests/integration/ShippedGame.h"
#include "tests/integration/ProgramGameSuite.h"
#include "windows/Button.h"
#include "windows/Edit.h"

using namespace Integration;

namespace {

// One frame at sixty frames a second; every step of Run hands this to the game's Update.
const float kStep = 1.0f / 60.0f;

// Each test runs on the shared program game with stats and an active round set of its own, put in
// by SetUp and given back in reverse order by TearDown.
class PlayerSessionTest : public CProgramGameSuite<CProgramGame> {
protected:
    void SetUp() override {
        // Replace hands back the stats it displaced; they are kept to put back in TearDown.
        m_pPreviousStats = CStats::Replace(&m_Stats);
        // The guest exists before any page opens, so the first test expects the saved file to list
        // two players, the typed one first and the guest second.
        m_Stats.GetCurrentPlayer();                         // the guest, as a first start makes it
        m_Set.Gather();
        m_pPreviousSet = CRoundSet::Active();
        // The sample set gathered above becomes the active set, and the one it replaced is
        // restored in TearDown.
        CRoundSet::SetActive(&m_Set.m_Set);
        // Starting without Stats.dat means whatever Load reads later was written during this test.
        std::remove("Stats.dat");
        ProcessSystemEvents();
    }
    void TearDown() override {
        // Pages are closed before the game drops to limbo and its sprites go, so no page is left
        // open over the next test.
        CloseWindows();
        s_pGame->SetModeLimbo();
        s_pGame->GetPlayfield()->DestryAllSprites();
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
        std::remove("Stats.dat");
    }

    static CJWindow* Root()     { return s_pGame->GetRootJWindow(); }
    // The root's first child is the page in front; this is null when there is no root or when no
    // page is open.
    static CJWindow* Front()    { return Root() ? Root()->GetFirstChild() : nullptr; }
    // "(none)" lets a failed title check print something readable when no window is present.
    static std::string Title(const CJWindow* window) { return window ? window->GetTitleJ().GetCharPtr() : "(none)"; }
    // Each frame first delivers the pushed system events and then advances the game by one kStep,
    // so a pushed event takes effect within that frame.
    static void Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            ProcessSystemEvents();
            s_pGame->Update(kStep);
        }
    }
    // A left click on the window's centre, as the system delivers it.
    static void ClickOn(const CJWindow* window) {
        ASSERT_NE(window, nullptr);
        const CRect& r = window->GetVisibleScreenRect();
        // A window that is not on the screen has zero width, and a click at its centre would hit
        // whatever lies there instead.
        ASSERT_GT(r.Width(), 0) << Title(window) << " is not on the screen";
        // Integer midpoint of the visible rectangle: left 300 and right 501 give x 400.
        const uint16_t x = uint16_t((r.left + r.right) / 2), y = uint16_t((r.top + r.bottom) / 2);
        // The pointer moves first and a frame passes, so the control is under the pointer before
        // the press, as with a real mouse.
        PushMotion(x, y);
        Run(1);
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
        Run(1);
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
        // Two frames after the release give the click's effect time to appear before the caller
        // checks Front.
        Run(2);
    }
    static void TypeText(const std::string& text) {
        for (char c : text) {
            const bool upper = c >= 'A' && c <= 'Z';
            // Capitals go as the lower-case key with left shift held while the character keeps its
            // case: 'N' (78) is sent as key 110 ('n') with KMOD_LSHIFT and character 78; any other
            // character is sent as its own key code.
            PushTyped(SDLKey(upper ? c + 32 : c), uint16_t(c), upper ? KMOD_LSHIFT : KMOD_NONE);
            Run(1);
        }
    }
    // With several round sets the chosen player goes through the round-set
    // menu first: its choice, the player's set, is taken as it stands.
    static void PassTheRoundSetMenu() {
        // With one round set or none, the chosen player skips the round-set page and nothing is
        // clicked here.
        if (CRoundSetList::Instance()->GetNumItems() <= 1)
            return;
        ASSERT_EQ(Title(Front()), "Select Round Set");
        ClickOn(static_cast<CSelectRoundSetMenu*>(Front())->GetSelectButton());
    }
    static void CloseWindows() {
        CJWindow* root = Root();
        // A page closed puts back the page it hid: close until none is left.
        for (int i = 0; root && root->GetFirstChild() && i < 8; ++i)
            root->CloseAllChildren();
        // The main menu is closed through its own call after the child pages are gone.
        CBrixelonMainMenu::CloseIfOpen();
    }

    CStats              m_Stats;
    CStats*             m_pPreviousStats = nullptr;
    CSampleRoundSet     m_Set;
    CRoundSet*          m_pPreviousSet = nullptr;

};

}  // namespace

TEST_F(PlayerSessionTest, ANewPlayerTypedSavedAndChosenStartsTheFirstCheckpoint) {
    s_pGame->SetModeLimbo();
    // The game is put in limbo before the main menu is activated, so the menu opens outside any
    // game.
    s_pGame->ActivatMainMenu();
    CBrixelonMainMenu* menu = CBrixelonMainMenu::GetLive();
    ASSERT_NE(menu, nullptr);
    // Two frames let the menu lay out before its Play button is measured for the click.
    Run(2);
    ClickOn(menu->GetPlayButton());
    ASSERT_EQ(Title(Front()), "Select Player");
    CPlayerSelectWindow* selection = static_cast<CPlayerSelectWindow*>(Front());
    // The selection page hides the main menu and shows it again when it closes.
    EXPECT_EQ(selection->GetHiddenWindow(), menu);
    ClickOn(selection->GetNewPlayerButton());
    ASSERT_EQ(Title(Front()), "New Player");
    CPlayerEditWindow* editor = static_cast<CPlayerEditWindow*>(Front());
    TypeText("Nautilus");
    EXPECT_STREQ(editor->GetNameEdit()->GetTitleJ().GetCharPtr(), "Nautilus");
    ClickOn(editor->GetSaveButton());

    ASSERT_EQ(Title(Front()), "Select Player") << "the selection again, listing the new player";
    selection = static_cast<CPlayerSelectWindow*>(Front());
    EXPECT_EQ(selection->GetHiddenWindow(), menu) << "the main menu still waits behind";
    // There are two buttons, the new player and the guest, and the new player is listed first.
    ASSERT_EQ(selection->GetNumPlayerButtons(), 2u);
    EXPECT_EQ(Title(selection->GetPlayerButton(0)), "Nautilus");
    ClickOn(selection->GetPlayerButton(0));
    PassTheRoundSetMenu();
    ASSERT_EQ(Title(Front()), "New Game Options");
    CNewGameMenu* newGame = static_cast<CNewGameMenu*>(Front());
    ASSERT_GT(newGame->GetNumCheckpoints(), 0u);
    ClickOn(newGame->GetCheckpointButton(0));
    EXPECT_EQ(s_pGame->GetMode(), CBrixelon::kModeGame);
    EXPECT_EQ(s_pGame->GetPlayfield()->GetRoundNumber(), 0u);
    // Starting the checkpoint closes every page, the main menu included.
    EXPECT_EQ(Front(), nullptr) << "every page went";

    // A fresh CStats reads back Stats.dat, so these checks see what the save put on disk and not
    // the live object.
    CStats written;
    ASSERT_TRUE(written.Load());
    ASSERT_EQ(written.GetNumPlayers(), 2u);
    EXPECT_STREQ(written.GetPlayerStats(0)->m_Name.GetCharPtr(), "Nautilus");
    EXPECT_STREQ(written.GetPlayerStats(1)->m_Name.GetCharPtr(), "Anonymous Guest");
    EXPECT_EQ(written.GetCurrentPlayerIndex(), 0u);
}

TEST_F(PlayerSessionTest, ResumePlayRestoresTheSuspendedRoundWithItsLivesAndScore) {
    ASSERT_GE(m_Set.m_Set.GetNumItems(), 2u);
    m_Stats.AddPlayer("Sleeper");
    // A suspended game on the second round (index 1) with two balls left, hard difficulty and its
    // points and coins; the resume must bring back each of these values.
    CSuspendedGameStats* suspended = new CSuspendedGameStats;
    suspended->m_EndingRoundNumber = 1;
    suspended->m_BallsLeft = 2;
    suspended->m_PointsScored = 4321;
    suspended->m_CoinsCollected = 7;
    suspended->m_LevelOfDifficulty = kDifficultyHard;
    m_Stats.GetCurrentPlayerStats()->SetSuspendedGame(suspended);

    s_pGame->SetModeLimbo();
    s_pGame->ActivatMainMenu();
    Run(2);
    ClickOn(CBrixelonMainMenu::GetLive()->GetPlayButton());
    CPlayerSelectWindow* selection = static_cast<CPlayerSelectWindow*>(Front());
    ASSERT_EQ(Title(selection), "Select Player");
    ClickOn(selection->GetPlayerButton(0));
    PassTheRoundSetMenu();
    ASSERT_EQ(Title(Front()), "Resume Game");
    CResumeGameMenu* resume = static_cast<CResumeGameMenu*>(Front());
    // Which page hides Resume Game depends on the number of round sets: the selection page, or the
    // round-set menu.
    CJWindow* before = resume->GetHiddenWindow();
    ASSERT_NE(before, nullptr);
    ClickOn(resume->GetCancelButton());
    ASSERT_EQ(Front(), before) << "Cancel goes back to the page before";

    // Reopens Resume Game the way it first came up, from whichever page Cancel returned to.
    if (before == selection)
        ClickOn(selection->GetPlayerButton(0));
    else
        ClickOn(static_cast<CSelectRoundSetMenu*>(before)->GetSelectButton());
    ASSERT_EQ(Title(Front()), "Resume Game");
    ClickOn(static_cast<CResumeGameMenu*>(Front())->GetResumeButton());
    EXPECT_EQ(s_pGame->GetMode(), CBrixelon::kModeGame);
    EXPECT_EQ(Front(), nullptr);
    EXPECT_EQ(s_pGame->GetPlayfield()->GetRoundNumber(), 1u);
    EXPECT_EQ(s_pGame->GetPlayfield()->GetNumLivesLeft(), 2u);
    EXPECT_EQ(s_pGame->GetPlayfield()->GetDifficultyType(), uint32_t(kDifficultyHard));
    EXPECT_EQ(CStats::Instance()->GetCurrentGameStats()->m_PointsScored, 4321u);
    EXPECT_EQ(CStats::Instance()->GetCurrentGameStats()->m_CoinsCollected, 7u);
    // Resuming clears the suspended game, so the same game cannot be resumed a second time.
    EXPECT_EQ(m_Stats.GetCurrentPlayerStats()->m_pSuspendedGame, nullptr) << "resumed once";
}

TEST_F(PlayerSessionTest, SavingTheCurrentPlayersShipDuringAGameChangesTheShipInPlay) {
    CPlayerStats* player = m_Stats.AddPlayer("Skipper");
    s_pGame->StartNewGame(1, 0);
    ASSERT_EQ(s_pGame->GetMode(), CBrixelon::kModeGame);
    Run(3);
    CPlayerAI* ship = CPlayerAI::Active();
    ASSERT_NE(ship, nullptr);
    // The editor is opened straight over the running game, working on the current player.
    CPlayerEditWindow* editor = new CPlayerEditWindow(Root(), CJString("Edit Player"), player);
    Root()->OpenWindow(editor, kWinPosCentered);
    Run(1);
    editor->ChangeShip(+1);
    const uint32_t chosen = editor->GetShip();
    ASSERT_TRUE(CPlayerEditWindow::IsSelectableShip(chosen));
    // The first sprite in the ship list is the ship in play, and its hull layer's sequence shows
    // which ship art is drawn.
    CSprite* sprite = s_pGame->GetPlayfield()->GetShipList()->GetFirst();
    CSpriteLayer* hull = static_cast<CLayeredSprite*>(sprite)->GetLayer(kShipHull);
    EXPECT_NE(hull->m_pSequence, DefaultSequenceList.GetObject(chosen)) << "nothing changes before Save";
    ClickOn(editor->GetSaveButton());
    EXPECT_EQ(hull->m_pSequence, DefaultSequenceList.GetObject(chosen));
    // Saving also stores the chosen sequence's name as the player's ship art.
    EXPECT_STREQ(player->m_ShipArt.GetCharPtr(), DefaultSequenceList.GetString(chosen));
    EXPECT_EQ(Front(), nullptr) << "the editor closed";
}
