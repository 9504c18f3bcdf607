// The video options page through the window test driver: the brightness
// slider shown from the screen's brightness (clamped to its ends), moved to
// set and store it and tell the game, the Info page's rows at 16 and 32 bits,
// Done on Enter and Escape, the drawing layer's statics under this name, and
// the page's picture.

#include <gtest/gtest.h>

#include <vector>

#include "framework/EngineMessages.h"
#include "framework/GameBase.h"
#include "tests/windows/OptionsFixture.h"
#include "windows/Button.h"
#include "windows/Slider.h"
#include "windows/SolidWindow.h"
#include "windows/Static.h"
#include "windows/TabControl.h"
#include "windows/VideoOptions.h"

namespace {

// A game object that remembers each brightness it is told of.
class CGammaGame : public CGameBase {
public:
    CGammaGame() : CGameBase(0.0f, 1.0f / 60.0f, 0.25f, nullptr, nullptr, nullptr) {}
    bool HandleMessage(CMessage* message) override {
        if (message->GetTypeID() == CChangedGammaMessage::MessageID)
            m_Gammas.push_back(static_cast<CChangedGammaMessage*>(message)->GetGamma());
        return CGameBase::HandleMessage(message);
    }
    double GetSimulationRunningTime() const override    { return 0.0; }
    double GetTotalPlayingTime() const override         { return 0.0; }
    bool CurrentlyReadingOrWritingSaveGame() const override { return false; }
    bool IsMainMenuVisible() const override             { return false; }
    std::vector<float> m_Gammas;
};

class VideoOptionsPage : public OptionsFixture {
protected:
    void SetUp() override {
        OptionsFixture::SetUp();
        m_SavedDepth = CFrame::GetDefaultGraphicBitDepth();
        m_SavedBrightness = CScreenFrame::Instance()->GetGammaCorrection();
    }
    void TearDown() override {
        OptionsFixture::TearDown();
        CScreenFrame::Instance()->SetGammaCorrection(m_SavedBrightness);
        CFrame::SetDefaultGraphicBitDepth(m_SavedDepth);
    }
    // The system's screen opened at a depth (headless: SDL's dummy driver).
    static void OpenScreen(uint32_t depth) {
        CFrame::SetDefaultGraphicBitDepth(depth);
        ASSERT_TRUE(CScreenFrame::Instance()->SetFullScreen(false));
        ASSERT_EQ(CScreenFrame::Instance()->GetBitDepth(), depth);
    }
    CVideoOptions* Open() {
        CVideoOptions* page = new CVideoOptions(m_pDialog);
        Screen()->OpenWindow(page, kWinPosCentered);
        Tick();
        return page;
    }

    uint32_t    m_SavedDepth = 32;
    float       m_SavedBrightness = 1.0f;
};

TEST(VideoOptionsScale, BrightnessAndSliderPositions) {
    struct Case {
        float       brightness;
        int         slider;
        unsigned    shown;
    } cases[] = {
        {1.0f, 0, 0}, {1.25f, 50, 50}, {1.5f, 100, 100}, {1.1f, 20, 20},
        {0.75f, -50, 0}, {0.8f, -39, 0}, {2.0f, 200, 100},                   // stored by hand outside the range
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CVideoOptions::BrightnessToSlider(c.brightness), c.slider) << c.brightness;
        EXPECT_EQ(CVideoOptions::ShownSliderPosition(c.brightness), c.shown) << c.brightness;
    }
    EXPECT_FLOAT_EQ(CVideoOptions::SliderToBrightness(100), 1.5f);
    EXPECT_FLOAT_EQ(CVideoOptions::SliderToBrightness(50), 1.25f);
    EXPECT_FLOAT_EQ(CVideoOptions::SliderToBrightness(0), 1.0f);
}

// The page's start-up settings and resolution operations are the drawing
// layer's: one depth variable under both names.
TEST(VideoOptionsScale, TheStaticsAreTheDrawingLayers) {
    EXPECT_EQ(&CVideoOptions::DesiredBitDepth, &CVideoSettings::DesiredBitDepth);
    const uint32_t saved = CVideoSettings::DesiredBitDepth;
    CVideoOptions::DesiredBitDepth = 24;
    EXPECT_EQ(CVideoSettings::DesiredBitDepth, 24u);
    CVideoSettings::DesiredBitDepth = saved;
}

// The slider shows the screen's brightness, clamped to its ends; opening
// stores nothing, so a brightness stored outside the range stays.
TEST_F(VideoOptionsPage, TheSliderShowsTheScreensBrightness) {
    struct Case {
        float       brightness;
        unsigned    shown;
    } cases[] = {{1.25f, 50}, {1.0f, 0}, {1.5f, 100}, {0.7f, 0}, {1.9f, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brightness);
        WriteINIFloat(File(), Section(), "Screen Brightness", c.brightness);
        CScreenFrame::Instance()->SetGammaCorrection(c.brightness);
        CVideoOptions* page = Open();
        EXPECT_STREQ(page->GetTitleASCII(), "Configure Video");
        EXPECT_EQ(page->GetBrightnessSlider()->GetValue(), c.shown);
        EXPECT_EQ(page->GetBrightnessSlider()->GetCount(), 101u);
        EXPECT_FLOAT_EQ(Float("Screen Brightness"), c.brightness);
        EXPECT_FLOAT_EQ(CScreenFrame::Instance()->GetGammaCorrection(), c.brightness);
        page->Close();
        Tick();
    }
}

