// One frame of 10 to 500 moving 32 x 32 sprites over an 800 x 600 16-bit background,
// presented on the screen (SDL's dummy driver) two ways, side by side:
// through the game buffer's dirty rectangles (erase, draw, copy the changes,
// present the changed rectangles), and as a full redraw of the buffer followed
// by a full copy to the screen and a full flip; beside them one memcpy of a whole
// 800 x 600 x 32 screen. bench/ratio_table.py --ours DirtyRectangles prints the ratios.
// With SDL_VIDEODRIVER=x11 and DISPLAY naming an X server (Xvfb :1 for one), the
// frames are presented through it, and the display copy is measured too:
//   DISPLAY=:1 SDL_VIDEODRIVER=x11 bench/ratio_table.py build/bench/bench/bench_drawing_screen --ours DirtyRectangles
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "drawing/ScreenFrame.h"
#include "tests/drawing/SpriteScene.h"

#include <benchmark/benchmark.h>

namespace {

const int s_HeadlessVideo = setenv("SDL_VIDEODRIVER", "dummy", 0);

CScreenFrame* Screen() {
    CScreenFrame* screen = CScreenFrame::Instance();
    if (!screen->GetWidth()) {
        CFrame::SetDefaultGraphicBitDepth(16);
        screen->SetFullScreen(false);
    }
    return screen;
}

void DirtyRectangles(benchmark::State& state) {
    CScreenFrame* screen = Screen();
    SpriteScene::CScene scene(16, uint32_t(state.range(0)));
    uint32_t f = 0;
    scene.DrawFrame(f++, screen);               // the first frame sends everything
    screen->Flip();
    for (auto _ : state) {
        scene.DrawFrame(f++, screen);
        screen->Flip();
    }
    state.SetLabel(CScreenFrame::GetLastPresentation() == CScreenFrame::kPresentedWhole ? "whole flip" : "rects");
}

void FullRedrawAndCopy(benchmark::State& state) {
    CScreenFrame* screen = Screen();
    SpriteScene::CScene scene(16, uint32_t(state.range(0)));
    CFrame buffer;
    buffer.Initialize(800, 600, 16);
    uint32_t f = 0;
    for (auto _ : state) {
        scene.DrawFull(f++, &buffer);
        screen->Blit(&buffer, 0, 0, &BlitNormal);
        screen->Flip();
    }
}

// The yardstick: one copy of a whole 800 x 600 x 32 screen. It takes the sprite
// counts only so that bench/ratio_table.py sets it beside each frame.
void OneScreenMemcpy(benchmark::State& state) {
    std::vector<uint8_t> from(800 * 600 * 4, 1), to(800 * 600 * 4);
    for (auto _ : state) {
        memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(DirtyRectangles)->Arg(10)->Arg(25)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneScreenMemcpy)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(FullRedrawAndCopy)->Arg(10)->Arg(25)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
