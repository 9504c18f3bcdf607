#pragma once
// How much of a round's background theme is shown: 0 "No Background Image",
// 1 "Still Background Image", 2 "Animated Background" (creatures, shadows).
// Kept in the INI key "Background Detail Level".

#include <cstdint>

uint32_t    GetDefaultBackgroundDetailLevel();      // 2 on processors outside types 1 to 5, else 1
void        ReadBackgroundDetailLevel();            // from the INI key, at the game's start
uint32_t    GetBackgroundDetailLevel();             // as read (at the first call, if not yet) or last set
void        SetBackgroundDetailLevel(uint32_t level);   // stored at once and applied to the round in play
// The round in play shows its theme again at the detail level now set: its
// creatures are made anew; its bricks stay as they are. Nothing without a round.
void        ReapplyBackgroundTheme();
