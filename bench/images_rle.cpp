// Run-length encoding of a 256 x 256 sprite: a disc with an 8-pixel soft alpha
// edge, banded colours (flat stretches) and a noisy patch. Each iteration
// copies the plain pixels into a fresh frame and encodes it; BM_CopyOnly is
// that copy alone. Counters: the encoded stream's size and the bytes saved
// against the plain pixels, per frame.
#include "images/Frame.h"
#include "images/RLEStream.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const uint32_t kSize = 256;

// The sprite split as the 8-bit alpha form splits it: the opaque part
// (alpha above 250) and the partial part (alpha 6..250).
struct CSprite {
    CFrame  m_Whole;
    CFrame  m_Opaque;
    CFrame  m_Partial;
    CFrame  m_Whole16;
    CFrame  m_Whole8;

    CSprite() {
        for (CFrame* f : { &m_Whole, &m_Opaque, &m_Partial })
            f->Initialize(kSize, kSize, 32);
        m_Whole16.Initialize(kSize, kSize, 16);
        m_Whole8.Initialize(kSize, kSize, 8);
        uint32_t noise = 12345;
        for (uint32_t y = 0; y < kSize; ++y) {
            for (uint32_t x = 0; x < kSize; ++x) {
                const float dx = float(x) - 127.5f, dy = float(y) - 127.5f;
                const float edge = (120.0f - std::sqrt(dx * dx + dy * dy)) / 8.0f;
                const uint32_t alpha = edge <= 0 ? 0 : edge >= 1 ? 255 : uint32_t(edge * 255.0f);
                Pixel32 p;
                p.red = uint8_t((x / 32) * 32);
                p.green = uint8_t((y / 32) * 32);
                p.blue = 128;
                if (x > 60 && x < 120 && y > 60 && y < 120) {
                    noise = noise * 1103515245u + 12345u;
                    p.blue = uint8_t(noise >> 16);
                }
                p.alpha = uint8_t(alpha);
                const uint32_t at = m_Whole.GetYTable()[y] + x;
                reinterpret_cast<Pixel32*>(m_Whole.GetBuffer())[at] = alpha ? p : Pixel32();
                reinterpret_cast<Pixel32*>(m_Opaque.GetBuffer())[at] = alpha > 250 ? p : Pixel32();
                reinterpret_cast<Pixel32*>(m_Partial.GetBuffer())[at] = alpha > 5 && alpha <= 250 ? p : Pixel32();
                reinterpret_cast<uint16_t*>(m_Whole16.GetBuffer())[at] =
                    alpha > 5 ? uint16_t(((p.red >> 3) << 11) | ((p.green >> 2) << 5) | (p.blue >> 3) | 1) : 0;
                m_Whole8.GetBuffer()[at] = alpha > 5 ? uint8_t(1 + (p.red >> 5) * 32 + (p.green >> 5) * 4 + (p.blue >> 6)) : 0;
            }
        }
    }
};

const CSprite& Sprite() {
    static CSprite s_Sprite;
    return s_Sprite;
}

void Refill(CFrame& frame, const CFrame& source) {
    frame.Initialize(source.GetWidth(), source.GetHeight(), source.GetBitDepth());
    memcpy(frame.GetBuffer(), source.GetBuffer(), size_t(kSize) * kSize * source.GetBytesPerPixel());
}

template <class Compressor>
void CompressBench(benchmark::State& state, const CFrame& source) {
    CFrame frame;
    uint32_t streamBytes = 0;
    uint32_t saved = 0;
    for (auto _ : state) {
        Refill(frame, source);
        const uint32_t before = CFilterRLEColor0::BytesSaved;
        Compressor::Compress(&frame);
        saved = CFilterRLEColor0::BytesSaved - before;
        memcpy(&streamBytes, frame.GetBuffer(), 4);
        benchmark::DoNotOptimize(frame.GetBuffer());
    }
    state.counters["stream_bytes"] = streamBytes;
    state.counters["bytes_saved"] = saved;
    state.SetItemsProcessed(int64_t(state.iterations()) * kSize * kSize);
}

void BM_CopyOnly(benchmark::State& state) {
    CFrame frame;
    for (auto _ : state) {
        Refill(frame, Sprite().m_Whole);
        benchmark::DoNotOptimize(frame.GetBuffer());
    }
}
BENCHMARK(BM_CopyOnly)->Unit(benchmark::kMicrosecond);

// The opaque main stream for a 16-bit target.
void BM_Compress32OpaqueAs16(benchmark::State& state) {
    CompressBench<CCompress32As16>(state, Sprite().m_Opaque);
}
BENCHMARK(BM_Compress32OpaqueAs16)->Unit(benchmark::kMicrosecond);

// The soft edge as the partial-alpha layer (colour and alpha must match for a fill).
void BM_Compress32PartialAs16Alpha(benchmark::State& state) {
    CompressBench<CCompress32As16Alpha>(state, Sprite().m_Partial);
}
BENCHMARK(BM_Compress32PartialAs16Alpha)->Unit(benchmark::kMicrosecond);

// The whole sprite with the five-level compressor (no game palette: every
// opaque neighbour counts as the same, the cheapest case for fills).
void BM_Compress32FiveLevel(benchmark::State& state) {
    CompressBench<CCompress32Five>(state, Sprite().m_Whole);
}
BENCHMARK(BM_Compress32FiveLevel)->Unit(benchmark::kMicrosecond);

void BM_Compress16(benchmark::State& state) {
    CompressBench<CCompress16>(state, Sprite().m_Whole16);
}
BENCHMARK(BM_Compress16)->Unit(benchmark::kMicrosecond);

void BM_Compress8(benchmark::State& state) {
    CompressBench<CCompress8>(state, Sprite().m_Whole8);
}
BENCHMARK(BM_Compress8)->Unit(benchmark::kMicrosecond);

// Converting the encoded opaque stream to 16 bits in place.
void BM_Convert32To16(benchmark::State& state) {
    CFrame encoded;
    Refill(encoded, Sprite().m_Opaque);
    CCompress32As16::Compress(&encoded);
    uint32_t length;
    memcpy(&length, encoded.GetBuffer(), 4);
    std::vector<uint8_t> block(length);
    std::vector<uint32_t> table(kSize);
    for (auto _ : state) {
        memcpy(block.data(), encoded.GetBuffer(), length);
        memcpy(table.data(), encoded.GetYTable(), kSize * 4);
        CRLEChangeBitDepth<CPixel32To16Color, CSkipBlackDoNothing>::Compress(block.data(), table.data(), kSize, kSize,
                                                                             true, nullptr, nullptr);
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_Convert32To16)->Unit(benchmark::kMicrosecond);

} // namespace
