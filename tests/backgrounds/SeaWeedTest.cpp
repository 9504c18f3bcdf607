// Seaweed: the chain a strand is built as, which setters rebuild it, the tide
// and current that push it, the frame each piece shows and where it is drawn,
// and the creature that runs it.

#include "backgrounds/SeaWeed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "backgrounds/MassParticle.h"
#include "foundation/Rand.h"
#include "framework/Sprite.h"
#include "tests/backgrounds/AmbientFixtures.h"
#include "tests/common/ObjectText.h"
#include "tests/common/TestGame.h"

using namespace AmbientFixtures;

namespace {

// A game whose clock advances one fixed 1/60 s step per turn, and draws nothing.
class CClockGame : public CTestGame {
public:
    // With real time off, each UpdateInternal call advances the game clock by one fixed step. Draw
    // is left empty so that turning the game draws nothing.
    CClockGame() { SetUseRealTime(false); }
    void Draw() override {}
};

// Particle 0 is the anchor and has weight 0; every other particle has weight 1. With positive
// buoyancy the chain stacks upward at −length per piece, and with zero or negative buoyancy it
// stacks downward. For example, 6 pieces of length 10 at y 580 sit at 580, 570 … 530. Each
// particle starts with its previous position equal to its position.
TEST(SeaWeed, AChainIsBuiltStraightFromItsAnchor) {
    struct { const char* name; float buoyancy; unsigned pieces; float length; float step; } cases[] = {
        {"a floating strand grows upward", 0.2f, 6, 10.0f, -10.0f},
        {"a sinking strand hangs down", -0.5f, 4, 12.0f, 12.0f},
        {"no buoyancy hangs down too", 0.0f, 3, 20.0f, 20.0f},
        {"one piece is the anchor alone", 1.0f, 1, 10.0f, 0.0f},
    };
    for (const auto& c : cases) {
        CSeaWeed weed(c.buoyancy, c.pieces, CPoint(300, 580), c.length);
        const CAutoMassParticleSystem* physics = weed.GetPhysics();
        ASSERT_EQ(physics->GetNumParticles(), c.pieces) << c.name;
        EXPECT_EQ(physics->GetNumConstraints(), c.pieces - 1) << c.name;
        EXPECT_EQ(physics->GetNumMovers(), 4u) << c.name;  // inertia, buoyancy, friction, current
        EXPECT_EQ(physics->GetTolerance(), 0.001f) << c.name;
        EXPECT_EQ(physics->GetMaxIterations(), 100u) << c.name;
        for (unsigned i = 0; i < c.pieces; ++i) {
            const CMassParticle& p = physics->GetParticle(i);
            EXPECT_EQ(p.m_Position.x, 300.0f) << c.name << " " << i;
            EXPECT_EQ(p.m_Position.y, 580.0f + float(i) * c.step) << c.name << " " << i;
            EXPECT_EQ(p.m_PreviousPosition.y, p.m_Position.y) << c.name << " " << i;
            EXPECT_EQ(p.m_Weight, i ? 1.0f : 0.0f) << c.name << " " << i;
        }
    }
    // A new seaweed holds Buoyancy 0, one piece and Length 20 until its properties are set.
    CSeaWeed fresh;
    EXPECT_EQ(fresh.GetBuoyancy(), 0.0f);
    EXPECT_EQ(fresh.GetNumPieces(), 1u);
    EXPECT_EQ(fresh.GetLength(), 20.0f);
    EXPECT_EQ(fresh.GetTideFrequency(), 10.0f);
    EXPECT_EQ(fresh.GetTideStrength(), 0.02f);
    EXPECT_EQ(fresh.GetRandomCurrentStrength(), 0.04f);
}

// 4000000000 fits in an unsigned 32-bit count but is cut to kMaxPieces, and so is the chain that
// gets built. SetNumPieces returns the value it actually stored: 1001 is cut, 1000 is kept.
TEST(SeaWeed, APieceCountFromADamagedFileIsCut) {
    CSeaWeed weed;
    ASSERT_TRUE(ReadAsciiText(&weed, "CSeaWeed\n{\n\tNum Pieces=4000000000\n}\n"));
    EXPECT_EQ(weed.GetNumPieces(), CSeaWeed::kMaxPieces);
    EXPECT_EQ(weed.GetPhysics()->GetNumParticles(), CSeaWeed::kMaxPieces);
    EXPECT_EQ(weed.SetNumPieces(1001), CSeaWeed::kMaxPieces);
    EXPECT_EQ(weed.SetNumPieces(1000), 1000u);
}

// A count of zero builds no particles and no constraints. Update and Draw then run without
// touching the surface at all.
TEST(SeaWeed, ZeroPiecesBuildNothingAndDrawNothing) {
    CSeaWeed weed(0.2f, 0, CPoint(100, 100), 10.0f);
    EXPECT_EQ(weed.GetPhysics()->GetNumParticles(), 0u);
    EXPECT_EQ(weed.GetPhysics()->GetNumConstraints(), 0u);
    weed.Update(0.1f);
    CSequence sequence;
    CRecordingSurface surface(&sequence);
    weed.Draw(&surface, false);
    EXPECT_TRUE(surface.m_Drawn.empty());
    EXPECT_TRUE(surface.m_Calls.empty());
}

// Particle 3 is moved to x 333 before the property is set. A rebuild puts it back on the anchor's
// x of 300, while a setter that only stores the value leaves it at 333.
TEST(SeaWeed, SettersThatShapeTheChainRebuildItTheOthersOnlyStore) {
    struct { const char* property; const char* value; bool rebuilds; } cases[] = {
        {"Tide Strength", "0.5", false},
        {"Tide Frequency", "3", false},
        {"Random Current Strength", "1", false},
        {"Sequence Starting Angle", "1", false},
        {"Length", "12", true},
        {"Buoyancy", "0.3", true},
        {"Num Pieces", "6", true},
    };
    for (const auto& c : cases) {
        CSeaWeed weed(0.2f, 6, CPoint(300, 580), 10.0f);
        weed.GetPhysics()->GetParticle(3).m_Position.x = 333.0f;    // motion a rebuild discards
        weed.SetPropertyFromAscii(c.property, c.value, nullptr);
        const float x = weed.GetPhysics()->GetParticle(3).m_Position.x;
        EXPECT_EQ(x, c.rebuilds ? 300.0f : 333.0f) << c.property;
    }
    CSeaWeed weed(0.2f, 6, CPoint(300, 580), 10.0f);
    EXPECT_EQ(weed.SetLength(12.0f), 12.0f);
    // Changing the length to 12 rebuilds the upward chain, putting particle 5 at 580 − 5 × 12 =
    // 520.
    EXPECT_EQ(weed.GetPhysics()->GetParticle(5).m_Position.y, 520.0f);
    EXPECT_EQ(weed.SetNumPieces(3), 3u);
    EXPECT_EQ(weed.GetPhysics()->GetNumParticles(), 3u);
    const CPoint anchor(50, 60);
    // Moving the anchor rebuilds the chain around it and keeps the length of 12. Particle 2
    // therefore lands at 60 − 2 × 12 = 36.
    weed.SetAttachmentPosition(&anchor);
    EXPECT_EQ(weed.GetPhysics()->GetParticle(2).m_Position.x, 50.0f);
    EXPECT_EQ(weed.GetPhysics()->GetParticle(2).m_Position.y, 36.0f);
}

// The expected values follow a cosine with a period of Frequency seconds. At 0 s it gives +0.5, at
// 1 s of a 4 s period it gives 0, and at 2 s it gives −0.5. With frequency 0 the tide stays at
// +0.5. Sixty turns make one second.
TEST(SeaWeed, TheTideFollowsTheGameClockAndTheCurrentIsRandom) {
    struct { const char* name; float frequency; uint32_t turns; float expected; } cases[] = {
        {"without a game the clock reads 0: the full tide", 10.0f, 0, 0.5f},
        {"a quarter period in: no tide", 4.0f, 60, 0.0f},
        {"half a period in: the tide pulls back", 4.0f, 120, -0.5f},
        {"frequency 0: a constant tide of full strength", 0.0f, 90, 0.5f},
    };
    for (const auto& c : cases) {
        // A game is created only when the case needs turns. For the zero-turn case no game exists,
        // and the clock reads 0.
        CClockGame* game = c.turns ? new CClockGame : nullptr;
        for (uint32_t i = 0; i < c.turns; ++i)
            game->UpdateInternal();
        CSeaWeed weed(0.2f, 6, CPoint(300, 580), 10.0f);
        weed.SetTideFrequency(c.frequency);
        weed.SetTideStrength(0.5f);
        // The random current is switched off so that only the tide shows in the current's x value.
        weed.SetRandomCurrentStrength(0.0f);
        // 0.001 s is less than one physics step, yet the current is still set by this call.
        weed.Update(0.001f);
        EXPECT_NEAR(weed.GetCurrent()->m_AX, c.expected, 1e-4f) << c.name;
        EXPECT_EQ(weed.GetCurrent()->m_AY, 0.0f) << c.name;
        delete game;
    }
    // The current is one draw per call, between minus and plus its strength.
    CSeaWeed weed(0.2f, 6, CPoint(300, 580), 10.0f);
    weed.SetTideStrength(0.0f);
    weed.SetRandomCurrentStrength(0.25f);
    // Seeding LocalRand and a separate generator with the same value makes the expected sequence
    // reproducible. Matching it value for value shows there is exactly one Rand(−0.25, 0.25) draw
    // per Update and no other LocalRand draws in between.
    LocalRand.Seed(7);
    CRand expected;
    expected.Seed(7);
    for (int i = 0; i < 20; ++i) {
        weed.Update(0.001f);
        EXPECT_EQ(weed.GetCurrent()->m_AX, expected.Rand(-0.25f, 0.25f)) << i;
    }
    // The physics only steps in whole sixtieths.
    const float before = weed.GetPhysics()->GetParticle(5).m_Position.y;
    // Added to the 0.02 s left over from the twenty short updates, this sixtieth completes a step,
    // so the strand moves.
    weed.Update(1.0f / 60.0f);
    EXPECT_LT(weed.GetPhysics()->GetParticle(5).m_Position.y, before);     // buoyancy lifts it
}

// The frame index is the angle's fraction of the start-to-end range times the frame count, rounded
// down: 4.0 / 2π × 16 ≈ 10.19 gives 10. An angle below the start gives 0. An angle past the end is
// first moved back by the width of the range (2.5 becomes 1.5, giving 8; 2.05 becomes 1.05, giving
// 0). If it is still past the end (3.5 becomes 2.5), the last frame is used.
TEST(SeaWeed, EachSegmentShowsTheFrameOfItsAngle) {
    const float kTurn = CSeaWeed::kFullTurn;
    struct { const char* name; float start, end, angle; uint32_t frames; uint32_t expected; } cases[] = {
        {"angle 4.0 over the full range", 0.0f, kTurn, 4.0f, 16, 10},
        {"straight up over the full range", 0.0f, kTurn, 4.712389f, 16, 12},
        {"below the start", 1.0f, 2.0f, 0.5f, 16, 0},
        {"slightly past the end wraps", 1.0f, 2.0f, 2.05f, 16, 0},
        {"further past the end wraps to the middle", 1.0f, 2.0f, 2.5f, 16, 8},
        {"far past the end clamps to the last", 1.0f, 2.0f, 3.5f, 16, 15},
        {"inside a narrow range", 1.0f, 2.0f, 1.5f, 16, 8},
        {"equal angles show the first frame", 2.0f, 2.0f, 3.0f, 16, 0},
        {"one frame", 0.0f, kTurn, 5.0f, 1, 0},
    };
    for (const auto& c : cases) {
        CSeaWeed weed;
        weed.SetSequenceStartingAngleRadians(c.start);
        weed.SetSequenceEndingAngleRadians(c.end);
        EXPECT_EQ(weed.GetFrameIndexForAngle(c.angle, c.frames), c.expected) << c.name;
    }
}

class SeaWeedDrawing : public SequenceListTest {};

// Six particles give five drawn pieces, one per segment. Each straight segment points up, and
// atan2(−10, 0) + 2π gives 4.712389.
TEST_F(SeaWeedDrawing, PiecesStandAtFixedHeightsAndSwaySideways) {
    const uint32_t index = AddSequence(16, 10.0f);
    const CSequence* sequence = DefaultSequenceList.GetObject(index);
    CSeaWeed weed(0.2f, 6, CPoint(300, 580), 10.0f);
    weed.SetSequenceIndex(index);
    CRecordingSurface straight(sequence);
    weed.Draw(&straight, false);
    ASSERT_EQ(straight.m_Drawn.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(straight.m_Drawn[i].x, 300) << i;
        EXPECT_EQ(straight.m_Drawn[i].y, 580 - 10 * i) << i;
        EXPECT_EQ(straight.m_Drawn[i].frame, int(weed.GetFrameIndexForAngle(4.712389f, 16))) << i;
    }
    EXPECT_TRUE(straight.m_Calls.empty());              // no guide lines outside the editor

    // Bent to the right and sunk: each piece follows its particle's x, rounded
    // half away from zero, at the same fixed height, turned to its segment.
    CAutoMassParticleSystem* physics = weed.GetPhysics();
    physics->GetParticle(1).m_Position.Set(307.5f, 575.0f);   // segment 0 at atan2(-5, 7.5)
    physics->GetParticle(2).m_Position.Set(317.5f, 575.0f);   // segment 1 flat, angle 0
    CRecordingSurface bent(sequence);
    weed.Draw(&bent, false);
    ASSERT_EQ(bent.m_Drawn.size(), 5u);
    EXPECT_EQ(bent.m_Drawn[0].x, 300);
    EXPECT_EQ(bent.m_Drawn[1].x, 308);
    EXPECT_EQ(bent.m_Drawn[2].x, 318);
    EXPECT_EQ(bent.m_Drawn[1].y, 570);
    EXPECT_EQ(bent.m_Drawn[0].frame, int(weed.GetFrameIndexForAngle(atan2f(-5.0f, 7.5f) + 6.2831855f, 16)));
    EXPECT_EQ(bent.m_Drawn[1].frame, 0);
}

// Three pieces give two drawn segments. With the range covering the full turn, the editor draws no
// guide lines.
TEST_F(SeaWeedDrawing, EditorGuidesShowANarrowedAngleRange) {
    const uint32_t index = AddSequence(4, 10.0f);
    CSeaWeed weed(0.2f, 3, CPoint(100, 200), 10.0f);
    weed.SetSequenceIndex(index);
    // The test is against a bound just above the editor's largest angle.
    weed.SetSequenceEndingAngleRadians(6.283186f);
    CRecordingSurface full(DefaultSequenceList.GetObject(index));
    weed.Draw(&full, true);
    EXPECT_TRUE(full.m_Calls.empty());
    EXPECT_EQ(full.m_Drawn.size(), 2u);
    weed.SetSequenceEndingAngleRadians(CSeaWeed::kFullTurn);
    weed.SetSequenceStartingAngleRadians(3.1415927f);
    CRecordingSurface narrowed(DefaultSequenceList.GetObject(index));
    weed.Draw(&narrowed, true);
    // With the range narrowed to start at π, the two guides run 30 px from the anchor (100, 200):
    // the first along the starting angle to x 70, the second along the ending angle to x 130, each
    // in its own colour.
    ASSERT_EQ(narrowed.m_Calls.size(), 2u);
    EXPECT_EQ(narrowed.m_Calls[0], "LineFloat 100,200-70,200 w1 #c8c8ff");
    EXPECT_EQ(narrowed.m_Calls[1], "LineFloat 100,200-130,200 w1 #c8ffc8");
}

// Index 0 and a sequence with no frames both leave the surface without drawn frames.
TEST_F(SeaWeedDrawing, AMissingOrEmptySequenceDrawsNothing) {
    const uint32_t empty = DefaultSequenceList.Add(new CSequence);
    for (uint32_t index : {0u, empty}) {
        CSeaWeed weed(0.2f, 6, CPoint(300, 580), 10.0f);
        weed.SetSequenceIndex(index);
        CSequence none;
        CRecordingSurface surface(&none);
        weed.Draw(&surface, false);
        EXPECT_TRUE(surface.m_Drawn.empty()) << index;
    }
}

TEST(SeaWeed, ReadingAndCloningRebuildFromTheValuesRead) {
    CSeaWeed weed;
    ASSERT_TRUE(ReadAsciiText(&weed, "CSeaWeed\n{\n\tPosition=40,300\n\tNum Pieces=4\n}\n"));
    EXPECT_EQ(weed.GetPhysics()->GetNumParticles(), 4u);
    // Reading the file rebuilds the chain at the anchor that was read, so particle 3 lands at 300
    // − 3 × 10 = 270.
    EXPECT_EQ(weed.GetPhysics()->GetParticle(3).m_Position.y, 270.0f);   // Buoyancy 0.2, Length 10 by default
    // Only the anchor in the file: the chain still moves there.
    CSeaWeed moved(0.2f, 6, CPoint(0, 0), 10.0f);
    ASSERT_TRUE(ReadAsciiText(&moved, "CSeaWeed\n{\n\tPosition=40,300\n}\n"));
    EXPECT_EQ(moved.GetPhysics()->GetParticle(0).m_Position.x, 40.0f);
    // Particle 5 ends up at 300 − 5 × 10 = 250.
    EXPECT_EQ(moved.GetPhysics()->GetParticle(5).m_Position.y, 250.0f);

    // The clone compares equal to the original and has a rebuilt chain of its own. Its physics is
    // a distinct object, not shared with the original.
    CObject* clone = weed.CloneObject(__FILE__, __LINE__);
    ASSERT_NE(clone, nullptr);
    CSeaWeed* copy = static_cast<CSeaWeed*>(clone);
    EXPECT_TRUE(copy->IsSame(&weed));
    ASSERT_EQ(copy->GetPhysics()->GetNumParticles(), 4u);
    EXPECT_EQ(copy->GetPhysics()->GetParticle(3).m_Position.x, 40.0f);
    EXPECT_NE(copy->GetPhysics(), weed.GetPhysics());
    delete clone;
}

// Whether a strand is active is drawn in AttachedMessage, which also sets the sprite's damping to
// 1. A probability of 1 makes all 200 active, and 0 makes none.
TEST(SeaWeedAI, ActivityIsDrawnOnceWhenAttached) {
    struct { float probability; uint32_t expectedActive; } cases[] = {{1.0f, 200}, {0.0f, 0}};
    for (const auto& c : cases) {
        uint32_t active = 0;
        for (int i = 0; i < 200; ++i) {
            CSeaWeedAI ai;
            ai.SetPropertyFromAscii("Is Active Probability", c.probability ? "1" : "0", nullptr);
            CSprite sprite;
            ai.AttachedMessage(&sprite);
            EXPECT_EQ(sprite.m_Damping, 1.0f);
            active += ai.IsActive();
        }
        EXPECT_EQ(active, c.expectedActive);
    }
    // Half of them, give or take.
    LocalRand.Seed(11);
    uint32_t active = 0;
    for (int i = 0; i < 400; ++i) {
        CSeaWeedAI ai;
        ai.SetPropertyFromAscii("Is Active Probability", "0.5", nullptr);
        CSprite sprite;
        ai.AttachedMessage(&sprite);
        active += ai.IsActive();
    }
    EXPECT_GT(active, 160u);
    EXPECT_LT(active, 240u);
}

// After three updates, only the active strand's end particle has risen; the inactive one stays
// put.
TEST(SeaWeedAI, OnlyAnActiveStrandMovesAndDrawsTheEditorAlwaysDoes) {
    for (const char* probability : {"0", "1"}) {
        CSeaWeedAI ai;
        ai.SetPropertyFromAscii("Is Active Probability", probability, nullptr);
        CSeaWeed& weed = ai.GetSeaWeed();
        weed.Initialize(0.2f, 4, CPoint(50, 100), 10.0f);
        CSprite sprite;
        ai.AttachedMessage(&sprite);
        const float before = weed.GetPhysics()->GetParticle(3).m_Position.y;
        for (int i = 0; i < 3; ++i)
            ai.Update(&sprite, 0);
        const float after = weed.GetPhysics()->GetParticle(3).m_Position.y;
        if (ai.IsActive()) {
            EXPECT_LT(after, before) << probability;
        } else {
            EXPECT_EQ(after, before) << probability;
        }
        const float carried = weed.GetPhysics()->GetAccumulator();
        CSequence none;
        CRecordingSurface surface(&none);
        ai.EditorDraw(nullptr, &surface);               // steps by 1/90 even when inactive
        const float stepped = weed.GetPhysics()->GetAccumulator() - carried;
        // If adding 1/90 s carries the accumulator past a whole sixtieth, one step is taken and
        // 1/60 is subtracted. That makes the difference negative, so 1/60 is added back. For
        // example, 0.01 + 1/90 ≈ 0.0211 leaves about 0.0044.
        EXPECT_NEAR(stepped < 0.0f ? stepped + 1.0f / 60.0f : stepped, 1.0f / 90.0f, 1e-6f) << probability;
    }
}

}  // namespace
