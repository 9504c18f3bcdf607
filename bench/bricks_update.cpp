// The brick list's update for one frame: 100, 500 and 2,000 red bricks of the
// shipped style, of which 0, 20 or 200 are kept drifting (each drift step asks
// the brick list's grid for the bricks around it). The counter "allocations_per_step"
// counts the operator-new calls of a steady frame; the engine's pooled objects
// are made only when bricks are, and a steady frame makes none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "bench/BrickBenchData.h"
#include "bench/CountingNew.h"
#include "bricks/BrickDestructible.h"
#include "bricks/BrickStyleSheetArray.h"
#include "foundation/File.h"
#include "framework/LayeredSprite.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "playfield/Playfield.h"
#include "sound/SoundList.h"

namespace {

void MountSampleData() {
    MountBrickSampleData();
}

void BM_BrickListUpdate(benchmark::State& state) {
    MountSampleData();
    const int count = int(state.range(0)), moving = int(state.range(1));
    CPlayfield playfield;
    std::vector<CBrickNormal*> movers;
    for (int i = 0; i < count; ++i) {
        // Fifteen to a row, 40 by 24 apart: the first rows in the play area, the rest below it.
        CBrickNormal* brick = NewNormalBrick(CFPoint(float(i % 15) * 40.0f, float(i / 15) * 24.0f));
        CLayeredSprite* sprite = new CLayeredSprite;
        brick->Initialize(sprite);
        playfield.GetBrickList()->Add(sprite);
        if (int(movers.size()) < moving && i % 15 != 14 && i / 15 < 23)
            movers.push_back(brick);
    }
    uint32_t frame = 0;
    auto push = [&]() {
        // Each mover drifts back and forth across 20 frames, never leaving its cell for long.
        const float dir = (frame / 10) % 2 ? -0.5f : 0.5f;
        for (CBrickNormal* brick : movers)
            brick->AddVelocity(CFPoint(dir, 0.0f));
        ++frame;
    };
    for (int warm = 0; warm < 40; ++warm) {
        push();
        playfield.GetBrickList()->Update();
    }
    const uint64_t before = g_News;
    for (auto _ : state) {
        push();
        playfield.GetBrickList()->Update();
    }
    state.counters["allocations_per_step"] =
        benchmark::Counter(double(g_News - before) / double(state.iterations()));
    state.counters["live_bricks"] = double(playfield.GetBrickList()->GetNum());
}
BENCHMARK(BM_BrickListUpdate)
    ->ArgsProduct({{100, 500, 2000}, {0, 20, 200}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
