/*
 * Builds the statistics window: a tab control holding a players page, a page of every difficulty's
 * high scores, and one page per difficulty. Each page is a CStatsListWindow that builds a header
 * and a sorted list box, then fills tab-separated lines from CStats::Instance(), passing each
 * line's player index to AddLine. Activating a page refills it when it needs a refresh; Refill
 * records the shared s_PlayersChanged count in m_FilledAt. The players page edits or deletes
 * players other than the guest and then calls PlayersChanged. CStatsDisplayWindow keeps one open
 * window in s_pOpen and tells the game object when it opens, closes and goes away.
 */
#include "shell/StatsDisplayWindow.h"

#include <cstdint>

#include "foundation/LocalizedText.h"
#include "framework/Command.h"
#include "framework/GameBase.h"
#include "objects/Message.h"
#include "shell/Stats.h"
#include "windows/Button.h"
#include "windows/ListHeader.h"
#include "windows/MessageBox.h"
#include "windows/ScreenWindow.h"
#include "windows/Static.h"
#include "windows/TabControl.h"

// While this is null, Edit Player does nothing, and neither does activating a list line, since
// ParentNotify only reaches the editor through it.
CPlayerListWindow::CPlayerEditorMaker CPlayerListWindow::s_PlayerEditor = nullptr;

namespace {

CTranslatedJString StatisticsString("Statistics", "the statistics window's title");
CTranslatedJString CloseString("Close", "closes the statistics window");
CTranslatedJString HighScoresString("High Scores", "the page of every difficulty's scores");
CTranslatedJString PlayersString("Players", "the page of the players");
CTranslatedJString PlayerString("Player", "a column: the player's name");
CTranslatedJString ScoreString("Score", "a column: the points of a game");
CTranslatedJString DifficultyString("Difficulty", "a column: a game's difficulty");
CTranslatedJString TimeString("Time", "a column: a game's playing time");
CTranslatedJString StartString("Start", "a column: the round a game started at");
CTranslatedJString EndString("End", "a column: the round a game ended at");
CTranslatedJString GamesString("Games", "a column: games finished");
CTranslatedJString TotalTimeString("Total Time", "a column: all games' playing time");
CTranslatedJString RoundsString("Rounds", "a column: the furthest round reached");
CTranslatedJString RingsString("Rings", "a column: rings found");
CTranslatedJString BestScoreString("Best Score", "a column: the best game's points");
CTranslatedJString DeletePlayerString("Delete Player", "deletes the selected player");
CTranslatedJString EditPlayerString("Edit Player", "edits the selected player");
CTranslatedJString CancelString("Cancel", "keeps the player");
CTranslatedJString DeleteConfirmationString("Delete Confirmation", "the title of the question before a delete");
// The %s is replaced with the selected player's name before the question is shown.
CTranslatedJString DeletePlayerQuestionString("Are you sure you want to permanently delete \"%s\" and all associated "
                                              "scores?", "asked before a player is deleted");

// Without a game object nothing is sent; the message lives on the stack only for the HandleMessage
// call.
void SendToGame(const char* name) {
    if (!pTheGame)
        return;
    CMessage message(name);
    pTheGame->HandleMessage(&message);
}

// Rounds are stored 0-based and shown 1-based, so round 0 appears as a tab followed by 1.
void AppendRound(CJString* line, uint32_t round) { line->AppendFormat("\t%u", round + 1); }

// Each Append helper starts with a tab, so the player's name followed by the appended fields lines
// up with the columns in the order AddColumns made them.
void AppendTime(CJString* line, float seconds) {
    CJString time;
    time.FormatTimeHMS(seconds);
    *line += "\t";
    *line += time;
}

// The digits of this text are all that Digits reads back when the column is sorted.
void AppendPoints(CJString* line, uint32_t points) {
    CJString number;
    number.FormatNumber(int32_t(points));
    *line += "\t";
    *line += number;
}

void AddColumn(CJHeader* header, const CJString& title, unsigned width, CJustification justification,
               CColumnType type, CColumnSortOrder order) {
    header->AddColumn(&title, width, nullptr, justification, type, order);
}

// The digits of a text as one number: "12,345" is 12345, "01:02:05" is 10205.
// A text with more digits than a number holds (a damaged file's) sorts last.
int64_t Digits(const CJString& text) {
    // A null or empty text counts as 0, and non-digits such as separators or a minus sign are
    // skipped.
    const int64_t kMost = INT64_MAX;
    int64_t number = 0;
    for (const char* c = text.GetCharPtr(); c && *c; ++c)
        if (*c >= '0' && *c <= '9') {
            // This tests number * 10 + digit > INT64_MAX without overflowing: at number
            // 922337203685477580, digit 8 gives (INT64_MAX - 8) / 10 = 922337203685477579, so the
            // text sorts last, while digit 7 still fits and gives exactly INT64_MAX.
            if (number > (kMost - (*c - '0')) / 10)
                return kMost;
            number = number * 10 + (*c - '0');
        }
    return number;
}

// Columns wider together than the list would put the last ones out of sight,
// with no way to scroll to them: they keep their proportions and share the
// list's width, the last taking what the rounding leaves.
void FitColumnsToTheList(CJHeader* header, int listWidth) {
    header->RecalculateColumns();
    const uint32_t count = header->GetNumColumns();
    int total = 0;
    for (uint32_t i = 0; i < count; ++i)
        total += header->GetColumnWidth(i);
    if (count == 0 || total <= listWidth)
        return;
    int left = listWidth;
    for (uint32_t i = 0; i + 1 < count; ++i) {
        // The product is taken in 64 bits so wide columns times the list width cannot overflow.
        // Example: the players page's 719 pixels fitted into 600 give 176, 69, 101, 72 and 64, and
        // the last column takes the 118 left over.
        const int width = int(int64_t(header->GetColumnWidth(i)) * listWidth / total);
        header->SetColumnWidth(i, width, false);
        left -= width;
    }
    header->SetColumnWidth(count - 1, left, false);
    header->RecalculateColumns();
}

} // namespace

