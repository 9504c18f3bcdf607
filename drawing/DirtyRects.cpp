#include "drawing/DirtyRects.h"

#include <cstdlib>
#include <cstring>

namespace {

int32_t Clamp(int32_t value, int32_t high) {
    return value < 0 ? 0 : (value > high ? high : value);
}

} // namespace

CDirtyRects::CDirtyRects()
    : m_Width(0), m_Height(0), m_CellsAcross(0), m_CellsDown(0), m_pRowTable(nullptr), m_pCells(nullptr),
      m_CellWidth(0), m_CellHeight(0), m_ShiftX(5), m_ShiftY(5) {
    Initialize();
}

CDirtyRects::CDirtyRects(int32_t width, int32_t height)
    : m_Width(width), m_Height(height), m_CellsAcross(0), m_CellsDown(0), m_pRowTable(nullptr), m_pCells(nullptr),
      m_CellWidth(0), m_CellHeight(0), m_ShiftX(5), m_ShiftY(5) {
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
    Initialize();
}

void CDirtyRects::Initialize() {
    m_CellWidth = 1u << m_ShiftX;
    m_CellHeight = 1u << m_ShiftY;
    const uint32_t width = m_Width > 0 ? uint32_t(m_Width) : 0;
    const uint32_t height = m_Height > 0 ? uint32_t(m_Height) : 0;
    m_CellsAcross = (width >> m_ShiftX) + ((width & (m_CellWidth - 1)) ? 1 : 0);
    m_CellsDown = (height >> m_ShiftY) + ((height & (m_CellHeight - 1)) ? 1 : 0);
    Free();
    if (!m_CellsAcross || !m_CellsDown) {
        m_CellsAcross = 0;
        m_CellsDown = 0;
        return;
    }
    m_pRowTable = static_cast<uint32_t*>(malloc(sizeof(uint32_t) * m_CellsDown));
    m_pCells = static_cast<CCellInfo*>(calloc(size_t(m_CellsAcross) * m_CellsDown, sizeof(CCellInfo)));
    if (!m_pRowTable || !m_pCells) {
        Free();
        m_CellsAcross = 0;
        m_CellsDown = 0;
        return;
    }
    for (uint32_t y = 0; y < m_CellsDown; ++y)
        m_pRowTable[y] = y * m_CellsAcross;
}

void CDirtyRects::Free() {
    free(m_pRowTable);
    free(m_pCells);
    m_pRowTable = nullptr;
    m_pCells = nullptr;
}

uint32_t CDirtyRects::IsDirty(uint32_t x, uint32_t y) const {
    const CCellInfo* cell = GetCell(x, y);
    return cell ? cell->m_Dirty : 0;
}

const CDirtyRects::CCellInfo* CDirtyRects::GetCell(uint32_t x, uint32_t y) const {
    if (x >= m_CellsAcross || y >= m_CellsDown || !m_pCells)
        return nullptr;
    return &m_pCells[m_pRowTable[y] + x];
}

void CDirtyRects::SetDirty() {
    const size_t count = size_t(m_CellsAcross) * m_CellsDown;
    for (size_t i = 0; i < count; ++i) {
        CCellInfo& cell = m_pCells[i];
        cell.m_Dirty = 1;
        cell.m_Left = 0;
        cell.m_Top = 0;
        cell.m_Right = uint8_t(m_CellWidth);
        cell.m_Bottom = uint8_t(m_CellHeight);
    }
}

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

