#include "tests/common/XvfbWindow.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Before the X11 headers, whose macros clash with the system's names.
#include "drawing/ScreenFrame.h"
#include "images/Frame.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

std::string FindInPath(const char* program) {
    const char* path = getenv("PATH");
    std::string list = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = list.find(':', start);
        const std::string dir = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return "";
}

bool IsXvfbChild() {
    return getenv("BRIX_XVFB_CHILD") != nullptr;
}

namespace {

// Where the run under Xvfb writes that its server refused the connection.
const char* const kRefusedVariable = "BRIX_XVFB_REFUSED";

} // namespace

void ReportRefusedConnection(const char* why) {
    const char* display = getenv("DISPLAY");
    fprintf(stderr, "The X server %s refused the connection: %s\n", display ? display : "(none)", why);
    fflush(stderr);
    const char* report = getenv(kRefusedVariable);
    if (!report)
        return;
    FILE* file = fopen(report, "w");
    if (!file)
        return;
    fprintf(file, "%s\n", why);
    fclose(file);
}

namespace {

// In the run under Xvfb, before any test or suite set-up opens a window: one
// connection to the server, so that a server refusing connections is told
// apart from whatever the test itself does with its window.
struct CConnectionProbe {
    CConnectionProbe() {
        if (!IsXvfbChild())
            return;
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        typedef Display* (*OpenFunction)(const char*);
        typedef int (*CloseFunction)(Display*);
        OpenFunction openDisplay = x11 ? reinterpret_cast<OpenFunction>(dlsym(x11, "XOpenDisplay")) : nullptr;
        CloseFunction closeDisplay = x11 ? reinterpret_cast<CloseFunction>(dlsym(x11, "XCloseDisplay")) : nullptr;
        if (!openDisplay || !closeDisplay) {
            fprintf(stderr, "libX11 could not be loaded: no run under Xvfb\n");
            _exit(2);
        }
        Display* display = openDisplay(nullptr);
        if (!display) {
            ReportRefusedConnection("XOpenDisplay failed");
            _exit(3);
        }
        closeDisplay(display);
        dlclose(x11);
    }
} s_ConnectionProbe;

// An X authority file whose one cookie is good for any display number: the
// server chooses its number only as it starts. False when it cannot be written.
bool WriteAuthority(const std::string& path) {
    unsigned char cookie[16];
    const int random = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    const bool got = random >= 0 && read(random, cookie, sizeof(cookie)) == ssize_t(sizeof(cookie));
    if (random >= 0)
        close(random);
    if (!got)
        return false;
    std::string entry;
    auto field = [&entry](const void* bytes, size_t length) {
        entry += char(length >> 8);
        entry += char(length & 255);
        entry.append(static_cast<const char*>(bytes), length);
    };
    entry += char(0xff);                                // any address family,
    entry += char(0xff);
    field("", 0);                                       // any address,
    field("", 0);                                       // any display number
    field("MIT-MAGIC-COOKIE-1", 18);
    field(cookie, sizeof(cookie));
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0)
        return false;
    const bool written = write(file, entry.data(), entry.size()) == ssize_t(entry.size());
    close(file);
    return written;
}

// A child process running argv with the environment given; its standard
// output and error are the test's unless a log file is named. It ends with
// this process.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment, const char* log,
            int keepOpen = -1) {
    std::vector<char*> args, variables;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& v : environment)
        variables.push_back(const_cast<char*>(v.c_str()));
    variables.push_back(nullptr);
    const pid_t parent = getpid();
    fflush(nullptr);
    const pid_t child = fork();
    if (child != 0)
        return child;
    // Only calls that are safe between fork and exec from here on.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    if (log) {
        const int out = open(log, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
            close(out);
        }
    }
    if (keepOpen >= 0)
        fcntl(keepOpen, F_SETFD, 0);
    execve(args[0], args.data(), variables.data());
    _exit(127);
}

