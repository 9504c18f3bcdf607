// The playfield's figures reach the statistics: the shell's services are
// installed at start-up, and a running round's clock adds to the current
// game's "Seconds Played", which the statistics file keeps.

#include <gtest/gtest.h>

#include "bricks/BrickBase.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "shell/Stats.h"
#include "tests/common/PlayfieldFixtures.h"
#include "tests/foundation/TempFolder.h"

using namespace PlayfieldFixtures;

namespace {

class CMustGoBrick : public CBrickBase {
public:
    bool NeedToDestroyToWin() override { return true; }
};

class PlayfieldStatsTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        m_pPrevious = CStats::Replace(&m_Stats);
    }
    void TearDown() override {
        CStats::Replace(m_pPrevious);
        TempFolderTest::TearDown();
    }
    CStats  m_Stats;
    CStats* m_pPrevious = nullptr;
};

TEST_F(PlayfieldStatsTest, ARunningRoundsClockAddsToTheGamesSecondsPlayedAndTheFileKeepsThem) {
    CPlayfieldGame game;
    CPlayfield playfield;
    playfield.GetBrickList()->Add(new CBoxSprite(100, 100, 10, new CMustGoBrick));
    m_Stats.GetCurrentGameStats()->m_SecondsPlayed = 10.0f;
    for (int step = 0; step < 120; ++step)
        playfield.Update(0.5f);                         // the clock runs by the step, whatever dt says
    EXPECT_NEAR(m_Stats.GetCurrentGameStats()->m_SecondsPlayed, 12.0f, 1e-3f);
    EXPECT_NEAR(CPlayfieldGameServices::Get()->GetSecondsPlayed(), 12.0f, 1e-3f);

    ASSERT_TRUE(m_Stats.Save());
    CStats loaded;
    ASSERT_TRUE(loaded.Load());
    EXPECT_NEAR(loaded.GetCurrentGameStats()->m_SecondsPlayed, 12.0f, 1e-3f);
}

TEST_F(PlayfieldStatsTest, TheClockStopsOnceTheRoundIsComplete) {
    CPlayfieldGame game;
    CPlayfield playfield;
    for (int step = 0; step < 60; ++step)
        playfield.Update(1.0f / 60);                    // no brick to destroy: complete after the first step
    EXPECT_NEAR(m_Stats.GetCurrentGameStats()->m_SecondsPlayed, 1.0f / 60, 1e-6f);
}

} // namespace
