// Stinger missiles looking for bricks: 20 missiles spread along the bottom of
// the playfield search 200 red bricks of the shipped style (fifteen to a row,
// 40 by 24 apart), each claiming the brick it finds (so later missiles look
// further) and giving it up again so that the next step searches afresh. A
// missile without a target searches every fourth update, so in the game a
// quarter of them search in one step (the second argument 5); with 20 every
// missile searches every step. The five that find nothing ask every brick's
// line of sight. Also the shot list's real update of 20 missiles homing on
// those bricks, spent ones launched again.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/BrickBenchData.h"
#include "bricks/BrickDestructible.h"
#include "bricks/BrickPlayfieldServices.h"
#include "bricks/BrickStyleSheetArray.h"
#include "foundation/File.h"
#include "framework/LayeredSprite.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "playfield/Playfield.h"
#include "playfield/StingerMissile.h"
#include "sound/SoundList.h"

namespace {

void MountSampleData() {
    MountBrickSampleData();
    InstallBrickPlayfieldServices();
}

void LayBricks(CPlayfield* playfield, int count) {
    for (int i = 0; i < count; ++i) {
        CBrickNormal* brick = NewNormalBrick(CFPoint(float(i % 15) * 40.0f, float(i / 15) * 24.0f));
        CLayeredSprite* sprite = new CLayeredSprite;
        brick->Initialize(sprite);
        sprite->SetLastPosition(&sprite->m_Position);
        playfield->GetBrickList()->Add(sprite);
    }
}

std::vector<CShotStingerMissile*> Launch(int count) {
    std::vector<CShotStingerMissile*> missiles;
    for (int i = 0; i < count; ++i) {
        CShotStingerMissile* missile = new CShotStingerMissile;
        missile->SetFlight(150.0f, 0.8f, 6.0f);
        CSprite* sprite = new CSprite;
        sprite->SetPosition(40.0f + 28.0f * float(i), 540.0f);
        sprite->SetLastPosition(&sprite->m_Position);
        missile->Initialize(sprite);
        missiles.push_back(missile);
    }
    return missiles;
}

void BM_MissilesSearch(benchmark::State& state) {
    MountSampleData();
    CPlayfield playfield;
    LayBricks(&playfield, int(state.range(1)));
    const std::vector<CShotStingerMissile*> missiles = Launch(int(state.range(0)));
    const size_t searchers = size_t(state.range(2));
    size_t turn = 0;
    uint32_t found = 0;
    for (auto _ : state) {
        // Every missile keeps its claim; the ones whose turn it is search afresh.
        for (size_t i = 0; i < searchers; ++i, ++turn) {
            CShotStingerMissile* missile = missiles[turn % missiles.size()];
            missile->SetTarget(nullptr);
            missile->SetTarget(missile->FindTarget());
            found += missile->GetTarget() != nullptr;
        }
    }
    state.counters["found_per_search"] = double(found) / double(state.iterations() * searchers);
}
BENCHMARK(BM_MissilesSearch)->Args({20, 200, 5})->Args({20, 200, 20})->Unit(benchmark::kMicrosecond);

// The shot list's update as the game runs it: homing, thrust and art; a
// missile that is spent is launched again.
void BM_MissilesFly(benchmark::State& state) {
    MountSampleData();
    CPlayfield playfield;
    LayBricks(&playfield, 200);
    Launch(20);
    for (auto _ : state) {
        playfield.GetShotList()->Update();
        state.PauseTiming();
        const uint32_t live = playfield.GetShotList()->GetNum();
        if (live < 20)
            Launch(int(20 - live));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MissilesFly)->Unit(benchmark::kMicrosecond);

}  // namespace
