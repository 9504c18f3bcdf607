#pragma once
// The scoreboard's highlights: a number that lights up for a moment when it
// changes. A highlight is started by setting its value to 0 and either
// starting its timer (when it is idle, negative) or asking it to restart.

#include <cstdint>

struct CScoreboardHighlight {
    int32_t     m_Value;                // 0 when just started
    float       m_Timer;                // seconds since the start; negative while idle
    int32_t     m_Restart;              // set: start again from the beginning

    void        Start();
};

extern CScoreboardHighlight BallSpeed;
extern CScoreboardHighlight ExtraLives;
