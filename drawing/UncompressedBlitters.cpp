/*
 * Registers, for each blit type, the functions that copy plain pixel buffers between 8-, 16-, 24-
 * and 32-bit surfaces, and defines the 16-bit blit that draws through an alpha plane. Each
 * registration binds a source and destination depth to a CUncompressedToUncompressed
 * instantiation. At draw time that instantiation runs its Opaque strip at opacity 1 and its
 * SingleAlpha strip below 1. Each blit type has its own overload. The two light types share one
 * list, and the gamma types pass one strip for both opacities.
 */
#include "drawing/UncompressedBlitters.h"

#include "drawing/BlendArithmetic.h"
#include "drawing/BlitTypes.h"
#include "images/Color.h"

// Ignores the blit type and its opacity. The source's GetBuffer80 plane alone gives each pixel's
// weight, and an empty rectangle or a missing plane draws nothing.
template <>
void CUncompressedWithAlphaToUncompressed<unsigned short, unsigned short, CMemCopyStrip<unsigned short> >::Blit(
    const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
    const CRect* destinationRect, const CBlitType*) {
    const int32_t width = destinationRect->right - destinationRect->left;
    const int32_t height = destinationRect->bottom - destinationRect->top;
    const uint8_t* plane = source->GetBuffer80();
    if (width <= 0 || height <= 0 || !plane)
        return;
    // One index locates the pixel in both the 16-bit buffer and the plane, because the plane has
    // the same rows and scan width at one byte per pixel. For example, YTable[top] = 1920 and left
    // = 5 give index 1925, which is byte 3850 of the pixels and byte 1925 of the plane.
    const uint32_t sourceIndex = source->GetYTable()[sourceRect->top] + uint32_t(sourceRect->left);
    const uint8_t* sourceRow = source->GetBuffer() + 2 * size_t(sourceIndex);
    const uint8_t* planeRow = plane + sourceIndex;
    uint8_t* destinationRow = destination->GetBuffer() +
                              2 * size_t(destination->GetYTable()[destinationRect->top] + uint32_t(destinationRect->left));
    // Scan widths count pixels. The loop therefore advances the 16-bit rows by twice the step in
    // bytes and the plane by the step itself.
    const size_t sourceStep = source->GetScanWidth();
    const size_t destinationStep = destination->GetScanWidth();
    for (int32_t y = 0; y < height; ++y) {
        // Unlike the generic row loop, this loop never merges rows into one run, even when the
        // rows lie end to end.
        Mix565Run<true, kPixelAlpha>(destinationRow, sourceRow, 0, planeRow, 0, nullptr, unsigned(width));
        sourceRow += 2 * sourceStep;
        planeRow += sourceStep;
        destinationRow += 2 * destinationStep;
    }
}

namespace {

typedef unsigned char   U8;
typedef unsigned short  U16;

// The source and destination depths passed in must match S and D. The blit function casts the
// buffers to those pixel types without checking.
template <class S, class D, class Opaque, class SingleAlpha>
inline void Register(CBlitType* blitType, uint32_t sourceDepth, uint32_t destinationDepth) {
    blitType->RegisterBlitFunction(sourceDepth, 0, destinationDepth, 0,
                                   &CUncompressedToUncompressed<S, D, Opaque, SingleAlpha>::Blit);
}

// The rows the amplify-light and black-bias types share.
void RegisterLightRows(CBlitType* blitType) {
    // This 8→8 strip is used at both opacities and needs a 65536-byte table, taken from the remap
    // palette or else from the frame's own palette.
    Register<U8, U8, CBlit8To8Lookup64KStrip, CBlit8To8Lookup64KStrip>(blitType, 8, 8);
    Register<U16, U16, CMemCopyStrip<U16>, CCopySingleAlphaStrip16To16>(blitType, 16, 16);
    // Of the 32-bit sources, only 32→16, 32→24 and 32→32 are listed. Any depth pair missing from
    // this list gets no blitter from it.
    Register<Pixel32, U16, C32To16Strip, C32To16Strip>(blitType, 32, 16);
    Register<Pixel24, Pixel24, CMemCopyStrip<Pixel24>, CMemCopyStrip<Pixel24> >(blitType, 24, 24);
    Register<Pixel32, Pixel24, C32To24Strip, CSingleAlpha32To24Strip>(blitType, 32, 24);
    Register<Pixel32, Pixel32, CMemCopyStrip<Pixel32>, CMemCopyStrip<Pixel32> >(blitType, 32, 32);
}

} // namespace

