// The ship's guns and their shots: firing order, cool-down, recoil and
// upgrades of the dual gun; what each shot does to bricks and balls; the shot
// time-out; the ball splitter's power-up; the sample gun power-up.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "objects/ClassInfo.h"
#include "playfield/AccessoryGunBasicDual.h"
#include "playfield/PlayfieldServices.h"
#include "playfield/PowerUpGunBallSplitter.h"
#include "playfield/PowerUpTypeArray.h"
#include "playfield/ShotBasic.h"
#include "tests/common/ObjectText.h"
#include "tests/playfield/ShipFixtures.h"

using namespace ShipFixtures;

namespace {

// Bricks as the shots see them through the playfield's seam: each brick
// sprite's AI pointer stands for the brick; the services log what is asked.
class CLoggingBrickServices : public CPlayfieldBrickServices {
public:
    // Install puts this logger in place and hands back the services that were there before. The
    // destructor puts those back, so the logger acts only for its own scope, and nested loggers
    // must end in reverse order.
    CLoggingBrickServices() : m_pPrevious(Install(this)) {}
    ~CLoggingBrickServices() override { Install(m_pPrevious); }

    // The sprite pointer itself serves as the brick. No override here dereferences the brick; each
    // only logs or answers, so any sprite can stand for a brick.
    CBrickBase* GetBrick(CSprite* sprite) override { return reinterpret_cast<CBrickBase*>(sprite); }
    // One answer for every brick and hitter. The tests flip it per case to check that a passable
    // brick gets no call and leaves the shot alive.
    bool HitterShouldPass(CBrickBase*, const CHitterOfBricks*) override { return m_Passable; }
    // Strength is cut to three characters and the normal to integers, so a laser of strength 1
    // hitting with normal (0,1) logs "hit 1.0 normal 0,1".
    bool WasHit(CBrickBase*, CHitterOfBricks* hitter, const CFPoint& normal) override {
        m_Log.push_back("hit " + std::to_string(hitter->GetHitterStrength()).substr(0, 3) + " normal " +
                        std::to_string(int(normal.x)) + "," + std::to_string(int(normal.y)));
        return true;
    }
    bool DestroyAndExplodeNeighbors(CBrickBase*, float scale, float fuse) override {
        // Scale keeps three characters and fuse four, so a scale of 1.1 and a fuse of 0.01 log as
        // "explode 1.1 0.01".
        m_Log.push_back("explode " + std::to_string(scale).substr(0, 3) + " " + std::to_string(fuse).substr(0, 4));
        return true;
    }
    // Only the latest nudge is kept; the brick test bounds its size after all cases have run.
    void AddVelocity(CBrickBase*, const CFPoint& v) override {
        m_Log.push_back("nudge");
        m_Nudge = v;
    }

    bool                        m_Passable = false;
    std::vector<std::string>    m_Log;
    CFPoint                     m_Nudge;

private:
    CPlayfieldBrickServices*    m_pPrevious;
};

class GunsTest : public ShipTest {
protected:
    // One Step with the mouse at 400 places the ship before any gun is fitted, so shot origins are
    // measured from a settled position.
    void SetUp() override {
        ShipTest::SetUp();
        AddShip();
        MouseAt(400);
        Step();
    }

