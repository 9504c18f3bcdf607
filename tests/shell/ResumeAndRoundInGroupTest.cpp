// The resume page (its two buttons about the centre, Resume the default,
// Cancel and Escape going back) and the round-in-group page (five rounds to a
// row, the name of the round under the pointer in the label below, the last
// round started remembered), reached from a completed checkpoint group.

#include <gtest/gtest.h>

#include <string>

#include "bricks/BrickLayout.h"
#include "shell/NewGameMenu.h"
#include "shell/PlayerSelectWindow.h"
#include "shell/ResumeGameMenu.h"
#include "shell/RoundInGroupMenu.h"
#include "shell/RoundSet.h"
#include "shell/Stats.h"
#include "tests/windows/ControlFixture.h"
#include "windows/Button.h"
#include "windows/ScreenWindow.h"
#include "windows/Static.h"

namespace {

// Fixture whose tests open pages on the screen and drive them with Tick, Click, MoveTo and Type.
// Each test gets its own statistics and active round set in place of the global ones, and TearDown
// puts the previous ones back.
class ResumeAndRoundInGroupTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        // A fatal failure in the base set-up ends this one early, before the dialog or the globals
        // are touched.
        if (HasFatalFailure())
            return;
        // The base fixture's dialog is closed, and a tick lets the close take effect, so that the
        // tests checking the screen's first child see only the pages they opened.
        m_pDialog->Close();
        m_pDialog = nullptr;
        Tick();
        UseBrixelonTheme();
        // Replace returns the statistics it displaced, and TearDown restores them. The two players
        // are added so the pages have player records to read and write.
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Anonymous Guest");
        m_Stats.AddPlayer("Coral");
        m_pPreviousSet = CRoundSet::Active();
        CRoundSet::SetActive(&m_Set);
    }
    // This runs in the reverse order of SetUp. The pages close and a tick lets them go while the
    // test's statistics and set are still installed. Only then are the globals restored and the
    // base fixture torn down.
    void TearDown() override {
        Screen()->CloseAllChildren();
        Tick();
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
        ControlFixture::TearDown();
    }

    // Inserts at index i, so it expects an empty set. The result is rounds named "Reef 1" to "Reef
    // count" in order, so index 13 is "Reef 14".
    void UseRounds(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            CBrickLayout* round = new CBrickLayout;
            round->SetDisplayName(("Reef " + std::to_string(i + 1)).c_str());
            m_Set.Insert(i, round);
        }
    }
    // The current player's record for the round set, where the round-in-group page stores the
    // starting round it last started.
    CPlayerStatsForRoundSet* Record()   { return m_Stats.GetCurrentPlayerStats(); }
    template <class T>
    T* Open(T* page) {
        Screen()->OpenWindow(page, kWinPosCentered);
        Tick();
        return page;
    }
    // Integer midpoint of the visible screen rectangle, used as a pointer target. For example,
    // left 10 and right 31 give x 20.
    static CPoint Centre(const CJWindow* window) {
        const CRect& r = window->GetVisibleScreenRect();
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The player page with the resume page opened from it.
    CResumeGameMenu* ResumeOverSelection(CPlayerSelectWindow** selection) {
        *selection = Open(new CPlayerSelectWindow(Screen()));
        // Parented to the player page with false, so the page shows the player text.
        // HideThisAndOpen hides the player page, and the Cancel test expects it back as first
        // child.
        CResumeGameMenu* page = new CResumeGameMenu(*selection, false);
        (*selection)->HideThisAndOpen(page, true);
        Tick();
        return page;
    }

    CStats              m_Stats;
    CStats*             m_pPreviousStats = nullptr;
    CRoundSetUserMade   m_Set;
    CRoundSet*          m_pPreviousSet = nullptr;
};

}  // namespace

// ---- The resume page -------------------------------------------------------------------------

TEST_F(ResumeAndRoundInGroupTest, TheResumePagePutsItsButtonsAboutTheCentreWithResumeTheDefault) {
    // Both texts are checked: false gives the player text and true gives the round-set text, each
    // starting with its own phrase.
    for (bool roundSet : {false, true}) {
        SCOPED_TRACE(roundSet ? "round-set text" : "player text");
        CResumeGameMenu* page = Open(new CResumeGameMenu(Screen(), roundSet));
        EXPECT_STREQ(page->GetTitleJ().GetCharPtr(), "Resume Game");
        const std::string text = page->GetText()->GetTitleJ().GetCharPtr();
        EXPECT_EQ(text.rfind(roundSet ? "The selected round set" : "The selected player", 0), 0u) << text;
        EXPECT_LE(page->GetText()->GetWidth(), int(CResumeGameMenu::kTextWidth));
        // A height above ten font units is taken as the text having wrapped within kTextWidth.
        EXPECT_GT(page->GetText()->GetHeight(), 2 * page->GetText()->GetFontUnit() * 5) << "wrapped";
        const CRect cancel = page->GetCancelButton()->GetPos(), resume = page->GetResumeButton()->GetPos();
        EXPECT_EQ(resume.top, cancel.top);
        // Resume starts one spacing to the right of Cancel's right edge. The check below puts the
        // gap's midpoint at half the page width, within 2. For example, width 300 and spacing 10
        // give cancel.right 145 and resume.left 155, which sum to 300.
        EXPECT_EQ(resume.left, cancel.right + page->GetSpacing());
        // The gap between the two is at the page's centre.
        EXPECT_LE(std::abs(cancel.right + resume.left - page->GetWidth()), 2) << "the pair about the centre";
        EXPECT_GT(cancel.top, page->GetText()->GetPos().bottom - 1);
        EXPECT_EQ(page->GetDefaultButton(), page->GetResumeButton());
        // The base class's accessor must give the same button as the page's own.
        EXPECT_EQ(static_cast<CMenuWindow*>(page)->GetCancelButton(), page->GetCancelButton());
        EXPECT_TRUE(page->GetResumeButton()->IsActive());
        page->Close();
        Tick();
    }
}

