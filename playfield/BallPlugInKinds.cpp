/*
 * Holds the behaviour of the ball plug-ins with code of their own: the rail ball's pass-through
 * test, the acid ball's dissolve, the converter ball's spawning of small trapped balls, and the
 * bomb ball's overlay and detonation. The acid, converter and bomb plug-ins register their
 * properties through two small templates. Fire and rail balls register none. DrawBallOverlay
 * serves the Draw hooks of both the converter and the bomb. Every hook reaches the ball's sprite
 * through m_pBall and does nothing when there is none.
 */
#include "playfield/BallPlugInKinds.h"

#include <cstddef>

#include "foundation/Rand.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "images/FrameInterface.h"
#include "objects/FloatProperty.h"
#include "objects/ListProperty.h"
#include "playfield/BallAI.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "sound/SoundList.h"

namespace {

typedef CTemplateValueProperty<float> CFloat;

const float kDegreesToRadians = 0.017453294f;

template <class C>
void AddList(const char* name, unsigned offset, CVirtualArray* list) {
    C::AddProperty2(new CListProperty(name, offset, sizeof(unsigned int), nullptr, list, CProperty::kEditable,
                                      nullptr, nullptr, false),
                    __FILE__, __LINE__);
}

template <class C>
void AddFloat(const char* name, const char* units, unsigned offset, float value, float minimum = 0.0f,
              float maximum = 0.0f) {
    C::AddProperty2(new CFloat(name, units, offset, sizeof(float), nullptr, CProperty::kEditable, value, nullptr,
                               minimum, maximum, 0.0f),
                    __FILE__, __LINE__);
}

// Shared null guard: a plug-in not yet attached has a null m_pBall.
CLayeredSprite* SpriteOf(const CBallAI* ball) {
    return ball ? ball->GetOwnerSprite() : nullptr;
}

}  // namespace

void DrawBallOverlay(CBallAI* ball, uint32_t index, CFrameInterface* surface) {
    CLayeredSprite* sprite = SpriteOf(ball);
    // Index 0 means no overlay, and an index at or past the list's end is ignored, so unset or
    // stale data draws nothing.
    if (!sprite || !index || index >= DefaultSequenceList.GetNumItems())
        return;
    CSequence* sequence = DefaultSequenceList.GetObject(index);
    // Only the sequence's current ambient frame is drawn, at the sprite's integer position with
    // the sequence's own blit type.
    if (CFrame* frame = sequence ? sequence->GetpFrameAmbientAnimation() : nullptr)
        surface->Blit(frame, sprite->m_IntPosition.x, sprite->m_IntPosition.y, sequence->GetBlitType());
}

// ---- Fire and rail -----------------------------------------------------------------

DEFINE_CLASS_INFO(CBallPlugInFireBall, CBallPlugInType1, 0.0f, false)
void CBallPlugInFireBall::AddProperties() {}

DEFINE_CLASS_INFO(CBallPlugInRailBall, CBallPlugInType1, 0.0f, false)
void CBallPlugInRailBall::AddProperties() {}

bool CBallPlugInRailBall::GetShouldPassThrough(CShouldPassThroughParams* params) {
    CPlayfieldBrickServices* bricks = CPlayfieldBrickServices::Get();
    // GetBrick takes a non-const sprite, hence the const_cast on the other sprite.
    CBrickBase* brick = bricks->GetBrick(const_cast<CSprite*>(params->m_pOther));
    // Sprites that are not bricks stay solid, as do indestructible obstacles; every other brick is
    // passed through.
    return brick && !bricks->IsAnIndestructibleObstacle(brick);
}

// ---- Acid --------------------------------------------------------------------------

DEFINE_CLASS_INFO(CBallPlugInAcidBall, CBallPlugInType1, 0.0f, false)
void CBallPlugInAcidBall::AddProperties() {
    typedef CBallPlugInAcidBall C;
    AddList<C>("Dissolve Effect Mask", offsetof(C, m_DissolveEffectMask), &DefaultSequenceList);
    AddList<C>("Dissolve Effect Overlay", offsetof(C, m_DissolveEffectOverlay), &DefaultSequenceList);
    AddList<C>("Dissolve Sound", offsetof(C, m_DissolveSound), &SoundList);
}

void CBallPlugInAcidBall::AcidDestoyedBrick(CBrickBase* brick) {
    CLayeredSprite* ball = SpriteOf(m_pBall);
    CPlayfieldBrickServices* bricks = CPlayfieldBrickServices::Get();
    CSprite* brickSprite = bricks->GetSprite(brick);
    if (!ball || !brickSprite)
        return;
    ball->PlaySound(m_DissolveSound);
    // The mask spreads from where the ball touched, in whole pixels from the brick's position.
    const int32_t x = RoundSpriteCoordinate(ball->m_Position.x - brickSprite->m_Position.x);
    const int32_t y = RoundSpriteCoordinate(ball->m_Position.y - brickSprite->m_Position.y);
    bricks->Dissolve(brick, m_DissolveEffectMask, m_DissolveEffectOverlay, x, y);
}

