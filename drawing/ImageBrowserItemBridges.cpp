/*
 * Two browser items: a line of text printed in a font, and a frame blitted with BlitTrans. Each
 * draws nothing and reports an empty rectangle when its font or frame is null.
 */
#include "drawing/ImageBrowserItemBridges.h"

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "images/Frame.h"

CTextImageBrowserItemBridge::CTextImageBrowserItemBridge(CVirtualTree* tree, unsigned int node, const CJString& text,
                                                         CFont* font)
    : CImageBrowserItemBridge(tree, node), m_Text(text), m_pFont(font) {}

void CTextImageBrowserItemBridge::Draw(CFrameInterface* surface, CPoint* drawPoint) {
    if (m_pFont)
        m_pFont->Print(surface, drawPoint->x, drawPoint->y, m_Text, kJustifyLeft);
}

void CTextImageBrowserItemBridge::GetBoundingRect(CRect* out) {
    if (!m_pFont) {
        out->SetRect(0, 0, 0, 0);
        return;
    }
    // The rectangle's origin is always (0, 0), whatever point Draw is later given; only its size
    // comes from the font's measure of the text.
    out->SetRect(0, 0, int(m_pFont->GetWidth(m_Text)), int(m_pFont->GetHeight()));
}

CFrameImageBrowserItemBridge::CFrameImageBrowserItemBridge(CVirtualTree* tree, unsigned int node, CFrame* frame)
    : CImageBrowserItemBridge(tree, node), m_pFrame(frame) {}

void CFrameImageBrowserItemBridge::Draw(CFrameInterface* surface, CPoint* drawPoint) {
    if (m_pFrame)
        surface->Blit(m_pFrame, drawPoint->x, drawPoint->y, &BlitTrans);
}

void CFrameImageBrowserItemBridge::GetBoundingRect(CRect* out) {
    if (m_pFrame)
        m_pFrame->GetClippingRect(out);
    else
        out->SetRect(0, 0, 0, 0);
}
