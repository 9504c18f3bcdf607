/*
 * Lets a starfish ride from a brick to a ball and on to a goal brick. A brick plug-in waits for
 * its brick's destroyed message and then gives the nearest ball without one a ball plug-in. If no
 * such ball exists, the first ship's player AI queues the starfish for respawn. The ball plug-in
 * hands itself on in the same way when its ball goes out of play. The goal brick can only be
 * destroyed by a hit from a ball carrying a starfish, which takes that ball's plug-in away.
 */
#include "bricks/BrickStarfish.h"

#include <cstddef>

#include "bricks/BrickKindProperties.h"
#include "foundation/LocalizedText.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "objects/ListProperty.h"
#include "objects/Message.h"
#include "playfield/BallAI.h"
#include "playfield/PlayerAI.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"

using namespace BrickKind;

namespace {

const uint32_t kAmbientUseEvery = 98;           // a brick animated above this plays as an ambient animation
const float    kFarthest        = 1e14f;        // farther than any ball can be

// Names shown for each "Type" value; the zero row with null names ends the table.
const CCodeStringTable StarfishTypeTable[] = {
    {CBrickPlugInStarFish::kActualStarfish, "Actual Starfish", nullptr},
    {CBrickPlugInStarFish::kJustAnEffect, "No Starfish - Just Play An Effect", nullptr},
    {0, nullptr, nullptr},
};

// Function-local static, so the translated name is built on first use.
const CTranslatedJString& GoalName()    { static CTranslatedJString s("Starfish Goal"); return s; }

void BlitAt(CFrameInterface* surface, CSequence* sequence, CFrame* frame, const CPoint& at) {
    if (surface && sequence && frame)
        surface->Blit(frame, at.x, at.y, sequence->GetBlitType());
}

} // namespace

// Backs the "Type" list property registered below.
CCodeTableList StarfishTypeList(StarfishTypeTable);

// ---- On a brick --------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickPlugInStarFish, CBrickPlugIn, 1.0f, false)
void CBrickPlugInStarFish::AddProperties() {
    SGetClassInfo()->SetGroupToPutThisIn("Underwater");
    AddProperty2(SequenceIndex("Image", offsetof(CBrickPlugInStarFish, m_Image), "Starfish1"), __FILE__, __LINE__);
    AddProperty2(ListIndex("Type", offsetof(CBrickPlugInStarFish, m_Type), &StarfishTypeList, nullptr), __FILE__,
                 __LINE__);
}

void CBrickPlugInStarFish::HandleMessage(CMessage* message) {
    // m_Released makes only the first destroyed message count; later messages, and every Draw, do
    // nothing once it is set.
    if (m_Released || message->GetTypeID() != s_BrickDestroyedMessageID)
        return;
    // For kJustAnEffect the starfish is only marked released: no tutorial and no ball plug-in.
    if (m_Type == kActualStarfish) {
        CPlayfield* playfield = CPlayfield::Instance();
        // The tutorial shows unless a menu level is playing, including when there is no playfield.
        if (!playfield || !playfield->GetAMenuLevelIsPlaying())
            CPlayfieldGameServices::Get()->DisplayTutorial("Starfish");
        CSprite* sprite = GetBrick() ? GetBrick()->GetOwnerSprite() : nullptr;
        if (sprite)
            CBallPlugInStarFish::AttachToNearestBallOrAddToSpawnQueue(&sprite->m_Position);
    }
    m_Released = 1;
}

