// The round-in-group page: the group's thumbnails five to a row in a framed
// holder, coins for the rings found, and a label that shows the name of the
// round under the pointer.

#include "shell/RoundInGroupMenu.h"

#include "bricks/BrickLayout.h"
#include "foundation/LocalizedText.h"
#include "framework/Command.h"
#include "framework/Sequence.h"
#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "shell/NewGameMenu.h"
#include "shell/RoundSet.h"
#include "shell/Stats.h"
#include "windows/BrowsableImageFactory.h"
#include "windows/ScreenWindow.h"
#include "windows/Static.h"

namespace {

CTranslatedJString NewGameTitle("New Game Options");
CTranslatedJString StartAtText("Click on the image of the round you would like to start from");

const char kCoinSequence[] = "Coin";
const float kFaintCoin = 0.3f;

// A coin over the round's button, in its lower-left corner; clicks pass to the button.
CJWindow* AddCoin(CJButton* button) {
    const int index = DefaultSequenceList.Find(kCoinSequence);
    CJWindow* coin = MakeBrowsableImage(button, index >= 0 ? DefaultSequenceList.GetObject(uint32_t(index)) : nullptr);
    if (!coin)
        return nullptr;
    coin->SetEnabled(false);
    button->AddChild(coin, kWinPosBottomLeft, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    return coin;
}

} // namespace

CSelectRoundInGroupMenu::CSelectRoundInGroupMenu(const CJWindow* parent, uint32_t first, uint32_t last)
    : CMenuWindow(parent, CJString(NewGameTitle)) {
    CRoundSet* set = CRoundSet::Active();
    const uint32_t rounds = set ? set->GetNumItems() : 0;
    m_FirstRound = first;
    m_LastRound = rounds && last > rounds - 1 ? rounds - 1 : last;
    AddCloseButton();

    m_pStartAtLabel = new CJStatic(this, CJString(StartAtText));
    AddChild(m_pStartAtLabel, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);

    m_pBox = new CJStaticBox(this, 1, 1);
    m_pBox->SetMargin(2);
    m_pHolder = new CJWindow(m_pBox, "~StartingLevelButtonHolder");
    m_pHolder->SetMargin(2);
    m_pHolder->SetSpacing(2);
    m_pHolder->SetPosAndSize(0, 0, 1, 1);

    CStats* stats = CStats::Instance();
    CPlayerStatsForRoundSet* record = stats ? stats->GetCurrentPlayerStats() : nullptr;
    CJButton* remembered = nullptr;
    CJButton* rowStart = nullptr;
    for (uint32_t r = m_FirstRound; rounds && r <= m_LastRound; ++r) {
        CJString number;
        CPlayfield::FormatRoundNumber(&number, r);
        CJButton* button = new CJButtonWithTextOnTop(m_pHolder, number);
        button->SetCommand(new CObjectFunctionLParamCommand<CSelectRoundInGroupMenu, uint32_t>(
            this, r, &CSelectRoundInGroupMenu::DoStartGame));
        if (CBrickLayout* round = set->GetRound(r)) {
            button->SetImage(round->GetThumbnail(), false, false);
            const CJString name(round->GetDisplayName().GetLocalString());
            button->SetToolTip(&name, kToolTipToDisplayWindow);
        }
        const uint32_t rings = record ? record->GetMostRingsFound(r) : 0;
        if (record && record->GetFoundAllRings(r)) {
            if (CJWindow* coin = AddCoin(button))
                coin->SetToolTipWithChildren(false);
        } else if (rings > 0) {
            if (CJWindow* coin = AddCoin(button))
                coin->SetOpacity(kFaintCoin);
        }
        m_RoundButtons.Add(button);
        if ((r - m_FirstRound) % kButtonsPerRow == 0) {
            m_pHolder->AddChild(button, rowStart ? kWinPosBelow : kWinPosTopLeft, rowStart, kNoCoordinate,
                                kNoCoordinate, kPlacePixels);
            rowStart = button;
        } else {
            m_pHolder->AddChild(button, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, kPlacePixels);
        }
        if (record && r == record->m_LastSelectedStartingRound)
            remembered = button;
    }
    m_pHolder->SetVirtualSize(m_pHolder->GetWidth(), m_pHolder->GetHeight());
    m_pBox->SetPosAndSize(0, 0, m_pHolder->GetWidth() + 4, m_pHolder->GetHeight() + 4);
    m_pBox->AddChild(m_pHolder, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    AddChild(m_pBox, kWinPosBelow, m_pStartAtLabel, kNoCoordinate, kNoCoordinate, 0);

    m_pToolTipLabel = new CJStatic(this, CJString("1\n2"));
    m_pToolTipLabel->SetMaxSize(unsigned(m_pBox->GetWidth()), CJStatic::kNoLimit);
    AddChild(m_pToolTipLabel, kWinPosBelow, m_pBox, kNoCoordinate, kNoCoordinate, 0);
    m_pToolTipLabel->SetAutoSize(false);
    m_pToolTipLabel->SetTitleBlank();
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
    if (screen && screen->GetToolTipDisplayWindow() == m_pToolTipLabel)
        screen->SetToolTipDisplayWindow(nullptr, false);
}

void CSelectRoundInGroupMenu::DoStartGame(uint32_t round) {
    CStats* stats = CStats::Instance();
    uint32_t difficulty = kDifficultyNormal;
    if (stats) {
        stats->GetCurrentPlayerStats()->m_LastSelectedStartingRound = round;
        difficulty = stats->GetCurrentPlayer()->m_LastSelectedDifficulty;
    }
    DoNotShowThePreviusWindowWhenThisOneCloses();
    Close();
    if (pBrixelonTheGame)
        pBrixelonTheGame->StartNewGame(difficulty, round);
}
