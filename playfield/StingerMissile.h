#pragma once
// The stinger missile gun and its homing missiles. The gun is a dual gun whose
// further upgrades add missiles per barrel. A missile flies up, picks a brick
// it can see that must be destroyed to win and that no other missile claims
// (bricks count their claims in "Targeted By Count"), turns towards it at a
// limited rate, accelerates along its heading under friction, trails thrust
// particles and hits only bricks. It lives five seconds at most.

#include <cstdint>

#include "foundation/Array.h"

#include "playfield/AccessoryGunBasicDual.h"
#include "playfield/ShotBasic.h"

class CObject;
class CPolygon2D;
class CSprite;

class CAccessoryStingerMissileGun : public CAccessoryGunBasicDual {
    DECLARE_CLASS_INFO(CAccessoryStingerMissileGun)
public:
                            CAccessoryStingerMissileGun()   { InitProperties(); }
                            ~CAccessoryStingerMissileGun() override { FreeProperties(); }

    void                    IncrementLevel() override;      // both barrels, then a missile more per barrel
    int32_t                 GetShotsPerGun() const          { return m_ShotsPerGun; }
};

class CShotStingerMissile : public CShotBasic {
    DECLARE_CLASS_INFO(CShotStingerMissile)
public:
    static constexpr int32_t kLifeUpdates   = 300;          // five seconds
    static constexpr int32_t kSearchEvery   = 4;            // updates between searches without a target

                            CShotStingerMissile();
                            ~CShotStingerMissile() override;    // gives up its claim first

    void                    Initialize(CSprite* sprite) override;   // straight up, heading up, searching at once
    void                    Update(CSprite* sprite, unsigned int a) override;
    CPolygon2D*             GetCollisionPolygon(CSprite*) override  { return GetMissilePolygon(); }
    void                    HitBrick(CBrickBase* brick) override;
    void                    HitBall(CBallAI*) override      {}      // missiles fly through balls

    void                    SetTarget(CSprite* brickSprite);        // claims it; null gives up the claim
    CSprite*                GetTarget() const               { return m_pTargetBrick ? m_pTarget : nullptr; }
    bool                    IsValidTarget(CSprite* sprite) const;
    CSprite*                FindTarget() const;             // the valid brick in sight the least turn away

    float                   GetHeading() const              { return m_Heading; }   // radians, 0 right, y down
    void                    SetHeading(float heading)       { m_Heading = heading; }
    int32_t                 GetLife() const                 { return m_Life; }
    int32_t                 GetSearchDelay() const          { return m_SearchDelay; }
    float                   GetTurnSpeed() const            { return m_TurnSpeed; }     // radians per second
    void                    SetFlight(float acceleration, float friction, float turnSpeed)
                                { m_Acceleration = acceleration; m_Friction = friction; m_TurnSpeed = turnSpeed; }

    static CPolygon2D*      GetMissilePolygon();            // one square of 2 x 2 shared by all

private:
    unsigned int            m_ThrustParticles;              // "Thrust Particles"
    float                   m_Acceleration;                 // "Acceleration": per update /60 with a target, x0.01 without
    float                   m_Friction;                     // "Friction": the sprite's damping
    float                   m_TurnSpeed;                    // "Turn Speed", radians per second

    CSprite*                m_pTarget = nullptr;            // the brick sprite aimed at, valid while m_pTargetBrick is
    CObject*                m_pTargetBrick = nullptr;       // its brick AI, nulled when the brick is deleted
    float                   m_Heading;                      // radians in [0, 2pi)
    int32_t                 m_Life;                         // updates left
    int32_t                 m_SearchDelay;                  // updates until the next search

    // The lesser turn first, then the earlier in the list: the turn's bits (never negative,
    // so they order as the turns do) above the place in the list.
    struct CCandidate { uint64_t m_Key; CSprite* m_pSprite; };
    static void             SiftDown(CCandidate* heap, uint32_t count, uint32_t i);
    mutable CArrayPOD<CCandidate> m_Candidates;             // the search's heap, kept so that it allocates once
};

// Whether the bounds of the sprite's collision outline touch the playfield's
// clip rectangle; false without an outline.
bool                        IsOnScreen(CSprite* sprite);
// Whether a solid brick other than to lies on the line from from to to. A brick
// in blocker is asked first; the one found in the way is left there.
bool                        GetIsAnythingCollidableInTheWayBetweenHereAndThere(CSprite* from, CSprite* to,
                                                                               CSprite** blocker = nullptr);
