/*
 * Runs two bricks and the plug-in that one of them hands out. When a splitter is destroyed, it can
 * first refuse while its splitting animation plays; it then puts clones of its style sheet's
 * children into the brick list, each offset from it and given a drift velocity. When a change-area
 * brick is destroyed, it finds the other bricks inside an ellipse around it and gives each a delay
 * that grows with distance, either as a change-self plug-in or as a fuse. That plug-in counts
 * updates down, then swaps its brick's sprite in the playfield's brick list for a new brick built
 * from the target style sheet.
 */
#include "bricks/BrickSplitChange.h"

#include <cmath>
#include <cstddef>

#include "bricks/BrickInfo.h"
#include "bricks/BrickKindProperties.h"
#include "bricks/BrickStyleSheetArray.h"
#include "drawing/BlitType.h"
#include "drawing/VectorShapes.h"
#include "foundation/LocalizedText.h"
#include "foundation/Platform.h"
#include "framework/LayeredSprite.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "objects/ArrayProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"
#include "objects/PointProperty.h"
#include "playfield/Playfield.h"

using namespace BrickKind;

namespace {

const uint32_t kCirclePhaseFrames = 66;         // the editor's circle grows for 6 frames, then holds
const uint32_t kCircleGrowFrames  = 6;
const uint32_t kFadeCycleMs       = 2000;       // the target look fades in over a second, then holds a second

// Built once on first use and returned by reference, so GetFriendlyName can hand out its character
// pointer.
const CTranslatedJString& SplitterName()    { static CTranslatedJString s("Splitter"); return s; }
const CTranslatedJString& ChangeAreaName()  { static CTranslatedJString s("Change Area"); return s; }

// The whole-pixel position of a float one, halves away from zero.
CPoint Rounded(const CFPoint& at) {
    // For example, (2.5, -2.5) becomes (3, -3), and 2.4 becomes 2.
    return CPoint(int32_t(std::lround(at.x)), int32_t(std::lround(at.y)));
}

CPropertyArrayProperty* NewChildArray(unsigned offset) {
    typedef CList<CBrickSplitNChild*> CChildren;
    // The count, capacity and item pointer are each addressed at their own offset inside the CList
    // member, so the editor edits the list in place; each element is an owned pointer to a
    // CBrickSplitNChild.
    return new CPropertyArrayProperty("Children", unsigned(offset + CChildren::CountOffset()), sizeof(uint32_t), nullptr,
                                      unsigned(offset + CChildren::CapacityOffset()), sizeof(uint32_t), nullptr,
                                      unsigned(offset + CChildren::ItemsOffset()), sizeof(CBrickSplitNChild**), nullptr,
                                      offset, sizeof(CChildren), nullptr, "m_ChildSplitList", false,
                                      new CPObjectProperty("Child to Spawn", 0, sizeof(CBrickSplitNChild*), nullptr,
                                                           CBrickSplitNChild::SGetClassInfo(), CProperty::kEditable,
                                                           CBrickSplitNChild::SGetClassInfo(), nullptr),
                                      CProperty::kEditable, nullptr);
}

} // namespace

// ---- The splitter ------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickSplitNChild, CObject, 0.0f, false)
void CBrickSplitNChild::AddProperties() {
    // The child is a template brick: spawning clones it and never places this object itself.
    AddProperty2(new CPObjectProperty("Child Brick", offsetof(CBrickSplitNChild, m_pChildBrick), sizeof(CBrickBase*),
                                      nullptr, CBrickBase::SGetClassInfo(), CProperty::kEditable, nullptr, nullptr),
                 __FILE__, __LINE__);
    // Added to the clone's velocity when it spawns; the default is (0, 0).
    AddProperty2(new CPointPropertyTemplate<float>("Drift Velocity", offsetof(CBrickSplitNChild, m_DriftVelocity),
                                                   sizeof(CFPoint), nullptr, CProperty::kEditable, 0.0f, 0.0f, nullptr),
                 __FILE__, __LINE__);
}

void CBrickSplitNChild::SetChildBrick(CBrickBase* brick) {
    // Frees the previous child unless the same pointer is set again, which would otherwise delete
    // the brick being kept; setting null frees the old child and clears the field.
    if (brick != m_pChildBrick)
        delete m_pChildBrick;
    m_pChildBrick = brick;
}

