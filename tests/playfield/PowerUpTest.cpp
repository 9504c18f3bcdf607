// Power-ups: the standard feedback of an activation, the capsule caught by the
// ship or hit by a ball, each kind's effect on the ship, the balls, the lives
// and the bricks, the fitting kinds' copies, and the test-code activation.

#include "playfield/PowerUpBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "objects/ClassInfo.h"
#include "objects/IntProperty.h"
#include "playfield/BallPlugIn.h"
#include "playfield/DavUVidoza.h"
#include "playfield/EffectSpriteAI.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "playfield/PowerUpFitting.h"
#include "playfield/PowerUpKinds.h"
#include "playfield/PowerUpTypeArray.h"
#include "playfield/ShipAccessory.h"
#include "tests/common/ObjectText.h"
#include "tests/playfield/PowerUpFixtures.h"

// Accessories and plug-ins of two kinds each, as data would name them.
class CTestGunA : public CShipAccessory {
    DECLARE_CLASS_INFO(CTestGunA)
public:
    CTestGunA() { InitProperties(); }
    ~CTestGunA() override { FreeProperties(); }
    void Initialize(CLayeredSprite* ship) override { CShipAccessory::Initialize(ship); }
    void Update(float) override {}
    void Use() override {}
    // The fitting tests expect level 2 after the same gun is fitted twice.
    void IncrementLevel() override { ++m_Level; }
    uint32_t GetLevel() const { return m_Level; }
    int m_Power = 0;
    uint32_t m_Level = 1;
};
DEFINE_CLASS_INFO(CTestGunA, CShipAccessory, 0.0f, false)
void CTestGunA::AddProperties() {
    // Exposes m_Power as the property "Power", so the text Power=7 sets it on the template and the
    // fitted copy carries it.
    AddProperty2(new CIntProperty("Power", offsetof(CTestGunA, m_Power), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 1, nullptr, 0, 0), __FILE__, __LINE__);
}
// Same members as CTestGunA but its own class info, which is what makes the fitting kind treat it
// as another gun.
class CTestGunB : public CTestGunA {
    DECLARE_CLASS_INFO(CTestGunB)
public:
    CTestGunB() { InitProperties(); }
    ~CTestGunB() override { FreeProperties(); }
};
DEFINE_CLASS_INFO(CTestGunB, CTestGunA, 0.0f, false)
void CTestGunB::AddProperties() {}

class CTestPlugIn : public CBallPlugIn {
    DECLARE_CLASS_INFO(CTestPlugIn)
public:
    CTestPlugIn() { InitProperties(); }
    ~CTestPlugIn() override { FreeProperties(); }
    // Counts activations, so the plug-in test can check how often a ball's copy was activated.
    void Activate(CActivateParams*) override { ++m_Activations; }
    void IncrementLevel(CIncrementLevelParams*) override { ++m_Level; }
    int m_Charge = 0;
    uint32_t m_Level = 1;
    uint32_t m_Activations = 0;
};
DEFINE_CLASS_INFO(CTestPlugIn, CBallPlugIn, 0.0f, false)
void CTestPlugIn::AddProperties() {
    // Exposes m_Charge as "Charge", so Charge=9 in the kind's text reaches the template and every
    // copy.
    AddProperty2(new CIntProperty("Charge", offsetof(CTestPlugIn, m_Charge), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 5, nullptr, 0, 0), __FILE__, __LINE__);
}

