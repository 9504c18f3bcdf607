// The collision passes of sprite lists: overlap passes that report pairs of
// touching sprites, and the polygon pass that sweeps each mover along its move
// of this step against the solid sprites of a list, stops it at the first
// contact, bounces the rest of its move and its velocity off the contact
// normal (up to five contacts a step) and reports the obstacle it hit.

#include "framework/SpriteList.h"

#include "foundation/PerformanceMonitor.h"
#include "framework/Polygon2D.h"
#include "framework/Sprite.h"
#include "framework/SpriteGrid.h"

namespace {

CPerformanceMonitor& CheckCollideMonitor() {
    static CPerformanceMonitor s_Monitor("PolygonCheckCollide", kPMonNotRecursive, 0.0f);
    return s_Monitor;
}
CPerformanceMonitor& AutoCollideMonitor() {
    static CPerformanceMonitor s_Monitor("AutoCollidePolygons", kPMonRecursive, 0.0f);
    return s_Monitor;
}
// Listed with the other monitors before the program starts.
const bool s_MonitorsListed = (CheckCollideMonitor(), AutoCollideMonitor(), true);

const float kNotPlacedYet = -9999.0f;               // a layered sprite before its first update
const float kJumpSquared = 160000.0f;               // an obstacle that moved 400 units jumped

inline bool IsNotPlacedYet(const CFPoint& p) {
    return p.x == kNotPlacedYet && p.y == kNotPlacedYet;
}

inline bool IsVisible(const CSprite* s)             { return (s->m_Flags & kSpriteVisible) != 0; }

const uint32_t kObstacleFlags = kSpriteVisible | kSpriteSolid;

// How far from the mover's swept bounds an obstacle's bounds can lie and still be met:
// the bounds test's margin and rounding, or a contact's reach off an edge (1.11 along
// and across, so 1.57 on an axis), with room for the sums rounding.
const float kSweepReach = 3.0f;

}  // namespace

// ---------------------------------------------------------------------------
// Overlap passes

bool CSpriteList::Collide(COverlapCallback fnA, int dataA, CSpriteList* other, COverlapCallback fnB, int dataB) {
    bool any = false;
    for (CSprite* a = m_pFirst; a; a = a->m_pNext) {
        if (!IsVisible(a))
            continue;
        // Against itself each pair is seen once, the earlier sprite first.
        for (CSprite* b = other == this ? a->m_pNext : other->m_pFirst; b; b = b->m_pNext) {
            if (b == a || !a->Collide(b))
                continue;
            any = true;
            if (fnA)
                fnA(a, b, dataA);
            if (fnB)
                fnB(b, a, dataB);
        }
    }
    return any;
}

bool CSpriteList::Collide(COverlapCallback fnA, int dataA, CSprite* single, COverlapCallback fnB, int dataB) {
    bool any = false;
    for (CSprite* a = m_pFirst; a; a = a->m_pNext) {
        if (!IsVisible(a) || a == single || !a->Collide(single))
            continue;
        any = true;
        if (fnA)
            fnA(a, single, dataA);
        if (fnB)
            fnB(single, a, dataB);
    }
    return any;
}

bool CSpriteList::CollideCircleWithRect(COverlapCallback fnA, int dataA, CSpriteList* other, COverlapCallback fnB,
                                        int dataB) {
    bool any = false;
    for (CSprite* a = m_pFirst; a; a = a->m_pNext) {
        if (!IsVisible(a))
            continue;
        CSprite* nearest = nullptr;
        int64_t best = 0;
        for (CSprite* b = other->m_pFirst; b; b = b->m_pNext) {
            if (!a->CollideCircleWithRect(b))
                continue;
            const int64_t dx = int64_t(b->m_IntPosition.x) - a->m_IntPosition.x;
            const int64_t dy = int64_t(b->m_IntPosition.y) - a->m_IntPosition.y;
            const int64_t d = dx * dx + dy * dy;
            if (!nearest || d < best) {
                nearest = b;
                best = d;
            }
        }
        if (!nearest)
            continue;
        any = true;
        if (fnA)
            fnA(a, nearest, dataA);
        if (fnB)
            fnB(nearest, a, dataB);
    }
    return any;
}

