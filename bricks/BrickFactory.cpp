/*
 * Factory bricks turn each hit into a new brick, cloned from a template they own, and then slide
 * it out along the style's direction. The template's class follows the chosen style sheet, and it
 * is rebuilt when that changes. GenerateBrick places the clone on the factory, records it as the
 * brick being generated and works out how far it must travel to clear the factory. Update then
 * moves it a clamped step at a time until that distance is used up, while UpdateBrick plays the
 * generate sequence once. The shutdown brick, when destroyed, lights the fuse of every factory and
 * every other shutdown brick.
 */
#include "bricks/BrickFactory.h"

#include <cmath>
#include <cstddef>

#include "bricks/BrickKindProperties.h"
#include "bricks/BrickStyleSheetArray.h"
#include "foundation/LocalizedText.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"
#include "objects/ObjectReference.h"
#include "objects/PointProperty.h"
#include "playfield/Playfield.h"

using namespace BrickKind;

namespace {

// Returned for an axis with no direction, so the other axis's travel is always the smaller one.
const float kNoLimit       = 999999.9f;         // no overlap to leave along an axis that does not move
const float kSmallestSlide = 0.1f;              // a smaller remainder counts as arrived

const CTranslatedJString& FactoryName()     { static CTranslatedJString s("Factory"); return s; }
const CTranslatedJString& ShutdownName()    { static CTranslatedJString s("Factory Shutdown"); return s; }

float Clamp(float value, float limit) {
    // The value is clamped to the symmetric range -limit..limit. For example, Clamp(12, 8) is 8
    // and Clamp(-12, 8) is -8.
    return value > limit ? limit : value < -limit ? -limit : value;
}

CRect GridBounds(CBrickStyleSheet* style) {
    // Without a style the bounds stay all zero.
    CRect bounds(0, 0, 0, 0);
    const CFPoint origin(0.0f, 0.0f);
    if (style)
        style->GetGridPolygon().GetBounds(&origin, &bounds);
    return bounds;
}

// The travel along one axis after which two spans no longer overlap.
float TravelToLeave(float direction, int32_t fixedLow, int32_t fixedHigh, int32_t movingLow, int32_t movingHigh) {
    // Moving forward, the moving span's low edge must pass the fixed span's high edge. With both
    // spans 0..32 and direction 1, that is 32. With direction 0.5 it is 64, which is still 32
    // pixels once multiplied by the direction.
    if (direction > 0.0f)
        return float(fixedHigh - movingLow) / direction;
    if (direction < 0.0f)
        return float(fixedLow - movingHigh) / direction;
    return kNoLimit;
}

} // namespace

// ---- Style sheets ------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickStyleSheetFactory, CBrickStyleSheetBasicDestructible, 0.0f, false)
void CBrickStyleSheetFactory::AddProperties() {
    typedef CBrickStyleSheetFactory C;
    AddProperty2(SoundIndex("Generate Sound", offsetof(C, m_GenerateSound)), __FILE__, __LINE__);
    GetLastProperty()->SetLegacyName("Damaged Sound");
    AddProperty2(new CPointPropertyTemplate<float>("Direction", offsetof(C, m_Direction), sizeof(CFPoint), nullptr,
                                                   CProperty::kEditable, 0.0f, 0.0f, nullptr),
                 __FILE__, __LINE__);
    GetLastProperty()->SetLegacyName("Movement");
    AddProperty2(SequenceIndex("Generate Seq", offsetof(C, m_GenerateSeq)), __FILE__, __LINE__);
}

CClassInfo* CBrickStyleSheetFactory::GetBrickClass() const { return CBrickFactory::SGetClassInfo(); }

DEFINE_CLASS_INFO(CBrickStyleSheetFactoryShutdown, CBrickStyleSheetBasicDestructible, 0.0f, false)
void CBrickStyleSheetFactoryShutdown::AddProperties() {
    AddProperty2(NewFloat("Shutdown Delay", "seconds", offsetof(CBrickStyleSheetFactoryShutdown, m_ShutdownDelay), 0.1f),
                 __FILE__, __LINE__);
}

CClassInfo* CBrickStyleSheetFactoryShutdown::GetBrickClass() const { return CBrickFactoryShutdown::SGetClassInfo(); }

