#pragma once
// The container sprites live in: an ordered, intrusive, doubly linked list
// whose order is the drawing order (first drawn first, later ones on top). The
// links live in the sprites, so nothing is allocated. The list owns its
// sprites: an update pass updates every sprite, then deletes those marked
// dead; a sprite is added once in its life, new, with null links.

#include <cstdint>

class CFrameInterface;
class CSprite;

class CSpriteList {
public:
                            CSpriteList() : m_pFirst(nullptr), m_pLast(nullptr) {}
                            ~CSpriteList()              { Destroy(); }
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

private:
    void                    Unlink(CSprite* sprite);    // a sprite known to be in the list

    CSprite*                m_pFirst;                   // drawn first
    CSprite*                m_pLast;                    // drawn last, on top
};
