#include "objects/IntProperty.h"

#include <cerrno>
#include <cctype>
#include <cstdlib>

#include "foundation/Platform.h"
#include "foundation/TypedDynamicList.h"
#include "objects/NetworkMessageStream.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"

namespace {

// The data files were written where long is 32 bits: the C library's atoi
// and strtoul saturate there instead of wrapping, so these do the same.
int32_t TextToInt32(const char* text) {
    const long long v = strtoll(text, nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return int32_t(v);
}

uint32_t TextToUint32(const char* text) {
    while (isspace(static_cast<unsigned char>(*text)))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    if (!isdigit(static_cast<unsigned char>(*text)))
        return 0;
    errno = 0;
    const unsigned long long magnitude = strtoull(text, nullptr, 10);
    if (errno == ERANGE || magnitude > UINT32_MAX)
        return UINT32_MAX;
    return negative ? uint32_t(0u - uint32_t(magnitude)) : uint32_t(magnitude);
}

}  // namespace

// ---------------------------------------------------------------------------
// CSignedIntegerProperty (CIntProperty, CLongProperty)

template <class T>
CSignedIntegerProperty<T>::CSignedIntegerProperty(const char* name, const char* units, unsigned offset, unsigned size,
                                                  CEditableFlag editable, T defaultValue, CSetter setter, T minimum,
                                                  T maximum)
    : CProperty(name, units, offset, size, editable),
      m_Minimum(minimum),
      m_Maximum(maximum),
      m_Increment(1.0f),
      m_Default(defaultValue),
      m_Setter(setter),
      m_pDisplayFormula(NullDisplayFormula<T>()) {}

template <class T>
CSignedIntegerProperty<T>::CSignedIntegerProperty(const CSignedIntegerProperty* other)
    : CProperty(*other),
      m_Minimum(other->m_Minimum),
      m_Maximum(other->m_Maximum),
      m_Increment(other->m_Increment),
      m_Default(other->m_Default),
      m_Setter(other->m_Setter),
      m_pDisplayFormula(other->m_pDisplayFormula) {}

template <class T>
void CSignedIntegerProperty<T>::Store(CInstanceData* data, T value) const {
    CObject* target = m_Setter ? GetSetterTarget(data) : nullptr;
    if (target)
        (target->*m_Setter)(value);
    else
        Member<T>(data) = value;
}

template <class T>
void CSignedIntegerProperty<T>::Copy(CInstanceData* destination, const CInstanceData* source,
                                     const CProperty* sourceProperty) const {
    Store(destination, sourceProperty->Member<T>(source));
}

template <class T>
bool CSignedIntegerProperty<T>::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const {
    return Member<T>(a) == other->Member<T>(b);
}

template <class T>
void CSignedIntegerProperty<T>::ResetToDefault(CInstanceData* data) const {
    Member<T>(data) = m_Default;
}

template <class T>
void CSignedIntegerProperty<T>::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    out.Format("%d", int(Member<T>(data)));
}

template <class T>
void CSignedIntegerProperty<T>::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream*) const {
    T v = T(TextToInt32(value));
    if (m_Minimum != m_Maximum) {
        if (v < m_Minimum)
            v = m_Minimum;
        else if (v > m_Maximum)
            v = m_Maximum;
    }
    Store(data, v);
}

template <class T>
bool CSignedIntegerProperty<T>::GetHasDefaultValue(const CInstanceData* data) const {
    return Member<T>(data) == m_Default;
}

template <class T>
bool CSignedIntegerProperty<T>::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    *stream << int(Member<T>(data));
    return true;
}

template <class T>
bool CSignedIntegerProperty<T>::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    int v = int(Member<T>(data));       // a short read leaves the member as it was
    *stream >> v;
    Member<T>(data) = T(v);
    return true;
}

