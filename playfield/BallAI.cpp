/*
 * Implements one ball's set-up, plug-in handling, per-update step and speed keeping. Initialize
 * binds the AI to a sprite, resets its state, takes the start speed from the playfield's
 * difficulty, sets layer 0's art and clones any given plug-ins. Each Update runs the plug-ins,
 * brings the stored cruising speed in line with the sprite's velocity, slows every ball once the
 * round is complete, animates, bounces off the walls, emits temporary particles and then passes on
 * to the next AI. Plug-ins are owned in m_PlugIns; adding or clearing them, or switching to small
 * mode, ends in ReselectPropertSpriteArt so that the layer art and the plug-ins' art agree.
 */
#include "playfield/BallAI.h"

#include "framework/LayeredSprite.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Polygon2D.h"
#include "framework/Sequence.h"
#include "objects/Message.h"
#include "playfield/BallPlugIn.h"
#include "playfield/Playfield.h"

DEFINE_CLASS_INFO(CBallAI, CHitterOfBricks, 1.0f, true)
void CBallAI::AddProperties() {}

namespace {

// Pixels per update by difficulty: 200, 325, 410 and 520 pixels per second,
// and the gain of every bounce: 0.6, 0.75, 0.85 and 0.9 pixels per second.
const float kStartSpeeds[]          = {3.3333335f, 5.416667f, 6.8333335f, 8.666667f};
const float kBounceSpeedIncreases[] = {0.01f, 0.0125f, 0.014166668f, 0.015f};
// Both tables are indexed by difficulty. An index outside them falls back: the start speed to
// index 1's value, and the bounce increase to zero.
const uint32_t kDifficulties        = 4;

// Spaces `points` vertices evenly on a circle of `radius` about the origin, starting at (radius,
// 0) and turning 2π/points each step. For example, 12 points put a vertex every 30 degrees. The
// caller gets the new polygon.
CPolygon2D* NewCircle(float radius, uint32_t points) {
    CPolygon2D* polygon = new CPolygon2D;
    const float step = 6.2831855f / float(points);
    for (uint32_t i = 0; i < points; ++i) {
        CFPoint p(radius, 0.0f);
        p.Rotate(step * float(i));
        polygon->AddPoint(p.x, p.y, uint32_t(-1));
    }
    polygon->Close();
    return polygon;
}

}  // namespace

CBallAI::CBallAI()
    : m_pOwnerSprite(nullptr), m_Speed(0.0f), m_Small(false), m_Stopped(false), m_BouncedSinceLaunch(false),
      m_Trapped(false), m_NearlyHorizontalSince(0), m_BoostFramesLeft(0), m_BoostFramesTotal(0),
      m_BoostMultiplier(1.0f), m_TemporaryParticleFramesLeft(0), m_TemporaryParticleGenerator(0) {
    // Every member is already set by the initializer list: no boost, multiplier 1, not trapped or
    // stopped.
    InitProperties();
}

CBallAI::~CBallAI() {
    // Plug-ins are destroyed before the properties are freed.
    m_PlugIns.DestroyAll();
    FreeProperties();
}

// ---- Shared data ---------------------------------------------------------------------

CPolygon2D* CBallAI::GetNormalBallPolygon() {
    // Built on the first call and then shared by every ball, so no caller may delete or change it.
    static CPolygon2D* const polygon = NewCircle(9.0f, 12);
    return polygon;
}

CPolygon2D* CBallAI::GetSmallBallPolygon() {
    static CPolygon2D* const polygon = NewCircle(3.0f, 8);
    return polygon;
}

float CBallAI::GetStartSpeed(uint32_t difficulty) {
    // For example, difficulty 2 gives 6.8333335 pixels per update, while difficulty 7 falls back
    // to 5.416667.
    return difficulty < kDifficulties ? kStartSpeeds[difficulty] : kStartSpeeds[1];
}

float CBallAI::GetBounceSpeedIncrease(uint32_t difficulty) {
    // An unknown difficulty makes bounces add no speed.
    return difficulty < kDifficulties ? kBounceSpeedIncreases[difficulty] : 0.0f;
}

// ---- Set-up and queries --------------------------------------------------------------

