// The mechanism bricks played in a headless playfield over the shipped styles:
// ball factories, floating and trapped balls, deflectors, speed changers and
// teleporters with real balls and shots; nudges, rails and magnets moving
// through the brick base; armoured multi-hit bricks; switches and power-up
// bricks; their marks in the level editor, their legacy definitions and the
// shipped Playground round. States are checked frame by frame as the
// playfield steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bricks/BrickBallMakers.h"
#include "bricks/BrickBallSteering.h"
#include "bricks/BrickInfo.h"
#include "bricks/BrickMoving.h"
#include "bricks/BrickNHitSide.h"
#include "bricks/BrickPlayfieldServices.h"
#include "bricks/BrickSwitchPowerup.h"
#include "bricks/RoundList.h"
#include "foundation/Rand.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "objects/Message.h"
#include "playfield/BallAI.h"
#include "playfield/BallPlugInKinds.h"
#include "playfield/PowerUpBase.h"
#include "playfield/PowerUpTypeArray.h"
#include "playfield/Playfield.h"
#include "sound/SoundList.h"
#include "tests/common/BallFixtures.h"
#include "tests/common/BrickFixtures.h"
#include "tests/common/FakeSurface.h"
#include "tests/common/ObjectText.h"
#include "tests/common/TestGame.h"

using namespace BallFixtures;

namespace {


// Each test starts from the brick world with the playfield services installed and one normal brick
// laid far out of the way. The Playground round is set as the menu round. The helpers add balls,
// list the balls in play, count sound starts and fetch the shared style sheets that the tests edit
// in place.
class MechanismBricks : public BrickFixtures::BrickWorld {
protected:
    void SetUp() override {
        // The base world comes first, so the playfield exists before the services, the seeding and
        // the first brick touch it.
        BrickWorld::SetUp();
        InstallBrickPlayfieldServices();
        SeedWithoutRandomTurns(8);
        // A brick out of everyone's way keeps the round going: a complete round brakes the balls.
        At<CBrickNormal>("Common/Normal", 580, 30);
        // Played as the round behind the menu: a game with no ball in play would end at the first step.
        m_Playfield.SetMenuRoundIndex(uint32_t(CRoundList::Instance().Find("Rounds/Playground")));
    }
    // Adds a ball to the playfield's own ball list at (x, y), moving by (vx, vy) each step. When
    // small is set, the small ball is made.
    CLayeredSprite* Ball(float x, float y, float vx, float vy, bool small = false) {
        return NewBall(m_Playfield.GetBallList(), x, y, vx, vy, small);
    }
    // Returns the sprite that carries the brick. The tests read its position, its layers and its
    // death from it.
    static CLayeredSprite* SpriteOf(const CBrickBase* brick) { return static_cast<CLayeredSprite*>(brick->GetOwnerSprite()); }
    uint32_t Balls() const { return m_Playfield.GetBallList()->GetNum(); }
    // Walks the ball list from head to tail. The tests take back() as the newest ball made, and
    // front() only when a single ball is in play.
    std::vector<CSprite*> BallSprites() const {
        std::vector<CSprite*> balls;
        for (CSprite* s = m_Playfield.GetBallList()->GetFirst(); s; s = s->m_pNext)
            balls.push_back(s);
        return balls;
    }
    // How often the sound has started so far; it is then told it played out, so the next play counts.
    int Heard(const char* name) {
        // The count is read before the sound is finished, so it is the running total of starts up
        // to this call.
        const int starts = m_Data.Starts(name);
        m_Data.Finish(name);
        return starts;
    }
    template <class T>
    T* StyleOf(const char* name) {
        return TemplateSafeCast<T>(CBrickStyleSheetArray::Instance().GetObject(m_Data.Style(name)));
    }

