/*
 * The simple power-up kinds, each a type whose ActivatePowerup plays the standard feedback and
 * then applies one effect. The effects change ball speed, split, shrink or normalize balls, add a
 * life, or change the ship through its player AI. The safety bumper spawns a brick below the
 * bricks and pushes it up. Anonymous helpers walk the ball list, test for a complete round and
 * rescale ball speed. Most effects are skipped once the round is complete, yet the feedback and
 * score have already been given.
 */
#include "playfield/PowerUpKinds.h"

#include <cstddef>

#include "framework/LayeredSprite.h"
#include "framework/SpriteList.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/Message.h"
#include "playfield/Playfield.h"
#include "playfield/BallAI.h"
#include "playfield/PlayerAI.h"
#include "playfield/PlayfieldServices.h"

namespace {

// The first AI of each sprite of the ball list, in list order.
template <class F>
void ForEachBall(F f) {
    // Without a playfield nothing is visited. A sprite without an AI is skipped, and every other
    // first AI is cast to a ball AI without a check.
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return;
    for (CSprite* sprite = playfield->GetBallList()->GetFirst(); sprite; sprite = sprite->m_pNext)
        if (sprite->m_pFirstAI)
            f(static_cast<CBallAI*>(sprite->m_pFirstAI));
}

// False when there is no playfield, so callers then go on to effects that do nothing by
// themselves.
bool RoundIsComplete() {
    CPlayfield* playfield = CPlayfield::Instance();
    return playfield && playfield->IsRoundComplete();
}

// The highlight starts even when there are no balls to adjust.
void AdjustEveryBallsSpeed(float factor) {
    CPlayfieldGameServices::Get()->StartBallSpeedHighlight();
    ForEachBall([factor](CBallAI* ball) { ball->AdjustSpeed(factor); });
}

typedef CTemplateValueProperty<float> CFloat;

}  // namespace

// ---- Ball speed --------------------------------------------------------------------

DEFINE_CLASS_INFO(CPowerUpSlow, CPowerUpBase, 0.0f, false)
void CPowerUpSlow::AddProperties() {
    // The default 0.74 goes straight to each ball's AdjustSpeed as the factor.
    AddProperty2(new CFloat("New Speed", "%", offsetof(CPowerUpSlow, m_NewSpeed), sizeof(float), nullptr,
                            CProperty::kEditable, 0.74f, nullptr, 0.1f, 1.0f, 0.0f), __FILE__, __LINE__);
}

void CPowerUpSlow::ActivatePowerup(CActivateParams* params) {
    CPowerUpBase::ActivatePowerup(params);
    AdjustEveryBallsSpeed(m_NewSpeed);
}

DEFINE_CLASS_INFO(CPowerUpFast, CPowerUpBase, 0.0f, false)
void CPowerUpFast::AddProperties() {
    // The default 1.35 goes to AdjustSpeed the same way as the slow kind's factor.
    AddProperty2(new CFloat("New Speed", "%", offsetof(CPowerUpFast, m_NewSpeed), sizeof(float), nullptr,
                            CProperty::kEditable, 1.35f, nullptr, 1.0f, 3.0f, 0.0f), __FILE__, __LINE__);
}

void CPowerUpFast::ActivatePowerup(CActivateParams* params) {
    CPowerUpBase::ActivatePowerup(params);
    AdjustEveryBallsSpeed(m_NewSpeed);
}

// ---- Balls -------------------------------------------------------------------------

DEFINE_CLASS_INFO(CPowerUpSplitBall, CPowerUpBase, 0.0f, false)
void CPowerUpSplitBall::AddProperties() {
    // The default of 3 is passed to Multiply on the first ball.
    AddProperty2(new CUintProperty("New Ball Count", "Balls", offsetof(CPowerUpSplitBall, m_NewBallCount),
                                   sizeof(unsigned int), (unsigned int*)nullptr, CProperty::kEditable, 3, nullptr, 2,
                                   9999), __FILE__, __LINE__);
}

// Calls StandardActivatePowerup directly instead of the base ActivatePowerup, so that it can
// choose the sound. There is no round-complete test, and only the first ball in the list is
// multiplied.
void CPowerUpSplitBall::ActivatePowerup(CActivateParams* params) {
    CPlayfield* playfield = CPlayfield::Instance();
    CSprite* ball = playfield ? playfield->GetBallList()->GetFirst() : nullptr;
    if (!ball) {
        // Nothing to split: the points and a plain score sound.
        StandardActivatePowerup(params, kPlayScoreSound);
        return;
    }
    StandardActivatePowerup(params, kPlayActivationSound);
    CLayeredSprite::PlaySound("Multiply 8.wav");
    if (ball->m_pFirstAI)
        static_cast<CBallAI*>(ball->m_pFirstAI)->Multiply(m_NewBallCount, 0, 0);
}

DEFINE_CLASS_INFO(CPowerUpExtraBall, CPowerUpBase, 0.0f, false)
void CPowerUpExtraBall::AddProperties() {
}

// Adds a life whenever a playfield exists, even after the round is complete.
void CPowerUpExtraBall::ActivatePowerup(CActivateParams* params) {
    CPowerUpBase::ActivatePowerup(params);
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->AddExtraLife();
}

DEFINE_CLASS_INFO(CPowerUpNormalBall, CPowerUpBase, 0.0f, false)
void CPowerUpNormalBall::AddProperties() {
}