void CBallAI::Initialize(CLayeredSprite* sprite, const CArrayPOD<CBallPlugIn*>* plugIns, bool small) {
    m_pOwnerSprite = sprite;
    m_NearlyHorizontalSince = 0;
    m_Trapped = false;
    bool attached = false;
    // Walks the sprite's AI chain so that re-initializing a ball on the same sprite does not
    // attach this AI twice.
    for (CSpriteAI* ai = sprite->GetFirstAI(); ai && !attached; ai = ai->GetNextAI())
        attached = ai == this;
    if (!attached)
        sprite->AttachAI(this);
    const CPlayfield* playfield = CPlayfield::Instance();
    // With no playfield, difficulty 1 is used.
    m_Speed = GetStartSpeed(playfield ? playfield->GetDifficultyType() : 1);
    m_BouncedSinceLaunch = false;
    m_BoostFramesLeft = 0;
    // Cleared here so that the EnableSmallMode call below is not skipped by its early return.
    m_Small = false;
    m_Stopped = false;
    m_BoostMultiplier = 1.0f;
    sprite->m_Damping = 1.0f;
    CSequence* ball = DefaultSequenceList.GetObject("Ball");
    // Layer 0 always carries the ball art; an existing layer is reused rather than a second one
    // being stacked.
    if (sprite->GetNumLayers())
        sprite->GetLayer(0)->SetSequence(ball);
    else
        sprite->AddLayer(ball);
    // Each plug-in is cloned so that this ball owns its own copies. AddPlugIn merges a repeated
    // class and drops incompatible ones as it goes.
    if (plugIns)
        for (uint32_t i = 0; i < plugIns->GetCount(); ++i)
            AddPlugIn(static_cast<CBallPlugIn*>((*plugIns)[i]->CloneObject(__FILE__, __LINE__)));
    if (small)
        EnableSmallMode();
    // Runs once more after size and plug-ins are settled, so the final art reflects both.
    ReselectPropertSpriteArt();
}

CPolygon2D* CBallAI::GetCollisionPolygon(CSprite*) {
    return m_Small ? GetSmallBallPolygon() : GetNormalBallPolygon();
}

float CBallAI::GetHitterStrength() const {
    // For example, a small ball with no one-hit plug-in returns 0.5; a small ball with a fire
    // plug-in that reports one-hit ability returns 1.0.
    return m_Small && !GetCanDestoyAnyDestructibleBrickInSingleHit() ? 0.5f : 1.0f;
}

bool CBallAI::GetCanDestoyAnyDestructibleBrickInSingleHit() const {
    for (uint32_t i = 0; i < m_PlugIns.GetCount(); ++i)
        if (m_PlugIns[i]->GetCanDestoyAnyDestructibleBrickInSingleHit())
            return true;
    return false;
}

bool CBallAI::IsSpecialBall2() const {
    return m_PlugIns.GetCount() != 0 || m_Small;
}

void CBallAI::GetPlayfieldClippingRectForBallPosition(CFRect* out) const {
    const float r = GetWallRadius();
    // With a normal ball (r = 11) the rectangle is left 22, top 21, right 615, bottom 620; with a
    // small ball (r = 3) it is 14, 13, 623, 620.
    out->SetRect(11.0f + r, 10.0f + r, 626.0f - r, kOutOfPlayY);
}

// ---- Plug-ins ------------------------------------------------------------------------

void CBallAI::AddPlugIn(CBallPlugIn* plugIn) {
    // A repeated class raises the held one's level; on the way, held plug-ins
    // that cannot live beside the newcomer go.
    for (uint32_t i = m_PlugIns.GetCount(); i-- > 0;) {
        // The loop runs backwards so that destroying entry i leaves the indices still to be
        // visited unchanged. Incompatible entries removed before a same-class match is found stay
        // removed.
        CBallPlugIn* held = m_PlugIns[i];
        if (held->GetClassInfo() == plugIn->GetClassInfo()) {
            CBallPlugIn::CIncrementLevelParams level;
            held->IncrementLevel(&level);
            // On a match the newcomer is deleted, so the caller must not touch plugIn after this
            // call.
            delete plugIn;
            return;
        }
        if (!held->GetCanBeUsedAtSameTimeAs(plugIn))
            m_PlugIns.DestroyByIndex(i);
    }
    // Only a class not already held gets here: it is appended, attached to this ball, activated
    // and then given its art.
    m_PlugIns.Add(plugIn);
    plugIn->AttachToBall(this);
    CBallPlugIn::CActivateParams activate;
    plugIn->Activate(&activate);
    ReselectPropertSpriteArt();
}