template <class T>
void CSignedIntegerProperty<T>::WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                                     const CInstanceData*) const {
    if (m_Minimum == m_Maximum)
        stream->WriteRaw(int(Member<T>(data)));
    else
        stream->WriteIntAsBits(int(Member<T>(data)), int(m_Minimum), int(m_Maximum));
}

template <class T>
void CSignedIntegerProperty<T>::ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const {
    if (m_Minimum == m_Maximum) {
        int v = int(Member<T>(data));
        stream->ReadRaw(&v);
        Member<T>(data) = T(v);
    } else {
        Member<T>(data) = T(stream->ReadIntAsBits(int(m_Minimum), int(m_Maximum)));
    }
}

template <class T>
CInstanceData* CSignedIntegerProperty<T>::ArrayAlloc(uint32_t count, const char*, unsigned) {
    return reinterpret_cast<CInstanceData*>(new T[count]);
}

template <class T>
void CSignedIntegerProperty<T>::ArrayDealloc(CInstanceData* data) {
    delete[] reinterpret_cast<T*>(data);
}

template <class T>
void CSignedIntegerProperty<T>::SetValueFromDisplayAscii(CInstanceData* data, const char* text) const {
    Store(data, m_pDisplayFormula->ReverseCalculate(T(TextToInt32(text))));
}

template <class T>
void CSignedIntegerProperty<T>::SetDisplayFormula(CFormula<T>* formula, const char* units) {
    m_pDisplayFormula = formula;
    SetUnitsName(units);
}

template <class T>
T CSignedIntegerProperty<T>::GetValue(const CObject* object) const {
    const CInstanceData* data = object->FindDynamicProperty(this);
    return data ? Member<T>(data) : m_Default;
}

template <class T>
void CSignedIntegerProperty<T>::SetValue(CObject* object, T value) const {
    CInstanceData* data = object->FindOrAddDynamicPropertyWithUninitializedValue(this);
    if (m_Setter)
        (object->*m_Setter)(value);
    else
        Member<T>(data) = value;
}

template class CSignedIntegerProperty<int>;

CIntProperty::CIntProperty(const char* name, unsigned offset, unsigned size, int*, CEditableFlag editable,
                           int defaultValue, CSetter setter, int minimum, int maximum)
    : CSignedIntegerProperty<int>(name, nullptr, offset, size, editable, defaultValue, setter, minimum, maximum) {}

CIntProperty::CIntProperty(const char* name, const char* units, unsigned offset, unsigned size, int*,
                           CEditableFlag editable, int defaultValue, CSetter setter, int minimum, int maximum)
    : CSignedIntegerProperty<int>(name, units, offset, size, editable, defaultValue, setter, minimum, maximum) {}

CLongProperty::CLongProperty(const char* name, unsigned offset, unsigned size, int32_t*, CEditableFlag editable,
                             int32_t defaultValue, CSetter setter, int32_t minimum, int32_t maximum)
    : CSignedIntegerProperty<int32_t>(name, nullptr, offset, size, editable, defaultValue, setter, minimum, maximum) {}

CLongProperty::CLongProperty(const char* name, const char* units, unsigned offset, unsigned size, int32_t*,
                             CEditableFlag editable, int32_t defaultValue, CSetter setter, int32_t minimum,
                             int32_t maximum)
    : CSignedIntegerProperty<int32_t>(name, units, offset, size, editable, defaultValue, setter, minimum, maximum) {}

// ---------------------------------------------------------------------------
// CUintProperty

CUintProperty::CUintProperty(const char* name, unsigned offset, unsigned size, unsigned int*, CEditableFlag editable,
                             unsigned int defaultValue, CSetter setter, unsigned int minimum, unsigned int maximum)
    : CProperty(name, nullptr, offset, size, editable),
      m_Minimum(minimum),
      m_Maximum(maximum),
      m_Increment(1.0f),
      m_Default(defaultValue),
      m_pDisplayFormula(NullDisplayFormula<unsigned int>()),
      m_Setter(setter),
      m_pSpecialValues(nullptr) {
    if (m_Minimum == m_Maximum) {
        m_Minimum = 0;
        m_Maximum = 0xFFFFFFFFu;
    }
}

