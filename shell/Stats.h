#pragma once
// The game's statistics, one reflected object kept in "Stats.dat" in the
// working folder (the per-user preferences folder), written as a compressed
// text object file. Loaded on first use; saved at exit and on the quit path.
//
// Every player of the installation, which one is current, the figures of the
// game being played, totals and bests over every player, and per player and
// round set: progress, career figures, the history of finished games (the
// high-score lists) and a suspended game. A running game keeps its figures in
// the current game record; the record of the round's start is kept beside it,
// so that a suspended game resumes from there.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "objects/Object.h"

enum CDifficultyType : uint32_t { kDifficultyEasy = 0, kDifficultyNormal, kDifficultyHard, kDifficultyInsane };

// The figures of one game, or the sum or best of many.
class CGameStats : public CObject {
    DECLARE_CLASS_INFO(CGameStats)
public:
                        CGameStats()                    { InitProperties(); }
                        ~CGameStats() override          { FreeProperties(); }

    void                Add(const CGameStats& game);    // the sum of games (round and difficulty 0)
    void                SetBest(const CGameStats& game); // each counter the larger; finished games summed
    bool                IsGameClosed() const            { return m_GamesFinished > 0; }
    void                ClosedGame()                    { m_GamesFinished = 1; }
    CJString            GetStartingRoundNumberAsString() const;     // 1-based
    CJString            GetEndingRoundNumberAsString() const;

    uint32_t            m_StartingRoundNumber;          // "Starting Round Number", 0-based
    uint32_t            m_EndingRoundNumber;            // "Ending Round Number"
    uint32_t            m_BricksDestroyed;              // "Bricks Destroyed"
    uint32_t            m_CoinsCollected;               // "Coins Collected"
    uint32_t            m_BallsLost;                    // "Balls Lost"
    uint32_t            m_PointsScored;                 // "Points Scored"
    float               m_SecondsPlayed;                // "Seconds Played"
    long long           m_StartTime;                    // "Start Time", 100 ns ticks since 1601
    long long           m_EndTime;                      // "End Time"
    uint32_t            m_LevelOfDifficulty;            // "Level Of Difficulty", a CDifficultyType
    bool                m_UsedCheat;                    // "Used Cheat"
    uint32_t            m_GamesFinished;                // "Games Finished"
};

// A game put aside, to be resumed at the start of the round it was left in.
class CSuspendedGameStats : public CGameStats {
    DECLARE_CLASS_INFO(CSuspendedGameStats)
public:
                        CSuspendedGameStats()           { InitProperties(); }
                        ~CSuspendedGameStats() override { FreeProperties(); }

    uint32_t            m_BallsLeft;                    // "Balls Left"
};

// One player's record for one round set. Rounds are 0-based.
class CPlayerStatsForRoundSet : public CObject {
    DECLARE_CLASS_INFO(CPlayerStatsForRoundSet)
public:
    static constexpr uint32_t kRingsPerRound = 5;

                        CPlayerStatsForRoundSet()       { InitProperties(); }
                        ~CPlayerStatsForRoundSet() override { FreeProperties(); }

    void                SetLastSelectedCheckPoint(uint32_t checkPoint);     // a new one restarts the game-over count
    bool                GetWasRoundCompleted(uint32_t round) const          { return m_HighestRoundCompleted >= round; }
    void                SetRoundWasCompleted(uint32_t round);               // raises the highest round completed
    void                RecordRingsFound(uint32_t round, uint32_t rings);   // keeps the round's best
    uint32_t            GetMostRingsFound(uint32_t round) const;            // 0 for a round never played
    uint32_t            GetTotalRingsFound() const;     // over every round, at most five each
    bool                GetFoundAllRings(uint32_t round) const { return GetMostRingsFound(round) >= kRingsPerRound; }
    // Games of the history at the difficulty with more points.
    uint32_t            GetNumberOfScoresBetterThan(uint32_t points, uint32_t difficulty) const;
    CGameStats*         AddToHistory(const CGameStats& game);       // the history's own copy
    uint32_t            GetNumGamesPlayed() const       { return m_AllGamesPlayed.GetCount(); }
    CGameStats*         GetGamePlayed(uint32_t i) const { return m_AllGamesPlayed[i]; }
    void                SetSuspendedGame(CSuspendedGameStats* game);  // owned; null deletes the one there

    CJString            m_RoundSetName;                 // "Round Set Name", the key: the set's file name
    uint32_t            m_LastSelectedCheckPoint;       // "Last Selected Check Point"
    uint32_t            m_ConsecutiveGameOversOnSameCheckPoint;     // "Consecutive Game Overs On Same Check Point"
    uint32_t            m_LastSelectedStartingRound;    // "Last Selected Starting Round"
    CSuspendedGameStats* m_pSuspendedGame;              // "Suspended Game", owned, null when none
    CGameStats          m_CareerTotals;                 // "Career Totals"
    CGameStats          m_CareerBest;                   // "Career Best"
    CArrayPOD<CGameStats*> m_AllGamesPlayed;            // "All Games Played", owned: the high-score entries
    uint32_t            m_HighestRoundCompleted;        // "Highest Round Completed"
    CArrayPOD<uint32_t> m_MostRingsFoundEachRound;      // "Most Rings Found Each Round"
};

// One player.
class CPlayerStats : public CObject {
    DECLARE_CLASS_INFO(CPlayerStats)
public:
                        CPlayerStats()                  { InitProperties(); }
                        ~CPlayerStats() override        { FreeProperties(); }

