#pragma once
// Input events made as the system makes them, pushed onto SDL's queue for the
// event pump to take: keys with their character, buttons, motion, quitting.

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "framework/EventPump.h"
#include "tests/common/QuietFork.h"

inline void PushKey(uint8_t type, SDLKey sym, uint16_t unicode, SDLMod mod = KMOD_NONE) {
    SDL_Event event = {};
    event.type = type;
    event.key.type = type;
    event.key.keysym.sym = sym;
    event.key.keysym.unicode = unicode;
    event.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

// A key pressed and let go, as typing it makes.
inline void PushTyped(SDLKey sym, uint16_t unicode, SDLMod mod = KMOD_NONE) {
    PushKey(SDL_KEYDOWN, sym, unicode, mod);
    PushKey(SDL_KEYUP, sym, unicode, mod);
}

inline void PushButton(uint8_t type, uint8_t button, uint16_t x = 0, uint16_t y = 0) {
    SDL_Event event = {};
    event.type = type;
    event.button.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

inline void PushMotion(uint16_t x, uint16_t y) {
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

inline void PushQuit() {
    SDL_Event event = {};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

// The exit code of a child process that runs prepare, then quits through the
// event pump as the player would; -1 when it did not exit by itself (a child
// still running after two minutes is killed, and the test fails saying so).
template <class Prepare>
int ExitCodeOfQuittingChild(Prepare prepare) {
    std::string why;
    const pid_t child = ForkQuietly(&why);
    if (child < 0) {
        ADD_FAILURE() << "the quitting child was not forked: " << why;
        return -1;
    }
    if (child == 0) {
        // The event queue lives in SDL's video layer; a test run on its own has none yet.
        if (!SDL_WasInit(SDL_INIT_VIDEO))
            SDL_Init(SDL_INIT_VIDEO);
        prepare();
        PushQuit();
        ProcessSystemEvents();
        _exit(3);                                       // not reached: quitting ends the process
    }
    int status = 0;
    for (int waited = 0; waited < 120 * 20; ++waited) {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(50000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ADD_FAILURE() << "the quitting child hung and was killed after 120 s";
    return -1;
}
