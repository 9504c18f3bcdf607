#include "drawing/DirtyRects.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CBuilt { uint32_t left, top, right, bottom; };

// Every rectangle of row y, as a caller scans it.
std::vector<CBuilt> BuildRow(const CDirtyRects& grid, uint32_t y) {
    std::vector<CBuilt> out;
    for (uint32_t x = 0; x < grid.GetCellsAcross(); ++x) {
        if (!grid.IsDirty(x, y))
            continue;
        CBuilt r;
        grid.BuildDirtyRect(x, y, grid.GetCellsAcross(), r.left, r.top, r.right, r.bottom);
        out.push_back(r);
    }
    return out;
}

void ExpectCell(const CDirtyRects& grid, uint32_t x, uint32_t y, int l, int t, int r, int b) {
    const CDirtyRects::CCellInfo* cell = grid.GetCell(x, y);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->m_Dirty, 1u);
    EXPECT_EQ(cell->m_Left, l);
    EXPECT_EQ(cell->m_Top, t);
    EXPECT_EQ(cell->m_Right, r);
    EXPECT_EQ(cell->m_Bottom, b);
}

TEST(DirtyRects, CellCountsRoundUpAndAnEmptyGridAnswersClean) {
    CDirtyRects grid(100, 70);
    EXPECT_EQ(grid.GetCellsAcross(), 4u);
    EXPECT_EQ(grid.GetCellsDown(), 3u);
    EXPECT_EQ(grid.IsDirty(3, 2), 0u);
    EXPECT_EQ(grid.GetCell(4, 0), nullptr);

    CDirtyRects empty;
    EXPECT_EQ(empty.GetCellsAcross(), 0u);
    empty.SetDirty(0, 0, 10, 10);
    empty.SetDirty();
    EXPECT_EQ(empty.IsDirty(0, 0), 0u);
    EXPECT_EQ(empty.GetCell(0, 0), nullptr);

    grid.SetFactor(4, 3);                       // 16 x 8 cells
    EXPECT_EQ(grid.GetCellsAcross(), 7u);
    EXPECT_EQ(grid.GetCellsDown(), 9u);
}

TEST(DirtyRects, MarkingKeepsTheCoveringBoundsOfEachCell) {
    CDirtyRects grid(100, 70);
    grid.SetDirty(40, 10, 50, 20);
    ExpectCell(grid, 1, 0, 8, 10, 18, 20);
    EXPECT_EQ(grid.IsDirty(0, 0), 0u);
    grid.SetDirty(35, 5, 45, 12);
    ExpectCell(grid, 1, 0, 3, 5, 18, 20);

    // Partly outside: only cells inside are marked, bounds clamped to the cell.
    grid.SetClean();
    grid.SetDirty(-20, 60, 10, 200);
    ExpectCell(grid, 0, 1, 0, 28, 10, 32);
    ExpectCell(grid, 0, 2, 0, 0, 10, 32);
    EXPECT_EQ(grid.IsDirty(1, 2), 0u);

    grid.SetClean();
    grid.SetDirty(7, 9);
    ExpectCell(grid, 0, 0, 7, 9, 8, 10);
    grid.SetDirty(500, 500, 600, 600);          // wholly outside
    grid.SetDirty(10, 10, 10, 20);              // empty
    EXPECT_EQ(grid.IsDirty(3, 2), 0u);
}

TEST(DirtyRects, BuildingJoinsCellsWhoseMarkedPartsMeet) {
    CDirtyRects grid(100, 70);
    grid.SetDirty(0, 0, 64, 32);
    uint32_t x = 0, l, t, r, b;
    grid.BuildDirtyRect(x, 0, grid.GetCellsAcross(), l, t, r, b);
    EXPECT_EQ(x, 1u);
    EXPECT_EQ(l, 0u); EXPECT_EQ(t, 0u); EXPECT_EQ(r, 64u); EXPECT_EQ(b, 32u);

    // Bottoms differ (10 and 15): two rectangles.
    grid.SetClean();
    grid.SetDirty(0, 0, 40, 10);
    grid.SetDirty(32, 5, 60, 15);
    std::vector<CBuilt> row = BuildRow(grid, 0);
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0].left, 0u); EXPECT_EQ(row[0].top, 0u); EXPECT_EQ(row[0].right, 32u); EXPECT_EQ(row[0].bottom, 10u);
    EXPECT_EQ(row[1].left, 32u); EXPECT_EQ(row[1].top, 0u); EXPECT_EQ(row[1].right, 60u); EXPECT_EQ(row[1].bottom, 15u);

    // The end column bounds the join.
    grid.SetClean();
    grid.SetDirty(0, 0, 128, 32);
    x = 0;
    grid.BuildDirtyRect(x, 0, 2, l, t, r, b);
    EXPECT_EQ(x, 1u);
    EXPECT_EQ(r, 64u);
}

