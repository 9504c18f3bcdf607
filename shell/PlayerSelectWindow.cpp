// The player selection: one 230-pixel button per player, "New Player" centred
// below them, the current player's button the default.

#include "shell/PlayerSelectWindow.h"

#include "foundation/LocalizedText.h"
#include "shell/NewGameMenu.h"
#include "shell/PlayerEditWindow.h"
#include "shell/ResumeGameMenu.h"
#include "shell/RoundSetList.h"
#include "shell/RoundSetMenu.h"
#include "shell/Stats.h"
#include "windows/Button.h"

namespace {

CTranslatedJString SelectPlayerTitle("Select Player");
CTranslatedJString NewPlayerTitle("New Player");

} // namespace

CPlayerSelectWindow::CPlayerSelectWindow(const CJWindow* parent) : CMenuWindow(parent, CJString(SelectPlayerTitle)) {
    AddCloseButton();
    CStats* stats = CStats::Instance();
    // With no statistics the count is zero, so the loop below never uses the null pointer.
    const uint32_t players = stats ? stats->GetNumPlayers() : 0;
    for (uint32_t i = 0; i < players; ++i) {
        CJButton* button = new CJButton(this, stats->GetPlayerStats(i)->m_Name, nullptr);
        button->SetWidth(kPlayerButtonWidth);
        // The first button goes to the top left and each later one below the one before, so the
        // stacking matches m_PlayerButtons, whose index ParentNotify turns back into a player.
        AddChild(button, i ? kWinPosBelowPrevious : kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);
        m_PlayerButtons.Add(button);
    }
    m_pNewPlayer = new CJButton(this, CJString(NewPlayerTitle), nullptr);
    AddChild(m_pNewPlayer, kWinPosBelowPreviousCentered, nullptr, kNoCoordinate, 6, 0);
    m_pNewPlayer->CenterHorizontally();                 // the page may have grown after the placing
    // With kMostPlayersForANewOne at 12, twelve players still leave the button enabled; thirteen
    // grey it out.
    m_pNewPlayer->SetEnabled(players <= kMostPlayersForANewOne);

    if (players) {
        const uint32_t current = stats->GetCurrentPlayerIndex();
        // A stored index out of range, such as 5 with 3 players, falls back to the first button.
        CJButton* button = m_PlayerButtons[current < players ? current : 0];
        SetDefaultButton(button);
        ActivateChild(button);
    }
    SetCancelButton(GetCloseButton());
    CJWindow::ShowFocusRect = true;
}

bool CPlayerSelectWindow::ParentNotify(CJWindow* child, CNotifyMessage message) {
    // Only activation of an actual child is handled here; everything else goes to the base menu.
    if (message != kNotifyActivated || !child)
        return CMenuWindow::ParentNotify(child, message);
    if (child == m_pNewPlayer) {
        // A null player makes the editor create a new one; this page is closed, whereas choosing a
        // player only hides it.
        CloseThisAndOpen(new CPlayerEditWindow(this, CJString(NewPlayerTitle), nullptr), true);
        return true;
    }
    for (uint32_t i = 0; i < m_PlayerButtons.GetCount(); ++i)
        if (child == m_PlayerButtons[i]) {
            PlayerChosen(i);
            return true;
        }
    return CMenuWindow::ParentNotify(child, message);
}

void CPlayerSelectWindow::PlayerChosen(uint32_t player) {
    CStats* stats = CStats::Instance();
    stats->SelectCurrentPlayer(player);
    CRoundSetList* sets = CRoundSetList::Instance();
    // Several round sets take precedence over a suspended game; the resume page made here gets
    // false, so its text names the player.
    if (sets && sets->GetNumItems() > 1)
        HideThisAndOpen(new CSelectRoundSetMenu(this, false), true);
    else if (stats->GetCurrentPlayerStats()->m_pSuspendedGame)
        HideThisAndOpen(new CResumeGameMenu(this, false), true);
    else
        HideThisAndOpen(new CNewGameMenu(this), true);
}