CUintProperty::CUintProperty(const char* name, const char* units, unsigned offset, unsigned size, unsigned int*,
                             CEditableFlag editable, unsigned int defaultValue, CSetter setter, unsigned int minimum,
                             unsigned int maximum)
    : CProperty(name, units, offset, size, editable),
      m_Minimum(minimum),
      m_Maximum(maximum),
      m_Increment(1.0f),
      m_Default(defaultValue),
      m_pDisplayFormula(NullDisplayFormula<unsigned int>()),
      m_Setter(setter),
      m_pSpecialValues(nullptr) {
    if (m_Minimum == m_Maximum) {
        m_Minimum = 0;
        m_Maximum = 0xFFFFFFFEu;
    }
}

CUintProperty::CUintProperty(const CUintProperty* other)
    : CProperty(*other),
      m_Minimum(other->m_Minimum),
      m_Maximum(other->m_Maximum),
      m_Increment(other->m_Increment),
      m_Default(other->m_Default),
      m_pDisplayFormula(other->m_pDisplayFormula),
      m_Setter(other->m_Setter),
      m_pSpecialValues(nullptr) {
    if (other->m_pSpecialValues) {
        m_pSpecialValues = new CDynamicList;
        for (uint32_t i = 0; i < other->m_pSpecialValues->GetNumItems(); ++i)
            m_pSpecialValues->Add(other->m_pSpecialValues->GetJString(i), other->m_pSpecialValues->GetData(i));
    }
}

CUintProperty::~CUintProperty() {
    delete m_pSpecialValues;
}

void CUintProperty::Store(CInstanceData* data, unsigned int value) const {
    CObject* target = m_Setter ? GetSetterTarget(data) : nullptr;
    if (target)
        (target->*m_Setter)(value);
    else
        Member<unsigned int>(data) = value;
}

void CUintProperty::Copy(CInstanceData* destination, const CInstanceData* source, const CProperty* sourceProperty) const {
    Store(destination, sourceProperty->Member<unsigned int>(source));
}

bool CUintProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const {
    return Member<unsigned int>(a) == other->Member<unsigned int>(b);
}

void CUintProperty::ResetToDefault(CInstanceData* data) const {
    Member<unsigned int>(data) = m_Default;
}

void CUintProperty::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    const unsigned int value = Member<unsigned int>(data);
    if (m_pSpecialValues) {
        const int special = m_pSpecialValues->Find(value);
        if (special != -1) {
            out = m_pSpecialValues->GetJString(uint32_t(special));
            return;
        }
    }
    out.Format("%u", value);
}

void CUintProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream*) const {
    const unsigned int n = TextToUint32(value);
    unsigned int v;
    int named;
    if (m_pSpecialValues && m_pSpecialValues->Find(n) != -1)
        v = n;
    else if (m_pSpecialValues && (named = m_pSpecialValues->Find(value, kArrayAbsent)) != -1)
        v = m_pSpecialValues->GetData(uint32_t(named));
    else
        v = n < m_Minimum ? m_Minimum : (n > m_Maximum ? m_Maximum : n);
    Store(data, v);
}

bool CUintProperty::GetHasDefaultValue(const CInstanceData* data) const {
    return Member<unsigned int>(data) == m_Default;
}

bool CUintProperty::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    *stream << Member<unsigned int>(data);
    return true;
}

bool CUintProperty::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    *stream >> Member<unsigned int>(data);
    return true;
}

bool CUintProperty::TravelsAsRange() const {
    return m_Minimum != m_Maximum && m_Maximum <= 2147483646u;
}

void CUintProperty::WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                         const CInstanceData*) const {
    if (TravelsAsRange())
        stream->WriteIntAsBits(int(Member<unsigned int>(data)), int(m_Minimum), int(m_Maximum));
    else
        stream->WriteRaw(Member<unsigned int>(data));
}

