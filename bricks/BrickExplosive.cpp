/*
 * Brick kinds that act on other bricks when destroyed, with the style sheets that hold their
 * tuning. The exploder lights the fuse of every brick in an ellipse around it. The concussion
 * brick adds outward velocity to nearby bricks, fading from the centre force to the edge force.
 * On/off detonators flip on each hit and share state through the playfield's brick list: when no
 * standing detonator is left off, every activated, untriggered one is destroyed, and m_Triggered
 * keeps a detonator from being set off twice while the others go off. The editor draws a growing
 * octagon to preview each blast or wave.
 */
#include "bricks/BrickExplosive.h"

#include <cmath>
#include <cstddef>

#include "bricks/BrickInfo.h"
#include "bricks/BrickKindProperties.h"
#include "foundation/LocalizedText.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "images/FrameInterface.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "playfield/Playfield.h"
#include "sound/SoundList.h"

using namespace BrickKind;

namespace {

const float    kShortestExploderDelay   = 0.01f;        // a chain always runs through fuses
const uint32_t kPreviewHoldFrames       = 60;           // the full shape stays this long

const CTranslatedJString& ExploderName()    { static CTranslatedJString s("Exploder"); return s; }
const CTranslatedJString& ConcussionName()  { static CTranslatedJString s("Concussion Wave Brick"); return s; }
const CTranslatedJString& OnOffName()       { static CTranslatedJString s("On/Off Detonator"); return s; }

uint32_t ListedSound(const char* name) {
    const int index = SoundList.Find(name);
    // A negative result from Find and index 0 both give 0.
    return index > 0 ? uint32_t(index) : 0;
}

// The editor's preview of an ellipse reaching out over frames frames and held
// a second: an octagon through the ends of the axes and the diagonals.
void DrawGrowingOctagon(CBrickBaseEditorDrawParams* params, float radiusX, float radiusY, float frames,
                        const CColor& colour) {
    // Nothing is drawn unless the brick is selected, the overlay is visible and there is a frame
    // and a sprite to draw with.
    if (!params->m_Selected || !params->m_OverlayAlpha || !params->m_pFrame || !params->m_pSprite)
        return;
    const int32_t length = int32_t(frames);
    // The preview length is clamped to 1..99 frames. This keeps the modulus below non-zero and the
    // animation short.
    const uint32_t f = uint32_t(length < 1 ? 1 : length > 99 ? 99 : length);
    // The cycle is f growing frames plus 60 held ones. For example, frames 6 gives f 6 and a
    // 66-frame cycle: phase 3 draws at scale 0.5, and phases 6 to 65 draw the full shape.
    const uint32_t phase = params->m_AnimationTick % (f + kPreviewHoldFrames);
    const float scale = phase <= f ? float(phase) / float(f) : 1.0f;
    const float x = radiusX * scale, y = radiusY * scale;
    // 0.707 is close to cos 45°, so these corners lie on the diagonals of the ellipse.
    const float dx = 0.707f * x, dy = 0.707f * y;
    const CFPoint corners[8] = {{x, 0}, {dx, dy}, {0, y}, {-dx, dy}, {-x, 0}, {-dx, -dy}, {0, -y}, {dx, -dy}};
    const CPoint& at = params->m_pSprite->m_IntPosition;
    // Each corner is joined to the next, and the last wraps back to the first, which closes the
    // octagon.
    for (uint32_t i = 0; i < 8; ++i) {
        const CFPoint& a = corners[i];
        const CFPoint& b = corners[(i + 1) % 8];
        params->m_pFrame->Line(at.x + int32_t(a.x), at.y + int32_t(a.y), at.x + int32_t(b.x), at.y + int32_t(b.y),
                               colour);
    }
}

} // namespace

// ---- Style sheets ------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickStyleSheetExploder, CBrickStyleSheetBasicDestructible, 0.0f, false)
void CBrickStyleSheetExploder::AddProperties() {
    typedef CBrickStyleSheetExploder C;
    // These defaults, 60 by 36, are the values DoDestroy falls back on when the brick has no
    // exploder style sheet.
    AddProperty2(NewFloat("Explosion X Radius", "pixels", offsetof(C, m_ExplosionXRadius), 60.0f), __FILE__, __LINE__);
    AddProperty2(NewFloat("Explosion Y Radius", "pixels", offsetof(C, m_ExplosionYRadius), 36.0f), __FILE__, __LINE__);
    AddProperty2(NewFloat("Explosion Delay", "seconds", offsetof(C, m_ExplosionDelay), 0.1f, 0.0f, 500.0f, 0.1f),
                 __FILE__, __LINE__);
}

