// The device-independent rules of playing: copies, the limit, loops, the
// volume law, delayed loads and copies, muting, the lowered volume.

#include <gtest/gtest.h>

#include "tests/sound/FakeSoundDevice.h"

class SoundDeviceTest : public FakeSoundDeviceTest {};

TEST_F(SoundDeviceTest, ThreePlaysInOneTickStartTheSoundThenOneCopyThenNothing) {
    CFakeSound* sound = NewSound();
    sound->Play(1);
    EXPECT_EQ(sound->m_Starts, 1);
    EXPECT_TRUE(m_Device.GetInPlayingList(sound));

    sound->Play(1);
    CFakeSound* copy = static_cast<CFakeSound*>(sound->GetNextCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_Starts, 1);
    EXPECT_EQ(copy->GetDataSize(), 0u);                 // the copy owns no sample data
    // The sound asked to play has left the list: not counted, not stopped by StopAllSounds.
    EXPECT_FALSE(m_Device.GetInPlayingList(sound));
    EXPECT_TRUE(m_Device.GetInPlayingList(copy));
    EXPECT_EQ(m_Device.GetNumSoundsPlaying(-1), 1u);

    sound->Play(1);
    EXPECT_EQ(m_Device.m_Created, 2);
    EXPECT_EQ(copy->m_Starts, 1);
    EXPECT_EQ(copy->GetNextCopy(), nullptr);

    // The next update may start one more: the chain grows while every member plays.
    m_Device.IncrementTicCounter();
    sound->Play(1);
    ASSERT_NE(copy->GetNextCopy(), nullptr);
    EXPECT_EQ(static_cast<CFakeSound*>(copy->GetNextCopy())->m_Starts, 1);

    m_Device.StopAllSounds();
    EXPECT_EQ(m_Device.GetPlayingListHead(), nullptr);
    EXPECT_FALSE(copy->m_Playing);
    EXPECT_TRUE(sound->m_Playing);                      // it was out of the list
}

TEST_F(SoundDeviceTest, AFreeCopyIsStartedAgainBeforeTheChainGrows) {
    CFakeSound* sound = NewSound();
    sound->Play(1);
    sound->Play(1);
    CFakeSound* copy = static_cast<CFakeSound*>(sound->GetNextCopy());
    ASSERT_NE(copy, nullptr);
    copy->m_Playing = false;                            // the copy has finished
    m_Device.IncrementTicCounter();
    sound->Play(1);
    EXPECT_EQ(copy->m_Starts, 2);
    EXPECT_EQ(copy->GetNextCopy(), nullptr);
    EXPECT_EQ(m_Device.m_Created, 2);
}

TEST_F(SoundDeviceTest, TheLimitDropsNewSoundsUnlessTheyAlwaysOutput) {
    m_Device.SetMaxSimultaneousSounds(5);
    CFakeSound* playing[5];
    for (CFakeSound*& sound : playing) {
        sound = NewSound();
        sound->Play(1);
    }
    EXPECT_EQ(m_Device.GetNumSoundsPlaying(0), 5u);

    CFakeSound* sixth = NewSound();
    sixth->Play(1);
    EXPECT_EQ(sixth->m_Starts, 0);
    for (CFakeSound* sound : playing)
        EXPECT_TRUE(sound->m_Playing);                  // nothing was stopped for it

    // Another category has a limit of its own.
    sixth->SetSoundCategory(1);
    sixth->Play(1);
    EXPECT_EQ(sixth->m_Starts, 1);

    CFakeSound* important = NewSound();
    important->SetAlwaysOutputAtVolume(true);
    important->Play(1);
    EXPECT_EQ(important->m_Starts, 1);
    EXPECT_EQ(m_Device.GetNumSoundsPlaying(-1), 7u);
}

TEST_F(SoundDeviceTest, AFinishedSoundLeavesTheListWhenCounted) {
    CFakeSound* a = NewSound();
    CFakeSound* b = NewSound();
    CFakeSound* c = NewSound();
    for (CFakeSound* sound : {a, b, c})
        sound->Play(0);
    b->m_Playing = false;
    EXPECT_EQ(m_Device.GetNumSoundsPlaying(-1), 2u);
    EXPECT_FALSE(m_Device.GetInPlayingList(b));
    EXPECT_TRUE(m_Device.GetInPlayingList(a));
    EXPECT_TRUE(m_Device.GetInPlayingList(c));
    EXPECT_FALSE(m_Device.RemoveFromPlayingList(b));
}

TEST_F(SoundDeviceTest, APlayingLoopIgnoresPlay) {
    CFakeSound* loop = static_cast<CFakeSound*>(m_Device.CreateSound());
    m_Sounds.push_back(loop);
    ASSERT_TRUE(loop->Load("hum.wav", true, kSoundLoadNow, 0));
    EXPECT_TRUE(loop->GetLooped());
    loop->Play(0);
    loop->Play(0);
    EXPECT_EQ(loop->m_Starts, 1);
    loop->m_Playing = false;                            // finished: the next Play starts it again
    loop->Play(0);
    EXPECT_EQ(loop->m_Starts, 2);
}

