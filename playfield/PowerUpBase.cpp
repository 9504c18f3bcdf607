/*
 * Gives every power-up its shared settings and its life as a falling capsule. AddProperties binds
 * the editable settings to members. Initialize attaches a clone to a layered sprite, which then
 * animates and falls in Update until it leaves the bottom of the playfield or HitPaddle catches
 * it. HitPaddle shows the tutorial, calls the virtual ActivatePowerup and kills the capsule. Kinds
 * override ActivatePowerup: they call the base version for the feedback of
 * StandardActivatePowerup, then add their effect. A type activated without a capsule keeps
 * m_pSprite null and takes its sound and text position from the first ship.
 */
#include "playfield/PowerUpBase.h"

#include <cstddef>

#include "drawing/BlitType.h"
#include "foundation/VirtualArray.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/StringProperty.h"
#include "playfield/DavUVidoza.h"
#include "playfield/Playfield.h"
#include "playfield/BallAI.h"
#include "playfield/PlayerAI.h"
#include "playfield/PlayfieldServices.h"
#include "sound/SoundList.h"

namespace {

// One row per karma value with the label the Karma Type list shows for it, then a closing row of
// zero and nulls.
const CCodeStringTable KarmaTypeTable[] = {
    {kKarmaNeutral, "Neutral Effect", nullptr},
    {kKarmaGood, "Good Effect", nullptr},
    {kKarmaBad, "Bad Effect", nullptr},
    {0, nullptr, nullptr},
};

// How long the power-up's name stays on the message board, passed to the board's Set.
const float kBoardSeconds = 4.0f;

// Shown in the editor as the description of the "Is A Level Breaker" property.
const char kLevelBreakerText[] =
    "Level Breakers are power-ups suck as Big Missiles, Fire Ball, Rail Ball, Bomb Ball, or anything that can "
    "destroy otherwise indestructible bricks. Or it could be anything else what has a high chance of running a "
    "carefully planned level.";

}  // namespace

CCodeTableList      KarmaTypeList(KarmaTypeTable);
// The small line added under the name on the board when the type calls itself out in the HUD.
CTranslatedJString  PowerUpString("Power Up", "the board's line under a collected power-up's name");

