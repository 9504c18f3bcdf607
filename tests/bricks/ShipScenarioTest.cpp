// The ship in a headless playfield with the game's own art: pushed mouse
// motion steers it under a falling ball, which the catcher takes; a pushed
// click launches the ball; the held button then fires the dual laser gun at a
// row of bricks that need two hits each. Every tenth step is checked against
// the stored course of the game.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bricks/BrickBase.h"
#include "foundation/Platform.h"
#include "framework/EventPump.h"
#include "objects/FloatProperty.h"
#include "playfield/AccessoryGunBasicDual.h"
#include "playfield/ShotBasic.h"
#include "tests/common/ObjectText.h"
#include "tests/common/PushedEvents.h"
#include "tests/common/SpriteFixtures.h"
#include "tests/common/TestGame.h"
#include "tests/common/LinkedGameData.h"
#include "tests/foundation/TempFolder.h"
#include "tests/playfield/ShipFixtures.h"

namespace {

uint32_t g_Tick = 1000;
uint32_t SteppedTick() { return g_Tick; }

// A brick that takes two whole hits, counting each hitter's strength.
class CTwoHitBrick : public CBrickBase {
public:
    bool NeedToDestroyToWin() override { return true; }
    int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint&) override {
        ++s_Hits;
        m_Partial += hitter->GetHitterStrength();
        if (m_Partial < 1.0f)
            return 0;
        m_Partial -= 1.0f;
        return ++m_Hits >= 2 ? 2 : 1;
    }
    float       m_Partial = 0.0f;
    int         m_Hits = 0;
    static int  s_Hits;
};
int CTwoHitBrick::s_Hits = 0;

// A ball whose outline is an octagon of radius 8, so that it sweeps like the game's.
class CScenarioBall : public CLayeredSprite {
public:
    CScenarioBall() {
        for (int i = 0; i < 8; ++i) {
            const float a = float(i) * 0.7853982f;
            m_Outline.AddPoint(8.0f * std::cos(a), 8.0f * std::sin(a), uint32_t(-1));
        }
        m_Outline.Close();
    }
    CPolygon2D* GetCollisionPolygon() override { return &m_Outline; }
    CPolygon2D  m_Outline;
};

struct CRow { int step; float shipX, ballX, ballY; bool held; uint32_t shotsAlive, bricksLeft; };

// The stored course, one row every tenth step.
const CRow kCourse[] = {
#include "tests/bricks/ShipScenarioCourse.inc"
};

class ShipScenario : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        m_pData.reset(new CLinkedGameData);
        ParticleGeneratorInfoList.BuildObjectList("Particle Generators", "Resources/Particles", 0);
        ASSERT_TRUE(CScreenFrame::Instance()->SetFullScreen(false));
        SDL_EnableUNICODE(1);
        g_Tick = 1000;
        m_pPreviousTick = SetTickSource(SteppedTick);
        NetRand.Seed(1234);
        ProcessSystemEvents();
        CMouse::Instance()->SetButtons(0);
        m_BrickArt = DefaultSequenceList.Add(SpriteFixtures::NewSequence(1, 40, 20));
    }
    void TearDown() override {
        m_Playfield.DestryAllSprites();
        ProcessSystemEvents();
        CMouse::Instance()->SetButtons(0);
        SetTickSource(m_pPreviousTick);
        ParticleGeneratorInfoList.FreeList();
        m_pData.reset();
        TempFolderTest::TearDown();
    }

    void AddBrick(float x, float y) {
        CLayeredSprite* brick = new CLayeredSprite;
        brick->AddLayer(DefaultSequenceList.GetObject(m_BrickArt));
        brick->SetPosition(x, y);
        brick->m_Flags = kSpriteDefaultFlags;
        brick->AttachAI(new CTwoHitBrick);
        m_Playfield.GetBrickList()->Add(brick);
    }
    // The mouse x that puts the ship at x.
    static int MouseFor(float x) { return int(std::lround((x - 35.0f) * 800.0f / 567.0f)); }

    CScopedFakeSoundDevice  m_Device;
    std::unique_ptr<CLinkedGameData> m_pData;       // resources and sounds read in place
    CControlsGame           m_Game;
    CPlayfield              m_Playfield;
    TickSource              m_pPreviousTick = nullptr;
    uint32_t                m_BrickArt = 0;
};

}  // namespace