TEST_F(SoundDeviceTest, VolumeLaw) {
    struct Case {
        const char* name;
        int         volume;
        int         master;
        float       ratio;
        int         expected;
    } cases[] = {
        {"full volume", 0, 0, 1.0f, 0},
        {"lowest master", 0, -10000, 1.0f, -10000},
        {"below the lowest is clamped", -8000, -5000, 1.0f, -10000},
        {"above full is clamped", 500, 0, 1.0f, 0},
        {"half ratio at full, truncated", 0, 0, 0.5f, -1666},
        {"half ratio below", -1000, 0, 0.5f, -2166},
        {"muted effects are silent", 0, 0, 0.0f, -3333},
        {"muted effects at the lowest master", 0, -10000, 0.0f, -3333},
    };
    for (const Case& c : cases) {
        m_Device.SetMasterVolume(c.master);
        m_Device.SetSFxRatio(c.ratio);
        EXPECT_EQ(m_Device.AdjustForSFXVolume(c.volume), c.expected) << c.name;
    }
}

TEST_F(SoundDeviceTest, SetVolumeSendsTheLawToTheLibraryLayer) {
    CFakeSound* sound = NewSound();
    m_Device.SetMasterVolume(-1000);
    sound->SetVolume(-500);
    EXPECT_EQ(sound->GetVolume(), -500);
    EXPECT_EQ(sound->m_DeviceVolume, -1500);
    // A new master volume reaches the sound at its next start.
    m_Device.SetMasterVolume(0);
    sound->Play(0);
    EXPECT_EQ(sound->m_DeviceVolume, -500);
}

TEST_F(SoundDeviceTest, LoweredVolumeSparesTheAlwaysOutputSoundUntilItLeaves) {
    CFakeSound* effect = NewSound();
    CFakeSound* voice = NewSound();
    voice->SetAlwaysOutputAtVolume(true);
    effect->Play(0);
    voice->Play(0);
    m_Device.SetLowerVolume(true);
    EXPECT_EQ(effect->m_DeviceVolume, -400);
    EXPECT_EQ(voice->m_DeviceVolume, 0);
    effect->SetVolume(-100);
    EXPECT_EQ(effect->m_DeviceVolume, -500);

    voice->Stop();
    EXPECT_EQ(m_Device.GetLowerVolumeOffset(), 0);
    EXPECT_EQ(effect->m_DeviceVolume, -100);
}

TEST_F(SoundDeviceTest, DelayedLoadReadsTheFileOnFirstUseAndRetriesAFailure) {
    CFakeSound* sound = NewSound("Sounds/hit.wav", kSoundLoadDelayed);
    EXPECT_EQ(sound->m_Loads, 0);
    EXPECT_TRUE(sound->NeedsDelayedLoad());
    EXPECT_FALSE(sound->GetLoaded());
    EXPECT_EQ(sound->GetOriginalFrequency(), 44100);
    EXPECT_EQ(sound->m_Loads, 1);
    EXPECT_TRUE(sound->GetLoaded());
    EXPECT_FALSE(sound->NeedsDelayedLoad());
    EXPECT_EQ(m_Device.GetNumBytesLoaded(), 1000);

    CFakeSound* missing = NewSound("missing.wav", kSoundLoadDelayed);
    missing->Play(1);
    const int tries = missing->m_Loads;
    EXPECT_GE(tries, 1);
    EXPECT_STREQ(missing->GetPendingFileName(), "missing.wav");
    EXPECT_FALSE(missing->GetLoaded());
    missing->m_Playing = false;
    missing->Play(1);
    EXPECT_GT(missing->m_Loads, tries);                 // every use tries the file again
    EXPECT_EQ(m_Device.GetNumSoundsLoaded(), 1);
}

TEST_F(SoundDeviceTest, VolumeSetBeforeADelayedLoadIsKept) {
    CFakeSound* sound = NewSound("hit.wav", kSoundLoadDelayed);
    sound->SetVolume(-700);
    EXPECT_EQ(sound->GetVolume(), -700);
    EXPECT_EQ(sound->m_DeviceVolume, -700);
    sound->Play(0);
    EXPECT_EQ(sound->m_DeviceVolume, -700);
}

TEST_F(SoundDeviceTest, ACopyOfADelayedSoundIsMadeOnFirstUseWithTheSourcesPanAndGain) {
    CFakeSound* source = NewSound("hit.wav", kSoundLoadDelayed);
    CFakeSound* copy = static_cast<CFakeSound*>(m_Device.CreateSound());
    m_Sounds.push_back(copy);
    EXPECT_FALSE(copy->Copy(source));
    EXPECT_TRUE(copy->NeedsDelayedLoad());
    EXPECT_EQ(source->m_Loads, 0);

    copy->SetLooped(true);
    copy->Play(0);
    EXPECT_EQ(source->m_Loads, 1);
    EXPECT_EQ(copy->m_Loads, 0);                        // it shares the source's data
    EXPECT_EQ(copy->m_Starts, 1);
    EXPECT_TRUE(copy->GetLooped());                     // its own settings survive the copy
    EXPECT_FALSE(copy->NeedsDelayedLoad());

    // A copy of a loaded sound takes its device pan and gain.
    source->SetVolume(-900);
    source->SetPan(-5000);
    CFakeSound* second = static_cast<CFakeSound*>(m_Device.CreateSound());
    m_Sounds.push_back(second);
    ASSERT_TRUE(second->Copy(source));
    EXPECT_EQ(second->m_DevicePan, -5000);
    EXPECT_EQ(second->GetVolume(), -900);
    EXPECT_EQ(second->m_DeviceVolume, -900);
    EXPECT_FALSE(second->GetLooped());
}

