/*
 * Checks the pooled allocator: CMemoryPoolArray maps a request size to one of its CMemoryPool size
 * classes and sends larger requests to the heap, and CPooledClassBase objects draw on the shared
 * Instance() array. Each CMemoryPool carves fixed-size pieces out of blocks, hands freed pieces
 * back last in, first out, and counts the pieces it holds and has in use. Report publishes its
 * totals through two globals that the tests read afterwards. A free must name a size in the same
 * class as the allocation.
 */
#include "foundation/MemoryPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#if defined(BRIX_SANITIZE)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

struct SizeClassCase { size_t size; uint32_t pool; };

TEST(MemoryPoolArray, SizeClassesMapToPools) {
    CMemoryPoolArray pools(500);
    EXPECT_EQ(pools.GetLargestPooledSize(), 500u);
    // With a largest size of 500, the classes go in 4-byte steps: pool i serves sizes up to i*4,
    // so 500/4 = 125, and adding pool 0 gives 126 pools.
    EXPECT_EQ(pools.GetPoolCount(), 126u);
    // Worked cases: 5 rounds up to 8 in pool 2, 497 rounds up to 500 in pool 125, and size 0 gets
    // pool 0.
    const SizeClassCase cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {8, 2}, {12, 3}, {497, 125}, {500, 125}};
    for (const SizeClassCase& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(CMemoryPoolArray::PoolIndex(c.size), c.pool);
        const uint32_t before = pools.GetPool(c.pool).GetPiecesInUse();
        void* p = pools.Allocate(c.size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
        EXPECT_EQ(pools.GetPool(c.pool).GetPiecesInUse(), before + 1);
        // Writing the full requested size shows the piece is at least that large.
        std::memset(p, 0xAB, c.size);
        pools.Free(p, c.size);
        EXPECT_EQ(pools.GetPool(c.pool).GetPiecesInUse(), before);
    }
    // Pool 0 still hands out 4-byte pieces, and the counts fit 4000-byte blocks: 4000/4 = 1000,
    // 4000/12 = 333 with the remainder unused, and 4000/500 = 8.
    EXPECT_EQ(pools.GetPool(0).GetPieceSize(), 4u);
    EXPECT_EQ(pools.GetPool(0).GetPiecesPerBlock(), 1000u);
    EXPECT_EQ(pools.GetPool(3).GetPiecesPerBlock(), 333u);
    EXPECT_EQ(pools.GetPool(125).GetPiecesPerBlock(), 8u);
}

TEST(MemoryPoolArray, LargeRequestsGoToTheHeap) {
    CMemoryPoolArray pools(500);
    void* p = pools.Allocate(501);
    std::memset(p, 1, 501);
    pools.Report();
    // A request over 500 bytes touches no pool, so the held-bytes total stays 0.
    EXPECT_EQ(g_MemoryPoolReportAllocatedResultsHack, 0u); // no pool touched
    pools.Free(p, 501);
    // Freeing null is accepted for both a pooled size and a heap size.
    pools.Free(nullptr, 4);
    pools.Free(nullptr, 501);
}

TEST(MemoryPoolArray, SizesOfOneClassShareAPool) {
    CMemoryPoolArray pools(500);
    void* p = pools.Allocate(5);
    // Freeing with 8 after allocating 5 works because both sizes are in pool 2, and a later 7-byte
    // request gets the same piece back.
    pools.Free(p, 8);
    EXPECT_EQ(pools.GetPool(2).GetPiecesInUse(), 0u);
    EXPECT_EQ(pools.Allocate(7), p);
    pools.Free(p, 7);
}

TEST(MemoryPool, FreedPiecesComeBackLastInFirstOut) {
    CMemoryPoolArray pools(500);
    void* a = pools.Allocate(16);
    void* b = pools.Allocate(16);
    pools.Free(a, 16);
    pools.Free(b, 16);
    // b was freed last, so it comes back first.
    EXPECT_EQ(pools.Allocate(16), b);
    EXPECT_EQ(pools.Allocate(16), a);
    pools.Free(a, 16);
    pools.Free(b, 16);
}

