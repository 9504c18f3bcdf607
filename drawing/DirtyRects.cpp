/*
 * Records which parts of a picture were marked, using a grid of cells that each hold a dirty flag
 * and the smallest rectangle covering their marks, plus one bit per cell in per-row 64-bit words.
 * Initialize sizes the arrays from the picture size and cell shifts, and every cell starts clean.
 * SetDirty(rect) clips the rectangle, widens the bounds of each touched cell and sets its bit.
 * SetClean and the grid operators keep each cell's bit equal to its flag, so NextDirty can skip
 * clean cells a word at a time. BuildDirtyRect joins marked cells into rectangles, and
 * EstimateCopyCost prices those rectangles.
 */
#include "drawing/DirtyRects.h"

#include <cstdlib>
#include <cstring>

namespace {

// Limits value to 0..high; for example Clamp(9, 7) is 7 and Clamp(-1, 7) is 0.
int32_t Clamp(int32_t value, int32_t high) {
    return value < 0 ? 0 : (value > high ? high : value);
}

} // namespace

CDirtyRects::CDirtyRects()
    : m_Width(0), m_Height(0), m_CellsAcross(0), m_CellsDown(0), m_pRowTable(nullptr), m_pCells(nullptr),
      m_CellWidth(0), m_CellHeight(0), m_ShiftX(5), m_ShiftY(5), m_pRowBits(nullptr), m_WordsPerRow(0),
      m_AllDirty(false), m_Unmarked(true), m_WholeCell() {
    Initialize();
}

// A width or height of zero or less leaves a grid with no cells, on which marks, cleans and
// queries do nothing.
CDirtyRects::CDirtyRects(int32_t width, int32_t height)
    : m_Width(width), m_Height(height), m_CellsAcross(0), m_CellsDown(0), m_pRowTable(nullptr), m_pCells(nullptr),
      m_CellWidth(0), m_CellHeight(0), m_ShiftX(5), m_ShiftY(5), m_pRowBits(nullptr), m_WordsPerRow(0),
      m_AllDirty(false), m_Unmarked(true), m_WholeCell() {
    Initialize();
}

CDirtyRects::~CDirtyRects() {
    Free();
}

void CDirtyRects::SetSize(int32_t width, int32_t height) {
    m_Width = width;
    m_Height = height;
    Initialize();
}

void CDirtyRects::SetFactor(int32_t shiftX, int32_t shiftY) {
    // The cell bounds are bytes, so a cell is at most 128 pixels on a side.
    m_ShiftX = uint32_t(Clamp(shiftX, 7));
    m_ShiftY = uint32_t(Clamp(shiftY, 7));
    // Initialize reallocates zeroed cells, so changing the cell size discards every mark.
    Initialize();
}

void CDirtyRects::Initialize() {
    m_AllDirty = false;
    m_Unmarked = true;
    m_CellWidth = 1u << m_ShiftX;
    m_CellHeight = 1u << m_ShiftY;
    m_WholeCell = CCellInfo{1, 0, 0, uint8_t(m_CellWidth), uint8_t(m_CellHeight)};
    const uint32_t width = m_Width > 0 ? uint32_t(m_Width) : 0;
    const uint32_t height = m_Height > 0 ? uint32_t(m_Height) : 0;
    // Counts round up to cover a partial cell: a width of 100 with 32-pixel cells gives 100 >> 5 =
    // 3, remainder 4, so 4 cells across.
    m_CellsAcross = (width >> m_ShiftX) + ((width & (m_CellWidth - 1)) ? 1 : 0);
    m_CellsDown = (height >> m_ShiftY) + ((height & (m_CellHeight - 1)) ? 1 : 0);
    // The cells and bits below are calloc'd, so every flag and bit starts at 0, which agrees with
    // m_Unmarked being true.
    Free();
    if (!m_CellsAcross || !m_CellsDown) {
        m_CellsAcross = 0;
        m_CellsDown = 0;
        return;
    }
    m_pRowTable = static_cast<uint32_t*>(malloc(sizeof(uint32_t) * m_CellsDown));
    m_pCells = static_cast<CCellInfo*>(calloc(size_t(m_CellsAcross) * m_CellsDown, sizeof(CCellInfo)));
    // One word holds 64 cells, so 65 cells across need 2 words per row.
    m_WordsPerRow = (m_CellsAcross + 63) / 64;
    m_pRowBits = static_cast<uint64_t*>(calloc(size_t(m_WordsPerRow) * m_CellsDown, sizeof(uint64_t)));
    // If any allocation fails, the grid is left empty, as if its size were zero.
    if (!m_pRowTable || !m_pCells || !m_pRowBits) {
        Free();
        m_CellsAcross = 0;
        m_CellsDown = 0;
        return;
    }
    for (uint32_t y = 0; y < m_CellsDown; ++y)
        m_pRowTable[y] = y * m_CellsAcross;
}

