#pragma once
// The game as a player has it: this build installed by "cmake --install" into
// a prefix of a test's own (read-only and moved, where the test asks), started
// without the test program's environment but with folders of its own for the
// player (home, the XDG folders) and a working folder, and the X server the
// tests' real windows live on, asked through the library SDL itself loads.

// Before the X11 headers, whose macros clash with the system's names.
#include "images/Frame.h"
#include "tests/integration/ChildProcess.h"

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
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace Integration {

namespace fs = std::filesystem;

inline constexpr int kLoadSeconds = 300;
inline constexpr char kWindowName[] = "Brixelon: Deep Realms";

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every entry below the folder: its kind, size, contents' checksum and time
// of change, so a file made and removed again shows in its folder's time.
inline std::map<std::string, std::string> Snapshot(const fs::path& folder) {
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

inline std::string Differences(const std::map<std::string, std::string>& before,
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

inline std::vector<std::string> FilesBelow(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(folder, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        if (it->is_regular_file(ignored))
            files.push_back(fs::relative(it->path(), folder).string());
    return files;
}

inline size_t CountWithExtension(const std::vector<std::string>& files, const char* extension) {
    size_t count = 0;
    for (const std::string& file : files)
        count += fs::path(file).extension() == extension;
    return count;
}

inline void SetWritable(const fs::path& folder, bool writable) {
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
inline pid_t Spawn(const std::vector<std::string>& argv, const fs::path& output,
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
        return WaitForChild(Spawn({BRIX_CMAKE, "--install", BRIX_BUILD_DIR, "--prefix", (m_Root / "staging").string()},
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

    // The installed program, started through the wrapper's command when there is one,
    // with the variables given set over the player's own.
    pid_t Start(const std::vector<std::string>& arguments, const char* videoDriver,
                const std::vector<std::string>& wrapper = {},
                const std::vector<std::pair<std::string, std::string>>& variables = {}) const {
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
        environment.insert(environment.end(), variables.begin(), variables.end());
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

    // Where the window shows on the screen while it is mapped and of the size
    // given (no window manager moves it); false otherwise.
    bool ShownPlace(Window window, int width, int height, int* x, int* y) {
        XWindowAttributes attributes;
        if (!window || !m_GetAttributes(m_Display, window, &attributes) || attributes.map_state != IsViewable ||
            attributes.width != width || attributes.height != height)
            return false;
        *x = attributes.x + attributes.border_width;
        *y = attributes.y + attributes.border_width;
        return true;
    }
    bool ScreenSize(int* width, int* height) {
        XWindowAttributes screen;
        if (!m_GetAttributes(m_Display, Root(), &screen))
            return false;
        *width = screen.width;
        *height = screen.height;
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

} // namespace Integration
