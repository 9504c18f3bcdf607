#pragma once
// The options page: the sound, video and controls dialogs, the user manual,
// the high scores (outside a game), the round editor, the credits, and Done.
// Opened from the main menu and the pause menu, each of which it shows again
// when closed.

#include "windows/MenuWindow.h"

class CJButton;

class CBrixelonOptionsMenu : public CMenuWindow {
public:
    explicit                CBrixelonOptionsMenu(const CJWindow* parent);
                            ~CBrixelonOptionsMenu() override {}

    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    CJButton*               GetSoundButton() const      { return m_pSoundButton; }
    CJButton*               GetVideoButton() const      { return m_pVideoButton; }
    CJButton*               GetControlsButton() const   { return m_pControlsButton; }
    CJButton*               GetUserManualButton() const { return m_pUserManualButton; }
    CJButton*               GetEditRoundButton() const  { return m_pEditRoundButton; }
    CJButton*               GetHighScoresButton() const { return m_pHighScoresButton; }   // null in a game
    CJButton*               GetCreditsButton() const    { return m_pCreditsButton; }
    CJButton*               GetDoneButton() const       { return m_pDoneButton; }

private:
    CJButton*               m_pSoundButton;
    CJButton*               m_pVideoButton;
    CJButton*               m_pControlsButton;
    CJButton*               m_pUserManualButton;
    CJButton*               m_pEditRoundButton;
    CJButton*               m_pHighScoresButton;
    CJButton*               m_pCreditsButton;
    CJButton*               m_pDoneButton;
};
