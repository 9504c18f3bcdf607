#pragma once
// Test helper: what a window inks when drawn alone over a backdrop of one test
// colour, so a test can hold the places of its parts - a box, a caption, a
// label's text - to one another as the eye sees them, whatever the code that
// placed them says.

#include <cstddef>
#include <cstdint>

#include "drawing/ProxyFrame.h"
#include "foundation/Point.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "windows/JWindow.h"

// The first band of rows, top down, in which the window changed any pixel of
// the columns [from, to) (its own coordinates), with the columns it changed in
// that band; an empty rectangle when it changed none. A band ends at the first
// row it leaves untouched, so a hot key's underline below a caption is not part
// of the caption's band.
inline CRect FirstInkBand(CJWindow* window, int from, int to) {
    const CJWindow* root = window->GetRootParent();
    CFrame canvas;
    canvas.Initialize(uint32_t(root->GetWidth()), uint32_t(root->GetHeight()), 32);
    canvas.Fill(CColor(255, 0, 255, 255));
    {
        COffsetClippedProxyFrame proxy(&canvas);
        window->SetupOffsetAndClipForDrawingThisWindow(&proxy);
        window->Draw(&proxy);
    }
    const CRect& at = window->GetScreenRect();
    CRect band(0, 0, 0, 0);
    bool started = false;
    for (int32_t y = 0; y < at.Height(); ++y) {
        const uint8_t* row = canvas.GetBuffer() + size_t(canvas.GetYTable()[at.top + y]) * 4;
        int32_t left = -1, right = -1;
        for (int32_t x = from; x < to && x < at.Width(); ++x) {
            const uint8_t* p = row + size_t(at.left + x) * 4;
            if (p[0] != 255 || p[1] != 0 || p[2] != 255) {
                if (left < 0)
                    left = x;
                right = x + 1;
            }
        }
        if (left < 0) {
            if (started)
                break;
            continue;
        }
        if (!started) {
            band = CRect(left, y, right, y + 1);
            started = true;
        }
        band.left = left < band.left ? left : band.left;
        band.right = right > band.right ? right : band.right;
        band.bottom = y + 1;
    }
    return band;
}
