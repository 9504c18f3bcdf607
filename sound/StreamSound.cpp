/*
 * Plays long sounds through OpenAL by streaming. Each stream owns a zero-filled record holding a
 * source, a fixed set of buffers and up to two sound readers. Play fills every buffer from the
 * file, queues them and starts a refill thread that calls TimeFunc every 50 ms; each pass reads
 * into the shared data buffer, blends in a second reader and requeues the processed buffers. Every
 * stream and thread works under one reentrant lock. When a stream ends or is stopped, TimeFunc
 * marks it finished, and Update on the main thread ends the refill thread and deletes the readers.
 */
#include "sound/StreamSound.h"

#include <AL/al.h>
#include <SDL.h>
#include <SDL_thread.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/FileBuf.h"
#include "sound/SoundDevice.h"
#include "sound/SoundReader.h"

namespace {

// The one lock of all streams. The holder is atomic because any thread reads
// it to learn whether it already holds the lock; the depth is touched only by
// the holding thread.
SDL_mutex*              mutex = nullptr;
// Zero means no thread holds the lock. LockStreams compares it with the caller's thread id, so a
// thread that already holds the lock only deepens the count, as when Update calls TimeFunc while
// holding it.
std::atomic<uint32_t>   mutex_holder(0);
uint32_t                mutex_count = 0;

// The shared data buffer, used under the lock only; made once, never freed.
unsigned char* DataBuffer() {
    static unsigned char* aldatabuffer = static_cast<unsigned char*>(calloc(1, COpenALStreamSound::kDataBytes));
    return aldatabuffer;
}

// Every stream of the process, so that quitting can silence them all; made
// and destroyed on the main thread only.
CStreamSound*           liveStreams = nullptr;

// The flags given to CSoundReader::Open for both the main and the second reader.
const unsigned int kStreamOpenFlags = 0x410;
const int kRefillMilliseconds = 50;
// A refill waits until at least four buffers' worth of space, processed plus spare, is free, so
// each read covers several buffers at once.
const uint32_t kMinRefillBytes = 4 * COpenALStreamSound::kBufferBytes;

// Takes the lock for one scope.
class CStreamLock {
public:
                CStreamLock()   { CStreamSound::LockStreams(); }
                ~CStreamLock()  { CStreamSound::UnlockStreams(); }
};

// The OpenAL format for the reader's layout; any channel count other than one or two gives 0.
ALenum FormatFor(const CWaveFormatEx& format) {
    const bool eight = format.m_BitsPerSample == 8;
    switch (format.m_Channels) {
    case 1:  return eight ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    case 2:  return eight ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    default: return 0;
    }
}

// The byte that pads the last fill with silence: 128 is the midpoint of unsigned 8-bit samples,
// and 0 is silence for signed 16-bit samples.
unsigned char SilenceFor(ALenum format) {
    return format == AL_FORMAT_MONO8 || format == AL_FORMAT_STEREO8 ? 128 : 0;
}

// The body of each stream's refill thread. The stop flag is read under the lock, then the lock is
// dropped before TimeFunc, which takes it again, and before the sleep, so other threads can get in
// between passes.
int RefillThread(void* record) {
    COpenALStreamSound* stream = static_cast<COpenALStreamSound*>(record);
    for (;;) {
        {
            CStreamLock lock;
            if (stream->m_ThreadStop)
                break;
        }
        CStreamSound::TimeFunc(stream);
        SDL_Delay(kRefillMilliseconds);
    }
    return 0;
}

} // namespace

void CStreamSound::LockStreams() {
    const uint32_t self = SDL_ThreadID();
    if (mutex_holder.load() != self) {
        SDL_mutexP(mutex);
        mutex_holder.store(self);
    }
    ++mutex_count;
}

void CStreamSound::UnlockStreams() {
    // Only the outermost unlock clears the holder and releases the mutex; lock, lock, unlock
    // leaves the count at 1 and the mutex held.
    if (--mutex_count == 0) {
        mutex_holder.store(0);
        SDL_mutexV(mutex);
    }
}

// Adds the device master volume, clamps the sum to -10000..0 and maps it to a linear gain: 0 gives
// 3333 x 0.00030003, about 1.0; -1000 gives about 0.70; -3333 and below give 0.
float CStreamSound::GainForVolume(int volume) {
    const CSoundDevice* device = CSoundDevice::Instance();
    int combined = volume + (device ? device->GetMasterVolume() : 0);
    if (combined < -10000)
        combined = -10000;
    if (combined > 0)
        combined = 0;
    return combined > -3333 ? float(combined + 3333) * 0.00030003f : 0.0f;
}

