#pragma once
// Smoke for background themes. A generator emits puffs from a point at a
// randomised rate; each puff drifts with a randomly changing velocity and
// plays its sequence once, then disappears. A collection places several
// generators at one point, and CSmokeGeneratorAI is the background creature
// that owns a collection and runs it; at most four of those are active at a time.

#include <cstdint>

#include "backgrounds/SpriteAIBackground.h"
#include "foundation/Array.h"
#include "foundation/Point.h"
#include "objects/Object.h"

class CFrameInterface;
class CSequence;

struct CSmokePuff {
    float               m_X, m_Y;                       // pixels
    float               m_VelocityX, m_VelocityY;       // pixels per second
    float               m_FramePosition;                // frames since the puff was born
};

class CSmokeGenerator : public CObject {
    DECLARE_CLASS_INFO(CSmokeGenerator)
public:
                        CSmokeGenerator();
                        ~CSmokeGenerator() override;

    virtual void        Update(float seconds, const CPoint& origin);    // at most one new puff a call
    virtual void        Draw(CFrameInterface* frame);   // oldest first, so newer puffs lie on top

    float               SetSpawnRate(float rate);       // a faster rate shortens the wait at once
    unsigned int        SetSequenceIndex(unsigned int index);   // every live puff goes
    void                SetStartingVelocity(const CFPoint* velocity)    { m_StartingVelocity = *velocity; }
    void                SetVelocityVariance(const CFPoint* variance)    { m_VelocityVariance = *variance; }

    // The generator's sequence when it can play puffs (frames and a rate), else null.
    CSequence*          GetPlayableSequence() const;

    uint32_t            GetNumPuffs() const                     { return m_Puffs.GetCount(); }
    const CSmokePuff&   GetPuff(uint32_t i) const               { return m_Puffs[i]; }  // 0 the oldest
    uint32_t            GetPuffCapacity() const                 { return m_Puffs.GetCapacity(); }
    float               GetWait() const                         { return m_Wait; }
    float               GetSpawnRate() const                    { return m_SpawnRate; }
    unsigned int        GetSequenceIndex() const                { return m_Sequence; }

private:
    CArrayPOD<CSmokePuff> m_Puffs;                      // oldest first
    unsigned int        m_Sequence;                     // "Sequence": into DefaultSequenceList; 0 none
    CFPoint             m_StartingVelocity;             // "Starting Velocity", pixels per second
    CFPoint             m_VelocityVariance;             // "Velocity Variance": largest change per second, per axis
    float               m_SpawnRate;                    // "SpawnRate": puffs per second
    float               m_SpawnRateVariance;            // "SpawnRate Variance": spread of each rate draw
    float               m_Wait;                         // seconds until the next puff
};

// Several generators at one point; an empty entry is skipped.
class CSmokeGeneratorCollection : public CObject {
    DECLARE_CLASS_INFO(CSmokeGeneratorCollection)
public:
                        CSmokeGeneratorCollection();
                        ~CSmokeGeneratorCollection() override;  // the generators with the properties

    virtual void        Update(float seconds);
    virtual void        Draw(CFrameInterface* frame);

    void                SetStartingPosition(const CPoint* position)     { m_Position = *position; }
    const CPoint&       GetPosition() const                     { return m_Position; }
    uint32_t            GetNumGenerators() const                { return m_SmokeGenerators.GetCount(); }
    CSmokeGenerator*    GetGenerator(uint32_t i) const          { return m_SmokeGenerators[i]; }  // may be null

private:
    CPoint              m_Position;                     // "Position"
    CArrayPOD<CSmokeGenerator*> m_SmokeGenerators;      // "Smoke Generator": owned, in file order
};

// The smoke creature. Activity is decided once, when attached: a creature
// refused for lack of room stays inactive even after others are gone.
class CSmokeGeneratorAI : public CSpriteAIBackground {
    DECLARE_CLASS_INFO(CSmokeGeneratorAI)
public:
    static constexpr float kSecondsPerUpdate = 0.011111111f;   // 1/90 s
    static constexpr int32_t kMaxActive = 4;

                        CSmokeGeneratorAI();
                        ~CSmokeGeneratorAI() override;  // gives back its place among the active

    void                AttachedMessage(CSprite* sprite) override;
    void                Update(CSprite* sprite, unsigned int a) override;
    void                Draw(CSprite* sprite, CFrameInterface* frame) override;
    void                EditorDraw(CSprite* sprite, CFrameInterface* frame) override;  // steps and draws, active or not
    void                CheckSync2() override                   {}

    CSmokeGeneratorCollection& GetCollection()                  { return m_Collection; }
    bool                IsActive() const                        { return m_Active != 0; }

    static int32_t      s_NumActive;                    // active smoke creatures, program-wide

private:
    CSmokeGeneratorCollection m_Collection;             // "Smoke Generator"
    uint32_t            m_Active;                       // decided when attached
    float               m_IsActiveProbability;          // "Is Active Probability"
};
