/*
 * Simulates a strand of sea weed as a chain of mass particles and draws it. Particle 0 is the
 * pinned anchor and each later particle is tied to the one before by a stick of the piece length.
 * Buoyancy, light friction and a sideways current, made of a tide plus random noise, push every
 * particle but the anchor. Every editable value's setter rebuilds the whole chain at rest through
 * Initialize. Each piece is drawn as one frame of a sequence chosen by the piece's angle.
 * CSeaWeedAI embeds one weed in a sprite, and a random draw at attach time decides whether it runs
 * in game.
 */
#include "backgrounds/SeaWeed.h"

#include <cmath>
#include <cstddef>

#include "backgrounds/MassParticle.h"
#include "foundation/Rand.h"
#include "foundation/TableMath.h"
#include "framework/GameBase.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FrameInterface.h"
#include "objects/FloatProperty.h"
#include "objects/Formula.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"
#include "objects/PointProperty.h"

// ---------------------------------------------------------------------------
// CSeaWeed

DEFINE_CLASS_INFO(CSeaWeed, CObject, 1.0f, false)
void CSeaWeed::AddProperties() {
    typedef CTemplateValueProperty<float> CFloat;
    AddProperty2(new CListProperty("Sequence", offsetof(CSeaWeed, m_Sequence), sizeof(unsigned int), nullptr,
                                   &DefaultSequenceList, CProperty::kEditable, nullptr,
                                   static_cast<CListPropertyABC::CSetter>(&CSeaWeed::SetSequenceIndex), false),
                 __FILE__, __LINE__);
    // Both angle limits are stored in radians but shown in degrees through the display formula,
    // each limited to one full turn; they bound the angles GetFrameIndexForAngle spreads the
    // frames over.
    struct CAngle { const char* name; size_t offset; float value; CFloat::CSetter setter; };
    const CAngle angles[] = {
        {"Sequence Starting Angle", offsetof(CSeaWeed, m_StartingAngle), 0.0f,
         static_cast<CFloat::CSetter>(&CSeaWeed::SetSequenceStartingAngleRadians)},
        {"Sequence Ending Angle", offsetof(CSeaWeed, m_EndingAngle), kFullTurn,
         static_cast<CFloat::CSetter>(&CSeaWeed::SetSequenceEndingAngleRadians)},
    };
    for (const CAngle& angle : angles) {
        CFloat* property = new CFloat(angle.name, "Radians", unsigned(angle.offset), sizeof(float), nullptr,
                                      CProperty::kEditable, angle.value, angle.setter, 0.0f, kFullTurn, 1.0f);
        property->SetDisplayFormula(&RadToDegFormula, "Degrees");
        AddProperty2(property, __FILE__, __LINE__);
    }
    AddProperty2(new CPointProperty("Position", offsetof(CSeaWeed, m_Position), sizeof(CPoint), nullptr,
                                    CProperty::kEditable, 0, 0,
                                    static_cast<CPointProperty::CSetter>(&CSeaWeed::SetAttachmentPosition)),
                 __FILE__, __LINE__);
    struct CValue { const char* name; const char* units; size_t offset; float value, low, high, step;
                    CFloat::CSetter setter; };
    // Tide Frequency is used as a period: Update divides one by it, so the default 10 gives one
    // tide cycle every 10 seconds.
    const CValue values[] = {
        {"Buoyancy", nullptr, offsetof(CSeaWeed, m_Buoyancy), 0.2f, -10.0f, 10.0f, 0.01f,
         static_cast<CFloat::CSetter>(&CSeaWeed::SetBuoyancy)},
        {"Tide Frequency", "Seconds", offsetof(CSeaWeed, m_TideFrequency), 10.0f, 0.0f, 100.0f, 0.1f,
         static_cast<CFloat::CSetter>(&CSeaWeed::SetTideFrequency)},
        {"Tide Strength", nullptr, offsetof(CSeaWeed, m_TideStrength), 0.02f, 0.0f, 100.0f, 0.01f,
         static_cast<CFloat::CSetter>(&CSeaWeed::SetTideStrength)},
        {"Random Current Strength", nullptr, offsetof(CSeaWeed, m_RandomCurrentStrength), 0.04f, 0.0f, 100.0f, 0.01f,
         static_cast<CFloat::CSetter>(&CSeaWeed::SetRandomCurrentStrength)},
        {"Length", nullptr, offsetof(CSeaWeed, m_Length), 10.0f, 1.0f, 100.0f, 1.0f,
         static_cast<CFloat::CSetter>(&CSeaWeed::SetLength)},
    };
    for (const CValue& v : values)
        AddProperty2(new CFloat(v.name, v.units, unsigned(v.offset), sizeof(float), nullptr, CProperty::kEditable,
                                v.value, v.setter, v.low, v.high, v.step),
                     __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Num Pieces", offsetof(CSeaWeed, m_NumPieces), sizeof(unsigned int), nullptr,
                                   CProperty::kEditable, 6,
                                   static_cast<CUintProperty::CSetter>(&CSeaWeed::SetNumPieces), 0, 0),
                 __FILE__, __LINE__);
}

