// The ship: steering from mouse and stick, banking and thrusters, the trailing
// and bumped shield, catching and launching a ball, firing, and the electric arcs.

#include <gtest/gtest.h>

#include <cmath>

#include "framework/ControlConfiguration.h"
#include "framework/JoyStick.h"
#include "objects/NetworkMessageStream.h"
#include "playfield/ShipAccessory.h"
#include "tests/common/FakeJoyStick.h"
#include "tests/common/FakeSurface.h"
#include "tests/common/SpriteFixtures.h"
#include "tests/playfield/ShipFixtures.h"

using namespace ShipFixtures;

namespace {

class CLineCountingSurface : public CFakeSurface {
public:
    // Counts each LineFloat call on an 800 x 600 surface; all other drawing falls to the fake
    // surface.
    CLineCountingSurface() : CFakeSurface(0x40, 16, 800, 600) {}
    void LineFloat(float, float, float, float, const CColor&, float) override { ++m_Lines; }
    int m_Lines = 0;
};

// An accessory that counts what the ship asks of it.
class CCountingAccessory : public CShipAccessory {
public:
    void Initialize(CLayeredSprite* ship) override  { CShipAccessory::Initialize(ship); }
    void Update(float frame) override               { m_LastFrame = frame; ++m_Updates; }
    void Use() override                             { ++m_Uses; }
    void IncrementLevel() override                  {}
    int   m_Updates = 0;
    int   m_Uses = 0;
    // -1 marks an accessory that has never been updated.
    float m_LastFrame = -1.0f;
};

}  // namespace

TEST_F(ShipTest, TheMouseAndTheStickPlaceTheShipAcrossTheScreen) {
    struct CCase { const char* name; bool stick; float input; bool reversed; float x; };
    // The mouse maps to x = 35 + round(input * 567 / 800). So 0 gives 35, 800 gives 602, and 400
    // gives 284 + 35 = 319. The stick spans the same 35 to 602, and reversed controls mirror both.
    const CCase cases[] = {
        {"mouse at the left edge", false, 0, false, 35},
        {"mouse at the right edge", false, 800, false, 602},
        {"mouse in the middle", false, 400, false, 319},         // round(283.5) + 35
        {"reversed mouse at the left edge", false, 0, true, 602},
        {"stick fully left", true, -32768, false, 35},
        {"stick fully right", true, 32767, false, 602},
        {"stick at rest: no dead zone shifts it", true, 0, false, 319},
        {"reversed stick fully left", true, -32768, true, 602},
    };
    CFakeJoyStickDevices pads;
    AddShip();
    for (const CCase& c : cases) {
        // ~0u selects no stick, so the ship follows the mouse; 0 selects the first pad.
        m_Game.m_Controls.SetJoystickNumber(c.stick ? 0 : ~0u);
        if (c.stick) {
            ASSERT_NE(m_Game.m_Controls.GetJoystick(), nullptr) << c.name;
            pads.SetStick(0, int16_t(c.input), 0);
            // Reads the fake pad's position into the stick before Step steers by it.
            m_Game.m_Controls.GetJoystick()->GetState();
        } else {
            MouseAt(int(c.input));
        }
        m_pPlayer->SetReversedControls(c.reversed);
        Step();
        EXPECT_EQ(m_pShip->m_Position.x, c.x) << c.name;
        EXPECT_EQ(m_pShip->m_IntPosition.x, int(c.x)) << c.name;
        EXPECT_EQ(m_pShip->m_Position.y, 560.0f) << c.name;
    }
    float dx, dy;
    // A zero dead zone is why a centred stick lands exactly on the middle, 319.
    m_Game.m_Controls.GetJoystick()->GetDeadZone(&dx, &dy);
    EXPECT_EQ(dx, 0.0f);
    // Puts control back on the mouse after the stick cases.
    m_Game.m_Controls.SetJoystickNumber(~0u);
}

