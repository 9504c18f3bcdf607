// The laser ball and its shots, and the laser sight: when the ball fires, in
// which directions and how often, where its shots end and what they pass; the
// segments the sight draws going down, going up from the ship and not at all.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/Rand.h"
#include "framework/LayeredSprite.h"
#include "framework/SpriteList.h"
#include "playfield/BallAI.h"
#include "playfield/BallLaser.h"
#include "playfield/LaserSight.h"
#include "playfield/Playfield.h"
#include "tests/common/BallFixtures.h"
#include "tests/common/FakeSurface.h"

using namespace BallFixtures;

namespace {

// Pi to six places; the cone check allows 0.01 radians of slack, which covers its rounding.
const float kPi = 3.141593f;

// Seeds NetRand with 7 before each test so shot counts repeat from run to run; members are built
// in declared order, so the art and the fake tick exist before the playfield and outlive it.
class BallLaser : public testing::Test {
protected:
    void SetUp() override                       { NetRand.Seed(7); }

    // The average delay is in seconds; the plug-in is not owned here, and every caller hands it
    // straight to AddPlugIn.
    CBallPlugInBallLaser* Laser(float delay) {
        CBallPlugInBallLaser* laser = new CBallPlugInBallLaser;
        laser->SetAverageShotDelay(delay);
        laser->SetLaserShotSequence(CBallArt::kSpark);
        return laser;
    }
    // Runs the ball's plug-ins for the updates, the ball held where it is; answers the shots made.
    uint32_t Fire(CLayeredSprite* ball, uint32_t updates) {
        // Taking the count first keeps shots left from earlier calls out of the answer.
        const uint32_t before = m_Playfield.GetShotList()->GetNum();
        for (uint32_t i = 0; i < updates; ++i)
            BallOf(ball)->UpdatePlugIns();
        return m_Playfield.GetShotList()->GetNum() - before;
    }
    // Builds a lone sprite driven by a laser-shot AI with spark art and the given velocity,
    // without putting it in any playfield list.
    CLayeredSprite* Shot(float x, float y, const CFPoint& velocity) {
        CLayeredSprite* sprite = new CLayeredSprite;
        sprite->SetPosition(x, y);
        (new CShotBallLaser)->Initialize(sprite, CBallArt::kSpark, velocity);
        return sprite;
    }

