// A ball against real bricks: the brick side of a hit (hits, partial hits,
// destroying, blasting neighbours, fuses, passing, infecting), the ball's
// brick hit for plain, trapped, small, fire, rail and acid balls, and a
// minute of one ball among walls, a row of one-hit bricks and the ship whose
// every contact is logged and held against a stored table.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bricks/BrickBase.h"
#include "bricks/BrickPlayfieldServices.h"
#include "framework/Polygon2D.h"
#include "playfield/BallPlugInKinds.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "tests/common/BallFixtures.h"
#include "tests/common/PlayfieldFixtures.h"

using namespace BallFixtures;

namespace {

// A brick destroyed by its n-th counted hit (0: never), with the answers of the kinds given.
class CTestBrick : public CBrickBase {
public:
    // The outline is a box from -16 to 16 across and -8 to 8 down around the sprite. The brick
    // owns it and deletes it in its destructor.
    explicit CTestBrick(uint32_t hits) : m_HitsToDestroy(hits), m_pOutline(PlayfieldFixtures::NewBox(-16, -8, 16, 8)) {}
    ~CTestBrick() override                          { delete m_pOutline; }

    bool NeedToDestroyToWin() override              { return m_HitsToDestroy != 0; }
    CPolygon2D* GetCollisionPolygon(CSprite*) override { return m_pOutline; }
    // An obstacle absorbs every hit. Otherwise AddPartialHit returns false while the hitter's
    // strength has not yet made up a whole hit. For example, a small ball needs two calls per
    // counted hit, so a 3-hit brick takes six.
    int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint&) override {
        if (!m_HitsToDestroy)
            return kHitAbsorbed;
        if (!AddPartialHit(hitter))
            return kHitAbsorbed;
        return ++m_Hits >= m_HitsToDestroy ? kHitDestroy : kHitCounted;
    }
    bool HitterShouldPass(const CHitterOfBricks*) override { return m_Passable; }
    bool IsAnIndestructibleObstacle() override      { return m_HitsToDestroy == 0; }
    // Refusing infection is what makes an acid ball fall back to a plain hit in the cases further
    // down.
    void AboutToInfect(CInfectParams* params) override { params->m_Refuse = m_RefuseInfection; }
    // Records who destroyed the brick and how many times DoDestroy ran. It returns the configured
    // answer so tests can have the kind refuse, or go quietly.
    int DoDestroy(CDestroyParams* params) override {
        m_DestroyedBy = params->m_pDestroyer;
        ++m_DoDestroys;
        return m_DestroyAnswer;
    }

    uint32_t            m_HitsToDestroy;
    uint32_t            m_Hits = 0;
    bool                m_Passable = false;
    bool                m_RefuseInfection = false;
    int                 m_DestroyAnswer = kDestroyed;
    uint32_t            m_DoDestroys = 0;
    CSpriteAI*          m_DestroyedBy = nullptr;
    CPolygon2D*         m_pOutline;
};

// Counts the bricks the ball reports destroyed, and the dissolving of the acid ball.
std::vector<std::string>& Reports() {
    // A single list shared by every plug-in instance. It is cleared in SetUp and again before each
    // case that reads it.
    static std::vector<std::string> reports;
    return reports;
}

class CReportingPlugIn : public CBallPlugIn {
public:
    void Activate(CActivateParams*) override        {}
    void BallDestroyedBrick(CDestroyedBrickParams* params) override {
        // A report with no brick shows up as "?" and so fails the expected strings.
        Reports().push_back(params->m_pBrick ? "destroyed" : "?");
    }
};

class CTestAcid : public CBallPlugInAcidBall {
public:
    // Records the moment the acid starts on a brick. That comes before the ball's own "destroyed"
    // report, as the cases expect.
    void AcidDestoyedBrick(CBrickBase*) override    { Reports().push_back("dissolving"); }
};

class BallHitsBrick : public testing::Test {
protected:
    void SetUp() override {
        Reports().clear();
        // Install returns the services it replaces. They are kept so TearDown can restore them
        // after this test's own brick services are installed.
        m_PreviousBricks = CPlayfieldBrickServices::Install(nullptr);
        InstallBrickPlayfieldServices();
        m_Playfield.SetMenuRoundIndex(0);
        NetRand.Seed(3);
    }
    void TearDown() override                        { CPlayfieldBrickServices::Install(m_PreviousBricks); }