namespace {

struct CText { CFPoint at; std::string text; };
// A function-local static, so RecordText, a plain function with no object, can reach it; SetUp
// clears it.
std::vector<CText>& Texts() {
    static std::vector<CText> texts;
    return texts;
}
// The spawner installed in SetUp: each floating text is kept with the point where it was asked
// for.
void RecordText(const CFPoint& at, const CJString& text) { Texts().push_back({at, text.GetCharPtr()}); }

class CGameRecord : public CPlayfieldGameServices {
public:
    int Points()                                            { return int(GetGameStat(kStatPointsScored)); }
    void StartBallSpeedHighlight() override                      { ++m_SpeedHighlights; }
    void StartExtraLivesHighlight() override                     { ++m_LifeHighlights; }
    // Keeps each tutorial index in order; the second argument is ignored.
    void DisplayTutorial(uint32_t index, bool) override     { m_Tutorials.push_back(index); }
    int                     m_SpeedHighlights = 0;
    int                     m_LifeHighlights = 0;
    std::vector<uint32_t>   m_Tutorials;
};

// Bricks of one style, made on demand, that record how they were moved.
class CBumperBricks : public CPlayfieldBrickServices {
public:
    CBrickBase* GetBrick(CSprite* sprite) override          { return reinterpret_cast<CBrickBase*>(sprite); }
    // Keeps the style index asked for and hands out a plain layered sprite as the new brick.
    CLayeredSprite* CreateNewBrickUsingStyleSheet(uint32_t index) override {
        m_Style = index;
        return new CLayeredSprite;
    }
    void ApplyMovement(CBrickBase* brick, const CFPoint& delta, bool walls, bool bricks, bool*) override {
        CSprite* sprite = reinterpret_cast<CSprite*>(brick);
        // Remembers the position before the move, so the bumper test can check both where it was
        // made and where it ended.
        m_MovedFrom = sprite->m_Position;
        sprite->m_Position += delta;
        // True only when both wall and brick collisions were asked for.
        m_Walls = walls && bricks;
    }
    uint32_t    m_Style = 0;
    CFPoint     m_MovedFrom;
    bool        m_Walls = false;
};

class PowerUps : public PowerUpFixtures::PowerUpTest {
protected:
    void SetUp() override {
        PowerUpTest::SetUp();
        Texts().clear();
        // Floating texts go to RecordText; the previous spawner and services are kept and put back
        // in TearDown.
        m_PreviousSpawner = InstallPowerUpTextSpawner(&RecordText);
        m_PreviousGame = CPlayfieldGameServices::Install(&m_Game);
        m_PreviousBricks = CPlayfieldBrickServices::Install(&m_Bricks);
        // The ship stands at (300, 560), so a test-code activation's text should appear there.
        AddShip(300.0f, 560.0f);
        // Not a menu round, so a caught capsule can show its tutorial.
        m_Playfield.SetMenuRoundIndex(CPlayfield::kNoRound);
    }
    void TearDown() override {
        m_Playfield.DestryAllSprites();
        InstallPowerUpTextSpawner(m_PreviousSpawner);
        CPlayfieldGameServices::Install(m_PreviousGame);
        CPlayfieldBrickServices::Install(m_PreviousBricks);
        CPowerUpTypeArray::Instance().RemoveAll();
        PowerUpTest::TearDown();
    }

    template <class T>
    T* Type(const std::string& properties = "") {
        // Creates T from its class info and reads it with Name set to m_Name, "Wider" unless a
        // test changes it; m_Types deletes it when the fixture ends.
        T* type = static_cast<T*>(T::SGetClassInfo()->New(__FILE__, __LINE__));
        EXPECT_TRUE(ReadAsciiText(type, std::string(T::SGetClassInfo()->GetName()) + "\n{\n\tName=" + m_Name + "\n" +
                                            properties + "}\n"));
        m_Types.push_back(type);
        return type;
    }
    // A capsule of the type, cloned as the playfield drops it.
    CPowerUpBase* Capsule(CPowerUpBase* type, float x = 300.0f, float y = 100.0f) {
        // The capsule sprite goes into the capsule list at (x, y), where its text is later
        // expected.
        CLayeredSprite* sprite = new CLayeredSprite;
        sprite->SetPosition(x, y);
        m_Playfield.GetCapsuleList()->Add(sprite);
        // A clone of the type is initialized on the sprite, so the type itself stays untouched.
        CPowerUpBase* capsule = static_cast<CPowerUpBase*>(type->CloneObject(__FILE__, __LINE__));
        capsule->Initialize(sprite);
        return capsule;
    }
    // Default velocity (3, -4) has length 5, which the speed test scales.
    CBallAI* Ball(float vx = 3.0f, float vy = -4.0f) { return PowerUpTest::Ball(200.0f, 300.0f, vx, vy); }
    void SetShield(uint32_t size) {
        // Four shrinks reach 0 from any size up to the maximum 4, then size expands set it
        // exactly; SetShield(2) gives 2.
        for (int i = 0; i < 4; ++i)
            m_pShipAI->ShrinkShield(m_pShip);
        for (uint32_t i = 0; i < size; ++i)
            m_pShipAI->ExpandShield(m_pShip);
    }
    void Activate(CPowerUpBase* type, bool quiet = false) {
        // The second field is the quiet flag: 1 silences the feedback.
        CPowerUpBase::CActivateParams params = {m_pShip, quiet ? 1u : 0u};
        type->ActivatePowerup(&params);
    }
    struct CTypes {
        std::vector<CPowerUpBase*> v;
        // Deletes every type the test made, unless a test clears the list because another owner
        // took them.
        ~CTypes() { for (CPowerUpBase* t : v) delete t; }
        void push_back(CPowerUpBase* t) { v.push_back(t); }
    };

