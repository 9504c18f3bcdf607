// The slide show on the screen: centring, the copies it draws from, the fades
// it runs to completion and the minimum display time that a key press or a new
// click cuts short, run on a fake clock with pushed events; and, under Xvfb,
// a splash screen of the data folder in a real window against its golden picture.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "drawing/BlitTypes.h"
#include "drawing/ScreenFrame.h"
#include "foundation/File.h"
#include "foundation/Platform.h"
#include "framework/EventPump.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "framework/SlideShow.h"
#include "framework/StandAloneFrame.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "images/FrameList.h"
#include "drawing/FrameOverlayOptions.h"
#include "tests/common/FrameFixtures.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/common/XvfbWindow.h"
#include "tests/foundation/TempFolder.h"

namespace {

// The fake clock moves on by a step at every reading and delivers the events
// scheduled up to the time it shows.
struct CScheduledEvent {
    uint32_t    m_At;
    SDL_Event   m_Event;
};

uint32_t g_Tick = 1000;
uint32_t g_Step = 10;
std::vector<CScheduledEvent> g_Events;

uint32_t FakeTick() {
    g_Tick += g_Step;
    for (size_t i = 0; i < g_Events.size();) {
        if (g_Events[i].m_At <= g_Tick) {
            SDL_PushEvent(&g_Events[i].m_Event);
            g_Events.erase(g_Events.begin() + long(i));
        } else {
            ++i;
        }
    }
    return g_Tick;
}

SDL_Event KeyEvent(uint8_t type, SDLKey key) {
    SDL_Event event = {};
    event.type = type;
    event.key.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.unicode = uint16_t(key);
    return event;
}

SDL_Event ButtonEvent(uint8_t type, uint8_t button) {
    SDL_Event event = {};
    event.type = type;
    event.button.type = type;
    event.button.button = button;
    event.button.x = 10;
    event.button.y = 10;
    return event;
}

// A plain image whose pixels tell their place: red from x, green from y.
CFrame* NewPattern(uint32_t width, uint32_t height, uint32_t depth) {
    CFrame* frame = new CFrame;
    frame->Initialize(width, height, depth);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            frame->PSet(int32_t(x), int32_t(y), CColor((x * 7) & 255, (y * 5) & 255, 90, 255));
    return frame;
}

class SlideShowScreen : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        CFrame::SetDefaultGraphicBitDepth(16);
        m_pScreen = CScreenFrame::Instance();
        // Another test of this program may have set a video mode of its own
        // behind the screen's back: the screen opens afresh.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ASSERT_TRUE(m_pScreen->SetFullScreen(false));
        m_PreviousTick = SetTickSource(FakeTick);
        g_Step = 10;
        g_Events.clear();
        ProcessSystemEvents();
        CKeyboard::Instance()->FlushKeys(kFlushNoPump);
        CMouse::Instance()->SetButtons(0);
    }
    void TearDown() override {
        g_Events.clear();
        SetTickSource(m_PreviousTick);
        TempFolderTest::TearDown();
    }
    // The screen's pixel, as the 16-bit value drawn.
    uint32_t ScreenPixel(int32_t x, int32_t y) {
        m_pScreen->LockBits();
        const uint32_t value = m_pScreen->PPoint(x, y);
        m_pScreen->UnlockBits();
        return value;
    }

    CScreenFrame*   m_pScreen = nullptr;
    TickSource      m_PreviousTick = nullptr;
};

} // namespace

TEST_F(SlideShowScreen, ImagesAreCentredWithHalvesTowardZero) {
    const struct { uint32_t width, height; int32_t x, y; int hotX, hotY; } cases[] = {
        {640, 480, 80, 60, 0, 0},           // the usual splash
        {3, 3, 398, 298, 0, 0},             // odd margins: halves dropped
        {803, 601, -1, 0, 0, 0},            // larger than the screen: toward zero, not down
        {640, 480, 80, 60, -320, -240},     // a centred hot spot lands the same
    };
    for (const auto& c : cases) {
        CSlideShow show;
        show.SetMinimumDisplayTime(0.0f);
        CFrame* image = NewPattern(c.width, c.height, 16);
        image->SetUpperLeftOffset(c.hotX, c.hotY);
        show.Show(new CFrameReference(image, true), nullptr, nullptr);
        const CRect& at = show.GetDestinationRect();
        EXPECT_EQ(at.left, c.x) << c.width;
        EXPECT_EQ(at.top, c.y) << c.width;
        EXPECT_EQ(at.Width(), int32_t(c.width));
        // The image's top-left pixel is on the screen where it was placed; all
        // around is black.
        image->SetUpperLeftOffset(0, 0);
        const int32_t x = c.x < 0 ? 0 : c.x;
        EXPECT_EQ(ScreenPixel(x, c.y), image->PPoint(x - c.x, 0)) << c.width;
        if (c.x > 0) {
            EXPECT_EQ(ScreenPixel(c.x - 1, c.y), 0u) << c.width;
        }
        EXPECT_EQ(m_pScreen->GetFadeFactor(), 1.0f);
        EXPECT_EQ(show.GetCurrentFrame(), image);
    }
}

