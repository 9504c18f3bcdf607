#pragma once
// The AI of one brick sprite: what every kind of brick answers to the
// playfield (whether it must go for the round to end, what happens when it
// touches the ship) and the scripting name scripts find it by. Kinds derive
// from it.

#include <cstdint>

#include "foundation/JString.h"
#include "foundation/Point.h"
#include "framework/SpriteAI.h"

class CHitterOfBricks;
class CLayeredSprite;

class CBrickBase : public CSpriteAI {
    DECLARE_CLASS_INFO(CBrickBase)
public:
                        CBrickBase() : CSpriteAI(1, 1), m_pOwnerSprite(nullptr) {}

    void                AttachedMessage(CSprite* sprite) override   { m_pOwnerSprite = sprite; }
    void                Update(CSprite* sprite, unsigned int a) override;   // a burning fuse, then the next AI
    void                CheckSync2() override                       { CSpriteAI::CheckSync2(); }

    CSprite*            GetOwnerSprite() const                      { return m_pOwnerSprite; }   // null when detached
    void                SetOwnerSprite(CSprite* sprite)             { m_pOwnerSprite = sprite; }
    bool                IsDestroyed() const;                        // no sprite, or its sprite is dead

    virtual bool        NeedToDestroyToWin() = 0;                   // the round ends once every such brick is gone
    virtual void        HitPaddle(CLayeredSprite* /*ship*/)         {}
    virtual void        AboutToStartRound()                         {}      // the round's bricks are all laid

    const CJString&     GetScriptingName() const                    { return m_ScriptingName; }
    void                SetScriptingName(const char* name)          { m_ScriptingName = name; }

    // ---- What balls and the ship's shots do to a brick ---------------------------------
    // A hitter touched the brick: 0 absorbed, 1 hit, 2 destroy; the base destroys.
    virtual int         WasHitByHitter(CHitterOfBricks*, const CFPoint& /*normal*/) { return 2; }
    bool                WasHit(CHitterOfBricks* hitter, const CFPoint& normal);     // true for a hit or destruction
    virtual bool        HitterShouldPass(const CHitterOfBricks*)    { return false; }
    virtual bool        IsAnIndestructibleObstacle()                { return false; }
    virtual bool        CanBeDestroyedByShootingFrom(const CFPoint&) { return NeedToDestroyToWin(); }
    // Destroyed without points; every brick whose centre lies in the ellipse of
    // 40 x 24 times scale around it burns a fuse of the given seconds.
    bool                DestroyAndExplodeNeighbors(float scale, float fuse);
    static void         ExplodeNeighbors(CSprite* centre, float rx, float ry, float fuse);
    void                SetFuse(float seconds);                     // 1 .. 99 updates; not for obstacles
    uint32_t            GetFuse() const                             { return m_FuseUpdates; }
    // Per axis: opposite signs add, the same sign keeps the larger magnitude.
    void                AddVelocity(const CFPoint& velocity);
    // -------------------------------------------------------------------------------------

private:
    CSprite*            m_pOwnerSprite;                             // not owned: the sprite owns this AI
    CJString            m_ScriptingName;
    uint32_t            m_FuseUpdates = 0;                          // 0: no fuse burning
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
