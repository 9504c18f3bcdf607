/*
 * Shows an overlay set in the asset browser as a copy of its picture with the set applied. Refresh
 * deletes the old preview before building a new one, so Draw and GetBoundingRect see either the
 * newest preview or nothing. The constructor calls Refresh once, and Update calls it again each
 * time its countdown runs out.
 */
#include "drawing/FrameOverlayBrowserItem.h"

#include "drawing/BlitTypes.h"
#include "drawing/FrameOverlayOptionsList.h"
#include "images/Frame.h"
#include "images/FrameList.h"

CFrameOverlayBrowserItem::CFrameOverlayBrowserItem(CVirtualTree* tree, unsigned int index)
    : CImageBrowserItemBridge(tree, index), m_pPreview(nullptr), m_Countdown(kRefreshSeconds) {
    Refresh();
}

CFrameOverlayBrowserItem::~CFrameOverlayBrowserItem() {
    delete m_pPreview;
}

void CFrameOverlayBrowserItem::Refresh() {
    delete m_pPreview;
    m_pPreview = nullptr;
    // The browser node number is used directly as the set's index in FrameOverlayOptionsList.
    const unsigned int index = GetNode();
    const CFrameOverlayOptions* options = FrameOverlayOptionsList.GetObject(index);
    if (!options)
        return;
    unsigned int frameIndex = options->m_FrameToPreviewOn;
    if (frameIndex == 0) {
        // The frame named like the set, else the list's first.
        const char* name = FrameOverlayOptionsList.GetString(index);
        const int found = name ? DefaultFrameList.Find(name) : -1;
        frameIndex = found >= 0 ? unsigned(found) : 0u;
    }
    const CFrame* picture = DefaultFrameList.GetObject(frameIndex);
    if (!picture || picture->GetWidth() == 0 || picture->GetHeight() == 0)
        return;
    // The preview has the picture's size; blitting at the negated upper-left offset puts the
    // picture's pixels at the preview's own (0, 0).
    m_pPreview = new CFrame;
    m_pPreview->Initialize(picture->GetWidth(), picture->GetHeight(), CFrame::GetDefaultGraphicBitDepth());
    m_pPreview->Blit(picture, -picture->GetUpperLeftOffsetX(), -picture->GetUpperLeftOffsetY(), &BlitNormal);
    // No substitution list is given, so tokens show in the preview as written.
    options->ApplyToFrame(m_pPreview, nullptr);
}

void CFrameOverlayBrowserItem::Update(float seconds) {
    m_Countdown -= seconds;
    if (m_Countdown > 0.0f)
        return;
    Refresh();
    // The countdown restarts at the full period and drops any overshoot: with 0.1-second updates
    // the fourth reaches -0.067 and refreshes, and the next refresh again takes four.
    m_Countdown = kRefreshSeconds;
}

void CFrameOverlayBrowserItem::Draw(CFrameInterface* target, CPoint* position) {
    if (!m_pPreview)
        return;
    CRect source, destination;
    m_pPreview->GetClippingRect(&source);
    destination = source;
    destination.OffsetRect(position->x, position->y);
    target->Blit(m_pPreview, &source, &destination, &BlitNormal);
}

void CFrameOverlayBrowserItem::GetBoundingRect(CRect* out) {
    if (m_pPreview)
        m_pPreview->GetClippingRect(out);
    else
        out->SetRect(0, 0, 0, 0);
}

CImageBrowserItemBridge* FrameOverlayToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index) {
    return new CFrameOverlayBrowserItem(tree, index);
}

CImageBrowserItemBridgeFactory CFrameOverlayOptionsList::GetImageBrowserBridgeFactory() {
    return FrameOverlayToImageBrowserBridgeFactory;
}
