#include "playfield/PlayfieldActors.h"

#include <cmath>

#include "framework/LayeredSprite.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"
#include "playfield/PlayerAI.h"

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
    m_BouncedSinceLaunch = true;
}

void CBallAI::HitPaddle(CSprite* ball, CSprite*) {
    // A ball coming down leaves the shield going up.
    if (ball->m_Velocity.y > 0.0f)
        ball->m_Velocity.y = -ball->m_Velocity.y;
    m_BouncedSinceLaunch = true;
}

void CBallAI::GiveSpeedBoost(float factor, uint32_t updates) {
    m_BoostFactor = factor > 0.0f ? factor : 0.0f;
    m_BoostUpdates = updates;
}

// ---- What the ship, its guns and its shots ask of the ball ---------------------------

namespace {
const float kPaddleAngleScale   = 0.012667714f;  // pi / 4 at 62 pixels from the paddle centre
const float kMaxAdjustableSpeed = 25.0f;         // 1500 pixels per second
const float kPushShare          = 0.6f;          // of the pusher's velocity
const float kTwoPi              = 6.2831855f;
}

float CBallAI::SetVelocityFromPaddle(CLayeredSprite* ship) {
    CPlayerAI* player = ship ? static_cast<CPlayerAI*>(ship->m_pFirstAI) : nullptr;
    const float paddleX = player ? player->GetPaddleXPos(ship) : (ship ? ship->m_Position.x : 0.0f);
    const float ballX = m_pOwnerSprite ? m_pOwnerSprite->m_Position.x : paddleX;
    const float angle = (ballX - paddleX) * kPaddleAngleScale;
    if (m_pOwnerSprite)
        m_pOwnerSprite->m_Velocity = CFPoint(m_Speed * std::sin(angle), -m_Speed * std::cos(angle));
    return angle;
}

void CBallAI::AdjustSpeed(float factor) {
    if (m_Speed >= kMaxAdjustableSpeed)
        return;
    if (m_pOwnerSprite) {
        m_pOwnerSprite->m_Velocity.x *= factor;
        m_pOwnerSprite->m_Velocity.y *= factor;
    }
    m_Speed *= factor;
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->RecordBallSpeed(m_Speed * 60.0f);
}

void CBallAI::HitByObject(CSprite* other) {
    if (!m_pOwnerSprite || !other)
        return;
    CFPoint& v = m_pOwnerSprite->m_Velocity;
    const float speed = Length(v);
    v.x += kPushShare * other->m_Velocity.x;
    v.y += kPushShare * other->m_Velocity.y;
    const float pushed = Length(v);
    if (pushed > 0.0f) {
        v.x = v.x * speed / pushed;
        v.y = v.y * speed / pushed;
    }
}

void CBallAI::Multiply(unsigned int count, unsigned int, unsigned int) {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!m_pOwnerSprite || !playfield || count < 2)
        return;
    // The new balls leave at equal turns from this one's direction (straight up when it rests).
    const CFPoint v = m_pOwnerSprite->m_Velocity;
    const float speed = Length(v) > 0.0f ? Length(v) : m_Speed;
    const float heading = Length(v) > 0.0f ? std::atan2(v.y, v.x) : -kTwoPi / 4.0f;
    for (unsigned int i = 1; i < count; ++i) {
        CLayeredSprite* ball = new CLayeredSprite;
        ball->m_Flags = m_pOwnerSprite->m_Flags;
        ball->m_Damping = m_pOwnerSprite->m_Damping;
        ball->SetPosition(m_pOwnerSprite->m_Position.x, m_pOwnerSprite->m_Position.y);
        const float angle = heading + kTwoPi * float(i) / float(count);
        ball->m_Velocity = CFPoint(speed * std::cos(angle), speed * std::sin(angle));
        CBallAI* ai = new CBallAI;
        ai->m_Speed = m_Speed;
        ai->m_Small = m_Small;
        ai->m_BouncedSinceLaunch = m_BouncedSinceLaunch;
        ball->AttachAI(ai);
        playfield->GetBallList()->Add(ball);
    }
}

void CBallAI::Initialize(CSprite* sprite, CBallPlugIn*, bool small) {
    sprite->AttachAI(this);
    m_Small = small;
}
