#pragma once
// The sprite AI of anything that hits bricks: the balls and the ship's shots.
// A brick asks a hitter only how much of one hit it is worth and which sprite
// carries it, so bricks never need to know whether a ball or a shot hit them.

#include "framework/SpriteAI.h"

class CHitterOfBricks : public CSpriteAI {
    DECLARE_CLASS_INFO(CHitterOfBricks)
public:
                            CHitterOfBricks() : CSpriteAI(1, 1) {}
                            ~CHitterOfBricks() override = 0;

    void                    CheckSync2() override       {}
    virtual float           GetHitterStrength()         { return 1.0f; }    // a fraction of one hit
    virtual CSprite*        GetOwnerSprite() = 0;
};