// ---- A page ------------------------------------------------------------------------------

CStatsListWindow::CStatsListWindow(const CJWindow* parent, const CJString& title)
    : CJSolidWindow(parent, title), m_pHeader(nullptr), m_pList(nullptr) {}

// FillList runs before the list box is made, so the box is handed a filled m_Items. Each page
// calls Build from its own constructor body. A null compare leaves the list's own ordering.
void CStatsListWindow::Build(CListItemCompareFunction compare) {
    m_pHeader = new CJHeader(this);
    m_pHeader->SetWidth(kListWidth);
    AddChild(m_pHeader, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);
    AddColumns();
    FitColumnsToTheList(m_pHeader, kListWidth);
    FillList();
    m_pList = new CJListBox(this, &m_Items, nullptr, kListWidth, CJListBox::kSorted);
    if (compare)
        m_pList->SetCompareFunction(compare);
    m_pList->SetHeader(m_pHeader);
    AddChild(m_pList, kWinPosBelow, m_pHeader, kNoCoordinate, 0, 0);
    m_pList->SetSize(kListWidth, kListHeight);
}

// Shared by every page; a page compares it with m_FilledAt, set at its last Refill.
uint32_t CStatsListWindow::s_PlayersChanged = 0;

// The selection is reset to -1 so FillList can choose a line again, as the high-score pages do for
// the finished game. The selection is restored without notifying the parent, so refilling does not
// act like a user's choice.
void CStatsListWindow::Refill() {
    m_FilledAt = s_PlayersChanged;
    m_Items.RemoveAll();
    m_SelectedLine = -1;
    FillList();
    if (!m_pList)
        return;
    // Rebinding the data source makes the list show the rebuilt items.
    m_pList->SetDataSource(&m_Items, nullptr);
    if (m_SelectedLine >= 0)
        m_pList->SetCurSel(uintptr_t(m_SelectedLine), kDoNotNotifyParent);
}

// Refilling before the base handles activation means a page shows edits or deletions made on
// another page.
void CStatsListWindow::ActiveMessage(unsigned int active) {
    if (active && GetNeedsRefresh())
        Refill();
    CJSolidWindow::ActiveMessage(active);
}

int CStatsListWindow::GetSelectedPlayer() const {
    const int item = m_pList ? m_pList->GetCurSel() : -1;
    // The item's data is the player index each page gives AddLine, so both pages map a line to a
    // player; no selection, or one past the items, gives -1.
    return item >= 0 && uint32_t(item) < m_Items.GetNumItems() ? int(m_Items.GetData(uint32_t(item))) : -1;
}

// ---- The players -------------------------------------------------------------------------

