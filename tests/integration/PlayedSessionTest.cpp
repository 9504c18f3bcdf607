// The game played as a person plays it, by the in-process session driver in
// a real window under Xvfb, from the program's start to its Exit: a player
// made and chosen, the first checkpoint played until bricks fall, the pause
// page and its options, a screenshot, the game ended into the statistics
// window and the program left from the main menu; once with the mouse and
// once by keyboard alone. The outer run then reads what the session left in
// its home: "Stats.dat" with the player, current, and the finished game whose
// points the scoreboard showed last, and the screenshot.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/Stats.h"
#include "tests/integration/PlayerSession.h"
#include "tests/integration/SessionDriver.h"
#include "tests/integration/SessionPlayer.h"

using namespace Integration;
using namespace PlayerSession;

namespace {

// The outer run: the session played in a run under Xvfb with a fresh home,
// which must end by the program's own quit with 0; then what it left there.
class PlayedSession : public ::testing::Test {
protected:
    // false when the session did not run (the test is skipped or has failed)
    bool RunSession(const char* test) {
        const int status = m_Home.RunUnderXvfb(test);
        if (status == -1) {
            m_Skipped = true;
            return false;
        }
        EXPECT_EQ(status, 0) << "the session failed or the program did not end by itself";
        return status == 0;
    }
    // "Stats.dat" holds the player, current, with one finished game of the points shown last.
    void ExpectThePlayersFinishedGame() {
        const std::string score = m_Home.ReadNote(kScoreNote);
        ASSERT_FALSE(score.empty()) << "the session wrote no score";
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Home.Preferences());
        CStats written;
        const bool loaded = written.Load();
        std::filesystem::current_path(previous);
        ASSERT_TRUE(loaded);
        ASSERT_GT(written.GetNumPlayers(), written.GetCurrentPlayerIndex());
        const CPlayerStats* player = written.GetPlayerStats(written.GetCurrentPlayerIndex());
        EXPECT_STREQ(player->m_Name.GetCharPtr(), kPlayerName) << "the new player is current";
        std::vector<const CGameStats*> games;
        for (uint32_t set = 0; set < player->GetNumRoundSets(); ++set)
            for (uint32_t game = 0; game < player->m_StatsForRoundSets[set]->GetNumGamesPlayed(); ++game)
                games.push_back(player->m_StatsForRoundSets[set]->GetGamePlayed(game));
        ASSERT_EQ(games.size(), 1u) << "one game in the player's history";
        EXPECT_TRUE(games[0]->IsGameClosed());
        EXPECT_EQ(std::to_string(games[0]->m_PointsScored), score);
        EXPECT_GT(games[0]->m_PointsScored, 0u);
    }
    void ExpectTheScreenshot() {
        EXPECT_TRUE(std::filesystem::exists(m_Home.Preferences() + "/" + kScreenshotFile));
    }

    CSessionHome    m_Home;
    bool            m_Skipped = false;
};

#define BRIX_PLAYED_SESSION(test)                                                               \
    if (!IsXvfbChild()) {                                                                       \
        if (!RunSession("PlayedSession." #test) && m_Skipped)                                   \
            GTEST_SKIP() << "xvfb-run is not installed: the session does not run";               \
        if (!HasFailure()) {                                                                    \
            ExpectThePlayersFinishedGame();                                                     \
            ExpectTheScreenshot();                                                              \
        }                                                                                       \
        return;                                                                                 \
    }

TEST_F(PlayedSession, TheMouseRoadFromStartToExitLeavesThePlayersFinishedGameAndAScreenshot) {
    BRIX_PLAYED_SESSION(TheMouseRoadFromStartToExitLeavesThePlayersFinishedGameAndAScreenshot)
    CSessionDriver driver;
    CSessionPlayer(driver).Play(kMouseSession);
}

// The same road without the mouse: every page is reached by its hot keys,
// arrows, Enter and Escape (the goldens are the mouse road's, the pointer
// resting where the driver leaves it).
TEST_F(PlayedSession, TheKeyboardRoadFromStartToExitLeavesThePlayersFinishedGameAndAScreenshot) {
    BRIX_PLAYED_SESSION(TheKeyboardRoadFromStartToExitLeavesThePlayersFinishedGameAndAScreenshot)
    CSessionDriver driver;
    CSessionPlayer(driver, false).Play(kKeyboardSession);
}

} // namespace
