/*
 * Implements the ball deflector, speed changer and teleporter bricks and their style sheets. Each
 * of these three bricks starts its primary art through ShowPrimary. The speed changer and the
 * teleporter keep a little per-brick state, a cooldown counter and an activated flag, which
 * UpdateBrick steps each frame. When a teleporter entrance is hit, it scans the playfield's brick
 * list for exits of its group and picks one with NetRand. It moves the hitter to the same offset
 * from that exit and tells the exit to play its activated sequence. Every hit handler here returns
 * kHitAbsorbed.
 */
#include "bricks/BrickBallSteering.h"

#include <cmath>
#include <cstddef>

#include "bricks/BrickInfo.h"
#include "bricks/BrickKindProperties.h"
#include "foundation/Array.h"
#include "foundation/LocalizedText.h"
#include "foundation/Rand.h"
#include "foundation/VirtualArray.h"
#include "framework/LayeredSprite.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "objects/FloatProperty.h"
#include "objects/ListProperty.h"
#include "objects/StringProperty.h"
#include "playfield/BallAI.h"
#include "playfield/Playfield.h"

using namespace BrickKind;

namespace {

const CTranslatedJString& DeflectorName()   { static CTranslatedJString s("Ball Deflector"); return s; }
const CTranslatedJString& SpeedChangeName() { static CTranslatedJString s("Speed Changer"); return s; }
const CTranslatedJString& TeleporterName()  { static CTranslatedJString s("Teleporter"); return s; }

// Rows pair the type codes with their list names, and the all-null row ends the table for
// TeleporterTypeArray.
const CCodeStringTable TeleporterTypeTable[] = {
    {CBrickStyleSheetTeleporter::kEntrance, "Entrance", nullptr},
    {CBrickStyleSheetTeleporter::kExit, "Exit", nullptr},
    {0, nullptr, nullptr},
};

// SpeedBoostFrames counts 60 frames per second, so this caps a boost at 60 seconds.
const uint32_t kLongestBoostFrames = 3600;

// The looping art of the three kinds, from a random frame.
void ShowPrimary(CLayeredSprite* sprite, const CBrickStyleSheet* style) {
    // Shows the primary sequence with -1.0f as the start frame. Nothing happens without a sprite
    // or a style.
    if (sprite && style)
        ShowSequence(sprite, style->GetPrimarySequenceIndex(), -1.0f);
}

void AdvanceLooped(CLayeredSprite* sprite) {
    // Only the first layer is advanced, and only when the sprite has one.
    if (sprite && sprite->GetNumLayers())
        sprite->GetLayer(0)->AdvanceFrameLooped();
}

// Conversion to int32_t truncates toward zero, so shifting by 0.5 first rounds halves away from
// zero: 2.5 gives 3, -2.5 gives -3 and 1.4 gives 1.
int32_t RoundHalfAway(float value) {
    return int32_t(value < 0.0f ? value - 0.5f : value + 0.5f);
}

} // namespace

// Backs the teleporter style's Type list property.
CCodeTableList TeleporterTypeArray(TeleporterTypeTable);

// ---- Style sheets ------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickStyleSheetBallDeflector, CBrickStyleSheet, 0.0f, false)
void CBrickStyleSheetBallDeflector::AddProperties() {
    typedef CBrickStyleSheetBallDeflector C;
    AddProperty2(SequenceIndex("Primary Sequence", offsetof(C, m_PrimarySequence)), __FILE__, __LINE__);
    AddProperty2(SoundIndex("Indestructible Sound", offsetof(C, m_IndestructibleSound)), __FILE__, __LINE__);
}

bool CBrickStyleSheetBallDeflector::ConvertFromBrickInfo(const CBrickInfo* info) {
    // Only legacy obstacles convert; any other type is refused with false.
    if (info->GetBrickType() != kBrickTypeObstacle)
        return false;
    CBrickStyleSheet::ConvertFromBrickInfo(info);      // the editor button is the legacy primary sequence too
    m_PrimarySequence = info->GetPrimarySequence();
    // Read after the base conversion, so the deflector's own fields hold the legacy values.
    m_IndestructibleSound = info->GetIndestructibleSound();
    return true;
}

