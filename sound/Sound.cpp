/*
 * The part of a sound effect that does not depend on the audio library: loading at once or later
 * by file name, playing through a chain of copies, and the volume, pan and mute state. The library
 * subclass supplies LoadInternal, GetPlayingInternal and SetDeviceDependentVolume. Play,
 * SetVolume, SetPan and SetFrequency first run any deferred load, so a delayed sound reads its
 * file at first use, and a copy that is waiting on an unloaded source copies it then. Play puts
 * the sound at the head of the device's playing list; Stop, GetPlaying and the next Play take it
 * out again.
 */
#include "sound/Sound.h"

#include <cstring>

#include "foundation/FileBuf.h"
#include "foundation/JString.h"
#include "foundation/PerformanceMonitor.h"
#include "sound/SoundDevice.h"

namespace {

CPerformanceMonitor s_PlaySoundMonitor("PlaySound");
CPerformanceMonitor s_PlaySoundCopyMonitor("PlaySoundCopy");
CPerformanceMonitor s_GetAnAvailableCopyMonitor("Sound_GetAnAvailableCopy");
CPerformanceMonitor s_CopyMonitor("Sound_Copy");
CPerformanceMonitor s_LoadingMonitor("LoadingSoundAndDecompressing");
CPerformanceMonitor s_ReadingMonitor("ReadingSoundData");

// The frequency a sound has until a load or a copy gives it another; ConstructInternal returns to
// it.
const int kDefaultFrequency = 22050;

// The registered device, which is null before one registers.
CSoundDevice* Device() { return CSoundDevice::Instance(); }

} // namespace

CSound::CSound()
    : m_Category(0), m_DataSize(0), m_pPendingFileName(nullptr), m_pPendingCopySource(nullptr), m_Flags(0),
      m_Frequency(kDefaultFrequency), m_LastStartTick(0), m_pNextCopy(nullptr), m_pNextPlaying(nullptr),
      m_OriginalFrequency(kDefaultFrequency), m_Pan(0), m_SoundListIndex(0xFFFFFFFFu), m_Volume(0) {}

CSound::~CSound() { delete[] m_pPendingFileName; }

// Resets the playback state but keeps the pending file name, the pending copy source and the sound
// list index; Load and Copy set those themselves afterwards.
bool CSound::ConstructInternal() {
    m_Frequency = m_OriginalFrequency = kDefaultFrequency;
    m_Volume = 0;
    m_DataSize = 0;
    m_Category = 0;
    m_LastStartTick = 0;
    m_pNextCopy = nullptr;
    m_pNextPlaying = nullptr;
    m_Pan = 0;
    m_Flags &= ~(kFlagLooped | kFlagMuted | kFlagLoaded | kFlagAlwaysOutput | kFlagLoadFailed);
    return true;
}

void CSound::SetPendingFileName(const char* name) {
    // The new copy is made before the old name is freed, so passing the current name, or text
    // inside it, still copies readable text.
    char* copy = nullptr;
    if (name) {
        const size_t length = strlen(name);
        copy = new char[length + 1];
        memcpy(copy, name, length + 1);
    }
    delete[] m_pPendingFileName;
    m_pPendingFileName = copy;
}

void CSound::RemoveFromPlayingList() {
    if (CSoundDevice* device = Device())
        device->RemoveFromPlayingList(this);
}

bool CSound::Play(unsigned int flags) {
    CMonitorScope scope(s_PlaySoundMonitor);
    CSoundDevice* device = Device();
    // Taking the sound out first keeps it in the list at most once, and leaves it out of the count
    // below.
    RemoveFromPlayingList();
    if (GetMuted() || !device)
        return false;
    // Beyond the limit the new sound is dropped; nothing already playing is stopped.
    if (!GetAlwaysOutputAtVolume() && device->GetNumSoundsPlaying(m_Category) >= device->GetMaxSimultaneousSounds())
        return false;
    DoDelayedLoadNowIfNeeded();
    if (GetLoadFailed())
        return false;
    // With bit 0 set and the sound still sounding, the request goes to GetAnAvailableCopy, and
    // this call reports false whether or not a copy starts.
    if ((flags & 1) && GetPlayingInternal()) {
        CMonitorScope copyScope(s_PlaySoundCopyMonitor);
        if (CSound* copy = GetAnAvailableCopy())
            copy->Play(flags);
        return false;
    }
    if (GetLooped() && GetPlayingInternal())
        return false;
    // Applies the stored volume again so that the device's current lowering and master volume take
    // effect for this start.
    SetVolume(m_Volume);
    device->AddSoundToPlayingList(this);
    return true;
}