CPlayerListWindow::CPlayerListWindow(const CJWindow* parent)
    : CStatsListWindow(parent, CJString(PlayersString)), m_pEdit(nullptr), m_pDelete(nullptr) {
    // Sorted by name. The list is shortened so the Edit button fits below it, with Delete to its
    // right.
    Build(nullptr);
    m_pHeader->SetSortColumn(0);
    m_pEdit = new CJButton(this, CJString(EditPlayerString), nullptr);
    m_pList->SetSize(kListWidth, kListHeight - m_pEdit->GetHeight() - GetSpacing());
    AddChild(m_pEdit, kWinPosBelow, m_pList, kNoCoordinate, kNoCoordinate, 0);
    m_pDelete = new CJButton(this, CJString(DeletePlayerString), nullptr);
    AddChild(m_pDelete, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
}

// These widths only hold until FitColumnsToTheList scales them; together they are 719.
void CPlayerListWindow::AddColumns() {
    AddColumn(m_pHeader, PlayerString, 212, kJustifyLeft, kColumnText, kSortAscending);
    AddColumn(m_pHeader, GamesString, 83, kJustifyRight, kColumnNumeric, kSortDescending);
    AddColumn(m_pHeader, TotalTimeString, 122, kJustifyRight, kColumnNumeric, kSortDescending);
    AddColumn(m_pHeader, RoundsString, 87, kJustifyRight, kColumnNumeric, kSortDescending);
    AddColumn(m_pHeader, RingsString, 77, kJustifyRight, kColumnNumeric, kSortDescending);
    AddColumn(m_pHeader, BestScoreString, 138, kJustifyRight, kColumnNumeric, kSortDescending);
}

void CPlayerListWindow::FillList() {
    CStats* stats = CStats::Instance();
    for (uint32_t i = 0; i < stats->GetNumPlayers(); ++i) {
        CPlayerStats* player = stats->GetPlayerStats(i);
        // Passing -1 gives the active round set's record, made on first look, so filling the list
        // can add a record to a player.
        const CPlayerStatsForRoundSet* record = player->GetStatsForRoundSet(-1);
        CJString line = player->m_Name;
        line.AppendFormat("\t%u", record->m_CareerTotals.m_GamesFinished);
        AppendTime(&line, record->m_CareerTotals.m_SecondsPlayed);
        AppendRound(&line, record->m_CareerBest.m_EndingRoundNumber);
        line.AppendFormat("\t%u", record->GetTotalRingsFound());
        AppendPoints(&line, record->m_CareerBest.m_PointsScored);
        AddLine(line, i);
    }
}

bool CPlayerListWindow::SelectedIsEditable() const {
    const int player = GetSelectedPlayer();
    // The last player is the guest: with 3 players, only indexes 0 and 1 can be edited or deleted.
    return player >= 0 && uint32_t(player) + 1 < CStats::Instance()->GetNumPlayers();
}

bool CPlayerListWindow::ParentNotify(CJWindow* child, CNotifyMessage message) {
    // Edit, Delete and activating a list line all land here; anything else goes to the base.
    if (message != kNotifyActivated || (child != m_pEdit && child != m_pList && child != m_pDelete))
        return CStatsListWindow::ParentNotify(child, message);
    if (!SelectedIsEditable())
        return true;                                    // no line, or the guest: nothing
    const uint32_t player = uint32_t(GetSelectedPlayer());
    // The box or editor opens over the parent of the first ancestor that is a menu window, or of
    // the topmost ancestor, or over that window itself when it has no parent.
    CJWindow* top = GetParent();
    while (top && top->GetParent() && !top->IsMenuWindowHack())
        top = top->GetParent();
    CJWindow* where = top && top->GetParent() ? top->GetParent() : top;
    if (child == m_pDelete) {
        CJString question(DeletePlayerQuestionString);
        question.ReplaceString(CStats::Instance()->GetPlayerStats(player)->m_Name.GetCharPtr());
        const CJString title(DeleteConfirmationString), cancel(CancelString), remove(DeletePlayerString);
        CJMessageBox* box = new CJMessageBox(where, &title, &question, nullptr, &cancel, nullptr, false);
        // Cancel only closes the box; the added button runs DoDelete later, when pressed.
        box->AddButton(&remove, new CObjectFunctionCommand<CPlayerListWindow>(this, &CPlayerListWindow::DoDelete));
        box->SetModalFlag(true);
        if (where)
            where->OpenWindow(box, kWinPosCentered);
    } else if (s_PlayerEditor) {
        CJWindow* editor = s_PlayerEditor(where, player);
        editor->SetModalFlag(true);
        if (where)
            where->OpenWindow(editor, kWinPosCentered);
    }
    // PlayersChanged is called as soon as the box or editor is opened, without waiting for an
    // answer.
    PlayersChanged();
    return true;
}

// The guest is neither edited nor deleted, and with no line chosen there is
// nobody to act on: the buttons show it before they are pressed.
void CPlayerListWindow::Update(float seconds) {
    const bool editable = SelectedIsEditable();
    m_pEdit->SetEnabled(editable);
    m_pDelete->SetEnabled(editable);
    CStatsListWindow::Update(seconds);
}

void CPlayerListWindow::DoDelete() {
    // Checked again because DoDelete runs when the box's button is pressed, and it deletes
    // whichever line is selected at that moment.
    if (!SelectedIsEditable())
        return;
    CStats::Instance()->DeletePlayerStats(uint32_t(GetSelectedPlayer()));
    PlayersChanged();
}

// ---- The high scores ------------------------------------------------------------------------

CHighScoreListWindow::CHighScoreListWindow(const CJWindow* parent, int32_t difficulty, const char* title,
                                           const CGameStats* finished, const CJString* message,
                                           int32_t finishedDifficulty)
    : CStatsListWindow(parent, difficulty < 0 ? CJString(title) : CStats::GetDifficultyName(uint32_t(difficulty))),
      m_Difficulty(difficulty), m_pFinished(finishedDifficulty == difficulty ? finished : nullptr) {
    // The finished game is marked only on the page of its own difficulty: on the all-difficulty
    // page, which is -1, only when finishedDifficulty is also -1.
    Build(SortColumns);
    m_pHeader->SetSortColumn(1);                        // the highest score first
    // FillList ran inside Build before the list existed, so the finished game's line found there
    // is selected now.
    m_pList->SetDataSource(&m_Items, nullptr);
    if (m_SelectedLine >= 0)
        m_pList->SetCurSel(uintptr_t(m_SelectedLine), kDoNotNotifyParent);
    // The verdict stands under the finished game's own difficulty only.
    if (message && finishedDifficulty == difficulty) {
        m_Message = *message;
        // The text is limited to the list's width with no height limit, and the list is shortened
        // by its height.
        m_pMessageText = new CJStatic(this, m_Message);
        m_pMessageText->SetMaxSize(kListWidth, CJStatic::kNoLimit);
        m_pMessageText->SetTitle(m_Message);
        m_pList->SetSize(kListWidth, kListHeight - m_pMessageText->GetHeight() - GetSpacing());
        AddChild(m_pMessageText, kWinPosBelow, m_pList, kNoCoordinate, kNoCoordinate, 0);
    }
}

// Together these are 644 wide before fitting.
void CHighScoreListWindow::AddColumns() {
    AddColumn(m_pHeader, PlayerString, 199, kJustifyLeft, kColumnText, kSortAscending);
    AddColumn(m_pHeader, ScoreString, 112, kJustifyRight, kColumnNumeric, kSortDescending);
    AddColumn(m_pHeader, DifficultyString, 103, kJustifyCenter, kColumnText, kSortAscending);
    AddColumn(m_pHeader, TimeString, 106, kJustifyRight, kColumnNumeric, kSortDescending);
    AddColumn(m_pHeader, StartString, 62, kJustifyRight, kColumnNumeric, kSortDescending);
    AddColumn(m_pHeader, EndString, 62, kJustifyRight, kColumnNumeric, kSortDescending);
}

void CHighScoreListWindow::FillList() {
    CStats* stats = CStats::Instance();
    for (uint32_t i = 0; i < stats->GetNumPlayers(); ++i) {
        CPlayerStats* player = stats->GetPlayerStats(i);
        const CPlayerStatsForRoundSet* record = player->GetStatsForRoundSet(-1);
        for (uint32_t g = 0; g < record->GetNumGamesPlayed(); ++g) {
            const CGameStats* game = record->GetGamePlayed(g);
            // The page of difficulty d shows only games played at d; the page of -1 shows every
            // game.
            if (m_Difficulty >= 0 && game->m_LevelOfDifficulty != uint32_t(m_Difficulty))
                continue;
            // The finished game is found by address, so only the very history entry passed in is
            // selected. Its index is the count of lines made before it.
            if (game == m_pFinished)
                m_SelectedLine = int32_t(GetNumLines());
            CJString line = player->m_Name;
            AppendPoints(&line, game->m_PointsScored);
            line += "\t";
            line += CStats::GetDifficultyName(game->m_LevelOfDifficulty);
            AppendTime(&line, game->m_SecondsPlayed);
            AppendRound(&line, game->m_StartingRoundNumber);
            AppendRound(&line, game->m_EndingRoundNumber);
            AddLine(line, i);
        }
    }
}

int CHighScoreListWindow::SortColumns(int column, const CJString& a, const CJString& b, CVirtualTree*, void*,
                                      void*) {
    // Names compare without case.
    if (column == 0)
        return a.CompareNoCase(b);
    if (column == 2) {
        // Difficulties sort by number, so Easy, Normal, Hard and Insane keep their order in any
        // language; an unknown name counts as Normal.
        const uint32_t da = CStats::GetDifficultyNumber(a), db = CStats::GetDifficultyNumber(b);
        return da < db ? -1 : da > db ? 1 : 0;
    }
    // Points and times compare by their digits: "01:02:05" becomes 10205, which keeps the hour,
    // minute and second order.
    const int64_t na = Digits(a), nb = Digits(b);
    return na < nb ? -1 : na > nb ? 1 : 0;
}

// ---- The window ----------------------------------------------------------------------------

CStatsDisplayWindow* CStatsDisplayWindow::s_pOpen = nullptr;

CStatsDisplayWindow::CStatsDisplayWindow(CJWindow* parent, int32_t difficulty, CGameStats* entry,
                                         const CJString* text)
    : CMenuWindow(parent, CJString(StatisticsString)), m_Difficulty(difficulty), m_pEntry(entry),
      m_Text(text ? *text : CJString()), m_pTabs(nullptr), m_pClose(nullptr) {
    // Tells the game object a full-screen window is open; the destructor sends the matching "Not
    // Open".
    SendToGame("Full Screen Window Open");
    AddCloseButton();
    m_pTabs = new CJTabControl(this);
    m_pPages[0] = new CPlayerListWindow(this);
    m_pPages[1] = new CHighScoreListWindow(this, -1, CJString(HighScoresString).GetCharPtr(), entry, text,
                                           difficulty);
    // Pages 2 onward are the difficulties from 0, so kPageCount - 2 difficulties get pages. Every
    // high-score page gets the entry and text, but only the one of the matching difficulty uses
    // them.
    for (int32_t level = 0; level < int32_t(kPageCount) - 2; ++level)
        m_pPages[level + 2] = new CHighScoreListWindow(this, level, nullptr, entry, text, difficulty);
    for (uint32_t i = 0; i < kPageCount; ++i)
        m_pTabs->AddPage(m_pPages[i]);
    // A difficulty below 0 opens the players page; otherwise difficulty 1 opens page 3. An index
    // past the pages falls back to 0.
    const uint32_t active = difficulty < 0 ? 0u : uint32_t(difficulty) + 2;
    m_pTabs->ActivatePage(active < kPageCount ? active : 0u);
    AddChild(m_pTabs, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);
    m_pClose = new CJButton(this, CJString(CloseString), nullptr);
    AddChild(m_pClose, kWinPosBelowPreviousCentered, nullptr, 0, 6, 0);
    SetDefaultButton(m_pClose);
    SetCancelButton(m_pClose);
}

CStatsDisplayWindow::~CStatsDisplayWindow() {
    // Clearing s_pOpen here keeps Open from destroying a window already gone.
    if (s_pOpen == this)
        s_pOpen = nullptr;
    SendToGame("Full Screen Window Not Open");
}

uint32_t CStatsDisplayWindow::GetActivePage() const { return m_pTabs->GetCurrentPage(); }

void CStatsDisplayWindow::Open(CStatsDisplayWindow* window) {
    CStatsDisplayWindow* previous = s_pOpen;
    // s_pOpen is set before the previous window goes, so the previous one's destructor, which
    // clears s_pOpen only when it still points to it, leaves the new one in place.
    s_pOpen = window;
    if (previous && previous != window) {
        // A window that was opened has a parent and is destroyed through it; one that was never
        // opened is deleted directly. Passing null just closes the previous one.
        if (previous->GetParent())
            previous->Destroy();
        else
            delete previous;
    }
    if (window && !window->GetParent())
        if (CScreenWindow* screen = CScreenWindow::Active())
            screen->OpenWindow(window, kWinPosCentered);
}

bool CStatsDisplayWindow::Close() {
    // After this the next Open destroys no window.
    if (s_pOpen == this)
        s_pOpen = nullptr;
    // After a game the game object goes back to the main menu.
    SendToGame("Stats Window Closing");
    return CMenuWindow::Close();
}

bool CStatsDisplayWindow::ParentNotify(CJWindow* child, CNotifyMessage message) {
    if (message == kNotifyActivated && child == m_pClose) {
        Close();
        return true;
    }
    // On its first drawing the window moves to kTop, keeping its x position.
    if (message == kNotifyFirstDrawn && child == this) {
        SetXYPos(GetPos().left, kTop);
        return true;
    }
    return CMenuWindow::ParentNotify(child, message);
}
