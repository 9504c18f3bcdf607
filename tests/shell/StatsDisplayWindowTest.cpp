// The statistics window's pages: opened for browsing or at game over, which
// page is active, which line is selected and where the verdict stands.

#include "shell/StatsDisplayWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "drawing/Font.h"

#include "shell/Stats.h"
#include "windows/Button.h"
#include "windows/ListBox.h"
#include "windows/ListHeader.h"
#include "windows/TabControl.h"
#include "tests/common/GoldenPicture.h"
#include "tests/windows/ControlFixture.h"

namespace {

class StatsDisplayWindowTest : public testing::Test {
protected:
    void SetUp() override {
        m_pPrevious = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Guest");
        m_Stats.AddPlayer("Diver");                             // current, before the guest
        m_Stats.SetActiveRoundSetName("Kelp Realms");
        CPlayerStatsForRoundSet* record = m_Stats.GetCurrentPlayerStats();
        m_pEasy = AddGame(record, 9800, kDifficultyEasy, 0, 4, 125.0f);
        m_pHard = AddGame(record, 12345, kDifficultyHard, 10, 12, 3725.0f);
        record->m_CareerTotals.m_GamesFinished = 2;
        record->m_CareerTotals.m_SecondsPlayed = 3850.0f;
        record->m_CareerBest.m_EndingRoundNumber = 12;
        record->m_CareerBest.m_PointsScored = 12345;
        record->RecordRingsFound(3, 4);
    }
    void TearDown() override { CStats::Replace(m_pPrevious); }

    static CGameStats* AddGame(CPlayerStatsForRoundSet* record, uint32_t points, uint32_t difficulty,
                               uint32_t start, uint32_t end, float seconds) {
        CGameStats game;
        game.m_PointsScored = points;
        game.m_LevelOfDifficulty = difficulty;
        game.m_StartingRoundNumber = start;
        game.m_EndingRoundNumber = end;
        game.m_SecondsPlayed = seconds;
        return record->AddToHistory(game);
    }

    CStats      m_Stats;
    CStats*     m_pPrevious = nullptr;
    CGameStats* m_pEasy = nullptr;
    CGameStats* m_pHard = nullptr;
};

std::string Line(const CStatsListWindow* page, uint32_t i) { return page->GetLine(i).GetCharPtr(); }

} // namespace

TEST_F(StatsDisplayWindowTest, BrowsingShowsThePlayersWithoutSelectionOrMessage) {
    CStatsDisplayWindow window(nullptr, -1, nullptr, nullptr);
    EXPECT_STREQ(window.GetTitleJ().GetCharPtr(), "Statistics");
    EXPECT_EQ(window.GetActivePage(), 0u);
    for (uint32_t i = 0; i < CStatsDisplayWindow::kPageCount; ++i)    // the tabs' pages in page order
        EXPECT_EQ(window.GetTabs()->GetPage(i), window.GetPage(i)) << i;
    EXPECT_STREQ(window.GetCloseButton()->GetTitleJ().GetCharPtr(), "Close");
    EXPECT_EQ(window.GetDefaultButton(), window.GetCloseButton());
    EXPECT_EQ(window.GetCancelButton(), window.GetCloseButton());
    const CStatsListWindow* players = window.GetPage(0);
    ASSERT_EQ(players->GetNumLines(), 2u);
    EXPECT_EQ(Line(players, 0), "Diver\t2\t01:04:10\t13\t4\t12,345");
    EXPECT_EQ(Line(players, 1), "Guest\t0\t00:00:00\t1\t0\t0");   // never played this set
    EXPECT_EQ(players->GetLineData(1), 1u);
    const char* const titles[] = {"Players", "High Scores", "Easy", "Normal", "Hard", "Insane"};
    const uint32_t lines[] = {2, 2, 1, 0, 1, 0};
    for (uint32_t i = 0; i < CStatsDisplayWindow::kPageCount; ++i) {
        EXPECT_STREQ(window.GetPage(i)->GetTitleJ().GetCharPtr(), titles[i]);
        EXPECT_EQ(window.GetPage(i)->GetNumLines(), lines[i]) << titles[i];
        EXPECT_EQ(window.GetPage(i)->GetSelectedLine(), -1) << titles[i];
        EXPECT_TRUE(window.GetPage(i)->GetMessage().IsEmpty()) << titles[i];
    }
}

