// The background detail level and the game's answers to the bricks: the
// statistics of destroyed bricks, tutorials and the detail level. The bricks
// reach them through the services installed here at start-up.

#include "shell/BackgroundDetail.h"

#include "bricks/BrickServices.h"
#include "foundation/CPUInfo.h"
#include "foundation/Platform.h"
#include "foundation/Settings.h"
#include "shell/Stats.h"
#include "shell/TutorialArray.h"

namespace {
const char kDetailKey[] = "Background Detail Level";
const uint32_t kHighestDetail = 2;
}

uint32_t GetDefaultBackgroundDetailLevel() {
    const int type = CCPUInfo::Instance()->GetType();
    return type < 1 || type > 5 ? 2 : 1;
}

uint32_t GetBackgroundDetailLevel() {
    const CConfigFile config;
    const int level = ReadINIInt(config.GetFileName(), config.GetSectionName(), kDetailKey,
                                 int(GetDefaultBackgroundDetailLevel()));
    return level < 0 ? 0 : level > int(kHighestDetail) ? kHighestDetail : uint32_t(level);
}

void SetBackgroundDetailLevel(uint32_t level) {
    const CConfigFile config;
    WriteINIInt(config.GetFileName(), config.GetSectionName(), kDetailKey,
                int(level > kHighestDetail ? kHighestDetail : level));
}

namespace {

class CGameBrickServices : public CBrickGameServices {
public:
    void AddBrickDestroyed() override           { ++CStats::Instance()->GetCurrentGameStats()->m_BricksDestroyed; }
    CVirtualArray* GetTutorialList() override   { return &CTutorialArray::Instance(); }
    uint32_t GetBackgroundDetailLevel() override { return ::GetBackgroundDetailLevel(); }
};

CGameBrickServices s_Services;

void InstallGameBrickServices() {
    CBrickGameServices::Install(&s_Services);
}

// Bricks count and find tutorials from the start.
CKickStart s_InstallGameBrickServicesAtStartUp(InstallGameBrickServices);

} // namespace