    CFakeTick m_Tick;
};

// ---------------------------------------------------------------------------
// Ball-making bricks

TEST_F(MechanismBricks, AFactoryOfFiveMakesFiveBallsInFiveHitsAndGoesWithTheLast) {
    // The factory's style gives it five balls. Each hit that makes a ball uses one of them, and
    // the brick then generates for a span of frames before it can make another.
    CBrickBallFactory* factory = At<CBrickBallFactory>("Common/Ball Factory", 300, 200);
    CLayeredSprite* ball = Ball(300, 400, 0, -4);
    // This is the normal the ball meets when it strikes the factory's underside.
    const CFPoint below(0.0f, 1.0f);
    ASSERT_EQ(factory->GetRemaining(), 5u);
    for (uint32_t hit = 1; hit <= 5; ++hit) {
        SCOPED_TRACE(hit);
        // WasHit answers true only for the hits that make a ball. The absorbed hit further down
        // answers false.
        EXPECT_EQ(factory->WasHit(BallOf(ball), below), true);
        EXPECT_EQ(Balls(), 1u + hit);
        EXPECT_EQ(factory->GetRemaining(), 5u - hit);
        // The newest ball leaves through the top, at the hitting ball's speed.
        CSprite* made = BallSprites().back();
        EXPECT_EQ(made->m_Position, SpriteOf(factory)->m_Position);
        EXPECT_FLOAT_EQ(made->m_Velocity.y, -BallOf(ball)->GetSpeed());
        // After the fifth ball nothing is left, and the brick is checked as gone once the loop
        // ends.
        if (hit == 5)
            break;
        EXPECT_TRUE(factory->IsGenerating());
        // A hit while it generates is absorbed and makes nothing.
        EXPECT_EQ(factory->WasHit(BallOf(ball), below), false);
        EXPECT_EQ(Balls(), 1u + hit);
        int frames = 0;
        // Only the brick is stepped here. The cap of 200 frames makes a factory that never stops
        // fail the test instead of hanging it.
        while (factory->IsGenerating() && frames < 200) {
            factory->UpdateBrick();
            ++frames;
        }
        EXPECT_FALSE(factory->IsGenerating());
        // Generating lasts longer than a single update.
        EXPECT_GT(frames, 1);
        // Between balls the factory is still in place. It goes only with its last ball.
        EXPECT_FALSE(Gone(factory));
    }
    EXPECT_TRUE(Gone(factory));
}

TEST_F(MechanismBricks, AShotWithNoBallInPlayMakesOneStraightUpAtItsOwnSpeed) {
    CBrickBallFactory* factory = At<CBrickBallFactory>("Common/Ball Factory", 300, 200);
    // A plain sprite with a test hitter stands for a shot. No ball is in play, so the factory has
    // no ball speed to copy.
    CLayeredSprite shot;
    shot.SetPosition(300, 230);
    shot.AttachAI(new BrickFixtures::CTestHitter);
    factory->WasHit(static_cast<CHitterOfBricks*>(shot.GetFirstAI()), CFPoint(0.0f, 1.0f));
    ASSERT_EQ(Balls(), 1u);
    const CSprite* made = BallSprites().front();
    // The ball goes straight up. Its x speed is zero and its y speed is minus its own speed, which
    // must be above zero.
    EXPECT_EQ(made->m_Velocity, CFPoint(0.0f, -BallOf(const_cast<CSprite*>(made))->GetSpeed()));
    EXPECT_GT(BallOf(const_cast<CSprite*>(made))->GetSpeed(), 0.0f);
}

TEST_F(MechanismBricks, AFloatingBallHitFromBelowAt5Point4ReleasesABallOnwardAt5Point4) {
    CBrickFloatingBall* bubble = At<CBrickFloatingBall>("Common/Floating Ball", 300, 200);
    // The ball starts 60 pixels below the bubble and rises 5.4 pixels a step. It reaches the
    // bubble in about eleven steps, so twenty is a loose bound.
    CLayeredSprite* ball = Ball(300, 260, 0, -5.4f);
    int frames = 0;
    while (!Gone(bubble) && frames < 60) {
        Run(1);
        ++frames;
    }
    ASSERT_TRUE(Gone(bubble));
    EXPECT_LT(frames, 20);
    ASSERT_EQ(Balls(), 2u);
    const CSprite* released = BallSprites().back();
    // The released ball is a new sprite, not the ball that broke the bubble.
    EXPECT_NE(released, ball);
    // The release velocity carries on the hitting ball's motion, (0, -5.4), so the new ball also
    // moves at 5.4.
    EXPECT_NEAR(bubble->GetReleaseVelocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(bubble->GetReleaseVelocity().y, -5.4f, 1e-4f);
    EXPECT_NEAR(BallOf(const_cast<CSprite*>(released))->GetSpeed(), 5.4f, 1e-4f);
}

TEST_F(MechanismBricks, AFloatingBallDestroyedByARailLetsItsBallGoStraightUp) {
    CBrickFloatingBall* bubble = At<CBrickFloatingBall>("Common/Floating Ball", 200, 200);
    CBrickRail* rail = At<CBrickRail>("Common/Rail", 260, 200);
    // The rail starts 60 pixels to the right of the bubble and is launched towards it.
    rail->LaunchRail(CFPoint(1.0f, 0.0f));              // side hit from the right: it runs left
    int frames = 0;
    while (!Gone(bubble) && frames < 60) {
        Run(1);
        ++frames;
    }
    ASSERT_TRUE(Gone(bubble));
    // No ball was in play, so the one ball now listed is the released ball. With no hitting ball
    // to copy, it goes straight up.
    ASSERT_EQ(Balls(), 1u);
    const CSprite* released = BallSprites().front();
    EXPECT_EQ(released->m_Velocity.x, 0.0f);
    EXPECT_LT(released->m_Velocity.y, 0.0f);
}

TEST_F(MechanismBricks, AnAcidBallDoesNotInfectAFloatingBallButBreaksIt) {
    CBrickFloatingBall* bubble = At<CBrickFloatingBall>("Common/Floating Ball", 300, 200);
    CLayeredSprite* ball = Ball(300, 230, 0, -4);
    // The infect parameters name the acid ball; m_Refuse starts at 0.
    CBrickBase::CInfectParams infect = {BallOf(ball), 0};
    bubble->AboutToInfect(&infect);
    // The bubble sets m_Refuse to 1, so the infection is turned down and the bubble stays a bubble
    // until it is broken.
    EXPECT_EQ(infect.m_Refuse, 1u);
}

TEST_F(MechanismBricks, BehindTheMainMenuAFloatingBallInTheCornerIsLetOutInside) {
    // In menu mode a bubble at (699, 511) is let out 10 pixels up and to the left. Outside menu
    // mode it is let out where it lies, and a bubble at x 700 is let out in place even in menu
    // mode.
    const struct { bool menu; CFPoint at, released; } cases[] = {
        {true, {699, 511}, {689, 501}},
        {false, {699, 511}, {699, 511}},
        {true, {700, 511}, {700, 511}},
    };
    // Laid before the game object exists: making one takes over the working folder.
    std::vector<CBrickFloatingBall*> bubbles;
    for (const auto& c : cases)
        bubbles.push_back(At<CBrickFloatingBall>("Common/Floating Ball", c.at.x, c.at.y));
    // This game's only change is the menu answer. Setting m_Menu before each Destroy picks the
    // case that the bubble sees.
    class CMenuGame : public CTestGame {
    public:
        bool IsInMainMenuMode() const override { return m_Menu; }
        bool m_Menu = false;
    } game;
    for (size_t i = 0; i < bubbles.size(); ++i) {
        const auto& c = cases[i];
        game.m_Menu = c.menu;
        // Destroy is called with no destroying hitter, so the bubble itself makes the ball.
        CBrickBase::CDestroyParams params = {nullptr, 0};
        bubbles[i]->Destroy(&params);
        const CLayeredSprite* made = static_cast<CLayeredSprite*>(BallSprites().back());
        EXPECT_EQ(made->m_Position, c.released) << c.menu << " " << c.at.x;
        // The integer position and the last position must agree with the float position, so the
        // ball starts at rest at the point where it was let out.
        EXPECT_EQ(made->m_IntPosition, CPoint(int32_t(c.released.x), int32_t(c.released.y)));
        EXPECT_EQ(made->GetLastPosition(), c.released);
    }
}

TEST_F(MechanismBricks, ATrappedBallAtZeroDegreesAnd120MovesTwoPixelsAStepUntilTheShipFreesIt) {
    CBrickTrappedBall* marker = At<CBrickTrappedBall>("Common/Trapped Ball", 200, 300);
    // The start is set to angle 0 and 120, as in the test's name.
    marker->SetStart(0.0f, 120);
    m_Playfield.DoneSpawningBricks();                   // every brick hears the round start
    // At the round start the marker's sprite dies, and a small trapped ball takes its place in the
    // trapped-ball list.
    EXPECT_TRUE(SpriteOf(marker)->IsDead());
    ASSERT_EQ(m_Playfield.GetTrappedBallList()->GetNum(), 1u);
    CLayeredSprite* trapped = static_cast<CLayeredSprite*>(m_Playfield.GetTrappedBallList()->GetFirst());
    EXPECT_TRUE(BallOf(trapped)->IsTrapped());
    EXPECT_TRUE(BallOf(trapped)->IsSmall());
    for (int step = 1; step <= 5; ++step) {
        Run(1);
        // At angle 0 the ball moves 2 pixels to the right each step: 202, 204 and so on up to 210
        // after five steps. The y position stays at 300.
        EXPECT_NEAR(trapped->m_Position.x, 200.0f + 2.0f * float(step), 1e-3f) << step;
        EXPECT_NEAR(trapped->m_Position.y, 300.0f, 1e-3f);
    }
    const uint32_t before = Balls();
    // The ship is a hull layer, a shield layer and a still AI. It is added to the ship list at the
    // trapped ball's position.
    CLayeredSprite* ship = new CLayeredSprite;
    ship->SetPosition(trapped->m_Position.x, trapped->m_Position.y);
    ship->AddLayer(DefaultSequenceList.GetObject("Ships/Standard"));
    ship->AddLayer(DefaultSequenceList.GetObject("KZ Normal Shield"));
    ship->AttachAI(new CStillShipAI);
    m_Playfield.GetShipList()->Add(ship);
    // The ship's touch frees the ball. The trapped sprite dies, and one free ball joins the ball
    // list.
    BallOf(trapped)->HitPaddle(trapped, ship);
    EXPECT_TRUE(trapped->IsDead());
    EXPECT_EQ(Balls(), before + 1);
    EXPECT_FALSE(BallOf(BallSprites().back())->IsTrapped());
}

// ---------------------------------------------------------------------------
// Ball-steering bricks

TEST_F(MechanismBricks, ABoostLastsWholeSecondsTimesSixtyFramesBetweenOneAnd3600) {
    const struct { float seconds; uint32_t frames; } cases[] = {
        {0.5f, 1}, {2.9f, 120}, {100.0f, 3600}, {-1.0f, 1}, {-1000.0f, 1}, {60.0f, 3600}, {1.0f, 60},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpeedBoostFrames(c.seconds), c.frames) << c.seconds;
}

TEST_F(MechanismBricks, TwoBallsTenFramesApartThroughASpeedChangerOnlyTheFirstIsBoosted) {
    CBrickSpeedChange* changer = At<CBrickSpeedChange>("Common/Speed Changer", 300, 200);
    changer->SetSpeedBoostTime(2.0f);
    // Both balls rise 4 pixels a step and are 40 pixels apart. The second reaches the changer ten
    // frames after the first, while the changer is still cooling down from the first.
    CLayeredSprite* first = Ball(300, 260, 0, -4);
    CLayeredSprite* second = Ball(300, 300, 0, -4);
    int boosted = 0;
    for (int frame = 0; frame < 40; ++frame) {
        Run(1);
        // This counts every frame in which the second ball holds any boost. The count must stay at
        // zero through all 40 frames.
        boosted += BallOf(second)->GetBoostFramesLeft() > 0;
    }
    EXPECT_GT(BallOf(first)->GetBoostFramesLeft(), 0);
    // The first ball's multiplier is 1.6, and the hold sound starts once for the one boost.
    EXPECT_FLOAT_EQ(BallOf(first)->GetBoostMultiplier(), 1.6f);
    EXPECT_EQ(boosted, 0);
    EXPECT_EQ(Heard("Electric/Hold.wav"), 1);
}

TEST_F(MechanismBricks, AShotPassingASpeedChangerStartsNoCoolDown) {
    CBrickSpeedChange* changer = At<CBrickSpeedChange>("Common/Speed Changer", 300, 200);
    BrickFixtures::CTestHitter shot;
    // A shot is absorbed. Leaving the cool-down at zero keeps the changer ready for the next ball.
    EXPECT_EQ(changer->WasHitByHitter(&shot, CFPoint(0, 1)), CBrickBase::kHitAbsorbed);
    EXPECT_EQ(changer->GetCoolDown(), 0u);
}

TEST_F(MechanismBricks, ATeleportKeepsTheOffsetAndTheVelocityAndAnimatesTheExit) {
    CBrickTeleporter* entrance = At<CBrickTeleporter>("Common/Teleporter Blue Entrance", 100, 300);
    CBrickTeleporter* exit = At<CBrickTeleporter>("Common/Teleporter Blue Exit", 500, 100);
    // This exit belongs to another group, and it lies closer than the blue exit. It must still be
    // skipped.
    At<CBrickTeleporter>("Common/Teleporter Green Exit", 400, 100);     // another group's exit is never chosen
    // The ball is 5 pixels left of the entrance's centre. It should come out 5 pixels left of the
    // exit's centre, at 495.
    CLayeredSprite* ball = Ball(95, 300, 0, -4);
    // The entrance answers false. The ball is moved to the exit, and its float and integer
    // positions both change.
    EXPECT_EQ(entrance->WasHit(BallOf(ball), CFPoint(0, 1)), false);
    EXPECT_EQ(ball->m_Position, CFPoint(495.0f, 100.0f));
    EXPECT_EQ(ball->m_IntPosition, CPoint(495, 100));
    // The speed keeps its 4 and gains the bounce increase for the playfield's difficulty.
    EXPECT_NEAR(ball->m_Velocity.GetLength(), 4.0f + CBallAI::GetBounceSpeedIncrease(m_Playfield.GetDifficultyType()),
                1e-4f);
    EXPECT_EQ(Heard("Electric/Catch.wav"), 1);
    EXPECT_TRUE(exit->IsActivated());
    EXPECT_FALSE(entrance->IsActivated());
    // A second arrival restarts the arrival animation.
    exit->UpdateBrick();
    exit->UpdateBrick();
    ball->SetPosition(100, 300);
    entrance->WasHit(BallOf(ball), CFPoint(0, 1));
    EXPECT_EQ(SpriteOf(exit)->GetLayer(0)->m_FramePosition, 0.0f);
    EXPECT_NE(entrance->FindAnyExit(), nullptr);
}

TEST_F(MechanismBricks, AnEntranceWithoutAnExitOfItsGroupLeavesTheBallAndIsSilent) {
    CBrickTeleporter* entrance = At<CBrickTeleporter>("Common/Teleporter Blue Entrance", 100, 300);
    // The only exit here is green, so the blue entrance has no exit to send to. The ball keeps its
    // position and velocity, and the catch sound never starts.
    At<CBrickTeleporter>("Common/Teleporter Green Exit", 400, 100);
    CLayeredSprite* ball = Ball(95, 300, 0, -4);
    entrance->WasHit(BallOf(ball), CFPoint(0, 1));
    EXPECT_EQ(ball->m_Position, CFPoint(95.0f, 300.0f));
    EXPECT_EQ(ball->m_Velocity, CFPoint(0.0f, -4.0f));
    EXPECT_EQ(Heard("Electric/Catch.wav"), 0);
}

TEST_F(MechanismBricks, ExitsAreDrawnFromTheGameGeneratorInBrickListOrder) {
    CBrickTeleporter* entrance = At<CBrickTeleporter>("Common/Teleporter Blue Entrance", 100, 300);
    std::vector<CBrickTeleporter*> exits;
    for (int i = 0; i < 3; ++i)
        exits.push_back(At<CBrickTeleporter>("Common/Teleporter Blue Exit", 200.0f + 100.0f * float(i), 100));
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        NetRand.Seed(seed);
        // The same seed is drawn once here and again inside FindMatchingExit. The index drawn from
        // three must then pick the exit laid in that place.
        const uint32_t expected = NetRand.Rand(3u);
        NetRand.Seed(seed);
        EXPECT_EQ(entrance->FindMatchingExit(), exits[expected]->GetOwnerSprite()) << seed;
    }
}

TEST_F(MechanismBricks, ADeflectorOnlySoundsAndDestroysABrickShovedIntoIt) {
    CBrickBallDeflector* deflector = At<CBrickBallDeflector>("Common/Ball Deflector", 300, 200);
    CLayeredSprite* ball = Ball(300, 230, 0, -4);
    // Every hit is absorbed. Over all 30 hits the indestructible sound is counted as started once.
    for (int hit = 0; hit < 30; ++hit)
        EXPECT_EQ(deflector->WasHitByHitter(BallOf(ball), CFPoint(0, 1)), CBrickBase::kHitAbsorbed);
    EXPECT_EQ(Heard("Indestructible.wav"), 1);
    CBrickBase::CDestroyParams params = {nullptr, 0};
    // Destroy refuses, so the deflector outlives any destroy request.
    EXPECT_FALSE(deflector->Destroy(&params));
    // This brick lies 42 pixels left of the deflector, whose outline starts 20 pixels left of its
    // centre, at x 280. A 4-pixel shove to the right brings them together, and the shoved brick is
    // the one that goes.
    CBrickNormal* pushed = At<CBrickNormal>("Common/Normal", 258, 200);
    pushed->ApplyMovement(CFPoint(4, 0), true, true, nullptr);
    EXPECT_TRUE(Gone(pushed));
    EXPECT_FALSE(Gone(deflector));
}

// ---------------------------------------------------------------------------
// Moving bricks

TEST_F(MechanismBricks, ANudgeOf32PixelsTakesSixStepsOfFiveAndOneOfTwo) {
    CBrickNudge* nudge = At<CBrickNudge>("Common/Nudge", 200, 300);
    BrickFixtures::CTestHitter shot;
    // The first hit is counted and starts the push. While it lasts, plug-ins cannot move the
    // nudge.
    EXPECT_EQ(nudge->WasHitByHitter(&shot, CFPoint(0, 1)), CBrickBase::kHitCounted);
    EXPECT_FALSE(nudge->CanBeMovedByPlugIns());
    // The 32-pixel push is six steps of 5 (30 pixels) and a last step of 2. The closing 0 checks
    // that the nudge stays still afterwards.
    const float steps[] = {5, 5, 5, 5, 5, 5, 2, 0};
    float x = 200.0f;
    for (float step : steps) {
        if (step != 0.0f)
            nudge->WasHitByHitter(&shot, CFPoint(0, 1));    // a hit during the push adds nothing
        Run(1);
        x += step;
        // On failure, the leftover push is printed.
        EXPECT_NEAR(SpriteOf(nudge)->m_Position.x, x, 1e-4f) << nudge->GetLeftOver().x;
    }
    EXPECT_TRUE(nudge->CanBeMovedByPlugIns());
}

TEST_F(MechanismBricks, ANudgePushedIntoARestingRailIsDestroyedAndSetsItMoving) {
    CBrickNudge* nudge = At<CBrickNudge>("Common/Nudge", 200, 300);
    // The rail sits 42 pixels to the right of the nudge, inside the nudge's 32-pixel push to the
    // right.
    CBrickRail* rail = At<CBrickRail>("Common/Rail", 242, 300);
    // The push is started directly by pixels, without a hit.
    nudge->DoNudgeByPixels(32.0f, 0.0f);
    int frames = 0;
    // The cap of ten steps is enough to cover the seven steps a 32-pixel push takes.
    while (!Gone(nudge) && frames < 10) {
        Run(1);
        ++frames;
    }
    EXPECT_TRUE(Gone(nudge));
    EXPECT_TRUE(rail->IsMoving());
    EXPECT_GT(rail->GetRailVelocity().x, 0.0f);        // on in the nudge's direction
    EXPECT_EQ(rail->GetRailVelocity().y, 0.0f);
}

TEST_F(MechanismBricks, ARailSetsOffByItsDirectionMode) {
    // In side-hit mode the rail runs against the larger component of the normal. A tie goes to the
    // vertical axis. For example, (1, 0.2) runs left, and (0, 1) runs up. Collision-normal mode
    // runs along the negated normal, and the fixed modes ignore the normal.
    const struct { uint32_t mode; CFPoint normal; CFPoint direction; } cases[] = {
        {CBrickStyleSheetRail::kMoveBySideHit, {0.7f, -0.7f}, {0, 1}},     // a tie goes vertical, down
        {CBrickStyleSheetRail::kMoveBySideHit, {1.0f, 0.2f}, {-1, 0}},
        {CBrickStyleSheetRail::kMoveBySideHit, {0.0f, 1.0f}, {0, -1}},
        {CBrickStyleSheetRail::kMoveByCollisionNormal, {0.6f, 0.8f}, {-0.6f, -0.8f}},
        {CBrickStyleSheetRail::kMoveLeft, {0.0f, 1.0f}, {-1, 0}},
        {CBrickStyleSheetRail::kMoveDown, {0.0f, 1.0f}, {0, 1}},
    };
    CBrickStyleSheetRail* style = StyleOf<CBrickStyleSheetRail>("Common/Rail");
    // The mode is set from its text in RailDirectionTypeList, the same way a style file would set
    // it.
    CProperty* mode = style->GetClassInfo()->FindProperty("Move Direction");
    for (const auto& c : cases) {
        CJString text;
        text.Format("%s", RailDirectionTypeList.GetString(c.mode));
        mode->SetValueFromAscii(InstanceDataOf(style), text.GetCharPtr(), nullptr);
        ASSERT_EQ(style->GetMoveDirection(), c.mode);
        CBrickRail* rail = At<CBrickRail>("Common/Rail", 300, 300);
        rail->SetMoveSpeed(1.0f);
        // No hitter is given. Only the normal steers the rail, and the hit is absorbed.
        EXPECT_EQ(rail->WasHitByHitter(nullptr, c.normal), CBrickBase::kHitAbsorbed);
        // At speed 1, each axis of the velocity is the direction's component times that axis's
        // factor: 39.5 for x and 22 for y.
        EXPECT_NEAR(rail->GetRailVelocity().x, c.direction.x * 39.5f, 1e-4f) << c.mode;
        EXPECT_NEAR(rail->GetRailVelocity().y, c.direction.y * 22.0f, 1e-4f) << c.mode;
        // The rail is marked dead so that it is not in the way of the next case's rail, laid at
        // the same spot.
        SpriteOf(rail)->MarkDead();
    }
}

TEST_F(MechanismBricks, ARailOfSpeedZeroIsLaunchedButStaysAndIgnoresItsFuse) {
    CBrickRail* rail = At<CBrickRail>("Common/Rail", 300, 300);
    // At speed zero the rail counts as moving once it is hit, and plug-ins may not move it. Yet
    // over ten steps it keeps its place, and the fuse never ends it.
    rail->SetMoveSpeed(0.0f);
    rail->WasHitByHitter(nullptr, CFPoint(0, 1));
    EXPECT_TRUE(rail->IsMoving());
    EXPECT_FALSE(rail->CanBeMovedByPlugIns());
    rail->SetFuse(0.05f);
    Run(10);
    EXPECT_EQ(SpriteOf(rail)->m_Position, CFPoint(300.0f, 300.0f));
    EXPECT_FALSE(Gone(rail));
}

TEST_F(MechanismBricks, AMovingRailSmashesWhatItMeetsAndDiesAtTheWall) {
    CBrickRail* rail = At<CBrickRail>("Common/Rail", 300, 300);
    std::vector<CBrickNormal*> row;
    for (int i = 1; i <= 3; ++i)
        row.push_back(At<CBrickNormal>("Common/Normal", 300.0f - 40.0f * float(i), 300));
    // A normal pointing right launches the rail to the left, into the row.
    rail->LaunchRail(CFPoint(1.0f, 0.0f));
    // In 60 steps the rail smashes all three bricks and then dies at the wall.
    Run(60);
    for (CBrickNormal* brick : row)
        EXPECT_TRUE(Gone(brick));
    EXPECT_TRUE(Gone(rail));
}

TEST_F(MechanismBricks, TwoAttractingMagnetsMeetAndBothDie) {
    CBrickMagnetic* a = At<CBrickMagnetic>("Common/Magnet North", 150, 200);
    // The two north magnets lie 300 pixels apart on one line, so they attract once both are on.
    CBrickMagnetic* b = At<CBrickMagnetic>("Common/Magnet North", 450, 200);
    At<CBrickNormal>("Common/Normal", 300, 100);                                // not in their way
    BrickFixtures::CTestHitter shot;
    EXPECT_EQ(a->WasHitByHitter(&shot, CFPoint(0, 1)), CBrickBase::kHitCounted);
    // The first magnet turned on waits. Only the second hit pairs the two, and both switch to
    // attracting.
    EXPECT_EQ(a->GetState(), CBrickMagnetic::kWaiting);
    EXPECT_EQ(b->WasHitByHitter(&shot, CFPoint(0, 1)), CBrickBase::kHitCounted);
    EXPECT_EQ(a->GetState(), CBrickMagnetic::kAttracting);
    EXPECT_EQ(b->GetState(), CBrickMagnetic::kAttracting);
    // The x speed is 840 × 0.15 / 60 = 2.1 pixels a step.
    EXPECT_NEAR(a->GetMagnetVelocity().x, 840.0f * 0.15f / 60.0f, 1e-4f);
    // While attracting, a further hit is absorbed.
    EXPECT_EQ(a->WasHitByHitter(&shot, CFPoint(0, 1)), CBrickBase::kHitAbsorbed);
    EXPECT_FALSE(a->CanBeMovedByPlugIns());
    int frames = 0;
    while (!(Gone(a) && Gone(b)) && frames < 120) {
        Run(1);
        ++frames;
    }
    EXPECT_TRUE(Gone(a));
    EXPECT_TRUE(Gone(b));
    // The two left alive are the fixture's brick and the brick laid above the magnets.
    EXPECT_EQ(LiveBricks(), 2u);
}

TEST_F(MechanismBricks, ARepellingMagnetFliesToTheWallAndDiesThere) {
    CBrickMagnetic* north = At<CBrickMagnetic>("Common/Magnet North", 100, 200);
    CBrickMagnetic* south = At<CBrickMagnetic>("Common/Magnet South", 500, 200);
    BrickFixtures::CTestHitter shot;
    north->WasHitByHitter(&shot, CFPoint(0, 1));
    south->WasHitByHitter(&shot, CFPoint(0, 1));
    EXPECT_EQ(north->GetState(), CBrickMagnetic::kRepelling);
    // Opposite poles push apart at 14 pixels a step each. The north magnet, on the left, goes
    // left, and the south magnet goes right; within 30 steps both reach their walls.
    EXPECT_NEAR(north->GetMagnetVelocity().x, -14.0f, 1e-4f);
    EXPECT_NEAR(south->GetMagnetVelocity().x, 14.0f, 1e-4f);
    Run(30);
    EXPECT_TRUE(Gone(north));
    EXPECT_TRUE(Gone(south));
}

TEST_F(MechanismBricks, ALoneWaitingMagnetDiesAtItsNextUpdateAndSwitchingOffRestoresItsArt) {
    CBrickMagnetic* magnet = At<CBrickMagnetic>("Common/Magnet North", 100, 200);
    At<CBrickMagnetic>("Common/Magnet South", 500, 200);
    BrickFixtures::CTestHitter shot;
    magnet->WasHitByHitter(&shot, CFPoint(0, 1));
    // Turning the magnet on swaps its art to the "on" sequence, and a second hit turns it off and
    // brings the plain art back.
    EXPECT_EQ(SpriteOf(magnet)->GetLayer(0)->m_pSequence, DefaultSequenceList.GetObject("Sequences/Magnet On"));
    magnet->WasHitByHitter(&shot, CFPoint(0, 1));
    EXPECT_EQ(magnet->GetState(), CBrickMagnetic::kOff);
    EXPECT_EQ(SpriteOf(magnet)->GetLayer(0)->m_pSequence, DefaultSequenceList.GetObject("Sequences/Magnet"));

    CBrickMagnetic* lone = At<CBrickMagnetic>("Common/Magnet North", 300, 400);
    // Clearing every sprite removes the other magnets, so the magnet laid next has no magnet to
    // pair with.
    m_Playfield.DestryAllSprites();
    lone = At<CBrickMagnetic>("Common/Magnet North", 300, 400);
    lone->WasHitByHitter(&shot, CFPoint(0, 1));
    // The hit itself leaves the lone magnet in place. It dies at its next update.
    EXPECT_FALSE(Gone(lone));
    Run(1);
    EXPECT_TRUE(Gone(lone));
}

// ---------------------------------------------------------------------------
// Side-armoured multi-hit bricks

TEST_F(MechanismBricks, AnArmouredBrickCountsHitsByEdgeAndStrength) {
    // Each hit gives a ball size, the edge normal, WasHitByHitter's expected answer, and the sound
    // that must start, if any.
    struct CHit { bool small; CFPoint normal; int answer; const char* sound; };
    const CFPoint below(0, 1), above(0, -1), right(1, 0);
    const struct { const char* name; uint32_t top; std::vector<CHit> hits; } cases[] = {
        {"normal ball: two images then broken", 0,
         {{false, below, 1, "Default Spark.wav"}, {false, below, 1, "Default Spark.wav"}, {false, below, 2, nullptr}}},
        {"small ball: the first hit partial only", 0,
         {{true, below, 0, "Bounce.wav"}, {true, below, 1, "Default Spark.wav"}, {false, below, 1, "Default Spark.wav"},
          {false, below, 2, nullptr}}},
        {"half then whole: the excess is lost", 0,
         {{true, below, 0, "Bounce.wav"}, {false, below, 1, "Default Spark.wav"}, {true, below, 0, "Bounce.wav"}}},
        {"a side hit is a bottom hit", 1,
         {{false, right, 1, "Default Spark.wav"}, {false, above, 0, "Indestructible.wav"}}},
    };
    CBrickStyleSheetNHitSide* style = StyleOf<CBrickStyleSheetNHitSide>("Common/Armoured");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The style's edges are set before the brick is laid, so each case's brick takes them.
        style->SetEdges(c.top, 0);
        CBrickNHitSide* brick = At<CBrickNHitSide>("Common/Armoured", 300, 200);
        CLayeredSprite* normal = Ball(300, 240, 0, -4);
        CLayeredSprite* small = Ball(300, 240, 0, -4, true);
        for (const CHit& hit : c.hits) {
            // All three sounds are finished first, so the expected sound's next start can be
            // counted.
            for (const char* sound : {"Default Spark.wav", "Bounce.wav", "Indestructible.wav"})
                m_Data.Finish(sound);
            const int before = hit.sound ? m_Data.Starts(hit.sound) : 0;
            EXPECT_EQ(brick->WasHitByHitter(BallOf(hit.small ? small : normal), hit.normal), hit.answer);
            if (hit.sound) {
                EXPECT_EQ(m_Data.Starts(hit.sound), before + 1) << hit.sound;
            }
        }
        // The brick is marked dead so that it is not in the way of the next case's brick at the
        // same spot.
        SpriteOf(brick)->MarkDead();
    }
}

