#pragma once
// The ship's guns. All share the dual gun: two barrels left and right of the
// hull (ship layers 4 and 5) that fire alternately, starting on the right, or
// both at once after an upgrade, with recoil, a cool-down between shots, a
// firing sound and a shot template cloned for every shot. The kinds differ in
// class (a picked-up gun of the fitted class upgrades it, any other replaces
// it) and in their power-up's data; the ball splitter adds a second shot that
// splits balls.

#include <cstdint>

#include "playfield/ShipAccessory.h"

class CLayeredSprite;
class CShotAI;

class CAccessoryGunBasicDual : public CShipAccessory {
    DECLARE_CLASS_INFO(CAccessoryGunBasicDual)
public:
    enum CFiringMode : int32_t { kFireLeft = 0, kFireRight = 1, kFireBoth = 2 };

                            CAccessoryGunBasicDual()    { InitProperties(); }
                            ~CAccessoryGunBasicDual() override { FreeProperties(); }

    void                    Initialize(CLayeredSprite* ship) override; // shows the gun layers; right barrel first
    void                    Update(float frame) override;  // banks the guns, recovers recoil, cools down
    void                    Use() override;             // fires unless cooling down
    void                    IncrementLevel() override   { m_FiringMode = kFireBoth; }
    virtual void            FireShot(int dx, int dy);   // shots per gun clones of "Shot Type" at the ship + (dx, dy)

    int32_t                 GetFiringMode() const       { return m_FiringMode; }
    int32_t                 GetCoolDown() const         { return m_CoolDown; }
    CShotAI*                GetShotType() const         { return m_pShotType; }
    void                    SetShotType(CShotAI* shot); // owned; the previous one deleted
    void                    SetMinTimeBetweenShots(float seconds)   { m_MinTimeBetweenShots = seconds; }
    void                    SetRecoil(float distance, float recoverSpeed) { m_RecoilDistance = distance; m_RecoilRecoverSpeed = recoverSpeed; }
    void                    SetShotSound(uint32_t index) { m_ShotSound = index; }

protected:
    int32_t                 m_FiringMode = kFireRight;
    int32_t                 m_ShotsPerGun = 1;
    int32_t                 m_CoolDown = 0;             // updates before the next shot may leave

    unsigned int            m_LeftGunSequence;          // "Left Gun Sequence"
    unsigned int            m_RightGunSequence;         // "Right Gun Sequence"
    unsigned int            m_TopGunSequence;           // "Top Gun Sequence"
    float                   m_MinTimeBetweenShots;      // "Min Time Between Shots", seconds
    CShotAI*                m_pShotType;                // "Shot Type", owned; null fires nothing
    float                   m_RecoilRecoverSpeed;       // "Recoil Recover Speed", pixels per second
    float                   m_RecoilDistance;           // "Recoil Distance", pixels
    int                     m_ShotOriginX;              // "Shot Origin X"
    int                     m_ShotOriginY;              // "Shot Origin y"
    unsigned int            m_ShotSound;                // "Shot Sound", into the game's sound list
};

class CAccessoryGunLaser : public CAccessoryGunBasicDual {
    DECLARE_CLASS_INFO(CAccessoryGunLaser)
public:
                            CAccessoryGunLaser()        { InitProperties(); }
                            ~CAccessoryGunLaser() override { FreeProperties(); }
};

class CAccessoryBigGun : public CAccessoryGunBasicDual {
    DECLARE_CLASS_INFO(CAccessoryBigGun)
public:
                            CAccessoryBigGun()          { InitProperties(); }
                            ~CAccessoryBigGun() override { FreeProperties(); }
};

class CAccessoryGunBallSplitter : public CAccessoryGunBasicDual {
    DECLARE_CLASS_INFO(CAccessoryGunBallSplitter)
public:
                            CAccessoryGunBallSplitter() { InitProperties(); }
                            ~CAccessoryGunBallSplitter() override { FreeProperties(); }

    void                    FireShot(int dx, int dy) override;     // the dual gun's shots, then one splitter shot

    uint32_t                GetSplitShotSequence() const    { return m_ShotSequence; }
    float                   GetSplitShotSpeed() const       { return m_ShotSpeed; }     // pixels per second
    bool                    GetLargeBallsSplitToSmall() const { return m_LargeBallsSplitToSmall; }
    uint32_t                GetSplitCountForLargeBalls() const { return m_SplitCountForLargeBalls; }
    float                   GetSpeedIncreaseOnLargeBallSplit() const { return m_SpeedIncreaseOnLargeBallSplit; }
    uint32_t                GetSplitCountForSmallBalls() const { return m_SplitCountForSmallBalls; }
    float                   GetSpeedIncreaseOnSmallBallSplit() const { return m_SpeedIncreaseOnSmallBallSplit; }
    float                   GetParticleTime() const         { return m_ParticleTime; }  // seconds
    uint32_t                GetParticleGenerator() const    { return m_ParticleGenerator; }
    void                    SetSplitCounts(uint32_t large, uint32_t small) { m_SplitCountForLargeBalls = large; m_SplitCountForSmallBalls = small; }
    void                    SetSpeedFactors(float large, float small) { m_SpeedIncreaseOnLargeBallSplit = large; m_SpeedIncreaseOnSmallBallSplit = small; }

private:
    unsigned int            m_ShotSequence;                 // "Shot Sequence"
    float                   m_ShotSpeed;                    // "Shot Speed", pixels per second
    bool                    m_LargeBallsSplitToSmall;       // "Large Balls split to Small"
    unsigned int            m_SplitCountForLargeBalls;      // "Split Count for Large Balls"
    float                   m_SpeedIncreaseOnLargeBallSplit;    // a speed factor
    unsigned int            m_SplitCountForSmallBalls;      // "Split Count for Small Balls"
    float                   m_SpeedIncreaseOnSmallBallSplit;
    float                   m_ParticleTime;                 // "Particles/Time For Ball Particle Gen", seconds
    unsigned int            m_ParticleGenerator;            // "Particles/Temporary Split Ball Particle Gen"
};
