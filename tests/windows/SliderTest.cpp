// The slider: its key step, size and thumb, drags rounded to the nearest
// position and clamped, the keys and the wheel through the window test driver
// with their notices, its cursors, the focus frame round the thumb, the
// disabled look's shading put back, and its pictures under the shipped theme.

#include "windows/Slider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "framework/EventPump.h"
#include "framework/Sequence.h"
#include "tests/common/PngWriter.h"
#include "tests/windows/ControlFixture.h"
#include "windows/FrameWindow.h"

namespace {

// Fixture helpers for building sliders on the test dialog and for driving them directly, without
// the event driver.
class SliderControl : public ControlFixture {
protected:
    // A key step of 0 lets the slider choose its own. The width is set before Place, so the slider
    // is laid out at its final size.
    CJSlider* NewSlider(unsigned count, unsigned keyStep = 0, int width = 240) {
        CJSlider* slider = new CJSlider(m_pDialog, count, keyStep);
        slider->SetWidth(width);
        return Place(slider, 20, 20);
    }
    // The thumb is this height plus one pixel wide, so the helpers below use it to work out the
    // thumb's travel.
    int LineHeight() { return Font()->GetHeightBetweenBottomAndTopLine(); }
    // The screen x at which the thumb's middle stands for position k.
    int XFor(const CJSlider* slider, unsigned k) {
        // The thumb's left edge can move across the width less the thumb's width (H + 1). Adding
        // half the thumb then gives its middle. For example, with a travel of 220 and a count of
        // 11, position 3 lies 66 pixels past the half-thumb offset. The division truncates.
        const int travel = slider->GetWidth() - LineHeight() - 1;
        return slider->GetScreenRect().left + (LineHeight() + 1) / 2 +
               int(k * travel / (slider->GetCount() - 1));
    }
    bool Drag(CJSlider* slider, int x) {
        // The point lies 3 pixels below the slider's top, so it is inside the slider vertically. A
        // zero delta leaves the x coordinate alone to pick the position.
        CPoint point(x, slider->GetScreenRect().top + 3), delta(0, 0);
        CSequence* cursor = nullptr;
        // The button argument is a bit mask with one bit per mouse button. Here only the left
        // button's bit is set.
        return slider->MouseDragged(&point, &delta, 1u << kMouseButtonLeft, &cursor);
    }
    // Counts every notice the parent dialog has recorded so far. The tests compare it against
    // running totals.
    size_t Notices() const { return m_pDialog->m_Notices.size(); }
    // The four shared shading colours as "r g b a" each.
    static std::string Shading() {
        std::string text;
        for (const CColor* c : {&BrightenColor, &ExtraBrightenColor, &DarkenColor, &ExtraDarkenColor})
            text += std::to_string(c->GetRed()) + " " + std::to_string(c->GetGreen()) + " " +
                    std::to_string(c->GetBlue()) + " " + std::to_string(c->GetAlpha()) + "; ";
        return text;
    }
};

// Cases with no key step round count / 20 to the nearest whole number, halves up, with a floor of
// 1. For example, 100 gives 5, 50 gives 2.5 and so 3, 30 gives 1.5 and so 2, and 9 gives 0.45,
// which is raised to 1. An explicit step of 7 is kept as given.
TEST_F(SliderControl, AKeyStepOf0IsAFifthOfTheCountInTwentiethsAtLeastOne) {
    struct Case {
        unsigned count, keyStep, expected;
    } const cases[] = {
        {11, 0, 1}, {100, 0, 5}, {0, 0, 1}, {9, 0, 1}, {30, 0, 2}, {50, 0, 3}, {100, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.keyStep));
        CJSlider slider(m_pDialog, c.count, c.keyStep);
        EXPECT_EQ(slider.GetKeyStep(), c.expected);
        EXPECT_EQ(slider.GetCount(), c.count);
        EXPECT_EQ(slider.GetValue(), 0u);
    }
    CJSlider slider(m_pDialog, 5, 0);
    // The default size is the title's width or the line height, plus four of these units and 2
    // pixels. If the height without descenders were 10, the unit would be 2 and the padding 10
    // pixels.
    const int unit = int(Font()->GetHeightWithoutDecenders() / 5);
    EXPECT_EQ(std::string(slider.GetTitleASCII()), "~CJSlider");
    EXPECT_EQ(slider.GetWidth(), int(Font()->GetWidth("~CJSlider")) + unit * 4 + 2);
    EXPECT_EQ(slider.GetHeight(), LineHeight() + unit * 4 + 2);
    EXPECT_TRUE(slider.IsTargetable());
    EXPECT_FALSE(slider.GetLooksDisabled());
}

