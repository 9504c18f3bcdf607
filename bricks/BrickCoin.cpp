/*
 * The ring brick and its style sheet, which carries the ring rules: a hit on a ring gives one ring
 * to the purse and destroys the brick. GiveCoin adds the ring to the purse and to the round's
 * count, records a new best for the round, and may show the ring master screen. Then it checks the
 * whole-round bonus and the spare-ball redemption. Both pay out through commands on the command
 * queue, wrapped in CRingCommand, which keeps the style sheet loaded. The static
 * sm_PendingRedemptions counter, shared by every coin style sheet, keeps a second redemption from
 * starting while one is still queued.
 */
#include "bricks/BrickCoin.h"

#include <cstddef>

#include "bricks/BrickKindProperties.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickServices.h"
#include "bricks/BrickStyleSheetArray.h"
#include "drawing/FrameOverlayOptions.h"
#include "drawing/FrameOverlayOptionsList.h"
#include "foundation/LocalizedText.h"
#include "framework/Command.h"
#include "framework/CommandQueue.h"
#include "framework/GameBase.h"
#include "framework/LayeredSprite.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "framework/SlideShow.h"
#include "images/FrameList.h"
#include "objects/ListProperty.h"
#include "playfield/DavUVidoza.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "sound/SoundList.h"

using namespace BrickKind;

namespace {

// Used twice: GetHaveAllRingsHaveBeenCollected wants at least this many as every counted round's
// best, and GiveCoin only checks for the ring master screen while a new best is at most this.
const uint32_t kRingsPerRound        = 5;            // a round's rings are all found at this count
const float    kMessageSeconds       = 4.0f;
const float    kRingMasterSeconds    = 3000.0f;      // until a key or a button

// A function-local static, so the translated name is built on the first call and shared after
// that.
const CTranslatedJString& CoinName()  { static CTranslatedJString s("Coin"); return s; }

CPlayfieldGameServices* Game()        { return CPlayfieldGameServices::Get(); }

// With no playfield this answers false, so tutorials are still shown.
bool MenuRoundIsPlaying() {
    const CPlayfield* playfield = CPlayfield::Instance();
    return playfield && playfield->GetAMenuLevelIsPlaying();
}

// A listed index of 0 plays nothing.
void PlayListedSound(uint32_t index) {
    if (index)
        SoundList.Play(index);
}

// Reads and writes the collected-coins stat; RedeemACoin passes -1 to take one ring out.
void AddToPurse(int64_t change) {
    Game()->SetGameStat(kStatCoinsCollected, Game()->GetGameStat(kStatCoinsCollected) + change);
    Game()->StartTotalRingsHighlight();
}

// The headline and its line on the message board, the token replaced by the
// number in both; answers the line, which also rises from the ring.
CJString ShowOnBoard(const CLocalizedStringProperty& headline, const CLocalizedStringProperty& line,
                     const char* token, uint32_t number) {
    // For example, number 5 with the token "%d[BonusAmount]" turns "%d[BonusAmount] bonus rings
    // awarded" into "5 bonus rings awarded"; the headline gets the same replacement.
    CJString figure;
    figure.AppendDecimal(int32_t(number), 0, 0);
    CJString first = headline.GetLocalString();
    first.ReplaceAllStrings(token, figure);
    CJString second = line.GetLocalString();
    second.ReplaceAllStrings(token, figure);
    // With no board the text is still built and the line still returned, so the rising text
    // appears anyway.
    if (CDavUVidoza* board = CDavUVidoza::Instance()) {
        board->Set(&first, CDavUVidoza::kMedium, kMessageSeconds, false);
        board->AddLine(&second, CDavUVidoza::kSmall);
    }
    return second;
}

// A negative Find result means the name is not listed, which gives null.
template <class TList, class T>
T* FindByName(TList& list, const char* name) {
    const int index = list.Find(name);
    return index >= 0 ? list.GetObject(uint32_t(index)) : nullptr;
}

} // namespace

