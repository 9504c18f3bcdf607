/*
 * Lays bricks with a set of arms driven side by side, each arm running its own state machine
 * (idle, moving, laying). CBrickLayerArms spawns the layout's bricks once and forwards start,
 * update, draw and cancel to every arm. It ends the laying when no arm is still busy. Each arm
 * repeats a cycle: it picks the cheapest unlaid brick in its band and converts the brick's
 * position into a target arm frame (reach) and gear height. It then moves both toward that target
 * at capped speeds, shows the brick, and finally parks off screen. The head coordinates come from
 * the coordinate list attached to the arm sequence.
 */
#include "bricks/BrickLayerArms.h"

#include <cmath>
#include <cstddef>

#include "bricks/BrickBase.h"
#include "bricks/BrickLayout.h"
#include "drawing/BlitTypes.h"
#include "framework/LayeredSprite.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "framework/SequenceOfCoordinates.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "objects/ArrayProperty.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"
#include "playfield/Playfield.h"
#include "sound/SoundList.h"

namespace {

const char      kBrickPlacedSound[]     = "Brick Placed.WAV";
const float     kFarthest               = 1e10f;
// This is a starting gap larger than any real one, so a half that finds a head always records that
// head's gap.
const float     kNoGap                  = 9999.0f;
const float     kFirstHalfAbove         = 450.0f;   // points above this use the first half of the heads
const float     kSecondHalfBelow        = 150.0f;   // points below this the second half
const float     kReachWeight            = 5.0f;     // a frame of reach costs as much as 5 pixels of height
const float     kReachLimit             = 0.0066666673f;    // of the arm's frames per step at speed factor 1
const float     kHeightLimit            = 2.5000002f;       // pixels per step at speed factor 1
const float     kArrivalSquared         = 0.010000001f;
const float     kParkingSlowDown        = 0.25f;
const float     kCancelledHeight        = 999.0f;

struct CSpeedRamp { uint32_t m_AfterBricks; float m_Below, m_Add; };
const CSpeedRamp kArmRamps[] = {{4, 7.0f, 0.04f}, {19, 11.0f, 0.01f}};

void BlitAt(CFrameInterface* surface, const CFrame* frame, float x, float y) {
    if (frame)
        surface->Blit(frame, int32_t(std::lround(x)), int32_t(std::lround(y)), &BlitTrans);
}

} // namespace

