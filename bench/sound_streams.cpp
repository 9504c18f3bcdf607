// Streamed music's inner work: the refill step while two streams cross-fade,
// as a share of its 50 ms period; the Ogg reader decoding a 16-second song
// against a plain vorbisfile decode loop of the same file (ov_fopen, ov_read,
// as a command-line decoder does); and the blend of a second file into the
// first, in samples per second.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sound/SoundOpenAL.h"
#include "sound/SoundReader.h"
#include "sound/StreamSound.h"

namespace {

const int s_NullOutput = setenv("ALSOFT_DRIVERS", "null", 0);

const std::string kSong = BRIX_BENCH_DATA "/Music/Song Set Full Mix.ogg";
const std::string kMedium = BRIX_BENCH_DATA "/Music/Song Set Medium Mix.ogg";
const std::string kAmbient = BRIX_BENCH_DATA "/Music/Song Set Ambient Mix.ogg";

// Ends a stream's refill thread: from then on the benchmark runs its steps.
void TakeOverRefill(CStreamSound* stream) {
    COpenALStreamSound* record = stream->GetRecord();
    CStreamSound::LockStreams();
    record->m_ThreadStop = 1;
    SDL_Thread* thread = record->m_pThread;
    record->m_pThread = nullptr;
    CStreamSound::UnlockStreams();
    if (thread)
        SDL_WaitThread(thread, nullptr);
}

// The mixer's busiest moment: the main stream reads the full mix and blends
// the medium mix in at a falling ratio, while a mixed-in song plays on a
// second stream. Every 50 ms, as the refill threads do, each stream gets its
// step on the null output (which plays in real time); each step is timed.
// Counters: the worst and the mean step as a share of the 50 ms period.
void RefillStepWhileCrossFading(benchmark::State& state) {
    CSoundDeviceOpenAL* device = RegisterOpenALDevice();
    if (!device->StartupSoundSystem()) {
        state.SkipWithError("no sound device");
        return;
    }
    {
        CStreamSound main, mixedIn;
        if (!main.Play(kSong.c_str(), 0, true) || !main.PlayMixed(kMedium.c_str(), 1.0f, false) ||
            !mixedIn.Play(kAmbient.c_str(), 0, false)) {
            state.SkipWithError("the song set does not play");
            return;
        }
        TakeOverRefill(&main);
        TakeOverRefill(&mixedIn);
        CStreamSound* streams[] = {&main, &mixedIn};
        std::vector<double> steps;
        float ratio = 1.0f;
        for (auto _ : state) {
            double spent = 0.0;
            for (CStreamSound* stream : streams) {
                const auto start = std::chrono::steady_clock::now();
                CStreamSound::TimeFunc(stream->GetRecord());
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                steps.push_back(seconds);
                spent += seconds;
            }
            state.SetIterationTime(spent);
            ratio = ratio > 0.02f ? ratio - 0.01f : 1.0f;
            main.SetSecondBufferRatio(ratio);
            SDL_Delay(50);
        }
        double sum = 0.0, worst = 0.0;
        for (double step : steps) {
            sum += step;
            worst = std::max(worst, step);
        }
        state.counters["worst_%_of_50ms"] = worst / 0.05 * 100.0;
        state.counters["mean_%_of_50ms"] = steps.empty() ? 0.0 : sum / double(steps.size()) / 0.05 * 100.0;
        state.counters["steps"] = double(steps.size());
    }
    device->ShutdownSoundSystem();
}

void OggReaderDecode(benchmark::State& state) {
    std::vector<unsigned char> buffer(CStreamRingBufferList::kBufferSize);
    uint64_t total = 0;
    for (auto _ : state) {
        CSoundReader* reader = CSoundReader::Open(kSong.c_str(), 0x410);
        if (!reader) {
            state.SkipWithError("the song does not open");
            break;
        }
        uint32_t got;
        while ((got = reader->Read(buffer.data(), uint32_t(buffer.size()))) > 0)
            total += got;
        delete reader;
    }
    state.SetBytesProcessed(int64_t(total));
}

void VorbisfileDecode(benchmark::State& state) {
    std::vector<char> buffer(4096);
    uint64_t total = 0;
    for (auto _ : state) {
        OggVorbis_File vf;
        if (ov_fopen(kSong.c_str(), &vf) != 0) {
            state.SkipWithError("the song does not open");
            break;
        }
        int section = 0;
        long got;
        while ((got = ov_read(&vf, buffer.data(), int(buffer.size()), 0, 2, 1, &section)) > 0)
            total += uint64_t(got);
        ov_clear(&vf);
    }
    state.SetBytesProcessed(int64_t(total));
}

void Blend(benchmark::State& state) {
    const uint32_t samples = 50000;     // one full refill of 16-bit data
    std::vector<int16_t> destination(samples), source(samples);
    for (uint32_t i = 0; i < samples; ++i) {
        destination[i] = int16_t(i * 7);
        source[i] = int16_t(i * 13);
    }
    float ratio = 0.3f;
    for (auto _ : state) {
        CSoundReader::Blend16BitAudio(destination.data(), source.data(), samples, ratio);
        benchmark::DoNotOptimize(destination.data());
        ratio = ratio > 0.9f ? 0.1f : ratio + 0.01f;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * samples);
}

} // namespace

BENCHMARK(RefillStepWhileCrossFading)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(OggReaderDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(VorbisfileDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(Blend)->Unit(benchmark::kMicrosecond);
