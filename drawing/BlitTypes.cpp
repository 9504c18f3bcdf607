/*
 * Defines the concrete blit types and their global instances. Each constructor first fills the
 * strip tables its blitters read, then registers one blit function per source and destination pair
 * it supports, taken from shared uncompressed, scaling and wrapping registrations and from
 * run-length blitter templates composed here from strip tables. The gamma types also keep a
 * clamped amount and write the shared step globals and blend colour their strips read. The
 * RegisterBlitterN functions put some of the instances into the named list, and the order of those
 * calls sets each name's index.
 */
#include "drawing/BlitTypes.h"

#include "drawing/PixelStrips.h"
#include "drawing/RLEBlitters.h"
#include "drawing/ScaleBlitters.h"
#include "drawing/StripFunctions.h"
#include "drawing/UncompressedBlitters.h"
#include "images/Color.h"
#include "images/Frame.h"

namespace {

typedef unsigned char   U8;
typedef unsigned short  U16;

// ---- Run-length blitters, by the tables they draw with ------------------------

#define BRIX_ALPHA_FAMILY(Suffix) \
    &CopyOpaqueStripFuncTable##Suffix, &FillOpaqueStripFuncTable##Suffix, &CopyAlphaStripFuncTable##Suffix, \
    &FillAlphaStripFuncTable##Suffix, &CopyTranslucentOpaqueStripFuncTable##Suffix, \
    &FillTranslucentOpaqueStripFuncTable##Suffix, &CopyTranslucentAlphaStripFuncTable##Suffix, \
    &FillTranslucentAlphaStripFuncTable##Suffix

// Each alpha blitter takes eight table addresses in this slot order: opaque copy and fill, alpha
// copy and fill, then the translucent opaque and translucent alpha pairs;
// BRIX_ALPHA_FAMILY(16To16) expands to the eight 16To16 tables in that order.
typedef CRLEAlphaToUncompressed<U16, U16, BRIX_ALPHA_FAMILY(16To16), CGenericStrip>             CAlpha16To16;
typedef CRLEAlphaToUncompressed<U16, U16, BRIX_ALPHA_FAMILY(16To15), CGenericStrip>             CAlpha16To15;
typedef CRLEAlphaToUncompressed<Pixel24, Pixel24, BRIX_ALPHA_FAMILY(24To24), CGenericStrip>     CAlpha24To24;
typedef CRLEAlphaToUncompressed<U16, U16, BRIX_ALPHA_FAMILY(AsShadow16To16), CGenericStrip>     CAlphaAsShadow16To16;
#undef BRIX_ALPHA_FAMILY

// The shadow onto the 32-bit game buffer; translucent runs darken as the opaque ones.
typedef CRLEAlphaToUncompressed<U16, Pixel32, &CopyOpaqueStripFuncTableAsShadow16To32,
                                &FillOpaqueStripFuncTableAsShadow16To32, &CopyAlphaStripFuncTableAsShadow16To32,
                                &FillAlphaStripFuncTableAsShadow16To32, &CopyOpaqueStripFuncTableAsShadow16To32,
                                &FillOpaqueStripFuncTableAsShadow16To32, &CopyAlphaStripFuncTableAsShadow16To32,
                                &FillAlphaStripFuncTableAsShadow16To32, CGenericStrip>
    CAlphaAsShadow16To32;

// Widening destinations have no blend of their own: translucent runs draw as the opaque ones.
typedef CRLEAlphaToUncompressed<U16, Pixel24, &CopyOpaqueStripFuncTable16To24, &FillOpaqueStripFuncTable16To24,
                                &CopyAlphaStripFuncTable16To24NoBlend, &FillAlphaStripFuncTable16To24NoBlend,
                                &CopyOpaqueStripFuncTable16To24, &FillOpaqueStripFuncTable16To24,
                                &CopyAlphaStripFuncTable16To24NoBlend, &FillAlphaStripFuncTable16To24NoBlend,
                                CGenericStrip>
    CAlpha16To24;

// The increased-gamma family fills all eight slots with its own tables, translucent ones included.
typedef CRLEAlphaToUncompressed<U16, U16, &CopyOpaqueIncreasedGammaStripFuncTable16To16,
                                &FillOpaqueIncreasedGammaStripFuncTable16To16,
                                &CopyAlphaIncreasedGammaStripFuncTable16To16,
                                &FillAlphaIncreasedGammaStripFuncTable16To16,
                                &CopyTranslucentOpaqueIncreasedGammaStripFuncTable16To16,
                                &FillTranslucentOpaqueIncreasedGammaStripFuncTable16To16,
                                &CopyTranslucentAlphaIncreasedGammaStripFuncTable16To16,
                                &FillTranslucentAlphaIncreasedGammaStripFuncTable16To16, CGenericStrip>
    CAlphaIncreasedGamma16To16;

// Light is added as white: both alpha slots take the white strips.
typedef CRLEAlphaToUncompressed<U16, U16, &CopyOpaqueStripFuncTableAmplify16To16,
                                &FillOpaqueStripFuncTableAmplify16To16, &CopyAlphaWhite, &FillAlphaWhite,
                                &CopyTranslucentOpaqueStripFuncTable16To16,
                                &FillTranslucentOpaqueStripFuncTable16To16, &CopyAlphaWhite, &FillAlphaWhite,
                                CGenericStrip>
    CAlphaAmplify16To16;

// Five-level blitters take ten tables: the opaque copy and fill, then copy and fill pairs for the
// 80_20, 60_40, 40_60 and 20_80 mixes.
typedef CRLE5LevelToUncompressed<U8, U8, &CopyOpaqueStripFuncTable8To8, &FillOpaqueStripFuncTable8To8,
                                 &CopyStripFuncTable8To8Mix80_20, &FillStripFuncTable8To8Mix80_20,
                                 &CopyStripFuncTable8To8Mix60_40, &FillStripFuncTable8To8Mix60_40,
                                 &CopyStripFuncTable8To8Mix40_60, &FillStripFuncTable8To8Mix40_60,
                                 &CopyStripFuncTable8To8Mix20_80, &FillStripFuncTable8To8Mix20_80, CGenericStrip>
    CFive8To8;
// The 16-bit destination has no mixes: every layer draws opaque.
typedef CRLE5LevelToUncompressed<U8, U16, &CopyOpaqueStripFuncTable8To16, &FillOpaqueStripFuncTable8To16,
                                 &CopyOpaqueStripFuncTable8To16, &FillOpaqueStripFuncTable8To16,
                                 &CopyOpaqueStripFuncTable8To16, &FillOpaqueStripFuncTable8To16,
                                 &CopyOpaqueStripFuncTable8To16, &FillOpaqueStripFuncTable8To16,
                                 &CopyOpaqueStripFuncTable8To16, &FillOpaqueStripFuncTable8To16, CGenericStrip>
    CFive8To16;

// Expands to the ten five-level slots for one kind, so BlackBias gives
// CopyOpaqueStripFuncTableBlackBias8To8 through FillOpaqueStripFuncTableBlackBias8To8Mix20_80.
#define BRIX_LOOKUP_FAMILY(Kind) \
    &CopyOpaqueStripFuncTable##Kind##8To8, &FillOpaqueStripFuncTable##Kind##8To8, \
    &CopyOpaqueStripFuncTable##Kind##8To8Mix80_20, &FillOpaqueStripFuncTable##Kind##8To8Mix80_20, \
    &CopyOpaqueStripFuncTable##Kind##8To8Mix60_40, &FillOpaqueStripFuncTable##Kind##8To8Mix60_40, \
    &CopyOpaqueStripFuncTable##Kind##8To8Mix40_60, &FillOpaqueStripFuncTable##Kind##8To8Mix40_60, \
    &CopyOpaqueStripFuncTable##Kind##8To8Mix20_80, &FillOpaqueStripFuncTable##Kind##8To8Mix20_80
// These two take CGenericUsePaletteStrip as the strip parameter, where every other blitter here
// takes CGenericStrip.
typedef CRLE5LevelToUncompressed<U8, U8, BRIX_LOOKUP_FAMILY(BlackBias), CGenericUsePaletteStrip>    CFiveBlackBias8To8;
typedef CRLE5LevelToUncompressed<U8, U8, BRIX_LOOKUP_FAMILY(AmplifyLight), CGenericUsePaletteStrip> CFiveAmplify8To8;
#undef BRIX_LOOKUP_FAMILY

// The source is always 8-bit five-level and the destination uncompressed, so only the destination
// depth varies.
void RegisterRLE5(CBlitType* blitType, uint32_t destinationDepth, CBlitFunction function) {
    blitType->RegisterBlitFunction(8, kFrameRLE5Level, destinationDepth, 0, function);
}

// Destination compression is 0: run-length alpha sources are registered only onto uncompressed
// surfaces.
void RegisterRLEAlpha(CBlitType* blitType, uint32_t sourceDepth, uint32_t destinationDepth, CBlitFunction function) {
    blitType->RegisterBlitFunction(sourceDepth, kFrameRLEAlpha, destinationDepth, 0, function);
}

// Green has one bit more than red and blue, so its tables are twice as long.
void FillIncreasedGamma565Tables() {
    // Entries saturate at the channel's top value: red index 20 gives 20 << 11, index 40 gives 31
    // << 11; green index 70 gives 63 << 5. The steps SetGammaCorrection writes reach at most 31
    // and 63.
    for (uint32_t i = 0; i < 64; ++i) {
        BNWIGC_RedWithAdd[i] = (i < 31 ? i : 31) << 11;
        BNWIGC_BlueWithAdd[i] = i < 31 ? i : 31;
    }
    for (uint32_t i = 0; i < 128; ++i)
        BNWIGC_GreenWithAdd[i] = (i < 63 ? i : 63) << 5;
}

int32_t ClampGamma(int32_t amount) {
    // Out-of-range amounts are pinned rather than refused: -5 becomes 0 and 300 becomes 255, which
    // keeps the shifted steps within 0..31 and 0..63.
    return amount < 0 ? 0 : (amount > 255 ? 255 : amount);
}

// The fixed colour the 24- and 32-bit gamma strips add or multiply in.
void SetGammaColor(uint32_t level) {
    // A grey of the given level with full alpha. All four gamma setters write this one global, so
    // the most recent call decides the colour for every gamma type.
    g_BlitTransColorBlend = Pixel32{ uint8_t(level), uint8_t(level), uint8_t(level), 255 };
}

} // namespace

