// Particle generator files (".PGen") from outside, text or binary (see
// fuzz/FuzzObjectFile.h). A generator read must spread a burst over its kinds:
// every particle chosen lies in the list, and a burst never writes more
// sequences than it has particles.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/File.h"
#include "foundation/JString.h"
#include "foundation/PathUtils.h"
#include "framework/ParticleGeneratorInfo.h"
#include "framework/Sequence.h"
#include "fuzz/FuzzDataFolder.h"
#include "fuzz/FuzzObjectFile.h"

namespace {

void Check(CParticleGeneratorInfo* info) {
    const CParticleTypesList& types = info->GetParticleTypes();
    const uint32_t count = types.GetCount();
    volatile uint32_t sum = types.GetTotalWeight();
    for (uint32_t i = 0; i < count; ++i)
        sum = sum + types[i].GetSequence() + types[i].GetWeight();
    const uint32_t particles = info->GetParticles() < 64 ? info->GetParticles() : 64;
    uint32_t kind = 0;
    for (uint32_t i = 1; i <= particles && kind < count; ++i) {
        kind = types.GetKindOfParticle(i, particles, kind);
        if (kind != kArrayAbsent && kind >= count)
            std::abort();
    }
    uint32_t sequences[64];
    if (types.ChooseBurstSequences(particles, sequences) > particles)
        std::abort();
    volatile float speed = info->GetVelocityPerUpdate() + float(info->IsAllAround());
    (void)speed;
}

}  // namespace

// The kinds name their sequences; the list a program builds at start-up gives
// them indices, and a name not in it is a refusal.
// Adding a name the data folder lacks writes its settings file, so the data
// folder is a scratch folder of this run's own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BrixFuzz::MakeScratchDataFolder("/tmp/brix-fuzz-particles-XXXXXX", false);
    static const char* const kSequences[] = { "!None", "Sequences/Spark", "Sequences/-Spark", "Sequences/-Flame" };
    for (const char* name : kSequences)
        DefaultSequenceList.Add(CJString(name));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return BrixFuzz::RunObjectFileHarness<CParticleGeneratorInfo>(data, size, Check);
}
