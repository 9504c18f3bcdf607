/*
 * Defines four ambient background behaviours: fish crossing the screen, drifting plankton,
 * wandering debris and an animation replayed at timed intervals. Each one registers its editable
 * properties, and when attached it sets the sprite's position and velocity and adds one layer
 * built from a sequence index. On each update it loops or plays that layer and puts the sprite
 * back when it leaves its area. All randomness comes from LocalRand, and values such as the cached
 * sequences or the interval timer live on the AI object. That works because ApplyToPlayfield gives
 * every sprite its own clone.
 */
#include "backgrounds/DriftingCreatures.h"

#include <cstddef>

#include "bricks/BrickBase.h"
#include "foundation/Rand.h"
#include "foundation/TableMath.h"
#include "framework/LayeredSprite.h"
#include "framework/Polygon2D.h"
#include "framework/Sequence.h"
#include "objects/FloatProperty.h"
#include "objects/Formula.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"
#include "objects/PointProperty.h"
#include "playfield/Playfield.h"

namespace {

// The float properties below take a name, a unit label, an offset, a default, a range and a step.
typedef CTemplateValueProperty<float> CFloat;

// The playfield area plankton and debris start in and wrap over.
constexpr int32_t kAreaRight  = 626;
// Wrapping uses 0..626 across and 0..480 down, with 626 matching the ball's right wall when the
// scoreboard shows.
constexpr int32_t kAreaBottom = 480;

// Index 0 means no sequence. It never looks up the list.
CSequence* SequenceOf(uint32_t index) {
    return index ? DefaultSequenceList.GetObject(index) : nullptr;
}

// The creature's one layer, at a random frame when asked, or none at all when
// its sequence is missing. The random frame comes from LocalRand: these
// sprites are not recorded, so a draw from NetRand would desync a demo
// replayed at another detail level.
CSpriteLayer* AddCreatureLayer(CSprite* sprite, CSequence* sequence, bool randomFrame) {
    if (!sequence)
        return nullptr;
    // Relies on the sprite being a CLayeredSprite, as ApplyToPlayfield creates.
    CSpriteLayer* layer = static_cast<CLayeredSprite*>(sprite)->AddLayer(sequence);
    if (randomFrame)
        layer->SetCurFrame(CSpriteLayer::s_RandomFrameSelectionDisabled ? 0.0f : LocalRand.Rand(0.0f, 1.0f));
    else
        layer->SetCurFrame(0.0f);
    return layer;
}

// Null when AddCreatureLayer added nothing, so every update copes with a creature that has no
// sequence.
CSpriteLayer* CreatureLayer(CSprite* sprite) {
    CLayeredSprite* layered = static_cast<CLayeredSprite*>(sprite);
    return layered->GetNumLayers() ? layered->GetLayer(0) : nullptr;
}

void AddSequenceProperty(CClassInfo* info, const char* name, size_t offset) {
    info->AddProperty2(new CListProperty(name, unsigned(offset), sizeof(uint32_t), nullptr, &DefaultSequenceList,
                                           CProperty::kEditable, nullptr, nullptr, false),
                         __FILE__, __LINE__);
}

// Speeds are edited in pixels per second between 0 and 10000. Callers multiply by
// kAmbientSecondsPerUpdate to get the step for each update.
void AddSpeedProperty(CClassInfo* info, const char* name, size_t offset, float value) {
    info->AddProperty2(new CFloat(name, "Pixels Per Second", unsigned(offset), sizeof(float), nullptr,
                                    CProperty::kEditable, value, nullptr, 0.0f, 10000.0f, 1.0f),
                         __FILE__, __LINE__);
}

// Random spawn coordinates within the area, taken from LocalRand like every other draw here.
int32_t RandomX() { return LocalRand.Rand(int32_t(0), kAreaRight); }
int32_t RandomY() { return LocalRand.Rand(int32_t(0), kAreaBottom); }

}  // namespace

// ---------------------------------------------------------------------------
// CFishAI

DEFINE_CLASS_INFO(CFishAI, CSpriteAIBackground, 1.0f, false)
void CFishAI::AddProperties() {
    AddSequenceProperty(SGetClassInfo(), "Left Sequence", offsetof(CFishAI, m_LeftSequence));
    AddSequenceProperty(SGetClassInfo(), "Right Sequence", offsetof(CFishAI, m_RightSequence));
    AddSpeedProperty(SGetClassInfo(), "Minimum Speed", offsetof(CFishAI, m_MinimumSpeed), 30.0f);
    AddSpeedProperty(SGetClassInfo(), "Maximum Speed", offsetof(CFishAI, m_MaximumSpeed), 50.0f);
    // SetPosition keeps y between 40 and 600 minus this value. The default of 100 gives 40..500,
    // and the maximum of 560 pins y at 40.
    AddProperty2(new CFloat("Min Distance From Bottom", "Pixels", offsetof(CFishAI, m_MinDistanceFromBottom),
                            sizeof(float), nullptr, CProperty::kEditable, 100.0f, nullptr, 0.0f, 560.0f, 1.0f),
                 __FILE__, __LINE__);
}

