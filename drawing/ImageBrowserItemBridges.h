#pragma once
// The two plain browser items every layer above can name: a line of text in a
// font, and a frame blitted with the transparent blit type (the image
// browser's placeholders and folder icons). The font and the frame are not
// owned.

#include "foundation/JString.h"
#include "objects/ImageBrowserItemBridge.h"

class CFont;
class CFrame;
class CVirtualTree;

class CTextImageBrowserItemBridge : public CImageBrowserItemBridge {
public:
                            CTextImageBrowserItemBridge(CVirtualTree* tree, unsigned int node, const CJString& text,
                                                        CFont* font);
                            ~CTextImageBrowserItemBridge() override {}

    void                    Draw(CFrameInterface* surface, CPoint* drawPoint) override;  // left-justified at the point
    void                    Update(float) override              {}
    void                    GetBoundingRect(CRect* out) override;   // (0, 0, text width, font height); empty without a font

    const CJString&         GetText() const                     { return m_Text; }
    CFont*                  GetFont() const                     { return m_pFont; }

private:
    CJString                m_Text;
    CFont*                  m_pFont;                    // not owned; may be null
};

class CFrameImageBrowserItemBridge : public CImageBrowserItemBridge {
public:
                            CFrameImageBrowserItemBridge(CVirtualTree* tree, unsigned int node, CFrame* frame);
                            ~CFrameImageBrowserItemBridge() override {}

    void                    Draw(CFrameInterface* surface, CPoint* drawPoint) override;  // BlitTrans, hot spot at the point
    void                    Update(float) override              {}
    void                    GetBoundingRect(CRect* out) override;   // the frame's clipping rectangle; empty without one

    CFrame*                 GetFrame() const                    { return m_pFrame; }

private:
    CFrame*                 m_pFrame;                   // not owned; may be null
};
