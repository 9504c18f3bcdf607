// The plotter laying a round: 200 and 2,000 red bricks of the shipped style
// on a grid 12 pixels apart, spawned hidden in a scrambled list order, laid
// one by one in a playfield's own world steps until the carriage parks.
// Every brick laid searches the whole brick list for the nearest still
// hidden one, so the laying is quadratic in the bricks; the search falls in
// the frame that finishes a brick. Each iteration lays the whole round and
// times every world step: "worst_frame_us" is the slowest step of all by the
// wall clock; "worst_frame_least_us" the slowest step when each step is
// charged its least processor time over the five layings (the step's own
// cost, without the interruptions of a busy machine); "p999_frame_cpu_us"
// the 99.9th percentile of the last laying's steps in processor time;
// "mean_frame_us" the average; "worst_layer_least_us" the slowest of the
// layer's own updates (the search) charged the same way; "start_us" the layer's start,
// which spawns the round and makes the first search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <time.h>

#include "bench/BrickBenchData.h"
#include "bricks/BrickDestructible.h"
#include "bricks/BrickLayer.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickPlayfieldServices.h"
#include "bricks/BrickStyleSheetArray.h"
#include "foundation/File.h"
#include "framework/LayeredSprite.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "playfield/Playfield.h"
#include "sound/SoundList.h"

namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::time_point since) {
    return std::chrono::duration<double, std::micro>(Clock::now() - since).count();
}

// The thread's own processor time: a step the scheduler interrupts is not charged for the wait.
double ThreadMicroseconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) * 1e-3;
}

void MountSampleData() {
    MountBrickSampleData();
    InstallBrickPlayfieldServices();
}

// The plotter with its own updates timed.
class CTimedPlotter : public CBrickLayerZentraPloter {
public:
    void Update() override {
        const double start = ThreadMicroseconds();
        CBrickLayerZentraPloter::Update();
        m_Times.push_back(ThreadMicroseconds() - start);
    }
    std::vector<double> m_Times;                        // processor time of each update
};

// Each step's least time so far.
void LeastOf(std::vector<double>* least, const std::vector<double>& times) {
    if (least->empty())
        *least = times;
    for (size_t i = 0; i < least->size() && i < times.size(); ++i)
        (*least)[i] = std::min((*least)[i], times[i]);
}

void BM_PlotterLaysRound(benchmark::State& state) {
    MountSampleData();
    const int count = int(state.range(0));
    CBrickLayout round;
    for (int i = 0; i < count; ++i) {
        // Fifty to a row, 12 pixels apart, in a list order unrelated to the places.
        const int cell = int((int64_t(i) * 7919) % count);
        round.AddBrick(NewNormalBrick(CFPoint(float(cell % 50) * 12.0f, float(cell / 50) * 12.0f)));
    }
    CPlayfield playfield;
    playfield.SetMenuRoundIndex(0);                     // the end gives no ball: only the laying is measured
    CTimedPlotter plotter;
    playfield.SetBrickLayer(&plotter);
    double worst = 0.0, total = 0.0, start = 0.0, laid = 0.0;
    uint64_t frames = 0;
    std::vector<double> cpu, best, bestLayer;           // each step's processor time; its least over the layings
    cpu.reserve(size_t(count) * 8);
    plotter.m_Times.reserve(size_t(count) * 8);
    for (auto _ : state) {
        cpu.clear();
        plotter.m_Times.clear();
        Clock::time_point began = Clock::now();
        plotter.StartLayingBricks(&round);
        start = std::max(start, Microseconds(began));
        while (plotter.IsStillLaying()) {
            began = Clock::now();
            const double cpuBegan = ThreadMicroseconds();
            playfield.Update(1.0f / 60.0f);
            cpu.push_back(ThreadMicroseconds() - cpuBegan);
            const double us = Microseconds(began);
            worst = std::max(worst, us);
            total += us;
            ++frames;
        }
        laid += double(plotter.GetBricksLaid());
        // Every laying of the round takes the same steps, so a step's least time
        // over the layings is its own cost without the machine's interruptions.
        LeastOf(&best, cpu);
        LeastOf(&bestLayer, plotter.m_Times);
    }
    if (laid != double(count) * double(state.iterations()))
        state.SkipWithError("the plotter did not lay every brick");
    state.counters["worst_frame_us"] = worst;
    if (!best.empty())
        state.counters["worst_frame_least_us"] = *std::max_element(best.begin(), best.end());
    std::sort(cpu.begin(), cpu.end());
    if (!cpu.empty())
        state.counters["p999_frame_cpu_us"] = cpu[cpu.size() * 999 / 1000];
    state.counters["mean_frame_us"] = frames ? total / double(frames) : 0.0;
    if (!bestLayer.empty())
        state.counters["worst_layer_least_us"] = *std::max_element(bestLayer.begin(), bestLayer.end());
    state.counters["start_us"] = start;
    state.counters["frames"] = double(frames) / double(state.iterations());
    playfield.SetBrickLayer(nullptr);
}
BENCHMARK(BM_PlotterLaysRound)->Arg(200)->Arg(2000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
