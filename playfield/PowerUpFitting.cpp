/*
 * Two power-up kinds, each holding one template object as a property. The accessory kind hands its
 * template to CShipAccessory::FitToShip for the activating ship. The plug-in kind clones its
 * template once for every ball that has an AI. Both play the standard feedback first.
 */
#include "playfield/PowerUpFitting.h"

#include <cstddef>

#include "framework/LayeredSprite.h"
#include "framework/SpriteList.h"
#include "objects/ObjectProperty.h"
#include "playfield/BallAI.h"
#include "playfield/BallPlugIn.h"
#include "playfield/Playfield.h"
#include "playfield/ShipAccessory.h"

DEFINE_CLASS_INFO(CPowerUpAddAccessoryToShip, CPowerUpBase, 0.0f, false)
void CPowerUpAddAccessoryToShip::AddProperties() {
    AddProperty2(new CPObjectProperty("Ship Accessory", offsetof(CPowerUpAddAccessoryToShip, m_pAccessory),
                                      sizeof(CShipAccessory*), nullptr, CShipAccessory::SGetClassInfo(),
                                      CProperty::kEditable, nullptr, nullptr), __FILE__, __LINE__);
}

// The feedback plays even without a template; then nothing is fitted.
void CPowerUpAddAccessoryToShip::ActivatePowerup(CActivateParams* params) {
    CPowerUpBase::ActivatePowerup(params);
    // Exactly the same class, not one derived from it.
    if (m_pAccessory)
        CShipAccessory::FitToShip(params->m_pShip, m_pAccessory, m_pAccessory->GetClassInfo(), true);
}

DEFINE_CLASS_INFO(CPowerUpAddPlugInToBall, CPowerUpBase, 0.0f, false)
void CPowerUpAddPlugInToBall::AddProperties() {
    AddProperty2(new CPObjectProperty("Plug-In to add to balls", offsetof(CPowerUpAddPlugInToBall, m_pPlugIn),
                                      sizeof(CBallPlugIn*), nullptr, CBallPlugIn::SGetClassInfo(),
                                      CProperty::kEditable, nullptr, nullptr), __FILE__, __LINE__);
}

// With no template, no playfield or a complete round, only the feedback happens.
void CPowerUpAddPlugInToBall::ActivatePowerup(CActivateParams* params) {
    CPowerUpBase::ActivatePowerup(params);
    CPlayfield* playfield = CPlayfield::Instance();
    if (!m_pPlugIn || !playfield || playfield->IsRoundComplete())
        return;
    // Balls without an AI are skipped, and a failed clone skips only that ball; each ball gets a
    // separate copy.
    for (CSprite* ball = playfield->GetBallList()->GetFirst(); ball; ball = ball->m_pNext) {
        if (!ball->m_pFirstAI)
            continue;
        if (CObject* copy = m_pPlugIn->CloneObject(__FILE__, __LINE__))
            static_cast<CBallAI*>(ball->m_pFirstAI)->AddPlugIn(static_cast<CBallPlugIn*>(copy));
    }
}
