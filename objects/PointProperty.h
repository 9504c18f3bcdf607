#pragma once
// Point properties: an integer point (CPoint) or a float point (CFPoint) member,
// "x,y" in text files and its 8 raw bytes in binary ones; never on the bit stream.

#include <cstdint>
#include <type_traits>

#include "foundation/Point.h"

#include "objects/Property.h"

// CPoint and CFPoint members. Text and binary reads write the member directly;
// SetValue, SetInternalValue and Copy go through the setter when there is one.
template <class T>
class CPointPropertyTemplate : public CProperty {
public:
    typedef CPoint2DTemplate<T> CValue;
    typedef void            (CObject::*CSetter)(const CValue*);

                            CPointPropertyTemplate(const char* name, unsigned offset, unsigned size, CValue*,
                                                   CEditableFlag editable, T x, T y, CSetter setter);
                            CPointPropertyTemplate(const char* name, unsigned offset, unsigned size, CValue*,
                                                   CEditableFlag editable, const CValue* defaultPoint, CSetter setter);
    explicit                CPointPropertyTemplate(const CPointPropertyTemplate* other);

    CProperty*              Clone() const override              { return new CPointPropertyTemplate(this); }
    CPropertyEditorKind     GetPropertyEditorKind() const override { return std::is_floating_point<T>::value ? kPropertyEditorFPoint : kPropertyEditorPoint; }
    bool                    CanBeUsedByDynamicProperties() const override { return true; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;   // through the setter
    void                    ResetToDefault(CInstanceData* data) const override;
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;  // "%d,%d" / "%f,%f"
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;  // (0, 0) each
    void                    ArrayDealloc(CInstanceData* data) override;

    const CValue&           GetDefault() const                  { return m_Default; }
    const CValue*           GetValue(const CObject* object) const;  // its dynamic value, else the default
    void                    SetValue(CObject* object, const CValue* value) const;
    void                    SetInternalValue(CInstanceData* data, const CValue* value) const;

private:
    CValue                  m_Default;
    CSetter                 m_Setter;
};

typedef CPointPropertyTemplate<int32_t> CPointProperty;
typedef CPointPropertyTemplate<float>   CFPointProperty;

extern template class CPointPropertyTemplate<int32_t>;
extern template class CPointPropertyTemplate<float>;
