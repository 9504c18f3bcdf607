#pragma once
// The page shown in place of the new game menu when the chosen player (or the
// chosen round set) has a suspended game: resume it, or go back.

#include "windows/MenuWindow.h"

class CJButton;
class CJStatic;

class CResumeGameMenu : public CMenuWindow {
public:
    static constexpr unsigned int kTextWidth = 500;    // the message wraps at this width

    // roundSetMessage: the text names the round set (true) or the player (false).
                            CResumeGameMenu(const CJWindow* parent, bool roundSetMessage);

    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    CJButton*               GetCancelButton() const     { return m_pCancel; }
    CJButton*               GetResumeButton() const     { return m_pResume; }
    CJStatic*               GetText() const             { return m_pText; }

private:
    CJButton*               m_pCancel;
    CJButton*               m_pResume;
    CJStatic*               m_pText;
};
