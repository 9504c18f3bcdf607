/*
 * Keeps one round of the brick game: it registers the round's stored properties, spawns its bricks
 * into the playfield for play or for editing, works out power-up odds and cleans a round up after
 * it is read. `PostReadCleanUp` runs `FixBrickTypes` before `FixOffScreenBricks`, so the second
 * pass only sees non-null bricks that each have a style sheet. Power-up weights are derived, not
 * stored. They are rebuilt from the power-up type list and the round's rules before each spawn and
 * on reset, and then read through cumulative ranges. Theme changes go through
 * `ApplyBackgroundTheme`, which also writes them into a demo being recorded, and
 * `ApplyBackgroundThemeFromStream` replays them.
 */
#include "bricks/BrickLayout.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "bricks/BrickBase.h"
#include "bricks/ObjectDefaults.h"
#include "bricks/BrickServices.h"
#include "bricks/BrickStyleSheet.h"
#include "bricks/BrickStyleSheetArray.h"
#include "bricks/RoundList.h"
#include "foundation/ByteOrder.h"
#include "foundation/FileBuf.h"
#include "framework/LayeredSprite.h"
#include "framework/Polygon2D.h"
#include "framework/SpriteList.h"
#include "objects/ArrayProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/NetworkMessageStream.h"
#include "objects/ObjectProperty.h"
#include "objects/ObjectSaveHooks.h"
#include "objects/PointProperty.h"
#include "objects/StringProperty.h"
#include "playfield/DemoRecorder.h"
#include "playfield/Playfield.h"
#include "playfield/PowerUpTypeArray.h"

// Registers `ApplyBackgroundThemeFromStream` as the reader for the blocks that
// `ApplyBackgroundTheme` writes while a demo is recording, so playback repeats each theme change.
CBlockReaderFunction ApplyBackgroundThemeBlockReader("!CBrickLayout::ApplyBackgroundThemeFromStream", 3,
                                                     &CBrickLayout::ApplyBackgroundThemeFromStream);

CRoundList& CRoundList::Instance() {
    // A function-local static is built on the first call and shared by every caller after that.
    static CRoundList s_List("Rounds", "Resources");
    return s_List;
}

namespace {

const char kLevelBreakersText[] =
    "Level Breakers are power-ups suck as Big Missiles, Fire Ball, Rail Ball, Bomb Ball, or anything that can "
    "destroy otherwise indestructible bricks. Or it could be anything else what has a high chance of running a "
    "carefully planned level.";
const char kAutomaticThumbnailText[] =
    "Press F9 during game play to manually force the thumbnail to be captured at a specific time.";
// The weight code counts any karma type of 3 or more as karma 0, so the per-karma arrays stay in
// bounds.
const uint32_t kKarmaTypes = 3;
// `FixOffScreenBricks` uses this area when there is no playfield, and the full-screen area when
// the round's background hides the scoreboard.
const CRect kDefaultPlayArea(11, 10, 626, 600);
const CRect kFullScreenArea(0, 0, 800, 600);

// Builds an element property for a power-up array: each element is a `uint32_t` index into
// `CPowerUpTypeArray`, at offset 0 within the element.
CListProperty* NewPowerUpProperty(const char* name) {
    return new CListProperty(name, 0, sizeof(uint32_t), nullptr, &CPowerUpTypeArray::Instance(), CProperty::kEditable,
                             nullptr, nullptr, false);
}

CJStringProperty* NewText(const char* name, unsigned offset) {
    return new CJStringProperty(name, offset, sizeof(CJString), static_cast<CJString*>(nullptr), CProperty::kEditable,
                                "", nullptr);
}

CBoolProperty* NewBool(const char* name, unsigned offset, bool defaultValue) {
    return new CBoolProperty(name, offset, sizeof(bool), nullptr, CProperty::kEditable, defaultValue, nullptr);
}

// A clone of the brick on a new sprite in the brick list; hidden when the layer reveals it later.
void SpawnClone(const CBrickBase* brick, bool hideNotPreSpawned, CSpriteList* bricks) {
    // A clone that is not a `CBrickBase` is dropped, so a brick whose clone fails simply does not
    // appear.
    CBrickBase* clone = TemplateSafeCast<CBrickBase>(brick->CloneObject(__FILE__, __LINE__));
    if (!clone)
        return;
    CLayeredSprite* sprite = new CLayeredSprite;
    clone->Initialize(sprite);
    if (hideNotPreSpawned && !clone->ShouldBePreSpawnedBeforeBrickLayerStarts())
        sprite->SetVisible(false);
    bricks->Add(sprite);
}

// Writes the value most significant byte first and moves the cursor 4 bytes on, so successive
// calls fill a buffer in order.
void StoreBE(unsigned char** at, uint32_t value) {
    StoreBE32(*at, value);
    *at += 4;
}

} // namespace

