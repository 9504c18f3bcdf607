#pragma once
// A frame as the image browser and the frame editor show it: drawn from its
// clipping rectangle with its own blit type when it is a stand-alone frame,
// else transparently. The frame is not owned; without one nothing is drawn.

#include "objects/ImageBrowserItemBridge.h"

class CFrame;
class CVirtualTree;

class CFrameBrowserItem : public CImageBrowserItemBridge {
public:
                            CFrameBrowserItem(CVirtualTree* tree, unsigned int index);  // the tree list's item
    explicit                CFrameBrowserItem(const char* name);    // of the default frame list; must exist
    explicit                CFrameBrowserItem(CFrame* frame);
                            ~CFrameBrowserItem() override {}

    void                    Draw(CFrameInterface* target, CPoint* position) override;
    void                    Update(float) override      {}
    void                    GetBoundingRect(CRect* out) override;   // the frame's clipping rectangle

    CFrame*                 GetFrame() const            { return m_pFrame; }

private:
    CFrame*                 m_pFrame;                   // not owned
};

// The frame lists' browser factory (installed into them at start-up); the caller owns the item.
CImageBrowserItemBridge*    FrameToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index);
