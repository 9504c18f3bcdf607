#pragma once
// The game's own data folder mounted once for the bricks' benchmarks, with the
// lists bricks read: sequences, sounds, particle generators and brick styles.

#include <cstring>
#include <string>

#include "bricks/BrickStyleSheetArray.h"
#include "foundation/File.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "images/Frame.h"
#include "sound/SoundList.h"

inline void MountBrickSampleData() {
    static bool mounted = false;
    if (mounted)
        return;
    mounted = true;
    const std::string data = std::string(BRIX_SOURCE_DIR) + "/data";
    strcpy(pDataDir, data.c_str());
    CFrame::SetDefaultGraphicBitDepth(32);
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    ParticleGeneratorInfoList.BuildObjectList("Particle Generators", "Resources/Particles", 0);
    CBrickStyleSheetArray::Instance().BuildObjectList("BrickStyleSheet", "Resources/Brick Style Sheets", 0);
}
