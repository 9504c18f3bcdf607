// The round-in-group page: the group's thumbnails five to a row in a framed
// holder, coins for the rings found, and a label that shows the name of the
// round under the pointer.

#include "shell/RoundInGroupMenu.h"

#include "bricks/BrickLayout.h"
#include "foundation/LocalizedText.h"
#include "framework/Command.h"
#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "shell/NewGameMenu.h"
#include "shell/RoundSet.h"
#include "shell/StartingButtons.h"
#include "shell/Stats.h"
#include "windows/ScreenWindow.h"
#include "windows/Static.h"

namespace {

CTranslatedJString NewGameTitle("New Game Options");
CTranslatedJString StartAtText("Click on the image of the round you would like to start from");
CTranslatedJString AllRingsToolTip("Every ring in this round was collected");

} // namespace

CSelectRoundInGroupMenu::CSelectRoundInGroupMenu(const CJWindow* parent, uint32_t first, uint32_t last)
    : CMenuWindow(parent, CJString(NewGameTitle)) {
    CRoundSet* set = CRoundSet::Active();
    const uint32_t rounds = set ? set->GetNumItems() : 0;
    m_FirstRound = first;
    // Example: with 20 rounds and last 25, m_LastRound becomes 19. With no rounds last is kept,
    // but the loop's rounds test keeps it from running.
    m_LastRound = rounds && last > rounds - 1 ? rounds - 1 : last;
    AddCloseButton();

    m_pStartAtLabel = new CJStatic(this, CJString(StartAtText));
    AddChild(m_pStartAtLabel, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);

    // The box comes back through m_pBox and receives the holder once the buttons are placed.
    m_pHolder = MakeStartingButtonHolder(this, &m_pBox);

    CStats* stats = CStats::Instance();
    CPlayerStatsForRoundSet* record = stats ? stats->GetCurrentPlayerStats() : nullptr;
    CJButton* remembered = nullptr;
    CJButton* rowStart = nullptr;
    for (uint32_t r = m_FirstRound; rounds && r <= m_LastRound; ++r) {
        CJString number;
        CPlayfield::FormatRoundNumber(&number, r);
        CJButton* button = new CJButtonWithTextOnTop(m_pHolder, number);
        // Each button carries its own round number, so a click calls DoStartGame with that round
        // directly.
        button->SetCommand(new CObjectFunctionLParamCommand<CSelectRoundInGroupMenu, uint32_t>(
            this, r, &CSelectRoundInGroupMenu::DoStartGame));
        if (CBrickLayout* round = set->GetRound(r)) {
            button->SetImage(round->GetThumbnail(), false, false);
            const CJString name(round->GetDisplayName().GetLocalString());
            // The tip goes to the screen's display window, which is set to the label further down.
            button->SetToolTip(&name, kToolTipToDisplayWindow);
        }
        // Without a player record the coin shows neither all rings nor any found.
        AddRingsCoin(button, record && record->GetFoundAllRings(r), record ? record->GetMostRingsFound(r) : 0,
                     AllRingsToolTip);
        m_RoundButtons.Add(button);
        // Placement counts from the group's first round, so with five to a row the sixth button
        // starts a new row; rowStart keeps the first button of the current row.
        PlaceStartingButton(m_pHolder, button, r - m_FirstRound, kButtonsPerRow, &rowStart);
        // The round last chosen to start from becomes the default only if it lies within this
        // group.
        if (record && r == record->m_LastSelectedStartingRound)
            remembered = button;
    }
    // Taken once every button has been placed, so the virtual size covers all of them.
    m_pHolder->SetVirtualSize(m_pHolder->GetWidth(), m_pHolder->GetHeight());
    PutStartingButtonHolderInBox(m_pHolder, m_pBox);
    AddChild(m_pBox, kWinPosBelow, m_pStartAtLabel, kNoCoordinate, kNoCoordinate, 0);

    // The two-line placeholder gives the label its height before the text is blanked.
    m_pToolTipLabel = new CJStatic(this, CJString("1\n2"));
    m_pToolTipLabel->SetMaxSize(unsigned(m_pBox->GetWidth()), CJStatic::kNoLimit);
    AddChild(m_pToolTipLabel, kWinPosBelow, m_pBox, kNoCoordinate, kNoCoordinate, 0);
    // As wide as the box, so that a tip longer than the placeholder shows whole.
    m_pToolTipLabel->SetWidth(m_pBox->GetWidth());
    // Turned off so the blanked title and later tips keep the two-line, box-wide size.
    m_pToolTipLabel->SetAutoSize(false);
    m_pToolTipLabel->SetTitleBlank();
    // The destructor takes the display back from this label.
    if (CScreenWindow* screen = CScreenWindow::Active())
        screen->SetToolTipDisplayWindow(m_pToolTipLabel, false);

    if (remembered) {
        SetDefaultButton(remembered);
        m_pHolder->ActivateChild(remembered);
    }
    SetCancelButton(GetCloseButton());
}

CSelectRoundInGroupMenu::~CSelectRoundInGroupMenu() {
    CScreenWindow* screen = CScreenWindow::Active();
    // Cleared only while the label still holds the display, so another page that has taken it
    // meanwhile is left alone.
    if (screen && screen->GetToolTipDisplayWindow() == m_pToolTipLabel)
        screen->SetToolTipDisplayWindow(nullptr, false);
}

void CSelectRoundInGroupMenu::DoStartGame(uint32_t round) {
    CStats* stats = CStats::Instance();
    // Without statistics the game starts at normal difficulty.
    uint32_t difficulty = kDifficultyNormal;
    if (stats) {
        // Stored so the next visit to this page makes this round the default.
        stats->GetCurrentPlayerStats()->m_LastSelectedStartingRound = round;
        difficulty = stats->GetCurrentPlayer()->m_LastSelectedDifficulty;
    }
    // Flagged before Close, as in the resume page's Resume button, so that the close acts on it.
    DoNotShowThePreviusWindowWhenThisOneCloses();
    Close();
    if (pBrixelonTheGame)
        pBrixelonTheGame->StartNewGame(difficulty, round);
}
