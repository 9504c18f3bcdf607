// The video options page reached as the player reaches it in the game on its
// shipped data - the main menu's Options, then Configure Video, each clicked
// through the event pump - with its Background list opened by a click on the
// combo's arrow. The list opens over the Done button, in front of every
// window, whole on the screen, and draws its own background: the page and its
// list are held against their golden picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/EventPump.h"
#include "images/Frame.h"
#include "shell/Brixelon.h"
#include "shell/MainMenu.h"
#include "shell/OptionsMenu.h"
#include "shell/RoundSet.h"
#include "shell/VideoOptionsBrixelon.h"
#include "tests/common/FrameClock.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/common/PushedEvents.h"
#include "tests/integration/ProgramGameSuite.h"
#include "tests/integration/ShippedGame.h"
#include "windows/Button.h"
#include "windows/ComboBox.h"
#include "windows/OverlayText.h"
#include "windows/PopUpListBox.h"

using namespace Integration;

namespace {

const float kStep = 1.0f / 60.0f;
const char kBackgroundListGolden[] = "tests/integration/golden/configure-video-background-list.png";

class VideoOptionsPicture : public CProgramGameSuite<CProgramGame> {
protected:
    void SetUp() override {
        CloseWindows();
        // The main menu's round plays from the set the current player's
        // selection names, not from a set an earlier suite put in place.
        m_pPreviousSet = CRoundSet::Active();
        CRoundSet::SetActive(nullptr);
        m_ShowedFocus = CJWindow::ShowFocusRect;
        CJWindow::ShowFocusRect = false;
    }
    void TearDown() override {
        CloseWindows();
        s_pGame->Update(kStep);
        CJWindow::ShowFocusRect = m_ShowedFocus;
        CRoundSet::SetActive(m_pPreviousSet);
    }

    // The pages first, front to back, each freed once its close is over: each
    // gives back the page it hid, the main menu last.
    static void CloseWindows() {
        for (int i = 0; i < 8; ++i) {
            CJWindow* front = Front();
            if (!front || front == CBrixelonMainMenu::GetLive())
                break;
            CJWindow::CDeferredFreeScope update;
            front->Close();
        }
        CloseEverything();
    }

    static CJWindow* Front() {
        CJWindow* root = s_pGame->GetRootJWindow();
        return root ? root->GetFirstChild() : nullptr;
    }
    static std::string Title(const CJWindow* window) { return window ? window->GetTitleJ().GetCharPtr() : "(none)"; }
    // Frames as the program runs them: the events taken, the game moved on and drawn.
    static void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            CFrameClock::Advance();
            ProcessSystemEvents();
            s_pGame->Update(kStep);
            s_pGame->Draw();
        }
    }
    // The pointer moved onto the control's middle, the left button pressed and let go there.
    static void ClickOn(const CJWindow* window) {
        ASSERT_NE(window, nullptr);
        const CRect& at = window->GetVisibleScreenRect();
        ASSERT_GT(at.Width(), 0) << Title(window) << " is not on the screen";
        const uint16_t x = uint16_t((at.left + at.right) / 2), y = uint16_t((at.top + at.bottom) / 2);
        CFrameClock::AdvanceMilliseconds(400);
        PushMotion(x, y);
        Frame();
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
        Frame();
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
        Frame(2);
    }
    // The windows' rectangle of the buffer with neither the playfield's
    // sprites nor a song's title behind the glass.
    static void DrawRect(const CRect& at, CFrame* out) {
        s_pGame->GetPlayfield()->DestryAllSprites();
        COverlayText::Instance()->Clear();
        s_pGame->GetpGameBufferFrame()->SetAllBuffersDirty();
        s_pGame->Draw();
        OpaqueCopy(at, out);
    }

    CFrameClock m_Clock;
    bool        m_ShowedFocus = true;
    CRoundSet*  m_pPreviousSet = nullptr;
};

// By eye: the page's General tab with its Brightness slider, the Background
// list dropped from its combo over the Done button on a background of its own,
// the three choices readable and the current one marked.
TEST_F(VideoOptionsPicture, TheBackgroundListOpensOverDoneOnItsOwnBackground) {
    s_pGame->SetModeLimbo();
    s_pGame->ActivatMainMenu();
    Frame(2);
    CBrixelonMainMenu* menu = CBrixelonMainMenu::GetLive();
    ASSERT_NE(menu, nullptr);
    ClickOn(menu->GetOptionsButton());
    Frame(30);
    ASSERT_EQ(Title(Front()), "Options");
    ClickOn(static_cast<CBrixelonOptionsMenu*>(Front())->GetVideoButton());
    Frame(30);
    ASSERT_EQ(Title(Front()), "Configure Video");
    CVideoOptionsBrixelon* video = static_cast<CVideoOptionsBrixelon*>(Front());
    CJComboBox* choice = video->GetBackgroundChoice();
    ASSERT_NE(choice, nullptr);
    ClickOn(choice->GetDownButton());
    Frame(2);

    CJWindow* list = choice->GetPopUpList();
    ASSERT_NE(list, nullptr) << "a click on the arrow opens the list";
    EXPECT_EQ(Front(), list) << "the list stands in front of every window";
    const CRect& at = list->GetScreenRect();
    const CRect& done = video->GetDoneButton()->GetScreenRect();
    EXPECT_TRUE(at.left < done.right && done.left < at.right && at.top < done.bottom && done.top < at.bottom)
        << "the list lies over Done";
    EXPECT_TRUE(at.left >= 0 && at.top >= 0 && at.right <= 800 && at.bottom <= 600) << "whole on the screen";

    // The pointer moved off the list (no item lit) to the screen's far corner.
    PushMotion(790, 590);
    Frame();
    ASSERT_EQ(choice->GetPopUpList(), list) << "a move away leaves the list open";
    const CRect& page = video->GetScreenRect();
    // The page with its ornament and the list, and a margin round both.
    const CRect both(std::max(0, std::min(page.left, at.left) - 8),
                     std::max(0, std::min(page.top - video->GetTopOverhang(), at.top) - 8),
                     std::min(800, std::max(page.right, at.right) + 8), std::min(600, std::max(page.bottom, at.bottom) + 8));
    CFrame picture;
    DrawRect(both, &picture);
    WriteTestPicture(&picture, "integration-configure-video-background-list");
    EXPECT_EQ(CompareWithGolden(&picture, kBackgroundListGolden), "");
    choice->ClosePopUp(false);
}

} // namespace
