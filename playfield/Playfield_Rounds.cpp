// The game above the world step: starting games and rounds, giving the player
// a ball, losing balls and lives, the score, and the end of a round that turns
// bonus bricks and the balls left into points before the next round.

#include "playfield/Playfield.h"

#include "foundation/LevelEditorHook.h"
#include "foundation/LocalizedText.h"
#include "foundation/PathUtils.h"
#include "framework/CommandQueue.h"
#include "framework/GameBase.h"
#include "framework/LayeredSprite.h"
#include "framework/SpriteList.h"
#include "playfield/DavUVidoza.h"
#include "framework/Sequence.h"
#include "playfield/PlayerAI.h"
#include "playfield/BallAI.h"
#include "playfield/PlayfieldServices.h"
#include "playfield/PowerUpBase.h"
#include "sound/SoundList.h"

// Runs the game layer above the world step. StartNewGame resets lives and statistics, builds the
// one ship and calls StartNewRound, which empties every sprite list except the ships, starts
// laying the round's bricks and names the round. When laying ends, DoneSpawningBricks hands the
// player a ball and tells each brick the round is starting. RoundComplete arms frame counters that
// Update turns into BeginEndRoundCelebration and then repeated EndRoundDeleteABall steps, each
// cashing in one bonus brick or ball until the next round starts or the game ends. The score lives
// only in the points statistic of the game services.
CTranslatedJString BeginString("Begin");
CTranslatedJString RoundString("Round", "Means level or stage as in Round 5");
CTranslatedJString RoundCompleteString("Round Complete");
CTranslatedJString NoShipBonusString("No Ship Bonus");
CTranslatedJString BonusPointsString("Bonus Points");
CTranslatedJString GameOverString("Game Over");
CTranslatedJString OutOfBoundsPenaltyString("Out of bounds penalty");
CTranslatedJString YouAreCheatingString("You are cheating");
CTranslatedJString PointsString("Points", "means score");

namespace {

// Lives held in reserve beside the ball in play: CheckForLostBalls ends the game only when a ball
// is lost with none left, so a normal game has 3 balls and an easy one 4 reserve lives.
const uint32_t kStartingLives           = 2;
const uint32_t kEasyExtraLives          = 2;
const int32_t  kRoundCompletePoints     = 1000;
const int32_t  kNoShipBonusPoints       = 3000;
const int32_t  kBonusBrickPoints        = 500;
const int32_t  kBallPoints              = 500;
const int32_t  kSpecialBallPoints       = 1000;
const int32_t  kAnnouncedPoints         = 100;      // smaller gains are added silently
// The frame counts are decremented once per Update call, not by elapsed time.
const uint32_t kFramesUntilCelebration  = 45;
const uint32_t kFramesUntilFirstEndStep = 120;
const uint32_t kFramesBetweenEndSteps   = 19;
const uint32_t kFramesAfterLastBall     = 60;
// One frame makes the capsule check run again on every update until no capsule is left.
const uint32_t kFramesWaitingForCapsule = 1;
const float    kMessageSeconds          = 4.0f;
const float    kShipX = 320.0f, kShipY = 560.0f;
// Easy adds kEasyExtraLives in StartNewGame; insane makes each new ball small in SpawnNewBall.
const uint32_t kDifficultyEasy          = 0;
const uint32_t kDifficultyInsane        = 3;

CPlayfieldGameServices* Game()          { return CPlayfieldGameServices::Get(); }
CPlayfieldBrickServices* Bricks()       { return CPlayfieldBrickServices::Get(); }

// The board may not exist yet (the game object makes it after loading).
void BoardSet(const CJString& text, float seconds, bool blink = false) {
    if (CDavUVidoza* board = CDavUVidoza::Instance())
        board->Set(&text, CDavUVidoza::kMedium, seconds, blink);
}

void BoardAddLine(const CJString& text, CDavUVidoza::CFontSize size) {
    if (CDavUVidoza* board = CDavUVidoza::Instance())
        board->AddLine(&text, size);
}

void PlaySound(const char* name) {
    SoundList.Play(name);
}

// The burst of a ball or bonus brick taken away at the end of a round; none
// when the sequence list does not hold it.
CSequence* GoreSequence() {
    const int index = DefaultSequenceList.Find("Small Gore");
    return index >= 0 ? DefaultSequenceList.GetObject(uint32_t(index)) : nullptr;
}

// Builds the board title from the translated word and the one-based number, so round index 4 gives
// the word followed by 5.
CJString RoundTitle(uint32_t round) {
    CJString number;
    CPlayfield::FormatRoundNumber(&number, round);
    CJString title(RoundString);
    title += " ";
    title += number;
    return title;
}

// Takes the ship's first AI as its player AI, the one StartNewGame attaches; a null ship gives
// null.
CPlayerAI* ShipAI(CSprite* ship) {
    return ship ? static_cast<CPlayerAI*>(ship->m_pFirstAI) : nullptr;
}

} // namespace

