#pragma once
// What is fitted to the ship: a gun. The ship owns its accessory; power-ups
// clone their template, fit the clone with CPlayerAI::SetAccessory and then
// Initialize it.

#include "objects/Object.h"

class CLayeredSprite;

class CShipAccessory : public CObject {
    DECLARE_CLASS_INFO(CShipAccessory)
public:
                            CShipAccessory()            { InitProperties(); }
                            ~CShipAccessory() override  { FreeProperties(); }

    virtual void            Initialize(CLayeredSprite* ship) = 0;  // kinds call this body first
    virtual void            Update(float frame) = 0;    // once per ship update
    virtual void            Use() = 0;                  // the ship fires
    virtual void            IncrementLevel() = 0;       // the same kind was picked up again

    CLayeredSprite*         GetShip() const             { return m_pShip; }

protected:
    CLayeredSprite*         m_pShip = nullptr;          // not owned
};
