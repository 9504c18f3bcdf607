#pragma once
// The game's statistics, one reflected object kept in "Stats.dat" in the
// working folder (the per-user preferences folder), written as a compressed
// text object file. Loaded on first use; saved at exit and on the quit path.

#include "objects/Object.h"

// The statistics of one game.
class CGameStats : public CObject {
    DECLARE_CLASS_INFO(CGameStats)
public:
                        CGameStats()                    { InitProperties(); ResetThisLevelsProperties(); }
                        ~CGameStats() override          { FreeProperties(); }

    uint32_t            GetBricksDestroyed() const      { return m_BricksDestroyed; }
    void                AddBrickDestroyed()             { ++m_BricksDestroyed; }

private:
    uint32_t            m_BricksDestroyed;              // "Bricks Destroyed"
};

class CStats : public CObject {
    DECLARE_CLASS_INFO(CStats)
public:
                        CStats()                        { InitProperties(); }
                        ~CStats() override              { FreeProperties(); }

    static CStats*      Instance();                     // loaded on first use; saved and destroyed at exit
    static bool         IsLoaded();                     // Instance has been called
    bool                Load();                         // defaults when the file cannot be read
    bool                Save() const;                   // false when the file could not be written

    static void         InstallSaveOnQuit();            // a quit event saves the statistics when loaded

    CGameStats*         GetCurrentGameStats()           { return &m_CurrentGameStats; }   // the running game's

private:
    CGameStats          m_CurrentGameStats;             // not stored with the statistics
};