// ---- Games and rounds ------------------------------------------------------------

void CPlayfield::StartNewGame(uint32_t round, uint32_t difficulty, bool continueStatistics, bool returnToEditor,
                              bool showMarkers, bool menuRound) {
    m_ReturnToEditor = returnToEditor;
    m_ShowMarkers = showMarkers;
    // Lives go through SetNumLivesLeft so the game object hears of each change; easy ends with 2 +
    // 2 = 4.
    SetNumLivesLeft(kStartingLives);
    if (difficulty == kDifficultyEasy)
        SetNumLivesLeft(m_LivesLeft + kEasyExtraLives);
    m_GameOverPending = 0;
    m_DifficultyType = difficulty;
    // Continuing keeps the points and cheat flag of the running game; otherwise every listed
    // statistic restarts, and a menu round records starting round 0.
    if (!continueStatistics) {
        CPlayfieldGameServices* game = Game();
        game->BeginNewGame();
        game->SetGameStat(kStatPointsScored, 0);
        game->SetGameStat(kStatLevelOfDifficulty, difficulty);
        game->SetGameStat(kStatStartingRoundNumber, menuRound ? 0 : round);
        game->SetGameStat(kStatStartTime, int64_t(GetCurrentDateAndTime()));
        game->SetGameStat(kStatUsedCheat, 0);
        game->SetSecondsPlayed(0.0f);
    }

    // Any old ship is destroyed and one new one made; the ship list is the only list StartNewRound
    // keeps, so this ship lasts across rounds.
    m_pShipList->Destroy();
    // The brick layer is looked up once and reused by every later round.
    if (!m_pBrickLayer)
        m_pBrickLayer = Bricks()->FindBrickLayer();
    CLayeredSprite* ship = new CLayeredSprite;
    ship->SetPosition(kShipX, kShipY);
    // A player whose ship art is gone flies the first ship rather than stopping the game.
    const int art = DefaultSequenceList.Find(Game()->GetShipArt());
    // Without a game object the player AI gets no controls.
    CPlayerAI* player = new CPlayerAI(ship, pTheGame ? pTheGame->GetPlayerControls(0) : nullptr,
                                      art < 0 ? 0u : uint32_t(art));
    ship->AttachAI(player);                                 // the ship owns it
    m_pShipList->Add(ship);

    StartNewRound(round, menuRound);
}

void CPlayfield::StartNewRound(uint32_t round, bool menuRound) {
    // Clearing the end-of-round counters stops a countdown left from the last round from firing in
    // Update after the new round begins.
    m_RoundTime = 0.0f;
    m_ResumeCountDown = 0.0f;
    m_LastBallSpeed = 0.0f;
    m_RingsThisRound = 0;
    m_CaptureThumbnailPending = 0;
    m_FramesUntilCelebration = 0;
    m_FramesUntilNextEndStep = 0;
    m_RoundComplete = 0;
    m_RoundNewlyCompleted = 0;
    EditorSetMasterRoundNumber(round, menuRound);
    // Every sprite list other than the ship list is emptied.
    for (uint32_t i = 0; i < kSpriteListCount; ++i)
        if (ListOfNumber(i) != m_pShipList)
            ListOfNumber(i)->Destroy();

    // Until laying finishes, Update keeps the round clocks still and CheckForLostBalls does
    // nothing.
    if (m_pBrickLayer)
        Bricks()->StartLayingBricks(m_pBrickLayer, GetBrickLayout());
    const bool menu = GetAMenuLevelIsPlaying();
    if (!menu && !LevelEditorIsActive())
        PlaySound("Start Round.wav");
    // In a menu level the ship is hidden; in play it is reset and its respawn queue flushed.
    if (CSprite* ship = m_pShipList->GetFirst()) {
        CPlayerAI* player = ShipAI(ship);
        if (menu)
            ship->SetVisible(false);
        else if (player)
            player->ResetShip(static_cast<CLayeredSprite*>(ship), kShipResetNewBall);
        if (player)
            player->FlushStarfishRespawnQueue();
    }

    ShowRoundName();
    UpdateStatsAtLevelStart();
}