TEST_F(ShipTest, AStepRightFiresTheLeftThrusterOnceAndBanksThenRelaxes) {
    AddShip();
    MouseAt(400);
    Step();
    const int thrustStarts = Sound("Thrust.wav")->m_Starts;
    EXPECT_FALSE(Layer(kShipThrustLeft)->m_Flags & kLayerDrawn);
    EXPECT_EQ(m_pPlayer->GetBank(), 0.5f);

    MouseAt(420);
    Step();
    EXPECT_TRUE(Layer(kShipThrustLeft)->m_Flags & kLayerDrawn);
    EXPECT_FALSE(Layer(kShipThrustRight)->m_Flags & kLayerDrawn);
    EXPECT_EQ(Sound("Thrust.wav")->m_Starts, thrustStarts + 1);
    // Up by the bank step, then relaxed by 1/120 in the same update.
    EXPECT_FLOAT_EQ(m_pPlayer->GetBank(), 0.55f);
    // The hull's frame position is 1 - bank: 1 - 0.55 = 0.45.
    EXPECT_FLOAT_EQ(Layer(kShipHull)->m_FramePosition, 0.45f);
    EXPECT_GT(m_Playfield.GetMiddleEffectsList()->GetNum(), 0u);     // "Ship Thruster" sparks

    // Standing still, the bank returns to level in steps of 1/120 and stays there.
    for (int i = 0; i < 5; ++i)
        Step();
    // The 0.05 above level takes 6 steps of 1/120. After 5 it is still above, the sixth lands on
    // 0.5, and it then stays there.
    EXPECT_GT(m_pPlayer->GetBank(), 0.5f);
    Step();
    EXPECT_FLOAT_EQ(m_pPlayer->GetBank(), 0.5f);
    Step();
    EXPECT_FLOAT_EQ(m_pPlayer->GetBank(), 0.5f);
    // Standing still and relaxing start no new thrust sound.
    EXPECT_EQ(Sound("Thrust.wav")->m_Starts, thrustStarts + 1);

    // A move left shows the other thruster.
    MouseAt(300);
    Step();
    EXPECT_TRUE(Layer(kShipThrustRight)->m_Flags & kLayerDrawn);
    EXPECT_LT(m_pPlayer->GetBank(), 0.5f);
}

TEST_F(ShipTest, TheShieldTrailsTheMoveAndSpringsBackFromBumps) {
    AddShip();
    MouseAt(400);
    Step();
    MouseAt(450);
    Step();
    // The shield stayed behind by the move, then recovered 40 % of it.
    EXPECT_FLOAT_EQ(Layer(kShipShield)->m_FloatOffset.x, -(float(RoundSpriteCoordinate(450 * 567.0f / 800)) -
                                                           float(RoundSpriteCoordinate(400 * 567.0f / 800))) * 0.6f);
    for (int i = 0; i < 60; ++i)
        Step();
    EXPECT_NEAR(Layer(kShipShield)->m_FloatOffset.x, 0.0f, 1e-6f);

    struct CCase { const char* name; float before; bool small; float after; };
    // A normal ball pushes the shield down 3.5 and a small one 1.5, and the push is capped at 10:
    // 8 + 3.5 gives 10.
    const CCase cases[] = {
        {"a normal ball at rest", 0.0f, false, 3.5f},
        {"a small ball", 0.0f, true, 1.5f},
        {"never beyond the limit", 8.0f, false, 10.0f},
    };
    CLayeredSprite* normal = AddBall(320, 500);
    CLayeredSprite* small = AddBall(320, 500);
    BallOf(small)->EnableSmallMode();
    for (const CCase& c : cases) {
        Layer(kShipShield)->m_FloatOffset.y = c.before;
        m_pPlayer->ShieldWasHitByBall(m_pShip, c.small ? small : normal);
        EXPECT_EQ(Layer(kShipShield)->m_FloatOffset.y, c.after) << c.name;
        // The integer offset truncates the float one: 3.5 shows as 3.
        EXPECT_EQ(Layer(kShipShield)->m_Offset.y, int(c.after)) << c.name;
    }

    // One normal hit is gone after 21 updates of 1/6 pixel.
    Layer(kShipShield)->m_FloatOffset.y = 0.0f;
    // The ball added last is a normal ball, and the hit uses the last one in the list.
    AddBall(100, 100);
    m_pPlayer->ShieldWasHitByBall(m_pShip, static_cast<CLayeredSprite*>(m_Playfield.GetBallList()->GetLast()));
    // A push of 3.5 at 1/6 pixel an update takes 3.5 * 6 = 21 updates, so after 20 some push is
    // left.
    for (int i = 0; i < 20; ++i)
        Step();
    EXPECT_GT(Layer(kShipShield)->m_FloatOffset.y, 0.0f);
    Step();
    EXPECT_EQ(Layer(kShipShield)->m_FloatOffset.y, 0.0f);
}

