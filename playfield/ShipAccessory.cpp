/*
 * Fits accessories to a ship through its player AI. Picking up a kind that is already fitted
 * raises its level; any other kind replaces the fitted accessory with a fresh clone that binds to
 * the ship's gun layers.
 */
#include "playfield/ShipAccessory.h"

#include "framework/LayeredSprite.h"
#include "playfield/PlayerAI.h"

DEFINE_CLASS_INFO(CShipAccessory, CObject, 1.0f, true)
void CShipAccessory::AddProperties() {}

void CShipAccessory::FitToShip(CLayeredSprite* ship, const CShipAccessory* proto, const CClassInfo* kind,
                               bool exactly) {
    CPlayerAI* player = ship ? static_cast<CPlayerAI*>(ship->m_pFirstAI) : nullptr;
    if (!player || !kind)
        return;
    CShipAccessory* fitted = player->GetAccessory();
    // With exactly false, an accessory of any class derived from kind also counts as that kind.
    if (fitted && (exactly ? fitted->GetClassInfo() == kind : fitted->IsA(kind))) {
        fitted->IncrementLevel();
        return;
    }
    CShipAccessory* copy = proto ? static_cast<CShipAccessory*>(proto->CloneObject(__FILE__, __LINE__)) : nullptr;
    if (!copy)
        return;
    // The clone is fitted before Initialize, so the player AI already holds it while it binds to
    // the ship's layers.
    player->SetAccessory(copy);
    copy->Initialize(ship);
}

void CShipAccessory::Initialize(CLayeredSprite* ship) {
    m_pShip = ship;
    m_pLeftGun = ship->GetLayer(kShipLeftGun);
    m_pRightGun = ship->GetLayer(kShipRightGun);
    m_pTopGun = ship->GetLayer(kShipTopGun);
}