DEFINE_CLASS_INFO(CBrickLayout, CObject, 1.0f, false)
void CBrickLayout::AddProperties() {
    // Each property binds a stored name to a member through `offsetof`, and slashes in a name
    // group properties under a heading; `GetLastProperty` calls refer to whichever property was
    // added just before them.
    typedef CBrickLayout C;
    AddProperty2(new CJStringProperty("Display Name", offsetof(C, m_DisplayName), sizeof(CLocalizedStringProperty),
                                      static_cast<CLocalizedStringProperty*>(nullptr), CProperty::kEditable, "",
                                      nullptr),
                 __FILE__, __LINE__);
    AddProperty2(NewText("Author", offsetof(C, m_Author)), __FILE__, __LINE__);
    static const char* const kNoteNames[5] = {"Note 1", "Note 2", "Note 3", "Note 4", "Note 5"};
    // The five notes are adjacent `CJString`s, so "Note 3" sits at `m_Notes` plus 2 *
    // `sizeof(CJString)`.
    for (uint32_t i = 0; i < 5; ++i)
        AddProperty2(NewText(kNoteNames[i], unsigned(offsetof(C, m_Notes) + i * sizeof(CJString))), __FILE__, __LINE__);
    AddProperty2(NewText("Source", offsetof(C, m_Source)), __FILE__, __LINE__);
    AddProperty2(new CBrickServiceListProperty("Background Type", offsetof(C, m_BackgroundType),
                                               &CBrickServiceListProperty::BackgroundList, CProperty::kEditable,
                                               nullptr),
                 __FILE__, __LINE__);
    // Defaults to 100, and `GenerateUniqueBrickName` increments before use, so a new round's first
    // generated name ends in "#101".
    AddProperty2(new CUintProperty("Last Brick ID Assigned", offsetof(C, m_LastBrickIDAssigned), sizeof(uint32_t),
                                   nullptr, CProperty::kNotEditable, 100, nullptr, 0, 0),
                 __FILE__, __LINE__);
    AddProperty2(NewArrayProperty<uint32_t>("Power-Ups/Automatic Power Ups", offsetof(C, m_AutomaticPowerUps),
                                            "m_AutomaticPowerUps", NewPowerUpProperty("Power-Ups/Automatic"),
                                            CProperty::kEditable),
                 __FILE__, __LINE__);
    AddProperty2(NewBool("Power-Ups/Disallow Automatic Power-Ups", offsetof(C, m_DisallowAutomaticPowerUps), true),
                 __FILE__, __LINE__);
    AddProperty2(NewBool("Power-Ups/Disallow All Level Breakers", offsetof(C, m_DisallowAllLevelBreakers), false),
                 __FILE__, __LINE__);
    // Attaches to the level-breaker flag only because it immediately follows that `AddProperty2`;
    // reordering the lines would move the text.
    GetLastProperty()->SetDescription(kLevelBreakersText);
    AddProperty2(NewArrayProperty<uint32_t>("Power-Ups/Disallowed Power-Ups", offsetof(C, m_PowerUpBlackList),
                                            "m_PowerUpBlackList", NewPowerUpProperty("Power-Ups/Disallowed"),
                                            CProperty::kEditable),
                 __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Power-Ups/Additional Chance Of Getting Conditional Extra Life",
                                   offsetof(C, m_AdditionalExtraLifeChance), sizeof(uint32_t), nullptr,
                                   CProperty::kEditable, 0, nullptr, 0, 0),
                 __FILE__, __LINE__);
    // The array itself cannot be edited as a list, but each element is an editable `CBrickBase`
    // object property.
    AddProperty2(NewArrayProperty<CBrickBase*>("Bricks", offsetof(C, m_InitialBrickLayout), "m_InitialBrickLayout",
                                               new CPObjectProperty("Brick", 0, sizeof(CBrickBase*), nullptr,
                                                                    CBrickBase::SGetClassInfo(), CProperty::kEditable,
                                                                    nullptr, nullptr),
                                               CProperty::kNotEditable),
                 __FILE__, __LINE__);
    AddProperty2(new CPointPropertyTemplate<int32_t>("Thumbnail/Capture Center", offsetof(C, m_CaptureCenter),
                                                     sizeof(CPoint), nullptr, CProperty::kEditable, 318, 240, nullptr),
                 __FILE__, __LINE__);
    // Width defaults to 615 and is limited to 105 through 615; the lower bound equals
    // `kThumbnailWidth`.
    AddProperty2(new CUintProperty("Thumbnail/Capture Width", offsetof(C, m_CaptureWidth), sizeof(uint32_t), nullptr,
                                   CProperty::kEditable, 615, nullptr, 105, 615),
                 __FILE__, __LINE__);
    AddProperty2(NewBool("Thumbnail/Show Capture Rect", offsetof(C, m_ShowCaptureRect), false), __FILE__, __LINE__);
    AddProperty2(NewBool("Thumbnail/Automatic Thumbnail", offsetof(C, m_AutomaticThumbnail), true), __FILE__, __LINE__);
    GetLastProperty()->SetDescription(kAutomaticThumbnailText);
    // Quality defaults to 80 within 1 through 100.
    AddProperty2(new CUintProperty("Thumbnail/Thumbnail Quality", offsetof(C, m_ThumbnailQuality), sizeof(uint32_t),
                                   nullptr, CProperty::kEditable, 80, nullptr, 1, 100),
                 __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Thumbnail/CRCOfLayoutAtTimeOfLastCatupre", offsetof(C, m_CRCAtLastCapture),
                                   sizeof(uint32_t), nullptr, CProperty::kNotEditable, 0, nullptr, 0, 0),
                 __FILE__, __LINE__);
    // The blob property pairs the data pointer with the size member, so both are read and written
    // together.
    AddProperty2(new CBlobProperty("Thumbnail/Compressed Thumbnail", offsetof(C, m_pCompressedThumbnail),
                                   sizeof(unsigned char*), nullptr, offsetof(C, m_CompressedThumbnailSize),
                                   sizeof(uint32_t), nullptr, CProperty::kNotEditable),
                 __FILE__, __LINE__);
}

