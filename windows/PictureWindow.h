#pragma once
// A menu page showing one picture (not owned) at a place of its own, its
// children over it, and no frame.

#include <cstdint>

#include "windows/MenuWindow.h"

class CFrameInterface;

class CJPictureWindow : public CMenuWindow {
public:
    // Sized to the picture when one is given.
                            CJPictureWindow(const CJWindow* parent, CFrameInterface* picture, int x, int y);

    void                    Draw(COffsetClippedProxyFrame* frame) override;    // the picture, then the children
    bool                    MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons,
                                         CSequence** cursor) override;     // refused

    void                    SetPicture(CFrameInterface* picture, int x, int y);   // the size kept
    CFrameInterface*        GetPicture() const          { return m_pPicture; }

private:
    CFrameInterface*        m_pPicture;                 // not owned; null: none
    int32_t                 m_PictureX;
    int32_t                 m_PictureY;
};
