/*
 * Implements the sprite list by rewriting the m_pPrev and m_pNext links stored in the sprites, and
 * keeps the optional grid in step with them. Each add, replace and unlink changes the links and,
 * when a grid exists, files or unfiles the same sprite there in the matching place. Counting,
 * indexing and membership tests walk from m_pFirst, so each takes time linear in the list's
 * length. Every deletion here unlinks the sprite first, so no deleted sprite stays filed in the
 * grid.
 */
#include "framework/SpriteList.h"

#include "framework/Sprite.h"
#include "framework/SpriteGrid.h"
#include "framework/SyncCheck.h"

CSpriteList::~CSpriteList() {
    // Destroy runs while the grid still exists, because each Unlink unfiles through m_pGrid;
    // deleting the grid first would leave Unlink using freed memory.
    Destroy();
    delete m_pGrid;
}

void CSpriteList::UseGrid(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cellSize) {
    delete m_pGrid;
    m_pGrid = new CSpriteGrid(CRect(left, top, right, bottom), cellSize);
    // The sprites already in the list are filed in list order, so the grid starts out in the same
    // order as the list.
    for (CSprite* s = m_pFirst; s; s = s->m_pNext)
        m_pGrid->FileAtEnd(s);
}

void CSpriteList::DropGrid() {
    delete m_pGrid;
    m_pGrid = nullptr;
}

void CSpriteList::AddToEnd(CSprite* sprite) {
    // m_pNext is not set here, so the sprite must arrive with a null m_pNext or walks would run on
    // into its stale successor.
    sprite->m_pPrev = m_pLast;
    if (m_pLast)
        m_pLast->m_pNext = sprite;
    else
        m_pFirst = sprite;
    m_pLast = sprite;
    if (m_pGrid)
        m_pGrid->FileAtEnd(sprite);
}

void CSpriteList::AddToBegining(CSprite* sprite) {
    sprite->m_pNext = m_pFirst;
    if (m_pFirst)
        m_pFirst->m_pPrev = sprite;
    else
        m_pLast = sprite;
    m_pFirst = sprite;
    if (m_pGrid)
        m_pGrid->FileAtBeginning(sprite);
}

void CSpriteList::Replace(CSprite* old, CSprite* replacement) {
    if (m_pFirst == old)
        m_pFirst = replacement;
    if (m_pLast == old)
        m_pLast = replacement;
    if (old->m_pPrev)
        old->m_pPrev->m_pNext = replacement;
    if (old->m_pNext)
        old->m_pNext->m_pPrev = replacement;
    // Old's own links are never changed above, so they can still be read here and the replacement
    // takes exactly old's place.
    replacement->m_pPrev = old->m_pPrev;
    replacement->m_pNext = old->m_pNext;
    if (m_pGrid)
        m_pGrid->FileInPlaceOf(old, replacement);
}

void CSpriteList::Unlink(CSprite* sprite) {
    if (m_pGrid)
        m_pGrid->Unfile(sprite);
    // A null m_pPrev means the sprite is first; unlinking the only sprite leaves both m_pFirst and
    // m_pLast null. The sprite's own links are not cleared.
    if (sprite->m_pPrev)
        sprite->m_pPrev->m_pNext = sprite->m_pNext;
    else
        m_pFirst = sprite->m_pNext;
    if (sprite->m_pNext)
        sprite->m_pNext->m_pPrev = sprite->m_pPrev;
    else
        m_pLast = sprite->m_pPrev;
}

void CSpriteList::Remove(CSprite* sprite) {
    for (CSprite* s = m_pFirst; s; s = s->m_pNext)
        if (s == sprite) {
            Unlink(sprite);
            return;
        }
}

void CSpriteList::Destroy(CSprite* sprite) {
    // The linear walk makes a sprite that is not in this list a no-op, instead of an Unlink that
    // would rewrite another list's links.
    if (GetSpriteIndex(sprite) < 0)
        return;
    Unlink(sprite);
    delete sprite;
}

void CSpriteList::Destroy() {
    while (CSprite* sprite = m_pFirst) {
        Unlink(sprite);
        delete sprite;
    }
}

uint32_t CSpriteList::GetNum() const {
    uint32_t count = 0;
    for (const CSprite* s = m_pFirst; s; s = s->m_pNext)
        ++count;
    return count;
}

CSprite* CSpriteList::GetSprite(uint32_t i) const {
    CSprite* s = m_pFirst;
    // For example, i = 2 steps twice and gives the third sprite, and an index past the end stops
    // at null.
    for (; s && i; --i)
        s = s->m_pNext;
    return s;
}

int CSpriteList::GetSpriteIndex(const CSprite* sprite) const {
    int index = 0;
    for (const CSprite* s = m_pFirst; s; s = s->m_pNext, ++index)
        if (s == sprite)
            return index;
    return -1;
}

// A sprite may delete itself while it updates, so each successor is taken
// first; one appended while the last sprite updates waits for the next pass.
// The dead are known to be in the list: each leaves it in constant time.
void CSpriteList::Update() {
    for (CSprite* s = m_pFirst; s;) {
        CSprite* next = s->m_pNext;
        s->Update();
        s = next;
    }
    for (CSprite* s = m_pFirst; s;) {
        CSprite* next = s->m_pNext;
        if (s->m_Flags & kSpriteDestroy) {
            Unlink(s);
            delete s;
        }
        s = next;
    }
}

void CSpriteList::Draw(CFrameInterface* surface) {
    for (CSprite* s = m_pFirst; s; s = s->m_pNext)
        s->Draw(surface);
}

void CSpriteList::DrawShadows(CFrameInterface* surface) {
    for (CSprite* s = m_pFirst; s; s = s->m_pNext)
        s->DrawShadow(surface);
}

void CSpriteList::EditorDraw(CFrameInterface* surface) {
    for (CSprite* s = m_pFirst; s; s = s->m_pNext)
        s->EditorDraw(surface);
}

void CSpriteList::DoToAll(void (*fn)(CSprite*, int), int value) {
    if (!fn)
        return;
    for (CSprite* s = m_pFirst; s; s = s->m_pNext)
        fn(s, value);
}

uint32_t CSpriteList::CountVisible() const {
    uint32_t count = 0;
    for (const CSprite* s = m_pFirst; s; s = s->m_pNext)
        if (s->m_Flags & kSpriteVisible)
            ++count;
    return count;
}

void CSpriteList::CheckSync2() {
    CheckSyncFunc<unsigned int>(GetNum());
    for (CSprite* s = m_pFirst; s; s = s->m_pNext)
        s->CheckSync2();
}

float CSpriteList::QuickCheck() const {
    // For example, two sprites whose checks are 1.5 and 0.5 give 2 + 1.5 + 0.5 = 4.0.
    float sum = float(GetNum());
    for (const CSprite* s = m_pFirst; s; s = s->m_pNext)
        sum += s->QuickCheck();
    return sum;
}