TEST_F(MechanismBricks, AnArmouredTopSounds24TimesAndBreaksOnThe25th) {
    // Only the top edge is armoured. The ball comes down from above, so every hit strikes the top.
    StyleOf<CBrickStyleSheetNHitSide>("Common/Armoured")->SetEdges(CBrickStyleSheetNHitSide::kArmouredEdge, 0);
    CBrickNHitSide* brick = At<CBrickNHitSide>("Common/Armoured", 300, 200);
    CLayeredSprite* ball = Ball(300, 170, 0, 4);
    int sounds = 0;
    for (int hit = 1; hit <= 24; ++hit) {
        EXPECT_FALSE(brick->WasHit(BallOf(ball), CFPoint(0, -1)));
        // Heard returns the running total, so after the loop this holds all 24 starts.
        sounds = Heard("Indestructible.wav");
    }
    EXPECT_EQ(sounds, 24);
    EXPECT_FALSE(Gone(brick));
    EXPECT_TRUE(brick->WasHit(BallOf(ball), CFPoint(0, -1)));
    EXPECT_TRUE(Gone(brick));
    // Breaking the brick leaves its hit count at 0.
    EXPECT_EQ(brick->GetHitCount(), 0u);
}

TEST_F(MechanismBricks, HitImagesAndTheirVariationsAreUsedOnlyWhenTheyMatchInLength) {
    CBrickStyleSheetNHitSide* style = StyleOf<CBrickStyleSheetNHitSide>("Common/Armoured");
    style->SetEdges(0, 0);
    // This is the variation-A image for the first crack.
    const uint32_t a = uint32_t(DefaultSequenceList.Find("Sequences/Armoured Cracked 1 B"));
    // This is the first hit image, the one used when no variation applies.
    const uint32_t first = style->GetHitImages()[0];
    // Variation A of the same length is drawn now and then.
    bool usedA = false;
    for (uint32_t seed = 1; seed < 40; ++seed) {
        NetRand.Seed(seed);
        CBrickNHitSide* brick = At<CBrickNHitSide>("Common/Armoured", 300, 200);
        // A single hit from below moves each fresh brick onto its first crack image.
        brick->WasHitByHitter(nullptr, CFPoint(0, 1));
        usedA |= SpriteOf(brick)->GetLayer(0)->GetSequenceIndex() == a;
        SpriteOf(brick)->MarkDead();
    }
    EXPECT_TRUE(usedA);
    // One entry short: never.
    style->EditVariationA().RemoveByIndex(1);
    for (uint32_t seed = 1; seed < 40; ++seed) {
        NetRand.Seed(seed);
        CBrickNHitSide* brick = At<CBrickNHitSide>("Common/Armoured", 300, 200);
        brick->WasHitByHitter(nullptr, CFPoint(0, 1));
        EXPECT_EQ(SpriteOf(brick)->GetLayer(0)->GetSequenceIndex(), first);
        SpriteOf(brick)->MarkDead();
    }
}

