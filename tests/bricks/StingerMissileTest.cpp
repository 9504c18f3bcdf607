// Stinger missiles over real bricks: which brick a missile picks (free,
// visible, needed to win, destroyable from where it is, the least turn away),
// how missiles share bricks through "Targeted By Count", re-targeting when a
// brick goes, turning, life, and two missiles flown into their bricks. Also
// the stinger gun's upgrades.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bricks/BrickBase.h"
#include "bricks/BrickDestructible.h"
#include "bricks/BrickPlayfieldServices.h"
#include "framework/LayeredSprite.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "objects/IntProperty.h"
#include "playfield/Playfield.h"
#include "playfield/StingerMissile.h"
#include "tests/common/BallFixtures.h"
#include "tests/common/BrickFixtures.h"
#include "tests/common/ObjectText.h"

namespace {

// Full turn in radians, used here to wrap the expected heading past zero and to map a heading onto
// an art frame.
const float kTwoPi = 6.283186f;

// A red brick whose other answers the test sets.
class CChoosyBrick : public CBrickNormal {
public:
    bool NeedToDestroyToWin() override                      { return m_Win; }
    // With m_OnlyFromAbove set, the brick counts as destroyable only from points with y below 100,
    // so a missile launched at y 500 is refused.
    bool CanBeDestroyedByShootingFrom(const CFPoint& from) override { return !m_OnlyFromAbove || from.y < 100.0f; }
    bool m_Win = true;
    bool m_OnlyFromAbove = false;
};

// Each test runs on the shipped data with a resting ball in play, so bricks and missiles are
// updated by a live playfield.
class StingerMissile : public BrickFixtures::BrickWorld {
protected:
    void SetUp() override {
        BrickWorld::SetUp();
        InstallBrickPlayfieldServices();
        // A fixed seed makes every run of the playfield draw the same random numbers.
        NetRand.Seed(5);
        // A ball at rest keeps the game going; the round goes on while a brick stands.
        BallFixtures::NewBall(m_Playfield.GetBallList(), 600, 580, 0, 0);
    }

    // Takes the sprite's position and subtracts the sprite offset, as At() does, so (x, y) is
    // where the brick's sprite sits.
    CChoosyBrick* Brick(float x, float y) {
        CChoosyBrick* brick =
            Place<CChoosyBrick>("Common/Normal", x - CBrickBase::kSpriteOffsetX, y - CBrickBase::kSpriteOffsetY);
        // Without this the brick's last position would differ from its position, as if it had just
        // moved.
        brick->GetOwnerSprite()->SetLastPosition(&brick->GetOwnerSprite()->m_Position);   // as after an update
        return brick;
    }
    // A missile launched at (x, y) into the shot list.
    CShotStingerMissile* Missile(float x, float y, float turnSpeed = 6.0f) {
        CShotStingerMissile* missile = new CShotStingerMissile;
        // Shot Speed 300 becomes both the life (300 updates) and the launch speed: 300 / 60 = 5
        // pixels an update, straight up.
        EXPECT_TRUE(ReadAsciiText(missile, "CShotStingerMissile\n{\n\tShot Sequence=Shots/Laser\n\tShot Speed=300\n"
                                           "\tAcceleration=150\n\tFriction=0.8\n}\n"));
        // The arguments are acceleration, friction and turn speed in radians a second; 6 gives 6 /
        // 60 = 0.1 radians an update.
        missile->SetFlight(150.0f, 0.8f, turnSpeed);
        CSprite* sprite = new CSprite;
        sprite->SetPosition(x, y);
        sprite->SetLastPosition(&sprite->m_Position);
        missile->Initialize(sprite);
        return missile;
    }
    static CSprite* SpriteOf(CBrickBase* brick)         { return brick->GetOwnerSprite(); }

