// The platform's entry: the argument vector is kept for the command line,
// then the game's entry takes over (and never returns after a good start).
#include "foundation/Platform.h"
#include "shell/Entry.h"

int main(int argc, char** argv) {
    HalSetProgramArguments(argc, argv);
    return SDL_main(argc, argv);
}
