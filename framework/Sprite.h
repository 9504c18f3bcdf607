#pragma once
// The drawable, moving object of the game: balls, the ship, bricks, shots,
// capsules, effects and creatures are sprites whose behaviour comes from the
// chain of sprite AIs attached to them. A sprite integrates its velocity,
// acceleration and damping once per fixed update, shows one frame of an
// animation sequence with its blit type, may time out after a number of
// updates, and lives in one sprite list, which owns it and deletes it after
// the update pass in which it was marked dead. While a demo records, each draw
// is written as a block that replays the same frame at the same place.
// Sources: Sprite.cpp; Sprite_Collide.cpp (hit tests and the pixel overlap test).

#include <cstdint>

#include "foundation/MemoryPool.h"
#include "foundation/Point.h"

class CBlitType;
class CClassInfo;
class CCollideInputs;
class CCollideOutputs;
class CFrame;
class CFrameInterface;
class CNetworkMessageStream;
class CPolygon2D;
class CSequence;
class CSpriteAI;
class CSpriteGrid;
class CSpriteList;

// Flag word of a sprite.
enum : uint32_t {
    kSpriteVisible          = 1,                        // drawn, shadowed and hit-tested
    kSpriteSolid            = 2,                        // takes part in collisions
    kSpriteDestroy          = 4,                        // dead: its list deletes it after the update pass
    kSpriteFrozen           = 8,                        // the AIs run, the sprite does not move
    kSpriteNotRecorded      = 16,                       // draws write no demo block
    kSpriteNoShadow         = 32,
    kSpriteDefaultFlags     = kSpriteVisible | kSpriteSolid
};

// Integer positions are float positions rounded half away from zero.
inline int32_t RoundSpriteCoordinate(float v)           { return v >= 0.0f ? int32_t(v + 0.5f) : int32_t(v - 0.5f); }

// The circle's bounding square against the rectangle.
bool                        CollideCircleWithRect(const CFPoint* centre, float radius, const CFRect* rect);

class CSprite : public CPooledClassBase {
public:
                            CSprite();
    virtual                 ~CSprite();                 // deletes the AI chain; does not unlink from a list

    // Virtual operations, in the order of the class's table.
    virtual void            Draw(CFrameInterface* surface);
    virtual void            DrawShadow(CFrameInterface* surface);   // at s_GlobalShadowOffset; never recorded
    virtual void            EditorDraw(CFrameInterface* surface);   // the first AI's only
    virtual void            Erase(CFrameInterface*)     {}
    virtual void            Update();                   // one fixed step
    virtual void            InitCollide(CCollideInputs* inputs);    // last position to position, bounce factors
    virtual void            ApplyCollision(CCollideOutputs* outputs);   // the resulting velocity
    virtual bool            GetIsPassable(const CSprite* other, const CCollideInputs* inputs) const;
    virtual void            GetBoundingRect(CRect* out) const;      // frame's, around the hot spot; zero without
    virtual CFPoint         GetLastPosition() const     { return m_Position; }
    virtual void            SetLastPosition(const CFPoint*) {}
    virtual void            CheckSync2();
    virtual bool            CollideCircleWithRect(CSprite* other);  // radius 8 against other's 32 x 18 box
    virtual bool            Collide(CSprite* other);    // pixel overlap of both sprites' collidable layers
    virtual CPolygon2D*     GetCollisionPolygon();      // the first AI's; null without
    virtual CFrame*         GetCurFrame() const;        // null without sequence or past its end
    virtual uint32_t        GetNumLayers() const        { return 1; }
    virtual CFrame*         GetCurFrame(uint32_t layer) const;
    virtual const CPoint&   GetLayerPosOffset(uint32_t layer) const;
    virtual bool            CheckFlag(uint32_t layer, uint32_t flags) const;   // all bits set
    virtual void            SetVisible(bool visible);
    virtual void            SetSuppressShadow(bool suppress);

