// The statistics window's pages: opened for browsing or at game over, which
// page is active, which line is selected and where the verdict stands.

#include "shell/StatsDisplayWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/Stats.h"

namespace {

class StatsDisplayWindowTest : public testing::Test {
protected:
    void SetUp() override {
        m_pPrevious = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Guest");
        m_Stats.AddPlayer("Diver");                             // current, before the guest
        m_Stats.SetActiveRoundSetName("Kelp Realms");
        CPlayerStatsForRoundSet* record = m_Stats.GetCurrentPlayerStats();
        m_pEasy = AddGame(record, 9800, kDifficultyEasy, 0, 4, 125.0f);
        m_pHard = AddGame(record, 12345, kDifficultyHard, 10, 12, 3725.0f);
        record->m_CareerTotals.m_GamesFinished = 2;
        record->m_CareerTotals.m_SecondsPlayed = 3850.0f;
        record->m_CareerBest.m_EndingRoundNumber = 12;
        record->m_CareerBest.m_PointsScored = 12345;
        record->RecordRingsFound(3, 4);
    }
    void TearDown() override { CStats::Replace(m_pPrevious); }

    static CGameStats* AddGame(CPlayerStatsForRoundSet* record, uint32_t points, uint32_t difficulty,
                               uint32_t start, uint32_t end, float seconds) {
        CGameStats game;
        game.m_PointsScored = points;
        game.m_LevelOfDifficulty = difficulty;
        game.m_StartingRoundNumber = start;
        game.m_EndingRoundNumber = end;
        game.m_SecondsPlayed = seconds;
        return record->AddToHistory(game);
    }

    CStats      m_Stats;
    CStats*     m_pPrevious = nullptr;
    CGameStats* m_pEasy = nullptr;
    CGameStats* m_pHard = nullptr;
};

std::string Line(const CStatsListWindow* page, uint32_t i) { return page->GetLine(i).GetCharPtr(); }

} // namespace

TEST_F(StatsDisplayWindowTest, BrowsingShowsThePlayersWithoutSelectionOrMessage) {
    CStatsDisplayWindow window(nullptr, -1, nullptr, nullptr);
    EXPECT_STREQ(window.GetTitleJ().GetCharPtr(), "Statistics");
    EXPECT_EQ(window.GetActivePage(), 0u);
    EXPECT_EQ(window.GetNumChildren(), CStatsDisplayWindow::kPageCount);
    const CJWindow* child = window.GetFirstChild();         // the pages in page order, the first in front
    for (uint32_t i = 0; i < CStatsDisplayWindow::kPageCount; ++i, child = child->GetNextSibling())
        EXPECT_EQ(child, window.GetPage(i)) << i;
    const CStatsListWindow* players = window.GetPage(0);
    ASSERT_EQ(players->GetNumLines(), 2u);
    EXPECT_EQ(Line(players, 0), "Diver\t2\t01:04:10\t13\t4\t12,345");
    EXPECT_EQ(Line(players, 1), "Guest\t0\t00:00:00\t1\t0\t0");   // never played this set
    EXPECT_EQ(players->GetLineData(1), 1u);
    const char* const titles[] = {"Players", "High Scores", "Easy", "Normal", "Hard", "Insane"};
    const uint32_t lines[] = {2, 2, 1, 0, 1, 0};
    for (uint32_t i = 0; i < CStatsDisplayWindow::kPageCount; ++i) {
        EXPECT_STREQ(window.GetPage(i)->GetTitleJ().GetCharPtr(), titles[i]);
        EXPECT_EQ(window.GetPage(i)->GetNumLines(), lines[i]) << titles[i];
        EXPECT_EQ(window.GetPage(i)->GetSelectedLine(), -1) << titles[i];
        EXPECT_TRUE(window.GetPage(i)->GetMessage().IsEmpty()) << titles[i];
    }
}

TEST_F(StatsDisplayWindowTest, AtGameOverTheGamesOwnDifficultyShowsItSelectedUnderTheVerdict) {
    const struct { const char* name; bool entered; } cases[] = {{"qualifying", true}, {"not entered", false}};
    for (const auto& c : cases) {
        const CJString verdict("Your score of 12,345 ranks number 1 in the high scores list.");
        CStatsDisplayWindow window(nullptr, kDifficultyHard, c.entered ? m_pHard : nullptr, &verdict);
        EXPECT_EQ(window.GetActivePage(), 4u) << c.name;
        const CStatsListWindow* hard = window.GetPage(4);
        ASSERT_EQ(hard->GetNumLines(), 1u);
        EXPECT_EQ(Line(hard, 0), "Diver\t12,345\tHard\t01:02:05\t11\t13");
        EXPECT_EQ(hard->GetSelectedLine(), c.entered ? 0 : -1) << c.name;
        EXPECT_EQ(hard->GetMessage().GetCharPtr(), std::string(verdict.GetCharPtr())) << c.name;
        const CStatsListWindow* all = window.GetPage(1);        // the game is there, unselected, no verdict
        EXPECT_EQ(all->GetNumLines(), 2u);
        EXPECT_EQ(all->GetSelectedLine(), -1);
        EXPECT_TRUE(all->GetMessage().IsEmpty());
        EXPECT_TRUE(window.GetPage(2)->GetMessage().IsEmpty());
    }
}

TEST_F(StatsDisplayWindowTest, TheOpenWindowIsForgottenWhenItCloses) {
    CStatsDisplayWindow::Open(new CStatsDisplayWindow(nullptr, -1, nullptr, nullptr));
    ASSERT_NE(CStatsDisplayWindow::GetOpen(), nullptr);
    CStatsDisplayWindow::GetOpen()->MarkForClose();
    CStatsDisplayWindow::GetOpen()->Update(1.0f / 60.0f);
    EXPECT_EQ(CStatsDisplayWindow::GetOpen(), nullptr);
}
