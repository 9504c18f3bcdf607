// The colour picker's gradient: 256 x 128 pixels, each an HSL conversion at
// the slider's brightness. A drag along the brightness slider renders it
// again at every step, so one rendering must take at most 1 ms.
// Gradient/Render/32 and /16: one rendering into the 32-bit image (the game's
// depth) and into a 16-bit one. Gradient/SliderSweep: the brightness notice
// of the picker window for each of the slider's 129 positions, as a drag from
// one end to the other gives them; per step. Milliseconds.
//
// The data folder (the window font) is BRIX_DATA_DIR, else the repository's data/.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/BenchDataFolder.h"
#include "drawing/FontList.h"
#include "editors/ColorPickerWindow.h"
#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "images/Frame.h"
#include "images/FreeTypeFontFace.h"
#include "windows/ScreenWindow.h"
#include "windows/Slider.h"

namespace {

// An 800 x 600 32-bit screen window with the game's default font.
struct CScene {
    CScene() {
        strcpy(pDataDir, BenchDataFolder().c_str());
        ForgetFolderListings();
        CFreeTypeFontFace::BuildTrueTypeFontList();
        FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
        frame.Initialize(800, 600, 32);
        screen = new CScreenWindow(&frame, FontList.GetObject("Fonts/Default"));
    }
    CFrame          frame;
    CScreenWindow*  screen = nullptr;
};

CScene& Scene() {
    static CScene* s_Scene = new CScene;
    return *s_Scene;
}

void BM_GradientRender(benchmark::State& state) {
    CScene& scene = Scene();
    CFrame::SetDefaultGraphicBitDepth(uint32_t(state.range(0)));
    CHueGradientControl* gradient = new CHueGradientControl(scene.screen);
    for (auto _ : state) {
        gradient->RenderColorSelectionFrame();
        benchmark::DoNotOptimize(gradient->GetImage()->GetBuffer());
    }
    gradient->Destroy();
    CFrame::SetDefaultGraphicBitDepth(32);
    state.counters["pixels"] = benchmark::Counter(double(CHueGradientControl::kWidth * CHueGradientControl::kHeight));
}
BENCHMARK(BM_GradientRender)->Name("Gradient/Render")->Arg(32)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_GradientSliderSweep(benchmark::State& state) {
    CScene& scene = Scene();
    CFrame::SetDefaultGraphicBitDepth(32);
    CColorPickerWindow* picker = new CColorPickerWindow(scene.screen);
    CJSlider* slider = picker->GetBrightnessSlider();
    const unsigned int last = CColorPickerWindow::kBrightnessSteps;
    unsigned int position = 0;
    for (auto _ : state) {
        position = position == last ? 0 : position + 1;
        slider->SetValue(position, kNotifyParentOfChange);
    }
    if (picker->GetGradient()->GetBrightnessValue() != float(position) / float(last))
        state.SkipWithError("the slider did not reach the gradient");
    picker->Destroy();
}
BENCHMARK(BM_GradientSliderSweep)->Name("Gradient/SliderSweep")->Unit(benchmark::kMillisecond);

} // namespace
