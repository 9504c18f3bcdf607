// Whole headless games on the real statistics, round set, bricks layer and
// message board: a scripted ball clears the first round, the end of the round
// turns the bonus brick and the ball into points, the second round starts,
// every ball is then lost until the game is over and the verdict is given.
// Suspended games resume at the start of their round with the lives it began
// with, less those lost in it.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bricks/BrickBase.h"
#include "bricks/BrickDestructible.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickPlayfieldServices.h"
#include "bricks/BrickServices.h"
#include "drawing/FrameOverlayOptions.h"
#include "drawing/Font.h"
#include "framework/SpriteList.h"
#include "playfield/DavUVidoza.h"
#include "playfield/Playfield.h"
#include "shell/BackgroundDetail.h"
#include "shell/RoundSet.h"
#include "shell/ScoreboardNumber.h"
#include "shell/Stats.h"
#include "shell/StatsDisplayWindow.h"
#include "tests/common/BrickLayerFixtures.h"
#include "tests/common/PlayfieldFixtures.h"
#include "tests/common/LinkedGameData.h"
#include "tests/foundation/TempFolder.h"
#include "tests/images/FontFixture.h"

using namespace PlayfieldFixtures;

namespace {

const float kStep = 1.0f / 60.0f;

// A brick of the round that must be destroyed.
class CScenarioBrick : public CBrickBase {
public:
    bool NeedToDestroyToWin() override  { return true; }
};

CSprite* NewBrickSprite(float x, float y, CSpriteAI* brick) {
    CSprite* sprite = new CBoxSprite(x, y, 10, nullptr);
    sprite->AttachAI(brick);
    return sprite;
}

// Lays each round's three test bricks and one bonus brick, done at the first update.
class CScenarioLayer : public CInstantBrickLayer {
public:
    void StartLayingBricks(CBrickLayout* layout) override {
        CSpriteList* bricks = CPlayfield::Instance()->GetBrickList();
        for (int i = 0; i < 3; ++i)
            bricks->Add(NewBrickSprite(100.0f + 60.0f * float(i), 100, new CScenarioBrick));
        bricks->Add(NewBrickSprite(400, 100, new CBrickOptional));
        CInstantBrickLayer::StartLayingBricks(layout);
    }
};

// The game object of a game: game mode until the verdict sends it to limbo.
class CScenarioGame : public CPlayfieldGame {
public:
    void SetModeLimbo() override            { m_Mode = "limbo"; }
    void ActivatMainMenu(uint32_t) override { m_Mode = "main menu"; }
    bool IsGameMode() const override        { return m_Mode == "game"; }
    std::string m_Mode = "game";
};

// What a whole game needs: statistics, a round set of two rounds, the layer and the board.
class CScenarioWorld {
public:
    // With fonts the world has its message board.
    CScenarioWorld(CFont* small = nullptr, CFont* medium = nullptr, CFont* large = nullptr)
        : m_pBoard(small ? new CDavUVidoza(small, medium, large, 630, 100, 300, 200) : nullptr) {
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Diver");
        m_Stats.SetActiveRoundSetName("Brixelon Deep Realms Standard");
        m_Set.SetName("Brixelon Deep Realms Standard");
        const char* const names[] = {"First Reef", "Kelp Maze"};
        for (int i = 0; i < 2; ++i) {
            m_Rounds[i].SetDisplayName(names[i]);
            m_Set.AddRound(&m_Rounds[i]);
        }
        m_pPreviousSet = CRoundSet::Active();
        CRoundSet::SetActive(&m_Set);
        SetBrickLayerForPlayfield(&m_Layer);
    }
    ~CScenarioWorld() {
        SetBrickLayerForPlayfield(nullptr);
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
        CStatsDisplayWindow::CloseOpen();
    }

