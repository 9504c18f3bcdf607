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

template <class T, class Converter = CStringFloatConverter>
class CTemplateValueProperty : public CProperty {
public:
    typedef T               (CObject::*CSetter)(T);

                            CTemplateValueProperty(const char* name, unsigned offset, unsigned size, T*,
                                                   CEditableFlag editable, T defaultValue, CSetter setter,
                                                   T minimum, T maximum, T increment);
                            CTemplateValueProperty(const char* name, const char* units, unsigned offset, unsigned size,
                                                   T*, CEditableFlag editable, T defaultValue, CSetter setter,
                                                   T minimum, T maximum, T increment);
    explicit                CTemplateValueProperty(const CTemplateValueProperty* other);  // own copy of the special values
                            ~CTemplateValueProperty() override;

    CProperty*              Clone() const override              { return new CTemplateValueProperty(this); }
    bool                    CanBeUsedByDynamicProperties() const override { return true; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;
    bool                    IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const override;
    void                    Init(CInstanceData* data) const override { ResetToDefault(data); }  // a new member holds the default
    void                    ResetToDefault(CInstanceData* data) const override;
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;   // a name, or the number
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;
    void                    WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                                 const CInstanceData* previous) const override;  // raw bits
    void                    ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;
    void                    ArrayDealloc(CInstanceData* data) override;
    virtual void            SetValueFromDisplayAscii(CInstanceData* data, const char* text) const;  // through the formula, no clamp

    void                    SetDefaultValue(T value)            { m_Default = value; }
    void                    SetMin(T value)                     { m_Minimum = value; }
    void                    SetMax(T value)                     { m_Maximum = value; }
    void                    SetIncrement(T value)               { m_Increment = value; }
    T                       GetMin() const                      { return m_pDisplayFormula->Calculate(m_Minimum); }  // as shown
    T                       GetMax() const                      { return m_pDisplayFormula->Calculate(m_Maximum); }
    T                       GetIncrement() const                { return m_Increment; }
    T                       GetDefault() const                  { return m_Default; }
    void                    SetDisplayFormula(CFormula<T>* formula, const char* units);
    CFormula<T>*            GetDisplayFormula() const           { return m_pDisplayFormula; }
    int                     AddNamedSpecialValue(T value, const char* name);   // the new index
    CTypedDynamicList<T>*   GetSpecialValueList() const         { return m_pSpecialValues; }   // null until the first

    T*                      Value(CInstanceData* data) const    { return &Member<T>(data); }
    const T*                Value(const CInstanceData* data) const { return &Member<T>(data); }
    T                       GetInternalValue(const CInstanceData* data) const { return Member<T>(data); }
    T                       GetInternalDisplayValue(const CInstanceData* data) const
                                { return m_pDisplayFormula->Calculate(Member<T>(data)); }
    void                    SetInternalValue(CInstanceData* data, T value) const;  // through the setter when given
    T                       GetValue(const CObject* object) const;      // its dynamic value, else the default
    void                    SetValue(CObject* object, T value) const;   // adds the dynamic value; no clamp

private:
    T                       m_Minimum;
    T                       m_Maximum;
    T                       m_Increment;
    T                       m_Default;
    CSetter                 m_Setter;
    CFormula<T>*            m_pDisplayFormula;                  // not owned
    CTypedDynamicList<T>*   m_pSpecialValues;                   // owned
};

extern template class CTemplateValueProperty<float, CStringFloatConverter>;
extern template class CTemplateValueProperty<double, CStringFloatConverter>;
extern template class CTemplateValueProperty<long long, CStringSLongLongConverter>;
