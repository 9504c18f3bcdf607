// The game played as a person plays it, by the in-process session driver in
// a real window under Xvfb, from the program's start to its Exit: a player
// made and chosen, the first checkpoint played until bricks fall, the pause
// page and its options, a screenshot, the game ended into the statistics
// window and the program left from the main menu; once with the mouse and
// once by keyboard alone. The outer run then reads what the session left in
// its home: "Stats.dat" with the player, current, and the finished game whose
// points the scoreboard showed last, and the screenshot.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/integration/PlayerSession.h"
#include "tests/integration/SessionDriver.h"
#include "tests/integration/SessionPlayer.h"
#include "tests/integration/SessionStats.h"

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
        uint32_t points = 0;
        ExpectOneFinishedGame(m_Home.Preferences(), kPlayerName, &points);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(std::to_string(points), score) << "the points the scoreboard showed last";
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
