// Streamed sound on the library's null output, which plays in real time: the
// first fill, draining to the end, start offsets, loops with a second file,
// the second stream's format checks, and the gain.

#include <gtest/gtest.h>

#include <AL/al.h>
#include <SDL.h>

#include <chrono>
#include <string>

#include "sound/SoundOpenAL.h"
#include "sound/SoundReader.h"
#include "sound/StreamSound.h"
#include "tests/foundation/TempFolder.h"
#include "tests/sound/SoundTestFiles.h"

using namespace SoundTestFiles;

namespace {

// 44,100 frames a second times 2 channels times 2 bytes gives 44,100 × 2 × 2 = 176,400.
const uint32_t kBytesPerSecond = 176400;        // 16-bit stereo at 44,100 Hz

// Builds a whole 16-bit stereo 44,100 Hz wave file around a data chunk of the given size. Sample i
// belongs to frame i / 2, so both channels of a frame share one value, and frames alternate 50 at
// +level and 50 at -level: a square wave of 100 frames, or 441 Hz. For 30,000 bytes that is 15,000
// samples in 7,500 frames, an even data chunk that needs no pad byte.
std::string Stereo16(uint32_t bytes, int level) {
    std::string data;
    for (uint32_t i = 0; i < bytes / 2; ++i)
        Put16(data, uint32_t(uint16_t(int16_t((i / 2) % 100 < 50 ? level : -level))));
    return Riff(Chunk("fmt ", FormatBody(1, 2, 44100, 16)) + Chunk("data", data));
}

// Serves the stream as its owner does, every 10 ms, until it stops or the time is up; the seconds it played.
double PlayOut(CStreamSound& stream, double limit) {
    const auto start = std::chrono::steady_clock::now();
    double seconds = 0.0;
    // The time is checked only after each Update, so the result can pass the limit by one 10 ms
    // pass plus the Update itself.
    while (stream.IsPlaying() && seconds < limit) {
        SDL_Delay(10);
        stream.Update();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return seconds;
}

} // namespace

// Each test starts the OpenAL device in SetUp and shuts it down in TearDown, after the streams of
// the test body are gone.
class StreamSoundTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(RegisterOpenALDevice()->StartupSoundSystem());
    }
    void TearDown() override {
        RegisterOpenALDevice()->ShutdownSoundSystem();
        TempFolderTest::TearDown();
    }
    // Writes the file by its bare name and returns its path under m_Root; a failed write marks the
    // test failed but still returns the path.
    std::string Write(const char* name, const std::string& bytes) {
        EXPECT_TRUE(WriteFile(name, bytes));
        return m_Root + "/" + name;
    }
};

TEST_F(StreamSoundTest, AShortFileIsPaddedWithSilenceAndPlaysToItsEndBeforeFinishing) {
    const std::string file = Write("short.wav", Stereo16(30000, 8000));
    CStreamSound stream;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(stream.Play(file.c_str(), 0, false));
    {
        // The record is read under the streams' lock, since the refill thread also works on it.
        CStreamSound::LockStreams();
        const COpenALStreamSound* r = stream.GetRecord();
        // Play makes the first fill at once. A 30,000-byte file is read whole, so all of it is
        // left to drain, the end is already reached and no bytes remain, while the ten buffers are
        // filled out past it with silence.
        EXPECT_EQ(r->m_DrainBytes, 30000);
        EXPECT_TRUE(r->m_EndReached);
        EXPECT_EQ(r->m_TotalBytes, 30000u);
        EXPECT_EQ(r->m_RemainingBytes, 0u);
        ALint queued = 0;
        alGetSourcei(r->m_Source, AL_BUFFERS_QUEUED, &queued);
        EXPECT_EQ(queued, 10);
        CStreamSound::UnlockStreams();
    }
    EXPECT_TRUE(stream.IsPlaying());
    // 30,000 bytes last 30,000 / 176,400 ≈ 0.17 s, far inside the 5 s limit.
    PlayOut(stream, 5.0);
    const double played = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(stream.IsPlaying());
    // It finished only once the source had played the file's 30,000 bytes.
    EXPECT_GE(played, 30000.0 / kBytesPerSecond);
    // A finished stream reports position 0, not the end of its file.
    EXPECT_EQ(stream.GetCurrentPosition(), 0u);
    EXPECT_EQ(stream.GetRecord()->m_pReader, nullptr);     // the readers went with the thread
}