// A queued step of the ring rules. It keeps its style sheet loaded while it
// waits (the style list may unload items that are idle), and the one that
// ends a redemption marks it pending for as long as it is queued.
template <class TCommand>
class CRingCommand : public TCommand {
public:
    // Forwards the style and any extra arguments to the wrapped command. The lock and the pending
    // count taken here are given back only in the destructor, so each one lasts exactly as long as
    // the command object.
    template <class... TArgs>
    CRingCommand(bool endsRedemption, CBrickStyleSheetCoin* style, TArgs... args)
        : TCommand(style, args...), m_pStyle(style), m_EndsRedemption(endsRedemption) {
        Lock(1);
        if (m_EndsRedemption)
            ++CBrickStyleSheetCoin::sm_PendingRedemptions;
    }
    ~CRingCommand() override {
        if (m_EndsRedemption)
            --CBrickStyleSheetCoin::sm_PendingRedemptions;
        Lock(-1);
    }

private:
    // Finds the style's slot in the style sheet array and adjusts its lock count. A style not in
    // the array is left alone. A change of -1 becomes uint32_t's largest value, and adding it
    // takes one off by wrap-around.
    void Lock(int change) {
        CBrickStyleSheetArray& styles = CBrickStyleSheetArray::Instance();
        const int index = styles.GetObjectIndexForPObject(m_pStyle);
        if (CObjectFileArrayItem* item = index >= 0 ? styles.GetItemData(uint32_t(index)) : nullptr)
            item->m_LockCount += uint32_t(change);
    }

    CBrickStyleSheetCoin*   m_pStyle;
    bool                    m_EndsRedemption;
};

// ---- The style sheet ---------------------------------------------------------------

uint32_t CBrickStyleSheetCoin::sm_PendingRedemptions = 0;

DEFINE_CLASS_INFO(CBrickStyleSheetCoin, CBrickStyleSheet, 0.0f, false)
void CBrickStyleSheetCoin::AddProperties() {
    typedef CBrickStyleSheetCoin C;
    AddProperty2(SequenceIndex("Primary Sequence", offsetof(C, m_PrimarySequence)), __FILE__, __LINE__);
    AddProperty2(SoundIndex("Pickup Sound", offsetof(C, m_PickupSound)), __FILE__, __LINE__);
    AddProperty2(SequenceIndex("Pickup Seq", offsetof(C, m_PickupSeq), "!None"), __FILE__, __LINE__);
    AddProperty2(ParticleGenIndex("Pickup Particle Gen", offsetof(C, m_PickupParticleGen)), __FILE__, __LINE__);
    AddProperty2(NewUint("Got All On Level/Coins Per Level", "Coins", offsetof(C, m_CoinsPerLevel), 5),
                 __FILE__, __LINE__);
    AddProperty2(NewUint("Got All On Level/Got All Coins Bonus Coins", "Coins", offsetof(C, m_GotAllCoinsBonusCoins),
                         5),
                 __FILE__, __LINE__);
    AddProperty2(NewFloat("Got All On Level/Time Between Bonus Coin Count Up", "Seconds",
                          offsetof(C, m_TimeBetweenBonusCoinCountUp), 1.0f),
                 __FILE__, __LINE__);
    AddProperty2(SoundIndex("Got All On Level/Bonus Count Up Sound", offsetof(C, m_BonusCountUpSound)), __FILE__,
                 __LINE__);
    AddProperty2(NewUint("Got All On Level/Got All Coins Bonus Points", "Points", offsetof(C, m_GotAllCoinsBonusPoints),
                         5000),
                 __FILE__, __LINE__);
    AddProperty2(NewText("Got All On Level/Got All Coins On Level Message 1", offsetof(C, m_GotAllCoinsOnLevelMessage1),
                         "All Rings Collected"),
                 __FILE__, __LINE__);
    AddProperty2(NewText("Got All On Level/Got All Coins On Level Message 2", offsetof(C, m_GotAllCoinsOnLevelMessage2),
                         "%d[BonusAmount] bonus rings awarded"),
                 __FILE__, __LINE__);
    AddProperty2(SoundIndex("Got All On Level/Got All Coins On Level Sound", offsetof(C, m_GotAllCoinsOnLevelSound)),
                 __FILE__, __LINE__);
    AddProperty2(TutorialIndex("Got All On Level/Got All Coins On Level Tutorial",
                             offsetof(C, m_GotAllCoinsOnLevelTutorial)),
                 __FILE__, __LINE__);
    // SetOmmitFromAsciiFileIfDefaultValue acts on the property added last, so it must come
    // straight after the tutorial it applies to.
    GetLastProperty()->SetOmmitFromAsciiFileIfDefaultValue(true);
    AddProperty2(NewUint("Extra Life/Coins Needed For Extra Life", "Coins", offsetof(C, m_CoinsNeededForExtraLife), 25),
                 __FILE__, __LINE__);
    AddProperty2(NewText("Extra Life/Extra Life Message 1", offsetof(C, m_ExtraLifeMessage1), "Spare Orb"), __FILE__,
                 __LINE__);
    AddProperty2(NewText("Extra Life/Extra Life Message 2", offsetof(C, m_ExtraLifeMessage2),
                         "%d[Quantity] Rings Redeemed for Additional Spare Orb"),
                 __FILE__, __LINE__);
    AddProperty2(SoundIndex("Extra Life/Extra Life Sound", offsetof(C, m_ExtraLifeSound)), __FILE__, __LINE__);
    AddProperty2(TutorialIndex("Extra Life/Earned Extra Life Tutorial", offsetof(C, m_EarnedExtraLifeTutorial)),
                 __FILE__, __LINE__);
    GetLastProperty()->SetOmmitFromAsciiFileIfDefaultValue(true);
    AddProperty2(NewFloat("Extra Life/Time Between Redeem Coins Count Down", "Seconds",
                          offsetof(C, m_TimeBetweenRedeemCoinsCountDown), 1.0f),
                 __FILE__, __LINE__);
    AddProperty2(SoundIndex("Extra Life/Redeem Coins Count Down Sound", offsetof(C, m_RedeemCoinsCountDownSound)),
                 __FILE__, __LINE__);
    AddProperty2(SoundIndex("Extra Life/Received Extra Life Sound", offsetof(C, m_ReceivedExtraLifeSound)), __FILE__,
                 __LINE__);
    // A ring is round: its outlines are its own.
    static CPolygon2D* s_pCollision = NewRectanglePolygon(12.0f, 11.0f);
    static CPolygon2D* s_pGrid = NewRectanglePolygon(21.0f, 20.0f);
    SetOutlineDefaults(SGetClassInfo(), s_pCollision, s_pGrid);
}

