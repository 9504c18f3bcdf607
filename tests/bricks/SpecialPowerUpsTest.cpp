// The special balls and the stinger gun as the data's power-ups: each sample
// type gives every ball in play its own plug-in of the right kind, set up
// with the data's art and sounds, or fits the ship the missile gun that an
// upgrade makes fire more.

#include <gtest/gtest.h>

#include "bricks/BrickPlayfieldServices.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "playfield/BallAI.h"
#include "playfield/BallLaser.h"
#include "playfield/BallPlugInKinds.h"
#include "playfield/LaserSight.h"
#include "playfield/PlayerAI.h"
#include "playfield/Playfield.h"
#include "playfield/PowerUpTypeArray.h"
#include "playfield/StingerMissile.h"
#include "tests/common/BallFixtures.h"
#include "tests/common/BrickFixtures.h"

using namespace BallFixtures;

namespace {

// Fixture with the brick world, its playfield services and one ship driven by a player AI, so
// power-ups activated by their data names have a ship to arm.
class SpecialPowerUps : public BrickFixtures::BrickWorld {
protected:
    // The brick world and its services come first, then the ship. Its player AI is built with the
    // standard ship sequence and attached before the ship joins the ship list. m_pPlayer keeps a
    // pointer to the AI for the tests.
    void SetUp() override {
        BrickWorld::SetUp();
        InstallBrickPlayfieldServices();
        m_pShip = new CLayeredSprite;
        m_pShip->SetPosition(320, 560);
        m_pPlayer = new CPlayerAI(m_pShip, nullptr, uint32_t(DefaultSequenceList.FindNoFail("Ships/Standard")));
        m_pShip->AttachAI(m_pPlayer);
        m_Playfield.GetShipList()->Add(m_pShip);
    }
    // A fatal assertion in this void helper returns only from the helper. The calling test goes
    // on, so a missing type shows up as a failure and not as a null dereference.
    void Activate(const char* name) {
        CPowerUpBase* type = CPowerUpTypeArray::Instance().GetObject(name);
        ASSERT_NE(type, nullptr) << name;
        CPowerUpBase::CActivateParams params = {m_pShip, 1};
        type->ActivatePowerup(&params);
    }

