// The ball: its start speeds and the per-bounce gain, the walls and the bottom,
// the ship's bounce, the anti-horizontal turn, speed boosts and changes,
// multiplying, and its plug-ins (the adding rules, the hooks it calls, the art
// plug-in's art, overlay and trails). The brick side of a hit lives in the
// bricks suite, where the real brick base is.

#include "playfield/BallAI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/Polygon2D.h"
#include "framework/SpriteList.h"
#include "objects/Message.h"
#include "playfield/BallPlugIn.h"
#include "playfield/BallPlugInKinds.h"
#include "playfield/EffectSpriteAI.h"
#include "playfield/HitterOfBricks.h"
#include "playfield/Playfield.h"
#include "playfield/ShotAI.h"
#include "tests/common/BallFixtures.h"
#include "tests/common/FakeSurface.h"
#include "tests/foundation/TempFolder.h"

using namespace BallFixtures;

// A plug-in that logs its hooks, of a class of its own (and a second one).
class CLoggingPlugIn : public CBallPlugIn {
    // Class info of its own makes the ball treat this as a separate plug-in kind, so a second
    // instance merges into the first, as the adding test shows.
    DECLARE_CLASS_INFO(CLoggingPlugIn)
public:
    CLoggingPlugIn()                                        { InitProperties(); }
    // Logging "deleted" lets tests see when the ball throws away a duplicate.
    ~CLoggingPlugIn() override                              { Log().push_back("deleted"); FreeProperties(); }
    // One function-local log shared by every instance and every test; SetUp empties it, and tests
    // empty it again to drop hooks they do not check.
    static std::vector<std::string>& Log()                  { static std::vector<std::string> log; return log; }

    void HandleMessage(CMessage* message) override {
        // Logs the message's type name, such as "BallOutOfPlay" when the ball leaves the bottom.
        Log().push_back(CMessage::GetMessageTypeName(message->GetTypeID()));
    }
    void Activate(CActivateParams*) override                { Log().push_back("activate"); }
    void IncrementLevel(CIncrementLevelParams*) override    { Log().push_back("level"); }
    void Update(CUpdateParams*) override                    { Log().push_back("update"); }
    // Logs "?" instead when the draw parameters carry no surface.
    void Draw(CDrawParams* params) override                 { Log().push_back(params->m_pSurface ? "draw" : "?"); }
    void ReselectPropertSpriteArt(CReselectArtParams*) override { Log().push_back("art"); }
};
DEFINE_CLASS_INFO(CLoggingPlugIn, CBallPlugIn, 0.0f, false)
void CLoggingPlugIn::AddProperties() {}

namespace {

// Difficulty 1's start speed in pixels per update, from the speed table below; times 60 it is 325
// pixels a second.
const float kNormal = 5.416667f;
const float kPi = 3.14159265f;

// SetUp empties the shared log and seeds NetRand with 77 so random turns repeat from run to run.
class Ball : public testing::Test {
protected:
    void SetUp() override {
        CLoggingPlugIn::Log().clear();
        NetRand.Seed(77);
        m_Playfield.SetMenuRoundIndex(0);           // a menu round: no bricks does not complete it
    }
    CSpriteList* Balls()                        { return m_Playfield.GetBallList(); }
    // The length of the velocity that actually moves the ball, which can differ from GetSpeed's
    // stored speed, for example during a boost.
    float Speed(const CSprite* s) const         { return s->m_Velocity.GetLength(); }

