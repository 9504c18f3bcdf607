// The special balls played out in a headless playfield over the shipped brick
// styles: a rail ball runs through a row and bounces off an obstacle, a fire
// ball blasts its neighbours (the small one less), bomb balls detonate on the
// ship's fire and wait for a charge, an acid ball dissolves a brick that other
// balls then pass through while a refusing brick takes a plain hit, a
// converter ball's falling balls are freed by the ship. Positions, destroyed
// bricks and the score are checked as the game runs. Also the dissolving
// brick's blit type outliving its plug-in.

#include <gtest/gtest.h>

#include <vector>

#include "bricks/BrickBase.h"
#include "bricks/BrickDestructible.h"
#include "bricks/BrickPlayfieldServices.h"
#include "bricks/BrickPlugAcid.h"
#include "drawing/BlitTypes.h"
#include "foundation/Rand.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "playfield/BallAI.h"
#include "playfield/BallPlugInKinds.h"
#include "playfield/PlayerAI.h"
#include "playfield/PowerUpBombBall.h"
#include "playfield/PowerUpTypeArray.h"
#include "playfield/Playfield.h"
#include "playfield/ShipAccessory.h"
#include "tests/common/BallFixtures.h"
#include "tests/common/BrickFixtures.h"
#include "tests/common/FakeSurface.h"

using namespace BallFixtures;

namespace {


// Stands in the way of every ball: never destroyed, never needed to win.
class CObstacleBrick : public CBrickNormal {
public:
    bool IsAnIndestructibleObstacle() override              { return true; }
    bool NeedToDestroyToWin() override                      { return false; }
    int WasHitByHitter(CHitterOfBricks*, const CFPoint&) override { return kHitAbsorbed; }
    int DoDestroy(CDestroyParams*) override                 { return kDestroyRefused; }
};

// A gun that only counts how often the ship fires it.
class CCountingGun : public CShipAccessory {
public:
    void Initialize(CLayeredSprite*) override               {}
    void Update(float) override                             {}
    void Use() override                                     { ++m_Uses; }
    void IncrementLevel() override                          {}
    int m_Uses = 0;
};

class SpecialBalls : public BrickFixtures::BrickWorld {
protected:
    void SetUp() override {
        BrickWorld::SetUp();
        InstallBrickPlayfieldServices();
        SeedWithoutRandomTurns(8);
    }

    // A one-hit red brick (10 points) whose sprite sits at (x, y).
    CBrickBase* Red(float x, float y) {
        return Place<CBrickNormal>("Common/Normal", x - CBrickBase::kSpriteOffsetX, y - CBrickBase::kSpriteOffsetY);
    }
    CLayeredSprite* Ball(float x, float y, float vx, float vy, CBallPlugIn* plugIn, bool small = false) {
        CLayeredSprite* ball = NewBall(m_Playfield.GetBallList(), x, y, vx, vy, small);
        if (plugIn)
            BallOf(ball)->AddPlugIn(plugIn);
        return ball;
    }
    CLayeredSprite* Ship(float x, float y) {
        CLayeredSprite* ship = new CLayeredSprite;
        ship->SetPosition(x, y);
        ship->SetLastPosition(&ship->m_Position);
        ship->AddLayer(DefaultSequenceList.GetObject("Ships/Standard"));     // hull
        ship->AddLayer(DefaultSequenceList.GetObject("KZ Normal Shield"));   // shield
        ship->AttachAI(new CStillShipAI);
        m_Playfield.GetShipList()->Add(ship);
        return ship;
    }

