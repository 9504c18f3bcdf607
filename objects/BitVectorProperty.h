#pragma once
// A set of up to 16 items of a named list held in the low 16 bits of an
// unsigned int member (bit i for item i), written as the set items' names
// joined by ",". The high 16 bits belong to the class and are never changed.

#include <cstdint>

#include "foundation/JString.h"
#include "objects/Property.h"

class CVirtualArray;

extern CJString EditButtonLabel;                        // "Edit": opens a set item's object in the editor
extern CJString ListInSourceValue;                      // the source quoted while a built-in default is parsed

class CBitVectorProperty : public CProperty {
public:
    typedef unsigned int    (CObject::*CSetter)(unsigned int);

                            CBitVectorProperty(const char* name, unsigned offset, unsigned size, unsigned int*,
                                               CVirtualArray* list, CEditableFlag editable, const char* defaultText,
                                               CSetter setter);   // defaultText: null, "$all" or names
                            CBitVectorProperty(const CBitVectorProperty& other);   // works its default out again
    CBitVectorProperty&     operator=(const CBitVectorProperty&) = delete;

    CProperty*              Clone() const override              { return new CBitVectorProperty(*this); }
    CPropertyEditorKind     GetPropertyEditorKind() const override { return kPropertyEditorBitVector; }
    bool                    CanBeUsedByDynamicProperties() const override { return true; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;   // through the setter
    bool                    IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const override;
    void                    ResetToDefault(CInstanceData* data) const override;     // unchanged without a default text
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;  // the text form
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;
    void                    WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                                 const CInstanceData* previous) const override;  // 16 bits
    void                    ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const override;
    uint32_t                GetBitMask() const override         { return 0xFFFF; }
    void                    PreloadNow(const CInstanceData* data) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;   // fatal: never an element
    void                    ArrayDealloc(CInstanceData* data) override;                              // fatal

    unsigned int            GetDefaultValue() const;            // worked out once
    unsigned int            GetValueFromAscii(const char* text) const;
    void                    SetInternalValue(CInstanceData* data, unsigned int value) const;
    bool                    IsBitSet(const CInstanceData* data, unsigned int index) const;
    void                    SetBit(CInstanceData* data, unsigned int index) const;     // index < 16
    void                    ClearBit(CInstanceData* data, unsigned int index) const;
    unsigned int            GetValue(const CObject* object) const;     // its dynamic value, else 0
    void                    SetValue(CObject* object, unsigned int value) const;
    CVirtualArray*          GetList() const                     { return m_pList; }
    const char*             GetDefaultText() const              { return m_pDefaultText; }

private:
    const char*             m_pDefaultText;                     // not copied
    CVirtualArray*          m_pList;                            // not owned
    CSetter                 m_Setter;
    bool                    m_Preload;
    mutable bool            m_DefaultComputed;
    mutable unsigned int    m_DefaultValue;
};
