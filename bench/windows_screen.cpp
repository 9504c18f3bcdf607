// The screen window's update, once per game update, over a tree of 200
// windows (ten dialogs of nineteen controls, plus the dialogs' own row of
// buttons), with the pointer moving every frame: the motion goes down the tree
// to the window under the pointer and to every window it left, tool tips and
// the cursor are asked for, and the tree is updated.
// Target: under 20 us an update.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

#include "framework/Mouse.h"
#include "images/Frame.h"
#include "windows/JWindow.h"
#include "windows/ScreenWindow.h"

namespace {

class CControl : public CJWindow {
public:
    CControl(const CJWindow* parent, int left, int top, int right, int bottom) : CJWindow(parent, "Control") {
        CRect at(left, top, right, bottom);
        SetPos(&at);
        SetTargetable(true);
    }
    bool MouseMoved(CPoint* position, CPoint* delta, CSequence** cursor) override {
        m_Hovered = GetVisibleScreenRect().PtInRect(position);   // a hover look, as controls keep one
        return CJWindow::MouseMoved(position, delta, cursor);
    }
    bool m_Hovered = false;
};

void ScreenUpdateWithPointerMotion(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    CFrame frame;
    frame.Initialize(800, 600, 32);
    CScreenWindow* screen = new CScreenWindow(&frame, nullptr);
    uint32_t windows = 0;
    for (int d = 0; d < 10; ++d) {
        CJWindow* dialog = new CJWindow(screen, "Dialog");
        CRect at(20 + d * 50, 20 + d * 40, 320 + d * 50, 260 + d * 40);
        dialog->SetPos(&at);
        screen->AddChild(dialog, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        ++windows;
        dialog->SetChildFlags(kPlaceNoGrow);
        for (int c = 0; c < 19; ++c) {
            const int row = c / 4;
            const int column = c % 4;
            dialog->AddChild(new CControl(dialog, 8 + column * 72, 8 + row * 44, 72 + column * 72, 44 + row * 44));
            ++windows;
        }
    }
    CMouse* mouse = CMouse::Instance();
    int step = 0;
    for (auto _ : state) {
        // Around a loop over the dialogs, a few pixels each frame.
        const int x = 40 + (step * 7) % 700;
        const int y = 40 + (step * 5) % 500;
        mouse->SystemReportCurrentXY(x, y);
        screen->Update(1.0f / 60.0f);
        ++step;
    }
    state.counters["windows"] = double(windows);
    delete screen;
}
BENCHMARK(ScreenUpdateWithPointerMotion)->Unit(benchmark::kMicrosecond);

} // namespace
