#pragma once
// The polymorphic growable array: same growth rule and index conventions as
// CArrayBase, but virtual (destructor, Zero, Add), storage always from array
// new, and elements copied by assignment when the storage grows.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/Array.h"

template <class T>
class CList {
public:
                        CList() : m_pItems(nullptr), m_Count(0), m_Capacity(0) {}
    virtual             ~CList();
                        CList(const CList&) = delete;                 // copy with Set
    CList&              operator=(const CList&) = delete;

    virtual void        Zero()                          { m_Count = 0; }   // storage and elements kept
    virtual uint32_t    Add(const T& item);             // index of the new element

    uint32_t            GetCount() const                { return m_Count; }
    uint32_t            GetCapacity() const             { return m_Capacity; }
    T*                  GetItems()                      { return m_pItems; }
    const T*            GetItems() const                { return m_pItems; }
    T&                  operator[](uint32_t i)          { BRIX_ASSERT(i < m_Count); return m_pItems[i]; }
    const T&            operator[](uint32_t i) const    { BRIX_ASSERT(i < m_Count); return m_pItems[i]; }
    T*                  begin()                         { return m_pItems; }
    T*                  end()                           { return m_pItems + m_Count; }
    const T*            begin() const                   { return m_pItems; }
    const T*            end() const                     { return m_pItems + m_Count; }

    T*                  Add();                          // next element, keeping whatever value it holds
    uint32_t            AddByVal(T item)                { return Add(item); }   // through the virtual Add
    T*                  InsertAt(uint32_t index);       // opened slot; index <= count
    T*                  InsertAt(uint32_t index, T value);
    bool                RemoveByIndex(uint32_t index);  // false when index is not below the count
    void                DestroyByIndex(uint32_t index); // pointer elements: deletes the object, then removes
    void                DestroyAll();                   // deletes every pointed-to object, last first
    void                RemoveAll();                    // releases the storage

    uint32_t            Find(const T& item, uint32_t hint = kArrayAbsent) const;  // index or kArrayAbsent
    bool                IsInArray(const T& item) const      { return Find(item) != kArrayAbsent; }
    bool                IsNotInArray(const T& item) const   { return Find(item) == kArrayAbsent; }
    void                QSort(int (*compare)(const void*, const void*));

    void                Set(const CList* other)         { Set(other->m_pItems, other->m_Count); }
    void                Set(const T* source, uint32_t n);   // exactly n elements of storage

    void                GrowToFit(uint32_t n);          // room for n elements, with slack
    void                GrowToSize(uint32_t n);         // room for exactly n elements if fewer

    static size_t       ItemsOffset();                  // places of the three words after the virtual table
    static size_t       CountOffset();
    static size_t       CapacityOffset();

private:
    // Elements whose copy is their bytes move as bytes; others by assignment,
    // so no two elements ever share what one of them owns.
    static void         MoveElements(T* to, const T* from, uint32_t n);
    static void         CopyElements(T* to, const T* from, uint32_t n);
    uint32_t            OwnIndex(const T* p) const;     // index of p inside the storage, else kArrayAbsent

    T*                  m_pItems;                       // null exactly when capacity is 0
    uint32_t            m_Count;
    uint32_t            m_Capacity;
};

// ---------------------------------------------------------------------------

// The list is not standard-layout (it has a virtual table), but its fields lie
// at fixed places all the same; array properties reach them there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
template <class T> size_t CList<T>::ItemsOffset()    { return offsetof(CList, m_pItems); }
template <class T> size_t CList<T>::CountOffset()    { return offsetof(CList, m_Count); }
template <class T> size_t CList<T>::CapacityOffset() { return offsetof(CList, m_Capacity); }
#pragma GCC diagnostic pop

template <class T>
CList<T>::~CList() {
    RemoveAll();
}

template <class T>
void CList<T>::MoveElements(T* to, const T* from, uint32_t n) {
    if (n == 0)
        return;
    if constexpr (__is_trivially_copyable(T)) {
        memmove(static_cast<void*>(to), from, size_t(n) * sizeof(T));
    } else if (to >= from) {
        for (uint32_t i = n; i-- > 0;)
            to[i] = from[i];
    } else {
        for (uint32_t i = 0; i < n; ++i)
            to[i] = from[i];
    }
}

