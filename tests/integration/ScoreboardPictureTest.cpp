// The scoreboard column on the shipped data: the advertisement box halfway
// through a turn, the frame, the labels, and the numbers with the lives
// blinking in the highlight font after a change and the round's rings in the
// middle of their change effect; the crazy points code typed through the
// event pump multiplies the score and says so on the message board. The
// column is held against its golden picture, and under Xvfb the same picture
// is shown in a real window and read back from the X server.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <string>
#include <vector>
#include <unistd.h>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "drawing/ProxyFrame.h"
#include "drawing/ScreenFrame.h"
#include "framework/EventPump.h"
#include "framework/Keyboard.h"
#include "framework/Sequence.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "images/ImageFileHandler.h"
#include "playfield/DavUVidoza.h"
#include "shell/Cheats.h"
#include "shell/ScoreBoardLayout.h"
#include "shell/ScoreboardAdvertisement.h"
#include "shell/ScoreboardNumber.h"
#include "shell/Stats.h"
#include "tests/common/FrameClock.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/common/PushedEvents.h"
#include "tests/common/XvfbWindow.h"
#include "tests/integration/ShippedGame.h"

using namespace Integration;

namespace {

const int kColumnLeft = 626;                            // the panel right of the playfield

CFont* FontNamed(const char* name) {
    const int found = FontList.Find(name);
    return found >= 0 ? FontList.GetObject(uint32_t(found)) : nullptr;
}

class ScoreboardPicture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_pGame = new CShippedGame; }
    static void TearDownTestSuite() { delete s_pGame; s_pGame = nullptr; }

    void SetUp() override {
        for (CScoreboardNumber* number : {&TotalRings, &ExtraLives, &RingsOnLevel, &BallSpeed})
            number->Reset();
        PointsDisplayMultiplier = 1;
    }
    void TearDown() override { PointsDisplayMultiplier = 1; }

    // The crazy points code typed as the player types it.
    static void TypeCrazyPointsCode() {
        PushTyped(SDLK_SPACE, ' ');
        for (const char* c = "fudgePLEX"; *c; ++c)
            PushTyped(SDLKey(SDLK_a + (tolower(*c) - 'a')), uint16_t(*c));
        ProcessSystemEvents();
        CKeyboard::Instance()->ClearAsciiCharBuffer(kFlushNoPump);
    }

    // The whole column into an 800 x 600 picture, as the game lays it: the
    // still parts (box, frame, labels), then the round banner, the numbers and the board.
    static void DrawColumn(CFrame* out, CDavUVidoza* board, int frames) {
        CFrameClock clock;
        const CScoreBoardLayout& layout = CScoreBoardLayout::Instance();
        CScoreboardAdvertisement* box = s_pGame->GetAdvertisement();
        out->Initialize(800, 600, 32);
        out->FillBox(0, 0, 800, 600, CColor(0, 0, 0, 255));
        box->ForceRotation();
        box->Update(0.6f);                              // 0.4 of the way through the turn
        box->Draw(out);
        const int frame = DefaultFrameList.Find("Score Board Frame");
        ASSERT_GE(frame, 0);
        out->Blit(DefaultFrameList.GetObject(uint32_t(frame)), 0, 0, &BlitTrans);
        const struct { const CLocalizedStringProperty* text; CPoint at; } labels[] = {
            {&layout.m_TimeLabel, layout.m_TimeLabelPosition}, {&layout.m_ScoreLabel, layout.m_ScoreLabelPosition},
            {&layout.m_SpeedLabel, layout.m_SpeedLabelPosition}, {&layout.m_BallsLabel, layout.m_BallsLabelPosition},
            {&layout.m_CoinsLabel, layout.m_CoinsLabelPosition},
            {&layout.m_CoinsOnLevelLabel, layout.m_CoinsOnLevelLabelPosition},
        };
        for (const auto& label : labels)
            layout.GetLabelFont()->Print(out, label.at.x, label.at.y, label.text->GetLocalString(), kJustifyRight);

        CRect bannerBox(layout.m_RoundNameBoxPosition.x, layout.m_RoundNameBoxPosition.y,
                        layout.m_RoundNameBoxPosition.x + layout.m_RoundNameBoxSize.x,
                        layout.m_RoundNameBoxPosition.y + layout.m_RoundNameBoxSize.y);
        CClippedProxyFrame clipped;
        clipped.SetTarget(out, &bannerBox);
        layout.GetLevelNameFont()->Print(&clipped, layout.m_RoundNamePrintPosition.x - 30,
                                         layout.m_RoundNamePrintPosition.y,
                                         CJString("Round 3: Kelp Maze - Round 3: Kelp Maze - "), kJustifyLeft);
        // The lives changed first, the round's rings later: by the last frame the
        // lives blink and the rings' effect is half played. Each frame starts from
        // the still parts, as the game buffer erases to them.
        CFrame still;
        still.Initialize(800, 600, 32);
        still.Blit(out, 0, 0, &BlitNormal);
        ExtraLives.NumberChanged();
        for (int i = 0; i < frames; ++i) {
            out->Blit(&still, 0, 0, &BlitNormal);
            if (i == frames - 15)
                RingsOnLevel.NumberChanged();
            CJString score, time;
            score.FormatNumber(12340 * PointsDisplayMultiplier);
            layout.GetNumbersFont()->Print(out, layout.m_ScorePosition.x, layout.m_ScorePosition.y, score,
                                           kJustifyRight);
            TotalRings.Draw(out, layout.m_CoinsPosition, 14);
            ExtraLives.Draw(out, layout.m_BallsPosition, 3);
            RingsOnLevel.Draw(out, layout.m_CoinsOnLevelPosition, CJString("2/5"));
            BallSpeed.Draw(out, layout.m_SpeedPosition, 9);
            time.FormatTime("%d:%02d:%02d", 67.25f);
            layout.GetNumbersFont()->Print(out, layout.m_TimePosition.x, layout.m_TimePosition.y, time,
                                           kJustifyRight);
            CFrameClock::Advance();
        }
        board->Draw(out);
    }

    // The column alone, opaque.
    static void Column(const CFrame& whole, CFrame* out) {
        out->Initialize(800 - kColumnLeft, 600, 32);
        for (uint32_t y = 0; y < 600; ++y) {
            const uint8_t* from = whole.GetBuffer() + (size_t(whole.GetYTable()[y]) + kColumnLeft) * 4;
            uint8_t* to = out->GetBuffer() + size_t(out->GetYTable()[y]) * 4;
            for (uint32_t x = 0; x < out->GetWidth(); ++x) {
                to[x * 4 + 0] = from[x * 4 + 0];
                to[x * 4 + 1] = from[x * 4 + 1];
                to[x * 4 + 2] = from[x * 4 + 2];
                to[x * 4 + 3] = 255;
            }
        }
    }

    // The game's own board, the one the cheat codes write to: at the layout's
    // rectangle, in the board fonts the game loads.
    static CDavUVidoza* GameBoard() { return CDavUVidoza::Instance(); }

    static inline CShippedGame* s_pGame = nullptr;
};

