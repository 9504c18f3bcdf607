#pragma once
// The game buffer as the screen shows it: read back as an opaque picture for
// the goldens, or presented whole on the real screen and read back from the X
// server, for the tests that hold the window against the buffer.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "drawing/BlitTypes.h"
#include "drawing/DirtyRectFrame.h"
#include "foundation/Point.h"
#include "framework/EventPump.h"
#include "drawing/ScreenFrame.h"
#include "images/Frame.h"
#include "tests/common/XvfbWindow.h"

namespace Integration {

// The rectangle of the buffer as a 32-bit picture, every pixel opaque (the
// buffer's alpha byte means nothing on the screen).
inline void OpaqueCopy(const CFrame& buffer, const CRect& at, CFrame* out) {
    out->Initialize(uint32_t(at.Width()), uint32_t(at.Height()), 32);
    for (int32_t y = 0; y < at.Height(); ++y) {
        const uint8_t* from = buffer.GetBuffer() + (size_t(buffer.GetYTable()[at.top + y]) + size_t(at.left)) * 4;
        uint8_t* to = out->GetBuffer() + size_t(out->GetYTable()[y]) * 4;
        for (int32_t x = 0; x < at.Width(); ++x) {
            to[x * 4 + 0] = from[x * 4 + 0];
            to[x * 4 + 1] = from[x * 4 + 1];
            to[x * 4 + 2] = from[x * 4 + 2];
            to[x * 4 + 3] = 255;
        }
    }
}
inline void OpaqueCopy(const CFrame& buffer, CFrame* out) {
    OpaqueCopy(buffer, CRect(0, 0, int32_t(buffer.GetWidth()), int32_t(buffer.GetHeight())), out);
}

// The whole buffer drawn to the screen and flipped, then the window's pixels
// as the X server holds them; false without an X11 window.
inline bool PresentAndGrab(CDirtyRectFrame* buffer, CFrame* window) {
    CScreenFrame* screen = CScreenFrame::Instance();
    buffer->SetAllBuffersDirty();
    screen->LockBits();
    buffer->DrawDirtyRects(screen, &BlitNormal);
    screen->UnlockBits();
    screen->Flip();
    return GrabScreenWindow(window);
}

// In the run under Xvfb: the screen opened in a real X11 window at the given
// depth, the pointer put at (x, y) and the window's own first events taken, so
// that what plays next plays as it does headless.
inline ::testing::AssertionResult OpenRealWindowWithThePointerAt(uint32_t depth, uint16_t x, uint16_t y) {
    if (!OpenRealScreen(depth))
        return ::testing::AssertionFailure() << "no real screen at depth " << depth;
    char driver[32] = {};
    SDL_VideoDriverName(driver, sizeof(driver));
    if (std::strcmp(driver, "x11") != 0)
        return ::testing::AssertionFailure() << "the video driver is " << driver << ", not x11";
    SDL_WarpMouse(x, y);
    for (int i = 0; i < 10; ++i)
        ProcessSystemEvents();
    return ::testing::AssertionSuccess();
}

} // namespace Integration
