#pragma once
// A CColor member: "r,g,b" (or "r,g,b,a" with include alpha) in text files and
// the blue, green, red (, alpha) bytes in binary ones. Reads set the member
// with SetFast; alpha is never compared. Always written.

#include <cstdint>

#include "foundation/LocalizedText.h"
#include "images/Color.h"
#include "objects/Property.h"

// Texts of the colour editor.
extern CTranslatedJString ColorSpotWindowTitle;         // "Color Spot"
extern CTranslatedJString RedAmountLabel;               // "R:"
extern CTranslatedJString GreenAmountLabel;             // "G:"
extern CTranslatedJString BlueAmountLabel;              // "B:"
extern CTranslatedJString AlphaAmountLabel;             // "A:", only with include alpha

class CColorProperty : public CProperty {
public:
    typedef void            (CObject::*CSetter)(const CColor*);

                            CColorProperty(const char* name, unsigned offset, unsigned size, CColor*,
                                           CEditableFlag editable, CColor* defaultColor, CSetter setter);  // null: opaque black, index 0
                            CColorProperty(const char* name, unsigned offset, unsigned size, CColor*,
                                           CEditableFlag editable, unsigned char red, unsigned char green,
                                           unsigned char blue, unsigned char alpha, CSetter setter);
    explicit                CColorProperty(const CColorProperty* other);

    CProperty*              Clone() const override              { return new CColorProperty(this); }
    CPropertyEditorKind     GetPropertyEditorKind() const override { return kPropertyEditorColor; }
    bool                    CanBeUsedByDynamicProperties() const override { return true; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;   // through the setter
    bool                    IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const override;
    void                    ResetToDefault(CInstanceData* data) const override;
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;
    void                    ArrayDealloc(CInstanceData* data) override;

    void                    SetIncludeAlpha(bool include)       { m_IncludeAlpha = include; }
    bool                    GetIncludeAlpha() const             { return m_IncludeAlpha; }
    const CColor&           GetDefault() const                  { return m_Default; }
    const CColor*           GetValue(const CObject* object) const;  // its dynamic value, else the default
    void                    SetValue(CObject* object, const CColor* value) const;
    void                    SetInternalValue(CInstanceData* data, const CColor* value) const;

private:
    CColor                  m_Default;
    CSetter                 m_Setter;
    bool                    m_IncludeAlpha;
};
