#include "backgrounds/MassParticle.h"

#include <cmath>

#include "foundation/TableMath.h"

// The relaxation's inner loops are built twice, for processors with fused
// multiply-add and for those without; both give the same bits, fmaf being
// exact either way, but the first does it in one instruction instead of a call.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
#define BRIX_FMA_CLONES __attribute__((target_clones("fma", "default")))
#else
#define BRIX_FMA_CLONES
#endif

namespace {

// Moves every corrected particle by the mean of its corrections and clears
// them all; answers the largest squared move.
BRIX_FMA_CLONES float MoveByMeanCorrections(CMassParticle* particles, uint32_t n) {
    float largest = 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
        CMassParticle& p = particles[i];
        if (const uint32_t count = p.m_DisplacementCount) {
            float dx, dy;
            // A particle on a rope has one or two corrections: halving is
            // exact, so it needs no division.
            if (count <= 2) {
                const float scale = count == 1 ? 1.0f : 0.5f;
                dx = p.m_DisplacementSum.x * scale;
                dy = p.m_DisplacementSum.y * scale;
            } else {
                dx = p.m_DisplacementSum.x / float(count);
                dy = p.m_DisplacementSum.y / float(count);
            }
            p.m_Position.x += dx;
            p.m_Position.y += dy;
            const float squared = fmaf(dx, dx, dy * dy);
            if (squared > largest)
                largest = squared;
        }
        p.m_DisplacementSum.Set(0.0f, 0.0f);
        p.m_DisplacementCount = 0;
    }
    return largest;
}

BRIX_FMA_CLONES void ApplyFriction(CMassParticle* particles, uint32_t n, float k) {
    for (uint32_t i = 0; i < n; ++i) {
        particles[i].m_Position.x = fmaf(-k, particles[i].m_Velocity.x, particles[i].m_Position.x);
        particles[i].m_Position.y = fmaf(-k, particles[i].m_Velocity.y, particles[i].m_Position.y);
    }
}

inline __attribute__((always_inline)) void GatherStickCorrection(CMassParticle& a, CMassParticle& b, float rest,
                                                                const uint32_t* sqrtTable) {
    const CFPoint d = b.m_Position - a.m_Position;
    const float length = MMSqrtFrom(sqrtTable, fmaf(d.x, d.x, d.y * d.y));
    const float weights = a.m_Weight + b.m_Weight;
    // Coinciding ends have no direction to correct along, and two pinned ends
    // cannot move: either would divide by zero and spread NaN along the rope.
    if (length == 0.0f || weights == 0.0f)
        return;
    const float s = (length - rest) / (length * weights);
    const float sa = a.m_Weight * s;
    const float sb = -(b.m_Weight * s);
    a.m_DisplacementSum.x = fmaf(d.x, sa, a.m_DisplacementSum.x);
    a.m_DisplacementSum.y = fmaf(d.y, sa, a.m_DisplacementSum.y);
    b.m_DisplacementSum.x = fmaf(d.x, sb, b.m_DisplacementSum.x);
    b.m_DisplacementSum.y = fmaf(d.y, sb, b.m_DisplacementSum.y);
    ++a.m_DisplacementCount;
    ++b.m_DisplacementCount;
}

BRIX_FMA_CLONES void GatherStickCorrectionOnce(CMassParticle& a, CMassParticle& b, float rest) {
    GatherStickCorrection(a, b, rest, MMSqrtTable());
}