    CLayeredSprite* AddBrick(float x, float y, CTestBrick* brick) {
        CLayeredSprite* sprite = new CLayeredSprite;
        sprite->SetPosition(x, y);
        // The last position is set to the current one, so the brick starts with no movement
        // recorded since a previous step.
        sprite->SetLastPosition(&sprite->m_Position);
        sprite->AttachAI(brick);
        m_Playfield.GetBrickList()->Add(sprite);
        return sprite;
    }
    static CTestBrick* BrickOf(CSprite* sprite)     { return static_cast<CTestBrick*>(sprite->GetFirstAI()); }
    // The ball hits the brick from below, as the polygon pass reports it.
    static void Hit(CLayeredSprite* ball, CLayeredSprite* brick, bool passed = false) {
        // The normal (0, 1) and the flag stand in for what the polygon pass would report. Passing
        // true tells the ball it went through the brick.
        BallOf(ball)->HitBrick(ball, brick, passed, CFPoint(0, 1));
    }

    CBallArt                    m_Art;
    CFakeTick                   m_Tick;
    CPlayfieldBrickServices*    m_PreviousBricks = nullptr;
    // Declared last, so the playfield and its sprites are destroyed before the tick and ball art
    // above, members being destroyed in reverse order.
    CPlayfield                  m_Playfield;
};

// ---------------------------------------------------------------------------
// The brick side

TEST_F(BallHitsBrick, AHitCountsTheHittersStrengthTowardsWholeHits) {
    // The last column is how many hits the brick lasts. A small ball doubles it, and a bomb
    // plug-in does not restore full strength.
    const struct { const char* name; bool small; CClassInfo* plugIn; uint32_t hits, hitsToGo; } cases[] = {
        {"normal ball, 1-hit brick", false, nullptr, 1, 1},
        {"normal ball, 3-hit brick", false, nullptr, 3, 3},
        {"small ball, 1-hit brick: two hits", true, nullptr, 1, 2},
        {"small ball, 3-hit brick: six hits", true, nullptr, 3, 6},
        {"small ball with a bomb: still half", true, CBallPlugInBombBall::SGetClassInfo(), 2, 4},
    };
    for (const auto& c : cases) {
        CLayeredSprite* brick = AddBrick(300, 100, new CTestBrick(c.hits));
        CLayeredSprite* ball = NewBall(m_Playfield.GetBallList(), 300, 120, 0, -3, c.small);
        if (c.plugIn)
            BallOf(ball)->AddPlugIn(static_cast<CBallPlugIn*>(c.plugIn->New(__FILE__, __LINE__)));
        uint32_t hits = 0;
        // The cap of 10 ends a case whose brick never dies, instead of looping forever.
        while (!brick->IsDead() && hits < 10) {
            Hit(ball, brick);
            ++hits;
        }
        EXPECT_EQ(hits, c.hitsToGo) << c.name;
        EXPECT_EQ(BrickOf(brick)->m_DestroyedBy, BallOf(ball)) << c.name;
        m_Playfield.DestryAllSprites();
    }
}

TEST_F(BallHitsBrick, DestroyRunsOnceAndKindsMayRefuse) {
    CLayeredSprite* brick = AddBrick(300, 100, new CTestBrick(1));
    CBrickBase::CDestroyParams params = {nullptr, 0};
    // A second Destroy on a dead brick still returns 1, but DoDestroy has run only once.
    EXPECT_EQ(BrickOf(brick)->Destroy(&params), 1u);
    EXPECT_EQ(BrickOf(brick)->Destroy(&params), 1u);   // already dead: nothing more
    EXPECT_EQ(BrickOf(brick)->m_DoDestroys, 1u);
    CLayeredSprite* stubborn = AddBrick(300, 200, new CTestBrick(1));
    // A refused destroy returns 0 and leaves the brick alive. DestroyAndExplodeNeighbors then
    // reports false and blasts nothing.
    BrickOf(stubborn)->m_DestroyAnswer = CBrickBase::kDestroyRefused;
    EXPECT_EQ(BrickOf(stubborn)->Destroy(&params), 0u);
    EXPECT_FALSE(stubborn->IsDead());
    EXPECT_FALSE(BrickOf(stubborn)->DestroyAndExplodeNeighbors(1.0f, 0.0f));
}

