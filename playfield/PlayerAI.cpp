/*
 * Runs the player's ship, and a controlless preview ship that only rocks. The constructor builds
 * the hull and six more layers and locks two private looped sounds. Each visible update places the
 * ship where the stick or mouse points, lets the shield trail, banks the hull and shows the
 * thrusters. It also carries any caught ball and passes "Shoot" to Fire. Fire launches a held ball
 * first, otherwise detonates bomb balls, otherwise uses the accessory. m_pCaughtBall is shared by
 * Update, CatchBall, LanunchBall and Fire.
 */
#include "playfield/PlayerAI.h"

#include <cmath>

#include "drawing/ScreenFrame.h"
#include "foundation/Rand.h"
#include "framework/ControlConfiguration.h"
#include "framework/JoyStick.h"
#include "framework/LayeredSprite.h"
#include "framework/Mouse.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"
#include "playfield/BallAI.h"
#include "playfield/BallPlugInKinds.h"
#include "playfield/PlayfieldServices.h"
#include "playfield/PowerUpBombBall.h"
#include "playfield/PowerUpTypeArray.h"
#include "playfield/ShipAccessory.h"
#include "sound/Sound.h"
#include "sound/SoundDevice.h"
#include "sound/SoundList.h"

namespace {

// Bit index into the control bits; TryToCatchBall also reads it to refuse catches while shooting.
const unsigned int kShootAction   = 0;
const float kPi                   = 3.1415927f;
const float kLaunchOffsetX        = 20.0f;          // a new ball waits right of the shield's centre
const float kLaunchOffsetY        = -23.0f;
const int32_t kCaughtBallJitter   = 5;              // the held ball's last position wobbles this far
const float kThrusterSpeedScale   = 16.666668f;     // a move of this many pixels quadruples the sparks
const float kThrusterHalfHeight   = 3.0f;
const char* const kCanCatchLoopName = "Electric/Can Catch.wav";
const char* const kHoldLoopName     = "Electric/Hold.wav";

struct CShieldKind { const char* m_pSequence; uint32_t m_AnchorX; };
// Indexed by m_ShieldSize 0..4: the shield's art and the half-width from its centre to the linkage
// anchors.
const CShieldKind kShieldKinds[CPlayerAI::kMaxShieldSize + 1] = {
    {"KZ Small Shield", 13}, {"KZ Small Shield 2", 20}, {"KZ Normal Shield", 16},
    {"KZ Long Shield", 21}, {"KZ Biggest Shield", 33},
};

// The layers after the hull, in layer order: art, offset, shown from the start.
struct CLayerKind { const char* m_pSequence; float m_X, m_Y; bool m_Shown; };
// Added after the hull in this order, so entry i becomes layer i + 1 and must match
// CPlayerShipLayers (shield 1, thrusters 2 and 3, guns 4 to 6).
const CLayerKind kLayerKinds[kShipLayerCount - 1] = {
    {"KZ Normal Shield", 0, 0, true},
    {"Player Parts/Thrust Left", 3, 12, false},
    {"Player Parts/Thrust Right", -3, 12, false},
    {"KZ Small Guns Recoil Left", 0, 0, false},
    {"KZ Small Guns Recoil Left", 0, 0, false},
    {"KZ Small Guns", 0, 0, false},
};

// Advanced by the update of every controlless ship, so all preview ships rock in step.
float s_RockingPhase = 0.0f;                        // the preview ships' shared rocking

// Keeps a layer's float and integer offsets together; every layer move in this file goes through
// here.
void SetLayerOffset(CSpriteLayer* layer, float x, float y) {
    layer->m_FloatOffset = CFPoint(x, y);
    layer->m_Offset.Set(int32_t(x), int32_t(y));    // truncated towards zero
}

// Sets the float position and its rounded integer copy together.
void PlaceSprite(CSprite* sprite, float x, float y) {
    sprite->m_Position = CFPoint(x, y);
    sprite->m_IntPosition.Set(RoundSpriteCoordinate(x), RoundSpriteCoordinate(y));
}

// A private copy lets this ship start and stop the loop on its own; a null result leaves the loop
// off, and every user checks for null.
CSound* LockLoop(const char* name) {
    CSound* loop = SoundList.LockPrivateCopyOf(SoundList.FindNoFail(name));
    if (loop)
        loop->SetLooped(true);
    return loop;
}

// Does nothing for a null loop; clearing the pointer makes a second call harmless.
void ReleaseLoop(CSound** loop, const char* name) {
    if (!*loop)
        return;
    if (CSoundDevice* device = CSoundDevice::Instance())
        device->DestroySound(*loop);
    SoundList.UnlockPrivateCopyOf(SoundList.Find(name));
    *loop = nullptr;
}

}  // namespace

