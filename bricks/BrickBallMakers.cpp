/*
 * Implements the three ball-making bricks and their style sheets. Each style sheet binds its
 * fields with AddProperty2 by offsetof and names its brick class, and each brick names its style
 * class back. Bricks read their style through TemplateSafeCast of GetBaseStyleSheet and fall back
 * to index 0, or to a zero stock, when it is missing. The factory and the floating ball both hand
 * off to LaunchNewBall, which asks the playfield for a ball and places it on the brick. The
 * trapped ball instead builds its own sprite and CBallAI in AboutToStartRound, then kills its
 * marker.
 */
#include "bricks/BrickBallMakers.h"

#include <cstddef>

#include "bricks/BrickInfo.h"
#include "bricks/BrickKindProperties.h"
#include "foundation/LocalizedText.h"
#include "framework/GameBase.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "playfield/BallAI.h"
#include "playfield/Playfield.h"

using namespace BrickKind;

namespace {

// Function-local statics, so each name is constructed on its first call rather than during this
// file's static initialization.
const CTranslatedJString& FactoryName()  { static CTranslatedJString s("Ball Factory"); return s; }
const CTranslatedJString& FloatingName() { static CTranslatedJString s("Floating Ball"); return s; }
const CTranslatedJString& TrappedName()  { static CTranslatedJString s("Trapped Ball"); return s; }

const float kDegreesToRadians = 0.0174533f;

// Behind the main menu a floating ball in the bottom right corner would be
// born inside the menu's frame; it is let out a little up and to the left.
const CPoint kMenuCornerBall(699, 511);
// A ball is moved only when its integer position is exactly (699, 511); the shift is 10 pixels on
// each axis. Any other position is left alone.
const CPoint kMenuCornerBallMoved(689, 501);

// The new ball sits where the brick is and sets off with velocity, or straight up at its own speed for (0, 0).
void LaunchNewBall(const CSprite* from, const CFPoint& velocity, bool menuCorner) {
    // Without a playfield or a source sprite, no ball is spawned at all.
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield || !from)
        return;
    CBallAI* ball = playfield->SpawnNewBall();
    CLayeredSprite* sprite = ball->GetOwnerSprite();
    // Both the float and the integer positions are copied, so the two agree before the ball's
    // first step.
    sprite->m_Position = from->m_Position;
    sprite->m_IntPosition = from->m_IntPosition;
    // Only the floating ball passes menuCorner as true, and the spot is checked only in main menu
    // mode.
    if (menuCorner && pTheGame && pTheGame->IsInMainMenuMode() && sprite->m_IntPosition.x == kMenuCornerBall.x &&
        sprite->m_IntPosition.y == kMenuCornerBall.y)
        sprite->SetPosition(float(kMenuCornerBallMoved.x), float(kMenuCornerBallMoved.y));
    // This runs after any corner move, so the recorded last position is the ball's real starting
    // point.
    sprite->CopyPositionToLastPosition();
    // A zero vector means no direction is known, so the ball keeps its own speed along negative y:
    // speed 5 gives (0, -5). Otherwise the speed is first set to the vector's length, so (3, 4)
    // gives speed 5 and the speed matches the velocity.
    if (velocity.x == 0.0f && velocity.y == 0.0f) {
        sprite->m_Velocity = CFPoint(0.0f, -ball->GetSpeed());
    } else {
        ball->SetSpeed(velocity.GetLength());
        sprite->m_Velocity = velocity;
    }
}

// A null hitter yields null without calling the cast, and callers then treat the hitter as not
// being a ball.
CBallAI* AsBall(CHitterOfBricks* hitter) {
    return hitter ? TemplateSafeCast<CBallAI>(hitter) : nullptr;
}

} // namespace

// ---- Style sheets ------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickStyleSheetBallFactory, CBrickStyleSheetBasicDestructible, 0.0f, false)
void CBrickStyleSheetBallFactory::AddProperties() {
    typedef CBrickStyleSheetBallFactory C;
    AddProperty2(new CUintProperty("Number of Balls to Generate", offsetof(C, m_NumberOfBallsToGenerate),
                                   sizeof(uint32_t), nullptr, CProperty::kEditable, 5, nullptr, 0, 0),
                 __FILE__, __LINE__);
    AddProperty2(SoundIndex("Generate Sound", offsetof(C, m_GenerateSound)), __FILE__, __LINE__);
    AddProperty2(SequenceIndex("Generate Seq", offsetof(C, m_GenerateSeq)), __FILE__, __LINE__);
}

CClassInfo* CBrickStyleSheetBallFactory::GetBrickClass() const { return CBrickBallFactory::SGetClassInfo(); }

DEFINE_CLASS_INFO(CBrickStyleSheetFloatingBall, CBrickStyleSheetBasicDestructible, 0.0f, false)
void CBrickStyleSheetFloatingBall::AddProperties() {}

CClassInfo* CBrickStyleSheetFloatingBall::GetBrickClass() const { return CBrickFloatingBall::SGetClassInfo(); }

