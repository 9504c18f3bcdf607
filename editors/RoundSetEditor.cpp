/*
 * Shows the active round set as a sorted list with one row per round: its number, a checkpoint
 * mark, its name, its background file and its validation errors. A column of buttons edits,
 * reorders, inserts, deletes, copies and pastes rounds. Each change to the set is followed by
 * FillList, which rebuilds every row, and by a shift of the playfield's current round number so
 * that it keeps naming the same round. Each row stores its round index as data, which lets a
 * selection map back to the set. sm_pOpen holds the open window, and the destructor saves the set.
 */
#include "editors/RoundSetEditor.h"

#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickLayout.h"
#include "editors/LevelEditor.h"
#include "editors/ObjectClipboard.h"
#include "editors/RoundValidation.h"
#include "foundation/LocalizedText.h"
#include "foundation/TextHelpers.h"
#include "framework/Command.h"
#include "framework/GameBase.h"
#include "framework/EngineMessages.h"
#include "objects/ClassInfo.h"
#include "objects/GamePlugIn.h"
#include "objects/ObjectSaveHooks.h"
#include "playfield/Playfield.h"
#include "shell/RoundSet.h"
#include "shell/Stats.h"
#include "windows/Button.h"
#include "windows/ListBox.h"
#include "windows/ListHeader.h"

namespace {

const unsigned int kEscape = 27;

CTranslatedJString RoundsTitleString("Rounds", "the round-set editor's title");
CTranslatedJString NumberColumnString("#", "Number sign used for level number or round number");
CTranslatedJString CheckPointColumnString("CP", "Check Point");
CTranslatedJString NameColumnString("Name", "the round-set editor's column of round names");
CTranslatedJString EnvironmentColumnString("Environment", "the round-set editor's column of backgrounds");
CTranslatedJString ErrorsColumnString("Errors", "the round-set editor's column of validation errors");
CTranslatedJString EditButtonString("Edit", "opens the selected round in the level editor");
// These markers are not format specifiers: WithArrows turns each one into an arrow character when
// the button is made, so a translation must keep them.
CTranslatedJString MoveUpButtonString("%s[UpArrow] Move Up %s[UpArrow]", "moves the selected round up");
CTranslatedJString MoveDownButtonString("%s[DownArrow] Move Down %s[DownArrow]", "moves the selected round down");
CTranslatedJString InsertButtonString("Insert", "inserts a new round");
CTranslatedJString DeleteButtonString("Delete", "deletes the selected round");
CTranslatedJString CopyButtonString("Copy", "copies the selected round");
CTranslatedJString CopyAllButtonString("Copy All", "copies the whole round set");
CTranslatedJString PasteButtonString("Paste", "pastes rounds or a round set");

// Every "%s[UpArrow]" and "%s[DownArrow]" of a title becomes its arrow.
CJString WithArrows(const CJString& title) {
    // Single UTF-16 code units, each made into a one-character string.
    const unsigned short upCharacter = 0x25B2, downCharacter = 0x25BC;
    CJString up, down;
    up.SetUnicode(&upCharacter, 1);
    down.SetUnicode(&downCharacter, 1);
    CJString text(title);
    text.ReplaceAllStrings("%s[UpArrow]", up);
    text.ReplaceAllStrings("%s[DownArrow]", down);
    return text;
}

// Gives 0 when there is no playfield, which is also a real round index, so callers cannot tell the
// two apart. For example, DoDelete then refuses to delete round 0.
uint32_t CurrentRoundNumber() {
    const CPlayfield* playfield = CPlayfield::Instance();
    return playfield ? playfield->GetRoundNumber() : 0;
}

// Does nothing when there is no playfield.
void SetCurrentRoundNumber(uint32_t round) {
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->EditorSetMasterRoundNumber(round, false);
}

void PlayErrorSound() {
    CPlaySoundMessage error("Player Error.wav");
    CGamePlugInManager::Instance()->HandleMessage(&error);
}

} // namespace

// Set by the constructor and cleared by the destructor only while it still points at that window.
CRoundSetEditorWindow* CRoundSetEditorWindow::sm_pOpen = nullptr;