void CBrickPlugInStarFish::Draw(CDrawParams* params) {
    CBrickBase* brick = GetBrick();
    // Assumes the owner sprite is a layered sprite; the starfish follows the animation of its
    // layer 0.
    CLayeredSprite* sprite = brick ? static_cast<CLayeredSprite*>(brick->GetOwnerSprite()) : nullptr;
    CSequence* image = DefaultSequenceList.GetObject(m_Image);
    if (m_Released || !sprite || !image || !image->GetTotalFrames() || !sprite->GetNumLayers())
        return;
    const CSpriteLayer* layer = sprite->GetLayer(0);
    const uint32_t frames = image->GetTotalFrames();
    float position = layer->m_FramePosition;
    // A negative frame position falls back to the layer's frame index as a fraction: frame 3 of 12
    // gives 0.25.
    if (position < 0.0f && layer->m_pSequence && layer->m_pSequence->GetTotalFrames())
        position = float(layer->m_FrameIndex) / float(layer->m_pSequence->GetTotalFrames());
    // Maps the fraction onto the starfish's own frames: 0.5 of 8 frames gives index 4.
    uint32_t index = uint32_t(float(frames) * (position < 0.0f ? 0.0f : position));
    // A brick animated as an ambient animation: the starfish follows the clock
    // at its own rate, each at a phase of its own.
    if (layer->m_pSequence && layer->m_pSequence->GetUseEveryXFrames() > kAmbientUseEvery)
        index = GetAmbientAnimationFrameIndexX(image->GetFPS(), frames, uint32_t(reinterpret_cast<uintptr_t>(this)));
    // A fraction of 1.0 would give index 8 of 8, so it is clamped to the last frame, 7.
    if (index >= frames)
        index = frames - 1;
    BlitAt(params->m_pSurface, image, image->GetpFrame(index), sprite->m_IntPosition);
}

// ---- On a ball ---------------------------------------------------------------------

DEFINE_CLASS_INFO(CBallPlugInStarFish, CBallPlugIn, 1.0f, false)
void CBallPlugInStarFish::AddProperties() {
    SGetClassInfo()->SetGroupToPutThisIn("Underwater");
    AddProperty2(SequenceIndex("Image", offsetof(CBallPlugInStarFish, m_Image), "Starfish Ball Overlay"), __FILE__,
                 __LINE__);
    AddProperty2(SequenceIndex("Small Image", offsetof(CBallPlugInStarFish, m_SmallImage), "Starfish overlay small"),
                 __FILE__, __LINE__);
}

void CBallPlugInStarFish::HandleMessage(CMessage* message) {
    if (message->GetTypeID() != s_BallOutOfPlayMessageID || !m_pBall || !m_pBall->GetOwnerSprite())
        return;
    // The lost ball still carries this starfish, so it is never chosen itself.
    AttachToNearestBallOrAddToSpawnQueue(&m_pBall->GetOwnerSprite()->m_Position);
}

void CBallPlugInStarFish::Draw(CDrawParams* params) {
    CSprite* ball = m_pBall ? m_pBall->GetOwnerSprite() : nullptr;
    if (!ball)
        return;
    // Small balls use the small overlay.
    CSequence* image = DefaultSequenceList.GetObject(m_pBall->IsSmall() ? m_SmallImage : m_Image);
    if (image)
        BlitAt(params->m_pSurface, image, image->GetpFrameAmbientAnimation(), ball->m_IntPosition);
}

void CBallPlugInStarFish::AttachToNearestBallOrAddToSpawnQueue(const CFPoint* where) {
    // If no ball can take the starfish, it goes to the respawn queue. With no ship or no player AI
    // on the first ship, it is dropped.
    if (AttachToNearestBall(where))
        return;
    CPlayfield* playfield = CPlayfield::Instance();
    CSprite* ship = playfield ? playfield->GetShipList()->GetFirst() : nullptr;
    if (CPlayerAI* player = ship ? TemplateSafeCast<CPlayerAI>(ship->m_pFirstAI) : nullptr)
        player->AddLostStarfishToRespawnQueue();
}

