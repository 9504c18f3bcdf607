#pragma once
// The OpenAL sound output. The device opens the default OpenAL device and makes
// its context current; a sound plays through one source of its own, its samples
// held in one buffer that it shares with its copies. Without an open device and
// context every sound operation does nothing and answers false.

#include <cstdint>

#include "sound/Sound.h"
#include "sound/SoundDevice.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

class CSoundDeviceOpenAL : public CSoundDevice {
public:
                        CSoundDeviceOpenAL();
                        ~CSoundDeviceOpenAL() override;

    bool                StartupSoundSystem() override;          // false without a device or context
    void                ShutdownSoundSystem() override;         // callbacks first, then the library closes
    CSound*             CreateSound() override;
    bool                SetMasterStereo(bool stereo) override;  // kept only; the output does not change

    ALCdevice_struct*   GetALDevice() const                     { return m_pDevice; }
    ALCcontext_struct*  GetALContext() const                    { return m_pContext; }

private:
    ALCdevice_struct*   m_pDevice;                              // null when closed
    ALCcontext_struct*  m_pContext;
};

// Makes the OpenAL device (once) and registers it; run during static start-up.
CSoundDeviceOpenAL* RegisterOpenALDevice();

// The buffer a sound shares with its copies, with the count of sounds using it.
struct CSharedALBuffer : public CPooledClassBase {
    uint32_t            m_Buffer;
    int32_t             m_UseCount;
    uint32_t            m_Session;                              // the device session the buffer belongs to
};

class CSoundOpenAL : public CSound {
public:
                        CSoundOpenAL();
                        ~CSoundOpenAL() override;               // lets go of what Unload did not

    bool                ConstructInternal() override;           // makes the source on first use
    bool                Copy(CSound* source) override;          // shares the buffer; takes its position and gain
    bool                Play(unsigned int flags) override;      // false in every case
    bool                SetDeviceDependentVolume(int volume) override;
    bool                SetFrequency(int frequency) override;   // the pitch never changes
    bool                SetPan(int pan) override;               // false in every case
    bool                Stop() override;
    bool                Unload() override;                      // deletes the source
    bool                GetPlayingInternal() override;
    bool                LoadInternal(const char* fileName, unsigned long openFlags) override;

    uint32_t            GetALSource() const                     { return m_Source; }
    uint32_t            GetALBuffer() const                     { return m_pBuffer ? m_pBuffer->m_Buffer : 0; }

    static float        GainForVolume(int volume);              // (min(v, 0) + 3333) x 0.00030003; 0 when silent

private:
    bool                HasSource() const;
    void                ReleaseBuffer();                        // deletes the buffer when no other sound uses it

    uint32_t            m_Source;                               // 0 when none
    uint32_t            m_Session;                              // the device session the source belongs to
    CSharedALBuffer*    m_pBuffer;
};
