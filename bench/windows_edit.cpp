// An edit holding 4,000 characters: one typed character and the edit drawn
// again, as a player typing into a long field makes every frame. Beside each
// pair one memcpy of a whole 800 x 600 x 32 screen is timed in the same run;
// the counter memcpy_ratio is the median pair over the median copy (goal: at
// most 0.25). The caret stands at the end (appending) or in the middle of the
// text; every 100 characters the text goes back to 4,000, out of the timing.
#include <benchmark/benchmark.h>

#include "bench/common/BenchTiming.h"

#include <cstring>
#include <vector>

#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "images/Frame.h"
#include "images/FreeTypeFontFace.h"
#include "windows/Edit.h"
#include "windows/JWindow.h"

namespace {

const int kWidth = 640, kHeight = 60;
const unsigned kLength = 4000, kRefill = 100;

struct CEditScene {
    CEditScene() {
        strcpy(pDataDir, BRIX_BENCH_DATA);
        ForgetFolderListings();
        CFrame::SetDefaultGraphicBitDepth(32);
        CFreeTypeFontFace::BuildTrueTypeFontList();
        CJWindow::pGlobalSystemFont = &m_Font;
        const char* words = "the ball leaves the pyramid of bricks ";
        for (unsigned i = 0; i < kLength; ++i)
            m_Text += words[i % strlen(words)];
        m_pRoot = new CJWindow(nullptr);
        m_pRoot->SetPosAndSize(0, 0, kWidth, kHeight);
        m_pEdit = new CJEdit(m_pRoot, m_Text);
        m_pEdit->SetPosAndSize(20, 10, 400, m_pEdit->GetHeight());
        m_pRoot->AddChild(m_pEdit, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        m_pRoot->ActiveMessage(1);
        m_Target.Initialize(kWidth, kHeight, 32);
    }

    void Refill(unsigned caret) {
        m_pEdit->SetTitle(m_Text);
        m_pEdit->SetCursorPos(caret, kCollapseSelection);
    }
    void Draw() {
        COffsetClippedProxyFrame surface(&m_Target);
        m_pRoot->SetupOffsetAndClipForDrawingThisWindow(&surface);
        m_pRoot->Draw(&surface);
    }

    CFont       m_Font;
    CJString    m_Text;
    CJWindow*   m_pRoot;
    CJEdit*     m_pEdit;
    CFrame      m_Target;
};

CEditScene& Scene() {
    static CEditScene* scene = new CEditScene;             // lives to the end: the pools outlive statics
    return *scene;
}

void TypeAndDraw(benchmark::State& state, unsigned caret) {
    CEditScene& scene = Scene();
    scene.Refill(caret);
    scene.Draw();                                           // glyphs made before the timing
    CScreenCopyBeside pairs;
    unsigned typed = 0;
    for (auto _ : state) {
        const BenchClock::time_point start = BenchClock::now();
        scene.m_pEdit->KeyDown('a' + typed % 26);
        scene.Draw();
        benchmark::DoNotOptimize(scene.m_Target.GetBuffer());
        state.SetIterationTime(pairs.Frame(start));
        if (++typed % kRefill == 0)
            scene.Refill(caret);
    }
    if (scene.m_pEdit->GetTitleJ().GetLen() < kLength)
        state.SkipWithError("the typed characters did not arrive");
    pairs.Report(state, "pair_median_us");
}

void BM_TypeAtTheEndAndDraw(benchmark::State& state) { TypeAndDraw(state, kLength); }
BENCHMARK(BM_TypeAtTheEndAndDraw)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TypeInTheMiddleAndDraw(benchmark::State& state) { TypeAndDraw(state, kLength / 2); }
BENCHMARK(BM_TypeInTheMiddleAndDraw)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
