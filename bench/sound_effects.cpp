// Sound effects on OpenAL Soft's null output: loading a one-second 16-bit
// stereo sound through CSound::Load against the plain library calls (fread or
// ov_read, then alBufferData), Play with 32 sounds playing against a bare
// alSourcePlay, and PreLoadAll of the game's sounds.

#include <benchmark/benchmark.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/File.h"
#include "foundation/FileList.h"
#include "foundation/PathUtils.h"
#include "sound/SoundList.h"
#include "sound/SoundOpenAL.h"

namespace {

// The null output is chosen before any benchmark runs, through static initialisation; with
// overwrite 0, an ALSOFT_DRIVERS value already set in the environment wins. The variable only
// keeps setenv's result so the call runs at startup.
const int s_NullOutput = setenv("ALSOFT_DRIVERS", "null", 0);

// The benchmarks open the device as they need it; it is closed once at the end.
struct CCloseDeviceAtExit {
    // Runs during static destruction, after every benchmark has finished. Each benchmark starts
    // the device through OpenDevice and none shuts it down, so this is the only shutdown.
    ~CCloseDeviceAtExit() { RegisterOpenALDevice()->ShutdownSoundSystem(); }
} s_CloseDeviceAtExit;

// Sample("Score.wav") gives BRIX_BENCH_DATA "/Sounds/Score.wav".
std::string Sample(const char* name) { return std::string(BRIX_BENCH_DATA "/Sounds/") + name; }

CSoundDeviceOpenAL* OpenDevice() {
    CSoundDeviceOpenAL* device = RegisterOpenALDevice();
    device->StartupSoundSystem();
    return device;
}

// Each iteration loads the same file again into the one CSound. The timing therefore includes
// whatever Load does to replace the data it already holds.
void LoadThroughCSound(benchmark::State& state, const char* file) {
    CSoundDeviceOpenAL* device = OpenDevice();
    CSound* sound = device->CreateSound();
    const std::string path = Sample(file);
    for (auto _ : state) {
        if (!sound->Load(path.c_str(), false, kSoundLoadNow, 0))
            state.SkipWithError("load failed");
    }
    // GetDataSize is read after the last load, so each iteration is counted at that size.
    state.SetBytesProcessed(int64_t(state.iterations()) * sound->GetDataSize());
    device->DestroySound(sound);
}

// The plain way: the whole file read with fread, the PCM bytes found by their
// known place after the 44-byte header, and handed to one buffer.
void LoadWaveByHand(benchmark::State& state) {
    OpenDevice();
    ALuint buffer = 0, source = 0;
    alGenBuffers(1, &buffer);
    alGenSources(1, &source);
    const std::string path = Sample("Score.wav");
    std::vector<unsigned char> bytes;
    for (auto _ : state) {
        FILE* f = fopen(path.c_str(), "rb");
        fseek(f, 0, SEEK_END);
        // The vector keeps its capacity, so only the first iteration allocates.
        bytes.resize(size_t(ftell(f)));
        fseek(f, 0, SEEK_SET);
        if (fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
            state.SkipWithError("short read");
        fclose(f);
        // The buffer is detached before alBufferData and attached again afterwards, because OpenAL
        // refuses new data for a buffer still attached to a source. This matches what a load into
        // a live source must do.
        alSourcei(source, AL_BUFFER, 0);
        // The PCM starts right after a 44-byte header and is taken as 16-bit stereo at 44100 Hz. A
        // one-second sound is 44100 × 2 channels × 2 bytes = 176400 bytes.
        alBufferData(buffer, AL_FORMAT_STEREO16, bytes.data() + 44, ALsizei(bytes.size() - 44), 44100);
        alSourcei(source, AL_BUFFER, ALint(buffer));
    }
    // Only the PCM is counted; the 44 header bytes are excluded.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size() - 44));
    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
}

void LoadOggByHand(benchmark::State& state) {
    OpenDevice();
    ALuint buffer = 0, source = 0;
    alGenBuffers(1, &buffer);
    alGenSources(1, &source);
    const std::string path = Sample("Completed Game.ogg");
    std::vector<char> pcm;
    for (auto _ : state) {
        OggVorbis_File vf;
        if (ov_fopen(path.c_str(), &vf) != 0) {
            state.SkipWithError("ov_fopen failed");
            break;
        }
        const vorbis_info* info = ov_info(&vf, -1);
        // The buffer size is the stream's total frames × channels × 2 bytes. For example, 44100
        // stereo frames give 176400 bytes.
        pcm.resize(size_t(ov_pcm_total(&vf, -1)) * size_t(info->channels) * 2);
        size_t got = 0;
        int section = 0;
        while (got < pcm.size()) {
            // The arguments ask for little-endian (0), 16-bit (2), signed (1) samples. The loop
            // stops when the buffer is full or ov_read returns 0 at the end or a negative error,
            // so got can be less than pcm.size().
            const long n = ov_read(&vf, pcm.data() + got, int(pcm.size() - got), 0, 2, 1, &section);
            if (n <= 0)
                break;
            got += size_t(n);
        }
        // The rate is copied out because info belongs to vf and ov_clear releases it.
        const long rate = info->rate;
        ov_clear(&vf);
        alSourcei(source, AL_BUFFER, 0);
        alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(), ALsizei(got), ALsizei(rate));
        alSourcei(source, AL_BUFFER, ALint(buffer));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pcm.size()));
    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
}

