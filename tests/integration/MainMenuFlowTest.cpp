// The road into a game on the shipped data: the main menu's Play opens the
// player selection, the player's button the new game page over the running
// menu round, and a click on the first checkpoint closes every page and starts
// the game at round 0 with the checked difficulty.

#include <gtest/gtest.h>

#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "shell/MainMenu.h"
#include "shell/NewGameMenu.h"
#include "shell/PlayerSelectWindow.h"
#include "shell/RoundSetList.h"
#include "shell/RoundSetMenu.h"
#include "shell/RoundSet.h"
#include "shell/Stats.h"
#include "tests/integration/SampleRoundSet.h"
#include "tests/integration/ShippedGame.h"
#include "tests/integration/ProgramGameSuite.h"
#include "windows/Button.h"

using namespace Integration;

namespace {

const float kStep = 1.0f / 60.0f;

class MainMenuFlowTest : public CProgramGameSuite<CProgramGame> {
protected:
    void SetUp() override {
        // The test's own statistics replace the shared ones for the case, and Replace hands back
        // the previous object so that TearDown can put it back.
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Road");
        m_Set.Gather();
        m_pPreviousSet = CRoundSet::Active();
        // The sample set becomes the active one; the set active before is kept so that TearDown
        // can restore it.
        CRoundSet::SetActive(&m_Set.m_Set);
    }
    void TearDown() override {
        // Every page is closed before the set and statistics they were opened with are handed
        // back.
        CloseEverything();
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
    }
    // Each step advances the game by one 1/60 s frame.
    static void Run(int steps) {
        for (int i = 0; i < steps; ++i)
            s_pGame->Update(kStep);
    }

    CStats              m_Stats;
    CStats*             m_pPreviousStats = nullptr;
    CSampleRoundSet     m_Set;
    CRoundSet*          m_pPreviousSet = nullptr;

};

}  // namespace

TEST_F(MainMenuFlowTest, PlayThenTheFirstCheckpointEntersGameModeAtRoundZero) {
    s_pGame->SetModeLimbo();
    s_pGame->ActivatMainMenu();
    CBrixelonMainMenu* menu = CBrixelonMainMenu::GetLive();
    ASSERT_NE(menu, nullptr);
    Run(2);
    menu->GetPlayButton()->Pressed();
    Run(2);
    CJWindow* root = s_pGame->GetRootJWindow();
    ASSERT_NE(root, nullptr);
    CJWindow* front = root->GetFirstChild();
    ASSERT_NE(front, nullptr);
    ASSERT_STREQ(front->GetTitleJ().GetCharPtr(), "Select Player");
    // The cast rests on the title check just above.
    CPlayerSelectWindow* players = static_cast<CPlayerSelectWindow*>(front);
    // The player page hides the main menu rather than closing it, so the menu stays reachable
    // behind it.
    EXPECT_EQ(players->GetHiddenWindow(), menu);
    ASSERT_GT(players->GetNumPlayerButtons(), 0u);
    players->GetPlayerButton(0)->Pressed();
    Run(2);
    front = root->GetFirstChild();
    CJWindow* beforeNewGame = players;
    // With more than one set listed, a round-set page comes between the player and the new-game
    // page; beforeNewGame tracks which window the new-game page is expected to hide.
    if (CRoundSetList::Instance()->GetNumItems() > 1) {     // the player's set taken as it stands
        ASSERT_NE(front, nullptr);
        ASSERT_STREQ(front->GetTitleJ().GetCharPtr(), "Select Round Set");
        beforeNewGame = front;
        static_cast<CSelectRoundSetMenu*>(front)->GetSelectButton()->Pressed();
        Run(2);
        front = root->GetFirstChild();
    }
    ASSERT_NE(front, nullptr);
    ASSERT_STREQ(front->GetTitleJ().GetCharPtr(), "New Game Options");
    CNewGameMenu* page = static_cast<CNewGameMenu*>(front);
    EXPECT_EQ(page->GetHiddenWindow(), beforeNewGame);
    EXPECT_TRUE(s_pGame->IsInMainMenuMode()) << "the menu round keeps playing behind the page";
    ASSERT_GT(page->GetNumCheckpoints(), 0u);
    // Difficulty button 2 is checked here; the checks after the press expect difficulty type 2 in
    // the playfield and as the player's last choice.
    page->GetDifficultyButton(2)->SetValue(1);

    page->GetCheckpointButton(0)->Pressed();
    Run(2);
    EXPECT_EQ(s_pGame->GetMode(), CBrixelon::kModeGame);
    EXPECT_EQ(s_pGame->GetPlayfield()->GetRoundNumber(), 0u);
    EXPECT_EQ(s_pGame->GetPlayfield()->GetDifficultyType(), 2u);
    // Starting the game closes the hidden main menu along with the pages over it.
    EXPECT_EQ(CBrixelonMainMenu::GetLive(), nullptr) << "the hidden main menu went with the page";
    EXPECT_EQ(root->GetFirstChild(), nullptr);
    EXPECT_EQ(m_Stats.GetCurrentPlayer()->m_LastSelectedDifficulty, 2u);
}
