// Background themes (".Background") from outside, text or binary (see
// fuzz/FuzzObjectFile.h): layers, shadows, music, ambient creature generators
// and the bricks of every round. The lists they name (frames, sequences, sounds,
// brick styles) are the sample data's, in a scratch copy. A theme read is walked:
// every generator and every-level brick it holds is reachable and whole.

#include <cstdint>
#include <cstdlib>

#include "backgrounds/BackgroundDefinition.h"
#include "backgrounds/SpriteAIBackground.h"
#include "bricks/BrickBase.h"
#include "bricks/BrickStyleSheetArray.h"
#include "fuzz/FuzzDataFolder.h"
#include "fuzz/FuzzObjectFile.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "playfield/PowerUpTypeArray.h"

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

void Check(CBackgroundDefinition* theme) {
    const CBackgroundSpriteGeneratorList& generators = theme->GetSpriteGenerators();
    volatile uint32_t sum = 0;
    for (uint32_t i = 0; i < generators.GetCount(); ++i) {
        const CBackgroundSpriteGenerator& generator = generators[i];
        sum = sum + generator.GetCount() + generator.GetLayer();
        if (const CSpriteAIBackground* type = generator.GetType())
            Require(type->GetClassInfo()->IsA(CSpriteAIBackground::SGetClassInfo()));
    }
    for (uint32_t i = 0; i < theme->GetNumEveryLevelBricks(); ++i)
        if (const CBrickBase* brick = theme->GetEveryLevelBrick(i))
            sum = sum + uint32_t(brick->GetStyleSheetIndex());
    sum = sum + theme->GetForegroundImage2() + theme->GetForegroundImage() + theme->GetMidgroundImage() +
          theme->GetBackgroundImage() + uint32_t(theme->GetMidGroundSequenceCanBeDirtyRectOptimized()) +
          uint32_t(theme->GetShadowOffset().x) + theme->GetBrickFolderName().GetLen();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!BrixFuzz::UseScratchDataFolder("/tmp/brix-fuzz-backgrounds-XXXXXX", 32))
        return 0;
    ParticleGeneratorInfoList.BuildObjectList("Particle Generators", "Resources/Particles", 0);
    CPowerUpTypeArray::Instance().BuildObjectList("PowerUp", "Resources/Power Ups", 0);
    CBrickStyleSheetArray::Instance().BuildObjectList("BrickStyleSheet", "Resources/Brick Style Sheets", 0);
    CBrickStyleSheetArray::Instance().ForceLoadAllNow();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return BrixFuzz::RunObjectFileHarness<CBackgroundDefinition>(data, size, Check);
}
