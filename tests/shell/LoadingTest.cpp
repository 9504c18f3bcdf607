// The start-up helpers of the data loading: the loading animation on a clock
// of the test's own, the earlier ship names, the cursors' sequences, the
// launch counter, the install path and the animation's options object.

#include "shell/LoadingFeedback.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "drawing/BlitTypes.h"
#include "drawing/ScreenFrame.h"
#include "foundation/JString.h"
#include "foundation/Platform.h"
#include "foundation/Settings.h"
#include "framework/Mouse.h"
#include "framework/Sequence.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "shell/Stats.h"
#include "tests/common/ObjectText.h"
#include "tests/foundation/TempFolder.h"
#include "windows/JWindow.h"
#include "windows/ScreenWindow.h"

namespace {

// The test's own clock: SetUp installs Now as the tick source, so the loading animation reads its
// time only from g_Now, which each test sets or advances by hand.
uint32_t g_Now = 0;
uint32_t Now() { return g_Now; }

// A frame of one colour, 8 x 8, its hot spot at the top left.
CFrame* SolidFrame(const CColor& colour) {
    // The caller owns the new frame; the sequences below are handed theirs, and the one used as a
    // colour reference is deleted by hand after drawing.
    CFrame* frame = new CFrame;
    frame->Initialize(8, 8, 32);
    frame->Fill(colour);
    return frame;
}

class LoadingAnimation : public ::testing::Test {
protected:
    // Forces a 32-bit default depth so frames and screen pixels compare as 32-bit values, installs
    // the fake clock while keeping the previous source, and resets the animation so each test
    // starts from a fresh state.
    void SetUp() override {
        m_Depth = CFrame::GetDefaultGraphicBitDepth();
        CFrame::SetDefaultGraphicBitDepth(32);
        m_pScreen = CScreenFrame::Instance();
        // Another test of this program may have opened a mode behind the screen's back.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Asserting here stops the test before anything is drawn to a screen that failed to open.
        ASSERT_TRUE(m_pScreen->SetFullScreen(false));
        m_pPrevious = SetTickSource(Now);
        ResetLoadActiveImage();
    }
    // Undoes SetUp in reverse: the real tick source comes back before the animation is reset and
    // the depth is restored.
    void TearDown() override {
        SetTickSource(m_pPrevious);
        ResetLoadActiveImage();
        CFrame::SetDefaultGraphicBitDepth(m_Depth);
    }
    // PPoint reads the screen's bits, so each single read is wrapped in its own lock and unlock.
    uint32_t ScreenPixel(int32_t x, int32_t y) {
        m_pScreen->LockBits();
        const uint32_t value = m_pScreen->PPoint(x, y);
        m_pScreen->UnlockBits();
        return value;
    }

    CScreenFrame*   m_pScreen = nullptr;
    TickSource      m_pPrevious = nullptr;
    uint32_t        m_Depth = 32;
};

} // namespace

