/*
 * Draws 8-bit-alpha run-length frames onto 32-bit pixels, with the table-driven stream blitters as
 * the fallback behind faster paths. The 16-bit blit uses the frame's ready spans where it has
 * them; otherwise it decodes the stream. The 24-bit blit, on AVX2, draws from the frame's cached
 * form or straight from its layers; below AVX2 it uses the table blitter. Each path that draws
 * below full opacity sets the shared current mix table, as the stream blitters do.
 */
#include "drawing/RLEBlitters.h"

#include "drawing/PixelStrips.h"
#include "drawing/RLE16To32Spans.h"
#include "drawing/RLE32Form.h"

// Each five-level blit with a level from 0 to 4 rewrites all five slots: the first level slots are
// emptied, and the rest take the frame's layers from the opaque one on.
CRLETransSlot RLETransTable[5];

namespace {
// Every one of these 24-to-24 tables has a 24-to-32 twin, so each run is drawn whole by the twin
// rather than one pixel at a time.
typedef CRLEAlphaToUncompressed<Pixel24, Pixel32, &CopyOpaqueStripFuncTable24To24, &FillOpaqueStripFuncTable24To24,
                                &CopyAlphaStripFuncTable24To24, &FillAlphaStripFuncTable24To24,
                                &CopyTranslucentOpaqueStripFuncTable24To24, &FillTranslucentOpaqueStripFuncTable24To24,
                                &CopyTranslucentAlphaStripFuncTable24To24, &FillTranslucentAlphaStripFuncTable24To24,
                                CGenericStrip>
    CAlpha24To32;

// Soft pixels go over the destination; below full opacity every pixel does.
typedef CRLEAlphaToUncompressed<unsigned short, Pixel32, &CopyOpaqueStripFuncTable16To32,
                                &FillOpaqueStripFuncTable16To32, &CopyAlphaStripFuncTable16To32Over,
                                &FillAlphaStripFuncTable16To32Over, &CopyTranslucentOpaqueStripFuncTable16To32Over,
                                &FillTranslucentOpaqueStripFuncTable16To32Over,
                                &CopyTranslucentAlphaStripFuncTable16To32Over,
                                &FillTranslucentAlphaStripFuncTable16To32Over, CGenericStrip>
    CAlpha16To32;
}

void BlitRLEAlpha16To32FromStream(const CFrameInterface* source, const CRect* sourceRect,
                                  CFrameInterface* destination, const CRect* destinationRect,
                                  const CBlitType* blitType) {
    CAlpha16To32::Blit(source, sourceRect, destination, destinationRect, blitType);
}

void BlitRLEAlpha16To32(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                        const CRect* destinationRect, const CBlitType* blitType) {
    // A null result means the frame has no ready spans, so it is drawn from the stream.
    const CRLE16To32Spans* spans = CRLE16To32SpansFrameProperty::GetSpans(source);
    // Stacked pixels were made ready over each other at full opacity; below it
    // each layer goes over the destination in turn, as the stream draws them.
    if (!spans || (spans->stacked && blitType->GetOpacity() != 1.0f)) {
        CAlpha16To32::Blit(source, sourceRect, destination, destinationRect, blitType);
        return;
    }
    BRIX_ASSERT(IsClippedBlit(source, sourceRect, destination, destinationRect));
    // The stream's blit leaves the opacity's mix table current; so does this one.
    const uint32_t* opacityRow = nullptr;
    // A null opacityRow tells the span draw that opacity is full; otherwise it gets the mix row
    // for the opacity out of 255.
    if (blitType->GetOpacity() != 1.0f)
        opacityRow = CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[blitType->GetOpacity255()];
    // The Y table gives pixel offsets, and four bytes per pixel turn them into bytes; size_t keeps
    // the product from wrapping at 32 bits.
    uint8_t* const first = destination->GetBuffer() + 4 * size_t(destination->GetYTable()[destinationRect->top]);
    DrawRLE16To32Spans(*spans, sourceRect->top, sourceRect->bottom, destinationRect->left - sourceRect->left,
                       destinationRect->left, destinationRect->right, first, 4 * destination->GetScanWidth(),
                       opacityRow);
}

void BlitRLEAlpha24To32(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                        const CRect* destinationRect, const CBlitType* blitType) {
    // Both paths give the same pixels, so the choice rests only on the processor.
    if (GetStripLevel() < kStripAVX2) {
        CAlpha24To32::Blit(source, sourceRect, destination, destinationRect, blitType);
        return;
    }
    BRIX_ASSERT(IsClippedBlit(source, sourceRect, destination, destinationRect));
    // No clipping is needed only when the rectangle spans the full source width. For example, with
    // a width of 64, left 0 and right 64 need no per-run clipping.
    const bool clip = !(sourceRect->left == 0 && uint32_t(sourceRect->right) == source->GetWidth());
    uint8_t* const first = destination->GetBuffer() + 4 * size_t(destination->GetYTable()[destinationRect->top]);
    const uint32_t rowBytes = 4 * destination->GetScanWidth();
    // The origin maps source x to destination x. For example, source left 10 drawn at destination
    // left 30 gives an origin of 20.
    const int32_t origin = destinationRect->left - sourceRect->left;
    const uint32_t* opacityRow = nullptr;
    if (blitType->GetOpacity() != 1.0f)
        opacityRow = CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[blitType->GetOpacity255()];
    // The form is null for frames it does not serve, and the draw then falls through to reading
    // the layers directly.
    if (const CRLE32Form* form = CRLE32FormFrameProperty::GetForm(source, rowBytes)) {
        DrawRLE32FormAVX2(*form, sourceRect->top, sourceRect->bottom, origin, destinationRect->left,
                          destinationRect->right, clip, first, rowBytes, opacityRow);
        return;
    }
    // These are the main layer, the translucent pixels and their alpha bytes, each with its
    // scan-line table, in the order the table blitter reads them.
    const CRLE24To32Frame frame = { source->GetBuffer(),   source->GetYTable(),   source->GetBuffer80(),
                                    source->GetYTable80(), source->GetBuffer60(), source->GetYTable60() };
    DrawRLE24To32FrameAVX2(frame, sourceRect->top, sourceRect->bottom, origin, destinationRect->left,
                           destinationRect->right, clip, first, rowBytes, opacityRow);
}
