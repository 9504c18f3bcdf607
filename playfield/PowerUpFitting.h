#pragma once
// Power-ups that carry a whole behaviour inside their type file: a ship
// accessory (a gun) to fit to the ship, or a ball plug-in to give every ball.
// The nested object is a template, never used in play: each activation
// hands out copies.

#include "playfield/PowerUpBase.h"

class CBallPlugIn;
class CShipAccessory;

class CPowerUpAddAccessoryToShip : public CPowerUpBase {
    DECLARE_CLASS_INFO(CPowerUpAddAccessoryToShip)
public:
                            CPowerUpAddAccessoryToShip() : m_pAccessory(nullptr) { InitProperties(); }
                            ~CPowerUpAddAccessoryToShip() override { FreeProperties(); }

    // The same kind of accessory raises its level; another kind is replaced.
    void                    ActivatePowerup(CActivateParams* params) override;
    CShipAccessory*         GetAccessoryTemplate() const { return m_pAccessory; }

private:
    CShipAccessory*         m_pAccessory;               // "Ship Accessory", owned; null for none
};

class CPowerUpAddPlugInToBall : public CPowerUpBase {
    DECLARE_CLASS_INFO(CPowerUpAddPlugInToBall)
public:
                            CPowerUpAddPlugInToBall() : m_pPlugIn(nullptr) { InitProperties(); }
                            ~CPowerUpAddPlugInToBall() override { FreeProperties(); }

    // Every ball gets its own copy, unless the round is complete.
    void                    ActivatePowerup(CActivateParams* params) override;
    CBallPlugIn*            GetPlugInTemplate() const   { return m_pPlugIn; }

private:
    CBallPlugIn*            m_pPlugIn;                  // "Plug-In to add to balls", owned; null for none
};
