// The sound options and the controls dialog in a real window under Xvfb,
// with the sound going through OpenAL's wave-file back end: a muted effects
// slider moved to full unmutes, is written and is heard at its new gain (a
// bounce played then and one at a lower gain are as loud as their gains); a
// binding captured from a pushed key, then Cancel and " Yes " put it back.
// The screen is kept as a picture.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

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

// The bytes the wave back end has written so far.
long WaveBytes(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? long(info.st_size) : 0;
}

// Waits until the device plays nothing and the back end has written a further
// tenth of a second (what was mixed last is in the file); false after 20 s.
bool WaitUntilPlayedOut(CSoundDevice* device, const std::string& wave) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (device->GetNumSoundsPlaying(-1) > 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const long tenth = 44100 * 2 * 2 / 10;                  // at most 44.1 kHz, two channels of 16 bits
    const long written = WaveBytes(wave);
    while (WaveBytes(wave) < written + tenth) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The loudest 16-bit sample between two byte offsets of a wave file.
int LoudestBetween(const std::string& path, long from, long to) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    const size_t start = data.find("data");
    if (start == std::string::npos)
        return 0;
    size_t at = std::max(size_t(from), start + 8);
    at += (at - (start + 8)) % 2;
    int loudest = 0;
    for (; at + 1 < data.size() && at + 1 < size_t(to); at += 2)
        loudest = std::max(loudest, std::abs(int(int16_t(uint8_t(data[at]) | uint8_t(data[at + 1]) << 8))));
    return loudest;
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
    // The bounce at the new gain, then at a lower one chosen on the slider,
    // each played out: the two are as loud as their gains.
    long bursts[3] = {};
    float gains[2] = {};
    {
        CSoundList list;
        ASSERT_GT(list.BuildFileList("Sounds", "Sounds", ".wav", ".ogg"), 0u);
        list.PreLoadTemp("Bounce.wav");
        for (int i = 0; i < 2; ++i) {
            if (i == 1)
                sound->GetSFxSlider()->SetValue(1400, kNotifyParentOfChange);
            gains[i] = device->GetSFxRatio();
            bursts[i] = WaveBytes(wave);
            ASSERT_TRUE(list.Play("Bounce.wav"));
            ASSERT_TRUE(WaitUntilPlayedOut(device, wave)) << "the bounce never ended";
        }
        bursts[2] = WaveBytes(wave);
        CFileListList::Instance().RemoveAllLists();
    }
    EXPECT_FLOAT_EQ(gains[0], 1.0f);
    EXPECT_GT(gains[1], 0.1f);
    EXPECT_LT(gains[1], 0.9f);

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
    const int loud = LoudestBetween(wave, bursts[0], bursts[1]), soft = LoudestBetween(wave, bursts[1], bursts[2]);
    EXPECT_GT(loud, 3000) << wave << ": the bounce was not heard";
    EXPECT_NEAR(double(soft) / double(std::max(loud, 1)), double(gains[1] / gains[0]), 0.05)
        << wave << ": " << loud << " and " << soft;
    std::filesystem::remove_all(std::filesystem::path(wave).parent_path());
}

} // namespace
