#pragma once
// The behaviour of everything the ship's guns fire: a hitter of bricks on its
// own plain sprite in the playfield's shot list. The playfield's collision
// passes report the bricks and balls a shot touches; each kind of shot decides
// what that does and marks its own sprite dead once it is spent. A shot that
// never hits anything is removed after 30 seconds.

#include "playfield/HitterOfBricks.h"

class CBallAI;
class CBrickBase;

class CShotAI : public CHitterOfBricks {
    DECLARE_CLASS_INFO(CShotAI)
public:
    static constexpr uint32_t kTimeOutUpdates = 1800;   // 30 seconds

                            CShotAI()                   { InitProperties(); }
                            ~CShotAI() override         { FreeProperties(); }

    void                    Update(CSprite* sprite, unsigned int a) override    { UpdateNext(sprite, a); }
    void                    CheckSync2() override       {}
    CSprite*                GetOwnerSprite() const override { return m_pOwnerSprite; }

    // Attaches the shot to sprite and puts the sprite into the shot list; kinds
    // call this first, then give the sprite its art and motion.
    virtual void            Initialize(CSprite* sprite);
    virtual void            HitBrick(CBrickBase* brick) = 0;
    virtual void            HitBall(CBallAI* ball) = 0;

protected:
    void                    Spend();                    // marks the shot's sprite dead

    CSprite*                m_pOwnerSprite = nullptr;   // not owned: the sprite owns its AI chain
};
