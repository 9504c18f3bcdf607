// The level editor's round checks, which run after every drag step: the ring
// counter and the bad-brick counter over a round of 300 bricks of many kinds,
// a third of them carrying plug-ins (movements, paths, blends, starfish, delayed
// changes nested in sequences). Goal: both together within 0.5 ms.

#include <benchmark/benchmark.h>

#include "bench/BrickBenchData.h"
#include "bricks/BrickFactory.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickPlugIn.h"
#include "bricks/BrickPlugInMovement.h"
#include "bricks/BrickSplitChange.h"
#include "bricks/BrickStarfish.h"
#include "bricks/ScriptPosition.h"
#include "editors/RoundValidation.h"
#include "objects/ClassInfo.h"

namespace {

// Eleven styles, chosen by brick index modulo the array length so neighbouring bricks differ in
// kind; index 10 is "Path Polygon", so bricks 10, 21, 32 and so on get that style.
const char* const kStyles[] = {
    "Coin", "Common/Normal", "Common/Armoured", "Common/Exploder", "Common/Floating Ball", "Common/Factory",
    "Common/Change Area", "Common/Starfish Goal", "Common/Indestructible", "Common/Power-Up", "Path Polygon",
};

// Builds one brick of the named style at a point, or returns null when the style is not found or
// its sheet has no brick class; the caller skips null bricks.
CBrickBase* NewBrick(const char* style, const CFPoint& at) {
    const int index = CBrickStyleSheetArray::Instance().Find(style);
    // Only a positive index from Find is used; zero or a negative result leaves the sheet null.
    CBrickStyleSheet* sheet = index > 0 ? CBrickStyleSheetArray::Instance().GetObject(uint32_t(index)) : nullptr;
    if (!sheet || !sheet->GetBrickClass())
        return nullptr;
    CBrickBase* brick = static_cast<CBrickBase*>(sheet->GetBrickClass()->New(__FILE__, __LINE__));
    brick->UseThisStyleSheet(uint32_t(index));
    brick->SetBrickPosition(at);
    return brick;
}

// 300 bricks in rows of 20; every third brick carries a plug-in tree.
CBrickLayout* MakeRound() {
    CBrickLayout* round = new CBrickLayout;
    round->SetDisplayName("Validation Bench");
    for (uint32_t i = 0; i < 300; ++i) {
        // Column i % 20 and row i / 20, 30 units apart across and 32 down: brick 45 lands at (170,
        // 84), and the last bricks fill row 14.
        const CFPoint at(20.0f + 30.0f * float(i % 20), 20.0f + 32.0f * float(i / 20));
        CBrickBase* brick = NewBrick(kStyles[i % (sizeof(kStyles) / sizeof(kStyles[0]))], at);
        if (!brick)
            continue;
        // Bricks 10, 60, 110, 160, 210 and 260 get the scripting name that the path plug-ins below
        // are given.
        if (i % 50 == 10)
            brick->SetScriptingName("Path");
        if (i % 3 == 0) {
            // For the 100 indices divisible by 3, (i / 3) % 4 cycles the plug-in kind: brick 0
            // walks a path, 3 blends positions, 6 gets a starfish, 9 a sequence, and 12 starts the
            // cycle again.
            switch ((i / 3) % 4) {
            case 0: {
                CBrickPlugInMoveAlongPath* walk = new CBrickPlugInMoveAlongPath;
                walk->GetPath()->SetName("Path");
                brick->GetPlugIns()->AddPlugIn(walk);
                break;
            }
            case 1: {
                CBrickPlugInBlendPositions* blend = new CBrickPlugInBlendPositions;
                blend->SetPoints(new CScriptPositionNamedObject, new CScriptPositionPointRelativeToBrickStartingPosition);
                brick->GetPlugIns()->AddPlugIn(blend);
                break;
            }
            case 2:
                brick->GetPlugIns()->AddPlugIn(new CBrickPlugInStarFish);
                break;
            default: {
                CBrickPlugInSequence* steps = new CBrickPlugInSequence;
                steps->AddStep(CBrickPlugInChangeSelfAfterDelay::Create(1.0f, 0));
                steps->AddStep(CBrickPlugInChangeSelfAfterDelay::Create(2.0f, 1));
                brick->GetPlugIns()->AddPlugIn(steps);
                break;
            }
            }
        }
        round->AddBrick(brick);
    }
    return round;
}

void BM_BothCountersOver300Bricks(benchmark::State& state) {
    MountBrickSampleData();
    CBrickLayout* round = MakeRound();
    // The round is built once; fresh counters in each iteration time a whole evaluation, and their
    // texts go to DoNotOptimize so the work is not dropped.
    for (auto _ : state) {
        CRingCounter rings;
        rings.Evaluate(round);
        CBadBricksCounter bad;
        bad.Evaluate(round);
        benchmark::DoNotOptimize(rings.GetText().GetCharPtr());
        benchmark::DoNotOptimize(bad.GetText().GetCharPtr());
    }
    // Reports the bricks actually added, which is fewer than 300 if any style was not found.
    state.counters["bricks"] = double(round->GetNumBricks());
    delete round;
}
BENCHMARK(BM_BothCountersOver300Bricks)->Unit(benchmark::kMicrosecond);

} // namespace