// Each call moves the clock by step and steps the animation. The shown frame may change only to
// the next one, wrapping after the last, and only when more than 50 ms have passed since the last
// counted step. With a 10 ms step that is every sixth call (60 ms); with 51 or 170 ms it can be
// every call.
TEST_F(LoadingAnimation, StepsOneFrameAtMostAndNeverWithin50Milliseconds) {
    struct CCase {
        float       fps;
        uint32_t    frames;
        uint32_t    step;           // milliseconds between calls
    };
    const CCase cases[] = {
        {5.0f, 4, 10},  {5.0f, 4, 51},  {5.0f, 4, 170},
        {30.0f, 6, 10}, {30.0f, 6, 51}, {30.0f, 6, 170},
        {120.0f, 3, 10}, {120.0f, 3, 51}, {120.0f, 3, 170},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, " << c.frames << " frames, a call every " << c.step
                                        << " ms");
        CSequence sequence;
        for (uint32_t i = 0; i < c.frames; ++i)
            sequence.AddFrame(SolidFrame(CColor(uint8_t(40 * i), 200, 90, 255)));
        sequence.SetFPS(c.fps);
        ResetLoadActiveImage();
        g_Now = 100000;
        // lastStep starts at 0 while the clock is at 100000, so the first call is already well
        // past the 50 ms gate.
        uint32_t lastStep = 0;
        uint32_t shown = GetLoadActiveImageFrame();
        bool wrapped = false;
        // 120 calls give at least 1200 ms, enough for every case to cycle back to frame 0. For
        // example, 3 frames stepping at most once per 60 ms need only 180 ms.
        for (int call = 0; call < 120; ++call) {
            g_Now += c.step;
            StepLoadActiveImage(&sequence, 20, 30);
            const uint32_t now = GetLoadActiveImageFrame();
            if (now != shown) {
                // The next frame wraps at the count: with 4 frames, 3 is followed by 0.
                EXPECT_EQ(now, shown + 1 == c.frames ? 0u : shown + 1) << "call " << call;
                EXPECT_GT(g_Now - lastStep, 50u) << "call " << call;
                wrapped |= now == 0;
            }
            // Mirrors the gate: a step counts whenever more than 50 ms have passed, whether or not
            // the shown frame changed.
            if (g_Now - lastStep > 50)
                lastStep = g_Now;
            shown = now;
        }
        EXPECT_TRUE(wrapped) << "the shown frame never came back to 0";
    }
}

TEST_F(LoadingAnimation, DrawsTheNextFrameAtFullStrengthDuringAFadeAndPutsTheFadeBack) {
    const CColor red(255, 0, 0, 255), blue(0, 0, 255, 255);
    CSequence sequence;
    sequence.AddFrame(SolidFrame(red));
    sequence.AddFrame(SolidFrame(blue));
    sequence.SetFPS(10.0f);
    // What the two colours look like on this screen at full strength.
    CFrame* reference = SolidFrame(blue);
    m_pScreen->Blit(reference, 200, 200, &BlitNormal);
    const uint32_t fullBlue = ScreenPixel(203, 203);
    delete reference;

    // A black screen, so that pixel (0,0) stands for the background in the check beside the drawn
    // frame.
    m_pScreen->Fill(CColor(0, 0, 0, 255));
    // A quarter-strength fade is in force while the step draws.
    m_pScreen->SetFadeFactor(0.25f);
    g_Now = 1100;        // wanted frame 1 of 2 at 10 fps; frame 0 is shown
    StepLoadActiveImage(&sequence, 40, 50);
    EXPECT_EQ(GetLoadActiveImageFrame(), 1u);
    // The frame is drawn with its top left at (40,50), so (43,53) lies inside the 8 x 8 square and
    // column 39 lies just left of it.
    EXPECT_EQ(ScreenPixel(43, 53), fullBlue);
    EXPECT_EQ(ScreenPixel(39, 53), ScreenPixel(0, 0)) << "drawn outside its frame";
    // The step leaves the screen's fade factor exactly as it found it.
    EXPECT_FLOAT_EQ(m_pScreen->GetFadeFactor(), 0.25f);
    m_pScreen->SetFadeFactor(1.0f);

    // Without a sequence nothing changes, but the step still counts.
    g_Now = 1300;
    // The empty step at 1300 is recorded, so the call at 1320 is only 20 ms later and cannot
    // advance the frame.
    StepLoadActiveImage(nullptr, 40, 50);
    EXPECT_EQ(GetLoadActiveImageFrame(), 1u);
    g_Now = 1320;
    StepLoadActiveImage(&sequence, 40, 50);     // within 50 ms of the empty step
    EXPECT_EQ(GetLoadActiveImageFrame(), 1u);
}

