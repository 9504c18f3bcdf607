// The game above the world step: new games and their lives, the end-of-round
// timeline with its points and waits, lost balls with and without lives, the
// score and its announcements, cheating, the verdict at game over, the
// completed-game screen and the difficulty hints. The bricks, the statistics
// and the game object are doubles that record what the playfield asks.

#include "playfield/Playfield.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/Font.h"
#include "foundation/PathUtils.h"
#include "framework/Command.h"
#include "framework/CommandQueue.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "playfield/DavUVidoza.h"
#include "playfield/BallAI.h"
#include "playfield/PlayerAI.h"
#include "playfield/PlayfieldServices.h"
#include "tests/common/LinkedGameData.h"
#include "tests/common/PlayfieldFixtures.h"
#include "tests/images/FontFixture.h"

using namespace PlayfieldFixtures;

namespace {

// One update at 60 updates per second, so 120 updates make 2.0 seconds and 240 make 4.0, the
// figures the delay and duration checks rely on.
const float kStep = 1.0f / 60.0f;

// A brick double that must go or is a bonus brick.
class CRoundBrick : public CLogAI {
public:
    // A brick double whose bonus flag decides both whether it counts towards winning and whether
    // it is a bonus brick; the name "brick" goes to CLogAI.
    explicit CRoundBrick(bool bonus) : CLogAI("brick"), m_Bonus(bonus) {}
    bool m_Bonus;
    // Counted by AboutToStartRound, so a test can see that laying the round told each brick once.
    int  m_RoundStarts = 0;
};
// The playfield holds these AI pointers as CBrickBase; FromBrick reverses the cast so the services
// below can read the double's fields from whatever GetBrick returned.
CBrickBase* AsBrick(CSpriteAI* ai)      { return reinterpret_cast<CBrickBase*>(ai); }
CRoundBrick* FromBrick(CBrickBase* b)   { return reinterpret_cast<CRoundBrick*>(b); }

// Bricks whose layer lays a round at its first update, then tells the playfield.
class CRoundBrickServices : public CPlayfieldBrickServices {
public:
    // No real layer exists; the services object itself is handed out as the layer token, and each
    // lookup is counted so a test can tell how many games asked for it.
    CBrickLayer* FindBrickLayer() override                  { ++m_LayerLookUps; return reinterpret_cast<CBrickLayer*>(this); }
    // Only records the request; nothing is laid until the next UpdateLayer, which is why a started
    // game has no ball until its first update.
    void StartLayingBricks(CBrickLayer*, CBrickLayout* round) override {
        m_Laying = true;
        m_pLaidRound = round;
    }
    // Laying ends at the first layer update after it starts, so one playfield update after
    // StartNewGame finishes the round.
    void UpdateLayer(CBrickLayer*) override                 { if (m_Laying) CancelLaying(nullptr); }
    bool IsStillLaying(CBrickLayer*) override               { return m_Laying; }
    void CancelLaying(CBrickLayer*) override {
        m_Laying = false;
        // Ending the laying calls back into the playfield singleton, which is what gives the ship
        // its ball and writes "Begin" under the round's name.
        CPlayfield::Instance()->DoneSpawningBricks();
    }
    CBrickBase* GetBrick(CSprite* sprite) override          { return AsBrick(sprite->m_pFirstAI); }
    bool NeedToDestroyToWin(CBrickBase* brick) override     { return !FromBrick(brick)->m_Bonus; }
    void AboutToStartRound(CBrickBase* brick) override      { ++FromBrick(brick)->m_RoundStarts; }
    bool IsBonusBrick(CBrickBase* brick) override           { return FromBrick(brick)->m_Bonus; }
    // The round pointer is an index plus one, so round index 1 prints as "Round at 0x2"; a null
    // round leaves the name empty.
    void GetDisplayName(CBrickLayout* round, CJString* out) override {
        out->Format("Round at %p", static_cast<void*>(round));
        if (!round)
            *out = "";
    }
    // Counted so a test can check the automatic power-ups are handed out once per laid round.
    void GivePlayerAutomaticPowerUps(CBrickLayout*, CSprite*) override { ++m_PowerUpsGiven; }

