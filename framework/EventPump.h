#pragma once
// The one place where the system's input and window events enter the engine:
// called at the start of every main-loop turn, from waiting loops and from
// the keyboard's clearing operations. It drains SDL's queue, feeding the
// keyboard and the mouse, and handles the focus, the hot keys and quitting.

#include <cstdint>

union SDL_Event;

// Engine key codes of the special keys; every other key is its character.
enum : unsigned int {
    kKeyF5 = 2, kKeyHome = 5, kKeyUp = 6, kKeyPageUp = 7, kKeyBackspace = 8, kKeyDown = 10, kKeyLeft = 11,
    kKeyRight = 12, kKeyReturn = 13, kKeyEnd = 14, kKeyPageDown = 15, kKeyInsert = 16, kKeyDelete = 17,
    kKeyF1 = 19, kKeyF4 = 20, kKeyF7 = 21, kKeyF8 = 23, kKeyF10 = 25, kKeyF11 = 26, kKeyF6 = 28, kKeyF9 = 29,
    kKeyF2 = 30,
    kKeyEscape = 27, kKeySpace = 32,                    // characters, named for the default bindings
    // The modifier keys carry no character; they sit at the top of the code
    // space, where no keyboard layout types one.
    kKeyLeftShift = 500, kKeyRightShift = 501, kKeyLeftControl = 502, kKeyRightControl = 503,
    kKeyLeftAlt = 504, kKeyRightAlt = 505, kKeyLeftMeta = 506, kKeyRightMeta = 507,
    kKeyFirstModifier = kKeyLeftShift, kKeyLastModifier = kKeyRightMeta
};

void            ProcessSystemEvents();
unsigned int    fixUpKey(const SDL_Event& event);       // the engine key code of a key event
unsigned int    SDLKeyOfKeyCode(unsigned int code);     // the SDL key of a special code; 0 for a character
unsigned int    ConvertKeyMods(unsigned int sdlModifiers);  // the classic modifier word
bool            GetAppIsActive();                       // the application has the input focus

// What the game keeps when a quit event ends the process (its statistics).
// The shell installs it at start-up; with none installed nothing is saved.
typedef void    (*CSaveOnQuit)();
CSaveOnQuit     InstallSaveOnQuit(CSaveOnQuit save);    // the previous one

// Stops the sounds and their refill threads and ends the process with the
// code, without static destructors and without saving anything. A quit event
// ends through it after saving; the program's fatal errors end through it.
[[noreturn]] void EndProcessAtOnce(int code);
