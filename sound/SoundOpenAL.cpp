#include "sound/SoundOpenAL.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>

#include "foundation/ByteOrder.h"
#include "foundation/Platform.h"
#include "sound/SoundReader.h"

namespace {

// Sources belong to the context they were made in. Each opening of the device
// starts a new session, so a sound made in an earlier one never reaches a
// source of the new context that happens to carry the same name.
uint32_t s_Session = 0;

// The longest sound effect held whole: a damaged header cannot ask for more.
const uint64_t kMaxEffectSeconds = 600;

// The library format for a channel count and depth; 0 for anything else.
ALenum ALFormatFor(const CWaveFormatEx& format) {
    const bool eight = format.m_BitsPerSample == 8;
    switch (format.m_Channels) {
    case 1:  return eight ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    case 2:  return eight ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    default: return 0;
    }
}

// Effects are loaded one at a time on the main thread. The block of the last
// load is kept for the next one, up to a size, which spares the page faults of
// a fresh block for every file.
const uint32_t kKeptLoadBlock = 4 << 20;
unsigned char* s_pLoadBlock = nullptr;
uint32_t s_LoadBlockSize = 0;

unsigned char* TakeLoadBlock(uint32_t size) {
    if (s_pLoadBlock && s_LoadBlockSize >= size) {
        unsigned char* block = s_pLoadBlock;
        s_pLoadBlock = nullptr;
        return block;
    }
    return static_cast<unsigned char*>(malloc(size ? size : 1));
}

void GiveLoadBlock(unsigned char* block, uint32_t size) {
    if (size > kKeptLoadBlock || (s_pLoadBlock && s_LoadBlockSize >= size)) {
        free(block);
        return;
    }
    free(s_pLoadBlock);
    s_pLoadBlock = block;
    s_LoadBlockSize = size;
}

} // namespace

// ---------------------------------------------------------------- device

CSoundDeviceOpenAL::CSoundDeviceOpenAL() : m_pDevice(nullptr), m_pContext(nullptr) {}

CSoundDeviceOpenAL::~CSoundDeviceOpenAL() {}

bool CSoundDeviceOpenAL::StartupSoundSystem() {
    CSoundDevice::StartupSoundSystem();
    if (m_pContext)
        return true;
    m_pDevice = alcOpenDevice(nullptr);
    if (!m_pDevice)
        return false;
    m_pContext = alcCreateContext(m_pDevice, nullptr);
    if (!m_pContext) {
        alcCloseDevice(m_pDevice);
        m_pDevice = nullptr;
        return false;
    }
    ++s_Session;
    alcMakeContextCurrent(m_pContext);
    alcProcessContext(m_pContext);
    return true;
}

void CSoundDeviceOpenAL::ShutdownSoundSystem() {
    CSoundDevice::ShutdownSoundSystem();
    if (!m_pContext)
        return;
    alcSuspendContext(m_pContext);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_pContext);
    alcCloseDevice(m_pDevice);
    m_pContext = nullptr;
    m_pDevice = nullptr;
    ++s_Session;
}

CSound* CSoundDeviceOpenAL::CreateSound() {
    CSoundOpenAL* sound = new CSoundOpenAL;
    sound->ConstructInternal();
    return sound;
}

bool CSoundDeviceOpenAL::SetMasterStereo(bool stereo) {
    CSoundDevice::SetMasterStereo(stereo);
    return true;
}

// Never destroyed: lists of sounds among the static objects may still give
// their sounds back to it while the program ends.
CSoundDeviceOpenAL* RegisterOpenALDevice() {
    static CSoundDeviceOpenAL* device = new CSoundDeviceOpenAL;
    CSoundDevice::RegisterDevice(device);
    return device;
}

static CKickStart KickStartOpenALDevice([] { RegisterOpenALDevice(); });

// ---------------------------------------------------------------- sound

CSoundOpenAL::CSoundOpenAL() : m_Source(0), m_Session(0), m_pBuffer(nullptr) {}

CSoundOpenAL::~CSoundOpenAL() {
    ReleaseBuffer();
    if (HasSource())
        alDeleteSources(1, &m_Source);
}

float CSoundOpenAL::GainForVolume(int volume) {
    if (volume <= -3333)
        return 0.0f;
    return float((volume < 0 ? volume : 0) + 3333) * 0.00030003f;
}

bool CSoundOpenAL::HasSource() const {
    return m_Source && m_Session == s_Session && alIsSource(m_Source);
}

void CSoundOpenAL::ReleaseBuffer() {
    if (!m_pBuffer)
        return;
    if (--m_pBuffer->m_UseCount < 1) {
        if (m_pBuffer->m_Session == s_Session)
            alDeleteBuffers(1, &m_pBuffer->m_Buffer);
        delete m_pBuffer;
    }
    m_pBuffer = nullptr;
}

bool CSoundOpenAL::ConstructInternal() {
    CSound::ConstructInternal();
    if (!HasSource()) {
        m_Source = 0;
        alGenSources(1, &m_Source);
        m_Session = s_Session;
    }
    return true;
}

