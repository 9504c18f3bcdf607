// The pointer under a real X server, moved as a person or a tablet moves it:
// the game hides the system's cursor and draws its own, and its input is
// grabbed in full screen and while a round is played. Wherever the pointer
// went before - off the game's picture onto the screen around it, against the
// window's edge - the mouse reads it where the system shows it, so that a
// click lands on what is under it.

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "foundation/Point.h"
#include "framework/EventPump.h"
#include "framework/Mouse.h"
#include "tests/common/XvfbWindow.h"

namespace {

// A connection of its own to the X server, which moves the pointer as the
// pointing device does: absolutely, on the whole screen.
class CPointerMover {
public:
    CPointerMover() {
        m_Library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!m_Library)
            return;
        m_Close = reinterpret_cast<CloseFunction>(dlsym(m_Library, "XCloseDisplay"));
        m_Warp = reinterpret_cast<WarpFunction>(dlsym(m_Library, "XWarpPointer"));
        m_Sync = reinterpret_cast<SyncFunction>(dlsym(m_Library, "XSync"));
        m_Root = reinterpret_cast<RootFunction>(dlsym(m_Library, "XDefaultRootWindow"));
        OpenFunction open = reinterpret_cast<OpenFunction>(dlsym(m_Library, "XOpenDisplay"));
        if (open && m_Close && m_Warp && m_Sync && m_Root)
            m_pDisplay = open(nullptr);
    }
    ~CPointerMover() {
        if (m_pDisplay)
            m_Close(m_pDisplay);
        if (m_Library)
            dlclose(m_Library);
    }
    bool IsOpen() const { return m_pDisplay != nullptr; }
    void MoveTo(int x, int y) {
        m_Warp(m_pDisplay, 0, m_Root(m_pDisplay), 0, 0, 0, 0, x, y);
        m_Sync(m_pDisplay, 0);
    }

private:
    typedef void* (*OpenFunction)(const char*);
    typedef int (*CloseFunction)(void*);
    typedef int (*WarpFunction)(void*, unsigned long, unsigned long, int, int, unsigned, unsigned, int, int);
    typedef int (*SyncFunction)(void*, int);
    typedef unsigned long (*RootFunction)(void*);

    void*           m_Library = nullptr;
    void*           m_pDisplay = nullptr;
    CloseFunction   m_Close = nullptr;
    WarpFunction    m_Warp = nullptr;
    SyncFunction    m_Sync = nullptr;
    RootFunction    m_Root = nullptr;
};

// Pumps the events until the mouse reads the point, for at most two seconds
// of the server's time; the point read last.
CPoint PumpUntilAt(const CPoint& expected) {
    const uint32_t end = SDL_GetTicks() + 2000;
    CPoint read = CMouse::Instance()->GetPosition();
    while (read != expected && int32_t(SDL_GetTicks() - end) < 0) {
        SDL_Delay(5);
        ProcessSystemEvents();
        read = CMouse::Instance()->GetPosition();
    }
    return read;
}

// Pumps the events until the mouse has heard of a pointer motion away from
// the point, for at most two seconds.
void PumpUntilMovedFrom(const CPoint& from) {
    const uint32_t end = SDL_GetTicks() + 2000;
    while (CMouse::Instance()->GetPosition() == from && int32_t(SDL_GetTicks() - end) < 0) {
        SDL_Delay(5);
        ProcessSystemEvents();
    }
}

std::string Text(const CPoint& point) { return std::to_string(point.x) + ", " + std::to_string(point.y); }

class PointerUnderXvfb : public testing::Test {
protected:
    void TearDown() override {
        if (IsXvfbChild())
            CMouse::Instance()->UnlockFromWindow();
    }
};

TEST_F(PointerUnderXvfb, ThePointerTakenOffThePictureAndBroughtBackIsReadWhereItIs) {
    BRIX_RUN_UNDER_XVFB("PointerUnderXvfb.ThePointerTakenOffThePictureAndBroughtBackIsReadWhereItIs");
    // The server's screen is 1024 x 768: the full-screen picture shows centred
    // on it, the window at its top left; either way the pointer can be put on
    // a point of the screen the picture does not cover, or against its edge.
    const struct {
        const char* m_Name;
        bool        m_FullScreen;
        bool        m_Locked;                           // grabbed, as while a round is played
        CPoint      m_Origin;                           // the picture's (0, 0) on the screen
        CPoint      m_Away;                             // off the picture, on the screen
    } cases[] = {
        {"full screen", true, false, CPoint(112, 84), CPoint(40, 30)},
        {"full screen, grabbed", true, true, CPoint(112, 84), CPoint(1010, 750)},
        {"window, grabbed", false, true, CPoint(0, 0), CPoint(1000, 700)},
        {"window", false, false, CPoint(0, 0), CPoint(1000, 700)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Name);
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        ASSERT_NE(SDL_SetVideoMode(800, 600, 0, c.m_FullScreen ? SDL_FULLSCREEN : 0), nullptr) << SDL_GetError();
        CMouse* mouse = CMouse::Instance();
        mouse->UnlockSystemUse();                       // the game's own cursor: the system's is hidden
        CPointerMover mover;
        ASSERT_TRUE(mover.IsOpen());

        const CPoint first(400, 360);
        mover.MoveTo(c.m_Origin.x + first.x, c.m_Origin.y + first.y);
        EXPECT_EQ(Text(PumpUntilAt(first)), Text(first));
        if (c.m_Locked)
            mouse->LockToWindow();
        mover.MoveTo(c.m_Away.x, c.m_Away.y);
        PumpUntilMovedFrom(first);
        // Back on the picture, at points of their own: each is read as it is.
        for (const CPoint& back : {CPoint(678, 506), CPoint(400, 360), CPoint(3, 590)}) {
            mover.MoveTo(c.m_Origin.x + back.x, c.m_Origin.y + back.y);
            EXPECT_EQ(Text(PumpUntilAt(back)), Text(back));
        }
        mouse->UnlockFromWindow();
    }
}

} // namespace
