/*
 * Defines the members of the number-property template. Each one reads or writes a T at the
 * property's offset in an instance's data through Member<T>, and leaves the per-type text, binary
 * and network encoding to the Traits row. Values from text, the display editor, Copy and SetValue
 * go through Store or the setter, so a setter of the owning class sees them. ResetToDefault,
 * ReadBin and ReadDeltasFromNetwork write the member directly. The special-value list is created
 * on the first AddNamedSpecialValue and owned by the property, so the copying constructor rebuilds
 * it instead of sharing it.
 */
#pragma once
// The member definitions of CScalarProperty, for the sources that instantiate
// its kinds (IntProperty.cpp, FloatProperty.cpp).

#include "foundation/TypedDynamicList.h"
#include "objects/NetworkMessageStream.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"
#include "objects/ScalarProperty.h"

template <class T, class Traits>
CScalarProperty<T, Traits>::CScalarProperty(const char* name, const char* units, unsigned offset, unsigned size,
                                            CEditableFlag editable, T defaultValue, CSetter setter, T minimum,
                                            T maximum, CIncrement increment)
    : CProperty(name, units, offset, size, editable),
      m_Minimum(minimum),
      m_Maximum(maximum),
      m_Increment(increment),
      m_Default(defaultValue),
      m_Setter(setter),
      m_pDisplayFormula(NullDisplayFormula<T>()),
      m_pSpecialValues(nullptr) {}

// Limits, setter and formula pointer are copied as they stand. The special list is rebuilt entry
// by entry, so each property deletes only its own list; when other has none, this one stays null.
template <class T, class Traits>
CScalarProperty<T, Traits>::CScalarProperty(const CScalarProperty* other)
    : CProperty(*other),
      m_Minimum(other->m_Minimum),
      m_Maximum(other->m_Maximum),
      m_Increment(other->m_Increment),
      m_Default(other->m_Default),
      m_Setter(other->m_Setter),
      m_pDisplayFormula(other->m_pDisplayFormula),
      m_pSpecialValues(nullptr) {
    if (const CSpecialList* specials = other->m_pSpecialValues) {
        m_pSpecialValues = new CSpecialList;
        for (uint32_t i = 0; i < specials->GetNumItems(); ++i)
            m_pSpecialValues->Add(specials->GetJString(i), specials->GetData(i));
    }
}

template <class T, class Traits>
CScalarProperty<T, Traits>::~CScalarProperty() {
    delete m_pSpecialValues;
}

template <class T, class Traits>
CPropertyEditorMaker CScalarProperty<T, Traits>::sm_pTypedEditorMaker = nullptr;

template <class T, class Traits>
void CScalarProperty<T, Traits>::CreateEditor(CObjectEditor* editor, CInstanceData* data, const CProperty* parent,
                                              const char* label) const {
    // Only when no typed maker is installed for this T does the editor come from the kind's shared
    // maker in CProperty.
    if (sm_pTypedEditorMaker)
        sm_pTypedEditorMaker(editor, data, this, parent, label);
    else
        CProperty::CreateEditor(editor, data, parent, label);
}

template <class T, class Traits>
void CScalarProperty<T, Traits>::Store(CInstanceData* data, T value) const {
    // GetSetterTarget may give null even when a setter is set; the member is then written
    // directly, so the value is stored either way.
    CObject* target = m_Setter ? GetSetterTarget(data) : nullptr;
    if (target)
        (target->*m_Setter)(value);
    else
        Member<T>(data) = value;
}

template <class T, class Traits>
void CScalarProperty<T, Traits>::Copy(CInstanceData* destination, const CInstanceData* source,
                                      const CProperty* sourceProperty) const {
    // The value is read through sourceProperty's own offset, which may differ from this property's
    // offset; the source member is read as a T.
    Store(destination, sourceProperty->Member<T>(source));
}

template <class T, class Traits>
bool CScalarProperty<T, Traits>::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const {
    return Member<T>(a) == other->Member<T>(b);
}

template <class T, class Traits>
void CScalarProperty<T, Traits>::ResetToDefault(CInstanceData* data) const {
    Member<T>(data) = m_Default;
}