bool CSoundOpenAL::Copy(CSound* source) {
    if (!CSound::Copy(source) || !HasSource())
        return false;
    CSoundOpenAL* original = static_cast<CSoundOpenAL*>(source);
    ReleaseBuffer();
    m_pBuffer = original->m_pBuffer;
    if (m_pBuffer)
        ++m_pBuffer->m_UseCount;
    if (original->HasSource()) {
        ALfloat position[3] = {0.0f, 0.0f, 0.0f};
        ALfloat gain = 1.0f;
        alGetSourcefv(original->m_Source, AL_POSITION, position);
        alGetSourcef(original->m_Source, AL_GAIN, &gain);
        alSourcefv(m_Source, AL_POSITION, position);
        alSourcef(m_Source, AL_GAIN, gain);
    }
    if (m_pBuffer)
        alSourcei(m_Source, AL_BUFFER, ALint(m_pBuffer->m_Buffer));
    return true;
}

bool CSoundOpenAL::Play(unsigned int flags) {
    if (CSound::Play(flags) && HasSource())
        alSourcePlay(m_Source);
    return false;
}

bool CSoundOpenAL::Stop() {
    if (!CSound::Stop() || !HasSource())
        return false;
    alSourceStop(m_Source);
    return true;
}

bool CSoundOpenAL::GetPlayingInternal() {
    if (!HasSource())
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool CSoundOpenAL::SetDeviceDependentVolume(int volume) {
    if (!HasSource())
        return false;
    alSourcef(m_Source, AL_GAIN, GainForVolume(volume));
    return true;
}

bool CSoundOpenAL::SetPan(int pan) {
    if (CSound::SetPan(pan) && HasSource())
        alSource3f(m_Source, AL_POSITION, float(pan) * 0.0001f, 0.0f, 0.0f);
    return false;
}

bool CSoundOpenAL::SetFrequency(int frequency) { return !CSound::SetFrequency(frequency); }

bool CSoundOpenAL::Unload() {
    CSound::Unload();
    if (!HasSource()) {
        ReleaseBuffer();
        m_Source = 0;
        return false;
    }
    alSourceStop(m_Source);
    alSourcei(m_Source, AL_BUFFER, 0);
    ReleaseBuffer();
    alDeleteSources(1, &m_Source);
    m_Source = 0;
    return true;
}

bool CSoundOpenAL::LoadInternal(const char* fileName, unsigned long openFlags) {
    if (!HasSource())
        return false;
    CSoundReader* reader = CSoundReader::Open(fileName, openFlags);
    if (!reader)
        return false;
    CWaveFormatEx format;
    reader->GetFormat(&format);
    const uint64_t frameBytes = uint64_t(format.m_Channels) * (format.m_BitsPerSample == 8 ? 1 : 2);
    const uint64_t longest = kMaxEffectSeconds * format.m_SamplesPerSec * frameBytes;
    const uint32_t blockSize = reader->GetSize();
    uint32_t size = blockSize;
    unsigned char* data = size <= longest ? TakeLoadBlock(size) : nullptr;
    if (!data) {
        delete reader;
        return false;
    }
    // A file shorter than its header says gives only what it holds.
    size = reader->Read(data, size);
    delete reader;

    SetDataSize(size);
    SetOriginalFrequency(int(format.m_SamplesPerSec));
    const ALenum alFormat = ALFormatFor(format);
    if (format.m_BitsPerSample == 16) {
        LittleEndianSamplesToMachineOrder(data, size / 2);
        size &= ~1u;
        SetDataSize(size);
    }

    alSourceStop(m_Source);
    alSourcei(m_Source, AL_BUFFER, 0);
    ALuint buffer = 0;
    if (m_pBuffer && m_pBuffer->m_Session != s_Session)
        ReleaseBuffer();                        // the library that made it is closed
    if (m_pBuffer) {
        if (m_pBuffer->m_UseCount - 1 < 1) {
            m_pBuffer->m_UseCount = 0;          // ours alone: its name is used again
            buffer = m_pBuffer->m_Buffer;
        } else {
            --m_pBuffer->m_UseCount;            // the copies keep the old samples
            m_pBuffer = nullptr;
        }
    }
    if (!buffer) {
        alGetError();
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            GiveLoadBlock(data, blockSize);
            delete m_pBuffer;
            m_pBuffer = nullptr;
            return false;
        }
    }
    if (!m_pBuffer) {
        m_pBuffer = new CSharedALBuffer;
        m_pBuffer->m_Buffer = buffer;
        m_pBuffer->m_UseCount = 0;
        m_pBuffer->m_Session = s_Session;
    }
    alGetError();
    alBufferData(buffer, alFormat, data, ALsizei(size), ALsizei(format.m_SamplesPerSec));
    GiveLoadBlock(data, blockSize);
    if (alGetError() != AL_NO_ERROR) {
        if (m_pBuffer->m_UseCount < 1) {
            alDeleteBuffers(1, &m_pBuffer->m_Buffer);
            delete m_pBuffer;
        }
        m_pBuffer = nullptr;
        return false;
    }
    ++m_pBuffer->m_UseCount;
    alSourcei(m_Source, AL_BUFFER, ALint(buffer));
    return true;
}
