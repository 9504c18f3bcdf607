#pragma once
// Floating-point and 64-bit properties: one template over the member's type
// (float, double, long long) and a converter that fixes its text form. Text
// values are clamped to the limits unless the limits are equal; named special
// values are read and written in place of numbers, even outside the limits.
// A setter of the owning class, when given, receives every value stored from
// text, the editor, SetValue and Copy; resets and binary reads write the member.

#include <cstdint>

#include "objects/Formula.h"
#include "objects/Property.h"
#include "objects/ScalarProperty.h"

template <class T> class CTypedDynamicList;

// The text form of float and double members: the shortest "%g" text (six
// significant digits and more, as needed) that reads back to the same value.
class CStringFloatConverter {
public:
    static void             ToText(float value, CJString& out);
    static void             ToText(double value, CJString& out);
    static float            FromText(const char* text, float*);    // atof, rounded to float; no number: 0
    static double           FromText(const char* text, double*);
};

// The text form of long long members: "%lld", read with strtoll base 10.
class CStringSLongLongConverter {
public:
    static void             ToText(long long value, CJString& out);
    static long long        FromText(const char* text, long long*);
};

// The number row of these kinds: text through the converter, the member's own
// bytes in binary files and network deltas, the increment of the member's type.
template <class T, class Converter>
struct CValuePropertyTraits {
    typedef T                           CIncrement;
    typedef CTypedDynamicList<T>        CSpecialList;
    static void             Format(T value, CJString& out)  { Converter::ToText(value, out); }
    static T                Parse(const char* text)         { return Converter::FromText(text, static_cast<T*>(nullptr)); }
    static T                ParseDisplay(const char* text); // floats as atof; long long cut toward zero
    static void             WriteBin(T value, CObjectStream* stream);
    static void             ReadBin(T& value, CObjectStream* stream);
    static void             WriteDelta(T value, T, T, CNetworkMessageStream* stream);   // raw bits
    static void             ReadDelta(T& value, T, T, const CNetworkMessageStream* stream);
};

template <class T, class Converter = CStringFloatConverter>
class CTemplateValueProperty : public CScalarProperty<T, CValuePropertyTraits<T, Converter>> {
public:
    typedef CScalarProperty<T, CValuePropertyTraits<T, Converter>> CBase;
    typedef typename CBase::CSetter CSetter;

                            CTemplateValueProperty(const char* name, unsigned offset, unsigned size, T*,
                                                   CProperty::CEditableFlag editable, T defaultValue, CSetter setter,
                                                   T minimum, T maximum, T increment)
                                : CBase(name, nullptr, offset, size, editable, defaultValue, setter, minimum, maximum,
                                        increment) {}
                            CTemplateValueProperty(const char* name, const char* units, unsigned offset, unsigned size,
                                                   T*, CProperty::CEditableFlag editable, T defaultValue, CSetter setter,
                                                   T minimum, T maximum, T increment)
                                : CBase(name, units, offset, size, editable, defaultValue, setter, minimum, maximum,
                                        increment) {}
    explicit                CTemplateValueProperty(const CTemplateValueProperty* other) : CBase(other) {}

    CProperty*              Clone() const override              { return new CTemplateValueProperty(this); }

    void                    SetDefaultValue(T value)            { this->m_Default = value; }
    void                    SetMin(T value)                     { this->m_Minimum = value; }
    void                    SetMax(T value)                     { this->m_Maximum = value; }
    void                    SetIncrement(T value)               { this->m_Increment = value; }
    T                       GetMin() const                      { return this->m_pDisplayFormula->Calculate(this->m_Minimum); }  // as shown
    T                       GetMax() const                      { return this->m_pDisplayFormula->Calculate(this->m_Maximum); }

    T*                      Value(CInstanceData* data) const    { return &this->template Member<T>(data); }
    const T*                Value(const CInstanceData* data) const { return &this->template Member<T>(data); }
    T                       GetInternalValue(const CInstanceData* data) const { return this->template Member<T>(data); }
    T                       GetInternalDisplayValue(const CInstanceData* data) const
                                { return this->m_pDisplayFormula->Calculate(this->template Member<T>(data)); }
    void                    SetInternalValue(CInstanceData* data, T value) const { this->Store(data, value); }
};

extern template class CScalarProperty<float, CValuePropertyTraits<float, CStringFloatConverter>>;
extern template class CScalarProperty<double, CValuePropertyTraits<double, CStringFloatConverter>>;
extern template class CScalarProperty<long long, CValuePropertyTraits<long long, CStringSLongLongConverter>>;
extern template class CTemplateValueProperty<float, CStringFloatConverter>;
extern template class CTemplateValueProperty<double, CStringFloatConverter>;
extern template class CTemplateValueProperty<long long, CStringSLongLongConverter>;
