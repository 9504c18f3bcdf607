// The progress bar: its size and default caption, the caption format filled
// with the value and the maximum, the fill held to the bar (also for an empty
// range and for values that are not numbers), and its pictures under the
// shipped theme.

#include "windows/ProgressBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "drawing/Font.h"
#include "tests/windows/ControlFixture.h"
#include "windows/FrameWindow.h"

namespace {

class ProgressControl : public ControlFixture {
protected:
    // The caption is returned as a std::string so EXPECT_EQ compares text, not pointers.
    static std::string Title(const CJProgressBar& bar) { return bar.GetTitleASCII(); }
};

TEST_F(ProgressControl, ABarStartsAtItsMinimumWithItsOwnCaptionAndSize) {
    CJProgressBar bar(m_pDialog, 10.0f, 30.0f);
    // One unit is a fifth of the font height without descenders. The width is twelve X's plus four
    // units plus 2, and the height is the line height plus four units plus 2.
    const int unit = int(Font()->GetHeightWithoutDecenders() / 5);
    EXPECT_EQ(Title(bar), "~CJProgressBar");
    EXPECT_EQ(bar.GetWidth(), int(Font()->GetWidth("XXXXXXXXXXXX")) + unit * 4 + 2);
    EXPECT_EQ(bar.GetHeight(), Font()->GetHeightBetweenBottomAndTopLine() + unit * 4 + 2);
    EXPECT_FLOAT_EQ(bar.GetValue(), 10.0f);
    EXPECT_FLOAT_EQ(bar.GetUnitValue(), 0.0f);
    EXPECT_TRUE(bar.GetTitleFormat().IsEmpty());

    // The one-argument constructor takes the maximum and starts the range at 0.
    CJProgressBar fromZero(m_pDialog, 200.0f);
    EXPECT_FLOAT_EQ(fromZero.GetMinValue(), 0.0f);
    EXPECT_FLOAT_EQ(fromZero.GetMaxValue(), 200.0f);

    // Whole values, and the value cut toward zero.
    struct Case {
        float value;
        int whole;
    } const cases[] = {{2.7f, 2}, {-2.7f, -2}, {0.5f, 0}, {25.0f, 25}};
    for (const Case& c : cases) {
        bar.SetValue(c.value);
        EXPECT_EQ(bar.GetValueInt(), c.whole) << c.value;
    }
    bar.SetValue(20);                                   // the integer setter passes a float on
    EXPECT_FLOAT_EQ(bar.GetValue(), 20.0f);
    // Over 10 to 30, the value 20 gives a unit value of (20 − 10) / 20 = 0.5.
    EXPECT_FLOAT_EQ(bar.GetUnitValue(), 0.5f);
    EXPECT_EQ(Title(bar), "~CJProgressBar");            // without a format the caption stays
}

TEST_F(ProgressControl, TheFormatTakesTheValueAndThenTheMaximum) {
    struct Case {
        const char* format;
        float minValue, maxValue, value;
        const char* expected;
    } const cases[] = {
        {"%d %d", 0, 200, 49.5f, "50 200"},
        {"%d of %d", 0, 200, 49.4f, "49 of 200"},
        {"%g of %g", 0, 200, 49.5f, "49.5 of 200"},
        {"%g / %d", 0, 50, 7.25f, "7.25 / 7"},
        {"%d %% done", 0, 100, 12.5f, "13 % done"},
        {"Temperature %d", -10, 10, -2.5f, "Temperature -3"},   // halves away from zero
        {"%d", 0, 1.5f, 1.5f, "2"},
        {"Loading", 0, 10, 3.0f, "Loading"},
        {"%g", 0, 10, 0.0f, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        CJProgressBar bar(m_pDialog, c.minValue, c.maxValue);
        bar.SetTitleFormat(CJString(c.format));
        bar.SetValue(c.value);
        EXPECT_EQ(Title(bar), c.expected);
    }
}

TEST_F(ProgressControl, TheFillIsTheValuesShareOfTheBarAndNeverLeavesIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float minValue, maxValue, value;
        // The fill is the unit value times the width, held between 0 and the width. For example,
        // (49.5 − 0) / 200 × 400 = 99, and in the offset range (150 − 100) / 200 × 400 = 100. NaN
        // gives 0 and infinity gives 400.
        int fill;                                       // of 400 pixels
    } const cases[] = {
        {"at the minimum", 0, 200, 0, 0},
        {"49.5 of 200", 0, 200, 49.5f, 99},
        {"full", 0, 200, 200, 400},
        {"below the minimum", 0, 200, -30, 0},
        {"above the maximum", 0, 200, 1000, 400},
        {"an offset range", 100, 300, 150, 100},
        {"not a number", 0, 200, nan, 0},
        {"infinite", 0, 200, inf, 400},
        {"an empty range below it", 5, 5, 4, 0},
        {"an empty range reached", 5, 5, 5, 400},
        {"an empty range passed", 5, 5, 6, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CJProgressBar bar(m_pDialog, c.minValue, c.maxValue);
        bar.SetValue(c.value);
        EXPECT_EQ(bar.GetFillWidth(400), c.fill);
        // A bar of width 0 fills nothing, whatever its value.
        EXPECT_EQ(bar.GetFillWidth(0), 0);
    }
}

// An empty range is either reached or not: the unit value is 0 or 1, never
// the quotient of two zeros.
TEST_F(ProgressControl, AnEmptyRangeScalesTo0BelowItsMaximumAnd1FromItOn) {
    struct Case {
        float value, unit;
    } const cases[] = {{-1.0f, 0.0f}, {4.99f, 0.0f}, {5.0f, 1.0f}, {7.0f, 1.0f}};
    // An empty range from 5 to 5: the unit value is 0 below 5 and 1 at 5 or above.
    CJProgressBar bar(m_pDialog, 5.0f, 5.0f);
    EXPECT_FLOAT_EQ(bar.GetUnitValue(), 1.0f);          // it starts at its minimum, which is its maximum
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_FLOAT_EQ(bar.ScaleToUnitValue(c.value), c.unit);
        bar.SetValue(c.value);
        EXPECT_FALSE(std::isnan(bar.GetUnitValue()));
        EXPECT_FLOAT_EQ(bar.GetUnitValue(), c.unit);
    }
    // The one-argument constructor with 0 also makes an empty range, from 0 to 0.
    CJProgressBar zero(m_pDialog, 0.0f);
    EXPECT_FLOAT_EQ(zero.ScaleToUnitValue(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(zero.ScaleToUnitValue(-0.5f), 0.0f);
}

TEST_F(ProgressControl, LooksUnderTheBrixelonTheme) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    m_pDialog->SetSkinTheme(theme);
    CJFrameWindow* window = new CJFrameWindow(m_pDialog, CJString("Progress"));
    window->SetPosAndSize(0, 0, 300, 150);
    m_pDialog->AddChild(window, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    // The frame window is marked active, so it is drawn in its active state for the golden
    // picture.
    window->SetActiveFlag(true);
    const float values[] = {0.0f, 49.5f, 200.0f};
    int y = 10;
    for (const float value : values) {
        // The three bars, at 0, 49.5 and the full 200 of 200, are stacked 8 pixels apart from the
        // client's top-left corner at (20, 10).
        CJProgressBar* bar = new CJProgressBar(window, 200.0f);
        bar->SetWidth(260);
        bar->SetTitleFormat(CJString("%d of %d"));
        bar->SetValue(value);
        window->AddChild(bar, kWinPosClientOffset, nullptr, 20, y, kPlacePixels | kPlaceNoGrow);
        y += bar->GetHeight() + 8;
    }
    Draw();
    // The cut has the frame window's 300 by 150 size.
    EXPECT_EQ(CompareWithGolden(Cut(100, 100, 300, 150), "tests/windows/golden/progress_brixelon.png"), "");
}

} // namespace
