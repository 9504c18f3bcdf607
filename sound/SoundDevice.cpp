/*
 * The library-independent part of the sound device: the playing list threaded through each sound's
 * m_pNextPlaying, the volume arithmetic, the lowering of all but always-output sounds, load
 * statistics and the shutdown callbacks. Sounds join the list through AddSoundToPlayingList and
 * leave through RemoveFromPlayingList. The counting and stopping walks here allow sounds to leave
 * the list in the middle of a walk.
 */
#include "sound/SoundDevice.h"

#include "foundation/PerformanceMonitor.h"
#include "sound/Sound.h"

CSoundDevice* CSoundDevice::s_pHardwareDevice = nullptr;

namespace {

CPerformanceMonitor s_RemoveFromPlayingListMonitor("Sound_RemoveFromPlayingList");
CPerformanceMonitor s_AdjustTempSoundVolumesMonitor("Sound_AdjustTempSoundVolumes");
CPerformanceMonitor s_StopAllSoundsMonitor("Sound_StopAllSounds");

const int kLoweredVolumeOffset = -400;

} // namespace

// The tick starts at 1 so that a sound's start tick of 0 is never the current tick, and its first
// copy request passes.
CSoundDevice::CSoundDevice()
    : m_MaxSimultaneousSounds(16), m_TicCounter(1), m_PeakSoundsLoaded(0), m_PeakBytesLoaded(0),
      m_pPlayingList(nullptr), m_SoundsLoaded(0), m_SFxRatio(1.0f), m_MasterVolume(0), m_BytesLoaded(0),
      m_Stereo(true), m_LowerVolumeOffset(0) {}

CSoundDevice::~CSoundDevice() { m_PreShutdownCallbacks.RemoveAll(); }

bool CSoundDevice::StartupSoundSystem() {
    m_pPlayingList = nullptr;
    return true;
}

void CSoundDevice::ShutdownSoundSystem() {
    // Callbacks run in the order they were added. The list is then emptied, so a second shutdown
    // calls none.
    for (uint32_t i = 0; i < m_PreShutdownCallbacks.GetCount(); ++i)
        m_PreShutdownCallbacks[i]();
    m_PreShutdownCallbacks.RemoveAll();
}

void CSoundDevice::AddPreShutdownCallback(void (*callback)()) { m_PreShutdownCallbacks.Add(callback); }

bool CSoundDevice::SetMasterStereo(bool stereo) {
    m_Stereo = stereo;
    return true;
}

bool CSoundDevice::DestroySound(CSound* sound) {
    if (!sound)
        return false;
    const bool unloaded = sound->Unload();
    delete sound;
    return unloaded;
}

int CSoundDevice::AdjustForSFXVolume(int volume) const {
    // The master volume is added and the sum is clamped to -10000..0, then the ratio scales the
    // distance above silence at -3333. Example: a sum of -1500 with ratio 0.5 gives 1833 × 0.5 −
    // 3333 = −2416.5, which becomes −2416. Ratio 1 leaves the sum as it is.
    int combined = volume + m_MasterVolume;
    if (combined < -10000)
        combined = -10000;
    if (combined > 0)
        combined = 0;
    // Single precision, truncated toward zero, as every stored volume was made.
    const float scaled = float(combined + 3333) * m_SFxRatio - 3333.0f;
    return int(scaled);
}

bool CSoundDevice::SetLowerVolume(bool on) {
    CMonitorScope scope(s_AdjustTempSoundVolumesMonitor);
    m_LowerVolumeOffset = on ? kLoweredVolumeOffset : 0;
    // Uses each sound's stored, unadjusted volume, the same sum SetVolume makes. Sounds not in the
    // list get the offset at their next SetVolume, which Play calls.
    for (CSound* sound = m_pPlayingList; sound; sound = sound->m_pNextPlaying)
        if (!sound->GetAlwaysOutputAtVolume())
            sound->SetDeviceDependentVolume(AdjustForSFXVolume(sound->GetVolume() + m_LowerVolumeOffset));
    return true;
}

bool CSoundDevice::StopAllSounds() {
    CMonitorScope scope(s_StopAllSoundsMonitor);
    // The loop ends only when the list is empty; the check below makes sure each pass removes the
    // head.
    while (m_pPlayingList) {
        CSound* head = m_pPlayingList;
        head->Stop();
        // Stop takes a playing sound out; one its library already finished is taken out here.
        if (m_pPlayingList == head)
            RemoveFromPlayingList(head);
    }
    return true;
}

uint32_t CSoundDevice::GetNumSoundsPlaying(int category) {
    uint32_t count = 0;
    CSound* sound = m_pPlayingList;
    while (sound) {
        // The next link is read first because GetPlaying may unlink this sound. Every restart
        // follows a removal, so the walk ends.
        CSound* next = sound->m_pNextPlaying;
        if (category == -1 || sound->m_Category == category) {
            if (sound->GetPlaying()) {
                ++count;
            } else {
                // It has just left the list: walk again from the head.
                count = 0;
                next = m_pPlayingList;
            }
        }
        sound = next;
    }
    return count;
}

void CSoundDevice::AddSoundToPlayingList(CSound* sound) {
    // There is no duplicate check here; Play removes a sound before adding it, which keeps it in
    // the list once.
    sound->m_pNextPlaying = m_pPlayingList;
    m_pPlayingList = sound;
}

bool CSoundDevice::RemoveFromPlayingList(CSound* sound) {
    CMonitorScope scope(s_RemoveFromPlayingListMonitor);
    // Walking the links rather than the sounds lets the head and inner sounds be unlinked the same
    // way.
    for (CSound** link = &m_pPlayingList; *link; link = &(*link)->m_pNextPlaying) {
        if (*link != sound)
            continue;
        *link = sound->m_pNextPlaying;
        sound->m_pNextPlaying = nullptr;
        // An always-output sound leaving the list ends the lowering: every other listed sound gets
        // its unlowered volume back.
        if (sound->GetAlwaysOutputAtVolume())
            SetLowerVolume(false);
        return true;
    }
    return false;
}

bool CSoundDevice::GetInPlayingList(const CSound* sound) const {
    for (const CSound* s = m_pPlayingList; s; s = s->m_pNextPlaying)
        if (s == sound)
            return true;
    return false;
}

void CSoundDevice::IncrementNumSoundsLoaded(uint32_t bytes) {
    ++m_SoundsLoaded;
    m_BytesLoaded += int32_t(bytes);
    // Peaks only rise; Decrement does not touch them.
    if (m_SoundsLoaded > m_PeakSoundsLoaded)
        m_PeakSoundsLoaded = m_SoundsLoaded;
    if (m_BytesLoaded > m_PeakBytesLoaded)
        m_PeakBytesLoaded = m_BytesLoaded;
}

void CSoundDevice::DecrementNumSoundsLoaded(uint32_t bytes) {
    // A sound with no counted data, such as a copy or a sound not yet read, changes nothing here.
    if (!bytes)
        return;
    --m_SoundsLoaded;
    m_BytesLoaded -= int32_t(bytes);
}
