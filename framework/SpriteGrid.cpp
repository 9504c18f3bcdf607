/*
 * Keeps an entry for each filed sprite, holding its order, its place box and the inputs that box
 * came from. Its slot is listed in every cell the box covers, and each cell is sorted by ascending
 * order. Filing, refiling and unfiling bump m_Changes, which queries compare to tell whether their
 * candidates are stale. A query spans, row by row, the columns its area or sweep reaches. It then
 * hands out sprites in one of three ways: by gathering and sorting candidates, by scanning every
 * spanned cell for the next order when too many queries are open, or cell by cell in any order for
 * sweeps.
 */
#include "framework/SpriteGrid.h"

#include <cstring>

#include "foundation/Assert.h"
#include "framework/Polygon2D.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"

namespace {

const float kNotPlacedYet = -9999.0f;               // a layered sprite's last position before its first update
// Cell edges and sweep fractions are worked out in single precision: every
// query reaches this much further than its area or sweep.
const float kSlack = 1.0f;
// Coordinates and moves at or beyond this magnitude count as endless; it also stands for the open
// outer edge of the border rows.
const float kFar = 1.0e30f;

// Without the library's calls, which also order NaN, at a price paid for every sprite.
template <class T> inline T Min(T a, T b) { return a < b ? a : b; }
// When either operand is NaN the comparison fails and the second operand is returned.
template <class T> inline T Max(T a, T b) { return a > b ? a : b; }
inline float Abs(float a) { return a < 0.0f ? -a : a; }

// Finite and not inverted.
inline bool IsOrdinary(const CFRect& r) {
    // A NaN side fails its comparison, so such a box is not ordinary.
    return r.left <= r.right && r.top <= r.bottom && r.left > -kFar && r.right < kFar && r.top > -kFar &&
           r.bottom < kFar;
}

inline bool IsPlaced(const CFPoint& p) {
    return !(p.x == kNotPlacedYet && p.y == kNotPlacedYet);
}

inline void Include(CFRect* box, float left, float top, float right, float bottom) {
    box->left = Min(box->left, left);
    box->top = Min(box->top, top);
    box->right = Max(box->right, right);
    box->bottom = Max(box->bottom, bottom);
}

inline void IncludeOutline(CFRect* box, const CPolygon2D* outline, const CFPoint& at) {
    if (!outline)
        return;
    const CRect& b = outline->GetBoundsRect();
    // Outline bounds are integers relative to the sprite's position, so they are shifted by it.
    Include(box, at.x + float(b.left), at.y + float(b.top), at.x + float(b.right), at.y + float(b.bottom));
}

inline bool SamePoint(const CFPoint& a, const CFPoint& b) {
    return a.x == b.x && a.y == b.y;
}

// The fractions of a move by d along one axis for which [low, high] moved by it meets [from, to].
inline void Overlapping(float low, float high, float d, float from, float to, float* first, float* last) {
    // A still axis is all or nothing: the whole move meets when the ranges already overlap, and
    // otherwise the interval is empty (first 1, last 0).
    if (d == 0.0f) {
        const bool meets = low <= to && high >= from;
        *first = meets ? 0.0f : 1.0f;
        *last = meets ? 1.0f : 0.0f;
        return;
    }
    // a and b are the fractions at which the moving range's edges reach the far sides; a negative
    // d swaps which one is smaller, hence Min and Max. E.g. [0,10] moving 20 against [25,40] gives
    // a = 2 and b = 0.75, so first is 0.75 and last is 1.
    const float a = (to - low) / d, b = (from - high) / d;
    *first = Max(Min(a, b), 0.0f);
    *last = Min(Max(a, b), 1.0f);
}

}  // namespace

// ---- The grid ----------------------------------------------------------------------