TEST(DirtyRects, CleaningIsByWholeCells) {
    CDirtyRects grid(100, 70);
    grid.SetDirty();
    grid.SetClean(10, 10);
    EXPECT_EQ(grid.IsDirty(0, 0), 0u);
    EXPECT_EQ(grid.IsDirty(1, 0), 1u);
    grid.SetClean(31, 31, 33, 33);              // touches four cells
    EXPECT_EQ(grid.IsDirty(1, 0), 0u);
    EXPECT_EQ(grid.IsDirty(0, 1), 0u);
    EXPECT_EQ(grid.IsDirty(1, 1), 0u);
    EXPECT_EQ(grid.IsDirty(2, 1), 1u);
    ExpectCell(grid, 3, 2, 0, 0, 32, 32);       // SetDirty() marks whole cells
}

TEST(DirtyRects, CopyAndUnionWorkCellByCell) {
    CDirtyRects a(100, 70), b(100, 70);
    a.SetDirty(40, 10, 50, 20);
    b.SetDirty(35, 15, 45, 25);
    b.SetDirty(70, 40, 80, 50);
    CDirtyRects clean(100, 70);
    a += clean;
    ExpectCell(a, 1, 0, 8, 10, 18, 20);         // a clean grid adds nothing
    a += b;
    ExpectCell(a, 1, 0, 3, 10, 18, 25);
    ExpectCell(a, 2, 1, 6, 8, 16, 18);

    CDirtyRects c(100, 70);
    c = b;
    ExpectCell(c, 1, 0, 3, 15, 13, 25);
    EXPECT_EQ(c.IsDirty(0, 0), 0u);

    CDirtyRects other(40, 40);                  // a grid of another size is ignored
    other.SetDirty();
    c += other;
    c = other;
    EXPECT_EQ(c.IsDirty(0, 0), 0u);
}

// A grid marked whole stays whole, with nothing more to record, until cleaned;
// copies and unions carry the state.
TEST(DirtyRects, AWholeGridStaysWholeUntilCleaned) {
    CDirtyRects grid(100, 70);
    grid.SetDirty(40, 10, 50, 20);
    EXPECT_FALSE(grid.IsAllDirty());
    grid.SetDirty();
    EXPECT_TRUE(grid.IsAllDirty());
    grid.SetDirty(40, 10, 50, 20);
    ExpectCell(grid, 1, 0, 0, 0, 32, 32);
    grid.SetClean(0, 0);
    EXPECT_FALSE(grid.IsAllDirty());
    EXPECT_EQ(grid.IsDirty(0, 0), 0u);

    CDirtyRects whole(100, 70), copy(100, 70), sum(100, 70);
    whole.SetDirty();
    copy = whole;
    EXPECT_TRUE(copy.IsAllDirty());
    sum.SetDirty(70, 40, 80, 50);
    sum += whole;
    EXPECT_TRUE(sum.IsAllDirty());
    ExpectCell(sum, 0, 0, 0, 0, 32, 32);
    sum.SetClean();
    EXPECT_FALSE(sum.IsAllDirty());
    EXPECT_EQ(sum.IsDirty(2, 1), 0u);
}