// ---- Converter ---------------------------------------------------------------------

DEFINE_CLASS_INFO(CBallConverterBall, CBallPlugIn, 0.0f, false)
void CBallConverterBall::AddProperties() {
    typedef CBallConverterBall C;
    AddList<C>("Overlay Sequence", offsetof(C, m_OverlaySequence), &DefaultSequenceList);
    // Defaults: 200 pixels per second, within 45 degrees either way.
    AddFloat<C>("Starting Speed", "Pixels/Sec", offsetof(C, m_StartingSpeed), 200.0f);
    AddFloat<C>("Starting Angle", "Degrees", offsetof(C, m_StartingAngle), 45.0f);
}

void CBallConverterBall::Draw(CDrawParams* params) {
    DrawBallOverlay(m_pBall, m_OverlaySequence, params->m_pSurface);
}

void CBallConverterBall::BallDestroyedBrick(CDestroyedBrickParams* params) {
    CPlayfield* playfield = CPlayfield::Instance();
    CSprite* brick = CPlayfieldBrickServices::Get()->GetSprite(params->m_pBrick);
    if (!playfield || !brick)
        return;
    CLayeredSprite* sprite = new CLayeredSprite;
    // Both the float and the integer positions are copied, so the new ball starts exactly where
    // the brick sprite was.
    sprite->m_Position = brick->m_Position;
    sprite->m_IntPosition = brick->m_IntPosition;
    sprite->SetLastPosition(&brick->m_Position);
    const float a = m_StartingAngle * kDegreesToRadians;
    // Points along +y at 200/60, about 3.33 pixels per update by default, then turns by a uniform
    // random angle within ±45 degrees.
    CFPoint v(0.0f, m_StartingSpeed / 60.0f);
    v.Rotate(NetRand.Rand(-a, a));
    CBallAI* ai = new CBallAI;
    ai->Initialize(sprite, nullptr, true);
    sprite->m_Velocity = v;
    // The new ball is marked trapped and small and goes to the playfield's trapped ball list.
    ai->SetTrapped(true);
    ai->EnableSmallMode();
    playfield->GetTrappedBallList()->Add(sprite);
}

// ---- Bomb --------------------------------------------------------------------------

DEFINE_CLASS_INFO(CBallPlugInBombBall, CBallPlugIn, 0.0f, false)
void CBallPlugInBombBall::AddProperties() {
    typedef CBallPlugInBombBall C;
    AddList<C>("Idle Overlay Sequence", offsetof(C, m_IdleOverlaySequence), &DefaultSequenceList);
    AddList<C>("Charged Overlay Sequence", offsetof(C, m_ChargedOverlaySequence), &DefaultSequenceList);
    AddList<C>("Detonate Sequence", offsetof(C, m_DetonateSequence), &DefaultSequenceList);
    AddList<C>("Detonate Sound", offsetof(C, m_DetonateSound), &SoundList);
    AddFloat<C>("Radius Of Explosion X", "Pixels", offsetof(C, m_RadiusX), 100.0f);
    AddFloat<C>("Radius Of Explosion Y", "Pixels", offsetof(C, m_RadiusY), 100.0f);
    AddFloat<C>("Explosion Delay", "Seconds", offsetof(C, m_ExplosionDelay), 0.1f);
}

void CBallPlugInBombBall::Draw(CDrawParams* params) {
    // The charge state alone picks which overlay is drawn.
    DrawBallOverlay(m_pBall, m_Charged ? m_ChargedOverlaySequence : m_IdleOverlaySequence, params->m_pSurface);
}

bool CBallPlugInBombBall::Detonate() {
    CLayeredSprite* ball = SpriteOf(m_pBall);
    // Returns false with no sound or effect when uncharged or detached.
    if (!m_Charged || !ball)
        return false;
    ball->PlaySound(m_DetonateSound);
    if (CPlayfield* playfield = CPlayfield::Instance())
        if (m_DetonateSequence)
            playfield->CreateExplosion(ball, DefaultSequenceList.GetObject(m_DetonateSequence));
    CPlayfieldBrickServices::Get()->ExplodeNeighbors(ball, m_RadiusX, m_RadiusY, m_ExplosionDelay);
    // Cleared so later calls return false until Charge, which IncrementLevel also calls.
    m_Charged = false;
    return true;
}