TEST_F(StatsDisplayWindowTest, AtGameOverTheGamesOwnDifficultyShowsItSelectedUnderTheVerdict) {
    const struct { const char* name; bool entered; } cases[] = {{"qualifying", true}, {"not entered", false}};
    for (const auto& c : cases) {
        const CJString verdict("Your score of 12,345 ranks number 1 in the high scores list.");
        CStatsDisplayWindow window(nullptr, kDifficultyHard, c.entered ? m_pHard : nullptr, &verdict);
        EXPECT_EQ(window.GetActivePage(), 4u) << c.name;
        const CStatsListWindow* hard = window.GetPage(4);
        ASSERT_EQ(hard->GetNumLines(), 1u);
        EXPECT_EQ(Line(hard, 0), "Diver\t12,345\tHard\t01:02:05\t11\t13");
        EXPECT_EQ(hard->GetSelectedLine(), c.entered ? 0 : -1) << c.name;
        EXPECT_EQ(hard->GetMessage().GetCharPtr(), std::string(verdict.GetCharPtr())) << c.name;
        const CStatsListWindow* all = window.GetPage(1);        // the game is there, unselected, no verdict
        EXPECT_EQ(all->GetNumLines(), 2u);
        EXPECT_EQ(all->GetSelectedLine(), -1);
        EXPECT_TRUE(all->GetMessage().IsEmpty());
        EXPECT_TRUE(window.GetPage(2)->GetMessage().IsEmpty());
    }
}

TEST_F(StatsDisplayWindowTest, TheOpenWindowIsForgottenWhenItCloses) {
    CStatsDisplayWindow::Open(new CStatsDisplayWindow(nullptr, -1, nullptr, nullptr));
    ASSERT_NE(CStatsDisplayWindow::GetOpen(), nullptr);
    CStatsDisplayWindow::GetOpen()->MarkForClose();
    CStatsDisplayWindow::GetOpen()->Update(1.0f / 60.0f);
    EXPECT_EQ(CStatsDisplayWindow::GetOpen(), nullptr);
}

TEST_F(StatsDisplayWindowTest, ScoresSortAsNumbersAndNamesAndDifficultiesByTheirOwnOrder) {
    CStatsDisplayWindow window(nullptr, -1, nullptr, nullptr);
    const CStatsListWindow* all = window.GetPage(1);
    ASSERT_EQ(all->GetList()->GetNumLines(), 2u);
    EXPECT_EQ(all->GetList()->GetItemText(0).GetCharPtr(), std::string("Diver\t12,345\tHard\t01:02:05\t11\t13"));
    EXPECT_EQ(all->GetList()->GetItemText(1).GetCharPtr(), std::string("Diver\t9,800\tEasy\t00:02:05\t1\t5"));
    const struct { int column; const char* a; const char* b; int sign; } cases[] = {
        {1, "12,345", "9,800", 1},                      // as numbers, not as text
        {1, "9,800", "9,800", 0},
        {3, "01:02:05", "00:59:59", 1},
        {4, "10", "9", 1},
        {4, "9223372036854775807", "9223372036854775806", 1},     // the most a number holds
        {4, "44444444444444444444444", "9", 1},     // more digits than that: last
        {4, "44444444444444444444444", "99999999999999999999", 0},
        {0, "diver", "DIVER", 0},                       // names ignoring case
        {0, "Ann", "bo", -1},
        {2, "Insane", "Easy", 1},                       // difficulties by their number
        {2, "Normal", "Hard", -1},
    };
    for (const auto& c : cases) {
        const int result = CHighScoreListWindow::SortColumns(c.column, CJString(c.a), CJString(c.b), nullptr,
                                                             nullptr, nullptr);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.column << " " << c.a << " " << c.b;
    }
}

