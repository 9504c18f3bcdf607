#pragma once
// A bucket index over the sprites of one sprite list: a uniform grid of square
// cells over an area, each cell holding the sprites whose place reaches into
// it, in list order. A sprite's place is the box around its position and its
// collision outline, both where it is and where it was at the start of its
// last update (a moving obstacle is swept from there). The cells along the
// area's border reach out to infinity, so a sprite far outside is filed there.
// Queries (CSpriteListQuery) visit only the cells an area or a sweep touches.
//
// The one rule: a filed sprite is refiled whenever its place changes.
// CSprite::SetPosition, Reset, AttachAI, DetachAIOfType, the layered sprite's
// SetLastPosition and CopyPositionToLastPosition, the sprite's own Update (for
// whatever its AIs wrote meanwhile) and the polygon collision pass (for the
// sprite it moves) all do it, so sprites and their AIs need do nothing.
// Anything else that writes m_Position or m_LastPosition, or changes the
// collision outline a filed sprite answers, calls CSprite::Moved() (RefileAll
// when an outline many sprites share changes).
//
// The list keeps the grid (CSpriteList::UseGrid): adding, replacing and
// unlinking file and unfile. Filing allocates only while a cell, the entry
// table or a query's gathering grows past the most it has held.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/Point.h"

class CPolygon2D;
class CSprite;
class CSpriteList;

class CSpriteGrid {
public:
    static constexpr int32_t  kMaxRows = 64;        // rows further down share the last one
    static constexpr uint32_t kMaxDepth = 16;       // queries open at once that gather; deeper ones scan

                            CSpriteGrid(const CRect& area, int32_t cellSize);   // rounded out to whole cells
                            ~CSpriteGrid();         // every filed sprite is left unfiled
                            CSpriteGrid(const CSpriteGrid&) = delete;
    CSpriteGrid&            operator=(const CSpriteGrid&) = delete;

    // Filing, in list order (the list does it)
    void                    FileAtEnd(CSprite* sprite);
    void                    FileAtBeginning(CSprite* sprite);
    void                    FileInPlaceOf(CSprite* old, CSprite* replacement);   // old is unfiled
    void                    Unfile(CSprite* sprite);                // nothing when not filed here
    void                    Refile(CSprite* sprite);                // by its place now
    void                    RefileIfMoved(CSprite* sprite);         // the same, once the place is seen to differ
    void                    RefileAll();

    // What queries and tests read
    uint32_t                GetNumFiled() const     { return m_NumFiled; }
    int32_t                 GetColumns() const      { return m_Columns; }
    int32_t                 GetRows() const         { return m_Rows; }
    float                   GetCellSize() const     { return m_CellSize; }
    int32_t                 ColumnOf(float x) const;                // clamped to the grid
    int32_t                 RowOf(float y) const;
    CRect                   GetFiledCells(const CSprite* sprite) const;   // inclusive; right < left when not filed
    static CFRect           GetPlace(CSprite* sprite);              // the box a sprite is filed by now

private:
    friend class CSpriteListQuery;

    struct CCellItem {
        int64_t             m_Order;                // list order: smaller is nearer the front
        uint32_t            m_Slot;                 // the sprite's entry
    };
    struct CEntry {
        CSprite*            m_pSprite;              // null while the slot is free
        int64_t             m_Order;
        CFRect              m_Place;                // closed box
        CFPoint             m_Position;             // what the place was worked out from
        CFPoint             m_LastPosition;
        const CPolygon2D*   m_pOutline;
        CRect               m_OutlineBounds;
        int16_t             m_Cells[4];             // first column, first row, last column, last row
    };
    typedef CArrayPOD<CCellItem> CCell;

    void                    File(CSprite* sprite, int64_t order);
    bool                    Place(uint32_t slot);   // true when the place changed
    void                    AddToCells(uint32_t slot, const int16_t* cells);
    void                    RemoveFromCells(uint32_t slot, const int16_t* cells);
    CCell&                  CellAt(int32_t column, int32_t row)     { return m_pCells[row * m_Columns + column]; }
    const CCell&            CellAt(int32_t column, int32_t row) const { return m_pCells[row * m_Columns + column]; }
    static uint32_t         FirstAfter(const CCell& cell, int64_t order);   // index of the first item after order
    static void             SortByOrder(CCellItem* items, uint32_t count);

