#pragma once
// The AI of one brick sprite: what every kind of brick answers to the
// playfield (whether it must go for the round to end, what happens when it
// touches the ship) and the scripting name scripts find it by. Kinds derive
// from it.

#include "foundation/JString.h"
#include "framework/SpriteAI.h"

class CLayeredSprite;

class CBrickBase : public CSpriteAI {
    DECLARE_CLASS_INFO(CBrickBase)
public:
                        CBrickBase() : CSpriteAI(1, 1), m_pOwnerSprite(nullptr) {}

    void                AttachedMessage(CSprite* sprite) override   { m_pOwnerSprite = sprite; }
    void                Update(CSprite* sprite, unsigned int a) override { UpdateNext(sprite, a); }
    void                CheckSync2() override                       { CSpriteAI::CheckSync2(); }

    CSprite*            GetOwnerSprite() const                      { return m_pOwnerSprite; }   // null when detached
    void                SetOwnerSprite(CSprite* sprite)             { m_pOwnerSprite = sprite; }
    bool                IsDestroyed() const;                        // no sprite, or its sprite is dead

    virtual bool        NeedToDestroyToWin() = 0;                   // the round ends once every such brick is gone
    virtual void        HitPaddle(CLayeredSprite* /*ship*/)         {}
    virtual void        AboutToStartRound()                         {}      // the round's bricks are all laid

    const CJString&     GetScriptingName() const                    { return m_ScriptingName; }
    void                SetScriptingName(const char* name)          { m_ScriptingName = name; }

private:
    CSprite*            m_pOwnerSprite;                             // not owned: the sprite owns this AI
    CJString            m_ScriptingName;
};

// A brick the round can end without: whatever is left of them turns into
// bonus points at the round's end.
class CBrickOptional : public CBrickBase {
    DECLARE_CLASS_INFO(CBrickOptional)
public:
                        CBrickOptional()                            { InitProperties(); }
                        ~CBrickOptional() override                  { FreeProperties(); }

    bool                NeedToDestroyToWin() override               { return false; }
};