    // A laser gun firing laser shots, fitted and initialised as a power-up does it.
    template <class Gun = CAccessoryGunLaser>
    Gun* FitGun(float minTime = 0.15f, float recoil = 3.5f) {
        Gun* gun = new Gun;
        CShotGunLaser* shot = new CShotGunLaser;
        // A speed of 600 per second becomes 600 / 60 = 10 pixels an update, the shot velocity the
        // time-out test expects.
        ReadAsciiText(shot, "CShotGunLaser\n{\n\tShot Sequence=Shots/Laser\n\tShot Speed=600\n}\n");
        gun->SetShotType(shot);
        // The cool-down is counted in updates: 0.15 s * 60 rounds to 9, and 0 gives no cool-down
        // at all.
        gun->SetMinTimeBetweenShots(minTime);
        gun->SetRecoil(recoil, 60.0f);
        gun->SetShotSound(uint32_t(SoundList.FindNoFail("Guns/Laser Shot.wav")));
        // The player takes the gun, and fitting the next accessory destroys it, so the returned
        // pointer is valid only until then. Initialize runs after fitting, binding the gun to the
        // ship.
        m_pPlayer->SetAccessory(gun);
        gun->Initialize(m_pShip);
        return gun;
    }
    // Offsets from the ship's centre in shot-list order: the right barrel gives +33 and the left
    // -33.
    std::vector<float> ShotXs() {
        std::vector<float> xs;
        for (CSprite* shot = m_Playfield.GetShotList()->GetFirst(); shot; shot = shot->m_pNext)
            xs.push_back(shot->m_Position.x - m_pShip->m_Position.x);
        return xs;
    }
    void UpdateShots()  { m_Playfield.GetShotList()->Update(); }
    // Reads the first shot without a check, so call it only once a shot exists.
    CShotAI* FirstShot() { return static_cast<CShotAI*>(m_Playfield.GetShotList()->GetFirst()->m_pFirstAI); }
};

}  // namespace

TEST(ShipAccessories, TheBasesCannotBeCreatedByName) {
    for (const char* name : {"CShipAccessory", "CShotAI", "CHitterOfBricks", "CAccessoryGunBasicDual", "CShotBasic"}) {
        // Each base is registered by name, but New gives null for it, while every concrete class
        // below is built and then deleted.
        const int index = GetClassInfoList().Find(name);
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(GetClassInfoList().New(uint32_t(index), __FILE__, __LINE__), nullptr) << name;
    }
    for (const char* name : {"CAccessoryGunLaser", "CAccessoryBigGun", "CAccessoryGunBallSplitter", "CShotGunLaser",
                             "CShotBigGunMissile", "CShotGunBallSplitter", "CPowerUpGunBallSplitter"}) {
        CObject* object = GetClassInfoList().New(name, __FILE__, __LINE__);
        EXPECT_NE(object, nullptr) << name;
        delete object;
    }
}