    CGameRecord                 m_Game;
    CBumperBricks               m_Bricks;
    CPlayfieldGameServices*     m_PreviousGame = nullptr;
    CPlayfieldBrickServices*    m_PreviousBricks = nullptr;
    CPowerUpTextSpawner         m_PreviousSpawner = nullptr;
    std::string                 m_Name = "Wider";
    CTypes                      m_Types;
};

}  // namespace

// ---------------------------------------------------------------------------
// The standard feedback

TEST_F(PowerUps, TheFeedbackShowsScoresAndRisesUnlessQuietOrNotAnnounced) {
    // Quiet shows and scores nothing; not announced drops "Power Up" from the board and the
    // floating text, but still scores.
    const struct { bool quiet; bool announce; std::vector<std::string> board; int points; size_t texts; } cases[] = {
        {false, true, {"Wider", "Power Up", "100 Points"}, 100, 1},     // the score announces itself
        {false, false, {"Wider", "100 Points"}, 100, 0},
        {true, true, {}, 0, 0},
    };
    for (const auto& c : cases) {
        m_pBoard->Clear();
        m_Game.SetGameStat(kStatPointsScored, 0);
        Texts().clear();
        // A shield of 2 each time, so expanding always gives 3.
        SetShield(2);
        // "Call a Power-up in HUD=0" turns announcing off.
        CPowerUpBase* type = Type<CPowerUpExpandPaddle>(c.announce ? "" : "\tCall a Power-up in HUD=0\n");
        // Caught at (250, 120), the point the floating text must use.
        CPowerUpBase* capsule = Capsule(type, 250.0f, 120.0f);
        CPowerUpBase::CActivateParams params = {m_pShip, c.quiet ? 1u : 0u};
        capsule->ActivatePowerup(&params);
        EXPECT_EQ(BoardLines(), c.board) << c.quiet << c.announce;
        EXPECT_EQ(m_Game.Points(), c.points);
        ASSERT_EQ(Texts().size(), c.texts);
        if (c.texts) {
            EXPECT_EQ(Texts()[0].text, "Wider");
            EXPECT_EQ(Texts()[0].at, CFPoint(250.0f, 120.0f));    // where the capsule was caught
            // The name is set in the medium font and the following line in the small one, held for
            // 4 seconds.
            EXPECT_EQ(m_pBoard->GetLineFont(0), &m_Medium);
            EXPECT_EQ(m_pBoard->GetLineFont(1), &m_Small);
            EXPECT_EQ(m_pBoard->GetDuration(), 4.0f);
        }
        EXPECT_EQ(m_pShipAI->GetShieldSize(), 3u);                 // the effect always happens
    }
}

