#pragma once
// The in-process session driver: the program's own start-up (SetupGame) and
// main loop (RunMainLoopTurn), turn by turn, in a run of the test program
// under Xvfb with a real window and a fresh home of its own. The frame clock
// is the millisecond clock and the game base's performance counter, a
// sixtieth of a second a turn, and the random generators start from fixed
// seeds, so every run plays the same frames; the player's input is pushed
// onto SDL's queue before the turns that take it, as the X server would.
// Waits the player would sit out (the splash, fades, count-downs) are
// watched turn by turn; the start-up's own waits on the clock find it moving
// a few milliseconds a look, so they end at once.
//
// The session ends the way the player ends it: a quit ends the process (its
// exit code is the run's). A test therefore plays a session in the run under
// Xvfb (BRIX_RUN_UNDER_XVFB) with a fresh home (CSessionHome), and the outer
// run checks what the session left behind.

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "drawing/ScreenFrame.h"
#include "foundation/PathUtils.h"
#include "foundation/Platform.h"
#include "foundation/Rand.h"
#include "framework/EventPump.h"
#include "images/Frame.h"
#include "shell/Brixelon.h"
#include "shell/Entry.h"
#include "tests/common/FrameClock.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/common/PushedEvents.h"
#include "tests/common/XvfbWindow.h"
#include "tests/integration/PlayerSession.h"
#include "windows/JWindow.h"

namespace Integration {

// A home of a session's own: a fresh temporary folder, handed to the run under
// Xvfb through BRIX_SESSION_HOME (the test environment makes it HOME and the
// XDG folders' parent there). Removed when it goes, unless the run failed:
// then its pictures and files stay for a look, and their place is printed.
class CSessionHome {
public:
    CSessionHome() {
        if (IsXvfbChild())
            return;                                     // the run under Xvfb lives in the outer run's
        char folder[] = "/tmp/brixelon-session-XXXXXX";
        if (mkdtemp(folder))
            m_Folder = folder;
        setenv("BRIX_SESSION_HOME", m_Folder.c_str(), 1);
    }
    ~CSessionHome() {
        if (m_Folder.empty())
            return;
        unsetenv("BRIX_SESSION_HOME");
        std::error_code ignored;
        if (::testing::Test::HasFailure())
            std::printf("The session's home is kept: %s\n", m_Folder.c_str());
        else
            std::filesystem::remove_all(m_Folder, ignored);
    }
    CSessionHome(const CSessionHome&) = delete;
    CSessionHome& operator=(const CSessionHome&) = delete;

    // Everything in it gone: before each run under Xvfb (a second one, after a
    // first refused by the server, starts as fresh as the first).
    static void Empty(void* home) {
        std::error_code ignored;
        const std::string& folder = static_cast<CSessionHome*>(home)->m_Folder;
        if (folder.empty())
            return;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }
    int RunUnderXvfb(const char* test) { return RunTestUnderXvfb(test, &Empty, this); }

    const std::string& Folder() const { return m_Folder; }
    std::string Preferences() const { return m_Folder + "/.local/share/Brixelon"; }
    // A note the session leaves for the outer run (the last score shown ...).
    std::string ReadNote(const char* name) const {
        std::ifstream in(m_Folder + "/" + name);
        std::string text;
        std::getline(in, text);
        return text;
    }

private:
    std::string m_Folder;
};

// Written by the session in the run under Xvfb into its home.
inline void WriteSessionNote(const char* name, const std::string& text) {
    std::ofstream(std::string(getenv("HOME")) + "/" + name) << text << "\n";
}

class CSessionDriver {
public:
    // The program's start-up into its main menu, in a real window.
    CSessionDriver() {
        m_Previous = std::filesystem::current_path();
        EXPECT_TRUE(StartRealVideo()) << SDL_GetError();
        SetCurrentDirectoryToProgramDirectory();
        NetRand.Seed(0x5eed);
        LocalRand.Seed(0x10ca1);
        m_pPreviousCounter = SetPerformanceCounterSource(&CFrameClock::Counter, 1000000);
        m_pPreviousTicks = SetTickSource(&StartUpTicks);
        SetupGame();
        SetTickSource(&CFrameClock::Ticks);
        SDL_WarpMouse(PlayerSession::kRestX, PlayerSession::kRestY);
        EXPECT_NE(Game(), nullptr);
    }
    // Only where the session stopped short of quitting.
    ~CSessionDriver() {
        delete pBrixelonTheGame;
        SetTickSource(m_pPreviousTicks);
        SetPerformanceCounterSource(m_pPreviousCounter);
        std::filesystem::current_path(m_Previous);
    }
    CSessionDriver(const CSessionDriver&) = delete;
    CSessionDriver& operator=(const CSessionDriver&) = delete;