// ---- Constructors --------------------------------------------------------------

CBlitNormal::CBlitNormal() {
    // The run-length pairs are added to the shared uncompressed ones; the 16-to-32 alpha pair is a
    // plain function rather than a template instance.
    RegisterUncompressedBlitters(this);
    RegisterRLE5(this, 8, &CFive8To8::Blit);
    RegisterRLE5(this, 16, &CFive8To16::Blit);
    RegisterRLEAlpha(this, 16, 16, &CAlpha16To16::Blit);
    RegisterRLEAlpha(this, 16, 24, &CAlpha16To24::Blit);
    RegisterRLEAlpha(this, 16, 32, &BlitRLEAlpha16To32);
}

CBlitTrans::CBlitTrans() {
    // The strip tables are filled in the constructor, so they are ready once the global instance
    // below has been constructed.
    FillBlitTransStripTables();
    RegisterUncompressedBlitters(this);
    RegisterRLE5(this, 8, &CFive8To8::Blit);
    RegisterRLE5(this, 16, &CFive8To16::Blit);
    RegisterRLEAlpha(this, 16, 16, &CAlpha16To16::Blit);
    RegisterRLEAlpha(this, 16, 32, &BlitRLEAlpha16To32);
    // Unlike BlitNormal, this type adds 24-bit alpha sources onto 24- and 32-bit destinations and
    // registers no 16-to-24 alpha pair here.
    RegisterRLEAlpha(this, 24, 24, &CAlpha24To24::Blit);
    RegisterRLEAlpha(this, 24, 32, &BlitRLEAlpha24To32);
}

