// The new game page: checkpoints of ten rounds laid out four to a row, locked
// until the round before them was completed, the player's last difficulty and
// checkpoint remembered, and a click on an open checkpoint starting from it.

#include "shell/NewGameMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bricks/BrickLayout.h"
#include "shell/RoundSet.h"
#include "shell/Stats.h"
#include "tests/windows/ControlFixture.h"
#include "windows/MessageBox.h"
#include "windows/Static.h"

namespace {

// Fixture for the new game page. SetUp and TearDown swap the process-wide stats and active round
// set for the fixture's own members, so each test reads and writes only m_Stats and m_Set, and the
// previous objects return afterwards.
class NewGameMenuTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The dialog the base fixture leaves in m_pDialog is closed and its pointer cleared. This
        // makes the page a test opens the screen's only child, so a closed page leaves
        // GetFirstChild returning null.
        m_pDialog->Close();
        m_pDialog = nullptr;
        m_pTheme = UseBrixelonTheme();
        // Replace and Active hand back the objects in use before, which are kept here so TearDown
        // can restore them in reverse order.
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_pPreviousSet = CRoundSet::Active();
        CRoundSet::SetActive(&m_Set);
    }
    void TearDown() override {
        // Open windows are closed and ticked away while m_Stats and m_Set are still the active
        // ones, before the previous objects are restored.
        Screen()->CloseAllChildren();
        Tick();
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
        ControlFixture::TearDown();
    }

    // Empties the set by deleting index 0 until no item is left, then fills it with count empty
    // layouts; a count of 0 leaves it empty.
    void UseRounds(uint32_t count) {
        while (m_Set.GetNumItems())
            m_Set.Delete(0);
        for (uint32_t i = 0; i < count; ++i)
            m_Set.Insert(i, new CBrickLayout);
    }
    CPlayerStatsForRoundSet* Record()   { return m_Stats.GetCurrentPlayerStats(); }

    // The page is opened centred and ticked once, so its buttons are laid out before a test reads
    // their positions or clicks them.
    CNewGameMenu* OpenPage() {
        CNewGameMenu* page = new CNewGameMenu(Screen());
        Screen()->OpenWindow(page, kWinPosCentered);
        Tick();
        return page;
    }
    // Integer midpoint of the visible rectangle, the point the clicks aim at: a rectangle from 10
    // to 115 gives x = 62.
    static CPoint Centre(const CJWindow* window) {
        const CRect& r = window->GetVisibleScreenRect();
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    CSkinTheme*         m_pTheme = nullptr;
    CStats              m_Stats;
    CStats*             m_pPreviousStats = nullptr;
    CRoundSetUserMade   m_Set;
    CRoundSet*          m_pPreviousSet = nullptr;
};

}  // namespace

TEST_F(NewGameMenuTest, EveryTenRoundsMakeACheckpointNumberedByItsFirstRound) {
    struct Case { uint32_t rounds; std::vector<std::string> titles; };
    // Each checkpoint holds ten rounds and is titled with its first round, counted from 1. For
    // example, 25 rounds give 1, 11 and 21; 11 rounds give a second checkpoint holding round 11
    // alone; 0 rounds give none.
    const Case cases[] = {{25, {"1", "11", "21"}}, {10, {"1"}}, {11, {"1", "11"}}, {0, {}},
                          {41, {"1", "11", "21", "31", "41"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rounds) + " rounds");
        UseRounds(c.rounds);
        CNewGameMenu* page = OpenPage();
        // Asserted so that the loop below never indexes past the expected titles.
        ASSERT_EQ(page->GetNumCheckpoints(), c.titles.size());
        for (uint32_t g = 0; g < page->GetNumCheckpoints(); ++g)
            EXPECT_STREQ(page->GetCheckpointButton(g)->GetTitleJ().GetCharPtr(), c.titles[g].c_str());
        page->Close();
        Tick();
    }
}

TEST_F(NewGameMenuTest, FiveCheckpointsLayOutAsARowOfFourAndOneBelowTheFirst) {
    UseRounds(50);
    CNewGameMenu* page = OpenPage();
    ASSERT_EQ(page->GetNumCheckpoints(), 5u);
    EXPECT_STREQ(page->GetHolder()->GetTitleJ().GetCharPtr(), "~StartingLevelButtonHolder");
    // With 50 rounds there are five checkpoints. The first sits 2 units in from the holder's top
    // left, and each next one starts 2 units past the previous right edge. The fifth starts a new
    // row under the first, 2 units below it.
    const CRect first = page->GetCheckpointButton(0)->GetPos();
    EXPECT_EQ(first.left, 2);
    EXPECT_EQ(first.top, 2);
    for (uint32_t g = 1; g < 4; ++g) {
        const CRect before = page->GetCheckpointButton(g - 1)->GetPos(), at = page->GetCheckpointButton(g)->GetPos();
        EXPECT_EQ(at.left, before.right + 2) << g;
        EXPECT_EQ(at.top, first.top) << g;
    }
    const CRect fifth = page->GetCheckpointButton(4)->GetPos();
    EXPECT_EQ(fifth.left, first.left);
    EXPECT_EQ(fifth.top, first.bottom + 2);
    EXPECT_GE(first.Width(), 105);
    EXPECT_GE(first.Height(), 80);
}

