#pragma once
// A font as the image browser shows it: its glyph 'A' drawn with the font's
// blit type. The "none" entry a list may start with shows nothing.

#include "objects/ImageBrowserItemBridge.h"

class CFont;
class CVirtualTree;

class CFontBrowserItem : public CImageBrowserItemBridge {
public:
                            CFontBrowserItem(CVirtualTree* tree, unsigned int index);  // the tree list's item
                            ~CFontBrowserItem() override {}

    void                    Draw(CFrameInterface* target, CPoint* position) override;
    void                    Update(float) override      {}
    void                    GetBoundingRect(CRect* out) override;   // the glyph's clipping rectangle

    CFont*                  GetFont() const             { return m_pFont; }

private:
    CFont*                  m_pFont;                    // not owned; null for a "none" item
};

// The font list's browser factory; the caller owns the item.
CImageBrowserItemBridge*    FontToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index);
