#pragma once
// Facts about a frame that transformed blits need and that never change while
// the frame lives, computed on first demand and kept with the frame as dynamic
// properties (never written to files): its highest alpha ("Max Alpha Frame
// Property") and a chain of half-size copies ("GL Mip Map Frame Texture").

#include <cstdint>

#include "objects/Object.h"

class CFrame;
class CFrameInterface;
class CPObjectProperty;

class CMaxAlphaFrameProperty : public CObject {
    DECLARE_CLASS_INFO(CMaxAlphaFrameProperty)
public:
                            CMaxAlphaFrameProperty();
                            ~CMaxAlphaFrameProperty() override;

    static CMaxAlphaFrameProperty* GetMaxAlphaFrameProperty(const CFrameInterface* frame);  // built when missing
    static bool             AddPropertyToFrameAndInitializeData(CFrameInterface* frame);
    bool                    CreateFrameData(const CFrameInterface* frame);  // 32-bit: the highest alpha; else 255
    uint32_t                GetMaxAlpha() const         { return m_MaxAlpha; }
    static CPObjectProperty* GetPropertyDescriptor();   // "Max Alpha Frame Property"

private:
    uint32_t                m_MaxAlpha;
};

class CMipMapFrameProperty : public CObject {
    DECLARE_CLASS_INFO(CMipMapFrameProperty)
public:
    enum : uint32_t { kLevels = 12 };

                            CMipMapFrameProperty();
                            ~CMipMapFrameProperty() override;   // the levels it made

    static CMipMapFrameProperty* GetMipMapFrameProperty(const CFrameInterface* frame);      // built when missing
    static bool             AddPropertyToFrameAndInitializeData(CFrameInterface* frame);
    static void             RemoveMipMapFrameProperty(CFrameInterface* frame);
    // Level 0 half the frame, each further level half the one before; a level
    // that cannot be halved repeats the one before (level 0 the frame). Then
    // the frame and every level are cropped to their visible pixels.
    bool                    CreateFrameData(CFrameInterface* frame);
    // The frame to draw for the scales (output size over source size), the
    // scales rewritten for it.
    const CFrameInterface*  GetMipMapFrame(float* scaleX, float* scaleY) const;
    const CFrameInterface*  GetLevel(uint32_t level) const { return level < kLevels ? m_pLevels[level] : nullptr; }
    // A half-size copy, each pixel the rounded mean of a 2 x 2 block; false for
    // odd sizes, 1 x 1, no pixels, or anything but plain 24 or 32 bits.
    static bool             DownSample2X(CFrame* destination, const CFrameInterface* source);
    static CPObjectProperty* GetPropertyDescriptor();   // "GL Mip Map Frame Texture"

private:
    bool                    OwnsLevel(uint32_t level) const;

    const CFrameInterface*  m_pSource;                  // not owned
    const CFrameInterface*  m_pLevels[kLevels];
};

void                        RegisterMaxAlphaFramePropertyDynamicProperties();
void                        RegisterMipMapFramePropertyDynamicProperties();
