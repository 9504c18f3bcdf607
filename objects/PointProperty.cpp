/*
 * Implements the integer and float point descriptors. Text conversion goes through local
 * FormatPoint and ScanPoint overloads, chosen by the value type, and binary I/O copies the point's
 * raw bytes. Copy, SetValue and SetInternalValue write through the member setter when there is one
 * and GetSetterTarget finds an object; reset, text reads and binary reads write the member
 * directly. GetValue falls back to the stored default when the object holds no dynamic value for
 * this descriptor. The explicit instantiations at the end supply the int32_t and float classes
 * that the header declares extern.
 */
#include "objects/PointProperty.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/TextHelpers.h"

#include "objects/Object.h"
#include "objects/ObjectStream.h"

namespace {

// The text form of a point's components; components a text leaves out read as 0.
void FormatPoint(const CPoint& p, CJString& out) {
    // Each int32_t takes at most 11 characters ("-2147483648"), so two of them and the comma need
    // 23 of the 24 bytes.
    char text[24];
    // FormatDecimal returns the position after its last digit, so the comma and the second number
    // follow on directly; for (-5, 12) the text is "-5,12", length 5.
    char* end = FormatDecimal(int32_t(p.x), text);
    *end++ = ',';
    end = FormatDecimal(int32_t(p.y), end);
    // The length is passed explicitly, so no terminator is needed in the buffer.
    out.Set(text, uint32_t(end - text));
}
// printf's %f gives six decimals: (1.5, -2) becomes "1.500000,-2.000000".
void FormatPoint(const CFPoint& p, CJString& out)   { out.Format("%f,%f", double(p.x), double(p.y)); }

// As sscanf(text, "%d,%d") reads it: each number as strtol takes it, cut to
// an int, the comma right after the first, a component not read left 0.
void ScanPoint(const char* text, CPoint* p) {
    int x = 0, y = 0;
    char* end;
    // strtol skips leading whitespace and leaves end at text when it reads no digits. In that case
    // both components stay 0.
    const long first = strtol(text, &end, 10);
    if (end != text) {
        x = int(first);
        // The comma must come right after the first number. "7,3" gives (7, 3), "7, 3" also gives
        // (7, 3) because strtol skips the space, but "7 ,3" gives (7, 0).
        if (*end == ',') {
            const char* rest = end + 1;
            const long second = strtol(rest, &end, 10);
            if (end != rest)
                y = int(second);
        }
    }
    p->Set(x, y);
}

void ScanPoint(const char* text, CFPoint* p) {
    float x = 0, y = 0;
    // sscanf stops at the first mismatch and leaves unread components at 0, so "2.5" gives (2.5,
    // 0).
    sscanf(text, "%f,%f", &x, &y);
    p->Set(x, y);
}

}  // namespace

template <class T>
CPointPropertyTemplate<T>::CPointPropertyTemplate(const char* name, unsigned offset, unsigned size, CValue*,
                                                  CEditableFlag editable, T x, T y, CSetter setter)
    : CProperty(name, nullptr, offset, size, editable), m_Default(x, y), m_Setter(setter) {}

// A null defaultPoint makes the default (0, 0).
template <class T>
CPointPropertyTemplate<T>::CPointPropertyTemplate(const char* name, unsigned offset, unsigned size, CValue*,
                                                  CEditableFlag editable, const CValue* defaultPoint, CSetter setter)
    : CProperty(name, nullptr, offset, size, editable),
      m_Default(defaultPoint ? *defaultPoint : CValue(0, 0)),
      m_Setter(setter) {}

template <class T>
CPointPropertyTemplate<T>::CPointPropertyTemplate(const CPointPropertyTemplate* other)
    : CProperty(*other), m_Default(other->m_Default), m_Setter(other->m_Setter) {}

template <class T>
void CPointPropertyTemplate<T>::SetInternalValue(CInstanceData* data, const CValue* value) const {
    // GetSetterTarget returns null for descriptors that are not CObject members or are registered
    // for dynamic use, and those always take the direct write.
    CObject* target = m_Setter ? GetSetterTarget(data) : nullptr;
    if (target)
        (target->*m_Setter)(value);
    else
        Member<CValue>(data) = *value;
}

template <class T>
void CPointPropertyTemplate<T>::Copy(CInstanceData* destination, const CInstanceData* source,
                                     const CProperty* sourceProperty) const {
    // The value is read at the source descriptor's offset, so source and destination may lay the
    // point out differently. A local copy is passed, so the setter never reads from the source
    // block.
    const CValue value = sourceProperty->Member<CValue>(source);
    SetInternalValue(destination, &value);
}

template <class T>
void CPointPropertyTemplate<T>::ResetToDefault(CInstanceData* data) const {
    Member<CValue>(data) = m_Default;
}

template <class T>
void CPointPropertyTemplate<T>::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    FormatPoint(Member<CValue>(data), out);
}

template <class T>
void CPointPropertyTemplate<T>::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream*) const {
    ScanPoint(value, &Member<CValue>(data));
}

template <class T>
bool CPointPropertyTemplate<T>::GetHasDefaultValue(const CInstanceData* data) const {
    const CValue& v = Member<CValue>(data);
    // The comparison is exact, so a float that differs from the default in its last bit counts as
    // not default.
    return v.x == m_Default.x && v.y == m_Default.y;
}

template <class T>
bool CPointPropertyTemplate<T>::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    // The point is written as it sits in memory, with no byte-order conversion. The result of
    // Write is not checked, so this always returns true.
    stream->Write(&Member<CValue>(data), sizeof(CValue));
    return true;
}

template <class T>
bool CPointPropertyTemplate<T>::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    stream->Read(&Member<CValue>(data), sizeof(CValue));
    return true;
}

template <class T>
CInstanceData* CPointPropertyTemplate<T>::ArrayAlloc(uint32_t count, const char*, unsigned) {
    CValue* points = new CValue[count];
    // Every element starts at (0, 0), whatever m_Default is.
    for (uint32_t i = 0; i < count; ++i)
        points[i].Set(0, 0);
    return reinterpret_cast<CInstanceData*>(points);
}

template <class T>
void CPointPropertyTemplate<T>::ArrayDealloc(CInstanceData* data) {
    delete[] reinterpret_cast<CValue*>(data);
}

template <class T>
const typename CPointPropertyTemplate<T>::CValue* CPointPropertyTemplate<T>::GetValue(const CObject* object) const {
    const CInstanceData* data = object->FindDynamicProperty(this);
    // The result points either into the object's dynamic data or at the shared default, so callers
    // must treat it as read-only.
    return data ? &Member<CValue>(data) : &m_Default;
}

template <class T>
void CPointPropertyTemplate<T>::SetValue(CObject* object, const CValue* value) const {
    // The slot may be added without a value, so SetInternalValue is what fills it.
    CInstanceData* data = object->FindOrAddDynamicPropertyWithUninitializedValue(this);
    SetInternalValue(data, value);
}

template class CPointPropertyTemplate<int32_t>;
template class CPointPropertyTemplate<float>;
