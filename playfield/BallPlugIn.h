#pragma once
// Ball plug-ins: objects attached to one ball that change how it looks and
// behaves (fire, acid, rail, laser, bomb, converter and laser-sight balls, and
// the bricks' own). They are data: power-ups and bricks hold prototypes and
// every ball gets its own clone. The ball calls the hooks below in the order
// the plug-ins were added, and keeps at most one plug-in of each class.
//
// CBallPlugInType1 is the base of the plug-ins that bring their own ball art,
// an overlay and particle trails; by itself it is a purely visual plug-in.

#include <cstdint>

#include "objects/Object.h"

class CBallAI;
class CBrickBase;
class CCollideInputs;
class CFrameInterface;
class CMessage;
class CSprite;

class CBallPlugIn : public CObject {
    DECLARE_CLASS_INFO(CBallPlugIn)
public:
    // The records the ball fills in for the hooks.
    struct CUpdateParams {};
    struct CDrawParams              { CFrameInterface* m_pSurface; };
    struct CActivateParams {};
    struct CIncrementLevelParams {};
    struct CShouldPassThroughParams { const CSprite* m_pOther; const CCollideInputs* m_pInputs; };
    struct CReselectArtParams {};
    struct CDestroyedBrickParams    { CBrickBase* m_pBrick; };

                            CBallPlugIn() : m_pBall(nullptr)    { InitProperties(); }
                            ~CBallPlugIn() override             { FreeProperties(); }

    // Hooks, with what the base does.
    virtual void            HandleMessage(CMessage*)            {}
    virtual void            AttachToBall(CBallAI* ball)         { m_pBall = ball; }
    virtual bool            GetCanBeUsedAtSameTimeAs(CBallPlugIn* /*other*/) { return true; }
    virtual bool            GetCanDestoyAnyDestructibleBrickInSingleHit() { return false; }
    virtual void            IncrementLevel(CIncrementLevelParams*) {}
    virtual bool            GetShouldPassThrough(CShouldPassThroughParams*) { return false; }
    virtual void            Update(CUpdateParams*)              {}
    virtual void            Draw(CDrawParams*)                  {}
    virtual void            Activate(CActivateParams*) = 0;     // every kind defines it
    virtual void            ReselectPropertSpriteArt(CReselectArtParams*) {}
    virtual void            BallDestroyedBrick(CDestroyedBrickParams*) {}

    CBallAI*                GetBall() const                     { return m_pBall; }

protected:
    CBallAI*                m_pBall;                            // null until attached; not copied by clones
};

class CBallPlugInType1 : public CBallPlugIn {
    DECLARE_CLASS_INFO(CBallPlugInType1)
public:
                            CBallPlugInType1()                  { InitProperties(); }
                            ~CBallPlugInType1() override        { FreeProperties(); }

    bool                    GetCanBeUsedAtSameTimeAs(CBallPlugIn* other) override;  // false for any Type1 kind
    void                    Update(CUpdateParams*) override;    // the trails, behind the ball
    void                    Draw(CDrawParams* params) override; // the overlay over the ball
    void                    Activate(CActivateParams*) override {}
    void                    ReselectPropertSpriteArt(CReselectArtParams*) override;

    // Items of the lists; the overlay and the generators are unset at 0.
    uint32_t                GetOverlaySequence() const          { return m_OverlaySequence; }
    uint32_t                GetPrimarySequence() const          { return m_PrimarySequence; }
    uint32_t                GetSmallPrimarySequence() const     { return m_SmallPrimarySequence; }
    uint32_t                GetParticleGenerator() const        { return m_ParticleGenerator; }
    uint32_t                GetAdditionalParticleGenerator() const { return m_AdditionalParticleGenerator; }
    uint32_t                GetSmallParticleGenerator() const   { return m_SmallParticleGenerator; }
    void                    SetOverlaySequence(uint32_t i)      { m_OverlaySequence = i; }
    void                    SetPrimarySequence(uint32_t i)      { m_PrimarySequence = i; }
    void                    SetSmallPrimarySequence(uint32_t i) { m_SmallPrimarySequence = i; }
    void                    SetParticleGenerator(uint32_t i)    { m_ParticleGenerator = i; }
    void                    SetAdditionalParticleGenerator(uint32_t i) { m_AdditionalParticleGenerator = i; }
    void                    SetSmallParticleGenerator(uint32_t i) { m_SmallParticleGenerator = i; }

private:
    [[maybe_unused]] unsigned int m_BounceSound;                // "Bounce Sound": kept with the data only
    [[maybe_unused]] unsigned int m_SmallBounceSound;           // "Small Bounce Sound": the same
    unsigned int            m_OverlaySequence;                  // "Overlay Sequence"
    unsigned int            m_PrimarySequence;                  // "Primary Sequence"
    unsigned int            m_SmallPrimarySequence;             // "Small Primary Sequence", "Small Ball" by default
    unsigned int            m_ParticleGenerator;                // "Particle Generator"
    unsigned int            m_AdditionalParticleGenerator;      // "Additional Particle Generator"
    unsigned int            m_SmallParticleGenerator;           // "Small Particle Generator"
};
