#pragma once
// Particle generator definitions: how one burst of sparks looks. A generator
// ("PGen" object file) gives the particle count, their speed, the cone they
// fly in and a weighted list of particle kinds; the spark spawner turns one
// definition into a burst. A brick style sheet carries a kind list of its own.

#include <cstdint>

#include "foundation/List.h"
#include "objects/Object.h"

// One kind of particle: the animation it plays once and its share of a burst.
class CParticleType : public CObject {
    DECLARE_CLASS_INFO(CParticleType)
public:
                        CParticleType()                     { InitProperties(); }
                        CParticleType(const CParticleType& other) : CObject() { InitProperties(); Copy(&other); }
                        ~CParticleType() override           { FreeProperties(); }
    CParticleType&      operator=(const CParticleType& other) { Copy(&other); return *this; }

    uint32_t            GetSequence() const                 { return m_Sequence; }  // into DefaultSequenceList; 0 none
    uint32_t            GetWeight() const                   { return m_Weight; }
    void                SetSequence(uint32_t index)         { m_Sequence = index; }
    void                SetWeight(uint32_t weight)          { m_Weight = weight; }

private:
    unsigned int        m_Sequence;                         // "Particle Type"
    unsigned int        m_Weight;                           // "Weight"
    [[maybe_unused]] unsigned int m_Hidden;                 // the unnamed value
};

// The kinds of a burst in file order. Its storage belongs to the array
// property of the object that holds it: entries change through that property.
class CParticleTypesList : public CList<CParticleType> {
public:
    uint32_t            GetTotalWeight() const;             // 0 when empty
    // The kind particle i (from 1) of count belongs to: the first kind from
    // previousKind on whose running weight share reaches i / count. Kinds
    // spread over a burst in list order, each in proportion to its weight.
    // kArrayAbsent when the list weighs nothing.
    uint32_t            GetKindOfParticle(uint32_t i, uint32_t count, uint32_t previousKind) const;
    // The sequences of one burst of count particles, in order; a kind without
    // a sequence (0) makes no particle for its share. Answers how many were
    // written to sequences (room for count), 0 for a list without weight.
    uint32_t            ChooseBurstSequences(uint32_t count, uint32_t* sequences) const;
};

class CParticleGeneratorInfo : public CObject {
    DECLARE_CLASS_INFO(CParticleGeneratorInfo)
public:
                        CParticleGeneratorInfo()            { InitProperties(); }
                        ~CParticleGeneratorInfo() override  { FreeProperties(); }   // the types' storage too

    static const char*  GetSourceDataFileMask()             { return "PGen"; }
    static const char*  GetNativeDataFileMask()             { return "xxx"; }

    static constexpr float kFullCircle = 6.283186f;         // the default cone: all around
    static constexpr float kAllAround  = 6.2657328f;        // a cone from here up counts as all around

    uint32_t            GetParticles() const                { return m_Particles; }
    void                SetParticles(uint32_t particles)    { m_Particles = particles; }   // one burst's count
    float               GetVelocity() const                 { return m_Velocity; }      // pixels per second
    float               GetVelocityPerUpdate() const        { return m_Velocity * (1.0f / 60.0f); }
    float               GetConeAngle() const                { return m_ConeAngle; }     // radians
    bool                IsAllAround() const                 { return m_ConeAngle >= kAllAround; }
    const CParticleTypesList& GetParticleTypes() const      { return m_ParticleTypes; }

private:
    unsigned int        m_Particles;                        // "Particles"
    float               m_Velocity;                         // "Velocity"
    float               m_ConeAngle;                        // "Cone Angle"
    CParticleTypesList  m_ParticleTypes;                    // "Particle Types"
};

// Registers the "Particle Types" style of property for another holder of a
// kind list (the brick style sheets): an editable object array of kinds.
class CProperty;
CProperty*              NewParticleTypesProperty(const char* name, unsigned listOffset, const char* memberName);
