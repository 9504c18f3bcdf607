#include "bricks/BrickBase.h"

#include <cmath>

#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"

DEFINE_CLASS_INFO(CBrickBase, CSpriteAI, 1.0f, true)
void CBrickBase::AddProperties() {}

bool CBrickBase::IsDestroyed() const {
    return !m_pOwnerSprite || m_pOwnerSprite->IsDead();
}

DEFINE_CLASS_INFO(CBrickOptional, CBrickBase, 1.0f, false)
void CBrickOptional::AddProperties() {}
// ---- What balls and the ship's shots do to a brick -------------------------------------

namespace {
const float kNeighbourHalfWidth  = 40.0f;
const float kNeighbourHalfHeight = 24.0f;
const uint32_t kMaxFuseUpdates   = 99;

float AddAxis(float current, float added) {
    if ((current < 0.0f) != (added < 0.0f))
        return current + added;
    return std::fabs(added) > std::fabs(current) ? added : current;
}
}

void CBrickBase::Update(CSprite* sprite, unsigned int a) {
    if (m_FuseUpdates && --m_FuseUpdates == 0 && m_pOwnerSprite)
        m_pOwnerSprite->MarkDead();
    UpdateNext(sprite, a);
}

bool CBrickBase::WasHit(CHitterOfBricks* hitter, const CFPoint& normal) {
    const int result = WasHitByHitter(hitter, normal);
    if (result == 2 && m_pOwnerSprite)
        m_pOwnerSprite->MarkDead();
    return result == 1 || result == 2;
}

bool CBrickBase::DestroyAndExplodeNeighbors(float scale, float fuse) {
    if (IsDestroyed())
        return true;
    m_pOwnerSprite->MarkDead();
    ExplodeNeighbors(m_pOwnerSprite, kNeighbourHalfWidth * scale, kNeighbourHalfHeight * scale, fuse);
    return true;
}

void CBrickBase::ExplodeNeighbors(CSprite* centre, float rx, float ry, float fuse) {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield || !centre || rx <= 0.0f || ry <= 0.0f)
        return;
    for (CSprite* sprite = playfield->GetBrickList()->GetFirst(); sprite; sprite = sprite->m_pNext) {
        CSpriteAI* ai = sprite->m_pFirstAI;
        if (!ai || !ai->IsA(SGetClassInfo()))
            continue;
        CBrickBase* brick = static_cast<CBrickBase*>(ai);
        if (brick->IsDestroyed())
            continue;
        const float dx = (sprite->m_Position.x - centre->m_Position.x) / rx;
        const float dy = (sprite->m_Position.y - centre->m_Position.y) / ry;
        if (dx * dx + dy * dy > 1.0f)
            continue;
        if (fuse == 0.0f)
            sprite->MarkDead();
        else
            brick->SetFuse(fuse);
    }
}

void CBrickBase::SetFuse(float seconds) {
    if (IsAnIndestructibleObstacle())
        return;
    const float updates = seconds * 60.0f;
    m_FuseUpdates = updates < 1.0f ? 1u : updates > float(kMaxFuseUpdates) ? kMaxFuseUpdates : uint32_t(updates);
}

void CBrickBase::AddVelocity(const CFPoint& velocity) {
    if (!m_pOwnerSprite)
        return;
    CFPoint& v = m_pOwnerSprite->m_Velocity;
    v = CFPoint(AddAxis(v.x, velocity.x), AddAxis(v.y, velocity.y));
}
