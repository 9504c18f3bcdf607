/*
 * Defines the property lists, legacy conversion and behaviour of three bricks that move when
 * struck: the nudge, the rail and the magnet. Each brick is paired with a style sheet that
 * supplies its sounds, sequences and options. A hit arrives through WasHitByHitter, which sets up
 * a push, a launch velocity or a magnet state change. Update or UpdateBrick then applies one step
 * of movement per call through ApplyMovement and hands on to the destructible base. Contact with
 * other bricks goes through WasHitByBrick and HitAnotherBrick, where moving rails and flying
 * magnets destroy what they meet instead of leaving the shove to the base.
 */
#include "bricks/BrickMoving.h"

#include <cmath>
#include <cstddef>

#include "bricks/BrickInfo.h"
#include "bricks/BrickKindProperties.h"
#include "foundation/LocalizedText.h"
#include "foundation/VirtualArray.h"
#include "framework/LayeredSprite.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "images/Color.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/PointProperty.h"
#include "objects/StringProperty.h"
#include "playfield/Playfield.h"

using namespace BrickKind;

namespace {

// Each name is built on first use through a function-local static and shared by every brick of its
// kind.
const CTranslatedJString& NudgeName()    { static CTranslatedJString s("Nudge"); return s; }
const CTranslatedJString& RailName()     { static CTranslatedJString s("Rail Brick"); return s; }
const CTranslatedJString& MagneticName() { static CTranslatedJString s("Magnetic Brick"); return s; }

// Maps each rail move mode to its display name for the Move Direction list; the all-null row ends
// the table.
const CCodeStringTable RailDirectionStringTable[] = {
    {CBrickStyleSheetRail::kMoveLeft, "Move Left", nullptr},
    {CBrickStyleSheetRail::kMoveRight, "Move Right", nullptr},
    {CBrickStyleSheetRail::kMoveUp, "Move Up", nullptr},
    {CBrickStyleSheetRail::kMoveDown, "Move Down", nullptr},
    {CBrickStyleSheetRail::kMoveBySideHit, "Move By Side Hit", nullptr},
    {CBrickStyleSheetRail::kMoveByCollisionNormal, "Move By Collision Normal", nullptr},
    {CBrickStyleSheetRail::kMoveAsArtFaces, "Move In Direction Art Is Facing", nullptr},
    {0, nullptr, nullptr},
};

const float kTwoPi              = 6.2831853f;
const float kLeftOverEpsilon    = 0.1f;             // a push axis below this is done
const float kAttractGrowth      = 1.1f;             // attracting magnets speed up by a tenth a step
const float kAttractFraction    = 0.15f;            // of the flying speed they start at

// The legacy nudge types and their push.
struct CLegacyNudge { uint32_t m_Type; int32_t m_X, m_Y; };
const CLegacyNudge kLegacyNudges[] = {
    {kBrickTypeNudgeUp, 0, -18},
    {kBrickTypeNudgeDown, 0, 18},
    {kBrickTypeNudgeLeft, -32, 0},
    {kBrickTypeNudgeRight, 32, 0},
};

// Limits a value to the range from -limit to limit: Clamp(-18, 5) gives -5 and Clamp(2, 5) gives
// 2.
float Clamp(float value, float limit) {
    return value < -limit ? -limit : value > limit ? limit : value;
}

// Destroys a brick, naming the brick that caused it; magnets pass null as the destroyer.
void DestroyBy(CBrickBase* victim, CSpriteAI* destroyer) {
    CBrickBase::CDestroyParams params = {destroyer, 0};
    victim->Destroy(&params);
}

// Spawns moving sparks only for a non-zero generator index and only when the sprite and playfield
// exist; the style must not be null, since its break particle types are read.
void MovingSparks(CLayeredSprite* sprite, uint32_t generator, const CBrickStyleSheet* style) {
    CPlayfield* playfield = CPlayfield::Instance();
    if (generator && sprite && playfield)
        playfield->SpawnBrickSparks(sprite, ParticleGeneratorInfoList.GetObject(generator),
                                    &style->GetBreakParticleTypes());
}

} // namespace

