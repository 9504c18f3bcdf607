// The end of a game: the game-over delay and the verdict on the score, the
// screen shown after the last round of a set, the hints towards an easier or
// harder difficulty, and suspending a game to resume it at the start of the
// round it was left in.

#include "playfield/Playfield.h"

#include <ctime>

#include "drawing/FrameOverlayOptions.h"
#include "drawing/FrameOverlayOptionsList.h"
#include "foundation/LocalizedText.h"
#include "foundation/PathUtils.h"
#include "framework/GameBase.h"
#include "framework/SlideShow.h"
#include "images/FrameList.h"
#include "playfield/PlayfieldServices.h"
#include "sound/SoundList.h"

// Finishes a game: it arms the game-over delay, ranks the final score against the high scores and
// the player's own scores, and opens the stats window with a verdict text. It also shows the
// completed-game slide with career totals that include the game just played, and it suggests a
// harder or easier difficulty from counts of rounds and game overs. For suspension it stores
// round, lives and time, and a resumed game restarts at that round with those lives. The game
// services object holds all the shared stats, and FinishGameOver closes the current game's stats
// before it asks for ranks.
CTranslatedJString NotQualifyString(
    "Your score of %s is not high enough to qualify you for the high scores list.");
CTranslatedJString NotQualifyCheatString(
    "Your score of %s does not qualify you for the high scores list because you cheated.");
// The %s gets the formatted score and %d the overall rank; the personal-best phrase and a full
// stop are appended after it.
CTranslatedJString ScoreRankString("Your score of %s ranks number %d in the high scores list");
CTranslatedJString PersonalBestString(" and is your personal best");

namespace {

const float    kGameOverDelaySeconds    = 2.0f;
// A score qualifies if its overall rank is within this limit or its personal rank is within the
// next, so either one alone is enough.
const uint32_t kHighScoreRanks          = 50;       // every player's best games of a difficulty
const uint32_t kPersonalRanks           = 25;       // or the player's own
const uint32_t kRoundsPerCheckPoint     = 10;
const uint32_t kGameOversBeforeHint     = 3;
// With no other condition, a hint to play harder follows 31 rounds played in one game; 22 rounds
// are enough if at least 3 lives remain.
const int64_t  kRoundsPlayedForHint     = 31;
const int64_t  kRoundsPlayedWithLives   = 22;
const uint32_t kLivesForEarlyHint       = 3;
const uint32_t kDifficultyEasy          = 0;
const uint32_t kDifficultyNormal        = 1;
const float    kCompletedScreenSeconds  = 3000.0f;  // until a key or a button

// Sentences of the completed-game texts that do not apply once every ring is found.
const char* const kRingSentences[] = {
    "However, a true master of the Deep Realms leaves no ring uncollected. Only when you have collected them all "
    "will you claim the title of RINGMASTER!",
    "However, you did not collect all of the Power Rings in that Round Pack. Try again and see if you can!",
};

CPlayfieldGameServices* Game()          { return CPlayfieldGameServices::Get(); }

template <class TList, class T>
T* FindByName(TList& list, const char* name) {
    // Returns null when the name is not found; callers check before use.
    const int index = list.Find(name);
    return index >= 0 ? list.GetObject(uint32_t(index)) : nullptr;
}

CJString TimeText(float seconds) {
    CJString text;
    text.FormatTimeHMS(seconds);
    return text;
}

} // namespace

CJString GetCurrentDateLongString() {
    // glibc's strftime knows no "#" flag; its locale's date is the long form here.
    char buffer[200];
    const time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    // strftime returns 0 when the text does not fit the buffer, and an empty string is returned
    // then.
    const size_t length = strftime(buffer, sizeof(buffer), "%x", &local);
    return CJString(length ? buffer : "");
}

void CPlayfield::SetStateGameOver(CGameOverOptions option) {
    m_GameOverPending = 1;
    // Any option other than kEndAfterDelay ends with no delay.
    m_GameOverDelay = option == kEndAfterDelay ? kGameOverDelaySeconds : 0.0f;
    if (m_ReturnToEditor)
        Game()->ReopenLevelEditor();
}

