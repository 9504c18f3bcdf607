#pragma once
// The behaviour of one brick in play: the sprite AI of a brick sprite in the
// playfield's brick list. It holds what a round file stores for one brick
// (scripting name, layout position, style sheet index, plug-in tree) and a
// small run-time state (velocity, fuse, flags); its look and shared numbers
// come from its style sheet, its scripted behaviour from its plug-in tree.
// The kinds derive from it and answer the trait questions (BrickTraits below).
//
// Hits: WasHit asks the kind for 0 (absorbed), 1 (hit, the brick stays) or 2
// (destroy). Destroy scores the brick once the kind accepts (DoDestroy answers
// 2 to refuse). A brick's sprite sits at its layout position plus (34, 23).
// Sources: BrickBase.cpp (properties, update, hits, destruction, editor);
// BrickBase_Movement.cpp (velocity, drag, pushes and shoves).

#include <cstdint>

#include "bricks/BrickPlugIn.h"
#include "foundation/JString.h"
#include "foundation/Point.h"
#include "framework/SpriteAI.h"

class CBrickStyleSheet;
class CColor;
class CFloatingBrick;
class CFrameInterface;
class CHitterOfBricks;
class CIntProperty;
class CLayeredSprite;
class CPolygon2D;
class CBallAI;

class CBrickBase;
class CBrickBaseEditorDrawParams;

// Where the level editor keeps the bricks' outlines, drawn once: it draws a
// brick's outlines onto the params' frame from what it keeps, keeping them
// first (through CBrickBase::DrawEditorOutlines) when it holds none that fit.
class CBrickOutlineKeeper {
public:
    virtual void            DrawOutlines(CBrickBase* brick, CBrickBaseEditorDrawParams* params) = 0;

protected:
    ~CBrickOutlineKeeper() = default;
};

// What the level editor hands to EditorDraw.
class CBrickBaseEditorDrawParams {
public:
    CFrameInterface*        m_pFrame;
    CLayeredSprite*         m_pSprite;
    uint32_t                m_AnimationTick;            // advanced once per drawn frame
    uint32_t                m_Selected;
    uint32_t                m_Flag;                     // the level editor always sets it
    uint32_t                m_OverlayAlpha;             // 255 for a selected brick, else 0
    CBrickOutlineKeeper*    m_pOutlineKeeper = nullptr; // null: the outlines are drawn as they are
};

extern const char           BrickString[];              // "Brick", the default scripting-name prefix
int                         sign(float value);          // -1, 0 or 1

class CBrickBase : public CSpriteAI {
    DECLARE_CLASS_INFO(CBrickBase)
public:
    // WasHitByHitter's answers, and DoDestroy's.
    enum : int { kHitAbsorbed = 0, kHitCounted = 1, kHitDestroy = 2 };
    enum : int { kDestroyed = 0, kDestroyedQuietly = 1, kDestroyRefused = 2 };

    struct CDestroyParams {
        CSpriteAI*          m_pDestroyer;               // the ball, shot or brick that destroys it; may be null
        uint32_t            m_NoEffects;                // no sound, explosion or particles
    };
    struct CInfectParams {
        CBallAI*            m_pBall;
        uint32_t            m_Refuse;                   // 0 on entry; set by a kind that will not be taken over
    };

    static constexpr float  kSpriteOffsetX = 34.0f;     // layout position to sprite position
    static constexpr float  kSpriteOffsetY = 23.0f;

                            CBrickBase();               // empties the name cache
                            ~CBrickBase() override;     // empties the name cache

    // CSpriteAI
    void                    AttachedMessage(CSprite* sprite) override   { m_pOwnerSprite = sprite; }
    void                    Update(CSprite* sprite, unsigned int time) override;
    void                    Draw(CSprite* sprite, CFrameInterface* frame) override;   // what the plug-ins draw
    void                    CheckSync2() override                       {}
    CPolygon2D*             GetCollisionPolygon(CSprite* sprite) override;          // the style's "Collision Poly"

