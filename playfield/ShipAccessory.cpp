#include "playfield/ShipAccessory.h"

#include "framework/LayeredSprite.h"
#include "playfield/PlayerAI.h"

DEFINE_CLASS_INFO(CShipAccessory, CObject, 1.0f, true)
void CShipAccessory::AddProperties() {}

void CShipAccessory::Initialize(CLayeredSprite* ship) {
    m_pShip = ship;
    m_pLeftGun = ship->GetLayer(kShipLeftGun);
    m_pRightGun = ship->GetLayer(kShipRightGun);
    m_pTopGun = ship->GetLayer(kShipTopGun);
}
