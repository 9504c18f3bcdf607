#pragma once
// The sprite AI of anything that hits bricks: a ball or a shot. Bricks learn
// from it which sprite hit them and how hard.

#include "framework/SpriteAI.h"

class CHitterOfBricks : public CSpriteAI {
public:
                            CHitterOfBricks() : CSpriteAI(1, 1) {}

    virtual CSprite*        GetOwnerSprite() const      { return m_pHitterSprite; }
    virtual float           GetHitterStrength() const   { return 1.0f; }   // the damage of one hit

    void                    AttachedMessage(CSprite* sprite) override   { m_pHitterSprite = sprite; }

private:
    CSprite*                m_pHitterSprite = nullptr;  // not owned
};
