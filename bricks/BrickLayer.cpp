/*
 * Runs the round-start brick laying for the plotter, on top of three shared helpers of the
 * abstract layer: finding the game's layer, deciding whether a sprite is a brick still to lay, and
 * revealing the rest before starting the round. StartLayingBricks spawns the layout's bricks
 * hidden and picks the first target. After that, Update runs once per step and moves the plotter
 * through a cycle: it moves to a brick, the carriage animation plays, the brick is shown, and the
 * next nearest brick is chosen. When no brick is left, the plotter drives to a parking place, goes
 * idle and calls RevealBricksAndStartRound. Draw paints the gears, bar and carriage from the same
 * position.
 */
#include "bricks/BrickLayer.h"

#include <cmath>

#include "bricks/BrickBase.h"
#include "bricks/BrickLayout.h"
#include "drawing/BlitTypes.h"
#include "foundation/Platform.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "objects/GeneralObjectArray.h"
#include "playfield/Playfield.h"
#include "sound/SoundList.h"

namespace {

const char      kBrickLayerName[]       = "Brick Layer";
const char      kBrickPlacedSound[]     = "Brick Placed.WAV";

// The plotter's fixed numbers.
const CFPoint   kStartPosition(34.0f, 620.0f);      // below the playfield
const CFPoint   kFirstReference(318.0f, 400.0f);    // the first brick is the one nearest this
const CFPoint   kParkingPlace(34.0f, 500.0f);
const float     kVerticalWeight         = 1.6666667f;   // 30 pixels up or down count as 50 across
const float     kFarthest               = 1e10f;
const float     kHorizontalLimit        = 3.3333335f;   // pixels per step at speed factor 1
const float     kVerticalLimit          = 2.5000002f;   // whatever the speed factor
const float     kArrivalSquared         = 0.010000001f; // 0.1 pixel, squared
const float     kParkingSpeedFactor     = 2.0f;
const float     kGearX                  = 320.0f;       // both gears and the bar hang here

struct CSpeedRamp { uint32_t m_AfterBricks; float m_Below, m_Add; };
const CSpeedRamp kPlotterRamps[] = {{1, 7.0f, 0.05f}, {19, 11.0f, 0.01f}};

// std::lround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3. The parts of the
// machine therefore land on the same pixel on either side of zero.
int32_t ToPixel(float value) {
    return int32_t(std::lround(value));             // halves away from zero
}

void BlitAt(CFrameInterface* surface, const CFrame* frame, float x, float y) {
    if (frame)
        surface->Blit(frame, ToPixel(x), ToPixel(y), &BlitTrans);
}

} // namespace

// ---- The abstract layer -------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickLayer, CObject, 1.0f, true)
void CBrickLayer::AddProperties() {}

// Any failure to read or cast the general object ends in FatalError, so callers may use the result
// without checking for null.
CBrickLayer* CBrickLayer::FindGameBrickLayer() {
    CGeneralObjectArray& general = CGeneralObjectArray::Instance();
    const int index = general.FindNoFail(kBrickLayerName);
    CBrickLayer* layer = TemplateSafeCast<CBrickLayer>(general.GetObject(uint32_t(index)));
    if (!layer) {
        CJString report;
        report.Format("The general object \"%s\" is not a brick layer, or it could not be read.", kBrickLayerName);
        FatalError("Fatal Data Error", report);
    }
    return layer;
}

// Visible sprites are skipped first, so a brick that has already been laid or shown is never
// chosen again. Kinds that are pre-spawned before the layer starts are left to be revealed by
// RevealBricksAndStartRound.
CBrickBase* CBrickLayer::GetBrickToLay(CSprite* sprite) {
    if (!sprite || (sprite->m_Flags & kSpriteVisible))
        return nullptr;
    CBrickBase* brick = TemplateSafeCast<CBrickBase>(sprite->m_pFirstAI);
    if (!brick || !brick->GetSpawnedByBrickLayer() || brick->ShouldBePreSpawnedBeforeBrickLayerStarts())
        return nullptr;
    return brick;
}

// Hidden bricks that the layer spawned are shown here whether or not they were laid, including the
// pre-spawned kinds, so a cancel leaves no brick hidden. Without a playfield nothing is shown and
// the round is not started.
void CBrickLayer::RevealBricksAndStartRound() {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return;
    for (CSprite* sprite = playfield->GetBrickList()->GetFirst(); sprite; sprite = sprite->m_pNext) {
        if (sprite->m_Flags & kSpriteVisible)
            continue;
        CBrickBase* brick = TemplateSafeCast<CBrickBase>(sprite->m_pFirstAI);
        if (brick && brick->GetSpawnedByBrickLayer())
            sprite->SetVisible(true);
    }
    playfield->DoneSpawningBricks();
}

