#pragma once
// Integer and boolean properties: int, long (32-bit), unsigned int with named
// special values, bool, and single flags held in bits of a shared unsigned word.
// A setter of the owning class, when given, receives every value stored from
// text, the editor, SetValue and Copy; resets and binary reads write the member.

#include <cstdint>

#include "objects/Formula.h"
#include "objects/Property.h"

class CDynamicList;

// The shared body of the two signed kinds; text values are clamped to the
// limits unless the limits are equal.
template <class T>
class CSignedIntegerProperty : public CProperty {
public:
    typedef T               (CObject::*CSetter)(T);

                            CSignedIntegerProperty(const char* name, const char* units, unsigned offset, unsigned size,
                                                   CEditableFlag editable, T defaultValue, CSetter setter, T minimum, T maximum);
    explicit                CSignedIntegerProperty(const CSignedIntegerProperty* other);

    bool                    CanBeUsedByDynamicProperties() const override { return true; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;
    bool                    IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const override;
    void                    Init(CInstanceData* data) const override { ResetToDefault(data); }  // a new member holds the default
    void                    ResetToDefault(CInstanceData* data) const override;
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;   // "%d"
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;
    void                    WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                                 const CInstanceData* previous) const override;
    void                    ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;
    void                    ArrayDealloc(CInstanceData* data) override;
    virtual void            SetValueFromDisplayAscii(CInstanceData* data, const char* text) const;  // through the formula, no clamp

    void                    SetDisplayFormula(CFormula<T>* formula, const char* units);
    void                    SetDisplayFormula(CFormula<T>* formula) { m_pDisplayFormula = formula; }
    CFormula<T>*            GetDisplayFormula() const           { return m_pDisplayFormula; }
    CDynamicList*           GetSpecialValueList() const         { return nullptr; }
    T                       GetMinimum() const                  { return m_Minimum; }
    T                       GetMaximum() const                  { return m_Maximum; }
    float                   GetIncrement() const                { return m_Increment; }
    T                       GetDefault() const                  { return m_Default; }
    T                       GetValue(const CObject* object) const;      // its dynamic value, else the default
    void                    SetValue(CObject* object, T value) const;   // adds the dynamic value; no clamp

private:
    void                    Store(CInstanceData* data, T value) const;

    T                       m_Minimum;
    T                       m_Maximum;
    float                   m_Increment;
    T                       m_Default;
    CSetter                 m_Setter;
    CFormula<T>*            m_pDisplayFormula;                  // not owned
};

class CIntProperty : public CSignedIntegerProperty<int> {
public:
                            CIntProperty(const char* name, unsigned offset, unsigned size, int*, CEditableFlag editable,
                                         int defaultValue, CSetter setter, int minimum, int maximum);
                            CIntProperty(const char* name, const char* units, unsigned offset, unsigned size, int*,
                                         CEditableFlag editable, int defaultValue, CSetter setter, int minimum, int maximum);
    explicit                CIntProperty(const CIntProperty* other) : CSignedIntegerProperty<int>(other) {}

    CProperty*              Clone() const override              { return new CIntProperty(this); }
};

// The data formats' "long": a 32-bit signed integer.
class CLongProperty : public CSignedIntegerProperty<int32_t> {
public:
                            CLongProperty(const char* name, unsigned offset, unsigned size, int32_t*, CEditableFlag editable,
                                          int32_t defaultValue, CSetter setter, int32_t minimum, int32_t maximum);
                            CLongProperty(const char* name, const char* units, unsigned offset, unsigned size, int32_t*,
                                          CEditableFlag editable, int32_t defaultValue, CSetter setter, int32_t minimum,
                                          int32_t maximum);
    explicit                CLongProperty(const CLongProperty* other) : CSignedIntegerProperty<int32_t>(other) {}

    CProperty*              Clone() const override              { return new CLongProperty(this); }
};

// An unsigned int whose named special values are read and written in place of
// numbers, even outside the limits. The limits are never equal.
class CUintProperty : public CProperty {
public:
    typedef unsigned int    (CObject::*CSetter)(unsigned int);

                            CUintProperty(const char* name, unsigned offset, unsigned size, unsigned int*,
                                          CEditableFlag editable, unsigned int defaultValue, CSetter setter,
                                          unsigned int minimum, unsigned int maximum);     // equal limits: 0 to 2^32 - 1
                            CUintProperty(const char* name, const char* units, unsigned offset, unsigned size,
                                          unsigned int*, CEditableFlag editable, unsigned int defaultValue,
                                          CSetter setter, unsigned int minimum, unsigned int maximum);  // 0 to 2^32 - 2
    explicit                CUintProperty(const CUintProperty* other);  // with its own copy of the special values
                            ~CUintProperty() override;

