// The game played as a person plays it, by the in-process session driver in
// a real window under Xvfb, from the program's start to its Exit: a player
// made and chosen, the first checkpoint played until bricks fall, the pause
// page and its options, a screenshot, the game ended into the statistics
// window and the program left from the main menu; once with the mouse and
// once by keyboard alone. The outer run then reads what the session left in
// its home: "Stats.dat" with the player, current, and the finished game whose
// points the scoreboard showed last, and the screenshot.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "playfield/PlayerAI.h"
#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "shell/Stats.h"
#include "tests/common/PushedEvents.h"
#include "tests/integration/PlayerSession.h"
#include "tests/integration/SessionDriver.h"

using namespace Integration;
using namespace PlayerSession;

namespace {

const char kScoreNote[] = "last-score.txt";

// The golden pictures of the window after the steps so named.
const std::map<std::string, const char*>& Goldens() {
    static const std::map<std::string, const char*> goldens = {
        {"Start", "tests/integration/golden/session-main-menu.png"},
        {"Select the round set", "tests/integration/golden/session-new-game-menu.png"},
        {"Pause", "tests/integration/golden/session-pause-menu.png"},
        {"End Game", "tests/integration/golden/session-statistics.png"},
    };
    return goldens;
}

std::string PictureName(const std::string& step) {
    std::string name = "session-";
    for (char c : step)
        name += c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// The lowest live ball, or null.
const CSprite* LowestBall(CPlayfield* playfield) {
    const CSprite* lowest = nullptr;
    for (CSprite* ball = playfield->GetBallList()->GetFirst(); ball; ball = ball->m_pNext)
        if (!ball->IsDead() && (!lowest || ball->m_Position.y > lowest->m_Position.y))
            lowest = ball;
    return lowest;
}

uint32_t LiveBricks(CPlayfield* playfield) {
    uint32_t live = 0;
    for (CSprite* brick = playfield->GetBrickList()->GetFirst(); brick; brick = brick->m_pNext)
        live += !brick->IsDead();
    return live;
}

// The mouse's x that puts the ship's centre at x.
int16_t PointerXForShip(float x) {
    const float u = (x - float(CPlayerAI::kSteeringLeft)) / float(CPlayerAI::kSteeringRange);
    return int16_t(std::clamp(u, 0.0f, 1.0f) * 799.0f);
}

class CSessionPlayer {
public:
    // goldens: the window is compared with its golden pictures on the way
    explicit CSessionPlayer(CSessionDriver& driver, bool goldens = true) : m_Driver(driver), m_Goldens(goldens) {}

    // Every step in turn; false at the first that does not hold (the test has
    // failed then, naming it). The last step, the program's end, returns not.
    template <size_t N>
    bool Play(const SStep (&steps)[N]) {
        if (!Check("Start", [] { return CSessionDriver::FrontTitle() == "Main Menu"; }, 600))
            return false;
        if (m_Goldens)
            m_Driver.ExpectWindowAsGolden(Goldens().at("Start"), PictureName("Start").c_str());
        else
            m_Driver.TurnUntil([] { return CScreenFrame::Instance()->GetFadeMode() == CScreenFrame::kNoFade; }, 300);
        for (size_t i = 0; i < N; ++i) {
            const SStep& step = steps[i];
            // Failures before the end are the test's outcome: the step that quits ends the process with 0.
            if (i + 1 < N && steps[i + 1].m_Action == kWaitForExit) {
                if (::testing::Test::HasFailure())
                    return false;
                // The score the scoreboard showed last, for the outer run to find in the file.
                WriteSessionNote(kScoreNote, std::to_string(m_LastScore));
            }
            if (!Do(step))
                return false;
            if (step.m_Page && !Check(step.m_Name, [&] { return CSessionDriver::FrontTitle() == step.m_Page; }, 600))
                return false;
            if (CSessionDriver::Game()->IsGameMode())
                m_LastScore = Field()->GetScore();
            const auto golden = Goldens().find(step.m_Name);
            if (m_Goldens && golden != Goldens().end())
                m_Driver.ExpectWindowAsGolden(golden->second, PictureName(step.m_Name).c_str());
        }
        ADD_FAILURE() << "the program did not end";
        return false;
    }

private:
    // Waits for the test, at most the turns given; a failure names the step and keeps the window's picture.
    bool Check(const char* step, const std::function<bool()>& test, int turns) {
        if (m_Driver.TurnUntil(test, turns))
            return true;
        CFrame shown;
        m_Driver.GrabWindow(&shown, ("failed-" + PictureName(step)).c_str());
        ADD_FAILURE() << "step \"" << step << "\" did not come about; the front page is \""
                      << CSessionDriver::FrontTitle() << "\"";
        return false;
    }

    // The visible controls below the window, titles and places, for a failure's message.
    static std::string Controls(const CJWindow* window) {
        std::string list;
        for (CJWindow* child = window ? window->GetFirstChild() : nullptr; child; child = child->GetNextSibling()) {
            const CRect& at = child->GetVisibleScreenRect();
            if (at.Width() > 0)
                list += "\n  \"" + CSessionDriver::Shown(child->GetTitleJ()) + "\" at " + std::to_string(at.left) + "," +
                        std::to_string(at.top) + " - " + std::to_string(at.right) + "," + std::to_string(at.bottom) +
                        Controls(child);
        }
        return list;
    }

    static CPlayfield* Field() { return CSessionDriver::Game()->GetPlayfield(); }

    bool Do(const SStep& step) {
        switch (step.m_Action) {
        case kClick: {
            CJWindow* control = CSessionDriver::FindControl(step.m_Control, CSessionDriver::Front());
            if (!control) {
                ADD_FAILURE() << "step \"" << step.m_Name << "\": no control \"" << step.m_Control << "\" on \""
                              << CSessionDriver::FrontTitle() << "\"" << Controls(CSessionDriver::Front());
                return false;
            }
            const CRect& at = control->GetVisibleScreenRect();
            int16_t x = step.m_X, y = step.m_Y;
            if (!at.PtInRect(x, y)) {
                ADD_FAILURE() << "step \"" << step.m_Name << "\": \"" << step.m_Control << "\" is at " << at.left
                              << "," << at.top << " - " << at.right << "," << at.bottom << ", centre "
                              << (at.left + at.right) / 2 << "," << (at.top + at.bottom) / 2;
                x = int16_t((at.left + at.right) / 2);
                y = int16_t((at.top + at.bottom) / 2);
            }
            m_Driver.Click(x, y);
            return true;
        }
        case kKey:
            m_Driver.Key(step.m_Key, step.m_Unicode, step.m_Mod);
            return true;
        case kType:
            m_Driver.Type(step.m_Control);
            return true;
        case kWaitForRound:
            return Check(step.m_Name, [] {
                return CSessionDriver::Game()->IsGameMode() && !Field()->IsBrickLayerStillLaying() &&
                       Field()->GetBallList()->GetFirst();
            }, 1800);
        case kShoot:
            if (step.m_Key != SDLK_UNKNOWN)
                m_Driver.Key(step.m_Key, step.m_Unicode, step.m_Mod);
            else
                m_Driver.Click(PointerXForShip(300.0f), 500);
            return Check(step.m_Name, [] {
                const CSprite* ball = LowestBall(Field());
                return ball && ball->m_Velocity.y != 0.0f;
            }, 60);
        case kWaitForBricksToFall: {
            const uint32_t before = LiveBricks(Field());
            return Check(step.m_Name, [&] { return LiveBricks(Field()) < before && Field()->GetScore() > 0; }, 3600);
        }
        case kPlayUntilBricksFall: {
            const uint32_t before = LiveBricks(Field());
            return Check(step.m_Name, [&] {
                // The ship under the lowest ball.
                if (const CSprite* ball = LowestBall(Field()))
                    PushMotion(uint16_t(PointerXForShip(ball->m_Position.x)), 500);
                return LiveBricks(Field()) < before && Field()->GetScore() > 0;
            }, 3600);
        }
        case kWaitForPlay:
            return Check(step.m_Name, [] {
                return !CSessionDriver::Front() && Field()->GetResumeCountDown() <= 0.0f;
            }, 600);
        case kWaitForScreenshot:
            return Check(step.m_Name, [] { return std::filesystem::exists(kScreenshotFile); }, 60);
        case kWaitForExit:
            m_Driver.Turn(600);
            return false;
        }
        return false;
    }

    CSessionDriver& m_Driver;
    bool            m_Goldens;
    int32_t         m_LastScore = 0;
};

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
