// What the playfield asks of the game shell: the running game's statistics in
// CStats, the current player and their progress in the active round set, the
// round set's rounds, tutorials, the statistics window, the text overlay and
// the way back to the level editor.
// Installed at start-up.

#include "backgrounds/BackgroundDefinition.h"
#include "foundation/Platform.h"
#include "playfield/PlayfieldServices.h"
#include "shell/BackgroundDetail.h"
#include "shell/EditorHooks.h"
#include "shell/Brixelon.h"
#include "shell/MainMenuOptions.h"
#include "shell/PauseMenu.h"
#include "shell/RoundSet.h"
#include "shell/ScoreboardNumber.h"
#include "shell/Stats.h"
#include "shell/StatsDisplayWindow.h"
#include "shell/TutorialArray.h"
#include "windows/OverlayText.h"

namespace {

// Each call goes through CStats::Instance, which builds and loads the statistics on first use
// unless a replacement has been installed.
CStats* Stats()                                  { return CStats::Instance(); }
// The record of the running game, which the playfield's counters read and write; BeginNewGame
// resets it to defaults.
CGameStats* Game()                               { return Stats()->GetCurrentGameStats(); }
// The current player's record for the active round set; GetStatsForRoundSet creates an empty one
// when the player has none yet.
CPlayerStatsForRoundSet* Progress()              { return Stats()->GetCurrentPlayerStats(); }

// The counters of a game record by the playfield's numbers; the flag and the
// time stamps follow them.
uint32_t CGameStats::* const kCounters[] = {
    &CGameStats::m_StartingRoundNumber, &CGameStats::m_EndingRoundNumber, &CGameStats::m_BricksDestroyed,
    &CGameStats::m_BallsLost,
    &CGameStats::m_PointsScored, &CGameStats::m_LevelOfDifficulty, &CGameStats::m_CoinsCollected,
};
// Indexed by stat minus kStatStartTime, so the start time comes first and the end time second.
long long CGameStats::* const kTimes[] = {&CGameStats::m_StartTime, &CGameStats::m_EndTime};
// Ties the playfield's numbering to these tables: counter stats index kCounters directly, the
// cheat flag comes right after them and the times right after the flag. A counter added without
// moving the enum stops the build here.
static_assert(kStatUsedCheat == sizeof(kCounters) / sizeof(kCounters[0]) && kStatStartTime == kStatUsedCheat + 1,
              "the counters, the flag, then the times");

// Forwards each playfield request to the shell's singletons; the members that may find no round
// set, menu options or game object return zero, null or an empty name, or do nothing.
class CShellPlayfieldServices : public CPlayfieldGameServices {
public:
    void BeginNewGame() override                    { Stats()->BeginNewGame(); }
    // Three ranges: below kStatUsedCheat a counter read through its member pointer, then the flag
    // as 0 or 1, then a time. Example: kStatStartTime reads kTimes[0], the start time.
    int64_t GetGameStat(CGameStat stat) override {
        CGameStats* game = Game();
        if (stat < kStatUsedCheat)
            return game->*kCounters[stat];
        return stat == kStatUsedCheat ? int64_t(game->m_UsedCheat) : game->*kTimes[stat - kStatStartTime];
    }
    // Counters keep only the low 32 bits of the value, and the flag becomes true for any nonzero
    // value.
    void SetGameStat(CGameStat stat, int64_t value) override {
        CGameStats* game = Game();
        if (stat < kStatUsedCheat)
            game->*kCounters[stat] = uint32_t(value);
        else if (stat == kStatUsedCheat)
            game->m_UsedCheat = value != 0;
        else
            game->*kTimes[stat - kStatStartTime] = value;
    }
    // Over a background without scoreboard: the main menu's logo, when the data has the menu's options.
    void DrawChannelLogo(CFrameInterface* surface) override {
        if (CMainMenuOptions* options = CMainMenuOptions::Instance())
            options->DrawChannelLogo(surface);
    }
    // Unlike AddSecondsPlayed this does not check CStats::IsLoaded, so a first call here builds
    // and loads the statistics.
    float GetSecondsPlayed() override               { return Game()->m_SecondsPlayed; }
    void SetSecondsPlayed(float seconds) override   { Game()->m_SecondsPlayed = seconds; }
    void AddSecondsPlayed(float seconds) override {
        // Only a game that keeps statistics has a clock: without them nothing is loaded for it.
        if (CStats::IsLoaded())
            Game()->m_SecondsPlayed += seconds;
    }
    // Snapshots the game record and the lives as a round begins, so that SuspendGame can later
    // save the round as it started.
    void UpdateStatsAtLevelStart(uint32_t livesLeft) override {
        CSuspendedGameStats* start = Stats()->GetCurrentGameStatsAtLevelStart();
        // The qualified call runs CGameStats's own Copy rather than any override in
        // CSuspendedGameStats; m_BallsLeft is set on the next line.
        start->CGameStats::Copy(Game());
        start->m_BallsLeft = livesLeft;
    }
    // Folds the finished game into the player's totals and bests and everyone's, then saves.
    void CloseCurrentGameStats() override           { Stats()->CloseCurrentGameStats(); }
    // Returns the copy that the history now holds, not the running game record.
    CGameStats* AddCurrentGameToCurrentPlayersGameHistory() override {
        return Stats()->AddCurrentGameToCurrentPlayersGameHistory();
    }
    // Counts better games by every player in the active round set; the points are passed on as
    // unsigned.
    uint32_t GetNumberOfScoresBetterThan(int32_t points, uint32_t difficulty) override {
        return Stats()->GetNumberOfScoresBetterThan(uint32_t(points), difficulty);
    }
    // Counts only the current player's games in the active round set.
    uint32_t GetPlayersNumberOfScoresBetterThan(int32_t points, uint32_t difficulty) override {
        return Progress()->GetNumberOfScoresBetterThan(uint32_t(points), difficulty);
    }
    void OpenStatsDisplayWindow(uint32_t difficulty, CGameStats* entry, const CJString& text) override {
        // The window is created here and handed to Open, and the text is passed by address.
        CStatsDisplayWindow::Open(new CStatsDisplayWindow(nullptr, int32_t(difficulty), entry, &text));
    }
    void SaveStats() override                       { Stats()->Save(); }