// One relaxation iteration's corrections over every stick, in order: the same
// sums the sticks' own Apply gathers, without a call or a table check per
// stick. Positions hold still while corrections gather, so every stick's
// correction is worked out first, in a loop free of stores to the particles,
// and only the sums are gathered in order after.
BRIX_FMA_CLONES void GatherPackedSticks(CMassParticle* particles, const CAutoMassParticleSystem::CPackedStick* sticks,
                                        CAutoMassParticleSystem::CStickCorrection* corrections, uint32_t n) {
    const uint32_t* sqrtTable = MMSqrtTable();
    for (uint32_t i = 0; i < n; ++i) {
        const CMassParticle& a = particles[sticks[i].a];
        const CMassParticle& b = particles[sticks[i].b];
        const CFPoint d = b.m_Position - a.m_Position;
        const float length = MMSqrtFrom(sqrtTable, fmaf(d.x, d.x, d.y * d.y));
        const float weights = a.m_Weight + b.m_Weight;
        CAutoMassParticleSystem::CStickCorrection& c = corrections[i];
        c.d = d;
        if (length == 0.0f || weights == 0.0f) {        // as GatherStickCorrection: no correction, no count
            c.sa = c.sb = 0.0f;
            c.counts = 0;
            continue;
        }
        const float s = (length - sticks[i].rest) / (length * weights);
        c.sa = a.m_Weight * s;
        c.sb = -(b.m_Weight * s);
        c.counts = 1;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const CAutoMassParticleSystem::CStickCorrection& c = corrections[i];
        if (!c.counts)
            continue;
        CMassParticle& a = particles[sticks[i].a];
        CMassParticle& b = particles[sticks[i].b];
        a.m_DisplacementSum.x = fmaf(c.d.x, c.sa, a.m_DisplacementSum.x);
        a.m_DisplacementSum.y = fmaf(c.d.y, c.sa, a.m_DisplacementSum.y);
        b.m_DisplacementSum.x = fmaf(c.d.x, c.sb, b.m_DisplacementSum.x);
        b.m_DisplacementSum.y = fmaf(c.d.y, c.sb, b.m_DisplacementSum.y);
        ++a.m_DisplacementCount;
        ++b.m_DisplacementCount;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// CMassParticleSystem

void CMassParticleSystem::Initialize(unsigned int n) {
    m_Particles.SetNumItems(0);
    m_Particles.GrowToSize(n);
    CMassParticle rest;
    rest.m_Position.Set(0.0f, 0.0f);
    rest.m_Weight = 1.0f;                               // builders set their own before the first step
    rest.m_PreviousPosition.Set(0.0f, 0.0f);
    rest.m_Velocity.Set(0.0f, 0.0f);
    rest.m_DisplacementSum.Set(0.0f, 0.0f);
    rest.m_DisplacementCount = 0;
    for (unsigned int i = 0; i < n; ++i)
        m_Particles.Add(rest);
    m_ConstraintsOpen = 0;
}

float CMassParticleSystem::EndIterationAndGetLargestConstraintDisplacementSquared() {
    return MoveByMeanCorrections(m_Particles.GetItems(), m_Particles.GetCount());
}

void CMassParticleSystem::EndConstraints() {
    for (CMassParticle& p : m_Particles) {
        p.m_Velocity = p.m_Position - p.m_PreviousPosition;
        p.m_PreviousPosition = p.m_Position;
    }
    m_ConstraintsOpen = 0;
}

void CMassParticleSystem::ZeroOutAllVelocity() {
    for (CMassParticle& p : m_Particles) {
        p.m_Velocity.Set(0.0f, 0.0f);
        p.m_DisplacementSum.Set(0.0f, 0.0f);
        p.m_DisplacementCount = 0;
        p.m_PreviousPosition = p.m_Position;
    }
}

// ---------------------------------------------------------------------------
// Movers

void CMassParticleInertia::Apply(CMassParticleSystem* system) const {
    CMassParticle* p = system->GetParticles();
    for (uint32_t i = 0, n = system->GetNumParticles(); i < n; ++i)
        p[i].m_Position += p[i].m_Velocity;
}

void CMassParticleGravity::Apply(CMassParticleSystem* system) const {
    CMassParticle* p = system->GetParticles();
    for (uint32_t i = m_FirstIndex, n = system->GetNumParticles(); i < n; ++i)
        p[i].m_Position.y += m_G;
}

void CMassParticleFriction::Apply(CMassParticleSystem* system) const {
    ApplyFriction(system->GetParticles(), system->GetNumParticles(), m_K);
}

void CMassParticleAcceleration::Apply(CMassParticleSystem* system) const {
    CMassParticle* p = system->GetParticles();
    for (uint32_t i = m_FirstIndex, n = system->GetNumParticles(); i < n; ++i) {
        p[i].m_Position.x += m_AX;
        p[i].m_Position.y += m_AY;
    }
}

// ---------------------------------------------------------------------------
// CMassParticleStickConstraint

float CMassParticleStickConstraint::GetLength(const CMassParticleSystem* system) const {
    const CFPoint d = system->GetParticle(m_B).m_Position - system->GetParticle(m_A).m_Position;
    return MMSqrt(fmaf(d.x, d.x, d.y * d.y));
}

void CMassParticleStickConstraint::Apply(CMassParticleSystem* system) const {
    GatherStickCorrectionOnce(system->GetParticle(m_A), system->GetParticle(m_B), m_RestLength);
}

// ---------------------------------------------------------------------------
// CAutoMassParticleSystem

CAutoMassParticleSystem::CAutoMassParticleSystem()
    : m_Accumulator(0.0f), m_Tolerance(0.1f), m_MaxIterations(10), m_LastIterations(0) {}

CAutoMassParticleSystem::CAutoMassParticleSystem(unsigned int n, float tolerance, unsigned int maxIterations)
    : CMassParticleSystem(n), m_Accumulator(0.0f), m_Tolerance(tolerance), m_MaxIterations(maxIterations),
      m_LastIterations(0) {}

CAutoMassParticleSystem::~CAutoMassParticleSystem() {
    DestroyConstraints();
    DestroyMovers();
}

void CAutoMassParticleSystem::Initialize(unsigned int n, float tolerance, unsigned int maxIterations) {
    CMassParticleSystem::Initialize(n);
    m_Tolerance = tolerance;
    m_MaxIterations = maxIterations;
    m_Accumulator = 0.0f;
}

void CAutoMassParticleSystem::Update(float seconds) {
    m_Accumulator += seconds;
    // Exactly one step's worth is carried, not stepped.
    while (m_Accumulator > kStep) {
        BeginConstraints();
        ApplyMovers();
        ApplyConstraints(m_Tolerance, m_MaxIterations);
        EndConstraints();
        m_Accumulator -= kStep;
    }
}

void CAutoMassParticleSystem::ApplyMovers() {
    for (const CMassParticleMover* mover : m_Movers)
        mover->Apply(this);
}

bool CAutoMassParticleSystem::PackSticks() {
    m_PackedSticks.SetNumItems(0);
    const uint32_t particles = GetNumParticles();
    for (const CMassParticleConstraint* constraint : m_Constraints) {
        const CMassParticleStickConstraint* stick = constraint->GetStick();
        if (!stick || stick->m_A >= particles || stick->m_B >= particles)
            return false;
        m_PackedSticks.Add(CPackedStick{stick->m_A, stick->m_B, stick->m_RestLength});
    }
    m_StickCorrections.SetNumItems(0);
    m_StickCorrections.GrowToSize(m_PackedSticks.GetCount());
    m_StickCorrections.SetNumItems(m_PackedSticks.GetCount());
    return true;
}

float CAutoMassParticleSystem::ApplyConstraints(float tolerance, unsigned int maxIterations) {
    const float stop = tolerance * tolerance;
    float largest = 0.0f;
    // A rope under a steady pull (a buoyant strand) never settles within the
    // tolerance, so relaxation mostly runs to its cap: the sticks run packed.
    const bool packed = PackSticks();
    m_LastIterations = 0;
    while (m_LastIterations < maxIterations) {
        ++m_LastIterations;
        if (packed) {
            GatherPackedSticks(GetParticles(), m_PackedSticks.GetItems(), m_StickCorrections.GetItems(),
                               m_PackedSticks.GetCount());
        } else {
            for (const CMassParticleConstraint* constraint : m_Constraints)
                constraint->Apply(this);
        }
        largest = EndIterationAndGetLargestConstraintDisplacementSquared();
        if ((largest < 0.0f ? 0.0f : largest) < stop)
            break;
    }
    return largest;
}
