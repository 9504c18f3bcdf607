// The pause page over a game on the shipped data: what Escape opens and how
// the game stands still under it, the buttons of a running and of a finished
// game, the confirmations asked only when points would be lost, the board's
// "Timeout" and historic ring count, suspending into "Stats.dat" (also when
// killed half-way), restarting the round, and the options page it opens.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "playfield/DavUVidoza.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "shell/Brixelon.h"
#include "shell/MainMenu.h"
#include "shell/OptionsMenu.h"
#include "shell/PauseMenu.h"
#include "shell/RoundSet.h"
#include "shell/Stats.h"
#include "shell/StatsDisplayWindow.h"
#include "tests/common/KilledSave.h"
#include "tests/integration/SampleRoundSet.h"
#include "tests/integration/ShippedGame.h"
#include "tests/integration/ProgramGameSuite.h"
#include "windows/Button.h"
#include "windows/JWindow.h"
#include "windows/MessageBox.h"
#include "windows/Static.h"

using namespace Integration;

namespace {

// Each Update in these tests advances the game by one sixtieth of a second, so 30 updates stand
// for half a second of play.
const float kStep = 1.0f / 60.0f;

// Counts the playfield's steps; the game is otherwise the program's.
class CCountingGame : public CProgramGame {
public:
    // The tests zero this before a run of updates, so afterwards it holds the number of playfield
    // steps taken in that run; a paused game leaves it unchanged.
    int m_Steps = 0;

protected:
    // Counts first, then hands on to the program's own step, so the game under test behaves
    // exactly as shipped apart from the count.
    void StepPlayfield(CPlayfield* playfield, float seconds) override {
        ++m_Steps;
        CProgramGame::StepPlayfield(playfield, seconds);
    }
};

// A title as shown: without the hot-key marks.
std::string Shown(const CJWindow* window) {
    // Every '&' is dropped, so "&Options" reads "Options"; a null title pointer stops the loop at
    // once and gives an empty string.
    std::string shown;
    for (const char* c = window->GetTitleJ().GetCharPtr(); c && *c; ++c)
        if (*c != '&')
            shown += *c;
    return shown;
}

// The child (at any depth) titled so, or null.
CJWindow* FindTitled(const CJWindow* window, const std::string& title) {
    // Depth-first: each child is compared before its own subtree and before its later siblings, so
    // the first match in that order wins; nullptr when nothing matches.
    for (CJWindow* child = window->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (Shown(child) == title)
            return child;
        if (CJWindow* deeper = FindTitled(child, title))
            return deeper;
    }
    return nullptr;
}

// A press as the screen's update makes it: windows closed meanwhile are freed
// when it is over.
void Press(CJWindow* button) {
    // In a void helper a failed ASSERT returns from Press alone; the test goes on, but the failure
    // is still recorded.
    ASSERT_NE(button, nullptr);
    // The scope is opened before Pressed, so any window the press closes is freed only when the
    // scope ends at the end of Press, as after a screen update.
    CJWindow::CDeferredFreeScope update;
    static_cast<CJButton*>(button)->Pressed();
}

class PauseMenuTest : public CProgramGameSuite<CCountingGame> {
protected:
    void SetUp() override {
        // Replace hands back the instance in use, restored in TearDown; from here on
        // CStats::Instance is m_Stats, so Points and the saved file belong to this test only.
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Pauser");
        m_Set.Gather();
        // At least two rounds are needed because most tests start the game at round 1.
        ASSERT_GE(m_Set.m_Set.GetNumItems(), 2u);
        m_pPreviousSet = CRoundSet::Active();
        CRoundSet::SetActive(&m_Set.m_Set);
        // Windows left by an earlier test are closed and the old Stats.dat removed, so a later
        // Load reads only what this test saved.
        CloseWindows();
        s_pGame->SetModeLimbo();
        std::remove("Stats.dat");
    }
    void TearDown() override {
        // Undone in reverse order: windows, mode and sprites first, then the round set and stats
        // that SetUp swapped in.
        CloseWindows();
        s_pGame->SetModeLimbo();
        s_pGame->GetPlayfield()->DestryAllSprites();
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
        std::remove("Stats.dat");
    }

