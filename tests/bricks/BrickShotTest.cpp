// What the ship's shots do to real bricks through the playfield's seam: the
// big gun's blast and its fuses, bricks that let hitters pass, the splitter's
// nudge and the laser's hit.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bricks/BrickBase.h"
#include "bricks/BrickPlayfieldServices.h"
#include "framework/LayeredSprite.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"
#include "playfield/ShotBasic.h"

namespace {

// Test brick whose answers come only from its two flags: it always counts toward winning, lets
// every hitter pass when m_Passable is set, and reports itself as an indestructible obstacle when
// m_Obstacle is set.
class CShotTestBrick : public CBrickBase {
public:
    explicit CShotTestBrick(bool passable = false, bool obstacle = false)
        : m_Passable(passable), m_Obstacle(obstacle) {}
    bool NeedToDestroyToWin() override                  { return true; }
    bool HitterShouldPass(const CHitterOfBricks*) override { return m_Passable; }
    bool IsAnIndestructibleObstacle() override          { return m_Obstacle; }
    bool m_Passable, m_Obstacle;
};

class BrickShotTest : public testing::Test {
protected:
    void SetUp() override { InstallBrickPlayfieldServices(); }

    // Each brick gets its own layered sprite at (x, y) with the default flags, with the brick
    // attached as that sprite's AI. The sprite is then added to the playfield's brick list, so the
    // shots, blasts and list updates below can find it.
    CShotTestBrick* AddBrick(float x, float y, bool passable = false, bool obstacle = false) {
        CLayeredSprite* sprite = new CLayeredSprite;
        sprite->SetPosition(x, y);
        sprite->m_Flags = kSpriteDefaultFlags;
        CShotTestBrick* brick = new CShotTestBrick(passable, obstacle);
        sprite->AttachAI(brick);
        m_Playfield.GetBrickList()->Add(sprite);
        return brick;
    }
    // A shot of the class at (x, y) touching the brick, as the playfield's pass reports it.
    CSprite* Shoot(CShotAI* shot, CShotTestBrick* brick) {
        // The shot sprite sits 10 units below the brick's sprite, close enough to count as
        // touching.
        CSprite* sprite = new CSprite;
        sprite->SetPosition(brick->GetOwnerSprite()->m_Position.x, brick->GetOwnerSprite()->m_Position.y + 10);
        // The qualified call runs the CShotAI base version of Initialize, not any override in the
        // shot's class.
        shot->CShotAI::Initialize(sprite);
        // Calling the collide function directly reports the contact without running a movement
        // pass, so each effect can be checked at once.
        CPlayfield::PlayerShotHitBrickCollideFunction(sprite, brick->GetOwnerSprite(), 0);
        return sprite;
    }

    // Each test gets a fresh playfield.
    CPlayfield m_Playfield;
};

}  // namespace

// The ellipse reaches 44 sideways and 26.4 up and down, as the case names give. For the diagonal
// case (40, 20): (40/44)² + (20/26.4)² ≈ 0.83 + 0.57 = 1.40, which is above 1 and so outside. The
// obstacle at 20 lies inside the ellipse but must still stay unfused.
TEST_F(BrickShotTest, TheMissileDestroysItsBrickAndLightsFusesWithinTheEllipse) {
    CShotTestBrick* target = AddBrick(300, 200);
    struct CCase { const char* name; float dx, dy; bool obstacle; bool fused; };
    const CCase cases[] = {
        {"right beside", 40, 0, false, true},
        {"on the ellipse's horizontal edge", 44, 0, false, true},
        {"just beyond it", 44.5f, 0, false, false},
        {"above, within 26.4", 0, -26, false, true},
        {"above, beyond 26.4", 0, -27, false, false},
        {"diagonal, outside", 40, 20, false, false},
        {"an indestructible obstacle", 20, 0, true, false},
    };
    // Neighbours are pushed in case order, so index i pairs each brick with its case.
    std::vector<CShotTestBrick*> neighbours;
    for (const CCase& c : cases)
        neighbours.push_back(AddBrick(300 + c.dx, 200 + c.dy, false, c.obstacle));
    CSprite* missile = Shoot(new CShotBigGunMissile, target);
    EXPECT_TRUE(missile->IsDead());
    EXPECT_TRUE(target->IsDestroyed());
    for (size_t i = 0; i < neighbours.size(); ++i) {
        EXPECT_EQ(neighbours[i]->GetFuse() != 0, cases[i].fused) << cases[i].name;
        // No neighbour goes in the blast itself; lit bricks only wait on their fuse.
        EXPECT_FALSE(neighbours[i]->IsDestroyed()) << cases[i].name;
    }
    // A fuse of 0.01 s is one update; the fused bricks go in the next update.
    std::vector<CSprite*> sprites;
    // The owner sprites are taken before the update because a brick that goes is looked up
    // afterwards only by its sprite pointer.
    for (CShotTestBrick* brick : neighbours)
        sprites.push_back(brick->GetOwnerSprite());
    m_Playfield.GetBrickList()->Update();
    for (size_t i = 0; i < sprites.size(); ++i)
        EXPECT_EQ(m_Playfield.GetBrickList()->GetSpriteIndex(sprites[i]) == -1, cases[i].fused) << cases[i].name;
}

