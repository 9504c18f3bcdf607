// The program's start: the real binary run as a child in a program folder of
// its own ("/exit" after a whole load, a crash in the main loop, a video
// driver that cannot start), and under Xvfb the real start-up and main loop
// run in this process on a counter of the test's own, up to the main menu.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <cstdio>
#include <string>
#include <poll.h>
#include <set>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bricks/RoundList.h"
#include "foundation/Platform.h"
#include "foundation/Rand.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "shell/Entry.h"
#include "shell/MainMenu.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/common/XvfbWindow.h"
#include "tests/integration/CaseProgramFolder.h"
#include "tests/integration/ChildProcess.h"
#include "tests/integration/ShippedGame.h"

using namespace Integration;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file below the folder with its size and contents' length, caches left out.
std::map<std::string, uintmax_t> FilesBelow(const fs::path& folder) {
    std::map<std::string, uintmax_t> files;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        const std::string path = it->path().string();
        if (path.find("/Cache") != std::string::npos) {
            if (it->is_directory(ignored))
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ignored))
            files[path] = it->file_size(ignored);
    }
    return files;
}

// The files added, changed or gone between two listings, one a line.
std::string Changes(const std::map<std::string, uintmax_t>& before, const std::map<std::string, uintmax_t>& after) {
    std::string changes;
    for (const auto& file : after) {
        auto was = before.find(file.first);
        if (was == before.end())
            changes += "added " + file.first + "\n";
        else if (was->second != file.second)
            changes += "changed " + file.first + "\n";
    }
    for (const auto& file : before)
        if (!after.count(file.first))
            changes += "gone " + file.first + "\n";
    return changes;
}

// The program in a folder of its own: the binary linked in beside a "Data"
// of the shipped resources, a home and a preferences folder of its own.
class CProgramRun {
public:
    // left out: entries of data/Resources the test puts in place itself
    explicit CProgramRun(const char* name, const std::set<std::string>& leftOut = {}) : m_Folder(name, leftOut) {
        const fs::path binary = fs::path(ProgramFolder()).parent_path() / "Brixelon";
        m_Binary = fs::path(m_Folder.Folder()) / "Brixelon";
        std::error_code error;
        fs::create_hard_link(binary, m_Binary, error);
        if (error)
            fs::copy_file(binary, m_Binary, error);
        fs::create_directories(Home());
        fs::create_directories(Preferences());
    }

    fs::path Home() const           { return fs::path(m_Folder.Folder()) / "home"; }
    fs::path Preferences() const    { return fs::path(m_Folder.Folder()) / "xdg" / "Brixelon"; }
    fs::path Folder() const         { return m_Folder.Folder(); }
    fs::path Resources() const      { return fs::path(m_Folder.Folder()) / "Data" / "Resources"; }
    bool     HasBinary() const      { return fs::exists(m_Binary); }

    // Starts the program with the arguments and the driver; its standard output and error go to files.
    pid_t Start(const std::vector<std::string>& arguments, const char* videoDriver = "dummy") {
        const pid_t child = fork();
        if (child != 0)
            return child;
        setenv("HOME", Home().c_str(), 1);
        setenv("XDG_DATA_HOME", (Folder() / "xdg").c_str(), 1);
        setenv("SDL_VIDEODRIVER", videoDriver, 1);
        if (chdir("/") != 0)
            _exit(120);
        if (!freopen((Folder() / "stdout.txt").c_str(), "w", stdout) ||
            !freopen((Folder() / "stderr.txt").c_str(), "w", stderr))
            _exit(122);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(m_Binary.c_str()));
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(m_Binary.c_str(), argv.data());
        _exit(121);
    }
    std::string Output() const { return ReadAll(Folder() / "stdout.txt"); }
    std::string Errors() const { return ReadAll(Folder() / "stderr.txt"); }

private:
    CCaseProgramFolder  m_Folder;
    fs::path            m_Binary;
};

const int kLoadSeconds = 300;