TEST_F(MechanismBricks, HomingShotsAimAtAnArmouredBrickOnlyFromItsOpenSide) {
    CBrickStyleSheetNHitSide* style = StyleOf<CBrickStyleSheetNHitSide>("Common/Armoured");
    CBrickNHitSide* brick = At<CBrickNHitSide>("Common/Armoured", 300, 200);
    const struct { uint32_t top, bottom; float fromY; bool shootable; } cases[] = {
        {0, 1, 400, false}, {0, 1, 170, true}, {0, 1, 175, false}, {1, 0, 100, false}, {1, 0, 231, true},
        {1, 1, 0, false}, {1, 1, 500, false}, {0, 0, 400, true},
    };
    for (const auto& c : cases) {
        style->SetEdges(c.top, c.bottom);
        EXPECT_EQ(brick->CanBeDestroyedByShootingFrom(CFPoint(300, c.fromY)), c.shootable) << c.top << c.bottom << c.fromY;
    }
}

// ---------------------------------------------------------------------------
// Switch and power-up bricks

TEST_F(MechanismBricks, ASwitchSoundsOnlyItsSwitchingWhenItsOwnHitTriggersIt) {
    CBrickSwitch* sw = At<CBrickSwitch>("Common/Switch", 300, 200);
    CLayeredSprite* ball = Ball(300, 230, 0, -4);
    // Untriggered: the indestructible sound, every hit.
    for (int hit = 0; hit < 3; ++hit) {
        // Untriggered, a hit never destroys the switch and starts the indestructible sound each
        // time, giving totals of 1, 2 and 3.
        EXPECT_FALSE(sw->WasHit(BallOf(ball), CFPoint(0, 1)));
        EXPECT_EQ(Heard("Indestructible.wav"), hit + 1);
    }
    // A trigger heard as the hit reaches the plug-ins: only the switching sound.
    CMessage triggered(s_TriggeredMessageID);
    // Once the switch gets the triggered message, it starts switching.
    sw->HandleMessage(&triggered);
    EXPECT_TRUE(sw->IsSwitching());
    sw->WasHit(BallOf(ball), CFPoint(0, 1));
    EXPECT_EQ(Heard("Electric/Can Catch.wav"), 1);
    // During switching, the hit starts only the switching sound. The indestructible total stays at
    // 3.
    EXPECT_EQ(Heard("Indestructible.wav"), 3);
    // A trigger during the animation goes to the plug-ins and restarts nothing.
    BrickFixtures::CListeningPlugIn* listener = new BrickFixtures::CListeningPlugIn;
    // The listener takes the place of the switch's plug-ins, so the messages passed on can be
    // counted.
    sw->ReplaceAllPlugIns(listener);
    // One update moves the animation. The trigger that follows must leave the frame position where
    // it is.
    sw->UpdateBrick();
    const float position = SpriteOf(sw)->GetLayer(0)->m_FramePosition;
    sw->HandleMessage(&triggered);
    EXPECT_EQ(listener->Count("Triggered"), 1);
    EXPECT_EQ(SpriteOf(sw)->GetLayer(0)->m_FramePosition, position);
    EXPECT_EQ(Heard("Electric/Can Catch.wav"), 1);
    int frames = 0;
    // The loop is bounded at 100 updates, so a switch that never settles fails the test.
    while (sw->IsSwitching() && frames++ < 100)
        sw->UpdateBrick();
    EXPECT_FALSE(sw->IsSwitching());
    CBrickBase::CDestroyParams params = {nullptr, 0};
    // Even after switching ends, Destroy refuses.
    EXPECT_FALSE(sw->Destroy(&params));
}