DEFINE_CLASS_INFO(CBrickStyleSheetSplitN, CBrickStyleSheet, 0.0f, false)
void CBrickStyleSheetSplitN::AddProperties() {
    typedef CBrickStyleSheetSplitN C;
    AddProperty2(SequenceIndex("Primary Sequence", offsetof(C, m_PrimarySequence)), __FILE__, __LINE__);
    AddProperty2(SequenceIndex("Splitting Seq", offsetof(C, m_SplittingSeq), "!None"), __FILE__, __LINE__);
    AddProperty2(SoundIndex("Split Sound", offsetof(C, m_SplitSound), "Pop Brick.wav"), __FILE__, __LINE__);
    AddProperty2(ParticleGenIndex("Particles/Break Particle Gen", offsetof(C, m_BreakParticleGen), "!None"), __FILE__,
                 __LINE__);
    AddProperty2(NewChildArray(unsigned(offsetof(C, m_ChildSplitList))), __FILE__, __LINE__);
    // A splitter is a big brick, two cells by two.
    static CPolygon2D* s_pCollision = NewRectanglePolygon(39.5f, 22.0f);
    // Static, so both outlines are built once and shared by every call that passes them to
    // SetOutlineDefaults.
    static CPolygon2D* s_pGrid = NewRectanglePolygon(40.0f, 40.0f);
    SetOutlineDefaults(SGetClassInfo(), s_pCollision, s_pGrid);
}

CBrickStyleSheetSplitN::CBrickStyleSheetSplitN() {
    // Properties must be initialised before they can be reset to their defaults, and the outlines
    // are reset last.
    InitProperties();
    ResetThisLevelsProperties(this);
    ResetOutlinesToDefaults(this);
}

CClassInfo* CBrickStyleSheetSplitN::GetBrickClass() const { return CBrickSplitN::SGetClassInfo(); }

DEFINE_CLASS_INFO(CBrickSplitN, CBrickBase, 0.0f, false)
void CBrickSplitN::AddProperties() {}

const char* CBrickSplitN::GetFriendlyName() const { return SplitterName().GetCharPtr(); }
CClassInfo* CBrickSplitN::GetClassInfoForStyleSheet() const { return CBrickStyleSheetSplitN::SGetClassInfo(); }

CBrickStyleSheetSplitN* CBrickSplitN::GetSplitStyle() const {
    return TemplateSafeCast<CBrickStyleSheetSplitN>(GetBaseStyleSheet());
}

void CBrickSplitN::InitializeBrick() {
    const CBrickStyleSheetSplitN* style = GetSplitStyle();
    CLayeredSprite* sprite = GetLayeredSprite();
    // Gives the sprite a layer that plays the primary sequence, starting from a random frame.
    if (style && sprite)
        sprite->AddLayer(DefaultSequenceList.GetObject(style->GetPrimarySequenceIndex()))->SetCurFrameToRandom();
}

// The first destroy starts the split. If a splitting sequence is playing, the destroy is refused,
// as are any further destroys while in kSplitting. Without a splitting sequence, or once the state
// is kReadyToSplit, the children spawn at once and the brick reports destroyed.
int CBrickSplitN::DoDestroy(CDestroyParams*) {
    if (m_State == kWhole)
        StartSplitAnimation();
    if (m_State == kSplitting)
        return kDestroyRefused;                         // the animation plays out first
    SpawnSplitChildren();
    return kDestroyed;
}

void CBrickSplitN::StartSplitAnimation() {
    // Starts by assuming there is no animation; the state becomes kSplitting only when a splitting
    // sequence and a layer exist to play it.
    m_State = kReadyToSplit;
    const CBrickStyleSheetSplitN* style = GetSplitStyle();
    CLayeredSprite* sprite = GetLayeredSprite();
    if (!style || !sprite)
        return;
    // The sound, and the sparks when a generator is set, play once at the start of the split,
    // whether or not there is an animation.
    sprite->PlaySound(style->GetSplitSound());
    if (style->GetSplittingSeq() && sprite->GetNumLayers()) {
        sprite->GetLayer(0)->SetSequence(DefaultSequenceList.GetObject(style->GetSplittingSeq()));
        // Restarts the new sequence at frame 0, so the whole animation plays.
        sprite->GetLayer(0)->SetCurFrame(0.0f);
        m_State = kSplitting;
    }
    if (style->GetBreakParticleGen())
        if (CPlayfield* playfield = CPlayfield::Instance())
            playfield->SpawnBrickSparks(sprite, ParticleGeneratorInfoList.GetObject(style->GetBreakParticleGen()),
                                        &style->GetBreakParticleTypes());
}