// The thumb's left offset is value × travel / (count − 1), rounded to the nearest pixel. Counts of
// 0 and 1 keep it at the start.
TEST_F(SliderControl, TheThumbStandsAtTheValuesShareOfTheTravelRounded) {
    const int H = LineHeight();
    const CRect area(10, 4, 10 + 200, 24);
    // The area is 200 pixels wide, so this is how far the thumb's left edge can travel inside it.
    const int travel = 200 - H - 1;
    struct Case {
        unsigned count, value;
        int left;                                       // from the area's left
    } const cases[] = {
        {1, 0, 0},
        {0, 0, 0},
        {11, 0, 0},
        {11, 10, travel},
        {11, 5, (5 * travel + 5) / 10},
        {3, 1, (travel + 1) / 2},                       // a half rounds up
        {7, 2, (2 * travel + 3) / 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.value));
        CJSlider slider(m_pDialog, c.count, 0);
        slider.SetValue(c.value, kDoNotNotifyParent);
        CRect thumb;
        slider.GetThumbRect(&thumb, &area);
        EXPECT_EQ(thumb.left, area.left + c.left);
        EXPECT_EQ(thumb.Width(), H + 1);
        EXPECT_EQ(thumb.top, area.top);
        EXPECT_EQ(thumb.bottom, area.bottom);
    }
}

// Each case drags from wherever the previous one left the value, so the order matters for the
// notice count below.
TEST_F(SliderControl, ADragTakesTheNearestPositionClampedToTheEnds) {
    CJSlider* slider = NewSlider(11);
    const CRect& screen = slider->GetScreenRect();
    struct Case {
        const char* name;
        int x;
        unsigned expected;
    } const cases[] = {
        {"position 3", XFor(slider, 3), 3},
        {"position 8", XFor(slider, 8), 8},
        {"the last", XFor(slider, 10), 10},
        {"far past the right end", screen.right + 200, 10},
        {"far past the left end", screen.left - 200, 0},
        {"just right of position 4's middle", XFor(slider, 4) + 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Drag(slider, c.x));
        EXPECT_EQ(slider->GetValue(), c.expected);
    }
    EXPECT_EQ(Notices(), 5u);                           // "far past the right end" changed nothing

    // The same position again tells nobody; other buttons are not the slider's.
    EXPECT_TRUE(Drag(slider, XFor(slider, 4)));
    EXPECT_EQ(Notices(), 5u);
    CPoint point(XFor(slider, 9), screen.top), delta(0, 0);
    // A drag reported with only the right button's bit returns false and leaves the value at 4.
    EXPECT_FALSE(slider->MouseDragged(&point, &delta, 1u << kMouseButtonRight, nullptr));
    EXPECT_EQ(slider->GetValue(), 4u);
}

// A width of H + 1 gives a travel of 0, and a width of 4 gives a negative one. In both cases, and
// for a count of 1, every drag still counts as handled but the value stays at 0.
TEST_F(SliderControl, ASliderOfOnePositionOrNoWiderThanItsThumbStaysAtTheStart) {
    for (const int width : {240, LineHeight() + 1, 4}) {
        SCOPED_TRACE(width);
        CJSlider* single = NewSlider(1, 0, width);
        for (const int dx : {-50, 0, 2, 100, 500})
            EXPECT_TRUE(Drag(single, single->GetScreenRect().left + dx));
        EXPECT_EQ(single->GetValue(), 0u);
        CJSlider* narrow = NewSlider(11, 0, width);
        // The narrow checks only apply while the travel (width − H − 1) is 0 or less.
        if (width < LineHeight() + 2)
            for (const int dx : {-50, 0, 3, 500}) {
                EXPECT_TRUE(Drag(narrow, narrow->GetScreenRect().left + dx));
                EXPECT_EQ(narrow->GetValue(), 0u);
            }
    }
}

