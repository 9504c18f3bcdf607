// The collision passes of sprite lists: overlap passes with their callback
// order, and the polygon pass's sweep, bounce loop and reports, on sprites
// whose outline, last position and passability each test sets.

#include "framework/SpriteList.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "foundation/TableMath.h"
#include "framework/Polygon2D.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "tests/common/FrameFixtures.h"
#include "tests/common/SpriteFixtures.h"

namespace {

// Corners go top-left, top-right, bottom-right, bottom-left and the outline is closed. The
// coordinates are offsets from the sprite's position, so the brick box (0, -10, 20, 10) placed at
// x 5 has its left face at x 5, and the walls placed at -3 and 3 give the faces the bounce test
// describes.
CPolygon2D Box(float left, float top, float right, float bottom) {
    CPolygon2D polygon;
    polygon.AddPoint(left, top, uint32_t(-1));
    polygon.AddPoint(right, top, uint32_t(-1));
    polygon.AddPoint(right, bottom, uint32_t(-1));
    polygon.AddPoint(left, bottom, uint32_t(-1));
    polygon.Close();
    return polygon;
}

// A sprite with its own outline and last position; overlap is a box test.
class CTestSprite : public CSprite {
public:
    // Position is set to now and velocity to now minus last, so the whole move this step is the
    // displacement: 0 to 6 gives velocity (6, 0), and last equal to now makes a still obstacle.
    // The default half of 2 matches the 4-unit ball box.
    CTestSprite(const CPolygon2D* outline, CFPoint last, CFPoint now, float half = 2)
        : m_pOutline(outline), m_Last(last), m_Half(half) {
        SetPosition(now.x, now.y);
        m_Velocity = now - last;
        m_Flags = kSpriteDefaultFlags;
    }
    // The outline is borrowed, not owned: it belongs to the fixture or to the test's locals and
    // must outlive every pass that reads it.
    CPolygon2D* GetCollisionPolygon() override  { return const_cast<CPolygon2D*>(m_pOutline); }
    CFPoint GetLastPosition() const override    { return m_Last; }
    // The answer comes from the other sprite's flag, not this one's; the ghost test sets it on the
    // brick.
    bool GetIsPassable(const CSprite* other, const CCollideInputs*) const override {
        return static_cast<const CTestSprite*>(other)->m_PassThrough;
    }
    // Box overlap on centres: they overlap when their gap is below the sum of the halves on both
    // axes, strictly, so with halves of 2 centres 3 apart overlap and centres 4 apart do not.
    bool Collide(CSprite* other) override {
        const CTestSprite* o = static_cast<const CTestSprite*>(other);
        return FAbs(m_Position.x - o->m_Position.x) < m_Half + o->m_Half &&
               FAbs(m_Position.y - o->m_Position.y) < m_Half + o->m_Half;
    }
    bool CollideCircleWithRect(CSprite* other) override { return Collide(other); }

