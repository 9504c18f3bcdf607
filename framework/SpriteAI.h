#pragma once
// Sprite AIs: the behaviour of a sprite as a chain of reflected objects. The
// sprite calls its first AI only; each AI decides whether to pass a call on to
// the next one (updates, sync checks, passability and polygon questions are
// passed on by default, draw hooks are not). An AI owns the chain behind it,
// so deleting a sprite's first AI deletes them all. The two animation AIs step
// a sprite's frame through its sequence, looping or once and then ending the
// sprite.

#include <cstdint>

#include "objects/Object.h"

class CCollideInputs;
class CFrameInterface;
class CPolygon2D;
class CSprite;

class CSpriteAI : public CObject {
    DECLARE_CLASS_INFO(CSpriteAI)
public:
                            CSpriteAI(unsigned int, unsigned int);  // no next AI; every AI passes 1, 1
                            ~CSpriteAI() override;      // the rest of the chain too

    virtual void            AttachedMessage(CSprite*)   {}   // right after joining a sprite's chain
    virtual bool            GetIsPassable(const CSprite* self, const CSprite* other, const CCollideInputs* inputs) const;
    virtual void            Update(CSprite* sprite, unsigned int a) = 0;    // a: 0 from the sprite, handed on
    virtual void            Draw(CSprite*, CFrameInterface*) {}
    virtual void            DrawShadow(CSprite*, CFrameInterface*) {}
    virtual void            EditorDraw(CSprite*, CFrameInterface*) {}
    virtual void            CheckSync2() = 0;           // subclasses call this body: the next AI's
    virtual CPolygon2D*     GetCollisionPolygon(CSprite* sprite);   // the next AI's; null at the end

    CSpriteAI*              GetNextAI() const           { return m_pNextAI; }
    void                    SetNextAI(CSpriteAI* next)  { m_pNextAI = next; }  // owned from then on

protected:
    void                    UpdateNext(CSprite* sprite, unsigned int a) { if (m_pNextAI) m_pNextAI->Update(sprite, a); }

private:
    CSpriteAI*              m_pNextAI;                  // owned
};

// Steps the frame by speed each update and wraps at either end; a speed of
// exactly 1.0 steps whole frames.
class CSpriteAIPlayAnimation : public CSpriteAI {
public:
    explicit                CSpriteAIPlayAnimation(float speed);

    void                    Update(CSprite* sprite, unsigned int a) override;
    void                    CheckSync2() override;      // the speed, then the next AI

    float                   m_Speed;                    // frames per update; negative plays backwards
    uint32_t                m_WholeFrames;              // speed was exactly 1.0
};

// Plays the sequence once and marks the sprite dead when it runs past either end.
class CSpriteAIPlayAnimationOnce : public CSpriteAI {
public:
    explicit                CSpriteAIPlayAnimationOnce(float speed);

    void                    Update(CSprite* sprite, unsigned int a) override;
    void                    CheckSync2() override;

    float                   m_Speed;
    uint32_t                m_WholeFrames;
};
