// The installed game played through a real X server by xdotool, as a person
// plays it: this build installed into a read-only prefix of the test's own,
// started without switches with a home and XDG folders of its own and
// OpenAL's null back end, its window found by name, the pointer moved and
// clicked in the window's coordinates. Each step waits on what the player
// would see (the window, the main menu's buttons as the in-process start-up
// draws them) or on the program's end, never on a fixed time, and fails
// naming itself with a screenshot kept.

#include <gtest/gtest.h>

#include <string>

#include "tests/common/XvfbWindow.h"
#include "tests/integration/InstalledGame.h"
#include "tests/integration/RealBinaryDriver.h"

using namespace Integration;

namespace {

// The main menu's column of buttons, Play Game to Exit, in the in-process
// start-up's picture of its first frames: static controls only.
const CPageRegion kMainMenu = {"tests/integration/golden/main-menu-frame-120.png", CRect(347, 236, 454, 376)};
// The main menu's Exit in the window's coordinates.
const int kExitX = 400, kExitY = 360;
const int kStepSeconds = 60;

// The installed game started without switches up to its main menu, then
// left by the given way out: its exit code, nothing written under the prefix,
// the statistics saved on the way out.
template <class Leave>
void PlayToTheMainMenuAndLeave(const char* name, Leave leave) {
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
    ASSERT_EQ(driver.WaitForPage("The main menu", kMainMenu, kLoadSeconds), "");
    ASSERT_EQ(leave(driver), "");
    int code = -1;
    ASSERT_EQ(driver.WaitForExit("The program ends", kStepSeconds, &code), "");
    EXPECT_EQ(code, 0) << game.Printed();
    EXPECT_EQ(Differences(tree, Snapshot(game.Prefix())), "") << "the program wrote into its installed tree";
    EXPECT_TRUE(std::filesystem::is_regular_file(game.Preferences() / "Stats.dat"))
        << "the statistics are saved on the way out";
}

TEST(RealBinarySession, StartedWithoutSwitchesTheMainMenusExitEndsItWithZeroAndNothingWrittenUnderThePrefix) {
    BRIX_RUN_UNDER_XVFB(
        "RealBinarySession.StartedWithoutSwitchesTheMainMenusExitEndsItWithZeroAndNothingWrittenUnderThePrefix");
    PlayToTheMainMenuAndLeave("real-binary-exit",
                              [](CRealBinaryDriver& driver) { return driver.Click("Exit", kExitX, kExitY); });
}

// By keyboard alone: the Exit button's hot key.
TEST(RealBinarySession, StartedWithoutSwitchesTheExitHotKeyEndsItWithZeroAndNothingWrittenUnderThePrefix) {
    BRIX_RUN_UNDER_XVFB(
        "RealBinarySession.StartedWithoutSwitchesTheExitHotKeyEndsItWithZeroAndNothingWrittenUnderThePrefix");
    PlayToTheMainMenuAndLeave("real-binary-exit-key",
                              [](CRealBinaryDriver& driver) { return driver.Key("Exit by its hot key", "x"); });
}

} // namespace