TEST_F(SliderControl, KeysTheWheelAndADragThroughTheDriverMoveItAndTellTheParent) {
    // The last position is 99 (count − 1). End jumps there and Home jumps to 0. A key that meets
    // an end changes nothing and sends no notice.
    CJSlider* slider = NewSlider(100);                  // key step 5
    ASSERT_TRUE(slider->IsActive());
    struct Step {
        SDLKey key;
        unsigned expected;
        size_t notices;
    } const steps[] = {
        {SDLK_RIGHT, 5, 1}, {SDLK_RIGHT, 10, 2}, {SDLK_LEFT, 5, 3}, {SDLK_END, 99, 4}, {SDLK_RIGHT, 99, 4},
        {SDLK_LEFT, 94, 5}, {SDLK_HOME, 0, 6}, {SDLK_LEFT, 0, 6},
    };
    for (const Step& s : steps) {
        Type(s.key, 0);
        Tick();
        EXPECT_EQ(slider->GetValue(), s.expected) << s.key;
        EXPECT_EQ(Notices(), s.notices) << s.key;
    }

    // A wheel notch is one key step, down one way, up the other.
    const int y = slider->GetScreenRect().top + slider->GetHeight() / 2;
    // Setting the value without notifying keeps the running total at 6. The two wheel notches then
    // bring it to 8.
    slider->SetValue(50, kDoNotNotifyParent);
    MoveTo(XFor(slider, 50), y);
    Tick();
    Wheel(true);
    Tick();
    const unsigned afterUp = slider->GetValue();
    // The test does not fix which wheel direction lowers the value. It only requires one key step
    // either way, and the opposite notch must undo it.
    EXPECT_TRUE(afterUp == 45u || afterUp == 55u) << afterUp;
    Wheel(false);
    Tick();
    EXPECT_EQ(slider->GetValue(), 50u);
    EXPECT_EQ(Notices(), 8u);

    // A press lands on the nearest position at once, and the drag follows.
    Wait(350);
    // The press alone moves the value to 30, which is the ninth notice. The drag to 70 is the
    // tenth, and reaching past the right end clamps to 99 for the eleventh.
    Press(kMouseButtonLeft, XFor(slider, 30), y);
    Tick();
    EXPECT_EQ(slider->GetValue(), 30u);
    MoveTo(XFor(slider, 70), y);
    Tick();
    EXPECT_EQ(slider->GetValue(), 70u);
    MoveTo(slider->GetScreenRect().right + 40, y);
    Tick();
    EXPECT_EQ(slider->GetValue(), 99u);
    Release(kMouseButtonLeft, slider->GetScreenRect().right + 40, y);
    Tick();
    MoveTo(XFor(slider, 10), y);                         // let go: no longer dragging
    Tick();
    EXPECT_EQ(slider->GetValue(), 99u);
    EXPECT_EQ(m_pDialog->m_Notices.size(), 11u);
    // None of these moves may play a sound.
    EXPECT_TRUE(m_Sounds.m_Sounds.empty());
}

