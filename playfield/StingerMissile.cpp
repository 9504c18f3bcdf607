/*
 * A homing missile and the gun that fires it; the gun's level-ups first switch it to both guns,
 * then add shots per gun. The missile leaves straight up and, while it has no target, searches
 * every few updates. It picks a brick that must be destroyed to win and that no other missile has
 * claimed, preferring the least turn and a clear line of sight. It then turns toward that brick at
 * a capped rate, accelerates along its heading and leaves exhaust behind. SetTarget raises and
 * lowers a count on each brick of the missiles aiming at it, so missiles spread over different
 * bricks.
 */
#include "playfield/StingerMissile.h"

#include <cstddef>
#include <cstring>

#include "foundation/TableMath.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Polygon2D.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "objects/FloatProperty.h"
#include "objects/Formula.h"
#include "objects/ListProperty.h"
#include "objects/ObjectReference.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"

namespace {

typedef CTemplateValueProperty<float> CFloat;

const float kPi         = 3.141593f;
const float kTwoPi      = 6.283186f;
const float kStraightUp = 4.712389f;                    // 3pi/2: y grows downwards
const float kNoTarget   = 9999999.0f;
const float kThrustHalfSize = 2.0f;                     // of the rectangle the exhaust leaves from

CPlayfieldBrickServices* Bricks() { return CPlayfieldBrickServices::Get(); }

// Once into [-pi, pi].
float Wrapped(float d) {
    // A difference of two angles in [0, 2pi) lies in (-2pi, 2pi), and one step is enough to bring
    // it into range: 5.5 becomes 5.5 - 6.283 = -0.78.
    if (d > kPi)
        d -= kTwoPi;
    else if (d < -kPi)
        d += kTwoPi;
    return d;
}

CParticleGeneratorInfo* Generator(uint32_t index) {
    // Index 0 and any index past the end of the list both mean no generator.
    return index && index < ParticleGeneratorInfoList.GetNumItems() ? ParticleGeneratorInfoList.GetObject(index)
                                                                    : nullptr;
}

}  // namespace

// ---- The gun -----------------------------------------------------------------------

DEFINE_CLASS_INFO(CAccessoryStingerMissileGun, CAccessoryGunBasicDual, 1.0f, false)
void CAccessoryStingerMissileGun::AddProperties() {}

void CAccessoryStingerMissileGun::IncrementLevel() {
    // The first repeat pickup switches a single-gun mode to both guns; each later pickup adds one
    // shot per gun.
    if (m_FiringMode == kFireBoth)
        ++m_ShotsPerGun;
    else
        m_FiringMode = kFireBoth;
}

// ---- The missile -------------------------------------------------------------------

