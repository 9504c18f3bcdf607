#pragma once
// A CFrame member embedded in the object: in text files its size and depth,
// then its pixels as upper-case hex, one line per row, inside a block; in
// binary files the native frame form. Always written; never on the bit stream.

#include <cstdint>

#include "objects/Property.h"

class CFrame;

class CFrameProperty : public CProperty {
public:
                            CFrameProperty(const char* name, unsigned offset, unsigned size, CFrame*,
                                           CEditableFlag editable, unsigned width, unsigned height, unsigned depth);
    explicit                CFrameProperty(const CFrameProperty* other);

    CProperty*              Clone() const override              { return new CFrameProperty(this); }
    bool                    CanBeUsedByDynamicProperties() const override { return false; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;
    void                    ResetToDefault(CInstanceData* data) const override;     // default size, opaque black
    void                    PostReadCleanUp(CInstanceData* data, bool flag) const override;
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;  // leaves out alone
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    void                    WriteAscii(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;

    unsigned                GetDefaultWidth() const             { return m_DefaultWidth; }
    unsigned                GetDefaultHeight() const            { return m_DefaultHeight; }
    unsigned                GetDefaultDepth() const             { return m_DefaultDepth; }

private:
    unsigned                m_DefaultWidth;
    unsigned                m_DefaultHeight;
    unsigned                m_DefaultDepth;                     // bits per pixel
};