TEST(StartUp, ExitAfterLoadingEndsWithZeroAndWritesNothingOutsideTheTestHome) {
    CProgramRun run("program-exit");
    ASSERT_TRUE(run.HasBinary());
    const fs::path data = fs::path(BRIX_SOURCE_DIR) / "data";
    const auto dataBefore = FilesBelow(data);
    const auto programBefore = FilesBelow(ProgramFolder());
    EXPECT_EQ(Integration::WaitForChild(run.Start({"/exit"}), kLoadSeconds), 0) << run.Errors();
    EXPECT_EQ(Changes(dataBefore, FilesBelow(data)), "") << "the program wrote into the data folder";
    EXPECT_EQ(Changes(programBefore, FilesBelow(ProgramFolder())), "") << "the program wrote beside the test binary";
    EXPECT_TRUE(fs::exists(run.Preferences())) << "the preferences folder is the test's own";
}

// Waits until a file of the folder whose name begins so is opened, or the
// child ends, or the time is up; "" when it was opened, else what happened.
std::string WaitForAnOpen(int watch, const std::string& prefix, pid_t child, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    alignas(inotify_event) char events[4096];
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(child, nullptr, WNOHANG) != 0)
            return "the program ended by itself";
        pollfd ready = {watch, POLLIN, 0};
        if (poll(&ready, 1, 200) <= 0)
            continue;
        const ssize_t length = read(watch, events, sizeof(events));
        for (ssize_t at = 0; at < length;) {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->len && std::string(event->name).rfind(prefix, 0) == 0)
                return "";
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return "nothing opened \"" + prefix + "...\" within " + std::to_string(seconds) + " s";
}

TEST(StartUp, ACrashInTheMainLoopEndsWith42AndLeavesTheStatisticsAsSaved) {
    // The program's frames in a folder of the run's own: the channel logo, which
    // the main loop reads when it first draws the menu's playfield, a copy
    // whose opening the test sees; the rest linked.
    CProgramRun run("program-crash", {"Frames"});
    ASSERT_TRUE(run.HasBinary());
    const fs::path frames = run.Resources() / "Frames";
    fs::create_directories(frames);
    for (const auto& entry : fs::directory_iterator(fs::path(BRIX_SOURCE_DIR) / "data" / "Resources" / "Frames")) {
        if (entry.path().filename().string().rfind("Channel Logo", 0) == 0)
            fs::copy_file(entry.path(), frames / entry.path().filename());
        else
            fs::create_symlink(entry.path(), frames / entry.path().filename());
    }
    // A whole load first: the preferences folder made as a player's is.
    ASSERT_EQ(Integration::WaitForChild(run.Start({"/exit"}), kLoadSeconds), 0) << run.Errors();
    // A statistics file that is not the program's own writing: any save would change it.
    const std::string stats = "CStats\r\n{\r\n}\r\n";
    std::ofstream(run.Preferences() / "Stats.dat", std::ios::binary) << stats;
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, frames.c_str(), IN_OPEN), 0);
    const pid_t child = run.Start({});
    // The crash comes once the main loop draws: well after the set-up.
    const std::string drawn = WaitForAnOpen(watch, "Channel Logo", child, kLoadSeconds);
    close(watch);
    if (!drawn.empty())
        kill(child, SIGKILL);
    ASSERT_EQ(drawn, "") << "the main loop's first frame: " << run.Errors();
    kill(child, SIGSEGV);
    EXPECT_EQ(Integration::WaitForChild(child, 30), 42);
    EXPECT_EQ(ReadAll(run.Preferences() / "Stats.dat"), stats);
}

