// The timed text overlay: its font "Big White" from the data folder's font
// list, the text wrapped to its display area and centred there, four seconds
// by default, the box at alpha 128 fading with the text over the last half
// second, white-space texts that clear it, the area taken from the target
// when none is set, the blit type's opacity put back as it was found, and the
// overlay at full and half strength over a game-like scene.

#include "windows/OverlayText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "tests/windows/TopLevelFixture.h"

namespace {

// The overlay with the data folder's fonts, shown nowhere and over no area.
class OverlayText : public TopLevelFixture {
protected:
    void SetUp() override {
        TopLevelFixture::SetUp();
        m_pOverlay = COverlayText::Instance();
        m_pOverlay->Clear();
        m_pOverlay->SetDisplayArea(&m_NoArea);
        m_SavedOpacity = BlitTrans.GetOpacity();
    }
    void TearDown() override {
        m_pOverlay->Clear();
        m_pOverlay->SetDisplayArea(&m_NoArea);
        BlitTrans.SetOpacity(m_SavedOpacity);
        TopLevelFixture::TearDown();
    }

    void Show(const char* text, float seconds = -1.0f, int y = -1) {
        const CJString jText(text);
        m_pOverlay->SetText(&jText, seconds, y);
    }
    void UseArea(int left, int top, int right, int bottom) {
        const CRect area(left, top, right, bottom);
        m_pOverlay->SetDisplayArea(&area);
    }
    // The overlay drawn over a frame painted one grey.
    void DrawOverGrey(uint32_t grey) {
        CRect all(0, 0, kWidth, kHeight);
        Frame()->FillBox(&all, CColor(grey, grey, grey, 255));
        m_pOverlay->Draw(Frame());
    }
    uint32_t RedAt(int x, int y) {
        CColor seen;
        Frame()->PPoint(x, y, &seen);
        return seen.GetRed();
    }
    // The brightest red in a rectangle of the frame.
    uint32_t BrightestIn(const CRect& rect) {
        uint32_t brightest = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                brightest = std::max(brightest, RedAt(x, y));
        return brightest;
    }
    CFont* BigWhite() { return FontList.GetObject("Fonts/Big White"); }
    int LinePitch() { return BigWhite()->GetHeightBetweenBottomAndTopLine() + 2; }

    COverlayText* m_pOverlay = nullptr;
    const CRect m_NoArea{0, 0, 0, 0};
    float m_SavedOpacity = 1.0f;
};

// A box pixel over grey g at alpha a, as a 32-bit fill blends black in.
uint32_t BlackOver(uint32_t grey, uint32_t alpha) {
    if (alpha < 8)
        return grey;
    const int change = -int(grey) * int(alpha);
    return uint32_t(int(grey) + (change >= 0 ? change / 256 : -((-change + 255) / 256)));
}

} // namespace

TEST_F(OverlayText, TheOverlayTakesBigWhiteFromTheFontListAtEveryCall) {
    CFont* font = BigWhite();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(m_pOverlay->GetFont(), font);
    EXPECT_EQ(font->GetPointSize(), 24.0f);
    EXPECT_EQ(font->GetGeneratedColor().GetRed(), 255u);
    EXPECT_EQ(font->GetGeneratedColor().GetGreen(), 255u);
    EXPECT_EQ(font->GetGeneratedColor().GetBlue(), 255u);
    EXPECT_EQ(font->GetBlitType(), &BlitTrans);
    m_pOverlay->SetFont(Font());
    EXPECT_EQ(m_pOverlay->GetFont(), Font());
    EXPECT_EQ(COverlayText::Instance(), m_pOverlay);
    EXPECT_EQ(m_pOverlay->GetFont(), font);             // the next call takes it back
    const CColor& box = m_pOverlay->GetBackgroundColor();
    EXPECT_EQ(box.GetRed() + box.GetGreen() + box.GetBlue(), 0u);
    EXPECT_EQ(box.GetAlpha(), 128u);
}

TEST_F(OverlayText, ATextIsCentredInItsAreaAtTheMiddleOrTheHeightAsked) {
    UseArea(100, 50, 500, 250);
    const int width = int(BigWhite()->GetWidth("Round 3"));
    const struct {
        int y, top;
    } cases[] = {
        {-1, 50 + 100 - LinePitch() / 2},
        {0, 50 - LinePitch() / 2},
        {30, 50 + 30 - LinePitch() / 2},
        {200, 50 + 200 - LinePitch() / 2},
    };
    for (const auto& c : cases) {
        Show("Round 3", 2.0f, c.y);
        EXPECT_STREQ(m_pOverlay->GetText().GetCharPtr(), "Round 3") << c.y;
        EXPECT_EQ(m_pOverlay->GetTextRect(), CRect(100 + (400 - width) / 2, c.top, 100 + (400 - width) / 2 + width,
                                                   c.top + LinePitch()))
            << c.y;
    }
}