// m_LastX of -1 marks "no previous x", and a bank of 0.5 is level.
CPlayerAI::CPlayerAI()
    : CSpriteAI(1, 1), m_pShip(nullptr), m_pControls(nullptr), m_LastX(-1.0f), m_ShieldSize(kDefaultShieldSize),
      m_Bank(0.5f), m_ReversedControls(0), m_BallCatcherOn(0), m_BombBallPowerUp(-1), m_pCaughtBall(nullptr),
      m_CaughtBallOffset(0.0f, 0.0f), m_pAccessory(nullptr), m_StarfishRespawnQueue(0), m_pCanCatchLoop(nullptr),
      m_pHoldLoop(nullptr), m_PreviousX(0.0f), m_HasPreviousX(false) {}

// The hull is added first, so it lands at kShipHull. Hidden layers lose drawing and collision;
// ShowThruster later restores only drawing.
CPlayerAI::CPlayerAI(CLayeredSprite* ship, CControlConfiguration* controls, unsigned int shipSequence) : CPlayerAI() {
    m_pShip = ship;
    m_pControls = controls;
    ship->m_Flags &= ~kSpriteFrozen;
    ship->AddLayer(DefaultSequenceList.GetObject(shipSequence));
    for (const CLayerKind& kind : kLayerKinds) {
        CSpriteLayer* layer = ship->AddLayer(DefaultSequenceList.GetObject(kind.m_pSequence));
        if (!kind.m_Shown)
            layer->m_Flags &= ~(kLayerDrawn | kLayerCollidable);
        SetLayerOffset(layer, kind.m_X, kind.m_Y);
    }
    // Either loop may stay null; every use checks.
    m_pCanCatchLoop = LockLoop(kCanCatchLoopName);
    m_pHoldLoop = LockLoop(kHoldLoopName);
}

CPlayerAI::~CPlayerAI() {
    // Hides the gun layers and deletes the owned accessory before the loops are released.
    SetAccessory(nullptr);
    ReleaseLoop(&m_pCanCatchLoop, kCanCatchLoopName);
    ReleaseLoop(&m_pHoldLoop, kHoldLoopName);
}

CPlayerAI* CPlayerAI::Active() {
    CPlayfield* playfield = CPlayfield::Instance();
    CSprite* ship = playfield ? playfield->GetShipList()->GetFirst() : nullptr;
    // The cast assumes the first ship's first AI is a CPlayerAI.
    return ship ? static_cast<CPlayerAI*>(ship->m_pFirstAI) : nullptr;
}

uint32_t CPlayerAI::ShieldLinkageAnchorX(uint32_t shieldSize) {
    // A size out of range falls back to the default, e.g. 7 gives index 2 and anchor 16.
    return kShieldKinds[shieldSize <= kMaxShieldSize ? shieldSize : kDefaultShieldSize].m_AnchorX;
}

void CPlayerAI::ChangeShip(unsigned int shipSequence) {
    m_pShip->GetLayer(kShipHull)->SetSequence(DefaultSequenceList.GetObject(shipSequence));
}

// A new ball drops any held ball, forgets the last x, clears the shield's bump, levels the bank
// and drops the bomb charger. Both reset types turn the catcher off and restore the default
// shield.
void CPlayerAI::ResetShip(CLayeredSprite* ship, CShipResetType type) {
    if (type == kShipResetNewBall) {
        m_pCaughtBall = nullptr;
        m_LastX = -1.0f;
        CSpriteLayer* shield = ship->GetLayer(kShipShield);
        SetLayerOffset(shield, shield->m_FloatOffset.x, 0.0f);
        m_Bank = 0.5f;
        DisableBombBall();
    }
    DisableBallCatcher(ship);
    DefaultShield(ship);
}

