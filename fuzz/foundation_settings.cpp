// Settings values from outside: the input's bytes (after a first byte that
// chooses the reader) are the content of an INI value file, of a registry
// value file, or of a classic INI file imported from the program's folder.
// The preferences folder is a fresh temporary folder of the harness's own,
// removed at exit.
//
// Every file the inputs fill lives in that folder, in memory, and is rewritten
// in place: no folder changes from one input to the next, so the readers'
// folder listings stay valid and each input costs only its own reading. The
// import must come from the program's folder: it holds a link to the file in
// the temporary folder, made once per run.

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/JString.h"
#include "foundation/PathUtils.h"
#include "foundation/Platform.h"
#include "foundation/Settings.h"
#include "fuzz/FuzzRefusal.h"

namespace {

const char kIni[] = "Fuzz.INI";
const char kImportPrefix[] = "FuzzImport-";
std::string g_Import;           // FuzzImport-<process>.INI: runs side by side keep apart

std::string g_Home;             // the temporary folder
std::string g_IniValue;         // <prefs>/INI/Fuzz.INI/Options/Value
std::string g_RegistryValue;    // <prefs>/Registry/Fuzz/Key/Value
std::string g_ImportLink;       // <program folder>/<g_Import>, a link to g_ImportFile
std::string g_ImportFile;       // <temporary folder>/Import.INI
std::string g_ImportedValues;   // <prefs>/INI/<g_Import>

void Require(bool condition) {
    if (!condition)
        std::abort();
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    std::remove(path);
    return 0;
}

void RemoveTree(const std::string& path) {
    nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void RemoveEverything() {
    RemoveTree(g_Home);
    unlink(g_ImportLink.c_str());
}

// A run that was killed left its link behind: links of processes gone are removed.
void RemoveStaleLinks(const char* folder) {
    DIR* listing = opendir(folder);
    if (!listing)
        return;
    const size_t prefix = std::strlen(kImportPrefix);
    while (const dirent* entry = readdir(listing)) {
        if (std::strncmp(entry->d_name, kImportPrefix, prefix) != 0)
            continue;
        char* end = nullptr;
        const long process = std::strtol(entry->d_name + prefix, &end, 10);
        if (process > 0 && std::strcmp(end, ".INI") == 0 && kill(pid_t(process), 0) != 0 && errno == ESRCH)
            unlink((std::string(folder) + "/" + entry->d_name).c_str());
    }
    closedir(listing);
}

// Rewritten in place: the file and its folder keep their identity.
bool WriteWhole(const std::string& path, const uint8_t* data, size_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = write(fd, data, size) == ssize_t(size);
    return close(fd) == 0 && ok;
}

void ReadValues() {
    const int number = ReadINIInt(kIni, "Options", "Value", -7);
    (void)number;
    ReadINIBool(kIni, "Options", "Value", true);
    ReadINIFloat(kIni, "Options", "Value", 0.5f);
    for (unsigned int size : {1u, 2u, 7u, 256u}) {
        char text[256] = "default";
        ReadINIString(kIni, "Options", "Value", text, size);
        Require(std::memchr(text, 0, size) != nullptr);
        char marked[256] = "\x01" "d";      // a marked default: the value comes back marked
        ReadINIString(kIni, "Options", "Value", marked, size);
        Require(std::memchr(marked, 0, size) != nullptr);
    }
    const CConfigFile config(kIni, "Options");
    CJString value("fallback");
    config.GetString("Value", &value);
}

void ReadRegistry() {
    bool found = false;
    RegistryGetStringValue("Fuzz\\Key", "Value", &found);
    RegistryGetIntValue("Fuzz\\Key", "Value", &found);
}

void ReadSettings(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    const int reader = data[0] % 3;
    ++data;
    --size;
    switch (reader) {
    case 0:
        Require(WriteWhole(g_IniValue, data, size));
        ReadValues();
        break;
    case 1:
        Require(WriteWhole(g_RegistryValue, data, size));
        ReadRegistry();
        break;
    case 2:
        Require(WriteWhole(g_ImportFile, data, size));
        unixParseINI(g_Import.c_str());
        RemoveTree(g_ImportedValues);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    HalSetProgramArguments(*argc, *argv);
    // Every value is synced to disk when written: in memory that costs nothing.
    char folder[] = "/dev/shm/brix-fuzz-settings-XXXXXX";
    if (!mkdtemp(folder)) {
        std::strcpy(folder, "/tmp/brix-fuzz-settings-XXXXXX");
        Require(mkdtemp(folder) != nullptr);
    }
    g_Home = folder;
    setenv("HOME", folder, 1);
    setenv("XDG_DATA_HOME", folder, 1);
    std::atexit(RemoveEverything);
    // The value files are made by the system's own writers, so their paths are the system's.
    WriteINIString(kIni, "Options", "Value", "1");
    Require(RegistrySetStringValue("Fuzz\\Key", "Value", "1") == 1);
    char prefs[kMaxPathLength];
    Require(MakePrefPathName(prefs, sizeof prefs));
    g_IniValue = std::string(prefs) + "/INI/" + kIni + "/Options/Value";
    g_RegistryValue = std::string(prefs) + "/Registry/Fuzz/Key/Value";
    g_Import = kImportPrefix + std::to_string(getpid()) + ".INI";
    g_ImportedValues = std::string(prefs) + "/INI/" + g_Import;
    char program[kMaxPathLength];
    Require(GetProgramPath(program, sizeof program) != 0);
    RemoveStaleLinks(program);
    g_ImportFile = g_Home + "/Import.INI";
    g_ImportLink = std::string(program) + "/" + g_Import;
    Require(WriteWhole(g_ImportFile, nullptr, 0));
    unlink(g_ImportLink.c_str());
    Require(symlink(g_ImportFile.c_str(), g_ImportLink.c_str()) == 0);
    Require(access(g_IniValue.c_str(), F_OK) == 0 && access(g_RegistryValue.c_str(), F_OK) == 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The player's own settings: a fatal error on them is a finding.
    BrixFuzz::RunPlayerFile([&] { ReadSettings(data, size); }, [] {});
    return 0;
}
