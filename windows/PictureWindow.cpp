/*
 * A menu page that blits one picture at its own coordinates beneath its children. The constructor
 * sizes the page to the picture when one is given, while SetPicture changes only the picture and
 * its place, not the page's size.
 */
#include "windows/PictureWindow.h"

#include "drawing/BlitTypes.h"
#include "drawing/ProxyFrame.h"
#include "images/FrameInterface.h"

namespace {
const CJString PictureWindowTitle("CJPictureWindow");
}

CJPictureWindow::CJPictureWindow(const CJWindow* parent, CFrameInterface* picture, int x, int y)
    : CMenuWindow(parent, PictureWindowTitle), m_pPicture(picture), m_PictureX(x), m_PictureY(y) {
    if (picture)
        SetSize(int(picture->GetWidth()), int(picture->GetHeight()));
    SetSpaceAroundText(2);
}

void CJPictureWindow::SetPicture(CFrameInterface* picture, int x, int y) {
    m_pPicture = picture;
    m_PictureX = x;
    m_PictureY = y;
}

void CJPictureWindow::Draw(COffsetClippedProxyFrame* frame) {
    if (m_pPicture)
        static_cast<CFrameInterface*>(frame)->Blit(m_pPicture, m_PictureX, m_PictureY, &BlitNormal);
    CJWindow::Draw(frame);
}

bool CJPictureWindow::MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons, CSequence** cursor) {
    return CJWindow::MouseDragged(position, delta, buttons, cursor);
}
