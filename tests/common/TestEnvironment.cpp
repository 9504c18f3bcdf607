// Every test program runs with a private home and headless devices, whether
// CTest starts it or a developer runs it by hand. This runs before any static
// initialiser of the system, which may already read the preferences folder.

#include <cstdlib>

namespace {

__attribute__((constructor(101))) void SetTestEnvironment() {
    // The private home always wins: a test must never write to the user's own.
    setenv("HOME", BRIX_TEST_HOME, 1);
    setenv("XDG_DATA_HOME", BRIX_TEST_HOME "/.local/share", 1);
    // Devices and folders default to the headless ones, but a caller may choose
    // others (a real display under Xvfb, another data folder).
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("BRIX_SOURCE_DIR", BRIX_SOURCE_DIR, 0);
    setenv("BRIX_DATA_DIR", BRIX_SOURCE_DIR "/data", 0);
}

}  // namespace
