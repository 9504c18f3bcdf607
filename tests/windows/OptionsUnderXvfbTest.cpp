// The sound options and the controls dialog in a real window under Xvfb,
// with the sound going through OpenAL's wave-file back end: a muted effects
// slider moved to full unmutes, is written and is heard at its new gain (the
// written sound is not silent); a binding captured from a pushed key, then
// Cancel and " Yes " put it back. The screen is kept as a picture.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "drawing/ScreenFrame.h"
#include "framework/ControlConfiguration.h"
#include "objects/FileListList.h"
#include "sound/JukeBox.h"
#include "sound/SoundOptions.h"
#include "sound/SoundList.h"
#include "sound/SoundOpenAL.h"
#include "tests/common/PngWriter.h"
#include "tests/common/XvfbWindow.h"
#include "tests/windows/OptionsFixture.h"
#include "windows/ConfigControlWindow.h"
#include "windows/Slider.h"
#include "windows/SoundOptions.h"
#include "windows/Static.h"

namespace {

// OpenAL Soft writes what it mixes to a wave file of this run's own folder.
std::string UseWaveOutput() {
    char folder[] = "/tmp/brix-xvfb-sound-XXXXXX";
    if (!mkdtemp(folder))
        return "";
    const std::string conf = std::string(folder) + "/alsoft.conf";
    const std::string out = std::string(folder) + "/output.wav";
    std::ofstream(conf) << "[general]\ndrivers = wave\nsample-type = int16\n\n[wave]\nfile = " << out << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    return out;
}

// The root mean square of a 16-bit wave file's samples, 0 when it holds none.
double WaveLevel(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    const size_t at = data.find("data");
    if (at == std::string::npos || at + 8 >= data.size())
        return 0.0;
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = at + 8; i + 1 < data.size(); i += 2, ++count) {
        const double v = int16_t(uint8_t(data[i]) | uint8_t(data[i + 1]) << 8) / 32768.0;
        sum += v * v;
    }
    return count ? std::sqrt(sum / double(count)) : 0.0;
}

class OptionsUnderXvfb : public OptionsFixture {
protected:
    void Present(CScreenFrame* screen) {
        CRect whole(0, 0, int(screen->GetWidth()), int(screen->GetHeight()));
        screen->FillBox(&whole, CColor(24, 28, 36, 255));
        Screen()->Draw();
        screen->Flip();
    }
    void ClickOn(CJWindow* window) {
        const CRect& at = window->GetScreenRect();
        Click(kMouseButtonLeft, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
    }

    CControlConfiguration controls{true, 0, ~0u, 2};        // outlives the windows closed in TearDown
};

TEST_F(OptionsUnderXvfb, TheDialogsRunInARealWindowWithRealSound) {
    BRIX_RUN_UNDER_XVFB("OptionsUnderXvfb.*");
    const std::string wave = UseWaveOutput();
    ASSERT_FALSE(wave.empty());
    CFrame::SetDefaultGraphicBitDepth(32);
    CScreenFrame* screen = CScreenFrame::Instance();
    ASSERT_TRUE(OpenRealScreen());
    SDL_EnableUNICODE(1);
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    m_pDialog->SetSkinTheme(theme);
    m_pDialog->ShowWindow(false, kKeepActivation);
    Screen()->SetDestFrame(screen);

    // The sound: effects stored muted at half gain; the slider moved to full.
    WriteINIFloat(File(), Section(), "SFx Voume", 0.5f);
    WriteINIInt(File(), Section(), "SFx Mute", 1);
    CSoundDeviceOpenAL* device = RegisterOpenALDevice();
    ASSERT_TRUE(device->StartupSoundSystem());
    InitSoundOptions();
    EXPECT_EQ(device->GetSFxRatio(), 0.0f);
    CSoundOptions* sound = new CSoundOptions(m_pDialog);
    Screen()->OpenWindow(sound, kWinPosCentered);
    sound->SetXYPos(40, 40);
    Tick();
    ClickEnd(sound->GetSFxSlider(), true);
    EXPECT_EQ(sound->GetSFxSlider()->GetValue(), 3333u);
    EXPECT_FLOAT_EQ(device->GetSFxRatio(), 1.0f);
    EXPECT_EQ(Int("SFx Mute"), 0);
    EXPECT_NEAR(Float("SFx Voume"), 1.0f, 1e-5f);
    {
        CSoundList list;
        ASSERT_GT(list.BuildFileList("Sounds", "Sounds", ".wav", ".ogg"), 0u);
        list.PreLoadTemp("Bounce.wav");
        ASSERT_TRUE(list.Play("Bounce.wav"));
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        CFileListList::Instance().RemoveAllLists();
    }

    // The controls: Shoot captured from a pushed key, then cancelled with " Yes ".
    controls.DefineAction(0, "General", "Shoot", kActionOnce, 0, 0, false);
    controls.DefineAction(1, "General", "Pause", kActionOnce, 0, 0, false);
    controls.SetActionConfig(0, 'q', 0, 0, 0);
    controls.SetActionConfig(1, 'p', 0, 0, 0);
    CConfigControlWindow* dialog = new CConfigControlWindow(m_pDialog, &controls, true);
    Screen()->OpenWindow(dialog, kWinPosKeep);
    dialog->SetXYPos(380, 40);
    Tick();
    ClickOn(dialog->GetButton(0));
    ASSERT_FALSE(Screen()->GetUpdatesEnabled());
    Present(screen);                                        // the capture's first step
    for (uint8_t type : {uint8_t(SDL_KEYDOWN), uint8_t(SDL_KEYUP)}) {
        PushKey(type, SDLK_x, type == SDL_KEYDOWN ? 'x' : 0);
        Tick();
        Present(screen);
    }
    Present(screen);
    EXPECT_TRUE(Screen()->GetUpdatesEnabled());
    EXPECT_STREQ(dialog->GetButton(0)->GetStatic()->GetTitleASCII(), "x");
    Present(screen);
    CFrame window;
    ASSERT_TRUE(GrabScreenWindow(&window));
    setenv("HOME", m_OriginalHome.c_str(), 1);              // kept with the other tests' pictures
    EXPECT_NE(WriteTestPicture(&window, "xvfb-options-session"), "");
    setenv("HOME", (m_Root + "/home").c_str(), 1);

    ClickOn(dialog->GetCancelButtonWindow());
    CJWindow* confirm = Screen()->GetFirstChild();
    ASSERT_NE(confirm, nullptr);
    CJWindow* yes = confirm->FindChildNamed(" Yes ");
    ASSERT_NE(yes, nullptr);
    ClickOn(yes);
    EXPECT_EQ(Screen()->FindChildNamed("Controls Configuration"), nullptr);
    EXPECT_EQ(controls.GetAction(0).m_Binding.m_Key, unsigned('q'));

    Screen()->CloseAllChildren();
    Tick();
    device->ShutdownSoundSystem();
    EXPECT_GT(WaveLevel(wave), 0.001) << wave;              // the bounce was heard
    std::filesystem::remove_all(std::filesystem::path(wave).parent_path());
}

} // namespace
