#pragma once
// A small position-based physics engine for ropes. Particles keep only their
// position; each fixed step movers push them (inertia, gravity, friction, a
// uniform acceleration) and constraints (sticks of fixed length) pull them back
// into shape, relaxed iteratively until the largest move of an iteration falls
// under the tolerance. Amounts are displacements per step, not per second.
// (MassParticle.cpp: the simulation; MassParticle_Debug.cpp: the debug lines.)

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/Point.h"

class CFrameInterface;
class CMassParticleStickConstraint;
class CMassParticleSystem;

struct CMassParticle {
    CFPoint             m_Position;                     // pixels, y downward
    float               m_Weight;                       // share of every stick correction; 0 pins it
    CFPoint             m_PreviousPosition;             // at the end of the last step
    CFPoint             m_Velocity;                     // the last step's displacement, pixels per step
    CFPoint             m_DisplacementSum;              // corrections gathered in one relaxation iteration
    uint32_t            m_DisplacementCount;
};

class CMassParticleMover {
public:
    virtual             ~CMassParticleMover() {}
    virtual void        Apply(CMassParticleSystem* system) const = 0;
    virtual void        DrawDebug(CFrameInterface*, CMassParticleSystem*) const {}
};

class CMassParticleConstraint {
public:
    virtual             ~CMassParticleConstraint() {}
    virtual void        Apply(CMassParticleSystem* system) const = 0;   // gathers corrections only
    virtual void        DrawDebug(CFrameInterface*, CMassParticleSystem*) const {}
    virtual const CMassParticleStickConstraint* GetStick() const { return nullptr; }   // sticks relax packed
};

class CMassParticleSystem {
public:
                        CMassParticleSystem()                       : m_ConstraintsOpen(0) {}
    explicit            CMassParticleSystem(unsigned int n)         : m_ConstraintsOpen(0) { Initialize(n); }

    void                Initialize(unsigned int n);     // n particles at rest at (0, 0), weight 1
    void                ApplyMover(const CMassParticleMover& mover)             { mover.Apply(this); }
    void                ApplyConstraint(const CMassParticleConstraint& constraint) { constraint.Apply(this); }
    void                BeginConstraints()                          { m_ConstraintsOpen = 1; }
    // Moves every corrected particle by the mean of its corrections and clears
    // them; answers the largest squared move (0 when nothing moved).
    float               EndIterationAndGetLargestConstraintDisplacementSquared();
    void                EndConstraints();               // velocities from the step's moves; closes the pass
    void                ZeroOutAllVelocity();           // at rest where it stands

    uint32_t            GetNumParticles() const                     { return m_Particles.GetCount(); }
    CMassParticle&      GetParticle(uint32_t i)                     { return m_Particles[i]; }
    const CMassParticle& GetParticle(uint32_t i) const              { return m_Particles[i]; }
    CMassParticle*      GetParticles()                              { return m_Particles.GetItems(); }
    bool                AreConstraintsOpen() const                  { return m_ConstraintsOpen != 0; }

protected:
    CArrayPOD<CMassParticle> m_Particles;               // open to the builder after Initialize
    uint32_t            m_ConstraintsOpen;              // set while a constraint pass is open
};

// Every particle: position += velocity.
class CMassParticleInertia : public CMassParticleMover {
public:
    void                Apply(CMassParticleSystem* system) const override;
};

// Particles from the first index on: y += g.
class CMassParticleGravity : public CMassParticleMover {
public:
                        CMassParticleGravity(float g, uint32_t firstIndex) : m_G(g), m_FirstIndex(firstIndex) {}
    void                Apply(CMassParticleSystem* system) const override;

    float               m_G;
    uint32_t            m_FirstIndex;
};

// Every particle: position -= k × velocity.
class CMassParticleFriction : public CMassParticleMover {
public:
    explicit            CMassParticleFriction(float k) : m_K(k) {}
    void                Apply(CMassParticleSystem* system) const override;

    float               m_K;
};