// The environment of this process with the variables given set anew.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& set) {
    std::vector<std::string> all;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        bool replaced = false;
        for (const std::string& s : set)
            replaced = replaced || entry.compare(0, s.find('=') + 1, s, 0, s.find('=') + 1) == 0;
        if (!replaced)
            all.push_back(entry);
    }
    all.insert(all.end(), set.begin(), set.end());
    return all;
}

// Waits for the child; its exit code, or 128 + the signal that ended it.
int WaitFor(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadText(const std::string& path) {
    std::string text;
    if (FILE* file = fopen(path.c_str(), "r")) {
        char buffer[512];
        size_t got;
        while ((got = fread(buffer, 1, sizeof(buffer), file)) > 0)
            text.append(buffer, got);
        fclose(file);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// One X server of the run's own: it picks a free display number itself (so
// servers of test programs started at the same moment, from any worktree,
// never meet) and says it is ready by writing it.
class CXvfbServer {
public:
    explicit CXvfbServer(const std::string& xvfb) {
        char folder[] = "/tmp/brixelon-xvfb.XXXXXX";
        if (!mkdtemp(folder)) {
            m_Failure = "no folder for the X server";
            return;
        }
        m_Folder = folder;
        if (!WriteAuthority(Authority())) {
            m_Failure = "no X authority file";
            return;
        }
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0) {
            m_Failure = "no pipe for the X server's display number";
            return;
        }
        // Without "-noreset" the server starts over each time its last client
        // leaves, refusing connections meanwhile: SDL's own look for a display
        // (a connection opened and closed at once) left its next connection,
        // the one it keeps, refused now and then, and the mode set failed.
        m_Pid = Spawn({xvfb, "-displayfd", std::to_string(ready[1]), "-noreset", "-screen", "0", "1024x768x24",
                       "-nolisten", "tcp", "-auth", Authority()},
                      EnvironmentWith({}), (m_Folder + "/server.log").c_str(), ready[1]);
        close(ready[1]);
        std::string number;
        char c;
        ssize_t got;
        // The server writes its number once it accepts connections; it closes the
        // pipe without one when it cannot start.
        while ((got = read(ready[0], &c, 1)) == 1 || (got < 0 && errno == EINTR))
            if (got == 1) {
                if (c == '\n')
                    break;
                number += c;
            }
        close(ready[0]);
        if (m_Pid < 0 || number.empty()) {
            m_Failure = "the X server did not start: " + ReadText(m_Folder + "/server.log");
            return;
        }
        m_Display = ":" + number;
    }
    // The server is ended and reaped before the next one starts.
    ~CXvfbServer() {
        if (m_Pid > 0) {
            kill(m_Pid, SIGTERM);
            for (int waited = 0; waited < 200; ++waited) {
                if (waitpid(m_Pid, nullptr, WNOHANG) == m_Pid) {
                    m_Pid = -1;
                    break;
                }
                usleep(50000);
            }
            if (m_Pid > 0) {
                fprintf(stderr, "The X server %s did not end in 10 s: killed\n", m_Display.c_str());
                kill(m_Pid, SIGKILL);
                WaitFor(m_Pid);
            }
        }
        if (!m_Folder.empty()) {
            for (const char* file : {"/Xauthority", "/server.log", "/refused"})
                unlink((m_Folder + file).c_str());
            rmdir(m_Folder.c_str());
        }
    }
    CXvfbServer(const CXvfbServer&) = delete;
    CXvfbServer& operator=(const CXvfbServer&) = delete;

    const std::string& Failure() const  { return m_Failure; }
    const std::string& DisplayName() const { return m_Display; }
    std::string Authority() const       { return m_Folder + "/Xauthority"; }
    std::string Refused() const         { return m_Folder + "/refused"; }

private:
    std::string m_Folder, m_Display, m_Failure;
    pid_t m_Pid = -1;
};

} // namespace

int RunTestUnderXvfb(const char* test) {
    return RunTestUnderXvfb(test, nullptr, nullptr);
}

int RunTestUnderXvfb(const char* test, void (*beforeEachRun)(void* context), void* context) {
    const std::string xvfb = FindInPath("Xvfb");
    if (xvfb.empty())
        return -1;
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0)
        return 1;
    // One X server at a time across the test programs running side by side.
    // Nothing started from here inherits the lock: it ends with this close.
    const int lock = open("/tmp/brixelon-xvfb.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock >= 0)
        while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
        }
    int status = 1;
    // Run again only when the run says its server refused the connection,
    // and say so.
    for (int run = 0; run < 2; ++run) {
        if (beforeEachRun)
            beforeEachRun(context);
        CXvfbServer server(xvfb);
        if (!server.Failure().empty()) {
            fprintf(stderr, "%s: %s\n", test, server.Failure().c_str());
            status = 1;
            break;
        }
        const pid_t child = Spawn({self, std::string("--gtest_filter=") + test},
                                  EnvironmentWith({"BRIX_XVFB_CHILD=1", "SDL_VIDEODRIVER=x11",
                                                   "DISPLAY=" + server.DisplayName(),
                                                   "XAUTHORITY=" + server.Authority(),
                                                   std::string(kRefusedVariable) + "=" + server.Refused()}),
                                  nullptr);
        status = child < 0 ? 1 : WaitFor(child);
        const std::string refused = ReadText(server.Refused());
        if (refused.empty())
            break;
        fprintf(stderr, "[ XVFB RERUN ] %s: the X server %s refused the connection (%s)%s\n", test,
                server.DisplayName().c_str(), refused.c_str(), run == 0 ? "; run again on a new server" : "");
        fflush(stderr);
    }
    if (lock >= 0)
        close(lock);                                    // and with it the lock
    return status;
}