CSpriteGrid::CSpriteGrid(const CRect& area, int32_t cellSize)
    : m_Left(float(area.left)), m_Top(float(area.top)), m_CellSize(float(cellSize > 0 ? cellSize : 1)),
      m_InvCellSize(1.0f / m_CellSize), m_Columns(1), m_Rows(1), m_pCells(nullptr), m_NumFiled(0),
      m_FrontOrder(0), m_BackOrder(1), m_Changes(0), m_OpenQueries(0) {
    const int32_t size = cellSize > 0 ? cellSize : 1;
    const int32_t width = area.right - area.left, height = area.bottom - area.top;
    // Partial cells round up: width 1000 with cell 64 gives (1000+63)/64 = 16 columns. A width not
    // above one cell, negative included, gives one column.
    m_Columns = width > size ? (width + size - 1) / size : 1;
    m_Rows = height > size ? (height + size - 1) / size : 1;
    if (m_Columns > 0x7FFF)
        m_Columns = 0x7FFF;                         // cells are numbered in 16 bits
    // Rows are capped so that a query's m_Span table, sized kMaxRows, holds every row.
    if (m_Rows > kMaxRows)
        m_Rows = kMaxRows;
    m_pCells = new CCell[m_Columns * m_Rows];
}

CSpriteGrid::~CSpriteGrid() {
    // Each sprite still filed has its grid pointer cleared, so none is left pointing at this grid.
    for (CEntry& entry : m_Entries)
        if (entry.m_pSprite)
            entry.m_pSprite->m_pGrid = nullptr;
    delete[] m_pCells;
}

int32_t CSpriteGrid::ColumnOf(float x) const {
    // Clamped before the conversion: a sprite far away (or not a number) lands on the border.
    const float c = (x - m_Left) * m_InvCellSize;
    // The negated test also catches NaN, and clamping the top before converting keeps huge values
    // out of the integer conversion. With m_Left 0 and cell 64, x 130 gives column 2 and x -5
    // gives 0.
    if (!(c >= 0.0f))
        return 0;
    if (c >= float(m_Columns - 1))
        return m_Columns - 1;
    return int32_t(c);
}

int32_t CSpriteGrid::RowOf(float y) const {
    const float r = (y - m_Top) * m_InvCellSize;
    if (!(r >= 0.0f))
        return 0;
    if (r >= float(m_Rows - 1))
        return m_Rows - 1;
    return int32_t(r);
}

CFRect CSpriteGrid::GetPlace(CSprite* sprite) {
    const CFPoint position = sprite->m_Position;
    const CFPoint last = sprite->GetLastPosition();
    const CPolygon2D* outline = sprite->GetCollisionPolygon();
    CFRect box(position.x, position.y, position.x, position.y);
    IncludeOutline(&box, outline, position);
    // The last position widens the box only once it is placed and differs: position (100,50), last
    // (90,50) and outline bounds -8..8 give the box (82,42)-(108,58).
    if (IsPlaced(last) && !SamePoint(last, position)) {
        Include(&box, last.x, last.y, last.x, last.y);
        IncludeOutline(&box, outline, last);
    }
    return box;
}

CRect CSpriteGrid::GetFiledCells(const CSprite* sprite) const {
    if (sprite->m_pGrid != this)
        return CRect(0, 0, -1, -1);
    const CEntry& entry = m_Entries[sprite->m_GridSlot];
    return CRect(entry.m_Cells[0], entry.m_Cells[1], entry.m_Cells[2], entry.m_Cells[3]);
}

void CSpriteGrid::FileAtEnd(CSprite* sprite) {
    // Back orders count up from 1 and front orders count down from 0, so every order is unique and
    // every front-filed sprite precedes every back-filed one.
    File(sprite, m_BackOrder++);
}

void CSpriteGrid::FileAtBeginning(CSprite* sprite) {
    File(sprite, m_FrontOrder--);
}

void CSpriteGrid::FileInPlaceOf(CSprite* old, CSprite* replacement) {
    if (old->m_pGrid != this) {
        FileAtEnd(replacement);
        return;
    }
    // The order is read before Unfile frees the slot, so the replacement takes old's place in list
    // order.
    const int64_t order = m_Entries[old->m_GridSlot].m_Order;
    Unfile(old);
    File(replacement, order);
}

