#pragma once
// The page that opens over a running game when the player pauses it (and over
// the ring-master screen of a coin). While it (or any window) is open the
// playfield stands still. It offers the options, the high scores, restarting
// the round, ending the game, suspending it for later, and continuing. The
// board shows a blinking "Timeout" while the page is up and, on a round the
// player completed before, the most rings ever found on it. A choice that
// would lose points is confirmed in a message box first.

#include <cstdint>

#include "windows/MenuWindow.h"

class CJButton;
class CJMessageBox;

class CBrixelonPauseMenu : public CMenuWindow {
public:
    static constexpr int    kContinueGap = 6;           // font units between the column and Continue
    static constexpr int    kSuspendExtraWidth = 20;    // pixels

    explicit                CBrixelonPauseMenu(const CJWindow* parent);
                            ~CBrixelonPauseMenu() override;     // the board cleared

    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    // The three actions, also the commands of the confirmation boxes' buttons.
    void                    DoAbortGame();
    void                    DoRestartRound();
    void                    DoSuspendGame();

    static uint32_t         GetNumOpen()                { return s_NumOpen; }   // pages alive now

    CJButton*               GetOptionsButton() const    { return m_pOptions; }
    CJButton*               GetHighScoresButton() const { return m_pHighScores; }
    CJButton*               GetRestartRoundButton() const   { return m_pRestartRound; }  // null when not offered
    CJButton*               GetAbortGameButton() const  { return m_pAbortGame; }
    CJButton*               GetSuspendGameButton() const    { return m_pSuspendGame; }  // null when not offered
    CJButton*               GetContinueButton() const   { return m_pContinue; }

private:
    static bool             NothingScoredYet();         // the current game's "Points Scored" is 0
    CJMessageBox*           OpenConfirmation(const CJString* title, const CJString* text);

    CJButton*               m_pOptions;                 // children; not owned
    CJButton*               m_pHighScores;
    CJButton*               m_pRestartRound;
    CJButton*               m_pAbortGame;
    CJButton*               m_pSuspendGame;
    CJButton*               m_pContinue;

    static uint32_t         s_NumOpen;
};
