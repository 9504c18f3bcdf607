/*
 * Describes arrays held inside an object's instance data for the property system.
 * CPropertyArrayProperty stores elements described by another property in raw storage.
 * CObjectArrayProperty stores CObject elements made by the element class's array creator. Both
 * find a count, a storage pointer and, when declared, a capacity at fixed offsets in the data.
 * SetCount is the one place storage changes, and AddItem, RemoveItem, Copy, ResetToDefault and the
 * readers all go through it. Both kinds read and write an "Array" block of text, a binary count
 * followed by elements, optionally named through m_pNames, and for property arrays per-element
 * network deltas.
 */
#include "objects/ArrayProperty.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

#include "foundation/MemoryPool.h"
#include "foundation/PerformanceMonitor.h"
#include "foundation/Platform.h"
#include "foundation/VirtualArray.h"
#include "objects/ClassInfo.h"
#include "objects/NetworkMessageStream.h"
#include "objects/Object.h"
#include "objects/ObjectReference.h"
#include "objects/ObjectStream.h"
#include "objects/PropertyLine.h"

// Two monitors, so time spent in SetCount and the part of it that reallocates can be told apart.
CPerformanceMonitor ArrayProperty_SetCount_PMonInstance("ArrayProperty_SetCount");
CPerformanceMonitor ArrayProperty_SetCount_Realloc_PMonInstance("ArrayProperty_SetCount_Realloc");

