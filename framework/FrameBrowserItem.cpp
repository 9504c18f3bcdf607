/*
 * Builds the browser items that show frames, taking the frame from a tree's frame list, from the
 * default frame list by name, or directly. Each item draws its frame at a position by copying the
 * frame's clipping rectangle onto the target. A start-up object installs this file's factory into
 * the frame lists.
 */
#include "framework/FrameBrowserItem.h"

#include "drawing/BlitTypes.h"
#include "foundation/Platform.h"
#include "foundation/VirtualTree.h"
#include "framework/StandAloneFrame.h"
#include "images/FrameList.h"

namespace {

// With no tree, or a tree without an array, the default frame list is used. An index past the
// list's end gives no frame, so the item draws nothing and its bounds are empty.
CFrame* FrameOfTree(CVirtualTree* tree, unsigned int index) {
    // Only frame lists answer this item's factory, so a tree with a list is over a frame list.
    CVirtualArray* array = tree ? tree->GetVirtualArray() : nullptr;
    CFrameList* list = array ? static_cast<CFrameList*>(array) : &DefaultFrameList;
    return index < list->GetNumItems() ? list->GetObject(index) : nullptr;
}

// The frame lists offer this item from start-up on.
CKickStart s_InstallFrameBrowserFactory([] { CFrameList::SetBrowserFactory(&FrameToImageBrowserBridgeFactory); });

} // namespace

CFrameBrowserItem::CFrameBrowserItem(CVirtualTree* tree, unsigned int index)
    : CImageBrowserItemBridge(tree, index), m_pFrame(FrameOfTree(tree, index)) {}

CFrameBrowserItem::CFrameBrowserItem(const char* name)
    : CImageBrowserItemBridge(nullptr, 0), m_pFrame(DefaultFrameList.GetObject(name)) {}

CFrameBrowserItem::CFrameBrowserItem(CFrame* frame) : CImageBrowserItemBridge(nullptr, 0), m_pFrame(frame) {}

void CFrameBrowserItem::GetBoundingRect(CRect* out) {
    if (m_pFrame)
        m_pFrame->GetClippingRect(out);
    else
        out->SetRect(0, 0, 0, 0);
}

void CFrameBrowserItem::Draw(CFrameInterface* target, CPoint* position) {
    if (!m_pFrame)
        return;
    const CBlitType* blitType = &BlitTrans;
    // A stand-alone frame with a blit type of its own replaces the transparent default; one
    // without a blit type keeps it.
    if (const CStandAloneFrame* own = TemplateSafeCast<CStandAloneFrame>(m_pFrame))
        if (const CBlitType* its = own->GetBlitType())
            blitType = its;
    CRect source, destination;
    m_pFrame->GetClippingRect(&source);
    destination = source;
    destination.OffsetRect(position->x, position->y);
    target->Blit(m_pFrame, &source, &destination, blitType);
}

CImageBrowserItemBridge* FrameToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index) {
    return new CFrameBrowserItem(tree, index);
}
