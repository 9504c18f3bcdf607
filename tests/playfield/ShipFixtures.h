#pragma once
// A playfield with the game's own ship art, sounds and spark generators loaded
// from the data folder, a fake sound device that counts what plays, an 800 x
// 600 headless screen for the mouse, and one ship steered by a test game's
// player controls.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "drawing/ScreenFrame.h"
#include "foundation/File.h"
#include "foundation/Rand.h"
#include "framework/LayeredSprite.h"
#include "framework/Mouse.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "playfield/PlayerAI.h"
#include "playfield/Playfield.h"
#include "playfield/BallAI.h"
#include "sound/SoundList.h"
#include "tests/common/PlayfieldFixtures.h"
#include "tests/common/LinkedGameData.h"
#include "tests/foundation/TempFolder.h"
#include "tests/sound/FakeSoundDevice.h"

namespace ShipFixtures {

class ShipTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        m_pData.reset(new CLinkedGameData);
        ParticleGeneratorInfoList.BuildObjectList("Particle Generators", "Resources/Particles", 0);
        ASSERT_TRUE(CScreenFrame::Instance()->SetFullScreen(false));
        NetRand.Seed(42);
        m_Scratch = (std::filesystem::temp_directory_path() / ("ship-bits-" + std::to_string(getpid()))).string();
    }
    void TearDown() override {
        m_Playfield.DestryAllSprites();
        std::filesystem::remove(m_Scratch);
        ParticleGeneratorInfoList.FreeList();
        m_pData.reset();
        TempFolderTest::TearDown();
    }

    // The ship at (320, 560), steered by player 0's controls, or a preview ship without them.
    CLayeredSprite* AddShip(bool controlled = true) {
        m_pShip = new CLayeredSprite;
        m_pShip->SetPosition(320.0f, 560.0f);
        m_pShip->m_Flags = kSpriteDefaultFlags;
        m_pPlayer = new CPlayerAI(m_pShip, controlled ? &m_Game.m_Controls : nullptr,
                                  uint32_t(DefaultSequenceList.FindNoFail("Ships/Standard")));
        m_pShip->AttachAI(m_pPlayer);
        m_Playfield.GetShipList()->Add(m_pShip);
        return m_pShip;
    }
    // A normal ball at rest at (x, y) in the ball list.
    CLayeredSprite* AddBall(float x, float y, float speed = 6.0f) {
        CLayeredSprite* ball = new CLayeredSprite;
        ball->AddLayer(DefaultSequenceList.GetObject("Sequences/Spark"));
        ball->SetPosition(x, y);
        ball->m_Flags = kSpriteDefaultFlags;
        ball->m_Damping = 1.0f;
        CBallAI* ai = new CBallAI;
        ai->Initialize(ball, nullptr, false);
        ai->SetSpeed(speed);
        m_Playfield.GetBallList()->Add(ball);
        return ball;
    }
    static CBallAI* BallOf(CSprite* ball) { return static_cast<CBallAI*>(ball->m_pFirstAI); }

    void MouseAt(int x)                 { CMouse::Instance()->SetPosition(unsigned(x), 300u); }
    void HoldShoot(bool held)           { m_Game.HoldShoot(held, m_Scratch.c_str()); }
    void Step()                         { m_Playfield.GetShipList()->Update(); }
    CFakeSound* Sound(const char* name) { return static_cast<CFakeSound*>(SoundList.GetSound(name)); }
    CSpriteLayer* Layer(uint32_t i)     { return m_pShip->GetLayer(i); }

    CScopedFakeSoundDevice              m_Device;
    std::unique_ptr<CLinkedGameData>    m_pData;        // resources and sounds read in place
    CPlayfield                          m_Playfield;
    PlayfieldFixtures::CPlayfieldGame   m_Game;
    CLayeredSprite*                     m_pShip = nullptr;
    CPlayerAI*                          m_pPlayer = nullptr;
    std::string                         m_Scratch;
};

}  // namespace ShipFixtures
