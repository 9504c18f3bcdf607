#pragma once
// The AI of a one-shot effect sprite: plays its sequence once and ends the
// sprite, and counts the live effects so that spark bursts thin out when the
// screen is crowded. The playfield counts one up as it attaches it.

#include <cstdint>

#include "framework/SpriteAI.h"

class CEffectSpriteAI : public CSpriteAIPlayAnimationOnce {
public:
    explicit                CEffectSpriteAI(float speed) : CSpriteAIPlayAnimationOnce(speed) {}
                            ~CEffectSpriteAI() override { --s_SpriteCount; }

    static uint32_t         s_SpriteCount;              // live effect AIs
};