// The record is calloc'ed, so its flags, counts and pointers start at zero. If that fails the
// record stays null and every method returns early, but the stream is still on the live list.
CStreamSound::CStreamSound(bool)
    : m_pRecord(static_cast<COpenALStreamSound*>(calloc(1, sizeof(COpenALStreamSound)))), m_pNextLive(liveStreams) {
    liveStreams = this;
    if (!mutex)
        mutex = SDL_CreateMutex();      // first made on the main thread, before any refill thread
    DataBuffer();
    if (!m_pRecord)
        return;
    alGenSources(1, &m_pRecord->m_Source);
    alGenBuffers(COpenALStreamSound::kNumBuffers, m_pRecord->m_Buffers);
}

CStreamSound::~CStreamSound() {
    // Walks pointers to the links, so unlinking the head needs no special case.
    for (CStreamSound** link = &liveStreams; *link; link = &(*link)->m_pNextLive)
        if (*link == this) {
            *link = m_pNextLive;
            break;
        }
    if (!m_pRecord)
        return;
    Stop();
    // A stream that ended by itself still has its refill thread until the next
    // Update; it must be gone before the record is freed.
    JoinRefillThread();
    // Sources, buffers and readers are released under the lock, and the record pointer is cleared
    // there too; the memory itself is freed after the lock is dropped.
    COpenALStreamSound* r = m_pRecord;
    {
        CStreamLock lock;
        alSourceStop(r->m_Source);
        alSourcei(r->m_Source, AL_BUFFER, 0);
        alDeleteSources(1, &r->m_Source);
        alDeleteBuffers(COpenALStreamSound::kNumBuffers, r->m_Buffers);
        delete r->m_pReader;
        delete r->m_pSecondReader;
        m_pRecord = nullptr;
    }
    free(r);
}

// Sets the stop flag under the lock but waits outside it. The thread must take the lock once more
// to see the flag and leave, so waiting while holding it would never return.
void CStreamSound::JoinRefillThread() {
    COpenALStreamSound* r = m_pRecord;
    {
        CStreamLock lock;
        r->m_ThreadStop = 1;
    }
    if (r->m_pThread) {
        SDL_WaitThread(r->m_pThread, nullptr);
        r->m_pThread = nullptr;
    }
}

void CStreamSound::StopAll() {
    for (CStreamSound* stream = liveStreams; stream; stream = stream->m_pNextLive)
        if (stream->m_pRecord) {
            stream->Stop();
            stream->JoinRefillThread();
        }
}

