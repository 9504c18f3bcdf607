#pragma once
// The game's own data folder mounted once for the bricks' benchmarks, with the
// lists bricks read: sequences, sounds, particle generators and brick styles;
// and the plain brick the benchmarks fill their rounds with.

#include <cstring>
#include <string>

#include "bricks/BrickDestructible.h"
#include "bricks/BrickStyleSheetArray.h"
#include "foundation/File.h"
#include "framework/LayeredSprite.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "playfield/Playfield.h"
#include "sound/SoundList.h"

inline void MountBrickSampleData() {
    static bool mounted = false;
    if (mounted)
        return;
    mounted = true;
    const std::string data = std::string(BRIX_BENCH_DATA);
    strcpy(pDataDir, data.c_str());
    CFrame::SetDefaultGraphicBitDepth(32);
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    ParticleGeneratorInfoList.BuildObjectList("Particle Generators", "Resources/Particles", 0);
    CBrickStyleSheetArray::Instance().BuildObjectList("BrickStyleSheet", "Resources/Brick Style Sheets", 0);
}

// A plain "Common/Normal" brick at the place, not yet in any list (after MountBrickSampleData).
// A brick of kind T in the named style at the point, on the playfield's brick list.
template <class T>
T* PlaceBrick(CPlayfield* playfield, const char* style, const CFPoint& at) {
    T* brick = new T;
    brick->ResetToDefault();
    brick->UseThisStyleSheet(uint32_t(CBrickStyleSheetArray::Instance().Find(style)));
    brick->SetBrickPosition(at);
    CLayeredSprite* sprite = new CLayeredSprite;
    brick->Initialize(sprite);
    playfield->GetBrickList()->Add(sprite);
    return brick;
}

inline CBrickNormal* NewNormalBrick(const CFPoint& at) {
    static const uint32_t style = uint32_t(CBrickStyleSheetArray::Instance().Find("Common/Normal"));
    CBrickNormal* brick = new CBrickNormal;
    brick->ResetToDefault();
    brick->UseThisStyleSheet(style);
    brick->SetBrickPosition(at);
    return brick;
}