namespace {

// Both count spellings are read back; property arrays write "Item Count" and object arrays "Array
// Count".
const char kItemCount[]  = "Item Count";
const char kArrayCount[] = "Array Count";
const char kArrayItem[]  = "Array Item";

// The storage of an array without a capacity member holds its count rounded
// up to a power of two: the size follows from the count alone, and elements
// appended one at a time move only when the count passes a power of two.
uint32_t ImpliedCapacity(uint32_t count) {
    // No power of two above 0x80000000 fits in 32 bits, so such counts imply capacity equal to the
    // count. Otherwise 5 gives 8, 8 gives 8 and 0 gives 0.
    if (count > 0x80000000u)
        return count;
    uint32_t capacity = 1;
    while (capacity < count)
        capacity <<= 1;
    return count ? capacity : 0;
}

bool StartsWithNoCase(const CJString& line, const char* prefix) {
    // Only the prefix's length is compared, ignoring case, so "array count=12" matches "Array
    // Count=".
    return strncasecmp(line.GetCharPtr(), prefix, strlen(prefix)) == 0;
}

// A count read from a file. Every element takes at least a byte of what is
// left, so a larger count (or a negative one) is a lie that would only turn
// into a huge allocation: it is refused.
bool AcceptableCount(int32_t count, CObjectStream* stream) {
    if (count < 0)
        return false;
    // With no stream only the sign is checked.
    return !stream || uint32_t(count) <= stream->GetBytesLeft();
}

bool ReadCount(CObjectStream* stream, uint32_t* count) {
    // A short read is flagged on the stream. A count larger than the bytes left fails without the
    // flag, by the same reasoning as AcceptableCount.
    if (stream->Read(count, 4) != 4) {
        stream->SetReadFellShort();
        return false;
    }
    return *count <= stream->GetBytesLeft();
}

bool ReadName(CObjectStream* stream, CJString* name) {
    // errno is cleared first so only an ERANGE raised by this read refuses the name.
    errno = 0;
    *stream >> *name;
    return errno != ERANGE;
}

// The binary form of both array kinds: the count, then each element, after
// its item's name when the array has named items. writeElement(i) writes
// element i.
template <class WriteElement>
bool WriteBinElements(CObjectStream* stream, const CVirtualArray* names, uint32_t count, WriteElement writeElement) {
    *stream << count;
    for (uint32_t i = 0; i < count; ++i) {
        if (names) {
            // An index past the name list writes an empty name.
            const char* item = i < names->GetNumItems() ? names->GetString(i) : nullptr;
            *stream << (item ? item : "");
        }
        if (!writeElement(i))
            return false;
    }
    return true;
}

// Reads back the n elements WriteBinElements wrote into an array already
// sized to count: in order, or each into the element its name names now.
// An unknown name, or one past the array, refuses the file.
template <class ReadElement>
bool ReadBinElements(CObjectStream* stream, const CVirtualArray* names, uint32_t n, uint32_t count,
                     ReadElement readElement) {
    // Without names, n elements go to slots 0 to n-1; callers pass count equal to n in that case.
    if (!names) {
        for (uint32_t i = 0; i < n; ++i)
            if (!readElement(i))
                return false;
        return true;
    }
    for (uint32_t i = 0; i < n; ++i) {
        CJString name;
        // Lets a refusal that jumps out of this frame release the name's text.
        const CFatalErrorRelease forgetName(CFatalErrorRelease::ForgetText, &name);
        if (!ReadName(stream, &name))
            return false;
        const int index = names->Find(name);
        if (index == -1 || uint32_t(index) >= count)
            return false;
        if (!readElement(uint32_t(index)))
            return false;
    }
    return true;
}

// A line of a block, left-trimmed; false at the end of the file.
bool ReadBlockLine(CObjectStream* stream, CJString* line) {
    if (!stream->ReadLine(line))
        return false;
    line->LTrim();
    return true;
}

// Objects made by the class's array creator (new T[count]). The count word in
// front of the first element belongs to the compiler, and the address
// sanitizer guards it, so the array's own capacity says how many to destroy.
void DeleteObjectArray(char* storage, uint32_t count, size_t stride) {
    // Elements are destroyed last to first, as delete[] would, and every one up to capacity, since
    // the array creator constructed all of them.
    if (!storage)
        return;
    for (uint32_t i = count; i-- > 0;)
        reinterpret_cast<CObject*>(storage + size_t(i) * stride)->~CObject();
    ::operator delete[](storage - sizeof(size_t));
}

// A count change from count to n: change elements open (growing) or close at
// at, which lies inside the elements that exist.
struct CCountChange {
    bool        m_Growing;
    uint32_t    m_Count;                                // before the change
    uint32_t    m_Change;
    uint32_t    m_At;
};

// Example: count 5 to 8 with no position appends three at 5. Count 5 to 3 drops the last two from
// 3. Count 5 to 4 at 1 removes element 1.
CCountChange PlanCountChange(uint32_t count, uint32_t n, uint32_t insertAt) {
    CCountChange plan;
    plan.m_Growing = n > count;
    plan.m_Count = count;
    plan.m_Change = plan.m_Growing ? n - count : count - n;
    uint32_t at = insertAt != kArrayAbsent ? insertAt : (plan.m_Growing ? count : n);
    // A position past the elements that exist would move memory outside them.
    if (plan.m_Growing && at > count)
        at = count;
    if (!plan.m_Growing && at > n)
        at = n;
    plan.m_At = at;
    return plan;
}

// Slots of moved elements may still wait for an object later in the file being
// read: they follow their elements from old into storage (old itself when the
// change happens in place), and those of elements that go are forgotten, so
// closing the stream never writes into released storage.
void FollowPendingSlots(const CCountChange& plan, const char* old, size_t size, char* storage) {
    // Moves the pending slots of elements first to end-1 of old to the matching place at to, or
    // forgets them when to is null.
    auto follow = [&](uint32_t first, uint32_t end, char* to) {
        if (end > first)
            CReferencePatcher::MovePendingSlots(const_cast<char*>(old) + first * size, (end - first) * size, to);
    };
    const uint32_t p = plan.m_At, c = plan.m_Count, change = plan.m_Change;
    // Elements before the change point only move when the storage itself changes.
    if (storage != old)
        follow(0, p, storage);
    if (plan.m_Growing) {
        // Growing shifts the elements from the change point up by the number opened.
        follow(p, c, storage + (p + change) * size);
    } else {
        // The closed elements' slots are forgotten, and those after them shift down to the change
        // point.
        follow(p, p + change, nullptr);
        follow(p + change, c, storage + p * size);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// CPropertyArrayProperty

CPropertyArrayProperty::CPropertyArrayProperty(const char* name, unsigned offset, unsigned size, unsigned int*,
                                               unsigned storageOffset, unsigned storageSize, void*, CProperty* element,
                                               CEditableFlag editable, CVirtualArray* names)
    : CProperty(name, nullptr, offset, size, editable),
      m_CapacityOffset(0),
      m_CapacitySize(0),
      m_StorageOffset(storageOffset),
      m_StorageSize(storageSize),
      m_pElement(element),
      m_ElementSize(element->GetDeclaredSize()),
      m_pNames(names),
      m_Pooled(false),
      m_WriteCount(true),
      m_WriteHeaderAndFooter(true),
      m_pSeparator(nullptr),
      m_CountEditable(names == nullptr) {
    // The element property sits in array storage, not directly in an object, and is marked so.
    m_pElement->SetPropertyIsAMemberOfACObject(false);
}

CPropertyArrayProperty::CPropertyArrayProperty(const char* name, unsigned offset, unsigned size, unsigned int*,
                                               unsigned capacityOffset, unsigned capacitySize, unsigned int*,
                                               unsigned storageOffset, unsigned storageSize, void*,
                                               unsigned memberOffset, unsigned memberSize, void*,
                                               const char* memberName, bool pooled, CProperty* element,
                                               CEditableFlag editable, CVirtualArray* names)
    : CProperty(name, nullptr, offset, size, editable),
      m_CapacityOffset(capacityOffset),
      m_CapacitySize(capacitySize),
      m_StorageOffset(storageOffset),
      m_StorageSize(storageSize),
      m_pElement(element),
      m_ElementSize(element->GetDeclaredSize()),
      m_pNames(names),
      m_Pooled(pooled),
      m_WriteCount(true),
      m_WriteHeaderAndFooter(true),
      m_pSeparator(nullptr),
      m_CountEditable(names == nullptr) {
    m_pElement->SetPropertyIsAMemberOfACObject(false);
    SetDeclaredMember(memberOffset, memberSize, memberName);
}

CPropertyArrayProperty::CPropertyArrayProperty(const CPropertyArrayProperty* other)
    : CProperty(*other),
      m_CapacityOffset(other->m_CapacityOffset),
      m_CapacitySize(other->m_CapacitySize),
      m_StorageOffset(other->m_StorageOffset),
      m_StorageSize(other->m_StorageSize),
      m_pElement(other->m_pElement->Clone()),
      m_ElementSize(other->m_ElementSize),
      m_pNames(other->m_pNames),
      m_Pooled(other->m_Pooled),
      m_WriteCount(other->m_WriteCount),
      m_WriteHeaderAndFooter(other->m_WriteHeaderAndFooter),
      m_pSeparator(other->m_pSeparator),
      m_CountEditable(other->m_CountEditable) {}

CPropertyArrayProperty::~CPropertyArrayProperty() {
    delete m_pElement;
}

// Returns a reference so SetCount can replace the pointer in place.
char*& CPropertyArrayProperty::Storage(CInstanceData* data) const {
    return *reinterpret_cast<char**>(reinterpret_cast<char*>(data) + m_StorageOffset);
}

char* CPropertyArrayProperty::Storage(const CInstanceData* data) const {
    return *reinterpret_cast<char* const*>(reinterpret_cast<const char*>(data) + m_StorageOffset);
}

uint32_t CPropertyArrayProperty::GetCapacity(const CInstanceData* data) const {
    // A zero capacity offset means the array has no capacity member.
    if (!m_CapacityOffset)
        return ImpliedCapacity(GetCount(data));
    return *reinterpret_cast<const unsigned int*>(reinterpret_cast<const char*>(data) + m_CapacityOffset);
}

CInstanceData* CPropertyArrayProperty::GetElement(const CInstanceData* data, uint32_t i) const {
    return reinterpret_cast<CInstanceData*>(Storage(data) + size_t(i) * m_ElementSize);
}

// Zero capacity gives no storage. Pooled storage is sized in bytes, so DeleteStorage must be given
// the same capacity to free it.
char* CPropertyArrayProperty::NewStorage(uint32_t capacity) const {
    if (!capacity)
        return nullptr;
    if (m_Pooled)
        return static_cast<char*>(CMemoryPoolArray::Instance()->Allocate(size_t(m_ElementSize) * capacity));
    return reinterpret_cast<char*>(m_pElement->ArrayAlloc(capacity, __FILE__, __LINE__));
}

void CPropertyArrayProperty::DeleteStorage(char* storage, uint32_t capacity) const {
    if (!storage)
        return;
    if (m_Pooled)
        CMemoryPoolArray::Instance()->Free(storage, size_t(m_ElementSize) * capacity);
    else
        m_pElement->ArrayDealloc(reinterpret_cast<CInstanceData*>(storage));
}

// Changes the count to n, opening or closing elements at insertAt, or at the end when insertAt is
// kArrayAbsent. Opened elements get a fresh default value. Closed ones are freed through the
// element property. Moved ones keep their value and their pending reference slots.
void CPropertyArrayProperty::SetCount(CInstanceData* data, uint32_t n, uint32_t insertAt, bool exactCapacity) const {
    CMonitorScope monitor(ArrayProperty_SetCount_PMonInstance);
    const uint32_t c = GetCount(data);
    const uint32_t k = GetCapacity(data);
    if (n == c)
        return;
    const CCountChange plan = PlanCountChange(c, n, insertAt);
    const bool growing = plan.m_Growing;
    const uint32_t change = plan.m_Change;
    const uint32_t p = plan.m_At;

    // With a capacity member and no exact request: grow past k to 2n, shrink to n + n/16 when k >
    // 20 and n < k/16, else keep k. So k 8 to n 9 gives 18, and k 64 to n 3 gives 3. Without a
    // member the implied power of two decides, so 4 to 5 reallocates to 8 but 5 to 6 stays in
    // place.
    uint32_t capacity = m_CapacityOffset ? n : ImpliedCapacity(n);
    if (m_CapacityOffset && !exactCapacity) {
        capacity = k;
        if (n > k)
            capacity = 2 * n;
        else if (k > 20 && n < k / 16)
            capacity = n + n / 16;
    }

    char* old = Storage(data);
    const size_t size = m_ElementSize;
    // A moved-from slot is given a fresh empty value, so releasing the old
    // storage cannot release what now lives in the new.
    auto move = [&](char* to, char* from) {
        m_pElement->MoveProperty(reinterpret_cast<CInstanceData*>(to), reinterpret_cast<CInstanceData*>(from));
        m_pElement->Init(reinterpret_cast<CInstanceData*>(from));
    };
    // Init gives the slot a valid empty state before ResetToDefault fills in the default.
    auto fresh = [&](char* slot) {
        m_pElement->Init(reinterpret_cast<CInstanceData*>(slot));
        m_pElement->ResetToDefault(reinterpret_cast<CInstanceData*>(slot));
    };

    if (capacity != k) {
        CMonitorScope realloc(ArrayProperty_SetCount_Realloc_PMonInstance);
        char* storage = NewStorage(capacity);
        // Pending slots are moved before the elements, while old still holds them where the plan
        // expects.
        FollowPendingSlots(plan, old, size, storage);
        if (growing) {
            for (uint32_t i = 0; i < p; ++i)
                move(storage + i * size, old + i * size);
            for (uint32_t i = p; i < c; ++i)
                move(storage + (i + change) * size, old + i * size);
            for (uint32_t i = p; i < p + change; ++i)
                fresh(storage + i * size);
        } else {
            for (uint32_t i = 0; i < p; ++i)
                move(storage + i * size, old + i * size);
            for (uint32_t i = p + change; i < c; ++i)
                move(storage + (i - change) * size, old + i * size);
            // Closed elements are freed where they lie in old, after the survivors have left it.
            for (uint32_t i = p; i < p + change; ++i)
                m_pElement->Free(reinterpret_cast<CInstanceData*>(old + i * size));
        }
        // Old capacity, because pooled storage is freed by its allocated size.
        DeleteStorage(old, k);
        Storage(data) = storage;
    } else if (growing) {
        FollowPendingSlots(plan, old, size, old);
        // Back to front, so an element is never overwritten before it has moved. With c 3, p 1 and
        // change 2, element 2 goes to 4 and element 1 to 3, then 1 and 2 are made fresh.
        for (uint32_t i = c; i-- > p;)
            move(old + (i + change) * size, old + i * size);
        for (uint32_t i = p; i < p + change; ++i)
            fresh(old + i * size);
    } else {
        FollowPendingSlots(plan, old, size, old);
        // Closed elements are freed first, then later ones slide down front to back into their
        // slots.
        for (uint32_t i = p; i < p + change; ++i)
            m_pElement->Free(reinterpret_cast<CInstanceData*>(old + i * size));
        for (uint32_t i = p + change; i < c; ++i)
            move(old + (i - change) * size, old + i * size);
    }

    // The count is stored only after the elements and storage are settled; the capacity member
    // follows.
    Member<unsigned int>(data) = n;
    if (m_CapacityOffset)
        *reinterpret_cast<unsigned int*>(reinterpret_cast<char*>(data) + m_CapacityOffset) = capacity;
}

// The returned element lives in storage that the next SetCount may replace.
CInstanceData* CPropertyArrayProperty::AddItem(CInstanceData* data) const {
    const uint32_t count = GetCount(data);
    SetCount(data, count + 1);
    return GetElement(data, count);
}

// An index past the end is ignored; otherwise that element is closed and later ones move down.
void CPropertyArrayProperty::RemoveItem(CInstanceData* data, uint32_t index) const {
    const uint32_t count = GetCount(data);
    if (index < count)
        SetCount(data, count - 1, index);
}

void CPropertyArrayProperty::Init(CInstanceData* data) const {
    Member<unsigned int>(data) = 0;
    Storage(data) = nullptr;
    if (m_CapacityOffset)
        *reinterpret_cast<unsigned int*>(reinterpret_cast<char*>(data) + m_CapacityOffset) = 0;
}

// Capacity is read before Init clears the members, since pooled storage is freed by size.
void CPropertyArrayProperty::Free(CInstanceData* data) const {
    const uint32_t count = GetCount(data);
    for (uint32_t i = 0; i < count; ++i)
        m_pElement->Free(GetElement(data, i));
    DeleteStorage(Storage(data), GetCapacity(data));
    Init(data);
}

// Emptied first so every element is made fresh; a named array then gets one default element per
// name.
void CPropertyArrayProperty::ResetToDefault(CInstanceData* data) const {
    SetCount(data, 0);
    if (m_pNames)
        SetCount(data, m_pNames->GetNumItems());
}

// The source property must be an array property of this kind. Emptying first makes every
// destination element fresh before it is copied into.
void CPropertyArrayProperty::Copy(CInstanceData* destination, const CInstanceData* source,
                                  const CProperty* sourceProperty) const {
    const CPropertyArrayProperty* other = static_cast<const CPropertyArrayProperty*>(sourceProperty);
    const uint32_t count = other->GetCount(source);
    SetCount(destination, 0);
    SetCount(destination, count);
    for (uint32_t i = 0; i < count; ++i)
        m_pElement->Copy(GetElement(destination, i), other->GetElement(source, i), other->m_pElement);
}

bool CPropertyArrayProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* otherProperty) const {
    const CPropertyArrayProperty* other = static_cast<const CPropertyArrayProperty*>(otherProperty);
    const uint32_t count = GetCount(a);
    if (count != other->GetCount(b))
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!m_pElement->IsSame(GetElement(a, i), other->GetElement(b, i), other->m_pElement))
            return false;
    return true;
}

bool CPropertyArrayProperty::GetHasDefaultValue(const CInstanceData* data) const {
    return GetCount(data) == 0;
}

// An empty array is still written when the property asks for it.
bool CPropertyArrayProperty::GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* data) const {
    return GetCount(data) != 0 || GetWriteToAsciiEvenWhenEmpty();
}

