/*
 * Runs the round-set menu and the new-set dialog. The menu builds one list line per round set,
 * each line tagged with its round-set list index. Lines are sorted by ListItemCompare, which
 * reaches them through the shared s_pSortedItems pointer to rank them. Choosing a line stores the
 * set in the player's stats, then runs the installed command or moves on to the resume or new-game
 * page. Deleting removes a player's own set file, marks the loaded set deleted so refills hide it,
 * and moves players who had chosen it back to the standard set.
 */
#include "shell/RoundSetMenu.h"

#include <cstdlib>

#include "foundation/File.h"
#include "foundation/LocalizedText.h"
#include "foundation/Platform.h"
#include "foundation/Settings.h"
#include "framework/Keyboard.h"
#include "framework/Command.h"
#include "objects/ObjectSaveHooks.h"
#include "objects/ProgramInfo.h"
#include "shell/RoundSet.h"
#include "shell/RoundSetList.h"
#include "shell/RoundSetSummary.h"
#include "shell/Stats.h"
#include "windows/Button.h"
#include "windows/Edit.h"
#include "windows/ListBox.h"
#include "windows/ListHeader.h"
#include "windows/MessageBox.h"
#include "windows/Static.h"

// Null until a menu installs a maker; SelectionMade then closes the menu instead of opening that
// page.
CSelectRoundSetMenu::CPageMaker CSelectRoundSetMenu::s_NewGameMenu = nullptr;
CSelectRoundSetMenu::CPageMaker CSelectRoundSetMenu::s_ResumeGameMenu = nullptr;

namespace {

CTranslatedJString SelectRoundSetString("Select Round Set", "the round-set menu's title");
CTranslatedJString SelectString("Select", "makes the chosen round set the one played");
CTranslatedJString NewString("New", "makes a new round set");
CTranslatedJString NewToolTipString("Create your own set of rounds", "the New button's tool tip");
CTranslatedJString DownloadString("Download", "the button to the web page of more round sets");
CTranslatedJString WebToolTipString("Click here to go to our web site and download additional round sets.",
                                    "the web button's tool tip");
CTranslatedJString DeleteString("Delete", "deletes a round set");
CTranslatedJString CancelString("Cancel", "keeps the round set");
CTranslatedJString DeleteConfirmationString("Delete Confirmation", "the title of the question before a delete");
CTranslatedJString DeleteQuestionString("Are you sure you want to permanently delete the \"%s[FileName]\" round set?  "
                                        "There is no way to undo this operation. All the rounds in %s[FileName] will "
                                        "be erased.", "asked before a player's round set is deleted");
CTranslatedJString CannotDeleteString("The %s[FileName] level set cannot be deleted.",
                                      "a round set that came with the game");
CTranslatedJString NameString("Name", "a column: the round set's name");
CTranslatedJString RoundsString("Rounds", "a column: the number of rounds");
CTranslatedJString CompletedString("Completed", "a column: the rounds completed");
CTranslatedJString NewRoundSetString("New Round Set", "the new round set dialog's title");
CTranslatedJString ErrorString("Error", "the title of an error message");
CTranslatedJString FileExistsString("Can not create file.  File with same name already exists.",
                                    "a new round set's name is taken");
CTranslatedJString NoFileNameString("You must specify a file name.", "a new round set without a name");

// The leading dot belongs to the suffix: DoSave appends it, and DoSave(path) strips it again to
// form the list entry.
const char kSetExtension[] = ".BrixelonDR";
// No trailing slash, unlike the list's own folder constant, so DoSave puts one between the folder
// and the file name.
const char kUserFolder[] = "./Rounds";

// The lines being sorted, to find a line's round set.
const CTypedDynamicList<unsigned>* s_pSortedItems = nullptr;

// The list box hands the comparer a line index cast to a pointer. The index is mapped through the
// sorted lines to the set's list index, then to that set's cached sort rank. A missing line list
// or an index past its end counts as rank 0.
int SortRankOfLine(void* node) {
    const uintptr_t line = uintptr_t(node);
    if (!s_pSortedItems || line >= s_pSortedItems->GetNumItems())
        return 0;
    return CRoundSetInfoCache::Instance()->GetInfoForRoundSet(s_pSortedItems->GetData(uint32_t(line)))->m_SortRank;
}

// The file name as the disk holds it (UTF-8), shown as text.
CJString ReplaceFileName(const CJString& text, const CJString& fileName) {
    CJString out(text), shown;
    shown.SetFromUtf8(fileName.GetCharPtr());
    // Every placeholder is replaced, so the delete question, which names the file twice, gets
    // both.
    out.ReplaceAllStrings("%s[FileName]", shown);
    return out;
}

} // namespace