    // True from StartLayingBricks until the first UpdateLayer or CancelLaying.
    bool          m_Laying = false;
    // The round last passed to StartLayingBricks, compared with GetRound in the new-game test.
    CBrickLayout* m_pLaidRound = nullptr;
    int           m_LayerLookUps = 0;
    int           m_PowerUpsGiven = 0;
};

// Statistics and the player kept in memory.
class CRoundGameServices : public CPlayfieldGameServices {
public:
    uint32_t GetTotalNumberOfRounds() override              { return m_Rounds; }
    // No layouts exist; each index maps to the fake pointer index + 1, which keeps it non-null for
    // index 0 and lets the display name show the index.
    CBrickLayout* GetRound(uint32_t index) override         { return reinterpret_cast<CBrickLayout*>(uintptr_t(index + 1)); }
    uint32_t GetNumberOfScoresBetterThan(int32_t, uint32_t) override       { return m_BetterOverall; }
    uint32_t GetPlayersNumberOfScoresBetterThan(int32_t, uint32_t) override { return m_BetterPersonal; }
    // Counts each entry written to the history and returns the services object as a non-null stats
    // pointer, which the verdict test uses to tell an entered score from one that was left out.
    CGameStats* AddCurrentGameToCurrentPlayersGameHistory() override {
        ++m_HistoryEntries;
        return reinterpret_cast<CGameStats*>(this);
    }
    void CloseCurrentGameStats() override                   { ++m_Closed; }
    // Keeps the verdict text and whether a history entry came with it, for the game-over checks.
    void OpenStatsDisplayWindow(uint32_t, CGameStats* entry, const CJString& text) override {
        m_Verdict = text.GetCharPtr();
        m_VerdictHasEntry = entry != nullptr;
    }
    uint32_t GetLastSelectedDifficulty() override           { return m_LastDifficulty; }
    uint32_t GetLastSelectedCheckPoint() override           { return m_CheckPoint; }
    int32_t GetHighestRoundCompleted() override             { return m_HighestCompleted; }
    // Increments before returning, so the first call reports 1 and the fourth reports 4.
    uint32_t CountConsecutiveGameOver() override            { return ++m_ConsecutiveGameOvers; }
    // operator[] inserts false for a round never seen, so unseen rounds read as not completed.
    bool GetWasRoundCompleted(uint32_t round) override      { return m_Completed[round]; }
    void SetRoundWasCompleted(uint32_t round) override      { m_Completed[round] = true; }
    void DisplayTutorial(const char* name) override         { m_Tutorials.push_back(name); }
    void SetOverlayText(const CJString& text, float, int) override { m_Overlay = text.GetCharPtr(); }
    // When false, the overlay text puts "Coral Set" on its own line before the round's name.
    bool GetDoesActiveRoundSetHaveStandardName() override   { return m_Standard; }
    CJString GetRoundSetName() override                     { return CJString("Coral Set"); }

    // Three rounds by default, so completing round 0 is not the last round unless a test lowers
    // this.
    uint32_t    m_Rounds = 3;
    uint32_t    m_BetterOverall = 0;
    uint32_t    m_BetterPersonal = 0;
    int         m_HistoryEntries = 0;
    int         m_Closed = 0;
    std::string m_Verdict;
    bool        m_VerdictHasEntry = false;
    // Difficulty 1, which the hint checks treat as neither Easy nor Hard.
    uint32_t    m_LastDifficulty = 1;
    uint32_t    m_CheckPoint = 0;
    int32_t     m_HighestCompleted = 0;
    uint32_t    m_ConsecutiveGameOvers = 0;
    std::map<uint32_t, bool> m_Completed;
    std::vector<std::string> m_Tutorials;
    std::string m_Overlay;
    bool        m_Standard = true;
};

// The game object's side: what it was told.
class CRoundsGame : public CPlayfieldGame {
public:
    void SetModeLimbo() override                { ++m_Limbo; }
    bool IsGameMode() const override            { return true; }
    void NumLivesChangedMessage() override      { ++m_LivesMessages; }
    void RoundNumerChangedMessage() override    { ++m_RoundMessages; }
    // This hook is counted as the completed-game screen being shown.
    void ChangedResolution() override           { ++m_CompletedScreens; }
    int m_Limbo = 0;
    int m_LivesMessages = 0;
    int m_RoundMessages = 0;
    int m_CompletedScreens = 0;
};

// A command that does nothing when run; it only keeps the command queue non-empty.
class CNothingCommand : public CCommand {
public:
    void Execute() override {}
};

class Rounds : public FontFixture {
protected:
    // The board keeps the three fonts at 10, 14 and 24 points and is built before the playfield
    // that writes to it.
    void SetUp() override {
        FontFixture::SetUp();
        m_pData.reset(new CLinkedGameData);
        Log().clear();
        m_Small.SetPointSize(10);
        m_Medium.SetPointSize(14);
        m_Large.SetPointSize(24);
        m_pBoard.reset(new CDavUVidoza(&m_Small, &m_Medium, &m_Large, 630, 100, 300, 200));
        // Both doubles are installed before the playfield is constructed, and Install returns what
        // was there so TearDown can put it back.
        m_pPreviousBricks = CPlayfieldBrickServices::Install(&m_Bricks);
        m_pPreviousGame = CPlayfieldGameServices::Install(&m_Services);
        m_pPlayfield.reset(new CPlayfield);
    }
    void TearDown() override {
        // The playfield goes first, while the doubles are still installed, and only then are the
        // earlier services restored.
        m_pPlayfield.reset();
        CPlayfieldBrickServices::Install(m_pPreviousBricks);
        CPlayfieldGameServices::Install(m_pPreviousGame);
        m_pBoard.reset();
        m_pData.reset();
        FontFixture::TearDown();
    }

