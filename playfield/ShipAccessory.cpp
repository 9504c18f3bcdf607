#include "playfield/ShipAccessory.h"

DEFINE_CLASS_INFO(CShipAccessory, CObject, 0.0f, true)
void CShipAccessory::AddProperties() {
}

void CShipAccessory::Initialize(CLayeredSprite* ship) {
    m_pShip = ship;
}