// The list the rail's Move Direction property offers, built from the table above.
CCodeTableList RailDirectionTypeList(RailDirectionStringTable);

// ---- Style sheets ------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickStyleSheetNudge, CBrickStyleSheetBasicDestructible, 0.0f, false)
void CBrickStyleSheetNudge::AddProperties() {
    typedef CBrickStyleSheetNudge C;
    // The nudge sound also answers to the legacy name Damaged Sound.
    CListProperty* sound = SoundIndex("Nudge Sound", offsetof(C, m_NudgeSound));
    sound->SetLegacyName("Damaged Sound");
    AddProperty2(sound, __FILE__, __LINE__);
    AddProperty2(new CPointPropertyTemplate<int32_t>("Movement", offsetof(C, m_Movement), sizeof(CPoint), nullptr,
                                                     CProperty::kEditable, 0, 0, nullptr),
                 __FILE__, __LINE__);
}

// Accepts only the four legacy nudge types, taking the push from the table and the sound from the
// legacy indestructible sound; for any other type it returns false and changes nothing.
bool CBrickStyleSheetNudge::ConvertFromBrickInfo(const CBrickInfo* info) {
    for (const CLegacyNudge& nudge : kLegacyNudges)
        if (info->GetBrickType() == nudge.m_Type) {
            m_Movement = CPoint(nudge.m_X, nudge.m_Y);
            CBrickStyleSheetBasicDestructible::ConvertFromBrickInfo(info);
            m_NudgeSound = info->GetIndestructibleSound();
            return true;
        }
    return false;
}

CClassInfo* CBrickStyleSheetNudge::GetBrickClass() const { return CBrickNudge::SGetClassInfo(); }