// ---- Steering ----------------------------------------------------------------------

float CPlayerAI::GetPaddleXPos(CLayeredSprite* ship) const {
    // A sprite without a shield layer (a ball launched from its own place) aims by its own x.
    if (ship->GetNumLayers() <= kShipShield)
        return ship->m_Position.x;
    // Includes the shield's trailing offset, so this is where the shield really is.
    return ship->m_Position.x + ship->GetLayer(kShipShield)->m_FloatOffset.x;
}

CFPoint CPlayerAI::GetShieldPosition(const CLayeredSprite* ship) const {
    return ship->m_Position + ship->GetLayer(kShipShield)->m_FloatOffset;
}

void CPlayerAI::MoveToPosition(CLayeredSprite* ship, float x) {
    // Only x moves; y stays put.
    PlaceSprite(ship, x, ship->m_Position.y);
}

void CPlayerAI::Update(CSprite* sprite, unsigned int a) {
    if (!(sprite->m_Flags & kSpriteVisible))
        return;
    CLayeredSprite* ship = static_cast<CLayeredSprite*>(sprite);
    // The ship moves by placement, never by velocity.
    ship->m_Velocity = CFPoint(0.0f, 0.0f);
    // A held ball that left play (lost, cleared at the round's end) is let go, never touched again.
    if (m_pCaughtBall && !IsBallInPlay(m_pCaughtBall))
        m_pCaughtBall = nullptr;
    // A ship without controls skips steering, catching and firing but still animates.
    if (m_pControls) {
        // Where the player points, 0 .. 1 across the screen; no dead zone, no speed limit.
        float u = 0.0f;
        bool pointed = true;
        if (CJoyStick* stick = m_pControls->GetJoystick()) {
            stick->SetDeadZone(0.0f, 0.0f);
            // Stick x of -1 .. 1 maps to 0 .. 1.
            u = (stick->GetX() + 1.0f) * 0.5f;
        } else {
            int x, y;
            CMouse::Instance()->Read(&x, &y);
            const uint32_t width = CScreenFrame::Instance()->GetWidth();
            pointed = width != 0;                   // no screen yet: the ship stays where it is
            if (pointed)
                u = float(x) / float(width);
        }
        if (pointed) {
            if (m_ReversedControls)
                u = 1.0f - u;
            // u = 0 gives x 35 and u = 1 gives 567 + 35 = 602.
            MoveToPosition(ship, float(RoundSpriteCoordinate(u * float(kSteeringRange)) + kSteeringLeft));
        }

        // The shield keeps its place for one step and so trails the movement.
        const float x = ship->m_Position.x;
        // After a reset the first update moves nothing and fires no thruster.
        if (m_LastX == -1.0f)
            m_LastX = x;
        CSpriteLayer* shield = ship->GetLayer(kShipShield);
        // Shifts the shield's offset against the move so it stays put in the world. A 10 pixel
        // move right gives offset -10, which AdvanceFrames shrinks by 0.6 in the same update to
        // -6, then -3.6, so the shield catches up.
        SetLayerOffset(shield, shield->m_FloatOffset.x - (x - m_LastX), shield->m_FloatOffset.y);
        // Moving left shows the right thruster and lowers the bank toward 0; moving right does the
        // opposite toward 1.
        if (x < m_LastX) {
            ShowThruster(ship, kShipThrustRight);
            m_Bank = std::fmax(m_Bank - kBankStep, 0.0f);
        } else if (x > m_LastX) {
            ShowThruster(ship, kShipThrustLeft);
            m_Bank = std::fmin(m_Bank + kBankStep, 1.0f);
        }
        m_LastX = x;

        // Placed after the shield moved, so the ball follows the shield, not the hull.
        if (m_pCaughtBall)
            PlaceCaughtBall(ship);
        // Checked every update the bit is set, not only when it is first pressed; Fire decides
        // what happens.
        if (m_pControls->GetCurrentBits().GetBit(kShootAction))
            Fire(ship);
    }
    AdvanceFrames(ship);
    // Lost starfish wait here until a ball without one can take them again, one per update.
    if (m_StarfishRespawnQueue && CPlayfieldBrickServices::Get()->AttachStarfishToNearestBall(nullptr))
        --m_StarfishRespawnQueue;
    if (m_pAccessory)
        m_pAccessory->Update(1.0f - m_Bank);
    UpdateNext(sprite, a);
}

