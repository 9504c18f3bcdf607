// Rings in a headless playfield over the shipped ring style: collected by a
// real ball that passes through, refusing every other destruction, and the
// ring rules run through the real timed command queue: the all-rings bonus
// counted up, the purse redeemed for a spare ball, a new ring finishing a
// running count, a purse that never pays twice for the same rings, the best
// ring counts and the ring-master screen.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "bricks/BrickCoin.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickStyleSheetArray.h"
#include "framework/CommandQueue.h"
#include "objects/ObjectFileArray.h"
#include "tests/common/BrickKindFixtures.h"

using namespace BrickKindFixtures;

namespace {

// The game's figures with the player's best ring counts, the scoreboard's
// highlights and the rounds of a round set.
class CRingGameServices : public BrickFixtures::CRecordingGameServices {
public:
    uint32_t GetMostRingsFound(uint32_t round) override         { return m_Best[round]; }
    void RecordRingsFound(uint32_t round, uint32_t rings) override {
        if (rings > m_Best[round])
            m_Best[round] = rings;
    }
    void StartRingsOnLevelHighlight() override                  { ++m_RoundHighlights; }
    void StartTotalRingsHighlight() override                    { ++m_PurseHighlights; }
    void OpenPauseMenu() override                               { ++m_PauseMenus; }
    uint32_t GetTotalNumberOfRounds() override                  { return m_Rounds; }
    CBrickLayout* GetRound(uint32_t i) override                 { return i == 0 ? &m_FirstRound : nullptr; }

    std::map<uint32_t, uint32_t> m_Best;
    int             m_RoundHighlights = 0;
    int             m_PurseHighlights = 0;
    int             m_PauseMenus = 0;
    uint32_t        m_Rounds = 2;                   // the second never played: no ring-master screen

    CBrickLayout    m_FirstRound;
};

const CFPoint kOrigin(0, 0);

class BrickCoin : public BrickKindWorld {
protected:
    void SetUp() override {
        BrickKindWorld::SetUp();
        CPlayfieldGameServices::Install(&m_Rings);
        m_pStyle = TemplateSafeCast<CBrickStyleSheetCoin>(CBrickStyleSheetArray::Instance().GetObject(m_Data.Style("Coin")));
        ASSERT_NE(m_pStyle, nullptr);
    }

    int64_t Purse()                                 { return m_Rings.GetGameStat(kStatCoinsCollected); }
    void SetPurse(int64_t rings)                    { m_Rings.SetGameStat(kStatCoinsCollected, rings); }
    // The queue run frame by frame, as the game runs it, until the time since
    // the test began. Times are checked three frames either side of a step,
    // since the queue's single-precision count may end a step a frame late.
    void RunQueueTo(float seconds) {
        for (; m_QueueFrames < int(std::lround(seconds * 60.0f)); ++m_QueueFrames)
            CCommandQueue::Instance()->Update(kStep);
    }
    void RunQueue(float seconds)                    { RunQueueTo(float(m_QueueFrames) / 60.0f + seconds); }
    void Collect(uint32_t rings) {
        for (uint32_t i = 0; i < rings; ++i)
            m_pStyle->GiveCoin(CFPoint(300, 200));
    }