    CBallArt        m_Art;
    CFakeTick       m_Tick;
    CPlayfield      m_Playfield;
};

// ---------------------------------------------------------------------------
// The hitter

TEST(HitterOfBricks, IsAbstractAndShotsHitWithAWholeHit) {
    // For these two classes the class info's New answers null instead of an object.
    EXPECT_EQ(CHitterOfBricks::SGetClassInfo()->New(__FILE__, __LINE__), nullptr);
    EXPECT_EQ(CBallAI::SGetClassInfo()->New(__FILE__, __LINE__), nullptr);
    // The least a shot needs: it overrides the two hit hooks and keeps one whole hit as its
    // strength and the sprite passed to Initialize as its owner.
    struct CShot : public CShotAI {
        void HitBrick(CBrickBase*) override {}
        void HitBall(CBallAI*) override {}
    };
    CSprite sprite;
    CShot* shot = new CShot;
    shot->Initialize(&sprite);
    EXPECT_EQ(shot->GetHitterStrength(), 1.0f);
    EXPECT_EQ(shot->GetOwnerSprite(), &sprite);
}

// ---------------------------------------------------------------------------
// Speeds

TEST_F(Ball, StartsAtItsDifficultysSpeedAndGainsItsIncreaseOnEveryBounce) {
    // Start speeds per update for difficulties 0 to 3 are 200, 325, 410 and 520 pixels a second
    // divided by 60; each bounce adds the paired increase.
    const struct { uint32_t difficulty; float start, increase; } cases[] = {
        {0, 3.3333335f, 0.01f}, {1, 5.416667f, 0.0125f}, {2, 6.8333335f, 0.014166668f}, {3, 8.666667f, 0.015f},
    };
    for (const auto& c : cases) {
        m_Playfield.SetDifficultyType(c.difficulty);
        CLayeredSprite* ball = NewBall(Balls(), 300, 300, 0, 0);
        CBallAI* ai = BallOf(ball);
        EXPECT_EQ(ai->GetSpeed(), c.start) << c.difficulty;
        EXPECT_EQ(ball->m_Damping, 1.0f);
        // With the ball as its own paddle the offset is zero, so the launch is straight up at the
        // start speed.
        ai->SetVelocityFromPaddle(ball);            // straight up: the ball is its own paddle
        ai->AdjustBallAfterBouce(false);
        // The increase lands on the velocity during the bounce itself, and the
        // bounced-since-launch flag is set.
        EXPECT_FLOAT_EQ(Speed(ball), c.start + c.increase) << c.difficulty;
        EXPECT_TRUE(ai->GetBouncedSinceLaunch());
    }
}

TEST_F(Ball, EveryKindOfBounceGainsTheSameOnNormal) {
    // A wall: top; the ship; and the stored speed follows on the next update.
    SeedWithoutRandomTurns(1);
    // At y 15 moving up the ball is already above the top limit of 21, so the first update bounces
    // it.
    CLayeredSprite* wall = NewBall(Balls(), 300, 15, 0, -kNormal);
    m_Playfield.Update(1.0f / 60);
    EXPECT_FLOAT_EQ(Speed(wall), kNormal + 0.0125f);
    // The stored speed catches up with the velocity one update later; the playfield reports it per
    // second, 60 times the per-update value.
    m_Playfield.Update(1.0f / 60);
    EXPECT_FLOAT_EQ(BallOf(wall)->GetSpeed(), kNormal + 0.0125f);
    EXPECT_FLOAT_EQ(m_Playfield.GetLastBallSpeed(), 60.0f * (kNormal + 0.0125f));

    CPlayerAI* player = new CStillShipAI;
    // The ship stands outside every list and is deleted at the end of the test.
    CLayeredSprite* ship = NewShip(nullptr, 300, 560, player);
    CLayeredSprite* paddle = NewBall(Balls(), 300, 540, 0, kNormal);
    BallOf(paddle)->HitPaddle(paddle, ship);
    EXPECT_FLOAT_EQ(Speed(paddle), kNormal + 0.0125f);
    delete ship;
}

TEST_F(Ball, SpeedBoostsDecayLinearlyAndWaitOnARestingBall) {
    // A 2x boost for 60 updates doubles the velocity at once, then each update takes back 1/60 of
    // the extra: after update k the speed is kNormal times 1 + (60 - k)/60, so 1.5 times at k = 30
    // and back to normal at k = 60.
    CLayeredSprite* ball = NewBall(nullptr, 300, 300, 0, -kNormal);
    std::unique_ptr<CLayeredSprite> owner(ball);
    CBallAI* ai = BallOf(ball);
    ai->GiveSpeedBoost(2.0f, 60);
    EXPECT_FLOAT_EQ(Speed(ball), 2.0f * kNormal);
    for (int k = 1; k <= 60; ++k) {
        ai->Update(ball, 0);
        EXPECT_NEAR(Speed(ball), kNormal * (1.0f + float(60 - k) / 60.0f), 1e-5f) << k;
        EXPECT_EQ(ai->GetSpeed(), kNormal);         // the stored speed stays during a boost
    }
    EXPECT_EQ(ai->GetBoostFramesLeft(), 0);

    // While the ball rests, the boost's frame count stays at 60; the first moving update spends
    // one frame and sets the speed to 1 + 59/60 times normal along the new direction (1, 0).
    ball->m_Velocity.Set(0, 0);
    ai->GiveSpeedBoost(2.0f, 60);
    for (int k = 0; k < 10; ++k)
        ai->Update(ball, 0);
    EXPECT_EQ(ai->GetBoostFramesLeft(), 60);
    ball->m_Velocity.Set(1, 0);
    ai->Update(ball, 0);
    EXPECT_EQ(ai->GetBoostFramesLeft(), 59);
    EXPECT_NEAR(Speed(ball), kNormal * (1.0f + 59.0f / 60.0f), 1e-5f);
}

TEST_F(Ball, AdjustSpeedScalesUpTo25PixelsPerUpdate) {
    // Only a speed below 25 is scaled: 24 doubles to 48, past the limit, while 25 stays at 25 and
    // 30 is not even halved; 10 halves to 5. The stored speed and the velocity both follow.
    const struct { float speed, factor, after; } cases[] = {
        {5.0f, 2.0f, 10.0f}, {24.0f, 2.0f, 48.0f}, {25.0f, 2.0f, 25.0f}, {30.0f, 0.5f, 30.0f}, {10.0f, 0.5f, 5.0f},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CLayeredSprite> ball(NewBall(nullptr, 300, 300, 0, -c.speed));
        BallOf(ball.get())->SetSpeed(c.speed);
        BallOf(ball.get())->AdjustSpeed(c.factor);
        EXPECT_FLOAT_EQ(BallOf(ball.get())->GetSpeed(), c.after) << c.speed;
        EXPECT_FLOAT_EQ(Speed(ball.get()), c.after) << c.speed;
    }
}

// ---------------------------------------------------------------------------
// Walls and the bottom

TEST_F(Ball, BouncesOffTheWallsItMovesTowards) {
    // For a normal ball the walls sit 11 in from the edges (top 21, left 22, right 615) and for a
    // small one 3 in (left 14, right 623); the right edge is 626 with the scoreboard and 800
    // without. A bounce pulls the ball 0.1 inside the wall.
    const struct {
        const char* name; float x, y, vx, vy; bool scoreboard, small; bool bounced; float pulledX, pulledY;
    } cases[] = {
        {"top", 300, 15, 1, -3, true, false, true, 300, 21.1f},
        {"top, moving down: ignored", 300, 15, 1, 3, true, false, false, 0, 0},
        {"left", 20, 300, -3, 1, true, false, true, 22.1f, 300},
        {"left, moving right: ignored", 20, 300, 3, 1, true, false, false, 0, 0},
        {"right at 626 - 11", 616, 300, 3, 1, true, false, true, 614.9f, 300},
        {"right, inside", 614, 300, 3, 1, true, false, false, 0, 0},
        {"no scoreboard: 626 is open", 616, 300, 3, 1, false, false, false, 0, 0},
        {"no scoreboard: right at 800 - 11", 790, 300, 3, 1, false, false, true, 788.9f, 300},
        {"small: right at 626 - 3", 624, 300, 3, 1, true, true, true, 622.9f, 300},
        {"small: left at 11 + 3", 13, 300, -3, 1, true, true, true, 14.1f, 300},
    };
    // The check uses the position at the start of the update, so the ball at 614 is inside and
    // just moves on to 617, while the one at 616 bounces; a ball moving away from a wall is never
    // bounced by it.
    for (const auto& c : cases) {
        m_Playfield.SetBackground(nullptr, c.scoreboard);
        CLayeredSprite* ball = NewBall(Balls(), c.x, c.y, c.vx, c.vy, c.small);
        m_Playfield.Update(1.0f / 60);
        if (c.bounced) {
            EXPECT_TRUE(BallOf(ball)->GetBouncedSinceLaunch()) << c.name;
            // Back at its start, pulled inside, then moved by the new velocity.
            EXPECT_NEAR(ball->m_Position.x - ball->m_Velocity.x, c.pulledX, 1e-4f) << c.name;
            EXPECT_NEAR(ball->m_Position.y - ball->m_Velocity.y, c.pulledY, 1e-4f) << c.name;
            EXPECT_EQ(ball->GetLastPosition(), CFPoint(c.pulledX, c.pulledY)) << c.name;
        } else {
            EXPECT_FALSE(BallOf(ball)->GetBouncedSinceLaunch()) << c.name;
            EXPECT_EQ(ball->m_Velocity, CFPoint(c.vx, c.vy)) << c.name;
        }
        m_Playfield.DestryAllSprites();
    }
    CFRect clip;
    m_Playfield.SetBackground(nullptr, false);
    std::unique_ptr<CLayeredSprite> ball(NewBall(nullptr, 300, 300, 0, 0));
    BallOf(ball.get())->GetPlayfieldClippingRectForBallPosition(&clip);
    // Left and top are the edges 11 and 10 plus a margin of 11, and the bottom is the out-of-play
    // line at 620.
    EXPECT_EQ(clip, CFRect(22, 21, 615, 620));
}

TEST_F(Ball, LeavesPlayBelow620AndTellsItsPlugIns) {
    // 620 itself is still in play; a hundredth below it the ball leaves the list and its plug-in
    // gets exactly one BallOutOfPlay message.
    const struct { float y; bool inPlay; } cases[] = {{620.0f, true}, {620.01f, false}};
    for (const auto& c : cases) {
        CLoggingPlugIn::Log().clear();
        CLayeredSprite* ball = NewBall(Balls(), 300, c.y, 0, 0);
        BallOf(ball)->AddPlugIn(new CLoggingPlugIn);
        m_Playfield.Update(1.0f / 60);
        EXPECT_EQ(Balls()->GetNum(), c.inPlay ? 1u : 0u) << c.y;
        const std::vector<std::string>& log = CLoggingPlugIn::Log();
        EXPECT_EQ(std::count(log.begin(), log.end(), "BallOutOfPlay"), c.inPlay ? 0 : 1) << c.y;
        m_Playfield.DestryAllSprites();
    }
}

// ---------------------------------------------------------------------------
// The ship

TEST_F(Ball, BouncesOffTheShipByWhereItMeetsIt) {
    const float up = kNormal + 0.0125f;             // after the per-bounce gain
    const float s = 0.70710678f;
    // The paddle turns the ball 0.012667714 radians per pixel of offset: 31 pixels give 0.3927,
    // which is 22.5 degrees, 62 pixels give 45 degrees, and 10 pixels give a10.
    const float a10 = 10 * 0.012667714f;
    // The turns come from the sine tables, good to about a thousandth of a radian.
    const struct { const char* name; float dx, y, vy; float ex, ey; } cases[] = {
        {"centre: straight up", 0, 540, kNormal, 0, -up},
        {"31 right: 22.5 degrees", 31, 540, kNormal, 2.07287f * up / kNormal, -5.00435f * up / kNormal},
        {"62 left: 45 degrees", -62, 540, kNormal, -up * s, -up * s},
        {"y 546: still the paddle", 10, 546, kNormal, up * std::sin(a10), -up * std::cos(a10)},
        {"y 546.5 right: down at 45", 10, 546.5f, kNormal, kNormal * s, kNormal * s},
        {"y 546.5 left: down at 45", -10, 546.5f, kNormal, -kNormal * s, kNormal * s},
        {"moving up: nothing", 10, 540, -kNormal, 0, -kNormal},
    };
    // With the ship at (300, 560) the paddle still catches a ball at y 546; at 546.5 the ball is
    // sent down at 45 degrees to its own side without the per-bounce gain; a ball moving up is
    // left alone.
    CPlayerAI* player = new CStillShipAI;
    std::unique_ptr<CLayeredSprite> ship(NewShip(nullptr, 300, 560, player));
    for (const auto& c : cases) {
        std::unique_ptr<CLayeredSprite> ball(NewBall(nullptr, 300 + c.dx, c.y, 0, c.vy));
        BallOf(ball.get())->HitPaddle(ball.get(), ship.get());
        EXPECT_NEAR(ball->m_Velocity.x, c.ex, 8e-3f) << c.name;
        EXPECT_NEAR(ball->m_Velocity.y, c.ey, 8e-3f) << c.name;
    }
    // The launch numbers themselves, before any gain.
    std::unique_ptr<CLayeredSprite> ball(NewBall(nullptr, 331, 540, 0, 0));
    // The returned angle is pi/8 for 31 pixels right, and the velocity is kNormal times (sin,
    // -cos) of it: 5.416667 × 0.382683 = 2.07287 across and 5.00435 up.
    EXPECT_NEAR(BallOf(ball.get())->SetVelocityFromPaddle(ship.get()), kPi / 8, 1e-6f);
    EXPECT_NEAR(ball->m_Velocity.x, 2.07287f, 2e-4f);
    EXPECT_NEAR(ball->m_Velocity.y, -5.00435f, 2e-4f);
}

TEST_F(Ball, TheShieldIsPushedDownAndAimedByItsOffset) {
    CPlayerAI* player = new CStillShipAI;
    std::unique_ptr<CLayeredSprite> ship(NewShip(nullptr, 300, 560, player));
    // Moving the shield layer 5 to the right moves the paddle's centre to 305, so a ball at 305
    // meets it dead centre and goes straight up.
    ship->GetLayer(kShipShield)->m_FloatOffset.x = 5.0f;
    EXPECT_EQ(player->GetPaddleXPos(ship.get()), 305.0f);
    std::unique_ptr<CLayeredSprite> normal(NewBall(nullptr, 305, 540, 0, kNormal));
    std::unique_ptr<CLayeredSprite> small(NewBall(nullptr, 305, 540, 0, kNormal, true));
    BallOf(normal.get())->HitPaddle(normal.get(), ship.get());
    EXPECT_NEAR(normal->m_Velocity.x, 0.0f, 1e-5f);
    const CSpriteLayer* shield = ship->GetLayer(kShipShield);
    // The normal ball's hit pushes the shield down to 3.5 and after the small ball's hit it is at
    // 5; three more normal hits end at 10, not 5 + 3 × 3.5 = 15.5, and the whole-pixel offset
    // matches.
    EXPECT_EQ(shield->m_FloatOffset.y, 3.5f);
    BallOf(small.get())->HitPaddle(small.get(), ship.get());
    EXPECT_EQ(shield->m_FloatOffset.y, 5.0f);
    for (int i = 0; i < 3; ++i)
        player->ShieldWasHitByBall(ship.get(), normal.get());
    EXPECT_EQ(shield->m_FloatOffset.y, 10.0f);
    EXPECT_EQ(shield->m_Offset.y, 10);
}

// The freed ball takes the lead ball's speed: the first ball in the list has a stored speed of 7,
// so the trapped ball's (0, 3) becomes (0, 7) at the same point, normal-sized and not trapped,
// while the trapped sprite dies.
TEST_F(Ball, TheShipReleasesATrappedBallIntoANewBallAtTheLeadSpeed) {
    CPlayerAI* player = new CStillShipAI;
    std::unique_ptr<CLayeredSprite> ship(NewShip(nullptr, 300, 560, player));
    NewBall(Balls(), 100, 100, 0, -7.0f);
    BallOf(Balls()->GetFirst())->SetSpeed(7.0f);
    CLayeredSprite* trapped = NewBall(m_Playfield.GetTrappedBallList(), 290, 540, 0, 3.0f, true);
    BallOf(trapped)->SetTrapped(true);
    BallOf(trapped)->HitPaddle(trapped, ship.get());
    EXPECT_TRUE(trapped->IsDead());
    ASSERT_EQ(Balls()->GetNum(), 2u);
    CSprite* freed = Balls()->GetLast();
    EXPECT_EQ(freed->m_Position, CFPoint(290, 540));
    EXPECT_EQ(freed->m_Velocity, CFPoint(0, 7.0f));
    EXPECT_FALSE(BallOf(freed)->IsSmall());
    EXPECT_FALSE(BallOf(freed)->IsTrapped());
}

// ---------------------------------------------------------------------------
// The after-bounce turns

TEST_F(Ball, ANearlyLevelBallIsTurnedAwayFromTheLevelAfterItsTime) {
    SeedWithoutRandomTurns(8);
    const float deg = kPi / 180;
    // At y 300 a ball in the level band turns 8 degrees further from level once more than 2000 ms
    // have passed since its first band bounce; at y 500 the wait is over 8000 ms and the turn is 2
    // degrees. Exactly 2000 ms does not turn.
    const struct { const char* name; float y, angle; uint32_t wait; float turned; } cases[] = {
        {"right and down, high: 8 degrees down", 300, 5 * deg, 2001, 13 * deg},
        {"right and up, high: 8 degrees up", 300, -5 * deg, 2001, -13 * deg},
        {"left and down, high", 300, kPi - 5 * deg, 2001, kPi - 13 * deg},
        {"left and up, high", 300, kPi + 5 * deg, 2001, kPi + 13 * deg},
        {"right and down, low: 2 degrees after 8 s", 500, 5 * deg, 8001, 7 * deg},
        {"not yet: 2000 ms is not past the limit", 300, 5 * deg, 2000, 5 * deg},
        {"low: 2001 ms is not enough", 500, 5 * deg, 2001, 5 * deg},
    };
    for (const auto& c : cases) {
        SeedWithoutRandomTurns(2);
        std::unique_ptr<CLayeredSprite> ball(NewBall(nullptr, 300, c.y, 0, 0));
        CBallAI* ai = BallOf(ball.get());
        ai->SetTrapped(true);                       // no speed gain: only the angle changes
        CFPoint v(kNormal, 0);
        v.Rotate(c.angle);
        ball->m_Velocity = v;
        // The fake tick sets the clock; the first bounce in the band stamps 1000 as the band's
        // start.
        CFakeTick::Now() = 1000;
        ai->AdjustBallAfterBouce(true);
        EXPECT_EQ(ai->GetNearlyHorizontalSince(), 1000u) << c.name;
        CFakeTick::Now() = 1000 + c.wait;
        ai->AdjustBallAfterBouce(true);
        const float got = std::atan2(ball->m_Velocity.y, ball->m_Velocity.x);
        // The wanted angle also goes through atan2 so that both fall in -pi..pi; the left-going
        // cases near pi would otherwise differ by 2 pi.
        const float want = std::atan2(std::sin(c.turned), std::cos(c.turned));
        EXPECT_NEAR(got, want, 3e-3f) << c.name;
    }
    // Each further bounce in the band turns again; leaving it clears the timer.
    SeedWithoutRandomTurns(4);
    std::unique_ptr<CLayeredSprite> ball(NewBall(nullptr, 300, 300, 0, 0));
    CBallAI* ai = BallOf(ball.get());
    ai->SetTrapped(true);
    // 0.01 down at kNormal across is about 0.1 degree off level, so after the 3000 ms wait the
    // turn lands near 8 degrees and the next band bounce lands near 16.
    ball->m_Velocity.Set(kNormal, 0.01f);
    CFakeTick::Now() = 1000;
    ai->AdjustBallAfterBouce(true);
    CFakeTick::Now() = 4000;
    ai->AdjustBallAfterBouce(true);
    EXPECT_NEAR(std::atan2(ball->m_Velocity.y, ball->m_Velocity.x), 8 * deg, 3e-3f);
    ai->AdjustBallAfterBouce(true);
    EXPECT_NEAR(std::atan2(ball->m_Velocity.y, ball->m_Velocity.x), 16 * deg, 3e-3f);
    ai->AdjustBallAfterBouce(true);
    EXPECT_EQ(ai->GetNearlyHorizontalSince(), 0u);
}

// Over 2000 straight-up bounces, each turn stays within 0.1746 radians, which is 10 degrees, and
// about one bounce in ten turns at all (200, give or take 45).
TEST_F(Ball, OneBounceInTenTurnsByUpToTenDegrees) {
    NetRand.Seed(5);
    int turned = 0;
    for (int i = 0; i < 2000; ++i) {
        std::unique_ptr<CLayeredSprite> ball(NewBall(nullptr, 300, 300, 0, 0));
        BallOf(ball.get())->SetTrapped(true);
        ball->m_Velocity.Set(0, -kNormal);
        BallOf(ball.get())->AdjustBallAfterBouce(true);
        // The angle is measured from straight up; 1e-4 tells an untouched bounce from a turned
        // one.
        const float a = std::atan2(ball->m_Velocity.x, -ball->m_Velocity.y);
        EXPECT_LE(std::fabs(a), 0.1746f);
        turned += std::fabs(a) > 1e-4f;
    }
    EXPECT_NEAR(turned, 200, 45);
}

// ---------------------------------------------------------------------------
// Multiplying

TEST_F(Ball, MultiplyingSpreadsTheBallsAroundTheCircle) {
    // A resting ball multiplied by 3 keeps its (0, 0) and gets two new balls at the stored speed,
    // 120 degrees either side of straight up: kNormal times sin 60 and cos 60 gives (±4.69, 2.71).
    // Each new ball starts at the same point with its own copy of the fire plug-in, tied to it.
    CLayeredSprite* ball = NewBall(Balls(), 300, 300, 0, 0);
    BallOf(ball)->AddPlugIn(new CBallPlugInFireBall);
    BallOf(ball)->Multiply(3, 0, 0);
    ASSERT_EQ(Balls()->GetNum(), 3u);
    EXPECT_EQ(ball->m_Velocity, CFPoint(0, 0));
    const float s = kNormal * 0.8660254f, c = kNormal * 0.5f;
    const CFPoint expected[] = {{s, c}, {-s, c}};
    CSprite* made = ball->m_pNext;
    for (const CFPoint& e : expected) {
        ASSERT_NE(made, nullptr);
        EXPECT_NEAR(made->m_Velocity.x, e.x, 1e-2f);
        EXPECT_NEAR(made->m_Velocity.y, e.y, 1e-2f);
        EXPECT_EQ(made->m_Position, ball->m_Position);
        EXPECT_EQ(made->GetLastPosition(), ball->m_Position);
        CBallPlugIn* fire = BallOf(made)->HasPlugIn(CBallPlugInFireBall::SGetClassInfo());
        ASSERT_NE(fire, nullptr);
        EXPECT_NE(fire, BallOf(ball)->GetPlugIn(0));    // a clone of its own
        EXPECT_EQ(fire->GetBall(), BallOf(made));
        made = made->m_pNext;
    }
    // None for a count below 2, at 100 balls or once the round is complete.
    BallOf(ball)->Multiply(1, 0, 0);
    BallOf(ball)->Multiply(0, 0, 0);
    EXPECT_EQ(Balls()->GetNum(), 3u);
    // Filling the list to 100 balls shows that a multiply of 8 then makes none.
    while (Balls()->GetNum() < 100)
        NewBall(Balls(), 300, 300, 0, 0);
    BallOf(ball)->Multiply(8, 0, 0);
    EXPECT_EQ(Balls()->GetNum(), 100u);
}

TEST_F(Ball, AShotPushTurnsTheBallButKeepsItsSpeed) {
    // A shot moving right at 10 turns a ball going up at kNormal so that across over up is 6 over
    // kNormal, as if 6 in the shot's direction were added before the velocity is scaled back to
    // kNormal.
    std::unique_ptr<CLayeredSprite> ball(NewBall(nullptr, 300, 300, 0, -kNormal));
    CSprite shot;
    shot.m_Velocity.Set(10, 0);
    BallOf(ball.get())->HitByObject(&shot);
    EXPECT_NEAR(Speed(ball.get()), kNormal, 1e-5f);
    EXPECT_GT(ball->m_Velocity.x, 0.0f);
    EXPECT_NEAR(ball->m_Velocity.x / -ball->m_Velocity.y, 6.0f / kNormal, 1e-4f);
}

// ---------------------------------------------------------------------------
// Plug-ins

TEST_F(Ball, AddingPlugInsKeepsOnePerClassAndDropsIncompatibleArt) {
    const CClassInfo* fire = CBallPlugInFireBall::SGetClassInfo();
    const CClassInfo* acid = CBallPlugInAcidBall::SGetClassInfo();
    const CClassInfo* bomb = CBallPlugInBombBall::SGetClassInfo();
    std::unique_ptr<CLayeredSprite> ball(NewBall(nullptr, 300, 300, 0, -kNormal));
    CBallAI* ai = BallOf(ball.get());

    // The first add calls Activate and then reselects the art; a second plug-in of the same class
    // raises the held one's level and is deleted.
    ai->AddPlugIn(new CLoggingPlugIn);
    EXPECT_EQ(CLoggingPlugIn::Log(), (std::vector<std::string>{"activate", "art"}));
    ai->AddPlugIn(new CLoggingPlugIn);              // the same class: its level rises, the newcomer goes
    EXPECT_EQ(CLoggingPlugIn::Log(), (std::vector<std::string>{"activate", "art", "level", "deleted"}));
    EXPECT_EQ(ai->GetNumPlugIns(), 1u);

    // Fire and acid are both art plug-ins, so fire replaces acid; bomb stays, leaving the logging,
    // bomb and fire plug-ins. Adding fire again keeps the held one, and a lookup by the base art
    // class finds it.
    ai->AddPlugIn(new CBallPlugInBombBall);
    ai->AddPlugIn(new CBallPlugInAcidBall);
    ai->AddPlugIn(new CBallPlugInFireBall);         // art plug-ins exclude each other; the rest stay
    EXPECT_EQ(ai->GetNumPlugIns(), 3u);
    EXPECT_NE(ai->HasPlugIn(bomb), nullptr);
    EXPECT_NE(ai->HasPlugIn(fire), nullptr);
    EXPECT_EQ(ai->HasPlugIn(acid), nullptr);
    CBallPlugIn* held = ai->HasPlugIn(fire);
    ai->AddPlugIn(new CBallPlugInFireBall);
    EXPECT_EQ(ai->HasPlugIn(fire), held);
    EXPECT_EQ(ai->HasPlugIn(CBallPlugInType1::SGetClassInfo()), held);     // found by its base too
    EXPECT_TRUE(ai->IsSpecialBall2());

    CBallPlugInAcidBall stranger;
    ai->RemovePlugIn(&stranger);                    // not held: ignored
    // Removing a held plug-in lowers the count; DisableSpecialMode2 then drops every plug-in left,
    // the logging one included.
    ai->RemovePlugIn(ai->HasPlugIn(bomb));
    EXPECT_EQ(ai->GetNumPlugIns(), 2u);
    ai->DisableSpecialMode2();
    EXPECT_EQ(ai->GetNumPlugIns(), 0u);
    EXPECT_FALSE(ai->IsSpecialBall2());
}

// Small mode halves the hit to 0.5, shrinks the core radius from 8 to 3 and swaps in the small
// shared polygon; a bomb plug-in leaves the half hit, while a rail plug-in restores a whole one.
TEST_F(Ball, HitsWithHalfAHitWhenSmallUnlessAPlugInDestroysInOne) {
    std::unique_ptr<CLayeredSprite> ball(NewBall(nullptr, 300, 300, 0, -kNormal));
    CBallAI* ai = BallOf(ball.get());
    EXPECT_EQ(ai->GetHitterStrength(), 1.0f);
    EXPECT_EQ(ai->GetCurrentCoreRadius(), 8.0f);
    EXPECT_EQ(ai->GetCollisionPolygon(ball.get()), CBallAI::GetNormalBallPolygon());
    ai->EnableSmallMode();
    EXPECT_EQ(ai->GetHitterStrength(), 0.5f);
    EXPECT_EQ(ai->GetCurrentCoreRadius(), 3.0f);
    EXPECT_EQ(ai->GetCollisionPolygon(ball.get()), CBallAI::GetSmallBallPolygon());
    EXPECT_TRUE(ai->IsSpecialBall2());
    ai->AddPlugIn(new CBallPlugInBombBall);
    EXPECT_EQ(ai->GetHitterStrength(), 0.5f);
    ai->AddPlugIn(new CBallPlugInRailBall);
    EXPECT_EQ(ai->GetHitterStrength(), 1.0f);
}

TEST_F(Ball, TheSharedPolygonsAreCirclesOfTwelveAndEightPoints) {
    const struct { CPolygon2D* polygon; uint32_t points; float radius; } cases[] = {
        {CBallAI::GetNormalBallPolygon(), 12, 9.0f}, {CBallAI::GetSmallBallPolygon(), 8, 3.0f},
    };
    // Each polygon is closed and holds one point more than its circle's point count; the first
    // point lies on the x axis at the radius.
    for (const auto& c : cases) {
        ASSERT_TRUE(c.polygon->IsClosed());
        EXPECT_EQ(c.polygon->GetNumPoints(), c.points + 1);
        EXPECT_NEAR(c.polygon->GetPoint(0).x, c.radius, 1e-5f);
        for (uint32_t i = 0; i < c.points; ++i)
            EXPECT_NEAR(c.polygon->GetPoint(i).GetLength(), c.radius, 1e-3f);
    }
}

TEST_F(Ball, HooksRunInListOrderFromTheBallsStepAndDraw) {
    CLayeredSprite* ball = NewBall(Balls(), 300, 300, 0, -1);
    BallOf(ball)->AddPlugIn(new CLoggingPlugIn);
    // Clearing the log after adding drops activate and art, leaving update from the playfield's
    // step and draw from the sprite's draw, in that order.
    CLoggingPlugIn::Log().clear();
    m_Playfield.Update(1.0f / 60);
    CFakeSurface surface;
    ball->Draw(&surface);
    EXPECT_EQ(CLoggingPlugIn::Log(), (std::vector<std::string>{"update", "draw"}));
}

TEST_F(Ball, TheArtPlugInPicksItsSequencesBySize) {
    std::unique_ptr<CLayeredSprite> ball(NewBall(nullptr, 300, 300, 0, -kNormal));
    CBallAI* ai = BallOf(ball.get());
    // The ball starts on "Ball" art; the plug-in's spark primary replaces it, small mode switches
    // to the default small sequence at frame 0, and DisableSpecialMode2 drops the plug-in and
    // brings back "Ball".
    EXPECT_EQ(ball->GetLayer(0)->m_pSequence, DefaultSequenceList.GetObject("Ball"));
    CBallPlugInType1* art = new CBallPlugInType1;
    art->ResetToDefault();
    EXPECT_EQ(art->GetSmallPrimarySequence(), uint32_t(DefaultSequenceList.Find("Small Ball")));
    art->SetPrimarySequence(CBallArt::kSpark);
    ai->AddPlugIn(art);
    EXPECT_EQ(ball->GetLayer(0)->m_pSequence, DefaultSequenceList.GetObject(CBallArt::kSpark));
    ai->EnableSmallMode();
    EXPECT_EQ(ball->GetLayer(0)->m_pSequence, DefaultSequenceList.GetObject("Small Ball"));
    EXPECT_EQ(ball->GetLayer(0)->m_FramePosition, 0.0f);
    ai->DisableSpecialMode2();
    EXPECT_EQ(ball->GetLayer(0)->m_pSequence, DefaultSequenceList.GetObject("Ball"));
}

TEST_F(Ball, TheArtPlugInTrailsBehindAMovingBallOnly) {
    CBallArt art(4);                                // generators that make sparks
    // A trail within a quarter turn of straight behind the ball.
    ParticleGeneratorInfoList.AddObjectToList(CBallArt::NewGenerator(4, 1.5f), "Narrow Trail");
    CLayeredSprite* ball = NewBall(Balls(), 300, 300, 0, -2);
    CBallPlugInType1* trail = new CBallPlugInType1;
    trail->ResetToDefault();
    trail->SetParticleGenerator(uint32_t(ParticleGeneratorInfoList.Find("Narrow Trail")));
    BallOf(ball)->AddPlugIn(trail);
    CSpriteList* front = m_Playfield.GetFrontEffectsList();
    BallOf(ball)->UpdatePlugIns();
    // A ball going up at 2 makes four sparks, each moving down, behind it; a stopped ball makes
    // none, and the zero sprite count also shows that Destroy freed the first four.
    EXPECT_EQ(front->GetNum(), 4u);
    for (CSprite* spark = front->GetFirst(); spark; spark = spark->m_pNext)
        EXPECT_GT(spark->m_Velocity.y, 0.0f);       // behind a ball going up
    front->Destroy();
    BallOf(ball)->SetStopped(true);
    BallOf(ball)->UpdatePlugIns();
    EXPECT_EQ(front->GetNum(), 0u);
    EXPECT_EQ(CEffectSpriteAI::s_SpriteCount, 0u);
    // Without generators or overlay the plug-in only changes the art.
    CLayeredSprite* plainBall = NewBall(Balls(), 200, 300, 0, -2);
    CBallPlugInType1* plain = new CBallPlugInType1;
    plain->ResetToDefault();
    BallOf(plainBall)->AddPlugIn(plain);
    // After ResetToDefault the plain plug-in has no generator and no overlay, so neither its
    // update nor its draw adds any effect.
    BallOf(plainBall)->UpdatePlugIns();
    CFakeSurface surface;
    plainBall->Draw(&surface);
    EXPECT_EQ(front->GetNum(), 0u);
}

TEST_F(Ball, TheArtPlugInDrawsItsOverlayOverTheBall) {
    // Overlay 0 draws nothing extra, so the ball's layer is the only blit; a spark overlay adds a
    // second one.
    const struct { uint32_t overlay; size_t blits; } cases[] = {{0, 1}, {CBallArt::kSpark, 2}};
    for (const auto& c : cases) {
        std::unique_ptr<CLayeredSprite> ball(NewBall(nullptr, 300, 300, 0, -kNormal));
        CBallPlugInType1* art = new CBallPlugInType1;
        art->ResetToDefault();
        art->SetPrimarySequence(uint32_t(DefaultSequenceList.Find("Ball")));
        art->SetOverlaySequence(c.overlay);
        BallOf(ball.get())->AddPlugIn(art);
        CFakeSurface surface(0x40, 32, 800, 600);
        ball->Draw(&surface);
        EXPECT_EQ(surface.m_Calls.size(), c.blits) << c.overlay;     // the ball's layer, then the overlay
    }
}

TEST_F(Ball, WallSparksComeFromTheBallsEdgeTowardsTheWall) {
    CBallArt art(1);
    SeedWithoutRandomTurns(1);
    // The ball at x 20 moving left is past the left limit of 22, so it is pulled to 22.1, and its
    // spark starts 11 to the left of that, at 11.1, on the ball's row.
    CLayeredSprite* ball = NewBall(Balls(), 20, 300, -3, 0);
    BallOf(ball)->Update(ball, 0);
    CSprite* spark = m_Playfield.GetFrontEffectsList()->GetFirst();
    ASSERT_NE(spark, nullptr);
    EXPECT_NEAR(spark->m_Position.x, 22.1f - 11.0f, 1e-4f);
    EXPECT_NEAR(spark->m_Position.y, 300.0f, 1e-4f);
}

}  // namespace