TEST_F(SlideShowScreen, TheMinimumTimeWaitsUnlessAKeyOrANewClickCutsIt) {
    // The first image comes at once; the second, asked for 1 s later, waits
    // until 3 s after the first wait ended, unless something cuts it.
    struct CCase {
        const char*                 name;
        std::vector<std::pair<uint32_t, SDL_Event>> events;     // ms after the first image's wait
        uint32_t                    heldBefore;                 // mouse buttons down before the wait
        uint32_t                    endsAt;                     // ms after the first image's wait
    };
    const CCase cases[] = {
        {"nothing pressed: the whole 3 s", {}, 0, 3000},
        {"a key press cuts it", {{1500, KeyEvent(SDL_KEYDOWN, SDLK_SPACE)}}, 0, 1500},
        {"a new click cuts it", {{1800, ButtonEvent(SDL_MOUSEBUTTONDOWN, 1)}}, 0, 1800},
        {"a button held throughout does not", {}, 1, 3000},
        {"a held button released and pressed again does",
         {{1200, ButtonEvent(SDL_MOUSEBUTTONUP, 1)}, {1600, ButtonEvent(SDL_MOUSEBUTTONDOWN, 1)}}, 1, 1600},
    };
    for (const CCase& c : cases) {
        CSlideShow show;
        CFrame* first = NewPattern(64, 48, 16);
        CFrame* second = NewPattern(32, 24, 16);
        const uint32_t asked = g_Tick;
        show.Show(first, nullptr, nullptr);
        const uint32_t shown = show.GetShownTick();
        EXPECT_LE(shown - asked, 2 * g_Step) << c.name << ": the first image waits for nothing";

        g_Tick = shown + 1000;
        if (c.heldBefore) {
            SDL_Event down = ButtonEvent(SDL_MOUSEBUTTONDOWN, 1);
            SDL_PushEvent(&down);
        }
        g_Events.clear();
        for (const auto& e : c.events)
            g_Events.push_back({shown + e.first, e.second});
        show.Show(second, nullptr, nullptr);
        const uint32_t ended = show.GetShownTick() - shown;
        EXPECT_GE(ended, c.endsAt) << c.name;
        EXPECT_LE(ended, c.endsAt + 3 * g_Step) << c.name;
        EXPECT_EQ(show.GetCurrentFrame(), second) << c.name;
        show.SetMinimumDisplayTime(0.0f);

        // Release whatever is still down for the next case.
        SDL_Event up = ButtonEvent(SDL_MOUSEBUTTONUP, 1);
        SDL_PushEvent(&up);
        ProcessSystemEvents();
        CKeyboard::Instance()->FlushKeys(kFlushNoPump);
        delete first;
        show.FadeOutLast();
        delete second;
    }
}

// Run in a fresh run of this program that holds this test alone, so that no
// earlier test can have opened the screen, whatever order the tests run in.
TEST(SlideShowHeadlessDeathTest, WithoutAnOpenScreenTheMinimumTimeIsNotWaited) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT({
        if (CScreenFrame::IsInitialized()) {
            fprintf(stderr, "the screen was open before the test\n");
            _exit(2);
        }
        CSlideShow show;
        show.SetMinimumDisplayTime(3000.0f);
        const uint32_t before = GetSystemTickCount();
        show.WaitForMinElapsTime();
        const bool marked = show.GetShownTick() != 0;
        show.WaitForMinElapsTime();                 // on a screen: 3000 s
        const uint32_t waited = GetSystemTickCount() - before;
        fprintf(stderr, "marked %d, waited %u ms\n", marked ? 1 : 0, waited);
        _exit(marked && waited < 1000 && !CScreenFrame::IsInitialized() ? 0 : 1);
    }, testing::ExitedWithCode(0), "marked 1, waited");
}

