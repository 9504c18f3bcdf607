// Every kind of power-up played through the world step: a brick over the ship
// drops the kind's capsule, the capsule falls onto the ship, the playfield's
// capsule pass hands it to the ship, and the kind's effect shows on the ship,
// the balls, the lives or the bricks. The standard feedback (board, score,
// sound) is checked once, on the first kind.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/File.h"
#include "objects/ClassInfo.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "objects/NetworkMessageStream.h"
#include "playfield/BallPlugIn.h"
#include "playfield/DavUVidoza.h"
#include "playfield/DemoRecorder.h"
#include "playfield/EffectSpriteAI.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "playfield/PowerUpFitting.h"
#include "playfield/PowerUpKinds.h"
#include "playfield/PowerUpTypeArray.h"
#include "playfield/ShipAccessory.h"
#include "sound/SoundList.h"
#include "tests/common/ObjectText.h"
#include "tests/playfield/PowerUpFixtures.h"

// What the scenario fits and gives: a gun and a ball plug-in of its own.
class CScenarioGun : public CShipAccessory {
    DECLARE_CLASS_INFO(CScenarioGun)
public:
    // The constructor's InitProperties is paired with FreeProperties in the destructor, the same
    // pattern every test class in these files follows.
    CScenarioGun() { InitProperties(); }
    ~CScenarioGun() override { FreeProperties(); }
    // Forwards to the base, so whatever the base keeps about the ship it is fitted to stays in
    // place.
    void Initialize(CLayeredSprite* ship) override { CShipAccessory::Initialize(ship); }
    // Updating, using and raising the level do nothing: the scenario only checks which class ends
    // up fitted.
    void Update(float) override {}
    void Use() override {}
    void IncrementLevel() override {}
};
// Registers the class by name, so the text "Ship Accessory=CScenarioGun" in the fitting kind's
// properties can find it.
DEFINE_CLASS_INFO(CScenarioGun, CShipAccessory, 0.0f, false)
void CScenarioGun::AddProperties() {}

class CScenarioPlugIn : public CBallPlugIn {
    DECLARE_CLASS_INFO(CScenarioPlugIn)
public:
    CScenarioPlugIn() { InitProperties(); }
    ~CScenarioPlugIn() override { FreeProperties(); }
    // Activation does nothing; the scenario only counts how many plug-ins each ball carries.
    void Activate(CActivateParams*) override {}
};
DEFINE_CLASS_INFO(CScenarioPlugIn, CBallPlugIn, 0.0f, false)
void CScenarioPlugIn::AddProperties() {}

namespace {

class CScenarioGame : public CPlayfieldGameServices {
public:
    // Reads the score from the game stat the power-ups add to, so a case can compare it with 100.
    int Points()                                            { return int(GetGameStat(kStatPointsScored)); }
    void StartBallSpeedHighlight() override      { ++m_Highlights; }
    void StartExtraLivesHighlight() override     { ++m_Highlights; }
    int m_Highlights = 0;
};

// Test bricks: a brick is a layered sprite whose sprite stands for its brick.
class CScenarioBricks : public CPlayfieldBrickServices {
public:
    // The sprite pointer itself is handed out as the brick handle, and ApplyMovement casts it back
    // to move that sprite.
    CBrickBase* GetBrick(CSprite* sprite) override      { return reinterpret_cast<CBrickBase*>(sprite); }
    // Every brick counts toward winning, so the brick StartRound places keeps the round from
    // completing while a capsule is caught.
    bool NeedToDestroyToWin(CBrickBase*) override       { return true; }
    // The safety bumper's brick is a plain layered sprite, which is why its case then finds two
    // bricks in the list.
    CLayeredSprite* CreateNewBrickUsingStyleSheet(uint32_t) override { return new CLayeredSprite; }
    void ApplyMovement(CBrickBase* brick, const CFPoint& delta, bool, bool, bool*) override {
        // Moves by the whole delta whatever the wall and brick flags say, so the bumper lands
        // exactly where the case expects.
        reinterpret_cast<CSprite*>(brick)->m_Position += delta;
    }
};

class PowerUpScenario : public PowerUpFixtures::PowerUpTest {
public:
    void SetUp() override {
        PowerUpTest::SetUp();
        // Builds the sound list, so the Activation Sound=Score.wav every kind names can be looked
        // up among the game's sounds.
        SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
        // Each Install returns the services it replaced; they are kept and put back in TearDown.
        m_PreviousGame = CPlayfieldGameServices::Install(&m_Game);
        m_PreviousBricks = CPlayfieldBrickServices::Install(&m_Bricks);
        // No floating-text spawner: the scenario checks the board, not the texts.
        m_PreviousSpawner = InstallPowerUpTextSpawner(nullptr);
        // Not a menu round, as in normal play.
        m_Playfield.SetMenuRoundIndex(CPlayfield::kNoRound);
        // A plain base entry at index 0, so the kinds added later start at index 1; the bomb test
        // relies on this when it spawns type 1.
        CPowerUpTypeArray::Instance().AddObjectToList(Type("CPowerUpBase", ""), "!None");
    }
    void TearDown() override {
        m_Playfield.DestryAllSprites();
        // The bomb's explosion adds an effect sprite; the count is reset so it does not carry into
        // the next test.
        CEffectSpriteAI::s_SpriteCount = 0;
        // The type list owns every kind added to it, so removing them all here also frees them.
        CPowerUpTypeArray::Instance().RemoveAll();
        SoundList.FreeList();
        CPlayfieldGameServices::Install(m_PreviousGame);
        CPlayfieldBrickServices::Install(m_PreviousBricks);
        InstallPowerUpTextSpawner(m_PreviousSpawner);
        PowerUpTest::TearDown();
    }