TEST_F(PowerUps, ACaughtCapsuleShowsItsTutorialOutsideMenuRoundsAndGoes) {
    // A collection score of 250 replaces the default 100.
    CPowerUpBase* type = Type<CPowerUpBallCatcher>("\tCollection Score=250\n");
    CPowerUpBase* capsule = Capsule(type);
    // The playfield's collide function is called straight, with the capsule sprite and the ship.
    CPlayfield::PowerUpHitPaddleCollideFunction(capsule->GetSprite(), m_pShip, 0);
    EXPECT_TRUE(capsule->GetSprite()->IsDead());
    EXPECT_TRUE(m_pShipAI->IsBallCatcherOn());
    EXPECT_EQ(m_Game.Points(), 250);
    // The first tutorial, index 0, shown once.
    EXPECT_EQ(m_Game.m_Tutorials, std::vector<uint32_t>{0u});
    // Inside a menu round a second catch shows no tutorial.
    m_Playfield.SetMenuRoundIndex(0);
    CPlayfield::PowerUpHitPaddleCollideFunction(Capsule(type)->GetSprite(), m_pShip, 0);
    EXPECT_EQ(m_Game.m_Tutorials.size(), 1u);
}

// ---------------------------------------------------------------------------
// The kinds

TEST_F(PowerUps, ShipKindsChangeTheShieldWithinItsSizes) {
    // Sizes run from 0 to 4: expanding at 4 and shrinking at 0 leave the shield as it was.
    const struct { CClassInfo* kind; uint32_t before, after; } cases[] = {
        {CPowerUpExpandPaddle::SGetClassInfo(), 2, 3},
        {CPowerUpExpandPaddle::SGetClassInfo(), 4, 4},
        {CPowerUpShrinkPaddle::SGetClassInfo(), 2, 1},
        {CPowerUpShrinkPaddle::SGetClassInfo(), 0, 0},
    };
    for (const auto& c : cases) {
        SetShield(c.before);
        // Made without text, so the kind runs with its defaults; not in m_Types, hence the delete
        // below.
        CPowerUpBase* type = static_cast<CPowerUpBase*>(c.kind->New(__FILE__, __LINE__));
        Activate(type);
        EXPECT_EQ(m_pShipAI->GetShieldSize(), c.after) << c.kind->GetName() << " at " << c.before;
        delete type;
    }
}

TEST_F(PowerUps, SpeedKindsScaleEveryBallAndLightTheSpeedHighlight) {
    CBallAI* a = Ball(3.0f, -4.0f);
    CBallAI* b = Ball(0.0f, 2.0f);
    // The factor scales each ball's current speed: 5 becomes 3.7 and 2 becomes 1.48.
    Activate(Type<CPowerUpSlow>());
    EXPECT_FLOAT_EQ(a->GetOwnerSprite()->m_Velocity.GetLength(), 5.0f * 0.74f);
    EXPECT_FLOAT_EQ(b->GetOwnerSprite()->m_Velocity.GetLength(), 2.0f * 0.74f);
    // New Speed=2 doubles what slow left, 3.7 becoming 7.4.
    Activate(Type<CPowerUpFast>("\tNew Speed=2\n"));
    EXPECT_FLOAT_EQ(a->GetOwnerSprite()->m_Velocity.GetLength(), 5.0f * 0.74f * 2.0f);
    EXPECT_EQ(m_Game.m_SpeedHighlights, 2);
    // Without balls only the feedback and the highlight.
    m_Playfield.GetBallList()->Destroy();
    Activate(Type<CPowerUpFast>());
    EXPECT_EQ(m_Game.m_SpeedHighlights, 3);
}

TEST_F(PowerUps, SplitBallMultipliesTheFirstBallOrOnlyScoresWithoutOne) {
    // No ball to split: only the feedback and the 100 points.
    Activate(Type<CPowerUpSplitBall>());
    EXPECT_EQ(m_Playfield.GetBallList()->GetNum(), 0u);
    EXPECT_EQ(m_Game.Points(), 100);
    EXPECT_EQ(BoardLines().front(), "Wider");
    Ball();
    // One ball and New Ball Count=5 leave five balls in all.
    Activate(Type<CPowerUpSplitBall>("\tNew Ball Count=5\n"));
    EXPECT_EQ(m_Playfield.GetBallList()->GetNum(), 5u);
}