    CProperty*              Clone() const override              { return new CUintProperty(this); }
    bool                    CanBeUsedByDynamicProperties() const override { return true; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;
    bool                    IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const override;
    void                    Init(CInstanceData* data) const override { ResetToDefault(data); }  // a new member holds the default
    void                    ResetToDefault(CInstanceData* data) const override;
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;   // a name or "%u"
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;
    void                    WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                                 const CInstanceData* previous) const override;
    void                    ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;
    void                    ArrayDealloc(CInstanceData* data) override;
    virtual void            SetValueFromDisplayAscii(CInstanceData* data, const char* text) const;  // signed text, formula, no clamp

    void                    SetDisplayFormula(CFormula<unsigned int>* formula, const char* units);
    void                    SetDisplayFormula(CFormula<unsigned int>* formula) { m_pDisplayFormula = formula; }
    CFormula<unsigned int>* GetDisplayFormula() const           { return m_pDisplayFormula; }
    CDynamicList*           GetSpecialValueList() const         { return m_pSpecialValues; }   // null until the first
    int                     AddNamedSpecialValue(unsigned int value, const char* name);  // the new index
    unsigned int            GetMinimum() const                  { return m_Minimum; }
    unsigned int            GetMaximum() const                  { return m_Maximum; }
    float                   GetIncrement() const                { return m_Increment; }
    unsigned int            GetDefault() const                  { return m_Default; }
    unsigned int            GetValue(const CObject* object) const;
    void                    SetValue(CObject* object, unsigned int value) const;

private:
    void                    Store(CInstanceData* data, unsigned int value) const;
    bool                    TravelsAsRange() const;

    unsigned int            m_Minimum;
    unsigned int            m_Maximum;
    float                   m_Increment;
    unsigned int            m_Default;
    CFormula<unsigned int>* m_pDisplayFormula;                  // not owned
    CSetter                 m_Setter;
    CDynamicList*           m_pSpecialValues;                   // owned
};

class CBoolProperty : public CProperty {
public:
    typedef bool            (CObject::*CSetter)(bool);

                            CBoolProperty(const char* name, unsigned offset, unsigned size, bool*, CEditableFlag editable,
                                          bool defaultValue, CSetter setter);
    explicit                CBoolProperty(const CBoolProperty* other);

    CProperty*              Clone() const override              { return new CBoolProperty(this); }
    bool                    CanBeUsedByDynamicProperties() const override { return true; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;
    bool                    IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const override;
    void                    Init(CInstanceData* data) const override { ResetToDefault(data); }  // a new member holds the default
    void                    ResetToDefault(CInstanceData* data) const override;
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;   // "0" or "1"
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    bool                    GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* data) const override;
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;   // 4 bytes
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;
    void                    WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                                 const CInstanceData* previous) const override;  // one bit
    void                    ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;   // 4-byte elements
    void                    ArrayDealloc(CInstanceData* data) override;

    bool                    GetDefault() const                  { return m_Default; }
    bool                    GetValue(const CObject* object) const;
    void                    SetValue(CObject* object, bool value) const;

private:
    void                    Store(CInstanceData* data, bool value) const;

    CSetter                 m_Setter;
    bool                    m_Default;
};

// One flag in the mask bits of an unsigned word that several flags may share.
class CBitProperty : public CProperty {
public:
    typedef unsigned int    (CObject::*CSetter)(unsigned int);

                            CBitProperty(const char* name, unsigned offset, unsigned size, unsigned int*, unsigned int mask,
                                         CEditableFlag editable, bool defaultValue, CSetter setter);
    explicit                CBitProperty(const CBitProperty* other);

    CProperty*              Clone() const override              { return new CBitProperty(this); }
    bool                    CanBeUsedByDynamicProperties() const override { return true; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;
    bool                    IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const override;
    void                    Init(CInstanceData* data) const override { ResetToDefault(data); }  // a new member holds the default
    void                    ResetToDefault(CInstanceData* data) const override;
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;   // "1" when any mask bit is set
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;   // as a bool
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;
    void                    WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                                 const CInstanceData* previous) const override;  // one bit
    void                    ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;   // fatal: never an element
    void                    ArrayDealloc(CInstanceData* data) override;
    uint32_t                GetBitMask() const override         { return m_Mask; }

    bool                    GetDefault() const                  { return m_Default; }
    bool                    GetValue(const CObject* object) const;
    void                    SetValue(CObject* object, bool value) const;

private:
    void                    SetBits(CInstanceData* data, bool set) const;   // the mask bits only
    bool                    IsSet(const CInstanceData* data) const { return (Member<unsigned int>(data) & m_Mask) != 0; }

    bool                    m_Default;
    unsigned int            m_Mask;
    CSetter                 m_Setter;
};