bool CBrickStyleSheetExploder::ConvertFromBrickInfo(const CBrickInfo* info) {
    // Any other brick type is rejected before the base conversion runs, so the sheet is left
    // untouched.
    if (info->GetBrickType() != kBrickTypeExploding)
        return false;
    CBrickStyleSheetBasicDestructible::ConvertFromBrickInfo(info);
    return true;
}

CClassInfo* CBrickStyleSheetExploder::GetBrickClass() const { return CBrickExploder::SGetClassInfo(); }

DEFINE_CLASS_INFO(CBrickStyleSheetConcussion, CBrickStyleSheetBasicDestructible, 0.0f, false)
void CBrickStyleSheetConcussion::AddProperties() {
    typedef CBrickStyleSheetConcussion C;
    AddProperty2(NewFloat("Concussion X Radius", "pixels", offsetof(C, m_ConcussionXRadius), 100.0f), __FILE__,
                 __LINE__);
    AddProperty2(NewFloat("Concussion Y Radius", "pixels", offsetof(C, m_ConcussionYRadius), 100.0f), __FILE__,
                 __LINE__);
    AddProperty2(NewFloat("Force at Wave Center", "pixels/sec", offsetof(C, m_ForceAtWaveCenter), 33.3f), __FILE__,
                 __LINE__);
    AddProperty2(NewFloat("Force at Wave Edge", "pixels/sec", offsetof(C, m_ForceAtWaveEdge), 0.0f), __FILE__,
                 __LINE__);
    // The delay is in seconds per pixel and is not editable. The code here uses it only to time
    // the editor preview.
    AddProperty2(NewFloat("Concussion Delay", "sec/pixel", offsetof(C, m_ConcussionDelay), 0.0025f, 0.0f, 0.0f, 0.0f,
                          CProperty::kNotEditable),
                 __FILE__, __LINE__);
}

bool CBrickStyleSheetConcussion::ConvertFromBrickInfo(const CBrickInfo* info) {
    if (info->GetBrickType() != kBrickTypePushAway)
        return false;
    CBrickStyleSheetBasicDestructible::ConvertFromBrickInfo(info);
    return true;
}

CClassInfo* CBrickStyleSheetConcussion::GetBrickClass() const { return CBrickConcussion::SGetClassInfo(); }

DEFINE_CLASS_INFO(CBrickStyleSheetOnOff, CBrickStyleSheetBasicDestructible, 0.0f, false)
void CBrickStyleSheetOnOff::AddProperties() {
    typedef CBrickStyleSheetOnOff C;
    AddProperty2(SequenceIndex("Activated Sequence", offsetof(C, m_ActivatedSequence)), __FILE__, __LINE__);
    AddProperty2(SoundIndex("Activated Sound", offsetof(C, m_ActivatedSound)), __FILE__, __LINE__);
    // The description is attached to the property just added, so it must follow its AddProperty2
    // call.
    GetLastProperty()->SetDescription("Played when a Detonator is turned on");
    AddProperty2(SoundIndex("Deactivated Sound", offsetof(C, m_DeactivatedSound)), __FILE__, __LINE__);
    GetLastProperty()->SetDescription("Played when a Detonator is turned off");
    AddProperty2(NewFloat("Explosion/X Radius", "pixels", offsetof(C, m_ExplosionXRadius), 0.0f), __FILE__, __LINE__);
    AddProperty2(NewFloat("Explosion/Y Radius", "pixels", offsetof(C, m_ExplosionYRadius), 0.0f), __FILE__, __LINE__);
    AddProperty2(NewFloat("Explosion/Delay", "seconds", offsetof(C, m_ExplosionDelay), 0.1f), __FILE__, __LINE__);
}

