#pragma once
// Included once by a benchmark that plays the game: before any static of the
// system reads the preferences folder, a home of the benchmark's own (under
// the build folder, BRIX_TEST_HOME) and the headless devices.

#include <cstdlib>

namespace {

__attribute__((constructor(101))) void SetBenchHome() {
    setenv("HOME", BRIX_TEST_HOME, 1);
    setenv("XDG_DATA_HOME", BRIX_TEST_HOME "/.local/share", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
}

} // namespace