TEST_F(ResumeAndRoundInGroupTest, CancelAndEscapeGoBackToThePlayerSelection) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        CPlayerSelectWindow* selection = nullptr;
        CResumeGameMenu* page = ResumeOverSelection(&selection);
        ASSERT_EQ(Screen()->GetFirstChild(), page);
        if (escape) {
            // Escape is sent as key and character, and two ticks pass before the check.
            Type(SDLK_ESCAPE, 27);
            Tick(2);
        } else {
            Click(kMouseButtonLeft, Centre(page->GetCancelButton()).x, Centre(page->GetCancelButton()).y);
        }
        EXPECT_EQ(Screen()->GetFirstChild(), selection);
        Screen()->CloseAllChildren();
        Tick();
    }
}

TEST_F(ResumeAndRoundInGroupTest, ResumeClosesThePageWithEveryPageBehindIt) {
    CPlayerSelectWindow* selection = nullptr;
    CResumeGameMenu* page = ResumeOverSelection(&selection);
    // Return activates the default button, Resume. Afterwards the screen has no child left, not
    // even the hidden player page.
    Type(SDLK_RETURN, '\r');
    Tick(2);
    EXPECT_EQ(Screen()->GetFirstChild(), nullptr) << "the player page went with it";
    (void)page;
}

// ---- The round-in-group page -------------------------------------------------------------------

TEST_F(ResumeAndRoundInGroupTest, AGroupOfTenLaysOutAsTwoRowsOfFiveAndAShortLastGroupKeepsItsRounds) {
    // Each case gives the set's size, the group asked for and the buttons expected. With 14
    // rounds, the group 10 to 19 holds only rounds 10 to 13, so there are 4 buttons and
    // GetLastRound is 13.
    struct Case { uint32_t rounds, first, last, buttons; };
    const Case cases[] = {{20, 10, 19, 10}, {14, 10, 19, 4}, {30, 0, 9, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rounds) + " rounds from " + std::to_string(c.first));
        // The set is emptied because UseRounds inserts from index 0.
        while (m_Set.GetNumItems())
            m_Set.Delete(0);
        UseRounds(c.rounds);
        CSelectRoundInGroupMenu* page = Open(new CSelectRoundInGroupMenu(Screen(), c.first, c.last));
        EXPECT_STREQ(page->GetTitleJ().GetCharPtr(), "New Game Options");
        EXPECT_EQ(page->GetLastRound(), c.first + c.buttons - 1);
        ASSERT_EQ(page->GetNumRoundButtons(), c.buttons);
        EXPECT_STREQ(page->GetHolder()->GetTitleJ().GetCharPtr(), "~StartingLevelButtonHolder");
        const CRect first = page->GetRoundButton(0)->GetPos();
        EXPECT_EQ(first.left, 2);
        EXPECT_EQ(first.top, 2);
        for (uint32_t i = 0; i < c.buttons; ++i) {
            const CRect at = page->GetRoundButton(i)->GetPos();
            // Titles are 1-based round numbers, so button 0 of a group from 10 shows "11".
            EXPECT_STREQ(page->GetRoundButton(i)->GetTitleJ().GetCharPtr(), std::to_string(c.first + i + 1).c_str());
            // Rows hold five buttons with 2-pixel gaps. Button 7, for example, sits in row 1, one
            // button height plus 2 below the first button, and just right of button 6.
            if (i % 5 == 0) {
                EXPECT_EQ(at.left, first.left) << i;
                EXPECT_EQ(at.top, first.top + int(i / 5) * (first.Height() + 2)) << i;
            } else {
                EXPECT_EQ(at.left, page->GetRoundButton(i - 1)->GetPos().right + 2) << i;
                EXPECT_EQ(at.top, page->GetRoundButton(i - 1)->GetPos().top) << i;
            }
        }
        EXPECT_EQ(page->GetHolder()->GetVerticalScrollBar(), nullptr) << "the page does not scroll";
        // The last button fits inside the holder, which matches the check that there is no scroll
        // bar.
        EXPECT_LE(page->GetRoundButton(c.buttons - 1)->GetPos().bottom, page->GetHolder()->GetHeight());
        page->Close();
        Tick();
    }
}

