/*
 * Runs the laser ball: Activate turns the editable per-second settings into per-update figures,
 * taking 60 updates a second. Each Update then rolls a random number against the per-update chance
 * to fire, but only while the ball moves. A shot gets a new sprite at the ball and a
 * CShotBallLaser carrying its velocity, its art sequence and a frame turned to its heading. The
 * shot dies once its centre leaves fixed bounds. On a brick it reports a hit with a normal against
 * its flight and spends itself, unless the brick lets it pass.
 */
#include "playfield/BallLaser.h"

#include <cstddef>

#include "foundation/Rand.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "objects/FloatProperty.h"
#include "objects/ListProperty.h"
#include "playfield/BallAI.h"
#include "playfield/PlayfieldServices.h"
#include "sound/SoundList.h"

namespace {

typedef CTemplateValueProperty<float> CFloat;

const float kDegreesToRadians = 0.017453294f;
const float kTurnsPerRadian   = 0.15918498f;           // 1 / 2pi: a frame position per heading
// Compared with the velocity length times 60, so per-update velocity is judged in pixels per
// second.
const float kMovingSpeed      = 1.0f;                   // pixels per second below which the ball rests

}  // namespace

DEFINE_CLASS_INFO(CBallPlugInBallLaser, CBallPlugInType1, 0.0f, false)
void CBallPlugInBallLaser::AddProperties() {
    typedef CBallPlugInBallLaser C;
    AddProperty2(new CListProperty("Laser Shot Sequence", offsetof(C, m_LaserShotSequence), sizeof(unsigned int),
                                   nullptr, &DefaultSequenceList, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CFloat("Average Shot Delay", "Seconds", offsetof(C, m_AverageShotDelay), sizeof(float), nullptr,
                            CProperty::kEditable, 1.0f, nullptr, 0.1f, 60.0f, 0.0f), __FILE__, __LINE__);
    AddProperty2(new CListProperty("Shot Sound", offsetof(C, m_ShotSound), sizeof(unsigned int), nullptr, &SoundList,
                                   CProperty::kEditable, nullptr, nullptr, false), __FILE__, __LINE__);
    AddProperty2(new CFloat("Shot Speed", "Pixels/Sec", offsetof(C, m_ShotSpeed), sizeof(float), nullptr,
                            CProperty::kEditable, 500.0f, nullptr, 1.0f, 6000.0f, 0.0f), __FILE__, __LINE__);
    AddProperty2(new CFloat("Cone Center Off Ball Dir", "Degrees", offsetof(C, m_ConeCenter), sizeof(float), nullptr,
                            CProperty::kEditable, 180.0f, nullptr, -360.0f, 360.0f, 0.0f), __FILE__, __LINE__);
    AddProperty2(new CFloat("Shot Cone Range (+|-)", "Degrees", offsetof(C, m_ConeRange), sizeof(float), nullptr,
                            CProperty::kEditable, 135.0f, nullptr, 0.0f, 180.0f, 0.0f), __FILE__, __LINE__);
}

void CBallPlugInBallLaser::Activate(CActivateParams* params) {
    CBallPlugInType1::Activate(params);
    // With the default 1 second delay the chance is 1/60 per update, about one shot a second on
    // average. The property keeps the delay between 0.1 and 60 seconds. IncrementLevel later
    // doubles this value.
    m_ChanceToFire = 1.0f / (m_AverageShotDelay * 60.0f);
    // The default 500 pixels per second becomes about 8.33 pixels per update.
    m_ShotSpeedPerUpdate = m_ShotSpeed / 60.0f;
    // The defaults 180 ± 135 give a cone from 45 to 315 degrees off the ball's heading, so shots
    // never leave within 45 degrees of straight ahead.
    m_ConeLower = m_ConeCenter - m_ConeRange;
    m_ConeUpper = m_ConeCenter + m_ConeRange;
}

void CBallPlugInBallLaser::Update(CUpdateParams* params) {
    CBallPlugInType1::Update(params);
    CLayeredSprite* ball = m_pBall ? m_pBall->GetOwnerSprite() : nullptr;
    // Without a ball sprite, or below 1 pixel per second, no random number is drawn.
    if (!ball || ball->m_Velocity.GetLength() * 60.0f <= kMovingSpeed)
        return;
    // The draw is uniform in [0, 1), so a chance of 1/60 fires on about one update in sixty.
    if (!(NetRand.Rand(0.0f, 1.0f) < m_ChanceToFire))
        return;
    ball->PlaySound(m_ShotSound);
    CFPoint v = ball->m_Velocity;
    v.Normalize();
    v.Rotate(NetRand.Rand(m_ConeLower, m_ConeUpper) * kDegreesToRadians);
    v *= m_ShotSpeedPerUpdate;
    // Neither the sprite nor the shot is kept here; Initialize passes the sprite to
    // CShotAI::Initialize.
    CLayeredSprite* sprite = new CLayeredSprite;
    sprite->SetPosition(ball->m_Position.x, ball->m_Position.y);
    // The last position is set to the ball's position, the same point the shot starts from.
    sprite->SetLastPosition(&ball->m_Position);
    CShotBallLaser* shot = new CShotBallLaser;
    shot->Initialize(sprite, m_LaserShotSequence, v);
}

// ---- The shot ----------------------------------------------------------------------

DEFINE_CLASS_INFO(CShotBallLaser, CShotAI, 0.0f, false)
void CShotBallLaser::AddProperties() {}

void CShotBallLaser::Initialize(CLayeredSprite* sprite, unsigned int sequence, const CFPoint& velocity) {
    CShotAI::Initialize(sprite);
    CSpriteLayer* layer = sprite->AddLayer(DefaultSequenceList.GetObject(sequence));
    // A sequence of turned pictures shows the shot pointing along its flight.
    layer->SetCurFrame(1.0f - velocity.GetAngle0To2PI() * kTurnsPerRadian);
    sprite->m_Damping = 1.0f;
    sprite->m_Velocity = velocity;
}

void CShotBallLaser::Update(CSprite* sprite, unsigned int) {
    const CFPoint& p = sprite->m_Position;
    // Strict comparisons, so a centre exactly on a bound keeps the shot alive.
    if (p.x < kLeft || p.x > kRight || p.y < kTop || p.y > kBottom)
        sprite->MarkDead();
}

void CShotBallLaser::HitBrick(CBrickBase* brick) {
    CPlayfieldBrickServices* bricks = CPlayfieldBrickServices::Get();
    // Bricks that let this shot pass get no hit report and do not spend it.
    if (bricks->HitterShouldPass(brick, this))
        return;
    // The normal is the reversed unit flight direction: a shot moving (0, 8) reports (0, -1).
    CFPoint n = m_pOwnerSprite->m_Velocity * -1.0f;
    n.Normalize();
    bricks->WasHit(brick, this, n);
    // Spent only after WasHit, so the brick sees the shot while it is still live.
    Spend();
}
