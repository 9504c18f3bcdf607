#pragma once
// Streamed music: one file played through one OpenAL source fed by a queue of
// ten 10,000-byte buffers, which a refill thread of the stream's own tops up
// every 50 ms. A stream may loop its file, and may read a second file of the
// same format in step with the first and blend it in at a changing ratio (the
// music mixer's cross-fades). Every stream of the process shares one recursive
// lock and one 100,000-byte data buffer; nobody waits for a refill thread while
// holding the lock.

#include <cstdint>

class CSoundReader;
struct SDL_Thread;

// The state of one stream; all zero when made. Fields are read and written
// under the stream lock only.
struct COpenALStreamSound {
    static const uint32_t kNumBuffers = 10;
    static const uint32_t kBufferBytes = 10000;
    static const uint32_t kDataBytes = kNumBuffers * kBufferBytes;

    int32_t             m_Volume;
    int32_t             m_Pan;
    int32_t             m_Playing;
    int32_t             m_ThreadStop;
    SDL_Thread*         m_pThread;
    CSoundReader*       m_pReader;                  // owned
    CSoundReader*       m_pSecondReader;            // owned; the file blended in
    int32_t             m_SecondIndependent;        // not kept at the primary's position
    int32_t             m_SecondSynchronised;       // already moved to the primary's position
    float               m_SecondRatio;              // weight of the primary: 1 all primary, 0 all second
    uint32_t            m_TotalBytes;
    uint32_t            m_RemainingBytes;
    uint32_t            m_Source;
    uint32_t            m_Buffers[kNumBuffers];
    uint32_t            m_SpareBuffers[kNumBuffers];    // off the queue, not refilled: no data was left
    uint32_t            m_SpareCount;
    int32_t             m_DrainBytes;
    int32_t             m_Finished;
    int32_t             m_EndReached;
    int32_t             m_Loop;
    int32_t             m_ConvertSamples;
    uint32_t            m_SampleRate;
    int32_t             m_Format;
};

class CStreamSound {
public:
    explicit            CStreamSound(bool unused = true);
                        ~CStreamSound();
                        CStreamSound(const CStreamSound&) = delete;
    CStreamSound&       operator=(const CStreamSound&) = delete;

    bool                Play(const char* fileName, uint32_t startOffset, bool loop);   // stops first
    void                Stop();                                 // ends the stream now; the thread is joined
    void                Update();                               // the owner's service call, every update
    bool                PlayMixed(const char* fileName, float ratio, bool independent);  // same format and rate only
    bool                SetSecondBufferRatio(float ratio);
    bool                StopSecondBuffer();                     // the second file becomes the primary

    void                SetVolume(int volume);                  // with the master volume, without the effects ratio
    int                 GetVolume() const;
    void                SetMute(bool mute);                     // the stored volume is kept
    bool                GetMute() const;
    void                Pause()                                 { SetMute(true); }
    void                Resume()                                { SetMute(false); }
    void                SetPan(int pan);
    bool                IsPlaying() const;
    bool                GetPlaying() const                      { return IsPlaying(); }
    uint32_t            GetCurrentPosition() const;             // bytes into the file of what is heard now
    float               GetLengthInSeconds() const;
    void                SetCurrentPosition(uint32_t)            {}
    void                SetFrequency(uint32_t)                  {}

    COpenALStreamSound* GetRecord() const                       { return m_pRecord; }   // for tests and tools

    static float        GainForVolume(int volume);              // volume + master, clamped; 0 when silent
    static void         TimeFunc(COpenALStreamSound* record);   // one refill step
    static void         LockStreams();                          // recursive
    static void         UnlockStreams();
    static void         StopAll();                              // every stream stopped, every refill thread joined

private:
    void                JoinRefillThread();

    COpenALStreamSound* m_pRecord;                              // owned
    CStreamSound*       m_pNextLive;                            // the chain of every stream in the process
};
