#pragma once
// What the demo harness and the seed writer share: the named sequences and
// spark generator a recorded demo's blocks refer to, so that the recorded
// seeds name items the harness finds and the corrupted ones name items it
// does not. Include in one file of a program only.

#include <string>

#include "framework/ParticleGeneratorInfo.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "tests/common/ObjectText.h"
#include "tests/common/SpriteFixtures.h"

namespace BrixFuzzDemo {

constexpr uint32_t kSurfaceSize = 64;           // the playback surface, square

inline void AddDemoItems() {
    DefaultSequenceList.AddObjectToList(SpriteFixtures::NewSequence(1, 1, 1), "!None");
    DefaultSequenceList.AddObjectToList(SpriteFixtures::NewSequence(4, 6, 6), "Spark");
    CParticleGeneratorInfo* generator = new CParticleGeneratorInfo;
    ReadAsciiText(generator, "CParticleGeneratorInfo\n{\n\tParticles=3\n\tVelocity=60\n\tParticle Types=Array\n"
                             "\t{\n\t\tArray Count=1\n\t\tItem=CParticleType\n\t\t{\n\t\t\tParticle Type=Spark\n"
                             "\t\t\tWeight=10\n\t\t}\n\t}\n}\n");
    ParticleGeneratorInfoList.AddObjectToList(generator, "Sparks");
}

} // namespace BrixFuzzDemo
