#pragma once
// The sprite AIs the playfield's collision callbacks talk to: the ball, the
// ship and the ship's shots. Here is what the world step calls of them; their
// behaviour is grown by the ball, ship and shot code.

#include <cstdint>

#include "foundation/Point.h"
#include "framework/SpriteAI.h"

class CBallPlugIn;
class CBrickBase;
class CControlConfiguration;

class CBallAI : public CSpriteAI {
public:
                            CBallAI() : CSpriteAI(1, 1) {}

    void                    AttachedMessage(CSprite* sprite) override           { m_pSprite = sprite; }
    void                    Update(CSprite* sprite, unsigned int a) override;   // the speed boost, then the next AI
    CSprite*                GetSprite() const                                   { return m_pSprite; }
    void                    CheckSync2() override                               { CSpriteAI::CheckSync2(); }

    // After the bricks list's polygon pass has bounced the ball; normal from the brick to the ball.
    virtual void            HitBrick(CSprite* ball, CSprite* brick, bool passable, const CFPoint& normal);
    virtual void            HitPaddle(CSprite* ball, CSprite* ship);
    // The ball restarts at factor of its speed and regains it over the given updates.
    virtual void            GiveSpeedBoost(float factor, uint32_t updates);

    // A new ball on its sprite, with clones of the plug-ins (null: none), small or normal.
    virtual void            Initialize(CSprite* sprite, CBallPlugIn* plugIns, bool small);
    void                    EnableSmallMode()                                   { m_SmallMode = true; }
    bool                    IsSmallMode() const                                 { return m_SmallMode; }
    virtual bool            IsSpecialBall2() const                              { return false; }  // worth double at the round's end
    void                    SetStopped(bool stopped)                            { m_Stopped = stopped; }
    bool                    IsStopped() const                                   { return m_Stopped; }

    bool                    IsBoostWaiting() const                              { return m_BoostFactor != 0.0f; }
    uint32_t                GetBoostUpdatesLeft() const                         { return m_BoostUpdatesLeft; }

private:
    CSprite*                m_pSprite = nullptr;        // not owned: the sprite owns this AI
    float                   m_BoostFactor = 0.0f;       // 0: no boost waiting for the next update
    uint32_t                m_BoostUpdates = 0;
    float                   m_BoostTargetSpeed = 0.0f;  // the speed the boost returns to
    float                   m_BoostStep = 0.0f;         // speed gained each update
    uint32_t                m_BoostUpdatesLeft = 0;
    bool                    m_SmallMode = false;
    bool                    m_Stopped = false;
};

class CPlayerAI : public CSpriteAI {
public:
                            CPlayerAI() : CSpriteAI(1, 1) {}
                            // The player's ship on its sprite, steered by the controls (null: none).
                            CPlayerAI(CSprite* ship, CControlConfiguration* controls, const char* shipArt);

    void                    Update(CSprite* sprite, unsigned int a) override    { UpdateNext(sprite, a); }
    void                    CheckSync2() override                               { CSpriteAI::CheckSync2(); }

    virtual bool            IsHoldingBall(const CSprite* ball) const            { return ball && ball == m_pHeldBall; }
    // True when the ship took the ball onto its shield.
    virtual bool            TryToCatchBall(CSprite* ship, CSprite* ball);

    // A new ball or a new round: the ship lets go of what it held.
    virtual void            ResetShip(CSprite* ship, uint32_t how);
    // The ball sits on the shield until launched.
    virtual void            CatchBall(CSprite* ship, CSprite* ball, bool quiet);
    virtual void            LanunchBall();
    void                    FlushStarfishRespawnQueue()                         {}

    CSprite*                GetHeldBall() const                                 { return m_pHeldBall; }
    CControlConfiguration*  GetControls() const                                 { return m_pControls; }
    void                    SetHeldBall(CSprite* ball)                          { m_pHeldBall = ball; }

private:
    CSprite*                m_pHeldBall = nullptr;      // not owned: in the ball list
    CControlConfiguration*  m_pControls = nullptr;      // not owned: the game's
};

class CShotAI : public CSpriteAI {
public:
                            CShotAI() : CSpriteAI(1, 1) {}

    void                    Update(CSprite* sprite, unsigned int a) override    { UpdateNext(sprite, a); }
    void                    CheckSync2() override                               { CSpriteAI::CheckSync2(); }

    virtual void            HitBrick(CSpriteAI* brick) = 0;
    virtual void            HitBall(CBallAI* ball) = 0;
};