    static void CloseWindows() {
        // The statistics window and main menu are closed through their own calls before the root's
        // remaining children.
        CStatsDisplayWindow::CloseOpen();
        CBrixelonMainMenu::CloseIfOpen();
        if (CJWindow* root = s_pGame->GetRootJWindow())
            root->CloseAllChildren();
    }
    // A game on the sample set at the given round, its first steps taken.
    void StartGame(uint32_t round) {
        // Three updates after starting let the round take its first steps before any test presses
        // Escape.
        s_pGame->StartNewGame(1, round);
        ASSERT_EQ(s_pGame->GetMode(), CBrixelon::kModeGame);
        for (int i = 0; i < 3; ++i)
            s_pGame->Update(kStep);
    }
    static CJWindow* Root()             { return s_pGame->GetRootJWindow(); }
    static CPlayfield* Playfield()      { return s_pGame->GetPlayfield(); }
    // Escape in the game, and the page it opened.
    static CBrixelonPauseMenu* Pause() {
        // Escape is typed as character 27; the result is null unless exactly one more page opened,
        // and the new page is taken to be the root's first child.
        const uint32_t before = CBrixelonPauseMenu::GetNumOpen();
        s_pGame->CharTyped(27);
        if (CBrixelonPauseMenu::GetNumOpen() != before + 1)
            return nullptr;
        return static_cast<CBrixelonPauseMenu*>(Root()->GetFirstChild());
    }
    // Read through the singleton, which after SetUp is m_Stats.
    static uint32_t Points()            { return CStats::Instance()->GetCurrentGameStats()->m_PointsScored; }

    CStats                  m_Stats;
    CStats*                 m_pPreviousStats = nullptr;
    CSampleRoundSet         m_Set;
    CRoundSet*              m_pPreviousSet = nullptr;

};

} // namespace

