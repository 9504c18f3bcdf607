// Every test program runs with a private home and headless devices, whether
// CTest starts it or a developer runs it by hand. This runs before any static
// initialiser of the system, which may already read the preferences folder.

#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor(101))) void SetTestEnvironment() {
    // The private home always wins: a test must never write to the user's own.
    // A played session asks for a fresh one (an absolute BRIX_SESSION_HOME),
    // so that every run of it starts as a first start does.
    const char* session = getenv("BRIX_SESSION_HOME");
    const char* home = session && session[0] == '/' ? session : BRIX_TEST_HOME;
    char folder[4096];
    setenv("HOME", home, 1);
    snprintf(folder, sizeof folder, "%s/.local/share", home);
    setenv("XDG_DATA_HOME", folder, 1);
    if (home == session) {
        snprintf(folder, sizeof folder, "%s/.config", home);
        setenv("XDG_CONFIG_HOME", folder, 1);
        snprintf(folder, sizeof folder, "%s/.cache", home);
        setenv("XDG_CACHE_HOME", folder, 1);
    }
    // Devices and folders default to the headless ones, but a caller may choose
    // others (a real display under Xvfb, another data folder).
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("BRIX_SOURCE_DIR", BRIX_SOURCE_DIR, 0);
    setenv("BRIX_DATA_DIR", BRIX_SOURCE_DIR "/data", 0);
}

}  // namespace
