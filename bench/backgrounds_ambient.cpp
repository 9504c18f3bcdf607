// Seaweed and smoke, per game update (each creature stepped by 1/90 s, as its
// AI steps it). Strands: 10, 25 and 50 strands of 6, 12 and 20 pieces, updated
// only, with the relaxation iterations per physics step as a counter; the
// "Water" theme's four strands read from the data folder, updated and drawn.
// Smoke: four creatures at the largest rate of 100 puffs a second, with the
// rate's variance at 0 and 50, updated and drawn; the counter of puff-array
// growths in the timed loop shows that a steady step allocates nothing.
// Flocks: 1 and 4 flocks of 20, 100 and 300 boids, stepped by 1/90 s as their
// creature steps them. The whole "Water" theme: every creature its file
// spawns, in its two lists, updated and drawn once per game update.
// Targets: 50 strands of 20 pieces under 0.5 ms, the theme's strands under
// 0.1 ms, four smoke creatures under 0.3 ms, 4 flocks of 100 under 0.5 ms, one
// of 300 under 1 ms, the whole Water theme under 1.7 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "backgrounds/BackgroundDefinition.h"
#include "backgrounds/Flocking.h"
#include "backgrounds/MassParticle.h"
#include "backgrounds/SeaWeed.h"
#include "backgrounds/SmokeGenerator.h"
#include "foundation/Rand.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "images/FrameList.h"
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
    DefaultSequenceList.AddObjectToList(new CSequence, "!None");
    CSequence* fronds = SpriteFixtures::NewSequence(16, 24, 24, 32, 3);
    fronds->SetFPS(10.0f);
    DefaultSequenceList.AddObjectToList(fronds, "Sequences/Sea Weed");
    CSequence* puffs = SpriteFixtures::NewSequence(8, 14, 14, 32, 7);
    puffs->SetFPS(16.0f);
    DefaultSequenceList.AddObjectToList(puffs, "Sequences/Smoke Puff");
    // The Water theme's own, at the sizes its art has.
    struct CArt { const char* name; uint32_t frames, w, h; float fps; };
    const CArt art[] = {
        {"Water/Deep Water Rocks", 2, 200, 80, 1.0f}, {"Water/Fish Left", 4, 28, 14, 8.0f},
        {"Water/Fish Right", 4, 28, 14, 8.0f},         {"Water/Plankton", 4, 7, 7, 4.0f},
        {"Water/Drifting Leaf", 8, 14, 14, 6.0f},      {"Water/Bubbling Vent", 16, 24, 96, 12.0f},
        {"Water/Minnow", 36, 14, 14, 10.0f},
    };
    for (const CArt& a : art) {
        CSequence* sequence = SpriteFixtures::NewSequence(a.frames, a.w, a.h, 32, 5);
        sequence->SetFPS(a.fps);
        DefaultSequenceList.AddObjectToList(sequence, a.name);
    }
    for (const char* frame : {"!None", "Water/Deep Water Backdrop", "Water/Deep Water Rock Wall"})
        DefaultFrameList.AddObjectToList(SpriteFixtures::NewDiscFrame(26, 26, 32, 9), frame);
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
        const CJString path((std::string(BRIX_BENCH_DATA) + "/Resources/Water/" + name + ".Object.txt").c_str());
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

// Flocks stepped as their creature steps them; the boids keep to their
// centre, so a long run stays a steady flock.
void BM_Flocks(benchmark::State& state) {
    const uint32_t boids = uint32_t(state.range(0)), count = uint32_t(state.range(1));
    CRand::GetLocalRand().Seed(42);
    std::vector<std::unique_ptr<CFlockingSimulation>> flocks;
    for (uint32_t i = 0; i < count; ++i) {
        flocks.emplace_back(new CFlockingSimulation);
        flocks.back()->Initialize(boids, CPoint(160 + int32_t(i) * 140, 300), 150.0f, 125.0f, 20.0f, 0.5f,
                                  6.2831855f);
    }
    for (int warm = 0; warm < 300; ++warm)
        for (auto& flock : flocks)
            flock->Update(CFlockingSimulationAI::kSecondsPerUpdate);
    for (auto _ : state)
        for (auto& flock : flocks)
            flock->Update(CFlockingSimulationAI::kSecondsPerUpdate);
}
BENCHMARK(BM_Flocks)
    ->ArgsProduct({{20, 100, 300}, {1, 4}})
    ->ArgNames({"boids", "flocks"})
    ->Unit(benchmark::kMicrosecond);

// Every creature of the data folder's "Water" theme, spawned as a theme spawns
// them at the animated detail level, updated and drawn per game update.
void BM_WaterThemeCreatures(benchmark::State& state) {
    MakeSequences();
    LocalRand.Seed(42);
    CRand::GetLocalRand().Seed(42);
    CSmokeGeneratorAI::s_NumActive = 0;
    const CJString path((std::string(BRIX_BENCH_DATA) + "/Resources/Water/Deep Water.Background").c_str());
    CObject* object = CObject::NewAndLoad(&path, 0, false, nullptr, false);
    CBackgroundDefinition* theme = TemplateSafeCast<CBackgroundDefinition>(object);
    if (!theme) {
        delete object;
        state.SkipWithError("the Water theme could not be read");
        return;
    }
    CSpriteList back, front;
    uint32_t creatures = 0;
    for (const CBackgroundSpriteGenerator& generator : theme->GetSpriteGenerators())
        for (uint32_t i = 0; generator.GetType() && i < generator.GetCount(); ++i, ++creatures) {
            CLayeredSprite* sprite = new CLayeredSprite;
            sprite->m_Flags |= kSpriteNotRecorded;
            sprite->AttachAI(static_cast<CSpriteAI*>(generator.GetType()->CloneObject(__FILE__, __LINE__)));
            (generator.GetLayer() == kLayerBackgroundSprites ? back : front).Add(sprite);
        }
    for (int warm = 0; warm < 300; ++warm) {
        back.Update();
        front.Update();
    }
    for (auto _ : state) {
        back.Update();
        front.Update();
        back.Draw(&Screen());
        front.Draw(&Screen());
    }
    state.counters["creatures"] = double(creatures);
    back.Destroy();
    front.Destroy();
    delete theme;
}
BENCHMARK(BM_WaterThemeCreatures)->Unit(benchmark::kMicrosecond);

}  // namespace