// The properties must exist before their values are reset and the outlines are set to the
// defaults.
CBrickStyleSheetCoin::CBrickStyleSheetCoin() {
    InitProperties();
    ResetThisLevelsProperties(this);
    ResetOutlinesToDefaults(this);
}

CClassInfo* CBrickStyleSheetCoin::GetBrickClass() const { return CBrickCoin::SGetClassInfo(); }

// A menu round gives nothing. While the cheat stat is zero, a count above the round's best becomes
// the new best. For example, with a best of 4, the fifth ring records 5 and checks for the ring
// master screen; a sixth ring records 6 but is past kRingsPerRound, so it checks nothing. The
// bonus is judged before the redemption, so bonus rings queued here are counted by later
// redemption checks.
void CBrickStyleSheetCoin::GiveCoin(const CFPoint& where) {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield || playfield->GetAMenuLevelIsPlaying())
        return;
    AddToPurse(1);
    playfield->AddRing();
    CPlayfieldGameServices* game = Game();
    if (!game->GetGameStat(kStatUsedCheat)) {
        const uint32_t rings = playfield->GetRingsThisRound();
        const uint32_t round = playfield->GetRoundNumber();
        if (rings > game->GetMostRingsFound(round)) {
            game->RecordRingsFound(round, rings);
            if (rings <= kRingsPerRound)
                DisplayRingMasterScreenIfAllRingsHaveBeenCollected();
        }
    }
    game->StartRingsOnLevelHighlight();
    // A count running still is finished before the new ring is judged.
    CCommandQueue::Instance()->ExecuteAllNow();
    AwardBonusForCollectingAllCoinsOnLevel(where);
    RedeamCoinsForExtraLife(where);
}