// Registers fifteen depth pairs, every combination except 32→8.
void RegisterUncompressedBlitters(CBlitNormal* blitType) {
    // The table size is read from the Opaque strip. CMemCopyStrip needs no table, so no remap
    // table is fetched for either strip here, even though the alpha mix strip runs below opacity
    // 1.
    Register<U8, U8, CMemCopyStrip<U8>, CAlphaByteMixSource80_Dest20>(blitType, 8, 8);
    Register<U8, U16, C8To16Strip, C8To16Strip>(blitType, 8, 16);
    // The palette strips here need 768 bytes of table (256 entries of 3 bytes).
    Register<U8, Pixel24, C8To24Strip, C8To24Strip>(blitType, 8, 24);
    Register<U8, Pixel32, C8To32Strip, C8To32Strip>(blitType, 8, 32);
    Register<U16, U8, C16To8Strip, C16To8Strip>(blitType, 16, 8);
    Register<U16, U16, CMemCopyStrip<U16>, CCopySingleAlphaStrip16To16>(blitType, 16, 16);
    Register<U16, Pixel24, C16To24Strip, C16To24Strip>(blitType, 16, 24);
    Register<U16, Pixel32, C16To32Strip, C16To32Strip>(blitType, 16, 32);
    Register<Pixel24, U8, C24To8Strip, C24To8Strip>(blitType, 24, 8);
    Register<Pixel24, U16, C24To16Strip, C24To16Strip>(blitType, 24, 16);
    Register<Pixel24, Pixel24, CMemCopyStrip<Pixel24>, CMemCopyStrip<Pixel24> >(blitType, 24, 24);
    Register<Pixel24, Pixel32, C24To32Strip, C24To32Strip>(blitType, 24, 32);
    Register<Pixel32, U16, CNoBlend32To16Strip, CNoBlend32To16Strip>(blitType, 32, 16);
    Register<Pixel32, Pixel24, CNoBlend32To24Strip, CSingleAlpha32To24Strip>(blitType, 32, 24);
    Register<Pixel32, Pixel32, CMemCopyStrip<Pixel32>, CMemCopyStrip<Pixel32> >(blitType, 32, 32);
}

void RegisterUncompressedBlitters(CBlitTrans* blitType) {
    // Only 8- and 16-bit sources use strips that skip colour 0. Pairs such as 16→32, 24→24 and
    // 24→32 register the same strips CBlitNormal registers for them.
    Register<U8, U8, CSkipColor0Strip<U8>, CSkipColor0Strip<U8> >(blitType, 8, 8);
    Register<U8, U16, C8To16StripSkip0, C8To16StripSkip0>(blitType, 8, 16);
    Register<U8, Pixel24, C8To24StripSkip0, C8To24StripSkip0>(blitType, 8, 24);
    Register<U8, Pixel32, C8To32StripSkip0, C8To32StripSkip0>(blitType, 8, 32);
    Register<U16, U16, CSkipColor0Strip<U16>, CSkipColor0Strip<U16> >(blitType, 16, 16);
    Register<U16, Pixel24, C16To24StripSkip0, C16To24StripSkip0>(blitType, 16, 24);
    Register<U16, Pixel32, C16To32Strip, C16To32Strip>(blitType, 16, 32);
    Register<Pixel24, Pixel24, CMemCopyStrip<Pixel24>, CMemCopyStrip<Pixel24> >(blitType, 24, 24);
    Register<Pixel24, Pixel32, C24To32Strip, C24To32Strip>(blitType, 24, 32);
    Register<Pixel32, Pixel24, C32To24Strip, CSingleAlpha32To24Strip>(blitType, 32, 24);
    // Masked sprites and glyphs on 32-bit surfaces blend by their alpha, as on 24-bit
    // ones; below full opacity by that alpha faded, keeping the surface's coverage.
    Register<Pixel32, Pixel32, C32To32Strip, CTranslucent32To32Strip>(blitType, 32, 32);
    // CBlitNormal registers CNoBlend32To16Strip for this pair, so the 16-bit result differs
    // between the two types.
    Register<Pixel32, U16, C32To16Strip, C32To16Strip>(blitType, 32, 16);
}

