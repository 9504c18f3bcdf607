/*
 * Shows one brick style in the image browser as a live brick. The constructor makes a sprite,
 * builds a brick of the style's kind and initialises it on that sprite. Draw moves the sprite to
 * the given point and draws it, Update advances it, and the bounding rectangle is the sprite's.
 */
#include "bricks/BrickStyleSheetBrowserItem.h"

#include "bricks/BrickBase.h"
#include "bricks/BrickStyleSheetArray.h"
#include "framework/LayeredSprite.h"

CBrickStyleSheetBrowserItem::CBrickStyleSheetBrowserItem(CVirtualTree* tree, unsigned int node)
    : CImageBrowserItemBridge(tree, node), m_pSprite(new CLayeredSprite) {
    CBrickStyleSheet* style = CBrickStyleSheetArray::Instance().GetObject(node);
    CClassInfo* brickClass = style ? style->GetBrickClass() : nullptr;
    CBrickBase* brick = brickClass ? TemplateSafeCast<CBrickBase>(brickClass->New(__FILE__, __LINE__)) : nullptr;
    if (!brick)
        return;
    // Defaults are restored before the style is bound, so the preview shows the brick's default
    // settings with this style.
    brick->ResetToDefault();
    brick->UseThisStyleSheet(node);
    brick->Initialize(m_pSprite);
}

CBrickStyleSheetBrowserItem::~CBrickStyleSheetBrowserItem() {
    delete m_pSprite;
}

void CBrickStyleSheetBrowserItem::Draw(CFrameInterface* surface, CPoint* drawPoint) {
    m_pSprite->SetPosition(float(drawPoint->x), float(drawPoint->y));
    m_pSprite->Draw(surface);
}

void CBrickStyleSheetBrowserItem::Update(float) {
    m_pSprite->Update();
}

void CBrickStyleSheetBrowserItem::GetBoundingRect(CRect* out) {
    m_pSprite->GetBoundingRect(out);
}

CImageBrowserItemBridge* BrickStyleSheetToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int node) {
    return new CBrickStyleSheetBrowserItem(tree, node);
}
