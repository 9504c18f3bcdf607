#pragma once
// The bomb-ball power-up: every ball gets a charged bomb plug-in and the ship
// its charger, which recharges a ball each time it touches the ship and draws
// the charger's overlay and its arcs to the balls that wait for a charge.

#include <cstdint>

#include "foundation/Point.h"
#include "images/Color.h"
#include "playfield/PowerUpBase.h"

class CBallAI;
class CBallPlugInBombBall;

class CPowerUpBombBall : public CPowerUpBase {
    DECLARE_CLASS_INFO(CPowerUpBombBall)
public:
    static constexpr const char* kTypeName = "Bomb Ball";   // the power-up the ship's charger stands for

                            CPowerUpBombBall();
                            ~CPowerUpBombBall() override { FreeProperties(); }

    // Every ball gets a clone of the plug-in and the ship the charger, unless the round is complete.
    void                    ActivatePowerup(CActivateParams* params) override;
    static void             Charge(CBallAI* ball);      // the ball's bomb plug-in, if it has one

    CBallPlugInBombBall*    GetBallPlugIn() const       { return m_pBallPlugIn; }
    uint32_t                GetChargerOverlayForShip() const { return m_ChargerOverlayForShip; }
    const CPoint&           GetShipOverlayPosition() const { return m_ShipOverlayPosition; }
    const CColor&           GetChargingEffectColor() const { return m_ChargingEffectColor; }
    uint32_t                GetChargingEffectLines() const { return m_ChargingEffectLines; }
    float                   GetChargingEffectLength() const { return m_ChargingEffectLength; }

private:
    CBallPlugInBombBall*    m_pBallPlugIn;              // "Ball Plug-In", owned: the prototype
    unsigned int            m_ChargerOverlayForShip;    // "Charger Overlay For Ship", a sequence
    CPoint                  m_ShipOverlayPosition;      // "Ship Overlay Position"
    CColor                  m_ChargingEffectColor;      // "Charging Effect Color"
    unsigned int            m_ChargingEffectLines;      // "Charging Effect Lines"
    float                   m_ChargingEffectLength;     // "Charging Effect Length", pixels
};