TEST_F(SlideShowScreen, SharedOrRunLengthImagesAreShownFromAPlainCopy) {
    const CFrameOverlayOptions overlay;
    struct CCase {
        const char* name;
        uint32_t    depth;
        bool        runLength;
        bool        owned;
        bool        withOverlay;
        bool        copied;
    };
    const CCase cases[] = {
        {"a list's image with an overlay: a private copy", 16, false, false, true, true},
        {"an owned image of another depth with an overlay", 32, false, true, true, true},
        {"an owned image at the screen's depth: drawn on directly", 16, false, true, true, false},
        {"a shared image without an overlay: shown as it is", 16, false, false, false, false},
        {"a run-length image: always a plain copy", 32, true, false, false, true},
    };
    for (const CCase& c : cases) {
        CSlideShow show;
        show.SetMinimumDisplayTime(0.0f);
        CFrame* image = NewPattern(40, 30, c.depth);
        const uint32_t corner = image->PPoint(5, 5);
        if (c.runLength) {
            CFrameFilter chain;
            chain.Add(CFrameFilter::kRLE);
            chain.Filter(image);
            ASSERT_TRUE(image->IsRunLength()) << c.name;
        }
        show.Show(new CFrameReference(image, c.owned), c.withOverlay ? &overlay : nullptr, nullptr);
        CFrame* shown = show.GetCurrentFrame();
        ASSERT_NE(shown, nullptr) << c.name;
        EXPECT_EQ(shown != image, c.copied) << c.name;
        if (c.copied) {
            EXPECT_FALSE(shown->IsRunLength()) << c.name;
            EXPECT_EQ(shown->GetBitDepth(), 16u) << c.name;
            EXPECT_EQ(shown->GetWidth(), 40u) << c.name;
        }
        // What the screen shows is the image's pixel.
        if (!c.runLength && c.depth == 16) {
            EXPECT_EQ(ScreenPixel(380 + 5, 285 + 5), corner) << c.name;
        }
        show.FadeOutLast();
        if (!c.owned)
            delete image;
    }
}

TEST_F(SlideShowScreen, AnImageWithoutPixelsLeavesTheCurrentOneUp) {
    CSlideShow show;
    show.SetMinimumDisplayTime(0.0f);
    CFrame* image = NewPattern(20, 20, 16);
    show.Show(image, nullptr, nullptr);
    show.Show(static_cast<CFrameReference*>(nullptr), nullptr, nullptr);
    show.Show(new CFrameReference(nullptr, true), nullptr, nullptr);
    show.Show(new CFrameReference(new CFrame, true), nullptr, nullptr);    // freed with its reference
    EXPECT_EQ(show.GetCurrentFrame(), image);
    EXPECT_FALSE(show.Show24BitFrame("Pictures", "Missing", nullptr));
    EXPECT_EQ(show.GetCurrentFrame(), image);
    show.FadeOutLast();
    EXPECT_EQ(show.GetCurrentFrame(), nullptr);
    delete image;
}

// Sleeps move the fake clock on by what was slept.
std::vector<uint32_t> g_SleptMilliseconds;
void SleepOnTheFakeClock(double seconds) {
    const uint32_t ms = uint32_t(seconds * 1000.0 + 0.5);
    g_SleptMilliseconds.push_back(ms);
    g_Tick += ms;
}

TEST_F(SlideShowScreen, FadesSleepOutEachFramesRestAndKeepTheirLength) {
    // A reading of the clock costs a millisecond: a frame is drawn in one or
    // two, and sleeps the rest of its sixtieth.
    g_Step = 1;
    const Sleeper previous = SetSleeper(SleepOnTheFakeClock);
    CSlideShow show;
    show.SetMinimumDisplayTime(0.0f);
    CFrame* image = NewPattern(64, 48, 16);
    const struct {
        const char* name;
        uint32_t    fade;                               // ms
    } cases[] = {{"the fade in", 500}, {"the fade out", 500}};
    for (const auto& c : cases) {
        g_SleptMilliseconds.clear();
        const uint32_t before = g_Tick;
        if (c.name == cases[0].name)
            show.Show(image, nullptr, nullptr);
        else
            show.FadeOutLast();
        const uint32_t took = g_Tick - before;
        EXPECT_GE(took, c.fade) << c.name;
        EXPECT_LE(took, c.fade + 2 * 16) << c.name << ": at most a frame longer";
        // A sleep a frame, each the rest of its sixtieth: about thirty frames.
        EXPECT_GE(g_SleptMilliseconds.size(), c.fade / 16 - 2) << c.name;
        EXPECT_LE(g_SleptMilliseconds.size(), c.fade / 16 + 2) << c.name;
        uint32_t slept = 0;
        for (uint32_t ms : g_SleptMilliseconds) {
            EXPECT_GE(ms, 1u) << c.name;
            EXPECT_LE(ms, 16u) << c.name;
            slept += ms;
        }
        EXPECT_GE(slept, took * 3 / 4) << c.name << ": most of the fade is slept";
    }
    EXPECT_EQ(m_pScreen->GetFadeFactor(), 0.0f);
    EXPECT_EQ(show.GetCurrentFrame(), nullptr);
    SetSleeper(previous);
    delete image;
}