TEST_F(OverlayText, ATextWiderThanTheAreaIsWrappedAndEachLineCentred) {
    UseArea(0, 0, 300, 400);
    Show("The Sunken Reef of the Old Lighthouse Keeper", 2.0f, -1);
    const CJString& text = m_pOverlay->GetText();
    const uint32_t lines = text.GetNumberOfLinesInString();
    ASSERT_GE(lines, 3u);
    std::vector<std::string> split;
    std::string all = text.GetCharPtr(), line;
    for (char ch : all + "\n") {
        if (ch == '\n') {
            split.push_back(line);
            line.clear();
        } else {
            line += ch;
        }
    }
    int widest = 0;
    for (const std::string& l : split) {
        EXPECT_LT(int(BigWhite()->GetWidth(l.c_str())), 300) << l;
        EXPECT_NE(l.front(), ' ') << l;
        widest = std::max(widest, int(BigWhite()->GetWidth(l.c_str())));
    }
    const CRect& rect = m_pOverlay->GetTextRect();
    EXPECT_EQ(rect.Width(), widest);
    EXPECT_EQ(rect.left, (300 - widest) / 2);
    EXPECT_EQ(rect.Height(), int(lines) * LinePitch());
    EXPECT_EQ(rect.top, 200 - rect.Height() / 2);

    // Drawn, each line's ink is centred on the area's middle.
    DrawOverGrey(0);
    for (uint32_t i = 0; i < lines; ++i) {
        const int top = rect.top + int(i) * LinePitch(), bottom = top + LinePitch() - 2;
        int first = 300, last = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 300; ++x)
                if (RedAt(x, y) > 128) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        ASSERT_GE(last, first) << "line " << i;
        EXPECT_NEAR((first + last + 1) / 2.0, 150.0, 3.0) << "line " << i << ": " << split[i];
    }
}

TEST_F(OverlayText, ATextShowsForFourSecondsByDefaultAndIsThenGone) {
    UseArea(0, 0, 800, 600);
    Show("Round 1");
    EXPECT_EQ(m_pOverlay->GetTimeLeft(), 4.0f);
    const CRect box = [&] {
        CRect r = m_pOverlay->GetTextRect();
        r.InflateRect(5);
        return r;
    }();
    for (int quarter = 1; quarter <= 15; ++quarter) {
        m_pOverlay->Update(0.25f);
        DrawOverGrey(200);
        EXPECT_LT(RedAt(box.left, box.top), 200u) << quarter;       // the box shows
        EXPECT_STREQ(m_pOverlay->GetText().GetCharPtr(), "Round 1") << quarter;
    }
    m_pOverlay->Update(0.25f);                          // four seconds: nothing more drawn
    EXPECT_EQ(m_pOverlay->GetTimeLeft(), 0.0f);
    DrawOverGrey(200);
    EXPECT_EQ(BrightestIn(box), 200u);
    EXPECT_EQ(RedAt(box.left, box.top), 200u);
    m_pOverlay->Update(1.0f / 60);                      // and the text is let go
    EXPECT_TRUE(m_pOverlay->GetText().IsEmpty());
    EXPECT_EQ(m_pOverlay->GetTimeLeft(), 0.0f);
}

TEST_F(OverlayText, TheBoxIsAtAlpha128AndFadesOverTheLastHalfSecond) {
    UseArea(0, 0, 800, 600);
    const struct {
        float    timeLeft;
        uint32_t alpha;
    } cases[] = {
        {4.0f, 128}, {0.75f, 128}, {0.5f, 128}, {0.375f, 96}, {0.25f, 64}, {0.125f, 32}, {0.1f, 25},
        {0.03f, 7},                                     // too faint for a 32-bit fill
        {0.0f, 0},
    };
    for (const auto& c : cases) {
        Show("Round 12", 4.0f, -1);
        m_pOverlay->Update(4.0f - c.timeLeft);
        EXPECT_EQ(m_pOverlay->GetBoxAlpha(), c.alpha) << c.timeLeft;
        DrawOverGrey(200);
        CRect box = m_pOverlay->GetTextRect();
        box.InflateRect(5);
        // Inside the box's margin, away from the glyphs.
        EXPECT_EQ(RedAt(box.left + 1, box.top + 1), BlackOver(200, c.alpha)) << c.timeLeft;
        EXPECT_EQ(RedAt(box.right - 2, box.bottom - 2), BlackOver(200, c.alpha)) << c.timeLeft;
        EXPECT_EQ(RedAt(box.left - 1, box.top - 1), 200u) << c.timeLeft;   // nothing outside it
        EXPECT_EQ(RedAt(box.right, box.bottom), 200u) << c.timeLeft;
    }
}

