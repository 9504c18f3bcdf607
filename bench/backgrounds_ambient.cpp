// Seaweed and smoke, per game update (each creature stepped by 1/90 s, as its
// AI steps it). Strands: 10, 25 and 50 strands of 6, 12 and 20 pieces, updated
// only, with the relaxation iterations per physics step as a counter; the
// "Water" theme's four strands read from the data folder, updated and drawn.
// Smoke: four creatures at the largest rate of 100 puffs a second, with the
// rate's variance at 0 and 50, updated and drawn; the counter of puff-array
// growths in the timed loop shows that a steady step allocates nothing.
// Targets: 50 strands of 20 pieces under 0.5 ms, the theme's strands under
// 0.1 ms, four smoke creatures under 0.3 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "backgrounds/MassParticle.h"
#include "backgrounds/SeaWeed.h"
#include "backgrounds/SmokeGenerator.h"
#include "foundation/Rand.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "tests/common/ObjectText.h"
#include "tests/common/SpriteFixtures.h"

namespace {

const float kUpdate = CSeaWeedAI::kSecondsPerUpdate;

// The global sequence list with "none" at 0, a 16-frame frond rotation at 1
// and an 8-frame puff at 16 frames per second at 2, all 32-bit, under the
// names the data folder's creatures give them.
void MakeSequences() {
    static bool made = false;
    if (made)
        return;
    made = true;
    DefaultSequenceList.Add(new CSequence);
    CSequence* fronds = SpriteFixtures::NewSequence(16, 24, 24, 32, 3);
    fronds->SetFPS(10.0f);
    DefaultSequenceList.AddObjectToList(fronds, "Sequences/Sea Weed");
    CSequence* puffs = SpriteFixtures::NewSequence(8, 14, 14, 32, 7);
    puffs->SetFPS(16.0f);
    DefaultSequenceList.AddObjectToList(puffs, "Sequences/Smoke Puff");
}

CFrame& Screen() {
    static CFrame* screen = nullptr;
    if (!screen) {
        screen = new CFrame;
        screen->Initialize(800, 600, 32);
        screen->Fill(CColor(10, 90, 140, 255));
    }
    return *screen;
}

// Strands that have swayed for a while, so the timed steps are steady ones.
std::vector<std::unique_ptr<CSeaWeed>> MakeStrands(uint32_t strands, uint32_t pieces) {
    LocalRand.Seed(42);
    std::vector<std::unique_ptr<CSeaWeed>> weeds;
    for (uint32_t i = 0; i < strands; ++i) {
        weeds.emplace_back(new CSeaWeed(0.2f, pieces, CPoint(20 + int32_t(i) * 12, 598), 10.0f));
        weeds.back()->SetSequenceIndex(1);
        weeds.back()->SetTideFrequency(9.0f + float(i % 5));
    }
    for (int warm = 0; warm < 300; ++warm)
        for (auto& weed : weeds)
            weed->Update(kUpdate);
    return weeds;
}

void BM_SeaWeedUpdate(benchmark::State& state) {
    std::vector<std::unique_ptr<CSeaWeed>> weeds = MakeStrands(uint32_t(state.range(0)), uint32_t(state.range(1)));
    uint64_t steps = 0, iterations = 0;
    for (auto _ : state) {
        for (auto& weed : weeds) {
            const float before = weed->GetPhysics()->GetAccumulator();
            weed->Update(kUpdate);
            // One physics step at most per update of 1/90 s.
            if (weed->GetPhysics()->GetAccumulator() < before) {
                ++steps;
                iterations += weed->GetPhysics()->GetLastIterationCount();
            }
        }
    }
    state.counters["iterations_per_step"] = steps ? double(iterations) / double(steps) : 0.0;
}
BENCHMARK(BM_SeaWeedUpdate)
    ->ArgsProduct({{10, 25, 50}, {6, 12, 20}})
    ->ArgNames({"strands", "pieces"})
    ->Unit(benchmark::kMicrosecond);

// The Water theme's strands as its files give them, updated and drawn.
void BM_WaterThemeSeaWeed(benchmark::State& state) {
    MakeSequences();
    const char* names[] = {"Kelp Tall", "Kelp Medium", "Kelp Short", "Kelp Slender"};
    std::vector<std::unique_ptr<CSeaWeedAI>> strands;
    CSprite sprite;
    LocalRand.Seed(42);
    for (const char* name : names) {
        const CJString path((std::string(BRIX_SOURCE_DIR) + "/data/Resources/Water/" + name + ".Object.txt").c_str());
        CObject* object = CObject::NewAndLoad(&path, 0, false, nullptr, false);
        CSeaWeedAI* ai = TemplateSafeCast<CSeaWeedAI>(object);
        if (!ai) {
            delete object;
            state.SkipWithError("the Water theme's seaweed could not be read");
            return;
        }
        ai->GetSeaWeed().SetSequenceIndex(1);
        ai->AttachedMessage(&sprite);
        strands.emplace_back(ai);
    }
    for (int warm = 0; warm < 300; ++warm)
        for (auto& ai : strands)
            ai->Update(&sprite, 0);
    for (auto _ : state) {
        for (auto& ai : strands) {
            ai->Update(&sprite, 0);
            ai->Draw(&sprite, &Screen());
        }
    }
}
BENCHMARK(BM_WaterThemeSeaWeed)->Unit(benchmark::kMicrosecond);

// Four smoke creatures of two generators each at 100 puffs a second.
void BM_SmokeCreatures(benchmark::State& state) {
    MakeSequences();
    LocalRand.Seed(42);
    CSmokeGeneratorAI::s_NumActive = 0;
    const std::string variance = std::to_string(state.range(0));
    std::string generator = "\t\t\tArray Item=CSmokeGenerator\n\t\t\t{\n\t\t\t\tSequence=Sequences/Smoke Puff\n"
                            "\t\t\t\tStarting Velocity=0,-90\n\t\t\t\tVelocity Variance=60,20\n"
                            "\t\t\t\tSpawnRate=100\n\t\t\t\tSpawnRate Variance=" + variance + "\n\t\t\t}\n";
    std::vector<std::unique_ptr<CSprite>> sprites;
    for (int i = 0; i < 4; ++i) {
        const std::string text = "CSmokeGeneratorAI\n{\n\tSmoke Generator=CSmokeGeneratorCollection\n\t{\n"
                                 "\t\tPosition=" + std::to_string(100 + 150 * i) + ",500\n"
                                 "\t\tSmoke Generator=Array\n\t\t{\n\t\t\tArray Count=2\n" +
                                 generator + generator + "\t\t}\n\t}\n}\n";
        CSmokeGeneratorAI* ai = new CSmokeGeneratorAI;
        if (!ReadAsciiText(ai, text) || ai->GetCollection().GetNumGenerators() != 2) {
            delete ai;
            state.SkipWithError("the smoke creature could not be read");
            return;
        }
        sprites.emplace_back(new CSprite);
        sprites.back()->AttachAI(ai);
    }
    auto step = [&] {
        for (auto& sprite : sprites) {
            sprite->GetFirstAI()->Update(sprite.get(), 0);
            sprite->GetFirstAI()->Draw(sprite.get(), &Screen());
        }
    };
    // Long enough for every puff array to reach its largest count (about 46
    // puffs: one a step at most, each living 45 steps), also with variance.
    for (int warm = 0; warm < 6000; ++warm)
        step();
    auto capacities = [&] {
        uint64_t total = 0;
        for (auto& sprite : sprites) {
            const CSmokeGeneratorCollection& collection =
                static_cast<CSmokeGeneratorAI*>(sprite->GetFirstAI())->GetCollection();
            for (uint32_t g = 0; g < collection.GetNumGenerators(); ++g)
                total += collection.GetGenerator(g)->GetPuffCapacity();
        }
        return total;
    };
    const uint64_t before = capacities();
    uint64_t puffs = 0, steps = 0;
    for (auto _ : state) {
        step();
        ++steps;
        for (auto& sprite : sprites) {
            const CSmokeGeneratorCollection& collection =
                static_cast<CSmokeGeneratorAI*>(sprite->GetFirstAI())->GetCollection();
            puffs += collection.GetGenerator(0)->GetNumPuffs() + collection.GetGenerator(1)->GetNumPuffs();
        }
    }
    state.counters["puffs"] = steps ? double(puffs) / double(steps) : 0.0;
    state.counters["capacity_growth"] = double(capacities() - before);
    sprites.clear();
}
BENCHMARK(BM_SmokeCreatures)->Arg(0)->Arg(50)->ArgName("variance")->Unit(benchmark::kMicrosecond);

}  // namespace
