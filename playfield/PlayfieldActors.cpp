/*
 * Gives the ball AI and player AI their behaviour: a timed speed boost, the bounce off the shield,
 * splitting a ball into several, and plug-ins, plus the ship's reset and its accessory.
 * GiveSpeedBoost requests a boost, and later Update calls carry it out. Update also records the
 * sprite that AdjustSpeed and Multiply then act on. The ball AI owns its plug-ins and the player
 * AI its accessory, deleting them when they are replaced or destroyed.
 */
#include "playfield/PlayfieldActors.h"

#include <cmath>

#include "foundation/TableMath.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "playfield/BallPlugIn.h"
#include "playfield/Playfield.h"
#include "playfield/ShipAccessory.h"

namespace {
float Length(const CFPoint& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}

CBallAI::~CBallAI() {
    for (uint32_t i = 0; i < m_PlugIns.GetCount(); ++i)
        delete m_PlugIns[i];
}

void CBallAI::Update(CSprite* sprite, unsigned int a) {
    m_pSprite = sprite;
    // The first update after a request scales the velocity by the factor, then each later update
    // steps the speed back towards its earlier value. For example, factor 2 over 4 updates at
    // speed 10 gives 20, then 17.5, 15, 12.5 and exactly 10 on the last.
    if (m_BoostFactor != 0.0f) {
        // The boost starts from the speed the ball has now.
        m_BoostTargetSpeed = Length(sprite->m_Velocity);
        // Zero updates divide by 1; the countdown then never runs, so the scaled speed is kept.
        m_BoostStep = m_BoostTargetSpeed * (1.0f - m_BoostFactor) / float(m_BoostUpdates ? m_BoostUpdates : 1);
        m_BoostUpdatesLeft = m_BoostUpdates;
        sprite->m_Velocity.x *= m_BoostFactor;
        sprite->m_Velocity.y *= m_BoostFactor;
        m_BoostFactor = 0.0f;
    } else if (m_BoostUpdatesLeft) {
        --m_BoostUpdatesLeft;
        const float speed = Length(sprite->m_Velocity);
        // A stopped ball is not rescaled, which avoids division by zero, but its countdown still
        // runs.
        if (speed > 0.0f) {
            const float wanted = m_BoostUpdatesLeft ? speed + m_BoostStep : m_BoostTargetSpeed;
            sprite->m_Velocity.x = sprite->m_Velocity.x * wanted / speed;
            sprite->m_Velocity.y = sprite->m_Velocity.y * wanted / speed;
        }
    }
    UpdateNext(sprite, a);
}

void CBallAI::HitBrick(CSprite*, CSprite*, bool, const CFPoint&) {
    // The polygon pass has already bounced the ball; the after-bounce turns belong to the ball's own code.
}

void CBallAI::HitPaddle(CSprite* ball, CSprite*) {
    // A ball coming down leaves the shield going up.
    if (ball->m_Velocity.y > 0.0f)
        ball->m_Velocity.y = -ball->m_Velocity.y;
}

void CBallAI::GiveSpeedBoost(float factor, uint32_t updates) {
    // A zero or negative factor stores 0, so no boost begins.
    m_BoostFactor = factor > 0.0f ? factor : 0.0f;
    m_BoostUpdates = updates;
}

bool CPlayerAI::TryToCatchBall(CSprite*, CSprite*) {
    return false;                       // only a catching accessory holds a ball that touches the shield
}

void CBallAI::AdjustSpeed(float factor) {
    // Does nothing until the first Update has recorded the sprite.
    if (m_pSprite) {
        m_pSprite->m_Velocity.x *= factor;
        m_pSprite->m_Velocity.y *= factor;
    }
}

void CBallAI::Multiply(unsigned int count, unsigned int, unsigned int) {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!m_pSprite || !playfield)
        return;
    // The new balls fly at the same speed, fanned out around this one.
    const float speed = Length(m_pSprite->m_Velocity);
    const float angle = std::atan2(m_pSprite->m_Velocity.y, m_pSprite->m_Velocity.x);
    // The count includes this ball: 3 adds two balls turned 0.3 and 0.6 radians from it, and 0 or
    // 1 adds none. New balls copy only the small mode, not the plug-ins, and go to the playfield's
    // ball list.
    for (uint32_t i = 1; i < count; ++i) {
        CSprite* ball = new CSprite;
        ball->SetPosition(m_pSprite->m_Position.x, m_pSprite->m_Position.y);
        const float turn = angle + 0.3f * float(i);
        ball->m_Velocity = CFPoint(std::cos(turn) * speed, std::sin(turn) * speed);
        ball->m_Damping = m_pSprite->m_Damping;
        ball->m_pSequence = m_pSprite->m_pSequence;
        CBallAI* ai = new CBallAI;
        ai->m_SmallMode = m_SmallMode;
        ball->AttachAI(ai);
        playfield->GetBallList()->Add(ball);
    }
}

void CBallAI::DisableSpecialMode2() {
    for (uint32_t i = 0; i < m_PlugIns.GetCount(); ++i)
        delete m_PlugIns[i];
    m_PlugIns.RemoveAll();
    m_SmallMode = 0;
}

void CBallAI::AddPlugIn(CBallPlugIn* plugIn) {
    // A plug-in of a class already attached raises that one's level instead and the new one is
    // deleted; either way the ball takes ownership.
    for (uint32_t i = 0; i < m_PlugIns.GetCount(); ++i)
        if (m_PlugIns[i]->GetClassInfo() == plugIn->GetClassInfo()) {
            CBallPlugIn::CIncrementLevelParams params;
            m_PlugIns[i]->IncrementLevel(&params);
            delete plugIn;
            return;
        }
    m_PlugIns.Add(plugIn);
    plugIn->AttachToBall(this);
    CBallPlugIn::CActivateParams params;
    plugIn->Activate(&params);
}

CPlayerAI::~CPlayerAI() {
    delete m_pAccessory;
}

void CPlayerAI::ResetShip(CLayeredSprite*, CShipResetType type) {
    // Only a new-ball reset lets go of the held ball; shield size and the catcher are reset for
    // every type.
    if (type == kShipResetNewBall)
        m_pHeldBall = nullptr;
    m_ShieldSize = kDefaultShieldSize;
    m_BallCatcher = 0;
}

void CPlayerAI::SetAccessory(CShipAccessory* accessory) {
    // Setting the current accessory again returns early, so it is not deleted while still in use.
    if (accessory == m_pAccessory)
        return;
    delete m_pAccessory;
    m_pAccessory = accessory;
}
