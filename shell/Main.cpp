// Brixelon's entry. The game object grows here as the subsystems land; for now
// the program brings up the engine services built so far and ends.
#include "foundation/MemoryPool.h"
#include "foundation/Platform.h"
#include "shell/Stats.h"

#include <cstdio>

int main(int argc, char** argv) {
    HalSetProgramArguments(argc, argv);
    CStats::InstallSaveOnQuit();
    CMemoryPoolArray* pools = CMemoryPoolArray::Instance();
    std::printf("Brixelon: engine start-up done (%u memory pools).\n", pools->GetPoolCount());
    return 0;
}
