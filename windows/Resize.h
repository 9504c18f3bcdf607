#pragma once
// The grip in a resizable frame window's bottom-right corner: the character
// U+2044 in the window font. Dragging it resizes its frame window by the
// pointer's motion on the right and bottom edges. It carries the edges
// (CJFrameWindow::kResize...) the frame chose at the last press on the frame
// itself, so they stay chosen for that whole drag.

#include <cstdint>

#include "windows/JWindow.h"

class CJFrameWindow;

class CJResize : public CJWindow {
public:
    enum : unsigned int { kGlyph = 0x2044u };

    explicit                CJResize(const CJWindow* parent);  // "Resize Control"; only a frame is resized
    explicit                CJResize(CJFrameWindow* frame);    // the frame window it resizes
                            ~CJResize() override {}

    void                    Draw(COffsetClippedProxyFrame* frame) override;
    bool                    MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons,
                                         CSequence** cursor) override;
    CSequence*              GetMouseCursor(const CPoint* position) override;   // "Can Resize Cursor"

    CJFrameWindow*          GetFrameWindow() const      { return m_pFrameWindow; }
    uint32_t                GetResizeFlags() const      { return m_ResizeFlags; }
    void                    SetResizeFlags(uint32_t flags)  { m_ResizeFlags = flags; }

protected:
    void                    CommonConstructor();

    CJFrameWindow*          m_pFrameWindow;             // not owned; null: nothing to resize
    uint32_t                m_ResizeFlags;              // written by the frame window
};
