// The installed game played through a real X server by xdotool, as a person
// plays it: this build installed into a read-only prefix of the test's own,
// started without switches with a home and XDG folders of its own and
// OpenAL's null back end, its window found by name, the pointer moved and
// clicked in the window's coordinates. Each step waits on what the player
// would see (the window, a page's static controls as the in-process session
// draws them, a number on the scoreboard changing), on a file the game writes
// or on the program's end, never on a fixed time, and fails naming itself
// with a screenshot kept. The steps, places and pictures are the in-process
// session's (tests/integration/PlayerSession.h).

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/XvfbWindow.h"
#include "tests/integration/DamagedSet.h"
#include "tests/integration/InstalledGame.h"
#include "tests/integration/PlayerSession.h"
#include "tests/integration/RealBinaryDriver.h"
#include "tests/integration/SessionStats.h"

using namespace Integration;

namespace {

using namespace PlayerSession;

const int kStepSeconds = 60;

CRect Rect(const SArea& area) { return CRect(area.m_Left, area.m_Top, area.m_Right, area.m_Bottom); }

// The page in front after the step, as the driver compares the window with it.
CPageRegion PageAfter(const char* step) {
    const SPagePicture* picture = PictureAfter(step);
    return picture ? CPageRegion{picture->m_Golden, Rect(picture->m_Controls)} : CPageRegion{"", CRect()};
}

// The step of the session so named.
template <size_t N>
const SStep& StepNamed(const SStep (&steps)[N], const char* name) {
    for (const SStep& step : steps)
        if (!std::strcmp(step.m_Name, name))
            return step;
    return steps[N - 1];
}

// The installed game started without switches up to its main menu, then
// played by play(driver, &code) to its end: its exit code zero and nothing
// written under the prefix; after(game) looks at what the run left.
template <class Play, class After>
void PlayFromTheMainMenu(const char* name, Play play, After after) {
    CInstalledGame game(name);
    ASSERT_EQ(game.InstallReadOnlyAndMove(), 0) << ReadAll(game.Root() / "logs" / "install.txt");
    const auto tree = Snapshot(game.Prefix());
    CXServer server;
    ASSERT_TRUE(server.IsOpen()) << "no connection to the X server";
    CRealBinaryDriver driver(&game, &server);
    if (!driver.HasXdotool())
        GTEST_SKIP() << "xdotool is not installed: nothing can play the installed game";

    driver.Start();
    // A first start builds the image caches: the load may take long under the sanitizers.
    ASSERT_EQ(driver.WaitForWindow("The window", kWindowName, kLoadSeconds), "");
    // The pointer off the buttons, whose look it would change (the game draws its own).
    ASSERT_EQ(driver.RestPointer("The pointer rests"), "");
    ASSERT_EQ(driver.WaitForPage("Start", PageAfter("Start"), kLoadSeconds), "");
    int code = -1;
    ASSERT_EQ(play(driver, &code), "");
    EXPECT_EQ(code, 0) << game.Printed();
    EXPECT_EQ(Differences(tree, Snapshot(game.Prefix())), "") << "the program wrote into its installed tree";
    after(game);
}

// The main menu left by the given way out; the statistics saved on the way out.
template <class Leave>
void PlayToTheMainMenuAndLeave(const char* name, Leave leave) {
    PlayFromTheMainMenu(
        name,
        [&](CRealBinaryDriver& driver, int* code) {
            const std::string failed = leave(driver);
            return failed.empty() ? driver.WaitForExit("The program ends", kStepSeconds, code) : failed;
        },
        [](CInstalledGame& game) {
            EXPECT_TRUE(std::filesystem::is_regular_file(game.Preferences() / "Stats.dat"))
                << "the statistics are saved on the way out";
        });
}

TEST(RealBinarySession, StartedWithoutSwitchesTheMainMenusExitEndsItWithZeroAndNothingWrittenUnderThePrefix) {
    BRIX_RUN_UNDER_XVFB(
        "RealBinarySession.StartedWithoutSwitchesTheMainMenusExitEndsItWithZeroAndNothingWrittenUnderThePrefix");
    PlayToTheMainMenuAndLeave("real-binary-exit",
                              [](CRealBinaryDriver& driver) {
        const SStep& exit = StepNamed(kMouseSession, "Exit");
        return driver.Click(exit.m_Name, exit.m_X, exit.m_Y);
    });
}

// The pointer taken off the picture and brought back, then Exit clicked as
// quickly as a tablet taps: the click lands on the button and is seen.
TEST(RealBinarySession, AQuickClickOnExitAfterThePointerWasOffThePictureEndsItWithZero) {
    BRIX_RUN_UNDER_XVFB("RealBinarySession.AQuickClickOnExitAfterThePointerWasOffThePictureEndsItWithZero");
    PlayToTheMainMenuAndLeave("real-binary-quick-exit", [](CRealBinaryDriver& driver) {
        const SStep& exit = StepNamed(kMouseSession, "Exit");
        std::string failed = driver.PointerOffThePicture("The pointer leaves the picture");
        if (failed.empty())
            failed = driver.RestPointer("The pointer comes back");
        if (failed.empty())
            failed = driver.QuickClick(exit.m_Name, exit.m_X, exit.m_Y);
        return failed;
    });
}

// By keyboard alone: the Exit button's hot key.
TEST(RealBinarySession, StartedWithoutSwitchesTheExitHotKeyEndsItWithZeroAndNothingWrittenUnderThePrefix) {
    BRIX_RUN_UNDER_XVFB(
        "RealBinarySession.StartedWithoutSwitchesTheExitHotKeyEndsItWithZeroAndNothingWrittenUnderThePrefix");
    PlayToTheMainMenuAndLeave("real-binary-exit-key",
                              [](CRealBinaryDriver& driver) { return driver.Key("Exit by its hot key", "x"); });
}

// The installed game played by the in-process session's steps through the X
// server. After a step with a page, the pointer rests on no control and the
// window must show the page's static controls as the in-process run drew
// them. In the round, what the player sees of the game is the scoreboard:
// the time played runs once the round is laid and when play resumes after
// a pause, and the score changes when bricks fall.
class CRealSessionPlayer {
public:
    // The longest the player waits for the round to be laid and for bricks to fall.
    static constexpr int kRoundSeconds = 120;
    static constexpr int kBricksSeconds = 180;
    // The ship swept from side to side below the round, this far a look.
    static constexpr int kSweepLeft = 40, kSweepRight = 760, kSweepStride = 40, kSweepY = 500;

