#include "objects/FloatProperty.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/TypedDynamicList.h"
#include "objects/NetworkMessageStream.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"

namespace {

// "%g" keeps six significant digits, so a value edited and saved would drift
// on every save. More digits are added only until the text reads back to the
// same value: what six digits already represent exactly keeps its old text,
// so existing files do not change.
template <class T>
void ShortestText(T value, int mostDigits, CJString& out) {
    if (std::isnan(value) || std::isinf(value)) {
        out.Format("%g", double(value));
        return;
    }
    for (int digits = 6; digits <= mostDigits; ++digits) {
        out.Format("%.*g", digits, double(value));
        if (T(atof(out.GetCharPtr())) == value)
            return;
    }
    // Seventeen digits hold every double, and so every float, exactly.
    out.Format("%.17g", double(value));
}

// The editor's number for a 64-bit member: cut toward zero, held inside the type.
long long TruncateToLongLong(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 9223372036854775807.0)
        return 9223372036854775807LL;
    if (v <= -9223372036854775808.0)
        return -9223372036854775807LL - 1;
    return (long long)v;
}

float  DisplayNumber(const char* text, float*)      { return float(atof(text)); }
double DisplayNumber(const char* text, double*)     { return atof(text); }
long long DisplayNumber(const char* text, long long*) { return TruncateToLongLong(atof(text)); }

}  // namespace

// ---------------------------------------------------------------------------
// Converters

void CStringFloatConverter::ToText(float value, CJString& out) {
    ShortestText(value, 9, out);
}

void CStringFloatConverter::ToText(double value, CJString& out) {
    ShortestText(value, 17, out);
}

float CStringFloatConverter::FromText(const char* text, float*) {
    return float(atof(text));
}

double CStringFloatConverter::FromText(const char* text, double*) {
    return atof(text);
}

void CStringSLongLongConverter::ToText(long long value, CJString& out) {
    char buffer[25];
    snprintf(buffer, sizeof(buffer), "%lld", value);
    out = buffer;
}

long long CStringSLongLongConverter::FromText(const char* text, long long*) {
    return strtoll(text, nullptr, 10);
}

// ---------------------------------------------------------------------------
// CTemplateValueProperty

template <class T, class Converter>
CTemplateValueProperty<T, Converter>::CTemplateValueProperty(const char* name, unsigned offset, unsigned size, T*,
                                                             CEditableFlag editable, T defaultValue, CSetter setter,
                                                             T minimum, T maximum, T increment)
    : CTemplateValueProperty(name, nullptr, offset, size, nullptr, editable, defaultValue, setter, minimum, maximum,
                             increment) {}

template <class T, class Converter>
CTemplateValueProperty<T, Converter>::CTemplateValueProperty(const char* name, const char* units, unsigned offset,
                                                             unsigned size, T*, CEditableFlag editable, T defaultValue,
                                                             CSetter setter, T minimum, T maximum, T increment)
    : CProperty(name, units, offset, size, editable),
      m_Minimum(minimum),
      m_Maximum(maximum),
      m_Increment(increment),
      m_Default(defaultValue),
      m_Setter(setter),
      m_pDisplayFormula(NullDisplayFormula<T>()),
      m_pSpecialValues(nullptr) {}

template <class T, class Converter>
CTemplateValueProperty<T, Converter>::CTemplateValueProperty(const CTemplateValueProperty* other)
    : CProperty(*other),
      m_Minimum(other->m_Minimum),
      m_Maximum(other->m_Maximum),
      m_Increment(other->m_Increment),
      m_Default(other->m_Default),
      m_Setter(other->m_Setter),
      m_pDisplayFormula(other->m_pDisplayFormula),
      m_pSpecialValues(other->m_pSpecialValues ? new CTypedDynamicList<T>(other->m_pSpecialValues) : nullptr) {}

template <class T, class Converter>
CTemplateValueProperty<T, Converter>::~CTemplateValueProperty() {
    delete m_pSpecialValues;
}

template <class T, class Converter>
void CTemplateValueProperty<T, Converter>::SetInternalValue(CInstanceData* data, T value) const {
    CObject* target = m_Setter ? GetSetterTarget(data) : nullptr;
    if (target)
        (target->*m_Setter)(value);
    else
        Member<T>(data) = value;
}

template <class T, class Converter>
void CTemplateValueProperty<T, Converter>::Copy(CInstanceData* destination, const CInstanceData* source,
                                                const CProperty* sourceProperty) const {
    SetInternalValue(destination, sourceProperty->Member<T>(source));
}