void CSpriteGrid::File(CSprite* sprite, int64_t order) {
    if (sprite->m_pGrid)
        sprite->m_pGrid->Unfile(sprite);            // a sprite lives in one list at a time
    uint32_t slot;
    // Freed slots are reused last-in first-out; the entry table only grows when no slot is free.
    if (m_FreeSlots.GetCount()) {
        slot = m_FreeSlots[m_FreeSlots.GetCount() - 1];
        m_FreeSlots.SetNumItems(m_FreeSlots.GetCount() - 1);
    } else {
        slot = m_Entries.GetCount();
        m_Entries.Add();
    }
    CEntry& entry = m_Entries[slot];
    entry.m_pSprite = sprite;
    entry.m_Order = order;
    entry.m_Place = CFRect(0.0f, 0.0f, -1.0f, -1.0f);
    sprite->m_pGrid = this;
    sprite->m_GridSlot = slot;
    ++m_NumFiled;
    Place(slot);
    AddToCells(slot, entry.m_Cells);
}

void CSpriteGrid::Unfile(CSprite* sprite) {
    if (sprite->m_pGrid != this)
        return;
    const uint32_t slot = sprite->m_GridSlot;
    // The cells removed are those recorded at the last placing, which are the cells the slot was
    // added to.
    RemoveFromCells(slot, m_Entries[slot].m_Cells);
    m_Entries[slot].m_pSprite = nullptr;
    // The entry keeps its slot with a null sprite, and loops over m_Entries skip such entries.
    m_FreeSlots.Add(slot);
    sprite->m_pGrid = nullptr;
    --m_NumFiled;
}

bool CSpriteGrid::Place(uint32_t slot) {
    CEntry& entry = m_Entries[slot];
    CSprite* sprite = entry.m_pSprite;
    const CFRect before = entry.m_Place;
    entry.m_Place = GetPlace(sprite);
    // These inputs are kept so that RefileIfMoved can detect a move without working out the place
    // again.
    entry.m_Position = sprite->m_Position;
    entry.m_LastPosition = sprite->GetLastPosition();
    entry.m_pOutline = sprite->GetCollisionPolygon();
    entry.m_OutlineBounds = entry.m_pOutline ? entry.m_pOutline->GetBoundsRect() : CRect(0, 0, 0, 0);
    // Corners are clamped to the grid, so a box wholly outside it lands in the border cells.
    entry.m_Cells[0] = int16_t(ColumnOf(entry.m_Place.left));
    entry.m_Cells[1] = int16_t(RowOf(entry.m_Place.top));
    entry.m_Cells[2] = int16_t(ColumnOf(entry.m_Place.right));
    entry.m_Cells[3] = int16_t(RowOf(entry.m_Place.bottom));
    return !(before == entry.m_Place);
}

void CSpriteGrid::Refile(CSprite* sprite) {
    if (sprite->m_pGrid != this)
        return;
    const uint32_t slot = sprite->m_GridSlot;
    CEntry& entry = m_Entries[slot];
    int16_t before[4];
    // Place overwrites m_Cells, so the old cell rectangle is saved first to know which cells to
    // remove from.
    memcpy(before, entry.m_Cells, sizeof(before));
    if (!Place(slot))
        return;
    // Queries that sorted out sprites by their places must look again.
    ++m_Changes;
    // A place that changed but still covers the same cells only needs the change count bumped.
    if (memcmp(before, entry.m_Cells, sizeof(before)) == 0)
        return;
    RemoveFromCells(slot, before);
    AddToCells(slot, entry.m_Cells);
}

