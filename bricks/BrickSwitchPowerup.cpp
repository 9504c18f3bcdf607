/*
 * Defines the style sheets and behaviour of two brick kinds. The switch is never destroyed: a
 * trigger message plays its switching sound and sequence once, and UpdateBrick then returns it to
 * the looping idle sequence. Hits are absorbed, with the indestructible sound unless a plug-in
 * triggered the switch during the same hit, and a brick that shoves it is destroyed instead. The
 * power-up brick spawns one power-up, either when it is destroyed or when an infection countdown
 * ends. A spawn chooses from its forced list or passes type 0, together with the level-breaker
 * flag and the disallowed list, to the playfield.
 */
#include "bricks/BrickSwitchPowerup.h"

#include <cstddef>

#include "bricks/BrickInfo.h"
#include "bricks/BrickKindProperties.h"
#include "bricks/BrickPlugIn.h"
#include "foundation/JString.h"
#include "foundation/LocalizedText.h"
#include "foundation/Platform.h"
#include "foundation/Rand.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "images/FrameInterface.h"
#include "objects/ArrayProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/Message.h"
#include "playfield/Playfield.h"
#include "playfield/PowerUpBase.h"
#include "playfield/PowerUpTypeArray.h"

using namespace BrickKind;

namespace {

// Function-local statics build each translated name once, on first use.
const CTranslatedJString& SwitchName()  { static CTranslatedJString s("Switch"); return s; }
const CTranslatedJString& PowerupName() { static CTranslatedJString s("Power-Up"); return s; }

const char kWhichPowerUp[] = "Which Power-up";
const uint32_t kEditorCycleMilliseconds = 500;     // each forced power-up shown in turn

} // namespace

// ---- Style sheets ------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickStyleSheetSwitch, CBrickStyleSheet, 0.0f, false)
void CBrickStyleSheetSwitch::AddProperties() {
    typedef CBrickStyleSheetSwitch C;
    AddProperty2(SequenceIndex("Idle Sequence", offsetof(C, m_IdleSequence)), __FILE__, __LINE__);
    AddProperty2(SequenceIndex("Switching Sequence", offsetof(C, m_SwitchingSequence)), __FILE__, __LINE__);
    AddProperty2(SoundIndex("Switching Sound", offsetof(C, m_SwitchingSound)), __FILE__, __LINE__);
    AddProperty2(SoundIndex("Indestructible Sound", offsetof(C, m_IndestructibleSound)), __FILE__, __LINE__);
}

CClassInfo* CBrickStyleSheetSwitch::GetBrickClass() const { return CBrickSwitch::SGetClassInfo(); }

DEFINE_CLASS_INFO(CBrickStyleSheetPowerup, CBrickStyleSheetBasicDestructible, 0.0f, false)
void CBrickStyleSheetPowerup::AddProperties() {}

// Only legacy definitions of the power-up type are claimed; others get false so another style
// class can take them.
bool CBrickStyleSheetPowerup::ConvertFromBrickInfo(const CBrickInfo* info) {
    if (info->GetBrickType() != kBrickTypePowerUp)
        return false;
    CBrickStyleSheetBasicDestructible::ConvertFromBrickInfo(info);
    return true;
}

CClassInfo* CBrickStyleSheetPowerup::GetBrickClass() const { return CBrickPowerup::SGetClassInfo(); }

// ---- Switch ------------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickSwitch, CBrickBase, 0.0f, false)
void CBrickSwitch::AddProperties() {}
const char* CBrickSwitch::GetFriendlyName() const { return SwitchName().GetCharPtr(); }
CClassInfo* CBrickSwitch::GetClassInfoForStyleSheet() const { return CBrickStyleSheetSwitch::SGetClassInfo(); }

const CBrickStyleSheetSwitch* CBrickSwitch::GetSwitchStyle() const {
    return TemplateSafeCast<CBrickStyleSheetSwitch>(GetBaseStyleSheet());
}

// Without a style the brick shows sequence 0.
void CBrickSwitch::InitializeBrick() {
    const CBrickStyleSheetSwitch* style = GetSwitchStyle();
    if (CLayeredSprite* sprite = GetLayeredSprite())
        ShowSequence(sprite, style ? style->GetPrimarySequenceIndex() : 0, -1.0f);
}

