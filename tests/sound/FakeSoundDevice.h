/*
 * Gives the device-independent sound code a device with no library behind it. CFakeSound records
 * in public fields the starts, loads, last file and the volume and pan sent to the device, and it
 * reports playing from Play until Stop. CFakeSoundDevice makes these sounds and counts them, while
 * CScopedFakeSoundDevice registers itself and starts its sound system for as long as it lives.
 * FakeSoundDeviceTest owns one such device and destroys each sound made through NewSound in
 * TearDown.
 */
#pragma once
// A sound device without a library behind it, for the device-independent
// logic: its sounds "play" until a test finishes them, record what reached
// the library layer, and load any name but one that starts with "missing".

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sound/Sound.h"
#include "sound/SoundDevice.h"

class CFakeSound : public CSound {
public:
    // Only starts the base class accepts are counted, and m_Playing then stays true until Stop,
    // since no library time runs to end the sound.
    bool                Play(unsigned int flags) override {
                            const bool started = CSound::Play(flags);
                            if (started) {
                                m_Playing = true;
                                ++m_Starts;
                            }
                            return started;
                        }
    bool                Stop() override {
                            // The flag is cleared even when the base reports that nothing was
                            // playing.
                            const bool was = CSound::Stop();
                            m_Playing = false;
                            return was;
                        }
    bool                Copy(CSound* source) override {
                            if (!CSound::Copy(source))
                                return false;
                            // The cast holds because every sound this device makes is a
                            // CFakeSound; the device-side volume and pan are copied only after the
                            // base copy succeeds.
                            m_DeviceVolume = static_cast<CFakeSound*>(source)->m_DeviceVolume;
                            m_DevicePan = static_cast<CFakeSound*>(source)->m_DevicePan;
                            return true;
                        }
    bool                SetPan(int pan) override {
                            // The pan reaches m_DevicePan only when the base class accepts it.
                            if (CSound::SetPan(pan))
                                m_DevicePan = pan;
                            return false;
                        }
    bool                SetDeviceDependentVolume(int volume) override { m_DeviceVolume = volume; return true; }
    bool                GetPlayingInternal() override           { return m_Playing; }
    bool                LoadInternal(const char* name, unsigned long) override {
                            // Every attempt is counted, failed ones included. A name whose first
                            // seven characters are "missing" fails, and any other name gets 1000
                            // bytes of data at 44100 Hz.
                            ++m_Loads;
                            m_LastFile = name;
                            if (!strncmp(name, "missing", 7))
                                return false;
                            SetDataSize(1000);
                            SetOriginalFrequency(44100);
                            return true;
                        }

    bool                m_Playing = false;
    int                 m_Starts = 0;
    int                 m_Loads = 0;
    int                 m_DeviceVolume = 12345;             // nothing sent yet
    int                 m_DevicePan = 0;
    std::string         m_LastFile;
};

class CFakeSoundDevice : public CSoundDevice {
public:
    bool                StartupSoundSystem() override           { return CSoundDevice::StartupSoundSystem(); }
    CSound*             CreateSound() override {
                            ++m_Created;
                            CSound* sound = new CFakeSound;
                            // ConstructInternal is called before the sound is handed out, as the
                            // base code expects for a new sound.
                            sound->ConstructInternal();
                            return sound;
                        }
    bool                SetMasterStereo(bool stereo) override   { return CSoundDevice::SetMasterStereo(stereo); }

    int                 m_Created = 0;
};

// Registers a fake device for as long as it lives and puts the earlier one back.
class CScopedFakeSoundDevice : public CFakeSoundDevice {
public:
                        // The device in place is saved before this one replaces it, and the
                        // destructor registers it again.
                        CScopedFakeSoundDevice() : m_pSaved(CSoundDevice::Instance()) {
                            CSoundDevice::RegisterDevice(this);
                            StartupSoundSystem();
                        }
                        ~CScopedFakeSoundDevice() override  { CSoundDevice::RegisterDevice(m_pSaved); }

private:
    CSoundDevice*       m_pSaved;
};

// A fresh fake device for one test; the sounds made through NewSound are
// destroyed (with their copies) at the end.
class FakeSoundDeviceTest : public testing::Test {
protected:
    void TearDown() override {
        // TearDown runs before the member device is destroyed, so the sounds go while the fake
        // device is still registered.
        for (CSound* sound : m_Sounds)
            m_Device.DestroySound(sound);
    }

    // The cast is sound because m_Device makes only CFakeSound objects; each sound is kept for
    // TearDown even when its load fails.
    CFakeSound* NewSound(const char* file = "hit.wav", CSoundLoadOption option = kSoundLoadNow) {
        CFakeSound* sound = static_cast<CFakeSound*>(m_Device.CreateSound());
        sound->Load(file, false, option, 0);
        m_Sounds.push_back(sound);
        return sound;
    }

    CScopedFakeSoundDevice m_Device;
    std::vector<CSound*> m_Sounds;
};
