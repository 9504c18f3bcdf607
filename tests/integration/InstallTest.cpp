// The installed game: this build installed by "cmake --install" into a
// prefix of the test's own, made read-only and moved to another folder, then
// started as a player starts it - headless with "/exit", and under Xvfb
// without switches in a real window that the window manager's close request
// ends. The program finds its shared folder from wherever it was moved, writes
// only into the player's folders, and the desktop entry and icons are the
// ones the desktop looks up.

#include <gtest/gtest.h>

// Before the X11 headers, whose macros clash with the system's names.
#include "images/Frame.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/common/XvfbWindow.h"
#include "tests/integration/InstalledGame.h"
#include "tests/integration/PlayerSession.h"
#include "tests/integration/RealBinaryDriver.h"

using namespace Integration;

namespace fs = std::filesystem;

namespace {

// The PNG's width and height from its header; 0 x 0 when it is no PNG.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& path) {
    const std::string bytes = ReadAll(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto big = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    return {big(16), big(20)};
}

// ---------------------------------------------------------------- the installed tree

TEST(Install, TheTreeHoldsTheProgramItsDataAndTheDesktopEntryWithItsIcons) {
    CInstalledGame game("install-tree");
    const fs::path data = fs::path(BRIX_SOURCE_DIR) / "data";
    const std::vector<std::string> shipped = FilesBelow(data);
    ASSERT_EQ(game.Install(), 0) << ReadAll(game.Root() / "logs" / "install.txt");
    const fs::path prefix = game.Root() / "staging";
    EXPECT_EQ(access((prefix / "bin" / "brixelon").c_str(), X_OK), 0);
    EXPECT_TRUE(fs::is_directory(prefix / "share" / "brixelon" / "Data" / "Resources"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "brixelon" / "readme.htm"));
    EXPECT_FALSE(fs::exists(prefix / "share" / "brixelon" / "Data" / "Cache")) << "what loading builds is not shipped";

    // Every shipped file of the data folder is there, as long (one another
    // test removed meanwhile is left out).
    for (const std::string& file : shipped) {
        if (file.rfind("Cache/", 0) == 0 || !fs::exists(data / file))
            continue;
        const fs::path installed = prefix / "share" / "brixelon" / "Data" / file;
        ASSERT_TRUE(fs::exists(installed)) << file;
        ASSERT_EQ(fs::file_size(installed), fs::file_size(data / file)) << file;
    }

    // The entry names the program and the icon the theme lookup finds at each size.
    const std::string entry = ReadAll(prefix / "share" / "applications" / "brixelon.desktop");
    for (const char* line : {"Type=Application\n", "Exec=brixelon\n", "Icon=brixelon\n", "Categories=Game;ArcadeGame;\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    for (uint32_t size : {32u, 48u, 64u, 128u, 256u}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const fs::path icon = prefix / "share" / "icons" / "hicolor" / folder / "apps" / "brixelon.png";
        EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
    }
    const std::string validate = FindInPath("desktop-file-validate");
    if (validate.empty())
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    const fs::path report = game.Root() / "logs" / "validate.txt";
    EXPECT_EQ(WaitForChild(Spawn({validate, (prefix / "share" / "applications" / "brixelon.desktop").string()}, report, {},
                         game.Root()),
                   60),
              0)
        << ReadAll(report);
    EXPECT_EQ(ReadAll(report), "") << "warnings or hints";
}

TEST(Install, AMovedReadOnlyTreeLoadsAndWritesOnlyIntoThePlayersFolders) {
    CInstalledGame game("install-exit");
    ASSERT_EQ(game.InstallReadOnlyAndMove(), 0) << ReadAll(game.Root() / "logs" / "install.txt");
    const auto tree = Snapshot(game.Prefix());
    const auto elsewhere = game.Elsewhere();

    EXPECT_EQ(WaitForChild(game.Start({"/exit"}, "dummy"), kLoadSeconds), 0) << game.Printed();
    EXPECT_EQ(Differences(tree, Snapshot(game.Prefix())), "") << "the program wrote into its installed tree";
    EXPECT_EQ(Differences(elsewhere, game.Elsewhere()), "") << "the program wrote outside the preferences folder";
    // What loading builds by data name lands in the preferences folder's "Data".
    const std::vector<std::string> caches = FilesBelow(game.Preferences() / "Data" / "Cache");
    EXPECT_GT(CountWithExtension(caches, ".Frame"), 0u);
    EXPECT_GT(CountWithExtension(caches, ".Sequence"), 0u);
    EXPECT_TRUE(fs::exists(game.Preferences() / "INI")) << "the settings live in the preferences folder";
}

// The cache names that stand for an image of the data folder: the frame cache
// "Cache/<folder>/<name>.Frame", and for a frame of a sequence folder "-<name>"
// the sequence cache "Cache/<parent>/<name>.Sequence".
std::vector<std::string> CacheNamesFor(const std::string& image) {
    const fs::path path(image);
    const fs::path folder = path.parent_path();
    std::vector<std::string> names = {(fs::path("Cache") / folder / path.stem()).string() + ".Frame"};
    const std::string last = folder.filename().string();
    if (!last.empty() && last[0] == '-')
        names.push_back((fs::path("Cache") / folder.parent_path() / last.substr(1)).string() + ".Sequence");
    return names;
}

TEST(Install, ASecondStartReadsNoImageThatThePreferencesCacheHolds) {
    const std::string strace = FindInPath("strace");
    ASSERT_NE(strace, "") << "strace is not installed (./brixelon.sh installs it): the files a start opens "
                             "cannot be watched";
    CInstalledGame game("install-warm");
    ASSERT_EQ(game.InstallReadOnlyAndMove(), 0) << ReadAll(game.Root() / "logs" / "install.txt");
    ASSERT_EQ(WaitForChild(game.Start({"/exit"}, "dummy"), kLoadSeconds), 0) << game.Printed();

    const fs::path trace = game.Root() / "logs" / "trace.txt";
    ASSERT_EQ(WaitForChild(game.Start({"/exit"}, "dummy",
                              {strace, "-f", "-qq", "-e", "trace=open,openat", "-o", trace.string()}),
                   kLoadSeconds),
              0)
        << game.Printed();

    // Successful opens: images of the installed data by how often each was
    // opened, and every file made in the preferences folder's cache.
    const std::string data = (game.Shared() / "Data").string() + "/";
    const std::string cache = (game.Preferences() / "Data" / "Cache").string() + "/";
    const std::set<std::string> images = {".tga", ".rla", ".jpg", ".jpeg", ".bmp", ".png"};
    std::map<std::string, int> imageOpens;
    std::string made;
    size_t cachesRead = 0;
    std::istringstream lines(ReadAll(trace));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t quote = line.find('"');
        const size_t end = quote == std::string::npos ? quote : line.find('"', quote + 1);
        if (end == std::string::npos || line.find("= -1 ") != std::string::npos)
            continue;
        const std::string path = line.substr(quote + 1, end - quote - 1);
        if (path.rfind(cache, 0) == 0) {
            if (line.find("O_CREAT") != std::string::npos)
                made += path + "\n";
            else
                ++cachesRead;
            continue;
        }
        std::string extension = fs::path(path).extension().string();
        for (char& c : extension)
            c = char(tolower(c));
        if (path.rfind(data, 0) == 0 && images.count(extension))
            ++imageOpens[path.substr(data.size())];
    }
    EXPECT_GT(cachesRead, 0u) << "the second start read its caches";
    EXPECT_EQ(made, "") << "the second start built caches again";
    // A cached image is opened once, to find which file the cache stands for;
    // building it from its source opens it again.
    std::string loaded;
    size_t cached = 0;
    for (const auto& image : imageOpens)
        for (const std::string& name : CacheNamesFor(image.first))
            if (fs::exists(game.Preferences() / "Data" / name)) {
                ++cached;
                if (image.second > 1)
                    loaded += image.first + " opened " + std::to_string(image.second) + " times\n";
            }
    EXPECT_GT(cached, 0u);
    EXPECT_EQ(loaded, "");
}

// ---------------------------------------------------------------- a real window

// The main menu as the in-process run pictures it: its buttons, which hold
// neither the animated background nor the pointer.
CPageRegion MainMenuRegion() {
    const PlayerSession::SPagePicture* menu = PlayerSession::PictureAfter("Start");
    return menu ? CPageRegion{menu->m_Golden, CRect(menu->m_Controls.m_Left, menu->m_Controls.m_Top,
                                                      menu->m_Controls.m_Right, menu->m_Controls.m_Bottom)}
                : CPageRegion{"", CRect()};
}

TEST(Install, UnderXvfbTheMovedReadOnlyTreeOpensItsWindowAndTheCloseRequestEndsItWithStatistics) {
    if (!IsXvfbChild()) {
        // The picture of this run only: one left by an earlier run goes first.
        const std::string picture = std::string(getenv("HOME")) + "/test-pictures/installed-window.png";
        std::remove(picture.c_str());
        const int status =
            RunTestUnderXvfb("Install.UnderXvfbTheMovedReadOnlyTreeOpensItsWindowAndTheCloseRequestEndsItWithStatistics");
        if (status == -1)
            GTEST_SKIP() << "xvfb-run is not installed: no X server to start the installed game in";
        EXPECT_EQ(status, 0);
        // The kept picture is the game's 800 x 600 and shows the main menu.
        unsigned width = 0, height = 0;
        std::vector<unsigned char> rgba;
        ASSERT_TRUE(ReadTestPng(picture.c_str(), &width, &height, &rgba)) << "no picture " << picture;
        ASSERT_EQ(width, 800u);
        ASSERT_EQ(height, 600u);
        EXPECT_EQ(CRealBinaryDriver::ComparePage(rgba, width, CPoint(0, 0), MainMenuRegion()), "");
        return;
    }
    CInstalledGame game("install-window");
    ASSERT_EQ(game.InstallReadOnlyAndMove(), 0) << ReadAll(game.Root() / "logs" / "install.txt");
    const auto tree = Snapshot(game.Prefix());
    CXServer server;
    ASSERT_TRUE(server.IsOpen()) << "no connection to the X server";
    CRealBinaryDriver driver(&game, &server);
    ASSERT_TRUE(driver.HasXdotool()) << "xdotool is not installed (./brixelon.sh installs it)";

    driver.Start();
    // A first start builds the image caches: the load may take long under the sanitizers.
    ASSERT_EQ(driver.WaitForWindow("The window", kWindowName, kLoadSeconds), "");
    // The pointer off the buttons, whose look it would change (the game draws its own).
    ASSERT_EQ(driver.RestPointer("The pointer rests"), "");
    // The window shows the main menu's buttons as the in-process run draws them.
    ASSERT_EQ(driver.WaitForPage("The main menu", MainMenuRegion(), kLoadSeconds), "");
    std::vector<unsigned char> shown;
    ASSERT_TRUE(driver.Look(CRect(0, 0, 800, 600), &shown));
    CFrame picture;
    picture.Initialize(800, 600, 32);
    for (uint32_t y = 0; y < 600; ++y) {
        uint8_t* row = picture.GetBuffer() + size_t(picture.GetYTable()[y]) * 4;
        for (uint32_t x = 0; x < 800; ++x) {
            const size_t at = (size_t(y) * 800 + x) * 3;
            row[x * 4] = shown[at + 2];                  // a 32-bit frame holds blue, green, red
            row[x * 4 + 1] = shown[at + 1];
            row[x * 4 + 2] = shown[at];
            row[x * 4 + 3] = 255;
        }
    }
    EXPECT_NE(WriteTestPicture(&picture, "installed-window"), "");

    // Whatever loading wrote goes: the close request must write the statistics anew.
    std::error_code removed;
    fs::remove(game.Preferences() / "Stats.dat", removed);
    ASSERT_FALSE(removed) << removed.message();
    server.RequestClose(driver.GetWindow());
    int code = -1;
    EXPECT_EQ(driver.WaitForExit("The close request ends the game", 120, &code), "");
    EXPECT_EQ(code, 0) << game.Printed();
    EXPECT_TRUE(fs::is_regular_file(game.Preferences() / "Stats.dat")) << "the statistics were saved on the way out";
    EXPECT_EQ(Differences(tree, Snapshot(game.Prefix())), "") << "the program wrote into its installed tree";
}

} // namespace