// Each pointer is nulled, so a later Free or the destructor passes null to free, which does
// nothing.
void CDirtyRects::Free() {
    free(m_pRowBits);
    m_pRowBits = nullptr;
    free(m_pRowTable);
    free(m_pCells);
    m_pRowTable = nullptr;
    m_pCells = nullptr;
}

// While the whole grid is flagged dirty, the stored cells may hold old bounds, so the shared whole
// cell is returned for every position.
const CDirtyRects::CCellInfo* CDirtyRects::GetCell(uint32_t x, uint32_t y) const {
    if (x >= m_CellsAcross || y >= m_CellsDown || !m_pCells)
        return nullptr;
    return m_AllDirty ? &m_WholeCell : &m_pCells[m_pRowTable[y] + x];
}

// Only sets a flag and writes no cell; on a grid without cells it stays false.
void CDirtyRects::SetDirty() {
    m_AllDirty = m_pCells != nullptr;
}

// Turns the whole-grid flag into real cells, writing each cell's flag, its full bounds and all row
// bits.
void CDirtyRects::FillWhole() {
    m_Unmarked = false;
    const size_t count = size_t(m_CellsAcross) * m_CellsDown;
    for (size_t i = 0; i < count; ++i) {
        CCellInfo& cell = m_pCells[i];
        cell.m_Dirty = 1;
        cell.m_Left = 0;
        cell.m_Top = 0;
        cell.m_Right = uint8_t(m_CellWidth);
        cell.m_Bottom = uint8_t(m_CellHeight);
    }
    for (uint32_t y = 0; y < m_CellsDown; ++y)
        SetRowBits(y, 0, m_CellsAcross - 1);
}

// The bounds are the grid's pixel extent, which can exceed the picture size. With 32-pixel cells,
// (40, 0, 70, 10) gives x0 = 1, x1 = 69 >> 5 = 2, y0 = y1 = 0.
bool CDirtyRects::GetCellRange(const CRect* rect, uint32_t* x0, uint32_t* y0, uint32_t* x1, uint32_t* y1) const {
    if (!m_pCells)
        return false;
    CRect clipped = *rect;
    const CRect bounds(0, 0, int32_t(m_CellsAcross * m_CellWidth), int32_t(m_CellsDown * m_CellHeight));
    if (!clipped.IntersectRect(&clipped, &bounds))
        return false;
    *x0 = uint32_t(clipped.left) >> m_ShiftX;
    *x1 = uint32_t(clipped.right - 1) >> m_ShiftX;
    *y0 = uint32_t(clipped.top) >> m_ShiftY;
    *y1 = uint32_t(clipped.bottom - 1) >> m_ShiftY;
    return true;
}

namespace {

// The bits of cells x0 to x1 (both included) that fall in the given word of a row.
uint64_t RowWordMask(uint32_t word, uint32_t x0, uint32_t x1) {
    // For x0 = 3 and x1 = 70, word 0 covers bits 3 to 63 and word 1 covers bits 0 to 6.
    const uint32_t from = word == x0 >> 6 ? x0 & 63 : 0;
    const uint32_t to = word == x1 >> 6 ? x1 & 63 : 63;
    // Shifting all-ones right by 63 - to keeps bits 0..to, and shifting left by from keeps bits
    // from..63; their AND is the range.
    return (~uint64_t(0) >> (63 - to)) & (~uint64_t(0) << from);
}

} // namespace

// Cells x0 to x1 of row y, both included.
void CDirtyRects::SetRowBits(uint32_t y, uint32_t x0, uint32_t x1) {
    uint64_t* const row = m_pRowBits + size_t(y) * m_WordsPerRow;
    for (uint32_t word = x0 >> 6; word <= x1 >> 6; ++word)
        row[word] |= RowWordMask(word, x0, x1);
}

