// Object-file lists over a synthetic data set of 5,000 object files: naming
// every item (the enumeration of the first use) and loading every item, with
// the files loose below the data folder or stored in a data-folder archive.
// Beside them, the floor any loader stands on: the same files read whole with
// bare system calls (open, size, read, close each), and the same members read
// from the one open archive (its directory, then each member's local header
// and bytes by positioned reads), neither parsing anything.
#include "backgrounds/BackgroundDefinitionList.h"
#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "objects/ClassInfo.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const int kFiles = 5000;
const int kFolders = 50;

void Run(const std::string& command) {
    if (system(command.c_str()) != 0)
        abort();
}

// The whole text a save gives a definition: the files a designer keeps are in
// this form, so the timed loads read files of this size and write none back.
std::string SavedText(int drawShadows) {
    char brief[64];
    snprintf(brief, sizeof(brief), "CBackgroundDefinition\r\n{\r\n\tDraw Shadows=%d\r\n}\r\n", drawShadows);
    CObject* object = CObject::NewFromFlatMemoryBlock(reinterpret_cast<const unsigned char*>(brief),
                                                      uint32_t(strlen(brief)));
    if (!object)
        abort();
    CObjectStream text;
    text.Open(new CMemFileBuf, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
    text.SetIndentingEnabled(object->GetIndentAsciiFiles());
    object->WriteAscii(&text, true);
    text.Flush();
    const CMemFileBuf* written = static_cast<const CMemFileBuf*>(text.GetFileBuf());
    std::string saved(reinterpret_cast<const char*>(written->GetData()), written->GetLength());
    text.Close();
    delete object;
    return saved;
}

// Two program folders: one whose Data/Resources holds the files loose, one whose
// Data holds them in Resources.zip (stored, as "zip -0" makes it).
struct CBenchDataSets {
    std::string m_Root;
    std::vector<std::string> m_LoosePaths;
    CBenchDataSets() {
        char pattern[] = BRIX_BENCH_TMP "/brix-filelists-XXXXXX";
        if (!mkdtemp(pattern))
            abort();
        m_Root = pattern;
        Run("mkdir -p '" + m_Root + "/Loose/Data/Resources' '" + m_Root + "/Zipped/Data'");
        const std::string texts[2] = { SavedText(0), SavedText(1) };
        for (int i = 0; i < kFiles; ++i) {
            const std::string folder = m_Root + "/Loose/Data/Resources/Skies " + std::to_string(i % kFolders);
            mkdir(folder.c_str(), 0700);
            m_LoosePaths.push_back(folder + "/Sky " + std::to_string(i) + ".Background");
            FILE* f = fopen(m_LoosePaths.back().c_str(), "wb");
            if (!f)
                abort();
            fwrite(texts[i & 1].data(), 1, texts[i & 1].size(), f);
            fclose(f);
        }
        // Installed data was written well before the game runs: a folder changed
        // within a moment of being listed is listed again on a miss, which the
        // timed loads would otherwise pay for their first seconds.
        Run("find '" + m_Root + "' -exec touch -h -d '-1 hour' {} +");
        Run("cd '" + m_Root + "/Loose/Data/Resources' && zip -0 -qr ../../../Zipped/Data/Resources.zip .");
    }
    ~CBenchDataSets() { Run("rm -rf '" + m_Root + "'"); }
};

CBenchDataSets& DataSets() {
    static CBenchDataSets sets;
    return sets;
}

void Mount(const char* which) {
    GetClassInfoList().Sort();          // as the game's start-up leaves the class registry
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

uint16_t Get16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const unsigned char* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16) | uint32_t(p[3]) << 24; }

bool ReadAt(int fd, void* data, size_t count, off_t at) { return pread(fd, data, count, at) == ssize_t(count); }

void BM_BareReadLoose(benchmark::State& state) {
    const std::vector<std::string>& paths = DataSets().m_LoosePaths;
    std::vector<char> bytes;
    for (auto _ : state) {
        size_t total = 0;
        for (const std::string& path : paths) {
            const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            struct stat info;
            if (fd < 0 || fstat(fd, &info) != 0)
                abort();
            bytes.resize(size_t(info.st_size));
            if (read(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
                abort();
            close(fd);
            total += bytes.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_BareReadZipped(benchmark::State& state) {
    const std::string archive = DataSets().m_Root + "/Zipped/Data/Resources.zip";
    std::vector<unsigned char> directory, bytes;
    for (auto _ : state) {
        const int fd = open(archive.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info;
        unsigned char end[22];
        if (fd < 0 || fstat(fd, &info) != 0 || !ReadAt(fd, end, sizeof(end), info.st_size - 22))
            abort();
        const uint32_t count = Get16(end + 10), at = Get32(end + 16);
        directory.resize(size_t(info.st_size) - 22 - at);
        if (!ReadAt(fd, directory.data(), directory.size(), at))
            abort();
        size_t total = 0, p = 0;
        for (uint32_t i = 0; i < count; ++i, p += 46 + Get16(&directory[p + 28]) + Get16(&directory[p + 30]) +
                                                 Get16(&directory[p + 32])) {
            const unsigned char* record = &directory[p];
            const uint32_t size = Get32(record + 24), local = Get32(record + 42);
            if (record[46 + Get16(record + 28) - 1] == '/')
                continue;           // a folder's record
            unsigned char header[30];
            if (!ReadAt(fd, header, sizeof(header), local))
                abort();
            bytes.resize(size);
            if (size && !ReadAt(fd, bytes.data(), size, local + 30 + Get16(header + 26) + Get16(header + 28)))
                abort();
            total += size;
        }
        close(fd);
        benchmark::DoNotOptimize(total);
    }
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
BENCHMARK(BM_BareReadLoose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReadZipped)->Unit(benchmark::kMillisecond);