TEST_F(ShipTest, TheShieldSizeStaysWithinItsRangeAndShowsNextUpdate) {
    AddShip();
    Step();
    const CSequence* normal = Layer(kShipShield)->m_pSequence;
    for (int i = 0; i < 4; ++i)
        m_pPlayer->ExpandShield(m_pShip);
    EXPECT_EQ(m_pPlayer->GetShieldSize(), 4u);
    // The new size is stored at once, but the shield's sequence changes only on the next update.
    EXPECT_EQ(Layer(kShipShield)->m_pSequence, normal);
    Step();
    EXPECT_EQ(Layer(kShipShield)->m_pSequence, DefaultSequenceList.GetObject("KZ Biggest Shield"));
    for (int i = 0; i < 6; ++i)
        m_pPlayer->ShrinkShield(m_pShip);
    EXPECT_EQ(m_pPlayer->GetShieldSize(), 0u);
    m_pPlayer->EnableBallCatcher(m_pShip);
    // A normal reset restores size 2 and switches the catcher off.
    m_pPlayer->ResetShip(m_pShip, kShipResetNormal);
    EXPECT_EQ(m_pPlayer->GetShieldSize(), 2u);
    EXPECT_FALSE(m_pPlayer->IsBallCatcherOn());
}

TEST_F(ShipTest, OnlyABouncedFreeBallIsCaughtAndOnlyWithoutShoot) {
    AddShip();
    MouseAt(400);
    Step();
    struct CCase { const char* name; bool catcher, bounced, trapped, shoot, caught; };
    // Only the last case meets every condition: catcher on, ball bounced since launch, not
    // trapped, Shoot released.
    const CCase cases[] = {
        {"catcher off", false, true, false, false, false},
        {"just launched, not bounced", true, false, false, false, false},
        {"trapped", true, true, true, false, false},
        {"Shoot held", true, true, false, true, false},
        {"bounced and free", true, true, false, false, true},
    };
    for (const CCase& c : cases) {
        // Each case starts from a new-ball reset, which leaves no ball held and the catcher as the
        // case sets it.
        m_pPlayer->ResetShip(m_pShip, kShipResetNewBall);
        CLayeredSprite* ball = AddBall(m_pShip->m_Position.x + 10, m_pShip->m_Position.y - 5);
        // The ball starts 10 pixels right of the ship and 5 above it, moving down onto it.
        ball->m_Velocity = CFPoint(1, 4);
        BallOf(ball)->SetBouncedSinceLaunch(c.bounced);
        BallOf(ball)->SetTrapped(c.trapped);
        HoldShoot(c.shoot);
        if (c.catcher)
            m_pPlayer->EnableBallCatcher(m_pShip);
        EXPECT_EQ(m_pPlayer->TryToCatchBall(m_pShip, ball), c.caught) << c.name;
        EXPECT_EQ(m_pPlayer->IsHoldingBall(ball), c.caught) << c.name;
        if (c.caught) {
            // Held still, resting on top of the shield, and carried with the ship.
            EXPECT_EQ(ball->m_Velocity.x, 0.0f);
            EXPECT_EQ(ball->m_Velocity.y, 0.0f);
            EXPECT_FALSE(ball->Collide(m_pShip));
            const CFPoint offset = m_pPlayer->GetCaughtBallOffset();
            EXPECT_LE(offset.y, -5.0f);
            // Only one case catches, so the catch sound has started exactly once.
            EXPECT_EQ(Sound("Electric/Catch.wav")->m_Starts, 1);
            HoldShoot(false);
            MouseAt(500);
            Step();
            // Once caught, the ball follows the shield: after the ship moves, its x is the shield
            // x plus the offset.
            EXPECT_FLOAT_EQ(ball->m_Position.x, m_pPlayer->GetShieldPosition(m_pShip).x + offset.x);
        }
        // Releases Shoot so the next case starts unpressed.
        HoldShoot(false);
    }
}

