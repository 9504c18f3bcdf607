#include "tests/common/XvfbWindow.h"

#include <cstdlib>
#include <string>

// Before the X11 headers, whose macros clash with the system's names.
#include "drawing/ScreenFrame.h"
#include "images/Frame.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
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

int RunOnceUnderXvfb(const std::string& xvfbRun, const char* self, const char* test) {
    // A display of this process's own: xvfb-run's "-a" looks for a free one
    // and starts the server later, so two tests starting at once could pick
    // the same number and one of the servers would fail to start.
    int display = 100 + int(getpid() % 20000);
    while (access(("/tmp/.X" + std::to_string(display) + "-lock").c_str(), F_OK) == 0)
        ++display;
    const std::string command = xvfbRun + " -n " + std::to_string(display) +
                                " -s '-screen 0 1024x768x24' env BRIX_XVFB_CHILD=1 SDL_VIDEODRIVER=x11 '" +
                                std::string(self) + "' --gtest_filter=" + test;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int RunTestUnderXvfb(const char* test) {
    return RunTestUnderXvfb(test, nullptr, nullptr);
}

int RunTestUnderXvfb(const char* test, void (*beforeEachRun)(void* context), void* context) {
    const std::string xvfbRun = FindInPath("xvfb-run");
    if (xvfbRun.empty())
        return -1;
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0)
        return 1;
    // One X server at a time across the test programs running side by side:
    // servers starting together on a loaded machine have been seen to refuse
    // their first connections and mode sets.
    const int lock = open("/tmp/brixelon-xvfb.lock", O_RDWR | O_CREAT, 0666);
    if (lock >= 0)
        flock(lock, LOCK_EX);
    // A second server gets one more try, so only a failure that repeats counts.
    if (beforeEachRun)
        beforeEachRun(context);
    int status = RunOnceUnderXvfb(xvfbRun, self, test);
    if (status > 0) {
        if (beforeEachRun)
            beforeEachRun(context);
        status = RunOnceUnderXvfb(xvfbRun, self, test);
    }
    if (lock >= 0)
        close(lock);                                    // and with it the lock
    return status;
}

bool StartRealVideo() {
    // A server started on a loaded machine has been seen to refuse the first connections.
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (SDL_Init(SDL_INIT_VIDEO) == 0)
            return true;
        usleep(250000);
    }
    return false;
}

bool OpenRealScreen(uint32_t depth) {
    CScreenFrame* screen = CScreenFrame::Instance();
    // A freshly started server may still refuse the first connections.
    for (int attempt = 0; attempt < 20; ++attempt) {
        uint32_t width = 800, height = 600, got = depth;
        if (screen->SetFullScreen(false) &&
            (depth == 0 || (screen->SetResolution(&width, &height, &got, depth) && screen->GetBitDepth() == depth)))
            return true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        usleep(250000);
    }
    return false;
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
