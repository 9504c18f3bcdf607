#pragma once
// The list of fonts, "Fonts", built from "Resources|Fonts": only the folder Fonts
// is searched, and names keep their "Fonts/" prefix.

#include "objects/ObjectArrayTemplate.h"
#include "drawing/Font.h"

class CFontList : public CObjectArrayTemplate<CFont> {
public:
                        CFontList() {}
                        CFontList(const char* listName, const char* autoBuildPath)
                            : CObjectArrayTemplate<CFont>(listName, autoBuildPath) {}

    CImageBrowserItemBridgeFactory GetImageBrowserBridgeFactory() override;   // glyph 'A' of each font
};

// The game's fonts; items are of class CFont or CFontBitmap, as their files say.
extern CFontList        FontList;
