#pragma once
// One sound effect, held whole by the device's library and played on demand.
// A sound that is asked to play while it still plays starts a copy of itself
// (the copies share its sample data and form a chain it owns), at most one copy
// per device tick. A sound may be loaded at once or by name only, the file then
// being read on first use. Sounds are made and destroyed by the device.

#include <cstdint>

#include "foundation/MemoryPool.h"

class CSoundDevice;

enum CSoundLoadOption { kSoundLoadNow = 0, kSoundLoadDelayed = 1 };
enum CForeceLoadOptions { kForceLoadReadOnly = 0, kForceLoadDecode = 1 };

class CSound : public CPooledClassBase {
public:
    enum : uint32_t {
        kFlagAlwaysOutput   = 0x01,     // keeps its volume while the others are lowered; never dropped by the limit
        kFlagLooped         = 0x08,     // a running loop is not restarted
        kFlagLoaded         = 0x10,
        kFlagMuted          = 0x20,
        kFlagLoadFailed     = 0x40,     // a copy whose source could not load: silent until loaded again
    };

                        CSound();
    virtual bool        ConstructInternal();                    // back to the constructed state; true
    virtual bool        Copy(CSound* source);                   // false: deferred until the source is loaded
    virtual bool        Play(unsigned int flags);               // bit 0: start a copy when already playing
    virtual bool        SetDeviceDependentVolume(int volume) = 0;
    virtual bool        SetFrequency(int frequency);            // loads; whether it differs (nothing is stored)
    virtual bool        SetPan(int pan);                        // loads; false when unchanged
    virtual bool        Stop();                                 // false when it was not playing
    virtual bool        Unload();
    virtual             ~CSound();
    virtual bool        GetPlayingInternal() = 0;
    virtual bool        LoadInternal(const char* fileName, unsigned long openFlags) = 0;

    bool                Load(const char* fileName, bool looped, CSoundLoadOption option, unsigned int openFlags);
    void                ForceLoad(CForeceLoadOptions option);   // decode now, or only read the file into memory
    bool                GetPlaying();                           // a finished sound leaves the playing list
    void                SetVolume(int volume);
    int                 GetVolume() const                       { return m_Volume; }
    int                 GetPan() const                          { return m_Pan; }
    void                SetLooped(bool looped)                  { SetFlag(kFlagLooped, looped); }
    bool                GetLooped() const                       { return (m_Flags & kFlagLooped) != 0; }
    void                SetMuted(bool muted);                   // a muted sound stays stopped when unmuted
    bool                GetMuted() const                        { return (m_Flags & kFlagMuted) != 0; }
    void                SetAlwaysOutputAtVolume(bool on)        { SetFlag(kFlagAlwaysOutput, on); }
    bool                GetAlwaysOutputAtVolume() const         { return (m_Flags & kFlagAlwaysOutput) != 0; }
    void                SetLoaded(bool loaded)                  { SetFlag(kFlagLoaded, loaded); }
    bool                GetLoaded() const                       { return (m_Flags & kFlagLoaded) != 0; }
    bool                GetLoadFailed() const                   { return (m_Flags & kFlagLoadFailed) != 0; }
    void                SetSoundCategory(int category)          { m_Category = category; }
    int                 GetSoundCategory() const                { return m_Category; }
    void                SetSoundListIndex(uint32_t index)       { m_SoundListIndex = index; }
    uint32_t            GetSoundListIndex() const               { return m_SoundListIndex; }
    int                 GetOriginalFrequency();                 // loads first
    int                 GetFrequency() const                    { return m_Frequency; }
    uint32_t            GetDataSize() const                     { return m_DataSize; }
    uint32_t            GetFlags() const                        { return m_Flags; }
    const char*         GetPendingFileName() const              { return m_pPendingFileName; }
    CSound*             GetNextCopy() const                     { return m_pNextCopy; }

    CSound*             GetAnAvailableCopy();                   // null when already asked this tick
    void                DoDelayedLoadNowIfNeeded();
    bool                NeedsDelayedLoad() const                { return m_pPendingFileName || m_pPendingCopySource; }
    void                RemoveFromPlayingList();

protected:
    void                SetDataSize(uint32_t bytes)             { m_DataSize = bytes; }
    void                SetOriginalFrequency(int frequency)     { m_OriginalFrequency = frequency; }

private:
    friend class CSoundDevice;

    void                SetFlag(uint32_t flag, bool on)         { m_Flags = on ? m_Flags | flag : m_Flags & ~flag; }
    void                SetPendingFileName(const char* name);   // a copy of the name; null deletes it

    int32_t             m_Category;
    uint32_t            m_DataSize;                             // 0 for copies
    char*               m_pPendingFileName;                     // owned; set by a delayed load
    CSound*             m_pPendingCopySource;
    uint32_t            m_Flags;
    int32_t             m_Frequency;
    uint32_t            m_LastStartTick;
    CSound*             m_pNextCopy;                            // owned, through the device
    CSound*             m_pNextPlaying;                         // link of the device's playing list
    int32_t             m_OriginalFrequency;
    int32_t             m_Pan;                                  // -10000 left to 10000 right
    uint32_t            m_SoundListIndex;
    int32_t             m_Volume;
};