void CSpriteGrid::RefileIfMoved(CSprite* sprite) {
    if (sprite->m_pGrid != this)
        return;
    const CEntry& entry = m_Entries[sprite->m_GridSlot];
    const CPolygon2D* outline = sprite->GetCollisionPolygon();
    // The same positions, the same outline pointer and the same outline bounds leave the place
    // unchanged, so nothing is recomputed.
    if (SamePoint(entry.m_Position, sprite->m_Position) && SamePoint(entry.m_LastPosition, sprite->GetLastPosition()) &&
        entry.m_pOutline == outline && (!outline || entry.m_OutlineBounds == outline->GetBoundsRect()))
        return;
    Refile(sprite);
}

void CSpriteGrid::RefileAll() {
    for (CEntry& entry : m_Entries)
        if (entry.m_pSprite)
            Refile(entry.m_pSprite);
}

void CSpriteGrid::AddToCells(uint32_t slot, const int16_t* cells) {
    ++m_Changes;
    const int64_t order = m_Entries[slot].m_Order;
    for (int32_t row = cells[1]; row <= cells[3]; ++row)
        for (int32_t column = cells[0]; column <= cells[2]; ++column) {
            CCell& cell = CellAt(column, row);
            // Most sprites join at the back of the list, so at the back of their cells.
            uint32_t at = cell.GetCount();
            // Scanning back from the end keeps the cell ascending: with orders -2, 1, 5, a new
            // order 3 stops at index 2.
            while (at > 0 && cell[at - 1].m_Order > order)
                --at;
            CCellItem* item = cell.InsertAt(at);
            item->m_Order = order;
            item->m_Slot = slot;
        }
}

void CSpriteGrid::RemoveFromCells(uint32_t slot, const int16_t* cells) {
    ++m_Changes;
    const int64_t order = m_Entries[slot].m_Order;
    for (int32_t row = cells[1]; row <= cells[3]; ++row)
        for (int32_t column = cells[0]; column <= cells[2]; ++column) {
            CCell& cell = CellAt(column, row);
            // Orders are unique, so the first item not before the sprite's order is the sprite's
            // own item whenever the cell holds it.
            const uint32_t at = FirstAfter(cell, order - 1);
            if (at < cell.GetCount() && cell[at].m_Slot == slot)
                cell.RemoveByIndex(at);
        }
}

// Cells are short: halving down to a handful, then a straight scan.
uint32_t CSpriteGrid::FirstAfter(const CCell& cell, int64_t order) {
    uint32_t low = 0, high = cell.GetCount();
    const CCellItem* items = cell.GetItems();
    // For items [1,3,5,7,9,11] asked for 5, the middle item 7 sets high to 3; the scan then passes
    // 1, 3 and 5 and returns index 3.
    while (high - low > 4) {
        const uint32_t middle = low + (high - low) / 2;
        if (items[middle].m_Order > order)
            high = middle;
        else
            low = middle + 1;
    }
    while (low < high && items[low].m_Order <= order)
        ++low;
    return low;
}

// Insertion sort for the short runs queries gather, after Shell's gaps for long ones.
void CSpriteGrid::SortByOrder(CCellItem* items, uint32_t count) {
    static const uint32_t kGaps[] = {701, 301, 132, 57, 23, 10, 4, 1};
    for (uint32_t gap : kGaps) {
        // Gaps not below the count are skipped. The last gap, 1, is a plain insertion sort, so the
        // result is fully ascending.
        if (gap >= count)
            continue;
        for (uint32_t i = gap; i < count; ++i) {
            const CCellItem item = items[i];
            uint32_t j = i;
            for (; j >= gap && items[j - gap].m_Order > item.m_Order; j -= gap)
                items[j] = items[j - gap];
            items[j] = item;
        }
    }
}

// ---- Queries -----------------------------------------------------------------------

CSpriteListQuery::CSpriteListQuery(const CSpriteList* list, const CFRect& area, CWalk walk)
    : m_pList(list), m_pGrid(walk != kWalkWholeList ? list->GetGrid() : nullptr), m_Mode(kWalking),
      m_Started(false), m_Swept(false), m_Box(area), m_Move(0.0f, 0.0f), m_pCurrent(nullptr),
      m_LastOrder(INT64_MIN), m_pGathered(nullptr), m_NextGathered(0), m_ChangesSeen(0), m_FirstRow(0),
      m_LastRow(-1), m_RowStep(1), m_ColumnStep(1), m_Row(0), m_Column(0), m_Item(0) {
    // m_pGrid stays null for a whole-list walk, which leaves the query in kWalking.
    Open(walk);
}

