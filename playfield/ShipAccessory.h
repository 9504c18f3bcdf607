#pragma once
// What is fitted to the ship: a gun that shows on the ship's gun layers (4 to
// 6), fires on the "Shoot" action and is upgraded when the same kind is picked
// up again. The ship owns its accessory; power-ups clone their template, fit
// the clone with CPlayerAI::SetAccessory and then Initialize it.

#include "objects/Object.h"

class CClassInfo;
class CLayeredSprite;
class CSpriteLayer;

class CShipAccessory : public CObject {
    DECLARE_CLASS_INFO(CShipAccessory)
public:
                            CShipAccessory()            { InitProperties(); }
                            ~CShipAccessory() override  { FreeProperties(); }

    virtual void            Initialize(CLayeredSprite* ship) = 0;  // kinds call this body first
    virtual void            Update(float frame) = 0;    // once per ship update; frame = 1 - the ship's bank
    virtual void            Use() = 0;                  // the ship fires
    virtual void            IncrementLevel() = 0;       // the same kind was picked up again

    CLayeredSprite*         GetShip() const             { return m_pShip; }

    // What a power-up does with its template: the ship's accessory goes up a
    // level when it is of the kind (exactly that class, or any class derived
    // from it); otherwise a copy of the template is fitted and initialised.
    // Nothing without a ship AI, and nothing is fitted without a template.
    static void             FitToShip(CLayeredSprite* ship, const CShipAccessory* proto, const CClassInfo* kind,
                                      bool exactly);

protected:
    CLayeredSprite*         m_pShip = nullptr;          // not owned
    CSpriteLayer*           m_pLeftGun = nullptr;       // the ship's layers 4, 5 and 6
    CSpriteLayer*           m_pRightGun = nullptr;
    CSpriteLayer*           m_pTopGun = nullptr;
};
