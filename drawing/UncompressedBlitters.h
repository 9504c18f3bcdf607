#pragma once
// Blitters from plain pixels onto plain pixels. Each picks a strip by the blit
// type's opacity (the opaque one at exactly 1, the single-alpha one below), finds
// the rectangle's first row in both surfaces and hands the strip one row at a time.
// Rectangles arrive clipped and of equal size; only the destination's size is read.

#include <cstdint>

#include "drawing/BlitType.h"
#include "drawing/PixelStrips.h"
#include "drawing/StripFunctions.h"
#include "foundation/Assert.h"
#include "foundation/Point.h"
#include "images/FrameInterface.h"

class CBlitAmplifyLight;
class CBlitBlackBias;
class CBlitNormal;
class CBlitTrans;
class CBlitNormalTo555;
class CBlitNormalWithIncreasedGammaCorrection;
class CBlitNormalWithDecreasedGammaCorrection;
class CBlitNormalWithIncreasedGammaCorrectionTo555;
class CBlitNormalWithDecreasedGammaCorrectionTo555;
class CBlitTransBlendMultColor;
class CBlitTransBlendAddColor;

// The bytes of colour table a strip reads: 0 for the strips that read none.
template <class Strip> struct CStripTableSize                       { static const uint32_t kSize = 0; };
template <> struct CStripTableSize<CBlit8To8Lookup64KStrip>         { static const uint32_t kSize = 65536; };
template <> struct CStripTableSize<C8To24Strip>                     { static const uint32_t kSize = 768; };
template <> struct CStripTableSize<C8To32Strip>                     { static const uint32_t kSize = 768; };
template <> struct CStripTableSize<C8To24StripSkip0>                { static const uint32_t kSize = 768; };
template <> struct CStripTableSize<C8To32StripSkip0>                { static const uint32_t kSize = 768; };

// The row loop with one fixed strip (destination pixel first).
template <class D, class S, class Strip>
class CBlitUncompressedToUncompressedInternal {
public:
    static void Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                     const CRect* destinationRect, const unsigned char* lookup) {
        BRIX_ASSERT(IsClippedBlit(source, sourceRect, destination, destinationRect));
        const int32_t width = destinationRect->right - destinationRect->left;
        const int32_t height = destinationRect->bottom - destinationRect->top;
        if (width <= 0 || height <= 0)
            return;
        const S* sourceRow = reinterpret_cast<const S*>(source->GetBuffer()) + source->GetYTable()[sourceRect->top] +
                             sourceRect->left;
        D* destinationRow = reinterpret_cast<D*>(destination->GetBuffer()) +
                            destination->GetYTable()[destinationRect->top] + destinationRect->left;
        const uint32_t sourceStep = source->GetScanWidth();
        const uint32_t destinationStep = destination->GetScanWidth();
        // Rows that follow one another in both surfaces make one long row: the strips
        // read neither the position nor where a row ends.
        if (sourceStep == uint32_t(width) && destinationStep == uint32_t(width)) {
            Strip::DoStrip(destinationRow, sourceRow, uint32_t(width) * uint32_t(height), lookup,
                           destinationRect->left, destinationRect->top);
            return;
        }
        for (int32_t y = destinationRect->top; y < destinationRect->bottom; ++y) {
            Strip::DoStrip(destinationRow, sourceRow, uint32_t(width), lookup, destinationRect->left, y);
            sourceRow += sourceStep;
            destinationRow += destinationStep;
        }
    }
};

// The blitter the blit types register: Opaque at opacity 1, SingleAlpha below.
// Palette strips get a table of their full size or none (and then draw nothing);
// pCurLookup holds the blit type's table only while such a blit runs.
template <class S, class D, class Opaque, class SingleAlpha>
class CUncompressedToUncompressed {
public:
    static void Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                     const CRect* destinationRect, const CBlitType* blitType) {
        const uint32_t tableSize = CStripTableSize<Opaque>::kSize;
        const bool opaque = blitType->GetOpacity() == 1.0f;
        if (!opaque)
            CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[blitType->GetOpacity255()];
        const unsigned char* lookup = nullptr;
        if (tableSize) {
            lookup = PaletteTableOfSize(blitType->GetRemapPalette(), tableSize);
            CGenericUsePaletteStrip::pCurLookup = lookup;
        }
        // A frame reports no palette through HasPalette, so its palette is asked for
        // directly, at either opacity: the palette strips draw the same on both paths.
        if (!lookup)
            lookup = PaletteTableOfSize(source->GetPaletteIfAllocated(), tableSize);
        if (opaque)
            CBlitUncompressedToUncompressedInternal<D, S, Opaque>::Blit(source, sourceRect, destination,
                                                                         destinationRect, lookup);
        else
            CBlitUncompressedToUncompressedInternal<D, S, SingleAlpha>::Blit(source, sourceRect, destination,
                                                                              destinationRect, lookup);
        if (tableSize)
            CGenericUsePaletteStrip::pCurLookup = nullptr;
    }
};

// A plain 16-bit frame drawn through its own 8-bit alpha plane: green moves p/256
// of the way (in steps of 4), red and blue p/256 in steps of 8. No plane: nothing.
template <class S, class D, class Strip>
class CUncompressedWithAlphaToUncompressed {
public:
    static void Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                     const CRect* destinationRect, const CBlitType* blitType);
};

template <>
void CUncompressedWithAlphaToUncompressed<unsigned short, unsigned short, CMemCopyStrip<unsigned short> >::Blit(
    const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
    const CRect* destinationRect, const CBlitType* blitType);

// The plain-to-plain registrations of each blit type, run by its constructor.
void                RegisterUncompressedBlitters(CBlitNormal* blitType);
void                RegisterUncompressedBlitters(CBlitTrans* blitType);
void                RegisterUncompressedBlitters(CBlitBlackBias* blitType);    // also serves "Blend Test Light"
void                RegisterUncompressedBlitters(CBlitAmplifyLight* blitType);
void                RegisterUncompressedBlitters(CBlitNormalTo555* blitType);
void                RegisterUncompressedBlitters(CBlitNormalWithIncreasedGammaCorrection* blitType);
void                RegisterUncompressedBlitters(CBlitNormalWithDecreasedGammaCorrection* blitType);
void                RegisterUncompressedBlitters(CBlitNormalWithIncreasedGammaCorrectionTo555* blitType);
void                RegisterUncompressedBlitters(CBlitNormalWithDecreasedGammaCorrectionTo555* blitType);
void                RegisterUncompressedBlitters(CBlitTransBlendMultColor* blitType);
void                RegisterUncompressedBlitters(CBlitTransBlendAddColor* blitType);
