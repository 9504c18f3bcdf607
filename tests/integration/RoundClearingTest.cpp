// The scripted player clears rounds: each round of a set is started as a new
// game and played frame by frame as the game plays it until the round is
// complete, within a bound of frames, without the game ending. What it took is
// reported per round: the frames to clear it and the balls lost. Over the
// standard set, whose groups of ten rounds grow harder, the average of each
// group rises from group to group.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bricks/BrickBase.h"
#include "bricks/BrickLayout.h"
#include "foundation/Rand.h"
#include "framework/EventPump.h"
#include "playfield/Playfield.h"
#include "shell/RoundSet.h"
#include "shell/StatsDisplayWindow.h"
#include "tests/common/FrameClock.h"
#include "tests/integration/SampleRoundSet.h"
#include "tests/integration/SampleSetGame.h"
#include "tests/integration/ScriptedPlayer.h"
#include "tests/integration/ShippedGame.h"

using namespace Integration;

namespace {

// Five minutes of play a round at most, the laying included.
const int kFrameBound = 5 * 60 * 60;

struct CClearing {
    std::string m_Name;
    bool        m_Cleared = false;
    bool        m_GameOver = false;
    int         m_Frames = 0;           // to the round's completion
    int         m_BallsLost = 0;
    uint32_t    m_Turns = 0;            // times the player turned to another brick
    uint32_t    m_BricksLeft = 0;       // of those that must go
    std::string m_Window;               // the front window at the end, if any
};

class RoundClearing : public CSampleSetGame {
protected:
    // One clock for the suite, as long as its game lives: the controls' times never go back,
    // from one round to the next nor from one test to the next.
    static void SetUpTestSuite() {
        CSampleSetGame::SetUpTestSuite();
        s_pClock = new CFrameClock;
    }
    static void TearDownTestSuite() {
        delete s_pClock;
        s_pClock = nullptr;
        CSampleSetGame::TearDownTestSuite();
    }

    // The rounds of a folder of the round list, in the order of their names, as the active set.
    bool UseFolder(const char* folder) {
        m_Folder.Gather(folder);
        CRoundSet::SetActive(&m_Folder.m_Set);
        return !m_Folder.m_Names.empty();
    }

    // A new game at the round, played by the scripted player until the round
    // is complete, the game ends or the bound is reached.
    CClearing Clear(uint32_t round) {
        CClearing clearing;
        clearing.m_Name = m_Folder.m_Names[round];
        CScriptedPlayer player;
        CPlayfield playfield;
        StartAt(playfield, round);
        uint32_t lives = playfield.GetNumLivesLeft();
        for (int frame = 0; frame < kFrameBound; ++frame) {
            player.Steer(playfield, frame, false);
            if (!s_pGame->IsGameMode())
                s_pGame->StartNewGame(1, 0);
            CFrameClock::Advance();
            ProcessSystemEvents();
            s_pGame->Update(CShippedGame::kStep);
            clearing.m_Frames = frame + 1;
            const uint32_t now = playfield.GetNumLivesLeft();
            if (now < lives)
                clearing.m_BallsLost += int(lives - now);
            lives = now;
            if (playfield.IsRoundComplete()) {
                clearing.m_Cleared = true;
                break;
            }
            if (playfield.IsGameOverPending() || CStatsDisplayWindow::GetOpen()) {
                clearing.m_GameOver = true;
                break;
            }
        }
        clearing.m_Turns = player.Turns();
        const std::vector<const CSprite*> left = BricksToClear(playfield);
        clearing.m_BricksLeft = uint32_t(left.size());
        // The few bricks a round was not cleared of are named with their places, to tell why.
        if (!clearing.m_Cleared && left.size() <= 12)
            for (const CSprite* sprite : left) {
                CBrickBase* brick = CPlayfieldBrickServices::Get()->GetBrick(const_cast<CSprite*>(sprite));
                printf("    left: %s at (%.0f, %.0f)\n", brick ? brick->GetFriendlyName() : "?", sprite->m_Position.x,
                       sprite->m_Position.y);
            }
        CJWindow* root = s_pGame->GetRootJWindow();
        clearing.m_Window = root && root->GetFirstChild() ? root->GetFirstChild()->GetTitleJ().GetCharPtr() : "";
        playfield.DestryAllSprites();
        s_pGame->SetModeLimbo();
        CStatsDisplayWindow::CloseOpen();
        printf("%-28s %s after %5d frames, %d balls lost, %u turns, %u bricks left%s%s\n", clearing.m_Name.c_str(),
               clearing.m_Cleared ? "cleared" : clearing.m_GameOver ? "GAME OVER" : "NOT CLEARED", clearing.m_Frames,
               clearing.m_BallsLost, clearing.m_Turns, clearing.m_BricksLeft, clearing.m_Window.empty() ? "" : ", window ",
               clearing.m_Window.c_str());
        fflush(stdout);
        return clearing;
    }

    std::vector<CClearing> ClearEveryRound() {
        std::vector<CClearing> all;
        for (uint32_t round = 0; round < m_Folder.m_Set.GetNumItems(); ++round) {
            all.push_back(Clear(round));
            const CClearing& c = all.back();
            EXPECT_TRUE(c.m_Cleared) << c.m_Name << ": " << (c.m_GameOver ? "the game ended" : "not cleared")
                                     << " after " << c.m_Frames << " frames";
        }
        return all;
    }

    static inline CFrameClock*  s_pClock = nullptr;
    CSampleRoundSet             m_Folder;
};

} // namespace

TEST_F(RoundClearing, EverySampleRoundIsClearedWithinTheBound) {
    ASSERT_TRUE(UseFolder("Rounds/Sample Set/"));
    const std::vector<CClearing> all = ClearEveryRound();
    EXPECT_EQ(all.size(), m_Folder.m_Names.size());
}

TEST_F(RoundClearing, EveryStandardRoundIsClearedAndEachGroupTakesMoreThanTheLast) {
    if (!UseFolder("Rounds/Deep Realms/"))
        GTEST_SKIP() << "the standard set's rounds are not in the data";
    const std::vector<CClearing> all = ClearEveryRound();
    // The measure of a group of ten: its frames to clear, a lost ball weighing a minute of play.
    std::vector<double> groups;
    for (size_t first = 0; first + 10 <= all.size(); first += 10) {
        double sum = 0.0;
        for (size_t i = first; i < first + 10; ++i)
            sum += all[i].m_Frames + 3600.0 * all[i].m_BallsLost;
        groups.push_back(sum / 10.0);
        printf("group %zu: %.0f\n", groups.size(), groups.back());
    }
    ASSERT_GE(groups.size(), 3u);
    for (size_t g = 1; g < groups.size(); ++g)
        EXPECT_GT(groups[g], groups[g - 1]) << "group " << g + 1 << " is not harder than group " << g;
}
