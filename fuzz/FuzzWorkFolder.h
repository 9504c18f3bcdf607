#pragma once
// The working folder of the harnesses that read the files the game keeps for
// itself ("Stats.dat", "Roundsets.dat", "./Rounds/"): a scratch folder of the
// harness's own, in memory where the machine has it, entered while an input is
// read and left again afterwards, so libFuzzer's own relative folders stay as
// given. It is the home folder too, so settings are read and written below it.
// The folder goes when the run ends.
//
// The input's file is written either as it stands (plain text, or whatever
// record the input itself spells) or inside a compression record, as the game
// writes its own files.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/Compression.h"
#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "foundation/PathUtils.h"
#include "fuzz/FuzzDataFolder.h"

namespace BrixFuzz {

inline std::string& WorkFolder() {
    static std::string s_Folder;
    return s_Folder;
}

inline int& HarnessFolder() {
    static int s_Fd = -1;
    return s_Fd;
}

inline void RemoveWorkFolder() {
    std::error_code ignored;
    if (!WorkFolder().empty())
        std::filesystem::remove_all(WorkFolder(), ignored);
}

// Makes the scratch working folder from a name ("brix-fuzz-stats"), with the
// given subfolders. False when none could be made.
inline bool MakeWorkFolder(const char* name, const char* const* subfolders = nullptr) {
    if (!WorkFolder().empty())
        return false;
    for (const char* base : {"/dev/shm/", "/tmp/"}) {
        std::string pattern = std::string(base) + name + "-XXXXXX";
        if (mkdtemp(&pattern[0])) {
            WorkFolder() = pattern;
            break;
        }
    }
    if (WorkFolder().empty())
        return false;
    std::atexit(RemoveWorkFolder);
    // The settings the pages read live below it too, never in the user's own.
    setenv("HOME", WorkFolder().c_str(), 1);
    setenv("XDG_DATA_HOME", WorkFolder().c_str(), 1);
    HarnessFolder() = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (; subfolders && *subfolders; ++subfolders) {
        std::error_code failed;
        std::filesystem::create_directories(WorkFolder() + "/" + *subfolders, failed);
        if (failed)
            return false;
    }
    return HarnessFolder() >= 0;
}

// The scratch data folder of fuzz/FuzzDataFolder.h, in memory where the
// machine has it: the game's own saves reach the disk before they count.
inline bool MakeScratchDataFolderNamed(const char* name, bool copyData) {
    for (const char* base : {"/dev/shm/", "/tmp/"})
        if (MakeScratchDataFolder((std::string(base) + name + "-XXXXXX").c_str(), copyData))
            return true;
    return false;
}

inline void EnterWorkFolder() {
    if (chdir(WorkFolder().c_str()) != 0)
        std::abort();
}

inline void LeaveWorkFolder() {
    if (HarnessFolder() >= 0 && fchdir(HarnessFolder()) != 0)
        std::abort();
}

// Removes what earlier inputs left in a folder of the working folder ("" the
// folder itself): every file whose name begins with prefix.
inline void RemoveWorkFiles(const char* folder, const char* prefix) {
    std::error_code ignored;
    const std::string path = WorkFolder() + "/" + folder;
    const size_t length = std::strlen(prefix);
    for (const auto& entry : std::filesystem::directory_iterator(path, ignored))
        if (entry.path().filename().string().compare(0, length, prefix) == 0)
            std::filesystem::remove_all(entry.path(), ignored);
}

// Writes the bytes as the file of that name (from the working folder, which
// must be entered, or a whole path): as they stand, or inside a compression
// record made by the system's own compressor at the game's level. Written
// straight, without the file layer's safe replacing: a harness's scratch file
// needs no copy kept against a crash, and the time goes to the reader.
inline bool WriteWorkFile(const char* name, const uint8_t* data, size_t size, bool compressed) {
    const uint8_t* bytes = data;
    uint32_t length = uint32_t(size);
    unsigned char* record = nullptr;
    if (compressed) {
        CMemFileBuf* buffer = new CMemFileBuf;
        CFile file;
        file.Open(buffer, kFileWrite);
        CZLibCompressor compressor;
        if (compressor.CompressAndWrite(&file, data, size, 6) != 1)
            return false;
        length = buffer->GetLength();
        record = buffer->DetachBuffer();
        bytes = record;
    }
    const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0;
    for (uint32_t done = 0; written && done < length;) {
        const ssize_t n = write(fd, bytes + done, length - done);
        written = n > 0;
        done += written ? uint32_t(n) : 0;
    }
    if (fd >= 0)
        written = close(fd) == 0 && written;
    delete[] record;
    return written;
}

} // namespace BrixFuzz
