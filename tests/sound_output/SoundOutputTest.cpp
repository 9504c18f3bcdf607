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
#include "sound/JukeBox.h"
#include "sound/MusicMixer.h"
#include "sound/Sound.h"
#include "sound/SoundList.h"
#include "sound/SoundOpenAL.h"
#include "sound/SoundReader.h"
#include "sound/StreamSound.h"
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

// Power of one frequency over frames [first, last), channels summed (Goertzel).
double TonePower(const WaveFile& wave, uint64_t first, uint64_t last, double frequency) {
    const double w = 2.0 * std::cos(2.0 * 3.14159265358979 * frequency / wave.rate);
    double s1 = 0.0, s2 = 0.0;
    for (uint64_t f = first; f < last; ++f) {
        double x = 0.0;
        for (uint32_t c = 0; c < wave.channels; ++c) {
            const size_t at = size_t((f * wave.channels + c) * 2);
            x += int16_t(uint8_t(wave.data[at]) | uint8_t(wave.data[at + 1]) << 8) / 32768.0;
        }
        const double s0 = x + w * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - w * s1 * s2;
}

// The library reads its settings once per process: every test writes to the same file.
std::string WaveOutputFile() {
    static std::string out;
    if (out.empty()) {
        char folder[] = "/tmp/brix-sound-XXXXXX";
        if (!mkdtemp(folder))
            return out;
        const std::string conf = std::string(folder) + "/alsoft.conf";
        out = std::string(folder) + "/output.wav";
        WriteFile(conf, "[general]\ndrivers = wave\nsample-type = int16\n\n[wave]\nfile = " + out + "\n");
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    return out;
}

void MountDataFolder() {
    const std::string data = SampleSound("..");
    strcpy(pDataDir, data.c_str());
    ForgetFolderListings();
}

// The 16-bit samples of the first seconds of a sound file, as a wave file in memory.
bool DecodeStart(const std::string& path, double seconds, WaveFile* wave) {
    CSoundReader* reader = CSoundReader::Open(path.c_str(), 0x410);
    if (!reader)
        return false;
    CWaveFormatEx format;
    reader->GetFormat(&format);
    wave->channels = format.m_Channels;
    wave->rate = format.m_SamplesPerSec;
    wave->bits = format.m_BitsPerSample;
    wave->data.resize(size_t(seconds * wave->rate) * wave->channels * 2);
    uint32_t got = 0, n;
    while (got < wave->data.size() &&
           (n = reader->Read(reinterpret_cast<unsigned char*>(&wave->data[got]), uint32_t(wave->data.size() - got))) > 0)
        got += n;
    delete reader;
    wave->data.resize(got);
    return wave->bits == 16 && got > 0;
}

// The level of one tone over frames [first, last), window by window: the root
// of the mean power of its 50 ms windows.
double ToneLevel(const WaveFile& wave, uint64_t first, uint64_t last, double frequency) {
    const uint64_t window = wave.rate / 20;
    double sum = 0.0;
    uint32_t count = 0;
    for (uint64_t f = first; f + window <= last; f += window, ++count)
        sum += TonePower(wave, f, f + window, frequency);
    return count ? std::sqrt(sum / count) : 0.0;
}

// Seconds of sound queued on a stream's source and not yet played.
double QueuedSeconds(CStreamSound* stream) {
    CStreamSound::LockStreams();
    const COpenALStreamSound* record = stream->GetRecord();
    ALint queued = 0, offset = 0;
    alGetSourcei(record->m_Source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(record->m_Source, AL_BYTE_OFFSET, &offset);        // from the head of the queue
    const double rate = double(record->m_SampleRate);
    CStreamSound::UnlockStreams();
    return (double(queued) * COpenALStreamSound::kBufferBytes - double(offset)) / (rate * 4.0);
}

// Nanoseconds of output the device has mixed so far.
int64_t DeviceClock(CSoundDeviceOpenAL* device) {
    auto getClock = reinterpret_cast<void (*)(ALCdevice*, ALCenum, ALCsizei, ALCint64SOFT*)>(
        alcGetProcAddress(device->GetALDevice(), "alcGetInteger64vSOFT"));
    ALCint64SOFT clock = 0;
    if (getClock)
        getClock(device->GetALDevice(), ALC_DEVICE_CLOCK_SOFT, 1, &clock);
    return clock;
}

} // namespace

TEST(SoundOutputTest, BounceIsHeardRightAfterItIsPlayed) {
    const std::string out = WaveOutputFile();
    ASSERT_FALSE(out.empty());
    MountDataFolder();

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
}

// The jukebox starts "Intro.wav" (an Ogg file serves it); then the mixer plays
// the full mix of the song set and cross-fades to the medium mix in 1 s: the
// full mix's lead pitch (880 Hz) is heard first, then the medium's (660 Hz).
TEST(SoundOutputTest, TheMixerCrossFadesFromTheFullToTheMediumMix) {
    const std::string out = WaveOutputFile();
    ASSERT_FALSE(out.empty());
    MountDataFolder();
    CSoundDeviceOpenAL* device = RegisterOpenALDevice();
    ASSERT_TRUE(device->StartupSoundSystem());
    CJukeBox* jukebox = CJukeBox::Instance();
    jukebox->SetMusicVolume(0);
    jukebox->PlayMusic("Intro.wav");
    jukebox->CheckOnTheMusic();
    ASSERT_TRUE(jukebox->IsPlaying());
    EXPECT_STREQ(CJukeBox::PlayList.GetCurrentFilePartialPathName(), "Intro.ogg");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    jukebox->StopMusic(0.0f);
    EXPECT_FALSE(jukebox->IsPlaying());

    CMusicMixerData set;
    set.m_SecondsToSwitch = 1.0f;
    set.m_FullMixSong = uint32_t(CJukeBox::PlayList.Find("Song Set Full Mix.ogg"));
    set.m_MedMixSong = uint32_t(CJukeBox::PlayList.Find("Song Set Medium Mix.ogg"));
    set.m_AmbientSong = uint32_t(CJukeBox::PlayList.Find("Song Set Ambient Mix.ogg"));
    CMusicMixer::SetStartupMixLevel(CMusicMixerData::kFullMix);
    CMusicMixer* mixer = CMusicMixer::Instance();
    mixer->SetMusicMixerData(&set);
    CMusicMixer::SetStartupMixLevel(CMusicMixerData::kFullMix);
    // While the cross-fade runs, the sound queued ahead of the ear is sampled:
    // a ratio set now is heard that much later.
    double queuedSum = 0.0;
    uint32_t queuedSamples = 0;
    auto run = [&](double seconds) {
        auto last = std::chrono::steady_clock::now();
        const auto end = last + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const auto now = std::chrono::steady_clock::now();
            mixer->Update(float(std::chrono::duration<double>(now - last).count()));
            last = now;
            if (mixer->GetSwitchTimer() < mixer->GetSecondsToSwitch()) {
                queuedSum += QueuedSeconds(mixer->GetMainStream());
                ++queuedSamples;
            }
        }
    };
    mixer->Update(0.0f);
    ASSERT_TRUE(mixer->GetMainStream()->IsPlaying());
    run(1.5);
    const int64_t switchedAt = DeviceClock(device);
    ASSERT_TRUE(mixer->SwitchToTrack(CMusicMixerData::kMediumMix));
    run(2.5);
    const int64_t endedAt = DeviceClock(device);
    device->ShutdownSoundSystem();
    EXPECT_EQ(g_pMusicMixer, nullptr);

    WaveFile wave;
    ASSERT_TRUE(ParseWave(ReadFile(out), &wave));
    ASSERT_EQ(wave.bits, 16u);
    const uint64_t window = wave.rate / 20;                 // 50 ms
    const uint64_t switchFrame = uint64_t(double(switchedAt) * 1e-9 * wave.rate);
    const uint64_t endFrame = uint64_t(double(endedAt) * 1e-9 * wave.rate);
    // Before the switch: the full mix. At the end: the medium mix.
    EXPECT_GT(TonePower(wave, switchFrame - 4 * window, switchFrame, 880.0),
              4.0 * TonePower(wave, switchFrame - 4 * window, switchFrame, 660.0));
    EXPECT_GT(TonePower(wave, endFrame - 8 * window, endFrame, 660.0),
              4.0 * TonePower(wave, endFrame - 8 * window, endFrame, 880.0));
    // The crossover (the first 200 ms in which 660 Hz outweighs 880 Hz) falls after
    // the switch and before its end plus the length of the stream's queue (0.57 s).
    uint64_t crossover = 0;
    for (uint64_t f = switchFrame; f + 4 * window <= endFrame && !crossover; f += window / 5)
        if (TonePower(wave, f, f + 4 * window, 660.0) > TonePower(wave, f, f + 4 * window, 880.0))
            crossover = f + 2 * window;
    ASSERT_NE(crossover, 0u);
    const double after = double(crossover - switchFrame) / wave.rate;
    EXPECT_GT(after, 0.1);
    EXPECT_LT(after, 1.0 + 0.6);

    // Tightly: the two leads share one beat, so in every 50 ms window their
    // levels, each over its mix's own lead level, give the share of the full
    // mix that is heard. A line fitted through those shares (each window
    // weighted by its loudness) crosses one half at the switch time plus half
    // the cross-fade plus the sound that was queued ahead meanwhile, and falls
    // at one over the cross-fade time.
    WaveFile full, medium;
    ASSERT_TRUE(DecodeStart(SampleSound("../Music/Song Set Full Mix.ogg"), 10.0, &full));
    ASSERT_TRUE(DecodeStart(SampleSound("../Music/Song Set Medium Mix.ogg"), 10.0, &medium));
    const double fullLead = ToneLevel(full, 0, full.data.size() / 4, 880.0);
    const double mediumLead = ToneLevel(medium, 0, medium.data.size() / 4, 660.0);
    ASSERT_GT(fullLead, 0.0);
    ASSERT_GT(mediumLead, 0.0);
    ASSERT_GT(queuedSamples, 10u);
    const double queued = queuedSum / queuedSamples;
    const double expected = 0.5 * set.m_SecondsToSwitch + queued;
    double sw = 0.0, st = 0.0, sr = 0.0, stt = 0.0, str = 0.0;
    for (uint64_t f = switchFrame; f + window <= endFrame; f += window) {
        const double t = (double(f - switchFrame) + 0.5 * double(window)) / wave.rate;
        if (std::fabs(t - expected) > 0.4 * set.m_SecondsToSwitch)
            continue;
        const double a = std::sqrt(TonePower(wave, f, f + window, 880.0)) / fullLead;
        const double b = std::sqrt(TonePower(wave, f, f + window, 660.0)) / mediumLead;
        if (a + b <= 0.0)
            continue;
        const double share = a / (a + b), weight = (a + b) * (a + b);
        sw += weight;
        st += weight * t;
        sr += weight * share;
        stt += weight * t * t;
        str += weight * t * share;
    }
    ASSERT_GT(sw, 0.0);
    const double slope = (sw * str - st * sr) / (sw * stt - st * st);
    const double intercept = (sr - slope * st) / sw;
    const double heard = (0.5 - intercept) / slope;
    EXPECT_NEAR(heard, expected, 0.15) << "queued " << queued << " s, first window of the medium mix at " << after;
    EXPECT_NEAR(slope, -1.0 / set.m_SecondsToSwitch, 0.25 / set.m_SecondsToSwitch);
}