// The count must equal m_CoinsPerLevel exactly, so the bonus fires on the one pickup that reaches
// it, and later rings pass it by. Points are added at once; the bonus rings come one at a time
// through the queue, each m_TimeBetweenBonusCoinCountUp apart.
void CBrickStyleSheetCoin::AwardBonusForCollectingAllCoinsOnLevel(const CFPoint& where) {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield || playfield->GetRingsThisRound() != m_CoinsPerLevel)
        return;
    const CJString line = ShowOnBoard(m_GotAllCoinsOnLevelMessage1, m_GotAllCoinsOnLevelMessage2, "%d[BonusAmount]",
                                      m_GotAllCoinsBonusCoins);
    PlayListedSound(m_GotAllCoinsOnLevelSound);
    if (!MenuRoundIsPlaying())
        CBrickGameServices::Get()->DisplayTutorial(m_GotAllCoinsOnLevelTutorial, false);
    CCommandQueue::Instance()->Add(
        new CRingCommand<CObjectCFPointFunctionCommand<CBrickStyleSheetCoin>>(
            false, this, &CBrickStyleSheetCoin::AddCoinFromBonus, where),
        m_TimeBetweenBonusCoinCountUp, m_GotAllCoinsBonusCoins);
    playfield->AddToScore(int32_t(m_GotAllCoinsBonusPoints));
    SpawnPowerUpText(where, line);
}

// Each bonus ring re-checks the redemption, so the count-up itself can reach the spare-ball
// threshold.
void CBrickStyleSheetCoin::AddCoinFromBonus(const CFPoint& where) {
    AddToPurse(1);
    PlayListedSound(m_BonusCountUpSound);
    RedeamCoinsForExtraLife(where);
}

// Example with the default threshold of 25 and a purse going from 24 to 25: twenty-five
// RedeemACoin steps are queued one interval apart, and AddExtraLife is queued at interval × 27.
// Only AddExtraLife's command counts as pending, so no new redemption starts until it has run.
void CBrickStyleSheetCoin::RedeamCoinsForExtraLife(const CFPoint& where) {
    // Rings leave the purse one by one while a redemption counts down: until
    // its spare ball is given, the purse still holds rings already promised.
    if (IsRedemptionPending() || uint32_t(Game()->GetGameStat(kStatCoinsCollected)) < m_CoinsNeededForExtraLife)
        return;
    const CJString line =
        ShowOnBoard(m_ExtraLifeMessage1, m_ExtraLifeMessage2, "%d[Quantity]", m_CoinsNeededForExtraLife);
    PlayListedSound(m_ExtraLifeSound);
    if (!MenuRoundIsPlaying())
        CBrickGameServices::Get()->DisplayTutorial(m_EarnedExtraLifeTutorial, false);
    const float interval = m_TimeBetweenRedeemCoinsCountDown;
    CCommandQueue* queue = CCommandQueue::Instance();
    queue->Add(new CRingCommand<CObjectFunctionCommand<CBrickStyleSheetCoin>>(false, this,
                                                                             &CBrickStyleSheetCoin::RedeemACoin),
               interval, m_CoinsNeededForExtraLife);
    // The spare ball comes two steps after the last ring has gone.
    queue->Add(new CRingCommand<CObjectFunctionCommand<CBrickStyleSheetCoin>>(true, this,
                                                                             &CBrickStyleSheetCoin::AddExtraLife),
               interval * float(m_CoinsNeededForExtraLife + 2), 1);
    SpawnPowerUpText(where, line);
}

// An empty purse is left as it is, so this count-down step does not take the stat below zero.
void CBrickStyleSheetCoin::RedeemACoin() {
    if (Game()->GetGameStat(kStatCoinsCollected) == 0)
        return;
    AddToPurse(-1);
    PlayListedSound(m_RedeemCoinsCountDownSound);
}

// Runs from the command queued with endsRedemption set; when that command is destroyed, the
// pending count drops and the next redemption may start.
void CBrickStyleSheetCoin::AddExtraLife() {
    PlayListedSound(m_ReceivedExtraLifeSound);
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->AddExtraLife();
}

void CBrickStyleSheetCoin::DisplayRingMasterScreenIfAllRingsHaveBeenCollected() {
    if (GetHaveAllRingsHaveBeenCollected())
        DisplayRingMasterScreen();
}