    BallFixtures::CFakeTick m_Tick;
};

TEST_F(StingerMissile, StartsFlyingStraightUpAndSearchesAtOnce) {
    CShotStingerMissile* missile = Missile(300, 500);
    CSprite* sprite = missile->GetOwnerSprite();
    EXPECT_EQ(missile->GetLife(), 300);
    // 3π/2 points along negative y, which is up the screen.
    EXPECT_FLOAT_EQ(missile->GetHeading(), 4.712389f);
    EXPECT_EQ(sprite->m_Velocity, CFPoint(0.0f, -5.0f));
    EXPECT_FLOAT_EQ(sprite->m_Damping, 0.8f);
    EXPECT_EQ(missile->GetTarget(), nullptr);
    EXPECT_EQ(m_Playfield.GetShotList()->GetFirst(), sprite);
    // The "Turn Speed" is kept in radians and shown in degrees per second.
    const CShotStingerMissile prototype;
    EXPECT_FLOAT_EQ(prototype.GetTurnSpeed(), 600.0f);
    // Friction is part of the missile's saved text.
    EXPECT_NE(AsciiText(*missile).find("Friction"), std::string::npos);
}

TEST_F(StingerMissile, OnlyAFreeVisibleBrickNeededToWinAndShootableFromHereIsChosen) {
    struct { const char* name; bool win, onlyFromAbove, hidden, claimed, offScreen; bool chosen; } const cases[] = {
        {"a plain brick", true, false, false, false, false, true},
        {"not needed to win", false, false, false, false, false, false},
        {"not shootable from below", true, true, false, false, false, false},
        {"hidden behind another brick", true, false, true, false, false, false},
        {"claimed by another missile", true, false, false, true, false, false},
        {"beyond the playfield's right edge", true, false, false, false, true, false},
    };
    for (const auto& c : cases) {
        // x 700 lies past the right edge of the playfield; every other case uses x 300, straight
        // above the launch point.
        CChoosyBrick* brick = Brick(c.offScreen ? 700 : 300, 200);
        brick->m_Win = c.win;
        brick->m_OnlyFromAbove = c.onlyFromAbove;
        if (c.hidden) {
            // Placed at y 350 on the line from the missile at (300, 500) to the brick at (300,
            // 200), so it blocks the view.
            CChoosyBrick* shield = Brick(300, 350);
            shield->m_Win = false;                          // never a target itself
        }
        CShotStingerMissile* other = c.claimed ? Missile(100, 500) : nullptr;
        if (other)
            other->SetTarget(SpriteOf(brick));
        CShotStingerMissile* missile = Missile(300, 500);
        EXPECT_EQ(missile->FindTarget() == SpriteOf(brick), c.chosen) << c.name;
        // A hidden or off-screen brick still passes IsValidTarget; only FindTarget rejects it, so
        // those cases skip this check.
        if (!c.hidden && !c.offScreen) {
            EXPECT_EQ(missile->IsValidTarget(SpriteOf(brick)), c.chosen) << c.name;
        }
        // This clears the ball too, so a fresh one is added to keep the round going.
        m_Playfield.DestryAllSprites();
        BallFixtures::NewBall(m_Playfield.GetBallList(), 600, 580, 0, 0);
    }
}

TEST_F(StingerMissile, TwoMissilesClaimDifferentBricksAndOneKeepsItsOwn) {
    CChoosyBrick* left = Brick(250, 200);
    CChoosyBrick* right = Brick(350, 200);
    CShotStingerMissile* first = Missile(300, 500);
    CShotStingerMissile* second = Missile(300, 500);
    Run(1);
    ASSERT_NE(first->GetTarget(), nullptr);
    ASSERT_NE(second->GetTarget(), nullptr);
    EXPECT_NE(first->GetTarget(), second->GetTarget());
    // The bricks sit symmetrically about x 300, so both need the same turn; the tie goes to the
    // brick placed first.
    EXPECT_EQ(first->GetTarget(), SpriteOf(left));          // a tie keeps the earlier brick
    EXPECT_EQ(left->GetTargetedByCount(), 1);
    EXPECT_EQ(right->GetTargetedByCount(), 1);
    EXPECT_TRUE(first->IsValidTarget(SpriteOf(left)));      // its own claim does not count against it
    EXPECT_FALSE(second->IsValidTarget(SpriteOf(left)));
    // A missile that goes gives its claim up.
    first->GetOwnerSprite()->MarkDead();
    Run(1);
    EXPECT_EQ(left->GetTargetedByCount(), 0);
    EXPECT_EQ(right->GetTargetedByCount(), 1);
}

// Its search delay, 3 since its last search, runs down first: it looks again on the fourth update.
TEST_F(StingerMissile, WhenItsBrickGoesAMissileLooksForAnotherOnItsNextSearch) {
    CChoosyBrick* near = Brick(300, 300);
    CChoosyBrick* far = Brick(420, 150);
    CShotStingerMissile* missile = Missile(300, 500);
    Run(1);
    ASSERT_EQ(missile->GetTarget(), SpriteOf(near));
    // No hitter and no extra parameter: the brick is destroyed as if by the game itself.
    CBrickBase::CDestroyParams params = {nullptr, 0};
    near->Destroy(&params);
    Run(1);                                                 // the list deletes the brick after its pass
    EXPECT_EQ(missile->GetTarget(), nullptr);
    EXPECT_EQ(missile->GetSearchDelay(), 3);
    for (int delay : {2, 1, 0}) {
        Run(1);
        EXPECT_EQ(missile->GetSearchDelay(), delay);
        EXPECT_EQ(missile->GetTarget(), nullptr);
    }
    Run(1);
    EXPECT_EQ(missile->GetTarget(), SpriteOf(far));
    EXPECT_EQ(far->GetTargetedByCount(), 1);
    EXPECT_EQ(missile->GetSearchDelay(), 3);
}

TEST_F(StingerMissile, WithoutATargetItSearchesEveryFourthUpdateAndLeavesAtTheTop) {
    CShotStingerMissile* missile = Missile(300, 100);
    CSprite* sprite = missile->GetOwnerSprite();
    // The first update already searches and resets the delay to 3; it then counts down to 0,
    // searches again and restarts at 3.
    const int expected[] = {3, 2, 1, 0, 3, 2};
    for (int delay : expected) {
        Run(1);
        EXPECT_EQ(missile->GetSearchDelay(), delay);
        EXPECT_EQ(missile->GetTarget(), nullptr);
    }
    float lastY = 0.0f;
    int steps = 0;
    // The step cap keeps the loop finite if the missile were never removed.
    while (!m_Playfield.GetShotList()->IsEmpty() && steps++ < 100) {
        lastY = sprite->m_Position.y;                       // the sprite is gone once the list is empty
        Run(1);
    }
    // It is removed once above the top edge, within one update's travel of it.
    EXPECT_LT(lastY, 0.0f);
    EXPECT_GT(lastY, -10.0f);
    EXPECT_LT(steps, 100);
}

TEST_F(StingerMissile, TheHeadingTurnsNoFasterThanTheTurnSpeedAndTheWayRoundIsPositiveWhenBehind) {
    // Heading angles grow clockwise on screen. The last case: atan2(-300, 2) + 2π ≈ 4.7191, and
    // 4.7191 - 4.7124 = 0.0067, under the 0.1 limit, so the heading lands on the target in one
    // update.
    const struct { const char* name; float bx, by, heading; float turn; } cases[] = {
        {"target to the right: turns clockwise", 500, 500, 4.712389f, 0.1f},
        {"target to the left: turns anticlockwise", 100, 500, 4.712389f, -0.1f},
        {"straight behind, d = +pi: the positive way", 300, 200, 1.5707964f, 0.1f},
        {"straight behind, d = -pi: the negative way", 300, 560, 4.712389f, -0.1f},
        {"target a little off: all the way at once", 302, 200, 4.712389f, std::atan2(-300.0f, 2.0f) + kTwoPi - 4.712389f},
    };
    for (const auto& c : cases) {
        CChoosyBrick* brick = Brick(c.bx, c.by);
        CShotStingerMissile* missile = Missile(300, 500, 6.0f);  // 0.1 radians an update
        missile->SetTarget(SpriteOf(brick));
        missile->SetHeading(c.heading);
        // Calls the missile's update directly, so its heading changes once, with no playfield
        // pass.
        missile->Update(missile->GetOwnerSprite(), 0);
        // Not wrapped, so a turn past 2π or below 0 would show here as a jump of about 2π.
        float turned = missile->GetHeading() - c.heading;
        EXPECT_NEAR(turned, c.turn, 1e-4f) << c.name;
        m_Playfield.DestryAllSprites();
        BallFixtures::NewBall(m_Playfield.GetBallList(), 600, 580, 0, 0);
    }
}

TEST_F(StingerMissile, AMissileLivesThreeHundredUpdatesEvenWithATarget) {
    CChoosyBrick* brick = Brick(300, 100);
    CShotStingerMissile* missile = Missile(300, 500);
    // No thrust, no friction and no speed keep the missile at its launch point, so only its life
    // can end it.
    missile->SetFlight(0.0f, 1.0f, 6.0f);                   // no thrust: it never arrives
    missile->GetOwnerSprite()->m_Velocity = CFPoint(0, 0);
    missile->GetOwnerSprite()->m_Damping = 1.0f;
    // After 299 updates one update of life remains, and the claim on the brick still holds.
    Run(299);
    EXPECT_FALSE(missile->GetOwnerSprite()->IsDead());
    EXPECT_EQ(missile->GetTarget(), SpriteOf(brick));
    EXPECT_EQ(missile->GetLife(), 1);
    // The update that uses up the last life removes the missile and frees its claim.
    Run(1);
    EXPECT_EQ(m_Playfield.GetShotList()->GetNum(), 0u);
    EXPECT_EQ(brick->GetTargetedByCount(), 0);
}

TEST_F(StingerMissile, TwoMissilesFlyIntoTwoBricksAndPointTheirArtAlongTheirHeading) {
    CChoosyBrick* left = Brick(150, 150);
    CChoosyBrick* right = Brick(480, 150);
    // Not needed to win, so no missile may choose it, and it must survive.
    CChoosyBrick* spare = Brick(600, 60);
    spare->m_Win = false;
    const int before = m_Playfield.GetScore();
    CShotStingerMissile* first = Missile(300, 520);
    Missile(320, 520);
    CSprite* sprite = first->GetOwnerSprite();
    const uint32_t frames = sprite->m_pSequence->GetTotalFrames();
    int steps = 0;
    while ((!Gone(left) || !Gone(right)) && steps++ < 300) {
        Run(1);
        if (steps == 10 && !sprite->IsDead()) {
            // The frame is the heading's share of a full turn: for example, 3π/2 with 32 frames
            // gives floor(0.75 × 32) = 24. A heading that rounds up to a full turn is held at the
            // last frame.
            const uint32_t frame = uint32_t(std::floor(first->GetHeading() / kTwoPi * float(frames)));
            EXPECT_EQ(sprite->m_FrameIndex, frame < frames ? frame : frames - 1);
        }
    }
    EXPECT_TRUE(Gone(left));
    EXPECT_TRUE(Gone(right));
    EXPECT_FALSE(Gone(spare));
    // The two destroyed bricks together add 20 points.
    EXPECT_EQ(m_Playfield.GetScore() - before, 20);
    EXPECT_LT(steps, 300);
    // The missiles that hit were marked dead, and this pass removes them from the shot list.
    Run(1);
    EXPECT_EQ(m_Playfield.GetShotList()->GetNum(), 0u);
}

TEST(StingerMissileGun, EachPickupAfterBothBarrelsAddsAMissilePerBarrel) {
    CAccessoryStingerMissileGun gun;
    const struct { int32_t mode, shots; } after[] = {
        {CAccessoryGunBasicDual::kFireBoth, 1}, {CAccessoryGunBasicDual::kFireBoth, 2},
        {CAccessoryGunBasicDual::kFireBoth, 3},
    };
    // A new gun fires from the right barrel only; the first pickup switches it to both barrels,
    // and each pickup after that adds one shot per barrel.
    EXPECT_EQ(gun.GetFiringMode(), CAccessoryGunBasicDual::kFireRight);
    for (const auto& a : after) {
        gun.IncrementLevel();
        EXPECT_EQ(gun.GetFiringMode(), a.mode);
        EXPECT_EQ(gun.GetShotsPerGun(), a.shots);
    }
}

}  // namespace
