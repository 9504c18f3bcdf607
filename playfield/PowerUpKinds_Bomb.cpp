// The bomb capsule: it ticks on its way down, a ball that meets it after its
// first moments destroys it for points, and a ship that catches it explodes.

#include "playfield/PowerUpKinds.h"

#include <cstddef>

#include "framework/LayeredSprite.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/StringProperty.h"
#include "playfield/DavUVidoza.h"
#include "playfield/Playfield.h"
#include "playfield/BallAI.h"
#include "playfield/PlayerAI.h"
#include "sound/Sound.h"
#include "sound/SoundDevice.h"
#include "sound/SoundList.h"

namespace {
// How long, in seconds, the board shows the destroyed-by-ball string.
const float kBoardSeconds = 4.0f;
}

DEFINE_CLASS_INFO(CPowerUpBomb, CPowerUpBase, 0.0f, false)
void CPowerUpBomb::AddProperties() {
    AddProperty2(new CListProperty("Dropped Sound", offsetof(CPowerUpBomb, m_DroppedSound), sizeof(unsigned int),
                                   nullptr, &SoundList, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CListProperty("Destroyed By Ball Particle Gen", offsetof(CPowerUpBomb, m_DestroyedByBallParticles),
                                   sizeof(unsigned int), nullptr, &ParticleGeneratorInfoList, CProperty::kEditable,
                                   nullptr, nullptr, false), __FILE__, __LINE__);
    AddProperty2(new CListProperty("Destroyed By Ball Sound", offsetof(CPowerUpBomb, m_DestroyedByBallSound),
                                   sizeof(unsigned int), nullptr, &SoundList, CProperty::kEditable, nullptr, nullptr,
                                   false), __FILE__, __LINE__);
    // Defaults to 1000 points, added in HitBall when a ball destroys an armed bomb.
    AddProperty2(new CIntProperty("Destroyed By Ball score", offsetof(CPowerUpBomb, m_DestroyedByBallScore),
                                  sizeof(int), (int*)nullptr, CProperty::kEditable, 1000, nullptr, 0, 0),
                 __FILE__, __LINE__);
    AddProperty2(new CJStringProperty("Destroyed By Ball String", offsetof(CPowerUpBomb, m_DestroyedByBallString),
                                      sizeof(CLocalizedStringProperty), (CLocalizedStringProperty*)nullptr,
                                      CProperty::kEditable, "", nullptr), __FILE__, __LINE__);
    AddProperty2(new CListProperty("Ship Explode Particle Gen", offsetof(CPowerUpBomb, m_ShipExplodeParticles),
                                   sizeof(unsigned int), nullptr, &ParticleGeneratorInfoList, CProperty::kEditable,
                                   nullptr, nullptr, false), __FILE__, __LINE__);
    AddProperty2(new CListProperty("Ship Explode Sequence", offsetof(CPowerUpBomb, m_ShipExplodeSequence),
                                   sizeof(unsigned int), nullptr, &DefaultSequenceList, CProperty::kEditable, nullptr,
                                   nullptr, false), __FILE__, __LINE__);
}

// The sound pointer starts null, so the destructor's release does nothing for a bomb that was
// never initialised.
CPowerUpBomb::CPowerUpBomb() : m_pDroppedSound(nullptr), m_Age(0) {
    InitProperties();
}

CPowerUpBomb::~CPowerUpBomb() {
    // The copy is released before FreeProperties, while m_DroppedSound still names the list entry
    // it was locked from.
    ReleaseDroppedSound();
    FreeProperties();
}

// Stops the copy, unlocks it in the sound list and destroys it through the sound device when one
// exists. It then clears the pointer, so a second call returns at once.
void CPowerUpBomb::ReleaseDroppedSound() {
    if (!m_pDroppedSound)
        return;
    m_pDroppedSound->Stop();
    SoundList.UnlockPrivateCopyOf(int(m_DroppedSound));
    if (CSoundDevice* device = CSoundDevice::Instance())
        device->DestroySound(m_pDroppedSound);
    m_pDroppedSound = nullptr;
}

void CPowerUpBomb::Initialize(CLayeredSprite* sprite) {
    CPowerUpBase::Initialize(sprite);
    // A capsule that is initialised again first lets go of the copy from its previous drop.
    ReleaseDroppedSound();
    // Its own copy, so that every falling bomb ticks and stops on its own.
    if (m_DroppedSound)
        m_pDroppedSound = SoundList.LockPrivateCopyOf(int(m_DroppedSound));
    if (m_pDroppedSound)
        m_pDroppedSound->Play(0);
    // The age restarts here, so arming counts from this drop.
    m_Age = 0;
}

void CPowerUpBomb::Update(CSprite* sprite, unsigned int a) {
    CPowerUpBase::Update(sprite, a);
    // Counts updates since Initialize. HitBall ignores balls while this is 12 or less, so a ball
    // can destroy the bomb from its 13th update on.
    ++m_Age;
}

void CPowerUpBomb::HitBall(CBallAI*) {
    // A freshly dropped bomb lets the ball that broke its brick fly through.
    if (m_Age <= kArmingUpdates || !m_pSprite)
        return;
    // The bomb is marked dead first. The board text, score, sound and sparks that follow are
    // feedback drawn from the bomb's own settings.
    m_pSprite->MarkDead();
    // The string shows at medium size for kBoardSeconds. Without a board it is skipped, while the
    // score and sound still apply.
    if (CDavUVidoza* board = CDavUVidoza::Instance())
        board->Set(&m_DestroyedByBallString.GetLocalString(), CDavUVidoza::kMedium, kBoardSeconds, false);
    CPlayfield* playfield = CPlayfield::Instance();
    if (playfield)
        playfield->AddToScore(m_DestroyedByBallScore);
    m_pSprite->PlaySound(m_DestroyedByBallSound);
    // A particle index past the end of the generator list spawns nothing, as does a missing
    // playfield. The disc sparks use 10 and 40 here, where the ship explosion uses 50 and 90.
    if (playfield && m_DestroyedByBallParticles < ParticleGeneratorInfoList.GetNumItems())
        playfield->SpawnSparks2(&m_pSprite->m_Position, kSparksDisc, 10.0f, 40.0f, 0.0f,
                                ParticleGeneratorInfoList.GetObject(m_DestroyedByBallParticles), nullptr, nullptr);
}

void CPowerUpBomb::HitPaddle(CLayeredSprite* ship) {
    // The base class's catch feedback runs first, even when there is no playfield or ship to
    // explode.
    CPowerUpBase::HitPaddle(ship);
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield || !ship)
        return;
    // These sparks appear at the ship rather than at the capsule. The sequence index gets the same
    // range check before the explosion.
    if (m_ShipExplodeParticles < ParticleGeneratorInfoList.GetNumItems())
        playfield->SpawnSparks2(&ship->m_Position, kSparksDisc, 50.0f, 90.0f, 0.0f,
                                ParticleGeneratorInfoList.GetObject(m_ShipExplodeParticles), nullptr, nullptr);
    if (m_ShipExplodeSequence < DefaultSequenceList.GetNumItems())
        playfield->CreateExplosion(ship, DefaultSequenceList.GetObject(m_ShipExplodeSequence));
    // The ship is hidden. When it carries an AI, that AI, taken as the player's, is handed the
    // ship through LanunchBall.
    ship->SetVisible(false);
    if (ship->m_pFirstAI)
        static_cast<CPlayerAI*>(ship->m_pFirstAI)->LanunchBall(ship);
}