CBallPlugIn* CBallAI::HasPlugIn(const CClassInfo* kind) const {
    // IsA matches subclasses too; the earliest one added wins.
    for (uint32_t i = 0; i < m_PlugIns.GetCount(); ++i)
        if (m_PlugIns[i]->IsA(kind))
            return m_PlugIns[i];
    return nullptr;
}

void CBallAI::RemovePlugIn(CBallPlugIn* plugIn) {
    const uint32_t i = m_PlugIns.Find(plugIn);
    // A plug-in that is not held leaves the list unchanged.
    if (i != kArrayAbsent)
        m_PlugIns.DestroyByIndex(i);
}

void CBallAI::DisableSpecialMode2() {
    m_Small = false;
    // Every plug-in is destroyed, not just detached.
    m_PlugIns.DestroyAll();
    ReselectPropertSpriteArt();
}

void CBallAI::EnableSmallMode() {
    // Already small: nothing changes and the art is not reselected.
    if (m_Small)
        return;
    m_Small = true;
    ReselectPropertSpriteArt();
}

void CBallAI::ReselectPropertSpriteArt() {
    // Layer 0 restarts at frame 0 of its new sequence; afterwards each plug-in, in the order
    // added, may adjust the art. The plug-ins run even when there is no owner sprite.
    if (m_pOwnerSprite && m_pOwnerSprite->GetNumLayers()) {
        CSpriteLayer* layer = m_pOwnerSprite->GetLayer(0);
        layer->SetSequence(DefaultSequenceList.GetObject(m_Small ? "Small Ball" : "Ball"));
        layer->SetCurFrame(0.0f);
    }
    CBallPlugIn::CReselectArtParams params;
    for (uint32_t i = 0; i < m_PlugIns.GetCount(); ++i)
        m_PlugIns[i]->ReselectPropertSpriteArt(&params);
}

void CBallAI::HandleMessage(CMessage* message) {
    for (uint32_t i = 0; i < m_PlugIns.GetCount(); ++i)
        if (m_PlugIns[i])
            m_PlugIns[i]->HandleMessage(message);
}

void CBallAI::Draw(CSprite*, CFrameInterface* surface) {
    CBallPlugIn::CDrawParams params = {surface};
    // Plug-ins draw in the order added, each receiving the target surface through params.
    for (uint32_t i = 0; i < m_PlugIns.GetCount(); ++i)
        m_PlugIns[i]->Draw(&params);
}

void CBallAI::UpdatePlugIns() {
    CBallPlugIn::CUpdateParams params;
    for (uint32_t i = 0; i < m_PlugIns.GetCount(); ++i)
        m_PlugIns[i]->Update(&params);
}

// ---- The step ------------------------------------------------------------------------

void CBallAI::Update(CSprite* sprite, unsigned int a) {
    CLayeredSprite* ball = static_cast<CLayeredSprite*>(sprite);
    // Plug-ins update before the speed is reconciled, and the speed before the wall bounce, so a
    // bounce's speed gain acts on the corrected velocity.
    UpdatePlugIns();
    CalculateBallSpeed(ball);
    const CPlayfield* playfield = CPlayfield::Instance();
    // Velocity shrinks by a fifth each update once the round is complete: 5 becomes 4, then 3.2.
    // The next CalculateBallSpeed adopts each lower speed.
    if (playfield && playfield->IsRoundComplete())
        ball->m_Velocity *= 0.8f;
    if (ball->GetNumLayers())
        ball->GetLayer(0)->AdvanceFrameLooped();
    BounceOffWalls(ball);
    // A stopped ball keeps its remaining particle frames. The generator index is range-checked
    // before lookup.
    if (!m_Stopped && m_TemporaryParticleFramesLeft > 0) {
        --m_TemporaryParticleFramesLeft;
        if (m_TemporaryParticleGenerator < ParticleGeneratorInfoList.GetNumItems())
            if (CParticleGeneratorInfo* generator = ParticleGeneratorInfoList.GetObject(m_TemporaryParticleGenerator))
                if (CPlayfield* field = CPlayfield::Instance())
                    field->SpawnBallSparks2(ball, int(GetCurrentCoreRadius()), false, 0.0f, generator);
    }
    // Hands the step on to the next AI on the sprite.
    UpdateNext(sprite, a);
}