void CBrickSwitch::HandleMessage(CMessage* message) {
    // Messages other than the trigger, and triggers that arrive while the switching sequence is
    // still playing, go to the base class, so a running switch animation is never restarted.
    if (message->GetTypeID() != s_TriggeredMessageID || m_Switching) {
        CBrickBase::HandleMessage(message);             // to the plug-ins
        return;
    }
    const CBrickStyleSheetSwitch* style = GetSwitchStyle();
    CLayeredSprite* sprite = GetLayeredSprite();
    if (style)
        PlayOn(sprite, style->GetSwitchingSound());
    m_Switching = 1;
    // Marks that this hit already made a sound, so WasHitByHitter stays silent for it.
    m_Triggered = 1;
    if (sprite)
        ShowSequence(sprite, style ? style->GetSwitchingSequence() : 0, 0.0f);
}

void CBrickSwitch::UpdateBrick() {
    CLayeredSprite* sprite = GetLayeredSprite();
    // A brick with no sprite or no layers has nothing to animate.
    if (!sprite || !sprite->GetNumLayers())
        return;
    if (!m_Switching) {
        sprite->GetLayer(0)->AdvanceFrameLooped();
        return;
    }
    // The switching sequence plays once without looping; when AdvanceFrame reports true the brick
    // goes back to its primary sequence and can be triggered again.
    if (sprite->GetLayer(0)->AdvanceFrame()) {
        const CBrickStyleSheetSwitch* style = GetSwitchStyle();
        ShowSequence(sprite, style ? style->GetPrimarySequenceIndex() : 0, 0.0f);
        m_Switching = 0;
    }
}

int CBrickSwitch::WasHitByHitter(CHitterOfBricks*, const CFPoint&) {
    // The hit reached the plug-ins first: one that triggered the switch has been heard already.
    if (!m_Triggered)
        if (const CBrickStyleSheetSwitch* style = GetSwitchStyle())
            PlayOn(GetLayeredSprite(), style->GetIndestructibleSound());
    // Cleared on every hit so that the next hit is judged on its own.
    m_Triggered = 0;
    // Every hit is absorbed, so the switch is never destroyed by a hitter.
    return kHitAbsorbed;
}

void CBrickSwitch::WasHitByBrick(CBrickBase* pusher, const CFPoint&, bool shove) {
    // Only a shove matters; the pusher is destroyed, with the params naming this switch, and the
    // switch itself stays.
    if (!shove)
        return;
    CDestroyParams params = {this, 0};
    pusher->Destroy(&params);
}

// ---- Power-up brick ----------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickPowerup, CBrickBasicDestructible, 0.0f, false)
void CBrickPowerup::AddProperties() {
    typedef CBrickPowerup C;
    // An empty forced list is left out of the ascii file.
    AddProperty2(IndexArray("Forced Power-Ups", offsetof(C, m_PowerUpWhiteList), "m_PowerUpWhiteList",
                            "Forced Power-Up", &CPowerUpTypeArray::Instance()),
                 __FILE__, __LINE__);
    GetLastProperty()->SetOmmitFromAsciiFileIfDefaultValue(true);
    AddProperty2(new CBoolProperty("Power-Ups/Disallowed Level Breakers", offsetof(C, m_DisallowLevelBreakers),
                                   sizeof(bool), nullptr, CProperty::kEditable, false, nullptr),
                 __FILE__, __LINE__);
    GetLastProperty()->SetOmmitFromAsciiFileIfDefaultValue(true);
    GetLastProperty()->SetDescription(
        "Level Breakers are power-ups suck as Big Missiles, Fire Ball, Rail Ball, Bomb Ball, or anything that can "
        "destroy otherwise indestructible bricks. Or it could be anything else what has a high chance of running a "
        "carefully planned level.");
    AddProperty2(IndexArray("Power-Ups/Disallowed Power-Ups", offsetof(C, m_PowerUpBlackList), "m_PowerUpBlackList",
                            "Power-Ups/Disallowed", &CPowerUpTypeArray::Instance()),
                 __FILE__, __LINE__);
    GetLastProperty()->SetOmmitFromAsciiFileIfDefaultValue(true);
}

const char* CBrickPowerup::GetFriendlyName() const { return PowerupName().GetCharPtr(); }
CClassInfo* CBrickPowerup::GetClassInfoForStyleSheet() const { return CBrickStyleSheetPowerup::SGetClassInfo(); }

