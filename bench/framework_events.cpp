// The event pump against a bare SDL_PollEvent loop over the same events
// (SDL's dummy driver): an empty queue, as most turns of the main loop find
// it, and 100 queued events of typing and mouse work. Both sides push the same
// events each iteration, so the difference is what the pump adds per event.
#include <SDL.h>
#include <cstdlib>

#include "framework/EventPump.h"
#include "framework/Keyboard.h"

#include <benchmark/benchmark.h>

namespace {

__attribute__((constructor(101))) void HeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
}

const int kQueued = 100;

void StartVideo() {
    static bool s_Started = false;
    if (s_Started)
        return;
    SDL_Init(SDL_INIT_VIDEO);
    SDL_SetVideoMode(640, 480, 16, SDL_SWSURFACE);
    SDL_EnableUNICODE(1);
    s_Started = true;
}

// A quarter each of key presses (typed characters), key releases, pointer
// motions and left-button presses and releases.
void PushEvents() {
    for (int i = 0; i < kQueued; ++i) {
        SDL_Event event = {};
        switch (i % 4) {
        case 0:
        case 1:
            event.type = i % 4 == 0 ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.keysym.sym = SDLKey(SDLK_a + (i / 4) % 26);
            event.key.keysym.unicode = uint16_t('a' + (i / 4) % 26);
            break;
        case 2:
            event.type = SDL_MOUSEMOTION;
            event.motion.x = uint16_t(i);
            event.motion.y = uint16_t(2 * i);
            break;
        default:
            event.type = (i / 4) % 2 ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
            event.button.button = SDL_BUTTON_LEFT;
            break;
        }
        SDL_PushEvent(&event);
    }
}

void PumpEmpty(benchmark::State& state) {
    StartVideo();
    for (auto _ : state)
        ProcessSystemEvents();
}

void PollEmpty(benchmark::State& state) {
    StartVideo();
    SDL_Event event;
    for (auto _ : state)
        while (SDL_PollEvent(&event))
            benchmark::DoNotOptimize(event);
}

void PumpQueued(benchmark::State& state) {
    StartVideo();
    for (auto _ : state) {
        PushEvents();
        ProcessSystemEvents();
        CKeyboard::Instance()->ClearAsciiCharBuffer(kFlushNoPump);
    }
    state.SetItemsProcessed(state.iterations() * kQueued);
}

void PollQueued(benchmark::State& state) {
    StartVideo();
    SDL_Event event;
    for (auto _ : state) {
        PushEvents();
        while (SDL_PollEvent(&event))
            benchmark::DoNotOptimize(event);
        CKeyboard::Instance()->ClearAsciiCharBuffer(kFlushNoPump);
    }
    state.SetItemsProcessed(state.iterations() * kQueued);
}

} // namespace

BENCHMARK(PumpEmpty);
BENCHMARK(PollEmpty);
BENCHMARK(PumpQueued);
BENCHMARK(PollQueued);