class PowerUpBricks : public MechanismBricks {
protected:
    void SetUp() override {
        MechanismBricks::SetUp();
        // The round's power-up weights are reset to their defaults before each test, so every draw
        // starts from the same table.
        CRoundList::Instance().GetObject("Rounds/Playground")->ResetPowerUpWeightsToDefault();
    }
    // Collects each capsule's first AI as a power-up. Entries can be null, and the later tests
    // allow for that.
    std::vector<const CPowerUpBase*> Capsules() const {
        std::vector<const CPowerUpBase*> kinds;
        for (CSprite* s = m_Playfield.GetCapsuleList()->GetFirst(); s; s = s->m_pNext)
            kinds.push_back(static_cast<const CPowerUpBase*>(s->m_pFirstAI));
        return kinds;
    }
    // Index of the named power-up type in the shared type array.
    uint32_t Type(const char* name) const { return uint32_t(CPowerUpTypeArray::Instance().Find(name)); }
};

TEST_F(PowerUpBricks, AForcedTypeDropsEvenWhenBlackListed) {
    CBrickPowerup* brick = At<CBrickPowerup>("Common/Power-Up", 300, 200);
    // The same type is both forced and disallowed, and level breakers are banned too. The forced
    // entry still wins, and exactly one capsule of its class drops.
    brick->GetForcedPowerUps().Add(Type("Fire Ball"));
    brick->GetDisallowedPowerUps().Add(Type("Fire Ball"));
    brick->SetDisallowLevelBreakers(true);
    CBrickBase::CDestroyParams params = {nullptr, 0};
    EXPECT_TRUE(brick->Destroy(&params));
    const std::vector<const CPowerUpBase*> kinds = Capsules();
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0]->GetClassInfo(), CPowerUpTypeArray::Instance().GetObject("Fire Ball")->GetClassInfo());
}

