#pragma once
// The lists the bricks read, built over the data folder that pDataDir names:
// frames, sequences, sounds, particle generators, power-ups, brick styles,
// rounds, legacy bricks and the general objects (the brick layers). The bricks' tests and the rounds harness share them.

#include "bricks/BrickInfoList.h"
#include "bricks/BrickStyleSheetArray.h"
#include "bricks/RoundList.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "images/FrameList.h"
#include "objects/GeneralObjectArray.h"
#include "playfield/PowerUpTypeArray.h"
#include "sound/SoundList.h"

inline void BuildBrickSampleLists() {
    DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    ParticleGeneratorInfoList.BuildObjectList("Particle Generators", "Resources/Particles", 0);
    CPowerUpTypeArray::Instance().BuildObjectList("PowerUp", "Resources/Power Ups", 0);
    CBrickStyleSheetArray::Instance().BuildObjectList("BrickStyleSheet", "Resources/Brick Style Sheets", 0);
    CRoundList::Instance().BuildObjectList("Rounds", "Resources", 0);
    BrickInfoList.BuildObjectList("Brick Info", "Resources", 0);
    CGeneralObjectArray::Instance().BuildObjectList("General Objects", "Resources", 0);
}

// Every item let go, in the reverse order.
inline void FreeBrickSampleLists() {
    CGeneralObjectArray::Instance().UnloadAllItems();   // the brick layers hold sequences
    BrickInfoList.UnloadAllItems();
    CRoundList::Instance().UnloadAllItems();
    CBrickStyleSheetArray::Instance().UnloadAllItems();
    CPowerUpTypeArray::Instance().UnloadAllItems();
    ParticleGeneratorInfoList.UnloadAllItems();
    SoundList.FreeList();
    DefaultSequenceList.DeleteAll();
    DefaultFrameList.UnloadAllItems();
}