CSound* CSound::GetAnAvailableCopy() {
    CMonitorScope scope(s_GetAnAvailableCopyMonitor);
    CSoundDevice* device = Device();
    // The tick stamp allows one hand-out per sound per tick and also ends the recursion: when this
    // returns the sound itself, Play on that sound calls back here and gets null. Copies start at
    // tick 0, below the device's first tick of 1.
    if (m_LastStartTick >= device->GetTicCounter())
        return nullptr;
    m_LastStartTick = device->GetTicCounter();
    // A sound that is sounding (or muted) passes the request down its chain. Example: A and its
    // copy B both play and B's copy C is idle, so A goes to B, B goes to C, and C is returned.
    // Over the limit, or when creating or copying fails, the sound itself is returned.
    if (device->GetNumSoundsPlaying(m_Category) < device->GetMaxSimultaneousSounds() &&
        (GetMuted() || GetPlayingInternal())) {
        if (!m_pNextCopy) {
            m_pNextCopy = device->CreateSound();
            if (!m_pNextCopy)
                return this;
            if (!m_pNextCopy->Copy(this)) {
                device->DestroySound(m_pNextCopy);
                m_pNextCopy = nullptr;
                return this;
            }
        }
        return m_pNextCopy->GetAnAvailableCopy();
    }
    return this;
}

bool CSound::Copy(CSound* source) {
    CMonitorScope scope(s_CopyMonitor);
    // The unloaded source is only remembered. GetAnAvailableCopy then destroys this copy; a copy
    // that is kept copies the source later, in DoDelayedLoadNowIfNeeded.
    if (source->NeedsDelayedLoad()) {
        m_pPendingCopySource = source;
        return false;
    }
    // Unload destroys this sound's own chain of copies and gives any counted data back to the
    // device before the fields are overwritten.
    Unload();
    ConstructInternal();
    m_Category = source->m_Category;
    SetPendingFileName(source->m_pPendingFileName);
    m_pPendingCopySource = source->m_pPendingCopySource;
    m_Flags = source->m_Flags;
    m_Frequency = source->m_Frequency;
    m_OriginalFrequency = source->m_OriginalFrequency;
    m_Pan = source->m_Pan;
    m_SoundListIndex = source->m_SoundListIndex;
    m_Volume = source->m_Volume;
    m_LastStartTick = 0;
    m_DataSize = 0;                     // the sample data stays the source's
    m_pNextCopy = nullptr;
    m_pNextPlaying = nullptr;
    // The copy starts unmuted, unlooped and centred at the source's volume, whatever flags and pan
    // were copied.
    SetMuted(false);
    SetVolume(m_Volume);
    SetPan(0);
    SetLooped(false);
    SetFrequency(m_OriginalFrequency);
    return true;
}

bool CSound::Load(const char* fileName, bool looped, CSoundLoadOption option, unsigned int openFlags) {
    Stop();
    // A reload gives the old data back to the device's counts first.
    if (m_DataSize && Device())
        Device()->DecrementNumSoundsLoaded(m_DataSize);
    ConstructInternal();
    // A delayed load only records the name. kFlagLoaded stays clear and nothing is counted until
    // the file is read at first use.
    if (option == kSoundLoadDelayed) {
        SetPendingFileName(fileName);
        SetLooped(looped);
        return true;
    }
    // On failure the sound stays reset and unloaded, and keeps whatever pending name it had.
    if (!LoadInternal(fileName, openFlags))
        return false;
    SetLoaded(true);
    SetLooped(looped);
    if (Device())
        Device()->IncrementNumSoundsLoaded(m_DataSize);
    // Clearing the pending state here keeps the setters below from starting another delayed load.
    SetPendingFileName(nullptr);
    m_pPendingCopySource = nullptr;
    SetVolume(0);
    SetPan(0);
    SetFrequency(m_OriginalFrequency);
    return true;
}

