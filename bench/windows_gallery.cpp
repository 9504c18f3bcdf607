// The control gallery (every push button, check box, radio button, label,
// box and the grip, over thirty controls in their states) in an 800 x 600
// 32-bit frame, drawn every frame in full and in batch mode while nothing
// changes. The goal: the full drawing within 0.5 ms a frame; the last
// benchmark, Goal, reports it and fails a slower run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>

#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "drawing/ProxyFrame.h"
#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "images/Frame.h"
#include "images/FreeTypeFontFace.h"
#include "tests/common/ControlGallery.h"
#include "windows/BatchDraw.h"
#include "windows/JWindow.h"

namespace {

const int kWidth = 800, kHeight = 600;

// The window tree, made once.
struct CScene {
    CScene() {
        strcpy(pDataDir, BRIX_BENCH_DATA);
        ForgetFolderListings();
        CFrame::SetDefaultGraphicBitDepth(32);
        CFreeTypeFontFace::BuildTrueTypeFontList();
        FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
        CFont* font = FontList.GetObject("Fonts/Default");
        CJWindow::pGlobalSystemFont = font;
        m_pRoot = new CJWindow(nullptr);
        m_pRoot->SetFont(font);
        m_pRoot->SetPosAndSize(0, 0, kWidth, kHeight);
        CGalleryFrame* frame = m_Gallery.Build(m_pRoot, font, 100, 80);
        m_pRoot->AddChild(frame, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        frame->SetActiveFlag(true);
        m_Gallery.ShowStates();
        m_Target.Initialize(kWidth, kHeight, 32);
    }

    void Draw() {
        COffsetClippedProxyFrame surface(&m_Target);
        m_pRoot->SetupOffsetAndClipForDrawingThisWindow(&surface);
        m_pRoot->Draw(&surface);
    }

    CControlGallery     m_Gallery;
    CJWindow*           m_pRoot;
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

double TimeDraws(benchmark::State& state, CScene& scene) {
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Draw();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(scene.m_Target.GetBuffer());
    }
    return state.iterations() ? seconds / double(state.iterations()) : 0.0;
}

void BM_DrawGalleryPlain(benchmark::State& state) {
    CScene& scene = Scene();
    scene.m_Gallery.m_pFrame->SetUseBatchModeDraw(false);
    Times()["plain"] = TimeDraws(state, scene);
    if (scene.m_Gallery.Count() < 30)
        state.SkipWithError("the gallery holds fewer than 30 controls");
    CColor middle(0, 0, 0, 0);
    const CRect& at = scene.m_Gallery.m_pChecked->GetScreenRect();
    scene.m_Target.PPoint(at.left + 4, at.top + 4, &middle);
    if (middle.GetRed() + middle.GetGreen() + middle.GetBlue() == 0)
        state.SkipWithError("the gallery drew nothing");
    state.counters["controls"] = scene.m_Gallery.Count();
}
BENCHMARK(BM_DrawGalleryPlain);

void BM_DrawGalleryBatched(benchmark::State& state) {
    CScene& scene = Scene();
    scene.m_Gallery.m_pFrame->SetUseBatchModeDraw(true);
    scene.Draw();                                           // the first frame plays back in full
    Times()["batched"] = TimeDraws(state, scene);
    if (!scene.m_Gallery.m_pFrame->GetBatchDrawManager()->GetLastDrawWasUnchanged())
        state.SkipWithError("the gallery's recording changed between frames");
    scene.m_Gallery.m_pFrame->SetUseBatchModeDraw(false);
}
BENCHMARK(BM_DrawGalleryBatched);

// The full drawing's milliseconds a frame against the 0.5 ms goal.
void BM_Goal(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Times().size());
    const double plain = Times()["plain"] * 1000.0, batched = Times()["batched"] * 1000.0;
    state.counters["plain_ms"] = plain;
    state.counters["batched_ms"] = batched;
    if (plain > 0.5)
        state.SkipWithError("the full drawing takes more than 0.5 ms a frame");
}
BENCHMARK(BM_Goal)->Iterations(1);

} // namespace