// ---- The plotter ----------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickLayerZentraPloter, CBrickLayer, 1.0f, false)
void CBrickLayerZentraPloter::AddProperties() {}

// The four sequences are looked up by name in DefaultSequenceList once, at construction, and
// shared with the list rather than owned.
CBrickLayerZentraPloter::CBrickLayerZentraPloter()
    : m_Position(0.0f, 0.0f), m_Velocity(0.0f, 0.0f), m_State(kIdle), m_CarriagePhase(0.0f), m_CarriageRate(0.0f),
      m_SpeedFactor(0.0f), m_BricksLaid(0), m_pLayout(nullptr), m_pCurrentBrick(nullptr), m_Destination(0.0f, 0.0f) {
    InitProperties();
    m_pLeftGears = DefaultSequenceList.GetObject(uint32_t(DefaultSequenceList.FindNoFail("Brick Layer/Left Gears")));
    m_pRightGears = DefaultSequenceList.GetObject(uint32_t(DefaultSequenceList.FindNoFail("Brick Layer/Right Gears")));
    m_pBar = DefaultSequenceList.GetObject(uint32_t(DefaultSequenceList.FindNoFail("Brick Layer/Bar")));
    m_pCarriage = DefaultSequenceList.GetObject(uint32_t(DefaultSequenceList.FindNoFail("Brick Layer/Carriage")));
    // At speed factor 1 the carriage animation plays at its own rate. A
    // carriage without frames or rate plots at once rather than never.
    const uint32_t frames = m_pCarriage ? m_pCarriage->GetTotalFrames() : 0;
    const float fps = m_pCarriage ? m_pCarriage->GetFPS() : 0.0f;
    // The rate is fps / (frames × 60) of phase per step. For example, 15 frames at 30 fps gives 30
    // / 900 ≈ 0.0333, so 30 steps (0.5 s) run the whole animation, which matches the sequence's
    // own timing. The 1.0 fallback finishes a lay in one step.
    m_CarriageRate = frames && fps > 0.0f ? fps / (float(frames) * 60.0f) : 1.0f;
}

// The bricks are spawned before the first search, because FindBrickToSpawn only sees bricks
// already in the playfield's brick list. The counters and speed are reset so that a second round
// starts from the same state as the first.
void CBrickLayerZentraPloter::StartLayingBricks(CBrickLayout* layout) {
    m_pLayout = layout;
    if (layout)
        layout->SpawnAllBricks(true);
    m_Position = kStartPosition;
    m_Velocity = CFPoint(0.0f, 0.0f);
    m_SpeedFactor = 1.0f;
    m_BricksLaid = 0;
    m_pCurrentBrick = nullptr;
    SelectNextPosition();
}

CLayeredSprite* CBrickLayerZentraPloter::FindBrickToSpawn(const CFPoint& from) {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return nullptr;
    CSprite* nearest = nullptr;
    float best = kFarthest;
    // The comparison is strict, so of two equally near bricks the earlier one in the list wins.
    // With the vertical weight, a brick 30 pixels below counts as far as one 50 pixels across (30
    // × 1.6667 = 50), and the two tie.
    for (CSprite* sprite = playfield->GetBrickList()->GetFirst(); sprite; sprite = sprite->m_pNext) {
        if (!GetBrickToLay(sprite))
            continue;
        const float dx = sprite->m_Position.x - from.x;
        const float dy = (sprite->m_Position.y - from.y) * kVerticalWeight;
        const float distance = dx * dx + dy * dy;
        if (distance < best) {
            best = distance;
            nearest = sprite;
        }
    }
    return static_cast<CLayeredSprite*>(nearest);     // brick sprites are layered
}

void CBrickLayerZentraPloter::SelectNextPosition() {
    // Only the first brick is measured from the fixed reference point. Each later brick is the one
    // nearest to where the carriage now is.
    m_pCurrentBrick = FindBrickToSpawn(m_BricksLaid ? m_Position : kFirstReference);
    if (m_pCurrentBrick) {
        SetMoveToDest(m_pCurrentBrick->m_Position);
        return;
    }
    // A null layout marks the move to the parking place. HasArivedAtDest reads it to end the
    // laying instead of starting another lay.
    m_pLayout = nullptr;
    m_SpeedFactor = kParkingSpeedFactor;
    SetMoveToDest(kParkingPlace);
}

