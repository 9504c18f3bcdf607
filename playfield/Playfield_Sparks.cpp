// Bursts of sparks: the particles of one generator spread over a rectangle and
// flying out in its cone, each playing its sequence once in an effects list.

#include <cmath>

#include "foundation/Array.h"
#include "foundation/Rand.h"
#include "framework/ParticleGeneratorInfo.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "framework/SpriteAI.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"

void CPlayfield::SpawnRectSparks2(const CFPoint* centre, float w, float h, float direction,
                                  CParticleGeneratorInfo* generator, CSpriteList* list) {
    if (!generator || !centre)
        return;
    if (!list)
        list = m_pFrontEffectsList;
    const uint32_t count = generator->GetParticles();
    CArrayPOD<uint32_t> sequences;
    sequences.SetNumItems(count);
    const uint32_t made = count ? generator->GetParticleTypes().ChooseBurstSequences(count, &sequences[0]) : 0;
    const float speed = generator->GetVelocityPerUpdate();
    const float cone = generator->GetConeAngle();
    for (uint32_t i = 0; i < made; ++i) {
        CSequence* sequence = DefaultSequenceList.GetObject(sequences[i]);
        if (!sequence)
            continue;
        const float animation = NetRand.Rand(0.75f, 1.25f);
        const CFPoint at(centre->x + NetRand.Rand(-w, w), centre->y + NetRand.Rand(-h, h));
        CSprite* spark = new CSprite;
        spark->SetPosition(at.x, at.y);
        if (speed != 0.0f) {
            const float v = speed * NetRand.Rand(0.75f, 1.25f);
            if (!generator->IsAllAround()) {
                const float angle = direction + NetRand.Rand(0.0f, cone) - cone * 0.5f;
                spark->m_Velocity = CFPoint(v * std::cos(angle), v * std::sin(angle));
            } else {
                CFPoint out = at - *centre;
                const float length = out.NormalizeAndReturnLength();
                spark->m_Velocity = length > 0.0f ? out * v : CFPoint(0.0f, 0.0f);
            }
        }
        spark->SetFrameSequence(sequence);
        spark->SetBlitType(sequence->GetBlitType());
        spark->AttachAI(new CSpriteAIPlayAnimationOnce(sequence->GetFPS() * animation * (1.0f / 60.0f)));
        list->Add(spark);
    }
}