TEST_F(PowerUps, BallKindsActOnEveryBallUnlessTheRoundIsComplete) {
    CBallAI* a = Ball();
    CBallAI* b = Ball();
    Activate(Type<CPowerUpSmallBall>());
    EXPECT_TRUE(a->IsSmall());
    EXPECT_TRUE(b->IsSmall());
    a->AddPlugIn(new CTestPlugIn);
    // The normal ball kind clears small mode and strips the ball's plug-ins.
    Activate(Type<CPowerUpNormalBall>());
    EXPECT_FALSE(a->IsSmall());
    EXPECT_EQ(a->GetNumPlugIns(), 0u);

    // Once the round is complete the ball kinds and normal ship no longer act.
    m_Playfield.RoundComplete();
    Activate(Type<CPowerUpSmallBall>());
    EXPECT_FALSE(a->IsSmall());
    m_pShipAI->EnableBallCatcher(m_pShip);
    Activate(Type<CPowerUpNormalShip>());
    EXPECT_TRUE(m_pShipAI->IsBallCatcherOn());      // kept while the round is complete
    Activate(Type<CPowerUpExpandPaddle>());
    EXPECT_EQ(m_pShipAI->GetShieldSize(), 3u);           // the ship kinds still act
}

TEST_F(PowerUps, ExtraBallAddsALifeAndNormalShipResetsTheShip) {
    // Two lives become three, and the life highlight lights once.
    m_Playfield.SetNumLivesLeft(2);
    Activate(Type<CPowerUpExtraBall>());
    EXPECT_EQ(m_Playfield.GetNumLivesLeft(), 3u);
    EXPECT_EQ(m_Game.m_LifeHighlights, 1);
    // A shield of 4 with the catcher on, both reset to 2 and off.
    SetShield(4);
    m_pShipAI->EnableBallCatcher(m_pShip);
    Activate(Type<CPowerUpNormalShip>());
    EXPECT_EQ(m_pShipAI->GetShieldSize(), 2u);
    EXPECT_FALSE(m_pShipAI->IsBallCatcherOn());
}

TEST_F(PowerUps, TheSafetyBumperRisesAtTheMiddleWhateverTheShip) {
    // The ship far to the left does not move the bumper from the middle.
    m_pShip->SetPosition(40.0f, 560.0f);
    Activate(Type<CPowerUpSaftyBumper>());
    ASSERT_EQ(m_Playfield.GetBrickList()->GetNum(), 1u);
    const CSprite* brick = m_Playfield.GetBrickList()->GetFirst();
    // Made at (318, 605) and moved up 10 to (318, 595); the integer position stays where it was
    // made because ApplyMovement here moves only m_Position.
    EXPECT_EQ(m_Bricks.m_MovedFrom, CFPoint(318.0f, 605.0f));
    EXPECT_EQ(brick->m_Position, CFPoint(318.0f, 595.0f));
    EXPECT_EQ(brick->m_IntPosition, CPoint(318, 605));
    EXPECT_TRUE(m_Bricks.m_Walls);
    m_Playfield.RoundComplete();
    // A complete round gets no second bumper.
    Activate(Type<CPowerUpSaftyBumper>());
    EXPECT_EQ(m_Playfield.GetBrickList()->GetNum(), 1u);
}

