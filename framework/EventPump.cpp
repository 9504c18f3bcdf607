#include "framework/EventPump.h"

#include <SDL.h>

void ProcessSystemEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}
