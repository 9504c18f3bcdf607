// The OpenAL sound on the library's null output: what reaches the library is
// read back from it (buffer format, sharing, gains, positions).

#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sound/SoundOpenAL.h"
#include "tests/foundation/TempFolder.h"
#include "tests/sound/SoundTestFiles.h"

using namespace SoundTestFiles;

namespace {

// Registers the OpenAL device; SetUp checks that the result is the device singleton.
CSoundDeviceOpenAL* Device() { return RegisterOpenALDevice(); }

// Each field starts at -1, so a query that writes nothing shows up as -1 rather than as a
// plausible value.
struct BufferFacts {
    ALint channels = -1, bits = -1, frequency = -1, size = -1;
};

// Reads back from the library what a buffer name actually holds.
BufferFacts Facts(ALuint buffer) {
    BufferFacts f;
    alGetBufferi(buffer, AL_CHANNELS, &f.channels);
    alGetBufferi(buffer, AL_BITS, &f.bits);
    alGetBufferi(buffer, AL_FREQUENCY, &f.frequency);
    alGetBufferi(buffer, AL_SIZE, &f.size);
    return f;
}

float SourceGain(const CSoundOpenAL* sound) {
    ALfloat gain = -1.0f;
    alGetSourcef(sound->GetALSource(), AL_GAIN, &gain);
    return gain;
}

} // namespace

// Starts the sound system for each test. Every sound made through NewSound is destroyed in
// TearDown before shutdown, and Forget takes out a sound that a test destroys itself so it is not
// destroyed twice.
class SoundOpenALTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_EQ(CSoundDevice::Instance(), Device());
        ASSERT_TRUE(Device()->StartupSoundSystem());
    }
    void TearDown() override {
        for (CSound* sound : m_Sounds)
            Device()->DestroySound(sound);
        Device()->ShutdownSoundSystem();
        TempFolderTest::TearDown();
    }

    CSoundOpenAL* NewSound() {
        CSoundOpenAL* sound = static_cast<CSoundOpenAL*>(Device()->CreateSound());
        m_Sounds.push_back(sound);
        return sound;
    }
    // kSoundLoadNow reads the file at once, so the buffer exists as soon as Load returns.
    CSoundOpenAL* Loaded(const std::string& path) {
        CSoundOpenAL* sound = NewSound();
        EXPECT_TRUE(sound->Load(path.c_str(), false, kSoundLoadNow, 0)) << path;
        return sound;
    }
    void Forget(CSound* sound) { m_Sounds.erase(std::find(m_Sounds.begin(), m_Sounds.end(), sound)); }

    std::vector<CSound*> m_Sounds;
};

TEST_F(SoundOpenALTest, BuffersTakeTheFilesFormatAndRate) {
    struct Case {
        const char* file;
        ALint       channels, bits, frequency;
    } cases[] = {
        {"Score.wav", 2, 16, 44100},
        {"Bounce.wav", 1, 16, 22050},
        {"Thrust.wav", 1, 8, 22050},
        {"Ball In Play.wav", 2, 8, 22050},
        {"Completed Game.ogg", 2, 16, 44100},
    };
    // Each file's channel count, bit depth and rate reach the buffer unchanged. The Ogg file
    // arrives decoded to 16-bit samples.
    for (const Case& c : cases) {
        CSoundOpenAL* sound = Loaded(SampleSound(c.file));
        const BufferFacts f = Facts(sound->GetALBuffer());
        EXPECT_EQ(f.channels, c.channels) << c.file;
        EXPECT_EQ(f.bits, c.bits) << c.file;
        EXPECT_EQ(f.frequency, c.frequency) << c.file;
        EXPECT_EQ(uint32_t(f.size), sound->GetDataSize()) << c.file;
        EXPECT_EQ(sound->GetOriginalFrequency(), c.frequency) << c.file;
        EXPECT_TRUE(sound->GetLoaded()) << c.file;
    }
    // One second of 16-bit stereo at 44,100 Hz.
    EXPECT_EQ(Facts(static_cast<CSoundOpenAL*>(m_Sounds[0])->GetALBuffer()).size, 176400);
}

