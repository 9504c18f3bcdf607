#pragma once
// What a real window under Xvfb must show: the window tree drawn off the
// screen, into a frame of the screen's size and 16-bit depth over the same
// background, to compare the window read back from the X server with. Each
// channel may differ by 15: one 5-bit step of the screen's own blending plus
// what the server loses widening 5:6:5 pixels by shifts.

#include "images/Frame.h"
#include "windows/ScreenWindow.h"

constexpr int kRealWindowTolerance = 15;

inline void DrawOffTheScreen(CScreenWindow* tree, const CColor& background, CFrame* out) {
    CFrameInterface* screen = tree->GetDestFrame();
    out->Initialize(screen->GetWidth(), screen->GetHeight(), 16);
    CRect whole(0, 0, int(out->GetWidth()), int(out->GetHeight()));
    out->FillBox(&whole, background);
    tree->SetDestFrame(out);
    tree->Draw();
    tree->SetDestFrame(screen);
}