CClassInfo* CBrickStyleSheetBallDeflector::GetBrickClass() const { return CBrickBallDeflector::SGetClassInfo(); }

DEFINE_CLASS_INFO(CBrickStyleSheetSpeedChange, CBrickStyleSheet, 0.0f, false)
void CBrickStyleSheetSpeedChange::AddProperties() {
    typedef CBrickStyleSheetSpeedChange C;
    // Built once and shared: a 10.875 by 11 brick outline and an 11 by 20 grid outline. The
    // teleporter style uses the same sizes.
    static CPolygon2D* const s_DefaultBrickPolygon = NewRectangle(10.875f, 11.0f);
    static CPolygon2D* const s_DefaultGridPolygon = NewRectangle(11.0f, 20.0f);
    SetDefaultOutlines(SGetClassInfo(), s_DefaultBrickPolygon, s_DefaultGridPolygon);
    AddProperty2(SequenceIndex("Primary Sequence", offsetof(C, m_PrimarySequence)), __FILE__, __LINE__);
    AddProperty2(SoundIndex("Speed Change/Sound", offsetof(C, m_Sound)), __FILE__, __LINE__);
    AddProperty2(new CTemplateValueProperty<float>("Speed Change/Multiplier", "X", offsetof(C, m_Multiplier),
                                                   sizeof(float), nullptr, CProperty::kEditable, 1.0f, nullptr, 0.0f,
                                                   0.0f, 0.1f),
                 __FILE__, __LINE__);
    // WasHitByHitter reads generator index 0 as none and then clears the ball's temporary
    // particles instead.
    AddProperty2(ParticleGenIndex("Speed Change/Particle Gen To Give To Ball", offsetof(C, m_BallParticleGen), "!None"),
                 __FILE__, __LINE__);
    AddProperty2(ParticleGenIndex("Particles/Activation Particle Gen", offsetof(C, m_ActivationParticleGen), "!None"),
                 __FILE__, __LINE__);
}

CBrickStyleSheetSpeedChange::CBrickStyleSheetSpeedChange() {
    InitProperties();
    ResetThisLevelsProperties(this);
    ResetOutlines(this, SGetClassInfo());
}

CClassInfo* CBrickStyleSheetSpeedChange::GetBrickClass() const { return CBrickSpeedChange::SGetClassInfo(); }