void RegisterUncompressedBlitters(CBlitBlackBias* blitType) {
    // The black-bias and amplify-light types register identical rows, so any edit to
    // RegisterLightRows changes both.
    RegisterLightRows(blitType);
}

void RegisterUncompressedBlitters(CBlitAmplifyLight* blitType) {
    RegisterLightRows(blitType);
}

// Only 16-bit destinations are registered, one per source depth.
void RegisterUncompressedBlitters(CBlitNormalTo555* blitType) {
    Register<U8, U16, C8To15Strip, C8To15Strip>(blitType, 8, 16);
    Register<U16, U16, C16To15Strip, C16To15Strip>(blitType, 16, 16);
    Register<Pixel24, U16, C24To15Strip, C24To15Strip>(blitType, 24, 16);
    Register<Pixel32, U16, CNoBlend32To15Strip, CNoBlend32To15Strip>(blitType, 32, 16);
}

// The gamma types draw the same strip at every opacity.
namespace {

// The brightening partner of C24To32StripFixedColorBlendNoAlpha: a multiply by the
// correction would darken a brighter screen, so the increase adds it like its
// 24- and 32-bit siblings, alpha 0 as they leave it.
class C24To32StripFixedColorAddNoAlpha {
public:
    // The table and position arguments are ignored. Each channel is summed in 32 bits and then
    // clamped, so red 200 plus a correction of 80 gives 255 instead of wrapping to 24. Bytes are
    // written in the order blue, green, red, alpha, with alpha always 0.
    static void DoStrip(Pixel32* destination, const Pixel24* source, unsigned int count, const unsigned char*, int,
                        int) {
        // The global is read once per call, so every pixel of a strip gets the same correction
        // colour.
        const Pixel32 k = g_BlitTransColorBlend;
        for (unsigned int i = 0; i < count; ++i) {
            const Pixel24 s = source[i];
            const uint32_t red = uint32_t(s.red) + k.red, green = uint32_t(s.green) + k.green,
                           blue = uint32_t(s.blue) + k.blue;
            destination[i] = Pixel32{ uint8_t(blue < 255 ? blue : 255), uint8_t(green < 255 ? green : 255),
                                      uint8_t(red < 255 ? red : 255), 0 };
        }
    }
};

// Passing one strip for both slots means an opacity below 1 draws exactly as an opacity of 1 does.
template <class S, class D, class Strip>
inline void RegisterOne(CBlitType* blitType, uint32_t sourceDepth, uint32_t destinationDepth) {
    Register<S, D, Strip, Strip>(blitType, sourceDepth, destinationDepth);
}
} // namespace

// For 8→16 and 24→16 this registers the same strips CBlitNormal uses for those pairs. No 8-bit
// source is registered for 24- or 32-bit destinations.
void RegisterUncompressedBlitters(CBlitNormalWithIncreasedGammaCorrection* blitType) {
    RegisterOne<U8, U16, C8To16Strip>(blitType, 8, 16);
    RegisterOne<U16, U16, CIncreasedGammaCorrectionStrip16To16>(blitType, 16, 16);
    RegisterOne<Pixel24, U16, C24To16Strip>(blitType, 24, 16);
    RegisterOne<Pixel24, Pixel24, C24To24StripNoPixelAlphaFixedColorAddNoAlpha>(blitType, 24, 24);
    // This pair uses the local adding strip defined above.
    RegisterOne<Pixel24, Pixel32, C24To32StripFixedColorAddNoAlpha>(blitType, 24, 32);
    RegisterOne<Pixel32, U16, C32To16StripNoPixelAlphaFixedColorAddNoAlpha>(blitType, 32, 16);
    RegisterOne<Pixel32, Pixel24, C32To24StripNoPixelAlphaFixedColorAddNoAlpha>(blitType, 32, 24);
    RegisterOne<Pixel32, Pixel32, C32To32StripNoPixelAlphaFixedColorAddNoAlpha>(blitType, 32, 32);
}

