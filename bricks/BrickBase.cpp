#include "bricks/BrickBase.h"

#include "framework/Sprite.h"

DEFINE_CLASS_INFO(CBrickBase, CSpriteAI, 1.0f, true)
void CBrickBase::AddProperties() {}

bool CBrickBase::IsDestroyed() const {
    return !m_pOwnerSprite || m_pOwnerSprite->IsDead();
}

DEFINE_CLASS_INFO(CBrickOptional, CBrickBase, 1.0f, false)
void CBrickOptional::AddProperties() {}