void CUintProperty::ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const {
    if (TravelsAsRange())
        Member<unsigned int>(data) = unsigned(stream->ReadIntAsBits(int(m_Minimum), int(m_Maximum)));
    else
        stream->ReadRaw(&Member<unsigned int>(data));
}

CInstanceData* CUintProperty::ArrayAlloc(uint32_t count, const char*, unsigned) {
    return reinterpret_cast<CInstanceData*>(new unsigned int[count]);
}

void CUintProperty::ArrayDealloc(CInstanceData* data) {
    delete[] reinterpret_cast<unsigned int*>(data);
}

void CUintProperty::SetValueFromDisplayAscii(CInstanceData* data, const char* text) const {
    Store(data, m_pDisplayFormula->ReverseCalculate(unsigned(TextToInt32(text))));
}

void CUintProperty::SetDisplayFormula(CFormula<unsigned int>* formula, const char* units) {
    m_pDisplayFormula = formula;
    SetUnitsName(units);
}

int CUintProperty::AddNamedSpecialValue(unsigned int value, const char* name) {
    if (!m_pSpecialValues)
        m_pSpecialValues = new CDynamicList;
    return m_pSpecialValues->Add(name, value);
}

unsigned int CUintProperty::GetValue(const CObject* object) const {
    const CInstanceData* data = object->FindDynamicProperty(this);
    return data ? Member<unsigned int>(data) : m_Default;
}

void CUintProperty::SetValue(CObject* object, unsigned int value) const {
    CInstanceData* data = object->FindOrAddDynamicPropertyWithUninitializedValue(this);
    if (m_Setter)
        (object->*m_Setter)(value);
    else
        Member<unsigned int>(data) = value;
}

// ---------------------------------------------------------------------------
// CBoolProperty

CBoolProperty::CBoolProperty(const char* name, unsigned offset, unsigned size, bool*, CEditableFlag editable,
                             bool defaultValue, CSetter setter)
    : CProperty(name, nullptr, offset, size, editable), m_Setter(setter), m_Default(defaultValue) {}

CBoolProperty::CBoolProperty(const CBoolProperty* other)
    : CProperty(*other), m_Setter(other->m_Setter), m_Default(other->m_Default) {}

void CBoolProperty::Store(CInstanceData* data, bool value) const {
    CObject* target = m_Setter ? GetSetterTarget(data) : nullptr;
    if (target)
        (target->*m_Setter)(value);
    else
        Member<bool>(data) = value;
}

void CBoolProperty::Copy(CInstanceData* destination, const CInstanceData* source, const CProperty* sourceProperty) const {
    Store(destination, sourceProperty->Member<bool>(source));
}

bool CBoolProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const {
    return Member<bool>(a) == other->Member<bool>(b);
}

void CBoolProperty::ResetToDefault(CInstanceData* data) const {
    Member<bool>(data) = m_Default;
}

void CBoolProperty::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    out.Format("%u", Member<bool>(data) ? 1u : 0u);
}

void CBoolProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream*) const {
    Store(data, TextToInt32(value) != 0);
}

bool CBoolProperty::GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* data) const {
    return Member<bool>(data) != m_Default || GetWriteToAsciiEvenWhenEmpty();
}

bool CBoolProperty::GetHasDefaultValue(const CInstanceData* data) const {
    return Member<bool>(data) == m_Default;
}

bool CBoolProperty::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    *stream << Member<bool>(data);
    return true;
}

bool CBoolProperty::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    *stream >> Member<bool>(data);
    return true;
}

void CBoolProperty::WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                         const CInstanceData*) const {
    stream->WriteRaw(Member<bool>(data));
}

void CBoolProperty::ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const {
    stream->ReadRaw(&Member<bool>(data));
}

CInstanceData* CBoolProperty::ArrayAlloc(uint32_t count, const char*, unsigned) {
    // Arrays of bool hold 4-byte items in every form of the data.
    return reinterpret_cast<CInstanceData*>(new uint32_t[count]);
}

