#pragma once
// The list of power-up types, "PowerUp" under "Resources/Power Ups"; item "!None"
// (first by its name) is no power-up.

#include "objects/ObjectArrayTemplate.h"
#include "playfield/PowerUpBase.h"

class CPowerUpTypeArray : public CObjectArrayTemplate<CPowerUpBase> {
public:
                        CPowerUpTypeArray() {}
                        CPowerUpTypeArray(const char* listName, const char* autoBuildPath)
                            : CObjectArrayTemplate<CPowerUpBase>(listName, autoBuildPath) {}

    static CPowerUpTypeArray& Instance();                   // made on first use
    void                AddLegacyNames();                   // the earlier names of items that exist
};
