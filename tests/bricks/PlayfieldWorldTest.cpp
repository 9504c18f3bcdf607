// The playfield's world with real brick classes: the brick services the bricks
// layer installs (layer, must-destroy bricks, scripting names through the name
// cache) and a headless round of 200 bricks, a ship and three balls stepped for
// a minute of game time, whose pass order is checked every step and whose end
// state must come out the same on every run.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bricks/BrickBase.h"
#include "bricks/BrickNameCache.h"
#include "bricks/BrickPlayfieldServices.h"
#include "bricks/ScriptReferenceToTarget.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "tests/common/BrickLayerFixtures.h"
#include "tests/common/LinkedGameData.h"
#include "tests/common/PlayfieldFixtures.h"

using namespace PlayfieldFixtures;

namespace {

// Test bricks: destroyed after a number of hits (0: never), counting or not for the round.
class CTestBrick : public CBrickBase {
public:
    CTestBrick(uint32_t hitsToDestroy, bool mustDestroy) : m_HitsToDestroy(hitsToDestroy), m_MustDestroy(mustDestroy) {}
    void Update(CSprite* sprite, unsigned int a) override  { Log().push_back("brick"); CBrickBase::Update(sprite, a); }
    bool NeedToDestroyToWin() override                      { return m_MustDestroy; }
    void HitPaddle(CLayeredSprite*) override                { Log().push_back("brick>ship"); }
    void Hit() {
        if (m_HitsToDestroy && ++m_Hits >= m_HitsToDestroy && GetOwnerSprite())
            GetOwnerSprite()->m_Flags |= kSpriteDestroy;
    }
    uint32_t m_HitsToDestroy;
    bool     m_MustDestroy;
    uint32_t m_Hits = 0;
};
CTestBrick* OneHit()        { return new CTestBrick(1, true); }
CTestBrick* ThreeHits()     { return new CTestBrick(3, true); }
CTestBrick* Indestructible() { return new CTestBrick(0, false); }
CTestBrick* Optional()      { return new CTestBrick(1, false); }

// A ball that tells the brick it hit.
class CWorldBallAI : public CLogBallAI {
public:
    CWorldBallAI() : CLogBallAI("ball") {}
    void HitBrick(CLayeredSprite* ball, CLayeredSprite* brick, bool passable, const CFPoint& normal) override {
        CLogBallAI::HitBrick(ball, brick, passable, normal);
        static_cast<CTestBrick*>(brick->m_pFirstAI)->Hit();
    }
};

// A ship that moves under the lowest ball coming down, at most 12 pixels a step.
class CFollowingShipAI : public CLogPlayerAI {
public:
    explicit CFollowingShipAI(CSpriteList* balls) : m_pBalls(balls) {}
    void Update(CSprite* ship, unsigned int a) override {
        CSprite* lowest = nullptr;
        for (CSprite* ball = m_pBalls->GetFirst(); ball; ball = ball->m_pNext)
            if (ball->m_Velocity.y > 0 && ball->m_Position.y < ship->m_Position.y &&
                (!lowest || ball->m_Position.y > lowest->m_Position.y))
                lowest = ball;
        if (lowest) {
            const float dx = lowest->m_Position.x - ship->m_Position.x;
            ship->SetPosition(ship->m_Position.x + (dx > 12 ? 12 : dx < -12 ? -12 : dx), ship->m_Position.y);
        }
        CLogPlayerAI::Update(ship, a);
    }
    CSpriteList* m_pBalls;
};

// A layer that lays nothing and logs its updates.
class CLogBrickLayer : public CInstantBrickLayer {
public:
    void Update() override { Log().push_back("layer"); }
};

TEST(BrickPlayfieldServices, TheBricksAreReachedFromTheStart) {
    CPlayfieldBrickServices* installed = CPlayfieldBrickServices::Install(nullptr);
    EXPECT_NE(installed, nullptr);                      // null: the quiet services were in place
    CPlayfieldBrickServices::Install(installed);
}

class PlayfieldWorld : public testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        BrickNameCache.Flush();
        m_PreviousBricks = CPlayfieldBrickServices::Install(nullptr);
        InstallBrickPlayfieldServices();
        m_Playfield.SetBrickLayer(&m_Layer);
    }
    void TearDown() override {
        BrickNameCache.Flush();
        CPlayfieldBrickServices::Install(m_PreviousBricks);
    }
    CSprite* AddBrick(float x, float y, float halfX, float halfY, CTestBrick* brick, const char* name = "") {
        CBoxSprite* sprite = new CBoxSprite(x, y, halfX, brick);
        sprite->Resize(halfX, halfY);
        brick->SetOwnerSprite(sprite);
        brick->SetScriptingName(name);
        m_Playfield.GetBrickList()->Add(sprite);
        return sprite;
    }

    CPlayfieldBrickServices*    m_PreviousBricks = nullptr;
    CPlayfieldGame              m_Game;
    CLogBrickLayer              m_Layer;
    CPlayfield                  m_Playfield;
};

