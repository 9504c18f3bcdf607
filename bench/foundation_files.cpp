// Reading lines from a large text file (disk buffer, and whole file in memory),
// and a case-insensitive name lookup that misses.
#include "foundation/File.h"
#include "foundation/JString.h"
#include "foundation/PathUtils.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int kLines = 100000;

// A temporary folder with a large text file and a data folder of many names.
struct CBenchFolder {
    std::string m_Root;
    CBenchFolder() {
        char pattern[] = BRIX_BENCH_TMP "/brix-bench-XXXXXX";
        if (!mkdtemp(pattern))
            abort();
        m_Root = pattern;
        FILE* f = fopen((m_Root + "/lines.txt").c_str(), "wb");
        for (int i = 0; i < kLines; ++i)
            fprintf(f, "\tProperty Name %d\t= some value of moderate length, %d\r\n", i, i * 7);
        fclose(f);
        mkdir((m_Root + "/Data").c_str(), 0700);
        mkdir((m_Root + "/Data/Frames").c_str(), 0700);
        for (int i = 0; i < 500; ++i) {
            char name[64];
            snprintf(name, sizeof(name), "/Data/Frames/Frame %03d.tga", i);
            fclose(fopen((m_Root + name).c_str(), "wb"));
        }
        // Data folders are not written while the game runs: give them an old time.
        const timespec old[2] = { { 0, UTIME_OMIT }, { time(nullptr) - 3600, 0 } };
        for (const char* folder : { "", "/Data", "/Data/Frames" })
            utimensat(AT_FDCWD, (m_Root + folder).c_str(), old, 0);
    }
    ~CBenchFolder() {
        std::string command = "rm -rf '" + m_Root + "'";
        if (system(command.c_str()) != 0)
            fprintf(stderr, "could not remove %s\n", m_Root.c_str());
    }
};

CBenchFolder& Folder() {
    static CBenchFolder folder;
    return folder;
}

void ReadLines(benchmark::State& state, unsigned int flags) {
    const std::string path = Folder().m_Root + "/lines.txt";
    int64_t lines = 0;
    for (auto _ : state) {
        CFile file;
        if (!file.Open(path.c_str(), flags | kFileRead))
            abort();
        CJString line;
        while (file.ReadLine(&line)) {
            benchmark::DoNotOptimize(line.GetCharPtr());
            ++lines;
        }
    }
    state.SetItemsProcessed(lines);
}

void BM_ReadLinesDisk(benchmark::State& state) { ReadLines(state, 0); }
void BM_ReadLinesMemory(benchmark::State& state) { ReadLines(state, kFileReadIntoMemory); }

// The first question after a miss lists the folders; later ones use the cached listings.
void BM_CaseInsensitiveMiss(benchmark::State& state) {
    if (chdir(Folder().m_Root.c_str()) != 0)
        abort();
    for (auto _ : state)
        benchmark::DoNotOptimize(FileExists("data/frames/Frame 999.TGA"));
}

void BM_CaseInsensitiveHit(benchmark::State& state) {
    if (chdir(Folder().m_Root.c_str()) != 0)
        abort();
    for (auto _ : state)
        benchmark::DoNotOptimize(FileExists("data/frames/FRAME 250.tga"));
}

BENCHMARK(BM_ReadLinesDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaseInsensitiveMiss);
BENCHMARK(BM_CaseInsensitiveHit);

} // namespace
