/*
 * Draws a run-length frame with an animated overlay and mask. The blit type's clock picks one
 * frame from each of two sequences in DefaultSequenceList. The colour, source alpha and mask alpha
 * are composed in work frames spanning the overlap of mask and source. The smaller of the two
 * alphas is copied into the colour frame's alpha plane, and the result is blended onto the
 * destination. Three helper blit types register the strip functions the steps need, and
 * CBlitNormalWithOverlayAndAlpha holds the sequences, offset, play type and finished flag.
 */
#include "framework/RLEOverlay.h"

#include "drawing/BlitTypes.h"
#include "drawing/RLEBlitters.h"
#include "drawing/UncompressedBlitters.h"
#include "framework/Sequence.h"
#include "images/Frame.h"

namespace {

// A 16-bit run-length source onto an 8-bit destination, with alpha-only tables in every slot, so
// only the source's alpha is written.
typedef CRLEAlphaToUncompressed<unsigned short, unsigned char, &CopyOpaqueStripFuncTableAlphaOnly16To8,
                                &FillOpaqueStripFuncTableAlphaOnly16To8, &CopyAlphaStripFuncTableAlphaOnly16To8,
                                &FillAlphaStripFuncTableAlphaOnly16To8, &CopyOpaqueStripFuncTableAlphaOnly16To8,
                                &FillOpaqueStripFuncTableAlphaOnly16To8, &CopyAlphaStripFuncTableAlphaOnly16To8,
                                &FillAlphaStripFuncTableAlphaOnly16To8, CGenericStrip>
    CRLEAlphaOnly16To8;
// 16-bit onto 16-bit, with no-blend tables in the alpha slots, so colours are copied without
// blending against the destination.
typedef CRLEAlphaToUncompressed<unsigned short, unsigned short, &CopyOpaqueStripFuncTable16To16,
                                &FillOpaqueStripFuncTable16To16, &CopyAlphaStripFuncTableNoBlend16To16,
                                &FillAlphaStripFuncTableNoBlend16To16, &CopyOpaqueStripFuncTable16To16,
                                &FillOpaqueStripFuncTable16To16, &CopyAlphaStripFuncTableNoBlend16To16,
                                &FillAlphaStripFuncTableNoBlend16To16, CGenericStrip>
    CRLENoBlend16To16;

}  // namespace

// The strip tables are filled before the blitters that use them are registered.
CBlitNormalNoBlend::CBlitNormalNoBlend() {
    FillNoBlendStripTables();
    RegisterBlitFunction(16, kFrameRLEAlpha, 8, 0, &CRLEAlphaOnly16To8::Blit);
    RegisterBlitFunction(16, kFrameRLEAlpha, 16, 0, &CRLENoBlend16To16::Blit);
}

CBlitNormalMinAlpha::CBlitNormalMinAlpha() {
    // The min strip lets the mask cut the source's alpha without ever raising it.
    RegisterBlitFunction(8, 0, 8, 0,
                         &CUncompressedToUncompressed<unsigned char, unsigned char, CMinAlphaStrip8To8,
                                                      CSkipColor0Strip<unsigned char> >::Blit);
}

CBlitNormalUsingAlphaChanel::CBlitNormalUsingAlphaChanel() {
    RegisterBlitFunction(16, 0, 16, 0,
                         &CUncompressedWithAlphaToUncompressed<unsigned short, unsigned short,
                                                               CMemCopyStrip<unsigned short> >::Blit);
}

// A new overlay starts at time zero, in play-once mode and not finished.
CBlitNormalWithOverlayAndAlpha::CBlitNormalWithOverlayAndAlpha(uint32_t maskSequence, uint32_t overlaySequence,
                                                               int32_t offsetX, int32_t offsetY)
    : m_MaskSequence(maskSequence), m_OverlaySequence(overlaySequence), m_OffsetX(offsetX), m_OffsetY(offsetY),
      m_PlayType(kPlayOnce), m_Time(0.0f), m_Finished(0) {
    // This registration is how a 16-bit run-length source drawn with this type reaches
    // DrawRLEWithOverlayAndAlpha.
    RegisterBlitFunction(16, kFrameRLEAlpha, 16, 0,
                         &CRLEAlphaAndOverlayToUncompressed<unsigned short, unsigned short, CGenericStrip>::Blit);
}

uint32_t CBlitNormalWithOverlayAndAlpha::GetCurrentFrame(PLAY_TYPE type, const CSequence* sequence) const {
    // A null or empty sequence yields frame 0, which also keeps count - 1 below from wrapping.
    const uint32_t count = sequence ? sequence->GetTotalFrames() : 0;
    if (!count)
        return 0;
    // A rate or time below zero (or not a number) stays on the first frame.
    const float at = sequence->GetFPS() * m_Time;
    // For example, 15 fps and m_Time 0.5 give at = 7.5 and position 7. NaN fails every comparison
    // and gives 0. 4294967040 is the largest float below 2^32, so the conversion stays in range.
    const uint32_t position = at >= 1.0f ? (at < 4294967040.0f ? uint32_t(at) : 0xFFFFFF00u) : 0;
    switch (type) {
    case kPlayOnce:
        // Count 10 and position 12 return 9 and set the flag; m_Finished is mutable, so this const
        // method can set it.
        if (position > count - 1) {
            m_Finished = 1;
            return count - 1;
        }
        return position;
    case kLoop:
        // Position 23 with 10 frames gives frame 3.
        return position % count;
    default:
        return 0;
    }
}