    CStats                  m_Stats;
    CStats*                 m_pPreviousStats;
    CBrickLayout            m_Rounds[2];
    CRoundSetSeparateFiles  m_Set;
    CRoundSet*              m_pPreviousSet;
    CScenarioLayer          m_Layer;
    CPlayfield              m_Playfield;
    std::unique_ptr<CDavUVidoza> m_pBoard;
};

// The game object exists before the data folder is set to the game's own, so
// the fonts find their faces there.
class GameScenario : public FontFixture {
protected:
    void SetUp() override {
        FontFixture::SetUp();
        m_pData.reset(new CLinkedGameData);
        const float sizes[] = {10, 14, 24};
        for (int i = 0; i < 3; ++i) {
            m_pFonts[i].reset(new CFont);
            m_pFonts[i]->SetPointSize(sizes[i]);
        }
    }
    void TearDown() override {
        for (auto& font : m_pFonts)
            font.reset();
        m_pData.reset();
        FontFixture::TearDown();
    }
    CScenarioGame           m_Game;
    std::unique_ptr<CFont>  m_pFonts[3];
    std::unique_ptr<CLinkedGameData> m_pData;       // the ship's sequences
};

// The board as one line of text.
std::string Board(const CDavUVidoza& board) {
    std::string text;
    for (uint32_t i = 0; i < board.GetLineCount(); ++i)
        text += (i ? " | " : "") + std::string(board.GetLine(i).GetCharPtr());
    return text;
}

TEST_F(GameScenario, ARoundIsClearedTheNextStartsAndLosingEveryBallEndsInTheVerdict) {
    CScenarioWorld world(m_pFonts[0].get(), m_pFonts[1].get(), m_pFonts[2].get());
    CPlayfield& playfield = world.m_Playfield;
    playfield.StartNewGame(0, 1, false, false, false, false);

    // The scripted ball: a brick of the round at each of these updates, worth 100 each;
    // then, in the second round, the ball in play is lost at each of the others.
    const std::map<int, const char*> script = {
        {30, "hit"}, {60, "hit"}, {90, "hit"}, {400, "lose"}, {460, "lose"}, {520, "lose"},
    };
    std::vector<std::string> events;
    std::string board = Board(*world.m_pBoard), verdict;
    int32_t score = 0;
    uint32_t round = playfield.GetRoundNumber(), lives = playfield.GetNumLivesLeft();
    bool pending = false;
    int update = 0;
    for (; update < 1000 && m_Game.IsGameMode(); ++update) {
        auto at = script.find(update);
        if (at != script.end() && std::string(at->second) == "hit") {
            for (CSprite* brick = playfield.GetBrickList()->GetFirst(); brick; brick = brick->m_pNext)
                if (!brick->IsDead() && brick->m_pFirstAI->IsA(CScenarioBrick::SGetClassInfo())) {
                    brick->MarkDead();
                    playfield.AddToScore(100);
                    break;
                }
        } else if (at != script.end()) {
            for (CSprite* ball = playfield.GetBallList()->GetFirst(); ball; ball = ball->m_pNext)
                ball->MarkDead();
        }
        playfield.Update(kStep);
        std::ostringstream line;
        const int at1 = update + 1;
        if (Board(*world.m_pBoard) != board)
            line << " board \"" << (board = Board(*world.m_pBoard)) << "\"";
        if (playfield.GetScore() != score)
            line << " score " << (score = playfield.GetScore());
        if (playfield.GetRoundNumber() != round)
            line << " round " << (round = playfield.GetRoundNumber());
        if (playfield.GetNumLivesLeft() != lives)
            line << " lives " << (lives = playfield.GetNumLivesLeft());
        if (playfield.IsGameOverPending() != pending)
            line << " game over " << (pending = playfield.IsGameOverPending());
        if (CStatsDisplayWindow::GetOpen() && verdict.empty())
            line << " verdict \"" << (verdict = CStatsDisplayWindow::GetOpen()->GetText().GetCharPtr()) << "\"";
        if (!line.str().empty())
            events.push_back(std::to_string(at1) + ":" + line.str());
    }
    const std::vector<std::string> expected = {
        "1: board \"Round 1 | First Reef | Begin\"",
        "31: board \"Round 1 | First Reef | Begin | 100 Points\" score 100",
        "61: board \"Round 1 | First Reef | Begin | 100 Points | 100 Points\" score 200",
        "91: board \"Round 1 | First Reef | Begin | 100 Points | 100 Points | 100 Points\" score 300",
        "136: board \"Round Complete | 1,000 Points\" score 1300",
        "255: board \"Bonus Points | 500 Points\" score 1800",
        "274: board \"Bonus Points | 500 Points | 500 Points\" score 2300",
        "334: board \"Round 2 | Kelp Maze | Begin\" round 1",     // the layer lays it in the same update
        "401: board \"Out of bounds penalty\" lives 1",
        "461: lives 0",
        "521: board \"Game Over\" game over 1",
        "643: verdict \"Your score of 2,300 ranks number 1 in the high scores list and is your personal best.\"",
    };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(m_Game.m_Mode, "limbo");
    EXPECT_TRUE(world.m_pBoard->IsBlinking());

    // The game is closed into the player's career in this round set.
    const CPlayerStatsForRoundSet* progress = world.m_Stats.GetCurrentPlayerStats();
    EXPECT_EQ(progress->m_CareerTotals.m_PointsScored, 2300u);
    EXPECT_EQ(progress->m_CareerTotals.m_BallsLost, 2u);
    EXPECT_EQ(progress->m_CareerTotals.m_GamesFinished, 1u);
    EXPECT_TRUE(progress->GetWasRoundCompleted(0));
    EXPECT_FALSE(progress->GetWasRoundCompleted(1));
    const CGameStats* game = world.m_Stats.GetCurrentGameStats();
    EXPECT_EQ(game->m_EndingRoundNumber, 1u);
    EXPECT_NE(game->m_EndTime, 0);
    EXPECT_EQ(CStatsDisplayWindow::GetOpen()->GetEntry()->m_PointsScored, 2300u);
    EXPECT_EQ(world.m_Stats.GetNumberOfScoresBetterThan(2299, 1), 1u);
}

class SuspendedGame : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        m_pData.reset(new CLinkedGameData);
    }
    void TearDown() override {
        m_pData.reset();
        TempFolderTest::TearDown();
    }
    CScenarioGame m_Game;
    std::unique_ptr<CLinkedGameData> m_pData;       // the ship's sequences
};

