#pragma once
// What frames ask of the drawing layer: the blit function a blit type offers
// for two surfaces, the plain copying blit type, and the anti-aliased line.
// The drawing layer installs them at start-up; with nothing installed a blit
// draws nothing (as for a pair no blit type serves) and no line is drawn.

#include <cstdint>

#include "foundation/Point.h"

class CBlitType;
class CColor;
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
};

void                    SetFrameBlitHooks(const CFrameBlitHooks& hooks);
const CFrameBlitHooks&  GetFrameBlitHooks();        // all null until installed