// Only the legacy single "Which Power-up" property is handled here; every other name goes to the
// base class.
void CBrickPowerup::ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) {
    if (CJString(name).CompareNoCase(kWhichPowerUp) != 0) {
        CBrickBasicDestructible::ReadCustomPropertyAscii(name, value, stream);
        return;
    }
    // A power-up that no longer exists leaves the brick to the random draw.
    const int type = CPowerUpTypeArray::Instance().Find(value ? value : "");
    // Only positive indices are added, so item 0 and names that are not found (negative results)
    // leave the list unchanged; a name found at index 3 adds 3.
    if (type > 0)
        m_PowerUpWhiteList.Add(unsigned(type));
}

void CBrickPowerup::PullDateFromFloatingBrick(CFloatingBrick* floating) {
    // A floating brick with a forced power-up of 0 adds nothing.
    if (floating && floating->GetForcePowerUp() != 0)
        m_PowerUpWhiteList.Add(floating->GetForcePowerUp());
}

void CBrickPowerup::AboutToInfect(CInfectParams*) {
    // The countdown starts only when none is running, so repeated infections do not put off the
    // drop.
    if (m_InfectionCountDown == 0)
        m_InfectionCountDown = kInfectedDropFrames;
}

void CBrickPowerup::UpdateBrick() {
    CBrickBasicDestructible::UpdateBrick();
    // The decrement happens only while the count is positive, so it reaches 0 and spawns once, and
    // a count of 0 stays idle.
    if (m_InfectionCountDown > 0 && --m_InfectionCountDown == 0)
        SpawnPowerup();
}

int CBrickPowerup::DoDestroy(CDestroyParams* params) {
    const int answer = CBrickBasicDestructible::DoDestroy(params);
    // The power-up drops only when destruction succeeded and the brick still has an owner sprite.
    if (answer == kDestroyed && GetOwnerSprite())
        SpawnPowerup();
    return answer;
}

void CBrickPowerup::SpawnPowerup() {
    CPlayfield* playfield = CPlayfield::Instance();
    CLayeredSprite* sprite = GetLayeredSprite();
    // m_Spawned keeps the infection drop and the destruction drop from both spawning.
    if (m_Spawned || !playfield || !sprite)
        return;
    uint32_t type = 0;
    // With forced entries, one is picked by NetRand.Rand(count); with none, type stays 0.
    if (const uint32_t forced = m_PowerUpWhiteList.GetCount())
        type = m_PowerUpWhiteList[NetRand.Rand(forced)];
    playfield->SpawnPowerUp(sprite, type, m_DisallowLevelBreakers, m_PowerUpBlackList);
    m_Spawned = 1;
}

void CBrickPowerup::EditorDraw(CBrickBaseEditorDrawParams* params) {
    CBrickBasicDestructible::EditorDraw(params);
    if (!params->m_pFrame || !params->m_pSprite)
        return;
    const CLayeredSprite* sprite = params->m_pSprite;
    if (const uint32_t forced = m_PowerUpWhiteList.GetCount()) {
        // Each forced power-up is shown for 500 ms in turn: with 3 entries, tick 1700 gives 3 % 3
        // = 0 and tick 2600 gives 5 % 3 = 2.
        const uint32_t i = (GetSystemTickCount() / kEditorCycleMilliseconds) % forced;
        if (CPowerUpBase* type = CPowerUpTypeArray::Instance().GetObject(m_PowerUpWhiteList[i])) {
            CPowerUpBase::CEditorDrawParams draw = {sprite->m_IntPosition.x, sprite->m_IntPosition.y, params->m_pFrame};
            type->EditorDraw(&draw);
        }
    }
    // Any restriction is marked by a black cross, 40 by 20, through the sprite's centre.
    if (m_DisallowLevelBreakers || m_PowerUpBlackList.GetCount()) {
        const float x = sprite->m_Position.x, y = sprite->m_Position.y;
        params->m_pFrame->LineFloat(x - 20.0f, y - 10.0f, x + 20.0f, y + 10.0f, CFrameInterface::BLACK, 1.0f);
        params->m_pFrame->LineFloat(x - 20.0f, y + 10.0f, x + 20.0f, y - 10.0f, CFrameInterface::BLACK, 1.0f);
    }
}