CBlitBlackBias::CBlitBlackBias() {
    // Both BlackBiasBlit and BlendTestLightBlit are of this type, so this fill runs once per
    // instance.
    FillBlackBiasStripTables();
    RegisterUncompressedBlitters(this);
    // The five-level source is registered only onto 8-bit destinations for this type.
    RegisterRLE5(this, 8, &CFiveBlackBias8To8::Blit);
    RegisterRLEAlpha(this, 16, 16, &CAlpha16To16::Blit);
    RegisterRLEAlpha(this, 24, 24, &CAlpha24To24::Blit);
}

CBlitAsShadow::CBlitAsShadow() {
    // Only 16-bit alpha sources are registered here; no uncompressed blitters are added.
    FillAsShadowStripTables();
    RegisterRLEAlpha(this, 16, 16, &CAlphaAsShadow16To16::Blit);
    RegisterRLEAlpha(this, 16, 32, &CAlphaAsShadow16To32::Blit);
}

CBlitAmplifyLight::CBlitAmplifyLight() {
    FillAmplifyLightStripTables();
    RegisterUncompressedBlitters(this);
    RegisterRLE5(this, 8, &CFiveAmplify8To8::Blit);
    RegisterRLEAlpha(this, 16, 16, &CAlphaAmplify16To16::Blit);
    RegisterRLEAlpha(this, 24, 24, &CAlpha24To24::Blit);
}