    // A game on Normal whose first round is laid at the first step.
    void StartGame(uint32_t difficulty = 1, uint32_t round = 0) {
        // The four flags are all false, so this is an ordinary game; the menu-round test passes
        // other flags.
        m_pPlayfield->StartNewGame(round, difficulty, false, false, false, false);
        // The only brick that must go, kept in m_pWall so a test can complete the round by marking
        // it dead.
        m_pPlayfield->GetBrickList()->Add(m_pWall = new CBoxSprite(100, 100, 10, new CRoundBrick(false)));
        // The first update runs the layer, which ends the laying and puts a ball on the ship.
        m_pPlayfield->Update(kStep);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (uint32_t i = 0; i < m_pBoard->GetLineCount(); ++i)
            lines.push_back(m_pBoard->GetLine(i).GetCharPtr());
        return lines;
    }
    // All balls are marked dead, then one update lets the playfield see that none are left.
    void LoseEveryBall() {
        for (CSprite* ball = m_pPlayfield->GetBallList()->GetFirst(); ball; ball = ball->m_pNext)
            ball->MarkDead();
        m_pPlayfield->Update(kStep);
    }

    CFont                       m_Small, m_Medium, m_Large;
    std::unique_ptr<CDavUVidoza> m_pBoard;
    std::unique_ptr<CLinkedGameData> m_pData;     // the ship's sequences
    CRoundBrickServices         m_Bricks;
    CRoundGameServices          m_Services;
    CPlayfieldBrickServices*    m_pPreviousBricks = nullptr;
    CPlayfieldGameServices*     m_pPreviousGame = nullptr;
    CRoundsGame                 m_Game;
    std::unique_ptr<CPlayfield> m_pPlayfield;
    CSprite*                    m_pWall = nullptr;
};

// ---------------------------------------------------------------------------
// Games and rounds

TEST_F(Rounds, ANewGameHasFourLivesOnEasyAndTwoOtherwiseAndItsShipAtTheBottom) {
    // Easy (0) gets four lives and every other difficulty gets two; each case starts a new game on
    // the same playfield at round 5.
    const struct { uint32_t difficulty; uint32_t lives; } cases[] = {{0, 4}, {1, 2}, {2, 2}, {3, 2}};
    for (const auto& c : cases) {
        m_pPlayfield->StartNewGame(5, c.difficulty, false, false, false, false);
        EXPECT_EQ(m_pPlayfield->GetNumLivesLeft(), c.lives) << c.difficulty;
        EXPECT_EQ(m_pPlayfield->GetDifficultyType(), c.difficulty);
        EXPECT_EQ(m_Services.GetGameStat(kStatStartingRoundNumber), 5);
        EXPECT_EQ(m_pPlayfield->GetRoundNumber(), 5u);
        CSprite* ship = m_pPlayfield->GetShipList()->GetFirst();
        ASSERT_NE(ship, nullptr);
        // Only one ship is expected after a new game, even though the previous case left its own
        // ship behind.
        EXPECT_EQ(ship->m_pNext, nullptr);              // the previous game's ship is gone
        EXPECT_EQ(ship->m_Position, CFPoint(320, 560));
        EXPECT_EQ(static_cast<CPlayerAI*>(ship->m_pFirstAI)->GetControls(), m_Game.GetPlayerControls(0));
    }
    // Four games were started but the layer was looked up once, so the playfield keeps the layer
    // it found.
    EXPECT_EQ(m_Bricks.m_LayerLookUps, 1);              // looked up by the first game only
    // One round-number message for each of the four games.
    EXPECT_EQ(m_Game.m_RoundMessages, 4);
    // The laid round is GetRound(5), the fake pointer 0x6, since every case started at round 5.
    EXPECT_EQ(m_Bricks.m_pLaidRound, m_Services.GetRound(5));
}

TEST_F(Rounds, TheLaidRoundGivesABallOnTheShipAndAnnouncesItsName) {
    // Round index 1 is shown one-based as "Round 2" beside its name "Round at 0x2".
    m_pPlayfield->StartNewGame(1, 1, false, false, false, false);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Round 2", "Round at 0x2"}));
    EXPECT_EQ(m_pBoard->GetDuration(), 0.0f);           // until the round is laid
    CSprite* brick = new CBoxSprite(100, 100, 10, new CRoundBrick(false));
    m_pPlayfield->GetBrickList()->Add(brick);
    EXPECT_EQ(m_pPlayfield->GetBallList()->GetFirst(), nullptr);
    m_pPlayfield->Update(kStep);
    CSprite* ball = m_pPlayfield->GetBallList()->GetFirst();
    ASSERT_NE(ball, nullptr);
    CSprite* ship = m_pPlayfield->GetShipList()->GetFirst();
    EXPECT_TRUE(static_cast<CPlayerAI*>(ship->m_pFirstAI)->IsHoldingBall(ball));
    EXPECT_EQ(static_cast<CRoundBrick*>(brick->m_pFirstAI)->m_RoundStarts, 1);
    EXPECT_EQ(m_Bricks.m_PowerUpsGiven, 1);
    EXPECT_TRUE(m_pPlayfield->GetCaptureThumbnailPending());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Round 2", "Round at 0x2", "Begin"}));
    // When "Begin" is added the board's duration becomes 4.0 seconds, where before the laying it
    // was 0.
    EXPECT_FLOAT_EQ(m_pBoard->GetDuration(), 4.0f);
    EXPECT_EQ(m_Services.m_Overlay, "Round at 0x2");
    // With a non-standard set, calling DoneSpawningBricks again rewrites the overlay as the set's
    // name, a newline, then the round's name.
    m_Services.m_Standard = false;                      // another set's name comes first
    m_pPlayfield->DoneSpawningBricks();
    EXPECT_EQ(m_Services.m_Overlay, "Coral Set\nRound at 0x2");
}

TEST_F(Rounds, InsaneGivesSmallBalls) {
    // Hard (2) gets a normal ball and Insane (3) a small one; each pass starts a fresh game on the
    // same playfield.
    for (uint32_t difficulty : {2u, 3u}) {
        StartGame(difficulty);
        CSprite* ball = m_pPlayfield->GetBallList()->GetFirst();
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(static_cast<CBallAI*>(ball->m_pFirstAI)->IsSmall(), difficulty == 3);
    }
}

// ---------------------------------------------------------------------------
// The end of a round

TEST_F(Rounds, TwoBallsAndABonusBrickEndTheRoundOnTheirTimeline) {
    // The game's own ball is on the ship; a second ball moving up and a bonus brick are added, so
    // the end-of-round timeline holds one bonus brick and two balls.
    StartGame();
    m_pPlayfield->GetBrickList()->Add(new CBoxSprite(200, 100, 10, new CRoundBrick(true)));
    m_pPlayfield->GetBallList()->Add(new CBoxSprite(300, 300, 3, new CBallAI, 0, -2));
    m_pWall->MarkDead();                                // the last brick that must go
    std::vector<std::pair<int, int32_t>> scores;        // (update, score) whenever the score changes
    std::vector<std::pair<int, std::string>> boards;    // (update, first line) whenever it changes
    int nextRound = -1;
    int32_t score = 0;
    std::string first;
    const CSequence* gore = DefaultSequenceList.GetObject("Small Gore");
    std::vector<int> bursts;                            // updates at which a "Small Gore" burst starts
    uint32_t goreShown = 0;
    // The loop stops at the first update where the round number reaches 1, or after 300 updates.
    for (int update = 1; update <= 300 && nextRound < 0; ++update) {
        m_pPlayfield->Update(kStep);
        uint32_t shown = 0;
        for (const CSprite* s = m_pPlayfield->GetFrontEffectsList()->GetFirst(); s; s = s->m_pNext)
            shown += s->m_pSequence == gore;
        if (shown > goreShown)
            bursts.push_back(update);
        goreShown = shown;
        if (m_pPlayfield->GetScore() != score)
            scores.emplace_back(update, score = m_pPlayfield->GetScore());
        const std::string line = m_pBoard->GetLineCount() ? m_pBoard->GetLine(0).GetCharPtr() : "";
        if (line != first)
            boards.emplace_back(update, first = line);
        if (m_pPlayfield->GetRoundNumber() == 1)
            nextRound = update;
    }
    // Completed at update 1; the celebration 45 updates later; the first end step
    // counts down from 120 in the celebration's own update, then every 19, and 60
    // after the last ball.
    const std::vector<std::pair<int, int32_t>> expectedScores = {
        {46, 1000}, {165, 1500}, {184, 2000}, {203, 2500},
    };
    // Worked through: 1,000 at update 46; the first end step comes at 46 + 120 − 1 = 165 (500 for
    // the bonus brick), then 165 + 19 = 184 and 184 + 19 = 203 for the balls, 500 each.
    EXPECT_EQ(scores, expectedScores);
    EXPECT_EQ(bursts, (std::vector<int>{165, 184, 203}));     // the bonus brick, then each ball
    // 203 + 60 = 263, the wait after the last ball before the next round starts.
    EXPECT_EQ(nextRound, 263);
    const std::vector<std::pair<int, std::string>> expectedBoards = {
        {1, "Round 1"}, {46, "Round Complete"}, {165, "Bonus Points"}, {263, "Round 2"},
    };
    EXPECT_EQ(boards, expectedBoards);
    // Round 0 is marked completed through SetRoundWasCompleted.
    EXPECT_TRUE(m_Services.m_Completed[0]);
}

TEST_F(Rounds, TheBallsStopAtTheCelebrationAndAShipLeftOutEarnsTheNoShipBonus) {
    StartGame();
    // A hidden ship counts as left out, which earns the No Ship Bonus.
    m_pPlayfield->GetShipList()->GetFirst()->SetVisible(false);
    m_pWall->MarkDead();
    for (int update = 0; update < 46; ++update)
        m_pPlayfield->Update(kStep);
    // 1,000 for the round plus 3,000 for the No Ship Bonus, both in place by the celebration at
    // update 46.
    EXPECT_EQ(m_pPlayfield->GetScore(), 4000);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Round Complete", "1,000 Points", "No Ship Bonus", "3,000 Points"}));
    CSprite* ball = m_pPlayfield->GetBallList()->GetFirst();
    EXPECT_EQ(ball->m_Velocity, CFPoint(0, 0));
    EXPECT_TRUE(static_cast<CBallAI*>(ball->m_pFirstAI)->IsStopped());
}

TEST_F(Rounds, AFallingCapsuleHoldsTheNextRoundBackOneUpdateAtATime) {
    StartGame();
    CSprite* capsule = new CBoxSprite(300, 300, 3, new CLogCapsuleAI);
    m_pPlayfield->GetCapsuleList()->Add(capsule);
    m_pWall->MarkDead();
    // 231 updates, five past the point where the next round would have started at 46 + 120 + 60,
    // yet it is still held.
    for (int update = 0; update < 46 + 120 + 60 + 5; ++update)
        m_pPlayfield->Update(kStep);
    EXPECT_EQ(m_pPlayfield->GetRoundNumber(), 0u);      // still waiting
    // While a capsule falls, the countdown stays at 1 instead of reaching zero.
    EXPECT_EQ(m_pPlayfield->GetFramesUntilNextEndStep(), 1u);
    capsule->MarkDead();
    // The first update after MarkDead removes the capsule, and only the second one can advance the
    // round.
    m_pPlayfield->Update(kStep);                        // the capsule is gone after this update's lists
    m_pPlayfield->Update(kStep);
    EXPECT_EQ(m_pPlayfield->GetRoundNumber(), 1u);
}

TEST_F(Rounds, TheLastRoundCompletedForTheFirstTimeShowsTheCompletedGameScreenThenEndsTheGame) {
    // With one round, completing round 0 completes the game.
    m_Services.m_Rounds = 1;
    // Without the data folder's pictures the screen shows nothing and waits for no key.
    CJString name("!default.ttf");
    // Each font measures a string before the data folder is pointed at a path that does not exist.
    m_Small.GetWidth(name);
    m_Medium.GetWidth(name);
    m_Large.GetWidth(name);
    for (int time = 0; time < 2; ++time) {
        StartGame();                                    // the ship's art is loaded by now
        // Done after StartGame, so the ship's art has already been loaded from the real folder.
        strcpy(pDataDir, "/nonexistent-brixelon-data");
        ForgetFolderListings();
        m_pWall->MarkDead();
        // At most 46 + 120 + 60 + 1 = 227 updates, stopping as soon as game over is pending.
        for (int update = 0; update < 46 + 120 + 60 + 1 && !m_pPlayfield->IsGameOverPending(); ++update)
            m_pPlayfield->Update(kStep);
        EXPECT_TRUE(m_pPlayfield->IsGameOverPending()) << time;
        EXPECT_EQ(m_pPlayfield->GetGameOverDelay(), 0.0f);
        // The second pass reads round 0 as already completed, so the screen count stays at 1.
        EXPECT_EQ(m_Game.m_CompletedScreens, 1) << time;   // the second completion shows nothing
    }
}

// ---------------------------------------------------------------------------
// Lost balls

TEST_F(Rounds, ALostBallWithLivesCostsALifeAndShowsThePenalty) {
    StartGame();
    // Read after StartGame, which may send lives messages of its own, so only the loss is
    // measured.
    const int messages = m_Game.m_LivesMessages;
    LoseEveryBall();
    // Normal starts with 2 lives, so one lost ball leaves 1.
    EXPECT_EQ(m_pPlayfield->GetNumLivesLeft(), 1u);
    EXPECT_EQ(m_Services.GetGameStat(kStatBallsLost), 1);
    EXPECT_EQ(m_Game.m_LivesMessages, messages + 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Out of bounds penalty"}));
    EXPECT_FLOAT_EQ(m_pBoard->GetDuration(), 4.0f);
    EXPECT_NE(m_pPlayfield->GetBallList()->GetFirst(), nullptr);   // a new one on the ship
    EXPECT_FALSE(m_pPlayfield->IsGameOverPending());
}

TEST_F(Rounds, TheLastBallLostWaitsForPendingCommandsThenBlinksGameOver) {
    StartGame();
    LoseEveryBall();
    LoseEveryBall();
    EXPECT_EQ(m_pPlayfield->GetNumLivesLeft(), 0u);
    // Queued to run 10 seconds later, so it is still waiting when the last ball is lost.
    CCommandQueue::Instance()->Add(new CNothingCommand, 10.0f, 1);
    LoseEveryBall();
    // Game over waits while the queue still holds a command; once it has run, the next update sets
    // game over pending.
    EXPECT_FALSE(m_pPlayfield->IsGameOverPending());    // a queued command may still change the game
    CCommandQueue::Instance()->ExecuteAllNow();
    m_pPlayfield->Update(kStep);
    EXPECT_TRUE(m_pPlayfield->IsGameOverPending());
    EXPECT_FLOAT_EQ(m_pPlayfield->GetGameOverDelay(), 2.0f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Game Over"}));
    EXPECT_TRUE(m_pBoard->IsBlinking());
    EXPECT_EQ(m_pBoard->GetDuration(), 0.0f);           // stays until the verdict
    EXPECT_EQ(m_Services.GetGameStat(kStatBallsLost), 2);
}

TEST_F(Rounds, NoBallIsLostDuringAMenuRoundOrTheLaying) {
    // The first flag makes this a menu round: it gives no ball, and the ship is hidden.
    m_pPlayfield->StartNewGame(0, 1, true, false, false, true);
    m_pPlayfield->Update(kStep);
    m_pPlayfield->Update(kStep);
    EXPECT_EQ(m_pPlayfield->GetBallList()->GetFirst(), nullptr);  // a menu round gives none
    EXPECT_FALSE(m_pPlayfield->IsGameOverPending());
    // The ship is hidden, so no ball can be lost from it.
    EXPECT_FALSE(m_pPlayfield->GetShipList()->GetFirst()->m_Flags & kSpriteVisible);
}

// ---------------------------------------------------------------------------
// Score and cheating

TEST_F(Rounds, PointsFromAHundredAreAnnouncedWithTheMultiplierAndKeepTheBoardUp) {
    StartGame();
    const CJString message("Extra Ball");
    m_pBoard->Set(&message, CDavUVidoza::kMedium, 1.0f, false);
    // 99 is added in silence, leaving the earlier message and its 1.0 second as they were.
    m_pPlayfield->AddToScore(99);
    EXPECT_EQ(m_pPlayfield->GetScore(), 99);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Extra Ball"}));
    EXPECT_FLOAT_EQ(m_pBoard->GetDuration(), 1.0f);
    // 100 points are announced under the existing line, and the board's duration grows to 4.0
    // seconds.
    m_pPlayfield->AddToScore(100);
    EXPECT_EQ(m_pPlayfield->GetScore(), 199);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Extra Ball", "100 Points"}));
    EXPECT_FLOAT_EQ(m_pBoard->GetDuration(), 4.0f);
}

TEST_F(Rounds, CheatingZeroesTheScoreOfARunningGameButNotOnceItIsOver) {
    StartGame();
    m_pPlayfield->AddToScore(2500);
    // The score drops to 0 and the cheat stat is set, while the board is left as it was.
    m_pPlayfield->CheatUsed(false);
    EXPECT_EQ(m_pPlayfield->GetScore(), 0);
    EXPECT_EQ(m_Services.GetGameStat(kStatUsedCheat), 1);
    // The lines are what the game wrote before cheating: the round's start, then the announced
    // 2,500.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Round 1", "Round at 0x1", "Begin", "2,500 Points"}));   // silently
    m_pPlayfield->AddToScore(700);
    // Once game over is set, cheating no longer takes the score away and only shows "You are
    // cheating".
    m_pPlayfield->SetStateGameOver(CPlayfield::kEndAfterDelay);
    m_pPlayfield->CheatUsed(true);
    EXPECT_EQ(m_pPlayfield->GetScore(), 700);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"You are cheating"}));
}

