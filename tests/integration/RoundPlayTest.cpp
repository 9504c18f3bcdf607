// Every round of the sample round set played headless from the shipped data:
// the real brick layer lays it, a scripted player moves the mouse and clicks
// through the event pump (the ship follows the ball, and falling capsules when
// the ball is on its way up), and the game goes on as it does for the player:
// each round is played until it is cleared (the next one starts) or, once its
// time is up, the ship lets the ball go and the next ball comes; in the last
// round every ball is let go and the game ends in the verdict.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "bricks/BrickLayout.h"
#include "bricks/BrickSwitchPowerup.h"
#include "drawing/DirtyRectFrame.h"
#include "foundation/Platform.h"
#include "foundation/Rand.h"
#include "framework/EventPump.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "shell/RoundSet.h"
#include "shell/Stats.h"
#include "shell/StatsDisplayWindow.h"
#include "tests/integration/SampleSetGame.h"
#include "tests/integration/ScriptedPlayer.h"
#include "tests/integration/ShippedGame.h"

using namespace Integration;

namespace {

// What one round's play came to.
struct CRoundOutcome {
    std::string         m_Name;
    uint32_t            m_Bricks = 0;           // laid by the brick layer
    int32_t             m_Score = 0;            // points scored in the round
    int64_t             m_Destroyed = 0;        // bricks destroyed in the round
    uint32_t            m_CapsulesSeen = 0;
    uint32_t            m_CapsulesCaught = 0;
    bool                m_Completed = false;    // the next round started
    bool                m_NextLaid = false;     // ... and the brick layer lays its bricks
    bool                m_BallLost = false;     // a life was lost and play went on
    bool                m_GameOver = false;     // the last ball lost: the verdict was given
    int                 m_Updates = 0;
};

class RoundPlay : public CSampleSetGame {
protected:
    void SetUp() override {
        // The game's clock runs with the updates, so that the controls' repeat and
        // lock-out times (in milliseconds) fall on the same updates however busy
        // the machine is.
        s_Now = 1000;
        m_pPreviousTick = SetTickSource(&ReadNow);
        // Both generators start from the clock in a new process: seeded, every run plays the same game.
        NetRand.Seed(2026);
        LocalRand.Seed(1215);
        CSampleSetGame::SetUp();
        m_Buffer.Initialize(800, 600, 32);
    }
    void TearDown() override {
        CSampleSetGame::TearDown();
        SetTickSource(m_pPreviousTick);
    }
    static uint32_t ReadNow() { return s_Now; }

    // One update as the game runs it: the system's events, the controls and the
    // engine, the playfield, then the frame drawn into the game buffer.
    void Step(CPlayfield& playfield) {
        ++m_Steps;
        s_Now = 1000 + uint32_t(m_Steps * 50 / 3);     // 1000/60 ms an update
        ProcessSystemEvents();
        s_pGame->Update(CShippedGame::kStep);
        playfield.Update(CShippedGame::kStep);
        playfield.DrawBottom(&m_Buffer, 2);
    }

    // A capsule gone from the list at the ship's height and within its reach was caught.
    static void CountCapsules(const CPlayfield& playfield, std::map<const CSprite*, CFPoint>* capsules,
                              CRoundOutcome* outcome) {
        const CSprite* ship = playfield.GetShipList()->GetFirst();
        for (auto at = capsules->begin(); at != capsules->end();) {
            const CSprite* found = playfield.GetCapsuleList()->GetFirst();
            while (found && (found != at->first || found->IsDead()))
                found = found->m_pNext;
            if (found) {
                at->second = found->m_Position;
                ++at;
                continue;
            }
            if (ship && at->second.y > 500.0f && std::fabs(at->second.x - ship->m_Position.x) < 60.0f)
                ++outcome->m_CapsulesCaught;
            at = capsules->erase(at);
        }
        for (CSprite* sprite = playfield.GetCapsuleList()->GetFirst(); sprite; sprite = sprite->m_pNext)
            if (!sprite->IsDead() && capsules->emplace(sprite, sprite->m_Position).second)
                ++outcome->m_CapsulesSeen;
    }

    // A game started at the round, played until the round is cleared or, once
    // the time to try is up, until the ship lets a ball go (all of them when asked).
    CRoundOutcome Play(uint32_t round, int tryUpdates, bool loseEveryBall) {
        CRoundOutcome outcome;
        outcome.m_Name = m_Set.m_Names[round];
        CPlayfield playfield;
        playfield.StartNewGame(round, 1, false, false, false, false);
        CPlayfieldGameServices* game = CPlayfieldGameServices::Get();
        const uint32_t lives = playfield.GetNumLivesLeft();
        std::map<const CSprite*, CFPoint> capsules;     // each falling capsule's last place
        for (int update = 0; update < tryUpdates + 6000; ++update) {
            Steer(playfield, update, update >= tryUpdates);
            Step(playfield);
            ++outcome.m_Updates;
            if (!playfield.IsBrickLayerStillLaying())
                outcome.m_Bricks = std::max(outcome.m_Bricks, playfield.GetBrickList()->GetNum());
            CountCapsules(playfield, &capsules, &outcome);
            outcome.m_Score = playfield.GetScore();
            outcome.m_Destroyed = game->GetGameStat(kStatBricksDestroyed);
            if (playfield.GetRoundNumber() == round + 1) {
                outcome.m_Completed = true;
                outcome.m_NextLaid = playfield.IsBrickLayerStillLaying() && outcome.m_Score > 0;
                break;
            }
            if (playfield.GetNumLivesLeft() < lives && !loseEveryBall) {
                outcome.m_BallLost = !playfield.IsGameOverPending();
                break;
            }
            if (CStatsDisplayWindow::GetOpen()) {
                outcome.m_GameOver = true;
                break;
            }
        }
        playfield.DestryAllSprites();
        return outcome;
    }

