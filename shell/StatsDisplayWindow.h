#pragma once
// The statistics window shown when a game ends: the game's figures beside the
// player's history, under the verdict on the score. Until the window toolkit
// draws it, the open window keeps what it would show.

#include <cstdint>

#include "foundation/JString.h"

class CGameStats;
class CJWindow;

class CStatsDisplayWindow {
public:
                        CStatsDisplayWindow(const CJWindow* parent, uint32_t difficulty, CGameStats* entry,
                                            const CJString* text);

    static void         Open(CStatsDisplayWindow* window);  // owned from now on; closes the one open
    static CStatsDisplayWindow* GetOpen()               { return s_pOpen; }     // null when none
    static void         CloseOpen()                     { Open(nullptr); }

    uint32_t            GetDifficulty() const           { return m_Difficulty; }
    CGameStats*         GetEntry() const                { return m_pEntry; }    // the history entry, or null
    const CJString&     GetText() const                 { return m_Text; }

private:
    uint32_t            m_Difficulty;
    CGameStats*         m_pEntry;                       // not owned: the player's history holds it
    CJString            m_Text;

    static CStatsDisplayWindow* s_pOpen;
};
