#pragma once
// The list of brick styles, "BrickStyleSheet" under "Resources/Brick Style Sheets".

#include "objects/ObjectArrayTemplate.h"
#include "bricks/BrickStyleSheet.h"

class CBrickStyleSheetArray : public CObjectArrayTemplate<CBrickStyleSheet> {
public:
                        CBrickStyleSheetArray() {}
                        CBrickStyleSheetArray(const char* listName, const char* autoBuildPath)
                            : CObjectArrayTemplate<CBrickStyleSheet>(listName, autoBuildPath) {}

    void                AddLegacyNames();                   // the earlier names of items that exist
};
