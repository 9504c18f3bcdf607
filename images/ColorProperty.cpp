/*
 * Describes a CColor member of objects for the property system: it copies, compares, resets and
 * converts the colour to and from "r,g,b" or "r,g,b,a" text and three or four binary bytes. A
 * value is written either straight into the member or, when a setter was given and has a target,
 * through that setter. Objects without a stored value read the property's default.
 */
#include "images/ColorProperty.h"

#include <cstdio>

#include "objects/Object.h"
#include "objects/ObjectStream.h"

CTranslatedJString ColorSpotWindowTitle("Color Spot");
CTranslatedJString RedAmountLabel("R:");
CTranslatedJString GreenAmountLabel("G:");
CTranslatedJString BlueAmountLabel("B:");
CTranslatedJString AlphaAmountLabel("A:");

CColorProperty::CColorProperty(const char* name, unsigned offset, unsigned size, CColor*, CEditableFlag editable,
                               CColor* defaultColor, CSetter setter)
    : CProperty(name, nullptr, offset, size, editable), m_Setter(setter), m_IncludeAlpha(false) {
    // Without a given default the colour is opaque black with index 0 already known, so no palette
    // search is made for it.
    if (defaultColor) {
        m_Default = *defaultColor;
    } else {
        m_Default.Init();
        m_Default.ZeroToIndex0();
    }
}

CColorProperty::CColorProperty(const char* name, unsigned offset, unsigned size, CColor*, CEditableFlag editable,
                               unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha,
                               CSetter setter)
    : CProperty(name, nullptr, offset, size, editable), m_Setter(setter), m_IncludeAlpha(false) {
    // SetAccurate replaces the clock colour the member was constructed with and clears the fast
    // flag, so its index comes from the exact palette search.
    m_Default.SetAccurate(red, green, blue, alpha);
}

CColorProperty::CColorProperty(const CColorProperty* other)
    : CProperty(*other), m_Default(other->m_Default), m_Setter(other->m_Setter),
      m_IncludeAlpha(other->m_IncludeAlpha) {}

// When there is no setter, or no object to call it on, the member is written directly.
void CColorProperty::SetInternalValue(CInstanceData* data, const CColor* value) const {
    CObject* target = m_Setter ? GetSetterTarget(data) : nullptr;
    if (target)
        (target->*m_Setter)(value);
    else
        Member<CColor>(data) = *value;
}

void CColorProperty::Copy(CInstanceData* destination, const CInstanceData* source,
                          const CProperty* sourceProperty) const {
    // The source is copied to a local first, and the copy goes through the setter like any other
    // set.
    const CColor value = sourceProperty->Member<CColor>(source);
    SetInternalValue(destination, &value);
}

// Only red, green and blue are compared, whatever include alpha is set to.
bool CColorProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const {
    const Pixel32& x = Member<CColor>(a).Get32();
    const Pixel32& y = other->Member<CColor>(b).Get32();
    return x.blue == y.blue && x.green == y.green && x.red == y.red;
}

// A direct write: the setter is not called on reset.
void CColorProperty::ResetToDefault(CInstanceData* data) const {
    Member<CColor>(data) = m_Default;
}

void CColorProperty::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    const CColor& c = Member<CColor>(data);
    if (m_IncludeAlpha) {
        const Pixel32& p = c.Get32();
        out.Format("%d,%d,%d,%d", int(p.red), int(p.green), int(p.blue), int(p.alpha));
    } else {
        const Pixel24& p = c.Get24();
        out.Format("%d,%d,%d", int(p.red), int(p.green), int(p.blue));
    }
}

// For example "300,20" reads red 300, green 20, blue 0, alpha 255; SetFast keeps each channel's
// low 8 bits, so red becomes 44.
void CColorProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream*) const {
    // Channels the text leaves out read as 0; a missing alpha is opaque.
    int red = 0, green = 0, blue = 0, alpha = 255;
    if (m_IncludeAlpha)
        sscanf(value, "%d,%d,%d,%d", &red, &green, &blue, &alpha);
    else
        sscanf(value, "%d,%d,%d", &red, &green, &blue);
    Member<CColor>(data).SetFast(uint32_t(red), uint32_t(green), uint32_t(blue), uint32_t(alpha));
}

bool CColorProperty::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    const CColor& c = Member<CColor>(data);
    if (m_IncludeAlpha)
        stream->Write(&c.Get32(), sizeof(Pixel32));
    else
        stream->Write(&c.Get24(), sizeof(Pixel24));
    return true;
}

bool CColorProperty::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    // Alpha starts at 255 because a 3-byte read fills only blue, green and red.
    Pixel32 p = {0, 0, 0, 255};
    stream->Read(&p, m_IncludeAlpha ? sizeof(Pixel32) : sizeof(Pixel24));
    Member<CColor>(data).SetFast(p.red, p.green, p.blue, p.alpha);
    return true;
}

CInstanceData* CColorProperty::ArrayAlloc(uint32_t count, const char*, unsigned) {
    // Each entry gets the default constructor's varying clock colour; the block must be freed with
    // ArrayDealloc.
    return reinterpret_cast<CInstanceData*>(new CColor[count]);
}

void CColorProperty::ArrayDealloc(CInstanceData* data) {
    delete[] reinterpret_cast<CColor*>(data);
}

const CColor* CColorProperty::GetValue(const CObject* object) const {
    const CInstanceData* data = object->FindDynamicProperty(this);
    // With no dynamic value stored on the object, the property's own default is returned.
    return data ? &Member<CColor>(data) : &m_Default;
}

void CColorProperty::SetValue(CObject* object, const CColor* value) const {
    // The slot may be new and uninitialised, so SetInternalValue must fill it, through the setter
    // or by direct write.
    CInstanceData* data = object->FindOrAddDynamicPropertyWithUninitializedValue(this);
    SetInternalValue(data, value);
}