    explicit CRealSessionPlayer(CRealBinaryDriver& driver) : m_Driver(driver) {}

    // Every step in turn from the main menu; "" when all held, else the first
    // failure, naming its step. The program's exit code in *code.
    template <size_t N>
    std::string Play(const SStep (&steps)[N], int* code) {
        return PlaySteps(steps, N, code);
    }
    // The first count steps of a road.
    std::string PlaySteps(const SStep* steps, size_t count, int* code) {
        for (size_t i = 0; i < count; ++i) {
            const SStep& step = steps[i];
            std::string failed = Do(step, code);
            if (failed.empty() && PictureAfter(step.m_Name))
                failed = WaitForPage(step.m_Name);
            if (!failed.empty())
                return failed;
        }
        return "";
    }

private:
    std::string WaitForPage(const char* step) {
        std::string failed = m_Driver.MovePointer(step, kRestX, kRestY);
        if (failed.empty())
            failed = m_Driver.WaitForPage(step, PageAfter(step), kStepSeconds);
        // The time played as the page leaves it (standing while a page or the brick layer holds the game).
        if (failed.empty() && !m_Driver.Look(Rect(kTimeShown), &m_Time))
            failed = std::string(step) + ": the screen could not be read";
        return failed;
    }

    // One stride of the sweep; at either end the shoot button, which
    // launches a ball the ship holds.
    void Sweep(const char* step) {
        m_SweepX += m_SweepDirection * kSweepStride;
        if (m_SweepX >= kSweepRight || m_SweepX <= kSweepLeft) {
            m_SweepX = m_SweepX >= kSweepRight ? kSweepRight : kSweepLeft;
            m_SweepDirection = -m_SweepDirection;
            m_Driver.Click(step, int16_t(m_SweepX), kSweepY);
            return;
        }
        m_Driver.MovePointer(step, m_SweepX, kSweepY);
    }

    std::string Do(const SStep& step, int* code) {
        switch (step.m_Action) {
        case kClick:
            return m_Driver.Click(step.m_Name, step.m_X, step.m_Y);
        case kKey:
            return m_Driver.Key(step.m_Name, step.m_XKey);
        case kType:
            return m_Driver.Type(step.m_Name, step.m_Control);
        case kWaitForRound:
            return m_Driver.WaitForChange(step.m_Name, Rect(kTimeShown), m_Time, kRoundSeconds);
        case kShoot:
            return step.m_XKey ? m_Driver.Key(step.m_Name, step.m_XKey)
                               : m_Driver.Click(step.m_Name, m_SweepX, kSweepY);
        case kPlayUntilBricksFall:
        case kWaitForBricksToFall: {
            std::vector<unsigned char> score;
            if (!m_Driver.Look(Rect(kScoreShown), &score))
                return std::string(step.m_Name) + ": the screen could not be read";
            if (step.m_Action == kWaitForBricksToFall)
                return m_Driver.WaitForChange(step.m_Name, Rect(kScoreShown), score, kBricksSeconds);
            return m_Driver.WaitForChange(step.m_Name, Rect(kScoreShown), score, kBricksSeconds,
                                          [&] { Sweep(step.m_Name); });
        }
        case kWaitForPlay:
            return m_Driver.WaitForChange(step.m_Name, Rect(kTimeShown), m_Time, kStepSeconds);
        case kWaitForScreenshot:
            return m_Driver.WaitForPreferencesFile(step.m_Name, kScreenshotFile, kStepSeconds);
        case kWaitForExit:
            return m_Driver.WaitForExit(step.m_Name, kStepSeconds, code);
        }
        return std::string(step.m_Name) + ": no such action";
    }