// A copy waiting on a source whose file cannot load asks it once, stays
// silent and marked as failed, and leaves the source to try again at its own
// next use. Every setter of the copy once asked the source again from inside
// the copy's own load, without end.
TEST_F(SoundDeviceTest, ACopyOfASourceThatCannotLoadStaysSilentAndAsksOnce) {
    CFakeSound* source = NewSound("missing.wav", kSoundLoadDelayed);
    CFakeSound* copy = static_cast<CFakeSound*>(m_Device.CreateSound());
    m_Sounds.push_back(copy);
    EXPECT_FALSE(copy->Copy(source));
    ASSERT_TRUE(copy->NeedsDelayedLoad());

    const struct { const char* use; void (*run)(CFakeSound*); } uses[] = {
        { "play", [](CFakeSound* s) { EXPECT_FALSE(s->Play(0)); } },
        { "volume", [](CFakeSound* s) { s->SetVolume(-300); } },
        { "pan", [](CFakeSound* s) { s->SetPan(200); } },
        { "play again", [](CFakeSound* s) { EXPECT_FALSE(s->Play(1)); } },
    };
    for (const auto& use : uses) {
        use.run(copy);
        EXPECT_EQ(source->m_Loads, 1) << use.use;                   // asked once, on the first use
        EXPECT_EQ(copy->m_Loads, 0) << use.use;
        EXPECT_EQ(copy->m_Starts, 0) << use.use;                    // silent
        EXPECT_TRUE(copy->GetLoadFailed()) << use.use;
        EXPECT_FALSE(copy->GetLoaded()) << use.use;
        EXPECT_FALSE(copy->NeedsDelayedLoad()) << use.use;
        EXPECT_EQ(m_Device.GetNumSoundsPlaying(0), 0u) << use.use;
    }
    // The source still holds its name and tries the file at its own next use.
    EXPECT_STREQ(source->GetPendingFileName(), "missing.wav");
    source->Play(0);
    EXPECT_GT(source->m_Loads, 1);

    // Copied again from a source that loads, the copy plays.
    CFakeSound* good = NewSound("hit.wav", kSoundLoadNow);
    ASSERT_TRUE(copy->Copy(good));
    EXPECT_FALSE(copy->GetLoadFailed());
    EXPECT_TRUE(copy->Play(0));
    EXPECT_EQ(copy->m_Starts, 1);
}

TEST_F(SoundDeviceTest, MutingAndUnmutingLeavesTheSoundStopped) {
    CFakeSound* sound = NewSound();
    sound->Play(0);
    sound->SetMuted(true);
    EXPECT_FALSE(sound->m_Playing);
    sound->Play(0);
    EXPECT_EQ(sound->m_Starts, 1);                      // muted sounds do not start
    sound->SetMuted(false);
    EXPECT_FALSE(sound->GetMuted());
    EXPECT_FALSE(sound->m_Playing);
    EXPECT_FALSE(m_Device.GetInPlayingList(sound));
    EXPECT_EQ(sound->m_Starts, 1);
}

TEST_F(SoundDeviceTest, LoadCountsAndPeaks) {
    CFakeSound* a = NewSound();
    CFakeSound* b = NewSound();
    EXPECT_EQ(m_Device.GetNumSoundsLoaded(), 2);
    EXPECT_EQ(m_Device.GetNumBytesLoaded(), 2000);
    m_Device.DecrementNumSoundsLoaded(0);
    EXPECT_EQ(m_Device.GetNumSoundsLoaded(), 2);
    ASSERT_TRUE(a->Load("other.wav", false, kSoundLoadNow, 0));     // a reload counts once
    EXPECT_EQ(m_Device.GetNumBytesLoaded(), 2000);
    b->Unload();
    b->Unload();
    EXPECT_EQ(m_Device.GetNumSoundsLoaded(), 1);
    EXPECT_EQ(m_Device.GetNumBytesLoaded(), 1000);
    EXPECT_EQ(m_Device.GetPeakSoundsLoaded(), 2);
    EXPECT_EQ(m_Device.GetPeakBytesLoaded(), 2000);
}

TEST_F(SoundDeviceTest, ShutdownCallsThePreShutdownCallbacksInOrderOnce) {
    static std::string calls;
    calls.clear();
    m_Device.AddPreShutdownCallback([] { calls += "a"; });
    m_Device.AddPreShutdownCallback([] { calls += "b"; });
    m_Device.ShutdownSoundSystem();
    m_Device.ShutdownSoundSystem();
    EXPECT_EQ(calls, "ab");
}
