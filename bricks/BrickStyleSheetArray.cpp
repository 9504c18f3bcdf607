#include "bricks/BrickStyleSheetArray.h"

// Items were renamed; data written before still names them the old way.
void CBrickStyleSheetArray::AddLegacyNames() {
    static const char* const kNames[][2] = {
        {"Programmer/AcceleratorExample", "Ball Accelerator"},
        {"Programmer/DeceleratorExample", "Ball Decelerator"},
    };
    for (const auto& names : kNames)
        if (Find(CJString(names[1])) >= 0)
            AddRemapLegacyNameEntry(names[0], names[1]);
}
