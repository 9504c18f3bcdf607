#pragma once
// The sprite AIs the playfield's collision callbacks talk to: the ball, the
// ship and the ship's shots. Here is what the world step calls of them; their
// behaviour is grown by the ball, ship and shot code.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/Point.h"
#include "framework/SpriteAI.h"

class CBallPlugIn;
class CBrickBase;
class CLayeredSprite;
class CMessage;
class CShipAccessory;

class CBallAI : public CSpriteAI {
public:
                            CBallAI() : CSpriteAI(1, 1) {}
                            ~CBallAI() override;        // the plug-ins too

    void                    AttachedMessage(CSprite* sprite) override           { m_pSprite = sprite; }
    void                    Update(CSprite* sprite, unsigned int a) override;   // the speed boost, then the next AI
    void                    CheckSync2() override                               { CSpriteAI::CheckSync2(); }

    // After the bricks list's polygon pass has bounced the ball; normal from the brick to the ball.
    virtual void            HitBrick(CSprite* ball, CSprite* brick, bool passable, const CFPoint& normal);
    virtual void            HitPaddle(CSprite* ball, CSprite* ship);
    // The ball restarts at factor of its speed and regains it over the given updates.
    virtual void            GiveSpeedBoost(float factor, uint32_t updates);

    bool                    IsBoostWaiting() const                              { return m_BoostFactor != 0.0f; }
    uint32_t                GetBoostUpdatesLeft() const                         { return m_BoostUpdatesLeft; }

    // What power-ups and bricks do to a ball
    virtual void            AdjustSpeed(float factor);  // the speed times factor
    virtual void            Multiply(unsigned int count, unsigned int, unsigned int);  // this ball becomes count balls
    virtual void            EnableSmallMode()                                   { m_SmallMode = 1; }
    virtual void            DisableSpecialMode2();      // a normal ball again: plug-ins and small mode gone
    virtual void            HandleMessage(CMessage*)                            {}  // to every plug-in
    // Owned from here; a plug-in of a class the ball has raises that one's level instead.
    virtual void            AddPlugIn(CBallPlugIn* plugIn);
    bool                    IsSmall() const                                     { return m_SmallMode != 0; }
    uint32_t                GetNumPlugIns() const                               { return m_PlugIns.GetCount(); }
    CBallPlugIn*            GetPlugIn(uint32_t i) const                         { return m_PlugIns[i]; }
    CSprite*                GetOwnerSprite() const                              { return m_pSprite; }

private:
    CSprite*                m_pSprite = nullptr;        // the ball, once attached or moved
    uint32_t                m_SmallMode = 0;
    CArrayPOD<CBallPlugIn*> m_PlugIns;                  // owned
    float                   m_BoostFactor = 0.0f;       // 0: no boost waiting for the next update
    uint32_t                m_BoostUpdates = 0;
    float                   m_BoostTargetSpeed = 0.0f;  // the speed the boost returns to
    float                   m_BoostStep = 0.0f;         // speed gained each update
    uint32_t                m_BoostUpdatesLeft = 0;
};

enum CShipResetType : uint32_t {
    kShipResetNewBall   = 0,                            // a new ball or a new round
    kShipResetNormal    = 1                             // back to the normal ship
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

    // What power-ups do to the ship
    static constexpr uint32_t kDefaultShieldSize = 2;
    static constexpr uint32_t kMaxShieldSize = 4;
    void                    ShrinkShield(CLayeredSprite*)                       { if (m_ShieldSize) --m_ShieldSize; }
    void                    ExpandShield(CLayeredSprite*)   { if (m_ShieldSize < kMaxShieldSize) ++m_ShieldSize; }
    void                    EnableBallCatcher(CLayeredSprite*)                  { m_BallCatcher = 1; }
    bool                    IsBallCatcherOn() const                             { return m_BallCatcher != 0; }
    void                    LanunchBall(CLayeredSprite*)                        { m_pHeldBall = nullptr; }
    void                    ResetShip(CLayeredSprite* ship, CShipResetType type);  // normal size, no catcher
    CShipAccessory*         GetAccessory() const                                { return m_pAccessory; }
    void                    SetAccessory(CShipAccessory* accessory);    // owned; the fitted one is destroyed
    uint32_t                GetShieldSize() const                               { return m_ShieldSize; }

                            ~CPlayerAI() override;

private:
    CSprite*                m_pHeldBall = nullptr;      // not owned: in the ball list
    CShipAccessory*         m_pAccessory = nullptr;     // owned
    uint32_t                m_ShieldSize = kDefaultShieldSize;  // 0 smallest .. 4 largest
    uint32_t                m_BallCatcher = 0;
};

class CShotAI : public CSpriteAI {
public:
                            CShotAI() : CSpriteAI(1, 1) {}

    void                    Update(CSprite* sprite, unsigned int a) override    { UpdateNext(sprite, a); }
    void                    CheckSync2() override                               { CSpriteAI::CheckSync2(); }

    virtual void            HitBrick(CSpriteAI* brick) = 0;
    virtual void            HitBall(CBallAI* ball) = 0;
};