bool StartRealVideo() {
    if (SDL_Init(SDL_INIT_VIDEO) == 0)
        return true;
    if (IsXvfbChild())
        ReportRefusedConnection(SDL_GetError());
    return false;
}

bool OpenRealScreen(uint32_t depth) {
    CScreenFrame* screen = CScreenFrame::Instance();
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !StartRealVideo())
        return false;
    uint32_t width = 800, height = 600, got = depth;
    if (!screen->SetFullScreen(false)) {
        fprintf(stderr, "The window could not be opened: %s\n", SDL_GetError());
        return false;
    }
    if (depth != 0 && !(screen->SetResolution(&width, &height, &got, depth) && screen->GetBitDepth() == depth)) {
        fprintf(stderr, "The window could not be opened at %u bits: %s\n", depth, SDL_GetError());
        return false;
    }
    return true;
}

bool GrabScreenWindow(CFrame* out) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11)
        return false;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11)
        return false;
    typedef XImage* (*GetImageFunction)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
    typedef int (*SyncFunction)(Display*, Bool);
    GetImageFunction getImage = reinterpret_cast<GetImageFunction>(dlsym(x11, "XGetImage"));
    SyncFunction sync = reinterpret_cast<SyncFunction>(dlsym(x11, "XSync"));
    if (!getImage || !sync)
        return false;
    info.info.x11.lock_func();
    sync(info.info.x11.display, False);
    XImage* image = getImage(info.info.x11.display, info.info.x11.window, 0, 0, 800, 600, ~0UL, ZPixmap);
    info.info.x11.unlock_func();
    if (!image)
        return false;
    out->Initialize(800, 600, 32);
    for (uint32_t y = 0; y < 600; ++y) {
        uint8_t* row = out->GetBuffer() + size_t(out->GetYTable()[y]) * 4;
        for (uint32_t x = 0; x < 800; ++x) {
            const unsigned long pixel = image->f.get_pixel(image, int(x), int(y));
            row[x * 4 + 0] = uint8_t(pixel & 255);
            row[x * 4 + 1] = uint8_t((pixel >> 8) & 255);
            row[x * 4 + 2] = uint8_t((pixel >> 16) & 255);
            row[x * 4 + 3] = 255;
        }
    }
    image->f.destroy_image(image);
    return true;
}