CSpriteListQuery::CSpriteListQuery(const CSpriteList* list, const CFRect& box, const CFPoint& move, CWalk walk)
    : m_pList(list), m_pGrid(walk != kWalkWholeList ? list->GetGrid() : nullptr), m_Mode(kWalking),
      m_Started(false), m_Swept(true), m_Box(box), m_Move(move), m_pCurrent(nullptr), m_LastOrder(INT64_MIN),
      m_pGathered(nullptr), m_NextGathered(0), m_ChangesSeen(0), m_FirstRow(0), m_LastRow(-1), m_RowStep(1),
      m_ColumnStep(1), m_Row(0), m_Column(0), m_Item(0) {
    Open(walk);
}

CSpriteListQuery::~CSpriteListQuery() {
    // Gathering arrays are taken by depth, so queries must close in the reverse of the order they
    // opened.
    if (m_Mode == kGathering)
        --m_pGrid->m_OpenQueries;
}

void CSpriteListQuery::Open(CWalk walk) {
    // Odd areas and moves (inverted, endless, not a number) are answered by the walk over everything.
    if (!m_pGrid || !IsOrdinary(m_Box) || !(Abs(m_Move.x) < kFar && Abs(m_Move.y) < kFar))
        return;
    // Rows reach from the higher to the lower of the start and end boxes, plus slack: top 100,
    // bottom 120 and move y -50 span y 49 to 121.
    m_FirstRow = m_pGrid->RowOf(Min(m_Box.top, m_Box.top + m_Move.y) - kSlack);
    m_LastRow = m_pGrid->RowOf(Max(m_Box.bottom, m_Box.bottom + m_Move.y) + kSlack);
    m_ChangesSeen = m_pGrid->m_Changes;
    // Any-order walking applies only to sweeps; an area query asked for it gathers instead.
    if (walk == kAnyOrder && m_Swept) {
        // Rows are spanned as the walk reaches them: most such walks end early.
        m_Mode = kSweeping;
        // A zero move counts as forward.
        m_RowStep = m_Move.y < 0.0f ? -1 : 1;
        m_ColumnStep = m_Move.x < 0.0f ? -1 : 1;
        m_Row = m_RowStep > 0 ? m_FirstRow : m_LastRow;
        SpanRow(m_Row);
        m_Column = m_ColumnStep > 0 ? m_Span[m_Row][0] : m_Span[m_Row][1];
        return;
    }
    for (int32_t row = m_FirstRow; row <= m_LastRow; ++row)
        SpanRow(row);
    // Past kMaxDepth nested gatherers no gathering array is left, so the query scans instead.
    if (m_pGrid->m_OpenQueries >= CSpriteGrid::kMaxDepth) {
        m_Mode = kScanning;
        return;
    }
    m_Mode = kGathering;
    m_pGathered = &m_pGrid->m_Gathered[m_pGrid->m_OpenQueries++];
    Gather();
}

void CSpriteListQuery::SpanRow(int32_t row) {
    float left = m_Box.left, right = m_Box.right;
    if (m_Swept) {
        // The stretch of the sweep whose box meets the row's band, and where the box goes meanwhile.
        const float cell = m_pGrid->GetCellSize();
        // Border rows reach to infinity, which matches how ColumnOf and RowOf clamp.
        const float bandTop = row == 0 ? -kFar : m_pGrid->m_Top + float(row) * cell - kSlack;
        const float bandBottom = row == m_pGrid->GetRows() - 1 ? kFar : m_pGrid->m_Top + float(row + 1) * cell + kSlack;
        float from, to;
        Overlapping(m_Box.top, m_Box.bottom, m_Move.y, bandTop, bandBottom, &from, &to);
        if (from > to)
            from = to = from > 1.0f ? 1.0f : 0.0f;  // only rounding misses a row of the sweep's extent
        // These are the box's columns over that stretch of the move: left 0, right 10, move x 100
        // and fractions 0.25 to 0.5 give 25 to 60 before slack.
        left += Min(from * m_Move.x, to * m_Move.x);
        right += Max(from * m_Move.x, to * m_Move.x);
    }
    m_Span[row][0] = int16_t(m_pGrid->ColumnOf(left - kSlack));
    m_Span[row][1] = int16_t(m_pGrid->ColumnOf(right + kSlack));
}

