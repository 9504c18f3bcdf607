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

#include "tests/common/PngWriter.h"
#include "tests/common/XvfbWindow.h"

namespace fs = std::filesystem;

namespace {

const int kLoadSeconds = 300;
const char kWindowName[] = "Brixelon: Deep Realms";

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every entry below the folder: its kind, size, contents' checksum and time
// of change, so a file made and removed again shows in its folder's time.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(folder, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        struct stat info;
        if (lstat(it->path().c_str(), &info) != 0)
            continue;
        std::ostringstream line;
        line << (S_ISDIR(info.st_mode) ? "folder" : S_ISLNK(info.st_mode) ? "link" : "file") << " mode "
             << (info.st_mode & 07777) << " time " << info.st_mtim.tv_sec << "." << info.st_mtim.tv_nsec;
        if (S_ISREG(info.st_mode)) {
            const std::string bytes = ReadAll(it->path());
            line << " size " << bytes.size() << " crc "
                 << crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size()));
        }
        entries[fs::relative(it->path(), folder).string()] = line.str();
    }
    return entries;
}

std::string Differences(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after) {
    std::string differences;
    for (const auto& entry : after) {
        auto was = before.find(entry.first);
        if (was == before.end())
            differences += "added " + entry.first + "\n";
        else if (was->second != entry.second)
            differences += "changed " + entry.first + ": " + was->second + " -> " + entry.second + "\n";
    }
    for (const auto& entry : before)
        if (!after.count(entry.first))
            differences += "gone " + entry.first + "\n";
    return differences;
}

