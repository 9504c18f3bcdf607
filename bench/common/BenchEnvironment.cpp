// Every benchmark program writes under the build folder only: before any
// static of the system runs, the home and XDG folders, the temporary folder
// and the working folder are set to folders of the build's benchmark home. A
// benchmark's own start-up that chose a home below it keeps that home.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

__attribute__((constructor(101))) void KeepWritesInTheBuildFolder() {
    const std::string home = BRIX_BENCH_HOME;
    for (const char* folder : {"", "/tmp", "/work", "/.local", "/.local/share", "/.config", "/.cache"})
        mkdir((home + folder).c_str(), 0755);
    const char* chosen = getenv("HOME");
    if (!chosen || std::string(chosen).compare(0, home.size(), home) != 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    }
    setenv("TMPDIR", (home + "/tmp").c_str(), 1);
    if (chdir((home + "/work").c_str()) != 0)
        abort();
}

} // namespace
