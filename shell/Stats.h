#pragma once
// The game's statistics, one reflected object kept in "Stats.dat" in the
// working folder (the per-user preferences folder), written as a compressed
// text object file. Loaded on first use; saved at exit and on the quit path.
//
// A running game keeps its figures in the current game record; the record of
// the round's start is kept beside it, so that a suspended game resumes from
// there. Finished games go into the player's history for the round set they
// were played in, which ranks scores.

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

// One player's progress in one round set.
class CPlayerStatsForRoundSet : public CObject {
    DECLARE_CLASS_INFO(CPlayerStatsForRoundSet)
public:
                        CPlayerStatsForRoundSet() : m_pSuspendedGame(nullptr) { InitProperties(); }
                        ~CPlayerStatsForRoundSet() override;

    bool                GetWasRoundCompleted(uint32_t round) const;
    void                SetRoundWasCompleted(uint32_t round);       // also raises the highest round completed
    uint32_t            GetTotalRingsFound() const      { return m_TotalRingsFound; }
    // Games of the history at the difficulty with more points.
    uint32_t            GetNumberOfScoresBetterThan(uint32_t points, uint32_t difficulty) const;
    CGameStats*         AddToHistory(const CGameStats& game);       // the history's own copy
    void                SetSuspendedGame(CSuspendedGameStats* game);  // owned; null deletes the one there

    CJString            m_RoundSetName;                 // "Round Set Name"
    uint32_t            m_ConsecutiveGameOversOnSameCheckPoint;     // "Consecutive Game Overs On Same Check Point"
    CGameStats          m_CareerTotals;                 // "Career Totals"
    CGameStats          m_CareerBest;                   // "Career Best"
    CSuspendedGameStats* m_pSuspendedGame;              // "Suspended Game", owned, null when none
    uint32_t            m_HighestRoundCompleted;        // "Highest Round Completed", 0-based
    uint32_t            m_LastSelectedCheckPoint;       // "Last Selected Check Point"
    uint32_t            m_TotalRingsFound;              // "Total Rings Found"

private:
    CArrayPOD<uint32_t> m_CompletedRounds;              // one bit per round
    CArrayPOD<CGameStats*> m_History;                   // owned
};

// One player.
class CPlayerStats : public CObject {
    DECLARE_CLASS_INFO(CPlayerStats)
public:
                        CPlayerStats()                  { InitProperties(); }
                        ~CPlayerStats() override;

    CPlayerStatsForRoundSet* GetStatsForRoundSet(const CJString& name);  // made on first use
    bool                MarkTutorialSeen(uint32_t index);               // false when seen before

    CJString            m_Name;                         // "Name"
    CJString            m_ShipArt;                      // "Ship Art"
    uint32_t            m_LastSelectedDifficulty;       // "Last Selected Difficulty"

private:
    CArrayPOD<CPlayerStatsForRoundSet*> m_RoundSets;    // owned
    CArrayPOD<uint32_t> m_TutorialsSeen;                // tutorial list indexes
};

class CStats : public CObject {
    DECLARE_CLASS_INFO(CStats)
public:
                        CStats();
                        ~CStats() override;

    static CStats*      Instance();                     // loaded on first use; saved and destroyed at exit
    static bool         IsLoaded();                     // Instance has been called
    static CStats*      Replace(CStats* stats);         // Instance answers these from now on (null: the file's); the previous
    bool                Load();                         // defaults when the file cannot be read
    bool                Save() const;                   // false when the file could not be written

    static void         InstallSaveOnQuit();            // a quit event saves the statistics when loaded

    // The running game.
    void                BeginNewGame();                 // a fresh record in defaults
    CGameStats*         GetCurrentGameStats()           { return &m_CurrentGame; }
    CSuspendedGameStats* GetCurrentGameStatsAtLevelStart() { return &m_CurrentGameAtLevelStart; }
    void                CloseCurrentGameStats();        // adds it to the player's career figures
    CGameStats*         AddCurrentGameToCurrentPlayersGameHistory();   // the history entry
    // Games of every player's history for the active round set, at the difficulty, with more points.
    uint32_t            GetNumberOfScoresBetterThan(uint32_t points, uint32_t difficulty);

    // Players; the round set whose progress is kept is the active one.
    CPlayerStats*       GetCurrentPlayer();             // a player is made when there is none
    CPlayerStatsForRoundSet* GetCurrentPlayerStats();
    CPlayerStats*       AddPlayer(const char* name);    // becomes the current player
    void                SetActiveRoundSetName(const CJString& name) { m_ActiveRoundSetName = name; }
    const CJString&     GetActiveRoundSetName() const   { return m_ActiveRoundSetName; }
    static const CJString& GetDifficultyName(uint32_t difficulty);  // translated; Normal past the table

private:
    CGameStats          m_CurrentGame;                  // "Current Game"
    CSuspendedGameStats m_CurrentGameAtLevelStart;
    CArrayPOD<CPlayerStats*> m_Players;                 // owned
    uint32_t            m_CurrentPlayer;                // "Current Player"
    CJString            m_ActiveRoundSetName;
};

extern int PointsDisplayMultiplier;                     // points shown are multiplied by it; 1 unless a test code changes it