// The default weed ends up with one piece at the origin, no buoyancy and a length of 20, because
// Initialize runs after ResetToDefault and overwrites those four values.
CSeaWeed::CSeaWeed() : m_pPhysics(new CAutoMassParticleSystem), m_pCurrent(nullptr), m_Position(0, 0) {
    InitProperties();
    ResetToDefault();
    Initialize(0.0f, 1, CPoint(0, 0), 20.0f);
}

CSeaWeed::CSeaWeed(float buoyancy, unsigned int numPieces, const CPoint& position, float length)
    : m_pPhysics(new CAutoMassParticleSystem), m_pCurrent(nullptr), m_Position(0, 0) {
    InitProperties();
    ResetToDefault();
    Initialize(buoyancy, numPieces, position, length);
}

// Deleting the system also deletes its movers, m_pCurrent among them.
CSeaWeed::~CSeaWeed() {
    delete m_pPhysics;
    FreeProperties();
}

void CSeaWeed::PostReadCleanUp(CGenericTypedCObjectPointer*) {
    // A file may set the anchor alone, which reading stores without a rebuild.
    Initialize(m_Buoyancy, m_NumPieces, m_Position, m_Length);
}

void CSeaWeed::Initialize(float buoyancy, unsigned int numPieces, const CPoint& position, float length) {
    // The count comes from theme files: a damaged one must not ask for gigabytes.
    if (numPieces > kMaxPieces)
        numPieces = kMaxPieces;
    m_Buoyancy = buoyancy;
    m_NumPieces = numPieces;
    m_Position = position;
    m_Length = length;
    // Destroying the movers frees the old current mover, which is why m_pCurrent is replaced below
    // before any Update can use it.
    m_pPhysics->DestroyMovers();
    m_pPhysics->DestroyConstraints();
    m_pPhysics->Initialize(numPieces, kTolerance, kMaxIterations);
    m_pPhysics->AddMover(new CMassParticleInertia);
    // Gravity gets the buoyancy negated and, like the current, starts at index 1 so the anchor is
    // never pushed. With y downward, a buoyancy of 0.2 lifts every particle after the anchor by
    // 0.2 pixels per step.
    m_pPhysics->AddMover(new CMassParticleGravity(-buoyancy, 1));
    m_pPhysics->AddMover(new CMassParticleFriction(0.001f));
    m_pCurrent = new CMassParticleAcceleration(0.0f, 0.0f, 1);
    m_pPhysics->AddMover(m_pCurrent);
    if (!numPieces)
        return;                                         // no anchor either: nothing to draw

    const CFPoint anchor(float(position.x), float(position.y));
    const float direction = buoyancy > 0.0f ? -1.0f : 1.0f;    // floating strands grow upward
    for (unsigned int i = 0; i < numPieces; ++i) {
        CMassParticle& p = m_pPhysics->GetParticle(i);
        // Particles start in a straight line from the anchor, one length apart. An anchor at (100,
        // 300), a length of 10 and positive buoyancy put particle 3 at (100, 270); zero or
        // negative buoyancy hangs them downward instead.
        p.m_Position.Set(anchor.x, fmaf(float(i) * length, direction, anchor.y));
        p.m_PreviousPosition = p.m_Position;
        p.m_Velocity.Set(0.0f, 0.0f);
        p.m_DisplacementSum.Set(0.0f, 0.0f);
        p.m_DisplacementCount = 0;
        p.m_Weight = i ? 1.0f : 0.0f;                   // the anchor never yields to the sticks
        // Each stick joins a particle to the one before at the piece length, so n pieces give n -
        // 1 sticks.
        if (i)
            m_pPhysics->AddConstraint(new CMassParticleStickConstraint(i - 1, i, length));
    }
}