void CBrickSplitN::UpdateBrick() {
    CLayeredSprite* sprite = GetLayeredSprite();
    switch (m_State) {
    // kSplitting advances the animation once per update and moves to kReadyToSplit when
    // AdvanceFrame returns true or there is no layer. The next update then calls Destroy, and with
    // that state DoDestroy spawns the children. Other states just loop the idle sequence.
    case kSplitting:
        if (!sprite || !sprite->GetNumLayers() || sprite->GetLayer(0)->AdvanceFrame())
            m_State = kReadyToSplit;
        break;
    case kReadyToSplit: {
        CDestroyParams params = {nullptr, 0};
        Destroy(&params);
        break;
    }
    default:
        if (sprite && sprite->GetNumLayers())
            sprite->GetLayer(0)->AdvanceFrameLooped();
        break;
    }
}

void CBrickSplitN::SpawnSplitChildren() {
    const CBrickStyleSheetSplitN* style = GetSplitStyle();
    CSprite* splitter = GetOwnerSprite();
    CPlayfield* playfield = CPlayfield::Instance();
    // Spawns nothing without the style, the splitter's sprite or a playfield. Children with no
    // brick, and clones that are not bricks, are skipped.
    if (!style || !splitter || !playfield)
        return;
    for (uint32_t i = 0; i < style->GetNumChildren(); ++i) {
        const CBrickSplitNChild* child = style->GetChild(i);
        if (!child || !child->GetChildBrick())
            continue;
        // Clones the template, so each split makes fresh bricks and the style sheet's child stays
        // intact.
        CBrickBase* brick = TemplateSafeCast<CBrickBase>(child->GetChildBrick()->CloneObject(__FILE__, __LINE__));
        if (!brick)
            continue;
        CLayeredSprite* sprite = new CLayeredSprite;
        brick->Initialize(sprite);
        // The clone's own brick position is used as an offset from the splitter: a splitter at
        // (100, 50) with a child at (-20, 0) spawns that child at (80, 50).
        const CFPoint& offset = brick->GetBrickPosition();
        sprite->m_Position = CFPoint(splitter->m_Position.x + offset.x, splitter->m_Position.y + offset.y);
        sprite->m_IntPosition = Rounded(sprite->m_Position);
        // The last position equals the new one, so the child starts with no movement from an
        // earlier spot.
        sprite->SetLastPosition(&sprite->m_Position);
        brick->AddVelocity(child->GetDriftVelocity());
        // The new sprite joins the playfield's brick list.
        playfield->GetBrickList()->Add(sprite);
    }
}

// ---- The change-area brick ---------------------------------------------------------

DEFINE_CLASS_INFO(CBrickStyleSheetChangeArea, CBrickStyleSheetBasicDestructible, 0.0f, false)
void CBrickStyleSheetChangeArea::AddProperties() {
    typedef CBrickStyleSheetChangeArea C;
    // Delay is the change time for a brick at the edge of the area; nearer bricks change sooner,
    // as ChangeNeighbors works out.
    AddProperty2(NewFloat("Delay", "Seconds", offsetof(C, m_Delay), 0.25f), __FILE__, __LINE__);
    // Together the two radii make an ellipse; a zero in either one turns the change off.
    AddProperty2(NewFloat("Change X Radius", "pixels", offsetof(C, m_ChangeXRadius), 60.0f), __FILE__, __LINE__);
    AddProperty2(NewFloat("Change Y Radius", "pixels", offsetof(C, m_ChangeYRadius), 60.0f), __FILE__, __LINE__);
    AddProperty2(ParticleGenIndex("Idle Particle Generator", offsetof(C, m_IdleParticleGenerator)), __FILE__, __LINE__);
    AddProperty2(SequenceIndex("Overlay Sequence", offsetof(C, m_OverlaySequence)), __FILE__, __LINE__);
}

bool CBrickStyleSheetChangeArea::ConvertFromBrickInfo(const CBrickInfo* info) {
    // Only exploding-type brick info converts to this style; any other type is declined before the
    // base conversion runs.
    if (info->GetBrickType() != kBrickTypeExploding)
        return false;
    CBrickStyleSheetBasicDestructible::ConvertFromBrickInfo(info);
    return true;
}

CClassInfo* CBrickStyleSheetChangeArea::GetBrickClass() const { return CBrickChangeArea::SGetClassInfo(); }