TEST_F(ShipTest, CatchingOnTheLaunchPositionRisesClearOfTheShip) {
    AddShip();
    Step();
    CLayeredSprite* ball = AddBall(0, 0);
    // Catching at the launch position sets the ball 20 to the right of the shield and at least 23
    // above it.
    m_pPlayer->CatchBall(m_pShip, ball, true);
    const CFPoint shield = m_pPlayer->GetShieldPosition(m_pShip);
    EXPECT_EQ(ball->m_Position.x, shield.x + 20.0f);
    EXPECT_LE(ball->m_Position.y, shield.y - 23.0f);
    EXPECT_FALSE(ball->Collide(m_pShip));
    // Pushed down onto the shield, it climbs back one pixel at a time.
    CLayeredSprite* low = AddBall(shield.x, shield.y - 8);
    ASSERT_TRUE(low->Collide(m_pShip));
    // Without the launch position the ball is lifted just clear of the ship: one pixel lower it
    // collides again.
    m_pPlayer->CatchBall(m_pShip, low, false);
    EXPECT_FALSE(low->Collide(m_pShip));
    const float y = low->m_Position.y;
    low->SetPosition(low->m_Position.x, y + 1);
    EXPECT_TRUE(low->Collide(m_pShip));
}

TEST_F(ShipTest, FireLaunchesAHeldBallElseUsesTheAccessoryButNotDuringTheCountDown) {
    AddShip();
    MouseAt(400);
    Step();
    CCountingAccessory* gun = new CCountingAccessory;
    m_pPlayer->SetAccessory(gun);
    gun->Initialize(m_pShip);
    // The third argument makes the ball's speed 6, the speed checked when it is launched.
    CLayeredSprite* ball = AddBall(0, 0, 6.0f);
    BallOf(ball)->SetBouncedSinceLaunch(true);
    m_pPlayer->CatchBall(m_pShip, ball, true);

    // During the resume count-down nothing happens, even with a ball held.
    ball->m_Velocity = CFPoint(3, 3);                   // a ball in play makes the count-down start
    CPlayfield::TickCountOfLastUpdate = 0;               // no recent update: a long pause
    m_Playfield.StartCountdownToResume();
    ASSERT_GT(m_Playfield.GetResumeCountDown(), 0.0f);
    // While the count-down runs, Fire neither releases the ball nor uses the gun.
    m_pPlayer->Fire(m_pShip);
    EXPECT_TRUE(m_pPlayer->IsHoldingBall(ball));
    EXPECT_EQ(gun->m_Uses, 0);
    // Updates at 1/60 s until the count-down reaches zero.
    while (m_Playfield.GetResumeCountDown() > 0.0f)
        m_Playfield.Update(1.0f / 60.0f);

    // First the held ball leaves, up and leaning to its side of the shield, unbounced.
    HoldShoot(true);
    Step();
    EXPECT_FALSE(m_pPlayer->IsHoldingBall(ball));
    EXPECT_FALSE(BallOf(ball)->GetBouncedSinceLaunch());
    EXPECT_LT(ball->m_Velocity.y, 0.0f);
    EXPECT_GT(ball->m_Velocity.x, 0.0f);
    // The launch keeps the ball's speed of 6 while turning it up and to the right.
    EXPECT_NEAR(std::hypot(ball->m_Velocity.x, ball->m_Velocity.y), 6.0f, 1e-4f);
    EXPECT_EQ(gun->m_Uses, 0);
    // Then the gun, which is updated after every ship update with 1 - bank.
    Step();
    EXPECT_EQ(gun->m_Uses, 1);
    // The accessory gets 1 - bank as its frame, the same mapping the hull uses.
    EXPECT_EQ(gun->m_LastFrame, 1.0f - m_pPlayer->GetBank());
    HoldShoot(false);

    // Fitting another accessory destroys the old one and hides the gun layers.
    Layer(kShipLeftGun)->m_Flags |= kLayerDrawn;
    m_pPlayer->SetAccessory(nullptr);
    EXPECT_FALSE(Layer(kShipLeftGun)->m_Flags & kLayerDrawn);
    EXPECT_EQ(m_pPlayer->GetAccessory(), nullptr);
}

