#pragma once
// The game's statistics, one reflected object kept in "Stats.dat" in the
// working folder (the per-user preferences folder), written as a compressed
// text object file. Loaded on first use; saved at exit and on the quit path.

#include "objects/Object.h"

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
};