template <class T>
void CList<T>::CopyElements(T* to, const T* from, uint32_t n) {
    if (n == 0)
        return;
    if constexpr (__is_trivially_copyable(T)) {
        memcpy(static_cast<void*>(to), from, size_t(n) * sizeof(T));
    } else {
        for (uint32_t i = 0; i < n; ++i)
            to[i] = from[i];
    }
}

template <class T>
uint32_t CList<T>::OwnIndex(const T* p) const {
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    const uintptr_t first = reinterpret_cast<uintptr_t>(m_pItems);
    if (!m_pItems || at < first || at >= first + size_t(m_Capacity) * sizeof(T))
        return kArrayAbsent;
    return uint32_t((at - first) / sizeof(T));
}

template <class T>
void CList<T>::GrowToFit(uint32_t n) {
    if (m_Capacity >= n)
        return;
    GrowToSize(ArrayGrowthCapacity(m_Capacity, n));
}

template <class T>
void CList<T>::GrowToSize(uint32_t n) {
    if (m_Capacity >= n)
        return;
    T* items = new T[n];
    for (uint32_t i = 0; i < m_Count; ++i)
        items[i] = m_pItems[i];
    delete[] m_pItems;
    m_pItems = items;
    m_Capacity = n;
}

template <class T>
void CList<T>::RemoveAll() {
    if (m_pItems) {
        delete[] m_pItems;
        m_pItems = nullptr;
        m_Capacity = 0;
    }
    m_Count = 0;
}

template <class T>
uint32_t CList<T>::Add(const T& item) {
    // An element of this very list would be read after its storage is deleted: take it from the new storage.
    const uint32_t own = m_Count == m_Capacity ? OwnIndex(&item) : kArrayAbsent;
    GrowToFit(m_Count + 1);
    m_pItems[m_Count] = own == kArrayAbsent ? item : m_pItems[own];
    return m_Count++;
}

template <class T>
T* CList<T>::Add() {
    GrowToFit(m_Count + 1);
    return &m_pItems[m_Count++];
}

template <class T>
T* CList<T>::InsertAt(uint32_t index) {
    GrowToFit(m_Count + 1);
    if (index < m_Count)
        MoveElements(&m_pItems[index + 1], &m_pItems[index], m_Count - index);
    ++m_Count;
    return &m_pItems[index];
}

template <class T>
T* CList<T>::InsertAt(uint32_t index, T value) {
    T* slot = InsertAt(index);
    *slot = value;
    return slot;
}

template <class T>
bool CList<T>::RemoveByIndex(uint32_t index) {
    if (index >= m_Count)
        return false;
    if (index + 1 < m_Count)
        MoveElements(&m_pItems[index], &m_pItems[index + 1], m_Count - index - 1);
    --m_Count;
    return true;
}

template <class T>
void CList<T>::DestroyByIndex(uint32_t index) {
    if (index >= m_Count)
        return; // nothing there to delete; reading past the count would be outside the elements
    delete m_pItems[index];
    RemoveByIndex(index);
}

template <class T>
void CList<T>::DestroyAll() {
    while (m_Count != 0)
        DestroyByIndex(m_Count - 1);
}

template <class T>
uint32_t CList<T>::Find(const T& item, uint32_t hint) const {
    if (hint < m_Count && m_pItems[hint] == item)
        return hint;
    for (uint32_t i = 0; i < m_Count; ++i)
        if (m_pItems[i] == item)
            return i;
    return kArrayAbsent;
}

template <class T>
void CList<T>::QSort(int (*compare)(const void*, const void*)) {
    if (m_Count != 0)
        SortArrayItems(m_pItems, m_Count, sizeof(T), compare);
}

template <class T>
void CList<T>::Set(const T* source, uint32_t n) {
    if (n != 0 && OwnIndex(source) != kArrayAbsent) {
        // Copying from our own storage: fill the new storage before the old one goes.
        T* old = m_pItems;
        m_pItems = nullptr;
        m_Capacity = 0;
        m_Count = 0;
        GrowToFit(n);
        CopyElements(m_pItems, source, n);
        m_Count = n;
        delete[] old;
        return;
    }
    RemoveAll();
    GrowToFit(n);
    CopyElements(m_pItems, source, n);
    m_Count = n;
}