bool CSpriteListQuery::Meets(const CFRect& place) const {
    // The place is widened by the slack on each side, matching the slack used for the spans.
    const float top = place.top - kSlack, bottom = place.bottom + kSlack;
    const float left = place.left - kSlack, right = place.right + kSlack;
    if (!m_Swept)
        return m_Box.left <= right && m_Box.right >= left && m_Box.top <= bottom && m_Box.bottom >= top;
    // Some fraction of the move must bring the box over the place on both axes at once.
    float from, to;
    Overlapping(m_Box.top, m_Box.bottom, m_Move.y, top, bottom, &from, &to);
    if (from > to)
        return false;
    const float a = from * m_Move.x, b = to * m_Move.x;
    return m_Box.left + Min(a, b) <= right && m_Box.right + Max(a, b) >= left;
}

void CSpriteListQuery::Gather() {
    CArrayPOD<CItem>& gathered = *m_pGathered;
    gathered.SetNumItems(0);
    const CSpriteGrid::CEntry* entries = m_pGrid->m_Entries.GetItems();
    for (int32_t row = m_FirstRow; row <= m_LastRow; ++row) {
        const CSpriteGrid::CCell* cell = &m_pGrid->CellAt(m_Span[row][0], row);
        for (int32_t column = m_Span[row][0]; column <= m_Span[row][1]; ++column, ++cell) {
            const uint32_t count = cell->GetCount();
            const CItem* items = cell->GetItems();
            // Once started, each cell is read only past the last order handed out, so nothing
            // already given comes back after a regather.
            for (uint32_t i = m_Started ? CSpriteGrid::FirstAfter(*cell, m_LastOrder) : 0; i < count; ++i)
                if (Meets(entries[items[i].m_Slot].m_Place))
                    gathered.Add(items[i]);
        }
    }
    // Sorting puts the candidates from all cells into list order.
    CSpriteGrid::SortByOrder(gathered.GetItems(), gathered.GetCount());
    m_NextGathered = 0;
    m_ChangesSeen = m_pGrid->m_Changes;
}

CSprite* CSpriteListQuery::Next() {
    switch (m_Mode) {
    case kWalking:
        // The first call starts at the list's head; once the end is reached, m_pCurrent stays
        // null.
        m_pCurrent = m_Started ? (m_pCurrent ? m_pCurrent->m_pNext : nullptr) : m_pList->GetFirst();
        m_Started = true;
        return m_pCurrent;
    case kGathering:
        return NextGathered();
    case kScanning:
        return NextByScan();
    case kSweeping:
        return NextInAnyOrder();
    }
    return nullptr;
}

CSprite* CSpriteListQuery::NextGathered() {
    // Anything filed, moved or gone since the gathering: gathered again from where the walk stands.
    if (m_ChangesSeen != m_pGrid->m_Changes)
        Gather();
    const CArrayPOD<CItem>& gathered = *m_pGathered;
    // A sprite filed in several cells was gathered once from each: the copies sit together.
    while (m_NextGathered < gathered.GetCount() && m_Started && gathered[m_NextGathered].m_Order <= m_LastOrder)
        ++m_NextGathered;
    m_Started = true;
    if (m_NextGathered == gathered.GetCount())
        return m_pCurrent = nullptr;
    const CItem& item = gathered[m_NextGathered++];
    m_LastOrder = item.m_Order;
    return m_pCurrent = m_pGrid->m_Entries[item.m_Slot].m_pSprite;
}

