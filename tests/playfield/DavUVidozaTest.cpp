// The scoreboard's message board: its start-up line, the fade at the end of a
// message, the blink cycle, wrapping and the lines it drops, the placement of a
// picture above the lines, and durations that only grow.

#include "playfield/DavUVidoza.h"

#include <gtest/gtest.h>

#include <string>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "images/Frame.h"
#include "tests/images/FontFixture.h"

namespace {

const float kFrame = 1.0f / 60.0f;

class DavUVidozaTest : public FontFixture {
protected:
    void SetUp() override {
        FontFixture::SetUp();
        m_Small.SetPointSize(10);
        m_Medium.SetPointSize(14);
        m_Large.SetPointSize(24);
    }
    CDavUVidoza* NewBoard(int width = 160, int height = 120) {
        return new CDavUVidoza(&m_Small, &m_Medium, &m_Large, 630, 100, width, height);
    }
    static std::string Text(const CDavUVidoza& board, uint32_t i) { return board.GetLine(i).GetCharPtr(); }

    CFont m_Small, m_Medium, m_Large;
};

TEST_F(DavUVidozaTest, ABoardStartsWithItsStartUpLineForFourSecondsAndIsTheInstance) {
    CDavUVidoza board(&m_Small, &m_Medium, &m_Large, 500, 100, 290, 120);
    EXPECT_EQ(CDavUVidoza::Instance(), &board);
    ASSERT_EQ(board.GetLineCount(), 1u);
    EXPECT_EQ(Text(board, 0), "Dav-U-Vidoza BIOS v4.31");
    EXPECT_EQ(board.GetLineFont(0), &m_Medium);
    EXPECT_FLOAT_EQ(board.GetDuration(), 4.0f);
    EXPECT_FALSE(board.IsBlinking());
    CDavUVidoza second(&m_Small, &m_Medium, &m_Large, 0, 0, 10, 10);
    EXPECT_EQ(CDavUVidoza::Instance(), &board);         // the first stays the one
}

TEST_F(DavUVidozaTest, AThreeSecondMessageStaysOpaqueThenFadesOverItsLastHalfSecondAndClears) {
    std::unique_ptr<CDavUVidoza> board(NewBoard());
    const CJString text("Round Complete");
    board->Set(&text, CDavUVidoza::kMedium, 3.0f, false);
    CFrame target;
    target.Initialize(800, 600, 32);
    struct CCase { int frames; float opacity; uint32_t lines; };
    const CCase cases[] = {
        {0, 1.0f, 1},       // just set
        {120, 1.0f, 1},     // 1.0 s left
        {150, 1.0f, 1},     // 0.5 s left: the fade starts below it
        {156, 0.8f, 1},     // 0.4 s left
        {171, 0.3f, 1},     // 0.15 s left
        {179, 1.0f / 30, 1},
        {181, 1.0f, 0},     // run out: cleared, the duration back to 0
    };
    int done = 0;
    for (const CCase& c : cases) {
        for (; done < c.frames; ++done)
            board->Update(kFrame);
        board->Draw(&target);
        EXPECT_NEAR(board->GetDrawnOpacity(), c.opacity, 2e-4f) << c.frames;
        EXPECT_EQ(board->GetLineCount(), c.lines) << c.frames;
        EXPECT_EQ(BlitNormal.GetOpacity(), 1.0f);       // the shared blit types are given back opaque
        EXPECT_EQ(BlitTrans.GetOpacity(), 1.0f);
        EXPECT_EQ(BlackBiasBlit.GetOpacity(), 1.0f);
    }
    EXPECT_EQ(board->GetDuration(), 0.0f);
}

TEST_F(DavUVidozaTest, ABlinkingMessageWithoutDurationBlinksOnAOneAndAHalfSecondCycleForEver) {
    std::unique_ptr<CDavUVidoza> board(NewBoard());
    const CJString text("Game Over");
    board->Set(&text, CDavUVidoza::kMedium, 0.0f, true);
    // Frame n of a cycle is drawn at blink time n / 60.
    struct CCase { int frame; float opacity; };
    const CCase cases[] = {
        {1, 1.0f}, {45, 1.0f},                  // shown for 0.75 s
        {51, 0.6f}, {57, 0.2f}, {60, 0.0f},     // fading over 0.25 s
        {61, 0.0f}, {89, 0.0f},                 // hidden for 0.5 s
        {91, 1.0f}, {135, 1.0f}, {141, 0.6f},   // and again
    };
    int drawn = 0;
    for (int cycle = 0; cycle < 3; ++cycle)
        for (const CCase& c : cases) {
            const int frame = c.frame + cycle * 90 - (c.frame > 90 ? 90 : 0);
            if (frame <= drawn)
                continue;
            for (; drawn < frame; ++drawn) {
                board->Update(kFrame);
                board->Draw(nullptr);
            }
            EXPECT_NEAR(board->GetDrawnOpacity(), c.opacity, 1e-3f) << "frame " << frame;
        }
    EXPECT_EQ(board->GetLineCount(), 1u);
}

TEST_F(DavUVidozaTest, ALongLargeTextWrapsToTheWidthAndDropsWhatOverflowsTheHeight) {
    std::unique_ptr<CDavUVidoza> board(NewBoard(160, 3 * 24 + 10));
    const std::string words = "the deep realms hold more rings than any diver has ever found in one dive";
    const CJString text(("   " + words + "  ").c_str());
    board->Set(&text, CDavUVidoza::kLarge, 4.0f, false);
    ASSERT_EQ(board->GetLineCount(), 3u);               // a fourth line would not fit
    EXPECT_EQ(board->GetUsedHeight(), 3 * m_Large.GetHeight());
    std::string joined;
    for (uint32_t i = 0; i < board->GetLineCount(); ++i) {
        EXPECT_LT(m_Large.GetWidth(board->GetLine(i)), 160u) << i;
        EXPECT_EQ(board->GetLineFont(i), &m_Large);
        const std::string line = Text(*board, i);
        EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ') << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(words.compare(0, joined.size(), joined), 0) << joined;
    EXPECT_LT(joined.size(), words.size());
}

TEST_F(DavUVidozaTest, TenLinesAtMostAndEmptyTextsAddNone) {
    std::unique_ptr<CDavUVidoza> board(NewBoard(160, 400));
    board->Clear();
    const CJString empty("   ");
    board->AddLine(&empty, CDavUVidoza::kSmall);
    EXPECT_EQ(board->GetLineCount(), 0u);
    board->AddBlankLine();
    EXPECT_EQ(board->GetLineCount(), 1u);
    EXPECT_EQ(Text(*board, 0), "");
    EXPECT_EQ(board->GetLineFont(0), &m_Small);
    const CJString line("Bonus");
    for (int i = 0; i < 12; ++i)
        board->AddLine(&line, CDavUVidoza::CFontSize(7));   // an unknown size is medium
    EXPECT_EQ(board->GetLineCount(), 10u);
    EXPECT_EQ(board->GetLineFont(9), &m_Medium);
    // A word too wide for even one character per line ends the wrapping instead of spinning.
    std::unique_ptr<CDavUVidoza> narrow(NewBoard(1, 400));
    narrow->Set(&line, CDavUVidoza::kLarge, 1.0f, false);
    EXPECT_EQ(narrow->GetLineCount(), 0u);
}

TEST_F(DavUVidozaTest, APictureIsCentredWhereTheLinesWouldStartAndTheLinesComeHalfItsHeightLower) {
    std::unique_ptr<CDavUVidoza> board(NewBoard(160, 120));
    CFrame picture;
    picture.Initialize(40, 20, 32);
    picture.Fill(CColor(255, 0, 0, 255));
    board->Set(&picture, 2.0f, false);
    const CJString text("Extra Ball");
    board->AddLine(&text, CDavUVidoza::kSmall);
    EXPECT_EQ(board->GetPicture(), &picture);
    CFrame target;
    target.Initialize(800, 600, 32);
    target.Fill(CColor(0, 0, 0, 255));
    board->Draw(&target);
    // The line starts at y = 100 + (120 - h) / 2; the picture is centred on it.
    const int h = int(m_Small.GetHeight());
    const int lineTop = 100 + (120 - h) / 2;
    const int left = 630 + 80 - 20, top = lineTop - 10;
    auto red = [&](int x, int y) {
        const uint8_t* p = target.GetBuffer() + (size_t(target.GetYTable()[y]) + size_t(x)) * 4;
        return p[2] == 255 && p[1] == 0 && p[0] == 0;
    };
    EXPECT_TRUE(red(left, top));
    EXPECT_TRUE(red(left + 39, top + 19));
    EXPECT_FALSE(red(left - 1, top));
    EXPECT_FALSE(red(left, top - 1));
    EXPECT_FALSE(red(left + 40, top + 19));
    EXPECT_FALSE(red(left, top + 20));
    // The text is printed below the picture's middle, never over its upper half.
    bool inked = false;
    for (int y = lineTop + 10; y < lineTop + 10 + h && !inked; ++y)
        for (int x = 630; x < 790 && !inked; ++x) {
            const uint8_t* p = target.GetBuffer() + (size_t(target.GetYTable()[y]) + size_t(x)) * 4;
            inked = (p[0] | p[1]) != 0;
        }
    EXPECT_TRUE(inked);
}

TEST_F(DavUVidozaTest, ExtandDurationOnlyEverLengthensAMessage) {
    std::unique_ptr<CDavUVidoza> board(NewBoard());
    const struct { float left; float extended; float result; } cases[] = {
        {6.0f, 4.0f, 6.0f}, {2.0f, 4.0f, 4.0f}, {0.0f, 4.0f, 4.0f}, {4.0f, 4.0f, 4.0f},
    };
    for (const auto& c : cases) {
        board->SetDuration(c.left);
        board->ExtandDuration(c.extended);
        EXPECT_EQ(board->GetDuration(), c.result) << c.left;
    }
}

} // namespace