// Linear scan of the ball list; a ball that is missing, or any ball when there is no playfield,
// counts as out of play.
bool CPlayerAI::IsBallInPlay(const CSprite* ball) {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return false;
    for (CSprite* sprite = playfield->GetBallList()->GetFirst(); sprite; sprite = sprite->m_pNext)
        if (sprite == ball)
            return !sprite->IsDead();
    return false;
}

void CPlayerAI::PlaceCaughtBall(CLayeredSprite* ship) {
    // Equals the shield position plus the offset stored by CatchBall.
    const CFPoint at = ship->m_Position + m_CaughtBallOffset + ship->GetLayer(kShipShield)->m_FloatOffset;
    PlaceSprite(m_pCaughtBall, at.x, at.y);
    // A wobbling last position keeps the held ball's swept tests alive.
    const CFPoint last(at.x + float(NetRand.Rand(-kCaughtBallJitter, kCaughtBallJitter)), at.y);
    m_pCaughtBall->SetLastPosition(&last);
}

void CPlayerAI::AdvanceFrames(CLayeredSprite* ship) {
    CSpriteLayer* hull = ship->GetLayer(kShipHull);
    if (!m_pControls) {
        // 1 / (4 × 60) per update, so one rocking cycle takes 240 updates, with hull frames
        // swinging 0 .. 1.
        s_RockingPhase += 1.0f / (SecondsPerCycle * 60.0f);
        hull->SetCurFrame(0.5f * std::sin(2.0f * kPi * s_RockingPhase) + 0.5f);
        return;
    }
    CSpriteLayer* shield = ship->GetLayer(kShipShield);
    float oy = shield->m_FloatOffset.y;
    if (oy > 0.0f)
        oy = std::fmax(oy - ShildRecoverFromBumpSpeed, 0.0f);
    SetLayerOffset(shield, shield->m_FloatOffset.x * 0.6f, oy);

    // The bank relaxes toward 0.5 by 1/120 per update. Movement adds about 0.058, so about 9
    // updates of steady movement reach full bank, and levelling back takes 60.
    if (m_Bank < 0.5f)
        m_Bank = std::fmin(m_Bank + kBankRelax, 0.5f);
    else if (m_Bank > 0.5f)
        m_Bank = std::fmax(m_Bank - kBankRelax, 0.5f);

    // On the first call dx is 0, so no sparks are scaled up.
    if (!m_HasPreviousX) {
        m_PreviousX = ship->m_Position.x;
        m_HasPreviousX = true;
    }
    // dx +6 gives the left thruster speed 6 and the right thruster 0.
    const float dx = ship->m_Position.x - m_PreviousX;
    struct CThruster { CPlayerShipLayers m_Layer; float m_Speed, m_Side, m_Direction; };
    const CThruster thrusters[] = {
        {kShipThrustLeft, std::fmax(dx, 0.0f), -1.0f, kPi},
        {kShipThrustRight, -std::fmin(dx, 0.0f), 1.0f, 0.0f},
    };
    for (const CThruster& t : thrusters) {
        CSpriteLayer* layer = ship->GetLayer(t.m_Layer);
        // Only a shown thruster sparks; when its animation ends it is hidden but still sparks this
        // update.
        if (!(layer->m_Flags & kLayerDrawn))
            continue;
        if (layer->AdvanceFrame())
            layer->m_Flags &= ~kLayerDrawn;
        // The sparks start nearer the centre the faster the ship moves: speed 6 places them 17 - 3
        // = 14 pixels to that side and 23 below.
        const CFPoint at(ship->m_Position.x + t.m_Side * (17.0f - 0.5f * t.m_Speed), ship->m_Position.y + 23.0f);
        SpawnThrusterSparks(at, t.m_Speed, t.m_Direction);
    }
    // Bank 1 shows hull frame 0, bank 0 shows frame 1.
    hull->SetCurFrame(1.0f - m_Bank);
    AdvanceShieldFrames(ship);
    m_PreviousX = ship->m_Position.x;
}

