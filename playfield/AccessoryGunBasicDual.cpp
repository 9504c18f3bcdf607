/*
 * Defines a ship accessory with three gun layers whose left and right guns fire clones of a
 * configured shot, plus three subclasses that share that behaviour. AddProperties exposes art,
 * timing, recoil, shot offset and sound settings to the object system, and Initialize must run
 * first to show the guns and set the firing state. Update runs once per frame, advancing the gun
 * art, easing recoil back and counting down the cool-down that Use checks before firing. Use
 * alternates between the left and right guns unless both are set to fire, and FireShot places each
 * new shot relative to the ship.
 */
#include "playfield/AccessoryGunBasicDual.h"

#include <cstddef>

#include "framework/LayeredSprite.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"
#include "playfield/ShotAI.h"
#include "playfield/ShotBasic.h"
#include "sound/SoundList.h"

namespace {

typedef CTemplateValueProperty<float> CFloat;

// Builds an editable property that stores an index into DefaultSequenceList as an unsigned int
// member; it serves each gun's art and the ball splitter's shot art.
CListProperty* SequenceProperty(const char* name, unsigned offset) {
    return new CListProperty(name, offset, sizeof(unsigned int), nullptr, &DefaultSequenceList, CProperty::kEditable,
                             nullptr, nullptr, false);
}

// Keeps the float offset exact while the integer offset follows it, so a recoil of 3.5 shows as 3
// pixels and one of -0.5 shows as 0.
void SetGunOffsetY(CSpriteLayer* gun, float y) {
    gun->m_FloatOffset.y = y;
    gun->m_Offset.y = int32_t(y);       // truncated towards zero
}

}  // namespace

// ---- The dual gun ------------------------------------------------------------------

DEFINE_CLASS_INFO(CAccessoryGunBasicDual, CShipAccessory, 1.0f, true)
void CAccessoryGunBasicDual::AddProperties() {
    typedef CAccessoryGunBasicDual C;
    AddProperty2(SequenceProperty("Left Gun Sequence", offsetof(C, m_LeftGunSequence)), __FILE__, __LINE__);
    AddProperty2(SequenceProperty("Right Gun Sequence", offsetof(C, m_RightGunSequence)), __FILE__, __LINE__);
    AddProperty2(SequenceProperty("Top Gun Sequence", offsetof(C, m_TopGunSequence)), __FILE__, __LINE__);
    // Stored in seconds; Use turns it into a count of updates at 60 per second.
    AddProperty2(new CFloat("Min Time Between Shots", "Seconds", offsetof(C, m_MinTimeBetweenShots), sizeof(float),
                            nullptr, CProperty::kEditable, 0.15f, nullptr, 0.0f, 600.0f, 0.0f), __FILE__, __LINE__);
    AddProperty2(new CPObjectProperty("Shot Type", offsetof(C, m_pShotType), sizeof(CObject*), nullptr,
                                      CShotAI::SGetClassInfo(), CProperty::kEditable, nullptr, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CFloat("Recoil Recover Speed", "Pixels/Sec", offsetof(C, m_RecoilRecoverSpeed), sizeof(float),
                            nullptr, CProperty::kEditable, 10.0f, nullptr, 0.0f, 6000.0f, 0.0f), __FILE__, __LINE__);
    AddProperty2(new CFloat("Recoil Distance", "Pixels", offsetof(C, m_RecoilDistance), sizeof(float), nullptr,
                            CProperty::kEditable, 3.5f, nullptr, -100.0f, 100.0f, 0.0f), __FILE__, __LINE__);
    // The left gun fires at minus this offset and the right gun at plus it, so the default 33
    // places the two guns' shots 66 pixels apart.
    AddProperty2(new CIntProperty("Shot Origin X", "Pixel Offset", offsetof(C, m_ShotOriginX), sizeof(int), nullptr,
                                  CProperty::kEditable, 33, nullptr, 0, 200), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Shot Origin y", "Pixel Offset", offsetof(C, m_ShotOriginY), sizeof(int), nullptr,
                                  CProperty::kEditable, -8, nullptr, -100, 100), __FILE__, __LINE__);
    AddProperty2(new CListProperty("Shot Sound", offsetof(C, m_ShotSound), sizeof(unsigned int), nullptr, &SoundList,
                                   CProperty::kEditable, nullptr, nullptr, false), __FILE__, __LINE__);
}

