// The chain bricks' frames: an exploder chain through a full grid of 15 x 20
// exploders, timed frame by frame until the last has gone (the worst frame is
// the counter "worst_frame_ms", the target under 3 ms), and a factory making a
// brick every 10 frames while 50 bricks look a leader up by name every frame,
// each new brick emptying the name cache ("worst_frame_ms" and the mean,
// "steady_frame_ms", under 1 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/BrickBenchData.h"
#include "bricks/BrickExplosive.h"
#include "bricks/BrickFactory.h"
#include "bricks/BrickPlayfieldServices.h"
#include "bricks/BrickPlugIn.h"
#include "bricks/ScriptReferenceToTarget.h"
#include "framework/LayeredSprite.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"

namespace {

typedef std::chrono::steady_clock CClock;

double Milliseconds(CClock::time_point from, CClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void BM_ExploderChainThroughAFullGrid(benchmark::State& state) {
    MountBrickSampleData();
    InstallBrickPlayfieldServices();
    double worst = 0.0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CPlayfield playfield;
        std::vector<CBrickExploder*> grid;
        for (int row = 0; row < 20; ++row)
            for (int column = 0; column < 15; ++column)
                grid.push_back(PlaceBrick<CBrickExploder>(&playfield, "Common/Exploder",
                                                     CFPoint(float(column) * 40.0f, float(row) * 24.0f)));
        CBrickBase::CDestroyParams params = {nullptr, 0};
        grid[0]->Destroy(&params);
        state.ResumeTiming();
        frames = 0;
        while (!playfield.GetBrickList()->IsEmpty() && frames < 2000) {
            const CClock::time_point start = CClock::now();
            playfield.GetBrickList()->Update();
            const double ms = Milliseconds(start, CClock::now());
            worst = ms > worst ? ms : worst;
            ++frames;
        }
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_ExploderChainThroughAFullGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

// Looks its leader up by name every frame, as scripted followers do.
class CFollower : public CBrickPlugIn {
public:
    void Update(CUpdateParams*) override {
        if (CPlayfield* playfield = CPlayfield::Instance())
            m_pLeader = playfield->FindBrickByScriptingName(m_Leader);
    }
    CScriptReferenceToTarget    m_Leader{"Leader"};
    CBrickBase*                 m_pLeader = nullptr;
};

void BM_FactoryMakingBricksAmongNamedFollowers(benchmark::State& state) {
    MountBrickSampleData();
    InstallBrickPlayfieldServices();
    double worst = 0.0, total = 0.0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CPlayfield playfield;
        CBrickBase* leader = PlaceBrick<CBrickNormal>(&playfield, "Common/Normal", CFPoint(560, 500));
        leader->SetScriptingName("Leader");
        for (int i = 0; i < 50; ++i) {
            CBrickBase* follower = PlaceBrick<CBrickNormal>(&playfield, "Common/Normal",
                                                       CFPoint(float(i % 10) * 40.0f + 100.0f, float(i / 10) * 24.0f));
            follower->GetPlugIns()->AddPlugIn(new CFollower);
        }
        CBrickFactory* factory = PlaceBrick<CBrickFactory>(&playfield, "Common/Factory", CFPoint(20, 300));
        factory->SetStyleSheetToGenerate(uint32_t(CBrickStyleSheetArray::Instance().Find("Common/Normal")));
        factory->SetStock(1000);
        state.ResumeTiming();
        for (int frame = 0; frame < 600; ++frame) {
            const CClock::time_point start = CClock::now();
            if (frame % 10 == 0)
                factory->WasHit(nullptr, CFPoint(0, 1));
            playfield.GetBrickList()->Update();
            const double ms = Milliseconds(start, CClock::now());
            worst = ms > worst ? ms : worst;
            total += ms;
            ++frames;
        }
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["steady_frame_ms"] = frames ? total / frames : 0.0;
}
BENCHMARK(BM_FactoryMakingBricksAmongNamedFollowers)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