// Each property binds a member by its offset and size, with the default that members start from.
// The list properties store an index into their list: a sequence, a sound, a tutorial or a karma
// value.
DEFINE_CLASS_INFO(CPowerUpBase, CSpriteAI, 0.0f, false)
void CPowerUpBase::AddProperties() {
    typedef CTemplateValueProperty<float> CFloat;
    AddProperty2(new CJStringProperty("Name", offsetof(CPowerUpBase, m_Name), sizeof(CLocalizedStringProperty),
                                      (CLocalizedStringProperty*)nullptr, CProperty::kEditable, "", nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CJStringProperty("Description", offsetof(CPowerUpBase, m_Description),
                                      sizeof(CLocalizedStringProperty), (CLocalizedStringProperty*)nullptr,
                                      CProperty::kEditable, "", nullptr), __FILE__, __LINE__);
    AddProperty2(new CBoolProperty("Is A Level Breaker", offsetof(CPowerUpBase, m_IsALevelBreaker), sizeof(bool),
                                   (bool*)nullptr, CProperty::kEditable, false, nullptr), __FILE__, __LINE__);
    // GetLastProperty is the property added just above, so this call must stay directly after the
    // level-breaker property.
    GetLastProperty()->SetDescription(kLevelBreakerText);
    AddProperty2(new CJStringProperty("Force Feedback Effect Name", offsetof(CPowerUpBase, m_ForceFeedbackEffectName),
                                      sizeof(CJString), (CJString*)nullptr, CProperty::kEditable, "PowerUp", nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CListProperty("Primary Sequence", offsetof(CPowerUpBase, m_PrimarySequence), sizeof(unsigned int),
                                   nullptr, &DefaultSequenceList, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CListProperty("Activation Sound", offsetof(CPowerUpBase, m_ActivationSound), sizeof(unsigned int),
                                   nullptr, &SoundList, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CBoolProperty("Call a Power-up in HUD", offsetof(CPowerUpBase, m_CallInHUD), sizeof(bool),
                                   (bool*)nullptr, CProperty::kEditable, true, nullptr), __FILE__, __LINE__);
    AddProperty2(new CListProperty("Tutorial", offsetof(CPowerUpBase, m_Tutorial), sizeof(unsigned int), nullptr,
                                   TutorialListOfGame(), CProperty::kEditable, nullptr, nullptr, false), __FILE__, __LINE__);
    // Applies to the Tutorial property just added, so a type whose tutorial keeps its default
    // writes no tutorial line to its text file.
    GetLastProperty()->SetOmmitFromAsciiFileIfDefaultValue(true);     // 0 is no tutorial, whatever the list's first
    AddProperty2(new CListProperty("Karma Type", offsetof(CPowerUpBase, m_KarmaType), sizeof(unsigned int), nullptr,
                                   &KarmaTypeList, CProperty::kEditable, nullptr, nullptr, false), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Collection Score", offsetof(CPowerUpBase, m_CollectionScore), sizeof(int),
                                  (int*)nullptr, CProperty::kEditable, 100, nullptr, 0, 0), __FILE__, __LINE__);
    // Pixels per second; Initialize turns it into the capsule's velocity.
    AddProperty2(new CFloat("Drop Speed", "Pixels/Sec", offsetof(CPowerUpBase, m_DropSpeed), sizeof(float), nullptr,
                            CProperty::kEditable, 100.0f, nullptr, 0.0f, 0.0f, 0.0f), __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Occurrence Frequency Weighting", offsetof(CPowerUpBase, m_Weighting),
                                   sizeof(unsigned int), (unsigned int*)nullptr, CProperty::kEditable, 10, nullptr, 0,
                                   0), __FILE__, __LINE__);
}

// m_pSprite starts null, which marks a type rather than a capsule until Initialize sets it.
CPowerUpBase::CPowerUpBase() : CSpriteAI(1, 1), m_pSprite(nullptr) {
    InitProperties();
}

// Null when the activation has no ship sprite; otherwise the ship's first AI is cast without a
// check, so it must be a player AI.
CPlayerAI* CPowerUpBase::GetShipAI(const CActivateParams* params) {
    return params->m_pShip ? static_cast<CPlayerAI*>(params->m_pShip->m_pFirstAI) : nullptr;
}

// ---- The capsule -------------------------------------------------------------------

void CPowerUpBase::Initialize(CLayeredSprite* sprite) {
    // Stored first so that Update, HitPaddle and StandardActivatePowerup can reach the capsule
    // sprite.
    m_pSprite = sprite;
    sprite->AttachAI(this);
    // The drop speed is scaled by 1/60: the default 100 pixels per second gives a vertical
    // velocity of about 1.67.
    sprite->m_Velocity = CFPoint(0.0f, m_DropSpeed * (1.0f / 60.0f));
    sprite->m_Damping = 1.0f;
    // A sequence that is not in the list leaves the layer empty: the capsule still falls and can be caught.
    sprite->AddLayer(m_PrimarySequence < DefaultSequenceList.GetNumItems() ? DefaultSequenceList.GetObject(m_PrimarySequence)
                                                                           : nullptr);
}

// The second parameter is unused. Only layer 0 is animated, and only when the sprite has layers.
// The drop-out test uses the sprite passed in.
void CPowerUpBase::Update(CSprite* sprite, unsigned int) {
    if (m_pSprite && m_pSprite->GetNumLayers())
        m_pSprite->GetLayer(0)->AdvanceFrameLooped();
    // Below the playfield the capsule is lost.
    if (sprite->m_Position.y > 600.0f)
        sprite->MarkDead();
}

// The tutorial is requested when there is no playfield or no menu level is playing. Activation
// runs before MarkDead, so the feedback can still place its sound and text at the capsule.
void CPowerUpBase::HitPaddle(CLayeredSprite* ship) {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield || !playfield->GetAMenuLevelIsPlaying())
        CPlayfieldGameServices::Get()->DisplayTutorial(m_Tutorial, false);
    // m_Quiet is 0 here, so a caught capsule always gives the full feedback.
    CActivateParams params = {ship, 0};
    ActivatePowerup(&params);
    if (m_pSprite)
        m_pSprite->MarkDead();
}

// Kinds that override this call it first for the feedback, then apply their effect.
void CPowerUpBase::ActivatePowerup(CActivateParams* params) {
    StandardActivatePowerup(params, kPlayActivationSound);
}

// A quiet activation returns before any feedback: no board, no score, no sound, no text. Otherwise
// the name goes on the board at medium size, with the "Power Up" line under it when m_CallInHUD is
// set. The collection score is then added, the sound plays and the text rises. For example, a test
// code with no capsule and an empty ship list still shows the board and adds the points, but plays
// no sound and shows no text.
void CPowerUpBase::StandardActivatePowerup(CActivateParams* params, CActivateOption option) {
    if (params->m_Quiet)
        return;
    // The same localized name feeds both the board and the rising text.
    const CJString& name = m_Name.GetLocalString();
    if (CDavUVidoza* board = CDavUVidoza::Instance()) {
        board->Set(&name, CDavUVidoza::kMedium, kBoardSeconds, false);
        if (m_CallInHUD)
            board->AddLine(&PowerUpString, CDavUVidoza::kSmall);
    }
    CPlayfield* playfield = CPlayfield::Instance();
    if (playfield)
        playfield->AddToScore(m_CollectionScore);
    // A type activated without a capsule sounds and shows its text at the ship.
    CLayeredSprite* at = m_pSprite;
    // The first sprite of the ship list is cast to a layered sprite without a check.
    if (!at && playfield)
        at = static_cast<CLayeredSprite*>(playfield->GetShipList()->GetFirst());
    if (at) {
        if (option == kPlayScoreSound)
            at->PlaySound("Score.wav");
        else
            at->PlaySound(m_ActivationSound);
    }
    // The rising text needs a position, so it appears only when a capsule or a ship was found.
    if (m_CallInHUD && at)
        SpawnPowerUpText(at->m_Position, name);
}

// Draws the ambient frame of the primary sequence at (m_X, m_Y) with that sequence's blit type.
// Index 0 is treated as no sequence here, and nothing is drawn without a frame or a surface.
void CPowerUpBase::EditorDraw(CEditorDrawParams* params) {
    CSequence* sequence = m_PrimarySequence ? DefaultSequenceList.GetObject(m_PrimarySequence) : nullptr;
    CFrame* frame = sequence ? sequence->GetpFrameAmbientAnimation() : nullptr;
    if (frame && params->m_pSurface)
        params->m_pSurface->Blit(frame, params->m_X, params->m_Y, sequence->GetBlitType());
}