    // The kinds' operations, in table order
    virtual void            AboutToInfect(CInfectParams*)               {}
    virtual void            HitPaddle(CLayeredSprite* ship);            // fused when the ship destroys it
    virtual void            PullDateFromFloatingBrick(CFloatingBrick*)  {}
    virtual void            HandleMessage(CMessage* message)            { m_PlugIns.HandleMessage(message); }
    using CSpriteAI::EditorDraw;
    virtual void            EditorDraw(CBrickBaseEditorDrawParams* params);
    virtual const char*     GetFriendlyName() const                     { return ""; }  // each kind names itself
    virtual const char*     GetPrefixForAutoScriptingName() const       { return BrickString; }
    virtual void            AboutToStartRound()                         {}
    virtual void            SetCollisionPolygon(const CPolygon2D* polygon);         // edits the shared style
    virtual CPolygon2D*     GetGridPolygon();
    virtual bool            IsAnIndestructibleObstacle()                { return false; }
    virtual bool            ShouldBePreSpawnedBeforeBrickLayerStarts()  { return false; }
    virtual bool            CanBeChangedToDifferentTypeByChangerBricks() { return false; }
    virtual bool            HitterShouldPass(const CHitterOfBricks*)    { return false; }
    virtual bool            CanBeMovedByPlugIns() const                 { return true; }
    virtual bool            NeedToDestroyToWin() = 0;   // the round ends once every such brick is gone
    virtual bool            ShouldBeDestroyedIfHitByPlayerShip()        { return false; }
    virtual bool            CanBeDestroyedByShootingFrom(const CFPoint&) { return NeedToDestroyToWin(); }
    virtual CClassInfo*     GetClassInfoForStyleSheet() const;          // each kind names its style's class
    virtual void            InitializeBrick()                           {}
    virtual void            UpdateBrick()                               {}
    virtual int             WasHitByHitter(CHitterOfBricks*, const CFPoint&) { return 2; }
    virtual bool            CollidesWithBricks()                        { return true; }
    virtual void            WasHitByBrick(CBrickBase*, const CFPoint&, bool) {}
    virtual void            HitAnotherBrick(CBrickBase* other, CFPoint* allowed, bool shove);
    virtual bool            HitWall(bool pushed);       // stops the brick; destroys it when pushed
    virtual void            ApplyVelocityAndApplyDrag(CFPoint* velocity);
    virtual void            FuseExpired();
    virtual int             DoDestroy(CDestroyParams*)                  { return 0; }   // 2 refuses
    virtual int             DoDestroy()                                 { return 0; }

    // Life
    void                    Initialize(CLayeredSprite* sprite);
    CSprite*                GetOwnerSprite() const                      { return m_pOwnerSprite; }  // null when detached
    void                    SetOwnerSprite(CSprite* sprite)             { m_pOwnerSprite = sprite; }
    bool                    IsDestroyed() const;                        // no sprite, or its sprite is dead

    // Style
    CBrickStyleSheet*       GetBaseStyleSheet() const;
    uint32_t                GetStyleSheetIndex() const                  { return m_StyleSheetIndex; }
    bool                    CanUseThisStyleSheet(const CBrickStyleSheet* style) const;
    bool                    UseThisStyleSheet(uint32_t index);          // false: refused, nothing changed

    // Hits and destruction
    bool                    WasHit(CHitterOfBricks* hitter, const CFPoint& point);  // true for a hit or a kill
    bool                    Destroy(CDestroyParams* params);            // false only when the kind refused
    bool                    DestroyAndExplodeNeighbors(float scale, float fuseSeconds);
    void                    ExplodeNeighbors(float radiusX, float radiusY, float fuseSeconds);
    static void             ExplodeNeighbors(CSprite* centre, float radiusX, float radiusY, float fuseSeconds);
    void                    SetFuse(float seconds);     // 1 to 99 steps; not for indestructible obstacles
    uint32_t                GetFuse() const                             { return m_Fuse; }
    // "Targeted By Count": the missiles aiming at the brick, a dynamic property of every brick.
    static CIntProperty*    GetTargetedByCountProperty();
    int                     GetTargetedByCount() const;
    void                    AddToTargetedByCount(int change);

    // Movement (BrickBase_Movement.cpp)
    void                    AddVelocity(const CFPoint& add);            // per axis: pushes one way do not add up
    const CFPoint&          GetVelocity() const                         { return m_Velocity; }
    void                    MoveToPosition(const CFPoint& target, bool shove, bool collide, bool* movedAsAsked);
    void                    ApplyMovement(const CFPoint& delta, bool shove, bool collide, bool* movedAsAsked);

