/*
 * Builds the property tables and hit rules of the destructible bricks and their style sheets. Each
 * style sheet registers its editable fields by member offset and fills them from a legacy brick
 * record; each brick gets its animation and break effects from the style sheet cast from its base
 * style. The normal, optional, nearly indestructible and shredder kinds differ only in friendly
 * name, style class and, for the last two, a shared hit counter that lets the 25th hit break them.
 */
#include "bricks/BrickDestructible.h"

#include <cstddef>

#include "bricks/BrickInfo.h"
#include "bricks/BrickStyleSheetArray.h"
#include "foundation/LocalizedText.h"
#include "framework/LayeredSprite.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "playfield/Playfield.h"
#include "sound/SoundList.h"

namespace {

// Makes an editable property holding a 32-bit index into the given list (sequences, sounds or
// particle generators), stored at the member's offset, with an optional default entry named by
// defaultName.
CListProperty* NewList(const char* name, unsigned offset, CVirtualArray* list, const char* defaultName) {
    return new CListProperty(name, offset, sizeof(uint32_t), nullptr, list, CProperty::kEditable, defaultName, nullptr,
                             false);
}

// Both tough style sheets share this builder so their sound property gets the same name, the same
// list and the same legacy name "Damaged Sound".
CListProperty* NewIndestructibleSound(unsigned offset) {
    CListProperty* property = NewList("Indestructible Sound", offset, &SoundList, nullptr);
    property->SetLegacyName("Damaged Sound");
    return property;
}

// The one hit rule of the tough kinds: the 25th hit breaks them, the others are absorbed.
int ToughBrickHit(uint32_t* hitCount, CLayeredSprite* sprite, uint32_t sound, bool hasStyle) {
    // The count is raised before the test: hits 1 to 24 leave it at 1 to 24 and return 0 with the
    // sound; the 25th makes it 25 > 24 and returns 2 without the sound. The count still advances
    // when there is no style or sprite.
    if (++*hitCount > CBrickNearlyIndestructible::kHitsAbsorbed)
        return 2;
    if (hasStyle && sprite)
        sprite->PlaySound(sound);
    return 0;
}

// Function-local statics are built on first call and live for the whole program, so the char
// pointer that GetFriendlyName returns stays valid after the call.
const CTranslatedJString& NormalName()          { static CTranslatedJString s("Normal"); return s; }
const CTranslatedJString& OptionalName()        { static CTranslatedJString s("Optional"); return s; }
const CTranslatedJString& IndestructibleName()  { static CTranslatedJString s("Indestructible"); return s; }
const CTranslatedJString& ShredderName()        { static CTranslatedJString s("Shredder"); return s; }

} // namespace

