// One turn of the game loop's engine part on an 800 x 600 16-bit screen
// (SDL's dummy driver): one Update and one Draw of the game base, whose Draw
// presents the whole surface, side by side with SDL_Flip of the same surface
// alone. The difference is what the engine adds to a frame.
#include <SDL.h>
#include <cstdlib>
#include <string>

#include "drawing/ScreenFrame.h"
#include "foundation/Point.h"
#include "framework/GameBase.h"

#include <benchmark/benchmark.h>

namespace {

// Headless video, and a private home: the game object writes its settings
// into the preferences folder.
__attribute__((constructor(101))) void HeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    static char home[] = BRIX_BENCH_TMP "/brixelon-bench-XXXXXX";
    if (mkdtemp(home)) {
        setenv("HOME", home, 1);
        setenv("XDG_DATA_HOME", (std::string(home) + "/.local/share").c_str(), 1);
    }
}

class CBenchGame : public CGameBase {
public:
    CBenchGame() : CGameBase(1.0f / 60, 1.0f / 60, 1.0f / 12, nullptr, nullptr, nullptr) {}
    void Draw() override {
        SetStartDrawMark();
        const CRect whole(0, 0, 800, 600);              // the game drew everything
        AddDirtyRect(&whole);
        CGameBase::Draw();
    }
    double GetSimulationRunningTime() const override { return GetSimulatedTime(); }
    double GetTotalPlayingTime() const override { return GetSimulatedTime(); }
    bool CurrentlyReadingOrWritingSaveGame() const override { return false; }
    bool IsMainMenuVisible() const override { return false; }
};

CBenchGame* Game() {
    static CBenchGame* s_pGame = new CBenchGame;        // one for the run, as in the game
    CVideoSettings::SetResolution(800, 600, 16);
    return s_pGame;
}

void GameTurn(benchmark::State& state) {
    CBenchGame* game = Game();
    for (auto _ : state) {
        game->Update(1.0f / 60);
        game->Draw();
    }
    state.SetLabel(CScreenFrame::GetLastPresentation() == CScreenFrame::kPresentedWhole ? "whole flip" : "rects");
}

void FlipAlone(benchmark::State& state) {
    Game();
    SDL_Surface* surface = SDL_GetVideoSurface();
    for (auto _ : state)
        SDL_Flip(surface);
}

BENCHMARK(GameTurn);
BENCHMARK(FlipAlone);

} // namespace
