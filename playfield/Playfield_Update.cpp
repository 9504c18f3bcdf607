// The world step: what runs before the lists move, the lists, the brick layer,
// the ten collision passes with their callbacks, and the round tests after them.

#include "playfield/Playfield.h"

#include "foundation/Platform.h"
#include "framework/ControlConfiguration.h"
#include "framework/GameBase.h"
#include "framework/Polygon2D.h"
#include "framework/Keyboard.h"
#include "framework/LayeredSprite.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "playfield/DemoRecorder.h"
#include "playfield/PlayerAI.h"
#include "playfield/BallAI.h"
#include "playfield/PlayfieldServices.h"
#include "playfield/PowerUpBase.h"
#include "playfield/ShotAI.h"

namespace {
// Advances the playfield once per Update call. A pending game over only runs its delay and a
// resume count-down moves only the ship. Otherwise the end-of-round frame counters tick, the round
// clocks advance by a fixed step, every list updates, the brick layer advances, the collision
// passes dispatch to the static callbacks, and completion and lost balls are checked. During demo
// playback only the lists update.
const float kStepSeconds            = 1.0f / 60.0f;   // the clocks advance by the step, whatever dt is
const float kShortPauseSeconds      = 2.1f;           // shorter pauses resume without a count-down
const float kResumeCountDownSeconds = 2.5f;
// Compared squared against the ball's velocity, so no square root is needed.
const float kMovingBallSpeed        = 0.01f;          // pixels per update
const float kResumeSpeedFactor      = 0.01f;
// Both are handed to each moving ball's GiveSpeedBoost when play resumes after a long pause.
const uint32_t kResumeBoostUpdates  = 75;
const unsigned int kShootAction     = 0;
const unsigned int kKeyReturn       = 13;
const unsigned int kKeySpace        = 32;

bool IsPlayingBack() {
    return CDemoRecorder::Instance()->GetState() == kDemoPlayingBack;
}
}

void CPlayfield::Update(float dt) {
    // StartCountdownToResume reads this tick to measure how long play was paused.
    TickCountOfLastUpdate = GetSystemTickCount();
    // Set until the lists have been updated or the step returns early.
    m_ListsUpdatePending = 1;
    const bool playingBack = IsPlayingBack();
    if (!playingBack) {
        if (m_GameOverPending) {
            // Nothing moves while the game-over delay runs out.
            if (m_GameOverDelay > 0.0f)
                m_GameOverDelay -= dt;
            else
                FinishGameOver();
            m_ListsUpdatePending = 0;
            return;
        }
        if (m_ResumeCountDown > 0.0f) {
            // Only the ship moves, so the player can find it before play goes on.
            m_ResumeCountDown -= dt;
            if (m_ResumeCountDown < 0.0f)
                m_ResumeCountDown = 0.0f;
            m_pShipList->Update();
            m_ListsUpdatePending = 0;
            return;
        }
        // Each counter acts once, on the update it reaches zero; zero means idle.
        if (m_FramesUntilCelebration && --m_FramesUntilCelebration == 0)
            BeginEndRoundCelebration();
        if (m_FramesUntilNextEndStep && --m_FramesUntilNextEndStep == 0)
            EndRoundDeleteABall();
        // The clocks stop once the round is complete and while bricks are still being laid.
        if (!m_RoundComplete && !IsBrickLayerStillLaying()) {
            CPlayfieldGameServices::Get()->AddSecondsPlayed(kStepSeconds);
            m_RoundTime += kStepSeconds;
        }
    }
    UpdateAllLists();
    if (playingBack)
        return;

    CPlayfieldBrickServices* bricks = CPlayfieldBrickServices::Get();
    if (m_pBrickLayer)
        bricks->UpdateLayer(m_pBrickLayer);
    RunCollisionPasses();

    // Completion is tested after the collision passes so bricks destroyed this step count;
    // m_RoundComplete keeps RoundComplete from being called twice. In a menu level a cleared
    // layout changes the menu animation instead.
    if (!m_RoundComplete && !IsBrickLayerStillLaying() && AllBrickesAreDestroyed()) {
        if (GetAMenuLevelIsPlaying()) {
            if (pTheGame)
                pTheGame->ChangeMenuAnimation(nullptr);
        } else {
            RoundComplete();
        }
    }

    // Pressing shoot, or the scoreboard being hidden, skips the laying; keys are flushed so the
    // same press is not read again.
    if (IsBrickLayerStillLaying()) {
        CControlConfiguration* controls = pTheGame ? pTheGame->GetPlayerControls(0) : nullptr;
        const bool shoot = controls && controls->GetCurrentBits().GetBit(kShootAction);
        if (shoot || !m_ShowScoreboard) {
            CKeyboard::Instance()->FlushKeys(kFlushPumpEventsFirst);
            bricks->CancelLaying(m_pBrickLayer);
        }
    }

    CheckForLostBalls();
}

void CPlayfield::UpdateAllLists() {
    m_pBallList->Update();
    m_pTrappedBallList->Update();
    m_pShipList->Update();
    m_pCapsuleList->Update();
    m_pShotList->Update();
    m_pBrickList->Update();
    m_pBackEffectsList->Update();
    m_pMiddleEffectsList->Update();
    m_pFrontEffectsList->Update();
    m_ListsUpdatePending = 0;
}