    CFakeTick m_Tick;
};

// ---------------------------------------------------------------------------
// Rail ball

TEST_F(SpecialBalls, ARailBallRunsThroughTenBricksStraightAndBouncesOffAnObstacle) {
    std::vector<CBrickBase*> row;
    for (int i = 0; i < 10; ++i)
        row.push_back(Red(300, 140.0f + 24.0f * float(i)));
    CBrickBase* obstacle = Place<CObstacleBrick>("Common/Normal", 300 - 34, 60 - 23);
    Red(550, 60);                                           // out of the way: the round goes on
    CLayeredSprite* ball = Ball(300, 450, 0, -6, new CBallPlugInRailBall);

    int step = 0;
    uint32_t destroyedBeforeTheBounce = 0;
    while (ball->m_Velocity.y < 0 && step < 200) {
        Run(1);
        ++step;
        EXPECT_EQ(ball->m_Position.x, 300.0f) << "step " << step;     // never turned by a brick
        EXPECT_EQ(ball->m_Velocity.x, 0.0f) << "step " << step;
        destroyedBeforeTheBounce = 0;
        for (CBrickBase* brick : row)
            destroyedBeforeTheBounce += Gone(brick);
    }
    EXPECT_EQ(destroyedBeforeTheBounce, 10u);
    EXPECT_GT(ball->m_Velocity.y, 0.0f);                    // bounced off the obstacle
    EXPECT_NEAR(ball->m_Position.y, 60 + 11 + 9, 6.0f);     // just below it
    EXPECT_FALSE(Gone(obstacle));
    EXPECT_EQ(m_Playfield.GetScore(), 100);
    // Passing through a brick is no bounce: the speed never grew.
    EXPECT_FLOAT_EQ(ball->m_Velocity.GetLength(), 6.0f + CBallAI::GetBounceSpeedIncrease(1));
}

// ---------------------------------------------------------------------------
// Fire ball

TEST_F(SpecialBalls, AFireBallBlastsTheNeighboursWithinItsEllipseAndTheHitBrickScoresNothing) {
    struct CNeighbour { float dx, dy; bool gone; };
    const struct { const char* name; bool small; std::vector<CNeighbour> neighbours; } cases[] = {
        {"normal ball, 44 x 26.4", false,
         {{40, 0, true}, {-40, 0, true}, {80, 0, false}, {0, -24, true}, {0, -48, false}, {40, -24, false}}},
        {"small ball, 30 x 18", true,
         {{28, 0, true}, {-28, 0, true}, {40, 0, false}, {0, -17, true}, {0, -24, false}, {-40, -24, false}}},
    };
    for (const auto& c : cases) {
        const int before = m_Playfield.GetScore();
        CBrickBase* hit = Red(300, 200);
        std::vector<CBrickBase*> around;
        for (const CNeighbour& n : c.neighbours)
            around.push_back(Red(300 + n.dx, 200 + n.dy));
        CLayeredSprite* ball = Ball(300, 260, 0, -6, new CBallPlugInFireBall, c.small);
        int steps = 0;
        while (!Gone(hit) && steps++ < 30)
            Run(1);
        ASSERT_TRUE(Gone(hit)) << c.name;
        int blasted = 0;
        for (size_t i = 0; i < around.size(); ++i) {
            EXPECT_EQ(Gone(around[i]), c.neighbours[i].gone) << c.name << ", neighbour " << i;
            blasted += Gone(around[i]);
        }
        EXPECT_EQ(m_Playfield.GetScore() - before, 10 * blasted) << c.name;   // neighbours only
        EXPECT_GT(ball->m_Velocity.y, 0.0f) << c.name;                      // bounced off it
        m_Playfield.DestryAllSprites();
    }
}

// ---------------------------------------------------------------------------
// Bomb ball

TEST_F(SpecialBalls, OneFireDetonatesEveryChargedBombBallAndTheGunWaitsForTheNextCharge) {
    CLayeredSprite* ship = Ship(320, 560);
    CPlayerAI* player = static_cast<CPlayerAI*>(ship->GetFirstAI());
    CCountingGun* gun = new CCountingGun;
    player->SetAccessory(gun);
    CBallPlugInBombBall* bomb = new CBallPlugInBombBall;
    bomb->SetExplosion(100, 50, 0.0f);
    CLayeredSprite* left = Ball(150, 300, 0, 0, bomb);
    CLayeredSprite* right = Ball(480, 300, 0, 0, static_cast<CBallPlugIn*>(bomb->CloneObject(__FILE__, __LINE__)));
    struct CBrick { float x, y; bool gone; const char* name; } const bricks[] = {
        {250, 300, true, "left ball: on the ellipse's horizontal edge"},
        {150, 250, true, "left ball: on its vertical edge"},
        {150, 249, false, "left ball: just beyond it"},
        {200, 320, true, "left ball: inside"},
        {480, 200, false, "right ball: twice the vertical half-axis away"},
        {400, 300, true, "right ball: inside"},
        {581, 300, false, "right ball: just beyond the horizontal edge"},
        {600, 60, false, "far away: the round goes on"},
    };
    std::vector<CBrickBase*> placed;
    for (const CBrick& b : bricks)
        placed.push_back(Red(b.x, b.y));

    player->Fire(ship);
    int gone = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(Gone(placed[i]), bricks[i].gone) << bricks[i].name;      // at once: no fuse for delay 0
        gone += bricks[i].gone;
    }
    EXPECT_EQ(m_Playfield.GetScore(), 10 * gone);
    EXPECT_EQ(gun->m_Uses, 0);
    for (CLayeredSprite* ball : {left, right}) {
        EXPECT_FALSE(static_cast<CBallPlugInBombBall*>(BallOf(ball)->HasPlugIn(CBallPlugInBombBall::SGetClassInfo()))
                         ->IsCharged());
        EXPECT_FALSE(ball->IsDead());                       // the balls are unharmed
    }

