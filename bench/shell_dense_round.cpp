// The game on its shipped data, as the player runs it (SDL's dummy driver,
// OpenAL's null back end, a private home under the build folder):
// - one full frame of the sample set's dense round (316 bricks) with 10 balls
//   and the Deep Water theme's creatures at the animated detail level: the
//   playfield's update, the game's draw (background composite, dirty
//   rectangles, playfield) and the present to the screen. Beside each frame one
//   memcpy of a whole 800 x 600 x 32 screen is timed in the same run; the
//   counter memcpy_ratio is the median frame over the median copy.
// - the same frame on the standard set's densest round (the round of "Rounds/
//   Deep Realms/" with the most bricks, the Deep Water theme's), 10 balls, at
//   the animated detail level: the player's campaign at its heaviest. Its
//   frame is meant to stay within 0.8 ms.
// - the start to the first drawn frame of the round: the game object made (the
//   engine, the data folder's lists), the round laid and drawn once, from an
//   empty image cache and from the cache that start left.
// - the game object's step and frame together (Update, then Draw) in three
//   states: the main menu over a round of 8 balls, the dense round with the
//   scoreboard's advertisement turning, and the dense round frozen under the
//   pause menu; mean and 99th percentile, with the pixels of the dirty
//   rectangles copied per frame.
// - the whole background composite rebuilt, against one 800 x 600 x 32 memcpy
//   and the playfield's own background draw (composite_over_memcpy counts
//   what the rebuild costs beyond the playfield's draw, in memcpys).
// Run pinned to one core with repetitions, e.g.
//   taskset -c 2 build/bench/bench/shell/bench_shell_dense_round --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include "bench/common/BenchTiming.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "drawing/DirtyRectFrame.h"
#include "images/Frame.h"
#include "shell/MainMenu.h"
#include "shell/ScoreboardAdvertisement.h"
#include "tests/integration/DenseRound.h"
#include "tests/integration/SampleRoundSet.h"
#include "tests/integration/ShippedGame.h"
#include "shell/BackgroundDetail.h"
#include "shell/RoundSet.h"
#include "shell/Stats.h"
#include "bench/common/BenchHome.h"

using namespace Integration;