// The thumbnail pointers start null, so a new layout holds no thumbnail frame or data until one is
// built.
CBrickLayout::CBrickLayout() : m_pThumbnailFrame(nullptr), m_pCompressedThumbnail(nullptr), m_CompressedThumbnailSize(0) {
    m_CaptureCenter = CPoint(0, 0);
    InitProperties();
    ResetThisLevelsProperties(this);
}

void CBrickLayout::PostReadCleanUp(CGenericTypedCObjectPointer* owner) {
    // The base read finishes first. `FixBrickTypes` then removes null and unstyled bricks, so
    // `FixOffScreenBricks` can rely on each brick having a base style sheet.
    CObject::PostReadCleanUp(owner);
    FixBrickTypes();
    FixOffScreenBricks();
    // The capture rectangle is switched off after every read, whatever value was stored.
    m_ShowCaptureRect = false;
}

void CBrickLayout::ResetToDefault() {
    CObject::ResetToDefault();
    // Weights are not stored, so they are rebuilt from the power-up rules the reset just restored.
    ResetPowerUpWeightsToDefault();
}

// ---- Spawning ----------------------------------------------------------------------

void CBrickLayout::SpawnAllBricks(bool hideNotPreSpawned) {
    // Weights are rebuilt first so they match the round's current power-up rules before play
    // starts.
    FixPowerUpWeights();
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return;
    // Both effects lists and the brick list are emptied, so sprites from an earlier spawn never
    // mix with the new ones.
    playfield->GetBackEffectsList()->Destroy();
    playfield->GetFrontEffectsList()->Destroy();
    playfield->GetBrickList()->Destroy();
    for (uint32_t i = 0; i < m_InitialBrickLayout.GetCount(); ++i)
        if (const CBrickBase* brick = m_InitialBrickLayout[i])
            SpawnClone(brick, hideNotPreSpawned, playfield->GetBrickList());
    // `artOnly` false applies the whole theme, unlike the editing spawn, which applies art only.
    ApplyBackgroundTheme(m_BackgroundType, false);
}

