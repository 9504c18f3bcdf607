// The program's start under Xvfb as the program makes it: a screenshot of the
// loading animation taken while the data loads, and the picture of the
// welcome tutorial page with its art over a shipped round (the sample set's
// first, few bricks laid quickly), which stands still under it.

#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <filesystem>
#include <pthread.h>

#include "foundation/Platform.h"
#include "foundation/Rand.h"
#include "drawing/BlitTypes.h"
#include "framework/Sequence.h"
#include "images/Frame.h"
#include "bricks/RoundList.h"
#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "shell/Entry.h"
#include "shell/LoadingFeedback.h"
#include "shell/MainMenu.h"
#include "shell/RoundSet.h"
#include "shell/Tutorial.h"
#include "shell/TutorialArray.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/common/XvfbWindow.h"
#include "tests/integration/ShippedGame.h"

namespace {

namespace fs = std::filesystem;

// A performance counter of the test's own: a sixtieth of a second a turn.
int64_t s_Counter = 0;
int64_t ReadCounter() { return s_Counter; }
uint32_t ReadCounterTicks() { return uint32_t(s_Counter / 1000); }

// How long the first round has played when the tutorial page opens over it.
const float kRoundSecondsUnderThePage = 1.0f;
const int32_t kScoreboardLeft = 626;                    // the scoreboard column starts here

void Turns(int count) {
    for (int turn = 0; turn < count; ++turn) {
        s_Counter += 1000000 / 60 + 1;
        RunMainLoopTurn();
    }
}

// The start as the program makes it, the same on every run once it is over:
// fixed seeds, then the millisecond clock on the counter.
class CFixedStart {
public:
    CFixedStart() : m_Previous(fs::current_path()) {
        SetCurrentDirectoryToProgramDirectory();
        s_Counter = 1000000;
        m_PreviousCounter = SetPerformanceCounterSource(ReadCounter, 1000000);
        NetRand.Seed(0x5eed);
        LocalRand.Seed(0x10ca1);
    }
    ~CFixedStart() {
        delete pBrixelonTheGame;
        SetTickSource(m_PreviousTicks);
        SetPerformanceCounterSource(m_PreviousCounter);
        fs::current_path(m_Previous);
    }
    void ClockOnTheCounter()    { m_PreviousTicks = SetTickSource(ReadCounterTicks); }

private:
    fs::path                    m_Previous;
    PerformanceCounterSource    m_PreviousCounter = nullptr;
    TickSource                  m_PreviousTicks = nullptr;
};

// While the data loads: a millisecond clock that moves 20 ms each time it is
// read, so the animation steps on however fast this machine loads, and on the
// main thread, once the animation has moved on a few frames, the window grabbed.
pthread_t s_MainThread;
CFrame* s_pMidLoad = nullptr;
bool s_Grabbed = false;
uint32_t s_GrabbedFrame = 0;
std::atomic<uint32_t> s_SteppedTicks{1};

uint32_t SteppedTicksGrabbingMidLoad() {
    const uint32_t now = s_SteppedTicks.fetch_add(20) + 20;
    if (!s_Grabbed && pthread_equal(pthread_self(), s_MainThread) && GetLoadActiveImageFrame() >= 3) {
        s_Grabbed = true;
        s_GrabbedFrame = GetLoadActiveImageFrame();
        GrabScreenWindow(s_pMidLoad);
    }
    return now;
}

} // namespace

