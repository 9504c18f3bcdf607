// Smoke: when a generator emits, how its puffs drift and age, when they are
// retired, how a collection runs its generators, and how many smoke creatures
// may be active at once.

#include "backgrounds/SmokeGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/Rand.h"
#include "framework/Sprite.h"
#include "objects/ArrayProperty.h"
#include "tests/backgrounds/AmbientFixtures.h"
#include "tests/common/ObjectText.h"

using namespace AmbientFixtures;

namespace {

const float kStep = CSmokeGeneratorAI::kSecondsPerUpdate;

class SmokeGenerator : public SequenceListTest {
protected:
    // A generator on an 8-frame sequence at 16 frames per second.
    void Make(CSmokeGenerator& generator, float rate, float variance = 0.0f) {
        generator.SetSequenceIndex(AddSequence(8, 16.0f));
        generator.SetSpawnRate(rate);
        generator.SetPropertyFromAscii("SpawnRate Variance", variance ? "5" : "0", nullptr);
    }
    // A puff born in a step has aged exactly one step by its end.
    static bool EmittedThisStep(const CSmokeGenerator& generator) {
        const uint32_t n = generator.GetNumPuffs();
        return n && generator.GetPuff(n - 1).m_FramePosition == 16.0f * kStep;
    }
    // The steps (from 1) on which a puff was born, over count steps of 1/90 s.
    static std::vector<int> EmittingSteps(CSmokeGenerator& generator, int count) {
        std::vector<int> steps;
        for (int step = 1; step <= count; ++step) {
            generator.Update(kStep, CPoint(100, 200));
            if (EmittedThisStep(generator))
                steps.push_back(step);
        }
        return steps;
    }
};

TEST_F(SmokeGenerator, ARateOfTenEmitsEveryTenthStep) {
    CSmokeGenerator generator;
    Make(generator, 10.0f);
    EXPECT_EQ(EmittingSteps(generator, 31), (std::vector<int>{1, 11, 21, 31}));
}

TEST_F(SmokeGenerator, RateZeroEmitsNothingUntilARateIsSet) {
    CSmokeGenerator generator;
    Make(generator, 0.0f);
    EXPECT_TRUE(EmittingSteps(generator, 200).empty());
    EXPECT_LT(generator.GetWait(), 0.0f);
    // The wait is already overdue: the next step emits, well within 0.2 s,
    // and the next puff is due 0.2 s later.
    generator.SetSpawnRate(5.0f);
    EXPECT_EQ(EmittingSteps(generator, 1), (std::vector<int>{1}));
    EXPECT_EQ(generator.GetWait(), 0.2f);
    // A faster rate shortens a longer wait at once; a slower one keeps it.
    generator.SetSpawnRate(20.0f);
    EXPECT_EQ(generator.GetWait(), 0.05f);
    generator.SetSpawnRate(1.0f);
    EXPECT_EQ(generator.GetWait(), 0.05f);
}

// With rate 2 and variance 5 the rate drawn after a puff lies between -3 and
// 7 a second. A draw at or below 0 leaves the wait overdue, so the very next
// step emits again; any other draw waits at least 1/7 s, that is 13 steps of
// 1/90 s, before the next puff. So the gaps between puffs are 1 step or at
// least 13, never 2 to 12, and about three draws in ten (those of -5 to -2 on
// the variance) give a gap of 1.
TEST_F(SmokeGenerator, ANonPositiveRateDrawKeepsEmittingEachStep) {
    CSmokeGenerator generator;
    Make(generator, 2.0f, 5.0f);
    LocalRand.Seed(1);
    std::vector<int> gaps;
    int last = -1;
    for (int step = 0; step < 40000; ++step) {
        generator.Update(kStep, CPoint(0, 0));
        if (!EmittedThisStep(generator))
            continue;
        if (last >= 0)
            gaps.push_back(step - last);
        last = step;
    }
    ASSERT_GT(gaps.size(), 100u);
    uint32_t backToBack = 0, waited = 0;
    for (int gap : gaps) {
        EXPECT_TRUE(gap == 1 || gap >= 13) << "a gap of " << gap << " steps";
        backToBack += gap == 1;
        waited += gap >= 13;
    }
    const float share = float(backToBack) / float(gaps.size());
    EXPECT_GT(share, 0.2f);
    EXPECT_LT(share, 0.45f);
    EXPECT_GT(waited, 0u);
}

TEST_F(SmokeGenerator, PuffsLiveUntilTheirSequenceHasPlayed) {
    // 8 frames at 16 per second: half a second of simulated time, 45 steps.
    CSmokeGenerator generator;
    Make(generator, 0.5f);                              // one puff, then a wait of two seconds
    int steps = 0;
    do {
        generator.Update(kStep, CPoint(10, 20));
        ++steps;
    } while (generator.GetNumPuffs() && steps < 100);
    EXPECT_NEAR(float(steps) * kStep, 0.5f, 1.5f * kStep);
}

TEST_F(SmokeGenerator, PuffsDriftWithAJitteredVelocity) {
    CSmokeGenerator generator;
    Make(generator, 0.5f);
    const CFPoint velocity(30.0f, -60.0f), variance(90.0f, 0.0f);
    generator.SetStartingVelocity(&velocity);
    generator.SetVelocityVariance(&variance);
    LocalRand.Seed(5);
    CRand replay;
    replay.Seed(5);
    replay.Rand(-0.0f, 0.0f);                           // the rate draw, without variance
    generator.Update(kStep, CPoint(10, 20));
    ASSERT_EQ(generator.GetNumPuffs(), 1u);
    const CSmokePuff& puff = generator.GetPuff(0);
    const float jitter = fabsf(90.0f * kStep);
    const float vx = 30.0f + replay.Rand(-jitter, jitter);
    EXPECT_FLOAT_EQ(puff.m_VelocityX, vx);
    EXPECT_FLOAT_EQ(puff.m_VelocityY, -60.0f);
    EXPECT_FLOAT_EQ(puff.m_X, 10.0f + vx * kStep);
    EXPECT_FLOAT_EQ(puff.m_Y, 20.0f - 60.0f * kStep);
    EXPECT_FLOAT_EQ(puff.m_FramePosition, 16.0f * kStep);
}

TEST_F(SmokeGenerator, OlderPuffsAreDrawnUnderNewerOnesOnTheirCurrentFrame) {
    CSmokeGenerator generator;
    Make(generator, 25.0f);
    const CFPoint velocity(90.0f, 0.0f);
    generator.SetStartingVelocity(&velocity);
    for (int step = 0; step < 9; ++step)
        generator.Update(kStep, CPoint(100, 50));
    ASSERT_EQ(generator.GetNumPuffs(), 3u);             // born on steps 1, 5 and 9
    CRecordingSurface surface(DefaultSequenceList.GetObject(generator.GetSequenceIndex()));
    generator.Draw(&surface);
    ASSERT_EQ(surface.m_Drawn.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        const CSmokePuff& puff = generator.GetPuff(i);
        EXPECT_EQ(surface.m_Drawn[i].frame, int(floorf(puff.m_FramePosition))) << i;
        EXPECT_EQ(surface.m_Drawn[i].x, RoundSpriteCoordinate(puff.m_X)) << i;
        EXPECT_EQ(surface.m_Drawn[i].y, 50) << i;
    }
    EXPECT_GT(surface.m_Drawn[0].x, surface.m_Drawn[2].x);   // the oldest has drifted furthest
    // Changing the sequence retires every live puff.
    generator.SetSequenceIndex(generator.GetSequenceIndex());
    EXPECT_EQ(generator.GetNumPuffs(), 0u);
}

TEST_F(SmokeGenerator, ASequenceThatCannotPlayEmitsNothing) {
    const uint32_t still = AddSequence(8, 0.0f);
    const uint32_t empty = DefaultSequenceList.Add(new CSequence);
    struct { const char* name; uint32_t sequence; } cases[] = {
        {"no sequence", 0}, {"no frame rate", still}, {"no frames", empty},
    };
    for (const auto& c : cases) {
        CSmokeGenerator generator;
        generator.SetSequenceIndex(c.sequence);
        generator.SetSpawnRate(50.0f);
        for (int step = 0; step < 500; ++step)
            generator.Update(kStep, CPoint(0, 0));
        EXPECT_EQ(generator.GetNumPuffs(), 0u) << c.name;
        CSequence none;
        CRecordingSurface surface(&none);
        generator.Draw(&surface);
        EXPECT_TRUE(surface.m_Drawn.empty()) << c.name;
    }
}

TEST_F(SmokeGenerator, ASteadyGeneratorStopsAllocating) {
    CSmokeGenerator generator;
    Make(generator, 100.0f, 0.0f);
    for (int step = 0; step < 200; ++step)
        generator.Update(kStep, CPoint(0, 0));
    const uint32_t capacity = generator.GetPuffCapacity();
    const uint32_t puffs = generator.GetNumPuffs();
    EXPECT_GT(puffs, 40u);                              // one a step, each living 45 steps
    EXPECT_LE(puffs, 46u);
    for (int step = 0; step < 500; ++step)
        generator.Update(kStep, CPoint(0, 0));
    EXPECT_EQ(generator.GetPuffCapacity(), capacity);
}

// ---- Collections ----------------------------------------------------------------

TEST_F(SmokeGenerator, ACollectionRunsItsGeneratorsAtItsPositionSkippingEmptyEntries) {
    const uint32_t sequence = AddSequence(8, 16.0f);
    char text[512];
    snprintf(text, sizeof(text),
             "CSmokeGeneratorCollection\n{\n\tPosition=120,340\n\tSmoke Generator=Array\n\t{\n\t\tArray Count=3\n"
             "\t\tArray Item=CSmokeGenerator\n\t\t{\n\t\t\tSequence=%u\n\t\t\tSpawnRate=25\n\t\t}\n"
             "\t\tArray Item=\n"
             "\t\tArray Item=CSmokeGenerator\n\t\t{\n\t\t\tSequence=%u\n\t\t\tSpawnRate=10\n\t\t}\n\t}\n}\n",
             sequence, sequence);
    CSmokeGeneratorCollection collection;
    ASSERT_TRUE(ReadAsciiText(&collection, text));
    ASSERT_EQ(collection.GetNumGenerators(), 3u);
    ASSERT_NE(collection.GetGenerator(0), nullptr);
    EXPECT_EQ(collection.GetGenerator(1), nullptr);
    ASSERT_NE(collection.GetGenerator(2), nullptr);
    EXPECT_EQ(collection.GetPosition(), CPoint(120, 340));
    for (int step = 0; step < 10; ++step)
        collection.Update(kStep);
    EXPECT_EQ(collection.GetGenerator(0)->GetNumPuffs(), 3u);   // steps 1, 5 and 9
    EXPECT_EQ(collection.GetGenerator(2)->GetNumPuffs(), 1u);
    EXPECT_EQ(collection.GetGenerator(0)->GetPuff(2).m_X, 120.0f);
    EXPECT_EQ(collection.GetGenerator(0)->GetPuff(2).m_Y, 340.0f);
    CRecordingSurface surface(DefaultSequenceList.GetObject(sequence));
    collection.Draw(&surface);
    EXPECT_EQ(surface.m_Drawn.size(), 4u);
    // A clone owns generators of its own.
    std::unique_ptr<CObject> clone(collection.CloneObject(__FILE__, __LINE__));
    const CSmokeGeneratorCollection* copy = static_cast<const CSmokeGeneratorCollection*>(clone.get());
    ASSERT_EQ(copy->GetNumGenerators(), 3u);
    EXPECT_NE(copy->GetGenerator(0), collection.GetGenerator(0));
    EXPECT_EQ(copy->GetGenerator(1), nullptr);
    EXPECT_EQ(copy->GetGenerator(0)->GetNumPuffs(), 0u);
}

// ---- The creature ------------------------------------------------------------------

class SmokeGeneratorAI : public SequenceListTest {
protected:
    void SetUp() override {
        SequenceListTest::SetUp();
        CSmokeGeneratorAI::s_NumActive = 0;
    }
};

TEST_F(SmokeGeneratorAI, NoMoreThanFourAreActiveAndTheDrawIsAlwaysMade) {
    LocalRand.Seed(9);
    CRand replay;
    replay.Seed(9);
    std::vector<std::unique_ptr<CSprite>> sprites;
    for (int i = 0; i < 5; ++i) {
        sprites.emplace_back(new CSprite);
        sprites.back()->AttachAI(new CSmokeGeneratorAI);
        replay.Rand(0.0f, 1.0f);                        // one draw each, the fifth too
        EXPECT_EQ(sprites.back()->m_Damping, 1.0f);
    }
    EXPECT_EQ(LocalRand.Rand(0u + 1000u), replay.Rand(0u + 1000u));
    EXPECT_EQ(CSmokeGeneratorAI::s_NumActive, 4);
    auto active = [](const std::unique_ptr<CSprite>& s) {
        return static_cast<CSmokeGeneratorAI*>(s->GetFirstAI())->IsActive();
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(active(sprites[i])) << i;
    EXPECT_FALSE(active(sprites[4]));
    // The refused creature stays refused when a place frees up.
    sprites[0].reset();
    EXPECT_EQ(CSmokeGeneratorAI::s_NumActive, 3);
    EXPECT_FALSE(active(sprites[4]));
    sprites.clear();
    EXPECT_EQ(CSmokeGeneratorAI::s_NumActive, 0);
    // A probability of 0 never activates.
    CSmokeGeneratorAI never;
    never.SetPropertyFromAscii("Is Active Probability", "0", nullptr);
    CSprite sprite;
    never.AttachedMessage(&sprite);
    EXPECT_FALSE(never.IsActive());
    EXPECT_EQ(CSmokeGeneratorAI::s_NumActive, 0);
}

TEST_F(SmokeGeneratorAI, AnActiveCreatureRunsItsCollectionEachUpdate) {
    const uint32_t sequence = AddSequence(8, 16.0f);
    char text[256];
    snprintf(text, sizeof(text),
             "CSmokeGeneratorAI\n{\n\tSmoke Generator=CSmokeGeneratorCollection\n\t{\n\t\tPosition=5,6\n"
             "\t\tSmoke Generator=Array\n\t\t{\n\t\t\tArray Count=1\n\t\t\tArray Item=CSmokeGenerator\n"
             "\t\t\t{\n\t\t\t\tSequence=%u\n\t\t\t}\n\t\t}\n\t}\n}\n", sequence);
    CSmokeGeneratorAI templateAI;
    ASSERT_TRUE(ReadAsciiText(&templateAI, text));
    ASSERT_EQ(templateAI.GetCollection().GetNumGenerators(), 1u);
    for (const char* probability : {"0", "1"}) {
        templateAI.SetPropertyFromAscii("Is Active Probability", probability, nullptr);
        CSprite sprite;
        sprite.AttachAI(static_cast<CSpriteAI*>(templateAI.CloneObject(__FILE__, __LINE__)));
        CSmokeGeneratorAI* ai = static_cast<CSmokeGeneratorAI*>(sprite.GetFirstAI());
        for (int i = 0; i < 12; ++i)
            ai->Update(&sprite, 0);
        CSmokeGenerator* generator = ai->GetCollection().GetGenerator(0);
        EXPECT_EQ(generator->GetNumPuffs(), ai->IsActive() ? 2u : 0u) << probability;   // steps 1 and 11
        CRecordingSurface surface(DefaultSequenceList.GetObject(sequence));
        ai->Draw(&sprite, &surface);
        EXPECT_EQ(surface.m_Drawn.size(), ai->IsActive() ? 2u : 0u) << probability;
        // The editor steps and draws whether active or not.
        CRecordingSurface editor(DefaultSequenceList.GetObject(sequence));
        ai->EditorDraw(nullptr, &editor);
        EXPECT_EQ(editor.m_Drawn.size(), ai->IsActive() ? 2u : 1u) << probability;
    }
    EXPECT_EQ(templateAI.GetCollection().GetGenerator(0)->GetNumPuffs(), 0u);   // the template never ran
}

}  // namespace
