// The level editor over a round of 300 bricks: the editor's frame (the
// bricks with their editor overlays, 20 of them selected with their outlines,
// the window and its palette) beside the same round drawn as a game draws it
// (goal: the editor's frame within 8 whole-screen memcpys timed in the same run,
// the counter memcpy_ratio), and one snapped drag step of the 20 selected
// bricks, the motion and the refresh that follows it (goal: 0.5 ms).
// Run pinned to one core with repetitions, e.g.
//   taskset -c 6 build/bench/bench/bench_editors_leveleditor --benchmark_repetitions=5
// The editor's frame against the game's, as a ratio:
//   bench/ratio_table.py build/bench/bench/bench_editors_leveleditor --ours Editor

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/BrickBenchData.h"
#include "bench/common/BenchTiming.h"
#include "bricks/BrickLayout.h"
#include "drawing/FontList.h"
#include "editors/LevelEditor.h"
#include "images/Frame.h"
#include "objects/GeneralObjectArray.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "windows/ScreenWindow.h"

namespace {

// The game's rounds as the playfield asks: one round, the bench's.
class CBenchRounds : public CPlayfieldGameServices {
public:
    CBrickLayout* GetRound(uint32_t) override   { return m_pRound; }
    uint32_t GetTotalNumberOfRounds() override  { return 1; }
    CBrickLayout* m_pRound = nullptr;
};

// 300 plain bricks in rows of 20.
CBrickLayout* MakeRound() {
    CBrickLayout* round = new CBrickLayout;
    for (uint32_t i = 0; i < 300; ++i)
        round->AddBrick(NewNormalBrick(CFPoint(20.0f + 30.0f * float(i % 20), 20.0f + 32.0f * float(i / 20))));
    return round;
}

// The world a benchmark measures: the data, a playfield over the bench's round, a screen.
struct CEditorBench {
    CEditorBench() {
        MountBrickSampleData();
        FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
        // A new game looks up the brick layer among the general objects.
        if (!CGeneralObjectArray::Instance().GetNumItems())
            CGeneralObjectArray::Instance().BuildObjectList("General Objects", "Resources", 0);
        m_pRound = MakeRound();
        m_Rounds.m_pRound = m_pRound;
        m_pPreviousRounds = CPlayfieldGameServices::Install(&m_Rounds);
        m_pPlayfield = new CPlayfield;
        m_Frame.Initialize(800, 600, 32);
        m_pScreen = new CScreenWindow(&m_Frame, FontList.GetObject("Fonts/Default"));
    }
    ~CEditorBench() {
        CBrickLayoutEditorWindow::Deactivate();
        delete m_pScreen;
        m_pPlayfield->DestryAllSprites();
        delete m_pPlayfield;
        CPlayfieldGameServices::Install(m_pPreviousRounds);
        delete m_pRound;
    }
    // The editor open with 20 bricks selected across the round.
    CBrickLayoutEditorWindow* OpenWithTwentySelected() {
        CBrickLayoutEditorWindow::Activate();
        CBrickLayoutEditorWindow* editor = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow;
        for (uint32_t i = 0; i < 20; ++i)
            editor->SelectBrick(m_pRound->GetBrick(i * 15 + 7), kSelectBrickAdd);
        return editor;
    }

    // Frames (the brick list, then the screen's windows) each timed beside a
    // whole-screen memcpy; memcpy_ratio is the median frame over the median copy.
    void TimeFrames(benchmark::State& state) {
        CScreenCopyBeside frames;
        for (auto _ : state) {
            const BenchClock::time_point start = BenchClock::now();
            m_pPlayfield->DrawSpriteList(m_pPlayfield->GetBrickList(), &m_Frame);
            m_pScreen->Draw();
            benchmark::DoNotOptimize(m_Frame.GetBuffer());
            frames.Frame(start);
        }
        frames.Report(state, "frame_median_us");
    }

    CBenchRounds                m_Rounds;
    CPlayfieldGameServices*     m_pPreviousRounds = nullptr;
    CBrickLayout*               m_pRound = nullptr;
    CPlayfield*                 m_pPlayfield = nullptr;
    CFrame                      m_Frame;
    CScreenWindow*              m_pScreen = nullptr;
};

void BM_Frame300BricksEditor(benchmark::State& state) {
    CEditorBench bench;
    CBrickLayoutEditorWindow* editor = bench.OpenWithTwentySelected();
    bench.TimeFrames(state);
    state.counters["selected"] = double(editor->GetNumSelectedBricks());
    state.counters["sprites"] = double(bench.m_pPlayfield->GetBrickList()->GetNum());
}
BENCHMARK(BM_Frame300BricksEditor)->Name("BM_Frame300Bricks/Editor")->Unit(benchmark::kMicrosecond);

// The reference: the round's bricks laid as a game lays them, drawn without the editor.
void BM_Frame300BricksGame(benchmark::State& state) {
    CEditorBench bench;
    bench.m_pRound->SpawnAllBricks(false);
    bench.TimeFrames(state);
    state.counters["sprites"] = double(bench.m_pPlayfield->GetBrickList()->GetNum());
}
BENCHMARK(BM_Frame300BricksGame)->Name("BM_Frame300Bricks/Game")->Unit(benchmark::kMicrosecond);

// One step of a snapped drag: the 20 selected bricks moved a pixel (back and
// forth, so the round stays as it is), snapping against the 280 others, then
// the refresh that lays the round's sprites again.
void BM_SnappedDragStep20Of300(benchmark::State& state) {
    CEditorBench bench;
    CBrickLayoutEditorWindow* editor = bench.OpenWithTwentySelected();
    CPoint remainder(0, 0);
    int step = 1;
    for (auto _ : state) {
        editor->MoveSelectedBricksSnapToPlayfieldBricksPolygonVertices(step, 0, &remainder, -1);
        editor->Refresh(kRefreshKeepSelection);
        step = -step;
    }
    state.counters["selected"] = double(editor->GetNumSelectedBricks());
}
BENCHMARK(BM_SnappedDragStep20Of300)->Unit(benchmark::kMicrosecond);

// The two halves of the step apart: the snapped motion alone, and the refresh alone.
void BM_SnapOnly20Of300(benchmark::State& state) {
    CEditorBench bench;
    CBrickLayoutEditorWindow* editor = bench.OpenWithTwentySelected();
    CPoint remainder(0, 0);
    int step = 1;
    for (auto _ : state) {
        editor->MoveSelectedBricksSnapToPlayfieldBricksPolygonVertices(step, 0, &remainder, -1);
        step = -step;
    }
}
BENCHMARK(BM_SnapOnly20Of300)->Unit(benchmark::kMicrosecond);

void BM_RefreshKeepingSelection300(benchmark::State& state) {
    CEditorBench bench;
    CBrickLayoutEditorWindow* editor = bench.OpenWithTwentySelected();
    for (auto _ : state)
        editor->Refresh(kRefreshKeepSelection);
}
BENCHMARK(BM_RefreshKeepingSelection300)->Unit(benchmark::kMicrosecond);

} // namespace
