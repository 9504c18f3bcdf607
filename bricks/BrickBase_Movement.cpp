// Brick movement: the velocity a brick drifts with and its drag, and moves
// that meet the playfield walls and the other bricks. A shoved brick pushes
// the bricks ahead of it along and is destroyed at a wall; a drifting one
// stops at a wall and hands part of its step to the brick it bumps.

#include "bricks/BrickBase.h"

#include "foundation/Point.h"
#include "framework/Polygon2D.h"
#include "framework/Sprite.h"
#include "framework/SpriteGrid.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"

namespace {
const float kDrag               = 0.7f;             // kept of the velocity each step
const float kRestingSpeedSqrd   = 0.0001f;
const float kBumpKept           = 0.6f;             // of its step a drifting brick keeps when it bumps another
// The area a brick may occupy; beyond it the brick has hit a wall.
const int32_t kWallLeft         = 10;               // bounds at or left of this are out
const int32_t kWallTop          = 9;
const int32_t kWallRight        = 626;              // bounds right of this are out
const int32_t kWallBottom       = 600;

// The outlines' bounds, placed, are further apart than any touch test looks:
// most bricks of a round are, and this answers for them without the exact test.
const float kTouchSlack = 6.0f;                     // the touch test's widest margin, and rounding
bool Apart(const CRect& a, const CFPoint& atA, const CRect& b, const CFPoint& atB) {
    return atA.x + float(a.right) + kTouchSlack < atB.x + float(b.left) ||
           atB.x + float(b.right) + kTouchSlack < atA.x + float(a.left) ||
           atA.y + float(a.bottom) + kTouchSlack < atB.y + float(b.top) ||
           atB.y + float(b.bottom) + kTouchSlack < atA.y + float(a.top);
}

void PlaceSprite(CSprite* sprite, const CFPoint& at) {
    sprite->SetPosition(at.x, at.y);
}
}

void CBrickBase::ApplyVelocityAndApplyDrag(CFPoint* velocity) {
    velocity->x *= kDrag;
    velocity->y *= kDrag;
    if (velocity->x * velocity->x + velocity->y * velocity->y > kRestingSpeedSqrd)
        ApplyMovement(*velocity, false, true, nullptr);
    else
        *velocity = CFPoint(0.0f, 0.0f);
}

void CBrickBase::AddVelocity(const CFPoint& add) {
    float* axes[2] = {&m_Velocity.x, &m_Velocity.y};
    const float adds[2] = {add.x, add.y};
    for (int i = 0; i < 2; ++i) {
        float& current = *axes[i];
        const int direction = sign(current);
        if (direction == sign(adds[i])) {
            // Pushes the same way do not accumulate: the stronger one wins.
            const float a = current < 0.0f ? -current : current;
            const float b = adds[i] < 0.0f ? -adds[i] : adds[i];
            current = (a > b ? a : b) * float(direction);
        } else {
            current += adds[i];
        }
    }
}

void CBrickBase::MoveToPosition(const CFPoint& target, bool shove, bool collide, bool* movedAsAsked) {
    if (!m_pOwnerSprite) {
        if (movedAsAsked)
            *movedAsAsked = true;
        return;
    }
    const CFPoint delta(target.x - m_pOwnerSprite->m_Position.x, target.y - m_pOwnerSprite->m_Position.y);
    ApplyMovement(delta, shove, collide, movedAsAsked);
}

void CBrickBase::ApplyMovement(const CFPoint& delta, bool shove, bool collide, bool* movedAsAsked) {
    if (movedAsAsked)
        *movedAsAsked = true;
    if (m_Moving)
        return;                                     // a push chain came back round to this brick
    m_Moving = true;
    CSprite* sprite = m_pOwnerSprite;
    if (!sprite) {
        m_Moving = false;
        return;
    }
    const CFPoint start = sprite->m_Position;
    const CFPoint moved(start.x + delta.x, start.y + delta.y);
    PlaceSprite(sprite, moved);
    if (!collide) {
        m_Moving = false;
        return;
    }

    CFPoint allowed = delta;
    const CPolygon2D* outline = sprite->GetCollisionPolygon();
    if (outline) {
        const CRect bounds = outline->GetBounds(moved);
        if (bounds.right > kWallRight || bounds.left <= kWallLeft || bounds.top <= kWallTop ||
            bounds.bottom > kWallBottom) {
            if (HitWall(shove))
                allowed = CFPoint(0.0f, 0.0f);
            if (IsDestroyed())
                return;
        }
    }

    CPlayfield* playfield = CPlayfield::Instance();
    if (outline && playfield && CollidesWithBricks()) {
        // Only bricks filed within the touch test's reach of the moved outline can be met.
        const CRect& own = outline->GetBoundsRect();
        CFRect reach(moved.x + float(own.left), moved.y + float(own.top), moved.x + float(own.right),
                     moved.y + float(own.bottom));
        reach.InflateRect(kTouchSlack + 1.0f);
        CSpriteListQuery nearby(playfield->GetBrickList(), reach);
        while (CSprite* other = nearby.Next()) {
            // Only bricks ahead of or beside the move can be met, never those behind it.
            const CFPoint d(other->m_Position.x - start.x, other->m_Position.y - start.y);
            if (other == sprite || d.x * delta.x + d.y * delta.y < 0.0f)
                continue;
            const CPolygon2D* theirs = other->GetCollisionPolygon();
            if (!theirs || Apart(outline->GetBoundsRect(), moved, theirs->GetBoundsRect(), other->m_Position))
                continue;
            CBrickBase* brick = TemplateSafeCast<CBrickBase>(other->m_pFirstAI);
            if (!brick || brick->IsDestroyed() || !brick->CollidesWithBricks() ||
                !outline->IsTouching(&moved, theirs, &other->m_Position))
                continue;
            brick->WasHitByBrick(this, delta, shove);
            if (IsDestroyed())
                return;
            if (!brick->IsDestroyed()) {
                HitAnotherBrick(brick, &allowed, shove);
                if (IsDestroyed())
                    return;
            }
        }
    }

    if (allowed.x != delta.x || allowed.y != delta.y) {
        PlaceSprite(sprite, CFPoint(start.x + allowed.x, start.y + allowed.y));
        if (movedAsAsked)
            *movedAsAsked = false;
    }
    m_Moving = false;
}

void CBrickBase::HitAnotherBrick(CBrickBase* other, CFPoint* allowed, bool shove) {
    if (shove) {
        // A shoved row moves together.
        other->ApplyMovement(*allowed, true, true, nullptr);
        return;
    }
    allowed->x *= kBumpKept;
    allowed->y *= kBumpKept;
    other->AddVelocity(*allowed);
}

bool CBrickBase::HitWall(bool pushed) {
    if (pushed) {
        CDestroyParams params = {nullptr, 0};
        Destroy(&params);
    }
    return true;
}