bool CStreamSound::Play(const char* fileName, uint32_t startOffset, bool loop) {
    COpenALStreamSound* r = m_pRecord;
    if (!r || !fileName || !fileName[0])
        return false;
    Stop();                             // before the lock: the refill thread must be able to finish
    CStreamLock lock;
    delete r->m_pReader;
    r->m_pReader = nullptr;
    r->m_Finished = 0;
    delete r->m_pSecondReader;
    r->m_pSecondReader = nullptr;

    CFileBuf::LoadOrderLogBeginLoadSession("Stream sound");
    r->m_pReader = CSoundReader::Open(fileName, kStreamOpenFlags);
    CFileBuf::LoadOrderLogEndSession();
    if (!r->m_pReader) {
        r->m_Finished = 1;
        return false;
    }
    CWaveFormatEx format;
    r->m_pReader->GetFormat(&format);
    // Only 16-bit data is reordered from little-endian to machine order before upload.
    r->m_ConvertSamples = format.m_BitsPerSample == 16;
    r->m_SampleRate = format.m_SamplesPerSec;
    r->m_Format = FormatFor(format);
    r->m_TotalBytes = r->m_pReader->GetSize();
    r->m_Loop = loop;
    r->m_DrainBytes = 0;
    // A start offset past the end leaves nothing to play; a total of 1,000 with offset 400 leaves
    // 600.
    r->m_RemainingBytes = startOffset < r->m_TotalBytes ? r->m_TotalBytes - startOffset : 0;
    r->m_EndReached = 0;
    r->m_SpareCount = 0;

    alSourceStop(r->m_Source);
    alSourcei(r->m_Source, AL_BUFFER, 0);

    unsigned char* data = DataBuffer();
    uint32_t n = r->m_RemainingBytes < COpenALStreamSound::kDataBytes ? r->m_RemainingBytes : COpenALStreamSound::kDataBytes;
    if (startOffset)
        r->m_pReader->Seek(startOffset);
    uint32_t got = n ? r->m_pReader->Read(data, n) : 0;
    r->m_RemainingBytes -= got;
    // If the whole rest fits in the first fill, or nothing could be read, the end is already
    // reached. DrainBytes takes the real byte count, and the rest is padded with silence so every
    // buffer uploads full.
    if (!r->m_RemainingBytes || !got) {
        r->m_DrainBytes = int32_t(got);
        r->m_EndReached = 1;
        if (got < COpenALStreamSound::kDataBytes) {
            memset(data + got, SilenceFor(r->m_Format), COpenALStreamSound::kDataBytes - got);
            got = COpenALStreamSound::kDataBytes;
        }
    }
    if (r->m_ConvertSamples) {
        // Drops an odd trailing byte, so only whole 16-bit samples are converted.
        got &= ~1u;
        LittleEndianSamplesToMachineOrder(data, got / 2);
    }
    for (uint32_t i = 0; i < COpenALStreamSound::kNumBuffers; ++i)
        alBufferData(r->m_Buffers[i], r->m_Format, data + i * COpenALStreamSound::kBufferBytes,
                     COpenALStreamSound::kBufferBytes, ALsizei(r->m_SampleRate));

    // A thread kept from an earlier play is reused; if a new one cannot be created, the process
    // exits.
    if (!r->m_pThread) {
        r->m_ThreadStop = 0;
        r->m_pThread = SDL_CreateThread(RefillThread, r);
        if (!r->m_pThread)
            exit(-1);
    }
    alSourcef(r->m_Source, AL_GAIN, GainForVolume(r->m_Volume));
    alSourcei(r->m_Source, AL_BUFFER, 0);
    alSourceQueueBuffers(r->m_Source, COpenALStreamSound::kNumBuffers, r->m_Buffers);
    alSourcePlay(r->m_Source);
    r->m_Playing = 1;
    return true;
}

