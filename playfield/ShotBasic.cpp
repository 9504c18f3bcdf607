/*
 * Launches every shot straight up through one helper and gives each kind its own reaction to
 * bricks and balls. Straight shots read their art and speed from their own properties. The
 * splitter's shot copies its art, speed and split rules from the firing gun when it is
 * initialised. Each brick hit first asks the brick services whether the brick lets the shot
 * through, and a shot that reacts then ends itself with Spend.
 */
#include "playfield/ShotBasic.h"

#include <cstddef>

#include "foundation/Rand.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "playfield/AccessoryGunBasicDual.h"
#include "playfield/BallAI.h"
#include "playfield/PlayfieldServices.h"

namespace {

const float kNudge = 2.0f;          // a splitter shot pushes a brick by up to this per axis

// Straight up at speed pixels per second, never slowing.
void Launch(CSprite* sprite, unsigned int sequence, float speed) {
    sprite->SetFrameSequence(DefaultSequenceList.GetObject(sequence));
    // Speed is given per second and velocity per update: 500 pixels per second moves the sprite
    // 500 / 60, about 8.3 pixels up each update, since negative y is up.
    sprite->m_Velocity = CFPoint(0.0f, -speed / 60.0f);
    sprite->m_Damping = 1.0f;
}

bool LetsPass(CBrickBase* brick, const CHitterOfBricks* shot) {
    return CPlayfieldBrickServices::Get()->HitterShouldPass(brick, shot);
}

}  // namespace

// ---- Straight shots ----------------------------------------------------------------

DEFINE_CLASS_INFO(CShotBasic, CShotAI, 0.0f, true)
void CShotBasic::AddProperties() {
    typedef CTemplateValueProperty<float> CFloat;
    AddProperty2(new CListProperty("Shot Sequence", offsetof(CShotBasic, m_ShotSequence), sizeof(unsigned int), nullptr,
                                   &DefaultSequenceList, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    // Limited to 1 to 6000 pixels per second, 500 by default.
    AddProperty2(new CFloat("Shot Speed", "Pixels/Sec", offsetof(CShotBasic, m_ShotSpeed), sizeof(float), nullptr,
                            CProperty::kEditable, 500.0f, nullptr, 1.0f, 6000.0f, 0.0f), __FILE__, __LINE__);
}

void CShotBasic::Initialize(CSprite* sprite) {
    // The base call comes first: it attaches the AI and sets the timeout before the art and motion
    // are given.
    CShotAI::Initialize(sprite);
    Launch(sprite, m_ShotSequence, m_ShotSpeed);
}

void CShotBasic::Update(CSprite* sprite, unsigned int) {
    // Replaces the base update; the only work done per update is the check against the top wall at
    // y 10.
    if (sprite->m_Position.y < kTopOfPlayfield)
        sprite->MarkDead();
}

DEFINE_CLASS_INFO(CShotGunLaser, CShotBasic, 0.0f, false)
void CShotGunLaser::AddProperties() {
    AddProperty2(new CBoolProperty("Shots Hit Ball", offsetof(CShotGunLaser, m_ShotsHitBall), sizeof(bool), nullptr,
                                   CProperty::kEditable, false, nullptr), __FILE__, __LINE__);
}

void CShotGunLaser::HitBrick(CBrickBase* brick) {
    if (LetsPass(brick, this))
        return;
    // The normal (0, 1) points down, towards the side that a shot from below strikes.
    CPlayfieldBrickServices::Get()->WasHit(brick, this, CFPoint(0.0f, 1.0f));
    Spend();
}

void CShotGunLaser::HitBall(CBallAI* ball) {
    // Without "Shots Hit Ball" the laser flies on through balls without being spent.
    if (!m_ShotsHitBall)
        return;
    ball->HitByObject(m_pOwnerSprite);
    Spend();
}

DEFINE_CLASS_INFO(CShotBigGunMissile, CShotBasic, 0.0f, false)
void CShotBigGunMissile::AddProperties() {}

void CShotBigGunMissile::HitBrick(CBrickBase* brick) {
    if (LetsPass(brick, this))
        return;
    // The blast reaches 1.1 times a brick's neighbourhood and goes off after a 0.01 second fuse.
    CPlayfieldBrickServices::Get()->DestroyAndExplodeNeighbors(brick, kBlastScale, kBlastFuse);
    Spend();
}

// ---- The ball splitter's shot ------------------------------------------------------

DEFINE_CLASS_INFO(CShotGunBallSplitter, CShotAI, 0.0f, false)
void CShotGunBallSplitter::AddProperties() {}

void CShotGunBallSplitter::Initialize(CSprite* sprite, CAccessoryGunBallSplitter* gun) {
    CShotAI::Initialize(sprite);
    Launch(sprite, gun->GetSplitShotSequence(), gun->GetSplitShotSpeed());
    // The split rules are copied at launch, so changing the gun later does not alter shots already
    // in flight.
    m_LargeSplitCount = gun->GetSplitCountForLargeBalls();
    m_LargeSpeedFactor = gun->GetSpeedIncreaseOnLargeBallSplit();
    m_LargeToSmall = gun->GetLargeBallsSplitToSmall();
    m_SmallSplitCount = gun->GetSplitCountForSmallBalls();
    m_SmallSpeedFactor = gun->GetSpeedIncreaseOnSmallBallSplit();
    m_ParticleGenerator = gun->GetParticleGenerator();
    // Particle time is given in seconds and turned into updates here: 0.5 seconds gives 30.
    m_ParticleUpdates = uint32_t(RoundSpriteCoordinate(gun->GetParticleTime() * 60.0f));
}

void CShotGunBallSplitter::Update(CSprite* sprite, unsigned int) {
    // The splitter derives straight from CShotAI, so it repeats the straight shots' top-wall check
    // using their constant.
    if (sprite->m_Position.y < CShotBasic::kTopOfPlayfield)
        sprite->MarkDead();
}

void CShotGunBallSplitter::HitBrick(CBrickBase* brick) {
    if (LetsPass(brick, this))
        return;
    // Each axis gets its own random push within plus or minus kNudge, drawn from NetRand.
    const float a = NetRand.Rand(-kNudge, kNudge);
    const float b = NetRand.Rand(-kNudge, kNudge);
    CPlayfieldBrickServices::Get()->AddVelocity(brick, CFPoint(a, b));
    Spend();
}

void CShotGunBallSplitter::HitBall(CBallAI* ball) {
    // Small balls use the small rules. A large ball uses the large rules and is first made small
    // when the gun asks for that.
    uint32_t count = m_SmallSplitCount;
    float factor = m_SmallSpeedFactor;
    if (!ball->IsSmall()) {
        if (m_LargeToSmall)
            ball->EnableSmallMode();
        count = m_LargeSplitCount;
        factor = m_LargeSpeedFactor;
    }
    // A factor of exactly 1 skips the speed change.
    if (factor != 1.0f)
        ball->AdjustSpeed(factor);
    // With the defaults a large ball becomes 3 balls. A count of 0 or 1 only pushes the ball
    // through HitByObject, as the laser does.
    if (count > 1)
        ball->Multiply(count, m_ParticleGenerator, m_ParticleUpdates);
    else
        ball->HitByObject(m_pOwnerSprite);
    Spend();
}