TEST_F(PowerUpBricks, LevelBreakersAreNeverDrawnWhenDisallowed) {
    // Over sixty seeds, each fresh brick with level breakers banned spawns one draw.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        NetRand.Seed(seed);
        CBrickPowerup* brick = At<CBrickPowerup>("Common/Power-Up", 300, 200);
        brick->SetDisallowLevelBreakers(true);
        brick->SpawnPowerup();
    }
    const std::vector<const CPowerUpBase*> kinds = Capsules();
    uint32_t drawn = 0;
    for (const CPowerUpBase* kind : kinds)
        if (kind) {
            ++drawn;
            EXPECT_FALSE(kind->GetIsALevelBreaker());
        }
    EXPECT_GT(drawn, 30u);
}

TEST_F(PowerUpBricks, AnInfectedBrickDropsOnePowerUpTwentyFramesOn) {
    CBrickPowerup* brick = At<CBrickPowerup>("Common/Power-Up", 300, 200);
    brick->GetForcedPowerUps().Add(Type("Extra Ball"));
    CBrickBase::CInfectParams infect = {nullptr, 0};
    brick->AboutToInfect(&infect);
    // The power-up brick accepts infection; m_Refuse stays 0.
    EXPECT_EQ(infect.m_Refuse, 0u);
    // Nineteen updates drop nothing. The twentieth drops one capsule.
    for (int frame = 1; frame < 20; ++frame)
        brick->UpdateBrick();
    EXPECT_EQ(m_Playfield.GetCapsuleList()->GetNum(), 0u);
    brick->UpdateBrick();
    EXPECT_EQ(m_Playfield.GetCapsuleList()->GetNum(), 1u);
    // A second infection, 30 more updates and a destroy add no capsule, so the total stays at one.
    brick->AboutToInfect(&infect);
    for (int frame = 0; frame < 30; ++frame)
        brick->UpdateBrick();
    CBrickBase::CDestroyParams params = {nullptr, 0};
    brick->Destroy(&params);
    EXPECT_EQ(m_Playfield.GetCapsuleList()->GetNum(), 1u);
}

