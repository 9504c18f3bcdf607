#pragma once
// What frames ask of the drawing layer: the blit function a blit type offers
// for two surfaces, the plain copying blit type, the anti-aliased lines, and
// transformed blits and shapes.
// The drawing layer installs them at start-up; with nothing installed a blit
// draws nothing (as for a pair no blit type serves) and no line is drawn.

#include <cstdint>

#include "foundation/Point.h"

class CBlitType;
class CColor;
class CBlitXParams;
class CFrame;
class CShape2DRenderParams;
namespace Marvokine { class CShape2D; }
class CFrameInterface;

// Rectangles arrive clipped, in pixel coordinates, and of equal size unless the
// blit type says otherwise (DebugRequiresSameSizeSourceAndDest).
typedef void (*CBlitFunction)(const CFrameInterface* source, const CRect* sourceRect,
                              CFrameInterface* destination, const CRect* destinationRect,
                              const CBlitType* blitType);

struct CFrameBlitHooks {
    // The blit type's function for the pair of surfaces; null when it has none.
    CBlitFunction       (*m_pGetBlitFunction)(const CBlitType* type, const CFrameInterface* source,
                                              const CFrameInterface* destination);
    // Whether the source rectangle must stay inside the source's pixels.
    bool                (*m_pClipsToSource)(const CBlitType* type);
    const CBlitType*    m_pCopyBlitType;            // "Normal": any source onto a plain frame of its depth
    void                (*m_pDrawAALine)(CFrameInterface* surface, float x1, float y1, float x2, float y2,
                                         const CColor& colour);
    // The thick anti-aliased line of 32-bit frames.
    void                (*m_pDrawThickLine)(CFrame* frame, float x1, float y1, float x2, float y2,
                                            const CColor& colour, float width);
    // Transformed blits and shapes of frames (CFrame::BlitXOnFrame, RenderShape2DOnFrame).
    int                 (*m_pBlitX)(CFrame* frame, const CBlitXParams& params);
    int                 (*m_pRenderShape2D)(CFrame* frame, Marvokine::CShape2D* shape, const CShape2DRenderParams& params);
    // The fast path's switch: while it is on, a blit lying wholly inside both
    // surfaces goes straight to its blitter; any other is still clipped.
    const bool*         m_pUseFastBlitNoClip;
};

void                    SetFrameBlitHooks(const CFrameBlitHooks& hooks);
const CFrameBlitHooks&  GetFrameBlitHooks();        // all null until installed