CBlitNormalTo555::CBlitNormalTo555() {
    RegisterUncompressedBlitters(this);
    // The 16-to-16 alpha pair draws through the 16To15 tables rather than the 16To16 ones.
    RegisterRLEAlpha(this, 16, 16, &CAlpha16To15::Blit);
}

CBlitNormalWithIncreasedGammaCorrection::CBlitNormalWithIncreasedGammaCorrection() : m_GammaCorrection(0) {
    // Both the strip tables and the 5:6:5 saturation tables above are filled before registration.
    FillIncreasedGammaStripTables();
    FillIncreasedGamma565Tables();
    RegisterUncompressedBlitters(this);
    RegisterRLEAlpha(this, 16, 16, &CAlphaIncreasedGamma16To16::Blit);
}

// The other three families keep their constant tables together; filling them
// again from a second constructor writes the same values.
CBlitNormalWithDecreasedGammaCorrection::CBlitNormalWithDecreasedGammaCorrection() : m_GammaCorrection(0) {
    CGammaTables::Fill();
    RegisterUncompressedBlitters(this);
}

CBlitNormalWithIncreasedGammaCorrectionTo555::CBlitNormalWithIncreasedGammaCorrectionTo555() : m_GammaCorrection(0) {
    CGammaTables::Fill();
    RegisterUncompressedBlitters(this);
}

CBlitNormalWithDecreasedGammaCorrectionTo555::CBlitNormalWithDecreasedGammaCorrectionTo555() : m_GammaCorrection(0) {
    CGammaTables::Fill();
    RegisterUncompressedBlitters(this);
}

// These types take their whole registry from the shared scale and wrap registration functions,
// which receive the type by reference.
CBlitNormalScale::CBlitNormalScale()         { RegisterScaleBlitters(*this); }
CBlitFilterScale::CBlitFilterScale()         { RegisterFilterScaleBlitters(*this); }
CBlitNormalWrapAny::CBlitNormalWrapAny()     { RegisterWrapAnyBlitters(*this); }
CBlitNormalWrapPow2::CBlitNormalWrapPow2()   { RegisterWrapPow2Blitters(*this); }
CBlitNormalWrapXPow2::CBlitNormalWrapXPow2() { RegisterWrapXPow2Blitters(*this); }
CBlitNormalWrapYPow2::CBlitNormalWrapYPow2() { RegisterWrapYPow2Blitters(*this); }
// The two colour-blend types register only the shared uncompressed blitters.
CBlitTransBlendMultColor::CBlitTransBlendMultColor()    { RegisterUncompressedBlitters(this); }
CBlitTransBlendAddColor::CBlitTransBlendAddColor()      { RegisterUncompressedBlitters(this); }

// ---- Gamma correction ------------------------------------------------------------
// The 5-bit step moves red and blue, the 6-bit step green, by the same share.

void CBlitNormalWithIncreasedGammaCorrection::SetGammaCorrection(int32_t amount) {
    // Amount 100 gives 5-bit step 12 and 6-bit step 25; 255 gives 31 and 63, one shift apart
    // because green has one bit more. The steps are globals, so the last value set applies to
    // every blit that reads them.
    m_GammaCorrection = ClampGamma(amount);
    BNWIGC_GammaCorrection5BitAdd = m_GammaCorrection >> 3;
    BNWIGC_GammaCorrection6BitAdd = m_GammaCorrection >> 2;
    SetGammaColor(uint32_t(m_GammaCorrection));
}