    CLayeredSprite*     m_pShip = nullptr;
    CPlayerAI*          m_pPlayer = nullptr;
};

// Each case puts two fresh balls in play, activates one type, and checks that every ball holds a
// plug-in of exactly that class, bound to its own ball. The ball's first layer must show the
// listed art. Converter, Laser Sight and Bomb keep the plain ball sequence.
TEST_F(SpecialPowerUps, EachSpecialBallTypeGivesEveryBallItsPlugIn) {
    const struct { const char* type; CClassInfo* kind; const char* art; } cases[] = {
        {"Acid Ball", CBallPlugInAcidBall::SGetClassInfo(), "Special Balls/Acid Ball"},
        {"Fire Ball", CBallPlugInFireBall::SGetClassInfo(), "Special Balls/Fire Ball"},
        {"Rail Ball", CBallPlugInRailBall::SGetClassInfo(), "Special Balls/Rail Ball"},
        {"Laser Ball", CBallPlugInBallLaser::SGetClassInfo(), "Special Balls/Laser Ball"},
        {"Converter Ball", CBallConverterBall::SGetClassInfo(), "Ball"},
        {"Laser Sight", CPowerUpLaserSight::SGetClassInfo(), "Ball"},
        {"Bomb Ball", CBallPlugInBombBall::SGetClassInfo(), "Ball"},
    };
    for (const auto& c : cases) {
        // The two balls fly in mirrored directions, so neither one is a special case of position
        // or heading.
        CLayeredSprite* first = NewBall(m_Playfield.GetBallList(), 200, 300, 3, -4);
        CLayeredSprite* second = NewBall(m_Playfield.GetBallList(), 400, 300, -3, -4);
        Activate(c.type);
        for (CLayeredSprite* ball : {first, second}) {
            CBallPlugIn* plugIn = BallOf(ball)->HasPlugIn(c.kind);
            ASSERT_NE(plugIn, nullptr) << c.type;
            EXPECT_EQ(plugIn->GetClassInfo(), c.kind) << c.type;
            EXPECT_EQ(plugIn->GetBall(), BallOf(ball)) << c.type;
            // The art plug-ins dress the ball in their own sequence.
            EXPECT_EQ(ball->GetLayer(0)->GetSequenceIndex(), uint32_t(DefaultSequenceList.Find(c.art))) << c.type;
        }
        // Distinct pointers prove each ball got its own instance rather than one shared plug-in.
        EXPECT_NE(BallOf(first)->HasPlugIn(c.kind), BallOf(second)->HasPlugIn(c.kind)) << c.type;
        // Removing the sprites from the list before deleting them keeps the list from pointing at
        // freed balls. Each case then starts from an empty ball list.
        m_Playfield.GetBallList()->Remove(first);
        m_Playfield.GetBallList()->Remove(second);
        delete first;
        delete second;
    }
}

// The order of activation matters here. Acid, then Laser Ball, then Bomb Ball shows that one art
// plug-in displaces another, while the bomb plug-in coexists with them.
TEST_F(SpecialPowerUps, TheDataDressesTheAcidLaserAndBombBalls) {
    CLayeredSprite* ball = NewBall(m_Playfield.GetBallList(), 200, 300, 3, -4);
    Activate("Acid Ball");
    const CBallPlugInAcidBall* acid =
        static_cast<const CBallPlugInAcidBall*>(BallOf(ball)->HasPlugIn(CBallPlugInAcidBall::SGetClassInfo()));
    ASSERT_NE(acid, nullptr);
    EXPECT_EQ(acid->GetDissolveEffectMask(), uint32_t(DefaultSequenceList.Find("Special Balls/Acid Mask")));
    EXPECT_EQ(acid->GetDissolveEffectOverlay(), uint32_t(DefaultSequenceList.Find("Special Balls/Acid Overlay")));
    Activate("Laser Ball");                                 // an art plug-in replaces the acid
    EXPECT_EQ(BallOf(ball)->HasPlugIn(CBallPlugInAcidBall::SGetClassInfo()), nullptr);
    const CBallPlugInBallLaser* laser =
        static_cast<const CBallPlugInBallLaser*>(BallOf(ball)->HasPlugIn(CBallPlugInBallLaser::SGetClassInfo()));
    ASSERT_NE(laser, nullptr);
    // At 60 updates a second, a chance of 1/90 per update gives an expected 90 updates between
    // shots.
    EXPECT_FLOAT_EQ(laser->GetChanceToFire(), 1.0f / 90.0f);   // one shot in 1.5 seconds
    Activate("Bomb Ball");                                  // the bomb lives beside it
    EXPECT_NE(BallOf(ball)->HasPlugIn(CBallPlugInBallLaser::SGetClassInfo()), nullptr);
    EXPECT_NE(BallOf(ball)->HasPlugIn(CBallPlugInBombBall::SGetClassInfo()), nullptr);
    EXPECT_EQ(m_pPlayer->GetBombBallPowerUp(), CPowerUpTypeArray::Instance().Find("Bomb Ball"));
}

// The first pickup fits the gun. Each later pickup must keep the same gun object and raise the
// volley size by two missiles.
TEST_F(SpecialPowerUps, TheStingerPowerUpFitsTheMissileGunAndUpgradesIt) {
    Activate("Guns/Stinger Missiles");
    CAccessoryStingerMissileGun* gun = TemplateSafeCast<CAccessoryStingerMissileGun>(m_pPlayer->GetAccessory());
    ASSERT_NE(gun, nullptr);
    CShotStingerMissile* prototype = TemplateSafeCast<CShotStingerMissile>(gun->GetShotType());
    ASSERT_NE(prototype, nullptr);
    EXPECT_FLOAT_EQ(prototype->GetTurnSpeed(), 6.0f);
    // The pickups are counted after the fitting one: 1 extra pickup gives 2 missiles per fire, 2
    // give 4, 3 give 6.
    const struct { int pickups; uint32_t missiles; } cases[] = {{1, 2}, {2, 4}, {3, 6}};
    for (const auto& c : cases) {
        Activate("Guns/Stinger Missiles");
        EXPECT_EQ(m_pPlayer->GetAccessory(), gun) << c.pickups;     // the same gun, upgraded
        // The shot list is emptied first so only the volley fired in this case is counted.
        m_Playfield.GetShotList()->Destroy();
        gun->Use();                                                  // past the cool-down of a fresh gun
        // The gun gets up to 60 half-second updates to clear its cool-down. The loop stops at the
        // first non-empty list, so exactly one volley is measured.
        for (int i = 0; i < 60 && m_Playfield.GetShotList()->IsEmpty(); ++i) {
            gun->Update(0.5f);
            gun->Use();
        }
        EXPECT_EQ(m_Playfield.GetShotList()->GetNum(), c.missiles) << c.pickups;
        for (CSprite* shot = m_Playfield.GetShotList()->GetFirst(); shot; shot = shot->m_pNext) {
            // Every shot must carry a stinger missile AI with its full life, which confirms it was
            // just fired from the gun's prototype.
            CShotStingerMissile* missile = TemplateSafeCast<CShotStingerMissile>(shot->GetFirstAI());
            ASSERT_NE(missile, nullptr);
            EXPECT_EQ(shot->m_pSequence, DefaultSequenceList.GetObject("Shots/Stinger Missile"));
            EXPECT_EQ(missile->GetLife(), CShotStingerMissile::kLifeUpdates);
        }
    }
}

}  // namespace
