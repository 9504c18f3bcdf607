/*
 * A small square control, drawn as one glyph, that grows its frame window by the pointer's drag.
 */
#include "windows/Resize.h"

#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "windows/FrameWindow.h"

CJResize::CJResize(const CJWindow* parent) : CJWindow(parent, "Resize Control"), m_pFrameWindow(nullptr) {
    CommonConstructor();
}

CJResize::CJResize(CJFrameWindow* frame) : CJWindow(frame, "Resize Control"), m_pFrameWindow(frame) {
    CommonConstructor();
}

void CJResize::CommonConstructor() {
    m_ResizeFlags = 0;
    // The control is a square as wide as the glyph; without a font it is 0 by 0.
    const int side = GetFont() ? int(GetFont()->GetWidth(kGlyph)) : 0;
    SetSize(side, side);
}

void CJResize::Draw(COffsetClippedProxyFrame* frame) {
    if (CFont* font = GetFont())
        font->Print(frame, 0, 0, CJString((unsigned short)kGlyph, 1), kJustifyLeft);
}

bool CJResize::MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons, CSequence** cursor) {
    // Dragging does something only while the button in bit 0 is down and a frame window is known.
    if (!(buttons & 1u) || !m_pFrameWindow)
        return false;
    if (cursor)
        *cursor = GetStandardCursor(kCursorResizing);
    // Only the right and bottom edges move by the drag delta, so the frame's top-left corner stays
    // where it is.
    CRect rect(m_pFrameWindow->GetPos());
    rect.right += delta->x;
    rect.bottom += delta->y;
    m_pFrameWindow->UserResizeWindow(&rect, CJFrameWindow::kResizeRight | CJFrameWindow::kResizeBottom, position);
    return true;
}

CSequence* CJResize::GetMouseCursor(const CPoint*) { return GetStandardCursor(kCursorCanResize); }
