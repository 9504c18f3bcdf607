// The game on its shipped data, as the player runs it (SDL's dummy driver,
// OpenAL's null back end, a private home under the build folder):
// - one full frame of the sample set's dense round (316 bricks) with 10 balls
//   and the Deep Water theme's creatures at the animated detail level: the
//   playfield's update, the game's draw (background composite, dirty
//   rectangles, playfield) and the present to the screen. Beside each frame one
//   memcpy of a whole 800 x 600 x 32 screen is timed in the same run; the
//   counter memcpy_ratio is the median frame over the median copy.
// - the start to the first drawn frame of the round: the game object made (the
//   engine, the data folder's lists), the round laid and drawn once, from an
//   empty image cache and from the cache that start left.
// Run pinned to one core with repetitions, e.g.
//   taskset -c 2 build/bench/bench/shell/bench_shell_dense_round --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/integration/DenseRound.h"
#include "tests/integration/SampleRoundSet.h"
#include "tests/integration/ShippedGame.h"
#include "shell/BackgroundDetail.h"
#include "shell/RoundSet.h"
#include "shell/Stats.h"

using namespace Integration;

namespace {

// Before any static of the system reads the preferences folder: a home of the
// benchmark's own and the headless devices.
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

double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : 0.5 * (values[half - 1] + values[half]);
}

// The game's player, statistics and the sample round set, for one game's life.
struct CSession {
    CSession() {
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Benchmark");
        m_Stats.SetActiveRoundSetName("Sample Set");
        m_Set.Gather();
        m_pPreviousSet = CRoundSet::Active();
        CRoundSet::SetActive(&m_Set.m_Set);
        SetBackgroundDetailLevel(2);
    }
    ~CSession() {
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
    }
    int Dense() const {
        for (size_t i = 0; i < m_Set.m_Names.size(); ++i)
            if (m_Set.m_Names[i] == kDenseRound)
                return int(i);
        return -1;
    }

    CStats          m_Stats;
    CStats*         m_pPreviousStats = nullptr;
    CSampleRoundSet m_Set;
    CRoundSet*      m_pPreviousSet = nullptr;
};

const uint32_t kBalls = 10;

void BM_DenseRoundFrame(benchmark::State& state) {
    CShippedGame game;
    CSession session;
    const int round = session.Dense();
    CPlayfield playfield;
    if (round < 0 || !StartDenseRound(playfield, uint32_t(round), kBalls)) {
        state.SkipWithError("the dense round did not start");
        return;
    }
    const uint32_t laid = playfield.GetBrickList()->GetNum();
    std::vector<uint8_t> from(800 * 600 * 4, 1), to(800 * 600 * 4);
    std::vector<double> frames, copies;
    uint32_t restarts = 0;
    for (auto _ : state) {
        // A round worn down by the balls is laid again, out of the timing.
        if (playfield.GetBrickList()->GetNum() < laid * 3 / 4 || playfield.GetRoundNumber() != uint32_t(round)) {
            playfield.DestryAllSprites();
            StartDenseRound(playfield, uint32_t(round), kBalls);
            ++restarts;
        }
        TopUpDenseRoundBalls(playfield, kBalls);
        const Clock::time_point start = Clock::now();
        playfield.Update(kDenseStep);
        game.Draw();
        const Clock::time_point drawn = Clock::now();
        memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
        const Clock::time_point copied = Clock::now();
        frames.push_back(Seconds(start, drawn));
        copies.push_back(Seconds(drawn, copied));
        state.SetIterationTime(frames.back());
    }
    const double frame = Median(frames), copy = Median(copies);
    state.counters["frame_median_ms"] = frame * 1e3;
    state.counters["memcpy_median_ms"] = copy * 1e3;
    state.counters["memcpy_ratio"] = copy > 0.0 ? frame / copy : 0.0;
    state.counters["bricks"] = double(playfield.GetBrickList()->GetNum());
    state.counters["effects"] = double(playfield.GetFrontEffectsList()->GetNum() +
                                       playfield.GetMiddleEffectsList()->GetNum() +
                                       playfield.GetBackEffectsList()->GetNum());
    state.counters["relaid"] = double(restarts);
    playfield.DestryAllSprites();
}
BENCHMARK(BM_DenseRoundFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// From the game object's making to the round's first drawn frame; arg 0: the
// image cache emptied first, 1: the cache the previous start left.
void BM_StartToFirstFrame(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    if (warm) {                                         // a start that fills the cache
        CShippedGame game;
        CSession session;
        CPlayfield playfield;
        StartDenseRound(playfield, uint32_t(std::max(session.Dense(), 0)), 1);
        game.Draw();
        playfield.DestryAllSprites();
    }
    for (auto _ : state) {
        if (!warm)
            EmptyTheCaches();
        const Clock::time_point start = Clock::now();
        CShippedGame* game = new CShippedGame;
        const Clock::time_point loaded = Clock::now();
        {
            CSession session;
            CPlayfield playfield;
            if (session.Dense() < 0 || !StartDenseRound(playfield, uint32_t(session.Dense()), 1)) {
                state.SkipWithError("the dense round did not start");
                delete game;
                break;
            }
            game->Draw();
            const Clock::time_point drawn = Clock::now();
            state.SetIterationTime(Seconds(start, drawn));
            state.counters["engine_and_lists_ms"] = Seconds(start, loaded) * 1e3;
            state.counters["round_to_frame_ms"] = Seconds(loaded, drawn) * 1e3;
            playfield.DestryAllSprites();
        }
        delete game;
    }
}
BENCHMARK(BM_StartToFirstFrame)->ArgName("warm_cache")->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
