// The coins of the rings found, over the start pages' round buttons, as the
// game makes them (the editors' picture window playing the "Coin" sequence):
// whole and turning when every ring was found, faint and still when some
// were, none without any; each says so in its tool tip when the pointer
// rests on it, and the button beside it keeps its own.

#include <gtest/gtest.h>

#include <string>

#include "bricks/BrickLayout.h"
#include "editors/WindowedBrowsableImage.h"
#include "framework/Sequence.h"
#include "framework/SequenceBrowserItem.h"
#include "shell/NewGameMenu.h"
#include "shell/ResumeGameMenu.h"
#include "shell/RoundInGroupMenu.h"
#include "shell/RoundSet.h"
#include "shell/Stats.h"
#include "tests/windows/ControlFixture.h"
#include "windows/Button.h"
#include "windows/Static.h"

namespace {

const char kPictureTitle[] = "~CWindowedBrowsableImage";

class RingsCoin : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_pDialog->Close();
        m_pDialog = nullptr;
        Tick();
        UseBrixelonTheme();
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Coral");
        m_pPreviousSet = CRoundSet::Active();
        CRoundSet::SetActive(&m_Set);
        for (uint32_t i = 0; i < 10; ++i) {
            CBrickLayout* round = new CBrickLayout;
            round->SetDisplayName(("Reef " + std::to_string(i + 1)).c_str());
            m_Set.Insert(i, round);
        }
        // A coin of four frames at ten a second: a turning coin is on another
        // frame a tenth of a second later.
        ASSERT_LT(DefaultSequenceList.Find("Coin"), 0) << "the test's own coin, not the data's";
        m_SequencesBefore = DefaultSequenceList.GetNumItems();
        CSequence* coin = new CSequence;
        coin->ResetToDefault();                         // drawn as a read coin is
        for (uint32_t i = 0; i < 4; ++i) {
            CFrame* frame = new CFrame;
            frame->Initialize(24, 24, 32);
            frame->Fill(CColor(uint8_t(250 - 60 * i), 200, uint8_t(40 * i), 255));
            coin->AddFrame(frame);
        }
        coin->SetFPS(10.0f);
        DefaultSequenceList.AddObjectToList(coin, "Sequences/Coin");
    }
    void TearDown() override {
        Screen()->CloseAllChildren();
        Tick();
        if (m_SequencesBefore == 0)
            DefaultSequenceList.DeleteAll();
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
        ControlFixture::TearDown();
    }

    CPlayerStatsForRoundSet* Record()   { return m_Stats.GetCurrentPlayerStats(); }
    static CPoint Centre(const CJWindow* window) {
        const CRect& r = window->GetVisibleScreenRect();
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Every picture window in the tree below the window.
    static uint32_t CountPictures(const CJWindow* window) {
        uint32_t count = 0;
        for (const CJWindow* child = window->GetFirstChild(); child; child = child->GetNextSibling())
            count += (child->GetTitleJ().Compare(kPictureTitle) == 0 ? 1 : 0) + CountPictures(child);
        return count;
    }

    CStats              m_Stats;
    CStats*             m_pPreviousStats = nullptr;
    CRoundSetUserMade   m_Set;
    CRoundSet*          m_pPreviousSet = nullptr;
    uint32_t            m_SequencesBefore = 0;
};

enum CPage { kNewGame, kRoundInGroup, kResume };

struct CCoinCase {
    const char* what;
    CPage       page;
    uint32_t    rings[10];              // the best count of each round of the group
    bool        coin;
    const char* toolTip;
    bool        turns;
};