void CBrickLayout::SpawnAllBricksForEditing(bool hideNotPreSpawned) {
    FixPowerUpWeights();
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return;
    playfield->GetBackEffectsList()->Destroy();
    playfield->GetFrontEffectsList()->Destroy();
    // The round's own bricks may still be attached to sprites from an earlier editing spawn. They
    // are detached and their owner cleared before the brick list is destroyed.
    DetachBrickBaseAIFromAllSprites();
    playfield->GetBrickList()->Destroy();
    for (uint32_t i = 0; i < m_InitialBrickLayout.GetCount(); ++i) {
        CBrickBase* brick = m_InitialBrickLayout[i];
        if (!brick)
            continue;
        // The layout's own bricks, not clones, go onto the sprites here, so changes made in the
        // editor change the round directly.
        CLayeredSprite* sprite = new CLayeredSprite;
        brick->Initialize(sprite);
        if (hideNotPreSpawned && !brick->ShouldBePreSpawnedBeforeBrickLayerStarts())
            sprite->SetVisible(false);
        playfield->GetBrickList()->Add(sprite);
    }
    ApplyBackgroundTheme(m_BackgroundType, true);
}

void CBrickLayout::DetachBrickBaseAIFromAllSprites() {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return;
    // Walks the brick list through `m_pNext`; a sprite with no `CBrickBase` AI is passed over.
    for (CSprite* sprite = playfield->GetBrickList()->GetFirst(); sprite; sprite = sprite->m_pNext)
        if (CBrickBase* brick = TemplateSafeCast<CBrickBase>(sprite->DetachAIOfType(CBrickBase::SGetClassInfo())))
            brick->SetOwnerSprite(nullptr);
}

void CBrickLayout::ApplyBackgroundTheme(uint32_t index, bool artOnly) {
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    // While recording, the index is written before the theme is applied, using the background
    // list's translatable index encoding that the reader decodes with the same list.
    if (recorder->IsRecording()) {
        CNetworkMessageStream* stream = recorder->GetStream();
        stream->WriteBlockBegin(&ApplyBackgroundThemeBlockReader, CNetworkMessageStream::kDeliveryUnguaranteed);
        stream->WriteTranslatableListIndexBits(index, CBrickServiceListProperty::BackgroundList());
    }
    CBrickBackgroundServices::Get()->ApplyBackgroundTheme(index, artOnly);
}

void CBrickLayout::ApplyBackgroundThemeFromStream(const CNetworkMessageStream* stream) {
    // Playback clears every playfield sprite before applying the theme read from the stream. This
    // goes back through `ApplyBackgroundTheme`, which writes the block again if a recording is
    // running.
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->DestryAllSprites();
    ApplyBackgroundTheme(stream->ReadAndTranslateListIndexBits(CBrickServiceListProperty::BackgroundList()), false);
}

// ---- Power-ups ---------------------------------------------------------------------

bool CBrickLayout::GetPowerUpCanBeSpawnedOnThisLevel(uint32_t type) const {
    // Three rules are checked in order: level breakers when they are all disallowed, automatic
    // power-ups when those are disallowed, then the black list. A type index with no object skips
    // only the level-breaker rule.
    const CPowerUpBase* powerUp = CPowerUpTypeArray::Instance().GetObject(type);
    if (m_DisallowAllLevelBreakers && powerUp && powerUp->GetIsALevelBreaker())
        return false;
    if (m_DisallowAutomaticPowerUps && m_AutomaticPowerUps.IsInArray(type))
        return false;
    return m_PowerUpBlackList.IsNotInArray(type);
}