DEFINE_CLASS_INFO(CBrickStyleSheetTrappedBall, CBrickStyleSheet, 0.0f, false)
void CBrickStyleSheetTrappedBall::AddProperties() {
    // Built on the first AddProperties call and shared by every trapped-ball style: an 11 by 11
    // brick outline and a 12 by 12 grid outline.
    static CPolygon2D* const s_DefaultBrickPolygon = NewRectangle(11.0f, 11.0f);
    static CPolygon2D* const s_DefaultGridPolygon = NewRectangle(12.0f, 12.0f);
    SetDefaultOutlines(SGetClassInfo(), s_DefaultBrickPolygon, s_DefaultGridPolygon);
    AddProperty2(SequenceIndex("Editor Sequence", offsetof(CBrickStyleSheetTrappedBall, m_EditorSequence)),
                 __FILE__, __LINE__);
}

CBrickStyleSheetTrappedBall::CBrickStyleSheetTrappedBall() {
    InitProperties();
    // Properties are reset before the outlines, which come from the class defaults set in
    // AddProperties.
    ResetThisLevelsProperties(this);
    ResetOutlines(this, SGetClassInfo());
}

bool CBrickStyleSheetTrappedBall::ConvertFromBrickInfo(const CBrickInfo* info) {
    // Any other legacy type is refused with false, and nothing is changed.
    if (info->GetBrickType() != kBrickTypeTrappedBall)
        return false;
    // The legacy primary sequence becomes the editor sequence, which GetPrimarySequenceIndex
    // returns. This is copied before the base class converts the shared fields.
    m_EditorSequence = info->GetPrimarySequence();
    CBrickStyleSheet::ConvertFromBrickInfo(info);
    return true;
}

CClassInfo* CBrickStyleSheetTrappedBall::GetBrickClass() const { return CBrickTrappedBall::SGetClassInfo(); }

// ---- Ball factory ------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickBallFactory, CBrickBasicDestructible, 0.0f, false)
void CBrickBallFactory::AddProperties() {}
const char* CBrickBallFactory::GetFriendlyName() const { return FactoryName().GetCharPtr(); }
CClassInfo* CBrickBallFactory::GetClassInfoForStyleSheet() const {
    return CBrickStyleSheetBallFactory::SGetClassInfo();
}

void CBrickBallFactory::InitializeBrick() {
    CBrickBasicDestructible::InitializeBrick();
    const CBrickStyleSheetBallFactory* style = TemplateSafeCast<CBrickStyleSheetBallFactory>(GetBaseStyleSheet());
    // Base initialization runs first. Without a factory style, the stock is 0.
    m_Remaining = style ? style->GetNumberOfBallsToGenerate() : 0;
}

int CBrickBallFactory::WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& normal) {
    // While the generating animation plays, hits neither make a ball nor use up stock.
    if (m_Generating)
        return kHitAbsorbed;
    // GenerateBall lowers the stock before the check below. With a stock of 3, the first two hits
    // count and the third destroys the factory. A stock of 0 wraps to its maximum on the first
    // hit, which is then counted.
    GenerateBall(hitter, normal);
    return m_Remaining != 0 ? kHitCounted : kHitDestroy;   // the last ball takes the factory with it
}

void CBrickBallFactory::GenerateBall(CHitterOfBricks* hitter, const CFPoint& normal) {
    --m_Remaining;
    const CBrickStyleSheetBallFactory* style = TemplateSafeCast<CBrickStyleSheetBallFactory>(GetBaseStyleSheet());
    CLayeredSprite* sprite = GetLayeredSprite();
    // Without a factory style no sequence or sound plays, but the ball is still made.
    if (style) {
        ShowSequence(sprite, style->GetGenerateSeq(), 0.0f);
        PlayOn(sprite, style->GetGenerateSound());
    }
    // This holds off further hits until UpdateBrick sees the generating sequence end.
    m_Generating = 1;

    CPlayfield* playfield = CPlayfield::Instance();
    // The speed comes from the hitting ball or, for any other hitter, from the first ball in the
    // playfield's list.
    const CBallAI* reference = AsBall(hitter);
    if (!reference && playfield)
        if (CSprite* first = playfield->GetBallList()->GetFirst())
            reference = TemplateSafeCast<CBallAI>(first->GetFirstAI());
    CFPoint velocity(0.0f, 0.0f);
    // The ball leaves against the normal: normal (0, 1) with speed 4 gives (0, -4). With no
    // reference ball the velocity stays zero, and LaunchNewBall sends the ball straight up.
    if (reference)
        velocity = CFPoint(-normal.x * reference->GetSpeed(), -normal.y * reference->GetSpeed());
    LaunchNewBall(sprite, velocity, false);
}

