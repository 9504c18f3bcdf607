#pragma once
// The base of what is fitted to the ship (guns): one at a time; fitting the
// same kind again raises its level.

#include <cstdint>

#include "objects/Object.h"

class CLayeredSprite;

class CShipAccessory : public CObject {
    DECLARE_CLASS_INFO(CShipAccessory)
public:
                            CShipAccessory() : m_pShip(nullptr), m_Level(1) { InitProperties(); }
                            ~CShipAccessory() override  { FreeProperties(); }

    virtual void            Initialize(CLayeredSprite* ship) { m_pShip = ship; }
    virtual void            IncrementLevel()            { ++m_Level; }
    uint32_t                GetLevel() const            { return m_Level; }
    CLayeredSprite*         GetShip() const             { return m_pShip; }

protected:
    CLayeredSprite*         m_pShip;                    // not owned
    uint32_t                m_Level;                    // 1 when fitted
};
