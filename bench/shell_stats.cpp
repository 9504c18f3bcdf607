// The statistics file of a long-used installation: 13 players with 1,000
// finished games each. Saving and loading "Stats.dat" are held against zlib's
// own compress2 at level 6 of the same text and uncompress of the file's own
// bytes, each timed beside its own in the same run: the counters
// compress2_ratio and uncompress_ratio are the median save or load over the
// median zlib call (a load should stay within 2.5 times uncompress). The
// ranking of a finished game over every history stays within a millisecond.
// Its files are kept in a folder of its own under the build folder. Run pinned
// to one core, e.g.
//   taskset -c 2 build/bench/bench/bench_shell_stats --benchmark_repetitions=3

#include <benchmark/benchmark.h>

#include "bench/common/BenchTiming.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "foundation/File.h"
#include "shell/Stats.h"

namespace {

const int kPlayers = 13;
const int kGames = 1000;

using Clock = BenchClock;

// A working folder of its own under the build folder, and the statistics filled once.
struct CBenchStats {
    CBenchStats() {
        mkdir(BRIX_BENCH_HOME, 0755);
        std::string pattern = BRIX_BENCH_HOME "/stats-XXXXXX";
        if (!mkdtemp(&pattern[0]))
            abort();
        m_Folder = pattern;
        if (chdir(m_Folder.c_str()) != 0)
            abort();
        m_Stats.ResetToDefault();
        m_Stats.SetActiveRoundSetName(CJString("Brixelon Deep Realms Standard"));
        m_Stats.AddPlayer("Anonymous Guest");
        unsigned int seed = 140;
        for (int p = 0; p < kPlayers - 1; ++p)
            m_Stats.AddPlayer(("Player " + std::to_string(p)).c_str());
        for (int p = 0; p < kPlayers; ++p) {
            m_Stats.SelectCurrentPlayer(uint32_t(p));
            CPlayerStatsForRoundSet* record = m_Stats.GetCurrentPlayerStats();
            for (int g = 0; g < kGames; ++g) {
                CGameStats game;
                game.m_PointsScored = rand_r(&seed) % 200000;
                game.m_LevelOfDifficulty = rand_r(&seed) % 4;
                game.m_EndingRoundNumber = rand_r(&seed) % 120;
                game.m_SecondsPlayed = float(rand_r(&seed) % 7200) + 0.25f;
                game.m_StartTime = 133800000000000000LL + g * 100000000LL;
                game.m_EndTime = game.m_StartTime + 36000000000LL;
                game.m_GamesFinished = 1;
                record->AddToHistory(game);
            }
        }
        if (!m_Stats.WriteAscii("Plain.txt", kFileNativePath))
            abort();
        FILE* f = fopen("Plain.txt", "rb");
        char chunk[65536];
        size_t n;
        while ((n = fread(chunk, 1, sizeof(chunk), f)) > 0)
            m_Text.append(chunk, n);
        fclose(f);
        if (!m_Stats.Save())
            abort();
        // The file's own compressed bytes, past its record's header.
        FILE* saved = fopen("Stats.dat", "rb");
        std::string file;
        while ((n = fread(chunk, 1, sizeof(chunk), saved)) > 0)
            file.append(chunk, n);
        fclose(saved);
        const size_t header = 9;
        if (file.size() <= header || file[0] != 1)
            abort();
        m_Packed.assign(file.begin() + header, file.end());
    }
    ~CBenchStats() {
        const std::string command = "rm -rf '" + m_Folder + "'";
        if (system(command.c_str()) != 0)
            fprintf(stderr, "left %s\n", m_Folder.c_str());
    }