TEST(MemoryPool, FreshBlockHandsOutAscendingAddressesThenGrows) {
    CMemoryPool pool;
    pool.SetPieceSize(4);
    pool.SetBlockSize(4000);
    void* pieces[1001];
    for (int i = 0; i < 1001; ++i)
        pieces[i] = pool.Allocate();
    for (int i = 1; i < 1000; ++i)
        EXPECT_GT(reinterpret_cast<uintptr_t>(pieces[i]), reinterpret_cast<uintptr_t>(pieces[i - 1]));
    EXPECT_EQ(pool.GetPiecesAllocated(), 2000u);
    EXPECT_EQ(pool.GetPiecesInUse(), 1001u);
    for (void* p : pieces)
        pool.Free(p);
    EXPECT_EQ(pool.GetPiecesInUse(), 0u);
}

TEST(MemoryPool, ReportCountsHeldAndUsedBytes) {
    CMemoryPoolArray pools(500);
    void* p = pools.Allocate(100);
    pools.Report();
    // 100 bytes land in the 100-byte pool, whose 4000-byte block holds 40 pieces, so 4000 bytes
    // are held and 100 are used.
    EXPECT_EQ(g_MemoryPoolReportAllocatedResultsHack, 100u * 40u);
    EXPECT_EQ(g_MemoryPoolReportUsedResultsHack, 100u);
    pools.Free(p, 100);
}

TEST(MemoryPool, PieceSizeFloorAndBlockSize) {
    CMemoryPool pool;
    pool.SetPieceSize(3);
    // Piece sizes below 4 are raised to 4.
    EXPECT_EQ(pool.GetPieceSize(), 4u);
    pool.SetPieceSize(12);
    pool.SetBlockSize(4000);
    EXPECT_EQ(pool.GetPiecesPerBlock(), 333u);
}

TEST(MemoryPool, DestroyedWithPiecesInUseKeepsItsBlocks) {
    // A pool that still has a piece out must not free the block under it; the
    // piece stays writable afterwards (ASan would report a use after free).
    void* survivor;
#if defined(BRIX_SANITIZE)
    // The pool's block is deliberately kept after the pool is gone, so leak reports are switched
    // off for this test.
    __lsan::ScopedDisabler keptOnPurpose;
#endif
    {
        CMemoryPool pool;
        pool.SetPieceSize(32);
        pool.SetBlockSize(4000);
        survivor = pool.Allocate();
    }
    // The piece has outlived its pool, and this write must land in memory that is still allocated.
    std::memset(survivor, 0x5A, 32);
    EXPECT_EQ(static_cast<unsigned char*>(survivor)[31], 0x5A);
}

struct CPooled : CPooledClassBase {
    int m_Values[5];
};

TEST(PooledClassBase, ObjectsComeFromTheSharedPools) {
    CMemoryPoolArray* pools = CMemoryPoolArray::Instance();
    const uint32_t index = CMemoryPoolArray::PoolIndex(sizeof(CPooled));
    const uint32_t before = pools->GetPool(index).GetPiecesInUse();
    // new and delete on a CPooledClassBase type go through the shared pool for its size, as the
    // in-use count shows.
    CPooled* p = new CPooled;
    EXPECT_EQ(pools->GetPool(index).GetPiecesInUse(), before + 1);
    delete p;
    EXPECT_EQ(pools->GetPool(index).GetPiecesInUse(), before);
}

#if defined(BRIX_SANITIZE)
TEST(MemoryPoolDeathTest, UseAfterFreeThroughThePoolsIsCaught) {
    // volatile keeps the write after Free from being dropped, so the sanitizer sees it touch the
    // poisoned piece.
    EXPECT_DEATH({
        CMemoryPoolArray* pools = CMemoryPoolArray::Instance();
        volatile char* p = static_cast<char*>(pools->Allocate(24));
        pools->Free(const_cast<char*>(p), 24);
        p[12] = 1;
    }, "use-after-poison");
}
#endif

} // namespace