    float                   m_Left;
    float                   m_Top;
    float                   m_CellSize;
    float                   m_InvCellSize;
    int32_t                 m_Columns;
    int32_t                 m_Rows;
    CCell*                  m_pCells;               // row after row
    CArrayPOD<CEntry>       m_Entries;
    CArrayPOD<uint32_t>     m_FreeSlots;
    uint32_t                m_NumFiled;
    int64_t                 m_FrontOrder;           // the order the next sprite added in front gets
    int64_t                 m_BackOrder;            // and the next appended
    uint32_t                m_Changes;              // counts every change of a place, a filing or an unfiling
    uint32_t                m_OpenQueries;          // gathering queries open now
    CCell                   m_Gathered[kMaxDepth];  // their candidates, one array each, kept for the next
};

// The sprites of a list that may touch an area, or a box anywhere along a
// sweep, one by one in list order: a superset of those that do, so callers
// keep their exact tests. Whenever the grid changed since the last step the
// candidates are gathered afresh, so sprites moved, added or removed while the
// caller handles one are met exactly as a walk of the whole list would meet
// them. Without a grid (or told to walk) it hands out every sprite of the
// list, following the links as such a walk does.
// A sweep may also be walked in any order, for callers that only ask whether
// anything is met and change nothing meanwhile: the cells nearest the start
// of the sweep first, each sprite once, nothing gathered or sorted.
class CSpriteListQuery {
public:
    enum CWalk { kUseGrid, kWalkWholeList, kAnyOrder };

                            CSpriteListQuery(const CSpriteList* list, const CFRect& area, CWalk walk = kUseGrid);
    // The box swept along move: what it passes over, not the box around the sweep.
                            CSpriteListQuery(const CSpriteList* list, const CFRect& box, const CFPoint& move,
                                             CWalk walk = kUseGrid);
                            ~CSpriteListQuery();
                            CSpriteListQuery(const CSpriteListQuery&) = delete;
    CSpriteListQuery&       operator=(const CSpriteListQuery&) = delete;

    CSprite*                Next();                 // null after the last

private:
    typedef CSpriteGrid::CCellItem CItem;
    enum CMode : uint8_t { kWalking, kGathering, kScanning, kSweeping };

    void                    Open(CWalk walk);
    void                    SpanRow(int32_t row);   // the columns the area or sweep covers in the row
    bool                    Meets(const CFRect& place) const;   // whether the area or sweep may touch a place
    void                    Gather();               // the candidates after the last handed out, sorted
    CSprite*                NextGathered();
    CSprite*                NextByScan();           // the first after the last over every cell: nested deep
    CSprite*                NextInAnyOrder();
    bool                    SeenInAnEarlierCell(const int16_t* cells) const;

    const CSpriteList*      m_pList;
    CSpriteGrid*            m_pGrid;
    CMode                   m_Mode;
    bool                    m_Started;
    bool                    m_Swept;
    CFRect                  m_Box;                  // the area, or the box at the sweep's start
    CFPoint                 m_Move;
    CSprite*                m_pCurrent;             // the last handed out
    int64_t                 m_LastOrder;
    CArrayPOD<CItem>*       m_pGathered;
    uint32_t                m_NextGathered;
    uint32_t                m_ChangesSeen;          // the grid's change count when gathered
    int32_t                 m_FirstRow;
    int32_t                 m_LastRow;              // below m_FirstRow: nothing
    int16_t                 m_Span[CSpriteGrid::kMaxRows][2];   // first and last column of each row
    // In any order: rows and columns run away from the sweep's start.
    int32_t                 m_RowStep;
    int32_t                 m_ColumnStep;
    int32_t                 m_Row;
    int32_t                 m_Column;
    uint32_t                m_Item;
};