void CPropertyArrayProperty::PostReadCleanUp(CInstanceData* data, bool flag) const {
    for (uint32_t i = 0; i < GetCount(data); ++i)
        m_pElement->PostReadCleanUp(GetElement(data, i), flag);
}

void CPropertyArrayProperty::PreloadNow(const CInstanceData* data) const {
    for (uint32_t i = 0; i < GetCount(data); ++i)
        m_pElement->PreloadNow(GetElement(data, i));
}

void CPropertyArrayProperty::SearchPropertyTree(CInstanceData* data, CPropertyTreeSearchCallBack* callback) const {
    for (uint32_t i = 0; i < GetCount(data); ++i)
        m_pElement->SearchPropertyTree(GetElement(data, i), callback);
}

// The one-line value of an array is its count.
void CPropertyArrayProperty::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    out.Format("%d", int(GetCount(data)));
}

void CPropertyArrayProperty::SetValueFromDisplayAscii(CInstanceData* data, const char* text) const {
    // Negative text is ignored, and text that is not a number reads as 0 and empties the array.
    const int count = atoi(text);
    if (count >= 0)
        SetCount(data, uint32_t(count));
}

void CPropertyArrayProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const {
    SetValueFromAsciiWithName(data, nullptr, value, stream, kArrayAbsent);
}