    CRealBinaryDriver&          m_Driver;
    std::vector<unsigned char>  m_Time;
    int                         m_SweepX = 400;
    int                         m_SweepDirection = 1;
};

TEST(RealBinarySession, TheMouseRoadFromStartToExitLeavesThePlayersFinishedGameAScreenshotAndNothingUnderThePrefix) {
    BRIX_RUN_UNDER_XVFB("RealBinarySession."
                        "TheMouseRoadFromStartToExitLeavesThePlayersFinishedGameAScreenshotAndNothingUnderThePrefix");
    PlayFromTheMainMenu(
        "real-binary-session",
        [](CRealBinaryDriver& driver, int* code) { return CRealSessionPlayer(driver).Play(kMouseSession, code); },
        [](CInstalledGame& game) {
            uint32_t points = 0;
            ExpectOneFinishedGame(game.Preferences().string(), kPlayerName, &points);
            EXPECT_TRUE(std::filesystem::is_regular_file(game.Preferences() / kScreenshotFile));
        });
}

// The place of the step so named in a road.
template <size_t N>
size_t StepIndex(const SStep (&steps)[N], const char* name) {
    return size_t(&StepNamed(steps, name) - steps);
}

// The box's title and text in the in-process session's picture of it.
const CRect kDamagedFileBox(150, 225, 650, 378);

// A garbage set in the player's "Rounds": the installed game starts with a
// box naming the set it set aside; closed, the way to the
// round-set page is the usual one and the page lists every other set as the
// in-process session shows it. Closed by its window, the game ends with 0,
// the set kept beside as it was; a second start tells of nothing.
TEST(RealBinarySession, AGarbageSetOfThePlayersIsSetAsideToldOfOnceAndTheRoundSetPageListsTheOthers) {
    BRIX_RUN_UNDER_XVFB("RealBinarySession.AGarbageSetOfThePlayersIsSetAsideToldOfOnceAndTheRoundSetPageListsTheOthers");
    CInstalledGame game("real-binary-damaged-set");
    ASSERT_EQ(game.InstallReadOnlyAndMove(), 0) << ReadAll(game.Root() / "logs" / "install.txt");
    std::filesystem::create_directories(game.Preferences() / "Rounds");
    std::ofstream(game.Preferences() / "Rounds" / kDamagedSetFile, std::ios::binary) << GarbageSet();
    CXServer server;
    ASSERT_TRUE(server.IsOpen()) << "no connection to the X server";
    const std::string named = std::string("\"Rounds/") + kDamagedSetFile + "\"";
    {
        CRealBinaryDriver driver(&game, &server);
        if (!driver.HasXdotool())
            GTEST_SKIP() << "xdotool is not installed: nothing can play the installed game";
        driver.Start();
        ASSERT_EQ(driver.WaitForWindow("The window", kWindowName, kLoadSeconds), "");
        ASSERT_EQ(driver.RestPointer("The pointer rests"), "");
        ASSERT_EQ(driver.WaitForPage("The box", CPageRegion{kDamagedFileGolden, kDamagedFileBox}, kLoadSeconds), "");
        ASSERT_EQ(driver.Key("The box closed", "Return"), "");
        ASSERT_EQ(driver.WaitForPage("Start", PageAfter("Start"), kStepSeconds), "");
        int code = -1;
        ASSERT_EQ(CRealSessionPlayer(driver).PlaySteps(kMouseSession, StepIndex(kMouseSession, "The new player") + 1, &code), "");
        server.RequestClose(server.FindWindow(kWindowName));
        ASSERT_EQ(driver.WaitForExit("The program ends", kStepSeconds, &code), "");
        EXPECT_EQ(code, 0) << game.Printed();
        EXPECT_NE(game.Printed().find(named), std::string::npos) << game.Printed();
        EXPECT_EQ(ReadAll(game.Preferences() / "Rounds" / (std::string(kDamagedSetFile) + ".damaged")), GarbageSet());
        EXPECT_FALSE(std::filesystem::exists(game.Preferences() / "Rounds" / kDamagedSetFile));
    }
    // The second start: straight into the main menu, nothing told.
    CRealBinaryDriver driver(&game, &server);
    driver.Start();
    ASSERT_EQ(driver.WaitForWindow("The window again", kWindowName, kLoadSeconds), "");
    ASSERT_EQ(driver.RestPointer("The pointer rests again"), "");
    ASSERT_EQ(driver.WaitForPage("Start again", PageAfter("Start"), kLoadSeconds), "");
    int code = -1;
    ASSERT_EQ(driver.Key("Exit by its hot key", "x"), "");
    ASSERT_EQ(driver.WaitForExit("The program ends again", kStepSeconds, &code), "");
    EXPECT_EQ(code, 0) << game.Printed();
    EXPECT_EQ(game.Printed().find(named), std::string::npos) << game.Printed();
}

} // namespace