TEST_F(BallHitsBrick, ABlastDestroysTheBricksWithinItsEllipse) {
    // At scale 1.1 the blast reaches a neighbour 43 across but not 45, and 26 down but not 27. At
    // 0.75 it reaches 29 across but not 31. A fuse is counted in updates at 60 a second: 0.5 s
    // gives 30, 5 s stops at 99, and 0.001 s still gives 1.
    const struct { const char* name; float scale, fuse; uint32_t answer; float dx, dy; bool gone; uint32_t fuseUpdates; } cases[] = {
        {"fire, normal: 43 across", 1.1f, 0, CBrickBase::kDestroyed, 43, 0, true, 0},
        {"fire, normal: 45 across", 1.1f, 0, CBrickBase::kDestroyed, 45, 0, false, 0},
        {"fire, normal: 26 down", 1.1f, 0, CBrickBase::kDestroyed, 0, 26, true, 0},
        {"fire, normal: 27 down", 1.1f, 0, CBrickBase::kDestroyed, 0, 27, false, 0},
        {"fire, small: 29 across", 0.75f, 0, CBrickBase::kDestroyed, 29, 0, true, 0},
        {"fire, small: 31 across", 0.75f, 0, CBrickBase::kDestroyed, 31, 0, false, 0},
        {"a quiet kind blasts nothing", 1.1f, 0, CBrickBase::kDestroyedQuietly, 10, 0, false, 0},
        {"a fuse instead of a blast", 1.1f, 0.5f, CBrickBase::kDestroyed, 10, 0, false, 30},
        {"a long fuse stops at 99", 1.1f, 5.0f, CBrickBase::kDestroyed, 10, 0, false, 99},
        {"a short fuse is one update", 1.1f, 0.001f, CBrickBase::kDestroyed, 10, 0, false, 1},
    };
    for (const auto& c : cases) {
        CLayeredSprite* hit = AddBrick(300, 100, new CTestBrick(1));
        BrickOf(hit)->m_DestroyAnswer = c.answer;
        CLayeredSprite* neighbour = AddBrick(300 + c.dx, 100 + c.dy, new CTestBrick(1));
        // The obstacle sits mirrored on the other side of the hit brick and must get no fuse in
        // any case.
        CLayeredSprite* obstacle = AddBrick(300 - c.dx, 100 - c.dy, new CTestBrick(0));
        // The call reports true even for a kind that goes quietly and blasts nothing.
        EXPECT_TRUE(BrickOf(hit)->DestroyAndExplodeNeighbors(c.scale, c.fuse)) << c.name;
        EXPECT_TRUE(hit->IsDead()) << c.name;
        EXPECT_EQ(neighbour->IsDead(), c.gone) << c.name;
        EXPECT_EQ(BrickOf(neighbour)->GetFuse(), c.fuseUpdates) << c.name;
        EXPECT_EQ(BrickOf(obstacle)->GetFuse(), 0u) << c.name;          // obstacles take no fuse
        m_Playfield.DestryAllSprites();
    }
}

// ---------------------------------------------------------------------------
// The ball's brick hit

TEST_F(BallHitsBrick, TheBallsPlugInsDecideHowABrickGoes) {
    // Points at each case's new brick, so its infection answer can be set after AddBrick has taken
    // it.
    CTestBrick* probe = nullptr;
    const struct {
        // plugIn indexes the kinds array below: 0 none, 1 fire, 2 rail, 3 acid. Report is the
        // space-joined list of reports, empty for none.
        const char* name; bool trapped, small; int plugIn; uint32_t hits; bool refuse, passable;
        bool gone; const char* report;
    } cases[] = {
        {"plain ball, 1-hit", false, false, 0, 1, false, false, true, "destroyed"},
        {"plain ball, 2-hit", false, false, 0, 2, false, false, false, ""},
        {"trapped ball: unharmed", true, true, 0, 1, false, false, false, ""},
        {"fire ball, 3-hit: gone", false, false, 1, 3, false, false, true, "destroyed"},
        {"rail ball, 3-hit: gone", false, false, 2, 3, false, false, true, "destroyed"},
        {"acid ball: dissolving", false, false, 3, 3, false, false, false, "dissolving destroyed"},
        {"acid ball, refused: a plain hit", false, false, 3, 2, true, false, false, ""},
        {"acid ball, refused, 1-hit", false, false, 3, 1, true, false, true, "destroyed"},
    };
    for (const auto& c : cases) {
        Reports().clear();
        CLayeredSprite* brick = AddBrick(300, 100, probe = new CTestBrick(c.hits));
        probe->m_RefuseInfection = c.refuse;
        CLayeredSprite* ball = NewBall(m_Playfield.GetBallList(), 300, 120, 0, -3, c.small);
        BallOf(ball)->SetTrapped(c.trapped);
        BallOf(ball)->AddPlugIn(new CReportingPlugIn);
        CBallPlugIn* kinds[] = {nullptr, new CBallPlugInFireBall, new CBallPlugInRailBall, new CTestAcid};
        if (kinds[c.plugIn])
            BallOf(ball)->AddPlugIn(kinds[c.plugIn]);
        Hit(ball, brick);
        EXPECT_EQ(brick->IsDead(), c.gone) << c.name;
        std::string report;
        for (const std::string& r : Reports())
            report += (report.empty() ? "" : " ") + r;
        EXPECT_EQ(report, c.report) << c.name;
        m_Playfield.DestryAllSprites();
    }
}