    CDirtyRectFrame         m_Buffer;
    TickSource              m_pPreviousTick = nullptr;
    uint64_t                m_Steps = 0;

    static inline uint32_t  s_Now = 0;
};

const uint32_t kClearedRound = 0;               // one row of ten bricks, cleared in about 2600 updates

TEST_F(RoundPlay, EveryRoundIsLaidAndPlayedAndTheGameGoesOn) {
    ASSERT_GE(m_Set.m_Set.GetNumItems(), 10u);
    // Capsules fall from the bricks that release power-ups: the game has them.
    ASSERT_NE(GetClassInfoList().Find("CBrickPowerup", nullptr), nullptr);
    bool lost = false;
    uint32_t capsules = 0, caught = 0, scored = 0;
    int64_t destroyed = 0;
    for (uint32_t round = 0; round < m_Set.m_Set.GetNumItems(); ++round) {
        const bool last = round + 1 == m_Set.m_Set.GetNumItems();
        const CRoundOutcome outcome = Play(round, round == kClearedRound ? 4000 : 600, last);
        SCOPED_TRACE(outcome.m_Name);
        if (round == kClearedRound) {
            EXPECT_TRUE(outcome.m_Completed) << "not cleared after " << outcome.m_Updates << " updates";
            EXPECT_TRUE(outcome.m_NextLaid) << "the next round is not being laid";
            EXPECT_EQ(outcome.m_Destroyed, int64_t(outcome.m_Bricks));
        }
        EXPECT_GE(outcome.m_Bricks, m_Set.m_Set.GetRound(round)->GetNumBricks());
        // In every round the ball reaches the bricks: some are destroyed, never
        // more than were laid, and each destroyed brick scores.
        EXPECT_GE(outcome.m_Destroyed, 1) << "no brick destroyed";
        EXPECT_LE(outcome.m_Destroyed, int64_t(outcome.m_Bricks));
        EXPECT_GE(outcome.m_Score, int32_t(outcome.m_Destroyed)) << "destroyed bricks scored nothing";
        // A capsule falls only where a brick can release one, and none is
        // caught that did not fall.
        uint32_t releasing = 0;
        const CBrickLayout* layout = m_Set.m_Set.GetRound(round);
        for (uint32_t i = 0; i < layout->GetNumBricks(); ++i)
            releasing += TemplateSafeCast<CBrickPowerup>(layout->GetBrick(i)) != nullptr;
        if (!releasing) {
            EXPECT_EQ(outcome.m_CapsulesSeen, 0u) << "a capsule fell without a brick to release it";
        }
        EXPECT_LE(outcome.m_CapsulesCaught, outcome.m_CapsulesSeen);
        destroyed += outcome.m_Destroyed;
        scored += outcome.m_Score > 0;
        if (last)
            EXPECT_TRUE(outcome.m_GameOver) << "the last ball lost ends the game";
        else
            EXPECT_TRUE(outcome.m_Completed || outcome.m_BallLost) << "after " << outcome.m_Updates << " updates";
        lost = lost || outcome.m_BallLost;
        capsules += outcome.m_CapsulesSeen;
        caught += outcome.m_CapsulesCaught;
        printf("%-26s %4u bricks, %3lld destroyed, %6d points, %2u/%2u capsules caught, %s after %d updates\n",
               outcome.m_Name.c_str(), outcome.m_Bricks, (long long)outcome.m_Destroyed, outcome.m_Score,
               outcome.m_CapsulesCaught, outcome.m_CapsulesSeen,
               outcome.m_Completed ? "cleared" : outcome.m_BallLost ? "ball lost" : outcome.m_GameOver ? "game over" : "still playing",
               outcome.m_Updates);
    }
    EXPECT_GE(destroyed, 10) << "bricks destroyed over the set";
    EXPECT_GE(scored, m_Set.m_Set.GetNumItems() / 2) << "rounds in which points were scored";
    EXPECT_TRUE(lost) << "no ball was lost with play going on";
    EXPECT_GT(capsules, 0u) << "no capsule fell";
    EXPECT_GT(caught, 0u) << "no capsule was caught";
}

} // namespace
