#pragma once
// The shared body of the number properties (int, long, unsigned int, float,
// double, long long): a member of type T with a default, limits, a display
// formula, optional named special values and a setter. What differs per kind
// is one row of traits: how the number is written and read as text, in binary
// files and in network deltas. Text values are clamped to the limits unless
// the limits are equal; special values (by number or by name) pass unclamped.
// A setter of the owning class, when given, receives every value stored from
// text, the editor, SetValue and Copy; resets and binary reads write the member.
//
// A traits row Traits provides:
//   CIncrement                                     the type of the editor's step
//   CSpecialList                                   the list type of named special values
//   Format(T, CJString&)                           the text form
//   Parse(const char*)                             a text value, before clamping
//   ParseDisplay(const char*)                      the editor's text, before the formula
//   WriteBin(T, CObjectStream*), ReadBin(T&, CObjectStream*)
//   WriteDelta(T, T min, T max, CNetworkMessageStream*), ReadDelta(T&, T min, T max, const CNetworkMessageStream*)

#include <cstdint>

#include "objects/Formula.h"
#include "objects/Property.h"

template <class T, class Traits>
class CScalarProperty : public CProperty {
public:
    typedef T               (CObject::*CSetter)(T);
    typedef typename Traits::CIncrement   CIncrement;
    typedef typename Traits::CSpecialList CSpecialList;

                            CScalarProperty(const char* name, const char* units, unsigned offset, unsigned size,
                                            CEditableFlag editable, T defaultValue, CSetter setter, T minimum,
                                            T maximum, CIncrement increment);
    explicit                CScalarProperty(const CScalarProperty* other);   // with its own copy of the special values
                            ~CScalarProperty() override;

    bool                    CanBeUsedByDynamicProperties() const override { return true; }
    CPropertyEditorKind     GetPropertyEditorKind() const override { return kPropertyEditorNumber; }
    // The number kinds share one editor kind; the editors install a maker per
    // number type here, which then comes before the kind's maker.
    void                    CreateEditor(CObjectEditor* editor, CInstanceData* data, const CProperty* parent,
                                         const char* label) const override;
    static CPropertyEditorMaker sm_pTypedEditorMaker;          // null: the kind's maker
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
                                                 const CInstanceData* previous) const override;
    void                    ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;
    void                    ArrayDealloc(CInstanceData* data) override;
    virtual void            SetValueFromDisplayAscii(CInstanceData* data, const char* text) const;  // through the formula, no clamp

    void                    SetDisplayFormula(CFormula<T>* formula, const char* units);
    void                    SetDisplayFormula(CFormula<T>* formula) { m_pDisplayFormula = formula; }
    CFormula<T>*            GetDisplayFormula() const           { return m_pDisplayFormula; }
    CSpecialList*           GetSpecialValueList() const         { return m_pSpecialValues; }   // null until the first
    int                     AddNamedSpecialValue(T value, const char* name);   // the new index
    T                       GetMinimum() const                  { return m_Minimum; }
    T                       GetMaximum() const                  { return m_Maximum; }
    CIncrement              GetIncrement() const                { return m_Increment; }
    T                       GetDefault() const                  { return m_Default; }
    T                       GetValue(const CObject* object) const;      // its dynamic value, else the default
    void                    SetValue(CObject* object, T value) const;   // adds the dynamic value; no clamp

protected:
    void                    Store(CInstanceData* data, T value) const;  // through the setter when given

    T                       m_Minimum;
    T                       m_Maximum;
    CIncrement              m_Increment;
    T                       m_Default;
    CSetter                 m_Setter;
    CFormula<T>*            m_pDisplayFormula;                  // not owned
    CSpecialList*           m_pSpecialValues;                   // owned
};
