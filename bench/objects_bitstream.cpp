// Writing and reading a typical frame of a demo recording: sixty sprite draw
// blocks (frame from a 300-item list, position as ranged integers, layer,
// flip flag, raw alpha), two sound blocks and an end-of-frame block. Names
// travel only in the first frame, as in a recording's steady state.
#include "foundation/JString.h"
#include "foundation/Point.h"
#include "foundation/TypedDynamicList.h"
#include "objects/NetworkMessageStream.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// ORed into each reader's identifier below and passed to RegisterAllBlockReaders on every stream
// that writes or reads these blocks.
constexpr uint32_t kBenchReaders    = 0x400;
constexpr int      kSpritesPerFrame = 60;
constexpr int      kFrames          = 100;

// Builds a list of n names from a printf pattern, each added with its own index, so Frame%03u over
// 300 gives Frame000..Frame299.
CDynamicList* MakeList(const char* pattern, uint32_t n) {
    CDynamicList* list = new CDynamicList;
    char name[64];
    for (uint32_t i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        list->Add(name, i);
    }
    return list;
}

CDynamicList* Frames() { static CDynamicList* s_pList = MakeList("Art/Sprites/Frame%03u.tga", 300); return s_pList; }
CDynamicList* Sounds() { static CDynamicList* s_pList = MakeList("Sound/Effect%02u.ogg", 40); return s_pList; }

// Every reader adds what it decoded here, so the reads cannot be dropped as unused.
uint64_t g_Sink = 0;

void ReadSprite(const CNetworkMessageStream* s) {
    CFPoint at;
    float alpha = 0;
    bool flipped = false;
    // Fields must be read in the order and with the ranges WriteFrame uses: list index, position
    // with x in -64..1087 and y in -64..831, layer 0..7, flip flag, then alpha.
    const uint32_t frame = s->ReadAndTranslateListIndexBits(Frames());
    s->ReadAsIntigerBits(&at, -64, 1087, -64, 831);
    const int layer = s->ReadIntAsBits(0, 7);
    s->ReadRaw(&flipped);
    s->ReadRaw(&alpha);
    g_Sink += frame + uint32_t(at.x) + uint32_t(at.y) + uint32_t(layer) + flipped + uint32_t(alpha);
}

void ReadSound(const CNetworkMessageStream* s) { g_Sink += s->ReadAndTranslateListIndexBits(Sounds()); }
void ReadEndOfFrame(const CNetworkMessageStream*) { ++g_Sink; }

CBlockReaderFunction SpriteReader("!Bench::Sprite", kBenchReaders | 3, &ReadSprite);
CBlockReaderFunction SoundReader("!Bench::Sound", kBenchReaders | 3, &ReadSound);
CBlockReaderFunction EndOfFrameReader("!Bench::EndOfFrame", kBenchReaders | 3, &ReadEndOfFrame);

void WriteFrame(CNetworkMessageStream* s, int frame) {
    for (int i = 0; i < kSpritesPerFrame; ++i) {
        // Positions stay inside the ranges written below: x runs from -40.5 to 1058.5 and y from
        // -30.25 to 828.75; i = 0 in frame 0 sits at (-40.5, -30.25).
        const CFPoint at(float((i * 37 + frame * 5) % 1100) - 40.5f, float((i * 53 + frame * 3) % 860) - 30.25f);
        // Sprite blocks use unguaranteed delivery, while sounds and the end-of-frame marker use
        // guaranteed events.
        s->WriteBlockBegin(&SpriteReader, CNetworkMessageStream::kDeliveryUnguaranteed);
        s->WriteTranslatableListIndexBits(uint32_t(i * 7 + frame) % 300, Frames());
        s->WriteAsIntigerBits(&at, -64, 1087, -64, 831);
        s->WriteIntAsBits(i % 8, 0, 7);
        s->WriteRaw((i & 1) != 0);
        s->WriteRaw(0.5f + float(i % 4) * 0.125f);
    }
    for (int i = 0; i < 2; ++i) {
        s->WriteBlockBegin(&SoundReader, CNetworkMessageStream::kDeliveryGuaranteedEvent);
        s->WriteTranslatableListIndexBits(uint32_t(frame + i * 11) % 40, Sounds());
    }
    s->WriteBlockBegin(&EndOfFrameReader, CNetworkMessageStream::kDeliveryGuaranteedEvent);
}

void BM_WriteFrames(benchmark::State& state) {
    CNetworkMessageStream s;
    s.RegisterAllBlockReaders(kBenchReaders);
    for (int f = 0; f < kFrames; ++f)       // names out of the way: the steady state
        WriteFrame(&s, f);
    uint64_t bytes = 0;
    for (auto _ : state) {
        s.Reset();
        for (int f = 0; f < kFrames; ++f)
            WriteFrame(&s, f);
        // Bytes written accumulate over iterations for throughput; the per-frame counter divides
        // the last iteration's total by 100 frames.
        bytes += s.GetNumBytesWriten();
        benchmark::DoNotOptimize(s.GetWriteBase());
    }
    state.SetBytesProcessed(int64_t(bytes));
    state.counters["bytes/frame"] = double(s.GetNumBytesWriten()) / kFrames;
}
BENCHMARK(BM_WriteFrames);

void BM_ReadFrames(benchmark::State& state) {
    CNetworkMessageStream writer;
    writer.RegisterAllBlockReaders(kBenchReaders);
    // The writer starts with fresh name mappings, so this recording carries the names in its first
    // frame.
    writer.ReInitRemapManager();
    for (int f = 0; f < kFrames; ++f)
        WriteFrame(&writer, f);
    CNetworkMessageStream reader;
    reader.RegisterAllBlockReaders(kBenchReaders);
    // The recording is loaded once; each iteration only rewinds and reads it again.
    reader.FillBuffer(writer.GetWriteBase(), writer.GetNumBytesWriten());
    uint64_t bytes = 0;
    for (auto _ : state) {
        reader.ResetRead();
        reader.ReInitRemapManager();        // a playback from the start maps the names again
        // Reads block by block until none is ready, dispatching each to its registered reader
        // function.
        while (reader.BlockReady())
            reader.ReadNextBlock();
        bytes += reader.GetNumBytesWriten();
    }
    benchmark::DoNotOptimize(g_Sink);
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_ReadFrames);

} // namespace