TEST_F(ResumeAndRoundInGroupTest, TheRoundUnderThePointerIsNamedInTheLabelNotInAPopUp) {
    UseRounds(20);
    CSelectRoundInGroupMenu* page = Open(new CSelectRoundInGroupMenu(Screen(), 10, 19));
    // While the page is open, the screen shows tips in the page's label, which starts empty.
    EXPECT_EQ(Screen()->GetToolTipDisplayWindow(), page->GetToolTipLabel());
    EXPECT_STREQ(page->GetToolTipLabel()->GetTitleJ().GetCharPtr(), "");
    EXPECT_GE(page->GetToolTipLabel()->GetHeight(), 2 * page->GetToolTipLabel()->GetFontUnit() * 5)
        << "room for two lines";
    EXPECT_EQ(page->GetToolTipLabel()->GetWidth(), page->GetHolder()->GetParent()->GetWidth())
        << "as wide as the rounds above it, so a tip longer than the placeholder shows whole";
    const CPoint over = Centre(page->GetRoundButton(3));
    MoveTo(over.x, over.y);
    // The pointer rests over button 3 for ninety ticks. Button 3 is round index 13, named "Reef
    // 14" by UseRounds.
    Tick(90);
    EXPECT_STREQ(page->GetToolTipLabel()->GetTitleJ().GetCharPtr(), "Reef 14");
    CRect popUp;
    EXPECT_FALSE(Screen()->GetToolTipBoundingRect(&popUp)) << "no floating tip";
    page->Close();
    Tick();
    EXPECT_EQ(Screen()->GetToolTipDisplayWindow(), nullptr) << "tips float again once the page is gone";
}

TEST_F(ResumeAndRoundInGroupTest, StartingFromRoundFourteenMakesItTheDefaultNextTime) {
    UseRounds(20);
    m_Stats.GetCurrentPlayer()->m_LastSelectedDifficulty = 2;
    CSelectRoundInGroupMenu* page = Open(new CSelectRoundInGroupMenu(Screen(), 10, 19));
    const CPoint fourteen = Centre(page->GetRoundButton(3));
    Click(kMouseButtonLeft, fourteen.x, fourteen.y);
    Tick();
    EXPECT_EQ(Screen()->GetFirstChild(), nullptr) << "closed to start the game";
    // Button 3 of the group from 10 is zero-based round 13, which is the value stored.
    EXPECT_EQ(Record()->m_LastSelectedStartingRound, 13u);

    page = Open(new CSelectRoundInGroupMenu(Screen(), 10, 19));
    // Reopening the same group makes the remembered round's button the default.
    EXPECT_EQ(page->GetDefaultButton(), page->GetRoundButton(3));
    EXPECT_EQ(page->GetCancelButton(), page->GetCloseButton());
}

// Thirty rounds make three checkpoint groups of ten. Round 19 being completed finishes the second
// group, rounds 10 to 19, so its button opens the round page.
TEST_F(ResumeAndRoundInGroupTest, ACompletedCheckpointGroupOpensItsRoundsAndAnUnfinishedOneStarts) {
    UseRounds(30);
    Record()->SetRoundWasCompleted(19);
    CNewGameMenu* newGame = Open(new CNewGameMenu(Screen()));
    const CPoint second = Centre(newGame->GetCheckpointButton(1));
    Click(kMouseButtonLeft, second.x, second.y);
    Tick();
    // The cast assumes the new first child is the round page, and the title check below confirms
    // it.
    CSelectRoundInGroupMenu* rounds = static_cast<CSelectRoundInGroupMenu*>(Screen()->GetFirstChild());
    ASSERT_NE(rounds, nullptr);
    ASSERT_NE(static_cast<CJWindow*>(rounds), newGame);
    EXPECT_STREQ(rounds->GetTitleJ().GetCharPtr(), "New Game Options");
    // The checkpoint menu is hidden behind the round page, and Escape brings it back.
    EXPECT_EQ(rounds->GetHiddenWindow(), newGame);
    EXPECT_EQ(rounds->GetFirstRound(), 10u);
    EXPECT_EQ(rounds->GetLastRound(), 19u);
    Type(SDLK_ESCAPE, 27);
    Tick(2);
    ASSERT_EQ(Screen()->GetFirstChild(), newGame) << "Escape goes back to the checkpoints";

    // The third group, rounds 20 to 29, has round 29 uncompleted, so its button starts a game
    // instead of opening a page.
    const CPoint third = Centre(newGame->GetCheckpointButton(2));
    Click(kMouseButtonLeft, third.x, third.y);
    Tick();
    EXPECT_EQ(Screen()->GetFirstChild(), nullptr) << "round 29 not completed: the game starts at once";
}