    // Not charged again: the next fire is the gun's, and a brick beside the ball stays.
    CBrickBase* beside = Red(170, 300);
    player->Fire(ship);
    EXPECT_EQ(gun->m_Uses, 1);
    EXPECT_FALSE(Gone(beside));

    // Charged again (picking the power-up up again), it blows up once more.
    BallOf(left)->AddPlugIn(new CBallPlugInBombBall);
    player->Fire(ship);
    EXPECT_EQ(gun->m_Uses, 1);
    EXPECT_TRUE(Gone(beside));
    EXPECT_EQ(m_Playfield.GetScore(), 10 * gone + 10);

    // With the default delay the bricks get a fuse of 6 updates instead.
    CLayeredSprite* late = Ball(480, 450, 0, 0, new CBallPlugInBombBall);
    CBrickBase* fused = Red(480, 400);
    player->Fire(ship);
    EXPECT_EQ(gun->m_Uses, 1);
    EXPECT_EQ(fused->GetFuse(), 6u);
    Run(5);
    EXPECT_FALSE(Gone(fused));
    Run(1);
    EXPECT_TRUE(Gone(fused));
    EXPECT_EQ(m_Playfield.GetScore(), 10 * gone + 20);
    EXPECT_FALSE(late->IsDead());
}

// Counts the bolts drawn in the data's charging colour, and the pictures drawn.
// Counts the arcs in the charger's colour, as arcs draw it: kept to 16 bits like their demo block.
class CArcCounter : public CFakeSurface {
public:
    void LineFloat(float, float, float, float, const CColor& c, float) override {
        CColor charger(0, 0, 0, 255);
        charger.SetFrom16Bit(uint16_t(CColor(255, 120, 60, 255).Get16()));
        m_Lines += c.GetRed() == charger.GetRed() && c.GetGreen() == charger.GetGreen() &&
                   c.GetBlue() == charger.GetBlue();
    }
    int Blit(const CFrameInterface*, CRect*, CRect* d, const CBlitType*) override {
        m_LastBlit = *d;
        return ++m_Blits;
    }
    int     m_Lines = 0;
    int     m_Blits = 0;
    CRect   m_LastBlit;
};