// The suspend message promises the Spare Orbs the round began with: a life
// lost or gained in the round does not follow into the resumed game.
TEST_F(SuspendedGame, ResumingRestartsTheRoundWithTheLivesItBeganWith) {
    struct CCase { const char* name; int lost; int gained; uint32_t resumedLives; };
    const CCase cases[] = {
        {"after losing a life", 1, 0, 2},
        {"after gaining one", 0, 1, 2},
        {"restarting the round at once", 0, 0, 2},
    };
    for (const CCase& c : cases) {
        CScenarioWorld world;
        CPlayfield& playfield = world.m_Playfield;
        playfield.StartNewGame(1, 1, false, false, false, false);
        playfield.Update(kStep);
        playfield.AddToScore(40);
        for (int i = 0; i < c.lost; ++i) {
            playfield.GetBallList()->GetFirst()->MarkDead();
            playfield.Update(kStep);
        }
        ExtraLives = CScoreboardNumber{5, -1.0f, false};
        for (int i = 0; i < c.gained; ++i)
            playfield.AddExtraLife();
        // A gained life lights the lives up; a second one while it runs restarts it after.
        EXPECT_EQ(ExtraLives.m_EffectFrame, c.gained ? 0.0f : -1.0f) << c.name;
        EXPECT_EQ(ExtraLives.m_Counter, c.gained ? 0u : 5u);
        playfield.AddExtraLife();
        EXPECT_EQ(ExtraLives.m_Pending, c.gained != 0) << c.name;
        playfield.SetNumLivesLeft(playfield.GetNumLivesLeft() - 1);
        playfield.SaveGameStateToSuspendStructure();
        const CSuspendedGameStats* suspended = world.m_Stats.GetCurrentPlayerStats()->m_pSuspendedGame;
        ASSERT_NE(suspended, nullptr) << c.name;
        EXPECT_EQ(suspended->m_BallsLeft, c.resumedLives) << c.name;
        EXPECT_EQ(suspended->m_EndingRoundNumber, 1u);
        EXPECT_EQ(suspended->m_PointsScored, 0u);       // the round's start, not its points
        CStats saved;
        ASSERT_TRUE(saved.Load()) << c.name;            // suspending saves the statistics

        playfield.StartNewGame(0, 3, false, false, false, false);   // anything else in between
        playfield.LoadGameStateFromSuspendStructure();
        EXPECT_EQ(playfield.GetRoundNumber(), 1u) << c.name;
        EXPECT_EQ(playfield.GetDifficultyType(), 1u);
        EXPECT_EQ(playfield.GetNumLivesLeft(), c.resumedLives) << c.name;
        EXPECT_EQ(playfield.GetScore(), 0);
        EXPECT_EQ(world.m_Stats.GetCurrentGameStatsAtLevelStart()->m_BallsLeft, c.resumedLives);
        EXPECT_EQ(world.m_Stats.GetCurrentPlayerStats()->m_pSuspendedGame, nullptr);
    }
}

} // namespace