void CPlayfield::ShowRoundName() {
    BoardSet(RoundTitle(m_RoundNumber), 0.0f);
    CJString name;
    Bricks()->GetDisplayName(GetBrickLayout(), &name);
    BoardAddLine(name, CDavUVidoza::kSmall);
    if (pTheGame)
        pTheGame->RoundNumerChangedMessage();
}

// In play the first ball of the round is given without costing a life, since GivePlayerNewBall is
// called with false.
void CPlayfield::DoneSpawningBricks() {
    const bool menu = GetAMenuLevelIsPlaying();
    if (!menu) {
        GivePlayerNewBall(false);
        PlaySound("Ball In Play.wav");
        m_CaptureThumbnailPending = 1;
    }
    CPlayfieldBrickServices* bricks = Bricks();
    // Every brick sprite that maps to a brick is told the round is about to start, menu levels
    // included.
    for (CSprite* sprite = m_pBrickList->GetFirst(); sprite; sprite = sprite->m_pNext)
        if (CBrickBase* brick = bricks->GetBrick(sprite))
            bricks->AboutToStartRound(brick);
    if (menu)
        return;

    CJString name;
    bricks->GetDisplayName(GetBrickLayout(), &name);
    BoardSet(RoundTitle(m_RoundNumber), kMessageSeconds);
    BoardAddLine(name, CDavUVidoza::kSmall);
    BoardAddLine(BeginString, CDavUVidoza::kMedium);
    CJString overlay;
    // A non-standard round set puts its name on a line above the layout name in the overlay.
    if (!Game()->GetDoesActiveRoundSetHaveStandardName()) {
        overlay = Game()->GetRoundSetName();
        overlay += "\n";
    }
    overlay += name;
    Game()->SetOverlayText(overlay, -1.0f, -1);
}

// Exactly one field holds the index and the other kNoRound, which is how GetBrickLayout chooses a
// menu round or a game round.
void CPlayfield::EditorSetMasterRoundNumber(uint32_t index, bool menuRound) {
    m_MenuRoundIndex = menuRound ? index : kNoRound;
    m_RoundNumber = menuRound ? kNoRound : index;
}

// Indices are zero-based but shown from 1: round 0 prints 1.
void CPlayfield::FormatRoundNumber(CJString* out, uint32_t round) {
    out->Format("%d", int(round + 1));
}

uint32_t CPlayfield::GetTotalNumberOfRounds() const {
    return Game()->GetTotalNumberOfRounds();
}

CBrickLayout* CPlayfield::GetBrickLayout() const {
    return m_MenuRoundIndex != kNoRound ? Bricks()->GetMenuRound(m_MenuRoundIndex) : Game()->GetRound(m_RoundNumber);
}

void CPlayfield::UpdateStatsAtLevelStart() {
    Game()->UpdateStatsAtLevelStart(m_LivesLeft);
}

// ---- Balls and lives ---------------------------------------------------------------

void CPlayfield::GivePlayerNewBall(bool lifeLost) {
    // A lost ball is counted and costs one life; CheckForLostBalls only passes true while
    // m_LivesLeft is nonzero, so the unsigned count does not wrap.
    if (lifeLost) {
        Game()->SetGameStat(kStatBallsLost, Game()->GetGameStat(kStatBallsLost) + 1);
        SetNumLivesLeft(m_LivesLeft - 1);
    }
    // Every ball left is destroyed, so exactly one ball exists after this.
    m_pBallList->Destroy();
    CBallAI* ball = SpawnNewBall();
    CSprite* ship = m_pShipList->GetFirst();
    // With no ship the new ball stays uncaught and no automatic power-ups are given.
    if (!ship)
        return;
    ship->SetVisible(true);
    if (CPlayerAI* player = ShipAI(ship)) {
        player->ResetShip(static_cast<CLayeredSprite*>(ship), kShipResetNewBall);
        // The ship catches the new ball so it starts held on the paddle.
        player->CatchBall(static_cast<CLayeredSprite*>(ship), static_cast<CLayeredSprite*>(ball->GetOwnerSprite()), true);
    }
    Bricks()->GivePlayerAutomaticPowerUps(GetBrickLayout(), ship);
}