TEST_F(PauseMenuTest, EscapeOpensOnePageThatFreezesTheGameUntilContinue) {
    StartGame(0);
    CBrixelonPauseMenu* page = Pause();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(CBrixelonPauseMenu::GetNumOpen(), 1u);
    EXPECT_EQ(Shown(page), "Pause");
    EXPECT_TRUE(page->HasCloseButton());

    // Its column: five buttons of one width, then Continue centred 6 units lower.
    const std::vector<CJButton*> column = {page->GetOptionsButton(), page->GetHighScoresButton(),
                                           page->GetRestartRoundButton(), page->GetAbortGameButton(),
                                           page->GetSuspendGameButton()};
    // Kept parallel to column and used only to name a failing button in the messages.
    const char* const titles[] = {"Options", "High Scores", "Restart Round", "Abort Game", "Suspend Game"};
    for (size_t i = 0; i < column.size(); ++i) {
        ASSERT_NE(column[i], nullptr) << titles[i];
        EXPECT_EQ(Shown(column[i]), titles[i]);
        EXPECT_EQ(column[i]->GetPos().Width(), column[0]->GetPos().Width()) << titles[i];
        EXPECT_EQ(column[i]->GetPos().left, column[0]->GetPos().left) << titles[i];
        if (i) {
            // Each top at or below the previous bottom keeps the column going downward with no
            // overlap.
            EXPECT_GE(column[i]->GetPos().top, column[i - 1]->GetPos().bottom) << titles[i];
        }
    }
    CJButton* proceed = page->GetContinueButton();
    EXPECT_EQ(Shown(proceed), "Continue");
    // The gap is measured in the button's font unit: with a unit of 4, Continue's top lies 24
    // below Suspend Game's bottom.
    EXPECT_EQ(proceed->GetPos().top - column.back()->GetPos().bottom, 6 * proceed->GetFontUnit());
    // Centred means left plus right equals the width, within 1: in a page 300 wide, 100 and 200
    // qualify.
    EXPECT_NEAR(proceed->GetPos().left + proceed->GetPos().right, page->GetWidth(), 1) << "centred in the page";
    EXPECT_EQ(page->GetDefaultButton(), proceed);
    EXPECT_EQ(page->GetCancelButton(), proceed);
    EXPECT_TRUE(proceed->IsActive());
    const CRect& r = page->GetPos();
    // The same centring rule applied to the page within the root window, in both directions.
    EXPECT_NEAR(r.left + r.right, Root()->GetWidth(), 1) << "centred on the screen";
    EXPECT_NEAR(r.top + r.bottom, Root()->GetHeight(), 1) << "centred on the screen";

    // The board blinks "Timeout" for as long as the page is up.
    CDavUVidoza* board = CDavUVidoza::Instance();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->GetLineCount(), 1u) << "a round never completed shows no history";
    EXPECT_STREQ(board->GetLine(0).GetCharPtr(), "Timeout");
    EXPECT_EQ(board->GetLineFont(0), board->GetFont(CDavUVidoza::kMedium));
    EXPECT_TRUE(board->IsBlinking());
    // A duration of 0 means the line blinks with no time-out of its own, which the count checked
    // after 30 updates confirms.
    EXPECT_EQ(board->GetDuration(), 0.0f);

    // The counter is zeroed so that any step taken during the 30 updates would show; the round
    // time must not move either.
    s_pGame->m_Steps = 0;
    const float roundTime = Playfield()->GetRoundTime();
    for (int i = 0; i < 30; ++i)
        s_pGame->Update(kStep);
    EXPECT_EQ(s_pGame->m_Steps, 0) << "the game stands still under the page";
    EXPECT_EQ(Playfield()->GetRoundTime(), roundTime);
    EXPECT_EQ(CBrixelonPauseMenu::GetNumOpen(), 1u) << "still one page";
    EXPECT_EQ(board->GetLineCount(), 1u) << "no time-out of its own";

    // Escape and Enter both press Continue.
    for (unsigned int key : {unsigned(CMenuWindow::kKeyEscape), unsigned(CMenuWindow::kKeyReturn)}) {
        SCOPED_TRACE(key);
        page = static_cast<CBrixelonPauseMenu*>(Root()->GetFirstChild());
        if (key == CMenuWindow::kKeyReturn) {
            page = Pause();
            ASSERT_NE(page, nullptr);
        }
        {
            // The key is sent inside an update scope so the closed page is freed at the brace,
            // before the count is read.
            CJWindow::CDeferredFreeScope update;
            page->KeyDown(key);
        }
        EXPECT_EQ(CBrixelonPauseMenu::GetNumOpen(), 0u);
        EXPECT_EQ(board->GetLineCount(), 0u) << "the board cleared with the page";
    }
    // Once the page is gone, every update steps the playfield: five updates, five steps.
    s_pGame->m_Steps = 0;
    for (int i = 0; i < 5; ++i)
        s_pGame->Update(kStep);
    EXPECT_EQ(s_pGame->m_Steps, 5) << "the game goes on";
}

TEST_F(PauseMenuTest, AFinishedGameOffersNeitherRestartNorSuspendAndAbortsAtOnce) {
    StartGame(0);
    // Points are scored before the game ends, so an abort without a box cannot be put down to an
    // empty score.
    Playfield()->AddToScore(500);
    Playfield()->SetStateGameOverWithDelay();
    ASSERT_FALSE(GetIsSuspendAllowedNow());
    CBrixelonPauseMenu* page = Pause();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetRestartRoundButton(), nullptr);
    EXPECT_EQ(page->GetSuspendGameButton(), nullptr);
    // Every child except the close button is counted: options, high scores, abort and continue.
    uint32_t buttons = 0;
    for (CJWindow* child = page->GetFirstChild(); child; child = child->GetNextSibling())
        if (child != page->GetCloseButton())
            ++buttons;
    EXPECT_EQ(buttons, 4u) << "options, high scores, abort and continue";
    // Abort is the column's last button here, so Continue's 6-unit gap is measured from it.
    EXPECT_EQ(page->GetContinueButton()->GetPos().top - page->GetAbortGameButton()->GetPos().bottom,
              6 * page->GetContinueButton()->GetFontUnit());

    Press(page->GetAbortGameButton());
    EXPECT_EQ(CBrixelonPauseMenu::GetNumOpen(), 0u) << "no box, though points were scored";
    EXPECT_TRUE(Playfield()->IsGameOverPending());
}

