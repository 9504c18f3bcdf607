#pragma once
// The ball plug-ins the ball's brick hit knows by class: fire and rail balls
// (whose whole behaviour lives in the ball), the acid ball that dissolves
// bricks, the converter ball that turns the bricks it destroys into falling
// small balls, and the bomb ball that the ship charges and detonates.

#include <cstdint>

#include "playfield/BallPlugIn.h"

// Destroys the brick it hits and blasts its neighbours.
class CBallPlugInFireBall : public CBallPlugInType1 {
    DECLARE_CLASS_INFO(CBallPlugInFireBall)
public:
                            CBallPlugInFireBall()               { InitProperties(); }
                            ~CBallPlugInFireBall() override     { FreeProperties(); }

    bool                    GetCanDestoyAnyDestructibleBrickInSingleHit() override { return true; }
};

// Runs straight through every brick that is not an indestructible obstacle, destroying each.
class CBallPlugInRailBall : public CBallPlugInType1 {
    DECLARE_CLASS_INFO(CBallPlugInRailBall)
public:
                            CBallPlugInRailBall()               { InitProperties(); }
                            ~CBallPlugInRailBall() override     { FreeProperties(); }

    bool                    GetCanDestoyAnyDestructibleBrickInSingleHit() override { return true; }
    bool                    GetShouldPassThrough(CShouldPassThroughParams* params) override;
};

// Dissolves the bricks it touches: the brick stops being solid at once and is
// eaten away by the mask from the point of contact, then destroyed.
class CBallPlugInAcidBall : public CBallPlugInType1 {
    DECLARE_CLASS_INFO(CBallPlugInAcidBall)
public:
                            CBallPlugInAcidBall()               { InitProperties(); }
                            ~CBallPlugInAcidBall() override     { FreeProperties(); }

    bool                    GetCanDestoyAnyDestructibleBrickInSingleHit() override { return true; }
    // The brick accepted the infection: it starts to dissolve.
    virtual void            AcidDestoyedBrick(CBrickBase* brick);

    uint32_t                GetDissolveEffectMask() const       { return m_DissolveEffectMask; }
    uint32_t                GetDissolveEffectOverlay() const    { return m_DissolveEffectOverlay; }
    void                    SetDissolveEffect(uint32_t mask, uint32_t overlay) { m_DissolveEffectMask = mask; m_DissolveEffectOverlay = overlay; }
    void                    SetDissolveSound(uint32_t sound)    { m_DissolveSound = sound; }

private:
    unsigned int            m_DissolveEffectMask;               // "Dissolve Effect Mask", a sequence
    unsigned int            m_DissolveEffectOverlay;            // "Dissolve Effect Overlay", a sequence
    unsigned int            m_DissolveSound;                    // "Dissolve Sound"
};

// Every brick the ball destroys becomes a small trapped ball falling from its
// place; the ship frees it into play.
class CBallConverterBall : public CBallPlugIn {
    DECLARE_CLASS_INFO(CBallConverterBall)
public:
                            CBallConverterBall()                { InitProperties(); }
                            ~CBallConverterBall() override      { FreeProperties(); }

    void                    Activate(CActivateParams*) override {}
    void                    Draw(CDrawParams* params) override;             // the overlay
    void                    BallDestroyedBrick(CDestroyedBrickParams* params) override;

    void                    SetStart(float speed, float angle)  { m_StartingSpeed = speed; m_StartingAngle = angle; }

private:
    unsigned int            m_OverlaySequence;                  // "Overlay Sequence"
    float                   m_StartingSpeed;                    // "Starting Speed", pixels per second
    float                   m_StartingAngle;                    // "Starting Angle", degrees either way of straight down
};

// Carries a charge. The ship's Shoot detonates every charged bomb ball: the
// bricks around it get a short fuse and the ball loses its charge until it
// touches the ship again.
class CBallPlugInBombBall : public CBallPlugIn {
    DECLARE_CLASS_INFO(CBallPlugInBombBall)
public:
                            CBallPlugInBombBall() : m_Charged(true) { InitProperties(); }   // clones start charged too
                            ~CBallPlugInBombBall() override     { FreeProperties(); }

    void                    Activate(CActivateParams*) override {}
    void                    IncrementLevel(CIncrementLevelParams*) override { Charge(); }
    void                    Draw(CDrawParams* params) override; // the charged or the idle overlay

    void                    Charge()                            { m_Charged = true; }
    bool                    IsCharged() const                   { return m_Charged; }
    bool                    Detonate();                         // false when not charged

    void                    SetExplosion(float radiusX, float radiusY, float delay) { m_RadiusX = radiusX; m_RadiusY = radiusY; m_ExplosionDelay = delay; }

private:
    unsigned int            m_IdleOverlaySequence;              // "Idle Overlay Sequence"
    unsigned int            m_ChargedOverlaySequence;           // "Charged Overlay Sequence"
    unsigned int            m_DetonateSequence;                 // "Detonate Sequence"
    unsigned int            m_DetonateSound;                    // "Detonate Sound"
    float                   m_RadiusX;                          // "Radius Of Explosion X", pixels
    float                   m_RadiusY;                          // "Radius Of Explosion Y"
    float                   m_ExplosionDelay;                   // "Explosion Delay", seconds
    bool                    m_Charged;                          // not a property
};

// The sequence's looping frame of now over the ball; nothing without one.
void                        DrawBallOverlay(CBallAI* ball, uint32_t sequence, CFrameInterface* surface);
