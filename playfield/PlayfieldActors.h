#pragma once
// The sprite AIs the playfield's collision callbacks talk to: the ball (its
// own room, BallAI.h), the ship and the ship's shots. Here is what the world
// step and the ball call of the ship and the shots; their behaviour is grown
// by the ship and shot code.

#include <cstdint>

#include "foundation/Point.h"
#include "framework/SpriteAI.h"
#include "playfield/BallAI.h"
#include "playfield/HitterOfBricks.h"

class CBrickBase;
class CLayeredSprite;

class CPlayerAI : public CSpriteAI {
public:
    enum CPlayerShipLayers : uint32_t { kHullLayer = 0, kShieldLayer = 1 };
    static constexpr float  kShieldBumpDistanceNormal   = 3.5f;
    static constexpr float  kShieldBumpDistanceSmall    = 1.5f;
    static constexpr float  kMaxShildBumpedBackDistance = 10.0f;

                            CPlayerAI() : CSpriteAI(1, 1) {}

    void                    Update(CSprite* sprite, unsigned int a) override    { UpdateNext(sprite, a); }
    void                    CheckSync2() override                               { CSpriteAI::CheckSync2(); }

    virtual bool            IsHoldingBall(const CSprite* ball) const            { return ball && ball == m_pHeldBall; }
    // True when the ship took the ball onto its shield.
    virtual bool            TryToCatchBall(CSprite* ship, CSprite* ball);

    // The shield's x: the ship's plus the shield layer's offset; the ball aims its bounce by it.
    float                   GetPaddleXPos(CLayeredSprite* ship) const;
    // A ball bounced off the shield: the shield is pushed down a little.
    void                    ShieldWasHitByBall(CLayeredSprite* ship, CLayeredSprite* ball);

    CSprite*                GetHeldBall() const                                 { return m_pHeldBall; }
    void                    SetHeldBall(CSprite* ball)                          { m_pHeldBall = ball; }

private:
    CSprite*                m_pHeldBall = nullptr;      // not owned: in the ball list
};

// The base of the ship's shots: hitters of bricks in the playfield's shot list.
class CShotAI : public CHitterOfBricks {
public:
    void                    AttachedMessage(CSprite* sprite) override           { m_pOwnerSprite = sprite; }
    void                    Update(CSprite* sprite, unsigned int a) override    { UpdateNext(sprite, a); }
    CSprite*                GetOwnerSprite() const override                     { return m_pOwnerSprite; }

    virtual void            HitBrick(CSpriteAI* brick) = 0;
    virtual void            HitBall(CBallAI* ball) = 0;

private:
    CSprite*                m_pOwnerSprite = nullptr;   // not owned: the sprite owns this AI
};
