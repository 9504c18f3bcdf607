#pragma once
// The scoreboard's highlights: a figure that lights up for a while when it
// changes (the ball's speed, the lives, the round's rings and the purse). A negative timer is an idle highlight.

#include <cstdint>

struct CScoreboardHighlight {
    int32_t             m_Value;                        // where the highlight's animation is
    float               m_Timer;                        // seconds into it; negative: idle
    int32_t             m_Restart;                      // start again when the running one ends

    void                Start();                        // from the beginning, or again after the running one
};

extern CScoreboardHighlight BallSpeed;
extern CScoreboardHighlight ExtraLives;
extern CScoreboardHighlight RingsOnLevel;             // the rings found in the round
extern CScoreboardHighlight TotalRings;               // the game's ring purse
