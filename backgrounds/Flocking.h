#pragma once
// A flock of boids, spawned by a background theme as one creature. Each boid
// steers by local rules: toward its neighbours' mean position, or away from
// the nearest one when it is too close, plus their mean heading; it wanders
// when alone, heads back when it strays from the centre and up when it sinks
// too low, turns at a limited rate and moves at its own constant speed. The
// rules carry no weights: only the direction of the sum matters, and the
// turning limit is the only smoothing.

#include <cstdint>

#include "backgrounds/SpriteAIBackground.h"
#include "foundation/Array.h"
#include "foundation/Point.h"
#include "objects/Object.h"

class CFlockingSimulation;
class CFrameInterface;

struct CBoid {
    float               x, y;                           // pixels, y downward
    float               m_Heading;                      // radians in [0, 2 pi), from +x toward +y
    float               m_Speed;                        // pixels per second
    float               m_DesiredHeading;

    void                Update(float seconds, const CArrayPOD<CBoid>& boids, const CFlockingSimulation& sim);

    bool                IsWithinPerception(const CBoid& other) const;   // 50 px, 105 degrees either side
    void                FindCloseBoids(const CArrayPOD<CBoid>& boids, CArrayPOD<const CBoid*>* close) const;
    CFPoint             GetAveragePositionOfOthers(const CArrayPOD<const CBoid*>& close) const;
    // Toward the nearest boid closer than the too-close distance; false when none is.
    bool                GetDelteToClosestBoid(const CArrayPOD<const CBoid*>& close, float limitSquared,
                                              CFPoint* delta) const;
    float               GetAverageAngleOfCloseBoids(const CArrayPOD<const CBoid*>& close) const;   // plain mean
    void                StayNearCenter(const CFlockingSimulation& sim);
    void                StayAboveBottom(const CFlockingSimulation& sim);
};

// The neighbour rules' fixed reach.
extern const float      m_MaxPerceptionSquared;         // 2500: 50 pixels
extern const float      m_MaxPerceptoinHalfAngle;       // 1.832596: 105 degrees

class CFlockingSimulation : public CObject {
    DECLARE_CLASS_INFO(CFlockingSimulation)
public:
    static constexpr unsigned int kMaxBoids = 1000;     // a step costs the square of the count

                        CFlockingSimulation();          // the defaults, and a flock built from them
                        ~CFlockingSimulation() override { FreeProperties(); }

    virtual void        Update(float seconds);          // every boid in turn, in place
    virtual void        Draw(CFrameInterface* frame);   // rotation frames, or line markers without a sequence

    // Stores the values and builds a new flock from CRand::GetLocalRand();
    // more than kMaxBoids boids are cut to that many.
    void                Initialize(unsigned int numBoids, const CPoint& centre, float maxDistFromCentre,
                                   float velocity, float perception, float tooCloseRatio, float turningRate);

    unsigned int        SetSequenceIndex(unsigned int index)    { return m_Sequence = index; }
    unsigned int        SetNumBoids(unsigned int count);        // these two rebuild the flock
    float               SetBoidVelocity(float velocity);
    void                SetMinDistanceFromBottom(unsigned int pixels) { m_MinDistanceFromBottom = pixels; }
    void                SetTooCloseRatio(float ratio)           { m_TooCloseRatio = ratio; }
    void                SetTurningRate(float radiansPerSecond)  { m_TurningRate = radiansPerSecond; }

    CArrayPOD<CBoid>&   GetBoids()                              { return m_Boids; }
    const CArrayPOD<CBoid>& GetBoids() const                    { return m_Boids; }
    uint32_t            GetFrameIndexForHeading(float heading, uint32_t frames) const;
    unsigned int        GetNumBoids() const                     { return m_NumBoids; }
    const CPoint&       GetCenterPosition() const               { return m_CenterPosition; }
    float               GetMaxDistFromCenter() const            { return m_MaxDistFromCenter; }
    unsigned int        GetMinDistanceFromBottom() const        { return m_MinDistanceFromBottom; }
    float               GetBoidPerceptionDistance() const       { return m_BoidPerceptionDistance; }
    float               GetTooCloseRatio() const                { return m_TooCloseRatio; }
    float               GetTurningRate() const                  { return m_TurningRate; }

private:
    CArrayPOD<CBoid>    m_Boids;
    unsigned int        m_Sequence;                     // "Sequence"
    unsigned int        m_NumBoids;                     // "Num Boids"
    CPoint              m_CenterPosition;               // "Center Position"
    float               m_MaxDistFromCenter;            // "Max Dist From Center", pixels
    unsigned int        m_MinDistanceFromBottom;        // "Min Distance From Bottom", pixels
    float               m_Velocity;                     // "Velocity", pixels per second
    float               m_BoidPerceptionDistance;       // "Boid Perception Distance": sizes the too-close distance
    float               m_TooCloseRatio;                // "Too Close Ratio"
    float               m_TurningRate;                  // "Turning Rate", radians per second
};

// The flock creature: decided active or not once when attached, then stepped
// by 1/90 s per game update and drawn while active.
class CFlockingSimulationAI : public CSpriteAIBackground {
    DECLARE_CLASS_INFO(CFlockingSimulationAI)
public:
    static constexpr float kSecondsPerUpdate = 0.011111111f;   // 1/90 s

                        CFlockingSimulationAI();
                        ~CFlockingSimulationAI() override { FreeProperties(); }

    void                AttachedMessage(CSprite* sprite) override;
    void                Update(CSprite* sprite, unsigned int a) override;
    void                Draw(CSprite* sprite, CFrameInterface* frame) override;
    void                EditorDraw(CSprite* sprite, CFrameInterface* frame) override;  // steps and draws, active or not
    void                CheckSync2() override           {}

    CFlockingSimulation& GetSimulation()                { return m_Simulation; }
    bool                IsActive() const                { return m_Active != 0; }

private:
    CFlockingSimulation m_Simulation;                   // "Flacking Simulation Generator"
    uint32_t            m_Active;                       // decided when attached
    float               m_IsActiveProbability;          // "Is Active Probability"
};