DEFINE_CLASS_INFO(CBrickStyleSheetTeleporter, CBrickStyleSheet, 0.0f, false)
void CBrickStyleSheetTeleporter::AddProperties() {
    typedef CBrickStyleSheetTeleporter C;
    static CPolygon2D* const s_DefaultBrickPolygon = NewRectangle(10.875f, 11.0f);
    static CPolygon2D* const s_DefaultGridPolygon = NewRectangle(11.0f, 20.0f);
    SetDefaultOutlines(SGetClassInfo(), s_DefaultBrickPolygon, s_DefaultGridPolygon);
    // Type picks entrance or exit from TeleporterTypeArray. CollectExits matches the group name
    // without regard to case.
    AddProperty2(new CListProperty("Type", offsetof(C, m_Type), sizeof(uint32_t), nullptr, &TeleporterTypeArray,
                                   CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CJStringProperty("Teleporter Group Name", offsetof(C, m_GroupName), sizeof(CJString),
                                      static_cast<CJString*>(nullptr), CProperty::kEditable, "", nullptr),
                 __FILE__, __LINE__);
    AddProperty2(SequenceIndex("Primary Sequence", offsetof(C, m_PrimarySequence)), __FILE__, __LINE__);
    AddProperty2(SequenceIndex("Activated Sequence", offsetof(C, m_ActivatedSequence)), __FILE__, __LINE__);
    AddProperty2(SoundIndex("Teleport Sound", offsetof(C, m_TeleportSound)), __FILE__, __LINE__);
    AddProperty2(ParticleGenIndex("Teleport Particle Gen", offsetof(C, m_TeleportParticleGen)), __FILE__, __LINE__);
}

CBrickStyleSheetTeleporter::CBrickStyleSheetTeleporter() {
    InitProperties();
    ResetThisLevelsProperties(this);
    ResetOutlines(this, SGetClassInfo());
}

CClassInfo* CBrickStyleSheetTeleporter::GetBrickClass() const { return CBrickTeleporter::SGetClassInfo(); }

// ---- Ball deflector ----------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickBallDeflector, CBrickBase, 0.0f, false)
void CBrickBallDeflector::AddProperties() {}
const char* CBrickBallDeflector::GetFriendlyName() const { return DeflectorName().GetCharPtr(); }
CClassInfo* CBrickBallDeflector::GetClassInfoForStyleSheet() const {
    return CBrickStyleSheetBallDeflector::SGetClassInfo();
}

void CBrickBallDeflector::InitializeBrick()    { ShowPrimary(GetLayeredSprite(), GetBaseStyleSheet()); }
void CBrickBallDeflector::UpdateBrick()        { AdvanceLooped(GetLayeredSprite()); }

int CBrickBallDeflector::WasHitByHitter(CHitterOfBricks*, const CFPoint&) {
    // The sound plays only when there is a deflector style. The hit is absorbed either way, so a
    // ball never breaks the deflector.
    if (const CBrickStyleSheetBallDeflector* style = TemplateSafeCast<CBrickStyleSheetBallDeflector>(GetBaseStyleSheet()))
        PlayOn(GetLayeredSprite(), style->GetIndestructibleSound());
    return kHitAbsorbed;
}

void CBrickBallDeflector::WasHitByBrick(CBrickBase* pusher, const CFPoint&, bool shove) {
    // Only a shove destroys the pushing brick, with this deflector passed in the destroy
    // parameters. Any other brick contact does nothing.
    if (!shove)
        return;
    CDestroyParams params = {this, 0};
    pusher->Destroy(&params);
}

// ---- Speed changer -----------------------------------------------------------------

uint32_t SpeedBoostFrames(float seconds) {
    // Counted in a signed type: a negative time is the shortest boost, not a huge unsigned one.
    const float frames = std::trunc(seconds) * 60.0f;
    // The negated test also sends NaN to 1. trunc drops the fraction first, so 2.9 s gives 120
    // frames and 0.5 s gives 0, which becomes 1 frame. 100 s gives 6000, which is capped to 3600.
    if (!(frames >= 1.0f))
        return 1;
    return frames > float(kLongestBoostFrames) ? kLongestBoostFrames : uint32_t(frames);
}

DEFINE_CLASS_INFO(CBrickSpeedChange, CBrickBase, 0.0f, false)
void CBrickSpeedChange::AddProperties() {
    // The boost time belongs to the brick, not the style, and SpeedBoostFrames turns it into
    // frames at each hit.
    AddProperty2(new CTemplateValueProperty<float>("Speed Boost Time", "seconds",
                                                   offsetof(CBrickSpeedChange, m_SpeedBoostTime), sizeof(float),
                                                   nullptr, CProperty::kEditable, 2.0f, nullptr, 0.0f, 0.0f, 0.1f),
                 __FILE__, __LINE__);
}

const char* CBrickSpeedChange::GetFriendlyName() const { return SpeedChangeName().GetCharPtr(); }
CClassInfo* CBrickSpeedChange::GetClassInfoForStyleSheet() const {
    return CBrickStyleSheetSpeedChange::SGetClassInfo();
}

void CBrickSpeedChange::InitializeBrick() {
    ShowPrimary(GetLayeredSprite(), GetBaseStyleSheet());
    // The brick starts with no cooldown, so the first ball is boosted at once.
    m_CoolDown = 0;
}

void CBrickSpeedChange::UpdateBrick() {
    // The cooldown counts down once per update, before the art advances.
    if (m_CoolDown > 0)
        --m_CoolDown;
    AdvanceLooped(GetLayeredSprite());
}

int CBrickSpeedChange::WasHitByHitter(CHitterOfBricks* hitter, const CFPoint&) {
    CBallAI* ball = hitter ? TemplateSafeCast<CBallAI>(hitter) : nullptr;
    // Non-ball hitters and hits during the cooldown are absorbed with no effect, and they do not
    // restart the cooldown.
    if (m_CoolDown > 0 || !ball)
        return kHitAbsorbed;
    if (const CBrickStyleSheetSpeedChange* style = TemplateSafeCast<CBrickStyleSheetSpeedChange>(GetBaseStyleSheet())) {
        // One frame count drives the boost, and half of it drives the ball's particles. With 2 s,
        // the boost lasts 120 frames and the particles 60.
        const uint32_t frames = SpeedBoostFrames(m_SpeedBoostTime);
        ball->GiveSpeedBoost(style->GetMultiplier(), frames);
        if (style->GetBallParticleGen())
            ball->SetTemporaryParticles(style->GetBallParticleGen(), frames / 2);
        else
            ball->SetTemporaryParticles(0, 0);
        // The sound and the activation sparks need the brick's sprite. The sparks also need a
        // playfield and a nonzero generator.
        if (CLayeredSprite* sprite = GetLayeredSprite()) {
            sprite->PlaySound(style->GetSound());
            if (style->GetActivationParticleGen())
                if (CPlayfield* playfield = CPlayfield::Instance())
                    playfield->SpawnBrickSparks(sprite,
                                                ParticleGeneratorInfoList.GetObject(style->GetActivationParticleGen()),
                                                &style->GetBreakParticleTypes());
        }
    }
    // A ball stays inside for several frames; it, and any ball just behind it, is boosted once.
    m_CoolDown = kCoolDownFrames;
    return kHitAbsorbed;
}

// ---- Teleporter --------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickTeleporter, CBrickBase, 0.0f, false)
void CBrickTeleporter::AddProperties() {}
const char* CBrickTeleporter::GetFriendlyName() const { return TeleporterName().GetCharPtr(); }
CClassInfo* CBrickTeleporter::GetClassInfoForStyleSheet() const {
    return CBrickStyleSheetTeleporter::SGetClassInfo();
}

// Null when the brick's style is not a teleporter style; callers then treat the brick as having no
// type and no group.
const CBrickStyleSheetTeleporter* CBrickTeleporter::GetStyle() const {
    return TemplateSafeCast<CBrickStyleSheetTeleporter>(GetBaseStyleSheet());
}

void CBrickTeleporter::InitializeBrick() { ShowPrimary(GetLayeredSprite(), GetBaseStyleSheet()); }

void CBrickTeleporter::Activate() {
    // The flag makes UpdateBrick play the activated sequence once from frame 0 instead of looping.
    m_Activated = 1;
    const CBrickStyleSheetTeleporter* style = GetStyle();
    ShowSequence(GetLayeredSprite(), style ? style->GetActivatedSequence() : 0, 0.0f);
}

void CBrickTeleporter::UpdateBrick() {
    CLayeredSprite* sprite = GetLayeredSprite();
    if (!sprite || !sprite->GetNumLayers())
        return;
    if (!m_Activated) {
        sprite->GetLayer(0)->AdvanceFrameLooped();
        return;
    }
    // When AdvanceFrame reports true, the primary sequence returns from frame 0, not from the -1
    // that ShowPrimary uses, and the flag clears.
    if (sprite->GetLayer(0)->AdvanceFrame()) {
        const CBrickStyleSheetTeleporter* style = GetStyle();
        ShowSequence(sprite, style ? style->GetPrimarySequenceIndex() : 0, 0.0f);
        m_Activated = 0;
    }
}

namespace {
// The exits in brick list order, of the group when one is given.
void CollectExits(const CJString* group, CArrayPOD<CSprite*>* exits) {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return;
    // The brick list is walked through m_pNext. Only sprites whose first AI is a teleporter with
    // an exit style are kept, and a null group accepts exits of every group.
    for (CSprite* sprite = playfield->GetBrickList()->GetFirst(); sprite; sprite = sprite->m_pNext) {
        const CBrickTeleporter* teleporter = TemplateSafeCast<CBrickTeleporter>(sprite->GetFirstAI());
        const CBrickStyleSheetTeleporter* style = teleporter ? teleporter->GetStyle() : nullptr;
        if (style && style->GetType() == CBrickStyleSheetTeleporter::kExit &&
            (!group || style->GetGroupName().CompareNoCase(*group) == 0))
            exits->Add(sprite);
    }
}

CSprite* PickOne(const CArrayPOD<CSprite*>& candidates) {
    const uint32_t n = candidates.GetCount();
    // An empty list gives null; otherwise NetRand.Rand(n) supplies the index.
    return n ? candidates[NetRand.Rand(n)] : nullptr;
}
}

CSprite* CBrickTeleporter::FindMatchingExit() const {
    const CBrickStyleSheetTeleporter* style = GetStyle();
    // Without a style there is no group, and so no exit.
    if (!style)
        return nullptr;
    CArrayPOD<CSprite*> exits;
    CollectExits(&style->GetGroupName(), &exits);
    return PickOne(exits);
}

CBrickTeleporter* CBrickTeleporter::FindAnyExit() {
    CArrayPOD<CSprite*> exits;
    CollectExits(nullptr, &exits);
    CSprite* exit = PickOne(exits);
    // The static_cast holds because CollectExits only keeps sprites whose first AI casts to
    // CBrickTeleporter.
    return exit ? static_cast<CBrickTeleporter*>(exit->GetFirstAI()) : nullptr;
}

int CBrickTeleporter::WasHitByHitter(CHitterOfBricks* hitter, const CFPoint&) {
    const CBrickStyleSheetTeleporter* style = GetStyle();
    CSprite* entrance = GetOwnerSprite();
    // Exits, teleporters without a style and null hitters absorb the hit without moving anything.
    if (!style || style->GetType() != CBrickStyleSheetTeleporter::kEntrance || !hitter || !entrance)
        return kHitAbsorbed;
    CSprite* exit = FindMatchingExit();
    // With no matching exit, or a hitter without a sprite, the hit is absorbed and nothing moves.
    CSprite* traveller = exit ? hitter->GetOwnerSprite() : nullptr;
    if (!traveller)
        return kHitAbsorbed;
    // The hitter keeps its offset from the teleporter: a hitter at entrance + (3, -2) lands at
    // exit + (3, -2).
    CFPoint offset;
    offset.Minus(traveller->m_Position, entrance->m_Position);
    traveller->m_Position = CFPoint(exit->m_Position.x + offset.x, exit->m_Position.y + offset.y);
    // The integer position is recomputed from the moved float position, so the two stay in step.
    traveller->m_IntPosition = CPoint(RoundHalfAway(traveller->m_Position.x), RoundHalfAway(traveller->m_Position.y));
    // Balls are passed to AdjustBallAfterBouce(true) after the move; other hitters are only moved.
    if (CBallAI* ball = TemplateSafeCast<CBallAI>(hitter))
        ball->AdjustBallAfterBouce(true);
    // The teleport sound plays on the entrance, while the exit plays its activated sequence.
    PlayOn(GetLayeredSprite(), style->GetTeleportSound());
    static_cast<CBrickTeleporter*>(exit->GetFirstAI())->Activate();
    return kHitAbsorbed;
}