bool CPropertyArrayProperty::IsOwnLineName(const char* name) const {
    return GetNameJ().CompareNoCase(name) == 0 ||
           (!GetLegacyName().IsEmpty() && GetLegacyName().CompareNoCase(name) == 0);
}

bool CPropertyArrayProperty::IsElementLineName(const char* name) const {
    // Files spell the element's name as declared: that settles most lines at once.
    const CJString& own = m_pElement->GetNameJ();
    // A plain narrow string is compared exactly first, with case-insensitive and legacy names
    // after.
    if (!own.IsUnicode() && strcmp(own.GetCharPtr(), name) == 0)
        return true;
    return own.CompareNoCase(name) == 0 ||
           (!m_pElement->GetLegacyName().IsEmpty() && m_pElement->GetLegacyName().CompareNoCase(name) == 0);
}

void CPropertyArrayProperty::SetValueFromAsciiWithName(CInstanceData* data, const char* name, const char* value,
                                                       CObjectStream* stream, uint32_t linePosition) const {
    // Without a stream the value is display text, read as a count.
    if (!stream) {
        SetValueFromDisplayAscii(data, value);
        return;
    }
    // A name other than the array's own comes from an array written without header and footer.
    if (name && *name && !IsOwnLineName(name)) {
        // An element line written without header and footer. In a table it
        // names its own element; a plain array grows by one.
        if (m_pNames) {
            const int index = m_pNames->Find(name);
            // Unknown names in a table are ignored.
            if (index == -1)
                return;
            if (uint32_t(index) >= GetCount(data))
                SetCount(data, uint32_t(index) + 1);
            m_pElement->SetValueFromAsciiWithName(GetElement(data, uint32_t(index)), name, value, stream, linePosition);
            return;
        }
        m_pElement->SetValueFromAsciiWithName(AddItem(data), name, value, stream, linePosition);
        return;
    }
    // "Array" as the value means a braced block follows on the next lines.
    if (strcasecmp(value, "Array") == 0) {
        ReadBlock(data, stream);
        return;
    }
    // Any other value is one element on this line, appended.
    m_pElement->SetValueFromAsciiWithName(AddItem(data), name, value, stream, linePosition);
}

