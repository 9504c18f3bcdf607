#pragma once
// The container sprites live in: an ordered, intrusive, doubly linked list
// whose order is the drawing order (first drawn first, later ones on top). The
// links live in the sprites, so nothing is allocated. The list owns its
// sprites: an update pass updates every sprite, then deletes those marked
// dead; a sprite is added once in its life, new, with null links.
// A list that many sprites are looked up in by place (the playfield's bricks)
// keeps a grid of them (UseGrid, SpriteGrid.h); it changes none of the
// passes below except that the polygon pass visits only the cells a sweep
// crosses.

#include <cstdint>

class CCollideInputs;
class CCollideOutputs;
class CFrameInterface;
class CPolygon2D;
class CSprite;
class CSpriteGrid;
template <class T> class CPoint2DTemplate;
typedef CPoint2DTemplate<float> CFPoint;

class CSpriteList {
public:
                            CSpriteList() : m_pFirst(nullptr), m_pLast(nullptr), m_pGrid(nullptr) {}
                            ~CSpriteList();             // every sprite, then the grid
                            CSpriteList(const CSpriteList&) = delete;
    CSpriteList&            operator=(const CSpriteList&) = delete;

    void                    Add(CSprite* sprite)        { AddToEnd(sprite); }
    void                    AddToEnd(CSprite* sprite);
    void                    AddToBegining(CSprite* sprite);
    void                    Replace(CSprite* old, CSprite* replacement);   // old is left as it was
    void                    Remove(CSprite* sprite);    // when in the list; the sprite's own links stay
    void                    Destroy(CSprite* sprite);   // removed and deleted when in the list
    void                    Destroy();                  // every sprite

    uint32_t                GetNum() const;
    CSprite*                GetSprite(uint32_t i) const;    // null past the end
    int                     GetSpriteIndex(const CSprite* sprite) const;   // -1 when not in the list
    CSprite*                GetFirst() const            { return m_pFirst; }
    CSprite*                GetLast() const             { return m_pLast; }
    bool                    IsEmpty() const             { return m_pFirst == nullptr; }

    // From now on the sprites are filed in a grid of square cells over the area
    // (the sprites already in the list too); a second call starts a new grid.
    void                    UseGrid(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cellSize);
    void                    DropGrid();                 // back to walking the whole list
    CSpriteGrid*            GetGrid() const             { return m_pGrid; }   // null when none

    // Passes, first to last
    void                    Update();                   // every sprite, then the dead ones deleted
    void                    Draw(CFrameInterface* surface);
    void                    DrawShadows(CFrameInterface* surface);
    void                    EditorDraw(CFrameInterface* surface);
    void                    Erase(CFrameInterface*)     {}
    // fn must neither delete nor unlink the sprite it is given.
    void                    DoToAll(void (*fn)(CSprite*, int), int value);
    uint32_t                CountVisible() const;
    void                    CheckSync2();               // the count, then each sprite
    float                   QuickCheck() const;         // the count plus each sprite's

    // Collision passes (SpriteList_Collide.cpp). Callbacks get the sprite of the list
    // walked first; they may mark sprites dead but never unlink them.
    typedef void            (*COverlapCallback)(CSprite* sprite, CSprite* other, int data);
    typedef void            (*CPolygonCallback)(CSprite* mover, CSprite* obstacle, bool passable,
                                                const CCollideOutputs& outputs);
    // Each visible sprite of this list against every sprite of other that it overlaps
    // (each pair once when other is this list): fnA(this one, other one, dataA), then fnB
    // the other way round; either may be null. True when any pair overlapped.
    bool                    Collide(COverlapCallback fnA, int dataA, CSpriteList* other, COverlapCallback fnB,
                                    int dataB);
    bool                    Collide(COverlapCallback fnA, int dataA, CSprite* single, COverlapCallback fnB,
                                    int dataB);
    // Only the nearest overlapping sprite of other, by the circle-and-rectangle test.
    bool                    CollideCircleWithRect(COverlapCallback fnA, int dataA, CSpriteList* other,
                                                  COverlapCallback fnB, int dataB);
    // Every visible, live mover swept along its move of this step against this list's
    // solid sprites; true when any mover was stopped.
    bool                    CollidePolyons(CPolygonCallback fn, CSpriteList* movers);
    bool                    AutoCollidePolygons(CPolygonCallback fn, CSprite* mover, CCollideOutputs* out);
    // Up to five contacts a step; the fifth undoes the step and keeps the bounced velocity.
    bool                    PolygonCollideDoBounce(CPolygonCallback fn, CFPoint* position, const CCollideInputs* in,
                                                   CCollideOutputs* out, CSprite** hit, CSprite* mover);
    // One sweep from position by in's move; out and hit optional. Also a query of its own.
    bool                    PolygonCheckCollide(CPolygonCallback fn, CFPoint* position, const CCollideInputs* in,
                                                CCollideOutputs* out, CSprite** hit, CSprite* mover);
    // Whether the sweep meets any obstacle (PolygonCheckCollide without out or hit). The
    // obstacle met goes into *blocker, when given; one there already (a sprite of this
    // list) is asked first, as sweeps from one place keep meeting the same obstacle.
    bool                    PolygonCheckBlocked(CFPoint* position, const CCollideInputs* in, CSprite* mover,
                                                CSprite** blocker);

private:
    void                    Unlink(CSprite* sprite);    // a sprite known to be in the list
    // Whether the sweep meets t, the contact into candidate when it is earlier than the one
    // there; without a candidate only whether it meets t at all.
    bool                    SweepMeets(CSprite* t, CSprite* mover, const CPolygon2D* polygon, CFPoint* position,
                                       const CCollideInputs* in, CCollideOutputs* candidate) const;

    CSprite*                m_pFirst;                   // drawn first
    CSprite*                m_pLast;                    // drawn last, on top
    CSpriteGrid*            m_pGrid;                    // owned; null when the list keeps none
};