TEST(LoadingPicture, AScreenshotWhileTheDataLoadsShowsTheLoadingAnimation) {
    BRIX_RUN_UNDER_XVFB("LoadingPicture.AScreenshotWhileTheDataLoadsShowsTheLoadingAnimation");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const fs::path previous = fs::current_path();
    SetCurrentDirectoryToProgramDirectory();
    CFrame midLoad;
    s_pMidLoad = &midLoad;
    s_MainThread = pthread_self();
    const TickSource previousTicks = SetTickSource(SteppedTicksGrabbingMidLoad);
    SetupGame();
    SetTickSource(previousTicks);
    CBrixelon* game = pBrixelonTheGame;
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(s_Grabbed) << "the animation never reached its third frame";
    EXPECT_GE(s_GrabbedFrame, 3u);
    ASSERT_EQ(midLoad.GetWidth(), 800u);
    EXPECT_FALSE(WriteTestPicture(&midLoad, "xvfb-loading-animation").empty());

    // The animation's picture is on the screen where its options put it.
    CLoadingFeedbackDisplayOptions* options = CLoadingFeedbackDisplayOptions::Instance();
    ASSERT_NE(options, nullptr);
    CSequence* sequence = options->GetSequence();
    ASSERT_NE(sequence, nullptr);
    CFrame* shown = sequence->GetpFrame(s_GrabbedFrame);
    ASSERT_NE(shown, nullptr);
    // Where the frame goes: drawn alone on black, as the loading draws it on the screen.
    CFrame alone;
    alone.Initialize(800, 600, 32);
    alone.Blit(shown, options->GetX(), options->GetY(), &BlitNormal);
    auto pixel = [](const CFrame& frame, uint32_t x, uint32_t y) {
        const uint8_t* p = frame.GetBuffer() + (size_t(frame.GetYTable()[y]) + x) * 4;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    };
    uint32_t covered = 0, lit = 0;
    for (uint32_t y = 0; y < 600; ++y)
        for (uint32_t x = 0; x < 800; ++x)
            if (pixel(alone, x, y)) {
                ++covered;
                if (pixel(midLoad, x, y))
                    ++lit;
            }
    ASSERT_GT(covered, 0u) << "the animation is off the screen";
    EXPECT_GT(lit, covered / 2) << "the screenshot lacks the animation where it goes";
    delete game;
    fs::current_path(previous);
}

TEST(TutorialPicture, TheWelcomePageWithItsArtOverTheFirstRoundStandingStill) {
    BRIX_RUN_UNDER_XVFB("TutorialPicture.TheWelcomePageWithItsArtOverTheFirstRoundStandingStill");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    CFixedStart start;
    SetupGame();
    // The shipped round is the repository's file: no thumbnail is taken of it.
    Integration::CNoThumbnailBrickServices noThumbnails;
    start.ClockOnTheCounter();
    // The ship follows the pointer: the pointer at a place of its own, as
    // where the X server left it differs from run to run.
    SDL_WarpMouse(400, 450);
    CBrixelon* game = pBrixelonTheGame;
    ASSERT_NE(game, nullptr);
    Turns(10);
    CBrixelonMainMenu::CloseIfOpen();
    // The round the picture shows, whatever the standard set begins with.
    const int first = CRoundList::Instance().Find("Rounds/Sample Set/01 First Light");
    ASSERT_GE(first, 0);
    CRoundSetSeparateFiles shown;
    shown.AddRound(CRoundList::Instance().GetObject(uint32_t(first)));
    CRoundSet* previousSet = CRoundSet::Active();
    CRoundSet::SetActive(&shown);
    struct CSetBack {
        CRoundSet* m_pSet;
        ~CSetBack() { CRoundSet::SetActive(m_pSet); }
    } setBack{previousSet};
    game->StartNewGame(1, 0);
    ASSERT_EQ(game->GetMode(), CBrixelon::kModeGame);
    // The round played to a fixed time of its own rather than for a number of
    // turns: a focus change from the X server may hold the round for a turn
    // or two, and its moving bricks would then stand elsewhere.
    CPlayfield* playfield = game->GetPlayfield();
    for (int turn = 0; turn < 600 && playfield->GetRoundTime() < kRoundSecondsUnderThePage; ++turn)
        Turns(1);
    ASSERT_GE(playfield->GetRoundTime(), kRoundSecondsUnderThePage);

    const int welcome = CTutorialArray::Instance().Find("Welcome");
    ASSERT_GE(welcome, 0);
    CTutorial::Display(unsigned(welcome), true);
    ASSERT_TRUE(game->WindowIsOpen(kAnyWindowOpen));
    const float roundTime = playfield->GetRoundTime();
    Turns(120);                                         // the page has faded in
    EXPECT_EQ(playfield->GetRoundTime(), roundTime) << "the round stands still under the page";

    CFrame window;
    ASSERT_TRUE(GrabScreenWindow(&window));
    EXPECT_FALSE(WriteTestPicture(&window, "xvfb-tutorial-welcome").empty());
    // The playfield with the page over it; the scoreboard column beside it
    // turns its advertisement on the game's own updates, which the round's
    // fixed time does not fix.
    const CRect playfieldPart(0, 0, kScoreboardLeft, 600);
    CFrame page;
    page.Initialize(&window, &playfieldPart);
    EXPECT_EQ(CompareWithGolden(&page, "tests/integration/golden/tutorial-welcome.png"), "");
}
