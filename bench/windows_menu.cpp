// A full-screen menu page under the shipped theme ("Brixelon") with thirty
// controls (buttons, labels, edits, sliders and progress bars) in the screen
// window over an 800 x 600 32-bit frame, drawn every frame: batched while
// nothing changes, batched with the pointer moving over it every frame (the
// screen window's update included), and the same two without batching.
// Goal: the batched frames within 1 ms each.
#include <benchmark/benchmark.h>
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "drawing/FontList.h"
#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "framework/Mouse.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "images/FreeTypeFontFace.h"
#include "windows/BatchDraw.h"
#include "windows/Button.h"
#include "windows/Edit.h"
#include "windows/MenuWindow.h"
#include "windows/ProgressBar.h"
#include "windows/ScreenWindow.h"
#include "windows/SkinThemeList.h"
#include "windows/Slider.h"
#include "windows/Static.h"

namespace {

const int kWidth = 800, kHeight = 600;

// The page and its screen window, made once.
struct CScene {
    CScene() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        strcpy(pDataDir, BRIX_BENCH_DATA);
        ForgetFolderListings();
        CFrame::SetDefaultGraphicBitDepth(32);
        CFreeTypeFontFace::BuildTrueTypeFontList();
        FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
        DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
        CSkinThemeList::Instance().BuildObjectList("Skin Themes", "Resources", 0);
        m_Target.Initialize(kWidth, kHeight, 32);
        m_pScreen = new CScreenWindow(&m_Target, FontList.GetObject("Fonts/Default"));
        ChooseStartUpSkinTheme(m_pScreen);

        m_pPage = new CMenuWindow(m_pScreen, "Options");
        m_pPage->SetPosAndSize(0, 0, kWidth, kHeight);
        m_pPage->SetChildFlags(kPlaceNoGrow | kPlacePixels);
        m_pScreen->AddChild(m_pPage, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        m_pPage->AddCloseButton();
        // Three columns of ten rows: a label, then a control.
        static const char* const kNames[10] = {"Music", "Sound", "Speed", "Player", "Keys",
                                              "Mouse", "Screen", "Detail", "Language", "Hints"};
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 5; ++row) {
                const int x = 40 + column * 250, y = 70 + row * 100;
                CJStatic* label = new CJStatic(m_pPage, kNames[(column * 5 + row) % 10]);
                label->SetPosAndSize(0, 0, 180, 24);
                m_pPage->AddChild(label, kWinPosClientOffset, nullptr, x, y, 0);
                CJWindow* control;
                const int kind = (column * 5 + row) % 5;
                if (kind == 0 || kind == 1) {
                    control = new CJButton(m_pPage, kNames[row * 2 + (kind == 1)], nullptr);
                    m_pButtons[m_ButtonCount++] = static_cast<CJButton*>(control);
                } else if (kind == 2) {
                    control = new CJEdit(m_pPage, CJString("Reef diver"));
                } else if (kind == 3) {
                    control = new CJSlider(m_pPage, 10, 1);
                } else {
                    CJProgressBar* bar = new CJProgressBar(m_pPage, 100.0f);
                    bar->SetFloatValue(40.0f + 10.0f * float(column));
                    control = bar;
                }
                control->SetPosAndSize(0, 0, 180, 28);
                m_pPage->AddChild(control, kWinPosClientOffset, nullptr, x, y + 32, 0);
            }
        m_ControlCount = m_pPage->GetNumChildren() - 1;        // the close button is no control of the page
    }

    void Draw() { m_pScreen->Draw(); }

    // The pointer one step further along a loop over the page, and the update that follows it.
    void MovePointer() {
        const int x = 20 + (m_Step * 7) % (kWidth - 40);
        const int y = 20 + (m_Step * 5) % (kHeight - 40);
        CMouse::Instance()->SystemReportCurrentXY(x, y);
        m_pScreen->Update(1.0f / 60.0f);
        ++m_Step;
    }

    CFrame          m_Target;
    CScreenWindow*  m_pScreen = nullptr;
    CMenuWindow*    m_pPage = nullptr;
    CJButton*       m_pButtons[30] = {};
    int             m_ButtonCount = 0;
    uint32_t        m_ControlCount = 0;
    int             m_Step = 0;
};

CScene& Scene() {
    static CScene* scene = new CScene;                  // lives to the end: the pools outlive statics
    return *scene;
}

void Run(benchmark::State& state, bool batched, bool pointerMoving) {
    CScene& scene = Scene();
    scene.m_pPage->SetUseBatchModeDraw(batched);
    scene.Draw();                                       // a batched page plays back in full the first time
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (pointerMoving)
            scene.MovePointer();
        scene.Draw();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(scene.m_Target.GetBuffer());
    }
    if (state.iterations())
        state.counters["ms_per_frame"] = seconds * 1000.0 / double(state.iterations());
    state.counters["controls"] = double(scene.m_ControlCount);
    if (batched) {
        CBatchDrawManager* manager = scene.m_pPage->GetBatchDrawManager();
        state.counters["full_playbacks"] = double(manager->GetFullPlaybacks());
        if (!pointerMoving && !manager->GetLastDrawWasUnchanged())
            state.SkipWithError("the page's recording changed between frames");
    }
    CColor middle(0, 0, 0, 0);
    scene.m_Target.PPoint(kWidth / 2, kHeight / 2, &middle);
    if (middle.GetRed() + middle.GetGreen() + middle.GetBlue() == 0)
        state.SkipWithError("the page drew nothing");
    scene.m_pPage->SetUseBatchModeDraw(false);
}

void BM_MenuBatchedUnchanged(benchmark::State& state)       { Run(state, true, false); }
void BM_MenuBatchedPointerMoving(benchmark::State& state)   { Run(state, true, true); }
void BM_MenuUnbatched(benchmark::State& state)              { Run(state, false, false); }
void BM_MenuUnbatchedPointerMoving(benchmark::State& state) { Run(state, false, true); }
BENCHMARK(BM_MenuBatchedUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuBatchedPointerMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuUnbatched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuUnbatchedPointerMoving)->Unit(benchmark::kMicrosecond);

} // namespace