DEFINE_CLASS_INFO(CShotStingerMissile, CShotBasic, 0.0f, false)
void CShotStingerMissile::AddProperties() {
    typedef CShotStingerMissile C;
    AddProperty2(new CListProperty("Thrust Particles", offsetof(C, m_ThrustParticles), sizeof(unsigned int), nullptr,
                                   &ParticleGeneratorInfoList, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CFloat("Acceleration", offsetof(C, m_Acceleration), sizeof(float), nullptr, CProperty::kEditable,
                            10.0f, nullptr, 0.0f, 0.0f, 0.0f), __FILE__, __LINE__);
    AddProperty2(new CFloat("Friction", offsetof(C, m_Friction), sizeof(float), nullptr, CProperty::kEditable, 0.8f,
                            nullptr, 0.0f, 0.0f, 0.0f), __FILE__, __LINE__);
    CFloat* turn = new CFloat("Turn Speed", offsetof(C, m_TurnSpeed), sizeof(float), nullptr, CProperty::kEditable,
                              600.0f, nullptr, 0.0f, 0.0f, 0.0f);
    // Stored in radians per second and shown to editors in degrees per second.
    turn->SetDisplayFormula(&RadToDegFormula, "Deg per Sec");
    AddProperty2(turn, __FILE__, __LINE__);
}

CShotStingerMissile::CShotStingerMissile() : m_Heading(kStraightUp), m_Life(kLifeUpdates), m_SearchDelay(0) {
    InitProperties();
}

CShotStingerMissile::~CShotStingerMissile() {
    SetTarget(nullptr);
    FreeProperties();
}

CPolygon2D* CShotStingerMissile::GetMissilePolygon() {
    static CPolygon2D s_Square;
    // Built on first use and shared by every missile: the square from (-1, -1) to (1, 1).
    if (s_Square.GetNumPoints() <= 2) {
        s_Square.AddPoint(-1.0f, -1.0f, uint32_t(-1));
        s_Square.AddPoint(1.0f, -1.0f, uint32_t(-1));
        s_Square.AddPoint(1.0f, 1.0f, uint32_t(-1));
        s_Square.AddPoint(-1.0f, 1.0f, uint32_t(-1));
        s_Square.Close();
    }
    return &s_Square;
}

void CShotStingerMissile::Initialize(CSprite* sprite) {
    CShotBasic::Initialize(sprite);
    // Launch set damping to 1, and the missile replaces it with its friction here, so this line
    // must come after the base call.
    sprite->m_Damping = m_Friction;
    sprite->m_FramePosition = 0.0f;
    sprite->m_FrameIndex = 0;
    m_SearchDelay = 0;
    // The heading restarts straight up to match the upward velocity that Launch gave.
    m_Heading = kStraightUp;
}

void CShotStingerMissile::SetTarget(CSprite* brickSprite) {
    CPlayfieldBrickServices* bricks = Bricks();
    // The old target's claim is given back and its pointer unregistered before a new one is taken,
    // so a missile adds at most one to any brick's count.
    if (CSprite* old = GetTarget()) {
        if (CBrickBase* brick = bricks->GetBrick(old))
            bricks->AddToTargetedByCount(brick, -1);
        RemovePointerToBeNulledWhenThisIsDeleted(m_pTargetBrick, &m_pTargetBrick);
    }
    m_pTarget = nullptr;
    m_pTargetBrick = nullptr;
    // A sprite without a brick leaves the missile with no target.
    CBrickBase* brick = brickSprite ? bricks->GetBrick(brickSprite) : nullptr;
    if (!brick)
        return;
    bricks->AddToTargetedByCount(brick, 1);
    m_pTarget = brickSprite;
    m_pTargetBrick = brickSprite->GetFirstAI();
    // Registered so that m_pTargetBrick is cleared when the brick's AI is deleted.
    AddPointerToBeNulledWhenThisIsDeleted(m_pTargetBrick, &m_pTargetBrick);
}

bool CShotStingerMissile::IsValidTarget(CSprite* sprite) const {
    if (!sprite || !IsOnScreen(sprite))
        return false;
    CPlayfieldBrickServices* bricks = Bricks();
    CBrickBase* brick = bricks->GetBrick(sprite);
    // A brick qualifies only when it counts toward winning and can be destroyed by shooting from
    // the missile's position.
    if (!brick || !bricks->NeedToDestroyToWin(brick) ||
        !bricks->CanBeDestroyedByShootingFrom(brick, m_pOwnerSprite->m_Position))
        return false;
    // The missile's own current target stays valid; any other brick must not be claimed by any
    // missile.
    return sprite == GetTarget() || bricks->GetTargetedByCount(brick) <= 0;
}

CSprite* CShotStingerMissile::FindTarget() const {
    // The brick chosen is the valid one in sight the least turn away, the
    // earliest in the list among equals. The line of sight is the costly
    // question, so the candidates are asked in order of their turn (taken off
    // a heap, most of them never) and the first one in sight wins, rather than
    // asking each that would beat the best so far in list order: the same
    // brick, for far fewer sweeps.
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield || !m_pOwnerSprite)
        return nullptr;
    CArrayPOD<CCandidate>& candidates = m_Candidates;
    candidates.SetNumItems(0);
    const CFPoint& here = m_pOwnerSprite->m_Position;
    uint32_t index = 0;
    for (CSprite* sprite = playfield->GetBrickList()->GetFirst(); sprite; sprite = sprite->m_pNext) {
        if (!IsValidTarget(sprite))
            continue;
        // Both angles lie in [0, 2pi), so after one wrap d falls in [0, pi].
        const float d = FAbs(Wrapped((sprite->m_Position - here).GetAngle0To2PIFast() - m_Heading));
        // True for every finite d; a NaN fails the test and is skipped.
        if (d < kNoTarget) {
            uint32_t bits;
            memcpy(&bits, &d, sizeof(bits));
            // Non-negative floats sort by their bit patterns as they do by value, so the key
            // orders by turn first and list position second: a turn of 0.25 comes before 0.5, and
            // two equal turns go by their index.
            candidates.Add({uint64_t(bits) << 32 | index++, sprite});
        }
    }
    CCandidate* heap = candidates.GetItems();
    // Heapifies bottom up, from the last parent to the root, into a min-heap on the key.
    for (uint32_t count = candidates.GetCount(), i = count / 2; i-- > 0;)
        SiftDown(heap, count, i);
    // Bricks hidden from here tend to hide behind the same few: the last one in the way is asked first.
    CSprite* blocker = nullptr;
    for (uint32_t count = candidates.GetCount(); count > 0;) {
        CSprite* nearest = heap[0].m_pSprite;
        // Only the candidate with the least turn is tested for line of sight. A blocked one is
        // popped by moving the last item to the root and sifting it down.
        if (!GetIsAnythingCollidableInTheWayBetweenHereAndThere(m_pOwnerSprite, nearest, &blocker))
            return nearest;
        heap[0] = heap[--count];
        SiftDown(heap, count, 0);
    }
    return nullptr;
}

// Moves heap[i] down past smaller children until neither child has a smaller key, writing the held
// item only once at the end.
void CShotStingerMissile::SiftDown(CCandidate* heap, uint32_t count, uint32_t i) {
    const CCandidate item = heap[i];
    for (;;) {
        uint32_t child = 2 * i + 1;
        if (child >= count)
            break;
        if (child + 1 < count && heap[child + 1].m_Key < heap[child].m_Key)
            ++child;
        if (heap[child].m_Key >= item.m_Key)
            break;
        heap[i] = heap[child];
        i = child;
    }
    heap[i] = item;
}