// Fifty 16-bit samples make 100 bytes. The extra byte is half a sample and is dropped, so the
// buffer holds whole samples only.
TEST_F(SoundOpenALTest, An16BitFileOfOddLengthLosesItsLastByte) {
    const std::string data = Ramp16(50) + "x";
    ASSERT_TRUE(WriteFile("odd.wav", Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 16)) + Chunk("data", data))));
    CSoundOpenAL* sound = Loaded(m_Root + "/odd.wav");
    EXPECT_EQ(Facts(sound->GetALBuffer()).size, 100);
    EXPECT_EQ(sound->GetDataSize(), 100u);
}

TEST_F(SoundOpenALTest, CopiesShareTheBufferUntilTheLastOneLetsGo) {
    CSoundOpenAL* sound = Loaded(SampleSound("Score.wav"));
    const ALuint first = sound->GetALBuffer();
    CSoundOpenAL* copy = NewSound();
    // The copy attaches the original's buffer to its own source instead of making a new buffer.
    ASSERT_TRUE(copy->Copy(sound));
    EXPECT_EQ(copy->GetALBuffer(), first);
    ALint attached = 0;
    alGetSourcei(copy->GetALSource(), AL_BUFFER, &attached);
    EXPECT_EQ(ALuint(attached), first);

    // A new file gives the sound a new buffer; the copy keeps the old samples.
    ASSERT_TRUE(sound->Load(SampleSound("Bounce.wav").c_str(), false, kSoundLoadNow, 0));
    EXPECT_NE(sound->GetALBuffer(), first);
    EXPECT_EQ(copy->GetALBuffer(), first);
    EXPECT_EQ(Facts(first).size, 176400);
    EXPECT_EQ(Facts(sound->GetALBuffer()).frequency, 22050);

    // Reloading a buffer nobody else uses keeps its name.
    const ALuint second = sound->GetALBuffer();
    ASSERT_TRUE(sound->Load(SampleSound("Lost Ball.wav").c_str(), false, kSoundLoadNow, 0));
    EXPECT_EQ(sound->GetALBuffer(), second);

    CSoundOpenAL* another = NewSound();
    ASSERT_TRUE(another->Copy(copy));
    EXPECT_EQ(another->GetALBuffer(), first);
    // The first buffer is now held by copy and another. Destroying copy leaves it alive, and
    // destroying another, its last holder, deletes it.
    Forget(copy);
    Device()->DestroySound(copy);
    EXPECT_TRUE(alIsBuffer(first));
    Forget(another);
    EXPECT_TRUE(Device()->DestroySound(another));
    EXPECT_FALSE(alIsBuffer(first));
}

TEST_F(SoundOpenALTest, GainFollowsTheVolumeScale) {
    CSoundOpenAL* sound = Loaded(SampleSound("Bounce.wav"));
    struct Case {
        int   volume;
        float gain;
    } cases[] = {
        {-3333, 0.0f},
        {-10000, 0.0f},
        {0, 3333.0f * 0.00030003f},
        {500, 3333.0f * 0.00030003f},
        {-1666, 1667.0f * 0.00030003f},
    };
    // Gain rises linearly from 0 at -3333 to 3333 × 0.00030003 at 0, with volumes outside that
    // range clamped. For example, -1666 gives 1667 × 0.00030003, about 0.5001, and 500 gives the
    // same gain as 0.
    for (const Case& c : cases) {
        EXPECT_TRUE(sound->SetDeviceDependentVolume(c.volume));
        EXPECT_EQ(SourceGain(sound), c.gain) << c.volume;
    }
    // Even full volume stays just under 1.
    EXPECT_LT(SourceGain(sound), 1.0f);
    EXPECT_GT(CSoundOpenAL::GainForVolume(0), 0.9999f);
    EXPECT_LT(CSoundOpenAL::GainForVolume(0), 1.0f);
}