// Abort and restart ask first only when points would be lost; suspend always asks.
TEST_F(PauseMenuTest, ConfirmationBoxesOpenOnlyWhenPointsWouldBeLost) {
    // Each case picks its button by member-function pointer; a null box means the press acts at
    // once.
    const struct {
        const char* name;
        int points;
        CJButton* (CBrixelonPauseMenu::*button)() const;
        const char* box;                                // null: no box, the action runs at once
        std::vector<std::string> choices;
    } cases[] = {
        {"abort without points", 0, &CBrixelonPauseMenu::GetAbortGameButton, nullptr, {}},
        {"restart without points", 0, &CBrixelonPauseMenu::GetRestartRoundButton, nullptr, {}},
        {"abort with points", 250, &CBrixelonPauseMenu::GetAbortGameButton, "End Game Confirmation",
         {"Keep Playing", "Suspend Game", "End Game"}},
        {"restart with points", 250, &CBrixelonPauseMenu::GetRestartRoundButton, "Restart Round Confirmation",
         {"Keep Playing", "Restart Round"}},
        {"suspend without points", 0, &CBrixelonPauseMenu::GetSuspendGameButton, "Suspend Game Confirmation",
         {"Keep Playing", "Suspend Game"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins afresh: windows closed, limbo, then a new game at round 1.
        CloseWindows();
        s_pGame->SetModeLimbo();
        StartGame(1);
        if (c.points)
            Playfield()->AddToScore(c.points);
        ASSERT_EQ(Points(), uint32_t(c.points));
        CBrixelonPauseMenu* page = Pause();
        ASSERT_NE(page, nullptr);
        // Restart is recognised by comparing member-function pointers, not by title.
        const bool restart = c.button == &CBrixelonPauseMenu::GetRestartRoundButton;
        Press((page->*c.button)());
        if (!c.box) {
            EXPECT_EQ(CBrixelonPauseMenu::GetNumOpen(), 0u);
            if (restart) {
                EXPECT_EQ(s_pGame->GetMode(), CBrixelon::kModeGame);
                EXPECT_EQ(Playfield()->GetRoundNumber(), 1u) << "the same round again";
                EXPECT_FALSE(Playfield()->IsGameOverPending());
            } else {
                EXPECT_TRUE(Playfield()->IsGameOverPending());
            }
            continue;
        }
        CJWindow* box = FindTitled(Root(), c.box);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->GetModalFlag());
        std::vector<std::string> choices;
        // Only children whose shown title is among the expected choices are gathered; sorting both
        // lists makes the order of buttons irrelevant, while the next check pins Keep Playing as
        // the first button.
        for (CJWindow* child = box->GetFirstChild(); child; child = child->GetNextSibling())
            if (std::find(c.choices.begin(), c.choices.end(), Shown(child)) != c.choices.end())
                choices.push_back(Shown(child));
        std::sort(choices.begin(), choices.end());
        std::vector<std::string> expected = c.choices;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(choices, expected);
        EXPECT_EQ(Shown(static_cast<CJMessageBox*>(box)->GetFirstButton()), "Keep Playing");

        // Keep Playing must only close the box: the page stays open and the game goes on.
        Press(static_cast<CJMessageBox*>(box)->GetFirstButton());
        EXPECT_EQ(FindTitled(Root(), c.box), nullptr) << "Keep Playing only closes the box";
        EXPECT_EQ(CBrixelonPauseMenu::GetNumOpen(), 1u);
        EXPECT_FALSE(Playfield()->IsGameOverPending());
        EXPECT_EQ(s_pGame->GetMode(), CBrixelon::kModeGame);
    }
}

TEST_F(PauseMenuTest, EndGameInTheBoxEndsTheGameAndRestartGoesBackToTheRoundsStart) {
    StartGame(1);
    // Lives are read right after the start, to be compared once the round restarts.
    const uint32_t livesAtStart = Playfield()->GetNumLivesLeft();
    Playfield()->AddToScore(300);
    CBrixelonPauseMenu* page = Pause();
    ASSERT_NE(page, nullptr);
    Press(page->GetRestartRoundButton());
    // The button is searched for inside the box only, since the page itself has a "Restart Round"
    // button that a search from the root could find first.
    Press(FindTitled(FindTitled(Root(), "Restart Round Confirmation"), "Restart Round"));
    EXPECT_EQ(CBrixelonPauseMenu::GetNumOpen(), 0u);
    EXPECT_EQ(s_pGame->GetMode(), CBrixelon::kModeGame);
    EXPECT_EQ(Playfield()->GetRoundNumber(), 1u);
    EXPECT_EQ(Points(), 0u) << "the points of the round are gone";
    EXPECT_EQ(Playfield()->GetNumLivesLeft(), livesAtStart);
    EXPECT_EQ(m_Stats.GetCurrentPlayerStats()->m_pSuspendedGame, nullptr) << "resumed, so forgotten";

    Playfield()->AddToScore(300);
    page = Pause();
    ASSERT_NE(page, nullptr);
    Press(page->GetAbortGameButton());
    // "End Game" is looked up inside the box, so no same-titled window elsewhere is pressed.
    Press(FindTitled(FindTitled(Root(), "End Game Confirmation"), "End Game"));
    EXPECT_EQ(CBrixelonPauseMenu::GetNumOpen(), 0u);
    // Either outcome counts: a game over pending, or the game already out of game mode.
    EXPECT_TRUE(Playfield()->IsGameOverPending() || s_pGame->GetMode() != CBrixelon::kModeGame);
}

TEST_F(PauseMenuTest, ARoundCompletedWithThreeRingsShowsTheHistoricLineAfterFourBlankOnes) {
    CPlayerStatsForRoundSet* record = m_Stats.GetCurrentPlayerStats();
    // Round 1 is recorded as completed with 3 rings before the game starts, so the pause page has
    // a history to show.
    record->SetRoundWasCompleted(1);
    record->RecordRingsFound(1, 3);
    StartGame(1);
    ASSERT_NE(Pause(), nullptr);
    CDavUVidoza* board = CDavUVidoza::Instance();
    // At least six lines: "Timeout", four blank ones, then one or more history lines.
    ASSERT_GE(board->GetLineCount(), 6u);
    EXPECT_STREQ(board->GetLine(0).GetCharPtr(), "Timeout");
    for (uint32_t i = 1; i <= 4; ++i)
        EXPECT_EQ(board->GetLine(i).GetLen(), 0u) << "line " << i;
    std::string history;                                // word-wrapped to the board's width
    for (uint32_t i = 5; i < board->GetLineCount(); ++i) {
        // The wrapped lines are joined with single spaces to undo the word wrap before comparing
        // the sentence.
        history += (i > 5 ? " " : "") + std::string(board->GetLine(i).GetCharPtr());
        EXPECT_EQ(board->GetLineFont(i), board->GetFont(CDavUVidoza::kSmall)) << "line " << i;
    }
    EXPECT_EQ(history, "Your historic best ring count for this round is 3 rings.");
}

TEST_F(PauseMenuTest, SuspendingReturnsToTheMenuAndStatsDatHoldsTheSuspendedGame) {
    StartGame(1);
    const uint32_t livesAtStart = Playfield()->GetNumLivesLeft();
    Playfield()->AddToScore(700);
    CBrixelonPauseMenu* page = Pause();
    ASSERT_NE(page, nullptr);
    // Suspending always asks, so the box is expected even though the points alone would not
    // require it.
    Press(page->GetSuspendGameButton());
    CJWindow* box = FindTitled(Root(), "Suspend Game Confirmation");
    ASSERT_NE(box, nullptr);
    // "Suspend Game" is looked up inside the box, not on the page, which has a button with the
    // same title.
    Press(FindTitled(box, "Suspend Game"));
    EXPECT_EQ(CBrixelonPauseMenu::GetNumOpen(), 0u);
    EXPECT_EQ(s_pGame->GetMode(), CBrixelon::kModeMainMenu);
    CJWindow* notice = FindTitled(Root(), "Game Suspended");
    ASSERT_NE(notice, nullptr);
    CJStatic* text = static_cast<CJMessageBox*>(notice)->GetTextWindow();
    ASSERT_NE(text, nullptr);
    std::string shown = Shown(text);
    // Newlines become spaces so the check holds however the notice wraps; the two spaces after the
    // full stop are part of the text.
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    EXPECT_EQ(shown, "Your game has been suspended.  Use the \"Play Game\" option to resume it at any time.");

    // A separate CStats reads Stats.dat from disk, so only what the suspend wrote is seen.
    CStats read;
    ASSERT_TRUE(read.Load());
    ASSERT_GE(read.GetNumPlayers(), 1u);
    CPlayerStatsForRoundSet* progress = read.GetCurrentPlayerStats();
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(progress->m_pSuspendedGame, nullptr) << "\"Suspended Game\" in the file";
    EXPECT_EQ(progress->m_pSuspendedGame->m_EndingRoundNumber, 1u);
    // 700 points were scored, yet 0 is stored: the file keeps the score the round began with.
    EXPECT_EQ(progress->m_pSuspendedGame->m_PointsScored, 0u) << "the score the round began with";

    // Resuming later starts the suspended round over with what it began with.
    CloseWindows();
    // The windows are closed first, so the resumed game is not left under the notice.
    s_pGame->ResumeGameForCurrentUser();
    EXPECT_EQ(s_pGame->GetMode(), CBrixelon::kModeGame);
    EXPECT_EQ(Playfield()->GetRoundNumber(), 1u);
    EXPECT_EQ(Points(), 0u);
    EXPECT_EQ(Playfield()->GetNumLivesLeft(), livesAtStart);
}

// A suspend killed at any moment leaves a "Stats.dat" that reads, with the
// suspended game of before or of after.
TEST_F(PauseMenuTest, ASuspendKilledAtAnyMomentLeavesTheOldOrTheNewStatsFile) {
    StartGame(1);
    // A suspended game is saved before any kill, so the file already holds one.
    Playfield()->SaveGameStateToSuspendStructure();
    ASSERT_TRUE(m_Stats.Save());
    // A fixed seed with rand_r makes the delays repeat from run to run.
    unsigned int seed = 85;
    int inside = 0;
    // Called once so no marker from an earlier run counts; its result is ignored.
    KillFellInsideTheSave("Stats.dat");                 // none left from before
    for (int kill = 0; kill < 100; ++kill) {
        // Output buffered before the fork is flushed, so the child cannot write it a second time.
        fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop; only SIGKILL ends it. Lives cycle 1 to 7 by lives
            // % 7 + 1: 7 gives 1, 3 gives 4.
            for (uint32_t lives = 1;; lives = lives % 7 + 1) {
                Playfield()->SetNumLivesLeft(lives);
                Playfield()->SaveGameStateToSuspendStructure();     // writes "Stats.dat"
            }
        }
        // Every other kill is aimed at a save, the rest fall anywhere in the loop.
        if (kill % 2) {
            EXPECT_TRUE(WaitUntilASaveBegins("Stats.dat")) << "no save began";
        }
        // After a save has begun, odd kills wait under 200 microseconds; even kills wait under
        // 4000 and may land anywhere in the loop. Kill 3, for example, waits rand_r % 200.
        usleep(useconds_t(rand_r(&seed) % (kill % 2 ? 200 : 4000)));
        ::kill(child, SIGKILL);
        int status = 0;
        // The child is reaped, and WIFSIGNALED shows it died by the signal rather than exiting.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill;
        // Counts the kills that landed during a save; at the end at least one must have.
        inside += KillFellInsideTheSave("Stats.dat");
        CStats read;
        // Whenever the kill fell, the file must load with a suspended game at round 1, the only
        // round any save writes.
        ASSERT_TRUE(read.Load()) << "kill " << kill;
        CPlayerStatsForRoundSet* progress = read.GetCurrentPlayerStats();
        ASSERT_NE(progress, nullptr) << "kill " << kill;
        ASSERT_NE(progress->m_pSuspendedGame, nullptr) << "kill " << kill;
        EXPECT_EQ(progress->m_pSuspendedGame->m_EndingRoundNumber, 1u) << "kill " << kill;
    }
    EXPECT_GT(inside, 0) << "no kill fell inside a save";
}