// The sequence pointers stay null until AttachedMessage resolves them.
CFishAI::CFishAI() : m_pLeftSequence(nullptr), m_pRightSequence(nullptr) {
    InitProperties();
    ResetToDefault();
}

void CFishAI::AttachedMessage(CSprite* sprite) {
    sprite->m_Damping = 1.0f;
    // Resolved once here, because SetPosition swaps between the two pointers whenever the fish
    // turns around.
    m_pLeftSequence = SequenceOf(m_LeftSequence);
    m_pRightSequence = SequenceOf(m_RightSequence);
    // A fish shows both ways or not at all.
    AddCreatureLayer(sprite, m_pLeftSequence ? m_pRightSequence : nullptr, true);
    // The first placement picks x anywhere between the limits, so the fish of a new round are
    // already spread across the screen.
    SetPosition(static_cast<CLayeredSprite*>(sprite), true);
}

// Picks a side, a height and a speed. The sequence faces the direction of travel: coming from the
// right, the fish swims left and uses the left sequence.
void CFishAI::SetPosition(CLayeredSprite* sprite, bool randomX) {
    const float offset = LocalRand.Rand(-160.0f, -30.0f);
    const float y = LocalRand.Rand(40.0f, 600.0f - m_MinDistanceFromBottom);
    const bool fromRight = LocalRand.Rand(10u) > 4;
    const float base = fromRight ? 626.0f : 0.0f;
    const float direction = fromRight ? -1.0f : 1.0f;
    if (CSpriteLayer* layer = CreatureLayer(sprite))
        layer->SetSequence(fromRight ? m_pLeftSequence : m_pRightSequence);
    // The offset is negative and direction flips it, so a fish starts off screen. From the left x
    // is −160..−30; from the right x is 626 plus 30..160, which gives 656..786.
    float x = base + offset * direction;
    if (randomX)
        x = LocalRand.Rand(kLeftLimit, kRightLimit);
    const float speed = LocalRand.Rand(m_MinimumSpeed, m_MaximumSpeed);
    sprite->SetPosition(x, y);
    // Speed is scaled to a step for each update and carries the sign of direction. Vertical speed
    // is 0, so a fish swims level.
    sprite->m_Velocity.Set(speed * kAmbientSecondsPerUpdate * direction, 0.0f);
}

void CFishAI::Update(CSprite* sprite, unsigned int) {
    if (CSpriteLayer* layer = CreatureLayer(sprite))
        layer->AdvanceFrameLooped();
    // Once past either limit the fish is sent back to an edge, with a new side, height and speed.
    if (sprite->m_Position.x > kRightLimit || sprite->m_Position.x < kLeftLimit)
        SetPosition(static_cast<CLayeredSprite*>(sprite), false);
}

// ---------------------------------------------------------------------------
// CPlanktonAI

DEFINE_CLASS_INFO(CPlanktonAI, CSpriteAIBackground, 1.0f, false)
void CPlanktonAI::AddProperties() {
    AddSequenceProperty(SGetClassInfo(), "Sequence", offsetof(CPlanktonAI, m_Sequence));
    AddSpeedProperty(SGetClassInfo(), "Min Speed", offsetof(CPlanktonAI, m_MinSpeed), 0.0f);
    AddSpeedProperty(SGetClassInfo(), "Max Speed", offsetof(CPlanktonAI, m_MaxSpeed), 5.0f);
}

void CPlanktonAI::AttachedMessage(CSprite* sprite) {
    sprite->m_Damping = 1.0f;
    // Both components are drawn from the same non-negative range, so plankton drift right and down
    // only. That is why Update wraps only the right and bottom edges.
    const float low = m_MinSpeed * kAmbientSecondsPerUpdate, high = m_MaxSpeed * kAmbientSecondsPerUpdate;
    const float vx = LocalRand.Rand(low, high);
    const float vy = LocalRand.Rand(low, high);
    const int32_t x = RandomX();
    const int32_t y = RandomY();
    sprite->SetPosition(float(x), float(y));
    sprite->m_Velocity.Set(vx, vy);
    AddCreatureLayer(sprite, SequenceOf(m_Sequence), true);
}

