// The brick base: hits, destruction and who scores it, fuses, neighbour
// explosions, drag and pushes, walls and brick-to-brick collisions, the name
// cache, and the one table of the kinds' constant answers.

#include "bricks/BrickBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "bricks/BrickBallMakers.h"
#include "bricks/BrickBallSteering.h"
#include "bricks/BrickDestructible.h"
#include "bricks/BrickMoving.h"
#include "bricks/BrickNHitSide.h"
#include "bricks/BrickSwitchPowerup.h"
#include "bricks/BrickNameCache.h"
#include "images/Frame.h"
#include "tests/common/BrickLayerFixtures.h"
#include "tests/common/BrickFixtures.h"

using namespace BrickFixtures;

namespace {

// A kind whose answers the test chooses: the hit code, and whether it refuses to go.
class CChoosyBrick : public CBrickNormal {
public:
    // Returns the chosen code as is, so a test drives the base's handling of 0, 1 and 2 with no
    // hit logic of its own. The default of 2 makes a plain hit destroy the brick.
    int WasHitByHitter(CHitterOfBricks*, const CFPoint&) override { return m_HitAnswer; }
    // Counts every call, refused ones included. Returning 2 while m_Refuse is set is the refusal
    // the base must respect; otherwise the normal kind's destruction runs.
    int DoDestroy(CDestroyParams* params) override {
        ++m_DoDestroyCalls;
        return m_Refuse ? 2 : CBrickNormal::DoDestroy(params);
    }
    // Lets the fuse test turn this brick into an indestructible obstacle, which SetFuse then
    // leaves at zero.
    bool IsAnIndestructibleObstacle() override          { return m_Obstacle; }
    int  m_HitAnswer = 2;
    bool m_Refuse = false;
    bool m_Obstacle = false;
    int  m_DoDestroyCalls = 0;
};

// Attaches a listening plug-in so a test can count the messages the brick sends. The plug-in is
// made with new, added to the brick's plug-in list and never deleted by the tests.
CListeningPlugIn* Listen(CBrickBase* brick) {
    CListeningPlugIn* plugIn = new CListeningPlugIn;
    brick->GetPlugIns()->AddPlugIn(plugIn);
    return plugIn;
}

// gtest builds a fresh fixture for each TEST_F, so the counters read below (m_Game, m_Bricks,
// m_Data) start from the same state in every test.
class BrickBase : public BrickWorld {};

// ---------------------------------------------------------------------------
// Hits and destruction

TEST_F(BrickBase, HitCodesDecideWhatAHitDoes) {
    // The three cases share one fixture, so the game and brick counters add up across them. Only
    // the code 2 case scores, which is why the totals after the loop show one score call and one
    // destroyed brick.
    struct { int answer; bool counts; bool destroyed; } cases[] = {
        {0, false, false},                              // absorbed: not even a hit
        {1, true, false},                               // hit, the brick stays
        {2, true, true},                                // destroyed
    };
    for (const auto& c : cases) {
        CChoosyBrick* brick = Place<CChoosyBrick>("Common/Normal", 100, 100);
        brick->m_HitAnswer = c.answer;
        CListeningPlugIn* ears = Listen(brick);
        EXPECT_EQ(brick->WasHit(&m_Hitter, CFPoint(0, 1)), c.counts) << c.answer;
        EXPECT_EQ(brick->IsDestroyed(), c.destroyed) << c.answer;
        // The hit message goes out even for code 0, so plug-ins hear every hit whatever the kind
        // then answers.
        EXPECT_EQ(ears->Count("CBrickHitByBallOrShotMessage"), 1) << c.answer;   // before the kind decides
        EXPECT_EQ(ears->Count("BrickDestroyed"), c.destroyed ? 1 : 0) << c.answer;
    }
    EXPECT_EQ(m_Game.m_ScoreCalls, 1);
    EXPECT_EQ(m_Game.m_Score, 10);                      // the red style's "Score"
    EXPECT_EQ(m_Bricks.m_BricksDestroyed, 1);
    // Three hit tutorials (one per case) plus one destroyed tutorial from the code 2 case gives 4.
    EXPECT_EQ(m_Bricks.m_Tutorials.size(), 4u);         // a hit tutorial for every code, one destroyed tutorial
}

TEST_F(BrickBase, ADestroyedBrickIsScoredOnceAndPlaysItsSound) {
    CBrickNormal* brick = Place<CBrickNormal>("Common/Normal", 100, 100);
    CBrickBase::CDestroyParams params = {nullptr, 0};
    EXPECT_TRUE(brick->Destroy(&params));
    // A second Destroy still answers true. The unchanged score, count and sound below show it does
    // nothing else.
    EXPECT_TRUE(brick->Destroy(&params));               // already flagged: nothing more
    EXPECT_EQ(m_Game.m_Score, 10);
    EXPECT_EQ(m_Bricks.m_BricksDestroyed, 1);
    EXPECT_EQ(m_Data.Starts("Pop Brick.wav"), 1);
    CSpriteList* explosions = m_Playfield.GetFrontEffectsList();
    EXPECT_GT(explosions->GetNum(), 1u);                // the pop and its sparks
    // A destroyed brick stays in the list until the next update removes it.
    m_Playfield.GetBrickList()->Update();
    EXPECT_EQ(m_Playfield.GetBrickList()->GetNum(), 0u);
}

TEST_F(BrickBase, AMenuRoundScoresNothing) {
    // Index 0 makes the current round a menu round. The brick still breaks with its sound, but
    // score, count and tutorials stay untouched.
    m_Playfield.SetMenuRoundIndex(0);
    CBrickNormal* brick = Place<CBrickNormal>("Common/Normal", 100, 100);
    EXPECT_TRUE(brick->WasHit(&m_Hitter, CFPoint(0, 1)));
    EXPECT_TRUE(brick->IsDestroyed());
    EXPECT_EQ(m_Game.m_ScoreCalls, 0);
    EXPECT_EQ(m_Bricks.m_BricksDestroyed, 0);
    EXPECT_TRUE(m_Bricks.m_Tutorials.empty());
    EXPECT_EQ(m_Data.Starts("Pop Brick.wav"), 1);       // it still breaks as it should
}

TEST_F(BrickBase, NoEffectsMeansNoSoundAndNoExplosion) {
    CBrickNormal* brick = Place<CBrickNormal>("Common/Normal", 100, 100);
    // The second field set to 1 is the case under test: no sound and no sprites, yet the brick is
    // still scored.
    CBrickBase::CDestroyParams params = {nullptr, 1};
    EXPECT_TRUE(brick->Destroy(&params));
    EXPECT_EQ(m_Data.Starts("Pop Brick.wav"), 0);
    EXPECT_EQ(m_Playfield.GetFrontEffectsList()->GetNum(), 0u);
    EXPECT_EQ(m_Game.m_Score, 10);                      // still scored
}

TEST_F(BrickBase, ARefusingKindIsNeverAnnouncedAsDestroyed) {
    CChoosyBrick* brick = Place<CChoosyBrick>("Common/Normal", 100, 100);
    brick->m_Refuse = true;
    CListeningPlugIn* ears = Listen(brick);
    CBrickBase::CDestroyParams params = {nullptr, 0};
    EXPECT_FALSE(brick->Destroy(&params));
    EXPECT_FALSE(brick->Destroy(&params));
    // Refusal is not remembered: each Destroy asks the kind again, so DoDestroy runs twice.
    EXPECT_EQ(brick->m_DoDestroyCalls, 2);
    EXPECT_EQ(ears->Count("BrickDestroyed"), 0);
    EXPECT_FALSE(brick->IsDestroyed());
    EXPECT_EQ(m_Game.m_ScoreCalls, 0);
    EXPECT_EQ(m_Bricks.m_BricksDestroyed, 0);
    // Once the kind gives in, the first Destroy announces it and the second adds nothing, leaving
    // one BrickDestroyed message.
    brick->m_Refuse = false;                            // once it gives in, it is announced once
    EXPECT_TRUE(brick->Destroy(&params));
    EXPECT_TRUE(brick->Destroy(&params));
    EXPECT_EQ(ears->Count("BrickDestroyed"), 1);
}

// The centre is destroyed without a BrickDestroyed message and is not counted. The neighbour 40
// away is inside the blast and is counted; the one 100 away is untouched.
TEST_F(BrickBase, AnExplosiveHitterDestroysWithoutScoringTheBrickItself) {
    CBrickNormal* centre = Place<CBrickNormal>("Common/Normal", 100, 100);
    CBrickNormal* near = Place<CBrickNormal>("Common/Normal", 140, 100);
    CBrickNormal* far = Place<CBrickNormal>("Common/Normal", 200, 100);
    CListeningPlugIn* ears = Listen(centre);
    EXPECT_TRUE(centre->DestroyAndExplodeNeighbors(1.0f, 0.0f));
    EXPECT_TRUE(centre->IsDestroyed());
    EXPECT_EQ(ears->Count("BrickDestroyed"), 0);
    EXPECT_TRUE(near->IsDestroyed());                   // 40 away: on the edge of the blast
    EXPECT_FALSE(far->IsDestroyed());
    EXPECT_EQ(m_Bricks.m_BricksDestroyed, 1);           // the neighbour only
}

// dx² + (dy × rx / ry)² ≤ rx², offsets from the centre in sprite positions.
TEST_F(BrickBase, NeighboursInsideTheEllipseAreDestroyedOrFused) {
    // With rx 40 and ry 24 the test is dx² + (dy × 40/24)² ≤ 1600. Traced: (0,24) gives 1600,
    // inside; (0,25) gives about 1736, outside; (-28,17) gives 784 + 803 = 1587, inside; (30,-17)
    // gives 900 + 803 = 1703, outside.
    struct { float dx, dy; bool inside; } cases[] = {
        {40, 0, true}, {41, 0, false}, {0, 24, true}, {0, 25, false}, {-28, 17, true}, {30, -17, false},
    };
    // A fuse of 0 destroys neighbours at once. A fuse of 0.5 s instead gives each one 30 steps, as
    // the fuse test below works out.
    for (float fuse : {0.0f, 0.5f}) {
        CBrickNormal* centre = Place<CBrickNormal>("Common/Normal", 300, 300);
        std::vector<CBrickNormal*> around;
        for (const auto& c : cases)
            around.push_back(Place<CBrickNormal>("Common/Normal", 300 + c.dx, 300 + c.dy));
        centre->ExplodeNeighbors(40.0f, 24.0f, fuse);
        for (size_t i = 0; i < around.size(); ++i) {
            const bool hit = fuse == 0.0f ? around[i]->IsDestroyed() : around[i]->GetFuse() == 30;
            EXPECT_EQ(hit, cases[i].inside) << cases[i].dx << "," << cases[i].dy << " fuse " << fuse;
        }
        // With a fuse, the centre is not destroyed during the call.
        EXPECT_EQ(centre->IsDestroyed(), fuse == 0.0f); // the centre brick is inside its own blast
        // Clears every sprite so the second pass's bricks do not meet the first pass's leftovers.
        m_Playfield.DestryAllSprites();
    }
}

TEST_F(BrickBase, FusesRunInStepsOfOneSixtiethAndEndInDestruction) {
    // Seconds become steps at 60 a step, with at least 1 step and at most 99. So 0 and 0.01 (0.6
    // steps) give 1, 0.5 gives 30, and 5.0 (300) is cut to 99; 1.66 (99.6) also ends at 99.
    struct { float seconds; uint32_t steps; } cases[] = {
        {0.0f, 1}, {0.01f, 1}, {1.0f / 60.0f, 1}, {0.5f, 30}, {1.0f, 60}, {1.66f, 99}, {5.0f, 99},
    };
    for (const auto& c : cases) {
        CChoosyBrick* brick = Place<CChoosyBrick>("Common/Normal", 100, 100);
        brick->SetFuse(c.seconds);
        EXPECT_EQ(brick->GetFuse(), c.steps) << c.seconds;
        // Runs all but the last step and checks the brick is still standing. The final update both
        // burns it and removes it from the list.
        for (uint32_t i = 1; i < c.steps; ++i)
            m_Playfield.GetBrickList()->Update();
        EXPECT_FALSE(brick->IsDestroyed()) << c.seconds;
        m_Playfield.GetBrickList()->Update();
        EXPECT_EQ(m_Playfield.GetBrickList()->GetNum(), 0u) << c.seconds;
    }
    // Placed after the loop, once every fused brick has gone.
    CChoosyBrick* obstacle = Place<CChoosyBrick>("Common/Normal", 100, 100);
    obstacle->m_Obstacle = true;
    obstacle->SetFuse(1.0f);
    EXPECT_EQ(obstacle->GetFuse(), 0u);                 // indestructible obstacles take no fuse
}

// HitPaddle destroys nothing at once. After one update only the normal brick is gone: the sturdy
// one had its flag cleared, and the optional kind says no by itself. Neither carries a fuse.
TEST_F(BrickBase, TheShipDestroysOnlyBricksThatSaySoOneStepLater) {
    CBrickNormal* normal = Place<CBrickNormal>("Common/Normal", 100, 100);
    CBrickNormal* sturdy = Place<CBrickNormal>("Common/Normal", 200, 100);
    CBrickOptional* optional = Place<CBrickOptional>("Common/Optional", 300, 100);
    sturdy->SetShouldBeDestroyedIfHitByPlayerShip(false);
    for (CBrickBase* brick : {static_cast<CBrickBase*>(normal), static_cast<CBrickBase*>(sturdy),
                              static_cast<CBrickBase*>(optional)})
        brick->HitPaddle(nullptr);
    EXPECT_FALSE(normal->IsDestroyed());
    m_Playfield.GetBrickList()->Update();
    EXPECT_EQ(m_Playfield.GetBrickList()->GetNum(), 2u);
    EXPECT_EQ(sturdy->GetFuse(), 0u);
    EXPECT_EQ(optional->GetFuse(), 0u);
}

// ---------------------------------------------------------------------------
// Velocity, drag and pushes

TEST(BrickVelocity, PushesTheSameWayDoNotAddUp) {
    // A push the same way as the current speed keeps the larger of the two, so {1,2} gives 2 and
    // {3,2} gives 3. An opposite push adds, so {1,-2} gives -1 and {-1,3} gives 2. y is given the
    // mirrored values to check that axis the same way.
    struct { float current, add, result; } cases[] = {
        {0, 0, 0}, {0, 2, 2}, {0, -2, -2}, {1, 2, 2}, {3, 2, 3}, {-1, -2, -2}, {-3, -2, -3}, {1, -2, -1}, {-1, 3, 2},
    };
    for (const auto& c : cases) {
        CBrickNormal brick;
        brick.AddVelocity(CFPoint(c.current, -c.current));
        brick.AddVelocity(CFPoint(c.add, -c.add));
        EXPECT_EQ(brick.GetVelocity().x, c.result) << c.current << " + " << c.add;
        EXPECT_EQ(brick.GetVelocity().y, -c.result) << c.current << " + " << c.add;
    }
}

// Each update keeps 0.7 of the speed and moves by the reduced speed. Once the speed squared is at
// most 0.0001 (speed 0.01) it becomes zero. 0.7^12 ≈ 0.0138 still moves; 0.7^13 ≈ 0.0097 stops, so
// rest comes on step 13.
TEST_F(BrickBase, DragKeepsSevenTenthsAStepUntilTheBrickRests) {
    CBrickNormal* brick = Place<CBrickNormal>("Common/Normal", 300, 300);
    brick->AddVelocity(CFPoint(1.0f, 0.0f));
    CSprite* sprite = brick->GetOwnerSprite();
    float expected = 1.0f, x = sprite->m_Position.x;
    for (int step = 1; step < 40; ++step) {
        m_Playfield.GetBrickList()->Update();
        expected *= 0.7f;
        if (expected * expected <= 0.0001f) {
            EXPECT_EQ(brick->GetVelocity().x, 0.0f) << step;
            EXPECT_EQ(step, 13);                        // 0.7^13 ≈ 0.0097
            EXPECT_FLOAT_EQ(sprite->m_Position.x, x);   // the last, tiny step is not taken
            return;
        }
        EXPECT_FLOAT_EQ(brick->GetVelocity().x, expected) << step;
        EXPECT_NEAR(sprite->m_Position.x - x, expected, 1e-4) << step;
        x = sprite->m_Position.x;
    }
    FAIL() << "the brick never came to rest";
}

// A step of 20 takes the right edge from 613.75 to 633.75, past the wall. When shoved, the brick
// breaks. When drifting, it stays where it was and clears asAsked.
TEST_F(BrickBase, AShovedBrickBreaksOnTheWallADriftingOneStops) {
    for (bool shove : {true, false}) {
        CBrickNormal* brick = Place<CBrickNormal>("Common/Normal", 560, 300);   // sprite right edge at 613.75
        const float before = brick->GetOwnerSprite()->m_Position.x;
        bool asAsked = true;
        brick->ApplyMovement(CFPoint(20.0f, 0.0f), shove, true, &asAsked);
        EXPECT_EQ(brick->IsDestroyed(), shove);
        if (!shove) {
            EXPECT_FALSE(asAsked);
            EXPECT_EQ(brick->GetOwnerSprite()->m_Position.x, before);
        }
        m_Playfield.DestryAllSprites();
    }
}

// The mover runs into the other brick and ends up 0.6 from where it started. The other brick is
// handed a speed of 0.6, and asAsked is cleared.
TEST_F(BrickBase, ADriftingBrickKeepsSixTenthsAndHandsThemOn) {
    CBrickNormal* mover = Place<CBrickNormal>("Common/Normal", 100, 100);
    CBrickNormal* other = Place<CBrickNormal>("Common/Normal", 139, 100);    // 39 apart: touching after a step of 1
    const float start = mover->GetOwnerSprite()->m_Position.x;
    bool asAsked = true;
    mover->ApplyMovement(CFPoint(1.0f, 0.0f), false, true, &asAsked);
    EXPECT_FALSE(asAsked);
    EXPECT_NEAR(mover->GetOwnerSprite()->m_Position.x - start, 0.6f, 1e-4);
    EXPECT_FLOAT_EQ(other->GetVelocity().x, 0.6f);
    // A brick behind the move is never met.
    asAsked = true;
    mover->ApplyMovement(CFPoint(-0.1f, 0.0f), false, true, &asAsked);
    EXPECT_TRUE(asAsked);
}

// Four bricks 40 apart touch, so a push on the first moves the whole row.
TEST_F(BrickBase, AShovedRowMovesTogetherAndTheLastBreaksOnTheWall) {
    std::vector<CBrickNormal*> row;
    for (int i = 0; i < 4; ++i)
        row.push_back(Place<CBrickNormal>("Common/Normal", 430.0f + 40.0f * float(i), 300));   // the last at 550
    const float start = row[0]->GetOwnerSprite()->m_Position.x;
    // Four pushes of 5 bring the last brick's right edge from 603.75 to 623.75, still short of
    // 626.
    for (int step = 0; step < 4; ++step)
        row[0]->ApplyMovement(CFPoint(5.0f, 0.0f), true, true, nullptr);
    EXPECT_FALSE(row[3]->IsDestroyed());                // its right edge at 603.75 + 20
    for (int step = 0; step < 2; ++step)
        row[0]->ApplyMovement(CFPoint(5.0f, 0.0f), true, true, nullptr);
    // Six pushes move the row 30. The third brick began 80 from the first, so it now sits 110 from
    // the first brick's start. The last one's edge at 633.75 breaks it.
    EXPECT_FLOAT_EQ(row[0]->GetOwnerSprite()->m_Position.x - start, 30.0f);
    EXPECT_FLOAT_EQ(row[2]->GetOwnerSprite()->m_Position.x - start, 110.0f);
    EXPECT_TRUE(row[3]->IsDestroyed());                 // pushed beyond x 626
    EXPECT_FALSE(row[2]->IsDestroyed());
}

// ---------------------------------------------------------------------------
// Plug-ins in the update

TEST_F(BrickBase, PlugInsRunOnlyAfterLayingAndBeforeTheRoundEnds) {
    // Records how many updates and restarts reach the plug-in, and the step of the last update.
    struct CCountingPlugIn : public CListeningPlugIn {
        void Update(CUpdateParams* params) override          { ++m_Updates; m_Step = params->m_Step; }
        void RestartFromBegining(CRestartParams*) override    { ++m_Restarts; }
        int m_Updates = 0, m_Restarts = 0;
        float m_Step = 0.0f;
    };
    // Lay sets the layer's m_Laying, so the test decides when laying ends.
    struct CSlowLayer : public CInstantBrickLayer {
        void Lay(bool laying) { m_Laying = laying; }
    } layer;
    // The layer lives on the stack, so it is detached at the end of the test.
    m_Playfield.SetBrickLayer(&layer);
    CBrickNormal* brick = Place<CBrickNormal>("Common/Normal", 100, 100);
    // The flag is cleared and the sprite hidden so the test can see the update set both once
    // laying ends.
    brick->SetSpawnedByBrickLayer(false);
    brick->GetOwnerSprite()->SetVisible(false);
    CCountingPlugIn* plugIn = new CCountingPlugIn;
    brick->GetPlugIns()->AddPlugIn(plugIn);
    layer.Lay(true);
    // While laying, the plug-in gets its one restart and no updates.
    m_Playfield.GetBrickList()->Update();
    EXPECT_EQ(plugIn->m_Restarts, 1);
    EXPECT_EQ(plugIn->m_Updates, 0);
    EXPECT_FALSE(brick->GetOwnerSprite()->m_Flags & kSpriteVisible);    // hidden until the layer is done
    layer.Lay(false);
    // Two updates after laying give two plug-in updates of 1/60 s each, and no second restart.
    m_Playfield.GetBrickList()->Update();
    m_Playfield.GetBrickList()->Update();
    EXPECT_EQ(plugIn->m_Restarts, 1);                   // once in the brick's life
    EXPECT_EQ(plugIn->m_Updates, 2);
    EXPECT_FLOAT_EQ(plugIn->m_Step, 1.0f / 60.0f);
    EXPECT_TRUE(brick->GetSpawnedByBrickLayer());
    EXPECT_TRUE(brick->GetOwnerSprite()->m_Flags & kSpriteVisible);
    // Once the round is complete, updates stop reaching plug-ins, but a hit still delivers its
    // message.
    m_Playfield.RoundComplete();
    m_Playfield.GetBrickList()->Update();
    EXPECT_EQ(plugIn->m_Updates, 2);
    EXPECT_TRUE(brick->WasHit(&m_Hitter, CFPoint(0, 1)));   // messages still arrive
    EXPECT_EQ(plugIn->Count("CBrickHitByBallOrShotMessage"), 1);
    m_Playfield.SetBrickLayer(nullptr);
}

// ---------------------------------------------------------------------------
// The name cache and the layout's part of a brick

TEST(BrickNameCache, AnyBrickMadeOrDestroyedEmptiesIt) {
    // A null entry caches a miss. Find matches "DOOR" to "Door", so lookup ignores case. found
    // starts as a non-null sentinel to show that Find writes the null.
    BrickNameCache.Add(CJString("Door"), nullptr);
    EXPECT_EQ(BrickNameCache.GetCount(), 1u);
    CBrickBase* found = reinterpret_cast<CBrickBase*>(1);
    EXPECT_TRUE(BrickNameCache.Find(CJString("DOOR"), &found));
    EXPECT_EQ(found, nullptr);                          // a cached miss
    // Making a brick empties the cache; deleting one empties it again, so no cached pointer
    // outlives its brick.
    CBrickNormal* brick = new CBrickNormal;
    EXPECT_EQ(BrickNameCache.GetCount(), 0u);
    BrickNameCache.Add(CJString("Gate"), brick);
    delete brick;
    EXPECT_EQ(BrickNameCache.GetCount(), 0u);
    EXPECT_FALSE(BrickNameCache.Find(CJString("Gate"), &found));
}

// The sprite sits at the layout position plus (34, 23): 10.5 + 34 = 44.5 and -3 + 23 = 20. sign
// returns -1, 0 or 1.
TEST(BrickLayoutPosition, TheSpriteSitsAt34By23FromTheLayoutPosition) {
    CBrickNormal brick;
    brick.SetBrickPosition(CFPoint(10.5f, -3.0f));
    const CFPoint at = brick.GetStartPositionInScreenSpace();
    EXPECT_FLOAT_EQ(at.x, 44.5f);
    EXPECT_FLOAT_EQ(at.y, 20.0f);
    EXPECT_EQ(sign(0.0f), 0);
    EXPECT_EQ(sign(-0.5f), -1);
    EXPECT_EQ(sign(3.0f), 1);
}

// ---------------------------------------------------------------------------
// The traits table

TEST(BrickTraits, OneRowForEachOfTheTwentySevenKinds) {
    // There are 27 rows with 27 distinct class names. The lookup by "cbricknormal" finds row 0, so
    // it ignores case. An unknown name gives nullptr.
    ASSERT_EQ(GetBrickTraitsCount(), 27u);
    std::set<std::string> names;
    for (uint32_t i = 0; i < GetBrickTraitsCount(); ++i)
        names.insert(GetBrickTraits(i).m_pClassName);
    EXPECT_EQ(names.size(), 27u);
    EXPECT_EQ(FindBrickTraits("cbricknormal"), &GetBrickTraits(0));
    EXPECT_EQ(FindBrickTraits("CBrickNoSuchKind"), nullptr);
}

// A new brick is at rest, has no push pending and no style, so its state-bound answers are yes.
bool Answer(CBrickTraitAnswer answer, bool property, bool win) {
    // kTraitProperty gives the property value and kTraitAsWin the brick's own win answer.
    // kTraitYes and the three state-bound answers give true, and any other answer gives false.
    // Every caller passes property as true.
    const bool atRest = answer == kTraitNoPush || answer == kTraitByState || answer == kTraitBySide;
    return answer == kTraitProperty ? property : answer == kTraitAsWin ? win : answer == kTraitYes || atRest;
}

// The editor's marks of a plain brick drawn into a cleared frame: the grid
// outline, dark green around every brick, bright green and bold around a
// selected one, so a selection reads at a glance.
TEST_F(BrickBase, ASelectedBricksOutlineIsBrightAndThreeTimesAsWide) {
    CBrickNormal* brick = At<CBrickNormal>("Common/Normal", 300, 200);
    ASSERT_NE(brick->GetGridPolygon(), nullptr);
    struct Marks {
        uint32_t pixels = 0;            // every pixel the marks touch
        uint32_t brightest = 0;         // the greenest pixel's green
    };
    // Draws into a black 640×480 frame and counts every non-black pixel. Only pixels whose red is
    // at most half their green can raise brightest, so marks in other colours do not count.
    auto measure = [brick](uint32_t selected) {
        CFrame frame;
        frame.Initialize(640, 480, 32);
        frame.Fill(CColor(0, 0, 0, 255));
        CBrickBaseEditorDrawParams params = {&frame, static_cast<CLayeredSprite*>(brick->GetOwnerSprite()), 0,
                                             selected, 1, selected ? 255u : 0u};
        brick->EditorDraw(&params);
        Marks marks;
        for (int32_t y = 0; y < 480; ++y)
            for (int32_t x = 0; x < 640; ++x) {
                CColor colour(0, 0, 0, 255);
                frame.PPoint(x, y, &colour);
                if (colour.GetRed() + colour.GetGreen() + colour.GetBlue() == 0)
                    continue;
                ++marks.pixels;
                if (colour.GetRed() * 2 <= colour.GetGreen() && colour.GetGreen() > marks.brightest)
                    marks.brightest = colour.GetGreen();
            }
        return marks;
    };
    // Each call makes its own frame, so the two measurements do not mix.
    const Marks plain = measure(0), selected = measure(1);
    ASSERT_GT(plain.pixels, 0u) << "every brick is outlined";
    EXPECT_LE(plain.brightest, 128u) << "in dark green";
    EXPECT_GE(selected.brightest, 200u) << "a selected one in bright green";
    // 2 × selected ≥ 3 × plain means the selected outline covers at least 1.5 times as many
    // pixels.
    EXPECT_GE(2 * selected.pixels, 3 * plain.pixels) << "and wider: the smooth thin line covers two pixels, the bold four";
}

TEST(BrickTraits, TheBuiltKindsAnswerAsTheTableSays) {
    CTestHitter hitter;
    // Sixteen of the 27 kinds are built here. Each is matched to its row by the name in its class
    // info.
    CBrickBase* kinds[] = {new CBrickNormal, new CBrickOptional, new CBrickNearlyIndestructible, new CBrickShredder,
                           new CBrickBallFactory, new CBrickFloatingBall, new CBrickTrappedBall,
                           new CBrickBallDeflector, new CBrickSpeedChange, new CBrickTeleporter,
                           new CBrickNudge, new CBrickRail, new CBrickMagnetic, new CBrickNHitSide,
                           new CBrickSwitch, new CBrickPowerup};
    for (CBrickBase* brick : kinds) {
        const CBrickTraits* row = FindBrickTraits(brick->GetClassInfo()->GetName());
        ASSERT_NE(row, nullptr) << brick->GetClassInfo()->GetName();
        const char* name = row->m_pClassName;
        EXPECT_STREQ(brick->GetFriendlyName(), row->m_pFriendlyName) << name;
        // The row's base class name must match the base of the brick's class info.
        EXPECT_STREQ(brick->GetClassInfo()->GetpBaseClassClassInfo()->GetName(), row->m_pBaseClassName) << name;
        const bool win = brick->NeedToDestroyToWin();
        EXPECT_EQ(brick->IsAnIndestructibleObstacle(), Answer(row->m_Obstacle, true, win)) << name;
        EXPECT_EQ(brick->ShouldBePreSpawnedBeforeBrickLayerStarts(), Answer(row->m_PreSpawn, true, win)) << name;
        EXPECT_EQ(brick->CanBeChangedToDifferentTypeByChangerBricks(), Answer(row->m_Changeable, true, win)) << name;
        EXPECT_EQ(brick->HitterShouldPass(&hitter), Answer(row->m_Passes, true, win)) << name;
        EXPECT_EQ(brick->CanBeMovedByPlugIns(), Answer(row->m_Movable, true, win)) << name;
        EXPECT_EQ(win, Answer(row->m_Win, true, win)) << name;
        // "Should Be Destroyed If Hit By Player Ship" is true when new.
        EXPECT_EQ(brick->ShouldBeDestroyedIfHitByPlayerShip(), Answer(row->m_Ship, true, win)) << name;
        EXPECT_EQ(brick->CanBeDestroyedByShootingFrom(CFPoint(0, 0)), Answer(row->m_Shootable, true, win)) << name;
        EXPECT_EQ(brick->CollidesWithBricks(), Answer(row->m_Collides, true, win)) << name;
        // Each kind is made with new and deleted here. Deleting also empties the name cache, as
        // the cache test shows.
        delete brick;
    }
}

}  // namespace
