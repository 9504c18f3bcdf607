// The player editor: name, ship with its "<" and ">" and the tutorial reset;
// a new player joins the statistics only when saved.

#include "shell/PlayerEditWindow.h"

#include "foundation/LocalizedText.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "playfield/PlayerAI.h"
#include "shell/Brixelon.h"
#include "shell/PlayerSelectWindow.h"
#include "shell/Stats.h"
#include "shell/StatsDisplayWindow.h"
#include "shell/Tutorial.h"
#include "windows/Button.h"
#include "windows/Edit.h"
#include "windows/MessageBox.h"
#include "windows/SpriteWindow.h"
#include "windows/Static.h"

namespace {

CTranslatedJString NameLabel("Name:");
CTranslatedJString ResetTutorialTitle("Reset Tutorial");
CTranslatedJString ResetTutorialToolTip("Click to re-start the tutorial from the beginning and show each tutorial "
                                        "lesson the next time it is relevant.");
CTranslatedJString SaveTitle("Save");
CTranslatedJString CancelTitle("Cancel");
CTranslatedJString IncompleteTitle("Incomplete Player");
CTranslatedJString IncompleteText("You must enter a name for the new player.");
CTranslatedJString EditPlayerTitle("Edit Player");

// A preview ship of the sequence: no controls, one update so that its parts are built.
CLayeredSprite* MakeShip(uint32_t sequence) {
    CLayeredSprite* ship = new CLayeredSprite;
    // The null argument gives the preview ship no controls.
    CPlayerAI* player = new CPlayerAI(ship, nullptr, sequence);
    ship->AttachAI(player);
    // A single zero-time update builds the sprite's parts, so the ship shows before any frame
    // runs.
    player->Update(ship, 0);
    return ship;
}

} // namespace

