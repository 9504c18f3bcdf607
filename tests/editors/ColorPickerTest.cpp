// The colour picker: the gradient against an HSL reference written from the
// rule, rendered again only for a new brightness; the slider's brightness and
// number; picks by a left drag through the event pump written into the bound
// colour, a drag outside changing nothing; the window's layout and saved
// place; the picker opened from a colour row of the object editor changing the
// edited object's colour; its picture under the shipped theme; and the same
// row-to-picker drag in a real window under Xvfb.

#include "tests/editors/ObjectEditorFixture.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "drawing/ScreenFrame.h"
#include "editors/ColorPickerWindow.h"
#include "editors/ColorPropertyEditors.h"
#include "foundation/PathUtils.h"
#include "foundation/Settings.h"
#include "images/ColorProperty.h"
#include "tests/common/PngWriter.h"
#include "tests/common/ProcessWindowPlaces.h"
#include "tests/common/XvfbWindow.h"
#include "windows/Slider.h"
#include "windows/Spin.h"
#include "windows/Static.h"

class CPickerTestThing : public CObject {
    DECLARE_CLASS_INFO(CPickerTestThing)
public:
                CPickerTestThing()          { InitProperties(); }
                ~CPickerTestThing() override { FreeProperties(); }
    CColor      m_Tint;
};

DEFINE_CLASS_INFO(CPickerTestThing, CObject, 1.0f, false)
void CPickerTestThing::AddProperties() {
    // The property reaches the field by its offset and the size of CColor, so the editor writes
    // straight into m_Tint, which the row tests read. The numbers 10, 20, 30, 255 are what those
    // tests expect the row's swatch to show before any pick.
    AddProperty2(new CColorProperty("Tint", offsetof(CPickerTestThing, m_Tint), sizeof(CColor), nullptr,
                                    CProperty::kEditable, 10, 20, 30, 255, nullptr), __FILE__, __LINE__);
}

