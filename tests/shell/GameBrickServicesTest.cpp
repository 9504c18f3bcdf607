// What the game answers the bricks: destroyed bricks counted in the running
// game's statistics, the tutorial list and the pages shown once per player,
// and the background detail level kept in its INI key with its processor-type
// default.

#include <gtest/gtest.h>

#include "bricks/BrickServices.h"
#include "foundation/Settings.h"
#include "shell/BackgroundDetail.h"
#include "shell/Stats.h"
#include "shell/Tutorial.h"
#include "shell/TutorialArray.h"
#include "tests/foundation/ChildProcess.h"
#include "tests/foundation/TempFolder.h"

class GameBrickServices : public TempFolderTest {};

TEST_F(GameBrickServices, DestroyedBricksCountInTheRunningGame) {
    // The statistics save themselves at exit: a child keeps them out of this program.
    EXPECT_EQ(RunInChild([] {
                  CGameStats* game = CStats::Instance()->GetCurrentGameStats();
                  const uint32_t before = game->m_BricksDestroyed;
                  CBrickGameServices::Get()->AddBrickDestroyed();
                  CBrickGameServices::Get()->AddBrickDestroyed();
                  return game->m_BricksDestroyed == before + 2 ? 0 : 1;
              }),
              0);
    EXPECT_EQ(CBrickGameServices::Get()->GetTutorialList(), &CTutorialArray::Instance());
}

TEST_F(GameBrickServices, TheDetailLevelIsKeptAndBounded) {
    EXPECT_EQ(GetDefaultBackgroundDetailLevel(), 2u);   // this platform's processor type is past 5
    const struct { uint32_t set, read; } cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 2}};
    for (const auto& c : cases) {
        SetBackgroundDetailLevel(c.set);
        EXPECT_EQ(GetBackgroundDetailLevel(), c.read) << c.set;
        EXPECT_EQ(CBrickGameServices::Get()->GetBackgroundDetailLevel(), c.read) << c.set;
    }
}

// The level is read from the settings at the start and kept: the frame asks for
// it several times a frame and the file is not read again until the next start.
TEST_F(GameBrickServices, TheDetailLevelIsReadAtTheStartAndKept) {
    const CConfigFile config;
    SetBackgroundDetailLevel(1);
    const struct { int stored; uint32_t read; } cases[] = {{0, 0}, {2, 2}, {-3, 0}, {9, 2}};
    for (const auto& c : cases) {
        WriteINIInt(config.GetFileName(), config.GetSectionName(), "Background Detail Level", c.stored);
        EXPECT_EQ(GetBackgroundDetailLevel(), 1u) << "read again before the start, " << c.stored;
        ReadBackgroundDetailLevel();
        EXPECT_EQ(GetBackgroundDetailLevel(), c.read) << c.stored;
        SetBackgroundDetailLevel(1);
    }
}

TEST_F(GameBrickServices, ATutorialPageIsShownOncePerPlayerUnlessForced) {
    EXPECT_EQ(RunInChild([] {
                  const struct { uint32_t page; bool force; uint32_t shown; } cases[] = {
                      {3, false, 3}, {5, false, 5}, {3, false, 5}, {3, true, 3}, {0, true, 3},
                  };
                  int failures = 0;
                  for (const auto& c : cases) {
                      CBrickGameServices::Get()->DisplayTutorial(c.page, c.force);
                      failures += CTutorial::GetLastDisplayed() != c.shown;
                  }
                  CStats::Instance()->AddPlayer("Second");                 // a new player has seen nothing
                  CBrickGameServices::Get()->DisplayTutorial(5, false);
                  failures += CTutorial::GetLastDisplayed() != 5;
                  return failures;
              }),
              0);
}
