// The screen in a real X window: under Xvfb the sprite scene is drawn for 60
// frames into an 800 x 600 window, the window's pixels are read back from the
// X server and kept as a picture beside the other test pictures.
#include "drawing/ScreenFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "tests/common/PngWriter.h"
#include "tests/common/XvfbWindow.h"
#include "tests/drawing/SpriteScene.h"

#include <SDL.h>

namespace {

void DrawSceneInTheWindow() {
    char driver[32] = {};
    CFrame::SetDefaultGraphicBitDepth(16);
    CScreenFrame* screen = CScreenFrame::Instance();
    ASSERT_TRUE(OpenRealScreen());
    SDL_VideoDriverName(driver, sizeof(driver));
    ASSERT_STREQ(driver, "x11");
    SpriteScene::CScene scene(16, 40);
    for (uint32_t f = 0; f < 60; ++f) {
        scene.DrawFrame(f, screen);
        screen->Flip();
    }
    CFrame shot;
    ASSERT_TRUE(GrabScreenWindow(&shot));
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
    if (IsXvfbChild()) {
        DrawSceneInTheWindow();
        return;
    }
    const int status = RunTestUnderXvfb("ScreenUnderXvfb.RealWindowShowsTheSpriteScene");
    if (status == -1)
        GTEST_SKIP() << "xvfb-run is not installed: the real-window test does not run";
    EXPECT_EQ(status, 0);
    const char* home = getenv("HOME");
    const std::string picture = std::string(home && *home ? home : ".") + "/test-pictures/xvfb-screen-scene.png";
    EXPECT_EQ(access(picture.c_str(), R_OK), 0) << picture;
}

} // namespace