// Each move of the slider sets the screen's brightness, stores it and tells
// the game at once.
TEST_F(VideoOptionsPage, AMovedSliderSetsStoresAndTellsTheGame) {
    CGammaGame game;
    CScreenFrame::Instance()->SetGammaCorrection(1.9f);    // shown at 100: the first move is to the left
    CVideoOptions* page = Open();
    struct Step {
        bool    right;
        float   brightness;
    } steps[] = {{false, 1.0f}, {true, 1.5f}};
    size_t told = 0;
    for (const Step& step : steps) {
        ClickEnd(page->GetBrightnessSlider(), step.right);
        EXPECT_FLOAT_EQ(CScreenFrame::Instance()->GetGammaCorrection(), step.brightness);
        EXPECT_FLOAT_EQ(Float("Screen Brightness"), step.brightness);
        ASSERT_EQ(game.m_Gammas.size(), ++told);
        EXPECT_FLOAT_EQ(game.m_Gammas.back(), step.brightness);
    }
    page->Close();
    Tick();
}

// The Info page: on a 16-bit screen the pixel format first (with " Legacy
// Mode" when that setting is on), then the back buffers; on a 32-bit screen
// the back buffers alone, at the top.
TEST_F(VideoOptionsPage, TheInfoPageShowsThePixelFormatOnlyAt16Bits) {
    struct Case {
        uint32_t    depth;
        int         legacy;
        const char* format;                                 // null: no row
    } cases[] = {{16, 0, "565"}, {16, 1, "565 Legacy Mode"}, {32, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth * 10 + uint32_t(c.legacy));
        OpenScreen(c.depth);
        WriteINIInt(File(), Section(), "Use Legacy Color Mode", c.legacy);
        CVideoOptions* page = Open();
        CJTabControl* tabs = page->GetTabControl();
        ASSERT_EQ(tabs->GetPageCount(), 2u);
        EXPECT_STREQ(tabs->GetPage(0)->GetTitleASCII(), "General");
        EXPECT_STREQ(tabs->GetPage(1)->GetTitleASCII(), "Info");
        EXPECT_EQ(tabs->GetCurrentPage(), 0u);
        EXPECT_STREQ(page->GetBackBuffersLabel()->GetTitleASCII(), "Back Buffers:");
        EXPECT_STREQ(page->GetBackBuffersText()->GetTitleASCII(), "0 In System memory");
        if (c.format) {
            ASSERT_NE(page->GetPixelFormatText(), nullptr);
            EXPECT_STREQ(page->GetPixelFormatLabel()->GetTitleASCII(), "Pixel Format:");
            EXPECT_STREQ(page->GetPixelFormatText()->GetTitleASCII(), c.format);
            EXPECT_GT(page->GetBackBuffersLabel()->GetPos().top, page->GetPixelFormatLabel()->GetPos().top);
        } else {
            EXPECT_EQ(page->GetPixelFormatLabel(), nullptr);
            EXPECT_EQ(page->GetPixelFormatText(), nullptr);
            EXPECT_EQ(page->GetBackBuffersLabel()->GetPos().top, page->GetBrightnessLabel()->GetPos().top);  // first row
        }
        page->Close();
        Tick();
    }
}

// Enter and Escape both press " Done ", which closes the page; the Done
// button placed again sits centred below the tab control.
TEST_F(VideoOptionsPage, EnterAndEscapePressDone) {
    for (SDLKey key : {SDLK_RETURN, SDLK_ESCAPE}) {
        CVideoOptions* page = Open();
        EXPECT_EQ(page->GetDefaultButton(), page->GetDoneButton());
        EXPECT_EQ(page->GetCancelButton(), page->GetDoneButton());
        EXPECT_STREQ(page->GetDoneButton()->GetTitleASCII(), " Done ");
        page->FixOkButtonPosition();
        EXPECT_GE(page->GetDoneButton()->GetPos().top, page->GetTabControl()->GetPos().bottom);
        ASSERT_TRUE(IsOpen("Configure Video"));
        Type(key, key == SDLK_RETURN ? 13 : 27);
        Tick(2);
        EXPECT_FALSE(IsOpen("Configure Video")) << key;
    }
}

// By eye, under the shipped theme: the General page with the slider at 50.
TEST_F(VideoOptionsPage, ThePictureUnderTheBrixelonTheme) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    m_pDialog->SetSkinTheme(theme);
    m_pDialog->ShowWindow(false, kKeepActivation);
    CScreenFrame::Instance()->SetGammaCorrection(1.25f);
    CVideoOptions* page = Open();
    page->SetXYPos(100, 100);
    Tick();
    Draw();
    const CRect& at = page->GetScreenRect();
    EXPECT_EQ(CompareWithGolden(Cut(at.left - 10, at.top - 10, at.Width() + 20, at.Height() + 20),
                                "tests/windows/golden/video_options_brixelon.png"), "");
}

} // namespace
