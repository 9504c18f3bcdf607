#pragma once
// Commands run later on game time, once or several times at a fixed interval.
// The game advances the queue once per update with the update's step; the
// playfield asks whether anything is pending and may run it all at once.

#include <cstdint>

#include "foundation/Array.h"

class CCommand;

class CCommandQueue {
public:
    static CCommandQueue* Instance();                   // made on first use; what is left at exit is deleted unrun
                        ~CCommandQueue();

    // Runs the command count times, the first after seconds and then every
    // seconds; the queue owns it.
    void                Add(CCommand* command, float seconds, unsigned int count);
    void                Update(float seconds);          // may run an item several times in one long step
    void                ExecuteAllNow();                // every remaining run of every item, then empty
    bool                GetHasCommandsPending() const   { return m_Items.GetCount() != 0; }

private:
    struct CItem {
        CCommand*       m_pCommand;                     // owned
        float           m_Interval;
        float           m_TimeLeft;
        int32_t         m_RunsLeft;
    };

    CArrayPOD<CItem*>   m_Items;                        // owned, in order of adding
};