TEST_F(NewGameMenuTest, ALockedCheckpointShowsWhyAndStartsNothingUntilTheRoundBeforeItIsCompleted) {
    UseRounds(25);
    // With no round completed, only checkpoint 0 is open, and the remembered checkpoint is set to
    // it.
    Record()->m_LastSelectedCheckPoint = 0;
    {
        CNewGameMenu* page = OpenPage();
        EXPECT_TRUE(CNewGameMenu::CheckpointEnabled(0));
        EXPECT_FALSE(CNewGameMenu::CheckpointEnabled(1));
        EXPECT_FALSE(CNewGameMenu::CheckpointEnabled(2));
        const CPoint locked = Centre(page->GetCheckpointButton(1));
        // A click on locked checkpoint 1 puts a message box in front. It leaves both the
        // remembered checkpoint and the page's selected checkpoint at 0.
        Click(kMouseButtonLeft, locked.x, locked.y);
        CJWindow* front = Screen()->GetFirstChild();
        ASSERT_NE(front, page) << "a message box in front";
        EXPECT_STREQ(front->GetTitleJ().GetCharPtr(), "Round not enabled yet");
        EXPECT_EQ(Record()->m_LastSelectedCheckPoint, 0u);
        EXPECT_EQ(page->GetSelectedCheckpoint(), 0u);
        Screen()->CloseAllChildren();
        Tick();
    }
    // Index 9 is the tenth round, the last of checkpoint 0. Completing it opens checkpoint 1 only,
    // as checkpoint 2 still waits for index 19.
    Record()->SetRoundWasCompleted(9);
    EXPECT_TRUE(CNewGameMenu::CheckpointEnabled(1));
    EXPECT_FALSE(CNewGameMenu::CheckpointEnabled(2));
    CNewGameMenu* page = OpenPage();
    // The difficulty chosen here before the click is what the page stores as the player's
    // difficulty when the game starts.
    page->GetDifficultyButton(2)->SetValue(1);
    const CPoint open = Centre(page->GetCheckpointButton(1));
    Click(kMouseButtonLeft, open.x, open.y);
    Tick();
    EXPECT_EQ(Screen()->GetFirstChild(), nullptr) << "the page closed to start the game";
    EXPECT_EQ(Record()->m_LastSelectedCheckPoint, 1u);
    EXPECT_EQ(m_Stats.GetCurrentPlayer()->m_LastSelectedDifficulty, 2u);
}

TEST_F(NewGameMenuTest, ThePlayersLastDifficultyIsCheckedAndEnterRestartsTheLastCheckpoint) {
    UseRounds(30);
    Record()->SetRoundWasCompleted(19);
    Record()->m_LastSelectedCheckPoint = 2;
    // Difficulty 4 has no button among the four checked, so for that value every button must read
    // 0.
    for (uint32_t difficulty = 0; difficulty < 5; ++difficulty) {
        SCOPED_TRACE(difficulty);
        m_Stats.GetCurrentPlayer()->m_LastSelectedDifficulty = difficulty;
        CNewGameMenu* page = OpenPage();
        for (uint32_t d = 0; d < 4; ++d)
            EXPECT_EQ(page->GetDifficultyButton(d)->GetValue() != 0, d == difficulty);
        // Completing round index 19 opens checkpoint 2, so the remembered checkpoint 2 becomes the
        // default button.
        EXPECT_EQ(page->GetDefaultButton(), page->GetCheckpointButton(2));
        EXPECT_EQ(page->GetCancelButton(), page->GetCloseButton());
        page->Close();
        Tick();
    }
    m_Stats.GetCurrentPlayer()->m_LastSelectedDifficulty = 3;
    OpenPage();
    // Return presses that default button, and two ticks let the press and the page's close run.
    // Both remembered values stay as they were.
    Type(SDLK_RETURN, '\r');
    Tick(2);
    EXPECT_EQ(Screen()->GetFirstChild(), nullptr);
    EXPECT_EQ(Record()->m_LastSelectedCheckPoint, 2u);
    EXPECT_EQ(m_Stats.GetCurrentPlayer()->m_LastSelectedDifficulty, 3u);
}

TEST_F(NewGameMenuTest, TheChangeButtonShowsOnlyWithAtMostOneRoundSet) {
    UseRounds(10);
    CNewGameMenu* page = OpenPage();
    ASSERT_NE(page->GetChangeButton(), nullptr);
    EXPECT_GT(page->GetChangeButton()->GetPos().left, page->GetRoundSetLabel()->GetPos().right)
        << "at the page's right edge";
    EXPECT_STREQ(page->GetTitleJ().GetCharPtr(), "New Game Options");
    // rfind from position 0 can only match at the start, so this is a prefix check.
    EXPECT_EQ(std::string(page->GetRoundSetLabel()->GetTitleJ().GetCharPtr()).rfind("Round Set: ", 0), 0u);
}

TEST_F(NewGameMenuTest, ThePageDrawsItsDifficultiesAndCheckpointsUnderTheBrixelonTheme) {
    UseRounds(50);
    Record()->SetRoundWasCompleted(9);
    m_Stats.GetCurrentPlayer()->m_LastSelectedDifficulty = 1;
    ASSERT_NE(m_pTheme, nullptr);
    Screen()->SetSkinTheme(m_pTheme);                   // the page takes its parent's theme
    CNewGameMenu* page = OpenPage();
    // The pointer is parked at (5, 5) before drawing, so where it rests is the same on every run.
    MoveTo(5, 5);
    Tick(2);
    Draw();
    const CRect& r = page->GetScreenRect();
    // The comparison passes only when it returns an empty string; any text it returns is printed
    // as the failure.
    EXPECT_EQ(CompareWithGolden(Cut(r.left, r.top, r.Width(), r.Height()), "tests/shell/golden/new_game_brixelon.png"),
              "");
}
