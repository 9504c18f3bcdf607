/*
 * Runs the smoke. Each generator counts down a wait. When the wait lapses it emits at most one
 * puff at the given origin and draws the next wait from the varied spawn rate. It then jitters
 * every puff's velocity, moves the puff and advances its frame position, dropping puffs that reach
 * the sequence's frame count; Draw blits each puff's current frame. The collection passes one
 * shared position to its non-null generators. The AI steps the collection in fixed 1/90 s steps
 * only when it won a place at attach time, counted in the shared s_NumActive.
 */
#include "backgrounds/SmokeGenerator.h"

#include <cmath>
#include <cstddef>

#include "foundation/Rand.h"
#include "foundation/TableMath.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "images/Frame.h"
#include "images/FrameInterface.h"
#include "objects/ArrayProperty.h"
#include "objects/FloatProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"
#include "objects/PointProperty.h"

// ---------------------------------------------------------------------------
// CSmokeGenerator

DEFINE_CLASS_INFO(CSmokeGenerator, CObject, 1.0f, false)
void CSmokeGenerator::AddProperties() {
    typedef CTemplateValueProperty<float> CFloat;
    // Edits go through SetSequenceIndex, which also empties the live puffs.
    AddProperty2(new CListProperty("Sequence", offsetof(CSmokeGenerator, m_Sequence), sizeof(unsigned int), nullptr,
                                   &DefaultSequenceList, CProperty::kEditable, nullptr,
                                   static_cast<CListPropertyABC::CSetter>(&CSmokeGenerator::SetSequenceIndex), false),
                 __FILE__, __LINE__);
    AddProperty2(new CFPointProperty("Starting Velocity", offsetof(CSmokeGenerator, m_StartingVelocity),
                                     sizeof(CFPoint), nullptr, CProperty::kEditable, 0.0f, 0.0f,
                                     static_cast<CFPointProperty::CSetter>(&CSmokeGenerator::SetStartingVelocity)),
                 __FILE__, __LINE__);
    AddProperty2(new CFPointProperty("Velocity Variance", offsetof(CSmokeGenerator, m_VelocityVariance),
                                     sizeof(CFPoint), nullptr, CProperty::kEditable, 0.0f, 0.0f,
                                     static_cast<CFPointProperty::CSetter>(&CSmokeGenerator::SetVelocityVariance)),
                 __FILE__, __LINE__);
    // Defaults to 10 puffs per second, editable from 0 to 100 in steps of 0.1; the setter can
    // shorten a pending wait.
    AddProperty2(new CFloat("SpawnRate", "Per Second", offsetof(CSmokeGenerator, m_SpawnRate), sizeof(float), nullptr,
                            CProperty::kEditable, 10.0f, static_cast<CFloat::CSetter>(&CSmokeGenerator::SetSpawnRate),
                            0.0f, 100.0f, 0.1f),
                 __FILE__, __LINE__);
    // There is no setter, so a new variance only affects the next rate draw after a puff.
    AddProperty2(new CFloat("SpawnRate Variance", "Per Second", offsetof(CSmokeGenerator, m_SpawnRateVariance),
                            sizeof(float), nullptr, CProperty::kEditable, 0.0f, nullptr, 0.0f, 100.0f, 0.1f),
                 __FILE__, __LINE__);
}

// m_Wait is not a property and starts at 0, so the first Update with a playable sequence and a
// positive rate emits at once.
CSmokeGenerator::CSmokeGenerator() : m_StartingVelocity(0.0f, 0.0f), m_VelocityVariance(0.0f, 0.0f), m_Wait(0.0f) {
    InitProperties();
    ResetToDefault();
}

CSmokeGenerator::~CSmokeGenerator() {
    FreeProperties();
}

// Raising the rate pulls a longer pending wait down to one new interval. For example, a wait of
// 0.5 s becomes 0.1 s at rate 10. A shorter wait is kept, and a zero or negative rate is only
// stored.
float CSmokeGenerator::SetSpawnRate(float rate) {
    m_SpawnRate = rate;
    if (rate > 0.0f && 1.0f / rate < m_Wait)
        m_Wait = 1.0f / rate;
    return m_SpawnRate;
}

// Clearing the puffs means no puff keeps a frame position measured against another sequence's
// frame count.
unsigned int CSmokeGenerator::SetSequenceIndex(unsigned int index) {
    m_Sequence = index;
    m_Puffs.SetNumItems(0);                             // the storage stays for the new puffs
    return m_Sequence;
}