// Plain arrays are rebuilt from the block; named arrays keep their elements and only those the
// block names change.
void CPropertyArrayProperty::ReadBlock(CInstanceData* data, CObjectStream* stream) const {
    if (!m_pNames)
        SetCount(data, 0);
    // A refusal while an element is read jumps past the line; it lets go of what it holds.
    CPropertyLine line;
    // The first line is taken as the "{" without being checked.
    if (!line.Read(stream))                     // the "{"
        return;
    // depth counts braces opened by element blocks, so only a "}" at depth 0 ends the array.
    uint32_t depth = 0;
    uint32_t read = 0;
    while (line.Read(stream)) {
        const unsigned first = line.GetFirst();
        if (first == 0)
            break;
        if (first == '}') {
            if (depth == 0)
                break;
            --depth;
            continue;
        }
        if (first == '{') {
            ++depth;
            continue;
        }
        // Lines that do not split into name and value are skipped.
        if (!line.Split())
            continue;
        const char* name = line.GetName();
        const char* value = line.GetValue();
        const char initial = char(name[0] | 0x20);    // the count's names, looked at only when they may be it
        if ((initial == 'i' && strcasecmp(name, kItemCount) == 0) ||
            (initial == 'a' && strcasecmp(name, kArrayCount) == 0)) {
            // A refused count is ignored and the elements still grow the array one by one.
            const int count = atoi(value);
            if (AcceptableCount(count, stream))
                SetCount(data, uint32_t(count));
            continue;
        }
        if (!m_pNames) {
            if (!IsElementLineName(name))
                continue;
            // read is the next plain element's slot; lines past the count grow the array, and a
            // count larger than the lines that follow leaves the rest at default.
            if (read >= GetCount(data))
                SetCount(data, read + 1);
            m_pElement->SetValueFromAscii(GetElement(data, read++), value, stream);
            continue;
        }
        // Names that are unknown, or past the current count, are ignored.
        const int index = m_pNames->Find(line.GetNameJ());
        if (index != -1 && uint32_t(index) < GetCount(data))
            m_pElement->SetValueFromAscii(GetElement(data, uint32_t(index)), value, stream);
    }
}

void CPropertyArrayProperty::WriteAsciiNameEquals(const CInstanceData* data, CObjectStream* stream) const {
    // Without header and footer the array writes no "name=" of its own, and its elements appear as
    // lines of the parent.
    if (m_WriteHeaderAndFooter)
        CProperty::WriteAsciiNameEquals(data, stream);
}

void CPropertyArrayProperty::WriteAscii(const CInstanceData* data, CObjectStream* stream) const {
    const uint32_t count = GetCount(data);
    if (m_WriteHeaderAndFooter) {
        stream->WriteLine("Array");
        stream->WriteLine("{");
        stream->Indent();
    }
    // Plain arrays with zero or one element write no count line, since reading grows the array as
    // elements arrive.
    if (!m_pNames && m_WriteCount && count > 1) {
        CJString line;
        line.Format("%s=%d", kItemCount, int(count));
        stream->WriteLine(line);
    }
    for (uint32_t i = 0; i < count; ++i) {
        const CInstanceData* element = GetElement(data, i);
        if (m_pSeparator)
            stream->WriteLine(m_pSeparator);
        if (m_pNames) {
            // With references enabled, named elements at their default are left out, and reading
            // leaves them at default too.
            if (stream->GetAreReferencesEnabled() && m_pElement->GetHasDefaultValue(element))
                continue;
            const char* item = i < m_pNames->GetNumItems() ? m_pNames->GetString(i) : nullptr;
            stream->WriteString(item ? item : "");
            stream->WriteString("=");
        } else {
            m_pElement->WriteAsciiNameEquals(element, stream);
        }
        m_pElement->WriteAscii(element, stream);
    }
    if (m_WriteHeaderAndFooter) {
        stream->Exdent();
        stream->WriteLine("}");
    }
}

void CPropertyArrayProperty::WriteXML(const CInstanceData* data, CObjectStream* stream) const {
    for (uint32_t i = 0; i < GetCount(data); ++i)
        m_pElement->WriteXML(GetElement(data, i), stream);
}

bool CPropertyArrayProperty::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    return WriteBinElements(stream, m_pNames, GetCount(data),
                            [&](uint32_t i) { return m_pElement->WriteBin(GetElement(data, i), stream); });
}

bool CPropertyArrayProperty::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    // Emptied first so reading never keeps stale elements, and storage is then sized exactly.
    SetCount(data, 0);
    uint32_t n;
    if (!ReadCount(stream, &n))
        return false;
    // A named array takes one element per current name whatever count the file gives, so the names
    // decide where each element lands.
    const uint32_t count = m_pNames ? m_pNames->GetNumItems() : n;
    // The elements were just made, so a named one the file leaves out keeps its default.
    SetCount(data, count, kArrayAbsent, true);
    return ReadBinElements(stream, m_pNames, n, count,
                           [&](uint32_t i) { return m_pElement->ReadBin(GetElement(data, i), stream); });
}

void CPropertyArrayProperty::WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                                  const CInstanceData* previous) const {
    // One bit says whether the count matches the previous state, otherwise the count follows raw.
    // Each element that existed before gets one bit saying it is unchanged, and new elements are
    // written against no previous value.
    const uint32_t count = GetCount(data);
    const uint32_t previousCount = previous ? GetCount(previous) : 0;
    const bool sameCount = previous && count == previousCount;
    stream->WriteBits(sameCount ? 1 : 0, 1);
    if (!sameCount)
        stream->WriteRaw(int(count));
    for (uint32_t i = 0; i < count; ++i) {
        const CInstanceData* element = GetElement(data, i);
        const CInstanceData* before = (previous && i < previousCount) ? GetElement(previous, i) : nullptr;
        if (before) {
            const bool same = m_pElement->IsSame(element, before, m_pElement);
            stream->WriteBits(same ? 1 : 0, 1);
            if (same)
                continue;
        }
        m_pElement->WriteDeltasToNetwork(element, stream, before);
    }
}

