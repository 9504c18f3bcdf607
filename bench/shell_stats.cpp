// The statistics file of a long-used installation: 13 players with 1,000
// finished games each. Saving and loading "Stats.dat" are held against zlib's
// own compress2 at level 6 and uncompress of the same text (the file layer's
// work beyond zlib should stay within three times it), and the ranking of a
// finished game over every history within a millisecond.

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/File.h"
#include "shell/Stats.h"

namespace {

const int kPlayers = 13;
const int kGames = 1000;

// A working folder of its own, and the statistics filled once.
struct CBenchStats {
    CBenchStats() {
        char pattern[] = "/tmp/brix-bench-stats-XXXXXX";
        if (!mkdtemp(pattern))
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
    }
    ~CBenchStats() {
        const std::string command = "rm -rf '" + m_Folder + "'";
        if (system(command.c_str()) != 0)
            fprintf(stderr, "left %s\n", m_Folder.c_str());
    }

    CStats      m_Stats;
    std::string m_Folder;
    std::string m_Text;                 // the file's text before compression
};

CBenchStats& Bench() {
    static CBenchStats bench;
    return bench;
}

void BM_StatsSave(benchmark::State& state) {
    CStats& stats = Bench().m_Stats;
    for (auto _ : state)
        if (!stats.Save())
            state.SkipWithError("the statistics were not saved");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Bench().m_Text.size()));
}
BENCHMARK(BM_StatsSave)->Unit(benchmark::kMillisecond);

void BM_StatsLoad(benchmark::State& state) {
    Bench();
    for (auto _ : state) {
        CStats read;
        if (!read.Load() || read.GetNumPlayers() != uint32_t(kPlayers))
            state.SkipWithError("the statistics were not read back");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Bench().m_Text.size()));
}
BENCHMARK(BM_StatsLoad)->Unit(benchmark::kMillisecond);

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
