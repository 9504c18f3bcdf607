#include "playfield/PlayfieldActors.h"

#include <cmath>

#include "framework/Sprite.h"

namespace {
float Length(const CFPoint& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}

void CBallAI::Update(CSprite* sprite, unsigned int a) {
    if (m_BoostFactor != 0.0f) {
        // The boost starts from the speed the ball has now.
        m_BoostTargetSpeed = Length(sprite->m_Velocity);
        m_BoostStep = m_BoostTargetSpeed * (1.0f - m_BoostFactor) / float(m_BoostUpdates ? m_BoostUpdates : 1);
        m_BoostUpdatesLeft = m_BoostUpdates;
        sprite->m_Velocity.x *= m_BoostFactor;
        sprite->m_Velocity.y *= m_BoostFactor;
        m_BoostFactor = 0.0f;
    } else if (m_BoostUpdatesLeft) {
        --m_BoostUpdatesLeft;
        const float speed = Length(sprite->m_Velocity);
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
    m_BoostFactor = factor > 0.0f ? factor : 0.0f;
    m_BoostUpdates = updates;
}

bool CPlayerAI::TryToCatchBall(CSprite*, CSprite*) {
    return false;                       // only a catching accessory holds a ball that touches the shield
}

void CBallAI::Initialize(CSprite* sprite, CBallPlugIn*, bool small) {
    sprite->AttachAI(this);
    m_SmallMode = small;
}

CPlayerAI::CPlayerAI(CSprite* ship, CControlConfiguration* controls, const char*)
    : CSpriteAI(1, 1), m_pControls(controls) {
    ship->AttachAI(this);
}

void CPlayerAI::ResetShip(CSprite*, uint32_t) {
    m_pHeldBall = nullptr;
}

void CPlayerAI::CatchBall(CSprite* ship, CSprite* ball, bool) {
    // The ball rests on top of the shield, still.
    m_pHeldBall = ball;
    ball->SetPosition(ship->m_Position.x, ship->m_Position.y - 16.0f);
    ball->m_Velocity = CFPoint(0.0f, 0.0f);
}

void CPlayerAI::LanunchBall() {
    m_pHeldBall = nullptr;
}