// ---------------------------------------------------------------------------
// The shipped art

namespace {

class BallData : public TempFolderTest {};

TEST_F(BallData, TheDataFolderHoldsTheBallsArtAndSparks) {
    const char* env = getenv("BRIX_DATA_DIR");
    // BRIX_DATA_DIR overrides the source tree's data folder; the assertion keeps room for the
    // terminator before strcpy writes into pDataDir, whose old value is restored at the end.
    const std::string data = env ? env : std::string(BRIX_SOURCE_DIR) + "/data";
    char saved[sizeof(pDataDir)];
    strcpy(saved, pDataDir);
    ASSERT_LT(data.size(), sizeof(pDataDir));
    strcpy(pDataDir, data.c_str());
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    ParticleGeneratorInfoList.BuildObjectList("Particle Generators", "Resources/Particles", 0);
    {
        // The playfield lives in its own scope, so its sprites are gone before the lists they draw
        // from are emptied.
        CPlayfield playfield;
        CLayeredSprite* ball = NewBall(playfield.GetBallList(), 300, 300, 0, -5);
        const CSequence* art = ball->GetLayer(0)->m_pSequence;
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(art->GetTotalFrames(), 8u);
        const CFrame* frame = ball->GetCurFrame();
        ASSERT_NE(frame, nullptr);
        CRect bounds;
        frame->GetClippingRect(&bounds);
        EXPECT_EQ(bounds.right - bounds.left, 18);      // the collision circle's size
        BallOf(ball)->EnableSmallMode();
        // Small art has 4 frames against the normal ball's 8.
        EXPECT_EQ(ball->GetLayer(0)->m_pSequence->GetTotalFrames(), 4u);
        // Every spark generator the ball asks for is there; a wall bounce makes its burst.
        ball->SetPosition(15, 300);
        ball->m_Velocity.Set(-3, 0);
        BallOf(ball)->DisableSpecialMode2();
        playfield.Update(1.0f / 60);
        EXPECT_GT(playfield.GetFrontEffectsList()->GetNum(), 0u);
    }
    DefaultSequenceList.RemoveAll();
    ParticleGeneratorInfoList.RemoveAll();
    strcpy(pDataDir, saved);
}

}  // namespace