// ---------------------------------------------------------------------------
// The brick services

TEST_F(PlayfieldWorld, OnlyMustDestroyBricksThatLiveKeepTheRoundGoing) {
    CSprite* wall = AddBrick(0, 0, 5, 5, Indestructible());
    CSprite* bonus = AddBrick(20, 0, 5, 5, Optional());
    CSprite* target = AddBrick(40, 0, 5, 5, ThreeHits());
    EXPECT_EQ(m_Playfield.FindADestructableBrick(), target);
    target->m_Flags |= kSpriteDestroy;
    EXPECT_TRUE(static_cast<CBrickBase*>(target->m_pFirstAI)->IsDestroyed());
    EXPECT_FALSE(static_cast<CBrickBase*>(wall->m_pFirstAI)->IsDestroyed());
    EXPECT_TRUE(m_Playfield.AllBrickesAreDestroyed());
    m_Playfield.Update(1.0f / 60);
    EXPECT_TRUE(m_Playfield.IsRoundComplete());
    EXPECT_EQ(m_Playfield.GetBrickList()->GetNum(), 2u);    // the dead one is gone
    (void)bonus;
}

TEST_F(PlayfieldWorld, ScriptReferencesFindBricksThroughTheNameCache) {
    AddBrick(0, 0, 5, 5, OneHit(), "Gate");
    CSprite* door = AddBrick(20, 0, 5, 5, OneHit(), "Door");
    CSprite* door2 = AddBrick(40, 0, 5, 5, OneHit(), "door");
    const CScriptReferenceToTarget doorRef("DOOR"), ghostRef("Ghost"), emptyRef("");
    CBrickBase* found = m_Playfield.FindBrickByScriptingName(doorRef);
    EXPECT_EQ(found, door->m_pFirstAI);
    EXPECT_EQ(m_Playfield.FindBrickByScriptingName(ghostRef), nullptr);
    EXPECT_EQ(m_Playfield.FindBrickByScriptingName(emptyRef), nullptr);
    EXPECT_EQ(BrickNameCache.GetCount(), 2u);             // the hit and the miss, not the empty name
    // Later answers come from the cache; a brick deleted empties it, so no answer outlives its brick.
    EXPECT_EQ(m_Playfield.FindBrickByScriptingName(doorRef), found);
    m_Playfield.GetBrickList()->Destroy(door);
    EXPECT_EQ(BrickNameCache.GetCount(), 0u);
    EXPECT_EQ(m_Playfield.FindBrickByScriptingName(doorRef), door2->m_pFirstAI);
    EXPECT_EQ(m_Playfield.FindBrickByScriptingNameNoCache(doorRef), door2->m_pFirstAI);
    CArrayPOD<CBrickBase*> all;
    m_Playfield.FindBricksByScriptingName(CScriptReferenceToTarget("gate"), &all);
    m_Playfield.FindBricksByScriptingName(CJString("DOOR"), &all);
    EXPECT_EQ(all.GetCount(), 2u);
}

TEST_F(PlayfieldWorld, TheLayerIsCancelledByReturnWhileLaying) {
    CLinkedGameData data;                               // the bricks laid, the round gives a ball
    struct CSlowLayer : public CInstantBrickLayer {
        void Update() override {}
    } layer;
    m_Playfield.SetBrickLayer(&layer);
    layer.StartLayingBricks(nullptr);
    EXPECT_TRUE(m_Playfield.IsBrickLayerStillLaying());
    EXPECT_FALSE(m_Playfield.CharTyped('x'));
    EXPECT_TRUE(m_Playfield.CharTyped(13));
    EXPECT_FALSE(m_Playfield.IsBrickLayerStillLaying());
    m_Playfield.SetBrickLayer(&m_Layer);
}