void CBrickBallFactory::UpdateBrick() {
    CLayeredSprite* sprite = GetLayeredSprite();
    if (!sprite || !sprite->GetNumLayers())
        return;
    CSpriteLayer* layer = sprite->GetLayer(0);
    // When idle, the first layer loops. While generating, it plays through once; when AdvanceFrame
    // reports true, the primary sequence is shown again from frame -1 and hits are accepted again.
    if (!m_Generating) {
        layer->AdvanceFrameLooped();
        return;
    }
    if (layer->AdvanceFrame()) {
        const CBrickStyleSheetBasicDestructible* style = GetStyle();
        ShowSequence(sprite, style ? style->GetPrimarySequenceIndex() : 0, -1.0f);
        m_Generating = 0;
    }
}

// ---- Floating ball -----------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickFloatingBall, CBrickBasicDestructible, 0.0f, false)
void CBrickFloatingBall::AddProperties() {}
const char* CBrickFloatingBall::GetFriendlyName() const { return FloatingName().GetCharPtr(); }
CClassInfo* CBrickFloatingBall::GetClassInfoForStyleSheet() const {
    return CBrickStyleSheetFloatingBall::SGetClassInfo();
}

int CBrickFloatingBall::WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& normal) {
    // Only ball hits record a release velocity, and the latest one replaces earlier ones. Other
    // hitters leave it unchanged.
    if (const CBallAI* ball = AsBall(hitter))
        m_ReleaseVelocity = CFPoint(-normal.x * ball->GetSpeed(), -normal.y * ball->GetSpeed());
    return CBrickBasicDestructible::WasHitByHitter(hitter, normal);
}

int CBrickFloatingBall::DoDestroy(CDestroyParams* params) {
    // The base destruction runs first, then the ball is released with menuCorner true. kDestroyed
    // is returned whatever the base call gave. If no ball hit was recorded, the velocity is (0, 0)
    // and the ball goes straight up.
    CBrickBasicDestructible::DoDestroy(params);
    LaunchNewBall(GetOwnerSprite(), m_ReleaseVelocity, true);
    return kDestroyed;
}

// ---- Trapped ball ------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickTrappedBall, CBrickBase, 0.0f, false)
void CBrickTrappedBall::AddProperties() {
    typedef CBrickTrappedBall C;
    AddProperty2(new CTemplateValueProperty<float>("Starting Angle", "degrees", offsetof(C, m_StartingAngle),
                                                   sizeof(float), nullptr, CProperty::kEditable, 45.0f, nullptr, 0.0f,
                                                   360.0f, 1.0f),
                 __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Starting Speed", "pixels/sec", offsetof(C, m_StartingSpeed), sizeof(int), nullptr,
                                  CProperty::kEditable, 200, nullptr, 50, 520),
                 __FILE__, __LINE__);
}

const char* CBrickTrappedBall::GetFriendlyName() const { return TrappedName().GetCharPtr(); }
CClassInfo* CBrickTrappedBall::GetClassInfoForStyleSheet() const {
    return CBrickStyleSheetTrappedBall::SGetClassInfo();
}

void CBrickTrappedBall::InitializeBrick() {
    // Without a sprite the marker gets no art. Otherwise one layer of the style's editor sequence
    // is added at frame 0.
    CLayeredSprite* sprite = GetLayeredSprite();
    if (!sprite)
        return;
    const CBrickStyleSheetTrappedBall* style = TemplateSafeCast<CBrickStyleSheetTrappedBall>(GetBaseStyleSheet());
    CSpriteLayer* layer = sprite->AddLayer(DefaultSequenceList.GetObject(style ? style->GetPrimarySequenceIndex() : 0));
    layer->SetCurFrame(0.0f);
}

void CBrickTrappedBall::AboutToStartRound() {
    CSprite* marker = GetOwnerSprite();
    CPlayfield* playfield = CPlayfield::Instance();
    // Without the marker sprite or a playfield nothing happens, and the marker is not killed.
    if (!marker || !playfield)
        return;
    // The ball gets a fresh sprite, because the marker's own sprite is marked dead at the end.
    CLayeredSprite* sprite = new CLayeredSprite;
    sprite->m_Position = marker->m_Position;
    sprite->m_IntPosition = marker->m_IntPosition;
    sprite->CopyPositionToLastPosition();
    // Starting Speed is per second and is divided by 60 to give pixels per step, so 200 gives
    // about 3.33 along x. The vector is then rotated by Starting Angle in radians.
    CFPoint velocity(float(m_StartingSpeed) / 60.0f, 0.0f);
    velocity.Rotate(m_StartingAngle * kDegreesToRadians);
    sprite->m_Velocity = velocity;
    // The ball AI is bound to the new sprite, marked trapped and put in small mode. The sprite
    // then joins the trapped-ball list, not the ball list.
    CBallAI* ball = new CBallAI;
    ball->Initialize(sprite, nullptr, true);
    ball->SetTrapped(true);
    ball->EnableSmallMode();
    playfield->GetTrappedBallList()->Add(sprite);
    marker->MarkDead();                                 // gone after the list's pass, without points or effects
}
