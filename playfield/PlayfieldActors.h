#pragma once
// The sprite AIs the playfield's collision callbacks talk to: the ball, the
// ship and the ship's shots. Here is what the world step calls of them; their
// behaviour is grown by the ball, ship and shot code.

#include <cstdint>

#include "foundation/Point.h"
#include "framework/SpriteAI.h"

class CBrickBase;

class CBallAI : public CSpriteAI {
public:
                            CBallAI() : CSpriteAI(1, 1) {}

    void                    Update(CSprite* sprite, unsigned int a) override;   // the speed boost, then the next AI
    void                    CheckSync2() override                               { CSpriteAI::CheckSync2(); }

    // After the bricks list's polygon pass has bounced the ball; normal from the brick to the ball.
    virtual void            HitBrick(CSprite* ball, CSprite* brick, bool passable, const CFPoint& normal);
    virtual void            HitPaddle(CSprite* ball, CSprite* ship);
    // The ball restarts at factor of its speed and regains it over the given updates.
    virtual void            GiveSpeedBoost(float factor, uint32_t updates);

    bool                    IsBoostWaiting() const                              { return m_BoostFactor != 0.0f; }
    uint32_t                GetBoostUpdatesLeft() const                         { return m_BoostUpdatesLeft; }

private:
    float                   m_BoostFactor = 0.0f;       // 0: no boost waiting for the next update
    uint32_t                m_BoostUpdates = 0;
    float                   m_BoostTargetSpeed = 0.0f;  // the speed the boost returns to
    float                   m_BoostStep = 0.0f;         // speed gained each update
    uint32_t                m_BoostUpdatesLeft = 0;
};

class CPlayerAI : public CSpriteAI {
public:
                            CPlayerAI() : CSpriteAI(1, 1) {}

    void                    Update(CSprite* sprite, unsigned int a) override    { UpdateNext(sprite, a); }
    void                    CheckSync2() override                               { CSpriteAI::CheckSync2(); }

    virtual bool            IsHoldingBall(const CSprite* ball) const            { return ball && ball == m_pHeldBall; }
    // True when the ship took the ball onto its shield.
    virtual bool            TryToCatchBall(CSprite* ship, CSprite* ball);

    CSprite*                GetHeldBall() const                                 { return m_pHeldBall; }
    void                    SetHeldBall(CSprite* ball)                          { m_pHeldBall = ball; }

private:
    CSprite*                m_pHeldBall = nullptr;      // not owned: in the ball list
};

class CShotAI : public CSpriteAI {
public:
                            CShotAI() : CSpriteAI(1, 1) {}

    void                    Update(CSprite* sprite, unsigned int a) override    { UpdateNext(sprite, a); }
    void                    CheckSync2() override                               { CSpriteAI::CheckSync2(); }

    virtual void            HitBrick(CSpriteAI* brick) = 0;
    virtual void            HitBall(CBallAI* ball) = 0;
};