void CPlayfield::FinishGameOver() {
    CPlayfieldGameServices* game = Game();
    const int32_t points = GetScore();
    const uint32_t difficulty = GetDifficultyType();
    // A zero score skips ranking and the stats closing below and goes straight back to the menu.
    if (points == 0) {
        // Nothing to rank: straight back to the menu.
        if (pTheGame)
            pTheGame->ActivatMainMenu(0);
        return;
    }
    game->SetGameStat(kStatEndingRoundNumber, m_RoundNumber);
    game->SetGameStat(kStatEndTime, int64_t(GetCurrentDateAndTime()));
    game->CloseCurrentGameStats();
    // One more than the number of better scores; with 12 better scores the rank is 13, which
    // qualifies.
    const uint32_t rank = game->GetNumberOfScoresBetterThan(points, difficulty) + 1;
    const uint32_t personalRank = game->GetPlayersNumberOfScoresBetterThan(points, difficulty) + 1;

    CJString score;
    score.FormatNumber(points);
    CJString text;
    CGameStats* entry = nullptr;
    // Using a cheat is checked first, so a cheated game is never added to the history even if its
    // rank would qualify.
    if (game->GetGameStat(kStatUsedCheat)) {
        text.Format(NotQualifyCheatString.GetCharPtr(), score.GetCharPtr());
    } else if (rank <= kHighScoreRanks || personalRank <= kPersonalRanks) {
        // Only a qualifying game gets a history entry; otherwise the stats window receives null.
        entry = game->AddCurrentGameToCurrentPlayersGameHistory();
        text.Format(ScoreRankString.GetCharPtr(), score.GetCharPtr(), int(rank));
        if (personalRank == 1)
            text += PersonalBestString;
        text += ".";
    } else {
        text.Format(NotQualifyString.GetCharPtr(), score.GetCharPtr());
    }
    if (pTheGame)
        pTheGame->SetModeLimbo();
    game->OpenStatsDisplayWindow(difficulty, entry, text);
}

// ---- The completed game ------------------------------------------------------------

void CPlayfield::ShowCompletedGameScreen() {
    SoundList.Play("Completed Game.wav");
    CSlideShow show;
    // The long minimum keeps the screen up until the player dismisses it, as the constant's note
    // says.
    show.SetMinimumDisplayTime(kCompletedScreenSeconds);
    CTextSubstitutionList substitutions;
    FillTextSubstitutionListForCompletedGameScreen(&substitutions);
    if (CPlayfieldBrickServices::Get()->GetHaveAllRingsHaveBeenCollected())
        for (const char* sentence : kRingSentences)
            substitutions.AddSubstitution(sentence, CJString());

    const bool trophy = Game()->IsTrophySetActive();
    const char* name = trophy ? "Completed Game" : "Splash";
    const char* overlayName = trophy ? "Completed Game" : "Completed Generic";
    CFrame* picture = FindByName<CFrameList, CFrame>(DefaultFrameList, name);
    const CFrameOverlayOptions* overlay =
        FindByName<CFrameOverlayOptionsList, CFrameOverlayOptions>(FrameOverlayOptionsList, overlayName);
    if (picture)
        show.Show(picture, overlay, &substitutions);
    // A trophy is kept as a picture of the screen.
    if (trophy && pTheGame && show.GetCurrentFrame())
        pTheGame->SaveScreenShot("Brixelon Win Screen %02d.jpg", show.GetCurrentFrame());
    if (pTheGame)
        pTheGame->ChangedResolution();
    // Waits for the slide's minimum display time to pass.
    show.WaitForMinElapsTime();
}