void CPlanktonAI::Update(CSprite* sprite, unsigned int) {
    if (CSpriteLayer* layer = CreatureLayer(sprite))
        layer->AdvanceFrameLooped();
    // Crossing x 626 brings it back at x 0 and a random height. Crossing y 480 brings it back at y
    // 0 and a random x.
    if (sprite->m_Position.x > float(kAreaRight))
        sprite->SetPosition(0.0f, float(RandomY()));
    if (sprite->m_Position.y > float(kAreaBottom))
        sprite->SetPosition(float(RandomX()), 0.0f);
}

// ---------------------------------------------------------------------------
// CRandomDebrisAI

DEFINE_CLASS_INFO(CRandomDebrisAI, CSpriteAIBackground, 1.0f, false)
void CRandomDebrisAI::AddProperties() {
    AddSequenceProperty(SGetClassInfo(), "Sequence", offsetof(CRandomDebrisAI, m_Sequence));
    // Names a brick by its scripting name. When that brick has a collision polygon, debris starts
    // inside it.
    AddProperty2(new CObjectProperty("Path To Confine To", offsetof(CRandomDebrisAI, m_PathToConfineTo),
                                     sizeof(CScriptReferenceToTarget), nullptr,
                                     CScriptReferenceToTarget::SGetClassInfo(), CProperty::kEditable),
                 __FILE__, __LINE__);
    AddSpeedProperty(SGetClassInfo(), "Min Speed", offsetof(CRandomDebrisAI, m_MinSpeed), 0.0f);
    AddSpeedProperty(SGetClassInfo(), "Max Speed", offsetof(CRandomDebrisAI, m_MaxSpeed), 5.0f);
    struct CAngle { const char* name; size_t offset; float value; };
    const CAngle angles[] = {
        {"Min Angle", offsetof(CRandomDebrisAI, m_MinAngle), 0.0f},
        {"Max Angle", offsetof(CRandomDebrisAI, m_MaxAngle), 6.283186f},
    };
    for (const CAngle& angle : angles) {
        CFloat* property = new CFloat(angle.name, "Rad", unsigned(angle.offset), sizeof(float), nullptr,
                                      CProperty::kEditable, angle.value, nullptr, 0.0f, 6.283186f, 0.01f);
        // Angles are stored in radians from 0 to 2π and shown in degrees.
        property->SetDisplayFormula(&RadToDegFormula, "Deg");
        AddProperty2(property, __FILE__, __LINE__);
    }
}

// Angle 0 moves right, so narrowing Min and Max Angle narrows the spread of directions. The speed
// is already scaled for each update.
void CRandomDebrisAI::NewDirectionAndSpeed(CLayeredSprite* sprite) {
    const float speed = LocalRand.Rand(m_MinSpeed * kAmbientSecondsPerUpdate, m_MaxSpeed * kAmbientSecondsPerUpdate);
    const float angle = LocalRand.Rand(m_MinAngle, m_MaxAngle);
    sprite->m_Velocity.Set(speed * MMCos(angle), speed * MMSin(angle));
}

void CRandomDebrisAI::AttachedMessage(CSprite* sprite) {
    CLayeredSprite* layered = static_cast<CLayeredSprite*>(sprite);
    sprite->m_Damping = 1.0f;
    NewDirectionAndSpeed(layered);
    CPlayfield* playfield = CPlayfield::Instance();
    CBrickBase* brick = playfield ? playfield->FindBrickByScriptingName(m_PathToConfineTo) : nullptr;
    const CPolygon2D* polygon = brick ? brick->GetCollisionPolygon(nullptr) : nullptr;
    if (polygon) {
        const CFPoint origin = brick->GetStartPositionInScreenSpace();
        CRect bounds;
        polygon->GetBounds(&origin, &bounds);
        int32_t x = 0, y = 0;
        bool inside = false;
        // Rejection sampling inside the polygon's bounds. The polygon's points are relative to the
        // brick's start position, so the test subtracts that origin.
        for (int attempt = 0; attempt < 100 && !inside; ++attempt) {
            x = LocalRand.Rand(bounds.left, bounds.right);
            y = LocalRand.Rand(bounds.top, bounds.bottom);
            inside = polygon->PointInPoly(float(x) - origin.x, float(y) - origin.y);
        }
        if (!inside) {                                  // a polygon too thin to hit: anywhere in its bounds
            x = LocalRand.Rand(bounds.left, bounds.right);
            y = LocalRand.Rand(bounds.top, bounds.bottom);
        }
        sprite->SetPosition(float(x), float(y));
    } else {
        // With no playfield, brick or polygon, the debris starts anywhere in the area.
        const int32_t x = RandomX();
        const int32_t y = RandomY();
        sprite->SetPosition(float(x), float(y));
    }
    AddCreatureLayer(sprite, SequenceOf(m_Sequence), true);
}