// Alters the shared generator info's particle count only for this burst, then restores it.
void CPlayerAI::SpawnThrusterSparks(const CFPoint& at, float speed, float direction) {
    CParticleGeneratorInfo* thruster =
        ParticleGeneratorInfoList.GetObject(uint32_t(ParticleGeneratorInfoList.FindNoFail("Ship Thruster")));
    CPlayfield* playfield = CPlayfield::Instance();
    if (!thruster || !playfield)
        return;
    // The faster the ship, the more sparks for this burst only.
    const uint32_t n = thruster->GetParticles();
    // n = 10 at speed 6 gives 10 + 30 × 6 / 16.67 = 20.8, rounded to about 21.
    const float scaled = float(n) + float(n) * 3.0f * speed / kThrusterSpeedScale;
    thruster->SetParticles(uint32_t(RoundSpriteCoordinate(scaled)));
    playfield->SpawnRectSparks2(&at, speed, kThrusterHalfHeight, direction, thruster, playfield->GetMiddleEffectsList());
    thruster->SetParticles(n);
}

void CPlayerAI::AdvanceShieldFrames(CLayeredSprite* ship) {
    CSpriteLayer* shield = ship->GetLayer(kShipShield);
    // Reset every update from m_ShieldSize, so a new size shows on the next update.
    shield->SetSequence(DefaultSequenceList.GetObject(kShieldKinds[m_ShieldSize].m_pSequence));
    shield->AdvanceFrameLooped();
}

void CPlayerAI::ShowThruster(CLayeredSprite* ship, CPlayerShipLayers which) {
    CSpriteLayer* layer = ship->GetLayer(which);
    // A thruster already showing is not restarted, so a held move does not replay the sound each
    // update.
    if (layer->m_Flags & kLayerDrawn)
        return;
    layer->m_Flags |= kLayerDrawn;
    layer->SetCurFrame(0.0f);
    ship->PlaySound("Thrust.wav");
}

// ---- Shield ------------------------------------------------------------------------

void CPlayerAI::ExpandShield(CLayeredSprite*) {
    // Expand and shrink clamp to 0 .. 4, the range kShieldKinds covers.
    if (m_ShieldSize < kMaxShieldSize)
        ++m_ShieldSize;
}

void CPlayerAI::ShrinkShield(CLayeredSprite*) {
    if (m_ShieldSize > 0)
        --m_ShieldSize;
}

void CPlayerAI::DefaultShield(CLayeredSprite*) {
    m_ShieldSize = kDefaultShieldSize;
}

void CPlayerAI::ShieldWasHitByBall(CLayeredSprite* ship, CLayeredSprite* ball) {
    const CBallAI* ballAI = ball ? static_cast<const CBallAI*>(ball->m_pFirstAI) : nullptr;
    // A null or normal ball bumps 3.5 pixels, a small one 1.5, and the bump is capped at 10.
    const float bump = ballAI && ballAI->IsSmall() ? ShieldBumpDistanceSmall : ShieldBumpDistanceNormal;
    if (ship->GetNumLayers() <= kShipShield)
        return;
    CSpriteLayer* shield = ship->GetLayer(kShipShield);
    SetLayerOffset(shield, shield->m_FloatOffset.x, std::fmin(shield->m_FloatOffset.y + bump, MaxShildBumpedBackDistance));
}

// ---- Catching and launching --------------------------------------------------------

bool CPlayerAI::TryToCatchBall(CSprite* sprite, CSprite* ballSprite) {
    // Charging comes before every catch check, so balls are charged even when the catcher is off.
    CBallAI* ball = static_cast<CBallAI*>(ballSprite->m_pFirstAI);
    // The bomb-ball charger charges every ball that touches the ship, caught or not.
    if (GetBombBallCharger())
        CPowerUpBombBall::Charge(ball);
    if (!m_BallCatcherOn || m_pCaughtBall || !ball)
        return false;
    // Refusing while "Shoot" is down now or was last update keeps a ball that Fire just launched
    // from being caught again at once.
    if (m_pControls && (m_pControls->GetCurrentBits().GetBit(kShootAction) ||
                        m_pControls->GetPreviousRawBits().GetBit(kShootAction)))
        return false;
    // LanunchBall clears the bounce flag, so a launched ball must bounce before it can be caught
    // again.
    if (!ball->GetBouncedSinceLaunch() || ball->IsTrapped())
        return false;
    CatchBall(static_cast<CLayeredSprite*>(sprite), static_cast<CLayeredSprite*>(ballSprite), false);
    // Only the can-catch loop stops here; DrawCatcher picks the loop to play each draw.
    if (m_pCanCatchLoop)
        m_pCanCatchLoop->Stop();
    SoundList.Play("Electric/Catch.wav");
    return true;
}

