// What the player hears: the sound list plays "Bounce.wav" through OpenAL
// Soft's wave-file writer, and the written file is silent up to the moment of
// the play and sounds within 100 ms of it. A program of its own, since the
// library chooses its output once per process.

#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "foundation/File.h"
#include "foundation/FileList.h"
#include "foundation/PathUtils.h"
#include "sound/Sound.h"
#include "sound/SoundList.h"
#include "sound/SoundOpenAL.h"
#include "tests/sound/SoundTestFiles.h"

using namespace SoundTestFiles;

namespace {

struct WaveFile {
    uint32_t    channels = 0, rate = 0, bits = 0;
    std::string data;
};

bool ParseWave(const std::string& bytes, WaveFile* wave) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 4, "WAVE"))
        return false;
    bool format = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t length = Get32(bytes, at + 4);
        const std::string tag = bytes.substr(at, 4);
        if (tag == "fmt " && length >= 16) {
            wave->channels = uint8_t(bytes[at + 10]) | uint8_t(bytes[at + 11]) << 8;
            wave->rate = Get32(bytes, at + 12);
            wave->bits = uint8_t(bytes[at + 22]) | uint8_t(bytes[at + 23]) << 8;
            format = true;
        } else if (tag == "data") {
            wave->data = bytes.substr(at + 8, length);
            return format;
        }
        at += 8 + length + (length & 1);
    }
    return false;
}

// Root mean square of frames [first, last) over all channels, full scale 1.
double Rms(const WaveFile& wave, uint64_t first, uint64_t last) {
    const uint32_t bytes = wave.bits / 8;
    const uint64_t frames = wave.data.size() / (bytes * wave.channels);
    last = std::min(last, frames);
    double sum = 0.0;
    uint64_t count = 0;
    for (uint64_t f = first; f < last; ++f)
        for (uint32_t c = 0; c < wave.channels; ++c) {
            const size_t at = size_t((f * wave.channels + c) * bytes);
            double v;
            if (bytes == 2)
                v = int16_t(uint8_t(wave.data[at]) | uint8_t(wave.data[at + 1]) << 8) / 32768.0;
            else if (bytes == 4)
                v = double(int32_t(Get32(wave.data, at))) / 2147483648.0;
            else
                v = (uint8_t(wave.data[at]) - 128) / 128.0;
            sum += v * v;
            ++count;
        }
    return count ? std::sqrt(sum / double(count)) : 0.0;
}

} // namespace

TEST(SoundOutputTest, BounceIsHeardRightAfterItIsPlayed) {
    char folder[] = "/tmp/brix-sound-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string conf = std::string(folder) + "/alsoft.conf";
    const std::string out = std::string(folder) + "/output.wav";
    ASSERT_TRUE(WriteFile(conf, "[general]\ndrivers = wave\n\n[wave]\nfile = " + out + "\n"));
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);

    const std::string data = SampleSound("..");
    ASSERT_LT(data.size(), sizeof(pDataDir));
    strcpy(pDataDir, data.c_str());
    ForgetFolderListings();

    CSoundDeviceOpenAL* device = RegisterOpenALDevice();
    ASSERT_TRUE(device->StartupSoundSystem());
    ASSERT_TRUE(alcIsExtensionPresent(device->GetALDevice(), "ALC_SOFT_device_clock"));
    auto getClock = reinterpret_cast<void (*)(ALCdevice*, ALCenum, ALCsizei, ALCint64SOFT*)>(
        alcGetProcAddress(device->GetALDevice(), "alcGetInteger64vSOFT"));
    ASSERT_NE(getClock, nullptr);
    double seconds = 0.0;
    ALCint64SOFT clock = 0;                                 // nanoseconds of output mixed before the play
    {
        CSoundList list;
        ASSERT_GT(list.BuildFileList("Sounds", "Sounds", ".wav", ".ogg"), 0u);
        list.PreLoadTemp("Bounce.wav");
        CSound* bounce = list.GetSound("Bounce.wav");
        ASSERT_NE(bounce, nullptr);
        ASSERT_TRUE(bounce->GetLoaded());
        seconds = double(bounce->GetDataSize()) / (2.0 * bounce->GetOriginalFrequency());

        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        getClock(device->GetALDevice(), ALC_DEVICE_CLOCK_SOFT, 1, &clock);
        ASSERT_TRUE(list.Play("Bounce.wav"));
        std::this_thread::sleep_for(std::chrono::milliseconds(int(seconds * 1000) + 200));
        EXPECT_FALSE(bounce->GetPlaying());
        CFileListList::Instance().RemoveAllLists();
    }
    device->ShutdownSoundSystem();

    WaveFile wave;
    ASSERT_TRUE(ParseWave(ReadFile(out), &wave)) << out;
    ASSERT_GT(wave.rate, 0u);
    const uint64_t playFrame = uint64_t(double(clock) * 1e-9 * wave.rate);
    const uint64_t window = wave.rate / 10;                 // 100 ms
    ASSERT_GT(playFrame, window);
    EXPECT_LT(Rms(wave, 0, playFrame), 0.001) << "sound before the play";
    EXPECT_GT(Rms(wave, playFrame, playFrame + window), 0.05) << "silence after the play";
    EXPECT_LT(Rms(wave, playFrame + uint64_t((seconds + 0.15) * wave.rate), playFrame + uint64_t((seconds + 0.25) * wave.rate)),
              0.001) << "sound after the end";
    unlink(out.c_str());
    unlink(conf.c_str());
    rmdir(folder);
}
