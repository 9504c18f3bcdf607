#pragma once
// The program's spine: the entry the platform's main hands over to, the crash
// handler, the start-up that builds the one game object and loads the data,
// and one turn of the endless main loop. They live in the shell's library so
// that test drivers and benchmarks run the real start-up and loop.

class CSlideShow;

// The splash slide show made by SetupGame; the game's data loading takes it
// over and deletes it, so it must not be used after the loading.
extern CSlideShow*  pSplashScreenSlideShow;

int         SDL_main(int argc, char** argv);    // never returns after a successful start
void        CrashCatcher(int signal);           // the first signal ends the process with 42
void        SetupGame();                        // the game object, its data, then the main menu
void        RunMainLoopTurn();                  // one turn: events, the due updates and the frame
const char* GetProductName();                   // "Brixelon"

// What a quit event runs before the process ends: every open editor closes
// (saving what it edits), then the statistics are saved when they were read.
void        SaveGameOnQuit();
