#include "playfield/PowerUpTypeArray.h"

CPowerUpTypeArray& CPowerUpTypeArray::Instance() {
    static CPowerUpTypeArray s_List("PowerUp", "Resources/Power Ups");
    return s_List;
}

// Items were renamed; data written before still names them the old way.
void CPowerUpTypeArray::AddLegacyNames() {
    static const char* const kNames[][2] = {
        {"No Power-Up", "!None"},
    };
    for (const auto& names : kNames)
        if (Find(CJString(names[1])) >= 0)
            AddRemapLegacyNameEntry(names[0], names[1]);
}
