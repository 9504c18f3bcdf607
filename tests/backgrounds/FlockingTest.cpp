// Flocking: how a flock is built, what a boid perceives, the steering rules
// and their overrides, the turning limit, the frame a heading shows, the line
// markers, and the creature that runs a flock.

#include "backgrounds/Flocking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/Rand.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "tests/backgrounds/AmbientFixtures.h"
#include "tests/common/ObjectText.h"

using namespace AmbientFixtures;

namespace {

const float kPi = 3.14159265f;
const float kStep = CFlockingSimulationAI::kSecondsPerUpdate;

CBoid Boid(float x, float y, float heading, float speed = 90.0f) {
    CBoid boid;
    boid.x = x;
    boid.y = y;
    boid.m_Heading = heading;
    boid.m_DesiredHeading = heading;
    boid.m_Speed = speed;
    return boid;
}

// A flock placed by hand: centre (400, 300), reach 300, no avoidance unless asked.
struct CHandFlock {
    explicit CHandFlock(std::initializer_list<CBoid> boids, float tooCloseRatio = 0.0f) {
        sim.Initialize(0, CPoint(400, 300), 300.0f, 125.0f, 20.0f, tooCloseRatio, 6.2831855f);
        for (const CBoid& boid : boids)
            sim.GetBoids().Add(boid);
    }
    CBoid& operator[](uint32_t i) { return sim.GetBoids()[i]; }
    void Step(uint32_t i) { sim.GetBoids()[i].Update(kStep, sim.GetBoids(), sim); }
    CFlockingSimulation sim;
};

TEST(Flocking, AFlockIsBuiltFromTheLocalGeneratorInsideItsDisc) {
    CRand::GetLocalRand().Seed(77);
    CFlockingSimulation sim;
    sim.Initialize(50, CPoint(200, 150), 80.0f, 100.0f, 20.0f, 0.5f, 6.2831855f);
    CRand expected;
    expected.Seed(77);
    ASSERT_EQ(sim.GetBoids().GetCount(), 50u);
    // The constructor built the default flock of 20 first.
    for (int i = 0; i < 20 * 4; ++i)
        expected.Rand(0.0f, 1.0f);
    for (const CBoid& boid : sim.GetBoids()) {
        const float a = expected.Rand(0.0f, 6.2831855f);
        const float r = expected.Rand(0.0f, 80.0f);
        const float heading = expected.Rand(0.0f, 6.2831855f);
        const float speed = 100.0f * expected.Rand(0.85f, 1.25f);
        EXPECT_NEAR(boid.x, 200.0f + r * std::cos(a), 0.2f);    // table trigonometry
        EXPECT_NEAR(boid.y, 150.0f + r * std::sin(a), 0.2f);
        EXPECT_EQ(boid.m_Heading, heading);
        EXPECT_EQ(boid.m_DesiredHeading, heading);
        EXPECT_EQ(boid.m_Speed, speed);
    }
    // Num Boids and Velocity rebuild the flock; the others only store.
    sim.SetNumBoids(7);
    EXPECT_EQ(sim.GetBoids().GetCount(), 7u);
    sim.SetBoidVelocity(10.0f);
    for (const CBoid& boid : sim.GetBoids()) {
        EXPECT_GE(boid.m_Speed, 8.5f);
        EXPECT_LE(boid.m_Speed, 12.5f);
    }
    // A damaged file's count is cut, not allocated.
    CFlockingSimulation damaged;
    ASSERT_TRUE(ReadAsciiText(&damaged, "CFlockingSimulation\n{\nNum Boids=4000000000\n}\n"));
    EXPECT_EQ(damaged.GetNumBoids(), CFlockingSimulation::kMaxBoids);
    EXPECT_EQ(damaged.GetBoids().GetCount(), CFlockingSimulation::kMaxBoids);
}

TEST(Flocking, ABoidSeesOthersWithinFiftyPixelsAndItsViewCone) {
    struct { const char* name; CBoid other; bool seen; } cases[] = {
        {"ahead and near", Boid(130, 100, 0), true},
        {"just inside the radius", Boid(149.9f, 100, 0), true},
        {"at the radius", Boid(150, 100, 0), false},
        {"100 degrees aside", Boid(100 + 20 * std::cos(1.745f), 100 + 20 * std::sin(1.745f), 0), true},
        {"110 degrees aside", Boid(100 + 20 * std::cos(1.92f), 100 + 20 * std::sin(1.92f), 0), false},
        {"behind", Boid(80, 100, 0), false},
        {"the very same point", Boid(100, 100, 0), false},
    };
    for (const auto& c : cases) {
        CHandFlock flock({Boid(100, 100, 0), c.other});
        CArrayPOD<const CBoid*> close;
        flock[0].FindCloseBoids(flock.sim.GetBoids(), &close);
        EXPECT_EQ(close.GetCount(), c.seen ? 1u : 0u) << c.name;
    }
}

TEST(Flocking, SteeringTurnsAtMostTheTurningRate) {
    // A neighbour straight below pulls the heading toward +y; one step turns
    // at most 2 pi / 90 rad, about 4 degrees.
    CHandFlock flock({Boid(400, 300, 0), Boid(410, 330, kPi / 2)});
    flock.Step(0);
    EXPECT_NEAR(flock[0].m_Heading, 6.2831855f / 90.0f, 1e-5f);
    EXPECT_NEAR(flock[0].m_Heading, 0.0698f, 1e-4f);
    EXPECT_EQ(flock[0].m_DesiredHeading, flock[0].m_Heading);
    EXPECT_NEAR(flock[0].x, 400.0f + 90.0f * kStep * std::cos(flock[0].m_Heading), 1e-3f);
    // A slow turner turns slower; a turn the other way wraps below 0 into [0, 2 pi).
    CHandFlock slow({Boid(400, 300, 0), Boid(410, 270, 0)});
    slow.sim.SetTurningRate(0.9f);
    slow.Step(0);
    EXPECT_NEAR(slow[0].m_Heading, 6.2831855f - 0.9f * kStep, 1e-4f);
}

TEST(Flocking, TheRulesAndTheirOverrides) {
    const float up = 3.0f * kPi / 2.0f;                 // (0, -1) as a heading in [0, 2 pi)
    struct { const char* name; CBoid boid, other; float tooClose; float desired; } cases[] = {
        // Cohesion and alignment: toward the neighbour plus its heading.
        {"toward a neighbour ahead, aligned", Boid(400, 300, 0), Boid(430, 300, 0), 0.0f, 0.0f},
        // Separation replaces cohesion: 10 px is inside 20 x 0.6; away (-x) plus its heading (+y).
        {"away from a neighbour too close", Boid(400, 300, 0), Boid(410, 300, kPi / 2), 0.6f, 3.0f * kPi / 4.0f},
        // Too Close Ratio 0 disables avoidance: toward it (+x) plus its heading (+y).
        {"no avoidance at ratio 0", Boid(400, 300, 0), Boid(410, 300, kPi / 2), 0.0f, kPi / 4.0f},
        // Beyond the too-close distance the cohesion stays.
        {"a neighbour at a fair distance", Boid(400, 300, 0), Boid(430, 300, kPi / 2), 0.6f, kPi / 4.0f},
        // Below y 500 the bottom rule overrides everything.
        {"below the bottom limit heads up", Boid(400, 520, 0), Boid(430, 520, 0), 0.0f, up},
        // Beyond the reach the centre rule overrides the flocking.
        {"far from the centre heads back", Boid(750, 300, 0), Boid(780, 300, 0), 0.0f, kPi},
    };
    for (const auto& c : cases) {
        CHandFlock flock({c.boid, c.other}, c.tooClose);
        flock.sim.SetTurningRate(1000.0f);              // no clamp: the heading becomes the desired one
        flock.Step(0);
        float got = flock[0].m_Heading;
        float want = c.desired;
        float diff = std::fabs(got - want);
        diff = std::fmin(diff, 6.2831855f - diff);
        EXPECT_LT(diff, 0.01f) << c.name << ": " << got << " vs " << want;
    }
    // A margin larger than the screen leaves only boids below the screen to be sent up.
    CHandFlock deep({Boid(400, 590, 0), Boid(430, 590, 0)});
    deep.sim.SetMinDistanceFromBottom(1000);
    deep.sim.SetTurningRate(1000.0f);
    deep.Step(0);
    EXPECT_NEAR(deep[0].m_Heading, 0.0f, 0.01f);
}

TEST(Flocking, ALoneBoidWandersFromTheLocalGenerator) {
    CRand::GetLocalRand().Seed(4);
    CHandFlock flock({Boid(400, 300, 1.0f)});
    CRand expected;
    expected.Seed(&CRand::GetLocalRand());
    const uint32_t net = NetRand.GetSync();
    flock.sim.SetTurningRate(1000.0f);
    flock.Step(0);
    EXPECT_NEAR(flock[0].m_Heading, expected.Rand(0.0f, 6.2831855f), 1e-5f);
    EXPECT_EQ(NetRand.GetSync(), net);
}

TEST(Flocking, AStepAllocatesNothingOnceTheScratchHasGrown) {
    CRand::GetLocalRand().Seed(12);
    CFlockingSimulation sim;
    sim.Initialize(100, CPoint(400, 300), 60.0f, 125.0f, 20.0f, 0.5f, 6.2831855f);
    sim.Update(kStep);
    const CBoid* boids = sim.GetBoids().GetItems();
    for (int i = 0; i < 50; ++i)
        sim.Update(kStep);
    EXPECT_EQ(sim.GetBoids().GetItems(), boids);
    for (const CBoid& boid : sim.GetBoids()) {
        EXPECT_GE(boid.m_Heading, 0.0f);
        EXPECT_LT(boid.m_Heading, 6.2831855f);
        EXPECT_TRUE(std::isfinite(boid.x) && std::isfinite(boid.y));
    }
}

class FlockDrawing : public SequenceListTest {};

TEST_F(FlockDrawing, AHeadingPicksItsRotationFrameOrLineMarkers) {
    CFlockingSimulation sim;
    struct { float heading; uint32_t frames, frame; } cases[] = {
        {kPi / 2, 36, 9}, {0.0f, 36, 0}, {6.2831850f, 36, 35}, {kPi, 16, 8}, {6.2831855f, 8, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sim.GetFrameIndexForHeading(c.heading, c.frames), c.frame) << c.heading << " " << c.frames;

    const uint32_t rotation = AddSequence(36, 10.0f);
    sim.Initialize(0, CPoint(400, 300), 300.0f, 125.0f, 20.0f, 0.5f, 6.2831855f);
    sim.GetBoids().Add(Boid(100.4f, 200.6f, kPi / 2));
    sim.SetSequenceIndex(rotation);
    CRecordingSurface frames(DefaultSequenceList.GetObject(rotation));
    sim.Draw(&frames);
    ASSERT_EQ(frames.m_Drawn.size(), 1u);
    EXPECT_EQ(frames.m_Drawn[0].frame, 9);

    sim.SetSequenceIndex(0);
    CRecordingSurface lines(DefaultSequenceList.GetObject(rotation));
    sim.GetBoids()[0] = Boid(100, 200, 0);
    sim.Draw(&lines);
    EXPECT_TRUE(lines.m_Drawn.empty());
    ASSERT_EQ(lines.m_Calls.size(), 2u);
    EXPECT_EQ(lines.m_Calls[0], "LineFloat 105,200-90,200 w1 #ffffff");
    EXPECT_EQ(lines.m_Calls[1], "LineFloat 100,198-100,202 w1 #ffffff");
}

TEST_F(FlockDrawing, TheCreatureRunsItsFlockOnlyWhenActive) {
    for (const float probability : {0.0f, 1.0f}) {
        CFlockingSimulationAI* ai = new CFlockingSimulationAI;
        ASSERT_TRUE(ReadAsciiText(ai, "CFlockingSimulationAI\n{\nFlacking Simulation Generator=CFlockingSimulation\n"
                                      "{\nNum Boids=5\n}\nIs Active Probability=" +
                                          std::to_string(probability) + "\n}\n"));
        ASSERT_EQ(ai->GetSimulation().GetBoids().GetCount(), 5u);
        CLayeredSprite sprite;
        sprite.AttachAI(ai);
        EXPECT_EQ(sprite.m_Damping, 1.0f);
        EXPECT_EQ(ai->IsActive(), probability > 0.0f);
        const CBoid before = ai->GetSimulation().GetBoids()[0];
        for (int i = 0; i < 10; ++i)
            sprite.Update();
        const CBoid after = ai->GetSimulation().GetBoids()[0];
        EXPECT_EQ(after.x != before.x || after.y != before.y, probability > 0.0f) << probability;
        CRecordingSurface surface(nullptr);
        sprite.Draw(&surface);
        EXPECT_EQ(surface.m_Calls.empty(), probability == 0.0f) << probability;
        // The editor's preview steps and draws even an inactive flock.
        CRecordingSurface preview(nullptr);
        ai->EditorDraw(&sprite, &preview);
        EXPECT_FALSE(preview.m_Calls.empty());
    }
}

}  // namespace