CSequence* CSmokeGenerator::GetPlayableSequence() const {
    CSequence* sequence = m_Sequence ? DefaultSequenceList.GetObject(m_Sequence) : nullptr;
    // Without frames or a frame rate a puff would never finish playing, and
    // the generator would grow without bound.
    if (!sequence || !sequence->GetTotalFrames() || !(sequence->GetFPS() > 0.0f))
        return nullptr;
    return sequence;
}

// The wait counts down even without a playable sequence, so a generator that gains one emits on
// its first step.
void CSmokeGenerator::Update(float seconds, const CPoint& origin) {
    m_Wait -= seconds;
    CSequence* sequence = GetPlayableSequence();
    if (!sequence)
        return;

    // One puff at most: time owed beyond it is dropped.
    if (m_SpawnRate > 0.0f && m_Wait < 0.0f) {
        // A new puff starts at the origin with the starting velocity and frame position 0.
        CSmokePuff puff = {float(origin.x), float(origin.y), m_StartingVelocity.x, m_StartingVelocity.y, 0.0f};
        m_Puffs.Add(puff);
        // Each interval is redrawn around the set rate; with rate 10 and variance 2 the rate falls
        // between 8 and 12, a wait of 1/12 to 1/8 s.
        const float rate = m_SpawnRate + LocalRand.Rand(-m_SpawnRateVariance, m_SpawnRateVariance);
        if (rate > 0.0f)
            m_Wait = 1.0f / rate;                       // otherwise the next step emits again
    }

    // The bound is scaled by the step and made non-negative so the low end never passes the high;
    // a variance of 30 over 1/90 s moves a velocity by at most 1/3 pixel per second.
    const float jitterX = fabsf(m_VelocityVariance.x * seconds);
    const float jitterY = fabsf(m_VelocityVariance.y * seconds);
    const float fps = sequence->GetFPS();
    for (CSmokePuff& puff : m_Puffs) {
        puff.m_VelocityX += LocalRand.Rand(-jitterX, jitterX);
        puff.m_VelocityY += LocalRand.Rand(-jitterY, jitterY);
        // Positions move by the already jittered velocity times the step.
        puff.m_X = fmaf(puff.m_VelocityX, seconds, puff.m_X);
        puff.m_Y = fmaf(puff.m_VelocityY, seconds, puff.m_Y);
        // With 30 fps and a 1/90 s step, each puff advances one third of a frame.
        puff.m_FramePosition = fmaf(fps, seconds, puff.m_FramePosition);
    }

    // A puff whose frame position reaches the frame count has played its last frame; with 10
    // frames, a puff at 9.9 stays and shows frame 9.
    const float last = float(sequence->GetTotalFrames());
    // Walking from the end means a removal only disturbs items that were already checked.
    for (uint32_t i = m_Puffs.GetCount(); i-- > 0;)
        if (m_Puffs[i].m_FramePosition >= last)
            m_Puffs.RemoveByIndex(i);
}

// Without a playable sequence, any puffs still held are not drawn.
void CSmokeGenerator::Draw(CFrameInterface* frame) {
    CSequence* sequence = GetPlayableSequence();
    if (!sequence)
        return;
    const CBlitType* blitType = sequence->GetBlitType();
    // The frame is the floor of the frame position, and a frame the sequence gives as null is
    // skipped.
    for (const CSmokePuff& puff : m_Puffs)
        if (CFrame* image = sequence->GetpFrame(uint32_t(MMFloorFloatToLong(puff.m_FramePosition))))
            frame->Blit(image, RoundSpriteCoordinate(puff.m_X), RoundSpriteCoordinate(puff.m_Y), blitType);
}

// ---------------------------------------------------------------------------
// CSmokeGeneratorCollection