TEST_F(StreamSoundTest, AStartOffsetOfTheWholeFileFinishesOnSilence) {
    const std::string file = Write("short.wav", Stereo16(30000, 8000));
    CStreamSound stream;
    // An offset equal to the data size leaves nothing to read: nothing drains and the end is
    // reached before the first buffer, yet the stream must still stop on its own.
    ASSERT_TRUE(stream.Play(file.c_str(), 30000, false));
    CStreamSound::LockStreams();
    EXPECT_EQ(stream.GetRecord()->m_DrainBytes, 0);
    EXPECT_TRUE(stream.GetRecord()->m_EndReached);
    CStreamSound::UnlockStreams();
    PlayOut(stream, 5.0);
    EXPECT_FALSE(stream.IsPlaying());
}

TEST_F(StreamSoundTest, ALoopRestartsItsFileAndASynchronisedSecondFileWithIt) {
    const std::string main = Write("main.wav", Stereo16(50000, 8000));
    const std::string same = Write("same length.wav", Stereo16(50000, 4000));
    const std::string longer = Write("longer.wav", Stereo16(70000, 4000));
    for (bool independent : {false, true}) {
        CStreamSound stream;
        ASSERT_TRUE(stream.Play(main.c_str(), 0, true));
        // The independent case pairs the 70,000-byte file, longer than the primary, so it has not
        // looped by the time the primary has.
        ASSERT_TRUE(stream.PlayMixed(independent ? longer.c_str() : same.c_str(), 0.5f, independent));
        int loops = 0;
        uint32_t last = 0;
        // A loop is counted whenever the primary reader's position drops below the last one seen.
        // At 50,000 bytes (about 0.28 s) a loop, two loops fit well inside 300 passes of 10 ms.
        for (int i = 0; i < 300 && loops < 2; ++i) {
            SDL_Delay(10);
            stream.Update();
            CStreamSound::LockStreams();
            const uint32_t position = stream.GetRecord()->m_pReader->GetPosition();
            loops += position < last ? 1 : 0;
            last = position;
            CStreamSound::UnlockStreams();
        }
        EXPECT_EQ(loops, 2) << independent;
        EXPECT_TRUE(stream.IsPlaying()) << independent;
        // A synchronised second file was taken back to the start with the primary;
        // an independent one ran to its own end and stays there.
        CStreamSound::LockStreams();
        const COpenALStreamSound* r = stream.GetRecord();
        if (independent)
            EXPECT_EQ(r->m_pSecondReader->GetPosition(), 70000u);
        else
            EXPECT_EQ(r->m_pSecondReader->GetPosition(), r->m_pReader->GetPosition());
        CStreamSound::UnlockStreams();
        stream.Stop();
        EXPECT_FALSE(stream.IsPlaying());
    }
}

TEST_F(StreamSoundTest, ASecondFileMustShareTheFormatAndBecomesThePrimary) {
    const std::string main = Write("main.wav", Stereo16(200000, 8000));
    const std::string other = Write("other rate.wav", Riff(Chunk("fmt ", FormatBody(1, 2, 22050, 16)) +
                                                           Chunk("data", Ramp16(1000))));
    const std::string eight = Write("eight.wav", Riff(Chunk("fmt ", FormatBody(1, 2, 44100, 8)) +
                                                      Chunk("data", std::string(1000, char(128)))));
    const std::string mix = Write("mix.wav", Stereo16(200000, 4000));
    CStreamSound stream;
    // Mixing needs a stream already playing. After that, files of another rate (22,050 Hz) or
    // sample size (8 bits), and an empty name, are refused before the matching file is taken.
    EXPECT_FALSE(stream.PlayMixed(mix.c_str(), 1.0f, false));  // nothing plays
    ASSERT_TRUE(stream.Play(main.c_str(), 0, false));
    EXPECT_FALSE(stream.PlayMixed(other.c_str(), 1.0f, false));
    EXPECT_FALSE(stream.PlayMixed(eight.c_str(), 1.0f, false));
    EXPECT_FALSE(stream.PlayMixed("", 1.0f, false));
    ASSERT_TRUE(stream.PlayMixed(mix.c_str(), 1.0f, false));
    CSoundReader* second = stream.GetRecord()->m_pSecondReader;
    ASSERT_NE(second, nullptr);
    // A second cross-fade first promotes the file blended in.
    ASSERT_TRUE(stream.PlayMixed(main.c_str(), 1.0f, false));
    // After promotion the earlier second reader is primary and main.wav is the new second file,
    // which StopSecondBuffer then drops.
    EXPECT_EQ(stream.GetRecord()->m_pReader, second);
    EXPECT_TRUE(stream.StopSecondBuffer());
    EXPECT_EQ(stream.GetRecord()->m_pSecondReader, nullptr);
    // Both files hold 200,000 bytes, so the length is 200,000 / 176,400 ≈ 1.134 s whichever reader
    // is primary.
    EXPECT_NEAR(stream.GetLengthInSeconds(), 200000.0 / kBytesPerSecond, 1e-4);
    stream.Stop();
    stream.Stop();                                          // a stopped stream stays so
    EXPECT_FALSE(stream.IsPlaying());
}