// Unlike the increased type, 24→16 here registers a fixed-colour blend strip instead of the plain
// C24To16Strip.
void RegisterUncompressedBlitters(CBlitNormalWithDecreasedGammaCorrection* blitType) {
    RegisterOne<U8, U16, C8To16Strip>(blitType, 8, 16);
    RegisterOne<U16, U16, CCopyOpaqueDecreasedGammaStrip16To16>(blitType, 16, 16);
    RegisterOne<Pixel24, U16, C24To16StripFixedColorBlendNoAlpha>(blitType, 24, 16);
    RegisterOne<Pixel24, Pixel24, C24To24StripNoPixelAlphaFixedColorBlendNoAlpha>(blitType, 24, 24);
    RegisterOne<Pixel24, Pixel32, C24To32StripFixedColorBlendNoAlpha>(blitType, 24, 32);
    RegisterOne<Pixel32, U16, C32To16StripNoPixelAlphaFixedColorBlendNoAlpha>(blitType, 32, 16);
    RegisterOne<Pixel32, Pixel24, C32To24StripNoPixelAlphaFixedColorBlendNoAlpha>(blitType, 32, 24);
    RegisterOne<Pixel32, Pixel32, C32To32StripNoPixelAlphaFixedColorBlendNoAlpha>(blitType, 32, 32);
}

// These 555 variants register four pairs, all with 16-bit destinations.
void RegisterUncompressedBlitters(CBlitNormalWithIncreasedGammaCorrectionTo555* blitType) {
    RegisterOne<U8, U16, C8To15Strip>(blitType, 8, 16);
    RegisterOne<U16, U16, CIncreasedGamma16To15Strip>(blitType, 16, 16);
    RegisterOne<Pixel24, U16, C24To15StripNoPixelAlphaFixedColorAddNoAlpha>(blitType, 24, 16);
    RegisterOne<Pixel32, U16, C32To15StripNoPixelAlphaFixedColorAddNoAlpha>(blitType, 32, 16);
}

// This mirrors the increased 555 list, with each adding strip replaced by its blending
// counterpart.
void RegisterUncompressedBlitters(CBlitNormalWithDecreasedGammaCorrectionTo555* blitType) {
    RegisterOne<U8, U16, C8To15Strip>(blitType, 8, 16);
    RegisterOne<U16, U16, CDecreasedGamma16To15Strip>(blitType, 16, 16);
    RegisterOne<Pixel24, U16, C24To15StripNoPixelAlphaFixedColorBlendNoAlpha>(blitType, 24, 16);
    RegisterOne<Pixel32, U16, C32To15StripNoPixelAlphaFixedColorBlendNoAlpha>(blitType, 32, 16);
}

void RegisterUncompressedBlitters(CBlitTransBlendMultColor* blitType) {
    // Only 32→32 is registered. Below opacity 1, this type and the add-colour type run the same
    // CSingleAlpha32To32Strip, so they differ only at opacity 1.
    Register<Pixel32, Pixel32, C32To32StripMultBlend, CSingleAlpha32To32Strip>(blitType, 32, 32);
}

void RegisterUncompressedBlitters(CBlitTransBlendAddColor* blitType) {
    Register<Pixel32, Pixel32, C32To32StripAddBlend, CSingleAlpha32To32Strip>(blitType, 32, 32);
}
