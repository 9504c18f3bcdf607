// A damaged round set of the player's met by the program's own start-up and
// main loop in a real window under Xvfb: the program starts with a box naming
// the set it set aside, and once the box is closed the way to the round-set
// page is the mouse session's, the page listing every other set. The outer
// run then finds the set kept beside under its ".damaged" name, its bytes as
// they were.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "foundation/Platform.h"
#include "tests/integration/DamagedSet.h"
#include "tests/integration/PlayerSession.h"
#include "tests/integration/SessionDriver.h"
#include "tests/integration/SessionPlayer.h"
#include "shell/RoundSetMenu.h"
#include "windows/MessageBox.h"
#include "windows/Static.h"

using namespace Integration;
using namespace PlayerSession;

namespace {

std::string ReadAllOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The preferences folder of the run under Xvfb, as the program finds it.
std::string PreferencesFolder() {
    const char* data = getenv("XDG_DATA_HOME");
    const std::string base = data && *data ? std::string(data) : std::string(getenv("HOME")) + "/.local/share";
    return base + "/Brixelon";
}

TEST(DamagedFileSession, AGarbageSetIsToldOfInABoxAtTheStartAndTheRoundSetPageListsTheOthers) {
    CSessionHome home;
    if (!IsXvfbChild()) {
        const int status =
            home.RunUnderXvfb("DamagedFileSession.AGarbageSetIsToldOfInABoxAtTheStartAndTheRoundSetPageListsTheOthers");
        if (status == -1)
            GTEST_SKIP() << "xvfb-run is not installed: the session does not run";
        EXPECT_EQ(status, 0) << "the session failed or the program did not end by itself";
        const std::string rounds = home.Preferences() + "/Rounds/";
        EXPECT_EQ(ReadAllOf(rounds + kDamagedSetFile + ".damaged"), GarbageSet());
        EXPECT_FALSE(std::filesystem::exists(rounds + kDamagedSetFile));
        return;
    }
    std::filesystem::create_directories(PreferencesFolder() + "/Rounds");
    std::ofstream(PreferencesFolder() + "/Rounds/" + kDamagedSetFile, std::ios::binary) << GarbageSet();

    CSessionDriver driver;
    ASSERT_TRUE(driver.TurnUntil([] { return CSessionDriver::FrontTitle() == kDamagedFileTitle; }, 600))
        << "no box: " << CSessionDriver::FrontTitle();
    const std::string text = static_cast<CJMessageBox*>(CSessionDriver::Front())->GetTextWindow()->GetTitleJ().GetCharPtr();
    EXPECT_NE(text.find(std::string("\"Rounds/") + kDamagedSetFile + "\""), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("\"Rounds/") + kDamagedSetFile + ".damaged\""), std::string::npos) << text;
    driver.ExpectWindowAsGolden(kDamagedFileGolden, "session-damaged-file");

    driver.Key(SDLK_RETURN, 13);
    // The mouse session's way to the round-set page (its pictures differ behind
    // the pages: the menu's round has played on while the box was open).
    CSessionPlayer player(driver, false);
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(player.PlaySteps(kMouseSession, SessionStepIndex(kMouseSession, "The new player") + 1));
    ASSERT_EQ(CSessionDriver::FrontTitle(), "Select Round Set");
    const CSelectRoundSetMenu* page = static_cast<const CSelectRoundSetMenu*>(CSessionDriver::Front());
    std::set<std::string> names;
    for (uint32_t i = 0; i < page->GetItems().GetNumItems(); ++i) {
        const std::string line = page->GetItems().GetJString(i).GetCharPtr();
        names.insert(line.substr(0, line.find('\t')));
    }
    EXPECT_EQ(names, (std::set<std::string>{"Brixelon Deep Realms Standard", "Classic", "Sample Set", "Workshop Sample"}));
    if (::testing::Test::HasFailure())
        return;                                     // the test's outcome: the program's own end would be 0
    // The player closes the window: the program ends by itself, with 0.
    QuitGame();
    driver.Turn(600);
    ADD_FAILURE() << "the program did not end when its window was closed";
}

} // namespace
