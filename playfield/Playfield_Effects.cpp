// What the bricks ask of the playfield when one breaks: points for the running
// game, a one-shot explosion and a burst of sparks.

#include "playfield/Playfield.h"

#include <cmath>

#include "foundation/Rand.h"
#include "framework/ParticleGeneratorInfo.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "framework/SpriteAI.h"
#include "framework/SpriteList.h"
#include "playfield/PlayfieldServices.h"

namespace {
const uint32_t kMaxSparks = 64;                 // a burst never needs more

CSprite* NewEffectSprite(const CFPoint& at, CSequence* sequence) {
    CSprite* sprite = new CSprite;
    sprite->SetPosition(at.x, at.y);
    sprite->SetFrameSequence(sequence);
    sprite->m_Flags = kSpriteVisible;           // effects take no part in collisions
    sprite->AttachAI(new CSpriteAIPlayAnimationOnce(1.0f));
    return sprite;
}
}

void CPlayfield::CreateExplosion(const CSprite* where, CSequence* sequence) {
    if (!where || !sequence)
        return;
    m_pFrontEffectsList->Add(NewEffectSprite(where->m_Position, sequence));
}

void CPlayfield::SpawnBrickSparks(const CSprite* brick, CParticleGeneratorInfo* generator,
                                  const CParticleTypesList* types) {
    if (!brick || !generator)
        return;
    if (!types || !types->GetTotalWeight())
        types = &generator->GetParticleTypes();
    uint32_t count = generator->GetParticles();
    if (count > kMaxSparks)
        count = kMaxSparks;
    uint32_t sequences[kMaxSparks];
    const uint32_t made = types->ChooseBurstSequences(count, sequences);
    const float speed = generator->GetVelocityPerUpdate();
    const float cone = generator->GetConeAngle();
    for (uint32_t i = 0; i < made; ++i) {
        // The cone opens upwards from the brick; NetRand keeps demos reproducible.
        const float angle = NetRand.Rand(-0.5f * cone, 0.5f * cone) - 1.5707964f;
        CSprite* spark = NewEffectSprite(brick->m_Position, DefaultSequenceList.GetObject(sequences[i]));
        spark->m_Velocity = CFPoint(std::cos(angle) * speed, std::sin(angle) * speed);
        m_pFrontEffectsList->Add(spark);
    }
}