// Each setter rebuilds the strand at rest and answers the value actually stored.
void CSeaWeed::SetAttachmentPosition(const CPoint* position) {
    Initialize(m_Buoyancy, m_NumPieces, *position, m_Length);
}

float CSeaWeed::SetBuoyancy(float buoyancy) {
    Initialize(buoyancy, m_NumPieces, m_Position, m_Length);
    return m_Buoyancy;
}

float CSeaWeed::SetLength(float length) {
    Initialize(m_Buoyancy, m_NumPieces, m_Position, length);
    return m_Length;
}

// The answer can be less than asked, since Initialize caps the count at kMaxPieces.
unsigned int CSeaWeed::SetNumPieces(unsigned int numPieces) {
    Initialize(m_Buoyancy, numPieces, m_Position, m_Length);
    return m_NumPieces;
}

void CSeaWeed::Update(float seconds) {
    // The tide follows the game's clock, so every strand of a theme sways in step.
    const double t = pTheGame ? pTheGame->GetSimulatedTime() : 0.0;
    // A zero or negative period gives a frequency of 0; cos(0) = 1 then makes the tide a constant
    // push of the full strength.
    const double f = m_TideFrequency > 0.0f ? 1.0 / double(m_TideFrequency) : 0.0;
    // With a 10 s period the tide is 0 at 2.5 s and minus the full strength at 5 s. The random
    // part is drawn afresh on each call within plus or minus its strength.
    const float tide = float(cos(t * f * 6.283185307179586)) * m_TideStrength;
    const float current = LocalRand.Rand(-m_RandomCurrentStrength, m_RandomCurrentStrength);
    // Set before stepping, so every step taken in this call uses the same sideways push.
    m_pCurrent->Set(tide + current, 0.0f);
    m_pPhysics->Update(seconds);
}

// Maps the starting angle to frame 0 and the ending angle to frame n linearly. With the default
// full turn and 8 frames, a quarter turn gives q = 2 and frame 2.
uint32_t CSeaWeed::GetFrameIndexForAngle(float a, uint32_t n) const {
    const float range = m_EndingAngle - m_StartingAngle;
    if (range == 0.0f || !n)
        return 0;                                       // no range to spread the frames over
    float q = (a - m_StartingAngle) * float(n) / range;
    if (!(q > -1.0f))
        return 0;                                       // below the start (or not a number)
    if (q >= float(2 * n))
        q = float(2 * n);                               // far past the end: clamped below
    int64_t index = int64_t(q);                         // toward zero
    // A q between n and 2n maps back by n. The clamp to 2n above leaves index n there, which the
    // last check turns into frame n - 1, and a q in (-1, 0) truncates to 0.
    if (index >= int64_t(n))
        index -= n;                                     // slightly past the end wraps to the first frames
    if (index < 0)
        index = 0;
    if (index > int64_t(n) - 1)
        index = n - 1;
    return uint32_t(index);
}