void CPropertyArrayProperty::ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const {
    const uint32_t before = GetCount(data);
    // A 0 bit means a new count follows.
    if (!stream->ReadBits(1)) {
        int count = 0;
        if (!stream->ReadRaw(&count) || count < 0)
            return;
        // Elements already held cost a bit each; each new one at least a bit of what is left.
        const uint32_t written = stream->GetNumBytesWriten();
        const uint32_t at = stream->GetReadPosition();
        // Example: 10 bytes left gives 88 bits, so the count may exceed the current one by at most
        // 88.
        const uint64_t left = uint64_t(written > at ? written - at : 0) * 8 + 8;
        if (uint32_t(count) > before && uint64_t(uint32_t(count) - before) > left)
            return;
        SetCount(data, uint32_t(count));
    }
    const uint32_t count = GetCount(data);
    for (uint32_t i = 0; i < count; ++i) {
        // Only elements that existed before the count changed carry an unchanged bit, mirroring
        // the writer.
        if (i < before && stream->ReadBits(1))
            continue;
        m_pElement->ReadDeltasFromNetwork(GetElement(data, i), stream);
    }
}

// Refused when the element property is also registered as one of the class's own properties.
bool CPropertyArrayProperty::IsValid(CClassInfo* classInfo) const {
    for (uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i)
        if (classInfo->GetProperty(i) == m_pElement)
            return false;
    return true;
}

bool CPropertyArrayProperty::GetDoesPropertyContainASubPropertyNamed(const char* name) const {
    // Named arrays answer for their item names; plain arrays for their element's name. Element
    // sub-properties count only when elements are written as lines of the parent.
    if (m_pNames ? m_pNames->Find(name) != -1 : IsElementLineName(name))
        return true;
    return !m_WriteHeaderAndFooter && m_pElement->GetDoesPropertyContainASubPropertyNamed(name);
}

CInstanceData* CPropertyArrayProperty::ArrayAlloc(uint32_t, const char*, unsigned) {
    // Array storage is made by the element, so an array property cannot itself be an element.
    FatalError("Fatal Error", "An array property can be neither the element of an array nor a dynamic property.");
}

void CPropertyArrayProperty::ArrayDealloc(CInstanceData*) {
    FatalError("Fatal Error", "An array property can be neither the element of an array nor a dynamic property.");
}

// ---------------------------------------------------------------------------
// CObjectArrayProperty

CObjectArrayProperty::CObjectArrayProperty(const char* name, unsigned offset, unsigned size, unsigned int*,
                                           unsigned storageOffset, unsigned storageSize, void*,
                                           CClassInfo* elementClass, CEditableFlag editable, CVirtualArray* names)
    : CProperty(name, nullptr, offset, size, editable),
      m_CapacityOffset(0),
      m_CapacitySize(0),
      m_StorageOffset(storageOffset),
      m_StorageSize(storageSize),
      m_pElementClass(elementClass),
      m_ElementSize(elementClass->GetSize()),
      m_pNames(names),
      m_CountEditable(names == nullptr),
      m_Allocator("", 0, elementClass->GetSize(), nullptr, elementClass, kNotEditable) {}

CObjectArrayProperty::CObjectArrayProperty(const char* name, unsigned offset, unsigned size, unsigned int*,
                                           unsigned capacityOffset, unsigned capacitySize, unsigned int*,
                                           unsigned storageOffset, unsigned storageSize, void*,
                                           unsigned memberOffset, unsigned memberSize, void*, const char* memberName,
                                           bool, CClassInfo* elementClass, CEditableFlag editable,
                                           CVirtualArray* names)
    : CProperty(name, nullptr, offset, size, editable),
      m_CapacityOffset(capacityOffset),
      m_CapacitySize(capacitySize),
      m_StorageOffset(storageOffset),
      m_StorageSize(storageSize),
      m_pElementClass(elementClass),
      m_ElementSize(elementClass->GetSize()),
      m_pNames(names),
      m_CountEditable(names == nullptr),
      m_Allocator("", 0, elementClass->GetSize(), nullptr, elementClass, kNotEditable) {
    // The pooled flag is accepted but not used; object arrays always allocate through the element
    // class.
    SetDeclaredMember(memberOffset, memberSize, memberName);
}

CObjectArrayProperty::CObjectArrayProperty(const CObjectArrayProperty* other)
    : CProperty(*other),
      m_CapacityOffset(other->m_CapacityOffset),
      m_CapacitySize(other->m_CapacitySize),
      m_StorageOffset(other->m_StorageOffset),
      m_StorageSize(other->m_StorageSize),
      m_pElementClass(other->m_pElementClass),
      m_ElementSize(other->m_ElementSize),
      m_pNames(other->m_pNames),
      m_CountEditable(other->m_CountEditable),
      m_Allocator(&other->m_Allocator) {}

char*& CObjectArrayProperty::Storage(CInstanceData* data) const {
    return *reinterpret_cast<char**>(reinterpret_cast<char*>(data) + m_StorageOffset);
}

char* CObjectArrayProperty::Storage(const CInstanceData* data) const {
    return *reinterpret_cast<char* const*>(reinterpret_cast<const char*>(data) + m_StorageOffset);
}

// Elements lie m_ElementSize apart, the element class's size.
CObject* CObjectArrayProperty::ObjectAt(char* storage, uint32_t i) const {
    return reinterpret_cast<CObject*>(storage + size_t(i) * m_ElementSize);
}

CObject* CObjectArrayProperty::GetElement(const CInstanceData* data, uint32_t i) const {
    return ObjectAt(Storage(data), i);
}

uint32_t CObjectArrayProperty::GetCapacity(const CInstanceData* data) const {
    // Without a capacity member the storage holds exactly the count.
    if (!m_CapacityOffset)
        return GetCount(data);
    return *reinterpret_cast<const unsigned int*>(reinterpret_cast<const char*>(data) + m_CapacityOffset);
}

void CObjectArrayProperty::SetCapacityMember(CInstanceData* data, uint32_t capacity) const {
    if (m_CapacityOffset)
        *reinterpret_cast<unsigned int*>(reinterpret_cast<char*>(data) + m_CapacityOffset) = capacity;
}

// Destroys every element up to the old capacity, then allocates exactly count elements, each reset
// to default. Count and capacity end up equal.
void CObjectArrayProperty::Rebuild(CInstanceData* data, uint32_t count) const {
    DeleteObjectArray(Storage(data), GetCapacity(data), m_ElementSize);
    char* storage = count ? reinterpret_cast<char*>(m_Allocator.ArrayAlloc(count, __FILE__, __LINE__)) : nullptr;
    for (uint32_t i = 0; i < count; ++i)
        ObjectAt(storage, i)->ResetToDefault();
    Storage(data) = storage;
    Member<unsigned int>(data) = count;
    SetCapacityMember(data, count);
}

