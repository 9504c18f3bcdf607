#pragma once
// A scoreboard number that changes during play (rings, lives, the round's
// rings, the ball's speed). A change plays the layout's change effect beside
// it, then the number blinks in the highlight font in 16-frame halves until
// the layout's flash duration has passed. Drawn once per frame.

#include <cstdint>

#include "foundation/JString.h"
#include "foundation/Point.h"

class CFrameInterface;

struct CScoreboardNumber {
    static constexpr uint32_t kIdle = 0xFFFFFFFFu;

    uint32_t            m_Counter;                      // frames since the last change; kIdle when idle
    float               m_EffectFrame;                  // into the change effect; negative when none plays
    bool                m_Pending;                      // a change came while the effect played: play it again

    // The effect starts now, or again once the one playing ends; the blinking restarts now.
    void                NumberChanged();
    // The effect's frame, then the text right-justified at the position.
    void                Draw(CFrameInterface* target, const CPoint& position, const CJString& text);
    void                Draw(CFrameInterface* target, const CPoint& position, int value);

    bool                IsIdle() const                  { return m_Counter == kIdle; }
    bool                IsEffectPlaying() const         { return m_EffectFrame >= 0.0f; }
    // The font of the next Draw is the highlight font (the effect has ended and bit 4 of the counter is set).
    bool                IsHighlighted() const;
    void                Reset()                         { *this = CScoreboardNumber{kIdle, -1.0f, false}; }
};

extern CScoreboardNumber TotalRings;                    // the running game's rings
extern CScoreboardNumber ExtraLives;                    // lives left
extern CScoreboardNumber RingsOnLevel;                  // rings found on the current round
extern CScoreboardNumber BallSpeed;                     // the ball's speed

// Frames a change keeps counting for: the layout's flash duration × 60, halves away from zero.
uint32_t                GetScoreboardNumberFlashFrames(float seconds);