DEFINE_CLASS_INFO(CBrickChangeArea, CBrickBasicDestructible, 0.0f, false)
void CBrickChangeArea::AddProperties() {
    AddProperty2(BrickStyleIndex("Change To Brick Style", offsetof(CBrickChangeArea, m_ChangeToBrickStyle)), __FILE__,
                 __LINE__);
}

const char* CBrickChangeArea::GetFriendlyName() const { return ChangeAreaName().GetCharPtr(); }
CClassInfo* CBrickChangeArea::GetClassInfoForStyleSheet() const { return CBrickStyleSheetChangeArea::SGetClassInfo(); }

CBrickStyleSheetChangeArea* CBrickChangeArea::GetChangeStyle() const {
    return TemplateSafeCast<CBrickStyleSheetChangeArea>(GetBaseStyleSheet());
}

CBrickStyleSheet* CBrickChangeArea::GetTargetStyle() const {
    // Index 0 means there is no target style, so there is no change look and no outline override.
    return m_ChangeToBrickStyle ? CBrickStyleSheetArray::Instance().GetObject(m_ChangeToBrickStyle) : nullptr;
}

void CBrickChangeArea::InitializeBrick() {
    CBrickBasicDestructible::InitializeBrick();
    CLayeredSprite* sprite = GetLayeredSprite();
    // When random frame selection is disabled, the brick keeps the base look set up just above.
    if (CSpriteLayer::s_RandomFrameSelectionDisabled || !sprite || !sprite->GetNumLayers())
        return;
    // Layer 0 shows the target style's primary sequence, so the brick looks like what its
    // neighbours will become.
    if (const CBrickStyleSheet* target = GetTargetStyle())
        if (const uint32_t sequence = target->GetPrimarySequenceIndex()) {
            sprite->GetLayer(0)->SetSequence(DefaultSequenceList.GetObject(sequence));
            sprite->GetLayer(0)->SetCurFrameToRandom();
        }
    // An overlay sequence, if one is set, goes on as layer 1, which Update advances.
    if (const CBrickStyleSheetChangeArea* style = GetChangeStyle())
        if (style->GetOverlaySequence())
            sprite->AddLayer(DefaultSequenceList.GetObject(style->GetOverlaySequence()));
}

void CBrickChangeArea::Update(CSprite* sprite, unsigned int time) {
    CLayeredSprite* layered = GetLayeredSprite();
    // Loops the overlay layer on each update, if it exists.
    if (layered && layered->GetNumLayers() > 1)
        layered->GetLayer(1)->AdvanceFrameLooped();
    const CBrickStyleSheetChangeArea* style = GetChangeStyle();
    // Spawns idle particles only while the sprite is visible.
    if (style && style->GetIdleParticleGenerator() && (sprite->m_Flags & kSpriteVisible))
        if (CPlayfield* playfield = CPlayfield::Instance())
            playfield->SpawnBrickSparks(sprite, ParticleGeneratorInfoList.GetObject(style->GetIdleParticleGenerator()),
                                        nullptr);
    CBrickBasicDestructible::Update(sprite, time);
}

CPolygon2D* CBrickChangeArea::GetCollisionPolygon(CSprite* sprite) {
    // A target style with a non-empty outline lends that outline to this brick, so the brick
    // collides like the one it stands for; otherwise the base outline is used.
    if (CBrickStyleSheet* target = GetTargetStyle())
        if (target->GetCollisionPolygon().GetNumPoints())
            return &target->GetCollisionPolygon();
    return CBrickBasicDestructible::GetCollisionPolygon(sprite);
}

CPolygon2D* CBrickChangeArea::GetGridPolygon() {
    // Same rule as the collision outline, applied to the grid outline.
    if (CBrickStyleSheet* target = GetTargetStyle())
        if (target->GetGridPolygon().GetNumPoints())
            return &target->GetGridPolygon();
    return CBrickBasicDestructible::GetGridPolygon();
}

