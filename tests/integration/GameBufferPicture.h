#pragma once
// The game buffer as the screen shows it: read back as an opaque picture for
// the goldens, or presented whole on the real screen and read back from the X
// server, for the tests that hold the window against the buffer.

#include <cstddef>
#include <cstdint>

#include "drawing/BlitTypes.h"
#include "drawing/DirtyRectFrame.h"
#include "foundation/Point.h"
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

} // namespace Integration