DEFINE_CLASS_INFO(CBrickStyleSheetRail, CBrickStyleSheetBasicDestructible, 0.0f, false)
void CBrickStyleSheetRail::AddProperties() {
    typedef CBrickStyleSheetRail C;
    AddProperty2(ParticleGenIndex("Particles/Moving Particle Gen", offsetof(C, m_MovingParticleGen), "!None"),
                 __FILE__, __LINE__);
    AddProperty2(SequenceIndex("Moving Sequence", offsetof(C, m_MovingSequence)), __FILE__, __LINE__);
    AddProperty2(SoundIndex("Start Move Sound", offsetof(C, m_StartMoveSound)), __FILE__, __LINE__);
    AddProperty2(new CListProperty("Move Direction", offsetof(C, m_MoveDirection), sizeof(uint32_t), nullptr,
                                   &RailDirectionTypeList, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CBoolProperty("Shove Bricks (Not Destroy)", offsetof(C, m_ShoveBricks), sizeof(bool), nullptr,
                                   CProperty::kEditable, false, nullptr),
                 __FILE__, __LINE__);
}

CClassInfo* CBrickStyleSheetRail::GetBrickClass() const { return CBrickRail::SGetClassInfo(); }

DEFINE_CLASS_INFO(CBrickStyleSheetMagnetic, CBrickStyleSheetBasicDestructible, 0.0f, false)
void CBrickStyleSheetMagnetic::AddProperties() {
    typedef CBrickStyleSheetMagnetic C;
    AddProperty2(SequenceIndex("Activated Sequence", offsetof(C, m_ActivatedSequence)), __FILE__, __LINE__);
    AddProperty2(SoundIndex("Activated Sound", offsetof(C, m_ActivatedSound)), __FILE__, __LINE__);
    GetLastProperty()->SetDescription("Played when a magnet is turned on");
    AddProperty2(SoundIndex("Start Attracting Sound", offsetof(C, m_StartAttractingSound)), __FILE__, __LINE__);
    AddProperty2(SequenceIndex("Attracting Sequence", offsetof(C, m_AttractingSequence)), __FILE__, __LINE__);
    AddProperty2(SoundIndex("Start Repelling Sound", offsetof(C, m_StartRepellingSound)), __FILE__, __LINE__);
    AddProperty2(SequenceIndex("Repelling Sequence", offsetof(C, m_RepellingSequence)), __FILE__, __LINE__);
    AddProperty2(ParticleGenIndex("Particles/Moving Particle Gen", offsetof(C, m_MovingParticleGen), "!None"),
                 __FILE__, __LINE__);
    AddProperty2(SoundIndex("Deactivated Sound", offsetof(C, m_DeactivatedSound)), __FILE__, __LINE__);
    GetLastProperty()->SetDescription("Played when a magnet is turned off");
    AddProperty2(new CJStringProperty("Magnetic Group Name", offsetof(C, m_GroupName), sizeof(CJString),
                                      static_cast<CJString*>(nullptr), CProperty::kEditable, "", nullptr),
                 __FILE__, __LINE__);
}

CClassInfo* CBrickStyleSheetMagnetic::GetBrickClass() const { return CBrickMagnetic::SGetClassInfo(); }

// ---- Nudge -------------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickNudge, CBrickBasicDestructible, 0.0f, false)
void CBrickNudge::AddProperties() {
    AddProperty2(new CPointPropertyTemplate<float>("Debug/Nudge Movement Left Over", offsetof(CBrickNudge, m_LeftOver),
                                                   sizeof(CFPoint), nullptr, CProperty::kReadOnly, 0.0f, 0.0f, nullptr),
                 __FILE__, __LINE__);
}

const char* CBrickNudge::GetFriendlyName() const { return NudgeName().GetCharPtr(); }
CClassInfo* CBrickNudge::GetClassInfoForStyleSheet() const { return CBrickStyleSheetNudge::SGetClassInfo(); }

// Each hit plays the nudge sound and starts a push of the style's movement; the hit is counted
// even without a style, and nothing here destroys the brick.
int CBrickNudge::WasHitByHitter(CHitterOfBricks*, const CFPoint&) {
    if (const CBrickStyleSheetNudge* style = TemplateSafeCast<CBrickStyleSheetNudge>(GetBaseStyleSheet())) {
        PlayOn(GetLayeredSprite(), style->GetNudgeSound());
        DoNudgeByPixels(float(style->GetMovement().x), float(style->GetMovement().y));
    }
    return kHitCounted;
}

bool CBrickNudge::DoNudgeByPixels(float dx, float dy) {
    // A push starts only when nothing is left over, so a hit during a push is dropped, yet the
    // call still returns true.
    if (m_LeftOver.x == 0.0f && m_LeftOver.y == 0.0f)
        m_LeftOver = CFPoint(dx, dy);                   // pushes never queue
    return true;
}

void CBrickNudge::Update(CSprite* sprite, unsigned int time) {
    static const float MaxNugeX = 5.0f;
    static const float MaxNugeY = 5.0f;
    if (m_LeftOver.x != 0.0f || m_LeftOver.y != 0.0f) {
        // Each frame moves at most 5 pixels an axis. A push of 32 right goes 5 six times and then
        // 2, taking seven frames; a push of -18 goes -5, -5, -5, -3.
        const CFPoint step(Clamp(m_LeftOver.x, MaxNugeX), Clamp(m_LeftOver.y, MaxNugeY));
        ApplyMovement(step, true, true, nullptr);
        // Counted off even when blocked, so that a push always ends on time.
        m_LeftOver.x -= step.x;
        m_LeftOver.y -= step.y;
        // Remainders below 0.1 pixel are snapped to zero, so float residue cannot keep the push
        // alive or keep CanBeMovedByPlugIns false.
        if (std::fabs(m_LeftOver.x) < kLeftOverEpsilon)
            m_LeftOver.x = 0.0f;
        if (std::fabs(m_LeftOver.y) < kLeftOverEpsilon)
            m_LeftOver.y = 0.0f;
    }
    CBrickBasicDestructible::Update(sprite, time);
}

// ---- Rail --------------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickRail, CBrickBasicDestructible, 0.0f, false)
void CBrickRail::AddProperties() {
    // The default is 0.35 cells a step, which LaunchRail turns into 13.825 pixels a step sideways
    // or 7.7 vertically.
    AddProperty2(new CTemplateValueProperty<float>("Move Speed", "Bricks per step", offsetof(CBrickRail, m_MoveSpeed),
                                                   sizeof(float), nullptr, CProperty::kEditable, 0.35f, nullptr, 0.0f,
                                                   0.0f, 0.05f),
                 __FILE__, __LINE__);
}

const char* CBrickRail::GetFriendlyName() const { return RailName().GetCharPtr(); }
CClassInfo* CBrickRail::GetClassInfoForStyleSheet() const { return CBrickStyleSheetRail::SGetClassInfo(); }

const CBrickStyleSheetRail* CBrickRail::GetRailStyle() const {
    return TemplateSafeCast<CBrickStyleSheetRail>(GetBaseStyleSheet());
}

void CBrickRail::InitializeBrick() {
    // A rail starts each round standing still; the flag is cleared before the base initialisation
    // runs.
    m_Moving = 0;
    CBrickBasicDestructible::InitializeBrick();
}

void CBrickRail::LaunchRail(const CFPoint& normal) {
    const CBrickStyleSheetRail* style = GetRailStyle();
    CLayeredSprite* sprite = GetLayeredSprite();
    CFPoint d(0.0f, 0.0f);
    // Without a style, the rail moves left.
    switch (style ? style->GetMoveDirection() : uint32_t(CBrickStyleSheetRail::kMoveLeft)) {
    case CBrickStyleSheetRail::kMoveLeft:   d = CFPoint(-1.0f, 0.0f); break;
    case CBrickStyleSheetRail::kMoveRight:  d = CFPoint(1.0f, 0.0f); break;
    case CBrickStyleSheetRail::kMoveUp:     d = CFPoint(0.0f, -1.0f); break;
    case CBrickStyleSheetRail::kMoveDown:   d = CFPoint(0.0f, 1.0f); break;
    case CBrickStyleSheetRail::kMoveBySideHit:
        // Away from the hit along its larger axis; a tie goes to the vertical one.
        if (std::fabs(normal.x) > std::fabs(normal.y))
            d = CFPoint(normal.x > 0.0f ? -1.0f : 1.0f, 0.0f);
        else
            d = CFPoint(0.0f, normal.y > 0.0f ? -1.0f : 1.0f);
        break;
    // The rail moves straight against the normal at any angle, so normal (0.6, -0.8) gives a
    // direction of (-0.6, 0.8).
    case CBrickStyleSheetRail::kMoveByCollisionNormal:
        d = CFPoint(-normal.x, -normal.y);
        break;
    case CBrickStyleSheetRail::kMoveAsArtFaces: {
        // The frames of the art stand for one full turn, starting straight up.
        float p = 0.0f;
        if (sprite && sprite->GetNumLayers()) {
            const CSpriteLayer* layer = sprite->GetLayer(0);
            // A negative frame position counts as zero, and positions 0 and 1 both face straight
            // up.
            p = layer->m_FramePosition >= 0.0f ? layer->m_FramePosition : 0.0f;
        }
        d = CFPoint(0.0f, -1.0f);
        d.Rotate(kTwoPi * (1.0f - p));
        break;
    }
    // An unknown mode leaves the direction at zero, so the rail is marked moving but stands still.
    default: break;
    }
    if (style) {
        // Every launch, including a relaunch while already moving, restarts the moving sequence
        // and the start sound.
        ShowSequence(sprite, style->GetMovingSequence(), -1.0f);
        PlayOn(sprite, style->GetStartMoveSound());
    }
    m_Moving = 1;
    // Each axis is scaled by its own cell size, so a diagonal unit direction does not give a
    // uniform speed in pixels.
    m_RailVelocity = CFPoint(d.x * m_MoveSpeed * kCellWidth, d.y * m_MoveSpeed * kCellHeight);
}

int CBrickRail::WasHitByHitter(CHitterOfBricks*, const CFPoint& normal) {
    // Any hit relaunches the rail, possibly in a new direction, and the hit is absorbed rather
    // than counted.
    LaunchRail(normal);
    return kHitAbsorbed;
}

void CBrickRail::AboutToInfect(CInfectParams*) {
    // A normal pointing down makes the side-hit and collision-normal modes set off upward.
    LaunchRail(CFPoint(0.0f, 1.0f));
}

void CBrickRail::WasHitByBrick(CBrickBase* pusher, const CFPoint& delta, bool shove) {
    // Only shoving pushes count; a plain contact does nothing.
    if (!shove)
        return;
    if (!m_Moving) {
        // The motion is handed on: the side-hit and normal modes carry on the pusher's way.
        CFPoint normal(-delta.x, -delta.y);
        // A pusher moving by (10, 0) gives the normal (-1, 0), which in side-hit mode sends the
        // rail right.
        normal.Normalize();
        LaunchRail(normal);
    }
    // The pusher is destroyed whether or not the rail was already moving, with the rail named as
    // the destroyer.
    DestroyBy(pusher, this);
}

void CBrickRail::HitAnotherBrick(CBrickBase* other, CFPoint* allowed, bool shove) {
    const CBrickStyleSheetRail* style = GetRailStyle();
    // A moving rail destroys what it meets unless its style says to shove. In that case, as when
    // the rail stands still, the base works out the shove and the allowed movement.
    if (m_Moving && !(style && style->GetShoveBricks())) {
        DestroyBy(other, this);
        return;
    }
    CBrickBasicDestructible::HitAnotherBrick(other, allowed, shove);
}

void CBrickRail::UpdateBrick() {
    if (m_Moving) {
        ApplyMovement(m_RailVelocity, true, true, nullptr);
        // ApplyMovement can destroy the rail; when it does, the sparks and the base update are
        // skipped.
        if (IsDestroyed())
            return;
        if (const CBrickStyleSheetRail* style = GetRailStyle())
            MovingSparks(GetLayeredSprite(), style->GetMovingParticleGen(), style);
    }
    CBrickBasicDestructible::UpdateBrick();
}

void CBrickRail::FuseExpired() {
    // Since m_Moving is never cleared, the fuse has no effect once the rail has been launched.
    if (!m_Moving)
        CBrickBasicDestructible::FuseExpired();
}

void CBrickRail::EditorDraw(CBrickBaseEditorDrawParams* params) {
    CBrickBasicDestructible::EditorDraw(params);
    const CBrickStyleSheetRail* style = GetRailStyle();
    if (!params->m_Selected || !style || m_MoveSpeed == 0.0f || !params->m_pFrame || !params->m_pSprite)
        return;
    const CColor blue(0, 0, 255, 255);
    const CFPoint& from = params->m_pSprite->m_Position;
    // The arrows grow to four cells over the time the brick takes to cross them, then wait out the 2 s cycle.
    const float period = std::trunc(4.0f / m_MoveSpeed + 1.0f);
    const float t = float(params->m_AnimationTick % 120);
    const float length = period >= 1.0f && t < period ? t * 4.0f / period : 4.0f;
    const uint32_t mode = style->GetMoveDirection();
    // Side-hit mode can go any of the four ways, so all four arrows are drawn.
    const bool all = mode == CBrickStyleSheetRail::kMoveBySideHit;
    if (mode == CBrickStyleSheetRail::kMoveLeft || all)
        DrawArrow(params->m_pFrame, from, CFPoint(-length * kCellWidth, 0.0f), blue);
    if (mode == CBrickStyleSheetRail::kMoveRight || all)
        DrawArrow(params->m_pFrame, from, CFPoint(length * kCellWidth, 0.0f), blue);
    if (mode == CBrickStyleSheetRail::kMoveUp || all)
        DrawArrow(params->m_pFrame, from, CFPoint(0.0f, -length * kCellHeight), blue);
    if (mode == CBrickStyleSheetRail::kMoveDown || all)
        DrawArrow(params->m_pFrame, from, CFPoint(0.0f, length * kCellHeight), blue);
    if (mode == CBrickStyleSheetRail::kMoveByCollisionNormal || mode == CBrickStyleSheetRail::kMoveAsArtFaces) {
        // The two modes that depend on the hit or on the art show a single arrow that turns two
        // radians every 120 ticks.
        CFPoint spin(length, 0.0f);
        spin.Rotate(2.0f * float(params->m_AnimationTick) / 120.0f);
        DrawArrow(params->m_pFrame, from, CFPoint(spin.x * kCellWidth, spin.y * kCellHeight), blue);
    }
}

// ---- Magnet ------------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickMagnetic, CBrickBasicDestructible, 0.0f, false)
void CBrickMagnetic::AddProperties() {
    typedef CBrickMagnetic C;
    // The default is 840 pixels a second, which LaunchMagnetic turns into 14 pixels a step.
    AddProperty2(new CTemplateValueProperty<float>("Move Speed", "pixels per second", offsetof(C, m_MoveSpeed),
                                                   sizeof(float), nullptr, CProperty::kEditable, 840.0f, nullptr,
                                                   0.0f, 0.0f, 10.0f),
                 __FILE__, __LINE__);
    AddProperty2(new CBoolProperty("Activated", offsetof(C, m_Activated), sizeof(bool), nullptr, CProperty::kEditable,
                                   false, nullptr),
                 __FILE__, __LINE__);
}

const char* CBrickMagnetic::GetFriendlyName() const { return MagneticName().GetCharPtr(); }
CClassInfo* CBrickMagnetic::GetClassInfoForStyleSheet() const { return CBrickStyleSheetMagnetic::SGetClassInfo(); }

const CBrickStyleSheetMagnetic* CBrickMagnetic::GetMagnetStyle() const {
    return TemplateSafeCast<CBrickStyleSheetMagnetic>(GetBaseStyleSheet());
}

void CBrickMagnetic::InitializeBrick() {
    // The base initialises first. The state is then reset, and magnets marked Activated begin the
    // round waiting, with their activated sequence.
    CBrickBasicDestructible::InitializeBrick();
    m_State = kOff;
    if (m_Activated) {
        m_State = kWaiting;
        if (const CBrickStyleSheetMagnetic* style = GetMagnetStyle())
            SwapSequence(GetLayeredSprite(), style->GetActivatedSequence());
    }
}

int CBrickMagnetic::WasHitByHitter(CHitterOfBricks*, const CFPoint&) {
    const CBrickStyleSheetMagnetic* style = GetMagnetStyle();
    CLayeredSprite* sprite = GetLayeredSprite();
    switch (m_State) {
    case kOff:
        // The magnet marks itself waiting before the search, which skips itself, so the first
        // other waiting magnet in brick-list order becomes its partner.
        m_State = kWaiting;
        if (CBrickMagnetic* partner = GetActiveMagneticBrick()) {
            const CBrickStyleSheetMagnetic* theirs = partner->GetMagnetStyle();
            // Group names match without regard to case; a missing style on either side means
            // repelling.
            const bool same = style && theirs && style->GetGroupName().CompareNoCase(theirs->GetGroupName()) == 0;
            const CState mode = same ? kAttracting : kRepelling;
            const CFPoint partnerAt = partner->GetOwnerSprite()->m_Position;
            LaunchMagnetic(mode, partnerAt);
            // Both magnets launch at once, each aimed at the other's position.
            partner->LaunchMagnetic(mode, sprite ? sprite->m_Position : partnerAt);
        } else if (style && sprite) {
            SwapSequence(sprite, style->GetActivatedSequence());
            sprite->PlaySound(style->GetActivatedSound());
        }
        return kHitCounted;
    // A second hit on a waiting magnet turns it off and restores its primary sequence.
    case kWaiting:
        m_State = kOff;
        if (style && sprite) {
            SwapSequence(sprite, style->GetPrimarySequenceIndex());
            sprite->PlaySound(style->GetDeactivatedSound());
        }
        return kHitCounted;
    default:
        return kHitAbsorbed;                            // flying: nothing changes
    }
}

CBrickMagnetic* CBrickMagnetic::GetActiveMagneticBrick() {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return nullptr;
    // Only the first AI of each sprite is checked.
    for (CSprite* sprite = playfield->GetBrickList()->GetFirst(); sprite; sprite = sprite->m_pNext) {
        CBrickMagnetic* magnet = TemplateSafeCast<CBrickMagnetic>(sprite->GetFirstAI());
        if (magnet && magnet != this && magnet->m_State == kWaiting)
            return magnet;
    }
    return nullptr;
}

uint32_t CBrickMagnetic::GetNumberOfRemainingMagneticBricks() const {
    CPlayfield* playfield = CPlayfield::Instance();
    uint32_t count = 0;
    if (playfield)
        for (CSprite* sprite = playfield->GetBrickList()->GetFirst(); sprite; sprite = sprite->m_pNext)
            count += TemplateSafeCast<CBrickMagnetic>(sprite->GetFirstAI()) != nullptr;
    return count;
}

void CBrickMagnetic::LaunchMagnetic(CState state, const CFPoint& target) {
    const CBrickStyleSheetMagnetic* style = GetMagnetStyle();
    CLayeredSprite* sprite = GetLayeredSprite();
    CFPoint u(0.0f, 0.0f);
    // u is the unit direction from this magnet toward the target; with no sprite, it starts at
    // zero.
    if (sprite)
        u.Minus(target, sprite->m_Position);
    u.Normalize();
    m_State = state;
    CFPoint d = u;
    if (state == kAttracting) {
        if (style) {
            ShowSequence(sprite, style->GetAttractingSequence(), -1.0f);
            PlayOn(sprite, style->GetStartAttractingSound());
        }
        // Attracting starts at 15% of full speed toward the target: 840 px/s is 14 px a step at
        // full speed, so the start is 2.1 px a step.
        d = CFPoint(u.x * kAttractFraction, u.y * kAttractFraction);
    } else if (state == kRepelling) {
        if (style) {
            ShowSequence(sprite, style->GetRepellingSequence(), -1.0f);
            PlayOn(sprite, style->GetStartRepellingSound());
        }
        // Repelling moves away from the target at full speed.
        d = CFPoint(-u.x, -u.y);
    }
    // The per-second speed becomes a per-step speed by dividing by 60.
    m_MagnetVelocity = CFPoint(d.x * m_MoveSpeed / 60.0f, d.y * m_MoveSpeed / 60.0f);
}

void CBrickMagnetic::UpdateBrick() {
    if (m_State == kAttracting || m_State == kRepelling) {
        ApplyMovement(m_MagnetVelocity, true, true, nullptr);
        if (IsDestroyed())
            return;
        if (m_State == kAttracting)
            m_MagnetVelocity = CFPoint(m_MagnetVelocity.x * kAttractGrowth, m_MagnetVelocity.y * kAttractGrowth);
        if (const CBrickStyleSheetMagnetic* style = GetMagnetStyle())
            MovingSparks(GetLayeredSprite(), style->GetMovingParticleGen(), style);
    }
    CBrickBasicDestructible::UpdateBrick();
    // A magnet waiting where no other magnet is left would wait for ever.
    if (m_State == kWaiting && GetNumberOfRemainingMagneticBricks() <= 1)
        DestroyBy(this, nullptr);
}

void CBrickMagnetic::WasHitByBrick(CBrickBase* pusher, const CFPoint&, bool) {
    // Only a pushing magnet matters, shove or not, and then both magnets are destroyed.
    if (!TemplateSafeCast<CBrickMagnetic>(pusher))
        return;
    DestroyBy(pusher, nullptr);
    DestroyBy(this, nullptr);
}

void CBrickMagnetic::HitAnotherBrick(CBrickBase* other, CFPoint* allowed, bool shove) {
    // A flying magnet destroys whatever it runs into, and the base's handling of the contact is
    // skipped.
    if (m_State == kAttracting || m_State == kRepelling) {
        DestroyBy(other, nullptr);
        return;
    }
    CBrickBasicDestructible::HitAnotherBrick(other, allowed, shove);
}

void CBrickMagnetic::FuseExpired() {
    // The fuse is ignored only while the magnet is flying; an off or waiting magnet still reacts
    // to it.
    if (m_State != kAttracting && m_State != kRepelling)
        CBrickBasicDestructible::FuseExpired();
}