    CRingGameServices       m_Rings;
    CBrickStyleSheetCoin*   m_pStyle = nullptr;
    int                     m_QueueFrames = 0;
};

// ---------------------------------------------------------------------------
// The ring

TEST_F(BrickCoin, ABallPassesThroughARingAndCollectsIt) {
    KeepTheRoundGoing();
    CBrickCoin* ring = At<CBrickCoin>("Coin", 300, 200);
    CLayeredSprite* ball = Ball(300, 300, 0, -6);
    const std::vector<int> gone = FramesGone({ring}, 60);
    ASSERT_GT(gone[0], 0);
    EXPECT_LT(ball->m_Velocity.y, 0.0f);                    // still going up: it passed through
    EXPECT_EQ(ball->m_Velocity.x, 0.0f);
    EXPECT_EQ(Purse(), 1);
    EXPECT_EQ(m_Playfield.GetRingsThisRound(), 1u);
    EXPECT_EQ(m_Rings.m_Best[0], 1u);
    EXPECT_EQ(m_Playfield.GetScore(), 1);                   // the ring's "Score"
    EXPECT_EQ(m_Data.Starts("Score.wav"), 1);               // "Pickup Sound"
    EXPECT_EQ(m_Rings.m_PurseHighlights, 1);
    EXPECT_EQ(m_Rings.m_RoundHighlights, 1);
}

TEST_F(BrickCoin, OnlyCollectingTakesARing) {
    CBrickCoin* ring = At<CBrickCoin>("Coin", 300, 200);
    CBrickBase::CDestroyParams params = {nullptr, 0};
    EXPECT_FALSE(ring->Destroy(&params));                   // blasts, fuses, shoves
    EXPECT_FALSE(ring->DestroyAndExplodeNeighbors(1.1f, 0.0f));
    CBrickBase::CInfectParams infect = {nullptr, 0};
    ring->AboutToInfect(&infect);
    EXPECT_EQ(infect.m_Refuse, 1u);                         // acid
    EXPECT_FALSE(ring->IsDestroyed());
    EXPECT_EQ(Purse(), 0);
    EXPECT_TRUE(ring->WasHit(&m_Hitter, CFPoint(0, 1)));
    EXPECT_TRUE(ring->IsDestroyed());
    EXPECT_EQ(Purse(), 1);
    // What the other bricks ask of it.
    EXPECT_FALSE(ring->NeedToDestroyToWin());
    EXPECT_FALSE(ring->CollidesWithBricks());
    EXPECT_TRUE(ring->HitterShouldPass(&m_Hitter));
    EXPECT_FALSE(ring->CanBeChangedToDifferentTypeByChangerBricks());
}

TEST_F(BrickCoin, TheRingStyleHasItsOwnOutlinesAndDefaults) {
    CBrickStyleSheetCoin fresh;
    CRect bounds;
    fresh.GetCollisionPolygon().GetBounds(&kOrigin, &bounds);
    EXPECT_EQ(bounds, CRect(-12, -11, 12, 11));
    fresh.GetGridPolygon().GetBounds(&kOrigin, &bounds);
    EXPECT_EQ(bounds, CRect(-21, -20, 21, 20));
    EXPECT_EQ(fresh.GetCoinsPerLevel(), 5u);
    EXPECT_EQ(fresh.GetCoinsNeededForExtraLife(), 25u);
    EXPECT_EQ(fresh.GetClassInfo()->GetPropertyCount() - fresh.GetClassInfo()->GetBasePropertyCount(), 21u);
    CBrickStyleSheet plain;
    plain.GetCollisionPolygon().GetBounds(&kOrigin, &bounds);
    EXPECT_EQ(bounds, CRect(-20, -11, 20, 11));             // the others keep theirs
}

TEST_F(BrickCoin, AMenuRoundsRingPlaysItsEffectsButCountsNothing) {
    m_Playfield.SetMenuRoundIndex(0);
    CBrickCoin* ring = At<CBrickCoin>("Coin", 300, 200);
    EXPECT_TRUE(ring->WasHit(&m_Hitter, CFPoint(0, 1)));
    EXPECT_TRUE(ring->IsDestroyed());
    EXPECT_EQ(m_Data.Starts("Score.wav"), 1);
    EXPECT_EQ(Purse(), 0);
    EXPECT_EQ(m_Playfield.GetRingsThisRound(), 0u);
    EXPECT_TRUE(m_Rings.m_Best.empty());
    EXPECT_FALSE(CCommandQueue::Instance()->GetHasCommandsPending());
}

// ---------------------------------------------------------------------------
// The bonus and the redemption, through the command queue

TEST_F(BrickCoin, AllRingsOfARoundPayABonusCountedUpOneASecond) {
    Collect(4);
    EXPECT_FALSE(CCommandQueue::Instance()->GetHasCommandsPending());
    const int scoreBefore = m_Playfield.GetScore();
    Collect(1);
    EXPECT_EQ(m_Playfield.GetScore() - scoreBefore, 5000);
    const struct { float at; int64_t purse; } timeline[] = {
        {0.95f, 5}, {1.05f, 6}, {1.95f, 6}, {2.05f, 7}, {3.05f, 8}, {4.05f, 9}, {4.95f, 9}, {5.05f, 10}, {10.0f, 10},
    };
    for (const auto& step : timeline) {
        RunQueueTo(step.at);
        EXPECT_EQ(Purse(), step.purse) << "at " << step.at << " s";
    }
    EXPECT_FALSE(CCommandQueue::Instance()->GetHasCommandsPending());
    Collect(1);                                             // a sixth ring counts, pays no second bonus
    EXPECT_EQ(Purse(), 11);
    EXPECT_FALSE(CCommandQueue::Instance()->GetHasCommandsPending());
}

TEST_F(BrickCoin, TwentyFiveRingsAreRedeemedOverTwentyFiveSecondsAndTheOrbComesAt27) {
    SetPurse(24);
    const uint32_t lives = m_Playfield.GetNumLivesLeft();
    Collect(1);
    const struct { float at; int64_t purse; uint32_t extra; } timeline[] = {
        {0.95f, 25, 0}, {1.05f, 24, 0}, {10.05f, 15, 0}, {24.95f, 1, 0}, {25.05f, 0, 0}, {26.95f, 0, 0},
        {27.05f, 0, 1}, {40.0f, 0, 1},
    };
    for (const auto& step : timeline) {
        RunQueueTo(step.at);
        EXPECT_EQ(Purse(), step.purse) << "at " << step.at << " s";
        EXPECT_EQ(m_Playfield.GetNumLivesLeft() - lives, step.extra) << "at " << step.at << " s";
    }
    EXPECT_FALSE(CBrickStyleSheetCoin::IsRedemptionPending());
}

TEST_F(BrickCoin, ANewRingFinishesARunningCountDownFirst) {
    SetPurse(24);
    const uint32_t lives = m_Playfield.GetNumLivesLeft();
    Collect(1);
    RunQueue(3.05f);
    EXPECT_EQ(Purse(), 22);
    Collect(1);                                             // 23, then the 22 still to go, and the orb
    EXPECT_EQ(Purse(), 1);
    EXPECT_EQ(m_Playfield.GetNumLivesLeft() - lives, 1u);
    EXPECT_FALSE(CCommandQueue::Instance()->GetHasCommandsPending());
}

TEST_F(BrickCoin, ThePurseNeverPaysTwiceForTheSameRings) {
    // The round's fifth ring brings the purse to 25: the bonus counts up while
    // the redemption counts down, and each bonus ring would otherwise find 25
    // rings in a purse that has promised them already.
    SetPurse(20);
    const uint32_t lives = m_Playfield.GetNumLivesLeft();
    Collect(5);
    EXPECT_TRUE(CBrickStyleSheetCoin::IsRedemptionPending());
    RunQueue(60.0f);
    EXPECT_EQ(m_Playfield.GetNumLivesLeft() - lives, 1u);
    EXPECT_EQ(Purse(), 5);                                  // the five bonus rings
    EXPECT_FALSE(CCommandQueue::Instance()->GetHasCommandsPending());
    EXPECT_FALSE(CBrickStyleSheetCoin::IsRedemptionPending());
}

TEST_F(BrickCoin, ABonusThatFillsThePurseStartsARedemption) {
    SetPurse(18);
    Collect(5);                                             // 23: the bonus counts up, nothing to redeem yet
    EXPECT_FALSE(CBrickStyleSheetCoin::IsRedemptionPending());
    RunQueueTo(1.05f);
    EXPECT_FALSE(CBrickStyleSheetCoin::IsRedemptionPending());
    RunQueueTo(2.05f);                                      // 25, from within the count-up
    EXPECT_TRUE(CBrickStyleSheetCoin::IsRedemptionPending());
    EXPECT_EQ(Purse(), 25);
    RunQueueTo(3.05f);                                      // one ring in, one ring out
    EXPECT_EQ(Purse(), 25);
}

TEST_F(BrickCoin, ThePendingQueueKeepsTheRingStyleLoaded) {
    CBrickStyleSheetArray& styles = CBrickStyleSheetArray::Instance();
    const uint32_t index = m_Data.Style("Coin");
    CObjectFileArrayItem* item = styles.GetItemData(index);
    ASSERT_NE(item, nullptr);
    const uint32_t locks = item->m_LockCount;
    SetPurse(24);
    Collect(1);                                             // a count-down and an orb to come
    EXPECT_EQ(item->m_LockCount, locks + 2);
    CCommandQueue::Instance()->ExecuteAllNow();
    EXPECT_EQ(item->m_LockCount, locks);
}

TEST_F(BrickCoin, AnOrbCostingNoRingsIsGivenForEveryRing) {
    SetPropertyText(m_pStyle, "Coins Needed For Extra Life", "0");
    const uint32_t lives = m_Playfield.GetNumLivesLeft();
    Collect(3);                                             // each ring finishes the last one's orb
    CCommandQueue::Instance()->ExecuteAllNow();
    EXPECT_EQ(m_Playfield.GetNumLivesLeft() - lives, 3u);
    EXPECT_EQ(Purse(), 3);
    CBrickStyleSheetArray::Instance().UnloadAllItems();
}

// ---------------------------------------------------------------------------
// Best counts and the ring-master screen

TEST_F(BrickCoin, BestCountsAreRecordedUnlessACheatWasUsed) {
    Collect(2);
    EXPECT_EQ(m_Rings.m_Best[0], 2u);
    m_Rings.m_Best[0] = 4;
    Collect(1);                                             // 3 is no better than 4
    EXPECT_EQ(m_Rings.m_Best[0], 4u);
    m_Rings.SetGameStat(kStatUsedCheat, 1);
    Collect(2);
    EXPECT_EQ(m_Rings.m_Best[0], 4u);
    EXPECT_EQ(Purse(), 5);                                  // rings and the bonus are paid all the same
    EXPECT_TRUE(CCommandQueue::Instance()->GetHasCommandsPending());
}

TEST_F(BrickCoin, TheRingMasterScreenShowsWhenTheLastRoundsRingsAreFound) {
    // The screen fades in and out on the clock.
    const TickSource fake = SetTickSource(nullptr);
    const struct { const char* name; uint32_t rounds; uint32_t bestOfOthers; const char* note; int screens; } cases[] = {
        {"every other round found", 3, 5, "", 1},
        {"one round short", 3, 4, "", 0},
        {"a first round without rings: every new best", 1, 0, "no rings here", 5},
        {"a first round with rings", 1, 0, "", 1},
    };
    for (const auto& c : cases) {
        m_Rings.m_Best.clear();
        m_Rings.m_PauseMenus = 0;
        m_Rings.m_Rounds = c.rounds;
        m_Rings.m_FirstRound.SetNote(0, c.note);
        for (uint32_t r = 1; r < c.rounds; ++r)
            m_Rings.m_Best[r] = c.bestOfOthers;
        m_Playfield.StartNewRound(0, false);
        CCommandQueue::Instance()->ExecuteAllNow();
        Collect(5);
        EXPECT_EQ(m_Rings.m_PauseMenus, c.screens) << c.name;
        Collect(1);                                         // a sixth ring is no new best of five or less
        EXPECT_EQ(m_Rings.m_PauseMenus, c.screens) << c.name;
    }
    m_Rings.m_Rounds = 2;
    m_Rings.m_Best.clear();
    m_Rings.m_FirstRound.SetNote(0, "No Rings");
    m_Rings.m_Best[1] = 5;
    EXPECT_TRUE(GetHaveAllRingsHaveBeenCollected());        // the first round is skipped
    m_Rings.m_FirstRound.SetNote(0, "");
    EXPECT_FALSE(GetHaveAllRingsHaveBeenCollected());
    m_Rings.m_Rounds = 0;
    EXPECT_TRUE(GetHaveAllRingsHaveBeenCollected());        // a set without rounds
    EXPECT_GE(m_Data.Starts("Completed Ring Game.wav"), 1);
    SetTickSource(fake);
}

}  // namespace