void DrawRLEWithOverlayAndAlpha(const CFrameInterface* source, const CRect* sourceRect,
                                CFrameInterface* destination, const CRect* destinationRect,
                                const CBlitType* blitType) {
    // The cast relies on the registration above, which only pairs this function with this type.
    const CBlitNormalWithOverlayAndAlpha* type = static_cast<const CBlitNormalWithOverlayAndAlpha*>(blitType);
    const CSequence* maskSequence = DefaultSequenceList.GetObject(type->GetMaskSequence());
    const CSequence* overlaySequence = DefaultSequenceList.GetObject(type->GetOverlaySequence());
    if (!maskSequence || !overlaySequence)
        return;
    // Both sequences use the same clock, but each converts it with its own frame rate, so their
    // frame numbers can differ.
    const CFrame* mask = maskSequence->GetpFrame(type->GetCurrentFrame(type->GetPlayType(), maskSequence));
    const CFrame* overlay = overlaySequence->GetpFrame(type->GetCurrentFrame(type->GetPlayType(), overlaySequence));
    if (!mask || !overlay)
        return;
    // The work frames only compose at 16 bits: the no-blend and alpha-plane types draw nothing else.
    if (CFrame::GetDefaultGraphicBitDepth() != 16)
        return;

    const int32_t ox = type->GetOffsetX();
    const int32_t oy = type->GetOffsetY();
    // The overlap is the mask's clipping rectangle moved by the offset and then intersected with
    // the source's. For example, mask (-10,-10,10,10) with offset (5,0) becomes (-5,-10,15,10);
    // against source (-8,-20,8,0) it becomes (-5,-10,8,0), so width 13 and height 10.
    CRect sourceArea;
    source->GetClippingRect(&sourceArea);
    CRect overlap;
    mask->GetClippingRect(&overlap);
    overlap.OffsetRect(ox, oy);
    if (overlap.left < sourceArea.left)     overlap.left = sourceArea.left;
    if (overlap.top < sourceArea.top)       overlap.top = sourceArea.top;
    if (overlap.right > sourceArea.right)   overlap.right = sourceArea.right;
    if (overlap.bottom > sourceArea.bottom) overlap.bottom = sourceArea.bottom;
    // An empty intersection means the mask covers none of the source, so nothing is drawn.
    if (overlap.left >= overlap.right || overlap.top >= overlap.bottom)
        return;
    const uint32_t width = uint32_t(overlap.Width());
    const uint32_t height = uint32_t(overlap.Height());

    // The work frames span the overlap in the source's hot-spot coordinates, so
    // the source, the overlay and the mask are all drawn at their own points.
    CBlitNormalNoBlend noBlend;
    CFrame colour;
    colour.Initialize(width, height, 16);
    colour.SetUpperLeftOffset(overlap.left, overlap.top);
    colour.Blit(source, 0, 0, &noBlend);
    // The overlay is drawn normally over the copied source colours at the same offset as the mask.
    colour.Blit(overlay, ox, oy, &BlitNormal);

    CFrame alpha;
    alpha.Initialize(width, height, 8);
    alpha.SetUpperLeftOffset(overlap.left, overlap.top);
    // The 8-bit registration of noBlend writes only the source's alpha into this frame.
    alpha.Blit(source, 0, 0, &noBlend);

    CFrame maskAlpha;
    maskAlpha.Initialize(width, height, 8);
    maskAlpha.SetUpperLeftOffset(overlap.left, overlap.top);
    maskAlpha.Blit(mask, ox, oy, &noBlend);

    CBlitNormalMinAlpha minAlpha;
    // For example, source alpha 200 and mask alpha 90 leave 90 in alpha.
    alpha.Blit(&maskAlpha, 0, 0, &minAlpha);

    // The colour frame's own plane gets the combined alpha row by row: the two
    // frames' rows need not be equally long.
    uint8_t* plane = colour.AllocateAlphaPlane();
    // Any failed allocation abandons the draw before rows are read.
    if (!plane || !colour.GetBuffer() || !alpha.GetBuffer())
        return;
    for (uint32_t y = 0; y < height; ++y) {
        // GetYTable gives each row's byte offset within its own frame's buffer.
        const uint8_t* from = alpha.GetBuffer() + alpha.GetYTable()[y];
        uint8_t* to = plane + colour.GetYTable()[y];
        for (uint32_t x = 0; x < width; ++x)
            to[x] = from[x];
    }

    // The composite lands where the overlap lies in the drawn source, and no
    // further than the rectangle this blit was given.
    const int32_t dx = overlap.left - sourceArea.left;
    const int32_t dy = overlap.top - sourceArea.top;
    const int32_t destinationX = destination->GetUpperLeftOffsetX();
    const int32_t destinationY = destination->GetUpperLeftOffsetY();
    // The clip is moved into the destination's own coordinates by its upper-left offset, as the
    // blit position is.
    CRect clip = *destinationRect;
    clip.OffsetRect(destinationX, destinationY);
    // With a zero offset, the position passed below is the composite's top-left corner.
    colour.SetUpperLeftOffset(0, 0);
    CBlitNormalUsingAlphaChanel usingAlpha;
    // The shift destinationRect - sourceRect plus dx, dy puts the composite where the overlap lies
    // in the drawn source.
    destination->Blit(&colour, destinationRect->left - sourceRect->left + dx + destinationX,
                      destinationRect->top - sourceRect->top + dy + destinationY, &clip, &usingAlpha);
}