// AddLegacyShipNames makes each long legacy name find the current ship's entry, but only when the
// old short name is absent, with or without a "Sequences/" prefix. When the old ship is still
// listed, or neither ship is, the legacy name is left unmapped.
TEST(LoadingShips, EarlierShipNamesMapOnlyWhenTheOldShortNameIsGone) {
    struct CShip {
        const char* legacy;
        const char* current;
        const char* shortName;
    };
    const CShip ships[] = {
        {"Player Ship/Selectable Player Ships/Number8", "Black and White Player Ship", "Number8"},
        {"Player Ship/Selectable Player Ships/Flame Player Ship", "Purple and Yellow Player Ship", "Flame Player Ship"},
        {"Player Ship/Selectable Player Ships/number26", "Blue Stripe Player Ship", "number26"},
        {"Player Ship/Selectable Player Ships/translucent", "Silver Player Ship", "translucent"},
    };
    struct CCase {
        const char* what;
        bool        shortPresent;
        bool        currentPresent;
        bool        mapped;
    };
    const CCase cases[] = {
        {"old ship gone, new one there", false, true, true},
        {"old ship still there", true, true, false},
        {"old ship still there in the sequences folder", true, true, false},
        {"neither ship there", false, false, false},
    };
    // Case index 2 adds the old short names under the "Sequences/" prefix; the other cases add
    // them bare.
    for (size_t k = 0; k < sizeof(cases) / sizeof(cases[0]); ++k) {
        const CCase& c = cases[k];
        SCOPED_TRACE(c.what);
        CSequenceList list;
        // An entry that is not a ship, so the list never holds only ships.
        list.AddObjectToList(new CSequence, "MouseCursor");
        for (const CShip& ship : ships) {
            if (c.currentPresent)
                list.AddObjectToList(new CSequence, ship.current);
            if (c.shortPresent)
                list.AddObjectToList(new CSequence,
                                     (k == 2 ? std::string("Sequences/") + ship.shortName : std::string(ship.shortName)).c_str());
        }
        AddLegacyShipNames(&list);
        for (const CShip& ship : ships) {
            SCOPED_TRACE(ship.legacy);
            // Find returns a negative value for a name the list does not hold, as the last branch
            // relies on.
            const int found = list.Find(ship.legacy);
            // Unmapped, the old name finds the old ship itself or nothing.
            if (c.mapped)
                EXPECT_EQ(found, list.Find(ship.current));
            else if (c.shortPresent)
                EXPECT_NE(found, list.Find(ship.current));
            else
                EXPECT_LT(found, 0);
        }
    }
}

// BindStandardCursors gives each cursor type the sequence named "Sequences/<name>", and a type
// whose sequence is missing gets the list's item 0. Only the types in this table are checked.
TEST(LoadingCursors, EachCursorTypeTakesItsSequenceAndAMissingOneTheListsFirst) {
    const struct { uint32_t type; const char* name; } bound[] = {
        {0, "MouseCursor"}, {1, "Text Cursor"}, {2, "Set X Cursor"}, {3, "Set Y Cursor"}, {4, "Set XY Cursor"},
        {5, "Can Move Cursor"}, {6, "Moving Cursor"}, {7, "Can Move X Cursor"}, {8, "Moving X Cursor"},
        {9, "Can Move Y Cursor"}, {10, "Moving Y Cursor"}, {11, "Can Resize Cursor"}, {12, "Resizing Cursor"},
        {13, "Can Resize Other Cursor"}, {14, "Resizing Other Cursor"}, {16, "Page Up Cursor"},
        {18, "Page Down Cursor"}, {20, "Page Left Cursor"}, {22, "Page Right Cursor"},
    };
    const char kMissing[] = "Set Y Cursor";
    // The binding also replaces the mouse's own sequence (checked below), so the old one is kept
    // for restoring.
    CSequence* previousMouse = CMouse::Instance()->GetSequence();
    {
        CSequenceList list;
        // Added first, so it is item 0 and is what the missing cursor should fall back to.
        list.AddObjectToList(new CSequence, "Sequences/Aardvark");     // the list's first item
        for (const auto& b : bound)
            if (strcmp(b.name, kMissing) != 0)
                list.AddObjectToList(new CSequence, (std::string("Sequences/") + b.name).c_str());
        BindStandardCursors(&list);
        for (const auto& b : bound) {
            SCOPED_TRACE(b.name);
            CSequence* expected = strcmp(b.name, kMissing) == 0
                                      ? list.GetObject(0u)
                                      : list.GetObject(uint32_t(list.Find((std::string("Sequences/") + b.name).c_str())));
            EXPECT_EQ(CJWindow::GetStandardCursor(CJWindow::CMouseCursorType(b.type)), expected);
        }
        EXPECT_EQ(CMouse::Instance()->GetSequence(),
                  list.GetObject(uint32_t(list.Find("Sequences/MouseCursor"))));
        // The list goes: the cursors go back to the program's own.
        CMouse::Instance()->SetSequence(previousMouse, true, false);
        CScreenWindow::BindStandardCursors(nullptr);
    }
}