TEST_F(SpecialBalls, TheBombBallPowerUpArmsEveryBallAndTheShipsTouchRechargesThem) {
    CLayeredSprite* ship = Ship(320, 560);
    CPlayerAI* player = static_cast<CPlayerAI*>(ship->GetFirstAI());
    const int index = CPowerUpTypeArray::Instance().Find("Bomb Ball");
    ASSERT_GT(index, 0);
    CPowerUpBombBall* type = TemplateSafeCast<CPowerUpBombBall>(CPowerUpTypeArray::Instance().GetObject(uint32_t(index)));
    ASSERT_NE(type, nullptr);
    CLayeredSprite* near = Ball(330, 480, 0, 0, nullptr);
    CLayeredSprite* far = Ball(100, 200, 0, 0, nullptr);
    Red(600, 60);                                           // the round goes on
    CPowerUpBase::CActivateParams params = {ship, 1};
    type->ActivatePowerup(&params);
    EXPECT_EQ(player->GetBombBallPowerUp(), index);
    EXPECT_EQ(player->GetBombBallCharger(), type);
    auto bombOf = [](CSprite* ball) {
        return static_cast<CBallPlugInBombBall*>(BallOf(ball)->HasPlugIn(CBallPlugInBombBall::SGetClassInfo()));
    };
    ASSERT_NE(bombOf(near), nullptr);
    ASSERT_NE(bombOf(far), nullptr);
    EXPECT_NE(bombOf(near), type->GetBallPlugIn());         // each ball its own clone, charged
    EXPECT_TRUE(bombOf(near)->IsCharged());

    // Charged balls draw no arcs (only the shield's links are drawn); the charger's overlay shows.
    CArcCounter charged;
    player->Draw(ship, &charged);
    EXPECT_EQ(charged.m_Blits, 1);
    EXPECT_EQ(charged.m_Lines, 0);
    CBrickBase* beside = Red(330, 430);
    player->Fire(ship);
    EXPECT_FALSE(bombOf(near)->IsCharged());
    EXPECT_FALSE(bombOf(far)->IsCharged());
    Run(6);
    EXPECT_TRUE(Gone(beside));                              // the data's delay: a fuse of 6 updates

    // Spent, the ball near the ship draws the charger's arcs; the far one does not.
    CArcCounter spent;
    player->Draw(ship, &spent);
    EXPECT_GT(spent.m_Lines, 0);

    // Touching the ship (caught or not) charges the ball; the far one waits.
    CPlayfield::BallHitPaddleCollideFunction(near, ship, 0);
    EXPECT_TRUE(bombOf(near)->IsCharged());
    EXPECT_FALSE(bombOf(far)->IsCharged());
    CArcCounter recharged;
    player->Draw(ship, &recharged);
    EXPECT_EQ(recharged.m_Lines, 0);

    // A complete round arms no ball.
    CLayeredSprite* late = Ball(400, 300, 0, 0, nullptr);
    m_Playfield.RoundComplete();
    type->ActivatePowerup(&params);
    EXPECT_EQ(BallOf(late)->HasPlugIn(CBallPlugInBombBall::SGetClassInfo()), nullptr);
}

// ---------------------------------------------------------------------------
// Acid ball