TEST_F(OverlayText, TheTextFadesWithTheBox) {
    UseArea(0, 0, 800, 600);
    const struct {
        float    timeLeft;
        uint32_t low, high;                             // the brightest glyph pixel over black
    } cases[] = {
        {2.0f, 250, 255}, {0.5f, 250, 255}, {0.25f, 115, 140}, {0.05f, 15, 35},
    };
    for (const auto& c : cases) {
        Show("HIGH", c.timeLeft, -1);
        DrawOverGrey(0);
        const uint32_t brightest = BrightestIn(m_pOverlay->GetTextRect());
        EXPECT_GE(brightest, c.low) << c.timeLeft;
        EXPECT_LE(brightest, c.high) << c.timeLeft;
    }
}

// The blit type is shared with every text and window drawn after the overlay:
// a fading draw puts back the opacity it found, not a fixed 1.
TEST_F(OverlayText, DrawingPutsBackTheOpacityItFound) {
    UseArea(0, 0, 800, 600);
    const float found[] = {1.0f, 0.6f, 0.25f};
    const float timesLeft[] = {3.0f, 0.25f, 0.05f};
    for (float opacity : found)
        for (float timeLeft : timesLeft) {
            Show("Round 4", timeLeft, -1);
            BlitTrans.SetOpacity(opacity);
            DrawOverGrey(100);
            EXPECT_FLOAT_EQ(BlitTrans.GetOpacity(), opacity) << opacity << " with " << timeLeft << " s left";
        }
}

TEST_F(OverlayText, EmptyAndWhiteSpaceTextsClearTheOverlay) {
    UseArea(0, 0, 800, 600);
    const char* const blanks[] = {"", " ", "      ", "\t \n ", "\r\n"};
    for (const char* blank : blanks) {
        Show("Round 2", 3.0f, -1);
        ASSERT_FALSE(m_pOverlay->GetText().IsEmpty());
        Show(blank, 3.0f, -1);
        EXPECT_TRUE(m_pOverlay->GetText().IsEmpty()) << "'" << blank << "'";
        EXPECT_EQ(m_pOverlay->GetTimeLeft(), 0.0f) << "'" << blank << "'";
        DrawOverGrey(200);
        EXPECT_EQ(BrightestIn(CRect(300, 250, 500, 350)), 200u) << "'" << blank << "'";
    }
    m_pOverlay->SetText(nullptr, 3.0f, -1);
    EXPECT_TRUE(m_pOverlay->GetText().IsEmpty());
}

TEST_F(OverlayText, ASecondTextReplacesTheFirstWithItsOwnTime) {
    UseArea(0, 0, 800, 600);
    Show("First", 10.0f, 100);
    m_pOverlay->Update(1.0f);
    Show("Second", 2.0f, -1);
    EXPECT_STREQ(m_pOverlay->GetText().GetCharPtr(), "Second");
    EXPECT_EQ(m_pOverlay->GetTimeLeft(), 2.0f);
    EXPECT_EQ(m_pOverlay->GetTextRect().top, 300 - LinePitch() / 2);
    m_pOverlay->Update(2.25f);
    EXPECT_TRUE(m_pOverlay->GetText().IsEmpty());       // nothing of the first comes back
    m_pOverlay->Update(8.0f);
    EXPECT_TRUE(m_pOverlay->GetText().IsEmpty());
}

TEST_F(OverlayText, ClearEndsATextAtOnce) {
    UseArea(0, 0, 800, 600);
    Show("Round 5");
    m_pOverlay->Clear();
    EXPECT_TRUE(m_pOverlay->GetText().IsEmpty());
    EXPECT_EQ(m_pOverlay->GetTimeLeft(), 0.0f);
    DrawOverGrey(200);
    EXPECT_EQ(BrightestIn(CRect(300, 250, 500, 350)), 200u);
}

