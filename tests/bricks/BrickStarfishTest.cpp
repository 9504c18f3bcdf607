// Starfish in a headless playfield: a destroyed brick's starfish goes to the
// nearer ball, waits on the ship without one and is given to the next ball by
// the ship's update, is passed on when its ball is lost, and opens a goal
// with one hit; a goal hit without one bounces the ball 24 times with its
// sound, then silently, and never breaks.

#include <gtest/gtest.h>

#include "bricks/BrickStarfish.h"
#include "objects/Message.h"
#include "playfield/PlayerAI.h"
#include "tests/common/BrickKindFixtures.h"

using namespace BrickKindFixtures;

namespace {

class BrickStarfish : public BrickKindWorld {
protected:
    // A Normal brick carrying one starfish plug-in. ResetToDefault comes before SetType so the
    // chosen type is not overwritten.
    CBrickBase* Carrier(float x, float y, uint32_t type = CBrickPlugInStarFish::kActualStarfish) {
        CBrickBase* brick = At<CBrickNormal>("Common/Normal", x, y);
        CBrickPlugInStarFish* starfish = new CBrickPlugInStarFish;
        starfish->ResetToDefault();
        starfish->SetType(type);
        brick->GetPlugIns()->AddPlugIn(starfish);
        return brick;
    }
    static bool Carries(CSprite* ball) {
        // A ball carries a starfish when its ball AI holds a starfish plug-in.
        return BallFixtures::BallOf(ball)->HasPlugIn(CBallPlugInStarFish::SGetClassInfo()) != nullptr;
    }
    // Builds a ship at (320, 560) with the "Ships/Standard" sequence and adds it to the ship list.
    // Its respawn queue counts the starfish waiting for a ball.
    CPlayerAI* Ship() {
        CLayeredSprite* ship = new CLayeredSprite;
        ship->SetPosition(320, 560);
        CPlayerAI* player = new CPlayerAI(ship, nullptr, uint32_t(DefaultSequenceList.FindNoFail("Ships/Standard")));
        ship->AttachAI(player);
        m_Playfield.GetShipList()->Add(ship);
        return player;
    }
    // What the ball tells its plug-ins when it leaves play.
    static void LoseBall(CSprite* ball) {
        CMessage outOfPlay("BallOutOfPlay");
        // The message goes straight to the ball's AI, so no ball has to fly out of play.
        BallFixtures::BallOf(ball)->HandleMessage(&outOfPlay);
    }
    static void Destroy(CBrickBase* brick) {
        // Default parameters: a null first field and effects on.
        CBrickBase::CDestroyParams params = {nullptr, 0};
        brick->Destroy(&params);
    }
};

// The near ball is about 102 from the brick (20 across, 100 down) and the far one about 283 (200
// across, 200 down).
TEST_F(BrickStarfish, AReleasedStarfishGoesToTheNearerBall) {
    CBrickBase* brick = Carrier(300, 200);
    CLayeredSprite* far = Ball(100, 400, 0, 0);
    CLayeredSprite* near = Ball(320, 300, 0, 0);
    Destroy(brick);
    EXPECT_TRUE(Carries(near));
    EXPECT_FALSE(Carries(far));
    Destroy(brick);                                         // released once only
    EXPECT_FALSE(Carries(far));
}

// Both carriers go with a single ball in play. The first starfish takes the ball, the second is
// queued on the ship, and the ball ends up with exactly one plug-in.
TEST_F(BrickStarfish, ABallNeverCarriesTwoAndTheNextWaitsOnTheShip) {
    CPlayerAI* ship = Ship();
    CBrickBase* first = Carrier(300, 200);
    CBrickBase* second = Carrier(400, 200);
    CLayeredSprite* ball = Ball(320, 300, 0, 0);
    Destroy(first);
    Destroy(second);
    EXPECT_TRUE(Carries(ball));
    EXPECT_EQ(ship->GetStarfishRespawnQueue(), 1u);
    EXPECT_EQ(BallFixtures::BallOf(ball)->GetNumPlugIns(), 1u);
}

TEST_F(BrickStarfish, WithNoBallTheStarfishWaitsForTheShipsNextUpdate) {
    // The round is kept going so that Run can update the ship.
    KeepTheRoundGoing();
    CPlayerAI* ship = Ship();
    Destroy(Carrier(300, 200));
    EXPECT_EQ(ship->GetStarfishRespawnQueue(), 1u);
    // The ball arrives only after the starfish has been queued, so the handover must come from the
    // ship's update.
    CLayeredSprite* ball = Ball(320, 400, 0, -6);
    EXPECT_FALSE(Carries(ball));
    Run(1);                                                 // the ship hands it over
    EXPECT_TRUE(Carries(ball));
    EXPECT_EQ(ship->GetStarfishRespawnQueue(), 0u);
}

TEST_F(BrickStarfish, ALostBallPassesItsStarfishOn) {
    CPlayerAI* ship = Ship();
    CLayeredSprite* carrier = Ball(300, 300, 0, 0);
    CLayeredSprite* other = Ball(100, 300, 0, 0);
    // Attaching at the carrier's own position gives the starfish to the carrier, which is at
    // distance 0.
    ASSERT_TRUE(CBallPlugInStarFish::AttachToNearestBall(&carrier->m_Position));
    ASSERT_TRUE(Carries(carrier));
    LoseBall(carrier);
    // The starfish moves to the only other ball in play.
    EXPECT_TRUE(Carries(other));
    LoseBall(other);           // every other ball has one: the ship keeps it
    EXPECT_EQ(ship->GetStarfishRespawnQueue(), 1u);
}

TEST_F(BrickStarfish, AnEffectOnlyStarfishGivesNothing) {
    CPlayerAI* ship = Ship();
    CLayeredSprite* ball = Ball(320, 300, 0, 0);
    // An effect-only starfish gives no ball a plug-in and adds nothing to the ship's queue.
    Destroy(Carrier(300, 200, CBrickPlugInStarFish::kJustAnEffect));
    EXPECT_FALSE(Carries(ball));
    EXPECT_EQ(ship->GetStarfishRespawnQueue(), 0u);
    // The type list has two entries, and the effect-only type is at index 1.
    EXPECT_EQ(StarfishTypeList.GetNumItems(), 2u);
    EXPECT_STREQ(StarfishTypeList.GetString(1), "No Starfish - Just Play An Effect");
}

TEST_F(BrickStarfish, OnlyACarrierOpensTheGoal) {
    KeepTheRoundGoing();
    CBrickStarfishGoal* goal = At<CBrickStarfishGoal>("Common/Starfish Goal", 300, 200);
    CLayeredSprite* ball = Ball(300, 300, 0, 0);
    CBallAI* ai = BallFixtures::BallOf(ball);
    // Thirty hits without a starfish. Finishing the sound after each hit lets the next hit start
    // it again, so the start count climbs to 24 and then stays there.
    for (int hit = 1; hit <= 30; ++hit) {
        goal->WasHit(ai, CFPoint(0, 1));
        m_Data.Finish("Indestructible.wav");
        EXPECT_EQ(m_Data.Starts("Indestructible.wav"), hit <= 24 ? hit : 24) << hit;
    }
    EXPECT_FALSE(goal->IsDestroyed());
    EXPECT_TRUE(goal->NeedToDestroyToWin());
    ASSERT_TRUE(CBallPlugInStarFish::AttachToNearestBall(&ball->m_Position));
    // Once the ball carries a starfish, a single hit destroys the goal and uses up the starfish.
    EXPECT_TRUE(goal->WasHit(ai, CFPoint(0, 1)));
    EXPECT_TRUE(goal->IsDestroyed());
    EXPECT_FALSE(Carries(ball));
    EXPECT_EQ(m_Data.Starts("Score.wav"), 1);               // "Completed Sound"
}

TEST_F(BrickStarfish, ACarrierSentInDestroysTheGoalWithOneHit) {
    KeepTheRoundGoing();
    CBrickStarfishGoal* goal = At<CBrickStarfishGoal>("Common/Starfish Goal", 300, 200);
    CLayeredSprite* ball = Ball(300, 300, 0, -6);
    // With only one ball in play, attaching with a null position gives the starfish to that ball.
    ASSERT_TRUE(CBallPlugInStarFish::AttachToNearestBall(nullptr));
    const std::vector<int> gone = FramesGone({goal}, 60);
    EXPECT_GT(gone[0], 0);
    EXPECT_FALSE(Carries(ball));
    // The score after the goal goes is 100.
    EXPECT_EQ(m_Playfield.GetScore(), 100);
}

}  // namespace
