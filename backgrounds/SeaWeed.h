#pragma once
// Seaweed: a strand anchored at a point and swaying in a tide. The strand is a
// chain of mass particles joined by sticks, lifted (or weighed down) by its
// buoyancy and pushed sideways by a slow cosine tide plus a random current.
// It is drawn as a column of pieces at fixed heights above the anchor, each
// moved sideways with its particle and showing the frame of a rotation
// sequence that matches its segment's angle. CSeaWeedAI is the background
// creature that owns one strand and runs it.

#include <cstdint>

#include "backgrounds/SpriteAIBackground.h"
#include "foundation/Point.h"
#include "objects/Object.h"

class CAutoMassParticleSystem;
class CFrameInterface;
class CMassParticleAcceleration;

class CSeaWeed : public CObject {
    DECLARE_CLASS_INFO(CSeaWeed)
public:
    static constexpr float kFullTurn = 6.2831855f;      // 2 pi, the default ending angle
    static constexpr float kTolerance = 0.001f;         // the chain's relaxation tolerance, pixels
    static constexpr unsigned int kMaxIterations = 100;
    static constexpr unsigned int kMaxPieces = 1000;    // far taller than the screen at the shortest length

                        CSeaWeed();                     // Buoyancy 0, one piece, Length 20 until set
                        CSeaWeed(float buoyancy, unsigned int numPieces, const CPoint& position, float length);
                        ~CSeaWeed() override;           // the physics with its movers and constraints

    void                PostReadCleanUp(CGenericTypedCObjectPointer* owner) override;  // the chain follows what was read

    virtual void        Update(float seconds);          // tide and current, then the physics in 1/60 s steps
    virtual void        Draw(CFrameInterface* frame, bool editor);  // editor: the angle range's guide lines too

    // Stores the four values and rebuilds the chain straight from the anchor;
    // more than kMaxPieces pieces are cut to that many.
    void                Initialize(float buoyancy, unsigned int numPieces, const CPoint& position, float length);

    // These rebuild the chain.
    void                SetAttachmentPosition(const CPoint* position);
    float               SetBuoyancy(float buoyancy);
    float               SetLength(float length);
    unsigned int        SetNumPieces(unsigned int numPieces);
    // These only store.
    unsigned int        SetSequenceIndex(unsigned int index)    { return m_Sequence = index; }
    float               SetTideFrequency(float seconds)         { return m_TideFrequency = seconds; }
    float               SetTideStrength(float strength)         { return m_TideStrength = strength; }
    float               SetRandomCurrentStrength(float strength) { return m_RandomCurrentStrength = strength; }
    float               SetSequenceStartingAngleRadians(float angle) { return m_StartingAngle = angle; }
    float               SetSequenceEndingAngleRadians(float angle)   { return m_EndingAngle = angle; }

    // The frame of a segment at angle a (radians, [0, 2 pi)) among n frames.
    uint32_t            GetFrameIndexForAngle(float a, uint32_t n) const;

    const CAutoMassParticleSystem* GetPhysics() const           { return m_pPhysics; }
    CAutoMassParticleSystem* GetPhysics()                       { return m_pPhysics; }
    const CMassParticleAcceleration* GetCurrent() const         { return m_pCurrent; }
    const CPoint&       GetPosition() const                     { return m_Position; }
    float               GetBuoyancy() const                     { return m_Buoyancy; }
    float               GetLength() const                       { return m_Length; }
    unsigned int        GetNumPieces() const                    { return m_NumPieces; }
    unsigned int        GetSequenceIndex() const                { return m_Sequence; }
    float               GetTideFrequency() const                { return m_TideFrequency; }
    float               GetTideStrength() const                 { return m_TideStrength; }
    float               GetRandomCurrentStrength() const        { return m_RandomCurrentStrength; }

private:
    CAutoMassParticleSystem* m_pPhysics;                // owned
    CMassParticleAcceleration* m_pCurrent;              // tide plus current; owned by the physics
    CPoint              m_Position;                     // "Position": the anchor
    float               m_Buoyancy;                     // "Buoyancy": upward pull per step on all but the anchor
    float               m_Length;                       // "Length": rest length of each segment, pixels
    unsigned int        m_NumPieces;                    // "Num Pieces": particles
    unsigned int        m_Sequence;                     // "Sequence": into DefaultSequenceList; 0 none
    float               m_StartingAngle;                // "Sequence Starting Angle", radians
    float               m_EndingAngle;                  // "Sequence Ending Angle"
    float               m_TideFrequency;                // "Tide Frequency": the tide's period, seconds; 0 constant
    float               m_TideStrength;                 // "Tide Strength": pixels per step
    float               m_RandomCurrentStrength;        // "Random Current Strength": half-width, pixels per step
};

// The seaweed creature: decided active or not once when attached, then
// stepped by 1/90 s per game update and drawn while active.
class CSeaWeedAI : public CSpriteAIBackground {
    DECLARE_CLASS_INFO(CSeaWeedAI)
public:
    static constexpr float kSecondsPerUpdate = 0.011111111f;   // 1/90 s

                        CSeaWeedAI();
                        ~CSeaWeedAI() override;

    void                AttachedMessage(CSprite* sprite) override;
    void                Update(CSprite* sprite, unsigned int a) override;
    void                Draw(CSprite* sprite, CFrameInterface* frame) override;
    void                EditorDraw(CSprite* sprite, CFrameInterface* frame) override;  // steps and draws, active or not
    void                CheckSync2() override                   {}

    CSeaWeed&           GetSeaWeed()                            { return m_SeaWeed; }
    bool                IsActive() const                        { return m_Active != 0; }
    float               GetIsActiveProbability() const          { return m_IsActiveProbability; }

private:
    CSeaWeed            m_SeaWeed;                      // "Sea Weed"
    uint32_t            m_Active;                       // decided when attached
    float               m_IsActiveProbability;          // "Is Active Probability"
};
