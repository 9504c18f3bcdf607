#pragma once
// A scratch copy of the project's data folder (its resources and sounds) made the
// data folder, with the frame, sequence and sound lists built from it, as the
// program builds them at start-up. A read that adds or rewrites a file (a name
// missing from a list writes its settings) leaves the project's own data alone.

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

// pattern is a mkdtemp pattern ("/tmp/brix-fuzz-demo-XXXXXX"); false when no
// scratch folder could be made.
inline bool UseScratchDataFolder(const char* pattern, uint32_t depth) {
    char folder[64];
    if (std::strlen(pattern) >= sizeof folder)
        return false;
    std::strcpy(folder, pattern);
    if (!mkdtemp(folder) || std::strlen(folder) >= sizeof(pDataDir))
        return false;
    const std::string data = std::string(BRIX_SOURCE_DIR) + "/data/";
    std::error_code ignored;
    for (const char* part : {"Resources", "Sounds"})
        std::filesystem::copy(data + part, std::string(folder) + "/" + part,
                              std::filesystem::copy_options::recursive, ignored);
    std::strcpy(pDataDir, folder);
    ForgetFolderListings();
    CFrame::SetDefaultGraphicBitDepth(depth);
    DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    return true;
}

} // namespace BrixFuzz