bool CBrickStyleSheetOnOff::ConvertFromBrickInfo(const CBrickInfo* info) {
    if (info->GetBrickType() != kBrickTypeOffOn && info->GetBrickType() != kBrickTypeOnOff)
        return false;
    CBrickStyleSheetBasicDestructible::ConvertFromBrickInfo(info);
    // The activated look comes from the brick info's second sequence. The sounds are looked up by
    // file name, and ListedSound gives 0 when a name is not listed.
    m_ActivatedSequence = info->GetSequence2();
    m_ActivatedSound = ListedSound("Brick Turned On.wav");
    m_DeactivatedSound = ListedSound("Brick Turned Off.wav");
    return true;
}

CClassInfo* CBrickStyleSheetOnOff::GetBrickClass() const { return CBrickOnOff::SGetClassInfo(); }

// ---- The exploder ------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickExploder, CBrickBasicDestructible, 0.0f, false)
void CBrickExploder::AddProperties() {}

const char* CBrickExploder::GetFriendlyName() const { return ExploderName().GetCharPtr(); }
CClassInfo* CBrickExploder::GetClassInfoForStyleSheet() const { return CBrickStyleSheetExploder::SGetClassInfo(); }

int CBrickExploder::DoDestroy(CDestroyParams* params) {
    const CBrickStyleSheetExploder* style = TemplateSafeCast<CBrickStyleSheetExploder>(GetBaseStyleSheet());
    const float radiusX = style ? style->GetExplosionXRadius() : 60.0f;
    const float radiusY = style ? style->GetExplosionYRadius() : 36.0f;
    // Any delay at or below 0.01, zero included, becomes 0.01. A delay of 0.1 stays 0.1, while 0.0
    // becomes 0.01.
    const float delay = style && style->GetExplosionDelay() > kShortestExploderDelay ? style->GetExplosionDelay()
                                                                                      : kShortestExploderDelay;
    // The base result is not used: the neighbours are always fused, and the brick always reports
    // kDestroyedQuietly.
    CBrickBasicDestructible::DoDestroy(params);
    ExplodeNeighbors(radiusX, radiusY, delay);
    return kDestroyedQuietly;
}

void CBrickExploder::WasHitByBrick(CBrickBase*, const CFPoint&, bool shove) {
    // Plain contact does nothing. Only a shove from another brick destroys the exploder.
    if (!shove)
        return;
    CDestroyParams params = {nullptr, 0};
    Destroy(&params);
}

void CBrickExploder::EditorDraw(CBrickBaseEditorDrawParams* params) {
    CBrickBase::EditorDraw(params);
    if (const CBrickStyleSheetExploder* style = TemplateSafeCast<CBrickStyleSheetExploder>(GetBaseStyleSheet()))
        DrawGrowingOctagon(params, style->GetExplosionXRadius(), style->GetExplosionYRadius(),
                           style->GetExplosionDelay() * 60.0f, CColor(255, 0, 0, uint8_t(params->m_OverlayAlpha)));
}

// ---- The concussion brick ----------------------------------------------------------

DEFINE_CLASS_INFO(CBrickConcussion, CBrickBasicDestructible, 0.0f, false)
void CBrickConcussion::AddProperties() {
    AddProperty2(NewFloat("Force Multiplier", nullptr, offsetof(CBrickConcussion, m_ForceMultiplier), 1.0f, 0.0f,
                          10.0f),
                 __FILE__, __LINE__);
}

const char* CBrickConcussion::GetFriendlyName() const { return ConcussionName().GetCharPtr(); }
CClassInfo* CBrickConcussion::GetClassInfoForStyleSheet() const { return CBrickStyleSheetConcussion::SGetClassInfo(); }

int CBrickConcussion::DoDestroy(CDestroyParams* params) {
    const int result = CBrickBasicDestructible::DoDestroy(params);
    // Anything the base destruction reports other than kDestroyed is passed on unchanged, and
    // nothing is pushed.
    if (result != kDestroyed)
        return result;
    // Without a concussion style sheet the brick is still destroyed but pushes nothing. Both
    // forces are scaled by this brick's own multiplier.
    if (const CBrickStyleSheetConcussion* style = TemplateSafeCast<CBrickStyleSheetConcussion>(GetBaseStyleSheet()))
        PushNeighbors(style->GetConcussionXRadius(), style->GetConcussionYRadius(),
                      style->GetForceAtWaveCenter() * m_ForceMultiplier, style->GetForceAtWaveEdge() * m_ForceMultiplier);
    return kDestroyed;
}

