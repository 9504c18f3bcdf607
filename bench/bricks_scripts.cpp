// Brick scripts at play. First the brick list's update for 500 red bricks of
// the shipped style, each running a repeating sequence of five steps (waits
// and every-X triggers of staggered lengths, so that some sequence moves on
// in nearly every frame); the brick layer is done, so every plug-in runs.
// Then 50 bricks following named bricks: each frame one brick is made and one
// deleted (each empties the name cache), and the 50 followers ask where their
// leaders are, so every name is searched for afresh once and then cached.
// The counter "allocations_per_step" counts the operator-new calls of a
// steady frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "bench/BrickBenchData.h"
#include "bench/CountingNew.h"
#include "bricks/BrickDestructible.h"
#include "bricks/BrickNameCache.h"
#include "bricks/BrickPlayfieldServices.h"
#include "bricks/BrickPlugIn.h"
#include "bricks/BrickPlugInScripting.h"
#include "bricks/BrickStyleSheetArray.h"
#include "bricks/ScriptPosition.h"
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
    InstallBrickPlayfieldServices();
}

// A red brick at a cell of a grid fifteen wide, 40 by 24 apart, named as the
// level editor names a new brick.
CBrickNormal* AddBrick(CPlayfield* playfield, int cell) {
    CBrickNormal* brick = NewNormalBrick(CFPoint(float(cell % 15) * 40.0f, float(cell / 15 % 24) * 24.0f));
    char name[32];
    snprintf(name, sizeof(name), "Brick#%d", 101 + cell);
    brick->SetScriptingName(name);
    CLayeredSprite* sprite = new CLayeredSprite;
    brick->Initialize(sprite);
    playfield->GetBrickList()->Add(sprite);
    return brick;
}

CBrickPlugInWaitXSeconds* Wait(float seconds) {
    CBrickPlugInWaitXSeconds* wait = new CBrickPlugInWaitXSeconds;
    wait->SetTimeToWait(seconds);
    return wait;
}

CBrickPlugInTriggerActionEveryXSeconds* Every(float seconds, uint32_t times) {
    CBrickPlugInTriggerActionEveryXSeconds* every = new CBrickPlugInTriggerActionEveryXSeconds;
    every->SetTimeToWait(seconds);
    every->SetRepeatLimit(times);
    return every;
}

void BM_PlugInSequences(benchmark::State& state) {
    MountSampleData();
    const int count = int(state.range(0));
    CPlayfield playfield;
    std::vector<CBrickPlugInSequence*> sequences;
    for (int i = 0; i < count; ++i) {
        CBrickNormal* brick = AddBrick(&playfield, i);
        // Steps of 3 to 30 updates, different for each brick, so the sequences move on out of step.
        const float stagger = float(i % 10) * (1.0f / 60.0f);
        CBrickPlugInSequence* sequence = new CBrickPlugInSequence;
        sequence->AddStep(Wait(0.05f + stagger));
        sequence->AddStep(Every(0.05f, 2));
        sequence->AddStep(Wait(0.1f + stagger));
        sequence->AddStep(Every(0.1f + stagger, 1));
        sequence->AddStep(Wait(0.25f + stagger));
        brick->GetPlugIns()->AddPlugIn(sequence);
        sequences.push_back(sequence);
    }
    for (int warm = 0; warm < 120; ++warm)
        playfield.GetBrickList()->Update();
    uint64_t advances = 0;
    std::vector<uint32_t> steps(sequences.size());
    for (size_t i = 0; i < sequences.size(); ++i)
        steps[i] = sequences[i]->GetCurrentStepIndex();
    const uint64_t before = g_News;
    for (auto _ : state) {
        playfield.GetBrickList()->Update();
        state.PauseTiming();
        for (size_t i = 0; i < sequences.size(); ++i) {
            const uint32_t step = sequences[i]->GetCurrentStepIndex();
            advances += step != steps[i];
            steps[i] = step;
        }
        state.ResumeTiming();
    }
    state.counters["allocations_per_step"] =
        benchmark::Counter(double(g_News - before) / double(state.iterations()));
    state.counters["advances_per_step"] = benchmark::Counter(double(advances) / double(state.iterations()));
    state.counters["seconds_per_brick"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["live_bricks"] = double(playfield.GetBrickList()->GetNum());
}
BENCHMARK(BM_PlugInSequences)->Arg(500)->Unit(benchmark::kMicrosecond);

// Followers resolving their leaders while bricks come and go. The leaders
// stand spread evenly through a list of `bricks` (the churned brick goes in
// at the end and the oldest churned one comes out), so a search walks half
// the list on average; every other brick carries an editor's name.
void BM_NamedFollowers(benchmark::State& state) {
    MountSampleData();
    const int bricks = int(state.range(0)), followers = int(state.range(1));
    CPlayfield playfield;
    for (int i = 0; i < bricks; ++i) {
        CBrickNormal* brick = AddBrick(&playfield, i);
        const int leader = i * followers / bricks;
        if (i == leader * bricks / followers) {       // one leader every bricks / followers
            char name[32];
            snprintf(name, sizeof(name), "Leader %02d", leader);
            brick->SetScriptingName(name);
        }
    }
    std::vector<CScriptPositionNamedObject*> positions;
    for (int i = 0; i < followers; ++i) {
        char name[32];
        snprintf(name, sizeof(name), "leader %02d", i);   // names match ignoring case
        CScriptPositionNamedObject* position = new CScriptPositionNamedObject;
        position->GetTarget()->SetName(name);
        positions.push_back(position);
    }
    std::vector<CSprite*> churned;
    int made = 0;
    auto frame = [&]() -> float {
        churned.push_back(AddBrick(&playfield, bricks + made++)->GetOwnerSprite());
        CSprite* old = churned.front();
        churned.erase(churned.begin());
        playfield.GetBrickList()->Remove(old);
        delete old;
        float sum = 0.0f;
        for (CScriptPositionNamedObject* position : positions)
            sum += position->GetPosition(nullptr).x;
        return sum;
    };
    churned.push_back(AddBrick(&playfield, bricks + made++)->GetOwnerSprite());
    for (int warm = 0; warm < 10; ++warm)
        frame();
    for (CScriptPositionNamedObject* position : positions)
        if (position->GetPosition(nullptr).x < 0.0f)
            state.SkipWithError("a follower lost its leader");
    const uint64_t before = g_News;
    float sum = 0.0f;
    for (auto _ : state)
        benchmark::DoNotOptimize(sum += frame());
    state.counters["allocations_per_step"] =
        benchmark::Counter(double(g_News - before) / double(state.iterations()));
    state.counters["cached_names"] = double(BrickNameCache.GetCount());
    for (CScriptPositionNamedObject* position : positions)
        delete position;
}
BENCHMARK(BM_NamedFollowers)->Args({200, 50})->Args({500, 50})->Unit(benchmark::kMicrosecond);

}  // namespace
