#pragma once
// The laser ball: at random moments the ball fires a laser shot of its own in
// a random direction within a cone set against its direction of motion. Each
// further collection doubles the firing rate. Its shots hit bricks like any
// shot and fly through balls.

#include <cstdint>

#include "foundation/Point.h"
#include "playfield/BallPlugIn.h"
#include "playfield/ShotAI.h"

class CLayeredSprite;

class CBallPlugInBallLaser : public CBallPlugInType1 {
    DECLARE_CLASS_INFO(CBallPlugInBallLaser)
public:
                            CBallPlugInBallLaser()              { InitProperties(); }
                            ~CBallPlugInBallLaser() override    { FreeProperties(); }

    void                    Activate(CActivateParams* params) override;    // the working figures below
    void                    IncrementLevel(CIncrementLevelParams*) override { m_ChanceToFire *= 2.0f; }
    void                    Update(CUpdateParams* params) override;        // the trails, then perhaps a shot

    float                   GetChanceToFire() const             { return m_ChanceToFire; }     // per update
    float                   GetShotSpeedPerUpdate() const       { return m_ShotSpeedPerUpdate; }
    float                   GetConeLower() const                { return m_ConeLower; }        // degrees
    float                   GetConeUpper() const                { return m_ConeUpper; }
    void                    SetAverageShotDelay(float seconds)  { m_AverageShotDelay = seconds; }
    void                    SetCone(float centre, float range)  { m_ConeCenter = centre; m_ConeRange = range; }
    void                    SetLaserShotSequence(uint32_t index) { m_LaserShotSequence = index; }

private:
    unsigned int            m_LaserShotSequence;                // "Laser Shot Sequence"
    float                   m_AverageShotDelay;                 // "Average Shot Delay", seconds
    unsigned int            m_ShotSound;                        // "Shot Sound"
    float                   m_ShotSpeed;                        // "Shot Speed", pixels per second
    float                   m_ConeCenter;                       // "Cone Center Off Ball Dir", degrees
    float                   m_ConeRange;                        // "Shot Cone Range (+|-)", degrees

    float                   m_ChanceToFire = 0.0f;              // worked out by Activate, not stored
    float                   m_ShotSpeedPerUpdate = 0.0f;
    float                   m_ConeLower = 0.0f;
    float                   m_ConeUpper = 0.0f;
};

class CShotBallLaser : public CShotAI {
    DECLARE_CLASS_INFO(CShotBallLaser)
public:
    // The shot lives while its centre stays within these, bounds included.
    static constexpr float  kLeft = 11.0f, kRight = 626.0f, kTop = 10.0f, kBottom = 600.0f;

                            CShotBallLaser()                    { InitProperties(); }
                            ~CShotBallLaser() override          { FreeProperties(); }

    using CShotAI::Initialize;
    // Into the shot list, art turned along velocity, no damping.
    void                    Initialize(CLayeredSprite* sprite, unsigned int sequence, const CFPoint& velocity);
    void                    Update(CSprite* sprite, unsigned int a) override;
    void                    HitBrick(CBrickBase* brick) override;
    void                    HitBall(CBallAI*) override          {}              // laser shots pass balls
};
