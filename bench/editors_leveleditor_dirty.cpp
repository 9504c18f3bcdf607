// The level editor's frame as the game draws it: a copy of the sample set's
// first round open in the editor of the shipped game, drawn into the game
// buffer and copied out to the screen. Reported per frame: the pixels the
// screen's dirty rectangles cover (the page just copied out), the frame's
// median time and its ratio to a whole-screen 800 x 600 x 32 memcpy timed in
// the same run; for the editor left idle (arg 0) and while the selected brick
// is dragged a pixel a frame, back and forth (arg 1), at the still background
// detail level. Run pinned to one core with repetitions, e.g.
//   taskset -c 6 build/bench/bench/shell/bench_editors_leveleditor_dirty --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/BenchTiming.h"
#include "bricks/BrickLayout.h"
#include "bricks/RoundList.h"
#include "drawing/DirtyRectFrame.h"
#include "editors/LevelEditor.h"
#include "shell/BackgroundDetail.h"
#include "shell/RoundSet.h"
#include "shell/Stats.h"
#include "tests/integration/CaseProgramFolder.h"
#include "tests/integration/ShippedGame.h"
#include "bench/common/BenchHome.h"

using namespace Integration;

namespace {

const char kCopy[] = "Rounds/Bench Set/First Light";

// The pixels the last frame copied out: the dirty rectangles of the page just shown.
double CopiedPixels(CDirtyRectFrame* buffer) {
    const uint32_t pages = buffer->GetNumBuffers();
    const uint32_t shown = (buffer->GetCurrentBuffer() + pages - 1) % pages;
    const CDirtyRects& grid = buffer->GetLastCopiedGrid(shown);
    // At one byte a pixel and nothing a row or a rectangle, the copy's cost is its pixels.
    return double(grid.EstimateCopyCost(1, 0, 0, UINT64_MAX));
}

// The shipped game in a program folder of the benchmark's own (the edited round a
// copy there, so closing the editor writes nothing into data/), with a player, the
// copy as the active round set, and the editor open over a game of it.
struct CEditorGame {
    CEditorGame() : m_Folder("bench-level-editor", {"Rounds", "Round Sets"}) {
        m_Folder.CopyResource("Rounds/Sample Set/01 First Light.Brixelon", std::string(kCopy) + ".Brixelon");
        m_Folder.WriteStandardRoundSet({kCopy});
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Benchmark");
        m_pGame.reset(new CProgramGame(m_Folder.Folder()));
        const int index = CRoundList::Instance().Find(kCopy);
        m_pRound = index >= 0 ? CRoundList::Instance().GetObject(uint32_t(index)) : nullptr;
        if (m_pRound)
            m_Set.AddRound(m_pRound);
        m_pPreviousSet = CRoundSet::Active();
        CRoundSet::SetActive(&m_Set);
        SetBackgroundDetailLevel(1);
        m_pGame->StartNewGame(1, 0);
        Frames(3);
        CBrickLayoutEditorWindow::Activate();
        Frames(3);
    }
    ~CEditorGame() {
        CBrickLayoutEditorWindow::Deactivate();
        m_pGame.reset();
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_pGame->Update(CShippedGame::kStep);
            m_pGame->Draw();
        }
    }

    CCaseProgramFolder          m_Folder;
    CStats                      m_Stats;
    CStats*                     m_pPreviousStats = nullptr;
    std::unique_ptr<CProgramGame> m_pGame;
    CBrickLayout*               m_pRound = nullptr;
    CRoundSetSeparateFiles      m_Set;
    CRoundSet*                  m_pPreviousSet = nullptr;
};

void BM_EditorFrameDirtyPixels(benchmark::State& state) {
    const bool dragging = state.range(0) != 0;
    CEditorGame world;
    CBrickLayoutEditorWindow* editor = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow;
    if (!editor || !world.m_pRound || !world.m_pRound->GetNumBricks()) {
        state.SkipWithError("the editor did not open on the round");
        return;
    }
    editor->SelectBrick(world.m_pRound->GetBrick(0), kSelectBrickReplace);
    world.Frames(2);
    CScreenCopyBeside frames;
    double pixels = 0.0;
    int step = 1;
    for (auto _ : state) {
        const BenchClock::time_point start = BenchClock::now();
        // A drag step moves the selection a pixel and lays the round's sprites again, as the mouse's does.
        if (dragging) {
            editor->MoveSelectedBricks(step, 0);
            editor->Refresh(kRefreshKeepSelection);
            step = -step;
        }
        world.m_pGame->Update(CShippedGame::kStep);
        world.m_pGame->Draw();
        frames.Frame(start);
        pixels += CopiedPixels(world.m_pGame->GetpGameBufferFrame());
    }
    // An odd number of steps leaves the brick a pixel off: it goes back before the editor closes.
    if (dragging && step < 0)
        editor->MoveSelectedBricks(-1, 0);
    state.counters["dirty_pixels_per_frame"] = frames.GetNumFrames() ? pixels / double(frames.GetNumFrames()) : 0.0;
    frames.Report(state, "frame_median_us");
    state.counters["bricks"] = double(world.m_pRound->GetNumBricks());
}
BENCHMARK(BM_EditorFrameDirtyPixels)->ArgName("dragging")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