TEST(StartUp, AVideoDriverThatCannotStartPrintsTheErrorAndReturnsOne) {
    CProgramRun run("program-no-video");
    ASSERT_TRUE(run.HasBinary());
    fs::remove_all(run.Preferences().parent_path());
    const auto before = FilesBelow(run.Folder());
    EXPECT_EQ(Integration::WaitForChild(run.Start({}, "nonexistent"), 60), 1);
    EXPECT_EQ(run.Errors().rfind("ERROR: SDL_Init() failed: ", 0), 0u) << run.Errors();
    auto after = FilesBelow(run.Folder());
    after.erase((run.Folder() / "stdout.txt").string());
    after.erase((run.Folder() / "stderr.txt").string());
    EXPECT_EQ(Changes(before, after), "") << "a file was made";
    EXPECT_FALSE(fs::exists(run.Preferences().parent_path())) << "the preferences folder was made";
}

// A performance counter of the test's own: a sixtieth of a second a turn.
int64_t s_Counter = 0;
int64_t ReadCounter() { return s_Counter; }
// The millisecond clock on the same counter, once the start-up is over.
uint32_t ReadTicks() { return uint32_t(s_Counter / 1000); }

TEST(StartUp, UnderXvfbTheProgramStartsIntoItsMainMenuWithARoundPlayingBehindIt) {
    if (!IsXvfbChild()) {
        // The picture of this run only: one left by an earlier run goes first.
        const std::string picture = std::string(getenv("HOME")) + "/test-pictures/xvfb-main-menu.png";
        std::remove(picture.c_str());
        int status = RunTestUnderXvfb("StartUp.UnderXvfbTheProgramStartsIntoItsMainMenuWithARoundPlayingBehindIt");
        if (status == -1)
            GTEST_SKIP() << "xvfb-run is not installed: no X server to start the program in";
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ComparePictureWithGolden(picture, "tests/integration/golden/main-menu-frame-120.png"), "");
        return;
    }
    const fs::path previous = fs::current_path();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SetCurrentDirectoryToProgramDirectory();
    s_Counter = 1000000;
    const PerformanceCounterSource previousCounter = SetPerformanceCounterSource(ReadCounter, 1000000);
    // The same frames on every run: the generators start from fixed seeds
    // (they were seeded from the real clock when the program began), and once
    // the start-up has waited out its splash on the real clock the
    // millisecond clock follows the counter too.
    NetRand.Seed(0x5eed);
    LocalRand.Seed(0x10ca1);
    SetupGame();
    const TickSource previousTicks = SetTickSource(ReadTicks);
    CBrixelon* game = pBrixelonTheGame;
    ASSERT_NE(game, nullptr);
    // The pointer at a place of its own, clear of the buttons: where the X
    // server or the start-up left it differs from run to run.
    SDL_WarpMouse(700, 450);
    const uint32_t updates = game->GetUpdateCount();
    for (int turn = 0; turn < 120; ++turn) {
        s_Counter += 1000000 / 60 + 1;
        RunMainLoopTurn();
    }
    // One update a turn on the counter; the first turn catches up to its limit.
    EXPECT_GE(game->GetUpdateCount() - updates, 120u);
    EXPECT_LE(game->GetUpdateCount() - updates, 125u);
    EXPECT_TRUE(game->IsInMainMenuMode());
    EXPECT_NE(CBrixelonMainMenu::GetLive(), nullptr);
    CPlayfield* playfield = game->GetPlayfield();
    EXPECT_EQ(playfield->GetMenuRoundIndex(), uint32_t(CRoundList::Instance().Find("Main Menu Start")));
    EXPECT_GT(playfield->GetBrickList()->GetNum(), 0u);
    char driver[32] = {};
    SDL_VideoDriverName(driver, sizeof(driver));
    EXPECT_STREQ(driver, "x11");
    CFrame window;
    ASSERT_TRUE(GrabScreenWindow(&window));
    EXPECT_FALSE(WriteTestPicture(&window, "xvfb-main-menu").empty());
    EXPECT_EQ(CompareWithGolden(&window, "tests/integration/golden/main-menu-frame-120.png"), "");
    delete game;
    SetTickSource(previousTicks);
    SetPerformanceCounterSource(previousCounter);
    fs::current_path(previous);
}

} // namespace