void CPlayfield::RunCollisionPasses() {
    // Ten passes: trapped balls meet bricks, the ship and capsules as free balls do, but shots hit
    // only balls in the ball list.
    m_pBrickList->CollidePolyons(&BallHitBrickCollideFunction, m_pBallList);
    m_pBrickList->CollidePolyons(&BallHitBrickCollideFunction, m_pTrappedBallList);
    m_pBallList->Collide(&BallHitPaddleCollideFunction, 0, m_pShipList, nullptr, 1);
    m_pTrappedBallList->Collide(&BallHitPaddleCollideFunction, 0, m_pShipList, nullptr, 1);
    m_pBrickList->Collide(&BrickHitPaddleCollideFunction, 0, m_pShipList, nullptr, 1);
    m_pCapsuleList->Collide(&PowerUpHitPaddleCollideFunction, 0, m_pShipList, nullptr, 1);
    m_pCapsuleList->Collide(&PowerUpHitBallCollideFunction, 0, m_pBallList, nullptr, 1);
    m_pCapsuleList->Collide(&PowerUpHitBallCollideFunction, 0, m_pTrappedBallList, nullptr, 1);
    m_pShotList->Collide(&PlayerShotHitBrickCollideFunction, 0, m_pBrickList, nullptr, 1);
    m_pShotList->Collide(&PlayerShotHitBallCollideFunction, 0, m_pBallList, nullptr, 1);
}

// Return or Space skip the brick laying; the key counts as used only while bricks are still being
// laid.
bool CPlayfield::CharTyped(unsigned int key) {
    if ((key != kKeyReturn && key != kKeySpace) || !IsBrickLayerStillLaying())
        return false;
    CPlayfieldBrickServices::Get()->CancelLaying(m_pBrickLayer);
    CKeyboard::Instance()->FlushKeys(kFlushPumpEventsFirst);
    return true;
}

void CPlayfield::StartCountdownToResume() {
    // Short pauses resume at once.
    if (TickCountOfLastUpdate && float(GetSystemTickCount() - TickCountOfLastUpdate) * 0.001f < kShortPauseSeconds)
        return;
    // Only balls faster than 0.01 pixels per update count; if none move, play resumes without a
    // count-down.
    bool anyMoving = false;
    for (CSprite* ball = m_pBallList->GetFirst(); ball; ball = ball->m_pNext) {
        const CFPoint& v = ball->m_Velocity;
        if (v.x * v.x + v.y * v.y <= kMovingBallSpeed * kMovingBallSpeed)
            continue;
        anyMoving = true;
        // Balls restart slowly and regain their speed over the boost.
        if (m_ResumeCountDown <= 0.0f && ball->m_pFirstAI)
            static_cast<CBallAI*>(ball->m_pFirstAI)->GiveSpeedBoost(kResumeSpeedFactor, kResumeBoostUpdates);
    }
    if (anyMoving)
        m_ResumeCountDown = kResumeCountDownSeconds;
}

// ---- Collision callbacks -----------------------------------------------------------

void CPlayfield::BallHitBrickCollideFunction(CSprite* ball, CSprite* brick, bool passable,
                                             const CCollideOutputs& outputs) {
    // Balls, bricks and the ship are layered sprites.
    if (ball->m_pFirstAI)
        static_cast<CBallAI*>(ball->m_pFirstAI)->HitBrick(static_cast<CLayeredSprite*>(ball),
                                                          static_cast<CLayeredSprite*>(brick), passable,
                                                          outputs.m_Normal);
}

// A ball the ship holds or catches now does not bounce off it.
void CPlayfield::BallHitPaddleCollideFunction(CSprite* ball, CSprite* ship, int) {
    CPlayerAI* player = static_cast<CPlayerAI*>(ship->m_pFirstAI);
    if (player && (player->IsHoldingBall(ball) || player->TryToCatchBall(ship, ball)))
        return;
    if (ball->m_pFirstAI)
        static_cast<CBallAI*>(ball->m_pFirstAI)->HitPaddle(static_cast<CLayeredSprite*>(ball),
                                                           static_cast<CLayeredSprite*>(ship));
}

// Sprites that map to no brick are ignored.
void CPlayfield::BrickHitPaddleCollideFunction(CSprite* brick, CSprite* ship, int) {
    CPlayfieldBrickServices* bricks = CPlayfieldBrickServices::Get();
    if (CBrickBase* base = bricks->GetBrick(brick))
        bricks->HitPaddle(base, ship);
}

void CPlayfield::PowerUpHitPaddleCollideFunction(CSprite* capsule, CSprite* ship, int) {
    if (capsule->m_pFirstAI)
        static_cast<CPowerUpBase*>(capsule->m_pFirstAI)->HitPaddle(static_cast<CLayeredSprite*>(ship));
}

// The power-up acts only when both capsule and ball have an AI.
void CPlayfield::PowerUpHitBallCollideFunction(CSprite* capsule, CSprite* ball, int) {
    if (capsule->m_pFirstAI && ball->m_pFirstAI)
        static_cast<CPowerUpBase*>(capsule->m_pFirstAI)->HitBall(static_cast<CBallAI*>(ball->m_pFirstAI));
}

void CPlayfield::PlayerShotHitBrickCollideFunction(CSprite* shot, CSprite* brick, int) {
    CBrickBase* base = CPlayfieldBrickServices::Get()->GetBrick(brick);
    if (shot->m_pFirstAI && base)
        static_cast<CShotAI*>(shot->m_pFirstAI)->HitBrick(base);
}

void CPlayfield::PlayerShotHitBallCollideFunction(CSprite* shot, CSprite* ball, int) {
    if (shot->m_pFirstAI && ball->m_pFirstAI)
        static_cast<CShotAI*>(shot->m_pFirstAI)->HitBall(static_cast<CBallAI*>(ball->m_pFirstAI));
}