TEST_F(BallHitsBrick, ARailBallPassesBricksButNotObstacles) {
    CLayeredSprite* brick = AddBrick(300, 100, new CTestBrick(3));
    CLayeredSprite* obstacle = AddBrick(400, 100, new CTestBrick(0));
    CLayeredSprite* ball = NewBall(m_Playfield.GetBallList(), 300, 120, 0, -3);
    // By default the ball bounces off. Only the brick's own HitterShouldPass, or a rail plug-in on
    // a brick that can be destroyed, lets it pass.
    EXPECT_FALSE(ball->GetIsPassable(brick, nullptr));
    BrickOf(brick)->m_Passable = true;                  // the brick's own say
    EXPECT_TRUE(ball->GetIsPassable(brick, nullptr));
    BrickOf(brick)->m_Passable = false;
    BallOf(ball)->AddPlugIn(new CBallPlugInRailBall);
    EXPECT_TRUE(ball->GetIsPassable(brick, nullptr));
    EXPECT_FALSE(ball->GetIsPassable(obstacle, nullptr));
    // Passing through it the ball destroys it and keeps its speed.
    const float speed = ball->m_Velocity.GetLength();
    Hit(ball, brick, true);
    EXPECT_TRUE(brick->IsDead());
    // Exact equality: passing through must leave the speed untouched, not merely close to it.
    EXPECT_EQ(ball->m_Velocity.GetLength(), speed);
}

TEST_F(BallHitsBrick, ARailBallRunsThroughARowInThePlayfield) {
    std::vector<CLayeredSprite*> row;
    // Five 2-hit bricks stacked 20 apart from 100 to 180, straight above a ball at 200 moving up
    // at 5.
    for (int i = 0; i < 5; ++i)
        row.push_back(AddBrick(300, 100 + 20.0f * float(i), new CTestBrick(2)));
    CLayeredSprite* ball = NewBall(m_Playfield.GetBallList(), 300, 200, 0, -5);
    BallOf(ball)->AddPlugIn(new CBallPlugInRailBall);
    for (int step = 0; step < 30; ++step)
        m_Playfield.Update(1.0f / 60);
    EXPECT_EQ(m_Playfield.GetBrickList()->GetNum(), 0u);
    // The rail ball clears the whole column without being deflected sideways.
    EXPECT_EQ(ball->m_Velocity.x, 0.0f);
}

// ---------------------------------------------------------------------------
// A minute of one ball

// Logs every contact of the ball with the step, where and how fast.
class CLoggedBall : public CBallAI {
public:
    void Update(CSprite* sprite, unsigned int a) override {
        const CFPoint before = sprite->m_Velocity;
        CBallAI::Update(sprite, a);
        const CFPoint& after = sprite->m_Velocity;
        // Any sign flip of a velocity component during the update is logged as "wall", whatever
        // caused it.
        if ((before.x < 0) != (after.x < 0) || (before.y < 0) != (after.y < 0))
            Note("wall", sprite);
    }
    void HitBrick(CLayeredSprite* ball, CLayeredSprite* brick, bool passed, const CFPoint& normal) override {
        // The base hit runs first, so "destroyed" reflects the brick's state after this hit.
        CBallAI::HitBrick(ball, brick, passed, normal);
        char text[80];
        snprintf(text, sizeof(text), "brick %.0f,%.0f%s", brick->m_Position.x, brick->m_Position.y,
                 brick->IsDead() ? " destroyed" : "");
        Note(text, ball);
    }
    void HitPaddle(CLayeredSprite* ball, CLayeredSprite* ship) override {
        CBallAI::HitPaddle(ball, ship);
        Note("ship", ball);
    }
    void Note(const char* what, const CSprite* ball) {
        char line[200];
        // Fixed-width fields keep the log lines aligned. The log is compared byte for byte with
        // the stored file, so changing the format means writing that file again.
        snprintf(line, sizeof(line), "%4d %-22s at %8.3f %8.3f  v %8.4f %8.4f  speed %.5f\n", *m_pStep, what,
                 ball->m_Position.x, ball->m_Position.y, ball->m_Velocity.x, ball->m_Velocity.y,
                 ball->m_Velocity.GetLength());
        *m_pLog += line;
    }
    int*            m_pStep = nullptr;
    std::string*    m_pLog = nullptr;                   // the test's: the ball may be lost before the end
};

