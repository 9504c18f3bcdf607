// The mass-particle system: fixed steps with the remainder carried, movers,
// stick corrections gathered and applied as their mean, early-stopping
// relaxation, and the debug picture.

#include "backgrounds/MassParticle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "images/Color.h"
#include "images/Frame.h"
#include "tests/common/FrameFixtures.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"

namespace {

// A mover that only counts the steps it is applied in.
class CCountingMover : public CMassParticleMover {
public:
    // The counter belongs to the test. The mover only increments it through this pointer.
    explicit CCountingMover(uint32_t* steps) : m_pSteps(steps) {}
    // A const Apply can still count, because it writes through the pointer and not to a member.
    void Apply(CMassParticleSystem*) const override { ++*m_pSteps; }

private:
    uint32_t* m_pSteps;
};

void Place(CMassParticleSystem& system, uint32_t i, float x, float y, float weight) {
    CMassParticle& p = system.GetParticle(i);
    p.m_Position.Set(x, y);
    // Setting the previous position to the same point means the particle starts with a last move
    // of zero.
    p.m_PreviousPosition.Set(x, y);
    p.m_Weight = weight;
}

TEST(MassParticleSystem, StepsAreFixedAndTheRemainderIsCarried) {
    // A call of exactly a sixtieth does not step; it waits until more time arrives. In the third
    // case, 0.01 + 0.01 = 0.02 passes a sixtieth, so one step runs and about 0.0033 is carried.
    // Adding 0.01 gives about 0.0133, which is still short of another step.
    struct { const char* name; float calls[3]; uint32_t steps[3]; } cases[] = {
        {"a sixtieth is carried, not stepped, then one a call", {1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f}, {0, 1, 2}},
        {"0.05 s is two steps with a sixtieth carried", {0.05f, 0.0f, 0.001f}, {2, 2, 3}},
        {"small calls add up", {0.01f, 0.01f, 0.01f}, {0, 1, 1}},
    };
    for (const auto& c : cases) {
        uint32_t steps = 0;
        // The arguments are the particle count, the tolerance and the iteration limit.
        CAutoMassParticleSystem system(2, 0.1f, 10);
        // The system keeps the mover and frees it itself.
        system.AddMover(new CCountingMover(&steps));
        for (int i = 0; i < 3; ++i) {
            system.Update(c.calls[i]);
            EXPECT_EQ(steps, c.steps[i]) << c.name << ", call " << i;
        }
    }
    CAutoMassParticleSystem system(2, 0.1f, 10);
    system.Update(0.05f);
    // The 0.05 s call stepped twice and carried one sixtieth.
    EXPECT_NEAR(system.GetAccumulator(), 0.0166667f, 1e-6f);
    // Initialize clears the carried time along with resizing the particles.
    system.Initialize(3, 0.01f, 5);
    EXPECT_EQ(system.GetAccumulator(), 0.0f);
    EXPECT_EQ(system.GetNumParticles(), 3u);
}

TEST(MassParticleSystem, MoversPushTheirParticlesEachStep) {
    CMassParticleSystem system(3);
    for (uint32_t i = 0; i < 3; ++i) {
        Place(system, i, 10.0f * float(i), 0.0f, 1.0f);
        // Every particle gets the same velocity, so each mover's effect can be read from the
        // change in position.
        system.GetParticle(i).m_Velocity.Set(2.0f, -4.0f);
    }
    struct { const char* name; CMassParticleMover* mover; CFPoint moved[3]; } cases[] = {
        {"inertia moves every particle by its velocity", new CMassParticleInertia, {{2, -4}, {2, -4}, {2, -4}}},
        {"gravity from index 1 moves y only", new CMassParticleGravity(0.5f, 1), {{0, 0}, {0, 0.5f}, {0, 0.5f}}},
        {"friction takes back a share of the velocity", new CMassParticleFriction(0.25f),
         {{-0.5f, 1}, {-0.5f, 1}, {-0.5f, 1}}},
        {"acceleration from index 2", new CMassParticleAcceleration(3, -1, 2), {{0, 0}, {0, 0}, {3, -1}}},
    };
    for (const auto& c : cases) {
        // The positions are captured again for each case, because the earlier movers have already
        // moved the particles.
        CFPoint before[3];
        for (uint32_t i = 0; i < 3; ++i)
            before[i] = system.GetParticle(i).m_Position;
        // ApplyMover runs one mover once outside any step, which leaves the mover to the test to
        // free.
        system.ApplyMover(*c.mover);
        for (uint32_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(system.GetParticle(i).m_Position.x - before[i].x, c.moved[i].x) << c.name << " " << i;
            EXPECT_FLOAT_EQ(system.GetParticle(i).m_Position.y - before[i].y, c.moved[i].y) << c.name << " " << i;
        }
        // Friction 0.25 takes back a quarter of the velocity (2, -4), which is (-0.5, 1). Gravity
        // and acceleration start at the index they are given.
        delete c.mover;
    }
}

TEST(MassParticleSystem, AStickMovesEachEndByItsWeightsShareOfTheError) {
    // Two particles 15 apart on a stick of rest length 10, one iteration.
    struct { const char* name; float wa, wb, ax, bx; } cases[] = {
        {"equal weights: each end moves half", 1, 1, 2.5f, 12.5f},
        {"a pinned end stays, the free one moves the whole error", 0, 1, 0, 10},
        {"pinned at the other end", 1, 0, 5, 15},
    };
    for (const auto& c : cases) {
        CAutoMassParticleSystem system(2, 0.0f, 1);
        Place(system, 0, 0, 0, c.wa);
        Place(system, 1, 15, 0, c.wb);
        system.AddConstraint(new CMassParticleStickConstraint(0, 1, 10.0f));
        // With a tolerance of 0 and a limit of 1, exactly one iteration runs.
        system.ApplyConstraints(0.0f, 1);
        // The error is 15 - 10 = 5. Equal weights split it 2.5 each way; a weight of 0 gives the
        // whole 5 to the other end.
        EXPECT_NEAR(system.GetParticle(0).m_Position.x, c.ax, 0.1f) << c.name;
        EXPECT_NEAR(system.GetParticle(1).m_Position.x, c.bx, 0.1f) << c.name;
        EXPECT_EQ(system.GetParticle(0).m_Position.y, 0.0f) << c.name;
    }
    // Compressed, the ends are pushed apart.
    CAutoMassParticleSystem system(2, 0.0f, 1);
    Place(system, 0, 0, 0, 1);
    Place(system, 1, 0, 6, 1);
    system.AddConstraint(new CMassParticleStickConstraint(0, 1, 10.0f));
    // The return value is the largest move squared. Here each end moves 2 to close the gap of 10 -
    // 6 = 4, and 2 squared is 4.
    const float largest = system.ApplyConstraints(0.0f, 1);
    EXPECT_NEAR(system.GetParticle(0).m_Position.y, -2.0f, 0.05f);
    EXPECT_NEAR(system.GetParticle(1).m_Position.y, 8.0f, 0.05f);
    EXPECT_NEAR(largest, 4.0f, 0.1f);
}

TEST(MassParticleSystem, CorrectionsAreGatheredThenAppliedAsTheirMean) {
    // A middle particle between a stretched and a resting stick moves by the
    // mean of its two corrections; a stick at rest adds zero yet counts.
    CMassParticleSystem system(3);
    Place(system, 0, 0, 0, 0);
    // Particles 0 and 2 have weight 0, so only the middle particle can move.
    Place(system, 1, 14, 0, 1);
    Place(system, 2, 24, 0, 0);
    CMassParticleStickConstraint stretched(0, 1, 10.0f), resting(1, 2, 10.0f);
    system.ApplyConstraint(stretched);
    // The stick 0–1 is 14 long and takes back 4 on the middle particle alone. The stick 1–2 is 10
    // long and adds 0 to both of its ends, but each end still counts it.
    system.ApplyConstraint(resting);
    const CMassParticle& middle = system.GetParticle(1);
    EXPECT_EQ(middle.m_DisplacementCount, 2u);
    EXPECT_EQ(system.GetParticle(2).m_DisplacementCount, 1u);
    EXPECT_EQ(system.GetParticle(2).m_DisplacementSum.x, 0.0f);
    EXPECT_NEAR(middle.m_DisplacementSum.x, -4.0f, 0.05f);
    EXPECT_EQ(middle.m_Position.x, 14.0f);              // nothing moves before the iteration ends
    // The mean is -4 / 2 = -2, which moves the middle particle to x 12. Its largest move squared
    // is therefore 4.
    const float largest = system.EndIterationAndGetLargestConstraintDisplacementSquared();
    EXPECT_NEAR(system.GetParticle(1).m_Position.x, 12.0f, 0.05f);
    EXPECT_NEAR(largest, 4.0f, 0.1f);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(system.GetParticle(i).m_DisplacementCount, 0u);
        EXPECT_EQ(system.GetParticle(i).m_DisplacementSum.x, 0.0f);
    }
    // The previous call cleared the sums and counts, so an iteration in which nothing was gathered
    // reports 0.
    EXPECT_EQ(system.EndIterationAndGetLargestConstraintDisplacementSquared(), 0.0f);
}

