/*
 * Builds the options page as a column of buttons and routes their activations. The constructor
 * creates the buttons from two parallel tables, skipping high scores during a game, widens the
 * column to a common width and adds Done below it as the default and cancel button. ParentNotify
 * turns each activation into an action: most open another dialog in place of this page, Edit Round
 * closes the page for good and asks the game to switch modes, and anything unrecognised falls
 * through to CMenuWindow.
 */
#include "shell/OptionsMenu.h"

#include "foundation/LocalizedText.h"
#include "shell/Brixelon.h"
#include "shell/Credits.h"
#include "shell/StatsDisplayWindow.h"
#include "shell/VideoOptionsBrixelon.h"
#include "windows/Button.h"
#include "windows/ConfigControlWindow.h"
#include "windows/SoundOptions.h"

namespace {

CTranslatedJString OptionsTitle("Options");
CTranslatedJString SoundTitle("Configure &Sound");
CTranslatedJString VideoTitle("Configure &Video");
CTranslatedJString ControlsTitle("Configure &Controls");
CTranslatedJString UserManualTitle("&User Manual");
CTranslatedJString HighScoresTitle("&High Scores");
CTranslatedJString EditRoundTitle("Edit Round (&F6&)");
CTranslatedJString CreditsTitle("C&redits");
CTranslatedJString DoneTitle("&Done");

bool InGame() {
    return pBrixelonTheGame && pBrixelonTheGame->GetMode() == CBrixelon::kModeGame;
}

} // namespace

CBrixelonOptionsMenu::CBrixelonOptionsMenu(const CJWindow* parent) : CMenuWindow(parent, CJString(OptionsTitle)) {
    // order and titles are matched by index, so a button added to one table must go at the same
    // position in the other; the column is laid out in table order, not in member declaration
    // order.
    CJButton** const order[] = {&m_pSoundButton, &m_pVideoButton, &m_pControlsButton, &m_pUserManualButton,
                                &m_pHighScoresButton, &m_pEditRoundButton, &m_pCreditsButton};
    const CTranslatedJString* const titles[] = {&SoundTitle, &VideoTitle, &ControlsTitle, &UserManualTitle,
                                                &HighScoresTitle, &EditRoundTitle, &CreditsTitle};
    const bool inGame = InGame();
    CJButton* last = nullptr;
    for (size_t i = 0; i < sizeof(order) / sizeof(order[0]); ++i) {
        *order[i] = nullptr;
        if (order[i] == &m_pHighScoresButton && inGame)
            continue;                                   // no high scores in the middle of a game
        // last ends up as the final button created; Credits is never skipped, so that is always
        // the Credits button.
        last = *order[i] = new CJButton(this, CJString(*titles[i]), nullptr);
        AddChild(last, kWinPosBelowPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    }
    // The range runs from the sound button to last, so a skipped high scores slot leaves no gap in
    // the stretching.
    m_pSoundButton->StretchAllToWidestWidth(last, CJustification(0));
    m_pDoneButton = new CJButton(this, CJString(DoneTitle), nullptr);
    // The 6 is the gap between the column and Done.
    AddChild(m_pDoneButton, kWinPosBelowPreviousCentered, nullptr, kNoCoordinate, 6, 0);
    ActivateChild(m_pDoneButton);
    SetDefaultButton(m_pDoneButton);
    SetCancelButton(m_pDoneButton);
}

bool CBrixelonOptionsMenu::ParentNotify(CJWindow* child, CNotifyMessage message) {
    // Only activations of a real child are handled here; every other message goes straight to the
    // base class.
    if (message != kNotifyActivated || !child)
        return CMenuWindow::ParentNotify(child, message);
    if (child == m_pSoundButton) {
        HideThisAndOpen(new CSoundOptions(this), true);
    } else if (child == m_pVideoButton) {
        HideThisAndOpen(new CVideoOptionsBrixelon(this), true);
    } else if (child == m_pControlsButton) {
        // The controls dialog edits player 0's controls, or gets null when there is no game
        // object.
        HideThisAndOpen(new CConfigControlWindow(this, pBrixelonTheGame ? pBrixelonTheGame->GetPlayerControls(0)
                                                                         : nullptr, false),
                        true);
    } else if (child == m_pUserManualButton) {
        OpenReadmeDocument();
    } else if (child == m_pHighScoresButton) {
        CStatsDisplayWindow* window = new CStatsDisplayWindow(nullptr, -1, nullptr, nullptr);
        HideThisAndOpen(window, true);
        CStatsDisplayWindow::Open(window);              // the one open from now on; already in place
    } else if (child == m_pEditRoundButton) {
        // This must come before Close, so that closing does not bring back the window that opened
        // this page.
        DoNotShowThePreviusWindowWhenThisOneCloses();
        Close();
        if (pBrixelonTheGame)
            pBrixelonTheGame->DoConfirmSwitchToEditMode();
    } else if (child == m_pCreditsButton) {
        HideThisAndOpen(new CCreditsWindow(this, "Credits.txt"), true);
    } else if (child == m_pDoneButton) {
        Close();
    } else {
        return CMenuWindow::ParentNotify(child, message);
    }
    return true;
}
