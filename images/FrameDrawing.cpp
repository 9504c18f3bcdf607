// The frame's pixel-level drawing operations. Until the drawing primitives are
// written they draw nothing and read every pixel as clear, so a frame can
// already be created, stored, copied and blitted.

#include "images/Frame.h"

#include "drawing/LineDrawing.h"

int CFrame::BlitX(const CBlitXParams&) {
    return 0;
}

int CFrame::RenderShape2D(Marvokine::CShape2D*, const CShape2DRenderParams&) {
    return 0;
}

void CFrame::Fill(const CColor&) {}

void CFrame::Fill8(uint32_t) {}

void CFrame::FillBox(const CRect*, const CColor&) {}

void CFrame::Line(int32_t, int32_t, int32_t, int32_t, const CColor&) {}

// One-pixel anti-aliased lines below 32 bits; the thick 32-bit line is still to come.
void CFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float) {
    if (!m_pBits || IsRunLength() || (m_Flags & kFrameDepth32))
        return;
    RenderAALine(this, x1, y1, x2, y2, colour);
}

uint32_t CFrame::PPoint(int32_t, int32_t) const {
    return 0;
}

uint32_t CFrame::PPoint(int32_t, int32_t, CColor*) const {
    return 0;
}

void CFrame::PSet(int32_t, int32_t, const CColor&) {}

bool CFrame::Touching(int32_t, int32_t) const {
    return false;
}

void CFrame::TransBox(const CRect*, CPalette*) {}