// ---------------------------------------------------------------------------
// The polygon pass

bool CSpriteList::CollidePolyons(CPolygonCallback fn, CSpriteList* movers) {
    bool any = false;
    for (CSprite* s = movers->m_pFirst; s; s = s->m_pNext) {
        if (!IsVisible(s) || s->IsDead())
            continue;
        CCollideOutputs outputs;
        if (AutoCollidePolygons(fn, s, &outputs))
            any = true;
    }
    return any;
}

bool CSpriteList::AutoCollidePolygons(CPolygonCallback fn, CSprite* mover, CCollideOutputs* out) {
    CMonitorScope scope(AutoCollideMonitor());
    CCollideInputs inputs;
    mover->InitCollide(&inputs);
    CFPoint position = mover->GetLastPosition();    // the sweep starts where the mover began this step
    CSprite* hit = nullptr;
    if (!PolygonCollideDoBounce(fn, &position, &inputs, out, &hit, mover))
        return false;
    mover->ApplyCollision(out);
    // Written after the sweep: a callback's move of the mover during it is lost.
    mover->m_Position = position;
    mover->m_IntPosition.Set(RoundSpriteCoordinate(position.x), RoundSpriteCoordinate(position.y));
    if (fn)
        fn(mover, hit, false, *out);
    return true;
}

bool CSpriteList::PolygonCollideDoBounce(CPolygonCallback fn, CFPoint* position, const CCollideInputs* in,
                                         CCollideOutputs* out, CSprite** hit, CSprite* mover) {
    CCollideInputs rest = *in;
    const CFPoint start = *position;
    CFPoint velocity = in->m_Velocity;
    uint32_t rounds = 0;
    bool result = false;
    bool again;
    do {
        CCollideOutputs trial;
        if (PolygonCheckCollide(fn, position, &rest, &trial, hit, mover)) {
            *position += trial.m_MoveToContact;
            CFPoint remaining = rest.m_Move - trial.m_MoveToContact;
            ApplyFrictionsAndBounce(&remaining, trial.m_Normal, in->m_Bounce, in->m_MinimumBounce, in->m_Friction,
                                    in->m_MinimumSlide);
            ApplyFrictionsAndBounce(&velocity, trial.m_Normal, in->m_Bounce, in->m_MinimumBounce, in->m_Friction,
                                    in->m_MinimumSlide);
            again = rest.CalcNormalAndLength(&remaining);
            *out = trial;
            result = true;
            if (again)
                ++rounds;
        } else {
            *position += rest.m_Move;
            again = false;
        }
    } while (again && rounds <= 4);
    out->m_NewVelocity = velocity;
    if (rounds == 5) {
        // The fifth contact of one step still left motion: the step is undone, the bounce kept.
        *position = start;
        out->m_Ratio = 0;
        out->m_MoveToContact.Set(0, 0);
        out->m_ContactPoint = start;
    }
    return result;
}