TEST_F(ShipScenario, SteerCatchLaunchAndShootARowOfTwoHitBricks) {
    CControlConfiguration* controls = m_Game.GetPlayerControls(0);
    controls->SetActionConfig(CControlsGame::kShoot, kKeySpace, 0, 0, kMouseLeft);
    // A menu round: the ball the ship lets fall past it is not a lost life, so the ship keeps shooting.
    m_Playfield.SetMenuRoundIndex(0);

    CLayeredSprite* ship = new CLayeredSprite;
    ship->SetPosition(320.0f, 560.0f);
    ship->m_Flags = kSpriteDefaultFlags;
    CPlayerAI* player = new CPlayerAI(ship, controls, uint32_t(DefaultSequenceList.FindNoFail("Ships/Standard")));
    ship->AttachAI(player);
    m_Playfield.GetShipList()->Add(ship);
    player->EnableBallCatcher(ship);

    // The ball has been in play and falls towards the left of the field, within the mouse's reach
    // (the virtual cursor keeps the pointer within 200 pixels of the centre).
    CScenarioBall* ball = new CScenarioBall;
    ball->AddLayer(DefaultSequenceList.GetObject("Sequences/Spark"));
    ball->SetPosition(230.0f, 300.0f);
    ball->m_Flags = kSpriteDefaultFlags;
    ball->m_Damping = 1.0f;
    ball->m_Velocity = CFPoint(0.5f, 5.0f);
    CBallAI* ballAI = new CBallAI;
    ballAI->Initialize(ball, nullptr, false);
    ballAI->SetSpeed(5.0f);
    ballAI->SetBouncedSinceLaunch(true);
    m_Playfield.GetBallList()->Add(ball);

    // The dual laser gun a power-up fits: alternating barrels 33 pixels either side.
    CAccessoryGunLaser* gun = new CAccessoryGunLaser;
    CShotGunLaser* laser = new CShotGunLaser;
    ASSERT_TRUE(ReadAsciiText(laser, "CShotGunLaser\n{\n\tShot Sequence=Shots/Laser\n\tShot Speed=600\n}\n"));
    gun->SetShotType(laser);
    player->SetAccessory(gun);
    gun->Initialize(ship);

    // Four bricks, a pair above each barrel at ship x 200 and at ship x 440.
    for (float x : {167.0f, 233.0f, 407.0f, 473.0f})
        AddBrick(x, 200.0f);

    CTwoHitBrick::s_Hits = 0;
    const bool print = std::getenv("BRIX_PRINT_COURSE") != nullptr;
    int caughtAt = -1, launchedAt = -1, shotsFired = 0, lastBrickAt = -1, lostAt = -1;
    float launchVy = 0.0f;
    CFPoint ballAt = ball->m_Position;                  // where the ball was last seen in play
    size_t row = 0;
    for (int step = 0; step <= 400; ++step) {
        // The player: follow the falling ball, then carry it right and click,
        // then shoot the left pair and the right pair with the button held.
        float target = 200.0f;
        if (caughtAt < 0)
            target = ball->m_Position.x;
        else if (step < caughtAt + 30)
            target = 300.0f;
        else if (step >= 220)
            target = 440.0f;
        PushMotion(uint16_t(MouseFor(target)), 300);
        if (caughtAt >= 0 && step == caughtAt + 30)
            PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, uint16_t(MouseFor(target)), 300);
        if (caughtAt >= 0 && step == caughtAt + 32)
            PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, uint16_t(MouseFor(target)), 300);
        if (caughtAt >= 0 && step == caughtAt + 60)
            PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, uint16_t(MouseFor(target)), 300);
        ProcessSystemEvents();
        g_Tick += 17;
        m_Game.Update(1.0f / 60.0f);
        m_Playfield.Update(1.0f / 60.0f);

        // A ball that falls past the ship leaves play and is gone from the list.
        bool inPlay = lostAt < 0;
        if (inPlay) {
            inPlay = false;
            for (CSprite* s = m_Playfield.GetBallList()->GetFirst(); s && !inPlay; s = s->m_pNext)
                inPlay = s == ball;
            if (!inPlay)
                lostAt = step;
            else
                ballAt = ball->m_Position;
        }
        const bool held = inPlay && player->IsHoldingBall(ball);
        if (caughtAt < 0 && held)
            caughtAt = step;
        if (caughtAt >= 0 && launchedAt < 0 && inPlay && !held) {
            launchedAt = step;
            launchVy = ball->m_Velocity.y;
        }
        for (CSprite* shot = m_Playfield.GetShotList()->GetFirst(); shot; shot = shot->m_pNext)
            shotsFired += shot->m_TimeOutCounter == 1;
        const uint32_t bricks = m_Playfield.GetBrickList()->GetNum();
        if (bricks == 0 && lastBrickAt < 0)
            lastBrickAt = step;

        if (step % 10)
            continue;
        const CRow now = {step, ship->m_Position.x, ballAt.x, ballAt.y, held, m_Playfield.GetShotList()->GetNum(),
                          bricks};
        if (print) {
            printf("    {%d, %.9g, %.9g, %.9g, %s, %u, %u},\n", now.step, now.shipX, now.ballX, now.ballY,
                   now.held ? "true" : "false", now.shotsAlive, now.bricksLeft);
            continue;
        }
        ASSERT_LT(row, sizeof(kCourse) / sizeof(kCourse[0]));
        const CRow& expected = kCourse[row++];
        EXPECT_EQ(now.step, expected.step);
        EXPECT_FLOAT_EQ(now.shipX, expected.shipX) << "step " << step;
        EXPECT_FLOAT_EQ(now.ballX, expected.ballX) << "step " << step;
        EXPECT_FLOAT_EQ(now.ballY, expected.ballY) << "step " << step;
        EXPECT_EQ(now.held, expected.held) << "step " << step;
        EXPECT_EQ(now.shotsAlive, expected.shotsAlive) << "step " << step;
        EXPECT_EQ(now.bricksLeft, expected.bricksLeft) << "step " << step;
    }
    if (print)
        printf("caught %d launched %d shots %d hits %d last brick %d lost %d\n", caughtAt, launchedAt, shotsFired,
               CTwoHitBrick::s_Hits, lastBrickAt, lostAt);

    EXPECT_GT(caughtAt, 0);
    EXPECT_EQ(launchedAt, caughtAt + 30);               // the click's update
    EXPECT_LT(launchVy, 0.0f);                          // launched upwards
    EXPECT_GT(lastBrickAt, 0);
    EXPECT_EQ(CTwoHitBrick::s_Hits, 8);                 // four bricks of two hits, each shot one hit
    EXPECT_GE(shotsFired, 8);
    EXPECT_EQ(m_Playfield.GetBrickList()->GetNum(), 0u);
}
