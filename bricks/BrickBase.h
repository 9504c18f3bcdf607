#pragma once
// The AI of one brick sprite: what every kind of brick answers to the
// playfield (whether it must go for the round to end, what happens when it
// touches the ship), the scripting name scripts find it by, and how balls and
// shots hit, pass, dissolve and destroy it. Kinds derive from it.

#include <cstdint>

#include "foundation/JString.h"
#include "foundation/Point.h"
#include "framework/SpriteAI.h"

class CBallAI;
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

    // ---- Hits, passing and destruction ---------------------------------------------
    // What a ball or shot does to a brick; results of a hit: 0 absorbed, 1 hit, 2 destroy.
    enum : uint32_t { kHitAbsorbed = 0, kHitCounted = 1, kHitDestroy = 2 };
    // DoDestroy's answers: 0 destroyed, 1 destroyed without a blast, 2 refused.
    enum : uint32_t { kDestroyed = 0, kDestroyedQuietly = 1, kDestroyRefused = 2 };

    struct CDestroyParams {
        CHitterOfBricks*    m_pHitter;                              // the ball or shot that caused it, or null
        uint32_t            m_Reserved;                             // 0 from every caller
    };
    struct CInfectParams {
        CBallAI*            m_pBall;                                // the acid ball
        uint32_t            m_Refused;                              // false on entry; set by kinds that must not dissolve
    };

    // A ball or shot hit the brick; true for a counted hit or a destroy.
    bool                WasHit(CHitterOfBricks* hitter, const CFPoint& normal);
    virtual uint32_t    WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& normal);   // the base destroys
    uint32_t            Destroy(CDestroyParams* params);            // 1 destroyed (or already dead), 0 refused
    bool                DestroyAndExplodeNeighbors(float scale, float fuse);   // no points for this brick
    static void         ExplodeNeighbors(CSprite* centre, float rx, float ry, float fuse);
    void                ExplodeNeighbors(float rx, float ry, float fuse);
    void                SetFuse(float seconds);                     // 1 .. 99 updates; none for obstacles
    uint32_t            GetFuse() const                             { return m_Fuse; }
    virtual bool        HitterShouldPass(const CHitterOfBricks*)    { return false; }
    virtual bool        IsAnIndestructibleObstacle()                { return false; }
    virtual bool        CanBeDestroyedByShootingFrom(const CFPoint&) { return NeedToDestroyToWin(); }
    // Per axis: opposite signs add, the same sign keeps the larger magnitude.
    void                AddVelocity(const CFPoint& velocity);
    virtual void        AboutToInfect(CInfectParams*)               {}

protected:
    virtual uint32_t    DoDestroy(CDestroyParams*)                  { return kDestroyed; }
    // Adds the hitter's strength to the partial hits; true once a whole hit is made.
    bool                AddPartialHit(const CHitterOfBricks* hitter);
    float               GetPartialHits() const                      { return m_PartialHits; }

private:
    float               m_PartialHits = 0.0f;                       // below 1.0 between counted hits
    uint32_t            m_Fuse = 0;                                 // updates before it blows; 0: none burning
    // ---- End of hits, passing and destruction --------------------------------------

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
