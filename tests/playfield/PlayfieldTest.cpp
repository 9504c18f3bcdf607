// The world step of the playfield: its lists and their numbers, the order in
// which a step moves the lists and runs its passes, what freezes it, its
// clocks, the round-complete and laying tests, the resume count-down and the
// brick look-ups through the name cache. Bricks and the brick layer are
// doubles behind the playfield's brick services.

#include "playfield/Playfield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "foundation/JString.h"
#include "foundation/Platform.h"
#include "playfield/DemoRecorder.h"
#include "playfield/PlayfieldServices.h"
#include "tests/common/PlayfieldFixtures.h"
#include "tests/common/SpriteFixtures.h"

using namespace PlayfieldFixtures;

namespace {

// Scratch file named with the process id so parallel test runs do not share it. The playback test
// uses it as an empty demo file, and the laying tests pass it to HoldShoot.
const std::string kScratch = std::string(BRIX_TEST_HOME) + "/playfield-controls-" + std::to_string(getpid()) + ".bin";

// A brick double: the AI of a brick sprite, with a name and whether it counts.
class CFakeBrick : public CLogAI {
public:
    // Logs under "brick" through CLogAI, so moving a brick sprite shows as "brick" in Log().
    // m_MustDestroy is what NeedToDestroyToWin reports for this brick.
    CFakeBrick(const char* name, bool mustDestroy) : CLogAI("brick"), m_Name(name), m_MustDestroy(mustDestroy) {}
    std::string m_Name;
    bool        m_MustDestroy;
};
// AsBrick and FromBrick undo each other. The playfield receives the fake as an opaque CBrickBase*,
// and the fake services below cast it back before reading the name or the flag.
CBrickBase* AsBrick(CFakeBrick* brick)     { return reinterpret_cast<CBrickBase*>(brick); }
CFakeBrick* FromBrick(CBrickBase* brick)   { return reinterpret_cast<CFakeBrick*>(brick); }

// A script reference double: just the name it looks for.
struct CFakeReference { std::string name; };
// The same round trip for script references: GetReferenceName and CheckForMatch read only the name
// field of the CFakeReference.
const CScriptReferenceToTarget& AsReference(const CFakeReference& r) {
    return reinterpret_cast<const CScriptReferenceToTarget&>(r);
}
const CFakeReference& FromReference(const CScriptReferenceToTarget& r) {
    return reinterpret_cast<const CFakeReference&>(r);
}

// Brick services double, installed over the real ones in SetUp. It logs the layer update and the
// brick-to-ship pass, keeps a name cache in a map, and counts searches and cancels so the tests
// can see what the playfield asked for.
class CFakeBrickServices : public CPlayfieldBrickServices {
public:
    // The layer pointer is this object under another type. It is only handed back to UpdateLayer,
    // IsStillLaying and CancelLaying, and none of them look at it.
    CBrickLayer* Layer() { return reinterpret_cast<CBrickLayer*>(this); }

    // The "layer" entry is how the step-order test sees the layer update fall between the list
    // moves and the collision passes.
    void UpdateLayer(CBrickLayer*) override                 { Log().push_back("layer"); }
    bool IsStillLaying(CBrickLayer*) override               { return m_Laying; }
    // Clearing m_Laying means a later IsStillLaying reports false. m_Cancels lets the laying tests
    // expect exactly 0 or 1 per case.
    void CancelLaying(CBrickLayer*) override                { m_Laying = false; ++m_Cancels; }
    // Treats the sprite's first AI as the brick, so every sprite in the brick list here must carry
    // a CFakeBrick first.
    CBrickBase* GetBrick(CSprite* sprite) override {
        return AsBrick(static_cast<CFakeBrick*>(sprite->m_pFirstAI));
    }
    bool NeedToDestroyToWin(CBrickBase* brick) override     { return FromBrick(brick)->m_MustDestroy; }
    void HitPaddle(CBrickBase*, CSprite*) override          { Log().push_back("brick>ship"); }
    // Matches without regard to case, so "Door" and "DOOR" both answer "door" in the find-all
    // test.
    bool ScriptingNameIs(CBrickBase* brick, const CJString& name) override {
        return name.CompareNoCase(FromBrick(brick)->m_Name.c_str()) == 0;
    }
    const char* GetReferenceName(const CScriptReferenceToTarget& r) override { return FromReference(r).name.c_str(); }
    // Matches exactly and counts every call. An unchanged m_Searches after a look-up shows that
    // the cache answered.
    bool CheckForMatch(const CScriptReferenceToTarget& r, CBrickBase* brick) override {
        ++m_Searches;
        return FromReference(r).name == FromBrick(brick)->m_Name;
    }
    // A stored entry may be nullptr, which is a cached miss. It still returns true, so a name that
    // was not found is not searched again.
    bool FindInNameCache(const char* name, CBrickBase** brick) override {
        auto at = m_Cache.find(name);
        if (at == m_Cache.end())
            return false;
        *brick = at->second;
        return true;
    }
    // Overwrites any earlier entry for the same name.
    void AddToNameCache(const char* name, CBrickBase* brick) override { m_Cache[name] = brick; }