void CBrickConcussion::PushNeighbors(float radiusX, float radiusY, float forceAtCenter, float forceAtEdge) {
    CPlayfield* playfield = CPlayfield::Instance();
    CSprite* centre = GetOwnerSprite();
    // A zero radius would divide by zero in stretch or in t below, so nothing is pushed.
    if (radiusX == 0.0f || radiusY == 0.0f || !playfield || !centre)
        return;
    // Scaling dy by radiusX/radiusY makes the ellipse test a circle test of radius radiusX.
    const float stretch = radiusX / radiusY;
    // Every brick in the playfield is tested. Sprites whose first AI is not a brick are skipped,
    // as are destroyed bricks and this brick.
    for (CSprite* sprite = playfield->GetBrickList()->GetFirst(); sprite; sprite = sprite->m_pNext) {
        CBrickBase* brick = TemplateSafeCast<CBrickBase>(sprite->m_pFirstAI);
        if (!brick || brick == this || brick->IsDestroyed())
            continue;
        const CFPoint d(sprite->m_Position.x - centre->m_Position.x, sprite->m_Position.y - centre->m_Position.y);
        const float sy = d.y * stretch;
        const float scaled = d.x * d.x + sy * sy;
        // With radiusX 100 and radiusY 50, stretch is 2. A brick at d (30, 40) gives sy 80 and
        // scaled 7300. That is at most 10000, so the brick is inside.
        if (scaled > radiusX * radiusX)
            continue;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length == 0.0f)
            continue;                                   // at the very centre: no way to push it
        // t runs from 0 at the centre to 1 on the ellipse. In the example it is about 0.854, so
        // with forces 33.3 and 0 the speed is about 4.86.
        const float t = std::sqrt(scaled) / radiusX;
        const float speed = (1.0f - t) * forceAtCenter + t * forceAtEdge;
        // The push is along the unit direction d/length. In the example, with length 50, the
        // velocity added is about (2.92, 3.89).
        brick->AddVelocity(CFPoint(d.x / length * speed, d.y / length * speed));
    }
}

void CBrickConcussion::EditorDraw(CBrickBaseEditorDrawParams* params) {
    CBrickBase::EditorDraw(params);
    if (const CBrickStyleSheetConcussion* style = TemplateSafeCast<CBrickStyleSheetConcussion>(GetBaseStyleSheet()))
        DrawGrowingOctagon(params, style->GetConcussionXRadius(), style->GetConcussionYRadius(),
                           style->GetConcussionDelay() * style->GetConcussionXRadius() * 60.0f,
                           CColor(0, 0, 255, uint8_t(params->m_OverlayAlpha)));
}

// ---- The on/off detonator ----------------------------------------------------------

DEFINE_CLASS_INFO(CBrickOnOff, CBrickBasicDestructible, 0.0f, false)
void CBrickOnOff::AddProperties() {
    AddProperty2(new CBoolProperty("Activated", offsetof(CBrickOnOff, m_Activated), sizeof(bool), nullptr,
                                   CProperty::kEditable, false, nullptr),
                 __FILE__, __LINE__);
}

const char* CBrickOnOff::GetFriendlyName() const { return OnOffName().GetCharPtr(); }
CClassInfo* CBrickOnOff::GetClassInfoForStyleSheet() const { return CBrickStyleSheetOnOff::SGetClassInfo(); }

CBrickStyleSheetOnOff* CBrickOnOff::GetOnOffStyle() const {
    return TemplateSafeCast<CBrickStyleSheetOnOff>(GetBaseStyleSheet());
}

void CBrickOnOff::ShowState() {
    const CBrickStyleSheetOnOff* style = GetOnOffStyle();
    CLayeredSprite* sprite = GetLayeredSprite();
    if (!style || !sprite || !sprite->GetNumLayers())
        return;
    // When activated, the activated sequence is shown; otherwise the style's primary sequence is.
    const uint32_t sequence = m_Activated ? style->GetActivatedSequence() : style->GetPrimarySequenceIndex();
    sprite->GetLayer(0)->SetSequence(DefaultSequenceList.GetObject(sequence));
}