// ---- The factory -------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickFactory, CBrickBasicDestructible, 0.0f, false)
void CBrickFactory::AddProperties() {
    typedef CBrickFactory C;
    CListProperty* style = new CListProperty("Generate Brick Style", offsetof(C, m_StyleToGenerate), sizeof(uint32_t),
                                             nullptr, &CBrickStyleSheetArray::Instance(), CProperty::kEditable, nullptr,
                                             static_cast<CListProperty::CSetter>(&C::SetStyleSheetToGenerate), true);
    AddProperty2(style, __FILE__, __LINE__);
    CPObjectProperty* details = new CPObjectProperty("Generate Brick Details", offsetof(C, m_pBrickToGenerate),
                                                     sizeof(CBrickBase*), nullptr, CBrickBase::SGetClassInfo(),
                                                     CProperty::kEditable, nullptr, nullptr);
    details->SetLegacyName("Brick To Generate");
    details->ShowDelete(false);
    // The template cannot be deleted or given another class by hand. Its class is set by
    // UpdateBrickToGenerateFromStyleSheet.
    details->SetAllowClassChange(false);
    AddProperty2(details, __FILE__, __LINE__);
    AddProperty2(new CPointPropertyTemplate<float>("Debug/Factory Movement Left Over", offsetof(C, m_MovementLeftOver),
                                                   sizeof(CFPoint), nullptr, CProperty::kReadOnly, 0.0f, 0.0f, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(NewUint("Number of bricks to generate", "bricks", offsetof(C, m_NumberOfBricksToGenerate), 20),
                 __FILE__, __LINE__);
}

CBrickFactory::CBrickFactory() : m_pBrickBeingGenerated(nullptr), m_Making(0) {
    InitProperties();
    ResetThisLevelsProperties(this);
    // A new factory has no pending slide.
    m_MovementLeftOver = CFPoint(0.0f, 0.0f);
}

CBrickFactory::~CBrickFactory() {
    // Unregisters the null-on-delete slot for the generated brick before the factory goes away.
    SetBrickBeingGenerated(nullptr);
    FreeProperties();                                   // the template with them
}

const char* CBrickFactory::GetFriendlyName() const { return FactoryName().GetCharPtr(); }
CClassInfo* CBrickFactory::GetClassInfoForStyleSheet() const { return CBrickStyleSheetFactory::SGetClassInfo(); }

void CBrickFactory::PostReadCleanUp(CGenericTypedCObjectPointer* owner) {
    CBrickBasicDestructible::PostReadCleanUp(owner);
    // A style index of 0 is taken as unset, and the template's own style sheet index is used
    // instead.
    if (m_StyleToGenerate == 0 && m_pBrickToGenerate)
        m_StyleToGenerate = m_pBrickToGenerate->GetStyleSheetIndex();
}

unsigned int CBrickFactory::SetStyleSheetToGenerate(unsigned int index) {
    m_StyleToGenerate = index;
    UpdateBrickToGenerateFromStyleSheet();
    // The index is returned so the setter reports the value it stored.
    return index;
}

void CBrickFactory::UpdateBrickToGenerateFromStyleSheet() {
    const CBrickStyleSheet* style = CBrickStyleSheetArray::Instance().GetObject(m_StyleToGenerate);
    CClassInfo* brickClass = style ? style->GetBrickClass() : nullptr;
    auto make = [brickClass]() -> CBrickBase* {
        // A missing or abstract class yields no brick, which leaves the factory without a
        // template.
        if (!brickClass || brickClass->IsAbstract())
            return nullptr;
        CBrickBase* brick = TemplateSafeCast<CBrickBase>(brickClass->New(__FILE__, __LINE__));
        if (brick)
            brick->ResetToDefault();
        return brick;
    };
    // If the style's class differs from the template's, a new brick of that class is made, the
    // shared state is copied across, and the old template is deleted. If the class is null, the
    // template becomes null.
    if (m_pBrickToGenerate && m_pBrickToGenerate->GetClassInfo() != brickClass) {
        CBrickBase* replacement = make();
        if (replacement)
            replacement->Copy(m_pBrickToGenerate);      // what the two kinds share
        delete m_pBrickToGenerate;
        m_pBrickToGenerate = replacement;
    } else if (!m_pBrickToGenerate) {
        m_pBrickToGenerate = make();
    }
    // The style index is reapplied even when the template was kept.
    if (m_pBrickToGenerate)
        m_pBrickToGenerate->UseThisStyleSheet(m_StyleToGenerate);
}

void CBrickFactory::SetBrickBeingGenerated(CBrickBase* brick) {
    CObject** slot = reinterpret_cast<CObject**>(&m_pBrickBeingGenerated);
    // The slot is moved from the old brick to the new one, so the field is nulled whenever the
    // brick it names is deleted.
    if (m_pBrickBeingGenerated)
        RemovePointerToBeNulledWhenThisIsDeleted(m_pBrickBeingGenerated, slot);
    m_pBrickBeingGenerated = brick;
    if (brick)
        AddPointerToBeNulledWhenThisIsDeleted(brick, slot);
}

int CBrickFactory::WasHitByHitter(CHitterOfBricks*, const CFPoint&) {
    // Hits during a generation are absorbed.
    if (IsBusyGeneratingABrick())
        return kHitAbsorbed;
    // An exhausted factory is destroyed by the hit.
    if (m_NumberOfBricksToGenerate == 0)
        return kHitDestroy;
    if (m_pBrickToGenerate)
        GenerateBrick();
    // The hit counts even when there is no template to copy.
    return kHitCounted;
}

CBrickBase* CBrickFactory::GenerateBrick() {
    CPlayfield* playfield = CPlayfield::Instance();
    CLayeredSprite* factory = GetLayeredSprite();
    if (!playfield || !factory || !m_pBrickToGenerate)
        return nullptr;
    CBrickBase* brick = TemplateSafeCast<CBrickBase>(m_pBrickToGenerate->CloneObject(__FILE__, __LINE__));
    if (!brick)
        return nullptr;
    CLayeredSprite* sprite = new CLayeredSprite;
    brick->Initialize(sprite);
    // The clone starts exactly on the factory, with its last position matching its current one.
    sprite->m_Position = factory->m_Position;
    sprite->m_IntPosition = factory->m_IntPosition;
    sprite->SetLastPosition(&sprite->m_Position);
    playfield->GetBrickList()->AddToBegining(sprite);
    brick->GetPlugIns()->AttachToBrick(brick);
    const CBrickStyleSheetFactory* style = TemplateSafeCast<CBrickStyleSheetFactory>(GetBaseStyleSheet());
    if (style)
        factory->PlaySound(style->GetGenerateSound());
    // The count drops only when a brick is actually produced.
    --m_NumberOfBricksToGenerate;
    // This must come before the movement is worked out, because that reads the new brick's style
    // sheet.
    SetBrickBeingGenerated(brick);
    DetermineMovementForGeneratedBrick(&m_MovementLeftOver);
    m_Making = 1;
    // The generate sequence restarts from frame 0. UpdateBrick plays it once because m_Making is
    // set.
    if (style && factory->GetNumLayers()) {
        CSpriteLayer* layer = factory->GetLayer(0);
        layer->SetSequence(DefaultSequenceList.GetObject(style->GetGenerateSeq()));
        layer->SetCurFrame(0.0f);
    }
    return brick;
}

void CBrickFactory::DetermineMovementForGeneratedBrick(CFPoint* movement) {
    const CBrickStyleSheetFactory* style = TemplateSafeCast<CBrickStyleSheetFactory>(GetBaseStyleSheet());
    const CFPoint d = style ? style->GetDirection() : CFPoint(0.0f, 0.0f);
    const CRect a = GridBounds(GetBaseStyleSheet());
    const CRect b = GridBounds(m_pBrickBeingGenerated ? m_pBrickBeingGenerated->GetBaseStyleSheet() : nullptr);
    const float kx = TravelToLeave(d.x, a.left, a.right, b.left, b.right);
    const float ky = TravelToLeave(d.y, a.top, a.bottom, b.top, b.bottom);
    // The brick stops as soon as it clears the factory along either axis. With direction (1, 0)
    // and both spans 0..32, kx is 32 and ky is kNoLimit, so the movement is (32, 0).
    const float k = kx < ky ? kx : ky;
    *movement = d.x == 0.0f && d.y == 0.0f ? CFPoint(0.0f, 0.0f) : CFPoint(d.x * k, d.y * k);
}

void CBrickFactory::Update(CSprite* sprite, unsigned int time) {
    if (m_MovementLeftOver.x != 0.0f || m_MovementLeftOver.y != 0.0f) {
        // If the generated brick was deleted, its pointer has been nulled, so the slide is
        // dropped.
        if (!m_pBrickBeingGenerated) {
            m_MovementLeftOver = CFPoint(0.0f, 0.0f);
        } else {
            // Each update moves the brick at most kLongestStep along each axis. The rest stays in
            // m_MovementLeftOver for later updates.
            const CFPoint step(Clamp(m_MovementLeftOver.x, kLongestStep), Clamp(m_MovementLeftOver.y, kLongestStep));
            // The factory steps out of the way, so that only the bricks ahead are shoved.
            const CFPoint home = sprite->m_Position;
            // The factory's own position is restored right after the move, so only the move itself
            // sees it elsewhere.
            sprite->SetPosition(-99.0f, -99.0f);
            m_pBrickBeingGenerated->ApplyMovement(step, true, true, nullptr);
            sprite->SetPosition(home.x, home.y);
            m_MovementLeftOver.x -= step.x;
            m_MovementLeftOver.y -= step.y;
            // Remainders below 0.1 count as arrived, so float leftovers do not keep the slide
            // alive.
            if (std::fabs(m_MovementLeftOver.x) < kSmallestSlide)
                m_MovementLeftOver.x = 0.0f;
            if (std::fabs(m_MovementLeftOver.y) < kSmallestSlide)
                m_MovementLeftOver.y = 0.0f;
            if (m_MovementLeftOver.x == 0.0f && m_MovementLeftOver.y == 0.0f)
                SetBrickBeingGenerated(nullptr);
        }
    }
    // The base update runs every time, whether or not anything slid.
    CBrickBasicDestructible::Update(sprite, time);
}

void CBrickFactory::UpdateBrick() {
    CLayeredSprite* sprite = GetLayeredSprite();
    if (!sprite || !sprite->GetNumLayers())
        return;
    CSpriteLayer* layer = sprite->GetLayer(0);
    if (!m_Making) {
        // When not generating, the current sequence loops.
        layer->AdvanceFrameLooped();
        return;
    }
    // While generating, the sequence plays once. When AdvanceFrame returns true, the layer goes
    // back to the primary sequence at frame 0 and generation ends.
    if (!layer->AdvanceFrame())
        return;
    if (const CBrickStyleSheetBasicDestructible* style = GetStyle())
        layer->SetSequence(DefaultSequenceList.GetObject(style->GetPrimarySequenceIndex()));
    layer->SetCurFrame(0.0f);
    m_Making = 0;
}

// ---- The shutdown brick ------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickFactoryShutdown, CBrickBasicDestructible, 0.0f, false)
void CBrickFactoryShutdown::AddProperties() {}

const char* CBrickFactoryShutdown::GetFriendlyName() const { return ShutdownName().GetCharPtr(); }
CClassInfo* CBrickFactoryShutdown::GetClassInfoForStyleSheet() const {
    return CBrickStyleSheetFactoryShutdown::SGetClassInfo();
}

int CBrickFactoryShutdown::DoDestroy(CDestroyParams* params) {
    // The factories' fuses are lit before this brick's own base destruction, and the brick always
    // reports kDestroyed.
    DestroyAllFactories();
    CBrickBasicDestructible::DoDestroy(params);
    return kDestroyed;
}

void CBrickFactoryShutdown::DestroyAllFactories() {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return;
    const CBrickStyleSheetFactoryShutdown* style =
        TemplateSafeCast<CBrickStyleSheetFactoryShutdown>(GetBaseStyleSheet());
    // The fallback of 0.1 seconds is the same value the Shutdown Delay property is registered
    // with.
    const float delay = style ? style->GetShutdownDelay() : 0.1f;
    for (CSprite* sprite = playfield->GetBrickList()->GetFirst(); sprite; sprite = sprite->m_pNext) {
        CBrickBase* brick = TemplateSafeCast<CBrickBase>(sprite->m_pFirstAI);
        // Factories and other shutdown bricks all get the same fuse delay. This brick is skipped
        // because it is being destroyed already.
        if (brick && brick != this &&
            (brick->IsA(CBrickFactory::SGetClassInfo()) || brick->IsA(CBrickFactoryShutdown::SGetClassInfo())))
            brick->SetFuse(delay);
    }
}