void CBrickChangeArea::EditorDraw(CBrickBaseEditorDrawParams* params) {
    CBrickBase::EditorDraw(params);
    // The editor extras need both a frame and a sprite, and are drawn after the base drawing.
    if (!params->m_pFrame || !params->m_pSprite)
        return;
    const CBrickStyleSheetChangeArea* style = GetChangeStyle();
    if (style && params->m_Selected && params->m_OverlayAlpha) {
        // For example, tick 3 gives phase 3 and a scale of 0.5, and tick 70 gives phase 4 and
        // about 0.67; phases 6 to 65 draw the full radius. Only the X radius is drawn, as a
        // circle.
        const uint32_t phase = params->m_AnimationTick % kCirclePhaseFrames;
        const float scale = phase <= kCircleGrowFrames ? float(phase) / float(kCircleGrowFrames) : 1.0f;
        DrawCircle(params->m_pFrame, params->m_pSprite->m_Position, style->GetChangeXRadius() * scale,
                   CColor(0, 255, 0, uint8_t(params->m_OverlayAlpha)));
    }
    const CBrickStyleSheet* target = GetTargetStyle();
    CSequence* sequence = target && target->GetPrimarySequenceIndex()
                              ? DefaultSequenceList.GetObject(target->GetPrimarySequenceIndex()) : nullptr;
    CFrame* frame = sequence ? sequence->GetpFrame(0) : nullptr;
    CBlitType* blit = sequence ? sequence->GetBlitType() : nullptr;
    if (!frame || !blit)
        return;
    // For example, 500 ms into the 2000 ms cycle gives 0.5, and anything from 1000 to 1999 ms
    // gives 1.
    const float fade = float(GetSystemTickCount() % kFadeCycleMs) * 0.001f;
    const float opacity = blit->GetOpacity();
    // The blit type belongs to the sequence, so its opacity is scaled for this one blit and then
    // restored.
    blit->SetOpacity(opacity * (fade < 1.0f ? fade : 1.0f));
    params->m_pFrame->Blit(frame, params->m_pSprite->m_IntPosition.x, params->m_pSprite->m_IntPosition.y, blit);
    blit->SetOpacity(opacity);
}

int CBrickChangeArea::DoDestroy(CDestroyParams* params) {
    if (params)
        params->m_NoEffects = 0;                        // the change is always seen
    // The base destroy's result is not used: this brick always reports kDestroyed and always goes
    // on to change its neighbours.
    CBrickBasicDestructible::DoDestroy(params);
    ChangeNeighbors();
    return kDestroyed;
}

void CBrickChangeArea::ChangeNeighbors() {
    const CBrickStyleSheetChangeArea* style = GetChangeStyle();
    CSprite* centre = GetOwnerSprite();
    CPlayfield* playfield = CPlayfield::Instance();
    // Nothing changes without a style, a sprite or a playfield, or when either radius is 0; that
    // last check also keeps the divisions below from dividing by zero.
    if (!style || !centre || !playfield || style->GetChangeXRadius() == 0.0f || style->GetChangeYRadius() == 0.0f)
        return;
    const float radiusX = style->GetChangeXRadius();
    // Scaling y by the X radius over the Y radius turns the ellipse into a circle of the X radius.
    // With radii 60 and 30 the stretch is 2, so a brick 30 pixels below gives sy 60 and scaled
    // 3600, exactly on the edge.
    const float stretch = radiusX / style->GetChangeYRadius();
    for (CSprite* sprite = playfield->GetBrickList()->GetFirst(); sprite;) {
        CSprite* next = sprite->m_pNext;
        CBrickBase* brick = TemplateSafeCast<CBrickBase>(sprite->m_pFirstAI);
        // Skips this brick itself and any brick already destroyed.
        if (brick && brick != this && !brick->IsDestroyed()) {
            const float sx = sprite->m_Position.x - centre->m_Position.x;
            const float sy = (sprite->m_Position.y - centre->m_Position.y) * stretch;
            const float scaled = sx * sx + sy * sy;
            // The delay grows with distance. With Delay 0.25 and an X radius of 60, a brick 30
            // pixels to the side waits 0.25 × 30 / 60 = 0.125 s, one on the edge waits the full
            // 0.25 s, and one at the centre waits none.
            if (scaled <= radiusX * radiusX && GetIsBrickCorrectType(brick) &&
                brick->CanBeChangedToDifferentTypeByChangerBricks())
                ChangeBrick(brick, style->GetDelay() * std::sqrt(scaled) / radiusX);
        }
        sprite = next;
    }
}

void CBrickChangeArea::ChangeBrick(CBrickBase* brick, float delay) {
    // With a target style the brick gets a change plug-in; with none, it gets the delay as its
    // fuse instead.
    if (m_ChangeToBrickStyle)
        brick->GetPlugIns()->AddPlugIn(CBrickPlugInChangeSelfAfterDelay::Create(delay, m_ChangeToBrickStyle));
    else
        brick->SetFuse(delay);
}

