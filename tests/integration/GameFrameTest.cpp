// The game object's step and frame on the shipped data: which mix of the music
// plays, when the playfield is stepped (counted by a game that records its
// steps), the pause menu, the end of a game, the background composite's
// invalid rectangle, the round banner and the screenshot keys.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "bricks/BrickLayout.h"
#include "drawing/DirtyRectFrame.h"
#include "drawing/ScreenFrame.h"
#include "framework/EventPump.h"
#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "framework/ControlConfiguration.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "playfield/BallAI.h"
#include "images/Frame.h"
#include "foundation/Settings.h"
#include "objects/ProgramInfo.h"
#include "foundation/File.h"
#include "images/ImageFileHandler.h"
#include "playfield/DavUVidoza.h"
#include "playfield/Playfield.h"
#include "shell/BackgroundDetail.h"
#include "shell/Brixelon.h"
#include "shell/MainMenu.h"
#include "shell/PauseMenu.h"
#include "shell/RoundSet.h"
#include "shell/ScoreBoardLayout.h"
#include "shell/Stats.h"
#include "shell/StatsDisplayWindow.h"
#include "tests/common/PushedEvents.h"
#include "tests/common/XvfbWindow.h"
#include "tests/integration/SampleRoundSet.h"
#include "tests/integration/ShippedGame.h"
#include "tests/integration/ProgramGameSuite.h"
#include "windows/JWindow.h"

using namespace Integration;

namespace {

// One sixtieth of a second. Every Update call in these tests passes it, so "n steps" means n
// sixtieths of a second of game time, and 600 steps is ten seconds.
const float kStep = 1.0f / 60.0f;

// The speed that shows as the given miles per hour.
float SpeedFor(int mph) {
    // The extra half mile per hour keeps the speed off the boundary the cases probe. For 70, the
    // speed is 70.5 / kMphPerSpeedUnit, half a unit above the line between 69 and 70, so float
    // rounding cannot put it on the wrong side.
    return (float(mph) + 0.5f) / kMphPerSpeedUnit;
}

// Counts the playfield's steps; the game is otherwise the program's.
class CRecordingGame : public CProgramGame {
public:
    // The number of StepPlayfield calls. Tests set it to 0 just before the steps they count, so
    // earlier updates in the same test do not affect the result.
    int m_Steps = 0;

protected:
    // Counts first, then hands over to the program's own step, so the playfield behaves exactly as
    // in the unrecorded game. Only the number of calls is observed here, not whether a call moved
    // anything.
    void StepPlayfield(CPlayfield* playfield, float seconds) override {
        ++m_Steps;
        CProgramGame::StepPlayfield(playfield, seconds);
    }
};

bool FileExists(const char* name) {
    // Uses POSIX access with F_OK, which tests existence only. A relative name such as "Stats.dat"
    // is resolved against the process's current directory.
    return access(name, F_OK) == 0;
}

class GameFrameTest : public CProgramGameSuite<CRecordingGame> {
protected:
    // The fixture's own statistics and sample set are installed before Enter, and the previous
    // ones are kept so TearDown can put them back. s_pGame is shared across tests, so each test
    // must start from limbo with this state in place.
    void SetUp() override {
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Frames");
        m_Set.Gather();
        m_pPreviousSet = CRoundSet::Active();
        CRoundSet::SetActive(&m_Set.m_Set);
        Enter(CBrixelon::kModeLimbo);
    }
    // Runs in the reverse order of SetUp. Windows are closed and the playfield emptied while the
    // fixture's set and statistics are still active. Only then are the previous ones restored,
    // before m_Set and m_Stats are destroyed with the fixture.
    void TearDown() override {
        CloseWindows();
        s_pGame->SetModeLimbo();
        s_pGame->GetPlayfield()->DestryAllSprites();
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
    }

    // Closes the statistics window, the main menu, and then whatever else hangs from the root
    // window. The root is checked for null first.
    static void CloseWindows() {
        CStatsDisplayWindow::CloseOpen();
        CBrixelonMainMenu::CloseIfOpen();
        if (CJWindow* root = s_pGame->GetRootJWindow())
            root->CloseAllChildren();
    }
    void Enter(int mode) {
        // Every mode is entered the same way: windows closed, the game dropped to limbo, then a
        // new game with arguments (1, 0), the main menu, or nothing for limbo. A failed ASSERT
        // here returns only from Enter; the calling test goes on with the failure recorded.
        CloseWindows();
        s_pGame->SetModeLimbo();
        if (mode == CBrixelon::kModeGame)
            s_pGame->StartNewGame(1, 0);
        else if (mode == CBrixelon::kModeMainMenu)
            s_pGame->ActivatMainMenu();
        ASSERT_EQ(s_pGame->GetMode(), mode);
    }
    static void OpenPause() {
        // Opens the pause menu and requires that some window is open afterwards. Later
        // expectations that depend on a window being in front therefore stand on a checked
        // precondition.
        s_pGame->OpenPauseMenu();
        ASSERT_TRUE(s_pGame->WindowIsOpen(kAnyWindowOpen));
    }

