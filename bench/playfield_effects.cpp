// One burst of 32 sparks on a quiet screen and on a busy one (600 live
// effects, where the burst is thinned to 26), with the pool pieces a burst
// takes. The burst's sprites are emptied away outside the timing.
#include "playfield/Playfield.h"

#include <benchmark/benchmark.h>

#include "foundation/MemoryPool.h"
#include "framework/ParticleGeneratorInfo.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "playfield/EffectSpriteAI.h"
#include "tests/common/ObjectText.h"
#include "tests/common/SpriteFixtures.h"

namespace {

// Adds the pieces in use across every pool in the pool array. BM_SparkBurst takes the difference
// around one burst to count what the burst takes.
uint64_t PiecesInUse() {
    const CMemoryPoolArray* pools = CMemoryPoolArray::Instance();
    uint64_t pieces = 0;
    for (uint32_t i = 0; i < pools->GetPoolCount(); ++i)
        pieces += pools->GetPool(i).GetPiecesInUse();
    return pieces;
}

void BM_SparkBurst(benchmark::State& state) {
    // 0 gives the quiet screen and 600 the busy one. This value is written to
    // CEffectSpriteAI::s_SpriteCount before every burst.
    const uint32_t live = uint32_t(state.range(0));
    // The sequences and the generator are set up once per run. RemoveAll and DeleteAll at the end
    // empty the lists again for the next run.
    DefaultSequenceList.Add(SpriteFixtures::NewSequence(1, 4, 4));
    DefaultSequenceList.Add(SpriteFixtures::NewSequence(6, 6, 6));
    CParticleGeneratorInfo* generator = new CParticleGeneratorInfo;
    // The generator is read from object text: 32 particles at velocity 90, with one particle type
    // of 1.
    ReadAsciiText(generator, "CParticleGeneratorInfo\n{\n\tParticles=32\n\tVelocity=90\n"
                             "\tParticle Types=Array\n\t{\n\t\tArray Count=1\n"
                             "\t\tItem=CParticleType\n\t\t{\n\t\t\tParticle Type=1\n\t\t}\n\t}\n}\n");
    ParticleGeneratorInfoList.AddObjectToList(generator, "Burst");
    CPlayfield playfield;
    const CFPoint centre(300.0f, 300.0f);
    uint64_t pieces = 0, sprites = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // With timing paused, the front effects list is emptied and the count reset, so every
        // burst starts from the same state.
        playfield.GetFrontEffectsList()->Destroy();
        CEffectSpriteAI::s_SpriteCount = live;
        const uint64_t before = PiecesInUse();
        state.ResumeTiming();
        playfield.SpawnSparks2(&centre, kSparksDisc, 6.0f, 0.0f, 0.0f, generator, nullptr, nullptr);
        state.PauseTiming();
        // Read while paused: the pool pieces the burst took and the sprites it left in the list.
        // These feed the per-burst counters.
        pieces += PiecesInUse() - before;
        sprites += playfield.GetFrontEffectsList()->GetNum();
        state.ResumeTiming();
    }
    playfield.GetFrontEffectsList()->Destroy();
    // Resets the count so later benchmarks do not see this run's live effects.
    CEffectSpriteAI::s_SpriteCount = 0;
    state.counters["pool_pieces_per_burst"] = benchmark::Counter(double(pieces) / double(state.iterations()));
    state.counters["particles_per_burst"] = benchmark::Counter(double(sprites) / double(state.iterations()));
    ParticleGeneratorInfoList.RemoveAll();
    DefaultSequenceList.DeleteAll();
}
BENCHMARK(BM_SparkBurst)->Arg(0)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace
