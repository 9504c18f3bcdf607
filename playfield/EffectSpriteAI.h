#pragma once
// The AI of a one-shot effect sprite: plays its sequence once and ends the
// sprite, and counts the live effects so that spark bursts thin out when the
// screen is crowded. The playfield counts one up as it attaches it.

#include <cstdint>

#include "framework/SpriteAI.h"

class CEffectSpriteAI : public CSpriteAIPlayAnimationOnce {
public:
    explicit                CEffectSpriteAI(float speed) : CSpriteAIPlayAnimationOnce(speed), m_HoldOneUpdate(0) {}
                            ~CEffectSpriteAI() override { --s_SpriteCount; }

    // An effect spawned in a step before its list is updated would move and
    // animate in the step that made it, one spawned later (and every effect a
    // demo replays) only from the next: held for one update, every effect
    // starts in the step after its spawn.
    void                    HoldOneUpdate()             { m_HoldOneUpdate = 1; }
    void                    Update(CSprite* sprite, unsigned int a) override;

    static uint32_t         s_SpriteCount;              // live effect AIs

private:
    uint32_t                m_HoldOneUpdate;
};