void CShotStingerMissile::Update(CSprite* sprite, unsigned int) {
    // m_Life counts down each update, and the missile dies when it reaches 0, whether or not it
    // has a target.
    if (m_Life > 0)
        --m_Life;
    if (m_Life == 0) {
        sprite->MarkDead();
        return;
    }
    if (!GetTarget()) {
        // A missile with no target dies once its y drops below 0, rather than at the shots'
        // kTopOfPlayfield.
        if (sprite->m_Position.y < 0.0f) {
            sprite->MarkDead();
            return;
        }
        if (m_SearchDelay != 0) {
            --m_SearchDelay;
        } else {
            SetTarget(FindTarget());
            // Searches run on one update in every kSearchEvery; with a value of 3 the pattern is
            // search, wait, wait, search.
            m_SearchDelay = kSearchEvery - 1;
        }
    }
    CSprite* target = GetTarget();
    if (target) {
        // Turn speed is given per second and capped per update. The default of 600 gives 10
        // radians, more than the pi a wrapped difference can reach, so at that setting the missile
        // faces its target at once.
        const float most = m_TurnSpeed / 60.0f;
        float d = Wrapped((target->m_Position - sprite->m_Position).GetAngle0To2PI() - m_Heading);
        d = d < -most ? -most : d > most ? most : d;
        m_Heading += d;
        // The heading is kept in [0, 2pi) for the frame choice and the next turn.
        if (m_Heading < 0.0f)
            m_Heading += kTwoPi;
        if (m_Heading >= kTwoPi)
            m_Heading -= kTwoPi;
    }
    CPlayfield* playfield = CPlayfield::Instance();
    if (CParticleGeneratorInfo* thrust = Generator(m_ThrustParticles)) {
        if (playfield) {
            // Exhaust leaves from a 4 by 4 rectangle, pointed opposite to the heading.
            float back = m_Heading + kPi;
            if (back >= kTwoPi)
                back -= kTwoPi;
            playfield->SpawnRectSparks2(&sprite->m_Position, kThrustHalfSize, kThrustHalfSize, back, thrust,
                                        playfield->GetMiddleEffectsList());
        }
    }
    // Thrust per update is Acceleration / 60 with a target and Acceleration times 0.01 without
    // one; the default of 10 gives about 0.17 or 0.1.
    sprite->SetAcceleration(m_Heading, m_Acceleration * (target ? 1.0f / 60.0f : 0.01f));
    // One frame per heading, frame 0 pointing right.
    const uint32_t frames = sprite->m_pSequence ? sprite->m_pSequence->GetTotalFrames() : 0;
    if (frames) {
        // With 16 frames, a heading of 3pi/2 gives position 12. The clamp keeps a heading that
        // rounds up to 2pi on the last frame.
        float position = m_Heading / kTwoPi * float(frames);
        if (position >= float(frames))
            position = float(frames - 1);
        sprite->m_FramePosition = position;
        sprite->m_FrameIndex = uint32_t(MMFloorFloatToLong(position));
    }
}

void CShotStingerMissile::HitBrick(CBrickBase* brick) {
    CPlayfieldBrickServices* bricks = Bricks();
    if (bricks->HitterShouldPass(brick, this))
        return;
    CSprite* brickSprite = bricks->GetSprite(brick);
    // The hit normal points from the brick's centre to the missile, or straight down when the
    // brick has no sprite.
    CFPoint n = brickSprite ? m_pOwnerSprite->m_Position - brickSprite->m_Position : CFPoint(0.0f, 1.0f);
    n.Normalize();
    bricks->WasHit(brick, this, n);
    Spend();
}

// ---- The search --------------------------------------------------------------------

bool IsOnScreen(CSprite* sprite) {
    // Without a collision polygon or a playfield, a sprite counts as off screen.
    CPolygon2D* polygon = sprite->GetCollisionPolygon();
    CPlayfield* playfield = CPlayfield::Instance();
    if (!polygon || !playfield)
        return false;
    const CRect bounds = polygon->GetBounds(sprite->m_Position);
    // A sprite is on screen when the bounds of its collision polygon, placed at its position,
    // touch the playfield's clip rectangle.
    return bounds.IsTouching(&playfield->GetClipRect());
}

bool GetIsAnythingCollidableInTheWayBetweenHereAndThere(CSprite* from, CSprite* to, CSprite** blocker) {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return false;
    // The target's solid bit is cleared for the sweep so the target cannot count as being in its
    // own way; afterwards only that bit is restored to what it was.
    const uint32_t solid = to->m_Flags & kSpriteSolid;
    to->m_Flags &= ~kSpriteSolid;
    CCollideInputs in;
    in.CalcNormalAndLength(&from->m_Position, &to->m_Position);
    // The check is handed a copy, so whatever it does to that point leaves the sprite's position
    // unchanged.
    CFPoint position = from->m_Position;
    const bool blocked = playfield->GetBrickList()->PolygonCheckBlocked(&position, &in, from, blocker);
    to->m_Flags |= solid;
    return blocked;
}