bool CBallPlugInStarFish::AttachToNearestBall(const CFPoint* where) {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return false;
    CBallAI* chosen = nullptr;
    float nearest = kFarthest;
    for (CSprite* sprite = playfield->GetBallList()->GetFirst(); sprite; sprite = sprite->m_pNext) {
        CBallAI* ball = TemplateSafeCast<CBallAI>(sprite->m_pFirstAI);
        // Balls that already carry a starfish are skipped, so this path never gives a ball a
        // second one.
        if (!ball || ball->HasPlugIn(SGetClassInfo()))
            continue;
        // With no position, the last eligible ball in the list is chosen.
        if (!where) {
            chosen = ball;
            continue;
        }
        const float dx = sprite->m_Position.x - where->x, dy = sprite->m_Position.y - where->y;
        // The squared distance is enough to compare, so no square root is taken; kFarthest is
        // compared against this squared value.
        const float distance = dx * dx + dy * dy;
        if (distance < nearest) {
            nearest = distance;
            chosen = ball;
        }
    }
    if (!chosen)
        return false;
    // A fresh plug-in reset to its defaults, so its images take their default sequence names.
    CBallPlugInStarFish* starfish = new CBallPlugInStarFish;
    starfish->ResetToDefault();
    chosen->AddPlugIn(starfish);
    return true;
}

// ---- The goal ----------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickStyleSheetStarfishGoal, CBrickStyleSheetBasicDestructible, 0.0f, false)
void CBrickStyleSheetStarfishGoal::AddProperties() {
    typedef CBrickStyleSheetStarfishGoal C;
    AddProperty2(SoundIndex("Indestructible Sound", offsetof(C, m_IndestructibleSound)), __FILE__, __LINE__);
    // Data saved under the old property name "Damaged Sound" still loads into this sound.
    GetLastProperty()->SetLegacyName("Damaged Sound");
    AddProperty2(SoundIndex("Completed Sound", offsetof(C, m_CompletedSound)), __FILE__, __LINE__);
}

CClassInfo* CBrickStyleSheetStarfishGoal::GetBrickClass() const { return CBrickStarfishGoal::SGetClassInfo(); }

DEFINE_CLASS_INFO(CBrickStarfishGoal, CBrickBasicDestructible, 0.0f, false)
void CBrickStarfishGoal::AddProperties() {}

const char* CBrickStarfishGoal::GetFriendlyName() const { return GoalName().GetCharPtr(); }
CClassInfo* CBrickStarfishGoal::GetClassInfoForStyleSheet() const {
    return CBrickStyleSheetStarfishGoal::SGetClassInfo();
}

void CBrickStarfishGoal::InitializeBrick() {
    // Both counters restart on each initialisation, before the base class sets up the brick.
    m_PlainHits = 0;
    m_Completed = 0;
    CBrickBasicDestructible::InitializeBrick();
}

int CBrickStarfishGoal::WasHitByHitter(CHitterOfBricks* hitter, const CFPoint&) {
    const CBrickStyleSheetStarfishGoal* style = TemplateSafeCast<CBrickStyleSheetStarfishGoal>(GetBaseStyleSheet());
    CLayeredSprite* sprite = GetLayeredSprite();
    CBallAI* ball = TemplateSafeCast<CBallAI>(hitter);
    // A ball carrying a starfish completes the goal; the starfish is used up and the hit destroys
    // the brick.
    if (CBallPlugIn* starfish = ball ? ball->HasPlugIn(CBallPlugInStarFish::SGetClassInfo()) : nullptr) {
        m_Completed = 1;
        if (style && sprite)
            sprite->PlaySound(style->GetCompletedSound());
        // Removing the plug-in stops the ball from completing another goal with the same starfish.
        ball->RemovePlugIn(starfish);
        return kHitDestroy;
    }
    // Plain hits past kHitsAbsorbed ask for destruction, but DoDestroy still refuses it until
    // m_Completed is set.
    if (++m_PlainHits > CBrickNearlyIndestructible::kHitsAbsorbed)
        return kHitDestroy;                             // silently; the destruction is refused
    if (style && sprite)
        sprite->PlaySound(style->GetIndestructibleSound());
    return kHitAbsorbed;
}

int CBrickStarfishGoal::DoDestroy(CDestroyParams* params) {
    // Only a completed goal goes through the base destruction; every other request is refused.
    return m_Completed ? CBrickBasicDestructible::DoDestroy(params) : kDestroyRefused;
}
