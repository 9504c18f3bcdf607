#pragma once
// The page that opens over a running game when the player pauses it. While it
// (or any window) is open the playfield stands still; "&Continue" closes it
// and the round resumes with its count-down. The board shows a blinking
// "Timeout" while the page is up.

#include "windows/MenuWindow.h"

class CJButton;

class CBrixelonPauseMenu : public CMenuWindow {
public:
    static constexpr int kWidth = 240, kHeight = 120;

    explicit                CBrixelonPauseMenu(const CJWindow* parent);
                            ~CBrixelonPauseMenu() override;

    static uint32_t         GetNumOpen()                { return s_NumOpen; }   // pages alive now

    CJButton*               GetContinueButton() const   { return m_pContinue; }

private:
    void                    Continue();

    CJButton*               m_pContinue;                // a child; not owned

    static uint32_t         s_NumOpen;
};