    bool                                m_Laying = false;
    int                                 m_Cancels = 0;
    int                                 m_Searches = 0;
    std::map<std::string, CBrickBase*>  m_Cache;
};

// Sums every AddSecondsPlayed so the clock test can compare the total with two steps' worth.
class CFakeGameServices : public CPlayfieldGameServices {
public:
    void AddSecondsPlayed(float seconds) override { m_SecondsPlayed += seconds; }
    float m_SecondsPlayed = 0.0f;
};

class Playfield : public testing::Test {
protected:
    // Each test starts from an empty log with the doubles installed. The previous services are
    // kept so TearDown can put them back.
    void SetUp() override {
        Log().clear();
        m_PreviousBricks = CPlayfieldBrickServices::Install(&m_Bricks);
        m_PreviousGame = CPlayfieldGameServices::Install(&m_GameServices);
        m_Playfield.SetBrickLayer(m_Bricks.Layer());
        // This tick count is static and shared by every playfield. Zero means no update has
        // happened yet, which the resume count-down test relies on to get the long-pause case.
        CPlayfield::TickCountOfLastUpdate = 0;
    }
    // Restores the services that were installed before this test, so later tests and other
    // fixtures see them again.
    void TearDown() override {
        CPlayfieldBrickServices::Install(m_PreviousBricks);
        CPlayfieldGameServices::Install(m_PreviousGame);
    }

    // One of everything, all overlapping: a ball and a trapped ball flying into a
    // brick, the ship, a capsule, a shot and an effect in each effect list.
    void Populate() {
        // The last two arguments are the velocity. The playback test finds the ball at x -1 after
        // one step, which is -7 + 6.
        m_pBall = new CBoxSprite(-7, 0, 2, new CLogBallAI("ball"), 6, 0);
        m_Playfield.GetBallList()->Add(m_pBall);
        // Same size and speed as the ball but five units lower, so both balls fly into the brick
        // at x 10.
        m_pTrapped = new CBoxSprite(-7, 5, 2, new CLogBallAI("trapped"), 6, 0);
        m_Playfield.GetTrappedBallList()->Add(m_pTrapped);
        // Size 40 at the origin, so the ship overlaps every other sprite and each ship pass has
        // something to meet.
        m_pShip = new CBoxSprite(0, 0, 40, new CLogPlayerAI);
        m_Playfield.GetShipList()->Add(m_pShip);
        m_Playfield.GetCapsuleList()->Add(new CBoxSprite(0, 0, 40, new CLogCapsuleAI));
        m_Playfield.GetShotList()->Add(new CBoxSprite(0, 0, 40, new CLogShotAI));
        // "Door" must be destroyed, so this brick alone keeps a round from completing.
        m_pBrick = new CBoxSprite(10, 0, 10, new CFakeBrick("Door", true));
        m_Playfield.GetBrickList()->Add(m_pBrick);
        m_Playfield.GetBackEffectsList()->Add(new CBoxSprite(0, 0, 1, new CLogAI("back")));
        m_Playfield.GetMiddleEffectsList()->Add(new CBoxSprite(0, 0, 1, new CLogAI("middle")));
        m_Playfield.GetFrontEffectsList()->Add(new CBoxSprite(0, 0, 1, new CLogAI("front")));
    }