TEST(ShipAccessories, GunPropertiesHaveTheirDefaults) {
    CAccessoryGunBallSplitter gun;
    const std::string text = AsciiText(gun);
    // The match is exact text, including the lower-case "y" of "Shot Origin y".
    for (const char* line : {"Min Time Between Shots=0.15", "Recoil Recover Speed=10", "Recoil Distance=3.5",
                             "Shot Origin X=33", "Shot Origin y=-8", "Shot Speed=400", "Large Balls split to Small=1",
                             "Split Count for Large Balls=3", "Split Count for Small Balls=1",
                             "Time For Ball Particle Gen=0.33"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    CShotBasic* shot = new CShotGunLaser;
    // Without FitGun's text a laser shot keeps its default speed of 500, not 600.
    EXPECT_EQ(shot->GetShotSpeed(), 500.0f);
    EXPECT_EQ(shot->GetHitterStrength(), 1.0f);
    EXPECT_FALSE(static_cast<CShotGunLaser*>(shot)->GetShotsHitBall());
    delete shot;
}

TEST_F(GunsTest, AFreshGunWaitsOneUpdateThenAlternatesFromTheRight) {
    FitGun();
    HoldShoot(true);
    Step();                                             // Use runs before the gun's first Update
    EXPECT_TRUE(ShotXs().empty());
    Step();
    // Origin (33, -8) from the ship at y 560 puts the first shot at x +33 and y 552.
    EXPECT_EQ(ShotXs(), std::vector<float>{33.0f});
    EXPECT_EQ(m_Playfield.GetShotList()->GetFirst()->m_Position.y, 560.0f - 8.0f);
    EXPECT_EQ(Sound("Guns/Laser Shot.wav")->m_Starts, 1);
    // A held Shoot fires again once the 9-update cool-down has run out, from the left.
    for (int i = 0; i < 8; ++i)
        Step();
    // Eight more updates still show one shot, and the ninth is the first to fire again.
    EXPECT_EQ(m_Playfield.GetShotList()->GetNum(), 1u);
    Step();
    ASSERT_EQ(m_Playfield.GetShotList()->GetNum(), 2u);
    EXPECT_EQ(m_Playfield.GetShotList()->GetLast()->m_Position.x - m_pShip->m_Position.x, -33.0f);
}

TEST_F(GunsTest, CoolDownRecoilAndUpgrades) {
    struct CCase {
        const char* name; float minTime, recoil; bool upgraded; int uses, firing; uint32_t shots; float leftY, rightY;
    };
    // With no cool-down, three uses fire right, left, right, so both barrels sit at 3.5. With a
    // cool-down of 9 only the first use fires, from the right, and the left stays at 0. An
    // upgraded gun fires two shots with one sound, and a recoil of -2 raises both barrels.
    const CCase cases[] = {
        {"no cool-down: every use fires", 0.0f, 3.5f, false, 3, 3, 3, 3.5f, 3.5f},
        {"cool-down of 9: one shot", 0.15f, 3.5f, false, 3, 1, 1, 0.0f, 3.5f},
        {"upgraded: both barrels at once, one sound", 0.15f, 3.5f, true, 1, 1, 2, 3.5f, 3.5f},
        {"negative recoil lifts", 0.0f, -2.0f, false, 2, 2, 2, -2.0f, -2.0f},
    };
    CFakeSound* sound = Sound("Guns/Laser Shot.wav");
    for (const CCase& c : cases) {
        // Shots and gun offsets outlive the replaced gun, so each case starts from an empty list
        // and level barrels.
        m_Playfield.GetShotList()->Destroy();
        Layer(kShipLeftGun)->m_FloatOffset.y = Layer(kShipRightGun)->m_FloatOffset.y = 0.0f;
        CAccessoryGunLaser* gun = FitGun(c.minTime, c.recoil);
        gun->Update(0.5f);                              // past the first update's cool-down
        if (c.upgraded)
            gun->IncrementLevel();
        const int sounds = sound->m_Starts;
        for (int i = 0; i < c.uses; ++i) {
            sound->m_Playing = false;                   // each use's sound has ended
            gun->Use();
        }
        EXPECT_EQ(m_Playfield.GetShotList()->GetNum(), c.shots) << c.name;
        // Sound starts are counted per firing use, not per shot, which is why the upgraded case
        // has one start and two shots.
        EXPECT_EQ(sound->m_Starts - sounds, c.firing) << c.name;
        EXPECT_EQ(Layer(kShipLeftGun)->m_FloatOffset.y, c.leftY) << c.name;
        EXPECT_EQ(Layer(kShipRightGun)->m_FloatOffset.y, c.rightY) << c.name;
        EXPECT_EQ(gun->GetCoolDown(), RoundSpriteCoordinate(c.minTime * 60.0f)) << c.name;
        // Pushed-down guns come back at the recover speed (1 pixel an update here); lifted ones stay.
        for (int i = 0; i < 4; ++i)
            gun->Update(0.5f);
        EXPECT_EQ(Layer(kShipRightGun)->m_FloatOffset.y, c.rightY > 0 ? 0.0f : c.rightY) << c.name;
        EXPECT_EQ(Layer(kShipRightGun)->m_Offset.y, c.rightY > 0 ? 0 : int(c.rightY)) << c.name;
    }
    // The gun layers bank with the hull.
    EXPECT_FLOAT_EQ(Layer(kShipTopGun)->m_FramePosition, 0.5f);
    EXPECT_TRUE(Layer(kShipTopGun)->m_Flags & kLayerDrawn);
}

TEST_F(GunsTest, ShotsFlyUpAndVanishAboveTheWallOrAfterThirtySeconds) {
    // The update clears the fresh gun's first-update wait, so the next Use fires at once.
    FitGun(0.0f)->Update(0.5f);
    m_pPlayer->GetAccessory()->Use();
    CSprite* shot = m_Playfield.GetShotList()->GetFirst();
    ASSERT_NE(shot, nullptr);
    // The speed of 600 / 60 gives 10 pixels an update, upwards; a damping of 1 keeps that speed
    // constant.
    EXPECT_EQ(shot->m_Velocity.y, -10.0f);
    EXPECT_EQ(shot->m_Damping, 1.0f);
    EXPECT_EQ(shot->m_pSequence, DefaultSequenceList.GetObject("Shots/Laser"));
    int updates = 0;
    while (m_Playfield.GetShotList()->GetNum() && updates < 100) {
        UpdateShots();
        ++updates;
    }
    EXPECT_EQ(updates, 56);                             // y 552 - 10 per update, gone below 10

    // A shot that never leaves is removed after 1800 updates.
    m_pPlayer->GetAccessory()->Use();
    m_Playfield.GetShotList()->GetFirst()->m_Velocity = CFPoint(0, 0);
    for (int i = 0; i < 1800; ++i)
        UpdateShots();
    EXPECT_EQ(m_Playfield.GetShotList()->GetNum(), 1u);
    UpdateShots();
    EXPECT_EQ(m_Playfield.GetShotList()->GetNum(), 0u);
}

TEST_F(GunsTest, EachShotActsOnBricksUnlessTheyLetItPass) {
    // Installed for the whole test, so the collide function below reaches these logging services.
    CLoggingBrickServices bricks;
    CSprite brickSprite;
    struct CCase { const char* name; const char* shot; bool passable; const char* log; bool spent; };
    const CCase cases[] = {
        {"laser: one hit from below", "CShotGunLaser", false, "hit 1.0 normal 0,1", true},
        {"laser through a passable brick", "CShotGunLaser", true, "", false},
        {"missile: blast around the brick", "CShotBigGunMissile", false, "explode 1.1 0.01", true},
        {"missile through a passable brick", "CShotBigGunMissile", true, "", false},
        {"splitter: a nudge only", "CShotGunBallSplitter", false, "nudge", true},
    };
    for (const CCase& c : cases) {
        bricks.m_Log.clear();
        bricks.m_Passable = c.passable;
        // Each shot class is made by name and wraps a fresh sprite at (300, 300).
        CShotAI* shot = static_cast<CShotAI*>(GetClassInfoList().New(c.shot, __FILE__, __LINE__));
        CSprite* sprite = new CSprite;
        sprite->SetPosition(300, 300);
        // The qualified call runs only the CShotAI part of Initialize, skipping any derived
        // version.
        shot->CShotAI::Initialize(sprite);
        CPlayfield::PlayerShotHitBrickCollideFunction(sprite, &brickSprite, 0);
        // Only the first logged call is compared; an empty log counts as the empty string.
        EXPECT_EQ(bricks.m_Log.empty() ? std::string() : bricks.m_Log[0], c.log) << c.name;
        EXPECT_EQ(sprite->IsDead(), c.spent) << c.name;
    }
    // The last nudge comes from the splitter case and stays within 2 pixels an update on each
    // axis.
    EXPECT_LE(std::fabs(bricks.m_Nudge.x), 2.0f);
    EXPECT_LE(std::fabs(bricks.m_Nudge.y), 2.0f);
}

TEST_F(GunsTest, LaserShotsPushBallsOnlyWhenTheyHitBalls) {
    for (bool hitsBalls : {false, true}) {
        // A new ball moving right at 4 each round, with the shot 10 pixels below it.
        CLayeredSprite* ball = AddBall(300, 200);
        ball->m_Velocity = CFPoint(4, 0);
        CShotGunLaser* laser = new CShotGunLaser;
        laser->SetShotsHitBall(hitsBalls);
        CSprite* sprite = new CSprite;
        sprite->SetPosition(300, 210);
        laser->Initialize(sprite);
        CPlayfield::PlayerShotHitBallCollideFunction(sprite, ball, 0);
        EXPECT_EQ(sprite->IsDead(), hitsBalls);
        // The push turns the ball upwards but keeps its speed of 4. Without ball hits the shot
        // stays alive and the velocity is untouched.
        EXPECT_EQ(ball->m_Velocity.y < 0.0f, hitsBalls);          // pushed upwards ...
        EXPECT_NEAR(std::hypot(ball->m_Velocity.x, ball->m_Velocity.y), 4.0f, 1e-4f);   // ... at its own speed
    }
}

TEST_F(GunsTest, TheSplitterSplitsLargeBallsAndPushesSmallOnes) {
    // The template attaches a laser shot type, so one Use of the splitter adds a laser shot and
    // then its own shot.
    CAccessoryGunBallSplitter* gun = FitGun<CAccessoryGunBallSplitter>(0.0f);
    gun->Update(0.5f);
    gun->Use();
    // The laser shot template, then the splitter's own shot, from the right barrel.
    ASSERT_EQ(m_Playfield.GetShotList()->GetNum(), 2u);
    CSprite* splitter = m_Playfield.GetShotList()->GetLast();
    // The splitter shot ignores the laser's 600 and flies at its own default of 400 / 60 a update.
    EXPECT_EQ(splitter->m_Velocity.y, -400.0f / 60.0f);

    CLayeredSprite* large = AddBall(300, 200);
    large->m_Velocity = CFPoint(0, -5);
    // With "Large Balls split to Small" set and a split count of 3, one large ball becomes three
    // small ones, each keeping the speed of 5.
    CPlayfield::PlayerShotHitBallCollideFunction(splitter, large, 0);
    EXPECT_TRUE(splitter->IsDead());
    EXPECT_EQ(m_Playfield.GetBallList()->GetNum(), 3u);
    for (CSprite* ball = m_Playfield.GetBallList()->GetFirst(); ball; ball = ball->m_pNext) {
        EXPECT_TRUE(BallOf(ball)->IsSmall());
        EXPECT_NEAR(std::hypot(ball->m_Velocity.x, ball->m_Velocity.y), 5.0f, 1e-4f);   // no speed change
    }

    m_Playfield.GetBallList()->Destroy();
    // With no cool-down the second Use fires at once, and the splitter shot is again last in the
    // list.
    gun->Use();
    CSprite* second = m_Playfield.GetShotList()->GetLast();
    CLayeredSprite* small = AddBall(300, 200);
    BallOf(small)->EnableSmallMode();
    small->m_Velocity = CFPoint(3, 0);
    CPlayfield::PlayerShotHitBallCollideFunction(second, small, 0);
    // A split count of 1 for small balls leaves one ball, which is only pushed upwards.
    EXPECT_EQ(m_Playfield.GetBallList()->GetNum(), 1u);
    EXPECT_LT(small->m_Velocity.y, 0.0f);
}

TEST_F(GunsTest, TheSplitterPowerUpFitsItsGunThenUpgradesIt) {
    CPowerUpTypeArray powerUps;
    // Power-ups are read from the resource folder; the splitter must arrive with a gun template
    // that already has a shot type.
    powerUps.BuildObjectList("PowerUp", "Resources/Power Ups", 0);
    CPowerUpGunBallSplitter* powerUp = TemplateSafeCast<CPowerUpGunBallSplitter>(powerUps.GetObject("Guns/Ball Splitter"));
    ASSERT_NE(powerUp, nullptr);
    ASSERT_NE(powerUp->GetGunTemplate(), nullptr);
    EXPECT_NE(powerUp->GetGunTemplate()->GetShotType(), nullptr);

    CPowerUpBase::CActivateParams quiet = {m_pShip, 1};
    // The first activation fits a new gun, not the template itself, firing from the right barrel
    // only, and shows the gun layers.
    powerUp->ActivatePowerup(&quiet);
    CAccessoryGunBallSplitter* fitted = TemplateSafeCast<CAccessoryGunBallSplitter>(m_pPlayer->GetAccessory());
    ASSERT_NE(fitted, nullptr);
    EXPECT_NE(fitted, powerUp->GetGunTemplate());
    EXPECT_EQ(fitted->GetFiringMode(), CAccessoryGunBasicDual::kFireRight);
    EXPECT_TRUE(Layer(kShipLeftGun)->m_Flags & kLayerDrawn);
    // A second activation keeps the same gun and upgrades it to fire both barrels.
    powerUp->ActivatePowerup(&quiet);
    EXPECT_EQ(m_pPlayer->GetAccessory(), fitted);
    EXPECT_EQ(fitted->GetFiringMode(), CAccessoryGunBasicDual::kFireBoth);

    // Any other gun is replaced by the splitter.
    FitGun();
    powerUp->FitGun(m_pShip);
    EXPECT_NE(TemplateSafeCast<CAccessoryGunBallSplitter>(m_pPlayer->GetAccessory()), nullptr);
}