bool CPlayerAI::IsHoldingBall(const CSprite* ball) const {
    return ball && ball == m_pCaughtBall;
}

void CPlayerAI::CatchBall(CLayeredSprite* ship, CLayeredSprite* ball, bool onLaunchPosition) {
    m_pCaughtBall = ball;
    ball->m_Velocity = CFPoint(0.0f, 0.0f);
    const CFPoint shield = GetShieldPosition(ship);
    // A launch position uses the fixed spot 20 right and 23 up; otherwise the ball keeps where it
    // touched.
    m_CaughtBallOffset = onLaunchPosition ? CFPoint(kLaunchOffsetX, kLaunchOffsetY) : ball->m_Position - shield;
    // The ball comes to rest on top of the shield.
    for (;;) {
        PlaceSprite(ball, shield.x + m_CaughtBallOffset.x, shield.y + m_CaughtBallOffset.y);
        if (!ball->Collide(ship))
            break;
        // Lifts the ball one pixel per pass until it no longer overlaps the ship; a 3 pixel
        // overlap ends 3 pixels higher.
        m_CaughtBallOffset.y -= 1.0f;
    }
}

void CPlayerAI::LanunchBall(CLayeredSprite* ship) {
    if (!m_pCaughtBall)
        return;
    if (CBallAI* ball = static_cast<CBallAI*>(m_pCaughtBall->m_pFirstAI)) {
        // Clearing the flag keeps the catcher from taking the ball again until it bounces.
        ball->SetBouncedSinceLaunch(false);
        ball->SetVelocityFromPaddle(ship);
    }
    m_pCaughtBall = nullptr;
}

CPowerUpBombBall* CPlayerAI::GetBombBallCharger() const {
    CPowerUpTypeArray& types = CPowerUpTypeArray::Instance();
    // Returns null for -1 and for any index past the power-up types.
    if (m_BombBallPowerUp < 0 || uint32_t(m_BombBallPowerUp) >= types.GetNumItems())
        return nullptr;
    return TemplateSafeCast<CPowerUpBombBall>(types.GetObject(uint32_t(m_BombBallPowerUp)));
}

bool CPlayerAI::BlowUpBombBall() {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return false;
    bool detonated = false;
    // Every bomb ball gets a chance to detonate; the result is true if any did.
    for (CSprite* ball = playfield->GetBallList()->GetFirst(); ball; ball = ball->m_pNext) {
        CBallAI* ai = TemplateSafeCast<CBallAI>(ball->GetFirstAI());
        CBallPlugIn* bomb = ai ? ai->HasPlugIn(CBallPlugInBombBall::SGetClassInfo()) : nullptr;
        if (bomb && static_cast<CBallPlugInBombBall*>(bomb)->Detonate())
            detonated = true;
    }
    return detonated;
}

// ---- Weapons -----------------------------------------------------------------------

void CPlayerAI::Fire(CLayeredSprite* ship) {
    CPlayfield* playfield = CPlayfield::Instance();
    // No firing during the resume count-down. Each call does one thing, in the order launch,
    // detonate, accessory.
    if (playfield && playfield->GetResumeCountDown() > 0.0f)
        return;
    if (m_pCaughtBall) {
        LanunchBall(ship);
        return;
    }
    if (BlowUpBombBall())
        return;
    if (m_pAccessory)
        m_pAccessory->Use();
}

void CPlayerAI::SetAccessory(CShipAccessory* accessory) {
    // The gun layers are hidden only when an accessory is replaced; the new one is owned from here
    // on.
    if (m_pAccessory) {
        if (m_pShip)
            for (uint32_t layer = kShipLeftGun; layer <= kShipTopGun; ++layer)
                if (m_pShip->GetNumLayers() > layer)
                    m_pShip->GetLayer(layer)->m_Flags &= ~kLayerDrawn;
        delete m_pAccessory;
    }
    m_pAccessory = accessory;
}