// ---- The layer of arms ----------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickLayerArms, CBrickLayer, 1.0f, false)
void CBrickLayerArms::AddProperties() {
    typedef CArrayPOD<CBrickLayerArm*> CArms;
    const unsigned arms = offsetof(CBrickLayerArms, m_Arms);
    // The array property is built from the offsets of the CArrayPOD's count, capacity and item
    // pointer inside m_Arms. That lets the data file fill the arm list in place, with each element
    // read as a CBrickLayerArm object.
    AddProperty2(new CPropertyArrayProperty("Arms", unsigned(arms + CArms::CountOffset()), sizeof(uint32_t), nullptr,
                                            unsigned(arms + CArms::CapacityOffset()), sizeof(uint32_t), nullptr,
                                            unsigned(arms + CArms::ItemsOffset()), sizeof(CBrickLayerArm**), nullptr,
                                            arms, sizeof(CArms), nullptr, "m_Arms", CArms::ContainsPOD(),
                                            new CPObjectProperty("Arm", 0, sizeof(CBrickLayerArm*), nullptr,
                                                                 CBrickLayerArm::SGetClassInfo(),
                                                                 CProperty::kEditable, nullptr, nullptr),
                                            CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
}

// The bricks are spawned once here, before any arm searches, because each arm's first
// SelectNextPosition only finds bricks already in the playfield list.
void CBrickLayerArms::StartLayingBricks(CBrickLayout* layout) {
    m_Laying = 1;
    if (layout)
        layout->SpawnAllBricks(true);
    for (uint32_t i = 0; i < m_Arms.GetCount(); ++i)
        if (CBrickLayerArm* arm = m_Arms[i])
            arm->StartLayingBricks(layout);
}

// An arm is updated only while it is busy, and it is checked again afterwards, so an arm that
// parks during this step counts as done at once. With no arms, or all arms idle, the first Update
// finishes the laying.
void CBrickLayerArms::Update() {
    if (!m_Laying)
        return;
    bool workRemains = false;
    for (uint32_t i = 0; i < m_Arms.GetCount(); ++i) {
        CBrickLayerArm* arm = m_Arms[i];
        if (!arm)
            continue;
        if (arm->IsStillLaying())
            arm->Update();
        if (arm->IsStillLaying())
            workRemains = true;
    }
    if (!workRemains)
        FinishedLayingAllBricks();
}

// All arms are drawn regardless of m_Laying. Each idle arm returns on its own without drawing.
void CBrickLayerArms::Draw(CFrameInterface* surface) {
    for (uint32_t i = 0; i < m_Arms.GetCount(); ++i)
        if (CBrickLayerArm* arm = m_Arms[i])
            arm->Draw(surface);
}

bool CBrickLayerArms::IsStillLaying() {
    for (uint32_t i = 0; i < m_Arms.GetCount(); ++i)
        if (m_Arms[i] && m_Arms[i]->IsStillLaying())
            return true;
    return false;
}

// The arms are idled first, so the reveal that follows shows every brick still hidden, including
// bricks an arm was in the middle of laying.
void CBrickLayerArms::Cancel() {
    if (!m_Laying)
        return;
    for (uint32_t i = 0; i < m_Arms.GetCount(); ++i)
        if (CBrickLayerArm* arm = m_Arms[i])
            arm->Cancel();
    FinishedLayingAllBricks();
}

void CBrickLayerArms::FinishedLayingAllBricks() {
    m_Laying = 0;
    RevealBricksAndStartRound();
}

// ---- One arm --------------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickLayerArm, CObject, 1.0f, false)
void CBrickLayerArm::AddProperties() {
    typedef CBrickLayerArm C;
    typedef CTemplateValueProperty<float> CFloat;
    AddProperty2(new CListProperty("Gear", offsetof(C, m_Gear), sizeof(uint32_t), nullptr, &DefaultSequenceList,
                                   CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CListProperty("Arm", offsetof(C, m_Arm), sizeof(uint32_t), nullptr, &DefaultSequenceList,
                                   CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Left Bounds", offsetof(C, m_LeftBounds), sizeof(int32_t), nullptr,
                                  CProperty::kEditable, 0, nullptr, 0, 0),
                 __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Right Bounds", offsetof(C, m_RightBounds), sizeof(int32_t), nullptr,
                                  CProperty::kEditable, 0, nullptr, 0, 0),
                 __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Y Position When Off Screen", offsetof(C, m_YPositionWhenOffScreen),
                                  sizeof(int32_t), nullptr, CProperty::kEditable, 720, nullptr, 0, 0),
                 __FILE__, __LINE__);
    // The range allowed here is wide, but StartLayingBricks clamps the value to 0–100 percent.
    AddProperty2(new CFloat("Initial Position In Arm Sequence", "%", offsetof(C, m_InitialPositionInArmSequence),
                            sizeof(float), nullptr, CProperty::kEditable, 0.0f, nullptr, -1e9f, 1e9f, 1.0f),
                 __FILE__, __LINE__);
    // Index 0 of the particle list means no sparks, which DoneLayingABrick relies on.
    AddProperty2(new CListProperty("Placed Particle", offsetof(C, m_PlacedParticle), sizeof(uint32_t), nullptr,
                                   &ParticleGeneratorInfoList, CProperty::kEditable, "brick layer", nullptr, false),
                 __FILE__, __LINE__);
}

// The arm starts at the cancelled height so that nothing sits at a real height before
// StartLayingBricks sets the off-screen one.
CBrickLayerArm::CBrickLayerArm()
    : m_pGearSequence(nullptr), m_pArmSequence(nullptr), m_ArmHeight(kCancelledHeight), m_ArmReach(0.0f),
      m_HeightVelocity(0.0f), m_ReachVelocity(0.0f), m_State(kIdle), m_SpeedFactor(1.0f), m_BricksLaid(0),
      m_pLayout(nullptr), m_pCurrentBrick(nullptr), m_DestinationHeight(0.0f), m_DestinationReach(0.0f) {
    InitProperties();
    // Plain starting values; the "Placed Particle" default is looked up by
    // name when the arm is reset or read, once the particle list exists.
    m_Gear = m_Arm = m_PlacedParticle = 0;
    m_LeftBounds = m_RightBounds = 0;
    m_YPositionWhenOffScreen = 720;
    m_InitialPositionInArmSequence = 0.0f;
}

uint32_t CBrickLayerArm::GetTotalArmFrames() const {
    return m_pArmSequence ? m_pArmSequence->GetTotalFrames() : 0;
}

CFPoint CBrickLayerArm::GetHeadPosition(float frame, float height) const {
    const uint32_t frames = GetTotalArmFrames();
    const float last = frames ? float(frames - 1) : 0.0f;
    frame = PinValue(frame, 0.0f, last);
    CFPoint head(0.0f, 0.0f);
    if (m_pArmSequence) {
        // The frame is truncated and then scaled, because the coordinate list holds one entry per
        // raw frame while the sequence shows every Nth frame. For example, frame 3.7 with every 2
        // reads entry 6. A missing entry leaves the head at (0, 0) plus the height.
        const uint32_t entry = uint32_t(frame) * m_pArmSequence->GetUseEveryXFrames();
        const CSequenceOfCoordinates* heads = CSequenceOfCoordinates::GetSequenceOfCoordinates(m_pArmSequence);
        if (heads && heads->HasCoordinate(entry)) {
            const CPoint& at = heads->GetCoordinate(entry);
            head = CFPoint(float(at.x), float(at.y));
        }
    }
    head.y += height;
    return head;
}

uint32_t CBrickLayerArm::GetArmFrameIndexOfNerestPosition(const CFPoint& point) const {
    const CSequenceOfCoordinates* heads =
        m_pArmSequence ? CSequenceOfCoordinates::GetSequenceOfCoordinates(m_pArmSequence) : nullptr;
    if (!heads || !heads->GetCount())
        return 0;
    const uint32_t count = heads->GetCount();
    const uint32_t half = count / 2;
    struct CHalf { bool m_Searched; uint32_t m_From, m_To; uint32_t m_Best; float m_Gap; };
    // The halves overlap between heights 150 and 450, where both are searched. Any height at 450
    // or above is also above 150, so at least one half is always searched.
    CHalf halves[2] = {{point.y < kFirstHalfAbove, 0, half, 0, kNoGap},
                       {point.y > kSecondHalfBelow, half, count, 0, kNoGap}};
    bool found[2] = {false, false};
    for (uint32_t h = 0; h < 2; ++h) {
        CHalf& side = halves[h];
        if (!side.m_Searched)
            continue;
        float nearest = kNoGap;
        // Within each half only the horizontal distance picks the entry, and the strict comparison
        // keeps the earliest entry on ties. The vertical gap is then measured against the arm's
        // current height and used only to choose between the two halves.
        for (uint32_t i = side.m_From; i < side.m_To; ++i) {
            const CPoint& head = heads->GetCoordinate(i);
            const float across = std::fabs(point.x - float(head.x));
            if (across < nearest) {
                nearest = across;
                side.m_Best = i;
                side.m_Gap = std::fabs(point.y - (float(head.y) + m_ArmHeight));
                found[h] = true;
            }
        }
    }
    uint32_t entry = 0;
    // The second half wins only with a strictly smaller gap. With no head found, the result is
    // entry 0.
    if (found[1] && halves[1].m_Gap < halves[0].m_Gap)
        entry = halves[1].m_Best;
    else if (found[0])
        entry = halves[0].m_Best;
    const uint32_t every = m_pArmSequence->GetUseEveryXFrames();
    // The entry index is converted back to a frame index. For example, entry 7 with every 2 gives
    // frame 3.
    return every ? entry / every : entry;
}

float CBrickLayerArm::GetDistanceSquaredToPosition(const CFPoint& point) const {
    const uint32_t frame = GetArmFrameIndexOfNerestPosition(point);
    const CFPoint head = GetHeadPosition(float(frame), 0.0f);
    // v is the height change the arm needs to bring the head to the point, and r is the reach
    // change in frames. For example, 10 pixels and 2 frames cost 100 + (2 × 5)² = 200.
    const float v = (point.y - head.y) - m_ArmHeight;
    const float r = (float(frame) - m_ArmReach) * kReachWeight;
    return v * v + r * r;
}

CLayeredSprite* CBrickLayerArm::FindBrickToSpawn() const {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return nullptr;
    CSprite* cheapest = nullptr;
    float best = kFarthest;
    for (CSprite* sprite = playfield->GetBrickList()->GetFirst(); sprite; sprite = sprite->m_pNext) {
        const float x = sprite->m_Position.x;
        // The band is half-open, [Left, Right). Written as !(x < right), the test also rejects an
        // x that cannot be compared.
        if (x < float(m_LeftBounds) || !(x < float(m_RightBounds)) || !CBrickLayer::GetBrickToLay(sprite))
            continue;
        const float cost = GetDistanceSquaredToPosition(sprite->m_Position);
        if (cost < best) {
            best = cost;
            cheapest = sprite;
        }
    }
    return static_cast<CLayeredSprite*>(cheapest);    // brick sprites are layered
}

void CBrickLayerArm::StartLayingBricks(CBrickLayout* layout) {
    m_pGearSequence = DefaultSequenceList.GetObject(m_Gear);
    m_pArmSequence = DefaultSequenceList.GetObject(m_Arm);
    m_pLayout = layout;
    m_ArmHeight = float(m_YPositionWhenOffScreen);
    m_SpeedFactor = 1.0f;
    m_HeightVelocity = m_ReachVelocity = 0.0f;
    m_BricksLaid = 0;
    m_pCurrentBrick = nullptr;
    const uint32_t frames = GetTotalArmFrames();
    const float start = PinValue(m_InitialPositionInArmSequence, 0.0f, 100.0f);
    // The percent maps onto the frame range. For example, 50 percent of 21 frames gives 50 × 20 ×
    // 0.01 = frame 10.
    m_ArmReach = frames ? start * float(frames - 1) * 0.01f : 0.0f;
    SelectNextPosition();
}

void CBrickLayerArm::SelectNextPosition() {
    m_pCurrentBrick = FindBrickToSpawn();
    if (m_pCurrentBrick) {
        SetMoveToDest(m_pCurrentBrick->m_Position);
        return;
    }
    // Nothing left in the band: park, slower, with the arm folded the nearer way.
    m_pLayout = nullptr;
    // Parking cuts the ramped speed to a quarter but never below 1. For example, 8 becomes 2 and 3
    // becomes 1.
    m_SpeedFactor *= kParkingSlowDown;
    if (m_SpeedFactor < 1.0f)
        m_SpeedFactor = 1.0f;
    m_State = kMoving;
    m_DestinationHeight = float(m_YPositionWhenOffScreen);
    const uint32_t frames = GetTotalArmFrames();
    // The arm folds toward whichever end of its sequence is nearer. For example, with 20 frames a
    // reach of 12 (past 10) parks at 19, and anything else parks at 0.
    m_DestinationReach = frames && m_ArmReach > float(frames / 2) ? float(frames - 1) : 0.0f;
}

void CBrickLayerArm::SetMoveToDest(const CFPoint& point) {
    m_State = kMoving;
    const uint32_t frame = GetArmFrameIndexOfNerestPosition(point);
    m_DestinationReach = float(frame);
    // The height is chosen so that the head at that frame, plus the height, equals the brick's y.
    m_DestinationHeight = point.y - GetHeadPosition(float(frame), 0.0f).y;   // the head level with the brick
}

void CBrickLayerArm::Update() {
    if (m_State == kIdle)
        return;
    for (const CSpeedRamp& ramp : kArmRamps)
        if (m_BricksLaid > ramp.m_AfterBricks && m_SpeedFactor < ramp.m_Below)
            m_SpeedFactor += ramp.m_Add;

    if (m_State == kMoving) {
        const float dh = m_DestinationHeight - m_ArmHeight;
        const float dr = m_DestinationReach - m_ArmReach;
        // The reach cap scales with the sequence length, so a full sweep takes the same time for
        // any arm. For example, 30 frames at speed 1 gives 0.2 frames per step, and the whole
        // sweep takes 150 steps.
        const float reachLimit = float(GetTotalArmFrames()) * m_SpeedFactor * kReachLimit;
        const float heightLimit = kHeightLimit * m_SpeedFactor;
        m_ReachVelocity = PinValue(dr, -reachLimit, reachLimit);
        m_HeightVelocity = PinValue(dh, -heightLimit, heightLimit);
        m_ArmReach += m_ReachVelocity;
        m_ArmHeight += m_HeightVelocity;
        // Arrival is tested on the gap from before this step's move, with frames and pixels summed
        // together, so it registers one step late.
        if (dh * dh + dr * dr < kArrivalSquared)
            HasArivedAtDest();
    } else if (m_State == kLaying) {
        // An arm's lay takes a single step, with no animation, before it chooses its next brick.
        DoneLayingABrick();
    }
}

void CBrickLayerArm::HasArivedAtDest() {
    // With no layout left, the arm has reached its parking place and stops there, which ends its
    // part in CBrickLayerArms::Update.
    m_State = m_pLayout ? kLaying : kIdle;
}

void CBrickLayerArm::DoneLayingABrick() {
    CLayeredSprite* brick = m_pCurrentBrick;
    if (brick) {
        CPlayfield* playfield = CPlayfield::Instance();
        // The sparks are made only for a nonzero generator index and only when a playfield exists.
        // The sound and the reveal happen either way.
        if (m_PlacedParticle && playfield)
            playfield->SpawnBrickSparks(brick, ParticleGeneratorInfoList.GetObject(m_PlacedParticle), nullptr);
        SoundList.Play(kBrickPlacedSound);
        brick->SetVisible(true);
    }
    m_pCurrentBrick = nullptr;
    ++m_BricksLaid;
    SelectNextPosition();
}

void CBrickLayerArm::Draw(CFrameInterface* surface) {
    if (m_State == kIdle || !surface)
        return;
    if (m_pGearSequence) {
        const float fps = m_pGearSequence->GetFPS();
        // The offset of 1000 keeps the fmod argument non-negative for heights down to -1000.
        // Without it, a negative remainder would push the phase above 1.
        const float phase = 1.0f - std::fmod(m_ArmHeight + 1000.0f, fps) / fps;
        BlitAt(surface, m_pGearSequence->GetpFrameFloat(phase), 0.0f, m_ArmHeight);
    }
    // The reach is truncated to a whole frame. A negative reach is skipped rather than converted
    // to an unsigned value.
    if (m_pArmSequence && m_ArmReach >= 0.0f)
        BlitAt(surface, m_pArmSequence->GetpFrame(uint32_t(m_ArmReach)), 0.0f, m_ArmHeight);
}

void CBrickLayerArm::Cancel() {
    m_State = kIdle;
    m_ArmReach = 0.0f;
    m_pLayout = nullptr;
    m_pCurrentBrick = nullptr;
    // The arm is moved to the cancelled height, out of view, and its current brick is dropped.
    // Showing that brick is left to CBrickLayerArms' reveal.
    m_ArmHeight = kCancelledHeight;
}