void CObjectArrayProperty::SetCount(CInstanceData* data, uint32_t n, uint32_t insertAt) const {
    const uint32_t c = GetCount(data);
    const uint32_t k = GetCapacity(data);
    if (n == c)
        return;
    const CCountChange plan = PlanCountChange(c, n, insertAt);
    const bool growing = plan.m_Growing;
    const uint32_t change = plan.m_Change;
    const uint32_t p = plan.m_At;
    // Without a capacity member the capacity always equals n and k equals the count, so every
    // change reallocates. The in-place branches below are only reached by arrays with a capacity
    // member.
    const uint32_t capacity = !m_CapacityOffset ? n : (n > k ? 2 * n : k);

    char* old = Storage(data);
    // References inside the elements that still wait for a later object of the
    // file being read follow their element to its new place.
    const size_t size = m_ElementSize;
    if (capacity != k) {
        // New storage is allocated for the whole capacity and every slot is reset, spare ones too.
        // Surviving elements are copied across, not moved, and the old array is then destroyed as
        // a whole.
        char* storage = capacity ? reinterpret_cast<char*>(m_Allocator.ArrayAlloc(capacity, __FILE__, __LINE__))
                                 : nullptr;
        FollowPendingSlots(plan, old, size, storage);
        for (uint32_t i = 0; i < capacity; ++i)
            ObjectAt(storage, i)->ResetToDefault();
        for (uint32_t i = 0; i < p; ++i)
            ObjectAt(storage, i)->Copy(ObjectAt(old, i));
        if (growing) {
            for (uint32_t i = p; i < c; ++i)
                ObjectAt(storage, i + change)->Copy(ObjectAt(old, i));
        } else {
            for (uint32_t i = p + change; i < c; ++i)
                ObjectAt(storage, i - change)->Copy(ObjectAt(old, i));
        }
        DeleteObjectArray(old, k, m_ElementSize);
        Storage(data) = storage;
    } else if (growing) {
        FollowPendingSlots(plan, old, size, old);
        // Back to front so no element is overwritten before it is copied up.
        for (uint32_t i = c; i-- > p;)
            ObjectAt(old, i + change)->Copy(ObjectAt(old, i));
    } else {
        FollowPendingSlots(plan, old, size, old);
        // Closed elements are overwritten by the copies; slots past n stay constructed within the
        // capacity.
        for (uint32_t i = p + change; i < c; ++i)
            ObjectAt(old, i - change)->Copy(ObjectAt(old, i));
    }
    // Opened slots may hold copies of elements that moved up, so they are reset after the moves.
    if (growing)
        for (uint32_t i = p; i < p + change; ++i)
            GetElement(data, i)->ResetToDefault();
    Member<unsigned int>(data) = n;
    SetCapacityMember(data, capacity);
}

// An index past the end appends.
CObject* CObjectArrayProperty::AddItem(CInstanceData* data, uint32_t index) const {
    const uint32_t count = GetCount(data);
    if (index > count)
        index = count;
    SetCount(data, count + 1, index);
    return GetElement(data, index);
}

void CObjectArrayProperty::RemoveItem(CInstanceData* data, uint32_t index) const {
    const uint32_t count = GetCount(data);
    if (index < count)
        SetCount(data, count - 1, index);
}

void CObjectArrayProperty::DoneCreatingEditors(CObjectEditor* editor, CInstanceData* data) const {
    for (uint32_t i = 0; i < GetCount(data); ++i)
        m_Allocator.DoneCreatingEditors(editor, InstanceDataOf(GetElement(data, i)));
}

void CObjectArrayProperty::Init(CInstanceData* data) const {
    Member<unsigned int>(data) = 0;
    Storage(data) = nullptr;
    SetCapacityMember(data, 0);
}

void CObjectArrayProperty::Free(CInstanceData* data) const {
    // Destruction covers the capacity, since every slot up to it was constructed.
    DeleteObjectArray(Storage(data), GetCapacity(data), m_ElementSize);
    Init(data);
}

void CObjectArrayProperty::ResetToDefault(CInstanceData* data) const {
    Free(data);
    if (m_pNames)
        SetCount(data, m_pNames->GetNumItems());
}

void CObjectArrayProperty::Copy(CInstanceData* destination, const CInstanceData* source,
                                const CProperty* sourceProperty) const {
    const CObjectArrayProperty* other = static_cast<const CObjectArrayProperty*>(sourceProperty);
    const uint32_t count = other->GetCount(source);
    // Emptied first so every destination element starts at default before it is copied into.
    SetCount(destination, 0);
    SetCount(destination, count);
    for (uint32_t i = 0; i < count; ++i)
        GetElement(destination, i)->Copy(other->GetElement(source, i));
}

bool CObjectArrayProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* otherProperty) const {
    const CObjectArrayProperty* other = static_cast<const CObjectArrayProperty*>(otherProperty);
    const uint32_t count = GetCount(a);
    if (count != other->GetCount(b))
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!GetElement(a, i)->IsSame(other->GetElement(b, i)))
            return false;
    return true;
}

bool CObjectArrayProperty::GetHasDefaultValue(const CInstanceData* data) const {
    return GetCount(data) == 0;
}

void CObjectArrayProperty::PostReadCleanUp(CInstanceData* data, bool flag) const {
    for (uint32_t i = 0; i < GetCount(data); ++i)
        m_Allocator.PostReadCleanUp(InstanceDataOf(GetElement(data, i)), flag);
}

void CObjectArrayProperty::PreloadNow(const CInstanceData* data) const {
    for (uint32_t i = 0; i < GetCount(data); ++i)
        GetElement(data, i)->PreloadNow();
}