// ---- Style sheets ------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickStyleSheetBasicDestructible, CBrickStyleSheet, 0.0f, true)
void CBrickStyleSheetBasicDestructible::AddProperties() {
    // The alias keeps each offsetof below short; every offset must name a member of this class so
    // the property writes into the right field.
    typedef CBrickStyleSheetBasicDestructible C;
    AddProperty2(NewList("Primary Sequence", offsetof(C, m_PrimarySequence), &DefaultSequenceList, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(NewList("Destroyed Seq", offsetof(C, m_DestroyedSeq), &DefaultSequenceList, "!None"),
                 __FILE__, __LINE__);
    AddProperty2(NewList("Destroyed Sound", offsetof(C, m_DestroyedSound), &SoundList, "Pop Brick.wav"),
                 __FILE__, __LINE__);
    AddProperty2(NewList("Particles/Break Particle Gen", offsetof(C, m_BreakParticleGen), &ParticleGeneratorInfoList,
                         "!None"),
                 __FILE__, __LINE__);
}

// Copies the four common fields from the legacy record but returns false, so this class never
// claims a record by itself. CBrickStyleSheetOptional has no override, so it copies the fields yet
// always reports false.
bool CBrickStyleSheetBasicDestructible::ConvertFromBrickInfo(const CBrickInfo* info) {
    CBrickStyleSheet::ConvertFromBrickInfo(info);
    m_PrimarySequence = info->GetPrimarySequence();
    m_DestroyedSeq = info->GetDestroyedSeq();
    m_DestroyedSound = info->GetDestroyedSound();
    m_BreakParticleGen = info->GetBreakParticleGen();
    return false;
}

DEFINE_CLASS_INFO(CBrickStyleSheetNormal, CBrickStyleSheetBasicDestructible, 0.0f, false)
void CBrickStyleSheetNormal::AddProperties() {}

// A record of another type is refused before anything is copied, leaving this style sheet
// unchanged.
bool CBrickStyleSheetNormal::ConvertFromBrickInfo(const CBrickInfo* info) {
    if (info->GetBrickType() != kBrickTypeNormal)
        return false;
    CBrickStyleSheetBasicDestructible::ConvertFromBrickInfo(info);
    return true;
}

CClassInfo* CBrickStyleSheetNormal::GetBrickClass() const { return CBrickNormal::SGetClassInfo(); }

DEFINE_CLASS_INFO(CBrickStyleSheetOptional, CBrickStyleSheetBasicDestructible, 0.0f, false)
void CBrickStyleSheetOptional::AddProperties() {}

CClassInfo* CBrickStyleSheetOptional::GetBrickClass() const { return CBrickOptional::SGetClassInfo(); }

DEFINE_CLASS_INFO(CBrickStyleSheetNearlyIndestructible, CBrickStyleSheetBasicDestructible, 0.0f, false)
void CBrickStyleSheetNearlyIndestructible::AddProperties() {
    AddProperty2(NewIndestructibleSound(offsetof(CBrickStyleSheetNearlyIndestructible, m_IndestructibleSound)),
                 __FILE__, __LINE__);
}

// Only "Indestructible" records are taken; the tough sound is copied after the common fields.
bool CBrickStyleSheetNearlyIndestructible::ConvertFromBrickInfo(const CBrickInfo* info) {
    if (info->GetBrickType() != kBrickTypeIndestructible)
        return false;
    CBrickStyleSheetBasicDestructible::ConvertFromBrickInfo(info);
    m_IndestructibleSound = info->GetIndestructibleSound();
    return true;
}

CClassInfo* CBrickStyleSheetNearlyIndestructible::GetBrickClass() const {
    return CBrickNearlyIndestructible::SGetClassInfo();
}

DEFINE_CLASS_INFO(CBrickStyleSheetShredder, CBrickStyleSheetBasicDestructible, 0.0f, false)
void CBrickStyleSheetShredder::AddProperties() {
    AddProperty2(NewIndestructibleSound(offsetof(CBrickStyleSheetShredder, m_IndestructibleSound)), __FILE__, __LINE__);
}

// The same as the nearly indestructible sheet, but it matches the "Brick Shredder" type.
bool CBrickStyleSheetShredder::ConvertFromBrickInfo(const CBrickInfo* info) {
    if (info->GetBrickType() != kBrickTypeBrickShredder)
        return false;
    CBrickStyleSheetBasicDestructible::ConvertFromBrickInfo(info);
    m_IndestructibleSound = info->GetIndestructibleSound();
    return true;
}

CClassInfo* CBrickStyleSheetShredder::GetBrickClass() const { return CBrickShredder::SGetClassInfo(); }

// ---- The common destructible brick -------------------------------------------------

DEFINE_CLASS_INFO(CBrickBasicDestructible, CBrickBase, 0.0f, true)
void CBrickBasicDestructible::AddProperties() {
    // Stored as a bool at the member's offset, editable, defaulting to true.
    AddProperty2(new CBoolProperty("Should Be Destroyed If Hit By Player Ship",
                                   offsetof(CBrickBasicDestructible, m_ShouldBeDestroyedIfHitByPlayerShip), sizeof(bool),
                                   nullptr, CProperty::kEditable, true, nullptr),
                 __FILE__, __LINE__);
    // GetLastProperty is the one just added, so this call must stay directly after the
    // AddProperty2 above it; the field is written to the text file only when it differs from true.
    GetLastProperty()->SetOmmitFromAsciiFileIfDefaultValue(true);
}

CClassInfo* CBrickBasicDestructible::GetClassInfoForStyleSheet() const {
    return CBrickStyleSheetBasicDestructible::SGetClassInfo();
}

// Returns null when the brick has no base style sheet or one of another class; every caller checks
// for this.
CBrickStyleSheetBasicDestructible* CBrickBasicDestructible::GetStyle() const {
    return TemplateSafeCast<CBrickStyleSheetBasicDestructible>(GetBaseStyleSheet());
}

// Without a style or sprite the brick gets no layer, and UpdateBrick then finds no layers and does
// nothing.
void CBrickBasicDestructible::InitializeBrick() {
    CBrickStyleSheetBasicDestructible* style = GetStyle();
    CLayeredSprite* sprite = GetLayeredSprite();
    if (!style || !sprite)
        return;
    // The primary sequence becomes a new layer that starts on a random frame.
    CSpriteLayer* layer = sprite->AddLayer(DefaultSequenceList.GetObject(style->GetPrimarySequenceIndex()));
    layer->SetCurFrameToRandom();
}

void CBrickBasicDestructible::UpdateBrick() {
    CLayeredSprite* sprite = GetLayeredSprite();
    // Layer 0 advances one frame each update and wraps at the end of the sequence.
    if (sprite && sprite->GetNumLayers())
        sprite->GetLayer(0)->AdvanceFrameLooped();
}

// Returns 0 on every path. With m_NoEffects set, or without a style or sprite, nothing plays.
int CBrickBasicDestructible::DoDestroy(CDestroyParams* params) {
    CBrickStyleSheetBasicDestructible* style = GetStyle();
    CLayeredSprite* sprite = GetLayeredSprite();
    if (!style || !sprite || (params && params->m_NoEffects))
        return 0;
    // The sound plays before the playfield check, so without a playfield it is the only effect.
    sprite->PlaySound(style->GetDestroyedSound());
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return 0;
    // An index of zero skips the explosion; the same holds for the particle generator below.
    if (style->GetDestroyedSeq())
        playfield->CreateExplosion(sprite, DefaultSequenceList.GetObject(style->GetDestroyedSeq()));
    if (style->GetBreakParticleGen())
        playfield->SpawnBrickSparks(sprite, ParticleGeneratorInfoList.GetObject(style->GetBreakParticleGen()),
                                    &style->GetBreakParticleTypes());
    return 0;
}

// ---- The four plain kinds ----------------------------------------------------------

DEFINE_CLASS_INFO(CBrickNormal, CBrickBasicDestructible, 0.0f, false)
void CBrickNormal::AddProperties() {}
const char* CBrickNormal::GetFriendlyName() const { return NormalName().GetCharPtr(); }
CClassInfo* CBrickNormal::GetClassInfoForStyleSheet() const { return CBrickStyleSheetNormal::SGetClassInfo(); }

DEFINE_CLASS_INFO(CBrickOptional, CBrickBasicDestructible, 0.0f, false)
void CBrickOptional::AddProperties() {}
const char* CBrickOptional::GetFriendlyName() const { return OptionalName().GetCharPtr(); }
CClassInfo* CBrickOptional::GetClassInfoForStyleSheet() const { return CBrickStyleSheetOptional::SGetClassInfo(); }

DEFINE_CLASS_INFO(CBrickNearlyIndestructible, CBrickBasicDestructible, 0.0f, false)
void CBrickNearlyIndestructible::AddProperties() {}
const char* CBrickNearlyIndestructible::GetFriendlyName() const { return IndestructibleName().GetCharPtr(); }
CClassInfo* CBrickNearlyIndestructible::GetClassInfoForStyleSheet() const {
    return CBrickStyleSheetNearlyIndestructible::SGetClassInfo();
}

// The counter is cleared before the common setup, so a brick that is set up again needs a full 25
// hits.
void CBrickNearlyIndestructible::InitializeBrick() {
    m_HitCount = 0;
    CBrickBasicDestructible::InitializeBrick();
}

int CBrickNearlyIndestructible::WasHitByHitter(CHitterOfBricks*, const CFPoint&) {
    const CBrickStyleSheetNearlyIndestructible* style =
        TemplateSafeCast<CBrickStyleSheetNearlyIndestructible>(GetBaseStyleSheet());
    // Without a style sheet of the right class, sound 0 is passed and no sound plays, but the hit
    // still counts.
    return ToughBrickHit(&m_HitCount, GetLayeredSprite(), style ? style->GetIndestructibleSound() : 0, style != nullptr);
}

DEFINE_CLASS_INFO(CBrickShredder, CBrickBasicDestructible, 0.0f, false)
void CBrickShredder::AddProperties() {}
const char* CBrickShredder::GetFriendlyName() const { return ShredderName().GetCharPtr(); }
CClassInfo* CBrickShredder::GetClassInfoForStyleSheet() const { return CBrickStyleSheetShredder::SGetClassInfo(); }

// The same reset as the nearly indestructible brick, so both kinds keep one hit rule.
void CBrickShredder::InitializeBrick() {
    m_HitCount = 0;
    CBrickBasicDestructible::InitializeBrick();
}

int CBrickShredder::WasHitByHitter(CHitterOfBricks*, const CFPoint&) {
    const CBrickStyleSheetShredder* style = TemplateSafeCast<CBrickStyleSheetShredder>(GetBaseStyleSheet());
    return ToughBrickHit(&m_HitCount, GetLayeredSprite(), style ? style->GetIndestructibleSound() : 0, style != nullptr);
}

// Only a shoved brick is destroyed; a plain collision leaves both bricks as they are.
void CBrickShredder::WasHitByBrick(CBrickBase* other, const CFPoint&, bool shove) {
    if (!shove)
        return;                                         // a drifting brick only bumps into it
    // The params are built from this shredder and zero, and the other brick handles its own
    // destruction through its Destroy.
    CDestroyParams params = {this, 0};
    other->Destroy(&params);
}
