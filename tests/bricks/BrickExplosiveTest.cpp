// The explosive bricks in a headless playfield over the shipped styles, set
// off by real balls: a chain of exploders one fuse a step, the blast's
// ellipse, the concussion wave's pushes, the detonator group switched by hits
// and set off together, and the legacy definitions they take.

#include <gtest/gtest.h>

#include "bricks/BrickCoin.h"
#include "bricks/BrickExplosive.h"
#include "bricks/BrickInfo.h"
#include "tests/common/BrickKindFixtures.h"
#include "tests/common/FakeSurface.h"
#include "tests/common/ObjectText.h"

#include <string>
#include <vector>

using namespace BrickKindFixtures;

namespace {

// An empty fixture: the tests call its base's helpers (At, Ball, Run, FramesGone,
// KeepTheRoundGoing and the rest) unqualified, and gtest builds a new instance for each test.
class BrickExplosive : public BrickKindWorld {};

// ---------------------------------------------------------------------------
// Exploders

TEST_F(BrickExplosive, ARowOfExplodersGoesOffOneFuseApart) {
    // A fuse lit during the list's pass burns its first step in the same pass
    // when its brick comes later in the list: the row is listed from its far
    // end, so each exploder lights one listed before it, which burns its whole fuse.
    KeepTheRoundGoing();
    // row[i] sits at x = 100 + 50i, so the five span 100 to 300; row[0], at x = 100, is placed
    // last.
    std::vector<CBrickBase*> row(5);
    for (int i = 4; i >= 0; --i)
        row[i] = At<CBrickExploder>("Common/Exploder", 100.0f + 50.0f * float(i), 200);
    // Straight up at x = 100, so the ball meets row[0] first and the chain runs rightward from it.
    Ball(100, 300, 0, -6);
    // The test reads each positive entry as the frame its brick went, so the gaps between entries
    // are fuse lengths.
    const std::vector<int> gone = FramesGone(row, 120);
    ASSERT_GT(gone[0], 0);
    // Neighbours 50 apart lie inside the blast's 60-pixel reach across, while the one after, 100
    // away, does not, so the chain steps one fuse at a time.
    for (size_t i = 1; i < row.size(); ++i)
        EXPECT_EQ(gone[i] - gone[i - 1], 6) << "exploder " << i;   // 0.1 s is 6 frames
    // Five and no more: interior exploders lie in the blast of two neighbours, yet none is counted
    // twice.
    EXPECT_EQ(m_Bricks.m_BricksDestroyed, 5);
}

TEST_F(BrickExplosive, AFuseLitLaterInThePassBurnsItsFirstStepAtOnce) {
    KeepTheRoundGoing();
    std::vector<CBrickBase*> row;
    // Placed from the near end, the reverse of the previous test, which changes where each lit
    // fuse falls relative to the list's pass.
    for (int i = 0; i < 3; ++i)
        row.push_back(At<CBrickExploder>("Common/Exploder", 100.0f + 50.0f * float(i), 200));
    Ball(100, 300, 0, -6);
    const std::vector<int> gone = FramesGone(row, 120);
    EXPECT_EQ(gone[1] - gone[0], 6);                        // lit by the ball, after the pass
    EXPECT_EQ(gone[2] - gone[1], 5);                        // lit by its neighbour, before its own update
}

TEST_F(BrickExplosive, TheBlastReachesAnEllipseAroundTheExploder) {
    // The reach is 60 across and 36 down: a vertical offset is scaled by 60/36 before the
    // comparison with 60, so 40 below counts as 66.7 and falls outside, while 60 across lies
    // exactly on the edge and counts.
    const struct { const char* name; float dx, dy; bool inside; } cases[] = {
        {"30 below: 30 x 60/36 = 50 <= 60", 0, 30, true},
        {"40 below: 66.7 > 60", 0, 40, false},
        {"60 right, on the edge", 60, 0, true},
        {"61 right", 61, 0, false},
    };
    for (const auto& c : cases) {
        // Each case clears the field so the previous case's bricks take no part.
        m_Playfield.DestryAllSprites();
        KeepTheRoundGoing();
        CBrickBase* exploder = At<CBrickExploder>("Common/Exploder", 300, 200);
        CBrickBase* neighbour = At<CBrickNormal>("Common/Normal", 300 + c.dx, 200 + c.dy);
        // Coming down from y = 120 the ball meets the exploder on the side away from the
        // neighbour, so only the blast can reach the neighbour.
        Ball(300, 120, 0, 6);                               // from above, away from the neighbour
        const std::vector<int> gone = FramesGone({exploder, neighbour}, 60);
        EXPECT_GT(gone[0], 0) << c.name;
        EXPECT_EQ(gone[1] > 0, c.inside) << c.name;
        if (c.inside) {
            // A neighbour in reach goes one fuse, 6 frames, after the exploder.
            EXPECT_EQ(gone[1] - gone[0], 6) << c.name;
        }
    }
}

TEST_F(BrickExplosive, TheExplodersDelayIsHeldBetweenOneAnd99Frames) {
    CBrickStyleSheetExploder* style =
        TemplateSafeCast<CBrickStyleSheetExploder>(CBrickStyleSheetArray::Instance().GetObject(m_Data.Style("Common/Exploder")));
    ASSERT_NE(style, nullptr);
    // The delay is in seconds, turned into frames at 60 a second and held to 1..99: 0 gives 1,
    // 0.05 gives 3, and 10 would give 600 but is held at 99.
    const struct { const char* delay; uint32_t frames; } cases[] = {{"0", 1}, {"0.05", 3}, {"10", 99}};
    for (const auto& c : cases) {
        m_Playfield.DestryAllSprites();
        // The style sheet is shared through the style array, so each exploder placed after this
        // edit takes the new delay; hence the unload at the end.
        SetPropertyText(style, "Explosion Delay", c.delay);
        CBrickExploder* exploder = At<CBrickExploder>("Common/Exploder", 300, 200);
        CBrickNormal* neighbour = At<CBrickNormal>("Common/Normal", 340, 200);
        // Destroying directly, with no hitter, sets off the blast at once; the neighbour 40 to the
        // right is in reach, and its fuse is the delay in frames.
        CBrickBase::CDestroyParams params = {nullptr, 0};
        EXPECT_TRUE(exploder->Destroy(&params));
        EXPECT_EQ(neighbour->GetFuse(), c.frames) << c.delay;
    }
    CBrickStyleSheetArray::Instance().UnloadAllItems();     // the file's own delay again
}

TEST_F(BrickExplosive, AnExploderShovedIntoBlowsUpAndRingsSurviveTheBlast) {
    CBrickExploder* exploder = At<CBrickExploder>("Common/Exploder", 300, 200);
    // A coin 40 to the right, well inside the blast.
    CBrickBase* ring = At<CBrickCoin>("Coin", 340, 200);
    exploder->WasHitByBrick(nullptr, CFPoint(1, 0), false);    // a drifting brick only bumps
    EXPECT_FALSE(exploder->IsDestroyed());
    exploder->WasHitByBrick(nullptr, CFPoint(1, 0), true);
    EXPECT_TRUE(exploder->IsDestroyed());
    // The ring is lit like any neighbour, with the default 6-frame fuse.
    EXPECT_EQ(ring->GetFuse(), 6u);
    // Eight frames outlast the 6-frame fuse.
    Run(8);
    EXPECT_FALSE(Gone(ring));                               // its fuse ran out, and it refused
}

// ---------------------------------------------------------------------------
// The concussion wave

TEST_F(BrickExplosive, TheConcussionWavePushesHarderNearTheCentre) {
    KeepTheRoundGoing();
    CBrickConcussion* concussion = At<CBrickConcussion>("Common/Concussion", 300, 200);
    // Bricks at 50 right, 100 left, 120 above and 50 above the concussion at (300, 200), sampling
    // its push against distance.
    CBrickBase* near = At<CBrickNormal>("Common/Normal", 350, 200);
    CBrickBase* edge = At<CBrickNormal>("Common/Normal", 200, 200);
    CBrickBase* beyond = At<CBrickNormal>("Common/Normal", 300, 80);
    CBrickBase* above = At<CBrickNormal>("Common/Normal", 300, 150);
    Ball(300, 300, 0, -6);
    // Only the concussion is tracked; the normal bricks are read afterwards for the velocity the
    // wave gave them.
    const std::vector<int> gone = FramesGone({concussion}, 60);
    ASSERT_GT(gone[0], 0);
    // Each push points away from the centre, so bricks beside it move in x and the one above in
    // negative y; 50 out of 100 gives half of 33.3, that is 16.65.
    EXPECT_FLOAT_EQ(near->GetVelocity().x, 0.5f * 33.3f);   // halfway out: half the centre's force
    EXPECT_EQ(near->GetVelocity().y, 0.0f);
    EXPECT_EQ(edge->GetVelocity().x, 0.0f);                 // 100 left, on the edge: the edge's force, 0
    EXPECT_EQ(beyond->GetVelocity().y, 0.0f);               // 120 above
    EXPECT_FLOAT_EQ(above->GetVelocity().y, -0.5f * 33.3f);
    const float before = near->GetOwnerSprite()->m_Position.x;
    Run(1);
    // One update moves the brick by 0.7 of its velocity: 16.65 × 0.7 ≈ 11.66 pixels.
    EXPECT_NEAR(near->GetOwnerSprite()->m_Position.x - before, 16.65f * 0.7f, 0.01f);
}

TEST_F(BrickExplosive, AForceMultiplierOfZeroKeepsTheWaveStill) {
    CBrickConcussion* concussion = At<CBrickConcussion>("Common/Concussion", 300, 200);
    // With the multiplier at 0 the push is scaled to nothing, even for a brick 50 out that the
    // full wave sends off at 16.65.
    concussion->SetForceMultiplier(0.0f);
    CBrickBase* near = At<CBrickNormal>("Common/Normal", 350, 200);
    CBrickBase::CDestroyParams params = {nullptr, 0};
    EXPECT_TRUE(concussion->Destroy(&params));
    EXPECT_EQ(near->GetVelocity().x, 0.0f);
}

// ---------------------------------------------------------------------------
// On/off detonators

TEST_F(BrickExplosive, HittingTheLastDetonatorOffSetsOffTheGroupEachScoredOnce) {
    KeepTheRoundGoing();
    // One detonator starts on and one off; the ball hits the off one at x = 400, switching it on,
    // and with none left off the whole group goes off.
    CBrickOnOff* on = At<CBrickOnOff>("Common/Detonator", 150, 200);
    on->SetActivated(true);
    CBrickOnOff* off = At<CBrickOnOff>("Common/Detonator", 400, 200);
    Ball(400, 300, 0, -6);
    const std::vector<int> gone = FramesGone({on, off}, 60);
    EXPECT_GT(gone[0], 0);
    EXPECT_EQ(gone[0], gone[1]);                            // together
    EXPECT_EQ(m_Bricks.m_BricksDestroyed, 2);
    // Two detonators at 30 points each, so neither was scored twice.
    EXPECT_EQ(m_Playfield.GetScore(), 60);
}

TEST_F(BrickExplosive, HittingADetonatorThatIsOnSwitchesItOff) {
    KeepTheRoundGoing();
    CBrickOnOff* on = At<CBrickOnOff>("Common/Detonator", 150, 200);
    on->SetActivated(true);
    CBrickOnOff* off = At<CBrickOnOff>("Common/Detonator", 400, 200);
    // This time the ball hits the one that is on, at x = 150.
    Ball(150, 300, 0, -6);
    Run(30);
    EXPECT_FALSE(on->IsActivated());
    EXPECT_FALSE(Gone(on));
    EXPECT_FALSE(Gone(off));
    EXPECT_EQ(m_Data.Starts("Brick Turned Off.wav"), 1);
    // Both are now off, so the count of inactive detonators reads 2 and neither goes off.
    EXPECT_EQ(CBrickOnOff::GetNumberOfInactiveDetonators(), 2u);
}

TEST_F(BrickExplosive, ADetonatorDestroyedByAFuseWhileTheLastOffGoesOffOnce) {
    KeepTheRoundGoing();
    CBrickOnOff* on = At<CBrickOnOff>("Common/Detonator", 150, 300);
    on->SetActivated(true);
    // The off detonator is 60 left of the exploder, on the blast's edge; the one that is on, at
    // (150, 300), is far out of reach.
    CBrickOnOff* off = At<CBrickOnOff>("Common/Detonator", 400, 200);
    CBrickExploder* exploder = At<CBrickExploder>("Common/Exploder", 460, 200);
    Ball(460, 300, 0, -6);
    const std::vector<int> gone = FramesGone({exploder}, 60);
    ASSERT_GT(gone[0], 0);
    // The blast lights the off detonator with the 6-frame fuse rather than switching it on.
    EXPECT_EQ(off->GetFuse(), 6u);
    Run(6);
    EXPECT_TRUE(Gone(off));
    EXPECT_TRUE(Gone(on));
    EXPECT_EQ(m_Bricks.m_BricksDestroyed, 3);               // each once
    // 20 for the exploder and 30 for each detonator: the one at (150, 300) goes with its group
    // when the fuse destroys the last one that was off.
    EXPECT_EQ(m_Playfield.GetScore(), 20 + 30 + 30);
}

TEST_F(BrickExplosive, ARoundWhoseDetonatorsAllStartOnLosesThem) {
    CBrickOnOff* a = At<CBrickOnOff>("Common/Detonator", 150, 200);
    CBrickOnOff* b = At<CBrickOnOff>("Common/Detonator", 400, 200);
    a->SetActivated(true);
    b->SetActivated(true);
    // Called on one detonator, the check covers the group: with every detonator on, both are
    // destroyed.
    a->AboutToStartRound();
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_TRUE(b->IsDestroyed());
    CBrickOnOff* c = At<CBrickOnOff>("Common/Detonator", 150, 300);
    At<CBrickOnOff>("Common/Detonator", 400, 300);
    c->SetActivated(true);
    c->AboutToStartRound();                                 // one still off
    EXPECT_FALSE(c->IsDestroyed());
}

TEST_F(BrickExplosive, ADetonatorBlastsOnlyWithBothRadii) {
    CBrickStyleSheetOnOff* style =
        TemplateSafeCast<CBrickStyleSheetOnOff>(CBrickStyleSheetArray::Instance().GetObject(m_Data.Style("Common/Detonator")));
    ASSERT_NE(style, nullptr);
    // The neighbour 40 right lies within a 45-wide reach; a zero on either axis gives no blast, so
    // the neighbour's fuse stays 0.
    const struct { const char* x; const char* y; uint32_t fuse; } cases[] = {
        {"45", "30", 6}, {"0", "30", 0}, {"45", "0", 0},
    };
    for (const auto& c : cases) {
        m_Playfield.DestryAllSprites();
        SetPropertyText(style, "X Radius", c.x);
        SetPropertyText(style, "Y Radius", c.y);
        CBrickOnOff* detonator = At<CBrickOnOff>("Common/Detonator", 300, 200);
        CBrickBase* neighbour = At<CBrickNormal>("Common/Normal", 340, 200);
        CBrickBase::CDestroyParams params = {nullptr, 0};
        detonator->Destroy(&params);
        EXPECT_EQ(neighbour->GetFuse(), c.fuse) << c.x << " x " << c.y;
    }
    CBrickStyleSheetArray::Instance().UnloadAllItems();
}

// ---------------------------------------------------------------------------
// Legacy definitions and the editor

TEST_F(BrickExplosive, LegacyDefinitionsOfTheirTypesBecomeTheirStyles) {
    // Each legacy Brick Type converts into at most one of the three styles and Normal into none;
    // both spellings of the on/off type make a detonator.
    const struct { const char* type; bool exploder, concussion, detonator; } cases[] = {
        {"Exploding", true, false, false}, {"Push Away", false, true, false},
        {"Off/On", false, false, true},    {"On/Off", false, false, true},
        {"Normal", false, false, false},
    };
    for (const auto& c : cases) {
        CBrickInfo info;
        // A minimal CBrickInfo text: the type and a second sequence, which a detonator takes as
        // its activated sequence.
        ReadAsciiText(&info, (std::string("CBrickInfo\n{\n\tBrick Type=") + c.type +
                              "\n\tSequence 2=Sequences/Detonator On\n}\n").c_str());
        CBrickStyleSheetExploder exploder;
        CBrickStyleSheetConcussion concussion;
        CBrickStyleSheetOnOff detonator;
        EXPECT_EQ(exploder.ConvertFromBrickInfo(&info), c.exploder) << c.type;
        EXPECT_EQ(concussion.ConvertFromBrickInfo(&info), c.concussion) << c.type;
        EXPECT_EQ(detonator.ConvertFromBrickInfo(&info), c.detonator) << c.type;
        if (c.detonator) {
            EXPECT_EQ(detonator.GetActivatedSequence(), uint32_t(DefaultSequenceList.Find("Sequences/Detonator On")));
            // The sounds are not in the text, so the detonator takes these fixed sound names.
            EXPECT_EQ(detonator.GetActivatedSound(), uint32_t(SoundList.Find("Brick Turned On.wav")));
            EXPECT_EQ(detonator.GetDeactivatedSound(), uint32_t(SoundList.Find("Brick Turned Off.wav")));
        }
    }
}

TEST_F(BrickExplosive, TheEditorDrawsTheBlastGrowingForItsDelayThenHeld) {
    CBrickExploder* exploder = At<CBrickExploder>("Common/Exploder", 300, 200);
    CLayeredSprite* sprite = static_cast<CLayeredSprite*>(exploder->GetOwnerSprite());
    // Frames 0 to 6 grow the octagon (0.1 s), 60 more hold it, then it starts again.
    const struct { uint32_t tick, selected, alpha; const char* firstLine; } cases[] = {
        {3, 1, 255, "Line 330,200-321,212 #ff0000"},
        {6, 1, 255, "Line 360,200-342,225 #ff0000"},
        {40, 1, 255, "Line 360,200-342,225 #ff0000"},
        {66, 1, 255, "Line 300,200-300,200 #ff0000"},
        {6, 0, 255, nullptr},                               // not selected
        {6, 1, 0, nullptr},                                 // no overlay
    };
    // The first red line runs from the centre's right-hand point to the vertex 45° round, on an
    // ellipse 60 across and 36 down: fully grown, 60·cos45 ≈ 42 and 36·sin45 ≈ 25 give (342, 225);
    // at tick 3, half grown, 30 and 18 give (330, 200) to (321, 212); at tick 66 the cycle
    // restarts at radius 0.
    for (const auto& c : cases) {
        // A fresh surface for each case, so m_Calls holds only this draw's calls.
        CFakeSurface surface(0x40, 32, 640, 480);
        CBrickBaseEditorDrawParams params = {&surface, sprite, c.tick, c.selected, 1, c.alpha};
        exploder->EditorDraw(&params);
        // Only the calls drawn in red are counted as the blast overlay; all other calls are
        // ignored.
        std::vector<std::string> red;
        for (const std::string& call : surface.m_Calls)
            if (call.find("#ff0000") != std::string::npos)
                red.push_back(call);
        // Unselected, or with the overlay's alpha at 0, no red is drawn.
        if (!c.firstLine) {
            EXPECT_TRUE(red.empty()) << c.tick;
            continue;
        }
        // Eight red lines, one for each side of the octagon.
        ASSERT_EQ(red.size(), 8u) << c.tick;
        EXPECT_EQ(red[0], c.firstLine) << c.tick;
    }
}

}  // namespace