    static CBrixelon* Game() { return pBrixelonTheGame; }
    static CJWindow* Root() { return Game() ? Game()->GetRootJWindow() : nullptr; }
    static CJWindow* Front() { return Root() ? Root()->GetFirstChild() : nullptr; }
    static std::string Shown(const CJString& title) {
        std::string shown;
        for (const char* c = title.GetCharPtr(); c && *c; ++c)
            if (*c != '&')
                shown += *c;
        // Some buttons pad their titles with spaces.
        const size_t first = shown.find_first_not_of(' '), last = shown.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : shown.substr(first, last - first + 1);
    }
    // The title of the front page; "" with none.
    static std::string FrontTitle() { return Front() ? Shown(Front()->GetTitleJ()) : std::string(); }

    // Turns of the main loop, the clock a frame on before each.
    void Turn(int count = 1) {
        for (int i = 0; i < count; ++i) {
            CFrameClock::Advance();
            RunMainLoopTurn();
            ++m_Turns;
        }
    }
    // Turns until the test holds, at most the given number; whether it held.
    bool TurnUntil(const std::function<bool()>& test, int most) {
        for (int i = 0; i < most; ++i) {
            if (test())
                return true;
            Turn();
        }
        return test();
    }
    uint64_t GetTurns() const { return m_Turns; }

    // The pointer moved, the button (the left one unless told) pressed and let go, a turn between each.
    void Click(int16_t x, int16_t y, uint8_t button = SDL_BUTTON_LEFT) {
        PushMotion(uint16_t(x), uint16_t(y));
        Turn();
        PushButton(SDL_MOUSEBUTTONDOWN, button, uint16_t(x), uint16_t(y));
        Turn();
        PushButton(SDL_MOUSEBUTTONUP, button, uint16_t(x), uint16_t(y));
        Turn();
    }
    void Move(int16_t x, int16_t y) {
        PushMotion(uint16_t(x), uint16_t(y));
        Turn();
    }
    // A key pressed and let go, its modifiers held meanwhile.
    void Key(SDLKey sym, uint16_t unicode, SDLMod mod = KMOD_NONE) {
        SDL_SetModState(mod);
        PushKey(SDL_KEYDOWN, sym, unicode, mod);
        Turn();
        PushKey(SDL_KEYUP, sym, unicode, mod);
        Turn();
        SDL_SetModState(KMOD_NONE);
    }
    void Type(const char* text) {
        for (const char* c = text; *c; ++c) {
            const bool upper = *c >= 'A' && *c <= 'Z';
            Key(SDLKey(upper ? *c + 32 : *c), uint16_t(*c), upper ? KMOD_LSHIFT : KMOD_NONE);
        }
    }

    // The visible control (at any depth below the front page, or anywhere
    // when there is none) titled so without its '&' marks and padding; null if none.
    static CJWindow* FindControl(const std::string& title, CJWindow* below = nullptr) {
        CJWindow* start = below ? below : Root();
        if (!start)
            return nullptr;
        for (CJWindow* child = start->GetFirstChild(); child; child = child->GetNextSibling()) {
            if (!child->IsVisible())
                continue;
            if (Shown(child->GetTitleJ()) == title && child->GetVisibleScreenRect().Width() > 0)
                return child;
            if (CJWindow* deeper = FindControl(title, child))
                return deeper;
        }
        return nullptr;
    }

    // The window as the X server shows it, the pointer resting on no control;
    // the picture is kept in the test pictures folder, named so.
    bool GrabWindow(CFrame* out, const char* name) {
        Move(PlayerSession::kRestX, PlayerSession::kRestY);
        // The screen at its full brightness: a fade in or out is over.
        TurnUntil([] { return CScreenFrame::Instance()->GetFadeMode() == CScreenFrame::kNoFade; }, 300);
        Turn();
        if (!GrabScreenWindow(out))
            return false;
        WriteTestPicture(out, name);
        return true;
    }
    // The window compared exactly with its golden picture.
    void ExpectWindowAsGolden(const char* golden, const char* name) {
        CFrame shown;
        ASSERT_TRUE(GrabWindow(&shown, name)) << "no X11 window to read";
        EXPECT_EQ(CompareWithGolden(&shown, golden), "") << name;
    }

private:
    // While the program starts, each look at the clock finds it a few
    // milliseconds on: the splash and the fades run their course at once.
    static uint32_t StartUpTicks() {
        CFrameClock::AdvanceMilliseconds(5);
        return CFrameClock::Ticks();
    }

    CFrameClock                 m_Clock;
    std::filesystem::path       m_Previous;
    PerformanceCounterSource    m_pPreviousCounter = nullptr;
    TickSource                  m_pPreviousTicks = nullptr;
    uint64_t                    m_Turns = 0;
};

} // namespace Integration