void CBrickOnOff::InitializeBrick() {
    // The trigger mark is cleared for a new run before the base initialisation.
    m_Triggered = 0;
    CBrickBasicDestructible::InitializeBrick();
    // Only the activated state swaps the layer's sequence here.
    if (m_Activated)
        ShowState();
}

void CBrickOnOff::AboutToStartRound() {
    // If no standing detonator is off, for instance when all start activated, they are all set off
    // before play. Later calls from the other detonators find them destroyed or triggered and do
    // nothing.
    if (GetNumberOfInactiveDetonators() == 0)
        DestroyActivatedDetonators();
}

int CBrickOnOff::WasHitByHitter(CHitterOfBricks*, const CFPoint&) {
    const CBrickStyleSheetOnOff* style = GetOnOffStyle();
    CLayeredSprite* sprite = GetLayeredSprite();
    m_Activated = !m_Activated;
    // The new state is shown before its sound plays. The sound needs both the style and the
    // sprite.
    ShowState();
    if (style && sprite)
        sprite->PlaySound(m_Activated ? style->GetActivatedSound() : style->GetDeactivatedSound());
    // Only switching a detonator on can leave none off, so the count is checked only then.
    if (m_Activated && GetNumberOfInactiveDetonators() == 0)
        DestroyActivatedDetonators();
    return kHitCounted;
}

int CBrickOnOff::DoDestroy(CDestroyParams* params) {
    const int result = CBrickBasicDestructible::DoDestroy(params);
    if (result != kDestroyed)
        return result;
    m_Activated = true;                                 // a destroyed detonator counts as on
    // Whether this brick is the last one off or was set off by another, m_Triggered decides
    // whether it sets off the rest.
    if (!m_Triggered && GetNumberOfInactiveDetonators() == 0) {
        // Marked first: this one is being destroyed already and must not be
        // triggered again from inside its own destruction.
        m_Triggered = 1;
        DestroyActivatedDetonators();
    }
    const CBrickStyleSheetOnOff* style = GetOnOffStyle();
    // A blast needs both radii above zero. It fuses the neighbours like the exploder, but with the
    // delay unclamped.
    if (style && style->GetExplosionXRadius() > 0.0f && style->GetExplosionYRadius() > 0.0f) {
        ExplodeNeighbors(style->GetExplosionXRadius(), style->GetExplosionYRadius(), style->GetExplosionDelay());
        return kDestroyedQuietly;
    }
    return kDestroyed;
}

void CBrickOnOff::TriggerDetonator() {
    // The mark is set even for a destroyed detonator, so DestroyActivatedDetonators never picks it
    // again.
    m_Triggered = 1;
    if (IsDestroyed())
        return;
    // The mark is already set when Destroy runs, so this detonator's DoDestroy does not start
    // another round of triggering.
    CDestroyParams params = {nullptr, 0};
    Destroy(&params);
}

// With no playfield the count is 0. DestroyActivatedDetonators then also returns at once, so
// nothing happens.
uint32_t CBrickOnOff::GetNumberOfInactiveDetonators() {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return 0;
    uint32_t count = 0;
    for (CSprite* sprite = playfield->GetBrickList()->GetFirst(); sprite; sprite = sprite->m_pNext)
        if (const CBrickOnOff* detonator = TemplateSafeCast<CBrickOnOff>(sprite->m_pFirstAI))
            count += !detonator->IsDestroyed() && !detonator->m_Activated;
    return count;
}

void CBrickOnOff::DestroyActivatedDetonators() {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return;
    for (CSprite* sprite = playfield->GetBrickList()->GetFirst(); sprite; sprite = sprite->m_pNext) {
        CBrickOnOff* detonator = TemplateSafeCast<CBrickOnOff>(sprite->m_pFirstAI);
        // Destroyed, deactivated and already triggered detonators are skipped, so each one is set
        // off at most once.
        if (detonator && !detonator->IsDestroyed() && detonator->m_Activated && !detonator->m_Triggered)
            detonator->TriggerDetonator();
    }
}
