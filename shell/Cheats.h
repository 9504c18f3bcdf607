#pragma once
// The game's typed test codes. Typed anywhere (the cheat manager watches every
// typed character, in any mix of case), each runs one procedure that changes
// the play, the display or the player's progress; most confirm with the sound
// "Score.wav" and a line on the message board.

#include "framework/EventPump.h"

extern bool g_AllowShowDirtyRects;                      // the dirty-rectangle display may be shown
extern bool ShowBallSpeed;                              // the ball's speed is shown
// The key that, held while the dirty-rectangle display is allowed, shows only
// the rectangles copied to the screen: the "=" key in the event pump's codes.
enum : unsigned int { kShowDirtyRectsKey = '=' };

// The thirteen codes with the cheat manager, in order, enabling it after the
// eighth; once per run, whatever number of game objects load their data.
void    RegisterBrixelonCheatCodes();

void    PlayCheatSound();                               // "Score.wav"

void    ReverseControlsCheatProc();                     // "TrickMirrorV"
void    FlipAdvertismentCheatProc();                    // "wobzek"
void    RightCheatProc();                               // "probeeasts"
void    LeftCheatProc();                                // "probewest"
void    CrazyScoreCheatProc();                          // "Fudgeplex"
void    ShowFpsCheatProc();                             // "viewRTQ"
void    ShowBallSpeedCheatProc();                       // "viewKMT"
void    EnableDirtyRectsCheatProc();                    // "smudgebox"
void    NextRoundCheatProc();                           // "ProbeLeap"
void    AllCheckpointsCheatProc();                      // "ProbeOpenEvery"
void    LastCheckpointsCheatProc();                     // "ProbeOpenNewest"
void    AllRingsCheatProc();                            // "ProbeFetchOrb"
void    KillBallCheatProc();                            // "HaltUsNil"