// Opens the pause menu, then shows the picture chosen by whether the trophy set is active. With
// the trophy set it also saves the shown frame as a screenshot. Afterwards it tells the game the
// resolution changed and blocks in WaitForMinElapsTime until the minimum display time has passed.
void CBrickStyleSheetCoin::DisplayRingMasterScreen() {
    CPlayfieldGameServices* game = Game();
    game->OpenPauseMenu();
    SoundList.Play("Completed Ring Game.wav");
    CSlideShow show;
    show.SetMinimumDisplayTime(kRingMasterSeconds);
    CTextSubstitutionList substitutions;
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->FillTextSubstitutionListForCompletedGameScreen(&substitutions);
    const bool trophy = game->IsTrophySetActive();
    CFrame* picture = FindByName<CFrameList, CFrame>(DefaultFrameList, trophy ? "Completed Ring Game" : "Splash");
    const CFrameOverlayOptions* overlay = FindByName<CFrameOverlayOptionsList, CFrameOverlayOptions>(
        FrameOverlayOptionsList, trophy ? "Completed Ring Game" : "Completed Ring Generic");
    if (picture)
        show.Show(picture, overlay, &substitutions);
    // An award round set keeps the screen as a picture.
    if (trophy && pTheGame && show.GetCurrentFrame())
        pTheGame->SaveScreenShot("Brixelon Win Screen %02d.jpg", show.GetCurrentFrame());
    if (pTheGame)
        pTheGame->ChangedResolution();
    show.WaitForMinElapsTime();
}

// Round 0 is skipped when its first note starts with "No Rings" (the first 8 characters, compared
// ignoring case). Any other round whose best is below kRingsPerRound answers false. With no rounds
// at all the answer is true.
bool GetHaveAllRingsHaveBeenCollected() {
    CPlayfieldGameServices* game = Game();
    const uint32_t rounds = game->GetTotalNumberOfRounds();
    for (uint32_t i = 0; i < rounds; ++i) {
        if (i == 0) {
            const CBrickLayout* round = game->GetRound(0);
            if (round && round->GetNote(0).ComparePartialNoCase("No Rings", 8) == 0)
                continue;
        }
        if (game->GetMostRingsFound(i) < kRingsPerRound)
            return false;
    }
    return true;
}

// ---- The ring ----------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickCoin, CBrickBase, 0.0f, false)
void CBrickCoin::AddProperties() {}

const char* CBrickCoin::GetFriendlyName() const { return CoinName().GetCharPtr(); }
CClassInfo* CBrickCoin::GetClassInfoForStyleSheet() const { return CBrickStyleSheetCoin::SGetClassInfo(); }

// Nothing is drawn without a coin style or a layered sprite. Otherwise the primary sequence is
// added as a layer on a random frame, so rings placed together do not animate in step.
void CBrickCoin::InitializeBrick() {
    const CBrickStyleSheetCoin* style = TemplateSafeCast<CBrickStyleSheetCoin>(GetBaseStyleSheet());
    CLayeredSprite* sprite = GetLayeredSprite();
    if (!style || !sprite)
        return;
    sprite->AddLayer(DefaultSequenceList.GetObject(style->GetPrimarySequenceIndex()))->SetCurFrameToRandom();
}

// Loops the first layer once per update; a sprite with no layers is left alone.
void CBrickCoin::UpdateBrick() {
    CLayeredSprite* sprite = GetLayeredSprite();
    if (sprite && sprite->GetNumLayers())
        sprite->GetLayer(0)->AdvanceFrameLooped();
}

// The ring, its sound, the pickup sequence and the particles come only with both a coin style and
// a layered sprite. Without them the brick is still marked collected and destroyed. The answer is
// always kHitDestroy, so a ring never takes a second hit.
int CBrickCoin::WasHitByHitter(CHitterOfBricks*, const CFPoint&) {
    CBrickStyleSheetCoin* style = TemplateSafeCast<CBrickStyleSheetCoin>(GetBaseStyleSheet());
    CLayeredSprite* sprite = GetLayeredSprite();
    if (style && sprite) {
        style->GiveCoin(sprite->m_Position);
        sprite->PlaySound(style->GetPickupSound());
        if (CPlayfield* playfield = CPlayfield::Instance()) {
            if (style->GetPickupSeq())
                playfield->CreateExplosion(sprite, DefaultSequenceList.GetObject(style->GetPickupSeq()));
            if (style->GetPickupParticleGen())
                playfield->SpawnBrickSparks(sprite, ParticleGeneratorInfoList.GetObject(style->GetPickupParticleGen()),
                                            nullptr);
        }
    }
    m_Collected = 1;
    CDestroyParams params = {nullptr, 0};
    Destroy(&params);
    return kHitDestroy;
}
