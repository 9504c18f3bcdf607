// The resume page: the message, then Cancel and Resume Play as a pair about
// the page's centre; Resume is the default.

#include "shell/ResumeGameMenu.h"

#include "foundation/LocalizedText.h"
#include "shell/Brixelon.h"
#include "shell/RoundSetMenu.h"
#include "windows/Button.h"
#include "windows/Static.h"

namespace {

CTranslatedJString ResumeTitle("Resume Game");
CTranslatedJString PlayerText("The selected player has a previously suspended game.  Press \"Resume Play\" to resume "
                              "the previous game.");
CTranslatedJString RoundSetText("The selected round set has a previously suspended game.  Press \"Resume Play\" to "
                                "resume the previous game.");
CTranslatedJString CancelTitle("&Cancel");
CTranslatedJString ResumeButtonTitle("&Resume Play");

} // namespace

CResumeGameMenu::CResumeGameMenu(const CJWindow* parent, bool roundSetMessage)
    : CMenuWindow(parent, CJString(ResumeTitle)) {
    AddCloseButton();
    m_pText = new CJStatic(this, CJString(roundSetMessage ? RoundSetText : PlayerText));
    m_pText->SetMaxSize(kTextWidth, CJStatic::kNoLimit);
    AddChild(m_pText, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);

    m_pCancel = new CJButton(this, CJString(CancelTitle), nullptr);
    AddChild(m_pCancel, kWinPosBelowCentered, m_pText, kNoCoordinate, kNoCoordinate, 0);
    m_pCancel->CenterHorizontally();                    // in the page as it is now, not yet on the screen
    m_pCancel->SetXPos(m_pCancel->GetPos().left - (m_pCancel->GetWidth() + GetSpacing()) / 2);
    m_pResume = new CJButton(this, CJString(ResumeButtonTitle), nullptr);
    AddChild(m_pResume, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);

    ActivateChild(m_pResume);
    SetDefaultButton(m_pResume);
    SetCancelButton(m_pCancel);
}

bool CResumeGameMenu::ParentNotify(CJWindow* child, CNotifyMessage message) {
    if (message == kNotifyActivated && child == m_pCancel) {
        Close();
        return true;
    }
    if (message == kNotifyActivated && child == m_pResume) {
        DoNotShowThePreviusWindowWhenThisOneCloses();
        Close();
        if (pBrixelonTheGame)
            pBrixelonTheGame->ResumeGameForCurrentUser();
        return true;
    }
    return CMenuWindow::ParentNotify(child, message);
}

namespace {

CMenuWindow* MakeResumeGameMenu(const CJWindow* parent) {
    return new CResumeGameMenu(parent, true);
}

// The round-set page goes on to this page when the chosen set has a suspended game.
struct CResumeGameMenuMakerInstaller {
    CResumeGameMenuMakerInstaller() { CSelectRoundSetMenu::SetResumeGameMenuMaker(MakeResumeGameMenu); }
} s_ResumeGameMenuMakerInstaller;

} // namespace