TEST_F(PowerUpBricks, WhichPowerUpOfOldTextNamesAForcedPowerUpOrNothing) {
    const struct { const char* name; bool found; } cases[] = {
        {"Fire Ball", true}, {"No Such Power-Up", false}, {"!None", false},
    };
    for (const auto& c : cases) {
        CBrickPowerup brick;
        brick.ReadCustomPropertyAscii("WHICH POWER-UP", c.name, nullptr);
        EXPECT_EQ(brick.GetForcedPowerUps().GetCount(), c.found ? 1u : 0u) << c.name;
        if (c.found) {
            EXPECT_EQ(brick.GetForcedPowerUps()[0], Type(c.name));
        }
    }
}

TEST_F(PowerUpBricks, AFloatingBricksForcedPowerUpIsTakenOverButNoneIsNot) {
    const struct { const char* name; uint32_t count; } cases[] = {{"Fire Ball", 1}, {"!None", 0}};
    for (const auto& c : cases) {
        // Builds the text of a floating brick whose forced power-up is the case's name.
        std::string text = "CFloatingBrick\r\n{\r\n\tForce Power-up=";
        text += c.name;
        text += "\r\n}\r\n";
        CFloatingBrick floating;
        ASSERT_TRUE(ReadAsciiText(&floating, text));
        CBrickPowerup brick;
        // The floating brick's forced power-up carries over, while "!None" adds nothing.
        brick.PullDateFromFloatingBrick(&floating);
        ASSERT_EQ(brick.GetForcedPowerUps().GetCount(), c.count) << c.name;
        if (c.count) {
            EXPECT_EQ(brick.GetForcedPowerUps()[0], Type(c.name));
        }
    }
}

// ---------------------------------------------------------------------------
// The level editor's marks

// Records the float lines drawn, with their colour.
class CLineSurface : public CFakeSurface {
public:
    CLineSurface() : CFakeSurface(0x40, 32, 800, 600) {}
    // Each line is stored as "x1,y1-x2,y2 colour". %g prints whole numbers without decimals, so
    // lines compare as plain text.
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float) override {
        char text[96];
        snprintf(text, sizeof(text), "%g,%g-%g,%g %s", double(x1), double(y1), double(x2), double(y2),
                 Colour(colour).c_str());
        m_Lines.push_back(text);
    }
    // Counts the stored lines whose text ends with the given colour.
    int Count(const std::string& colour) const {
        int n = 0;
        for (const std::string& line : m_Lines)
            n += line.size() >= colour.size() && line.compare(line.size() - colour.size(), colour.size(), colour) == 0;
        return n;
    }
    std::vector<std::string> m_Lines;
};