// Every ring of every round, some rings (one, several), none: on the new game
// page over the group of ten, on the round-in-group page over round 4; the
// resume page shows no rounds and no coin.
TEST_F(RingsCoin, TheCoinsToolTipAndWhetherItTurnsFollowTheRingsFound) {
    const CCoinCase cases[] = {
        {"new game, every ring", kNewGame, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, true,
         "Every ring in this round group was collected", true},
        {"new game, one ring", kNewGame, {0, 0, 0, 1}, true, "Only 1 ring collected", false},
        {"new game, some rings", kNewGame, {5, 0, 0, 2, 0, 0, 0, 0, 0, 5}, true, "Only 12 rings collected", false},
        {"new game, no ring", kNewGame, {}, false, nullptr, false},
        {"round in group, every ring", kRoundInGroup, {0, 0, 0, 5}, true, "Every ring in this round was collected",
         true},
        {"round in group, one ring", kRoundInGroup, {5, 5, 5, 1, 5}, true, "Only 1 ring collected", false},
        {"round in group, some rings", kRoundInGroup, {0, 0, 0, 3}, true, "Only 3 rings collected", false},
        {"round in group, no ring", kRoundInGroup, {5, 5, 5, 0, 5}, false, nullptr, false},
        {"resume, every ring", kResume, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, false, nullptr, false},
        {"resume, some rings", kResume, {0, 0, 0, 3}, false, nullptr, false},
    };
    for (const CCoinCase& c : cases) {
        SCOPED_TRACE(c.what);
        Record()->m_MostRingsFoundEachRound.RemoveAll();          // each case from no rings
        for (uint32_t r = 0; r < 10; ++r) {
            Record()->SetRoundWasCompleted(r);
            if (c.rings[r])
                Record()->RecordRingsFound(r, c.rings[r]);
        }
        CJWindow* page = nullptr;
        CJButton* button = nullptr;
        CJStatic* label = nullptr;              // where the round-in-group page shows tips
        if (c.page == kNewGame) {
            CNewGameMenu* newGame = new CNewGameMenu(Screen());
            page = newGame;
            button = newGame->GetCheckpointButton(0);
        } else if (c.page == kRoundInGroup) {
            CSelectRoundInGroupMenu* group = new CSelectRoundInGroupMenu(Screen(), 0, 9);
            page = group;
            button = group->GetRoundButton(3);
            label = group->GetToolTipLabel();
        } else {
            page = new CResumeGameMenu(Screen(), false);
        }
        Screen()->OpenWindow(page, kWinPosCentered);
        Tick();
        CJWindow* coin = button ? button->FindChildNamed(kPictureTitle) : nullptr;
        EXPECT_EQ(coin != nullptr, c.coin);
        if (!button || !coin) {
            if (!button) {
                EXPECT_EQ(CountPictures(page), 0u) << "no coin anywhere on the page";
            }
            page->Close();
            Tick();
            continue;
        }
        // At the button's lower left, faint when still.
        EXPECT_EQ(coin->GetPos().left, button->GetMargin());
        EXPECT_EQ(coin->GetPos().bottom, button->GetHeight() - button->GetMargin());
        EXPECT_FLOAT_EQ(coin->GetOpacity(), c.turns ? 1.0f : 0.3f);

        // Resting on the coin shows its tip; beside it on the button, the button's own.
        const CPoint over = Centre(coin);
        MoveTo(over.x, over.y);
        Tick(3);
        const CJString& shown = label ? label->GetTitleJ() : Screen()->GetToolTipText();
        EXPECT_STREQ(shown.GetCharPtr(), c.toolTip);
        const CRect& whole = button->GetVisibleScreenRect();
        MoveTo(whole.right - 4, whole.top + 4);
        Tick(3);
        const CJString& beside = label ? label->GetTitleJ() : Screen()->GetToolTipText();
        EXPECT_STREQ(beside.GetCharPtr(), label ? "Reef 4" : "") << "the button's own tip";

        // A tenth of a second on, a turning coin shows another frame; a still one the first.
        const CSequenceBrowserItem* item =
            static_cast<const CSequenceBrowserItem*>(static_cast<CWindowedBrowsableImage*>(coin)->GetItem());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetSequence(), DefaultSequenceList.GetObject("Sequences/Coin"));
        const unsigned int before = item->GetCurFrame();
        Tick(6);
        EXPECT_EQ(item->IsPlaying(), c.turns);
        EXPECT_EQ(item->GetCurFrame() != before, c.turns) << before << " then " << item->GetCurFrame();
        if (!c.turns) {
            EXPECT_EQ(item->GetCurFrame(), 0u);
        }
        page->Close();
        Tick();
    }
}

} // namespace