CSprite* CSpriteListQuery::NextByScan() {
    // No memory is kept between steps: each step takes the smallest order after the last one over
    // every spanned cell, so changes show up without regathering.
    int64_t best = INT64_MAX;
    uint32_t bestSlot = 0;
    for (int32_t row = m_FirstRow; row <= m_LastRow; ++row) {
        const CSpriteGrid::CCell* cell = &m_pGrid->CellAt(m_Span[row][0], row);
        for (int32_t column = m_Span[row][0]; column <= m_Span[row][1]; ++column, ++cell) {
            const uint32_t at = CSpriteGrid::FirstAfter(*cell, m_LastOrder);
            // A sprite filed in several cells carries the same order in each, so it wins only
            // once.
            if (at < cell->GetCount() && (*cell)[at].m_Order < best) {
                best = (*cell)[at].m_Order;
                bestSlot = (*cell)[at].m_Slot;
            }
        }
    }
    m_Started = true;
    if (best == INT64_MAX)
        return m_pCurrent = nullptr;
    m_LastOrder = best;
    return m_pCurrent = m_pGrid->m_Entries[bestSlot].m_pSprite;
}

CSprite* CSpriteListQuery::NextInAnyOrder() {
    BRIX_ASSERT(m_ChangesSeen == m_pGrid->m_Changes);  // nothing may change while such a walk runs
    // The walk resumes at the saved row, column and item, so each call continues from where the
    // last one returned.
    while (m_Row >= m_FirstRow && m_Row <= m_LastRow) {
        const CSpriteGrid::CCell& cell = m_pGrid->CellAt(m_Column, m_Row);
        while (m_Item < cell.GetCount()) {
            const CSpriteGrid::CEntry& entry = m_pGrid->m_Entries[cell[m_Item++].m_Slot];
            if (Meets(entry.m_Place) && !SeenInAnEarlierCell(entry.m_Cells))
                return m_pCurrent = entry.m_pSprite;
        }
        m_Item = 0;
        m_Column += m_ColumnStep;
        // Leaving the row's span moves on to the next row, whose span is worked out only at this
        // point.
        if (m_Column < m_Span[m_Row][0] || m_Column > m_Span[m_Row][1]) {
            m_Row += m_RowStep;
            if (m_Row < m_FirstRow || m_Row > m_LastRow)
                break;
            SpanRow(m_Row);
            m_Column = m_ColumnStep > 0 ? m_Span[m_Row][0] : m_Span[m_Row][1];
        }
    }
    return m_pCurrent = nullptr;
}

// Whether a sprite filed over cells (first column, first row, last column, last row)
// also lies in a cell this walk visited before the one it stands in.
bool CSpriteListQuery::SeenInAnEarlierCell(const int16_t* cells) const {
    // Meets depends only on the place, so a sprite that meets now and lies in any cell visited
    // earlier was already handed out there.
    const int32_t row = m_Row, column = m_Column;
    // In this row, earlier cells run from the span's start up to the current column. E.g. with
    // step +1, span 2..6, column 4 and sprite cells 3..5, max(3,2) = 3 < 4, so the sprite was
    // already seen.
    if (m_ColumnStep > 0 ? Max(int32_t(cells[0]), int32_t(m_Span[row][0])) < column
                         : Min(int32_t(cells[2]), int32_t(m_Span[row][1])) > column)
        return true;
    // Earlier rows are checked only where the sprite also lies, and they count only when its
    // columns overlap that row's span.
    const int32_t from = m_RowStep > 0 ? Max(int32_t(cells[1]), m_FirstRow) : row + 1;
    const int32_t to = m_RowStep > 0 ? row - 1 : Min(int32_t(cells[3]), m_LastRow);
    for (int32_t r = from; r <= to; ++r)
        if (cells[0] <= m_Span[r][1] && cells[2] >= m_Span[r][0])
            return true;
    return false;
}
