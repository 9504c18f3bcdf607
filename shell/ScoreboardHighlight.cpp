/*
 * Defines the four idle scoreboard highlights and how a change starts one at once or queues a
 * restart.
 */
#include "shell/ScoreboardHighlight.h"

CScoreboardHighlight BallSpeed = {0, -1.0f, 0};
CScoreboardHighlight ExtraLives = {0, -1.0f, 0};
CScoreboardHighlight RingsOnLevel = {0, -1.0f, 0};
CScoreboardHighlight TotalRings = {0, -1.0f, 0};

void CScoreboardHighlight::Start() {
    m_Value = 0;
    if (m_Timer < 0.0f)
        m_Timer = 0.0f;
    else
        m_Restart = 1;
}