// ---- The change plug-in ------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickPlugInChangeSelfAfterDelay, CBrickPlugIn, 1.0f, false)
void CBrickPlugInChangeSelfAfterDelay::AddProperties() {
    typedef CBrickPlugInChangeSelfAfterDelay C;
    SGetClassInfo()->SetGroupToPutThisIn("Internal");
    SGetClassInfo()->SetClassDescription(
        "This plug-in is automatically added to a bricks during game play when a Change Area brick is destroyed.  "
        "It is not design to be manually applied to brick in the level editor.");
    // Counts updates, not seconds; 10 is the value when the plug-in is reset to its defaults.
    AddProperty2(NewUint("Updates Until Change", "60ths of a second", offsetof(C, m_UpdatesUntilChange), 10), __FILE__,
                 __LINE__);
    AddProperty2(BrickStyleIndex("Change To Brick Style", offsetof(C, m_ChangeToBrickStyle)), __FILE__, __LINE__);
}

CBrickPlugInChangeSelfAfterDelay* CBrickPlugInChangeSelfAfterDelay::Create(float delaySeconds, unsigned int styleIndex) {
    CBrickPlugInChangeSelfAfterDelay* plugIn = new CBrickPlugInChangeSelfAfterDelay;
    // Reset first so the other properties take their defaults, then the style and the delay are
    // set. For example, 0.125 s × 60 = 7.5, which rounds away from zero to 8 updates.
    plugIn->ResetToDefault();
    plugIn->m_ChangeToBrickStyle = styleIndex;
    plugIn->m_UpdatesUntilChange = uint32_t(std::lround(delaySeconds * 60.0f));
    return plugIn;
}

void CBrickPlugInChangeSelfAfterDelay::Update(CUpdateParams*) {
    // Counts down to 0 and stays there; the change itself waits for DoSelfDestructiveBehavior.
    if (m_UpdatesUntilChange > 0)
        --m_UpdatesUntilChange;
}

void CBrickPlugInChangeSelfAfterDelay::DoSelfDestructiveBehavior(CSelfDestructiveParams* params) {
    CBrickBase* brick = GetBrick();
    // Does nothing while updates remain or when the plug-in has no brick.
    if (m_UpdatesUntilChange > 0 || !brick)
        return;
    params->m_Destroyed = 1;
    // The plug-in leaves its brick's plug-ins before the change, so the plug-in copy made in
    // ChangeBrick does not carry it to the new brick, and no list still points at it once it
    // deletes itself.
    brick->GetPlugIns()->DetachPlugIns(this);
    ChangeBrick(brick, m_ChangeToBrickStyle);
    // Nothing of this object is used after the delete; the style index has already been passed on.
    delete this;
}

CBrickBase* CBrickPlugInChangeSelfAfterDelay::ChangeBrick(CBrickBase* brick, unsigned int styleIndex) {
    CPlayfield* playfield = CPlayfield::Instance();
    CSprite* old = brick->GetOwnerSprite();
    CLayeredSprite* sprite = CBrickStyleSheetArray::Instance().CreateNewBrickUsingStyleSheet(styleIndex);
    CBrickBase* changed = sprite ? TemplateSafeCast<CBrickBase>(sprite->m_pFirstAI) : nullptr;
    // If any piece is missing, the new sprite is freed and null is returned, leaving the old brick
    // in place.
    if (!playfield || !old || !changed) {
        delete sprite;
        return nullptr;
    }
    changed->Copy(brick);                               // the name, the layout position, the other plug-ins
    // Applied after Copy, so the copied settings cannot leave the new brick on the old style.
    changed->UseThisStyleSheet(styleIndex);
    // The new sprite takes the old one's exact float and whole-pixel positions, with no movement
    // from an earlier spot.
    sprite->m_Position = old->m_Position;
    sprite->m_IntPosition = old->m_IntPosition;
    sprite->SetLastPosition(&sprite->m_Position);
    // The old brick may be updating right now: its sprite leaves the list's
    // order for the head, where this pass has been already, dead, so that the
    // list deletes it with the pass's other dead.
    CSpriteList* bricks = playfield->GetBrickList();
    bricks->Replace(old, sprite);
    old->m_pPrev = nullptr;
    old->m_pNext = nullptr;
    old->MarkDead();
    bricks->AddToBegining(old);
    // The copied plug-ins are attached to the new brick only once it sits in the list.
    changed->GetPlugIns()->AttachToBrick(changed);
    return changed;
}
