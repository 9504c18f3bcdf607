/*
 * Lets a power-up type turn balls into bombs. The type holds a prototype bomb plug-in and the look
 * of the ship's charger: its overlay sequence and position, and the colour, line count and length
 * of its charging effect. Activation plays the standard feedback and then, unless the round is
 * complete, gives each ball its own clone of the prototype. It also enables the bomb-ball charger
 * on the ship AI, identified by this type's index in the power-up type array. Charge lets other
 * code recharge a single ball's bomb plug-in.
 */
#include "playfield/PowerUpBombBall.h"

#include <cstddef>

#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "images/ColorProperty.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"
#include "objects/PointProperty.h"
#include "playfield/BallAI.h"
#include "playfield/BallPlugInKinds.h"
#include "playfield/PlayerAI.h"
#include "playfield/Playfield.h"
#include "playfield/PowerUpTypeArray.h"

// The plug-in property accepts only bomb-ball plug-ins. The overlay is an index into
// DefaultSequenceList. The effect defaults are 4 lines and 100 pixels.
DEFINE_CLASS_INFO(CPowerUpBombBall, CPowerUpBase, 0.0f, false)
void CPowerUpBombBall::AddProperties() {
    typedef CPowerUpBombBall C;
    AddProperty2(new CPObjectProperty("Ball Plug-In", offsetof(C, m_pBallPlugIn), sizeof(CObject*), nullptr,
                                      CBallPlugInBombBall::SGetClassInfo(), CProperty::kEditable, nullptr, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CListProperty("Charger Overlay For Ship", offsetof(C, m_ChargerOverlayForShip),
                                   sizeof(unsigned int), nullptr, &DefaultSequenceList, CProperty::kEditable, nullptr,
                                   nullptr, false), __FILE__, __LINE__);
    AddProperty2(new CPointProperty("Ship Overlay Position", offsetof(C, m_ShipOverlayPosition), sizeof(CPoint),
                                    nullptr, CProperty::kEditable, 0, 0, nullptr), __FILE__, __LINE__);
    AddProperty2(new CColorProperty("Charging Effect Color", offsetof(C, m_ChargingEffectColor), sizeof(CColor),
                                    nullptr, CProperty::kEditable, nullptr, nullptr), __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Charging Effect Lines", "lines", offsetof(C, m_ChargingEffectLines),
                                   sizeof(unsigned int), nullptr, CProperty::kEditable, 4, nullptr, 0, 0),
                 __FILE__, __LINE__);
    AddProperty2(new CTemplateValueProperty<float>("Charging Effect Length", "pixels", offsetof(C, m_ChargingEffectLength),
                                                   sizeof(float), nullptr, CProperty::kEditable, 100.0f, nullptr,
                                                   0.0f, 0.0f, 0.0f), __FILE__, __LINE__);
}

CPowerUpBombBall::CPowerUpBombBall() : m_ShipOverlayPosition(0, 0) {
    InitProperties();
    // The colour property leaves its member alone: it starts at the property's default.
    m_ChargingEffectColor.Init();
    m_ChargingEffectColor.ZeroToIndex0();
}

// The feedback runs even when the round is complete or there is no playfield; only the effect is
// skipped. Balls whose first AI is not a CBallAI are skipped, and without a prototype no ball gets
// a plug-in, yet the charger is still enabled.
void CPowerUpBombBall::ActivatePowerup(CActivateParams* params) {
    CPowerUpBase::ActivatePowerup(params);
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield || playfield->IsRoundComplete())
        return;
    if (m_pBallPlugIn)
        for (CSprite* ball = playfield->GetBallList()->GetFirst(); ball; ball = ball->m_pNext)
            if (CBallAI* ai = TemplateSafeCast<CBallAI>(ball->GetFirstAI()))
                ai->AddPlugIn(static_cast<CBallPlugIn*>(m_pBallPlugIn->CloneObject(__FILE__, __LINE__)));
    // The ship's first AI is cast to a player AI without a check.
    CPlayerAI* ship = params && params->m_pShip ? static_cast<CPlayerAI*>(params->m_pShip->GetFirstAI()) : nullptr;
    // A Find result of -1 becomes unsigned(-1), the largest unsigned value.
    if (ship)
        ship->EnableBombBall(unsigned(CPowerUpTypeArray::Instance().Find(kTypeName)));    // -1: no charger
}

// Does nothing for a null ball or for a ball without a bomb plug-in. The cast relies on HasPlugIn
// matching the bomb-ball class.
void CPowerUpBombBall::Charge(CBallAI* ball) {
    if (CBallPlugIn* bomb = ball ? ball->HasPlugIn(CBallPlugInBombBall::SGetClassInfo()) : nullptr)
        static_cast<CBallPlugInBombBall*>(bomb)->Charge();
}