void CPlayfield::FillTextSubstitutionListForCompletedGameScreen(CTextSubstitutionList* list) {
    CPlayfieldGameServices* game = Game();
    CCareerFigures career;
    game->GetCareerFigures(&career);
    const int32_t points = GetScore();
    const float seconds = game->GetSecondsPlayed();
    const CJString* difficulty = game->GetDifficultyName(GetDifficultyType());
    list->AddSubstitution("%s[roundPack]", game->GetRoundSetName());
    list->AddSubstitution("%s[difficulty]", difficulty ? *difficulty : CJString());
    list->AddSubstitution("%s[score]", points);
    list->AddSubstitution("%s[playerName]", game->GetPlayerName());
    list->AddSubstitution("%s[Rings]", int(game->GetTotalRingsFound()));
    list->AddSubstitution("%s[TotalRings]", int(game->GetTotalRings()));
    // Career figures do not yet hold this game, so each total adds the current game's value;
    // totalGames adds one for the same reason.
    list->AddSubstitution("%s[careerScore]", career.m_PointsScored + points);
    list->AddSubstitution("%s[bricksDestroyed]",
                          career.m_BricksDestroyed + int32_t(game->GetGameStat(kStatBricksDestroyed)));
    list->AddSubstitution("%s[ballsLost]", career.m_BallsLost + int32_t(game->GetGameStat(kStatBallsLost)));
    // The longest game is the larger of this game's time and the career best.
    list->AddSubstitution("%s[longestGame]", TimeText(seconds > career.m_BestSecondsPlayed ? seconds
                                                                                           : career.m_BestSecondsPlayed));
    list->AddSubstitution("%s[totalGames]", career.m_GamesFinished + 1);
    list->AddSubstitution("%s[totalTimePlayed]", TimeText(career.m_SecondsPlayed + seconds));
    list->AddSubstitution("%s[currentDate]", GetCurrentDateLongString());
}

// ---- Hints -------------------------------------------------------------------------

void CPlayfield::CheckForGameTooEasy() {
    CPlayfieldGameServices* game = Game();
    // Only the two lowest difficulties get the hint.
    if (game->GetLastSelectedDifficulty() > kDifficultyNormal)
        return;
    // Rounds played in this game: starting at round 1 and now at round 25 gives 24, which is at
    // least 22, so 3 lives would bring the hint.
    const int64_t played = int64_t(m_RoundNumber) - game->GetGameStat(kStatStartingRoundNumber);
    if (played >= kRoundsPlayedForHint || (played >= kRoundsPlayedWithLives && m_LivesLeft >= kLivesForEarlyHint))
        game->DisplayTutorial("Suggest Harder Setting");
}

void CPlayfield::CheckForConsecutiveLosesOnSameCheckpoint() {
    CPlayfieldGameServices* game = Game();
    if (game->GetLastSelectedDifficulty() == kDifficultyEasy)
        return;
    const uint32_t checkPoint = game->GetLastSelectedCheckPoint();
    // The hint applies only while the player is inside the checkpoint they chose to start from;
    // round 37 belongs to checkpoint 3.
    if (m_RoundNumber / kRoundsPerCheckPoint != checkPoint)
        return;
    // Having completed round 10 * checkpoint + 9, the last round of that checkpoint, means the
    // player has got past it, so no hint.
    if (game->GetHighestRoundCompleted() >= int32_t(kRoundsPerCheckPoint * checkPoint + 9))
        return;
    // More than three game overs in a row are needed, so the hint comes with the fourth.
    if (game->CountConsecutiveGameOver() > kGameOversBeforeHint)
        game->DisplayTutorial("Suggest Easier Setting");
}

// ---- Suspended games ---------------------------------------------------------------

void CPlayfield::SaveGameStateToSuspendStructure() {
    Game()->SuspendGame(m_RoundNumber, m_LivesLeft, int64_t(GetCurrentDateAndTime()));
}

void CPlayfield::LoadGameStateFromSuspendStructure() {
    CPlayfieldGameServices* game = Game();
    CSuspendedGame suspended;
    if (!game->ResumeSuspendedGame(&suspended))
        return;
    // Play restarts at the start of the round the game was left in.
    StartNewGame(suspended.m_EndingRoundNumber, suspended.m_LevelOfDifficulty, true, false, false, false);
    // Set after StartNewGame so the suspended count replaces whatever that call left.
    m_LivesLeft = suspended.m_BallsLeft;
    UpdateStatsAtLevelStart();
    // Forgotten only after the game has been rebuilt; if nothing was suspended, the early return
    // leaves the state as it is.
    game->ForgetSuspendedGame();
}
