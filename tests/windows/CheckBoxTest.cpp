// The two-state controls: radio buttons that stay checked in a ring, toggling
// radio buttons that a second press unchecks, check boxes (alone, bound to a
// boolean, two in a ring acting as radios), their sizes, the caption's place
// beside the box as drawn, their switch sound,
// the faded look of a disabled check box that leaves the blit types' opacity
// as it found it, and the image check box's images by state.

#include "windows/CheckBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "images/Frame.h"
#include "tests/windows/ButtonFixture.h"
#include "tests/windows/WindowInk.h"
#include "windows/SkinTheme.h"

namespace {

const char kSwitch[] = "UI/Button Switch.wav";

class CheckBoxes : public ButtonFixture {
protected:
    // Gathers GetValue of each given button in the order given, so one comparison checks a whole
    // ring at once, e.g. {0, 1, 0} when only the middle of A, B, C is checked.
    std::vector<unsigned> Values(std::initializer_list<CJButton*> members) {
        std::vector<unsigned> values;
        for (CJButton* member : members)
            values.push_back(member->GetValue());
        return values;
    }
    // Reads one pixel of the fixture's frame in screen coordinates, the same coordinates
    // GetScreenRect gives, so a probe can be placed from a control's rectangle.
    CColor PixelAt(int x, int y) {
        CColor c;
        Frame()->PPoint(x, y, &c);
        return c;
    }
};

// Each kind builds a ring by passing the first member as the last constructor argument of the
// other two; the first member gets nullptr and so starts the ring.
TEST_F(CheckBoxes, AClickOnACheckedRingMemberDoesNothingButAToggleRadioUnchecksTheRing) {
    struct Case {
        const char* kind;
        bool        toggle;
        // 1 for a plain radio, whose second click on the checked member changes nothing, and 0 for
        // a toggle radio, whose second click unchecks it.
        unsigned    afterSecondClick;   // B's value after B is clicked twice
        // Counts after B's two clicks: plain radio gives one sound and one command, since only the
        // first click changes anything; toggle radio gives two of each.
        size_t      sounds, presses;
    } const cases[] = {
        {"radio", false, 1, 1, 1},
        {"toggle radio", true, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Both records are shared across cases, so they are emptied first and each case counts
        // only its own clicks.
        m_Sounds.m_Sounds.clear();
        m_pBoard->m_Activations.clear();
        CJButton *a, *b, *d;
        if (c.toggle) {
            a = Put(new CJToggleRadioButton(m_pBoard, CJString("A"), nullptr), 10, 10);
            b = Put(new CJToggleRadioButton(m_pBoard, CJString("B"), a), 60, 10);
            d = Put(new CJToggleRadioButton(m_pBoard, CJString("C"), a), 110, 10);
        } else {
            a = Put(new CJRadioButton(m_pBoard, "A", nullptr), 10, 10);
            b = Put(new CJRadioButton(m_pBoard, "B", a), 60, 10);
            d = Put(new CJRadioButton(m_pBoard, "C", a), 110, 10);
        }
        int commands = 0;
        // The counter is compared with presses below; B's clicks run this command, while C has
        // none.
        b->SetCommand(new CCountingCommand(&commands));
        ClickOn(b);
        EXPECT_EQ(Values({a, b, d}), (std::vector<unsigned>{0, 1, 0}));
        EXPECT_TRUE(b->IsTargetable());
        ClickOn(b);
        EXPECT_EQ(Values({a, b, d}), (std::vector<unsigned>{0, c.afterSecondClick, 0}));
        // B is targetable exactly while it is checked, so after a toggle radio's second click it
        // is no longer targetable.
        EXPECT_EQ(b->IsTargetable(), c.afterSecondClick != 0);
        EXPECT_EQ(m_Sounds.m_Sounds, std::vector<std::string>(c.sounds, kSwitch));
        EXPECT_EQ(size_t(commands), c.presses);
        // Another member takes the check over.
        ClickOn(d);
        EXPECT_EQ(Values({a, b, d}), (std::vector<unsigned>{0, 0, 1}));
        // Activations were cleared at the start of the case, so the single entry shows that only
        // C's click reached the board.
        EXPECT_EQ(m_pBoard->m_Activations, std::vector<std::string>{"C"});   // b ran its command
        // Every member is closed and a Tick follows, so the next case can build its ring at the
        // same places.
        for (CJButton* member : {a, b, d})
            member->Close();
        Tick();
    }
}

TEST_F(CheckBoxes, ARadioButtonOutsideARingTogglesAndItsHotKeyWaitsUntilItIsUnchecked) {
    // With nullptr as its ring the radio is alone, and a second click unchecks it instead of being
    // ignored.
    CJRadioButton* radio = Put(new CJRadioButton(m_pBoard, "&Radio", nullptr), 10, 10);
    ClickOn(radio);
    EXPECT_EQ(radio->GetValue(), 1u);
    ClickOn(radio);
    EXPECT_EQ(radio->GetValue(), 0u);

    // In a ring of two, the & before a letter gives each member its hot key: f for First, s for
    // Second.
    CJRadioButton* a = Put(new CJRadioButton(m_pBoard, "&First", nullptr), 10, 60);
    Put(new CJRadioButton(m_pBoard, "&Second", a), 10, 90);
    // The shortcut checks an unchecked member and reports that it acted.
    EXPECT_TRUE(a->ActivatedByShortcutMessage());
    EXPECT_EQ(a->GetValue(), 1u);
    m_pBoard->m_Activations.clear();
    EXPECT_FALSE(a->ActivatedByShortcutMessage());   // checked: nothing
    // The screen still takes the key, but the checked member neither changes nor adds an
    // activation.
    EXPECT_TRUE(Screen()->KeyDown('f'));
    EXPECT_EQ(a->GetValue(), 1u);
    EXPECT_TRUE(m_pBoard->m_Activations.empty());
    // Second's key checks Second, which unchecks First through the ring; only Second is recorded.
    EXPECT_TRUE(Screen()->KeyDown('s'));
    EXPECT_EQ(a->GetValue(), 0u);
    EXPECT_EQ(m_pBoard->m_Activations, std::vector<std::string>{"Second"});
    // A disabled member refuses its shortcut and keeps the value it had.
    a->SetEnabled(false);
    EXPECT_FALSE(a->ActivatedByShortcutMessage());
    EXPECT_EQ(a->GetValue(), 0u);
}

TEST_F(CheckBoxes, TwoCheckBoxesInOneRingActAsRadioButtons) {
    CJCheckBox* first = Put(new CJCheckBox(m_pBoard, "First", nullptr), 10, 10);
    CJCheckBox* second = Put(new CJCheckBox(m_pBoard, "Second", first), 10, 40);
    CJCheckBox* loose = Put(new CJCheckBox(m_pBoard, "Loose", nullptr), 10, 70);
    ClickOn(first);
    EXPECT_EQ(Values({first, second}), (std::vector<unsigned>{1, 0}));
    // The second click on first is the only click without an activation or a sound, so five clicks
    // give four of each below.
    ClickOn(first);                                   // a checked ring member stays checked
    EXPECT_EQ(Values({first, second}), (std::vector<unsigned>{1, 0}));
    ClickOn(second);
    EXPECT_EQ(Values({first, second}), (std::vector<unsigned>{0, 1}));
    // Alone a check box turns on and off.
    ClickOn(loose);
    ClickOn(loose);
    EXPECT_EQ(loose->GetValue(), 0u);
    EXPECT_EQ(m_pBoard->m_Activations, (std::vector<std::string>{"First", "Second", "Loose", "Loose"}));
    // One switch sound per change of state: first, second, and loose twice.
    EXPECT_EQ(m_Sounds.m_Sounds, std::vector<std::string>(4, kSwitch));
}

TEST_F(CheckBoxes, ABoundCheckBoxStartsFromItsBooleanAndWritesEachPress) {
    for (bool start : {false, true}) {
        SCOPED_TRACE(start ? "starting true" : "starting false");
        bool bound = start;
        // This constructor takes the bool's address; the box's starting value is read from it, and
        // GetBoundValue hands the same pointer back.
        CJCheckBox* box = Put(new CJCheckBox(m_pBoard, CJString("Bound"), &bound, nullptr), 10, 10);
        EXPECT_EQ(box->GetValue(), start ? 1u : 0u);
        EXPECT_EQ(box->GetBoundValue(), &bound);
        ClickOn(box);
        // Each press writes the new state through the pointer, so the bool flips with every click.
        EXPECT_EQ(bound, !start);
        EXPECT_EQ(box->GetValue(), start ? 0u : 1u);
        ClickOn(box);
        EXPECT_EQ(bound, start);
        bound = !start;                               // read only when made
        // Changing the bool from outside does not reach the box: its value still follows its own
        // last press.
        EXPECT_EQ(box->GetValue(), start ? 1u : 0u);
        box->Close();
        Tick();
    }
}

TEST_F(CheckBoxes, TheBoxStandsLeftOfTheTitleAndAnEmptyTitleTakesTheWidthOfXXX) {
    CFont* font = Font();
    // Expected box side is the font's height without descenders plus 2; a height of 10 gives a
    // 12-pixel box.
    const int box = int(font->GetHeightWithoutDecenders()) + 2;
    struct Case {
        const char* title;
        const char* measured;
    } const cases[] = {{"", "XXX"}, {"Sound effects", "Sound effects"}, {"&Music", "Music"}, {"W", "W"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Built on the stack and never placed, because only its size is read here.
        CJCheckBox check(m_pBoard, c.title, nullptr);
        EXPECT_EQ(int(check.GetBoxSize()), box);
        // The title's width beside the box and its gap, a line's height at least.
        const int besideTheBox = check.GetCaptionLeft();
        EXPECT_GT(besideTheBox, box);
        // Width is the caption's left plus the text's width; a caption left of 16 and text 40 wide
        // give 56.
        EXPECT_EQ(check.GetWidth(), int(font->GetWidth(c.measured)) + besideTheBox);
        EXPECT_GE(check.GetHeight(), box);
        EXPECT_GE(check.GetHeight(), font->GetHeightBetweenBottomAndTopLine() + 2);
        EXPECT_FALSE(check.GetAlwaysFramed());
        // Setting a new title sizes the width again, with the same caption left.
        check.SetTitleASCII("A much longer title");
        EXPECT_EQ(check.GetWidth(), int(font->GetWidth("A much longer title")) + besideTheBox);
    }
    // A box made with only its parent has an empty title, so it too is measured as "XXX".
    CJCheckBox bare(m_pBoard);
    EXPECT_EQ(bare.GetWidth(), int(font->GetWidth("XXX")) + bare.GetCaptionLeft());
}

// As drawn, in the test font and in the shipped "Brixelon" theme's: the
// caption stands a few pixels clear of the box, its capitals centred on the
// box (within a pixel) and its letters, descenders too, uncut, checked or not.
TEST_F(CheckBoxes, TheCaptionStandsClearOfTheBoxWithItsCapitalsCentredOnIt) {
    CSkinTheme* brixelon = UseBrixelonTheme();
    ASSERT_NE(brixelon, nullptr);
    // The board's own theme, put back once both looks are done.
    CSkinTheme* plain = m_pBoard->GetSkinTheme();
    const struct {
        const char* name;
        CSkinTheme* theme;
    } looks[] = {{"test theme", plain}, {"Brixelon theme", brixelon}};
    const struct {
        const char* title;
        unsigned    value;
    } cases[] = {{"HIX", 0}, {"HIX", 1}, {"&Mute", 0}, {" Full Screen", 1}, {"Snap Tool", 0}};
    std::vector<CFont*> fonts;
    for (const auto& f : looks) {
        m_pBoard->SetSkinTheme(f.theme);
        // y restarts at 10 for each look and steps 40 per case, so the first placed box leaves y
        // at 50.
        int y = 10;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(f.name) + ": " + c.title + (c.value ? ", checked" : ""));
            CJCheckBox* check = Put(new CJCheckBox(m_pBoard, c.title, nullptr), 10, y);
            y += 40;
            ASSERT_NE(check->GetFont(), nullptr);
            // This holds only after the first case of each look, so exactly one font per look is
            // kept: two in all.
            if (y == 50)
                fonts.push_back(check->GetFont());
            check->SetValue(c.value);
            // The box is looked for in columns 0 to its side, and the caption from there to the
            // control's width.
            const int side = int(check->GetBoxSize());
            const CRect box = FirstInkBand(check, 0, side);
            const CRect caption = FirstInkBand(check, side, check->GetWidth());
            ASSERT_GT(box.Height(), 0) << "the box is drawn";
            ASSERT_GT(caption.Height(), 0) << "the caption is drawn";
            EXPECT_EQ(box.Width(), side);
            EXPECT_EQ(box.Height(), side);
            // A gap of 3 to one box side in pixels: for a 12-pixel box, the caption starts 3 to 12
            // pixels right of it.
            EXPECT_GE(caption.left - box.right, 3) << "a clear gap between box and caption";
            EXPECT_LE(caption.left - box.right, side) << "but the caption still reads as the box's";
            if (std::string(c.title) == "HIX") {
                // Sums of top and bottom are twice each centre, so a difference of 2 is one pixel:
                // caption rows 4-14 (sum 18) against box rows 3-16 (sum 19) pass.
                EXPECT_LE(std::abs((caption.top + caption.bottom) - (box.top + box.bottom)), 2)
                    << "capitals in rows " << caption.top << "-" << caption.bottom << ", box in rows " << box.top
                    << "-" << box.bottom;
            }
            // Uncut: the caption's letters reach neither the control's top row nor its bottom one.
            EXPECT_GT(caption.top, 0);
            EXPECT_LT(caption.bottom, check->GetHeight());
        }
        // Closing every child and ticking clears the board, so the next look places its boxes from
        // y = 10 again.
        m_pBoard->CloseAllChildren();
        Tick();
    }
    // The board's own theme is put back so later drawing uses it.
    m_pBoard->SetSkinTheme(plain);
    ASSERT_EQ(fonts.size(), 2u);
    // Two distinct fonts show that switching the theme reached the controls' fonts.
    EXPECT_NE(fonts[0], fonts[1]) << "the two looks are two fonts";
}

TEST_F(CheckBoxes, ADisabledCheckBoxDrawsFadedAndPutsTheBlitTypesOpacitiesBack) {
    CJCheckBox* box = Put(new CJCheckBox(m_pBoard, "&Faded title", nullptr), 10, 10);
    box->SetValue(1);
    // The blit types' opacities are shared beyond this test, so they are saved and put back at the
    // end.
    const float trans = BlitTrans.GetOpacity(), bias = BlackBiasBlit.GetOpacity();
    // Values the drawing would not set itself, so any change the disabled drawing left behind is
    // caught below.
    BlitTrans.SetOpacity(0.7f);
    BlackBiasBlit.SetOpacity(0.9f);
    Draw();
    CFrame enabled;
    // The enabled picture is copied into a frame of its own, which is kept while the disabled
    // picture is cut from the same place.
    enabled.Initialize(Cut(110, 110, box->GetWidth(), box->GetHeight()));
    box->SetEnabled(false);
    Draw();
    EXPECT_FLOAT_EQ(BlitTrans.GetOpacity(), 0.7f);
    EXPECT_FLOAT_EQ(BlackBiasBlit.GetOpacity(), 0.9f);
    CFrame* disabled = Cut(110, 110, box->GetWidth(), box->GetHeight());
    int differing = 0;
    for (int y = 0; y < box->GetHeight(); ++y)
        for (int x = 0; x < box->GetWidth(); ++x) {
            CColor a, b;
            enabled.PPoint(x, y, &a);
            disabled->PPoint(x, y, &b);
            // Only red, green and blue are compared: a pixel counts as differing when any of the
            // three changes, and alpha is ignored.
            differing += a.GetRed() != b.GetRed() || a.GetGreen() != b.GetGreen() || a.GetBlue() != b.GetBlue();
        }
    EXPECT_GT(differing, 20);                         // the title fades
    // The opacities saved at the start are put back.
    BlitTrans.SetOpacity(trans);
    BlackBiasBlit.SetOpacity(bias);
}

TEST_F(CheckBoxes, TheCrossIsDrawnInTheForegroundColourOnlyWhenChecked) {
    CJCheckBox* box = Put(new CJCheckBox(m_pBoard, "Cross", nullptr), 10, 10);
    const int side = int(box->GetBoxSize());
    const CRect& r = box->GetScreenRect();
    // The cross's middle, away from the bevel.
    const int mx = r.left + side / 2, my = r.top + side / 2;
    Draw();
    const CColor before = PixelAt(mx, my);
    box->SetValue(1);
    Draw();
    const CColor after = PixelAt(mx, my);
    // Only red and green are compared with the foreground colour.
    EXPECT_EQ(after.GetRed(), box->GetForegroundColor().GetRed());
    EXPECT_EQ(after.GetGreen(), box->GetForegroundColor().GetGreen());
    // Red must change on checking, which proves the unchecked middle was not already in the
    // foreground colour.
    EXPECT_NE(before.GetRed(), after.GetRed());
}

TEST_F(CheckBoxes, AnImageCheckBoxSizesToItsImagesAndDrawsTheOneOfItsState) {
    // Each image is a solid colour of its own, so a probed pixel tells which image was drawn
    // there.
    CFrame press, hover, disable, def, check, backDefault, backPress;
    const struct {
        CFrame* frame;
        int     w, h;
        CColor  colour;
    } images[] = {
        {&press, 16, 16, CColor(255, 0, 0, 255)},   {&hover, 16, 18, CColor(0, 255, 0, 255)},
        {&disable, 20, 14, CColor(90, 90, 90, 255)}, {&def, 16, 16, CColor(0, 0, 255, 255)},
        {&check, 8, 8, CColor(255, 255, 0, 255)},   {&backDefault, 60, 18, CColor(30, 30, 30, 255)},
        {&backPress, 60, 18, CColor(60, 0, 60, 255)},
    };
    for (const auto& image : images) {
        image.frame->Initialize(uint32_t(image.w), uint32_t(image.h), 32);
        const CRect all(0, 0, image.w, image.h);
        image.frame->FillBox(&all, image.colour);
    }
    CJImageCheckBox* box = Put(new CJImageCheckBox(m_pBoard, CJString("Pictured"), nullptr), 10, 10);
    box->SetPressImage(&press);
    box->SetHoverImage(&hover);
    box->SetDisableImage(&disable);
    box->SetDefaultImage(&def);
    box->SetCheckImage(&check);
    box->SetBackgroundDefaultImage(&backDefault);
    box->SetBackgroundPressImage(&backPress);
    // 20 is the largest side among the five state images (the disable image is 20 wide); the
    // 60-wide backgrounds do not count.
    EXPECT_EQ(box->GetBoxSize(), 20u);
    EXPECT_GE(box->GetCaptionLeft(), 20 + 3) << "the title clear of the largest image";
    EXPECT_EQ(box->GetWidth(), box->GetCaptionLeft() + int(Font()->GetWidth("Pictured")));
    // 18 is the tallest image: the hover image and both backgrounds.
    EXPECT_EQ(box->GetHeight(), 18);

    struct Case {
        const char* state;
        bool        over, held;
        unsigned    value;
        // Probes: (12,12) lies inside the 16-pixel state images but outside the 8-pixel check
        // image; (4,4) lies inside the check image; (45,17) lies past the 20-pixel box, in the
        // background's last row. Checked therefore shows the press image under the check image, on
        // the press background.
        CColor      atCorner, atBoxMiddle, background;
    } const cases[] = {
        {"up", false, false, 0, CColor(0, 0, 255, 255), CColor(0, 0, 255, 255), CColor(30, 30, 30, 255)},
        {"hover", true, false, 0, CColor(0, 255, 0, 255), CColor(0, 255, 0, 255), CColor(30, 30, 30, 255)},
        {"held", true, true, 0, CColor(255, 0, 0, 255), CColor(255, 0, 0, 255), CColor(30, 30, 30, 255)},
        {"checked", false, false, 1, CColor(255, 0, 0, 255), CColor(255, 255, 0, 255), CColor(60, 0, 60, 255)},
    };
    const CRect& r = box->GetScreenRect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Mouse state and value are set directly before each draw, not through mouse events.
        box->SetMouseOver(c.over);
        box->SetMouseButtonHeld(c.held);
        box->SetValue(c.value);
        Draw();
        for (const auto& probe : {std::make_pair(CPoint(r.left + 12, r.top + 12), c.atCorner),
                                  std::make_pair(CPoint(r.left + 4, r.top + 4), c.atBoxMiddle),
                                  std::make_pair(CPoint(r.left + 45, r.top + 17), c.background)}) {
            const CColor got = PixelAt(probe.first.x, probe.first.y);
            EXPECT_EQ(got.GetRed(), probe.second.GetRed());
            EXPECT_EQ(got.GetGreen(), probe.second.GetGreen());
            EXPECT_EQ(got.GetBlue(), probe.second.GetBlue());
        }
    }
}

} // namespace
