// A 400 x 300 framed window under the textured theme (tiled texture, shaped
// corners, highlights, a decal, its title and a button) drawn every frame,
// the same window in batch mode while nothing changes, and SDL 1.2 blitting a
// cached picture of it. The goal: the batched, unchanged window within 1.3
// times the cached blit. The last benchmark, Ratios, reports both ratios.
#include <benchmark/benchmark.h>
#include <SDL.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>

#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "images/Frame.h"
#include "images/FreeTypeFontFace.h"
#include "tests/common/SkinArt.h"
#include "windows/BatchDraw.h"
#include "windows/Button.h"
#include "windows/FrameWindow.h"
#include "windows/JWindow.h"

namespace {

// Width and height of the root, the framed window, the target frame and both SDL surfaces, so all
// four cover exactly the same 400 x 300 pixels and the blit copies one whole picture.
const int kWidth = 400, kHeight = 300;

// The window tree and its picture, made once.
struct CScene {
    // The data folder is set and cached folder listings are dropped before the fonts are listed,
    // so lookups go under BRIX_BENCH_DATA. The theme is attached to the root before the framed
    // window is made under it, and the target frame is initialized last.
    CScene() {
        strcpy(pDataDir, BRIX_BENCH_DATA);
        ForgetFolderListings();
        CFrame::SetDefaultGraphicBitDepth(32);
        CFreeTypeFontFace::BuildTrueTypeFontList();
        // The global system font points at a member of this scene, which is never deleted, so the
        // pointer stays valid for the whole run.
        CJWindow::pGlobalSystemFont = &m_Font;
        m_pTheme = NewTestAlphaTheme();
        m_pRoot = new CJWindow(nullptr);
        m_pRoot->SetSkinTheme(m_pTheme);
        m_pRoot->SetPosAndSize(0, 0, kWidth, kHeight);
        m_pWindow = new CJFrameWindow(m_pRoot, CJString("Skins"));
        // The framed window fills the whole root, so the centre pixel sampled in
        // BM_DrawFramedWindow falls inside it.
        m_pWindow->SetPosAndSize(0, 0, kWidth, kHeight);
        m_pRoot->AddChild(m_pWindow, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        m_pWindow->SetActiveFlag(true);
        m_pWindow->AddCloseButton();
        CJButton* button = new CJButton(m_pWindow, "Press", nullptr);
        m_pWindow->AddChild(button, kWinPosClientOffset, nullptr, 24, 16, kPlacePixels | kPlaceNoGrow);
        m_Target.Initialize(kWidth, kHeight, 32);
    }

    // Each frame wraps m_Target in a fresh proxy, lets the root set that proxy's offset and clip,
    // then draws the whole tree into it; the target is not cleared between frames.
    void Draw() {
        COffsetClippedProxyFrame surface(&m_Target);
        m_pRoot->SetupOffsetAndClipForDrawingThisWindow(&surface);
        m_pRoot->Draw(&surface);
    }

    CFont               m_Font;
    CJWindowAlphaTheme* m_pTheme;
    CJWindow*           m_pRoot;
    CJFrameWindow*      m_pWindow;
    CFrame              m_Target;
};

CScene& Scene() {
    static CScene* scene = new CScene;                      // lives to the end: the pools outlive statics
    return *scene;
}

std::map<std::string, double>& Times() {
    static std::map<std::string, double> times;
    return times;
}

// Stores the mean seconds per iteration: 0.012 s over 1000 iterations stores 0.000012 s, that is
// 12 us. With zero iterations nothing is stored, and BM_Ratios then sees no entry.
void Record(benchmark::State& state, const char* name, double seconds) {
    if (state.iterations())
        Times()[name] = seconds / double(state.iterations());
}

void BM_DrawFramedWindow(benchmark::State& state) {
    CScene& scene = Scene();
    // Batch mode is turned off before timing, so this run always draws in full whatever ran before
    // it.
    scene.m_pWindow->SetUseBatchModeDraw(false);
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Draw();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(scene.m_Target.GetBuffer());
    }
    CColor middle(0, 0, 0, 0);
    // One pixel at (200, 150) is read back; black counts as nothing drawn, so a window whose
    // centre really is black would also fail here.
    scene.m_Target.PPoint(kWidth / 2, kHeight / 2, &middle);
    if (middle.GetRed() + middle.GetGreen() + middle.GetBlue() == 0)
        state.SkipWithError("the window drew nothing");
    Record(state, "draw", seconds);
}
BENCHMARK(BM_DrawFramedWindow);

void BM_DrawBatchedUnchanged(benchmark::State& state) {
    CScene& scene = Scene();
    scene.m_pWindow->SetUseBatchModeDraw(true);
    scene.Draw();                                           // the first frame plays back in full
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Draw();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(scene.m_Target.GetBuffer());
    }
    // Only an unchanged last frame means the loop timed playback rather than re-recording; batch
    // mode is then switched off so later runs draw in full.
    if (!scene.m_pWindow->GetBatchDrawManager()->GetLastDrawWasUnchanged())
        state.SkipWithError("the window's recording changed between frames");
    scene.m_pWindow->SetUseBatchModeDraw(false);
    Record(state, "batched", seconds);
}
BENCHMARK(BM_DrawBatchedUnchanged);

void BM_SDLBlitCachedPicture(benchmark::State& state) {
    CScene& scene = Scene();
    // Draws once so the target holds the window's picture before it is wrapped as an SDL surface.
    scene.Draw();
    // The surface uses the target's own pixels. Its pitch is the scan width times 4 bytes per
    // 32-bit pixel, so a scan width of 400 gives 1600. Red sits in bits 16-23, green in 8-15, blue
    // in 0-7, with no alpha mask.
    SDL_Surface* picture = SDL_CreateRGBSurfaceFrom(scene.m_Target.GetBuffer(), kWidth, kHeight, 32,
                                                    int(scene.m_Target.GetScanWidth() * 4), 0x00FF0000, 0x0000FF00,
                                                    0x000000FF, 0);
    SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, kWidth, kHeight, 32, 0x00FF0000, 0x0000FF00,
                                               0x000000FF, 0);
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The rectangle is rebuilt on every iteration because SDL_BlitSurface writes the clipped
        // result back into it.
        SDL_Rect to = { 0, 0, Uint16(kWidth), Uint16(kHeight) };
        SDL_BlitSurface(picture, nullptr, screen, &to);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(screen->pixels);
    }
    SDL_FreeSurface(screen);
    // Freeing the wrapping surface leaves the target's pixels in place, since SDL does not free
    // pixels it was handed.
    SDL_FreeSurface(picture);
    Record(state, "sdl", seconds);
}
BENCHMARK(BM_SDLBlitCachedPicture);

// Each time divided by the cached SDL blit's (the goal: batched at most 1.3).
void BM_Ratios(benchmark::State& state) {
    // The empty loop only satisfies the framework; the ratios are computed once afterwards from
    // the stored times.
    for (auto _ : state) {
    }
    std::map<std::string, double>& times = Times();
    // Without a positive SDL time there is nothing to divide by, so no counters are written.
    if (!times.count("sdl") || times["sdl"] <= 0.0)
        return;
    // For example, 60 us to draw over 40 us to blit gives 1.5. A missing "draw" or "batched" entry
    // is inserted as 0 by operator[] and yields a ratio of 0.
    state.counters["draw_vs_sdl"] = times["draw"] / times["sdl"];
    state.counters["batched_vs_sdl"] = times["batched"] / times["sdl"];
}
BENCHMARK(BM_Ratios)->Iterations(1);

} // namespace
