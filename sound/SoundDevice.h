#pragma once
// The one sound output of the process, independent of the audio library: the
// list of sounds playing, the master volume, the sound-effects ratio, the limit
// on simultaneous sounds and the tick that lets a sound start at most one copy
// per update. Exactly one device is registered (the OpenAL one, at static
// start-up); everything reaches it through Instance().
//
// Volumes are integers on one linear scale: 0 full, -3333 and below silent,
// -10000 the lowest master volume.

#include <cstdint>

#include "foundation/List.h"

class CSound;

class CSoundDevice {
public:
                        CSoundDevice();
    virtual bool        StartupSoundSystem() = 0;               // base part: empties the playing list; true
    virtual void        ShutdownSoundSystem();                  // base part: the pre-shutdown callbacks, in order
    virtual void        AddPreShutdownCallback(void (*callback)());
    virtual             ~CSoundDevice();                        // frees the callback list only
    virtual CSound*     CreateSound() = 0;                      // a new, constructed sound of the device's kind
    virtual bool        SetMasterStereo(bool stereo) = 0;       // base part stores the flag; true

    bool                DestroySound(CSound* sound);            // Unload, then delete; the Unload result

    void                SetMasterVolume(int volume)             { m_MasterVolume = volume; }
    int                 GetMasterVolume() const                 { return m_MasterVolume; }
    bool                SetSFxRatio(float ratio)                { m_SFxRatio = ratio; return true; }
    float               GetSFxRatio() const                     { return m_SFxRatio; }
    bool                SetMaxSimultaneousSounds(unsigned int n) { m_MaxSimultaneousSounds = n; return true; }
    uint32_t            GetMaxSimultaneousSounds() const        { return m_MaxSimultaneousSounds; }
    bool                GetMasterStereo() const                 { return m_Stereo; }

    int                 AdjustForSFXVolume(int volume) const;   // master, clamp, then the effects ratio
    bool                SetLowerVolume(bool on);                // -400 on every sound but the always-output ones
    int                 GetLowerVolumeOffset() const            { return m_LowerVolumeOffset; }

    void                IncrementTicCounter()                   { ++m_TicCounter; }
    uint32_t            GetTicCounter() const                   { return m_TicCounter; }

    bool                StopAllSounds();
    uint32_t            GetNumSoundsPlaying(int category);      // -1 counts every category
    void                AddSoundToPlayingList(CSound* sound);   // at the head
    bool                RemoveFromPlayingList(CSound* sound);   // false when not in the list
    bool                GetInPlayingList(const CSound* sound) const;
    CSound*             GetPlayingListHead() const              { return m_pPlayingList; }

    void                IncrementNumSoundsLoaded(uint32_t bytes);
    void                DecrementNumSoundsLoaded(uint32_t bytes);   // nothing for 0 bytes
    int32_t             GetNumSoundsLoaded() const              { return m_SoundsLoaded; }
    int32_t             GetNumBytesLoaded() const               { return m_BytesLoaded; }
    int32_t             GetPeakSoundsLoaded() const             { return m_PeakSoundsLoaded; }
    int32_t             GetPeakBytesLoaded() const              { return m_PeakBytesLoaded; }

    static void         RegisterDevice(CSoundDevice* device)    { s_pHardwareDevice = device; }
    static CSoundDevice* Instance()                             { return s_pHardwareDevice; }

    static CSoundDevice* s_pHardwareDevice;

private:
    uint32_t            m_MaxSimultaneousSounds;
    uint32_t            m_TicCounter;
    int32_t             m_PeakSoundsLoaded;
    int32_t             m_PeakBytesLoaded;
    CSound*             m_pPlayingList;                         // linked through each sound; owns none
    int32_t             m_SoundsLoaded;
    float               m_SFxRatio;
    int32_t             m_MasterVolume;
    int32_t             m_BytesLoaded;
    bool                m_Stereo;
    int32_t             m_LowerVolumeOffset;                    // 0, or -400 while lowered
    CList<void (*)()>   m_PreShutdownCallbacks;
};