TEST_F(SoundOpenALTest, PanIsAPositionAndACopyStartsWhereItsSourceIs) {
    CSoundOpenAL* sound = Loaded(SampleSound("Bounce.wav"));
    // A pan of -5000 puts the source at x = -0.5 on the line y = 0.
    sound->SetPan(-5000);
    sound->SetVolume(-1000);
    ALfloat position[3] = {9, 9, 9};
    alGetSourcefv(sound->GetALSource(), AL_POSITION, position);
    EXPECT_FLOAT_EQ(position[0], -0.5f);
    EXPECT_EQ(position[1], 0.0f);

    CSoundOpenAL* copy = NewSound();
    // The copy takes its source's position and gain but does not loop.
    ASSERT_TRUE(copy->Copy(sound));
    alGetSourcefv(copy->GetALSource(), AL_POSITION, position);
    EXPECT_FLOAT_EQ(position[0], -0.5f);
    EXPECT_EQ(SourceGain(copy), SourceGain(sound));
    ALint looping = AL_TRUE;
    alGetSourcei(copy->GetALSource(), AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_FALSE);
}

TEST_F(SoundOpenALTest, PlayStartsTheSourceAndACopyOverlapsIt) {
    CSoundOpenAL* sound = Loaded(SampleSound("Score.wav"));
    sound->Play(1);
    EXPECT_TRUE(sound->GetPlaying());
    // A second Play while the first is still playing leaves the original playing and starts a copy
    // on the same buffer.
    sound->Play(1);
    CSoundOpenAL* copy = static_cast<CSoundOpenAL*>(sound->GetNextCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetPlaying());
    EXPECT_EQ(copy->GetALBuffer(), sound->GetALBuffer());
    EXPECT_TRUE(sound->GetPlaying());
    EXPECT_TRUE(copy->Stop());
    EXPECT_FALSE(copy->GetPlaying());
    // Stop returns true only when something was playing.
    EXPECT_FALSE(copy->Stop());
}

TEST_F(SoundOpenALTest, FilesNoReaderTakesFailTheLoad) {
    ASSERT_TRUE(WriteFile("text.wav", "not a sound at all, not even close to one"));
    ASSERT_TRUE(WriteFile("wide.wav", Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 24)) + Chunk("data", "abcdef"))));
    // Text, a 24-bit wave and a missing file all fail, each leaving buffer name 0 and an unloaded
    // sound.
    for (const char* name : {"text.wav", "wide.wav", "absent.wav"}) {
        CSoundOpenAL* sound = NewSound();
        EXPECT_FALSE(sound->Load((m_Root + "/" + name).c_str(), false, kSoundLoadNow, 0)) << name;
        EXPECT_EQ(sound->GetALBuffer(), 0u) << name;
        EXPECT_FALSE(sound->GetLoaded()) << name;
    }
}

TEST_F(SoundOpenALTest, WithoutADeviceEverySoundOperationAnswersFalse) {
    Device()->ShutdownSoundSystem();
    CSoundOpenAL* sound = NewSound();
    // With the system shut down, a new sound has no source (0) and every operation reports
    // failure.
    EXPECT_EQ(sound->GetALSource(), 0u);
    EXPECT_FALSE(sound->Load(SampleSound("Bounce.wav").c_str(), false, kSoundLoadNow, 0));
    EXPECT_FALSE(sound->SetDeviceDependentVolume(0));
    EXPECT_FALSE(sound->Play(1));
    EXPECT_FALSE(sound->GetPlayingInternal());
    EXPECT_FALSE(sound->Stop());
    EXPECT_FALSE(sound->Unload());
    EXPECT_FALSE(sound->SetPan(100));
    CSoundOpenAL* copy = NewSound();
    EXPECT_FALSE(copy->Copy(sound));

    // A sound made while the device was open does nothing once it is closed.
    ASSERT_TRUE(Device()->StartupSoundSystem());
    CSoundOpenAL* earlier = Loaded(SampleSound("Bounce.wav"));
    Device()->ShutdownSoundSystem();
    // A sound loaded in one session stays unusable after shutdown, even once the system is started
    // again.
    EXPECT_FALSE(earlier->SetDeviceDependentVolume(0));
    EXPECT_FALSE(earlier->GetPlayingInternal());
    ASSERT_TRUE(Device()->StartupSoundSystem());
    EXPECT_FALSE(earlier->SetDeviceDependentVolume(0));   // nor in a later session
}
