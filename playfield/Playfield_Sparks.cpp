// Bursts of sparks from a particle generator definition and the one-shot
// effect sprites they are made of.

#include "playfield/Playfield.h"

#include "foundation/Rand.h"
#include "framework/ParticleGeneratorInfo.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "playfield/EffectSpriteAI.h"
#include "sound/SoundList.h"

// Spawns bursts of short-lived effect sprites described by a particle generator. SpawnBallSparks2
// and SpawnRectSparks2 choose where a burst starts and call SpawnSparks2, which picks each
// particle's sequence, start point and velocity and passes them to SpawnAnimatedEffectSprite. The
// shared counter s_SpriteCount, raised for each animated effect made here, thins bursts when many
// effects are alive.
int32_t CEffectSpriteAI::s_SpriteCount = 0;

namespace {
// At 600 live effects a burst keeps 1 - 100 × 0.002 = 0.8 of its particles; at 1000 or more none
// are spawned.
const int32_t kThinningStarts      = 500;              // live effects before bursts thin out
const float   kThinningPerSprite   = 0.002f;           // share of a burst lost per live effect above that
const float   kRandomFactorLow     = 0.75f;            // speed and animation rate of each particle
const float   kRandomFactorHigh    = 1.25f;
// The cap also bounds the sequences array in SpawnSparks2.
const uint32_t kMostParticles      = 256;
}

// A null list means the front effects list. A sprite with no sequence or a zero animation speed
// gets no effect AI and is not counted.
CSprite* CPlayfield::SpawnAnimatedEffectSprite(bool, CSequence* sequence, const CFPoint* position, CSpriteList* list,
                                               const CFPoint* velocity, const CFPoint* acceleration,
                                               float animationSpeed) {
    if (!list)
        list = m_pFrontEffectsList;
    CSprite* sprite = new CSprite;
    sprite->SetPosition(position->x, position->y);
    if (velocity)
        sprite->m_Velocity = *velocity;
    if (acceleration) {
        sprite->m_Acceleration = *acceleration;
        // Damping is set only with an acceleration.
        sprite->m_Damping = 0.95f;
    }
    sprite->SetFrameSequence(sequence);
    if (sequence)
        sprite->SetBlitType(sequence->GetBlitType());
    if (animationSpeed != 0.0f && sequence) {
        // The rate is frames per second times speed over 60: a 30 fps sequence at speed 1.0 passes
        // 0.5.
        sprite->AttachAI(new CEffectSpriteAI(sequence->GetFPS() * animationSpeed * (1.0f / 60.0f)));
        ++CEffectSpriteAI::s_SpriteCount;
    }
    list->Add(sprite);
    return sprite;
}

void CPlayfield::SpawnSparks2(const CFPoint* centre, CSpawnSparksShape shape, float w, float h, float direction,
                              CParticleGeneratorInfo* generator, CSpriteList* list) {
    if (!generator)
        return;
    uint32_t count = generator->GetParticles();
    const float speed = generator->GetVelocityPerUpdate();
    if (CEffectSpriteAI::s_SpriteCount > kThinningStarts) {
        const float thinned =
            float(count) * (1.0f - float(CEffectSpriteAI::s_SpriteCount - kThinningStarts) * kThinningPerSprite);
        if (thinned <= 0.0f)
            return;
        // The thinned count is rounded to the nearest whole particle.
        count = uint32_t(thinned + 0.5f);
    }
    if (count > kMostParticles)
        count = kMostParticles;
    uint32_t sequences[kMostParticles];
    // The generator may return fewer sequences than asked; only that many particles are made.
    const uint32_t made = generator->GetParticleTypes().ChooseBurstSequences(count, sequences);
    const float cone = generator->GetConeAngle();
    for (uint32_t i = 0; i < made; ++i) {
        CSequence* sequence = DefaultSequenceList.GetObject(sequences[i]);
        const float animation = NetRand.Rand(kRandomFactorLow, kRandomFactorHigh);
        CFPoint start;
        // A rectangle spreads starts evenly over ±w by ±h around the centre; a disc places each at
        // a random distance up to w at a random angle.
        if (shape == kSparksRectangle) {
            start.x = NetRand.Rand(-w, w);
            start.y = NetRand.Rand(-h, h);
        } else {
            start.Set(NetRand.Rand(0.0f, w), 0.0f);
            start.Rotate(NetRand.Rand(0.0f, CParticleGeneratorInfo::kFullCircle));
        }
        start += *centre;
        CFPoint velocity(0.0f, 0.0f);
        // A zero generator speed leaves every particle still.
        if (speed != 0.0f) {
            const float v = speed * NetRand.Rand(kRandomFactorLow, kRandomFactorHigh);
            // Directed bursts scatter within the cone centred on the direction; all-around bursts
            // move straight out from the centre.
            if (!generator->IsAllAround()) {
                velocity.Set(v, 0.0f);
                velocity.Rotate(direction + NetRand.Rand(0.0f, cone) - cone * 0.5f);
            } else {
                velocity = start - *centre;
                velocity.Normalize();
                velocity *= v;
            }
        }
        SpawnAnimatedEffectSprite(true, sequence, &start, list, &velocity, nullptr, animation);
    }
}

void CPlayfield::SpawnBallSparks2(const CSprite* ball, int radius, bool fromEdge, float direction,
                                  CParticleGeneratorInfo* generator) {
    if (fromEdge) {
        // One point on the ball's rim, towards what it hit.
        SoundList.Play("Default Spark.wav");
        CFPoint edge(float(-radius), 0.0f);
        edge.Rotate(direction);
        edge += ball->m_Position;
        // A disc of width 0 starts every particle at the one rim point; the spark sound plays only
        // for this kind.
        SpawnSparks2(&edge, kSparksDisc, 0.0f, 0.0f, direction, generator, m_pFrontEffectsList);
    } else {
        // Particles start anywhere within the ball's radius.
        SpawnSparks2(&ball->m_Position, kSparksDisc, float(radius), 0.0f, direction, generator, m_pFrontEffectsList);
    }
}

void CPlayfield::SpawnRectSparks2(const CFPoint* centre, float w, float h, float direction,
                                  CParticleGeneratorInfo* generator, CSpriteList* list) {
    // A null centre spawns nothing.
    if (centre)
        SpawnSparks2(centre, kSparksRectangle, w, h, direction, generator, list);
}