    // Layout
    CFPoint                 GetStartPositionInScreenSpace() const;
    const CFPoint&          GetBrickPosition() const                    { return m_BrickPosition; }
    void                    SetBrickPosition(const CFPoint& position)   { m_BrickPosition = position; }
    bool                    GetSpawnedByBrickLayer() const              { return m_SpawnedByBrickLayer; }
    void                    SetSpawnedByBrickLayer(bool spawned)        { m_SpawnedByBrickLayer = spawned; }
    const CJString&         GetScriptingName() const                    { return m_ScriptingName; }
    void                    SetScriptingName(const char* name)          { m_ScriptingName = name; }
    uint32_t                UpdateCRCForBrick(uint32_t crc) const;      // position, then style index, big-endian

    // Plug-ins
    CBrickPlugInSimultaneous* GetPlugIns()                              { return &m_PlugIns; }
    void                    ReplaceAllPlugIns(CBrickPlugIn* plugIn)     { m_PlugIns.ReplaceAllPlugIns(plugIn); }
    void                    EditorDrawPlugIns(CBrickBaseEditorDrawParams* params);
    // The grid polygon (three pixels wide and brighter while selected) and a selected brick's
    // collision polygon, drawn at the sprite; what EditorDraw shows over the plug-ins' marks.
    void                    DrawEditorOutlines(CBrickBaseEditorDrawParams* params);
    static void             DrawArrow(CFrameInterface* frame, const CFPoint& from, const CFPoint& vector,
                                      const CColor& colour);

protected:
    CLayeredSprite*         GetLayeredSprite() const;   // the owner, which is layered whenever Initialize made it
    // Adds the hitter's strength to the partial hits; true once a whole hit is made.
    bool                    AddPartialHit(const CHitterOfBricks* hitter);
    float                   GetPartialHits() const                      { return m_PartialHits; }

private:
    CSprite*                m_pOwnerSprite;             // not owned: the sprite owns this AI
    CFPoint                 m_BrickPosition;            // "Debug/Brick Position"
    uint32_t                m_StyleSheetIndex;          // "Debug/Style Sheet"
    bool                    m_SpawnedByBrickLayer;      // "Spawned by Brick Layer"
    CJString                m_ScriptingName;            // "Name"
    CFPoint                 m_Velocity;                 // pixels per step, damped every update
    uint32_t                m_Fuse;                     // steps left; 0: none
    float                   m_PartialHits = 0.0f;       // below 1.0 between counted hits
    bool                    m_Moving;                   // ApplyMovement's re-entry guard
    CBrickPlugInSimultaneous m_PlugIns;                 // "PlugIns"
    bool                    m_PlugInsStarted;
    // The style last looked up: moving bricks ask for the outlines of every
    // brick ahead of them each step, and a list look-up reads the clock.
    mutable CBrickStyleSheet* m_pStyleCache;
    mutable uint32_t        m_StyleCacheIndex;
    mutable uint32_t        m_StyleCacheGeneration;
};

// The constant answers of every brick kind, one row per kind in one table,
// so the kinds' answers can be read and checked in one place.
enum CBrickTraitAnswer : uint8_t {
    kTraitNo = 0,
    kTraitYes,
    kTraitProperty,                                     // "Should Be Destroyed If Hit By Player Ship"
    kTraitNoPush,                                       // movable while no push of its own is pending
    kTraitByState,                                      // by the brick's motion state
    kTraitBySide,                                       // by the side a shot comes from
    kTraitAsWin                                         // the same answer as NeedToDestroyToWin
};
struct CBrickTraits {
    const char*             m_pClassName;
    const char*             m_pFriendlyName;
    const char*             m_pBaseClassName;
    CBrickTraitAnswer       m_Obstacle;                 // IsAnIndestructibleObstacle
    CBrickTraitAnswer       m_PreSpawn;                 // ShouldBePreSpawnedBeforeBrickLayerStarts
    CBrickTraitAnswer       m_Changeable;               // CanBeChangedToDifferentTypeByChangerBricks
    CBrickTraitAnswer       m_Passes;                   // HitterShouldPass, for every hitter
    CBrickTraitAnswer       m_Movable;                  // CanBeMovedByPlugIns
    CBrickTraitAnswer       m_Win;                      // NeedToDestroyToWin
    CBrickTraitAnswer       m_Ship;                     // ShouldBeDestroyedIfHitByPlayerShip
    CBrickTraitAnswer       m_Shootable;                // CanBeDestroyedByShootingFrom
    CBrickTraitAnswer       m_Collides;                 // CollidesWithBricks
};
const CBrickTraits*         FindBrickTraits(const char* className);     // ignoring case; null for an unknown kind
uint32_t                    GetBrickTraitsCount();                      // 27
const CBrickTraits&         GetBrickTraits(uint32_t i);
