#include "foundation/MemoryPool.h"

#include <atomic>
#include <cstring>
#include <new>

#if defined(BRIX_SANITIZE)
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n)   ASAN_POISON_MEMORY_REGION((p), (n))
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define POOL_POISON(p, n)   ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

uint32_t g_MemoryPoolReportAllocatedResultsHack = 0;
uint32_t g_MemoryPoolReportUsedResultsHack = 0;
CMemoryPoolArray* CMemoryPoolArray::s_pTheMemoryPoolArray = nullptr;

namespace {

// The music refill thread grows arrays on the pools too. A spin lock keeps the
// two threads apart; uncontended it costs one atomic exchange and one store.
class CPoolLock {
public:
    CPoolLock()  { while (sm_Flag.test_and_set(std::memory_order_acquire)) {} }
    ~CPoolLock() { sm_Flag.clear(std::memory_order_release); }
private:
    static std::atomic_flag sm_Flag;
};
std::atomic_flag CPoolLock::sm_Flag = ATOMIC_FLAG_INIT;

// Blocks and pieces are aligned to 8 bytes: a block starts with a pointer-sized
// link, and every piece stride is a multiple of 8.
constexpr uint32_t kBlockHeader = sizeof(void*);

inline void*& Link(void* p) { return *static_cast<void**>(p); }

} // namespace

CMemoryPool::CMemoryPool()
    : m_PieceSize(0), m_pBlocks(nullptr), m_pFreeList(nullptr),
      m_PiecesPerBlock(64), m_PiecesAllocated(0), m_PiecesInUse(0) {}

CMemoryPool::~CMemoryPool() {
    if (m_PiecesInUse != 0)
        return; // someone still holds a piece: keep every block alive
    void* block = m_pBlocks;
    while (block) {
        POOL_UNPOISON(block, kBlockHeader + size_t(Stride()) * m_PiecesPerBlock);
        void* older = Link(block);
        delete[] static_cast<char*>(block);
        block = older;
    }
    m_pBlocks = nullptr;
    m_pFreeList = nullptr;
}

uint32_t CMemoryPool::Stride() const {
    uint32_t s = m_PieceSize < sizeof(void*) ? uint32_t(sizeof(void*)) : m_PieceSize;
    return (s + 7u) & ~7u;
}

void CMemoryPool::SetPieceSize(uint32_t size) { m_PieceSize = size <= 3 ? 4 : size; }
void CMemoryPool::SetPiecesPerBlock(uint32_t n) { m_PiecesPerBlock = n; }
void CMemoryPool::SetBlockSize(uint32_t bytes) { m_PiecesPerBlock = bytes / m_PieceSize; }

void CMemoryPool::AllocateBlock() {
    const uint32_t stride = Stride();
    const size_t bytes = size_t(stride) * m_PiecesPerBlock;
    char* block = new char[kBlockHeader + bytes];
    Link(block) = m_pBlocks;
    m_pBlocks = block;

    // Link the pieces last to first, so a fresh block hands out ascending addresses.
    char* first = block + kBlockHeader;
    void* next = nullptr;
    for (uint32_t i = m_PiecesPerBlock; i-- > 0;) {
        char* piece = first + size_t(i) * stride;
        Link(piece) = next;
        next = piece;
    }
    m_pFreeList = next;
    m_PiecesAllocated += m_PiecesPerBlock;
    POOL_POISON(first, bytes);
}

void* CMemoryPool::Allocate() {
    if (!m_pFreeList)
        AllocateBlock();
    void* piece = m_pFreeList;
    POOL_UNPOISON(piece, Stride());
    m_pFreeList = Link(piece);
    ++m_PiecesInUse;
    return piece;
}

void CMemoryPool::Free(void* piece) {
    --m_PiecesInUse;
    Link(piece) = m_pFreeList;
    m_pFreeList = piece;
    // Poisoned while free, so a use after free through the pools is still caught.
    POOL_POISON(piece, Stride());
}

void CMemoryPool::Report() const {
    g_MemoryPoolReportAllocatedResultsHack += m_PieceSize * m_PiecesAllocated;
    g_MemoryPoolReportUsedResultsHack += m_PieceSize * m_PiecesInUse;
}

CMemoryPoolArray* CMemoryPoolArray::Instance() {
    // Created by the first allocation, which happens on the main thread inside
    // the static initialisers; never destroyed by a static destructor, since
    // statics that die later still free into it.
    if (!s_pTheMemoryPoolArray)
        s_pTheMemoryPoolArray = new CMemoryPoolArray(500);
    return s_pTheMemoryPoolArray;
}

void CMemoryPoolArray::DestroyInstance() {
    delete s_pTheMemoryPoolArray;
    s_pTheMemoryPoolArray = nullptr;
}

CMemoryPoolArray::CMemoryPoolArray(uint32_t limit)
    : m_LargestPooledSize((limit + 3) & ~3u), m_PoolCount((limit + 3) / 4 + 1),
      m_pPools(new CMemoryPool[(limit + 3) / 4 + 1]) {
    for (uint32_t i = 0; i < m_PoolCount; ++i) {
        m_pPools[i].SetPieceSize(4 * i);
        m_pPools[i].SetBlockSize(4000);
    }
}

CMemoryPoolArray::~CMemoryPoolArray() {
    // Destroy the pools last to first, as the array was built first to last.
    delete[] m_pPools;
    m_pPools = nullptr;
}

void* CMemoryPoolArray::Allocate(size_t size) {
    if (size > m_LargestPooledSize)
        return new char[size];
    CPoolLock lock;
    return m_pPools[PoolIndex(size)].Allocate();
}

void CMemoryPoolArray::Free(void* p, size_t size) {
    if (!p)
        return;
    if (size > m_LargestPooledSize) {
        delete[] static_cast<char*>(p);
        return;
    }
    CPoolLock lock;
    m_pPools[PoolIndex(size)].Free(p);
}

void CMemoryPoolArray::Report() const {
    g_MemoryPoolReportAllocatedResultsHack = 0;
    g_MemoryPoolReportUsedResultsHack = 0;
    for (uint32_t i = 0; i < m_PoolCount; ++i)
        m_pPools[i].Report();
}
