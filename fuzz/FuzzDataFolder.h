#pragma once
// A scratch copy of the project's data folder (its resources, sounds and music) made the
// data folder, with the frame, sequence and sound lists built from it, as the
// program builds them at start-up. A read that adds or rewrites a file (a name
// missing from a list writes its settings) leaves the project's own data alone.

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "framework/Sequence.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "sound/SoundList.h"

namespace BrixFuzz {

const size_t kScratchFolderSize = 64;

inline char* ScratchFolder() {
    static char s_Folder[kScratchFolderSize];
    return s_Folder;
}

inline void RemoveScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchFolder(), ignored);
}

// Makes a scratch folder from a mkdtemp pattern ("/tmp/brix-fuzz-demo-XXXXXX")
// the data folder, with a copy of the project's resources, sounds and music when
// asked; the folder goes when the run ends. False when none could be made.
inline bool MakeScratchDataFolder(const char* pattern, bool copyData) {
    char* folder = ScratchFolder();
    if (*folder || std::strlen(pattern) >= kScratchFolderSize)
        return false;
    std::strcpy(folder, pattern);
    if (!mkdtemp(folder) || std::strlen(folder) >= sizeof(pDataDir)) {
        *folder = 0;
        return false;
    }
    std::atexit(RemoveScratchFolder);
    if (copyData) {
        const std::string data = std::string(BRIX_SOURCE_DIR) + "/data/";
        std::error_code ignored;
        for (const char* part : {"Resources", "Sounds", "Music"})
            std::filesystem::copy(data + part, std::string(folder) + "/" + part,
                                  std::filesystem::copy_options::recursive, ignored);
    }
    std::strcpy(pDataDir, folder);
    ForgetFolderListings();
    return true;
}

// The scratch copy with the frame, sequence and sound lists built from it at
// the given frame depth, as the program builds them at start-up.
inline bool UseScratchDataFolder(const char* pattern, uint32_t depth) {
    if (!MakeScratchDataFolder(pattern, true))
        return false;
    CFrame::SetDefaultGraphicBitDepth(depth);
    DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    return true;
}

} // namespace BrixFuzz
