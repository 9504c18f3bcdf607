// Mounted archives: opening and reading members by name, and enumerating a
// tree of files that lies partly on disk and partly in archives.
#include "foundation/File.h"
#include "foundation/FileEnum.h"
#include "foundation/FileList.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

const int kMembers = 1000;          // in the root archive Data.ZIP
const int kTreeFiles = 5000;        // below the data folder: a third loose, the rest in archives

void MakeFile(const std::string& path, int i) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        abort();
    fprintf(f, "Name\t= Item %d\r\nValue\t= %d\r\nText\t= some text of a moderate length for a data file\r\n", i, i * 7);
    fclose(f);
}

void Run(const std::string& command) {
    if (system(command.c_str()) != 0)
        abort();
}

// A program folder with Data.ZIP (the members read by name) and a data folder
// whose tree of kTreeFiles files is spread over loose files and two zips.
struct CBenchArchives {
    std::string m_Root;
    CBenchArchives() {
        char pattern[] = BRIX_BENCH_TMP "/brix-archives-XXXXXX";
        if (!mkdtemp(pattern))
            abort();
        m_Root = pattern;
        Run("mkdir -p '" + m_Root + "/stage/Frames' '" + m_Root + "/Data/Tree' '" + m_Root + "/stage/Sounds' '" +
            m_Root + "/stage/Music'");
        for (int i = 0; i < kMembers; ++i) {
            char name[64];
            snprintf(name, sizeof(name), "/stage/Frames/Frame %04d.frm", i);
            MakeFile(m_Root + name, i);
        }
        const int perPart = kTreeFiles / 3;
        for (int i = 0; i < kTreeFiles; ++i) {
            const int part = i < perPart ? 0 : i < 2 * perPart ? 1 : 2;
            static const char* const kFolders[] = {"/Data/Tree", "/stage/Sounds", "/stage/Music"};
            const std::string folder = m_Root + kFolders[part] + "/Set " + std::to_string(i % 50);
            mkdir(folder.c_str(), 0700);
            MakeFile(folder + "/File " + std::to_string(i) + ".txt", i);
        }
        Run("cd '" + m_Root + "/stage' && zip -0 -qr ../Data.ZIP Frames");
        Run("cd '" + m_Root + "/stage/Sounds' && zip -0 -qr ../../Data/Sounds.zip .");
        Run("cd '" + m_Root + "/stage/Music' && zip -0 -qr ../../Data/Music.zip .");
        CFile::SetDataPathFrom(m_Root.c_str(), (m_Root + "/NoProgram").c_str(), "Data");
    }
    ~CBenchArchives() {
        CFile::CloseDataPath();
        Run("rm -rf '" + m_Root + "'");
    }
};

CBenchArchives& Archives() {
    static CBenchArchives archives;
    return archives;
}

// Opens and reads every member of Frames/ by name, in a scattered order.
void OpenAndReadMembers(benchmark::State& state, bool enumerateFirst) {
    Archives();
    if (enumerateFirst) {
        CFileEnumInputs inputs;
        inputs.SetFileLookInAndExtension("Frames/", "frm");
        CFileNameArray names;
        if (names.BuildList(&inputs, 0) != uint32_t(kMembers))
            abort();
    }
    char names[kMembers][48];
    for (int i = 0; i < kMembers; ++i)
        snprintf(names[i], sizeof(names[i]), "Frames/Frame %04d.frm", (i * 7919) % kMembers);
    char buffer[256];
    int64_t bytes = 0;
    for (auto _ : state) {
        for (int i = 0; i < kMembers; ++i) {
            CFile file;
            if (!file.Open(names[i], kFileRead))
                abort();
            bytes += file.Read(buffer, sizeof(buffer));
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * kMembers);
}

// Unmarked members: each open misses on disk first, as the lookup order says.
void BM_OpenAndReadMembersByName(benchmark::State& state) { OpenAndReadMembers(state, false); }
BENCHMARK(BM_OpenAndReadMembersByName)->Unit(benchmark::kMillisecond);

// Members an enumeration marked (as every asset list does first): found in the archive at once.
void BM_OpenAndReadEnumeratedMembersByName(benchmark::State& state) { OpenAndReadMembers(state, true); }
BENCHMARK(BM_OpenAndReadEnumeratedMembersByName)->Unit(benchmark::kMillisecond);

void BM_EnumerateTreeOnDiskAndInArchives(benchmark::State& state) {
    Archives();
    uint32_t count = 0;
    for (auto _ : state) {
        CFileEnumInputs inputs;
        inputs.SetFileLookInAndExtension("", "txt");
        inputs.SetRecurseOptions(kRecurseAllFolders);
        CFileNameArray names;
        count = names.BuildList(&inputs, 0);
        if (count != uint32_t(kTreeFiles))
            abort();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EnumerateTreeOnDiskAndInArchives)->Unit(benchmark::kMillisecond);

} // namespace
