#pragma once
// The list of brick styles, "BrickStyleSheet" under "Resources/Brick Style
// Sheets". Item 0 stands for no style: rounds drop bricks that use it.

#include <cstdint>

#include "objects/ObjectArrayTemplate.h"
#include "bricks/BrickStyleSheet.h"

class CLayeredSprite;

class CBrickStyleSheetArray : public CObjectArrayTemplate<CBrickStyleSheet> {
public:
                        CBrickStyleSheetArray() {}
                        CBrickStyleSheetArray(const char* listName, const char* autoBuildPath)
                            : CObjectArrayTemplate<CBrickStyleSheet>(listName, autoBuildPath) {}

    static CBrickStyleSheetArray& Instance();               // made on first use
    // Changes whenever a style object of the list may have gone, so that bricks
    // may keep a style they looked up until then.
    static uint32_t     GetGeneration()                     { return s_Generation; }
    void                UnloadItem(uint32_t i) override;
    void                FreeList() override;

    void                AddLegacyNames();                   // the earlier names of items that exist
    // A new sprite carrying a new brick of the style's kind, bound to the style
    // and initialised; the caller adds it to the brick list. Null when the
    // style names no brick class.
    CLayeredSprite*     CreateNewBrickUsingStyleSheet(uint32_t index);
    CJString            GetDisplayString(uint32_t index) const override;   // the style's local name, else the item name
    CImageBrowserItemBridgeFactory GetImageBrowserBridgeFactory() override;    // a live brick of the style

private:
    static uint32_t     s_Generation;
};