void CBrickLayerZentraPloter::SetMoveToDest(const CFPoint& destination) {
    m_Destination = destination;
    m_State = kMoving;
}

void CBrickLayerZentraPloter::Update() {
    if (m_State == kIdle)
        return;
    // Both ramps can add in the same step. For example, after 20 bricks at speed 6.98, the first
    // ramp gives 7.03 and the second gives 7.04. The speed keeps creeping up each step until it
    // reaches 11.
    for (const CSpeedRamp& ramp : kPlotterRamps)
        if (m_BricksLaid > ramp.m_AfterBricks && m_SpeedFactor < ramp.m_Below)
            m_SpeedFactor += ramp.m_Add;

    if (m_State == kMoving) {
        // The carriage folds back while it travels.
        if (m_CarriagePhase > 0.0f) {
            m_CarriagePhase -= m_CarriageRate * m_SpeedFactor;
            if (m_CarriagePhase < 0.0f)
                m_CarriagePhase = 0.0f;
        }
        const CFPoint d(m_Destination.x - m_Position.x, m_Destination.y - m_Position.y);
        const float across = m_SpeedFactor * kHorizontalLimit;
        // Each axis is clamped on its own, so the path is diagonal until the shorter axis arrives.
        // For example, d = (10, -1) at speed 1 gives a step of (3.33, -1).
        m_Velocity.x = PinValue(d.x, -across, across);
        m_Velocity.y = PinValue(d.y, -kVerticalLimit, kVerticalLimit);
        m_Position.x += m_Velocity.x;
        m_Position.y += m_Velocity.y;
        // The distance before this step's move: arrival shows a step late.
        if (d.x * d.x + d.y * d.y < kArrivalSquared)
            HasArivedAtDest();
    } else if (m_State == kLaying) {
        // The lay takes 1 / (rate × speed) steps. The phase is clamped at 1 so that the fold-back
        // during the next move starts from the animation's last frame.
        m_CarriagePhase += m_CarriageRate * m_SpeedFactor;
        if (m_CarriagePhase >= 1.0f) {
            m_CarriagePhase = 1.0f;
            DoneLayingABrick();
        }
    }
}

// Arrival with a layout starts a lay. Arrival without one means the parking place was reached and
// the laying is over.
void CBrickLayerZentraPloter::HasArivedAtDest() {
    if (!m_pLayout) {
        FinishedLayingAllBricks();
        return;
    }
    m_State = kLaying;
    m_CarriagePhase = 0.0f;
}

// The brick is shown only after its lay animation completes. The count is raised before
// SelectNextPosition so that the next search measures from the carriage position and the speed
// ramps see the new total.
void CBrickLayerZentraPloter::DoneLayingABrick() {
    SoundList.Play(kBrickPlacedSound);
    if (m_pCurrentBrick)
        m_pCurrentBrick->SetVisible(true);
    m_pCurrentBrick = nullptr;
    ++m_BricksLaid;
    SelectNextPosition();
}

void CBrickLayerZentraPloter::FinishedLayingAllBricks() {
    m_State = kIdle;
    m_pCurrentBrick = nullptr;
    RevealBricksAndStartRound();
}

// Calling this while idle does nothing, so the round cannot be started twice. Clearing the layout
// first keeps a pending lay from restarting.
void CBrickLayerZentraPloter::Cancel() {
    if (m_State == kIdle)
        return;
    m_pLayout = nullptr;
    FinishedLayingAllBricks();
}

void CBrickLayerZentraPloter::Draw(CFrameInterface* surface) {
    if (m_State == kIdle || !surface)
        return;
    // The gears turn as the bar rises and falls.
    const float fps = m_pLeftGears ? m_pLeftGears->GetFPS() : 0.0f;
    // The gear frame is read from the bar's height, using the sequence's FPS as the period in
    // pixels. For example, y = 620 with fps 24 gives fmod 20, and phase 1 − 20/24 ≈ 0.167. Moving
    // the bar turns the gears, and a still bar holds them still.
    const float gearPhase = 1.0f - std::fmod(m_Position.y, fps) / fps;
    const float y = m_Position.y;
    if (m_pLeftGears)
        BlitAt(surface, m_pLeftGears->GetpFrameFloat(gearPhase), kGearX, y);
    if (m_pRightGears)
        BlitAt(surface, m_pRightGears->GetpFrameFloat(gearPhase), kGearX, y);
    if (m_pBar)
        BlitAt(surface, m_pBar->GetpFrameFloat(0.0f), kGearX, y);
    if (m_pCarriage)
        BlitAt(surface, m_pCarriage->GetpFrameFloat(m_CarriagePhase), m_Position.x, y);
}