void CSound::DoDelayedLoadNowIfNeeded() {
    if (m_pPendingFileName) {
        CMonitorScope scope(s_LoadingMonitor);
        // Load copies nothing from the name before it is done with it, so the
        // pending name itself can be handed over.
        char* name = m_pPendingFileName;
        // Clearing the field also keeps the SetVolume, SetPan and SetFrequency calls inside Load
        // from starting this same load again.
        m_pPendingFileName = nullptr;
        // If Load set the field again, that name is kept and this one is freed.
        if (!Load(name, GetLooped(), kSoundLoadNow, 0) && !m_pPendingFileName)
            m_pPendingFileName = name;          // a failed load tries the file again at the next use
        else
            delete[] name;
    }
    if (m_pPendingCopySource) {
        CSound* source = m_pPendingCopySource;
        m_pPendingCopySource = nullptr;
        source->DoDelayedLoadNowIfNeeded();
        if (source->NeedsDelayedLoad()) {
            // The source could not load (it tries its file again at its own
            // next use). Copying it now would only leave this copy waiting on it
            // again, and every setter below would ask once more without end:
            // the copy stays silent instead, and asks no more.
            SetFlag(kFlagLoadFailed, true);
            return;
        }
        // Settings given to this copy while it waited are saved here, because Copy replaces them
        // with the source's; they are applied again afterwards.
        const uint32_t flags = m_Flags;
        const int pan = m_Pan;
        const int volume = m_Volume;
        m_pPendingCopySource = nullptr;
        Copy(source);
        SetLooped((flags & kFlagLooped) != 0);
        SetVolume(volume);
        SetMuted((flags & kFlagMuted) != 0);
        SetAlwaysOutputAtVolume((flags & kFlagAlwaysOutput) != 0);
        SetPan(pan);
    }
}

void CSound::ForceLoad(CForeceLoadOptions option) {
    if (option == kForceLoadDecode) {
        DoDelayedLoadNowIfNeeded();
        return;
    }
    // The read-only option has nothing to do without a pending name, or when that name already
    // refers to a file buffer in memory.
    if (!m_pPendingFileName || CFileBuf::GetFileBufFromFileName(m_pPendingFileName))
        return;
    CMonitorScope scope(s_ReadingMonitor);
    CMemFileBuf* buffer = CMemFileBuf::CreateFromFile(m_pPendingFileName, 4);
    if (!buffer)
        return;
    const CJString name = CFileBuf::GetFileBufAsFileName(buffer, m_pPendingFileName);
    // The pending name now refers to the buffer in memory, so the later load reads from memory,
    // and Unload releases that buffer. The text is copied because the string goes out of scope.
    SetPendingFileName(name.GetCharPtr());
}

bool CSound::GetPlaying() {
    if (GetPlayingInternal())
        return true;
    // The library reports the sound finished. It leaves the device's list here, and this is how
    // finished sounds are pruned.
    RemoveFromPlayingList();
    return false;
}

bool CSound::Stop() {
    if (!GetPlaying())
        return false;
    RemoveFromPlayingList();
    return true;
}

void CSound::SetVolume(int volume) {
    // The file is read first: a load sets the volume of its own.
    DoDelayedLoadNowIfNeeded();
    m_Volume = volume;
    CSoundDevice* device = Device();
    if (!device)
        return;
    // m_Volume keeps the unadjusted value. For example, -1000 while lowered gives -1400 before the
    // master volume and effects ratio are applied, the same sum SetLowerVolume uses.
    const int effective = GetAlwaysOutputAtVolume() ? volume : volume + device->GetLowerVolumeOffset();
    SetDeviceDependentVolume(device->AdjustForSFXVolume(effective));
}

void CSound::SetMuted(bool muted) {
    if (GetMuted() == muted)
        return;
    if (muted) {
        Stop();
        SetFlag(kFlagMuted, true);
    } else {
        Play(0);                        // muted still: only leaves the playing list
        SetFlag(kFlagMuted, false);
    }
}

bool CSound::SetPan(int pan) {
    DoDelayedLoadNowIfNeeded();
    if (pan == m_Pan)
        return false;
    // Only the stored value changes; the result says whether it changed.
    m_Pan = pan;
    return true;
}

bool CSound::SetFrequency(int frequency) {
    DoDelayedLoadNowIfNeeded();
    return frequency != m_Frequency;
}

int CSound::GetOriginalFrequency() {
    DoDelayedLoadNowIfNeeded();
    return m_OriginalFrequency;
}

bool CSound::Unload() {
    Stop();
    if (m_DataSize && Device())
        Device()->DecrementNumSoundsLoaded(m_DataSize);
    m_DataSize = 0;
    SetLoaded(false);
    if (m_pPendingFileName)
        CFileBuf::DeleteFileBufReferencedInFileName(m_pPendingFileName);
    SetPendingFileName(nullptr);
    m_pPendingCopySource = nullptr;
    if (m_pNextCopy) {
        // DestroySound unloads the copy first, which destroys that copy's own next copy, so the
        // whole chain is freed.
        Device()->DestroySound(m_pNextCopy);
        m_pNextCopy = nullptr;
    }
    return true;
}
