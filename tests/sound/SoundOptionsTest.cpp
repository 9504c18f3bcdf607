// The sound settings applied at start-up, with their repairs, and the
// options dialog's slider scales.

#include <gtest/gtest.h>

#include "foundation/Settings.h"
#include "sound/JukeBox.h"
#include "sound/SoundOptions.h"
#include "tests/foundation/TempFolder.h"
#include "tests/sound/FakeSoundDevice.h"

class SoundOptionsTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // HOME and XDG_DATA_HOME point into the temporary folder, so every test reads and writes
        // its own configuration file.
        setenv("HOME", (m_Root + "/home").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_Root + "/data").c_str(), 1);
    }
    void TearDown() override {
        // InitSoundOptions sets the jukebox's music volume, so the jukebox is shut down after each
        // test.
        CJukeBox::ShutDownJukeBoxCallback();
        TempFolderTest::TearDown();
    }
    static const char* File() { return ConfigFile.GetFileName(); }
    static const char* Section() { return ConfigFile.GetSectionName(); }

    ScopedEnvironmentVariable m_Home{"HOME"}, m_Data{"XDG_DATA_HOME"};
    CScopedFakeSoundDevice m_Device;
};

TEST_F(SoundOptionsTest, AFreshConfigurationGivesTheDefaults) {
    InitSoundOptions();
    EXPECT_EQ(m_Device.GetMasterVolume(), 0);
    EXPECT_EQ(m_Device.GetSFxRatio(), 1.0f);
    // The defaults are 32 mixing channels, stereo on, and a music volume of -1112, which is slider
    // position 2221.
    EXPECT_EQ(m_Device.GetMaxSimultaneousSounds(), 32u);
    EXPECT_TRUE(m_Device.GetMasterStereo());
    EXPECT_EQ(CJukeBox::Instance()->GetMusicVolume(), -1112);
    EXPECT_EQ(MusicVolumeToSlider(-1112), 2221);
}

TEST_F(SoundOptionsTest, OutOfRangeValuesAreRepairedAndWrittenBack) {
    struct Case {
        int     channels;
        float   ratio;
        int     expectedChannels;
        float   expectedRatio;
    } cases[] = {
        {16, 0.2f, 32, 0.5f},
        {5, 1.7f, 5, 1.0f},
        {32, 0.75f, 32, 0.75f},
    };
    // In these cases 16 channels becomes 32 while 5 is kept. A ratio below 0.5 rises to 0.5 and
    // one above 1 falls to 1.0. The repaired values must also be read back from the file.
    for (const Case& c : cases) {
        WriteINIInt(File(), Section(), "Sounds Mixing Channels", c.channels);
        WriteINIFloat(File(), Section(), "SFx Voume", c.ratio);
        InitSoundOptions();
        EXPECT_EQ(m_Device.GetMaxSimultaneousSounds(), uint32_t(c.expectedChannels)) << c.channels;
        EXPECT_EQ(m_Device.GetSFxRatio(), c.expectedRatio) << c.ratio;
        EXPECT_EQ(ReadINIInt(File(), Section(), "Sounds Mixing Channels", 0), c.expectedChannels);
        EXPECT_EQ(ReadINIFloat(File(), Section(), "SFx Voume", 0.0f), c.expectedRatio);
    }
}

TEST_F(SoundOptionsTest, MuteSwitchesAndVolumes) {
    WriteINIInt(File(), Section(), "Master Volume", 2333);
    WriteINIInt(File(), Section(), "Music Volume", -200);
    WriteINIInt(File(), Section(), "Stereo Sounds", 0);
    InitSoundOptions();
    // The stored master value is a slider position, so 2333 becomes 2333 - 3333 = -1000. Music is
    // stored as a volume and -200 is taken as it stands.
    EXPECT_EQ(m_Device.GetMasterVolume(), -1000);
    EXPECT_EQ(CJukeBox::Instance()->GetMusicVolume(), -200);
    EXPECT_FALSE(m_Device.GetMasterStereo());
    for (const char* key : {"Master Mute", "SFx Mute", "Music Mute"})
        WriteINIInt(File(), Section(), key, 1);
    InitSoundOptions();
    // The mutes force master to -10000, the effects ratio to 0 and music to the bottom of its
    // scale, -3333.
    EXPECT_EQ(m_Device.GetMasterVolume(), -10000);
    EXPECT_EQ(m_Device.GetSFxRatio(), 0.0f);
    EXPECT_EQ(CJukeBox::Instance()->GetMusicVolume(), -3333);
    EXPECT_EQ(ReadINIFloat(File(), Section(), "SFx Voume", 0.25f), 0.25f);   // muting writes no ratio
}

TEST(SoundSliderTest, SlidersRunFrom0To3333) {
    // The effects ratio is 0.5 + slider / 6666. So 0.75 maps to 1666.5, which is truncated to
    // 1666.
    EXPECT_EQ(SliderToSFxRatio(0), 0.5f);                   // half gain, not silence
    EXPECT_FLOAT_EQ(SliderToSFxRatio(3333), 1.0f);
    EXPECT_EQ(SFxRatioToSlider(1.0f), 3333);
    EXPECT_EQ(SFxRatioToSlider(0.5f), 0);
    EXPECT_EQ(SFxRatioToSlider(0.75f), 1666);
    // Master and music volumes are the slider position minus 3333; for example, 2221 - 3333 =
    // -1112.
    EXPECT_EQ(SliderToMasterVolume(3333), 0);
    EXPECT_EQ(SliderToMasterVolume(0), -3333);
    EXPECT_EQ(SliderToMusicVolume(2221), -1112);
    EXPECT_EQ(MasterVolumeToSlider(3333), 3333);
}
