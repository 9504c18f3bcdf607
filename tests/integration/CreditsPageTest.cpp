// The credits page in the game on its shipped data: the options page's
// Credits button opens it over the root window, and the game draws it into
// its buffer at a fixed moment of the performance clock, in the game's own
// fonts and the Brixelon look. The scroll's box is held against its golden
// picture; under Xvfb the same frame is shown in a real window and read back
// from the X server.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "drawing/BlitTypes.h"
#include "drawing/DirtyRectFrame.h"
#include "drawing/ScreenFrame.h"
#include "foundation/Platform.h"
#include "framework/EventPump.h"
#include "images/Frame.h"
#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "shell/Credits.h"
#include "shell/OptionsMenu.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/common/XvfbWindow.h"
#include "tests/integration/ShippedGame.h"
#include "tests/integration/ProgramGameSuite.h"
#include "tests/integration/GameBufferPicture.h"
#include "windows/Button.h"

using namespace Integration;

namespace {

const float kStep = 1.0f / 60.0f;
const int kScrolled = 300;                              // pixels the scroll has moved in the picture
const int32_t kScoreboardLeft = 626;                    // the scoreboard column right of the playfield
int64_t s_Counter = 0;
int64_t FakeCounter() { return s_Counter; }

class CreditsPage : public CProgramGameSuite<CProgramGame> {
protected:
    void SetUp() override {
        s_pGame->SetModeLimbo();
        s_pGame->GetPlayfield()->DestryAllSprites();
    }
    void TearDown() override {
        if (CJWindow* root = s_pGame->GetRootJWindow())
            root->CloseAllChildren();
        s_pGame->Update(kStep);
    }

    // The options page in the root window, then its Credits button.
    static CCreditsWindow* OpenFromTheOptions() {
        CJWindow* root = s_pGame->GetRootJWindow();
        EXPECT_NE(root, nullptr);
        if (!root)
            return nullptr;
        CBrixelonOptionsMenu* options = new CBrixelonOptionsMenu(root);
        s_pGame->OpenWindow(options, true);
        s_pGame->Update(kStep);
        EXPECT_NE(options->GetCreditsButton(), nullptr);
        if (!options->GetCreditsButton())
            return nullptr;
        options->GetCreditsButton()->Pressed();
        s_pGame->Update(kStep);
        CJWindow* front = root->GetFirstChild();
        EXPECT_NE(front, nullptr);
        if (!front || std::string(front->GetTitleASCII()) != "Credits")
            return nullptr;
        return static_cast<CCreditsWindow*>(front);
    }

    // One frame of the game drawn with the performance clock where the
    // scroll has moved kScrolled pixels; the scroll box's rectangle of the buffer.
    static void DrawPage(CCreditsWindow* page, CFrame* out) {
        const CCredits* credits = page->GetCreditsControl()->GetCredits();
        s_Counter = int64_t(std::llround(credits->GetStartTime())) +
                    int64_t(kScrolled) * (GetPerformanceFrequency() / 20);
        const PerformanceCounterSource previous = SetPerformanceCounterSource(FakeCounter, GetPerformanceFrequency());
        s_pGame->GetpGameBufferFrame()->SetAllBuffersDirty();
        s_pGame->Draw();
        SetPerformanceCounterSource(previous);
        const CRect at = BoxInThePlayfield(page);
        OpaqueCopy(at, out);
    }

    // The box's background colour is translucent: the part of the box over
    // the scoreboard column at the right shows the column faintly, so the
    // pictures keep to the part over the (empty) playfield.
    static CRect BoxInThePlayfield(CCreditsWindow* page) {
        CRect at = page->GetCreditsControl()->GetVisibleScreenRect();
        if (at.right > kScoreboardLeft)
            at.right = kScoreboardLeft;
        return at;
    }

};

TEST_F(CreditsPage, TheShippedCreditsScrollInTheGameAsTheGoldenShows) {
    CCreditsWindow* page = OpenFromTheOptions();
    ASSERT_NE(page, nullptr);
    EXPECT_GT(page->GetCreditsControl()->GetCredits()->GetNumLines(), 8u) << "the shipped \"Credits.txt\"";
    CFrame picture;
    DrawPage(page, &picture);
    WriteTestPicture(&picture, "integration-credits-page");
    EXPECT_EQ(CompareWithGolden(&picture, "tests/integration/golden/credits-page.png"), "");
}

// The game is made only in the run under Xvfb.
class CreditsPageUnderXvfb : public CUnderXvfbOnly<CreditsPage> {};

TEST_F(CreditsPageUnderXvfb, TheWindowShowsThePageAsTheGoldenShows) {
    if (!IsXvfbChild()) {
        // The picture of this run only: one left by an earlier run goes first.
        const std::string picture = std::string(getenv("HOME")) + "/test-pictures/xvfb-credits-page.png";
        std::remove(picture.c_str());
        const int status = RunTestUnderXvfb("CreditsPageUnderXvfb.TheWindowShowsThePageAsTheGoldenShows");
        if (status == -1)
            GTEST_SKIP() << "xvfb-run is not installed: no X server to show the credits in";
        EXPECT_EQ(status, 0);
        // The window's picture holds the page as its golden shows it.
        EXPECT_EQ(FindGoldenInPicture(picture, "tests/integration/golden/credits-page.png"), "");
        return;
    }
    ASSERT_TRUE(OpenRealScreen(32));
    SDL_WarpMouse(2, 598);                              // the pointer clear of the page
    for (int i = 0; i < 10; ++i)
        ProcessSystemEvents();
    s_pGame->ChangedResolution();
    CScreenFrame* screen = CScreenFrame::Instance();
    CCreditsWindow* page = OpenFromTheOptions();
    ASSERT_NE(page, nullptr);
    CFrame picture;
    DrawPage(page, &picture);
    EXPECT_EQ(CompareWithGolden(&picture, "tests/integration/golden/credits-page.png"), "");
    // What the server shows of the box is what the buffer holds.
    screen->SetFadeFactor(1.0f);                        // the game's fade up from black finished
    CFrame window;
    ASSERT_TRUE(PresentAndGrab(s_pGame->GetpGameBufferFrame(), &window));
    EXPECT_FALSE(WriteTestPicture(&window, "xvfb-credits-page").empty());
    const CRect at = BoxInThePlayfield(page);
    uint32_t differing = 0;
    for (int32_t y = 0; y < at.Height(); ++y) {
        const uint8_t* shown = window.GetBuffer() + (size_t(window.GetYTable()[at.top + y]) + size_t(at.left)) * 4;
        const uint8_t* drawn = picture.GetBuffer() + size_t(picture.GetYTable()[y]) * 4;
        for (int32_t x = 0; x < at.Width(); ++x)
            differing += shown[x * 4] != drawn[x * 4] || shown[x * 4 + 1] != drawn[x * 4 + 1] ||
                         shown[x * 4 + 2] != drawn[x * 4 + 2];
    }
    EXPECT_EQ(differing, 0u) << "gamma " << screen->GetGammaCorrection() << ", fading " << screen->IsGammaFading();
}

} // namespace
