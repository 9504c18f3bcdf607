/*
 * Power-up kind whose type holds a ball splitter gun template. Activation plays the standard
 * feedback, then FitGun fits the gun to the ship. FitGun can also be called on its own, without
 * any feedback.
 */
#include "playfield/PowerUpGunBallSplitter.h"

#include <cstddef>

#include "objects/ObjectProperty.h"
#include "playfield/AccessoryGunBasicDual.h"

DEFINE_CLASS_INFO(CPowerUpGunBallSplitter, CPowerUpBase, 0.0f, false)
void CPowerUpGunBallSplitter::AddProperties() {
    AddProperty2(new CPObjectProperty("Ball Splitter Gun", offsetof(CPowerUpGunBallSplitter, m_pBallSplitterGun),
                                      sizeof(CObject*), nullptr, CAccessoryGunBallSplitter::SGetClassInfo(),
                                      CProperty::kEditable, nullptr, nullptr), __FILE__, __LINE__);
}

void CPowerUpGunBallSplitter::ActivatePowerup(CActivateParams* params) {
    CPowerUpBase::ActivatePowerup(params);
    FitGun(params->m_pShip);
}

void CPowerUpGunBallSplitter::FitGun(CLayeredSprite* ship) {
    // Any ball splitter, derived kinds too, is upgraded.
    CShipAccessory::FitToShip(ship, m_pBallSplitterGun, CAccessoryGunBallSplitter::SGetClassInfo(), false);
}