TEST_F(MechanismBricks, ASelectedRailShowsItsDirectionsGrowingAsItWouldMove) {
    CBrickStyleSheetRail* style = StyleOf<CBrickStyleSheetRail>("Common/Rail");
    CProperty* mode = style->GetClassInfo()->FindProperty("Move Direction");
    const struct { const char* mode; float speed; uint32_t tick, selected; int arrows; const char* first; } cases[] = {
        {"Move Left", 0.35f, 6, 1, 1, "300,200-221,200 #0000ff"},   // 12-frame period: half way at 6
        {"Move Left", 0.35f, 50, 1, 1, "300,200-142,200 #0000ff"},  // past the period: four cells
        {"Move By Side Hit", 0.35f, 50, 1, 4, "300,200-142,200 #0000ff"},
        {"Move Left", 0.0f, 50, 1, 0, nullptr},
        {"Move Left", 0.35f, 50, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        // The mode is set on the shared style before the rail is laid, so this case's rail takes
        // it.
        mode->SetValueFromAscii(InstanceDataOf(style), c.mode, nullptr);
        CBrickRail* rail = At<CBrickRail>("Common/Rail", 300, 200);
        rail->SetMoveSpeed(c.speed);
        CLineSurface surface;
        CBrickBaseEditorDrawParams params = {&surface, SpriteOf(rail), c.tick, c.selected, 1, 0};
        rail->EditorDraw(&params);
        // Each arrow is a shaft and two strokes of the head.
        EXPECT_EQ(surface.Count("#0000ff"), 3 * c.arrows) << c.mode << " " << c.speed << " " << c.tick;
        // Looks for the expected line among every line drawn in the blue colour.
        if (c.first && !surface.m_Lines.empty()) {
            bool found = false;
            for (const std::string& line : surface.m_Lines)
                found |= line == c.first;
            EXPECT_TRUE(found) << c.first;
        }
        SpriteOf(rail)->MarkDead();
    }
}

TEST_F(PowerUpBricks, ARestrictedPowerUpBrickIsCrossedOutInTheEditor) {
    const struct { bool noBreakers; bool blackList; int crossLines; } cases[] = {
        {false, false, 0}, {true, false, 2}, {false, true, 2}, {true, true, 2},
    };
    for (const auto& c : cases) {
        CBrickPowerup* brick = At<CBrickPowerup>("Common/Power-Up", 300, 200);
        brick->SetDisallowLevelBreakers(c.noBreakers);
        if (c.blackList)
            brick->GetDisallowedPowerUps().Add(Type("Fire Ball"));
        CLineSurface surface;
        CBrickBaseEditorDrawParams params = {&surface, SpriteOf(brick), 0, 0, 1, 0};
        brick->EditorDraw(&params);
        EXPECT_EQ(surface.Count("#000000"), c.crossLines);
        if (c.crossLines) {
            // The two cross lines are drawn last. They are the diagonals of the box from (280,
            // 190) to (320, 210) around the brick at (300, 200).
            EXPECT_EQ(surface.m_Lines[surface.m_Lines.size() - 2], "280,190-320,210 #000000");
            EXPECT_EQ(surface.m_Lines.back(), "280,210-320,190 #000000");
        }
        SpriteOf(brick)->MarkDead();
    }
}

// ---------------------------------------------------------------------------
// Legacy definitions

// A legacy definition of the type, its sequences and sounds named from the shipped lists.
std::unique_ptr<CBrickInfo> Legacy(uint32_t type) {
    std::string text = "CBrickInfo\r\n{\r\n\tBrick Type=";
    text += BrickTypeList.GetString(type);
    text += "\r\n\tPrimary Sequence=Sequences/Nudge\r\n\tSequence 2=Sequences/Armoured Cracked 1\r\n"
            "\tSequence 3=Sequences/Armoured Cracked 2\r\n\tDestroyed Sound=Pop Brick.wav\r\n"
            "\tIndestructible Sound=Indestructible.wav\r\n\tDamaged Sound=Bounce.wav\r\n}\r\n";
    std::unique_ptr<CBrickInfo> info(new CBrickInfo);
    EXPECT_TRUE(ReadAsciiText(info.get(), text)) << text;
    EXPECT_EQ(info->GetBrickType(), type);
    return info;
}

TEST_F(MechanismBricks, EachStyleTakesOnlyItsOwnLegacyTypes) {
    struct CKind { const char* name; CBrickStyleSheet* (*make)(); std::vector<uint32_t> types; };
    const CKind kinds[] = {
        {"trapped ball", [] { return static_cast<CBrickStyleSheet*>(new CBrickStyleSheetTrappedBall); },
         {kBrickTypeTrappedBall}},
        {"deflector", [] { return static_cast<CBrickStyleSheet*>(new CBrickStyleSheetBallDeflector); },
         {kBrickTypeObstacle}},
        {"nudge", [] { return static_cast<CBrickStyleSheet*>(new CBrickStyleSheetNudge); },
         {kBrickTypeNudgeUp, kBrickTypeNudgeDown, kBrickTypeNudgeLeft, kBrickTypeNudgeRight}},
        {"n hit side", [] { return static_cast<CBrickStyleSheet*>(new CBrickStyleSheetNHitSide); },
         {kBrickTypeIndestructibleTop, kBrickTypeIndestructibleBottom, kBrickType3Hit, kBrickType3HitBottom,
          kBrickType3HitTop}},
        {"power-up", [] { return static_cast<CBrickStyleSheet*>(new CBrickStyleSheetPowerup); }, {kBrickTypePowerUp}},
        {"rail", [] { return static_cast<CBrickStyleSheet*>(new CBrickStyleSheetRail); }, {}},
        {"switch", [] { return static_cast<CBrickStyleSheet*>(new CBrickStyleSheetSwitch); }, {}},
    };
    // Each legacy type is offered to each style. A style must accept exactly the types listed for
    // it, and the rail and switch styles must accept none.
    for (uint32_t type = 0; type < kBrickTypeCount; ++type) {
        std::unique_ptr<CBrickInfo> info = Legacy(type);
        for (const CKind& kind : kinds) {
            // Each style is made fresh for every type, so one conversion cannot affect the next.
            std::unique_ptr<CBrickStyleSheet> style(kind.make());
            const bool expected = std::find(kind.types.begin(), kind.types.end(), type) != kind.types.end();
            EXPECT_EQ(style->ConvertFromBrickInfo(info.get()), expected) << kind.name << " of " << BrickTypeList.GetString(type);
        }
    }
}

TEST_F(MechanismBricks, LegacyTypesConvertToTheirEdgesPushesAndArt) {
    const int nudge = DefaultSequenceList.Find("Sequences/Nudge");
    const uint32_t indestructible = uint32_t(SoundList.Find("Indestructible.wav"));
    // Up and down nudges push 18 pixels, and left and right nudges push 32.
    const struct { uint32_t type; CPoint push; } pushes[] = {
        {kBrickTypeNudgeUp, {0, -18}}, {kBrickTypeNudgeDown, {0, 18}},
        {kBrickTypeNudgeLeft, {-32, 0}}, {kBrickTypeNudgeRight, {32, 0}},
    };
    for (const auto& c : pushes) {
        CBrickStyleSheetNudge style;
        ASSERT_TRUE(style.ConvertFromBrickInfo(Legacy(c.type).get()));
        EXPECT_EQ(style.GetMovement(), c.push);
        // The nudge sound comes from the definition's Indestructible Sound.
        EXPECT_EQ(style.GetNudgeSound(), indestructible);
        EXPECT_EQ(int(style.GetPrimarySequenceIndex()), nudge);
    }
    // Each type maps to its armoured top and bottom edges as listed.
    const struct { uint32_t type, top, bottom; } edges[] = {
        {kBrickTypeIndestructibleTop, 1, 0}, {kBrickTypeIndestructibleBottom, 0, 1}, {kBrickType3Hit, 0, 0},
        {kBrickType3HitBottom, 1, 0}, {kBrickType3HitTop, 0, 1},
    };
    for (const auto& c : edges) {
        CBrickStyleSheetNHitSide style;
        ASSERT_TRUE(style.ConvertFromBrickInfo(Legacy(c.type).get()));
        EXPECT_EQ(style.GetTop(), c.top) << c.type;
        EXPECT_EQ(style.GetBottom(), c.bottom) << c.type;
        // Sequences 2 and 3 become the two hit images. The damaged sound comes from Damaged Sound,
        // and the partial-damage sound from Indestructible Sound.
        ASSERT_EQ(style.GetHitImages().GetCount(), 2u);
        EXPECT_EQ(int(style.GetHitImages()[1]), DefaultSequenceList.Find("Sequences/Armoured Cracked 2"));
        EXPECT_EQ(style.GetDamagedSound(), uint32_t(SoundList.Find("Bounce.wav")));
        EXPECT_EQ(style.GetPartialDamageSound(), indestructible);
    }
    CBrickStyleSheetTrappedBall trapped;
    ASSERT_TRUE(trapped.ConvertFromBrickInfo(Legacy(kBrickTypeTrappedBall).get()));
    EXPECT_EQ(int(trapped.GetPrimarySequenceIndex()), nudge);
    CBrickStyleSheetBallDeflector deflector;
    ASSERT_TRUE(deflector.ConvertFromBrickInfo(Legacy(kBrickTypeObstacle).get()));
    // The deflector's editor button uses the definition's primary sequence.
    EXPECT_EQ(int(deflector.GetEditorButtonSequence()), nudge);
    EXPECT_EQ(deflector.GetIndestructibleSound(), indestructible);
}

TEST_F(MechanismBricks, StylesOfTokenKindsGetTheirOwnOutlines) {
    // Each token kind's collision box and grid box, as bounds around its centre.
    const struct { CBrickStyleSheet* style; CRect collision, grid; } cases[] = {
        {new CBrickStyleSheetTrappedBall, {-11, -11, 11, 11}, {-12, -12, 12, 12}},
        {new CBrickStyleSheetSpeedChange, {-11, -11, 11, 11}, {-11, -20, 11, 20}},
        {new CBrickStyleSheetTeleporter, {-11, -11, 11, 11}, {-11, -20, 11, 20}},
        {new CBrickStyleSheetBallDeflector, {-20, -11, 20, 11}, {-20, -12, 20, 12}},
    };
    for (const auto& c : cases) {
        const CRect collision = c.style->GetCollisionPolygon().GetBoundsRect();
        const CRect grid = c.style->GetGridPolygon().GetBoundsRect();
        EXPECT_EQ(collision, c.collision) << c.style->GetClassInfo()->GetName();
        EXPECT_EQ(grid, c.grid) << c.style->GetClassInfo()->GetName();
        // The checks are EXPECTs, so the loop always reaches this delete, even when a check fails.
        delete c.style;
    }
    // The plain brick keeps the common outline.
    CBrickStyleSheetNormal normal;
    // The plain brick's grid box is 40 by 24.
    EXPECT_EQ(normal.GetGridPolygon().GetBoundsRect(), CRect(-20, -12, 20, 12));
}

// ---------------------------------------------------------------------------
// The shipped round

TEST_F(MechanismBricks, ThePlaygroundRoundHoldsEveryMechanismKind) {
    // The round must hold at least one brick of each mechanism class, and that brick must accept
    // its own style sheet.
    CBrickLayout* round = CRoundList::Instance().GetObject("Rounds/Playground");
    ASSERT_NE(round, nullptr);
    std::vector<CClassInfo*> kinds = {
        CBrickBallFactory::SGetClassInfo(), CBrickFloatingBall::SGetClassInfo(), CBrickTrappedBall::SGetClassInfo(),
        CBrickBallDeflector::SGetClassInfo(), CBrickSpeedChange::SGetClassInfo(), CBrickTeleporter::SGetClassInfo(),
        CBrickNudge::SGetClassInfo(), CBrickRail::SGetClassInfo(), CBrickMagnetic::SGetClassInfo(),
        CBrickNHitSide::SGetClassInfo(), CBrickSwitch::SGetClassInfo(), CBrickPowerup::SGetClassInfo(),
    };
    for (CClassInfo* kind : kinds) {
        bool found = false;
        // The search over the round's bricks stops at the first brick that matches.
        for (uint32_t i = 0; i < round->GetNumBricks() && !found; ++i)
            found = round->GetBrick(i)->IsA(kind) && round->GetBrick(i)->CanUseThisStyleSheet(
                                                          round->GetBrick(i)->GetBaseStyleSheet());
        EXPECT_TRUE(found) << kind->GetName();
    }
}

}  // namespace
