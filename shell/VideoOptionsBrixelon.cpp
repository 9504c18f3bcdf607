/*
 * Adds a background detail choice and a full-screen check box to the engine's video options
 * General page and applies their changes. The detail level is read and written through the running
 * game when pBrixelonTheGame is set, and through the free GetBackgroundDetailLevel and
 * SetBackgroundDetailLevel functions otherwise. The choice's entries come from one shared list
 * whose item values 0, 1 and 2 match their positions, so a selection index is stored directly as
 * the level. The check box is reset after each click to the mode the screen frame reports.
 */
#include "shell/VideoOptionsBrixelon.h"

#include "drawing/ScreenFrame.h"
#include "foundation/LocalizedText.h"
#include "foundation/TypedDynamicList.h"
#include "shell/BackgroundDetail.h"
#include "shell/Brixelon.h"
#include "windows/CheckBox.h"
#include "windows/ComboBox.h"
#include "windows/SolidWindow.h"
#include "windows/Static.h"

namespace {

CTranslatedJString BackgroundString("Background:", "the label of the background detail choice");
CTranslatedJString NoBackgroundString("No Background Image", "background detail level 0");
CTranslatedJString StillBackgroundString("Still Background Image", "background detail level 1");
CTranslatedJString AnimatedBackgroundString("Animated Background", "background detail level 2");
CTranslatedJString FullScreenString(" Full Screen", "the check box that switches the screen mode");

const unsigned int kChoiceWidth = 160;

uint32_t CurrentDetailLevel() {
    // The running game's level is preferred so that the choice opens on the level in use.
    return pBrixelonTheGame ? pBrixelonTheGame->GetBackgroundDetailLevel() : GetBackgroundDetailLevel();
}

} // namespace

CDynamicList& CVideoOptionsBrixelon::BackgroundOptionsList() {
    static CDynamicList s_List;
    // The list is filled only while it is empty, so later pages reuse the same three entries
    // instead of adding duplicates.
    if (!s_List.GetNumItems()) {
        s_List.Add(NoBackgroundString, 0u);
        s_List.Add(StillBackgroundString, 1u);
        s_List.Add(AnimatedBackgroundString, 2u);
    }
    return s_List;
}

CVideoOptionsBrixelon::CVideoOptionsBrixelon(const CJWindow* parent)
    : CVideoOptions(parent), m_pBackgroundLabel(nullptr), m_pBackgroundChoice(nullptr), m_pFullScreen(nullptr) {
    CJSolidWindow* panel = GetGeneralPage();
    m_pBackgroundLabel = new CJStatic(panel, BackgroundString);
    panel->AddChild(m_pBackgroundLabel, kWinPosBelowPreviousRightAligned);
    m_pBackgroundChoice = new CJPopUpMenu(panel, &BackgroundOptionsList(), kChoiceWidth, nullptr);
    // The selection is set without notifying the parent, so ParentNotify does not store the
    // current level again during construction.
    m_pBackgroundChoice->SetCurSel(CurrentDetailLevel(), kDoNotNotifyParent);
    panel->AddChild(m_pBackgroundChoice, kWinPosRightOfPrevious);
    m_pFullScreen = new CJCheckBox(panel, FullScreenString, nullptr);
    // The box is placed below the choice rather than below the label, which came earlier.
    panel->AddChild(m_pFullScreen, kWinPosBelow, m_pBackgroundChoice);
    m_pFullScreen->SetValue(CScreenFrame::Instance()->GetFullScreen() ? 1u : 0u);
    // This is called last, once all three controls are on the page.
    FixOkButtonPosition();
}

CVideoOptionsBrixelon::~CVideoOptionsBrixelon() {}

bool CVideoOptionsBrixelon::ParentNotify(CJWindow* child, CNotifyMessage message) {
    // Only an activation of the check box switches the screen mode; other messages from it fall
    // through to the base class.
    if (child == m_pFullScreen && message == kNotifyActivated) {
        if (m_pFullScreen->GetValue())
            SetScreenFullScreen();
        else
            SetScreenWindowed(true);
        // The box shows what the screen reached, not the click.
        m_pFullScreen->SetValue(CScreenFrame::Instance()->GetFullScreen() ? 1u : 0u);
        // A running game is told after the switch, once the box already shows the reached mode.
        if (pBrixelonTheGame)
            pBrixelonTheGame->ChangedResolution();
    } else if (child == m_pBackgroundChoice && message == kNotifyValueChanged) {
        const int level = m_pBackgroundChoice->GetCurSel();
        // A negative selection is ignored; a selection of 2, for example, stores level 2, the
        // animated background.
        if (level >= 0) {
            if (pBrixelonTheGame)
                pBrixelonTheGame->SetBackgroundDetailLevel(uint32_t(level));
            else
                SetBackgroundDetailLevel(uint32_t(level));
        }
    }
    // Every message, handled here or not, is passed on to the base options page.
    return CVideoOptions::ParentNotify(child, message);
}