    // Builds a kind from its class name and reads it from text with the Capsule sequence the
    // fixture registers and a drop speed of 300; at one update of 1/60 s that is 5 pixels per
    // update.
    static CPowerUpBase* Type(const char* kind, const std::string& properties) {
        CObject* object = GetClassInfoList().Find(kind, nullptr)->New(__FILE__, __LINE__);
        // A property line that fails to read fails the test, but the object is still returned and
        // used.
        EXPECT_TRUE(ReadAsciiText(object, std::string(kind) + "\n{\n\tPrimary Sequence=Capsule\n\tDrop Speed=300\n" +
                                              properties + "}\n"));
        return static_cast<CPowerUpBase*>(object);
    }

    // A fresh round: a brick to win it at the top, the ship at the bottom, three balls flying up.
    void StartRound() {
        m_Playfield.DestryAllSprites();
        // Cleared so the board then holds only the lines of this round's activation.
        m_pBoard->Clear();
        CLayeredSprite* brick = new CLayeredSprite;
        brick->SetPosition(40.0f, 40.0f);
        m_Playfield.GetBrickList()->Add(brick);
        AddShip(320.0f, 560.0f);
        for (int i = 0; i < 3; ++i)
            Ball(100.0f + 40.0f * float(i), 300.0f, 0.0f, -2.0f);
        m_Game.SetGameStat(kStatPointsScored, 0);
    }

    // A brick over the ship breaks and drops the type; the world steps until the capsule is gone.
    uint32_t DropAndCatch(uint32_t type) {
        // A stand-alone brick, not added to the brick list, so the round's own brick stays the
        // only one there.
        CLayeredSprite brick;
        brick.SetPosition(320.0f, 450.0f);
        CArrayPOD<uint32_t> none;
        m_Playfield.SpawnPowerUp(&brick, type, false, none);
        uint32_t steps = 0;
        // Ends as soon as the capsule list is empty, whether the ship caught it or it left some
        // other way.
        while (!m_Playfield.GetCapsuleList()->IsEmpty() && steps < 120) {
            m_Playfield.Update(1.0f / 60.0f);
            ++steps;
        }
        return steps;
    }

    CScenarioGame               m_Game;
    CScenarioBricks             m_Bricks;
    CPlayfieldGameServices*     m_PreviousGame = nullptr;
    CPlayfieldBrickServices*    m_PreviousBricks = nullptr;
    CPowerUpTextSpawner         m_PreviousSpawner = nullptr;
};

}  // namespace