void CAccessoryGunBasicDual::Initialize(CLayeredSprite* ship) {
    CShipAccessory::Initialize(ship);
    // The three arrays pair by index, so each layer gets the sequence chosen in its own property.
    CSpriteLayer* guns[] = {m_pLeftGun, m_pRightGun, m_pTopGun};
    const unsigned int art[] = {m_LeftGunSequence, m_RightGunSequence, m_TopGunSequence};
    for (uint32_t i = 0; i < 3; ++i) {
        guns[i]->m_Flags |= kLayerDrawn;
        guns[i]->SetSequence(DefaultSequenceList.GetObject(art[i]));
    }
    // The first accepted press fires the right gun, and a cool-down of 1 makes Use ignore presses
    // until one Update has run.
    m_FiringMode = kFireRight;
    m_ShotsPerGun = 1;
    m_CoolDown = 1;
}

void CAccessoryGunBasicDual::Update(float frame) {
    if (!m_pShip)
        return;
    // All three layers advance to the same frame, including the top gun, which never fires or
    // recoils.
    m_pLeftGun->SetCurFrame(frame);
    m_pRightGun->SetCurFrame(frame);
    m_pTopGun->SetCurFrame(frame);
    // Only a gun pushed down comes back; one lifted by a negative recoil stays.
    const float recover = m_RecoilRecoverSpeed / 60.0f;
    // With the defaults, a recoil of 3.5 pixels recovers at 10/60 pixels per update, so a gun is
    // back at rest after about 21 updates.
    CSpriteLayer* const recoiling[] = {m_pLeftGun, m_pRightGun};
    for (CSpriteLayer* gun : recoiling)
        if (gun->m_FloatOffset.y > 0.0f) {
            const float y = gun->m_FloatOffset.y - recover;
            // Clamping at zero makes recovery stop exactly at rest instead of crossing into a
            // lifted offset.
            SetGunOffsetY(gun, y > 0.0f ? y : 0.0f);
        }
    if (m_CoolDown)
        --m_CoolDown;
}

void CAccessoryGunBasicDual::Use() {
    if (m_CoolDown || !m_pShip)
        return;         // the press is lost, not queued
    if (m_FiringMode == kFireLeft || m_FiringMode == kFireBoth) {
        SetGunOffsetY(m_pLeftGun, m_RecoilDistance);
        FireShot(-m_ShotOriginX, m_ShotOriginY);
    }
    if (m_FiringMode == kFireRight || m_FiringMode == kFireBoth) {
        SetGunOffsetY(m_pRightGun, m_RecoilDistance);
        FireShot(m_ShotOriginX, m_ShotOriginY);
    }
    // The mode only alternates between left and right; kFireBoth stays as it is and fires both
    // guns on every accepted press.
    if (m_FiringMode != kFireBoth)
        m_FiringMode = m_FiringMode == kFireLeft ? kFireRight : kFireLeft;
    // With the default 0.15 seconds this gives 9 updates before another press can fire.
    m_CoolDown = RoundSpriteCoordinate(m_MinTimeBetweenShots * 60.0f);
    // The sound plays on every accepted press, even when no shot type is set and FireShot makes
    // nothing.
    m_pShip->PlaySound(m_ShotSound);
}

void CAccessoryGunBasicDual::FireShot(int dx, int dy) {
    if (!m_pShotType)
        return;
    // Each clone of the shot type gets its own new sprite at the same point, and a failed clone is
    // skipped without stopping the rest.
    for (int32_t i = 0; i < m_ShotsPerGun; ++i) {
        CShotAI* shot = static_cast<CShotAI*>(m_pShotType->CloneObject(__FILE__, __LINE__));
        if (!shot)
            continue;
        CSprite* sprite = new CSprite;
        sprite->SetPosition(m_pShip->m_Position.x + float(dx), m_pShip->m_Position.y + float(dy));
        shot->Initialize(sprite);
    }
}