void CSeaWeed::Draw(CFrameInterface* frame, bool editor) {
    // Sequence index 0 counts as none. At least one frame and two particles are needed, since each
    // piece is drawn from its particle toward the next.
    CSequence* sequence = m_Sequence ? DefaultSequenceList.GetObject(m_Sequence) : nullptr;
    const uint32_t frames = sequence ? sequence->GetTotalFrames() : 0;
    const uint32_t particles = m_pPhysics->GetNumParticles();
    if (frames && particles >= 2) {
        for (uint32_t i = 0; i + 1 < particles; ++i) {
            const CFPoint& p = m_pPhysics->GetParticle(i).m_Position;
            const CFPoint& q = m_pPhysics->GetParticle(i + 1).m_Position;
            float a = MMATan2(q.y - p.y, q.x - p.x);
            if (a < 0.0f)
                a += kFullTurn;
            if (a >= kFullTurn)
                a -= kFullTurn;
            if (CFrame* image = sequence->GetpFrame(GetFrameIndexForAngle(a, frames))) {
                // Pieces stand at fixed heights above the anchor and sway only sideways.
                const float y = fmaf(-float(i), m_Length, float(m_Position.y));
                frame->Blit(image, RoundSpriteCoordinate(p.x),
                            RoundSpriteCoordinate(y), sequence->GetBlitType());
            }
        }
    }
    // Editor guides appear only when the angle range is narrower than a full turn: a blue line
    // along the starting angle and a green one along the ending angle, each 30 pixels from the
    // anchor.
    if (editor && (m_StartingAngle > 0.0f || m_EndingAngle < 6.2831860f)) {
        const float x = float(m_Position.x), y = float(m_Position.y), reach = 30.0f;
        frame->LineFloat(x, y, fmaf(reach, MMCos(m_StartingAngle), x), fmaf(reach, MMSin(m_StartingAngle), y),
                         CColor(200, 200, 255, 255), 1.0f);
        frame->LineFloat(x, y, fmaf(reach, MMCos(m_EndingAngle), x), fmaf(reach, MMSin(m_EndingAngle), y),
                         CColor(200, 255, 200, 255), 1.0f);
    }
}

// ---------------------------------------------------------------------------
// CSeaWeedAI

DEFINE_CLASS_INFO(CSeaWeedAI, CSpriteAIBackground, 1.0f, false)
void CSeaWeedAI::AddProperties() {
    // The weed is held by value inside the AI and edited as a nested object.
    AddProperty2(new CObjectProperty("Sea Weed", offsetof(CSeaWeedAI, m_SeaWeed), sizeof(CSeaWeed), nullptr,
                                     CSeaWeed::SGetClassInfo(), CProperty::kEditable),
                 __FILE__, __LINE__);
    AddProperty2(new CTemplateValueProperty<float>("Is Active Probability", offsetof(CSeaWeedAI, m_IsActiveProbability),
                                                   sizeof(float), nullptr, CProperty::kEditable, 1.0f, nullptr, 0.0f,
                                                   1.0f, 0.01f),
                 __FILE__, __LINE__);
}

CSeaWeedAI::CSeaWeedAI() : m_Active(0) {
    InitProperties();
}

CSeaWeedAI::~CSeaWeedAI() {
    FreeProperties();
}

void CSeaWeedAI::AttachedMessage(CSprite* sprite) {
    sprite->m_Damping = 1.0f;                           // the sprite itself never moves
    // Whether the weed runs is drawn once per attach; an inactive one neither updates nor draws in
    // game.
    m_Active = LocalRand.Rand(0.0f, 1.0f) < m_IsActiveProbability ? 1 : 0;
}

void CSeaWeedAI::Update(CSprite*, unsigned int) {
    // Each call adds a fixed time, and the physics system carries any remainder to the next call.
    if (m_Active)
        m_SeaWeed.Update(kSecondsPerUpdate);
}

void CSeaWeedAI::Draw(CSprite*, CFrameInterface* frame) {
    if (m_Active)
        m_SeaWeed.Draw(frame, false);
}

// The editor always updates and draws, whether active or not, and asks for the angle guide lines.
void CSeaWeedAI::EditorDraw(CSprite*, CFrameInterface* frame) {
    m_SeaWeed.Update(kSecondsPerUpdate);
    m_SeaWeed.Draw(frame, true);
}
