#pragma once
// An unsigned index into a named list (blit types and the like). Files hold the
// entry's name, so indices may change between programs; an index outside the
// list is written as its number, and a text naming no entry is read as one.

#include "objects/IntProperty.h"

class CVirtualArray;

class CListProperty : public CUintProperty {
public:
    typedef CVirtualArray*  (*CListGetter)();

                            CListProperty(const char* name, unsigned offset, unsigned size, CEditableFlag editable,
                                          CListGetter list, const char* defaultName, CSetter setter);
    explicit                CListProperty(const CListProperty* other);

    CProperty*              Clone() const override              { return new CListProperty(this); }
    void                    ResetToDefault(CInstanceData* data) const override;    // the default entry's index
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;

    CVirtualArray*          GetList() const                     { return m_GetList ? m_GetList() : nullptr; }
    unsigned int            GetDefaultIndex() const;            // -1 when the list lacks the default entry

private:
    CListGetter             m_GetList;
    const char*             m_pDefaultName;                     // not copied
};