void CBrickLayout::ResetPowerUpWeightsToDefault() {
    CPowerUpTypeArray& types = CPowerUpTypeArray::Instance();
    const uint32_t n = types.GetNumItems();
    // The weight array grows to one slot per power-up type and is never shrunk.
    while (m_PowerUpWeights.GetCount() < n)
        m_PowerUpWeights.Add(0);
    uint32_t sum[kKarmaTypes] = {0, 0, 0}, allowed[kKarmaTypes] = {0, 0, 0}, total = 0;
    // The first pass sums, per karma, the weights of all types and of the allowed types; `total`
    // counts every type.
    for (uint32_t i = 0; i < n; ++i) {
        const CPowerUpBase* type = types.GetObject(i);
        const uint32_t w = type ? type->GetOccurrenceFrequencyWeighting() : 0;
        const uint32_t k = type && type->GetKarmaType() < kKarmaTypes ? type->GetKarmaType() : 0;
        sum[k] += w;
        total += w;
        if (GetPowerUpCanBeSpawnedOnThisLevel(i))
            allowed[k] += w;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const CPowerUpBase* type = types.GetObject(i);
        m_PowerUpWeights[i] = 0;
        if (!type || !GetPowerUpCanBeSpawnedOnThisLevel(i))
            continue;
        const uint32_t k = type->GetKarmaType() < kKarmaTypes ? type->GetKarmaType() : 0;
        // A karma whose allowed types weigh nothing, or no weight at all, shares
        // out nothing: the quotients would be 0 / 0.
        if (allowed[k] == 0 || total == 0)
            continue;
        // Each karma keeps its share of the total, spread over its allowed types.
        const float w = float(type->GetOccurrenceFrequencyWeighting());
        // This reduces to w * sum[k] / allowed[k], so each karma keeps its full weight however
        // many of its types are disallowed. Example: karma 0 types weigh 10, 30 and 60 (sum 100);
        // with the 60 disallowed, allowed is 40, so the 10 becomes 25 and the 30 becomes 75.
        const float weight = float(total) * (w / float(allowed[k])) * (float(sum[k]) / float(total));
        // Adding 0.5 before truncating rounds to the nearest whole weight.
        m_PowerUpWeights[i] = uint32_t(weight + 0.5f);
    }
    // The extra chance is added after the shares are worked out, on top of whatever weight "Extra
    // Ball" received, including 0.
    if (m_AdditionalExtraLifeChance != 0)
        m_PowerUpWeights[uint32_t(types.FindNoFail("Extra Ball"))] += m_AdditionalExtraLifeChance;
}

uint32_t CBrickLayout::GetPowerUpWeight(uint32_t type) const {
    // A type past the array, such as one added after the last rebuild, weighs 0.
    return type < m_PowerUpWeights.GetCount() ? m_PowerUpWeights[type] : 0;
}

uint32_t CBrickLayout::GetPowerUpWeightTotal() const {
    uint32_t total = 0;
    // Starts at 1, so type 0 never counts toward the total, matching `GetPowerUp`.
    for (uint32_t i = 1; i < m_PowerUpWeights.GetCount(); ++i)
        total += m_PowerUpWeights[i];
    return total;
}

uint32_t CBrickLayout::GetPowerUp(uint32_t value) const {
    uint32_t running = 0;
    // Each type from 1 owns a range of values the size of its weight. For weights 5, 0 and 3 in
    // types 1 to 3, values 0 to 4 give type 1 and 5 to 7 give type 3. Type 2 is never chosen, and
    // 8 or more returns 0.
    for (uint32_t i = 1; i < m_PowerUpWeights.GetCount(); ++i) {
        running += m_PowerUpWeights[i];
        if (running > value)
            return i;
    }
    return 0;
}