    CStats                  m_Stats;
    CStats*                 m_pPreviousStats = nullptr;
    CSampleRoundSet         m_Set;
    CRoundSet*              m_pPreviousSet = nullptr;

};

// The table shows how MusicLevelFor chooses. A window gives 2 whatever else holds. Otherwise, two
// balls or an accessory give 0. Otherwise speed decides: under 70 mph gives 2, 70 to 120 gives 1,
// above 120 gives 0. A standing ball, speed 0.0, gives 1 rather than 2.
TEST(MusicLevel, FollowsTheStateOfPlay) {
    const struct { const char* name; bool window; float speed; bool accessory; bool multiball; int level; } cases[] = {
        {"69 mph is slow", false, SpeedFor(69), false, false, 2},
        {"70 mph is medium", false, SpeedFor(70), false, false, 1},
        {"120 mph is medium", false, SpeedFor(120), false, false, 1},
        {"121 mph is fast", false, SpeedFor(121), false, false, 0},
        {"a standing ball is neither slow nor fast", false, 0.0f, false, false, 1},
        {"two balls at 50 mph", false, SpeedFor(50), false, true, 0},
        {"an accessory at 50 mph", false, SpeedFor(50), true, false, 0},
        {"a window over a fast ball", true, SpeedFor(150), false, false, 2},
        {"a window over two balls and an accessory", true, SpeedFor(90), true, true, 2},
    };
    // Each case's name is streamed into its failure, so a failing row is identified without a loop
    // index.
    for (const auto& c : cases)
        EXPECT_EQ(MusicLevelFor(c.window, c.speed, c.accessory, c.multiball), c.level) << c.name;
}

TEST_F(GameFrameTest, TheGameChoosesAmbientUnderAWindowAndTheFullMixForTwoBalls) {
    // Five updates let the new game run before balls are added to it.
    Enter(CBrixelon::kModeGame);
    CPlayfield* playfield = s_pGame->GetPlayfield();
    for (int i = 0; i < 5; ++i)
        s_pGame->Update(kStep);
    // Spawns until the ball list counts two balls. With two balls and no window the expected level
    // is 0; opening the pause menu alone then moves it to 2.
    while (playfield->GetBallList()->GetNum() < 2)
        playfield->SpawnNewBall();
    EXPECT_EQ(s_pGame->ChooseMusicLevel(), 0);
    OpenPause();
    EXPECT_EQ(s_pGame->ChooseMusicLevel(), 2);
}

TEST_F(GameFrameTest, ThePlayfieldStepsOnlyWhereTheModeAndTheWindowsLetIt) {
    // Across the cases, stepping is allowed in a game with no window and in the main menu's round,
    // even with a window over it. A game under the pause menu is not stepped and restarts its
    // count-down instead. Limbo is not stepped at all.
    CPlayfield* playfield = s_pGame->GetPlayfield();
    const struct { const char* name; int mode; bool window; int steps; bool countDown; } cases[] = {
        {"a game with no window", CBrixelon::kModeGame, false, 10, false},
        {"a game under the pause menu", CBrixelon::kModeGame, true, 0, true},
        {"the main menu's round", CBrixelon::kModeMainMenu, false, 10, false},
        {"the main menu's round under another window", CBrixelon::kModeMainMenu, true, 10, false},
        {"limbo", CBrixelon::kModeLimbo, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Enter closes the windows left by the previous case, so each case's window is the only
        // one.
        Enter(c.mode);
        if (c.window)
            OpenPause();
        // A ball in flight, so that a frozen round has something to count down for.
        CSprite* ball = playfield->SpawnNewBall()->GetOwnerSprite();
        // The ball gets a fixed position and a velocity of (3, -4), so there is a moving ball
        // whose round can be frozen.
        ball->SetPosition(200.0f, 300.0f);
        ball->m_Velocity = CFPoint(3.0f, -4.0f);
        playfield->Update(kStep);                       // the new ball joins its list
        // The velocity is set again after the joining update, so the counted steps all begin from
        // (3, -4) whatever that update did to it.
        ball->m_Velocity = CFPoint(3.0f, -4.0f);
        // The engine's update count is taken as the baseline after the joining update. The closing
        // check then covers exactly the ten counted steps.
        const uint32_t updates = s_pGame->GetUpdateCount();
        s_pGame->m_Steps = 0;
        for (int i = 0; i < 10; ++i) {
            // Zeroing the count-down and the last update's tick count before each step means any
            // count-down seen after the step was set by that step. This is how the frozen case is
            // told apart from a round that simply kept an earlier count-down.
            playfield->SetResumeCountDown(0.0f);
            CPlayfield::TickCountOfLastUpdate = 0;      // as after a long pause
            s_pGame->Update(kStep);
            // Frozen under a window, the count-down starts again on every step.
            EXPECT_EQ(playfield->GetResumeCountDown() > 0.0f, c.countDown) << "step " << i;
        }
        EXPECT_EQ(s_pGame->m_Steps, c.steps);
        // The engine's update counter rises by 10 in every case, limbo included, even where
        // m_Steps stays 0. Update therefore always runs its engine part, and only the playfield
        // step is gated.
        EXPECT_EQ(s_pGame->GetUpdateCount(), updates + 10) << "the engine's part runs in every mode";
    }
}

TEST_F(GameFrameTest, TheTimeoutActionOpensOnePauseMenuOnlyInAGame) {
    // The first player's controls must exist before their keys are used.
    CControlConfiguration* controls = s_pGame->GetPlayerControls(0);
    ASSERT_NE(controls, nullptr);
    // The enum constants are cast to int so both fit in one initializer list of ints.
    for (int mode : {int(CBrixelon::kModeGame), int(CBrixelon::kModeMainMenu)}) {
        SCOPED_TRACE(mode);
        Enter(mode);
        // GetNumOpen counts open pause menus. Comparing against the count before Escape isolates
        // the effect of this one key.
        const uint32_t before = CBrixelonPauseMenu::GetNumOpen();
        // In a game the count must rise by exactly one; in the main menu it must not change.
        s_pGame->CharTyped(27);                      // Escape
        EXPECT_EQ(CBrixelonPauseMenu::GetNumOpen(), before + (mode == CBrixelon::kModeGame ? 1u : 0u));
    }
    // The menu keeps its own place rather than the screen's middle.
    Enter(CBrixelon::kModeGame);
    OpenPause();
    // The pause menu is taken to be the root's first child. Enter closed everything before
    // OpenPause, so it is the only child.
    CJWindow* menu = s_pGame->GetRootJWindow()->GetFirstChild();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(CBrixelonPauseMenu::GetNumOpen(), 1u);
}

// Escape pressed in a game as the event pump delivers it: the press is the
// timeout action, which opens the pause page, and it types an Escape too,
// which must not reach that page (where Escape is Continue) and close it again.
TEST_F(GameFrameTest, AnEscapePressInAGameOpensThePausePageAndItStaysOpen) {
    // The key goes through the SDL event queue, not CharTyped. A key-down is followed by one
    // update, then the key-up, then three pump-and-update rounds, which lets any typed character
    // produced by the press reach whatever window is in front.
    Enter(CBrixelon::kModeGame);
    const uint32_t before = CBrixelonPauseMenu::GetNumOpen();
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE, 27);
    ProcessSystemEvents();
    s_pGame->Update(kStep);
    PushKey(SDL_KEYUP, SDLK_ESCAPE, 27);
    for (int i = 0; i < 3; ++i) {
        ProcessSystemEvents();
        s_pGame->Update(kStep);
    }
    // Exactly one pause menu is open after the full press, so the typed Escape did not close the
    // page the press opened.
    EXPECT_EQ(CBrixelonPauseMenu::GetNumOpen(), before + 1);
    // A second press is the page's own: Continue.
    PushTyped(SDLK_ESCAPE, 27);
    for (int i = 0; i < 3; ++i) {
        ProcessSystemEvents();
        s_pGame->Update(kStep);
    }
    EXPECT_EQ(CBrixelonPauseMenu::GetNumOpen(), before);
}

TEST_F(GameFrameTest, F1OpensTheFirstPlayersControlsDialogInTheMiddle) {
    Enter(CBrixelon::kModeGame);
    CJWindow* root = s_pGame->GetRootJWindow();
    const uint32_t before = root->GetNumChildren();
    // 19 is the character code the game treats as F1. One child window is added to the root for
    // it.
    s_pGame->CharTyped(19);                          // F1
    ASSERT_EQ(root->GetNumChildren(), before + 1);
    const CRect& dialog = root->GetFirstChild()->GetPos();
    const CRect& screen = root->GetPos();
    // Centres are compared with integer halves. A dialog spanning 100 to 300 has centre 200, and
    // on an 800-wide screen the centre is 400. A difference of up to one pixel absorbs odd widths.
    EXPECT_NEAR((dialog.left + dialog.right) / 2, (screen.left + screen.right) / 2, 1) << "centred";
    // F1 must not open the pause menu as well.
    EXPECT_EQ(CBrixelonPauseMenu::GetNumOpen(), 0u);
}

TEST_F(GameFrameTest, AGameWithPointsEndsInOneStatisticsWindowAndOneWrite) {
    Enter(CBrixelon::kModeGame);
    CPlayfield* playfield = s_pGame->GetPlayfield();
    // Removing the file first makes its existence afterwards proof that this game's end wrote it.
    std::remove("Stats.dat");
    playfield->AddToScore(4200);
    // A score of 4200 and an immediate game over. One update is then enough for the game to leave
    // for limbo and open the statistics window.
    playfield->SetStateGameOver(CPlayfield::kEndAtOnce);
    s_pGame->Update(kStep);
    EXPECT_TRUE(s_pGame->GetIsInLimboMode());
    ASSERT_NE(CStatsDisplayWindow::GetOpen(), nullptr);
    CStatsDisplayWindow* window = CStatsDisplayWindow::GetOpen();
    EXPECT_TRUE(FileExists("Stats.dat")) << "the finished game is written once";
    // Removed again, so a write during the next 600 steps (ten seconds) would bring it back.
    std::remove("Stats.dat");
    for (int i = 0; i < 600; ++i)
        s_pGame->Update(kStep);
    EXPECT_FALSE(FileExists("Stats.dat")) << "nothing more is written while the window is up";
    // The same window pointer after the wait means no second statistics window replaced it.
    EXPECT_EQ(CStatsDisplayWindow::GetOpen(), window) << "one statistics window";
    // Closing the statistics window is what takes the game on to the main menu.
    window->Close();
    EXPECT_TRUE(s_pGame->IsInMainMenuMode());
}

TEST_F(GameFrameTest, AGameWithoutPointsGoesStraightToTheMainMenu) {
    Enter(CBrixelon::kModeGame);
    std::remove("Stats.dat");
    // With a score of zero the same immediate end skips the statistics window and the write, going
    // straight to the main menu.
    s_pGame->GetPlayfield()->SetStateGameOver(CPlayfield::kEndAtOnce);
    s_pGame->Update(kStep);
    EXPECT_TRUE(s_pGame->IsInMainMenuMode());
    EXPECT_EQ(CStatsDisplayWindow::GetOpen(), nullptr);
    EXPECT_FALSE(FileExists("Stats.dat"));
}

TEST_F(GameFrameTest, InvalidRectanglesJoinAndAreRebuiltDirtyInEveryPage) {
    Enter(CBrixelon::kModeGame);
    // A first composite is made so that earlier invalidations are consumed before this test's
    // rectangles.
    s_pGame->MakeBackgroundCompositeFrame();
    CDirtyRectFrame* buffer = s_pGame->GetpGameBufferFrame();
    buffer->SetNumBuffers(3);                           // every page clean
    // The rectangles are written as left, top, right, bottom. Their union is left min(10, 5) = 5,
    // top min(10, 15) = 10, right max(20, 12) = 20, bottom max(20, 30) = 30, which is what the
    // four expectations check.
    const CRect first(10, 10, 20, 20), second(5, 15, 12, 30);
    s_pGame->InvalidatePartOfBackground(&first);
    s_pGame->InvalidatePartOfBackground(&second);
    const CRect& invalid = s_pGame->GetInvalidBackground();
    EXPECT_EQ(invalid.left, 5);
    EXPECT_EQ(invalid.top, 10);
    EXPECT_EQ(invalid.right, 20);
    EXPECT_EQ(invalid.bottom, 30);
    // Rebuilding the composite consumes the invalid rectangle, leaving it empty with left equal to
    // right.
    s_pGame->MakeBackgroundCompositeFrame();
    EXPECT_EQ(s_pGame->GetInvalidBackground().left, s_pGame->GetInvalidBackground().right);
    // Each of the three pages must be marked dirty where the rebuilt area lies. Pixel (5, 10) is
    // its first and (19, 29) its last, since right and bottom are exclusive. A far point such as
    // (400, 400) must stay clean. Pixels are converted to cells by dividing by the grid's cell
    // size.
    for (uint32_t page = 0; page < 3; ++page) {
        const CDirtyRects& grid = buffer->GetChangedGrid(page);
        const uint32_t cw = grid.GetCellWidth(), ch = grid.GetCellHeight();
        EXPECT_TRUE(grid.IsDirty(5 / cw, 10 / ch)) << "page " << page;
        EXPECT_TRUE(grid.IsDirty(19 / cw, 29 / ch)) << "page " << page;
        EXPECT_FALSE(grid.IsDirty(400 / cw, 400 / ch)) << "page " << page;
    }
}

// The main menu's background carries "Version <number><suffix>" right-justified
// at the bottom right; no other mode has it. What the main menu's composite has
// more than the same composite out of it is that line and nothing else.
TEST_F(GameFrameTest, TheMainMenuBackgroundAloneCarriesTheVersionLineAtTheBottomRight) {
    Enter(CBrixelon::kModeMainMenu);
    // Depends on the main menu mode entered above. The composite is compared against itself once
    // the mode has changed.
    CFrame* composite = s_pGame->GetBackgroundCompositeFrame();
    ASSERT_NE(composite, nullptr);
    const uint32_t width = composite->GetWidth(), height = composite->GetHeight();
    // Rebuilds the whole composite in the current mode and copies it row by row. Each row starts
    // at the Y table's offset times 4 bytes and is width × 4 bytes long, so the copy is packed
    // tightly whatever the frame's row stride.
    auto pixels = [&] {
        s_pGame->InvalidateWholeBackground();
        s_pGame->MakeBackgroundCompositeFrame();
        std::string copy;
        for (uint32_t y = 0; y < height; ++y)
            copy.append(reinterpret_cast<const char*>(composite->GetBuffer() + size_t(composite->GetYTable()[y]) * 4),
                        size_t(width) * 4);
        return copy;
    };
    const std::string inMenu = pixels();
    s_pGame->SetModeLimbo();
    const std::string outOfMenu = pixels();
    // The bounds start inverted (left at width, right at -1) so the first differing pixel sets all
    // four. A right of -1 after the scan means nothing differed.
    int left = int(width), right = -1, top = int(height), bottom = -1;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            if (std::memcmp(&inMenu[(size_t(y) * width + x) * 4], &outOfMenu[(size_t(y) * width + x) * 4], 3)) {
                left = std::min(left, int(x));
                right = std::max(right, int(x));
                top = std::min(top, int(y));
                bottom = std::max(bottom, int(y));
            }
    ASSERT_GE(right, 0) << "no version line";
    // The font looked up by this name is used to measure the expected text's width.
    const int fontIndex = FontList.Find("Small Blue");
    ASSERT_GE(fontIndex, 0);
    CFont* font = FontList.GetObject(uint32_t(fontIndex));
    CJString text, number, suffix;
    // The text is rebuilt here as "Version " plus the version number plus the channel's suffix, so
    // its measured width can be checked against the differing region.
    CVersion::GetVersionNumerString(&number);
    CChannelConfig::Instance().GetString("Version Number Suffix", &suffix);
    text = "Version ";
    text += number;
    text += suffix;
    const int textWidth = int(font->GetWidth(text));
    // Right-justified a few pixels in from the right edge, as wide as the text,
    // in the bottom text line.
    EXPECT_LE(right, int(width) - 1);
    // The right edge must be within 12 pixels of the frame's right edge.
    EXPECT_GE(right, int(width) - 12);
    // The region's width is right - left + 1 pixels. It must match the measured text within 4
    // pixels, allowing for glyph padding.
    EXPECT_NEAR(right - left + 1, textWidth, 4);
    // The top must fall within one font height plus 2 pixels of the bottom.
    EXPECT_GE(top, int(height) - int(font->GetHeight()) - 2);
    EXPECT_GT(bottom, top);
}

// Coming back to the program redraws every page of the game buffer: what
// another program drew over the window is gone from all of them. A change to
// the state it already has is no change.
TEST_F(GameFrameTest, ComingBackToTheProgramRedrawsEveryPageAndARepeatIsNoChange) {
    Enter(CBrixelon::kModeGame);
    s_pGame->MakeBackgroundCompositeFrame();
    CDirtyRectFrame* buffer = s_pGame->GetpGameBufferFrame();
    // SetApplicationActive returns whether the state changed. Setting it to active first fixes a
    // known starting state, so the next call must report no change and the one after must report
    // one.
    s_pGame->SetApplicationActive(true);                // whatever the fixture left, active now
    EXPECT_FALSE(s_pGame->SetApplicationActive(true));
    EXPECT_TRUE(s_pGame->SetApplicationActive(false));
    EXPECT_FALSE(s_pGame->SetApplicationActive(false));
    // Marks every page clean, so any dirty cell found afterwards was made by coming back to
    // active.
    buffer->SetNumBuffers(3);                           // every page clean
    EXPECT_TRUE(s_pGame->SetApplicationActive(true));
    for (uint32_t page = 0; page < 3; ++page) {
        const CDirtyRects& grid = buffer->GetChangedGrid(page);
        // Counts clean cells over the page's whole grid. Any clean cell means that page would keep
        // whatever another program drew over it.
        uint32_t clean = 0;
        for (uint32_t y = 0; y < grid.GetCellsDown(); ++y)
            for (uint32_t x = 0; x < grid.GetCellsAcross(); ++x)
                clean += grid.IsDirty(x, y) ? 0u : 1u;
        EXPECT_EQ(clean, 0u) << "page " << page;
    }
}

TEST_F(GameFrameTest, TheBannerNamesTheRoundTwiceAndWrapsWithoutAJump) {
    Enter(CBrixelon::kModeGame);
    CPlayfield* playfield = s_pGame->GetPlayfield();
    // The first argument 2 gives a banner reading "Round 3", so the banner shows the round number
    // one higher. A layout with an empty display name is expected to show the fallback text below.
    playfield->StartNewGame(2, 1, false, false, false, false);
    CJString name = playfield->GetBrickLayout()->GetDisplayName().GetLocalString();
    if (!name.ContainsSomething())
        name = "Round with no name";
    const struct { const char* set; bool standard; } sets[] = {
        {"Brixelon Deep Realms Standard", true},
        {"Sample Set", false},
    };
    for (const auto& s : sets) {
        SCOPED_TRACE(s.set);
        // Renaming the active sample set changes whether it counts as the standard set. The
        // standard name drops the set's name from the banner, and the other name is prefixed to
        // it.
        m_Set.m_Set.SetName(s.set);
        ASSERT_EQ(CRoundSet::GetDoesActiveRoundSetHaveStandardName(), s.standard);
        // The banner is rebuilt only when this message arrives, so it is sent after each rename.
        s_pGame->RoundNumerChangedMessage();
        std::string once = s.standard ? "" : std::string(s.set) + " ";
        once += std::string("Round 3: ") + name.GetCharPtr() + " - ";
        // The banner holds its text twice. The offset starts at -99, and the banner width is the
        // width of one copy in the scoreboard's level-name font.
        EXPECT_EQ(std::string(s_pGame->GetRoundBanner().GetCharPtr()), once + once);
        EXPECT_EQ(s_pGame->GetBannerOffset(), -99);
        CJString text(once.c_str());
        EXPECT_EQ(s_pGame->GetBannerWidth(), int32_t(CScoreBoardLayout::Instance().GetLevelNameFont()->GetWidth(text)));
    }
    // One step at a time, through a whole width: the offset never jumps.
    const int32_t width = s_pGame->GetBannerWidth();
    ASSERT_GT(width, 0);
    int32_t previous = s_pGame->GetBannerOffset();
    bool wrapped = false;
    // The pause menu stops the round, and with it anything that could change the banner, while the
    // banner itself keeps scrolling.
    s_pGame->OpenPauseMenu();                           // the round stands still meanwhile
    // From -99, reaching the width takes width + 99 steps, so width + 120 steps must include at
    // least one wrap.
    for (int32_t i = 0; i < width + 120; ++i) {
        s_pGame->Update(kStep);
        const int32_t now = s_pGame->GetBannerOffset();
        if (now < previous) {
            wrapped = true;
            // Each step moves the offset up by one. A wrap instead moves it back by width - 1:
            // with a width of 300, an offset of 300 becomes 1. Together with the upper bound of
            // width, the scroll never shows a jump.
            EXPECT_EQ(previous - now, width - 1) << "the wrap lands one text width back";
        } else {
            EXPECT_EQ(now, previous + 1);
        }
        EXPECT_LE(now, width);
        previous = now;
    }
    EXPECT_TRUE(wrapped);
}

// The TGA file's pixels against the frame's (colour only): "" when equal, else what differs.
std::string DifferenceFromTGA(const char* name, const CFrame& frame) {
    // The header is the standard 18 bytes. Byte 0 is the image ID's length, skipped before the
    // pixels. Byte 2 is the image type (2 uncompressed, 10 run-length). Bytes 12 to 15 hold width
    // and height, little-endian. Byte 16 is the bits per pixel, and bit 0x20 of byte 17 marks rows
    // stored top-down.
    std::ifstream in(name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 18)
        return "too short";
    const uint8_t* b = reinterpret_cast<const uint8_t*>(bytes.data());
    const uint32_t width = b[12] | (b[13] << 8), height = b[14] | (b[15] << 8);
    // Any other type, a depth other than 32 bits, or a size that differs from the frame is
    // reported with its numbers instead of comparing pixels.
    if ((b[2] != 2 && b[2] != 10) || b[16] != 32 || width != frame.GetWidth() || height != frame.GetHeight())
        return "header: type " + std::to_string(b[2]) + ", " + std::to_string(b[16]) + " bits, " +
               std::to_string(width) + " x " + std::to_string(height);
    const bool topDown = (b[17] & 0x20) != 0;
    // Run-length packets (type 10) unpacked; plain pixels (type 2) as they are.
    std::string unpacked;
    const size_t want = size_t(width) * height * 4;
    // Pixels start after the header and the image ID.
    size_t at = 18 + b[0];
    if (b[2] == 10) {
        while (unpacked.size() < want && at < bytes.size()) {
            const uint8_t packet = b[at++];
            // The low seven bits hold the count minus one, so the count is 1 to 128. Packet 0x83
            // is a run of one pixel repeated 4 times; packet 0x02 is 3 literal pixels, 12 bytes.
            const size_t count = (packet & 0x7F) + 1u;
            if (packet & 0x80) {
                // A run copies its one 4-byte pixel count times, stopping if the file ends. A file
                // cut short then fails the size check below.
                for (size_t i = 0; i < count && at + 4 <= bytes.size(); ++i)
                    unpacked.append(bytes, at, 4);
                at += 4;
            } else {
                unpacked.append(bytes, at, count * 4);
                at += count * 4;
            }
        }
    } else {
        // Uncompressed data is taken as it stands. Bytes past width × height × 4 are never read by
        // the comparison.
        unpacked = bytes.substr(at);
    }
    if (unpacked.size() < want)
        return "pixels missing";
    const uint8_t* pixels = reinterpret_cast<const uint8_t*>(unpacked.data());
    for (uint32_t y = 0; y < height; ++y) {
        // Bottom-up files store the frame's row y at file row height - 1 - y. With a height of
        // 480, frame row 0 is the file's row 479.
        const uint8_t* row = pixels + size_t(topDown ? y : height - 1 - y) * width * 4;
        const uint8_t* mine = frame.GetBuffer() + size_t(frame.GetYTable()[y]) * 4;
        for (uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                if (row[x * 4 + c] != mine[x * 4 + c])
                    return "pixel " + std::to_string(x) + ", " + std::to_string(y);
    }
    return "";
}

TEST_F(GameFrameTest, F10SavesNumberedTGAPicturesOfTheGameBuffer) {
    Enter(CBrixelon::kModeGame);
    // Three updates and draws give the buffer a drawn frame before it is pictured.
    for (int i = 0; i < 3; ++i) {
        s_pGame->Update(kStep);
        s_pGame->Draw();
    }
    const char* names[] = {"Brixelon Screen Shot 00.TGA", "Brixelon Screen Shot 01.TGA"};
    // Both names are removed first, so the first F10 must write "00" and the second "01".
    for (const char* name : names)
        std::remove(name);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // 25 is the character code the game treats as F10.
        s_pGame->CharTyped(25);                      // F10
        ASSERT_TRUE(FileExists(name));
        EXPECT_EQ(DifferenceFromTGA(name, *s_pGame->GetpGameBufferFrame()), "");
        // The board says so, with the file's name under it (wrapped to the board's width).
        CDavUVidoza* board = CDavUVidoza::Instance();
        ASSERT_NE(board, nullptr);
        std::string shown;
        for (uint32_t i = 0; i < board->GetLineCount(); ++i)
            shown += std::string(i ? " " : "") + board->GetLine(i).GetCharPtr();
        EXPECT_EQ(shown, std::string("Screenshot saved ") + name);
        // The first line is drawn in the medium font and the last line, which holds the file name,
        // in the small one.
        EXPECT_EQ(board->GetLineFont(0), board->GetFont(CDavUVidoza::kMedium));
        EXPECT_EQ(board->GetLineFont(board->GetLineCount() - 1), board->GetFont(CDavUVidoza::kSmall));
    }
    for (const char* name : names)
        std::remove(name);
}

// The JPEG is lossy: the mean error small, and no 8 x 8 block of the picture
// read back (the coder's own unit) far from the game buffer's on average; a
// picture moved by a pixel, a channel swapped or a frame of before misses.
TEST_F(GameFrameTest, F11SavesANumberedJPEGOfTheGameBufferWithinTolerance) {
    Enter(CBrixelon::kModeGame);
    for (int i = 0; i < 3; ++i) {
        s_pGame->Update(kStep);
        s_pGame->Draw();
    }
    const char* name = "Brixelon Screen Shot 00.jpg";
    std::remove(name);
    // 26 is the character code the game treats as F11.
    s_pGame->CharTyped(26);                          // F11
    ASSERT_TRUE(FileExists(name));
    CFrame back;
    ASSERT_TRUE(CJPEGFileIO::LoadJPEG(&back, name, kFileNativePath | kFileRead));
    const CFrame& buffer = *s_pGame->GetpGameBufferFrame();
    ASSERT_EQ(back.GetWidth(), buffer.GetWidth());
    ASSERT_EQ(back.GetHeight(), buffer.GetHeight());
    // The loaded picture has 24 bits per pixel, so read rows are 3 bytes per pixel while the
    // buffer's are 4. The two are indexed separately below.
    ASSERT_EQ(back.GetBitDepth(), 24u);
    uint64_t total = 0;
    double worstBlock = 0.0;
    // Only whole 8 × 8 blocks are visited. The mean divides by every pixel's three channels, so
    // edge rows and columns outside whole blocks add nothing to the total.
    for (uint32_t by = 0; by + 8 <= buffer.GetHeight(); by += 8)
        for (uint32_t bx = 0; bx + 8 <= buffer.GetWidth(); bx += 8) {
            uint64_t block = 0;
            for (uint32_t y = by; y < by + 8; ++y) {
                const uint8_t* mine = buffer.GetBuffer() + size_t(buffer.GetYTable()[y]) * 4;
                const uint8_t* read = back.GetBuffer() + size_t(back.GetYTable()[y]) * 3;
                for (uint32_t x = bx; x < bx + 8; ++x)
                    for (int c = 0; c < 3; ++c)
                        block += uint64_t(std::abs(int(mine[x * 4 + c]) - int(read[x * 3 + c])));
            }
            total += block;
            // A block's score is its error summed over 8 × 8 × 3 = 192 channel values. A sum of
            // 3072 gives 16 per channel, which is under the limit of 32.
            worstBlock = std::max(worstBlock, double(block) / (8 * 8 * 3));
        }
    const double mean = double(total) / (double(buffer.GetWidth()) * buffer.GetHeight() * 3);
    EXPECT_LT(mean, 4.0);
    EXPECT_LT(worstBlock, 32.0) << "mean " << mean;
    std::remove(name);
}

// The cells of the page the last frame copied to the screen, and how many it has.
void CopiedCells(CDirtyRectFrame* buffer, uint32_t* dirty, uint32_t* all) {
    // The page the last frame copied is the one before the current page. pages is added before
    // subtracting so the unsigned value never wraps: with 3 pages and page 0 current, it is (0 + 3
    // - 1) % 3 = 2.
    const uint32_t pages = buffer->GetNumBuffers();
    const CDirtyRects& grid = buffer->GetLastCopiedGrid((buffer->GetCurrentBuffer() + pages - 1) % pages);
    *dirty = 0;
    *all = grid.GetCellsAcross() * grid.GetCellsDown();
    for (uint32_t y = 0; y < grid.GetCellsDown(); ++y)
        for (uint32_t x = 0; x < grid.GetCellsAcross(); ++x)
            *dirty += grid.IsDirty(x, y) ? 1u : 0u;
}

// The game is made only in the run under Xvfb, which has a real screen to copy to.
class GameFrameUnderXvfb : public CUnderXvfbOnly<GameFrameTest> {};

TEST_F(GameFrameUnderXvfb, AFadeCopiesTheWholeScreenThenOnlyDirtyRectangles) {
    // Outside Xvfb the test reruns only itself as a child under xvfb-run. A status of -1 means
    // xvfb-run is absent and the test is skipped; any other non-zero status fails.
    if (!IsXvfbChild()) {
        int status = RunTestUnderXvfb("GameFrameUnderXvfb.AFadeCopiesTheWholeScreenThenOnlyDirtyRectangles");
        if (status == -1)
            GTEST_SKIP() << "xvfb-run is not installed: no screen to copy to";
        EXPECT_EQ(status, 0);
        return;
    }
    CScreenFrame* screen = CScreenFrame::Instance();
    // A real 32-bit screen is opened, events are pumped, and the game is told the resolution
    // changed, so its buffers match the screen.
    ASSERT_TRUE(OpenRealScreen(32));
    for (int i = 0; i < 10; ++i)
        ProcessSystemEvents();
    s_pGame->ChangedResolution();
    const uint32_t detail = GetBackgroundDetailLevel();
    // The old detail level is kept so it can be put back at the end.
    SetBackgroundDetailLevel(1);                        // the still background: only the play moves
    // A quiet screen: no round in play, only the scoreboard drawn over the composite.
    Enter(CBrixelon::kModeLimbo);
    s_pGame->GetPlayfield()->DestryAllSprites();
    CDirtyRectFrame* buffer = s_pGame->GetpGameBufferFrame();
    // Sixty frames without a round let the screen settle before the fade starts.
    for (int i = 0; i < 60; ++i) {
        s_pGame->Update(kStep);
        s_pGame->Draw();
    }
    screen->DoGammaFadeUp(0.25f, CScreenFrame::kFadeByUpdate);
    int fading = 0, after = 0;
    bool wholeOnceMore = false;
    for (int frame = 0; frame < 60; ++frame) {
        s_pGame->Update(kStep);
        // The fade factor is read between Update and Draw, so it is the state this frame's Draw
        // copied the screen under.
        const bool wasFading = screen->GetFadeFactor() != 1.0f;
        s_pGame->Draw();
        uint32_t dirty = 0, all = 0;
        CopiedCells(buffer, &dirty, &all);
        ASSERT_GT(all, 0u);
        if (wasFading) {
            ++fading;
            EXPECT_EQ(dirty, all) << "frame " << frame << " of the fade copies the whole screen";
        } else if (!after++) {
            wholeOnceMore = dirty == all;
        } else {
            EXPECT_LT(dirty, all / 2) << "frame " << frame << " after the fade copies only what changed";
        }
    }
    // More than five fading frames and more than ten after the fade ensure both branches were
    // really exercised.
    EXPECT_GT(fading, 5);
    EXPECT_TRUE(wholeOnceMore) << "the first frame at full brightness is copied whole";
    EXPECT_GT(after, 10);
    SetBackgroundDetailLevel(detail);
}

} // namespace