TEST_F(SpecialBalls, AnAcidBallDissolvesABrickOthersPassThroughWhileARefusingBrickIsHitPlainly) {
    const uint32_t mask = uint32_t(DefaultSequenceList.FindNoFail("Sequences/Brick Pop"));
    CSequence* maskSequence = DefaultSequenceList.GetObject(mask);
    ASSERT_GT(maskSequence->GetTotalFrames(), 1u);
    const int dissolveUpdates = int(float(maskSequence->GetTotalFrames()) / maskSequence->GetFPS() * 60.0f) + 1;

    CBrickBase* target = Red(200, 200);
    CBrickBase* bonus = Place<CBrickOptional>("Common/Optional", 450 - 34, 200 - 23);
    CBallPlugInAcidBall* acid = new CBallPlugInAcidBall;
    acid->SetDissolveEffect(mask, mask);
    CLayeredSprite* ball = Ball(200, 260, 0, -6, acid);
    CLayeredSprite* refused = Ball(450, 260, 0, -6, static_cast<CBallPlugIn*>(acid->CloneObject(__FILE__, __LINE__)));

    int steps = 0;
    while (ball->m_Velocity.y < 0 && steps++ < 30)
        Run(1);
    // The acid ball bounced off the brick, which now dissolves: not solid, drawn through the mask.
    EXPECT_FALSE(Gone(target));
    CSprite* sprite = target->GetOwnerSprite();
    EXPECT_EQ(sprite->m_Flags & kSpriteSolid, 0u);
    EXPECT_NE(sprite->m_Flags & kSpriteNotRecorded, 0u);
    EXPECT_NE(sprite->m_Flags & kSpriteNoShadow, 0u);
    ASSERT_NE(sprite->m_pBlitType, &BlitTrans);
    // The mask spreads from where the ball touched: below the brick's centre.
    const CBlitNormalWithOverlayAndAlpha* dissolve = static_cast<const CBlitNormalWithOverlayAndAlpha*>(sprite->m_pBlitType);
    EXPECT_EQ(dissolve->GetOffsetX(), 0);
    EXPECT_GE(dissolve->GetOffsetY(), 15);
    EXPECT_LE(dissolve->GetOffsetY(), 25);
    EXPECT_EQ(dissolve->GetMaskSequence(), mask);
    // The bonus brick refuses the acid: the plain hit of a one-hit brick destroys it.
    EXPECT_TRUE(Gone(bonus));
    EXPECT_GT(refused->m_Velocity.y, 0.0f);
    EXPECT_GT(m_Playfield.GetScore(), 0);                  // the bonus brick's points, the dissolving one's not yet

    // A plain ball flies straight through the dissolving brick meanwhile.
    const int scoreBefore = m_Playfield.GetScore();
    CLayeredSprite* passer = Ball(200, 222, 0, -6, nullptr);
    for (int i = 0; i < 8; ++i) {
        Run(1);
        EXPECT_LT(passer->m_Velocity.y, 0.0f) << "step " << i;
    }
    EXPECT_LT(passer->m_Position.y, 180.0f);
    EXPECT_FALSE(Gone(target));

    // Once the mask has played the brick goes, with its points.
    Run(dissolveUpdates);
    EXPECT_TRUE(Gone(target));
    EXPECT_EQ(m_Playfield.GetScore() - scoreBefore, 10);
}

TEST_F(SpecialBalls, AFreedAcidPlugInGivesItsBrickSpriteItsBlitTypeBack) {
    // Drawn after the plug-in went, the sprite must not reach the freed blit type (ASan watches).
    CFrame screen;
    screen.Initialize(640, 480, 32);
    const struct { const char* name; bool destroyFirst, detachAI; } cases[] = {
        {"destroyed, then its plug-ins replaced", true, false},
        {"its plug-ins replaced while it stands", false, false},
        {"destroyed, then its AI taken off the sprite", true, true},
    };
    for (const auto& c : cases) {
        CBrickBase* brick = Red(200, 200);
        CSprite* sprite = brick->GetOwnerSprite();
        const CBlitType* own = sprite->m_pBlitType;
        brick->GetPlugIns()->AddPlugIn(new CBrickPlugAcid(1, 1, 0, 0));
        ASSERT_NE(sprite->m_pBlitType, own) << c.name;
        if (c.destroyFirst) {
            CBrickBase::CDestroyParams params = {nullptr, 0};
            brick->Destroy(&params);
        }
        if (c.detachAI)
            delete sprite->DetachAIOfType(CBrickBase::SGetClassInfo());
        else
            brick->ReplaceAllPlugIns(nullptr);
        EXPECT_EQ(sprite->m_pBlitType, own) << c.name;
        m_Playfield.GetBrickList()->Draw(&screen);
        m_Playfield.DestryAllSprites();
    }
}