void CBlitNormalWithDecreasedGammaCorrection::SetGammaCorrection(int32_t amount) {
    m_GammaCorrection = ClampGamma(amount);
    // Same steps as the increased form, but the blend colour is the complement: amount 100 gives a
    // grey of 155.
    CGammaTables::DecreasedStep5Bit565 = m_GammaCorrection >> 3;
    CGammaTables::DecreasedStep6Bit565 = m_GammaCorrection >> 2;
    SetGammaColor(255u - uint32_t(m_GammaCorrection));
}

// The 5:5:5 strips have no 6-bit channel, so only the 5-bit step is kept.
void CBlitNormalWithIncreasedGammaCorrectionTo555::SetGammaCorrection(int32_t amount) {
    m_GammaCorrection = ClampGamma(amount);
    CGammaTables::IncreasedStep5Bit555 = m_GammaCorrection >> 3;
    SetGammaColor(uint32_t(m_GammaCorrection));
}

void CBlitNormalWithDecreasedGammaCorrectionTo555::SetGammaCorrection(int32_t amount) {
    m_GammaCorrection = ClampGamma(amount);
    CGammaTables::DecreasedStep5Bit555 = m_GammaCorrection >> 3;
    // As with the 5:6:5 decrease, the colour is 255 minus the amount, so amount 0 gives white.
    SetGammaColor(255u - uint32_t(m_GammaCorrection));
}

// ---- The global blit types -----------------------------------------------------

CBlitNormal                                     BlitNormal;
// Globals in this file are constructed in the order defined, BlitNormal first; each instance has
// its own opacity, registry and cache while the strip tables are shared.
CBlitTrans                                      BlitTrans;
CBlitNormalScale                                BlitNormalScale;
CBlitFilterScale                                BlitFilterScale;
CBlitBlackBias                                  BlackBiasBlit;
// A second, separate instance of the black-bias type: its opacity and cache are independent of
// BlackBiasBlit's.
CBlitBlackBias                                  BlendTestLightBlit;
CBlitAsShadow                                   BlitAsShadowBlit;
CBlitAmplifyLight                               BlendAmplifyLightBlit;
CBlitNormalTo555                                BlitNormalTo555;
CBlitNormalWithIncreasedGammaCorrection         BlitNormalWithIncreasedGammaCorrection;
CBlitNormalWithDecreasedGammaCorrection         BlitNormalWithDecreasedGammaCorrection;
CBlitNormalWithIncreasedGammaCorrectionTo555    BlitNormalWithIncreasedGammaCorrectionTo555;
CBlitNormalWithDecreasedGammaCorrectionTo555    BlitNormalWithDecreasedGammaCorrectionTo555;
// None of the wrap, gamma or 555 instances are added to the named list below.
CBlitNormalWrapAny                              BlitNormalWrapSlow;
CBlitNormalWrapPow2                             BlitNormalWrap;
CBlitNormalWrapXPow2                            BlitNormalWrapX;
CBlitNormalWrapYPow2                            BlitNormalWrapY;

// ---- The named list --------------------------------------------------------------

void RegisterBlitter0() {
    // RegisterAllBlitters calls these in number order, so the names enter the list as Normal
    // Scale, Normal, Blend Black Bias, Blend Test Light, Blit As Shadow, Blend Amplify Light,
    // Transparent Mask.
    CBlitTypeList::Instance()->AddBlitType("Normal Scale", &BlitNormalScale);
}

void RegisterBlitter1() {
    CBlitTypeList::Instance()->AddBlitType("Normal", &BlitNormal);
}

void RegisterBlitter2() {
    CBlitTypeList::Instance()->AddBlitType("Blend Black Bias", &BlackBiasBlit);
    CBlitTypeList::Instance()->AddBlitType("Blend Test Light", &BlendTestLightBlit);
}

void RegisterBlitter3() {
    CBlitTypeList::Instance()->AddBlitType("Blit As Shadow", &BlitAsShadowBlit);
}

void RegisterBlitter4() {
    CBlitTypeList::Instance()->AddBlitType("Blend Amplify Light", &BlendAmplifyLightBlit);
}

void RegisterBlitter5() {
    // The name differs from the type: "Transparent Mask" selects BlitTrans.
    CBlitTypeList::Instance()->AddBlitType("Transparent Mask", &BlitTrans);
}