CPlayerEditWindow::CPlayerEditWindow(const CJWindow* parent, const CJString& title, CPlayerStats* player)
    : CMenuWindow(parent, title), m_pResetTutorial(nullptr), m_pPlayer(player), m_OwnsPlayer(false),
      m_NewPlayer(false) {
    // Without a player, a fresh default record is made; this window owns it until Save hands it to
    // the statistics.
    if (!m_pPlayer) {
        m_pPlayer = new CPlayerStats;
        m_pPlayer->ResetToDefault();
        // Starting with an empty name means SaveIfNamed refuses a new player until a name is
        // typed.
        m_pPlayer->m_Name = "";
        m_OwnsPlayer = true;
        m_NewPlayer = true;
    }
    // A ship art the data no longer holds starts at the first sequence, as the playfield does.
    const int art = DefaultSequenceList.Find(m_pPlayer->m_ShipArt);
    // Find gives a negative index for art the list does not hold.
    m_Ship = art < 0 ? 0u : uint32_t(art);

    m_pNameLabel = new CJStatic(this, CJString(NameLabel));
    AddChild(m_pNameLabel, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);
    m_pNameEdit = new CJEdit(this, m_pPlayer->m_Name);
    m_pNameEdit->SetWidth(kNameWidth);
    AddChild(m_pNameEdit, kWinPosRightOfPreviousCentered, nullptr, kNoCoordinate, kNoCoordinate, 0);

    CJWindow* above = m_pNameEdit;
    // Only an existing player has a tutorial history to reset.
    if (!m_NewPlayer) {
        m_pResetTutorial = new CJButton(this, CJString(ResetTutorialTitle), nullptr);
        m_pResetTutorial->SetToolTip(&ResetTutorialToolTip, kToolTipToDisplayWindow);
        AddChild(m_pResetTutorial, kWinPosBelowCentered, above, kNoCoordinate, kNoCoordinate, 0);
        m_pResetTutorial->CenterHorizontally();         // in the page as it is now, not yet on the screen
        // The button is enabled only while the history holds something to reset.
        m_pResetTutorial->SetEnabled(CTutorialHistory::GetHistory(m_pPlayer)->ContainsSomething());
        above = m_pResetTutorial;
    }

    m_pShipView = new CSpriteWindow(this, MakeShip(m_Ship));
    AddChild(m_pShipView, kWinPosBelowCentered, above, kNoCoordinate, kNoCoordinate, 0);
    m_pShipView->CenterHorizontally();
    m_pNextShip = new CJButton(this, ">", nullptr);
    AddChild(m_pNextShip, kWinPosRightOf, m_pShipView, kNoCoordinate, kNoCoordinate, 0);
    // Lines up the bottoms of the button and the ship view.
    m_pNextShip->SetYPos(m_pShipView->GetPos().bottom - m_pNextShip->GetHeight());
    m_pPreviousShip = new CJButton(this, "<", nullptr);
    AddChild(m_pPreviousShip, kWinPosLeftOf, m_pShipView, kNoCoordinate, kNoCoordinate, 0);
    m_pPreviousShip->SetYPos(m_pShipView->GetPos().bottom - m_pPreviousShip->GetHeight());

    m_pSave = new CJButton(this, CJString(SaveTitle), nullptr);
    AddChild(m_pSave, kWinPosBelow, m_pShipView, kNoCoordinate, 6, 0);
    m_pCancel = new CJButton(this, CJString(CancelTitle), nullptr);
    AddChild(m_pCancel, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    ArrangeDialogButtons(m_pSave, m_pCancel, 0, true, true, -999);

    ActivateChild(m_pNameEdit);
    SetDefaultButton(m_pSave);
    SetCancelButton(m_pCancel);
}

CPlayerEditWindow::~CPlayerEditWindow() {
    // Once Save has added the player to the statistics, m_OwnsPlayer is false and the record is
    // not deleted here.
    if (m_OwnsPlayer)
        delete m_pPlayer;
}

bool CPlayerEditWindow::IsSelectableShip(uint32_t sequence) {
    // The name is a path below the resources folder; a leading "/" lets a
    // top-level "Selectable Player Ships" folder count as well.
    CJString path("/");
    path += DefaultSequenceList.GetString(sequence);
    return path.FindStringNoCase(kSelectableShips) >= 0;
}

uint32_t CPlayerEditWindow::FindSelectableShip(uint32_t from, int step) {
    const uint32_t count = DefaultSequenceList.GetNumItems();
    // An empty list keeps the current choice.
    if (!count)
        return from;
    // Example: with count 5, from 4 and step +1, the loop tries 0, 1, 2, 3 and finally 4 itself;
    // if none is selectable, it returns 4 unchanged.
    uint32_t ship = from < count ? from : 0;
    // One full turn of the list at most: with no selectable ship the choice stays.
    for (uint32_t tried = 0; tried < count; ++tried) {
        if (step < 0)
            ship = ship == 0 ? count - 1 : ship - 1;
        else
            ship = ship + 1 >= count ? 0 : ship + 1;
        if (IsSelectableShip(ship))
            return ship;
    }
    return from;
}

void CPlayerEditWindow::ChangeShip(int step) {
    const uint32_t ship = FindSelectableShip(m_Ship, step);
    // No other selectable ship was found, so the preview is not rebuilt.
    if (ship == m_Ship)
        return;
    m_Ship = ship;
    RefreshShip();
}

void CPlayerEditWindow::RefreshShip() {
    // Each change builds a new preview ship for the view.
    m_pShipView->SetSprite(MakeShip(m_Ship));
}

bool CPlayerEditWindow::Save() {
    // The name is stored untrimmed; SaveIfNamed trims only a copy for its empty check.
    m_pPlayer->m_Name = m_pNameEdit->GetTitleJ();
    m_pPlayer->m_ShipArt = DefaultSequenceList.GetString(m_Ship);
    CStats* stats = CStats::Instance();
    // Without statistics the edits stay in the player record but nothing is added or written.
    if (!stats)
        return false;
    if (m_OwnsPlayer) {
        stats->AddPlayer(m_pPlayer);
        m_OwnsPlayer = false;
    }
    const bool written = stats->Save();
    CPlayerAI* ship = CPlayerAI::Active();
    // Only the live ship of the current player changes, and only in game mode.
    if (pBrixelonTheGame && pBrixelonTheGame->IsGameMode() && ship && stats->GetCurrentPlayer() == m_pPlayer)
        ship->ChangeShip(m_Ship);
    // The write result is returned, but SaveIfNamed reports true whenever a name was present.
    return written;
}

void CPlayerEditWindow::Done() {
    // A new player goes back to the player select page; an edit just closes.
    if (m_NewPlayer)
        CloseThisAndOpen(new CPlayerSelectWindow(this), true);
    else
        Close();
}

bool CPlayerEditWindow::SaveIfNamed() {
    CJString name(m_pNameEdit->GetTitleJ());
    name.LTrim();
    name.RTrim();
    // A name of only spaces counts as empty: focus returns to the edit and a message box explains
    // why.
    if (name.IsEmpty()) {
        ActivateChild(m_pNameEdit);
        CJMessageBox* box = new CJMessageBox(this, &IncompleteTitle, &IncompleteText, nullptr, nullptr, nullptr, false);
        OpenModalWindow(box, kWinPosCentered);
        return false;
    }
    Save();
    return true;
}

bool CPlayerEditWindow::ParentNotify(CJWindow* child, CNotifyMessage message) {
    if (message != kNotifyActivated || !child)
        return CMenuWindow::ParentNotify(child, message);
    if (child == m_pCancel) {
        Done();
    } else if (child == m_pSave) {
        if (SaveIfNamed())
            Done();
    } else if (child == m_pResetTutorial) {
        CTutorialHistory* history = CTutorialHistory::GetHistory(m_pPlayer);
        history->Reset();
        // After Reset the button is enabled again only if the history still holds something.
        m_pResetTutorial->SetEnabled(history->ContainsSomething());
    } else if (child == m_pNextShip) {
        ChangeShip(+1);
    } else if (child == m_pPreviousShip) {
        ChangeShip(-1);
    } else {
        return CMenuWindow::ParentNotify(child, message);
    }
    return true;
}

namespace {

CJWindow* MakePlayerEditor(const CJWindow* parent, uint32_t player) {
    CStats* stats = CStats::Instance();
    // An out-of-range index or missing statistics gives the player list a null editor.
    if (!stats || player >= stats->GetNumPlayers())
        return nullptr;
    return new CPlayerEditWindow(parent, CJString(EditPlayerTitle), stats->GetPlayerStats(player));
}

// The player list edits its players with this window.
struct CPlayerEditorMakerInstaller {
    // The static object installs the maker during static initialisation, before any list window
    // asks for it.
    CPlayerEditorMakerInstaller() { CPlayerListWindow::SetPlayerEditorMaker(MakePlayerEditor); }
} s_PlayerEditorMakerInstaller;

} // namespace
