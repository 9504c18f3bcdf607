#pragma once
// Growable arrays: items of one type by value in one contiguous block that
// grows by a factor of 1.2 and is only given back when the array is emptied.
// An absent item is index -1 (0xFFFFFFFF). Item access is range-checked in
// the sanitizer build only.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/Assert.h"
#include "foundation/MemoryPool.h"

class CJString;

// Labels of the array-property editors' slot buttons.
extern CJString DeleteSlotButtonLabel;                  // "&Del&ete Slot"
extern CJString InsertSlotBeforeButtonLabel;            // "&Ins& Slot Before"
extern CJString AppendNewSlotButtonLabel;               // "<new %s slot>": item class name, then lower-cased

constexpr uint32_t kArrayAbsent = 0xFFFFFFFFu;          // "no index": Find's miss, "no hint"

// Moves the item at from to to inside a raw array, shifting the items between.
void        ArrayMoveFunc(unsigned char* items, unsigned int itemSize, unsigned int to, unsigned int from);
// The C library's sort, handing context to the comparator (the arrays' typed compare).
void        SortArrayItems(void* items, uint32_t count, uint32_t itemSize,
                           int (*compare)(const void*, const void*, void*), void* context);
// The C library's sort over raw items.
void        SortArrayItems(void* items, uint32_t count, uint32_t itemSize,
                           int (*compare)(const void*, const void*));

// Capacity after growing with slack: the larger of n and capacity × 1.2, the
// product taken in single precision and truncated, as the data files were sized.
inline uint32_t ArrayGrowthCapacity(uint32_t capacity, uint32_t n) {
    const uint32_t slack = uint32_t(float(capacity) * 1.2f);
    return n > slack ? n : slack;
}

// Storage policy for plain data: blocks from the size-class pools, items moved as bytes.
template <class T>
class CArrayPODAllocator {
public:
    static T*   Allocate(uint32_t n)                        { return static_cast<T*>(CMemoryPoolArray::Instance()->Allocate(size_t(n) * sizeof(T))); }
    static void Release(T* items, uint32_t capacity)        { CMemoryPoolArray::Instance()->Free(items, size_t(capacity) * sizeof(T)); }
    static void Move(T* to, const T* from, uint32_t n)      { if (n) memmove(static_cast<void*>(to), from, size_t(n) * sizeof(T)); }
    static void Copy(T* to, const T* from, uint32_t n)      { if (n) memcpy(static_cast<void*>(to), from, size_t(n) * sizeof(T)); }
    static void Assign(T& slot, const T& item)              { memcpy(static_cast<void*>(&slot), &item, sizeof(T)); }
    static constexpr bool ContainsPOD()                     { return true; }
};

// Storage policy for classes: array new of constructed elements, moved by assignment.
template <class T>
class CArrayNonPODAllocator {
public:
    static T*   Allocate(uint32_t n)                        { return new T[n]; }
    static void Release(T* items, uint32_t)                 { delete[] items; }
    static void Move(T* to, const T* from, uint32_t n);     // either direction, ranges may overlap
    static void Copy(T* to, const T* from, uint32_t n)      { for (uint32_t i = 0; i < n; ++i) to[i] = from[i]; }
    static void Assign(T& slot, const T& item)              { slot = item; }
    static constexpr bool ContainsPOD()                     { return false; }
};

// The growable array of the whole system. Its three fields are its whole
// object, in this order: array properties reach them by offset.
template <class T, class Allocator>
class CArrayBase {
public:
                CArrayBase() : m_pItems(nullptr), m_Count(0), m_Capacity(0) {}
                ~CArrayBase();
                CArrayBase(const CArrayBase&) = delete;             // copy with Set
    CArrayBase& operator=(const CArrayBase&) = delete;

    uint32_t    GetCount() const                    { return m_Count; }
    uint32_t    GetCapacity() const                 { return m_Capacity; }
    T*          GetItems()                          { return m_pItems; }
    const T*    GetItems() const                    { return m_pItems; }
    T&          operator[](uint32_t i)              { BRIX_ASSERT(i < m_Count); return m_pItems[i]; }
    const T&    operator[](uint32_t i) const        { BRIX_ASSERT(i < m_Count); return m_pItems[i]; }
    T*          begin()                             { return m_pItems; }
    T*          end()                               { return m_pItems + m_Count; }
    const T*    begin() const                       { return m_pItems; }
    const T*    end() const                         { return m_pItems + m_Count; }