TEST_F(ScoreboardPicture, TheColumnMidTurnWithABlinkingNumberMatchesItsGolden) {
    ASSERT_NE(s_pGame->GetAdvertisement(), nullptr);
    ASSERT_GE(s_pGame->GetAdvertisement()->GetNumImages(), 1u);
    const CScoreBoardLayout& layout = CScoreBoardLayout::Instance();
    ASSERT_NE(layout.GetNumberChangedEffect(), nullptr);
    EXPECT_EQ(layout.GetNumberChangedEffect()->GetTotalFrames(), 10u);
    EXPECT_EQ(layout.GetNumbersFont(), FontNamed("Scoreboard Numbers"));
    EXPECT_EQ(layout.GetHighlightedNumbersFont(), FontNamed("Scoreboard Highlight"));
    CDavUVidoza* board = GameBoard();
    ASSERT_NE(board, nullptr);
    TypeCrazyPointsCode();
    EXPECT_EQ(PointsDisplayMultiplier, 57);
    CFrame whole, column;
    DrawColumn(&whole, board, 50);
    EXPECT_TRUE(ExtraLives.IsHighlighted());            // frame 50: the blinking half
    EXPECT_TRUE(RingsOnLevel.IsEffectPlaying());
    Column(whole, &column);
    WriteTestPicture(&column, "integration-scoreboard-column");
    EXPECT_EQ(CompareWithGolden(&column, "tests/integration/golden/scoreboard-column.png"), "");
}