void CDirtyRects::ClearRowBits(uint32_t y, uint32_t x0, uint32_t x1) {
    uint64_t* const row = m_pRowBits + size_t(y) * m_WordsPerRow;
    for (uint32_t word = x0 >> 6; word <= x1 >> 6; ++word)
        row[word] &= ~RowWordMask(word, x0, x1);
}

namespace {

// Widens a cell's marked part by the given bounds (cell-local, already clamped).
inline void MarkCell(CDirtyRects::CCellInfo* cell, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
    // A clean cell's old bounds are stale and are overwritten, while a dirty cell's bounds grow to
    // the union of old and new.
    if (cell->m_Dirty) {
        if (cell->m_Left < left)
            left = cell->m_Left;
        if (cell->m_Top < top)
            top = cell->m_Top;
        if (cell->m_Right > right)
            right = cell->m_Right;
        if (cell->m_Bottom > bottom)
            bottom = cell->m_Bottom;
    }
    cell->m_Left = uint8_t(left);
    cell->m_Top = uint8_t(top);
    cell->m_Right = uint8_t(right);
    cell->m_Bottom = uint8_t(bottom);
    cell->m_Dirty = 1;
}

// The whole-width cells between a row's two ends, apart from the common case of a
// mark over one or two cells a row (inlined, the compiler widens this loop into a
// long vector body that the short marks would pay for).
__attribute__((noinline)) void MarkMiddleCells(CDirtyRects::CCellInfo* cell, uint32_t count, uint32_t top,
                                               uint32_t right, uint32_t bottom) {
    for (uint32_t i = 0; i < count; ++i)
        MarkCell(cell + i, 0, top, right, bottom);
}

} // namespace

// The rectangle is cut to the grid first; then only the first and last cells of
// a row can be cut at the sides, only the first and last rows at the top and
// bottom, and the cells between are marked whole.
void CDirtyRects::SetDirty(const CRect* rect) {
    // A grid flagged whole already covers everything, so a mark changes nothing.
    if (!m_pCells || m_AllDirty)
        return;
    // The rectangle is clipped to the grid's pixel extent; an empty or inverted result marks
    // nothing.
    const int32_t left = rect->left > 0 ? rect->left : 0;
    const int32_t top = rect->top > 0 ? rect->top : 0;
    const int32_t gridRight = int32_t(m_CellsAcross << m_ShiftX);
    const int32_t gridBottom = int32_t(m_CellsDown << m_ShiftY);
    const int32_t right = rect->right < gridRight ? rect->right : gridRight;
    const int32_t bottom = rect->bottom < gridBottom ? rect->bottom : gridBottom;
    if (left >= right || top >= bottom)
        return;
    // With 32-pixel cells, (40, 10, 100, 50) gives x0 = 1, x1 = 3, firstLeft = 8, lastRight = 4,
    // y0 = 0, y1 = 1, firstTop = 10 and lastBottom = 18. lastRight and lastBottom fall in 1..cell
    // size because they come from right - 1 and bottom - 1.
    const uint32_t x0 = uint32_t(left) >> m_ShiftX;
    const uint32_t x1 = uint32_t(right - 1) >> m_ShiftX;
    const uint32_t y0 = uint32_t(top) >> m_ShiftY;
    const uint32_t y1 = uint32_t(bottom - 1) >> m_ShiftY;
    const uint32_t firstLeft = uint32_t(left) - (x0 << m_ShiftX);
    const uint32_t lastRight = uint32_t(right) - (x1 << m_ShiftX);
    const uint32_t firstTop = uint32_t(top) - (y0 << m_ShiftY);
    const uint32_t lastBottom = uint32_t(bottom) - (y1 << m_ShiftY);
    // Cleared before any write, so SetClean knows it must walk the cells.
    m_Unmarked = false;
    CCellInfo* row = &m_pCells[m_pRowTable[y0]];
    for (uint32_t y = y0; y <= y1; ++y, row += m_CellsAcross) {
        const uint32_t cellTop = y == y0 ? firstTop : 0;
        const uint32_t cellBottom = y == y1 ? lastBottom : m_CellHeight;
        SetRowBits(y, x0, x1);
        // When the mark falls in one cell of the row, both side cuts apply to that cell.
        if (x0 == x1) {
            MarkCell(row + x0, firstLeft, cellTop, lastRight, cellBottom);
            continue;
        }
        MarkCell(row + x0, firstLeft, cellTop, m_CellWidth, cellBottom);
        if (x1 > x0 + 1)
            MarkMiddleCells(row + x0 + 1, x1 - x0 - 1, cellTop, m_CellWidth, cellBottom);
        MarkCell(row + x1, 0, cellTop, lastRight, cellBottom);
    }
}