// Particles from the first index on: position += (ax, ay). Its owner may change it between steps.
class CMassParticleAcceleration : public CMassParticleMover {
public:
                        CMassParticleAcceleration(float ax, float ay, uint32_t firstIndex)
                            : m_AX(ax), m_AY(ay), m_FirstIndex(firstIndex) {}
    void                Apply(CMassParticleSystem* system) const override;
    void                Set(float ax, float ay)                     { m_AX = ax; m_AY = ay; }

    float               m_AX;
    float               m_AY;
    uint32_t            m_FirstIndex;
};

// Keeps particles a and b at the rest length. A stretched stick pulls both
// ends together, a compressed one pushes them apart, each end by its weight's
// share of the error.
class CMassParticleStickConstraint : public CMassParticleConstraint {
public:
                        CMassParticleStickConstraint(uint32_t a, uint32_t b, float rest)
                            : m_RestLength(rest), m_A(a), m_B(b) {}
    void                Apply(CMassParticleSystem* system) const override;
    void                DrawDebug(CFrameInterface* frame, CMassParticleSystem* system) const override;
    const CMassParticleStickConstraint* GetStick() const override { return this; }
    float               GetLength(const CMassParticleSystem* system) const;    // the current distance

    float               m_RestLength;
    uint32_t            m_A;
    uint32_t            m_B;
};

// A system that owns its movers and constraints and steps itself in fixed
// steps of 1/60 s, carrying the remainder (at most one step) to the next call.
class CAutoMassParticleSystem : public CMassParticleSystem {
public:
    static constexpr float kStep = 0.016666668f;        // 1/60 s

                        CAutoMassParticleSystem();      // no particles, tolerance 0.1, 10 iterations
                        CAutoMassParticleSystem(unsigned int n, float tolerance, unsigned int maxIterations);
                        ~CAutoMassParticleSystem();     // the movers and constraints too
                        CAutoMassParticleSystem(const CAutoMassParticleSystem&) = delete;
    CAutoMassParticleSystem& operator=(const CAutoMassParticleSystem&) = delete;

    void                Initialize(unsigned int n, float tolerance, unsigned int maxIterations);  // accumulator 0
    void                AddMover(CMassParticleMover* mover)         { m_Movers.Add(mover); }        // owned
    void                AddConstraint(CMassParticleConstraint* constraint) { m_Constraints.Add(constraint); }
    void                DestroyMovers()                             { m_Movers.DestroyAll(); }
    void                DestroyConstraints()                        { m_Constraints.DestroyAll(); }

    void                Update(float seconds);          // as many whole steps as the time carried allows
    void                ApplyMovers();
    // Up to maxIterations relaxation passes, stopping once the largest move is
    // under the tolerance; answers the last pass's largest squared move.
    float               ApplyConstraints(float tolerance, unsigned int maxIterations);
    void                DrawDebug(CFrameInterface* frame);  // constraints, then movers

    float               GetAccumulator() const                      { return m_Accumulator; }
    float               GetTolerance() const                        { return m_Tolerance; }
    uint32_t            GetMaxIterations() const                    { return m_MaxIterations; }
    uint32_t            GetNumMovers() const                        { return m_Movers.GetCount(); }
    uint32_t            GetNumConstraints() const                   { return m_Constraints.GetCount(); }
    uint32_t            GetLastIterationCount() const               { return m_LastIterations; }  // of the last relaxation

    struct CPackedStick { uint32_t a, b; float rest; };
    struct CStickCorrection { CFPoint d; float sa, sb; uint32_t counts; };

private:
    bool                PackSticks();                   // false when some constraint is not a stick

    float               m_Accumulator;                  // seconds not yet stepped
    float               m_Tolerance;
    uint32_t            m_MaxIterations;
    CArrayPOD<CMassParticleConstraint*> m_Constraints;  // owned, applied in order
    CArrayPOD<CMassParticleMover*> m_Movers;            // owned, applied in order
    uint32_t            m_LastIterations;
    CArrayPOD<CPackedStick> m_PackedSticks;             // the sticks of one relaxation, kept for the next
    CArrayPOD<CStickCorrection> m_StickCorrections;     // scratch of one iteration, one per packed stick
};
