// The pause page as the player sees it under the Brixelon theme: its title
// and close button, the column of five buttons stretched to one width and
// Continue centred below, the page centred on the screen.

#include "shell/PauseMenu.h"

#include <gtest/gtest.h>

#include "tests/common/GoldenPicture.h"
#include "tests/windows/ControlFixture.h"
#include "windows/Button.h"

namespace {

class PauseMenuPictureTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_pDialog->Close();
        m_pDialog = nullptr;
        m_pTheme = UseBrixelonTheme();
    }
    void TearDown() override {
        Screen()->CloseAllChildren();
        Tick();
        ControlFixture::TearDown();
    }

    CSkinTheme* m_pTheme = nullptr;
};

}  // namespace

TEST_F(PauseMenuPictureTest, ThePageUnderTheBrixelonTheme) {
    ASSERT_NE(m_pTheme, nullptr);
    Screen()->SetSkinTheme(m_pTheme);
    CBrixelonPauseMenu* page = new CBrixelonPauseMenu(Screen());
    Screen()->OpenWindow(page, kWinPosKeep);
    MoveTo(5, 5);
    Tick(2);
    const CRect& r = page->GetScreenRect();
    EXPECT_NEAR(r.left + r.right, Screen()->GetWidth(), 1) << "centred on the screen";
    EXPECT_NEAR(r.top + r.bottom, Screen()->GetHeight(), 1) << "centred on the screen";
    ASSERT_NE(page->GetSuspendGameButton(), nullptr) << "no game over: every button";
    EXPECT_EQ(page->GetOptionsButton()->GetPos().top, page->GetOrigonTop() + page->GetMargin())
        << "the column starts at the client area's top, below the title";
    Draw();
    EXPECT_EQ(CompareWithGolden(Cut(r.left - 20, r.top - 20, r.Width() + 40, r.Height() + 40), "tests/shell/golden/pause_menu_brixelon.png"),
              "");
}
