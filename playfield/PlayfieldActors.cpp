#include "playfield/PlayfieldActors.h"

#include "framework/LayeredSprite.h"
#include "framework/Sprite.h"

float CPlayerAI::GetPaddleXPos(CLayeredSprite* ship) const {
    const float offset = ship->GetNumLayers() > kShieldLayer ? ship->GetLayer(kShieldLayer)->m_FloatOffset.x : 0.0f;
    return ship->m_Position.x + offset;
}

void CPlayerAI::ShieldWasHitByBall(CLayeredSprite* ship, CLayeredSprite* ball) {
    if (ship->GetNumLayers() <= kShieldLayer)
        return;
    const CBallAI* ai = static_cast<const CBallAI*>(ball->GetFirstAI());
    CSpriteLayer* shield = ship->GetLayer(kShieldLayer);
    float y = shield->m_FloatOffset.y + (ai && ai->IsSmall() ? kShieldBumpDistanceSmall : kShieldBumpDistanceNormal);
    if (y > kMaxShildBumpedBackDistance)
        y = kMaxShildBumpedBackDistance;
    shield->m_FloatOffset.y = y;
    shield->m_Offset.y = int32_t(y);
}

bool CPlayerAI::TryToCatchBall(CSprite*, CSprite*) {
    return false;                       // only a catching accessory holds a ball that touches the shield
}