    CBallArt    m_Art;
    CFakeTick   m_Tick;
    CPlayfield  m_Playfield;
};

// A 2-second delay at 60 updates a second is 120 updates, so the chance is 1 in 120 per update;
// 500 pixels a second over 60 updates is the per-update shot speed; the cone runs from 45 to 315
// degrees, leaving 90 degrees around the heading empty.
TEST_F(BallLaser, ActivationWorksOutTheChanceTheShotSpeedAndTheCone) {
    CLayeredSprite* ball = NewBall(m_Playfield.GetBallList(), 300, 300, 0, -5);
    CBallPlugInBallLaser* laser = Laser(2.0f);
    BallOf(ball)->AddPlugIn(laser);
    EXPECT_FLOAT_EQ(laser->GetChanceToFire(), 1.0f / 120.0f);
    EXPECT_FLOAT_EQ(laser->GetShotSpeedPerUpdate(), 500.0f / 60.0f);
    EXPECT_FLOAT_EQ(laser->GetConeLower(), 45.0f);
    EXPECT_FLOAT_EQ(laser->GetConeUpper(), 315.0f);
    // Collected again: the held plug-in fires twice as often, the newcomer is gone.
    BallOf(ball)->AddPlugIn(Laser(2.0f));
    EXPECT_EQ(BallOf(ball)->GetNumPlugIns(), 1u);
    // Twice 1/120 is the chance a 1-second delay would give.
    EXPECT_FLOAT_EQ(laser->GetChanceToFire(), 2.0f / 120.0f);
}

// A 0.1-second delay is a 1-in-6 chance per update, so a moving ball would fire about 1000 times
// in 6000 updates; reseeding and comparing the next number shows that the resting ball also drew
// nothing from NetRand.
TEST_F(BallLaser, ARestingBallNeverFiresNorDrawsOnTheGamesRandomNumbers) {
    CLayeredSprite* ball = NewBall(m_Playfield.GetBallList(), 300, 300, 0, 0);
    BallOf(ball)->AddPlugIn(Laser(0.1f));
    NetRand.Seed(99);
    EXPECT_EQ(Fire(ball, 6000), 0u);
    const uint32_t next = NetRand.StandardRand();
    NetRand.Seed(99);
    EXPECT_EQ(next, NetRand.StandardRand());
    // Barely moving (one pixel a second) is still resting; a little more is moving.
    ball->m_Velocity.Set(1.0f / 60.0f, 0.0f);
    EXPECT_EQ(Fire(ball, 600), 0u);
    // One pixel a second is 1/60 per update and still counts as resting; 1.1/60 is past the limit,
    // and at 1 in 6 per update it fires well within 600 updates.
    ball->m_Velocity.Set(1.1f / 60.0f, 0.0f);
    EXPECT_GT(Fire(ball, 600), 0u);
}

// A 1-second delay is a 1-in-60 chance, so 30000 updates give about 500 shots; two collections
// double the chance to about 1000, each checked within 10 percent.
TEST_F(BallLaser, ShotsLeaveWithinTheConeAtTheShotSpeedAndTwoCollectionsHalveTheDelay) {
    const struct { const char* name; uint32_t collections; uint32_t expected; } cases[] = {
        {"collected once: one a second", 1, 500},
        {"collected twice: two a second", 2, 1000},
    };
    for (const auto& c : cases) {
        CLayeredSprite* ball = NewBall(m_Playfield.GetBallList(), 300, 300, 3, -4);
        for (uint32_t i = 0; i < c.collections; ++i)
            BallOf(ball)->AddPlugIn(Laser(1.0f));
        const uint32_t shots = Fire(ball, 30000);       // 500 seconds
        EXPECT_NEAR(double(shots), double(c.expected), 0.1 * double(c.expected)) << c.name;
        const float heading = ball->m_Velocity.GetAngle0To2PI();
        for (CSprite* shot = m_Playfield.GetShotList()->GetFirst(); shot; shot = shot->m_pNext) {
            EXPECT_NEAR(shot->m_Velocity.GetLength(), 500.0f / 60.0f, 1e-3f) << c.name;
            // The difference is folded into 0..pi so that 350 degrees and 10 degrees count as 20
            // apart.
            float off = std::fabs(shot->m_Velocity.GetAngle0To2PI() - heading);
            off = off > kPi ? 2 * kPi - off : off;
            EXPECT_GE(off, 0.25f * kPi - 0.01f) << c.name;   // never within 45 degrees of the ball's way
            // Fire never moves the ball, so each shot starts exactly where the ball still is.
            EXPECT_EQ(shot->m_Position, ball->m_Position) << c.name;
            EXPECT_EQ(shot->m_Damping, 1.0f) << c.name;
        }
        // Clears the shots and the ball so the next case counts and checks only its own.
        m_Playfield.DestryAllSprites();
    }
}

TEST_F(BallLaser, AShotDiesOnceItLeavesThePlayfieldsBounds) {
    // The shot lives on the edges x 11 and 626 and y 10 and 600, and dies a hundredth past them;
    // without the scoreboard the same table holds, so the shot keeps 626 as its right edge, unlike
    // the ball, whose right wall moves out to 800 - 11.
    const struct { float x, y; bool alive; } cases[] = {
        {626.0f, 300, true}, {626.01f, 300, false}, {11.0f, 300, true}, {10.99f, 300, false},
        {300, 10.0f, true}, {300, 9.99f, false}, {300, 600.0f, true}, {300, 600.01f, false},
    };
    for (bool scoreboard : {true, false}) {
        m_Playfield.SetBackground(nullptr, scoreboard);
        for (const auto& c : cases) {
            // Zero velocity keeps Update from moving it, so only the starting point decides.
            CLayeredSprite* shot = Shot(c.x, c.y, CFPoint(0, 0));
            shot->GetFirstAI()->Update(shot, 0);
            EXPECT_EQ(!shot->IsDead(), c.alive) << c.x << "," << c.y << (scoreboard ? "" : " without scoreboard");
        }
        m_Playfield.DestryAllSprites();
    }
}

TEST_F(BallLaser, AShotPassesBallsAndPointsAlongItsFlight) {
    CLayeredSprite* ball = NewBall(m_Playfield.GetBallList(), 300, 300, 3, -4);
    // Right, down, left and up give frame positions 1.0, 0.75, 0.5 and 0.25: a quarter of the
    // sequence for each quarter turn.
    const struct { CFPoint velocity; float frame; } cases[] = {
        {CFPoint(8, 0), 1.0f}, {CFPoint(0, 8), 0.75f}, {CFPoint(-8, 0), 0.5f}, {CFPoint(0, -8), 0.25f},
    };
    for (const auto& c : cases) {
        CLayeredSprite* shot = Shot(300, 300, c.velocity);
        EXPECT_NEAR(shot->GetLayer(0)->m_FramePosition, c.frame, 2e-4f);
        // The shot stays alive and the ball keeps its (3, -4): a laser shot passes through balls.
        CPlayfield::PlayerShotHitBallCollideFunction(shot, ball, 0);
        EXPECT_FALSE(shot->IsDead());
        EXPECT_EQ(ball->m_Velocity, CFPoint(3, -4));
    }
}

// ---------------------------------------------------------------------------
// Laser sight

class CLineSurface : public CFakeSurface {
public:
    // Each LineFloat call adds one segment; colour and width keep only the last call's values.
    struct CSegment { float x1, y1, x2, y2; };
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) override {
        m_Segments.push_back({x1, y1, x2, y2});
        m_Colour = colour;
        m_Width = width;
    }
    std::vector<CSegment>   m_Segments;
    CColor                  m_Colour;
    float                   m_Width = 0.0f;
};

