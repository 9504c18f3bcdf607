#pragma once
// Item types shared by the array and list tests.

#include "foundation/MemoryPool.h"

#include <cstdint>
#include <vector>

// Capacities an empty container passes through when items are added one by one.
inline const std::vector<uint32_t> kGrowthCapacities = {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 19, 22, 26, 31, 37, 44, 52, 62,
    74, 88, 105, 126, 151, 181, 217, 260, 312};

// Owns heap memory and counts its life events, so byte copies (two elements
// sharing one allocation), leaks and double destruction all show.
class CTracked {
public:
    CTracked() : m_pValue(new int(0)) { ++sm_Constructed; }
    explicit CTracked(int value) : m_pValue(new int(value)) { ++sm_Constructed; }
    CTracked(const CTracked& other) : m_pValue(new int(*other.m_pValue)) { ++sm_Constructed; }
    ~CTracked() { delete m_pValue; ++sm_Destroyed; }
    CTracked& operator=(const CTracked& other) { *m_pValue = *other.m_pValue; ++sm_Assigned; return *this; }
    bool operator==(const CTracked& other) const { return *m_pValue == *other.m_pValue; }

    int Value() const { return *m_pValue; }
    static void ResetCounts() { sm_Constructed = sm_Destroyed = sm_Assigned = 0; }
    static int Live() { return sm_Constructed - sm_Destroyed; }

    inline static int sm_Constructed = 0;
    inline static int sm_Destroyed = 0;
    inline static int sm_Assigned = 0;

private:
    int* m_pValue;
};

inline int ValueOf(const CTracked& item) { return item.Value(); }
inline int ValueOf(int item) { return item; }
inline int ValueOf(uint32_t item) { return int(item); }

// A pooled object with a virtual destructor, as pointer items usually are.
class CDoomedBase : public CPooledClassBase {
public:
    virtual ~CDoomedBase() {}
};

// Records its id in a log when deleted.
class CDoomed : public CDoomedBase {
public:
    CDoomed(int id, std::vector<int>* log) : m_Id(id), m_pLog(log) {}
    ~CDoomed() override { m_pLog->push_back(m_Id); }

private:
    int               m_Id;
    std::vector<int>* m_pLog;
    char              m_Padding[40]; // a size class of its own among the test's pieces
};

// Pieces in use in every pool, to see which blocks a container holds.
inline std::vector<uint32_t> PoolPiecesInUse() {
    CMemoryPoolArray* pools = CMemoryPoolArray::Instance();
    std::vector<uint32_t> inUse(pools->GetPoolCount());
    for (uint32_t i = 0; i < pools->GetPoolCount(); ++i)
        inUse[i] = pools->GetPool(i).GetPiecesInUse();
    return inUse;
}