TEST_F(StreamSoundTest, GainTakesTheMasterVolumeButNotTheEffectsRatioAndMuteKeepsTheVolume) {
    CSoundDeviceOpenAL* device = RegisterOpenALDevice();
    const int savedMaster = device->GetMasterVolume();
    const float savedRatio = device->GetSFxRatio();
    // The device is shared by the whole run, so its master volume and effects ratio are saved here
    // and restored below.
    device->SetSFxRatio(0.5f);
    CStreamSound stream;
    ALfloat gain = -1.0f;
    device->SetMasterVolume(-1000);
    stream.SetVolume(-1000);
    alGetSourcef(stream.GetRecord()->m_Source, AL_GAIN, &gain);
    // Master -1000 plus stream -1000 gives -2000. Shifted by 3333 and scaled, that is 1333 ×
    // 0.00030003 ≈ 0.400, with no factor of 0.5 from the effects ratio.
    EXPECT_EQ(gain, float(-2000 + 3333) * 0.00030003f);
    stream.SetMute(true);
    EXPECT_TRUE(stream.GetMute());
    EXPECT_EQ(stream.GetVolume(), -1000);
    device->SetMasterVolume(0);
    // Unmuting reapplies the kept volume with the new master of 0: 2333 × 0.00030003 ≈ 0.700.
    stream.SetMute(false);
    EXPECT_FALSE(stream.GetMute());
    alGetSourcef(stream.GetRecord()->m_Source, AL_GAIN, &gain);
    EXPECT_EQ(gain, float(-1000 + 3333) * 0.00030003f);
    EXPECT_EQ(CStreamSound::GainForVolume(-3333), 0.0f);
    device->SetMasterVolume(-10000);
    // Master -10000 with volume 0 gives -10000 + 3333, below zero, and the gain comes out as 0.
    EXPECT_EQ(CStreamSound::GainForVolume(0), 0.0f);
    device->SetMasterVolume(savedMaster);
    device->SetSFxRatio(savedRatio);

    // An empty name or an absent file fails to play and marks the record finished, and a later
    // Update does not start it.
    EXPECT_FALSE(stream.Play("", 0, false));
    EXPECT_FALSE(stream.Play((m_Root + "/absent.ogg").c_str(), 0, false));
    EXPECT_TRUE(stream.GetRecord()->m_Finished);
    stream.Update();
    EXPECT_FALSE(stream.IsPlaying());
}

TEST_F(StreamSoundTest, StopAllEndsEveryStreamAndJoinsEveryRefillThread) {
    const std::string song = Write("song.wav", Stereo16(200000, 8000));
    const std::string blip = Write("blip.wav", Stereo16(4000, 8000));
    CStreamSound looping, ended, idle;
    ASSERT_TRUE(looping.Play(song.c_str(), 0, true));
    ASSERT_TRUE(ended.Play(blip.c_str(), 0, false));
    // No Update is called, so nothing joins the blip's refill thread even though its 4,000 bytes
    // ended after about 0.02 s.
    SDL_Delay(300);                                         // the blip ends unserved: its thread lives on
    ASSERT_NE(ended.GetRecord()->m_pThread, nullptr);
    CStreamSound::StopAll();
    // The idle stream, never played, must also come out stopped and without a thread.
    for (CStreamSound* stream : {&looping, &ended, &idle}) {
        EXPECT_FALSE(stream->IsPlaying());
        EXPECT_EQ(stream->GetRecord()->m_pThread, nullptr);
    }
    ASSERT_TRUE(looping.Play(song.c_str(), 0, false));      // a stopped stream plays again
    EXPECT_NE(looping.GetRecord()->m_pThread, nullptr);
}