void CDirtyRects::SetDirty(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const CRect rect(left, top, right, bottom);
    SetDirty(&rect);
}

void CDirtyRects::SetDirty(int32_t x, int32_t y) {
    SetDirty(x, y, x + 1, y + 1);
}

// The flag is dropped before the walk, so NextDirty reads the real row bits instead of reporting
// every cell. A grid that went whole with no marks of its own has nothing to clear.
void CDirtyRects::SetClean() {
    m_AllDirty = false;
    if (m_Unmarked)
        return;
    for (uint32_t y = 0; y < m_CellsDown; ++y) {
        CCellInfo* const row = &m_pCells[m_pRowTable[y]];
        for (uint32_t x = NextDirty(0, y); x < m_CellsAcross; x = NextDirty(x + 1, y))
            row[x].m_Dirty = 0;
    }
    // Bits are zeroed in one sweep after the flags they pointed to are cleared.
    memset(m_pRowBits, 0, sizeof(uint64_t) * m_WordsPerRow * m_CellsDown);
    m_Unmarked = true;
}

// Whole cells are cleaned, not just the covered pixels; (40, 0, 41, 1) with 32-pixel cells cleans
// all of cell (1, 0).
void CDirtyRects::SetClean(const CRect* rect) {
    uint32_t x0, y0, x1, y1;
    if (!GetCellRange(rect, &x0, &y0, &x1, &y1))
        return;
    // A whole grid keeps every cell outside the rectangle whole.
    if (m_AllDirty)
        FillWhole();
    m_AllDirty = false;
    for (uint32_t y = y0; y <= y1; ++y) {
        for (uint32_t x = x0; x <= x1; ++x)
            m_pCells[m_pRowTable[y] + x].m_Dirty = 0;
        ClearRowBits(y, x0, x1);
    }
}

void CDirtyRects::SetClean(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const CRect rect(left, top, right, bottom);
    SetClean(&rect);
}

void CDirtyRects::SetClean(int32_t x, int32_t y) {
    SetClean(x, y, x + 1, y + 1);
}

// Both grids must have cells; equal pixel sizes are not needed, only equal cell counts.
bool CDirtyRects::SameSize(const CDirtyRects& other) const {
    return m_pCells && other.m_pCells && m_CellsAcross == other.m_CellsAcross && m_CellsDown == other.m_CellsDown;
}

CDirtyRects& CDirtyRects::operator=(const CDirtyRects& other) {
    // Grids of different sizes have no cells in common; nothing is copied.
    if (this != &other && SameSize(other)) {
        m_AllDirty = other.m_AllDirty;
        if (other.m_AllDirty)
            return *this;                       // the cells read as whole; what they hold does not matter
        // If both grids have no marks, every flag is already 0 on each side, so copying would
        // change nothing.
        if (!(m_Unmarked && other.m_Unmarked)) {
            memcpy(m_pCells, other.m_pCells, sizeof(CCellInfo) * m_CellsAcross * m_CellsDown);
            memcpy(m_pRowBits, other.m_pRowBits, sizeof(uint64_t) * m_WordsPerRow * m_CellsDown);
        }
        m_Unmarked = other.m_Unmarked;
    }
    return *this;
}

