#pragma once
// The shots the ship's guns fire, all flying straight up: the laser shot that
// damages bricks (and may push balls), the big gun's missile that blows up a
// brick and its neighbours, and the ball splitter's shot that splits balls and
// only nudges bricks. Every shot flies on through a brick that lets hitters
// pass, and vanishes once above the playfield's top wall.

#include <cstdint>

#include "playfield/ShotAI.h"

class CAccessoryGunBallSplitter;

class CShotBasic : public CShotAI {
    DECLARE_CLASS_INFO(CShotBasic)
public:
    static constexpr float  kTopOfPlayfield = 10.0f;    // a shot above this y is gone

                            CShotBasic()                { InitProperties(); }
                            ~CShotBasic() override      { FreeProperties(); }

    void                    Initialize(CSprite* sprite) override;   // the art, speed upwards, no damping
    void                    Update(CSprite* sprite, unsigned int a) override;

    uint32_t                GetShotSequence() const     { return m_ShotSequence; }
    float                   GetShotSpeed() const        { return m_ShotSpeed; }     // pixels per second

protected:
    unsigned int            m_ShotSequence;             // "Shot Sequence"
    float                   m_ShotSpeed;                // "Shot Speed", pixels per second
};

class CShotGunLaser : public CShotBasic {
    DECLARE_CLASS_INFO(CShotGunLaser)
public:
                            CShotGunLaser()             { InitProperties(); }
                            ~CShotGunLaser() override   { FreeProperties(); }

    void                    HitBrick(CBrickBase* brick) override;  // one hit
    void                    HitBall(CBallAI* ball) override;        // pushes it when "Shots Hit Ball"

    bool                    GetShotsHitBall() const     { return m_ShotsHitBall; }
    void                    SetShotsHitBall(bool hit)   { m_ShotsHitBall = hit; }

private:
    bool                    m_ShotsHitBall;             // "Shots Hit Ball"
};

class CShotBigGunMissile : public CShotBasic {
    DECLARE_CLASS_INFO(CShotBigGunMissile)
public:
    static constexpr float  kBlastScale = 1.1f;         // of a brick's neighbourhood
    static constexpr float  kBlastFuse  = 0.01f;        // seconds

                            CShotBigGunMissile()        { InitProperties(); }
                            ~CShotBigGunMissile() override { FreeProperties(); }

    void                    HitBrick(CBrickBase* brick) override;
    void                    HitBall(CBallAI*) override  {}                  // flies through balls
};

class CShotGunBallSplitter : public CShotAI {
    DECLARE_CLASS_INFO(CShotGunBallSplitter)
public:
                            CShotGunBallSplitter()      { InitProperties(); }
                            ~CShotGunBallSplitter() override { FreeProperties(); }

    using CShotAI::Initialize;
    void                    Initialize(CSprite* sprite, CAccessoryGunBallSplitter* gun);   // takes the gun's split rules
    void                    Update(CSprite* sprite, unsigned int a) override;
    void                    HitBrick(CBrickBase* brick) override;  // a random nudge, never damage
    void                    HitBall(CBallAI* ball) override;        // splits or pushes the ball

private:
    uint32_t                m_LargeSplitCount = 3;
    float                   m_LargeSpeedFactor = 1.0f;
    bool                    m_LargeToSmall = true;
    uint32_t                m_SmallSplitCount = 1;
    float                   m_SmallSpeedFactor = 1.0f;
    uint32_t                m_ParticleGenerator = 0;
    uint32_t                m_ParticleUpdates = 0;
};
