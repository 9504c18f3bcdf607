/*
 * Holds the single style list and a generation counter that rises whenever an item is unloaded or
 * the whole list is freed, so code holding a style pointer can tell when to look it up again. Also
 * adds legacy name mappings, builds new bricks from a style, and gives the image browser its item
 * factory and display names.
 */
#include "bricks/BrickStyleSheetArray.h"

#include "bricks/BrickBase.h"
#include "bricks/BrickStyleSheetBrowserItem.h"
#include "framework/LayeredSprite.h"

uint32_t CBrickStyleSheetArray::s_Generation = 0;

CBrickStyleSheetArray& CBrickStyleSheetArray::Instance() {
    static CBrickStyleSheetArray s_List("BrickStyleSheet", "Resources/Brick Style Sheets");
    return s_List;
}

void CBrickStyleSheetArray::UnloadItem(uint32_t i) {
    // The counter moves before the object goes, so any check made after this call sees the change.
    ++s_Generation;
    CObjectArrayTemplate<CBrickStyleSheet>::UnloadItem(i);
}

void CBrickStyleSheetArray::FreeList() {
    ++s_Generation;
    CObjectArrayTemplate<CBrickStyleSheet>::FreeList();
}

// Items were renamed; data written before still names them the old way.
void CBrickStyleSheetArray::AddLegacyNames() {
    static const char* const kNames[][2] = {
        {"Programmer/AcceleratorExample", "Ball Accelerator"},
        {"Programmer/DeceleratorExample", "Ball Decelerator"},
    };
    // A legacy mapping is added only when the current name is present in the list.
    for (const auto& names : kNames)
        if (Find(CJString(names[1])) >= 0)
            AddRemapLegacyNameEntry(names[0], names[1]);
}

// A missing style, a style with no brick class, or a class that is not a CBrickBase all return
// null before any sprite is allocated.
CLayeredSprite* CBrickStyleSheetArray::CreateNewBrickUsingStyleSheet(uint32_t index) {
    CBrickStyleSheet* style = GetObject(index);
    CClassInfo* brickClass = style ? style->GetBrickClass() : nullptr;
    CBrickBase* brick = brickClass ? TemplateSafeCast<CBrickBase>(brickClass->New(__FILE__, __LINE__)) : nullptr;
    if (!brick)
        return nullptr;
    CLayeredSprite* sprite = new CLayeredSprite;
    // The style is bound before Initialize, so initialisation works from that style.
    brick->UseThisStyleSheet(index);
    brick->Initialize(sprite);
    return sprite;
}

CImageBrowserItemBridgeFactory CBrickStyleSheetArray::GetImageBrowserBridgeFactory() {
    return BrickStyleSheetToImageBrowserBridgeFactory;
}

CJString CBrickStyleSheetArray::GetDisplayString(uint32_t index) const {
    const CBrickStyleSheet* style = Mutable()->GetObject(index);
    // An empty local name falls back to the item's list name.
    if (style && style->GetName().GetLocalString().ContainsSomething())
        return style->GetName().GetLocalString();
    return GetJString(index);
}