TEST_F(PowerUps, ABombLetsBallsPassForTwelveUpdatesThenABallDestroysIt) {
    m_Name = "Bomb";
    CPowerUpBomb* bomb = static_cast<CPowerUpBomb*>(
        Capsule(Type<CPowerUpBomb>("\tDestroyed By Ball String=Defused\n\tShip Explode Sequence=Spark\n")));
    CBallAI* ball = Ball();
    // Twelve capsule updates give the bomb an age of 12.
    for (int i = 0; i < 12; ++i)
        m_Playfield.GetCapsuleList()->Update();
    EXPECT_EQ(bomb->GetAge(), 12u);
    // At age 12 a ball still passes: no defuse and no score.
    bomb->HitBall(ball);
    EXPECT_FALSE(bomb->GetSprite()->IsDead());
    EXPECT_EQ(m_Game.Points(), 0);
    // The 13th update is the first at which a ball destroys it.
    m_Playfield.GetCapsuleList()->Update();
    bomb->HitBall(ball);
    EXPECT_TRUE(bomb->GetSprite()->IsDead());
    EXPECT_EQ(m_Game.Points(), 1000);
    EXPECT_EQ(BoardLines(), (std::vector<std::string>{"Defused", "1,000 Points"}));
}

TEST_F(PowerUps, ACaughtBombScoresThenTheShipExplodesAndVanishes) {
    m_Name = "Bomb";
    CPowerUpBase* bomb = Capsule(Type<CPowerUpBomb>("\tShip Explode Sequence=Spark\n"));
    // Reset so the one explosion is counted from zero.
    CEffectSpriteAI::s_SpriteCount = 0;
    // Caught by the ship, the bomb dies, scores the usual 100, hides the ship and leaves the Spark
    // explosion at the ship's position.
    bomb->HitPaddle(m_pShip);
    EXPECT_TRUE(bomb->GetSprite()->IsDead());
    EXPECT_EQ(m_Game.Points(), 100);
    EXPECT_EQ(m_pShip->m_Flags & kSpriteVisible, 0u);
    ASSERT_EQ(m_Playfield.GetFrontEffectsList()->GetNum(), 1u);        // the explosion
    const CSprite* explosion = m_Playfield.GetFrontEffectsList()->GetFirst();
    EXPECT_EQ(explosion->m_pSequence, DefaultSequenceList.GetObject("Spark"));
    EXPECT_EQ(explosion->m_Position, m_pShip->m_Position);
    // Effects and sprites go now so the count can be reset before the fixture's teardown.
    m_Playfield.DestryAllSprites();
    CEffectSpriteAI::s_SpriteCount = 0;
}

// ---------------------------------------------------------------------------
// Fitting kinds

TEST_F(PowerUps, TheSameGunRaisesItsLevelAndAnotherGunReplacesIt) {
    CPowerUpBase* gunA = Type<CPowerUpAddAccessoryToShip>("\tShip Accessory=CTestGunA\n\t{\n\t\tPower=7\n\t}\n");
    CPowerUpBase* gunB = Type<CPowerUpAddAccessoryToShip>("\tShip Accessory=CTestGunB\n\t{\n\t}\n");
    Activate(gunA);
    CShipAccessory* fitted = m_pShipAI->GetAccessory();
    ASSERT_NE(fitted, nullptr);
    // The fitted gun is a copy of the template, carrying its Power of 7 and the ship it was fitted
    // to.
    EXPECT_NE(fitted, static_cast<CPowerUpAddAccessoryToShip*>(gunA)->GetAccessoryTemplate());
    EXPECT_EQ(static_cast<CTestGunA*>(fitted)->m_Power, 7);
    EXPECT_EQ(fitted->GetShip(), m_pShip);
    // The same gun again keeps the same object and raises its level to 2.
    Activate(gunA);
    EXPECT_EQ(m_pShipAI->GetAccessory(), fitted);
    EXPECT_EQ(static_cast<CTestGunA*>(fitted)->GetLevel(), 2u);
    // A derived class is another gun.
    Activate(gunB);
    ASSERT_NE(m_pShipAI->GetAccessory(), nullptr);
    EXPECT_EQ(m_pShipAI->GetAccessory()->GetClassInfo(), CTestGunB::SGetClassInfo());
    EXPECT_EQ(static_cast<CTestGunA*>(m_pShipAI->GetAccessory())->GetLevel(), 1u);
    // An empty accessory gives the feedback only.
    m_Game.SetGameStat(kStatPointsScored, 0);
    // A fitting kind with no accessory leaves the ship's gun as it was and still scores 100.
    Activate(Type<CPowerUpAddAccessoryToShip>());
    EXPECT_EQ(m_pShipAI->GetAccessory()->GetClassInfo(), CTestGunB::SGetClassInfo());
    EXPECT_EQ(m_Game.Points(), 100);
}

