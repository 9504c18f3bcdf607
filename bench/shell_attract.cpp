// The attract mode for an hour: the program's own start-up, then the main
// menu left to itself for 216,000 frames (an hour on the frame clock) while
// the pointer rests on another button every 10 s and clicks empty space
// every 2 s (tests/integration/AttractSoak.h), on SDL's dummy driver and
// OpenAL's null back end. Reported: frames per second of the turns (events,
// update, draw), the mean and the 99th-percentile turn time, and the memory
// checks of the soak: the resident memory's spread past frame 20,000 (at most
// 1 MB) and the pattern changes whose descriptors or pooled pieces (the sound
// list's copies for overlapping plays counted apart, as sound_copies) differ
// from the first change to that pattern past frame 20,000 (none). A failed
// check fails the run (exit code 1) with the samples printed.
// "./brixelon.sh soak" builds and runs it; BRIX_SOAK_FRAMES sets another length.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "foundation/Platform.h"
#include "foundation/Rand.h"
#include "shell/Brixelon.h"
#include "shell/Entry.h"
#include "tests/integration/AttractSoak.h"
#include "bench/common/BenchHome.h"

using namespace Integration;

namespace {

const uint64_t kHour = 216000;
const uint64_t kSettledFrame = 20000;
const uint64_t kMostResidentSpread = 1024 * 1024;

bool s_Failed = false;

uint64_t FramesToRun() {
    const char* frames = std::getenv("BRIX_SOAK_FRAMES");
    return frames && *frames ? std::strtoull(frames, nullptr, 10) : kHour;
}

void BM_AttractSoak(benchmark::State& state) {
    for (auto _ : state) {
        if (SDL_Init(SDL_INIT_VIDEO) < 0) {
            state.SkipWithError("SDL_Init failed");
            s_Failed = true;
            return;
        }
        SetCurrentDirectoryToProgramDirectory();
        NetRand.Seed(0x5eed);
        LocalRand.Seed(0x10ca1);
        SetupGame();
        CBrixelon* game = pBrixelonTheGame;
        const uint64_t frames = FramesToRun();
        std::string verdict;
        {
            CAttractSoak soak(game);
            if (!soak.HasPlaces()) {
                verdict = "the main menu is not there to drive";
            } else {
                const auto start = std::chrono::steady_clock::now();
                soak.Run(frames, true);
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                std::vector<float> turns = soak.GetTurnSeconds();
                std::sort(turns.begin(), turns.end());
                const double p99 = turns.empty() ? 0.0 : turns[std::min(turns.size() - 1, turns.size() * 99 / 100)];
                const uint64_t spread = frames > kSettledFrame ? soak.ResidentSpreadFrom(kSettledFrame) : 0;
                state.counters["frames"] = double(frames);
                state.counters["fps"] = double(frames) / seconds;
                state.counters["mean_turn_ms"] = seconds * 1000.0 / double(frames);
                state.counters["p99_turn_ms"] = p99 * 1000.0;
                state.counters["pattern_changes"] = double(soak.GetChanges().size());
                state.counters["sound_copies"] = double(soak.GetMostSoundCopies());
                state.counters["resident_spread_kb"] = double(spread) / 1024.0;
                state.counters["descriptors"] = soak.GetSamples().empty() ? 0.0 : soak.GetSamples().back().m_OpenDescriptors;
                state.counters["pooled_pieces"] = soak.GetSamples().empty() ? 0.0 : double(soak.GetSamples().back().m_LivePieces);
                if (spread > kMostResidentSpread)
                    verdict += "the resident memory moved " + std::to_string(spread / 1024) + " KB past frame " +
                               std::to_string(kSettledFrame) + "\n";
                verdict += soak.ChangesThatDiffer(kSettledFrame);
                if (!verdict.empty())
                    std::fprintf(stderr, "%s%s", soak.Table().c_str(), verdict.c_str());
            }
        }
        delete game;
        SetCurrentDirectoryToProgramDirectory();
        if (!verdict.empty()) {
            state.SkipWithError("the soak's memory checks failed (see above)");
            s_Failed = true;
        }
    }
}
BENCHMARK(BM_AttractSoak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return s_Failed ? 1 : 0;
}