// The shipped labels name what their numbers count, no two alike: the rings
// picked up on the round (shown as "2/5") read as rings, and the rings held
// toward a spare orb are told apart from them. Each label, right-justified at
// its place, stays inside the column and clear of a label beside it.
TEST_F(ScoreboardPicture, EveryLabelNamesWhatItCountsAndStaysInTheColumnClearOfTheOthers) {
    const CScoreBoardLayout& layout = CScoreBoardLayout::Instance();
    CFont* font = layout.GetLabelFont();
    ASSERT_NE(font, nullptr);
    const struct {
        const char*                     counts;
        const CLocalizedStringProperty* label;
        CPoint                          at;
        const char*                     reads;
    } labels[] = {
        {"the time played", &layout.m_TimeLabel, layout.m_TimeLabelPosition, "Time"},
        {"the score", &layout.m_ScoreLabel, layout.m_ScoreLabelPosition, "Score"},
        {"the ball's speed", &layout.m_SpeedLabel, layout.m_SpeedLabelPosition, "Speed"},
        {"the lives left", &layout.m_BallsLabel, layout.m_BallsLabelPosition, "Spare Orbs"},
        {"the rings held toward a spare orb", &layout.m_CoinsLabel, layout.m_CoinsLabelPosition, "Rings Held"},
        {"the rings picked up on the round", &layout.m_CoinsOnLevelLabel, layout.m_CoinsOnLevelLabelPosition,
         "Rings"},
    };
    struct SSpan { std::string text; int left, right, y; };
    std::vector<SSpan> spans;
    for (const auto& label : labels) {
        const std::string text = label.label->GetLocalString().GetCharPtr();
        EXPECT_EQ(text, label.reads) << "the label over " << label.counts;
        const int width = int(font->GetWidth(text.c_str()));
        EXPECT_GE(label.at.x - width, kColumnLeft) << "\"" << text << "\" reaches into the playfield";
        EXPECT_LE(label.at.x, 800) << text;
        for (const SSpan& other : spans) {
            EXPECT_NE(text, other.text) << "two labels read alike";
            const bool sameLine = std::abs(label.at.y - other.y) < int(font->GetHeight());
            EXPECT_FALSE(sameLine && label.at.x - width < other.right && other.left < label.at.x)
                << "\"" << text << "\" runs into \"" << other.text << "\"";
        }
        spans.push_back({text, label.at.x - width, label.at.x, label.at.y});
    }
}

// The box asks the game object to rebuild only its own area: at a turn and at
// every visible step of it, and never while it stands still.
TEST_F(ScoreboardPicture, TheBoxInvalidatesOnlyItsAreaAndOnlyWhileTurning) {
    CScoreboardAdvertisement* box = s_pGame->GetAdvertisement();
    ASSERT_NE(box, nullptr);
    const CRect area(649, 16, 649 + 144, 16 + 146);
    auto invalidated = [&]() {
        const CRect got = s_pGame->GetInvalidBackground();
        s_pGame->MakeBackgroundCompositeFrame();        // rebuilt: nothing invalid any more
        return got;
    };
    box->Update(0.0f);
    invalidated();
    box->ForceRotation();
    EXPECT_EQ(invalidated(), area);
    int steps = 0, frames = 0;
    while (box->GetTransition() > 0.0f && frames < 200) {
        box->Update(1.0f / 60.0f);
        ++frames;
        const CRect got = invalidated();
        if (got.left != got.right) {
            EXPECT_EQ(got, area) << "frame " << frames;
            ++steps;
        }
    }
    EXPECT_EQ(frames, 90);                              // 1.5 s
    EXPECT_EQ(steps, 90);                               // the 255 steps move at every frame
    for (int i = 0; i < 60; ++i) {
        box->Update(1.0f / 60.0f);
        const CRect got = invalidated();
        EXPECT_EQ(got.left, got.right) << "still, frame " << i;
    }
}