DEFINE_CLASS_INFO(CSmokeGeneratorCollection, CObject, 1.0f, false)
void CSmokeGeneratorCollection::AddProperties() {
    // Every generator in the collection emits from this one point.
    AddProperty2(new CPointProperty("Position", offsetof(CSmokeGeneratorCollection, m_Position), sizeof(CPoint),
                                    nullptr, CProperty::kEditable, 0, 0,
                                    static_cast<CPointProperty::CSetter>(&CSmokeGeneratorCollection::SetStartingPosition)),
                 __FILE__, __LINE__);
    typedef CArrayPOD<CSmokeGenerator*> CGenerators;
    const unsigned generators = offsetof(CSmokeGeneratorCollection, m_SmokeGenerators);
    // The array is described by the offsets of m_SmokeGenerators' count, capacity and items, each
    // item a pointer property of the CSmokeGenerator class.
    AddProperty2(new CPropertyArrayProperty("Smoke Generator", unsigned(generators + CGenerators::CountOffset()),
                                            sizeof(uint32_t), nullptr,
                                            unsigned(generators + CGenerators::CapacityOffset()), sizeof(uint32_t),
                                            nullptr, unsigned(generators + CGenerators::ItemsOffset()),
                                            sizeof(CSmokeGenerator**), nullptr, generators, sizeof(CGenerators),
                                            nullptr, "m_SmokeGenerators", CGenerators::ContainsPOD(),
                                            new CPObjectProperty("Array Item", 0, sizeof(CSmokeGenerator*), nullptr,
                                                                 CSmokeGenerator::SGetClassInfo(),
                                                                 CProperty::kEditable,
                                                                 CSmokeGenerator::SGetClassInfo(), nullptr),
                                            CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
}

CSmokeGeneratorCollection::CSmokeGeneratorCollection() : m_Position(0, 0) {
    InitProperties();
    ResetToDefault();
}

CSmokeGeneratorCollection::~CSmokeGeneratorCollection() {
    FreeProperties();
}

// Null entries are skipped, and every generator gets the collection's position as its origin.
void CSmokeGeneratorCollection::Update(float seconds) {
    for (CSmokeGenerator* generator : m_SmokeGenerators)
        if (generator)
            generator->Update(seconds, m_Position);
}

void CSmokeGeneratorCollection::Draw(CFrameInterface* frame) {
    for (CSmokeGenerator* generator : m_SmokeGenerators)
        if (generator)
            generator->Draw(frame);
}

// ---------------------------------------------------------------------------
// CSmokeGeneratorAI

int32_t CSmokeGeneratorAI::s_NumActive = 0;

DEFINE_CLASS_INFO(CSmokeGeneratorAI, CSpriteAIBackground, 1.0f, false)
void CSmokeGeneratorAI::AddProperties() {
    AddProperty2(new CObjectProperty("Smoke Generator", offsetof(CSmokeGeneratorAI, m_Collection),
                                     sizeof(CSmokeGeneratorCollection), nullptr,
                                     CSmokeGeneratorCollection::SGetClassInfo(), CProperty::kEditable),
                 __FILE__, __LINE__);
    // Defaults to 1, editable from 0 to 1 in steps of 0.01.
    AddProperty2(new CTemplateValueProperty<float>("Is Active Probability",
                                                   offsetof(CSmokeGeneratorAI, m_IsActiveProbability), sizeof(float),
                                                   nullptr, CProperty::kEditable, 1.0f, nullptr, 0.0f, 1.0f, 0.01f),
                 __FILE__, __LINE__);
}

// m_Active starts at 0, so the destructor gives back a place only if AttachedMessage took one.
CSmokeGeneratorAI::CSmokeGeneratorAI() : m_Active(0) {
    InitProperties();
}

CSmokeGeneratorAI::~CSmokeGeneratorAI() {
    if (m_Active)
        --s_NumActive;
    FreeProperties();
}

void CSmokeGeneratorAI::AttachedMessage(CSprite* sprite) {
    sprite->m_Damping = 1.0f;                           // the sprite itself never moves
    // The draw is made even when there is no room, so the random sequence
    // does not depend on how many others are active.
    const float draw = LocalRand.Rand(0.0f, 1.0f);
    // For example, with probability 0.3, a draw of 0.25 activates the creature only while fewer
    // than kMaxActive (4) are active.
    if (draw < m_IsActiveProbability && s_NumActive < kMaxActive) {
        m_Active = 1;
        ++s_NumActive;
    }
}

// Each game update advances a fixed 1/90 s, whatever time really passed; an inactive creature does
// nothing.
void CSmokeGeneratorAI::Update(CSprite*, unsigned int) {
    if (m_Active)
        m_Collection.Update(kSecondsPerUpdate);
}

void CSmokeGeneratorAI::Draw(CSprite*, CFrameInterface* frame) {
    if (m_Active)
        m_Collection.Draw(frame);
}

// Each editor draw advances the smoke by one step, so its speed in the editor follows the draw
// rate.
void CSmokeGeneratorAI::EditorDraw(CSprite*, CFrameInterface* frame) {
    m_Collection.Update(kSecondsPerUpdate);
    m_Collection.Draw(frame);
}