namespace {

TEST_F(GameScenario, TheCompletedGameScreenFillsItsThirteenTextsFromTheGameAndTheCareer) {
    CScenarioWorld world;
    CPlayerStatsForRoundSet* progress = world.m_Stats.GetCurrentPlayerStats();
    progress->m_CareerTotals.m_PointsScored = 10000;
    progress->m_CareerTotals.m_BricksDestroyed = 700;
    progress->m_CareerTotals.m_BallsLost = 9;
    progress->m_CareerTotals.m_SecondsPlayed = 3600.0f;
    progress->m_CareerTotals.m_GamesFinished = 4;
    progress->m_CareerBest.m_SecondsPlayed = 1000.0f;
    progress->RecordRingsFound(0, 5);
    progress->RecordRingsFound(1, 2);
    CPlayfield& playfield = world.m_Playfield;
    playfield.StartNewGame(0, 2, false, false, false, false);
    playfield.AddToScore(2345);
    world.m_Stats.GetCurrentGameStats()->m_BricksDestroyed = 55;
    world.m_Stats.GetCurrentGameStats()->m_BallsLost = 2;
    world.m_Stats.GetCurrentGameStats()->m_SecondsPlayed = 1234.0f;
    CTextSubstitutionList list;
    playfield.FillTextSubstitutionListForCompletedGameScreen(&list);
    EXPECT_EQ(list.GetNumSubstitutions(), 13u);
    const CJString text("%s[roundPack]/%s[difficulty]/%s[score]/%s[playerName]/%s[Rings]/%s[TotalRings]/"
                        "%s[careerScore]/%s[bricksDestroyed]/%s[ballsLost]/%s[longestGame]/%s[totalGames]/"
                        "%s[totalTimePlayed]");
    EXPECT_STREQ(list.ApplyToString(text).GetCharPtr(),
                 "Brixelon Deep Realms Standard/Hard/2,345/Diver/7/10/12,345/755/11/00:20:34/5/01:20:34");
    const CJString date("%s[currentDate]");
    EXPECT_STREQ(list.ApplyToString(date).GetCharPtr(), GetCurrentDateLongString().GetCharPtr());
    EXPECT_FALSE(GetCurrentDateLongString().IsEmpty());
}

} // namespace

namespace {

// A theme that lays one every-level brick and one creature each time it is applied.
class CRecordingTheme : public CBrickBackgroundServices {
public:
    void ApplyBackgroundTheme(uint32_t index, bool artOnly) override {
        m_Applied.push_back({index, artOnly});
        CPlayfield::Instance()->GetBrickList()->Add(NewBrickSprite(300, 300, new CScenarioBrick));
        CPlayfield::Instance()->GetBackEffectsList()->Add(new CBoxSprite(20, 20, 4, nullptr));
    }
    std::vector<std::pair<uint32_t, bool>> m_Applied;
};

uint32_t Live(const CSpriteList* list) {
    uint32_t n = 0;
    for (CSprite* sprite = list->GetFirst(); sprite; sprite = sprite->m_pNext)
        n += !sprite->IsDead();
    return n;
}

} // namespace

TEST_F(GameScenario, ANewDetailLevelShowsTheRoundsThemeAgainWithoutLayingItsBricksTwice) {
    ReapplyBackgroundTheme();                                       // no playfield: nothing
    CScenarioWorld world;
    world.m_Rounds[0].SetBackgroundType(3);
    CRecordingTheme theme;
    CBrickBackgroundServices* previous = CBrickBackgroundServices::Install(&theme);
    CPlayfield& playfield = world.m_Playfield;
    playfield.StartNewGame(0, 1, false, false, false, false);
    for (int i = 0; i < 5; ++i)
        playfield.Update(kStep);
    playfield.GetFrontEffectsList()->Add(new CBoxSprite(40, 40, 4, nullptr));
    const uint32_t bricks = Live(playfield.GetBrickList());

    ReapplyBackgroundTheme();
    ASSERT_EQ(theme.m_Applied.size(), 1u);
    EXPECT_EQ(theme.m_Applied[0], std::make_pair(3u, false));
    EXPECT_EQ(Live(playfield.GetBrickList()), bricks);             // the round's bricks, no second copy
    EXPECT_EQ(Live(playfield.GetFrontEffectsList()), 0u);           // the old creatures go
    EXPECT_EQ(Live(playfield.GetBackEffectsList()), 1u);            // the new ones come
    CBrickBackgroundServices::Install(previous);
}