void CBrickLayout::GivePlayerAutomaticPowerUps(CLayeredSprite* ship) const {
    for (uint32_t i = 0; i < m_AutomaticPowerUps.GetCount(); ++i) {
        // A zero entry stands for no type and is skipped; an index with no type object is also
        // passed over.
        if (m_AutomaticPowerUps[i] == 0)
            continue;
        CPowerUpBase::CActivateParams params = {ship, 1};
        if (CPowerUpBase* type = CPowerUpTypeArray::Instance().GetObject(m_AutomaticPowerUps[i]))
            type->ActivatePowerup(&params);
    }
}

// ---- Fixes after reading -----------------------------------------------------------

void CBrickLayout::FixBrickTypes() {
    CBrickStyleSheetArray& styles = CBrickStyleSheetArray::Instance();
    // The index advances only when a brick stays, because each removal shifts the next brick into
    // slot i.
    for (uint32_t i = 0; i < m_InitialBrickLayout.GetCount();) {
        CBrickBase* brick = m_InitialBrickLayout[i];
        if (!brick) {
            // A null entry has nothing to destroy, so it is only removed from the array.
            m_InitialBrickLayout.RemoveByIndex(i);
            continue;
        }
        // Style index 0 counts as no style, and such a brick is destroyed like one whose style
        // cannot be found.
        CBrickStyleSheet* style = brick->GetStyleSheetIndex() ? styles.GetObject(brick->GetStyleSheetIndex()) : nullptr;
        if (!style) {
            m_InitialBrickLayout.DestroyByIndex(i);
            continue;
        }
        if (!brick->CanUseThisStyleSheet(style)) {
            // The brick becomes one of its style's kind, keeping what the two kinds share.
            CClassInfo* kind = style->GetBrickClass();
            CBrickBase* replacement = kind ? TemplateSafeCast<CBrickBase>(kind->New(__FILE__, __LINE__)) : nullptr;
            if (!replacement) {
                m_InitialBrickLayout.DestroyByIndex(i);
                continue;
            }
            // The replacement copies the old brick's values before the old brick is deleted, and
            // then takes over its slot.
            replacement->Copy(brick);
            delete brick;
            m_InitialBrickLayout[i] = replacement;
        }
        ++i;
    }
}

namespace {

// The outline [low, high] about a start coordinate, rounded as the sprite's
// bounds are, lying wholly beyond [areaLow, areaHigh] is brought to the near
// edge, keeping its fraction. Worked in floats from the outline's own extent:
// a coordinate past the whole numbers' range (or infinite) lands on the edge
// all the same, and one that is no number at all lands on the low edge.
float OntoArea(float start, int32_t low, int32_t high, int32_t areaLow, int32_t areaHigh) {
    // `start != start` holds only for NaN.
    if (start != start || start == -HUGE_VALF)
        return float(areaLow - low);
    if (start == HUGE_VALF)
        return float(areaHigh - high);
    const float lowEdge = float(low) + start;
    const float highEdge = float(high) + start;
    // Example: outline -10..10, area 11..626, start 700.3. The low edge is 690.3, which rounds to
    // 690 and lies past 626. The result is 616 + 0.3 = 616.3, putting the high edge on 626.3.
    if (roundf(lowEdge) > float(areaHigh))
        return float(areaHigh - high) + (highEdge - roundf(highEdge));
    if (roundf(highEdge) < float(areaLow))
        return float(areaLow - low) + (lowEdge - roundf(lowEdge));
    return start;
}

} // namespace