// Each of the three shot classes meets a passable brick with an ordinary brick 30 to its right.
// The shot must stay alive. The unlit neighbour shows that the missile's blast never went off, and
// the zero velocity shows that the splitter gave no nudge.
TEST_F(BrickShotTest, ShotsFlyOnThroughBricksThatLetThemPass) {
    for (CShotAI* shot : {static_cast<CShotAI*>(new CShotBigGunMissile), static_cast<CShotAI*>(new CShotGunLaser),
                          static_cast<CShotAI*>(new CShotGunBallSplitter)}) {
        CShotTestBrick* passable = AddBrick(100, 100, true);
        CShotTestBrick* beside = AddBrick(130, 100);
        CSprite* sprite = Shoot(shot, passable);
        EXPECT_FALSE(sprite->IsDead());
        EXPECT_FALSE(passable->IsDestroyed());
        EXPECT_EQ(beside->GetFuse(), 0u);
        EXPECT_EQ(passable->GetVelocity().x, 0.0f);
        // The list is emptied before the next class, so each class meets fresh bricks at the same
        // coordinates.
        m_Playfield.DestryAllSprites();
    }
}

TEST_F(BrickShotTest, TheLaserHitsOnceAndTheSplitterOnlyNudges) {
    CShotTestBrick* brick = AddBrick(100, 100);
    EXPECT_TRUE(Shoot(new CShotGunLaser, brick)->IsDead());
    EXPECT_TRUE(brick->IsDestroyed());                  // the base kind goes with one hit

    CShotTestBrick* nudged = AddBrick(200, 100);
    // The splitter shot dies on the hit but only pushes the brick, by at most 2 on each axis.
    EXPECT_TRUE(Shoot(new CShotGunBallSplitter, nudged)->IsDead());
    EXPECT_FALSE(nudged->IsDestroyed());
    const CFPoint v = nudged->GetVelocity();
    EXPECT_TRUE(v.x != 0.0f || v.y != 0.0f);
    EXPECT_LE(std::fabs(v.x), 2.0f);
    EXPECT_LE(std::fabs(v.y), 2.0f);
}

TEST_F(BrickShotTest, AddedVelocityAddsAgainstTheMotionAndKeepsTheLargerAlongIt) {
    struct CCase { float have, add, result; };
    // Same signs keep the larger magnitude: 1 then 0.5 stays 1, and -1 then -3 becomes -3.
    // Opposite signs add: 2 then -1.5 gives 0.5, and -1 then 3 gives 2. From 0, the push is taken
    // as it is. The y axis repeats each case with signs flipped.
    const CCase cases[] = {{2, -1.5f, 0.5f}, {-1, 3, 2}, {1, 0.5f, 1}, {1, 2, 2}, {-1, -3, -3}, {0, -1, -1}, {0, 1, 1}};
    for (const CCase& c : cases) {
        CShotTestBrick* brick = AddBrick(100, 100);
        brick->AddVelocity(CFPoint(c.have, -c.have));  // from rest: the brick takes the push as it is
        brick->AddVelocity(CFPoint(c.add, -c.add));
        EXPECT_EQ(brick->GetVelocity().x, c.result) << c.have << " + " << c.add;
        EXPECT_EQ(brick->GetVelocity().y, -c.result) << c.have << " + " << c.add;
    }
}

TEST_F(BrickShotTest, FusesAreLimitedToOneTo99Updates) {
    CShotTestBrick* brick = AddBrick(100, 100);
    // 0.5 s gives 30 updates, which is 60 a second. 0.001 s and 0.01 s round up to the floor of 1.
    // 1.7 s would be 102 updates and 10 s would be 600, so both are capped at 99.
    const struct { float seconds; uint32_t updates; } cases[] = {{0.001f, 1}, {0.01f, 1}, {0.5f, 30}, {1.7f, 99}, {10, 99}};
    for (const auto& c : cases) {
        // Each call replaces the previous fuse on the same brick.
        brick->SetFuse(c.seconds);
        EXPECT_EQ(brick->GetFuse(), c.updates) << c.seconds;
    }
}