namespace {

// The channels are ints rather than bytes, so the differences taken against the reference can go
// negative before std::abs.
struct CRgb {
    int red, green, blue;
};

// The textbook HSL conversion in double precision, each channel x 255 truncated.
CRgb ReferenceHsl(double hue, double saturation, double lightness) {
    // Chroma is the spread between the strongest and weakest channel. At lightness 0.5 and
    // saturation 1 it is 1. At lightness 0.25 and saturation 1 it is (1 - 0.5) * 1 = 0.5. At
    // lightness 0 or 1 it is 0 whatever the saturation.
    const double chroma = (1.0 - std::fabs(2.0 * lightness - 1.0)) * saturation;
    // The hue is in degrees and each 60 degrees is one sector. For example 120 gives 2.0 and 358.6
    // gives 5.98. The fmod folds 360 back to 0, so the gradient's last column, hue 360, comes out
    // red like its first.
    const double sector = std::fmod(hue, 360.0) / 60.0;
    // The second-strongest channel rises and falls across each pair of sectors. At sector 1.5,
    // fmod gives 1.5, so the factor is 1 - 0.5 and second is half of chroma. At a whole sector
    // boundary second is 0.
    const double second = chroma * (1.0 - std::fabs(std::fmod(sector, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    // Truncating picks the sector. Sector 5, and anything at or above it that fmod did not fold,
    // falls to the default case.
    switch (int(sector)) {
    case 0:     r = chroma; g = second; break;
    case 1:     r = second; g = chroma; break;
    case 2:     g = chroma; b = second; break;
    case 3:     g = second; b = chroma; break;
    case 4:     r = second; b = chroma; break;
    default:    r = chroma; b = second; break;
    }
    // Adding m lifts all three channels to the requested lightness. With saturation 0, chroma is 0
    // and every channel is lightness * 255. At 0.5 that is 127.5, truncated to 127, which is why
    // the tests expect a grey of 127 and not 128.
    const double m = lightness - chroma / 2.0;
    // Each channel is clamped to 0..255 and then truncated, not rounded. So 0.999 gives 254, which
    // is why the single-precision checks allow one less.
    auto byte = [](double v) { return int(std::min(255.0, std::max(0.0, v * 255.0))); };
    return {byte(r + m), byte(g + m), byte(b + m)};
}

// Reads one pixel of a 32-bit frame. The y table gives the start of a row in pixels, so x is added
// before scaling by 4 bytes. The bytes lie as blue, green, red, hence the reversed order. The
// frame must be 32-bit, which SetUp arranges.
CRgb PixelAt(const CFrame* image, int x, int y) {
    const uint8_t* p = image->GetBuffer() + (size_t(image->GetYTable()[y]) + size_t(x)) * 4;
    return {p[2], p[1], p[0]};
}

class ColorPicker : public ObjectEditorFixture {
protected:
    // The fixture's own setup runs first. On its fatal failure nothing else is prepared, and the
    // test body is expected to stop on that failure.
    void SetUp() override {
        ObjectEditorFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_SavedDepth = CFrame::GetDefaultGraphicBitDepth();
        // Frames made after this point, such as the gradient's image, are 32-bit, which PixelAt
        // and the swatch reads depend on. The previous default is kept for TearDown.
        CFrame::SetDefaultGraphicBitDepth(32);
        // Window settings of this program's own: other test programs open pickers side by side.
        m_pPlaces.reset(new CProcessWindowPlaces("Color Picker Test"));
        thing.ResetToDefault();
    }
    // Undoes SetUp in reverse: the fixture goes first, then the window places, then the bit depth
    // returns to its saved value so later tests see the old default.
    void TearDown() override {
        ObjectEditorFixture::TearDown();
        m_pPlaces.reset();
        CFrame::SetDefaultGraphicBitDepth(m_SavedDepth);
    }

    // A picker in front of the screen, updated once.
    CColorPickerWindow* OpenPicker(CColor* bound) {
        // The colour is bound before the window opens, centred and modal. The single Tick lets the
        // picker lay itself out, so its children's screen rects are ready to be read by the
        // caller.
        CColorPickerWindow* picker = new CColorPickerWindow(Screen());
        picker->BindToData(bound);
        Screen()->OpenModalWindow(picker, kWinPosCentered);
        Tick();
        return picker;
    }
    // Walks the screen's children from the first and returns the first titled "Color". It casts on
    // the title alone and gives nullptr when none is found, which the close check relies on.
    static CColorPickerWindow* FrontPicker(CJWindow* screen) {
        for (CJWindow* w = screen->GetFirstChild(); w; w = w->GetNextSibling())
            if (strcmp(w->GetTitleASCII(), "Color") == 0)
                return static_cast<CColorPickerWindow*>(w);
        return nullptr;
    }
    // A left drag from one screen point to another, a frame at each.
    void Drag(int x1, int y1, int x2, int y2) {
        // A press at the start, one frame, a move to the end, one frame, and a release at the end,
        // one frame. When the two points are the same, the drag is a click at that one spot, which
        // the edge picks use.
        Wait(350);
        Press(kMouseButtonLeft, x1, y1);
        Tick();
        MoveTo(x2, y2);
        Tick();
        Release(kMouseButtonLeft, x2, y2);
        Tick();
    }
    static void ExpectColour(const CColor& colour, CRgb rgb, const char* what) {
        // Exact per channel. Alpha must be 255 even when the bound colour started with another
        // alpha.
        EXPECT_EQ(int(colour.GetRed()), rgb.red) << what;
        EXPECT_EQ(int(colour.GetGreen()), rgb.green) << what;
        EXPECT_EQ(int(colour.GetBlue()), rgb.blue) << what;
        EXPECT_EQ(colour.GetAlpha(), 255u) << what;
    }
    // A pick against the reference: single precision may truncate one lower.
    static void ExpectPick(const CColor& colour, double hue, double saturation, double lightness, const char* what) {
        // Each channel may sit one below or above the double-precision reference, because the
        // picker computes in float and truncates.
        const CRgb want = ReferenceHsl(hue, saturation, lightness);
        EXPECT_NEAR(int(colour.GetRed()), want.red, 1) << what;
        EXPECT_NEAR(int(colour.GetGreen()), want.green, 1) << what;
        EXPECT_NEAR(int(colour.GetBlue()), want.blue, 1) << what;
        EXPECT_EQ(colour.GetAlpha(), 255u) << what;
    }

    // The object the row tests open in the editor. Its Tint row opens the picker.
    CPickerTestThing thing;
    uint32_t m_SavedDepth = 8;
    // Held from SetUp to TearDown, so window positions saved during a test go to this program's
    // own settings.
    std::unique_ptr<CProcessWindowPlaces> m_pPlaces;
};

TEST_F(ColorPicker, TheGradientHoldsEveryHueAndSaturationAtTheBrightness) {
    // The image is 256 by 128 and starts at brightness 0.5. Rendering maps column x to hue x / 255
    // * 360 and row y to saturation y / 127, so the last column is hue 360 and the last row full
    // saturation.
    CHueGradientControl* gradient = new CHueGradientControl(Screen());
    Screen()->AddChild(gradient);
    ASSERT_EQ(gradient->GetWidth(), 256);
    ASSERT_EQ(gradient->GetHeight(), 128);
    const CFrame* image = gradient->GetImage();
    ASSERT_EQ(image->GetBitDepth(), 32u);
    EXPECT_FLOAT_EQ(gradient->GetBrightnessValue(), 0.5f);

    // Every one of the 32768 pixels is compared at each brightness, and the largest channel
    // difference over the whole image must stay at most 1.
    for (float brightness : {0.5f, 0.0f, 1.0f, 0.25f, 0.8f}) {
        gradient->SetBrightnessValue(brightness);
        int worst = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 256; ++x) {
                const CRgb got = PixelAt(image, x, y);
                const CRgb want = ReferenceHsl(x / 255.0 * 360.0, y / 127.0, brightness);
                worst = std::max({worst, std::abs(got.red - want.red), std::abs(got.green - want.green),
                                  std::abs(got.blue - want.blue)});
            }
        EXPECT_LE(worst, 1) << "brightness " << brightness;
    }

    // The rows a reader checks by eye, exactly.
    struct { float brightness; int y; int x; CRgb rgb; } cases[] = {
        {0.5f, 0, 0, {127, 127, 127}},      // saturation 0: grey at every hue
        {0.5f, 0, 128, {127, 127, 127}},
        {0.5f, 0, 255, {127, 127, 127}},
        {0.5f, 127, 0, {255, 0, 0}},        // full saturation starts at red
        {0.5f, 127, 85, {0, 255, 0}},       // a third of the way: green
        {0.5f, 127, 170, {0, 0, 255}},      // two thirds: blue
        {0.0f, 64, 40, {0, 0, 0}},
        {1.0f, 64, 40, {255, 255, 255}},
    };
    for (const auto& c : cases) {
        gradient->SetBrightnessValue(c.brightness);
        const CRgb got = PixelAt(image, c.x, c.y);
        EXPECT_EQ(got.red, c.rgb.red) << c.brightness << " at " << c.x << ", " << c.y;
        EXPECT_EQ(got.green, c.rgb.green) << c.brightness << " at " << c.x << ", " << c.y;
        EXPECT_EQ(got.blue, c.rgb.blue) << c.brightness << " at " << c.x << ", " << c.y;
    }
    // Brightness 0 and 1 leave no pixel of another colour.
    for (float brightness : {0.0f, 1.0f}) {
        gradient->SetBrightnessValue(brightness);
        const int want = brightness > 0.0f ? 255 : 0;
        int others = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 256; ++x) {
                const CRgb got = PixelAt(image, x, y);
                others += got.red != want || got.green != want || got.blue != want;
            }
        EXPECT_EQ(others, 0) << "brightness " << brightness;
    }
}

TEST_F(ColorPicker, TheImageIsRenderedAgainOnlyForANewBrightness) {
    CHueGradientControl* gradient = new CHueGradientControl(Screen());
    Screen()->AddChild(gradient);
    const CFrame* image = gradient->GetImage();
    // The generation counter moves whenever the image data is rewritten, so comparing it before
    // and after a call shows whether the call rendered.
    uint32_t generation = image->GetDataGeneration();
    // The first step repeats the starting brightness 0.5, so it must not render. The last returns
    // to 0.5 after 0.75, so it must.
    struct { const char* step; float brightness; bool rendered; } steps[] = {
        {"the same brightness", 0.5f, false},
        {"a new brightness", 0.75f, true},
        {"that brightness again", 0.75f, false},
        {"back to the middle", 0.5f, true},
    };
    for (const auto& s : steps) {
        gradient->SetBrightnessValue(s.brightness);
        EXPECT_EQ(image->GetDataGeneration() != generation, s.rendered) << s.step;
        generation = image->GetDataGeneration();
    }
    // Hue and saturation are stored as given without touching the image, which depends only on
    // brightness.
    gradient->SetValue(200.0f, 0.3f);
    EXPECT_EQ(image->GetDataGeneration(), generation);
    EXPECT_FLOAT_EQ(gradient->GetHueValue(), 200.0f);
    EXPECT_FLOAT_EQ(gradient->GetSaturationValue(), 0.3f);
}

TEST_F(ColorPicker, TheSliderSetsTheBrightnessAndItsNumberButWritesNoColour) {
    CColor bound(10, 20, 30, 255);
    CColorPickerWindow* picker = OpenPicker(&bound);
    // The slider runs from 0 to 128, and brightness is position / 128. The starting position 64
    // and number "127" hold even though the bound colour is 10, 20, 30, so opening does not take
    // the brightness from that colour.
    CJSlider* slider = picker->GetBrightnessSlider();
    EXPECT_EQ(slider->GetValue(), 64u);
    EXPECT_STREQ(picker->GetBrightnessNumber()->GetTitleASCII(), "127");

    // The number is brightness * 255 truncated: 0.25 * 255 = 63.75 gives "63", and 0.5 gives
    // 127.5, so "127".
    struct { unsigned position; float brightness; const char* number; } cases[] = {
        {128, 1.0f, "255"},
        {64, 0.5f, "127"},
        {0, 0.0f, "0"},
        {32, 0.25f, "63"},
    };
    for (const auto& c : cases) {
        slider->SetValue(c.position, kNotifyParentOfChange);
        EXPECT_FLOAT_EQ(picker->GetGradient()->GetBrightnessValue(), c.brightness) << c.position;
        EXPECT_STREQ(picker->GetBrightnessNumber()->GetTitleASCII(), c.number) << c.position;
        // Moving the slider changes only the brightness and its number. The bound colour and the
        // swatch keep their values until a pick is made in the gradient.
        ExpectColour(bound, {10, 20, 30}, "the bound colour");
        ExpectColour(picker->GetSwatch()->GetColor(), {10, 20, 30}, "the swatch");
    }
    // The slider's far right end is full brightness.
    Tick();
    const CRect& at = slider->GetScreenRect();
    Drag(at.left + 2, (at.top + at.bottom) / 2, at.right + 40, (at.top + at.bottom) / 2);
    EXPECT_EQ(slider->GetValue(), 128u);
    EXPECT_FLOAT_EQ(picker->GetGradient()->GetBrightnessValue(), 1.0f);
}

TEST_F(ColorPicker, ADragInTheGradientPicksAndWritesTheBoundColourAndOneOutsideChangesNothing) {
    // Alpha 128 is bound so the test shows a pick writes alpha 255.
    CColor bound(10, 20, 30, 128);
    CColorPickerWindow* picker = OpenPicker(&bound);
    CHueGradientControl* gradient = picker->GetGradient();
    const CRect at = gradient->GetScreenRect();
    ASSERT_EQ(at.Width(), 256);

    // Press and drag within: the last point is the pick.
    Drag(at.left + 100, at.top + 100, at.left + 10, at.top + 20);
    EXPECT_FLOAT_EQ(gradient->GetHueValue(), 10.0f / 256.0f * 360.0f);
    EXPECT_FLOAT_EQ(gradient->GetSaturationValue(), 20.0f / 128.0f);
    EXPECT_STREQ(picker->GetHueNumber()->GetTitleASCII(), "14");
    EXPECT_STREQ(picker->GetSaturationNumber()->GetTitleASCII(), "39");
    ExpectPick(bound, 10.0 / 256.0 * 360.0, 20.0 / 128.0, 0.5, "the bound colour, alpha 255");
    // A copy of the pick, so the later steps can show the bound colour did not move.
    const CColor picked = bound;
    EXPECT_EQ(picker->GetSwatch()->GetColor().Get32().red, picked.GetRed());
    EXPECT_EQ(picker->GetSwatch()->GetColor().Get32().green, picked.GetGreen());
    EXPECT_EQ(picker->GetSwatch()->GetColor().Get32().blue, picked.GetBlue());

    // A drag whose pointer leaves the gradient changes nothing: the pick of the press stays.
    Drag(at.left + 10, at.top + 20, at.right + 60, at.top + 40);
    EXPECT_FLOAT_EQ(gradient->GetHueValue(), 10.0f / 256.0f * 360.0f);
    EXPECT_FLOAT_EQ(gradient->GetSaturationValue(), 20.0f / 128.0f);
    ExpectColour(bound, {int(picked.GetRed()), int(picked.GetGreen()), int(picked.GetBlue())}, "after a drag outside");
    // A press and release wholly to the right of the gradient, which must leave both the pick and
    // the bound colour alone.
    Drag(at.right + 30, at.bottom - 5, at.right + 30, at.bottom - 5);    // a press beside it
    EXPECT_FLOAT_EQ(gradient->GetHueValue(), 10.0f / 256.0f * 360.0f);
    ExpectColour(bound, {int(picked.GetRed()), int(picked.GetGreen()), int(picked.GetBlue())}, "a press beside");
    // The gradient has not moved, so the rect taken earlier still gives valid coordinates for the
    // drags below.
    ASSERT_EQ(gradient->GetScreenRect(), at);

    // The right edge: a hue just under 360, full saturation at the bottom.
    Drag(at.right - 1, at.bottom - 1, at.right - 1, at.bottom - 1);
    EXPECT_GT(gradient->GetHueValue(), 358.0f);
    EXPECT_LT(gradient->GetHueValue(), 360.0f);
    EXPECT_STREQ(picker->GetHueNumber()->GetTitleASCII(), "358");
    EXPECT_STREQ(picker->GetSaturationNumber()->GetTitleASCII(), "253");
    ExpectPick(bound, 255.0 / 256.0 * 360.0, 127.0 / 128.0, 0.5, "at the right edge");

    // A new brightness shows in the next pick.
    picker->GetBrightnessSlider()->SetValue(32, kNotifyParentOfChange);
    Drag(at.left, at.top + 127, at.left, at.top + 127);
    ExpectPick(bound, 0.0, 127.0 / 128.0, 0.25, "a pick at brightness 0.25");
}

TEST_F(ColorPicker, ThePickerBuildsItsRowsInOrderAndComesBackWhereItWas) {
    // Built but not opened, so layout and the first position can be checked before the screen
    // holds it.
    CColorPickerWindow* picker = new CColorPickerWindow(Screen());
    EXPECT_STREQ(picker->GetTitleASCII(), "Color");
    EXPECT_TRUE(picker->HasCloseButton());
    EXPECT_EQ(picker->GetBoundColor(), nullptr);
    CJStatic* hue = picker->GetHueNumber();
    CJStatic* saturation = picker->GetSaturationNumber();
    CJStatic* brightness = picker->GetBrightnessNumber();
    EXPECT_EQ(hue->GetJustification(), 0u);
    EXPECT_EQ(saturation->GetJustification(), 1u);
    EXPECT_EQ(brightness->GetJustification(), 1u);
    EXPECT_STREQ(hue->GetTitleASCII(), "0");
    EXPECT_EQ(hue->GetPos().top, saturation->GetPos().top);
    EXPECT_LE(hue->GetPos().right, saturation->GetPos().left);
    EXPECT_LE(saturation->GetPos().right, brightness->GetPos().left);
    const CRect& gradient = picker->GetGradient()->GetPos();
    EXPECT_EQ(gradient.left, hue->GetPos().left);
    EXPECT_GE(gradient.top, hue->GetPos().bottom);
    const CRect& slider = picker->GetBrightnessSlider()->GetPos();
    EXPECT_EQ(slider.left, gradient.left);
    EXPECT_GE(slider.top, gradient.bottom);
    const CRect& swatch = picker->GetSwatch()->GetPos();
    EXPECT_EQ(swatch.top, gradient.top);
    EXPECT_GE(swatch.left, gradient.right);
    EXPECT_EQ(swatch.Width(), 20);
    CJWindow* drag = picker->FindChildNamed("Drag ");
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->GetPos().left, slider.left);
    EXPECT_GE(drag->GetPos().top, slider.bottom);
    // No pick yet: the swatch shows the gradient's grey; no colour is bound.
    ExpectColour(picker->GetSwatch()->GetColor(), {127, 127, 127}, "the first swatch");
    ExpectColour(picker->GetColor(), {127, 127, 127}, "the first colour");
    // Never placed before: at the right of a 640-wide screen, at the top.
    EXPECT_EQ(picker->GetPos().left, 640 - picker->GetWidth());
    EXPECT_EQ(picker->GetPos().top, 0);
    Screen()->OpenWindow(picker, kWinPosKeep);
    Tick();
    // Moved and closed, the picker writes its place to the window settings file. The next picker
    // is built at that place and, never opened, is destroyed by hand.
    picker->SetXYPos(120, 90);
    picker->Close();
    Tick();
    EXPECT_EQ(ReadINIInt(CJWindow::INIFileName, "ColorPickerWindow", "Position X", -1), 120);
    CColorPickerWindow* again = new CColorPickerWindow(Screen());
    EXPECT_EQ(again->GetPos().left, 120);
    EXPECT_EQ(again->GetPos().top, 90);
    again->Destroy();
}

TEST_F(ColorPicker, APickerWithoutABoundColourOnlyShowsThePickInItsSwatch) {
    // With no bound colour, a pick can only show in the swatch.
    CColorPickerWindow* picker = OpenPicker(nullptr);
    const CRect at = picker->GetGradient()->GetScreenRect();
    Drag(at.left, at.bottom - 1, at.left, at.bottom - 1);
    ExpectPick(picker->GetSwatch()->GetColor(), 0.0, 127.0 / 128.0, 0.5, "the swatch");
    // SetColor shows the exact colour in the swatch but leaves the gradient's saturation at the
    // last pick, 127 / 128.
    picker->SetColor(CColor(1, 2, 3, 255));
    ExpectColour(picker->GetSwatch()->GetColor(), {1, 2, 3}, "set by hand");
    EXPECT_FLOAT_EQ(picker->GetGradient()->GetSaturationValue(), 127.0f / 128.0f);
}

TEST_F(ColorPicker, ADragInThePickerOfAColourRowChangesTheEditedObjectsColour) {
    Open(&thing, &thing);
    CColorPropertyEditor* row = static_cast<CColorPropertyEditor*>(CObjectEditor::FindEditor(&thing, "Tint", 0));
    ASSERT_NE(row, nullptr);
    // Clicking the row's spot opens a picker, found by its title. It starts from the row's colour.
    ClickOn(row->GetSpot());
    CColorPickerWindow* picker = FrontPicker(Screen());
    ASSERT_NE(picker, nullptr);
    ExpectColour(picker->GetSwatch()->GetColor(), {10, 20, 30}, "the row's colour in the swatch");
    const CRect at = picker->GetGradient()->GetScreenRect();
    // The press at column 128 is overridden by the release at column 86: hue 86 / 256 * 360 =
    // 120.9, just past green. In the reference, green is (0.992 + 0.004) * 255, which is 254,
    // hence the check above 250.
    Drag(at.left + 128, at.bottom - 1, at.left + 86, at.bottom - 1);
    ExpectPick(thing.m_Tint, 86.0 / 256.0 * 360.0, 127.0 / 128.0, 0.5, "the object's colour");
    EXPECT_GT(thing.m_Tint.GetGreen(), 250u);
    // The row's spins follow each pick.
    for (unsigned i = 0; i < 3; ++i) {
        const uint32_t channels[3] = {thing.m_Tint.GetRed(), thing.m_Tint.GetGreen(), thing.m_Tint.GetBlue()};
        EXPECT_EQ(row->GetSpin(i)->GetIntValue(), int(channels[i])) << i;
    }
    ClickOn(picker->GetCloseButton());
    Tick();
    EXPECT_EQ(FrontPicker(Screen()), nullptr);
    ExpectPick(thing.m_Tint, 86.0 / 256.0 * 360.0, 127.0 / 128.0, 0.5, "kept after closing");
    // A spin typed afterwards keeps the picked values of the others.
    const uint32_t green = thing.m_Tint.GetGreen(), blue = thing.m_Tint.GetBlue();
    // Typing only red must keep green and blue at their picked values rather than at the row's
    // earlier colour.
    row->GetSpin(0)->SetTitle(CJString("7"));
    row->GetSpin(0)->ValueChanged();
    ExpectColour(thing.m_Tint, {7, int(green), int(blue)}, "red typed after the pick");
}

TEST_F(ColorPicker, ThePickerAtHalfBrightnessUnderTheShippedTheme) {
    // The picture depends on the shipped theme, so the test stops if the theme cannot be loaded.
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    Screen()->SetSkinTheme(theme);
    CColor bound(0, 0, 0, 255);
    CColorPickerWindow* picker = OpenPicker(&bound);
    picker->SetXYPos(200, 120);
    Tick();
    const CRect at = picker->GetGradient()->GetScreenRect();
    Drag(at.left + 150, at.top + 100, at.left + 150, at.top + 100);
    // The pointer and the focus rectangle are kept out of the picture, so the image depends only
    // on the picker. The cut adds 8 pixels of margin on each side, and an empty result from the
    // comparison is the pass.
    MoveTo(780, 590);                                   // the pointer off the picture
    Tick();
    CJWindow::ShowFocusRect = false;
    Draw();
    const CRect& whole = picker->GetScreenRect();
    EXPECT_EQ(CompareWithGolden(Cut(whole.left - 8, whole.top - 8, whole.Width() + 16, whole.Height() + 16),
                                "tests/editors/golden/color_picker_half_brightness.png"),
              "");
}

// The game of windows is made only in the run under Xvfb.
class ColorPickerUnderXvfb : public CUnderXvfbOnly<ColorPicker> {};

TEST_F(ColorPickerUnderXvfb, ARealWindowShowsThePickerOpenedFromAColourRowAndDraggedIn) {
    BRIX_RUN_UNDER_XVFB("ColorPickerUnderXvfb.ARealWindowShowsThePickerOpenedFromAColourRowAndDraggedIn");
    // A real 32-bit screen under Xvfb, so the drag below goes through a real window.
    ASSERT_TRUE(OpenRealScreen(32));
    Open(&thing, &thing);
    CColorPropertyEditor* row = static_cast<CColorPropertyEditor*>(CObjectEditor::FindEditor(&thing, "Tint", 0));
    ASSERT_NE(row, nullptr);
    ClickOn(row->GetSpot());
    CColorPickerWindow* picker = FrontPicker(Screen());
    ASSERT_NE(picker, nullptr);
    const CRect at = picker->GetGradient()->GetScreenRect();
    // Pressed at column 20 and released at column 200 on the last row: the pick is hue 200 / 256 *
    // 360 = 281.25 at saturation 127 / 128.
    Drag(at.left + 20, at.top + 10, at.left + 200, at.bottom - 1);
    ExpectPick(thing.m_Tint, 200.0 / 256.0 * 360.0, 127.0 / 128.0, 0.5, "the object's colour");

    // The tree's picture shown in the real window and read back from the server.
    MoveTo(790, 590);
    Tick();
    Draw();
    CScreenFrame* screen = CScreenFrame::Instance();
    // The frame drawn by the test is blitted onto the real screen and flipped, so the server holds
    // the same picture that is then grabbed back.
    screen->SetGammaCorrection(1.0f);
    screen->DoGammaFadeUp(0.001f, CScreenFrame::kFadeByUpdate);
    screen->Update(1.0f);
    screen->LockBits();
    screen->Blit(Frame(), 0, 0, &BlitNormal);
    screen->UnlockBits();
    screen->Flip();
    CFrame window;
    ASSERT_TRUE(GrabScreenWindow(&window));
    EXPECT_FALSE(WriteTestPicture(&window, "xvfb-color-picker").empty());
    // Every pixel inside the picker's rect must match the drawn frame in its three colour bytes.
    // The fourth byte is not compared.
    uint32_t differing = 0;
    const CRect& shown = picker->GetScreenRect();
    for (int y = shown.top; y < shown.bottom; ++y)
        for (int x = shown.left; x < shown.right; ++x) {
            const uint8_t* a = window.GetBuffer() + (size_t(window.GetYTable()[y]) + size_t(x)) * 4;
            const uint8_t* b = Frame()->GetBuffer() + (size_t(Frame()->GetYTable()[y]) + size_t(x)) * 4;
            differing += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
        }
    EXPECT_EQ(differing, 0u);
    // The swatch on the server shows the object's new colour.
    const CRect& swatch = picker->GetSwatch()->GetScreenRect();
    // The swatch's centre pixel on the server, read in blue, green, red order, must equal the
    // object's colour after the drag.
    const uint8_t* centre = window.GetBuffer() +
        (size_t(window.GetYTable()[(swatch.top + swatch.bottom) / 2]) + size_t((swatch.left + swatch.right) / 2)) * 4;
    EXPECT_EQ(uint32_t(centre[2]), thing.m_Tint.GetRed());
    EXPECT_EQ(uint32_t(centre[1]), thing.m_Tint.GetGreen());
    EXPECT_EQ(uint32_t(centre[0]), thing.m_Tint.GetBlue());
}

} // namespace