void CRandomDebrisAI::Update(CSprite* sprite, unsigned int) {
    CLayeredSprite* layered = static_cast<CLayeredSprite*>(sprite);
    if (CSpriteLayer* layer = CreatureLayer(sprite))
        layer->AdvanceFrameLooped();
    // Each edge test sees what the one before it left.
    if (sprite->m_Position.x > 726.0f) {
        // Leaving more than 100 pixels past the right edge (x 726) brings it back at x −100 with a
        // new velocity. The other three edges use the same 100-pixel margin, with 580 as the
        // bottom.
        NewDirectionAndSpeed(layered);
        sprite->SetPosition(-100.0f, float(RandomY()));
    }
    if (sprite->m_Position.x < -100.0f) {
        NewDirectionAndSpeed(layered);
        sprite->SetPosition(726.0f, float(RandomY()));
    }
    if (sprite->m_Position.y > 580.0f) {
        NewDirectionAndSpeed(layered);
        sprite->SetPosition(float(RandomX()), -100.0f);
    }
    if (sprite->m_Position.y < -100.0f) {
        NewDirectionAndSpeed(layered);
        sprite->SetPosition(float(RandomX()), 580.0f);
    }
}

// ---------------------------------------------------------------------------
// CAnimateAtInterval

DEFINE_CLASS_INFO(CAnimateAtInterval, CSpriteAIBackground, 1.0f, false)
void CAnimateAtInterval::AddProperties() {
    AddSequenceProperty(SGetClassInfo(), "Sequence", offsetof(CAnimateAtInterval, m_Sequence));
    AddProperty2(new CPointProperty("Position", offsetof(CAnimateAtInterval, m_Position), sizeof(CPoint), nullptr,
                                    CProperty::kEditable, 0, 0, nullptr),
                 __FILE__, __LINE__);
    // These take seconds. The interval and its variation are edited, while the countdown is
    // read-only runtime state.
    AddProperty2(new CFloat("Time Between Animations", "Second", offsetof(CAnimateAtInterval, m_TimeBetweenAnimations),
                            sizeof(float), nullptr, CProperty::kEditable, 5.0f, nullptr, 0.0f, 100000000.0f, 0.5f),
                 __FILE__, __LINE__);
    AddProperty2(new CFloat("Time Variation", "Second", offsetof(CAnimateAtInterval, m_TimeVariation), sizeof(float),
                            nullptr, CProperty::kEditable, 0.0f, nullptr, 0.0f, 9999999.0f, 0.5f),
                 __FILE__, __LINE__);
    AddProperty2(new CFloat("Time Until Next Animation", nullptr, offsetof(CAnimateAtInterval, m_TimeUntilNextAnimation),
                            sizeof(float), nullptr, CProperty::kNotEditable, 0.0f, nullptr, 0.0f, 0.0f, 0.0f),
                 __FILE__, __LINE__);
}

CAnimateAtInterval::CAnimateAtInterval() : m_Position(0, 0) {
    InitProperties();
    ResetToDefault();
}

// Placed at a fixed position and set to frame 0, not a random frame. With a variation of 0 the
// timer starts at 0.
void CAnimateAtInterval::AttachedMessage(CSprite* sprite) {
    sprite->m_Damping = 1.0f;
    sprite->SetPosition(float(m_Position.x), float(m_Position.y));
    AddCreatureLayer(sprite, SequenceOf(m_Sequence), false);
    m_TimeUntilNextAnimation = LocalRand.Rand(-m_TimeVariation, m_TimeVariation);
}

// The timer counts down by one step each update while it is at least 0. Once it is negative, a
// frame advances on each update until AdvanceFrame returns true. Then the layer rewinds to frame 0
// and a new wait begins. With 5 between and 1 variation, the wait is 4..6 s.
void CAnimateAtInterval::Update(CSprite* sprite, unsigned int) {
    if (m_TimeUntilNextAnimation >= 0.0f) {
        m_TimeUntilNextAnimation -= kAmbientSecondsPerUpdate;
        return;
    }
    CSpriteLayer* layer = CreatureLayer(sprite);
    // Without a layer, each expiry of the timer just starts a new wait.
    if (!layer || layer->AdvanceFrame()) {
        if (layer)
            layer->SetCurFrame(0.0f);
        m_TimeUntilNextAnimation = m_TimeBetweenAnimations + LocalRand.Rand(-m_TimeVariation, m_TimeVariation);
    }
}
