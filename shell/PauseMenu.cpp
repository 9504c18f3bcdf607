// CBrixelonPauseMenu: the page over a paused game.

#include "shell/PauseMenu.h"

#include "drawing/Font.h"
#include "foundation/LocalizedText.h"
#include "playfield/DavUVidoza.h"
#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "shell/MainMenuOptions.h"
#include "shell/OptionsMenu.h"
#include "shell/Stats.h"
#include "shell/StatsDisplayWindow.h"
#include "windows/Button.h"
#include "windows/MessageBox.h"
#include "windows/WindowCommands.h"

namespace {

CTranslatedJString PauseString("Pause");
CTranslatedJString TimeoutString("Timeout");
// The %d[MostRings] field is filled by text replacement in the constructor, not by a printf-style
// call.
CTranslatedJString HistoricRingsString("Your historic best ring count for this round is %d[MostRings] rings.");
CTranslatedJString OptionsString("&Options");
CTranslatedJString HighScoresString("&High Scores");      // when the data has no menu options
CTranslatedJString RestartRoundString("&Restart Round");
CTranslatedJString AbortGameString("&Abort Game");
CTranslatedJString SuspendGameString("&Suspend Game");
CTranslatedJString ContinueString("&Continue");
CTranslatedJString KeepPlayingString("Keep &Playing");
CTranslatedJString EndGameTitle("End Game Confirmation");
CTranslatedJString EndGameText("Would you like to suspend this game so it can be continued later?");
CTranslatedJString EndGameString("&End Game");
CTranslatedJString SuspendTitle("Suspend Game Confirmation");
CTranslatedJString SuspendText("This option will stop the game in progress and allow you to continue playing it at "
                               "a later time.  When you continue later, you will have to re-start from the "
                               "beginning of this round.  Your score and the number of Spare Orbs and rings will "
                               "be reset to the number you had when this round began.");
CTranslatedJString RestartTitle("Restart Round Confirmation");
CTranslatedJString RestartText("This option will reset the current round back to its initial state.  You will lose "
                               "all the points you have earned so far on this round.  You will also lose all rings "
                               "and extra spare orbs you have collected on this round. You will not regain any "
                               "spare orbs you have lost.  You will have to re-start from the beginning of this "
                               "round.");
CTranslatedJString SuspendedTitle("Game Suspended");
CTranslatedJString SuspendedText("Your game has been suspended.  Use the \"Play Game\" option to resume it at any "
                                 "time.");

// This must match the field in HistoricRingsString character for character, or ReplaceAllStrings
// finds nothing and the raw field is shown.
const char kMostRingsField[] = "%d[MostRings]";
const uint32_t kBlankLinesBeforeHistory = 4;

// The most rings the player ever found on the round being played, 0 when the
// round was never completed.
uint32_t HistoricRingsOfCurrentRound() {
    CPlayfield* playfield = CPlayfield::Instance();
    CStats* stats = CStats::Instance();
    CPlayerStatsForRoundSet* record = stats ? stats->GetCurrentPlayerStats() : nullptr;
    if (!playfield || !record)
        return 0;
    const uint32_t round = playfield->GetRoundNumber();
    // A round never completed reports 0 even if a ring count is stored, and 0 tells the
    // constructor to add no history line at all.
    return record->GetWasRoundCompleted(round) ? record->GetMostRingsFound(round) : 0;
}

// The column's first button goes to the client area's top-left (the close
// button came before it), each later one below the one before.
CJButton* AddColumnButton(CJWindow* page, const CJString& title, int extraWidth, bool first = false) {
    CJButton* button = new CJButton(page, title, nullptr);
    if (extraWidth)
        button->SetWidth(button->GetWidth() + extraWidth);
    // Every later button is placed below the previous child, so the call order of AddColumnButton
    // is the column order.
    page->AddChild(button, first ? kWinPosTopLeft : kWinPosBelowPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    return button;
}

} // namespace

// Counts live pages: the constructor adds one and the destructor takes it back.
uint32_t CBrixelonPauseMenu::s_NumOpen = 0;

CBrixelonPauseMenu::CBrixelonPauseMenu(const CJWindow* parent)
    : CMenuWindow(parent, CJString(PauseString)), m_pOptions(nullptr), m_pHighScores(nullptr),
      m_pRestartRound(nullptr), m_pAbortGame(nullptr), m_pSuspendGame(nullptr), m_pContinue(nullptr) {
    ++s_NumOpen;
    AddCloseButton();

    if (CDavUVidoza* board = CDavUVidoza::Instance()) {
        board->Set(&TimeoutString, CDavUVidoza::kMedium, 0.0f, true);      // stays until the page goes
        // Rings of 0 mean the round was never completed or nothing is known, and then only
        // "Timeout" is shown.
        if (const uint32_t rings = HistoricRingsOfCurrentRound()) {
            // Four blank lines push the history line down, away from "Timeout".
            for (uint32_t i = 0; i < kBlankLinesBeforeHistory; ++i)
                board->AddBlankLine();
            CJString line(HistoricRingsString);
            CJString count;
            // %u because the count is unsigned.
            count.Format("%u", rings);
            line.ReplaceAllStrings(kMostRingsField, count);
            board->AddLine(&line, CDavUVidoza::kSmall);
        }
    }

    // One answer decides both optional buttons, so Restart Round and Suspend Game are either both
    // present or both absent.
    const bool suspendAllowed = GetIsSuspendAllowedNow();
    CMainMenuOptions* menuOptions = CMainMenuOptions::Instance();
    m_pOptions = AddColumnButton(this, CJString(OptionsString), 0, true);
    // The high scores label comes from the menu options when they exist, otherwise from the
    // built-in string.
    m_pHighScores = AddColumnButton(this, menuOptions ? menuOptions->GetHighScoresText() : CJString(HighScoresString), 0);
    if (suspendAllowed)
        m_pRestartRound = AddColumnButton(this, CJString(RestartRoundString), 0);
    m_pAbortGame = AddColumnButton(this, CJString(AbortGameString), 0);
    if (suspendAllowed)
        m_pSuspendGame = AddColumnButton(this, CJString(SuspendGameString), kSuspendExtraWidth);
    // The stretch runs down to the last column button, which is Suspend when it was added and
    // Abort otherwise.
    m_pOptions->StretchAllToWidestWidth(m_pSuspendGame ? m_pSuspendGame : m_pAbortGame, CJustification(0));

    m_pContinue = new CJButton(this, CJString(ContinueString), nullptr);
    AddChild(m_pContinue, kWinPosBelowPreviousCentered, nullptr, kNoCoordinate, kContinueGap, 0);
    ActivateChild(m_pContinue);
    SetDefaultButton(m_pContinue);
    SetCancelButton(m_pContinue);

    // Centred on the screen the page opens over.
    const CJWindow* screen = parent;
    // Climbs from the parent to the top window. For example, a 300-pixel-wide page over an
    // 800-pixel-wide screen goes to x = (800 − 300) / 2 = 250.
    while (screen && screen->GetParent())
        screen = screen->GetParent();
    if (screen)
        SetXYPos((screen->GetWidth() - GetWidth()) / 2, (screen->GetHeight() - GetHeight()) / 2);
}

CBrixelonPauseMenu::~CBrixelonPauseMenu() {
    --s_NumOpen;
    // Clearing the board removes "Timeout" and any history line.
    if (CDavUVidoza* board = CDavUVidoza::Instance())
        board->Clear();
}

bool CBrixelonPauseMenu::NothingScoredYet() {
    CStats* stats = CStats::Instance();
    // With no statistics this counts as nothing scored, so abort and restart go ahead without
    // asking.
    return !stats || stats->GetCurrentGameStats()->m_PointsScored == 0;
}

CJMessageBox* CBrixelonPauseMenu::OpenConfirmation(const CJString* title, const CJString* text) {
    // Keep Playing is the only button the box starts with; the callers add the action buttons
    // after it.
    CJMessageBox* box = new CJMessageBox(this, title, text, nullptr, &KeepPlayingString, nullptr, false);
    OpenModalWindow(box, kWinPosCentered);
    return box;
}

bool CBrixelonPauseMenu::ParentNotify(CJWindow* child, CNotifyMessage message) {
    if (message != kNotifyActivated || !child)
        return CMenuWindow::ParentNotify(child, message);
    if (child == m_pOptions) {
        HideThisAndOpen(new CBrixelonOptionsMenu(GetParent()), true);
    } else if (child == m_pHighScores) {
        CStatsDisplayWindow* window = new CStatsDisplayWindow(nullptr, -1, nullptr, nullptr);
        HideThisAndOpen(window, true);
        CStatsDisplayWindow::Open(window);              // the one open from now on; already in place
    } else if (child == m_pAbortGame) {
        // With no points to lose, or no suspend to offer instead, the game ends at once; otherwise
        // the box offers Suspend, End Game and Keep Playing.
        if (NothingScoredYet() || !GetIsSuspendAllowedNow()) {
            DoAbortGame();
        } else {
            CJMessageBox* box = OpenConfirmation(&EndGameTitle, &EndGameText);
            box->AddButton(&SuspendGameString, new CJWindowFunctionCommand(this, &CBrixelonPauseMenu::DoSuspendGame));
            box->AddButton(&EndGameString, new CJWindowFunctionCommand(this, &CBrixelonPauseMenu::DoAbortGame));
        }
    } else if (child == m_pRestartRound) {
        // Restarting asks first only once points were scored on this game.
        if (NothingScoredYet()) {
            DoRestartRound();
        } else {
            CJMessageBox* box = OpenConfirmation(&RestartTitle, &RestartText);
            box->AddButton(&RestartRoundString,
                           new CJWindowFunctionCommand(this, &CBrixelonPauseMenu::DoRestartRound));
        }
    } else if (child == m_pSuspendGame) {
        // Suspending always asks first, whatever the score.
        CJMessageBox* box = OpenConfirmation(&SuspendTitle, &SuspendText);
        box->AddButton(&SuspendGameString, new CJWindowFunctionCommand(this, &CBrixelonPauseMenu::DoSuspendGame));
    } else if (child == m_pContinue) {
        Close();
    } else {
        return CMenuWindow::ParentNotify(child, message);
    }
    return true;
}

// Each action closes the page first: with it the board's "Timeout" goes, and
// nothing of the page is touched afterwards.

void CBrixelonPauseMenu::DoAbortGame() {
    // Close comes first, so the board is cleared before the playfield ends the game.
    Close();
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->SetStateGameOver(CPlayfield::kEndAtOnce);
}

void CBrixelonPauseMenu::DoRestartRound() {
    // The round is restarted by saving the suspend state and resuming from it at once, which puts
    // the round back at its start.
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->SaveGameStateToSuspendStructure();
    Close();
    if (pBrixelonTheGame)
        pBrixelonTheGame->ResumeGameForCurrentUser();
}

void CBrixelonPauseMenu::DoSuspendGame() {
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->SaveGameStateToSuspendStructure();
    // The root is fetched while the page is still open, because nothing of the page is used after
    // Close.
    CJWindow* const root = GetRootParent();
    Close();
    if (pBrixelonTheGame)
        pBrixelonTheGame->ActivatMainMenu();
    // The message goes to the root window, as this page is already closed.
    if (root)
        root->MessageBox(CJString(SuspendedTitle), CJString(SuspendedText));
}