TEST_F(StatsDisplayWindowTest, TheGuestCanBeNeitherEditedNorDeletedAndADeleteRefillsThePage) {
    m_Stats.AddPlayer("Pilot");                                 // Diver, Pilot, Guest
    CStatsDisplayWindow window(nullptr, -1, nullptr, nullptr);
    CPlayerListWindow* players = static_cast<CPlayerListWindow*>(window.GetPage(0));
    CJListBox* list = players->GetList();
    ASSERT_EQ(list->GetNumLines(), 3u);
    const int guest = players->GetNumLines() - 1;
    list->SetCurSel(uintptr_t(guest), kDoNotNotifyParent);
    players->DoDelete();
    EXPECT_EQ(m_Stats.GetNumPlayers(), 3u);
    EXPECT_FALSE(players->GetNeedsRefresh());
    players->ParentNotify(players->GetDeleteButton(), kNotifyActivated);   // asks nothing for the guest
    EXPECT_FALSE(players->GetNeedsRefresh());

    list->SetCurSel(1, kDoNotNotifyParent);                     // Pilot
    players->DoDelete();
    EXPECT_EQ(m_Stats.GetNumPlayers(), 2u);
    EXPECT_STREQ(m_Stats.GetPlayerStats(1)->m_Name.GetCharPtr(), "Guest");
    EXPECT_TRUE(players->GetNeedsRefresh());
    players->ActiveMessage(1);                                  // shown again: the lines follow
    EXPECT_FALSE(players->GetNeedsRefresh());
    EXPECT_EQ(players->GetNumLines(), 2u);
    EXPECT_EQ(list->GetNumLines(), 2u);
}

// A player renamed in the player editor the players page opens: every
// page, the high-score pages too, names them anew when next shown, without
// the window opened again.
TEST_F(StatsDisplayWindowTest, APlayerRenamedShowsUnderTheNewNameOnEveryPageShownAfter) {
    CStatsDisplayWindow window(nullptr, -1, nullptr, nullptr);
    CPlayerListWindow* players = static_cast<CPlayerListWindow*>(window.GetPage(0));
    CStatsListWindow* scores = window.GetPage(1);
    CStatsListWindow* hard = window.GetPage(2 + kDifficultyHard);
    ASSERT_EQ(scores->GetNumLines(), 2u);
    ASSERT_EQ(Line(scores, 0).rfind("Diver\t", 0), 0u) << Line(scores, 0);
    // What the page does as it opens the editor, and what the editor does.
    CStatsListWindow::PlayersChanged();
    m_Stats.GetPlayerStats(0)->m_Name = "Captain";
    for (CStatsListWindow* page : {static_cast<CStatsListWindow*>(players), scores, hard}) {
        page->ActiveMessage(1);
        ASSERT_GE(page->GetNumLines(), 1u);
        EXPECT_EQ(Line(page, 0).rfind("Captain\t", 0), 0u) << Line(page, 0);
        EXPECT_EQ(page->GetList()->GetNumLines(), page->GetNumLines());
    }
    EXPECT_EQ(scores->GetNumLines(), 2u);
}

// Edit Player and Delete Player look disabled whenever pressing them would do
// nothing: no line chosen, or the guest's.
TEST_F(StatsDisplayWindowTest, EditAndDeleteAreDisabledForTheGuestAndWithoutAChoice) {
    m_Stats.AddPlayer("Pilot");                                 // Diver, Pilot, Guest
    CStatsDisplayWindow window(nullptr, -1, nullptr, nullptr);
    CPlayerListWindow* players = static_cast<CPlayerListWindow*>(window.GetPage(0));
    CJListBox* list = players->GetList();
    ASSERT_EQ(list->GetNumLines(), 3u);
    const struct { const char* name; int line; bool enabled; } cases[] = {
        {"a player", 0, true},
        {"the guest", 2, false},
        {"another player", 1, true},
        {"no line", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list->SetCurSel(uintptr_t(intptr_t(c.line)), kDoNotNotifyParent);
        players->Update(0.0f);
        EXPECT_EQ(players->GetEditButton()->IsEnabled(), c.enabled);
        EXPECT_EQ(players->GetDeleteButton()->IsEnabled(), c.enabled);
    }
}

namespace {

// The window on the driver's screen, as the playfield opens it at game over.
class StatsWindowPicture : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        m_pPrevious = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Anonymous Guest");
        m_Stats.AddPlayer("Diver");
        m_Stats.SetActiveRoundSetName("Brixelon Deep Realms Standard");
    }
    void TearDown() override {
        CStatsDisplayWindow::CloseOpen();
        Screen()->CloseAllChildren();
        Tick();
        CStats::Replace(m_pPrevious);
        ControlFixture::TearDown();
        // The theme and frame lists emptied by the fixture are read again on next use.
        CSkinThemeList::Instance().BuildObjectList(nullptr, "Resources", 0);
        DefaultFrameList.BuildObjectList(nullptr, "Resources", 0);
    }
    CStats  m_Stats;
    CStats* m_pPrevious = nullptr;
};

} // namespace