int ListItemCompare(int column, const CJString& a, const CJString& b, CVirtualTree*, void* nodeA, void* nodeB) {
    const int rankA = SortRankOfLine(nodeA);
    const int rankB = SortRankOfLine(nodeB);
    if (rankA != rankB) {
        // Lower ranks first whichever way the column sorts: the list turns it round again.
        const int result = rankA < rankB ? -1 : 1;
        return CJListBox::s_ListSortBackwards2 ? -result : result;
    }
    // Columns 1 and 2 hold numbers and compare by value: "9" against "12" gives -1, where a text
    // comparison would put "12" first. Text that strtol cannot read counts as 0.
    if (CJListBox::s_NumericCompair || column == 1 || column == 2) {
        const long numberA = strtol(a.GetCharPtr(), nullptr, 10);
        const long numberB = strtol(b.GetCharPtr(), nullptr, 10);
        return numberA < numberB ? -1 : numberA > numberB ? 1 : 0;
    }
    return a.CompareNoCase(b);
}

// ---- The menu ---------------------------------------------------------------------------

CSelectRoundSetMenu::CSelectRoundSetMenu(const CJWindow* parent, bool withNewButton)
    : CMenuWindow(parent, CJString(SelectRoundSetString)), m_pHeader(nullptr), m_pList(nullptr), m_pSelect(nullptr),
      m_pNew(nullptr), m_pDelete(nullptr), m_pWeb(nullptr), m_pRoundChangedCommand(nullptr) {
    AddCloseButton();
    m_WebButtonText = DownloadString;
    m_WebToolTip = WebToolTipString;
    // Channel config entries may replace the button text, tool tip and web address set above. The
    // address starts empty, and its emptiness later decides what the web button does.
    CConfigFile& channel = CChannelConfig::Instance();
    channel.GetString("Additional Levels Button Name", &m_WebButtonText);
    channel.GetString("Additional Levels Button Tool Tip", &m_WebToolTip);
    channel.GetString("Additional Levels URL", &m_WebAddress);

    // Column widths 300, 80 and 100 sum to 480, inside the 500 width of both header and list;
    // sorting starts on the name column.
    m_pHeader = new CJHeader(this);
    m_pHeader->SetWidth(500);
    const CJString name(NameString), rounds(RoundsString), completed(CompletedString);
    m_pHeader->AddColumn(&name, 300, nullptr, kJustifyLeft, kColumnText, kSortAscending);
    m_pHeader->AddColumn(&rounds, 80, nullptr, kJustifyRight, kColumnNumeric, kSortDescending);
    m_pHeader->AddColumn(&completed, 100, nullptr, kJustifyRight, kColumnNumeric, kSortDescending);
    m_pHeader->RecalculateColumns();
    m_pHeader->SetColumnVisibleDivider(2, false);
    m_pHeader->SetSortColumn(0);
    AddChild(m_pHeader, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);

    // Set before the list is made and filled, because the sorted list calls ListItemCompare, which
    // needs this pointer to find each line's rank.
    s_pSortedItems = &m_Items;
    m_pList = new CJListBox(this, &m_Items, nullptr, 500, CJListBox::kSorted);
    m_pList->SetCompareFunction(ListItemCompare);
    m_pList->SetHeader(m_pHeader);
    AddChild(m_pList, kWinPosBelow, m_pHeader, kNoCoordinate, 0, 0);
    m_pList->SetSize(500, 200);
    // Filled first so SelectLineOfSet can find the line carrying the player's current set; when no
    // line does, the last line is chosen.
    FillList();
    SelectLineOfSet(CStats::Instance()->GetRoundSetSelected());

    m_pSelect = new CJButton(this, CJString(SelectString), nullptr);
    m_pSelect->SetCommand(new CObjectFunctionCommand<CSelectRoundSetMenu>(this, &CSelectRoundSetMenu::SelectionMade));
    AddChild(m_pSelect, kWinPosBelow, m_pList, kNoCoordinate, kNoCoordinate, 0);
    if (withNewButton) {
        m_pNew = new CJButton(this, CJString(NewString), nullptr);
        m_pNew->SetCommand(new CObjectFunctionCommand<CSelectRoundSetMenu>(
            this, &CSelectRoundSetMenu::DoShowNewRoundSetOptions));
        m_pNew->SetToolTip(&NewToolTipString, kToolTipFloating);
        AddChild(m_pNew, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    }
    m_pDelete = new CJButton(this, CJString(DeleteString), nullptr);
    m_pDelete->SetCommand(new CObjectFunctionCommand<CSelectRoundSetMenu>(
        this, &CSelectRoundSetMenu::ConfirmDeleteRoundSet));
    AddChild(m_pDelete, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    m_pWeb = new CJButton(this, m_WebButtonText, nullptr);
    m_pWeb->SetCommand(new CObjectFunctionCommand<CSelectRoundSetMenu>(this, &CSelectRoundSetMenu::DoGoOnLine));
    // Without an address the button opens a message box that shows this tool tip as its text. The
    // floating tool tip is therefore only attached when a web page will open.
    if (!m_WebAddress.IsEmpty())
        m_pWeb->SetToolTip(&m_WebToolTip, kToolTipFloating);
    AddChild(m_pWeb, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    ArrangeDialogButtons(m_pSelect, m_pWeb, 0, false, false, -999);
    SetDefaultButton(m_pSelect);
    ActivateChild(m_pList);
}

CSelectRoundSetMenu::~CSelectRoundSetMenu() {
    delete m_pRoundChangedCommand;
    // Cleared only while it still points at this menu's lines, so a menu made later keeps its own
    // pointer.
    if (s_pSortedItems == &m_Items)
        s_pSortedItems = nullptr;
}

// Takes ownership of the new command and deletes any command set earlier.
void CSelectRoundSetMenu::SetRoundChangedCommand(CCommand* command) {
    delete m_pRoundChangedCommand;
    m_pRoundChangedCommand = command;
}

bool CSelectRoundSetMenu::ParentNotify(CJWindow* child, CNotifyMessage message) {
    // Activating a list line acts like pressing Select.
    if (child == m_pList && message == kNotifyActivated) {
        SelectionMade();
        return true;
    }
    return CMenuWindow::ParentNotify(child, message);
}

// Sets are visited in list-index order. A set loaded and marked deleted this run is skipped, so
// line numbers can differ from list indexes and the line count can fall below the list count.
void CSelectRoundSetMenu::FillList() {
    m_Items.RemoveAll();
    CRoundSetList* sets = CRoundSetList::Instance();
    CRoundSetInfoCache* cache = CRoundSetInfoCache::Instance();
    CPlayerStats* player = CStats::Instance()->GetCurrentPlayer();
    for (uint32_t i = 0; i < sets->GetNumItems(); ++i) {
        const CRoundSetInfoCacheItem* info = cache->GetInfoForRoundSet(i);
        const CRoundSet* loaded = sets->GetLoadedObject(i);
        if (loaded && loaded->IsDeleted())
            continue;
        // The highest completed round plus one, clamped to 1..total. For example, 4 gives 5, which
        // is shown as 3 for a three-round set.
        uint32_t completed = player->GetStatsForRoundSet(int(i))->m_HighestRoundCompleted + 1;
        if (completed == 0)
            completed = 1;                          // the count wrapped round
        if (completed > info->m_TotalRoundsInSet)
            completed = info->m_TotalRoundsInSet;
        // The name is text of either width: never through a "%s".
        CJString line(info->m_DisplayName);
        // The tabs split the line into the header's three columns: name, rounds, completed.
        line.AppendFormat("\t%u\t%u", info->m_TotalRoundsInSet, completed);
        // The set's list index rides along as line data, which GetSelectedSet and SelectLineOfSet
        // read back.
        m_Items.Add(line, i);
    }
    s_pSortedItems = &m_Items;
    m_pList->SetDataSource(&m_Items, nullptr);
    // The info cache is written once, after every set was looked up for this fill.
    cache->Save();
}

int CSelectRoundSetMenu::GetSelectedSet() const {
    const int item = m_pList->GetCurSel();
    // Answers the list index stored on the selected line, not the line number. No selection, or a
    // line past the items, gives -1.
    return item >= 0 && uint32_t(item) < m_Items.GetNumItems() ? int(m_Items.GetData(uint32_t(item))) : -1;
}

void CSelectRoundSetMenu::SelectLineOfSet(uint32_t set) {
    // Looks the set up by line data. kDoNotNotifyParent keeps this programmatic selection from
    // notifying the menu.
    const int item = m_Items.Find(set);
    if (item >= 0)
        m_pList->SetCurSel(uintptr_t(item), kDoNotNotifyParent);
    else if (m_Items.GetNumItems())
        m_pList->SelectLastItem();
}

// The choice is stored first, so the installed command or the next page already sees the new set.
// An installed command wins, and the menu is marked for close before the command runs. Otherwise a
// suspended game with a resume maker goes to that page. With one set or no new-game maker the menu
// simply closes.
void CSelectRoundSetMenu::SelectionMade() {
    const int set = GetSelectedSet();
    CRoundSetList* sets = CRoundSetList::Instance();
    if (set < 0 || uint32_t(set) >= sets->GetNumItems())
        return;
    CStats* stats = CStats::Instance();
    stats->SetRoundSetSelected(uint32_t(set));
    if (m_pRoundChangedCommand) {
        MarkForClose();
        m_pRoundChangedCommand->Execute();
        return;
    }
    if (stats->GetCurrentPlayerStats()->m_pSuspendedGame && s_ResumeGameMenu) {
        HideThisAndOpen(s_ResumeGameMenu(GetParent()), true);
    } else if (sets->GetNumItems() <= 1 || !s_NewGameMenu) {
        Close();
    } else {
        HideThisAndOpen(s_NewGameMenu(GetParent()), true);
    }
}

void CSelectRoundSetMenu::DoShowNewRoundSetOptions() {
    // The dialog owns this command and runs it only after a successful save; NewRoundSetWasAdded
    // then refills the lines and reselects the player's set.
    CNewRoundSetDialog* dialog = new CNewRoundSetDialog(
        GetParent(), new CObjectFunctionCommand<CSelectRoundSetMenu>(this, &CSelectRoundSetMenu::NewRoundSetWasAdded));
    dialog->SetModalFlag(true);
    GetParent()->OpenWindow(dialog, kWinPosCentered);
}

void CSelectRoundSetMenu::NewRoundSetWasAdded() {
    FillList();
    SelectLineOfSet(CStats::Instance()->GetRoundSetSelected());
}

void CSelectRoundSetMenu::ConfirmDeleteRoundSet() {
    const int set = GetSelectedSet();
    if (set < 0)
        return;
    CRoundSetList* sets = CRoundSetList::Instance();
    const CJString fileName = sets->GetFileName(uint32_t(set));
    CJWindow* where = GetParent();
    // Entries of a player's own sets start with "./", as DoSave builds them, so a leading dot
    // marks a deletable set. Any other entry only gets the cannot-delete notice.
    if (sets->GetJString(uint32_t(set)).GetCharElse0(0) == '.') {
        const CJString title(DeleteConfirmationString), question(ReplaceFileName(DeleteQuestionString, fileName));
        const CJString cancel(CancelString), remove(DeleteString);
        CJMessageBox* box = new CJMessageBox(where, &title, &question, nullptr, &cancel, nullptr, false);
        // Deleting happens only through this added button. DeleteRoundSet reads the selection
        // again when it runs.
        box->AddButton(&remove, new CObjectFunctionCommand<CSelectRoundSetMenu>(this, &CSelectRoundSetMenu::DeleteRoundSet));
        box->SetModalFlag(true);
        where->OpenWindow(box, kWinPosCentered);
    } else {
        const CJString title(DeleteString), text(ReplaceFileName(CannotDeleteString, fileName));
        CJMessageBox* box = new CJMessageBox(where, &title, &text, nullptr, nullptr, nullptr, false);
        box->SetModalFlag(true);
        where->OpenWindow(box, kWinPosCentered);
    }
}

void CSelectRoundSetMenu::DeleteRoundSet() {
    const int set = GetSelectedSet();
    if (set < 0)
        return;
    CRoundSetList* sets = CRoundSetList::Instance();
    CJString path;
    sets->GetPropertyFilePathNameForItem(uint32_t(set), &path);
    // The loaded set is flagged before its file goes, so FillList hides its line; the entry itself
    // stays in the round-set list.
    if (CRoundSet* loaded = sets->GetObject(uint32_t(set)))
        loaded->SetDeleted(true);
    CFile::Delete(path.GetCharPtr(), kFileNativePath);
    // Every player who had chosen the set goes back to the standard set.
    const CJString entry = sets->GetJString(uint32_t(set));
    CStats* stats = CStats::Instance();
    const uint32_t standard = uint32_t(sets->FindNoFail(kStandardRoundSetName));
    bool changed = false;
    for (uint32_t i = 0; i < stats->GetNumPlayers(); ++i) {
        CPlayerStats* player = stats->GetPlayerStats(i);
        // A player matches when the stored set name resolves to the deleted index. The player then
        // gets the standard set's entry name, and stats are written only if some player changed.
        if (player->m_ARoundSetHasBeenSelected && sets->Find(player->m_SelectedRoundSet) == set) {
            player->m_SelectedRoundSet = sets->GetJString(standard);
            changed = true;
        }
    }
    if (changed)
        stats->Save();
    FillList();
    SelectLineOfSet(stats->GetRoundSetSelected());
}

// With an address the channel's page is opened. Without one, a message box reuses the button text
// as its title and the tool tip as its text.
void CSelectRoundSetMenu::DoGoOnLine() {
    if (!m_WebAddress.IsEmpty()) {
        OpenDocument(m_WebAddress.GetCharPtr());
        return;
    }
    CJMessageBox* box = new CJMessageBox(GetParent(), &m_WebButtonText, &m_WebToolTip, nullptr, nullptr, nullptr, false);
    box->SetModalFlag(true);
    GetParent()->OpenWindow(box, kWinPosCentered);
}

// ---- The new-set dialog -------------------------------------------------------------------

CNewRoundSetDialog::CNewRoundSetDialog(const CJWindow* parent, CCommand* command)
    : CJFrameWindow(parent, CJString(NewRoundSetString)), m_pCommand(command) {
    AddCloseButton();
    m_pLabel = new CJStatic(this, "Name:");
    AddChild(m_pLabel, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);
    // The starting text is replaced with an empty title right after the edit is added, so the
    // field opens blank.
    m_pName = new CJEdit(this, CJString("123456789012345678901234567890"));
    m_pName->SetNotAllowedCharacters(kRefusedCharacters);
    AddChild(m_pName, kWinPosRightOfPreviousCentered, nullptr, kNoCoordinate, kNoCoordinate, 0);
    m_pName->SetTitle(CJString());
    m_pSave = new CJButton(this, "Save", nullptr);
    AddChild(m_pSave, kWinPosBelow, m_pLabel, kNoCoordinate, kNoCoordinate, 0);
    m_pCancel = new CJButton(this, "Cancel", nullptr);
    AddChild(m_pCancel, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    ArrangeDialogButtons(m_pSave, m_pCancel, 0, false, false, -999);
    ActivateChild(m_pName);
}

// The command is deleted here whether or not it ever ran.
CNewRoundSetDialog::~CNewRoundSetDialog() { delete m_pCommand; }

bool CNewRoundSetDialog::KeyDown(unsigned int key) {
    // Copy, paste and cut with Ctrl reach the name whichever control is in front.
    if (CKeyboard::CommandKeyIsDown()) {
        // Setting bit 0x20 folds an ASCII capital onto its lower case, so 'C' (0x43) and 'c'
        // (0x63) both match. These shortcuts are checked before the frame window sees the key.
        const unsigned int letter = key | 0x20;
        if (letter == 'c' || letter == 'v' || letter == 'x')
            return m_pName->KeyDown(key);
    }
    if (CJFrameWindow::KeyDown(key))
        return true;
    // Return and Escape act only after the frame window declined the key.
    if (key == CMenuWindow::kKeyReturn) {
        DoSave();
        return true;
    }
    if (key == CMenuWindow::kKeyEscape) {
        Close();
        return true;
    }
    return false;
}

bool CNewRoundSetDialog::ParentNotify(CJWindow* child, CNotifyMessage message) {
    if (message == kNotifyActivated && child == m_pSave) {
        DoSave();
        return true;
    }
    if (message == kNotifyActivated && child == m_pCancel) {
        Close();
        return true;
    }
    return CJFrameWindow::ParentNotify(child, message);
}

// For example, "  Cave  " is trimmed to "Cave" and checked as "./Rounds/Cave.BrixelonDR". The
// folder is created even when the name is then refused.
bool CNewRoundSetDialog::DoSave() {
    CJString name(m_pName->GetTitleJ());
    name.LTrim();
    name.RTrim();
    CFile::CreateFolderRecursive(kUserFolder, kFileNativePath);
    // The disk names the file in UTF-8, whatever width the typed text has.
    const CJString fileName = name.ToUtf8();
    CJString path(kUserFolder);
    path += "/";
    path += fileName;
    path += kSetExtension;
    const CJString* problem = nullptr;
    // A set of the same file name elsewhere would share its progress and scores: taken too.
    if (!name.IsEmpty() &&
        (CFile::Exists(path.GetCharPtr(), kFileNativePath) || CRoundSetList::Instance()->FindByFileName(fileName) >= 0))
        problem = &FileExistsString;
    else if (name.IsEmpty())
        problem = &NoFileNameString;
    // On any problem the dialog stays open behind the error message, and false tells the caller
    // nothing was made.
    if (problem) {
        const CJString title(ErrorString);
        CJMessageBox* box = new CJMessageBox(GetParent(), &title, problem, nullptr, nullptr, nullptr, false);
        box->SetModalFlag(true);
        GetParent()->OpenWindow(box, kWinPosCentered);
        return false;
    }
    if (!DoSave(path))
        return false;
    // The command runs only after the set was written, and before the dialog closes.
    if (m_pCommand)
        m_pCommand->Execute();
    Close();
    return true;
}

bool CNewRoundSetDialog::DoSave(const CJString& path) {
    CRoundSetUserMade* set = new CRoundSetUserMade;
    set->ResetToDefault();
    set->CreateStartingTemplate();
    // The list entry is the path without its extension, e.g. "./Rounds/Cave", which gives
    // ConfirmDeleteRoundSet its leading dot.
    CJString name(path);
    name.StripSufixIfPresent(kSetExtension);
    CRoundSetList* sets = CRoundSetList::Instance();
    const uint32_t index = sets->AddObjectToList(set, name.GetCharPtr());
    // A refused write reports the path and returns false, so the dialog stays open and its command
    // is not run.
    if (!SaveObjectProperties(set)) {
        set->SetDeleted(true);                      // listed, never shown
        ReportFailedSave(path.GetCharPtr());
        return false;
    }
    CStats* stats = CStats::Instance();
    // The index answered by AddObjectToList selects the new set's stats slot, and the stats are
    // written at once.
    stats->GetCurrentPlayer()->GetStatsForRoundSet(int(index))->SetRoundWasCompleted(999);
    stats->Save();
    return true;
}