void CObjectArrayProperty::SearchPropertyTree(CInstanceData* data, CPropertyTreeSearchCallBack* callback) const {
    for (uint32_t i = 0; i < GetCount(data); ++i)
        GetElement(data, i)->SearchPropertyTree(callback);
}

void CObjectArrayProperty::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    out.Format("%d", int(GetCount(data)));
}

void CObjectArrayProperty::SetValueFromDisplayAscii(CInstanceData* data, const char* text) const {
    const int count = atoi(text);
    if (count >= 0)
        SetCount(data, uint32_t(count));
}

void CObjectArrayProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const {
    // With a stream the value is followed by a braced block.
    if (!stream)
        SetValueFromDisplayAscii(data, value);
    else
        ReadBlock(data, stream);
}

void CObjectArrayProperty::ReadBlock(CInstanceData* data, CObjectStream* stream) const {
    if (!m_pNames)
        SetCount(data, 0);
    // A refusal while an element is read jumps past the reader's own lines and names.
    CJString line;
    const CFatalErrorRelease forgetLine(CFatalErrorRelease::ForgetText, &line);
    if (!ReadBlockLine(stream, &line))          // the "{"
        return;
    // Before any count line each element is appended; after one, elements fill from index 0 and
    // next tracks the slot.
    bool sawCount = false;
    uint32_t next = 0;
    while (ReadBlockLine(stream, &line)) {
        const unsigned short first = line.GetCharElse0(0);
        if (first == 0 || first == '}')
            break;
        if (StartsWithNoCase(line, "Array Count=") || StartsWithNoCase(line, "Item Count=")) {
            if (m_pNames)
                continue;
            // The count's digits follow the first "=".
            const int count = atoi(line.GetCharPtr() + line.FindCharacter('=') + 1);
            if (!AcceptableCount(count, stream))
                continue;
            const uint32_t m = uint32_t(count);
            // An array whose size already matches is kept, so its elements are read over in place.
            // Otherwise it is rebuilt with every element at default.
            if (m != GetCount(data) || (m_CapacityOffset && m != GetCapacity(data)))
                Rebuild(data, m);
            sawCount = true;
            next = 0;
            continue;
        }
        const int32_t equals = line.FindCharacter('=');
        // The element's name is the text before "=", or the whole line when it has none.
        CJString name = equals == -1 ? line : line.Mid(0, uint32_t(equals));
        const CFatalErrorRelease forgetName(CFatalErrorRelease::ForgetText, &name);
        CObject* target = nullptr;
        if (m_pNames) {
            const int index = m_pNames->Find(name);
            if (index != -1 && uint32_t(index) < GetCount(data))
                target = GetElement(data, uint32_t(index));
        } else if (!sawCount) {
            target = AddItem(data, GetCount(data));
            ++next;
        } else if (next < GetCount(data)) {
            target = GetElement(data, next++);
        }
        if (target) {
            target->ReadAscii(stream);
            continue;
        }
        // An unknown item, or one past the count given: its block is read and dropped.
        CObject* dropped = m_pElementClass->New(__FILE__, __LINE__);
        if (dropped) {
            dropped->ReadAscii(stream);
            delete dropped;
        }
    }
}

void CObjectArrayProperty::WriteAscii(const CInstanceData* data, CObjectStream* stream) const {
    const uint32_t count = GetCount(data);
    stream->WriteLine("Array");
    stream->WriteLine("{");
    stream->Indent();
    CJString line;
    // Object arrays always write their count, even 0 or 1.
    line.Format("%s=%u", kArrayCount, count);
    stream->WriteLine(line);
    for (uint32_t i = 0; i < count; ++i) {
        // Plain arrays name every element kArrayItem; named arrays write the item's name, or an
        // empty one past the list.
        const char* item = m_pNames ? (i < m_pNames->GetNumItems() ? m_pNames->GetString(i) : nullptr) : kArrayItem;
        stream->WriteString(item ? item : "");
        stream->WriteString("=");
        GetElement(data, i)->WriteAscii(stream, true);
    }
    stream->Exdent();
    stream->WriteLine("}");
}

bool CObjectArrayProperty::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    return WriteBinElements(stream, m_pNames, GetCount(data), [&](uint32_t i) {
        // The element's own binary writer reports nothing, so each element counts as written.
        GetElement(data, i)->WriteBin(stream);
        return true;
    });
}

bool CObjectArrayProperty::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    uint32_t n;
    if (!ReadCount(stream, &n))
        return false;
    const uint32_t count = m_pNames ? m_pNames->GetNumItems() : n;
    // Rebuilt to exactly count default elements before any are read.
    Rebuild(data, count);
    if (!count)
        return true;
    return ReadBinElements(stream, m_pNames, n, count,
                           [&](uint32_t i) { return GetElement(data, i)->ReadBin(stream); });
}

CInstanceData* CObjectArrayProperty::ArrayAlloc(uint32_t, const char*, unsigned) {
    FatalError("Fatal Error", "An array property can be neither the element of an array nor a dynamic property.");
}

void CObjectArrayProperty::ArrayDealloc(CInstanceData*) {
    FatalError("Fatal Error", "An array property can be neither the element of an array nor a dynamic property.");
}

// Editors come from a maker set elsewhere; while it is null the base property's editor is used.
CPropertyEditorMaker CPropertyArrayProperty::sm_pArrayEditorMaker = nullptr;
CPropertyEditorMaker CObjectArrayProperty::sm_pArrayEditorMaker = nullptr;

void CPropertyArrayProperty::CreateEditor(CObjectEditor* editor, CInstanceData* data, const CProperty* parent,
                                          const char* label) const {
    if (sm_pArrayEditorMaker)
        sm_pArrayEditorMaker(editor, data, this, parent, label);
    else
        CProperty::CreateEditor(editor, data, parent, label);
}

void CObjectArrayProperty::CreateEditor(CObjectEditor* editor, CInstanceData* data, const CProperty* parent,
                                        const char* label) const {
    if (sm_pArrayEditorMaker)
        sm_pArrayEditorMaker(editor, data, this, parent, label);
    else
        CProperty::CreateEditor(editor, data, parent, label);
}
