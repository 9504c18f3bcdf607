#include "playfield/PowerUpTypeArray.h"

// Items were renamed; data written before still names them the old way.
void CPowerUpTypeArray::AddLegacyNames() {
    static const char* const kNames[][2] = {
        {"No Power-Up", "!None"},
    };
    for (const auto& names : kNames)
        if (Find(CJString(names[1])) >= 0)
            AddRemapLegacyNameEntry(names[0], names[1]);
}