// Moves under the ball while it comes down, at most 12 pixels a step.
class CFollowingShip : public CPlayerAI {
public:
    explicit CFollowingShip(CSpriteList* balls) : m_pBalls(balls) {}
    void Update(CSprite* ship, unsigned int a) override {
        const CSprite* ball = m_pBalls->GetFirst();
        // The ship follows only while the ball comes down, clamped to 12 a step. For example, dx
        // 30 moves it 12, while dx -5 moves it exactly -5.
        if (ball && ball->m_Velocity.y > 0) {
            const float dx = ball->m_Position.x + m_Aim - ship->m_Position.x;
            ship->SetPosition(ship->m_Position.x + (dx > 12 ? 12 : dx < -12 ? -12 : dx), ship->m_Position.y);
        }
        // The ship's movement is set directly above, and control passes on to the next AI in the
        // chain.
        UpdateNext(ship, a);                        // the test steers: none of the player's own steering
    }
    CSpriteList*    m_pBalls;
    float           m_Aim = 0.0f;                           // off-centre hits send the ball sideways
};

TEST_F(BallHitsBrick, AMinuteOfOneBallMatchesItsStoredLog) {
    CBallArt art(0);                                    // sparks that draw nothing from NetRand
    NetRand.Seed(2024);
    // Sixteen one-hit bricks from 60 to 570 across, 34 apart, on the line y 120.
    for (int i = 0; i < 16; ++i)
        AddBrick(60.0f + 34.0f * float(i), 120.0f, new CTestBrick(1));
    CLayeredSprite* ball = new CLayeredSprite;
    ball->SetPosition(300, 500);
    ball->SetLastPosition(&ball->m_Position);
    CLoggedBall* ai = new CLoggedBall;
    int step = 0;
    std::string log;
    ai->m_pStep = &step;
    ai->m_pLog = &log;
    ai->Initialize(ball, nullptr, false);
    ai->SetVelocityFromPaddle(ball);                    // straight up
    ball->m_Velocity.Rotate(0.3f);
    m_Playfield.GetBallList()->Add(ball);
    CFollowingShip* ship = new CFollowingShip(m_Playfield.GetBallList());
    NewShip(m_Playfield.GetShipList(), 300, 552, ship);

    // Runs for up to 3600 steps of 1/60 s, or until the ball is lost. step is shared with the
    // ball's AI through m_pStep, so each logged line carries it.
    for (step = 0; step < 3600 && !m_Playfield.GetBallList()->IsEmpty(); ++step) {
        // The aim changes every 300 steps through -18, -9, 0, 9, 18 and repeats. For example, step
        // 1200 gives 4 % 5 - 2 = 2, an aim of 18, and step 1500 wraps back to -18.
        ship->m_Aim = float(int(step / 300) % 5 - 2) * 9.0f;
        // The fake clock moves 17 ms per update, close to 1/60 s.
        CFakeTick::Now() += 17;
        m_Playfield.Update(1.0f / 60);
    }
    char end[120];
    snprintf(end, sizeof(end), "end after %d steps, %u bricks left, %u balls\n", step,
             m_Playfield.GetBrickList()->GetNum(), m_Playfield.GetBallList()->GetNum());
    log += end;

    const std::string path = std::string(BRIX_SOURCE_DIR) + "/tests/bricks/golden/ball_minute.txt";
    std::ifstream stored(path);
    // When the stored log is missing and BRIX_UPDATE_GOLDEN is set, the current log is written as
    // the stored one and the test is skipped rather than passed.
    if (!stored && getenv("BRIX_UPDATE_GOLDEN")) {
        std::ofstream(path) << log;
        GTEST_SKIP() << "wrote " << path;
    }
    ASSERT_TRUE(stored) << path;
    std::stringstream text;
    text << stored.rdbuf();
    EXPECT_EQ(log, text.str());
    // These checks make sure the stored log holds at least one broken brick, one ship bounce and
    // one wall bounce, so an empty or trivial log cannot pass.
    EXPECT_NE(log.find("destroyed"), std::string::npos);
    EXPECT_NE(log.find("ship"), std::string::npos);
    EXPECT_NE(log.find("wall"), std::string::npos);
}

}  // namespace