    void        GrowToFit(uint32_t n);              // room for n items, with slack
    void        GrowToSize(uint32_t n);             // room for exactly n items if fewer
    void        RemoveAll();                        // releases the storage; pointed-to objects live on
    static constexpr bool ContainsPOD()             { return Allocator::ContainsPOD(); }

    uint32_t    Add(const T& item);                 // index of the new item
    T*          Add();                              // new slot at the end, not initialised
    uint32_t    AddByVal(T item)                    { return Add(item); }
    T*          InsertAt(uint32_t index);           // opened slot, contents left as they were; index <= count
    void        AddUninitializedItems(uint32_t n);  // exact growth, no slack
    void        SetNumItems(uint32_t n);            // shrinking keeps the storage

    bool        RemoveByIndex(uint32_t index);      // false when index is not below the count
    void        DestroyByIndex(uint32_t index);     // pointer items: deletes the object, then removes
    void        DestroyAll();                       // deletes every pointed-to object, last first

    uint32_t    Find(const T& item, uint32_t hint = kArrayAbsent) const;  // index or kArrayAbsent
    bool        IsInArray(const T& item) const      { return Find(item) != kArrayAbsent; }
    bool        IsNotInArray(const T& item) const   { return Find(item) == kArrayAbsent; }
    void        QSort(int (*compare)(T*, T*));      // order of equal items undefined

    void        Set(const CArrayBase* other)        { Set(other->m_pItems, other->m_Count); }
    void        Set(const T* source, uint32_t n);   // exactly n items of storage

    static constexpr size_t ItemsOffset()           { return offsetof(CArrayBase, m_pItems); }
    static constexpr size_t CountOffset()           { return offsetof(CArrayBase, m_Count); }
    static constexpr size_t CapacityOffset()        { return offsetof(CArrayBase, m_Capacity); }

private:
    // Index of p when it lies in this array's storage, else kArrayAbsent.
    uint32_t    OwnIndex(const T* p) const;
    static int  CompareThunk(const void* a, const void* b, void* compare);

    T*          m_pItems;                           // null exactly when capacity is 0
    uint32_t    m_Count;
    uint32_t    m_Capacity;
};

// The names arrays are declared with.
template <class T>
class CArrayPOD : public CArrayBase<T, CArrayPODAllocator<T> > {
public:
                CArrayPOD() {}
};

template <class T>
class CArrayNonPOD : public CArrayBase<T, CArrayNonPODAllocator<T> > {
public:
                CArrayNonPOD() {}
};

// ---------------------------------------------------------------------------

template <class T>
void CArrayNonPODAllocator<T>::Move(T* to, const T* from, uint32_t n) {
    // Assign from the far end first when moving up, so no item is overwritten before it is read.
    if (to >= from) {
        for (uint32_t i = n; i-- > 0;)
            to[i] = from[i];
    } else {
        for (uint32_t i = 0; i < n; ++i)
            to[i] = from[i];
    }
}

template <class T, class Allocator>
CArrayBase<T, Allocator>::~CArrayBase() {
    static_assert(offsetof(CArrayBase, m_pItems) == 0 &&
                  offsetof(CArrayBase, m_Count) == sizeof(T*) &&
                  offsetof(CArrayBase, m_Capacity) == sizeof(T*) + sizeof(uint32_t) &&
                  sizeof(CArrayBase) == sizeof(T*) + 2 * sizeof(uint32_t),
                  "array properties rely on items, count and capacity in this order");
    RemoveAll();
}

template <class T, class Allocator>
uint32_t CArrayBase<T, Allocator>::OwnIndex(const T* p) const {
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    const uintptr_t first = reinterpret_cast<uintptr_t>(m_pItems);
    if (!m_pItems || at < first || at >= first + size_t(m_Capacity) * sizeof(T))
        return kArrayAbsent;
    return uint32_t((at - first) / sizeof(T));
}

template <class T, class Allocator>
void CArrayBase<T, Allocator>::GrowToFit(uint32_t n) {
    if (m_Capacity >= n)
        return;
    GrowToSize(ArrayGrowthCapacity(m_Capacity, n));
}

