/*
 * Defines the style sheet and the brick for a brick that breaks after a set number of hits, and
 * whose top and bottom edges may each be armoured. The style sheet holds the hit image lists, the
 * edge types and the sounds. It registers them as properties and can be filled from a legacy brick
 * info. The brick reads it through GetNHitStyle on each call. WasHitByHitter picks an edge from
 * the hit normal and updates the brick's own counters for armoured hits, partial damage and whole
 * hits, swapping in an image from ChooseHitImage. CanBeDestroyedByShootingFrom answers from the
 * same edge settings.
 */
#include "bricks/BrickNHitSide.h"

#include <cstddef>

#include "bricks/BrickInfo.h"
#include "bricks/BrickKindProperties.h"
#include "foundation/LocalizedText.h"
#include "foundation/Rand.h"
#include "foundation/VirtualArray.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "objects/ArrayProperty.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "playfield/HitterOfBricks.h"

using namespace BrickKind;

namespace {

// Built once, on the first call, then reused as the friendly name of every brick of this kind.
const CTranslatedJString& NHitSideName() { static CTranslatedJString s("N Hit Side"); return s; }

// Lists the two edge choices by their CEdge values and closes with an entry whose name is null.
const CCodeStringTable EdgeHitTypeCodeStringTable[] = {
    {CBrickStyleSheetNHitSide::kNormalEdge, "Normal Edge", nullptr},
    {CBrickStyleSheetNHitSide::kArmouredEdge, "Nearly Indestructible Edge", nullptr},
    {0, nullptr, nullptr},
};

// The legacy types this kind replaces, with their armour.
struct CLegacyNHit { uint32_t m_Type, m_Top, m_Bottom; };
// The top and bottom columns hold CEdge values, so 1 means an armoured edge.
const CLegacyNHit kLegacyTypes[] = {
    {kBrickTypeIndestructibleTop, 1, 0},
    {kBrickTypeIndestructibleBottom, 0, 1},
    {kBrickType3Hit, 0, 0},
    {kBrickType3HitBottom, 1, 0},
    {kBrickType3HitTop, 0, 1},
};

const float kShootingClearance = 30.0f;             // how far beyond an armoured edge a shot must come from

} // namespace

CCodeTableList EdgeHitTypeArray(EdgeHitTypeCodeStringTable);

