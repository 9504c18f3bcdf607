#pragma once
// The kinds of power-up: each replaces ActivatePowerup to act on the ship, the
// balls, the lives or the bricks after the standard feedback; the bomb also
// replaces the capsule's behaviour. The kind of a type is the class named in
// its object file; a kind's settings are its properties.
// Sources: PowerUpKinds.cpp; PowerUpKinds_Bomb.cpp.

#include <cstdint>

#include "foundation/LocalizedText.h"
#include "foundation/Point.h"
#include "playfield/PowerUpBase.h"

class CSound;

// Every ball's speed times "New Speed", with the scoreboard's speed highlight.
class CPowerUpSlow : public CPowerUpBase {
    DECLARE_CLASS_INFO(CPowerUpSlow)
public:
                            CPowerUpSlow()              { InitProperties(); }
                            ~CPowerUpSlow() override    { FreeProperties(); }
    void                    ActivatePowerup(CActivateParams* params) override;
    float                   GetNewSpeed() const         { return m_NewSpeed; }
private:
    float                   m_NewSpeed;                 // "New Speed", a factor
};

class CPowerUpFast : public CPowerUpBase {
    DECLARE_CLASS_INFO(CPowerUpFast)
public:
                            CPowerUpFast()              { InitProperties(); }
                            ~CPowerUpFast() override    { FreeProperties(); }
    void                    ActivatePowerup(CActivateParams* params) override;
    float                   GetNewSpeed() const         { return m_NewSpeed; }
private:
    float                   m_NewSpeed;                 // "New Speed", a factor
};

// The first ball becomes "New Ball Count" balls; without a ball only the feedback.
class CPowerUpSplitBall : public CPowerUpBase {
    DECLARE_CLASS_INFO(CPowerUpSplitBall)
public:
                            CPowerUpSplitBall()         { InitProperties(); }
                            ~CPowerUpSplitBall() override { FreeProperties(); }
    void                    ActivatePowerup(CActivateParams* params) override;
private:
    unsigned int            m_NewBallCount;             // "New Ball Count"
};

// The kinds without settings of their own.
#define BRIX_DECLARE_POWER_UP_KIND(T)                                                             \
    class T : public CPowerUpBase {                                                               \
        DECLARE_CLASS_INFO(T)                                                                     \
    public:                                                                                       \
                            T()                         { InitProperties(); }                     \
                            ~T() override               { FreeProperties(); }                     \
        void                ActivatePowerup(CActivateParams* params) override;                    \
    };

BRIX_DECLARE_POWER_UP_KIND(CPowerUpExtraBall)           // one life more
BRIX_DECLARE_POWER_UP_KIND(CPowerUpShrinkPaddle)        // one shield size smaller
BRIX_DECLARE_POWER_UP_KIND(CPowerUpExpandPaddle)        // one shield size larger
BRIX_DECLARE_POWER_UP_KIND(CPowerUpBallCatcher)         // the shield holds the balls it meets
BRIX_DECLARE_POWER_UP_KIND(CPowerUpNormalBall)          // every ball plain again
BRIX_DECLARE_POWER_UP_KIND(CPowerUpNormalShip)          // the ship's power-ups reset
BRIX_DECLARE_POWER_UP_KIND(CPowerUpSmallBall)           // every ball small
BRIX_DECLARE_POWER_UP_KIND(CPowerUpBigGun)              // the feedback only

#undef BRIX_DECLARE_POWER_UP_KIND

// A brick of "Brick to Spawn" rises into the bottom of the playfield.
class CPowerUpSaftyBumper : public CPowerUpBase {
    DECLARE_CLASS_INFO(CPowerUpSaftyBumper)
public:
                            CPowerUpSaftyBumper()       { InitProperties(); }
                            ~CPowerUpSaftyBumper() override { FreeProperties(); }
    void                    ActivatePowerup(CActivateParams* params) override;
    static const CFPoint    kSpawnPosition;             // just below the playfield, centred on it
private:
    unsigned int            m_BrickToSpawn;             // "Brick to Spawn", a brick style sheet
};

// A capsule that explodes at the ship when caught, and that a ball can
// destroy once it has fallen for a moment.
class CPowerUpBomb : public CPowerUpBase {
    DECLARE_CLASS_INFO(CPowerUpBomb)
public:
    static constexpr uint32_t kArmingUpdates = 12;     // balls pass through it until then

                            CPowerUpBomb();
                            ~CPowerUpBomb() override;   // the dropped sound stops

    void                    Initialize(CLayeredSprite* sprite) override;   // and the dropped sound starts
    void                    Update(CSprite* sprite, unsigned int a) override;
    void                    HitBall(CBallAI* ball) override;
    void                    HitPaddle(CLayeredSprite* ship) override;
    uint32_t                GetAge() const              { return m_Age; }
    int                     GetDestroyedByBallScore() const { return m_DestroyedByBallScore; }
    CSound*                 GetDroppedSoundCopy() const { return m_pDroppedSound; }

private:
    void                    ReleaseDroppedSound();

    unsigned int            m_DroppedSound;             // "Dropped Sound"
    unsigned int            m_DestroyedByBallParticles; // "Destroyed By Ball Particle Gen"
    unsigned int            m_DestroyedByBallSound;     // "Destroyed By Ball Sound"
    int                     m_DestroyedByBallScore;     // "Destroyed By Ball score"
    CLocalizedStringProperty m_DestroyedByBallString;   // "Destroyed By Ball String"
    unsigned int            m_ShipExplodeParticles;     // "Ship Explode Particle Gen"
    unsigned int            m_ShipExplodeSequence;      // "Ship Explode Sequence"
    CSound*                 m_pDroppedSound;            // owned private copy; null without
    uint32_t                m_Age;                      // updates since Initialize
};
