/*
 * Makes the image browser's items for the font list. Each item looks up its font once, when made,
 * from the tree's list (or from the global FontList when the tree has none). Measuring and drawing
 * both go through that font's glyph 'A', and the list's factory method hands out the function that
 * makes these items.
 */
#include "drawing/FontBrowserItem.h"

#include <strings.h>

#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "foundation/VirtualTree.h"
#include "images/Frame.h"

namespace {

// Whether a list name stands for "no font": it contains "none", in any case.
bool NamesNone(const char* name) {
    if (!name)
        return false;
    // A substring search, so "Fonts/None" and "NONE" both match.
    for (const char* at = name; *at; ++at)
        if (strncasecmp(at, "none", 4) == 0)
            return true;
    return false;
}

CFont* FontOfTree(CVirtualTree* tree, unsigned int index) {
    // Only a font list answers this item's factory, so a tree with a list is over a font list.
    CVirtualArray* array = tree ? tree->GetVirtualArray() : nullptr;
    CFontList* list = array ? static_cast<CFontList*>(array) : &FontList;
    if (index >= list->GetNumItems())
        return nullptr;
    // Only index 0 is checked for the "none" name; any other index gets its list object even if
    // its name contains none.
    if (index == 0 && NamesNone(list->GetString(0)))
        return nullptr;
    return list->GetObject(index);
}

} // namespace

CFontBrowserItem::CFontBrowserItem(CVirtualTree* tree, unsigned int index)
    : CImageBrowserItemBridge(tree, index), m_pFont(FontOfTree(tree, index)) {}

void CFontBrowserItem::GetBoundingRect(CRect* out) {
    const CFrame* glyph = m_pFont ? m_pFont->GetFrame(unsigned('A')) : nullptr;
    if (glyph)
        glyph->GetClippingRect(out);
    else
        out->SetRect(0, 0, 0, 0);
}

void CFontBrowserItem::Draw(CFrameInterface* target, CPoint* position) {
    CFrame* glyph = m_pFont ? m_pFont->GetFrame(unsigned('A')) : nullptr;
    // A font without a blit type still gets a bounding rectangle from GetBoundingRect but draws
    // nothing.
    if (!glyph || !m_pFont->GetBlitType())
        return;
    CRect source, destination;
    glyph->GetClippingRect(&source);
    destination = source;
    destination.OffsetRect(position->x, position->y);
    target->Blit(glyph, &source, &destination, m_pFont->GetBlitType());
}

CImageBrowserItemBridge* FontToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index) {
    return new CFontBrowserItem(tree, index);
}

CImageBrowserItemBridgeFactory CFontList::GetImageBrowserBridgeFactory() {
    return FontToImageBrowserBridgeFactory;
}