CRoundSetEditorWindow::CRoundSetEditorWindow(const CJWindow* parent)
    : CJFrameWindow(parent, CJString(RoundsTitleString)), m_pHeader(nullptr), m_pList(nullptr), m_Writeable(false),
      m_ShowErrors(true) {
    // 1.
    sm_pOpen = this;
    AddCloseButton();
    CRoundSet* set = CRoundSet::Active();
    // Only the buttons that change the set check this. Edit, Copy and Copy All work on a set that
    // cannot be written.
    m_Writeable = set && IsObjectPropertiesWritable(set);
    for (CJButton*& button : m_pButtons)
        button = nullptr;

    // 2.
    m_pHeader = new CJHeader(this);
    // Matches the list's width of 500, so the columns line up over the rows.
    m_pHeader->SetWidth(500);
    AddColumns();
    AddChild(m_pHeader, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);

    // 3.
    m_pList = new CJListBox(this, &m_Rows, nullptr, 999999, CJListBox::kSorted);
    m_pList->SetHeader(m_pHeader);
    FillList();
    m_pList->SetSize(500, 360);
    AddChild(m_pList, kWinPosBelow, m_pHeader, kNoCoordinate, 1, 0);
    // Selects the playfield's current round and notifies the window of the change.
    SelectRound(CurrentRoundNumber());

    // 4.
    struct CButtonRow {
        const CJString* title;
        void (CRoundSetEditorWindow::*run)();
    };
    // The entries must stay in the order of m_pButtons, kButtonCount of them. Each title is paired
    // with the method its button runs.
    const CButtonRow rows[kButtonCount] = {
        {&EditButtonString, &CRoundSetEditorWindow::DoEdit},     {&MoveUpButtonString, &CRoundSetEditorWindow::DoMoveUp},
        {&MoveDownButtonString, &CRoundSetEditorWindow::DoMoveDown}, {&InsertButtonString, &CRoundSetEditorWindow::DoNew},
        {&DeleteButtonString, &CRoundSetEditorWindow::DoDelete}, {&CopyButtonString, &CRoundSetEditorWindow::DoCopy},
        {&CopyAllButtonString, &CRoundSetEditorWindow::DoCopyAll}, {&PasteButtonString, &CRoundSetEditorWindow::DoPaste},
    };
    // All buttons are later set to the widest one's width, so the column has even edges.
    int widest = 0;
    for (uint32_t i = 0; i < kButtonCount; ++i) {
        CJButton* button = new CJButton(this, WithArrows(*rows[i].title), nullptr);
        button->SetJustification(kJustifyLeft);
        button->SetCommand(new CObjectFunctionCommand<CRoundSetEditorWindow>(this, rows[i].run));
        // The first button sits right of the list and each later one goes below the one before it.
        if (i == 0)
            AddChild(button, kWinPosRightOf, m_pList, kNoCoordinate, kNoCoordinate, 0);
        else
            AddChild(button, kWinPosBelowPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
        if (button->GetWidth() > widest)
            widest = button->GetWidth();
        m_pButtons[i] = button;
    }
    for (CJButton* button : m_pButtons)
        button->SetWidth(widest);
    // The window grows to take in the ends of the button column.
    GrowToFit(m_pButtons[kButtonCount - 1], kNoCoordinate);
    GrowToFit(m_pButtons[0], kNoCoordinate);
}

// The set is saved on every way out, the game's shutdown included: quitting
// with the window open keeps a reordered set.
CRoundSetEditorWindow::~CRoundSetEditorWindow() {
    // A newer window may have taken the slot, and it must not be cleared then.
    if (sm_pOpen == this)
        sm_pOpen = nullptr;
    if (CRoundSet* set = CRoundSet::Active())
        SaveObjectProperties(set);
}

// Escape closes the window as its close box does, once no control of it took the key.
bool CRoundSetEditorWindow::KeyDown(unsigned int key) {
    // Controls get the key first, so Escape closes the window only when no control used it.
    if (CJFrameWindow::KeyDown(key))
        return true;
    if (key != kEscape)
        return false;
    MarkForClose();
    return true;
}

bool CRoundSetEditorWindow::ParentNotify(CJWindow* child, CNotifyMessage message) {
    // Activating a row opens that round, as the Edit button does.
    if (child == m_pList && message == kNotifyActivated) {
        DoEdit();
        return true;
    }
    return CJFrameWindow::ParentNotify(child, message);
}

void CRoundSetEditorWindow::AddColumns() {
    m_pHeader->AddColumn(&NumberColumnString, 30, nullptr, kJustifyRight, kColumnNumeric, kSortAscending);
    m_pHeader->AddColumn(&CheckPointColumnString, 20, nullptr, kJustifyLeft, kColumnText, kSortAscending);
    m_pHeader->AddColumn(&NameColumnString, 225, nullptr, kJustifyLeft, kColumnText, kSortAscending);
    m_pHeader->AddColumn(&EnvironmentColumnString, 75, nullptr, kJustifyLeft, kColumnText, kSortAscending);
    // The header and RowText must agree on this flag, or the rows gain or lose a cell.
    if (m_ShowErrors)
        m_pHeader->AddColumn(&ErrorsColumnString, 125, nullptr, kJustifyLeft, kColumnText, kSortAscending);
    // A column too narrow for its title in the header's font ("CP", "Environment")
    // grows to show it whole; the name column, the widest, gives the room back.
    CFont* font = m_pHeader->GetFont();
    int grown = 0;
    // With no font, no column is adjusted. room is the title's width plus both margins plus 1. For
    // example, a 14-pixel title with 3-pixel margins needs 21, so a 20-pixel column grows by 1.
    for (uint32_t i = 0; font && i < m_pHeader->GetNumColumns(); ++i) {
        const int room = int(font->GetWidth(m_pHeader->GetColumnName(i))) + 2 * m_pHeader->GetTextMargin() + 1;
        if (m_pHeader->GetColumnWidth(i) < room) {
            grown += room - m_pHeader->GetColumnWidth(i);
            m_pHeader->SetColumnWidth(i, room, false);
        }
    }
    // The name column shrinks by the total growth, so the header's full width stays the same.
    if (grown > 0)
        m_pHeader->SetColumnWidth(kNameColumn, m_pHeader->GetColumnWidth(kNameColumn) - grown, false);
    m_pHeader->RecalculateColumns();
}

// Lists the round's problems joined by ", ". It gives "none" both when there is no round at that
// index and when nothing is wrong.
CJString CRoundSetEditorWindow::ErrorText(CRoundSet* set, uint32_t index) {
    CBrickLayout* round = set ? set->GetRound(index) : nullptr;
    if (!round)
        return CJString("none");
    CRingCounter rings;
    rings.Evaluate(round);
    CBadBricksCounter bad;
    bad.Evaluate(round);
    CJString text;
    if (!rings.GetResult())
        text.AppendStringWithSeparatorIfNeeded(", ", "missing rings");
    // Only the last round (index + 1 equals the count) is checked for extra rings.
    if (index + 1 == set->GetNumItems() && rings.GetHasMoreThan5Rings())
        text.AppendStringWithSeparatorIfNeeded(", ", "Last round has extra rings");
    if (!bad.GetText().IsEmpty())
        text.AppendStringWithSeparatorIfNeeded(", ", bad.GetText().GetCharPtr());
    return text.IsEmpty() ? CJString("none") : text;
}

// Builds tab-separated cells in header order. The number is one-based, and every index divisible
// by 10 gets "*": index 10 gives "11\t*\t". With no round, both the name and environment cells
// stay empty. A background index past the definition list leaves the environment cell empty.
CJString CRoundSetEditorWindow::RowText(CRoundSet* set, uint32_t index, bool showErrors) {
    CBrickLayout* round = set ? set->GetRound(index) : nullptr;
    CJString row;
    row.Format("%u\t%s\t", index + 1, index % 10 == 0 ? "*" : "");
    if (round) {
        row += round->GetDisplayName().GetLocalString();
        row += "\t";
        const CBackgroundDefinitionList& backgrounds = CBackgroundDefinitionList::Instance();
        if (round->GetBackgroundType() < backgrounds.GetNumItems())
            row += GetFileNameFromPathName(backgrounds.GetJString(round->GetBackgroundType()).GetCharPtr());
    } else {
        row += "\t";
    }
    if (showErrors) {
        row += "\t";
        row += ErrorText(set, index);
    }
    return row;
}

void CRoundSetEditorWindow::FillList() {
    // Rows are rebuilt from scratch each time, so every row's number and error cell match the set
    // after any move, insert or delete.
    m_Rows.RemoveAll();
    CRoundSet* set = CRoundSet::Active();
    const uint32_t count = set ? set->GetNumItems() : 0;
    for (uint32_t i = 0; i < count; ++i)
        m_Rows.Add(RowText(set, i, m_ShowErrors), i);
    // Setting the source again makes the list re-read the rebuilt rows.
    m_pList->SetDataSource(&m_Rows, nullptr);
}

// Maps the selected item to the round index stored in its row. Gives -1 when nothing is selected
// or the item lies past the rows.
int CRoundSetEditorWindow::GetSelectedRound() const {
    const int item = m_pList->GetCurSel();
    return item >= 0 && uint32_t(item) < m_Rows.GetNumItems() ? int(m_Rows.GetData(uint32_t(item))) : -1;
}

void CRoundSetEditorWindow::SelectRound(uint32_t index) {
    // Finds the row holding that round index. Does nothing when none does.
    const int item = m_Rows.Find(index);
    if (item >= 0)
        m_pList->SetCurSel(uintptr_t(item), kNotifyParentOfChange);
}

void CRoundSetEditorWindow::Swap(unsigned int a, unsigned int b) {
    CRoundSet* set = CRoundSet::Active();
    if (!set)
        return;
    set->Swap(a, b);
    // The current round number follows the swapped round. If current is 3 and rounds 3 and 2 swap,
    // current becomes 2.
    const uint32_t current = CurrentRoundNumber();
    if (current == a)
        SetCurrentRoundNumber(b);
    else if (current == b)
        SetCurrentRoundNumber(a);
    FillList();
}

void CRoundSetEditorWindow::DoMoveUp() {
    const int selected = GetSelectedRound();
    // Round 0 has nothing above it.
    if (!m_Writeable || selected <= 0)
        return;
    Swap(uint32_t(selected), uint32_t(selected - 1));
    // Selects the moved round again at its new index, since FillList rebuilt the rows.
    SelectRound(uint32_t(selected - 1));
    m_pList->CenterSelection();
}

void CRoundSetEditorWindow::DoMoveDown() {
    const int selected = GetSelectedRound();
    // The last row has nothing below it.
    if (!m_Writeable || selected < 0 || uint32_t(selected) + 1 >= m_Rows.GetNumItems())
        return;
    Swap(uint32_t(selected), uint32_t(selected + 1));
    SelectRound(uint32_t(selected + 1));
    m_pList->CenterSelection();
}

void CRoundSetEditorWindow::DoNew() {
    CRoundSet* set = CRoundSet::Active();
    if (!m_Writeable || !set)
        return;
    const int selected = GetSelectedRound();
    // With no selection, the new round goes at the end.
    const uint32_t position = selected >= 0 ? uint32_t(selected) : m_Rows.GetNumItems();
    const uint32_t before = set->GetNumItems();
    set->Insert(position, nullptr);
    // The current number moves up only if the set really grew and the new round landed strictly
    // before the current one. With current 5 and an insert at 2, current becomes 6.
    if (set->GetNumItems() > before && position < CurrentRoundNumber())
        SetCurrentRoundNumber(CurrentRoundNumber() + 1);
    FillList();
}

void CRoundSetEditorWindow::DoDelete() {
    CRoundSet* set = CRoundSet::Active();
    const int selected = GetSelectedRound();
    // Refuses to remove the only round or the playfield's current round.
    if (!m_Writeable || !set || selected < 0 || set->GetNumItems() <= 1 || uint32_t(selected) == CurrentRoundNumber())
        return;
    set->Delete(uint32_t(selected));
    // With current 4, deleting round 1 makes current 3.
    if (uint32_t(selected) < CurrentRoundNumber())
        SetCurrentRoundNumber(CurrentRoundNumber() - 1);
    FillList();
}

void CRoundSetEditorWindow::DoEdit() {
    const int selected = GetSelectedRound();
    if (selected < 0)
        return;
    const CPlayerStatsForRoundSet* progress = CStats::Instance()->GetCurrentPlayerStats();
    // The highest completed round is read as a signed 32-bit value, so an all-ones value gives -1
    // and reachable 0. With no stats, only round 0 may be opened.
    const int64_t reachable = progress ? int64_t(int32_t(progress->m_HighestRoundCompleted)) + 1 : 0;
    if (selected > reachable)
        return;
    const uint32_t round = uint32_t(selected);
    const bool other = round != CurrentRoundNumber();
    // The window closes either way. The level editor is asked for a round only when it differs
    // from the current one.
    MarkForClose();
    if (other)
        CBrickLayoutEditorWindow::EditRound(round);
}

void CRoundSetEditorWindow::DoCopy() {
    CRoundSet* set = CRoundSet::Active();
    const int selected = GetSelectedRound();
    // Copies just the selected round object. No write check is needed, because the set is not
    // changed.
    if (set && selected >= 0 && uint32_t(selected) < set->GetNumItems())
        CObjectClipboard::Instance()->CopyToClipboard(set->GetRound(uint32_t(selected)));
}

void CRoundSetEditorWindow::DoCopyAll() {
    if (CRoundSet* set = CRoundSet::Active())
        CObjectClipboard::Instance()->CopyToClipboard(set);
}

// A set of separate round files names its rounds by list name, so a pasted
// round has no file to go to there: the paste is refused and nothing changes.
void CRoundSetEditorWindow::DoPaste() {
    CRoundSet* set = CRoundSet::Active();
    if (!m_Writeable || !set)
        return;
    CObjectClipboard* clipboard = CObjectClipboard::Instance();
    // The clipboard's class is checked before the set's kind, so unrelated clipboard contents are
    // ignored silently. Only a round or set pasted into a separate-files set plays the error
    // sound.
    CClassInfo* kind = clipboard->GetClassInfoFromClipboardObject();
    const bool round = kind && kind->IsA(CBrickLayout::SGetClassInfo());
    const bool roundSet = kind && kind->IsA(CRoundSet::SGetClassInfo());
    if (!round && !roundSet)
        return;
    if (set->IsA(CRoundSetSeparateFiles::SGetClassInfo())) {
        PlayErrorSound();
        return;
    }
    CObject* pasted = clipboard->GetObjectFromClipboard(false);
    if (!pasted)
        return;
    const int selected = GetSelectedRound();
    const uint32_t position = selected >= 0 ? uint32_t(selected) : m_Rows.GetNumItems();
    uint32_t count = 0;
    // The object's own class is checked again. A pasted round goes into the set itself and is not
    // deleted.
    if (round && pasted->IsA(CBrickLayout::SGetClassInfo())) {
        set->Insert(position, static_cast<CBrickLayout*>(pasted));     // the set keeps it
        count = 1;
    } else {
        if (pasted->IsA(CRoundSet::SGetClassInfo())) {
            CRoundSet* source = static_cast<CRoundSet*>(pasted);
            // Each round of a pasted set is cloned in after the previous one, and missing rounds
            // are skipped. The pasted set is then deleted, including when it turns out to be
            // neither a round nor a set.
            for (uint32_t i = 0; i < source->GetNumItems(); ++i) {
                CBrickLayout* original = source->GetRound(i);
                if (!original)
                    continue;
                set->Insert(position + count, static_cast<CBrickLayout*>(original->CloneObject(__FILE__, __LINE__)));
                ++count;
            }
        }
        delete pasted;
    }
    if (!count)
        return;
    // With current 5 and three rounds pasted at 2, current becomes 8.
    if (CurrentRoundNumber() > position)
        SetCurrentRoundNumber(CurrentRoundNumber() + count);
    FillList();
}