// The stored speed follows the real one, so every outside change sticks; while
// a boost runs the velocity is set from it instead.
void CBallAI::CalculateBallSpeed(CSprite* sprite) {
    // A trapped ball's stored speed is never updated from its velocity.
    if (m_Trapped)
        return;
    CFPoint& v = sprite->m_Velocity;
    const float length = v.GetLength();
    if (m_BoostFramesLeft <= 0) {
        // Only speeds above one pixel per second are adopted, so a nearly resting ball keeps its
        // last cruising speed. The playfield receives it in pixels per second.
        if (60.0f * length > 1.0f) {
            m_Speed = length;
            if (CPlayfield* playfield = CPlayfield::Instance())
                playfield->RecordBallSpeed(60.0f * m_Speed);
        }
        return;
    }
    if (length == 0.0f)
        return;                                 // a resting ball keeps its boost for later
    // The boost decays linearly: velocity = m_Speed × (1 + (multiplier − 1) × left / total). With
    // multiplier 2 over 10 frames, the first update gives 1.9 × m_Speed and the last exactly
    // m_Speed. m_Speed itself is untouched, so the cruising speed returns.
    --m_BoostFramesLeft;
    v.Normalize();
    if (m_BoostFramesLeft <= 0)
        v *= m_Speed;
    else
        v *= m_Speed * (1.0f + (m_BoostMultiplier - 1.0f) * float(m_BoostFramesLeft) / float(m_BoostFramesTotal));
}

void CBallAI::GiveSpeedBoost(float multiplier, unsigned int frames) {
    // The boosted speed applies at once. With frames 0 no boost runs, so the next update adopts
    // the boosted length as the new cruising speed.
    m_BoostFramesLeft = m_BoostFramesTotal = int32_t(frames);
    m_BoostMultiplier = multiplier;
    if (m_pOwnerSprite) {
        CFPoint& v = m_pOwnerSprite->m_Velocity;
        v.Normalize();
        v *= m_Speed * multiplier;
    }
}

void CBallAI::AdjustSpeed(float factor) {
    // At or above 25 pixels per update the ball is left alone. Otherwise both velocity and stored
    // speed scale, so the change survives CalculateBallSpeed: factor 0.5 on 6 gives 3, recorded as
    // 180 pixels per second.
    if (m_Speed >= kMostAdjustableSpeed)
        return;
    if (m_pOwnerSprite)
        m_pOwnerSprite->m_Velocity *= factor;
    m_Speed *= factor;
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->RecordBallSpeed(60.0f * m_Speed);
}

void CBallAI::SetTemporaryParticles(unsigned int particleGenerator, unsigned int frames) {
    m_TemporaryParticleGenerator = particleGenerator;
    // The count runs down only in Update, one per update while the ball is not stopped.
    m_TemporaryParticleFramesLeft = int32_t(frames);
}

void CBallAI::SendOutOfPlay() {
    // Only this ball's plug-ins hear it, through HandleMessage.
    CMessage outOfPlay("BallOutOfPlay");
    HandleMessage(&outOfPlay);
}

void CBallAI::Sparks(const char* normal, const char* small, bool fromEdge, float angle, float radius) {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield || !m_pOwnerSprite)
        return;
    // The generator is chosen by name for the ball's size; the radius is rounded to the nearest
    // pixel. Without a playfield, owner sprite or matching generator, nothing spawns.
    if (CParticleGeneratorInfo* generator = ParticleGeneratorInfoList.GetObject(m_Small ? small : normal))
        playfield->SpawnBallSparks2(m_pOwnerSprite, int(radius + 0.5f), fromEdge, angle, generator);
}
