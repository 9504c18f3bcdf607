// Object-file lists over a synthetic data set of 5,000 object files: naming
// every item (the enumeration of the first use) and loading every item, with
// the files loose below the data folder or stored in a data-folder archive.
#include "backgrounds/BackgroundDefinitionList.h"
#include "foundation/File.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

const int kFiles = 5000;
const int kFolders = 50;

void Run(const std::string& command) {
    if (system(command.c_str()) != 0)
        abort();
}

// Two program folders: one whose Data/Resources holds the files loose, one whose
// Data holds them in Resources.zip (stored, as "zip -0" makes it).
struct CBenchDataSets {
    std::string m_Root;
    CBenchDataSets() {
        char pattern[] = "/tmp/brix-filelists-XXXXXX";
        if (!mkdtemp(pattern))
            abort();
        m_Root = pattern;
        Run("mkdir -p '" + m_Root + "/Loose/Data/Resources' '" + m_Root + "/Zipped/Data'");
        for (int i = 0; i < kFiles; ++i) {
            const std::string folder = m_Root + "/Loose/Data/Resources/Skies " + std::to_string(i % kFolders);
            mkdir(folder.c_str(), 0700);
            FILE* f = fopen((folder + "/Sky " + std::to_string(i) + ".Background").c_str(), "wb");
            if (!f)
                abort();
            fprintf(f, "CBackgroundDefinition\r\n{\r\n\tDraw Shadows=%d\r\n}\r\n", i & 1);
            fclose(f);
        }
        Run("cd '" + m_Root + "/Loose/Data/Resources' && zip -0 -qr ../../../Zipped/Data/Resources.zip .");
    }
    ~CBenchDataSets() { Run("rm -rf '" + m_Root + "'"); }
};

CBenchDataSets& DataSets() {
    static CBenchDataSets sets;
    return sets;
}

void Mount(const char* which) {
    const std::string folder = DataSets().m_Root + "/" + which;
    CFile::SetDataPathFrom(folder.c_str(), (folder + "/NoProgram").c_str(), "Data");
}

void EnumerateOnly(benchmark::State& state, const char* which) {
    Mount(which);
    for (auto _ : state) {
        CBackgroundDefinitionList list;
        list.BuildObjectList(nullptr, "Resources", 0);
        if (list.GetNumItems() != uint32_t(kFiles))
            abort();
    }
    CFile::CloseDataPath();
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void EnumerateAndLoadAll(benchmark::State& state, const char* which) {
    Mount(which);
    for (auto _ : state) {
        CBackgroundDefinitionList list;
        list.BuildObjectList(nullptr, "Resources", 0);
        list.ForceLoadAllNow();
        if (!list.ObjectIsLoaded(uint32_t(kFiles - 1)))
            abort();
    }
    CFile::CloseDataPath();
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_EnumerateLoose(benchmark::State& state) { EnumerateOnly(state, "Loose"); }
void BM_EnumerateZipped(benchmark::State& state) { EnumerateOnly(state, "Zipped"); }
void BM_EnumerateAndLoadAllLoose(benchmark::State& state) { EnumerateAndLoadAll(state, "Loose"); }
void BM_EnumerateAndLoadAllZipped(benchmark::State& state) { EnumerateAndLoadAll(state, "Zipped"); }

} // namespace

BENCHMARK(BM_EnumerateLoose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnumerateZipped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnumerateAndLoadAllLoose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnumerateAndLoadAllZipped)->Unit(benchmark::kMillisecond);