TEST_F(PowerUpScenario, EveryKindCaughtByTheShipHasItsEffect) {
    // Each case holds a class name, any extra property text, and the check run after the catch.
    struct CKindCase {
        const char* kind;
        std::string properties;
        std::function<void(PowerUpScenario*)> check;
    };
    // Every ball starts at speed 2, so a factor of 0.74 expects 1.48 and 1.35 expects 2.7.
    const auto speeds = [](PowerUpScenario* t, float factor) {
        for (CBallAI* ball : t->Balls())
            EXPECT_NEAR(ball->GetOwnerSprite()->m_Velocity.GetLength(), 2.0f * factor, 1e-4f);
    };
    const CKindCase cases[] = {
        {"CPowerUpSlow", "", [&](PowerUpScenario* t) { speeds(t, 0.74f); }},
        {"CPowerUpFast", "", [&](PowerUpScenario* t) { speeds(t, 1.35f); }},
        {"CPowerUpSplitBall", "", [](PowerUpScenario* t) { EXPECT_EQ(t->Balls().size(), 3u); }},   // 1 becomes 3
        {"CPowerUpExtraBall", "", [](PowerUpScenario* t) { EXPECT_EQ(t->m_Playfield.GetNumLivesLeft(), 4u); }},
        {"CPowerUpShrinkPaddle", "", [](PowerUpScenario* t) { EXPECT_EQ(t->m_pShipAI->GetShieldSize(), 1u); }},
        {"CPowerUpExpandPaddle", "", [](PowerUpScenario* t) { EXPECT_EQ(t->m_pShipAI->GetShieldSize(), 3u); }},
        {"CPowerUpBallCatcher", "", [](PowerUpScenario* t) { EXPECT_TRUE(t->m_pShipAI->IsBallCatcherOn()); }},
        {"CPowerUpSmallBall", "", [](PowerUpScenario* t) {
             for (CBallAI* ball : t->Balls())
                 EXPECT_TRUE(ball->IsSmall());
         }},
        {"CPowerUpNormalBall", "", [](PowerUpScenario* t) {
             for (CBallAI* ball : t->Balls())
                 EXPECT_FALSE(ball->IsSmall());
         }},
        {"CPowerUpNormalShip", "", [](PowerUpScenario* t) {
             // The loop below first expanded the shield to 3 and turned the catcher on, so these
             // show the reset back to size 2.
             EXPECT_EQ(t->m_pShipAI->GetShieldSize(), 2u);
             EXPECT_FALSE(t->m_pShipAI->IsBallCatcherOn());
         }},
        {"CPowerUpBigGun", "", [](PowerUpScenario* t) { EXPECT_EQ(t->m_Game.Points(), 100); }},
        {"CPowerUpSaftyBumper", "", [](PowerUpScenario* t) {
             // The round's brick plus the new bumper; ASSERT keeps GetLast from reading a list
             // without the bumper.
             ASSERT_EQ(t->m_Playfield.GetBrickList()->GetNum(), 2u);
             EXPECT_EQ(t->m_Playfield.GetBrickList()->GetLast()->m_Position, CFPoint(318.0f, 595.0f));
         }},
        {"CPowerUpAddAccessoryToShip", "\tShip Accessory=CScenarioGun\n\t{\n\t}\n", [](PowerUpScenario* t) {
             // ASSERT, so the next line never dereferences a null accessory.
             ASSERT_NE(t->m_pShipAI->GetAccessory(), nullptr);
             EXPECT_EQ(t->m_pShipAI->GetAccessory()->GetClassInfo(), CScenarioGun::SGetClassInfo());
         }},
        {"CPowerUpAddPlugInToBall", "\tPlug-In to add to balls=CScenarioPlugIn\n\t{\n\t}\n", [](PowerUpScenario* t) {
             for (CBallAI* ball : t->Balls())
                 EXPECT_EQ(ball->GetNumPlugIns(), 1u);
         }},
        {"CPowerUpBomb", "", [](PowerUpScenario* t) {
             // Caught, the bomb hides the ship and leaves an explosion among the front effects.
             EXPECT_EQ(t->m_pShip->m_Flags & kSpriteVisible, 0u);
             EXPECT_GE(t->m_Playfield.GetFrontEffectsList()->GetNum(), 1u);     // the explosion
         }},
    };
    CPowerUpTypeArray& types = CPowerUpTypeArray::Instance();
    std::vector<CPowerUpBase*> kinds;
    for (const CKindCase& c : cases) {
        // The name is the class name, so the first case's board starts with "CPowerUpSlow"; each
        // kind also names the sound the recorder must capture.
        kinds.push_back(Type(c.kind, c.properties + "\tName=" + c.kind + "\n\tActivation Sound=Score.wav\n"));
        types.AddObjectToList(kinds.back(), c.kind);
    }

    for (uint32_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const CKindCase& c = cases[i];
        // Labels every failure inside this iteration with the kind being played.
        SCOPED_TRACE(c.kind);
        StartRound();
        // Three lives, so the extra ball case expects four.
        m_Playfield.SetNumLivesLeft(3);
        // Down to one ball, so the split case shows one ball becoming three.
        if (!strcmp(c.kind, "CPowerUpSplitBall"))
            while (m_Playfield.GetBallList()->GetNum() > 1)
                m_Playfield.GetBallList()->Destroy(m_Playfield.GetBallList()->GetLast());
        // Sets up what the normal kinds undo: small balls, a shield of 3 and the catcher on.
        if (!strcmp(c.kind, "CPowerUpNormalBall") || !strcmp(c.kind, "CPowerUpNormalShip")) {
            for (CBallAI* ball : Balls())
                ball->EnableSmallMode();
            m_pShipAI->ExpandShield(m_pShip);
            m_pShipAI->EnableBallCatcher(m_pShip);
        }
        CDemoRecorder* recorder = CDemoRecorder::Instance();
        // Records only the first case, whose stream is searched for the sound name below.
        if (i == 0)
            recorder->StartRecording();
        const uint32_t steps = DropAndCatch(uint32_t(types.GetObjectIndexU(kinds[i])));
        // Under 30 updates means the capsule reached the ship rather than fell past it.
        EXPECT_LT(steps, 30u);                          // caught, not fallen out
        // The round's brick is still standing, so the round must not have ended.
        EXPECT_FALSE(m_Playfield.IsRoundComplete());
        c.check(this);
        if (i == 0) {
            // The standard feedback: the name and "Power Up" on the board, the points, the sound.
            recorder->StopRecording();
            // The name in the first line, "Power Up" because kinds announce by default, then the
            // default 100 points.
            EXPECT_EQ(BoardLines(), (std::vector<std::string>{"CPowerUpSlow", "Power Up", "100 Points"}));
            EXPECT_EQ(m_Game.Points(), 100);
            CNetworkMessageStream* stream = recorder->GetStream();
            // The recorded bytes as a string, so the sound's file name can be searched for.
            const std::string bytes(reinterpret_cast<const char*>(stream->GetWriteBase()), stream->GetNumBytesWriten());
            EXPECT_NE(bytes.find("Score.wav"), std::string::npos);
            // Emptied so nothing recorded here is left over.
            stream->Reset();
        }
    }
}

