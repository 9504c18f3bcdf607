#pragma once
// Text and byte properties: CJString members (plain, or the English and local
// pair of a translatable text), char* members owned by the object, and blobs of
// raw bytes described by a pointer and a count member.

#include <cstdint>

#include "objects/Property.h"

class CLocalizedStringProperty;

// A CJString member, or a CLocalizedStringProperty whose English text it reads
// and writes (the local text follows every change). Text holding line feeds is
// written as a "multi-line" block, or in the one-line "UNICODE-HEX<" form when
// the block would not read back as written.
class CJStringProperty : public CProperty {
public:
    typedef CJString        (CObject::*CSetter)(CJString);

                            CJStringProperty(const char* name, unsigned offset, unsigned size, CJString*,
                                             CEditableFlag editable, const char* defaultText, CSetter setter);
                            CJStringProperty(const char* name, unsigned offset, unsigned size, CLocalizedStringProperty*,
                                             CEditableFlag editable, const char* defaultText, CSetter setter);
    explicit                CJStringProperty(const CJStringProperty* other);

    CProperty*              Clone() const override              { return new CJStringProperty(this); }
    CPropertyEditorKind     GetPropertyEditorKind() const override { return kPropertyEditorText; }
    bool                    CanBeUsedByDynamicProperties() const override { return true; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;  // through the setter
    bool                    IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const override;
    void                    Init(CInstanceData* data) const override;               // raw memory becomes ""
    void                    Free(CInstanceData* data) const override;
    void                    ResetToDefault(CInstanceData* data) const override;     // never the setter
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    bool                    GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* data) const override;
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;   // with case
    void                    WriteAscii(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;   // false when cut short
    void                    WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                                 const CInstanceData* previous) const override;  // the whole text
    void                    ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;   // empty strings
    void                    ArrayDealloc(CInstanceData* data) override;
    virtual void            SetDefaultValue(const char* text)   { m_Default = text; }
    virtual void            SetDefaultValue(const CJString* text) { m_Default = *text; }

    bool                    IsLocalized() const                 { return m_Localized; }
    const CJString&         GetDefault() const                  { return m_Default; }
    const CJString*         GetValue(const CObject* object) const;  // its dynamic text, else the default
    void                    SetValue(CObject* object, const CJString& text) const;
    void                    SetValue(CObject* object, const char* text) const;
    void                    SetInternalValue(CInstanceData* data, const CJString& text) const;  // setter, or assign
    void                    HandleChange(CInstanceData* data) const;    // a translatable text refreshes its local text

private:
    CJString&               Text(CInstanceData* data) const;            // the English text when localized
    const CJString&         Text(const CInstanceData* data) const;

    bool                    m_Localized;
    CJString                m_Default;
    CSetter                 m_Setter;
};

// A char* member owned by the object (allocated as an array); null is empty.
class CPStringProperty : public CProperty {
public:
    typedef char*           (CObject::*CSetter)(const char*);

                            CPStringProperty(const char* name, unsigned offset, unsigned size, char**,
                                             CEditableFlag editable, const char* defaultText, CSetter setter);
    explicit                CPStringProperty(const CPStringProperty* other);

    CProperty*              Clone() const override              { return new CPStringProperty(this); }
    CPropertyEditorKind     GetPropertyEditorKind() const override { return kPropertyEditorText; }
    bool                    CanBeUsedByDynamicProperties() const override { return true; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;
    bool                    IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const override;
    void                    Init(CInstanceData* data) const override;               // null
    void                    Free(CInstanceData* data) const override;
    void                    ResetToDefault(CInstanceData* data) const override;     // through the setter
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;   // "" for null
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;   // null counts as ""
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;
    void                    WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                                 const CInstanceData* previous) const override;
    void                    ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;   // null pointers
    void                    ArrayDealloc(CInstanceData* data) override;             // the pointers only
    virtual void            SetDefaultValue(const char* text)   { m_pDefault = text; }     // kept, not copied

    const char*             GetDefault() const                  { return m_pDefault; }
    const char*             GetValue(const CObject* object) const;  // its dynamic text, else the default
    void                    SetValue(CObject* object, const char* text) const;
    char*                   DetachValue(CObject* object) const;     // the caller owns the dynamic text now
    void                    SetInternalValue(CInstanceData* data, const char* text) const;  // setter, or a new copy

private:
    const char*             m_pDefault;
    CSetter                 m_Setter;
};

// Raw bytes: an unsigned char* member (null when the count is 0) and an
// unsigned int count member, both owned by the object. Text files carry them
// as escaped characters in a block, 81 bytes a line; there is no binary form.
class CBlobProperty : public CProperty {
public:
                            CBlobProperty(const char* name, unsigned offset, unsigned size, unsigned char**,
                                          unsigned countOffset, unsigned countSize, unsigned int*, CEditableFlag editable);
    explicit                CBlobProperty(const CBlobProperty* other);

    CProperty*              Clone() const override              { return new CBlobProperty(this); }
    bool                    CanBeUsedByDynamicProperties() const override { return false; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;
    void                    Init(CInstanceData* data) const override;
    void                    Free(CInstanceData* data) const override;
    void                    ResetToDefault(CInstanceData* data) const override;     // no bytes
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;   // leaves out alone
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    void                    WriteAscii(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;  // nothing
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;         // false

    unsigned                GetCountOffset() const              { return m_CountOffset; }
    unsigned char*          GetBytes(const CInstanceData* data) const
                                { return Member<unsigned char*>(data); }
    unsigned int            GetCount(const CInstanceData* data) const
                                { return *reinterpret_cast<const unsigned int*>(reinterpret_cast<const char*>(data) + m_CountOffset); }

private:
    unsigned int&           Count(CInstanceData* data) const
                                { return *reinterpret_cast<unsigned int*>(reinterpret_cast<char*>(data) + m_CountOffset); }

    unsigned                m_CountOffset;
    unsigned                m_CountSize;
};