TEST(MassParticleSystem, DegenerateSticksAddNoCorrection) {
    // In the first case the stick has no direction because its ends coincide. In the second the
    // stick's total weight is 0.
    struct { const char* name; CFPoint a, b; float wa, wb; } cases[] = {
        {"both ends at one point", {5, 5}, {5, 5}, 1, 1},
        {"both ends pinned", {0, 0}, {20, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        CAutoMassParticleSystem system(3, 0.001f, 10);
        Place(system, 0, c.a.x, c.a.y, c.wa);
        Place(system, 1, c.b.x, c.b.y, c.wb);
        // Particle 2 hangs 10 below particle 1 and is the only one that gravity pulls, starting
        // from index 2.
        Place(system, 2, c.b.x, c.b.y + 10.0f, 1);
        system.AddConstraint(new CMassParticleStickConstraint(0, 1, 10.0f));
        system.AddConstraint(new CMassParticleStickConstraint(1, 2, 10.0f));
        system.AddMover(new CMassParticleInertia);
        system.AddMover(new CMassParticleGravity(0.3f, 2));
        for (int step = 0; step < 30; ++step)
            system.Update(1.0f / 50.0f);
        for (uint32_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(std::isfinite(system.GetParticle(i).m_Position.x)) << c.name << " " << i;
            EXPECT_TRUE(std::isfinite(system.GetParticle(i).m_Position.y)) << c.name << " " << i;
        }
        // The only forces here are vertical, so particle 0 never leaves its x, even when its stick
        // to particle 1 later gains a direction.
        EXPECT_EQ(system.GetParticle(0).m_Position.x, c.a.x) << c.name;
    }
}

TEST(MassParticleSystem, RelaxationStopsUnderTheToleranceOrAtTheLimit) {
    // With no iterations allowed the constraints never run.
    CAutoMassParticleSystem none(2, 0.001f, 0);
    Place(none, 0, 0, 0, 0);
    Place(none, 1, 30, 0, 1);
    none.AddConstraint(new CMassParticleStickConstraint(0, 1, 10.0f));
    // With a limit of 0, the constraints are never applied and nothing is reported.
    EXPECT_EQ(none.ApplyConstraints(0.001f, 0), 0.0f);
    EXPECT_EQ(none.GetLastIterationCount(), 0u);
    EXPECT_EQ(none.GetParticle(1).m_Position.x, 30.0f);

    // A rope at rest settles in one iteration per step; a rope pulled out of
    // shape needs more, up to the limit.
    auto rope = [](CAutoMassParticleSystem& system, float pull) {
        system.Initialize(8, 0.001f, 100);
        system.AddMover(new CMassParticleInertia);
        system.AddMover(new CMassParticleFriction(0.001f));
        for (uint32_t i = 0; i < 8; ++i) {
            // Particle 0 has weight 0 and so pins the top of a vertical rope whose sticks are 10
            // apart at rest.
            Place(system, i, 100.0f, 100.0f + 10.0f * float(i), i ? 1.0f : 0.0f);
            if (i)
                system.AddConstraint(new CMassParticleStickConstraint(i - 1, i, 10.0f));
        }
        system.GetParticle(7).m_Position.x += pull;
        // The previous position shifts along with the position, so the pull adds no velocity. It
        // only stretches the last stick, to about 26.9 against a rest length of 10.
        system.GetParticle(7).m_PreviousPosition.x += pull;
    };
    CAutoMassParticleSystem resting;
    rope(resting, 0.0f);
    for (int step = 0; step < 120; ++step) {
        // The extra 1e-6 makes each call exactly one step, since a call of exactly a sixtieth
        // would not step.
        resting.Update(1.0f / 60.0f + 1e-6f);
        EXPECT_EQ(resting.GetLastIterationCount(), 1u) << "step " << step;
    }
    CAutoMassParticleSystem pulled;
    rope(pulled, 25.0f);
    pulled.Update(0.02f);
    EXPECT_GT(pulled.GetLastIterationCount(), 1u);
    CAutoMassParticleSystem limited;
    rope(limited, 25.0f);
    limited.Update(0.02f);
    // A tolerance of 0 never stops relaxation early, so all 3 iterations run.
    EXPECT_LE(limited.ApplyConstraints(0.0f, 3), 100.0f);
    EXPECT_EQ(limited.GetLastIterationCount(), 3u);
}

// A constraint that is not a stick: it nudges one particle, so a system
// holding it relaxes constraint by constraint.
class CNudge : public CMassParticleConstraint {
public:
    // Applying this adds 0.25 in x to particle 3 and counts once there, in the same way a stick
    // gathers a correction.
    void Apply(CMassParticleSystem* system) const override {
        CMassParticle& p = system->GetParticle(3);
        p.m_DisplacementSum.x += 0.25f;
        ++p.m_DisplacementCount;
    }
};

TEST(MassParticleSystem, RelaxationGivesTheSameBitsAsEachConstraintAppliedInTurn) {
    // Relaxation runs ropes of sticks in a packed loop and anything else one
    // constraint at a time; either way every particle must end on the bits
    // the constraints' own Apply and the mean give, degenerate sticks too.
    struct { const char* name; bool nudge; } cases[] = {{"sticks only", false}, {"a stick and a nudge", true}};
    for (const auto& c : cases) {
        // Particles 2 and 3 share a point, so the stick between them has no direction.
        const CFPoint at[] = {{100, 100}, {103.7f, 91.2f}, {109.1f, 80.3f}, {109.1f, 80.3f}, {121.9f, 77.7f},
                              {125.3f, 66.1f}};
        const float weights[] = {0, 1, 1, 1, 0.5f, 1};
        const uint32_t n = 6;
        CAutoMassParticleSystem relaxed(n, 0.0f, 7);
        CMassParticleSystem manual(n);
        CArrayPOD<CMassParticleStickConstraint*> sticks;
        for (uint32_t i = 0; i < n; ++i) {
            Place(relaxed, i, at[i].x, at[i].y, weights[i]);
            Place(manual, i, at[i].x, at[i].y, weights[i]);
            if (i) {
                // The rest lengths run from 9.7 to 12.5, so every stick in the chain has its own
                // error.
                const float rest = 9.0f + float(i) * 0.7f;
                relaxed.AddConstraint(new CMassParticleStickConstraint(i - 1, i, rest));
                sticks.Add(new CMassParticleStickConstraint(i - 1, i, rest));
            }
        }
        relaxed.AddConstraint(new CMassParticleStickConstraint(5, 1, 14.0f));     // out of chain order
        sticks.Add(new CMassParticleStickConstraint(5, 1, 14.0f));
        // This nudge lives on the stack for the manual replay, while the relaxed system holds its
        // own copy created with new.
        CNudge nudge;
        if (c.nudge)
            relaxed.AddConstraint(new CNudge);
        const float largest = relaxed.ApplyConstraints(0.0f, 7);
        float manualLargest = 0.0f;
        // The manual replay runs every stick in the same order, then the nudge, and then ends the
        // iteration. It is the last iteration's report that gets compared.
        for (int iteration = 0; iteration < 7; ++iteration) {
            for (const CMassParticleStickConstraint* stick : sticks)
                manual.ApplyConstraint(*stick);
            if (c.nudge)
                manual.ApplyConstraint(nudge);
            manualLargest = manual.EndIterationAndGetLargestConstraintDisplacementSquared();
        }
        EXPECT_EQ(relaxed.GetLastIterationCount(), 7u) << c.name;
        // EXPECT_EQ on floats demands identical bits, not just near values.
        EXPECT_EQ(largest, manualLargest) << c.name;
        for (uint32_t i = 0; i < n; ++i) {
            EXPECT_EQ(relaxed.GetParticle(i).m_Position.x, manual.GetParticle(i).m_Position.x) << c.name << " " << i;
            EXPECT_EQ(relaxed.GetParticle(i).m_Position.y, manual.GetParticle(i).m_Position.y) << c.name << " " << i;
        }
        EXPECT_NE(relaxed.GetParticle(2).m_Position.x, at[2].x) << c.name;    // it did relax
        // The manual sticks belong to the test and are not owned by a system, so the test frees
        // them here.
        sticks.DestroyAll();
    }
}

TEST(MassParticleSystem, VelocityIsTheStepsMoveAndCanBeZeroed) {
    CAutoMassParticleSystem system(2, 0.001f, 10);
    Place(system, 0, 0, 0, 0);
    Place(system, 1, 0, 10, 1);
    system.AddMover(new CMassParticleInertia);
    system.AddMover(new CMassParticleAcceleration(0.5f, 0, 1));
    // The 0.02 s call makes one step and carries about 0.0033. In that step, acceleration alone
    // moves particle 1 by 0.5.
    system.Update(0.02f);
    EXPECT_FALSE(system.AreConstraintsOpen());
    EXPECT_FLOAT_EQ(system.GetParticle(1).m_Velocity.x, 0.5f);
    // After a step the velocity is that step's move, and the previous position is the point where
    // the step ended.
    EXPECT_FLOAT_EQ(system.GetParticle(1).m_PreviousPosition.x, 0.5f);
    system.Update(1.0f / 60.0f);                        // inertia carries on: 0.5 + 0.5 more
    EXPECT_FLOAT_EQ(system.GetParticle(1).m_Position.x, 1.5f);
    system.GetParticle(1).m_Position.x = 4.0f;
    // Zeroing makes the hand-set position the previous one and clears the velocity and the
    // gathered count.
    system.ZeroOutAllVelocity();
    const CMassParticle& p = system.GetParticle(1);
    EXPECT_EQ(p.m_Velocity.x, 0.0f);
    EXPECT_EQ(p.m_PreviousPosition.x, 4.0f);
    EXPECT_EQ(p.m_DisplacementCount, 0u);
}

TEST(MassParticleSystem, OwnedMoversAndConstraintsAreDestroyed) {
    CAutoMassParticleSystem system(3, 0.1f, 10);
    system.AddMover(new CMassParticleInertia);
    system.AddMover(new CMassParticleFriction(0.1f));
    system.AddConstraint(new CMassParticleStickConstraint(0, 1, 1.0f));
    EXPECT_EQ(system.GetNumMovers(), 2u);
    EXPECT_EQ(system.GetNumConstraints(), 1u);
    system.DestroyMovers();
    system.DestroyConstraints();
    EXPECT_EQ(system.GetNumMovers(), 0u);
    EXPECT_EQ(system.GetNumConstraints(), 0u);
    system.AddConstraint(new CMassParticleStickConstraint(1, 2, 1.0f));   // freed by the destructor
}

// The debug picture: a rope of three sticks, the first at rest, the second
// stretched by 1.1 pixels, the third compressed by 1.1.
TEST(MassParticleSystem, DebugLinesAreColouredByStretch) {
    CAutoMassParticleSystem system(4, 0.1f, 10);
    // Stick 0–1 is 40 long and at rest. Stick 1–2 is 41.1 long, which is stretched by 1.1. Stick
    // 2–3 is 38.9 long, which is compressed by 1.1.
    Place(system, 0, 20, 30.5f, 0);                     // on the middle of pixel row 30
    Place(system, 1, 60, 30.5f, 1);
    Place(system, 2, 101.1f, 30.5f, 1);
    Place(system, 3, 140, 30.5f, 1);
    system.AddConstraint(new CMassParticleStickConstraint(0, 1, 40.0f));
    system.AddConstraint(new CMassParticleStickConstraint(1, 2, 40.0f));
    system.AddConstraint(new CMassParticleStickConstraint(2, 3, 40.0f));
    system.AddMover(new CMassParticleInertia);          // movers draw nothing
    CFrame picture;
    picture.Initialize(160, 60, 32);
    picture.Fill(CColor(0, 0, 0, 255));
    system.DrawDebug(&picture);

    // The channel the stretch fades: 255 - |stretch - 0.1| x 127.5, rounded;
    // the line's middle pixel row shows its colour (anti-aliased edges aside).
    auto brightest = [&](int x0, int x1) {
        Pixel32 best = {0, 0, 0, 0};
        for (int x = x0; x < x1; ++x)
            for (int y = 28; y <= 31; ++y) {
                const Pixel32& p = Row<Pixel32>(picture, uint32_t(y))[x];
                // The pixel with the largest channel sum is kept, so an edge pixel never stands
                // for the line.
                if (p.red + p.green + p.blue > best.red + best.green + best.blue)
                    best = p;
            }
        return best;
    };
    // Each x range lies in the middle of one stick, well clear of the particles where lines meet.
    const Pixel32 white = brightest(30, 50), red = brightest(70, 90), blue = brightest(110, 130);
    EXPECT_GT(white.red, 200);
    EXPECT_EQ(white.red, white.green);
    EXPECT_EQ(white.green, white.blue);
    EXPECT_GT(red.red, 200);
    EXPECT_EQ(red.green, red.blue);
    EXPECT_LT(red.green, red.red - 100);                // 255 - 127.5 = 127.5
    EXPECT_GT(blue.blue, 200);
    EXPECT_EQ(blue.red, blue.green);
    EXPECT_LT(blue.red, blue.blue - 120);               // 255 - 1.2 x 127.5 = 102
    // The picture is written out so it can be looked at when the golden comparison fails.
    WriteTestPicture(&picture, "backgrounds_mass_particle_debug");
    // An empty string from the comparison means the picture matches the golden file.
    EXPECT_EQ(CompareWithGolden(&picture, "tests/backgrounds/golden/mass_particle_debug.png"), "")
        << "see test-pictures/backgrounds_mass_particle_debug.png";
}

}  // namespace