CBallAI* CPlayfield::SpawnNewBall() {
    CLayeredSprite* sprite = new CLayeredSprite;
    // The ball starts still; the ship's catch places it.
    sprite->m_Velocity = CFPoint(0.0f, 0.0f);
    CBallAI* ball = new CBallAI;
    ball->Initialize(sprite, nullptr, false);
    if (GetDifficultyType() == kDifficultyInsane)
        ball->EnableSmallMode();
    m_pBallList->Add(sprite);
    return ball;
}

// Does nothing in a menu level, after the round is complete, while bricks are laid, or while any
// ball is still in the ball list.
void CPlayfield::CheckForLostBalls() {
    if (GetAMenuLevelIsPlaying() || m_RoundComplete || IsBrickLayerStillLaying() || m_pBallList->GetFirst())
        return;
    // A life is left: one is spent and a new ball given, with the out-of-bounds message.
    if (m_LivesLeft) {
        PlaySound("Lost Ball.WAV");
        GivePlayerNewBall(true);
        BoardSet(OutOfBoundsPenaltyString, kMessageSeconds);
        return;
    }
    // Commands still queued (a power-up's delayed effect, say) may yet change the game.
    if (CCommandQueue::Instance()->GetHasCommandsPending())
        return;
    PlaySound("Game Over.WAV");
    BoardSet(GameOverString, 0.0f, true);
    SetStateGameOver(kEndAfterDelay);
    CheckForConsecutiveLosesOnSameCheckpoint();
}

void CPlayfield::SetNumLivesLeft(uint32_t lives) {
    m_LivesLeft = lives;
    if (pTheGame)
        pTheGame->NumLivesChangedMessage();
}

void CPlayfield::AddExtraLife() {
    SetNumLivesLeft(m_LivesLeft + 1);
    Game()->StartExtraLivesHighlight();
}

// ---- The end of a round ------------------------------------------------------------

void CPlayfield::RoundComplete() {
    // Called once from Update when the last brick goes outside a menu level; m_RoundComplete stops
    // the clocks and loss checks, and the celebration starts kFramesUntilCelebration updates
    // later.
    MarkCheckPointIfAppropriate();
    CheckForGameTooEasy();
    m_RoundComplete = 1;
    m_FramesUntilCelebration = kFramesUntilCelebration;
    if (m_ReturnToEditor)
        Game()->ReopenLevelEditor();
}

// A cheated game never marks rounds, and m_RoundNewlyCompleted keeps the 0 StartNewRound set, so
// the completed-game screen cannot show.
void CPlayfield::MarkCheckPointIfAppropriate() {
    CPlayfieldGameServices* game = Game();
    if (game->GetGameStat(kStatUsedCheat))
        return;
    m_RoundNewlyCompleted = 0;
    if (!game->GetWasRoundCompleted(m_RoundNumber)) {
        m_RoundNewlyCompleted = 1;
        game->SetRoundWasCompleted(m_RoundNumber);
    }
}

// Balls stop, 1000 points are given, and a missing or hidden ship adds 3000 more; the first end
// step comes kFramesUntilFirstEndStep updates later.
void CPlayfield::BeginEndRoundCelebration() {
    StopAllBalls();
    BoardSet(RoundCompleteString, kMessageSeconds);
    AddToScore(kRoundCompletePoints);
    PlaySound("Level Ending Tune.WAV");
    CSprite* ship = m_pShipList->GetFirst();
    if (!ship || !(ship->m_Flags & kSpriteVisible)) {
        BoardAddLine(NoShipBonusString, CDavUVidoza::kMedium);
        AddToScore(kNoShipBonusPoints);
    }
    m_FramesUntilNextEndStep = kFramesUntilFirstEndStep;
    m_AnnounceBonus = 1;
}