template <class T, class Traits>
void CScalarProperty<T, Traits>::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    const T value = Member<T>(data);
    // A value equal to a named special value is written as its name, which SetValueFromAscii maps
    // back to the number when the limits differ.
    if (m_pSpecialValues) {
        const int special = m_pSpecialValues->Find(value);
        if (special != -1) {
            out = m_pSpecialValues->GetJString(uint32_t(special));
            return;
        }
    }
    Traits::Format(value, out);
}

template <class T, class Traits>
void CScalarProperty<T, Traits>::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream*) const {
    T v = Traits::Parse(value);
    // Example with limits 0..100 and special value -1 named "none": "-1" parses to a special value
    // and is stored unclamped. "250" becomes 100. "none" is replaced by -1 through the name lookup
    // unless its parsed number is itself special. When minimum equals maximum, no name lookup or
    // clamping happens.
    if (m_Minimum != m_Maximum && !(m_pSpecialValues && m_pSpecialValues->Find(v) != -1)) {
        const int named = m_pSpecialValues ? m_pSpecialValues->Find(value, kArrayAbsent) : -1;
        if (named != -1)
            v = m_pSpecialValues->GetData(uint32_t(named));
        else if (v < m_Minimum)
            v = m_Minimum;
        else if (v > m_Maximum)
            v = m_Maximum;
    }
    Store(data, v);
}

template <class T, class Traits>
bool CScalarProperty<T, Traits>::GetHasDefaultValue(const CInstanceData* data) const {
    return Member<T>(data) == m_Default;
}

template <class T, class Traits>
bool CScalarProperty<T, Traits>::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    Traits::WriteBin(Member<T>(data), stream);
    return true;
}

template <class T, class Traits>
bool CScalarProperty<T, Traits>::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    Traits::ReadBin(Member<T>(data), stream);   // a short read leaves the member as it was
    return true;
}

template <class T, class Traits>
void CScalarProperty<T, Traits>::WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                                      const CInstanceData*) const {
    // Only the current value goes out, encoded with this property's limits; the previous instance
    // data is not consulted.
    Traits::WriteDelta(Member<T>(data), m_Minimum, m_Maximum, stream);
}

template <class T, class Traits>
void CScalarProperty<T, Traits>::ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const {
    // The trait decodes with this side's limits, which are the same minimum and maximum the
    // writing side passed to WriteDelta.
    Traits::ReadDelta(Member<T>(data), m_Minimum, m_Maximum, stream);
}

template <class T, class Traits>
CInstanceData* CScalarProperty<T, Traits>::ArrayAlloc(uint32_t count, const char*, unsigned) {
    // For built-in T the elements start uninitialized; the block must be freed by ArrayDealloc
    // with the same T.
    return reinterpret_cast<CInstanceData*>(new T[count]);
}

template <class T, class Traits>
void CScalarProperty<T, Traits>::ArrayDealloc(CInstanceData* data) {
    delete[] reinterpret_cast<T*>(data);
}

template <class T, class Traits>
void CScalarProperty<T, Traits>::SetValueFromDisplayAscii(CInstanceData* data, const char* text) const {
    // The editor's text is parsed first, then the formula is reversed to turn the displayed number
    // into the stored one; the result is not clamped to the limits.
    Store(data, m_pDisplayFormula->ReverseCalculate(Traits::ParseDisplay(text)));
}

template <class T, class Traits>
void CScalarProperty<T, Traits>::SetDisplayFormula(CFormula<T>* formula, const char* units) {
    m_pDisplayFormula = formula;
    SetUnitsName(units);
}

template <class T, class Traits>
int CScalarProperty<T, Traits>::AddNamedSpecialValue(T value, const char* name) {
    if (!m_pSpecialValues)
        m_pSpecialValues = new CSpecialList;
    // The index Add returns is passed on unchanged.
    return m_pSpecialValues->Add(name, value);
}

template <class T, class Traits>
T CScalarProperty<T, Traits>::GetValue(const CObject* object) const {
    // Only a dynamic property is read: an object without one gives m_Default.
    const CInstanceData* data = object->FindDynamicProperty(this);
    return data ? Member<T>(data) : m_Default;
}

template <class T, class Traits>
void CScalarProperty<T, Traits>::SetValue(CObject* object, T value) const {
    // The slot is created without a value. With a setter, the value goes to the object's setter
    // instead of being written into the slot here.
    CInstanceData* data = object->FindOrAddDynamicPropertyWithUninitializedValue(this);
    if (m_Setter)
        (object->*m_Setter)(value);
    else
        Member<T>(data) = value;
}