    // The record of the round set at that index of the round-set list, -1 the
    // active set; keyed by the set's file name, made on first look.
    CPlayerStatsForRoundSet* GetStatsForRoundSet(int roundSet);
    CPlayerStatsForRoundSet* GetStatsForRoundSet(const CJString& name);
    uint32_t            GetNumRoundSets() const         { return m_StatsForRoundSets.GetCount(); }

    CJString            m_Name;                         // "Name"
    CJString            m_ShipArt;                      // "Ship Art", a sequence's item name
    uint32_t            m_LastSelectedDifficulty;       // "Last Selected Difficulty"
    CArrayPOD<CPlayerStatsForRoundSet*> m_StatsForRoundSets;    // "Stats For Round Sets", owned
    CJString            m_SelectedRoundSet;             // "Selected Round Set", a round set's item name
    bool                m_ARoundSetHasBeenSelected;     // "A RoundSet Has Been Selected"
};

class CStats : public CObject {
    DECLARE_CLASS_INFO(CStats)
public:
                        CStats()                        { InitProperties(); }
                        ~CStats() override              { FreeProperties(); }

    static CStats*      Instance();                     // loaded on first use; saved and destroyed at exit
    static bool         IsLoaded();                     // Instance has been called
    static CStats*      Replace(CStats* stats);         // Instance answers these from now on (null: the file's); the previous
    // False when the file could not be read: a missing file gives the defaults;
    // an unreadable one is first kept beside it as "Stats.dat.damaged" and the player is told.
    bool                Load();
    bool                Save() const;                   // false when not written: the old file stays, the player is told

    static void         InstallSaveOnQuit();            // a quit event saves the statistics when loaded

    // The running game.
    void                BeginNewGame();                 // a fresh record in defaults
    CGameStats*         GetCurrentGameStats()           { return &m_CurrentGame; }
    CSuspendedGameStats* GetCurrentGameStatsAtLevelStart() { return &m_CurrentGameAtLevelStart; }
    void                CloseCurrentGameStats();        // into the career and all-player figures; saves
    CGameStats*         AddCurrentGameToCurrentPlayersGameHistory();   // the history entry
    // Games of every player's history for the active round set, at the difficulty, with more points.
    uint32_t            GetNumberOfScoresBetterThan(uint32_t points, uint32_t difficulty);

    // Players; the last is the guest. The record kept is the active round set's.
    CPlayerStats*       GetCurrentPlayer();             // the guest is made when there is no player
    CPlayerStatsForRoundSet* GetCurrentPlayerStats();
    void                AddPlayer(CPlayerStats* player);    // owned; before the guest; becomes current
    CPlayerStats*       AddPlayer(const char* name);    // a new player of that name, as above
    void                SelectCurrentPlayer(uint32_t index) { m_CurrentPlayer = index; }
    uint32_t            GetCurrentPlayerIndex() const   { return m_CurrentPlayer; }
    uint32_t            GetNumPlayers() const           { return m_Players.GetCount(); }
    CPlayerStats*       GetPlayerStats(uint32_t index) const { return m_Players[index]; }
    void                DeletePlayerStats(uint32_t index);
    // The current player's round set, a round-set list index: the product's
    // standard set until one was chosen (the program ends when the list lacks
    // it), and again when the chosen set is gone from the list.
    uint32_t            GetRoundSetSelected();
    void                SetRoundSetSelected(uint32_t index);
    void                SetRoundSetSelected(const char* name);      // by list entry
    // The key of the active set's records: the name given here (a set held in
    // memory, outside the list), else the selected set's file name.
    void                SetActiveRoundSetName(const CJString& name) { m_ActiveRoundSetName = name; }
    CJString            GetActiveRoundSetName();
    static const CJString& GetDifficultyName(uint32_t difficulty);  // translated; Normal past the table
    static uint32_t     GetDifficultyNumber(const CJString& name);  // the translated name's; Normal when unknown

    const CGameStats&   GetAllPlayersTotals() const     { return m_AllPlayersTotals; }
    const CGameStats&   GetAllPlayersBest() const       { return m_AllPlayersBest; }
    uint32_t            GetProgramLaunchesSinceVersionCheck() const { return m_ProgramLaunchesSinceVersionCheck; }
    void                SetProgramLaunchesSinceVersionCheck(uint32_t launches) { m_ProgramLaunchesSinceVersionCheck = launches; }

private:
    void                DropEmptyEntries();             // players, records and games a damaged file left out
    void                MakeGuestWhenNoPlayers();

    CArrayPOD<CPlayerStats*> m_Players;                 // "Players", owned; the last is the guest
    uint32_t            m_CurrentPlayer;                // "Current Player"
    uint32_t            m_ProgramLaunchesSinceVersionCheck;     // "Program Launches Since Version Check"
    CGameStats          m_AllPlayersTotals;             // "All Players Totals"
    CGameStats          m_AllPlayersBest;               // "All Players Best"
    CGameStats          m_CurrentGame;                  // "Current Game"
    CSuspendedGameStats m_CurrentGameAtLevelStart;      // not in the file
    CJString            m_ActiveRoundSetName;           // the active round set's file name
};

// Tells the player, once a run, that a file of progress could not be written.
void ReportFailedSave(const char* file);
void ForgetReportedFailedSave();                        // the next failure is told again


extern int PointsDisplayMultiplier;                     // points shown are multiplied by it; 1 unless a test code changes it