// Runs on the refill thread, and also from Update on the main thread once the stream is finished.
void CStreamSound::TimeFunc(COpenALStreamSound* r) {
    CStreamLock lock;
    if (!r || !r->m_Playing)
        return;
    ALint processedNow = 0, queued = 0;
    alGetSourcei(r->m_Source, AL_BUFFERS_PROCESSED, &processedNow);
    alGetSourcei(r->m_Source, AL_BUFFERS_QUEUED, &queued);
    // Spare buffers were unqueued on an earlier pass but left unfilled, so they count as free
    // space too; 5 processed and 2 spare give want = 7 buffers' worth.
    const uint32_t processed = uint32_t(processedNow) + r->m_SpareCount;
    const uint32_t want = processed * COpenALStreamSound::kBufferBytes;
    if (r->m_DrainBytes > 0)
        r->m_DrainBytes -= int32_t(want);

    // At the end, a looping stream rewinds its reader, and the second one only when it follows the
    // first, then refills on this same pass. Otherwise the stream finishes only once the source
    // has nothing left to play.
    if (r->m_EndReached && !r->m_Finished) {
        if (r->m_Loop) {
            r->m_EndReached = 0;
            r->m_RemainingBytes = r->m_TotalBytes;
            r->m_pReader->Seek(0);
            if (r->m_pSecondReader && !r->m_SecondIndependent)
                r->m_pSecondReader->Seek(0);
        } else {
            // Over once the source has played everything queued: it stopped, or
            // every buffer still on the queue is processed.
            ALint state = AL_STOPPED;
            alGetSourcei(r->m_Source, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING || processedNow >= queued)
                r->m_Finished = 1;
        }
    }
    if (r->m_Finished) {
        alSourceStop(r->m_Source);
        r->m_Playing = 0;
        r->m_EndReached = 0;
        return;
    }
    // Too little free space to be worth a read, or the data is used up: what is queued stays as it
    // is.
    if (want < kMinRefillBytes || r->m_EndReached)
        return;

    unsigned char* data = DataBuffer();
    // The position before the read is where the second reader is first moved to, so a following
    // second file blends in step with the first.
    const uint32_t position = r->m_pReader->GetPosition();
    uint32_t got = r->m_pReader->RingBufferRead(data, want, data + want, 0);
    if (r->m_ConvertSamples) {
        got &= ~1u;
        LittleEndianSamplesToMachineOrder(data, got / 2);
    }
    if (r->m_pSecondReader) {
        if (!r->m_SecondIndependent && !r->m_SecondSynchronised) {
            r->m_SecondSynchronised = 1;
            r->m_pSecondReader->Seek(position);
        }
        r->m_pSecondReader->RingBufferReadAndBlend(data, want, data + want, 0, r->m_SecondRatio);
    }
    r->m_RemainingBytes = got < r->m_RemainingBytes ? r->m_RemainingBytes - got : 0;

    ALuint refill[COpenALStreamSound::kNumBuffers];
    uint32_t count = 0;
    // Spare buffers come first, then the newly processed ones unqueued after them. The total never
    // passes the buffer count, since spares are off the queue and processed ones are on it.
    for (uint32_t i = 0; i < r->m_SpareCount; ++i)
        refill[count++] = r->m_SpareBuffers[i];
    const uint32_t taken = processed - r->m_SpareCount;
    if (taken) {
        alSourceUnqueueBuffers(r->m_Source, ALsizei(taken), refill + count);
        count += taken;
    }
    uint32_t filled = 0, offset = 0;
    // Each buffer takes up to one buffer's bytes. 2.5 buffers of data into 5 free buffers fills
    // three, the last half full, and keeps two as spares for the next pass.
    while (filled < count && offset < got) {
        const uint32_t bytes = got - offset < COpenALStreamSound::kBufferBytes ? got - offset
                                                                              : COpenALStreamSound::kBufferBytes;
        alBufferData(refill[filled], r->m_Format, data + offset, ALsizei(bytes), ALsizei(r->m_SampleRate));
        offset += bytes;
        ++filled;
    }
    if (filled)
        alSourceQueueBuffers(r->m_Source, ALsizei(filled), refill);
    r->m_SpareCount = count - filled;
    for (uint32_t i = 0; i < r->m_SpareCount; ++i)
        r->m_SpareBuffers[i] = refill[filled + i];

    ALint state = AL_STOPPED;
    alGetSourcei(r->m_Source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && got)
        alSourcePlay(r->m_Source);          // the queue had run dry
    // DrainBytes starts as the shared buffer's size less this read's shortfall, and each later
    // pass subtracts the space it finds free.
    if ((!r->m_RemainingBytes || !got) && !r->m_EndReached) {
        r->m_DrainBytes = int32_t(COpenALStreamSound::kDataBytes - (want - got));
        r->m_EndReached = 1;
    }
}

// Main-thread step. A finished stream goes once more through TimeFunc, which stops the source and
// clears the playing flag; then its refill thread is stopped and joined, and both readers are
// deleted.
void CStreamSound::Update() {
    COpenALStreamSound* r = m_pRecord;
    if (!r)
        return;
    {
        CStreamLock lock;
        if (r->m_Finished && r->m_pReader)
            TimeFunc(r);
    }
    // Outside the lock: the refill thread takes it once more to end.
    bool finished;
    {
        CStreamLock lock;
        finished = r->m_Finished != 0;
        if (finished)
            r->m_ThreadStop = 1;
    }
    if (!finished)
        return;
    if (r->m_pThread) {
        SDL_WaitThread(r->m_pThread, nullptr);
        r->m_pThread = nullptr;
    }
    CStreamLock lock;
    delete r->m_pReader;
    r->m_pReader = nullptr;
    delete r->m_pSecondReader;
    r->m_pSecondReader = nullptr;
}

// Marks the stream finished, then drives Update until the playing flag clears.
void CStreamSound::Stop() {
    COpenALStreamSound* r = m_pRecord;
    if (!r)
        return;
    {
        CStreamLock lock;
        if (!r->m_Playing)
            return;
        r->m_Finished = 1;
    }
    while (IsPlaying())
        Update();
}