// ---------------------------------------------------------------------------
// Game over

TEST_F(Rounds, TheVerdictRanksTheScoreAmongEveryPlayersAndThePlayersOwn) {
    struct CCase {
        bool        m_Cheat;
        uint32_t    m_BetterOverall, m_BetterPersonal;
        const char* m_Verdict;
        bool        m_Entered;
    };
    // The rank is the count of better scores overall plus one, so 2 better gives number 3. With 50
    // better overall, 24 better personal scores still enter the score but 25 do not. With no
    // better personal score it is a personal best. A cheat is never entered.
    const CCase cases[] = {
        {false, 0, 0, "Your score of 12,500 ranks number 1 in the high scores list and is your personal best.", true},
        {false, 2, 1, "Your score of 12,500 ranks number 3 in the high scores list.", true},
        {false, 49, 3, "Your score of 12,500 ranks number 50 in the high scores list.", true},
        {false, 50, 24, "Your score of 12,500 ranks number 51 in the high scores list.", true},
        {false, 50, 25, "Your score of 12,500 is not high enough to qualify you for the high scores list.", false},
        {true, 0, 0, "Your score of 12,500 does not qualify you for the high scores list because you cheated.", false},
    };
    for (const CCase& c : cases) {
        StartGame();
        m_pPlayfield->AddToScore(12500);
        // Set after the points are added, so the cheating case keeps its 12,500 for the verdict
        // text.
        m_Services.SetGameStat(kStatUsedCheat, c.m_Cheat);
        m_Services.m_BetterOverall = c.m_BetterOverall;
        m_Services.m_BetterPersonal = c.m_BetterPersonal;
        const int entries = m_Services.m_HistoryEntries, limbo = m_Game.m_Limbo;
        m_pPlayfield->SetStateGameOver(CPlayfield::kEndAtOnce);
        m_pPlayfield->Update(kStep);
        EXPECT_EQ(m_Services.m_Verdict, c.m_Verdict);
        EXPECT_EQ(m_Services.m_VerdictHasEntry, c.m_Entered);
        EXPECT_EQ(m_Services.m_HistoryEntries - entries, c.m_Entered ? 1 : 0);
        EXPECT_EQ(m_Game.m_Limbo, limbo + 1);
    }
    // Stats are closed once for each of the six games, entered or not.
    EXPECT_EQ(m_Services.m_Closed, 6);
    // Ending at once with a score never goes back to the main menu.
    EXPECT_EQ(m_Game.m_MainMenuActivations, 0);
}