namespace {

using Clock = BenchClock;

// The game's player, statistics and a round set of one folder (by default
// the sample set), for one game's life.
struct CSession {
    explicit CSession(const char* folder = CSampleRoundSet::kFolder, const char* setName = "Sample Set") {
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Benchmark");
        m_Stats.SetActiveRoundSetName(setName);
        m_Set.Gather(folder);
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
    // The round with the most bricks as laid in its file; -1 for an empty set.
    int Densest() {
        int densest = -1;
        for (uint32_t i = 0; i < m_Set.m_Set.GetNumItems(); ++i)
            if (densest < 0 || m_Set.m_Set.GetRound(i)->GetNumBricks() >
                                   m_Set.m_Set.GetRound(uint32_t(densest))->GetNumBricks())
                densest = int(i);
        return densest;
    }

    CStats          m_Stats;
    CStats*         m_pPreviousStats = nullptr;
    CSampleRoundSet m_Set;
    CRoundSet*      m_pPreviousSet = nullptr;
};

const uint32_t kBalls = 10;

// One frame (the playfield's update, the game's draw and present) of the
// session's round with kBalls balls, timed beside a whole-screen memcpy.
void TimeRoundFrames(benchmark::State& state, CShippedGame& game, int round) {
    CPlayfield playfield;
    if (round < 0 || !StartDenseRound(playfield, uint32_t(round), kBalls)) {
        state.SkipWithError("the dense round did not start");
        return;
    }
    const uint32_t laid = playfield.GetBrickList()->GetNum();
    CScreenCopyBeside frames;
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
        state.SetIterationTime(frames.Frame(start));
    }
    frames.Report(state, "frame_median_us");
    state.counters["bricks"] = double(playfield.GetBrickList()->GetNum());
    state.counters["effects"] = double(playfield.GetFrontEffectsList()->GetNum() +
                                       playfield.GetMiddleEffectsList()->GetNum() +
                                       playfield.GetBackEffectsList()->GetNum());
    state.counters["relaid"] = double(restarts);
    playfield.DestryAllSprites();
}

void BM_DenseRoundFrame(benchmark::State& state) {
    CShippedGame game;
    CSession session;
    TimeRoundFrames(state, game, session.Dense());
}
BENCHMARK(BM_DenseRoundFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The standard set's densest round, as the player's campaign lays it.
void BM_StandardSetDensestRoundFrame(benchmark::State& state) {
    CShippedGame game;
    CSession session(CSampleRoundSet::kDeepRealms, "Brixelon Deep Realms Standard");
    const int round = session.Densest();
    if (round >= 0)
        state.SetLabel(session.m_Set.m_Names[size_t(round)]);
    TimeRoundFrames(state, game, round);
}
BENCHMARK(BM_StandardSetDensestRoundFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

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

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

// The pixels the last frame copied out: the dirty cells of the page just shown.
double CopiedPixels(CDirtyRectFrame* buffer) {
    const uint32_t pages = buffer->GetNumBuffers();
    const uint32_t shown = (buffer->GetCurrentBuffer() + pages - 1) % pages;
    const CDirtyRects& grid = buffer->GetLastCopiedGrid(shown);
    double cells = 0.0;
    for (uint32_t y = 0; y < grid.GetCellsDown(); ++y)
        for (uint32_t x = 0; x < grid.GetCellsAcross(); ++x)
            cells += grid.IsDirty(x, y) ? 1.0 : 0.0;
    return cells * grid.GetCellWidth() * grid.GetCellHeight();
}

// Arg 0: the main menu over a round of 8 balls; 1: the dense round with the
// advertisement turning; 2: the dense round under the pause menu.
void BM_GameUpdateAndDraw(benchmark::State& state) {
    const int scene = int(state.range(0));
    CShippedGame game;
    CSession session;
    const int round = session.Dense();
    CPlayfield playfield;
    const uint32_t balls = scene == 0 ? 8 : kBalls;
    if (round < 0 || !StartDenseRound(playfield, uint32_t(round), balls)) {
        state.SkipWithError("the dense round did not start");
        return;
    }
    if (scene == 0) {
        game.ActivatMainMenu();
    } else {
        game.StartNewGame(1, 0);                      // the game's mode; the round is the benchmark's
        if (scene == 2)
            game.OpenPauseMenu();
    }
    const uint32_t laid = playfield.GetBrickList()->GetNum();
    std::vector<double> frames, pixels;
    uint32_t frameCount = 0;
    for (auto _ : state) {
        if (playfield.GetBrickList()->GetNum() < laid * 3 / 4 || playfield.GetRoundNumber() != uint32_t(round)) {
            playfield.DestryAllSprites();
            StartDenseRound(playfield, uint32_t(round), balls);
        }
        TopUpDenseRoundBalls(playfield, balls);
        if (scene == 1 && game.GetAdvertisement() && frameCount % 60 == 0)
            game.GetAdvertisement()->ForceRotation();  // a turn each second
        ++frameCount;
        const Clock::time_point start = Clock::now();
        game.Update(kDenseStep);
        game.Draw();
        const Clock::time_point drawn = Clock::now();
        frames.push_back(Seconds(start, drawn));
        pixels.push_back(CopiedPixels(game.GetpGameBufferFrame()));
        state.SetIterationTime(frames.back());
    }
    double sum = 0.0, copied = 0.0;
    for (size_t i = 0; i < frames.size(); ++i) {
        sum += frames[i];
        copied += pixels[i];
    }
    state.counters["mean_ms"] = frames.empty() ? 0.0 : sum / double(frames.size()) * 1e3;
    state.counters["p99_ms"] = Percentile(frames, 0.99) * 1e3;
    state.counters["dirty_pixels_per_frame"] = frames.empty() ? 0.0 : copied / double(frames.size());
    CBrixelonMainMenu::CloseIfOpen();
    if (CJWindow* root = game.GetRootJWindow())
        root->CloseAllChildren();
    game.SetModeLimbo();
    playfield.DestryAllSprites();
}
BENCHMARK(BM_GameUpdateAndDraw)->ArgName("scene")->Arg(0)->Arg(1)->Arg(2)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The whole composite rebuilt; beside it the playfield's own background draw
// into a plain frame and one whole-screen memcpy.
void BM_CompositeRebuild(benchmark::State& state) {
    CShippedGame game;
    CSession session;
    const int round = session.Dense();
    CPlayfield playfield;
    if (round < 0 || !StartDenseRound(playfield, uint32_t(round), 1)) {
        state.SkipWithError("the dense round did not start");
        return;
    }
    game.StartNewGame(1, 0);
    CFrame plain;
    plain.Initialize(800, 600, 32);
    std::vector<uint8_t> from(800 * 600 * 4, 1), to(800 * 600 * 4);
    std::vector<double> rebuilds, backgrounds, copies;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        game.InvalidateWholeBackground();
        game.MakeBackgroundCompositeFrame();
        const Clock::time_point rebuilt = Clock::now();
        playfield.MakeBackgroundCompositeFrame(&plain, GetBackgroundDetailLevel());
        const Clock::time_point background = Clock::now();
        memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
        const Clock::time_point copied = Clock::now();
        rebuilds.push_back(Seconds(start, rebuilt));
        backgrounds.push_back(Seconds(rebuilt, background));
        copies.push_back(Seconds(background, copied));
        state.SetIterationTime(rebuilds.back());
    }
    const double rebuild = Median(rebuilds), own = Median(backgrounds), copy = Median(copies);
    state.counters["rebuild_median_ms"] = rebuild * 1e3;
    state.counters["playfield_background_ms"] = own * 1e3;
    state.counters["memcpy_median_ms"] = copy * 1e3;
    state.counters["composite_over_memcpy"] = copy > 0.0 ? (rebuild - own) / copy : 0.0;
    game.SetModeLimbo();
    playfield.DestryAllSprites();
}
BENCHMARK(BM_CompositeRebuild)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