// Does one end step per call: first the bonus bricks, then the balls, then it waits for falling
// capsules, and only then moves on. It returns true while it has set a counter for another step
// and false once the round has ended.
bool CPlayfield::EndRoundDeleteABall() {
    // The bonus heading is shown only on the first step.
    if (m_AnnounceBonus) {
        BoardSet(BonusPointsString, kMessageSeconds);
        m_AnnounceBonus = 0;
    }
    if (EndRoundDeleteABonusBrick()) {
        m_FramesUntilNextEndStep = kFramesBetweenEndSteps;
        return true;
    }
    if (CSprite* ball = m_pBallList->GetFirst()) {
        CSprite* ship = m_pShipList->GetFirst();
        CPlayerAI* player = ShipAI(ship);
        // A held ball is launched first so the ship no longer holds it when it dies.
        if (player && player->IsHoldingBall(ball))
            player->LanunchBall(static_cast<CLayeredSprite*>(ship));
        CBallAI* ai = static_cast<CBallAI*>(ball->m_pFirstAI);
        // A special ball is worth 1000 points, any other 500.
        AddToScore(ai && ai->IsSpecialBall2() ? kSpecialBallPoints : kBallPoints);
        CreateExplosion(ball, GoreSequence());
        // The next step comes 19 updates later while balls remain, or 60 after the last one.
        m_FramesUntilNextEndStep = ball->m_pNext ? kFramesBetweenEndSteps : kFramesAfterLastBall;
        PlaySound("Score.WAV");
        ball->MarkDead();
        return true;
    }
    if (m_pCapsuleList->GetFirst()) {
        // A capsule still falling may yet be caught: wait for it.
        m_FramesUntilNextEndStep = kFramesWaitingForCapsule;
        return true;
    }
    // With 10 rounds, indices 0 to 8 go on to the next round and index 9 ends the game.
    if (m_RoundNumber + 1 < GetTotalNumberOfRounds()) {
        GoToNextRound3();
    } else {
        // The completed-game screen shows only when this game newly completed the last round
        // without cheating.
        if (m_RoundNewlyCompleted)
            ShowCompletedGameScreen();
        SetStateGameOver(kEndAtOnce);
    }
    return false;
}

// Takes the first living bonus brick in list order; dead sprites are skipped so one brick is not
// cashed in twice.
bool CPlayfield::EndRoundDeleteABonusBrick() {
    CPlayfieldBrickServices* bricks = Bricks();
    for (CSprite* sprite = m_pBrickList->GetFirst(); sprite; sprite = sprite->m_pNext) {
        if (sprite->IsDead())
            continue;
        CBrickBase* brick = bricks->GetBrick(sprite);
        if (!brick || !bricks->IsBonusBrick(brick))
            continue;
        AddToScore(kBonusBrickPoints);
        CreateExplosion(sprite, GoreSequence());
        PlaySound("Score.WAV");
        sprite->MarkDead();
        return true;
    }
    return false;
}

// ---- Score -------------------------------------------------------------------------

void CPlayfield::AddToScore(int32_t points) {
    // Every amount, small or negative, changes the points statistic; only gains of 100 or more are
    // announced.
    CPlayfieldGameServices* game = Game();
    game->SetGameStat(kStatPointsScored, game->GetGameStat(kStatPointsScored) + points);
    if (points < kAnnouncedPoints)
        return;
    CJString number;
    // Only the shown number is scaled: 500 points with a multiplier of 10 show as 5000, while 500
    // is stored.
    number.FormatNumber(points * game->GetPointsDisplayMultiplier());
    CJString text;
    text.Format("%s %s", number.GetCharPtr(), PointsString.GetCharPtr());
    BoardAddLine(text, CDavUVidoza::kSmall);
    // Each announced gain keeps the board up for kMessageSeconds longer.
    if (CDavUVidoza* board = CDavUVidoza::Instance())
        board->ExtandDuration(kMessageSeconds);
}

int32_t CPlayfield::GetScore() const {
    return int32_t(Game()->GetGameStat(kStatPointsScored));
}

void CPlayfield::CheatUsed(bool showMessage) {
    // Only in game mode and before a game over is pending is the score wiped and the cheat flag
    // set, which later stops rounds from being marked completed; the message can show either way.
    if (pTheGame && pTheGame->IsGameMode() && !m_GameOverPending) {
        Game()->SetGameStat(kStatPointsScored, 0);
        Game()->SetGameStat(kStatUsedCheat, 1);
    }
    if (showMessage)
        BoardSet(YouAreCheatingString, kMessageSeconds);
}
