// The new game page: difficulty radios, the active round set, and the
// checkpoint thumbnails in a scrolling holder four to a row.

#include "shell/NewGameMenu.h"

#include "bricks/BrickLayout.h"
#include "drawing/Font.h"
#include "foundation/LocalizedText.h"
#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "shell/RoundInGroupMenu.h"
#include "shell/RoundSet.h"
#include "shell/RoundSetList.h"
#include "shell/RoundSetMenu.h"
#include "shell/StartingButtons.h"
#include "shell/Stats.h"
#include "windows/MessageBox.h"
#include "windows/Static.h"

namespace {

CTranslatedJString NewGameTitle("New Game Options");
CTranslatedJString DifficultyLabel("&Difficulty:");
CTranslatedJString EasyTitle("Easy");
CTranslatedJString NormalTitle("Normal");
CTranslatedJString HardTitle("Hard");
CTranslatedJString InsaneTitle("Insane");
CTranslatedJString RoundSetPrefix("Round Set: ");
// The label is created with this text and gets the real set name only at the end of the
// constructor, after the page is laid out.
CTranslatedJString RoundSetPlaceholder("Round Set: Xxxx xxx Xxx");
CTranslatedJString ChangeTitle("Change");
CTranslatedJString ChangeToolTip("Click to select a different set of rounds to play.  Use this to access expansion "
                                 "packs and user made rounds.");
CTranslatedJString StartAtText("Click on the image of the round you would like to start from");
CTranslatedJString AllRingsToolTip("Every ring in this round group was collected");
CTranslatedJString LockedTitle("Round not enabled yet");
CTranslatedJString LockedText("You cannot start from that round because you have not progressed that far in the "
                              "game.  Each time you beat a set of ten rounds, you earn the right to start future "
                              "games at the beginning of the next set of rounds.");

// Name of the picture sequence laid over the button of a checkpoint that can't be chosen yet.
const char kLockedSequence[] = "Locked Checkpoint";

// Null without a stats object; otherwise whatever the stats give for the current player.
CPlayerStatsForRoundSet* PlayerRecord() {
    CStats* stats = CStats::Instance();
    return stats ? stats->GetCurrentPlayerStats() : nullptr;
}

// Last round index of a checkpoint group, clipped to the set's final round. Example: if
// kRoundsPerCheckpoint is 10 and the set has 25 rounds, checkpoint 2 gives 29, clipped to 24. With
// zero rounds nothing is clipped.
uint32_t LastRoundOf(uint32_t checkpoint, uint32_t rounds) {
    const uint32_t last = checkpoint * CNewGameMenu::kRoundsPerCheckpoint + CNewGameMenu::kRoundsPerCheckpoint - 1;
    return rounds && last > rounds - 1 ? rounds - 1 : last;
}

} // namespace

// ---------------------------------------------------------------------------
// CJButtonWithTextOnTop

void CJButtonWithTextOnTop::Draw(COffsetClippedProxyFrame* frame) {
    // The base button draws first; then the title goes into the bottom-right corner, one margin in
    // from the right and bottom edges, with the font height measured without descenders.
    CJButton::Draw(frame);
    if (CFont* font = GetFont()) {
        // The children drew last and left the frame at their own place and clip.
        SetupOffsetAndClipForDrawingThisWindow(frame);
        const int margin = GetMargin();
        DrawTitle(frame, GetWidth() - margin, GetHeight() - int(font->GetHeightWithoutDecenders()) - margin,
                  kJustifyRight);
    }
}

// ---------------------------------------------------------------------------
// CNewGameMenu

