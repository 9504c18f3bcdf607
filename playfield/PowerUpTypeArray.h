#pragma once
// The list of power-up types, "PowerUp" under "Resources/Power Ups"; item "!None"
// (first by its name) is no power-up. A round's random draw picks from index 1 on.

#include "objects/ObjectArrayTemplate.h"
#include "playfield/PowerUpBase.h"

class CPowerUpTypeArray : public CObjectArrayTemplate<CPowerUpBase> {
public:
                        CPowerUpTypeArray() {}
                        CPowerUpTypeArray(const char* listName, const char* autoBuildPath)
                            : CObjectArrayTemplate<CPowerUpBase>(listName, autoBuildPath) {}

    static CPowerUpTypeArray& Instance();               // registered with its auto-build path on first use

    void                AddLegacyNames();                   // the earlier names of items that exist
    CJString            GetDisplayString(uint32_t i) const override;   // the type's name, else its file name
    int                 GetExtraBallIndex();                // "Extra Ball"; -1 when there is none
    // Activates type i itself, with feedback, on the playfield's ship; nothing without a ship.
    void                ActivateCheat(uint32_t i);
    void                CheatCharTyped(unsigned int)        {}

private:
    uint32_t            m_ExtraBallItems = uint32_t(-1);    // the item count the index was found at
    int                 m_ExtraBallIndex = -1;
};
