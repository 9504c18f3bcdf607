// The sequence window: the wrap of its position by the nearest frame (and a
// sequence without frames staying at 0), its set-up from a sequence and from
// a list's name, the tree stepping it by the sequence's rate, its tool tip,
// and the picture of a shipped sequence.

#include <gtest/gtest.h>

#include "framework/Sequence.h"
#include "images/Frame.h"
#include "tests/common/GoldenPicture.h"
#include "tests/windows/ControlFixture.h"
#include "windows/SequenceWindow.h"

namespace {

TEST(SequenceWindowPositions, TheNearestFrameWrapsBelowTheFrameCount) {
    struct Case {
        const char*     name;
        float           position, frames;
        unsigned int    count;
        float           after;
        unsigned int    shown;
    } cases[] = {
        {"within", 1.2f, 1.0f, 4, 2.2f, 2},
        {"9.6 of 10 rounds to 10 and wraps", 9.0f, 0.6f, 10, -0.4f, 0},
        {"several turns at once", 0.5f, 9.0f, 4, 1.5f, 2},
        {"3.4 of 4 stays", 3.0f, 0.4f, 4, 3.4f, 3},
        {"no frames stays at 0", 0.5f, 3.0f, 0, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float after = CSequenceWindow::Advance(c.position, c.frames, c.count);
        EXPECT_NEAR(after, c.after, 1e-4f);
        EXPECT_EQ(CSequenceWindow::NearestFrame(after), c.shown);
    }
    EXPECT_EQ(CSequenceWindow::NearestFrame(2.5f), 3u);     // half away from zero
    EXPECT_EQ(CSequenceWindow::NearestFrame(-0.5f), 0u);
}

class SequenceWindows : public ControlFixture {
protected:
    // A code-made sequence of count w x h frames with their hot spots at (0, 0).
    static CSequence* MakeSequence(uint32_t count, uint32_t w, uint32_t h, float fps) {
        CSequence* sequence = new CSequence;
        for (uint32_t i = 0; i < count; ++i) {
            CFrame* frame = new CFrame;
            frame->Initialize(w, h, 32);
            sequence->AddFrame(frame);
        }
        sequence->SetFPS(fps);
        sequence->RecalculateBounds();
        return sequence;
    }
};

TEST_F(SequenceWindows, SetUpFromASequenceAndTheTreeStepsIt) {
    CSequence* sequence = MakeSequence(4, 30, 20, 30.0f);
    CSequenceWindow* window = new CSequenceWindow(m_pDialog, sequence, "Decoration");
    EXPECT_STREQ(window->GetTitleASCII(), "Decoration");
    EXPECT_FALSE(window->IsEnabled());
    EXPECT_EQ(window->GetPosition(), 0.0f);
    EXPECT_EQ(window->GetFramesPerSecond(), sequence->GetFPS());
    CRect bounds;
    sequence->GetBoundingRect(&bounds);
    EXPECT_EQ(window->GetWidth(), bounds.right);
    EXPECT_EQ(window->GetHeight(), bounds.bottom);
    Place(window, 10, 10);
    Tick(3);                                                // 3 / 60 s at 30 frames a second
    EXPECT_NEAR(window->GetPosition(), 1.5f, 1e-4f);
    Tick(5);                                                // 4.0: wrapped to 0
    EXPECT_NEAR(window->GetPosition(), 0.0f, 1e-4f);
    Draw();
    Screen()->CloseAllChildren();
    delete sequence;
}

// A sequence without frames never ends the update and draws nothing.
TEST_F(SequenceWindows, ASequenceWithoutFramesStaysAtZero) {
    CSequence* empty = MakeSequence(0, 0, 0, 30.0f);
    Tick();
    Draw();
    CFrame without;
    without.Initialize(Frame()->GetWidth(), Frame()->GetHeight(), 32);
    without.Blit(Frame(), 0, 0, &BlitNormal);
    CSequenceWindow* window = Place(new CSequenceWindow(m_pDialog, empty, "Empty"), 10, 10);
    Tick(10);
    EXPECT_EQ(window->GetPosition(), 0.0f);
    Draw();
    EXPECT_EQ(CompareFrames(&without, Frame()), "") << "the window draws nothing";
    Screen()->CloseAllChildren();
    delete empty;
}

// Made from a list's name: the title marks it a debugging window.
TEST_F(SequenceWindows, MadeFromAListsName) {
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    CSequenceWindow* window = new CSequenceWindow(m_pDialog, "Sequences/Magnet", nullptr);
    EXPECT_STREQ(window->GetTitleASCII(), "!DEBUG! Sequences/Magnet");
    EXPECT_EQ(window->GetSequence(), DefaultSequenceList.GetObject("Sequences/Magnet"));
    EXPECT_GT(window->GetWidth(), 0);
    delete window;
    DefaultSequenceList.DeleteAll();
}

// By eye: the shipped tutorial welcome, frame 0, at the window's corner.
TEST_F(SequenceWindows, ThePictureOfAShippedSequence) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    CSequenceWindow* window = Place(new CSequenceWindow(m_pDialog, "Sequences/Tutorial Welcome", nullptr), 40, 40);
    ASSERT_NE(window->GetSequence(), nullptr);
    ASSERT_GT(window->GetSequence()->GetTotalFrames(), 0u);
    window->SetToolTip("Welcome");
    Draw();
    const CRect& at = window->GetScreenRect();
    EXPECT_EQ(CompareWithGolden(Cut(at.left - 8, at.top - 8, at.Width() + 16, at.Height() + 16),
                                "tests/windows/golden/sequence_window_brixelon.png"), "");
    Screen()->CloseAllChildren();
    DefaultSequenceList.DeleteAll();
}

} // namespace