    CFakeBrickServices          m_Bricks;
    CFakeGameServices           m_GameServices;
    CPlayfieldBrickServices*    m_PreviousBricks = nullptr;
    CPlayfieldGameServices*     m_PreviousGame = nullptr;
    // m_Game and m_Bricks are declared before m_Playfield, so they are constructed before the
    // playfield and destroyed after it.
    CPlayfieldGame              m_Game;
    CPlayfield                  m_Playfield;
    CSprite*                    m_pBall = nullptr;
    CSprite*                    m_pTrapped = nullptr;
    CSprite*                    m_pShip = nullptr;
    CSprite*                    m_pBrick = nullptr;
};

// One step of game time. The clock test shows that each Update adds exactly this much, whatever dt
// it is given.
const float kStep = 1.0f / 60.0f;

// ---------------------------------------------------------------------------
// Lists and fields

TEST_F(Playfield, EachListHasItsNumberAndNothingElseHasOne) {
    // The nine lists and their numbers, from back effects at 0 to balls at 8. The mapping must
    // hold in both directions.
    const struct { uint32_t number; CSpriteList* list; } lists[] = {
        {0, m_Playfield.GetBackEffectsList()}, {1, m_Playfield.GetMiddleEffectsList()},
        {2, m_Playfield.GetFrontEffectsList()}, {3, m_Playfield.GetCapsuleList()},
        {4, m_Playfield.GetShotList()}, {5, m_Playfield.GetBrickList()},
        {6, m_Playfield.GetTrappedBallList()}, {7, m_Playfield.GetShipList()}, {8, m_Playfield.GetBallList()},
    };
    for (const auto& l : lists) {
        ASSERT_NE(l.list, nullptr);
        EXPECT_EQ(m_Playfield.GetSpriteByNumber(l.number), l.list) << l.number;
        EXPECT_EQ(m_Playfield.GetSpriteListNumber(l.list), l.number) << l.number;
    }
    // 9 is one past the last list. An unknown list gets 0, the same number as the back effects
    // list, so 0 alone does not prove that a list belongs.
    EXPECT_EQ(m_Playfield.GetSpriteByNumber(9), nullptr);
    CSpriteList foreign;
    EXPECT_EQ(m_Playfield.GetSpriteListNumber(&foreign), 0u);
}

TEST_F(Playfield, StartsWithTheScoreboardClipAndNoRoundState) {
    // The scoreboard layout clips the playfield to x 11 to 626. The drawing tests centre the Game
    // Over picture in that span.
    EXPECT_EQ(m_Playfield.GetClipRect(), CRect(11, 10, 626, 600));
    EXPECT_TRUE(m_Playfield.GetShowScoreboard());
    EXPECT_EQ(m_Playfield.GetRoundNumber(), 0u);
    EXPECT_EQ(m_Playfield.GetMenuRoundIndex(), CPlayfield::kNoRound);
    EXPECT_FALSE(m_Playfield.GetAMenuLevelIsPlaying());
    EXPECT_EQ(CPlayfield::Instance(), &m_Playfield);
    // A background without scoreboard: the whole buffer, and a menu round plays.
    m_Playfield.SetBackground(reinterpret_cast<CBackgroundDefinition*>(this), false);
    // Without a scoreboard the clip grows to the whole 800 by 600 buffer. Any non-null pointer
    // counts as a background here.
    EXPECT_EQ(m_Playfield.GetClipRect(), CRect(0, 0, 800, 600));
    EXPECT_TRUE(m_Playfield.GetAMenuLevelIsPlaying());
}

// ---------------------------------------------------------------------------
// The step's order

TEST_F(Playfield, AStepMovesTheListsThenRunsTheTenPassesInOrder) {
    Populate();
    // A single step. The expected log lists every list's move first, then the layer, then the ten
    // passes.
    m_Playfield.Update(kStep);
    const std::vector<std::string> expected = {
        "ball", "trapped", "ship", "capsule", "shot", "brick", "back", "middle", "front",   // the lists
        "layer",
        "ball>brick", "trapped>brick",                  // polygon passes
        "ball>ship", "trapped>ship", "brick>ship", "capsule>ship",
        "capsule>ball", "capsule>trapped", "shot>brick", "shot>ball",
    };
    EXPECT_EQ(Log(), expected);
    // The polygon pass bounced the ball off the brick's face.
    EXPECT_LT(m_pBall->m_Velocity.x, 0.0f);
    // Update stamps the static tick count that StartCountdownToResume compares against.
    EXPECT_NE(CPlayfield::TickCountOfLastUpdate, 0u);
}

// The ball meets the ship only where their 32-bit pixels overlap. At y 552 the 12-high ball
// overlaps the 16-high ship at 560; 12 units higher it does not.
TEST_F(Playfield, TheBallMeetsTheShipByItsPixelsAt32Bits) {
    std::unique_ptr<CSequence> ballArt(SpriteFixtures::NewSequence(1, 12, 12, 32, 1));
    std::unique_ptr<CSequence> shipArt(SpriteFixtures::NewSequence(1, 80, 16, 32, 5));
    const struct { float ballY; bool hit; } cases[] = {{552, true}, {540, false}};
    for (const auto& c : cases) {
        Log().clear();
        CSprite* ball = new CSprite;
        ball->SetFrameSequence(ballArt.get());
        ball->m_Flags = kSpriteDefaultFlags;
        ball->m_pFirstAI = new CLogBallAI("ball");
        ball->SetPosition(320, c.ballY);
        CSprite* ship = new CSprite;
        ship->SetFrameSequence(shipArt.get());
        ship->m_Flags = kSpriteDefaultFlags;
        ship->m_pFirstAI = new CLogPlayerAI;
        ship->SetPosition(320, 560);
        m_Playfield.GetBallList()->Add(ball);
        m_Playfield.GetShipList()->Add(ship);
        m_Playfield.Update(kStep);
        EXPECT_EQ(std::count(Log().begin(), Log().end(), "ball>ship"), c.hit ? 1 : 0) << c.ballY;
        // Empties the lists between cases. The art is held by unique_ptr and outlives the sprites
        // that use it.
        m_Playfield.DestryAllSprites();
    }
}

TEST_F(Playfield, APendingGameOverOnlyCountsItsDelayDown) {
    Populate();
    m_Playfield.SetStateGameOver(CPlayfield::kEndAfterDelay);
    const CFPoint start = m_pBall->m_Position;
    // A pending game over freezes the world: nothing moves or logs, and the round clock stays at
    // 0. Only the delay drops, from 2.0 to 1.5 after half a second.
    m_Playfield.Update(0.5f);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(m_pBall->m_Position, start);
    EXPECT_FLOAT_EQ(m_Playfield.GetGameOverDelay(), 1.5f);
    EXPECT_EQ(m_Playfield.GetRoundTime(), 0.0f);
    m_Playfield.SetStateGameOver(CPlayfield::kEndAtOnce);
    m_Playfield.Update(kStep);                          // the delay has run out: the game-over screen
    // The game over needs no delay now. With no points earned, the game goes straight to the main
    // menu once.
    EXPECT_EQ(m_Game.m_MainMenuActivations, 1);         // no points: straight to the main menu
    EXPECT_TRUE(m_Playfield.IsGameOverPending());       // until the next game starts
    EXPECT_TRUE(Log().empty());
}

TEST_F(Playfield, TheResumeCountDownMovesOnlyTheShipAndStopsTheClock) {
    Populate();
    m_Playfield.StartCountdownToResume();               // never updated yet: not a short pause
    // With the tick count still 0, the pause counts as long and the ball list is not empty, so the
    // count-down starts at 2.5 seconds.
    EXPECT_FLOAT_EQ(m_Playfield.GetResumeCountDown(), 2.5f);
    // Balls restart at a hundredth of their speed and regain it over 75 updates.
    const CBallAI* ai = static_cast<CBallAI*>(m_pBall->m_pFirstAI);
    EXPECT_EQ(ai->GetBoostFramesLeft(), 75);
    EXPECT_FLOAT_EQ(ai->GetBoostMultiplier(), 0.01f);
    const CFPoint ball = m_pBall->m_Position;
    m_Playfield.Update(kStep);
    // While counting down, only the ship list moves. The balls stay put and the round clock does
    // not advance.
    EXPECT_EQ(Log(), std::vector<std::string>{"ship"});
    EXPECT_EQ(m_pBall->m_Position, ball);
    EXPECT_EQ(m_Playfield.GetRoundTime(), 0.0f);
    EXPECT_FLOAT_EQ(m_Playfield.GetResumeCountDown(), 2.5f - kStep);
    // An oversized dt drives the count below zero, and it is held at 0.0.
    m_Playfield.Update(10.0f);                          // clamped at 0
    EXPECT_EQ(m_Playfield.GetResumeCountDown(), 0.0f);
}

TEST_F(Playfield, AResumeCountsDownOnlyAfterALongPauseWithAMovingBall) {
    // A count-down needs both a pause of about 2200 ticks and a ball moving faster than 0.005. A
    // stopped ball or a short pause gives none.
    const struct { bool longPause; float speed; bool countDown; } cases[] = {
        {true, 6.0f, true}, {false, 6.0f, false}, {true, 0.005f, false}, {true, 0.0f, false},
    };
    for (const auto& c : cases) {
        CPlayfield playfield;
        playfield.GetBallList()->Add(new CBoxSprite(100, 100, 2, new CBallAI, c.speed, 0));
        // Moves the static last-update stamp into the past to fake a long pause, or sets it to now
        // to fake a short one.
        CPlayfield::TickCountOfLastUpdate = c.longPause ? GetSystemTickCount() - 2200 : GetSystemTickCount();
        playfield.StartCountdownToResume();
        EXPECT_EQ(playfield.GetResumeCountDown() > 0.0f, c.countDown) << c.longPause << " " << c.speed;
    }
}

TEST_F(Playfield, TheClocksGainOneStepWhateverDtAndStopWhileLayingOrComplete) {
    Populate();
    // Both a large and a tiny dt advance the round clock and the seconds played by exactly one
    // kStep each.
    m_Playfield.Update(0.5f);
    m_Playfield.Update(0.001f);
    EXPECT_EQ(m_Playfield.GetRoundTime(), kStep + kStep);
    EXPECT_EQ(m_GameServices.m_SecondsPlayed, kStep + kStep);
    m_Bricks.m_Laying = true;
    // While bricks are still being laid the clock stays at two steps.
    m_Playfield.Update(kStep);
    EXPECT_EQ(m_Playfield.GetRoundTime(), kStep + kStep);
}

TEST_F(Playfield, DuringPlaybackTheListsMoveAndNothingElseRuns) {
    Populate();
    CFile empty;
    // An empty file opened for reading serves as a demo with nothing in it.
    ASSERT_TRUE(empty.Open(kScratch.c_str(), kFileCreate | kFileWrite | kFileNativePath));
    empty.Close();
    ASSERT_TRUE(empty.Open(kScratch.c_str(), kFileRead | kFileNativePath));
    CDemoRecorder::Instance()->StartPlayback(nullptr, &empty);
    // Playback ignores the pending game over that would otherwise freeze the step.
    m_Playfield.SetStateGameOver(CPlayfield::kEndAfterDelay);  // not even a pending game over stops it
    m_Playfield.Update(kStep);
    CDemoRecorder::Instance()->StopPlayback();
    const std::vector<std::string> lists = {"ball", "trapped", "ship", "capsule", "shot", "brick",
                                            "back", "middle", "front"};
    // The log shows only the list moves: no layer update and no collision passes. The delay stays
    // at its 2.0 start, and the ball does not bounce.
    EXPECT_EQ(Log(), lists);
    EXPECT_EQ(m_Playfield.GetRoundTime(), 0.0f);
    EXPECT_FLOAT_EQ(m_Playfield.GetGameOverDelay(), 2.0f);
    EXPECT_EQ(m_pBall->m_Position, CFPoint(-1, 0));     // moved, not bounced
}

// ---------------------------------------------------------------------------
// Round complete and laying

TEST_F(Playfield, ARoundWithoutMustDestroyBricksCompletesOnTheFirstStepAfterLaying) {
    m_Playfield.GetBrickList()->Add(new CBoxSprite(100, 100, 10, new CFakeBrick("Optional", false)));
    m_Bricks.m_Laying = true;
    m_Game.HoldShoot(false, kScratch.c_str());
    // The round cannot complete while bricks are still being laid, even though no brick must be
    // destroyed.
    m_Playfield.Update(kStep);
    EXPECT_FALSE(m_Playfield.IsRoundComplete());
    m_Bricks.m_Laying = false;
    m_Playfield.Update(kStep);
    EXPECT_TRUE(m_Playfield.IsRoundComplete());
}

TEST_F(Playfield, AMustDestroyBrickKeepsTheRoundGoingUntilItIsDead) {
    CSprite* brick = new CBoxSprite(100, 100, 10, new CFakeBrick("Wall", true));
    m_Playfield.GetBrickList()->Add(brick);
    m_Playfield.GetBallList()->Add(new CBoxSprite(300, 300, 2, new CLogBallAI("ball")));  // not a lost ball
    m_Playfield.Update(kStep);
    EXPECT_FALSE(m_Playfield.IsRoundComplete());
    // A live must-destroy brick is what FindADestructableBrick returns, and it keeps the round
    // going.
    EXPECT_EQ(m_Playfield.FindADestructableBrick(), brick);
    brick->m_Flags |= kSpriteDestroy;                   // dead bricks no longer count
    EXPECT_TRUE(m_Playfield.AllBrickesAreDestroyed());
    m_Playfield.Update(kStep);
    EXPECT_TRUE(m_Playfield.IsRoundComplete());
}

TEST_F(Playfield, AnEmptyMenuRoundAsksForTheNextMenuAnimationInstead) {
    // A menu round with no bricks asks for the next menu animation once, instead of completing.
    m_Playfield.SetMenuRoundIndex(2);
    m_Playfield.Update(kStep);
    EXPECT_FALSE(m_Playfield.IsRoundComplete());
    EXPECT_EQ(m_Game.m_MenuAnimationChanges, 1);
}

TEST_F(Playfield, ShootOrAMissingScoreboardCancelsTheLaying) {
    // Laying is cancelled when shoot is held or when the background has no scoreboard. With
    // neither, it carries on.
    const struct { bool shoot; bool scoreboard; bool cancelled; } cases[] = {
        {false, true, false}, {true, true, true}, {false, false, true},
    };
    m_Playfield.GetBallList()->Add(new CBoxSprite(300, 300, 2, new CLogBallAI("ball")));  // not a lost ball
    for (const auto& c : cases) {
        m_Bricks.m_Laying = true;
        m_Bricks.m_Cancels = 0;
        m_Game.HoldShoot(c.shoot, kScratch.c_str());
        m_Playfield.SetBackground(reinterpret_cast<CBackgroundDefinition*>(this), c.scoreboard);
        m_Playfield.Update(kStep);
        EXPECT_EQ(m_Bricks.m_Cancels, c.cancelled ? 1 : 0) << c.shoot << c.scoreboard;
        EXPECT_EQ(m_Bricks.m_Laying, !c.cancelled);
    }
}

TEST_F(Playfield, ReturnOrSpaceCancelsTheLayingOtherKeysDoNot) {
    // Return (13) and space (32) are taken only while bricks are being laid. They cancel the
    // laying once. Other keys, such as escape (27), are not taken.
    const struct { unsigned int key; bool laying; bool taken; } cases[] = {
        {13, true, true}, {32, true, true}, {'a', true, false}, {27, true, false}, {13, false, false},
    };
    for (const auto& c : cases) {
        m_Bricks.m_Laying = c.laying;
        m_Bricks.m_Cancels = 0;
        EXPECT_EQ(m_Playfield.CharTyped(c.key), c.taken) << c.key;
        EXPECT_EQ(m_Bricks.m_Cancels, c.taken ? 1 : 0) << c.key;
    }
}

// ---------------------------------------------------------------------------
// Look-ups

TEST_F(Playfield, ScriptingNameLookUpsGoThroughTheCacheNullsIncluded) {
    CFakeBrick* door = new CFakeBrick("Door", true);
    m_Playfield.GetBrickList()->Add(new CBoxSprite(0, 0, 10, new CFakeBrick("Wall", true)));
    m_Playfield.GetBrickList()->Add(new CBoxSprite(0, 0, 10, door));
    const CFakeReference doorRef{"Door"}, ghostRef{"Ghost"}, emptyRef{""};
    // The first look-up checks both bricks in list order, "Wall" and then "Door", so two searches.
    // The result is cached.
    EXPECT_EQ(m_Playfield.FindBrickByScriptingName(AsReference(doorRef)), AsBrick(door));
    EXPECT_EQ(m_Bricks.m_Searches, 2);
    EXPECT_EQ(m_Playfield.FindBrickByScriptingName(AsReference(doorRef)), AsBrick(door));
    EXPECT_EQ(m_Bricks.m_Searches, 2);                  // the cache answered
    // The miss checks both bricks, taking searches from 2 to 4, and caches a null entry. The
    // second ghost look-up is answered from that entry.
    EXPECT_EQ(m_Playfield.FindBrickByScriptingName(AsReference(ghostRef)), nullptr);
    EXPECT_EQ(m_Playfield.FindBrickByScriptingName(AsReference(ghostRef)), nullptr);
    EXPECT_EQ(m_Bricks.m_Searches, 4);                  // the miss was searched once
    // An empty name returns null without any search and leaves no entry in the cache.
    EXPECT_EQ(m_Playfield.FindBrickByScriptingName(AsReference(emptyRef)), nullptr);
    EXPECT_EQ(m_Bricks.m_Searches, 4);
    EXPECT_EQ(m_Bricks.m_Cache.count(""), 0u);
}

TEST_F(Playfield, AllBricksOfANameAreFoundIgnoringCase) {
    CFakeBrick* a = new CFakeBrick("Door", true);
    CFakeBrick* b = new CFakeBrick("DOOR", true);
    m_Playfield.GetBrickList()->Add(new CBoxSprite(0, 0, 10, a));
    m_Playfield.GetBrickList()->Add(new CBoxSprite(0, 0, 10, new CFakeBrick("Wall", true)));
    m_Playfield.GetBrickList()->Add(new CBoxSprite(0, 0, 10, b));
    CArrayPOD<CBrickBase*> found;
    // Finds every brick whose name matches without case, in list order, and skips "Wall".
    m_Playfield.FindBricksByScriptingName(CJString("door"), &found);
    ASSERT_EQ(found.GetCount(), 2u);
    EXPECT_EQ(found[0], AsBrick(a));
    EXPECT_EQ(found[1], AsBrick(b));
    // An empty name leaves the two earlier results in the array.
    m_Playfield.FindBricksByScriptingName(CJString(""), &found);
    EXPECT_EQ(found.GetCount(), 2u);
}

TEST_F(Playfield, CapsulesInTheAirAreFoundByKindAndBallsStop) {
    EXPECT_FALSE(m_Playfield.PowerupIsInMidAir(CPowerUpBase::SGetClassInfo()));
    m_Playfield.GetCapsuleList()->Add(new CBoxSprite(0, 0, 4, new CLogCapsuleAI));
    // Looking up by a base class also matches, since the capsule's AI is found under both
    // CPowerUpBase and CSpriteAI.
    EXPECT_TRUE(m_Playfield.PowerupIsInMidAir(CPowerUpBase::SGetClassInfo()));
    EXPECT_TRUE(m_Playfield.PowerupIsInMidAir(CSpriteAI::SGetClassInfo()));
    CSprite* ball = new CBoxSprite(0, 0, 2, new CBallAI, 3, 4);
    m_Playfield.GetBallList()->Add(ball);
    // Stopping all balls zeroes the (3, 4) velocity and marks the ball AI as stopped.
    m_Playfield.StopAllBalls();
    EXPECT_EQ(ball->m_Velocity, CFPoint(0, 0));
    EXPECT_TRUE(static_cast<CBallAI*>(ball->m_pFirstAI)->IsStopped());
    // A speed of 0.5 is recorded as 0, while 7.0 is kept as given.
    m_Playfield.RecordBallSpeed(0.5f);
    EXPECT_EQ(m_Playfield.GetLastBallSpeed(), 0.0f);
    m_Playfield.RecordBallSpeed(7.0f);
    EXPECT_EQ(m_Playfield.GetLastBallSpeed(), 7.0f);
}

}  // namespace
