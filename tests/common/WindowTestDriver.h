#pragma once
// The window test driver: a screen window over an offscreen 800 x 600 32-bit
// frame, the data folder's default font as the toolkit's font, and a frame
// clock as the system's tick. Input goes in as the system makes it (events
// pushed onto SDL's queue) and comes out as the game takes it: each Tick()
// pumps the events, moves the clock one frame on and updates the screen
// window once. Draw() paints the whole tree into the frame for a golden
// picture (tests/common/GoldenPicture.h; goldens in tests/<subsystem>/golden/).
//
//   class MyWindows : public WindowTestDriver {};
//   TEST_F(MyWindows, APressReachesTheButton) {
//       CJWindow* box = new CJWindow(Screen(), "Box");
//       CRect at(100, 100, 200, 150);
//       box->SetPos(&at);
//       Screen()->AddChild(box);
//       Click(kMouseButtonLeft, 120, 120);          // press, a frame, release, a frame
//       ...
//   }
//
// The screen window is destroyed (with every window in it) in TearDown.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "framework/EventPump.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "images/Frame.h"
#include "images/FreeTypeFontFace.h"
#include "tests/common/FrameClock.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PushedEvents.h"
#include "tests/common/XvfbWindow.h"
#include "windows/ScreenWindow.h"

class WindowTestDriver : public testing::Test {
protected:
    enum : uint32_t { kWidth = 800, kHeight = 600 };

    void SetUp() override {
        strcpy(m_SavedDataDir, pDataDir);
        const char* data = getenv("BRIX_DATA_DIR");
        const std::string folder = data ? std::string(data) : std::string(BRIX_SOURCE_DIR) + "/data";
        ASSERT_LT(folder.size(), sizeof(pDataDir));
        strcpy(pDataDir, folder.c_str());
        ForgetFolderListings();
        CFreeTypeFontFace::BuildTrueTypeFontList();
        // Under Xvfb a refused connection is reported to the run's starter.
        if (!SDL_WasInit(SDL_INIT_VIDEO))
            StartRealVideo();
        ASSERT_TRUE(SDL_WasInit(SDL_INIT_VIDEO)) << SDL_GetError();
        SDL_EnableUNICODE(1);
        SDL_SetModState(KMOD_NONE);
        Reset();

        FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
        m_pFont = FontList.GetObject("Fonts/Default");
        ASSERT_NE(m_pFont, nullptr);
        m_pSavedFont = CJWindow::pGlobalSystemFont;
        m_Frame.Initialize(kWidth, kHeight, 32);
        m_pScreen = new CScreenWindow(&m_Frame, m_pFont);
        ASSERT_EQ(CScreenWindow::Active(), m_pScreen);
    }

    void TearDown() override {
        delete m_pScreen;
        m_pScreen = nullptr;
        CJWindow::pGlobalSystemFont = m_pSavedFont;
        CJWindow::ShowFocusRect = false;
        Reset();
        strcpy(pDataDir, m_SavedDataDir);
        ForgetFolderListings();
    }

    CScreenWindow*  Screen()                    { return m_pScreen; }
    CFrame*         Frame()                     { return &m_Frame; }
    CFont*          Font()                      { return m_pFont; }
    static uint32_t Now()                       { return CFrameClock::Ticks(); }

    // One game update: the events pumped, the clock a frame on, the screen
    // window updated.
    void Tick(uint32_t frames = 1) {
        for (uint32_t i = 0; i < frames; ++i) {
            ProcessSystemEvents();
            CFrameClock::Advance();
            m_pScreen->Update(1.0f / 60.0f);
        }
    }
    // Milliseconds on without an update (timings finer than a frame).
    static void Wait(uint32_t ms)              { CFrameClock::AdvanceMilliseconds(ms); }
    // An update with the clock where it is.
    void Update() {
        ProcessSystemEvents();
        m_pScreen->Update(1.0f / 60.0f);
    }

    // Input as the system sends it; nothing happens before the next Tick.
    static void MoveTo(int x, int y)            { PushMotion(uint16_t(x), uint16_t(y)); }
    static void Press(CMouseButtonNumber button, int x, int y) {
        PushMotion(uint16_t(x), uint16_t(y));
        PushButton(SDL_MOUSEBUTTONDOWN, SDLButton(button), uint16_t(x), uint16_t(y));
    }
    static void Release(CMouseButtonNumber button, int x, int y) {
        PushMotion(uint16_t(x), uint16_t(y));
        PushButton(SDL_MOUSEBUTTONUP, SDLButton(button), uint16_t(x), uint16_t(y));
    }
    // A click of its own: well after any click before it, so never the
    // second of a double click.
    void Click(CMouseButtonNumber button, int x, int y) {
        Wait(350);
        Press(button, x, y);
        Tick();
        Release(button, x, y);
        Tick();
    }
    static void Wheel(bool up)                  { PushButton(SDL_MOUSEBUTTONDOWN, up ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN); }
    // A key typed with the modifiers held (held for the update as well: the
    // routing reads them then).
    static void Type(SDLKey sym, uint16_t unicode, SDLMod mod = KMOD_NONE) {
        SDL_SetModState(mod);
        PushTyped(sym, unicode, mod);
    }
    static void Hold(SDLMod mod)                { SDL_SetModState(mod); }

    // The whole tree painted over a cleared frame.
    void Draw() {
        CRect whole(0, 0, kWidth, kHeight);
        m_Frame.FillBox(&whole, CColor(24, 28, 36, 255));
        m_pScreen->Draw();
    }

    static uint8_t SDLButton(CMouseButtonNumber button) {
        switch (button) {
        case kMouseButtonLeft:      return SDL_BUTTON_LEFT;
        case kMouseButtonRight:     return SDL_BUTTON_RIGHT;
        default:                    return SDL_BUTTON_MIDDLE;
        }
    }

private:
    // No events, keys, buttons or double clicks left over from another test.
    // Every test's clock starts at the same time, so the event pump's click
    // counting is started over: a click, then another well after it, and the
    // test begins well after that.
    static void Reset() {
        SDL_SetModState(KMOD_NONE);
        ProcessSystemEvents();
        for (int i = 0; i < 2; ++i) {
            for (uint8_t button : {uint8_t(SDL_BUTTON_LEFT), uint8_t(SDL_BUTTON_RIGHT)}) {
                PushButton(SDL_MOUSEBUTTONDOWN, button);
                PushButton(SDL_MOUSEBUTTONUP, button);
            }
            ProcessSystemEvents();
            CFrameClock::AdvanceMilliseconds(400);
        }
        CKeyboard::Instance()->FlushKeys(kFlushNoPump);
        CMouse* mouse = CMouse::Instance();
        mouse->SetButtons(0);
        mouse->SetDoubleClicks(0);
        mouse->ReadZDelta();
        mouse->SetSequence(nullptr);
    }

    CFrameClock     m_Clock;
    CFrame          m_Frame;
    CFont*          m_pFont = nullptr;
    CFont*          m_pSavedFont = nullptr;
    CScreenWindow*  m_pScreen = nullptr;
    char            m_SavedDataDir[256] = {};
};