// Thirty-two sounds kept playing (their sources loop, which the game never
// asks for) while one more is started again and again.
void PlayWith32Playing(benchmark::State& state) {
    CSoundDeviceOpenAL* device = OpenDevice();
    // This leaves room above the 33 sounds created below.
    device->SetMaxSimultaneousSounds(64);
    std::vector<CSoundOpenAL*> sounds;
    // Sounds 0 to 31 keep playing; the 33rd is the one restarted in the timed loop.
    for (int i = 0; i < 33; ++i) {
        CSoundOpenAL* sound = static_cast<CSoundOpenAL*>(device->CreateSound());
        sound->Load(Sample("Bounce.wav").c_str(), false, kSoundLoadNow, 0);
        // Looping keeps the 32 sounds playing however long the run lasts.
        alSourcei(sound->GetALSource(), AL_LOOPING, AL_TRUE);
        sounds.push_back(sound);
    }
    for (int i = 0; i < 32; ++i)
        sounds[size_t(i)]->Play(0);
    if (device->GetNumSoundsPlaying(-1) != 32)
        state.SkipWithError("the 32 sounds are not playing");
    CSoundOpenAL* sound = sounds.back();
    // After the first iteration, 33 sounds are playing.
    for (auto _ : state)
        sound->Play(0);
    for (CSoundOpenAL* s : sounds)
        device->DestroySound(s);
}

// This is the baseline for PlayWith32Playing: the same load, but only the bare OpenAL call, with
// no other sounds playing.
void BareSourcePlay(benchmark::State& state) {
    CSoundDeviceOpenAL* device = OpenDevice();
    CSoundOpenAL* sound = static_cast<CSoundOpenAL*>(device->CreateSound());
    sound->Load(Sample("Bounce.wav").c_str(), false, kSoundLoadNow, 0);
    for (auto _ : state)
        alSourcePlay(sound->GetALSource());
    device->DestroySound(sound);
}

void PreLoadAllGameSounds(benchmark::State& state) {
    OpenDevice();
    const std::string data = BRIX_BENCH_DATA;
    // pDataDir points at the benchmark data before the listings are forgotten, so the list built
    // below reads its Sounds folder from there.
    strcpy(pDataDir, data.c_str());
    ForgetFolderListings();
    for (auto _ : state) {
        // Only PreLoadAll is timed. Each iteration builds and deletes a fresh list outside the
        // timing, so no iteration preloads into a list an earlier one filled.
        state.PauseTiming();
        CSoundList* list = new CSoundList;
        list->BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
        state.ResumeTiming();
        list->PreLoadAll();
        state.PauseTiming();
        delete list;
        state.ResumeTiming();
    }
    // The lists held by CFileListList are dropped once the run ends.
    CFileListList::Instance().RemoveAllLists();
}

} // namespace

// LoadThroughCSound is registered twice, as wave and ogg, each beside its by-hand counterpart.
BENCHMARK_CAPTURE(LoadThroughCSound, wave, "Score.wav")->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadWaveByHand)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadThroughCSound, ogg, "Completed Game.ogg")->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadOggByHand)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlayWith32Playing);
BENCHMARK(BareSourcePlay);
BENCHMARK(PreLoadAllGameSounds)->Unit(benchmark::kMillisecond);
