// Streamed music's inner work: the Ogg reader decoding a 30-second song
// against a plain vorbisfile decode loop of the same file (ov_fopen, ov_read,
// as a command-line decoder does), and the blend of a second file into the
// first, in samples per second.

#include <benchmark/benchmark.h>

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sound/SoundReader.h"

namespace {

const std::string kSong = BRIX_SOURCE_DIR "/data/Music/Song Set Full Mix.ogg";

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

BENCHMARK(OggReaderDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(VorbisfileDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(Blend)->Unit(benchmark::kMicrosecond);