// A grid made whole over earlier marks reads whole everywhere: cell by cell, in the
// rectangles built and in their cost; a cut clean keeps the rest whole, not the
// earlier marks; cleaning forgets them; copies of it are whole and clean as well.
TEST(DirtyRects, AWholeGridReadsWholeOverItsEarlierMarks) {
    CDirtyRects grid(100, 70);
    grid.SetDirty(40, 10, 50, 20);
    grid.SetDirty();
    ExpectCell(grid, 1, 0, 0, 0, 32, 32);
    for (uint32_t y = 0; y < 3; ++y) {
        const std::vector<CBuilt> row = BuildRow(grid, y);
        ASSERT_EQ(row.size(), 1u);
        EXPECT_EQ(row[0].left, 0u);
        EXPECT_EQ(row[0].top, y * 32);
        EXPECT_EQ(row[0].right, 128u);
        EXPECT_EQ(row[0].bottom, y * 32 + 32);
    }
    uint32_t x = 1, left, top, right, bottom;
    grid.BuildDirtyRect(x, 2, 3, left, top, right, bottom);   // joined up to the end given
    EXPECT_EQ(x, 2u);
    EXPECT_EQ(left, 32u);
    EXPECT_EQ(right, 96u);
    EXPECT_EQ(grid.EstimateCopyCost(2, 10, 100, ~0ull), 3u * (32 * (128 * 2 + 10) + 100));

    CDirtyRects copy(100, 70);
    copy.SetDirty(70, 40, 80, 50);
    copy = grid;
    grid.SetClean(45, 15);                      // cell (1, 0) clean, every other one whole
    EXPECT_EQ(grid.IsDirty(1, 0), 0u);
    ExpectCell(grid, 2, 0, 0, 0, 32, 32);
    ExpectCell(grid, 1, 1, 0, 0, 32, 32);
    grid.SetClean();
    grid.SetDirty(70, 40, 80, 50);
    EXPECT_EQ(BuildRow(grid, 0).size(), 0u);
    ExpectCell(grid, 2, 1, 6, 8, 16, 18);

    EXPECT_TRUE(copy.IsAllDirty());
    copy.SetClean();
    for (uint32_t y = 0; y < 3; ++y)
        EXPECT_EQ(BuildRow(copy, y).size(), 0u) << y;
    CDirtyRects sum(100, 70);
    sum.SetDirty(0, 0, 5, 5);
    sum += copy;                                // a clean grid adds nothing
    EXPECT_EQ(BuildRow(sum, 0).size(), 1u);
    ExpectCell(sum, 0, 0, 0, 0, 5, 5);
}

// Marks cut to the grid: the cut edges are kept per cell, the middle cells whole.
TEST(DirtyRects, AMarkOverManyCellsKeepsItsEdgesAndFillsTheMiddle) {
    CDirtyRects grid(200, 140);
    grid.SetDirty(-10, 20, 150, 100);           // cells 0..4 across, 0..3 down
    ExpectCell(grid, 0, 0, 0, 20, 32, 32);
    ExpectCell(grid, 2, 1, 0, 0, 32, 32);
    ExpectCell(grid, 4, 0, 0, 20, 22, 32);
    ExpectCell(grid, 4, 3, 0, 0, 22, 4);
    EXPECT_EQ(grid.IsDirty(5, 0), 0u);
    EXPECT_EQ(grid.IsDirty(0, 4), 0u);
    grid.SetDirty(190, 130, 400, 400);          // past the far corner
    ExpectCell(grid, 5, 4, 30, 2, 32, 32);
    ExpectCell(grid, 6, 4, 0, 2, 32, 32);
}

} // namespace

// Stepping from one dirty cell to the next finds exactly the cells that read
// dirty, through marks, cleaning, copies and unions, on grids narrower and wider
// than one word of cells (8, 64, 65 and 157 cells across).
TEST(DirtyRects, NextDirtyFindsEveryDirtyCellInOrder) {
    uint32_t seed = 99;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    for (int32_t width : {256, 2048, 2080, 5000}) {
        SCOPED_TRACE(width);
        CDirtyRects a(width, 200), b(width, 200);
        for (int step = 0; step < 400; ++step) {
            CDirtyRects& grid = next(2) ? a : b;
            const CDirtyRects& other = &grid == &a ? b : a;
            const int32_t left = int32_t(next(uint32_t(width) + 40)) - 20;
            const int32_t top = int32_t(next(240)) - 20;
            const CRect rect(left, top, left + 1 + int32_t(next(300)), top + 1 + int32_t(next(60)));
            switch (next(20)) {
            case 0:  grid.SetClean(); break;
            case 1:  grid.SetDirty(); break;
            case 2:  grid = other; break;
            case 3:
            case 4:  grid += other; break;
            case 5:
            case 6:  grid.SetClean(&rect); break;
            default: grid.SetDirty(&rect); break;
            }
            for (const CDirtyRects* g : {&a, &b}) {
                for (uint32_t y = 0; y <= g->GetCellsDown(); ++y) {
                    std::vector<uint32_t> stepped, scanned;
                    for (uint32_t x = g->NextDirty(0, y); x < g->GetCellsAcross(); x = g->NextDirty(x + 1, y))
                        stepped.push_back(x);
                    for (uint32_t x = 0; x < g->GetCellsAcross(); ++x)
                        if (g->IsDirty(x, y))
                            scanned.push_back(x);
                    ASSERT_EQ(stepped, scanned) << "step " << step << ", row " << y;
                }
            }
        }
    }
}