    CStats      m_Stats;
    std::string m_Folder;
    std::string m_Text;                 // the file's text before compression
    std::vector<Bytef> m_Packed;        // the zlib stream "Stats.dat" holds
};

CBenchStats& Bench() {
    static CBenchStats bench;
    return bench;
}

// Each save beside one compress2 of its text at level 6.
void BM_StatsSave(benchmark::State& state) {
    CStats& stats = Bench().m_Stats;
    const std::string& text = Bench().m_Text;
    std::vector<Bytef> out(compressBound(uLong(text.size())));
    std::vector<double> saves, compresses;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!stats.Save())
            state.SkipWithError("the statistics were not saved");
        const Clock::time_point saved = Clock::now();
        uLongf size = uLongf(out.size());
        if (compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 6) != Z_OK)
            state.SkipWithError("compress2 failed");
        benchmark::DoNotOptimize(out.data());
        const Clock::time_point compressed = Clock::now();
        state.SetIterationTime(Seconds(start, saved));
        saves.push_back(Seconds(start, saved));
        compresses.push_back(Seconds(saved, compressed));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["save_median_ms"] = Median(saves) * 1e3;
    state.counters["compress2_median_ms"] = Median(compresses) * 1e3;
    state.counters["compress2_ratio"] = Median(saves) / Median(compresses);
}
BENCHMARK(BM_StatsSave)->Unit(benchmark::kMillisecond)->UseManualTime();

// Each load (the statistics made, read and let go) beside one uncompress of
// the file's bytes into a buffer kept from call to call.
void BM_StatsLoad(benchmark::State& state) {
    const std::vector<Bytef>& packed = Bench().m_Packed;
    std::vector<Bytef> out(Bench().m_Text.size());
    std::vector<double> loads, uncompresses;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        {
            CStats read;
            if (!read.Load() || read.GetNumPlayers() != uint32_t(kPlayers))
                state.SkipWithError("the statistics were not read back");
        }
        const Clock::time_point loaded = Clock::now();
        uLongf size = uLongf(out.size());
        if (uncompress(out.data(), &size, packed.data(), uLong(packed.size())) != Z_OK || size != out.size())
            state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(out.data());
        const Clock::time_point unpacked = Clock::now();
        state.SetIterationTime(Seconds(start, loaded));
        loads.push_back(Seconds(start, loaded));
        uncompresses.push_back(Seconds(loaded, unpacked));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Bench().m_Text.size()));
    state.counters["load_median_ms"] = Median(loads) * 1e3;
    state.counters["uncompress_median_ms"] = Median(uncompresses) * 1e3;
    state.counters["uncompress_ratio"] = Median(loads) / Median(uncompresses);
}
BENCHMARK(BM_StatsLoad)->Unit(benchmark::kMillisecond)->UseManualTime();

// zlib alone on the same text: the measure the two above are held against.
void BM_ZlibCompress2Level6(benchmark::State& state) {
    const std::string& text = Bench().m_Text;
    std::vector<Bytef> out(compressBound(uLong(text.size())));
    for (auto _ : state) {
        uLongf size = uLongf(out.size());
        if (compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 6) != Z_OK)
            state.SkipWithError("compress2 failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ZlibCompress2Level6)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompress(benchmark::State& state) {
    const std::string& text = Bench().m_Text;
    std::vector<Bytef> packed(compressBound(uLong(text.size())));
    uLongf packedSize = uLongf(packed.size());
    compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 6);
    std::vector<Bytef> out(text.size());
    for (auto _ : state) {
        uLongf size = uLongf(out.size());
        if (uncompress(out.data(), &size, packed.data(), packedSize) != Z_OK)
            state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

// A finished game's overall and personal ranks over 13,000 games: at most a millisecond.
void BM_RankingOverEveryHistory(benchmark::State& state) {
    CStats& stats = Bench().m_Stats;
    uint32_t points = 0;
    for (auto _ : state) {
        points = (points + 7919) % 200000;
        const uint32_t overall = stats.GetNumberOfScoresBetterThan(points, kDifficultyHard) + 1;
        const uint32_t personal = stats.GetCurrentPlayerStats()->GetNumberOfScoresBetterThan(points, kDifficultyHard) + 1;
        benchmark::DoNotOptimize(overall + personal);
    }
}
BENCHMARK(BM_RankingOverEveryHistory)->Unit(benchmark::kMicrosecond);

} // namespace