    // Set-up
    void                    Reset();                    // positions, motion and frame counters to zero
    void                    SetPosition(float x, float y);          // and the integer position
    void                    SetTimeOut(uint32_t updates)            { m_TimeOut = updates; }   // 0: none
    void                    SetTimeOut(CSpriteList* list, uint32_t updates);   // and appended to list
    void                    SetFrameSequence(CSequence* sequence)   { m_pSequence = sequence; }
    void                    SetBlitType(const CBlitType* blitType)  { m_pBlitType = blitType; }
    uint32_t                GetTotalFrames() const;     // 0 without a sequence
    void                    SetAcceleration(float angle, float magnitude);  // radians
    void                    GetNextPosition(CFPoint* out) const;    // one step's move, the AIs ignored
    float                   GetDistSqrdTo(const CSprite* other) const;
    bool                    GetRandomTouchingPos(CFPoint* out) const;   // false without an opaque point found
    bool                    IsDead() const              { return (m_Flags & kSpriteDestroy) != 0; }
    void                    MarkDead()                  { m_Flags |= kSpriteDestroy; }
    // After writing m_Position directly, or changing the collision outline the sprite
    // answers: a sprite filed in its list's grid is refiled (see SpriteGrid.h).
    void                    Moved()                     { if (m_pGrid) RefileInGrid(); }
    bool                    IsFiledInGrid() const       { return m_pGrid != nullptr; }

    // The AI chain, owned
    void                    AttachAI(CSpriteAI* ai);    // at the end; then its AttachedMessage
    CSpriteAI*              DetachAIOfType(const CClassInfo* classInfo);    // unlinked alone; the caller owns it
    CSpriteAI*              FindAttachedAIOfType(const CClassInfo* classInfo) const;
    CSpriteAI*              GetFirstAI() const          { return m_pFirstAI; }

    // Hit tests; all false for an invisible sprite
    bool                    Collide(const CRect* rect) const;
    bool                    Collide(int32_t x, int32_t y) const;
    bool                    Collide(const CFrameInterface* image, int32_t x, int32_t y) const;
    // Pixel overlap of a's rectangle ra and b's rectangle rb (same size, each in
    // its image's coordinates) at the default depth. An image that is run-length
    // or of another depth is first drawn into one of two scratch images.
    static bool             CollideOnBits(const CFrameInterface* a, const CRect* ra, const CFrameInterface* b,
                                          const CRect* rb);
    static const CFrame*    GetCollideScratchImage(uint32_t i);     // 0 for a's, 1 for b's

    // Demo draw blocks
    void                    DrawToStream(CNetworkMessageStream* stream) const;
    static void             DrawToStream(CNetworkMessageStream* stream, uint32_t sequenceIndex, uint32_t frame,
                                         int32_t x, int32_t y);     // nothing for a sequence not in the list
    static void             DrawFromStream(const CNetworkMessageStream* stream);   // onto the playback surface

    float                   QuickCheck() const;         // sum of the synced values, frozen flag left out

    static void             SetGlobalShadowOffset(const CPoint* offset) { s_GlobalShadowOffset = *offset; }

    static CPoint           s_GlobalShadowOffset;       // (10, 10) at start
    static float            CollideCircleWithRectRadiusHack;    // 8

    // The sprite's state, read and written by its AIs, lists and collision passes.
    CSpriteAI*              m_pFirstAI;                 // owned, with the chain behind it
    const CBlitType*        m_pBlitType;                // BlitTrans at construction
    CFPoint                 m_Velocity;                 // pixels per update
    CFPoint                 m_Acceleration;             // added to the velocity each update
    CSprite*                m_pNext;                    // links of the list that holds the sprite
    CSprite*                m_pPrev;
    float                   m_FramePosition;            // kept by the animation AIs
    uint32_t                m_FrameIndex;
    CFPoint                 m_Position;                 // the hot spot in playfield pixels
    CPoint                  m_IntPosition;              // rounded half away from zero
    CSequence*              m_pSequence;                // shared, not owned
    float                   m_Damping;                  // 0.95 at construction; 1.0 none
    uint32_t                m_Flags;
    uint32_t                m_TimeOut;                  // updates the sprite lives; 0 none
    uint32_t                m_TimeOutCounter;           // never reset

protected:
    static CFrame*          GetSequenceFrame(CSequence* sequence, uint32_t index);     // null past the end

private:
    friend class CSpriteGrid;
    void                    RefileInGrid();

    CSpriteGrid*            m_pGrid = nullptr;          // of the list holding it, when that list keeps one
    uint32_t                m_GridSlot = 0;             // its entry there
};

extern CSprite*             g_pSpriteBeingUpdated;      // whose Update runs; null when none