template <class T, class Converter>
bool CTemplateValueProperty<T, Converter>::IsSame(const CInstanceData* a, const CInstanceData* b,
                                                  const CProperty* other) const {
    return Member<T>(a) == other->Member<T>(b);
}

template <class T, class Converter>
void CTemplateValueProperty<T, Converter>::ResetToDefault(CInstanceData* data) const {
    Member<T>(data) = m_Default;
}

template <class T, class Converter>
void CTemplateValueProperty<T, Converter>::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    const T value = Member<T>(data);
    if (m_pSpecialValues) {
        const int special = m_pSpecialValues->Find(value);
        if (special != -1) {
            out = m_pSpecialValues->GetJString(uint32_t(special));
            return;
        }
    }
    Converter::ToText(value, out);
}

template <class T, class Converter>
void CTemplateValueProperty<T, Converter>::SetValueFromAscii(CInstanceData* data, const char* value,
                                                             CObjectStream*) const {
    T v = Converter::FromText(value, static_cast<T*>(nullptr));
    if (m_Minimum != m_Maximum && !(m_pSpecialValues && m_pSpecialValues->Find(v) != -1)) {
        const int named = m_pSpecialValues ? m_pSpecialValues->Find(value, kArrayAbsent) : -1;
        if (named != -1)
            v = m_pSpecialValues->GetData(uint32_t(named));
        else if (v < m_Minimum)
            v = m_Minimum;
        else if (v > m_Maximum)
            v = m_Maximum;
    }
    SetInternalValue(data, v);
}

template <class T, class Converter>
bool CTemplateValueProperty<T, Converter>::GetHasDefaultValue(const CInstanceData* data) const {
    return Member<T>(data) == m_Default;
}

template <class T, class Converter>
bool CTemplateValueProperty<T, Converter>::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    *stream << Member<T>(data);
    return true;
}

template <class T, class Converter>
bool CTemplateValueProperty<T, Converter>::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    *stream >> Member<T>(data);         // a short read leaves the member as it was
    return true;
}

template <class T, class Converter>
void CTemplateValueProperty<T, Converter>::WriteDeltasToNetwork(const CInstanceData* data,
                                                                CNetworkMessageStream* stream,
                                                                const CInstanceData*) const {
    stream->WriteRaw(Member<T>(data));
}

template <class T, class Converter>
void CTemplateValueProperty<T, Converter>::ReadDeltasFromNetwork(CInstanceData* data,
                                                                 const CNetworkMessageStream* stream) const {
    stream->ReadRaw(&Member<T>(data));
}

template <class T, class Converter>
CInstanceData* CTemplateValueProperty<T, Converter>::ArrayAlloc(uint32_t count, const char*, unsigned) {
    return reinterpret_cast<CInstanceData*>(new T[count]);
}

template <class T, class Converter>
void CTemplateValueProperty<T, Converter>::ArrayDealloc(CInstanceData* data) {
    delete[] reinterpret_cast<T*>(data);
}

template <class T, class Converter>
void CTemplateValueProperty<T, Converter>::SetValueFromDisplayAscii(CInstanceData* data, const char* text) const {
    SetInternalValue(data, m_pDisplayFormula->ReverseCalculate(DisplayNumber(text, static_cast<T*>(nullptr))));
}

template <class T, class Converter>
void CTemplateValueProperty<T, Converter>::SetDisplayFormula(CFormula<T>* formula, const char* units) {
    m_pDisplayFormula = formula;
    SetUnitsName(units);
}

template <class T, class Converter>
int CTemplateValueProperty<T, Converter>::AddNamedSpecialValue(T value, const char* name) {
    if (!m_pSpecialValues)
        m_pSpecialValues = new CTypedDynamicList<T>;
    return m_pSpecialValues->Add(name, value);
}

template <class T, class Converter>
T CTemplateValueProperty<T, Converter>::GetValue(const CObject* object) const {
    const CInstanceData* data = object->FindDynamicProperty(this);
    return data ? Member<T>(data) : m_Default;
}

template <class T, class Converter>
void CTemplateValueProperty<T, Converter>::SetValue(CObject* object, T value) const {
    CInstanceData* data = object->FindOrAddDynamicPropertyWithUninitializedValue(this);
    if (m_Setter)
        (object->*m_Setter)(value);
    else
        Member<T>(data) = value;
}

template class CTemplateValueProperty<float, CStringFloatConverter>;
template class CTemplateValueProperty<double, CStringFloatConverter>;
template class CTemplateValueProperty<long long, CStringSLongLongConverter>;