void CBoolProperty::ArrayDealloc(CInstanceData* data) {
    delete[] reinterpret_cast<uint32_t*>(data);
}

bool CBoolProperty::GetValue(const CObject* object) const {
    const CInstanceData* data = object->FindDynamicProperty(this);
    return data ? Member<bool>(data) : m_Default;
}

void CBoolProperty::SetValue(CObject* object, bool value) const {
    CInstanceData* data = object->FindOrAddDynamicPropertyWithUninitializedValue(this);
    if (m_Setter)
        (object->*m_Setter)(value);
    else
        Member<bool>(data) = value;
}

// ---------------------------------------------------------------------------
// CBitProperty

CBitProperty::CBitProperty(const char* name, unsigned offset, unsigned size, unsigned int*, unsigned int mask,
                           CEditableFlag editable, bool defaultValue, CSetter setter)
    : CProperty(name, nullptr, offset, size, editable), m_Default(defaultValue), m_Mask(mask), m_Setter(setter) {}

CBitProperty::CBitProperty(const CBitProperty* other)
    : CProperty(*other), m_Default(other->m_Default), m_Mask(other->m_Mask), m_Setter(other->m_Setter) {}

void CBitProperty::SetBits(CInstanceData* data, bool set) const {
    unsigned int& word = Member<unsigned int>(data);
    word = set ? (word | m_Mask) : (word & ~m_Mask);
}

void CBitProperty::Copy(CInstanceData* destination, const CInstanceData* source, const CProperty* sourceProperty) const {
    const unsigned int s = sourceProperty->Member<unsigned int>(source) & sourceProperty->GetBitMask();
    CObject* target = m_Setter ? GetSetterTarget(destination) : nullptr;
    if (target)
        (target->*m_Setter)(s);
    else
        SetBits(destination, s != 0);
}

bool CBitProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const {
    return (Member<unsigned int>(a) & m_Mask) == (other->Member<unsigned int>(b) & other->GetBitMask());
}

void CBitProperty::ResetToDefault(CInstanceData* data) const {
    SetBits(data, m_Default);
}

void CBitProperty::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    out = IsSet(data) ? "1" : "0";
}

void CBitProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream*) const {
    const bool b = TextToInt32(value) != 0;
    CObject* target = m_Setter ? GetSetterTarget(data) : nullptr;
    if (target)
        (target->*m_Setter)(b ? 1u : 0u);
    else
        SetBits(data, b);
}

bool CBitProperty::GetHasDefaultValue(const CInstanceData* data) const {
    return IsSet(data) == m_Default;
}

bool CBitProperty::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    *stream << IsSet(data);
    return true;
}

bool CBitProperty::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    bool set = IsSet(data);
    *stream >> set;
    SetBits(data, set);
    return true;
}

void CBitProperty::WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                        const CInstanceData*) const {
    stream->WriteRaw(IsSet(data));
}

void CBitProperty::ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const {
    bool set = false;
    stream->ReadRaw(&set);
    SetBits(data, set);
}

CInstanceData* CBitProperty::ArrayAlloc(uint32_t, const char*, unsigned) {
    FatalError("Fatal Error", "A bit property can not describe the elements of an array.");
}

void CBitProperty::ArrayDealloc(CInstanceData*) {
    FatalError("Fatal Error", "A bit property can not describe the elements of an array.");
}

bool CBitProperty::GetValue(const CObject* object) const {
    const CInstanceData* data = object->FindDynamicProperty(this);
    return data ? IsSet(data) : m_Default;
}

void CBitProperty::SetValue(CObject* object, bool value) const {
    CInstanceData* data = object->FindOrAddDynamicPropertyWithUninitializedValue(this);
    if (m_Setter)
        (object->*m_Setter)(value ? 1u : 0u);
    else
        SetBits(data, value);
}
