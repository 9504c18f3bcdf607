#pragma once
// The power-up that fits the ball splitter gun: a picked-up capsule upgrades a
// fitted ball splitter, otherwise a clone of its gun replaces the ship's
// accessory.

#include "playfield/PowerUpBase.h"

class CAccessoryGunBallSplitter;
class CLayeredSprite;

class CPowerUpGunBallSplitter : public CPowerUpBase {
    DECLARE_CLASS_INFO(CPowerUpGunBallSplitter)
public:
                            CPowerUpGunBallSplitter()   { InitProperties(); }
                            ~CPowerUpGunBallSplitter() override { FreeProperties(); }

    void                    ActivatePowerup(CActivateParams* params) override;  // the feedback, then FitGun
    // The gun part of the activation, for the ship sprite; nothing without a template.
    void                    FitGun(CLayeredSprite* ship);
    CAccessoryGunBallSplitter* GetGunTemplate() const   { return m_pBallSplitterGun; }

private:
    CAccessoryGunBallSplitter* m_pBallSplitterGun;      // "Ball Splitter Gun", owned
};
