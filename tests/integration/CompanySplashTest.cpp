// The company splash of start-up on the shipped data: the game base, made in
// the program folder with a slide show, shows the "CompanyLogo" frame with the
// line of its overlay set; without a slide show, or under "/SkipMovies", it
// shows nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "foundation/Platform.h"
#include "framework/GameBase.h"
#include "framework/SlideShow.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "tests/integration/ShippedGame.h"

using namespace Integration;

namespace {

// The engine's game object alone, given a start-up slide show.
class CSplashGame : private CFolderIsCurrent, public CGameBase {
public:
    explicit CSplashGame(CSlideShow* show)
        : CFolderIsCurrent(ProgramFolder()),
          CGameBase(1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 12.0f, show, nullptr, nullptr) {}
    double  GetSimulationRunningTime() const override    { return 0.0; }
    double  GetTotalPlayingTime() const override         { return 0.0; }
    bool    CurrentlyReadingOrWritingSaveGame() const override { return false; }
    bool    IsMainMenuVisible() const override           { return false; }
};

// The slide show's fades and waits on a clock that moves on by 10 ms a reading.
uint32_t g_Tick = 5000;
uint32_t Tick() { return g_Tick += 10; }

// The largest difference of one channel between two pixels.
int ChannelDifference(const CFrame* a, const CFrame* b, int32_t x, int32_t y) {
    CColor first, second;
    a->PPoint(x, y, &first);
    b->PPoint(x, y, &second);
    return std::max({ std::abs(int(first.GetRed()) - int(second.GetRed())),
                      std::abs(int(first.GetGreen()) - int(second.GetGreen())),
                      std::abs(int(first.GetBlue()) - int(second.GetBlue())) });
}

} // namespace

TEST(CompanySplash, StartUpShowsTheLogoWithItsLineUnlessThereIsNoSlideShowOrMoviesAreSkipped) {
    const TickSource previous = SetTickSource(Tick);
    const struct { const char* name; bool slideShow; const char* commandLine; bool shown; } cases[] = {
        { "shown", true, "", true },
        { "no slide show", false, "", false },
        { "movies skipped", true, "/SkipMovies", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HalSetCommandLine(c.commandLine);
        LastMovieOrFrameWasFrame = false;
        CSlideShow show;
        CSplashGame game(c.slideShow ? &show : nullptr);
        EXPECT_EQ(LastMovieOrFrameWasFrame, c.shown);
        CFrame* shown = show.GetCurrentFrame();
        if (!c.shown) {
            EXPECT_EQ(shown, nullptr);
            continue;
        }
        ASSERT_NE(shown, nullptr);
        CFrame* logo = DefaultFrameList.GetObject("CompanyLogo");
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(shown->GetWidth(), 480u);
        EXPECT_EQ(shown->GetHeight(), 270u);
        // The overlay's line was printed into a copy, below the name; the sky
        // in the corner is the picture's own.
        EXPECT_NE(shown, logo);
        int most = 0;
        for (int32_t y = 205; y < 245; ++y)
            for (int32_t x = 40; x < 440; ++x)
                most = std::max(most, ChannelDifference(shown, logo, x, y));
        EXPECT_GT(most, 100) << "no line under the name";
        EXPECT_LE(ChannelDifference(shown, logo, 4, 4), 8);
    }
    HalSetCommandLine("");
    SetTickSource(previous);
}