// By eye: after a game on Hard the Hard page in front, the game's line
// selected above the verdict, the tabs above and Close below.
TEST_F(StatsWindowPicture, AfterAGameOnHard) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    m_pDialog->ShowWindow(false, kKeepActivation);
    Screen()->SetSkinTheme(theme);
    CPlayerStatsForRoundSet* record = m_Stats.GetCurrentPlayerStats();
    for (uint32_t points : {9800u, 41250u}) {
        CGameStats game;
        game.m_PointsScored = points;
        game.m_LevelOfDifficulty = kDifficultyHard;
        game.m_EndingRoundNumber = points / 4000;
        game.m_SecondsPlayed = float(points) / 20.0f;
        record->AddToHistory(game);
    }
    CGameStats* entry = record->GetGamePlayed(1);
    const CJString verdict("Your score of 41,250 ranks number 1 in the high scores list and is your personal best.");
    MoveTo(1, 1);                                               // nothing under the pointer
    CStatsDisplayWindow::Open(new CStatsDisplayWindow(nullptr, kDifficultyHard, entry, &verdict));
    CStatsDisplayWindow* window = CStatsDisplayWindow::GetOpen();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetParent(), Screen());                   // opened on the screen
    Tick(3);
    Draw();
    Tick();
    Draw();
    EXPECT_EQ(window->GetScreenRect().top, CStatsDisplayWindow::kTop);
    EXPECT_EQ(window->GetActivePage(), 4u);
    EXPECT_EQ(window->GetPage(4)->GetList()->GetCurSel(), 1);
    const CRect& at = window->GetScreenRect();
    EXPECT_EQ(CompareWithGolden(Cut(at.left - 10, at.top - 10, at.Width() + 20, at.Height() + 20),
                                "tests/shell/golden/statistics_after_hard_game.png"), "");
}

// By eye: browsing, the Players page in front with every column - Player,
// Games, Total Time, Rounds, Rings and Best Score - whole within the list;
// and on every page every column and its title within the list.
TEST_F(StatsWindowPicture, ThePlayersPageShowsEveryColumn) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    m_pDialog->ShowWindow(false, kKeepActivation);
    Screen()->SetSkinTheme(theme);
    CPlayerStatsForRoundSet* record = m_Stats.GetCurrentPlayerStats();
    CGameStats game;
    game.m_PointsScored = 1234567;
    game.m_LevelOfDifficulty = kDifficultyNormal;
    game.m_EndingRoundNumber = 21;
    game.m_SecondsPlayed = 4321.0f;
    record->AddToHistory(game);
    record->m_CareerTotals.m_GamesFinished = 1;
    record->m_CareerTotals.m_SecondsPlayed = 4321.0f;
    record->m_CareerBest.m_EndingRoundNumber = 21;
    record->m_CareerBest.m_PointsScored = 1234567;
    MoveTo(1, 1);
    CStatsDisplayWindow::Open(new CStatsDisplayWindow(nullptr, -1, nullptr, nullptr));
    CStatsDisplayWindow* window = CStatsDisplayWindow::GetOpen();
    ASSERT_NE(window, nullptr);
    Tick(3);
    Draw();
    Tick();
    Draw();
    EXPECT_EQ(window->GetActivePage(), 0u);
    // On every page each column, its title whole with the text margin on both sides, lies
    // within the list's width: none is left out of sight beyond the list's right edge, where
    // nothing scrolls to it.
    for (uint32_t page = 0; page < CStatsDisplayWindow::kPageCount; ++page) {
        const CStatsListWindow* list = window->GetPage(page);
        const CJHeader* header = list->GetList()->GetHeader();
        ASSERT_NE(header, nullptr);
        CFont* font = header->GetFont();
        ASSERT_NE(font, nullptr);
        const int room = list->GetList()->GetWidth();
        for (uint32_t i = 0; i < header->GetNumColumns(); ++i) {
            const CJString title = header->GetColumnName(i);
            const std::string name = std::string(list->GetTitleJ().GetCharPtr()) + " / " + title.GetCharPtr();
            EXPECT_LE(header->GetColumnX(i) + header->GetColumnWidth(i), room) << name;
            EXPECT_GE(header->GetColumnWidth(i), int(font->GetWidth(title)) + 2 * header->GetTextMargin() + 1)
                << name;
        }
    }
    const CRect& at = window->GetScreenRect();
    EXPECT_EQ(CompareWithGolden(Cut(at.left - 10, at.top - 10, at.Width() + 20, at.Height() + 20),
                                "tests/shell/golden/statistics_players_every_column.png"), "");
}