bool CSpriteList::SweepMeets(CSprite* t, CSprite* mover, const CPolygon2D* polygon, CFPoint* position,
                             const CCollideInputs* in, CCollideOutputs* candidate) const {
    if ((t->m_Flags & (kObstacleFlags | kSpriteDestroy)) != kObstacleFlags || t == mover)
        return false;
    const CFPoint at = t->GetLastPosition();
    const CPolygon2D* obstacle = t->GetCollisionPolygon();
    if (!obstacle || (obstacle == polygon && at == *position) || IsNotPlacedYet(at))
        return false;
    const CFPoint moved = t->m_Position - at;
    if (moved.x * moved.x + moved.y * moved.y >= kJumpSquared)
        return false;
    // Against a moving obstacle the sweep uses the move relative to it.
    const CFPoint relative = in->m_Move - moved;
    if (relative.x == 0 && relative.y == 0)
        return false;
    // The sweep's own first test, asked before its inputs are worked out:
    // most obstacles of a list lie nowhere near a move. (The recorder
    // keeps every sweep, so it sees them all.)
    if (!CPolygon2D::s_DebugCollisions && !polygon->BoundsTouching(position, obstacle, &at, &relative, 1))
        return false;
    CCollideInputs local = *in;
    local.CalcNormalAndLength(&relative);
    if (!candidate)
        return polygon->CollideAny(position, obstacle, &at, &local);
    if (!polygon->Collide(position, obstacle, &at, &local, candidate))
        return false;
    candidate->m_Ratio = PinValue(candidate->m_Ratio, 0.0f, 1.0f);
    candidate->m_MoveToContact = in->m_Move * candidate->m_Ratio;
    candidate->m_ContactPoint = mover->m_Position + candidate->m_MoveToContact;
    return true;
}

namespace {
// The mover's bounds at the sweep's start, as far out as an obstacle it can meet may lie.
CFRect SweptBox(const CPolygon2D* polygon, const CFPoint* position) {
    const CRect& own = polygon->GetBoundsRect();
    CFRect box(position->x + float(own.left), position->y + float(own.top), position->x + float(own.right),
               position->y + float(own.bottom));
    box.InflateRect(kSweepReach);
    return box;
}
}  // namespace

bool CSpriteList::PolygonCheckCollide(CPolygonCallback fn, CFPoint* position, const CCollideInputs* in,
                                      CCollideOutputs* out, CSprite** hit, CSprite* mover) {
    if (!out && !hit)
        return PolygonCheckBlocked(position, in, mover, nullptr);
    CMonitorScope scope(CheckCollideMonitor());
    const CPolygon2D* polygon = mover->GetCollisionPolygon();
    CCollideOutputs best = out ? *out : CCollideOutputs();
    bool found = false;
    if (!polygon || IsNotPlacedYet(*position))
        return false;
    // With a grid only the obstacles filed where the sweep passes are met, in list
    // order as ever. The collision recorder keeps every sweep tried: it is given them all.
    CSpriteListQuery obstacles(this, SweptBox(polygon, position), in->m_Move,
                               CPolygon2D::s_DebugCollisions ? CSpriteListQuery::kWalkWholeList
                                                             : CSpriteListQuery::kUseGrid);
    while (CSprite* t = obstacles.Next()) {
        CCollideOutputs candidate = best;
        if (!SweepMeets(t, mover, polygon, position, in, &candidate))
            continue;
        if (!mover->GetIsPassable(t, in)) {
            found = true;
            best = candidate;
            if (hit)
                *hit = t;
        } else if (out && fn) {
            fn(mover, t, true, *out);
        }
    }
    if (found && out)
        *out = best;
    return found;
}

bool CSpriteList::PolygonCheckBlocked(CFPoint* position, const CCollideInputs* in, CSprite* mover,
                                      CSprite** blocker) {
    CMonitorScope scope(CheckCollideMonitor());
    const CPolygon2D* polygon = mover->GetCollisionPolygon();
    if (!polygon || IsNotPlacedYet(*position))
        return false;
    // Each obstacle's answer is its own, so they may be asked in any order.
    if (blocker && *blocker && !CPolygon2D::s_DebugCollisions &&
        SweepMeets(*blocker, mover, polygon, position, in, nullptr) && !mover->GetIsPassable(*blocker, in))
        return true;
    CSpriteListQuery obstacles(this, SweptBox(polygon, position), in->m_Move,
                               CPolygon2D::s_DebugCollisions ? CSpriteListQuery::kWalkWholeList
                                                             : CSpriteListQuery::kAnyOrder);
    while (CSprite* t = obstacles.Next()) {
        if (SweepMeets(t, mover, polygon, position, in, nullptr) && !mover->GetIsPassable(t, in)) {
            if (blocker)
                *blocker = t;
            return true;
        }
    }
    return false;
}
