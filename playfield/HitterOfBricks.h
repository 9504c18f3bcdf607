#pragma once
// The sprite AI of anything that hits bricks: every ball and every shot. A
// brick asks a hitter only how much of one hit it is worth and which sprite
// carries it, so bricks never need to know whether a ball or a shot hit them.

#include "framework/SpriteAI.h"

class CHitterOfBricks : public CSpriteAI {
    DECLARE_CLASS_INFO(CHitterOfBricks)
public:
                            CHitterOfBricks() : CSpriteAI(1, 1) { InitProperties(); }
                            ~CHitterOfBricks() override = 0;    // only the kinds are made

    void                    CheckSync2() override       {}

    // A fraction of one hit: a brick that needs several counts a hit once its
    // accumulated strengths reach 1.0.
    virtual float           GetHitterStrength() const   { return 1.0f; }
    virtual CSprite*        GetOwnerSprite() const = 0; // the ball's or the shot's sprite
};