template <class T, class Allocator>
void CArrayBase<T, Allocator>::GrowToSize(uint32_t n) {
    if (m_Capacity >= n)
        return;
    T* items = Allocator::Allocate(n);
    if (m_pItems) {
        Allocator::Move(items, m_pItems, m_Count);
        // The old block goes back with its own size: pools are chosen by size.
        Allocator::Release(m_pItems, m_Capacity);
    }
    m_pItems = items;
    m_Capacity = n;
}

template <class T, class Allocator>
void CArrayBase<T, Allocator>::RemoveAll() {
    if (m_pItems)
        Allocator::Release(m_pItems, m_Capacity);
    m_pItems = nullptr;
    m_Capacity = 0;
    m_Count = 0;
}

template <class T, class Allocator>
uint32_t CArrayBase<T, Allocator>::Add(const T& item) {
    // An item of this very array would be read after its block is released: take it from the new block.
    const uint32_t own = m_Count == m_Capacity ? OwnIndex(&item) : kArrayAbsent;
    GrowToFit(m_Count + 1);
    Allocator::Assign(m_pItems[m_Count], own == kArrayAbsent ? item : m_pItems[own]);
    return m_Count++;
}

template <class T, class Allocator>
T* CArrayBase<T, Allocator>::Add() {
    GrowToFit(m_Count + 1);
    return &m_pItems[m_Count++];
}

template <class T, class Allocator>
T* CArrayBase<T, Allocator>::InsertAt(uint32_t index) {
    GrowToFit(m_Count + 1);
    if (index < m_Count)
        Allocator::Move(&m_pItems[index + 1], &m_pItems[index], m_Count - index);
    ++m_Count;
    return &m_pItems[index];
}

template <class T, class Allocator>
void CArrayBase<T, Allocator>::AddUninitializedItems(uint32_t n) {
    GrowToSize(m_Count + n);
    m_Count += n;
}

template <class T, class Allocator>
void CArrayBase<T, Allocator>::SetNumItems(uint32_t n) {
    if (m_Count > n)
        m_Count = n;
    else if (m_Count < n)
        AddUninitializedItems(n - m_Count);
}

template <class T, class Allocator>
bool CArrayBase<T, Allocator>::RemoveByIndex(uint32_t index) {
    if (index >= m_Count)
        return false;
    if (index + 1 < m_Count)
        Allocator::Move(&m_pItems[index], &m_pItems[index + 1], m_Count - index - 1);
    --m_Count;
    return true;
}

template <class T, class Allocator>
void CArrayBase<T, Allocator>::DestroyByIndex(uint32_t index) {
    if (index >= m_Count)
        return; // nothing there to delete; reading past the count would be outside the items
    delete m_pItems[index];
    RemoveByIndex(index);
}

template <class T, class Allocator>
void CArrayBase<T, Allocator>::DestroyAll() {
    while (m_Count != 0)
        DestroyByIndex(m_Count - 1);
}

template <class T, class Allocator>
uint32_t CArrayBase<T, Allocator>::Find(const T& item, uint32_t hint) const {
    if (hint < m_Count && m_pItems[hint] == item)
        return hint;
    for (uint32_t i = 0; i < m_Count; ++i)
        if (m_pItems[i] == item)
            return i;
    return kArrayAbsent;
}

template <class T, class Allocator>
int CArrayBase<T, Allocator>::CompareThunk(const void* a, const void* b, void* compare) {
    int (*typed)(T*, T*) = *static_cast<int (**)(T*, T*)>(compare);
    return typed(static_cast<T*>(const_cast<void*>(a)), static_cast<T*>(const_cast<void*>(b)));
}

template <class T, class Allocator>
void CArrayBase<T, Allocator>::QSort(int (*compare)(T*, T*)) {
    if (m_Count > 1)
        SortArrayItems(m_pItems, m_Count, sizeof(T), &CompareThunk, &compare);
}

template <class T, class Allocator>
void CArrayBase<T, Allocator>::Set(const T* source, uint32_t n) {
    if (n != 0 && OwnIndex(source) != kArrayAbsent) {
        // Copying from our own block: fill the new block before the old one goes.
        T* old = m_pItems;
        const uint32_t oldCapacity = m_Capacity;
        m_pItems = nullptr;
        m_Capacity = 0;
        m_Count = 0;
        GrowToFit(n);
        Allocator::Copy(m_pItems, source, n);
        m_Count = n;
        Allocator::Release(old, oldCapacity);
        return;
    }
    RemoveAll();
    GrowToFit(n);
    Allocator::Copy(m_pItems, source, n);
    m_Count = n;
}