TEST_F(PauseMenuTest, OptionsFromThePauseHaveNoHighScoresAndDoneBringsThePageBack) {
    StartGame(0);
    CBrixelonPauseMenu* page = Pause();
    ASSERT_NE(page, nullptr);
    // Options hides the pause page rather than closing it, so one page is still counted as open.
    Press(page->GetOptionsButton());
    CJWindow* front = Root()->GetFirstChild();
    ASSERT_NE(front, nullptr);
    ASSERT_EQ(Shown(front), "Options");
    CBrixelonOptionsMenu* options = static_cast<CBrixelonOptionsMenu*>(front);
    EXPECT_EQ(options->GetHighScoresButton(), nullptr);
    // The lowest bottom among all children other than Done marks where the column ends.
    int columnBottom = 0;
    for (CJWindow* child = options->GetFirstChild(); child; child = child->GetNextSibling())
        if (child != options->GetDoneButton())
            columnBottom = std::max(columnBottom, int(child->GetPos().bottom));
    EXPECT_EQ(options->GetDoneButton()->GetPos().top - columnBottom, 6 * options->GetDoneButton()->GetFontUnit())
        << "Done right below the column without it";
    EXPECT_EQ(CBrixelonPauseMenu::GetNumOpen(), 1u) << "hidden, not closed";
    // Done brings the hidden pause page back to the front.
    Press(options->GetDoneButton());
    EXPECT_EQ(Root()->GetFirstChild(), page);

    // The high scores hide the page too and bring it back.
    Press(page->GetHighScoresButton());
    ASSERT_NE(CStatsDisplayWindow::GetOpen(), nullptr);
    EXPECT_EQ(Root()->GetFirstChild(), CStatsDisplayWindow::GetOpen());
    {
        // The statistics window is closed inside an update scope so it is freed before the front
        // window is checked.
        CJWindow::CDeferredFreeScope update;
        CStatsDisplayWindow::GetOpen()->Close();
    }
    EXPECT_EQ(Root()->GetFirstChild(), page);
    EXPECT_EQ(s_pGame->GetMode(), CBrixelon::kModeGame);
}

TEST_F(PauseMenuTest, TheRingMasterScreenOfACoinIsThePausePageOverTheRoot) {
    StartGame(0);
    CPlayfieldGameServices* services = CPlayfieldGameServices::Get();
    ASSERT_NE(services, nullptr);
    // The page is opened through the playfield services instead of Escape, yet it must be the same
    // page, with the same "Timeout" board.
    services->OpenPauseMenu();
    ASSERT_EQ(CBrixelonPauseMenu::GetNumOpen(), 1u);
    CJWindow* page = Root()->GetFirstChild();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Shown(page), "Pause");
    EXPECT_STREQ(CDavUVidoza::Instance()->GetLine(0).GetCharPtr(), "Timeout");
}