DEFINE_CLASS_INFO(CBrickStyleSheetNHitSide, CBrickStyleSheetBasicDestructible, 0.0f, false)
void CBrickStyleSheetNHitSide::AddProperties() {
    typedef CBrickStyleSheetNHitSide C;
    // All three image lists are indexes into DefaultSequenceList. Only the first sets the number
    // of hits; a variation must match its length to be used.
    AddProperty2(IndexArray("Hit Image", offsetof(C, m_HitSequenceIndexes), "m_HitSequenceIndexes", "Hit Image",
                            &DefaultSequenceList),
                 __FILE__, __LINE__);
    AddProperty2(IndexArray("Hit Image Variation A", offsetof(C, m_HitSequenceVariationAIndexes),
                            "m_HitSequenceVariationAIndexes", "Hit Image Variation A", &DefaultSequenceList),
                 __FILE__, __LINE__);
    AddProperty2(IndexArray("Hit Image Variation B", offsetof(C, m_HitSequenceVariationBIndexes),
                            "m_HitSequenceVariationBIndexes", "Hit Image Variation B", &DefaultSequenceList),
                 __FILE__, __LINE__);
    // Both edge lists take their choices from EdgeHitTypeArray and store a uint32_t CEdge value.
    AddProperty2(new CListProperty("Top", offsetof(C, m_Top), sizeof(uint32_t), nullptr, &EdgeHitTypeArray,
                                   CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CListProperty("Bottom", offsetof(C, m_Bottom), sizeof(uint32_t), nullptr, &EdgeHitTypeArray,
                                   CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(SoundIndex("Damaged Sound", offsetof(C, m_DamagedSound)), __FILE__, __LINE__);
    GetLastProperty()->SetDescription("Played when a 3 hit brick is hit the first or second time");
    AddProperty2(SoundIndex("Indestructible Sound", offsetof(C, m_IndestructibleSound)), __FILE__, __LINE__);
    GetLastProperty()->SetDescription("Played when you hit a Nearly Indestructible Edge");
    AddProperty2(SoundIndex("Small Ball Did Partial Damage Sound", offsetof(C, m_PartialDamageSound)),
                 __FILE__, __LINE__);
}

// Fills this style sheet only when the legacy type is in kLegacyTypes; any other type returns
// false and changes nothing. A match gives two hit images, from the second and third legacy
// sequences, so the brick breaks on its third counted hit.
bool CBrickStyleSheetNHitSide::ConvertFromBrickInfo(const CBrickInfo* info) {
    for (const CLegacyNHit& legacy : kLegacyTypes)
        if (info->GetBrickType() == legacy.m_Type) {
            m_Top = legacy.m_Top;
            m_Bottom = legacy.m_Bottom;
            CBrickStyleSheetBasicDestructible::ConvertFromBrickInfo(info);
            m_HitSequenceIndexes.Add(info->GetSequence2());
            m_HitSequenceIndexes.Add(info->GetSequence3());
            m_DamagedSound = info->GetDamagedSound();
            // The legacy info has only one such sound, so it serves both armoured hits and partial
            // damage.
            m_IndestructibleSound = m_PartialDamageSound = info->GetIndestructibleSound();
            return true;
        }
    return false;
}

CClassInfo* CBrickStyleSheetNHitSide::GetBrickClass() const { return CBrickNHitSide::SGetClassInfo(); }

DEFINE_CLASS_INFO(CBrickNHitSide, CBrickBasicDestructible, 0.0f, false)
void CBrickNHitSide::AddProperties() {
    typedef CBrickNHitSide C;
    // The three counters are read-only debug views and are left out of the text file while at
    // their defaults.
    AddProperty2(new CUintProperty("Debug/Hit Count", offsetof(C, m_HitCount), sizeof(uint32_t), nullptr,
                                   CProperty::kReadOnly, 0, nullptr, 0, 0),
                 __FILE__, __LINE__);
    GetLastProperty()->SetOmmitFromAsciiFileIfDefaultValue(true);
    AddProperty2(new CTemplateValueProperty<float>("Debug/Partial Hit Accumulation", nullptr,
                                                   offsetof(C, m_PartialHitAccumulation), sizeof(float), nullptr,
                                                   CProperty::kReadOnly, 0.0f, nullptr, 0.0f, 0.0f, 0.1f),
                 __FILE__, __LINE__);
    GetLastProperty()->SetOmmitFromAsciiFileIfDefaultValue(true);
    AddProperty2(new CUintProperty("Debug/Indestructible Hit Count", offsetof(C, m_IndestructibleHitCount),
                                   sizeof(uint32_t), nullptr, CProperty::kReadOnly, 0, nullptr, 0, 0),
                 __FILE__, __LINE__);
    GetLastProperty()->SetOmmitFromAsciiFileIfDefaultValue(true);
}

const char* CBrickNHitSide::GetFriendlyName() const { return NHitSideName().GetCharPtr(); }
CClassInfo* CBrickNHitSide::GetClassInfoForStyleSheet() const { return CBrickStyleSheetNHitSide::SGetClassInfo(); }

const CBrickStyleSheetNHitSide* CBrickNHitSide::GetNHitStyle() const {
    return TemplateSafeCast<CBrickStyleSheetNHitSide>(GetBaseStyleSheet());
}

// Bottom armour needs the shot's y to be at least kShootingClearance less than the sprite's y, and
// top armour needs it to be at least that much greater. With the sprite at y 100, a shot from y 60
// gives dy 40: an armoured bottom allows it, but an armoured top refuses it. With both edges
// armoured, no point passes. Without a style or a sprite, any point is accepted.
bool CBrickNHitSide::CanBeDestroyedByShootingFrom(const CFPoint& from) {
    const CBrickStyleSheetNHitSide* style = GetNHitStyle();
    const CSprite* sprite = GetOwnerSprite();
    if (!style || !sprite)
        return true;
    const float dy = sprite->m_Position.y - from.y;
    if (style->GetBottom() == CBrickStyleSheetNHitSide::kArmouredEdge && dy < kShootingClearance)
        return false;
    if (style->GetTop() == CBrickStyleSheetNHitSide::kArmouredEdge && dy > -kShootingClearance)
        return false;
    return true;
}

// A variation is used only when it has an image for every hit: A alone, or A and B together.
uint32_t CBrickNHitSide::ChooseHitImage(const CBrickStyleSheetNHitSide* style, uint32_t i) const {
    const uint32_t n = style->GetHitImages().GetCount();
    const bool a = style->GetVariationA().GetCount() == n;
    const bool b = style->GetVariationB().GetCount() == n;
    if (a && b) {
        const uint32_t pick = NetRand.Rand(3u);
        return pick == 1 ? style->GetVariationA()[i] : pick == 2 ? style->GetVariationB()[i] : style->GetHitImages()[i];
    }
    if (a)
        return NetRand.Rand(3u) == 1 ? style->GetVariationA()[i] : style->GetHitImages()[i];
    return style->GetHitImages()[i];
}

// Returns kHitAbsorbed, kHitCounted or kHitDestroy. A negative normal y picks the top edge and any
// other value the bottom. Without a style, the edge counts as normal and there are no images, so
// the first hit destroys the brick.
int CBrickNHitSide::WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& normal) {
    const CBrickStyleSheetNHitSide* style = GetNHitStyle();
    CLayeredSprite* sprite = GetLayeredSprite();
    // A hit from the side counts as one on the bottom edge.
    const uint32_t edge = !style ? CBrickStyleSheetNHitSide::kNormalEdge
                          : normal.y < 0.0f ? style->GetTop() : style->GetBottom();
    if (edge == CBrickStyleSheetNHitSide::kArmouredEdge) {
        // The counter only grows, so every armoured hit from the 25th on destroys the brick, and
        // no sound is played for it.
        if (++m_IndestructibleHitCount > kArmouredHitsAbsorbed)
            return kHitDestroy;
        PlayOn(sprite, style->GetIndestructibleSound());
        return kHitAbsorbed;
    }
    const uint32_t images = style ? style->GetHitImages().GetCount() : 0;
    if (images && hitter) {
        // A hitter of strength 0.4 is absorbed at 0.4 and 0.8 and counts on its third hit at 1.2;
        // a strength of 1 or more counts at once. With no hit images or no hitter, this step is
        // skipped and each hit counts.
        m_PartialHitAccumulation += hitter->GetHitterStrength();
        if (m_PartialHitAccumulation < 1.0f) {
            PlayOn(sprite, style->GetPartialDamageSound());
            return kHitAbsorbed;
        }
    }
    m_PartialHitAccumulation = 0.0f;                    // the excess of a strong hit is lost
    // N is images + 1: with two images, hits one and two show images 0 and 1, and the third
    // destroys the brick.
    if (++m_HitCount >= images + 1)
        return kHitDestroy;
    PlayOn(sprite, style->GetDamagedSound());
    SwapSequence(sprite, ChooseHitImage(style, m_HitCount - 1));
    return kHitCounted;
}