TEST_F(Rounds, AGameWithoutPointsGoesStraightBackToTheMainMenu) {
    StartGame();
    m_pPlayfield->SetStateGameOver(CPlayfield::kEndAfterDelay);
    // 120 updates at kStep make the 2.0 second delay; a game with no points writes no verdict.
    for (int update = 0; update < 120; ++update)
        m_pPlayfield->Update(kStep);
    // After exactly 2.0 seconds nothing has happened yet; it takes two more updates.
    EXPECT_EQ(m_Game.m_MainMenuActivations, 0);         // 2.0 s of delay first
    m_pPlayfield->Update(kStep);
    m_pPlayfield->Update(kStep);
    EXPECT_EQ(m_Game.m_MainMenuActivations, 1);
    EXPECT_EQ(m_Services.m_Closed, 0);
    EXPECT_TRUE(m_Services.m_Verdict.empty());
}

// ---------------------------------------------------------------------------
// Hints

TEST_F(Rounds, TheFourthGameOverAtTheCheckPointSuggestsAnEasierSettingButNeverOnEasy) {
    // The counted column is the value of m_ConsecutiveGameOvers after four calls; a case that does
    // not count leaves it at 0.
    struct CCase { uint32_t difficulty; uint32_t round; int32_t highest; size_t hints; uint32_t counted; };
    const CCase cases[] = {
        {1, 12, 0, 1, 4},       // the fourth in checkpoint 1 shows it
        {2, 15, 18, 1, 4},      // the checkpoint's last round is 19
        {1, 12, 19, 0, 0},      // its last round completed: nothing counts
        {1, 25, 0, 0, 0},       // a round outside the checkpoint counts nothing
        {0, 12, 0, 0, 0},       // Easy never
    };
    for (const CCase& c : cases) {
        m_Services.m_Tutorials.clear();
        // Reset for each case, because the double keeps counting from whatever value is already
        // there.
        m_Services.m_ConsecutiveGameOvers = 0;
        m_Services.m_LastDifficulty = c.difficulty;
        m_Services.m_CheckPoint = 1;
        m_Services.m_HighestCompleted = c.highest;
        m_Services.m_Rounds = 30;
        // The starting round decides whether the game lies in checkpoint 1, whose last round is
        // 19.
        StartGame(c.difficulty, c.round);
        // Four losses in a row; the hint is expected once, at the fourth.
        for (int game = 0; game < 4; ++game)
            m_pPlayfield->CheckForConsecutiveLosesOnSameCheckpoint();
        EXPECT_EQ(m_Services.m_Tutorials.size(), c.hints) << c.round << " " << c.difficulty;
        if (c.hints) {
            EXPECT_EQ(m_Services.m_Tutorials[0], "Suggest Easier Setting");
        }
        EXPECT_EQ(m_Services.m_ConsecutiveGameOvers, c.counted);
    }
}

