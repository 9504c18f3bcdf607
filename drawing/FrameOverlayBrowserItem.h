#pragma once
// The preview of a frame overlay set in an asset browser: the set's picture
// with the set drawn over it, rendered again about three times a second so
// edits to the set show while it is open.

#include "objects/ImageBrowserItemBridge.h"

class CFrame;
class CVirtualTree;

class CFrameOverlayBrowserItem : public CImageBrowserItemBridge {
public:
    static constexpr float  kRefreshSeconds = 0.33333f;

                            CFrameOverlayBrowserItem(CVirtualTree* tree, unsigned int index);  // rendered at once
                            ~CFrameOverlayBrowserItem() override;   // the preview with it

    void                    Draw(CFrameInterface* target, CPoint* position) override;
    void                    Update(float seconds) override;         // rendered again when the countdown runs out
    void                    GetBoundingRect(CRect* out) override;   // the preview's clipping rectangle

    void                    Refresh();
    CFrame*                 GetPreview() const          { return m_pPreview; }
    float                   GetCountdown() const        { return m_Countdown; }

private:
    CFrame*                 m_pPreview;                 // owned; null without a picture
    float                   m_Countdown;
};

// The overlay set list's browser factory; the caller owns the item.
CImageBrowserItemBridge*    FrameOverlayToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index);