void CPowerUpNormalBall::ActivatePowerup(CActivateParams* params) {
    CPowerUpBase::ActivatePowerup(params);
    if (RoundIsComplete())
        return;
    // The message is sent before the special mode is switched off.
    ForEachBall([](CBallAI* ball) {
        // The plug-ins hear that their ball leaves its special mode.
        CMessage outOfPlay("BallOutOfPlay");
        ball->HandleMessage(&outOfPlay);
        ball->DisableSpecialMode2();
    });
}

DEFINE_CLASS_INFO(CPowerUpSmallBall, CPowerUpBase, 0.0f, false)
void CPowerUpSmallBall::AddProperties() {
}

void CPowerUpSmallBall::ActivatePowerup(CActivateParams* params) {
    CPowerUpBase::ActivatePowerup(params);
    if (!RoundIsComplete())
        ForEachBall([](CBallAI* ball) { ball->EnableSmallMode(); });
}

// ---- The ship ----------------------------------------------------------------------

DEFINE_CLASS_INFO(CPowerUpShrinkPaddle, CPowerUpBase, 0.0f, false)
void CPowerUpShrinkPaddle::AddProperties() {
}

// Passes the ship sprite along with its AI; nothing happens without a ship AI.
void CPowerUpShrinkPaddle::ActivatePowerup(CActivateParams* params) {
    CPowerUpBase::ActivatePowerup(params);
    if (CPlayerAI* ship = GetShipAI(params))
        ship->ShrinkShield(params->m_pShip);
}

DEFINE_CLASS_INFO(CPowerUpExpandPaddle, CPowerUpBase, 0.0f, false)
void CPowerUpExpandPaddle::AddProperties() {
}

void CPowerUpExpandPaddle::ActivatePowerup(CActivateParams* params) {
    CPowerUpBase::ActivatePowerup(params);
    if (CPlayerAI* ship = GetShipAI(params))
        ship->ExpandShield(params->m_pShip);
}

DEFINE_CLASS_INFO(CPowerUpBallCatcher, CPowerUpBase, 0.0f, false)
void CPowerUpBallCatcher::AddProperties() {
}

void CPowerUpBallCatcher::ActivatePowerup(CActivateParams* params) {
    CPowerUpBase::ActivatePowerup(params);
    if (CPlayerAI* ship = GetShipAI(params))
        ship->EnableBallCatcher(params->m_pShip);
}

DEFINE_CLASS_INFO(CPowerUpNormalShip, CPowerUpBase, 0.0f, false)
void CPowerUpNormalShip::AddProperties() {
}

// Nothing happens without a ship AI or once the round is complete; the feedback has already
// played.
void CPowerUpNormalShip::ActivatePowerup(CActivateParams* params) {
    CPowerUpBase::ActivatePowerup(params);
    CPlayerAI* ship = GetShipAI(params);
    if (!ship || RoundIsComplete())
        return;
    // The ball is launched before the ship is reset to kShipResetNormal.
    ship->LanunchBall(params->m_pShip);
    ship->ResetShip(params->m_pShip, kShipResetNormal);
}

DEFINE_CLASS_INFO(CPowerUpBigGun, CPowerUpBase, 0.0f, false)
void CPowerUpBigGun::AddProperties() {
}

// Only the standard feedback; this kind adds no effect of its own.
void CPowerUpBigGun::ActivatePowerup(CActivateParams* params) {
    CPowerUpBase::ActivatePowerup(params);
}

// ---- The safety bumper -------------------------------------------------------------

const CFPoint CPowerUpSaftyBumper::kSpawnPosition(318.0f, 605.0f);

DEFINE_CLASS_INFO(CPowerUpSaftyBumper, CPowerUpBase, 0.0f, false)
void CPowerUpSaftyBumper::AddProperties() {
    // An index into the style sheet's list of bricks.
    AddProperty2(new CListProperty("Brick to Spawn", offsetof(CPowerUpSaftyBumper, m_BrickToSpawn),
                                   sizeof(unsigned int), nullptr, StyleSheetListOfBricks(), CProperty::kEditable,
                                   nullptr, nullptr, false), __FILE__, __LINE__);
}

// Nothing is spawned without a playfield, in a complete round or when brick creation fails.
void CPowerUpSaftyBumper::ActivatePowerup(CActivateParams* params) {
    CPowerUpBase::ActivatePowerup(params);
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield || playfield->IsRoundComplete())
        return;
    CPlayfieldBrickServices* bricks = CPlayfieldBrickServices::Get();
    CLayeredSprite* brick = bricks->CreateNewBrickUsingStyleSheet(m_BrickToSpawn);
    if (!brick)
        return;
    // Both the integer and the float positions are set to (318, 605), so they agree. A y of 605
    // lies below the 600 at which Update drops capsules.
    brick->m_IntPosition = CPoint(int32_t(kSpawnPosition.x), int32_t(kSpawnPosition.y));
    brick->m_Position = kSpawnPosition;
    playfield->GetBrickList()->Add(brick);
    // Pushed up into the playfield, against the walls and the bricks there.
    if (CBrickBase* base = bricks->GetBrick(brick))
        bricks->ApplyMovement(base, CFPoint(0.0f, -10.0f), true, true, nullptr);
}