void CDirtyRects::SetDirty(const CRect* rect) {
    uint32_t x0, y0, x1, y1;
    if (!GetCellRange(rect, &x0, &y0, &x1, &y1))
        return;
    const int32_t cellWidth = int32_t(m_CellWidth);
    const int32_t cellHeight = int32_t(m_CellHeight);
    for (uint32_t y = y0; y <= y1; ++y) {
        const int32_t oy = int32_t(y << m_ShiftY);
        CCellInfo* cell = &m_pCells[m_pRowTable[y] + x0];
        for (uint32_t x = x0; x <= x1; ++x, ++cell) {
            const int32_t ox = int32_t(x << m_ShiftX);
            int32_t left = rect->left - ox;
            int32_t top = rect->top - oy;
            int32_t right = rect->right - ox;
            int32_t bottom = rect->bottom - oy;
            // The old bounds widen the new ones only after both are clamped to
            // the cell, so a far-away edge never wraps the byte it is kept in.
            left = Clamp(left, cellWidth);
            top = Clamp(top, cellHeight);
            right = Clamp(right, cellWidth);
            bottom = Clamp(bottom, cellHeight);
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
    }
}

void CDirtyRects::SetDirty(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const CRect rect(left, top, right, bottom);
    SetDirty(&rect);
}

void CDirtyRects::SetDirty(int32_t x, int32_t y) {
    SetDirty(x, y, x + 1, y + 1);
}

void CDirtyRects::SetClean() {
    const size_t count = size_t(m_CellsAcross) * m_CellsDown;
    for (size_t i = 0; i < count; ++i)
        m_pCells[i].m_Dirty = 0;
}

void CDirtyRects::SetClean(const CRect* rect) {
    uint32_t x0, y0, x1, y1;
    if (!GetCellRange(rect, &x0, &y0, &x1, &y1))
        return;
    for (uint32_t y = y0; y <= y1; ++y)
        for (uint32_t x = x0; x <= x1; ++x)
            m_pCells[m_pRowTable[y] + x].m_Dirty = 0;
}

void CDirtyRects::SetClean(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const CRect rect(left, top, right, bottom);
    SetClean(&rect);
}

void CDirtyRects::SetClean(int32_t x, int32_t y) {
    SetClean(x, y, x + 1, y + 1);
}

bool CDirtyRects::SameSize(const CDirtyRects& other) const {
    return m_pCells && other.m_pCells && m_CellsAcross == other.m_CellsAcross && m_CellsDown == other.m_CellsDown;
}

CDirtyRects& CDirtyRects::operator=(const CDirtyRects& other) {
    // Grids of different sizes have no cells in common; nothing is copied.
    if (this != &other && SameSize(other))
        memcpy(m_pCells, other.m_pCells, sizeof(CCellInfo) * m_CellsAcross * m_CellsDown);
    return *this;
}

uint64_t CDirtyRects::EstimateCopyCost(uint32_t bytesPerPixel, uint32_t rowCost, uint32_t rectCost,
                                       uint64_t limit) const {
    const size_t count = m_pCells ? size_t(m_CellsAcross) * m_CellsDown : 0;
    uint64_t cost = 0;
    for (size_t i = 0; i < count && cost <= limit; ++i) {
        const CCellInfo& cell = m_pCells[i];
        if (cell.m_Dirty && cell.m_Right > cell.m_Left && cell.m_Bottom > cell.m_Top)
            cost += uint64_t(cell.m_Bottom - cell.m_Top) * (uint64_t(cell.m_Right - cell.m_Left) * bytesPerPixel + rowCost) +
                    rectCost;
    }
    return cost;
}

CDirtyRects& CDirtyRects::operator+=(const CDirtyRects& other) {
    if (this == &other || !SameSize(other))
        return *this;
    const size_t count = size_t(m_CellsAcross) * m_CellsDown;
    for (size_t i = 0; i < count; ++i) {
        CCellInfo& cell = m_pCells[i];
        const CCellInfo& add = other.m_pCells[i];
        if (!add.m_Dirty)
            continue;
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
    return *this;
}

void CDirtyRects::BuildDirtyRect(uint32_t& x, uint32_t y, uint32_t xEnd, uint32_t& left, uint32_t& top,
                                 uint32_t& right, uint32_t& bottom) const {
    const CCellInfo* cell = &m_pCells[m_pRowTable[y] + x];
    left = (x << m_ShiftX) + cell->m_Left;
    top = (y << m_ShiftY) + cell->m_Top;
    right = (x << m_ShiftX) + cell->m_Right;
    bottom = (y << m_ShiftY) + cell->m_Bottom;
    if (xEnd > m_CellsAcross)
        xEnd = m_CellsAcross;
    while (x + 1 < xEnd) {
        const CCellInfo* next = cell + 1;
        if (cell->m_Right != m_CellWidth || !next->m_Dirty || next->m_Left != 0 || next->m_Top != cell->m_Top ||
            next->m_Bottom != cell->m_Bottom)
            break;
        ++x;
        cell = next;
        right += uint32_t(cell->m_Right - cell->m_Left);
    }
}
