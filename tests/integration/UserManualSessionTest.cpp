// Options > User Manual while the game runs on: the viewer is started apart
// and never waited for. The installed game is played through the X server with
// a stand-in "xdg-open" first on its PATH, which notes its process and the
// document it was given and then sleeps far longer than the test waits:
// while it runs, the game's frames keep coming and its buttons answer (Done
// takes the options page back to the main menu); once it is ended, the game
// leaves no zombie child. The in-process run pictures the main menu's options
// page the installed game is clicked on, and finds its buttons at the places
// clicked.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

// The in-process driver before the X11 headers, whose macros clash with the system's names.
#include "tests/integration/SessionDriver.h"
#include "tests/common/XvfbWindow.h"
#include "tests/integration/InstalledGame.h"
#include "tests/integration/PlayerSession.h"
#include "tests/integration/RealBinaryDriver.h"

using namespace Integration;

namespace {

const char kOptionsPicture[] = "tests/integration/golden/session-main-menu-options.png";
// The options page's title and button captions, as the in-process run draws them.
const CRect kOptionsPage(314, 140, 486, 462);
// The page's buttons the installed game is clicked on, and a point inside each.
struct SButton {
    const char* m_Title;
    int16_t     m_X, m_Y;
};
const SButton kUserManual = {"User Manual", 400, 301};
const SButton kDone = {"Done", 399, 440};

// Longest waited for anything while the stand-in runs: well below its sleep,
// so a game that waits for the viewer fails here, not once it has ended.
const int kWhileTheViewerRuns = 10;
const int kViewerSleeps = 30;

// The main menu's buttons, as the in-process session draws them.
CPageRegion MainMenu() {
    const PlayerSession::SPagePicture* picture = PlayerSession::PictureAfter("Start");
    const PlayerSession::SArea& area = picture->m_Controls;
    return CPageRegion{picture->m_Golden, CRect(area.m_Left, area.m_Top, area.m_Right, area.m_Bottom)};
}

// The main menu's options page, opened by its hot key in the program's own
// start-up under Xvfb: its picture, and the buttons at the places the
// installed game is clicked at. Exit by its hot key ends the run with 0.
TEST(UserManualSession, TheMainMenusOptionsPageHoldsUserManualAndDoneWhereTheyAreClicked) {
    CSessionHome home;
    if (!IsXvfbChild()) {
        const int status =
            home.RunUnderXvfb("UserManualSession.TheMainMenusOptionsPageHoldsUserManualAndDoneWhereTheyAreClicked");
        if (status == -1)
            GTEST_SKIP() << "xvfb-run is not installed: the session does not run";
        EXPECT_EQ(status, 0) << "the session failed or the program did not end by itself";
        return;
    }
    CSessionDriver driver;
    ASSERT_TRUE(driver.TurnUntil([] { return CSessionDriver::FrontTitle() == "Main Menu"; }, 600));
    // Keys count once the screen has faded in.
    driver.TurnUntil([] { return CScreenFrame::Instance()->GetFadeMode() == CScreenFrame::kNoFade; }, 300);
    driver.Key(SDLK_o, 'o');
    ASSERT_TRUE(driver.TurnUntil([] { return CSessionDriver::FrontTitle() == "Options"; }, 120))
        << "the front page is \"" << CSessionDriver::FrontTitle() << "\"";
    for (const SButton& button : {kUserManual, kDone}) {
        CJWindow* control = CSessionDriver::FindControl(button.m_Title, CSessionDriver::Front());
        ASSERT_NE(control, nullptr) << button.m_Title;
        const CRect& at = control->GetVisibleScreenRect();
        EXPECT_TRUE(at.PtInRect(button.m_X, button.m_Y))
            << button.m_Title << ": " << button.m_X << "," << button.m_Y << " is not inside " << at.left << ","
            << at.top << " - " << at.right << "," << at.bottom;
    }
    driver.ExpectWindowAsGolden(kOptionsPicture, "session-main-menu-options");
    if (::testing::Test::HasFailure())
        return;
    driver.Key(SDLK_ESCAPE, 27);
    ASSERT_TRUE(driver.TurnUntil([] { return CSessionDriver::FrontTitle() == "Main Menu"; }, 120));
    driver.Key(SDLK_x, 'x');
    driver.Turn(600);
    ADD_FAILURE() << "the program did not end";
}

// The process's state letter and parent from /proc; false once it is gone (reaped).
bool ProcessState(pid_t process, char* state, pid_t* parent) {
    std::ifstream in("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return false;
    const size_t name = line.rfind(')');
    if (name == std::string::npos)
        return false;
    std::istringstream rest(line.substr(name + 1));
    int up = 0;
    rest >> *state >> up;
    *parent = pid_t(up);
    return true;
}

// The game's children that have ended and are not reaped.
std::vector<pid_t> Zombies(pid_t game) {
    std::vector<pid_t> zombies;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        char state = 0;
        pid_t parent = 0;
        if (ProcessState(pid_t(std::atoi(name.c_str())), &state, &parent) && parent == game && state == 'Z')
            zombies.push_back(pid_t(std::atoi(name.c_str())));
    }
    return zombies;
}

TEST(RealBinaryUserManual, TheViewerRunsApartTheGameDrawsAndAnswersMeanwhileAndLeavesNoZombie) {
    BRIX_RUN_UNDER_XVFB("RealBinaryUserManual.TheViewerRunsApartTheGameDrawsAndAnswersMeanwhileAndLeavesNoZombie");
    CInstalledGame game("real-binary-user-manual");
    ASSERT_EQ(game.InstallReadOnlyAndMove(), 0) << ReadAll(game.Root() / "logs" / "install.txt");
    CXServer server;
    ASSERT_TRUE(server.IsOpen()) << "no connection to the X server";

    // The stand-in viewer: its process and its argument noted at once (the note
    // written whole), then a sleep in the same process.
    const std::filesystem::path viewer = game.Root() / "viewer";
    const std::filesystem::path note = game.Root() / "logs" / "viewer.txt";
    std::filesystem::create_directories(viewer);
    {
        std::ofstream script(viewer / "xdg-open");
        script << "#!/bin/sh\n"
               << "printf '%s\\n%s\\n' \"$$\" \"$1\" > '" << note.string() << ".part'\n"
               << "mv '" << note.string() << ".part' '" << note.string() << "'\n"
               << "exec sleep " << kViewerSleeps << "\n";
    }
    chmod((viewer / "xdg-open").c_str(), 0755);
    const char* path = getenv("PATH");

    CRealBinaryDriver driver(&game, &server);
    if (!driver.HasXdotool())
        GTEST_SKIP() << "xdotool is not installed: nothing can play the installed game";
    driver.Start({{"PATH", viewer.string() + ":" + (path ? path : "/usr/bin:/bin")}});
    ASSERT_EQ(driver.WaitForWindow("The window", kWindowName, kLoadSeconds), "");
    ASSERT_EQ(driver.RestPointer("The pointer rests"), "");
    ASSERT_EQ(driver.WaitForPage("The main menu", MainMenu(), kLoadSeconds), "");
    ASSERT_EQ(driver.Key("Options by its hot key", "o"), "");
    ASSERT_EQ(driver.RestPointer("The pointer rests"), "");
    ASSERT_EQ(driver.WaitForPage("The options page", CPageRegion{kOptionsPicture, kOptionsPage}, 60), "");
    ASSERT_EQ(driver.Click("User Manual", kUserManual.m_X, kUserManual.m_Y), "");
    ASSERT_EQ(driver.WaitForFile("The viewer starts", note, kWhileTheViewerRuns), "");

    std::istringstream noted(ReadAll(note));
    pid_t started = 0;
    std::string document;
    noted >> started;
    noted.ignore(1);
    std::getline(noted, document);
    EXPECT_EQ(std::filesystem::path(document).filename(), "readme.htm") << document;
    EXPECT_TRUE(std::filesystem::is_regular_file(document)) << "the viewer is given the installed read-me: " << document;
    char state = 0;
    pid_t parent = 0;
    ASSERT_TRUE(ProcessState(started, &state, &parent)) << "the stand-in runs";
    EXPECT_EQ(parent, driver.GetProcess()) << "the game started the viewer itself";

    // While it runs: the page is drawn again wherever the window now shows it,
    // the frames keep coming, and Done answers.
    ASSERT_EQ(driver.RestPointer("The pointer rests"), "");
    ASSERT_EQ(driver.WaitForPage("The options page while the viewer runs", CPageRegion{kOptionsPicture, kOptionsPage},
                                 kWhileTheViewerRuns),
              "");
    const CRect whole(0, 0, 800, 600);
    std::vector<unsigned char> before;
    ASSERT_TRUE(driver.Look(whole, &before));
    ASSERT_EQ(driver.WaitForChange("The frames keep coming", whole, before, kWhileTheViewerRuns), "");
    ASSERT_EQ(driver.Click("Done", kDone.m_X, kDone.m_Y), "");
    ASSERT_EQ(driver.RestPointer("The pointer rests"), "");
    ASSERT_EQ(driver.WaitForPage("Done answers: the main menu", MainMenu(), kWhileTheViewerRuns), "");
    ASSERT_TRUE(ProcessState(started, &state, &parent) && state != 'Z')
        << "all the above came about while the viewer ran";

    // The viewer ends: the game reaps it at once, leaving no zombie.
    kill(started, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kWhileTheViewerRuns);
    while (ProcessState(started, &state, &parent) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(ProcessState(started, &state, &parent)) << "the ended viewer is left a zombie (state " << state << ")";
    EXPECT_EQ(Zombies(driver.GetProcess()), std::vector<pid_t>()) << "zombie children of the game";

    int code = -1;
    ASSERT_EQ(driver.Key("Exit by its hot key", "x"), "");
    ASSERT_EQ(driver.WaitForExit("The program ends", 60, &code), "");
    EXPECT_EQ(code, 0) << game.Printed();
}

} // namespace