    CJString GetPlayerName() override               { return Stats()->GetCurrentPlayer()->m_Name; }
    const char* GetShipArt() override               { return Stats()->GetCurrentPlayer()->m_ShipArt.GetCharPtr(); }
    uint32_t GetLastSelectedDifficulty() override   { return Stats()->GetCurrentPlayer()->m_LastSelectedDifficulty; }
    uint32_t GetLastSelectedCheckPoint() override   { return Progress()->m_LastSelectedCheckPoint; }
    int32_t GetHighestRoundCompleted() override     { return int32_t(Progress()->m_HighestRoundCompleted); }
    // Adds this game over to the streak and returns the new count; SetLastSelectedCheckPoint
    // resets the streak when a different checkpoint is chosen.
    uint32_t CountConsecutiveGameOver() override    { return ++Progress()->m_ConsecutiveGameOversOnSameCheckPoint; }
    bool GetWasRoundCompleted(uint32_t round) override { return Progress()->GetWasRoundCompleted(round); }
    void SetRoundWasCompleted(uint32_t round) override { Progress()->SetRoundWasCompleted(round); }
    // Sums the best of each round, each capped at kRingsPerRound.
    uint32_t GetTotalRingsFound() override          { return Progress()->GetTotalRingsFound(); }
    uint32_t GetMostRingsFound(uint32_t round) override { return Progress()->GetMostRingsFound(round); }
    void RecordRingsFound(uint32_t round, uint32_t rings) override { Progress()->RecordRingsFound(round, rings); }
    // Figures from the current player's record for the active round set; the last is the largest
    // seconds played in one closed game.
    void GetCareerFigures(CCareerFigures* figures) override {
        const CGameStats& totals = Progress()->m_CareerTotals;
        *figures = CCareerFigures{int32_t(totals.m_PointsScored), int32_t(totals.m_BricksDestroyed),
                                  int32_t(totals.m_BallsLost), totals.m_SecondsPlayed,
                                  int32_t(totals.m_GamesFinished), Progress()->m_CareerBest.m_SecondsPlayed};
    }
    // A difficulty out of range gets the Normal name.
    const CJString* GetDifficultyName(uint32_t difficulty) override { return &CStats::GetDifficultyName(difficulty); }

