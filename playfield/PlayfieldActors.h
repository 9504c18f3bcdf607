#pragma once
// The ball's sprite AI as the playfield's collision callbacks, the ship and
// its shots talk to it. Here is what the world step calls of it; its behaviour
// is grown by the ball code. The ship is CPlayerAI (PlayerAI.h), its shots
// derive from CShotAI (ShotAI.h).

#include <cstdint>

#include "foundation/Point.h"
#include "framework/SpriteAI.h"

class CBallPlugIn;
class CBrickBase;
class CLayeredSprite;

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

    // A new ball on its sprite, with clones of the plug-ins (null: none), small or normal.
    virtual void            Initialize(CSprite* sprite, CBallPlugIn* plugIns, bool small);
    virtual bool            IsSpecialBall2() const                              { return false; }  // worth double at the round's end
    void                    SetStopped(bool stopped)                            { m_Stopped = stopped; }
    bool                    IsStopped() const                                   { return m_Stopped; }

    bool                    IsBoostWaiting() const                              { return m_BoostFactor != 0.0f; }
    uint32_t                GetBoostUpdatesLeft() const                         { return m_BoostUpdatesLeft; }

    // ---- What the ship, its guns and its shots ask of the ball -------------------------
    void                    AttachedMessage(CSprite* sprite) override           { m_pOwnerSprite = sprite; }
    CSprite*                GetOwnerSprite() const                              { return m_pOwnerSprite; }
    bool                    IsSmall() const                                     { return m_Small; }
    void                    EnableSmallMode()                                   { m_Small = true; }
    bool                    GetBouncedSinceLaunch() const                       { return m_BouncedSinceLaunch; }
    void                    SetBouncedSinceLaunch(bool bounced)                 { m_BouncedSinceLaunch = bounced; }
    bool                    IsTrapped() const                                   { return m_Trapped; }
    void                    SetTrapped(bool trapped)                            { m_Trapped = trapped; }
    // Off the shield at the stored speed, leaning to the side of the paddle centre the ball is on; the angle.
    float                   SetVelocityFromPaddle(CLayeredSprite* ship);
    void                    AdjustSpeed(float factor);                          // not at 25 pixels per update or faster
    void                    HitByObject(CSprite* other);                        // pushed; the speed kept
    void                    Multiply(unsigned int count, unsigned int particleGenerator, unsigned int particleFrames);

    float                   m_Speed = 0.0f;             // the cruising speed, pixels per update
    // -------------------------------------------------------------------------------------

private:
    CSprite*                m_pOwnerSprite = nullptr;   // not owned
    bool                    m_Small = false;
    bool                    m_BouncedSinceLaunch = false;
    bool                    m_Trapped = false;
    bool                    m_Stopped = false;
    float                   m_BoostFactor = 0.0f;       // 0: no boost waiting for the next update
    uint32_t                m_BoostUpdates = 0;
    float                   m_BoostTargetSpeed = 0.0f;  // the speed the boost returns to
    float                   m_BoostStep = 0.0f;         // speed gained each update
    uint32_t                m_BoostUpdatesLeft = 0;
};
