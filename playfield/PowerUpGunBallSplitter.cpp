#include "playfield/PowerUpGunBallSplitter.h"

#include <cstddef>

#include "framework/LayeredSprite.h"
#include "objects/ObjectProperty.h"
#include "playfield/AccessoryGunBasicDual.h"
#include "playfield/PlayerAI.h"

DEFINE_CLASS_INFO(CPowerUpGunBallSplitter, CPowerUpBase, 0.0f, false)
void CPowerUpGunBallSplitter::AddProperties() {
    AddProperty2(new CPObjectProperty("Ball Splitter Gun", offsetof(CPowerUpGunBallSplitter, m_pBallSplitterGun),
                                      sizeof(CObject*), nullptr, CAccessoryGunBallSplitter::SGetClassInfo(),
                                      CProperty::kEditable, nullptr, nullptr), __FILE__, __LINE__);
}

void CPowerUpGunBallSplitter::FitGun(CLayeredSprite* ship) {
    CPlayerAI* player = ship ? static_cast<CPlayerAI*>(ship->m_pFirstAI) : nullptr;
    if (!player)
        return;
    if (CAccessoryGunBallSplitter* fitted = TemplateSafeCast<CAccessoryGunBallSplitter>(player->GetAccessory())) {
        fitted->IncrementLevel();
        return;
    }
    if (!m_pBallSplitterGun)
        return;
    CAccessoryGunBallSplitter* gun =
        static_cast<CAccessoryGunBallSplitter*>(m_pBallSplitterGun->CloneObject(__FILE__, __LINE__));
    player->SetAccessory(gun);
    if (gun)
        gun->Initialize(ship);
}
