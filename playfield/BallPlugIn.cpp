#include "playfield/BallPlugIn.h"

#include <cstddef>

#include "framework/LayeredSprite.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "images/Frame.h"
#include "images/FrameInterface.h"
#include "objects/ListProperty.h"
#include "playfield/BallAI.h"
#include "playfield/Playfield.h"
#include "sound/SoundList.h"

DEFINE_CLASS_INFO(CBallPlugIn, CObject, 1.0f, true)
void CBallPlugIn::AddProperties() {}

// ---------------------------------------------------------------------------
// CBallPlugInType1

DEFINE_CLASS_INFO(CBallPlugInType1, CBallPlugIn, 0.0f, false)

namespace {

void AddListProperty(const char* name, unsigned offset, CVirtualArray* list, const char* defaultName = nullptr) {
    CBallPlugInType1::AddProperty2(new CListProperty(name, offset, sizeof(unsigned int), nullptr, list,
                                                     CProperty::kEditable, defaultName, nullptr, false),
                                   __FILE__, __LINE__);
}

// The generator of a list index, or null for an unset (0) or unknown one.
CParticleGeneratorInfo* Generator(uint32_t index) {
    return index && index < ParticleGeneratorInfoList.GetNumItems() ? ParticleGeneratorInfoList.GetObject(index)
                                                                    : nullptr;
}

const float kPi    = 3.141593f;
const float kTwoPi = 6.283186f;

}  // namespace

void CBallPlugInType1::AddProperties() {
    AddListProperty("Bounce Sound", offsetof(CBallPlugInType1, m_BounceSound), &SoundList);
    AddListProperty("Small Bounce Sound", offsetof(CBallPlugInType1, m_SmallBounceSound), &SoundList);
    AddListProperty("Overlay Sequence", offsetof(CBallPlugInType1, m_OverlaySequence), &DefaultSequenceList);
    AddListProperty("Primary Sequence", offsetof(CBallPlugInType1, m_PrimarySequence), &DefaultSequenceList);
    AddListProperty("Small Primary Sequence", offsetof(CBallPlugInType1, m_SmallPrimarySequence),
                    &DefaultSequenceList, "Small Ball");
    AddListProperty("Particle Generator", offsetof(CBallPlugInType1, m_ParticleGenerator),
                    &ParticleGeneratorInfoList);
    AddListProperty("Additional Particle Generator", offsetof(CBallPlugInType1, m_AdditionalParticleGenerator),
                    &ParticleGeneratorInfoList);
    AddListProperty("Small Particle Generator", offsetof(CBallPlugInType1, m_SmallParticleGenerator),
                    &ParticleGeneratorInfoList);
}

bool CBallPlugInType1::GetCanBeUsedAtSameTimeAs(CBallPlugIn* other) {
    return !other->IsA(CBallPlugInType1::SGetClassInfo());
}

void CBallPlugInType1::ReselectPropertSpriteArt(CReselectArtParams*) {
    CLayeredSprite* sprite = m_pBall ? m_pBall->GetOwnerSprite() : nullptr;
    if (!sprite || !sprite->GetNumLayers())
        return;
    CSpriteLayer* layer = sprite->GetLayer(0);
    layer->SetSequence(DefaultSequenceList.GetObject(m_pBall->IsSmall() ? m_SmallPrimarySequence : m_PrimarySequence));
    layer->SetCurFrame(0.0f);
}

void CBallPlugInType1::Update(CUpdateParams*) {
    CLayeredSprite* sprite = m_pBall ? m_pBall->GetOwnerSprite() : nullptr;
    CPlayfield* playfield = CPlayfield::Instance();
    if (!sprite || !playfield || m_pBall->IsStopped())
        return;
    // The trails stream out behind the ball.
    float angle = sprite->m_Velocity.GetAngle0To2PIFast() + kPi;
    if (angle >= kTwoPi)
        angle -= kTwoPi;
    const int radius = int(m_pBall->GetCurrentCoreRadius() + 0.5f);
    if (CParticleGeneratorInfo* trail = Generator(m_pBall->IsSmall() ? m_SmallParticleGenerator : m_ParticleGenerator))
        playfield->SpawnBallSparks2(sprite, radius, false, angle, trail);
    if (CParticleGeneratorInfo* second = Generator(m_AdditionalParticleGenerator))
        playfield->SpawnBallSparks2(sprite, radius, false, angle, second);
}

void CBallPlugInType1::Draw(CDrawParams* params) {
    CLayeredSprite* sprite = m_pBall ? m_pBall->GetOwnerSprite() : nullptr;
    if (!sprite || !m_OverlaySequence || m_OverlaySequence >= DefaultSequenceList.GetNumItems())
        return;
    CSequence* overlay = DefaultSequenceList.GetObject(m_OverlaySequence);
    if (CFrame* frame = overlay ? overlay->GetpFrameAmbientAnimation() : nullptr)
        params->m_pSurface->Blit(frame, sprite->m_IntPosition.x, sprite->m_IntPosition.y, overlay->GetBlitType());
}