TEST_F(PowerUps, EveryBallGetsItsOwnCopyOfThePlugIn) {
    CBallAI* balls[3] = {Ball(), Ball(), Ball()};
    CPowerUpAddPlugInToBall* type =
        Type<CPowerUpAddPlugInToBall>("\tPlug-In to add to balls=CTestPlugIn\n\t{\n\t\tCharge=9\n\t}\n");
    Activate(type);
    for (CBallAI* ball : balls) {
        ASSERT_EQ(ball->GetNumPlugIns(), 1u);
        EXPECT_EQ(static_cast<CTestPlugIn*>(ball->GetPlugIn(0))->m_Charge, 9);
        EXPECT_NE(ball->GetPlugIn(0), type->GetPlugInTemplate());
    }
    // Changing one ball's copy reaches neither another ball's copy nor the template.
    static_cast<CTestPlugIn*>(balls[0]->GetPlugIn(0))->m_Charge = 1;
    EXPECT_EQ(static_cast<CTestPlugIn*>(balls[1]->GetPlugIn(0))->m_Charge, 9);
    EXPECT_EQ(static_cast<CTestPlugIn*>(type->GetPlugInTemplate())->m_Charge, 9);
    EXPECT_NE(balls[0]->GetPlugIn(0), balls[1]->GetPlugIn(0));
    // Again: each ball's own copy goes up a level.
    Activate(type);
    EXPECT_EQ(balls[2]->GetNumPlugIns(), 1u);
    EXPECT_EQ(static_cast<CTestPlugIn*>(balls[2]->GetPlugIn(0))->m_Level, 2u);
    EXPECT_EQ(static_cast<CTestPlugIn*>(balls[2]->GetPlugIn(0))->m_Activations, 1u);
    // Not once the round is complete.
    m_Playfield.RoundComplete();
    Ball();
    Activate(type);
    EXPECT_EQ(static_cast<CBallAI*>(m_Playfield.GetBallList()->GetLast()->m_pFirstAI)->GetNumPlugIns(), 0u);
}

// ---------------------------------------------------------------------------
// The type list

TEST_F(PowerUps, ATestCodeActivatesTheTypeAtTheShipAndNothingWithoutAShip) {
    CPowerUpTypeArray& types = CPowerUpTypeArray::Instance();
    // The base entry at index 0 is named "Wider", since m_Name still holds the default.
    types.AddObjectToList(Type<CPowerUpBase>(), "!None");
    // Empty from here, so the next type falls back to its list key for display.
    m_Name = "";
    types.AddObjectToList(Type<CPowerUpExpandPaddle>(), "Expand");
    // The list now owns both types; emptying m_Types keeps the fixture from deleting them too.
    m_Types.v.resize(0);                                // the list owns them
    EXPECT_STREQ(types.GetDisplayString(0).GetCharPtr(), "Wider");
    EXPECT_STREQ(types.GetDisplayString(1).GetCharPtr(), "Expand");   // no name: the file's

    // Activates type 1 at the ship: shield 3, 100 points, and the text at the ship's position.
    types.ActivateCheat(1);
    EXPECT_EQ(m_pShipAI->GetShieldSize(), 3u);
    EXPECT_EQ(m_Game.Points(), 100);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].at, m_pShip->m_Position);

    // Without a ship, and with an index past the two entries, nothing happens.
    m_Playfield.GetShipList()->Destroy();
    types.ActivateCheat(1);
    types.ActivateCheat(7);
    EXPECT_EQ(m_Game.Points(), 100);
    EXPECT_EQ(Texts().size(), 1u);
}
