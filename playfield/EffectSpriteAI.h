#pragma once
// The AI of a short-lived effect sprite: plays its sequence once and counts
// the live effects, so that spark bursts thin out when the screen is crowded.

#include <cstdint>

#include "framework/SpriteAI.h"

class CEffectSpriteAI : public CSpriteAIPlayAnimationOnce {
public:
    explicit                CEffectSpriteAI(float speed) : CSpriteAIPlayAnimationOnce(speed) {}
                            ~CEffectSpriteAI() override { --s_SpriteCount; }

    static int32_t          s_SpriteCount;              // raised by the spawner when it attaches one
};

// The shape over which a burst's start points are spread.
enum CSpawnSparksShape : uint32_t {
    kSparksRectangle = 0,                               // half-width w, half-height h around the centre
    kSparksDisc      = 1                                // radius w around the centre
};
