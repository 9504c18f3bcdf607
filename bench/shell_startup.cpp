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
// - LoadGameData alone on the shipped data, loose (the data folder) and
//   packed (the data stored in "Data.ZIP" beside a copy of this program, with
//   "Credits.txt", which makes the load read everything at once; run in a
//   process of its own in that folder), from a warm and from an emptied image
//   cache. What its slide show spends waiting out the splash's minimum display
//   time and fading out is left out and reported apart (splash_s).
// - The program itself run with "/exit" (a whole load, no play), from the
//   image cache a first run left: fork, exec and wait.
// Run pinned to one core, e.g.
//   taskset -c 2 build/bench/bench/shell/bench_shell_startup --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "drawing/FontBitmap.h"
#include "foundation/Platform.h"
#include "framework/SlideShow.h"
#include "shell/Brixelon.h"
#include "shell/Entry.h"
#include "shell/MainMenu.h"
#include "bench/common/BenchHome.h"

namespace {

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

// ---- LoadGameData ---------------------------------------------------------------------------------------

// One load as the program makes it: the game object with its splash, then
// its data; the seconds of the load's own work and, apart, those its slide
// show spent waiting and fading.
void LoadOnce(double* work, double* splash) {
    CFontBitmap::SGetClassInfo();
    pSplashScreenSlideShow = new CSlideShow;
    CBrixelon* game = new CBrixelon(pSplashScreenSlideShow);
    const double waitedBefore = CSlideShow::GetSecondsWaitedAndFaded();
    const Clock::time_point start = Clock::now();
    game->LoadGameData(pSplashScreenSlideShow);         // lets the splash go
    const Clock::time_point end = Clock::now();
    pSplashScreenSlideShow = nullptr;
    *splash = CSlideShow::GetSecondsWaitedAndFaded() - waitedBefore;
    *work = Seconds(start, end) - *splash;
    delete game;
    SetCurrentDirectoryToProgramDirectory();
}

// count loads in this program's folder, the first untimed when warm; their
// seconds of work and of the slide show, a pair a line.
std::vector<std::pair<double, double>> LoadSeveral(int count, bool cold) {
    SetCurrentDirectoryToProgramDirectory();
    std::vector<std::pair<double, double>> loads;
    double work = 0.0, splash = 0.0;
    if (!cold)
        LoadOnce(&work, &splash);                       // fills the image cache
    for (int i = 0; i < count; ++i) {
        if (cold)
            EmptyTheImageCache();
        LoadOnce(&work, &splash);
        loads.emplace_back(work, splash);
    }
    return loads;
}

void ReportLoads(benchmark::State& state, const std::vector<std::pair<double, double>>& loads) {
    size_t next = 0;
    double splashTotal = 0.0;
    for (auto _ : state) {
        if (next >= loads.size()) {
            state.SkipWithError("fewer loads than iterations");
            break;
        }
        state.SetIterationTime(loads[next].first);
        splashTotal += loads[next].second;
        ++next;
    }
    state.counters["splash_s"] = next ? splashTotal / double(next) : 0.0;
}

const int kLoads = 3;

void BM_LoadGameDataLoose(benchmark::State& state) {
    ReportLoads(state, LoadSeveral(kLoads, state.range(0) != 0));
}
BENCHMARK(BM_LoadGameDataLoose)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Iterations(kLoads)
    ->Unit(benchmark::kMillisecond);

// The packed loads run in a copy of this program in the packed folder: the
// archives are mounted from the program's own folder.
const char kPackedResults[] = "BRIX_BENCH_PACKED_RESULTS";

void PackedChildLoads(benchmark::State& state) {
    const char* results = getenv(kPackedResults);
    const bool cold = getenv("BRIX_BENCH_PACKED_COLD") && *getenv("BRIX_BENCH_PACKED_COLD") == '1';
    for (auto _ : state) {
        std::ofstream out(results);
        for (const auto& load : LoadSeveral(kLoads, cold))
            out << load.first << ' ' << load.second << '\n';
    }
}
const bool s_PackedChildRegistered =
    getenv(kPackedResults) &&
    benchmark::RegisterBenchmark("PackedChildLoads", PackedChildLoads)->Iterations(1) != nullptr;

std::string MakePackedFolder() {
    const std::filesystem::path folder = std::filesystem::path(BRIX_TEST_HOME) / "packed-install";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder / "Data");
    std::filesystem::create_directories(std::filesystem::path(BRIX_TEST_HOME) / "Cache", ignored);
    std::filesystem::create_directory_symlink(std::filesystem::path(BRIX_TEST_HOME) / "Cache",
                                              folder / "Data" / "Cache");
    const std::string zip = "cd '" BRIX_SOURCE_DIR "/data' && zip -q -0 -r '" + (folder / "Data.ZIP").string() +
                            "' Interface Resources Sounds Music Credits.txt -x '*/.*'";
    if (std::system(zip.c_str()) != 0)
        return "";
    std::filesystem::copy_file(std::filesystem::canonical("/proc/self/exe"), folder / "bench_shell_startup");
    return folder.string();
}

void BM_LoadGameDataPacked(benchmark::State& state) {
    static const std::string folder = MakePackedFolder();
    if (folder.empty()) {
        state.SkipWithError("the shipped data could not be zipped (zip installed?)");
        return;
    }
    const std::string results = folder + "/loads.txt";
    std::remove(results.c_str());
    const pid_t child = fork();
    if (child == 0) {
        setenv(kPackedResults, results.c_str(), 1);
        setenv("BRIX_BENCH_PACKED_COLD", state.range(0) ? "1" : "0", 1);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr))
            _exit(122);
        const std::string program = folder + "/bench_shell_startup";
        execl(program.c_str(), program.c_str(), "--benchmark_filter=PackedChildLoads", static_cast<char*>(nullptr));
        _exit(121);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<std::pair<double, double>> loads;
    std::ifstream in(results);
    double work = 0.0, splash = 0.0;
    while (in >> work >> splash)
        loads.emplace_back(work, splash);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || loads.empty()) {
        state.SkipWithError("the loads in the packed folder failed");
        return;
    }
    ReportLoads(state, loads);
}
BENCHMARK(BM_LoadGameDataPacked)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Iterations(kLoads)
    ->Unit(benchmark::kMillisecond);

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