// Any earlier second reader is first promoted to be the main one. The new file is kept only when
// it has the main stream's OpenAL format and rate, is 16-bit, and a main reader exists; otherwise
// it is deleted and false is returned.
bool CStreamSound::PlayMixed(const char* fileName, float ratio, bool independent) {
    StopSecondBuffer();
    COpenALStreamSound* r = m_pRecord;
    if (!r || !fileName || !fileName[0])
        return false;
    CStreamLock lock;
    r->m_SecondRatio = ratio;
    r->m_pSecondReader = CSoundReader::Open(fileName, kStreamOpenFlags);
    if (!r->m_pSecondReader)
        return false;
    r->m_SecondIndependent = independent;
    r->m_SecondSynchronised = 0;
    CWaveFormatEx format;
    r->m_pSecondReader->GetFormat(&format);
    // The blend reads 16-bit samples: 8-bit music is not mixed.
    if (FormatFor(format) == r->m_Format && format.m_SamplesPerSec == r->m_SampleRate &&
        format.m_BitsPerSample == 16 && r->m_pReader)
        return true;
    delete r->m_pSecondReader;
    r->m_pSecondReader = nullptr;
    return false;
}

bool CStreamSound::SetSecondBufferRatio(float ratio) {
    if (!m_pRecord)
        return false;
    CStreamLock lock;
    m_pRecord->m_SecondRatio = ratio;
    return true;
}

// Makes the second reader the main one and deletes the old main reader, so the stream carries on
// with the blended-in file from where it had read. With no second reader, nothing changes.
bool CStreamSound::StopSecondBuffer() {
    COpenALStreamSound* r = m_pRecord;
    if (!r)
        return false;
    CStreamLock lock;
    if (r->m_pSecondReader) {
        delete r->m_pReader;
        r->m_pReader = r->m_pSecondReader;
        r->m_pSecondReader = nullptr;
    }
    return true;
}

void CStreamSound::SetVolume(int volume) {
    if (!m_pRecord)
        return;
    CStreamLock lock;
    m_pRecord->m_Volume = volume;
    alSourcef(m_pRecord->m_Source, AL_GAIN, GainForVolume(volume));
}

int CStreamSound::GetVolume() const {
    if (!m_pRecord)
        return 0;
    CStreamLock lock;
    return m_pRecord->m_Volume;
}

void CStreamSound::SetMute(bool mute) {
    if (!m_pRecord)
        return;
    CStreamLock lock;
    alSourcef(m_pRecord->m_Source, AL_GAIN, mute ? 0.0f : GainForVolume(m_pRecord->m_Volume));
}

bool CStreamSound::GetMute() const {
    if (!m_pRecord)
        return false;
    CStreamLock lock;
    ALfloat gain = 0.0f;
    alGetSourcef(m_pRecord->m_Source, AL_GAIN, &gain);
    // A gain at or below 1e-11 counts as muted, so a volume of -3333 or lower, whose gain is 0,
    // also reads as muted.
    return gain <= 1e-11f;
}

void CStreamSound::SetPan(int pan) {
    if (!m_pRecord)
        return;
    CStreamLock lock;
    m_pRecord->m_Pan = pan;
    // Pan moves the source along x; 10000 puts it at 1.0 and -5000 at -0.5.
    alSource3f(m_pRecord->m_Source, AL_POSITION, float(pan) * 0.0001f, 0.0f, 0.0f);
}

// Under the lock, unlike the flag's other readers of old: the refill thread writes it.
bool CStreamSound::IsPlaying() const {
    if (!m_pRecord)
        return false;
    CStreamLock lock;
    return m_pRecord->m_Playing != 0;
}

uint32_t CStreamSound::GetCurrentPosition() const {
    COpenALStreamSound* r = m_pRecord;
    if (!r)
        return 0;
    CStreamLock lock;
    if (r->m_Finished)
        return 0;
    ALint queued = 0, processed = 0;
    alGetSourcei(r->m_Source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(r->m_Source, AL_BUFFERS_PROCESSED, &processed);
    // Bytes read from the file, less those still waiting: queued minus processed minus spare
    // buffers, each kBufferBytes long. A total of 1,000,000 with 600,000 remaining and 100,000
    // waiting gives 300,000; a negative result reads as 0.
    const int64_t waiting = (int64_t(queued) - processed - int64_t(r->m_SpareCount)) * COpenALStreamSound::kBufferBytes;
    const int64_t position = int64_t(r->m_TotalBytes) - r->m_RemainingBytes - waiting;
    return position > 0 ? uint32_t(position) : 0;
}

float CStreamSound::GetLengthInSeconds() const {
    if (!m_pRecord)
        return 0.0f;
    CStreamLock lock;
    // 0 once Update has deleted the readers.
    return m_pRecord->m_pReader ? m_pRecord->m_pReader->GetNumSeconds() : 0.0f;
}
