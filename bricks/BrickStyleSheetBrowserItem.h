#pragma once
// A brick style as the image browser shows it: a live brick of the style's
// kind on its own sprite, animating as it would in a round.

#include "objects/ImageBrowserItemBridge.h"

class CLayeredSprite;

class CBrickStyleSheetBrowserItem : public CImageBrowserItemBridge {
public:
                            CBrickStyleSheetBrowserItem(CVirtualTree* tree, unsigned int node);  // node: the style's index
                            ~CBrickStyleSheetBrowserItem() override;    // the sprite and its brick

    void                    Draw(CFrameInterface* surface, CPoint* drawPoint) override;
    void                    Update(float seconds) override;
    void                    GetBoundingRect(CRect* out) override;       // the sprite's

    CLayeredSprite*         GetSprite() const           { return m_pSprite; }

private:
    CLayeredSprite*         m_pSprite;                  // owned; carries no brick when the style names no kind
};

// The style list's bridge factory.
CImageBrowserItemBridge*    BrickStyleSheetToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int node);