TEST_F(SliderControl, TheCursorSaysWhetherThePointerIsOnTheThumb) {
    // Local sequences replace the shared cursor table, so each returned cursor can be checked by
    // its address. The saved entries are put back at the end, because the table is static and
    // other tests use it.
    CSequence canMove, setX, normal, moving;
    CSequence* saved[CJWindow::kStandardCursorCount];
    for (unsigned i = 0; i < CJWindow::kStandardCursorCount; ++i)
        saved[i] = CJWindow::StandardMouseCursor[i];
    CJWindow::StandardMouseCursor[CJWindow::kCursorNormal] = &normal;
    CJWindow::StandardMouseCursor[CJWindow::kCursorCanMoveX] = &canMove;
    CJWindow::StandardMouseCursor[CJWindow::kCursorSetX] = &setX;
    CJWindow::StandardMouseCursor[CJWindow::kCursorMovingX] = &moving;

    CJSlider* slider = NewSlider(11);
    slider->SetValue(5, kDoNotNotifyParent);
    // The thumb is measured in the slider's own coordinates, because GetMouseCursor takes points
    // relative to the slider.
    const CRect whole(0, 0, slider->GetWidth(), slider->GetHeight());
    CRect thumb;
    slider->GetThumbRect(&thumb, &whole);
    struct Case {
        const char* name;
        CPoint at;
        CSequence* expected;
    } const cases[] = {
        {"on the thumb", CPoint(thumb.left + 1, 2), &canMove},
        {"on its last column", CPoint(thumb.right - 1, 2), &canMove},
        {"left of it", CPoint(thumb.left - 1, 2), &setX},
        {"right of it", CPoint(thumb.right, 2), &setX},
        {"outside the slider", CPoint(-3, 2), &normal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slider->GetMouseCursor(&c.at), c.expected) << c.name;
    // While dragged it shows the moving cursor.
    CPoint point(slider->GetScreenRect().left + 30, slider->GetScreenRect().top + 2), delta(0, 0);
    CSequence* cursor = nullptr;
    EXPECT_TRUE(slider->MouseDragged(&point, &delta, 1u << kMouseButtonLeft, &cursor));
    EXPECT_EQ(cursor, &moving);
    for (unsigned i = 0; i < CJWindow::kStandardCursorCount; ++i)
        CJWindow::StandardMouseCursor[i] = saved[i];
}

// The disabled look changes shared state for one drawing only: the opacities
// and shading colours found are there again afterwards.
TEST_F(SliderControl, DrawingDisabledPutsBackTheOpacitiesAndShadingColours) {
    // Both a truly disabled slider and an enabled one that only looks disabled are drawn, and each
    // is compared with the enabled picture.
    CJSlider* slider = NewSlider(11);
    slider->SetValue(4, kDoNotNotifyParent);
    auto picture = [&]() {
        Draw();
        return FrameToRGBA(Cut(120, 120, slider->GetWidth(), slider->GetHeight()));
    };
    const std::vector<unsigned char> enabled = picture();
    struct Case {
        const char* name;
        bool enabled, looksDisabled;
    } const cases[] = {{"disabled", false, false}, {"looks disabled", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slider->SetEnabled(c.enabled);
        slider->SetLooksDisabled(c.looksDisabled);
        const std::string colours = Shading();
        const float trans = BlitTrans.GetOpacity(), blackBias = BlackBiasBlit.GetOpacity();
        // Unusual opacities are put in place before drawing, so the check shows that drawing
        // restores whatever values it found, not some default. The originals are restored right
        // after.
        BlitTrans.SetOpacity(0.75f);
        BlackBiasBlit.SetOpacity(0.5f);
        const std::vector<unsigned char> disabled = picture();
        EXPECT_FLOAT_EQ(BlitTrans.GetOpacity(), 0.75f);
        EXPECT_FLOAT_EQ(BlackBiasBlit.GetOpacity(), 0.5f);
        BlitTrans.SetOpacity(trans);
        BlackBiasBlit.SetOpacity(blackBias);
        EXPECT_EQ(Shading(), colours);
        EXPECT_NE(disabled, enabled);                   // fainter shading
    }
    slider->SetEnabled(true);
    slider->SetLooksDisabled(false);
    // Once both flags are cleared, the slider must draw exactly as it did at the start.
    EXPECT_EQ(picture(), enabled);
}

// The focused slider sits at client y 12 and the disabled one at client y 50. The cut taken at
// 100,100 is the window's size, and an empty result from CompareWithGolden means the picture
// matched.
TEST_F(SliderControl, LooksUnderTheBrixelonTheme) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    m_pDialog->SetSkinTheme(theme);
    CJFrameWindow* window = new CJFrameWindow(m_pDialog, CJString("Sliders"));
    window->SetPosAndSize(0, 0, 300, 132);
    m_pDialog->AddChild(window, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    m_pDialog->ActivateChild(window);
    window->SetActiveFlag(true);

    CJSlider* disabled = new CJSlider(window, 11, 0);
    disabled->SetWidth(260);
    window->AddChild(disabled, kWinPosClientOffset, nullptr, 20, 50, kPlacePixels | kPlaceNoGrow);
    disabled->SetValue(7, kDoNotNotifyParent);
    disabled->SetEnabled(false);
    CJSlider* focused = new CJSlider(window, 11, 0);
    focused->SetWidth(260);
    window->AddChild(focused, kWinPosClientOffset, nullptr, 20, 12, kPlacePixels | kPlaceNoGrow);
    focused->SetValue(3, kDoNotNotifyParent);
    window->ActivateChild(focused);
    ASSERT_TRUE(focused->IsActive());
    // With this on, the focused slider draws its focus frame round the thumb, which the golden
    // picture records.
    CJWindow::ShowFocusRect = true;
    Draw();
    EXPECT_EQ(CompareWithGolden(Cut(100, 100, 300, 132), "tests/windows/golden/slider_brixelon.png"), "");
}

} // namespace