TEST_F(PowerUpScenario, ABallDefusesABombThatHasFallenForAMoment) {
    CPowerUpTypeArray& types = CPowerUpTypeArray::Instance();
    // Added after the base entry from SetUp, so the bomb is type 1.
    types.AddObjectToList(Type("CPowerUpBomb", "\tDestroyed By Ball String=Defused\n"), "Bomb");
    StartRound();
    // A ball waits on the bomb's way, 20 updates (100 pixels) below where it drops.
    CSprite* ball = m_Playfield.GetBallList()->GetFirst();
    ball->SetPosition(320.0f, 300.0f);
    ball->m_Velocity = CFPoint(0.0f, 0.0f);
    CLayeredSprite brick;
    brick.SetPosition(320.0f, 200.0f);
    CArrayPOD<uint32_t> none;
    m_Playfield.SpawnPowerUp(&brick, 1, false, none);
    for (int i = 0; i < 30 && !m_Playfield.GetCapsuleList()->IsEmpty(); ++i) {
        m_Playfield.Update(1.0f / 60.0f);
    }
    EXPECT_TRUE(m_Playfield.GetCapsuleList()->IsEmpty());
    // 1000 points, and the board shows the defuse string and the score with a thousands separator
    // instead of the kind's name.
    EXPECT_EQ(m_Game.Points(), 1000);
    EXPECT_EQ(BoardLines(), (std::vector<std::string>{"Defused", "1,000 Points"}));
    // The bomb was defused before reaching the ship, so the ship stays visible.
    EXPECT_NE(m_pShip->m_Flags & kSpriteVisible, 0u);
}
