#pragma once
// Size-class memory pools. Every request of up to 500 bytes is served from a
// fixed-size pool chosen by its 4-byte size class; larger ones go to the heap.
// Pieces carry no header, so the caller hands the size back when freeing.

#include <cstddef>
#include <cstdint>

extern uint32_t g_MemoryPoolReportAllocatedResultsHack; // bytes held in blocks, set by Report
extern uint32_t g_MemoryPoolReportUsedResultsHack;      // bytes handed out, set by Report

// One pool of equal pieces, carved from blocks that are never returned to the heap.
class CMemoryPool {
public:
                CMemoryPool();
                ~CMemoryPool();                        // frees the blocks only when no piece is in use

    void        SetPieceSize(uint32_t size);           // sizes below 4 become 4
    void        SetPiecesPerBlock(uint32_t n);
    void        SetBlockSize(uint32_t bytes);          // pieces per block = bytes / piece size

    void*       Allocate();                            // last freed piece first
    void        Free(void* piece);
    void        AllocateBlock();                       // only called with an empty free list
    void        Report() const;                        // adds to the two report totals

    uint32_t    GetPieceSize() const        { return m_PieceSize; }
    uint32_t    GetPiecesPerBlock() const   { return m_PiecesPerBlock; }
    uint32_t    GetPiecesAllocated() const  { return m_PiecesAllocated; }
    uint32_t    GetPiecesInUse() const      { return m_PiecesInUse; }

private:
    uint32_t    Stride() const;                        // piece size rounded for 8-byte alignment

    uint32_t    m_PieceSize;
    void*       m_pBlocks;                             // newest block; each starts with a link to the older one
    void*       m_pFreeList;                           // each free piece starts with a link to the next
    uint32_t    m_PiecesPerBlock;
    uint32_t    m_PiecesAllocated;
    uint32_t    m_PiecesInUse;
};

// The process-wide array of pools, one per 4-byte size class. Created on first
// use (possibly inside static initialisers) and kept until the process ends.
class CMemoryPoolArray {
public:
    static CMemoryPoolArray* Instance();
    static void         DestroyInstance();             // clean shutdown only; nothing calls it at exit

    explicit            CMemoryPoolArray(uint32_t limit);
                        ~CMemoryPoolArray();

    void*               Allocate(size_t size);
    void                Free(void* p, size_t size);    // size as allocated (any size of the same class)
    void                Report() const;

    uint32_t            GetLargestPooledSize() const   { return m_LargestPooledSize; }
    uint32_t            GetPoolCount() const           { return m_PoolCount; }
    const CMemoryPool&  GetPool(uint32_t i) const      { return m_pPools[i]; }
    static uint32_t     PoolIndex(size_t size)         { return uint32_t((size + 3) / 4); }

    static CMemoryPoolArray* s_pTheMemoryPoolArray;

private:
    uint32_t            m_LargestPooledSize;
    uint32_t            m_PoolCount;
    CMemoryPool*        m_pPools;
};

// Base of small classes whose objects come from the pools.
class CPooledClassBase {
public:
    static void* operator new(size_t size)             { return CMemoryPoolArray::Instance()->Allocate(size); }
    static void  operator delete(void* p, size_t size) { CMemoryPoolArray::Instance()->Free(p, size); }
};
