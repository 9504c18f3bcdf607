#pragma once
// The blit types the rest of the system names. Each is one global object; its
// constructor registers the blit functions it offers and fills the strip tables
// and lookups its blitters read.

#include <cstdint>

#include "drawing/BlitType.h"

class CBlitNormal : public CBlitType {
public:
                    CBlitNormal();  // registers the blit functions it offers
                    ~CBlitNormal() override {}
};

// Plain sources skip pixel value 0.
class CBlitTrans : public CBlitType {
public:
                    CBlitTrans();  // fills the strip tables it owns, registers its blitters
                    ~CBlitTrans() override {}
};

// Nearest-neighbour scaling: source and destination rectangles differ in size.
class CBlitNormalScale : public CBlitType {
public:
                    CBlitNormalScale();
                    ~CBlitNormalScale() override {}
    bool            DebugRequiresSameSizeSourceAndDest() const override { return false; }
};

// Scaling that averages the source pixels each destination pixel covers.
class CBlitFilterScale : public CBlitType {
public:
                    CBlitFilterScale();
                    ~CBlitFilterScale() override {}
    bool            DebugRequiresSameSizeSourceAndDest() const override { return false; }
};

class CBlitBlackBias : public CBlitType {
public:
                    CBlitBlackBias();  // fills the strip tables it owns, registers its blitters
                    ~CBlitBlackBias() override {}
};

// Darkens by the source's alpha; only 16-bit alpha run-length frames onto 16 bits, at opacity 1.
class CBlitAsShadow : public CBlitType {
public:
                    CBlitAsShadow();  // fills the strip tables it owns, registers its blitter
                    ~CBlitAsShadow() override {}
};

class CBlitAmplifyLight : public CBlitType {
public:
                    CBlitAmplifyLight();  // fills the strip tables it owns, registers its blitters
                    ~CBlitAmplifyLight() override {}
};

// BlitNormal for a 5:5:5 screen: every source drawn onto 16-bit 5:5:5 pixels.
class CBlitNormalTo555 : public CBlitType {
public:
                    CBlitNormalTo555();
                    ~CBlitNormalTo555() override {}
};

// The screen's brightness types: BlitNormal with every channel raised or lowered.
// The correction lives in globals shared by each family, so the last
// SetGammaCorrection on a type is what every blit through it draws with.
class CBlitNormalWithIncreasedGammaCorrection : public CBlitType {
public:
                    CBlitNormalWithIncreasedGammaCorrection();  // also builds its tables
                    ~CBlitNormalWithIncreasedGammaCorrection() override {}
    void            SetGammaCorrection(int32_t amount);         // clamped to 0..255
    int32_t         GetGammaCorrection() const  { return m_GammaCorrection; }

private:
    int32_t         m_GammaCorrection;
};

class CBlitNormalWithDecreasedGammaCorrection : public CBlitType {
public:
                    CBlitNormalWithDecreasedGammaCorrection();
                    ~CBlitNormalWithDecreasedGammaCorrection() override {}
    void            SetGammaCorrection(int32_t amount);
    int32_t         GetGammaCorrection() const  { return m_GammaCorrection; }

private:
    int32_t         m_GammaCorrection;
};

class CBlitNormalWithIncreasedGammaCorrectionTo555 : public CBlitType {
public:
                    CBlitNormalWithIncreasedGammaCorrectionTo555();
                    ~CBlitNormalWithIncreasedGammaCorrectionTo555() override {}
    void            SetGammaCorrection(int32_t amount);
    int32_t         GetGammaCorrection() const  { return m_GammaCorrection; }

private:
    int32_t         m_GammaCorrection;
};

class CBlitNormalWithDecreasedGammaCorrectionTo555 : public CBlitType {
public:
                    CBlitNormalWithDecreasedGammaCorrectionTo555();
                    ~CBlitNormalWithDecreasedGammaCorrectionTo555() override {}
    void            SetGammaCorrection(int32_t amount);
    int32_t         GetGammaCorrection() const  { return m_GammaCorrection; }

private:
    int32_t         m_GammaCorrection;
};

// Tiling: the source repeats across the destination rectangle. Any size, powers
// of two in both directions, or only across or only down.
class CBlitNormalWrapAny : public CBlitType {
public:
                    CBlitNormalWrapAny();
                    ~CBlitNormalWrapAny() override {}
    bool            WrapsSource() const override { return true; }
};

class CBlitNormalWrapPow2 : public CBlitType {
public:
                    CBlitNormalWrapPow2();
                    ~CBlitNormalWrapPow2() override {}
    bool            WrapsSource() const override { return true; }
};

class CBlitNormalWrapXPow2 : public CBlitType {
public:
                    CBlitNormalWrapXPow2();
                    ~CBlitNormalWrapXPow2() override {}
    bool            WrapsSource() const override { return true; }
};

class CBlitNormalWrapYPow2 : public CBlitType {
public:
                    CBlitNormalWrapYPow2();
                    ~CBlitNormalWrapYPow2() override {}
    bool            WrapsSource() const override { return true; }
};

// 32-bit onto 32-bit tinted by g_BlitTransColorBlend: multiplied in, or added.
// Not global: the frame's tinted blit keeps one of each.
class CBlitTransBlendMultColor : public CBlitType {
public:
                    CBlitTransBlendMultColor();
                    ~CBlitTransBlendMultColor() override {}
};

class CBlitTransBlendAddColor : public CBlitType {
public:
                    CBlitTransBlendAddColor();
                    ~CBlitTransBlendAddColor() override {}
};

extern CBlitNormal                                      BlitNormal;
extern CBlitTrans                                       BlitTrans;
extern CBlitNormalScale                                 BlitNormalScale;
extern CBlitFilterScale                                 BlitFilterScale;
extern CBlitBlackBias                                   BlackBiasBlit;
extern CBlitBlackBias                                   BlendTestLightBlit;
extern CBlitAsShadow                                    BlitAsShadowBlit;
extern CBlitAmplifyLight                                BlendAmplifyLightBlit;
extern CBlitNormalTo555                                 BlitNormalTo555;
extern CBlitNormalWithIncreasedGammaCorrection          BlitNormalWithIncreasedGammaCorrection;
extern CBlitNormalWithDecreasedGammaCorrection          BlitNormalWithDecreasedGammaCorrection;
extern CBlitNormalWithIncreasedGammaCorrectionTo555     BlitNormalWithIncreasedGammaCorrectionTo555;
extern CBlitNormalWithDecreasedGammaCorrectionTo555     BlitNormalWithDecreasedGammaCorrectionTo555;
extern CBlitNormalWrapAny                               BlitNormalWrapSlow;
extern CBlitNormalWrapPow2                              BlitNormalWrap;
extern CBlitNormalWrapXPow2                             BlitNormalWrapX;
extern CBlitNormalWrapYPow2                             BlitNormalWrapY;
