// The dense round as the player sees it: 316 bricks on the Deep Water theme
// with its creatures and shadows, the ship and three balls in flight, taken at
// a fixed frame from fixed random sequences. The game buffer is held against
// the stored golden picture; under Xvfb the round is played alike in a real
// window, its frame presented at 16 and at 32 bits, and what the X server
// shows is kept in the test pictures folder and checked against the buffer.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

#include "drawing/BlitTypes.h"
#include "drawing/DirtyRectFrame.h"
#include "drawing/ScreenFrame.h"
#include "framework/EventPump.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/common/PushedEvents.h"
#include "tests/common/XvfbWindow.h"
#include "tests/integration/DenseRound.h"
#include "tests/integration/SampleSetGame.h"
#include "tests/integration/GameBufferPicture.h"

using namespace Integration;

namespace {

const int kFrame = 60;              // the frame taken, counted from the launch
const uint32_t kBalls = 3;
const uint16_t kMouseX = 600, kMouseY = 500;

class DenseRoundPicture : public CSampleSetGame {
protected:
    // The dense round played to the frame taken, at the animated detail level.
    void PlayToTheFrame(CPlayfield& playfield) {
        SetBackgroundDetailLevel(2);
        m_Clock.emplace();
        const int round = RoundNamed(kDenseRound);
        ASSERT_GE(round, 0);
        // The mouse held still from the start, the ship clear of the theme's
        // rising bubbles: a real pointer moves nothing.
        PushMotion(kMouseX, kMouseY);
        ProcessSystemEvents();
        ASSERT_TRUE(StartDenseRound(playfield, uint32_t(round), kBalls));
        const uint32_t laid = playfield.GetBrickList()->GetNum();
        ASSERT_GE(laid, 300u);
        s_pGame->SetBufferSize(800, 600);
        for (int frame = 0; frame < kFrame; ++frame) {
            PushMotion(kMouseX, kMouseY);
            PlayFrame(playfield);
        }
        ASSERT_LT(playfield.GetBrickList()->GetNum(), laid) << "the balls should have broken bricks";
        ASSERT_GE(playfield.GetBallList()->GetNum(), 2u) << "balls in flight";
    }

    std::optional<CFrameClock> m_Clock;


    // Pixels of the window further from the game buffer than the depth's steps.
    static uint32_t Differing(const CFrame& window, const CFrame& buffer, int tolerance) {
        uint32_t differing = 0;
        for (uint32_t y = 0; y < 600; ++y) {
            const uint8_t* shown = window.GetBuffer() + size_t(window.GetYTable()[y]) * 4;
            const uint8_t* drawn = buffer.GetBuffer() + size_t(buffer.GetYTable()[y]) * 4;
            for (uint32_t i = 0; i < 800 * 4; ++i)
                if (i % 4 != 3 && std::abs(int(shown[i]) - int(drawn[i])) > tolerance) {
                    ++differing;
                    i |= 3;
                }
        }
        return differing;
    }
};

TEST_F(DenseRoundPicture, TheDenseRoundMatchesItsGoldenPicture) {
    CPlayfield playfield;
    PlayToTheFrame(playfield);
    CFrame picture;
    OpaqueCopy(*s_pGame->GetpGameBufferFrame(), &picture);
    WriteTestPicture(&picture, "integration-dense-round");
    EXPECT_EQ(CompareWithGolden(&picture, "tests/integration/golden/dense-round.png"), "");
    playfield.DestryAllSprites();
}

// The game is made only in the run under Xvfb: the program that starts that
// run holds no screen, sound device or game of its own while it waits.
class DenseRoundUnderXvfb : public CUnderXvfbOnly<DenseRoundPicture> {};

TEST_F(DenseRoundUnderXvfb, TheWindowShowsTheRoundAt16And32Bits) {
    if (!IsXvfbChild()) {
        int status = RunTestUnderXvfb("DenseRoundUnderXvfb.TheWindowShowsTheRoundAt16And32Bits");
        if (status == -1)
            GTEST_SKIP() << "xvfb-run is not installed: no X server to show the dense round in a real window";
        EXPECT_EQ(status, 0);
        const std::string pictures = std::string(getenv("HOME")) + "/test-pictures/";
        for (const char* name : {"xvfb-dense-round-16.png", "xvfb-dense-round-32.png"})
            EXPECT_EQ(access((pictures + name).c_str(), R_OK), 0) << pictures << name;
        return;
    }
    // The window first, the pointer where the scripted mouse holds the ship.
    ASSERT_TRUE(OpenRealWindowWithThePointerAt(16, kMouseX, kMouseY));
    CPlayfield playfield;
    PlayToTheFrame(playfield);
    CFrame drawn;
    OpaqueCopy(*s_pGame->GetpGameBufferFrame(), &drawn);
    EXPECT_EQ(CompareWithGolden(&drawn, "tests/integration/golden/dense-round.png"), "");
    // Each depth: the game buffer's frame presented whole, as after a change of mode, and read back from the server.
    const struct { uint32_t depth; int tolerance; const char* name; } depths[] = {
        {16, 8, "xvfb-dense-round-16"},     // within the 5- and 6-bit steps
        {32, 0, "xvfb-dense-round-32"},
    };
    for (const auto& d : depths) {
        SCOPED_TRACE(d.name);
        ASSERT_TRUE(OpenRealScreen(d.depth));
        CFrame window;
        ASSERT_TRUE(PresentAndGrab(s_pGame->GetpGameBufferFrame(), &window));
        EXPECT_FALSE(WriteTestPicture(&window, d.name).empty());
        EXPECT_EQ(Differing(window, drawn, d.tolerance), 0u);
    }
    playfield.DestryAllSprites();
}

} // namespace