// Without an area the first draw takes the target's: a text set before it is
// laid out again there, not lost, and later texts are centred on the target.
TEST_F(OverlayText, WithoutAnAreaTheFirstDrawTakesTheTargetsClip) {
    Show("The Deep Reef");
    EXPECT_STREQ(m_pOverlay->GetText().GetCharPtr(), "The Deep Reef");
    DrawOverGrey(0);
    EXPECT_EQ(m_pOverlay->GetDisplayArea(), CRect(0, 0, 800, 600));
    const int width = int(BigWhite()->GetWidth("The Deep Reef"));
    EXPECT_EQ(m_pOverlay->GetTextRect(),
              CRect((800 - width) / 2, 300 - LinePitch() / 2, (800 - width) / 2 + width, 300 - LinePitch() / 2 + LinePitch()));
    EXPECT_GT(BrightestIn(m_pOverlay->GetTextRect()), 250u);
    Show("Round 7", 2.0f, 100);
    const int width7 = int(BigWhite()->GetWidth("Round 7"));
    EXPECT_EQ(m_pOverlay->GetTextRect().left, (800 - width7) / 2);
    EXPECT_EQ(m_pOverlay->GetTextRect().top, 100 - LinePitch() / 2);
}

TEST_F(OverlayText, WithoutAFontNothingIsDrawn) {
    UseArea(0, 0, 800, 600);
    Show("Round 8");
    m_pOverlay->SetFont(nullptr);
    DrawOverGrey(200);
    EXPECT_EQ(BrightestIn(CRect(300, 250, 500, 350)), 200u);
    EXPECT_EQ(RedAt(300, 300), 200u);
}

// ---- Goldens ---------------------------------------------------------------------------------------

namespace {

// A round under way, as the game shows it: the slate backdrop, rows of
// bevelled bricks, the paddle and a ball.
void DrawGameScene(CFrame* frame) {
    CRect all(0, 0, 800, 600);
    frame->FillBox(&all, CColor(12, 40, 60, 255));
    const int backdrop = DefaultFrameList.Find("Backgrounds/Slate Backdrop");
    if (backdrop >= 0)
        frame->Blit(DefaultFrameList.GetObject(uint32_t(backdrop)), 0, 0, &BlitNormal);
    const CColor rows[] = {
        CColor(150, 150, 160, 255), CColor(200, 40, 40, 255), CColor(230, 200, 40, 255),
        CColor(200, 40, 40, 255), CColor(60, 160, 90, 255), CColor(230, 200, 40, 255),
        CColor(120, 70, 190, 255), CColor(200, 40, 40, 255),
    };
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 15; ++column) {
            if ((row == 5 && column > 4 && column < 9) || (row == 7 && (column % 4) == 1))
                continue;                               // a few already broken
            CRect brick(40 + column * 48, 60 + row * 22, 40 + column * 48 + 47, 60 + row * 22 + 21);
            frame->FillBox(&brick, rows[row]);
            frame->Line(brick.left, brick.top, brick.right - 1, brick.top, CColor(255, 255, 255, 110));
            frame->Line(brick.left, brick.top, brick.left, brick.bottom - 1, CColor(255, 255, 255, 110));
            frame->Line(brick.left, brick.bottom - 1, brick.right - 1, brick.bottom - 1, CColor(0, 0, 0, 120));
            frame->Line(brick.right - 1, brick.top, brick.right - 1, brick.bottom - 1, CColor(0, 0, 0, 120));
        }
    if (CFrame* paddle = DefaultFrameList.GetObject("Paddle"))
        frame->Blit(paddle, 376, 540, &BlitTrans);
    if (CFrame* ball = DefaultFrameList.GetObject("Ball"))
        frame->Blit(ball, 452, 430, &BlitTrans);
}

} // namespace

TEST_F(OverlayText, TheRoundsNameOverTheGameAtFullAndHalfStrength) {
    UseShippedTheme();
    ASSERT_GE(DefaultFrameList.Find("Backgrounds/Slate Backdrop"), 0);
    const struct {
        float       timeLeft;
        const char* golden;
    } cases[] = {
        {4.0f, "tests/windows/golden/overlay_text_full.png"},
        {0.25f, "tests/windows/golden/overlay_text_half.png"},
    };
    for (const auto& c : cases) {
        m_pOverlay->SetDisplayArea(&m_NoArea);
        const CJString name("Round 3: The Sunken Reef of the Old Lighthouse Keeper");
        COverlayText::Instance()->SetText(&name, -1.0f, -1);
        m_pOverlay->Update(4.0f - c.timeLeft);
        DrawGameScene(Frame());
        m_pOverlay->Draw(Frame());
        EXPECT_EQ(CompareWithGolden(Frame(), c.golden), "") << c.golden;
    }
}