TEST_F(ShipTest, APreviewShipOnlyRocks) {
    // A preview ship ignores the mouse: it stays at x 320 while its hull rocks from near 0 to near
    // 1 within 240 updates, with no thruster shown.
    AddShip(false);
    MouseAt(700);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 240; ++i) {
        Step();
        lowest = std::fmin(lowest, Layer(kShipHull)->m_FramePosition);
        highest = std::fmax(highest, Layer(kShipHull)->m_FramePosition);
    }
    EXPECT_EQ(m_pShip->m_Position.x, 320.0f);
    EXPECT_LT(lowest, 0.05f);
    EXPECT_GT(highest, 0.95f);
    EXPECT_FALSE(Layer(kShipThrustLeft)->m_Flags & kLayerDrawn);
}

TEST_F(ShipTest, TheCatcherFieldArcsBetweenItsAnchorsOrToNearBalls) {
    AddShip();
    Step();
    CLineCountingSurface surface;
    m_pShip->m_pFirstAI->Draw(m_pShip, &surface);
    // With the catcher off only the shield links are drawn, and the can-catch loop stays silent.
    EXPECT_GE(surface.m_Lines, 2);                      // the two shield links only
    EXPECT_FALSE(m_pPlayer->GetCanCatchLoop()->GetPlaying());

    m_pPlayer->EnableBallCatcher(m_pShip);
    m_pShip->m_pFirstAI->Draw(m_pShip, &surface);
    EXPECT_TRUE(m_pPlayer->GetCanCatchLoop()->GetPlaying());
    EXPECT_FALSE(m_pPlayer->GetHoldLoop()->GetPlaying());

    // A ball 30 pixels right and 40 above the ship is near enough to switch from the can-catch
    // loop to the hold loop.
    AddBall(m_pShip->m_Position.x + 30, m_pShip->m_Position.y - 40);
    m_pShip->m_pFirstAI->Draw(m_pShip, &surface);
    EXPECT_FALSE(m_pPlayer->GetCanCatchLoop()->GetPlaying());
    EXPECT_TRUE(m_pPlayer->GetHoldLoop()->GetPlaying());

    // Switching the catcher off stops the hold loop as well.
    m_pPlayer->DisableBallCatcher(m_pShip);
    m_pShip->m_pFirstAI->Draw(m_pShip, &surface);
    EXPECT_FALSE(m_pPlayer->GetHoldLoop()->GetPlaying());
}

TEST(Electricity, ShortSegmentsAreStraightAndLongOnesSubdivide) {
    struct CCase { float length; int minLines, maxLines; };
    // Segments of length 1 and 4.9 draw as one line; 9 draws at least 2 and 40 at least 4. Each
    // length runs 20 times because the subdivision is random.
    const CCase cases[] = {{1, 1, 1}, {4.9f, 1, 1}, {9, 2, 1000}, {40, 4, 1000}};
    for (const CCase& c : cases)
        for (int repeat = 0; repeat < 20; ++repeat) {
            CLineCountingSurface surface;
            CFPoint from(100, 100), to(100 + c.length, 100), normal(0, 1);
            const uint32_t netDraws = NetRand.GetSync();
            DrawSegment(&surface, &from, &to, &normal, c.length, CColor(140, 140, 255, 255));
            EXPECT_GE(surface.m_Lines, c.minLines) << c.length;
            EXPECT_LE(surface.m_Lines, c.maxLines) << c.length;
            EXPECT_EQ(NetRand.GetSync(), netDraws);     // drawing never moves the game's random sequence
        }
}

TEST(Electricity, ARecordedArcReplaysOntoThePlaybackSurface) {
    SpriteFixtures::CTestDemoHost host;
    CLineCountingSurface live, replayed;
    // The host records calls, and its surface is the one replays draw on.
    host.m_Recording = true;
    host.m_pSurface = &replayed;
    CFPoint from(50, 60), to(250, 90);
    // The live draw with 3 as its last argument gives at least 3 * 2 lines. Replaying the one
    // recorded call gives that minimum again on the replay surface.
    DrawElecticity(&live, &from, &to, CColor(140, 140, 255, 255), 3);
    EXPECT_GE(live.m_Lines, 3 * 2);
    host.m_Recording = false;
    EXPECT_EQ(host.ReplayAll(), 1u);
    EXPECT_GE(replayed.m_Lines, 3 * 2);
}