// Takes ownership of shot and deletes the previous shot type, so the caller must not delete shot
// or keep using the old pointer.
void CAccessoryGunBasicDual::SetShotType(CShotAI* shot) {
    delete m_pShotType;
    m_pShotType = shot;
}

// ---- The laser gun and the big gun: the dual gun under their own class ---------------

DEFINE_CLASS_INFO(CAccessoryGunLaser, CAccessoryGunBasicDual, 1.0f, false)
void CAccessoryGunLaser::AddProperties() {}

DEFINE_CLASS_INFO(CAccessoryBigGun, CAccessoryGunBasicDual, 1.0f, false)
void CAccessoryBigGun::AddProperties() {}

// ---- The ball splitter -------------------------------------------------------------

DEFINE_CLASS_INFO(CAccessoryGunBallSplitter, CAccessoryGunBasicDual, 1.0f, false)
void CAccessoryGunBallSplitter::AddProperties() {
    typedef CAccessoryGunBallSplitter C;
    AddProperty2(SequenceProperty("Shot Sequence", offsetof(C, m_ShotSequence)), __FILE__, __LINE__);
    AddProperty2(new CFloat("Shot Speed", "Pixels/Sec", offsetof(C, m_ShotSpeed), sizeof(float), nullptr,
                            CProperty::kEditable, 400.0f, nullptr, 1.0f, 6000.0f, 0.0f), __FILE__, __LINE__);
    AddProperty2(new CBoolProperty("Large Balls split to Small", offsetof(C, m_LargeBallsSplitToSmall), sizeof(bool),
                                   nullptr, CProperty::kEditable, true, nullptr), __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Split Count for Large Balls", "X", offsetof(C, m_SplitCountForLargeBalls),
                                   sizeof(unsigned int), nullptr, CProperty::kEditable, 3, nullptr, 1, 16),
                 __FILE__, __LINE__);
    AddProperty2(new CFloat("Speed Increase on Large Ball Split", "Pixels/Sec",
                            offsetof(C, m_SpeedIncreaseOnLargeBallSplit), sizeof(float), nullptr, CProperty::kEditable,
                            1.0f, nullptr, 0.1f, 10.0f, 0.0f), __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Split Count for Small Balls", "X", offsetof(C, m_SplitCountForSmallBalls),
                                   sizeof(unsigned int), nullptr, CProperty::kEditable, 1, nullptr, 1, 16),
                 __FILE__, __LINE__);
    AddProperty2(new CFloat("Speed Increase on Small Ball Split", "Pixels/Sec",
                            offsetof(C, m_SpeedIncreaseOnSmallBallSplit), sizeof(float), nullptr, CProperty::kEditable,
                            1.0f, nullptr, 0.1f, 10.0f, 0.0f), __FILE__, __LINE__);
    AddProperty2(new CFloat("Particles/Time For Ball Particle Gen", "Sec", offsetof(C, m_ParticleTime), sizeof(float),
                            nullptr, CProperty::kEditable, 0.33f, nullptr, 0.1f, 10.0f, 0.0f), __FILE__, __LINE__);
    AddProperty2(new CListProperty("Particles/Temporary Split Ball Particle Gen", offsetof(C, m_ParticleGenerator),
                                   sizeof(unsigned int), nullptr, &ParticleGeneratorInfoList, CProperty::kEditable,
                                   nullptr, nullptr, false), __FILE__, __LINE__);
}

// Fires the ordinary shots first and then always adds one ball splitter shot at the same point,
// even when no shot type is set, passing this accessory to it; it relies on Use having already
// checked m_pShip.
void CAccessoryGunBallSplitter::FireShot(int dx, int dy) {
    CAccessoryGunBasicDual::FireShot(dx, dy);
    CSprite* sprite = new CSprite;
    sprite->SetPosition(m_pShip->m_Position.x + float(dx), m_pShip->m_Position.y + float(dy));
    (new CShotGunBallSplitter)->Initialize(sprite, this);
}