std::vector<std::string> FilesBelow(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(folder, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        if (it->is_regular_file(ignored))
            files.push_back(fs::relative(it->path(), folder).string());
    return files;
}

size_t CountWithExtension(const std::vector<std::string>& files, const char* extension) {
    size_t count = 0;
    for (const std::string& file : files)
        count += fs::path(file).extension() == extension;
    return count;
}

void SetWritable(const fs::path& folder, bool writable) {
    std::error_code ignored;
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const auto options = writable ? fs::perm_options::add : fs::perm_options::remove;
    fs::permissions(folder, writable ? fs::perms::owner_write : write, options, ignored);
    for (auto it = fs::recursive_directory_iterator(folder, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        if (!it->is_symlink(ignored))
            fs::permissions(it->path(), writable ? fs::perms::owner_write : write, options, ignored);
}

// Runs the program with the arguments, no shell; standard output and error to the files.
pid_t Spawn(const std::vector<std::string>& argv, const fs::path& output,
            const std::vector<std::pair<std::string, std::string>>& environment, const fs::path& workingFolder) {
    const pid_t child = fork();
    if (child != 0)
        return child;
    for (const auto& variable : environment)
        setenv(variable.first.c_str(), variable.second.c_str(), 1);
    if (chdir(workingFolder.c_str()) != 0)
        _exit(120);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0)
        _exit(122);
    dup2(out, 1);
    dup2(out, 2);
    close(out);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(121);
}

// The exit code, -signal when a signal ended it, -1000 when it had to be killed.
int Wait(pid_t child, int seconds) {
    for (int waited = 0; waited < seconds * 20; ++waited) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1000;
}

// A prefix of the test's own below the private home, with the player's
// folders (home, the XDG folders) and a working folder beside it.
class CInstalledGame {
public:
    explicit CInstalledGame(const char* name) : m_Root(fs::path(BRIX_TEST_HOME) / name) {
        Remove();
        for (const char* folder : {"home", "xdg-data", "xdg-config", "xdg-cache", "xdg-state", "work", "logs"})
            fs::create_directories(m_Root / folder);
    }
    ~CInstalledGame() { Remove(); }

    // "cmake --install" of this build into <root>/staging; its exit code.
    int Install() const {
        return Wait(Spawn({BRIX_CMAKE, "--install", BRIX_BUILD_DIR, "--prefix", (m_Root / "staging").string()},
                          m_Root / "logs" / "install.txt", {}, m_Root),
                    kLoadSeconds);
    }
    // The tree moves to <root>/moved/prefix and loses every write permission
    // (moved first: a folder without them cannot be moved by a plain user).
    bool MakeReadOnlyAndMove() const {
        std::error_code error;
        fs::create_directories(m_Root / "moved", error);
        fs::rename(m_Root / "staging", Prefix(), error);
        SetWritable(Prefix(), false);
        return !error;
    }
    int InstallReadOnlyAndMove() const {
        const int installed = Install();
        return installed == 0 && MakeReadOnlyAndMove() ? 0 : installed == 0 ? -1 : installed;
    }

    // The installed program, started through the wrapper's command when there is one.
    pid_t Start(const std::vector<std::string>& arguments, const char* videoDriver,
                const std::vector<std::string>& wrapper = {}) const {
        std::vector<std::string> argv = wrapper;
        argv.push_back((Prefix() / "bin" / "brixelon").string());
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<std::pair<std::string, std::string>> environment = {
            {"HOME", (m_Root / "home").string()},
            {"XDG_DATA_HOME", (m_Root / "xdg-data").string()},
            {"XDG_CONFIG_HOME", (m_Root / "xdg-config").string()},
            {"XDG_CACHE_HOME", (m_Root / "xdg-cache").string()},
            {"XDG_STATE_HOME", (m_Root / "xdg-state").string()},
            {"SDL_VIDEODRIVER", videoDriver},
            {"ALSOFT_DRIVERS", "null"}};
        // The leak checker cannot run under a tracer, which it needs itself.
        if (!wrapper.empty())
            environment.push_back({"ASAN_OPTIONS", "detect_leaks=0"});
        return Spawn(argv, Output(), environment, m_Root / "work");
    }

    fs::path Root() const           { return m_Root; }
    fs::path Prefix() const         { return m_Root / "moved" / "prefix"; }
    fs::path Shared() const         { return Prefix() / "share" / "brixelon"; }
    fs::path Preferences() const    { return m_Root / "xdg-data" / "Brixelon"; }
    fs::path Output() const         { return m_Root / "logs" / "output.txt"; }
    std::string Printed() const     { return ReadAll(Output()); }

    // Every folder the program was given besides the preferences folder.
    std::map<std::string, std::string> Elsewhere() const {
        std::map<std::string, std::string> all;
        for (const char* folder : {"home", "xdg-config", "xdg-cache", "xdg-state", "work"})
            for (const auto& entry : Snapshot(m_Root / folder))
                all[std::string(folder) + "/" + entry.first] = entry.second;
        for (const auto& entry : fs::directory_iterator(m_Root / "xdg-data"))
            if (entry.path().filename() != "Brixelon")
                all["xdg-data/" + entry.path().filename().string()] = "present";
        return all;
    }

private:
    void Remove() const {
        std::error_code ignored;
        if (fs::exists(m_Root, ignored))
            SetWritable(m_Root, true);
        fs::remove_all(m_Root, ignored);
    }

    fs::path m_Root;
};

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
    EXPECT_EQ(Wait(Spawn({validate, (prefix / "share" / "applications" / "brixelon.desktop").string()}, report, {},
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

    EXPECT_EQ(Wait(game.Start({"/exit"}, "dummy"), kLoadSeconds), 0) << game.Printed();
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
    if (strace.empty())
        GTEST_SKIP() << "strace is not installed: the files a start opens cannot be watched";
    CInstalledGame game("install-warm");
    ASSERT_EQ(game.InstallReadOnlyAndMove(), 0) << ReadAll(game.Root() / "logs" / "install.txt");
    ASSERT_EQ(Wait(game.Start({"/exit"}, "dummy"), kLoadSeconds), 0) << game.Printed();

    const fs::path trace = game.Root() / "logs" / "trace.txt";
    ASSERT_EQ(Wait(game.Start({"/exit"}, "dummy",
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

// What the test asks of the X server, through the library SDL itself loads.
class CXServer {
public:
    CXServer() {
        m_Library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!m_Library)
            return;
        Resolve(m_OpenDisplay, "XOpenDisplay");
        Resolve(m_CloseDisplay, "XCloseDisplay");
        Resolve(m_QueryTree, "XQueryTree");
        Resolve(m_FetchName, "XFetchName");
        Resolve(m_Free, "XFree");
        Resolve(m_GetImage, "XGetImage");
        Resolve(m_GetAttributes, "XGetWindowAttributes");
        Resolve(m_InternAtom, "XInternAtom");
        Resolve(m_SendEvent, "XSendEvent");
        Resolve(m_Sync, "XSync");
        if (m_OpenDisplay && m_CloseDisplay && m_QueryTree && m_FetchName && m_Free && m_GetImage &&
            m_GetAttributes && m_InternAtom && m_SendEvent && m_Sync)
            m_Display = m_OpenDisplay(nullptr);
    }
    ~CXServer() {
        if (m_Display)
            m_CloseDisplay(m_Display);
        if (m_Library)
            dlclose(m_Library);
    }
    bool IsOpen() const { return m_Display != nullptr; }

    // The first window below the root whose name is the one given; 0 for none.
    Window FindWindow(const char* name) { return Find(DefaultRootWindow(m_Display), name); }
    Window Root() const { return DefaultRootWindow(m_Display); }

    // The window's pixels into a 32-bit frame; false when it cannot be read.
    bool Grab(Window window, CFrame* out) {
        XWindowAttributes attributes;
        if (!m_GetAttributes(m_Display, window, &attributes) || attributes.width <= 0 || attributes.height <= 0)
            return false;
        m_Sync(m_Display, False);
        XImage* image = m_GetImage(m_Display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                   ~0UL, ZPixmap);
        if (!image)
            return false;
        out->Initialize(uint32_t(attributes.width), uint32_t(attributes.height), 32);
        for (int y = 0; y < attributes.height; ++y) {
            uint8_t* row = out->GetBuffer() + size_t(out->GetYTable()[y]) * 4;
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long pixel = image->f.get_pixel(image, x, y);
                row[x * 4 + 0] = uint8_t(pixel & 255);
                row[x * 4 + 1] = uint8_t((pixel >> 8) & 255);
                row[x * 4 + 2] = uint8_t((pixel >> 16) & 255);
                row[x * 4 + 3] = 255;
            }
        }
        image->f.destroy_image(image);
        return true;
    }

    // What a window manager sends when the player closes the window.
    void RequestClose(Window window) {
        XEvent event;
        std::memset(&event, 0, sizeof(event));
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = m_InternAtom(m_Display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(m_InternAtom(m_Display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        m_SendEvent(m_Display, window, False, NoEventMask, &event);
        m_Sync(m_Display, False);
    }

private:
    template <typename T> void Resolve(T& function, const char* name) {
        function = reinterpret_cast<T>(dlsym(m_Library, name));
    }

    Window Find(Window parent, const char* name) {
        Window root = 0, up = 0, *children = nullptr;
        unsigned int count = 0;
        if (!m_QueryTree(m_Display, parent, &root, &up, &children, &count))
            return 0;
        Window found = 0;
        for (unsigned int i = 0; i < count && !found; ++i) {
            char* title = nullptr;
            if (m_FetchName(m_Display, children[i], &title) && title) {
                if (!std::strcmp(title, name))
                    found = children[i];
                m_Free(title);
            }
            if (!found)
                found = Find(children[i], name);
        }
        if (children)
            m_Free(children);
        return found;
    }

    void* m_Library = nullptr;
    Display* m_Display = nullptr;
    Display* (*m_OpenDisplay)(const char*) = nullptr;
    int (*m_CloseDisplay)(Display*) = nullptr;
    Status (*m_QueryTree)(Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
    Status (*m_FetchName)(Display*, Window, char**) = nullptr;
    int (*m_Free)(void*) = nullptr;
    XImage* (*m_GetImage)(Display*, Drawable, int, int, unsigned int, unsigned int, unsigned long, int) = nullptr;
    Status (*m_GetAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
    Atom (*m_InternAtom)(Display*, const char*, Bool) = nullptr;
    Status (*m_SendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
    int (*m_Sync)(Display*, Bool) = nullptr;
};

// Distinct colours of the frame's pixels, counted up to the limit.
size_t DistinctColours(const CFrame& frame, size_t limit) {
    std::set<uint32_t> colours;
    for (uint32_t y = 0; y < frame.GetHeight() && colours.size() < limit; ++y) {
        const uint8_t* row = frame.GetBuffer() + size_t(frame.GetYTable()[y]) * 4;
        for (uint32_t x = 0; x < frame.GetWidth() && colours.size() < limit; ++x)
            colours.insert(uint32_t(row[x * 4]) | uint32_t(row[x * 4 + 1]) << 8 | uint32_t(row[x * 4 + 2]) << 16);
    }
    return colours.size();
}

TEST(Install, UnderXvfbTheMovedReadOnlyTreeOpensItsWindowAndTheCloseRequestEndsItWithStatistics) {
    if (!IsXvfbChild()) {
        const int status =
            RunTestUnderXvfb("Install.UnderXvfbTheMovedReadOnlyTreeOpensItsWindowAndTheCloseRequestEndsItWithStatistics");
        if (status == -1)
            GTEST_SKIP() << "xvfb-run is not installed: no X server to start the installed game in";
        EXPECT_EQ(status, 0);
        const std::string picture = std::string(getenv("HOME")) + "/test-pictures/installed-window.png";
        EXPECT_EQ(access(picture.c_str(), R_OK), 0) << picture;
        return;
    }
    CInstalledGame game("install-window");
    ASSERT_EQ(game.InstallReadOnlyAndMove(), 0) << ReadAll(game.Root() / "logs" / "install.txt");
    const auto tree = Snapshot(game.Prefix());
    // A whole load first, timed: the close request comes once the game has
    // surely loaded and stands in its main menu, as a player would close it.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Wait(game.Start({"/exit"}, "dummy"), kLoadSeconds), 0) << game.Printed();
    const auto load = std::chrono::steady_clock::now() - start;
    // The load's own statistics go: the close request must write them anew.
    std::error_code removed;
    fs::remove(game.Preferences() / "Stats.dat", removed);
    ASSERT_FALSE(removed) << removed.message();
    CXServer server;
    ASSERT_TRUE(server.IsOpen()) << "no connection to the X server";

    const pid_t child = game.Start({}, "x11");
    Window window = 0;
    CFrame picture;
    size_t colours = 0;
    for (int waited = 0; waited < kLoadSeconds * 4 && colours < 64; ++waited) {
        ASSERT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "the game ended by itself: " << game.Printed();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (!window)
            window = server.FindWindow(kWindowName);
        // Drawn: more than a few colours on the screen, as the splash or the
        // menu show. The game may start in full screen, where the named
        // window is not the one shown: the whole screen is read.
        if (window && server.Grab(server.Root(), &picture))
            colours = DistinctColours(picture, 64);
    }
    ASSERT_NE(window, 0u) << "no window named \"" << kWindowName << "\"";
    ASSERT_GE(colours, 64u) << "the window stayed blank";
    std::this_thread::sleep_for(load * 2 + std::chrono::seconds(2));
    ASSERT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "the game ended by itself: " << game.Printed();
    ASSERT_TRUE(server.Grab(server.Root(), &picture));
    EXPECT_GE(DistinctColours(picture, 64), 64u) << "the screen went blank";
    EXPECT_NE(WriteTestPicture(&picture, "installed-window"), "");

    server.RequestClose(window);
    EXPECT_EQ(Wait(child, 120), 0) << game.Printed();
    EXPECT_TRUE(fs::is_regular_file(game.Preferences() / "Stats.dat")) << "the statistics were saved on the way out";
    EXPECT_EQ(Differences(tree, Snapshot(game.Prefix())), "") << "the program wrote into its installed tree";
}

} // namespace