TEST_F(SpecialBalls, ADissolvingBrickGoesWhenItsMaskHasPlayedEvenWhenNeverDrawn) {
    const struct { const char* name; const char* mask; } cases[] = {
        {"a mask of several frames", "Sequences/Brick Pop"},
        {"no mask: gone on the next update", nullptr},
    };
    for (const auto& c : cases) {
        const uint32_t mask = c.mask ? uint32_t(DefaultSequenceList.FindNoFail(c.mask)) : 0u;
        CSequence* sequence = c.mask ? DefaultSequenceList.GetObject(mask) : nullptr;
        const int updates = sequence ? int(float(sequence->GetTotalFrames()) / sequence->GetFPS() * 60.0f) : 0;
        CBrickBase* brick = Red(200, 200);
        Ball(600, 500, 0, 0, nullptr);                      // the round goes on while a ball is in play
        Red(550, 60);                                       // and a brick is left to destroy
        brick->GetPlugIns()->AddPlugIn(new CBrickPlugAcid(mask, mask, 3, -4));
        if (updates > 1) {
            Run(updates - 1);
            EXPECT_FALSE(Gone(brick)) << c.name;
        }
        Run(2);
        EXPECT_TRUE(Gone(brick)) << c.name;
        m_Playfield.DestryAllSprites();
    }
}

// ---------------------------------------------------------------------------
// Converter ball

TEST_F(SpecialBalls, AConverterBallsFallingBallsDropStraightAndTheShipFreesThem) {
    CLayeredSprite* ship = Ship(200, 560);
    CBallConverterBall* converter = new CBallConverterBall;
    converter->SetStart(120.0f, 0.0f);                      // 2 pixels an update, straight down
    CBrickBase* brick = Red(200, 150);
    Red(500, 60);                                           // out of the way: the round goes on
    CLayeredSprite* ball = Ball(200, 200, 0, -6, converter);
    int steps = 0;
    while (m_Playfield.GetTrappedBallList()->IsEmpty() && steps++ < 30)
        Run(1);
    EXPECT_TRUE(Gone(brick));
    ASSERT_EQ(m_Playfield.GetTrappedBallList()->GetNum(), 1u);
    for (CSprite* falling = m_Playfield.GetTrappedBallList()->GetFirst(); falling; falling = falling->m_pNext) {
        CBallAI* ai = BallOf(falling);
        EXPECT_TRUE(ai->IsTrapped());
        EXPECT_TRUE(ai->IsSmall());
        EXPECT_EQ(ai->GetNumPlugIns(), 0u);
        EXPECT_EQ(falling->m_Velocity.x, 0.0f);
        EXPECT_FLOAT_EQ(falling->m_Velocity.y, 2.0f);
        EXPECT_EQ(falling->m_Position.y, 150.0f);             // from the brick's place
    }
    EXPECT_EQ(m_Playfield.GetScore(), 10);
    // The main ball leaves play (a resting one keeps the round going); the falling ball reaches the ship.
    CLayeredSprite* parked = Ball(600, 300, 0, 0, nullptr);
    ball->MarkDead();
    const float x = m_Playfield.GetTrappedBallList()->GetFirst()->m_Position.x;
    for (steps = 0; !m_Playfield.GetTrappedBallList()->IsEmpty() && steps < 300; ++steps) {
        Run(1);
        if (CSprite* falling = m_Playfield.GetTrappedBallList()->GetFirst()) {
            EXPECT_EQ(falling->m_Position.x, x) << "step " << steps;
        }
    }
    EXPECT_TRUE(m_Playfield.GetTrappedBallList()->IsEmpty());
    ASSERT_EQ(m_Playfield.GetBallList()->GetNum(), 2u);
    CSprite* freed = m_Playfield.GetBallList()->GetLast();
    ASSERT_NE(freed, parked);
    EXPECT_FALSE(BallOf(freed)->IsTrapped());
    EXPECT_FALSE(BallOf(freed)->IsSmall());
    EXPECT_EQ(freed->m_Position.x, x);
    EXPECT_GT(freed->m_Position.y, 500.0f);
    (void)ship;
}

}  // namespace
