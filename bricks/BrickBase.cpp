#include "bricks/BrickBase.h"

#include <cmath>

#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "playfield/HitterOfBricks.h"
#include "playfield/Playfield.h"

DEFINE_CLASS_INFO(CBrickBase, CSpriteAI, 1.0f, true)
void CBrickBase::AddProperties() {}

bool CBrickBase::IsDestroyed() const {
    return !m_pOwnerSprite || m_pOwnerSprite->IsDead();
}

DEFINE_CLASS_INFO(CBrickOptional, CBrickBase, 1.0f, false)
void CBrickOptional::AddProperties() {}

// ---- Hits, passing and destruction -------------------------------------------------

namespace {
const float kBlastHalfWidth  = 40.0f;                // of the ellipse a destroyed brick blasts, at scale 1
const float kBlastHalfHeight = 24.0f;
const uint32_t kLongestFuse  = 99;                   // updates

float AddAxis(float current, float added) {
    if ((current < 0.0f) != (added < 0.0f))
        return current + added;
    return std::fabs(added) > std::fabs(current) ? added : current;
}
}

void CBrickBase::Update(CSprite* sprite, unsigned int a) {
    if (m_Fuse && --m_Fuse == 0) {
        CDestroyParams params = {nullptr, 0};
        Destroy(&params);
    }
    UpdateNext(sprite, a);
}

bool CBrickBase::WasHit(CHitterOfBricks* hitter, const CFPoint& normal) {
    const uint32_t result = WasHitByHitter(hitter, normal);
    if (result == kHitDestroy) {
        CDestroyParams params = {hitter, 0};
        Destroy(&params);
    }
    return result != kHitAbsorbed;
}

uint32_t CBrickBase::WasHitByHitter(CHitterOfBricks*, const CFPoint&) {
    return kHitDestroy;
}

bool CBrickBase::AddPartialHit(const CHitterOfBricks* hitter) {
    m_PartialHits += hitter ? hitter->GetHitterStrength() : 1.0f;
    if (m_PartialHits < 1.0f)
        return false;
    m_PartialHits -= 1.0f;
    return true;
}

uint32_t CBrickBase::Destroy(CDestroyParams* params) {
    if (!m_pOwnerSprite || m_pOwnerSprite->IsDead())
        return 1;
    if (DoDestroy(params) == kDestroyRefused)
        return 0;
    m_pOwnerSprite->MarkDead();
    return 1;
}

bool CBrickBase::DestroyAndExplodeNeighbors(float scale, float fuse) {
    if (IsDestroyed())
        return true;
    CDestroyParams params = {nullptr, 0};
    const uint32_t result = DoDestroy(&params);
    if (result == kDestroyRefused)
        return false;
    CSprite* sprite = m_pOwnerSprite;
    sprite->MarkDead();
    if (result != kDestroyedQuietly)
        ExplodeNeighbors(sprite, kBlastHalfWidth * scale, kBlastHalfHeight * scale, fuse);
    return true;
}

void CBrickBase::ExplodeNeighbors(float rx, float ry, float fuse) {
    if (m_pOwnerSprite)
        ExplodeNeighbors(m_pOwnerSprite, rx, ry, fuse);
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
        if (fuse == 0.0f) {
            CDestroyParams params = {nullptr, 0};
            brick->Destroy(&params);
        } else {
            brick->SetFuse(fuse);
        }
    }
}

void CBrickBase::SetFuse(float seconds) {
    if (IsAnIndestructibleObstacle())
        return;
    int32_t updates = int32_t(seconds * 60.0f);
    if (updates < 1)
        updates = 1;
    if (updates > int32_t(kLongestFuse))
        updates = int32_t(kLongestFuse);
    m_Fuse = uint32_t(updates);
}

void CBrickBase::AddVelocity(const CFPoint& velocity) {
    if (!m_pOwnerSprite)
        return;
    CFPoint& v = m_pOwnerSprite->m_Velocity;
    v = CFPoint(AddAxis(v.x, velocity.x), AddAxis(v.y, velocity.y));
}