class LaserSight : public BallLaser {
protected:
    // The sight of a ball at (x, y) moving (vx, vy), the ship at (300, 552).
    std::vector<CLineSurface::CSegment> Sight(float x, float y, float vx, float vy) {
        // The ship is made on the first call and kept for later calls in the same test.
        if (m_Playfield.GetShipList()->IsEmpty())
            NewShip(m_Playfield.GetShipList(), 300, 552, new CStillShipAI);
        CLayeredSprite* ball = NewBall(m_Playfield.GetBallList(), x, y, vx, vy);
        BallOf(ball)->AddPlugIn(new CPowerUpLaserSight);
        CLineSurface surface;
        BallOf(ball)->Draw(ball, &surface);
        m_Colour = surface.m_Colour;
        // Taking the ball out of the list before deleting it leaves only the ship, so the next
        // call draws one ball's sight.
        m_Playfield.GetBallList()->Remove(ball);
        delete ball;
        return surface.m_Segments;
    }
    CColor m_Colour;
};

// The clip rectangle is half-open (left 11 + R, top 10 + R, right 626 - R,
// bottom 620): a clipped line ends on its last row and column inside, 619 and 614.
TEST_F(LaserSight, StraightDownItIsOneSegmentToTheBottom) {
    // From (300, 400) straight down, the line ends on row 619, the last one inside the bottom at
    // 620; the sight is drawn in (255, 100, 100).
    const auto segments = Sight(300, 400, 0, 5);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_FLOAT_EQ(segments[0].x1, 300);
    EXPECT_FLOAT_EQ(segments[0].y1, 400);
    EXPECT_FLOAT_EQ(segments[0].x2, 300);
    EXPECT_FLOAT_EQ(segments[0].y2, 619);
    EXPECT_EQ(m_Colour.GetRed(), 255);
    EXPECT_EQ(m_Colour.GetGreen(), 100);
    EXPECT_EQ(m_Colour.GetBlue(), 100);
}

TEST_F(LaserSight, AShallowPathIsMirroredOffTheSideWallsSixSegmentsAtMost) {
    // Velocity (10, 0.2) drops 0.02 per pixel across, about 12 pixels over the 592 between the
    // walls, so the sight reaches its cap of six segments well above 619.
    const auto segments = Sight(100, 500, 10, 0.2f);
    ASSERT_EQ(segments.size(), 6u);
    for (size_t i = 0; i < segments.size(); ++i) {
        EXPECT_FLOAT_EQ(segments[i].x2, i % 2 == 0 ? 614.0f : 22.0f) << i;   // 626 - 11 and 11 + 11
        if (i) {
            EXPECT_EQ(segments[i].x1, segments[i - 1].x2) << i;
        }
    }
    EXPECT_LT(segments.back().y2, 619.0f);                  // stopped where it was
    // Steeper, it reaches the bottom after one wall.
    const auto steeper = Sight(500, 500, 10, 8);
    ASSERT_EQ(steeper.size(), 2u);
    EXPECT_FLOAT_EQ(steeper[1].y2, 619.0f);
}

TEST_F(LaserSight, NoSightGoingUpNorFarAboveTheShip) {
    // The ship is at 552: y 52 is 500 above it and gets no sight, y 53 is 499 above and gets one;
    // a level path never reaches the bottom and stops at the six-segment cap.
    const struct { const char* name; float y, vx, vy; size_t segments; } cases[] = {
        {"moving up", 400, 3, -4, 0},
        {"500 above the ship", 52, 0, 5, 0},
        {"499 above the ship", 53, 0, 5, 1},
        {"moving level: from wall to wall", 300, 5, 0, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sight(300, c.y, c.vx, c.vy).size(), c.segments) << c.name;
}

TEST_F(LaserSight, HeldOnTheShipItShowsTheLaunchUpToTheTopWall) {
    // A resting ball at y 530 shows its launch: offsets of 31 and 62 give 22.5 and 45 degrees, and
    // the top limit 21 is 509 above; at 45 degrees it meets the wall at 614 after 252 of rise and
    // runs back left for the other 257.
    const struct { const char* name; float x; size_t segments; float lastX; } cases[] = {
        {"above the centre: straight up", 300, 1, 300},
        {"31 right: 22.5 degrees", 331, 1, 331 + 509 * std::tan(0.3926991f)},
        {"62 right: 45 degrees, off the right wall", 362, 2, 614 - (509 - (614 - 362))},
    };
    for (const auto& c : cases) {
        const auto segments = Sight(c.x, 530, 0, 0);
        ASSERT_EQ(segments.size(), c.segments) << c.name;
        EXPECT_FLOAT_EQ(segments.back().y2, 21.0f) << c.name;
        EXPECT_NEAR(segments.back().x2, c.lastX, 0.5f) << c.name;
    }
}

}  // namespace