void CBrickLayout::FixOffScreenBricks() {
    CPlayfield* playfield = CPlayfield::Instance();
    // The area is the playfield's clip rectangle, or the default play area when there is no
    // playfield, and the full screen when the background shows no scoreboard.
    CRect area = playfield ? playfield->GetClipRect() : kDefaultPlayArea;
    if (!CBrickBackgroundServices::Get()->GetShowScoreboard(m_BackgroundType))
        area = kFullScreenArea;
    for (uint32_t i = 0; i < m_InitialBrickLayout.GetCount(); ++i) {
        CBrickBase* brick = m_InitialBrickLayout[i];
        CBrickStyleSheet* style = brick ? brick->GetBaseStyleSheet() : nullptr;
        if (!style)
            continue;
        const CRect& outline = style->GetCollisionPolygon().GetBoundsRect();
        const CFPoint start = brick->GetStartPositionInScreenSpace();
        // Both axes are checked against the collision polygon's bounds in screen space.
        const CFPoint moved(OntoArea(start.x, outline.left, outline.right, area.left, area.right),
                            OntoArea(start.y, outline.top, outline.bottom, area.top, area.bottom));
        // An axis left alone keeps its position to the bit.
        CFPoint at = brick->GetBrickPosition();
        if (moved.x != start.x)
            at.x = moved.x - CBrickBase::kSpriteOffsetX;
        if (moved.y != start.y)
            at.y = moved.y - CBrickBase::kSpriteOffsetY;
        brick->SetBrickPosition(at);
    }
}

// ---- Bricks and names --------------------------------------------------------------

CBrickBase* CBrickLayout::FindBrickWithScriptingName(const CJString& name) const {
    for (uint32_t i = 0; i < m_InitialBrickLayout.GetCount(); ++i) {
        CBrickBase* brick = m_InitialBrickLayout[i];
        // Names match without regard to case, and the first match in drawing order is returned.
        if (brick && brick->GetScriptingName().CompareNoCase(name) == 0)
            return brick;
    }
    return nullptr;
}

CJString CBrickLayout::GenerateUniqueBrickName(CJString prefix) {
    // The prefix is taken by value, so the caller's string is untouched; an empty prefix falls
    // back to `BrickString`.
    if (prefix.IsEmpty())
        prefix = BrickString;
    prefix += "#";
    CJString candidate;
    do {
        // The ID is incremented before each try and is kept in the stored property, so a number is
        // never handed out twice even after bricks are deleted.
        ++m_LastBrickIDAssigned;
        candidate = prefix;
        candidate.AppendDecimal(int32_t(m_LastBrickIDAssigned), 0, 0);
    } while (FindBrickWithScriptingName(candidate));
    return candidate;
}

CObject* CBrickLayout::GetRootParentObject() const {
    return CBrickGameServices::Get()->GetRootParentObject(this);
}

bool CBrickLayout::Save() {
    const CObject* root = GetRootParentObject();
    // With no root object, nothing is saved and the result is false.
    return root && SaveObjectProperties(root);
}

bool CBrickLayout::GetIsWriteable() const {
    const CObject* root = GetRootParentObject();
    // With no root object, the layout reports itself as not writeable.
    return root && IsObjectPropertiesWritable(root);
}

// ---- The layout's CRC --------------------------------------------------------------

uint32_t CBrickLayout::CaulculateCRCForBrickLayout() const {
    // Most significant byte first, so a layout's CRC is the same on every machine.
    unsigned char header[20];
    // The 20-byte header holds five 32-bit values: the capture centre's x and y, the width, the
    // quality and the brick count.
    unsigned char* at = header;
    StoreBE(&at, uint32_t(m_CaptureCenter.x));
    StoreBE(&at, uint32_t(m_CaptureCenter.y));
    StoreBE(&at, m_CaptureWidth);
    StoreBE(&at, m_ThumbnailQuality);
    // The count includes null entries, but only non-null bricks feed their own data into the CRC.
    StoreBE(&at, m_InitialBrickLayout.GetCount());
    uint32_t crc = UpdateCRC32(InitCRC32(), header, sizeof(header));
    for (uint32_t i = 0; i < m_InitialBrickLayout.GetCount(); ++i)
        if (const CBrickBase* brick = m_InitialBrickLayout[i])
            crc = brick->UpdateCRCForBrick(crc);
    return FinishCRC32(crc);
}

void CBrickLayout::SetDisplayName(const char* english) {
    // The English text is changed in place, and then `EnglishChanged_FixLocal` is called so the
    // localized side follows the change.
    m_DisplayName.GetModifiableEnglishString() = english;
    m_DisplayName.EnglishChanged_FixLocal();
}