    const CPolygon2D*   m_pOutline;
    CFPoint             m_Last;
    float               m_Half;
    // Read through the other sprite's GetIsPassable; left false, every obstacle blocks.
    bool                m_PassThrough = false;
};

// One call of the polygon pass's report callback, copied so the test can check the outputs after
// the pass has returned.
struct CReport {
    CSprite*    mover;
    CSprite*    obstacle;
    bool        passable;
    CCollideOutputs outputs;
};
// Global because the callbacks are plain function pointers with no context; SetUp empties it
// before each test.
std::vector<CReport> g_Reports;

void Record(CSprite* mover, CSprite* obstacle, bool passable, const CCollideOutputs& outputs) {
    g_Reports.push_back({mover, obstacle, passable, outputs});
}

// One overlap-callback call; data tells which of the two callbacks made it, as the tests pass 0
// with the first and 1 with the second.
struct CPair {
    CSprite* a;
    CSprite* b;
    int data;
};
std::vector<CPair> g_Pairs;

void RecordPair(CSprite* a, CSprite* b, int data) {
    g_Pairs.push_back({a, b, data});
}

class SpriteListCollide : public testing::Test {
protected:
    // Clears both logs so every test sees only its own calls.
    void SetUp() override {
        g_Reports.clear();
        g_Pairs.clear();
    }
    // The list takes the sprite: destroying the list deletes it, so the tests don't delete these.
    CTestSprite* Add(CSpriteList* list, const CPolygon2D* outline, CFPoint last, CFPoint now) {
        CTestSprite* s = new CTestSprite(outline, last, now);
        list->Add(s);
        return s;
    }
    // The outlines are declared before the lists, so they are destroyed after them and stay alive
    // while the lists delete their sprites.
    const CPolygon2D m_Ball = Box(-2, -2, 2, 2);
    const CPolygon2D m_Brick = Box(0, -10, 20, 10);
    CSpriteList m_Bricks;
    CSpriteList m_Balls;
};

// ---------------------------------------------------------------------------
// The bounce examples

TEST_F(SpriteListCollide, AFaceThreeUnitsAheadStopsTheBallAndMirrorsTheRestOfItsMove) {
    CTestSprite* brick = Add(&m_Bricks, &m_Brick, {5, 0}, {5, 0});
    // The ball's right edge moves from 2 to 8, across the brick's face at 5.
    CTestSprite* ball = Add(&m_Balls, &m_Ball, {0, 0}, {6, 0});
    EXPECT_TRUE(m_Bricks.CollidePolyons(&Record, &m_Balls));
    EXPECT_FLOAT_EQ(ball->m_Position.x, -2.0f);         // 2 to the contact, 4 back
    EXPECT_EQ(ball->m_Position.y, 0.0f);
    EXPECT_EQ(ball->m_IntPosition, CPoint(-2, 0));
    EXPECT_EQ(ball->m_Velocity, CFPoint(-6, 0));
    ASSERT_EQ(g_Reports.size(), 1u);
    EXPECT_EQ(g_Reports[0].mover, ball);
    EXPECT_EQ(g_Reports[0].obstacle, brick);
    EXPECT_FALSE(g_Reports[0].passable);
    EXPECT_EQ(g_Reports[0].outputs.m_Normal, CFPoint(-1, 0));
    // A third of the 6-unit move is the 2 units to the contact; the other 4 are mirrored, taking
    // the ball from 2 back to -2.
    EXPECT_FLOAT_EQ(g_Reports[0].outputs.m_Ratio, 1.0f / 3);
    EXPECT_EQ(g_Reports[0].outputs.m_NewVelocity, CFPoint(-6, 0));
}

TEST_F(SpriteListCollide, ACornerPocketBouncesTwiceAndReportsOnlyTheSecondBrick) {
    const CPolygon2D wall = Box(0, -50, 20, 50), floor = Box(-50, 0, 50, 20);
    Add(&m_Bricks, &wall, {11, 0}, {11, 0});
    CTestSprite* ground = Add(&m_Bricks, &floor, {0, 11}, {0, 11});
    CTestSprite* ball = Add(&m_Balls, &m_Ball, {0, 0}, {12, 9});
    // Two bounces yet one report: the pass reports the brick of the final bounce, the floor with
    // normal (0, -1), while the velocity keeps both mirrorings.
    EXPECT_TRUE(m_Bricks.CollidePolyons(&Record, &m_Balls));
    ASSERT_EQ(g_Reports.size(), 1u);
    EXPECT_EQ(g_Reports[0].obstacle, ground);
    EXPECT_EQ(g_Reports[0].outputs.m_Normal, CFPoint(0, -1));
    EXPECT_EQ(ball->m_Velocity, CFPoint(-12, -9));
    EXPECT_LT(ball->m_Position.x, 8.0f);                // turned back from the wall
    EXPECT_LT(ball->m_Position.y, 8.0f);                // and up from the floor
}

TEST_F(SpriteListCollide, TheFifthBounceUndoesTheStepButKeepsTheBouncedVelocity) {
    // Faces at x -3 and +3 around a ball of half-width 0.5: its centre bounces between -1.5 and 1.5.
    const CPolygon2D left = Box(-20, -50, 0, 50), right = Box(0, -50, 20, 50), small = Box(-0.5f, -0.5f, 0.5f, 0.5f);
    Add(&m_Bricks, &left, {-3, 0}, {-3, 0});
    CTestSprite* rightWall = Add(&m_Bricks, &right, {3, 0}, {3, 0});
    CTestSprite* ball = Add(&m_Balls, &small, {0, 0}, {20, 0});  // contacts after 1.5, 4.5, 7.5, 10.5, 13.5
    EXPECT_TRUE(m_Bricks.CollidePolyons(&Record, &m_Balls));
    EXPECT_EQ(ball->m_Position, CFPoint(0, 0));         // back where the step began
    EXPECT_EQ(ball->m_Velocity, CFPoint(-20, 0));       // mirrored five times
    ASSERT_EQ(g_Reports.size(), 1u);
    // The contacts alternate right, left, right, left, right, so the fifth, at 13.5 of the 20
    // units, is on the right wall; at that bounce the ball is put back at its start and the report
    // has ratio 0 with no move and no contact point.
    EXPECT_EQ(g_Reports[0].obstacle, rightWall);
    EXPECT_EQ(g_Reports[0].outputs.m_Ratio, 0.0f);
    EXPECT_EQ(g_Reports[0].outputs.m_MoveToContact, CFPoint(0, 0));
    EXPECT_EQ(g_Reports[0].outputs.m_ContactPoint, CFPoint(0, 0));
}

TEST_F(SpriteListCollide, APassableBrickIsReportedWithAnEmptyRecordAndTheBallGoesThrough) {
    CTestSprite* ghost = Add(&m_Bricks, &m_Brick, {5, 0}, {5, 0});
    ghost->m_PassThrough = true;
    CTestSprite* ball = Add(&m_Balls, &m_Ball, {0, 0}, {6, 0});
    // Passing through is not a collision, so the pass returns false; the ball keeps its whole move
    // and velocity, and the report carries passable true with a zero normal and a ratio of 1.
    EXPECT_FALSE(m_Bricks.CollidePolyons(&Record, &m_Balls));
    EXPECT_EQ(ball->m_Position, CFPoint(6, 0));
    EXPECT_EQ(ball->m_Velocity, CFPoint(6, 0));
    ASSERT_EQ(g_Reports.size(), 1u);
    EXPECT_TRUE(g_Reports[0].passable);
    EXPECT_EQ(g_Reports[0].obstacle, ghost);
    EXPECT_EQ(g_Reports[0].outputs.m_Normal, CFPoint(0, 0));
    EXPECT_EQ(g_Reports[0].outputs.m_Ratio, 1.0f);
}

TEST_F(SpriteListCollide, SkippedPairs) {
    // Each case must leave the pair alone: the pass returns false, reports nothing, and the ball
    // keeps its full move to x 6.
    struct { const char* name; CFPoint brickLast; CFPoint brickNow; CFPoint ballLast; } cases[] = {
        {"a brick that jumped 400 units", {505, 0}, {5, 0}, {0, 0}},
        {"a brick not placed yet", {-9999, -9999}, {5, 0}, {0, 0}},
        {"a ball not placed yet", {5, 0}, {5, 0}, {-9999, -9999}},
    };
    for (const auto& c : cases) {
        // SetUp runs once for the whole loop, so each case empties the log itself.
        g_Reports.clear();
        // Fresh lists per case keep earlier cases' sprites out, and delete this case's sprites
        // when the iteration ends.
        CSpriteList bricks, balls;
        bricks.Add(new CTestSprite(&m_Brick, c.brickLast, c.brickNow));
        CTestSprite* ball = new CTestSprite(&m_Ball, c.ballLast, {6, 0});
        balls.Add(ball);
        EXPECT_FALSE(bricks.CollidePolyons(&Record, &balls)) << c.name;
        EXPECT_TRUE(g_Reports.empty()) << c.name;
        EXPECT_EQ(ball->m_Position, CFPoint(6, 0)) << c.name;
    }
}

TEST_F(SpriteListCollide, AStationarySpriteIsHitByAnObstacleMovingIntoIt) {
    // The brick's face sweeps from x 5 to -1, across the ball's right edge at 2.
    CTestSprite* brick = Add(&m_Bricks, &m_Brick, {5, 0}, {-1, 0});  // moved 6 left this step
    CTestSprite* ball = Add(&m_Balls, &m_Ball, {0, 0}, {0, 0});
    // The still ball gets a report with the brick's face normal (-1, 0) for the brick moving into
    // it, and the ball itself does not move.
    EXPECT_TRUE(m_Bricks.CollidePolyons(&Record, &m_Balls));
    ASSERT_EQ(g_Reports.size(), 1u);
    EXPECT_EQ(g_Reports[0].obstacle, brick);
    EXPECT_EQ(g_Reports[0].outputs.m_Normal, CFPoint(-1, 0));
    EXPECT_EQ(ball->m_Position, CFPoint(0, 0));
}

TEST_F(SpriteListCollide, AGrazingContactSlidesAlongTheSurface) {
    const CPolygon2D floor = Box(-50, 0, 50, 20);
    // 1.05 below the ball: within the fat edge's margin, so it touches from the start.
    CTestSprite* ground = Add(&m_Bricks, &floor, {0, 3.05f}, {0, 3.05f});
    CTestSprite* ball = Add(&m_Balls, &m_Ball, {0, 0}, {6, 0.1f});
    EXPECT_TRUE(m_Bricks.CollidePolyons(&Record, &m_Balls));
    ASSERT_EQ(g_Reports.size(), 1u);
    EXPECT_EQ(g_Reports[0].obstacle, ground);
    // Only the part of the velocity going into the floor is dropped, so the ball slides the whole
    // 6 units along it.
    EXPECT_NEAR(ball->m_Velocity.x, 6.0f, 1e-6f);
    EXPECT_EQ(ball->m_Velocity.y, 0.0f);                // the 0.1 into the floor is absorbed
    // Touching at the start of the step, so the contact comes at ratio 0.
    EXPECT_EQ(g_Reports[0].outputs.m_Ratio, 0.0f);
    EXPECT_NEAR(ball->m_Position.x, 6.0f, 1e-5f);      // the whole move, along the floor
    EXPECT_EQ(ball->m_Position.y, 0.0f);
}

TEST_F(SpriteListCollide, CheckCollideAsAQueryStopsAtTheFirstBlockingObstacle) {
    Add(&m_Bricks, &m_Brick, {5, 0}, {5, 0});
    Add(&m_Bricks, &m_Brick, {40, 0}, {40, 0});
    CTestSprite* ball = new CTestSprite(&m_Ball, {0, 0}, {0, 0});
    // The query takes its move as a direction and length set by CalcNormalAndLength: 60 units
    // right from (0, 0), past both bricks.
    CCollideInputs in;
    const CFPoint move(60, 0);
    in.CalcNormalAndLength(&move);
    CFPoint at(0, 0);
    // With no outputs and no hit pointer the call only answers whether anything blocks.
    EXPECT_TRUE(m_Bricks.PolygonCheckCollide(nullptr, &at, &in, nullptr, nullptr, ball));
    CSprite* hit = nullptr;
    CCollideOutputs out;
    EXPECT_TRUE(m_Bricks.PolygonCheckCollide(nullptr, &at, &in, &out, &hit, ball));
    EXPECT_EQ(hit, m_Bricks.GetFirst());                // the earlier of the two
    // 2 of the 60 units reach the brick at 5, the same 2 units as in the first bounce example.
    EXPECT_FLOAT_EQ(out.m_Ratio, 2.0f / 60);
    // The ball was never added to a list, so the test deletes it.
    delete ball;
}

// ---------------------------------------------------------------------------
// Overlap passes

TEST_F(SpriteListCollide, OverlapPassesCallBothCallbacksInOrder) {
    CSpriteList a, b;
    CTestSprite* a0 = Add(&a, &m_Ball, {0, 0}, {0, 0});
    CTestSprite* a1 = Add(&a, &m_Ball, {3, 0}, {3, 0});
    CTestSprite* a2 = Add(&a, &m_Ball, {50, 0}, {50, 0});
    CTestSprite* b0 = Add(&b, &m_Ball, {1, 0}, {1, 0});
    a1->m_Flags &= ~kSpriteVisible;                     // an invisible sprite of the walked list is left out
    // The first callback gets (a's sprite, b's sprite, 0) and the second the same pair swapped
    // with 1: a0 and b0 are 1 apart and overlap, while a2 at 50 meets nothing.
    EXPECT_TRUE(a.Collide(&RecordPair, 0, &b, &RecordPair, 1));
    ASSERT_EQ(g_Pairs.size(), 2u);
    EXPECT_TRUE(g_Pairs[0].a == a0 && g_Pairs[0].b == b0 && g_Pairs[0].data == 0);
    EXPECT_TRUE(g_Pairs[1].a == b0 && g_Pairs[1].b == a0 && g_Pairs[1].data == 1);

    // Against itself each pair once, the earlier sprite first.
    g_Pairs.clear();
    a1->m_Flags |= kSpriteVisible;
    // Against itself, a0 and a1, 3 apart, are the only overlapping pair, and a null second
    // callback gives one call for it.
    EXPECT_TRUE(a.Collide(&RecordPair, 0, &a, nullptr, 1));
    ASSERT_EQ(g_Pairs.size(), 1u);
    EXPECT_TRUE(g_Pairs[0].a == a0 && g_Pairs[0].b == a1);

    // Against one sprite, never itself.
    g_Pairs.clear();
    // a1, 3 from a0, overlaps it; a0 is skipped and a2 is too far. The walked list's sprite comes
    // first.
    EXPECT_TRUE(a.Collide(&RecordPair, 0, static_cast<CSprite*>(a0), nullptr, 1));
    ASSERT_EQ(g_Pairs.size(), 1u);
    EXPECT_TRUE(g_Pairs[0].a == a1 && g_Pairs[0].b == a0);
    g_Pairs.clear();
    // a2 overlaps nothing, so the pass returns false with no call.
    EXPECT_FALSE(a.Collide(&RecordPair, 0, static_cast<CSprite*>(a2), nullptr, 1));
    EXPECT_TRUE(g_Pairs.empty());
}

// The ball-against-ship pass rests on the sprites' own pixel test: at 32 bits it fires
// when the images share a set pixel and stays quiet one row apart.
TEST_F(SpriteListCollide, TheOverlapPassFiresThroughThePixelTestAt32Bits) {
    // The scope object keeps the default depth at 32 for this test.
    DefaultDepth scope(32);
    CSequence ballArt, shipArt;                         // outlive the lists and their sprites
    ballArt.AddFrame(SpriteFixtures::NewSolidFrame(6, 6, 32, 3));
    shipArt.AddFrame(SpriteFixtures::NewSolidFrame(40, 8, 32, 9));
    CSpriteList balls, ships;
    // A plain CSprite, not the test sprite, so the overlap goes through the sprite's own pixel
    // test.
    CSprite* ball = new CSprite;
    ball->SetFrameSequence(&ballArt);
    balls.Add(ball);
    CSprite* ship = new CSprite;
    ship->SetFrameSequence(&shipArt);
    ship->SetPosition(0, 5);
    ships.Add(ship);
    struct { float y; bool hit; } cases[] = {{0, true}, {-1, false}};   // rows 0-5 and -1-4 against 5-12
    for (const auto& c : cases) {
        g_Pairs.clear();
        ball->SetPosition(10, c.y);
        EXPECT_EQ(balls.Collide(&RecordPair, 0, &ships, nullptr, 1), c.hit) << c.y;
        ASSERT_EQ(g_Pairs.size(), c.hit ? 1u : 0u) << c.y;
        if (c.hit) {
            EXPECT_TRUE(g_Pairs[0].a == ball && g_Pairs[0].b == ship && g_Pairs[0].data == 0);
        }
    }
}

TEST_F(SpriteListCollide, TheNearestOverlapIsTheOnlyOneReported) {
    CSpriteList a, b;
    CTestSprite* a0 = Add(&a, &m_Ball, {0, 0}, {0, 0});
    Add(&b, &m_Ball, {3, 0}, {3, 0});
    CTestSprite* nearest = Add(&b, &m_Ball, {0, 1}, {0, 1});
    Add(&b, &m_Ball, {-1, -1}, {-1, -1});               // as near: the first one wins
    // All three of b overlap a0 by the box test, with centre gaps of at most 3 on each axis, yet
    // each callback is called once, with the nearest.
    EXPECT_TRUE(a.CollideCircleWithRect(&RecordPair, 0, &b, &RecordPair, 1));
    ASSERT_EQ(g_Pairs.size(), 2u);
    EXPECT_TRUE(g_Pairs[0].a == a0 && g_Pairs[0].b == nearest);
    EXPECT_TRUE(g_Pairs[1].a == nearest && g_Pairs[1].b == a0);
}

}  // namespace
