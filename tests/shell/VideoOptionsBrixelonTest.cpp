// The game's video options page: the background choice and the full-screen
// box on the engine's General page, a chosen level stored and in force at
// once, and the box showing the mode the screen reports after a switch.

#include "shell/VideoOptionsBrixelon.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "drawing/ScreenFrame.h"
#include "foundation/Settings.h"
#include "foundation/TypedDynamicList.h"
#include "shell/BackgroundDetail.h"
#include "tests/common/WindowTestDriver.h"
#include "windows/CheckBox.h"
#include "windows/ComboBox.h"
#include "windows/Static.h"
#include "windows/TabControl.h"
#include "windows/Button.h"

namespace {

class VideoOptionsBrixelon : public WindowTestDriver {
protected:
    void SetUp() override {
        WindowTestDriver::SetUp();
        m_Level = GetBackgroundDetailLevel();
    }
    void TearDown() override {
        SetBackgroundDetailLevel(m_Level);
        WindowTestDriver::TearDown();
    }
    uint32_t m_Level = 0;
};

} // namespace

TEST_F(VideoOptionsBrixelon, ThePageAddsTheBackgroundChoiceAndTheFullScreenBox) {
    const char* const texts[] = {"No Background Image", "Still Background Image", "Animated Background"};
    for (uint32_t level = 0; level < 3; ++level) {
        SCOPED_TRACE(texts[level]);
        SetBackgroundDetailLevel(level);
        CVideoOptionsBrixelon* page = new CVideoOptionsBrixelon(Screen());
        Screen()->AddChild(page);
        EXPECT_STREQ(page->GetBackgroundLabel()->GetTitleASCII(), "Background:");
        EXPECT_EQ(page->GetBackgroundChoice()->GetCurSel(), int(level));
        EXPECT_EQ(std::string(page->GetBackgroundChoice()->GetCurSelString().GetCharPtr()), texts[level]);
        EXPECT_STREQ(page->GetFullScreen()->GetTitleASCII(), " Full Screen");
        EXPECT_EQ(page->GetFullScreen()->GetValue() != 0, CScreenFrame::Instance()->GetFullScreen());
        // The added controls sit on the General page, above the Done button.
        EXPECT_EQ(page->GetBackgroundChoice()->GetParent(), page->GetGeneralPage());
        EXPECT_GT(page->GetDoneButton()->GetPos().top, page->GetTabControl()->GetPos().top);
        page->MarkForClose();
        Tick();
    }
    EXPECT_EQ(CVideoOptionsBrixelon::BackgroundOptionsList().GetNumItems(), 3u) << "filled once";
}

TEST_F(VideoOptionsBrixelon, AChosenLevelIsStoredAndInForceAtOnce) {
    SetBackgroundDetailLevel(2);
    CVideoOptionsBrixelon* page = new CVideoOptionsBrixelon(Screen());
    Screen()->AddChild(page);
    const struct { uint32_t level; } cases[] = {{0}, {1}, {2}, {0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        page->GetBackgroundChoice()->SetCurSel(c.level, kNotifyParentOfChange);
        EXPECT_EQ(GetBackgroundDetailLevel(), c.level);
        const CConfigFile config;
        EXPECT_EQ(ReadINIInt(config.GetFileName(), config.GetSectionName(), "Background Detail Level", -1),
                  int(c.level));
    }
    page->MarkForClose();
    Tick();
}

// The screen opened in a window first (SDL's dummy driver takes every mode):
// each click then switches the real video mode, the box shows the mode SDL's
// surface reports and the setting "Full Screen" follows it.
TEST_F(VideoOptionsBrixelon, TheFullScreenBoxShowsWhatTheScreenReachedNotTheClick) {
    CScreenFrame* screen = CScreenFrame::Instance();
    ASSERT_TRUE(screen->SetFullScreen(false)) << SDL_GetError();
    ASSERT_TRUE(CScreenFrame::IsInitialized());
    CVideoOptionsBrixelon* page = new CVideoOptionsBrixelon(Screen());
    Screen()->AddChild(page);
    CJCheckBox* box = page->GetFullScreen();
    EXPECT_EQ(box->GetValue(), 0u) << "the window the screen is in";
    for (unsigned int wanted : {1u, 0u, 1u, 0u}) {
        SCOPED_TRACE(wanted);
        box->SetValue(wanted);
        page->ParentNotify(box, kNotifyActivated);
        const SDL_Surface* surface = SDL_GetVideoSurface();
        ASSERT_NE(surface, nullptr);
        const unsigned int reached = (surface->flags & SDL_FULLSCREEN) ? 1u : 0u;
        EXPECT_EQ(reached, wanted) << "the mode was switched";
        EXPECT_EQ(box->GetValue(), reached);
        EXPECT_EQ(screen->GetFullScreen(), reached != 0);
        EXPECT_EQ(ReadINIInt(ConfigFile.GetFileName(), ConfigFile.GetSectionName(), "Full Screen", -1), int(reached));
    }
    page->MarkForClose();
    Tick();
}