class LoadingStats : public TempFolderTest {};

// The counter drops by one per call and stays at 0 rather than going below it. Replace swaps the
// global statistics and returns the old object, which is put back at once so nothing keeps
// pointing at the local one.
TEST_F(LoadingStats, TheLaunchCounterCountsDownToZeroAndIsSaved) {
    const struct { uint32_t before, after; } cases[] = {{3, 2}, {1, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " launches");
        CStats stats;
        stats.SetProgramLaunchesSinceVersionCheck(c.before);
        CStats* previous = CStats::Replace(&stats);
        CountDownLaunchesSinceVersionCheck();
        CStats::Replace(previous);
        EXPECT_EQ(stats.GetProgramLaunchesSinceVersionCheck(), c.after);
        // Saving, then loading into a fresh object, shows that the new count is what was stored.
        ASSERT_TRUE(stats.Save());
        CStats read;
        ASSERT_TRUE(read.Load());
        EXPECT_EQ(read.GetProgramLaunchesSinceVersionCheck(), c.after);
    }
}

// UpdateInstallPathRegistryKey stores the program path with its trailing slashes removed. The
// trimming loop stops at one character, so a path of "/" stays "/".
TEST_F(LoadingStats, TheInstallPathIsTheProgramFolderWithoutATrailingSlash) {
    UpdateInstallPathRegistryKey();
    char program[1024] = {};
    GetProgramPath(program, sizeof(program));
    std::string expected = program;
    while (expected.size() > 1 && expected.back() == '/')
        expected.pop_back();
    bool found = false;
    // found reports whether the value existed, so an empty path is not mistaken for a missing one.
    const CJString path = RegistryGetStringValue(kInstallPathRegistryKey, "InstallPath", &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(std::string(path.GetCharPtr()), expected);
    // The key's levels are ordinary folders of the registry store.
    EXPECT_EQ(RegistryGetStringValue("SOFTWARE/Marvokine Entertainment/Brixelon Deep Realms", "InstallPath", nullptr)
                  .GetCharPtr(),
              expected);
}

// A default object sits at (400,300) with sequence 0. The keys are read and written exactly as "X
// Positon" and "Y Positon", and a negative value survives the round trip.
TEST(LoadingOptions, TheOptionsReadTheirStoredKeysAndDefaultTo400By300) {
    CLoadingFeedbackDisplayOptions defaults;
    EXPECT_EQ(defaults.GetX(), 400);
    EXPECT_EQ(defaults.GetY(), 300);
    EXPECT_EQ(defaults.m_SequenceToUse, 0u);
    CLoadingFeedbackDisplayOptions read;
    ASSERT_TRUE(ReadAsciiText(&read, "CLoadingFeedbackDisplayOptions\n{\n\tX Positon=12\n\tY Positon=-7\n}\n"));
    EXPECT_EQ(read.GetX(), 12);
    EXPECT_EQ(read.GetY(), -7);
    const std::string text = AsciiText(read);
    EXPECT_NE(text.find("X Positon=12"), std::string::npos) << text;
    EXPECT_NE(text.find("Y Positon=-7"), std::string::npos) << text;
}
