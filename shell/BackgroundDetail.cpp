// The background detail level, kept in its INI key and applied at once to the
// round in play, and the game's answers to the bricks: the statistics of
// destroyed bricks, tutorials, the detail level, and the game buffer and the
// round's file for round thumbnails. The bricks reach them
// through the services installed here at start-up.

#include "shell/BackgroundDetail.h"

#include "bricks/BrickLayout.h"
#include "bricks/BrickServices.h"
#include "foundation/CPUInfo.h"
#include "foundation/Platform.h"
#include "foundation/Settings.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "shell/RoundSet.h"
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

namespace {

// The level as read or last set: the frame asks for it several times a frame,
// and the settings file is read once, at the game's start.
bool     s_DetailKnown = false;
uint32_t s_DetailLevel = 0;

uint32_t ClampedDetail(int level) {
    return level < 0 ? 0 : level > int(kHighestDetail) ? kHighestDetail : uint32_t(level);
}

} // namespace

void ReadBackgroundDetailLevel() {
    const CConfigFile config;
    s_DetailLevel = ClampedDetail(ReadINIInt(config.GetFileName(), config.GetSectionName(), kDetailKey,
                                             int(GetDefaultBackgroundDetailLevel())));
    s_DetailKnown = true;
}

uint32_t GetBackgroundDetailLevel() {
    if (!s_DetailKnown)
        ReadBackgroundDetailLevel();
    return s_DetailLevel;
}

void SetBackgroundDetailLevel(uint32_t level) {
    const CConfigFile config;
    s_DetailLevel = level > kHighestDetail ? kHighestDetail : level;
    s_DetailKnown = true;
    WriteINIInt(config.GetFileName(), config.GetSectionName(), kDetailKey, int(s_DetailLevel));
    ReapplyBackgroundTheme();
}

void ReapplyBackgroundTheme() {
    CPlayfield* playfield = CPlayfield::Instance();
    CBrickLayout* round = playfield ? playfield->GetBrickLayout() : nullptr;
    if (!round)
        return;
    playfield->GetBackEffectsList()->Destroy();
    playfield->GetFrontEffectsList()->Destroy();
    // The theme lays its every-level bricks again; the round in play has them
    // already, and a second, hidden copy would keep it from ever completing.
    CSpriteList* bricks = playfield->GetBrickList();
    CSprite* const lastBefore = bricks->GetLast();
    CBrickLayout::ApplyBackgroundTheme(round->GetBackgroundType(), false);
    for (CSprite* sprite = lastBefore ? lastBefore->m_pNext : bricks->GetFirst(); sprite; sprite = sprite->m_pNext)
        sprite->MarkDead();
}

namespace {

class CGameBrickServices : public CBrickGameServices {
public:
    void AddBrickDestroyed() override           { ++CStats::Instance()->GetCurrentGameStats()->m_BricksDestroyed; }
    void DisplayTutorial(uint32_t index, bool force) override { CTutorial::Display(index, force); }
    CVirtualArray* GetTutorialList() override   { return &CTutorialArray::Instance(); }
    uint32_t GetBackgroundDetailLevel() override { return ::GetBackgroundDetailLevel(); }
    // Thumbnails are taken from the game buffer, once the game object exists.
    CFrame* GetGameBufferFrame() override {
        return pBrixelonTheGame ? pBrixelonTheGame->GetpGameBufferFrame() : nullptr;
    }
    // A round of the active set being played is kept in its own file.
    CObject* GetRootParentObject(const CBrickLayout* round) override {
        CRoundSet* set = CRoundSet::Active();
        CPlayfield* playfield = CPlayfield::Instance();
        if (!set || !playfield || set->GetRound(playfield->GetRoundNumber()) != round)
            return nullptr;
        return const_cast<CBrickLayout*>(round);
    }
};

CGameBrickServices s_Services;

void InstallGameBrickServices() {
    CBrickGameServices::Install(&s_Services);
}

// Bricks count and find tutorials from the start.
CKickStart s_InstallGameBrickServicesAtStartUp(InstallGameBrickServices);

} // namespace
