#pragma once
// Timing helpers the benchmarks share: a steady clock's seconds, the median
// of a run's repetitions and frames timed beside a whole-screen copy.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

using BenchClock = std::chrono::steady_clock;

inline double Seconds(BenchClock::time_point from, BenchClock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : 0.5 * (values[half - 1] + values[half]);
}

// A whole 800 x 600 x 32 screen copied beside each timed frame: the frames'
// goals are ratios to that copy, which hold however fast the machine runs
// today. Frame(start) keeps the frame from start to now, then times one copy.
class CScreenCopyBeside {
public:
    CScreenCopyBeside() : m_From(kBytes, 1), m_To(kBytes, 0) {}

    double Frame(BenchClock::time_point start) {
        const BenchClock::time_point drawn = BenchClock::now();
        memcpy(m_To.data(), m_From.data(), kBytes);
        benchmark::ClobberMemory();
        const BenchClock::time_point copied = BenchClock::now();
        m_Frames.push_back(Seconds(start, drawn));
        m_Copies.push_back(Seconds(drawn, copied));
        return m_Frames.back();
    }
    size_t GetNumFrames() const { return m_Frames.size(); }
    double GetFrameMedian() const { return Median(m_Frames); }
    double GetCopyMedian() const { return Median(m_Copies); }
    double GetRatio() const {
        const double copy = GetCopyMedian();
        return copy > 0.0 ? GetFrameMedian() / copy : 0.0;
    }
    // The counters every such benchmark reports, in microseconds.
    void Report(benchmark::State& state, const char* frameCounter) const {
        state.counters[frameCounter] = GetFrameMedian() * 1e6;
        state.counters["memcpy_median_us"] = GetCopyMedian() * 1e6;
        state.counters["memcpy_ratio"] = GetRatio();
    }

private:
    static constexpr size_t kBytes = size_t(800) * 600 * 4;
    std::vector<uint8_t> m_From, m_To;
    std::vector<double>  m_Frames, m_Copies;
};