    // The second argument is unused. The snapshot taken by UpdateStatsAtLevelStart is stamped with
    // the round and the time, copied into a new suspended record that the progress record takes,
    // and the statistics are saved at once.
    void SuspendGame(uint32_t roundNumber, uint32_t, int64_t now) override {
        CSuspendedGameStats* start = Stats()->GetCurrentGameStatsAtLevelStart();
        start->m_EndingRoundNumber = roundNumber;
        start->m_EndTime = now;
        // The round is played again as it began, with the Spare Orbs it began
        // with, as the suspend and restart messages promise: the lives lost in
        // it do not follow into the resumed game.
        CSuspendedGameStats* suspended = new CSuspendedGameStats;
        suspended->Copy(start);
        // SetSuspendedGame deletes any earlier suspended record before holding this one.
        Progress()->SetSuspendedGame(suspended);
        Stats()->Save();
    }
    bool ResumeSuspendedGame(CSuspendedGame* game) override {
        const CSuspendedGameStats* suspended = Progress()->m_pSuspendedGame;
        if (!suspended)
            return false;
        // The game record is restored from the suspended copy, which itself stays in place until
        // ForgetSuspendedGame.
        Game()->Copy(suspended);
        *game = CSuspendedGame{suspended->m_EndingRoundNumber, suspended->m_LevelOfDifficulty, suspended->m_BallsLeft};
        return true;
    }
    // Deletes the suspended record and saves, so it is gone from the file as well.
    void ForgetSuspendedGame() override {
        Progress()->SetSuspendedGame(nullptr);
        Stats()->Save();
    }

    // Without an active round set there are no rounds, so these return zero, null or an empty
    // name.
    uint32_t GetTotalNumberOfRounds() override      { return CRoundSet::Active() ? CRoundSet::Active()->GetNumItems() : 0; }
    CBrickLayout* GetRound(uint32_t index) override { return CRoundSet::Active() ? CRoundSet::Active()->GetRound(index) : nullptr; }
    CJString GetRoundSetName() override             { return CRoundSet::Active() ? CRoundSet::Active()->GetName() : CJString(); }
    bool GetDoesActiveRoundSetHaveStandardName() override { return CRoundSet::GetDoesActiveRoundSetHaveStandardName(); }
    bool IsTrophySetActive() override               { return CRoundSet::IsTrophySetActive(); }
    uint32_t GetTotalRings() override               { return CRoundSet::Active() ? CRoundSet::Active()->GetTotalRings() : 0; }

    void DisplayTutorial(const char* name) override {
        // An unknown tutorial name shows nothing; a found one is shown without forcing.
        const int index = CTutorialArray::Instance().Find(name);
        if (index >= 0)
            CTutorial::Display(unsigned(index), false);
    }
    void DisplayTutorial(uint32_t index, bool force) override   { CTutorial::Display(index, force); }
    // Hands out the tutorial array itself, not a copy.
    CVirtualArray* GetTutorialList() override                   { return &CTutorialArray::Instance(); }
    void SetOverlayText(const CJString& text, float seconds, int flags) override {
        COverlayText::Instance()->SetText(&text, seconds, flags);
    }
    // A test game started from the level editor goes back to it when it ends.
    void ReopenLevelEditor() override               { CEditorHooks::Get()->ActivateLevelEditor(); }
    // The ring-master screen: the pause page over the root window.
    void OpenPauseMenu() override {
        // Nothing opens until the game object and its root window exist.
        if (CJWindow* root = pBrixelonTheGame ? pBrixelonTheGame->GetRootJWindow() : nullptr)
            root->OpenWindow(new CBrixelonPauseMenu(root), kWinPosKeep);
    }
    int GetPointsDisplayMultiplier() override       { return PointsDisplayMultiplier; }
    // These Start…Highlight calls restart the matching scoreboard number's change effect and its
    // blinking.
    void StartBallSpeedHighlight() override         { BallSpeed.NumberChanged(); }
    uint32_t GetBackgroundDetailLevel() override    { return ::GetBackgroundDetailLevel(); }
    bool GetMidGroundCanBeDirtyRectOptimized(CBackgroundDefinition* background) override {
        return background && background->GetMidGroundSequenceCanBeDirtyRectOptimized();
    }
    void StartExtraLivesHighlight() override        { ExtraLives.NumberChanged(); }
    void StartRingsOnLevelHighlight() override      { RingsOnLevel.NumberChanged(); }
    void StartTotalRingsHighlight() override        { TotalRings.NumberChanged(); }
};

// A single static instance; Install receives its address, so it has to live for the whole run.
CShellPlayfieldServices s_Services;

void InstallShellPlayfieldServices() {
    CPlayfieldGameServices::Install(&s_Services);
}

// The playfield keeps its statistics in CStats from the start.
CKickStart s_InstallShellPlayfieldServicesAtStartUp(InstallShellPlayfieldServices);

} // namespace