// ---------------------------------------------------------------------------
// A minute of play

// Every log entry of a step has its place; a step's entries must come in that order.
int Rank(const std::string& entry) {
    static const std::map<std::string, int> ranks = {
        {"ball", 0}, {"trapped", 1}, {"ship", 2}, {"capsule", 3}, {"shot", 4}, {"brick", 5},
        {"back", 6}, {"middle", 7}, {"front", 8}, {"layer", 9},
        {"ball>brick", 10}, {"trapped>brick", 11}, {"ball>ship", 12}, {"trapped>ship", 13},
        {"brick>ship", 14}, {"capsule>ship", 15}, {"capsule>ball", 16}, {"capsule>trapped", 17},
        {"shot>brick", 18}, {"shot>ball", 19},
    };
    auto at = ranks.find(entry);
    return at == ranks.end() ? -1 : at->second;
}

struct CBallEnd { float x, y, vx, vy; };

TEST_F(PlayfieldWorld, AMinuteOfPlayRunsItsPassesInOrderAndEndsTheSameEveryTime) {
    // The walls: left, right, top and a floor under the ship; then a grid of 196 bricks of four kinds.
    AddBrick(5, 300, 6, 300, Indestructible());
    AddBrick(632, 300, 6, 300, Indestructible());
    AddBrick(320, 4, 320, 6, Indestructible());
    AddBrick(320, 596, 320, 4, Indestructible());
    for (uint32_t i = 0; i < 196; ++i) {
        const float x = 60.0f + float(i % 20) * 27.0f, y = 60.0f + float(i / 20) * 18.0f;
        CTestBrick* kinds[] = {OneHit(), ThreeHits(), Optional(), i % 13 ? OneHit() : Indestructible()};
        for (uint32_t k = 0; k < 4; ++k)
            if (k != i % 4)
                delete kinds[k];
        AddBrick(x, y, 10, 6, kinds[i % 4]);
    }
    ASSERT_EQ(m_Playfield.GetBrickList()->GetNum(), 200u);
    const CFPoint starts[] = {{3.0f, -4.0f}, {-2.5f, -4.5f}, {4.0f, -3.0f}};
    for (const CFPoint& v : starts)
        m_Playfield.GetBallList()->Add(new CBoxSprite(320, 500, 3, new CWorldBallAI, v.x, v.y));
    CBoxSprite* ship = new CBoxSprite(320, 560, 40, new CFollowingShipAI(m_Playfield.GetBallList()));
    ship->Resize(40, 8);
    m_Playfield.GetShipList()->Add(ship);

    uint32_t brickHits = 0, paddleHits = 0;
    for (int step = 0; step < 3600; ++step) {
        Log().clear();
        m_Playfield.Update(1.0f / 60);
        int previous = -1;
        for (const std::string& entry : Log()) {
            const int rank = Rank(entry);
            ASSERT_GE(rank, previous) << "step " << step << ": " << entry;
            previous = rank;
            brickHits += entry == "ball>brick";
            paddleHits += entry == "ball>ship";
        }
    }
    EXPECT_GT(brickHits, 0u);
    EXPECT_GT(paddleHits, 0u);

    // The end of the minute, as every run has it.
    EXPECT_EQ(brickHits, 323u);
    EXPECT_EQ(paddleHits, 31u);
    EXPECT_EQ(m_Playfield.GetBrickList()->GetNum(), 80u);
    const CBallEnd kBalls[] = {
        {0x1.f6f8d4p+7f, 0x1.8fa24p+6f, 0x1.31411p+0f, -0x1.36c464p+2f},
        {0x1.4136cp+8f, 0x1.fe55dap+8f, -0x1.c80768p+1f, -0x1.db9e8cp+1f},
        {0x1.85d78p+8f, 0x1.e57578p+6f, -0x1.3fdf3cp+2f, 0x1.21b25ep-3f},
    };
    ASSERT_EQ(m_Playfield.GetBallList()->GetNum(), 3u);
    uint32_t i = 0;
    for (CSprite* b = m_Playfield.GetBallList()->GetFirst(); b; b = b->m_pNext, ++i) {
        EXPECT_EQ(b->m_Position, CFPoint(kBalls[i].x, kBalls[i].y)) << "ball " << i;
        EXPECT_EQ(b->m_Velocity, CFPoint(kBalls[i].vx, kBalls[i].vy)) << "ball " << i;
    }
}

}  // namespace