// The channel's own picture beside the program ("ChannelB.jpg") comes before
// the data's advertisements. (The integration tests take turns in the program
// folder, so no other test sees the picture.)
TEST_F(ScoreboardPicture, TheChannelPictureBesideTheProgramComesFirst) {
    const std::string beside = ProgramFolder() + "/ChannelB.jpg";
    CFrame image;
    image.Initialize(60, 40, 32);
    image.FillBox(0, 0, 60, 40, CColor(250, 250, 250, 255));
    ASSERT_TRUE(CJPEGFileIO::SaveJPEG(&image, beside.c_str(), 95, kFileNativePath | kFileWrite | kFileCreate,
                                      CJPEGFileIO::kExternalOrBuiltInEncoder));
    CScoreboardAdvertisement box;
    std::remove(beside.c_str());
    ASSERT_EQ(box.GetNumImages(), s_pGame->GetAdvertisement()->GetNumImages() + 1);
    const CFrame& first = *box.GetImage(0);
    ASSERT_EQ(first.GetBitDepth(), CFrame::GetDefaultGraphicBitDepth());
    CFrame shown;
    shown.Initialize(144, 146, 32);
    shown.Blit(&first, 0, 0, &BlitNormal);
    const uint8_t* middle = shown.GetBuffer() + (size_t(shown.GetYTable()[73]) + 72) * 4;
    const uint8_t* corner = shown.GetBuffer();
    EXPECT_GT(middle[0], 200);                          // the white picture, centred
    EXPECT_GT(middle[2], 200);
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
}

// The game is made only in the run under Xvfb.
class ScoreboardUnderXvfb : public CUnderXvfbOnly<ScoreboardPicture> {};

TEST_F(ScoreboardUnderXvfb, TheWindowShowsTheColumn) {
    if (!IsXvfbChild()) {
        int status = RunTestUnderXvfb("ScoreboardUnderXvfb.TheWindowShowsTheColumn");
        if (status == -1)
            GTEST_SKIP() << "xvfb-run is not installed: no X server to show the scoreboard in";
        EXPECT_EQ(status, 0);
        const std::string picture = std::string(getenv("HOME")) + "/test-pictures/xvfb-scoreboard.png";
        EXPECT_EQ(access(picture.c_str(), R_OK), 0) << picture;
        return;
    }
    CScreenFrame* screen = CScreenFrame::Instance();
    ASSERT_TRUE(OpenRealScreen(32));
    for (int i = 0; i < 10; ++i)
        ProcessSystemEvents();
    CDavUVidoza* board = GameBoard();
    ASSERT_NE(board, nullptr);
    TypeCrazyPointsCode();
    CFrame whole, column;
    DrawColumn(&whole, board, 50);
    Column(whole, &column);
    EXPECT_EQ(CompareWithGolden(&column, "tests/integration/golden/scoreboard-column.png"), "");
    screen->LockBits();
    screen->Blit(&whole, 0, 0, &BlitNormal);
    screen->UnlockBits();
    screen->Flip();
    CFrame window, shown;
    ASSERT_TRUE(GrabScreenWindow(&window));
    EXPECT_FALSE(WriteTestPicture(&window, "xvfb-scoreboard").empty());
    Column(window, &shown);
    EXPECT_EQ(CompareWithGolden(&shown, "tests/integration/golden/scoreboard-column.png"), "");
}

} // namespace
