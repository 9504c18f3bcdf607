// The brick list's update for one frame of a Playground-like round: 200
// bricks of the shipped styles, of which 10 rails slide along empty lanes
// (each step walks the list for the bricks ahead of it, and throws sparks) and
// 10 magnets hover in flight (each step searching the whole list). Every 300
// frames, outside the timing, the rails are put back at the start of their
// lanes and the sparks are cleared. The goal is under 1 ms a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BrickBenchData.h"
#include "bricks/BrickMoving.h"
#include "bricks/BrickStyleSheetArray.h"
#include "framework/LayeredSprite.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"

namespace {

const int kFramesPerLap = 300;

void BM_MechanismRoundUpdate(benchmark::State& state) {
    MountBrickSampleData();
    CPlayfield playfield;
    // Twelve rows of fifteen plain bricks.
    for (int i = 0; i < 180; ++i) {
        CBrickNormal* brick = NewNormalBrick(CFPoint(float(i % 15) * 40.0f, float(i / 15) * 24.0f));
        CLayeredSprite* sprite = new CLayeredSprite;
        brick->Initialize(sprite);
        playfield.GetBrickList()->Add(sprite);
    }
    // Ten magnets, two cells apart, in flight at no speed.
    for (int i = 0; i < 10; ++i) {
        CBrickMagnetic* magnet =
            PlaceBrick<CBrickMagnetic>(&playfield, "Common/Magnet North", CFPoint(float(i % 8) * 80.0f, 288.0f + float(i / 8) * 24.0f));
        magnet->SetMoveSpeed(0.0f);
        magnet->LaunchMagnetic(CBrickMagnetic::kAttracting, CFPoint(0.0f, 0.0f));
    }
    // Ten rails, each alone in its lane, sliding right.
    std::vector<CBrickRail*> rails;
    for (int i = 0; i < 10; ++i) {
        CBrickRail* rail = PlaceBrick<CBrickRail>(&playfield, "Common/Rail", CFPoint(20.0f, 340.0f + 24.0f * float(i)));
        rail->SetMoveSpeed(0.02f);
        rail->LaunchRail(CFPoint(-1.0f, 0.0f));
        rails.push_back(rail);
    }
    int frame = 0;
    for (auto _ : state) {
        playfield.GetBrickList()->Update();
        if (++frame % kFramesPerLap == 0) {
            state.PauseTiming();
            for (CBrickRail* rail : rails)
                rail->MoveToPosition(rail->GetStartPositionInScreenSpace(), false, false, nullptr);
            playfield.GetFrontEffectsList()->Destroy();
            state.ResumeTiming();
        }
    }
    state.counters["live_bricks"] = double(playfield.GetBrickList()->GetNum());
}
BENCHMARK(BM_MechanismRoundUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
