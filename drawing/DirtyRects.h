#pragma once
// Which parts of a picture changed: the picture is cut into cells (32 x 32
// pixels by default) and each cell keeps a dirty flag and the smallest
// rectangle inside it covering everything marked there. Rectangles to copy or
// erase are built from the cells, joining horizontally adjacent marked parts.

#include <cstddef>
#include <cstdint>

#include "foundation/Point.h"

class CDirtyRects {
public:
    // One cell: the marked part in cell-local pixels, right and bottom exclusive;
    // the bounds mean something only while the cell is dirty.
    struct CCellInfo {
        uint32_t    m_Dirty;                            // 0 or 1
        uint8_t     m_Left;
        uint8_t     m_Top;
        uint8_t     m_Right;
        uint8_t     m_Bottom;
    };

                    CDirtyRects();                      // 0 x 0, cells of 32 x 32
                    CDirtyRects(int32_t width, int32_t height);
    virtual         ~CDirtyRects();

    void            SetSize(int32_t width, int32_t height);     // every cell clean
    void            SetFactor(int32_t shiftX, int32_t shiftY);  // cell size 1 << shift; every cell clean
    void            Initialize();
    void            Free();

    uint32_t        IsDirty(uint32_t x, uint32_t y) const;      // 0 outside the grid
    uint32_t        NextDirty(uint32_t x, uint32_t y) const;    // row y's first dirty cell from x on; none: GetCellsAcross()
    const CCellInfo* GetCell(uint32_t x, uint32_t y) const;     // null outside the grid
    uint32_t        GetCellsAcross() const              { return m_CellsAcross; }
    uint32_t        GetCellsDown() const                { return m_CellsDown; }
    int32_t         GetWidth() const                    { return m_Width; }
    int32_t         GetHeight() const                   { return m_Height; }
    uint32_t        GetCellWidth() const                { return m_CellWidth; }
    uint32_t        GetCellHeight() const               { return m_CellHeight; }
    uint32_t        GetCellShiftY() const               { return m_ShiftY; }       // cell height 1 << it

    void            SetDirty();                         // every cell, entirely; marks then cost nothing
    bool            IsAllDirty() const                  { return m_AllDirty; }  // by SetDirty(), until cleaned
    void            SetDirty(const CRect* rect);        // picture pixels, right and bottom exclusive
    void            SetDirty(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void            SetDirty(int32_t x, int32_t y);     // one pixel
    void            SetClean();
    void            SetClean(const CRect* rect);        // every cell the rectangle touches, entirely
    void            SetClean(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void            SetClean(int32_t x, int32_t y);

    CDirtyRects&    operator=(const CDirtyRects& other);    // cells of a grid of the same size
    CDirtyRects&    operator+=(const CDirtyRects& other);   // cell-wise union with a grid of the same size

    // The rectangle starting at dirty cell (x, y), joined rightwards up to xEnd;
    // x ends on the last cell joined.
    void            BuildDirtyRect(uint32_t& x, uint32_t y, uint32_t xEnd, uint32_t& left, uint32_t& top,
                                   uint32_t& right, uint32_t& bottom) const;

    // What copying the dirty parts would cost, rectangle by rectangle as they are
    // built: for each, its rows times (its width times bytesPerPixel plus rowCost),
    // plus rectCost. Counting stops once the sum passes limit.
    uint64_t        EstimateCopyCost(uint32_t bytesPerPixel, uint32_t rowCost, uint32_t rectCost,
                                     uint64_t limit) const;

private:
                    CDirtyRects(const CDirtyRects&) = delete;
    // The cell range a rectangle touches; false when it lies outside the grid.
    bool            GetCellRange(const CRect* rect, uint32_t* x0, uint32_t* y0, uint32_t* x1, uint32_t* y1) const;
    bool            SameSize(const CDirtyRects& other) const;
    void            FillWhole();                        // every cell written entirely dirty
    void            SetRowBits(uint32_t y, uint32_t x0, uint32_t x1);      // cells x0..x1 of row y
    void            ClearRowBits(uint32_t y, uint32_t x0, uint32_t x1);

    int32_t         m_Width;
    int32_t         m_Height;
    uint32_t        m_CellsAcross;
    uint32_t        m_CellsDown;
    uint32_t*       m_pRowTable;                        // index of each cell row's first cell
    CCellInfo*      m_pCells;                           // row by row
    uint32_t        m_CellWidth;
    uint32_t        m_CellHeight;
    uint32_t        m_ShiftX;
    uint32_t        m_ShiftY;
    // A bit a cell, set while its flag is, so walks over the grid step from one
    // dirty cell to the next a word at a time.
    uint64_t*       m_pRowBits;                         // m_WordsPerRow a cell row
    uint32_t        m_WordsPerRow;
    // A grid made whole is only flagged: its cells keep what they held and read as
    // whole until it is cleaned. m_Unmarked says no cell is dirty, so that cleaning a
    // grid that went whole before any mark of its own writes nothing.
    bool            m_AllDirty;                         // every cell entirely dirty
    bool            m_Unmarked;                         // every cell's flag is 0
    CCellInfo       m_WholeCell;                        // what each cell reads as while m_AllDirty
};

inline uint32_t CDirtyRects::IsDirty(uint32_t x, uint32_t y) const {
    if (x >= m_CellsAcross || y >= m_CellsDown || !m_pCells)
        return 0;
    return m_AllDirty ? 1 : m_pCells[m_pRowTable[y] + x].m_Dirty;
}

inline uint32_t CDirtyRects::NextDirty(uint32_t x, uint32_t y) const {
    if (x >= m_CellsAcross || y >= m_CellsDown || !m_pCells)
        return m_CellsAcross;
    if (m_AllDirty)
        return x;
    const uint64_t* const row = m_pRowBits + size_t(y) * m_WordsPerRow;
    uint32_t word = x >> 6;
    uint64_t bits = row[word] & (~uint64_t(0) << (x & 63));
    while (!bits) {
        if (++word >= m_WordsPerRow)
            return m_CellsAcross;
        bits = row[word];
    }
    return (word << 6) + uint32_t(__builtin_ctzll(bits));
}
