// The screen in a real X window: under Xvfb the sprite scene is drawn for 60
// frames into an 800 x 600 window, the window's pixels are read back from the
// X server and kept as a picture beside the other test pictures.
#include "drawing/ScreenFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "tests/common/PngWriter.h"
#include "tests/drawing/SpriteScene.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace {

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

// Reads the window's pixels back from the X server into a 32-bit frame.
bool GrabWindow(CFrame* out) {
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
        for (uint32_t x = 0; x < 800; ++x) {
            const unsigned long pixel = image->f.get_pixel(image, int(x), int(y));
            SpriteScene::PutPixel(out, x, y, (pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255);
        }
    }
    image->f.destroy_image(image);
    return true;
}

void DrawSceneInTheWindow() {
    char driver[32] = {};
    CFrame::SetDefaultGraphicBitDepth(16);
    CScreenFrame* screen = CScreenFrame::Instance();
    // A freshly started server on a busy machine may still refuse the first
    // connections.
    bool opened = false;
    for (int attempt = 0; attempt < 20 && !opened; ++attempt) {
        opened = screen->SetFullScreen(false);
        if (!opened) {
            fprintf(stderr, "no window yet: %s\n", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            usleep(250000);
        }
    }
    ASSERT_TRUE(opened);
    SDL_VideoDriverName(driver, sizeof(driver));
    ASSERT_STREQ(driver, "x11");
    SpriteScene::CScene scene(16, 40);
    for (uint32_t f = 0; f < 60; ++f) {
        scene.DrawFrame(f, screen);
        screen->Flip();
    }
    CFrame shot;
    ASSERT_TRUE(GrabWindow(&shot));
    const std::string path = WriteTestPicture(&shot, "xvfb-screen-scene");
    ASSERT_FALSE(path.empty());
    printf("screenshot: %s\n", path.c_str());

    // The window shows the surface: each channel within the 5- and 6-bit steps.
    screen->LockBits();
    uint32_t differing = 0;
    for (uint32_t y = 0; y < 600; ++y) {
        const uint16_t* row = reinterpret_cast<const uint16_t*>(screen->GetBuffer()) + screen->GetYTable()[y];
        const uint8_t* shown = shot.GetBuffer() + size_t(shot.GetYTable()[y]) * 4;
        for (uint32_t x = 0; x < 800; ++x) {
            const int red = (row[x] >> 11) * 255 / 31;
            const int green = ((row[x] >> 5) & 63) * 255 / 63;
            const int blue = (row[x] & 31) * 255 / 31;
            differing += std::abs(shown[x * 4 + 2] - red) > 8 || std::abs(shown[x * 4 + 1] - green) > 4 ||
                         std::abs(shown[x * 4] - blue) > 8;
        }
    }
    screen->UnlockBits();
    EXPECT_EQ(differing, 0u);
}

TEST(ScreenUnderXvfb, RealWindowShowsTheSpriteScene) {
    if (getenv("BRIX_XVFB_CHILD")) {
        DrawSceneInTheWindow();
        return;
    }
    const std::string xvfbRun = FindInPath("xvfb-run");
    if (xvfbRun.empty())
        GTEST_SKIP() << "xvfb-run is not installed: the real-window test does not run";
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    ASSERT_GT(length, 0);
    const std::string command = xvfbRun + " -a -s '-screen 0 1024x768x24' env BRIX_XVFB_CHILD=1 SDL_VIDEODRIVER=x11 '" +
                                std::string(self) + "' --gtest_filter=ScreenUnderXvfb.RealWindowShowsTheSpriteScene";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const char* home = getenv("HOME");
    const std::string picture = std::string(home && *home ? home : ".") + "/test-pictures/xvfb-screen-scene.png";
    EXPECT_EQ(access(picture.c_str(), R_OK), 0) << picture;
}

} // namespace
