// The program's start on its shipped data (SDL's dummy driver, OpenAL's null
// back end, a private home under the build folder):
// - SetupGame to the first presented frame of the main menu, run in this
//   process: the game object, its data, the splash, the main menu and the
//   turns of the main loop up to the first frame drawn in main-menu mode.
//   The time the splash's slide show spends waiting out its minimum display
//   time and fading (on the real clock) is left out of the measured time and
//   reported apart (splash_s); the game screen's 0.5 s fade-up runs by update
//   after the first frame and is never waited for. Warm: from the image cache
//   a first, untimed start left; cold: the image cache emptied before each
//   start (the system's own file cache stays warm).
// - The program itself run with "/exit" (a whole load, no play), from the
//   image cache a first run left: fork, exec and wait.
// Run pinned to one core, e.g.
//   taskset -c 2 build/bench/bench/shell/bench_shell_startup --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/Platform.h"
#include "framework/SlideShow.h"
#include "shell/Brixelon.h"
#include "shell/Entry.h"
#include "shell/MainMenu.h"

namespace {

__attribute__((constructor(101))) void SetBenchEnvironment() {
    setenv("HOME", BRIX_TEST_HOME, 1);
    setenv("XDG_DATA_HOME", BRIX_TEST_HOME "/.local/share", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The game's own image cache, emptied: a cold start.
void EmptyTheImageCache() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(BRIX_TEST_HOME "/Cache", ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

// One start to the first main-menu frame: the seconds of work and, apart,
// those the splash spent waiting and fading.
void StartOnce(double* work, double* splash) {
    const double waitedBefore = CSlideShow::GetSecondsWaitedAndFaded();
    const Clock::time_point start = Clock::now();
    SetupGame();
    CBrixelon* game = pBrixelonTheGame;
    const uint32_t drawn = game->GetDrawCount();
    while (game->GetDrawCount() == drawn || !game->IsInMainMenuMode())
        RunMainLoopTurn();
    const Clock::time_point end = Clock::now();
    benchmark::DoNotOptimize(CBrixelonMainMenu::GetLive());
    *splash = CSlideShow::GetSecondsWaitedAndFaded() - waitedBefore;
    *work = Seconds(start, end) - *splash;
    delete game;
    SetCurrentDirectoryToProgramDirectory();
}

void StartToTheFirstMainMenuFrame(benchmark::State& state, bool cold) {
    SetCurrentDirectoryToProgramDirectory();
    double work = 0.0, splash = 0.0, splashTotal = 0.0;
    if (!cold)
        StartOnce(&work, &splash);                      // fills the image cache
    for (auto _ : state) {
        if (cold)
            EmptyTheImageCache();
        StartOnce(&work, &splash);
        state.SetIterationTime(work);
        splashTotal += splash;
    }
    state.counters["splash_s"] = state.iterations() ? splashTotal / double(state.iterations()) : 0.0;
    state.counters["goal_s"] = 0.25;
}

void BM_StartToTheFirstMainMenuFrameWarm(benchmark::State& state) {
    StartToTheFirstMainMenuFrame(state, false);
}
BENCHMARK(BM_StartToTheFirstMainMenuFrameWarm)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_StartToTheFirstMainMenuFrameCold(benchmark::State& state) {
    StartToTheFirstMainMenuFrame(state, true);
}
BENCHMARK(BM_StartToTheFirstMainMenuFrameCold)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// The program beside this benchmark's own binary, sharing its "Data".
std::string ProgramBeside() {
    const std::filesystem::path here = std::filesystem::canonical("/proc/self/exe").parent_path();
    const std::filesystem::path linked = here / "Brixelon";
    std::error_code error;
    std::filesystem::remove(linked, error);
    std::filesystem::create_hard_link(BRIX_PROGRAM, linked, error);
    if (error)
        std::filesystem::copy_file(BRIX_PROGRAM, linked, error);
    return linked.string();
}

int RunExit(const std::string& program) {
    const pid_t child = fork();
    if (child == 0) {
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr))
            _exit(122);
        execl(program.c_str(), program.c_str(), "/exit", static_cast<char*>(nullptr));
        _exit(121);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_ExecBrixelonExit(benchmark::State& state) {
    const std::string program = ProgramBeside();
    if (RunExit(program) != 0) {            // the image cache filled, and the program runs at all
        state.SkipWithError("Brixelon /exit did not end with 0");
        return;
    }
    for (auto _ : state)
        if (RunExit(program) != 0)
            state.SkipWithError("Brixelon /exit did not end with 0");
}
BENCHMARK(BM_ExecBrixelonExit)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
