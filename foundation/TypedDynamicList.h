/*
 * Keeps an ordered list of named items, each carrying a value of type T, behind the CVirtualArray
 * interface. CTypedDynamicList stores one pointer per item in m_Items and creates items with new
 * in Add. Remove, RemoveAll and the destructor pass those pointers to the array's Destroy calls.
 * Name lookup tries the caller's hint, then a case-insensitive scan, then
 * CVirtualArray::FindLegacyName. Value lookup compares m_Data with operator==.
 */
#pragma once
// Typed dynamic lists: the growable virtual array of named items, each with a
// value of type T, a tool tip and a selectable flag. Items are pooled objects
// owned by the list; the list holds pointers, so Swap and Remove move pointers.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "foundation/MemoryPool.h"
#include "foundation/VirtualArray.h"

template <class T>
class CTypedDynamicListItem : public CPooledClassBase {
public:
                // Both constructors set m_Selectable to 1, so a new item can be selected until
                // SetIsSelectable clears it.
                CTypedDynamicListItem(const char* name, T data)      : m_Name(name), m_Selectable(1), m_Data(data) {}
                CTypedDynamicListItem(const CJString& name, T data)  : m_Name(name), m_Selectable(1), m_Data(data) {}

    CJString    m_Name;
    CJString    m_ToolTip;                                  // empty after construction
    int32_t     m_Selectable;                               // 1 after construction
    T           m_Data;
};

template <class T>
class CTypedDynamicList : public CVirtualArray {
public:
                        CTypedDynamicList() {}
    explicit            CTypedDynamicList(const CTypedDynamicList<T>* other);  // names and data; tool tips and flags start afresh
                        ~CTypedDynamicList() override           { RemoveAll(); }

    const char*         GetString(uint32_t i) const override;   // null past the end
    // Unlike GetString, these accessors do not check bounds, so i must be below GetNumItems().
    CJString            GetJString(uint32_t i) const override   { return m_Items[i]->m_Name; }
    CJString*           GetpJString(uint32_t i) override        { return &m_Items[i]->m_Name; }
    const CJString&     GetToolTip(uint32_t i) const override   { return m_Items[i]->m_ToolTip; }
    void                SetToolTip(uint32_t i, const CJString& text) override { m_Items[i]->m_ToolTip = text; }
    int                 Find(const char* name, uint32_t hint = kArrayAbsent) const override;
    int                 Find(const CJString& name, uint32_t hint = kArrayAbsent) const override;
    // Compares with ==, so for T = float, 0.1f does not match 0.1000001f; with duplicate values
    // the lowest index wins.
    int                 Find(T value) const;                    // first item holding value exactly, else -1
    int                 FindData(T value) const                 { return Find(value); }
    void                RemoveAll() override                    { m_Items.DestroyAll(); }
    int                 Add(const char* name) override          { return Add(name, T()); }
    int                 Add(const CJString& name) override      { return Add(name, T()); }
    int                 Add(const char* name, T data);          // index of the new item
    int                 Add(const CJString& name, T data);
    void                Remove(uint32_t i) override             { m_Items.DestroyByIndex(i); }
    // Exchanges only the two pointers, so neither item is copied and each item keeps its tool tip
    // and flag; i and j are not checked.
    void                Swap(uint32_t i, uint32_t j) override;
    uint32_t            GetNumItems() const override            { return m_Items.GetCount(); }
    bool                IsSelectable(uint32_t i) override       { return m_Items[i]->m_Selectable != 0; }
    void                SetIsSelectable(uint32_t i, bool selectable) override { m_Items[i]->m_Selectable = selectable ? 1 : 0; }

    T                   GetData(uint32_t i) const               { return m_Items[i]->m_Data; }

private:
    // The position of a pointer here is the item's index; Add appends, so a new item's index is
    // the old count.
    CArrayPOD<CTypedDynamicListItem<T>*> m_Items;
};

// Names with unsigned values, such as the list of blit types.
class CDynamicList : public CTypedDynamicList<unsigned int> {
public:
                        CDynamicList() {}
};

// ---------------------------------------------------------------------------

template <class T>
CTypedDynamicList<T>::CTypedDynamicList(const CTypedDynamicList<T>* other) {
    m_Items.GrowToSize(other->GetNumItems());
    // Each copy is built through Add from GetString text and GetData, so it starts with an empty
    // tool tip and is selectable.
    for (uint32_t i = 0; i < other->GetNumItems(); ++i)
        Add(other->GetString(i), other->GetData(i));
}

template <class T>
const char* CTypedDynamicList<T>::GetString(uint32_t i) const {
    // Returning null past the end lets GetString-driven loops, such as the base GetNumItems count,
    // stop.
    return i < m_Items.GetCount() ? m_Items[i]->m_Name.GetCharPtr() : nullptr;
}

template <class T>
int CTypedDynamicList<T>::Find(const char* name, uint32_t hint) const {
    // Wraps the text so both name forms share one search.
    return Find(CJString(name), hint);
}

template <class T>
int CTypedDynamicList<T>::Find(const CJString& name, uint32_t hint) const {
    const uint32_t n = m_Items.GetCount();
    // A hint that is out of range, such as the default kArrayAbsent, skips the fast check and goes
    // straight to the scan.
    if (hint < n && m_Items[hint]->m_Name.CompareNoCase(name) == 0)
        return int(hint);
    for (uint32_t i = 0; i < n; ++i)
        if (m_Items[i]->m_Name.CompareNoCase(name) == 0)
            return int(i);
    // This can match by file-name part alone, so "art/Oak.bmp" finds an item named "maps/oak.bmp".
    return CVirtualArray::FindLegacyName(name);
}

template <class T>
int CTypedDynamicList<T>::Find(T value) const {
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        if (m_Items[i]->m_Data == value)
            return int(i);
    return -1;
}

template <class T>
int CTypedDynamicList<T>::Add(const char* name, T data) {
    // The index returned by m_Items.Add is narrowed to int for the CVirtualArray interface.
    return int(m_Items.Add(new CTypedDynamicListItem<T>(name, data)));
}

template <class T>
int CTypedDynamicList<T>::Add(const CJString& name, T data) {
    return int(m_Items.Add(new CTypedDynamicListItem<T>(name, data)));
}

template <class T>
void CTypedDynamicList<T>::Swap(uint32_t i, uint32_t j) {
    // A three-step pointer exchange; when i equals j the item stays where it is.
    CTypedDynamicListItem<T>* item = m_Items[i];
    m_Items[i] = m_Items[j];
    m_Items[j] = item;
}