TEST_F(Rounds, ManyRoundsPlayedSuggestAHarderSettingButNeverOnHardOrInsane) {
    struct CCase { uint32_t lastDifficulty; uint32_t start, round; uint32_t lives; bool hint; };
    // Each case gives the last chosen difficulty, the starting round, the round reached and the
    // lives left. For example, 31 rounds with no lives gives a hint, and so does 5 to 36, also 31
    // rounds. Round 30 with 2 lives does not, round 22 with 3 lives does and round 21 with 3 lives
    // does not. A last difficulty of 2 or 3 never does.
    const CCase cases[] = {
        {1, 0, 31, 0, true}, {0, 5, 36, 0, true}, {1, 0, 30, 2, false},
        {1, 0, 22, 3, true}, {1, 0, 21, 3, false}, {2, 0, 40, 5, false}, {3, 0, 40, 5, false},
    };
    m_Services.m_Rounds = 50;
    for (const CCase& c : cases) {
        m_Services.m_Tutorials.clear();
        m_Services.m_LastDifficulty = c.lastDifficulty;
        // Every game is played on difficulty 1; only the last chosen difficulty changes from case
        // to case.
        StartGame(1, c.start);
        // The round is moved straight to the case's round, so the rounds played are that round
        // minus the starting one.
        m_pPlayfield->EditorSetMasterRoundNumber(c.round, false);
        m_pPlayfield->SetNumLivesLeft(c.lives);
        m_pPlayfield->CheckForGameTooEasy();
        EXPECT_EQ(m_Services.m_Tutorials, c.hint ? std::vector<std::string>{"Suggest Harder Setting"}
                                                 : std::vector<std::string>{}) << c.round;
    }
}

} // namespace