// Counting stops early and returns a value just over limit, not the full sum. One 40 x 20
// rectangle with 4 bytes per pixel, rowCost 8 and rectCost 100 costs 20 * (160 + 8) + 100 = 3460.
uint64_t CDirtyRects::EstimateCopyCost(uint32_t bytesPerPixel, uint32_t rowCost, uint32_t rectCost,
                                       uint64_t limit) const {
    uint64_t cost = 0;
    if (!m_pCells)
        return cost;
    for (uint32_t y = 0; y < m_CellsDown; ++y) {
        // BuildDirtyRect moves x to the last joined cell, so x + 1 resumes after the rectangle and
        // each joined run is counted once. A whole grid yields one rectangle per row.
        for (uint32_t x = NextDirty(0, y); x < m_CellsAcross; x = NextDirty(x + 1, y)) {
            uint32_t left, top, right, bottom;
            BuildDirtyRect(x, y, m_CellsAcross, left, top, right, bottom);
            if (right <= left || bottom <= top)
                continue;
            cost += uint64_t(bottom - top) * (uint64_t(right - left) * bytesPerPixel + rowCost) + rectCost;
            if (cost > limit)
                return cost;
        }
    }
    return cost;
}

// A grid already flagged whole covers anything added, and a whole other grid only sets the flag.
CDirtyRects& CDirtyRects::operator+=(const CDirtyRects& other) {
    if (this == &other || !SameSize(other) || m_AllDirty)
        return *this;
    if (other.m_AllDirty) {
        SetDirty();
        return *this;
    }
    if (other.m_Unmarked)
        return *this;
    m_Unmarked = false;
    for (uint32_t y = 0; y < m_CellsDown; ++y) {
        CCellInfo* const row = &m_pCells[m_pRowTable[y]];
        const CCellInfo* const addRow = &other.m_pCells[other.m_pRowTable[y]];
        // A clean target cell takes the other's bounds outright, because its own bounds are stale.
        for (uint32_t x = other.NextDirty(0, y); x < m_CellsAcross; x = other.NextDirty(x + 1, y)) {
            CCellInfo& cell = row[x];
            const CCellInfo& add = addRow[x];
            if (!cell.m_Dirty) {
                cell = add;
                continue;
            }
            if (add.m_Left < cell.m_Left)
                cell.m_Left = add.m_Left;
            if (add.m_Top < cell.m_Top)
                cell.m_Top = add.m_Top;
            if (add.m_Right > cell.m_Right)
                cell.m_Right = add.m_Right;
            if (add.m_Bottom > cell.m_Bottom)
                cell.m_Bottom = add.m_Bottom;
        }
    }
    // Bits are ORed word by word, so each bit still matches its cell's flag.
    const size_t words = size_t(m_WordsPerRow) * m_CellsDown;
    for (size_t i = 0; i < words; ++i)
        m_pRowBits[i] |= other.m_pRowBits[i];
    return *this;
}

// Expects (x, y) to be a dirty cell inside the grid. A neighbour joins only if the current part
// reaches its cell's right edge, the neighbour's part starts at its left edge and both have the
// same top and bottom, so the joined area is exactly a rectangle.
void CDirtyRects::BuildDirtyRect(uint32_t& x, uint32_t y, uint32_t xEnd, uint32_t& left, uint32_t& top,
                                 uint32_t& right, uint32_t& bottom) const {
    if (xEnd > m_CellsAcross)
        xEnd = m_CellsAcross;
    // Whole cells run to xEnd; from x = 2 with xEnd = 10 and 32-pixel cells, x becomes 9 and right
    // becomes 320.
    if (m_AllDirty) {
        // Whole cells join to the end of the row.
        left = x << m_ShiftX;
        top = y << m_ShiftY;
        bottom = top + m_CellHeight;
        if (x + 1 < xEnd)
            x = xEnd - 1;
        right = (x + 1) << m_ShiftX;
        return;
    }
    const CCellInfo* cell = &m_pCells[m_pRowTable[y] + x];
    left = (x << m_ShiftX) + cell->m_Left;
    top = (y << m_ShiftY) + cell->m_Top;
    right = (x << m_ShiftX) + cell->m_Right;
    bottom = (y << m_ShiftY) + cell->m_Bottom;
    while (x + 1 < xEnd) {
        const CCellInfo* next = cell + 1;
        if (cell->m_Right != m_CellWidth || !next->m_Dirty || next->m_Left != 0 || next->m_Top != cell->m_Top ||
            next->m_Bottom != cell->m_Bottom)
            break;
        ++x;
        cell = next;
        // In the example above, cell 1 spans 40..64, and joining cells 2 and 3 adds 32 and then 4,
        // giving right = 100.
        right += uint32_t(cell->m_Right - cell->m_Left);
    }
}