CNewGameMenu::CNewGameMenu(const CJWindow* parent) : CMenuWindow(parent, CJString(NewGameTitle)) {
    AddCloseButton();
    // The first group is chosen until a checkpoint button is pressed.
    m_SelectedCheckpoint = 0;

    m_pDifficultyLabel = new CJStatic(this, CJString(DifficultyLabel));
    AddChild(m_pDifficultyLabel, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);
    m_pDifficultyLabel->SetYPos(GetOrigonTop());      // flush with the client area's top
    m_pEasy = new CJRadioButton(this, CJString(EasyTitle), nullptr);
    AddChild(m_pEasy, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    m_pNormal = new CJRadioButton(this, CJString(NormalTitle), m_pEasy);
    AddChild(m_pNormal, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    m_pHard = new CJRadioButton(this, CJString(HardTitle), m_pNormal);
    AddChild(m_pHard, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    m_pInsane = new CJRadioButton(this, CJString(InsaneTitle), m_pHard);
    AddChild(m_pInsane, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    CStats* stats = CStats::Instance();
    CPlayerStats* player = stats ? stats->GetCurrentPlayer() : nullptr;
    // A stored difficulty outside 0 to 3 leaves every radio off, and DoStartGame then falls back
    // to Normal.
    if (player && player->m_LastSelectedDifficulty < 4)
        GetDifficultyButton(player->m_LastSelectedDifficulty)->SetValue(1);

    m_pRoundSetLabel = new CJStatic(this, CJString(RoundSetPlaceholder));
    AddChild(m_pRoundSetLabel, kWinPosBelow, m_pDifficultyLabel, kNoCoordinate, kNoCoordinate, 0);
    m_pChangeButton = nullptr;
    CRoundSetList* sets = CRoundSetList::Instance();
    // The Change button exists only when there is no set list or at most one set; otherwise
    // m_pChangeButton stays null, and the later steps test for that.
    if (!sets || sets->GetNumItems() <= 1) {
        m_pChangeButton = new CJButton(this, CJString(ChangeTitle), nullptr);
        const CJString tip(ChangeToolTip);
        m_pChangeButton->SetToolTip(&tip, kToolTipToDisplayWindow);
        AddChild(m_pChangeButton, kWinPosRightOfPreviousCentered, nullptr, kNoCoordinate, kNoCoordinate, 0);
    }
    m_pStartAtLabel = new CJStatic(this, CJString(StartAtText));
    AddChild(m_pStartAtLabel, kWinPosBelow, m_pRoundSetLabel, kNoCoordinate, kNoCoordinate, 0);

    // The helper makes both the scrolling holder and the box that frames it, returned through
    // m_pBox.
    m_pHolder = MakeStartingButtonHolder(this, &m_pBox);

    CRoundSet* set = CRoundSet::Active();
    CPlayerStatsForRoundSet* record = PlayerRecord();
    const uint32_t rounds = set ? set->GetNumItems() : 0;
    // Round-up division: 25 rounds at 10 per checkpoint give 3 groups. No set means zero rounds
    // and no groups, so the loop below never uses a null set.
    const uint32_t checkpoints = (rounds + kRoundsPerCheckpoint - 1) / kRoundsPerCheckpoint;
    CJButton* remembered = nullptr;
    CJButton* rowStart = nullptr;
    for (uint32_t g = 0; g < checkpoints; ++g) {
        const uint32_t first = g * kRoundsPerCheckpoint, last = LastRoundOf(g, rounds);
        bool fullRings = true;
        uint32_t rings = 0;
        for (uint32_t r = first; r <= last; ++r) {
            // Round 0 counts as having no rings when its first note starts with "No Rings",
            // compared without case, and then it doesn't spoil a full-rings group.
            const bool noRings = r == 0 && set->GetRound(0) &&
                                 set->GetRound(0)->GetNote(0).FindStringNoCase("No Rings") == 0;
            // Without a player record every other round fails this test, so the full-rings mark
            // needs a record.
            if (!noRings && !(record && record->GetFoundAllRings(r)))
                fullRings = false;
            // The coin shows the sum of the best ring count of each round in the group.
            rings += record ? record->GetMostRingsFound(r) : 0;
        }
        CJString number;
        CPlayfield::FormatRoundNumber(&number, first);
        CJButton* button = new CJButtonWithTextOnTop(m_pHolder, number);
        // The button shows the thumbnail of the group's first round.
        if (CBrickLayout* round = set->GetRound(first))
            button->SetImage(round->GetThumbnail(), false, false);
        button->SetToolTip(static_cast<const char*>(nullptr), kToolTipToDisplayWindow);
        // Locked groups still get a working button; pressing it shows the locked message in
        // ParentNotify.
        if (!CheckpointEnabled(g))
            AddPictureOverButton(button, kLockedSequence, true);
        AddRingsCoin(button, fullRings, rings, AllRingsToolTip);
        m_CheckpointButtons.Add(button);
        PlaceStartingButton(m_pHolder, button, g, kButtonsPerRow, &rowStart);
        // The group picked last time becomes the default button below.
        if (record && g == record->m_LastSelectedCheckPoint)
            remembered = button;
    }
    // The virtual size is the full laid-out size of the rows, so whatever the height cap below
    // hides can be reached by scrolling.
    m_pHolder->SetVirtualSize(m_pHolder->GetWidth(), m_pHolder->GetHeight());
    if (m_pHolder->GetHeight() > kVisibleHolderHeight) {
        m_pHolder->SetHeight(kVisibleHolderHeight);
        m_pHolder->SetWidth(m_pHolder->GetWidth() + 16);    // room for the bar beside the rows
    }
    m_pHolder->SetAutoScrollBarsEnabled(true);
    PutStartingButtonHolderInBox(m_pHolder, m_pBox);
    AddChild(m_pBox, kWinPosBelowCentered, m_pStartAtLabel, kNoCoordinate, kNoCoordinate, 0);
    m_pBox->Position(kWinPosBelowCentered, m_pStartAtLabel, kNoCoordinate, kNoCoordinate, 0);

    // Moved only after the box is added, once the rest of the page is laid out.
    if (m_pChangeButton)
        m_pChangeButton->MoveToRightEdgeOfParent();
    CJString title(RoundSetPrefix);
    if (set)
        title += set->GetName();
    m_pRoundSetLabel->SetTitleJ(title);

    if (remembered) {
        SetDefaultButton(remembered);
        m_pHolder->ActivateChild(remembered);
    }
    SetCancelButton(GetCloseButton());
    // Set here and cleared in the destructor, so the flag stays on for as long as this page
    // exists.
    if (pBrixelonTheGame)
        pBrixelonTheGame->SetAFullScreenWindowIsOpen(true);
}

CNewGameMenu::~CNewGameMenu() {
    if (pBrixelonTheGame)
        pBrixelonTheGame->SetAFullScreenWindowIsOpen(false);
}

CJButton* CNewGameMenu::GetDifficultyButton(uint32_t difficulty) const {
    CJButton* const buttons[] = {m_pEasy, m_pNormal, m_pHard, m_pInsane};
    // 0 to 3 give Easy, Normal, Hard and Insane; any other value gives null.
    return difficulty < 4 ? buttons[difficulty] : nullptr;
}

bool CNewGameMenu::CheckpointEnabled(uint32_t checkpoint) {
    // The first group is always open. Group g opens once the last round of group g - 1, index g *
    // kRoundsPerCheckpoint - 1, is completed; without a record only group 0 is open.
    if (checkpoint == 0)
        return true;
    CPlayerStatsForRoundSet* record = PlayerRecord();
    return record && record->GetWasRoundCompleted(checkpoint * kRoundsPerCheckpoint - 1);
}

void CNewGameMenu::DoStartGame() {
    // Normal unless a radio is on; if several were on, the highest wins.
    uint32_t difficulty = 1;
    for (uint32_t d = 0; d < 4; ++d)
        if (GetDifficultyButton(d)->GetValue())
            difficulty = d;
    CStats* stats = CStats::Instance();
    if (CPlayerStats* player = stats ? stats->GetCurrentPlayer() : nullptr)
        player->m_LastSelectedDifficulty = difficulty;
    if (CPlayerStatsForRoundSet* record = PlayerRecord())
        record->SetLastSelectedCheckPoint(m_SelectedCheckpoint);
    const uint32_t first = m_SelectedCheckpoint * kRoundsPerCheckpoint;
    CRoundSet* set = CRoundSet::Active();
    const uint32_t last = LastRoundOf(m_SelectedCheckpoint, set ? set->GetNumItems() : 0);
    // A group the player has completed offers each of its rounds.
    if (PlayerRecord() && PlayerRecord()->GetWasRoundCompleted(last)) {
        HideThisAndOpen(new CSelectRoundInGroupMenu(this, first, last), true);
        return;
    }
    // The page closes without bringing back the one before it, and the game starts from the
    // group's first round.
    DoNotShowThePreviusWindowWhenThisOneCloses();
    Close();
    if (pBrixelonTheGame)
        pBrixelonTheGame->StartNewGame(difficulty, first);
}

bool CNewGameMenu::ParentNotify(CJWindow* child, CNotifyMessage message) {
    if (message == kNotifyFirstDrawn && child == this) {
        // Moved to a fixed height the first time the page is drawn, before the base class handles
        // the same notice.
        SetYPos(kFirstDrawnY);
        return CMenuWindow::ParentNotify(child, message);
    }
    // Only activations of a child are handled below; every other notice goes to the base class.
    if (message != kNotifyActivated || !child)
        return CMenuWindow::ParentNotify(child, message);
    if (child == m_pChangeButton) {
        // With more than one set the page just closes; otherwise it opens the round-set page in
        // its place.
        CRoundSetList* sets = CRoundSetList::Instance();
        if (sets && sets->GetNumItems() > 1)
            Close();
        else
            HideThisAndOpen(new CSelectRoundSetMenu(nullptr, false), true);
        return true;
    }
    // The index of the pressed button is its checkpoint number, as the buttons were added in
    // order.
    for (uint32_t g = 0; g < m_CheckpointButtons.GetCount(); ++g) {
        if (child != m_CheckpointButtons[g])
            continue;
        if (CheckpointEnabled(g)) {
            m_SelectedCheckpoint = g;
            DoStartGame();
        } else {
            // A locked group opens a modal message explaining how groups are opened, and this page
            // stays open.
            CJMessageBox* box = new CJMessageBox(this, &LockedTitle, &LockedText, nullptr, nullptr, nullptr, false);
            OpenModalWindow(box, kWinPosCentered);
        }
        return true;
    }
    return CMenuWindow::ParentNotify(child, message);
}

namespace {

CMenuWindow* MakeNewGameMenu(const CJWindow* parent) {
    return new CNewGameMenu(parent);
}

// The round-set page goes on to this page after a choice.
struct CNewGameMenuMakerInstaller {
    // Runs during static initialisation, handing the round-set page the function it calls to build
    // this page.
    CNewGameMenuMakerInstaller() { CSelectRoundSetMenu::SetNewGameMenuMaker(MakeNewGameMenu); }
} s_NewGameMenuMakerInstaller;

} // namespace