TEST_F(SlideShowScreen, ShowImageLeavesTheImageOnTheScreen) {
    CFrame* image = NewPattern(100, 50, 16);
    ShowImage(image);
    EXPECT_EQ(ScreenPixel(350 + 7, 275 + 3), image->PPoint(7, 3));
    EXPECT_EQ(m_pScreen->GetFadeFactor(), 1.0f);
    delete image;
}

TEST_F(SlideShowScreen, FramesOfTheListWhoseNameHoldsTheTextAreShownInOrder) {
    // Two splash screens and another image, as plain 24-bit sources.
    const std::string data = std::string(BRIX_SOURCE_DIR) + "/data/Resources/Frames/";
    std::filesystem::create_directories("Frames");
    for (const char* name : {"Splash 1", "Splash 2"}) {
        std::filesystem::copy_file(data + name + ".TGA", std::string("Frames/") + name + ".TGA");
        std::filesystem::copy_file(data + name + ".txt", std::string("Frames/") + name + ".txt");
    }
    std::filesystem::copy_file(data + "Ball.TGA", "Frames/Ball.TGA");
    std::filesystem::copy_file(data + "Ball.txt", "Frames/Ball.txt");
    MakeFrameListsOfStandAloneFrames();
    DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
    ASSERT_EQ(DefaultFrameList.GetNumItems(), 0u);      // nothing under "Resources" here
    DefaultFrameList.BuildObjectList("Frames", ".", 0);
    ASSERT_EQ(DefaultFrameList.GetNumItems(), 3u);

    CSlideShow show;
    show.SetMinimumDisplayTime(0.0f);
    show.ShowAllImagesInFolder("splash");
    const int last = DefaultFrameList.Find("Frames/Splash 2");
    ASSERT_NE(last, -1);
    EXPECT_EQ(show.GetCurrentFrame(), DefaultFrameList.GetObject(uint32_t(last)));
    EXPECT_EQ(show.GetCurrentFrame()->GetWidth(), 640u);
    EXPECT_EQ(show.GetDestinationRect().left, 80);
    show.FadeOutLast();

    // A 24-bit image loaded for the show only, owned by it.
    EXPECT_TRUE(show.Show24BitFrame("Frames", "Splash 1", nullptr));
    EXPECT_EQ(show.GetCurrentFrame()->GetBitDepth(), 16u);
    show.FadeOutLast();
    DefaultFrameList.FreeList();
    DefaultFrameList.SetFrameClass(nullptr);
}

// The splash screen drawn in a real window at (80, 60), read back from the X
// server and compared with its golden picture.
TEST(SlideShowUnderXvfb, SplashScreenInARealWindowMatchesItsGoldenPicture) {
    BRIX_RUN_UNDER_XVFB("SlideShowUnderXvfb.*");
    CFrame::SetDefaultGraphicBitDepth(16);
    ASSERT_TRUE(OpenRealScreen());
    char driver[32] = {};
    SDL_VideoDriverName(driver, sizeof(driver));
    ASSERT_STREQ(driver, "x11");

    // The splash as the data folder holds it, built in a folder of its own.
    char folder[] = "/tmp/brix-slides-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string data = std::string(BRIX_SOURCE_DIR) + "/data/Resources/Frames/";
    std::filesystem::create_directories(std::string(folder) + "/Frames");
    std::filesystem::copy_file(data + "Splash 1.TGA", std::string(folder) + "/Frames/Splash 1.TGA");
    char saved[sizeof(pDataDir)];
    strcpy(saved, pDataDir);
    strcpy(pDataDir, folder);
    {
        CSlideShow show;
        show.SetMinimumDisplayTime(0.0f);
        ASSERT_TRUE(show.Show24BitFrame("Frames", "Splash 1", nullptr));
        EXPECT_EQ(show.GetDestinationRect().left, 80);
        EXPECT_EQ(show.GetDestinationRect().top, 60);
        CFrame window;
        ASSERT_TRUE(GrabScreenWindow(&window));
        WriteTestPicture(&window, "xvfb-slide-show-splash");
        EXPECT_EQ(CompareWithGolden(&window, "tests/framework/golden/slide_show_splash.png"), "");
    }
    strcpy(pDataDir, saved);
    std::filesystem::remove_all(folder);
}
