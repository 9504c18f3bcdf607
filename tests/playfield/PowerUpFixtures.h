#pragma once
// What the power-up tests stand on: the game's fonts for the message board,
// the ball's art and spark generators with a capsule sequence beside them,
// real balls, and a still ship with every layer a ship has, so that a fitted
// gun finds its layers.

#include <memory>

#include "drawing/Font.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "playfield/BallAI.h"
#include "playfield/DavUVidoza.h"
#include "playfield/PlayerAI.h"
#include "playfield/Playfield.h"
#include "tests/common/BallFixtures.h"
#include "tests/common/SpriteFixtures.h"
#include "tests/images/FontFixture.h"

namespace PowerUpFixtures {

class PowerUpTest : public FontFixture {
public:     // the scenario's checks reach in
    void SetUp() override {
        FontFixture::SetUp();
        m_Small.SetPointSize(10);
        m_Medium.SetPointSize(14);
        m_Large.SetPointSize(24);
        m_pBoard.reset(new CDavUVidoza(&m_Small, &m_Medium, &m_Large, 630, 100, 300, 200));
        m_pBoard->Clear();
        DefaultSequenceList.AddObjectToList(SpriteFixtures::NewSequence(4, 24, 12, 32, 5), "Capsule");
    }
    void TearDown() override {
        m_Playfield.DestryAllSprites();
        m_pBoard.reset();
        FontFixture::TearDown();
    }

    // A real ball at (x, y) in the ball list.
    CBallAI* Ball(float x, float y, float vx, float vy) {
        return BallFixtures::BallOf(BallFixtures::NewBall(m_Playfield.GetBallList(), x, y, vx, vy));
    }
    std::vector<CBallAI*> Balls() const {
        std::vector<CBallAI*> balls;
        for (CSprite* s = m_Playfield.GetBallList()->GetFirst(); s; s = s->m_pNext)
            balls.push_back(BallFixtures::BallOf(s));
        return balls;
    }
    // The still ship at (x, y) in the ship list.
    void AddShip(float x, float y) {
        m_pShipAI = new BallFixtures::CStillShipAI;
        m_pShip = BallFixtures::NewShip(m_Playfield.GetShipList(), x, y, m_pShipAI);
        while (m_pShip->GetNumLayers() < kShipLayerCount)
            m_pShip->AddLayer(DefaultSequenceList.GetObject("Ship"))->m_Flags &= ~(kLayerDrawn | kLayerCollidable);
    }
    std::vector<std::string> BoardLines() const {
        std::vector<std::string> lines;
        for (uint32_t i = 0; i < m_pBoard->GetLineCount(); ++i)
            lines.push_back(m_pBoard->GetLine(i).GetCharPtr());
        return lines;
    }

    BallFixtures::CBallArt          m_Art;              // "Ball", "Small Ball", "Spark", "Ship", then "Capsule"
    CPlayfield                      m_Playfield;
    CFont                           m_Small, m_Medium, m_Large;
    std::unique_ptr<CDavUVidoza>    m_pBoard;
    CLayeredSprite*                 m_pShip = nullptr;
    CPlayerAI*                      m_pShipAI = nullptr;
};

}  // namespace PowerUpFixtures
