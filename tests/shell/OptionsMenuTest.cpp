// The options page: its buttons stacked and stretched with Done below, the
// user manual opened without leaving the page, and the edit-round button
// dropping the pages hidden behind it.

#include "shell/OptionsMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/Brixelon.h"
#include "tests/windows/ControlFixture.h"
#include "windows/Button.h"

namespace {

// Holds every path passed to the document opener, with null kept as an empty string, so tests can
// see what would have been opened.
std::vector<std::string> s_Opened;

int RecordOpen(const char* path) {
    s_Opened.push_back(path ? path : "");
    return 0;
}

class OptionsMenuTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_pDialog->Close();
        m_pDialog = nullptr;
        UseBrixelonTheme();
        s_Opened.clear();
        // The recording opener replaces the real one for the whole test. TearDown puts the
        // previous opener back before closing the windows.
        m_PreviousOpener = SetDocumentOpener(RecordOpen);
    }
    void TearDown() override {
        SetDocumentOpener(m_PreviousOpener);
        Screen()->CloseAllChildren();
        Tick();
        ControlFixture::TearDown();
    }
    // The page opened from a menu page it hides.
    CBrixelonOptionsMenu* OpenFromMenu(CMenuWindow** behind) {
        *behind = new CMenuWindow(Screen(), "Behind");
        (*behind)->SetPosAndSize(10, 10, 100, 60);
        // The page is opened with no parent through HideThisAndOpen, which hides the menu behind
        // it; Done must bring that menu back.
        Screen()->OpenWindow(*behind, kWinPosKeep);
        Tick();
        CBrixelonOptionsMenu* page = new CBrixelonOptionsMenu(nullptr);
        (*behind)->HideThisAndOpen(page, true);
        Tick();
        return page;
    }
    // Calls Pressed directly, skipping mouse hit-testing.
    static void Press(CJButton* button) { button->Pressed(); }

    CDocumentOpener m_PreviousOpener = nullptr;
};

}  // namespace

TEST_F(OptionsMenuTest, OutsideAGameTheButtonsShareOneWidthWithDoneSixUnitsBelow) {
    CMenuWindow* behind = nullptr;
    CBrixelonOptionsMenu* page = OpenFromMenu(&behind);
    EXPECT_STREQ(page->GetTitleJ().GetCharPtr(), "Options");
    EXPECT_FALSE(page->HasCloseButton());
    const std::vector<CJButton*> column = {page->GetSoundButton(), page->GetVideoButton(), page->GetControlsButton(),
                                           page->GetUserManualButton(), page->GetHighScoresButton(),
                                           page->GetEditRoundButton(), page->GetCreditsButton()};
    const char* const titles[] = {"Configure Sound", "Configure Video", "Configure Controls", "User Manual",
                                  "High Scores", "Edit Round (F6)", "Credits"};
    for (size_t i = 0; i < column.size(); ++i) {
        ASSERT_NE(column[i], nullptr) << titles[i];
        EXPECT_EQ(column[i]->GetPos().Width(), column[0]->GetPos().Width()) << titles[i];
        EXPECT_EQ(column[i]->GetPos().left, column[0]->GetPos().left) << titles[i];
        // Titles are compared with every '&' removed, so a marked shortcut letter does not change
        // the text checked.
        std::string shown;
        for (const char* c = column[i]->GetTitleJ().GetCharPtr(); *c; ++c)
            if (*c != '&')
                shown += *c;
        EXPECT_EQ(shown, titles[i]);
        if (i) {
            // top > bottom - 1 means each button starts at or below the previous button's bottom,
            // so none overlap.
            EXPECT_GT(column[i]->GetPos().top, column[i - 1]->GetPos().bottom - 1);
        }
    }
    CJButton* done = page->GetDoneButton();
    // Done sits exactly six font units below the last button, and it is both the default and the
    // cancel button.
    EXPECT_EQ(done->GetPos().top - column.back()->GetPos().bottom, 6 * done->GetFontUnit());
    EXPECT_EQ(page->GetDefaultButton(), done);
    EXPECT_EQ(page->GetCancelButton(), done);
    EXPECT_TRUE(done->IsActive());

    Press(done);
    Tick();
    EXPECT_EQ(Screen()->GetFirstChild(), behind) << "Done shows the page it hid again";
}

TEST_F(OptionsMenuTest, TheUserManualLeavesThePageOpenAndEditRoundDropsTheHiddenPages) {
    CMenuWindow* behind = nullptr;
    CBrixelonOptionsMenu* page = OpenFromMenu(&behind);
    Press(page->GetUserManualButton());
    Tick();
    ASSERT_EQ(s_Opened.size(), 1u);
    // Exactly one open is recorded, for a path containing readme.htm, and the options page stays
    // in front.
    EXPECT_NE(s_Opened[0].find("readme.htm"), std::string::npos) << s_Opened[0];
    EXPECT_EQ(Screen()->GetFirstChild(), page);

    Press(page->GetEditRoundButton());
    // Two ticks let the edit-round press finish. No window is left afterwards, not even the hidden
    // menu.
    Tick(2);
    EXPECT_EQ(Screen()->GetFirstChild(), nullptr) << "no hidden page comes back";
}
