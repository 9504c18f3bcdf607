#pragma once
// The dense round of the sample set at a fixed moment, as its picture and its
// benchmark take it: laid at once, the ship's ball launched and more balls
// thrown in at fixed places and speeds, from fixed random sequences. The
// caller chooses the background detail level (creatures and shadows at the
// animated one).

#include <cstdint>

#include "foundation/Rand.h"
#include "framework/LayeredSprite.h"
#include "framework/EventPump.h"
#include "framework/SpriteList.h"
#include "playfield/BallAI.h"
#include "playfield/PlayerAI.h"
#include "playfield/Playfield.h"

namespace Integration {

constexpr const char*   kDenseRound = "12 The Deep";
constexpr float         kDenseStep = 1.0f / 60.0f;

// Balls thrown in until there are the given number, each at a place and speed of its own.
inline void TopUpDenseRoundBalls(CPlayfield& playfield, uint32_t balls) {
    for (uint32_t i = playfield.GetBallList()->GetNum(); i < balls; ++i) {
        CSprite* ball = playfield.SpawnNewBall()->GetOwnerSprite();
        ball->SetPosition(90.0f + 50.0f * float(i), 420.0f - 25.0f * float(i % 4));
        ball->m_Velocity = CFPoint(i % 2 ? 3.0f : -3.0f, -4.0f - 0.25f * float(i % 3));
    }
}

// The round laid and in play with the given number of balls; lives enough that
// no lost ball ends the game. False when the round was not laid or has no ship.
inline bool StartDenseRound(CPlayfield& playfield, uint32_t round, uint32_t balls) {
    NetRand.Seed(57);
    LocalRand.Seed(57);
    CRand::GetLocalRand().Seed(57);                    // the flocks'
    SeedElectricityArcs(57);
    playfield.StartNewGame(round, 1, false, false, false, false);
    for (int update = 0; update < 600 && playfield.IsBrickLayerStillLaying(); ++update) {
        playfield.CharTyped(kKeySpace);                 // the player cuts the laying short
        playfield.Update(kDenseStep);
    }
    if (playfield.IsBrickLayerStillLaying())
        return false;
    playfield.Update(kDenseStep);
    playfield.SetNumLivesLeft(50);
    CLayeredSprite* ship = static_cast<CLayeredSprite*>(playfield.GetShipList()->GetFirst());
    if (!ship || !ship->m_pFirstAI)
        return false;
    static_cast<CPlayerAI*>(ship->m_pFirstAI)->LanunchBall(ship);
    TopUpDenseRoundBalls(playfield, balls);
    return true;
}

} // namespace Integration
